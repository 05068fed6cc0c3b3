// Many shops on one broker: groups with links of each shop's own, switch-over at a set time,
// alerts over the program, and hostile envelopes for each of these. A real mosquitto on loopback,
// agents as processes, lumivox-sim cards in this process. The agents' clock (switch-over times,
// alert ends) is a file the test writes: it is set, not waited for.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "cli/cli_run.h"
#include "mqtt/envelope.h"
#include "site_helpers.h"

namespace {

class ChainOfShopsTest : public SiteAgentTest {
 protected:
  void SetUp() override {
    SiteAgentTest::SetUp();
    SetClock(QDateTime::currentDateTimeUtc());
  }

  QString ClockFile() { return dir_.filePath("clock"); }
  void SetClock(const QDateTime& t) {
    QFile f(ClockFile() + ".new");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(t.toUTC().toString(Qt::ISODateWithMs).toUtf8());
    f.close();
    QFile::remove(ClockFile());
    ASSERT_TRUE(f.rename(ClockFile()));
  }

  std::unique_ptr<AgentProcess> StartShop(const QString& site, QStringList extra = {}) {
    return StartAgent(site, QStringList{"--clock-file", ClockFile()} + extra);
  }

  CliRun Cli(const QStringList& args) {
    return RunCapture(args + QStringList{"--broker", broker_.Address()});
  }

