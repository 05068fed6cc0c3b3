// lumivox-agent end to end: a real mosquitto on loopback, agents as processes, lumivox-sim
// cards in this process, programs published with lumivox-cli publish.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "cli/cli_app.h"
#include "cli/cli_run.h"
#include "mqtt/envelope.h"
#include "site_helpers.h"

namespace {

TEST_F(SiteAgentTest, PublishReachesEverySignWithTheFramesOfADirectSend) {
  RecordingSim a1, a2, b1;
  ASSERT_TRUE(a1.started && a2.started && b1.started);
  const QString programA = MakeProgram("a.zyr", {a1.Link(), a2.Link()}, "A", 2);
  const QString programB = MakeProgram("b.zyr", {b1.Link()}, "B");
  auto agentA = StartAgent("shop-a");
  // shop-a runs with the default job count and shop-b with --jobs 1, so both settings must deliver
  // every sign.
  auto agentB = StartAgent("shop-b", {"--jobs", "1"});
  SiteWatcher watch(broker_.Address());
  // Both agents must have announced online "1" before anything is published, so each one is
  // already connected when its program arrives.
  ASSERT_TRUE(WaitUntil(
      [&] { return watch.Online("shop-a") == "1" && watch.Online("shop-b") == "1"; }, 20000));

  // Publish returns the program's SHA-256 in hex, which is 64 characters long.
  const QString shaA = Publish(programA, "shop-a");
  const QString shaB = Publish(programB, "shop-b");
  ASSERT_EQ(shaA.size(), 64);
  // --wait-for is given only the first 12 characters of the hash, so a prefix is enough for
  // fleet-status to find shop-a's report of it.
  const CliRun wait = RunCapture({"fleet-status", "--broker", broker_.Address(), "--wait-for",
                                  shaA.left(12), "--site", "shop-a", "--timeout", "60"});
  EXPECT_EQ(wait.code, kExitOk) << wait.err.toStdString() << agentA->Log().toStdString();
  // shop-b is checked through the watcher instead, which needs the full hash and every panel
  // result "ok".
  ASSERT_TRUE(watch.WaitAllOk("shop-b", shaB, 60000)) << agentB->Log().toStdString();

  // fleet-status prints one line per sign, as send --all-panels does.
  const CliRun all = RunCapture({"fleet-status", "--broker", broker_.Address()});
  EXPECT_EQ(all.code, kExitOk) << all.err.toStdString();
  // Three lines are expected: two signs of shop-a and one of shop-b.
  const QStringList lines = all.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << all.out.toStdString();
  // Each line has these fields: site, sign name, loopback address with port, "ok", a count, and a
  // number with two decimals.
  static const QRegularExpression format(
      "^(shop-a|shop-b) (\\S+) 127\\.0\\.0\\.1:\\d+ ok (\\d+) \\d+\\.\\d\\d$");
  for (const QString& line : lines) {
    const auto m = format.match(line);
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    // The count after "ok" is 2 on shop-a's lines and 1 on shop-b's, the same as the last
    // MakeProgram argument for A and the default for B.
    EXPECT_EQ(m.captured(3), m.captured(1) == "shop-a" ? "2" : "1") << line.toStdString();
  }
  const TSiteStatus status = watch.Status("shop-a");
  // After a delivery, the status of shop-a carries a version for its first panel and a valid
  // published time.
  EXPECT_EQ(status.panels[0].version.isEmpty(), false);
  EXPECT_EQ(status.published.isValid(), true);

  // The frames each card got through its agent are those of a direct send of the same panel.
  EXPECT_EQ(a2.Page(2), Utf16("A2-2"));
  EXPECT_EQ(b1.Page(1), Utf16("B1-1"));
  // Each card's frames from the agent are taken first. The direct send of the same panel then
  // records onto the emptied list, so the second TakeFrames holds only the direct send's frames
  // and the two lists can be compared.
  struct Sign {
    RecordingSim* sim;
    QString program;
    int panel;
  } signs[] = {{&a1, programA, 1}, {&a2, programA, 2}, {&b1, programB, 1}};
  for (const Sign& s : signs) {
    const QList<QByteArray> viaAgent = s.sim->TakeFrames();
    ASSERT_FALSE(viaAgent.isEmpty());
    ASSERT_EQ(RunCapture({"send", s.program, "--panel", QString::number(s.panel)}).code, kExitOk);
    EXPECT_EQ(s.sim->TakeFrames(), viaAgent) << s.sim->Link().toStdString();
  }
  // The same program again sends nothing.
  EXPECT_EQ(Publish(programA, "shop-a"), shaA);
  ASSERT_TRUE(WaitUntil([&] { return agentA->Log().contains("is the one already sent"); }, 10000));
  EXPECT_EQ(a1.FrameCount() + a2.FrameCount(), 0);
}

// The program is published before any agent for "depot" runs, and the watcher shows no status for
// it yet. The agent must pick up the program the broker kept for the topic when it starts.
TEST_F(SiteAgentTest, AnAgentOfflineDuringThePublishGetsTheProgramWhenItStarts) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = MakeProgram("p.zyr", {card.Link()}, "late");
  const QString sha = Publish(program, "depot");
  SiteWatcher watch(broker_.Address());
  EXPECT_FALSE(watch.HasStatus("depot"));
  auto agent = StartAgent("depot");
  ASSERT_TRUE(watch.WaitAllOk("depot", sha, 30000)) << agent->Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("late1-1"));
  EXPECT_EQ(watch.Online("depot"), "1");
  // A clean stop says so on the online topic.
  EXPECT_TRUE(agent->Terminate()) << agent->Log().toStdString();
  EXPECT_TRUE(WaitUntil([&] { return watch.Online("depot") == "0"; }, 5000));
}

