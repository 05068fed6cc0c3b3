// publish and fleet-status: lumivox-cli's side of the sites that run lumivox-agent. publish puts
// a program on lumivox/SITE/program (retained), fleet-status reads what the agents report.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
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
                 const std::function<void(std::function<void(int)> done)>& body) {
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
  std::string site;
  std::string keyFile;
};

int cmdPublish(const TPublishOptions& o, TCliContext& ctx) {
  const QString site = Q(o.site);
  if (!IsValidSiteName(site)) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--site: \"%1\" is not a site name (letters, digits, '-', "
                                   "'_', '.')")
                        .arg(site));
  }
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
  QByteArray key;
  QString error;
  if (!o.keyFile.empty() && !ReadSecretFile(Q(o.keyFile), key, error))
    return ctx.Fail(kExitUsage, QStringLiteral("--key-file: ") + error);
  TMqttOptions m;
  if (const int rc = makeMqttOptions(o.broker, ctx, m); rc != kExitOk) return rc;
  const QByteArray payload = EncodeEnvelope(program, site, QDateTime::currentDateTimeUtc(), key);
  const QString sha = Sha256Hex(program);
  const QString topic = QStringLiteral("lumivox/%1/program").arg(site);
  TMqttClient client(m);
  int mid = -1;
  QObject::connect(&client, &TMqttClient::published, [&](int id, int reason) {
    if (id != mid) return;
    if (reason >= 0x80) {
      ctx.Fail(kExitController,
               QStringLiteral("the broker refused %1 (reason %2: not authorised for this site?)")
                   .arg(topic)
                   .arg(reason));
    }
  });
  return runConnected(client, ctx, o.broker.timeout, [&](std::function<void(int)> done) {
    QString e;
    mid = client.Publish(topic, payload, 1, true, &e);
    if (mid < 0) return done(ctx.Fail(kExitController, QStringLiteral("%1: %2").arg(topic, e)));
    QObject::connect(&client, &TMqttClient::published, [&, done](int id, int reason) {
      if (id != mid) return;
      if (reason >= 0x80) return done(kExitController);
      ctx.out << sha << "\n";
      ctx.out.flush();
      ctx.Note(QStringLiteral("published %1 panel(s) to %2").arg(doc.Count()).arg(topic));
      done(kExitOk);
    });
  });
}

struct TFleetStatusOptions {
  TBrokerOptions broker;
  std::string site = "*";
  std::string waitFor;
  bool json = false;
  CLI::Option* timeoutOpt = nullptr;
};

struct TSiteReport {
  bool hasStatus = false;
  TSiteStatus status;
  QString online;  // "1", "0" or empty when never told
};

