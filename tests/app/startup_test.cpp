// Start-up, the settings files and closing: what the window loads, what the start-up step
// does with the first panel, and what closing writes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>

#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "link/serial_link.h"
#include "model/program_file.h"

namespace {

// With no last-file record the window builds a single panel named PANEL1 under the default file
// name in the home folder, but StartUp does not write that file. Hors1 stays disabled with one
// panel, while the two-panel documents below enable it.
TEST_F(AppTest, WithoutLastFileStartsWithOnePanelAndTheDefaultFile) {
  MakeForm();
  StartUp();
  ASSERT_EQ(form->Document().Count(), 1);
  EXPECT_EQ(form->Document().Get(0)->Name, "PANEL1");
  EXPECT_EQ(form->CurrentFileName(), HomeFile("BiosTiv305.zyr"));
  EXPECT_FALSE(form->Action("Hors1")->isEnabled());
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(form->windowTitle().startsWith("Lumivox  V"));
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
  EXPECT_FALSE(QFile::exists(HomeFile("BiosTiv305.zyr")));
  // A serial panel that gets no answer on a machine without serial ports: no discovery.
  EXPECT_EQ(searchDialogs, 0);
}

TEST_F(AppTest, LastFileIsLoadedAndClosingSavesItAndLastFile) {
  const QString path = WriteProgram(HomeFile("show.zyr"), 2, 3, ClosedPort());
  WriteLastFile(path);
  MakeForm();
  ASSERT_EQ(form->Document().Count(), 2);
  EXPECT_TRUE(form->Action("Hors1")->isEnabled());
  // The path as it is written (a lower-cased path would name another file here).
  EXPECT_EQ(form->StatusField(1)->text(), QDir::toNativeSeparators(path));
  StartUp();
  EXPECT_EQ(form->Tree()->topLevelItemCount(), 2);
  // The file is removed before closing, so finding it afterwards shows that close wrote it again;
  // the last-file record then names the same path.
  QFile::remove(path);
  form->close();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(ReadLastFile(), path);
}

// A last-file record may name a file that does not exist yet. The window then opens one panel
// under that name, and close creates the file, which loads back with that one panel.
TEST_F(AppTest, MissingLastFileIsCreatedAtClose) {
  const QString path = HomeFile("later.zyr");
  WriteLastFile(path);
  MakeForm();
  EXPECT_EQ(form->CurrentFileName(), path);
  EXPECT_EQ(form->Document().Count(), 1);
  StartUp();
  form->close();
  TZYRPanels doc;
  EXPECT_TRUE(LoadProgramFile(path, doc).ok);
  EXPECT_EQ(doc.Count(), 1);
}

}  // namespace

