// Rules of the controller settings that the dialogs and scripts share: the scan-type byte of the
// hardware parameters (mode, variant list, wiring picture), the brightness label and the repair
// of a power schedule read from a controller.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Byte 6 of the hardware parameters: scan mode in the high nibble, variant in the low one.
namespace ScanType {
constexpr uint8_t Mode16 = 0x00;  // "1/16"
constexpr uint8_t Mode8 = 0x80;   // "1/8"
constexpr uint8_t Mode4 = 0x40;   // "1/4"

inline int Mode(uint8_t byte6) { return byte6 & 0xF0; }
inline int Variant(uint8_t byte6) { return byte6 & 0x0F; }
// True for the three modes the dialog knows.
bool KnownMode(int mode);
// The variant list of a known mode.
QStringList VariantItems(int mode);
// The list position shown for `byte6`: a variant beyond the list counts as 1 ("1/16": 0).
int ShownVariant(uint8_t byte6);
// The wiring picture's name ("BMP_ST_4_5"); "BMP_ST_16_0" for "1/16" and unknown modes.
QString PictureName(uint8_t byte6);
// Every picture name the dialog can show.
QStringList PictureNames();
// Byte 6 after choosing a mode: the mode with its default variant (1 for "1/4", else 0).
uint8_t ChooseMode(int mode);
// Byte 6 after choosing list position `index` within the current mode.
uint8_t ChooseVariant(uint8_t byte6, int index);
}  // namespace ScanType

namespace Brightness {
constexpr int kMax = 15;
// Whole percent of the maximum, truncated.
int Percent(int level);
// "Current Brightness:15 [100%]".
QString Label(int level);
}  // namespace Brightness

struct TPowerTimes {
  int Mode = 0;  // 1: daily on/off schedule; 0: always on
  int OnHour = 9;
  int OnMinute = 0;
  int OffHour = 21;
  int OffMinute = 0;
  bool operator==(const TPowerTimes&) const = default;
};
// Out-of-range values of a schedule read from a controller replaced by the defaults.
TPowerTimes RepairPowerTimes(TPowerTimes times);
