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

QComboBox* TTemplateEditorBase::AddTemplateBox(const QStringList& presets) {
  box_ = new QComboBox(this);
  box_->setObjectName(QStringLiteral("FormatBox"));
  box_->setEditable(true);
  box_->setInsertPolicy(QComboBox::NoInsert);
  box_->addItems(presets);
  connect(box_, &QComboBox::editTextChanged, this, &TTemplateEditorBase::TemplateEdited);
  connect(box_, &QComboBox::activated, this, &TTemplateEditorBase::TemplatePicked);
  return box_;
}

void TTemplateEditorBase::SetTemplateControl(QLineEdit* edit) {
  edit_ = edit;
  connect(edit, &QLineEdit::textChanged, this, &TTemplateEditorBase::TemplateEdited);
}

void TTemplateEditorBase::SetPageControls(std::initializer_list<QWidget*> controls) {
  controls_.assign(controls);
}

void TTemplateEditorBase::EnablePageControls(bool on) {
  for (QWidget* w : controls_) w->setEnabled(on);
}

TZYRLiveText* TTemplateEditorBase::LivePage() const { return dynamic_cast<TZYRLiveText*>(item_); }

QString TTemplateEditorBase::TypedTemplate() const {
  return box_ ? box_->currentText() : edit_ ? edit_->text() : QString();
}

void TTemplateEditorBase::ShowTemplate(const QString& text) {
  const bool wasLoading = loading_;
  loading_ = true;
  if (box_) box_->setEditText(text);
  if (edit_) edit_->setText(text);
  loading_ = wasLoading;
}

bool TTemplateEditorBase::StoreTypedTemplate() {
  TZYRLiveText* live = LivePage();
  const QString typed = TypedTemplate();
  if (!live || typed == live->Template) return false;
  live->Template = typed;
  return true;
}

void TTemplateEditorBase::DetachTemplatePage() {
  timer_->stop();
  Detach();
  EnablePageControls(false);
}

void TTemplateEditorBase::TemplateEdited() {
  if (loading_) return;
  // Cut here rather than by the edit's own length limit, which drops a long paste silently.
  const QString typed = TypedTemplate();
  if (typed.size() > kMaxTemplateLength) {
    ShowTemplate(typed.left(kMaxTemplateLength));
    Host.ShowStatusNote(tr("Text cut at %1 characters, the most a page's format holds: %2 "
                           "characters were left out.")
                            .arg(kMaxTemplateLength)
                            .arg(typed.size() - kMaxTemplateLength));
  }
  if (!item_) return;
  timer_->start();
}

void TTemplateEditorBase::TemplatePicked(int index) {
  TZYRLiveText* live = LivePage();
  if (!live || index < 0 || !box_) return;
  live->Template = box_->itemText(index);
  box_->setEditText(live->Template);
  RefreshPreview();
}
