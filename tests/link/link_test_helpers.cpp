/*
 * Builds controller replies and runs the far-side responders that link tests talk to. Each
 * responder thread passes whatever bytes it read to OnBytes. Under one mutex, OnBytes cuts those
 * bytes into frames that start with 0xA0 and carry a little-endian length at bytes 1 and 2. It
 * records each frame and collects the handler's reply for it. Bytes queued by Push go out after
 * those replies. TcpResponder serves one loopback peer at a time, while PtyResponder starts socat
 * and serves the far end of a pseudo-terminal pair. The test thread reads Frames, FrameCount and
 * BytesReceived under that same mutex.
 */
#include "link_test_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <future>

#include "model/bytes.h"

// Data is capped at 47 bytes so that it ends at offset 47, just before the checksum. The checksum
// is the 16-bit sum of bytes 0..47, low byte at 48 and high byte at 49. Byte 50 stays zero from
// the fill.
QByteArray MakeReply(const QByteArray& data) {
  QByteArray reply(52, '\0');
  reply[0] = static_cast<char>(0xAF);
  for (int i = 0; i < data.size() && i < 47; ++i) reply[1 + i] = data[i];
  uint16_t sum = 0;
  for (int i = 0; i < 48; ++i) sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(reply[i]));
  reply[48] = static_cast<char>(sum & 0xFF);
  reply[49] = static_cast<char>(sum >> 8);
  reply[51] = 0x5F;
  return reply;
}

// The 15 zero bytes after offset 0 put params at offset 16. Cutting params to 32 bytes makes them
// end at 47, the last data byte MakeReply keeps.
QByteArray MakeReplyWithParams(const QByteArray& params) {
  return MakeReply(QByteArray(15, '\0') + params.left(32));
}

void Responder::SetHandler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void Responder::Push(const QByteArray& bytes) {
  std::lock_guard lock(mutex_);
  outgoing_ += bytes;
}

std::vector<QByteArray> Responder::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

int Responder::FrameCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(frames_.size());
}

qint64 Responder::BytesReceived() const {
  std::lock_guard lock(mutex_);
  return received_;
}

// Polls every 5 ms. It returns true at once when enough frames are already there, which includes
// any count of zero or less.
bool Responder::WaitForFrames(int count, int ms) const {
  QDeadlineTimer deadline(ms);
  while (FrameCount() < count) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(5);
  }
  return true;
}

QByteArray Responder::TakeOutgoing() {
  std::lock_guard lock(mutex_);
  QByteArray out = outgoing_;
  outgoing_.clear();
  return out;
}

// The handler runs while the mutex is held, so a handler must not call Frames, FrameCount or any
// other member that takes the lock.
QByteArray Responder::OnBytes(const QByteArray& bytes) {
  std::lock_guard lock(mutex_);
  received_ += bytes.size();
  pending_ += bytes;
  QByteArray out;
  // Three bytes are the least needed to read the start byte and the length.
  while (pending_.size() >= 3) {
    const auto* p = reinterpret_cast<const uint8_t*>(pending_.constData());
    const int length = GetU16LE(p + 1);
    // A wrong start byte, or a length outside 52..2048, drops one byte and rescans, so stray bytes
    // before a frame are skipped.
    if (p[0] != 0xA0 || length < 52 || length > 2048) {
      pending_.remove(0, 1);
      continue;
    }
    // A partial frame stays in pending_ until a later call brings the rest.
    if (pending_.size() < length) break;
    const QByteArray frame = pending_.left(length);
    pending_.remove(0, length);
    frames_.push_back(frame);
    const int index = static_cast<int>(frames_.size()) - 1;
    // With no handler, each frame gets the default 52-byte reply. A handler that returns empty
    // sends nothing for that frame.
    out += handler_ ? handler_(frame, index) : MakeReply();
  }
  return out;
}

// future.get blocks until Run has started listening, so Port is valid once the constructor
// returns. The reference to the stack promise is not used after set_value.
TcpResponder::TcpResponder() {
  std::promise<quint16> ready;
  auto future = ready.get_future();
  thread_ = std::thread([this, &ready] { Run(&ready); });
  port_ = future.get();
}

