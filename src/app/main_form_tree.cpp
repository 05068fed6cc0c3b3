// The program tree commands of the main window: showing the selection's page, building the
// tree, adding, deleting, moving and dragging pages and panels, free space.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>

#include "app/dialogs/controller_parts.h"
#include "app/editors/page_editor.h"
#include "app/main_form.h"
#include "app/preview_frame.h"
#include "app/program_tree.h"
#include "app/widget_prompts.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "model/hw_param.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/sys_log.h"

namespace {

// Scans the registered editor slots and returns the page-area index of the first slot for this
// kind, or -1 when no slot has it.
int pageAreaOf(uint16_t kind) {
  for (const TPageEditorSlot& slot : PageEditorSlots()) {
    if (slot.kind == kind) return slot.pageIndex;
  }
  return -1;
}
}  // namespace

// The tree's current item, which may be null when nothing is selected.
QTreeWidgetItem* TMainForm::selectedNode() const { return tree_->currentItem(); }

void TMainForm::selectNode(QTreeWidgetItem* node) {
  tree_->setCurrentItem(node);
  if (node != nullptr) tree_->scrollToItem(node);
}

// The panel that owns the selected node, whether that node is a panel, a zone or a page.
TZYRPanel* TMainForm::CurrentPanel() { return TProgramTree::NodePanel(selectedNode()); }

TZYRSendMsg* TMainForm::CurrentPage() {
  QTreeWidgetItem* node = selectedNode();
  // Only page kinds pass, so the cast below relies on page nodes storing a TZYRSendMsg as their
  // object.
  if (!Kinds::IsPageItem(TProgramTree::NodeKind(node))) return nullptr;
  return static_cast<TZYRSendMsg*>(TProgramTree::NodeObject(node));
}

// A linear scan of the top-level nodes by stored object; returns null when the panel has no node
// in the tree.
QTreeWidgetItem* TMainForm::panelNodeOf(const TZYRPanel* panel) const {
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* node = tree_->topLevelItem(i);
    if (TProgramTree::NodeObject(node) == panel) return node;
  }
  return nullptr;
}

// Runs in a fixed order on every selection change: the page being left is stored, an undo step is
// recorded, and only then is the page area switched to the new node's kind.
void TMainForm::TntTreeView1Click() {
  // During a send the page area only shows pages: there is nothing to commit, and the pages
  // being sent are not written to.
  if (!sending_) CommitEditor();
  // An edit of the page being left is a step of its own, which brings that page back.
  if (!restoring_ && !busy_) recordStepNow(QString());
  // The timer editor's refresh is stopped on each selection change, whatever node comes next.
  if (TPageEditor* timer = EditorForKind(Kinds::Timer)) timer->StopRefresh();
  QTreeWidgetItem* node = selectedNode();
  const uint16_t kind = TProgramTree::NodeKind(node);
  TZYRPanel* panel = TProgramTree::NodePanel(node);
  if (kind == Kinds::Panel) {
    ShowPageArea(PageArea::DeviceProperty);
    devicePage_->ShowPanel(panel);
    SetPreviewVisible(false);
    ShowFreeSpace();
  } else if (kind == Kinds::Partition) {
    ShowPageArea(PageArea::Zone);
    zonePage_->ShowZone(panel, TProgramTree::NodeIndex(node));
    SetPreviewVisible(false);
  } else if (TPageEditor* editor = EditorForKind(kind); editor != nullptr && panel != nullptr) {
    ShowPageArea(pageAreaOf(kind));
    SetPreviewVisible(true);
    // Set before LoadPage so that DetachEditor knows at least one editor may now hold a page.
    editorAttached_ = true;
    editor->LoadPage(static_cast<TZYRSendMsg*>(TProgramTree::NodeObject(node)), panel);
  } else if (kind == 0x8005) {
    ShowPageArea(PageArea::Clock);
  } else {
    ShowPageArea(PageArea::DeviceWell);
  }
}

// Stores the active editor's page only when that editor asks to commit on leave; otherwise the
// page is left as it is.
void TMainForm::CommitEditor() {
  TPageEditor* editor = activeEditor();
  if (editor != nullptr && editor->CommitsOnLeave()) editor->StorePage();
}

