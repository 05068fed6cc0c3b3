// The fleet sender against real loopback cards and a socat serial line: signs on different
// buses are sent at once and at their own pace, panels on one serial line one after another,
// every sign's frames are those of a single send, and a cancelled send leaves whole pages and
// says what each sign holds.
#include "link/fleet_sender.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <map>

#include "link/panel_link.h"
#include "link/send_flows.h"
#include "link/serial_ports.h"
#include "link_test_helpers.h"
#include "model/prompts.h"
#include "model/sys_log.h"

namespace {
constexpr uint8_t kGetParams = 0x24;
constexpr uint8_t kSendState = 0x19;

QByteArray acceptAll(const QByteArray& frame) {
  return uint8_t(frame[13]) == kGetParams ? MakeReplyWithParams(QByteArray::fromHex("400801"))
                                          : MakeReply();
}

// A card that answers everything, `delayMs` late.
Responder::Handler lateCard(int delayMs) {
  return [delayMs](const QByteArray& frame, int) {
    if (delayMs > 0) QThread::msleep(static_cast<unsigned long>(delayMs));
    return acceptAll(frame);
  };
}

// A card that takes the connection and never answers.
QByteArray deadCard(const QByteArray&, int) { return {}; }

void addPanel(TZYRPanels& doc, const QString& name, int pages, int readPolls = 10) {
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = name;
  panel->ReadPolls = readPolls;
  for (int i = 0; i < pages; ++i) {
    auto item = std::make_unique<FakeItem>(Kinds::Text, 1, 1);
    item->Owner = panel;
    panel->Units.Items.push_back(std::move(item));
  }
}

void onTcp(TZYRPanel& panel, quint16 port) {
  panel.LinkType = 2;
  panel.IPAddr = QStringLiteral("127.0.0.1");
  panel.IPPort = port;
}

// Runs a fleet send to its end; results by panel (1-based) with the time each arrived.
struct TRun {
  std::map<int, TFleetPanelResult> results;
  std::map<int, qint64> finishedAtMs;
  std::vector<int> order;
  qint64 wallMs = 0;
};

TRun runFleet(TZYRPanels& doc, int jobs = 0,
              const std::function<void(TFleetSender&, int panel, int percent)>& onProgress = {}) {
  TRun run;
  TFleetSender sender(doc);
  QEventLoop loop;
  QElapsedTimer clock;
  QObject::connect(&sender, &TFleetSender::panelFinished, [&](const TFleetPanelResult& r) {
    run.results[r.panel] = r;
    run.finishedAtMs[r.panel] = clock.elapsed();
    run.order.push_back(r.panel);
  });
  if (onProgress) {
    QObject::connect(&sender, &TFleetSender::panelProgress,
                     [&](int panel, int percent) { onProgress(sender, panel, percent); });
  }
  QObject::connect(&sender, &TFleetSender::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  clock.start();
  sender.Start({}, jobs);
  if (sender.IsRunning()) loop.exec();
  run.wallMs = clock.elapsed();
  return run;
}

class FleetSenderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SysLogOpen(logDir.path())); }
  void TearDown() override { SysLogClose(); }
  QTemporaryDir logDir;
};

TEST_F(FleetSenderTest, SlowGoodAndDeadSignsEachGoAtTheirOwnPace) {
  TcpResponder good, slow, dead;
  good.SetHandler(lateCard(0));
  slow.SetHandler(lateCard(40));
  dead.SetHandler(deadCard);
  TZYRPanels doc;
  addPanel(doc, "GOOD", 3);
  addPanel(doc, "SLOW", 3);
  addPanel(doc, "DEAD", 3);
  onTcp(*doc.Get(0), good.Port());
  onTcp(*doc.Get(1), slow.Port());
  onTcp(*doc.Get(2), dead.Port());

  // The good sign's frames when it is sent on its own, for the byte-for-byte comparison.
  TZYRPanels alone;
  addPanel(alone, "GOOD", 3);
  onTcp(*alone.Get(0), good.Port());
  const TRun single = runFleet(alone);
  ASSERT_TRUE(single.results.at(1).ok);
  const std::vector<QByteArray> singleFrames = good.Frames();

  const TRun run = runFleet(doc);
  ASSERT_EQ(run.results.size(), 3u);
  const TFleetPanelResult& g = run.results.at(1);
  const TFleetPanelResult& s = run.results.at(2);
  const TFleetPanelResult& d = run.results.at(3);
  EXPECT_TRUE(g.ok);
  EXPECT_EQ(g.pages, 3);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.pages, 3);
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.pages, 0);
  EXPECT_TRUE(d.messages.contains("Cannot connect control card"))
      << d.messages.join('|').toStdString();
  EXPECT_EQ(d.link, QStringLiteral("127.0.0.1:%1").arg(dead.Port()));
  // Each sign went at its own pace: the dead one was given up after its polls (two attempts at
  // the version, ten 10 ms polls each), the good one was done before the slow one, and the whole
  // send took about as long as its slowest sign, not the sum of the three.
  EXPECT_LT(d.seconds, 1.0);
  EXPECT_LT(run.finishedAtMs.at(1), run.finishedAtMs.at(2));
  const qint64 slowest = qint64(std::max({g.seconds, s.seconds, d.seconds}) * 1000);
  EXPECT_LT(run.wallMs, slowest + 300) << "wall " << run.wallMs << " ms, slowest " << slowest;
  // Every byte the good card got is what a send of it alone brings.
  const std::vector<QByteArray> frames = good.Frames();
  ASSERT_EQ(frames.size(), 2 * singleFrames.size());
  EXPECT_EQ(std::vector<QByteArray>(frames.begin() + long(singleFrames.size()), frames.end()),
            singleFrames);
}

