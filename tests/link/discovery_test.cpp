// Controller search on loopback only: UDP discovery against the simulated controller and against
// hand-made datagrams, the network test of one address, the serial search over pseudo-terminals
// and the adapter list. Timers run at a fraction of real time.
#include "link/discovery.h"

#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include "link/panel_link.h"
#include "link/serial_link.h"
#include "link/tcp_link.h"
#include "link_test_helpers.h"
#include "model/app_home.h"
#include "model/document.h"
#include "model/sys_log.h"
#include "sim/sim_server.h"

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kSimVersion = QStringLiteral("VEXA-58 V1 .2 .3");

TNetworkAdapter Adapter(const QStringList& addresses, bool wired = true,
                        const QString& description = QStringLiteral("test adapter")) {
  return {QStringLiteral("lo"), description, QStringLiteral("00:11:22:33:44:55"), wired, addresses};
}

// A loopback port nothing listens on.
quint16 ClosedTcpPort() {
  // The server listens only until it goes out of scope at return. Port 0 lets the system pick a
  // free port, so the returned port was free a moment ago and has no listener afterwards.
  QTcpServer server;
  server.listen(QHostAddress::LocalHost, 0);
  return server.serverPort();
}

// Collects every text and outcome the dialog would show.
struct Recorder {
  // The lambdas capture this, so the recorder must not outlive the search it listens to. In the
  // fixture, rec is declared after search and is therefore destroyed first.
  explicit Recorder(TControllerSearch& search) {
    QObject::connect(&search, &TControllerSearch::statusChanged,
                     [this](const QString& t) { statuses << t; });
    QObject::connect(&search, &TControllerSearch::messageShown,
                     [this](const QString& t) { messages << t; });
    QObject::connect(&search, &TControllerSearch::searchFinished,
                     [this](const QString& t) { results << t; });
    QObject::connect(&search, &TControllerSearch::addressFound, [this](const QString& a, int p) {
      found << QStringLiteral("%1:%2").arg(a).arg(p);
    });
    // Counts discoveryGaveUp signals. The no-reply test resets this per case and waits until it
    // becomes nonzero.
    QObject::connect(&search, &TControllerSearch::discoveryGaveUp, [this] { ++gaveUp; });
  }
  QStringList statuses;
  QStringList messages;
  QStringList results;
  QStringList found;
  int gaveUp = 0;
};

class DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    // Points the settings home at the temporary directory, so the saved search speed and the log
    // stay inside it.
    SetAppHomeDir(home.path());
    ASSERT_TRUE(SysLogOpen(home.path()));
    panel.LinkType = 2;
    panel.IPAddr = kLoopback;
    // Starts on a port with no listener, so a connect made before a test names its own port fails
    // instead of reaching anything.
    panel.IPPort = ClosedTcpPort();
    panel.ReadPolls = 10;
    // The panel's link uses the fixture's socket. TearDown's CloseLink closes it again after each
    // test.
    PanelLink(panel).Socket = &socket;
    search.SetPanel(&panel);
    // Timers run at 2% of their nominal length, so resends and giving up happen within the test
    // waits. ReplyCases sets 1.0 to keep resends out of its cases.
    search.SetTimerScale(0.02);
    // The default source is one wired adapter at loopback with a hardware address, so
    // AutoSearchNetwork has an adapter to send from.
    search.SetAdapterSource([] { return std::vector<TNetworkAdapter>{Adapter({kLoopback})}; });
    // Until a test names its target, datagrams could only go to loopback.
    search.SetBroadcastTarget(QHostAddress::LocalHost);
  }
  void TearDown() override {
    CloseLink(panel);
    SysLogClose();
    // Serial port list and app home are global, so they are reset here for the tests that follow.
    SetSerialPortList({});
    SetAppHomeDir(QString());
  }
  // Ports 0 let the simulator pick free TCP and UDP ports. Faults are applied after Start, and the
  // broadcast target is moved to the simulator's UDP port so discovery datagrams reach it.
  void StartSim(sim::TSimFaults faults = {}, bool pty = false) {
    sim::TSimServerOptions options;
    options.tcpPort = 0;
    options.udpPort = 0;
    options.pty = pty;
    sim = std::make_unique<sim::TSimServerThread>(options);
    QString error;
    ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
    sim->Controller().SetFaults(faults);
    search.SetBroadcastTarget(QHostAddress::LocalHost, sim->UdpPort());
  }
  QStringList Log() { return Trimmed(ReadLogLines(SysLogPath())); }

  QTemporaryDir home;
  QTcpSocket socket;
  TZYRPanel panel;
  TControllerSearch search;
  // Members initialise in declaration order, and rec's constructor connects to search, so it has
  // to be declared after search.
  Recorder rec{search};
  // Stays null until StartSim runs. Tests that never start a simulator leave it empty.
  std::unique_ptr<sim::TSimServerThread> sim;
};

