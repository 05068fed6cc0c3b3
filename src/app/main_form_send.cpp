// The main window's flows that talk to a controller (send, insert, delete, send all, clear,
// zone layout, clock) and the SD-card export. The flows themselves are shared with the CLI;
// here they run with the window disabled, the progress window and the window's prompts.
#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "app/dialogs/sd_card_form.h"
#include "app/dialogs/send_progress_form.h"
#include "app/main_form.h"
#include "app/program_tree.h"
#include "app/widget_prompts.h"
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
  RunDisabled(
      [&] { ok = ::SendCurrentPage(*panel, index, insert, windowPagePictures(renderer_.get())); });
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

void TMainForm::TntToolButton13Click() {
  TZYRPanel* panel = CurrentPanel();
  CommitEditor();
  TSendAllOutcome outcome = TSendAllOutcome::NothingToSend;
  RunDisabled([&] {
    auto* form = new TSndProgressForm(this);
    progressForm_ = form;
    form->show();
    form->move(geometry().center() - form->rect().center());
    THidingPrompts prompts(AppPrompts(), form);
    SetPrompts(&prompts);
    struct TRestore {
      TMainForm* self;
      ~TRestore() {
        SetPrompts(&AppPrompts());
        delete self->progressForm_.data();
        self->progressForm_ = nullptr;
      }
    } restore{this};
    if (panel == nullptr) return;
    outcome = SendAllPages(*panel, windowPagePictures(renderer_.get()),
                           [this](int percent) { setSendAllProgress(percent); });
  });
  if (outcome == TSendAllOutcome::Sent && panel != nullptr) {
    // The pages' numbers changed; show the panel's first entry as it now stands.
    if (QTreeWidgetItem* panelNode = panelNodeOf(panel); panelNode && panelNode->childCount()) {
      selectNode(panelNode->child(0));
    }
    TntTreeView1Click();
  }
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
  RunDisabled([&] { written = ExportToFile(*panel, path, windowPagePictures(renderer_.get())); });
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
