// Shared test entry point: a GUI application object on the offscreen platform, so that
// QImage, fonts and sockets work the same in every test program.
#include <gtest/gtest.h>

#include <QGuiApplication>
#ifdef LUMIVOX_WIDGET_TESTS
#include <QApplication>
#endif

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef LUMIVOX_WIDGET_TESTS
  QApplication app(argc, argv);  // the window tests drive real widgets
#else
  QGuiApplication app(argc, argv);
#endif
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
