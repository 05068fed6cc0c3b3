/*
 * Renders a panel's zones into an image at one pixel per LED and shows it in a scrolling label
 * under the zone number. ShowZone stores the panel and zone, then redraws. DrawZones is static and
 * depends only on its arguments.
 */
#include "app/dialogs/partition_frame.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/document.h"

namespace {
const QColor kSelected(208, 32, 32);
// A picture larger than any panel could be is not drawn.
constexpr int kMaxSide = 4096;
}  // namespace

TPartitionFrame::TPartitionFrame(TWindowHost& host, QWidget* parent) : TZonePage(host, parent) {
  setObjectName(QStringLiteral("PartitionFrame"));
  setWindowTitle(tr("分区页"));
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("TntLabel1"));
  image_ = new QLabel;
  image_->setObjectName(QStringLiteral("Image1"));
  image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(image_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(scroll, 1);
  // A 1 x 1 white picture gives the label something to show before any zone is chosen.
  picture_ = QImage(1, 1, QImage::Format_RGB32);
  picture_.fill(Qt::white);
  image_->setPixmap(QPixmap::fromImage(picture_));
}

void TPartitionFrame::ShowZone(TZYRPanel* panel, int zoneIndex) {
  panel_ = panel;
  zoneIndex_ = zoneIndex;
  label_->setText(tr("Area:%1").arg(zoneIndex + 1));
  draw();
}

void TPartitionFrame::draw() {
  // With no panel, the label text still changes but the previous picture stays.
  if (panel_ == nullptr) return;
  picture_ = DrawZones(*panel_, zoneIndex_);
  image_->setPixmap(QPixmap::fromImage(picture_));
}

QImage TPartitionFrame::DrawZones(const TZYRPanel& panel, int zoneIndex) {
  // Each side is clamped to 1..4096, so a zero size still gives a 1 x 1 image and a 5000-LED width
  // is drawn 4096 wide.
  const int w = std::clamp(panel.HWParam.WidthPixels(), 1, kMaxSide);
  const int h = std::clamp(panel.HWParam.HeightPixels(), 1, kMaxSide);
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(1, 1, w - 2, h - 2));
  QFont font = painter.font();
  font.setPointSize(10);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  for (int i = 0; i < panel.Partition.Count(); ++i) {
    const TZoneRect* z = panel.Partition.Get(i);
    const QRect r(z->Left, z->Top, z->Width(), z->Height());
    // An index outside the zone list highlights no zone.
    const bool selected = i == zoneIndex;
    painter.fillRect(r, selected ? kSelected : QColor(Qt::white));
    painter.setPen(selected ? Qt::white : Qt::gray);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    const QString number = QString::number(i + 1);
    const int tw = metrics.horizontalAdvance(number);
    const int th = metrics.height();
    painter.setPen(Qt::blue);
    // The number is centred by hand: for a 64 x 32 zone at (0, 0) and a 7 x 16 text, x is (64 - 7)
    // / 2 = 28 and the baseline is (32 - 16) / 2 plus the ascent.
    painter.drawText(r.left() + (r.width() - tw) / 2,
                     r.top() + (r.height() - th) / 2 + metrics.ascent(), number);
  }
  return picture;
}