TEST_F(DiscoveryTest, FindsSimulatorAndConnectsToPortNamedByReplySource) {
  StartSim();
  // If both ports were equal, the test could not tell whether the search connected to the port the
  // reply came from or the port it sent to.
  ASSERT_NE(sim->UdpPort(), sim->TcpPort());
  search.AutoSearchNetwork();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.results.isEmpty(); }, 5000));
  EXPECT_EQ(rec.results, QStringList{kSimVersion});
  EXPECT_EQ(rec.found, QStringList{QStringLiteral("127.0.0.1:%1").arg(sim->TcpPort())});
  EXPECT_EQ(panel.IPAddr, kLoopback);
  EXPECT_EQ(panel.IPPort, sim->TcpPort());
  // A single request was enough: the reply came before any resend.
  EXPECT_EQ(search.SendCount(), 1);
  EXPECT_FALSE(search.ListenerActive());
  EXPECT_EQ(search.Progress(), 100);
  EXPECT_EQ(rec.statuses, (QStringList{"Find....", "找到1个设备:[127.0.0.1]", "正在查找...",
                                       "Found " + kSimVersion + " "}));
  const QStringList log = Log();
  for (const QString& line :
       {QStringLiteral("NetConnect info: [127.0.0.1:%1]").arg(sim->TcpPort()),
        QStringLiteral("socket info: [127.0.0.1:%1]").arg(sim->TcpPort()),
        QStringLiteral("Open Socket Sucess"), QStringLiteral("GetHardWareVersion Sucess"),
        QStringLiteral("GetHWParam Sucess"), QStringLiteral("GetPartition Sucess")}) {
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& l) {
      // Prefix match, since a log line may carry more text after the step name.
      return l.startsWith(line);
    })) << line.toStdString();
  }
  // The simulator counts three requests, matching the three query steps logged after the socket
  // opened.
  EXPECT_EQ(sim->Controller().Counters().requests, 3);
}

// A fake controller that answers the request with chosen bytes.
class ReplyCases : public DiscoveryTest {
 protected:
  void SetUp() override {
    DiscoveryTest::SetUp();
    search.SetTimerScale(1.0);  // no resend while a case runs
    // target stands in for the broadcast destination, and source sends the hand-made replies from
    // a port of its own. A found port can then be checked against source's port.
    ASSERT_TRUE(target.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(source.bind(QHostAddress::LocalHost, 0));
    search.SetBroadcastTarget(QHostAddress::LocalHost, target.localPort());
  }
  void TearDown() override {
    search.Close();
    DiscoveryTest::TearDown();
  }
  QUdpSocket target;
  QUdpSocket source;
};

TEST_F(ReplyCases, RequestIsSevenBytesFromTheListenerSocket) {
  search.AutoSearchNetwork();
  ASSERT_TRUE(search.ListenerActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return target.hasPendingDatagrams(); }, 2000));
  const QNetworkDatagram request = target.receiveDatagram();
  EXPECT_EQ(request.data(), QByteArray("VEXANET"));
  EXPECT_EQ(request.senderAddress(), QHostAddress(kLoopback));
  // The request leaves from the listener's own socket, so a reply sent back to the sender's port
  // reaches the listener.
  EXPECT_EQ(request.senderPort(), search.ListenerPort());
  EXPECT_TRUE(search.Discovering());
}

