// The "Search" dialog on loopback only: the serial search over the simulator's pty and a silent
// socat pty (the port list injected), the UDP discovery with its broadcast sent to 127.0.0.1 and
// the listener bound there, the network test, the option pages and the saved speed.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

#include "app/dialogs/controller_parts.h"
#include "app/dialogs/search_form.h"
#include "dialogs_test_helpers.h"
#include "link/serial_link.h"

namespace {

const QString kSimVersion = QStringLiteral("VEXA-58 V1 .2 .3");

class SearchFormTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    MakeForm();
    panel = form->Document().Get(0);
    panel->ReadPolls = 10;
  }
  void TearDown() override {
    dialog.reset();
    DialogTest::TearDown();
  }
  // The dialog for the panel, its timers at a fiftieth of real time, only loopback adapters.
  TSearchForm& Open() {
    dialog = std::make_unique<TSearchForm>(form.get(), form.get());
    dialog->SetPanel(*panel);
    TControllerSearch& search = dialog->Search();
    search.SetTimerScale(0.02);
    search.SetAdapterSource([] {
      TNetworkAdapter lo{"lo", "loopback for tests", "00:11:22:33:44:55", true, {"127.0.0.1"}};
      return std::vector<TNetworkAdapter>{lo};
    });
    search.SetBroadcastTarget(QHostAddress::LocalHost, sim ? sim->UdpPort() : ClosedPort());
    dialog->open();
    return *dialog;
  }
  // Waits until the page's label shows a final text of a search.
  QString Outcome(int page) {
    QLabel* label = dialog->StatusLabel(page);
    const auto done = [label] {
      const QString t = label->text();
      return t.startsWith("Found ") || t == "Not Found Panel" || t == "Cannot connect control card";
    };
    EXPECT_TRUE(QTest::qWaitFor(done, 15000)) << label->text().toStdString();
    return label->text();
  }
  QString SavedSpeed() {
    QSettings ini(HomeFile("Config.ini"), QSettings::IniFormat);
    return ini.value("COMM/BoudRate").toString();
  }

  TZYRPanel* panel = nullptr;
  std::unique_ptr<TSearchForm> dialog;
};

TEST_F(SearchFormTest, SerialSearchFindsTheControllerOnTheSecondPort) {
  StartSimWith(true, false);
  SilentPty silent;
  ASSERT_TRUE(silent.Ok());
  struct Case {
    QStringList ports;
    QString outcome;
    int comPort;
  };
  const Case cases[] = {
      {{silent.DevicePath(), sim->PtyPath()}, "Found " + kSimVersion + " COM2 @ 57600", 2},
      {{silent.DevicePath()}, "Not Found Panel", 5},  // the port before the search comes back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome.toStdString());
    SetSerialPortList([ports = c.ports] { return ports; });
    ComPort = 5;
    panel->LinkType = 1;
    form->CheckAudioSupport(QString());
    TSearchForm& search = Open();
    EXPECT_EQ(search.windowTitle(), "Search");
    EXPECT_EQ(search.Pages()->currentIndex(), 0);
    EXPECT_TRUE(search.OptionButton(0)->isChecked());
    EXPECT_EQ(Outcome(0), c.outcome);  // the search starts by itself
    EXPECT_EQ(ComPort, c.comPort);
    EXPECT_EQ(search.ProgressBar(0)->value(), 100);
    EXPECT_TRUE(search.SerialSearchButton()->isEnabled());
    EXPECT_TRUE(search.OptionGroup()->isEnabled());
    // The main window hears the version found: audio pages need this model.
    EXPECT_EQ(form->Action("TntToolButton15")->isEnabled(), c.comPort == 2);
    QTest::mouseClick(search.CloseButton(0), Qt::LeftButton);
    EXPECT_FALSE(search.isVisible());
    dialog.reset();
  }
}

TEST_F(SearchFormTest, AnAddressTypedOnTheNetworkPageIsTestedDirectly) {
  StartSimWith(false, false);  // no discovery answers: only the typed address can find it
  panel->LinkType = 2;
  panel->IPAddr = "127.0.0.1";
  panel->IPPort = ClosedPort();
  TSearchForm& search = Open();
  EXPECT_EQ(Outcome(1), "Cannot connect control card");
  EXPECT_TRUE(search.AddressField()->isVisibleTo(&search));
  EXPECT_TRUE(search.TestAddressButton()->isVisibleTo(&search));

  // A port that cannot be is refused before anything is tried.
  search.AddressField()->setText("127.0.0.1");
  search.PortField()->setText("0");
  QTest::mouseClick(search.TestAddressButton(), Qt::LeftButton);
  EXPECT_EQ(search.StatusLabel(1)->text(), "Type an address and a port from 1 to 65535");

  search.PortField()->setText(QString::number(sim->TcpPort()));
  QTest::mouseClick(search.TestAddressButton(), Qt::LeftButton);
  EXPECT_EQ(Outcome(1), "Found " + kSimVersion + " ");
  EXPECT_EQ(panel->IPPort, sim->TcpPort());
}

