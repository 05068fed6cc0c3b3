#include "agent/site_agent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>

#include "agent/previews.h"
#include "agent/state_file.h"
#include "link/fleet_sender.h"
#include "link/panel_link.h"
#include "link/panel_ops.h"
#include "link/serial_ports.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/program_file.h"
#include "model/text_items.h"
#include "model/zyr_unit.h"
#include "render/page_refresh.h"

namespace {

const QString kStatusFile = QStringLiteral("status.json");
const QString kProgramsDir = QStringLiteral("programs");

// An envelope published further ahead than this is refused: one from a publisher with a wrong
// clock would otherwise shut out every later program.
constexpr qint64 kFutureToleranceSeconds = 24 * 3600;
constexpr int kStoreRetryMinMs = 2000;
constexpr int kStoreRetryMaxMs = 60000;
// A repeated log line is counted and written once a minute at the most.
constexpr int kRepeatReportMs = 60000;

// A card that answered and then died is not one that could not be reached: its reason leads
// with where it stopped, without the headline "Cannot connect control card".
QString conciseReason(const QString& reason) {
  QStringList parts = reason.split(QStringLiteral("; "), Qt::SkipEmptyParts);
  const bool diedMidSend = std::any_of(parts.begin(), parts.end(), [](const QString& p) {
    return p.contains(QLatin1String("stopped answering"));
  });
  if (diedMidSend) parts.removeAll(QStringLiteral("Cannot connect control card"));
  return parts.join(QStringLiteral("; "));
}

// The next HH:MM of the site's own time at or after `from`.
QDateTime nextLocalTime(const QString& hhmm, const QDateTime& from) {
  const QTime t = QTime::fromString(hhmm, QStringLiteral("HH:mm"));
  const QDateTime local = from.toLocalTime();
  QDateTime due(local.date(), t, Qt::LocalTime);
  if (due < local) due = QDateTime(local.date().addDays(1), t, Qt::LocalTime);
  return due.toUTC();
}

int alertColourIndex(const QString& colour) {
  if (colour == QLatin1String("green")) return 2;
  if (colour == QLatin1String("yellow")) return 3;
  return 1;
}

// Doubling from `first`, capped at `most`, after `attempts` tries.
qint64 backoff(qint64 first, qint64 most, int attempts) {
  qint64 delay = first;
  for (int i = 1; i < attempts && delay < most; ++i) delay *= 2;
  return std::min(delay, most);
}

}  // namespace

TSiteAgent::TSiteAgent(TAgentOptions options, QTextStream& log, QObject* parent)
    : QObject(parent), options_(std::move(options)), log_(log), mqtt_(options_.mqtt) {
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &TSiteAgent::schedule);
  deferredTimer_.setSingleShot(true);
  connect(&deferredTimer_, &QTimer::timeout, this, [this] {
    if (!deferredPayload_.isEmpty() && !shuttingDown_)
      takeProgram(deferredTopic_, deferredPayload_);
  });
  clockTimer_.setSingleShot(true);
  // Sites switch over together: the time is met to the millisecond, not within 5 %.
  clockTimer_.setTimerType(Qt::PreciseTimer);
  connect(&clockTimer_, &QTimer::timeout, this, &TSiteAgent::checkClock);
  connect(&checkTimer_, &QTimer::timeout, this, &TSiteAgent::startCheck);
  repeatTimer_.setSingleShot(true);
  repeatTimer_.setInterval(kRepeatReportMs);
  connect(&repeatTimer_, &QTimer::timeout, this, &TSiteAgent::flushRepeats);
  connect(&mqtt_, &TMqttClient::connected, this, &TSiteAgent::onConnected);
  connect(&mqtt_, &TMqttClient::connectionLost, this, &TSiteAgent::onConnectionLost);
  connect(&mqtt_, &TMqttClient::message, this, &TSiteAgent::onMessage);
  connect(&mqtt_, &TMqttClient::subscribed, this, [this](int mid, const QList<int>& granted) {
    const auto it = subscriptions_.find(mid);
    const QString filter = it != subscriptions_.end() ? it->second : programTopic();
    if (it != subscriptions_.end()) subscriptions_.erase(it);
    for (int g : granted) {
      if (g >= 0x80)
        this->log(QStringLiteral("the broker refused the subscription to %1 (check the ACL)")
                      .arg(filter));
    }
  });
  // MQTT 5 brokers answer a publish that the ACL forbids with a refusal; the status would
  // otherwise vanish without a word.
  connect(&mqtt_, &TMqttClient::published, this, [this](int, int reason) {
    if (reason < 0x80 || refusalLogged_) return;
    refusalLogged_ = true;
    this->log(QStringLiteral("the broker refused this agent's report on lumivox/%1/ (reason %2: "
                             "is --site right for this user? check the ACL)")
                  .arg(options_.site)
                  .arg(reason));
  });
}

TSiteAgent::~TSiteAgent() = default;

