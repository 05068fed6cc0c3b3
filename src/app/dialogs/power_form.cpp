/*
 * Edits a controller's power schedule: a mode that is either timed wake and sleep or never sleep,
 * plus the two times. SetPanel reads the card's schedule into times_, showTimes copies times_ into
 * the controls, and the lists and radio buttons write back into times_. Send and Read each open
 * the link, run one command, close the link and report the outcome.
 */
#include "app/dialogs/power_form.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/widget_prompts.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_ports.h"
#include "model/document.h"

namespace {
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kCannotConnect = QT_TRANSLATE_NOOP("TPowerForm", "Cannot connect control card");

// Items are the numbers 0 to count - 1, so an item's index equals its value, which showTimes and
// the bindings rely on.
QComboBox* numberBox(int count, const QString& name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (int i = 0; i < count; ++i) box->addItem(QString::number(i));
  return box;
}

TPowerTimes fromSchedule(const TPowerSchedule& s) {
  return {s.Mode, s.OnHour, s.OnMinute, s.OffHour, s.OffMinute};
}
}  // namespace

TPowerForm::TPowerForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PowerForm"));
  setWindowTitle(tr("Power"));
  auto* modeBox = new QGroupBox(this);
  power_ = new QRadioButton(tr("Power"), modeBox);
  power_->setObjectName(QStringLiteral("RadioButton1"));
  dontSleep_ = new QRadioButton(tr("Don't Sleep"), modeBox);
  dontSleep_->setObjectName(QStringLiteral("RadioButton2"));
  auto* group = new QButtonGroup(this);
  group->addButton(power_);
  group->addButton(dontSleep_);
  onLabel_ = new QLabel(tr("Wake up:"), modeBox);
  offLabel_ = new QLabel(tr("Sleep:"), modeBox);
  onHour_ = numberBox(24, QStringLiteral("OnHourBox"), modeBox);
  onMinute_ = numberBox(60, QStringLiteral("OnMinuteBox"), modeBox);
  offHour_ = numberBox(24, QStringLiteral("OffHourBox"), modeBox);
  offMinute_ = numberBox(60, QStringLiteral("OffMinuteBox"), modeBox);
  auto* grid = new QGridLayout(modeBox);
  grid->addWidget(power_, 0, 0, 1, 3);
  grid->addWidget(onLabel_, 1, 0);
  grid->addWidget(onHour_, 1, 1);
  grid->addWidget(onMinute_, 1, 2);
  grid->addWidget(offLabel_, 2, 0);
  grid->addWidget(offHour_, 2, 1);
  grid->addWidget(offMinute_, 2, 2);
  grid->addWidget(dontSleep_, 3, 0, 1, 3);

  auto* buttons = new QDialogButtonBox(this);
  send_ = buttons->addButton(tr("Send"), QDialogButtonBox::AcceptRole);
  send_->setObjectName(QStringLiteral("TntButton1"));
  read_ = buttons->addButton(tr("Read"), QDialogButtonBox::ActionRole);
  read_->setObjectName(QStringLiteral("TntButton2"));
  close_ = buttons->addButton(QDialogButtonBox::Close);
  send_->setDefault(true);
  connect(send_, &QPushButton::clicked, this, &TPowerForm::TntButton1Click);
  connect(read_, &QPushButton::clicked, this, &TPowerForm::TntButton2Click);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  connect(power_, &QRadioButton::clicked, this, &TPowerForm::RadioButton1Click);
  connect(dontSleep_, &QRadioButton::clicked, this, &TPowerForm::RadioButton2Click);
  // Each hour or minute list writes its index into one field of times_ through a member pointer.
  // Changes made by showTimes, and the -1 of an empty selection, are ignored.
  const auto bind = [this](QComboBox* box, int TPowerTimes::*field) {
    connect(box, &QComboBox::currentIndexChanged, this, [this, field](int i) {
      if (!filling_ && i >= 0) times_.*field = i;
    });
  };
  bind(onHour_, &TPowerTimes::OnHour);
  bind(onMinute_, &TPowerTimes::OnMinute);
  bind(offHour_, &TPowerTimes::OffHour);
  bind(offMinute_, &TPowerTimes::OffMinute);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(modeBox);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  showTimes();
}

void TPowerForm::setTimesEnabled(bool enabled) {
  for (QWidget* w : std::initializer_list<QWidget*>{onHour_, onMinute_, offHour_, offMinute_,
                                                    onLabel_, offLabel_}) {
    w->setEnabled(enabled);
  }
}

void TPowerForm::showTimes() {
  filling_ = true;
  // Only mode 1 is the timed mode; any other value shows as Don't Sleep with the time lists
  // disabled.
  power_->setChecked(times_.Mode == 1);
  dontSleep_->setChecked(times_.Mode != 1);
  setTimesEnabled(times_.Mode == 1);
  // A value a list does not hold (only after "Read") selects nothing.
  const auto select = [](QComboBox* box, int value) {
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
  };
  select(onHour_, times_.OnHour);
  select(onMinute_, times_.OnMinute);
  select(offHour_, times_.OffHour);
  select(offMinute_, times_.OffMinute);
  filling_ = false;
}

void TPowerForm::SetPanel(TZYRPanel& panel) {
  panel_ = &panel;
  // The schedule starts from the current times, so a failed connection or read leaves them as they
  // were.
  TPowerSchedule schedule;
  schedule.Mode = times_.Mode;
  schedule.OnHour = times_.OnHour;
  schedule.OnMinute = times_.OnMinute;
  schedule.OffHour = times_.OffHour;
  schedule.OffMinute = times_.OffMinute;
  if (ConnectPanel(panel, false)) GetPower(panel, schedule);
  // The link is closed whether or not it opened.
  CloseLink(panel);
  // Only this path repairs the times; Read shows what the card sent unchanged.
  times_ = RepairPowerTimes(fromSchedule(schedule));
  showTimes();
}

void TPowerForm::RadioButton1Click() {
  // Mode clicks go straight into times_ and reach the card only on the next Send.
  times_.Mode = 1;
  setTimesEnabled(true);
}

void TPowerForm::RadioButton2Click() {
  times_.Mode = 0;
  setTimesEnabled(false);
}

void TPowerForm::TntButton1Click() {
  if (panel_ == nullptr) return;
  if (!ConnectPanel(*panel_, false)) {
    ShowCannotConnect(*panel_);
    return;
  }
  const bool ok = SetPower(*panel_, times_.Mode, times_.OnHour, times_.OnMinute, times_.OffHour,
                           times_.OffMinute);
  // The failure detail is taken before the link is closed.
  const QString detail =
      ok ? tr("%1: power schedule sent").arg(panel_->Name) : CannotConnectDetail(*panel_);
  CloseLink(*panel_);
  AppPrompts().ShowReport(ok ? tr("Send msg success") : tr(kCannotConnect), detail);
}

void TPowerForm::TntButton2Click() {
  if (panel_ == nullptr) return;
  if (!ConnectPanel(*panel_, false)) {
    ShowCannotConnect(*panel_);
    return;
  }
  TPowerSchedule schedule;
  const bool ok = GetPower(*panel_, schedule);
  const QString problem = ok ? QString() : CannotConnectDetail(*panel_);
  CloseLink(*panel_);
  if (!ok) {
    AppPrompts().ShowReport(tr(kCannotConnect), problem);
    return;
  }
  AppPrompts().ShowReport(tr("Send msg success"), tr("%1: power schedule read").arg(panel_->Name));
  // A value outside a list's range selects nothing there but stays in times_ until the operator
  // picks an item.
  times_ = fromSchedule(schedule);
  showTimes();
}
