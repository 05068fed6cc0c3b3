// The editors' choice lists. Texts are user-visible and kept exactly, spacing included. The
// lists stay as written (lumivox-cli reads and prints these names); the marks let the window
// show the effect, border, speed and colour names in its own language.
#include "model/name_tables.h"

#include <QCoreApplication>

namespace NameTables {

// Twenty names for controllers that UsesNewEffects accepts. A name's position is the effect code
// stored in the item, so names may be appended but never reordered or removed. The list is built
// once, on the first call, and the returned reference stays valid for the rest of the program.
const QStringList& EffectNamesNew() {
  // QT_TRANSLATE_NOOP only marks each text for the translation tools and yields the literal
  // unchanged, so the list itself holds the untranslated names under the "NameTables" context.
  static const QStringList names = {QT_TRANSLATE_NOOP("NameTables", "Static"),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Left"),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Right"),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Top"),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Bottom"),
                                    QT_TRANSLATE_NOOP("NameTables", "Snowing"),
                                    QT_TRANSLATE_NOOP("NameTables", "Bubble"),
                                    QT_TRANSLATE_NOOP("NameTables", "Stretch"),
                                    QT_TRANSLATE_NOOP("NameTables", "The Fall"),
                                    QT_TRANSLATE_NOOP("NameTables", "Laser Up"),
                                    QT_TRANSLATE_NOOP("NameTables", "Laser Down"),
                                    QT_TRANSLATE_NOOP("NameTables", "Laser Right"),
                                    QT_TRANSLATE_NOOP("NameTables", "Curtain Close"),
                                    QT_TRANSLATE_NOOP("NameTables", "Curtain Open"),
                                    QT_TRANSLATE_NOOP("NameTables", "Curtain Left"),
                                    QT_TRANSLATE_NOOP("NameTables", "Curtain Right"),
                                    QT_TRANSLATE_NOOP("NameTables", "Right Of Arab"),
                                    QT_TRANSLATE_NOOP("NameTables", "UDinterlaced"),
                                    QT_TRANSLATE_NOOP("NameTables", "Random"),
                                    QT_TRANSLATE_NOOP("NameTables", "Blink")};
  return names;
}

// Also twenty names, but twelve positions name a different effect than in the new list, so the
// same stored code means another effect on an older controller. The trailing spaces in two names
// are part of the text.
const QStringList& EffectNamesOld() {
  static const QStringList names = {QT_TRANSLATE_NOOP("NameTables", "Static"),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Left"),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Right "),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Top "),
                                    QT_TRANSLATE_NOOP("NameTables", "Move To Bottom"),
                                    QT_TRANSLATE_NOOP("NameTables", "Cover From Left"),
                                    QT_TRANSLATE_NOOP("NameTables", "Cover From Top"),
                                    QT_TRANSLATE_NOOP("NameTables", "Cover From Right"),
                                    QT_TRANSLATE_NOOP("NameTables", "Right Of Arab"),
                                    QT_TRANSLATE_NOOP("NameTables", "Horizontal shutter"),
                                    QT_TRANSLATE_NOOP("NameTables", "Block by Block"),
                                    QT_TRANSLATE_NOOP("NameTables", "Vertical shutter"),
                                    QT_TRANSLATE_NOOP("NameTables", "LRClose"),
                                    QT_TRANSLATE_NOOP("NameTables", "LROpen"),
                                    QT_TRANSLATE_NOOP("NameTables", "UDClose"),
                                    QT_TRANSLATE_NOOP("NameTables", "UDOpen"),
                                    QT_TRANSLATE_NOOP("NameTables", "Horizontal cross"),
                                    QT_TRANSLATE_NOOP("NameTables", "UDinterlaced"),
                                    QT_TRANSLATE_NOOP("NameTables", "Random"),
                                    QT_TRANSLATE_NOOP("NameTables", "Blink")};
  return names;
}

bool UsesNewEffects(const QString& versionMajor) {
  // Plain code-unit comparison, as the controller firmware numbers its majors in hex text.
  const QString five = QStringLiteral("5");
  // Compares like a string ordering that stops at the first differing code unit. "4F" stops at '4'
  // below '5' and gives false, "10" stops at '1' and gives false, and "6" or "A" stop at a unit
  // above '5' and give true.
  const qsizetype n = qMin(versionMajor.size(), five.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t a = versionMajor.at(i).unicode();
    const char16_t b = five.at(i).unicode();
    if (a != b) return a > b;
  }
  // Every compared unit matched. "5" itself or a longer major starting with "5", such as "50",
  // gives true; only a shorter one, the empty string, gives false.
  return versionMajor.size() >= five.size();
}

const QStringList& EffectNames(const QString& versionMajor) {
  // Chooses anew on each call, so a panel whose major version changes gets the other list the next
  // time the editor asks.
  return UsesNewEffects(versionMajor) ? EffectNamesNew() : EffectNamesOld();
}

