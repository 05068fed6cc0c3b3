// The simulated card over real loopback sockets, a pseudo-terminal and as a separate process.
#include "sim/sim_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <memory>
#include <set>
#include <vector>

#include "sim_helpers.h"

using namespace simtest;

namespace {

// Ephemeral ports throughout, so parallel test programs never collide.
sim::TSimServerOptions EphemeralOptions() {
  // Port 0 for both TCP and UDP has the system choose, and tests read the actual ports back from
  // the server.
  sim::TSimServerOptions o;
  o.tcpPort = 0;
  o.udpPort = 0;
  return o;
}

// Waits in steps of 50 ms until at least n bytes arrive or the time runs out, so the result can be
// longer or, on timeout, shorter than n; callers check its size.
QByteArray ReadAtLeast(QTcpSocket& socket, qsizetype n, int timeoutMs = 3000) {
  QByteArray got;
  QElapsedTimer clock;
  clock.start();
  while (got.size() < n && clock.elapsed() < timeoutMs) {
    if (socket.bytesAvailable() == 0) socket.waitForReadyRead(50);
    got += socket.readAll();
  }
  return got;
}

// Opens a fresh connection for every exchange; a failed connect returns an empty array, which
// fails any ReplyOk check.
QByteArray TcpExchange(quint16 port, const QByteArray& request, qsizetype expect = 52) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!socket.waitForConnected(3000)) return {};
  socket.write(request);
  socket.waitForBytesWritten(3000);
  return ReadAtLeast(socket, expect);
}

TEST(TSimServer, AnswersOverTcpAndLogsFrames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  sim::TSimServerOptions options = EphemeralOptions();
  options.logPath = dir.filePath("frames.log");
  sim::TSimServerThread sim(options);
  QString error;
  ASSERT_TRUE(sim.Start(&error)) << error.toStdString();
  ASSERT_NE(sim.TcpPort(), 0);

  const QByteArray request = MakeFrame(0x10, {{16, 7}});
  // The client blocks on this thread while the card answers from its own.
  const QByteArray reply = TcpExchange(sim.TcpPort(), QByteArray("\x01\x02", 2) + request);
  EXPECT_TRUE(ReplyOk(reply));
  EXPECT_EQ(sim.Controller().State().brightness[0], 7);

  // After Stop, the log holds the request frame alone as upper-case hex plus a newline; the two
  // garbage bytes never appear in it.
  sim.Stop();
  QFile log(options.logPath);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readAll(), request.toHex().toUpper() + '\n');
}

TEST(TSimServer, DropsAndCorruptsOverTheWire) {
  sim::TSimServerThread sim(EphemeralOptions());
  ASSERT_TRUE(sim.Start());
  // The first reply arrives corrupted and the second not at all; the third is clean.
  sim.Controller().SetFaults({.corruptReply = 1, .dropReply = 2});
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, sim.TcpPort());
  ASSERT_TRUE(socket.waitForConnected(3000));
  socket.write(MakeFrame(0x35));
  const QByteArray first = ReadAtLeast(socket, 52);
  ASSERT_EQ(first.size(), 52);
  EXPECT_FALSE(ReplyOk(first));
  socket.write(MakeFrame(0x35));
  // A short 300 ms wait is enough to show that the dropped reply never comes.
  EXPECT_TRUE(ReadAtLeast(socket, 52, 300).isEmpty());
  socket.write(MakeFrame(0x35));
  EXPECT_TRUE(ReplyOk(ReadAtLeast(socket, 52)));
}

