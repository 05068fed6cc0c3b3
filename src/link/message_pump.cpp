#include "link/message_pump.h"

namespace {
std::function<void()>& installedPump() {
  static std::function<void()> pump;
  return pump;
}
}  // namespace

void SetMessagePump(std::function<void()> pump) { installedPump() = std::move(pump); }

void ProcessPendingMessages() {
  // A copy, so a pump that replaces itself while running stays alive until it returns.
  const auto pump = installedPump();
  if (pump) pump();
}
