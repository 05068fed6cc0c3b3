// TMqttClient: one MQTT 5 connection to a broker on the calling thread's event loop (libmosquitto
// driven by socket notifiers, no thread of its own), with TLS, a user and password, a last will
// and reconnection with capped exponential back-off and jitter.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

struct mosquitto;
class QSocketNotifier;

struct TMqttOptions {
  QString host;
  int port = 1883;
  QString clientId;  // empty: the broker picks one
  QString caFile;    // non-empty: TLS, the broker's certificate checked against this CA
  QString user;
  QString password;   // never logged
  QString willTopic;  // empty: no last will
  QByteArray willPayload;
  int keepAliveSeconds = 30;
  int reconnectMinMs = 500;
  int reconnectMaxMs = 30000;
  bool reconnect = true;  // false: a lost connection stays lost (the command line gives up)
};

// Splits HOST[:PORT] or [IPV6]:PORT; false with `error` set.
bool ParseBrokerAddress(const QString& text, QString& host, int& port, QString& error);

class TMqttClient : public QObject {
  Q_OBJECT

 public:
  explicit TMqttClient(TMqttOptions options, QObject* parent = nullptr);
  ~TMqttClient() override;

  // Starts connecting; the outcome comes through connected() or connectionLost(). False (with
  // `error`) only for options the library refuses (a missing CA file, …).
  bool Start(QString* error = nullptr);
  // Sends DISCONNECT (the last will is not published) and stops reconnecting.
  void Stop();
  bool IsConnected() const { return connected_; }

  // Returns the message id, or -1 when the message could not be queued (not connected, too
  // large); QoS 1 messages are acknowledged through published().
  int Publish(const QString& topic, const QByteArray& payload, int qos, bool retain,
              QString* error = nullptr);
  // The same with an MQTT 5 message expiry: the broker drops the message (retained or queued)
  // after `expirySeconds` (> 0).
  int PublishExpiring(const QString& topic, const QByteArray& payload, int qos, bool retain,
                      int expirySeconds, QString* error = nullptr);
  int Subscribe(const QString& filter, int qos, QString* error = nullptr);

  // Why the last connection attempt or connection ended, for messages.
  QString LastError() const { return lastError_; }
  // Set on connected() when the connection before ended in a way worth a line in the log.
  QString ReconnectNote() const { return reconnectNote_; }

 signals:
  void connected();
  void connectionLost(const QString& reason);
  void message(const QString& topic, const QByteArray& payload, bool retained);
  // `reason` is the broker's MQTT 5 reason code: 0 accepted, >= 0x80 refused.
  void published(int mid, int reason);
  // `granted` holds the granted QoS or a refusal (>= 0x80) per filter.
  void subscribed(int mid, const QList<int>& granted);

 private:
  friend struct TMqttCallbacks;

  void connectNow();
  void onReadable();
  void onWritable();
  void onTick();
  void syncNotifiers();
  void dropConnection(const QString& reason);
  void scheduleReconnect();
  void abandonSocket(int rc);
  bool hungUp();
  void noteConnectErrno(int code);
  QString failureText(int rc) const;

  TMqttOptions options_;
  mosquitto* mosq_ = nullptr;
  QSocketNotifier* readNotifier_ = nullptr;
  QSocketNotifier* writeNotifier_ = nullptr;
  int socket_ = -1;
  int abandoned_ = -1;  // a failed socket the library still holds until the next attempt
  int hangupError_ = 0;
  long tlsVerifyResult_ = 0;  // the handshake's certificate check, 0 (X509_V_OK) when none failed
                              // // the system's reason a socket hung up, 0 when it did not say
  QTimer tick_;
  QTimer reconnectTimer_;
  int backoffMs_ = 0;
  bool connected_ = false;
  bool stopped_ = false;
  QString lastError_;
  QStringList libraryErrors_;  // the library's error and warning lines of this attempt
  int brokerReason_ = 0;       // the reason code of the broker's DISCONNECT, 0 when none came
  QElapsedTimer closedByBroker_;
  QString reconnectNote_;
};
