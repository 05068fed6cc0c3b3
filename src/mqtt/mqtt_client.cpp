#include "mqtt/mqtt_client.h"

#include <mosquitto.h>
#include <mqtt_protocol.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>
#include <poll.h>
#include <sys/socket.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace {

// Large enough for any program the file reader accepts plus its envelope header.
constexpr int kMaxPayload = 256 * 1024 * 1024;

void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

QString errorText(int rc) {
  if (rc == MOSQ_ERR_ERRNO) return QString::fromLocal8Bit(std::strerror(errno));
  return QString::fromUtf8(mosquitto_strerror(rc));
}

// MQTT 5 reason codes a broker sends with its DISCONNECT that an operator can act on.
QString disconnectReason(int code) {
  switch (code) {
    case 0x8E:
      return QStringLiteral("another client took this client id");
    case 0x87:
      return QStringLiteral("the broker no longer accepts this user (not authorised)");
    case 0x8B:
      return QStringLiteral("the broker is shutting down");
    case 0x8D:
      return QStringLiteral("the broker closed the connection: keep-alive timeout");
    case 0x95:
      return QStringLiteral("the broker closed the connection: a message was too large");
    default:
      return {};
  }
}

// Why a TLS handshake failed, in the words an operator looks for.
QString tlsProblem(mosquitto* mosq, long verifyResult, const QStringList& libraryErrors,
                   const QString& host, const QString& caFile) {
  // The library checks the name itself and says so only in its log.
  for (const QString& line : libraryErrors) {
    if (line.contains(QLatin1String("host name verification failed")))
      return QStringLiteral("TLS: the broker's certificate does not name the host %1").arg(host);
  }
  long result = verifyResult;
  if (auto* ssl = static_cast<SSL*>(mosquitto_ssl_get(mosq)); ssl != nullptr && result == X509_V_OK)
    result = SSL_get_verify_result(ssl);
  switch (result) {
    case X509_V_OK:
    case X509_V_ERR_UNSPECIFIED:
      return {};
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return QStringLiteral("TLS: the broker's certificate does not name the host %1").arg(host);
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
      return QStringLiteral("TLS: the broker's certificate is not signed by the CA in %1")
          .arg(caFile);
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return QStringLiteral("TLS: the broker's certificate has expired");
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return QStringLiteral("TLS: the broker's certificate is not valid yet (check the clock)");
    default:
      return QStringLiteral("TLS: %1").arg(
          QString::fromUtf8(X509_verify_cert_error_string(result)));
  }
}

// The pending error of a socket whose connection failed (refused, unreachable, timed out).
int socketError(int fd) {
  if (fd < 0) return 0;
  int code = 0;
  socklen_t size = sizeof code;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0) return 0;
  return code;
}

}  // namespace

bool ParseBrokerAddress(const QString& text, QString& host, int& port, QString& error) {
  QString h = text.trimmed();
  port = 1883;
  QString portText;
  if (h.startsWith(QLatin1Char('['))) {
    const int close = h.indexOf(QLatin1Char(']'));
    if (close < 0) {
      error = QStringLiteral("--broker: \"%1\" lacks its closing ']'").arg(text);
      return false;
    }
    if (close + 1 < h.size()) {
      if (h[close + 1] != QLatin1Char(':')) {
        error = QStringLiteral("--broker: expected HOST[:PORT], got \"%1\"").arg(text);
        return false;
      }
      portText = h.mid(close + 2);
    }
    h = h.mid(1, close - 1);
  } else if (h.count(QLatin1Char(':')) == 1) {
    portText = h.section(QLatin1Char(':'), 1);
    h = h.section(QLatin1Char(':'), 0, 0);
  }
  if (h.isEmpty()) {
    error = QStringLiteral("--broker: the host is missing in \"%1\"").arg(text);
    return false;
  }
  if (!portText.isNull()) {
    bool ok = false;
    port = portText.toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
      error = QStringLiteral("--broker: \"%1\" is not a port number (1-65535)").arg(portText);
      return false;
    }
  }
  host = h;
  return true;
}

