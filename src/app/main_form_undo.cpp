// Undo and redo of the main window: one history for the document. Every command that changes
// the document (and every edit of a page, the panel settings or the zones, taken when the
// operator pauses, leaves the page or starts a command) becomes a step holding the document
// before and after. Going back puts those bytes back without a word to any card; the modified
// mark still compares the document with the saved file.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QUndoStack>
#include <set>

#include "app/dialogs/controller_parts.h"
#include "app/document_step.h"
#include "app/editors/page_editor.h"
#include "app/main_form.h"
#include "app/preview_frame.h"
#include "app/program_tree.h"
#include "app/simulated_controller.h"
#include "link/panel_link.h"

namespace {

// The focused text field of `window` that has an undo of its own, or null.
QWidget* focusedTextField(QWidget* window) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus->window() != window) return nullptr;
  if (auto* edit = qobject_cast<QTextEdit*>(focus); edit != nullptr && !edit->isReadOnly())
    return edit;
  if (auto* edit = qobject_cast<QPlainTextEdit*>(focus); edit != nullptr && !edit->isReadOnly())
    return edit;
  if (auto* edit = qobject_cast<QLineEdit*>(focus); edit != nullptr && !edit->isReadOnly())
    return edit;
  return nullptr;
}

void undoField(QWidget* field, bool redo) {
  if (auto* edit = qobject_cast<QTextEdit*>(field)) {
    redo ? edit->redo() : edit->undo();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
    redo ? plain->redo() : plain->undo();
  } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
    redo ? line->redo() : line->undo();
  }
}

struct TLinkSettings {
  int32_t type;
  QString address;
  int32_t port;
  bool operator==(const TLinkSettings&) const = default;
};
TLinkSettings linkOf(const TZYRPanel& panel) {
  return {panel.LinkType, panel.IPAddr, panel.IPPort};
}

}  // namespace

TDocumentState TMainForm::captureState() {
  struct TCardState {
    QString versionText;
    QString versionMajor;
    bool zonesSet;
  };
  std::vector<TCardState> saved;
  for (int i = 0; i < document_->Count(); ++i) {
    TZYRPanel* panel = document_->Get(i);
    saved.push_back({panel->VersionText, panel->VersionMajor, panel->ZonesSet});
    panel->VersionText.clear();
    panel->VersionMajor.clear();
    panel->ZonesSet = true;
  }
  TDocumentState state;
  simulated_->WithRealLinks([&] { state = CaptureDocumentState(*document_, &undoBaseline_); });
  for (int i = 0; i < document_->Count(); ++i) {
    TZYRPanel* panel = document_->Get(i);
    panel->VersionText = saved[size_t(i)].versionText;
    panel->VersionMajor = saved[size_t(i)].versionMajor;
    panel->ZonesSet = saved[size_t(i)].zonesSet;
  }
  return state;
}

void TMainForm::recordStep(const TDocumentState& state, const QString& label) {
  if (restoring_ || undoStack_ == nullptr) return;
  if (state.SameAs(undoBaseline_)) {
    editsPending_ = false;
    // Nothing changed: the step to come starts at what is selected now.
    baselineSelection_ = selectionPath();
    return;
  }
  QString text = label.isEmpty() ? stepLabel_ : label;
  if (text.isEmpty()) {
    switch (pages_->currentIndex()) {
      case PageArea::DeviceProperty:
        text = tr("Change panel settings");
        break;
      case PageArea::Zone:
        text = tr("Change zone");
        break;
      default:
        text = activeEditor() != nullptr ? tr("Edit page") : tr("Change");
        break;
    }
  }
  editsPending_ = false;
  const QList<int> selection = selectionPath();
  undoStack_->push(new TDocumentStep(
      text, undoBaseline_, baselineSelection_, state, selection,
      [this](const TDocumentState& target, const QList<int>& at) { restoreState(target, at); }));
  undoBaseline_ = state;
  baselineSelection_ = selection;
}

void TMainForm::recordStepNow(const QString& label) { recordStep(captureState(), label); }

void TMainForm::undoable(const QString& label, const std::function<void()>& command) {
  RecordPendingEdits();
  stepLabel_ = label;
  command();
  recordStepNow(label);
  stepLabel_.clear();
}

void TMainForm::RecordPendingEdits() {
  if (restoring_) return;
  if (!busy_) CommitEditor();
  recordStepNow(QString());
}

void TMainForm::resetUndo() {
  showRestored_.stop();
  undoStack_->clear();
  sparePanels_.clear();
  undoBaseline_ = TDocumentState();
  undoBaseline_ = captureState();
  baselineSelection_ = selectionPath();
}

QList<int> TMainForm::selectionPath() const {
  QList<int> path;
  for (QTreeWidgetItem* node = selectedNode(); node != nullptr; node = node->parent()) {
    QTreeWidgetItem* parent = node->parent();
    path.prepend(parent != nullptr ? parent->indexOfChild(node) : tree_->indexOfTopLevelItem(node));
  }
  return path;
}

