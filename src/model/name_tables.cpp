// The editors' choice lists. Texts are user-visible and kept exactly, spacing included.
#include "model/name_tables.h"

namespace NameTables {

const QStringList& EffectNamesNew() {
  static const QStringList names = {
      "Static",        "Move To Left",  "Move To Right", "Move To Top",  "Move To Bottom",
      "Snowing",       "Bubble",        "Stretch",       "The Fall",     "Laser Up",
      "Laser Down",    "Laser Right",   "Curtain Close", "Curtain Open", "Curtain Left",
      "Curtain Right", "Right Of Arab", "UDinterlaced",  "Random",       "Blink"};
  return names;
}

const QStringList& EffectNamesOld() {
  static const QStringList names = {"Static",           "Move To Left",
                                    "Move To Right ",   "Move To Top ",
                                    "Move To Bottom",   "Cover From Left",
                                    "Cover From Top",   "Cover From Right",
                                    "Right Of Arab",    "Horizontal shutter",
                                    "Block by Block",   "Vertical shutter",
                                    "LRClose",          "LROpen",
                                    "UDClose",          "UDOpen",
                                    "Horizontal cross", "UDinterlaced",
                                    "Random",           "Blink"};
  return names;
}

bool UsesNewEffects(const QString& versionMajor) {
  // Plain code-unit comparison, as the controller firmware numbers its majors in hex text.
  const QString five = QStringLiteral("5");
  const qsizetype n = qMin(versionMajor.size(), five.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t a = versionMajor.at(i).unicode();
    const char16_t b = five.at(i).unicode();
    if (a != b) return a > b;
  }
  return versionMajor.size() >= five.size();
}

const QStringList& EffectNames(const QString& versionMajor) {
  return UsesNewEffects(versionMajor) ? EffectNamesNew() : EffectNamesOld();
}

const QStringList& BorderNames() {
  static const QStringList names = {"No",
                                    "4 Pixels Of Red",
                                    "4 Pixels Of Gre",
                                    "4 Pixels Of Yel",
                                    "1 Pixel Of Red",
                                    "1 Pixel Of Gre",
                                    "1 Pixel Of Yel",
                                    "Flashing Of Red",
                                    "Flashing Of Gre",
                                    "Flashing Of Yel",
                                    "One Red Line Rol",
                                    "One Gre  Line Rol",
                                    "One Yel   Line Rol",
                                    "Two Red Lines Rol",
                                    "Two Gre  Lines Rol",
                                    "Two Yel   Lines Rol"};
  return names;
}

const QStringList& SpeedNames() {
  static const QStringList names = [] {
    QStringList list;
    for (int i = 0; i <= 14; ++i) list << QString::number(i);
    list << QStringLiteral("15(Fast)");
    return list;
  }();
  return names;
}

const QStringList& ColourNames() {
  static const QStringList names = {"Red", "Green", "Yellow"};
  return names;
}

const std::vector<TScanType>& ScanTypes() {
  static const std::vector<TScanType> types = {
      {0x00, "16.0:No warp,1 data = 16 row.(16-P16)"},
      {0x80, "8.0:No warp, 1 data = 8 row.(08-P08)"},
      {0x81, "8.1:warp to up,1 data = 16 row(08-P16-08)"},
      {0x82, "8.2:warp to down,1 data = 16 row.(08-P16-08)"},
      {0x40, "4.0:Reserved"},
      {0x41, "4.1:warp to up,1 data = 16 row.(04-P16-08)"},
      {0x42, "4.2:warp to down,1 data = 16 row.(04-P16-08)"},
      {0x43, "4.3:warp to up,1 data = 8 row.(04-P08-08)"},
      {0x44, "4.4:warp to down,1 data = 8 row.(04-P08-08)"},
      {0x45, "4.5:"},
      {0x46, "4.6:"},
      {0x47, "4.7:"},
  };
  return types;
}

int ScanTypeIndex(uint8_t code) {
  const auto& types = ScanTypes();
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i].Code == code) return static_cast<int>(i);
  }
  return -1;
}

const QStringList& NoYesNames() {
  static const QStringList names = {"No", "Yes"};
  return names;
}

const QStringList& VoiceNames() {
  static const QStringList names = {"Mary", "Tony", "Jim", "Luxi", "duck", "Baby"};
  return names;
}

const QStringList& WarningSoundNames() {
  static const QStringList names = [] {
    QStringList list{QStringLiteral("No")};
    for (int i = 1; i <= 20; ++i)
      list << QStringLiteral("Message%1").arg(i, 2, 10, QLatin1Char('0'));
    return list;
  }();
  return names;
}

const QStringList& FontSizeNames() {
  static const QStringList names = {"16", "24", "32", "48", "64"};
  return names;
}

const QStringList& TemperatureTemplates() {
  static const QStringList names = {QStringLiteral("temperature{W}\u2103 humidity{S}%"),
                                    QStringLiteral("temperature\uFF1A{W}\u2103"),
                                    QStringLiteral("humidity\uFF1A{S}%")};
  return names;
}

}  // namespace NameTables
