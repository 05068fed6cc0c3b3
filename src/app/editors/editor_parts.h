// Pieces the page editors share: the "Send", "Insert" and "Stop" row, hiding a control of the
// property editor together with its caption, and a debounce timer that restarts on every change.
#pragma once

#include <QImage>
#include <QString>

class QBoxLayout;
class QPushButton;
class QTimer;
class QWidget;
class TWindowHost;
class TZYRPanel;
struct TZoneRect;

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

// What the sign makes of the page's box: "Sign 128 × 32 LEDs · zone 96 × 32 at 0, 0" (the zone
// part only when the zone is not the whole sign).
QString SignFrameText(const TZYRPanel& panel, const TZoneRect& zone);
// `picture` scaled by a whole `scale` (each LED a sharp square) inside a one-pixel frame of the
// sign's edge, so the operator sees where the zone ends.
QImage FramedAtScale(const QImage& picture, int scale);

// A one-shot timer of `ms` owned by `owner`.
QTimer* MakeChangeTimer(QWidget* owner, int ms, bool singleShot = true);
