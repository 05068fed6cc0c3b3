// A real mosquitto broker on a free loopback port with a configuration written by the test,
// lumivox-agent processes, and a watcher that keeps the sites' latest retained reports.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "mqtt/mqtt_client.h"
#include "mqtt/site_status.h"

// Processes events until `done` holds or `ms` have passed.
bool WaitUntil(const std::function<bool()>& done, int ms);

// A free TCP port on 127.0.0.1 (nothing listens there when this returns).
quint16 FreeLoopbackPort();

struct BrokerUser {
  QString name;
  QString password;
};

class TestBroker {
 public:
  // `users` empty: anonymous access; otherwise a password file and `acl` (the ACL file's text).
  explicit TestBroker(QList<BrokerUser> users = {}, QString acl = {});
  ~TestBroker();
  // Serves TLS only, with this certificate and key.
  void UseTls(const QString& certFile, const QString& keyFile) {
    certFile_ = certFile;
    keyFile_ = keyFile;
  }
  bool Start(QString* error = nullptr);  // on the same port as before when restarted
  void Kill();                           // SIGKILL: nothing is saved
  quint16 Port() const { return port_; }
  QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  QString Log() const;

 private:
  QTemporaryDir dir_;
  QList<BrokerUser> users_;
  QString acl_;
  QString certFile_;
  QString keyFile_;
  quint16 port_ = 0;
  std::unique_ptr<QProcess> process_;
};

class AgentProcess {
 public:
  AgentProcess(const QStringList& args);
  ~AgentProcess();
  bool Started() const { return started_; }
  void Kill();       // SIGKILL
  bool Terminate();  // SIGTERM; true when it ended with exit 0
  QString Log();     // everything it printed so far

 private:
  QProcess process_;
  QByteArray log_;
  bool started_ = false;
};

// Subscribes to every site's status and online topics and keeps the latest of each.
class SiteWatcher {
 public:
  SiteWatcher(const QString& brokerAddress, const QString& user = {}, const QString& password = {});
  bool Connected() const { return client_->IsConnected(); }
  bool HasStatus(const QString& site) const { return statuses_.count(site) > 0; }
  TSiteStatus Status(const QString& site) const;
  QString Online(const QString& site) const;
  // Waits until the site reports `sha` with every panel ok.
  bool WaitAllOk(const QString& site, const QString& sha, int ms);

 private:
  std::unique_ptr<TMqttClient> client_;
  std::map<QString, TSiteStatus> statuses_;
  std::map<QString, QString> online_;
};

// A CA and a server certificate for 127.0.0.1 made with openssl in `dir`: ca.crt, server.crt,
// server.key. False when openssl fails.
bool MakeTestCertificates(const QString& dir);

// Publishes a raw payload retained at QoS 1 and waits for the broker's acknowledgement.
bool PublishRaw(const QString& brokerAddress, const QString& topic, const QByteArray& payload);
