// Sockets, pseudo-terminal and discovery responder of the simulated card.
#include "sim/sim_server.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace sim {
namespace {

// Also the socket read buffer size and the most read from the pseudo-terminal per wake.
constexpr qint64 kReadChunk = 64 * 1024;
constexpr qint64 kMaxDatagram = 16384;
constexpr int kMaxDatagramsPerWake = 64;
constexpr qsizetype kMaxPtyBacklog = 64 * 1024;
// A datagram answers discovery when it contains the request bytes anywhere.
const QByteArray kDiscoveryRequest = QByteArrayLiteral("VEXANET");
const QByteArray kDiscoveryReply = QByteArrayLiteral("NETVEXA");

}  // namespace

TSimServer::TSimServer(TSimController& controller, TSimServerOptions options, QObject* parent)
    : QObject(parent), controller_(controller), options_(std::move(options)) {
  // Times kept in lastFrame_ are milliseconds on this clock.
  clock_.start();
}

TSimServer::~TSimServer() { Stop(); }

bool TSimServer::Start(QString* error) {
  // Stop undoes whatever was already opened, so a failed Start leaves nothing listening.
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    Stop();
    return false;
  };
  if (!options_.logPath.isEmpty()) {
    log_ = std::make_unique<QFile>(options_.logPath);
    if (!log_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      return fail(
          QStringLiteral("cannot open log %1: %2").arg(options_.logPath, log_->errorString()));
    QFile* file = log_.get();
    // Each frame becomes one upper-case hex line, flushed at once; Stop clears this observer
    // before freeing the file.
    controller_.SetFrameObserver([file](const QByteArray& frame) {
      file->write(frame.toHex().toUpper() + '\n');
      file->flush();
    });
  }

  tcp_ = new QTcpServer(this);
  tcp_->setMaxPendingConnections(kMaxSimConnections);
  if (!tcp_->listen(options_.bind, options_.tcpPort))
    return fail(QStringLiteral("cannot listen on TCP %1:%2: %3")
                    .arg(options_.bind.toString())
                    .arg(options_.tcpPort)
                    .arg(tcp_->errorString()));
  // With tcpPort 0 this is the port the system chose.
  tcpPort_ = tcp_->serverPort();
  connect(tcp_, &QTcpServer::newConnection, this, &TSimServer::onNewConnection);

  if (options_.udp) {
    discovery_ = new QUdpSocket(this);
    if (!discovery_->bind(options_.bind, options_.udpPort))
      return fail(QStringLiteral("cannot bind UDP %1:%2: %3")
                      .arg(options_.bind.toString())
                      .arg(options_.udpPort)
                      .arg(discovery_->errorString()));
    udpPort_ = discovery_->localPort();
    // The client takes the reply's source port as the TCP port to connect to.
    if (udpPort_ == tcpPort_) {
      replyFrom_ = discovery_;
    } else {
      replyFrom_ = new QUdpSocket(this);
      if (!replyFrom_->bind(options_.bind, tcpPort_))
        return fail(QStringLiteral("cannot bind UDP reply port %1: %2")
                        .arg(tcpPort_)
                        .arg(replyFrom_->errorString()));
    }
    connect(discovery_, &QUdpSocket::readyRead, this, &TSimServer::onDiscoveryDatagrams);
  }

  // openPty sets `error` itself.
  if (options_.pty && !openPty(error)) {
    Stop();
    return false;
  }
  return true;
}