TEST(TSimServer, DiscoveryReplyComesFromTheTcpPort) {
  sim::TSimServerThread sim(EphemeralOptions());
  ASSERT_TRUE(sim.Start());
  ASSERT_NE(sim.UdpPort(), 0);
  QUdpSocket client;
  ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));

  // A datagram without the request text gets no answer.
  client.writeDatagram(QByteArray("hello"), QHostAddress::LocalHost, sim.UdpPort());
  EXPECT_FALSE(client.waitForReadyRead(300)) << "a datagram without the request is ignored";

  // The request text may appear anywhere in the datagram; the answer contains the reply text.
  client.writeDatagram(QByteArray("xxVEXANETyy"), QHostAddress::LocalHost, sim.UdpPort());
  ASSERT_TRUE(client.waitForReadyRead(3000));
  const QNetworkDatagram reply = client.receiveDatagram();
  EXPECT_TRUE(reply.data().contains("NETVEXA"));
  // The discovery answer is sent from the TCP port number, so a client learns the TCP port from
  // the sender.
  EXPECT_EQ(reply.senderPort(), sim.TcpPort());
  EXPECT_EQ(reply.senderAddress().toIPv4Address(),
            QHostAddress(QHostAddress::LocalHost).toIPv4Address());
}

// Opens the terminal path the server reports and sets it to raw mode, so the line discipline does
// not echo or translate bytes on their way to the card.
class SimPty : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TSimServerOptions options = EphemeralOptions();
    options.pty = true;
    options.udp = false;
    server = std::make_unique<sim::TSimServerThread>(options);
    QString error;
    ASSERT_TRUE(server->Start(&error)) << error.toStdString();
    ASSERT_TRUE(server->PtyPath().startsWith("/dev/pts/"));
    fd = ::open(server->PtyPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    ASSERT_EQ(tcgetattr(fd, &tio), 0);
    cfmakeraw(&tio);
    ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);
  }
  void TearDown() override {
    if (fd >= 0) ::close(fd);
  }
  // Polls in 50 ms steps until n bytes arrive or time runs out; it can return fewer bytes on
  // timeout.
  QByteArray Read(qsizetype n, int timeoutMs) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < n && clock.elapsed() < timeoutMs) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[256];
      const ssize_t r = ::read(fd, buf, sizeof buf);
      if (r > 0) got.append(buf, r);
    }
    return got;
  }
  std::unique_ptr<sim::TSimServerThread> server;
  int fd = -1;
};

TEST_F(SimPty, SerialFramesEndInPAndNotU) {
  const QByteArray overTcp = MakeFrame(0x35, {}, {}, true);
  ASSERT_EQ(::write(fd, overTcp.constData(), size_t(overTcp.size())), overTcp.size());
  // A frame with the TCP trailer is not a valid frame on the serial line, so the card stays
  // silent.
  EXPECT_TRUE(Read(52, 300).isEmpty());

  const QByteArray serial = MakeFrame(0x35, {}, {}, false);
  ASSERT_EQ(::write(fd, serial.constData(), size_t(serial.size())), serial.size());
  const QByteArray reply = Read(52, 3000);
  EXPECT_TRUE(ReplyOk(reply));
  // Byte 16 is the same first data byte as in the default version reply.
  EXPECT_EQ(At(reply, 16), 0x58);
}

