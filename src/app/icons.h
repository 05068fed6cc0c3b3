// Icons of the window. Standard actions take the desktop theme's icon by its freedesktop name;
// the page kinds and the sign actions use the project's own small SVG set (the ":/icons"
// resource), which also stands in for every standard icon when no theme is installed.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// One of the project's own icons, ":/icons/NAME.svg" (a null icon for an unknown name).
QIcon OwnIcon(const QString& name);
// The theme's icon `freedesktopName`; the own icon of that name when the theme has none.
QIcon StandardIcon(const QString& freedesktopName);
// The names of every own icon.
QStringList OwnIconNames();