void TMainForm::DetachEditor() {
  // Every editor lets go, not only the one on show: an editor that still held a page after it
  // was hidden would point into a page the command is about to destroy. Editors take a page
  // only in TntTreeView1Click, so when none has since the last detach there is nothing to do.
  if (!editorAttached_) return;
  // Each editor in editors_ lets go of its page, not only the active one.
  for (auto& [kind, editor] : editors_) editor->DetachPage();
  editorAttached_ = false;
}

namespace {

// The pages under each node of a panel's branch: one list per zone when the layout has more than
// one, else one list under the panel itself. Pages of zone 0 or of a zone the layout no longer
// has stay in the document unseen.
std::vector<std::vector<TZYRSendMsg*>> pageGroups(const TZYRPanel& panel) {
  // With zero or one zone there is a single group, and every page goes into it whatever zone it
  // records.
  const int zones = panel.Partition.Count();
  std::vector<std::vector<TZYRSendMsg*>> groups(size_t(std::max(zones, 1)));
  for (const auto& item : panel.Units.Items) {
    const int zone = zones > 1 ? item->Props.Zone() : 1;
    // For example, with 3 zones a page of zone 2 lands in groups[1], while pages of zone 0 or zone
    // 4 are skipped.
    if (zone < 1 || zone > int(groups.size())) continue;
    groups[size_t(zone - 1)].push_back(item.get());
  }
  return groups;
}

}  // namespace

// A zoned panel gets a zone node per group with its pages beneath; otherwise pages hang directly
// under the panel node, in document order.
QTreeWidgetItem* TMainForm::makePanelTree(TZYRPanel* panel) const {
  QTreeWidgetItem* root = TProgramTree::MakePanelNode(panel);
  const auto groups = pageGroups(*panel);
  const bool zoned = panel->Partition.Count() > 1;
  for (size_t g = 0; g < groups.size(); ++g) {
    QTreeWidgetItem* parent = root;
    if (zoned) {
      parent = TProgramTree::MakeZoneNode(panel, int(g));
      root->addChild(parent);
    }
    QList<QTreeWidgetItem*> pages;
    pages.reserve(qsizetype(groups[g].size()));
    for (TZYRSendMsg* page : groups[g]) pages.append(TProgramTree::MakePageNode(page));
    parent->addChildren(pages);
  }
  return root;
}

// Returns false whenever the tree's shape no longer matches the panel, so the caller can rebuild
// it; on true, only the captions and objects that changed are touched.
bool TMainForm::updatePanelTree(QTreeWidgetItem* root, TZYRPanel* panel) {
  if (root == nullptr || TProgramTree::NodeObject(root) != panel) return false;
  const auto groups = pageGroups(*panel);
  const bool zoned = panel->Partition.Count() > 1;
  if (zoned && root->childCount() != int(groups.size())) return false;
  // The same shape: the same zone nodes, each (or the panel) with as many page nodes as pages.
  std::vector<QTreeWidgetItem*> parents;
  for (size_t g = 0; g < groups.size(); ++g) {
    QTreeWidgetItem* parent = zoned ? root->child(int(g)) : root;
    if (zoned && TProgramTree::NodeKind(parent) != Kinds::Partition) return false;
    if (parent->childCount() != int(groups[g].size())) return false;
    for (int j = 0; j < parent->childCount(); ++j) {
      // A zone node among the page nodes means the tree still has a layout the panel no longer
      // has.
      if (TProgramTree::NodeKind(parent->child(j)) == Kinds::Partition) return false;
    }
    parents.push_back(parent);
  }
  // The panel node is renamed only when its text differs from the panel's name.
  if (root->text(0) != panel->Name) TProgramTree::SetNodeObject(root, panel, panel->Name);
  // A page whose bytes changed came back as a new object; one that did not is the same object
  // with the same name.
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t j = 0; j < groups[g].size(); ++j) {
      QTreeWidgetItem* node = parents[g]->child(int(j));
      TZYRSendMsg* page = groups[g][j];
      // Node objects are compared by pointer, so only pages that came back as new objects get a
      // fresh caption.
      if (TProgramTree::NodeObject(node) != page)
        TProgramTree::SetNodeObject(node, page, TProgramTree::PageCaption(page));
    }
  }
  return true;
}

