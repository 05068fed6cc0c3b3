// TInputPasswordForm, "PassWord": asks for the access code of the hardware settings. The typed
// text is masked, and it is never logged or shown. The access codes and the text accepted last
// (kept for the whole run) live here too.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class TInputPasswordForm : public QDialog {
  Q_OBJECT

 public:
  explicit TInputPasswordForm(QWidget* parent = nullptr);
  // What was typed (only meaningful after "Enter").
  QString Text() const;
  QLineEdit* Edit() const { return edit_; }

  // "Enter": accepts the typed code.
  void TntButton1Click() { accept(); }
  // "Cancel": closes without a code.
  void TntButton2Click() { reject(); }

 private:
  QLineEdit* edit_;
  QPushButton* enter_;
  QPushButton* cancel_;
};

namespace AccessCodes {
// The basic code, from Config.ini ("ACCESS", "BasicCode"; "168" when unset): opens the hardware
// settings without the advanced controls.
QString BasicCode();
// The full code, from Config.ini ("ACCESS", "FullCode"; "402957" when unset): opens them with
// the advanced controls.
QString FullCode();
// The access text accepted last in this run (empty at start).
QString Kept();
void SetKept(const QString& text);
// Back to the start of a run (for tests).
void Reset();
}  // namespace AccessCodes
