// The document lists: page numbers, zone-ordered inserts, moves, reorder, panel addresses.
#include "model/document.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "model/text_items.h"

namespace {

// A panel whose page list holds pages of the given zones, in that order.
struct ZonedPanel {
  explicit ZonedPanel(const std::vector<int>& zones) {
    // Pages are appended in the given order and their zone is set afterwards, so the list order is
    // exactly `zones`, even when it breaks zone order.
    for (int z : zones) panel.Units.AddItem(Kinds::Text)->Props.SetZone(z);
  }
  std::vector<int> Zones() const {
    std::vector<int> out;
    for (const auto& item : panel.Units.Items) out.push_back(item->Props.Zone());
    return out;
  }
  TZYRSendMsg* At(int i) const { return panel.Units.Get(i); }
  TZYRPanel panel;
};

}  // namespace

TEST(DocumentTest, NewPanelHasDefaultsAndOneWholePanelZone) {
  TZYRPanel panel;
  EXPECT_EQ(panel.Kind, Kinds::Panel);
  EXPECT_EQ(panel.LinkType, 1);
  EXPECT_EQ(panel.BaudRate, 57600);
  EXPECT_EQ(panel.IPAddr, "192.168.1.88");
  EXPECT_EQ(panel.IPPort, 5999);
  EXPECT_EQ(panel.VersionText, "Unkown");
  EXPECT_EQ(panel.VersionMajor, "FF");
  EXPECT_TRUE(panel.ZonesSet);
  EXPECT_EQ(panel.Partition.LayoutType(), 0);
  ASSERT_EQ(panel.Partition.Count(), 1);
  // The fields are left, top, right, bottom, so the one zone spans 512 by 64 from the origin.
  EXPECT_EQ(*panel.Partition.Get(0), (TZoneRect{0, 0, 512, 64}));
  EXPECT_EQ(panel.Partition.Get(1), nullptr);
  EXPECT_EQ(panel.Partition.Owner, &panel);
  EXPECT_EQ(panel.Partition.GetName(), "Area");
}

TEST(DocumentTest, FactoryMakesEveryPageKindAndNothingElse) {
  // Every value from 0x8001 to 0x800B except 0x8005 makes an item. The refused list covers that
  // gap, both ends of the range and values outside it.
  const uint16_t made[] = {0x8001, 0x8002, 0x8003, 0x8004, 0x8006,
                           0x8007, 0x8008, 0x8009, 0x800A, 0x800B};
  for (uint16_t kind : made) {
    auto item = CreateItem(kind);
    ASSERT_NE(item, nullptr) << std::hex << kind;
    EXPECT_EQ(item->Kind, kind);
  }
  const uint16_t refused[] = {0x0000, 0x0005, 0x4001, 0x8000, 0x8005, 0x800C, 0xFFFF};
  TZYRPanel panel;
  for (uint16_t kind : refused) {
    EXPECT_EQ(CreateItem(kind), nullptr) << std::hex << kind;
    EXPECT_EQ(panel.Units.AddItem(kind), nullptr);
    // Refused kinds add nothing through either add path, as the count of zero afterwards confirms.
    EXPECT_EQ(panel.Units.AddItemToZone(1, kind), nullptr);
  }
  EXPECT_EQ(panel.Units.Count(), 0);
}

TEST(DocumentTest, NewItemsTakeTheLowestFreeMultipleOf16AndTheirPanel) {
  TZYRPanel panel;
  TZYRUnits& units = panel.Units;
  for (int i = 0; i < 4; ++i) units.AddItem(Kinds::Text);
  EXPECT_EQ(units.Get(0)->PageNo, 16);
  EXPECT_EQ(units.Get(3)->PageNo, 64);
  EXPECT_EQ(units.Get(2)->Owner, &panel);

  // Before this step the pages are 16, 32, 48, 64. After it they are 17, 48, 64, so 16 and 32 are
  // free. The inserted page takes 16 and the next takes 32. With 16, 17, 32, 48 and 64 taken, the
  // next page gets 80.
  ASSERT_TRUE(units.Delete(1));  // frees 32
  units.Get(0)->PageNo = 17;     // not a multiple of 16: frees 16 without taking anything
  EXPECT_EQ(units.InsertItem(0, Kinds::Timer)->PageNo, 16);
  EXPECT_EQ(units.AddItem(Kinds::Text)->PageNo, 32);
  EXPECT_EQ(units.AddItem(Kinds::Text)->PageNo, 80);
}

