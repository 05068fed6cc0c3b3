// The item property editor and its more-properties dialog: every change goes straight into
// the page's property block.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/dialogs/more_property_form.h"
#include "app/property_frame.h"
#include "app_test_helpers.h"
#include "model/text_items.h"

namespace {

// Each test gets a fresh panel, text item and property frame. The frame is attached inside the
// test, so whatever the panel holds at that point (its VersionMajor, for instance) decides what
// the frame shows.
class PropertyTest : public ::testing::Test {
 protected:
  TZYRPanel panel;
  TZYRText item;
  TSendMsgPropertyFrame frame;
  // Reads one raw byte of the item's property block. The tests check each write at its byte offset
  // rather than through the block's named accessors.
  uint8_t Byte(int offset) const { return item.Props.Bytes[size_t(offset)]; }
};

TEST_F(PropertyTest, AttachShowsTheBlockAndChangesWriteThrough) {
  // Attaching fills the controls from the block. A fresh item shows effect index 1, speed index
  // 14, colour Red and a stay of 3.
  frame.AttachItem(&item, &panel);
  EXPECT_EQ(frame.EffectBox()->currentIndex(), 1);
  EXPECT_EQ(frame.SpeedBox()->currentIndex(), 14);
  EXPECT_EQ(frame.ColourBox()->currentText(), "Red");
  EXPECT_EQ(frame.StayEdit()->text(), "3");
  EXPECT_TRUE(frame.EffectBox()->isEnabled());

  // Byte 3 holds the border in its high nibble and the flash mode in its low nibble. Choosing
  // border 13 (0xD) must keep mode 2: 0xD0 | 0x02 = 0xD2.
  item.Props.Bytes[3] = 0x02;  // flash mode 2 stays when the border changes
  frame.EffectBox()->setCurrentIndex(5);
  frame.SpeedBox()->setCurrentIndex(15);
  frame.BorderBox()->setCurrentIndex(13);
  frame.ColourBox()->setCurrentIndex(2);
  // Each selection is written at once, with no apply step: effect to byte 2, speed to byte 4 and
  // border to byte 3. Colour index 2 is stored as 3 in byte 40.
  EXPECT_EQ(Byte(2), 5);
  EXPECT_EQ(Byte(4), 15);
  EXPECT_EQ(Byte(3), 0xD2);
  EXPECT_EQ(Byte(40), 3);

  // The stay text is clamped to 0..255 and rewritten in the edit. 300 gives 255, -4 and an empty
  // text give 0, and text that is not a number ("abc") gives 255.
  struct StayCase {
    const char* typed;
    const char* shown;
    int stored;
  };
  const StayCase stays[] = {
      {"17", "17", 17}, {"300", "255", 255}, {"abc", "255", 255}, {"-4", "0", 0}, {"", "0", 0}};
  for (const StayCase& c : stays) {
    frame.StayEdit()->setText(c.typed);
    // setText alone writes nothing here. The frame acts on editingFinished, which is emitted by
    // hand as Enter or a focus change would emit it.
    emit frame.StayEdit()->editingFinished();
    EXPECT_EQ(frame.StayEdit()->text(), c.shown) << c.typed;
    EXPECT_EQ(Byte(5), c.stored) << c.typed;
  }
  // The last case left 0, so one step up gives 1. The edit shows 1 as well, so the up-down control
  // and the edit stay in step.
  frame.StayUpDown()->stepUp();
  EXPECT_EQ(Byte(5), 1);
  EXPECT_EQ(frame.StayEdit()->text(), "1");

  // The frame built from the block carries what was chosen.
  item.Prepare();
  // The built frame carries, in order, the effect, the border/flash byte, the speed and the stay
  // in bytes 18..21, and the colour in byte 40, all as stored in the block.
  item.BuildFrame();
  EXPECT_EQ(item.Frame[18], 5);
  EXPECT_EQ(item.Frame[19], 0xD2);
  EXPECT_EQ(item.Frame[20], 15);
  EXPECT_EQ(item.Frame[21], 1);
  EXPECT_EQ(item.Frame[40], 3);
}

// After detaching, the controls are disabled and the stay edit reads 0. Moving the controls then
// must leave every byte of the block unchanged.
TEST_F(PropertyTest, DetachedFrameWritesNothing) {
  frame.AttachItem(&item, &panel);
  frame.DetachItem();
  const auto before = item.Props.Bytes;
  EXPECT_FALSE(frame.EffectBox()->isEnabled());
  EXPECT_FALSE(frame.StayEdit()->isEnabled());
  EXPECT_EQ(frame.StayEdit()->text(), "0");
  frame.EffectBox()->setCurrentIndex(7);
  frame.ColourBox()->setCurrentIndex(1);
  frame.StayUpDown()->setValue(9);
  EXPECT_EQ(item.Props.Bytes, before);
}

// The same stored effect 5 shows as "Snowing" for major versions "5" and "FF" but as "Cover From
// Left" for "4" and "10". The list that is offered depends on the panel's VersionMajor text.
TEST_F(PropertyTest, EffectListFollowsTheControllerVersion) {
  item.Props.Effect() = 5;
  struct Case {
    const char* major;
    const char* shown;
  };
  for (const Case& c : {Case{"5", "Snowing"}, Case{"4", "Cover From Left"},
                        Case{"10", "Cover From Left"}, Case{"FF", "Snowing"}}) {
    panel.VersionMajor = c.major;
    // Attaching again for each version rebuilds the list, and it must only display the stored
    // value, never rewrite it.
    frame.AttachItem(&item, &panel);
    EXPECT_EQ(frame.EffectBox()->currentText(), c.shown) << c.major;
  }
  EXPECT_EQ(item.Props.Effect(), 5);  // showing writes nothing
  // Colour 0 matches no entry, so the box is left with no selection (-1) and the stored 0 is kept.
  item.Props.Colour() = 0;
  frame.AttachItem(&item, &panel);
  EXPECT_EQ(frame.ColourBox()->currentIndex(), -1);
  EXPECT_EQ(item.Props.Colour(), 0);
}

// The more-properties dialog reaches the block only on accept. A rejected dialog leaves every byte
// as it was.
TEST_F(PropertyTest, MoreDialogWritesOnlyOnOk) {
  frame.AttachItem(&item, &panel);
  const auto before = item.Props.Bytes;
  {
    TMorePropertyForm form(&item);
    form.LoopBox()->setValue(3);
    form.reject();
  }
  EXPECT_EQ(item.Props.Bytes, before);

  TMorePropertyForm form(&item);
  // Loop count 1 is the default shown. The count is stored minus one in byte 7: 3 gives 2 here,
  // and 4 gives 3 in the last test.
  EXPECT_EQ(form.LoopBox()->value(), 1);
  EXPECT_TRUE(form.AllDateBox()->isChecked());
  EXPECT_FALSE(form.StartDateEdit()->isEnabled());
  form.FlashModeBox()->setCurrentIndex(2);
  form.FlashCycleBox()->setValue(9);
  form.LoopBox()->setValue(3);
  form.ClearPanelBox()->setChecked(true);
  form.AllDateBox()->setChecked(false);
  EXPECT_TRUE(form.StartDateEdit()->isEnabled());
  form.StartDateEdit()->setDate(QDate(2013, 3, 5));
  form.accept();
  // Flash mode index 2 lands in the low nibble of byte 3 and flash cycle 9 in byte 6. Unchecking
  // all dates sets byte 55 to 0 and byte 56 to 1.
  EXPECT_EQ(Byte(3) & 0x0F, 2);
  EXPECT_EQ(Byte(6), 9);
  EXPECT_EQ(Byte(7), 2);
  EXPECT_TRUE(item.Props.ClearPanel());
  EXPECT_EQ(Byte(55), 0);
  EXPECT_EQ(Byte(56), 1);
  item.Prepare();
  item.BuildFrame();
  // The start date goes into frame bytes 24..26 as day, month and two-digit year in BCD: 5 → 0x05,
  // 3 → 0x03, 2013 → 0x13.
  EXPECT_EQ(item.Frame[24], 0x05);  // 5 March 2013 in BCD
  EXPECT_EQ(item.Frame[25], 0x03);
  EXPECT_EQ(item.Frame[26], 0x13);
  // The clear-panel flag is carried as the top bit of frame byte 46.
  EXPECT_EQ(item.Frame[46] & 0x80, 0x80);
}

TEST_F(PropertyTest, MoreButtonOpensTheDialog) {
  frame.AttachItem(&item, &panel);
  frame.show();
  // The More button creates the dialog as a child of the frame, which is how findChild reaches it.
  // Accepting it writes through to the same block.
  QTest::mouseClick(frame.MoreButton(), Qt::LeftButton);
  auto* form = frame.findChild<TMorePropertyForm*>();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  form->LoopBox()->setValue(4);
  form->accept();
  EXPECT_EQ(Byte(7), 3);
}

}  // namespace