  static QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// One retained group publish reaches every site of the group (also one that connects later) and
// no other; a shop whose card sits elsewhere says which link it used and where the program came
// from.
TEST_F(ChainOfShopsTest, AGroupPublishReachesItsSitesAndNotAThird) {
  RecordingSim usual, moved, other;
  ASSERT_TRUE(usual.started && moved.started && other.started);
  const QString program = MakeProgram("shops.zyr", {usual.Link()}, "G");
  auto north = StartShop("north", {"--group", "shops"});
  auto west = StartShop("west", {"--group", "depots", "--link", "1=" + other.Link()});
  SiteWatcher watch(broker_.Address());
  ASSERT_TRUE(
      WaitUntil([&] { return watch.HasStatus("north") && watch.HasStatus("west"); }, 20000));

  const CliRun published = Cli({"publish", program, "--group", "shops"});
  ASSERT_EQ(published.code, kExitOk) << published.err.toStdString();
  const QString sha = published.out.trimmed();
  ASSERT_EQ(sha.size(), 64);
  ASSERT_TRUE(watch.WaitAllOk("north", sha, 30000)) << north->Log().toStdString();

  // The group's program is on the broker once, retained: a shop that connects later gets it,
  // through the link of its own (given in its config file).
  QFile config(dir_.filePath("south.conf"));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write(QStringLiteral("group = shops\nlink = \"1=%1\"\n").arg(moved.Link()).toUtf8());
  config.close();
  auto south = StartShop("south", {"--config", config.fileName()});
  ASSERT_TRUE(watch.WaitAllOk("south", sha, 30000)) << south->Log().toStdString();
  EXPECT_EQ(moved.Page(1), Utf16("G1-1"));
  EXPECT_EQ(usual.Page(1), Utf16("G1-1"));
  const TSiteStatus s = watch.Status("south");
  EXPECT_EQ(s.topic, "lumivox/group/shops/program");
  EXPECT_EQ(s.panels[0].link, moved.Link());
  EXPECT_EQ(s.groups, QStringList{"shops"});

  // fleet-status --group: the group's sites with the link and the topic, not the third.
  const CliRun status = Cli({"fleet-status", "--group", "shops"});
  EXPECT_EQ(status.code, kExitOk) << status.err.toStdString();
  EXPECT_TRUE(status.out.startsWith("north ")) << status.out.toStdString();
  EXPECT_TRUE(status.out.contains("\nsouth ") && status.out.contains(moved.Link()))
      << status.out.toStdString();
  EXPECT_FALSE(status.out.contains("west")) << status.out.toStdString();
  EXPECT_TRUE(
      status.err.contains("south: program " + sha.left(12) + " from lumivox/group/shops/program"))
      << status.err.toStdString();
  // The third site never got it, and its card heard nothing.
  EXPECT_TRUE(watch.Status("west").sha256.isEmpty());
  EXPECT_EQ(other.FrameCount(), 0);
  const CliRun none = Cli({"fleet-status", "--group", "nobody"});
  EXPECT_EQ(none.code, kExitController);
  EXPECT_TRUE(none.err.contains("no site of group \"nobody\" has reported"))
      << none.err.toStdString();
}

// The site's own program and its group's are ordered by publish time, whichever arrives first:
// both are retained while the agent is away, and on its start the site's topic is read first.
TEST_F(ChainOfShopsTest, TheNewestOfSiteAndGroupProgramsWinsInEitherOrder) {
  struct Case {
    const char* site;
    bool groupIsNewer;
  } cases[] = {{"older-site-first", true}, {"newer-site-first", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    RecordingSim card;
    ASSERT_TRUE(card.started);
    const QString own = MakeProgram(QStringLiteral("%1-own.zyr").arg(c.site), {card.Link()}, "O");
    const QString group = QStringLiteral("g-%1").arg(c.site);
    const QString shared = MakeProgram(QStringLiteral("%1-g.zyr").arg(c.site), {card.Link()}, "S");
    QString ownSha, groupSha;
    if (c.groupIsNewer) {
      ownSha = Publish(own, c.site);
      groupSha = Cli({"publish", shared, "--group", group}).out.trimmed();
    } else {
      groupSha = Cli({"publish", shared, "--group", group}).out.trimmed();
      ownSha = Publish(own, c.site);
    }
    ASSERT_EQ(groupSha.size(), 64);
    const QString winner = c.groupIsNewer ? groupSha : ownSha;
    auto agent = StartShop(c.site, {"--group", group});
    SiteWatcher watch(broker_.Address());
    ASSERT_TRUE(watch.WaitAllOk(c.site, winner, 30000)) << agent->Log().toStdString();
    // Both retained programs arrived; the older one, whenever it came, did not take over.
    ASSERT_TRUE(WaitUntil(
        [&] {
          return agent->Log().contains(ownSha.left(12)) && agent->Log().contains(groupSha.left(12));
        },
        10000))
        << agent->Log().toStdString();
    QThread::msleep(500);
    const TSiteStatus s = watch.Status(c.site);
    EXPECT_EQ(s.sha256, winner);
    EXPECT_EQ(s.topic, c.groupIsNewer ? "lumivox/group/" + group + "/program"
                                      : "lumivox/" + QString(c.site) + "/program");
    // Not sent is not refused: the status names no refusal.
    EXPECT_TRUE(s.refusedReason.isEmpty()) << s.refusedReason.toStdString();
    EXPECT_EQ(card.Page(1), Utf16(c.groupIsNewer ? "S1-1" : "O1-1"));
  }
}

// A program with --at is held: nothing reaches a sign before the time, everything after it (the
// clock is moved past the time). An agent that was down at the time sends when it is back.
TEST_F(ChainOfShopsTest, ASwitchOverSendsNothingBeforeItsTimeAndEverythingAfter) {
  RecordingSim a1, a2, b1, b2;
  ASSERT_TRUE(a1.started && a2.started && b1.started && b2.started);
  const QString first = MakeProgram("first.zyr", {a1.Link(), a2.Link()}, "old");
  const QString timed = MakeProgram("timed.zyr", {a1.Link(), a2.Link()}, "new");
  auto shopA = StartShop("shop-a", {"--group", "chain", "--link", "SIGN2=" + a2.Link()});
  auto shopB = StartShop(
      "shop-b", {"--group", "chain", "--link", "1=" + b1.Link(), "--link", "SIGN2=" + b2.Link()});
  SiteWatcher watch(broker_.Address());
  const QString firstSha = Publish(first, "shop-a");
  ASSERT_TRUE(watch.WaitAllOk("shop-a", firstSha, 30000)) << shopA->Log().toStdString();
  a1.TakeFrames();
  a2.TakeFrames();

  const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(3600);
  const CliRun published =
      Cli({"publish", timed, "--group", "chain", "--at", at.toString(Qt::ISODate)});
  ASSERT_EQ(published.code, kExitOk) << published.err.toStdString();
  const QString sha = published.out.trimmed();
  ASSERT_TRUE(WaitUntil(
      [&] {
        return watch.Status("shop-a").scheduledSha256 == sha &&
               watch.Status("shop-b").scheduledSha256 == sha;
      },
      20000))
      << shopA->Log().toStdString();
  const CliRun held = Cli({"fleet-status", "--group", "chain"});
  EXPECT_TRUE(held.err.contains("shop-a: program " + sha.left(12) +
                                " from lumivox/group/chain/program scheduled for " +
                                at.toString(Qt::ISODate)))
      << held.err.toStdString();
  // Shop b goes down before the time.
  ASSERT_TRUE(shopB->Terminate()) << shopB->Log().toStdString();
  QThread::msleep(1500);
  EXPECT_EQ(a1.FrameCount() + a2.FrameCount() + b1.FrameCount() + b2.FrameCount(), 0);
  EXPECT_EQ(watch.Status("shop-a").sha256, firstSha);
  EXPECT_EQ(a1.Page(1), Utf16("old1-1"));

  SetClock(at.addSecs(1));
  ASSERT_TRUE(watch.WaitAllOk("shop-a", sha, 30000)) << shopA->Log().toStdString();
  EXPECT_EQ(a1.Page(1), Utf16("new1-1"));
  EXPECT_EQ(a2.Page(1), Utf16("new2-1"));
  EXPECT_EQ(b1.FrameCount() + b2.FrameCount(), 0);
  // Back after the time: it sends at once, from what it had stored.
  shopB = StartShop(
      "shop-b", {"--group", "chain", "--link", "1=" + b1.Link(), "--link", "SIGN2=" + b2.Link()});
  ASSERT_TRUE(watch.WaitAllOk("shop-b", sha, 30000)) << shopB->Log().toStdString();
  EXPECT_TRUE(shopB->Log().contains("switch-over time")) << shopB->Log().toStdString();
  EXPECT_EQ(b1.Page(1), Utf16("new1-1"));
  EXPECT_EQ(b2.Page(1), Utf16("new2-1"));
  // The spread between the first and the last sign done, over the publish's signs.
  const CliRun spread =
      Cli({"fleet-status", "--group", "chain", "--wait-for", sha, "--timeout", "10"});
  EXPECT_EQ(spread.code, kExitOk) << spread.err.toStdString();
  EXPECT_TRUE(spread.err.contains("4 signs done between")) << spread.err.toStdString();
}

// --at-local is each site's own time: an agent that was away when its local time came sends as
// soon as it is back.
TEST_F(ChainOfShopsTest, ALocalSwitchOverTimeMissedWhileAwayIsSentWhenBack) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = MakeProgram("local.zyr", {card.Link()}, "L");
  const QDateTime due = QDateTime::currentDateTime().addSecs(2 * 3600);
  const CliRun published =
      Cli({"publish", program, "--site", "kiosk", "--at-local", due.toString("HH:mm")});
  ASSERT_EQ(published.code, kExitOk) << published.err.toStdString();
  const QString sha = published.out.trimmed();
  SiteWatcher watch(broker_.Address());
  {
    auto agent = StartShop("kiosk");
    ASSERT_TRUE(WaitUntil([&] { return watch.Status("kiosk").scheduledSha256 == sha; }, 20000))
        << agent->Log().toStdString();
    ASSERT_TRUE(agent->Terminate());
  }
  EXPECT_EQ(card.FrameCount(), 0);
  SetClock(due.addSecs(120));
  auto agent = StartShop("kiosk");
  ASSERT_TRUE(watch.WaitAllOk("kiosk", sha, 30000)) << agent->Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("L1-1"));
}

// An alert puts its page on every sign; its end (cleared, or its time up) gives every sign its
// program back, frame for frame as the program's own send.
TEST_F(ChainOfShopsTest, AnAlertAndItsEndRestoreTheProgramByteForByte) {
  struct Case {
    const char* how;
    bool byClear;
  } cases[] = {{"cleared", true}, {"time up", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    RecordingSim s1, s2;
    ASSERT_TRUE(s1.started && s2.started);
    const QString site = c.byClear ? "alert-clear" : "alert-time";
    const QString program = MakeProgram(site + ".zyr", {s1.Link(), s2.Link()}, "P", 2);
    auto agent = StartShop(site, {"--group", "all-" + site});
    SiteWatcher watch(broker_.Address());
    const QString sha = Publish(program, site);
    ASSERT_TRUE(watch.WaitAllOk(site, sha, 30000)) << agent->Log().toStdString();
    const QList<QByteArray> programFrames1 = s1.TakeFrames();
    const QList<QByteArray> programFrames2 = s2.TakeFrames();
    ASSERT_FALSE(programFrames1.isEmpty());

    const CliRun alert =
        Cli({"alert", "Leave by the east door", "--group", "all-" + site, "--for", "10"});
    ASSERT_EQ(alert.code, kExitOk) << alert.err.toStdString();
    ASSERT_TRUE(WaitUntil(
        [&] {
          const TSiteStatus s = watch.Status(site);
          return s.alert.Active() && !s.Pending() && !s.Failing();
        },
        30000))
        << agent->Log().toStdString();
    EXPECT_EQ(s1.Page(1), Utf16("Leave by the east door"));
    EXPECT_EQ(s2.Page(1), Utf16("Leave by the east door"));
    const TSiteStatus during = watch.Status(site);
    EXPECT_EQ(during.sha256, sha);
    EXPECT_TRUE(during.alert.until.isValid());
    const CliRun shown = Cli({"fleet-status", "--site", site});
    EXPECT_TRUE(shown.err.contains(site + ": alert since ") && shown.err.contains(" until "))
        << shown.err.toStdString();
    s1.TakeFrames();
    s2.TakeFrames();

    if (c.byClear) {
      const CliRun clear = Cli({"alert", "--clear", "--group", "all-" + site});
      ASSERT_EQ(clear.code, kExitOk) << clear.err.toStdString();
    } else {
      SetClock(QDateTime::currentDateTimeUtc().addSecs(11 * 60));
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
          const TSiteStatus s = watch.Status(site);
          return !s.alert.Active() && !s.Pending() && !s.Failing();
        },
        30000))
        << agent->Log().toStdString();
    EXPECT_EQ(s1.TakeFrames(), programFrames1);
    EXPECT_EQ(s2.TakeFrames(), programFrames2);
    EXPECT_EQ(s1.Page(2), Utf16("P1-2"));
    // A restart does not bring the ended alert back.
    ASSERT_TRUE(agent->Terminate());
    agent = StartShop(site, {"--group", "all-" + site});
    ASSERT_TRUE(WaitUntil([&] { return agent->Log().contains("connected to the broker"); }, 20000));
    QThread::msleep(1000);
    EXPECT_EQ(s1.FrameCount(), 0) << agent->Log().toStdString();
    SetClock(QDateTime::currentDateTimeUtc());
  }
}