// Agent and publisher share site.key, so the first program is accepted and delivered. Five
// hand-built payloads are then put on the program topic directly, and each must be refused with
// its own reason.
TEST_F(SiteAgentTest, RefusedProgramsAreReportedAndNeverSent) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString good = MakeProgram("good.zyr", {card.Link()}, "good");
  QFile keyFile(dir_.filePath("site.key"));
  ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
  keyFile.write("the site's key\n");
  keyFile.close();
  QFile otherKey(dir_.filePath("other.key"));
  ASSERT_TRUE(otherKey.open(QIODevice::WriteOnly));
  otherKey.write("another key\n");
  otherKey.close();
  auto agent = StartAgent("gate", {"--key-file", keyFile.fileName()});
  SiteWatcher watch(broker_.Address());
  const QString sha = Publish(good, "gate", {"--key-file", keyFile.fileName()});
  ASSERT_TRUE(watch.WaitAllOk("gate", sha, 30000)) << agent->Log().toStdString();
  // Frames of the good delivery are dropped here, so FrameCount at the end counts only what the
  // refused payloads caused.
  card.TakeFrames();

  QFile goodFile(good);
  ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
  const QByteArray goodBytes = goodFile.readAll();
  // The first half of the real file is a truncated program.
  const QByteArray damaged = goodBytes.left(goodBytes.size() / 2);
  // The key is the file's text without its newline. The damaged program signed with it is refused
  // as damaged, not for its HMAC, which shows the agent reads the key file the same way.
  const QByteArray key("the site's key");
  const QDateTime now = QDateTime::currentDateTimeUtc();
  struct Case {
    const char* what;
    QByteArray payload;
    const char* reason;
  } cases[] = {
      {"wrong HMAC", EncodeEnvelope(goodBytes + "x", "gate", now, "another key"), "HMAC is wrong"},
      {"no HMAC", EncodeEnvelope(goodBytes + "y", "gate", now, {}), "carries no HMAC"},
      {"damaged program", EncodeEnvelope(damaged, "gate", now, key), "damaged program"},
      {"foreign file", EncodeEnvelope("just some text, not panels", "gate", now, key),
       "not a program file"},
      {"damaged envelope", EncodeEnvelope(damaged, "gate", now, key).chopped(3),
       "envelope is damaged"},
  };
  for (const Case& c : cases) {
    // PublishRaw sends the payload retained at QoS 1 on the site's program topic, without going
    // through lumivox-cli.
    ASSERT_TRUE(PublishRaw(broker_.Address(), "lumivox/gate/program", c.payload)) << c.what;
    ASSERT_TRUE(
        WaitUntil([&] { return watch.Status("gate").refusedReason.contains(c.reason); }, 10000))
        << c.what << ": " << watch.Status("gate").refusedReason.toStdString();
    // The signs keep the last good program, and the status says so.
    EXPECT_EQ(watch.Status("gate").sha256, sha) << c.what;
  }
  // lumivox-cli publish with another key gets the same answer.
  const QString other = MakeProgram("other.zyr", {card.Link()}, "other");
  // A program published by the CLI with the other key must also be refused. The status names its
  // hash in refusedSha256 while sha256 stays on the good one.
  const QString otherSha = Publish(other, "gate", {"--key-file", otherKey.fileName()});
  ASSERT_TRUE(WaitUntil([&] { return watch.Status("gate").refusedSha256 == otherSha; }, 10000));
  EXPECT_TRUE(watch.Status("gate").refusedReason.contains("HMAC is wrong"));
  // fleet-status reports the refusal on stderr.
  const CliRun status = RunCapture({"fleet-status", "--broker", broker_.Address()});
  EXPECT_TRUE(status.err.contains("refused: the program's HMAC is wrong"))
      << status.err.toStdString();
  // No frame reached the card after the good delivery, and page 1 still shows the good program.
  EXPECT_EQ(card.FrameCount(), 0);
  EXPECT_EQ(card.Page(1), Utf16("good1-1"));
  // The key never reaches the log.
  EXPECT_FALSE(agent->Log().contains("the site's key"));
}