int cmdFleetStatus(const TFleetStatusOptions& o, TCliContext& ctx) {
  const QString pattern = Q(o.site);
  const bool exact = !pattern.contains(QRegularExpression(QStringLiteral("[*?\\[]")));
  if (exact && !IsValidSiteName(pattern))
    return ctx.Fail(kExitUsage, QStringLiteral("--site: \"%1\" is not a site name").arg(pattern));
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern));
  const QString wanted = Q(o.waitFor).toLower();
  if (!wanted.isEmpty() &&
      !QRegularExpression(QStringLiteral("^[0-9a-f]{8,64}$")).match(wanted).hasMatch())
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--wait-for: expected a SHA-256 (8 to 64 hex digits)"));
  // Reading the retained statuses is quick; waiting for a program may take the sends' time.
  const double timeout =
      o.timeoutOpt->count() > 0 ? o.broker.timeout : (wanted.isEmpty() ? 10.0 : 300.0);
  TMqttOptions m;
  if (const int rc = makeMqttOptions(o.broker, ctx, m); rc != kExitOk) return rc;
  TMqttClient client(m);
  std::map<QString, TSiteReport> sites;
  if (exact) sites[pattern];

  // A site is settled when it reports the wanted program with no panel still pending, or says
  // it refused that program.
  auto settled = [&](const TSiteReport& r) {
    if (!r.hasStatus) return false;
    if (r.status.refusedSha256.startsWith(wanted) && !r.status.sha256.startsWith(wanted))
      return true;
    return r.status.sha256.startsWith(wanted) && !r.status.Pending();
  };
  auto allSettled = [&] {
    if (sites.empty()) return false;
    for (const auto& [name, r] : sites)
      if (!settled(r)) return false;
    return true;
  };

  QTimer quiet;  // the retained messages come right after the subscription
  quiet.setSingleShot(true);
  quiet.setInterval(500);
  int pendingSubs = 0;
  bool subscribedAll = false;
  std::function<void(int)> finish;
  auto check = [&] {
    if (!subscribedAll || !finish) return;
    if (wanted.isEmpty()) {
      quiet.start();
      return;
    }
    if (allSettled()) finish(kExitOk);
  };
  QObject::connect(&quiet, &QTimer::timeout, [&] {
    if (finish) finish(kExitOk);
  });
  QObject::connect(&client, &TMqttClient::message,
                   [&](const QString& topic, const QByteArray& payload, bool) {
                     const QStringList parts = topic.split(QLatin1Char('/'));
                     if (parts.size() != 3 || !match.match(parts[1]).hasMatch()) return;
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
  const QString level = exact ? pattern : QStringLiteral("+");
  const int rc = runConnected(client, ctx, timeout, [&](std::function<void(int)> done) {
    finish = done;
    for (const QString& kind : {QStringLiteral("status"), QStringLiteral("online")}) {
      QString e;
      if (client.Subscribe(QStringLiteral("lumivox/%1/%2").arg(level, kind), 0, &e) < 0)
        return done(ctx.Fail(kExitController, e));
      ++pendingSubs;
    }
  });
  const bool timedOut = rc != kExitOk;
  if (timedOut && wanted.isEmpty()) return rc;
  if (!client.LastError().isEmpty() && sites.empty()) return rc;

  int code = kExitOk;
  QJsonArray json;
  for (const auto& [name, r] : sites) {
    if (o.json) {
      QJsonObject site{{"site", name}, {"online", r.online == QLatin1String("1")}};
      if (r.hasStatus) site["status"] = QJsonDocument::fromJson(r.status.ToJson()).object();
      json.append(site);
    }
    if (!r.hasStatus) {
      ctx.Note(QStringLiteral("%1: no status reported").arg(name));
      code = kExitController;
      continue;
    }
    if (!o.json) {
      for (const TPanelStatus& p : r.status.panels) ctx.out << StatusLine(name, p) << "\n";
    }
    for (const TPanelStatus& p : r.status.panels) {
      if (p.result != QLatin1String("ok")) code = kExitController;
      if (p.result == QLatin1String("failed") && !p.reason.isEmpty())
        ctx.Note(QStringLiteral("%1 %2: %3").arg(name, p.name, p.reason));
    }
    if (r.online == QLatin1String("0")) ctx.Note(QStringLiteral("%1: agent offline").arg(name));
    if (!r.status.refusedReason.isEmpty() &&
        (wanted.isEmpty() || r.status.refusedSha256.startsWith(wanted))) {
      ctx.Note(QStringLiteral("%1: program %2 refused: %3")
                   .arg(name, r.status.refusedSha256.left(12), r.status.refusedReason));
    }
    if (!wanted.isEmpty() && !r.status.sha256.startsWith(wanted)) {
      ctx.Note(
          QStringLiteral("%1: has not reported program %2 (it reports %3)")
              .arg(name, wanted.left(12),
                   r.status.sha256.isEmpty() ? QStringLiteral("none") : r.status.sha256.left(12)));
      code = kExitController;
    }
  }
  if (o.json) {
    ctx.out << QJsonDocument(json).toJson(QJsonDocument::Indented);
  }
  ctx.out.flush();
  if (sites.empty()) return ctx.Fail(kExitController, QStringLiteral("no site has reported"));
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
    cmd->add_option("--site", o->site, "the site whose agent sends the program")->required();
    addBrokerOptions(cmd, o->broker);
    cmd->add_option("--key-file", o->keyFile, "file holding the HMAC key the site's agent checks");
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
    cmd->add_option("--wait-for", o->waitFor,
                    "wait until every site reports this program (SHA-256 as publish prints it)");
    o->timeoutOpt = cmd->add_option("--timeout", o->broker.timeout,
                                    "seconds to wait (default 10, 300 with --wait-for)")
                        ->check(CLI::Range(0.1, 86400.0));
    cmd->add_flag("--json", o->json, "print the statuses as JSON");
  }
}
