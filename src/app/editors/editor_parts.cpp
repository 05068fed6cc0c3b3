/*
 * Builds the widgets and text the page editors share. AddSendButtons makes the Send, Insert and
 * Stop row and wires it straight to the window host's page actions. HidePropertyControl finds a
 * control's caption through the grid layout of the control's parent. SignFrameText and
 * FramedAtScale turn the sign's and zone's size into a caption and a framed, enlarged picture.
 */
#include "app/editors/editor_parts.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "app/window_host.h"
#include "model/document.h"

// Null members are skipped, so a default-built TSendButtons with no buttons can be passed safely.
void TSendButtons::SetEnabled(bool on) const {
  for (QPushButton* b : {Send, Insert, Stop})
    if (b) b->setEnabled(on);
}

// All three buttons are parented to `owner`, and each connection uses `owner` as its context, so
// the lambdas are dropped when `owner` is destroyed. The host is captured by pointer and must
// outlive `owner`. Send passes false and Insert passes true to the same SendCurrentPage call.
TSendButtons AddSendButtons(QWidget* owner, TWindowHost& host, QBoxLayout* layout) {
  TSendButtons b;
  b.Send = new QPushButton(QCoreApplication::translate("TEditorButtons", "Send"), owner);
  b.Send->setObjectName(QStringLiteral("SendButton"));
  b.Insert = new QPushButton(QCoreApplication::translate("TEditorButtons", "Insert"), owner);
  b.Insert->setObjectName(QStringLiteral("InsertButton"));
  b.Stop = new QPushButton(QCoreApplication::translate("TEditorButtons", "Stop"), owner);
  b.Stop->setObjectName(QStringLiteral("StopButton"));
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(b.Send);
  row->addWidget(b.Insert);
  row->addWidget(b.Stop);
  layout->addLayout(row);
  TWindowHost* h = &host;
  QObject::connect(b.Send, &QPushButton::clicked, owner, [h] { h->SendCurrentPage(false); });
  QObject::connect(b.Insert, &QPushButton::clicked, owner, [h] { h->SendCurrentPage(true); });
  QObject::connect(b.Stop, &QPushButton::clicked, owner, [h] { h->DeleteCurrentPage(); });
  return b;
}

namespace {
// Returns the widget one column to the left in the same grid row; for example, a control at row 2,
// column 1 yields the widget at row 2, column 0. The result is null when the parent has no
// QGridLayout, the control is in column 0, or that cell is empty or holds a layout.
QWidget* captionOf(QWidget* control) {
  if (!control || !control->parentWidget()) return nullptr;
  auto* grid = qobject_cast<QGridLayout*>(control->parentWidget()->layout());
  if (!grid) return nullptr;
  const int index = grid->indexOf(control);
  if (index < 0) return nullptr;
  int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  if (column == 0) return nullptr;
  QLayoutItem* left = grid->itemAtPosition(row, column - 1);
  return left ? left->widget() : nullptr;
}
}  // namespace

void HidePropertyControl(QWidget* control) {
  if (!control) return;
  if (QWidget* caption = captionOf(control)) caption->hide();
  control->hide();
}

QTimer* MakeChangeTimer(QWidget* owner, int ms, bool singleShot) {
  auto* timer = new QTimer(owner);
  timer->setInterval(ms);
  timer->setSingleShot(singleShot);
  return timer;
}

QString SignFrameText(const TZYRPanel& panel, const TZoneRect& zone) {
  const int width = panel.HWParam.WidthPixels();
  const int height = panel.HWParam.HeightPixels();
  const QString sign =
      QCoreApplication::translate("TEditorButtons", "Sign %1 × %2 LEDs").arg(width).arg(height);
  // Only a zone at 0, 0 that covers the whole sign drops the zone part; a 128 × 32 sign with a 96
  // × 32 zone gets both parts.
  if (zone.Left == 0 && zone.Top == 0 && zone.Width() == width && zone.Height() == height)
    return sign;
  return QCoreApplication::translate("TEditorButtons", "%1 · zone %2 × %3 at %4, %5")
      .arg(sign)
      .arg(zone.Width())
      .arg(zone.Height())
      .arg(zone.Left)
      .arg(zone.Top);
}

// FastTransformation samples nearest pixels, so each source pixel becomes a scale × scale square;
// for example, a 96 × 32 picture at scale 3 becomes 288 × 96, inside a 290 × 98 image with a
// one-pixel grey border. A null picture gives a null image.
QImage FramedAtScale(const QImage& picture, int scale) {
  if (picture.isNull()) return {};
  const QImage scaled =
      picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QImage framed(scaled.size() + QSize(2, 2), QImage::Format_RGB32);
  framed.fill(QColor(0x80, 0x80, 0x80));
  QPainter painter(&framed);
  painter.drawImage(QPoint(1, 1), scaled);
  return framed;
}
