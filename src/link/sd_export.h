// The SD-card export: writes, for one panel, the frames a full send would carry (parameters,
// zone layout, every page, end of update, clock; TSendShape::SdFile) into a file of zero-padded
// 2048-byte blocks.
#pragma once

#include <QString>

#include "link/send_description.h"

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