TEST_F(SearchFormTest, NetworkDiscoveryFindsTheSimulatorAndTestsIt) {
  StartSimWith(false, true);
  panel->LinkType = 2;
  panel->IPAddr = "127.0.0.1";
  panel->IPPort = ClosedPort();
  const int before = panel->IPPort;
  TSearchForm& search = Open();
  EXPECT_EQ(search.Pages()->currentIndex(), 1);
  EXPECT_TRUE(search.OptionButton(1)->isChecked());
  EXPECT_FALSE(search.SpeedBox()->isEnabled());
  // Opening tests the panel's own address first: nobody there, the address stays.
  EXPECT_EQ(Outcome(1), "Cannot connect control card");
  EXPECT_EQ(panel->IPPort, before);

  QTest::mouseClick(search.NetworkSearchButton(), Qt::LeftButton);
  EXPECT_FALSE(search.NetworkSearchButton()->isEnabled());
  EXPECT_EQ(search.StatusLabel(1)->text(), "Find....");
  EXPECT_EQ(Outcome(1), "Found " + kSimVersion + " ");
  // The reply came from the controller's TCP port: that is where the test connected.
  EXPECT_EQ(panel->IPAddr, "127.0.0.1");
  EXPECT_EQ(panel->IPPort, sim->TcpPort());
  EXPECT_EQ(search.AddressField()->text(), "127.0.0.1");
  EXPECT_EQ(search.PortField()->text(), QString::number(sim->TcpPort()));
  EXPECT_EQ(search.ProgressBar(1)->value(), 100);
  EXPECT_TRUE(search.NetworkSearchButton()->isEnabled());
  EXPECT_TRUE(form->Action("TntToolButton15")->isEnabled());
  // F9 shows and hides the adapter list.
  EXPECT_FALSE(search.AdapterBox()->isVisible());
  QTest::keyClick(&search, Qt::Key_F9);
  EXPECT_TRUE(search.AdapterBox()->isVisible());
  EXPECT_EQ(search.AdapterBox()->toPlainText(), "loopback for tests\n127.0.0.1");
  QTest::keyClick(&search, Qt::Key_F9);
  EXPECT_FALSE(search.AdapterBox()->isVisible());
}

TEST_F(SearchFormTest, WithoutAdaptersNothingIsSent) {
  panel->LinkType = 2;
  panel->IPAddr = "127.0.0.1";
  panel->IPPort = ClosedPort();
  TSearchForm& search = Open();
  Outcome(1);
  search.Search().SetAdapterSource([] { return std::vector<TNetworkAdapter>{}; });
  QTest::mouseClick(search.NetworkSearchButton(), Qt::LeftButton);
  EXPECT_EQ(prompts.shown, QStringList{"No Found Card！"});
  EXPECT_TRUE(search.NetworkSearchButton()->isEnabled());
}

TEST_F(SearchFormTest, OptionPagesAndTheSavedSpeed) {
  panel->LinkType = 1;  // no serial ports at all
  TSearchForm& search = Open();
  EXPECT_EQ(search.SpeedBox()->currentText(), "57600");
  EXPECT_EQ(Outcome(0), "Not Found Panel");
  search.OptionButton(1)->click();
  EXPECT_EQ(panel->LinkType, 2);
  EXPECT_EQ(search.Pages()->currentIndex(), 1);
  EXPECT_FALSE(search.SpeedBox()->isEnabled());
  EXPECT_EQ(search.StatusLabel(1)->text(), "Net Test");
  EXPECT_EQ(search.ProgressBar(1)->value(), 100);
  EXPECT_EQ(search.StatusLabel(0)->text(), "Not Found Panel");
  search.OptionButton(0)->click();
  EXPECT_EQ(panel->LinkType, 1);
  EXPECT_TRUE(search.SpeedBox()->isEnabled());
  search.SpeedBox()->setCurrentText("9600");
  QTest::keyClick(&search, Qt::Key_Escape);  // however it closes, the speed is kept
  EXPECT_FALSE(search.isVisible());
  EXPECT_EQ(SavedSpeed(), "9600");
  dialog.reset();

  TSearchForm& again = Open();
  EXPECT_EQ(again.SpeedBox()->currentText(), "9600");
  EXPECT_EQ(Outcome(0), "Not Found Panel");
  EXPECT_EQ(panel->BaudRate, 57600);  // no port was tried at the new speed
}

TEST_F(SearchFormTest, TheWindowsSearchCommandOpensTheDialog) {
  panel->LinkType = 1;
  OnModal([this](QDialog& shown) {
    auto* search = dynamic_cast<TSearchForm*>(&shown);
    EXPECT_NE(search, nullptr);
    if (search == nullptr) return int(QDialog::Rejected);
    search->Search().SetTimerScale(0.02);
    const bool finished = QTest::qWaitFor(
        [search] { return search->StatusLabel(0)->text() == "Not Found Panel"; }, 5000);
    EXPECT_TRUE(finished);
    search->CloseButton(0)->click();
    return search->result();
  });
  ControllerParts().openSearchDialog(*form, *panel);
  EXPECT_EQ(modals, QStringList{"Search"});
  EXPECT_EQ(SavedSpeed(), "57600");
}

}  // namespace
