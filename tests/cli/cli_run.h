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

#include <QProcess>

struct BinaryRun {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// Runs the built lumivox-cli (or another program of the build) as a script would, with `input`
// on its standard input.
inline BinaryRun RunBinary(const QStringList& args, const QByteArray& input = {},
                           const QString& program = QStringLiteral("lumivox-cli")) {
  QProcess p;
  p.start(QStringLiteral(LUMIVOX_BIN_DIR "/") + program, args);
  BinaryRun r;
  if (!p.waitForStarted(10000)) return r;
  p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}
