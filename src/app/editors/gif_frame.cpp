#include "app/editors/gif_frame.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "model/public_items.h"
#include "render/gif_frames.h"
#include "render/grid_preview.h"

namespace {
// Translated where it is shown: the translator is installed after static initialisation.
const char* const kGifFilter = QT_TRANSLATE_NOOP("TGifFrame", "GIF (*.gif)");

bool looksLikeGif(const QByteArray& bytes) {
  return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}
}  // namespace

TGifFrame::TGifFrame(TWindowHost& host) : TItemEditor(host, QStringLiteral("GifFrame")) {
  // Only the border applies to a GIF page: the frames are shown one by one as they are.
  property_->hide();
  load_ = new QPushButton(tr("Load（*.gif）"), this);
  load_->setObjectName(QStringLiteral("LoadButton"));
  picture_ = new QLabel;
  picture_->setObjectName(QStringLiteral("PictureLabel"));
  picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("PictureArea"));
  area_->setWidget(picture_);
  area_->setWidgetResizable(true);
  area_->setBackgroundRole(QPalette::Dark);

  auto* tools = new QHBoxLayout;
  tools->addWidget(new QLabel(tr("Frame："), this));
  tools->addWidget(property_->BorderBox());  // moves into this row, still run by the property frame
  tools->addWidget(load_);
  frame_ = new QLabel(this);
  frame_->setObjectName(QStringLiteral("FrameLabel"));
  tools->addWidget(frame_, 1, Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  layout->addLayout(tools);
  layout->addWidget(area_, 1);
  addButtons(layout);
  // Before a file is loaded the picture area is hidden: the controls stay at the top, the space
  // goes below them (the area's stretch takes it all while it is shown).
  layout->addStretch(0);
  connect(load_, &QPushButton::clicked, this, &TGifFrame::LoadButtonClick);
  DetachPage();
}

void TGifFrame::lockProperties() {
  property_->EffectBox()->setEnabled(false);
  property_->SpeedBox()->setEnabled(false);
  property_->StayEdit()->setEnabled(false);
  property_->StayUpDown()->setEnabled(false);
}

void TGifFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* gif = dynamic_cast<TZYRGif*>(page);
  if (!gif || !panel) return;
  stopPlaying();
  area_->hide();
  attach(gif, panel);
  load_->setEnabled(true);

  const TZoneRect zone = ZoneOfItem(panel, *page);
  frame_->setText(SignFrameText(*panel, zone));
  const QByteArray stored = gif->SourceData;
  const uint8_t stay = gif->Props.Stay();
  gif->AttachToZone(Kinds::Gif, panel, zone.Left, zone.Top, zone.Right, zone.Bottom);
  gif->SplitDirection = 1;
  if (!stored.isEmpty()) {
    // Rebuilt for today's zone and colours. The stay time is the operator's setting once the
    // page exists; only a newly chosen file sets it from the animation's speed.
    LoadGifPages(*gif, stored);
    gif->Props.Stay() = stay;
    gif->SourceData = stored;
    play(stored);
  }
  Host.Preview().ShowPage(&gif->WorkBitmap, page, panel);
  lockProperties();
}

void TGifFrame::DetachPage() {
  stopPlaying();
  area_->hide();
  // The page's file stays in the page: the window detaches every editor when any page goes.
  detach(true);
  load_->setEnabled(false);
  frame_->clear();
}

void TGifFrame::LoadButtonClick() {
  if (!item_) return;
  const QString path = AppPrompts().ChooseOpenFile(tr(kGifFilter));
  // A name that is not there (the dialog was left another way) is ignored.
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  LoadGifFile(path);
}

bool TGifFrame::LoadGifFile(const QString& path) {
  if (!item_) return false;
  QByteArray bytes;
  if (!readChosenFile(path, kMaxGifFileSize, bytes)) return false;
  if (!looksLikeGif(bytes)) {
    AppPrompts().ShowWarning(
        tr("%1 could not be read as a GIF file.").arg(QFileInfo(path).fileName()),
        QStringLiteral("Lumivox"));
    return false;
  }
  const TGifLoad load = ::LoadGifFile(*item_, bytes);
  const QString name = QFileInfo(path).fileName();
  if (!load.refusal.isEmpty()) {
    AppPrompts().ShowWarning(QStringLiteral("%1: %2.").arg(name, load.refusal),
                             QStringLiteral("Lumivox"));
    return false;
  }
  if (const QStringList lines = DescribeGifLoad(load); !lines.isEmpty()) {
    AppPrompts().ShowMessage(QStringLiteral("%1: %2.").arg(name, lines.join(QStringLiteral("; "))),
                             QStringLiteral("Lumivox"));
  }
  play(item_->SourceData);
  if (Host.Preview().Item() == item_) Host.Preview().RefreshPages();
  Host.RefreshNodeCaption();
  Host.ShowFreeSpace();
  // The stay time now comes from the animation: show it, keep the other controls locked.
  property_->AttachItem(item_, panel_);
  lockProperties();
  return true;
}

void TGifFrame::play(const QByteArray& gif) {
  stopPlaying();
  playing_ = gif;
  buffer_ = new QBuffer(&playing_, this);
  buffer_->open(QIODevice::ReadOnly);
  movie_ = new QMovie(buffer_, "gif", this);
  movie_->setCacheMode(QMovie::CacheNone);
  picture_->setMovie(movie_);
  movie_->start();
  area_->show();
}

void TGifFrame::stopPlaying() {
  picture_->setMovie(nullptr);
  picture_->clear();
  if (movie_) {
    movie_->stop();
    delete movie_;
    movie_ = nullptr;
  }
  delete buffer_;
  buffer_ = nullptr;
  playing_.clear();
}