// The broker itself forgets an alert at its end (MQTT 5 message expiry): a client that subscribes
// afterwards gets no retained alert.
TEST_F(ChainOfShopsTest, TheBrokerDropsAnAlertAtItsEnd) {
  const CliRun alert = Cli({"alert", "Closing early", "--site", "expiry", "--for", "0.05"});
  ASSERT_EQ(alert.code, kExitOk) << alert.err.toStdString();
  auto retained = [&] {
    TMqttOptions o;
    QString error;
    ParseBrokerAddress(broker_.Address(), o.host, o.port, error);
    TMqttClient client(o);
    bool got = false;
    QObject::connect(&client, &TMqttClient::connected,
                     [&] { client.Subscribe("lumivox/expiry/alert", 1); });
    QObject::connect(
        &client, &TMqttClient::message,
        [&](const QString&, const QByteArray& payload, bool) { got = got || !payload.isEmpty(); });
    client.Start();
    WaitUntil([&] { return got; }, 1500);
    client.Stop();
    return got;
  };
  EXPECT_TRUE(retained());
  QThread::msleep(3500);
  EXPECT_FALSE(retained());
}

// Hostile envelopes on the new topics and fields are refused with a clear status, and nothing
// reaches a sign.
TEST_F(ChainOfShopsTest, HostileEnvelopesForTheNewFieldsAreRefused) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = MakeProgram("h.zyr", {card.Link()}, "H");
  const QByteArray bytes = ReadAll(program);
  QFile keyFile(dir_.filePath("chain.key"));
  ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
  keyFile.write("chain key\n");
  keyFile.close();
  const QByteArray key("chain key");
  auto agent = StartShop("gate", {"--group", "shops", "--key-file", keyFile.fileName()});
  SiteWatcher watch(broker_.Address());
  const CliRun first =
      Cli({"publish", program, "--group", "shops", "--key-file", keyFile.fileName()});
  ASSERT_EQ(first.code, kExitOk) << first.err.toStdString();
  ASSERT_TRUE(watch.WaitAllOk("gate", first.out.trimmed(), 30000)) << agent->Log().toStdString();
  card.TakeFrames();

  auto fields = [](auto change) {
    TEnvelopeFields s;
    s.group = "shops";
    s.published = QDateTime::currentDateTimeUtc();
    change(s);
    return s;
  };
  const QString groupProgram = "lumivox/group/shops/program";
  const QString groupAlert = "lumivox/group/shops/alert";
  struct Case {
    const char* what;
    QString topic;
    QByteArray payload;
    const char* reason;
  } cases[] = {
      {"time far in the past", groupProgram,
       EncodeEnvelope(bytes + "1",
                      fields([](TEnvelopeFields& s) { s.at = s.published.addDays(-20); }), key),
       "long before the publish time"},
      {"time far in the future", groupProgram,
       EncodeEnvelope(bytes + "2",
                      fields([](TEnvelopeFields& s) { s.at = s.published.addDays(3650); }), key),
       "more than a year after"},
      {"group name with wildcards", groupProgram,
       EncodeEnvelope(bytes + "3", fields([](TEnvelopeFields& s) { s.group = "shops/#"; }), key),
       "is not a group name"},
      {"a group this site is not in", groupProgram,
       EncodeEnvelope(bytes + "4", fields([](TEnvelopeFields& s) { s.group = "south"; }), key),
       "which this site is not in"},
      {"a site's program on the group topic", groupProgram,
       EncodeEnvelope(bytes + "5", fields([](TEnvelopeFields& s) {
                        s.group.clear();
                        s.site = "gate";
                        s.at = s.published.addSecs(5);
                      }),
                      key),
       "came on lumivox/group/shops/program"},
      {"an alert without text", groupAlert,
       EncodeEnvelope("   ", fields([](TEnvelopeFields& s) { s.kind = TEnvelopeKind::Alert; }),
                      key),
       "the alert has no text"},
      {"an alert with a wrong key", groupAlert,
       EncodeEnvelope("Fire", fields([](TEnvelopeFields& s) { s.kind = TEnvelopeKind::Alert; }),
                      "other key"),
       "HMAC is wrong"},
      {"an alert on the program topic", groupProgram,
       EncodeEnvelope("Fire", fields([](TEnvelopeFields& s) { s.kind = TEnvelopeKind::Alert; }),
                      key),
       "an alert came on the program topic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(PublishRaw(broker_.Address(), c.topic, c.payload));
    ASSERT_TRUE(
        WaitUntil([&] { return watch.Status("gate").refusedReason.contains(c.reason); }, 15000))
        << watch.Status("gate").refusedReason.toStdString() << "\n"
        << agent->Log().toStdString();
    EXPECT_FALSE(watch.Status("gate").alert.Active());
    EXPECT_TRUE(watch.Status("gate").scheduledSha256.isEmpty());
  }
  QThread::msleep(500);
  EXPECT_EQ(card.FrameCount(), 0) << agent->Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("H1-1"));
}

