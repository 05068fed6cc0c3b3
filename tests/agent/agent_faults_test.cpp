// lumivox-agent and the operator's commands under faults and attack: a full or vanished state
// folder, a missing lumivox-cli, a broker that is gone (with TLS), old programs played again,
// another client taking the agent's id, and fleet-status reading what it cannot settle.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "cli/cli_app.h"
#include "cli/cli_run.h"
#include "mqtt/envelope.h"
#include "site_helpers.h"

namespace {

// Opens with truncation, writes the bytes and returns the path, so a call can stand directly as an
// argument (as in the --expect and --sites-file cases). A failed open is recorded as a test
// failure, but the test goes on.
QString writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

// A file that cannot be opened reads as an empty array. A missing stored program therefore
// compares unequal to the published file instead of stopping the test here.
QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small tmpfs, so that a full disk is real; only root may mount one.
class SmallDisk {
 public:
  // Creates the folder, then mounts a tmpfs of `kib` KiB on it. For example, 256 gives the option
  // string "size=256k". Whether mount returned 0 is kept in mounted_, and callers skip the test
  // when it is false.
  explicit SmallDisk(const QString& path, int kib) : path_(path) {
    QDir().mkpath(path);
    const QByteArray options = QByteArray("size=") + QByteArray::number(kib) + "k";
    mounted_ = mount("lumivox-test", QFile::encodeName(path).constData(), "tmpfs", 0,
                     options.constData()) == 0;
  }
  // Unmounts only what this object mounted. MNT_DETACH lets the unmount go ahead even while the
  // agent still holds files there.
  ~SmallDisk() {
    if (mounted_) umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  // Fills the disk but for `spareBytes`.
  void Fill(qint64 spareBytes) {
    QFile filler(QDir(path_).filePath("filler"));
    filler.open(QIODevice::WriteOnly);
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // The max keeps the new size at zero or above when the filler ended up smaller than
    // `spareBytes`.
    filler.resize(std::max<qint64>(0, filler.size() - spareBytes));
  }
  // Removing the filler gives the space back without remounting. The agent then has to notice this
  // on its own.
  void Free() { QFile::remove(QDir(path_).filePath("filler")); }

 private:
  QString path_;
  bool mounted_ = false;
};

class AgentFaultsTest : public SiteAgentTest {
 protected:
  // CPU seconds the agent uses over `ms` of wall time.
  double CpuOver(AgentProcess& agent, int ms) {
    // A WaitUntil whose condition is never true just waits the full `ms`. The result is the
    // agent's CPU time over that wall time: an agent that spins would come close to ms/1000
    // seconds, while an idle one stays near zero.
    const double before = agent.CpuSeconds();
    WaitUntil([] { return false; }, ms);
    return agent.CpuSeconds() - before;
  }
};

TEST_F(AgentFaultsTest, AFullDiskIsReportedRetriedAndNeverSpins) {
  // Mounting a tmpfs needs root, so other users skip this test.
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = MakeProgram("p.zyr", {card.Link()}, "D", 20);
  // The small disk is mounted on the agent's state folder before the agent starts, so every file
  // the agent writes lands on it.
  SmallDisk disk(StateDir("dock"), 256);
  if (!disk.Mounted()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  auto agent = StartAgent("dock");
  SiteWatcher watch(broker_.Address());
  ASSERT_TRUE(WaitUntil([&] { return watch.Online("dock") == "1"; }, 20000));
  disk.Fill(1024);  // room for the status, not for the program
  const QString sha = Publish(program, "dock");
  // The status names the refused program's hash. The test waits for that rather than for any fixed
  // time.
  ASSERT_TRUE(WaitUntil([&] { return watch.Status("dock").refusedSha256 == sha; }, 20000))
      << agent->Log().toStdString();
  EXPECT_TRUE(watch.Status("dock").refusedReason.contains("No space left on device"))
      << watch.Status("dock").refusedReason.toStdString();
  // Nothing half-written is left as the program.
  EXPECT_FALSE(QFile::exists(StateDir("dock") + "/programs/" + sha + ".zyr"));
  // Four seconds after the refusal, the agent must use under a quarter of a core. Retrying the
  // write in a tight loop would fail this.
  EXPECT_LT(CpuOver(*agent, 4000), 1.0);
  // The refusal happened before anything was sent, so the card heard nothing.
  EXPECT_EQ(card.FrameCount(), 0);
  // Room again: the program is taken up without a new publish.
  disk.Free();
  // There is no second publish here. Reaching all-ok depends entirely on the agent retrying the
  // stored program once space is back.
  ASSERT_TRUE(watch.WaitAllOk("dock", sha, 60000)) << agent->Log().toStdString();
  EXPECT_EQ(card.Page(20), Utf16("D1-20"));
  // The program file the agent keeps must match the published file byte for byte, not be a
  // truncated copy left from the full disk.
  EXPECT_EQ(readFile(StateDir("dock") + "/programs/" + sha + ".zyr"), readFile(program));
  // TerminateTimed gives the milliseconds the agent took to exit. The checks below need it to have
  // exited (a value of zero or more) within one second.
  const qint64 ms = agent->TerminateTimed(5000);
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 1000);
  // The log holds a handful of lines, not a flood.
  EXPECT_LT(agent->Log().size(), 20000) << agent->Log().left(3000).toStdString();
}

TEST_F(AgentFaultsTest, AStateFolderDeletedUnderTheAgentIsMadeAgain) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString first = MakeProgram("first.zyr", {card.Link()}, "F");
  const QString second = MakeProgram("second.zyr", {card.Link()}, "S");
  auto agent = StartAgent("gone");
  SiteWatcher watch(broker_.Address());
  const QString sha1 = Publish(first, "gone");
  ASSERT_TRUE(watch.WaitAllOk("gone", sha1, 30000)) << agent->Log().toStdString();
  // The whole state folder goes away while the agent is running with the first program done.
  ASSERT_TRUE(QDir(StateDir("gone")).removeRecursively());
  const QString sha2 = Publish(second, "gone");
  ASSERT_TRUE(watch.WaitAllOk("gone", sha2, 30000)) << agent->Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("S1-1"));
  // Both the status file and the new program file must exist again after the second publish, so
  // the agent recreated the folder tree rather than failing on the missing parent.
  EXPECT_TRUE(QFile::exists(StateDir("gone") + "/status.json"));
  EXPECT_TRUE(QFile::exists(StateDir("gone") + "/programs/" + sha2 + ".zyr"));
}

