// Lumivox, the desktop program: the application object and the main window.
#include <QApplication>
#include <QMessageBox>
#include <exception>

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
      QMessageBox::critical(activeWindow(), applicationName(), QStringLiteral("Unknown error"));
    }
    return false;
  }
};
}  // namespace

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumivox"));
  QApplication::setApplicationVersion(QStringLiteral(LUMIVOX_VERSION));
  TWidgetPrompts prompts;
  SetAppPrompts(&prompts);
  try {
    TMainFormOptions options;
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) options.fileToOpen = args.at(1);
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
