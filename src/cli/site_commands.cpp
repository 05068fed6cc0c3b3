// publish and fleet-status: lumivox-cli's side of the sites that run lumivox-agent. publish puts
// a program on lumivox/SITE/program (retained), fleet-status reads what the agents report.
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <map>

#include "cli/cli_common.h"
#include "model/document.h"
#include "mqtt/envelope.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/site_status.h"

namespace {

struct TBrokerOptions {
  std::string broker;
  std::string caFile;
  std::string user;
  std::string passwordFile;
  double timeout = 30;
};

void addBrokerOptions(CLI::App* cmd, TBrokerOptions& o) {
  cmd->add_option("--broker", o.broker, "the MQTT broker, HOST[:PORT] (port 1883, 8883 with TLS)")
      ->required();
  cmd->add_option("--tls-ca", o.caFile, "connect with TLS, checking the broker against this CA");
  auto* user = cmd->add_option("--user", o.user, "the broker user name");
  cmd->add_option("--password-file", o.passwordFile,
                  "file holding the broker password (never given on the command line)")
      ->needs(user);
}

int makeMqttOptions(const TBrokerOptions& o, TCliContext& ctx, TMqttOptions& m) {
  QString error;
  if (!ParseBrokerAddress(Q(o.broker), m.host, m.port, error)) return ctx.Fail(kExitUsage, error);
  if (!o.caFile.empty() && !Q(o.broker).contains(QLatin1Char(':'))) m.port = 8883;
  m.caFile = Q(o.caFile);
  m.user = Q(o.user);
  if (!o.passwordFile.empty()) {
    QByteArray password;
    if (!ReadSecretFile(Q(o.passwordFile), password, error))
      return ctx.Fail(kExitUsage, QStringLiteral("--password-file: ") + error);
    m.password = QString::fromUtf8(password);
  }
  m.reconnect = false;
  return kExitOk;
}

// Connects and runs `body` once connected; the loop ends when `body`'s work calls `done`.
// Returns the exit code given to `done`, or 1 when the broker cannot be reached in time.
int runConnected(TMqttClient& client, TCliContext& ctx, double timeout,
                 const std::function<void(std::function<void(int)> done)>& body,
                 const std::function<QString()>& whenAnsweredButTimedOut = {}) {
  QEventLoop loop;
  int code = kExitController;
  bool finished = false;
  auto done = [&](int c) {
    if (finished) return;
    finished = true;
    code = c;
    loop.quit();
  };
  QObject::connect(&client, &TMqttClient::connected, &loop, [&] { body(done); });
  QObject::connect(&client, &TMqttClient::connectionLost, &loop, [&](const QString& reason) {
    if (!finished) done(ctx.Fail(kExitController, reason));
  });
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    if (client.IsConnected() && whenAnsweredButTimedOut)
      return done(ctx.Fail(kExitController, whenAnsweredButTimedOut()));
    done(ctx.Fail(kExitController,
                  client.IsConnected()
                      ? QStringLiteral("no answer from the broker in %1 s").arg(timeout)
                      : QStringLiteral("cannot reach the broker in %1 s").arg(timeout)));
  });
  QString error;
  if (!client.Start(&error)) return ctx.Fail(kExitUsage, error);
  limit.start(int(timeout * 1000));
  if (!finished) loop.exec();
  client.Stop();
  return code;
}

struct TPublishOptions {
  TBrokerOptions broker;
  std::string program;
  std::vector<std::string> sites;
  std::string sitesFile;
  std::string keyFile;
  std::string keyDir;
};

// Site names from a file: one a line, blank lines and lines starting with '#' left out.
bool readSiteList(const QString& path, QStringList& sites, QString& error) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: cannot read it").arg(path);
    return false;
  }
  const QByteArray data = f.read(16 * 1024 * 1024);
  int number = 0;
  for (const QByteArray& raw : data.split('\n')) {
    ++number;
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (!IsValidSiteName(line)) {
      error =
          QStringLiteral("%1 line %2: \"%3\" is not a site name").arg(path).arg(number).arg(line);
      return false;
    }
    if (!sites.contains(line)) sites.append(line);
  }
  return true;
}

