// Document commands of the main window: New, Open, Save, Save as, "History file...", the
// settings file "Tiv305.ini" and saving at close. A program file that was damaged when it was
// read is never written over without the operator's consent.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include "app/dialogs/controller_parts.h"
#include "app/editors/page_editor.h"
#include "app/main_form.h"
#include "app/preview_frame.h"
#include "app/simulated_controller.h"
#include "app/widget_prompts.h"
#include "link/panel_ops.h"
#include "model/app_settings.h"
#include "model/file_lock.h"
#include "model/input_file.h"
#include "model/program_file.h"

namespace {
const QString kFilter = QStringLiteral("*.zyr");

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }
}  // namespace

void TMainForm::showWarning(const QString& text) {
  // While the window is being created the warning waits for the start-up step, so that it
  // appears over the window rather than before it.
  if (!isVisible() && !startupDone_) {
    pendingWarning_ = pendingWarning_.isEmpty() ? text : pendingWarning_ + "\n\n" + text;
    return;
  }
  AppPrompts().ShowWarning(text);
}

void TMainForm::forgetDocumentViews() {
  DetachEditor();
  preview_->ClearPreview();
  devicePage_->ShowPanel(nullptr);
  zonePage_->ShowZone(nullptr, 0);
  simulated_->Stop();
}

void TMainForm::updateFileStatus() { status1_->setText(fileName_.toLower()); }

bool TMainForm::loadFile(const QString& path, bool atCreation) {
  if (!atCreation) forgetDocumentViews();
  // The bytes are read once: the digest kept is that of exactly what the window holds.
  TProgramFileResult result;
  QByteArray data;
  if (ReadInputFile(path, kMaxProgramFileSize, data, result.message))
    result = LoadProgramData(data, *document_);
  if (!result.ok) {
    showWarning(tr("Cannot open the program file %1.\n%2").arg(nativePath(path), result.message));
    // A file that exists but could not be read must not be replaced by whatever the window
    // holds when it closes.
    if (atCreation) damaged_ = true;
    return false;
  }
  damaged_ = result.damaged;
  diskDigest_ = DataDigest(data);
  diskKnown_ = true;
  if (result.damaged) {
    showWarning(tr("The program file %1 is damaged: only part of it could be read.\n%2\n\n"
                   "It will not be saved over without asking you first.")
                    .arg(nativePath(path), result.message));
  }
  updateFileStatus();
  return true;
}

bool TMainForm::changedOnDisk(const QString& path) const {
  if (!diskKnown_ || path != fileName_) return false;
  return FileDigest(path) != diskDigest_;
}

bool TMainForm::saveTo(const QString& path) {
  // The same lock as lumivox-cli's editing commands: no edit lands between the look and the
  // write.
  TProgramFileLock lock(path);
  if (!lock.Acquire()) {
    saveFailed_ = true;
    AppPrompts().ShowWarning(
        tr("Cannot save the program file %1.\n%2").arg(nativePath(path), lock.Refusal()));
    return false;
  }
  if (changedOnDisk(path)) {
    switch (AppPrompts().AskChangedOnDisk(path)) {
      case TChangedOnDiskChoice::Reload:
        lock.Release();
        if (loadFile(path, false)) {
          RefreshView();
        } else {
          saveFailed_ = true;
        }
        return false;
      case TChangedOnDiskChoice::SaveAs:
        lock.Release();
        return Saveas1Click();
      case TChangedOnDiskChoice::Overwrite:
        break;
    }
  }
  TProgramFileResult result;
  simulated_->WithRealLinks([&] { result = SaveProgramFile(path, *document_); });
  if (!result.ok) {
    saveFailed_ = true;
    AppPrompts().ShowWarning(
        tr("Cannot save the program file %1.\n%2").arg(nativePath(path), result.message));
    return false;
  }
  // Read back under the lock, so the digest is that of this save and of nothing later.
  diskDigest_ = FileDigest(path);
  diskKnown_ = true;
  fileName_ = path;
  damaged_ = false;
  updateFileStatus();
  return true;
}

void TMainForm::writeLastFile() { SaveLastProgramFile(fileName_); }

void TMainForm::ReopenLastFile(bool open) {
  const QString previous = fileName_;
  fileName_ = LastProgramFile();
  if (!fileName_.isEmpty()) Action("Hors1")->setEnabled(true);
  if (fileName_.isEmpty()) fileName_ = DefaultProgramFile();
  if (!open || !QFileInfo::exists(fileName_)) return;
  const bool wasDamaged = damaged_;
  if (!loadFile(fileName_, false)) {
    // Nothing was read: the window goes on with the document and the file it had.
    fileName_ = previous;
    damaged_ = wasDamaged;
    RefreshView();
    return;
  }
  if (document_->Count() > 0) {
    TZYRPanel* panel = document_->Get(0);
    RunDisabled([panel] { ConnectPanel(*panel, true); });
  }
  RefreshView();
  ShowFreeSpace();
}

void TMainForm::Hors1Click() { ReopenLastFile(true); }

void TMainForm::New1Click() {
  const int port = document_->Count() == 0 ? 1 : ComPort;
  forgetDocumentViews();
  document_->Clear();
  TZYRPanel* panel = document_->NewPanel();
  panel->Name = document_->UniquePanelName();
  ComPort = port;
  RunDisabled([panel] { ConnectPanel(*panel, true); });
  RefreshView();
}

void TMainForm::Open1Click() {
  const QString path = AppPrompts().ChooseOpenFile(kFilter);
  if (path.isEmpty()) return;
  const QString previous = fileName_;
  fileName_ = path;
  if (!loadFile(path, false)) {
    fileName_ = previous;
    RefreshView();
    return;
  }
  writeLastFile();
  if (document_->Count() > 0) {
    TZYRPanel* panel = document_->Get(0);
    RunDisabled([panel] { ConnectPanel(*panel, true); });
  }
  RefreshView();
  ShowFreeSpace();
}

bool TMainForm::Save1Click() {
  CommitEditor();
  if (damaged_ && QFileInfo::exists(fileName_)) {
    switch (AppPrompts().AskDamagedSave(fileName_)) {
      case TDamagedSaveChoice::SaveAs:
        return Saveas1Click();
      case TDamagedSaveChoice::Overwrite:
        return saveTo(fileName_);
      case TDamagedSaveChoice::Keep:
        return false;
    }
  }
  return saveTo(fileName_);
}

bool TMainForm::Saveas1Click() {
  CommitEditor();
  QString path = AppPrompts().ChooseSaveFile(kFilter);
  if (path.isEmpty()) return false;
  if (QFileInfo(path).suffix().toLower() != QStringLiteral("zyr")) path += QStringLiteral(".zyr");
  return saveTo(path);
}

bool TMainForm::saveOnClose() {
  saveFailed_ = false;
  if (damaged_ && QFileInfo::exists(fileName_)) {
    switch (AppPrompts().AskDamagedSave(fileName_)) {
      case TDamagedSaveChoice::SaveAs:
        // A cancelled choice keeps the damaged file and closes all the same.
        Saveas1Click();
        break;
      case TDamagedSaveChoice::Overwrite:
        saveTo(fileName_);
        break;
      case TDamagedSaveChoice::Keep:
        break;
    }
  } else {
    saveTo(fileName_);
  }
  if (!saveFailed_) return true;
  // The failure was reported with its reason; the work is still in the window.
  return AppPrompts().AskYesNo(tr("The program was not saved. Close Lumivox anyway?"));
}
