#include "link/message_pump.h"

#include <QThread>
#include <mutex>

namespace {
struct TPump {
  std::mutex mutex;
  std::function<void()> pump;
  QThread* thread = nullptr;
};

TPump& installedPump() {
  static TPump pump;
  return pump;
}
}  // namespace

void SetMessagePump(std::function<void()> pump) {
  TPump& p = installedPump();
  const std::lock_guard<std::mutex> guard(p.mutex);
  p.thread = pump ? QThread::currentThread() : nullptr;
  p.pump = std::move(pump);
}

void ProcessPendingMessages() {
  TPump& p = installedPump();
  std::function<void()> pump;
  {
    const std::lock_guard<std::mutex> guard(p.mutex);
    if (p.thread != QThread::currentThread()) return;
    // A copy, so a pump that replaces itself while running stays alive until it returns.
    pump = p.pump;
  }
  if (pump) pump();
}