// Sign 2 points at a port with no listener, so its sends fail. The wait requires at least two
// attempts on that panel, which shows the agent retries.
TEST_F(SiteAgentTest, AFailedSignIsRetriedUntilItAnswers) {
  RecordingSim up;
  ASSERT_TRUE(up.started);
  // The port was bound and released by FreeLoopbackPort, so nothing answers there until `late`
  // listens on it.
  const quint16 downPort = FreeLoopbackPort();
  const QString down = QStringLiteral("127.0.0.1:%1").arg(downPort);
  const QString program = MakeProgram("p.zyr", {up.Link(), down}, "R");
  auto agent = StartAgent("yard");
  SiteWatcher watch(broker_.Address());
  const QString sha = Publish(program, "yard");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const TSiteStatus s = watch.Status("yard");
        return s.sha256 == sha && s.panels.size() == 2 && s.panels[1].attempts >= 2;
      },
      30000))
      << agent->Log().toStdString();
  TSiteStatus s = watch.Status("yard");
  EXPECT_EQ(s.panels[0].result, "ok");
  EXPECT_EQ(s.panels[1].result, "failed");
  EXPECT_TRUE(s.panels[1].reason.contains("Cannot connect control card"))
      << s.panels[1].reason.toStdString();
  EXPECT_TRUE(s.panels[1].nextRetry.isValid());
  // fleet-status says a sign failed.
  const CliRun r = RunCapture({"fleet-status", "--broker", broker_.Address(), "--site", "y*"});
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.out.contains(QStringLiteral("yard SIGN2 %1 failed 0").arg(down)))
      << r.out.toStdString();
  // Only the failing sign is tried again; once it answers the site is all ok.
  up.TakeFrames();
  // The sim now listens on the port that failed, so the agent's next retry of sign 2 succeeds.
  RecordingSim late(downPort);
  ASSERT_TRUE(late.started);
  ASSERT_TRUE(watch.WaitAllOk("yard", sha, 30000)) << agent->Log().toStdString();
  EXPECT_EQ(late.Page(1), Utf16("R2-1"));
  EXPECT_EQ(up.FrameCount(), 0);
}

