// The zone layout editor and the zone page: templates, start sizes, usable flags, up-down
// limits, splitter snapping, taking over a controller's layout, the rectangles that reach the
// simulated controller, and the page zone numbers that follow a new layout.
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include "app/dialogs/partition_form.h"
#include "app/dialogs/partition_frame.h"
#include "dialogs_test_helpers.h"
#include "model/zone_layout.h"

namespace {

using Fields = std::vector<int>;

Fields FieldsOf(const TZoneLayoutModel& m, int type) {
  Fields values;
  for (int f = 0; f < m.FieldCount(type); ++f) values.push_back(m.FieldValue(type, f));
  return values;
}

std::vector<TZoneRect> RectsOf(const TZYRPanel& panel) { return panel.Partition.Rects; }

// The zone records the controller received: (left, top, width, height) in pixels per zone.
std::vector<std::array<int, 4>> SentZones(const sim::TSimState& state) {
  std::vector<std::array<int, 4>> zones;
  for (int z = 0; z < 4; ++z) {
    const auto* r = &state.zones[static_cast<size_t>(z * 8)];
    if (r[0] != 1) break;
    zones.push_back({r[1] * 8, r[2] * 8, r[3] * 8, r[4] * 8});
  }
  return zones;
}

TEST(ZoneLayout, StartSizesAndUsableTemplates) {
  struct Case {
    int w8, h8;
    const char* usable;  // one character per template
    int type;
    Fields fields;
  };
  const Case cases[] = {
      {8, 2, "110100000", 1, {32, 32}},       // 64 x 16
      {8, 2, "110100000", 3, {16, 32, 16}},   //
      {10, 2, "110100000", 1, {48, 32}},      // 80 wide: 5 units rounded up to 6
      {6, 2, "110100000", 3, {16, 16, 16}},   // 48 wide
      {24, 6, "111111111", 1, {96, 96}},      // 192 x 48
      {24, 6, "111111111", 2, {24, 24}},      //
      {24, 6, "111111111", 3, {64, 64, 64}},  //
      {24, 6, "111111111", 4, {16, 16, 16}},  //
      {24, 6, "111111111", 5, {96, 96, 24}},  // b, W - b, H - a
      {24, 6, "111111111", 6, {24, 96, 96}},  // H - a, b, W - b
      {24, 6, "111111111", 7, {24, 24, 96}},  // a, H - a, W - b
      {24, 6, "111111111", 8, {96, 24, 24}},  // W - b, a, H - a
      {2, 8, "101010000", 2, {32, 32}},       // 16 x 64
      {4, 4, "111001111", 5, {16, 16, 16}},   // 32 x 32: the smallest three-zone mix
      {3, 3, "100000000", 0, {}},             // too small for any division
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w8 << "x" << c.h8 << " type " << c.type);
    TZoneLayoutModel m;
    m.LoadSize(c.w8, c.h8);
    for (int t = 0; t < TZoneLayoutModel::kTemplates; ++t)
      EXPECT_EQ(m.IsUsable(t), c.usable[t] == '1') << "template " << t;
    EXPECT_EQ(FieldsOf(m, c.type), c.fields);
  }
}

