// Document commands of the main window: New, Open, Save, Save as, "History file...", the
// settings file "Tiv305.ini", saving at close and the recovery copy. Unsaved changes are never
// dropped without the operator's word, and a program file that was damaged when it was read is
// never written over without the operator's consent.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>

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
#include "model/recovery_copy.h"

namespace {
const QString kFilter = QStringLiteral("*.zyr");

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

// Program file dialogs start where the program shown is, when it has a file.
void startInProgramFolder(const QString& programPath) {
  if (!programPath.isEmpty()) SaveLastFolder(kFilter, QFileInfo(programPath).absolutePath());
}

// A program file the restored work may be saved over: none yet, or a program file that can be
// read. Anything else (a text file, a FIFO, a device) is never written with it.
bool mayHoldRestoredWork(const QString& path) {
  if (!QFileInfo::exists(path)) return true;
  if (!CheckInputFile(path).isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  constexpr int kHeadBytes = 12;
  return LooksLikeProgramData(file.read(kHeadBytes));
}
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
  // The tree may point into the document that is going: nothing shows its selection now.
  showRestored_.stop();
  DetachEditor();
  preview_->ClearPreview();
  devicePage_->ShowPanel(nullptr);
  zonePage_->ShowZone(nullptr, 0);
  simulated_->Stop();
}

// The path as it is written: on a file system that tells case apart, another case names another
// file.
void TMainForm::updateFileStatus() {
  status1_->setText(nativePath(fileName_));
  updateTitle();
}

QString TMainForm::DocumentName() const {
  return fileName_.isEmpty() ? tr("Untitled") : QFileInfo(fileName_).fileName();
}

// What the controller last said of itself (its version, whether it has zones set) comes with
// every connection; a connection is not an edit (captureState leaves it out).
QByteArray TMainForm::documentFingerprint() { return captureState().Bytes(); }

void TMainForm::markClean() {
  cleanFingerprint_ = documentFingerprint();
  setWindowModified(false);
}

bool TMainForm::IsModified() {
  // While a transfer runs the editor is left alone; it was committed before.
  if (!busy_) CommitEditor();
  const TDocumentState state = captureState();
  // What changed since the last step becomes a step of its own.
  recordStep(state, QString());
  const bool modified = state.Bytes() != cleanFingerprint_;
  setWindowModified(modified);
  return modified;
}

bool TMainForm::maybeSaveChanges() {
  if (!IsModified()) return true;
  switch (AppPrompts().AskSaveChanges(DocumentName(), fileName_.isEmpty())) {
    case TSaveChangesChoice::Save:
      return Save1Click();
    case TSaveChangesChoice::Discard:
      return true;
    case TSaveChangesChoice::Cancel:
      break;
  }
  return false;
}

bool TMainForm::refuseForeignFile(const QString& path) {
  // A FIFO or a device would block the window in open() or feed it without end.
  if (const QString why = CheckInputFile(path); !why.isEmpty()) {
    showWarning(tr("Cannot open the program file %1.\n%2").arg(nativePath(path), why));
    return true;
  }
  QFile file(path);
  // A file that cannot be read is reported by the load with its reason.
  if (!file.open(QIODevice::ReadOnly)) return false;
  constexpr int kHeadBytes = 12;
  if (LooksLikeProgramData(file.read(kHeadBytes))) return false;
  showWarning(tr("%1 is not a Lumivox program file").arg(nativePath(path)));
  return true;
}

bool TMainForm::loadFile(const QString& path, bool atCreation) {
  // Some other kind of file is refused before anything of the document is touched.
  QByteArray programBytes;
  QString error;
  const bool read = ReadInputFile(path, kMaxProgramFileSize, programBytes, error);
  if (read && !LooksLikeProgramData(programBytes)) {
    showWarning(tr("%1 is not a Lumivox program file").arg(nativePath(path)));
    if (atCreation) damaged_ = true;
    return false;
  }
  if (!atCreation) forgetDocumentViews();
  TProgramFileResult result;
  if (read) {
    result = LoadProgramData(programBytes, *document_);
  } else {
    result.message = error;
  }
  if (!result.ok) {
    showWarning(tr("Cannot open the program file %1.\n%2").arg(nativePath(path), result.message));
    // A file that exists but could not be read must not be replaced by whatever the window
    // holds when it closes.
    if (atCreation) damaged_ = true;
    return false;
  }
  damaged_ = result.damaged;
  diskDigest_ = DataDigest(programBytes);
  diskKnown_ = true;
  if (result.damaged) {
    showWarning(tr("The program file %1 is damaged: only part of it could be read.\n%2\n\n"
                   "It will not be saved over without asking you first.")
                    .arg(nativePath(path), result.message));
  }
  updateFileStatus();
  AddRecentFile(path);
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
          markClean();
          RefreshView();
          resetUndo();
        } else {
          saveFailed_ = true;
        }
        return false;
      case TChangedOnDiskChoice::SaveAs:
        lock.Release();
        return Saveas1Click();
      case TChangedOnDiskChoice::Overwrite:
        break;
      case TChangedOnDiskChoice::Cancel:
        saveCancelled_ = true;
        return false;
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
  // The copy of the work now saved goes, and so does one left under the old name.
  removeRecoveryCopy(fileName_);
  removeRecoveryCopy(path);
  fileName_ = path;
  damaged_ = false;
  markClean();
  updateFileStatus();
  AddRecentFile(path);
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
    updateFileStatus();
    RefreshView();
    return;
  }
  removeRecoveryCopy(previous);
  markClean();
  if (document_->Count() > 0) {
    TZYRPanel* panel = document_->Get(0);
    RunDisabled([panel] { ConnectPanel(*panel, true); });
  }
  RefreshView();
  ShowFreeSpace();
  resetUndo();
}

