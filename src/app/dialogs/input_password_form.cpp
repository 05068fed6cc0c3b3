/*
 * Defines the access code dialog and the process-wide kept code it feeds. The dialog only collects
 * masked text; callers read Text() after it is accepted and store it through AccessCodes::SetKept.
 * Later checks compare Kept() with the basic and full codes read from the settings.
 */
#include "app/dialogs/input_password_form.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/app_settings.h"

TInputPasswordForm::TInputPasswordForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InputPasswordForm"));
  setWindowTitle(tr("PassWord"));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("TntEdit1"));
  edit_->setEchoMode(QLineEdit::Password);
  // Every typed character shows as "*", whatever the style's own mask character is.
  edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  // The hints ask input methods not to show, learn or predict the typed code.
  edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  // The field is made wide enough for 24 mask characters.
  edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('*')) * 24);
  auto* buttons = new QDialogButtonBox(this);
  enter_ = buttons->addButton(tr("Enter"), QDialogButtonBox::AcceptRole);
  enter_->setObjectName(QStringLiteral("TntButton1"));
  cancel_ = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel_->setObjectName(QStringLiteral("TntButton2"));
  enter_->setDefault(true);
  connect(enter_, &QPushButton::clicked, this, &TInputPasswordForm::TntButton1Click);
  connect(cancel_, &QPushButton::clicked, this, &TInputPasswordForm::TntButton2Click);
  // Says what is asked for and where the codes come from, so an operator without them knows whom
  // to ask.
  auto* prompt = new QLabel(tr("Access code for the card's hardware settings.\nThe basic code "
                               "opens the settings, the full code also the advanced ones; both "
                               "are set in Config.ini, section [ACCESS]."),
                            this);
  prompt->setObjectName(QStringLiteral("PromptLabel"));
  prompt->setWordWrap(true);
  prompt->setBuddy(edit_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Focus goes to the field so the code can be typed at once, and pressing Enter triggers the
  // default Enter button.
  edit_->setFocus();
}

QString TInputPasswordForm::Text() const { return edit_->text(); }

namespace AccessCodes {
namespace {
// The kept code lives in a function-local static that is created on first use and shared by every
// caller for the rest of the process; Reset empties it.
QString& kept() {
  static QString text;
  return text;
}

}  // namespace

QString BasicCode() { return BasicAccessCode(); }
QString FullCode() { return FullAccessCode(); }

QString Kept() { return kept(); }
void SetKept(const QString& text) { kept() = text; }
void Reset() { kept().clear(); }
}  // namespace AccessCodes