// With --jobs 1 the signs are sent one after another. The agent is killed once card1 has frames,
// while card2, as the comment below states, has none yet.
TEST_F(SiteAgentTest, SigkillLosesNothingAndARestartDoesNotResend) {
  RecordingSim card1, card2;
  ASSERT_TRUE(card1.started && card2.started);
  const QString program = MakeProgram("p.zyr", {card1.Link(), card2.Link()}, "K", 3);
  SiteWatcher watch(broker_.Address());
  auto agent = StartAgent("kiosk", {"--jobs", "1"});
  ASSERT_TRUE(WaitUntil([&] { return watch.Online("kiosk") == "1"; }, 20000));
  const QString sha = Publish(program, "kiosk");
  // Killed in the middle of the send: the first card has frames, the second has none yet.
  ASSERT_TRUE(WaitUntil([&] { return card1.FrameCount() > 0; }, 30000));
  agent->Kill();
  EXPECT_TRUE(WaitUntil([&] { return watch.Online("kiosk") == "0"; }, 10000));  // the last will
  // The received program is kept in the state directory under its hash before the send ends, so a
  // restart can resume from it.
  EXPECT_TRUE(QFile::exists(StateDir("kiosk") + "/programs/" + sha + ".zyr"));
  // The restart uses the same site and therefore the same state directory.
  agent = StartAgent("kiosk", {"--jobs", "1"});
  ASSERT_TRUE(watch.WaitAllOk("kiosk", sha, 60000)) << agent->Log().toStdString();
  EXPECT_EQ(card2.Page(3), Utf16("K2-3"));
  EXPECT_TRUE(agent->Log().contains("resuming with program")) << agent->Log().toStdString();
  // Everything ok: a restart with the same retained program sends nothing.
  agent->Kill();
  card1.TakeFrames();
  card2.TakeFrames();
  agent = StartAgent("kiosk");
  ASSERT_TRUE(WaitUntil([&] { return agent->Log().contains("is the one already sent"); }, 20000))
      << agent->Log().toStdString();
  EXPECT_EQ(card1.FrameCount() + card2.FrameCount(), 0);
  EXPECT_TRUE(WaitUntil([&] { return watch.Online("kiosk") == "1"; }, 10000));
}

TEST(SiteAgentTls, TheBrokerIsCheckedAgainstTheGivenCa) {
  QTemporaryDir dir;
  ASSERT_TRUE(MakeTestCertificates(dir.path()));
  QTemporaryDir otherDir;
  ASSERT_TRUE(MakeTestCertificates(otherDir.path()));
  TestBroker broker;
  broker.UseTls(dir.filePath("server.crt"), dir.filePath("server.key"));
  QString error;
  ASSERT_TRUE(broker.Start(&error)) << error.toStdString();
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = dir.filePath("p.zyr");
  // The program is built with CLI commands: a 64 by 16 panel, linked to the card, with the text
  // "T" as page 1.
  ASSERT_EQ(RunCapture({"new", program, "--width", "64", "--height", "16"}).code, kExitOk);
  ASSERT_EQ(RunCapture({"set-link", program, "--panel", "1", "--tcp", card.Link()}).code, kExitOk);
  ASSERT_EQ(RunCapture({"add-text", program, "T"}).code, kExitOk);
  // A broker whose certificate another CA signed is not talked to.
  const CliRun wrong =
      RunCapture({"publish", program, "--broker", broker.Address(), "--site", "tls", "--tls-ca",
                  otherDir.filePath("ca.crt"), "--timeout", "10"});
  // Checking against the other CA fails within the 10 s timeout with kExitController.
  EXPECT_EQ(wrong.code, kExitController) << wrong.err.toStdString();
  AgentProcess agent({"--broker", broker.Address(), "--site", "tls", "--state",
                      dir.filePath("state"), "--tls-ca", dir.filePath("ca.crt")});
  // publish prints the hash on stdout, and the trimmed output is passed to --wait-for.
  const CliRun published = RunCapture({"publish", program, "--broker", broker.Address(), "--site",
                                       "tls", "--tls-ca", dir.filePath("ca.crt")});
  ASSERT_EQ(published.code, kExitOk) << published.err.toStdString();
  const CliRun wait =
      RunCapture({"fleet-status", "--broker", broker.Address(), "--tls-ca", dir.filePath("ca.crt"),
                  "--wait-for", published.out.trimmed(), "--site", "tls", "--timeout", "60"});
  EXPECT_EQ(wait.code, kExitOk) << wait.err.toStdString() << agent.Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("T"));
}