QString TSiteAgent::programTopic() const {
  return QStringLiteral("lumivox/%1/program").arg(options_.site);
}
QString TSiteAgent::alertTopic() const {
  return QStringLiteral("lumivox/%1/alert").arg(options_.site);
}
QString TSiteAgent::groupTopic(const QString& group, const QString& kind) const {
  return QStringLiteral("lumivox/group/%1/%2").arg(group, kind);
}
bool TSiteAgent::isProgramTopic(const QString& topic) const {
  if (topic == programTopic()) return true;
  for (const QString& g : options_.groups)
    if (topic == groupTopic(g, QStringLiteral("program"))) return true;
  return false;
}
bool TSiteAgent::isAlertTopic(const QString& topic) const {
  if (topic == alertTopic()) return true;
  for (const QString& g : options_.groups)
    if (topic == groupTopic(g, QStringLiteral("alert"))) return true;
  return false;
}
QDateTime TSiteAgent::now() const { return Now().toUTC(); }

QString TSiteAgent::statusTopic() const {
  return QStringLiteral("lumivox/%1/status").arg(options_.site);
}
QString TSiteAgent::onlineTopic() const {
  return QStringLiteral("lumivox/%1/online").arg(options_.site);
}
QString TSiteAgent::programPath(const QString& sha) const {
  return QDir(options_.stateDir).filePath(kProgramsDir + QLatin1Char('/') + sha + ".zyr");
}

void TSiteAgent::log(const QString& line) {
  if (line == lastLogLine_) {
    ++logRepeats_;
    if (!repeatTimer_.isActive()) repeatTimer_.start();
    return;
  }
  flushRepeats();
  lastLogLine_ = line;
  log_ << "lumivox-agent: " << line << "\n";
  log_.flush();
}

void TSiteAgent::flushRepeats() {
  repeatTimer_.stop();
  if (logRepeats_ == 0) return;
  log_ << "lumivox-agent: (the line before came " << logRepeats_ << " more time"
       << (logRepeats_ == 1 ? "" : "s") << ")\n";
  log_.flush();
  logRepeats_ = 0;
}

bool TSiteAgent::Start(QString* error) {
  QDir dir(options_.stateDir);
  if (!dir.mkpath(kProgramsDir)) {
    if (error != nullptr)
      *error = QStringLiteral("--state: cannot create %1").arg(dir.filePath(kProgramsDir));
    return false;
  }
  if (!QFileInfo(dir.path()).isWritable()) {
    if (error != nullptr) *error = QStringLiteral("--state: %1 is not writable").arg(dir.path());
    return false;
  }
  status_.site = options_.site;
  QFile stored(dir.filePath(kStatusFile));
  if (stored.open(QIODevice::ReadOnly)) {
    TSiteStatus s;
    if (!TSiteStatus::FromJson(stored.read(1 << 20), s) || s.site != options_.site) {
      log(QStringLiteral("%1 is not this site's state; starting afresh").arg(stored.fileName()));
    } else {
      // Even without its program the time stands: an older program is never taken.
      newestPublished_ = std::max(s.published, s.scheduledPublished);
      QFile program(programPath(s.sha256));
      if (!s.sha256.isEmpty() &&
          (!program.open(QIODevice::ReadOnly) || Sha256Hex(program.readAll()) != s.sha256)) {
        log(QStringLiteral("the stored program %1 is missing; waiting for the broker's")
                .arg(s.sha256.left(12)));
      } else {
        status_ = s;
        if (program.isOpen()) {
          program.seek(0);
          programBytes_ = program.readAll();
        }
        if (status_.topic.isEmpty() && !status_.sha256.isEmpty()) status_.topic = programTopic();
        if (!status_.scheduledSha256.isEmpty()) {
          QFile scheduled(programPath(status_.scheduledSha256));
          if (scheduled.open(QIODevice::ReadOnly)) scheduledBytes_ = scheduled.readAll();
          if (Sha256Hex(scheduledBytes_) != status_.scheduledSha256) {
            log(QStringLiteral("the stored program %1 scheduled for %2 is missing; waiting for "
                               "the broker's")
                    .arg(status_.scheduledSha256.left(12),
                         status_.scheduledFor.toString(Qt::ISODate)));
            status_.scheduledSha256.clear();
            scheduledBytes_.clear();
            // Taken again when the broker brings it back.
            newestPublished_ = status_.published;
          }
        }
        // Panels cut short by a stop or a crash are sent again; failed ones at their retry time.
        for (TPanelStatus& p : status_.panels) {
          if (p.result == QLatin1String("failed") && !p.nextRetry.isValid())
            p.nextRetry = QDateTime::currentDateTimeUtc();
        }
        if (!status_.sha256.isEmpty()) {
          log(QStringLiteral("resuming with program %1 (%2 panels)")
                  .arg(status_.sha256.left(12))
                  .arg(status_.panels.size()));
        }
      }
    }
  }
  status_.groups = options_.groups;
  // A switch-over time or an alert's end passed while the agent was not running.
  checkClock();
  // A full disk does not keep the agent from running: the status still reaches the broker, and
  // the file is written again with the next change.
  saveStatus();
  QString mqttError;
  if (!mqtt_.Start(&mqttError)) {
    if (error != nullptr) *error = mqttError;
    return false;
  }
  if (options_.checkEveryMs > 0) checkTimer_.start(options_.checkEveryMs);
  schedule();
  return true;
}

