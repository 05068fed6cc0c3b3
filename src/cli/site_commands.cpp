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

// Broker settings shared by publish, alert and fleet-status. timeout is in seconds, 30 unless
// --timeout is given.
struct TBrokerOptions {
  std::string broker;
  std::string caFile;
  std::string user;
  std::string passwordFile;
  double timeout = 30;
};

// --broker is required; --password-file needs --user; --tls-ca selects TLS.
void addBrokerOptions(CLI::App* cmd, TBrokerOptions& o) {
  cmd->add_option("--broker", o.broker, "the MQTT broker, HOST[:PORT] (port 1883, 8883 with TLS)")
      ->required();
  cmd->add_option("--tls-ca", o.caFile, "connect with TLS, checking the broker against this CA");
  auto* user = cmd->add_option("--user", o.user, "the broker user name");
  cmd->add_option("--password-file", o.passwordFile,
                  "file holding the broker password (never given on the command line)")
      ->needs(user);
}

// Turns the options into client settings, failing with a usage exit on a bad broker address or an
// unreadable password file.
int makeMqttOptions(const TBrokerOptions& o, TCliContext& ctx, TMqttOptions& m) {
  QString error;
  if (!ParseBrokerAddress(Q(o.broker), m.host, m.port, error)) return ctx.Fail(kExitUsage, error);
  // With --tls-ca and no ':' in --broker, the port becomes 8883. "host:1883" keeps its 1883 even
  // with TLS.
  if (!o.caFile.empty() && !Q(o.broker).contains(QLatin1Char(':'))) m.port = 8883;
  m.caFile = Q(o.caFile);
  m.user = Q(o.user);
  if (!o.passwordFile.empty()) {
    QByteArray password;
    if (!ReadSecretFile(Q(o.passwordFile), password, error))
      return ctx.Fail(kExitUsage, QStringLiteral("--password-file: ") + error);
    m.password = QString::fromUtf8(password);
  }
  // Without reconnection, a dropped connection ends the command through connectionLost.
  m.reconnect = false;
  return kExitOk;
}

// Connects and runs `body` once connected; the loop ends when `body`'s work calls `done`.
// Returns the exit code given to `done`, or 1 when the broker cannot be reached in time.
int runConnected(TMqttClient& client, TCliContext& ctx, double timeout,
                 const std::function<void(std::function<void(int)> done)>& body,
                 const std::function<QString()>& whenAnsweredButTimedOut = {}) {
  // code starts as a controller failure, which is what the run returns if the loop ends without
  // done being called.
  QEventLoop loop;
  int code = kExitController;
  bool finished = false;
  // Only the first call counts. A later timeout or lost connection cannot overwrite a result
  // already given.
  auto done = [&](int c) {
    if (finished) return;
    finished = true;
    code = c;
    loop.quit();
  };
  // body runs on the connected signal, from inside the event loop, and receives done to end the
  // run.
  QObject::connect(&client, &TMqttClient::connected, &loop, [&] { body(done); });
  QObject::connect(&client, &TMqttClient::connectionLost, &loop, [&](const QString& reason) {
    if (!finished) done(ctx.Fail(kExitController, reason));
  });
  QTimer limit;
  limit.setSingleShot(true);
  // Connected but unfinished: the caller's text when one was given, else "no answer". Not
  // connected: "cannot reach".
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    if (client.IsConnected() && whenAnsweredButTimedOut)
      return done(ctx.Fail(kExitController, whenAnsweredButTimedOut()));
    done(ctx.Fail(kExitController,
                  client.IsConnected()
                      ? QStringLiteral("no answer from the broker in %1 s").arg(timeout)
                      : QStringLiteral("cannot reach the broker in %1 s").arg(timeout)));
  });
  QString error;
  // A client that cannot start is reported as bad usage, before the time limit starts.
  if (!client.Start(&error)) return ctx.Fail(kExitUsage, error);
  limit.start(int(timeout * 1000));
  // exec is skipped when done already ran, since a quit before exec would not end the loop.
  if (!finished) loop.exec();
  // The client is stopped whichever way the run ended, timeout included.
  client.Stop();
  return code;
}

