/*
 * Builds the widget application and opens a shown virtual sign window that lives as long as the
 * returned object does.
 */
#include "sim/view/sign_application.h"

#include <QApplication>

#include "sim/view/virtual_sign_window.h"

std::unique_ptr<QCoreApplication> CreateSignApplication(int& argc, char** argv) {
  return std::make_unique<QApplication>(argc, argv);
}

std::unique_ptr<QObject> OpenVirtualSign(sim::TSignTracker& tracker, int zoom) {
  auto window = std::make_unique<TVirtualSignWindow>(tracker, zoom);
  window->show();
  return window;
}