void TSiteAgent::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  retryTimer_.stop();
  deferredTimer_.stop();
  clockTimer_.stop();
  checkTimer_.stop();
  if (checkCancel_) *checkCancel_ = true;
  flushRepeats();
  if (mqtt_.IsConnected()) mqtt_.Publish(onlineTopic(), "0", 1, true);
  mqtt_.Stop();
  // Every sign stops after the page it is sending; the send's end emits stopped().
  if (sender_) sender_->Cancel();
  // A running check ends after the card it is asking; its end emits stopped().
  if (!working_ && !checking_)
    QMetaObject::invokeMethod(this, &TSiteAgent::stopped, Qt::QueuedConnection);
}

void TSiteAgent::onConnected() {
  if (!mqtt_.ReconnectNote().isEmpty()) log(mqtt_.ReconnectNote());
  log(QStringLiteral("connected to the broker"));
  refusalLogged_ = false;
  QStringList filters{programTopic(), alertTopic()};
  for (const QString& g : options_.groups)
    filters << groupTopic(g, QStringLiteral("program")) << groupTopic(g, QStringLiteral("alert"));
  subscriptions_.clear();
  for (const QString& filter : filters) {
    QString error;
    const int mid = mqtt_.Subscribe(filter, 1, &error);
    if (mid < 0)
      log(QStringLiteral("cannot subscribe to %1: %2").arg(filter, error));
    else
      subscriptions_[mid] = filter;
  }
  mqtt_.Publish(onlineTopic(), "1", 1, true);
  publishStatus();
}

void TSiteAgent::onConnectionLost(const QString& reason) {
  if (!shuttingDown_) log(reason + QStringLiteral("; trying again"));
}

void TSiteAgent::onMessage(const QString& topic, const QByteArray& payload, bool) {
  if (shuttingDown_) return;
  if (isProgramTopic(topic))
    takeProgram(topic, payload);
  else if (isAlertTopic(topic))
    takeAlert(topic, payload);
}

void TSiteAgent::refuse(const QString& sha, const QString& reason) {
  log(QStringLiteral("program %1 refused: %2")
          .arg(sha.isEmpty() ? QStringLiteral("(unknown)") : sha.left(12), reason));
  status_.refusedSha256 = sha;
  status_.refusedReason = reason;
  status_.refusedAt = QDateTime::currentDateTimeUtc();
  status_.updated = status_.refusedAt;
  saveStatus();
  publishStatus();
}

void TSiteAgent::deferProgram(const QString& topic, const QByteArray& payload, const QString& sha,
                              const QString& reason) {
  const bool first = deferredPayload_ != payload;
  deferredPayload_ = payload;
  deferredTopic_ = topic;
  deferredDelayMs_ = first ? kStoreRetryMinMs : std::min(deferredDelayMs_ * 2, kStoreRetryMaxMs);
  deferredTimer_.start(deferredDelayMs_);
  const QString text = QStringLiteral("cannot store the program: %1; trying again").arg(reason);
  if (!first && status_.refusedReason == text) return;
  log(QStringLiteral("program %1: %2").arg(sha.left(12), text));
  status_.refusedSha256 = sha;
  status_.refusedReason = text;
  status_.refusedAt = QDateTime::currentDateTimeUtc();
  status_.updated = status_.refusedAt;
  saveStatus();
  publishStatus();
}

