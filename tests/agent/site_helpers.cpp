/*
 * Test support for the agent tests: a polling wait that keeps the Qt event loop running, a
 * mosquitto broker run as a child process from a configuration written into its own directory, and
 * a wrapper for an agent process that keeps all its output. SiteWatcher subscribes to every site's
 * status and online topics and keeps the latest of each per site. MakeTestCertificates builds a CA
 * and a loopback server certificate with openssl, and PublishRaw sends one retained payload.
 * TestBroker keeps its port across Kill and Start, so a restarted broker appears at the same
 * address.
 */
#include "site_helpers.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// Each round pumps events for up to 20 ms and sleeps 5 ms, so MQTT and socket signals in this
// thread get handled while waiting. done is tried before the time check, so a limit of 0 still
// checks once. false means more than ms passed with done still false.
bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// Port 0 lets the system choose. The server closes on return, so the port is only likely to be
// free, and 0 means listening failed.
quint16 FreeLoopbackPort() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
  return s.serverPort();
}

TestBroker::TestBroker(QList<BrokerUser> users, QString acl)
    : users_(std::move(users)), acl_(std::move(acl)) {}

TestBroker::~TestBroker() { Kill(); }

bool TestBroker::Start(QString* error) {
  auto fail = [&](const QString& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  // The port is chosen only on the first Start, so a Start after Kill listens at the same address.
  if (port_ == 0) port_ = FreeLoopbackPort();
  QString conf = QStringLiteral("listener %1 127.0.0.1\n").arg(port_);
  // Started as root, mosquitto would drop to its own user, which cannot read the test's files.
  if (const passwd* me = getpwuid(getuid()); me != nullptr)
    conf += QStringLiteral("user %1\n").arg(QString::fromLocal8Bit(me->pw_name));
  conf += extraConfig_;
  if (!certFile_.isEmpty())
    conf += QStringLiteral("certfile %1\nkeyfile %2\n").arg(certFile_, keyFile_);
  // With no users, clients connect anonymously. Otherwise a password file and an ACL file are
  // written and anonymous access is turned off.
  if (users_.isEmpty()) {
    conf += "allow_anonymous true\n";
  } else {
    const QString passwords = dir_.filePath("passwords");
    // The file is made empty on every Start, so no users from an earlier Start stay in it and
    // mosquitto_passwd -b has a file to add to.
    QFile::remove(passwords);
    QFile(passwords).open(QIODevice::WriteOnly);
    for (const BrokerUser& u : users_) {
      if (QProcess::execute("mosquitto_passwd", {"-b", passwords, u.name, u.password}) != 0)
        return fail("mosquitto_passwd failed");
    }
    QFile aclFile(dir_.filePath("acl"));
    aclFile.open(QIODevice::WriteOnly);
    aclFile.write(acl_.toUtf8());
    aclFile.close();
    conf += QStringLiteral("allow_anonymous false\npassword_file %1\nacl_file %2\n")
                .arg(passwords, aclFile.fileName());
  }
  QFile confFile(dir_.filePath("mosquitto.conf"));
  if (!confFile.open(QIODevice::WriteOnly)) return fail("cannot write the configuration");
  confFile.write(conf.toUtf8());
  confFile.close();
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::MergedChannels);
  // The log is appended to, so output from before a restart stays readable.
  process_->setStandardOutputFile(dir_.filePath("broker.log"), QIODevice::Append);
  process_->start(QStringLiteral("/usr/sbin/mosquitto"), {"-c", confFile.fileName()});
  if (!process_->waitForStarted(5000)) return fail("mosquitto did not start");
  // A started process is not yet listening, so the broker counts as up only once a TCP connection
  // to the port succeeds.
  const bool up = WaitUntil(
      [&] {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        return probe.waitForConnected(200);
      },
      5000);
  return up ? true : fail("mosquitto does not listen: " + Log());
}

// This does nothing when no process runs, so the destructor may call it after an explicit Kill.
void TestBroker::Kill() {
  if (!process_) return;
  process_->kill();
  process_->waitForFinished(5000);
  process_.reset();
}

QString TestBroker::Log() const {
  QFile f(dir_.filePath("broker.log"));
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll());
}

// An empty program name runs the built lumivox-agent. stdin is the null device, and stderr is
// merged into the output Log reads.
AgentProcess::AgentProcess(const QStringList& args, const QString& program) {
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardInputFile(QProcess::nullDevice());
  process_.start(program.isEmpty() ? QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-agent") : program,
                 args);
  started_ = process_.waitForStarted(10000);
}

AgentProcess::~AgentProcess() {
  if (process_.state() != QProcess::NotRunning) Kill();
}

// Log is called after the process ends, so its last output is kept in log_.
void AgentProcess::Kill() {
  process_.kill();
  process_.waitForFinished(5000);
  Log();
}

