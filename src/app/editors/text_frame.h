// TTextFrame: the editor of plain text pages. The controller draws the characters itself, so
// the page keeps its lines and the preview imitates the controller's character grid. Typing is
// stored 300 ms after the last change; the page's name in the tree follows its first line.
#pragma once

#include "app/editors/grid_editor_base.h"

class QLabel;
class QPlainTextEdit;
class QTimer;

class TTextFrame : public TGridEditorBase {
  Q_OBJECT

 public:
  static constexpr int kMaxChars = 256;
  static constexpr int kChangeDelayMs = 300;

  explicit TTextFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  void StorePage() override;
  void DetachPage() override;

  QPlainTextEdit* Memo() const { return memo_; }
  QLabel* CounterLabel() const { return counter_; }
  // What the sign shows when the text has several lines: the lines run together.
  QLabel* SignLineLabel() const { return signLine_; }
  QTimer* ChangeTimer() const { return timer_; }

 private:
  void memoChange();
  // The change timer fired: stores the text, refreshes the preview, the count and the name.
  void Timer1Timer();
  void updateCounter();
  void colourChanged() override;

  QPlainTextEdit* memo_;
  QLabel* signLine_ = nullptr;
  QLabel* counter_;
  QTimer* timer_;
  bool loading_ = false;
};
