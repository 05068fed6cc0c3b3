// The settings files in the home folder, each key read and written here only.
// Config.ini: [COMM] BoudRate (the line speed; the key keeps its old spelling, which existing
// files use) and Ports (extra serial device paths), [ACCESS] BasicCode and FullCode.
// Tiv305.ini: [APP] LastFile, the program file the window opened last; RecoverySeconds, how
// often unsaved work is copied into the recovery folder.
// Lumivox.ini: what the window remembers between runs: [Recent] Files, the program files opened
// or saved last; [Window] its geometry and splitters; [Folders] the last folder of each file
// dialog and the last U-Flash target, [Window] Language the window's language chosen under
// Help > Language ("en" or "zh"; none: the system's).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

QString ConfigIniPath();
QString AppIniPath();
// One sentence for each settings file that is no ordinary file and so is neither read nor
// written (its keys take their defaults).
QStringList SettingsFileProblems();

// The line speed as written, "57600" when none is.
QString LineSpeedText();
void SaveLineSpeedText(const QString& speed);
// The line speed a new panel starts with: the setting's first eight characters when they are a
// positive whole number, else 57600.
int LineSpeed();

// The extra serial device paths ([COMM] Ports, separated by ';', blanks left out).
QStringList ExtraSerialPorts();

// The access codes of the controller dialogs; an empty or missing setting means the default.
QString BasicAccessCode();
QString FullAccessCode();

// The last program file; empty when none was recorded.
QString LastProgramFile();
void SaveLastProgramFile(const QString& path);
// The program file the window falls back to in the home folder.
QString DefaultProgramFile();

// Seconds between recovery copies of unsaved work: 30 unless set, kept within 1..3600.
int RecoverySeconds();

QString DesktopIniPath();

// The program files opened or saved last, the newest first, at most kMaxRecentFiles.
constexpr int kMaxRecentFiles = 8;
QStringList RecentFiles();
// Puts `path` first (an entry already listed moves up; the oldest falls off the end).
void AddRecentFile(const QString& path);
void RemoveRecentFile(const QString& path);
void ClearRecentFiles();

// Remembered window state under `key` (geometry, a splitter's state); empty when none.
QByteArray WindowState(const QString& key);
void SaveWindowState(const QString& key, const QByteArray& state);

// The folder a file dialog showed last under `key`; empty when none was recorded or it no longer
// exists.
QString LastFolder(const QString& key);
void SaveLastFolder(const QString& key, const QString& folder);

// The window's language code as chosen under Help > Language; empty when none was chosen.
QString WindowLanguageSetting();
void SaveWindowLanguageSetting(const QString& code);
