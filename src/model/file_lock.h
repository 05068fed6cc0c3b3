// One writer at a time: the lock that every editing command and the window's save take on a
// program file for the whole read-modify-write. It is a QLockFile beside the file ("NAME.lock"),
// so separate processes share it; a lock left by a killed process is taken over.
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
