// The user-prompt seam: message boxes and questions. The window installs dialogs, the CLI
// prints to stderr, tests install a recorder that answers and remembers the texts.
#pragma once

#include <QString>

class TUserPrompts {
 public:
  virtual ~TUserPrompts() = default;
  virtual void ShowMessage(const QString& text, const QString& caption = QString()) = 0;
  virtual bool AskYesNo(const QString& text, const QString& caption = QString()) = 0;
};

// The installed prompts (never null: a stderr printer answering "no" until one is installed).
TUserPrompts& Prompts();
// Installs `prompts` (not owned); null restores the stderr printer.
void SetPrompts(TUserPrompts* prompts);
