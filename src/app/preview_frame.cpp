/*
 * Draws a preview of one page onto a panel-sized picture and shows it scaled by whole numbers.
 * ShowPage takes the caller's page bitmap, item and panel, blackens the surface picture and fills
 * each other zone with its grey. RefreshPages then counts the screens and draws the first one into
 * the page's zone. A screen is either a cut from the bitmap (across when the zone is narrower than
 * the bitmap, otherwise down) or, for table and GIF items, a picture the item supplies.
 * TPreviewSurface only holds and paints the picture; after each repaint it signals the frame,
 * which redraws the selected page once if a redraw is pending.
 */
#include "app/preview_frame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/public_items.h"

namespace {
// Upper bound of the zoom box and of the fit scale; SetZoom clamps any zoom to 0..8.
constexpr int kMaxZoom = 8;
// Range of the page selector until the first RefreshPages narrows it to the real page count.
constexpr int kDesignMaxPage = 120;

// Table and GIF items draw their own preview pages. An audio page's rich-text pages are not
// sent: its editor shows the text the card draws, screen below screen like a text page.
TZYRPublic* publicItem(TZYRSendMsg* item) {
  // Null for a null item and for every other kind, so callers cut screens from the editor's bitmap
  // instead.
  if (item == nullptr) return nullptr;
  switch (item->Kind) {
    case Kinds::Table:
    case Kinds::Gif:
      return static_cast<TZYRPublic*>(item);
    default:
      return nullptr;
  }
}

// Plain copy of `source` (clipped to both pictures) to `at` on `target`.
void copyRect(QImage& target, const QPoint& at, const QImage& source, const QRect& from) {
  if (target.isNull() || source.isNull()) return;
  QPainter painter(&target);
  // Source mode replaces the target pixels, alpha included, instead of blending the page over the
  // greys.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at, source, from);
}
}  // namespace

TPreviewSurface::TPreviewSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TPreviewSurface::SetPanelSize(int width, int height) {
  // Negative sizes become zero, which gives a null picture that paintEvent does not draw.
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The picture is reallocated, and the size hints change, only when the size differs; the black
  // fill below runs on every call, so each call starts from an empty panel.
  if (picture_.width() != width || picture_.height() != height) {
    picture_ = QImage(width, height, QImage::Format_RGB32);
    updateGeometry();
  }
  picture_.fill(Qt::black);
  update();
}

void TPreviewSurface::SetZoom(int zoom) {
  zoom_ = std::clamp(zoom, 0, kMaxZoom);
  updateGeometry();
  update();
}

int TPreviewSurface::EffectiveScale() const {
  // Fit mode uses the largest whole scale at which the picture fits both ways: a 500x200 surface
  // and a 128x32 picture give 3 and 6, so 3. A surface smaller than the picture gives 0, which is
  // raised to 1.
  if (zoom_ > 0) return zoom_;
  if (picture_.isNull() || picture_.width() == 0 || picture_.height() == 0) return 1;
  const int byWidth = width() / picture_.width();
  const int byHeight = height() / picture_.height();
  return std::clamp(std::min(byWidth, byHeight), 1, kMaxZoom);
}

QSize TPreviewSurface::sizeHint() const {
  // Fit mode asks for twice the picture size and accepts once it: a 128x32 panel hints 256x64,
  // with a 128x32 minimum.
  const int scale = zoom_ > 0 ? zoom_ : 2;
  return QSize(std::max(picture_.width() * scale, 64), std::max(picture_.height() * scale, 16));
}

QSize TPreviewSurface::minimumSizeHint() const {
  const int scale = zoom_ > 0 ? zoom_ : 1;
  return QSize(std::max(picture_.width() * scale, 16), std::max(picture_.height() * scale, 8));
}

void TPreviewSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Dark));
  if (!picture_.isNull()) {
    const int scale = EffectiveScale();
    // Whole-number scaling without smoothing: every LED stays a crisp square.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QSize size = picture_.size() * scale;
    // Centred while it fits; a scaled picture larger than the widget starts at the top-left
    // corner, so the scroll area shows its beginning.
    const QRect target(QPoint(std::max(0, (width() - size.width()) / 2),
                              std::max(0, (height() - size.height()) / 2)),
                       size);
    painter.drawImage(target, picture_);
  }
  painter.end();
  // Emitted after every paint, pending redraw or not; the frame decides whether to act.
  emit repainted();
}