TEST(SimProgram, RunsAsAProcessAndStopsOnSigterm) {
  QProcess proc;
  proc.setProgram(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-sim"));
  // Model 90 and version A.0.1F should appear as 90 0a 00 1f in the reply data, and three stray
  // bytes make each reply 55 bytes long.
  proc.setArguments({"--port", "0", "--udp-port", "0", "--model", "90", "--version", "A.0.1F",
                     "--stray", "3", "--exit-after", "60"});
  proc.start();
  ASSERT_TRUE(proc.waitForStarted(5000));
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  // The first line on stdout reports the listening address, and the port is parsed out of it.
  while (!out.contains('\n') && clock.elapsed() < 5000) {
    proc.waitForReadyRead(100);
    out += proc.readAllStandardOutput();
  }
  const auto match = QRegularExpression(R"(TCP 127\.0\.0\.1:(\d+))").match(QString::fromUtf8(out));
  ASSERT_TRUE(match.hasMatch()) << out.toStdString();
  const quint16 port = quint16(match.captured(1).toUInt());

  const QByteArray reply = TcpExchange(port, MakeFrame(0x35), 55);
  ASSERT_EQ(reply.size(), 55);
  // With stray bytes in front, the 0xAF reply start is at offset 3 and not at 0.
  EXPECT_NE(At(reply, 0), 0xAF);
  EXPECT_TRUE(ReplyOk(reply.mid(3)));
  EXPECT_EQ(reply.mid(3 + 16, 4).toHex(), "900a001f");

  // SIGTERM must end the program with a normal exit and code 0.
  ASSERT_EQ(::kill(pid_t(proc.processId()), SIGTERM), 0);
  ASSERT_TRUE(proc.waitForFinished(5000));
  EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(proc.exitCode(), 0);
}

// Starts the lumivox-sim program with `extra` options; its TCP port, or 0.
quint16 StartSimProgram(QProcess& proc, const QStringList& extra) {
  proc.setProgram(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-sim"));
  proc.setArguments(QStringList{"--port", "0", "--no-udp", "--exit-after", "120"} + extra);
  proc.start();
  if (!proc.waitForStarted(5000)) return 0;
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  while (!out.contains('\n') && clock.elapsed() < 20000) {
    proc.waitForReadyRead(100);
    out += proc.readAllStandardOutput();
  }
  const auto match = QRegularExpression(R"(TCP 127\.0\.0\.1:(\d+))").match(QString::fromUtf8(out));
  return match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
}

TEST(SimProgram, CardsRunSideBySideEachWithItsOwnState) {
  QProcess proc;
  proc.setProgram(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-sim"));
  proc.setArguments({"--port", "0", "--no-udp", "--cards", "3", "--exit-after", "120"});
  proc.start();
  ASSERT_TRUE(proc.waitForStarted(5000));
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  // Each of the three cards prints its own address line, so the test waits for three newlines.
  while (out.count('\n') < 3 && clock.elapsed() < 20000) {
    proc.waitForReadyRead(100);
    out += proc.readAllStandardOutput();
  }
  std::vector<quint16> ports;
  // With the multiline option, ^ and $ match at each line, giving one port per card.
  auto it = QRegularExpression(R"(^TCP 127\.0\.0\.1:(\d+)$)", QRegularExpression::MultilineOption)
                .globalMatch(QString::fromUtf8(out));
  while (it.hasNext()) ports.push_back(quint16(it.next().captured(1).toUInt()));
  ASSERT_EQ(ports.size(), 3u) << out.toStdString();
  // The three ports must all differ.
  EXPECT_EQ(std::set<quint16>(ports.begin(), ports.end()).size(), 3u);
  // Brightness 11 on the second card only: the others keep theirs.
  ASSERT_TRUE(ReplyOk(TcpExchange(ports[1], MakeFrame(0x10, {{16, 11}}))));
  std::vector<int> levels;
  for (quint16 port : ports) {
    const QByteArray reply = TcpExchange(port, MakeFrame(0x13));
    ASSERT_TRUE(ReplyOk(reply)) << port;
    levels.push_back(At(reply, 16));
  }
  // Only the second card should show the new level; the other two still match each other and
  // differ from 11.
  EXPECT_EQ(levels[1], 11);
  EXPECT_NE(levels[0], 11);
  EXPECT_EQ(levels[0], levels[2]);
  proc.terminate();
  ASSERT_TRUE(proc.waitForFinished(10000));
}

TEST(SimProgram, IdleClientsNeitherLockOthersOutNorStayForever) {
  QProcess proc;
  const quint16 port = StartSimProgram(proc, {"--idle-timeout", "2"});
  ASSERT_NE(port, 0);
  // More idle connections than the window and a fleet send open at once.
  std::vector<std::unique_ptr<QTcpSocket>> idle;
  for (int i = 0; i < 70; ++i) {
    idle.push_back(std::make_unique<QTcpSocket>());
    idle.back()->connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(idle.back()->waitForConnected(3000)) << i;
  }
  // A good client is answered all the same.
  EXPECT_TRUE(ReplyOk(TcpExchange(port, MakeFrame(0x35))));
  // The idle ones are closed after the timeout; the simulator says so.
  QElapsedTimer clock;
  clock.start();
  int closed = 0;
  while (clock.elapsed() < 10000) {
    closed = 0;
    for (auto& socket : idle) {
      // A short wait lets the socket notice that the simulator closed it.
      if (socket->state() == QAbstractSocket::ConnectedState) socket->waitForReadyRead(10);
      if (socket->state() != QAbstractSocket::ConnectedState) ++closed;
    }
    if (closed == int(idle.size())) break;
  }
  EXPECT_EQ(closed, int(idle.size()));
  EXPECT_TRUE(ReplyOk(TcpExchange(port, MakeFrame(0x35))));
  proc.terminate();
  ASSERT_TRUE(proc.waitForFinished(10000));
  // The simulator reports the idle closes on stderr.
  EXPECT_TRUE(proc.readAllStandardError().contains("idle for 2 s"));
}

// 200 connections trickle the start of a frame, a byte every 0.3 s, and come back whenever
// they are closed. A byte is no activity: each of them goes after the idle time, the newcomer
// that talks gets a slot, and a client that sends whole frames is served throughout.
TEST(SimProgram, SlowDripClientsCannotHoldTheCard) {
  QProcess proc;
  const quint16 port = StartSimProgram(proc, {"--idle-timeout", "2"});
  ASSERT_NE(port, 0);
  // A frame with a 200-byte payload sent one byte per 300 ms needs over a minute, while an idle
  // time of 2 s allows only six or seven of its bytes.
  const QByteArray never = MakeFrame(0x35, {}, QByteArray(200, 'x'));
  struct Drip {
    std::unique_ptr<QTcpSocket> socket;
    qsizetype sent = 0;
  };
  std::vector<Drip> drips(200);
  int reconnects = 0;
  auto connectDrip = [&](Drip& d) {
    d.socket = std::make_unique<QTcpSocket>();
    d.socket->connectToHost(QHostAddress::LocalHost, port);
    d.sent = 0;
  };
  for (Drip& d : drips) connectDrip(d);
  QElapsedTimer sinceTick;
  sinceTick.start();
  // Events are processed on each call because the drip sockets are never waited on; the bytes
  // themselves go out at most once every 300 ms.
  auto drip = [&] {
    QCoreApplication::processEvents();
    if (sinceTick.elapsed() < 300) return;
    sinceTick.restart();
    for (Drip& d : drips) {
      const auto state = d.socket->state();
      if (state == QAbstractSocket::UnconnectedState) {
        ++reconnects;
        connectDrip(d);
      } else if (state == QAbstractSocket::ConnectedState && d.sent < never.size()) {
        // Exactly one byte is written per tick, then `sent` advances.
        d.socket->write(never.mid(d.sent++, 1));
        d.socket->flush();
      }
    }
  };
  // Let them take every slot first.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1500) drip();

  // A client sending whole frames, one a second, for longer than the idle time (timed from
  // its connection).
  QTcpSocket steady;
  steady.connectToHost(QHostAddress::LocalHost, port);
  int steadyReplies = 0;
  QByteArray steadyIn;
  QElapsedTimer steadyClock;
  steadyClock.start();
  qint64 nextFrame = 0;
  // The steady client reconnects only until its first reply; after that a lost connection is left
  // in place, and the check on its state after the loop catches it.
  auto serveSteady = [&] {
    // Like any client it tries again while it has no slot; once served it must stay served.
    if (steady.state() == QAbstractSocket::UnconnectedState && steadyReplies == 0) {
      steady.connectToHost(QHostAddress::LocalHost, port);
      steadyClock.restart();
      nextFrame = 0;
    }
    if (steady.state() == QAbstractSocket::ConnectedState) {
      if (steadyClock.elapsed() >= nextFrame) {
        steady.write(MakeFrame(0x35));
        steady.flush();
        // Frames are scheduled 1000 ms apart from the time of connection, and are not timed from
        // the previous reply.
        nextFrame += 1000;
      }
      steadyIn += steady.readAll();
      // Replies are sliced into 52-byte pieces, and only those that pass ReplyOk are counted.
      while (steadyIn.size() >= 52) {
        steadyReplies += ReplyOk(steadyIn.left(52)) ? 1 : 0;
        steadyIn.remove(0, 52);
      }
    }
  };

  // Three real commands in a row, each answered while the drip goes on.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    QProcess cli;
    // Runs the real command-line client against the card; it has to finish with output while the
    // drip and the steady client keep going.
    cli.start(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-cli"),
              {"version", "--tcp", QStringLiteral("127.0.0.1:%1").arg(port)});
    ASSERT_TRUE(cli.waitForStarted(10000));
    clock.restart();
    while (cli.state() != QProcess::NotRunning && clock.elapsed() < 30000) {
      drip();
      serveSteady();
      // The 20 ms wait also sets the pace of the drip and steady loops.
      cli.waitForFinished(20);
    }
    ASSERT_EQ(cli.state(), QProcess::NotRunning) << "the command is still waiting";
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_FALSE(cli.readAllStandardOutput().trimmed().isEmpty());
  }
  // However quickly the commands were served, the steady client goes on for longer than the
  // idle time.
  clock.restart();
  // The loop keeps going until the steady client has been connected for 2.5 s, past the 2 s idle
  // time, or until 15 s have gone by.
  while (steadyClock.elapsed() < 2500 && clock.elapsed() < 15000) {
    drip();
    serveSteady();
    QThread::msleep(20);
  }
  EXPECT_EQ(steady.state(), QAbstractSocket::ConnectedState);
  EXPECT_GE(steadyClock.elapsed(), 2000);
  // One reply per elapsed second, less one, is required; after 2600 ms that means at least 1.
  EXPECT_GE(steadyReplies, int(steadyClock.elapsed() / 1000) - 1);
  // The trickling connections were closed and had to come back.
  EXPECT_GT(reconnects, 0);
  // Destroying the drip sockets closes them before the simulator is told to stop.
  drips.clear();
  proc.terminate();
  ASSERT_TRUE(proc.waitForFinished(10000));
  EXPECT_TRUE(proc.readAllStandardError().contains("no complete frame"));
}

TEST(SimProgram, AClientThatNeverReadsItsRepliesIsDroppedAndOthersAreServed) {
  QProcess proc;
  const quint16 port = StartSimProgram(proc, {});
  ASSERT_NE(port, 0);
  QTcpSocket greedy;
  // A small receive window, so the replies pile up on the simulator's side.
  greedy.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
  greedy.setReadBufferSize(4096);
  greedy.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(greedy.waitForConnected(3000));
  const QByteArray request = MakeFrame(0x35);
  QByteArray burst;
  // One burst holds 2000 requests; 160 bursts ask for 320000 replies of 52 bytes each.
  for (int i = 0; i < 2000; ++i) burst += request;
  // About 16 MB of replies asked for, none read.
  QElapsedTimer clock;
  clock.start();
  for (int i = 0;
       i < 160 && greedy.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 60000;
       ++i) {
    greedy.write(burst);
    greedy.waitForBytesWritten(200);
  }
  // Waits for the simulator to drop the greedy connection, for up to 60 s in all.
  while (greedy.state() == QAbstractSocket::ConnectedState && clock.elapsed() < 60000)
    greedy.waitForDisconnected(200);
  EXPECT_NE(greedy.state(), QAbstractSocket::ConnectedState);
  // After dropping it, the simulator still runs and answers a new client.
  EXPECT_EQ(proc.state(), QProcess::Running);
  EXPECT_TRUE(ReplyOk(TcpExchange(port, MakeFrame(0x35))));
  proc.terminate();
  ASSERT_TRUE(proc.waitForFinished(10000));
  EXPECT_TRUE(proc.readAllStandardError().contains("left unread"));
}

}  // namespace
