#include "mqtt/mqtt_client.h"

#include <mosquitto.h>

#include <QFile>
#include <QFileInfo>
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
    emit self->connected();
  }
  static void Disconnect(mosquitto*, void* obj, int rc, const mosquitto_property*) {
    auto* self = static_cast<TMqttClient*>(obj);
    QString reason = self->lastError_;
    if (reason.isEmpty() && !self->connected_) {
      reason = QStringLiteral("cannot reach the broker at %1:%2: %3")
                   .arg(self->options_.host)
                   .arg(self->options_.port)
                   .arg(errorText(rc));
    } else if (reason.isEmpty()) {
      reason = rc == 0 ? QStringLiteral("disconnected")
                       : QStringLiteral("connection lost: %1").arg(errorText(rc));
    }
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
  const QByteArray host = options_.host.toUtf8();
  const int rc =
      mosquitto_connect_async(mosq_, host.constData(), options_.port, options_.keepAliveSeconds);
  if (rc != MOSQ_ERR_SUCCESS) {
    lastError_ = QStringLiteral("cannot reach the broker at %1:%2: %3")
                     .arg(options_.host)
                     .arg(options_.port)
                     .arg(errorText(rc));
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
  reconnectTimer_.start(backoffMs_);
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

void TMqttClient::syncNotifiers() {
  const int fd = mosq_ != nullptr ? mosquitto_socket(mosq_) : -1;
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
  if (mosq_ == nullptr) return;
  const int rc = mosquitto_loop_read(mosq_, 16);
  // Some ends come only as a return code, without the disconnect callback.
  if (rc != MOSQ_ERR_SUCCESS && mosquitto_socket(mosq_) < 0 && !stopped_ &&
      (connected_ || !reconnectTimer_.isActive())) {
    dropConnection(lastError_.isEmpty() ? QStringLiteral("connection lost: %1").arg(errorText(rc))
                                        : lastError_);
  }
  syncNotifiers();
}

void TMqttClient::onWritable() {
  if (mosq_ == nullptr) return;
  const int rc = mosquitto_loop_write(mosq_, 16);
  if (rc != MOSQ_ERR_SUCCESS && mosquitto_socket(mosq_) < 0 && !stopped_ &&
      !reconnectTimer_.isActive()) {
    dropConnection(lastError_.isEmpty() ? QStringLiteral("cannot reach the broker at %1:%2: %3")
                                              .arg(options_.host)
                                              .arg(options_.port)
                                              .arg(errorText(rc))
                                        : lastError_);
  }
  syncNotifiers();
}

void TMqttClient::onTick() {
  if (mosq_ == nullptr || socket_ < 0) return;
  mosquitto_loop_misc(mosq_);
  syncNotifiers();
}

int TMqttClient::Publish(const QString& topic, const QByteArray& payload, int qos, bool retain,
                         QString* error) {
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
  const int rc = mosquitto_publish(mosq_, &mid, t.constData(), int(payload.size()),
                                   payload.constData(), qos, retain);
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