// An agent alone in its folder: it sends in-process, and a sign it cannot send is failed with
// the reason and tried again after a pause, never left pending in a loop.
TEST_F(AgentFaultsTest, AnAgentWithoutLumivoxCliBesideItNeverSpins) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = MakeProgram("p.zyr", {card.Link()}, "L");
  // The agent binary is copied into a folder of its own, so no lumivox-cli sits beside it.
  const QString lone = dir_.filePath("lone/lumivox-agent");
  QDir().mkpath(dir_.filePath("lone"));
  ASSERT_TRUE(QFile::copy(LUMIVOX_BIN_DIR "/lumivox-agent", lone));
  // Short retry pauses (0.3 s to 1 s) put several retries inside the four-second CPU window below.
  // A retry that loops would show up there.
  AgentProcess agent({"--broker", broker_.Address(), "--site", "lone", "--state", StateDir("lone"),
                      "--retry-min", "0.3", "--retry-max", "1"},
                     lone);
  ASSERT_TRUE(agent.Started());
  SiteWatcher watch(broker_.Address());
  ASSERT_TRUE(WaitUntil([&] { return watch.Online("lone") == "1"; }, 20000));
  const QString sha = Publish(program, "lone");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const TSiteStatus s = watch.Status("lone");
        // Waits for this program's first panel to leave "pending", whether it ends as ok or as
        // failed.
        return s.sha256 == sha && !s.panels.isEmpty() && s.panels[0].result != "pending";
      },
      20000))
      << agent.Log().toStdString();
  const TPanelStatus p = watch.Status("lone").panels[0];
  // An in-process send may well succeed. Only a failure is checked, and it must carry a reason and
  // a valid next retry time.
  if (p.result == "failed") {
    EXPECT_FALSE(p.reason.isEmpty());
    EXPECT_TRUE(p.nextRetry.isValid());
  }
  EXPECT_LT(CpuOver(agent, 4000), 1.0) << agent.Log().left(2000).toStdString();
  const qint64 ms = agent.TerminateTimed(5000);
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 1000);
  EXPECT_LT(agent.Log().size(), 20000) << agent.Log().left(3000).toStdString();
}

