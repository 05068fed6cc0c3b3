#include "model/app_settings.h"

#include <QDir>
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

QString WindowLanguageSetting() {
  QSettings ini(AppIniPath(), QSettings::IniFormat);
  return ini.value(QStringLiteral("APP/Language"), QString()).toString();
}

void SaveWindowLanguageSetting(const QString& code) {
  QSettings ini(AppIniPath(), QSettings::IniFormat);
  ini.setValue(QStringLiteral("APP/Language"), code);
  ini.sync();
}
