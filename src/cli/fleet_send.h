// send --all-panels: every panel of a program over its own stored link, each in a lumivox-cli
// process of its own so one sign's transfer cannot disturb another's.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class TCliContext;
class TZYRPanel;

// Set to 1 in the environment of a fleet child whose panel draws no text: lumivox-cli then
// starts as a core application, without the platform plug-in and fonts.
constexpr const char* kChildWithoutFontsVariable = "LUMIVOX_CLI_NO_FONTS";

// True when sending `panel` draws text (rich text, table or audio pages) and so needs fonts.
bool PanelNeedsFonts(const TZYRPanel& panel);

// How one panel's send ended.
struct TFleetPanelResult {
  int panel = 0;  // 1-based
  QString name;
  QString link;
  bool ok = false;
  int pages = 0;
  double seconds = 0;
  QString version;  // the controller's, when it answered
  QString reason;   // the messages of a failed send, joined by "; "
};

struct TFleetOptions {
  QString program;
  int jobs = 0;       // 0: every panel at once
  QString time;       // --time for every panel, or empty
  QList<int> panels;  // 1-based; empty: every panel
  // Called as each panel finishes (the site agent reports through it).
  std::function<void(const TFleetPanelResult&)> onResult;
  // Once it returns true no further panel starts; panels already sending finish, so no sign is
  // left holding half a program.
  std::function<bool()> stopRequested;
  // Once it returns true the panels still sending are cut short (the agent's stop, which must
  // not wait for a slow sign); they are reported failed.
  std::function<bool()> abortRequested;
};

// Prints "NAME LINK ok|failed PAGES SECONDS" per panel on standard output as each finishes;
// exit 1 when any panel failed, after all have finished.
int SendAllPanels(const TFleetOptions& options, TCliContext& ctx);