TEST_F(AgentFaultsTest, SigtermEndsTheAgentWithinASecondInTheMiddleOfASend) {
  RecordingSim card1, card2;
  ASSERT_TRUE(card1.started && card2.started);
  // Two cards with 30 pages each, and --jobs 1 sends one sign at a time. That leaves the second
  // card unsent while the first is in progress.
  const QString program = MakeProgram("p.zyr", {card1.Link(), card2.Link()}, "T", 30);
  auto agent = StartAgent("term", {"--jobs", "1"});
  SiteWatcher watch(broker_.Address());
  ASSERT_TRUE(WaitUntil([&] { return watch.Online("term") == "1"; }, 20000));
  const QString sha = Publish(program, "term");
  // Frames on the first card mean a send is under way when the same program is published again.
  ASSERT_TRUE(WaitUntil([&] { return card1.FrameCount() > 0; }, 30000));
  // The same program published again while it is being sent is not "already sent".
  Publish(program, "term");
  ASSERT_TRUE(WaitUntil([&] { return agent->Log().contains("is the one being sent"); }, 10000))
      << agent->Log().toStdString();
  EXPECT_FALSE(agent->Log().contains("already sent"));
  const qint64 ms = agent->TerminateTimed(5000);
  EXPECT_GE(ms, 0) << agent->Log().toStdString();
  EXPECT_LT(ms, 1000);
  // Exit code 0 after SIGTERM, then the retained online flag turning "0", show the agent shut down
  // in order rather than dying.
  EXPECT_EQ(agent->ExitCode(), 0);
  EXPECT_TRUE(WaitUntil([&] { return watch.Online("term") == "0"; }, 10000));
  // The signs cut short are sent at the next start.
  agent = StartAgent("term", {"--jobs", "1"});
  ASSERT_TRUE(watch.WaitAllOk("term", sha, 90000)) << agent->Log().toStdString();
  EXPECT_EQ(card2.Page(30), Utf16("T2-30"));
}

TEST_F(AgentFaultsTest, ACardThatDiesInTheMiddleOfASendIsNotCalledUnreachable) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  sim::TSimFaults faults;
  faults.silentFrom = 5;
  // The simulated controller is given faults (silentFrom set to 5), so it answers at first and
  // then falls silent during the send.
  card.server->Controller().SetFaults(faults);
  const QString program = MakeProgram("p.zyr", {card.Link()}, "M", 5);
  auto agent = StartAgent("mid");
  SiteWatcher watch(broker_.Address());
  const QString sha = Publish(program, "mid");
  ASSERT_TRUE(WaitUntil(
      [&] {
        const TSiteStatus s = watch.Status("mid");
        return s.sha256 == sha && !s.panels.isEmpty() && s.panels[0].result == "failed";
      },
      30000))
      << agent->Log().toStdString();
  const QString reason = watch.Status("mid").panels[0].reason;
  // The reason must describe a card that stopped answering, not the wording used when no
  // connection could be made.
  EXPECT_TRUE(reason.contains("stopped answering")) << reason.toStdString();
  EXPECT_FALSE(reason.contains("Cannot connect control card")) << reason.toStdString();
}

TEST_F(AgentFaultsTest, AnOlderProgramNeverTakesTheSignsBack) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString v1 = MakeProgram("v1.zyr", {card.Link()}, "one");
  const QString v2 = MakeProgram("v2.zyr", {card.Link()}, "two");
  auto agent = StartAgent("depot");
  SiteWatcher watch(broker_.Address());
  const QString sha1 = Publish(v1, "depot");
  ASSERT_TRUE(watch.WaitAllOk("depot", sha1, 30000));
  const QString sha2 = Publish(v2, "depot");
  ASSERT_TRUE(watch.WaitAllOk("depot", sha2, 30000));
  // TakeFrames empties the card's record, so the FrameCount checks below count only frames sent
  // after this point.
  card.TakeFrames();
  const QString topic = "lumivox/depot/program";
  // An hour before now, which is earlier than both real publishes above.
  const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-3600);
  struct {
    const char* what;
    QDateTime published;
    const char* reason;
  } const cases[] = {
      // A broker that lost its newest retained message, or a captured envelope played again.
      {"older", past, "older than the program held, published"},
      // A publisher whose clock is far ahead would shut out every later program.
      {"future", QDateTime::currentDateTimeUtc().addDays(3), "published in the future"},
  };
  for (const auto& c : cases) {
    // Raw envelopes carry v1's bytes with a chosen publish time and no key, bypassing the CLI's
    // own checks.
    ASSERT_TRUE(PublishRaw(broker_.Address(), topic,
                           EncodeEnvelope(readFile(v1), "depot", c.published, {})));
    ASSERT_TRUE(
        WaitUntil([&] { return watch.Status("depot").refusedReason.contains(c.reason); }, 20000))
        << c.what << agent->Log().toStdString();
    // After each refusal the program held is still v2.
    EXPECT_EQ(watch.Status("depot").sha256, sha2) << c.what;
  }
  // The newest time survives a restart.
  agent->Kill();
  agent = StartAgent("depot");
  // This is 60 s later than the earlier replay but still about 59 minutes before v2's publish, so
  // it must be refused as older.
  ASSERT_TRUE(PublishRaw(broker_.Address(), topic,
                         EncodeEnvelope(readFile(v1), "depot", past.addSecs(60), {})));
  ASSERT_TRUE(
      WaitUntil([&] { return agent->Log().contains("older than the program held"); }, 20000))
      << agent->Log().toStdString();
  EXPECT_EQ(card.FrameCount(), 0);
  EXPECT_EQ(card.Page(1), Utf16("two1-1"));
  // Going back on purpose is a new publish of the old bytes.
  ASSERT_EQ(Publish(v1, "depot"), sha1);
  ASSERT_TRUE(watch.WaitAllOk("depot", sha1, 30000)) << agent->Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("one1-1"));
}

