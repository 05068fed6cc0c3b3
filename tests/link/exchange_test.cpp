// The command exchange over real links: a loopback TCP responder and a socat pty pair.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "link/panel_link.h"
#include "link/tcp_link.h"
#include "link_test_helpers.h"
#include "model/document.h"
#include "model/hw_commands.h"
#include "model/sys_log.h"

namespace {
QByteArray FrameOf(const TZYRUnit& unit) {
  // Copies the unit's frame bytes, so they can be compared with what a responder recorded.
  return QByteArray(reinterpret_cast<const char*>(unit.FrameData()), unit.FrameLength());
}

// A version query: a plain 52-byte frame with a reply check that decodes.
void BuildQuery(TGetHWVersion& unit) {
  // CardAddr is set first, so the frame BuildFrame produces carries it.
  unit.CardAddr = 1;
  unit.BuildFrame();
}

class LinkFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SysLogOpen(logDir.path())); }
  void TearDown() override {
    CloseLink(panel);
    SysLogClose();
  }
  QStringList Log() const { return ReadLogLines(SysLogPath()); }
  int CountLines(const QString& text) const {
    int n = 0;
    // Lines are compared after trimming, because nested log sections indent their lines with tabs.
    for (const QString& line : Log())
      if (line.trimmed() == text) ++n;
    return n;
  }
  bool Exchange(TZYRUnit& unit, int attempts) {
    // Zeroed 128-byte reply buffer. Each attempt writes the frame once, as the retry test's frame
    // count of two for two attempts shows.
    uint8_t reply[128] = {};
    return TryRs232Command(panel, unit, reply, attempts);
  }

  QTemporaryDir logDir;
  TZYRPanel panel;
};

class TcpExchangeTest : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    panel.LinkType = 2;
    panel.IPAddr = "127.0.0.1";
    panel.IPPort = responder.Port();
    panel.ReadPolls = 20;
    // The socket is attached before OpenLink, which connects it to the responder.
    PanelLink(panel).Socket = &socket;
    ASSERT_TRUE(OpenLink(panel));
  }
  TcpResponder responder;
  QTcpSocket socket;
};

TEST_F(TcpExchangeTest, RealignsReplyAfterStrayBytes) {
  // k stray bytes precede the reply, up to 51, one short of the 52-byte reply. The exchange finds
  // the reply without resending, so only one new frame arrives per case.
  for (int k : {1, 7, 51}) {
    SCOPED_TRACE(k);
    const QByteArray reply = MakeReplyWithParams(QByteArray::fromHex("58010203"));
    responder.SetHandler([&](const QByteArray&, int) { return QByteArray(k, '\x11') + reply; });
    TGetHWVersion unit;
    BuildQuery(unit);
    const int before = responder.FrameCount();
    EXPECT_TRUE(Exchange(unit, 2));
    EXPECT_EQ(responder.FrameCount(), before + 1);
    EXPECT_EQ(unit.VersionText, "VEXA-58 V1 .2 .3");
  }
}

TEST_F(TcpExchangeTest, ReplyWithoutStartByteEndsAtOnce) {
  // 52 bytes without the start byte: the exchange fails at once, without a second attempt or a
  // timeout.
  responder.SetHandler([](const QByteArray&, int) { return QByteArray(52, '\x22'); });
  TGetHWVersion unit;
  BuildQuery(unit);
  EXPECT_FALSE(Exchange(unit, 2));
  QThread::msleep(50);
  EXPECT_EQ(responder.FrameCount(), 1);
  EXPECT_EQ(CountLines("TryRs232Command/ n == 52 Failse"), 1);
  EXPECT_EQ(CountLines("TryRs232Command Timeout."), 0);
}

TEST_F(TcpExchangeTest, NetworkTrailerIsUOnlyWhenItWasP) {
  TGetHWVersion unit;
  BuildQuery(unit);
  ASSERT_TRUE(Exchange(unit, 1));
  TGetHWVersion other;
  BuildQuery(other);
  // Over TCP a trailing P is sent as U, while any other last byte, here 0x42, is sent unchanged.
  // The serial test shows P going out as P.
  other.Frame[51] = 0x42;
  ASSERT_TRUE(Exchange(other, 1));
  const auto frames = responder.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].back(), 'U');
  EXPECT_EQ(frames[1].back(), 0x42);
}