void TSimServer::Stop() {
  closePty();
  for (auto it = pending_.keyBegin(); it != pending_.keyEnd(); ++it) {
    QTcpSocket* socket = *it;
    // Disconnecting first keeps abort's disconnected signal from running the handler that edits
    // pending_ during this loop.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  pending_.clear();
  idle_.clear();  // the timers are children of their sockets
  lastFrame_.clear();
  talked_.clear();
  delete tcp_;
  tcp_ = nullptr;
  // The two may be one socket; this avoids deleting it twice.
  if (replyFrom_ != discovery_) delete replyFrom_;
  replyFrom_ = nullptr;
  delete discovery_;
  discovery_ = nullptr;
  if (log_) {
    // Cleared before the file is freed so the observer never writes to a freed file.
    controller_.SetFrameObserver({});
    log_.reset();
  }
}

void TSimServer::onNewConnection() {
  // A few at a time, with the clients' bytes read in between: a flood of connections must not
  // push out a client whose first frame is already waiting to be read.
  constexpr int kAcceptsPerPass = 8;
  if (tcp_ == nullptr) return;  // stopped meanwhile
  for (int accepted = 0; tcp_->hasPendingConnections(); ++accepted) {
    if (accepted == kAcceptsPerPass) {
      // Re-queued behind the clients' pending reads, then accepting resumes.
      QTimer::singleShot(0, this, &TSimServer::onNewConnection);
      return;
    }
    QTcpSocket* socket = tcp_->nextPendingConnection();
    // All slots taken: the client that has gone longest without a whole frame makes room, so
    // connections that trickle bytes cannot lock out one that talks.
    if (pending_.size() >= kMaxSimConnections && !evictStalest()) {
      qWarning("lumivox-sim: refused a client: %d connections are open", int(pending_.size()));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    socket->setReadBufferSize(kReadChunk);
    // The value is this connection's byte buffer handed to Feed on each read.
    pending_.insert(socket, QByteArray());
    // Connecting counts as a frame, so among clients that never talked the newest goes last.
    lastFrame_.insert(socket, clock_.elapsed());
    if (options_.idleTimeoutMs > 0) {
      // A child of the socket, so it is deleted with it; it restarts on every completed frame.
      auto* timer = new QTimer(socket);
      timer->setSingleShot(true);
      timer->setInterval(options_.idleTimeoutMs);
      connect(timer, &QTimer::timeout, this, [this, socket] {
        dropClient(socket, QStringLiteral("idle for %1 s (no complete frame)")
                               .arg(options_.idleTimeoutMs / 1000.0));
      });
      timer->start();
      idle_.insert(socket, timer);
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onTcpReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
      pending_.remove(socket);
      idle_.remove(socket);
      lastFrame_.remove(socket);
      talked_.remove(socket);
      socket->deleteLater();
    });
    // Bytes that arrived before readyRead was connected would otherwise wait for the next signal.
    if (socket->bytesAvailable() > 0) onTcpReadyRead(socket);
  }
}

bool TSimServer::evictStalest() {
  // A client that completed a frame a moment ago is busy and never the one to go; one that never
  // completed any goes before one that did, the longest waiting first.
  constexpr qint64 kBusyMs = 2000;
  const qint64 now = clock_.elapsed();
  QTcpSocket* stalest = nullptr;
  // Pairs compare lexicographically: false ranks before true, then the older time first. Example
  // at now 5000: A never talked since 100, B never talked since 50, C talked at 10; B goes.
  std::pair<bool, qint64> stalestRank{true, 0};
  for (auto it = lastFrame_.cbegin(); it != lastFrame_.cend(); ++it) {
    const bool talked = talked_.contains(it.key());
    // Only clients that talked can be skipped, so the result is false only when every client
    // talked within 2 s.
    if (talked && now - it.value() < kBusyMs) continue;
    const std::pair<bool, qint64> rank{talked, it.value()};
    if (stalest == nullptr || rank < stalestRank) {
      stalest = it.key();
      stalestRank = rank;
    }
  }
  if (stalest == nullptr) return false;
  dropClient(stalest, QStringLiteral("no complete frame for %1 s, and a new client needs room")
                          .arg((now - stalestRank.second) / 1000.0, 0, 'f', 1));
  return true;
}

void TSimServer::dropClient(QTcpSocket* socket, const QString& why) {
  // A client may already be gone, e.g. evicted before its idle timer fired.
  if (!pending_.contains(socket)) return;
  qWarning("lumivox-sim: closed the connection from %s:%u: %s",
           qPrintable(socket->peerAddress().toString()), unsigned(socket->peerPort()),
           qPrintable(why));
  pending_.remove(socket);
  idle_.remove(socket);
  lastFrame_.remove(socket);
  talked_.remove(socket);
  // Without this, abort would trigger the disconnected handler for a socket already removed.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void TSimServer::onTcpReadyRead(QTcpSocket* socket) {
  auto it = pending_.find(socket);
  // Already dropped; a late queued call finds nothing.
  if (it == pending_.end()) return;
  while (socket->bytesAvailable() > 0) {
    const QByteArray bytes = socket->read(kReadChunk);
    if (bytes.isEmpty()) break;
    // Only a whole frame counts as activity: a byte now and then does not keep a slot.
    const int framesBefore = controller_.Counters().requests;
    const QByteArray reply = controller_.Feed(it.value(), bytes, true);
    if (controller_.Counters().requests != framesBefore) {
      lastFrame_.insert(socket, clock_.elapsed());
      talked_.insert(socket);
      if (QTimer* timer = idle_.value(socket)) timer->start();
    }
    if (reply.isEmpty()) continue;
    // A client that never reads its replies would make them pile up here without end.
    if (socket->bytesToWrite() + reply.size() > options_.maxUnsentReplies) {
      dropClient(socket, QStringLiteral("more than %1 bytes of replies left unread")
                             .arg(options_.maxUnsentReplies));
      // The socket is scheduled for deletion and its buffer entry removed, so reading stops here.
      return;
    }
    socket->write(reply);
  }
}

void TSimServer::onDiscoveryDatagrams() {
  // A cap per wake keeps a flood of datagrams from holding up the rest of the thread.
  for (int n = 0; n < kMaxDatagramsPerWake && discovery_->hasPendingDatagrams(); ++n) {
    // Datagrams longer than 16384 bytes are truncated.
    const QNetworkDatagram datagram = discovery_->receiveDatagram(kMaxDatagram);
    if (!datagram.isValid() || !datagram.data().contains(kDiscoveryRequest)) continue;
    const QHostAddress sender = datagram.senderAddress();
    // Answer only a real sender: never a broadcast, multicast or unspecified address.
    if (sender.isNull() || sender.isBroadcast() || sender.isMulticast() ||
        datagram.senderPort() <= 0)
      continue;
    // Sent from replyFrom_ so the source port is the TCP port.
    replyFrom_->writeDatagram(kDiscoveryReply, sender, quint16(datagram.senderPort()));
  }
}

bool TSimServer::openPty(QString* error) {
  auto fail = [&](const QString& step) {
    if (error)
      *error =
          QStringLiteral("pty: %1 failed: %2").arg(step, QString::fromLocal8Bit(strerror(errno)));
    closePty();
    return false;
  };
  ptyMaster_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (ptyMaster_ < 0) return fail(QStringLiteral("posix_openpt"));
  // grantpt and unlockpt must succeed before the slave can be opened.
  if (grantpt(ptyMaster_) != 0) return fail(QStringLiteral("grantpt"));
  if (unlockpt(ptyMaster_) != 0) return fail(QStringLiteral("unlockpt"));
  char name[128] = {};
  if (ptsname_r(ptyMaster_, name, sizeof name) != 0) return fail(QStringLiteral("ptsname"));
  termios tio{};
  if (tcgetattr(ptyMaster_, &tio) != 0) return fail(QStringLiteral("tcgetattr"));
  // Raw mode passes bytes unchanged: no echo, line editing or newline translation.
  cfmakeraw(&tio);
  if (tcsetattr(ptyMaster_, TCSANOW, &tio) != 0) return fail(QStringLiteral("tcsetattr"));
  const int flags = fcntl(ptyMaster_, F_GETFL);
  // Non-blocking, so the read and write loops stop at EAGAIN rather than stall the thread.
  if (flags < 0 || fcntl(ptyMaster_, F_SETFL, flags | O_NONBLOCK) != 0)
    return fail(QStringLiteral("fcntl"));
  fcntl(ptyMaster_, F_SETFD, FD_CLOEXEC);
  ptySlave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (ptySlave_ < 0) return fail(QStringLiteral("open slave"));
  ptyPath_ = QString::fromLocal8Bit(name);

  ptyRead_ = new QSocketNotifier(qintptr(ptyMaster_), QSocketNotifier::Read, this);
  connect(ptyRead_, &QSocketNotifier::activated, this, &TSimServer::onPtyReadable);
  ptyWrite_ = new QSocketNotifier(qintptr(ptyMaster_), QSocketNotifier::Write, this);
  // Enabled only while output is backed up, so an idle writable descriptor causes no wake-ups.
  ptyWrite_->setEnabled(false);
  connect(ptyWrite_, &QSocketNotifier::activated, this, &TSimServer::onPtyWritable);
  return true;
}

void TSimServer::closePty() {
  delete ptyRead_;
  ptyRead_ = nullptr;
  delete ptyWrite_;
  ptyWrite_ = nullptr;
  if (ptySlave_ >= 0) ::close(ptySlave_);
  if (ptyMaster_ >= 0) ::close(ptyMaster_);
  // Reset to -1 so a second call closes nothing twice.
  ptySlave_ = ptyMaster_ = -1;
  ptyPending_.clear();
  ptyOut_.clear();
}

void TSimServer::onPtyReadable() {
  char buf[4096];
  // At most 64 KiB per wake in 4 KiB reads; the notifier fires again for the rest.
  for (qint64 total = 0; total < kReadChunk;) {
    const ssize_t n = ::read(ptyMaster_, buf, sizeof buf);
    if (n <= 0) break;  // EAGAIN: drained; EIO cannot happen while the slave is held open
    total += n;
    // ptyPending_ carries bytes across reads like a TCP client's buffer, with false where TCP
    // passes true.
    writePty(controller_.Feed(ptyPending_, QByteArray(buf, qsizetype(n)), false));
  }
}

void TSimServer::writePty(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  // Nobody may be reading the other end; keep the backlog bounded.
  if (ptyOut_.size() + bytes.size() > kMaxPtyBacklog) return;
  ptyOut_.append(bytes);
  // Tries to write at once; leftovers wait for the write notifier.
  onPtyWritable();
}

void TSimServer::onPtyWritable() {
  while (!ptyOut_.isEmpty()) {
    const ssize_t n = ::write(ptyMaster_, ptyOut_.constData(), size_t(ptyOut_.size()));
    if (n <= 0) break;
    // Writes may be partial; only the written prefix is removed.
    ptyOut_.remove(0, n);
  }
  if (ptyWrite_) ptyWrite_->setEnabled(!ptyOut_.isEmpty());
}

TSimServerThread::TSimServerThread(TSimServerOptions options) : options_(std::move(options)) {
  thread_.setObjectName(QStringLiteral("lumivox-sim"));
}

TSimServerThread::~TSimServerThread() { Stop(); }

bool TSimServerThread::Start(QString* error) {
  // A second Start does nothing.
  if (server_) return true;
  // Both are made before the thread starts, so the thread sees them whole.
  server_ = new TSimServer(controller_, options_);
  server_->moveToThread(&thread_);
  // No parent, since Qt refuses to move an object that has one to another thread.
  queue_ = std::make_unique<TCrossThreadQueue>(nullptr);
  queue_->moveToThread(&thread_);
  thread_.start();
  bool ok = false;
  QString why;
  // Blocks until Start has run in the card's thread; the ports and path are copied so the getters
  // never cross threads.
  queue_->RunAndWait([&] {
    ok = server_->Start(&why);
    tcpPort_ = server_->TcpPort();
    udpPort_ = server_->UdpPort();
    ptyPath_ = server_->PtyPath();
  });
  if (!ok) {
    if (error) *error = why;
    Stop();
  }
  return ok;
}

void TSimServerThread::Stop() {
  if (server_) {
    TSimServer* server = server_;
    // The server and its sockets are deleted in the thread they live in.
    queue_->RunAndWait([server] { delete server; });
    server_ = nullptr;
  }
  // Also fine when the thread never started.
  thread_.quit();
  thread_.wait();
  queue_.reset();  // the thread has ended: nothing runs on the queue any more
}

}  // namespace sim