// A broker that is gone, behind TLS: the agent sleeps between tries instead of polling a dead
// socket, says why it cannot connect, and comes back soon after the broker does.
TEST(AgentBrokerFaults, NoBrokerUnderTlsCostsNoCpuAndSaysWhy) {
  QTemporaryDir dir;
  ASSERT_TRUE(MakeTestCertificates(dir.path()));
  TestBroker broker;
  broker.UseTls(dir.filePath("server.crt"), dir.filePath("server.key"));
  QString error;
  ASSERT_TRUE(broker.Start(&error)) << error.toStdString();
  // --reconnect-max 2 caps the pause between connection attempts at 2 s. That cap is what the
  // 8-second wait below relies on.
  AgentProcess agent({"--broker", broker.Address(), "--site", "dark", "--state",
                      dir.filePath("state"), "--tls-ca", dir.filePath("ca.crt"), "--reconnect-max",
                      "2"});
  ASSERT_TRUE(WaitUntil([&] { return agent.Log().contains("connected to the broker"); }, 20000))
      << agent.Log().toStdString();
  broker.Kill();
  const double before = agent.CpuSeconds();
  // Twenty seconds with the broker gone, during which the agent may use at most 2 CPU seconds.
  WaitUntil([] { return false; }, 20000);
  const double used = agent.CpuSeconds() - before;
  EXPECT_LT(used, 2.0) << agent.Log().left(4000).toStdString();
  // The log must carry the system's reason for the failed connect, and not a generic "Unknown
  // error".
  EXPECT_TRUE(agent.Log().contains("Connection refused")) << agent.Log().toStdString();
  EXPECT_FALSE(agent.Log().contains("Unknown error")) << agent.Log().toStdString();
  EXPECT_LT(agent.Log().size(), 20000);
  // Back within the capped pause once the broker is.
  const qsizetype seen = agent.Log().count("connected to the broker");
  ASSERT_TRUE(broker.Start(&error)) << error.toStdString();
  EXPECT_TRUE(WaitUntil([&] { return agent.Log().count("connected to the broker") > seen; }, 8000))
      << agent.Log().toStdString();
  const qint64 ms = agent.TerminateTimed(5000);
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 1000);
}

TEST(AgentBrokerFaults, TlsFailuresAreNamed) {
  QTemporaryDir dir, other;
  ASSERT_TRUE(MakeTestCertificates(dir.path()));
  // Two independent certificate sets: the second CA did not sign the broker's certificate, which
  // gives the first case its failure.
  ASSERT_TRUE(MakeTestCertificates(other.path()));
  TestBroker broker;
  broker.UseTls(dir.filePath("server.crt"), dir.filePath("server.key"));
  QString error;
  ASSERT_TRUE(broker.Start(&error)) << error.toStdString();
  const QString program = dir.filePath("p.zyr");
  ASSERT_EQ(RunCapture({"new", program, "--width", "64", "--height", "16"}).code, kExitOk);
  struct {
    QString host;
    QString ca;
    const char* says;
  } const cases[] = {
      {"127.0.0.1", other.filePath("ca.crt"), "is not signed by the CA in"},
      // The test certificate names 127.0.0.1 only.
      {"localhost", dir.filePath("ca.crt"), "does not name the host localhost"},
  };
  for (const auto& c : cases) {
    // Each case publishes to the TLS broker under a host name and CA pair that must fail
    // verification. The case passes only when the exit code is kExitController and stderr says
    // why.
    const CliRun r = RunCapture({"publish", program, "--broker",
                                 QStringLiteral("%1:%2").arg(c.host).arg(broker.Port()), "--site",
                                 "tls", "--tls-ca", c.ca, "--timeout", "10"});
    EXPECT_EQ(r.code, kExitController) << c.says;
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
  }
}

