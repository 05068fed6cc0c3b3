// TSiteAgent: the heart of lumivox-agent. It keeps the site's MQTT connection, takes programs
// from lumivox/SITE/program and from lumivox/group/GROUP/program of each of its groups (the newest
// publish wins, whichever topic it came on), checks and stores them in the state folder, holds a
// program with a switch-over time until then, sends to every panel with the fleet sender (in this
// process, never waiting on a sign), retries failed signs, puts an alert from lumivox/SITE/alert
// or lumivox/group/GROUP/alert over the program while it lasts, and reports on
// lumivox/SITE/status and lumivox/SITE/online.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QTimer>
#include <atomic>
#include <map>
#include <memory>

#include "mqtt/envelope.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/site_status.h"

class TFleetSender;
struct TFleetPanelResult;
class TZYRPanels;

struct TAgentOptions {
  TMqttOptions mqtt;
  QString site;
  QStringList groups;
  // PANEL (name or 1-based number) -> HOST:PORT or a serial device: the link this site's sign
  // has, in place of the program's.
  QList<QPair<QString, QString>> links;
  QString stateDir;
  QByteArray key;  // empty: programs need no HMAC
  int jobs = 0;
  int retryMinMs = 5000;
  int retryMaxMs = 300000;
  qint64 maxProgramBytes = kDefaultMaxProgramBytes;
  // Between sends every card is asked for its version this often; 0: never.
  int checkEveryMs = 5 * 60 * 1000;
};

class TSiteAgent : public QObject {
  Q_OBJECT

 public:
  TSiteAgent(TAgentOptions options, QTextStream& log, QObject* parent = nullptr);
  ~TSiteAgent() override;

  // Reads the state folder (resuming a send that a stop or crash cut short) and starts the
  // connection; false with `error` when the state folder cannot be used.
  bool Start(QString* error);
  // Publishes "0" on the online topic and disconnects; a running send is cut short (its panels
  // stay pending and are sent again at the next start), then `stopped()` is emitted.
  void Shutdown();

  const TSiteStatus& Status() const { return status_; }

 signals:
  void stopped();

 private:
  QString programTopic() const;
  QString alertTopic() const;
  QString groupTopic(const QString& group, const QString& kind) const;
  bool isProgramTopic(const QString& topic) const;
  bool isAlertTopic(const QString& topic) const;
  // The clock the switch-over times and alerts go by (the model's, which tests set).
  QDateTime now() const;
  QString statusTopic() const;
  QString onlineTopic() const;
  QString programPath(const QString& sha) const;
  void log(const QString& line);
  void flushRepeats();

  void onConnected();
  void onConnectionLost(const QString& reason);
  void onMessage(const QString& topic, const QByteArray& payload, bool retained);
  void takeProgram(const QString& topic, const QByteArray& payload);
  // Makes `bytes` the site's program (from `topic`, published at `published`) and sends it.
  void adopt(const QString& sha, const QDateTime& published, const QString& topic,
             const QByteArray& bytes, const TZYRPanels& doc);
  void takeAlert(const QString& topic, const QByteArray& payload);
  void endAlert(const QString& why);
  // Every sign is to get what the site shows now (its program, or the alert over it).
  void resendAll();
  // Switch-over times and alert ends: checked at least once a second, so a clock set forward
  // (or a wait through a suspend) is noticed.
  void checkClock();
  void armClock();
  // The program to send with the links of this site, the alert's page on every panel while
  // one lasts; null with `error` when the program cannot be read.
  std::unique_ptr<TZYRPanels> buildDoc(QString* error);
  void applyLinks(TZYRPanels& doc) const;
  // What the signs are to show: the program's SHA-256, or the alert over it.
  QString contentKey() const;
  void refuse(const QString& sha, const QString& reason);
  void deferProgram(const QString& topic, const QByteArray& payload, const QString& sha,
                    const QString& reason);
  bool ensureProgramStored(QString* error);

  void schedule();
  void work();
  // Starts a send of `panels` (1-based); false when none could start.
  bool sendPanels(const QList<int>& panels);
  void takeResult(const QString& sha, const TFleetPanelResult& result);
  void setResult(int panel, bool ok, const QString& reason, int pages, double seconds,
                 const QString& version);
  void planRetry();
  // Asks every card that is not being sent to for its version, on a thread of its own; a card
  // that stops answering is "offline since", and "back" when it answers again.
  void startCheck();
  void takeCheck(const QList<QPair<int, bool>>& answers);
  // Publishes the pictures of what panel `panel` (1-based) shows now, retained, and clears
  // those of pages it no longer has.
  void publishPreviews(int panel);
  void cleanPrograms();
  bool saveStatus();
  void publishStatus();

  TAgentOptions options_;
  QTextStream& log_;
  TMqttClient mqtt_;
  TSiteStatus status_;
  QTimer retryTimer_;
  // A program that could not be stored (full or read-only disk, folder gone) is taken up again
  // from here, with a doubling pause, without a new publish.
  QByteArray deferredPayload_;
  QString deferredTopic_;
  QTimer deferredTimer_;
  int deferredDelayMs_ = 0;
  // The program being sent, kept so that a state folder deleted under the agent can be
  // written again.
  QByteArray programBytes_;
  // The program waiting for its switch-over time (status_.scheduled*).
  QByteArray scheduledBytes_;
  QTimer clockTimer_;
  std::map<int, QString> subscriptions_;  // message id -> topic filter
  // The newest publish time accepted: an envelope published before it is an old program
  // (brought back by a broker or played again) and is refused.
  QDateTime newestPublished_;
  // A line logged again and again is written once, then with its count.
  QString lastLogLine_;
  int logRepeats_ = 0;
  QTimer repeatTimer_;
  QTimer checkTimer_;
  bool checking_ = false;
  std::shared_ptr<std::atomic<bool>> checkCancel_;
  bool scheduled_ = false;
  bool working_ = false;
  bool shuttingDown_ = false;
  bool refusalLogged_ = false;
  QString sendingKey_;  // contentKey() of the running send, empty when none runs
  std::unique_ptr<TZYRPanels> sendingDoc_;
  std::unique_ptr<TFleetSender> sender_;
};
