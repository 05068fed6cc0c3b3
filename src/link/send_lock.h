// One sender per card: a lock for each controller, keyed by its link (HOST:PORT, or the serial
// device), kept in the user's runtime folder so the window, lumivox-cli and every fleet child
// share it (a send is refused when no lock can be made). A second send to the same card waits
// for the first (bounded), then gives up with "another send to HOST:PORT is running". Taking the
// lock again on the thread that holds it succeeds, so a command may take it before it calls a
// flow that takes it too; another thread of the same process (another link session) waits as
// another process does.
#pragma once

#include <QString>
#include <memory>

class TZYRPanel;

// "HOST:PORT" ("[V6]:PORT") for a network panel, the serial device's path otherwise.
QString SendLockKey(const TZYRPanel& panel);
// The folder that holds the send locks: $XDG_RUNTIME_DIR/lumivox, else (no runtime folder, or
// one that cannot be used) $TMPDIR/runtime-UID/lumivox. Each level must be a folder of the
// user's own, not a symbolic link; empty, with `why` saying what was wrong, when none can be had.
QString SendLockFolder(QString* why = nullptr);
// Makes `path` a private folder of the user's own: created 0700 when missing; empty when it is a
// real folder (not a symbolic link) owned by the user, closed to others' writing when it was open;
// else the reason it cannot be used. Never follows or changes a name another user controls.
QString PrivateFolderProblem(const QString& path);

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
