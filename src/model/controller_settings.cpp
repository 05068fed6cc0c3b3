/*
 * Applies the scan-type byte rules by splitting byte 6 with Mode and Variant. It maps a variant to
 * a list position and a picture name, and rebuilds the byte from a chosen mode or position. It
 * also computes the brightness percentage and repairs a power schedule field by field.
 */
#include "model/controller_settings.h"

#include <algorithm>

#include "model/name_tables.h"

namespace ScanType {

bool KnownMode(int mode) { return mode == Mode16 || mode == Mode8 || mode == Mode4; }

QStringList VariantItems(int mode) {
  QStringList items;
  if (!KnownMode(mode)) return items;
  for (const NameTables::TScanType& type : NameTables::ScanTypes()) {
    // Keeps the scan-type table entries whose code has this mode in its high nibble, in table
    // order.
    if (Mode(type.Code) == mode) items << type.Text;
  }
  return items;
}

int ShownVariant(uint8_t byte6) {
  const int variant = Variant(byte6);
  switch (Mode(byte6)) {
    case Mode16:
      return 0;
    case Mode8:
      // Example: byte 0x85 has variant 5, which is past 2, so position 1 is shown.
      return variant > 2 ? 1 : variant;
    case Mode4:
      return variant > 8 ? 1 : variant;
    default:
      return variant;
  }
}

QString PictureName(uint8_t byte6) {
  const int variant = Variant(byte6);
  switch (Mode(byte6)) {
    case Mode8:
      // Here a 1/8 variant past 2 maps to picture 0, while ShownVariant maps it to position 1.
      return QStringLiteral("BMP_ST_8_%1").arg(variant > 2 ? 0 : variant);
    case Mode4:
      return QStringLiteral("BMP_ST_4_%1").arg(variant > 8 ? 1 : variant);
    default:
      return QStringLiteral("BMP_ST_16_0");
  }
}

QStringList PictureNames() {
  QStringList names{QStringLiteral("BMP_ST_16_0")};
  for (int v = 0; v <= 2; ++v) names << QStringLiteral("BMP_ST_8_%1").arg(v);
  for (int v = 0; v <= 8; ++v) names << QStringLiteral("BMP_ST_4_%1").arg(v);
  return names;
}

uint8_t ChooseMode(int mode) {
  // The low nibble of `mode` is dropped: Mode4 (0x40) gives 0x41, Mode8 gives 0x80.
  return static_cast<uint8_t>((mode & 0xF0) + (mode == Mode4 ? 1 : 0));
}

uint8_t ChooseVariant(uint8_t byte6, int index) {
  // Clamping keeps the position inside the low nibble, so 0x83 with index 20 gives 0x8F.
  return static_cast<uint8_t>(Mode(byte6) + (std::clamp(index, 0, 15)));
}

}  // namespace ScanType

namespace Brightness {

// Integer division truncates: level 7 gives 700 / 15 = 46.
int Percent(int level) { return level * 100 / kMax; }

QString Label(int level) {
  return QStringLiteral("Current Brightness:%1 [%2%]").arg(level).arg(Percent(level));
}

}  // namespace Brightness

TPowerTimes RepairPowerTimes(TPowerTimes t) {
  // Each field is checked on its own; a field already in range keeps its value.
  if (t.Mode > 2 || t.Mode < 0) t.Mode = 0;
  if (t.OnHour > 23 || t.OnHour < 0) t.OnHour = 9;
  if (t.OnMinute >= 60 || t.OnMinute < 0) t.OnMinute = 0;
  if (t.OffHour > 23 || t.OffHour < 0) t.OffHour = 21;
  if (t.OffMinute >= 60 || t.OffMinute < 0) t.OffMinute = 0;
  return t;
}