void TMainForm::Hors1Click() {
  if (!maybeSaveChanges()) return;
  ReopenLastFile(true);
}

void TMainForm::New1Click() {
  if (!maybeSaveChanges()) return;
  // The new panel talks to the controller the first one did, by the same way.
  const int port = document_->Count() == 0 ? 1 : ComPort;
  const TZYRPanel defaults;
  const TZYRPanel& first = document_->Count() > 0 ? *document_->Get(0) : defaults;
  const int linkType = first.LinkType;
  const int baudRate = first.BaudRate;
  const QString address = first.IPAddr;
  const int ipPort = first.IPPort;
  const int readPolls = first.ReadPolls;
  forgetDocumentViews();
  removeRecoveryCopy(fileName_);
  document_->Clear();
  TZYRPanel* panel = document_->NewPanel();
  panel->Name = document_->UniquePanelName();
  panel->LinkType = linkType;
  panel->BaudRate = baudRate;
  panel->IPAddr = address;
  panel->IPPort = ipPort;
  panel->ReadPolls = readPolls;
  ComPort = port;
  // Untitled: Save asks for a name, so the file last used is never written over by accident.
  fileName_.clear();
  damaged_ = false;
  updateFileStatus();
  RunDisabled([panel] { ConnectPanel(*panel, true); });
  RefreshView();
  markClean();
  resetUndo();
}

void TMainForm::Open1Click() {
  if (!maybeSaveChanges()) return;
  startInProgramFolder(fileName_);
  const QString path = AppPrompts().ChooseOpenFile(kFilter);
  if (path.isEmpty()) return;
  openChosenFile(path);
}

void TMainForm::OpenRecentFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    if (AppPrompts().AskYesNo(
            tr("%1 no longer exists.\nRemove it from the recent files?").arg(nativePath(path)))) {
      RemoveRecentFile(path);
    }
    return;
  }
  if (!maybeSaveChanges()) return;
  openChosenFile(path);
}

void TMainForm::openChosenFile(const QString& path) {
  const QString previous = fileName_;
  fileName_ = path;
  if (!loadFile(path, false)) {
    fileName_ = previous;
    updateFileStatus();
    RefreshView();
    return;
  }
  removeRecoveryCopy(previous);
  markClean();
  writeLastFile();
  if (document_->Count() > 0) {
    TZYRPanel* panel = document_->Get(0);
    RunDisabled([panel] { ConnectPanel(*panel, true); });
  }
  RefreshView();
  ShowFreeSpace();
  resetUndo();
}

