/*
 * Non-modal progress window for a send, with a clamped percentage bar and a Cancel button that
 * emits cancelRequested once. Escape and the close box are swallowed, so the window stays until
 * code hides it.
 */
#include "app/dialogs/send_progress_form.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the usual window
// buttons.
TSndProgressForm::TSndProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("SndProgressForm"));
  setWindowTitle(tr("Send Progress"));
  setModal(false);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setMinimumWidth(280);
  auto* buttons = new QDialogButtonBox(this);
  cancel_ = buttons->addButton(tr("&Cancel"), QDialogButtonBox::RejectRole);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  cancel_->setToolTip(
      tr("Stop the send after the page that is going out now; the sign keeps "
         "the whole pages it has"));
  // Disabled on the first click so cancelRequested is emitted only once.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancel_->setEnabled(false);
    emit cancelRequested();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Current Progress:"), this));
  layout->addWidget(bar_);
  layout->addWidget(buttons);
}

// Out-of-range values are pinned, e.g. 130 shows as 100 and -5 as 0.
void TSndProgressForm::SetProgress(int percent) { bar_->setValue(std::clamp(percent, 0, 100)); }

void TSndProgressForm::reject() {
  // Escape: the send goes on and its progress stays in view.
}

// Ignored, so the window goes away only through calls that hide it, such as accept.
void TSndProgressForm::closeEvent(QCloseEvent* event) { event->ignore(); }
