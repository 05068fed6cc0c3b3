// The controller settings dialogs against the simulated controller: the access codes of
// "Hardware", the hardware parameters and their scan byte, brightness, the power schedule and
// the device property page's commands.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <deque>

#include "app/dialogs/device_property_frame.h"
#include "app/dialogs/device_well_frame.h"
#include "app/dialogs/input_password_form.h"
#include "app/dialogs/light_form.h"
#include "app/dialogs/panel_more_form.h"
#include "app/dialogs/partition_form.h"
#include "app/dialogs/power_form.h"
#include "app/dialogs/scan_pictures.h"
#include "dialogs_test_helpers.h"
#include "model/controller_settings.h"

namespace {

// Command codes as they appear in Commands(); the send test keeps only these three to check the
// order of the writes.
constexpr int kClear = 0x06;
constexpr int kSetParams = 0x23;
constexpr int kSetZones = 0x29;

class ControllerDialogTest : public DialogTest {
 protected:
  // Casts the form's device page to the concrete frame and reports a failure when it is of another
  // type.
  TDevicePropertyFrame& DevicePage() {
    auto* page = dynamic_cast<TDevicePropertyFrame*>(form->DevicePage());
    EXPECT_NE(page, nullptr);
    return *page;
  }

  // "Hardware" with the password answers given in order (empty: "Cancel"); records whether
  // the hardware dialog opened and with which flag.
  void ClickHardware(std::deque<QString> answers) {
    // The handler runs once for each modal dialog. Answers are taken from the front; an empty
    // deque or an empty string presses Escape. So {} allows a prompt without requiring one, while
    // {""} expects one prompt and cancels it.
    OnModal([this, &answers](QDialog& dialog) {
      if (auto* password = dynamic_cast<TInputPasswordForm*>(&dialog)) {
        EXPECT_EQ(password->Edit()->echoMode(), QLineEdit::Password);
        if (answers.empty() || answers.front().isEmpty()) {
          if (!answers.empty()) answers.pop_front();
          QTest::keyClick(password, Qt::Key_Escape);
          return password->result();
        }
        // The code is typed into the edit and Return is pressed, so the default button is what
        // accepts the prompt.
        QTest::keyClicks(password->Edit(), answers.front());
        answers.pop_front();
        QTest::keyClick(password->Edit(), Qt::Key_Return);  // "Enter" is the default
        return password->result();
      }
      // The hardware dialog only records its advanced flag and checks that the two advanced-only
      // boxes follow that flag; rejecting it afterwards sends nothing.
      if (auto* hardware = dynamic_cast<TPanelMoreForm*>(&dialog)) {
        opened.push_back(hardware->Advanced());
        EXPECT_EQ(hardware->RgExchBox()->isEnabled(), hardware->Advanced());
        EXPECT_EQ(hardware->MirrorBox()->isEnabled(), hardware->Advanced());
      }
      return int(QDialog::Rejected);
    });
    // Both lists are reset, so each call's assertions see only the dialogs of that one command.
    modals.clear();
    opened.clear();
    DevicePage().HardwareCommand();
    // An answer left over means fewer password prompts appeared than the caller listed.
    EXPECT_TRUE(answers.empty());
  }

