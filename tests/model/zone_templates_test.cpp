// The zone editor's templates without widgets: usable templates, start sizes, limits, the
// rectangles they give and how page zones follow a new layout.
#include "model/zone_templates.h"

#include <gtest/gtest.h>

namespace {

// Unlike the model, the free functions give start sizes even for templates that can't be used. For
// example, type 4 at 64x16 gives {0, 16, 0}.
TEST(ZoneTemplates, UsableTemplatesAndStartSizes) {
  struct Case {
    int type, width, height;
    bool usable;
    std::vector<int> start;
  };
  const Case cases[] = {
      {1, 64, 16, true, {32, 32}},      {3, 64, 16, true, {16, 32, 16}},
      {2, 64, 16, false, {8, 8}},       {4, 64, 16, false, {0, 16, 0}},
      {5, 64, 16, false, {32, 32, 8}},  {1, 80, 16, true, {48, 32}},
      {3, 48, 16, true, {16, 16, 16}},  {2, 64, 32, true, {16, 16}},
      {5, 128, 32, true, {64, 64, 16}}, {6, 128, 32, true, {16, 64, 64}},
      {7, 128, 32, true, {16, 16, 64}}, {8, 128, 32, true, {64, 16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.width << "x" << c.height);
    // ZoneTemplateUsable takes the size in units of 8 pixels. ZoneTemplateStartSizes on the next
    // line takes pixels.
    EXPECT_EQ(ZoneTemplateUsable(c.type, c.width / 8, c.height / 8), c.usable);
    EXPECT_EQ(ZoneTemplateStartSizes(c.type, c.width, c.height), c.start);
  }
  EXPECT_TRUE(ZoneTemplateUsable(0, 1, 1));
}

// The error pointer is optional. A refusal gives an empty vector and writes the reason through the
// pointer if one is given.
TEST(ZoneTemplates, RectanglesAndLimits) {
  using R = std::vector<TZoneRect>;
  EXPECT_EQ(ZoneTemplateRects(0, 64, 16, {}), (R{{0, 0, 64, 16}}));
  EXPECT_EQ(ZoneTemplateRects(1, 64, 16, {16, 48}), (R{{0, 0, 16, 16}, {16, 0, 64, 16}}));
  EXPECT_EQ(ZoneTemplateRects(5, 128, 32, {64, 64, 16}),
            (R{{0, 0, 64, 16}, {64, 0, 128, 16}, {0, 16, 128, 32}}));
  EXPECT_EQ(ZoneTemplateRects(8, 128, 32, {48, 16, 16}),
            (R{{0, 0, 48, 32}, {48, 0, 128, 16}, {48, 16, 128, 32}}));
  QString error;
  EXPECT_TRUE(ZoneTemplateRects(1, 64, 16, {8, 56}, &error).empty());
  EXPECT_TRUE(error.contains("WidthOfArea1:")) << error.toStdString();
  // The same string is reused, and the second refusal's reason is what gets checked.
  EXPECT_TRUE(ZoneTemplateRects(1, 64, 16, {16, 32}, &error).empty());
  EXPECT_TRUE(error.contains("add up")) << error.toStdString();
  // Only the empty result is checked here: three sizes are expected for type 3, and two are given.
  EXPECT_TRUE(ZoneTemplateRects(3, 64, 16, {16, 48}, &error).empty());
}

TEST(ZoneTemplates, PagesFollowTheNewZoneCount) {
  struct Case {
    int type;
    std::vector<int> before, after;
  };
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
    // Rectangles are built from the 64x16 start sizes and applied in a single call, the same way
    // the model's ApplyTo is used in the layout test.
    ApplyZoneLayout(panel, c.type,
                    ZoneTemplateRects(c.type, 64, 16, ZoneTemplateStartSizes(c.type, 64, 16)));
    std::vector<int> zones;
    for (const auto& item : panel.Units.Items) zones.push_back(item->Props.Zone());
    EXPECT_EQ(zones, c.after);
    EXPECT_EQ(panel.Partition.LayoutType(), c.type);
    // ZoneTemplateSizesOf reads the sizes back from the panel. They must equal the start sizes
    // that produced the applied rectangles.
    EXPECT_EQ(ZoneTemplateSizesOf(panel), ZoneTemplateStartSizes(c.type, 64, 16));
  }
}

}  // namespace
