// Rich documents of table and audio pages: stored as a magic line followed by the document as
// Qt rich-text HTML in UTF-8, which keeps tables with merged cells, colours, fonts and page
// breaks. RenderDocument paints a document into one bitmap for the page's screens and makes
// the spoken-text stream of audio pages.
#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>

#include "model/document.h"

class QTextDocument;

// First line of every document this program stores.
extern const QByteArray kRichDocumentMagic;
// Stored documents larger than this are not loaded (shown empty, kept as they are).
constexpr qsizetype kRichDocumentMaxBytes = 8 * 1024 * 1024;

// True when `source` is a document in our format.
bool IsRichDocument(const QByteArray& source);
// Loads our format into `doc`. Anything else (empty, another program's file, too large)
// leaves `doc` empty and returns false; the caller keeps those bytes untouched. Pictures and
// style sheets named by the document are never read from files (a stored document may name
// /dev/zero or any file of the user's): only data: URLs inside it resolve.
bool LoadRichDocument(const QByteArray& source, QTextDocument& doc);
QByteArray SaveRichDocument(const QTextDocument& doc);

// The text as the controller speaks it: the plain text (paragraphs as CR LF lines, cut at 80
// characters) in the GBK code page, every byte below 0x80 written as 0x00 and the byte, every
// other byte as it is.
QByteArray SpokenTextStream(const QTextDocument& doc);

using TRenderCallback = std::function<void(const QImage& bitmap, const QByteArray& plainText,
                                           const QByteArray& source)>;

struct TRenderOptions {
  TZoneRect Zone;
  // The panel has shown an audio page: text wraps at the zone width + 20.
  bool AudioLayout = false;
  // Width of the editor the text wraps in; 0 or less: no wrapping but explicit line ends.
  int EditorWidth = 0;
  // A position of the caret; inside a table the bitmap is that table's size + 1.
  int CaretPosition = -1;
};

// Paints `doc` on black (text without a colour of its own in red) into one bitmap and calls
// `callback` with it, the spoken-text stream and the stored form of the document. Returns
// false, without calling back, when the bitmap cannot be made.
bool RenderDocument(const QTextDocument& doc, const TRenderOptions& options,
                    const TRenderCallback& callback);
