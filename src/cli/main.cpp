// lumivox-cli: scripted access to program files and controllers.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
  // Rendering rich pages needs fonts, so a GUI application on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  QTextStream out(stdout);
  QTextStream err(stderr);
  const int code = RunCli(args, out, err);
  out.flush();
  err.flush();
  return code;
}
