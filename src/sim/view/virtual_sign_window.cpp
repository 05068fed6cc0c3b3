// The virtual sign window.
#include "sim/view/virtual_sign_window.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "sim/led_dots.h"

namespace {

// Frame byte 41, low nibble.
QString kindName(int kindCode) {
  // Indexed by the low nibble 0 to 9; higher values read "kind N", e.g. code 0x13 gives "clock
  // (inserted)".
  static const char* const kNames[] = {"text",      "rich text",  "image", "clock", "temperature",
                                       "date/time", "count-down", "table", "GIF",   "audio"};
  const int kind = kindCode & 0x0F;
  QString name =
      kind < 10 ? QString::fromLatin1(kNames[kind]) : QStringLiteral("kind %1").arg(kind);
  if (kindCode & 0x10) name += QStringLiteral(" (inserted)");
  return name;
}

QString colourModeName(int mode) {
  switch (mode) {
    case 1:
      return QStringLiteral("single colour");
    case 2:
      return QStringLiteral("two colours");
    case 3:
      return QStringLiteral("full colour");
    default:
      return QStringLiteral("colour mode %1").arg(mode);
  }
}

// Pages whose time the card fills in change while they are on show.
bool showsTime(const sim::TSignPage& page) {
  const int kind = page.kindCode & 0x0F;
  // Kind 3 is clock and 5 is date/time in kNames.
  return kind == 3 || kind == 5;
}

}  // namespace

TSignCanvas::TSignCanvas(QWidget* parent) : QWidget(parent) {
  // paintEvent fills its whole area, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSignCanvas::SetImage(QImage image) {
  // Only a size change resizes the widget and its layout; an image of the same size just repaints.
  const bool resized = image.size() != image_.size();
  image_ = std::move(image);
  if (resized) {
    setFixedSize(image_.size());
    updateGeometry();
  }
  update();
}

QSize TSignCanvas::sizeHint() const { return image_.isNull() ? QSize(64, 16) : image_.size(); }

void TSignCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  // Draws only the exposed part of the image.
  if (!image_.isNull()) p.drawImage(event->rect().topLeft(), image_, event->rect());
}

QString TVirtualSignWindow::ControllerFontNote() {
  return QStringLiteral(
      "Text, date/time, temperature, count-down and clock pages are drawn here with Lumivox's "
      "character-grid preview. The real controller draws them in its own font, so letters "
      "may look different on the sign.");
}

TVirtualSignWindow::TVirtualSignWindow(sim::TSignTracker& tracker, int zoom,
                                       sim::TSignPlayer::TClock clock, QWidget* parent)
    : QWidget(parent), tracker_(tracker), player_(std::move(clock)) {
  setWindowTitle(QStringLiteral("Virtual sign"));
  zoom_ = std::clamp(zoom, sim::kMinLedZoom, sim::kMaxLedZoom);

  canvas_ = new TSignCanvas;
  canvas_->setToolTip(ControllerFontNote());
  scroll_ = new QScrollArea;
  scroll_->setWidget(canvas_);
  scroll_->setAlignment(Qt::AlignCenter);
  // Black around the sign too, as the panel's housing.
  QPalette black = scroll_->viewport()->palette();
  black.setColor(QPalette::Window, Qt::black);
  scroll_->viewport()->setPalette(black);
  scroll_->viewport()->setBackgroundRole(QPalette::Window);
  scroll_->viewport()->setAutoFillBackground(true);

  infoLabel_ = new QLabel;
  framesLabel_ = new QLabel;
  pageList_ = new QListWidget;
  pageList_->setSelectionMode(QAbstractItemView::NoSelection);
  zoomBox_ = new QSpinBox;
  zoomBox_->setRange(sim::kMinLedZoom, sim::kMaxLedZoom);
  zoomBox_->setValue(zoom_);
  zoomBox_->setSuffix(QStringLiteral(" px per LED"));
  // SetZoom returns early on an unchanged value, which ends the spin box and SetZoom loop.
  connect(zoomBox_, &QSpinBox::valueChanged, this, &TVirtualSignWindow::SetZoom);

  auto* zoomRow = new QHBoxLayout;
  zoomRow->addWidget(new QLabel(QStringLiteral("Zoom:")));
  zoomRow->addWidget(zoomBox_, 1);
  auto* side = new QVBoxLayout;
  side_ = side;
  side->addWidget(infoLabel_);
  side->addWidget(new QLabel(QStringLiteral("Pages:")));
  side->addWidget(pageList_, 1);
  side->addWidget(framesLabel_);
  side->addLayout(zoomRow);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(scroll_, 1);
  layout->addLayout(side);

  tickTimer_.setSingleShot(true);
  connect(&tickTimer_, &QTimer::timeout, this, &TVirtualSignWindow::Tick);
  // Date/time and clock pages follow the clock.
  clockTimer_.setInterval(1000);
  // The tracker refreshes each second; onSignChanged tells this from a new program by the
  // generation.
  connect(&clockTimer_, &QTimer::timeout, &tracker_, &sim::TSignTracker::Refresh);

  connect(&tracker_, &sim::TSignTracker::SignChanged, this, &TVirtualSignWindow::onSignChanged);
  connect(&tracker_, &sim::TSignTracker::FramesReceivedChanged, this,
          &TVirtualSignWindow::onFramesReceived);
  // Shows the present state before any signal arrives.
  onFramesReceived(tracker_.FramesReceived());
  onSignChanged();
}

