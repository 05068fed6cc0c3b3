#include "app/editors/bitmap_frame.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "model/page_bitmap.h"
#include "model/page_picture.h"
#include "model/picture_items.h"
#include "render/grid_preview.h"

namespace {
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kPictureFilter =
    QT_TRANSLATE_NOOP("TBitmapFrame", "Pictures (*.jpg *.jpeg *.bmp *.png)");
}  // namespace

TBitmapFrame::TBitmapFrame(TWindowHost& host) : TItemEditor(host, QStringLiteral("BitmapFrame")) {
  load_ = new QPushButton(tr("Load"), this);
  load_->setObjectName(QStringLiteral("LoadButton"));
  scaling_ = new QComboBox(this);
  scaling_->setObjectName(QStringLiteral("ScalingBox"));
  // In the order of TPictureScaling.
  scaling_->addItems(
      {tr("Stretch over the zone"), tr("Fit, keep proportions"), tr("Fill, keep proportions")});
  scaling_->setToolTip(
      tr("How a loaded picture is laid over the zone. Fit shows the whole "
         "picture with black bars; Fill covers the zone and cuts the rest."));
  frame_ = new QLabel(this);
  frame_->setObjectName(QStringLiteral("FrameLabel"));
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("PictureLabel"));
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setMinimumHeight(64);
  auto* tools = new QHBoxLayout;
  tools->addWidget(load_);
  tools->addWidget(scaling_);
  tools->addWidget(frame_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  layout->addLayout(tools);
  layout->addWidget(picture_, 1);
  addButtons(layout);
  connect(load_, &QPushButton::clicked, this, &TBitmapFrame::LoadButtonClick);
  connect(scaling_, &QComboBox::activated, this, &TBitmapFrame::scalingChosen);
  DetachPage();
}

void TBitmapFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* image = dynamic_cast<TZYRImage*>(page);
  if (!image || !panel) return;
  attach(image, panel);
  load_->setEnabled(true);
  scaling_->setEnabled(true);
  scaling_->setCurrentIndex(static_cast<int>(image->Scaling()));
  source_ = QImage();
  // Looking is not editing: a picture made for other zones is shown fitted, and the page itself
  // is fitted when it is sent.
  const TZoneRect zone = ZoneOfItem(panel, *page);
  // A page without any picture yet starts as one black zone.
  if (image->PictureSize().isEmpty()) image->FitToZone(panel->HWParam, zone);
  frame_->setText(SignFrameText(*panel, zone));
  // The preview draws a copy: clearing it must never blank the page's own picture.
  shown_ = image->FittedPicture(panel->HWParam, zone);
  showPicture();
  Host.Preview().ShowPage(&shown_, page, panel);
}

void TBitmapFrame::DetachPage() {
  detach(false);
  load_->setEnabled(false);
  scaling_->setEnabled(false);
  source_ = QImage();
  frame_->clear();
  picture_->clear();
}

void TBitmapFrame::scalingChosen(int index) {
  if (!item_) return;
  const auto scaling = static_cast<TPictureScaling>(index);
  if (scaling == item_->Scaling()) return;
  item_->SetScaling(scaling);
  // A picture loaded while the page is open is laid out again from the file's pixels; an older
  // one keeps its pixels, and the choice applies to the next picture loaded.
  if (!source_.isNull()) placePicture(source_);
}

void TBitmapFrame::placePicture(const QImage& decoded) {
  item_->SetPicture(decoded, panel_->HWParam, ZoneOfItem(panel_, *item_));
  shown_ = item_->Picture();
  showPicture();
  if (Host.Preview().Item() == item_) Host.Preview().ShowPage(&shown_, item_, panel_);
}

void TBitmapFrame::LoadButtonClick() {
  if (!item_) return;
  const QString path = AppPrompts().ChooseOpenFile(tr(kPictureFilter));
  // A name that is not there (the dialog was left another way) is ignored.
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  LoadPictureFile(path);
}

bool TBitmapFrame::LoadPictureFile(const QString& path) {
  if (!item_) return false;
  QString error;
  QString warning;
  const QImage decoded = ReadPagePictureFile(path, &error, {}, &warning);
  if (decoded.isNull()) {
    // The page keeps its picture: a file that cannot be read must not wipe it.
    AppPrompts().ShowWarning(error, QStringLiteral("Lumivox"));
    return false;
  }
  source_ = decoded;
  placePicture(decoded);
  if (!warning.isEmpty()) AppPrompts().ShowWarning(warning, QStringLiteral("Lumivox"));
  return true;
}

void TBitmapFrame::showPicture() {
  if (!item_ || shown_.isNull()) {
    picture_->clear();
    return;
  }
  // Whole multiples keep every LED a sharp square; the sign's frame is drawn round it.
  const QSize room = picture_->size();
  const int scale =
      std::max(1, std::min(8, std::min(room.width() / std::max(1, shown_.width()),
                                       room.height() / std::max(1, shown_.height()))));
  picture_->setPixmap(QPixmap::fromImage(FramedAtScale(shown_, scale)));
}
