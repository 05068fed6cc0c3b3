#include "model/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

#include "model/app_home.h"

namespace {
const QString kDefaultLineSpeed = QStringLiteral("57600");
constexpr int kDefaultLineSpeedValue = 57600;
constexpr int kLineSpeedChars = 8;

QString homeFile(const QString& name) { return QDir(AppHomeDir()).filePath(name); }

QString accessCode(const QString& key, const QString& fallback) {
  QSettings ini(ConfigIniPath(), QSettings::IniFormat);
  const QString code = ini.value(QStringLiteral("ACCESS/") + key, fallback).toString();
  // An empty setting would let an empty field in; it means the default.
  return code.isEmpty() ? fallback : code;
}
}  // namespace

QString ConfigIniPath() { return homeFile(QStringLiteral("Config.ini")); }
QString AppIniPath() { return homeFile(QStringLiteral("Tiv305.ini")); }

QString LineSpeedText() {
  QSettings ini(ConfigIniPath(), QSettings::IniFormat);
  return ini.value(QStringLiteral("COMM/BoudRate"), kDefaultLineSpeed).toString();
}

void SaveLineSpeedText(const QString& speed) {
  QSettings ini(ConfigIniPath(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("COMM/BoudRate"), speed);
}

int LineSpeed() {
  bool ok = false;
  const int speed = LineSpeedText().left(kLineSpeedChars).trimmed().toInt(&ok);
  return ok && speed > 0 ? speed : kDefaultLineSpeedValue;
}

QStringList ExtraSerialPorts() {
  QSettings ini(ConfigIniPath(), QSettings::IniFormat);
  const QString text = ini.value(QStringLiteral("COMM/Ports")).toString();
  QStringList paths;
  for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString path = entry.trimmed();
    if (!path.isEmpty()) paths << path;
  }
  return paths;
}

QString BasicAccessCode() { return accessCode(QStringLiteral("BasicCode"), QStringLiteral("168")); }
QString FullAccessCode() {
  return accessCode(QStringLiteral("FullCode"), QStringLiteral("402957"));
}

QString LastProgramFile() {
  QSettings ini(AppIniPath(), QSettings::IniFormat);
  return ini.value(QStringLiteral("APP/LastFile"), QString()).toString();
}

void SaveLastProgramFile(const QString& path) {
  QSettings ini(AppIniPath(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("APP/LastFile"), path);
  ini.sync();
}

QString DefaultProgramFile() { return AppHomeDir() + QStringLiteral("/BiosTiv305.zyr"); }

int RecoverySeconds() {
  constexpr int kDefault = 30;
  constexpr int kLongest = 3600;
  QSettings ini(AppIniPath(), QSettings::IniFormat);
  bool ok = false;
  const int seconds = ini.value(QStringLiteral("APP/RecoverySeconds"), kDefault).toInt(&ok);
  return ok ? std::clamp(seconds, 1, kLongest) : kDefault;
}

QString DesktopIniPath() { return homeFile(QStringLiteral("Lumivox.ini")); }

namespace {
const QString kRecentKey = QStringLiteral("Recent/Files");

// The same file named two ways ("a/../show.zyr") is one entry.
QString cleanPath(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void writeRecent(const QStringList& files) {
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  ini.setValue(kRecentKey, files);
  ini.sync();
}

// Keys of free text (a dialog's filter) become one settings key each, without the separators
// QSettings gives a meaning.
QString folderKey(const QString& key) {
  return QStringLiteral("Folders/") + QString::fromLatin1(key.toUtf8().toHex());
}
}  // namespace

QString WindowLanguageSetting() {
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  return ini.value(QStringLiteral("Window/Language"), QString()).toString();
}

void SaveWindowLanguageSetting(const QString& code) {
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("Window/Language"), code);
  ini.sync();
}

QStringList RecentFiles() {
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  QStringList files;
  for (const QString& entry : ini.value(kRecentKey).toStringList()) {
    if (!entry.isEmpty() && !files.contains(entry)) files << entry;
    if (files.size() == kMaxRecentFiles) break;
  }
  return files;
}

void AddRecentFile(const QString& path) {
  if (path.isEmpty()) return;
  const QString entry = cleanPath(path);
  QStringList files = RecentFiles();
  files.removeAll(entry);
  files.prepend(entry);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  writeRecent(files);
}

void RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(path);
  files.removeAll(cleanPath(path));
  writeRecent(files);
}

void ClearRecentFiles() { writeRecent({}); }

QByteArray WindowState(const QString& key) {
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  return ini.value(QStringLiteral("Window/") + key).toByteArray();
}

void SaveWindowState(const QString& key, const QByteArray& state) {
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("Window/") + key, state);
  ini.sync();
}

QString LastFolder(const QString& key) {
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  const QString folder = ini.value(folderKey(key)).toString();
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void SaveLastFolder(const QString& key, const QString& folder) {
  if (folder.isEmpty()) return;
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  ini.setValue(folderKey(key), folder);
  ini.sync();
}
