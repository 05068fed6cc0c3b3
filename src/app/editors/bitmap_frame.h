// TBitmapFrame: the editor of image pages. A JPEG, BMP or PNG file is stretched over the
// page's zone, reduced to the panel's colours and encoded at once; the page stores the result.
#pragma once

#include <QImage>

#include "app/editors/editor_parts.h"
#include "app/editors/page_editor.h"

class QLabel;
class QPushButton;
class TSendMsgPropertyFrame;
class TZYRImage;

class TBitmapFrame : public TPageEditor {
  Q_OBJECT

 public:
  explicit TBitmapFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  // Everything is stored as it is chosen.
  void StorePage() override {}
  void DetachPage() override;

  // "Load": a picture chosen through the prompts.
  void LoadButtonClick();
  // Loads `path` into the page; false (with a message) when it is not a picture we read.
  bool LoadPictureFile(const QString& path);

  TSendMsgPropertyFrame* PropertyFrame() const { return property_; }
  QPushButton* LoadButton() const { return load_; }
  QLabel* PictureLabel() const { return picture_; }
  const TSendButtons& Buttons() const { return buttons_; }

 private:
  void ShowPicture();

  TZYRImage* item_ = nullptr;
  TZYRPanel* panel_ = nullptr;
  QImage shown_;  // what the preview shows
  TSendMsgPropertyFrame* property_;
  QPushButton* load_;
  QLabel* picture_;
  TSendButtons buttons_;
};
