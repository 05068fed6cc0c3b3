/*
 * Reads and writes single keys of three INI files in the home folder, opening each file through
 * QSettings anew on every call, so a changed home folder or an edited file is seen at the next
 * read. Every access goes through setting and saveSetting. These first ask CheckInputFile about
 * the file; when it gives a reason, a read returns the caller's default and a write is dropped.
 * Typed getters turn the stored text into checked values with defaults. The recent-file list is
 * read back deduplicated and capped, and it is rewritten whole on every change.
 */
#include "model/app_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>
#include <algorithm>

#include "model/app_home.h"
#include "model/input_file.h"

namespace {
const QString kDefaultLineSpeed = QStringLiteral("57600");
constexpr int kDefaultLineSpeedValue = 57600;
constexpr int kLineSpeedChars = 8;

QString homeFile(const QString& name) { return QDir(AppHomeDir()).filePath(name); }

// One key of one of the settings files, read or written whole. A settings file that is no
// ordinary file (a FIFO would block the reader, a device is not ours) is neither read nor
// replaced: its keys take their defaults.
QVariant setting(const QString& file, const QString& key, const QVariant& fallback = {}) {
  if (!CheckInputFile(file).isEmpty()) return fallback;
  return QSettings(file, QSettings::IniFormat).value(key, fallback);
}

void saveSetting(const QString& file, const QString& key, const QVariant& value) {
  if (!CheckInputFile(file).isEmpty()) return;
  QSettings ini(file, QSettings::IniFormat);
  ini.setValue(key, value);
  // sync puts the value on disk now, so a read through a fresh QSettings object right after this
  // call sees it.
  ini.sync();
}

QString accessCode(const QString& key, const QString& fallback) {
  const QString code =
      setting(ConfigIniPath(), QStringLiteral("ACCESS/") + key, fallback).toString();
  // An empty setting would let an empty field in; it means the default.
  return code.isEmpty() ? fallback : code;
}
}  // namespace

QString ConfigIniPath() { return homeFile(QStringLiteral("Config.ini")); }

QStringList SettingsFileProblems() {
  QStringList problems;
  // There is one sentence per problem file, in the order Config.ini, Tiv305.ini, Lumivox.ini; a
  // usable file adds nothing, so an empty list means all three are read and written.
  for (const QString& file : {ConfigIniPath(), AppIniPath(), DesktopIniPath()}) {
    const QString why = CheckInputFile(file);
    if (!why.isEmpty()) problems << why;
  }
  return problems;
}
QString AppIniPath() { return homeFile(QStringLiteral("Tiv305.ini")); }

QString LineSpeedText() {
  return setting(ConfigIniPath(), QStringLiteral("COMM/BoudRate"), kDefaultLineSpeed).toString();
}

void SaveLineSpeedText(const QString& speed) {
  saveSetting(ConfigIniPath(), QStringLiteral("COMM/BoudRate"), speed);
}

int LineSpeed() {
  bool ok = false;
  // Only the first eight characters count, trimmed after the cut: "115200" gives 115200, while
  // "fast", "0" or "-9600" give 57600.
  const int speed = LineSpeedText().left(kLineSpeedChars).trimmed().toInt(&ok);
  return ok && speed > 0 ? speed : kDefaultLineSpeedValue;
}

QStringList ExtraSerialPorts() {
  const QString text = setting(ConfigIniPath(), QStringLiteral("COMM/Ports")).toString();
  QStringList paths;
  // "/dev/ttyS4; ;/dev/ttyUSB0;" gives two paths: split skips the empty pieces, and the blank one
  // is dropped after trimming.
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
  return setting(AppIniPath(), QStringLiteral("APP/LastFile"), QString()).toString();
}

void SaveLastProgramFile(const QString& path) {
  saveSetting(AppIniPath(), QStringLiteral("APP/LastFile"), path);
}

QString DefaultProgramFile() { return AppHomeDir() + QStringLiteral("/BiosTiv305.zyr"); }

int RecoverySeconds() {
  constexpr int kDefault = 30;
  constexpr int kLongest = 3600;
  bool ok = false;
  const int seconds =
      setting(AppIniPath(), QStringLiteral("APP/RecoverySeconds"), kDefault).toInt(&ok);
  // A number outside the range is pulled into it rather than refused: "0" gives 1 and "7200" gives
  // 3600, while text that is no number gives 30.
  return ok ? std::clamp(seconds, 1, kLongest) : kDefault;
}

QString DesktopIniPath() { return homeFile(QStringLiteral("Lumivox.ini")); }

namespace {
const QString kRecentKey = QStringLiteral("Recent/Files");

// The same file named two ways ("a/../show.zyr") is one entry.
QString cleanPath(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void writeRecent(const QStringList& files) { saveSetting(DesktopIniPath(), kRecentKey, files); }

// Keys of free text (a dialog's filter) become one settings key each, without the separators
// QSettings gives a meaning.
QString folderKey(const QString& key) {
  // "a/b" becomes "Folders/612f62": each UTF-8 byte of the key is written as two hex digits.
  return QStringLiteral("Folders/") + QString::fromLatin1(key.toUtf8().toHex());
}
}  // namespace

QString WindowLanguageSetting() {
  return setting(DesktopIniPath(), QStringLiteral("Window/Language"), QString()).toString();
}

void SaveWindowLanguageSetting(const QString& code) {
  saveSetting(DesktopIniPath(), QStringLiteral("Window/Language"), code);
}

QStringList RecentFiles() {
  QStringList files;
  // Duplicates and empty entries in the file are dropped while reading, and at most
  // kMaxRecentFiles are kept even when the file lists more.
  for (const QString& entry : setting(DesktopIniPath(), kRecentKey).toStringList()) {
    if (!entry.isEmpty() && !files.contains(entry)) files << entry;
    if (files.size() == kMaxRecentFiles) break;
  }
  return files;
}

void AddRecentFile(const QString& path) {
  if (path.isEmpty()) return;
  // The path is stored in cleaned absolute form, so removeAll finds the earlier place of the same
  // file before it is put first.
  const QString entry = cleanPath(path);
  QStringList files = RecentFiles();
  files.removeAll(entry);
  files.prepend(entry);
  while (files.size() > kMaxRecentFiles) files.removeLast();
  writeRecent(files);
}

void RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  // Both the path as given and its cleaned form are removed, since the file may hold either.
  files.removeAll(path);
  files.removeAll(cleanPath(path));
  writeRecent(files);
}

void ClearRecentFiles() { writeRecent({}); }

QByteArray WindowState(const QString& key) {
  return setting(DesktopIniPath(), QStringLiteral("Window/") + key).toByteArray();
}

void SaveWindowState(const QString& key, const QByteArray& state) {
  saveSetting(DesktopIniPath(), QStringLiteral("Window/") + key, state);
}

QString LastFolder(const QString& key) {
  const QString folder = setting(DesktopIniPath(), folderKey(key)).toString();
  // A remembered folder that has since been removed, or is now a file, reads as empty.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void SaveLastFolder(const QString& key, const QString& folder) {
  // An empty folder is not recorded, so the one remembered before stays.
  if (folder.isEmpty()) return;
  saveSetting(DesktopIniPath(), folderKey(key), folder);
}
