// Stay-time cycling of the virtual sign.
#include "sim/sign_player.h"

#include <QElapsedTimer>
#include <algorithm>
#include <map>

namespace sim {

// The timer is started now and shared into the lambda, so it lives as long as any copy of the
// clock.
TSignPlayer::TSignPlayer(TClock clock) : clock_(std::move(clock)) {
  if (!clock_) {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    clock_ = [timer] { return timer->elapsed(); };
  }
}

qint64 TSignPlayer::StayMilliseconds(const TSignPage& page) {
  return std::max(1, page.stay) * qint64(1000);
}

void TSignPlayer::Start(const TSignView& view) {
  view_ = &view;
  started_ = clock_();
  // Restarting clears the previous cycles; each cycle's length is the sum of its pages' stays.
  std::map<int, TZoneCycle> byZone;  // -1, the whole panel, sorts first
  for (int i = 0; i < int(view.pages.size()); ++i) {
    TZoneCycle& cycle = byZone[view.pages[size_t(i)].zoneIndex];
    cycle.pages.push_back(i);
    cycle.length += StayMilliseconds(view.pages[size_t(i)]);
  }
  cycles_.clear();
  for (auto& [zone, cycle] : byZone) cycles_.push_back(std::move(cycle));
}

std::pair<int, qint64> TSignPlayer::at(const TZoneCycle& cycle, qint64 elapsed) const {
  // Example: stays of 2 s and 3 s make a 5000 ms cycle; at 6500 ms t is 1500, so the first page
  // shows with 500 ms left.
  qint64 t = cycle.length > 0 ? elapsed % cycle.length : 0;
  for (int index : cycle.pages) {
    const qint64 stay = StayMilliseconds(view_->pages[size_t(index)]);
    if (t < stay) return {index, stay - t};
    t -= stay;
  }
  return {cycle.pages.front(), 0};
}

std::vector<int> TSignPlayer::CurrentPages() const {
  std::vector<int> shown;
  if (!view_) return shown;
  const qint64 elapsed = std::max<qint64>(0, clock_() - started_);
  for (const TZoneCycle& cycle : cycles_) shown.push_back(at(cycle, elapsed).first);
  return shown;
}

qint64 TSignPlayer::MillisecondsToNextChange() const {
  if (!view_) return -1;
  const qint64 elapsed = std::max<qint64>(0, clock_() - started_);
  qint64 next = -1;
  for (const TZoneCycle& cycle : cycles_) {
    // A zone with one page never changes, so it is skipped; when every zone is skipped the result
    // stays -1.
    if (cycle.pages.size() < 2) continue;
    const qint64 left = at(cycle, elapsed).second;
    if (next < 0 || left < next) next = left;
  }
  return next;
}

}  // namespace sim
