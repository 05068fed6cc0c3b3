#include "app/dialogs/modal_runner.h"

#include <QDialog>

#include "app/tab_order.h"

namespace {
TModalRunner& installedRunner() {
  static TModalRunner runner;
  return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
  // Tab follows the dialog's layout, however its controls were made.
  SetTabOrderByLayout(&dialog);
  if (installedRunner()) return installedRunner()(dialog);
  return dialog.exec();
}

void SetModalRunner(TModalRunner runner) { installedRunner() = std::move(runner); }
