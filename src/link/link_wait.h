// Shared waiting for the serial and network links: a wait that polls for reply bytes and may end
// early once the awaited bytes are there.
#pragma once

#include <QIODevice>

// Waits up to `ms` milliseconds until `device` holds at least `needed` unread bytes. The full
// time passes when the device reports an error, so a dead line still costs the protocol's waits.
void WaitForBytes(QIODevice& device, qint64 needed, int ms);
// Pulls whatever the driver already holds into the device buffer without waiting.
void PullPending(QIODevice& device);
void SleepMs(int ms);
