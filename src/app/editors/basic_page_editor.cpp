/*
 * Stands in as the editor of any page kind: a property frame, a caption label, and Send, Insert
 * and Stop buttons that call the host. LoadPage keeps the page and panel, attaches the property
 * frame, and draws the page's preview in a way chosen by its kind before handing a pointer to it
 * to the preview frame. DetachPage clears page and panel and disables the buttons.
 */
#include "app/editors/basic_page_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/window_host.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "render/grid_preview.h"
#include "render/page_refresh.h"
#include "render/rtf_decode.h"

TBasicPageEditor::TBasicPageEditor(TWindowHost& host, const QString& caption, QWidget* parent)
    : TPageEditor(host, parent) {
  setObjectName(caption);
  property_ = new TSendMsgPropertyFrame(this);
  content_ = new QLabel(this);
  content_->setAlignment(Qt::AlignCenter);
  content_->setWordWrap(true);
  content_->setText(tr("%1 page").arg(caption));
  send_ = new QPushButton(QStringLiteral("Send"), this);
  send_->setObjectName(QStringLiteral("SendButton"));
  insert_ = new QPushButton(QStringLiteral("Insert"), this);
  insert_->setObjectName(QStringLiteral("InsertButton"));
  stop_ = new QPushButton(QStringLiteral("Stop"), this);
  stop_->setObjectName(QStringLiteral("StopButton"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(send_);
  buttons->addWidget(insert_);
  buttons->addWidget(stop_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  layout->addWidget(content_, 1);
  layout->addLayout(buttons);

  // Send and Insert differ only in the flag passed to SendCurrentPage.
  connect(send_, &QPushButton::clicked, this, [this] { Host.SendCurrentPage(false); });
  connect(insert_, &QPushButton::clicked, this, [this] { Host.SendCurrentPage(true); });
  connect(stop_, &QPushButton::clicked, this, [this] { Host.DeleteCurrentPage(); });
  DetachPage();
}

void TBasicPageEditor::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  page_ = page;
  panel_ = panel;
  property_->AttachItem(page, panel);
  // The buttons follow the page alone, so a page without a panel still enables them although no
  // preview is drawn.
  for (QPushButton* b : {send_, insert_, stop_}) b->setEnabled(page != nullptr);
  if (page == nullptr || panel == nullptr) return;
  // The pictures the controller will get, drawn from what the page stores.
  const TZoneRect zone = ZoneOfItem(panel, *page);
  // The preview keeps a pointer, so the image must outlive this call: bitmap_ is a member, and the
  // other kinds point at the page's own WorkBitmap.
  QImage* shown = &bitmap_;
  switch (page->Kind) {
    case Kinds::Rtf:
      RefreshPagePictures(*page, *panel, &Host.Renderer());
      bitmap_ = *Host.Renderer().GetBitmap();
      break;
    case Kinds::Image: {
      auto* image = static_cast<TZYRImage*>(page);
      // Fits the page's picture to the zone in place, changing the page itself.
      image->FitToZone(panel->HWParam, zone);
      bitmap_ = image->Picture();
      break;
    }
    case Kinds::Table:
    case Kinds::Gif:
    case Kinds::Audio: {
      auto* pub = static_cast<TZYRPublic*>(page);
      // No renderer is passed here: the page refreshes its WorkBitmap, which the preview then
      // shows directly.
      RefreshPagePictures(*page, *panel);
      shown = &pub->WorkBitmap;
      break;
    }
    default:
      bitmap_ = DrawItemPreview(*page, zone);
      break;
  }
  Host.Preview().ShowPage(shown, page, panel);
}

void TBasicPageEditor::DetachPage() {
  page_ = nullptr;
  panel_ = nullptr;
  property_->DetachItem();
  for (QPushButton* b : {send_, insert_, stop_}) b->setEnabled(false);
}
