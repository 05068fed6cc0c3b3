// The frames of a send, written once: what a send of every page of a panel carries, in order,
// whether it goes to a controller over the panel's link (`send`, the fleet sender, the window),
// into an SD-card export file (`export-sd`) or into memory for the render command and the
// tests. Where the SD file differs by design (it carries the panel's own settings and the clock,
// has no opening send state and a lower page limit) that is a field of TSendShape, not a copy of
// the sequence.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <vector>

#include "model/document.h"
#include "model/hw_param.h"
#include "model/page_kinds.h"

// Brings a picture page's rendered pages up to date before it is written (the rendering layer
// supplies it; NeedsPageRendering says which pages need it).
using TPreparePage = std::function<void(TZYRSendMsg&, TZYRPanel&)>;

// Controller page number at or beyond which no further page is written to an SD file.
constexpr int kExportPageLimit = 79;

// A page of a panel's list that did not reach the controller (or the export file) whole: the
// controller's pages ran out before it, or before its last picture.
struct TLeftOutPage {
  int Index = 0;        // in the panel's page list, from 0
  int PagesTaken = 0;   // controller pages it got; 0 when none of it went
  int PagesWanted = 0;  // controller pages it would have taken
  bool operator==(const TLeftOutPage&) const = default;
};
using TLeftOutPages = std::vector<TLeftOutPage>;

// The controller pages an item takes when it starts at page 1, the most it can have. Leaves
// its PageNo as it was.
int PagesWanted(TZYRSendMsg& item);
// Adds every page of the list from `from` on, as not written at all.
void AddLeftOutFrom(TZYRPanel& panel, int from, TLeftOutPages& leftOut);
// One sentence naming the pages (1-based, as the page list shows them), for the message after
// "save ok。" or "the palys is over."; `sent` chooses "sent" over "written". Empty for none.
QString LeftOutPagesText(const TZYRPanel& panel, const TLeftOutPages& leftOut, bool sent);

// Where the sequence of a whole-panel send goes and how it differs there.
struct TSendShape {
  // The frames' target: null for the panel's link (each frame exchanged), else appended to this
  // device as 2048-byte blocks.
  QIODevice* Out = nullptr;
  // The panel's parameter record and zone layout go first. A live send has read (or taken) the
  // card's when it connected; a file or a picture of the send carries the panel's own.
  bool WithSettings = false;
  // Send state 0 opens the update before the pages. The SD file has none: the card reads it as
  // one update.
  bool OpensUpdate = true;
  // No page starts at or beyond this controller page number.
  int PageLimit = kControllerPages + 1;
  // The set-clock frame after the closing send state (the SD file sets the card's clock).
  bool WithClock = false;
  // A pause between pages, for a controller that stores each page before the next one comes.
  int PauseMs = 0;
  // Asked after a page that was sent when pages remain; true ends the send there, the sign
  // keeping whole pages. Empty: never.
  std::function<bool()> Cancelled;
  // Told the controller pages the pages take (after their pictures are brought up to date)
  // before the first page goes.
  std::function<void(int pagesInUse)> Started;

  // A send to the panel's controller over its link.
  static TSendShape ToCard() { return {}; }
  // The frames of a send to a controller that holds the panel's own settings, into `out`.
  static TSendShape CardFrames(QIODevice& out);
  // The SD-card export file's blocks, into `out`.
  static TSendShape SdFile(QIODevice& out);
};

enum class TSendEnd {
  Done,        // every page went
  Full,        // the page limit was reached with pages left over (listed in LeftOut)
  PageFailed,  // a page could not be sent; the rest were not tried (FailedPage)
  Cancelled,   // Cancelled() said stop, between pages
  NotOpened,   // the opening send state was not acknowledged; nothing else went
};

struct TSendResult {
  TSendEnd End = TSendEnd::Done;
  int PagesInUse = 0;   // controller pages the whole list takes
  int PagesHeld = 0;    // controller pages sent and acknowledged
  int FailedPage = -1;  // index of the page that could not be sent
  // Pages that did not go whole: cut by the page limit, the page that failed and those after it.
  TLeftOutPages LeftOut;
  // The closing send state (and the clock, when asked for) went through.
  bool Closed = false;
};

// Writes the sequence of a send of every page of `panel`: [parameters, zone layout], [send state
// 0], each page from controller page 1 on (its pictures first brought up to date by
// `preparePage` when its kind needs it), send state 1, [clock]. A page that takes no controller
// page (a picture page with no page left) is not a failure. Ends early at the page limit, at a
// page that fails and on Cancelled; send state 1 still closes the update then.
TSendResult WriteSendSequence(TZYRPanel& panel, const TSendShape& shape,
                              const TPreparePage& preparePage = {});

// The frames of a send of page `index` alone: [parameters, zone layout], then the page from
// controller page 1, outside an update, with or without the insert flag; its pictures are
// brought up to date first when its kind needs it. Only Out and WithSettings of `shape` apply.
// `pages` receives the controller pages it took.
bool WriteOnePage(TZYRPanel& panel, int index, bool insert, const TSendShape& shape,
                  const TPreparePage& preparePage, int& pages);
