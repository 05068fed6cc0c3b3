// lumivox-cli: scripted access to program files and controllers.
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli_app.h"
#include "link/send_lock.h"
#include "model/picture_checks.h"

namespace {

// Qt's own messages (platform plug-in, image decoders) keep the promise that every line on
// standard error starts with the program's name. A decoder's complaint about a picture that no
// command has caught is told once, in our words.
void cliMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  static bool damageTold = false;
  QString text = message;
  if (IsDecoderMessage(context, message)) {
    if (!IsDamageMessage(type) || damageTold) return;
    damageTold = true;
    text = DamagedPictureWarning();
  }
  const char* kind = type == QtWarningMsg                            ? "warning: "
                     : (type == QtCriticalMsg || type == QtFatalMsg) ? "error: "
                                                                     : "";
  QByteArray out;
  for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    out += "lumivox-cli: " + QByteArray(kind) + line.toLocal8Bit() + "\n";
  std::fwrite(out.constData(), 1, size_t(out.size()), stderr);
  std::fflush(stderr);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(cliMessageHandler);
  // Past a file size limit the write fails with EFBIG and the command reports it; by default
  // the signal would end the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // Rendering rich pages needs fonts, so a GUI application on the offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A write to a closed pipe fails with EPIPE and is reported like any other failed write.
  std::signal(SIGPIPE, SIG_IGN);
  // Without a session the platform plugin warns about a missing runtime folder on every run.
  // The folder is taken only when it is the user's own; one another user made is left alone
  // (a send then finds no lock folder and says so).
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString dir = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(geteuid());
    if (PrivateFolderProblem(dir).isEmpty()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
  }
  QGuiApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  // Standard output as a file of its own, so a failed write keeps the system's reason.
  QFile outFile;
  outFile.open(stdout, QIODevice::WriteOnly);
  QTextStream out(&outFile);
  QTextStream err(stderr);
  int code = RunCli(args, out, err);
  out.flush();
  // A listing nobody received is no success: a full disk or a closed pipe is told and fails.
  const bool written = out.status() == QTextStream::Ok && outFile.flush() &&
                       outFile.error() == QFileDevice::NoError && std::fflush(stdout) == 0;
  if (!written) {
    QString why = outFile.errorString();
    if (outFile.error() == QFileDevice::NoError || why.isEmpty())
      why = QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO));
    err << "lumivox-cli: cannot write the standard output: " << why << "\n";
    if (code == kExitOk) code = kExitController;
  }
  err.flush();
  return code;
}
