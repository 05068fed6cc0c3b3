// The operator controls the connection: the card's parameters and zones are taken over only
// when the operator says so, and the device page shows and edits the panel's link.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTcpSocket>
#include <QTest>
#include <QTreeWidget>

#include "app/dialogs/device_property_frame.h"
#include "app/dialogs/link_editor.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_link.h"
#include "model/program_file.h"

namespace {

class ConnectionControlTest : public AppTest {
 protected:
  // A 128 x 32 two-colour program with two zones and a page in each, talking to `port`.
  QString WriteZonedProgram(quint16 port) {
    TZYRPanels doc;
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = "PANEL1";
    PointAt(*panel, port);
    panel->HWParam.Bytes[0] = 16;
    panel->HWParam.Bytes[1] = 4;
    panel->HWParam.Bytes[2] = 2;
    panel->Partition.Clear();
    panel->Partition.Add(0, 0, 64, 32);
    panel->Partition.Add(64, 0, 128, 32);
    panel->Partition.SetLayoutType(1);
    panel->Units.AddItemToZone(1, Kinds::Text);
    panel->Units.AddItemToZone(2, Kinds::Text);
    const QString path = HomeFile("zoned.zyr");
    EXPECT_TRUE(SaveProgramFile(path, doc).ok);
    WriteLastFile(path);
    return path;
  }
  TDevicePropertyFrame* DevicePage() const {
    return qobject_cast<TDevicePropertyFrame*>(form->DevicePage());
  }
};

TEST_F(ConnectionControlTest, TheCardsSettingsAreTakenOnlyWhenTheOperatorSaysSo) {
  // The card: 512 x 64, one colour, no zones (the simulated controller's own).
  const quint16 port = StartSim();
  const QString question = QStringLiteral(
                               "The card at 127.0.0.1:%1 reports 512 x 64, one colour, no zones; "
                               "panel PANEL1 is 128 x 32, two colours, 2 zones.")
                               .arg(port);
  for (const bool useCards : {true, false}) {
    SCOPED_TRACE(useCards ? "Use the card's" : "Keep the program's");
    WriteZonedProgram(port);
    prompts.cardAsked.clear();
    prompts.useCards = useCards;
    MakeForm();
    StartUp();
    // Asked once for the one connection of the start-up step, naming both sides.
    EXPECT_EQ(prompts.cardAsked, QStringList{question});
    const TZYRPanel& panel = *form->Document().Get(0);
    EXPECT_EQ(panel.HWParam.WidthPixels(), useCards ? 512 : 128);
    EXPECT_EQ(panel.HWParam.ColourMode(), useCards ? 1 : 2);
    EXPECT_EQ(panel.Partition.Count(), useCards ? 1 : 2);
    // Kept: the zone-2 page stays in the tree and the document is as it was loaded.
    QTreeWidgetItem* first = form->Tree()->topLevelItem(0)->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(0).startsWith("分区"), !useCards);
    EXPECT_EQ(form->IsModified(), useCards);
    // The answer holds for the window's run while the card reports the same values.
    form->Tree()->setCurrentItem(form->Tree()->topLevelItem(0));
    form->N9Click();  // set the clock
    EXPECT_EQ(prompts.cardAsked.size(), 1);
    form.reset();
  }

  // Without the window (the command line) nothing asks and the card's are taken.
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  PointAt(*panel, port);
  panel->HWParam.Bytes[0] = 16;
  QTcpSocket socket;
  PanelLink(*panel).Socket = &socket;
  ASSERT_TRUE(ConnectPanel(*panel, true));
  CloseLink(*panel);
  EXPECT_EQ(panel->HWParam.WidthPixels(), 512);
}

// A program without zones meets a card with two: taking the card's moves the pages into zone 1,
// where the tree shows them, says so in the question, and the document is changed.
TEST_F(ConnectionControlTest, TakingTheCardsZonesKeepsEveryPageInTheTree) {
  const quint16 port = StartSim();
  {
    // The card: 128 x 32, two colours, two zones.
    TZYRPanel card;
    PointAt(card, port);
    card.HWParam.Bytes[0] = 16;
    card.HWParam.Bytes[1] = 4;
    card.HWParam.Bytes[2] = 2;
    card.Partition.Clear();
    card.Partition.Add(0, 0, 64, 32);
    card.Partition.Add(64, 0, 128, 32);
    card.Partition.SetLayoutType(1);
    QTcpSocket socket;
    PanelLink(card).Socket = &socket;
    ASSERT_TRUE(ConnectPanel(card, false) && SetHWParam(card) && SetPartition(card));
    CloseLink(card);
  }
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = "PANEL1";
  PointAt(*panel, port);
  panel->HWParam.Bytes[0] = 16;
  panel->HWParam.Bytes[1] = 4;
  panel->HWParam.Bytes[2] = 2;
  panel->Units.AddItem(Kinds::Text);
  panel->Units.AddItem(Kinds::Text);
  const QString path = HomeFile("plain.zyr");
  ASSERT_TRUE(SaveProgramFile(path, doc).ok);
  WriteLastFile(path);

  prompts.useCards = true;
  MakeForm();
  StartUp();
  ASSERT_EQ(prompts.cardAsked.size(), 1);
  EXPECT_TRUE(prompts.cardAsked[0].contains("the pages in no zone of them (2) move to zone 1"))
      << prompts.cardAsked[0].toStdString();
  const TZYRPanel& shown = *form->Document().Get(0);
  ASSERT_EQ(shown.Partition.Count(), 2);
  ASSERT_EQ(shown.Units.Count(), 2);
  for (const auto& item : shown.Units.Items) EXPECT_EQ(item->Props.Zone(), 1);
  QTreeWidgetItem* zone1 = form->Tree()->topLevelItem(0)->child(0);
  ASSERT_NE(zone1, nullptr);
  EXPECT_EQ(zone1->childCount(), 2);
  EXPECT_TRUE(form->IsModified());
}