int cmdPublish(const TPublishOptions& o, TCliContext& ctx) {
  QStringList sites;
  for (const std::string& raw : o.sites) {
    const QString site = Q(raw);
    if (!IsValidSiteName(site)) {
      return ctx.Fail(kExitUsage,
                      QStringLiteral("--site: \"%1\" is not a site name (letters, digits, '-', "
                                     "'_', '.')")
                          .arg(site));
    }
    if (!sites.contains(site)) sites.append(site);
  }
  QString error;
  if (!o.sitesFile.empty() && !readSiteList(Q(o.sitesFile), sites, error))
    return ctx.Fail(kExitUsage, QStringLiteral("--sites-file: ") + error);
  if (sites.isEmpty())
    return ctx.Fail(kExitUsage,
                    QStringLiteral("no site to publish to: give --site or --sites-file"));
  const QString path = Q(o.program);
  QFile file(path);
  if (file.open(QIODevice::ReadOnly) && file.size() > kDefaultMaxProgramBytes) {
    return ctx.Fail(kExitUsage, QStringLiteral("%1: larger than %2 MiB")
                                    .arg(path)
                                    .arg(kDefaultMaxProgramBytes / (1024 * 1024)));
  }
  // A damaged or foreign file is refused here as every command refuses it.
  TZYRPanels doc;
  if (const int rc = ctx.Load(path, doc); rc != kExitOk) return rc;
  if (doc.Count() == 0) return ctx.Fail(kExitUsage, QStringLiteral("%1: no panels").arg(path));
  const QByteArray program = file.readAll();
  // One key for every site, or each site's own key file in a folder.
  QByteArray commonKey;
  if (!o.keyFile.empty() && !ReadSecretFile(Q(o.keyFile), commonKey, error))
    return ctx.Fail(kExitUsage, QStringLiteral("--key-file: ") + error);
  std::map<QString, QByteArray> keys;
  for (const QString& site : sites) {
    keys[site] = commonKey;
    if (o.keyDir.empty()) continue;
    const QString keyPath = QDir(Q(o.keyDir)).filePath(site + QStringLiteral(".key"));
    if (!ReadSecretFile(keyPath, keys[site], error))
      return ctx.Fail(kExitUsage, QStringLiteral("--key-dir: ") + error);
  }
  TMqttOptions m;
  if (const int rc = makeMqttOptions(o.broker, ctx, m); rc != kExitOk) return rc;
  const QString sha = Sha256Hex(program);
  const QDateTime published = QDateTime::currentDateTimeUtc();
  TMqttClient client(m);
  std::map<int, QString> waiting;  // message id -> site
  int refused = 0;
  int next = 0;
  // A few envelopes in flight at once: each holds a copy of the program until the broker has
  // acknowledged it, and a thousand copies of a large program would not fit in memory.
  constexpr size_t kInFlight = 8;
  return runConnected(client, ctx, o.broker.timeout, [&](std::function<void(int)> done) {
    auto publishMore = [&, done] {
      while (waiting.size() < kInFlight && next < sites.size()) {
        const QString site = sites[next++];
        const QString topic = QStringLiteral("lumivox/%1/program").arg(site);
        QString e;
        const int mid = client.Publish(topic, EncodeEnvelope(program, site, published, keys[site]),
                                       1, true, &e);
        if (mid < 0) {
          next = int(sites.size());
          return done(ctx.Fail(kExitController, QStringLiteral("%1: %2").arg(topic, e)));
        }
        waiting[mid] = site;
      }
    };
    QObject::connect(&client, &TMqttClient::published, [&, done, publishMore](int id, int reason) {
      const auto it = waiting.find(id);
      if (it == waiting.end()) return;
      const QString site = it->second;
      waiting.erase(it);
      const QString topic = QStringLiteral("lumivox/%1/program").arg(site);
      if (reason >= 0x80) {
        ++refused;
        ctx.Note(QStringLiteral("the broker refused %1 (reason %2: not authorised for this site?)")
                     .arg(topic)
                     .arg(reason));
      } else {
        // One site: the bare SHA-256, as scripts have always read it; many: SITE SHA a line,
        // which fleet-status --wait-for-published reads back.
        ctx.out << (sites.size() == 1 ? sha : site + QLatin1Char(' ') + sha) << "\n";
        ctx.out.flush();
        if (sites.size() == 1)
          ctx.Note(QStringLiteral("published %1 panel(s) to %2").arg(doc.Count()).arg(topic));
      }
      publishMore();
      if (!waiting.empty()) return;
      if (sites.size() > 1) {
        ctx.Note(QStringLiteral("published %1 panel(s) to %2 of %3 sites")
                     .arg(doc.Count())
                     .arg(sites.size() - refused)
                     .arg(sites.size()));
      }
      done(refused > 0
               ? ctx.Fail(kExitController,
                          QStringLiteral("%1 of %2 sites refused").arg(refused).arg(sites.size()))
               : kExitOk);
    });
    publishMore();
  });
}

