// Following the card's updates for the virtual sign and the snapshots.
#include "sim/sign_tracker.h"

#include <QMutexLocker>

#include "model/bytes.h"
#include "model/date_time.h"
#include "model/zyr_unit.h"

namespace sim {

TSignTracker::TSignTracker(TSimController& controller, QObject* parent)
    : QObject(parent), controller_(controller) {
  committed_ = controller.State();
  committedHeld_ = held_ = UsedPages(committed_);
  view_ = BuildSignView(committed_, committedHeld_, Now());
  controller_.SetStateObserver(
      [this](const QByteArray& frame, const TSimState& state) { onFrame(frame, state); });
}

TSignTracker::~TSignTracker() {
  // Waits for a frame being handled in the card's thread.
  controller_.SetStateObserver({});
}

void TSignTracker::onFrame(const QByteArray& frame, const TSimState& state) {
  ++frames_;
  if (!framesPosted_.exchange(true)) {
    QMetaObject::invokeMethod(
        this,
        [this] {
          framesPosted_ = false;
          emit FramesReceivedChanged(frames_.load());
        },
        Qt::QueuedConnection);
  }
  const auto* f = reinterpret_cast<const uint8_t*>(frame.constData());
  switch (f[13]) {
    case Cmd::SendState:
      if (f[16] == 0) {
        // A client sends a whole program: what it sends until the state 1 replaces the pages.
        inUpdate_ = true;
        updatePages_.reset();
      } else if (f[16] == 1) {
        if (inUpdate_) held_ = updatePages_;
        inUpdate_ = false;
        commit(state);
      }
      break;
    case Cmd::FirstPacket:
    case Cmd::Continuation: {
      const int number = GetU16LE(f + 16);
      if (number >= kPageSlots || !state.pages[size_t(number)].used) break;
      if (inUpdate_) {
        updatePages_.set(size_t(number));
        break;
      }
      held_.set(size_t(number));
      const TSimPage& page = state.pages[size_t(number)];
      // A page sent on its own shows once its last packet is in: a short packet, or all the
      // bytes its zone needs.
      const int expected = ExpectedPictureBytes(state, page);
      const bool lastPacket = frame.size() - kMinFrame < kPayloadSize;
      if (!IsPictureKind(page.kind) || lastPacket || page.data.size() >= expected) commit(state);
      break;
    }
    case Cmd::Clear:
      held_.reset();
      updatePages_.reset();
      if (!inUpdate_) commit(state);
      break;
    case Cmd::Delete:
      for (int p = f[16]; p < std::min<int>(f[17], kPageSlots); ++p) {
        held_.reset(size_t(p));
        updatePages_.reset(size_t(p));
      }
      if (!inUpdate_) commit(state);
      break;
    case Cmd::SetParams:
    case Cmd::SetZones:
      if (!inUpdate_) commit(state);
      break;
    default:
      break;
  }
}

void TSignTracker::commit(const TSimState& state) {
  QMutexLocker lock(&pendingMutex_);
  const bool posted = pending_.has_value();
  pending_.emplace(state, held_);
  if (!posted) QMetaObject::invokeMethod(this, &TSignTracker::ApplyPending, Qt::QueuedConnection);
}

void TSignTracker::ApplyPending() {
  {
    QMutexLocker lock(&pendingMutex_);
    if (!pending_) return;
    committed_ = std::move(pending_->first);
    committedHeld_ = pending_->second;
    pending_.reset();
  }
  ++generation_;
  Refresh();
}

void TSignTracker::Refresh() {
  view_ = BuildSignView(committed_, committedHeld_, Now());
  emit SignChanged();
}

}  // namespace sim
