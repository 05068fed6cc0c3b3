#include "app/editors/bitmap_frame.h"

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
  addButtons(layout);
  connect(load_, &QPushButton::clicked, this, &TBitmapFrame::LoadButtonClick);
  DetachPage();
}

void TBitmapFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* image = dynamic_cast<TZYRImage*>(page);
  if (!image || !panel) return;
  attach(image, panel);
  load_->setEnabled(true);
  image->FitToZone(panel->HWParam, ZoneOfItem(panel, *page));
  showPicture();
  // The preview draws a copy: clearing it must never blank the page's own picture.
  shown_ = image->Picture();
  Host.Preview().ShowPage(&shown_, page, panel);
}

void TBitmapFrame::DetachPage() {
  detach(false);
  load_->setEnabled(false);
  picture_->clear();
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
  item_->SetPicture(decoded, panel_->HWParam, ZoneOfItem(panel_, *item_));
  showPicture();
  if (Host.Preview().Item() == item_) {
    shown_ = item_->Picture();
    Host.Preview().ShowPage(&shown_, item_, panel_);
  }
  if (!warning.isEmpty()) AppPrompts().ShowWarning(warning, QStringLiteral("Lumivox"));
  return true;
}

void TBitmapFrame::showPicture() {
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
