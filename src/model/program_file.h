// Reading and writing the program file (.zyr): the whole document as one binary record.
// Saving replaces the file atomically; loading never trusts the file's counts.
#pragma once

#include <QByteArray>
#include <QString>

class TZYRPanels;

struct ProgramFileResult {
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

// Why the document cannot be saved without losing data, or empty text when it can.
QString UnsavableReason(const TZYRPanels& panels);

ProgramFileResult LoadProgramFile(const QString& path, TZYRPanels& panels);
ProgramFileResult SaveProgramFile(const QString& path, const TZYRPanels& panels);

// True when `data` begins as a program file does: its panel count and the first panel's marker
// (or an empty document). Anything else is some other kind of file, not a damaged program.
bool LooksLikeProgramData(const QByteArray& data);

// The same records in memory, for the SD-card export, the CLI and tests.
QByteArray SaveProgramData(const TZYRPanels& panels);
ProgramFileResult LoadProgramData(const QByteArray& data, TZYRPanels& panels);