void TSiteAgent::takeProgram(const QString& topic, const QByteArray& payload) {
  if (payload.isEmpty()) {
    log(QStringLiteral("%1 was cleared; the signs keep what they have").arg(topic));
    return;
  }
  // A newer publish replaces one still waiting for the disk.
  if (payload != deferredPayload_) {
    deferredPayload_.clear();
    deferredTimer_.stop();
  }
  const TEnvelopeCheck check = DecodeEnvelope(payload, options_.site, options_.groups, options_.key,
                                              options_.maxProgramBytes);
  if (!check.ok) return refuse(check.envelope.sha256, check.reason);
  const TProgramEnvelope& e = check.envelope;
  if (e.kind != TEnvelopeKind::Program)
    return refuse(e.sha256, QStringLiteral("an alert came on the program topic %1").arg(topic));
  // A group's program belongs on that group's topic: one who may write to another group's topic
  // cannot pass it off there.
  const QString expected =
      e.group.isEmpty() ? programTopic() : groupTopic(e.group, QStringLiteral("program"));
  if (topic != expected) {
    return refuse(e.sha256, QStringLiteral("the program for %1 came on %2")
                                .arg(e.group.isEmpty() ? QStringLiteral("site ") + e.site
                                                       : QStringLiteral("group ") + e.group,
                                     topic));
  }
  if (e.sha256 == status_.scheduledSha256 && e.published == status_.scheduledPublished) {
    log(QStringLiteral("program %1 is the one scheduled for %2")
            .arg(e.sha256.left(12), status_.scheduledFor.toString(Qt::ISODate)));
    return;
  }
  // The program held, brought again (a reconnect, a restart after its switch-over) or published
  // again: the signs have it already.
  if (e.sha256 == status_.sha256) {
    // The same bytes published again count with their newer time, from their topic; a program
    // still waiting for its time is older and goes.
    if (e.published > newestPublished_) {
      newestPublished_ = status_.published = e.published;
      status_.topic = topic;
      if (!status_.scheduledSha256.isEmpty() && status_.scheduledPublished < e.published) {
        log(QStringLiteral("program %1 scheduled for %2 is dropped: a newer publish came")
                .arg(status_.scheduledSha256.left(12), status_.scheduledFor.toString(Qt::ISODate)));
        status_.scheduledSha256.clear();
        scheduledBytes_.clear();
      }
      saveStatus();
      publishStatus();
    }
    if (status_.Pending()) {
      log(QStringLiteral("program %1 is the one being sent").arg(e.sha256.left(12)));
      return;
    }
    if (!status_.Failing()) {
      log(QStringLiteral("program %1 is the one already sent").arg(e.sha256.left(12)));
      return;
    }
    log(QStringLiteral("program %1 again: retrying the failed signs now").arg(e.sha256.left(12)));
    for (TPanelStatus& p : status_.panels)
      if (p.result == QLatin1String("failed")) p.nextRetry = QDateTime::currentDateTimeUtc();
    schedule();
    return;
  }
  // A broker that lost its newest retained message, or an old envelope played again, must not
  // take the signs back: a deliberate return to an old program is a new publish of its bytes.
  if (newestPublished_.isValid() && e.published <= newestPublished_) {
    // The site's own program and its groups' come in any order: the older one is simply not
    // the site's program. On the topic the program held came from, it is a step back.
    const QString heldTopic =
        status_.scheduledSha256.isEmpty() ? status_.topic : status_.scheduledTopic;
    if (!heldTopic.isEmpty() && topic != heldTopic) {
      log(QStringLiteral("program %1 from %2, published %3, is older than the one held from %4; "
                         "kept that one")
              .arg(e.sha256.left(12), topic, e.published.toString(Qt::ISODateWithMs), heldTopic));
      return;
    }
    return refuse(e.sha256, QStringLiteral("older than the program held, published %1")
                                .arg(e.published.toString(Qt::ISODateWithMs)));
  }
  const QDateTime realNow = QDateTime::currentDateTimeUtc();
  if (e.published > realNow.addSecs(kFutureToleranceSeconds)) {
    return refuse(e.sha256, QStringLiteral("published in the future (%1): check the publisher's "
                                           "clock")
                                .arg(e.published.toString(Qt::ISODate)));
  }
  TZYRPanels doc;
  const TProgramFileResult loaded = LoadProgramData(e.program, doc);
  if (!LooksLikeProgramData(e.program))
    return refuse(e.sha256, QStringLiteral("not a program file"));
  if (!loaded.ok || loaded.damaged)
    return refuse(e.sha256, QStringLiteral("damaged program: %1").arg(loaded.message));
  if (doc.Count() == 0) return refuse(e.sha256, QStringLiteral("the program has no panels"));
  QString error;
  if (!WriteStateFile(programPath(e.sha256), e.program, &error))
    return deferProgram(topic, payload, e.sha256, error);
  deferredPayload_.clear();
  deferredTimer_.stop();

  const QDateTime due = e.atLocal.isEmpty() ? e.at : nextLocalTime(e.atLocal, e.published);
  if (due.isValid() && due > now()) {
    // Kept until its time; the signs go on with what they have.
    if (!status_.scheduledSha256.isEmpty()) {
      log(QStringLiteral("program %1 scheduled for %2 is replaced by a newer publish")
              .arg(status_.scheduledSha256.left(12), status_.scheduledFor.toString(Qt::ISODate)));
    }
    status_.scheduledSha256 = e.sha256;
    status_.scheduledFor = due;
    status_.scheduledPublished = e.published;
    status_.scheduledTopic = topic;
    status_.updated = realNow;
    scheduledBytes_ = e.program;
    newestPublished_ = e.published;
    saveStatus();
    publishStatus();
    log(QStringLiteral("program %1 from %2 published %3: scheduled for %4")
            .arg(e.sha256.left(12), topic, e.published.toString(Qt::ISODate),
                 due.toString(Qt::ISODate)));
    armClock();
    return;
  }
  if (!status_.scheduledSha256.isEmpty()) {
    log(QStringLiteral("program %1 scheduled for %2 is dropped: a newer publish came")
            .arg(status_.scheduledSha256.left(12), status_.scheduledFor.toString(Qt::ISODate)));
    status_.scheduledSha256.clear();
    scheduledBytes_.clear();
  }
  adopt(e.sha256, e.published, topic, e.program, doc);
}