  std::vector<bool> opened;  // the advanced flag of each hardware dialog opened
};

// With no panel the caption shows the fixed unknown-type text exactly as the page spells it; with
// a panel it shows VersionText verbatim, spaces included.
TEST_F(ControllerDialogTest, DevicePageCaptionNamesTheController) {
  MakeForm();
  DevicePage().ShowPanel(nullptr);
  EXPECT_EQ(DevicePage().Caption()->text(), "TYPE : Unkown");
  TZYRPanel& panel = SimPanel(192, 48);
  panel.VersionText = "VEXA-58 V1 .2 .3";
  DevicePage().ShowPanel(&panel);
  EXPECT_EQ(DevicePage().Caption()->text(), "TYPE : VEXA-58 V1 .2 .3");
  // Without a panel the commands do nothing.
  DevicePage().ShowPanel(nullptr);
  DevicePage().HardwareCommand();
  DevicePage().BrightnessCommand();
  DevicePage().ZoneSetupCommand();
  EXPECT_TRUE(modals.isEmpty());
  // The well frame is checked only for the text of its label.
  TDeviceWellFrame well;
  EXPECT_EQ(well.findChild<QLabel*>()->text(), "Device Well......");
}

// The remembered code is traced click by click: wrong code, cancel, basic, kept basic, then after
// a reset the full code, cancel, and a return to basic.
TEST_F(ControllerDialogTest, PasswordRulesOfTheHardwareCommand) {
  TZYRPanel& panel = SimPanel(192, 48);
  DevicePage().ShowPanel(&panel);
  const QString basic = AccessCodes::BasicCode();
  ASSERT_EQ(basic.size(), 3);

  // A wrong code gives one prompt and a warning, and no hardware dialog.
  ClickHardware({"999"});  // wrong: nothing opens
  EXPECT_EQ(modals, QStringList{"PassWord"});
  EXPECT_TRUE(opened.empty());
  // ... and it says so.
  EXPECT_EQ(prompts.shown,
            QStringList{"warning: Wrong access code: the hardware settings stay closed."});
  ClickHardware({""});  // asked again; "Cancel" keeps the wrong text
  EXPECT_EQ(modals, QStringList{"PassWord"});
  EXPECT_TRUE(opened.empty());
  // The basic code opens the dialog with the advanced flag false.
  ClickHardware({basic});
  EXPECT_EQ(modals, (QStringList{"PassWord", "Hardware Setup"}));
  EXPECT_EQ(opened, std::vector<bool>{false});
  ClickHardware({});  // the basic code is kept: no question, no advanced controls
  EXPECT_EQ(modals, QStringList{"Hardware Setup"});
  EXPECT_EQ(opened, std::vector<bool>{false});

  ClickHardware({});  // the basic code stays for the whole run, so the full one is never asked
  EXPECT_EQ(opened, std::vector<bool>{false});

  // Reset forgets the remembered code, so the next click asks again, and the full code opens the
  // dialog with the advanced flag true.
  AccessCodes::Reset();  // a new run
  ClickHardware({"402957"});
  EXPECT_EQ(modals, (QStringList{"PassWord", "Hardware Setup"}));
  EXPECT_EQ(opened, std::vector<bool>{true});
  ClickHardware({""});  // asked every time; "Cancel" keeps the full code
  EXPECT_EQ(modals, (QStringList{"PassWord", "Hardware Setup"}));
  EXPECT_EQ(opened, std::vector<bool>{true});
  ClickHardware({basic});  // and the basic code can still replace it
  EXPECT_EQ(opened, std::vector<bool>{false});
  // No typed code is ever told.
  for (const QString& text : prompts.shown) EXPECT_FALSE(text.contains("402957"));
}

// Once Config.ini sets ACCESS/FullCode, the code that the previous test accepted is refused and
// only the configured one opens the advanced dialog.
TEST_F(ControllerDialogTest, TheFullCodeComesFromTheSettings) {
  {
    // The inner block destroys the QSettings, which writes the value to the file before the form
    // reads it.
    QSettings ini(HomeFile("Config.ini"), QSettings::IniFormat);
    ini.setValue("ACCESS/FullCode", "731904");
  }
  TZYRPanel& panel = SimPanel(192, 48);
  DevicePage().ShowPanel(&panel);
  ClickHardware({"402957"});
  EXPECT_TRUE(opened.empty());
  ClickHardware({"731904"});
  EXPECT_EQ(opened, std::vector<bool>{true});
}

// Each row fills the dialog from byte 6, checks which of the five scan buttons is checked, the
// picture name and whether the group is enabled, then applies an optional click and list choice
// and checks the new byte and picture. For example, 0x83 shows button 1 and BMP_ST_8_0, and
// clicking button 2 gives 0x41 and BMP_ST_4_1.
TEST_F(ControllerDialogTest, ScanByteFollowsTheRadioButtonsAndTheVariantList) {
  MakeForm();
  struct Case {
    uint8_t byte6;
    int checked;  // radio button checked on filling, -1 none
    QString picture;
    bool scanGroup;
    int mode;     // radio button clicked afterwards, -1 none
    int variant;  // list position chosen afterwards, -1 none
    uint8_t after;
    QString afterPicture;
  };
  const Case cases[] = {
      {0x83, 1, "BMP_ST_8_0", true, 2, -1, 0x41, "BMP_ST_4_1"},
      {0x83, 1, "BMP_ST_8_0", true, 2, 5, 0x45, "BMP_ST_4_5"},
      {0x23, -1, "BMP_ST_16_0", true, -1, -1, 0x23, "BMP_ST_16_0"},
      {0x00, 0, "BMP_ST_16_0", false, 1, -1, 0x80, "BMP_ST_8_0"},
      {0x82, 1, "BMP_ST_8_2", true, 0, -1, 0x00, "BMP_ST_16_0"},
      {0x48, 2, "BMP_ST_4_8", true, -1, 3, 0x43, "BMP_ST_4_3"},
      {0x4B, 2, "BMP_ST_4_1", true, -1, -1, 0x4B, "BMP_ST_4_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "byte 6 = 0x" << std::hex << int(c.byte6));
    // A fresh panel for each row, so only byte 6 differs between the rows.
    TZYRPanel panel;
    panel.HWParam.Bytes[6] = c.byte6;
    TPanelMoreForm hardware(*form);
    hardware.SetPanel(panel, false);
    hardware.show();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hardware.ScanButton(i)->isChecked(), i == c.checked);
    EXPECT_EQ(hardware.PictureName(), c.picture);
    EXPECT_EQ(hardware.ScanGroup()->isEnabled(), c.scanGroup);
    // The click and the list choice change only the dialog's working copy; the last check of the
    // row confirms the panel's byte is unchanged.
    if (c.mode >= 0) hardware.ScanButton(c.mode)->click();
    if (c.variant >= 0) hardware.VariantBox()->setCurrentIndex(c.variant);
    EXPECT_EQ(hardware.WorkingCopy().Bytes[6], c.after);
    EXPECT_EQ(hardware.PictureName(), c.afterPicture);
    EXPECT_FALSE(hardware.Picture()->pixmap().isNull());
    EXPECT_EQ(panel.HWParam.Bytes[6], c.byte6);  // only "Send" changes the panel
  }
  // A picture for every name, each its own.
  QList<QImage> pictures;
  // Each picture name is drawn at scale 1.0, and the pairwise comparison requires all 13 images to
  // differ.
  for (const QString& name : ScanType::PictureNames()) {
    pictures << ScanPicture(name, 1.0).toImage();
  }
  EXPECT_EQ(pictures.size(), 13);
  for (int i = 0; i < pictures.size(); ++i)
    for (int j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << j;
}

// The bytes fill the widgets and the edited widgets write back to the bytes. Width 192 and height
// 48 come from bytes 0 and 1, which hold 24 and 6 in steps of 8. Setting 128 and 32 therefore
// writes 16 and 4.
TEST_F(ControllerDialogTest, HardwareControlsWriteTheirBytes) {
  MakeForm();
  TZYRPanel panel;
  panel.HWParam.Bytes = {24, 6, 1, 0, 1, 7, 0x80, 0, 9, 9, 0, 11, 12, 13, 14, 15};
  panel.CardAddr = 3;
  TPanelMoreForm hardware(*form);
  hardware.SetPanel(panel, true);
  hardware.show();
  EXPECT_EQ(hardware.windowTitle(), "Hardware Setup");
  EXPECT_EQ(hardware.WidthEdit()->value(), 192);
  EXPECT_EQ(hardware.HeightEdit()->value(), 48);
  EXPECT_EQ(hardware.OePolaBox()->currentText(), "High");
  EXPECT_EQ(hardware.NewIdEdit()->text(), "3");
  EXPECT_FALSE(hardware.NewIdEdit()->isEnabled());
  EXPECT_EQ(hardware.RgExchBox()->itemText(15), "15(Fast)");
  hardware.WidthEdit()->setValue(128);
  hardware.HeightEdit()->setValue(32);
  hardware.ColorBox()->setCurrentIndex(2);
  hardware.DataPolaBox()->setCurrentIndex(1);
  hardware.RgExchBox()->setCurrentIndex(5);
  hardware.MirrorBox()->setCurrentIndex(15);
  hardware.RamBox()->setCurrentIndex(1);  // stores nothing
  // Comparing the whole array checks that only bytes 0, 1, 2, 3, 7 and 10 differ from the input;
  // every other byte, byte 6 included, keeps its value.
  const std::array<uint8_t, 16> expected = {16, 4, 3,  1,  1,  7,  0x80, 1,
                                            9,  9, 15, 11, 12, 13, 14,   15};
  EXPECT_EQ(hardware.WorkingCopy().Bytes, expected);
}

TEST_F(ControllerDialogTest, HardwareSendWritesClearsAndLaysTheZonesOutAgain) {
  TZYRPanel& panel = SimPanel(192, 48);
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 96, 48);
  panel.Partition.Add(96, 0, 192, 48);
  panel.Partition.SetLayoutType(1);
  // Recording starts here, so Commands() holds only the codes sent from this dialog.
  RecordCommands();
  TPanelMoreForm hardware(*form);
  hardware.SetPanel(panel, false);
  hardware.open();
  hardware.WidthEdit()->setValue(128);
  // Send accepts the dialog; the simulator and the panel both end with byte 0 set to 16, which is
  // 128 divided by 8.
  QTest::mouseClick(hardware.SendButton(), Qt::LeftButton);
  EXPECT_EQ(hardware.result(), QDialog::Accepted);
  EXPECT_EQ(TSimState().params.Bytes[0], 16);
  EXPECT_EQ(panel.HWParam.Bytes[0], 16);
  // Parameters, a clear, then the zone layout's own clear and write.
  std::vector<int> writes;
  // Any other codes are ignored; only the relative order of these three is checked.
  for (int code : Commands())
    if (code == kSetParams || code == kClear || code == kSetZones) writes.push_back(code);
  EXPECT_EQ(writes, (std::vector<int>{kSetParams, kClear, kClear, kSetZones}));
  // The two zones taken over, clamped to the new width.
  EXPECT_EQ(panel.Partition.LayoutType(), 1);
  // The second zone, from 96 to 192, is cut at the new width of 128; the first zone already fits
  // and stays as it was.
  EXPECT_EQ(panel.Partition.Rects, (std::vector<TZoneRect>{{0, 0, 96, 48}, {96, 0, 128, 48}}));
  EXPECT_EQ(prompts.shown, (QStringList{"Send msg success", "Send msg success"}));
  EXPECT_EQ(prompts.details.value(0),
            QStringLiteral("%1: hardware parameters sent").arg(panel.Name));
}

// The card counts width and height in steps of 8: a size between steps is sent rounded down,
// and the window says so.
TEST_F(ControllerDialogTest, HardwareSendTellsASizeRoundedToTheCardsSteps) {
  TZYRPanel& panel = SimPanel(192, 48);
  TPanelMoreForm hardware(*form);
  hardware.SetPanel(panel, false);
  hardware.open();
  // 130 lies between 128 and 136, so the panel stores 128, and the status bar names both the width
  // asked for and the width sent.
  hardware.WidthEdit()->setValue(130);
  QTest::mouseClick(hardware.SendButton(), Qt::LeftButton);
  EXPECT_EQ(panel.HWParam.WidthPixels(), 128);
  EXPECT_EQ(form->statusBar()->currentMessage(),
            QStringLiteral("%1: width 130 sent as 128 (the card counts in steps of 8 pixels)")
                .arg(panel.Name));
}

// The simulator's byte 6 is set to 0x42; reading it checks scan button 2. With the port closed,
// the second read reports failure and both buttons stay usable.
TEST_F(ControllerDialogTest, HardwareReadAndItsFailure) {
  TZYRPanel& panel = SimPanel(192, 48);
  sim::TSimState state = TSimState();
  state.params.Bytes[6] = 0x42;
  sim->Controller().SetState(state);
  TPanelMoreForm hardware(*form);
  hardware.SetPanel(panel, false);
  hardware.show();
  QTest::mouseClick(hardware.ReadButton(), Qt::LeftButton);
  EXPECT_EQ(prompts.shown, QStringList{"Success To Read Parameter!"});
  EXPECT_EQ(hardware.WorkingCopy().Bytes[6], 0x42);
  EXPECT_TRUE(hardware.ScanButton(2)->isChecked());
  EXPECT_TRUE(hardware.ReadButton()->isEnabled());

  panel.IPPort = ClosedPort();
  prompts.shown.clear();
  QTest::mouseClick(hardware.ReadButton(), Qt::LeftButton);
  EXPECT_EQ(prompts.shown, QStringList{"Fail To Read Parameter!"});
  EXPECT_TRUE(hardware.SendButton()->isEnabled());
}

// The label shows the percentage as level times 100 divided by 15, truncated: 15 gives 100, 8
// gives 53 (53.3) and 1 gives 6 (6.7).
TEST_F(ControllerDialogTest, BrightnessLabelReadAndSend) {
  MakeForm();
  TLightForm light;
  EXPECT_EQ(light.windowTitle(), "Brightness Setup");
  EXPECT_EQ(light.Label()->text(), "Current Brightness:0 [0%]");
  struct Case {
    int level;
    const char* text;
  };
  for (const Case c :
       {Case{15, "Current Brightness:15 [100%]"}, Case{1, "Current Brightness:1 [6%]"},
        Case{8, "Current Brightness:8 [53%]"}}) {
    light.TrackBar()->setValue(c.level);
    EXPECT_EQ(light.Label()->text(), c.text);
  }

  TZYRPanel& panel = SimPanel(192, 48);
  sim::TSimState state = TSimState();
  state.brightness[0] = 0x37;  // the level is the low nibble
  sim->Controller().SetState(state);
  // SetPanel reads the level without any prompt and switches the label to the shorter
  // "Brightness:" form; only the Read button shows a success message.
  TLightForm read;
  read.SetPanel(panel);  // silently
  EXPECT_EQ(read.TrackBar()->value(), 7);
  EXPECT_EQ(read.Label()->text(), "Brightness:7");
  EXPECT_TRUE(prompts.shown.isEmpty());
  QTest::mouseClick(read.ReadButton(), Qt::LeftButton);
  EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
  read.TrackBar()->setValue(12);
  QTest::mouseClick(read.SendButton(), Qt::LeftButton);
  EXPECT_EQ(TSimState().brightness[0], 12);

  // With the port closed, Read and Send each report that the card cannot be reached, and Read
  // stays enabled.
  panel.IPPort = ClosedPort();
  prompts.shown.clear();
  QTest::mouseClick(read.ReadButton(), Qt::LeftButton);
  QTest::mouseClick(read.SendButton(), Qt::LeftButton);
  EXPECT_EQ(prompts.shown,
            (QStringList{"Cannot connect control card", "Cannot connect control card"}));
  EXPECT_TRUE(read.ReadButton()->isEnabled());
}

// On opening, out-of-range times are repaired: the on hour 25 becomes 9 and its minute 30 is kept,
// while off 22:61 becomes 22:00. The Read button keeps the raw 25 and 61, so the on-hour box
// matches no item and shows index -1.
TEST_F(ControllerDialogTest, PowerRepairsOnOpeningButNotOnRead) {
  TZYRPanel& panel = SimPanel(192, 48);
  sim::TSimState state = TSimState();
  state.powerMode = 1;
  state.powerTimes = {0x25, 0x30, 0x22, 0x61};  // on 25:30, off 22:61
  sim->Controller().SetState(state);
  TPowerForm power;
  EXPECT_EQ(power.Times(), TPowerTimes{});  // 0, 9:00, 21:00 before anything is read
  power.SetPanel(panel);
  EXPECT_EQ(power.Times(), (TPowerTimes{1, 9, 30, 22, 0}));
  EXPECT_TRUE(power.PowerButton()->isChecked());
  EXPECT_EQ(power.OnHourBox()->currentText(), "9");
  EXPECT_TRUE(power.OffMinuteBox()->isEnabled());

  QTest::mouseClick(power.ReadButton(), Qt::LeftButton);
  EXPECT_EQ(prompts.shown, QStringList{"Send msg success"});
  EXPECT_EQ(power.Times(), (TPowerTimes{1, 25, 30, 22, 61}));
  EXPECT_EQ(power.OnHourBox()->currentIndex(), -1);

  power.show();
  // "Don't sleep" disables the time boxes; clicking Power enables them again before the new times
  // are chosen.
  power.DontSleepButton()->click();
  EXPECT_FALSE(power.OnHourBox()->isEnabled());
  power.PowerButton()->click();
  power.OnHourBox()->setCurrentIndex(7);
  power.OnMinuteBox()->setCurrentIndex(5);
  power.OffMinuteBox()->setCurrentIndex(30);
  // The sent times are on 7:05 and off 22:30, the off hour still coming from the read. Each value
  // goes out with its decimal digits as the byte's hex digits, so 22 becomes 0x22 and 30 becomes
  // 0x30.
  QTest::mouseClick(power.SendButton(), Qt::LeftButton);
  state = TSimState();
  EXPECT_EQ(state.powerMode, 1);
  EXPECT_EQ(state.powerTimes, (std::array<uint8_t, 4>{0x07, 0x05, 0x22, 0x30}));
  EXPECT_EQ(prompts.shown.last(), "Send msg success");
}

TEST_F(ControllerDialogTest, ZoneSetupCommandConnectsOpensTheEditorAndRefreshes) {
  TZYRPanel& panel = SimPanel(192, 48);
  form->show();
  form->StartupTimer().stop();  // its connection would stay open for the rest of the test
  DevicePage().ShowPanel(&panel);
  // The editor is driven inside its modal run: template 2 is chosen and sent, and the dialog's own
  // result is returned.
  OnModal([](QDialog& dialog) {
    auto* editor = dynamic_cast<TPartitionForm*>(&dialog);
    EXPECT_NE(editor, nullptr);
    if (editor == nullptr) return int(QDialog::Rejected);
    QTest::mouseClick(editor->TemplateButton(2), Qt::LeftButton);
    QTest::mouseClick(editor->SendButton(), Qt::LeftButton);
    return editor->result();
  });
  DevicePage().ZoneSetupCommand();
  EXPECT_EQ(modals, QStringList{"Zone Setup"});
  EXPECT_EQ(panel.Partition.LayoutType(), 2);
  // Template 2 splits the 192 by 48 panel into top and bottom halves, each 24 pixels high.
  EXPECT_EQ(panel.Partition.Rects, (std::vector<TZoneRect>{{0, 0, 192, 24}, {0, 24, 192, 48}}));
  EXPECT_TRUE(TSimState().zonesSet);
  // After the command returns, both the zone-setup button and the window are enabled again.
  EXPECT_TRUE(DevicePage().ZoneSetupButton()->isEnabled());
  EXPECT_TRUE(form->isEnabled());

  // An unreachable controller is told, and the editor still opens.
  panel.IPPort = ClosedPort();
  prompts.shown.clear();
  modals.clear();
  OnModal([](QDialog&) { return int(QDialog::Rejected); });
  DevicePage().ZoneSetupCommand();
  EXPECT_EQ(prompts.shown, QStringList{"Cannot connect control card"});
  EXPECT_EQ(modals, QStringList{"Zone Setup"});
  // The rejected editor leaves the layout written by the earlier send.
  EXPECT_EQ(panel.Partition.LayoutType(), 2);
}

// While the brightness dialog is open its button must not be enabled; afterwards it is enabled
// again. The power dialog is opened straight through the controller parts.
TEST_F(ControllerDialogTest, BrightnessAndPowerCommandsOpenTheirDialogs) {
  TZYRPanel& panel = SimPanel(192, 48);
  DevicePage().ShowPanel(&panel);
  OnModal([this](QDialog& dialog) {
    EXPECT_FALSE(DevicePage().BrightnessButton()->isEnabled() &&
                 dialog.windowTitle() == "Brightness Setup");
    return int(QDialog::Rejected);
  });
  DevicePage().BrightnessCommand();
  ControllerParts().openPowerDialog(*form, panel);
  EXPECT_EQ(modals, (QStringList{"Brightness Setup", "Power"}));
  EXPECT_TRUE(DevicePage().BrightnessButton()->isEnabled());
}

}  // namespace

namespace {

// The start-up step disables the window while it connects; the search dialog it opens when
// the controller does not answer must still take input.
TEST_F(ControllerDialogTest, StartUpSearchDialogCanBeUsed) {
  // The saved program points at a closed port, so the start-up connection fails and the search
  // dialog opens.
  const QString path = WriteProgram(HomeFile("first.zyr"), 1, 0, ClosedPort());
  WriteLastFile(path);
  bool enabled = false;
  OnModal([&](QDialog& dialog) {
    enabled = dialog.isEnabled();
    return int(QDialog::Rejected);
  });
  TMainFormOptions options;
  options.controllerParts = ControllerParts();  // the real search dialog
  MakeForm(std::move(options));
  StartUp();
  EXPECT_EQ(modals, QStringList{"Search"});
  // The dialog was enabled when it appeared, even though start-up disables the window, and the
  // window is enabled again afterwards.
  EXPECT_TRUE(enabled);
  EXPECT_TRUE(form->isEnabled());
}

}  // namespace