// After a send each sign's pages are on the broker as pictures, the very files render writes;
// fleet-status --previews saves them. Pages the sign no longer has lose their pictures.
TEST_F(ChainOfShopsTest, PreviewsAreTheFilesRenderWrites) {
  RecordingSim s1, s2;
  ASSERT_TRUE(s1.started && s2.started);
  const QString program = MakeProgram("pv.zyr", {s1.Link(), s2.Link()}, "V", 3);
  auto agent = StartShop("window");
  SiteWatcher watch(broker_.Address());
  const QString sha = Publish(program, "window");
  ASSERT_TRUE(watch.WaitAllOk("window", sha, 30000)) << agent->Log().toStdString();
  ASSERT_TRUE(WaitUntil(
      [&] {
        const TSiteStatus st = watch.Status("window");
        return st.panels[0].previews == 3 && st.panels[1].previews == 3;
      },
      20000))
      << agent->Log().toStdString();
  const QString saved = dir_.filePath("saved");
  const CliRun got = Cli({"fleet-status", "--site", "window", "--previews", saved});
  EXPECT_EQ(got.code, kExitOk) << got.err.toStdString();
  EXPECT_TRUE(got.err.contains("6 preview(s) saved")) << got.err.toStdString();
  for (int panel : {1, 2}) {
    const QString rendered = dir_.filePath(QStringLiteral("render-%1").arg(panel));
    ASSERT_EQ(RunCapture({"render", program, rendered, "--panel", QString::number(panel)}).code,
              kExitOk);
    for (int page = 1; page <= 3; ++page) {
      const QString name = QStringLiteral("page-%1.png").arg(page, 2, 10, QLatin1Char('0'));
      const QByteArray expected = ReadAll(rendered + "/" + name);
      ASSERT_FALSE(expected.isEmpty()) << name.toStdString();
      EXPECT_EQ(ReadAll(QStringLiteral("%1/window/%2/%3").arg(saved).arg(panel).arg(name)),
                expected)
          << panel << " " << name.toStdString();
    }
  }
  // A program with one page a sign: the pictures of pages 2 and 3 are gone from the broker.
  const QString shorter = MakeProgram("pv1.zyr", {s1.Link(), s2.Link()}, "W", 1);
  const QString sha1 = Publish(shorter, "window");
  ASSERT_TRUE(watch.WaitAllOk("window", sha1, 30000)) << agent->Log().toStdString();
  // The signs finish in any order: both have their one picture (the clearing of the others went
  // before each status on the same connection).
  ASSERT_TRUE(WaitUntil(
      [&] {
        const TSiteStatus st = watch.Status("window");
        return st.panels[0].previews == 1 && st.panels[1].previews == 1;
      },
      20000));
  const QString again = dir_.filePath("again");
  ASSERT_EQ(Cli({"fleet-status", "--site", "window", "--previews", again}).code, kExitOk);
  EXPECT_TRUE(QFile::exists(again + "/window/1/page-01.png"));
  EXPECT_FALSE(QFile::exists(again + "/window/1/page-02.png"));
}