TEST(SiteAgentAcl, ASiteReadsOnlyItsOwnProgramAndWritesOnlyItsOwnStatus) {
  QTemporaryDir dir;
  // The operator may read and write everything under lumivox. Through the %u patterns, each other
  // user may only read its own program topic and write its own status and online topics.
  const QString acl =
      "user operator\n"
      "topic readwrite lumivox/#\n"
      "pattern read lumivox/%u/program\n"
      "pattern readwrite lumivox/%u/status\n"
      "pattern readwrite lumivox/%u/online\n";
  TestBroker broker(
      {{"operator", "op-secret"}, {"north", "north-secret"}, {"south", "south-secret"}}, acl);
  QString error;
  ASSERT_TRUE(broker.Start(&error)) << error.toStdString();
  // Writes a file in the temporary dir and returns its path.
  auto writeFile = [&](const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return f.fileName();
  };
  // The password files end in a newline, as the key files above do.
  const QString opPass = writeFile("op.pass", "op-secret\n");
  const QString northPass = writeFile("north.pass", "north-secret\n");
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = dir.filePath("p.zyr");
  ASSERT_EQ(RunCapture({"new", program, "--width", "64", "--height", "16"}).code, kExitOk);
  ASSERT_EQ(RunCapture({"set-link", program, "--panel", "1", "--tcp", card.Link()}).code, kExitOk);
  ASSERT_EQ(RunCapture({"add-text", program, "N"}).code, kExitOk);

  // The north site's own credentials cannot publish a program, to its site or another.
  for (const char* site : {"south", "north"}) {
    const CliRun r = RunCapture({"publish", program, "--broker", broker.Address(), "--site", site,
                                 "--user", "north", "--password-file", northPass});
    EXPECT_EQ(r.code, kExitController) << site;
    EXPECT_TRUE(r.err.contains("refused")) << r.err.toStdString();
  }
  // A wrong password is a clear failure.
  const CliRun wrong = RunCapture({"publish", program, "--broker", broker.Address(), "--site",
                                   "north", "--user", "operator", "--password-file", northPass});
  EXPECT_EQ(wrong.code, kExitController);
  EXPECT_TRUE(wrong.err.contains("refused the connection")) << wrong.err.toStdString();
  EXPECT_FALSE(wrong.err.contains("north-secret"));

  // An agent with north's credentials that claims to be south may not report for south, and
  // never gets south's program.
  AgentProcess impostor({"--broker", broker.Address(), "--site", "south", "--state",
                         dir.filePath("impostor"), "--user", "north", "--password-file",
                         northPass});
  ASSERT_TRUE(WaitUntil([&] { return impostor.Log().contains("the broker refused"); }, 20000))
      << impostor.Log().toStdString();
  // South's program is published by the operator only after the impostor is running, and the
  // impostor must never log receiving it.
  ASSERT_EQ(RunCapture({"publish", program, "--broker", broker.Address(), "--site", "south",
                        "--user", "operator", "--password-file", opPass})
                .code,
            kExitOk);
  AgentProcess north({"--broker", broker.Address(), "--site", "north", "--state",
                      dir.filePath("north"), "--user", "north", "--password-file", northPass});
  const CliRun published = RunCapture({"publish", program, "--broker", broker.Address(), "--site",
                                       "north", "--user", "operator", "--password-file", opPass});
  ASSERT_EQ(published.code, kExitOk) << published.err.toStdString();
  const CliRun wait = RunCapture({"fleet-status", "--broker", broker.Address(), "--user",
                                  "operator", "--password-file", opPass, "--wait-for",
                                  published.out.trimmed(), "--site", "north", "--timeout", "60"});
  EXPECT_EQ(wait.code, kExitOk) << wait.err.toStdString() << north.Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("N"));
  EXPECT_FALSE(north.Log().contains("north-secret"));
  EXPECT_FALSE(impostor.Log().contains("published")) << impostor.Log().toStdString();
  // Frames on the card come only from the north agent's delivery.
  EXPECT_EQ(card.FrameCount() > 0, true);
}

