// The window's prompts: the message boxes and questions of the shared seam, plus what only the
// window asks (OK/Cancel questions, file choices, what to do with a damaged program file).
// TWidgetPrompts shows them as dialogs; tests install a recorder that answers.
#pragma once

#include <QString>

#include "model/prompts.h"

class QWidget;

// The answer to "this program file was damaged when it was opened; how should it be saved?"
enum class TDamagedSaveChoice {
  SaveAs,     // choose another file and save there
  Overwrite,  // replace the damaged file with what was read of it
  Keep,       // write nothing; the damaged file stays as it is
  Cancel,     // write nothing and go no further (the window stays open when closing)
};

// The answer to "Save changes to NAME?" before the document is replaced or closed.
enum class TSaveChangesChoice {
  Save,     // save first (choosing a name when the document has none)
  Discard,  // go on without saving
  Cancel,   // change nothing
};

// The answer to the recovery question at start-up.
enum class TRestoreChoice {
  Restore,  // load the copy's work into the window
  Discard,  // delete the copy
  Later,    // leave the copy and the program file as they are; the copy is offered again
};

// The answer to "this program file was changed on disk since the window read or saved it".
enum class TChangedOnDiskChoice {
  Reload,     // drop the window's version and read the file as it is now
  SaveAs,     // keep both: save the window's version under another name
  Overwrite,  // replace the file with the window's version
  Cancel,     // write nothing and go no further (the window stays open when closing)
};

class TAppPrompts : public TUserPrompts {
 public:
  // A warning or an error: same as ShowMessage, with a warning icon.
  virtual void ShowWarning(const QString& text, const QString& caption = QString()) {
    ShowMessage(text, caption);
  }
  virtual bool AskOkCancel(const QString& text, const QString& caption = QString()) = 0;
  // The chosen path, or empty text when the choice was cancelled.
  virtual QString ChooseOpenFile(const QString& filter) = 0;
  virtual QString ChooseSaveFile(const QString& filter) = 0;
  virtual TDamagedSaveChoice AskDamagedSave(const QString& path) = 0;
  // `name` is the file name or "Untitled"; `untitled`: saving means choosing a name first.
  // Prompts that do not ask go on without saving, as the window did before it asked.
  virtual TSaveChangesChoice AskSaveChanges(const QString& name, bool untitled) {
    (void)name;
    (void)untitled;
    return TSaveChangesChoice::Discard;
  }
  // A recovery copy holds unsaved work from a run that did not end normally. Prompts that do
  // not ask discard it.
  virtual TRestoreChoice AskRestoreRecovery(const QString& text) {
    (void)text;
    return TRestoreChoice::Discard;
  }
  // The card's parameters or zones differ from the panel's: true takes the card's ("Use the
  // card's"), false keeps the program's. Prompts that do not ask take the card's, as the window
  // did before it asked.
  virtual bool AskUseCardSettings(const QString& text) {
    (void)text;
    return true;
  }
  virtual TChangedOnDiskChoice AskChangedOnDisk(const QString& path) = 0;
};

// The installed window prompts (a TWidgetPrompts until one is installed). Installing also
// installs them as the shared seam's prompts, so the send flows speak through them.
TAppPrompts& AppPrompts();
void SetAppPrompts(TAppPrompts* prompts);

// `text` as the window shows it: the shared send flows' and the controller search's English
// headlines in the window's language, line by line; other lines as they are.
QString ShownText(const QString& text);

class TWidgetPrompts : public TAppPrompts {
 public:
  // Boxes are owned by `parent` (the main window) when it is set, else by the active window.
  void SetParentWidget(QWidget* parent) { parent_ = parent; }

  void ShowMessage(const QString& text, const QString& caption = QString()) override;
  void ShowWarning(const QString& text, const QString& caption = QString()) override;
  bool AskYesNo(const QString& text, const QString& caption = QString()) override;
  bool AskOkCancel(const QString& text, const QString& caption = QString()) override;
  QString ChooseOpenFile(const QString& filter) override;
  QString ChooseSaveFile(const QString& filter) override;
  TDamagedSaveChoice AskDamagedSave(const QString& path) override;
  TSaveChangesChoice AskSaveChanges(const QString& name, bool untitled) override;
  TRestoreChoice AskRestoreRecovery(const QString& text) override;
  bool AskUseCardSettings(const QString& text) override;
  TChangedOnDiskChoice AskChangedOnDisk(const QString& path) override;
  void ShowReport(const QString& text, const QString& detail,
                  const QString& caption = QString()) override;

 private:
  QWidget* parentWidget() const;
  QWidget* parent_ = nullptr;
};
