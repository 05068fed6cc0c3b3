/*
 * Supplies the steps that the file-backed page editors share. These are wiring the property editor
 * and send buttons to a page, undoing that on detach, and reading, writing and size-checking the
 * documents the operator supplies. Each failing file step returns false after a warning prompt. A
 * refused document size leaves the caller's stored copy as it was.
 */
#include "app/editors/item_editor_base.h"

#include <QBoxLayout>
#include <QFileInfo>

#include "app/preview_frame.h"
#include "app/property_frame.h"
#include "app/widget_prompts.h"
#include "app/window_host.h"
#include "model/input_file.h"
#include "model/program_file.h"
#include "model/safe_output.h"

TItemEditorBase::TItemEditorBase(TWindowHost& host, const QString& name) : TPageEditor(host) {
  setObjectName(name);
  property_ = new TSendMsgPropertyFrame(this);
}

void TItemEditorBase::addButtons(QBoxLayout* layout) {
  buttons_ = AddSendButtons(this, Host, layout);
}

void TItemEditorBase::attachShared(TZYRSendMsg* page, TZYRPanel* panel) {
  property_->AttachItem(page, panel);
  panel_ = panel;
  buttons_.SetEnabled(true);
}

void TItemEditorBase::detachShared(TZYRSendMsg* page, bool clearPreview) {
  // Both page and the preview's current item are checked, so a preview that shows some other page
  // stays as it is.
  if (clearPreview && page && Host.Preview().Item() == page) Host.Preview().ClearPreview();
  panel_ = nullptr;
  property_->DetachItem();
  buttons_.SetEnabled(false);
}

bool TItemEditorBase::readChosenFile(const QString& path, qint64 maxSize, QByteArray& data) {
  QString error;
  if (ReadInputFile(path, maxSize, data, error)) return true;
  AppPrompts().ShowWarning(error, QStringLiteral("Lumivox"));
  return false;
}

bool TItemEditorBase::writeChosenFile(const QString& path, const QByteArray& data) {
  // A pipe would hold the window until something reads it; the editors write ordinary files.
  const QFileInfo target(path);
  QString error;
  // Anything that exists but is neither a file nor a directory is refused before TSafeOutput is
  // created.
  if (target.exists() && !target.isFile() && !target.isDir())
    error = tr("It is a pipe, device or socket, not a file; nothing was written.");
  if (error.isEmpty()) {
    TSafeOutput out(path);
    // Short-circuits: Write runs only after Open succeeds and Commit only after Write, so the
    // first failure's text becomes the error.
    if (!out.Open() || !out.Write(data) || !out.Commit()) error = out.ErrorString();
  }
  if (error.isEmpty()) return true;
  AppPrompts().ShowWarning(tr("%1 could not be written.\n%2").arg(path, error),
                           QStringLiteral("Lumivox"));
  return false;
}

void TItemEditorBase::storeEditedSource(const QByteArray& source, QByteArray& stored,
                                        bool& refusalTold) {
  // An empty refusal text means the size is accepted.
  const QString why = StoredSourceRefusal(source.size());
  if (why.isEmpty()) {
    // Clearing the flag after an accepted source makes the next oversized edit warn again.
    refusalTold = false;
    stored = source;
    return;
  }
  // A run of refusals shows one warning, and stored keeps its last accepted value throughout.
  if (refusalTold) return;
  refusalTold = true;
  AppPrompts().ShowWarning(tr("This page cannot store its document: %1. The last change is not "
                              "stored; remove pictures or text to make it smaller.")
                               .arg(why),
                           QStringLiteral("Lumivox"));
}
