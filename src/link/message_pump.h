// The message pump: what the links call while they wait, so the window stays painted and its
// timers run during a transfer. The window installs it; the CLI and tests leave it empty.
#pragma once

#include <functional>

void SetMessagePump(std::function<void()> pump);
// Runs the installed pump, if any.
void ProcessPendingMessages();
