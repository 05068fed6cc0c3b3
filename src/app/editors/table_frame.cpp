/*
 * Implements the table page editor. An embedded edit tool renders the page's document into a
 * bitmap, and each render comes back through rendered. There the source is stored when the
 * operator edited it, the bitmap is split into the page's screens, and the preview, caption and
 * free space are refreshed. Loading binds the page's stored source, Load replaces it from a file
 * after type and size checks, and Save writes the page's source out.
 */
#include "app/editors/table_frame.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/editors/edit_tool_frame.h"
#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "model/program_file.h"
#include "model/public_items.h"
#include "render/grid_preview.h"
#include "render/rich_document.h"

namespace {
const QString kRvfFilter = QStringLiteral("*.rvf");
}

TTableFrame::TTableFrame(TWindowHost& host) : TItemEditor(host, QStringLiteral("TableFrame")) {
  // A table keeps the colours it is drawn in.
  HidePropertyControl(property_->ColourBox());
  tool_ = new TEditToolFrame(this);
  splite_ = new QComboBox(this);
  splite_->setObjectName(QStringLiteral("SpliteBox"));
  splite_->addItems({tr("Horizontal   "), tr("Vertical")});
  save_ = new QPushButton(tr("Save"), this);
  save_->setObjectName(QStringLiteral("SaveButton"));
  load_ = new QPushButton(tr("Load"), this);
  load_->setObjectName(QStringLiteral("LoadButton"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Splite:"), this));
  row->addWidget(splite_);
  row->addStretch(1);
  row->addWidget(load_);
  row->addWidget(save_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(property_);
  layout->addLayout(row);
  layout->addWidget(tool_, 1);
  addButtons(layout);
  connect(splite_, &QComboBox::currentIndexChanged, this, &TTableFrame::spliteChange);
  connect(save_, &QPushButton::clicked, this, &TTableFrame::SaveButtonClick);
  connect(load_, &QPushButton::clicked, this, &TTableFrame::LoadButtonClick);
  // The editor starts detached, with the tool, direction box and buttons disabled.
  DetachPage();
}

void TTableFrame::LoadPage(TZYRSendMsg* page, TZYRPanel* panel) {
  auto* table = dynamic_cast<TZYRTable*>(page);
  if (!table || !panel) return;
  attach(table, panel);
  zone_ = ZoneOfItem(panel, *page);
  // stored_ holds the page's source as loaded; rendered writes it back to the page unless an
  // accepted edit has replaced it.
  stored_ = table->SourceData;
  table->AttachToZone(Kinds::Table, panel, zone_.Left, zone_.Top, zone_.Right, zone_.Bottom);
  {
    // Blocked so that showing the saved direction does not run spliteChange and schedule a render.
    const QSignalBlocker block(splite_);
    splite_->setCurrentIndex(table->SplitDirection == 1 ? 1 : 0);
  }
  for (QWidget* w : {static_cast<QWidget*>(tool_), static_cast<QWidget*>(splite_),
                     static_cast<QWidget*>(save_), static_cast<QWidget*>(load_)})
    w->setEnabled(true);
  // The tool's render results return through rendered.
  bindDocument(stored_);
  Host.Preview().ShowPage(&table->WorkBitmap, page, panel);
}

void TTableFrame::bindDocument(const QByteArray& source) {
  tool_->BindDocument(
      panel_, source,
      [this](const QImage& bitmap, const QByteArray&, const QByteArray& rvf) {
        rendered(bitmap, rvf);
      },
      zone_);
}

void TTableFrame::rendered(const QImage& bitmap, const QByteArray& source) {
  if (!item_) return;
  // Until the operator edits, the page keeps its document exactly as it was stored (also one
  // this program cannot read, which then shows as an empty table page).
  if (tool_->Edited()) storeEditedSource(source, stored_, tooLargeTold_);
  // The old screens are dropped before the new bitmap is split, so the page never mixes screens
  // from two renders.
  item_->ClearPages();
  // stored_ is the accepted source: the edited one when it fitted, otherwise the last one that
  // did.
  item_->SourceData = stored_;
  item_->SplitIntoPages(bitmap);
  if (Host.Preview().Item() == item_) Host.Preview().RefreshPages();
  Host.RefreshNodeCaption();
  Host.ShowFreeSpace();
}

void TTableFrame::spliteChange(int index) {
  if (!item_ || index < 0) return;
  // Written to the page at once; the preview and caption refresh now, and the screens follow from
  // the scheduled render.
  item_->SplitDirection = static_cast<uint8_t>(index);
  if (Host.Preview().Item() == item_) Host.Preview().RefreshPages();
  Host.RefreshNodeCaption();
  tool_->ScheduleRender();
}

void TTableFrame::DetachPage() {
  // The page keeps its document and screens: the window detaches every editor whenever any
  // page goes away, not only this one's.
  tool_->Unbind();
  // true: the panel preview is cleared when it shows this page.
  detach(true);
  stored_.clear();
  for (QWidget* w : {static_cast<QWidget*>(tool_), static_cast<QWidget*>(splite_),
                     static_cast<QWidget*>(save_), static_cast<QWidget*>(load_)})
    w->setEnabled(false);
}

void TTableFrame::SaveButtonClick() {
  if (!item_) return;
  QString path = AppPrompts().ChooseSaveFile(kRvfFilter);
  if (path.isEmpty()) return;
  // The suffix check ignores case, so data.RVF is kept and data becomes data.rvf.
  if (QFileInfo(path).suffix().toLower() != QLatin1String("rvf")) path += QStringLiteral(".rvf");
  writeChosenFile(path, item_->SourceData);
}

void TTableFrame::LoadButtonClick() {
  if (!item_) return;
  const QString path = AppPrompts().ChooseOpenFile(kRvfFilter);
  // A name that is not there (the dialog was left another way) is ignored.
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  QByteArray bytes;
  // Files over kRichDocumentMaxBytes are refused with a warning.
  if (!readChosenFile(path, kRichDocumentMaxBytes, bytes)) return;
  if (!IsRichDocument(bytes)) {
    AppPrompts().ShowWarning(tr("%1 is not a table document of this program.").arg(path),
                             QStringLiteral("Lumivox"));
    return;
  }
  // The same size rule that storeEditedSource applies to edits is checked here before anything
  // changes.
  if (const QString why = StoredSourceRefusal(bytes.size()); !why.isEmpty()) {
    AppPrompts().ShowWarning(
        tr("%1: %2; the page was not changed.").arg(QFileInfo(path).fileName(), why),
        QStringLiteral("Lumivox"));
    return;
  }
  // Both stored_ and the page take the file's bytes directly, so the page already holds them
  // before the tool's render returns.
  item_->ClearPages();
  stored_ = bytes;
  item_->SourceData = bytes;
  // Rendered at once, so the screens match the loaded document straight away.
  bindDocument(bytes);
}
