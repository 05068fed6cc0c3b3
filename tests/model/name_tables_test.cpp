// Choice lists: the effect list switch on the controller's major version and the list shapes
// the editors index by stored code.
#include "model/name_tables.h"

#include <gtest/gtest.h>

using namespace NameTables;

// The switch goes by the text of the major version, not its number. "10" and "4F" keep the old
// list though they are larger than "5", while "5A", "A" and "a" choose the new one. Every case
// agrees with a decision on the first character alone, and the empty text keeps the old list.
TEST(NameTablesTest, EffectListFollowsMajorVersionText) {
  struct Case {
    const char* major;
    bool newList;
  } cases[] = {{"5", true}, {"6", true},  {"F", true},  {"50", true},  {"FF", true},
               {"A", true}, {"4", false}, {"0", false}, {"10", false}, {"4F", false},
               {"", false}, {"5A", true}, {"a", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(UsesNewEffects(c.major), c.newList) << c.major;
    // Entry 5 differs between the two lists, so its text shows which list EffectNames returned.
    EXPECT_EQ(EffectNames(c.major).at(5), c.newList ? "Snowing" : "Cover From Left") << c.major;
  }
}

TEST(NameTablesTest, ListsHaveTheirFixedLengthsAndTexts) {
  EXPECT_EQ(EffectNamesNew().size(), 20);
  EXPECT_EQ(EffectNamesOld().size(), 20);
  // The trailing spaces belong to the stored texts, and the comparison is exact.
  EXPECT_EQ(EffectNamesOld().at(2), "Move To Right ");
  EXPECT_EQ(EffectNamesOld().at(3), "Move To Top ");
  EXPECT_EQ(EffectNamesNew().at(19), "Blink");
  EXPECT_EQ(BorderNames().size(), 16);
  EXPECT_EQ(BorderNames().at(12), "One Yel   Line Rol");
  EXPECT_EQ(BorderNames().at(14), "Two Gre  Lines Rol");
  EXPECT_EQ(SpeedNames().size(), 16);
  EXPECT_EQ(SpeedNames().at(14), "14");
  EXPECT_EQ(SpeedNames().at(15), "15(Fast)");
  EXPECT_EQ(ColourNames(), (QStringList{"Red", "Green", "Yellow"}));
  EXPECT_EQ(NoYesNames(), (QStringList{"No", "Yes"}));
  EXPECT_EQ(VoiceNames(), (QStringList{"Mary", "Tony", "Jim", "Luxi", "duck", "Baby"}));
  EXPECT_EQ(WarningSoundNames().size(), 21);
  EXPECT_EQ(WarningSoundNames().at(0), "No");
  EXPECT_EQ(WarningSoundNames().at(1), "Message01");
  EXPECT_EQ(WarningSoundNames().at(20), "Message20");
  EXPECT_EQ(FontSizeNames(), (QStringList{"16", "24", "32", "48", "64"}));
  // The literal goes through fromUtf8 so that its non-ASCII characters compare as the same text.
  EXPECT_EQ(TemperatureTemplates().at(1), QString::fromUtf8("temperature：{W}℃"));
}

TEST(NameTablesTest, ScanTypesMapByteSixToPositions) {
  // Byte six codes in table order. The position in ScanTypes is the index an editor stores, so
  // ScanTypeIndex must invert the Code field of each entry.
  const uint8_t codes[] = {0x00, 0x80, 0x81, 0x82, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};
  ASSERT_EQ(ScanTypes().size(), std::size(codes));
  for (size_t i = 0; i < std::size(codes); ++i) {
    EXPECT_EQ(ScanTypes()[i].Code, codes[i]);
    EXPECT_EQ(ScanTypeIndex(codes[i]), static_cast<int>(i));
  }
  // A code missing from the table gives -1, not a clamped index.
  EXPECT_EQ(ScanTypeIndex(0x83), -1);
  EXPECT_EQ(ScanTypes()[1].Text, "8.0:No warp, 1 data = 8 row.(08-P08)");
  // An entry may have nothing after its colon.
  EXPECT_EQ(ScanTypes()[9].Text, "4.5:");
}
