// One writer at a time: the lock that every editing command and the window's save take on a
// program file for the whole read-modify-write. It is a QLockFile beside the file ("NAME.lock"),
// so separate processes share it; a lock left by a killed process, or one that names nobody, is
// taken over.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QLockFile;

// How long a writer waits for another before giving up: LUMIVOX_LOCK_WAIT (seconds) when set,
// else `fallbackMs`.
int LockWaitMs(int fallbackMs);

// The holder of a QLockFile as a phrase ("lumivox-cli, process 123 on host").
QString LockHolder(const QLockFile& lock);

// A lock file older than this that names no holder (empty or garbage: a crash between making
// and filling it) is stale.
constexpr int kUnreadableLockGraceMs = 2000;

enum class TLockCheck {
  MayBeHeld,  // a lock naming its holder, or one being written right now
  Removed,    // nothing held it; it is gone and the lock can be tried again
  InTheWay,   // something that is no lock file (a folder with files in it) and cannot be removed
};
// Looks at what stands at `lockPath` after a failed try: an empty or unreadable lock file past
// the grace time, or a folder (empty), symbolic link or other non-file in its place, is removed.
TLockCheck CheckUnreadableLock(const QString& lockPath);

class TProgramFileLock {
 public:
  static constexpr int kDefaultWaitMs = 10000;

  explicit TProgramFileLock(const QString& programPath);
  ~TProgramFileLock();
  TProgramFileLock(const TProgramFileLock&) = delete;
  TProgramFileLock& operator=(const TProgramFileLock&) = delete;

  // Waits up to `waitMs`; false with Refusal() saying who holds the file or why no lock could be
  // made. A target that is no regular file ("-", a FIFO, a device) needs no lock.
  bool Acquire(int waitMs = LockWaitMs(kDefaultWaitMs));
  void Release();
  bool Held() const;
  QString Refusal() const { return refusal_; }
  // Where the lock lives (empty when the target needs none).
  QString LockPath() const { return lockPath_; }

 private:
  QString path_;
  QString lockPath_;
  std::unique_ptr<QLockFile> lock_;
  bool held_ = false;
  QString refusal_;
};

// SHA-256 of the file's bytes, or an empty array when it does not exist or cannot be read.
// The window compares it with what it loaded or saved to see that someone else wrote the file.
QByteArray FileDigest(const QString& path);
QByteArray DataDigest(const QByteArray& data);
