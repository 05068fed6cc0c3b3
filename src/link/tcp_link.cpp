#include "link/tcp_link.h"

#include <algorithm>
#include <cstring>

#include "link/link_wait.h"
#include "link/message_pump.h"
#include "link/serial_link.h"
#include "link/sys_log.h"

namespace {
constexpr int kChunk = 2048;
constexpr int kConnectWaitMs = 1000;
constexpr int kPollMs = 10;
}  // namespace

bool TcpIsActive(const QTcpSocket* socket) {
  return socket != nullptr && socket->state() != QAbstractSocket::UnconnectedState;
}

bool TcpOpen(QTcpSocket* socket, const QString& address, int port) {
  if (socket == nullptr || address.isEmpty()) return false;
  if (TcpIsActive(socket)) return true;
  if (port < 0 || port > 65535) return false;
  socket->connectToHost(address, static_cast<quint16>(port));
  socket->waitForConnected(kConnectWaitMs);
  // A refused or unreachable host is reported as a failure rather than left for the reads to
  // discover; a connection still under way after the wait is given the benefit of the doubt.
  return TcpIsActive(socket);
}

bool TcpClose(QTcpSocket* socket) {
  if (socket == nullptr) return false;
  if (TcpIsActive(socket)) {
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0)
      socket->waitForBytesWritten(100);
    socket->abort();
  }
  return true;
}

void TcpWrite(QTcpSocket* socket, const uint8_t* data, int length) {
  if (!TcpIsActive(socket) || data == nullptr || length <= 0) return;
  for (int offset = 0; offset < length; offset += kChunk) {
    const int size = std::min(kChunk, length - offset);
    socket->write(reinterpret_cast<const char*>(data + offset), size);
    // No event loop runs during an exchange: hand the chunk to the system now.
    socket->flush();
    if (RawLogSwitch) SysLogWrite(BytesToHex(data + offset, size));
    SleepMs(1);
  }
}

void TcpReadPending(QTcpSocket* socket, int& count, uint8_t* buf) {
  if (!TcpIsActive(socket) || buf == nullptr) return;
  count = std::clamp(count, 0, kRxBufSize);
  PullPending(*socket);
  qint64 available = socket->bytesAvailable();
  SysLogBegin(QStringLiteral("Receive Length=%1").arg(available));
  if (count + available > kRxBufSize) available = kRxBufSize - count;
  if (available <= 0) return;
  const qint64 got = socket->read(reinterpret_cast<char*>(buf + count), available);
  if (got <= 0) return;
  if (RawLogSwitch) SysLogWrite(BytesToHex(buf + count, static_cast<int>(got)));
  count += static_cast<int>(got);
}

bool TcpReadExactly(QTcpSocket* socket, uint8_t* dest, int n, uint8_t* buf, int& count, int polls) {
  if (!TcpIsActive(socket) || dest == nullptr || buf == nullptr) return false;
  if (n < 0 || n > kRxBufSize) return false;
  WaitForBytes(*socket, n - count, kPollMs);
  while (count < n && polls > 0) {
    TcpReadPending(socket, count, buf);
    if (count >= n) break;
    WaitForBytes(*socket, n - count, kPollMs);
    ProcessPendingMessages();
    --polls;
  }
  if (count < n) return false;
  std::memcpy(dest, buf, static_cast<size_t>(n));
  std::memmove(buf, buf + n, static_cast<size_t>(count - n));
  count -= n;
  return true;
}
