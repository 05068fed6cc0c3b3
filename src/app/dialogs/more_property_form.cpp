/*
 * Lets the operator edit the flash, loop, clear-first and date and time window settings of one
 * page's property block. The constructor copies the block's values into the widgets, and accept
 * writes them all back into item->Props before closing. Cancel leaves the page untouched. Dates
 * and times are converted through day counts in both directions.
 */
#include "app/dialogs/more_property_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QTimeEdit>

#include "model/date_time.h"
#include "model/property_block.h"

namespace {
// Dates and times are kept as day counts; a value that is no date (0, a damaged file) shows as
// the day counting starts from, which is what it means.
QDateTime toDateTime(double days) {
  const QDateTime value = DaysToDateTime(days);
  // An invalid result falls back to day zero.
  return value.isValid() ? value : DaysToDateTime(0);
}
}  // namespace

TMorePropertyForm::TMorePropertyForm(TZYRSendMsg* item, QWidget* parent)
    : QDialog(parent), item_(item) {
  setWindowTitle(tr("More properties"));
  const TMsgProperty& p = item->Props;

  flashMode_ = new QComboBox(this);
  flashMode_->addItems({tr("None"), tr("Black"), tr("White")});
  // A stored mode above 2 leaves the box blank, and accept then keeps that mode.
  flashMode_->setCurrentIndex(p.FlashMode() <= 2 ? p.FlashMode() : -1);
  flashCycle_ = new QSpinBox(this);
  // A stored 0 or 1 is shown as 2 and written back as 2 on OK.
  flashCycle_->setRange(2, 255);
  flashCycle_->setValue(p.Bytes[TMsgProperty::FlashCycleOffset]);
  loops_ = new QSpinBox(this);
  loops_->setRange(1, 256);
  // The byte counts repeats after the first showing: 0 shows as 1 loop, 255 as 256.
  loops_->setValue(p.Bytes[TMsgProperty::LoopOffset] + 1);
  clearPanel_ = new QCheckBox(tr("Clear the panel before showing the page"), this);
  clearPanel_->setChecked(p.ClearPanel());

  allDate_ = new QCheckBox(tr("Every day (no date window)"), this);
  allDate_->setChecked(p.Bytes[TMsgProperty::AllDateOffset] != 0);
  startDate_ = new QDateEdit(toDateTime(p.StartDate()).date(), this);
  stopDate_ = new QDateEdit(toDateTime(p.StopDate()).date(), this);
  allTime_ = new QCheckBox(tr("All day (no time window)"), this);
  allTime_->setChecked(p.Bytes[TMsgProperty::AllTimeOffset] != 0);
  startTime_ = new QTimeEdit(toDateTime(p.StartTime()).time(), this);
  stopTime_ = new QTimeEdit(toDateTime(p.StopTime()).time(), this);
  for (QDateEdit* e : {startDate_, stopDate_}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  }
  for (QTimeEdit* e : {startTime_, stopTime_}) e->setDisplayFormat(QStringLiteral("HH:mm:ss"));

  auto* form = new QFormLayout(this);
  form->addRow(tr("Flash:"), flashMode_);
  form->addRow(tr("Flash cycle:"), flashCycle_);
  form->addRow(tr("Loops:"), loops_);
  form->addRow(clearPanel_);
  form->addRow(allDate_);
  form->addRow(tr("Start date:"), startDate_);
  form->addRow(tr("Stop date:"), stopDate_);
  form->addRow(allTime_);
  form->addRow(tr("Start time:"), startTime_);
  form->addRow(tr("Stop time:"), stopTime_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(allDate_, &QCheckBox::toggled, this, &TMorePropertyForm::updateEnabled);
  connect(allTime_, &QCheckBox::toggled, this, &TMorePropertyForm::updateEnabled);
  // Sets the starting enabled state, since the check boxes were set before their signals were
  // connected.
  updateEnabled();
}

void TMorePropertyForm::updateEnabled() {
  startDate_->setEnabled(!allDate_->isChecked());
  stopDate_->setEnabled(!allDate_->isChecked());
  startTime_->setEnabled(!allTime_->isChecked());
  stopTime_->setEnabled(!allTime_->isChecked());
}

void TMorePropertyForm::accept() {
  TMsgProperty& p = item_->Props;
  if (flashMode_->currentIndex() >= 0) {
    // Only the low four bits hold the flash mode and the high four are kept: 0x31 with White
    // chosen becomes 0x32.
    const uint8_t border = p.Bytes[TMsgProperty::FlashBorderOffset] & 0xF0;
    p.Bytes[TMsgProperty::FlashBorderOffset] = border | uint8_t(flashMode_->currentIndex());
  }
  p.Bytes[TMsgProperty::FlashCycleOffset] = static_cast<uint8_t>(flashCycle_->value());
  // 256 loops are written as byte 255, the top of the range.
  p.Bytes[TMsgProperty::LoopOffset] = static_cast<uint8_t>(loops_->value() - 1);
  p.SetClearPanel(clearPanel_->isChecked());
  p.Bytes[TMsgProperty::AllDateOffset] = allDate_->isChecked() ? 1 : 0;
  p.Bytes[TMsgProperty::AllTimeOffset] = allTime_->isChecked() ? 1 : 0;
  // Only the parts that mean something are replaced: the date of a date field, the time of
  // day of a time field.
  p.SetStartDate(DateTimeToDays(QDateTime(startDate_->date(), QTime(0, 0))));
  p.SetStopDate(DateTimeToDays(QDateTime(stopDate_->date(), QTime(0, 0))));
  // All time values sit on this one date, so they differ only in their time of day; dates take
  // midnight in the same way.
  const QDate epoch(1899, 12, 30);
  p.SetStartTime(DateTimeToDays(QDateTime(epoch, startTime_->time())));
  p.SetStopTime(DateTimeToDays(QDateTime(epoch, stopTime_->time())));
  QDialog::accept();
}
