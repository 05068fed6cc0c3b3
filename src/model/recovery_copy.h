// Recovery copies: unsaved work of the window, written now and then into the app home's
// "recovery" folder, so that a crash or a killed process loses at most a few seconds of it.
// A copy never lies next to its program file and never replaces it; a small text file beside
// the copy names the program file it belongs to (empty for an untitled document).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

struct TRecoveryCopy {
  QString copyPath;
  // The program file the work belongs to; empty for an untitled document.
  QString programPath;
  QDateTime written;
};

QString RecoveryFolder();
// Where the copy for `programPath` is kept (empty path: the untitled document).
QString RecoveryCopyPath(const QString& programPath);
// Writes `data` (a program file's bytes) as the copy for `programPath`, atomically. Empty text
// on success, else the reason.
QString WriteRecoveryCopy(const QString& programPath, const QByteArray& data);
// Removes the copy for `programPath`, if there is one.
void RemoveRecoveryCopy(const QString& programPath);
void RemoveRecoveryCopy(const TRecoveryCopy& copy);
// A copy that could not be offered: not an ordinary file, not a program file that reads whole,
// or its name file no ordinary file. It is renamed ("….set-aside-TIME"), never deleted.
struct TSetAsideCopy {
  QString copyPath;
  QString setAsidePath;  // empty when it could not be renamed
  QString reason;
};

// Copies that hold work the program file does not: newer than their program file, or whose
// program file is missing or was never named. Only ordinary files that load whole as a program
// are offered; the others are set aside and listed in `setAside`. Newest first.
std::vector<TRecoveryCopy> PendingRecoveryCopies(std::vector<TSetAsideCopy>* setAside = nullptr);
// Moves a copy the operator wants to decide on later out of the way of the next copy for the
// same program, under a name that is still offered at the next start; the new path, or empty.
QString KeepRecoveryCopyAside(const QString& copyPath);