void TVirtualSignWindow::onSignChanged() {
  const sim::TSignView& view = tracker_.View();
  // A refresh of the clock pages keeps the cycle and the list where they are; a new program
  // starts them again.
  const bool newProgram = generation_ != tracker_.Generation();
  generation_ = tracker_.Generation();
  // Nothing shown yet, as on the first call, also starts the player.
  if (newProgram || shown_.empty()) player_.Start(view);
  QString info = view.IsEmpty() ? QStringLiteral("No panel size received")
                                : QStringLiteral("%1 x %2, %3, %4 zone(s)")
                                      .arg(view.width)
                                      .arg(view.height)
                                      .arg(colourModeName(view.colourMode))
                                      .arg(view.zones.size());
  infoLabel_->setText(info);
  if (newProgram) fillPageList();
  const bool clockPages = std::any_of(view.pages.begin(), view.pages.end(), showsTime);
  // The isActive check keeps each update from pushing back the next refresh.
  if (clockPages && !clockTimer_.isActive()) clockTimer_.start();
  if (!clockPages) clockTimer_.stop();
  shown_ = player_.CurrentPages();
  redraw();
  scheduleTick();
}

void TVirtualSignWindow::onFramesReceived(int frames) {
  framesLabel_->setText(QStringLiteral("Frames received: %1").arg(frames));
}

void TVirtualSignWindow::fillPageList() {
  pageList_->clear();
  for (const sim::TSignPage& page : tracker_.View().pages) {
    // Example: page 3, kind 0x03, zone 1, stay 5 gives "03  clock, zone 1, 5 s".
    auto* item = new QListWidgetItem(QStringLiteral("%1  %2, zone %3, %4 s")
                                         .arg(page.number, 2, 10, QLatin1Char('0'))
                                         .arg(kindName(page.kindCode))
                                         .arg(page.zone)
                                         .arg(page.stay));
    if (page.drawnByController) item->setToolTip(ControllerFontNote());
    pageList_->addItem(item);
  }
}

void TVirtualSignWindow::markShownPages() {
  for (int i = 0; i < pageList_->count(); ++i) {
    QListWidgetItem* item = pageList_->item(i);
    // shown_ holds page indices, which match list rows because fillPageList adds pages in order.
    const bool shown = std::find(shown_.begin(), shown_.end(), i) != shown_.end();
    QFont font = item->font();
    font.setBold(shown);
    item->setFont(font);
    item->setData(Qt::AccessibleDescriptionRole, shown ? QStringLiteral("on show") : QString());
  }
}

void TVirtualSignWindow::SetZoom(int zoom) {
  zoom = std::clamp(zoom, sim::kMinLedZoom, sim::kMaxLedZoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  // Avoids emitting valueChanged back into SetZoom.
  if (zoomBox_->value() != zoom) zoomBox_->setValue(zoom);
  canvas_->SetImage(sim::DrawLedDots(panel_, zoom_));
  fitToSign();
}

void TVirtualSignWindow::fitToSign() {
  const QSize canvas = canvas_->Image().size();
  // Only a new canvas size resizes the window, so a size the user chose survives redraws.
  if (canvas == fittedTo_) return;
  fittedTo_ = canvas;
  // Large enough for the whole sign when the screen allows it; scroll bars beyond that.
  const int frame = 2 * scroll_->frameWidth();
  QSize wanted = canvas + QSize(frame, frame);
  // At most three quarters of the screen's free area, e.g. 1440 x 810 on a 1920 x 1080 screen.
  if (const QScreen* s = screen()) wanted = wanted.boundedTo(s->availableGeometry().size() * 3 / 4);
  // The scroll area's own size hint stops far short of a large sign, so size the window here.
  const QSize side = side_->sizeHint();
  const QMargins margins = layout()->contentsMargins();
  resize(wanted.width() + layout()->spacing() + side.width() + margins.left() + margins.right(),
         std::max(wanted.height(), side.height()) + margins.top() + margins.bottom());
}

int TVirtualSignWindow::Zoom() const { return zoom_; }

void TVirtualSignWindow::Tick() {
  const std::vector<int> now = player_.CurrentPages();
  // Redraws only when another set of pages comes on show.
  if (now != shown_) {
    shown_ = now;
    redraw();
  }
  scheduleTick();
}

void TVirtualSignWindow::scheduleTick() {
  const qint64 next = player_.MillisecondsToNextChange();
  if (next < 0) {
    tickTimer_.stop();
    return;
  }
  // Negative means no change is coming, so the timer stops; otherwise it waits between 1 ms and
  // one hour.
  tickTimer_.start(int(std::clamp<qint64>(next, 1, 60 * 60 * 1000)));
}

void TVirtualSignWindow::redraw() {
  const sim::TSignView& view = tracker_.View();
  panel_ = view.ShownImage(shown_);
  // A 64 x 16 image when nothing is shown, the canvas's size hint too.
  if (panel_.isNull()) panel_ = QImage(64, 16, QImage::Format_RGB32);
  if (view.IsEmpty()) panel_.fill(Qt::black);
  canvas_->SetImage(sim::DrawLedDots(panel_, zoom_));
  fitToSign();
  // Bolds the rows of the pages now shown.
  markShownPages();
}