// Destroys every node and builds one root per panel in document order, so a top-level index equals
// the panel's document index; the first panel is then selected.
void TMainForm::BuildProgramTree() {
  // An empty document leaves no node to select, so the neutral area is shown here.
  if (document_->Count() == 0) ShowPageArea(PageArea::DeviceWell);
  tree_->clear();
  QList<QTreeWidgetItem*> roots;
  for (int p = 0; p < document_->Count(); ++p) {
    TZYRPanel* panel = document_->Get(p);
    SysLogWrite(QStringLiteral("Add Panel to TreeView:") + panel->Name);
    roots.append(makePanelTree(panel));
  }
  tree_->addTopLevelItems(roots);
  tree_->expandAll();
  if (tree_->topLevelItemCount() > 0) selectNode(tree_->topLevelItem(0));
}

// The tree is rebuilt after pending refits, and the click then shows whatever BuildProgramTree
// selected.
void TMainForm::RefreshView() {
  refitPendingPanels();
  BuildProgramTree();
  SetPreviewVisible(false);
  TntTreeView1Click();
}

// Does nothing unless a page node is selected.
void TMainForm::RefreshNodeCaption() {
  QTreeWidgetItem* node = selectedNode();
  TZYRSendMsg* page = CurrentPage();
  if (page == nullptr) return;
  TProgramTree::SetNodeObject(node, page, TProgramTree::PageCaption(page));
}

// Each zone's first page is passed through TntTreeView1Click so that its editor loads it, and then
// the earlier selection is restored and shown again.
void TMainForm::RefreshZonePreviews() {
  TZYRPanel* panel = CurrentPanel();
  if (panel == nullptr || panel->Partition.LayoutType() == 0) return;
  QTreeWidgetItem* remembered = selectedNode();
  QTreeWidgetItem* panelNode = panelNodeOf(panel);
  for (int i = 0; i < panel->Partition.Count() && panelNode != nullptr; ++i) {
    QTreeWidgetItem* zoneNode = panelNode->child(i);
    if (zoneNode == nullptr || TProgramTree::NodeKind(zoneNode) != Kinds::Partition) continue;
    if (zoneNode->childCount() == 0) continue;
    selectNode(zoneNode->child(0));
    TntTreeView1Click();
  }
  selectNode(remembered);
  TntTreeView1Click();
}

// Shows kControllerPages minus the slots this panel's pages take; with 5 slots assigned, it shows
// kControllerPages − 5.
void TMainForm::ShowFreeSpace() {
  TZYRPanel* panel = CurrentPanel();
  // Page slots are the send's to assign while it runs.
  if (panel == nullptr || sending_) return;
  status0_->setText(tr("FreeSpace: %1").arg(kControllerPages - AssignPageSlots(*panel)));
}

// Adding is allowed only while assigned slots are strictly fewer than kControllerPages; otherwise
// the user is told and false is returned.
bool TMainForm::CheckFreeSpace(TZYRPanel& panel) {
  if (AssignPageSlots(panel) < kControllerPages) return true;
  AppPrompts().ShowMessage(tr("NoFreeSpace."), QStringLiteral(" "));
  return false;
}

// Returns 0 to add under the panel itself, a 1-based zone number to add under a zone, or -1 when
// no place fits; parentNode is set only on the first two outcomes. A zone node with index 2 yields
// 3.
int TMainForm::targetZone(TZYRPanel*& panel, QTreeWidgetItem*& parentNode) const {
  QTreeWidgetItem* node = selectedNode();
  panel = TProgramTree::NodePanel(node);
  const uint16_t kind = TProgramTree::NodeKind(node);
  if (kind == Kinds::Panel) {
    // A zoned panel needs a zone or page chosen, because its pages must go under a zone node.
    if (panel->Partition.Count() > 1) return -1;
    parentNode = node;
    return 0;
  }
  if (kind == Kinds::Partition) {
    parentNode = node;
    return TProgramTree::NodeIndex(node) + 1;
  }
  if (Kinds::IsPageItem(kind) && node->parent() != nullptr) {
    parentNode = node->parent();
    if (TProgramTree::NodeKind(parentNode) == Kinds::Panel) return 0;
    return TProgramTree::NodeIndex(parentNode) + 1;
  }
  return -1;
}

