// Shared waiting and reading for the serial and network links: a wait that polls for reply bytes
// and may end early once the awaited bytes are there, and the receive-buffer bookkeeping that
// both links' "read pending" and "read exactly" calls have in common.
#pragma once

#include <QIODevice>
#include <cstdint>
#include <functional>

// Size of a panel's receive buffer; no read ever fills it beyond this.
constexpr int kRxBufSize = 1024;

// Waits up to `ms` milliseconds until `device` holds at least `needed` unread bytes. The full
// time passes when the device reports an error, so a dead line still costs the protocol's waits.
void WaitForBytes(QIODevice& device, qint64 needed, int ms);
// Pulls whatever the driver already holds into the device buffer without waiting.
void PullPending(QIODevice& device);
void SleepMs(int ms);

// Reads up to `available` bytes of `device` into buf at count, never beyond kRxBufSize bytes in
// all; logs them as one hex line while the raw switch is on and adds them to count.
void AppendPending(QIODevice& device, qint64 available, uint8_t* buf, int& count);

// The read-exactly loop of both links: wait `firstWaitMs`, then at most `polls` polls, each
// taking what is pending (`readPending`), waiting `pollWaitMs(missing)` and pumping messages.
// Once buf holds n bytes they move to dest, the rest moves to the front and count drops by n.
bool ReadExactlyPolling(QIODevice& device, uint8_t* dest, int n, uint8_t* buf, int& count,
                        int polls, int firstWaitMs, const std::function<void()>& readPending,
                        const std::function<int(int missing)>& pollWaitMs);
