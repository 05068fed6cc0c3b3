// The program-file lock and the digests the window uses to notice writes by others.
#include "model/file_lock.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>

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
  if (lock_->tryLock(std::max(waitMs, 0))) {
    held_ = true;
    return true;
  }
  if (lock_->error() != QLockFile::LockFailedError) {
    // No lock can be made beside the file (a read-only folder): nobody can write it through
    // this folder either, and the save says why in its own words.
    lock_.reset();
    held_ = true;
    return true;
  }
  refusal_ = QStringLiteral("%1 is being changed by %2; try again when it is done")
                 .arg(path_, LockHolder(*lock_));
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