// Sends a terminate request and waits up to 60 s. true only when the process ended normally with
// exit code 0.
bool AgentProcess::Terminate() {
  process_.terminate();
  const bool ended = WaitUntil([&] { return process_.state() == QProcess::NotRunning; }, 60000);
  Log();
  return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

double AgentProcess::CpuSeconds() const {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(process_.processId()));
  if (process_.processId() <= 0 || !stat.open(QIODevice::ReadOnly)) return -1;
  // Fields after the command name, which ends with the last ')': utime and stime are the 12th
  // and 13th of them.
  const QByteArray text = stat.readAll();
  // Example: for "1234 (a b) S ...", text after ") " starts at the state field, so fields[11] and
  // fields[12] are utime and stime. With 100 ticks per second, 250 plus 50 ticks give 3.0 s.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  const long ticks = sysconf(_SC_CLK_TCK);
  return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(ticks);
}

// Returns the milliseconds until the process ended, or -1 if it still runs after ms.
qint64 AgentProcess::TerminateTimed(int ms) {
  QElapsedTimer t;
  t.start();
  process_.terminate();
  const bool ended = WaitUntil([&] { return process_.state() == QProcess::NotRunning; }, ms);
  Log();
  return ended ? t.elapsed() : -1;
}

QString AgentProcess::Log() {
  // readAll returns only output not read before, so it is added to log_ to keep the whole log.
  log_ += process_.readAll();
  return QString::fromUtf8(log_);
}

SiteWatcher::SiteWatcher(const QString& brokerAddress, const QString& user,
                         const QString& password) {
  TMqttOptions o;
  QString error;
  ParseBrokerAddress(brokerAddress, o.host, o.port, error);
  o.user = user;
  o.password = password;
  // Short reconnect delays let a watcher catch up quickly after a broker restart.
  o.reconnectMinMs = 100;
  o.reconnectMaxMs = 500;
  client_ = std::make_unique<TMqttClient>(o);
  // Subscriptions are made on each connected signal, so they are renewed after any reconnect.
  QObject::connect(client_.get(), &TMqttClient::connected, [this] {
    client_->Subscribe("lumivox/+/status", 1);
    client_->Subscribe("lumivox/+/online", 1);
  });
  QObject::connect(client_.get(), &TMqttClient::message,
                   [this](const QString& topic, const QByteArray& payload, bool) {
                     // Only topics of the form lumivox/<site>/<kind> are used. A status that fails
                     // to parse leaves the last stored one in place.
                     const QStringList parts = topic.split('/');
                     if (parts.size() != 3) return;
                     if (parts[2] == "online") online_[parts[1]] = QString::fromUtf8(payload);
                     TSiteStatus s;
                     if (parts[2] == "status" && TSiteStatus::FromJson(payload, s))
                       statuses_[parts[1]] = s;
                   });
  client_->Start();
  // Waits up to 5 s for the connection but does not fail when it is not made.
  WaitUntil([this] { return client_->IsConnected(); }, 5000);
}

TSiteStatus SiteWatcher::Status(const QString& site) const {
  const auto it = statuses_.find(site);
  // An unknown site gives a default TSiteStatus.
  return it == statuses_.end() ? TSiteStatus{} : it->second;
}

QString SiteWatcher::Online(const QString& site) const {
  const auto it = online_.find(site);
  return it == online_.end() ? QString() : it->second;
}

bool SiteWatcher::WaitAllOk(const QString& site, const QString& sha, int ms) {
  return WaitUntil(
      [&] {
        const TSiteStatus s = Status(site);
        // A status with no panels never counts as all ok.
        if (s.sha256 != sha || s.panels.isEmpty()) return false;
        for (const TPanelStatus& p : s.panels)
          if (p.result != "ok") return false;
        return true;
      },
      ms);
}

bool MakeTestCertificates(const QString& dir) {
  auto run = [&](const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("openssl", args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  QFile ext(QDir(dir).filePath("server.ext"));
  ext.open(QIODevice::WriteOnly);
  ext.write("subjectAltName=IP:127.0.0.1\n");
  ext.close();
  return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
              "/CN=Lumivox test CA", "-keyout", "ca.key", "-out", "ca.crt"}) &&
         run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
              "server.key", "-out", "server.csr"}) &&
         run({"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
              "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out", "server.crt"});
}

bool PublishRaw(const QString& brokerAddress, const QString& topic, const QByteArray& payload) {
  TMqttOptions o;
  QString error;
  ParseBrokerAddress(brokerAddress, o.host, o.port, error);
  TMqttClient client(o);
  int mid = -1;
  bool acked = false;
  // The message is sent at QoS 1 and retained once connected. acked becomes true only for this
  // message's id with a success reason code, which is below 0x80 in MQTT.
  QObject::connect(&client, &TMqttClient::connected,
                   [&] { mid = client.Publish(topic, payload, 1, true); });
  QObject::connect(&client, &TMqttClient::published, [&](int id, int reason) {
    if (id == mid && reason < 0x80) acked = true;
  });
  if (!client.Start()) return false;
  // Gives up after 10 s, and the client is stopped either way.
  const bool ok = WaitUntil([&] { return acked; }, 10000);
  client.Stop();
  return ok;
}