TPreviewFrame::TPreviewFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PreviewFrame"));
  auto* title = new QLabel(tr("Preview Display Effect"), this);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  pageBox_ = new QSpinBox(this);
  pageBox_->setObjectName(QStringLiteral("PageSelector"));
  pageBox_->setRange(1, kDesignMaxPage);
  pageBox_->setWrapping(false);
  // With the text field read-only the page changes only by stepping, so it always stays within the
  // range.
  pageBox_->findChild<QLineEdit*>()->setReadOnly(true);
  total_ = new QLabel(tr("Total:"), this);
  total_->setObjectName(QStringLiteral("TotalLabel"));
  zoomBox_ = new QComboBox(this);
  zoomBox_->setObjectName(QStringLiteral("ZoomBox"));
  // The item data is the zoom passed to SetZoom; index 0, Fit, matches the surface's starting zoom
  // of 0.
  zoomBox_->addItem(tr("Fit"), 0);
  for (int z = 1; z <= kMaxZoom; ++z) zoomBox_->addItem(QStringLiteral("%1x").arg(z), z);
  surface_ = new TPreviewSurface(this);
  surface_->setObjectName(QStringLiteral("PreviewSurface"));

  auto* scroll = new QScrollArea(this);
  scroll->setWidget(surface_);
  scroll->setWidgetResizable(true);
  scroll->setAlignment(Qt::AlignCenter);
  scroll->setFrameShape(QFrame::NoFrame);

  auto* bar = new QHBoxLayout;
  bar->addWidget(title);
  bar->addSpacing(16);
  bar->addWidget(new QLabel(tr("Page:"), this));
  bar->addWidget(pageBox_);
  bar->addWidget(total_);
  bar->addStretch(1);
  bar->addWidget(new QLabel(tr("Zoom:"), this));
  bar->addWidget(zoomBox_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(bar);
  layout->addWidget(scroll, 1);

  connect(pageBox_, &QSpinBox::valueChanged, this, &TPreviewFrame::onPageSelected);
  connect(zoomBox_, &QComboBox::currentIndexChanged, this,
          [this](int index) { surface_->SetZoom(zoomBox_->itemData(index).toInt()); });
  connect(surface_, &TPreviewSurface::repainted, this, &TPreviewFrame::onSurfaceRepainted);
}

QRgb TPreviewFrame::ZoneGrey(int zoneIndex) {
  // kGreyBase 64 plus kGreyStep 32 per zone: zone 0 is 64, zone 3 is 160, and zone 6 would be 256,
  // clamped to 255.
  const int v = std::clamp(kGreyStep * zoneIndex + kGreyBase, 0, 255);
  return qRgb(v, v, v);
}

QRect TPreviewFrame::zoneRect(int zoneIndex) const {
  if (panel_ == nullptr) return QRect();
  const TZoneRect* z = panel_->Partition.Get(zoneIndex);
  if (z == nullptr) return QRect();
  return QRect(z->Left, z->Top, z->Width(), z->Height());
}

void TPreviewFrame::ShowPage(QImage* bitmap, TZYRSendMsg* item, TZYRPanel* panel) {
  bitmap_ = bitmap;
  item_ = item;
  panel_ = panel;
  if (panel == nullptr || item == nullptr) {
    ClearPreview();
    return;
  }
  surface_->SetPanelSize(panel->HWParam.WidthPixels(), panel->HWParam.HeightPixels());
  // Zone numbers on the item start at 1; an unzoned layout, or a number below 1, uses index 0.
  zoneIndex_ = item->Props.Zone() - 1;
  if (panel->Partition.LayoutType() == 0 || zoneIndex_ < 0) zoneIndex_ = 0;
  const TZoneRect* zone = panel->Partition.Get(zoneIndex_);
  // A layout without the zone (none read yet) shows the page over the whole panel.
  zone_ = zone != nullptr
              ? *zone
              : TZoneRect{0, 0, panel->HWParam.WidthPixels(), panel->HWParam.HeightPixels()};
  QImage& surface = surface_->Picture();
  // Each other zone is OR-ed with its grey over the black fill from SetPanelSize, clipped to the
  // picture; the page's own zone stays black for DrawPage.
  for (int i = 0; i < panel->Partition.Count(); ++i) {
    if (i == zoneIndex_) continue;
    const QRect r = zoneRect(i).intersected(surface.rect());
    const QRgb grey = ZoneGrey(i);
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(surface.scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) line[x] |= grey;
    }
  }
  RefreshPages();
}

