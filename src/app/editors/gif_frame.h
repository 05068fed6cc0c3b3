// TGifFrame: the editor of GIF pages. Each frame of the animation becomes one zone-sized page;
// the file itself is kept in the page, so the pages are rebuilt for the zone and colours of the
// moment whenever the page is shown. The editor plays the animation at its own size.
#pragma once

#include <QByteArray>

#include "app/editors/item_editor_base.h"
#include "model/public_items.h"

class QBuffer;
class QLabel;
class QMovie;
class QPushButton;
class QScrollArea;

class TGifFrame : public TItemEditor<TZYRGif> {
  Q_OBJECT

 public:
  // GIF files larger than this are refused before they are read.
  static constexpr qint64 kMaxGifFileSize = 64LL * 1024 * 1024;

  explicit TGifFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  void StorePage() override {}
  void DetachPage() override;

  // "Load（*.gif）": makes the page from a GIF file the operator chooses.
  void LoadButtonClick();
  // Makes the page from the GIF file at `path`; false (with a message) when it is not one.
  bool LoadGifFile(const QString& path);

  QPushButton* LoadButton() const { return load_; }
  QMovie* Movie() const { return movie_; }
  QScrollArea* PictureArea() const { return area_; }
  QLabel* PictureLabel() const { return picture_; }

 private:
  void play(const QByteArray& gif);
  void stopPlaying();
  void lockProperties();

  QPushButton* load_;
  QScrollArea* area_;
  QLabel* picture_;
  QMovie* movie_ = nullptr;
  QBuffer* buffer_ = nullptr;
  QByteArray playing_;
  QLabel* frame_ = nullptr;  // the sign's and the zone's size in LEDs
};
