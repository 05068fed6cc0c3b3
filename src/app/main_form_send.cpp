// The main window's flows that talk to a controller (send, insert, delete, send all, clear,
// zone layout, clock) and the SD-card export. The flows themselves are shared with the CLI;
// here they run with the window disabled (a send of pages: with the window in use and only
// what would change the program or start another transfer disabled), the progress window and
// the window's prompts.
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <algorithm>

#include "app/dialogs/fleet_progress_form.h"
#include "app/dialogs/sd_card_form.h"
#include "app/dialogs/send_progress_form.h"
#include "app/main_form.h"
#include "app/program_tree.h"
#include "app/send_traces.h"
#include "app/widget_prompts.h"
#include "link/fleet_sender.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/sd_export.h"
#include "link/send_flows.h"
#include "render/page_refresh.h"

namespace {
// Send-all's messages appear with the progress window hidden.
class THidingPrompts : public TUserPrompts {
 public:
  THidingPrompts(TUserPrompts& inner, QWidget* hide) : inner_(inner), hide_(hide) {}
  void ShowMessage(const QString& text, const QString& caption) override {
    if (hide_ != nullptr) hide_->hide();
    inner_.ShowMessage(text, caption);
  }
  void ShowReport(const QString& text, const QString& detail, const QString& caption) override {
    if (hide_ != nullptr) hide_->hide();
    inner_.ShowReport(text, detail, caption);
  }
  bool AskYesNo(const QString& text, const QString& caption) override {
    if (hide_ != nullptr) hide_->hide();
    return inner_.AskYesNo(text, caption);
  }

 private:
  TUserPrompts& inner_;
  QWidget* hide_;
};

// Picture pages are drawn again from what they store, through the window's renderer, before
// their frames are built.
TPreparePage windowPagePictures(TRTFDecodeUnit* renderer) {
  return [renderer](TZYRSendMsg& item, TZYRPanel& panel) {
    RefreshPagePictures(item, panel, renderer);
  };
}
}  // namespace

bool TMainForm::SendCurrentPage(bool insert) {
  TZYRPanel* panel = CurrentPanel();
  TZYRSendMsg* page = CurrentPage();
  if (panel == nullptr || page == nullptr) return true;
  CommitEditor();
  bool ok = false;
  const int index = panel->Units.IndexOf(page);
  RunDisabled([&] {
    const TSendTraces traces(*document_, false);
    ok = ::SendCurrentPage(*panel, index, insert, windowPagePictures(renderer_.get()));
  });
  return ok;
}

bool TMainForm::DeleteCurrentPage() {
  TZYRPanel* panel = CurrentPanel();
  TZYRSendMsg* page = CurrentPage();
  if (panel == nullptr || page == nullptr) return true;
  bool ok = false;
  const int index = panel->Units.IndexOf(page);
  RunDisabled([&] { ok = ::DeleteCurrentPage(*panel, index); });
  return ok;
}

void TMainForm::SendZoneLayout(TZYRPanel& panel) {
  RefitPicturePages(panel);
  RunDisabled([&] { ::SendZoneLayout(panel); });
}

void TMainForm::setSendAllProgress(int percent) {
  if (progressForm_ != nullptr) progressForm_->SetProgress(percent);
}

namespace {
// Shows what a sign's send told, in order, as the flow would have shown it itself.
void replay(const TFleetPanelResult& result, TUserPrompts& prompts) {
  for (const TFleetPanelResult::TReport& r : result.reports) {
    if (r.withDetail)
      prompts.ShowReport(r.text, r.detail, r.caption);
    else
      prompts.ShowMessage(r.text, r.caption);
  }
}

int indexOfPanel(const TZYRPanels& doc, const TZYRPanel* panel) {
  for (int i = 0; i < doc.Count(); ++i)
    if (doc.Get(i) == panel) return i;
  return -1;
}

int pagesOf(const TZYRPanel& panel) {
  int n = 0;
  for (const auto& item : panel.Units.Items) n += item->PageCount();
  return n;
}
}  // namespace