// Picture, GIF and audio pages go through their own handlers, which skip the 8-pixel check; every
// other kind goes through TntToolButton4Click, which applies it.
void TMainForm::AddPageClick(uint16_t kind) {
  switch (kind) {
    case Kinds::Image:
      TntToolButton6Click();
      break;
    case Kinds::Gif:
      TntGifToolBtnClick();
      break;
    case Kinds::Audio:
      TntToolButton15Click();
      break;
    default:
      TntToolButton4Click(kind);
      break;
  }
}

// Runs the add as one undo step; it returns null when any check refused the page.
TZYRSendMsg* TMainForm::addPageOfKind(uint16_t kind, bool eightPixelCheck) {
  TZYRSendMsg* page = nullptr;
  undoable(tr("Add page"), [&] { page = addPageNow(kind, eightPixelCheck); });
  return page;
}

// Checks in order: target place, free slots, the 8-pixel height rule for non-Rtf kinds when
// requested, and the file limits, before anything is added to the document or the tree.
TZYRSendMsg* TMainForm::addPageNow(uint16_t kind, bool eightPixelCheck) {
  TZYRPanel* panel = nullptr;
  QTreeWidgetItem* parentNode = nullptr;
  const int zone = targetZone(panel, parentNode);
  if (zone < 0 || panel == nullptr || !CheckFreeSpace(*panel)) return nullptr;
  if (eightPixelCheck && kind != Kinds::Rtf && panel->HWParam.HeightPixels() == 8) {
    AppPrompts().ShowMessage(tr("This play can't display in 8 pixels heigth panel。"));
    return nullptr;
  }
  // A page past the file's limits could be added but never saved: say so instead.
  if (QString full = PageAddRefusal(*document_, *panel); !full.isEmpty()) {
    // The refusal text is known to be non-empty here, so its first letter can be capitalised and a
    // full stop added.
    full[0] = full[0].toUpper();
    AppPrompts().ShowWarning(full + QLatin1Char('.'));
    return nullptr;
  }
  TZYRSendMsg* page =
      zone == 0 ? panel->Units.AddItem(kind) : panel->Units.AddItemToZone(zone, kind);
  if (page == nullptr) return nullptr;
  if (kind == Kinds::Image) {
    // A new picture page starts black at its zone's size.
    TZoneRect area{0, 0, panel->HWParam.WidthPixels(), panel->HWParam.HeightPixels()};
    // Zone 3 uses Partition.Get(2); when the panel has no such rectangle, the whole panel size
    // from HWParam is kept.
    if (const TZoneRect* rect = zone > 0 ? panel->Partition.Get(zone - 1) : nullptr) {
      area = *rect;
    }
    static_cast<TZYRImage*>(page)->FitToZone(panel->HWParam, area);
  }
  QTreeWidgetItem* node = TProgramTree::MakePageNode(page);
  // The node goes under the parent that targetZone found, which matches the zone the page was put
  // in.
  parentNode->addChild(node);
  parentNode->setExpanded(true);
  ShowFreeSpace();
  selectNode(node);
  TntTreeView1Click();
  return page;
}

void TMainForm::TntToolButton4Click(uint16_t kind) { addPageOfKind(kind, true); }
void TMainForm::TntToolButton6Click() { addPageOfKind(Kinds::Image, false); }
void TMainForm::TntGifToolBtnClick() { addPageOfKind(Kinds::Gif, false); }
void TMainForm::TntToolButton15Click() { addPageOfKind(Kinds::Audio, false); }

// The panel is added and its node shown within a single undo step; a refusal from the file limits
// stops it before any panel is made.
void TMainForm::AddPanel1Click() {
  undoable(tr("Add panel"), [&] {
    if (QString full = PanelAddRefusal(*document_); !full.isEmpty()) {
      full[0] = full[0].toUpper();
      AppPrompts().ShowWarning(full + QLatin1Char('.'));
      return;
    }
    TZYRPanel* panel = document_->NewPanel();
    if (panel == nullptr) return;
    panel->Name = document_->UniquePanelName();
    QTreeWidgetItem* node = TProgramTree::MakePanelNode(panel);
    tree_->addTopLevelItem(node);
    // The new panel's page comes up at once, so its size, colours and link are set right there.
    selectNode(node);
    TntTreeView1Click();
  });
}

