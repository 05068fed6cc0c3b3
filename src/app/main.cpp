// Lumivox, the desktop program: the application object and the main window.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

#include "app/app_language.h"
#include "app/main_form.h"
#include "app/widget_prompts.h"

namespace {
// An error that escapes a command handler is shown and the program goes on.
class TApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      QMessageBox::critical(activeWindow(), applicationName(),
                            QString::fromLocal8Bit(error.what()));
    } catch (...) {
      QMessageBox::critical(activeWindow(), applicationName(),
                            QApplication::translate("TSharedMessages", "Unknown error"));
    }
    return false;
  }
};
// --version and --help answer without a display, so scripts and packaging can ask.
bool answerInfoOption(int argc, char** argv) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("lumivox %s\n", LUMIVOX_VERSION);
    return true;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::printf(
        "Usage: lumivox [PROGRAM.zyr]\n"
        "Compose the pages of LED signs and load them into their controllers.\n\n"
        "  PROGRAM.zyr  open this program file instead of the last one\n"
        "  --help       print this help and exit\n"
        "  --version    print the version and exit\n\n"
        "LUMIVOX_HOME names the folder for settings, the default program and the log.\n"
        "LUMIVOX_LANG (en, zh or source) sets the window's language for this run.\n");
    return true;
  }
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (answerInfoOption(argc, argv)) return 0;
  // Past a file size limit a save fails with EFBIG and is told; the signal would end the window.
  std::signal(SIGXFSZ, SIG_IGN);
  TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumivox"));
  QApplication::setApplicationVersion(QStringLiteral(LUMIVOX_VERSION));
  // Lets the desktop match the window with its menu entry.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.lumivox.Lumivox"));
  // The language comes before the first text is made: the window's texts are translated once.
  TLanguageInstaller language;
  language.Install(StartLanguage());
  TWidgetPrompts prompts;
  SetAppPrompts(&prompts);
  try {
    TMainFormOptions options;
    const QStringList args = QApplication::arguments();
    // Made absolute, so that "LastFile" names it wherever Lumivox is started next time.
    if (args.size() > 1) options.fileToOpen = QFileInfo(args.at(1)).absoluteFilePath();
    // Without a controller, a desktop user may try the program on the simulated one; a run
    // without a screen (scripts, checks) is never held up by the question.
    const QString platform = QGuiApplication::platformName();
    options.offerSimulatedController =
        platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
    TMainForm form(std::move(options));
    prompts.SetParentWidget(&form);
    form.show();
    const int code = QApplication::exec();
    SetAppPrompts(nullptr);
    return code;
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, QApplication::applicationName(),
                          QString::fromLocal8Bit(error.what()));
  }
  SetAppPrompts(nullptr);
  return 1;
}
