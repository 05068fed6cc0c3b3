// The per-card send lock: QLockFile files in the runtime folder, counted per thread so that
// nested flows share one hold while link sessions on other threads wait their turn.
#include "link/send_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "link/message_pump.h"
#include "link/panel_link.h"
#include "link/serial_ports.h"
#include "model/document.h"
#include "model/file_lock.h"

namespace {

constexpr int kMaxRemovals = 16;

struct THold {
  std::unique_ptr<QLockFile> lock;
  int count = 0;
  // The thread that holds it: only that thread's nested flows share the hold. Another thread
  // of this process (another link session) waits as another process would.
  QThread* owner = nullptr;
};

struct THolds {
  std::mutex mutex;
  std::map<QString, THold> table;
};

THolds& heldLocks() {
  static THolds holds;
  return holds;
}

QString lockFileName(const QString& key) {
  // Percent-encoding keeps each key's file name distinct and free of separators.
  const QByteArray name = QUrl::toPercentEncoding(key, QByteArray(), QByteArray("/:[]"));
  return QStringLiteral("send-") + QString::fromLatin1(name) + QStringLiteral(".lock");
}

}  // namespace

QString SendLockKey(const TZYRPanel& panel) {
  if (panel.LinkType == 2) {
    const QString host = panel.IPAddr.contains(QLatin1Char(':'))
                             ? QStringLiteral("[%1]").arg(panel.IPAddr)
                             : panel.IPAddr;
    return QStringLiteral("%1:%2").arg(host).arg(panel.IPPort);
  }
  const QString device = PanelSerialDevice(panel);
  // socat and udev give one device several names; the lock follows the device itself.
  const QString canonical = QFileInfo(device).canonicalFilePath();
  return canonical.isEmpty() ? device : canonical;
}

QString PrivateFolderProblem(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  auto systemReason = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
    return QStringLiteral("%1 cannot be made: %2").arg(path, systemReason());
  // Opened without following a symbolic link, and judged and mended through that handle only:
  // a name another user controls is never chmodded or followed.
  const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR)
      return QStringLiteral("%1 is not a folder (a symbolic link or a file)").arg(path);
    return QStringLiteral("%1 cannot be opened: %2").arg(path, systemReason());
  }
  struct stat st {};
  QString problem;
  if (::fstat(fd, &st) != 0) {
    problem = QStringLiteral("%1 cannot be examined: %2").arg(path, systemReason());
  } else if (st.st_uid != ::geteuid()) {
    problem = QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(st.st_uid);
  } else if ((st.st_mode & 022) != 0 && ::fchmod(fd, st.st_mode & 07755) != 0) {
    problem = QStringLiteral("%1 is writable by other users and cannot be made private: %2")
                  .arg(path, systemReason());
  } else if (::faccessat(fd, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    problem = QStringLiteral("%1 cannot be written: %2").arg(path, systemReason());
  }
  ::close(fd);
  return problem;
}

QString SendLockFolder(QString* why) {
  QStringList problems;
  // The runtime folder first, else a folder of the user's own under the temporary folder.
  QStringList bases;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) bases << runtime;
  const QString fallback = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::geteuid());
  if (!bases.contains(fallback)) bases << fallback;
  for (const QString& base : bases) {
    QString problem = PrivateFolderProblem(base);
    const QString folder = base + QStringLiteral("/lumivox");
    if (problem.isEmpty()) problem = PrivateFolderProblem(folder);
    if (problem.isEmpty()) return folder;
    problems << problem;
  }
  if (why) *why = problems.join(QStringLiteral("; "));
  return {};
}

TSendLock::TSendLock(const TZYRPanel& panel) : key_(SendLockKey(panel)) {}

TSendLock::~TSendLock() { Release(); }

bool TSendLock::Acquire(int waitMs) {
  refusal_.clear();
  if (held_) return true;
  if (waitMs < 0) waitMs = LockWaitMs(kDefaultWaitMs);
  THolds& holds = heldLocks();
  QThread* const self = QThread::currentThread();
  const QDeadlineTimer deadline(waitMs);
  // First the table: a hold of this thread is shared, one of another thread waited for.
  for (;;) {
    {
      const std::lock_guard<std::mutex> guard(holds.mutex);
      auto it = holds.table.find(key_);
      if (it == holds.table.end()) {
        THold& hold = holds.table[key_];
        hold.owner = self;
        break;
      }
      if (it->second.owner == self) {
        ++it->second.count;
        held_ = true;
        return true;
      }
    }
    if (deadline.hasExpired()) {
      refusal_ = QStringLiteral("another send to %1 is running (this process)").arg(key_);
      return false;
    }
    ProcessPendingMessages();
    QThread::msleep(static_cast<unsigned long>(qMin<qint64>(20, deadline.remainingTime())));
  }
  // The entry is this thread's now; the file lock keeps other processes out.
  const auto drop = [&] {
    const std::lock_guard<std::mutex> guard(holds.mutex);
    holds.table.erase(key_);
  };
  // Without a lock the send would go out unguarded and could mix two programs on one sign.
  QString why;
  const QString folder = SendLockFolder(&why);
  if (folder.isEmpty()) {
    refusal_ = QStringLiteral("no lock for the send to %1 can be made (%2); nothing was sent")
                   .arg(key_, why);
    drop();
    return false;
  }
  const QString lockPath = folder + QLatin1Char('/') + lockFileName(key_);
  auto lock = std::make_unique<QLockFile>(lockPath);
  // A send may take minutes; only a holder that died is stale.
  lock->setStaleLockTime(0);
  int removed = 0;
  // Short tries with the window's events pumped between them, so it keeps drawing.
  while (!lock->tryLock(qMin<qint64>(100, deadline.remainingTime()))) {
    if (lock->error() != QLockFile::LockFailedError) {
      refusal_ = QStringLiteral("no lock for the send to %1 can be made in %2; nothing was sent")
                     .arg(key_, folder);
      drop();
      return false;
    }
    // A lock file nobody can have written whole (a crash between making and filling it) is
    // not a holder.
    const TLockCheck check = CheckUnreadableLock(lockPath);
    if (check == TLockCheck::Removed && ++removed < kMaxRemovals) continue;
    if (check == TLockCheck::InTheWay) {
      refusal_ = QStringLiteral("%1 is in the way of the send lock and is no lock file; remove it")
                     .arg(lockPath);
      drop();
      return false;
    }
    if (deadline.hasExpired()) {
      refusal_ = QStringLiteral("another send to %1 is running (%2)").arg(key_, LockHolder(*lock));
      drop();
      return false;
    }
    ProcessPendingMessages();
  }
  {
    const std::lock_guard<std::mutex> guard(holds.mutex);
    THold& hold = holds.table[key_];
    hold.lock = std::move(lock);
    hold.count += 1;
  }
  held_ = true;
  return true;
}

void TSendLock::Release() {
  if (!held_) return;
  held_ = false;
  THolds& holds = heldLocks();
  const std::lock_guard<std::mutex> guard(holds.mutex);
  auto it = holds.table.find(key_);
  if (it == holds.table.end() || it->second.owner != QThread::currentThread()) return;
  if (--it->second.count <= 0) {
    if (it->second.lock) it->second.lock->unlock();
    holds.table.erase(it);
  }
}
