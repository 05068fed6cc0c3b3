// The program tree and its commands: what the tree shows for panels, zones and pages, adding,
// deleting, moving and dragging, and the pop-up menu.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

#include "app/dialogs/device_property_frame.h"
#include "app/preview_frame.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/picture_items.h"

namespace {

class TreeTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    MakeForm();
    panel = form->Document().Get(0);
    panel->HWParam.Bytes[0] = 16;  // 128 x 32
    panel->HWParam.Bytes[1] = 4;
  }
  // Two or three zones side by side.
  void Zone(int zones) {
    panel->Partition.Clear();
    const int w = 128 / zones;
    for (int z = 0; z < zones; ++z) panel->Partition.Add(z * w, 0, z * w + w, 32);
    panel->Partition.SetLayoutType(zones);
  }
  TZYRSendMsg* AddTo(int zone, uint16_t kind = Kinds::Text) {
    return zone == 0 ? panel->Units.AddItem(kind) : panel->Units.AddItemToZone(zone, kind);
  }
  QTreeWidgetItem* Root(int i = 0) const { return form->Tree()->topLevelItem(i); }
  void Select(QTreeWidgetItem* node) {
    form->Tree()->setCurrentItem(node);
    form->TntTreeView1Click();
  }
  // The page list as the kinds' last digits with zones, e.g. "1@1 4@2".
  QString Pages() const {
    QStringList out;
    for (const auto& item : panel->Units.Items) {
      out << QStringLiteral("%1@%2").arg(item->Kind & 0xF).arg(item->Props.Zone());
    }
    return out.join(' ');
  }
  QString Captions(QTreeWidgetItem* parent) const {
    QStringList out;
    for (int i = 0; i < parent->childCount(); ++i) out << parent->child(i)->text(0);
    return out.join(',');
  }
  void Trigger(const char* action) { form->Action(action)->trigger(); }

  TZYRPanel* panel = nullptr;
};

TEST_F(TreeTest, ZonedPanelShowsZoneNodesAndHidesPagesOutsideTheLayout) {
  Zone(3);
  AddTo(1);
  AddTo(3, Kinds::Timer);
  AddTo(0, Kinds::Counter);  // zone 0 on a zoned panel: no node
  form->RefreshView();
  ASSERT_EQ(Root()->childCount(), 3);
  EXPECT_EQ(Root()->child(1)->text(0), "分区:2");
  EXPECT_EQ(Root()->child(0)->childCount(), 1);
  EXPECT_EQ(Root()->child(2)->childCount(), 1);
  EXPECT_TRUE(Root()->isExpanded());

  // A controller reported fewer zones: pages of zone 3 leave the tree but stay in the list.
  Zone(2);
  form->RefreshView();
  EXPECT_EQ(Root()->childCount(), 2);
  EXPECT_EQ(Root()->child(1)->childCount(), 0);
  EXPECT_EQ(panel->Units.Count(), 3);

  // One zone: every page straight under the panel, whatever its zone number.
  Zone(1);
  form->RefreshView();
  EXPECT_EQ(Root()->childCount(), 3);
  EXPECT_EQ(TProgramTree::NodeKind(Root()->child(0)), Kinds::Text);
}

TEST_F(TreeTest, SelectingNodesShowsTheirPages) {
  Zone(2);
  AddTo(2);
  form->RefreshView();
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
  EXPECT_FALSE(form->PreviewShown());
  EXPECT_EQ(form->StatusField(0)->text(), "FreeSpace: 79");
  Select(Root()->child(1));
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::Zone);
  Select(Root()->child(1)->child(0));
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::Text);
  EXPECT_TRUE(form->PreviewShown());
  EXPECT_EQ(form->Preview().Item(), panel->Units.Get(0));
  Trigger("TntToolButton9");  // Return
  EXPECT_EQ(form->Tree()->currentItem(), Root());
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
}

struct AddCase {
  const char* action;
  uint16_t kind;
  int pageArea;
};