TEST(ZoneLayout, UpDownLimitsAndRules) {
  TZoneLayoutModel m;
  m.LoadSize(24, 6);  // 192 x 48
  struct Case {
    int type, field, value;
    Fields after;
  };
  const Case cases[] = {
      {1, 0, 64, {64, 128}},      {1, 1, 64, {128, 64}}, {1, 0, 4, {16, 176}},  // below the minimum
      {1, 0, 500, {176, 16}},                                                   // above W - 16
      {2, 0, 40, {32, 16}},                                                     // H - 16 = 32
      {3, 0, 80, {80, 48, 64}},    // zone 1 takes from zone 2
      {3, 0, 120, {112, 16, 64}},  // beyond zone 1 + zone 2 - 16: back to 112, zone 2 16 wide
      {3, 1, 32, {96, 32, 64}},    // zone 2 gives to zone 1
      {3, 2, 96, {64, 32, 96}},    // zone 3 takes from zone 2
      {4, 2, 32, {16, 16, 16}},    // zone 3 cannot grow past zone 2's last 16
      {5, 1, 64, {128, 64, 24}},   // up-down 2 sets b = W - v
      {5, 2, 32, {96, 96, 32}},    // up-down 3 sets a = H - v
      {6, 0, 32, {32, 96, 96}},    // a = H - v
      {6, 2, 32, {24, 160, 32}},   // b = W - v
      {7, 1, 16, {32, 16, 96}},    // a = H - v
      {8, 0, 48, {48, 24, 24}},    // b = W - v
      {8, 2, 32, {96, 16, 32}},    // a = H - v
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << " field " << c.field << " = " << c.value);
    TZoneLayoutModel fresh = m;
    fresh.SetField(c.type, c.field, c.value);
    EXPECT_EQ(FieldsOf(fresh, c.type), c.after);
    for (int f = 0; f < fresh.FieldCount(c.type); ++f) {
      EXPECT_EQ(fresh.FieldMaximum(c.type, f), fresh.FieldIsWidth(c.type, f) ? 176 : 32);
    }
  }
}

