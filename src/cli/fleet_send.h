// send --all-panels: every panel of a program over its own stored link, each in a lumivox-cli
// process of its own so one sign's transfer cannot disturb another's.
#pragma once

#include <QString>

class CliContext;
class TZYRPanel;

// Set to 1 in the environment of a fleet child whose panel draws no text: lumivox-cli then
// starts as a core application, without the platform plug-in and fonts.
constexpr const char* kChildWithoutFontsVariable = "LUMIVOX_CLI_NO_FONTS";

// True when sending `panel` draws text (rich text, table or audio pages) and so needs fonts.
bool PanelNeedsFonts(const TZYRPanel& panel);

struct FleetOptions {
  QString program;
  int jobs = 0;  // 0: every panel at once
  QString time;  // --time for every panel, or empty
};

// Prints "NAME LINK ok|failed PAGES SECONDS" per panel on standard output as each finishes;
// exit 1 when any panel failed, after all have finished.
int SendAllPanels(const FleetOptions& options, CliContext& ctx);
