/*
 * Looks up icons by name in the built-in SVG set and in the desktop theme, using the built-in icon
 * when the theme has none. Built-in lookups are cached for the life of the program.
 */
#include "app/icons.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {
QString ownPath(const QString& name) { return QStringLiteral(":/icons/%1.svg").arg(name); }
}  // namespace

QIcon OwnIcon(const QString& name) {
  // Built once: the tree asks for a kind's icon for every node.
  static QHash<QString, QIcon> cache;
  const auto it = cache.constFind(name);
  if (it != cache.constEnd()) return *it;
  const QString path = ownPath(name);
  // A missing file is cached as a null icon too, so each unknown name is checked on disk only
  // once.
  const QIcon icon = QFile::exists(path) ? QIcon(path) : QIcon();
  cache.insert(name, icon);
  return icon;
}

QIcon StandardIcon(const QString& freedesktopName) {
  if (freedesktopName.isEmpty()) return {};
  return QIcon::fromTheme(freedesktopName, OwnIcon(freedesktopName));
}

QStringList OwnIconNames() {
  QStringList names;
  for (const QString& file : QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")}))
    names << file.chopped(4);
  return names;
}
