// The two settings files in the home folder, each key read and written here only.
// Config.ini: [COMM] BoudRate (the line speed; the key keeps its old spelling, which existing
// files use) and Ports (extra serial device paths), [ACCESS] BasicCode and FullCode.
// Tiv305.ini: [APP] LastFile, the program file the window opened last; RecoverySeconds, how
// often unsaved work is copied into the recovery folder; Language, the window's language chosen
// under Help > Language ("en" or "zh"; none: the system's).
#pragma once

#include <QString>
#include <QStringList>

QString ConfigIniPath();
QString AppIniPath();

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

// The window's language code as chosen under Help > Language; empty when none was chosen.
QString WindowLanguageSetting();
void SaveWindowLanguageSetting(const QString& code);
