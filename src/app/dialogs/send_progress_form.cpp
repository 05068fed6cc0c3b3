#include "app/dialogs/send_progress_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TSndProgressForm::TSndProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("SndProgressForm"));
  setWindowTitle(tr("Send Progress"));
  setModal(false);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setMinimumWidth(280);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Current Progress:"), this));
  layout->addWidget(bar_);
}

void TSndProgressForm::SetProgress(int percent) {
  bar_->setValue(std::clamp(percent, 0, 100));
  // The transfer runs on this thread: paint now, not when it ends.
  bar_->repaint();
}
