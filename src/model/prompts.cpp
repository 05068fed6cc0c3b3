/*
 * Keeps one process-wide prompts pointer: Prompts() returns the installed object or, while none is
 * installed, a static printer that writes each text to stderr.
 */
#include "model/prompts.h"

#include <cstdio>

namespace {
class TStderrPrompts : public TUserPrompts {
 public:
  void ShowMessage(const QString& text, const QString&) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  }
  bool AskYesNo(const QString& text, const QString&) override {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // A printer cannot hear an answer, so every question counts as no.
    return false;
  }
};

TStderrPrompts& stderrPrompts() {
  static TStderrPrompts prompts;
  return prompts;
}

TUserPrompts*& installed() {
  static TUserPrompts* prompts = nullptr;
  return prompts;
}
}  // namespace

TUserPrompts& Prompts() { return installed() ? *installed() : stderrPrompts(); }

void SetPrompts(TUserPrompts* prompts) { installed() = prompts; }