int TPreviewFrame::countPages() const {
  if (!Showing()) return 0;
  int count = 0;
  if (const TZYRPublic* pub = publicItem(item_)) {
    count = pub->PreviewPageCount();
  } else {
    const int w = zone_.Width();
    const int h = zone_.Height();
    const int bw = bitmap_->width();
    const int bh = bitmap_->height();
    if (w <= 0 || h <= 0) return 0;
    // Zone width 64 over a 200-wide bitmap gives (200+63)/64 = 4 screens across; a zone as wide as
    // the bitmap goes down, so height 16 over 40 rows gives 3. The count is then capped at
    // kMaxPages, 30.
    count = w < bw ? (bw + w - 1) / w : (bh + h - 1) / h;
  }
  return std::clamp(count, 0, kMaxPages);
}

void TPreviewFrame::RefreshPages() {
  if (!Showing()) return;
  pageCount_ = countPages();
  {
    // The blocker keeps the reset from reaching onPageSelected, since page 1 is drawn below; the
    // range stays at least 1 even for 0 pages.
    const QSignalBlocker block(pageBox_);
    pageBox_->setRange(1, std::max(pageCount_, 1));
    pageBox_->setValue(1);
  }
  total_->setText(tr("Total:%1").arg(pageCount_));
  // Makes the next repaint draw the page once more from the bitmap as it then is.
  redrawPending_ = true;
  DrawPage(1);
}

void TPreviewFrame::DrawPage(int pageNumber) {
  if (!Showing()) return;
  // Values below 1 draw the first screen. Screen p starts at column p*w or row p*h, so page 3 of a
  // 64-wide zone is cut from x 128.
  const int p = std::max(pageNumber, 1) - 1;
  const int w = zone_.Width();
  const int h = zone_.Height();
  QImage& surface = surface_->Picture();
  const QPoint at(zone_.Left, zone_.Top);
  if (TZYRPublic* pub = publicItem(item_)) {
    const QImage* page = pub->GetPreviewPage(p);
    // A screen the item cannot supply leaves the zone as it was.
    if (page == nullptr) return;
    copyRect(surface, at, *page, QRect(0, 0, pub->ZoneWidth(), pub->ZoneHeight()));
  } else if (w < bitmap_->width()) {
    copyRect(surface, at, *bitmap_, QRect(p * w, 0, w, h));
  } else {
    copyRect(surface, at, *bitmap_, QRect(0, p * h, w, h));
  }
  surface_->update();
}

void TPreviewFrame::ClearPreview() {
  // The caller's bitmap is blackened before the pointer is dropped; the zone index and rectangle
  // keep their old values.
  if (bitmap_ != nullptr) bitmap_->fill(Qt::black);
  surface_->Picture().fill(Qt::black);
  surface_->update();
  bitmap_ = nullptr;
  item_ = nullptr;
  panel_ = nullptr;
  pageCount_ = 0;
  redrawPending_ = false;
}

void TPreviewFrame::HighlightZone(int zoneIndex) {
  const QRect r = zoneRect(zoneIndex);
  // The zone is painted over in its own grey, replacing any page drawn there; nothing happens
  // without a panel, a matching zone or a picture.
  if (r.isEmpty() || surface_->Picture().isNull()) return;
  QPainter painter(&surface_->Picture());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(r, QColor(ZoneGrey(zoneIndex)));
  painter.end();
  surface_->update();
}

void TPreviewFrame::onPageSelected(int page) {
  redrawPending_ = true;
  DrawPage(page);
}

void TPreviewFrame::onSurfaceRepainted() {
  if (!redrawPending_) return;
  // Cleared before drawing, because DrawPage calls update and the resulting repaint signals again;
  // that second signal then returns at once.
  redrawPending_ = false;
  // The editor may have drawn into its bitmap since; show what it holds now.
  DrawPage(pageBox_->value());
}
