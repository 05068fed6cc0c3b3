// The flows that talk to a controller on the operator's request: send or insert one page,
// delete it, send every page of a panel, clear the controller, send the zone layout, set the
// clock. Each connects, runs its operations, closes the link as the window does and tells the
// outcome through the prompts seam, so the window and lumivox-cli share them.
#pragma once

#include <functional>

#include "link/sd_export.h"

class TZYRPanel;

// Progress of a send-all, 0..100, after every frame that went over the link.
using TSendProgress = std::function<void(int percent)>;

enum class TSendAllOutcome {
  NothingToSend,  // the panel has no pages
  Sent,           // "Send msg success"
  Failed,         // "Cannot connect control card"
  OutOfPages,     // "the palys is over.": the controller's 80 pages ran out
  Cancelled,      // the panel's session was cancelled; the sign keeps the whole pages sent
};

// Sends page `index` from controller page 1, with or without the insert flag.
bool SendCurrentPage(TZYRPanel& panel, int index, bool insert,
                     const TPreparePage& preparePage = {});
bool DeleteCurrentPage(TZYRPanel& panel, int index);
// Pages that did not reach the controller whole (its 80 pages ran out) are named in the final
// message and listed in `leftOut` when it is given. `pagesHeld`, when given,
// receives the controller pages that were sent and acknowledged.
TSendAllOutcome SendAllPages(TZYRPanel& panel, const TPreparePage& preparePage = {},
                             const TSendProgress& progress = {}, TLeftOutPages* leftOut = nullptr,
                             int* pagesHeld = nullptr);
bool ClearAllPages(TZYRPanel& panel);
bool SendZoneLayout(TZYRPanel& panel);
bool SetControllerClock(TZYRPanel& panel);
