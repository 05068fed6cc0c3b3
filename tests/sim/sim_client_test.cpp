// The program's own link and panel operations against the simulated card over loopback TCP.
#include <gtest/gtest.h>

#include <QTcpSocket>

#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "model/document.h"
#include "sim/sim_server.h"

namespace {

// Each test gets its own simulator thread and panel record, and the panel's link is wired to the
// fixture's socket before any operation runs.
class SimClient : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TSimServerOptions options;
    // Port 0 has the system pick a free port, which TcpPort() reports back for IPPort below; UDP
    // is not started because these tests only talk TCP.
    options.tcpPort = 0;
    options.udp = false;
    server = std::make_unique<sim::TSimServerThread>(options);
    ASSERT_TRUE(server->Start());
    panel.LinkType = 2;
    panel.IPAddr = QStringLiteral("127.0.0.1");
    panel.IPPort = server->TcpPort();
    panel.CardAddr = 1;
    panel.ReadPolls = 20;
    // The panel link writes through the fixture's socket; TearDown closes the link while that
    // socket still exists.
    PanelLink(panel).Socket = &socket;
  }
  void TearDown() override { CloseLink(panel); }

  std::unique_ptr<sim::TSimServerThread> server;
  QTcpSocket socket;
  TZYRPanel panel;
};

TEST_F(SimClient, ConnectsThroughStrayBytesAndReadsBackSettings) {
  // With seven stray bytes ahead of every reply, ConnectPanel has to find each reply start past
  // them.
  server->Controller().SetFaults({.strayBytes = 7});
  ASSERT_TRUE(ConnectPanel(panel, true));
  EXPECT_EQ(panel.VersionText, "VEXA-58 V1 .2 .3");
  EXPECT_EQ(panel.HWParam, THWParam::Default());
  EXPECT_FALSE(panel.ZonesSet);

  // Sets the power schedule and reads it back, so both directions of the conversion meet at the
  // card.
  ASSERT_TRUE(SetPower(panel, 1, 7, 5, 22, 30));
  TPowerSchedule power;
  ASSERT_TRUE(GetPower(panel, power));
  EXPECT_EQ(power.Mode, 1);
  EXPECT_EQ(power.OnHour, 7);
  EXPECT_EQ(power.OnMinute, 5);
  EXPECT_EQ(power.OffHour, 22);
  EXPECT_EQ(power.OffMinute, 30);
}

TEST_F(SimClient, RetriesPastADroppedAndACorruptReply) {
  // The first reply comes back corrupted and the second never comes, so the two attempts of one
  // version query both fail and only the third request succeeds; the card counts all three.
  server->Controller().SetFaults({.corruptReply = 1, .dropReply = 2});
  ASSERT_TRUE(OpenLink(panel));
  EXPECT_FALSE(GetHardWareVersion(panel));  // both attempts spoiled
  EXPECT_TRUE(GetHardWareVersion(panel));
  EXPECT_EQ(server->Controller().Counters().requests, 3);
}

}  // namespace