TEST(AgentBrokerFaults, AnotherUserCannotPushTheAgentOff) {
  QTemporaryDir dir;
  // Per-user patterns use %u for the connecting user name, so each site user reaches only its own
  // program, status and online topics. The operator has read-write access to everything under
  // lumivox/.
  const QString acl =
      "user operator\n"
      "topic readwrite lumivox/#\n"
      "pattern read lumivox/%u/program\n"
      "pattern readwrite lumivox/%u/status\n"
      "pattern readwrite lumivox/%u/online\n";
  TestBroker broker({{"operator", "op"}, {"h1", "h1-secret"}, {"north", "north-secret"}}, acl);
  // With this option the broker takes the user name as client id. Only a second connection by user
  // h1 can then collide with the agent, whatever id it asks for.
  broker.AddConfig("use_username_as_clientid true\n");
  QString error;
  ASSERT_TRUE(broker.Start(&error)) << error.toStdString();
  const QString h1Pass = writeFile(dir.filePath("h1.pass"), "h1-secret\n");
  AgentProcess agent({"--broker", broker.Address(), "--site", "h1", "--state",
                      dir.filePath("state"), "--user", "h1", "--password-file", h1Pass});
  ASSERT_TRUE(WaitUntil([&] { return agent.Log().contains("connected to the broker"); }, 20000))
      << agent.Log().toStdString();
  // A one-shot client with reconnect off. It waits up to 5 s to connect, stays 200 ms so the
  // broker acts on it, then leaves.
  auto connectAs = [&](const QString& user, const QString& password, const QString& id) {
    TMqttOptions o;
    ParseBrokerAddress(broker.Address(), o.host, o.port, error);
    o.user = user;
    o.password = password;
    o.clientId = id;
    o.reconnect = false;
    TMqttClient client(o);
    client.Start();
    WaitUntil([&] { return client.IsConnected(); }, 5000);
    WaitUntil([] { return false; }, 200);
    client.Stop();
  };
  // Another site's credentials with the agent's old and new ids: the agent stays on.
  for (const char* id : {"lumivox-agent-h1", "h1"}) connectAs("north", "north-secret", id);
  WaitUntil([] { return false; }, 500);
  // Exactly one connect line means the agent was never disconnected and did not reconnect.
  EXPECT_EQ(agent.Log().count("connected to the broker"), 1) << agent.Log().toStdString();
  // Its own credentials used elsewhere do take its place, and it says so.
  connectAs("h1", "h1-secret", "anything");
  EXPECT_TRUE(
      WaitUntil([&] { return agent.Log().contains("another client took this client id"); }, 5000))
      << agent.Log().toStdString();
}

