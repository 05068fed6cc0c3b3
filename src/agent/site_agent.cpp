#include "agent/site_agent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "agent/state_file.h"
#include "link/fleet_sender.h"
#include "link/panel_link.h"
#include "model/document.h"
#include "model/program_file.h"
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
    if (!deferredPayload_.isEmpty() && !shuttingDown_) takeProgram(deferredPayload_);
  });
  repeatTimer_.setSingleShot(true);
  repeatTimer_.setInterval(kRepeatReportMs);
  connect(&repeatTimer_, &QTimer::timeout, this, &TSiteAgent::flushRepeats);
  connect(&mqtt_, &TMqttClient::connected, this, &TSiteAgent::onConnected);
  connect(&mqtt_, &TMqttClient::connectionLost, this, &TSiteAgent::onConnectionLost);
  connect(&mqtt_, &TMqttClient::message, this, &TSiteAgent::onMessage);
  connect(&mqtt_, &TMqttClient::subscribed, this, [this](int, const QList<int>& granted) {
    for (int g : granted) {
      if (g >= 0x80)
        this->log(QStringLiteral("the broker refused the subscription to %1 (check the ACL)")
                      .arg(programTopic()));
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
      newestPublished_ = s.published;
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
  // A full disk does not keep the agent from running: the status still reaches the broker, and
  // the file is written again with the next change.
  saveStatus();
  QString mqttError;
  if (!mqtt_.Start(&mqttError)) {
    if (error != nullptr) *error = mqttError;
    return false;
  }
  schedule();
  return true;
}

void TSiteAgent::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  retryTimer_.stop();
  deferredTimer_.stop();
  flushRepeats();
  if (mqtt_.IsConnected()) mqtt_.Publish(onlineTopic(), "0", 1, true);
  mqtt_.Stop();
  // Every sign stops after the page it is sending; the send's end emits stopped().
  if (sender_) sender_->Cancel();
  if (!working_) QMetaObject::invokeMethod(this, &TSiteAgent::stopped, Qt::QueuedConnection);
}

void TSiteAgent::onConnected() {
  if (!mqtt_.ReconnectNote().isEmpty()) log(mqtt_.ReconnectNote());
  log(QStringLiteral("connected to the broker"));
  refusalLogged_ = false;
  QString error;
  if (mqtt_.Subscribe(programTopic(), 1, &error) < 0)
    log(QStringLiteral("cannot subscribe to %1: %2").arg(programTopic(), error));
  mqtt_.Publish(onlineTopic(), "1", 1, true);
  publishStatus();
}

void TSiteAgent::onConnectionLost(const QString& reason) {
  if (!shuttingDown_) log(reason + QStringLiteral("; trying again"));
}

void TSiteAgent::onMessage(const QString& topic, const QByteArray& payload, bool) {
  if (topic == programTopic() && !shuttingDown_) takeProgram(payload);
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

void TSiteAgent::deferProgram(const QByteArray& payload, const QString& sha,
                              const QString& reason) {
  const bool first = deferredPayload_ != payload;
  deferredPayload_ = payload;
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

void TSiteAgent::takeProgram(const QByteArray& payload) {
  if (payload.isEmpty()) {
    log(QStringLiteral("the program topic was cleared; the signs keep what they have"));
    return;
  }
  // A newer publish replaces one still waiting for the disk.
  if (payload != deferredPayload_) {
    deferredPayload_.clear();
    deferredTimer_.stop();
  }
  const TEnvelopeCheck check =
      DecodeEnvelope(payload, options_.site, options_.key, options_.maxProgramBytes);
  if (!check.ok) return refuse(check.envelope.sha256, check.reason);
  const TProgramEnvelope& e = check.envelope;
  if (e.sha256 == status_.sha256) {
    // The same bytes published again count with their newer time.
    if (e.published > newestPublished_) newestPublished_ = status_.published = e.published;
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
    return refuse(e.sha256, QStringLiteral("older than the program held, published %1")
                                .arg(e.published.toString(Qt::ISODateWithMs)));
  }
  const QDateTime now = QDateTime::currentDateTimeUtc();
  if (e.published > now.addSecs(kFutureToleranceSeconds)) {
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
    return deferProgram(payload, e.sha256, error);
  deferredPayload_.clear();
  deferredTimer_.stop();

  TSiteStatus next;
  next.site = options_.site;
  next.sha256 = e.sha256;
  next.published = e.published;
  next.updated = now;
  for (int i = 0; i < doc.Count(); ++i) {
    TPanelStatus p;
    p.name = doc.Get(i)->Name;
    p.link = LinkName(*doc.Get(i));
    next.panels.append(p);
  }
  const bool interrupting = !sendingSha_.isEmpty();
  // The signs already sending finish the old program; none starts it any more.
  if (sender_) sender_->StopStarting();
  status_ = next;
  newestPublished_ = e.published;
  programBytes_ = e.program;
  saveStatus();
  publishStatus();
  log(QStringLiteral("program %1 published %2: %3 panel(s)%4")
          .arg(e.sha256.left(12), e.published.toString(Qt::ISODate))
          .arg(doc.Count())
          .arg(interrupting ? QStringLiteral("; the running send ends first") : QString()));
  schedule();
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
  if (working_) return;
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
  if (!r.started || status_.sha256 != sha || r.panel < 1 || r.panel > status_.panels.size()) return;
  // A panel cut short by Cancel or a stop stays pending and is sent again.
  if (r.cancelled || (shuttingDown_ && !r.ok)) return;
  QStringList reasons = r.messages;
  if (!r.summary.isEmpty() && !reasons.contains(r.summary)) reasons.append(r.summary);
  setResult(r.panel, r.ok, reasons.join(QStringLiteral("; ")).left(500), r.pages, r.seconds,
            r.version);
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
    const QString reason = QStringLiteral("the stored program cannot be read: %1")
                               .arg(loaded.message.isEmpty() ? problem : loaded.message);
    for (int n : panels) setResult(n, false, reason, 0, 0, {});
    return false;
  }
  for (int n : panels) status_.panels[n - 1].nextRetry = QDateTime();
  QList<int> indexes;
  for (int n : panels)
    if (n <= doc->Count()) indexes.append(n - 1);
  sendingSha_ = sha;
  working_ = true;
  sendingDoc_ = std::move(doc);
  sender_ = std::make_unique<TFleetSender>(*sendingDoc_);
  connect(sender_.get(), &TFleetSender::panelFinished, this,
          [this, sha](const TFleetPanelResult& r) { takeResult(sha, r); });
  connect(sender_.get(), &TFleetSender::finished, this, [this, sha, panels] {
    // The sender is still in its own signal: it goes once control is back in the event loop,
    // and the program it sent with it.
    sender_.release()->deleteLater();
    QTimer::singleShot(0, this, [doc = sendingDoc_.release()] { delete doc; });
    sendingSha_.clear();
    working_ = false;
    // A panel the send never took up (and no newer program or stop explains) is failed with a
    // retry time rather than left pending to be picked again at once.
    if (!shuttingDown_ && status_.sha256 == sha) {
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
  for (const QString& name : dir.entryList({QStringLiteral("*.zyr")}, QDir::Files))
    if (name != keep) dir.remove(name);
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
