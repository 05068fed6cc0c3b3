// TTableFrame: the editor of table pages. The table is written in the rich-text toolbar's
// editor; each render becomes the page's screens, cut side by side or one below the other.
// The page keeps the document, so it can be rebuilt for another zone or panel later.
#pragma once

#include <QByteArray>

#include "app/editors/item_editor_base.h"
#include "model/document.h"
#include "model/public_items.h"

class QComboBox;
class QPushButton;
class TEditToolFrame;

class TTableFrame : public TItemEditor<TZYRTable> {
  Q_OBJECT

 public:
  explicit TTableFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  // Every render stores the page.
  void StorePage() override {}
  void DetachPage() override;

  // "Save": writes the table document to a chosen .rvf file.
  void SaveButtonClick();
  // "Load": replaces the table document with a chosen .rvf file.
  void LoadButtonClick();

  TEditToolFrame* Toolbar() const { return tool_; }
  QComboBox* SpliteBox() const { return splite_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* LoadButton() const { return load_; }

 private:
  void rendered(const QImage& bitmap, const QByteArray& source);
  void spliteChange(int index);
  void bindDocument(const QByteArray& source);

  TZoneRect zone_;
  // The document as the page holds it, kept byte for byte until the operator changes it.
  QByteArray stored_;
  bool tooLargeTold_ = false;  // the too-large warning was shown for the current attempt
  TEditToolFrame* tool_;
  QComboBox* splite_;
  QPushButton* save_;
  QPushButton* load_;
};