void TSiteAgent::adopt(const QString& sha, const QDateTime& published, const QString& topic,
                       const QByteArray& bytes, const TZYRPanels& doc) {
  TSiteStatus next = status_;
  next.sha256 = sha;
  next.published = published;
  next.topic = topic;
  next.updated = QDateTime::currentDateTimeUtc();
  next.refusedSha256.clear();
  next.refusedReason.clear();
  next.refusedAt = QDateTime();
  next.panels.clear();
  for (int i = 0; i < doc.Count(); ++i) {
    TPanelStatus p;
    p.name = doc.Get(i)->Name;
    p.link = LinkName(*doc.Get(i));
    // The pictures on the broker are the sign's until its next send replaces them.
    if (i < status_.panels.size()) p.previews = status_.panels[i].previews;
    next.panels.append(p);
  }
  // The link this site's sign has, as the send will use it.
  for (const auto& [panel, link] : options_.links) {
    bool isNumber = false;
    const int n = panel.toInt(&isNumber);
    for (int i = 0; i < next.panels.size(); ++i)
      if (isNumber ? n == i + 1 : next.panels[i].name == panel) next.panels[i].link = link;
  }
  const bool interrupting = !sendingKey_.isEmpty();
  // The signs already sending finish the old program; none starts it any more.
  if (sender_) sender_->StopStarting();
  status_ = next;
  newestPublished_ = std::max(newestPublished_, published);
  programBytes_ = bytes;
  saveStatus();
  publishStatus();
  log(QStringLiteral("program %1 published %2: %3 panel(s)%4%5")
          .arg(sha.left(12), published.toString(Qt::ISODate))
          .arg(doc.Count())
          .arg(topic == programTopic() ? QString() : QStringLiteral(" from ") + topic)
          .arg(interrupting ? QStringLiteral("; the running send ends first") : QString()));
  if (status_.alert.Active())
    log(QStringLiteral("the alert stays on the signs; the program follows when it ends"));
  schedule();
}

void TSiteAgent::takeAlert(const QString& topic, const QByteArray& payload) {
  if (payload.isEmpty()) return;  // a retained alert removed from the broker
  const TEnvelopeCheck check =
      DecodeEnvelope(payload, options_.site, options_.groups, options_.key, 64 * 1024);
  if (!check.ok) {
    log(QStringLiteral("alert on %1 refused: %2").arg(topic, check.reason));
    status_.refusedSha256 = check.envelope.sha256;
    status_.refusedReason = QStringLiteral("alert refused: ") + check.reason;
    status_.refusedAt = QDateTime::currentDateTimeUtc();
    saveStatus();
    publishStatus();
    return;
  }
  const TProgramEnvelope& e = check.envelope;
  const QString expected =
      e.group.isEmpty() ? alertTopic() : groupTopic(e.group, QStringLiteral("alert"));
  if (e.kind == TEnvelopeKind::Program || topic != expected) {
    log(QStringLiteral("alert on %1 refused: it is not an alert for this topic").arg(topic));
    status_.refusedSha256 = e.sha256;
    status_.refusedReason = QStringLiteral("alert refused: not an alert for %1").arg(topic);
    status_.refusedAt = QDateTime::currentDateTimeUtc();
    saveStatus();
    publishStatus();
    return;
  }
  // Brought again by a reconnect, or an old one played again: taken once.
  if (status_.alertNewest.isValid() && e.published <= status_.alertNewest) return;
  status_.alertNewest = e.published;
  if (e.kind == TEnvelopeKind::AlertClear) {
    if (status_.alert.Active() && status_.alert.topic == topic) {
      endAlert(QStringLiteral("cleared"));
    } else {
      saveStatus();
    }
    return;
  }
  if (e.until.isValid() && e.until <= now()) {
    log(QStringLiteral("the alert from %1 ended at %2; not shown")
            .arg(topic, e.until.toString(Qt::ISODate)));
    saveStatus();
    return;
  }
  status_.alert.text = e.AlertText().trimmed();
  status_.alert.colour = e.colour.isEmpty() ? QStringLiteral("red") : e.colour;
  status_.alert.topic = topic;
  status_.alert.published = e.published;
  status_.alert.since = now();
  status_.alert.until = e.until;
  log(QStringLiteral("alert from %1 until %2 on %3 sign(s): %4")
          .arg(topic, e.until.isValid() ? e.until.toString(Qt::ISODate) : QStringLiteral("cleared"))
          .arg(status_.panels.size())
          .arg(status_.alert.text));
  if (status_.panels.isEmpty()) log(QStringLiteral("no program yet: the alert waits for one"));
  resendAll();
  armClock();
}

void TSiteAgent::endAlert(const QString& why) {
  log(QStringLiteral("the alert ended (%1); the signs get program %2 back")
          .arg(why, status_.sha256.left(12)));
  status_.alert = {};
  resendAll();
}

void TSiteAgent::resendAll() {
  if (sender_) sender_->StopStarting();
  for (TPanelStatus& p : status_.panels) {
    p.result = QStringLiteral("pending");
    p.reason.clear();
    p.attempts = 0;
    p.nextRetry = QDateTime();
  }
  status_.updated = QDateTime::currentDateTimeUtc();
  saveStatus();
  publishStatus();
  schedule();
}

