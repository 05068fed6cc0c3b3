#include "agent/site_agent.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "link/fleet_sender.h"
#include "link/panel_link.h"
#include "model/document.h"
#include "model/program_file.h"
#include "render/page_refresh.h"

namespace {

const QString kStatusFile = QStringLiteral("status.json");
const QString kProgramsDir = QStringLiteral("programs");

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit()) return true;
  if (error != nullptr) *error = QStringLiteral("cannot write %1: %2").arg(path, f.errorString());
  return false;
}

// A program file starts with its panel count and the first panel's marker; anything else is a
// foreign file even when the loader could make something of it.
bool looksLikeProgram(const QByteArray& data) {
  if (data.size() < 2) return false;
  const int count = uchar(data[0]) | (uchar(data[1]) << 8);
  if (count == 0) return data.size() == 2;
  return data.mid(2, 9) == QByteArray("ZYR PANEL");
}

}  // namespace

TSiteAgent::TSiteAgent(TAgentOptions options, QTextStream& log, QObject* parent)
    : QObject(parent), options_(std::move(options)), log_(log), mqtt_(options_.mqtt) {
  retryTimer_.setSingleShot(true);
  connect(&retryTimer_, &QTimer::timeout, this, &TSiteAgent::schedule);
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
  log_ << "lumivox-agent: " << line << "\n";
  log_.flush();
}

bool TSiteAgent::Start(QString* error) {
  QDir dir(options_.stateDir);
  if (!dir.mkpath(kProgramsDir)) {
    if (error != nullptr)
      *error = QStringLiteral("--state: cannot create %1").arg(dir.filePath(kProgramsDir));
    return false;
  }
  status_.site = options_.site;
  QFile stored(dir.filePath(kStatusFile));
  if (stored.open(QIODevice::ReadOnly)) {
    TSiteStatus s;
    if (!TSiteStatus::FromJson(stored.read(1 << 20), s) || s.site != options_.site) {
      log(QStringLiteral("%1 is not this site's state; starting afresh").arg(stored.fileName()));
    } else if (!s.sha256.isEmpty() && !QFile::exists(programPath(s.sha256))) {
      log(QStringLiteral("the stored program %1 is missing; waiting for the broker's")
              .arg(s.sha256.left(12)));
    } else {
      status_ = s;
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
  if (!saveStatus()) {
    if (error != nullptr) *error = QStringLiteral("--state: %1 is not writable").arg(dir.path());
    return false;
  }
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
  if (mqtt_.IsConnected()) mqtt_.Publish(onlineTopic(), "0", 1, true);
  mqtt_.Stop();
  // A running send ends after the signs already sending; its end emits stopped().
  if (sender_) sender_->StopStarting();
  if (!working_) QMetaObject::invokeMethod(this, &TSiteAgent::stopped, Qt::QueuedConnection);
}

void TSiteAgent::onConnected() {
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

void TSiteAgent::takeProgram(const QByteArray& payload) {
  if (payload.isEmpty()) {
    log(QStringLiteral("the program topic was cleared; the signs keep what they have"));
    return;
  }
  const TEnvelopeCheck check =
      DecodeEnvelope(payload, options_.site, options_.key, options_.maxProgramBytes);
  if (!check.ok) return refuse(check.envelope.sha256, check.reason);
  const TProgramEnvelope& e = check.envelope;
  if (e.sha256 == status_.sha256) {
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
  TZYRPanels doc;
  const TProgramFileResult loaded = LoadProgramData(e.program, doc);
  if (!looksLikeProgram(e.program)) return refuse(e.sha256, QStringLiteral("not a program file"));
  if (!loaded.ok || loaded.damaged)
    return refuse(e.sha256, QStringLiteral("damaged program: %1").arg(loaded.message));
  if (doc.Count() == 0) return refuse(e.sha256, QStringLiteral("the program has no panels"));
  QString error;
  if (!writeAtomically(programPath(e.sha256), e.program, &error)) return refuse(e.sha256, error);

  TSiteStatus next;
  next.site = options_.site;
  next.sha256 = e.sha256;
  next.published = e.published;
  next.updated = QDateTime::currentDateTimeUtc();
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

void TSiteAgent::work() {
  // One send at a time; a program or a retry that comes meanwhile is picked up here again once
  // that send has ended.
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

void TSiteAgent::takeResult(const QString& sha, const TFleetPanelResult& r) {
  if (!r.started) return;
  if (status_.sha256 != sha || r.panel < 1 || r.panel > status_.panels.size()) return;
  TPanelStatus& p = status_.panels[r.panel - 1];
  p.result = r.ok ? QStringLiteral("ok") : QStringLiteral("failed");
  p.pages = r.pages;
  p.seconds = r.seconds;
  if (!r.version.isEmpty()) p.version = r.version;
  QStringList reasons = r.messages;
  if (!r.summary.isEmpty() && !reasons.contains(r.summary)) reasons.append(r.summary);
  p.reason = r.ok ? QString() : reasons.join(QStringLiteral("; ")).left(500);
  ++p.attempts;
  if (r.ok) {
    p.nextRetry = QDateTime();
  } else {
    // Doubling from the first delay, capped: a sign that is down for a day is tried every
    // few minutes, not every few seconds.
    qint64 delay = options_.retryMinMs;
    for (int i = 1; i < p.attempts && delay < options_.retryMaxMs; ++i) delay *= 2;
    delay = std::min<qint64>(delay, options_.retryMaxMs);
    p.nextRetry = QDateTime::currentDateTimeUtc().addMSecs(delay);
  }
  status_.updated = QDateTime::currentDateTimeUtc();
  log(StatusLine(options_.site, p) +
      (r.ok ? QString()
            : QStringLiteral(" (%1; try %2 at %3)")
                  .arg(p.reason.isEmpty() ? QStringLiteral("failed") : p.reason)
                  .arg(p.attempts + 1)
                  .arg(p.nextRetry.toString(Qt::ISODate))));
  saveStatus();
  publishStatus();
}

bool TSiteAgent::sendPanels(const QList<int>& panels) {
  const QString sha = status_.sha256;
  auto doc = std::make_unique<TZYRPanels>();
  const TProgramFileResult loaded = LoadProgramFile(programPath(sha), *doc);
  if (!loaded.ok || loaded.damaged) {
    // The stored copy went bad under us; the program is taken again when it is published again.
    log(QStringLiteral("program %1: the stored copy cannot be read: %2")
            .arg(sha.left(12), loaded.message));
    for (int n : panels) {
      TPanelStatus& p = status_.panels[n - 1];
      p.result = QStringLiteral("failed");
      p.reason = QStringLiteral("the stored program cannot be read");
      p.nextRetry = QDateTime();
    }
    saveStatus();
    publishStatus();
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
  connect(sender_.get(), &TFleetSender::finished, this, [this] {
    // The sender is still in its own signal: it goes once control is back in the event loop,
    // and the program it sent with it.
    sender_.release()->deleteLater();
    QTimer::singleShot(0, this, [doc = sendingDoc_.release()] { delete doc; });
    sendingSha_.clear();
    working_ = false;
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
  if (writeAtomically(QDir(options_.stateDir).filePath(kStatusFile), status_.ToJson(), &error))
    return true;
  log(error);
  return false;
}

void TSiteAgent::publishStatus() {
  if (mqtt_.IsConnected()) mqtt_.Publish(statusTopic(), status_.ToJson(), 1, true);
}
