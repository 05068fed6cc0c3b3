// The SD-card export: writes, for one panel, the frames a full send would carry (parameters,
// zone layout, every page, end of update, clock) into a file of zero-padded 2048-byte blocks.
#pragma once

#include <QString>
#include <functional>

#include "model/document.h"

// Brings a picture page's rendered pages up to date before it is written (the rendering layer
// supplies it; rich-text, table, GIF and audio pages need it).
using TPreparePage = std::function<void(TZYRSendMsg&, TZYRPanel&)>;
// The page kinds whose pictures TPreparePage brings up to date.
bool NeedsPageRendering(uint16_t kind);

// Controller page number at or beyond which no further page is written.
constexpr int kExportPageLimit = 79;

// Writes the export file at `path` ("-" is standard output, a FIFO is written as a stream, a
// device or other special file is refused). False, with nothing written, when the panel has no
// pages or the file cannot be written; `error` then says why (empty for no pages).
bool ExportToFile(TZYRPanel& panel, const QString& path, const TPreparePage& preparePage = {},
                  QString* error = nullptr);
