// One sender per card: a lock for each controller, keyed by its link (HOST:PORT, or the serial
// device), kept in the user's runtime folder so the window, lumivox-cli and every fleet child
// share it. A second send to the same card waits for the first (bounded), then gives up with
// "another send to HOST:PORT is running". Taking the lock again on the thread that holds it
// succeeds, so a command may take it before it calls a flow that takes it too; another thread
// of the same process (another link session) waits as another process does.
#pragma once

#include <QString>
#include <memory>

class TZYRPanel;

// "HOST:PORT" ("[V6]:PORT") for a network panel, the serial device's path otherwise.
QString SendLockKey(const TZYRPanel& panel);
// The folder that holds the send locks: $XDG_RUNTIME_DIR/lumivox, or a private folder under the
// temporary folder when no runtime folder is set (as lumivox-cli sets it).
QString SendLockFolder();

class TSendLock {
 public:
  static constexpr int kDefaultWaitMs = 120000;

  explicit TSendLock(const TZYRPanel& panel);
  ~TSendLock();
  TSendLock(const TSendLock&) = delete;
  TSendLock& operator=(const TSendLock&) = delete;

  // Waits up to `waitMs`, pumping the window's events meanwhile; false with Refusal() set.
  bool Acquire(int waitMs = -1);
  void Release();
  QString Refusal() const { return refusal_; }
  QString Key() const { return key_; }

 private:
  QString key_;
  bool held_ = false;
  QString refusal_;
};
