#include "app/dialogs/modal_runner.h"

#include <QDialog>

namespace {
TModalRunner& installedRunner() {
  static TModalRunner runner;
  return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
  if (installedRunner()) return installedRunner()(dialog);
  return dialog.exec();
}

void SetModalRunner(TModalRunner runner) { installedRunner() = std::move(runner); }
