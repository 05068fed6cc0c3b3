/*
 * Implements the waiting and receive-buffer bookkeeping that both links share, on top of
 * QIODevice. WaitForBytes blocks until enough bytes are buffered in the device or the time runs
 * out. AppendPending copies what the device holds into the caller's receive buffer.
 * ReadExactlyPolling combines the two, with a reader and a per-poll wait supplied by the caller,
 * until n bytes are gathered. The receive buffer and its count belong to the caller and are passed
 * in on every call.
 */
#include "link/link_wait.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cstring>

#include "link/message_pump.h"
#include "model/sys_log.h"

void SleepMs(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void WaitForBytes(QIODevice& device, qint64 needed, int ms) {
  QDeadlineTimer deadline(ms);
  while (device.bytesAvailable() < needed) {
    const qint64 left = deadline.remainingTime();
    if (left <= 0) return;
    if (!device.waitForReadyRead(static_cast<int>(left))) {
      SleepMs(static_cast<int>(deadline.remainingTime()));
      return;
    }
  }
}

void PullPending(QIODevice& device) { device.waitForReadyRead(0); }

void AppendPending(QIODevice& device, qint64 available, uint8_t* buf, int& count) {
  count = std::clamp(count, 0, kRxBufSize);
  // Caps the read at the room left, e.g. count 1000 with 100 bytes available reads only 24.
  if (count + available > kRxBufSize) available = kRxBufSize - count;
  if (available <= 0) return;
  const qint64 got = device.read(reinterpret_cast<char*>(buf + count), available);
  if (got <= 0) return;
  if (RawLogSwitch) SysLogWrite(BytesToHex(buf + count, static_cast<int>(got)));
  count += static_cast<int>(got);
}

bool ReadExactlyPolling(QIODevice& device, uint8_t* dest, int n, uint8_t* buf, int& count,
                        int polls, int firstWaitMs, const std::function<void()>& readPending,
                        const std::function<int(int missing)>& pollWaitMs) {
  if (dest == nullptr || buf == nullptr || n < 0 || n > kRxBufSize) return false;
  count = std::clamp(count, 0, kRxBufSize);
  // When buf already holds n bytes, n - count is zero or less and the wait returns at once.
  WaitForBytes(device, n - count, firstWaitMs);
  while (count < n && polls > 0) {
    readPending();
    if (count >= n) break;
    WaitForBytes(device, n - count, pollWaitMs(n - count));
    ProcessPendingMessages();
    --polls;
  }
  if (count < n) return false;
  std::memcpy(dest, buf, static_cast<size_t>(n));
  // Bytes beyond n stay at the front for the next read, e.g. count 60 and n 52 leave 8 bytes and
  // count 8.
  std::memmove(buf, buf + n, static_cast<size_t>(count - n));
  count -= n;
  return true;
}