TEST_F(TcpExchangeTest, SingleAttemptWithFailingCheckTimesOut) {
  QByteArray bad = MakeReply();
  // One changed byte makes the reply check fail. The log then holds the failure, the reply in
  // upper-case hex, and the timeout line.
  bad[48] = static_cast<char>(bad[48] + 1);
  responder.SetHandler([&](const QByteArray&, int) { return bad; });
  TGetHWVersion unit;
  BuildQuery(unit);
  EXPECT_FALSE(Exchange(unit, 1));
  EXPECT_EQ(responder.FrameCount(), 1);
  const QStringList log = Trimmed(Log());
  const int fail = log.indexOf("TryRs232Command/ DecodeRxData Fail");
  ASSERT_GE(fail, 0);
  EXPECT_EQ(log.value(fail + 1), QString::fromLatin1(bad.toHex().toUpper()));
  EXPECT_EQ(log.value(fail + 2), "TryRs232Command Timeout.");
  // Depth 0 means every log section opened during the exchange was closed.
  EXPECT_EQ(SysLogDepth(), 0);
}

TEST_F(TcpExchangeTest, ZeroAttemptsWritesNothing) {
  TGetHWVersion unit;
  BuildQuery(unit);
  // With zero attempts nothing is written; only the timeout line is logged.
  EXPECT_FALSE(Exchange(unit, 0));
  QThread::msleep(50);
  EXPECT_EQ(responder.BytesReceived(), 0);
  EXPECT_EQ(Log(), QStringList({"TryRs232Command Timeout."}));
}

TEST_F(TcpExchangeTest, BytesBeyondTheReplyStayUntilNextExchange) {
  responder.SetHandler([](const QByteArray&, int) { return MakeReply() + QByteArray(8, '\x33'); });
  TGetHWVersion unit;
  BuildQuery(unit);
  ASSERT_TRUE(Exchange(unit, 1));
  // The 8 surplus bytes stay in the receive buffer. The next exchange clears them first, so
  // RxCount ends at 0.
  EXPECT_EQ(PanelLink(panel).RxCount, 8);
  responder.SetHandler([](const QByteArray&, int) { return MakeReply(); });
  ASSERT_TRUE(Exchange(unit, 1));
  EXPECT_EQ(PanelLink(panel).RxCount, 0);
}

TEST_F(TcpExchangeTest, MissingReplyRetriesThenTimesOut) {
  panel.ReadPolls = 3;
  responder.SetHandler([](const QByteArray&, int) { return QByteArray(); });
  TGetHWVersion unit;
  BuildQuery(unit);
  EXPECT_FALSE(Exchange(unit, 2));
  EXPECT_EQ(responder.FrameCount(), 2);
  EXPECT_EQ(CountLines("TryRs232Command/ Read buf Fail,Retry!"), 2);
  // Every poll opens a receive section, also when nothing is waiting.
  EXPECT_EQ(CountLines("Receive Length=0"), 2 * (1 + 3));
  EXPECT_EQ(Trimmed(Log()).last(), "TryRs232Command Timeout.");
}

TEST_F(TcpExchangeTest, WritesInChunksOf2048) {
  QByteArray data(5000, '\x5A');
  // 5000 bytes are written as 2048 + 2048 + 904. Each hex line is a tab plus two characters per
  // byte, between the header and the braces.
  WriteBuffer(panel, reinterpret_cast<const uint8_t*>(data.constData()), data.size());
  QStringList lines = Log();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "Write Buffer");
  EXPECT_EQ(lines[2].size(), 1 + 2 * 2048);
  EXPECT_EQ(lines[3].size(), 1 + 2 * 2048);
  EXPECT_EQ(lines[4].size(), 1 + 2 * 904);
  EXPECT_EQ(lines.last(), "}");
}

TEST_F(TcpExchangeTest, ReceiveBufferHoldsAtMost1024) {
  responder.Push(QByteArray(1100, '\x44'));
  QElapsedTimer timer;
  timer.start();
  while (PanelLink(panel).RxCount < 1024 && timer.elapsed() < 2000) ReadBuffer(panel);
  EXPECT_EQ(PanelLink(panel).RxCount, 1024);
  QThread::msleep(20);
  // Lets the socket pick up everything that arrived, so the 76 bytes left beyond the full buffer
  // are counted.
  socket.waitForReadyRead(0);
  EXPECT_EQ(socket.bytesAvailable(), 76);
  // A full buffer takes nothing more: the first clear empties it, the second drains the rest.
  ClearReadBuffer(panel);
  EXPECT_EQ(PanelLink(panel).RxCount, 0);
  EXPECT_EQ(socket.bytesAvailable(), 76);
  ClearReadBuffer(panel);
  EXPECT_EQ(socket.bytesAvailable(), 0);
}

