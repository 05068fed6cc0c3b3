// A real mosquitto broker on a free loopback port with a configuration written by the test,
// lumivox-agent processes, and a watcher that keeps the sites' latest retained reports.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

#include "cli/cli_run.h"
#include "mqtt/mqtt_client.h"
#include "mqtt/site_status.h"
#include "sim/sim_server.h"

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
  // Lines added to the broker's configuration (before Start).
  void AddConfig(const QString& lines) { extraConfig_ += lines; }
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
  QString extraConfig_;
  QString certFile_;
  QString keyFile_;
  quint16 port_ = 0;
  std::unique_ptr<QProcess> process_;
};

class AgentProcess {
 public:
  // `program` empty: the lumivox-agent of this build.
  AgentProcess(const QStringList& args, const QString& program = {});
  ~AgentProcess();
  bool Started() const { return started_; }
  void Kill();       // SIGKILL
  bool Terminate();  // SIGTERM; true when it ended with exit 0
  QString Log();     // everything it printed so far
  qint64 Pid() const { return process_.processId(); }
  // User and system CPU time the process has used so far, in seconds (-1 when unknown).
  double CpuSeconds() const;
  // Sends SIGTERM and returns the milliseconds until it ended (-1: not within `ms`).
  qint64 TerminateTimed(int ms);
  int ExitCode() const { return process_.exitCode(); }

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

// A card that records every frame it receives.
struct RecordingSim {
  RecordingSim(quint16 port = 0) {
    sim::TSimServerOptions options;
    options.tcpPort = port;
    options.udp = false;
    server = std::make_unique<sim::TSimServerThread>(options);
    sim::TSimState s;
    s.params.Bytes[0] = 8;  // 64 x 16, one colour
    s.params.Bytes[1] = 2;
    s.params.Bytes[2] = 1;
    server->Controller().SetState(s);
    server->Controller().SetFrameObserver([this](const QByteArray& frame) {
      QMutexLocker lock(&mutex);
      frames.append(frame);
    });
    started = server->Start();
  }
  QList<QByteArray> TakeFrames() {
    QMutexLocker lock(&mutex);
    return std::exchange(frames, {});
  }
  int FrameCount() {
    QMutexLocker lock(&mutex);
    return int(frames.size());
  }
  QString Link() const { return QStringLiteral("127.0.0.1:%1").arg(server->TcpPort()); }
  QByteArray Page(int n) { return server->Controller().Page(n).data; }

  std::unique_ptr<sim::TSimServerThread> server;
  QMutex mutex;
  QList<QByteArray> frames;
  bool started = false;
};

inline QByteArray Utf16(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

class SiteAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QString error;
    ASSERT_TRUE(broker_.Start(&error)) << error.toStdString();
  }

  // A program with one panel per link, each holding `pages` text pages "<prefix><panel>-<n>".
  QString MakeProgram(const QString& name, const QStringList& links, const QString& prefix,
                      int pages = 1) {
    const QString path = dir_.filePath(name);
    EXPECT_EQ(RunCapture({"new", path, "--width", "64", "--height", "16"}).code, kExitOk);
    for (int i = 0; i < links.size(); ++i) {
      const QString panel = QString::number(i + 1);
      if (i > 0) {
        EXPECT_EQ(RunCapture({"add-panel", path, "--name", QStringLiteral("SIGN%1").arg(i + 1),
                              "--width", "64", "--height", "16", "--colour", "R"})
                      .code,
                  kExitOk);
      }
      EXPECT_EQ(RunCapture({"set-link", path, "--panel", panel, "--tcp", links[i]}).code, kExitOk);
      for (int n = 1; n <= pages; ++n) {
        EXPECT_EQ(RunCapture({"add-text", path, "--panel", panel,
                              QStringLiteral("%1%2-%3").arg(prefix).arg(i + 1).arg(n)})
                      .code,
                  kExitOk);
      }
    }
    return path;
  }

  QString StateDir(const QString& site) { return dir_.filePath("state-" + site); }

  std::unique_ptr<AgentProcess> StartAgent(const QString& site, QStringList extra = {}) {
    QStringList args{"--broker",        broker_.Address(),
                     "--site",          site,
                     "--state",         StateDir(site),
                     "--retry-min",     "0.3",
                     "--retry-max",     "1",
                     "--reconnect-max", "0.5"};
    auto agent = std::make_unique<AgentProcess>(args + extra);
    EXPECT_TRUE(agent->Started());
    return agent;
  }

  // lumivox-cli publish; returns the SHA-256 it printed (empty on failure).
  QString Publish(const QString& program, const QString& site, QStringList extra = {}) {
    const CliRun r = RunCapture(
        QStringList{"publish", program, "--broker", broker_.Address(), "--site", site} + extra);
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
    return r.out.trimmed();
  }

  QTemporaryDir dir_;
  TestBroker broker_;
};
