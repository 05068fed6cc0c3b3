// TSendMsgPropertyFrame: the editor of a page's property block, embedded at the top of every
// page editor. Each change is written into the block at once; while no page is attached the
// controls are disabled and write nothing. "More..." opens the dialog for the fields the frame
// itself does not show (flashing, loops, clear panel, date and time window).
#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TZYRPanel;
class TZYRSendMsg;

class TSendMsgPropertyFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TSendMsgPropertyFrame(QWidget* parent = nullptr);

  void AttachItem(TZYRSendMsg* item, TZYRPanel* panel);
  void DetachItem();
  TZYRSendMsg* Item() const { return item_; }

  // The controls, for the editors' layouts and for tests.
  QComboBox* EffectBox() const { return effect_; }
  QComboBox* SpeedBox() const { return speed_; }
  QComboBox* BorderBox() const { return border_; }
  QComboBox* ColourBox() const { return colour_; }
  QLineEdit* StayEdit() const { return stay_; }
  QSpinBox* StayUpDown() const { return stayUpDown_; }
  QPushButton* MoreButton() const { return more_; }

 signals:
  // A change was written into the attached item's block.
  void propertyChanged();

 private:
  void setControlsEnabled(bool on);
  void onEffect(int index);
  void onSpeed(int index);
  void onBorder(int index);
  void onColour(int index);
  void onStayEdited();
  void onStayUpDown(int value);
  void onMore();

  TZYRSendMsg* item_ = nullptr;
  QComboBox* effect_;
  QComboBox* speed_;
  QComboBox* border_;
  QComboBox* colour_;
  QLineEdit* stay_;
  QSpinBox* stayUpDown_;
  QPushButton* more_;
};
