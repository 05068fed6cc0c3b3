// Icons of the window: the desktop theme's where it has them, otherwise small coloured tags
// with a letter or two, drawn here so that no image files or image plug-ins are needed.
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

QIcon TagIcon(const QString& letters, const QColor& colour);
// The theme's icon `themeName`, or the tag.
QIcon ThemeOrTagIcon(const QString& themeName, const QString& letters, const QColor& colour);
