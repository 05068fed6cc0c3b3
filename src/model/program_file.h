// Reading and writing the program file (.zyr): the whole document as one binary record.
// Saving replaces the file atomically; loading never trusts the file's counts.
#pragma once

#include <QByteArray>
#include <QString>

class TZYRPanels;
class TZYRPanel;

struct TProgramFileResult {
  // False when nothing was read or written; on a failed load the document is unchanged.
  bool ok = false;
  // The file was read but ended early or held a record that could not be read; the document
  // holds what was read before that point.
  bool damaged = false;
  // Empty on full success; otherwise a sentence for the user.
  QString message;
};

// Files above this size are refused before they are read.
constexpr qint64 kMaxProgramFileSize = qint64(256) * 1024 * 1024;

// The largest rich-text document the program file can hold (its count is 16 bits).
constexpr qsizetype kMaxRtfDocumentSize = 65535;

// The program file's other limits, set by its 16- and 32-bit counts and by what the loader
// takes back. A document past any of them is not saved: the reader would refuse the file.
constexpr int kMaxStoredPanels = 0xFFFF;
constexpr int kMaxStoredLines = 0xFFFF;
constexpr qsizetype kMaxStoredText = 0xFFFF;          // characters in one name or line
constexpr qsizetype kMaxStoredSource = 0x100000 - 1;  // bytes of a table's, GIF's or audio's source

// Empty when a table's, GIF's or audio page's source of `bytes` bytes can be stored; otherwise
// why not, naming the limit.
QString StoredSourceRefusal(qsizetype bytes);

// Why the document cannot be saved without losing data, or empty text when it can. Each reason
// names the limit.
QString UnsavableReason(const TZYRPanels& panels);
// Why no page can be added to `panel` (the panel's or the program's page limit), or empty text.
QString PageAddRefusal(const TZYRPanels& panels, const TZYRPanel& panel);
// Why no panel can be added to the program, or empty text.
QString PanelAddRefusal(const TZYRPanels& panels);

TProgramFileResult LoadProgramFile(const QString& path, TZYRPanels& panels);
TProgramFileResult SaveProgramFile(const QString& path, const TZYRPanels& panels);

// True when `data` begins as a program file does: its panel count and the first panel's marker
// (or an empty document). Anything else is some other kind of file, not a damaged program.
bool LooksLikeProgramData(const QByteArray& data);

// The same records in memory, for the SD-card export, the CLI and tests.
QByteArray SaveProgramData(const TZYRPanels& panels);
TProgramFileResult LoadProgramData(const QByteArray& data, TZYRPanels& panels);
