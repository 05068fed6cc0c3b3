// The common part of the four editors of pages the controller draws with its own character
// font (text, date/time, temperature, count-down): the property editor on top, the page's own
// controls in the middle, the send buttons below, and the character-grid preview bitmap that
// the panel preview shows.
#pragma once

#include <QImage>

#include "app/editors/editor_parts.h"
#include "app/editors/page_editor.h"
#include "model/document.h"

class QVBoxLayout;
class TSendMsgPropertyFrame;

class TGridEditorBase : public TPageEditor {
  Q_OBJECT

 public:
  TSendMsgPropertyFrame* PropertyFrame() const { return property_; }
  const TSendButtons& Buttons() const { return buttons_; }
  TZYRSendMsg* Page() const { return item_; }
  // The preview bitmap: the zone's width, a whole number of zone heights.
  const QImage& PreviewBitmap() const { return bitmap_; }

 protected:
  TGridEditorBase(TWindowHost& host, const QString& name);

  // Adds the page's own controls between the property editor and the buttons.
  QVBoxLayout* contentLayout() const { return content_; }
  // Attaches the property editor and remembers page, panel and zone.
  void attach(TZYRSendMsg* page, TZYRPanel* panel);
  // Forgets the page and disables the shared controls.
  void detach();
  // Draws the preview bitmap from what the page holds now.
  void drawPreview();
  // DrawPreview, then shows it in the panel preview.
  void showPreview();
  // DrawPreview, then lets the panel preview recount and show page 1 (when it shows this page).
  void refreshPreview();
  // The colour code in the property editor changed (already stored in the page).
  virtual void colourChanged() { refreshPreview(); }

  TZYRSendMsg* item_ = nullptr;
  TZYRPanel* panel_ = nullptr;
  TZoneRect zone_;
  QImage bitmap_;
  TSendMsgPropertyFrame* property_ = nullptr;
  TSendButtons buttons_;

 private:
  QVBoxLayout* content_ = nullptr;
};
