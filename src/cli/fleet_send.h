// send --all-panels: every panel of a program over its own stored link, all from one loaded
// program in this process (the fleet sender of the link layer), each sign in a link session of
// its own so one sign's transfer cannot disturb another's.
#pragma once

#include <QList>
#include <QString>

class TCliContext;

struct TFleetOptions {
  QString program;
  int jobs = 0;       // 0: every panel at once
  QList<int> panels;  // 1-based; empty: every panel
};

// Prints "NAME LINK ok|failed PAGES SECONDS" per panel on standard output as each finishes;
// exit 1 when any panel failed, after all have finished.
int SendAllPanels(const TFleetOptions& options, TCliContext& ctx);