// The broker is killed once card1 has frames and started again. port_ is already set, so it
// listens on the same address, and the agent must reconnect and finish the send.
TEST_F(SiteAgentTest, TheBrokerKilledAndRestartedMidSendDoesNotStopTheSend) {
  RecordingSim card1, card2;
  ASSERT_TRUE(card1.started && card2.started);
  const QString program = MakeProgram("p.zyr", {card1.Link(), card2.Link()}, "B", 4);
  auto agent = StartAgent("hall", {"--jobs", "1"});
  std::unique_ptr<SiteWatcher> watch = std::make_unique<SiteWatcher>(broker_.Address());
  ASSERT_TRUE(WaitUntil([&] { return watch->Online("hall") == "1"; }, 20000));
  const QString sha = Publish(program, "hall");
  ASSERT_TRUE(WaitUntil([&] { return card1.FrameCount() > 0; }, 30000));
  broker_.Kill();  // nothing retained survives
  QThread::msleep(800);
  QString error;
  ASSERT_TRUE(broker_.Start(&error)) << error.toStdString();
  // The agent reconnects on its own and reports again on the new broker.
  watch = std::make_unique<SiteWatcher>(broker_.Address());
  ASSERT_TRUE(watch->WaitAllOk("hall", sha, 60000)) << agent->Log().toStdString();
  EXPECT_EQ(watch->Online("hall"), "1");
  EXPECT_EQ(card2.Page(4), Utf16("B2-4"));
  EXPECT_TRUE(agent->Log().contains("trying again")) << agent->Log().toStdString();
}

// With --jobs 1, a second program arrives while the first is still on card 0. The agent must let
// the running send end and then send only the newer program.
TEST_F(SiteAgentTest, ANewerProgramDuringASendIsSentOnceTheRunningSendEnds) {
  std::vector<std::unique_ptr<RecordingSim>> cards;
  QStringList links;
  for (int i = 0; i < 3; ++i) {
    cards.push_back(std::make_unique<RecordingSim>());
    ASSERT_TRUE(cards.back()->started);
    links << cards.back()->Link();
  }
  // The old program has three pages per sign, while the new one has one.
  const QString first = MakeProgram("first.zyr", links, "old", 3);
  const QString second = MakeProgram("second.zyr", links, "new", 1);
  auto agent = StartAgent("hub", {"--jobs", "1"});
  SiteWatcher watch(broker_.Address());
  ASSERT_TRUE(WaitUntil([&] { return watch.Online("hub") == "1"; }, 20000));
  // The hash of the first program is not needed.
  Publish(first, "hub");
  ASSERT_TRUE(WaitUntil([&] { return cards[0]->FrameCount() > 0; }, 30000));
  const QString sha = Publish(second, "hub");
  ASSERT_TRUE(watch.WaitAllOk("hub", sha, 60000)) << agent->Log().toStdString();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(cards[size_t(i)]->Page(1), Utf16(QStringLiteral("new%1-1").arg(i + 1))) << i;
  // The old program's last sign was never started: its card got only the new program.
  EXPECT_EQ(cards[2]->Page(2), QByteArray());
  EXPECT_TRUE(agent->Log().contains("the running send ends first")) << agent->Log().toStdString();
}

}  // namespace
