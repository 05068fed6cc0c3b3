// TBitmapFrame: the editor of image pages. A JPEG, BMP or PNG file is stretched over the
// page's zone, reduced to the panel's colours and encoded at once; the page stores the result.
#pragma once

#include <QImage>

#include "app/editors/item_editor_base.h"
#include "model/picture_items.h"

class QComboBox;
class QLabel;
class QPushButton;

class TBitmapFrame : public TItemEditor<TZYRImage> {
  Q_OBJECT

 public:
  explicit TBitmapFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  // Everything is stored as it is chosen.
  void StorePage() override {}
  void DetachPage() override;

  // "Load": puts a picture the operator chooses on the page.
  void LoadButtonClick();
  // Loads `path` into the page; false (with a message) when it is not a picture we read.
  bool LoadPictureFile(const QString& path);

  QPushButton* LoadButton() const { return load_; }
  QLabel* PictureLabel() const { return picture_; }
  // Stretch, fit or fill: how a picture is laid over the zone.
  QComboBox* ScalingBox() const { return scaling_; }
  // "Sign 128 × 32 LEDs, zone 96 × 32 at 0, 0".
  QLabel* FrameLabel() const { return frame_; }

 private:
  void showPicture();
  void scalingChosen(int index);
  void placePicture(const QImage& decoded);

  QImage shown_;   // what the preview shows
  QImage source_;  // the picture last loaded into this page, while the page is open
  QPushButton* load_;
  QComboBox* scaling_;
  QLabel* frame_;
  QLabel* picture_;
};
