// lumivox-cli discover and search-serial against the simulated controller, on loopback and a
// pseudo-terminal only.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "link/serial_link.h"
#include "sim/sim_server.h"

namespace {

// The version string the simulated controller reports; both discover and search-serial print it
// after the address they found.
const QString kSimVersion = QStringLiteral("VEXA-58 V1 .2 .3");

class DiscoveryCli : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TSimServerOptions options;
    options.tcpPort = 0;
    options.udpPort = 0;
    // The pseudo-terminal gives search-serial a real device path to open without any serial
    // hardware.
    options.pty = true;
    sim_ = std::make_unique<sim::TSimServerThread>(options);
    QString error;
    ASSERT_TRUE(sim_->Start(&error)) << error.toStdString();
  }
  // Leaves the serial port list empty for whichever test runs next.
  void TearDown() override { SetSerialPortList({}); }

  // Sends the discovery request to the loopback address only, so the test never broadcasts on a
  // real network.
  QStringList Discover(quint16 port, int timeout = 2) {
    return {"discover",
            "--broadcast",
            "127.0.0.1",
            "--bind",
            "127.0.0.1",
            "--port",
            QString::number(port),
            "--timeout",
            QString::number(timeout)};
  }

  std::unique_ptr<sim::TSimServerThread> sim_;
};

TEST_F(DiscoveryCli, DiscoverPrintsTheControllerAtTheReplysSourcePort) {
  const CliRun r = RunCapture(Discover(sim_->UdpPort()));
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  // The request goes to the UDP port, but the address printed carries the controller's TCP port.
  EXPECT_EQ(r.out, QStringLiteral("127.0.0.1:%1 %2\n").arg(sim_->TcpPort()).arg(kSimVersion));
  EXPECT_TRUE(r.err.contains("Found 1 device: [127.0.0.1]")) << r.err.toStdString();
  // One discover run counts as three requests on the simulated controller.
  EXPECT_EQ(sim_->Controller().Counters().requests, 3);
}

TEST_F(DiscoveryCli, DiscoverWithoutAnswerGivesUpWithinTheTimeout) {
  QUdpSocket nobody;  // takes the datagrams and never answers
  ASSERT_TRUE(nobody.bind(QHostAddress::LocalHost, 0));
  QElapsedTimer clock;
  clock.start();
  // With a one-second timeout and nobody answering, the command must give up well within the five
  // seconds checked below.
  const CliRun r = RunCapture(Discover(nobody.localPort(), 1));
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(r.err.contains("Cannot connect control card"));
  EXPECT_LT(clock.elapsed(), 5000);
  int datagrams = 0;
  while (nobody.hasPendingDatagrams()) {
    // Every datagram that arrived must be the same discovery request; their total is checked just
    // below.
    EXPECT_EQ(nobody.receiveDatagram().data(), QByteArray("VEXANET"));
    ++datagrams;
  }
  EXPECT_EQ(datagrams, 6);
}

TEST_F(DiscoveryCli, SearchSerialPrintsThePortFound) {
  // The ports are separated by ';' and tried in order, so the missing path is tested as COM1 and
  // the pseudo-terminal as COM2.
  const QString ports = QStringLiteral("/nonexistent/lumivox-tty;") + sim_->PtyPath();
  const CliRun r = RunCapture({"search-serial", "--baud", "9600", "--ports", ports});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_EQ(r.out, sim_->PtyPath() + " " + kSimVersion + "\n");
  EXPECT_TRUE(r.err.contains("Test COM1 @ 9600 (/nonexistent/lumivox-tty)")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("Test COM2 @ 9600 (" + sim_->PtyPath() + ")"));
  EXPECT_TRUE(r.err.contains("Found " + kSimVersion + " COM2 @ 9600"));

  // When only the missing path is given, nothing answers, so nothing is printed on standard output
  // and the exit code is the controller error.
  const CliRun none = RunCapture({"search-serial", "--ports", "/nonexistent/lumivox-tty"});
  EXPECT_EQ(none.code, kExitController);
  EXPECT_TRUE(none.out.isEmpty());
  EXPECT_TRUE(none.err.contains("Not Found Panel"));
}

TEST_F(DiscoveryCli, BadOptionsAreUsageErrors) {
  for (const QStringList& args : {
           // Each of these is a usage error: an address that does not parse, an IPv6 bind address,
           // a port above 65535, a timeout of 0, and a baud rate of 4800.
           QStringList{"discover", "--broadcast", "not-an-address", "--bind", "127.0.0.1"},
           QStringList{"discover", "--broadcast", "127.0.0.1", "--bind", "::1"},
           QStringList{"discover", "--broadcast", "127.0.0.1", "--bind", "127.0.0.1", "--port",
                       "70000"},
           QStringList{"discover", "--broadcast", "127.0.0.1", "--bind", "127.0.0.1", "--timeout",
                       "0"},
           QStringList{"search-serial", "--baud", "4800"},
       }) {
    SCOPED_TRACE(args.join(' ').toStdString());
    EXPECT_EQ(RunCapture(args).code, kExitUsage);
  }
}

}  // namespace
