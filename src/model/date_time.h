// Date-time values as day counts since 30 December 1899 (fraction = time of day), and the
// clock that supplies "now" to item constructors and frames. Tests and `lumivox-cli --time`
// replace the clock so dates in frames are reproducible.
#pragma once

#include <QDateTime>
#include <functional>

double DateTimeToDays(const QDateTime& value);
QDateTime DaysToDateTime(double days);

// The current local date and time from the installed clock (the system clock by default).
QDateTime Now();
// Installs a clock; an empty function restores the system clock.
void SetClock(std::function<QDateTime()> clock);
