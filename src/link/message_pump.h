// The message pump: what the links call while they wait, so the window stays painted and its
// timers run during a transfer. The window installs it; the CLI and tests leave it empty.
#pragma once

#include <functional>

// Installs `pump` for the calling thread: only that thread's waits run it. Links sending on
// threads of their own never touch the window's events.
void SetMessagePump(std::function<void()> pump);
// Runs the installed pump, if any and if it belongs to the calling thread.
void ProcessPendingMessages();