TEST_F(AgentFaultsTest, FleetStatusSaysWhatItCouldNotSettle) {
  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = MakeProgram("p.zyr", {card.Link()}, "W");
  auto agent = StartAgent("west");
  // This site has reported a status but holds no program. The "no program yet" and "not yet done"
  // cases need such a site.
  auto idle = StartAgent("idle");  // connected, never given a program
  SiteWatcher watch(broker_.Address());
  ASSERT_TRUE(WaitUntil([&] { return watch.HasStatus("idle") && watch.HasStatus("west"); }, 20000));
  const QString sha = Publish(program, "west");
  ASSERT_TRUE(watch.WaitAllOk("west", sha, 30000));
  // The expect file mixes a comment line with two site names. East never runs, so it must be
  // reported as never reported.
  const QString expect = writeFile(dir_.filePath("expect"), "# our shops\nwest\neast\n");
  const QString broker = broker_.Address();
  struct {
    QStringList args;
    int code;
    const char* says;
  } const cases[] = {
      {{"--site", "["}, kExitUsage, "is not a pattern of site names"},
      {{"--site", "zz*"}, kExitController, "no site matching \"zz*\" has reported"},
      {{"--site", "idle"}, kExitController, "idle: no program yet"},
      {{"--site", "w*"}, kExitOk, ""},
      {{"--expect", expect}, kExitController, "east: never reported"},
      {{"--site", "*", "--wait-for", sha, "--timeout", "2"}, kExitController, "not yet done: idle"},
  };
  for (const auto& c : cases) {
    const CliRun r = RunCapture(QStringList{"fleet-status", "--broker", broker} + c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << c.args.join(' ').toStdString() << r.err.toStdString();
    // No case may pass Qt's own regular-expression wording through to the operator, and none may
    // blame a silent broker.
    EXPECT_FALSE(r.err.contains("QRegularExpression")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("no answer from the broker")) << r.err.toStdString();
  }
}

TEST_F(AgentFaultsTest, OnePublishReachesManySitesOverOneConnection) {
  // Only two cards: shops A and B both send to card a.
  RecordingSim a, c;
  ASSERT_TRUE(a.started && c.started);
  auto agentA = StartAgent("shop-a");
  auto agentB = StartAgent("shop-b");
  auto agentC = StartAgent("shop-c");
  SiteWatcher watch(broker_.Address());
  const QString first = MakeProgram("first.zyr", {c.Link()}, "C");
  ASSERT_FALSE(Publish(first, "shop-c").isEmpty());
  // Shop C first gets a program of its own. The later wait-for-published must then ignore it.
  ASSERT_TRUE(WaitUntil([&] { return watch.Status("shop-c").panels.size() == 1; }, 20000));
  // Shops A and B share one card here; each of their agents sends it the program.
  const QString program = MakeProgram("ab.zyr", {a.Link()}, "AB");
  // A blank line and a comment line sit between the two names. Output must still hold exactly one
  // line per site.
  const QString sites = writeFile(dir_.filePath("sites"), "shop-a\n\n# the second\nshop-b\n");
  const qsizetype connectionsBefore = broker_.Log().count("New client connected");
  const CliRun r =
      RunCapture({"publish", program, "--broker", broker_.Address(), "--sites-file", sites});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  // Two sites published through one new broker connection, counted from the broker's log.
  EXPECT_EQ(broker_.Log().count("New client connected") - connectionsBefore, 1);
  const QStringList lines = r.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
  EXPECT_TRUE(lines[0].startsWith("shop-a ") && lines[1].startsWith("shop-b "));
  // The publish output, one line per site, becomes the record that --wait-for-published reads.
  const QString record = writeFile(dir_.filePath("published"), r.out.toUtf8());
  // Waiting for what was published does not trip over shop-c, which got another program.
  const CliRun wait = RunCapture({"fleet-status", "--broker", broker_.Address(),
                                  "--wait-for-published", record, "--timeout", "60"});
  EXPECT_EQ(wait.code, kExitOk) << wait.err.toStdString() << wait.out.toStdString();
  EXPECT_FALSE(wait.out.contains("shop-c")) << wait.out.toStdString();
  EXPECT_EQ(a.Page(1), Utf16("AB1-1"));
  // A bad site name is refused before anything is published.
  const CliRun bad = RunCapture(
      {"publish", program, "--broker", broker_.Address(), "--site", "ok", "--site", "a/#"});
  EXPECT_EQ(bad.code, kExitUsage);
}

}  // namespace

namespace {

// systemd's own rating of the unit's sandbox (0 safe .. 10 exposed), and the exit that must not
// restart it for ever.
TEST(AgentUnit, IsHardenedAndDoesNotRestartOnBadUsage) {
  const QByteArray unit = readFile(LUMIVOX_AGENT_UNIT);
  ASSERT_FALSE(unit.isEmpty());
  // The unit must tell systemd not to restart the agent after exit status 2.
  EXPECT_TRUE(unit.contains("\nRestartPreventExitStatus=2\n"));
  EXPECT_TRUE(unit.contains("ExecStart=/")) << "the unit names the installed agent by its path";
  // No @LUMIVOX token may remain in the unit file being checked.
  EXPECT_FALSE(unit.contains("@LUMIVOX"));
  QProcess analyze;
  // --offline rates the unit file itself without a running systemd. Without the tool, or without a
  // rating in its output, the test is skipped rather than failed.
  analyze.start("systemd-analyze", {"security", "--offline=true", LUMIVOX_AGENT_UNIT});
  if (!analyze.waitForFinished(30000) || analyze.exitStatus() != QProcess::NormalExit)
    GTEST_SKIP() << "systemd-analyze is not available";
  const QString text = QString::fromUtf8(analyze.readAllStandardOutput());
  const QRegularExpressionMatch m =
      QRegularExpression(R"(Overall exposure level for \S+: ([0-9.]+))").match(text);
  if (!m.hasMatch()) GTEST_SKIP() << "systemd-analyze cannot rate a unit file here";
  // systemd rates exposure from 0 to 10, and this unit must rate 2.5 or lower.
  EXPECT_LE(m.captured(1).toDouble(), 2.5) << text.toStdString();
}

}  // namespace