void TSiteAgent::checkClock() {
  if (shuttingDown_) return;
  const QDateTime t = now();
  if (!status_.scheduledSha256.isEmpty() && status_.scheduledFor <= t) {
    const QString sha = status_.scheduledSha256;
    const QDateTime published = status_.scheduledPublished;
    const QString topic = status_.scheduledTopic;
    const QByteArray bytes = scheduledBytes_;
    status_.scheduledSha256.clear();
    scheduledBytes_.clear();
    TZYRPanels doc;
    const TProgramFileResult loaded = LoadProgramData(bytes, doc);
    if (Sha256Hex(bytes) != sha || !loaded.ok || loaded.damaged || doc.Count() == 0) {
      refuse(sha, QStringLiteral("the program scheduled for %1 cannot be read")
                      .arg(status_.scheduledFor.toString(Qt::ISODate)));
    } else {
      log(QStringLiteral("switch-over time %1 reached: program %2")
              .arg(status_.scheduledFor.toString(Qt::ISODate), sha.left(12)));
      adopt(sha, published, topic, bytes, doc);
    }
  }
  if (status_.alert.Active() && status_.alert.until.isValid() && status_.alert.until <= t)
    endAlert(QStringLiteral("its time is up"));
  armClock();
}

void TSiteAgent::armClock() {
  QDateTime next;
  if (!status_.scheduledSha256.isEmpty()) next = status_.scheduledFor;
  if (status_.alert.Active() && status_.alert.until.isValid() &&
      (!next.isValid() || status_.alert.until < next))
    next = status_.alert.until;
  if (!next.isValid() || shuttingDown_) {
    clockTimer_.stop();
    return;
  }
  clockTimer_.start(int(std::clamp<qint64>(now().msecsTo(next), 0, 1000)));
}

QString TSiteAgent::contentKey() const {
  if (status_.alert.Active())
    return QStringLiteral("alert:") + status_.alert.published.toString(Qt::ISODateWithMs) + ':' +
           status_.sha256;
  return status_.sha256;
}

void TSiteAgent::applyLinks(TZYRPanels& doc) const {
  for (const auto& [panel, link] : options_.links) {
    bool isNumber = false;
    const int n = panel.toInt(&isNumber);
    for (int i = 0; i < doc.Count(); ++i) {
      TZYRPanel& p = *doc.Get(i);
      if (isNumber ? n != i + 1 : p.Name != panel) continue;
      if (link.startsWith(QLatin1Char('/'))) {
        p.SetLinkType(TLinkType::Serial);
      } else {
        const int colon = link.lastIndexOf(QLatin1Char(':'));
        p.SetLinkType(TLinkType::Network);
        p.IPAddr = link.left(colon);
        p.IPPort = link.mid(colon + 1).toInt();
      }
    }
  }
}

std::unique_ptr<TZYRPanels> TSiteAgent::buildDoc(QString* error) {
  const QString sha = status_.sha256;
  // The file is for the next start; the send itself goes from the bytes held, so a full disk or
  // a deleted folder does not stop the signs from getting the program.
  QString problem;
  if (!ensureProgramStored(&problem)) log(problem);
  auto doc = std::make_unique<TZYRPanels>();
  const TProgramFileResult loaded = Sha256Hex(programBytes_) == sha
                                        ? LoadProgramData(programBytes_, *doc)
                                        : LoadProgramFile(programPath(sha), *doc);
  if (!loaded.ok || loaded.damaged) {
    if (error != nullptr) *error = loaded.message.isEmpty() ? problem : loaded.message;
    return nullptr;
  }
  if (status_.alert.Active()) {
    // One full-sign text page on every panel, in the panel's shape and on its link.
    for (int i = 0; i < doc->Count(); ++i) {
      TZYRPanel& panel = *doc->Get(i);
      panel.Units.Clear();
      panel.Partition.Clear();
      TZYRSendMsg* item = panel.Units.AddItem(Kinds::Text);
      if (item == nullptr) continue;
      static_cast<TZYRText*>(item)->Lines = status_.alert.text.split(QLatin1Char('\n'));
      item->Props.Colour() = uint8_t(alertColourIndex(status_.alert.colour));
    }
  }
  applyLinks(*doc);
  return doc;
}

void TSiteAgent::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    work();
  });
}

// One send at a time; a program or a retry that comes meanwhile is picked up here again once
// that send has ended. Every panel of a send ends ok, failed with a retry time, or pending under
// a newer program, so no send repeats without a reason.
void TSiteAgent::work() {
  if (working_ || checking_) return;
  retryTimer_.stop();
  if (!shuttingDown_) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<int> due;
    for (int i = 0; i < status_.panels.size(); ++i) {
      const TPanelStatus& p = status_.panels[i];
      if (p.result == QLatin1String("pending") ||
          (p.result == QLatin1String("failed") && p.nextRetry.isValid() && p.nextRetry <= now))
        due.append(i + 1);
    }
    if (!due.isEmpty() && sendPanels(due)) return;
  }
  cleanPrograms();
  if (shuttingDown_) {
    emit stopped();
    return;
  }
  planRetry();
}

