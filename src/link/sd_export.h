// The SD-card export: writes, for one panel, the frames a full send would carry (parameters,
// zone layout, every page, end of update, clock) into a file of zero-padded 2048-byte blocks.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "model/document.h"

// Brings a picture page's rendered pages up to date before it is written (the rendering layer
// supplies it; rich-text, table, GIF and audio pages need it).
using TPreparePage = std::function<void(TZYRSendMsg&, TZYRPanel&)>;
// The page kinds whose pictures TPreparePage brings up to date.
bool NeedsPageRendering(uint16_t kind);

// Controller page number at or beyond which no further page is written.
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

// What to do when the file cannot take every page: write what fits (the window, which lists
// the rest), or write nothing.
enum class TPartialExport { WriteWhatFits, Refuse };

// Writes the export file at `path` ("-" is standard output, a FIFO is written as a stream, a
// device or other special file is refused). False, with nothing written, when the panel has no
// pages or the file cannot be written; `error` then says why (empty for no pages). The pages the
// file could not take are listed in `leftOut` when it is given; with WriteWhatFits the file is
// still written as far as it goes, with Refuse nothing is written, false is returned and `error`
// is empty.
bool ExportToFile(TZYRPanel& panel, const QString& path, const TPreparePage& preparePage = {},
                  TLeftOutPages* leftOut = nullptr, QString* error = nullptr,
                  TPartialExport partial = TPartialExport::WriteWhatFits);
