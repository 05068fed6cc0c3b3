// The serial link: opens a port by number through the port list, writes frames in 128-byte
// chunks and reads replies into the panel's receive buffer with waits scaled to the line speed.
#pragma once

#include <QSerialPort>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>

#include "link/link_transport.h"
#include "link/link_wait.h"
#include "link/serial_ports.h"

// Opens port n at `baud`, 8N1. An already open port is left as it is and counts as success.
// A system console is never opened (see serial_ports.h).
bool SerialOpen(QSerialPort& port, int n, int baud);
// Opens a device by its name or path (the CLI accepts a path); never a system console.
bool SerialOpenDevice(QSerialPort& port, const QString& device, int baud);
bool SerialClose(QSerialPort& port);
void SerialWrite(QSerialPort& port, const uint8_t* data, int length);
// Appends what is waiting to buf at count, never beyond kRxBufSize bytes in all.
void SerialReadPending(QSerialPort& port, uint8_t* buf, int& count);
// Waits until buf holds n bytes (at most `polls` polls), then moves them to dest.
bool SerialReadExactly(QSerialPort& port, uint8_t* dest, int n, uint8_t* buf, int& count,
                       int polls);

// The serial transport: port number `portNumber` of the port list (or `device`, when given) at
// `baud`, through `port` (which the panel's link owns and outlives this).
class TSerialTransport : public TLinkTransport {
 public:
  TSerialTransport(QSerialPort& port, int portNumber, int baud, QString device = QString())
      : port_(port), portNumber_(portNumber), baud_(baud), device_(std::move(device)) {}

  bool Open() override {
    return device_.isEmpty() ? SerialOpen(port_, portNumber_, baud_)
                             : SerialOpenDevice(port_, device_, baud_);
  }
  bool Close() override { return SerialClose(port_); }
  void Write(const uint8_t* data, int length) override { SerialWrite(port_, data, length); }
  void ReadPending(uint8_t* buf, int& count) override { SerialReadPending(port_, buf, count); }
  bool ReadExactly(uint8_t* dest, int n, uint8_t* buf, int& count, int polls) override {
    return SerialReadExactly(port_, dest, n, buf, count, polls);
  }
  QString ErrorText() const override;

 private:
  QSerialPort& port_;
  int portNumber_;
  int baud_;
  QString device_;
};