// Parsed publish options. at and atLocal exclude each other at registration, as do keyFile and
// keyDir, and sites and sitesFile.
struct TPublishOptions {
  TBrokerOptions broker;
  std::string program;
  std::vector<std::string> sites;
  std::vector<std::string> groups;
  std::string at;
  std::string atLocal;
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

// A switch-over time or an alert's end: ISO 8601 with its zone (Z or +HH:MM), so that every
// site reads the same moment.
bool parseZonedTime(const QString& text, QDateTime& t, QString& error) {
  // A date, 'T', hours and minutes, optional seconds with 1 to 3 decimals, then a required Z or
  // ±HH:MM. "06:00" alone or a time with no zone fails.
  static const QRegularExpression zoned(QStringLiteral(
      "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d(:\\d\\d(\\.\\d{1,3})?)?(Z|[+-]\\d\\d:\\d\\d)$"));
  if (!zoned.match(text).hasMatch()) {
    error = QStringLiteral(
                "\"%1\" is not a time with its zone (like 2026-12-24T06:00:00+01:00 or "
                "...Z)")
                .arg(text);
    return false;
  }
  // Converted to UTC so the range checks compare moments. Text of the right shape can still be
  // invalid, e.g. month 13, which is caught next.
  t = QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
  if (!t.isValid()) {
    error = QStringLiteral("\"%1\" is not a time").arg(text);
    return false;
  }
  return true;
}

// Group names on the command line: the same rule as site names, so no wildcard reaches a topic.
int checkGroupNames(const std::vector<std::string>& raw, QStringList& groups, TCliContext& ctx) {
  for (const std::string& g : raw) {
    const QString group = Q(g);
    if (!IsValidSiteName(group)) {
      return ctx.Fail(kExitUsage,
                      QStringLiteral("--group: \"%1\" is not a group name (letters, digits, '-', "
                                     "'_', '.')")
                          .arg(group));
    }
    if (!groups.contains(group)) groups.append(group);
  }
  return kExitOk;
}

// Validates targets, times, the program and keys, then publishes one retained QoS 1 envelope per
// target over one connection. It keeps at most eight in flight and prints the SHA-256 for each
// target the broker accepts.
int cmdPublish(const TPublishOptions& o, TCliContext& ctx) {
  QStringList sites;
  // Sites keep their first-seen order and are not repeated; names from --sites-file are appended
  // after them.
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
  QStringList groups;
  if (const int rc = checkGroupNames(o.groups, groups, ctx); rc != kExitOk) return rc;
  if (sites.isEmpty() && groups.isEmpty())
    return ctx.Fail(kExitUsage,
                    QStringLiteral("no site to publish to: give --site, --sites-file or --group"));
  const QDateTime published = QDateTime::currentDateTimeUtc();
  QDateTime at;
  if (!o.at.empty()) {
    if (!parseZonedTime(Q(o.at), at, error))
      return ctx.Fail(kExitUsage, QStringLiteral("--at: ") + error);
    // Up to 60 s in the past is accepted: a time 30 s ago passes, 61 s ago is refused.
    if (at < published.addSecs(-60))
      return ctx.Fail(kExitUsage, QStringLiteral("--at: %1 has passed").arg(Q(o.at)));
    if (at > published.addDays(365))
      return ctx.Fail(kExitUsage,
                      QStringLiteral("--at: %1 is more than a year ahead").arg(Q(o.at)));
  }
  const QString atLocal = Q(o.atLocal);
  if (!atLocal.isEmpty() && !IsValidLocalTime(atLocal))
    return ctx.Fail(kExitUsage,
                    QStringLiteral("--at-local: expected HH:MM, got \"%1\"").arg(atLocal));
  const QString path = Q(o.program);
  QFile file(path);
  // The size check runs only when the file opens. A file that cannot be read is left to Load below
  // for its message.
  if (file.open(QIODevice::ReadOnly) && file.size() > kDefaultMaxProgramBytes) {
    return ctx.Fail(kExitUsage, QStringLiteral("%1: larger than %2 MiB")
                                    .arg(path)
                                    .arg(kDefaultMaxProgramBytes / (1024 * 1024)));
  }
  // A damaged or foreign file is refused here as every command refuses it.
  TZYRPanels doc;
  if (const int rc = ctx.Load(path, doc); rc != kExitOk) return rc;
  if (doc.Count() == 0) return ctx.Fail(kExitUsage, QStringLiteral("%1: no panels").arg(path));
  // The bytes published are read from the file opened above, after Load has accepted its contents.
  const QByteArray program = file.readAll();
  // One key for every site, or each site's own key file in a folder.
  QByteArray commonKey;
  if (!o.keyFile.empty() && !ReadSecretFile(Q(o.keyFile), commonKey, error))
    return ctx.Fail(kExitUsage, QStringLiteral("--key-file: ") + error);
  // A group's sites all check the one envelope, signed with the common key, so per-site keys are
  // refused together with --group.
  if (!groups.isEmpty() && !o.keyDir.empty()) {
    return ctx.Fail(kExitUsage, QStringLiteral("--key-dir: a group's sites check one key; give "
                                               "--key-file for --group"));
  }
  std::map<QString, QByteArray> keys;
  for (const QString& site : sites) {
    // Each site starts with the common key; with --key-dir, its own SITE.key is read into the same
    // entry.
    keys[site] = commonKey;
    if (o.keyDir.empty()) continue;
    const QString keyPath = QDir(Q(o.keyDir)).filePath(site + QStringLiteral(".key"));
    if (!ReadSecretFile(keyPath, keys[site], error))
      return ctx.Fail(kExitUsage, QStringLiteral("--key-dir: ") + error);
  }
  TMqttOptions m;
  if (const int rc = makeMqttOptions(o.broker, ctx, m); rc != kExitOk) return rc;
  // The hash is of the exact file bytes in every envelope, the value publish prints and
  // fleet-status waits for.
  const QString sha = Sha256Hex(program);
  // Every target: its topic and its envelope (sites first, then groups).
  struct TTarget {
    QString name;  // the site, or "group:NAME"
    QString topic;
    TEnvelopeFields fields;
    QByteArray key;
  };
  std::vector<TTarget> targets;
  for (const QString& site : sites) {
    TEnvelopeFields fields;
    fields.site = site;
    fields.published = published;
    fields.at = at;
    fields.atLocal = atLocal;
    targets.push_back({site, QStringLiteral("lumivox/%1/program").arg(site), fields, keys[site]});
  }
  for (const QString& group : groups) {
    TEnvelopeFields fields;
    fields.group = group;
    fields.published = published;
    fields.at = at;
    fields.atLocal = atLocal;
    targets.push_back({QStringLiteral("group:") + group,
                       QStringLiteral("lumivox/group/%1/program").arg(group), fields, commonKey});
  }
  TMqttClient client(m);
  // Broker message id → topic, for each envelope not yet acknowledged.
  std::map<int, QString> waiting;  // message id -> target
  int refused = 0;
  int next = 0;
  // A few envelopes in flight at once: each holds a copy of the program until the broker has
  // acknowledged it, and a thousand copies of a large program would not fit in memory.
  constexpr size_t kInFlight = 8;
  return runConnected(client, ctx, o.broker.timeout, [&](std::function<void(int)> done) {
    // Tops the in-flight set up to eight. It runs once at the start and again after each
    // acknowledgement, so at most eight envelopes are outstanding.
    auto publishMore = [&, done] {
      while (waiting.size() < kInFlight && next < int(targets.size())) {
        const TTarget& t = targets[size_t(next++)];
        QString e;
        const int mid =
            client.Publish(t.topic, EncodeEnvelope(program, t.fields, t.key), 1, true, &e);
        // A failed publish sets next past the end so no later call sends anything, then ends the
        // run with a controller failure.
        if (mid < 0) {
          next = int(targets.size());
          return done(ctx.Fail(kExitController, QStringLiteral("%1: %2").arg(t.topic, e)));
        }
        waiting[mid] = t.topic;
      }
    };
    // Acknowledgements for ids not in waiting are ignored.
    QObject::connect(&client, &TMqttClient::published, [&, done, publishMore](int id, int reason) {
      const auto it = waiting.find(id);
      if (it == waiting.end()) return;
      const QString topic = it->second;
      waiting.erase(it);
      const QStringList levels = topic.split(QLatin1Char('/'));
      // "lumivox/SITE/program" has 3 levels and "lumivox/group/G/program" has 4, so levels[2] is
      // the group name for a group.
      const bool isGroup = levels.size() == 4;
      const QString site = isGroup ? QStringLiteral("group:") + levels[2] : levels[1];
      // Reason codes of 0x80 and up are refusals. A refusal is counted and noted, while the other
      // targets carry on.
      if (reason >= 0x80) {
        ++refused;
        ctx.Note(QStringLiteral("the broker refused %1 (reason %2: not authorised for this site?)")
                     .arg(topic)
                     .arg(reason));
      } else {
        // One site: the bare SHA-256, as scripts have always read it; many: SITE SHA a line,
        // which fleet-status --wait-for-published reads back.
        // A group's sites all take the same bytes: the bare SHA-256.
        ctx.out << (targets.size() == 1 || isGroup ? sha : site + QLatin1Char(' ') + sha) << "\n";
        ctx.out.flush();
        if (targets.size() == 1)
          ctx.Note(QStringLiteral("published %1 panel(s) to %2%3")
                       .arg(doc.Count())
                       .arg(topic)
                       .arg(at.isValid() ? QStringLiteral(" for %1").arg(at.toString(Qt::ISODate))
                            : atLocal.isEmpty()
                                ? QString()
                                : QStringLiteral(" for %1 at each site").arg(atLocal)));
      }
      // More envelopes are sent before the empty check, so the run ends only when nothing is
      // waiting and nothing is left to send.
      publishMore();
      if (!waiting.empty()) return;
      const int count = int(targets.size());
      if (count > 1) {
        ctx.Note(QStringLiteral("published %1 panel(s) to %2 of %3 %4")
                     .arg(doc.Count())
                     .arg(count - refused)
                     .arg(count)
                     .arg(groups.isEmpty() ? QStringLiteral("sites") : QStringLiteral("targets")));
      }
      // Exit 0 only when no target was refused; otherwise "N of M refused".
      done(refused > 0
               ? ctx.Fail(kExitController, QStringLiteral("%1 of %2 %3 refused")
                                               .arg(refused)
                                               .arg(count)
                                               .arg(groups.isEmpty() ? QStringLiteral("sites")
                                                                     : QStringLiteral("targets")))
               : kExitOk);
    });
    publishMore();
  });
}

// textOpt and minutesOpt tell given options from defaults: TEXT with --clear, and --for without
// --until.
struct TAlertOptions {
  TBrokerOptions broker;
  std::string text;
  std::vector<std::string> sites;
  std::vector<std::string> groups;
  std::string until;
  double minutes = 0;
  std::string colour = "red";
  bool clear = false;
  std::string keyFile;
  CLI::Option* textOpt = nullptr;
  CLI::Option* minutesOpt = nullptr;
};

// An alert is one retained message per target on lumivox/SITE/alert or lumivox/group/G/alert,
// with an MQTT 5 message expiry as well as its end in the (signed) envelope: the broker forgets it
// when it ends, and an agent that sees it late still knows when it ends.
int cmdAlert(const TAlertOptions& o, TCliContext& ctx) {
  QStringList sites;
  for (const std::string& raw : o.sites) {
    const QString site = Q(raw);
    if (!IsValidSiteName(site))
      return ctx.Fail(kExitUsage, QStringLiteral("--site: \"%1\" is not a site name").arg(site));
    if (!sites.contains(site)) sites.append(site);
  }
  QStringList groups;
  if (const int rc = checkGroupNames(o.groups, groups, ctx); rc != kExitOk) return rc;
  if (sites.isEmpty() && groups.isEmpty())
    return ctx.Fail(kExitUsage, QStringLiteral("give --site or --group"));
  // Trimmed, so a text of spaces counts as empty and is refused unless --clear is given.
  const QString text = Q(o.text).trimmed();
  if (o.clear && o.textOpt->count() > 0)
    return ctx.Fail(kExitUsage, QStringLiteral("--clear ends the alert: give no TEXT with it"));
  if (!o.clear && text.isEmpty())
    return ctx.Fail(kExitUsage, QStringLiteral("give the alert's TEXT (or --clear)"));
  // The length is counted in UTF-16 units, as QString::size counts them.
  if (text.size() > kMaxAlertChars) {
    return ctx.Fail(kExitUsage,
                    QStringLiteral("the text has %1 characters; an alert holds at most %2")
                        .arg(text.size())
                        .arg(kMaxAlertChars));
  }
  const QString colour = Q(o.colour).toLower();
  if (!IsAlertColour(colour))
    return ctx.Fail(kExitUsage, QStringLiteral("--colour: red, green or yellow"));
  const QDateTime published = QDateTime::currentDateTimeUtc();
  QDateTime until;
  QString error;
  if (!o.until.empty()) {
    if (!parseZonedTime(Q(o.until), until, error))
      return ctx.Fail(kExitUsage, QStringLiteral("--until: ") + error);
    if (until <= published)
      return ctx.Fail(kExitUsage, QStringLiteral("--until: %1 has passed").arg(Q(o.until)));
    if (until > published.addDays(365))
      return ctx.Fail(kExitUsage, QStringLiteral("--until: more than a year ahead"));
  } else if (o.minutesOpt->count() > 0) {
    // --for 1.5 gives 90000 ms. Without --until or --for, until stays invalid and the expiry is 0.
    until = published.addMSecs(qint64(o.minutes * 60000));
  }
  QByteArray key;
  if (!o.keyFile.empty() && !ReadSecretFile(Q(o.keyFile), key, error))
    return ctx.Fail(kExitUsage, QStringLiteral("--key-file: ") + error);
  TMqttOptions m;
  if (const int rc = makeMqttOptions(o.broker, ctx, m); rc != kExitOk) return rc;
  QStringList topics;
  QList<QByteArray> payloads;
  // Builds the topic and envelope for one target. A clear carries no text, end time or colour, and
  // a target has either a site or a group.
  auto add = [&](const QString& site, const QString& group) {
    TEnvelopeFields fields;
    fields.kind = o.clear ? TEnvelopeKind::AlertClear : TEnvelopeKind::Alert;
    fields.site = site;
    fields.group = group;
    fields.published = published;
    if (!o.clear) {
      fields.until = until;
      fields.colour = colour;
    }
    topics.append(group.isEmpty() ? QStringLiteral("lumivox/%1/alert").arg(site)
                                  : QStringLiteral("lumivox/group/%1/alert").arg(group));
    payloads.append(EncodeEnvelope(o.clear ? QByteArray() : text.toUtf8(), fields, key));
  };
  for (const QString& site : sites) add(site, {});
  for (const QString& group : groups) add({}, group);
  // The broker drops the alert at its end; the seconds are rounded up so it never goes early.
  const int expiry =
      until.isValid() ? int(std::max<qint64>(1, (published.msecsTo(until) + 999) / 1000)) : 0;
  TMqttClient client(m);
  std::map<int, QString> waiting;
  int refused = 0;
  // All the alerts are published at once from the connected handler, with no in-flight limit.
  return runConnected(client, ctx, o.broker.timeout, [&](std::function<void(int)> done) {
    QObject::connect(&client, &TMqttClient::published, [&, done](int id, int reason) {
      const auto it = waiting.find(id);
      if (it == waiting.end()) return;
      if (reason >= 0x80) {
        ++refused;
        ctx.Note(QStringLiteral("the broker refused %1 (reason %2: not authorised?)")
                     .arg(it->second)
                     .arg(reason));
      } else {
        ctx.Note(o.clear ? QStringLiteral("alert ended on %1").arg(it->second)
                         : QStringLiteral("alert on %1 until %2")
                               .arg(it->second, until.isValid() ? until.toString(Qt::ISODate)
                                                                : QStringLiteral("alert --clear")));
      }
      waiting.erase(it);
      // The run ends when the last acknowledgement arrives, failing when any target was refused.
      if (waiting.empty())
        done(refused > 0
                 ? ctx.Fail(kExitController,
                            QStringLiteral("%1 of %2 refused").arg(refused).arg(topics.size()))
                 : kExitOk);
    });
    for (int i = 0; i < topics.size(); ++i) {
      QString e;
      // A clear goes out retained with no expiry on the same topic, taking the retained alert's
      // place.
      const int mid = o.clear ? client.Publish(topics[i], payloads[i], 1, true, &e)
                              : client.PublishExpiring(topics[i], payloads[i], 1, true, expiry, &e);
      if (mid < 0)
        return done(ctx.Fail(kExitController, QStringLiteral("%1: %2").arg(topics[i], e)));
      waiting[mid] = topics[i];
    }
  });
}

// site defaults to "*", every site. timeoutOpt tells a given --timeout from the default.
struct TFleetStatusOptions {
  TBrokerOptions broker;
  std::string site = "*";
  std::string waitFor;
  std::string waitForPublished;
  std::string expect;
  std::string group;
  std::string previews;
  bool json = false;
  CLI::Option* timeoutOpt = nullptr;
};

// online holds at most the first 8 bytes of the site's online message.
struct TSiteReport {
  bool hasStatus = false;
  TSiteStatus status;
  QString online;  // "1", "0" or empty when never told
};

// 8 to 64 lowercase hex digits; callers lowercase the text before asking.
bool isShaPrefix(const QString& text) {
  static const QRegularExpression sha(QStringLiteral("^[0-9a-f]{8,64}$"));
  return sha.match(text).hasMatch();
}

// What publish printed: a bare SHA-256 (one site, or the same program for every site waited
// for) or "SITE SHA" lines, one per site.
bool readPublished(const QString& path, QString& common, std::map<QString, QString>& perSite,
                   QString& error) {
  // A bare SHA line sets the common program (the last such line wins), and a "SITE SHA" line sets
  // that site's program. Any other non-blank line fails with its line number.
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
  // exact when the pattern has none of * ? [; such a pattern must be a valid site name.
  const bool exact = !pattern.contains(QRegularExpression(QStringLiteral("[*?\\[]")));
  if (exact && !IsValidSiteName(pattern))
    return ctx.Fail(kExitUsage, QStringLiteral("--site: \"%1\" is not a site name").arg(pattern));
  static const QRegularExpression patternChars(QStringLiteral("^[A-Za-z0-9._*?\\[\\]!-]{1,64}$"));
  // Converted unanchored and then anchored as a whole, so "north-*" matches "north-1" but not
  // "x-north-1".
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
      pattern, QRegularExpression::UnanchoredWildcardConversion));
  const QRegularExpression whole(QRegularExpression::anchoredPattern(match.pattern()));
  if (!patternChars.match(pattern).hasMatch() || !whole.isValid()) {
    return ctx.Fail(kExitUsage, QStringLiteral("--site: \"%1\" is not a pattern of site names "
                                               "(letters, digits, '-', '_', '.', * ? [...])")
                                    .arg(pattern));
  }
  const QString group = Q(o.group);
  if (!group.isEmpty() && !IsValidSiteName(group))
    return ctx.Fail(kExitUsage, QStringLiteral("--group: \"%1\" is not a group name").arg(group));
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
    // A bare SHA-256 in the file becomes the program every site is waited for.
    if (!common.isEmpty()) wanted = common;
  }
  // The sites the operator counts on: those never seen are named, not silently left out.
  QStringList expected;
  if (!o.expect.empty() && !readSiteList(Q(o.expect), expected, error))
    return ctx.Fail(kExitUsage, QStringLiteral("--expect: ") + error);
  // Every site named in the published file is expected, so one that never reports is named.
  for (const auto& [site, sha] : wantedPerSite)
    if (!expected.contains(site)) expected.append(site);
  // An exact site is expected too, so its silence shows as "never reported".
  if (exact && !expected.contains(pattern)) expected.append(pattern);
  const bool waiting = !wanted.isEmpty() || !wantedPerSite.empty();
  // A site's own SHA from the file, falling back to the common one, which may be empty.
  auto wantedFor = [&](const QString& site) {
    const auto it = wantedPerSite.find(site);
    return it != wantedPerSite.end() ? it->second : wanted;
  };
  // Decides which sites' messages are kept. With per-site SHAs and no common one, only expected
  // sites count. Otherwise a site counts when it matches the pattern or is expected.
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
  std::map<QString, QString> onlineSeen;
  std::map<QString, QList<QPair<QString, QByteArray>>> previewFiles;  // site -> (PANEL/NAME, PNG)
  // Expected sites get an entry up front, so those never seen are reported with hasStatus false.
  for (const QString& site : expected) sites[site];

  // A site is settled when it reports the wanted program with no panel still pending, or says
  // it refused that program.
  auto settled = [&](const QString& site, const TSiteReport& r) {
    if (!r.hasStatus) return false;
    const QString want = wantedFor(site);
    if (want.isEmpty()) return true;
    // A site that refused the wanted program and does not run it is settled: wanted "abcd1234",
    // refused "abcd1234…", running "ffff…".
    if (r.status.refusedSha256.startsWith(want) && !r.status.sha256.startsWith(want)) return true;
    return r.status.sha256.startsWith(want) && !r.status.Pending();
  };
  auto unsettled = [&] {
    QStringList names;
    for (const auto& [name, r] : sites)
      if (!settled(name, r)) names.append(name);
    return names;
  };

  // When not waiting, each message restarts the 500 ms timer, and the command finishes once 500 ms
  // pass with no new message.
  QTimer quiet;  // the retained messages come right after the subscription
  quiet.setSingleShot(true);
  quiet.setInterval(500);
  int pendingSubs = 0;
  bool subscribedAll = false;
  std::function<void(int)> finish;
  // Does nothing until every subscription is acknowledged and finish is set. Then it either
  // restarts the quiet timer or, when waiting, finishes once every site is settled.
  auto check = [&] {
    if (!subscribedAll || !finish) return;
    if (!waiting) {
      quiet.start();
      return;
    }
    // With no site known at all, the command cannot finish early and runs until the time limit.
    if (!sites.empty() && unsettled().isEmpty()) finish(kExitOk);
  };
  QObject::connect(&quiet, &QTimer::timeout, [&] {
    if (finish) finish(kExitOk);
  });
  QObject::connect(
      &client, &TMqttClient::message, [&](const QString& topic, const QByteArray& payload, bool) {
        const QStringList parts = topic.split(QLatin1Char('/'));
        // lumivox/SITE/preview/PANEL/page-NN.png has 5 levels; levels 3 and 4 become
        // PANEL/page-NN.png.
        if (parts.size() == 5 && parts[2] == QLatin1String("preview")) {
          static const QRegularExpression panelLevel(QStringLiteral("^[0-9]{1,5}$"));
          static const QRegularExpression pageName(QStringLiteral("^page-[0-9]{2,5}\\.png$"));
          // Only names this command makes itself reach the disk.
          if (payload.isEmpty() || !IsValidSiteName(parts[1]) ||
              !panelLevel.match(parts[3]).hasMatch() || !pageName.match(parts[4]).hasMatch())
            return;
          // Previews stay in memory until the end and are written only for sites that remain in
          // the report.
          previewFiles[parts[1]].append({parts[3] + QLatin1Char('/') + parts[4], payload});
          return;
        }
        // Status and online topics have the form lumivox/SITE/KIND, and only counted sites are
        // kept.
        if (parts.size() != 3 || !counted(parts[1])) return;
        const QString name = parts[1];
        if (parts[2] == QLatin1String("online")) {
          // A group's sites are known by their status; the online flag waits.
          if (!group.isEmpty() && !sites.count(name)) {
            // With --group, an online flag for a site not yet known is held until its status shows
            // its groups.
            onlineSeen[name] = QString::fromUtf8(payload.left(8));
            return;
          }
          sites[name].online = QString::fromUtf8(payload.left(8));
        } else if (parts[2] == QLatin1String("status")) {
          TSiteStatus s;
          if (!TSiteStatus::FromJson(payload, s)) return;
          // A status from a site outside the group drops the site, unless it is expected.
          if (!group.isEmpty() && !s.groups.contains(group) && !expected.contains(name)) {
            sites.erase(name);
            return;
          }
          TSiteReport& r = sites[name];
          r.status = s;
          r.hasStatus = true;
          if (const auto it = onlineSeen.find(name); it != onlineSeen.end()) r.online = it->second;
        }
        check();
      });
  // Each acknowledgement lowers the count of pending subscriptions. Refused subscriptions only
  // warn, and the check runs once the last one is acknowledged.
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
  // A single exact site subscribes to its own topics; otherwise "+" takes every site and counted
  // filters them.
  const QString level = exact && expected.size() == 1 ? pattern : QStringLiteral("+");
  const int rc = runConnected(
      client, ctx, timeout,
      [&](std::function<void(int)> done) {
        finish = done;
        QStringList kinds{QStringLiteral("status"), QStringLiteral("online")};
        if (!o.previews.empty()) kinds.append(QStringLiteral("preview/+/+"));
        for (const QString& kind : kinds) {
          QString e;
          if (client.Subscribe(QStringLiteral("lumivox/%1/%2").arg(level, kind), 0, &e) < 0)
            return done(ctx.Fail(kExitController, e));
          ++pendingSubs;
        }
      },
      [&] {
        // Names at most 20 unsettled sites: 25 left prints 20 names and "and 5 more".
        const QStringList left = unsettled();
        return QStringLiteral("waited %1 s; not yet done: %2%3")
            .arg(timeout)
            .arg(left.mid(0, 20).join(QStringLiteral(", ")))
            .arg(left.size() > 20 ? QStringLiteral(" and %1 more").arg(left.size() - 20)
                                  : QString());
      });
  const bool timedOut = rc != kExitOk;
  // Without waiting, a normal end comes from the quiet timer, so a failure here comes from the
  // broker and has been printed.
  if (timedOut && !waiting) return rc;
  // The broker could not be reached or refused: its message has been printed.
  if (timedOut && sites.empty()) return rc;

  int code = kExitOk;
  QJsonArray json;
  // A site fails the command when it never reported, has no program, has a panel not "ok", refused
  // the wanted program or does not run it.
  for (const auto& [name, r] : sites) {
    if (o.json) {
      // online is true only for the flag "1"; "0" and never told both give false.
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
    if (!o.json) {
      for (const QString& note : StatusNotes(r.status)) {
        // A site's own program goes without saying.
        if (note.endsWith(QStringLiteral(" from lumivox/%1/program").arg(name))) continue;
        ctx.Note(QStringLiteral("%1: %2").arg(name, note));
      }
    }
    const QString want = wantedFor(name);
    // A refusal is noted when it concerns the wanted program, or any refusal when nothing is
    // waited for. It fails the command only when a program is waited for.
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
  if (!o.previews.empty()) {
    // DIR/SITE/PANEL/page-NN.png for the sites listed, as render writes a panel's pages.
    int written = 0;
    for (const auto& [name, files] : previewFiles) {
      if (!sites.count(name)) continue;
      for (const auto& [relative, png] : files) {
        const QString path = QDir(Q(o.previews)).filePath(name + QLatin1Char('/') + relative);
        QString e;
        // The site and panel folders are made first. The whole PNG must be written, or the command
        // fails on that file.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || ![&] {
              QFile f(path);
              return f.open(QIODevice::WriteOnly) && f.write(png) == png.size();
            }()) {
          return ctx.Fail(kExitController, QStringLiteral("--previews: cannot write %1").arg(path));
        }
        ++written;
      }
    }
    ctx.Note(QStringLiteral("%1 preview(s) saved in %2").arg(written).arg(Q(o.previews)));
  }
  // How far apart the signs of one publish finished: the first and the last sign done.
  if (waiting) {
    QDateTime first, last;
    int signs = 0;
    for (const auto& [name, r] : sites) {
      const QString want = wantedFor(name);
      if (!r.hasStatus || want.isEmpty() || !r.status.sha256.startsWith(want)) continue;
      for (const TPanelStatus& p : r.status.panels) {
        if (p.result != QLatin1String("ok") || !p.doneAt.isValid()) continue;
        ++signs;
        if (!first.isValid() || p.doneAt < first) first = p.doneAt;
        if (!last.isValid() || p.doneAt > last) last = p.doneAt;
      }
    }
    if (signs > 1) {
      ctx.Note(QStringLiteral("%1 signs done between %2 and %3 (spread %4 s)")
                   .arg(signs)
                   .arg(first.toString(Qt::ISODateWithMs), last.toString(Qt::ISODateWithMs))
                   .arg(double(first.msecsTo(last)) / 1000.0, 0, 'f', 3));
    }
  }
  // No site at all fails the command even when nothing else did.
  if (sites.empty())
    return ctx.Fail(kExitController,
                    group.isEmpty()
                        ? QStringLiteral("no site matching \"%1\" has reported").arg(pattern)
                        : QStringLiteral("no site of group \"%1\" has reported").arg(group));
  // A wait that timed out with no site in error still returns the timeout's code.
  if (timedOut && code == kExitOk) code = rc;
  return code;
}

}  // namespace

