// The app home folder: where the settings files, the default program file and the diagnostic
// log live. LUMIVOX_HOME wins; otherwise the executable's folder when it is writable (a
// portable install); otherwise the per-user data folder.
#pragma once

#include <QString>

QString AppHomeDir();
// Tests point the home folder at a temporary folder; an empty path restores the automatic
// choice.
void SetAppHomeDir(const QString& dir);
