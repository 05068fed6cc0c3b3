#include "link/link_wait.h"

#include <QDeadlineTimer>
#include <QThread>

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