TEST_F(TreeTest, EveryAddCommandAddsItsKind) {
  const AddCase cases[] = {
      {"AddTextMsg1", Kinds::Text, PageArea::Text},
      {"AddRTFPage1", Kinds::Rtf, PageArea::Rtf},
      {"Addbitmappage1", Kinds::Image, PageArea::Bitmap},
      {"Addtimerpage1", Kinds::Timer, PageArea::Timer},
      {"Add1", Kinds::Temperature, PageArea::Temperature},
      {"Addclock1", Kinds::Counter, PageArea::Counter},   // "Add clock" adds a count-down
      {"TntToolButton7", Kinds::Timer, PageArea::Timer},  // tool bar "Clock": date/time
      {"TntToolButton10", Kinds::Counter, PageArea::Counter},
      {"TntGifToolBtn", Kinds::Gif, PageArea::Gif},
      {"TntToolButton15", Kinds::Audio, PageArea::Audio},
  };
  form->RefreshView();
  int count = 0;
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.action);
    Select(Root());
    Trigger(c.action);
    ASSERT_EQ(panel->Units.Count(), ++count);
    EXPECT_EQ(panel->Units.Get(count - 1)->Kind, c.kind);
    EXPECT_EQ(TProgramTree::NodeObject(form->Tree()->currentItem()), panel->Units.Get(count - 1));
    EXPECT_EQ(Root()->childCount(), count);
    EXPECT_EQ(form->PageStack()->currentIndex(), c.pageArea);
    EXPECT_TRUE(form->PreviewShown());
  }
  EXPECT_EQ(form->StatusField(0)->text(), QStringLiteral("FreeSpace: %1").arg(80 - count));
  EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(TreeTest, AddingGoesIntoTheSelectedZone) {
  Zone(3);
  AddTo(1);
  AddTo(3);
  form->RefreshView();
  Select(Root());
  Trigger("AddTextMsg1");  // the panel of a zoned layout: nothing
  EXPECT_EQ(panel->Units.Count(), 2);
  Select(Root()->child(1));
  Trigger("Addtimerpage1");
  EXPECT_EQ(Pages(), "1@1 4@2 1@3");
  EXPECT_EQ(Root()->child(1)->childCount(), 1);
  Select(Root()->child(2)->child(0));  // a page: its zone
  Trigger("Add1");
  EXPECT_EQ(Pages(), "1@1 4@2 1@3 6@3");
  // An image page starts black at its zone's size.
  Select(Root()->child(1));
  Trigger("TntToolButton6");
  auto* image = static_cast<TZYRImage*>(form->CurrentPage());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Picture().size(), QSize(42, 32));
}

TEST_F(TreeTest, EightPixelPanelsTakeOnlyRichTextFromTheTextButtons) {
  panel->HWParam.Bytes[1] = 1;
  form->RefreshView();
  Trigger("TntToolButton4");
  EXPECT_EQ(panel->Units.Count(), 0);
  EXPECT_EQ(prompts.shown, QStringList{"This play can't display in 8 pixels heigth panel。"});
  Select(Root());
  Trigger("TntToolButton5");
  Select(Root());
  Trigger("TntToolButton6");
  Select(Root());
  Trigger("TntGifToolBtn");
  EXPECT_EQ(Pages(), "2@0 3@0 10@0");
}

TEST_F(TreeTest, FullPanelRefusesNewPages) {
  for (int i = 0; i < 80; ++i) AddTo(0);
  form->RefreshView();
  Trigger("AddTextMsg1");
  EXPECT_EQ(panel->Units.Count(), 80);
  EXPECT_EQ(prompts.shown, QStringList{"NoFreeSpace. / caption: "});
  EXPECT_EQ(form->StatusField(0)->text(), "FreeSpace: 0");
}