struct TFleetStatusOptions {
  TBrokerOptions broker;
  std::string site = "*";
  std::string waitFor;
  std::string waitForPublished;
  std::string expect;
  bool json = false;
  CLI::Option* timeoutOpt = nullptr;
};

struct TSiteReport {
  bool hasStatus = false;
  TSiteStatus status;
  QString online;  // "1", "0" or empty when never told
};

bool isShaPrefix(const QString& text) {
  static const QRegularExpression sha(QStringLiteral("^[0-9a-f]{8,64}$"));
  return sha.match(text).hasMatch();
}

// What publish printed: a bare SHA-256 (one site, or the same program for every site waited
// for) or "SITE SHA" lines, one per site.
bool readPublished(const QString& path, QString& common, std::map<QString, QString>& perSite,
                   QString& error) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: cannot read it").arg(path);
    return false;
  }
  int number = 0;
  for (const QByteArray& raw : f.read(16 * 1024 * 1024).split('\n')) {
    ++number;
    const QStringList words =
        QString::fromUtf8(raw).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) continue;
    if (words.size() == 1 && isShaPrefix(words[0].toLower())) {
      common = words[0].toLower();
    } else if (words.size() == 2 && IsValidSiteName(words[0]) && isShaPrefix(words[1].toLower())) {
      perSite[words[0]] = words[1].toLower();
    } else {
      error = QStringLiteral("%1 line %2: expected what publish prints (SHA-256, or SITE SHA-256)")
                  .arg(path)
                  .arg(number);
      return false;
    }
  }
  if (common.isEmpty() && perSite.empty()) {
    error = QStringLiteral("%1: no program in it").arg(path);
    return false;
  }
  return true;
}