void TMainForm::selectPath(const QList<int>& path) {
  QTreeWidgetItem* node = nullptr;
  for (int index : path) {
    const int count = node != nullptr ? node->childCount() : tree_->topLevelItemCount();
    if (count == 0) break;
    // A node that is gone gives way to its nearest neighbour.
    index = std::clamp(index, 0, count - 1);
    node = node != nullptr ? node->child(index) : tree_->topLevelItem(index);
  }
  if (node == nullptr && tree_->topLevelItemCount() > 0) node = tree_->topLevelItem(0);
  selectNode(node);
}

void TMainForm::restoreState(const TDocumentState& state, const QList<int>& selection) {
  restoring_ = true;
  // Nothing may point into pages or panels that the restore replaces.
  DetachEditor();
  preview_->ClearPreview();
  devicePage_->ShowPanel(nullptr);
  zonePage_->ShowZone(nullptr, 0);
  std::set<uint64_t> kept;
  for (const TPanelState& panel : state.panels) kept.insert(panel.serial);
  if (TZYRPanel* simulated = simulated_->Panel();
      simulated != nullptr && !kept.contains(simulated->Serial)) {
    simulated_->Stop();
  }
  std::map<uint64_t, TLinkSettings> links;
  for (int i = 0; i < document_->Count(); ++i) {
    TZYRPanel& panel = *document_->Get(i);
    links[panel.Serial] = linkOf(panel);
    // A panel that leaves the document lets go of its connection, as deleting it does.
    if (!kept.contains(panel.Serial)) CloseLink(panel);
  }
  std::vector<const TZYRPanel*> panelsBefore;
  for (int i = 0; i < document_->Count(); ++i) panelsBefore.push_back(document_->Get(i));
  const TDocumentState before = undoBaseline_;
  simulated_->WithRealLinks([&] {
    undoBaseline_ = RestoreDocumentState(*document_, undoBaseline_, state, sparePanels_);
  });
  // A panel given another address connects there the next time it is used.
  for (int i = 0; i < document_->Count(); ++i) {
    TZYRPanel& panel = *document_->Get(i);
    const auto it = links.find(panel.Serial);
    if (it != links.end() && !(it->second == linkOf(panel)) && &panel != simulated_->Panel())
      CloseLink(panel);
  }
  refreshTreeAfterRestore(panelsBefore, before);
  selectPath(selection);
  baselineSelection_ = selectionPath();
  // The page area stays empty until the page of the last of a run of undos is shown.
  ShowPageArea(PageArea::DeviceWell);
  SetPreviewVisible(false);
  showRestored_.start();
  restoring_ = false;
  setWindowModified(undoBaseline_.Bytes() != cleanFingerprint_);
}

void TMainForm::showRestoredSelection() {
  showRestored_.stop();
  // Nothing was edited since the restore: showing the page is no step.
  restoring_ = true;
  TntTreeView1Click();
  ShowFreeSpace();
  restoring_ = false;
}

void TMainForm::refreshTreeAfterRestore(const std::vector<const TZYRPanel*>& panelsBefore,
                                        const TDocumentState& before) {
  const TDocumentState& after = undoBaseline_;
  bool samePanels = int(panelsBefore.size()) == document_->Count() &&
                    tree_->topLevelItemCount() == document_->Count() &&
                    before.panels.size() == after.panels.size();
  for (int i = 0; samePanels && i < document_->Count(); ++i)
    samePanels = panelsBefore[size_t(i)] == document_->Get(i);
  if (!samePanels) {
    BuildProgramTree();
    return;
  }
  for (int i = 0; i < document_->Count(); ++i) {
    const TPanelState& was = before.panels[size_t(i)];
    const TPanelState& now = after.panels[size_t(i)];
    bool same = was.head == now.head && was.pages.size() == now.pages.size();
    for (size_t j = 0; same && j < now.pages.size(); ++j)
      same = was.pages[j].item == now.pages[j].item;
    if (same) continue;
    // Only this panel's branch is built again.
    delete tree_->takeTopLevelItem(i);
    QTreeWidgetItem* root = makePanelTree(document_->Get(i));
    tree_->insertTopLevelItem(i, root);
    root->setExpanded(true);
    for (int z = 0; z < root->childCount(); ++z) root->child(z)->setExpanded(true);
  }
}

void TMainForm::UndoClick() {
  if (QWidget* field = focusedTextField(this)) {
    undoField(field, false);
    return;
  }
  // What the operator typed or chose since the last step is undone first (taking stock of the
  // whole document costs time, so only after input in the page area).
  if (editsPending_) RecordPendingEdits();
  undoStack_->undo();
}

void TMainForm::RedoClick() {
  if (QWidget* field = focusedTextField(this)) {
    undoField(field, true);
    return;
  }
  if (editsPending_) RecordPendingEdits();
  undoStack_->redo();
}
