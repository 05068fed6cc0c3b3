// TSimServer: puts a TSimController on the wire: a TCP listener, an optional pseudo-terminal
// standing in for the serial line, the UDP discovery responder and the frame log.
// TSimServerThread runs one in a thread of its own, so a client in the same process can block.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QThread>
#include <memory>

#include "model/cross_thread.h"
#include "sim/sim_controller.h"

class QTcpServer;
class QTcpSocket;
class QUdpSocket;
class QSocketNotifier;
class QTimer;

namespace sim {

constexpr quint16 kDefaultTcpPort = 5999;
constexpr quint16 kDefaultUdpPort = 5996;

struct TSimServerOptions {
  QHostAddress bind = QHostAddress(QHostAddress::LocalHost);
  quint16 tcpPort = kDefaultTcpPort;  // 0: any free port
  bool udp = true;
  quint16 udpPort = kDefaultUdpPort;  // 0: any free port
  bool pty = false;
  QString logPath;  // empty: no frame log
  // A connection that completes no frame for this long is closed (stray bytes trickled in do
  // not count), so idle or dawdling clients cannot hold the card's connections; 0 keeps them.
  int idleTimeoutMs = 60000;
  // Replies a client leaves unread beyond this many bytes end its connection (logged).
  qint64 maxUnsentReplies = 1024 * 1024;
};

// More than the window and a fleet send open at once.
constexpr int kMaxSimConnections = 128;

class TSimServer : public QObject {
  Q_OBJECT

 public:
  TSimServer(TSimController& controller, TSimServerOptions options, QObject* parent = nullptr);
  ~TSimServer() override;

  // Opens every listener; call it in the thread the server lives in.
  bool Start(QString* error = nullptr);
  void Stop();

  quint16 TcpPort() const { return tcpPort_; }
  quint16 UdpPort() const { return udpPort_; }
  QString PtyPath() const { return ptyPath_; }

 private:
  void onNewConnection();
  void onTcpReadyRead(QTcpSocket* socket);
  void dropClient(QTcpSocket* socket, const QString& why);
  // Closes the connection that has gone longest without a whole frame (one that never sent any
  // first); false when every client is busy.
  bool evictStalest();
  void onDiscoveryDatagrams();
  void onPtyReadable();
  void onPtyWritable();
  bool openPty(QString* error);
  void closePty();
  void writePty(const QByteArray& bytes);

  TSimController& controller_;
  TSimServerOptions options_;
  QTcpServer* tcp_ = nullptr;
  QUdpSocket* discovery_ = nullptr;
  QUdpSocket* replyFrom_ = nullptr;  // bound to the TCP port number
  QHash<QTcpSocket*, QByteArray> pending_;
  QHash<QTcpSocket*, QTimer*> idle_;
  // When each connection last completed a frame (or connected), on clock_.
  QHash<QTcpSocket*, qint64> lastFrame_;
  QSet<QTcpSocket*> talked_;  // connections that completed at least one frame
  QElapsedTimer clock_;
  int ptyMaster_ = -1;
  int ptySlave_ = -1;  // held open so the master never sees a hang-up between clients
  QSocketNotifier* ptyRead_ = nullptr;
  QSocketNotifier* ptyWrite_ = nullptr;
  QByteArray ptyPending_;
  QByteArray ptyOut_;
  std::unique_ptr<QFile> log_;
  quint16 tcpPort_ = 0;
  quint16 udpPort_ = 0;
  QString ptyPath_;
};

// A TSimController with a TSimServer running in its own thread.
class TSimServerThread {
 public:
  explicit TSimServerThread(TSimServerOptions options = {});
  ~TSimServerThread();
  TSimServerThread(const TSimServerThread&) = delete;
  TSimServerThread& operator=(const TSimServerThread&) = delete;

  bool Start(QString* error = nullptr);
  void Stop();

  TSimController& Controller() { return controller_; }
  quint16 TcpPort() const { return tcpPort_; }
  quint16 UdpPort() const { return udpPort_; }
  QString PtyPath() const { return ptyPath_; }

 private:
  TSimController controller_;
  TSimServerOptions options_;
  QThread thread_;
  TSimServer* server_ = nullptr;
  std::unique_ptr<TCrossThreadQueue> queue_;  // runs set-up and tear-down in the card's thread
  quint16 tcpPort_ = 0;
  quint16 udpPort_ = 0;
  QString ptyPath_;
};

}  // namespace sim