// Between sends the agent asks each card for its version: one that stops answering is offline
// (and said so) without a send, and back when it answers again.
TEST_F(ChainOfShopsTest, ACardThatStopsAnsweringTurnsOfflineWithoutASend) {
  auto card = std::make_unique<RecordingSim>();
  ASSERT_TRUE(card->started);
  const quint16 port = card->server->TcpPort();
  const QString program = MakeProgram("q.zyr", {card->Link()}, "Q");
  auto agent = StartShop("quiet", {"--check-every", "0.02"});
  SiteWatcher watch(broker_.Address());
  const QString sha = Publish(program, "quiet");
  ASSERT_TRUE(watch.WaitAllOk("quiet", sha, 30000)) << agent->Log().toStdString();
  const TPanelStatus sent = watch.Status("quiet").panels[0];

  card->server->Stop();
  ASSERT_TRUE(
      WaitUntil([&] { return watch.Status("quiet").panels[0].offlineSince.isValid(); }, 20000))
      << agent->Log().toStdString();
  const CliRun shown = Cli({"fleet-status", "--site", "quiet"});
  EXPECT_TRUE(shown.err.contains("quiet: " + sent.name + " offline since"))
      << shown.err.toStdString();

  card = std::make_unique<RecordingSim>(port);
  ASSERT_TRUE(card->started);
  ASSERT_TRUE(
      WaitUntil([&] { return !watch.Status("quiet").panels[0].offlineSince.isValid(); }, 20000))
      << agent->Log().toStdString();
  EXPECT_TRUE(agent->Log().contains(" back (offline since")) << agent->Log().toStdString();
  // No send: the same attempt, the same time done, and the new card holds no page.
  const TPanelStatus after = watch.Status("quiet").panels[0];
  EXPECT_EQ(after.attempts, sent.attempts);
  EXPECT_EQ(after.doneAt, sent.doneAt);
  EXPECT_TRUE(card->Page(1).isEmpty());
}

