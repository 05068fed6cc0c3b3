// The app home folder: where the settings files, the default program file and the diagnostic
// log live. LUMIVOX_HOME wins; otherwise the executable's folder when it is writable (a
// portable install) and not an installed bin/ folder; otherwise the per-user data folder.
#pragma once

#include <QString>

QString AppHomeDir();
// Tests point the home folder at a temporary folder; an empty path restores the automatic
// choice.
void SetAppHomeDir(const QString& dir);

// Whether a program folder is the bin/ folder of an installed copy: the install rules put the
// package's documents beside it in ../share/doc/lumivox. Such a folder is never the home folder,
// even when it is writable (run as root, or installed under a prefix in the home folder).
bool IsInstalledProgramDir(const QString& dir);
