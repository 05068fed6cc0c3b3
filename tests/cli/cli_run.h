// Runs lumivox-cli in the test process and captures what it printed.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/cli_app.h"

struct CliRun {
  int code = -1;
  QString out;
  QString err;
};

inline CliRun RunCapture(const QStringList& args) {
  CliRun r;
  QTextStream out(&r.out);
  QTextStream err(&r.err);
  r.code = RunCli(args, out, err);
  out.flush();
  err.flush();
  return r;
}
