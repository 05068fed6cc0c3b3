// The per-card send lock: QLockFile files in the runtime folder, counted per thread so that
// nested flows share one hold while link sessions on other threads wait their turn.
#include "link/send_lock.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QUrl>
#include <map>
#include <mutex>

#include "link/message_pump.h"
#include "link/panel_link.h"
#include "link/serial_ports.h"
#include "model/document.h"
#include "model/file_lock.h"

namespace {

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

QString lockFilePath(const QString& key) {
  // Percent-encoding keeps each key's file name distinct and free of separators.
  const QByteArray name = QUrl::toPercentEncoding(key, QByteArray(), QByteArray("/:[]"));
  return SendLockFolder() + QStringLiteral("/send-") + QString::fromLatin1(name) +
         QStringLiteral(".lock");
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

QString SendLockFolder() {
  QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.isEmpty()) base = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(getuid());
  const QString folder = base + QStringLiteral("/lumivox");
  QDir().mkpath(folder);
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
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
  auto lock = std::make_unique<QLockFile>(lockFilePath(key_));
  // A send may take minutes; only a holder that died is stale.
  lock->setStaleLockTime(0);
  const auto drop = [&] {
    const std::lock_guard<std::mutex> guard(holds.mutex);
    holds.table.erase(key_);
  };
  // Short tries with the window's events pumped between them, so it keeps drawing.
  while (!lock->tryLock(qMin<qint64>(100, deadline.remainingTime()))) {
    if (lock->error() != QLockFile::LockFailedError) {
      // No lock can be made (no runtime folder): the send goes ahead unguarded, as before.
      drop();
      held_ = true;
      return true;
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
