// TTableFrame: the editor of table pages. The table is written in the rich-text toolbar's
// editor; each render becomes the page's screens, cut side by side or one below the other.
// The page keeps the document, so it can be rebuilt for another zone or panel later.
#pragma once

#include <QByteArray>

#include "app/editors/editor_parts.h"
#include "app/editors/page_editor.h"
#include "model/document.h"

class QComboBox;
class QPushButton;
class TEditToolFrame;
class TSendMsgPropertyFrame;
class TZYRTable;

class TTableFrame : public TPageEditor {
  Q_OBJECT

 public:
  explicit TTableFrame(TWindowHost& host);

  void LoadPage(TZYRSendMsg* page, TZYRPanel* panel) override;
  // Every render stores the page.
  void StorePage() override {}
  void DetachPage() override;

  void SaveButtonClick();
  void LoadButtonClick();

  TEditToolFrame* Toolbar() const { return tool_; }
  TSendMsgPropertyFrame* PropertyFrame() const { return property_; }
  QComboBox* SpliteBox() const { return splite_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* LoadButton() const { return load_; }
  const TSendButtons& Buttons() const { return buttons_; }

 private:
  void Rendered(const QImage& bitmap, const QByteArray& source);
  void SpliteChange(int index);
  void Bind(const QByteArray& source);

  TZYRTable* item_ = nullptr;
  TZYRPanel* panel_ = nullptr;
  TZoneRect zone_;
  // The document as the page holds it, kept byte for byte until the operator changes it.
  QByteArray stored_;
  bool tooLargeTold_ = false;  // the too-large warning was shown for the current attempt
  TSendMsgPropertyFrame* property_;
  TEditToolFrame* tool_;
  QComboBox* splite_;
  QPushButton* save_;
  QPushButton* load_;
  TSendButtons buttons_;
};
