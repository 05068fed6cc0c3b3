// One step of the window's undo history: the document before and after an operator's edit.
// Pushing a step does not apply it again (the edit is already in the document); undo and redo
// hand the state to the window, which puts it back and shows the node that was selected.
#pragma once

#include <QList>
#include <QUndoCommand>
#include <functional>

#include "model/document_state.h"

class TDocumentStep : public QUndoCommand {
 public:
  // Puts the document in a state and selects the tree node at a path of child indices.
  using TRestore = std::function<void(const TDocumentState&, const QList<int>&)>;

  TDocumentStep(const QString& text, TDocumentState before, QList<int> beforeSelection,
                TDocumentState after, QList<int> afterSelection, TRestore restore)
      : QUndoCommand(text),
        before_(std::move(before)),
        after_(std::move(after)),
        beforeSelection_(std::move(beforeSelection)),
        afterSelection_(std::move(afterSelection)),
        restore_(std::move(restore)) {}

  void undo() override { restore_(before_, beforeSelection_); }
  void redo() override {
    if (pushed_) {
      pushed_ = false;
      return;
    }
    restore_(after_, afterSelection_);
  }

 private:
  TDocumentState before_;
  TDocumentState after_;
  QList<int> beforeSelection_;
  QList<int> afterSelection_;
  TRestore restore_;
  bool pushed_ = true;
};
