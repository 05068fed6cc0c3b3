// TSiteAgent: the heart of lumivox-agent. It keeps the site's MQTT connection, takes programs
// from lumivox/SITE/program, checks and stores them in the state folder, sends them to every
// panel with the fleet sender (in this process, never waiting on a sign), retries failed signs and
// reports on lumivox/SITE/status and lumivox/SITE/online.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextStream>
#include <QTimer>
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
  QString stateDir;
  QByteArray key;  // empty: programs need no HMAC
  int jobs = 0;
  int retryMinMs = 5000;
  int retryMaxMs = 300000;
  qint64 maxProgramBytes = kDefaultMaxProgramBytes;
};

class TSiteAgent : public QObject {
  Q_OBJECT

 public:
  TSiteAgent(TAgentOptions options, QTextStream& log, QObject* parent = nullptr);
  ~TSiteAgent() override;

  // Reads the state folder (resuming a send that a stop or crash cut short) and starts the
  // connection; false with `error` when the state folder cannot be used.
  bool Start(QString* error);
  // Publishes "0" on the online topic and disconnects; a running send ends after the panels
  // already sending, then `stopped()` is emitted.
  void Shutdown();

  const TSiteStatus& Status() const { return status_; }

 signals:
  void stopped();

 private:
  QString programTopic() const;
  QString statusTopic() const;
  QString onlineTopic() const;
  QString programPath(const QString& sha) const;
  void log(const QString& line);

  void onConnected();
  void onConnectionLost(const QString& reason);
  void onMessage(const QString& topic, const QByteArray& payload, bool retained);
  void takeProgram(const QByteArray& payload);
  void refuse(const QString& sha, const QString& reason);

  void schedule();
  void work();
  // Starts a send of `panels` (1-based); false when none could start.
  bool sendPanels(const QList<int>& panels);
  void takeResult(const QString& sha, const TFleetPanelResult& result);
  void planRetry();
  void cleanPrograms();
  bool saveStatus();
  void publishStatus();

  TAgentOptions options_;
  QTextStream& log_;
  TMqttClient mqtt_;
  TSiteStatus status_;
  QTimer retryTimer_;
  bool scheduled_ = false;
  bool working_ = false;
  bool shuttingDown_ = false;
  bool refusalLogged_ = false;
  QString sendingSha_;  // the program of the running send, empty when none runs
  std::unique_ptr<TZYRPanels> sendingDoc_;
  std::unique_ptr<TFleetSender> sender_;
};