namespace {

// The first panel as a program file, then the start-up step.
class StartupStepTest : public AppTest {
 protected:
  // Start saves the first panel after setUp has set its link and records it as the last file. It
  // then replaces the serial port list with the given names, builds the window and runs the
  // start-up step. The returned reference points into form's document, so it lasts only until form
  // is reset.
  TZYRPanel& Start(const std::function<void(TZYRPanel&)>& setUp, QStringList ports = {}) {
    TZYRPanels doc;
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = "PANEL1";
    setUp(*panel);
    const QString path = HomeFile("first.zyr");
    EXPECT_TRUE(SaveProgramFile(path, doc).ok);
    WriteLastFile(path);
    SetSerialPortList([ports] { return ports; });
    MakeForm();
    StartUp();
    EXPECT_TRUE(form->isEnabled());
    return *form->Document().Get(0);
  }
};

TEST_F(StartupStepTest, DiscoveryOpensOnlyWhenTheConnectionFailsOnAPlausibleLink) {
  const QString nowhere = QDir::temp().filePath("lumivox-no-such-tty");
  struct Case {
    const char* name;
    int linkType;
    bool answering;
    QStringList ports;
    int dialogs;
  };
  // Only a failed connection opens discovery. For a serial link, a single known port opens no
  // dialog, while two ports open one, even though neither path exists.
  const Case cases[] = {
      {"network, no answer, no serial port", 2, false, {}, 1},
      {"network, answer", 2, true, {}, 0},
      {"serial, one port", 1, false, {nowhere}, 0},
      {"serial, two ports", 1, false, {nowhere, nowhere + "2"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets an answering simulator or a closed port; the window and simulator are dropped
    // at the end of each case, so the next case starts with neither.
    const quint16 port = c.answering ? StartSim() : ClosedPort();
    searchDialogs = 0;
    Start(
        [&](TZYRPanel& p) {
          PointAt(p, port);
          p.LinkType = c.linkType;
        },
        c.ports);
    EXPECT_EQ(searchDialogs, c.dialogs);
    EXPECT_TRUE(prompts.shown.isEmpty());
    form.reset();
    if (sim) sim->Stop();
    sim.reset();
  }
}

TEST_F(StartupStepTest, BaudRateComesFromConfigIni) {
  struct Case {
    const char* text;
    int baud;
  };
  // Only text that parses whole as a number is taken from COMM/BoudRate. A missing key, a word or
  // a number with trailing letters ("19200x") all give 57600.
  const Case cases[] = {{"9600", 9600}, {nullptr, 57600}, {"fast", 57600}, {"19200x", 57600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(none)");
    // Removing Config.ini each round makes the nullptr case a file with no key at all, not one
    // left over from the previous case.
    QFile::remove(HomeFile("Config.ini"));
    if (c.text != nullptr) {
      QSettings ini(HomeFile("Config.ini"), QSettings::IniFormat);
      ini.setValue("COMM/BoudRate", c.text);
    }
    const quint16 port = ClosedPort();
    EXPECT_EQ(Start([&](TZYRPanel& p) { PointAt(p, port); }).BaudRate, c.baud);
    form.reset();
  }
}

TEST_F(StartupStepTest, ControllerWithoutZonesOffersZoneSetup) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    // Whether the zone question is answered yes or no, ZonesSet stays false, the device page stays
    // shown and no preview opens.
    const quint16 port = StartSim();  // a controller whose zones were never set
    prompts.asked.clear();
    prompts.yes = yes;
    TZYRPanel& panel = Start([&](TZYRPanel& p) { PointAt(p, port); });
    EXPECT_FALSE(panel.ZonesSet);
    EXPECT_EQ(prompts.asked,
              QStringList{"你的分区卡未设置分区,点击'是'设置分区.点击'否'设置为不分区"});
    EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
    EXPECT_FALSE(form->PreviewShown());
    // The controller answered: its version text decides about audio pages.
    EXPECT_EQ(panel.VersionText, "VEXA-58 V1 .2 .3");
    EXPECT_TRUE(form->Action("TntToolButton15")->isEnabled());
    form.reset();
    sim->Stop();
    sim.reset();
  }
}

// Only the start of the version text counts: "VEXA-58 V" alone enables the audio button, while a
// leading "x" disables it.
TEST_F(AppTest, AudioNeedsAVersionThatStartsWithTheAudioModel) {
  MakeForm();
  struct Case {
    const char* version;
    bool audio;
  };
  for (const Case& c : {Case{"VEXA-58 V1 .0 .0", true}, Case{"VEXA-58 V", true},
                        Case{"Unkown", false}, Case{"xVEXA-58 V1", false}}) {
    form->CheckAudioSupport(c.version);
    EXPECT_EQ(form->Action("TntToolButton15")->isEnabled(), c.audio) << c.version;
  }
}

// With no panels the start-up step has nothing to connect to. The tree stays empty, the page area
// shows DeviceWell and the audio button stays disabled.
TEST_F(AppTest, DocumentWithoutPanelsOnlyEnablesTheWindow) {
  TZYRPanels empty;
  ASSERT_TRUE(SaveProgramFile(HomeFile("empty.zyr"), empty).ok);
  WriteLastFile(HomeFile("empty.zyr"));
  MakeForm();
  StartUp();
  EXPECT_TRUE(form->isEnabled());
  EXPECT_EQ(form->Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceWell);
  EXPECT_FALSE(form->Action("TntToolButton15")->isEnabled());
}

// options.fileToOpen is loaded in place of the last-file record: two panels from chosen.zyr, not
// the one panel of last.zyr.
TEST_F(AppTest, CommandLineFileWinsOverLastFile) {
  WriteLastFile(WriteProgram(HomeFile("last.zyr"), 1, 0));
  const QString chosen = WriteProgram(HomeFile("chosen.zyr"), 2, 0);
  TMainFormOptions options;
  options.fileToOpen = chosen;
  MakeForm(options);
  EXPECT_EQ(form->Document().Count(), 2);
  EXPECT_EQ(form->CurrentFileName(), chosen);
  EXPECT_TRUE(form->Action("Hors1")->isEnabled());
}

TEST_F(AppTest, AboutShowsTheVersion) {
  MakeForm();
  form->Action("About2")->trigger();
  // The expected text joins the LUMIVOX_VERSION macro by literal concatenation; the caption
  // recorded after " / caption: " is empty.
  EXPECT_EQ(prompts.shown, QStringList{"Version :V" LUMIVOX_VERSION " / caption: "});
}

}  // namespace
