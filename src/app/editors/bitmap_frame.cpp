#include "app/editors/bitmap_frame.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "model/page_bitmap.h"
#include "model/picture_items.h"
#include "render/grid_preview.h"

namespace {
const QString kPictureFilter = QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.png)");
// Pictures larger than this are not decoded (a crafted header could ask for gigabytes).
constexpr int kMaxPictureSide = 16384;

QImage DecodePicture(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  QByteArray format;
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
    format = "jpeg";
  else if (suffix == QLatin1String("bmp"))
    format = "bmp";
  else if (suffix == QLatin1String("png"))
    format = "png";
  else
    return {};
  QImageReader reader(path, format);
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return {};
  QImage image;
  if (!reader.read(&image) || image.isNull()) return {};
  // Transparent parts of a PNG show as the panel's black.
  QImage opaque(image.size(), kWorkFormat);
  opaque.fill(Qt::black);
  {
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
  }
  return opaque;
}
}  // namespace

TBitmapFrame::TBitmapFrame(TWindowHost& host) : TPageEditor(host) {
  setObjectName(QStringLiteral("BitmapFrame"));
  property_ = new TSendMsgPropertyFrame(this);
  load_ = new QPushButton(QStringLiteral("Load"), this);
  load_->setObjectName(QStringLiteral("LoadButton"));
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("PictureLabel"));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumHeight(64);
  auto* tools = new QHBoxLayout;
  tools->addWidget(load_);
  tools->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  layout->addLayout(tools);
  layout->addWidget(picture_, 1);
  buttons_ = AddSendButtons(this, Host, layout);
  connect(load_, &QPushButton::clicked, this, &TBitmapFrame::LoadButtonClick);
  DetachPage();
}

void TBitmapFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* image = dynamic_cast<TZYRImage*>(page);
  if (!image || !panel) return;
  item_ = image;
  panel_ = panel;
  property_->AttachItem(page, panel);
  load_->setEnabled(true);
  buttons_.SetEnabled(true);
  image->FitToZone(panel->HWParam, ZoneOfItem(panel, *page));
  ShowPicture();
  // The preview draws a copy: clearing it must never blank the page's own picture.
  shown_ = image->Picture();
  Host.Preview().ShowPage(&shown_, page, panel);
}

void TBitmapFrame::DetachPage() {
  property_->DetachItem();
  item_ = nullptr;
  panel_ = nullptr;
  load_->setEnabled(false);
  buttons_.SetEnabled(false);
  picture_->clear();
}

void TBitmapFrame::LoadButtonClick() {
  if (!item_) return;
  const QString path = AppPrompts().ChooseOpenFile(kPictureFilter);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  LoadPictureFile(path);
}

bool TBitmapFrame::LoadPictureFile(const QString& path) {
  if (!item_) return false;
  const QImage decoded = DecodePicture(path);
  if (decoded.isNull()) {
    // The page keeps its picture: a file that cannot be read must not wipe it.
    AppPrompts().ShowWarning(
        tr("%1 could not be read as a JPEG, BMP or PNG picture.").arg(QFileInfo(path).fileName()),
        QStringLiteral("Lumivox"));
    return false;
  }
  item_->SetPicture(decoded, panel_->HWParam, ZoneOfItem(panel_, *item_));
  ShowPicture();
  if (Host.Preview().Item() == item_) {
    shown_ = item_->Picture();
    Host.Preview().ShowPage(&shown_, item_, panel_);
  }
  return true;
}

void TBitmapFrame::ShowPicture() {
  if (!item_ || item_->Picture().isNull()) {
    picture_->clear();
    return;
  }
  // Whole multiples keep every LED a sharp square.
  const QSize room = picture_->size();
  const int scale =
      std::max(1, std::min(8, std::min(room.width() / std::max(1, item_->Picture().width()),
                                       room.height() / std::max(1, item_->Picture().height()))));
  picture_->setPixmap(QPixmap::fromImage(item_->Picture().scaled(
      item_->Picture().size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}
