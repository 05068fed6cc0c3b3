// The common part of the editors whose pages are filled from documents and files (table,
// audio, rich text, image, GIF): the property editor on top, the send buttons below, the page
// and panel being edited, attaching and detaching them, and reading and writing the files the
// operator names in the editor's file dialogs.
#pragma once

#include <QByteArray>
#include <QString>

#include "app/editors/editor_parts.h"
#include "app/editors/page_editor.h"

class QBoxLayout;
class TSendMsgPropertyFrame;

class TItemEditorBase : public TPageEditor {
  Q_OBJECT

 public:
  TSendMsgPropertyFrame* PropertyFrame() const { return property_; }
  const TSendButtons& Buttons() const { return buttons_; }

 protected:
  // Names the editor and creates its property editor (first, so it leads the tab order).
  TItemEditorBase(TWindowHost& host, const QString& name);

  // Adds the send buttons at the bottom of `layout`.
  void addButtons(QBoxLayout* layout);
  // Attaches the property editor to `page`, remembers the panel and enables the buttons.
  void attachShared(TZYRSendMsg* page, TZYRPanel* panel);
  // Clears the panel preview when it shows `page` and `clearPreview` is set, forgets the
  // panel, detaches the property editor and disables the buttons.
  void detachShared(TZYRSendMsg* page, bool clearPreview);

  // Reads a file the operator chose (an ordinary file of at most `maxSize` bytes) into `data`;
  // false after telling the operator why not. A pipe or a device is refused at once, so the
  // window never waits on one.
  static bool readChosenFile(const QString& path, qint64 maxSize, QByteArray& data);
  // Takes an edited document into `stored` unless the program file could not load it back; then
  // the page keeps the last one that fits, and the operator is told once per attempt
  // (`refusalTold`) why.
  static void storeEditedSource(const QByteArray& source, QByteArray& stored, bool& refusalTold);
  // Writes `data` to the file the operator chose, replacing it whole or not at all; false
  // after telling the operator why not.
  static bool writeChosenFile(const QString& path, const QByteArray& data);

  TZYRPanel* panel_ = nullptr;
  TSendMsgPropertyFrame* property_ = nullptr;
  TSendButtons buttons_;
};

// The same with the page typed as the editor's own page kind.
template <class Item>
class TItemEditor : public TItemEditorBase {
 protected:
  using TItemEditorBase::TItemEditorBase;

  void attach(Item* item, TZYRPanel* panel) {
    attachShared(item, panel);
    item_ = item;
  }
  void detach(bool clearPreview) {
    Item* was = item_;
    item_ = nullptr;
    detachShared(was, clearPreview);
  }

  Item* item_ = nullptr;
};
