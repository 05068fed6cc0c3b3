// TPowerForm, "Power": a controller's daily on/off schedule ("Power") or always on ("Don't
// Sleep"), read from the controller and sent to it.
#pragma once

#include <QDialog>

#include "model/controller_settings.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TZYRPanel;

class TPowerForm : public QDialog {
  Q_OBJECT

 public:
  explicit TPowerForm(QWidget* parent = nullptr);
  // Reads the panel's schedule (values out of range are repaired) and shows it.
  void SetPanel(TZYRPanel& panel);

  // "Send": sends the power schedule to the card.
  void TntButton1Click();
  // "Read": reads the card's power schedule into the dialog.
  void TntButton2Click();
  // "Power": the on and off times apply, and can be edited.
  void RadioButton1Click();
  // "Don't Sleep": the sign never sleeps; the times are greyed.
  void RadioButton2Click();

  const TPowerTimes& Times() const { return times_; }
  QRadioButton* PowerButton() const { return power_; }
  QRadioButton* DontSleepButton() const { return dontSleep_; }
  QComboBox* OnHourBox() const { return onHour_; }
  QComboBox* OnMinuteBox() const { return onMinute_; }
  QComboBox* OffMinuteBox() const { return offMinute_; }
  QPushButton* SendButton() const { return send_; }
  QPushButton* ReadButton() const { return read_; }

 private:
  void showTimes();
  void setTimesEnabled(bool enabled);

  TZYRPanel* panel_ = nullptr;
  TPowerTimes times_;
  bool filling_ = false;
  QRadioButton* power_;
  QRadioButton* dontSleep_;
  QComboBox* onHour_;
  QComboBox* onMinute_;
  QComboBox* offHour_;
  QComboBox* offMinute_;
  QLabel* onLabel_;
  QLabel* offLabel_;
  QPushButton* send_;
  QPushButton* read_;
  QPushButton* close_;
};