int cmdFleetStatus(const TFleetStatusOptions& o, TCliContext& ctx) {
  const QString pattern = Q(o.site);
  const bool exact = !pattern.contains(QRegularExpression(QStringLiteral("[*?\\[]")));
  if (exact && !IsValidSiteName(pattern))
    return ctx.Fail(kExitUsage, QStringLiteral("--site: \"%1\" is not a site name").arg(pattern));
  static const QRegularExpression patternChars(QStringLiteral("^[A-Za-z0-9._*?\\[\\]!-]{1,64}$"));
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
      pattern, QRegularExpression::UnanchoredWildcardConversion));
  const QRegularExpression whole(QRegularExpression::anchoredPattern(match.pattern()));
  if (!patternChars.match(pattern).hasMatch() || !whole.isValid()) {
    return ctx.Fail(kExitUsage, QStringLiteral("--site: \"%1\" is not a pattern of site names "
                                               "(letters, digits, '-', '_', '.', * ? [...])")
                                    .arg(pattern));
  }
  QString wanted = Q(o.waitFor).toLower();
  if (!wanted.isEmpty() && !isShaPrefix(wanted))
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--wait-for: expected a SHA-256 (8 to 64 hex digits)"));
  std::map<QString, QString> wantedPerSite;
  QString error;
  if (!o.waitForPublished.empty()) {
    QString common;
    if (!readPublished(Q(o.waitForPublished), common, wantedPerSite, error))
      return ctx.Fail(kExitUsage, QStringLiteral("--wait-for-published: ") + error);
    if (!common.isEmpty()) wanted = common;
  }
  // The sites the operator counts on: those never seen are named, not silently left out.
  QStringList expected;
  if (!o.expect.empty() && !readSiteList(Q(o.expect), expected, error))
    return ctx.Fail(kExitUsage, QStringLiteral("--expect: ") + error);
  for (const auto& [site, sha] : wantedPerSite)
    if (!expected.contains(site)) expected.append(site);
  if (exact && !expected.contains(pattern)) expected.append(pattern);
  const bool waiting = !wanted.isEmpty() || !wantedPerSite.empty();
  auto wantedFor = [&](const QString& site) {
    const auto it = wantedPerSite.find(site);
    return it != wantedPerSite.end() ? it->second : wanted;
  };
  auto counted = [&](const QString& site) {
    // With a list of sites, those are the ones waited for; the pattern still filters them.
    if (!wantedPerSite.empty() && !wantedPerSite.count(site) && wanted.isEmpty())
      return expected.contains(site);
    return whole.match(site).hasMatch() || expected.contains(site);
  };

  // Reading the retained statuses is quick; waiting for a program may take the sends' time.
  const double timeout = o.timeoutOpt->count() > 0 ? o.broker.timeout : (waiting ? 300.0 : 10.0);
  TMqttOptions m;
  if (const int rc = makeMqttOptions(o.broker, ctx, m); rc != kExitOk) return rc;
  TMqttClient client(m);
  std::map<QString, TSiteReport> sites;
  for (const QString& site : expected) sites[site];

  // A site is settled when it reports the wanted program with no panel still pending, or says
  // it refused that program.
  auto settled = [&](const QString& site, const TSiteReport& r) {
    if (!r.hasStatus) return false;
    const QString want = wantedFor(site);
    if (want.isEmpty()) return true;
    if (r.status.refusedSha256.startsWith(want) && !r.status.sha256.startsWith(want)) return true;
    return r.status.sha256.startsWith(want) && !r.status.Pending();
  };
  auto unsettled = [&] {
    QStringList names;
    for (const auto& [name, r] : sites)
      if (!settled(name, r)) names.append(name);
    return names;
  };

  QTimer quiet;  // the retained messages come right after the subscription
  quiet.setSingleShot(true);
  quiet.setInterval(500);
  int pendingSubs = 0;
  bool subscribedAll = false;
  std::function<void(int)> finish;
  auto check = [&] {
    if (!subscribedAll || !finish) return;
    if (!waiting) {
      quiet.start();
      return;
    }
    if (!sites.empty() && unsettled().isEmpty()) finish(kExitOk);
  };
  QObject::connect(&quiet, &QTimer::timeout, [&] {
    if (finish) finish(kExitOk);
  });
  QObject::connect(&client, &TMqttClient::message,
                   [&](const QString& topic, const QByteArray& payload, bool) {
                     const QStringList parts = topic.split(QLatin1Char('/'));
                     if (parts.size() != 3 || !counted(parts[1])) return;
                     TSiteReport& r = sites[parts[1]];
                     if (parts[2] == QLatin1String("online")) {
                       r.online = QString::fromUtf8(payload.left(8));
                     } else if (parts[2] == QLatin1String("status")) {
                       TSiteStatus s;
                       if (TSiteStatus::FromJson(payload, s)) {
                         r.status = s;
                         r.hasStatus = true;
                       }
                     }
                     check();
                   });
  QObject::connect(&client, &TMqttClient::subscribed, [&](int, const QList<int>& granted) {
    for (int g : granted) {
      if (g >= 0x80)
        ctx.Warn(QStringLiteral("the broker refused a subscription (not authorised to read?)"));
    }
    if (--pendingSubs == 0) {
      subscribedAll = true;
      check();
    }
  });
  const QString level = exact && expected.size() == 1 ? pattern : QStringLiteral("+");
  const int rc = runConnected(
      client, ctx, timeout,
      [&](std::function<void(int)> done) {
        finish = done;
        for (const QString& kind : {QStringLiteral("status"), QStringLiteral("online")}) {
          QString e;
          if (client.Subscribe(QStringLiteral("lumivox/%1/%2").arg(level, kind), 0, &e) < 0)
            return done(ctx.Fail(kExitController, e));
          ++pendingSubs;
        }
      },
      [&] {
        const QStringList left = unsettled();
        return QStringLiteral("waited %1 s; not yet done: %2%3")
            .arg(timeout)
            .arg(left.mid(0, 20).join(QStringLiteral(", ")))
            .arg(left.size() > 20 ? QStringLiteral(" and %1 more").arg(left.size() - 20)
                                  : QString());
      });
  const bool timedOut = rc != kExitOk;
  if (timedOut && !waiting) return rc;
  // The broker could not be reached or refused: its message has been printed.
  if (timedOut && sites.empty()) return rc;

  int code = kExitOk;
  QJsonArray json;
  for (const auto& [name, r] : sites) {
    if (o.json) {
      QJsonObject site{{"site", name}, {"online", r.online == QLatin1String("1")}};
      if (r.hasStatus) site["status"] = QJsonDocument::fromJson(r.status.ToJson()).object();
      json.append(site);
    }
    if (!r.hasStatus) {
      ctx.Note(r.online.isEmpty() ? QStringLiteral("%1: never reported").arg(name)
                                  : QStringLiteral("%1: no status reported").arg(name));
      code = kExitController;
      continue;
    }
    if (!o.json) {
      for (const TPanelStatus& p : r.status.panels) ctx.out << StatusLine(name, p) << "\n";
    }
    if (r.status.sha256.isEmpty()) {
      ctx.Note(QStringLiteral("%1: no program yet").arg(name));
      code = kExitController;
    }
    for (const TPanelStatus& p : r.status.panels) {
      if (p.result != QLatin1String("ok")) code = kExitController;
      if (p.result == QLatin1String("failed") && !p.reason.isEmpty())
        ctx.Note(QStringLiteral("%1 %2: %3").arg(name, p.name, p.reason));
    }
    if (r.online == QLatin1String("0")) ctx.Note(QStringLiteral("%1: agent offline").arg(name));
    const QString want = wantedFor(name);
    if (!r.status.refusedReason.isEmpty() &&
        (want.isEmpty() || r.status.refusedSha256.startsWith(want))) {
      ctx.Note(QStringLiteral("%1: program %2 refused: %3")
                   .arg(name, r.status.refusedSha256.left(12), r.status.refusedReason));
      if (!want.isEmpty()) code = kExitController;
    }
    if (!want.isEmpty() && !r.status.sha256.startsWith(want)) {
      ctx.Note(
          QStringLiteral("%1: has not reported program %2 (it reports %3)")
              .arg(name, want.left(12),
                   r.status.sha256.isEmpty() ? QStringLiteral("none") : r.status.sha256.left(12)));
      code = kExitController;
    }
  }
  if (o.json) {
    ctx.out << QJsonDocument(json).toJson(QJsonDocument::Indented);
  }
  ctx.out.flush();
  if (sites.empty())
    return ctx.Fail(kExitController,
                    QStringLiteral("no site matching \"%1\" has reported").arg(pattern));
  if (timedOut && code == kExitOk) code = rc;
  return code;
}

}  // namespace

