// The more-properties dialog of a page: the parts of the property block that the property
// frame does not show (flash mode and cycle, loop count, clear panel first, the date and time
// window). Written into the page only when the operator presses OK.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QSpinBox;
class QTimeEdit;
class TZYRSendMsg;

class TMorePropertyForm : public QDialog {
  Q_OBJECT

 public:
  TMorePropertyForm(TZYRSendMsg* item, QWidget* parent = nullptr);

  QComboBox* FlashModeBox() const { return flashMode_; }
  QSpinBox* FlashCycleBox() const { return flashCycle_; }
  QSpinBox* LoopBox() const { return loops_; }
  QCheckBox* ClearPanelBox() const { return clearPanel_; }
  QCheckBox* AllDateBox() const { return allDate_; }
  QDateEdit* StartDateEdit() const { return startDate_; }

  void accept() override;

 private:
  void updateEnabled();

  TZYRSendMsg* item_;
  QComboBox* flashMode_;
  QSpinBox* flashCycle_;
  QSpinBox* loops_;
  QCheckBox* clearPanel_;
  QCheckBox* allDate_;
  QCheckBox* allTime_;
  QDateEdit* startDate_;
  QDateEdit* stopDate_;
  QTimeEdit* startTime_;
  QTimeEdit* stopTime_;
};
