// Test doubles that stand on the far side of a real link: a controller responder behind a
// loopback TCP server or behind one end of a socat pseudo-terminal pair, each on its own thread
// so the exchange can wait on the test thread. Plus reply builders; the log reader lives with the
// log's own tests (tests/model).
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "model/log_test_helpers.h"
#include "model/property_block.h"

// A 52-byte reply: 0xAF, `data` from offset 1 (at most 47 bytes), checksum, 0x00, 0x5F.
QByteArray MakeReply(const QByteArray& data = QByteArray());
// A reply whose bytes 16.. hold `params`.
QByteArray MakeReplyWithParams(const QByteArray& params);

// Answers each request frame with what the handler returns (nothing when it returns empty).
class Responder {
 public:
  using Handler = std::function<QByteArray(const QByteArray& frame, int index)>;
  virtual ~Responder() = default;

  void SetHandler(Handler handler);
  // Sends bytes unasked, from the responder thread.
  void Push(const QByteArray& bytes);
  std::vector<QByteArray> Frames() const;
  int FrameCount() const;
  qint64 BytesReceived() const;
  // Waits up to `ms` until `count` frames arrived.
  bool WaitForFrames(int count, int ms) const;

 protected:
  // Called on the responder thread with newly received bytes; returns bytes to send.
  QByteArray OnBytes(const QByteArray& bytes);
  QByteArray TakeOutgoing();

  std::atomic<bool> stop_{false};
  std::thread thread_;

 private:
  mutable std::mutex mutex_;
  Handler handler_;
  QByteArray pending_;
  QByteArray outgoing_;
  std::vector<QByteArray> frames_;
  qint64 received_ = 0;
};

// Listens on 127.0.0.1 at a free port; accepts one connection at a time.
class TcpResponder : public Responder {
 public:
  TcpResponder();
  ~TcpResponder() override;
  quint16 Port() const { return port_; }

 private:
  void Run(std::promise<quint16>* ready);
  quint16 port_ = 0;
};

// A socat pty pair: the link opens DevicePath(), the responder holds the other end.
class PtyResponder : public Responder {
 public:
  PtyResponder();
  ~PtyResponder() override;
  bool Ok() const { return ok_; }
  QString DevicePath() const { return linkPath_; }

 private:
  void Run(int fd);
  QTemporaryDir dir_;
  pid_t socat_ = -1;  // started with posix_spawn, see the constructor
  QString linkPath_;
  QString farPath_;
  bool ok_ = false;
};

// A page item of a given kind with fixed page and packet counts; each packet carries
// `packetSize` bytes of its packet index.
class FakeItem : public TZYRSendMsg {
 public:
  FakeItem(uint16_t kind, int pages, int packets, int packetSize = 16);
  int PacketCount() override { return packets_; }
  int PageCount() override { return pages_; }
  void Prepare() override { ++prepared; }
  void FillPacket() override;
  int prepared = 0;

 private:
  int pages_;
  int packets_;
  int packetSize_;
};

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
// Log lines without their indentation (network reads leave sections open).
QStringList Trimmed(const QStringList& lines);