TEST(DocumentTest, AFullListRefusesNewItems) {
  TZYRPanel panel;
  for (int i = 0; i < TZYRUnits::kMaxItems; ++i) {
    ASSERT_NE(panel.Units.AddItem(Kinds::Dial), nullptr) << i;
  }
  // The last of kMaxItems pages gets kMaxItems × 16 = 65520. After that LowestFreePageNo reports
  // 0, and AddItem refuses.
  EXPECT_EQ(panel.Units.Get(TZYRUnits::kMaxItems - 1)->PageNo, 65520);
  EXPECT_EQ(panel.Units.LowestFreePageNo(), 0);
  EXPECT_EQ(panel.Units.AddItem(Kinds::Dial), nullptr);
  EXPECT_EQ(panel.Units.Count(), TZYRUnits::kMaxItems);
}

TEST(DocumentTest, AddItemToZoneGoesAfterTheLastPageOfItsZone) {
  struct Case {
    std::vector<int> before;
    int zone;
    int index;
  } cases[] = {
      {{}, 2, 0},           {{1, 1, 2, 3}, 2, 3}, {{1, 1, 2, 3}, 0, 0},
      {{1, 1, 2, 3}, 4, 4}, {{1, 3}, 2, 1},       {{2, 2}, 1, 0},
  };
  // A page goes right after the last page of its zone. If its zone has no pages, it goes before
  // the first page of a higher zone, or at the end. For example, zone 2 into {1, 3} lands at index
  // 1, and zone 4 into {1, 1, 2, 3} lands at index 4.
  for (const Case& c : cases) {
    ZonedPanel p(c.before);
    TZYRSendMsg* added = p.panel.Units.AddItemToZone(c.zone, Kinds::Text);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(p.panel.Units.IndexOf(added), c.index) << "zone " << c.zone;
    EXPECT_EQ(added->Props.Zone(), c.zone);
  }
}

TEST(DocumentTest, MovesStayInsideTheZoneWhileThePanelHasZones) {
  struct Case {
    std::vector<int> zones;
    bool up;
    int index;
    bool moved;
  } cases[] = {
      {{1, 1, 2}, true, 1, true},  {{1, 1, 2}, true, 2, false},  // first of zone 2
      {{1, 1, 2}, true, 0, false}, {{1}, true, 0, false},         {{1}, false, 0, false},
      {{1, 1, 2}, false, 0, true}, {{1, 1, 2}, false, 1, false},  {{1, 1, 2}, false, 2, false},
      {{1, 1, 2}, true, 3, false}, {{1, 1, 2}, false, -1, false},
  };
  // Moves refuse to cross into the neighbouring zone and refuse indices outside the list, such as
  // 3 or -1.
  for (const Case& c : cases) {
    ZonedPanel p(c.zones);
    TZYRSendMsg* item = p.At(c.index);
    const bool moved = c.up ? p.panel.Units.MoveUp(c.index) : p.panel.Units.MoveDown(c.index);
    EXPECT_EQ(moved, c.moved) << (c.up ? "up " : "down ") << c.index;
    if (moved) {
      EXPECT_EQ(p.panel.Units.IndexOf(item), c.index + (c.up ? -1 : 1));
    }
  }
  // Without any zone rectangle the zone numbers do not hold a page back.
  ZonedPanel p({1, 2});
  // Clearing the partition leaves no zone rectangle, so page 1 of zone 2 can move above zone 1.
  p.panel.Partition.Clear();
  EXPECT_TRUE(p.panel.Units.MoveUp(1));
  EXPECT_EQ(p.Zones(), (std::vector<int>{2, 1}));
}

TEST(DocumentTest, DeleteByIndexAndByItem) {
  ZonedPanel p({1, 1, 1});
  TZYRSendMsg* middle = p.At(1);
  EXPECT_FALSE(p.panel.Units.Delete(3));
  EXPECT_FALSE(p.panel.Units.Delete(-1));
  EXPECT_TRUE(p.panel.Units.Delete(middle));
  EXPECT_EQ(p.panel.Units.IndexOf(middle), -1);
  TZYRText stranger;
  EXPECT_FALSE(p.panel.Units.Delete(&stranger));
  EXPECT_EQ(p.panel.Units.Count(), 2);
  EXPECT_EQ(p.panel.Units.Get(2), nullptr);
}

