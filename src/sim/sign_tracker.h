// TSignTracker follows a simulated card frame by frame and keeps the TSignView of what it holds,
// refreshed after every update that ends with the send state 1 and after each page, clear,
// delete, parameter or zone write outside an update. It lives in the thread that creates it
// (the window's or the program's); the card may run in a thread of its own.
#pragma once

#include <QObject>
#include <atomic>
#include <mutex>
#include <optional>

#include "sim/sign_view.h"

namespace sim {

class TSignTracker : public QObject {
  Q_OBJECT

 public:
  explicit TSignTracker(TSimController& controller, QObject* parent = nullptr);
  ~TSignTracker() override;

  // What the card held at its last update; read it in the tracker's thread.
  const TSignView& View() const { return view_; }
  int FramesReceived() const { return frames_.load(); }
  // Counts the updates taken over (not the refreshes), so a viewer can tell a new program from
  // a redrawn one.
  int Generation() const { return generation_; }
  // Applies a change the card has made but the tracker's thread has not picked up yet (for
  // callers that feed the card themselves and run no event loop).
  void ApplyPending();
  // Builds the view again from the last update, e.g. for date/time pages as the clock moves.
  void Refresh();

 signals:
  void SignChanged();
  void FramesReceivedChanged(int frames);

 private:
  void onFrame(const QByteArray& frame, const TSimState& state);
  void commit(const TSimState& state);

  TSimController& controller_;
  // Touched only by onFrame, under the controller's lock.
  THeldPages held_;
  THeldPages updatePages_;
  bool inUpdate_ = false;

  std::mutex pendingMutex_;
  std::optional<std::pair<TSimState, THeldPages>> pending_;
  std::atomic<int> frames_{0};
  std::atomic<bool> framesPosted_{false};

  TSimState committed_;
  THeldPages committedHeld_;
  TSignView view_;
  int generation_ = 0;
};

}  // namespace sim
