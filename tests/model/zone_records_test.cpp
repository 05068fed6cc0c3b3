// The zone records of a zone write and a zone read: what the link sends, what it takes from a
// controller's answer and what the simulated card shows all go through these two functions.
#include "model/zone_records.h"

#include <gtest/gtest.h>

#include <array>

namespace {
using Records = std::array<uint8_t, kZoneRecordsSize>;

TEST(ZoneRecordsTest, LayoutsRoundTripThroughTheirRecords) {
  struct Case {
    const char* name;
    std::vector<TZoneRect> zones;
  };
  const Case cases[] = {
      {"none", {}},
      {"whole 512x64", {{0, 0, 512, 64}}},
      {"side by side", {{0, 0, 256, 64}, {256, 0, 512, 64}}},
      {"stacked", {{0, 0, 512, 32}, {0, 32, 512, 64}}},
      {"four", {{0, 0, 128, 32}, {128, 0, 256, 32}, {0, 32, 128, 64}, {128, 32, 256, 64}}},
      {"largest", {{0, 0, 2040, 2040}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Records records{};
    WriteZoneRecords(c.zones, records.data());
    EXPECT_EQ(ReadZoneRecords(records.data()), c.zones);
  }
}

TEST(ZoneRecordsTest, RecordBytesAreFlagPositionAndSizeInUnitsOf8) {
  Records records;
  records.fill(0xEE);
  WriteZoneRecords({{0, 0, 256, 64}, {256, 8, 512, 64}}, records.data());
  const Records expected = {1,    0,    0,    32,   8,    0xEE, 0xEE, 0xEE,  //
                            1,    32,   1,    32,   7,    0xEE, 0xEE, 0xEE,  //
                            0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
                            0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(records, expected);
}

TEST(ZoneRecordsTest, AtMostFourAreWrittenAndAnUnflaggedRecordEndsTheList) {
  const std::vector<TZoneRect> five = {
      {0, 0, 8, 8}, {8, 0, 16, 8}, {16, 0, 24, 8}, {24, 0, 32, 8}, {32, 0, 40, 8}};
  std::array<uint8_t, kZoneRecordsSize + kZoneRecordSize> wide{};
  WriteZoneRecords(five, wide.data());
  EXPECT_EQ(wide[kZoneRecordsSize], 0) << "a fifth record was written";
  EXPECT_EQ(ReadZoneRecords(wide.data()).size(), 4u);

  Records records{};
  WriteZoneRecords(five, records.data());
  records[kZoneRecordSize] = 0xFF;  // a card that was never given zones answers 0xFF
  EXPECT_EQ(ReadZoneRecords(records.data()), std::vector<TZoneRect>({five[0]}));
}
}  // namespace