// libmosquitto calls these from inside its loop functions, on this client's thread.
struct TMqttCallbacks {
  static void Connect(mosquitto*, void* obj, int rc, int, const mosquitto_property*) {
    auto* self = static_cast<TMqttClient*>(obj);
    if (rc != 0) {
      // The broker closes the connection next; the reason is kept for the message.
      self->lastError_ = QStringLiteral("the broker refused the connection: %1")
                             .arg(QString::fromUtf8(mosquitto_reason_string(rc)));
      return;
    }
    self->connected_ = true;
    self->backoffMs_ = 0;
    self->lastError_.clear();
    // Let back in at once after the broker closed the connection: the broker is well, so it
    // most likely gave the id to another client (an agent of the same user elsewhere).
    self->reconnectNote_.clear();
    if (self->closedByBroker_.isValid() && self->closedByBroker_.elapsed() < 5000) {
      self->reconnectNote_ =
          QStringLiteral(
              "the broker had closed the connection and took it back at once: most "
              "likely another client took this client id (%1)")
              .arg(self->options_.clientId.isEmpty() ? self->options_.user
                                                     : self->options_.clientId);
    }
    self->closedByBroker_.invalidate();
    emit self->connected();
  }
  static void Disconnect(mosquitto*, void* obj, int rc, const mosquitto_property*) {
    auto* self = static_cast<TMqttClient*>(obj);
    self->noteConnectErrno(errno);
    QString pushed = disconnectReason(self->brokerReason_);
    if (pushed.isEmpty()) pushed = disconnectReason(rc);
    if (!pushed.isEmpty()) self->lastError_ = pushed;
    self->brokerReason_ = 0;
    QString reason = self->lastError_;
    // A broker that closes a working connection without a word (Mosquitto before 2.0.15 does so
    // when another client takes the id) is told apart from a network that failed.
    if (reason.isEmpty() && rc == MOSQ_ERR_CONN_LOST && self->connected_) {
      reason = QStringLiteral("the broker closed the connection");
      self->closedByBroker_.start();
    }
    if (reason.isEmpty()) reason = rc == 0 ? QStringLiteral("disconnected") : self->failureText(rc);
    self->dropConnection(reason);
  }
  static void Publish(mosquitto*, void* obj, int mid, int reason, const mosquitto_property*) {
    emit static_cast<TMqttClient*>(obj)->published(mid, reason);
  }
  static void Message(mosquitto*, void* obj, const mosquitto_message* m,
                      const mosquitto_property*) {
    auto* self = static_cast<TMqttClient*>(obj);
    const QByteArray payload(static_cast<const char*>(m->payload), m->payloadlen);
    emit self->message(QString::fromUtf8(m->topic), payload, m->retain);
  }
  static void Log(mosquitto* mosq, void* obj, int level, const char* text) {
    auto* self = static_cast<TMqttClient*>(obj);
    const QString line = QString::fromUtf8(text);
    // The broker's DISCONNECT carries its reason code only into the library's debug log.
    static const QString kReceived = QStringLiteral("received DISCONNECT (");
    if (const int at = line.indexOf(kReceived); at >= 0) {
      self->brokerReason_ = line.mid(at + kReceived.size()).section(QLatin1Char(')'), 0, 0).toInt();
    }
    if ((level == MOSQ_LOG_ERR || level == MOSQ_LOG_WARNING) && self->libraryErrors_.size() < 8)
      self->libraryErrors_.append(line);
    // The handshake's own verdict, taken while the library still holds it.
    if (auto* ssl = static_cast<SSL*>(mosquitto_ssl_get(mosq));
        ssl != nullptr && level == MOSQ_LOG_ERR)
      self->tlsVerifyResult_ = SSL_get_verify_result(ssl);
  }
  static void Subscribe(mosquitto*, void* obj, int mid, int count, const int* granted,
                        const mosquitto_property*) {
    QList<int> list;
    for (int i = 0; i < count; ++i) list.append(granted[i]);
    emit static_cast<TMqttClient*>(obj)->subscribed(mid, list);
  }
};