// What the operator types wrong is refused before anything reaches the broker.
TEST_F(ChainOfShopsTest, BadGroupTimeAndAlertArgumentsAreUsageErrors) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = MakeProgram("u.zyr", {card.Link()}, "U");
  const QString past = QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODate);
  struct Case {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"publish", program, "--group", "shops/#"}, "is not a group name"},
      {{"publish", program, "--group", "+"}, "is not a group name"},
      {{"publish", program, "--site", "a", "--at", "2030-01-01T06:00:00"}, "with its zone"},
      {{"publish", program, "--site", "a", "--at", past}, "has passed"},
      {{"publish", program, "--site", "a", "--at-local", "6:00"}, "expected HH:MM"},
      {{"publish", program, "--group", "g", "--key-dir", dir_.path()}, "give --key-file"},
      {{"alert", "--site", "a"}, "give the alert's TEXT"},
      {{"alert", "   ", "--site", "a"}, "give the alert's TEXT"},
      {{"alert", "Fire", "--site", "a", "--colour", "blue"}, "red, green or yellow"},
      {{"alert", "Fire", "--site", "a", "--until", past}, "has passed"},
      {{"alert", "Fire", "--clear", "--site", "a"}, "give no TEXT"},
      {{"alert", "Fire"}, "give --site or --group"},
      {{"alert", QString(kMaxAlertChars + 1, 'x'), "--site", "a"}, "at most 200"},
  };
  for (const Case& c : cases) {
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.code, kExitUsage) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(c.message))
        << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
  }
  // The agent's own options.
  struct AgentCase {
    QStringList args;
    const char* message;
  } agentCases[] = {
      {{"--group", "a+b"}, "is not a group name"},
      {{"--link", "1"}, "is not PANEL=HOST:PORT"},
      {{"--link", "1=host"}, "expected HOST:PORT"},
      {{"--link", "1=/dev/lumivox-no-such-port"}, "not in the serial port list"},
  };
  for (const AgentCase& c : agentCases) {
    AgentProcess agent(
        QStringList{"--broker", broker_.Address(), "--site", "x", "--state", StateDir("x")} +
        c.args);
    ASSERT_TRUE(WaitUntil([&] { return agent.Log().contains(c.message); }, 10000))
        << agent.Log().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return agent.ExitCode() == kExitUsage; }, 5000));
  }
}

}  // namespace

