/*
 * Packs up to four zone rectangles into a controller's 8-byte records and unpacks them again,
 * dividing or multiplying pixel values by 8. Reading stops at the first record without the flag,
 * so a record after the written ones is still read if its flag byte holds 1.
 */
#include "model/zone_records.h"

#include <algorithm>

namespace {
constexpr uint8_t kRecordFlag = 1;
constexpr int kUnit = 8;
}  // namespace

void WriteZoneRecords(const std::vector<TZoneRect>& zones, uint8_t* out) {
  const int count = std::min(static_cast<int>(zones.size()), kMaxZoneRecords);
  for (int i = 0; i < count; ++i) {
    const TZoneRect& zone = zones[static_cast<size_t>(i)];
    uint8_t* record = out + i * kZoneRecordSize;
    record[0] = kRecordFlag;
    // Division truncates, so pixel values that are not multiples of 8 lose their remainder; the
    // cast keeps only the low 8 bits of each unit count.
    record[1] = static_cast<uint8_t>(zone.Left / kUnit);
    record[2] = static_cast<uint8_t>(zone.Top / kUnit);
    record[3] = static_cast<uint8_t>(zone.Width() / kUnit);
    record[4] = static_cast<uint8_t>(zone.Height() / kUnit);
  }
}

std::vector<TZoneRect> ReadZoneRecords(const uint8_t* records) {
  std::vector<TZoneRect> zones;
  for (int i = 0; i < kMaxZoneRecords; ++i) {
    const uint8_t* record = records + i * kZoneRecordSize;
    if (record[0] != kRecordFlag) break;
    const int left = record[1] * kUnit;
    const int top = record[2] * kUnit;
    zones.push_back(TZoneRect{left, top, left + record[3] * kUnit, top + record[4] * kUnit});
  }
  return zones;
}
