/*
 * Builds the numbered serial port list and keeps the kernel's consoles out of it. It joins the
 * system's ports with the names pinned in Config.ini, resolves each through symbolic links, and
 * marks consoles, which it finds in /sys and /proc under a root that tests can move. The lookups
 * the link uses all rebuild that list on each call, so port numbers follow what is plugged in at
 * that moment: SerialPortName for opening, IsSystemConsole as a check before opening, and the
 * describing texts. Either source can be replaced by a function set through the Set... calls, and
 * an empty function restores the system.
 */
#include "link/serial_link.h"

#include <algorithm>

#include "link/link_wait.h"
#include "model/sys_log.h"

namespace {
// Frames are written in pieces of this size: a 300-byte frame goes out as 128, 128 and 44 bytes,
// with each piece flushed and followed by SleepMs(1).
constexpr int kChunk = 128;
}  // namespace

bool SerialOpen(QSerialPort& port, int n, int baud) {
  // An open port counts as success without any check of which device or speed it was opened with.
  if (port.isOpen()) return true;
  const QString name = SerialPortName(n);
  if (name.isEmpty()) return false;
  return SerialOpenDevice(port, name, baud);
}

bool SerialOpenDevice(QSerialPort& port, const QString& device, int baud) {
  if (port.isOpen()) return true;
  if (device.isEmpty() || baud <= 0) return false;
  // Checked before the open: opening alone would already set the console's line speed.
  if (IsSystemConsole(device)) return false;
  port.setPortName(device);
  if (!port.open(QIODevice::ReadWrite)) return false;
  // Line settings can only be set once the port is open; if any one of them is refused, the port
  // is closed again, so a failed open never leaves it half configured.
  const bool ok = port.setBaudRate(baud) && port.setDataBits(QSerialPort::Data8) &&
                  port.setParity(QSerialPort::NoParity) && port.setStopBits(QSerialPort::OneStop) &&
                  port.setFlowControl(QSerialPort::NoFlowControl);
  if (!ok) {
    port.close();
    return false;
  }
  // Drops bytes left in either direction from before this open, so the first reply read is not
  // mixed with old data.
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
  // A per-byte factor from the line speed. At 9600 baud t is 1458, so reading n = 16 bytes gets a
  // first wait of 1458*16/1000*2 + 10 = 56, because the integer division cuts 23.3 down to 23.
  const int t = 14000000 / baud;
  return ReadExactlyPolling(
      port, dest, n, buf, count, polls, std::max(1, t * n / 1000 * 2) + 10,
      [&] { SerialReadPending(port, buf, count); },
      // The missing count is multiplied by n itself, not by t: controllers rely on these waits.
      [&](int missing) {
        // At 9600 baud with 4 of 16 bytes still missing, the later wait is 15 + max(1, 64/1000*2)
        // + 10 = 26; at any other speed the 15 is left out.
        return (baud == 9600 ? 15 : 0) + std::max(1, missing * n / 1000 * 2) + 10;
      });
}