TEST_F(FleetSenderTest, PanelsOnOneSerialLineGoOneAfterAnother) {
  PtyResponder line;
  ASSERT_TRUE(line.Ok());
  std::vector<int> addresses;
  std::mutex mutex;
  line.SetHandler([&](const QByteArray& frame, int) {
    {
      const std::lock_guard<std::mutex> guard(mutex);
      addresses.push_back(uint8_t(frame[3]) | uint8_t(frame[4]) << 8);
    }
    return acceptAll(frame);
  });
  const QString path = line.DevicePath();
  SetSerialPortList([path] { return QStringList{path}; });
  const int savedPort = ComPort;
  ComPort = 1;
  TZYRPanels doc;
  addPanel(doc, "EAST", 2);
  addPanel(doc, "WEST", 2);
  doc.Get(0)->CardAddr = 1;
  doc.Get(1)->CardAddr = 2;
  for (int i = 0; i < 2; ++i) {
    doc.Get(i)->LinkType = 1;
    doc.Get(i)->BaudRate = 57600;
  }
  EXPECT_EQ(TFleetSender::BusKey(*doc.Get(0)), TFleetSender::BusKey(*doc.Get(1)));
  const TRun run = runFleet(doc);
  SetSerialPortList({});
  ComPort = savedPort;
  ASSERT_EQ(run.results.size(), 2u);
  EXPECT_TRUE(run.results.at(1).ok) << run.results.at(1).messages.join('|').toStdString();
  EXPECT_TRUE(run.results.at(2).ok) << run.results.at(2).messages.join('|').toStdString();
  EXPECT_EQ(run.order, (std::vector<int>{1, 2}));
  // Every frame of the first card, then every frame of the second: never interleaved.
  const std::lock_guard<std::mutex> guard(mutex);
  ASSERT_FALSE(addresses.empty());
  const auto firstOfSecond = std::find(addresses.begin(), addresses.end(), 2);
  ASSERT_NE(firstOfSecond, addresses.end());
  EXPECT_TRUE(std::all_of(addresses.begin(), firstOfSecond, [](int a) { return a == 1; }));
  EXPECT_TRUE(std::all_of(firstOfSecond, addresses.end(), [](int a) { return a == 2; }));
  EXPECT_EQ(std::count(addresses.begin(), addresses.end(), 1),
            std::count(addresses.begin(), addresses.end(), 2));
}

TEST_F(FleetSenderTest, CancelLeavesWholePagesAndSaysWhatEachSignHolds) {
  TcpResponder first, second;
  first.SetHandler(lateCard(15));
  second.SetHandler(lateCard(15));
  TZYRPanels doc;
  addPanel(doc, "ONE", 8);
  addPanel(doc, "TWO", 8);
  onTcp(*doc.Get(0), first.Port());
  onTcp(*doc.Get(1), second.Port());
  bool cancelled = false;
  const TRun run = runFleet(doc, 0, [&](TFleetSender& sender, int, int percent) {
    if (percent > 0 && !cancelled) {
      cancelled = true;
      sender.Cancel();
    }
  });
  ASSERT_TRUE(cancelled);
  ASSERT_EQ(run.results.size(), 2u);
  const std::vector<TcpResponder*> cards{&first, &second};
  for (int n = 1; n <= 2; ++n) {
    const TFleetPanelResult& r = run.results.at(n);
    SCOPED_TRACE(r.name.toStdString());
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
    EXPECT_GT(r.pages, 0);
    EXPECT_LT(r.pages, 8);
    EXPECT_EQ(r.total, 8);
    EXPECT_TRUE(r.messages.contains("Send stopped")) << r.messages.join('|').toStdString();
    EXPECT_EQ(r.summary,
              QStringLiteral("the sign holds %1 of 8 pages; the send was stopped").arg(r.pages));
    // The card got exactly the pages reported, each whole, and then the end of the update.
    const std::vector<QByteArray> frames = cards[size_t(n - 1)]->Frames();
    ASSERT_FALSE(frames.empty());
    const int pageFrames = int(std::count_if(frames.begin(), frames.end(), [](const QByteArray& f) {
      return uint8_t(f[13]) != kSendState && uint8_t(f[13]) != 0x35 && uint8_t(f[13]) != 0x24 &&
             uint8_t(f[13]) != 0x2A;
    }));
    EXPECT_EQ(pageFrames, r.pages);
    EXPECT_EQ(uint8_t(frames.back()[13]), kSendState);
    EXPECT_EQ(uint8_t(frames.back()[16]), 1);
  }
}

TEST_F(FleetSenderTest, JobsLimitsHowManySignsSendAtOnce) {
  std::vector<std::unique_ptr<TcpResponder>> cards;
  TZYRPanels doc;
  std::atomic<int> busy{0};
  std::atomic<int> most{0};
  for (int i = 0; i < 4; ++i) {
    cards.push_back(std::make_unique<TcpResponder>());
    cards.back()->SetHandler([&](const QByteArray& frame, int) {
      const int now = ++busy;
      int seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      QThread::msleep(20);
      --busy;
      return acceptAll(frame);
    });
    addPanel(doc, QStringLiteral("S%1").arg(i + 1), 1);
    onTcp(*doc.Get(i), cards.back()->Port());
  }
  const TRun run = runFleet(doc, 2);
  ASSERT_EQ(run.results.size(), 4u);
  for (const auto& [panel, r] : run.results) EXPECT_TRUE(r.ok) << panel;
  EXPECT_EQ(most.load(), 2);
}

}  // namespace
