/*
 * Converts between QDateTime and fractional day counts from the epoch, and supplies Now through a
 * replaceable clock held in a function-local static.
 */
#include "model/date_time.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
std::function<QDateTime()>& installedClock() {
  static std::function<QDateTime()> clock;
  return clock;
}
}  // namespace

double DateTimeToDays(const QDateTime& value) {
  const double day = static_cast<double>(kEpoch.daysTo(value.date()));
  // Example: noon gives 43200000 / 86400000 = 0.5.
  const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
  // Before the epoch the fraction still counts forward from midnight, as the format defines.
  return day >= 0 ? day + fraction : day - fraction;
}

QDateTime DaysToDateTime(double days) {
  // A non-finite or huge count becomes the epoch itself.
  if (!std::isfinite(days) || std::fabs(days) > 3.0e6) days = 0;  // outside any calendar we show
  const double whole = std::trunc(days);
  // fabs makes the fraction a forward time of day for negative counts too: -1.25 gives day -1 at
  // 06:00, and DateTimeToDays turns that back into -1.25.
  const double fraction = std::fabs(days - whole);
  qint64 msecs = std::llround(fraction * 86400000.0);
  // Rounding can reach a full day; clamping to the last millisecond keeps the time of day valid.
  if (msecs >= 86400000) msecs = 86399999;
  return QDateTime(kEpoch.addDays(static_cast<qint64>(whole)),
                   QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs)));
}

QDateTime Now() {
  const auto& clock = installedClock();
  return clock ? clock() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock) { installedClock() = std::move(clock); }
