#include "app/dialogs/input_password_form.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "model/app_home.h"

TInputPasswordForm::TInputPasswordForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InputPasswordForm"));
  setWindowTitle(QStringLiteral("PassWord"));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(QStringLiteral("TntEdit1"));
  edit_->setEchoMode(QLineEdit::Password);
  // Every typed character shows as "*", whatever the style's own mask character is.
  edit_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QLatin1Char('*')) * 24);
  auto* buttons = new QDialogButtonBox(this);
  enter_ = buttons->addButton(QStringLiteral("Enter"), QDialogButtonBox::AcceptRole);
  enter_->setObjectName(QStringLiteral("TntButton1"));
  cancel_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cancel_->setObjectName(QStringLiteral("TntButton2"));
  enter_->setDefault(true);
  connect(enter_, &QPushButton::clicked, this, &TInputPasswordForm::TntButton1Click);
  connect(cancel_, &QPushButton::clicked, this, &TInputPasswordForm::TntButton2Click);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  edit_->setFocus();
}

QString TInputPasswordForm::Text() const { return edit_->text(); }

namespace AccessCodes {
namespace {
QString& kept() {
  static QString text;
  return text;
}

QString setting(const QString& key, const QString& fallback) {
  QSettings ini(QDir(AppHomeDir()).filePath(QStringLiteral("Config.ini")), QSettings::IniFormat);
  const QString code = ini.value(QStringLiteral("ACCESS/") + key, fallback).toString();
  // An empty setting would let an empty field in; it means the default.
  return code.isEmpty() ? fallback : code;
}
}  // namespace

QString BasicCode() { return setting(QStringLiteral("BasicCode"), QStringLiteral("168")); }
QString FullCode() { return setting(QStringLiteral("FullCode"), QStringLiteral("402957")); }

QString Kept() { return kept(); }
void SetKept(const QString& text) { kept() = text; }
void Reset() { kept().clear(); }
}  // namespace AccessCodes
