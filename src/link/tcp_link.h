// The network link: the one shared TCP client socket of the application, frames written in
// 2048-byte chunks, replies read into the panel's receive buffer in 10 ms polls.
#pragma once

#include <QString>
#include <QTcpSocket>
#include <cstdint>
#include <functional>
#include <utility>

#include "link/link_transport.h"

// Connects to address:port, waiting at most 1000 ms. An active socket is left as it is and counts
// as success. False without a socket, with an empty address, or when the connection failed.
bool TcpOpen(QTcpSocket* socket, const QString& address, int port);
bool TcpClose(QTcpSocket* socket);
bool TcpIsActive(const QTcpSocket* socket);
void TcpWrite(QTcpSocket* socket, const uint8_t* data, int length);
// Opens a "Receive Length=%d" log section (left open) and appends what is waiting to buf.
void TcpReadPending(QTcpSocket* socket, int& count, uint8_t* buf);
bool TcpReadExactly(QTcpSocket* socket, uint8_t* dest, int n, uint8_t* buf, int& count, int polls);

// The network transport: a connection to address:port through the socket `socket` names. The
// socket is asked for at every step, because the window and the tests hand a panel another
// socket (the simulated sign's, a test's) between exchanges.
class TTcpTransport : public TLinkTransport {
 public:
  TTcpTransport(std::function<QTcpSocket*()> socket, QString address, int port)
      : socket_(std::move(socket)), address_(std::move(address)), port_(port) {}

  bool Open() override { return TcpOpen(socket_(), address_, port_); }
  bool Close() override { return TcpClose(socket_()); }
  void Write(const uint8_t* data, int length) override { TcpWrite(socket_(), data, length); }
  void ReadPending(uint8_t* buf, int& count) override { TcpReadPending(socket_(), count, buf); }
  bool ReadExactly(uint8_t* dest, int n, uint8_t* buf, int& count, int polls) override {
    return TcpReadExactly(socket_(), dest, n, buf, count, polls);
  }
  QString ErrorText() const override;
  // Controllers tell a network frame by its last byte.
  uint8_t FrameEnd(uint8_t serialEnd) const override {
    return serialEnd == 'P' ? uint8_t{'U'} : serialEnd;
  }

 private:
  std::function<QTcpSocket*()> socket_;
  QString address_;
  int port_;
};
