/*
 * Writes a state file through a temporary sibling that is filled, synced and renamed over the
 * target, so the path holds either the old contents or the whole new ones.
 */
#include "agent/state_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

QString systemReason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace

bool WriteStateFile(const QString& path, const QByteArray& bytes, QString* error) {
  auto fail = [&](int code) {
    if (error != nullptr)
      *error = QStringLiteral("cannot write %1: %2").arg(path, systemReason(code));
    return false;
  };
  const QString folder = QFileInfo(path).absolutePath();
  // mkpath sets no error code of its own; a zero errno becomes EACCES so the message still names a
  // reason.
  if (!QDir().mkpath(folder)) return fail(errno != 0 ? errno : EACCES);
  QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(errno);
  auto discard = [&](int code) {
    close(fd);
    unlink(temp.constData());
    return fail(code);
  };
  // mkostemp makes the file 0600; keep the mode an ordinary file of this process gets.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  qint64 done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes would never advance the loop, so it counts as a full disk.
    if (n <= 0) return discard(n < 0 ? errno : ENOSPC);
    done += n;
  }
  // A full disk may only show at the sync (delayed allocation) or the close.
  if (fdatasync(fd) != 0) return discard(errno);
  if (close(fd) != 0) {
    const int code = errno;
    unlink(temp.constData());
    return fail(code);
  }
  if (rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
    const int code = errno;
    unlink(temp.constData());
    return fail(code);
  }
  // A folder that cannot be opened for syncing is skipped; the rename has already happened and the
  // write still succeeds.
  const int dir = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}
