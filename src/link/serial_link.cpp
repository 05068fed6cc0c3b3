#include "link/serial_link.h"

#include <QSerialPortInfo>
#include <algorithm>

#include "link/link_wait.h"
#include "link/sys_log.h"
#include "model/app_settings.h"

namespace {
constexpr int kChunk = 128;
constexpr int kMaxPortNumber = 1024;

std::function<QStringList()>& portListProvider() {
  static std::function<QStringList()> provider;
  return provider;
}

QStringList systemPortList() {
  QStringList names;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    names << info.systemLocation();
  names.sort();
  names << ExtraSerialPorts();
  return names;
}
}  // namespace

QStringList SerialPortNames() {
  const auto& provider = portListProvider();
  return provider ? provider() : systemPortList();
}

QStringList SerialPortNumbers() {
  QStringList numbers;
  const int count = std::min<int>(static_cast<int>(SerialPortNames().size()), kMaxPortNumber);
  for (int i = 1; i <= count; ++i) numbers << QString::number(i);
  return numbers;
}

void SetSerialPortList(std::function<QStringList()> provider) {
  portListProvider() = std::move(provider);
}

QString SerialPortName(int n) {
  if (n < 1 || n > kMaxPortNumber) return QString();
  const QStringList names = SerialPortNames();
  return n <= names.size() ? names.at(n - 1) : QString();
}

bool SerialOpen(QSerialPort& port, int n, int baud) {
  if (port.isOpen()) return true;
  const QString name = SerialPortName(n);
  if (name.isEmpty()) return false;
  return SerialOpenDevice(port, name, baud);
}

bool SerialOpenDevice(QSerialPort& port, const QString& device, int baud) {
  if (port.isOpen()) return true;
  if (device.isEmpty() || baud <= 0) return false;
  port.setPortName(device);
  if (!port.open(QIODevice::ReadWrite)) return false;
  const bool ok = port.setBaudRate(baud) && port.setDataBits(QSerialPort::Data8) &&
                  port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
                  port.setFlowControl(QSerialPort::NoFlowControl);
  if (!ok) {
    port.close();
    return false;
  }
  port.clear(QSerialPort::AllDirections);
  return true;
}

bool SerialClose(QSerialPort& port) {
  if (port.isOpen()) {
    port.clear(QSerialPort::AllDirections);
    port.close();
  }
  return true;
}

void SerialWrite(QSerialPort& port, const uint8_t* data, int length) {
  if (!port.isOpen() || data == nullptr) return;
  for (int offset = 0; offset < length; offset += kChunk) {
    const int size = std::min(kChunk, length - offset);
    port.write(reinterpret_cast<const char*>(data + offset), size);
    // Hand the chunk to the driver now; nothing else runs the port's write notifier.
    port.flush();
    if (RawLogSwitch) SysLogWrite(BytesToHex(data + offset, size));
    SleepMs(1);
  }
}

void SerialReadPending(QSerialPort& port, uint8_t* buf, int& count) {
  if (!port.isOpen() || buf == nullptr) return;
  PullPending(port);
  const qint64 available = port.bytesAvailable();
  if (available < 0) return;
  AppendPending(port, available, buf, count);
}

QString TSerialTransport::ErrorText() const {
  return port_.error() != QSerialPort::NoError ? port_.errorString() : QString();
}

bool SerialReadExactly(QSerialPort& port, uint8_t* dest, int n, uint8_t* buf, int& count,
                       int polls) {
  if (!port.isOpen()) return false;
  const int baud = port.baudRate();
  if (baud <= 0) return false;
  const int t = 14000000 / baud;
  return ReadExactlyPolling(
      port, dest, n, buf, count, polls, std::max(1, t * n / 1000 * 2) + 10,
      [&] { SerialReadPending(port, buf, count); },
      // The missing count is multiplied by n itself, not by t: controllers rely on these waits.
      [&](int missing) {
        return (baud == 9600 ? 15 : 0) + std::max(1, missing * n / 1000 * 2) + 10;
      });
}