namespace {

// The text of the first fenced block after `from` in `text`; `from` moves past it.
QString nextBlock(const QString& text, qsizetype& from) {
  // For "```sh\necho\n```" with from 0, open is 0 and start is 6 (past the tag line), and close is
  // 10, the newline before the closing fence. The result is "echo\n" and from becomes 14. The
  // block keeps its last newline.
  const qsizetype open = text.indexOf("```", from);
  const qsizetype start = text.indexOf('\n', open) + 1;
  const qsizetype close = text.indexOf("\n```", start);
  // With no opening fence, no newline after it, or no closing fence, the result is empty and
  // `from` is left as it was.
  if (open < 0 || start <= 0 || close < 0) return {};
  from = close + 4;
  return text.mid(start, close - start + 1);
}

// The README's broker set-up, run as written in a scratch folder: its openssl and
// mosquitto_passwd steps, its configuration and ACL (on a free loopback port), then an agent and
// the operator over TLS with per-site users.
TEST(ReadmeManySites, TheBrokerSetUpWorksAsWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "the set-up changes a file's group, as root does";
  QFile readmeFile(LUMIVOX_SOURCE_DIR "/README.md");
  ASSERT_TRUE(readmeFile.open(QIODevice::ReadOnly));
  const QString readme = QString::fromUtf8(readmeFile.readAll());
  // The three fenced blocks after this marker are read in order: the shell set-up, the broker
  // configuration and the ACL.
  qsizetype at = readme.indexOf("<!-- broker-setup -->");
  ASSERT_GE(at, 0);
  QString setup = nextBlock(readme, at);
  QString conf = nextBlock(readme, at);
  const QString acl = nextBlock(readme, at);
  // A check that the right blocks were picked up before any of them is run.
  ASSERT_TRUE(setup.contains("mosquitto_passwd -b") && conf.contains("listener 8883") &&
              acl.contains("pattern read lumivox/%u/program"));

  QTemporaryDir dir;
  // The broker drops to its own user: it must reach the folder.
  QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                        QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                        QFileDevice::ExeOther);
  QDir(dir.path()).mkpath("passwords");
  // One password file per user, holding "<user>-secret" and a newline, which the set-up script and
  // the --password-file options read.
  for (const char* user : {"operator", "watcher", "north", "south"})
    writeFile(dir.filePath(QStringLiteral("passwords/%1").arg(user)),
              QByteArray(user) + "-secret\n");
  // Only the conf= and broker_host= assignments at the start of a line are rewritten: the script
  // then writes into the scratch folder and uses localhost, as the clients below do.
  setup.replace(QRegularExpression("^conf=\\S+", QRegularExpression::MultilineOption),
                "conf=" + dir.path());
  setup.replace(QRegularExpression("^broker_host=\\S+", QRegularExpression::MultilineOption),
                "broker_host=localhost");
  QProcess shell;
  shell.setProcessChannelMode(QProcess::MergedChannels);
  // -euo pipefail makes any failing step fail the whole script, and so the test.
  shell.start("bash", {"-euo", "pipefail", "-c", setup});
  ASSERT_TRUE(shell.waitForFinished(120000));
  ASSERT_EQ(shell.exitCode(), 0) << shell.readAll().toStdString();

  const quint16 port = FreeLoopbackPort();
  conf.replace("/etc/mosquitto", dir.path());
  // The documented listener is moved to a free port bound to loopback only. The TLS options that
  // follow it stay as written.
  conf.replace("listener 8883", QStringLiteral("listener %1 127.0.0.1").arg(port));
  QDir(dir.path()).mkpath("db");
  // The persistence folder must belong to the broker's user so it can write its database there.
  QProcess::execute("chown", {"mosquitto", dir.filePath("db")});
  conf += QStringLiteral("persistence_location %1/\nlog_dest stdout\n").arg(dir.filePath("db"));
  writeFile(dir.filePath("lumivox.conf"), conf.toUtf8());
  writeFile(dir.filePath("lumivox.acl"), acl.toUtf8());
  QProcess broker;
  broker.setProcessChannelMode(QProcess::MergedChannels);
  broker.start("/usr/sbin/mosquitto", {"-c", dir.filePath("lumivox.conf")});
  ASSERT_TRUE(broker.waitForStarted(5000));
  // The broker counts as up once a plain TCP connect to its port succeeds.
  ASSERT_TRUE(WaitUntil(
      [&] {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        return probe.waitForConnected(200);
      },
      10000))
      << broker.readAll().toStdString();

