// The user-prompt seam: message boxes and questions. The window installs dialogs, the CLI
// prints to stderr, tests install a recorder that answers and remembers the texts.
#pragma once

#include <QString>

class TUserPrompts {
 public:
  virtual ~TUserPrompts() = default;
  virtual void ShowMessage(const QString& text, const QString& caption = QString()) = 0;
  virtual bool AskYesNo(const QString& text, const QString& caption = QString()) = 0;
  // A message with a second line saying which panel, where and why ("PANEL1 at
  // 127.0.0.1:5999: connection refused"). The window shows the line under the message; prompts
  // that keep no such line get both lines as one text.
  virtual void ShowReport(const QString& text, const QString& detail,
                          const QString& caption = QString()) {
    ShowMessage(detail.isEmpty() ? text : text + QLatin1Char('\n') + detail, caption);
  }
};

// The installed prompts (never null: a stderr printer answering "no" until one is installed).
TUserPrompts& Prompts();
// Installs `prompts` (not owned); null restores the stderr printer.
void SetPrompts(TUserPrompts* prompts);