// The operator may take longer over the card-settings question than the card keeps a quiet
// connection open: the flow that asked goes on as if the answer had come at once, on the
// window's thread (the clock) and on a send's own thread (send all).
TEST_F(ConnectionControlTest, ASlowAnswerToTheCardQuestionKeepsTheFlowGoing) {
  constexpr int kIdleMs = 300;
  const quint16 port = StartSim(kIdleMs);
  WriteZonedProgram(port);
  prompts.useCards = false;
  MakeForm();
  StartUp();
  ASSERT_EQ(prompts.cardAsked.size(), 1);
  prompts.onCardAsked = [] { QTest::qWait(3 * kIdleMs); };
  struct Case {
    const char* name;
    std::function<void()> flow;
    std::function<bool()> reached;  // what the card holds once the flow got through
  };
  const Case cases[] = {
      {"set the clock", [this] { form->N9Click(); },
       [this] { return sim->Controller().State().clockSet; }},
      {"send all", [this] { form->TntToolButton13Click(); },
       [this] { return sim->Controller().Page(1).used; }},
  };
  uint8_t width = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The card reports other values, so the question comes again.
    sim::TSimState state = sim->Controller().State();
    state.params.Bytes[0] = ++width;
    sim->Controller().SetState(state);
    const auto asked = prompts.cardAsked.size();
    prompts.shown.clear();
    form->Tree()->setCurrentItem(form->Tree()->topLevelItem(0));
    c.flow();
    EXPECT_EQ(prompts.cardAsked.size(), asked + 1);
    EXPECT_TRUE(c.reached());
    EXPECT_EQ(prompts.shown.filter("Send msg success").size(), 1)
        << prompts.shown.join('\n').toStdString();
  }
}

TEST_F(ConnectionControlTest, TheDevicePageEditsThePanelsLink) {
  SetSerialPortList([] { return QStringList{"/dev/pts/fake-a", "/dev/pts/fake-b"}; });
  const quint16 simPort = StartSim();
  WriteProgram(HomeFile("show.zyr"), 1, 1, simPort);
  WriteLastFile(HomeFile("show.zyr"));
  MakeForm();
  StartUp();
  ASSERT_EQ(form->PageStack()->currentIndex(), PageArea::DeviceProperty);
  TLinkEditor* link = DevicePage()->LinkEditor();
  TZYRPanel& panel = *form->Document().Get(0);
  EXPECT_EQ(link->TypeBox()->currentText(), "Network");
  EXPECT_EQ(link->HostEdit()->text(), "127.0.0.1");
  EXPECT_EQ(link->IpPortBox()->value(), simPort);

  // "Test" says what answered, and where.
  link->TestClick();
  EXPECT_EQ(link->ResultLabel()->text(),
            QStringLiteral("127.0.0.1:%1 answered: %2").arg(simPort).arg(panel.VersionText));

  struct Case {
    const char* typed;
    const char* taken;  // the panel's address afterwards
  };
  const Case cases[] = {
      {"::1", "::1"},
      {"sign-7.example.net", "sign-7.example.net"},
      {"not a host!", "sign-7.example.net"},  // refused: the last good one stays
      {"127.0.0.1", "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    link->HostEdit()->clear();
    QTest::keyClicks(link->HostEdit(), c.typed);
    QTest::keyClick(link->HostEdit(), Qt::Key_Return);
    EXPECT_EQ(panel.IPAddr, c.taken);
  }
  const quint16 closed = ClosedPort();
  link->IpPortBox()->setValue(closed);
  EXPECT_EQ(panel.IPPort, closed);
  link->TestClick();
  EXPECT_TRUE(link->ResultLabel()->text().startsWith(
      QStringLiteral("No answer from 127.0.0.1:%1").arg(closed)))
      << link->ResultLabel()->text().toStdString();
  EXPECT_TRUE(form->IsModified());

  // Serial: a port of the list and a speed (nothing is opened here).
  link->TypeBox()->setCurrentIndex(0);
  EXPECT_EQ(panel.LinkType, 1);
  EXPECT_EQ(link->PortBox()->count(), 2);
  EXPECT_TRUE(link->PortBox()->itemText(1).startsWith("2: /dev/pts/fake-b"));
  link->PortBox()->setCurrentIndex(1);
  EXPECT_EQ(ComPort, 2);
  link->SpeedBox()->setCurrentIndex(link->SpeedBox()->findData(9600));
  EXPECT_EQ(panel.BaudRate, 9600);

  // Add panel shows the new panel's page with its link.
  form->AddPanel1Click();
  EXPECT_EQ(DevicePage()->Panel(), form->Document().Get(1));
  EXPECT_EQ(link->TypeBox()->currentText(), "Serial port");
}

}  // namespace