// Each command keeps its options in a shared_ptr captured by its callback, with ctx bound by
// reference through an init-capture.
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
    // --site and --sites-file exclude each other; --group can go with either.
    site->excludes(file);
    cmd->add_option("--group", o->groups,
                    "a group: every site in it takes the program, from one retained message "
                    "(repeatable)");
    auto* at = cmd->add_option("--at", o->at,
                               "the sites switch over at TIME (ISO 8601 with its zone); until then "
                               "their signs keep what they have");
    cmd->add_option("--at-local", o->atLocal,
                    "the sites switch over at HH:MM of each site's own time")
        ->excludes(at);
    addBrokerOptions(cmd, o->broker);
    auto* key = cmd->add_option("--key-file", o->keyFile,
                                "file holding the HMAC key the sites' agents check");
    // Per-site keys and one common key exclude each other.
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
    // The shown default "*" reports every site.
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
    cmd->add_option("--group", o->group, "only the sites of this group (and those of --expect)");
    cmd->add_option("--previews", o->previews,
                    "save the pictures of what every sign shows as DIR/SITE/PANEL/page-NN.png");
    cmd->add_flag("--json", o->json, "print the statuses as JSON");
  }
  {
    auto o = std::make_shared<TAlertOptions>();
    CLI::App* cmd = c.Add(
        "alert",
        "put one full-sign text page on every sign of a site or group at once; the program comes "
        "back when it ends",
        [o, &ctx = c.ctx] { return cmdAlert(*o, ctx); });
    o->textOpt = cmd->add_option("TEXT", o->text, "the text (at most 200 characters)");
    cmd->add_option("--site", o->sites, "a site (repeatable)");
    cmd->add_option("--group", o->groups, "a group of sites (repeatable)");
    auto* until =
        cmd->add_option("--until", o->until, "the alert ends at TIME (ISO 8601 with its zone)");
    // 0.05 minutes (3 s) up to 525600 minutes (365 days); --for excludes --until.
    o->minutesOpt = cmd->add_option("--for", o->minutes, "the alert ends after MINUTES")
                        ->check(CLI::Range(0.05, 525600.0))
                        ->excludes(until);
    cmd->add_option("--colour", o->colour, "red, green or yellow")->capture_default_str();
    cmd->add_flag("--clear", o->clear, "end the alert now: every sign gets its program back");
    cmd->add_option("--key-file", o->keyFile, "file holding the HMAC key the agents check");
    addBrokerOptions(cmd, o->broker);
    cmd->add_option("--timeout", o->broker.timeout, "seconds to wait for the broker")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 3600.0));
  }
}
