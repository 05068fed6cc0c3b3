// Many sites: agents as lumivox-agent processes, each with one simulated card (all cards in this
// process), a real mosquitto on loopback. One publish per round; the round ends when every site
// reports the program ok. Compares 50 sites with one site alone (the goal is at most 2x) and
// reports the memory of an agent; 200 sites are reported too. A second run gives one agent 50
// signs (one program, 50 panels, each with its own card) against one agent with one sign (the
// goal is at most 1.5x).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <memory>
#include <vector>

#include "model/document.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/text_items.h"
#include "mqtt/envelope.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/site_status.h"
#include "sim/sim_server.h"

namespace {

// Polls the condition, letting this thread's Qt events run for up to 20 ms and then sleeping 2 ms
// between checks, so the MQTT client's signals are handled while waiting. The condition is checked
// before the time, so one already true returns true even with ms at 0; false comes only once more
// than ms have passed.
bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return true;
}

// Helper programs are looked for beside the benchmark executable.
QString Bin(const QString& name) {
  return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// A site's program: a panel per card port, each as the fleet benchmark has it (12 text pages and
// 4 pictures, 128 x 32).
QByteArray SiteProgram(const QList<quint16>& ports, int round) {
  // The round number goes into every text line and into the blue of every picture, so each round's
  // program bytes, and so its SHA-256, differ from the last. Round relies on that to tell a fresh
  // report from an old retained one: round 1 fills blue 1, round 2 fills blue 2.
  TZYRPanels doc;
  for (quint16 port : ports) {
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = QStringLiteral("SIGN");
    panel->HWParam.Bytes[0] = 16;
    panel->HWParam.Bytes[1] = 4;
    panel->HWParam.Bytes[2] = 2;
    panel->Partition.Clear();
    panel->Partition.Add(0, 0, 128, 32);
    panel->LinkType = 2;
    panel->IPAddr = QStringLiteral("127.0.0.1");
    panel->IPPort = port;
    for (int p = 0; p < 12; ++p) {
      static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text))->Lines = {
          QStringLiteral("Round %1 page %2").arg(round).arg(p + 1)};
    }
    for (int p = 0; p < 4; ++p) {
      QImage picture(128, 32, QImage::Format_RGB32);
      picture.fill(QColor::fromRgb(p * 60, 255 - p * 60, round % 255));
      static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image))
          ->SetPicture(picture, panel->HWParam, panel->Partition.Rects.front());
    }
  }
  return SaveProgramData(doc);
}

// Returns the first number after the first line starting with field, such as 12345 from "VmRSS:
// 12345 kB", or -1 when the /proc file cannot be opened or has no such line.
qint64 ProcMemoryKb(qint64 pid, const char* file, const char* field) {
  QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
  }
  return -1;
}

// statuses and online are filled by the client's message handler and read by Start and Round, all
// on this thread, so they only change while WaitUntil runs events.
struct Fleet {
  QTemporaryDir dir;
  std::unique_ptr<QProcess> broker;
  quint16 brokerPort = 0;
  std::vector<std::unique_ptr<sim::TSimServerThread>> cards;
  std::vector<std::unique_ptr<QProcess>> agents;
  std::unique_ptr<TMqttClient> client;
  std::map<QString, TSiteStatus> statuses;
  std::map<QString, QString> online;

  // The cards of site i are cards[i * signsPerSite] up to cards[i * signsPerSite + signsPerSite -
  // 1].
  int signsPerSite = 1;

