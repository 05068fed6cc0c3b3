// The program-file lock and the digests the window uses to notice writes by others.
#include "model/file_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>
#include <cerrno>

int LockWaitMs(int fallbackMs) {
  bool ok = false;
  const double seconds = qEnvironmentVariable("LUMIVOX_LOCK_WAIT").toDouble(&ok);
  if (!ok || seconds < 0) return fallbackMs;
  return int(std::min(seconds, 86400.0) * 1000);
}

QString LockHolder(const QLockFile& lock) {
  qint64 pid = 0;
  QString host, app;
  if (!lock.getLockInfo(&pid, &host, &app)) return QStringLiteral("another program");
  QString who = app.isEmpty() ? QStringLiteral("a program") : app;
  who += QStringLiteral(", process %1").arg(pid);
  if (!host.isEmpty()) who += QStringLiteral(" on %1").arg(host);
  return who;
}

namespace {

constexpr int kMaxRemovals = 16;

qint64 modifiedMs(const struct stat& st) {
  return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

}  // namespace

TLockCheck CheckUnreadableLock(const QString& lockPath) {
  const QByteArray name = QFile::encodeName(lockPath);
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0)
    return errno == ENOENT ? TLockCheck::Removed : TLockCheck::MayBeHeld;
  // Locks are regular files; anything else in the name (a folder, a symbolic link, a FIFO)
  // holds nobody. A folder goes only when empty: what is in it is not ours to delete.
  if (S_ISDIR(st.st_mode))
    return ::rmdir(name.constData()) == 0 ? TLockCheck::Removed : TLockCheck::InTheWay;
  if (!S_ISREG(st.st_mode))
    return ::unlink(name.constData()) == 0 ? TLockCheck::Removed : TLockCheck::InTheWay;
  // A lock that names its holder is judged by QLockFile (a dead holder on this host is stale).
  qint64 pid = 0;
  QString host, app;
  if (QLockFile(lockPath).getLockInfo(&pid, &host, &app)) return TLockCheck::MayBeHeld;
  // Empty or garbage: a writer may be filling it this very moment, so only an old one goes.
  const qint64 age = QDateTime::currentMSecsSinceEpoch() - modifiedMs(st);
  if (age >= 0 && age < kUnreadableLockGraceMs) return TLockCheck::MayBeHeld;
  if (age < 0 && -age < kUnreadableLockGraceMs) return TLockCheck::MayBeHeld;
  // Removed only when it is still the file judged, not a fresh lock made meanwhile.
  struct stat again {};
  if (::lstat(name.constData(), &again) != 0)
    return errno == ENOENT ? TLockCheck::Removed : TLockCheck::MayBeHeld;
  if (again.st_dev != st.st_dev || again.st_ino != st.st_ino || again.st_size != st.st_size ||
      modifiedMs(again) != modifiedMs(st))
    return TLockCheck::MayBeHeld;
  return ::unlink(name.constData()) == 0 ? TLockCheck::Removed : TLockCheck::InTheWay;
}

namespace {

// Symbolic links and relative names lead every writer to the same lock.
QString lockTarget(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool needsLock(const QString& path) {
  if (path == QLatin1String("-")) return false;
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return true;  // a new file
  return S_ISREG(st.st_mode);
}

}  // namespace

TProgramFileLock::TProgramFileLock(const QString& programPath) : path_(programPath) {
  if (needsLock(programPath)) lockPath_ = lockTarget(programPath) + QStringLiteral(".lock");
}

TProgramFileLock::~TProgramFileLock() { Release(); }

bool TProgramFileLock::Acquire(int waitMs) {
  refusal_.clear();
  if (held_) return true;
  if (lockPath_.isEmpty()) {
    held_ = true;
    return true;
  }
  lock_ = std::make_unique<QLockFile>(lockPath_);
  // A writer may legitimately hold the file for long (a large save); only a dead holder is
  // stale, never an old one.
  lock_->setStaleLockTime(0);
  const QDeadlineTimer deadline(std::max(waitMs, 0));
  const QString lockName = QDir::toNativeSeparators(lockPath_);
  int removed = 0;  // bounded, so nothing that keeps making junk holds a writer for ever
  while (!lock_->tryLock(int(std::min<qint64>(200, deadline.remainingTime())))) {
    if (lock_->error() != QLockFile::LockFailedError) {
      // No lock can be made beside the file (a read-only folder): nobody can write it through
      // this folder either, and the save says why in its own words.
      lock_.reset();
      held_ = true;
      return true;
    }
    const TLockCheck check = CheckUnreadableLock(lockPath_);
    if (check == TLockCheck::Removed && ++removed < kMaxRemovals) continue;
    if (check == TLockCheck::InTheWay) {
      refusal_ = QStringLiteral(
                     "%1 cannot be locked: %2 is in the way and is no lock file; remove it, "
                     "then try again")
                     .arg(path_, lockName);
      lock_.reset();
      return false;
    }
    if (deadline.hasExpired()) break;
  }
  if (lock_->isLocked()) {
    held_ = true;
    return true;
  }
  refusal_ = QStringLiteral(
                 "%1 is being changed by %2; try again when it is done (if that program is no "
                 "longer running, remove the lock file %3)")
                 .arg(path_, LockHolder(*lock_), lockName);
  lock_.reset();
  return false;
}

void TProgramFileLock::Release() {
  if (lock_) lock_->unlock();
  lock_.reset();
  held_ = false;
}

bool TProgramFileLock::Held() const { return held_; }

QByteArray DataDigest(const QByteArray& data) {
  return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QByteArray FileDigest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return {};
  return hash.result();
}