TEST(ZoneLayout, SplitterDragsSnapTo16AndKeepEveryZone16Wide) {
  struct Case {
    int type, splitter, pointer;
    Fields after;
  };
  const Case cases[] = {
      {1, 0, 40, {32, 160}},     {1, 0, 41, {48, 144}},      {1, 0, 4, {16, 176}},
      {1, 0, 188, {176, 16}},    {1, 0, 24, {16, 176}},       // a remainder of 8 rounds down
      {2, 0, 30, {32, 16}},      {3, 0, 150, {112, 16, 64}},  // zone 1 stops 16 before zone 3
      {3, 1, 100, {64, 32, 96}},                              // zone 3's left edge at 96
      {4, 1, 0, {16, 16, 16}},   {5, 0, 70, {64, 128, 24}},  {5, 1, 40, {96, 96, 16}},
      {6, 0, 10, {16, 96, 96}},  // zone 1 at least 16 high: a = 32
      {7, 1, 180, {24, 24, 16}}, {8, 0, 100, {96, 24, 24}},  {8, 1, 41, {96, 32, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << " splitter " << c.splitter << " to " << c.pointer);
    TZoneLayoutModel m;
    m.LoadSize(24, 6);
    m.DragSplitter(c.type, c.splitter, c.pointer);
    EXPECT_EQ(FieldsOf(m, c.type), c.after);
  }
}

TEST(ZoneLayout, RectanglesOfEveryTemplate) {
  TZoneLayoutModel m;
  m.LoadSize(24, 6);  // 192 x 48
  using R = TZoneRect;
  const std::vector<std::vector<TZoneRect>> expected = {
      {R{0, 0, 192, 48}},
      {R{0, 0, 96, 48}, R{96, 0, 192, 48}},
      {R{0, 0, 192, 24}, R{0, 24, 192, 48}},
      {R{0, 0, 64, 48}, R{64, 0, 128, 48}, R{128, 0, 192, 48}},
      {R{0, 0, 192, 16}, R{0, 16, 192, 32}, R{0, 32, 192, 48}},
      {R{0, 0, 96, 24}, R{96, 0, 192, 24}, R{0, 24, 192, 48}},
      {R{0, 0, 192, 24}, R{0, 24, 96, 48}, R{96, 24, 192, 48}},
      {R{0, 0, 96, 24}, R{0, 24, 96, 48}, R{96, 0, 192, 48}},
      {R{0, 0, 96, 48}, R{96, 0, 192, 24}, R{96, 24, 192, 48}},
  };
  for (int t = 0; t < TZoneLayoutModel::kTemplates; ++t)
    EXPECT_EQ(m.Zones(t), expected[static_cast<size_t>(t)]) << "template " << t;
}

TEST(ZoneLayout, TakesOverTheCurrentLayout) {
  struct Case {
    int type;
    std::vector<TZoneRect> rects;
    Fields fields;
  };
  const Case cases[] = {
      {1, {{0, 0, 48, 48}, {48, 0, 192, 48}}, {48, 144}},
      {2, {{0, 0, 192, 16}, {0, 16, 192, 48}}, {16, 32}},
      {3, {{0, 0, 32, 48}, {32, 0, 144, 48}, {144, 0, 192, 48}}, {32, 112, 48}},
      {4, {{0, 0, 192, 16}, {0, 16, 192, 32}, {0, 32, 192, 48}}, {16, 16, 16}},
      {5, {{0, 0, 64, 16}, {64, 0, 192, 16}, {0, 16, 192, 48}}, {64, 128, 32}},
      {6, {{0, 0, 192, 32}, {0, 32, 160, 48}, {160, 32, 192, 48}}, {32, 160, 32}},
      {7, {{0, 0, 48, 32}, {0, 32, 48, 48}, {48, 0, 192, 48}}, {32, 16, 144}},
      {8, {{0, 0, 32, 48}, {32, 0, 192, 16}, {32, 16, 192, 48}}, {32, 16, 32}},
      {1, {{0, 0, 300, 48}, {300, 0, 400, 48}}, {176, 100}},  // clamped by the up-down
      // Made for a wider panel: clamped field by field its zones would reach past the edge, so
      // the start sizes stay.
      {3, {{0, 0, 32, 48}, {32, 0, 144, 48}, {144, 0, 300, 48}}, {64, 64, 64}},
      {4, {{0, 0, 192, 16}, {0, 16, 192, 32}, {0, 32, 192, 80}}, {16, 16, 16}},
      {3, {{0, 0, 96, 48}, {96, 0, 192, 48}}, {64, 64, 64}},  // too few: start sizes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    TZYRPanel panel;
    panel.HWParam.Bytes[0] = 24;
    panel.HWParam.Bytes[1] = 6;
    panel.Partition.Clear();
    for (const TZoneRect& r : c.rects) panel.Partition.Add(r.Left, r.Top, r.Right, r.Bottom);
    panel.Partition.SetLayoutType(c.type);
    TZoneLayoutModel m;
    m.Load(panel);
    EXPECT_EQ(m.Selected(), c.type);
    EXPECT_EQ(FieldsOf(m, c.type), c.fields);
  }
  TZYRPanel fourZones;
  fourZones.Partition.SetLayoutType(9);  // a layout no template describes
  TZoneLayoutModel m;
  m.Load(fourZones);
  EXPECT_EQ(m.Selected(), 0);
}

TEST(ZoneLayout, ApplyingFitsThePagesZoneNumbers) {
  struct Case {
    int type;
    std::vector<int> before, after;
  };
  const Case cases[] = {
      {1, {0, 1, 3, 3}, {1, 1, 1, 1}},
      {1, {1, 2, 3}, {1, 2, 2}},
      {0, {2, 3, 0, 1}, {1, 1, 1, 1}},
      {3, {3, 0, 1, 2}, {3, 3, 1, 2}},
  };
  for (const Case& c : cases) {
    TZYRPanel panel;
    panel.HWParam.Bytes[0] = 24;
    panel.HWParam.Bytes[1] = 6;
    for (int zone : c.before) panel.Units.AddItem(Kinds::Text)->Props.SetZone(zone);
    TZoneLayoutModel m;
    m.Load(panel);
    m.Select(c.type);
    EXPECT_EQ(m.ApplyTo(panel), c.type);
    std::vector<int> zones;
    for (int i = 0; i < panel.Units.Count(); ++i) zones.push_back(panel.Units.Get(i)->Props.Zone());
    EXPECT_EQ(zones, c.after) << "template " << c.type;
    EXPECT_EQ(panel.Partition.LayoutType(), c.type);
    EXPECT_EQ(panel.Partition.Count(), TZoneLayoutModel::ZoneCount(c.type));
  }
  // A template the panel cannot take becomes one zone covering the panel.
  TZYRPanel small;
  small.HWParam.Bytes[0] = 8;
  small.HWParam.Bytes[1] = 2;
  TZoneLayoutModel m;
  m.Load(small);
  m.Select(2);
  EXPECT_EQ(m.ApplyTo(small), 0);
  EXPECT_EQ(RectsOf(small), (std::vector<TZoneRect>{{0, 0, 64, 16}}));
}

class ZoneEditorTest : public DialogTest {};

TEST_F(ZoneEditorTest, FormShowsTemplatesFieldsAndUnusablePages) {
  TPartitionForm editor(MakeForm());
  EXPECT_FALSE(editor.TemplateList()->isEnabled());
  EXPECT_EQ(editor.windowTitle(), "Zone Setup");
  TZYRPanel panel;
  panel.HWParam.Bytes[0] = 8;  // 64 x 16
  panel.HWParam.Bytes[1] = 2;
  editor.LoadPanel(panel);
  editor.show();
  EXPECT_TRUE(editor.TemplateList()->isEnabled());
  EXPECT_TRUE(editor.TemplateButton(0)->isChecked());
  EXPECT_EQ(editor.TemplateButton(5)->text(), "ThreePartition01");

  QTest::mouseClick(editor.TemplateButton(2), Qt::LeftButton);
  EXPECT_EQ(editor.Pages()->currentIndex(), 2);
  EXPECT_TRUE(editor.UnusableText(2)->isVisible());
  EXPECT_EQ(editor.UnusableText(2)->text(),
            "The panel size does not support this type of division");
  EXPECT_FALSE(editor.Field(2, 0)->isVisible());
  EXPECT_FALSE(editor.Drawing(2)->isVisible());

  QTest::mouseClick(editor.TemplateButton(3), Qt::LeftButton);
  EXPECT_FALSE(editor.UnusableText(3)->isVisible());
  QSpinBox* u5 = editor.Field(3, 0);
  EXPECT_EQ(u5->objectName(), "TntUpDown5");
  EXPECT_EQ(u5->minimum(), 16);
  EXPECT_EQ(u5->maximum(), 48);
  EXPECT_EQ(u5->singleStep(), 16);
  EXPECT_EQ(editor.Drawing(3)->size(), QSize(64, 16));  // one screen pixel per LED
  // Typing a size: the neighbour gives way, and U5 stops where zone 2 is 16 wide.
  u5->setValue(48);
  EXPECT_EQ(u5->value(), 32);
  EXPECT_EQ(editor.Field(3, 1)->value(), 16);
  EXPECT_EQ(editor.Field(5, 0)->objectName(), "P3_1TntUpDown1");
  EXPECT_EQ(editor.Field(4, 2)->objectName(), "PUMD_TntUpDown3");
}

// Drags a splitter of the drawing with real mouse events.
void Drag(TZoneDrawing* drawing, QPoint from, QPoint to) {
  const auto send = [drawing](QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(at), drawing->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(drawing, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST_F(ZoneEditorTest, SplitterDragsOnTheDrawingSnapAndUpdateTheFields) {
  TPartitionForm editor(MakeForm());
  TZYRPanel panel;
  panel.HWParam.Bytes[0] = 24;  // 192 x 48
  panel.HWParam.Bytes[1] = 6;
  editor.LoadPanel(panel);
  editor.show();
  QTest::mouseClick(editor.TemplateButton(1), Qt::LeftButton);
  TZoneDrawing* drawing = editor.Drawing(1);
  EXPECT_EQ(drawing->SplitterAt(QPoint(96, 20)), 0);
  EXPECT_EQ(drawing->SplitterAt(QPoint(80, 20)), -1);
  struct Case {
    int to;
    int zone1;
  };
  int at = 96;
  for (const Case c : {Case{40, 32}, Case{41, 48}, Case{4, 16}, Case{188, 176}}) {
    Drag(drawing, QPoint(at, 20), QPoint(c.to, 20));
    EXPECT_EQ(editor.Field(1, 0)->value(), c.zone1) << "dragged to " << c.to;
    EXPECT_EQ(editor.Field(1, 1)->value(), 192 - c.zone1);
    at = c.zone1;
  }
  // A horizontal splitter of a three-zone mix: type 7's zone 1 / zone 2 line.
  QTest::mouseClick(editor.TemplateButton(7), Qt::LeftButton);
  Drag(editor.Drawing(7), QPoint(40, 24), QPoint(40, 9));
  EXPECT_EQ(editor.Field(7, 0)->value(), 16);
  EXPECT_EQ(editor.Field(7, 1)->value(), 32);
}

TEST_F(ZoneEditorTest, SendPutsTheLayoutIntoPanelAndController) {
  TZYRPanel& panel = SimPanel(192, 48);
  panel.Units.AddItem(Kinds::Text)->Props.SetZone(3);
  TPartitionForm editor(*form);
  editor.LoadPanel(panel);
  editor.open();
  QTest::mouseClick(editor.TemplateButton(8), Qt::LeftButton);
  editor.Field(8, 0)->setValue(64);  // zone 1 width: b = 128
  QTest::mouseClick(editor.SendButton(), Qt::LeftButton);
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(panel.Partition.LayoutType(), 8);
  EXPECT_EQ(RectsOf(panel),
            (std::vector<TZoneRect>{{0, 0, 64, 48}, {64, 0, 192, 24}, {64, 24, 192, 48}}));
  EXPECT_EQ(panel.Units.Get(0)->Props.Zone(), 3);
  const sim::TSimState state = TSimState();
  EXPECT_TRUE(state.zonesSet);
  EXPECT_EQ(SentZones(state),
            (std::vector<std::array<int, 4>>{{0, 0, 64, 48}, {64, 0, 128, 24}, {64, 24, 128, 24}}));
  EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
}

TEST_F(ZoneEditorTest, CancelAndEscapeLeaveThePanelAlone) {
  TZYRPanel& panel = SimPanel(192, 48);
  for (const bool escape : {false, true}) {
    TPartitionForm editor(*form);
    editor.LoadPanel(panel);
    editor.open();
    QTest::mouseClick(editor.TemplateButton(2), Qt::LeftButton);
    if (escape) {
      QTest::keyClick(&editor, Qt::Key_Escape);
    } else {
      QTest::mouseClick(editor.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    }
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(panel.Partition.LayoutType(), 0);
  }
  EXPECT_FALSE(TSimState().zonesSet);
  EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ZoneEditorTest, ApplyLayoutSendsWithoutShowingAndUnusableBecomesWholePanel) {
  TZYRPanel& panel = SimPanel(64, 16);
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 64, 8);
  panel.Partition.Add(0, 8, 64, 16);
  panel.Partition.SetLayoutType(2);  // stacked zones no longer fit 16 rows
  TPartitionForm::ApplyLayout(*form, panel);
  EXPECT_EQ(panel.Partition.LayoutType(), 0);
  EXPECT_EQ(RectsOf(panel), (std::vector<TZoneRect>{{0, 0, 64, 16}}));
  EXPECT_EQ(SentZones(TSimState()), (std::vector<std::array<int, 4>>{{0, 0, 64, 16}}));
  EXPECT_TRUE(modals.isEmpty());
}

TEST_F(ZoneEditorTest, ZonePageHighlightsOneZone) {
  MakeForm();
  TPartitionFrame page(*form);
  EXPECT_EQ(page.Picture().pixelColor(0, 0), QColor(Qt::white));
  TZYRPanel panel;
  panel.HWParam.Bytes[0] = 24;
  panel.HWParam.Bytes[1] = 6;
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 96, 48);
  panel.Partition.Add(96, 0, 192, 48);
  page.ShowZone(&panel, 1);
  EXPECT_EQ(page.AreaLabel()->text(), "Area:2");
  const QImage& picture = page.Picture();
  EXPECT_EQ(picture.size(), QSize(192, 48));
  EXPECT_EQ(picture.pixelColor(100, 5), QColor(208, 32, 32));  // the highlighted zone
  EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(96, 20), QColor(Qt::white));  // its white outline
  EXPECT_EQ(picture.pixelColor(95, 20), QColor(Qt::gray));   // the other zone's grey one
  // The zone numbers in blue, near the middle of each zone.
  bool blue = false;
  for (int y = 14; y < 34 && !blue; ++y)
    for (int x = 130; x < 160 && !blue; ++x)
      blue = picture.pixelColor(x, y).blue() > 200 && picture.pixelColor(x, y).red() < 120;
  EXPECT_TRUE(blue);
}

}  // namespace
