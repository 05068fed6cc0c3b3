// The per-card send lock: QLockFile files in the runtime folder, counted per process so that
// nested flows share one hold.
#include "link/send_lock.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUrl>
#include <map>

#include "link/message_pump.h"
#include "link/serial_ports.h"
#include "model/document.h"
#include "model/file_lock.h"

namespace {

struct THold {
  std::unique_ptr<QLockFile> lock;
  int count = 0;
};

// Flows run on the window's or the command's one thread; the table is only touched there.
std::map<QString, THold>& heldLocks() {
  static std::map<QString, THold> holds;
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
  const QString device = SerialPortName(ComPort);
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
  THold& hold = heldLocks()[key_];
  if (hold.count > 0) {
    ++hold.count;
    held_ = true;
    return true;
  }
  hold.lock = std::make_unique<QLockFile>(lockFilePath(key_));
  // A send may take minutes; only a holder that died is stale.
  hold.lock->setStaleLockTime(0);
  const QDeadlineTimer deadline(waitMs);
  // Short tries with the window's events pumped between them, so it keeps drawing.
  while (!hold.lock->tryLock(qMin<qint64>(100, deadline.remainingTime()))) {
    if (hold.lock->error() != QLockFile::LockFailedError) {
      // No lock can be made (no runtime folder): the send goes ahead unguarded, as before.
      heldLocks().erase(key_);
      held_ = true;
      return true;
    }
    if (deadline.hasExpired()) {
      refusal_ =
          QStringLiteral("another send to %1 is running (%2)").arg(key_, LockHolder(*hold.lock));
      heldLocks().erase(key_);
      return false;
    }
    ProcessPendingMessages();
  }
  hold.count = 1;
  held_ = true;
  return true;
}

void TSendLock::Release() {
  if (!held_) return;
  held_ = false;
  auto it = heldLocks().find(key_);
  if (it == heldLocks().end()) return;
  if (--it->second.count <= 0) {
    if (it->second.lock) it->second.lock->unlock();
    heldLocks().erase(it);
  }
}
