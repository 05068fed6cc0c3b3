// The zone editor's templates without widgets, as a script uses them: usable templates, start
// sizes, a script's sizes checked against the fields' limits, the rectangles they give and how
// page zones follow a new layout.
#include "model/zone_layout.h"

#include <gtest/gtest.h>

namespace {

// Collects the template's field values in index order, so a template's sizes can be compared with
// a case's list in one check. A template with no fields gives an empty vector.
std::vector<int> FieldValues(const TZoneLayoutModel& m, int type) {
  std::vector<int> values;
  for (int i = 0; i < m.FieldCount(type); ++i) values.push_back(m.FieldValue(type, i));
  return values;
}

TEST(ZoneLayoutModel, UsableTemplatesAndStartSizes) {
  struct Case {
    int type, width, height;
    bool usable;
    std::vector<int> start;  // only for usable templates: the editor sizes no disabled one
  };
  // Width and height are in pixels. For example, type 1 starts at two halves {32, 32} when 64 wide
  // and at {48, 32} when 80 wide. Type 2 is refused at 64x16 but usable at 64x32, so whether a
  // template is usable depends on the panel's height as well as its type.
  const Case cases[] = {
      {1, 64, 16, true, {32, 32}},      {3, 64, 16, true, {16, 32, 16}},
      {2, 64, 16, false, {}},           {4, 64, 16, false, {}},
      {5, 64, 16, false, {}},           {1, 80, 16, true, {48, 32}},
      {3, 48, 16, true, {16, 16, 16}},  {2, 64, 32, true, {16, 16}},
      {5, 128, 32, true, {64, 64, 16}}, {6, 128, 32, true, {16, 64, 64}},
      {7, 128, 32, true, {16, 16, 64}}, {8, 128, 32, true, {64, 16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.width << "x" << c.height);
    TZoneLayoutModel m;
    // LoadSize takes the size in units of 8 pixels, so 64x16 is loaded as 8 by 2. The static
    // Usable check gets the same division, so the model and the static function see the same
    // panel.
    m.LoadSize(c.width / 8, c.height / 8);
    EXPECT_EQ(TZoneLayoutModel::Usable(c.type, c.width / 8, c.height / 8), c.usable);
    EXPECT_EQ(m.IsUsable(c.type), c.usable);
    if (c.usable) {
      // Start sizes are checked only for usable templates.
      EXPECT_EQ(FieldValues(m, c.type), c.start);
    }
  }
  // Type 0 stays usable even on the smallest panel of one unit each way.
  EXPECT_TRUE(TZoneLayoutModel::Usable(0, 1, 1));
}

TEST(ZoneLayoutModel, ScriptSizesGiveRectanglesWithinTheLimits) {
  using R = std::vector<TZoneRect>;
  struct Case {
    int type, width, height;
    std::vector<int> sizes;
    R rects;            // empty when refused
    const char* error;  // part of the reason
  };
  // At 64 wide, type 1 accepts a first width from 16 to 48. So {8, 56} is refused by the limit,
  // and {16, 32} is refused because it sums to 48 rather than 64. Sizes that are accepted split
  // the area at their running totals: {16, 48} gives x ranges 0..16 and 16..64.
  const Case cases[] = {
      {0, 64, 16, {}, {{0, 0, 64, 16}}, ""},
      {1, 64, 16, {16, 48}, {{0, 0, 16, 16}, {16, 0, 64, 16}}, ""},
      {5, 128, 32, {64, 64, 16}, {{0, 0, 64, 16}, {64, 0, 128, 16}, {0, 16, 128, 32}}, ""},
      {8, 128, 32, {48, 16, 16}, {{0, 0, 48, 32}, {48, 0, 128, 16}, {48, 16, 128, 32}}, ""},
      {3, 64, 16, {16, 16, 32}, {{0, 0, 16, 16}, {16, 0, 32, 16}, {32, 0, 64, 16}}, ""},
      {1, 64, 16, {8, 56}, {}, "WidthOfArea1: 8 is outside 16 to 48"},
      {1, 64, 16, {16, 32}, {}, "add up"},
      {3, 64, 16, {16, 48}, {}, "takes 3 sizes"},
      {6, 128, 32, {32, 64, 64}, {}, "HeigthOfArea1: 32 is outside 16 to 16"},
      {0, 64, 16, {16}, {}, "has no sizes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.width << "x" << c.height);
    TZoneLayoutModel m;
    m.LoadSize(c.width / 8, c.height / 8);
    // The rectangles are taken before SetFields, so a refused case can show that nothing moved.
    const R start = m.Zones(c.type);
    // An empty string means the sizes were taken. Any other result is the reason they were
    // refused.
    const QString error = m.SetFields(c.type, c.sizes);
    if (c.rects.empty()) {
      EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
      EXPECT_EQ(m.Zones(c.type), start);  // refused sizes change nothing
    } else {
      EXPECT_EQ(error, QString());
      EXPECT_EQ(m.Zones(c.type), c.rects);
      // Accepted sizes are kept exactly as given, not replaced by the start sizes.
      EXPECT_EQ(FieldValues(m, c.type), c.sizes);
    }
  }
}

TEST(ZoneLayoutModel, PagesFollowTheNewZoneCount) {
  struct Case {
    int type;
    std::vector<int> before, after;
  };
  // Zones of the text items before and after applying the template. Zone 3 ends as 1 in the first
  // case and as 2 in the second, so each item's new zone depends on the zones of the other items,
  // not on its own zone alone.
  const Case cases[] = {
      {1, {0, 1, 3, 3}, {1, 1, 1, 1}},
      {1, {1, 2, 3}, {1, 2, 2}},
      {0, {1, 2, 3}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    TZYRPanel panel;
    panel.HWParam.Bytes[0] = 8;
    panel.HWParam.Bytes[1] = 2;
    for (int z : c.before) panel.Units.AddItem(Kinds::Text)->Props.SetZone(z);
    TZoneLayoutModel m;
    m.Load(panel);
    m.Select(c.type);
    // ApplyTo returns the type it applied.
    EXPECT_EQ(m.ApplyTo(panel), c.type);
    std::vector<int> zones;
    for (const auto& item : panel.Units.Items) zones.push_back(item->Props.Zone());
    EXPECT_EQ(zones, c.after);
    // The panel's partition records the applied type, as well as the items' zones.
    EXPECT_EQ(panel.Partition.LayoutType(), c.type);
    // Loading the panel again takes over exactly the sizes it was given.
    TZoneLayoutModel again;
    again.Load(panel);
    // Both the field values and the rectangles must match, so the stored layout loses nothing that
    // the model holds.
    EXPECT_EQ(FieldValues(again, c.type), FieldValues(m, c.type));
    EXPECT_EQ(again.Zones(c.type), m.Zones(c.type));
  }
}

}  // namespace