// The transport is the one chosen when the link opened: a link type changed while it is open
// takes effect at the next open, never in the middle of an exchange.
TEST_F(TcpExchangeTest, TransportStaysAsOpenedUntilClosed) {
  // Changing the link type of an open link: the exchange still goes over TCP, as the U trailer
  // shows.
  panel.SetLinkType(TLinkType::Serial);
  TGetHWVersion unit;
  BuildQuery(unit);
  EXPECT_TRUE(Exchange(unit, 1));
  ASSERT_EQ(responder.FrameCount(), 1);
  EXPECT_EQ(responder.Frames().back().back(), 'U');
  EXPECT_TRUE(CloseLink(panel));
  EXPECT_FALSE(TcpIsActive(&socket));

  SetSerialPortList([] { return QStringList{"/nonexistent/ttyLV0"}; });
  const int savedPort = ComPort;
  ComPort = 1;
  // After the close, the next open uses the serial transport. It fails on the nonexistent port and
  // leaves the socket inactive.
  EXPECT_FALSE(OpenLink(panel));
  EXPECT_FALSE(TcpIsActive(&socket));
  CloseLink(panel);
  ComPort = savedPort;
  SetSerialPortList({});
}

// What a failed open reports comes from the transport that tried.
TEST(PanelLinkTest, ErrorTextComesFromTheTransportThatFailed) {
  quint16 closedPort;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  SetSerialPortList([] { return QStringList{"/nonexistent/ttyLV0"}; });
  const int savedPort = ComPort;
  ComPort = 1;
  QTcpSocket socket;
  TZYRPanel network;
  network.SetLinkType(TLinkType::Network);
  network.IPAddr = "127.0.0.1";
  network.IPPort = closedPort;
  PanelLink(network).Socket = &socket;
  TZYRPanel serial;
  serial.SetLinkType(TLinkType::Serial);
  for (TZYRPanel* panel : {&network, &serial}) {
    SCOPED_TRACE(panel->IsNetworkLink() ? "network" : "serial");
    // No error text before any open. After a failed open, each transport reports text of its own.
    EXPECT_EQ(LinkErrorText(*panel), "");
    EXPECT_FALSE(OpenLink(*panel));
    EXPECT_NE(LinkErrorText(*panel), "");
    CloseLink(*panel);
  }
  PanelLink(network).Socket = nullptr;
  ComPort = savedPort;
  SetSerialPortList({});
}

TEST(TcpLinkTest, OpenRules) {
  QTcpSocket socket;
  // A null socket or an empty address fails before any connection is tried.
  EXPECT_FALSE(TcpOpen(nullptr, "127.0.0.1", 1));
  EXPECT_FALSE(TcpOpen(&socket, "", 1));
  EXPECT_FALSE(TcpIsActive(&socket));

  // A port nobody listens on: the connection is refused.
  quint16 closedPort;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  EXPECT_FALSE(TcpOpen(&socket, "127.0.0.1", closedPort));

  TcpResponder responder;
  ASSERT_TRUE(TcpOpen(&socket, "127.0.0.1", responder.Port()));
  // Already active: success without reconnecting elsewhere.
  EXPECT_TRUE(TcpOpen(&socket, "127.0.0.1", closedPort));
  EXPECT_EQ(socket.peerPort(), responder.Port());
  EXPECT_TRUE(TcpClose(&socket));
  EXPECT_FALSE(TcpIsActive(&socket));
  EXPECT_FALSE(TcpClose(nullptr));
}

class SerialExchangeTest : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    ASSERT_TRUE(pty.Ok());
    const QString path = pty.DevicePath();
    // The pty is second in the list, so ComPort 2 selects it. Port numbers are one-based, as
    // SerialPortNumbers shows.
    SetSerialPortList([path] { return QStringList{"/nonexistent/ttyLV0", path}; });
    savedPort = ComPort;
    ComPort = 2;
    panel.LinkType = 1;
    panel.BaudRate = 57600;
    ASSERT_TRUE(OpenLink(panel));
  }
  void TearDown() override {
    LinkFixture::TearDown();
    SetSerialPortList({});
    ComPort = savedPort;
  }
  PtyResponder pty;
  int savedPort = 1;
};

TEST_F(SerialExchangeTest, SuccessfulExchangeLogsEveryStep) {
  TGetHWVersion unit;
  BuildQuery(unit);
  const QByteArray reply = MakeReplyWithParams(QByteArray::fromHex("58010203"));
  pty.SetHandler([&](const QByteArray&, int) { return reply; });
  ASSERT_TRUE(Exchange(unit, 2));
  EXPECT_EQ(unit.VersionText, "VEXA-58 V1 .2 .3");
  const auto frames = pty.Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], FrameOf(unit));
  // Over serial the trailing P is sent unchanged.
  EXPECT_EQ(frames[0].back(), 'P');

  QStringList log = Log();
  // The reply may come in over several polls: join its hex lines.
  const int readStart = log.indexOf("Read Buffer to Buf");
  ASSERT_GE(readStart, 0);
  QString replyHex;
  // The reply's hex lines are joined and removed, so the rest of the log can be compared with one
  // fixed sequence.
  while (log.size() > readStart + 2 && log[readStart + 2].startsWith('\t')) {
    replyHex += log[readStart + 2].mid(1);
    log.removeAt(readStart + 2);
  }
  EXPECT_EQ(replyHex, QString::fromLatin1(reply.toHex().toUpper()));
  const QString frameHex = "\t" + QString::fromLatin1(FrameOf(unit).toHex().toUpper());
  EXPECT_EQ(log, QStringList({"ClearReadBuffer", "{", "\tRead Buffer", "\t{", "\t}", "}",
                              "Write Buffer", "{", frameHex, "}", "Read Buffer to Buf", "{", "}",
                              "TryRs232Command/ DecodeRxData Sucess"}));
}