namespace {

// Scale figures, printed rather than asserted (the machine's load decides them): one group
// publish to N sites against one site, the spread of a timed switch-over over N sites, an alert
// from publish to the last acknowledgement, and the broker's memory for 1 000 retained statuses
// and previews. N is LUMIVOX_SCALE_SITES (default 20); each site is an agent process with its own
// simulated card.
class ChainOfShopsSlow : public ChainOfShopsTest {};

double Seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

TEST_F(ChainOfShopsSlow, ScaleFigures) {
  const int n = qEnvironmentVariableIsSet("LUMIVOX_SCALE_SITES")
                    ? qEnvironmentVariableIntValue("LUMIVOX_SCALE_SITES")
                    : 20;
  std::vector<std::unique_ptr<RecordingSim>> cards;
  for (int i = 0; i <= n; ++i) {
    cards.push_back(std::make_unique<RecordingSim>());
    ASSERT_TRUE(cards.back()->started);
  }
  const QString program = MakeProgram("scale.zyr", {cards[0]->Link()}, "S", 4);
  std::vector<std::unique_ptr<AgentProcess>> agents;
  QStringList sites;
  for (int i = 0; i < n; ++i) {
    sites << QStringLiteral("shop-%1").arg(i);
    agents.push_back(StartAgent(sites.back(), {"--group", "scale", "--check-every", "0", "--link",
                                               "1=" + cards[size_t(i)]->Link()}));
  }
  agents.push_back(StartAgent("solo", {"--group", "solo", "--check-every", "0", "--link",
                                       "1=" + cards[size_t(n)]->Link()}));
  SiteWatcher watch(broker_.Address());
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const QString& s : sites)
          if (!watch.HasStatus(s)) return false;
        return watch.HasStatus("solo");
      },
      120000));
  auto allOk = [&](const QStringList& which, const QString& sha) {
    for (const QString& s : which) {
      const TSiteStatus st = watch.Status(s);
      if (st.sha256 != sha || st.Pending() || st.Failing() || st.alert.Active()) return false;
    }
    return true;
  };

  QElapsedTimer t;
  t.start();
  const QString soloSha = Cli({"publish", program, "--group", "solo"}).out.trimmed();
  ASSERT_TRUE(WaitUntil([&] { return allOk({"solo"}, soloSha); }, 120000));
  const double one = Seconds(t);
  t.restart();
  const QString sha = Cli({"publish", program, "--group", "scale"}).out.trimmed();
  ASSERT_TRUE(WaitUntil([&] { return allOk(sites, sha); }, 600000));
  const double many = Seconds(t);
  std::printf("group publish: 1 site %.2f s, %d sites %.2f s (%.2f x)\n", one, n, many, many / one);

  // A switch-over a few seconds ahead, on the agents' own clocks.
  const QString timed = MakeProgram("scale2.zyr", {cards[0]->Link()}, "T", 4);
  const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(5 + n / 10);
  const QString timedSha =
      Cli({"publish", timed, "--group", "scale", "--at", at.toString(Qt::ISODateWithMs)})
          .out.trimmed();
  ASSERT_TRUE(WaitUntil([&] { return allOk(sites, timedSha); }, 600000));
  // When the signs began their sends (the figure the switch-over is about) and when they were
  // done.
  for (const bool started : {true, false}) {
    QDateTime first, last;
    for (const QString& s : sites) {
      const TPanelStatus p = watch.Status(s).panels[0];
      const QDateTime when = started ? p.startedAt : p.doneAt;
      if (!first.isValid() || when < first) first = when;
      if (!last.isValid() || when > last) last = when;
    }
    std::printf(
        "switch-over at %s over %d sites: first sign %s +%.3f s, last +%.3f s, spread "
        "%.3f s\n",
        qPrintable(at.toString(Qt::ISODateWithMs)), n, started ? "started" : "done",
        at.msecsTo(first) / 1000.0, at.msecsTo(last) / 1000.0, first.msecsTo(last) / 1000.0);
  }

  // An alert to every site, from the publish to the last sign that reports it shown.
  t.restart();
  ASSERT_EQ(Cli({"alert", "Scale", "--group", "scale", "--for", "10"}).code, kExitOk);
  ASSERT_TRUE(WaitUntil(
      [&] {
        for (const QString& s : sites) {
          const TSiteStatus st = watch.Status(s);
          if (!st.alert.Active() || st.Pending() || st.Failing()) return false;
        }
        return true;
      },
      600000));
  std::printf("alert to %d sites: last acknowledgement after %.2f s\n", n, Seconds(t));
  agents.clear();

  // The broker's own figure for 1 000 retained statuses and previews of one page each.
  TestBroker broker;
  broker.AddConfig("sys_interval 1\n");
  ASSERT_TRUE(broker.Start());
  TMqttOptions o;
  QString error;
  ParseBrokerAddress(broker.Address(), o.host, o.port, error);
  TMqttClient client(o);
  qint64 heap = -1;
  QObject::connect(&client, &TMqttClient::connected,
                   [&] { client.Subscribe("$SYS/broker/heap/current", 0); });
  QObject::connect(&client, &TMqttClient::message,
                   [&](const QString&, const QByteArray& payload, bool) {
                     heap = payload.trimmed().toLongLong();
                   });
  ASSERT_TRUE(client.Start());
  ASSERT_TRUE(WaitUntil([&] { return heap > 0; }, 10000)) << "no $SYS/broker/heap/current";
  QThread::msleep(1500);
  const qint64 before = heap;
  const QByteArray status = watch.Status(sites[0]).ToJson();
  const QByteArray png = ReadAll(StateDir(sites[0]) + "/previews/1/page-01.png");
  int acked = 0;
  QObject::connect(&client, &TMqttClient::published, [&](int, int) { ++acked; });
  for (int i = 0; i < 1000; ++i) {
    client.Publish(QStringLiteral("lumivox/site-%1/status").arg(i), status, 1, true);
    client.Publish(QStringLiteral("lumivox/site-%1/preview/1/page-01.png").arg(i), png, 1, true);
    if (i % 50 == 49) WaitUntil([&] { return acked >= 2 * (i + 1); }, 10000);
  }
  ASSERT_TRUE(WaitUntil([&] { return acked >= 2000; }, 30000));
  QThread::msleep(2500);
  WaitUntil([] { return false; }, 1500);
  std::printf(
      "broker heap: %lld bytes before, %lld after 1000 statuses (%lld B) and previews "
      "(%lld B): %.1f MiB more\n",
      static_cast<long long>(before), static_cast<long long>(heap),
      static_cast<long long>(status.size()), static_cast<long long>(png.size()),
      double(heap - before) / 1048576.0);
  client.Stop();
}

}  // namespace
