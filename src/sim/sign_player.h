// TSignPlayer: the card's play-out of what it holds. Each zone shows its pages in page-number
// order, each for its stay time, and starts again after the last; the zones run independently.
// Time comes from an injectable clock so the cycle can be stepped in tests.
#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

#include "sim/sign_view.h"

namespace sim {

class TSignPlayer {
 public:
  // Milliseconds on a steady clock.
  using TClock = std::function<qint64()>;

  // Without a clock the player uses a steady system clock.
  explicit TSignPlayer(TClock clock = {});

  // Starts the cycle of `view` (which must outlive its use here) at the clock's now.
  void Start(const TSignView& view);
  // The index in view.pages of the page each zone shows now, one entry per zone that has pages
  // (the whole-panel pages first), in zone order.
  std::vector<int> CurrentPages() const;
  // Milliseconds until some zone moves on to its next page (-1 when none ever does).
  qint64 MillisecondsToNextChange() const;

  // How long a page stays: its stay time, at least one second so that every page is seen.
  static qint64 StayMilliseconds(const TSignPage& page);

 private:
  struct TZoneCycle {
    std::vector<int> pages;  // indexes into view.pages
    qint64 length = 0;       // the whole cycle
  };
  // For one zone: the page shown at `elapsed`, and how long it still stays.
  std::pair<int, qint64> at(const TZoneCycle& cycle, qint64 elapsed) const;

  TClock clock_;
  const TSignView* view_ = nullptr;
  qint64 started_ = 0;
  std::vector<TZoneCycle> cycles_;
};

}  // namespace sim