bool TMainForm::Save1Click() {
  CommitEditor();
  if (fileName_.isEmpty()) return Saveas1Click();
  if (damaged_ && QFileInfo::exists(fileName_)) {
    switch (AppPrompts().AskDamagedSave(fileName_)) {
      case TDamagedSaveChoice::SaveAs:
        return Saveas1Click();
      case TDamagedSaveChoice::Overwrite:
        return saveTo(fileName_);
      case TDamagedSaveChoice::Keep:
        return false;
      case TDamagedSaveChoice::Cancel:
        saveCancelled_ = true;
        return false;
    }
  }
  return saveTo(fileName_);
}

bool TMainForm::Saveas1Click() {
  CommitEditor();
  startInProgramFolder(fileName_);
  QString path = AppPrompts().ChooseSaveFile(kFilter);
  if (path.isEmpty()) {
    saveCancelled_ = true;
    return false;
  }
  if (QFileInfo(path).suffix().toLower() != QStringLiteral("zyr")) path += QStringLiteral(".zyr");
  return saveTo(path);
}

// Every question on the way out can be cancelled (its Cancel, Escape or its close button): the
// window then stays open, nothing is written and the recovery copy stays.
bool TMainForm::saveOnClose() {
  saveFailed_ = false;
  saveCancelled_ = false;
  if (fileName_.isEmpty()) {
    // An untitled document is written only where the operator names, and only when it holds
    // something of the operator's.
    if (!IsModified()) {
      removeRecoveryCopy(fileName_);
      return true;
    }
    switch (AppPrompts().AskSaveChanges(DocumentName(), true)) {
      case TSaveChangesChoice::Save:
        return Saveas1Click();
      case TSaveChangesChoice::Discard:
        removeRecoveryCopy(fileName_);
        return true;
      case TSaveChangesChoice::Cancel:
        break;
    }
    return false;
  }
  // The operator left this program's recovery copy for later: an unchanged document is not
  // written, so the program file stays older than the copy and the copy is offered again.
  if (holdsRecoveryCopyOf(fileName_) && !IsModified()) return true;
  if (damaged_ && QFileInfo::exists(fileName_)) {
    switch (AppPrompts().AskDamagedSave(fileName_)) {
      case TDamagedSaveChoice::SaveAs:
        Saveas1Click();
        break;
      case TDamagedSaveChoice::Overwrite:
        saveTo(fileName_);
        break;
      case TDamagedSaveChoice::Keep:
        break;
      case TDamagedSaveChoice::Cancel:
        return false;
    }
  } else {
    saveTo(fileName_);
  }
  if (saveCancelled_) return false;
  if (!saveFailed_) {
    removeRecoveryCopy(fileName_);
    return true;
  }
  // The failure was reported with its reason; the work is still in the window, and its
  // recovery copy stays when the operator closes all the same.
  return AppPrompts().AskYesNo(tr("The program was not saved. Close Lumivox anyway?"));
}

namespace {
QString heldKey(const QString& programPath) {
  return programPath.isEmpty() ? QString() : QFileInfo(programPath).absoluteFilePath();
}
}  // namespace

void TMainForm::removeRecoveryCopy(const QString& programPath) {
  // A copy the operator left for later stays until the operator decides.
  if (holdsRecoveryCopyOf(programPath)) return;
  RemoveRecoveryCopy(programPath);
}

bool TMainForm::holdsRecoveryCopyOf(const QString& programPath) const {
  return heldRecoveryCopies_.contains(heldKey(programPath));
}

