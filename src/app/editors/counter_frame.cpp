/*
 * Edits count-down pages on top of TTemplateEditorBase: format_ is the template control, stored by
 * the change timer after typing, while the date and digit boxes store into the page at once.
 * LoadPage first stores a template still pending for the previous page, fills the controls under
 * loading_, attaches the new page, then previews it and updates the digits note.
 */
#include "app/editors/counter_frame.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

#include "model/date_time.h"
#include "model/live_items.h"

TCounterFrame::TCounterFrame(TWindowHost& host)
    : TTemplateEditorBase(host, QStringLiteral("CounterFrame"), kChangeDelayMs, true) {
  format_ = new QLineEdit(this);
  format_->setObjectName(QStringLiteral("FormatEdit"));
  target_ = new QDateEdit(this);
  target_->setObjectName(QStringLiteral("TargetEdit"));
  target_->setCalendarPopup(true);
  target_->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
  max_ = new QComboBox(this);
  max_->setObjectName(QStringLiteral("MaxBox"));
  max_->addItems({tr("9 days"), tr("99 days"), tr("999 days"), tr("9999 days")});
  auto* form = new QFormLayout;
  form->addRow(tr("Format:"), format_);
  form->addRow(tr("Target:"), target_);
  form->addRow(tr("Max:"), max_);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("DigitsNote"));
  note_->setWordWrap(true);
  note_->setStyleSheet(QStringLiteral("color: #b00000"));
  form->addRow(QString(), note_);
  contentLayout()->addLayout(form);
  contentLayout()->addStretch(1);

  connect(timer_, &QTimer::timeout, this, &TCounterFrame::Timer1Timer);
  setTemplateControl(format_);
  setPageControls({format_, target_, max_});
  connect(target_, &QDateEdit::dateChanged, this, &TCounterFrame::targetChanged);
  connect(max_, &QComboBox::currentIndexChanged, this, &TCounterFrame::maxChanged);
  DetachPage();
}

void TCounterFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* counter = dynamic_cast<TZYRConter*>(page);
  if (!counter || !panel) return;
  // A template still waiting on the timer belongs to the page still attached; storing it now keeps
  // it from being lost when that page is replaced.
  if (timer_->isActive() && item_) Timer1Timer();
  // Digit counts outside 1..4 become 3 so max_ gets a valid index: 0 turns into 3, shown as "999
  // days".
  if (counter->DigitCount < 1 || counter->DigitCount > 4) counter->DigitCount = kDefaultDigits;
  loading_ = true;
  enablePageControls(true);
  showTemplate(counter->Template);
  target_->setDate(DaysToDateTime(counter->TargetDate).date());
  max_->setCurrentIndex(counter->DigitCount - 1);
  loading_ = false;
  // Attaching comes after filling: until now item_ is the old page, and loading_ keeps the boxes'
  // change signals from writing into it.
  attach(page, panel);
  showPreview();
  updateDigitsNote();
}

void TCounterFrame::DetachPage() {
  detachTemplatePage();
  note_->clear();
}

void TCounterFrame::updateDigitsNote() {
  auto* counter = dynamic_cast<TZYRConter*>(item_);
  const qint64 days = counter ? Now().date().daysTo(target_->date()) : 0;
  int needed = 1;
  // Counts the decimal digits of days: 1234 gives 4, so with 3 digits chosen the note asks for 4.
  for (qint64 rest = days; rest >= 10; rest /= 10) ++needed;
  // No page, a past target or a count that fits clears the note.
  if (!counter || days < 0 || needed <= counter->DigitCount) {
    note_->clear();
    return;
  }
  note_->setText(tr("The target is %1 days away: with %2 digit(s) the sign would show only the "
                    "last ones. Choose %3 digits or a nearer date.")
                     .arg(days)
                     .arg(counter->DigitCount)
                     .arg(needed));
}

void TCounterFrame::Timer1Timer() {
  // Stopped here as well because LoadPage calls this directly while the timer may be running.
  timer_->stop();
  if (storeTypedTemplate()) refreshPreview();
}

void TCounterFrame::targetChanged() {
  auto* counter = dynamic_cast<TZYRConter*>(item_);
  if (loading_ || !counter) return;
  counter->TargetDate = DateTimeToDays(target_->date().startOfDay());
  refreshPreview();
  updateDigitsNote();
}

void TCounterFrame::maxChanged(int index) {
  auto* counter = dynamic_cast<TZYRConter*>(item_);
  if (loading_ || !counter || index < 0) return;
  // Index 0 is one digit, index 3 is four.
  counter->DigitCount = index + 1;
  refreshPreview();
  updateDigitsNote();
}
