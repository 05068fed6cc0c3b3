// TSimulatedSign: a simulated card for use inside another program (the window, tests). The card
// answers on a free loopback TCP port from a thread of its own, without discovery or a serial
// line; its TSignTracker lives in the caller's thread, where the virtual sign can watch it.
#pragma once

#include <QString>
#include <memory>

#include "sim/sign_tracker.h"
#include "sim/sim_server.h"

namespace sim {

class TSimulatedSign {
 public:
  // `initial` is what the card holds before anyone talks to it (parameters, zones, pages).
  explicit TSimulatedSign(const TSimState& initial = {});
  ~TSimulatedSign();
  TSimulatedSign(const TSimulatedSign&) = delete;
  TSimulatedSign& operator=(const TSimulatedSign&) = delete;

  // Opens the port on 127.0.0.1; false with `error` set when it cannot.
  bool Start(QString* error = nullptr);
  void Stop();
  bool IsRunning() const { return running_; }
  // The TCP port clients connect to (0 until started).
  quint16 Port() const { return server_.TcpPort(); }

  TSimController& Controller() { return server_.Controller(); }
  TSignTracker& Sign() { return *tracker_; }
  // From now on, writes a snapshot into `dir` after every update of the sign (empty: none).
  // False with `error` set when the first snapshot cannot be written; no snapshots are kept.
  bool SetSnapshotDir(const QString& dir, QString* error = nullptr);

 private:
  static TSimServerOptions loopbackOptions();

  TSimServerThread server_;
  std::unique_ptr<TSignTracker> tracker_;
  std::unique_ptr<QObject> snapshots_;
  bool running_ = false;
};

// Writes a snapshot of `tracker`'s sign into `dir` now and after every update it takes over (not
// after the refreshes of its clock pages), for as long as the returned object lives. Null, with
// `error` set, when the first snapshot cannot be written; later failures go to `report`.
std::unique_ptr<QObject> KeepSnapshots(TSignTracker& tracker, const QString& dir, QString* error,
                                       std::function<void(const QString&)> report);

}  // namespace sim