bool TSiteAgent::ensureProgramStored(QString* error) {
  const QString path = programPath(status_.sha256);
  if (QFileInfo(path).isFile()) return true;
  // The state folder was deleted or emptied under the agent: the program is written again from
  // what it holds.
  if (programBytes_.isEmpty() || Sha256Hex(programBytes_) != status_.sha256) {
    if (error != nullptr) *error = QStringLiteral("the stored program %1 is gone").arg(path);
    return false;
  }
  if (!WriteStateFile(path, programBytes_, error)) return false;
  log(QStringLiteral("wrote %1 again").arg(path));
  return true;
}

void TSiteAgent::takeResult(const QString& sha, const TFleetPanelResult& r) {
  if (!r.started || contentKey() != sha || r.panel < 1 || r.panel > status_.panels.size()) return;
  // A panel cut short by Cancel or a stop stays pending and is sent again.
  if (r.cancelled || (shuttingDown_ && !r.ok)) return;
  QStringList reasons = r.messages;
  if (!r.summary.isEmpty() && !reasons.contains(r.summary)) reasons.append(r.summary);
  setResult(r.panel, r.ok, reasons.join(QStringLiteral("; ")).left(500), r.pages, r.seconds,
            r.version);
  if (r.ok) publishPreviews(r.panel);
}

void TSiteAgent::publishPreviews(int panel) {
  if (!mqtt_.IsConnected() || panel < 1 || panel > status_.panels.size()) return;
  QString error;
  std::unique_ptr<TZYRPanels> doc = buildDoc(&error);
  if (!doc || panel > doc->Count()) return;
  const QString dir = QDir(options_.stateDir).filePath(QStringLiteral("previews/%1").arg(panel));
  QList<TPreviewPage> pages;
  if (!RenderPreviews(*doc->Get(panel - 1), dir, pages, &error))
    log(QStringLiteral("panel %1: previews: %2").arg(panel).arg(error));
  const QString base = QStringLiteral("lumivox/%1/preview/%2/").arg(options_.site).arg(panel);
  int published = 0;
  for (const TPreviewPage& page : pages) {
    if (published >= kMaxPreviewPages) break;
    if (page.png.size() > kMaxPreviewPageBytes) {
      log(QStringLiteral("panel %1: %2 is larger than %3 KiB; not published")
              .arg(panel)
              .arg(page.name)
              .arg(kMaxPreviewPageBytes / 1024));
      break;
    }
    mqtt_.Publish(base + page.name, page.png, 1, true);
    ++published;
  }
  // Pages the sign no longer holds: their retained pictures go.
  TPanelStatus& p = status_.panels[panel - 1];
  for (int n = published + 1; n <= p.previews; ++n)
    mqtt_.Publish(base + QStringLiteral("page-%1.png").arg(n, 2, 10, QLatin1Char('0')), {}, 1,
                  true);
  if (p.previews != published) {
    p.previews = published;
    saveStatus();
    publishStatus();
  }
}

void TSiteAgent::setResult(int panel, bool ok, const QString& reason, int pages, double seconds,
                           const QString& version) {
  TPanelStatus& p = status_.panels[panel - 1];
  p.result = ok ? QStringLiteral("ok") : QStringLiteral("failed");
  p.pages = pages;
  p.seconds = seconds;
  if (!version.isEmpty()) p.version = version;
  p.reason = ok ? QString() : conciseReason(reason);
  ++p.attempts;
  if (ok) {
    p.nextRetry = QDateTime();
    p.doneAt = QDateTime::currentDateTimeUtc();
    p.offlineSince = QDateTime();
  } else {
    // Doubling from the first delay, capped: a sign that is down for a day is tried every few
    // minutes, not every few seconds.
    p.nextRetry = QDateTime::currentDateTimeUtc().addMSecs(
        backoff(options_.retryMinMs, options_.retryMaxMs, p.attempts));
  }
  status_.updated = QDateTime::currentDateTimeUtc();
  log(StatusLine(options_.site, p) +
      (ok ? QString()
          : QStringLiteral(" (%1; try %2 at %3)")
                .arg(p.reason.isEmpty() ? QStringLiteral("failed") : p.reason)
                .arg(p.attempts + 1)
                .arg(p.nextRetry.toString(Qt::ISODate))));
  saveStatus();
  publishStatus();
}