TMqttClient::TMqttClient(TMqttOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
  tick_.setInterval(1000);
  connect(&tick_, &QTimer::timeout, this, &TMqttClient::onTick);
  reconnectTimer_.setSingleShot(true);
  connect(&reconnectTimer_, &QTimer::timeout, this, &TMqttClient::connectNow);
}

TMqttClient::~TMqttClient() {
  delete readNotifier_;
  delete writeNotifier_;
  if (mosq_ != nullptr) mosquitto_destroy(mosq_);
}

bool TMqttClient::Start(QString* error) {
  initLibrary();
  auto fail = [&](const QString& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  const QByteArray id = options_.clientId.toUtf8();
  mosq_ = mosquitto_new(id.isEmpty() ? nullptr : id.constData(), true, this);
  if (mosq_ == nullptr) return fail(QStringLiteral("cannot create an MQTT client"));
  mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
  mosquitto_connect_v5_callback_set(mosq_, &TMqttCallbacks::Connect);
  mosquitto_disconnect_v5_callback_set(mosq_, &TMqttCallbacks::Disconnect);
  mosquitto_publish_v5_callback_set(mosq_, &TMqttCallbacks::Publish);
  mosquitto_message_v5_callback_set(mosq_, &TMqttCallbacks::Message);
  mosquitto_subscribe_v5_callback_set(mosq_, &TMqttCallbacks::Subscribe);
  mosquitto_log_callback_set(mosq_, &TMqttCallbacks::Log);
  if (!options_.caFile.isEmpty()) {
    if (!QFileInfo(options_.caFile).isReadable())
      return fail(QStringLiteral("--tls-ca: cannot read %1").arg(options_.caFile));
    const QByteArray ca = QFile::encodeName(options_.caFile);
    const int rc = mosquitto_tls_set(mosq_, ca.constData(), nullptr, nullptr, nullptr, nullptr);
    if (rc != MOSQ_ERR_SUCCESS)
      return fail(QStringLiteral("--tls-ca %1: %2").arg(options_.caFile, errorText(rc)));
  }
  if (!options_.user.isEmpty()) {
    const QByteArray user = options_.user.toUtf8();
    const QByteArray password = options_.password.toUtf8();
    const int rc = mosquitto_username_pw_set(mosq_, user.constData(),
                                             password.isEmpty() ? nullptr : password.constData());
    if (rc != MOSQ_ERR_SUCCESS) return fail(QStringLiteral("--user: %1").arg(errorText(rc)));
  }
  if (!options_.willTopic.isEmpty()) {
    const QByteArray topic = options_.willTopic.toUtf8();
    const int rc = mosquitto_will_set(mosq_, topic.constData(), int(options_.willPayload.size()),
                                      options_.willPayload.constData(), 1, true);
    if (rc != MOSQ_ERR_SUCCESS)
      return fail(QStringLiteral("last will on %1: %2").arg(options_.willTopic, errorText(rc)));
  }
  tick_.start();
  connectNow();
  return true;
}

void TMqttClient::Stop() {
  stopped_ = true;
  reconnectTimer_.stop();
  if (mosq_ == nullptr) return;
  if (connected_) {
    mosquitto_disconnect(mosq_);
    // Flush the DISCONNECT before the socket goes.
    for (int i = 0; i < 10 && mosquitto_want_write(mosq_); ++i) mosquitto_loop_write(mosq_, 1);
  }
  connected_ = false;
  tick_.stop();
  syncNotifiers();
}

void TMqttClient::connectNow() {
  if (stopped_ || mosq_ == nullptr) return;
  abandoned_ = -1;
  hangupError_ = 0;
  tlsVerifyResult_ = 0;
  libraryErrors_.clear();
  lastError_.clear();
  const QByteArray host = options_.host.toUtf8();
  errno = 0;
  const int rc =
      mosquitto_connect_async(mosq_, host.constData(), options_.port, options_.keepAliveSeconds);
  // A refused connection on this machine fails at once, yet the library reports it later only
  // as a lost connection.
  noteConnectErrno(errno);
  if (rc != MOSQ_ERR_SUCCESS) {
    lastError_ = failureText(rc);
    emit connectionLost(lastError_);
    scheduleReconnect();
    return;
  }
  syncNotifiers();
}

void TMqttClient::scheduleReconnect() {
  if (stopped_ || !options_.reconnect) return;
  backoffMs_ =
      backoffMs_ == 0 ? options_.reconnectMinMs : std::min(backoffMs_ * 2, options_.reconnectMaxMs);
  // Between half the pause and the whole of it: agents that lost one broker together do not all
  // come back in the same second.
  const int half = std::max(1, backoffMs_ / 2);
  reconnectTimer_.start(half + int(QRandomGenerator::global()->bounded(half + 1)));
}

void TMqttClient::dropConnection(const QString& reason) {
  const bool was = connected_;
  connected_ = false;
  lastError_ = reason;
  // The notifiers go on the next sync: this may run inside one of their signals.
  if (!stopped_) {
    if (was || !reconnectTimer_.isActive()) emit connectionLost(reason);
    if (!reconnectTimer_.isActive()) scheduleReconnect();
  }
}

QString TMqttClient::failureText(int rc) const {
  if (const QString tls =
          tlsProblem(mosq_, tlsVerifyResult_, libraryErrors_, options_.host, options_.caFile);
      !tls.isEmpty())
    return tls;
  const QString where = QStringLiteral("%1:%2").arg(options_.host).arg(options_.port);
  if (const int code = hangupError_ != 0 ? hangupError_ : socketError(socket_); code != 0) {
    return QStringLiteral("cannot reach the broker at %1: %2")
        .arg(where, QString::fromLocal8Bit(std::strerror(code)));
  }
  if (rc == MOSQ_ERR_TLS) {
    return QStringLiteral("TLS handshake with %1 failed%2")
        .arg(where,
             libraryErrors_.isEmpty() ? QString() : QStringLiteral(": ") + libraryErrors_.last());
  }
  if (!connected_)
    return QStringLiteral("cannot reach the broker at %1: %2").arg(where, errorText(rc));
  return QStringLiteral("connection lost: %1").arg(errorText(rc));
}

void TMqttClient::abandonSocket(int rc) {
  // A socket that failed or hung up is never polled again: its notifiers would fire on every
  // turn of the event loop. The library closes it at the next connection attempt.
  const QString reason = lastError_.isEmpty() || connected_ ? failureText(rc) : lastError_;
  for (QSocketNotifier* n : {readNotifier_, writeNotifier_}) {
    if (n == nullptr) continue;
    n->setEnabled(false);
    n->deleteLater();
  }
  readNotifier_ = writeNotifier_ = nullptr;
  abandoned_ = socket_;
  socket_ = -1;
  if (stopped_) return;
  if (connected_ || !reconnectTimer_.isActive()) dropConnection(reason);
}

void TMqttClient::syncNotifiers() {
  int fd = mosq_ != nullptr ? mosquitto_socket(mosq_) : -1;
  if (fd == abandoned_) fd = -1;
  if (fd != socket_) {
    for (QSocketNotifier* n : {readNotifier_, writeNotifier_}) {
      if (n == nullptr) continue;
      n->setEnabled(false);
      n->deleteLater();
    }
    readNotifier_ = writeNotifier_ = nullptr;
    socket_ = fd;
    if (fd >= 0) {
      readNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
      connect(readNotifier_, &QSocketNotifier::activated, this, &TMqttClient::onReadable);
      writeNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
      connect(writeNotifier_, &QSocketNotifier::activated, this, &TMqttClient::onWritable);
    }
  }
  if (writeNotifier_ != nullptr) writeNotifier_->setEnabled(mosquitto_want_write(mosq_));
}

void TMqttClient::onReadable() {
  if (mosq_ == nullptr || socket_ < 0) return;
  errno = 0;
  const int rc = mosquitto_loop_read(mosq_, 16);
  noteConnectErrno(errno);
  if (rc != MOSQ_ERR_SUCCESS) return abandonSocket(rc);
  // Under TLS a socket whose connection was refused or closed can read as "nothing yet" for
  // ever while poll reports it hung up: such a socket is given up here, not polled again.
  if (hungUp()) return abandonSocket(MOSQ_ERR_CONN_LOST);
  syncNotifiers();
}

void TMqttClient::noteConnectErrno(int code) {
  // A connection that fails while TLS starts up comes back from the library as "lost"; the
  // system's reason is still in errno.
  switch (code) {
    case ECONNREFUSED:
    case ECONNRESET:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ETIMEDOUT:
      if (!connected_) hangupError_ = code;
      break;
    default:
      break;
  }
}

bool TMqttClient::hungUp() {
  if (socket_ < 0) return false;
  pollfd p{socket_, POLLIN, 0};
  if (poll(&p, 1, 0) != 1 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0) return false;
  // The socket's own error (refused, unreachable) is the reason to give; a hang-up with bytes
  // still to read is left to the library, which reads them on the next turn.
  if (const int code = socketError(socket_); code != 0) {
    hangupError_ = code;
    return true;
  }
  char byte = 0;
  const ssize_t n = recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n > 0) return (p.revents & (POLLERR | POLLNVAL)) != 0;
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) hangupError_ = errno;
  return true;
}