TEST(DocumentTest, ReorderFollowsTheTreeAndKeepsPagesItDoesNotShow) {
  // Zone layout of two zones; the page of zone 0 and the one of zone 5 have no tree node.
  ZonedPanel p({0, 1, 1, 2, 5});
  TZYRSendMsg *hidden0 = p.At(0), *a = p.At(1), *b = p.At(2), *c = p.At(3), *hidden5 = p.At(4);
  TZYRText stranger;
  // Page b was dragged onto zone 2 after c; the stranger and a repeat of a are ignored.
  p.panel.Units.Reorder({{a, 1}, {c, 2}, {&stranger, 1}, {b, 2}, {a, 2}});
  ASSERT_EQ(p.panel.Units.Count(), 5);
  EXPECT_EQ(p.At(0), hidden0);
  EXPECT_EQ(p.At(1), a);
  EXPECT_EQ(p.At(2), c);
  EXPECT_EQ(p.At(3), b);
  EXPECT_EQ(p.At(4), hidden5);
  EXPECT_EQ(p.Zones(), (std::vector<int>{0, 1, 2, 2, 5}));

  // Without zones every page goes to zone 0, in the given order.
  ZonedPanel flat({0, 0, 0});
  TZYRSendMsg *x = flat.At(0), *y = flat.At(1), *z = flat.At(2);
  flat.panel.Units.Reorder({{z, 0}, {x, 0}, {y, 0}});
  EXPECT_EQ(flat.At(0), z);
  EXPECT_EQ(flat.At(1), x);
  EXPECT_EQ(flat.At(2), y);
}

TEST(DocumentTest, NewPanelTakesTheLowestFreeAddress) {
  TZYRPanels panels;
  // Addresses start at 1. Deleting the panel at index 1 frees 2, which the next panel takes.
  // Moving the first panel to 4 frees 1. With 1 to 4 then taken, the next panel gets 5.
  for (int i = 0; i < 3; ++i) panels.NewPanel();
  EXPECT_EQ(panels.Get(2)->CardAddr, 3);
  EXPECT_TRUE(panels.Get(0)->Name.isEmpty());
  ASSERT_TRUE(panels.Delete(1));
  EXPECT_EQ(panels.NewPanel()->CardAddr, 2);
  panels.Get(0)->CardAddr = 4;
  EXPECT_EQ(panels.NewPanel()->CardAddr, 1);
  EXPECT_EQ(panels.NewPanel()->CardAddr, 5);
  EXPECT_FALSE(panels.Delete(panels.Count()));
  EXPECT_EQ(panels.Get(panels.Count()), nullptr);
  panels.Clear();
  EXPECT_EQ(panels.Count(), 0);
}

TEST(DocumentTest, UniquePanelNameFillsTheFirstGap) {
  TZYRPanels panels;
  // Names are PANEL followed by the smallest unused number. "panel2" does not count as PANEL2
  // because the comparison is case-sensitive.
  EXPECT_EQ(panels.UniquePanelName(), "PANEL1");
  panels.NewPanel()->Name = "PANEL1";
  panels.NewPanel()->Name = "PANEL3";
  panels.NewPanel()->Name = "panel2";  // the comparison is exact
  EXPECT_EQ(panels.UniquePanelName(), "PANEL2");
  panels.NewPanel()->Name = "PANEL2";
  EXPECT_EQ(panels.UniquePanelName(), "PANEL4");
}

TEST(ZoneRectTest, DamagedCornersDoNotOverflow) {
  // Corners this far apart would overflow a 32-bit subtraction. Instead, Width and Height clamp to
  // ±kMaxSide, while normal corners such as 8 and 72 still give 64.
  const TZoneRect r{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(r.Width(), TZoneRect::kMaxSide);
  EXPECT_EQ(r.Height(), TZoneRect::kMaxSide);
  EXPECT_EQ((TZoneRect{INT32_MAX, 0, INT32_MIN, 8}.Width()), -TZoneRect::kMaxSide);
  EXPECT_EQ((TZoneRect{8, 0, 72, 16}.Width()), 64);
}
