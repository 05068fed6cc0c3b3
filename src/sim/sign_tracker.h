// SignTracker follows a simulated card frame by frame and keeps the SignView of what it holds,
// refreshed after every update that ends with the send state 1 and after each page, clear,
// delete, parameter or zone write outside an update. It lives in the thread that creates it
// (the window's or the program's); the card may run in a thread of its own.
#pragma once

#include <QMutex>
#include <QObject>
#include <atomic>
#include <optional>

#include "sim/sign_view.h"

namespace sim {

class SignTracker : public QObject {
  Q_OBJECT

 public:
  explicit SignTracker(SimController& controller, QObject* parent = nullptr);
  ~SignTracker() override;

  // What the card held at its last update; read it in the tracker's thread.
  const SignView& View() const { return view_; }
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
  void onFrame(const QByteArray& frame, const SimState& state);
  void commit(const SimState& state);

  SimController& controller_;
  // Touched only by onFrame, under the controller's lock.
  HeldPages held_;
  HeldPages updatePages_;
  bool inUpdate_ = false;

  QMutex pendingMutex_;
  std::optional<std::pair<SimState, HeldPages>> pending_;
  std::atomic<int> frames_{0};
  std::atomic<bool> framesPosted_{false};

  SimState committed_;
  HeldPages committedHeld_;
  SignView view_;
  int generation_ = 0;
};

}  // namespace sim
