// Pieces the page editors share: the "Send", "Insert" and "Stop" row, the colour of a page's
// text, hiding a control of the property editor together with its caption, and a debounce
// timer that restarts on every change.
#pragma once

#include <QRgb>

class QBoxLayout;
class QPushButton;
class QTimer;
class QWidget;
class TWindowHost;
class TZYRSendMsg;

struct TSendButtons {
  QPushButton* Send = nullptr;
  QPushButton* Insert = nullptr;
  QPushButton* Stop = nullptr;
  void SetEnabled(bool on) const;
};

// Adds the three buttons, right-aligned, to `layout`; they run the window's send flows.
TSendButtons AddSendButtons(QWidget* owner, TWindowHost& host, QBoxLayout* layout);

// The colour of the page's colour code (red when the code is out of range).
QRgb ItemColour(const TZYRSendMsg& item);

// Hides `control` and the caption that stands left of it in the same grid row.
void HidePropertyControl(QWidget* control);
// Shows it again with its caption.
void ShowPropertyControl(QWidget* control);

// A one-shot timer of `ms` owned by `owner`.
QTimer* MakeChangeTimer(QWidget* owner, int ms, bool singleShot = true);