void TMainForm::SaveRecoveryCopy() {
  if (closing_ || !IsModified()) return;
  // New work does not overwrite a copy left for later: that one moves out of the way first.
  const QString copyPath = RecoveryCopyPath(fileName_);
  const QString held = heldRecoveryCopies_.value(heldKey(fileName_));
  if (!held.isEmpty() &&
      QFileInfo(held).absoluteFilePath() == QFileInfo(copyPath).absoluteFilePath()) {
    const QString kept = KeepRecoveryCopyAside(copyPath);
    if (kept.isEmpty()) {
      statusBar()->showMessage(tr("No recovery copy: an earlier one waits to be restored in %1")
                                   .arg(nativePath(copyPath)),
                               10000);
      return;
    }
    heldRecoveryCopies_[heldKey(fileName_)] = kept;
  }
  QByteArray programBytes;
  simulated_->WithRealLinks([&] { programBytes = SaveProgramData(*document_); });
  const QString error = WriteRecoveryCopy(fileName_, programBytes);
  // Not worth a box in the operator's face every 30 s; the status bar says it.
  if (!error.isEmpty()) statusBar()->showMessage(tr("No recovery copy: %1").arg(error), 10000);
}

void TMainForm::offerRecoveryCopies() {
  std::vector<TSetAsideCopy> setAside;
  const std::vector<TRecoveryCopy> copies = PendingRecoveryCopies(&setAside);
  for (const TSetAsideCopy& aside : setAside) {
    const QString where = aside.setAsidePath.isEmpty()
                              ? tr("It could not be renamed and stays where it is.")
                              : tr("It was set aside as %1.").arg(nativePath(aside.setAsidePath));
    AppPrompts().ShowWarning(
        tr("The recovery copy %1 cannot be restored: %2\n%3 Nothing was restored from it.")
            .arg(nativePath(aside.copyPath), aside.reason, where));
  }
  for (const TRecoveryCopy& copy : copies) {
    const QString name =
        copy.programPath.isEmpty() ? tr("an untitled program") : nativePath(copy.programPath);
    const QString text =
        tr("Lumivox was not closed normally. Changes to %1 that were not saved are kept in a "
           "recovery copy of %2.\n\nRestore them?")
            .arg(name, QLocale().toString(copy.written, QLocale::ShortFormat));
    const TRestoreChoice choice = AppPrompts().AskRestoreRecovery(text);
    if (choice == TRestoreChoice::Later) {
      heldRecoveryCopies_.insert(heldKey(copy.programPath), copy.copyPath);
      continue;
    }
    if (choice == TRestoreChoice::Discard) {
      RemoveRecoveryCopy(copy);
      continue;
    }
    QByteArray programBytes;
    QString error;
    TZYRPanels restored;
    if (!ReadInputFile(copy.copyPath, kMaxProgramFileSize, programBytes, error)) {
      AppPrompts().ShowWarning(
          tr("The recovery copy %1 cannot be read.\n%2").arg(nativePath(copy.copyPath), error));
      continue;
    }
    const TProgramFileResult loaded = LoadProgramData(programBytes, restored);
    if (!loaded.ok || loaded.damaged) {
      AppPrompts().ShowWarning(tr("The recovery copy %1 cannot be read.\n%2")
                                   .arg(nativePath(copy.copyPath), loaded.message));
      continue;
    }
    forgetDocumentViews();
    LoadProgramData(programBytes, *document_);
    fileName_ = copy.programPath;
    if (!fileName_.isEmpty() && !mayHoldRestoredWork(fileName_)) {
      AppPrompts().ShowWarning(
          tr("%1 is not a Lumivox program file; the restored work is kept as an untitled "
             "program.")
              .arg(nativePath(fileName_)));
      fileName_.clear();
      // The work stays safe under the untitled document's copy until it is saved.
      if (WriteRecoveryCopy(QString(), programBytes).isEmpty()) RemoveRecoveryCopy(copy);
    }
    damaged_ = false;
    // The program file on disk is what a later save must find unchanged: the restored work is
    // not in it.
    diskKnown_ = !fileName_.isEmpty();
    diskDigest_ = diskKnown_ ? FileDigest(fileName_) : QByteArray();
    // Restored work is unsaved work until the operator saves it.
    cleanFingerprint_.clear();
    setWindowModified(true);
    updateFileStatus();
    BuildProgramTree();
    resetUndo();
    return;
  }
}