// Relies on top-level order mirroring document order, so the node's index also finds the panel.
void TMainForm::deletePanelNode(QTreeWidgetItem* panelNode) {
  forgetDocumentViews();
  const int index = tree_->indexOfTopLevelItem(panelNode);
  if (index < 0) return;
  delete tree_->takeTopLevelItem(index);
  TZYRPanel* panel = document_->Get(index);
  if (panel == nullptr) return;
  // The panel's link is closed before the panel leaves the document.
  CloseLink(*panel);
  // Kept aside (without its pages) while an undo can bring the same panel back.
  panel->Units.Clear();
  // The panel is kept in sparePanels_ under its Serial, and Delete then removes its emptied slot
  // from the document.
  sparePanels_[panel->Serial] = std::move(document_->Panels[size_t(index)]);
  document_->Delete(index);
}

// Editors let go and the preview is cleared before the page is removed, so that neither one still
// points at it afterwards.
void TMainForm::deletePageNode(QTreeWidgetItem* node) {
  auto* page = static_cast<TZYRSendMsg*>(TProgramTree::NodeObject(node));
  TZYRPanel* panel = TProgramTree::NodePanel(node);
  // Top-level nodes are panels, so a parentless node is refused here.
  if (node->parent() == nullptr || panel == nullptr || page == nullptr) return;
  DetachEditor();
  if (preview_->Item() == page) preview_->ClearPreview();
  delete node;
  panel->Units.Delete(page);
}

void TMainForm::TntToolButton11Click() {
  undoable(tr("Delete"), [&] {
    // The click first stores the current editor and records the step before anything is removed.
    TntTreeView1Click();
    QTreeWidgetItem* node = selectedNode();
    if (node == nullptr) return;
    const uint16_t kind = TProgramTree::NodeKind(node);
    // The last remaining panel cannot be deleted.
    if (kind == Kinds::Panel && document_->Count() < 2) return;
    // One question in the design's texts; the translations say what goes.
    const bool panelNode = kind == Kinds::Panel;
    if (!AppPrompts().AskOkCancel(panelNode ? tr("是否执行删除?", "deleting a panel")
                                            : tr("是否执行删除?", "deleting a page"),
                                  panelNode ? tr("Are you sure.", "deleting a panel")
                                            : tr("Are you sure.", "deleting a page"))) {
      return;
    }
    // Zone nodes match neither branch, so for them only the free-space text is refreshed.
    if (kind == Kinds::Panel) {
      deletePanelNode(node);
      TntTreeView1Click();
    } else if (Kinds::IsPageItem(kind)) {
      deletePageNode(node);
      TntTreeView1Click();
    }
    ShowFreeSpace();
  });
}

// Deletes the panel of whatever node is selected, at any level, without asking and without
// checking for a last panel.
void TMainForm::DeletePanel1Click() {
  undoable(tr("Delete panel"), [&] {
    QTreeWidgetItem* panelNode = TProgramTree::PanelNode(selectedNode());
    if (panelNode != nullptr) deletePanelNode(panelNode);
  });
}

void TMainForm::Moveup1Click() {
  undoable(tr("Move page up"), [&] {
    QTreeWidgetItem* node = selectedNode();
    TZYRSendMsg* page = CurrentPage();
    QTreeWidgetItem* parent = node != nullptr ? node->parent() : nullptr;
    // The first child of its parent cannot move up.
    if (page == nullptr || parent == nullptr || parent->indexOfChild(node) == 0) return;
    TZYRPanel* panel = TProgramTree::NodePanel(node);
    // The tree is changed only after the document's MoveUp succeeds, which keeps both in the same
    // order.
    if (panel == nullptr || !panel->Units.MoveUp(panel->Units.IndexOf(page))) return;
    const int at = parent->indexOfChild(node);
    parent->takeChild(at);
    parent->insertChild(at - 1, node);
    selectNode(node);
  });
}

// Moves the page down in the document first; the tree follows only when that move succeeds.
void TMainForm::MoveDown1Click() {
  undoable(tr("Move page down"), [&] {
    QTreeWidgetItem* node = selectedNode();
    TZYRSendMsg* page = CurrentPage();
    QTreeWidgetItem* parent = node != nullptr ? node->parent() : nullptr;
    if (page == nullptr || parent == nullptr) return;
    TZYRPanel* panel = TProgramTree::NodePanel(node);
    if (panel == nullptr || !panel->Units.MoveDown(panel->Units.IndexOf(page))) return;
    const int at = parent->indexOfChild(node);
    // Rather than moving the node, this moves the next sibling above it: with the node at 1, child
    // 2 is reinserted at 1. A node that is last under its parent is left where it is.
    if (at + 1 < parent->childCount()) {
      QTreeWidgetItem* next = parent->takeChild(at + 1);
      parent->insertChild(at, next);
    }
    selectNode(node);
  });
}