TEST_F(TreeTest, DeletingPagesAndPanels) {
  AddTo(0);
  AddTo(0, Kinds::Timer);
  form->RefreshView();
  // The last panel is never deleted from the tool bar, and nothing is asked.
  Trigger("TntToolButton11");
  EXPECT_EQ(form->Document().Count(), 1);
  EXPECT_TRUE(prompts.asked.isEmpty());

  Select(Root()->child(0));
  prompts.ok = false;
  Trigger("TntToolButton11");
  EXPECT_EQ(panel->Units.Count(), 2);
  EXPECT_EQ(prompts.asked, QStringList{"是否执行删除?"});
  prompts.ok = true;
  Trigger("Removecurrentitem1");
  EXPECT_EQ(Pages(), "4@0");
  EXPECT_EQ(Root()->childCount(), 1);
  EXPECT_EQ(form->StatusField(0)->text(), "FreeSpace: 79");

  Trigger("AddPanel1");
  Trigger("AddPanel1");
  // Adding a panel shows its device page, where its size, colours and link are set.
  EXPECT_EQ(form->Tree()->currentItem(), Root(2));
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
  auto* devicePage = qobject_cast<TDevicePropertyFrame*>(form->DevicePage());
  ASSERT_NE(devicePage, nullptr);
  EXPECT_EQ(devicePage->Panel(), form->Document().Get(2));
  form->Document().Get(1)->Name = "PANEL3";
  form->Document().Get(2)->Name = "PANEL9";
  form->RefreshView();
  Select(Root(1));
  Trigger("TntToolButton11");  // PANEL3 goes
  ASSERT_EQ(form->Document().Count(), 2);
  EXPECT_EQ(form->Document().Get(1)->Name, "PANEL9");
  Trigger("AddPanel1");
  EXPECT_EQ(form->Document().Get(2)->Name, "PANEL2");

  // "Delete panel" asks nothing and takes the last panel too.
  const int asked = prompts.asked.size();
  for (int i = 0; i < 3; ++i) {
    Select(Root());
    Trigger("DeletePanel1");
  }
  EXPECT_EQ(form->Document().Count(), 0);
  EXPECT_EQ(form->Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(prompts.asked.size(), asked);
}

TEST_F(TreeTest, MovingStaysInsideTheZone) {
  Zone(2);
  AddTo(1);
  AddTo(1, Kinds::Timer);
  AddTo(2, Kinds::Counter);
  form->RefreshView();
  Select(Root()->child(1)->child(0));
  Trigger("Moveup1");  // first page of zone 2: nothing, though zone 1 lies before it
  EXPECT_EQ(Pages(), "1@1 4@1 7@2");
  Select(Root()->child(0)->child(1));
  Trigger("MoveDown1");  // the last page of zone 1 does not cross into zone 2
  EXPECT_EQ(Pages(), "1@1 4@1 7@2");
  Trigger("Moveup1");
  EXPECT_EQ(Pages(), "4@1 1@1 7@2");
  EXPECT_EQ(TProgramTree::NodeKind(Root()->child(0)->child(0)), Kinds::Timer);
  EXPECT_EQ(TProgramTree::NodeKind(form->Tree()->currentItem()), Kinds::Timer);
  Trigger("MoveDown1");
  EXPECT_EQ(Pages(), "1@1 4@1 7@2");
  EXPECT_EQ(TProgramTree::NodeKind(Root()->child(0)->child(1)), Kinds::Timer);
}

TEST_F(TreeTest, PopupEntriesFollowTheSelection) {
  Zone(2);
  AddTo(1);
  form->RefreshView();
  struct Case {
    QTreeWidgetItem* node;
    bool up, down, del;
  };
  const Case cases[] = {{nullptr, false, false, false},
                        {Root(), false, false, true},
                        {Root()->child(0), false, false, false},
                        {Root()->child(0)->child(0), true, true, true}};
  for (const Case& c : cases) {
    form->Tree()->setCurrentItem(c.node);
    form->PopupMenu1Popup();
    EXPECT_EQ(form->Action("Moveup1")->isEnabled(), c.up);
    EXPECT_EQ(form->Action("MoveDown1")->isEnabled(), c.down);
    EXPECT_EQ(form->Action("Delete1")->isEnabled(), c.del);
  }
}

TEST_F(TreeTest, RightButtonSelectsTheNodeUnderIt) {
  AddTo(0);
  StartUp();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  QCoreApplication::processEvents();
  QTreeWidgetItem* page = Root()->child(0);
  const QPoint at = form->Tree()->visualItemRect(page).center();
  QTest::mouseClick(form->Tree()->viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(form->Tree()->currentItem(), page);
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::Text);
}

TEST_F(TreeTest, DraggingPagesReordersTheList) {
  Zone(2);
  AddTo(1, Kinds::Text);
  AddTo(1, Kinds::Timer);
  AddTo(1, Kinds::Temperature);
  AddTo(2, Kinds::Counter);
  form->Document().NewPanel()->Name = "PANEL2";
  form->Document().Get(1)->Units.AddItem(Kinds::Rtf);
  form->RefreshView();
  QTreeWidgetItem* zone1 = Root()->child(0);
  QTreeWidgetItem* zone2 = Root()->child(1);

  // Onto the node just below: the two change places.
  QTreeWidgetItem* text = zone1->child(0);
  form->TntTreeView1DragDrop(text, zone1->child(1));
  EXPECT_EQ(Pages(), "4@1 1@1 6@1 7@2");
  // Onto a node further down: in front of it, here in the other zone.
  QTreeWidgetItem* timer = zone1->child(0);
  form->TntTreeView1DragDrop(timer, zone2->child(0));
  EXPECT_EQ(Pages(), "1@1 6@1 4@2 7@2");
  EXPECT_EQ(Captions(zone2), zone2->child(0)->text(0) + "," + zone2->child(1)->text(0));
  EXPECT_EQ(TProgramTree::NodeKind(zone2->child(0)), Kinds::Timer);
  // Onto a zone node: last in that zone.
  form->TntTreeView1DragDrop(zone1->child(0), zone2);
  EXPECT_EQ(Pages(), "6@1 4@2 7@2 1@2");
  // Onto a node of another panel, onto itself, onto nothing: nothing moves.
  const QString before = Pages();
  form->TntTreeView1DragDrop(zone1->child(0), Root(1)->child(0));
  form->TntTreeView1DragDrop(zone1->child(0), Root(1));
  form->TntTreeView1DragDrop(zone1->child(0), zone1->child(0));
  form->TntTreeView1DragDrop(zone1->child(0), nullptr);
  EXPECT_EQ(Pages(), before);
  EXPECT_EQ(form->Document().Get(1)->Units.Count(), 1);
  // Only pages are dragged.
  EXPECT_TRUE(form->TntTreeView1DragOver(zone2->child(0)));
  EXPECT_FALSE(form->TntTreeView1DragOver(zone2));
  EXPECT_FALSE(form->TntTreeView1DragOver(Root()));
}

}  // namespace

namespace {

TEST_F(TreeTest, NodeCaptionFollowsThePageName) {
  auto* rtf = static_cast<TZYRRtf*>(AddTo(0, Kinds::Rtf));
  form->RefreshView();
  Select(Root()->child(0));
  rtf->SetNameFromText("Opening hours");
  form->RefreshNodeCaption();
  EXPECT_EQ(Root()->child(0)->text(0), rtf->GetName());
  Select(Root());
  form->RefreshNodeCaption();  // a panel: nothing
  EXPECT_EQ(Root()->text(0), "PANEL1");
}

TEST_F(TreeTest, ZonePreviewsVisitEveryZoneAndComeBack) {
  Zone(2);
  AddTo(1);
  AddTo(2, Kinds::Timer);
  form->RefreshView();
  QTreeWidgetItem* zone2 = Root()->child(1);
  Select(zone2);
  form->RefreshZonePreviews();
  EXPECT_EQ(form->Tree()->currentItem(), zone2);
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::Zone);
  // Both pages were loaded on the way: the preview last showed zone 2's page.
  EXPECT_EQ(form->Preview().Item(), panel->Units.Get(1));
}

}  // namespace