bool TSiteAgent::sendPanels(const QList<int>& panels) {
  const QString sha = contentKey();
  QString problem;
  std::unique_ptr<TZYRPanels> doc = buildDoc(&problem);
  if (!doc) {
    const QString reason = QStringLiteral("the stored program cannot be read: %1").arg(problem);
    for (int n : panels) setResult(n, false, reason, 0, 0, {});
    return false;
  }
  for (int n : panels) status_.panels[n - 1].nextRetry = QDateTime();
  QList<int> indexes;
  for (int n : panels)
    if (n <= doc->Count()) indexes.append(n - 1);
  sendingKey_ = sha;
  working_ = true;
  sendingDoc_ = std::move(doc);
  sender_ = std::make_unique<TFleetSender>(*sendingDoc_);
  // Kept for the status with the result: how close together the signs of a switch-over began.
  connect(sender_.get(), &TFleetSender::panelStarted, this, [this, sha](int panel) {
    if (contentKey() == sha && panel >= 1 && panel <= status_.panels.size())
      status_.panels[panel - 1].startedAt = QDateTime::currentDateTimeUtc();
  });
  connect(sender_.get(), &TFleetSender::panelFinished, this,
          [this, sha](const TFleetPanelResult& r) { takeResult(sha, r); });
  connect(sender_.get(), &TFleetSender::finished, this, [this, sha, panels] {
    // The sender is still in its own signal: it goes once control is back in the event loop,
    // and the program it sent with it.
    sender_.release()->deleteLater();
    QTimer::singleShot(0, this, [doc = sendingDoc_.release()] { delete doc; });
    sendingKey_.clear();
    working_ = false;
    // A panel the send never took up (and no newer program or stop explains) is failed with a
    // retry time rather than left pending to be picked again at once.
    if (!shuttingDown_ && contentKey() == sha) {
      for (int n : panels) {
        if (n <= status_.panels.size() && status_.panels[n - 1].result == QLatin1String("pending"))
          setResult(n, false, QStringLiteral("the send could not be started"), 0, 0, {});
      }
    }
    schedule();
  });
  sender_->Start(indexes, options_.jobs, PagePicturesHook());
  return true;
}

void TSiteAgent::startCheck() {
  if (working_ || checking_ || shuttingDown_ || status_.panels.isEmpty()) return;
  QString error;
  std::shared_ptr<TZYRPanels> doc = buildDoc(&error);
  if (!doc) return;
  // Cards still waiting for their first send are reached by the send itself.
  QList<int> indexes;
  for (int i = 0; i < status_.panels.size() && i < doc->Count(); ++i)
    if (status_.panels[i].result != QLatin1String("pending")) indexes.append(i);
  if (indexes.isEmpty()) return;
  checking_ = true;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  checkCancel_ = cancel;
  auto answers = std::make_shared<QList<QPair<int, bool>>>();
  const int port = ComPort;
  const QString device = SerialPortName(ComPort);
  QThread* thread = QThread::create([doc, indexes, answers, cancel, port, device] {
    // One card after another: cards on one serial line must not be asked at once.
    for (int i : indexes) {
      if (*cancel) break;
      TZYRPanel& panel = *doc->Get(i);
      TLinkSession session(panel, port, device);
      session.Link().Cancel = cancel.get();
      const bool ok = OpenLink(panel) && GetHardWareVersion(panel);
      CloseLink(panel);
      answers->append({i + 1, ok});
    }
  });
  connect(thread, &QThread::finished, this, [this, thread, answers, doc] {
    thread->deleteLater();
    checking_ = false;
    checkCancel_.reset();
    if (shuttingDown_) {
      if (!working_) emit stopped();
      return;
    }
    takeCheck(*answers);
    schedule();
  });
  thread->start();
}

void TSiteAgent::takeCheck(const QList<QPair<int, bool>>& answers) {
  bool changed = false;
  for (const auto& [panel, answered] : answers) {
    if (panel > status_.panels.size()) continue;
    TPanelStatus& p = status_.panels[panel - 1];
    if (!answered && !p.offlineSince.isValid()) {
      p.offlineSince = now();
      log(QStringLiteral("%1 %2 %3 offline since %4 (no answer to the check)")
              .arg(options_.site, p.name, p.link, p.offlineSince.toString(Qt::ISODate)));
      changed = true;
    } else if (answered && p.offlineSince.isValid()) {
      log(QStringLiteral("%1 %2 %3 back (offline since %4)")
              .arg(options_.site, p.name, p.link, p.offlineSince.toString(Qt::ISODate)));
      p.offlineSince = QDateTime();
      changed = true;
    }
  }
  if (!changed) return;
  status_.updated = QDateTime::currentDateTimeUtc();
  saveStatus();
  publishStatus();
}

void TSiteAgent::planRetry() {
  QDateTime earliest;
  for (const TPanelStatus& p : status_.panels) {
    if (p.result != QLatin1String("failed") || !p.nextRetry.isValid()) continue;
    if (!earliest.isValid() || p.nextRetry < earliest) earliest = p.nextRetry;
  }
  if (!earliest.isValid()) return;
  const qint64 ms = QDateTime::currentDateTimeUtc().msecsTo(earliest);
  retryTimer_.start(int(std::clamp<qint64>(ms, 0, 24 * 3600 * 1000)));
}

void TSiteAgent::cleanPrograms() {
  QDir dir(QDir(options_.stateDir).filePath(kProgramsDir));
  const QString keep = status_.sha256 + ".zyr";
  const QString scheduled = status_.scheduledSha256 + ".zyr";
  for (const QString& name : dir.entryList({QStringLiteral("*.zyr")}, QDir::Files))
    if (name != keep && name != scheduled) dir.remove(name);
}

bool TSiteAgent::saveStatus() {
  QString error;
  if (WriteStateFile(QDir(options_.stateDir).filePath(kStatusFile), status_.ToJson(), &error))
    return true;
  log(error);
  return false;
}

void TSiteAgent::publishStatus() {
  if (mqtt_.IsConnected()) mqtt_.Publish(statusTopic(), status_.ToJson(), 1, true);
}