void TMainForm::runSending(const std::function<void()>& send) {
  // Inside another flow the window is disabled already; the send runs as that flow's part.
  if (busy_) {
    send();
    return;
  }
  // Looking stays possible: the tree, its scrolling and selection, the menus, the manual.
  static const QSet<QString> kWhileSending = {
      QStringLiteral("HelpContents1"), QStringLiteral("About2"), QStringLiteral("TntToolButton9")};
  struct TSendingScope {
    TMainForm* self;
    std::vector<QPointer<QAction>> disabled;
    QAbstractItemView::DragDropMode dragDrop;
    Qt::ContextMenuPolicy contextMenu;
    bool pagesEnabled;
    bool recentEnabled;
    explicit TSendingScope(TMainForm* form)
        : self(form),
          dragDrop(form->tree_->dragDropMode()),
          contextMenu(form->tree_->contextMenuPolicy()),
          pagesEnabled(form->pages_->isEnabled()),
          recentEnabled(form->recentMenu_ != nullptr && form->recentMenu_->isEnabled()) {
      self->busy_ = true;
      self->sending_ = true;
      for (const auto& [name, action] : self->actions_) {
        if (kWhileSending.contains(name) || !action->isEnabled()) continue;
        action->setEnabled(false);
        disabled.emplace_back(action);
      }
      // The page area shows the selected page; its editing waits for the send to end.
      self->pages_->setEnabled(false);
      self->tree_->setDragDropMode(QAbstractItemView::NoDragDrop);
      self->tree_->setContextMenuPolicy(Qt::NoContextMenu);
      if (self->recentMenu_ != nullptr) self->recentMenu_->setEnabled(false);
    }
    ~TSendingScope() {
      for (const QPointer<QAction>& action : disabled)
        if (action) action->setEnabled(true);
      self->pages_->setEnabled(pagesEnabled);
      self->tree_->setDragDropMode(dragDrop);
      self->tree_->setContextMenuPolicy(contextMenu);
      if (self->recentMenu_ != nullptr) self->recentMenu_->setEnabled(recentEnabled);
      self->sending_ = false;
      self->busy_ = false;
      self->PopupMenu1Popup();  // the tree's commands follow the selection again
    }
    TSendingScope(const TSendingScope&) = delete;
    TSendingScope& operator=(const TSendingScope&) = delete;
  };
  TSendingScope scope(this);
  try {
    send();
  } catch (const std::exception& error) {
    AppPrompts().ShowWarning(QString::fromLocal8Bit(error.what()));
  }
}

void TMainForm::TntToolButton13Click() {
  TZYRPanel* panel = CurrentPanel();
  CommitEditor();
  const int index = indexOfPanel(*document_, panel);
  if (index < 0) return;
  auto* form = new TSndProgressForm(this);
  progressForm_ = form;
  struct TRestore {
    TMainForm* self;
    ~TRestore() {
      delete self->progressForm_.data();
      self->progressForm_ = nullptr;
    }
  } restore{this};
  TFleetPanelResult result;
  // The sign is sent on a thread of its own; this loop keeps the window in use and Cancel
  // answered meanwhile, and the card-settings question is asked here.
  runSending([&] {
    const TSendTraces traces(*document_, true);
    form->show();
    form->move(geometry().center() - form->rect().center());
    TFleetSender sender(*document_);
    sender.SetCardSettingsChoice(InstalledCardSettingsChoice());
    QEventLoop loop;
    connect(&sender, &TFleetSender::panelProgress, this,
            [this](int, int percent) { setSendAllProgress(percent); });
    connect(&sender, &TFleetSender::panelFinished, this,
            [&result](const TFleetPanelResult& r) { result = r; });
    connect(&sender, &TFleetSender::finished, &loop, &QEventLoop::quit);
    connect(form, &TSndProgressForm::cancelRequested, &sender, &TFleetSender::Cancel);
    sender.Start({index}, 1, windowPagePictures(renderer_.get()));
    if (sender.IsRunning()) loop.exec();
  });
  // What the send told is shown as any flow's outcome, with the window disabled.
  RunDisabled([&] {
    THidingPrompts prompts(AppPrompts(), form);
    replay(result, prompts);
  });
  if (result.outcome == TSendAllOutcome::Sent && panel != nullptr) {
    // The pages' numbers changed; show the panel's first entry as it now stands.
    if (QTreeWidgetItem* panelNode = panelNodeOf(panel); panelNode && panelNode->childCount()) {
      selectNode(panelNode->child(0));
    }
    TntTreeView1Click();
  }
}