TEST_F(SerialExchangeTest, RealignsOverSerialToo) {
  pty.SetHandler([](const QByteArray&, int) { return QByteArray(5, '\x01') + MakeReply(); });
  TGetHWVersion unit;
  BuildQuery(unit);
  EXPECT_TRUE(Exchange(unit, 1));
}

TEST_F(SerialExchangeTest, WritesInChunksOf128) {
  // 300 bytes are written as 128 + 128 + 44. The wait below checks that the pty really received
  // all of them.
  QByteArray data(300, '\x7E');
  WriteBuffer(panel, reinterpret_cast<const uint8_t*>(data.constData()), data.size());
  const QStringList lines = Log();
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[2].size(), 1 + 2 * 128);
  EXPECT_EQ(lines[3].size(), 1 + 2 * 128);
  EXPECT_EQ(lines[4].size(), 1 + 2 * 44);
  QElapsedTimer timer;
  timer.start();
  while (pty.BytesReceived() < 300 && timer.elapsed() < 2000) QThread::msleep(5);
  EXPECT_EQ(pty.BytesReceived(), 300);
}

TEST_F(SerialExchangeTest, ReadExactlyKeepsTheSurplus) {
  QByteArray sent(60, '\0');
  for (int i = 0; i < 60; ++i) sent[i] = static_cast<char>(i);
  // Of 60 bytes pushed, 52 are read. The other 8 stay in RxBuf, in their original order.
  pty.Push(sent);
  uint8_t dest[52] = {};
  ASSERT_TRUE(ReadBufferToBuf(panel, dest, 52));
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(dest), 52), sent.left(52));
  TPanelLink& link = PanelLink(panel);
  EXPECT_EQ(link.RxCount, 8);
  EXPECT_EQ(QByteArray(reinterpret_cast<char*>(link.RxBuf.data()), 8), sent.mid(52));
}

// On a silent line every poll costs its full wait, scaled to the line speed: at 57600 baud
// 24 + 10 ms first, then 4 + 10 ms a poll; at 9600 baud 150 + 10 ms, then 15 + 4 + 10 ms a poll.
TEST_F(SerialExchangeTest, SilentLineWaitsScaleWithTheSpeed) {
  struct Case {
    int baud;
    int leastMs;
  };
  // With five polls: 57600 baud gives 34 + 5 × 14 = 104 ms, and 9600 baud gives 160 + 5 × 29 = 305
  // ms. The link is reopened so the new speed applies, and 250 ms is allowed on top for
  // scheduling.
  for (const Case c : {Case{57600, 34 + 5 * 14}, Case{9600, 160 + 5 * 29}}) {
    SCOPED_TRACE(c.baud);
    CloseLink(panel);
    panel.BaudRate = c.baud;
    panel.ReadPolls = 5;
    ASSERT_TRUE(OpenLink(panel));
    uint8_t dest[52] = {};
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(ReadBufferToBuf(panel, dest, 52));
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, c.leastMs);
    EXPECT_LT(elapsed, c.leastMs + 250);
  }
}

TEST(SerialLinkTest, PortNumbersOutsideTheListFail) {
  // With one listed port, only "1" exists. 0, 2 and 1025 are out of range, and 1 fails too because
  // its path does not exist. Reading from the unopened port then fails.
  SetSerialPortList([] { return QStringList{"/nonexistent/ttyLV0"}; });
  QSerialPort port;
  EXPECT_EQ(SerialPortNumbers(), QStringList({"1"}));
  EXPECT_FALSE(SerialOpen(port, 0, 57600));
  EXPECT_FALSE(SerialOpen(port, 2, 57600));
  EXPECT_FALSE(SerialOpen(port, 1025, 57600));
  EXPECT_FALSE(SerialOpen(port, 1, 57600));
  EXPECT_FALSE(port.isOpen());
  uint8_t buf[1024] = {};
  int count = 0;
  uint8_t dest[52];
  EXPECT_FALSE(SerialReadExactly(port, dest, 52, buf, count, 50));
  SetSerialPortList({});
}
}  // namespace
