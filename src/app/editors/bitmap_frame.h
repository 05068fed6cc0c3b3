// TBitmapFrame: the editor of image pages. A JPEG, BMP or PNG file is stretched over the
// page's zone, reduced to the panel's colours and encoded at once; the page stores the result.
#pragma once

#include <QImage>

#include "app/editors/item_editor_base.h"
#include "model/picture_items.h"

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

 private:
  void showPicture();

  QImage shown_;  // what the preview shows
  QPushButton* load_;
  QLabel* picture_;
};