void TMqttClient::onWritable() {
  if (mosq_ == nullptr || socket_ < 0) return;
  errno = 0;
  const int rc = mosquitto_loop_write(mosq_, 16);
  noteConnectErrno(errno);
  if (rc != MOSQ_ERR_SUCCESS) return abandonSocket(rc);
  if (hungUp()) return abandonSocket(MOSQ_ERR_CONN_LOST);
  syncNotifiers();
}

void TMqttClient::onTick() {
  if (mosq_ == nullptr || socket_ < 0) return;
  mosquitto_loop_misc(mosq_);
  syncNotifiers();
}

int TMqttClient::Publish(const QString& topic, const QByteArray& payload, int qos, bool retain,
                         QString* error) {
  return PublishExpiring(topic, payload, qos, retain, 0, error);
}

int TMqttClient::PublishExpiring(const QString& topic, const QByteArray& payload, int qos,
                                 bool retain, int expirySeconds, QString* error) {
  if (payload.size() > kMaxPayload) {
    if (error != nullptr) *error = QStringLiteral("the message is too large");
    return -1;
  }
  if (mosq_ == nullptr || !connected_) {
    if (error != nullptr) *error = QStringLiteral("not connected to the broker");
    return -1;
  }
  int mid = 0;
  const QByteArray t = topic.toUtf8();
  mosquitto_property* properties = nullptr;
  if (expirySeconds > 0)
    mosquitto_property_add_int32(&properties, MQTT_PROP_MESSAGE_EXPIRY_INTERVAL,
                                 uint32_t(expirySeconds));
  const int rc = mosquitto_publish_v5(mosq_, &mid, t.constData(), int(payload.size()),
                                      payload.constData(), qos, retain, properties);
  mosquitto_property_free_all(&properties);
  syncNotifiers();
  if (rc != MOSQ_ERR_SUCCESS) {
    if (error != nullptr) *error = errorText(rc);
    return -1;
  }
  return mid;
}

int TMqttClient::Subscribe(const QString& filter, int qos, QString* error) {
  if (mosq_ == nullptr || !connected_) {
    if (error != nullptr) *error = QStringLiteral("not connected to the broker");
    return -1;
  }
  int mid = 0;
  const QByteArray f = filter.toUtf8();
  const int rc = mosquitto_subscribe(mosq_, &mid, f.constData(), qos);
  syncNotifiers();
  if (rc != MOSQ_ERR_SUCCESS) {
    if (error != nullptr) *error = errorText(rc);
    return -1;
  }
  return mid;
}