  bool Start(int sites, int signs = 1) {
    signsPerSite = signs;
    {
      // Listening on port 0 makes the system pick a free port; the probe closes at the end of this
      // block so mosquitto can listen on it.
      QTcpServer probe;
      probe.listen(QHostAddress::LocalHost, 0);
      brokerPort = probe.serverPort();
    }
    QFile conf(dir.filePath("mosquitto.conf"));
    conf.open(QIODevice::WriteOnly);
    conf.write(
        QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\n").arg(brokerPort).toUtf8());
    conf.close();
    broker = std::make_unique<QProcess>();
    broker->setStandardOutputFile(QProcess::nullDevice());
    broker->setStandardErrorFile(QProcess::nullDevice());
    broker->start(QStringLiteral("/usr/sbin/mosquitto"), {"-c", conf.fileName()});
    if (!broker->waitForStarted(5000)) return false;
    // waitForStarted only says the process was launched, so connections are tried until the broker
    // accepts one.
    if (!WaitUntil(
            [&] {
              QTcpSocket s;
              s.connectToHost(QHostAddress::LocalHost, brokerPort);
              return s.waitForConnected(100);
            },
            5000))
      return false;
    TMqttOptions o;
    o.host = QStringLiteral("127.0.0.1");
    o.port = brokerPort;
    client = std::make_unique<TMqttClient>(o);
    // Subscriptions are made in the connected handler, so they are made again whenever that signal
    // fires; the + matches any site name.
    QObject::connect(client.get(), &TMqttClient::connected, [this] {
      client->Subscribe(QStringLiteral("lumivox/+/status"), 0);
      client->Subscribe(QStringLiteral("lumivox/+/online"), 0);
    });
    QObject::connect(client.get(), &TMqttClient::message,
                     [this](const QString& topic, const QByteArray& payload, bool) {
                       // Topics are lumivox/<site>/online or lumivox/<site>/status; any other
                       // shape is ignored, and parts[1] is the site.
                       const QStringList parts = topic.split('/');
                       if (parts.size() != 3) return;
                       if (parts[2] == "online") online[parts[1]] = QString::fromUtf8(payload);
                       TSiteStatus s;
                       if (parts[2] == "status" && TSiteStatus::FromJson(payload, s))
                         statuses[parts[1]] = s;
                     });
    client->Start();
    if (!WaitUntil([&] { return client->IsConnected(); }, 5000)) return false;
    // Every card is started before any agent, so all the ports a program names are listening.
    for (int i = 0; i < sites * signs; ++i) {
      sim::TSimServerOptions options;
      options.tcpPort = 0;
      options.udp = false;
      cards.push_back(std::make_unique<sim::TSimServerThread>(options));
      sim::TSimState s;
      s.params.Bytes[0] = 16;
      s.params.Bytes[1] = 4;
      s.params.Bytes[2] = 2;
      cards.back()->Controller().SetState(s);
      if (!cards.back()->Start()) return false;
    }
    for (int i = 0; i < sites; ++i) {
      auto agent = std::make_unique<QProcess>();
      agent->setStandardOutputFile(QProcess::nullDevice());
      agent->setStandardErrorFile(dir.filePath(QStringLiteral("agent-%1.log").arg(i)));
      agent->start(Bin("lumivox-agent"),
                   {"--broker", QStringLiteral("127.0.0.1:%1").arg(brokerPort), "--site", Site(i),
                    "--state", dir.filePath(Site(i))});
      if (!agent->waitForStarted(10000)) return false;
      agents.push_back(std::move(agent));
    }
    // Start succeeds only once every agent has published "1" on its online topic, within 60
    // seconds.
    return WaitUntil(
        [&] {
          for (int i = 0; i < sites; ++i)
            if (online[Site(i)] != "1") return false;
          return true;
        },
        60000);
  }

  // Site names count from 1: Site(0) is "site-1".
  static QString Site(int i) { return QStringLiteral("site-%1").arg(i + 1); }

  // Seconds from the first publish to the last site reporting its program ok; negative on failure.
  double Round(int round) {
    // The clock starts before the programs are built and encoded, so that work counts in the
    // round's time.
    QElapsedTimer t;
    t.start();
    std::vector<QString> shas;
    const size_t sites = agents.size();
    for (size_t i = 0; i < sites; ++i) {
      QList<quint16> ports;
      // With 50 signs per site, site 0's program names the ports of cards 0 to 49.
      for (int k = 0; k < signsPerSite; ++k) ports.append(cards[i * signsPerSite + k]->TcpPort());
      const QByteArray program = SiteProgram(ports, round);
      shas.push_back(Sha256Hex(program));
      const QByteArray payload =
          EncodeEnvelope(program, Site(int(i)), QDateTime::currentDateTimeUtc(), {});
      // Each program is published at QoS 1 and retained; a negative result from Publish ends the
      // round as failed.
      if (client->Publish(QStringLiteral("lumivox/%1/program").arg(Site(int(i))), payload, 1,
                          true) < 0)
        return -1;
    }
    // A site is done only when its last status carries this round's SHA-256 and one panel per
    // sign, each with result "ok". statuses[...] adds an empty status for a site not heard from
    // yet, which fails the SHA check.
    const bool ok = WaitUntil(
        [&] {
          for (size_t i = 0; i < sites; ++i) {
            const TSiteStatus& s = statuses[Site(int(i))];
            if (s.sha256 != shas[i] || s.panels.size() != signsPerSite) return false;
            for (const auto& panel : s.panels)
              if (panel.result != "ok") return false;
          }
          return true;
        },
        600000);
    return ok ? t.elapsed() / 1000.0 : -1;
  }

  // The agents are stopped first, then the watching client, then the broker the others talk to.
  ~Fleet() {
    for (auto& a : agents) {
      a->terminate();
      a->waitForFinished(10000);
    }
    if (client) client->Stop();
    if (broker) {
      broker->terminate();
      broker->waitForFinished(5000);
    }
  }
};

// Each iteration starts a one-site fleet and destroys it before the many-site fleet starts, so the
// two runs never share the machine.
void BM_ManySites(benchmark::State& state) {
  const int kSites = int(state.range(0));
  double oneSum = 0, manySum = 0;
  qint64 rssKb = 0, pssKb = 0;
  int rounds = 0;
  for (auto _ : state) {
    double one = 0;
    {
      Fleet single;
      if (!single.Start(1)) {
        state.SkipWithError("one site did not start");
        return;
      }
      one = single.Round(rounds + 1);
    }
    Fleet many;
    if (!many.Start(kSites)) {
      state.SkipWithError("the sites did not start");
      return;
    }
    const double fifty = many.Round(rounds + 1);
    if (one < 0 || fifty < 0) {
      state.SkipWithError("a site did not report its program ok");
      return;
    }
    // Memory is read while the many-site agents still run, summed over them and later divided by
    // kSites for the mean per agent.
    rssKb = pssKb = 0;
    for (const auto& a : many.agents) {
      rssKb += ProcMemoryKb(a->processId(), "status", "VmRSS:");
      pssKb += ProcMemoryKb(a->processId(), "smaps_rollup", "Pss:");
    }
    // Manual time reports the many-site round; the one-site time only feeds the ratio counter.
    state.SetIterationTime(fifty);
    oneSum += one;
    manySum += fifty;
    ++rounds;
  }
  state.counters["one_site_s"] = oneSum / rounds;
  state.counters["many_sites_s"] = manySum / rounds;
  // A ratio of sums over rounds, so longer rounds weigh more than in a mean of ratios.
  state.counters["many_over_one"] = manySum / oneSum;
  state.counters["agent_rss_MiB"] = double(rssKb) / kSites / 1024;
  state.counters["agent_pss_MiB"] = double(pssKb) / kSites / 1024;
}
BENCHMARK(BM_ManySites)
    ->Arg(50)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One agent, one site, 50 signs against the same agent set-up with one sign.
void BM_OneAgentManySigns(benchmark::State& state) {
  // The same set-up as BM_ManySites, but one agent drives all its signs from one program.
  const int kSigns = 50;
  for (auto _ : state) {
    double one = 0, many = 0;
    {
      Fleet single;
      if (!single.Start(1, 1)) {
        state.SkipWithError("the one-sign site did not start");
        return;
      }
      one = single.Round(1);
    }
    Fleet site;
    if (!site.Start(1, kSigns)) {
      state.SkipWithError("the 50-sign site did not start");
      return;
    }
    many = site.Round(1);
    if (one < 0 || many < 0) {
      state.SkipWithError("a sign did not report its program ok");
      return;
    }
    state.SetIterationTime(many);
    state.counters["one_sign_s"] = one;
    state.counters["fifty_signs_s"] = many;
    state.counters["fifty_over_one"] = many / one;
    // The 50-sign fleet has a single agent, so the front one is the whole site.
    state.counters["agent_rss_MiB"] =
        ProcMemoryKb(site.agents.front()->processId(), "status", "VmRSS:") / 1024.0;
  }
}
BENCHMARK(BM_OneAgentManySigns)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
