// The common part of the editors of pages the controller fills in from a text template
// (date/time, temperature, count-down): the template control, typed text stored by a timer,
// a picked preset stored at once, and the page's own controls enabled only while a page is
// attached.
#pragma once

#include <initializer_list>
#include <vector>

#include "app/editors/grid_editor_base.h"

class QComboBox;
class QLineEdit;
class QTimer;
class TZYRLiveText;

class TTemplateEditorBase : public TGridEditorBase {
  Q_OBJECT

 protected:
  // `timerMs`: how long after the last key typed text is stored (or, not single-shot, how
  // often the preview advances).
  TTemplateEditorBase(TWindowHost& host, const QString& name, int timerMs, bool singleShot);

  // The template control: an editable list of `presets` ("FormatBox"; picking a preset stores
  // it at once), or a line edit the editor made.
  QComboBox* addTemplateBox(const QStringList& presets);
  void setTemplateControl(QLineEdit* edit);
  // The controls that are enabled only while a page is attached.
  void setPageControls(std::initializer_list<QWidget*> controls);
  void enablePageControls(bool on);

  // The attached page as a template page (null when none).
  TZYRLiveText* livePage() const;
  QString typedTemplate() const;
  // Fills the template control without counting it as typing.
  void showTemplate(const QString& text);
  // Stores the typed template into the page when it differs; true when it did.
  bool storeTypedTemplate();
  // Stops the timer, forgets the page and disables the page's controls.
  void detachTemplatePage();

  QTimer* timer_ = nullptr;
  bool loading_ = false;

 private:
  void templateEdited();
  void templatePicked(int index);

  QComboBox* box_ = nullptr;
  QLineEdit* edit_ = nullptr;
  std::vector<QWidget*> controls_;
};
