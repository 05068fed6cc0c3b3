// TCounterFrame: the editor of count-down pages: the text template, the target date and the
// number of digits the controller shows for the days left. Date and digits are stored at once,
// the template 300 ms after the last key.
#pragma once

#include "app/editors/template_editor_base.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TCounterFrame : public TTemplateEditorBase {
  Q_OBJECT

 public:
  static constexpr int kChangeDelayMs = 300;
  static constexpr int kDefaultDigits = 3;

  explicit TCounterFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  void StorePage() override {}
  void DetachPage() override;
  bool CommitsOnLeave() const override { return false; }

  QLineEdit* FormatEdit() const { return format_; }
  QDateEdit* TargetEdit() const { return target_; }
  QComboBox* MaxBox() const { return max_; }
  QTimer* ChangeTimer() const { return timer_; }
  // Says when the days to the target need more digits than chosen (the sign would drop the
  // leading ones); empty otherwise.
  QLabel* DigitsNote() const { return note_; }

 private:
  // The change timer fired: stores the typed template and refreshes the preview.
  void Timer1Timer();
  void targetChanged();
  void maxChanged(int index);
  void updateDigitsNote();

  QLineEdit* format_;
  QDateEdit* target_;
  QComboBox* max_;
  QLabel* note_;
};
