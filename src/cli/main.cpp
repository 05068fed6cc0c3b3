// lumivox-cli: scripted access to program files and controllers.
#include <sys/stat.h>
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
  // Without a session the platform plugin warns about a missing runtime folder on every run.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QByteArray dir =
        QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(getuid());
    mkdir(dir.constData(), 0700);
    chmod(dir.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", dir);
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
