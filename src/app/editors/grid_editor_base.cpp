/*
 * Keeps the shared state of the character-grid page editors. attach records the page, panel and
 * zone and enables the send buttons, and detach undoes that. The preview methods redraw the bitmap
 * from the attached page before they hand it to the panel preview or refresh it. Every preview
 * method returns at once while no page is attached.
 */
#include "app/editors/grid_editor_base.h"

#include <QComboBox>
#include <QVBoxLayout>

#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/window_host.h"
#include "render/grid_preview.h"

TGridEditorBase::TGridEditorBase(TWindowHost& host, const QString& name) : TPageEditor(host) {
  setObjectName(name);
  property_ = new TSendMsgPropertyFrame(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  content_ = new QVBoxLayout;
  layout->addLayout(content_, 1);
  buttons_ = AddSendButtons(this, Host, layout);
  buttons_.SetEnabled(false);
  // Connected after the property editor's own handler, which stores the code first.
  // Only the operator's choices: attaching and detaching fill the box as well.
  connect(property_->ColourBox(), &QComboBox::currentIndexChanged, this, [this] {
    // The property editor's item must equal item_, so filling the box while no page or a different
    // page is attached does nothing.
    if (item_ && property_->Item() == item_) colourChanged();
  });
}

void TGridEditorBase::attach(TZYRSendMsg* page, TZYRPanel* panel) {
  item_ = page;
  panel_ = panel;
  property_->AttachItem(page, panel);
  // drawPreview reuses this stored zone and does not compute it again.
  zone_ = ZoneOfItem(panel, *page);
  buttons_.SetEnabled(true);
}

void TGridEditorBase::detach() {
  property_->DetachItem();
  item_ = nullptr;
  // zone_ and bitmap_ keep their last values; only item_ guards their use.
  panel_ = nullptr;
  buttons_.SetEnabled(false);
}

void TGridEditorBase::drawPreview() {
  if (!item_) return;
  bitmap_ = DrawItemPreview(*item_, zone_);
}

void TGridEditorBase::showPreview() {
  if (!item_) return;
  drawPreview();
  Host.Preview().ShowPage(&bitmap_, item_, panel_);
}

void TGridEditorBase::refreshPreview() {
  if (!item_) return;
  drawPreview();
  // The panel preview is refreshed only while it shows this editor's page, so any other page on
  // display is left alone.
  if (Host.Preview().Item() == item_) Host.Preview().RefreshPages();
}