TcpResponder::~TcpResponder() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TcpResponder::Run(std::promise<quint16>* ready) {
  QTcpServer server;
  // Port 0 lets the system choose a free port. The chosen port is then reported back through the
  // promise.
  server.listen(QHostAddress::LocalHost, 0);
  ready->set_value(server.serverPort());
  std::unique_ptr<QTcpSocket> peer;
  while (!stop_) {
    if (!peer) {
      // The 10 ms accept wait keeps stop_ checked often while no peer is connected.
      if (server.waitForNewConnection(10)) peer.reset(server.nextPendingConnection());
      continue;
    }
    // The wait ends after 5 ms even without input, so pushed bytes still go out to an idle peer.
    peer->waitForReadyRead(5);
    QByteArray out = OnBytes(peer->readAll()) + TakeOutgoing();
    if (!out.isEmpty()) {
      peer->write(out);
      peer->waitForBytesWritten(100);
    }
    // Dropping a disconnected peer lets the next pass accept a new connection, one at a time.
    if (peer->state() != QAbstractSocket::ConnectedState) peer.reset();
  }
}

// ok_ stays false when socat cannot be spawned, when its links do not appear within 5 seconds, or
// when the far end cannot be opened.
PtyResponder::PtyResponder() {
  linkPath_ = dir_.filePath(QStringLiteral("link"));
  farPath_ = dir_.filePath(QStringLiteral("far"));
  // posix_spawn rather than QProcess: QProcess starts its child with clone(CLONE_VM|CLONE_VFORK)
  // and runs code of its own in it, which a ThreadSanitizer build follows on this process's own
  // thread state; after that it no longer sees this process's locks.
  const QByteArray link =
      QFile::encodeName(QStringLiteral("pty,raw,echo=0,link=%1").arg(linkPath_));
  const QByteArray far = QFile::encodeName(QStringLiteral("pty,raw,echo=0,link=%1").arg(farPath_));
  char* argv[] = {const_cast<char*>("socat"),
                  const_cast<char*>("-d"),
                  const_cast<char*>("-d"),
                  const_cast<char*>(link.constData()),
                  const_cast<char*>(far.constData()),
                  nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // socat's stdout and stderr go to /dev/null, which silences the diagnostics that -d -d turns on.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = ::posix_spawnp(&socat_, "socat", &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) {
    socat_ = -1;
    return;
  }
  QDeadlineTimer deadline(5000);
  while (!(QFileInfo::exists(linkPath_) && QFileInfo::exists(farPath_))) {
    if (deadline.hasExpired()) return;
    QThread::msleep(10);
  }
  // O_NONBLOCK keeps reads and writes from stalling the loop. O_NOCTTY keeps the pty from becoming
  // this process's controlling terminal.
  const int fd = ::open(QFile::encodeName(farPath_).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return;
  ok_ = true;
  thread_ = std::thread([this, fd] { Run(fd); });
}

// The thread is joined first, so the far end is closed before socat is told to stop. The child is
// reaped within 2 seconds, or killed and then reaped.
PtyResponder::~PtyResponder() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (socat_ > 0) {
    ::kill(socat_, SIGTERM);  // the socat this fixture started, by its PID
    QDeadlineTimer deadline(2000);
    while (::waitpid(socat_, nullptr, WNOHANG) == 0) {
      if (deadline.hasExpired()) {
        ::kill(socat_, SIGKILL);
        ::waitpid(socat_, nullptr, 0);
        break;
      }
      QThread::msleep(5);
    }
  }
}

void PtyResponder::Run(int fd) {
  char buffer[4096];
  while (!stop_) {
    pollfd pfd{fd, POLLIN, 0};
    QByteArray in;
    // The 5 ms poll keeps stop_ checked. Frames longer than one read are joined in pending_.
    if (::poll(&pfd, 1, 5) > 0 && (pfd.revents & POLLIN)) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got > 0) in = QByteArray(buffer, static_cast<int>(got));
    }
    const QByteArray out = OnBytes(in) + TakeOutgoing();
    // A short or failed non-blocking write is retried after 1 ms until every byte is out, so
    // replies are never cut off.
    for (qsizetype done = 0; done < out.size();) {
      const ssize_t put =
          ::write(fd, out.constData() + done, static_cast<size_t>(out.size() - done));
      if (put > 0)
        done += put;
      else
        QThread::msleep(1);
    }
  }
  ::close(fd);
}

FakeItem::FakeItem(uint16_t kind, int pages, int packets, int packetSize)
    : pages_(pages), packets_(packets), packetSize_(packetSize) {
  Kind = kind;
}

// Every payload byte equals the packet index, so packets can be told apart by content. With the
// default size, packet 2 carries 16 bytes of 0x02.
void FakeItem::FillPacket() {
  PayloadLength = packetSize_;
  Payload.fill(static_cast<uint8_t>(PacketIndex));
}

QStringList Trimmed(const QStringList& lines) {
  QStringList out;
  for (const QString& line : lines) out << line.trimmed();
  return out;
}