const QStringList& BorderNames() {
  // Sixteen names, one per value of the four-bit border field; the uneven spacing inside the names
  // is part of the text.
  static const QStringList names = {QT_TRANSLATE_NOOP("NameTables", "No"),
                                    QT_TRANSLATE_NOOP("NameTables", "4 Pixels Of Red"),
                                    QT_TRANSLATE_NOOP("NameTables", "4 Pixels Of Gre"),
                                    QT_TRANSLATE_NOOP("NameTables", "4 Pixels Of Yel"),
                                    QT_TRANSLATE_NOOP("NameTables", "1 Pixel Of Red"),
                                    QT_TRANSLATE_NOOP("NameTables", "1 Pixel Of Gre"),
                                    QT_TRANSLATE_NOOP("NameTables", "1 Pixel Of Yel"),
                                    QT_TRANSLATE_NOOP("NameTables", "Flashing Of Red"),
                                    QT_TRANSLATE_NOOP("NameTables", "Flashing Of Gre"),
                                    QT_TRANSLATE_NOOP("NameTables", "Flashing Of Yel"),
                                    QT_TRANSLATE_NOOP("NameTables", "One Red Line Rol"),
                                    QT_TRANSLATE_NOOP("NameTables", "One Gre  Line Rol"),
                                    QT_TRANSLATE_NOOP("NameTables", "One Yel   Line Rol"),
                                    QT_TRANSLATE_NOOP("NameTables", "Two Red Lines Rol"),
                                    QT_TRANSLATE_NOOP("NameTables", "Two Gre  Lines Rol"),
                                    QT_TRANSLATE_NOOP("NameTables", "Two Yel   Lines Rol")};
  return names;
}

const QStringList& SpeedNames() {
  static const QStringList names = [] {
    QStringList list;
    // Positions 0 to 14 are the speed values as plain numbers; only the top speed gets a label, so
    // the list has sixteen entries and a position always equals its speed.
    for (int i = 0; i <= 14; ++i) list << QString::number(i);
    // The marker yields a char literal, hence the Latin-1 conversion to QString.
    list << QString::fromLatin1(QT_TRANSLATE_NOOP("NameTables", "15(Fast)"));
    return list;
  }();
  return names;
}

const QStringList& ColourNames() {
  // Three entries, in the order the colour byte counts them.
  static const QStringList names = {QT_TRANSLATE_NOOP("NameTables", "Red"),
                                    QT_TRANSLATE_NOOP("NameTables", "Green"),
                                    QT_TRANSLATE_NOOP("NameTables", "Yellow")};
  return names;
}

const std::vector<TScanType>& ScanTypes() {
  // Kept in dialog order, not sorted by code, so a stored code must be looked up with
  // ScanTypeIndex rather than used as a position. The last three labels have nothing after the
  // colon.
  static const std::vector<TScanType> types = {
      {0x00, QT_TRANSLATE_NOOP("NameTables", "16.0:No warp,1 data = 16 row.(16-P16)")},
      {0x80, QT_TRANSLATE_NOOP("NameTables", "8.0:No warp, 1 data = 8 row.(08-P08)")},
      {0x81, QT_TRANSLATE_NOOP("NameTables", "8.1:warp to up,1 data = 16 row(08-P16-08)")},
      {0x82, QT_TRANSLATE_NOOP("NameTables", "8.2:warp to down,1 data = 16 row.(08-P16-08)")},
      {0x40, QT_TRANSLATE_NOOP("NameTables", "4.0:Reserved")},
      {0x41, QT_TRANSLATE_NOOP("NameTables", "4.1:warp to up,1 data = 16 row.(04-P16-08)")},
      {0x42, QT_TRANSLATE_NOOP("NameTables", "4.2:warp to down,1 data = 16 row.(04-P16-08)")},
      {0x43, QT_TRANSLATE_NOOP("NameTables", "4.3:warp to up,1 data = 8 row.(04-P08-08)")},
      {0x44, QT_TRANSLATE_NOOP("NameTables", "4.4:warp to down,1 data = 8 row.(04-P08-08)")},
      {0x45, QT_TRANSLATE_NOOP("NameTables", "4.5:")},
      {0x46, QT_TRANSLATE_NOOP("NameTables", "4.6:")},
      {0x47, QT_TRANSLATE_NOOP("NameTables", "4.7:")},
  };
  return types;
}

int ScanTypeIndex(uint8_t code) {
  const auto& types = ScanTypes();
  // Linear search over the twelve entries that returns the first match. For example code 0x40
  // gives 4, and a byte read from a controller that is not in the table gives -1, which callers
  // must check before indexing the list.
  for (size_t i = 0; i < types.size(); ++i) {
    if (types[i].Code == code) return static_cast<int>(i);
  }
  return -1;
}

const QStringList& NoYesNames() {
  // Not marked for translation, unlike the lists above; position 0 is No and 1 is Yes.
  static const QStringList names = {"No", "Yes"};
  return names;
}

const QStringList& VoiceNames() {
  // Six voice names, stored by position and not marked for translation.
  static const QStringList names = {"Mary", "Tony", "Jim", "Luxi", "duck", "Baby"};
  return names;
}

const QStringList& WarningSoundNames() {
  static const QStringList names = [] {
    // Position 0 means no warning sound, so message n sits at position n.
    QStringList list{QStringLiteral("No")};
    for (int i = 1; i <= 20; ++i)
      list << QStringLiteral("Message%1").arg(i, 2, 10, QLatin1Char('0'));
    return list;
  }();
  return names;
}

const QStringList& FontSizeNames() {
  // Font heights in pixels as text; the position, not the number, is what gets stored.
  static const QStringList names = {"16", "24", "32", "48", "64"};
  return names;
}

const QStringList& TemperatureTemplates() {
  // The brace letters are placeholders that ExpandTemplate turns into control codes when the
  // temperature page is sent. The first template uses both {W} and {S}, and the other two use one
  // each.
  static const QStringList names = {QStringLiteral("temperature{W}\u2103 humidity{S}%"),
                                    QStringLiteral("temperature\uFF1A{W}\u2103"),
                                    QStringLiteral("humidity\uFF1A{S}%")};
  return names;
}

}  // namespace NameTables