// A datagram counts as a reply only if all seven marker bytes lie within its first 16384 bytes.
// For example, 16380 bytes followed by the marker end at byte 16387, so that case is rejected. The
// 60000-byte case is accepted because the marker's position is what counts, not the datagram's
// size.
TEST_F(ReplyCases, OnlyDatagramsHoldingTheMarkerInTheirFirst16KAreReplies) {
  const QByteArray marker("NETVEXA");
  struct Case {
    const char* name;
    QByteArray datagram;
    bool accepted;
  } cases[] = {
      {"marker alone", marker, true},
      {"marker after other bytes", QByteArray("\x01\x02status:") + marker + "tail", true},
      {"request only", QByteArray("VEXANET"), false},
      {"empty", QByteArray(), false},
      {"marker cut by the end", QByteArray("NETVEX"), false},
      {"huge, marker at the start", marker + QByteArray(60000, 'x'), true},
      {"huge, marker straddling 16384", QByteArray(16380, 'x') + marker + QByteArray(100, 'x'),
       false},
      {"huge, marker past 16384", QByteArray(20000, 'x') + marker, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec.found.clear();
    // Each case starts a fresh search, and the listener port can change, so it is read again
    // below.
    search.AutoSearchNetwork();
    ASSERT_TRUE(search.ListenerActive());
    const quint16 listenerPort = search.ListenerPort();
    source.writeDatagram(c.datagram, QHostAddress::LocalHost, listenerPort);
    // A rejected datagram leaves the search as it was: still listening, nothing found and no
    // network test pending.
    if (!c.accepted) {
      QTest::qWait(50);
      EXPECT_TRUE(rec.found.isEmpty());
      EXPECT_TRUE(search.ListenerActive());
      EXPECT_FALSE(search.TestPending());
      continue;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.found.isEmpty(); }, 2000));
    EXPECT_EQ(rec.found, QStringList{QStringLiteral("127.0.0.1:%1").arg(source.localPort())});
    // The port remembered for the network test is the reply's source port, not the port the
    // request was sent to.
    EXPECT_EQ(search.RememberedPort(), source.localPort());
    EXPECT_FALSE(search.ListenerActive());
    EXPECT_FALSE(search.Discovering());
    // A network test of the found address is now pending. TearDown's search.Close ends it.
    EXPECT_TRUE(search.TestPending());
    EXPECT_EQ(rec.statuses.last(), "找到1个设备:[127.0.0.1]");
  }
}

// No reply: three datagrams from the first adapter, three from the next (or the same one again),
// then the search gives up. An adapter at 0.0.0.0 sends nothing while it is selected.
TEST_F(DiscoveryTest, NoReplyGivesUpAfterTheSixthDatagram) {
  struct Case {
    const char* name;
    QStringList addresses;
    int datagrams;
  } cases[] = {
      {"one adapter", {kLoopback}, 6},
      {"unset adapter first", {"0.0.0.0", kLoopback}, 3},
      {"unset adapter second", {kLoopback, "0.0.0.0"}, 3},
      {"only an unset adapter", {"0.0.0.0"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh target each case, so datagrams from earlier cases cannot be counted.
    QUdpSocket target;
    ASSERT_TRUE(target.bind(QHostAddress::LocalHost, 0));
    search.SetBroadcastTarget(QHostAddress::LocalHost, target.localPort());
    const QStringList addresses = c.addresses;
    search.SetAdapterSource(
        [addresses] { return std::vector<TNetworkAdapter>{Adapter(addresses)}; });
    rec.gaveUp = 0;
    rec.statuses.clear();
    search.AutoSearchNetwork();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rec.gaveUp > 0; }, 5000));
    // SendCount reaches six in every case, including cases where fewer datagrams arrive. It
    // therefore counts send rounds, including rounds skipped for an unset address.
    EXPECT_EQ(search.SendCount(), 6);
    EXPECT_FALSE(search.ListenerActive());
    EXPECT_FALSE(search.Discovering());
    EXPECT_EQ(search.Progress(), 100);
    EXPECT_EQ(rec.statuses.last(), "Cannot connect control card");
    int received = 0;
    // Drains everything that arrived. Each datagram must be the seven-byte request from loopback.
    while (target.hasPendingDatagrams()) {
      const QNetworkDatagram d = target.receiveDatagram();
      EXPECT_EQ(d.data(), QByteArray("VEXANET"));
      EXPECT_EQ(d.senderAddress(), QHostAddress(kLoopback));
      ++received;
    }
    EXPECT_EQ(received, c.datagrams);
  }
}

TEST_F(DiscoveryTest, NoAdapterShowsNoFoundCardAndSendsNothing) {
  // An adapter without a hardware address is dropped, so the list is empty. The message is shown
  // and no datagram is sent.
  search.SetAdapterSource([] {
    // No hardware address: not an adapter.
    TNetworkAdapter virtualOnly = Adapter({kLoopback});
    virtualOnly.hardwareAddress.clear();
    return std::vector<TNetworkAdapter>{virtualOnly};
  });
  search.AutoSearchNetwork();
  EXPECT_EQ(rec.messages, QStringList{"No Found Card！"});
  EXPECT_FALSE(search.Discovering());
  EXPECT_EQ(search.SendCount(), 0);
  EXPECT_FALSE(search.ListenerActive());
}

