// App home folder resolution.
#include "model/app_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& overrideDir() {
  static QString dir;
  return dir;
}

bool isWritableDir(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  return info.isDir() && info.isWritable();
}
}  // namespace

QString AppHomeDir() {
  if (!overrideDir().isEmpty()) return overrideDir();
  const QString env = qEnvironmentVariable("LUMIVOX_HOME");
  if (!env.isEmpty()) {
    const QString dir = QDir(env).absolutePath();
    QDir().mkpath(dir);  // a fresh home named by the user is created like the data folder
    return dir;
  }
  // applicationDirPath needs an application object; without one only the data folder is known.
  if (QCoreApplication::instance() != nullptr) {
    const QString exeDir = QCoreApplication::applicationDirPath();
    if (isWritableDir(exeDir) && !IsInstalledProgramDir(exeDir)) return exeDir;
  }
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (data.isEmpty()) data = QDir::homePath();
  QDir().mkpath(data);
  return data;
}

void SetAppHomeDir(const QString& dir) { overrideDir() = dir; }

bool IsInstalledProgramDir(const QString& dir) {
  return !dir.isEmpty() &&
         QFileInfo(QDir(dir).filePath(QStringLiteral("../share/doc/lumivox"))).isDir();
}
