#include "link/tcp_link.h"

#include <algorithm>

#include "link/link_wait.h"
#include "model/sys_log.h"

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
  PullPending(*socket);
  const qint64 available = socket->bytesAvailable();
  SysLogBegin(QStringLiteral("Receive Length=%1").arg(available));
  AppendPending(*socket, available, buf, count);
}

bool TcpReadExactly(QTcpSocket* socket, uint8_t* dest, int n, uint8_t* buf, int& count, int polls) {
  if (!TcpIsActive(socket)) return false;
  return ReadExactlyPolling(
      *socket, dest, n, buf, count, polls, kPollMs, [&] { TcpReadPending(socket, count, buf); },
      [](int) { return kPollMs; });
}

QString TTcpTransport::ErrorText() const {
  const QTcpSocket* socket = socket_();
  // A wait that timed out is the card not answering, which the callers say in their own words.
  return socket != nullptr && socket->error() != QAbstractSocket::UnknownSocketError &&
                 socket->error() != QAbstractSocket::SocketTimeoutError
             ? socket->errorString()
             : QString();
}