// The network test of one address: found, or "Cannot connect control card" with the panel's
// address and port restored, and the log telling which step failed.
TEST_F(DiscoveryTest, NetworkTestOutcomes) {
  // silentFrom 1 leaves the version query unanswered, and silentFrom 2 answers it but not the
  // parameter query. The log then stops at the first failing step.
  struct Case {
    const char* name;
    bool listening;
    sim::TSimFaults faults;
    bool found;
    QStringList logTail;
  } cases[] = {
      {"controller answers",
       true,
       {},
       true,
       {"Open Socket Sucess", "GetHardWareVersion Sucess", "GetHWParam Sucess",
        "GetPartition Sucess"}},
      {"silent controller",
       true,
       {.silentFrom = 1},
       false,
       {"Open Socket Sucess", "GetHardWareVersion Fail"}},
      {"parameters unanswered",
       true,
       {.silentFrom = 2},
       false,
       {"Open Socket Sucess", "GetHardWareVersion Sucess", "GetHWParam Fail"}},
      {"nobody listening", false, {}, false, {"Open Socket fail"}},
  };
  // Only these step lines are kept from the log, so other log output does not disturb the
  // comparison.
  const QStringList kStepLines{"Open Socket Sucess",        "Open Socket fail",
                               "GetHardWareVersion Sucess", "GetHardWareVersion Fail",
                               "GetHWParam Sucess",         "GetHWParam Fail",
                               "GetPartition Sucess",       "GetPartition Fail"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stops the previous case's simulator before starting one with this case's faults.
    sim.reset();
    StartSim(c.faults);
    SysLogOpen(home.path());
    rec.statuses.clear();
    rec.results.clear();
    panel.IPAddr = QStringLiteral("127.0.0.1");
    // A known address to compare against. On failure the panel must come back to port 5999, as the
    // backup line logged below shows.
    panel.IPPort = 5999;
    const int port = c.listening ? sim->TcpPort() : ClosedTcpPort();
    EXPECT_EQ(search.NetworkTest(kLoopback, port), c.found);
    EXPECT_EQ(rec.statuses.last(), c.found ? "Found " + kSimVersion + " "
                                           : QStringLiteral("Cannot connect control card"));
    // A failed test still emits searchFinished once, with an empty text.
    EXPECT_EQ(rec.results, QStringList{c.found ? kSimVersion : QString()});
    EXPECT_EQ(panel.IPPort, c.found ? port : 5999);
    EXPECT_EQ(panel.LinkType, 2);
    // The socket is closed after the test, whether the controller was found or not.
    EXPECT_FALSE(TcpIsActive(&socket));
    const QStringList log = Log();
    QStringList steps;
    for (const QString& line : log) {
      if (kStepLines.contains(line)) steps << line;
    }
    EXPECT_EQ(steps, c.logTail);
    EXPECT_TRUE(log.contains(QStringLiteral("iIpAddrBak info: [127.0.0.1:5999]")));
    EXPECT_TRUE(log.contains(QStringLiteral("socket info: [127.0.0.1:%1]").arg(port)));
  }
}

TEST_F(DiscoveryTest, StartTestsTheRememberedAddressOfANetworkPanel) {
  StartSim();
  // With a network panel, Start tests this remembered address directly instead of broadcasting.
  panel.IPPort = sim->TcpPort();
  search.SetPanel(&panel);
  search.Start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rec.results.isEmpty(); }, 5000));
  EXPECT_EQ(rec.results, QStringList{kSimVersion});
  EXPECT_TRUE(Log().contains("Searching Panel..."));
}

class SerialSearchTest : public DiscoveryTest {
 protected:
  void SetUp() override {
    DiscoveryTest::SetUp();
    ASSERT_TRUE(silent.Ok());
    // This responder answers every frame with nothing, so any port it backs never returns a reply.
    silent.SetHandler([](const QByteArray&, int) { return QByteArray(); });
    panel.LinkType = 1;
  }
  PtyResponder silent;
};

TEST_F(SerialSearchTest, FindsTheControllerOnTheSecondPort) {
  StartSim({}, true);
  // The silent port is first and the simulator second. ComPort is set to 5 first, so the 2 checked
  // afterwards must come from the search.
  const QStringList ports{silent.DevicePath(), sim->PtyPath()};
  SetSerialPortList([ports] { return ports; });
  ComPort = 5;
  search.SetSpeed(57600);
  EXPECT_TRUE(search.SerialSearch());
  // ComPort becomes the one-based position, in the port list, of the port that answered.
  EXPECT_EQ(ComPort, 2);
  EXPECT_EQ(panel.BaudRate, 57600);
  EXPECT_EQ(panel.LinkType, 1);
  EXPECT_EQ(rec.statuses, (QStringList{"Test COM1 @ 57600", "Test COM2 @ 57600",
                                       "Found " + kSimVersion + " COM2 @ 57600"}));
  EXPECT_EQ(rec.results, QStringList{kSimVersion});
  EXPECT_EQ(search.Progress(), 100);
  // The silent responder saw frames, so the search really tried the first port before moving on.
  EXPECT_GT(silent.FrameCount(), 0);  // the first port was really tried
  const QStringList log = Log();
  EXPECT_TRUE(log.contains("Test:COM1 @ 57600"));
  EXPECT_TRUE(log.contains("Test:COM2 @ 57600"));
  // The search closes the serial port after it has found the controller.
  EXPECT_FALSE(PanelLink(panel).Port->isOpen());
}

