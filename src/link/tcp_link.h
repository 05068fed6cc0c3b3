// The network link: the one shared TCP client socket of the application, frames written in
// 2048-byte chunks, replies read into the panel's receive buffer in 10 ms polls.
#pragma once

#include <QString>
#include <QTcpSocket>
#include <cstdint>

// Connects to address:port, waiting at most 1000 ms. An active socket is left as it is and counts
// as success. False without a socket, with an empty address, or when the connection failed.
bool TcpOpen(QTcpSocket* socket, const QString& address, int port);
bool TcpClose(QTcpSocket* socket);
bool TcpIsActive(const QTcpSocket* socket);
void TcpWrite(QTcpSocket* socket, const uint8_t* data, int length);
// Opens a "Receive Length=%d" log section (left open) and appends what is waiting to buf.
void TcpReadPending(QTcpSocket* socket, int& count, uint8_t* buf);
bool TcpReadExactly(QTcpSocket* socket, uint8_t* dest, int n, uint8_t* buf, int& count, int polls);