// This command stays enabled while a send runs, so it can select and show the current panel at any
// time.
void TMainForm::TntToolButton9Click() {
  QTreeWidgetItem* panelNode = TProgramTree::PanelNode(selectedNode());
  if (panelNode != nullptr) selectNode(panelNode);
  TntTreeView1Click();
}

// Also runs when a send's scope ends, so that these three commands follow the selection again.
void TMainForm::PopupMenu1Popup() {
  const uint16_t kind = TProgramTree::NodeKind(selectedNode());
  // Nothing is moved or deleted while a send runs.
  const bool page = Kinds::IsPageItem(kind) && !sending_;
  Action("Moveup1")->setEnabled(page);
  Action("MoveDown1")->setEnabled(page);
  Action("Delete1")->setEnabled(page || (kind == Kinds::Panel && !sending_));
}

void TMainForm::TntTreeView1MouseDown(QTreeWidgetItem* node) {
  if (node == nullptr) return;
  selectNode(node);
  TntTreeView1Click();
}

// Only page nodes may be dragged.
bool TMainForm::TntTreeView1DragOver(QTreeWidgetItem* dragged) const {
  return Kinds::IsPageItem(TProgramTree::NodeKind(dragged));
}

void TMainForm::TntTreeView1DragDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  undoable(tr("Move page"), [&] {
    QTreeWidgetItem* panelNode = TProgramTree::PanelNode(dragged);
    // A drop is accepted only within the same panel, and never onto the dragged node itself.
    if (dragged != nullptr && target != nullptr && dragged != target &&
        TntTreeView1DragOver(dragged) && panelNode != nullptr &&
        panelNode == TProgramTree::PanelNode(target)) {
      auto* page = static_cast<TZYRSendMsg*>(TProgramTree::NodeObject(dragged));
      const uint16_t targetKind = TProgramTree::NodeKind(target);
      bool moved = false;
      if (Kinds::IsPageItem(targetKind)) {
        auto* other = static_cast<TZYRSendMsg*>(TProgramTree::NodeObject(target));
        if (page->Props.Zone() != other->Props.Zone()) {
          // Highlights the zone the page came from, using its 0-based index.
          preview_->HighlightZone(page->Props.Zone() - 1);
        }
        // Inserting before the next node would change nothing. For example, with the dragged node
        // at 3 and the target at 4, taking the dragged node moves the target to 3, and inserting
        // at 3 puts it back. So the target is moved above instead.
        if (tree_->NodeBelow(dragged) == target) {
          // Onto the node just below: the two change places.
          QTreeWidgetItem* parent = target->parent();
          parent->takeChild(parent->indexOfChild(target));
          dragged->parent()->insertChild(dragged->parent()->indexOfChild(dragged), target);
        } else {
          dragged->parent()->takeChild(dragged->parent()->indexOfChild(dragged));
          target->parent()->insertChild(target->parent()->indexOfChild(target), dragged);
        }
        moved = true;
      } else if (targetKind == Kinds::Partition) {
        if (page->Props.Zone() != TProgramTree::NodeIndex(target) + 1) {
          preview_->HighlightZone(page->Props.Zone() - 1);
        }
        // A drop onto a zone node appends the page at the end of that zone.
        dragged->parent()->takeChild(dragged->parent()->indexOfChild(dragged));
        target->addChild(dragged);
        target->setExpanded(true);
        moved = true;
      }
      if (moved) {
        auto* panel = static_cast<TZYRPanel*>(TProgramTree::NodeObject(panelNode));
        // The document's page order and zones are then rebuilt from the tree, which holds the new
        // placement.
        panel->Units.Reorder(TProgramTree::PagePlacements(panelNode));
        selectNode(dragged);
      }
    }
    // Runs even when nothing moved, so the page area always matches the selection.
    TntTreeView1Click();
  });
}
