/*
 * Holds the template control and change timer shared by the template-page editors. A derived
 * editor makes the control with addTemplateBox or setTemplateControl, names its page controls,
 * connects timer_ to its own handler and calls detachTemplatePage when no page is shown. Typing
 * goes through templateEdited, which trims the text and restarts timer_. Picking a preset goes
 * through templatePicked, which stores the preset and refreshes the preview at once. loading_
 * tells the typing handler when text comes from the program rather than the operator.
 */
#include "app/editors/template_editor_base.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "app/window_host.h"
#include "model/live_items.h"

namespace {
// Characters a template may have in the editor.
constexpr int kMaxTemplateLength = 256;
}  // namespace

TTemplateEditorBase::TTemplateEditorBase(TWindowHost& host, const QString& name, int timerMs,
                                         bool singleShot)
    : TGridEditorBase(host, name) {
  timer_ = MakeChangeTimer(this, timerMs, singleShot);
}

QComboBox* TTemplateEditorBase::addTemplateBox(const QStringList& presets) {
  box_ = new QComboBox(this);
  box_->setObjectName(QStringLiteral("FormatBox"));
  box_->setEditable(true);
  // NoInsert keeps Enter from adding typed text to the list, so the list holds only the presets.
  box_->setInsertPolicy(QComboBox::NoInsert);
  box_->addItems(presets);
  connect(box_, &QComboBox::editTextChanged, this, &TTemplateEditorBase::templateEdited);
  // activated is emitted only for the operator's choice, not for setEditText, so templatePicked
  // sees real picks only.
  connect(box_, &QComboBox::activated, this, &TTemplateEditorBase::templatePicked);
  return box_;
}

void TTemplateEditorBase::setTemplateControl(QLineEdit* edit) {
  edit_ = edit;
  connect(edit, &QLineEdit::textChanged, this, &TTemplateEditorBase::templateEdited);
}

void TTemplateEditorBase::setPageControls(std::initializer_list<QWidget*> controls) {
  controls_.assign(controls);
}

void TTemplateEditorBase::enablePageControls(bool on) {
  for (QWidget* w : controls_) w->setEnabled(on);
}

TZYRLiveText* TTemplateEditorBase::livePage() const { return dynamic_cast<TZYRLiveText*>(item_); }

QString TTemplateEditorBase::typedTemplate() const {
  // The box is read when both controls exist; with neither, the template is empty.
  return box_ ? box_->currentText() : edit_ ? edit_->text() : QString();
}

void TTemplateEditorBase::showTemplate(const QString& text) {
  // Restoring the earlier value lets a caller that already set loading_, as LoadPage does, keep it
  // set after this returns.
  const bool wasLoading = loading_;
  loading_ = true;
  if (box_) box_->setEditText(text);
  if (edit_) edit_->setText(text);
  loading_ = wasLoading;
}

bool TTemplateEditorBase::storeTypedTemplate() {
  TZYRLiveText* live = livePage();
  const QString typed = typedTemplate();
  // Equal text returns false, so a timer that fires with no real change leaves the page as it was.
  if (!live || typed == live->Template) return false;
  live->Template = typed;
  return true;
}

void TTemplateEditorBase::detachTemplatePage() {
  timer_->stop();
  detach();
  enablePageControls(false);
}

void TTemplateEditorBase::templateEdited() {
  if (loading_) return;
  // Cut here rather than by the edit's own length limit, which drops a long paste silently.
  const QString typed = typedTemplate();
  // Example: a 300-character paste is cut to 256 and the note says 44 were left out. showTemplate
  // sets loading_, so the nested edit signal returns at once.
  if (typed.size() > kMaxTemplateLength) {
    showTemplate(typed.left(kMaxTemplateLength));
    Host.ShowStatusNote(tr("Text cut at %1 characters, the most a page's format holds: %2 "
                           "characters were left out.")
                            .arg(kMaxTemplateLength)
                            .arg(typed.size() - kMaxTemplateLength));
  }
  // Without a page the text is only trimmed and the timer is not started.
  if (!item_) return;
  timer_->start();
}

void TTemplateEditorBase::templatePicked(int index) {
  TZYRLiveText* live = livePage();
  if (!live || index < 0 || !box_) return;
  live->Template = box_->itemText(index);
  box_->setEditText(live->Template);
  refreshPreview();
}
