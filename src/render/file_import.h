// The decoding half of the rich-text editors' Insert menu: a table document, a text file, an
// RTF file or a picture, read from an ordinary file and inserted at a cursor of the document.
// The toolbar only asks for the file and shows the message.
#pragma once

#include <QString>

class QTextCursor;

enum class TImportKind { RichDocument = 0, Text = 1, Rtf = 2, Picture = 3 };

// Files larger than this are not inserted.
constexpr qint64 kMaxImportFile = 16LL * 1024 * 1024;
// Pictures are kept inside the document; larger ones are scaled down to this side.
constexpr int kMaxImportedPictureSide = 2048;

// The file dialog's filter for a kind.
QString ImportFilter(TImportKind kind);
// Reads `path` (refusing pipes and devices at once) and inserts what it holds at `cursor`.
// Empty on success; otherwise the message for the operator, and the document is unchanged.
// A damaged picture is inserted for the part that could be read, and `warning` (optional) says
// so in the words the image editor and the command line use.
QString ImportFile(TImportKind kind, const QString& path, QTextCursor& cursor,
                   QString* warning = nullptr);