  RecordingSim card;
  ASSERT_TRUE(card.started);
  const QString program = dir.filePath("p.zyr");
  ASSERT_EQ(RunCapture({"new", program, "--width", "64", "--height", "16"}).code, kExitOk);
  ASSERT_EQ(RunCapture({"set-link", program, "--panel", "1", "--tcp", card.Link()}).code, kExitOk);
  ASSERT_EQ(RunCapture({"add-text", program, "README"}).code, kExitOk);
  const QString address = QStringLiteral("localhost:%1").arg(port);
  const QString ca = dir.filePath("ca.crt");
  // The agent joins as user north in group shops, matching the ACL's per-user and group lines.
  AgentProcess agent({"--broker", address, "--site", "north", "--state", dir.filePath("state"),
                      "--tls-ca", ca, "--user", "north", "--password-file",
                      dir.filePath("passwords/north"), "--group", "shops"});
  ASSERT_TRUE(WaitUntil([&] { return agent.Log().contains("connected to the broker"); }, 20000))
      << agent.Log().toStdString() << broker.readAll().toStdString();
  const CliRun published =
      RunCapture({"publish", program, "--broker", address, "--tls-ca", ca, "--user", "operator",
                  "--password-file", dir.filePath("passwords/operator"), "--site", "north"});
  ASSERT_EQ(published.code, kExitOk) << published.err.toStdString();
  const CliRun wait =
      RunCapture({"fleet-status", "--broker", address, "--tls-ca", ca, "--user", "watcher",
                  "--password-file", dir.filePath("passwords/watcher"), "--site", "north",
                  "--wait-for", published.out.trimmed(), "--timeout", "60"});
  EXPECT_EQ(wait.code, kExitOk) << wait.err.toStdString() << agent.Log().toStdString();
  EXPECT_EQ(card.Page(1), Utf16("README"));
  // The watcher reads but cannot publish.
  const CliRun watcherPublish =
      RunCapture({"publish", program, "--broker", address, "--tls-ca", ca, "--user", "watcher",
                  "--password-file", dir.filePath("passwords/watcher"), "--site", "north"});
  // The ACL gives the watcher no write access, so its publish ends as a controller failure rather
  // than a usage error.
  EXPECT_EQ(watcherPublish.code, kExitController);
  // The group lines of the ACL: north takes the group's program and its alert.
  ASSERT_EQ(RunCapture({"add-text", program, "GROUP"}).code, kExitOk);
  const CliRun group =
      RunCapture({"publish", program, "--broker", address, "--tls-ca", ca, "--user", "operator",
                  "--password-file", dir.filePath("passwords/operator"), "--group", "shops"});
  ASSERT_EQ(group.code, kExitOk) << group.err.toStdString();
  const CliRun groupWait =
      RunCapture({"fleet-status", "--broker", address, "--tls-ca", ca, "--user", "watcher",
                  "--password-file", dir.filePath("passwords/watcher"), "--group", "shops",
                  "--wait-for", group.out.trimmed(), "--timeout", "60"});
  EXPECT_EQ(groupWait.code, kExitOk) << groupWait.err.toStdString() << agent.Log().toStdString();
  EXPECT_EQ(card.Page(2), Utf16("GROUP"));
  const CliRun alert = RunCapture(
      {"alert", "ACL", "--broker", address, "--tls-ca", ca, "--user", "operator", "--password-file",
       dir.filePath("passwords/operator"), "--group", "shops", "--for", "5"});
  ASSERT_EQ(alert.code, kExitOk) << alert.err.toStdString();
  // The alert takes page 1 within 30 s, which shows the north user can read the group's alert
  // topic.
  EXPECT_TRUE(WaitUntil([&] { return card.Page(1) == Utf16("ACL"); }, 30000))
      << agent.Log().toStdString();
  broker.terminate();
  broker.waitForFinished(5000);
}

}  // namespace
