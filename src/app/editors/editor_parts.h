// Pieces the page editors share: the "Send", "Insert" and "Stop" row, hiding a control of the
// property editor together with its caption, and a debounce timer that restarts on every change.
#pragma once

class QBoxLayout;
class QPushButton;
class QTimer;
class QWidget;
class TWindowHost;

struct TSendButtons {
  QPushButton* Send = nullptr;
  QPushButton* Insert = nullptr;
  QPushButton* Stop = nullptr;
  void SetEnabled(bool on) const;
};

// Adds the three buttons, right-aligned, to `layout`; they run the window's send flows.
TSendButtons AddSendButtons(QWidget* owner, TWindowHost& host, QBoxLayout* layout);

// Hides `control` and the caption that stands left of it in the same grid row.
void HidePropertyControl(QWidget* control);
void ShowPropertyControl(QWidget* control);

// A one-shot timer of `ms` owned by `owner`.
QTimer* MakeChangeTimer(QWidget* owner, int ms, bool singleShot = true);