void TMainForm::SendAllPanels1Click() {
  CommitEditor();
  if (document_->Count() == 0) return;
  std::vector<TFleetPanelResult> results;
  auto* form = new TFleetProgressForm(this);
  fleetForm_ = form;
  struct TRestore {
    TMainForm* self;
    ~TRestore() {
      delete self->fleetForm_.data();
      self->fleetForm_ = nullptr;
    }
  } restore{this};
  for (int i = 0; i < document_->Count(); ++i) {
    const TZYRPanel& panel = *document_->Get(i);
    form->AddSign(i + 1, panel.Name, LinkName(panel), pagesOf(panel));
  }
  runSending([&] {
    const TSendTraces traces(*document_, true);
    form->show();
    form->move(geometry().center() - form->rect().center());
    TFleetSender sender(*document_);
    sender.SetCardSettingsChoice(InstalledCardSettingsChoice());
    QEventLoop loop;
    connect(&sender, &TFleetSender::panelProgress, form, &TFleetProgressForm::SetProgress);
    connect(&sender, &TFleetSender::panelFinished, this, [&](const TFleetPanelResult& r) {
      form->SetFinished(r);
      results.push_back(r);
    });
    connect(&sender, &TFleetSender::finished, &loop, &QEventLoop::quit);
    connect(form, &TFleetProgressForm::cancelRequested, &sender, &TFleetSender::Cancel);
    sender.Start({}, 0, windowPagePictures(renderer_.get()));
    if (sender.IsRunning()) loop.exec();
  });
  RunDisabled([&] {
    form->hide();
    // One report: how many signs took the program, then a line per sign.
    std::sort(results.begin(), results.end(),
              [](const auto& a, const auto& b) { return a.panel < b.panel; });
    int ok = 0;
    QStringList lines;
    for (const TFleetPanelResult& r : results) {
      if (r.ok) ++ok;
      lines << QStringLiteral("%1 (%2): %3").arg(r.name, r.link, form->StateText(r.panel));
    }
    const int count = int(results.size());
    const QString text = ok == count
                             ? tr("Every sign took the program (%n signs).", nullptr, ok)
                             : tr("%1 of %n signs took the program.", nullptr, count).arg(ok);
    AppPrompts().ShowReport(text, lines.join(QLatin1Char('\n')));
  });
  TntTreeView1Click();
}

void TMainForm::TntToolButton2Click() {
  if (!AppPrompts().AskOkCancel(tr("是否清除所有内容?", "clearing the sign"),
                                tr("Are you sure.", "clearing the sign"))) {
    return;
  }
  RunDisabled([this] {
    if (TZYRPanel* panel = CurrentPanel()) ClearAllPages(*panel);
  });
}

void TMainForm::N9Click() {
  TZYRPanel* panel = CurrentPanel();
  if (panel == nullptr) return;
  RunDisabled([panel] { SetControllerClock(*panel); });
}

void TMainForm::SD1Click() {
  QString path;
  if (options_.chooseSdCardFile) {
    path = options_.chooseSdCardFile();
  } else {
    TSDCardForm form(this);
    if (form.exec() == QDialog::Accepted) {
      path = form.ChosenFile();
      form.RememberTarget();
    }
  }
  if (path.isEmpty()) return;
  TZYRPanel* panel = CurrentPanel();
  if (panel == nullptr || panel->Units.Count() == 0) return;
  CommitEditor();
  bool written = false;
  RunDisabled([&] {
    const TSendTraces traces(*document_, true);
    written = ExportToFile(*panel, path, windowPagePictures(renderer_.get()));
  });
  if (!written) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString reason = QFileInfo(folder).isDir() && QFileInfo(folder).isWritable()
                               ? tr("The medium may be full or was removed.")
                               : tr("The folder does not exist or cannot be written.");
    AppPrompts().ShowWarning(
        tr("Cannot write the file %1.\n%2").arg(QDir::toNativeSeparators(path), reason));
    return;
  }
  if (QTreeWidgetItem* panelNode = panelNodeOf(panel); panelNode && panelNode->childCount()) {
    selectNode(panelNode->child(0));
  }
  TntTreeView1Click();
  AppPrompts().ShowReport(tr("save ok。"),
                          tr("%1: written to %2").arg(panel->Name, QDir::toNativeSeparators(path)),
                          QStringLiteral(" "));
}

TFleetProgressForm* TMainForm::FleetProgressForm() const { return fleetForm_.data(); }