void RegisterSiteCommands(TCliCommands& c) {
  {
    auto o = std::make_shared<TPublishOptions>();
    CLI::App* cmd =
        c.Add("publish", "publish a program to a site's agent through the MQTT broker (retained)",
              [o, &ctx = c.ctx] { return cmdPublish(*o, ctx); });
    cmd->add_option("PROGRAM", o->program, "the program file")->required();
    auto* site = cmd->add_option("--site", o->sites,
                                 "a site whose agent sends the program (repeatable: every site "
                                 "over one connection)");
    auto* file = cmd->add_option("--sites-file", o->sitesFile,
                                 "a file of sites, one a line ('#' starts a comment)");
    site->excludes(file);
    addBrokerOptions(cmd, o->broker);
    auto* key = cmd->add_option("--key-file", o->keyFile,
                                "file holding the HMAC key the sites' agents check");
    cmd->add_option("--key-dir", o->keyDir, "folder holding each site's HMAC key as SITE.key")
        ->excludes(key);
    cmd->add_option("--timeout", o->broker.timeout, "seconds to wait for the broker")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 3600.0));
  }
  {
    auto o = std::make_shared<TFleetStatusOptions>();
    CLI::App* cmd =
        c.Add("fleet-status",
              "print every site's signs as their agents report them: SITE NAME HOST:PORT "
              "ok|failed PAGES SECONDS",
              [o, &ctx = c.ctx] { return cmdFleetStatus(*o, ctx); });
    addBrokerOptions(cmd, o->broker);
    cmd->add_option("--site", o->site, "sites whose name matches PATTERN (* and ?)")
        ->capture_default_str();
    auto* waitFor = cmd->add_option(
        "--wait-for", o->waitFor,
        "wait until every site reports this program (SHA-256 as publish prints it)");
    cmd->add_option("--wait-for-published", o->waitForPublished,
                    "wait until every site in FILE (what publish printed) reports its program")
        ->excludes(waitFor);
    cmd->add_option("--expect", o->expect,
                    "a file of the sites that should report, one a line: those never seen are "
                    "named and fail");
    o->timeoutOpt = cmd->add_option("--timeout", o->broker.timeout,
                                    "seconds to wait (default 10, 300 with --wait-for)")
                        ->check(CLI::Range(0.1, 86400.0));
    cmd->add_flag("--json", o->json, "print the statuses as JSON");
  }
}