TEST_F(SerialSearchTest, NothingFoundRestoresComPortAndKeepsTheLastSpeed) {
  struct Case {
    const char* name;
    QStringList ports;
    QStringList statuses;
  } cases[] = {
      {"silent port", {silent.DevicePath()}, {"Test COM1 @ 9600", "Not Found Panel"}},
      {"no ports", {}, {"Not Found Panel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList ports = c.ports;
    SetSerialPortList([ports] { return ports; });
    ComPort = 7;
    panel.BaudRate = 57600;
    rec.statuses.clear();
    rec.results.clear();
    search.SetSpeed(9600);
    EXPECT_FALSE(search.SerialSearch());
    // ComPort is put back when nothing answers.
    EXPECT_EQ(ComPort, 7);
    // BaudRate keeps the last speed tried. When no port is listed, no speed is tried and 57600
    // stays.
    EXPECT_EQ(panel.BaudRate, ports.isEmpty() ? 57600 : 9600);
    EXPECT_EQ(rec.statuses, c.statuses);
    EXPECT_EQ(rec.results, QStringList{QString()});
  }
}

// Pure list building: these documentation-range addresses are data, never contacted.
TEST(AdapterList, WiredFirstAtMostTenEntries) {
  TNetworkAdapter wifi = Adapter({"192.0.2.1"}, false, "wireless");
  TNetworkAdapter noHardware = Adapter({"192.0.2.2"}, true, "virtual");
  noHardware.hardwareAddress.clear();
  TNetworkAdapter wired =
      Adapter({"192.0.2.3", "not an address", "0.0.0.0"}, true, QString(200, QLatin1Char('d')));
  QStringList many;
  for (int i = 1; i <= 11; ++i) many << QStringLiteral("198.51.100.%1").arg(i);
  TNetworkAdapter second = Adapter(many, true, "second");

  const auto list = BuildAdapterList({wifi, noHardware, wired, second});
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0].address, "192.0.2.3");
  EXPECT_EQ(list[0].description, QString(131, QLatin1Char('d')));
  EXPECT_EQ(list[1].address, "0.0.0.0");
  EXPECT_EQ(list[2].address, "198.51.100.1");
  EXPECT_EQ(list[9].address, "198.51.100.8");
  // The wireless adapter comes after the wired ones and finds the list full.
  for (const TAdapterEntry& entry : list) EXPECT_NE(entry.description, "wireless");

  // With room to spare, the wireless entry is kept, but still after the wired one.
  const auto few = BuildAdapterList({wifi, Adapter({"203.0.113.5"})});
  ASSERT_EQ(few.size(), 2u);
  EXPECT_EQ(few[0].address, "203.0.113.5");
  EXPECT_EQ(few[1], (TAdapterEntry{"192.0.2.1", "wireless"}));
}

TEST_F(DiscoveryTest, EleventhAddressIsNotAdded) {
  QStringList many;
  // Eleven unset addresses: the list stops at ten, and each entry gives two adapter lines, hence
  // 20.
  for (int i = 0; i < 11; ++i) many << "0.0.0.0";
  search.SetAdapterSource([many] { return std::vector<TNetworkAdapter>{Adapter(many)}; });
  search.AutoSearchNetwork();
  EXPECT_EQ(search.Adapters().size(), 10u);
  EXPECT_EQ(search.AdapterLines().size(), 20);
  // Nothing can answer, so Close ends the search started above.
  search.Close();
}

TEST_F(DiscoveryTest, SpeedSettingDefaultsTo57600) {
  // Nothing has been saved under the temporary home yet, so the default comes back. A save is then
  // read back unchanged.
  EXPECT_EQ(LoadSearchSpeed(), "57600");
  SaveSearchSpeed("9600");
  EXPECT_EQ(LoadSearchSpeed(), "9600");
}

}  // namespace
