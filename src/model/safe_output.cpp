/*
 * Saves bytes to a path by one of three routes that Open picks: a stream for "-" or a FIFO, a
 * QSaveFile replacement for a new or ordinary file, or an in-memory buffer that Commit later
 * writes into the existing file in place. The calls go Open, then Write or WriteWith, then Commit
 * or Cancel; the destructor cancels whatever was not committed. RefusedOutputReason gates Open.
 * The owner, group, mode, device and inode recorded at Open are what Commit restores or checks.
 */
#include "model/safe_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool isStdout(const QString& path) { return path == QLatin1String("-"); }

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Qt reports some failures as "Unknown error"; errno still holds the system's reason then.
QString failureReason(const QFileDevice& file, int savedErrno) {
  const QString text = file.errorString();
  if (savedErrno != 0 && (text.isEmpty() || text == QLatin1String("Unknown error")))
    return systemReason(savedErrno);
  return text;
}

// The effective group is checked first, then the supplementary groups. The first getgroups call
// only counts them; if the second returns fewer, only those are searched.
bool inMyGroups(gid_t gid) {
  if (gid == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(size_t(count), 0);
  const int got = ::getgroups(count, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[size_t(i)] == gid) return true;
  return false;
}

// Writes at absolute offsets from zero, so the descriptor's position does not matter, and retries
// on EINTR. A write of zero bytes is turned into EIO so the caller's errno always holds a reason.
bool writeAllAt(int fd, const char* data, qint64 size) {
  for (qint64 done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size_t(size - done), off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace

QString RefusedOutputReason(const QString& path) {
  if (isStdout(path)) return {};
  struct stat st {};
  // Any stat failure lets the path through; the open that follows reports its own error.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};  // a new file
  if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return QStringLiteral("%1 is a folder, not a file").arg(path);
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
    return QStringLiteral("%1 is a device, not a file; nothing was written").arg(path);
  return QStringLiteral("%1 is a special file, not a regular file; nothing was written").arg(path);
}

bool IsSameFile(const QString& a, const QString& b) {
  if (isStdout(a) || isStdout(b)) return false;
  struct stat sa {
  }, sb{};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
  // stat follows symbolic links, so a link and its target compare equal by device and inode.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

TSafeOutput::TSafeOutput(QString path) : path_(std::move(path)) {}

TSafeOutput::~TSafeOutput() { Cancel(); }

bool TSafeOutput::Open() {
  error_ = RefusedOutputReason(path_);
  if (!error_.isEmpty()) return false;
  struct stat st {};
  const bool fifo = ::stat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
  if (isStdout(path_) || fifo) {
    // Standard output is wrapped by opening a QFile on the C stdout handle rather than by name.
    stream_ = std::make_unique<QFile>();
    errno = 0;
    const bool ok = isStdout(path_)
                        ? stream_->open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
                        : (stream_->setFileName(path_),
                           stream_->open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    if (!ok) {
      error_ = failureReason(*stream_, errno);
      stream_.reset();
      return false;
    }
    return true;
  }
  // An existing file keeps its owner, group and mode, and every name it has. A replacement by
  // rename would give it to whoever saves and leave other hard links with the old bytes, so a
  // file with other links, or one whose owner the saver cannot hand on, is written in place.
  if (::stat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
    existing_ = true;
    owner_ = st.st_uid;
    group_ = st.st_gid;
    mode_ = st.st_mode & 07777;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    // Root can give any owner, and so can an owner who belongs to the file's group; only then can
    // Commit's fchown hand the owner and group to the replacement file.
    const bool canHandOn = ::geteuid() == 0 || (st.st_uid == ::geteuid() && inMyGroups(st.st_gid));
    if (st.st_nlink > 1 || !canHandOn) {
      // Nothing touches the file yet: the bytes collect here until Commit passes them to
      // commitInPlace.
      memory_ = std::make_unique<QBuffer>();
      memory_->open(QIODevice::WriteOnly);
      return true;
    }
  }
  save_ = std::make_unique<QSaveFile>(path_);
  errno = 0;
  // Unbuffered, so a short write (full disk, size limit) shows in write()'s count.
  if (!save_->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    error_ = failureReason(*save_, errno);
    save_.reset();
    return false;
  }
  return true;
}

QIODevice* TSafeOutput::Device() {
  if (memory_) return memory_.get();
  if (save_) return save_.get();
  return stream_.get();
}

bool TSafeOutput::Write(const QByteArray& data) {
  // QIODevice::write returns the count written, so a short write shows up as a count below
  // data.size().
  return WriteWith([&data](QIODevice& device) { return device.write(data) == data.size(); });
}

bool TSafeOutput::WriteWith(const std::function<bool(QIODevice&)>& writer) {
  if (memory_) {
    if (writer(*memory_)) return true;
    error_ = memory_->errorString();
    return false;
  }
  // Null when Open was never called or failed, so writing then fails with no new reason.
  QFileDevice* file = save_ ? static_cast<QFileDevice*>(save_.get()) : stream_.get();
  if (file == nullptr) return false;
  // Cleared so that failureReason only picks up an errno set by this write.
  errno = 0;
  if (!writer(*file)) {
    error_ = failureReason(*file, errno);
    return false;
  }
  return true;
}

bool TSafeOutput::Commit() {
  if (stream_) {
    errno = 0;
    const bool ok = stream_->flush() && stream_->error() == QFileDevice::NoError;
    if (!ok) error_ = failureReason(*stream_, errno);
    stream_->close();
    stream_.reset();
    return ok;
  }
  if (memory_) {
    const bool ok = commitInPlace(memory_->data());
    memory_.reset();
    return ok;
  }
  if (!save_) return false;
  errno = 0;
  // A write error left on the QSaveFile, or a failed flush, discards the temporary file, so the
  // target keeps its old bytes.
  if (save_->error() != QFileDevice::NoError || !save_->flush()) {
    error_ = failureReason(*save_, errno);
    save_->cancelWriting();
    save_.reset();
    return false;
  }
  if (existing_) {
    // The new file takes the old one's owner first (which clears set-id bits), then its mode.
    const int fd = save_->handle();
    // If either call fails, the temporary file is discarded rather than committed with the wrong
    // owner or mode.
    if ((fd < 0 || ::fchown(fd, owner_, group_) != 0 || ::fchmod(fd, mode_) != 0)) {
      error_ = QStringLiteral("cannot keep the owner and mode of %1: %2")
                   .arg(path_, systemReason(fd < 0 ? EBADF : errno));
      save_->cancelWriting();
      save_.reset();
      return false;
    }
  }
  errno = 0;
  const bool ok = save_->commit();
  if (!ok) error_ = failureReason(*save_, errno);
  save_.reset();
  return ok;
}

bool TSafeOutput::commitInPlace(const QByteArray& data) {
  auto fail = [this](int error) {
    error_ = systemReason(error);
    return false;
  };
  const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(errno);
  struct stat st {};
  // Compared with the device and inode recorded at Open: a file renamed over the path in between
  // is not written into.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != device_ ||
      st.st_ino != inode_) {
    ::close(fd);
    error_ =
        QStringLiteral("%1 was replaced while it was being saved; nothing was written").arg(path_);
    return false;
  }
  // The room is claimed before a byte changes: a full disk or a size limit leaves the file as it
  // was.
  if (data.size() > st.st_size) {
    // posix_fallocate returns the error number instead of setting errno. EOPNOTSUPP and EINVAL
    // mean the filesystem cannot reserve space, so the write goes ahead without a reservation.
    const int rc = ::posix_fallocate(fd, 0, off_t(data.size()));
    if (rc != 0 && rc != EOPNOTSUPP && rc != EINVAL) {
      ::close(fd);
      return fail(rc);
    }
  }
  // The old bytes, to put back should a write still fail halfway.
  QByteArray old(qsizetype(st.st_size), Qt::Uninitialized);
  qint64 got = 0;
  while (got < old.size()) {
    const ssize_t n = ::pread(fd, old.data() + got, size_t(old.size() - got), off_t(got));
    if (n < 0 && errno == EINTR) continue;
    // Reading stops at end of file or on an error; the truncate below keeps only the bytes
    // actually read.
    if (n <= 0) break;
    got += n;
  }
  old.truncate(qsizetype(got));
  // Truncating after the write shrinks a file whose new content is shorter. For example, old 100
  // bytes and new 60: 60 are written, then the file is cut to 60, then synced.
  if (!writeAllAt(fd, data.constData(), data.size()) || ::ftruncate(fd, off_t(data.size())) != 0 ||
      ::fsync(fd) != 0) {
    // Saved first, because the restoring writes below can overwrite errno.
    const int error = errno;
    if (writeAllAt(fd, old.constData(), old.size())) {
      const int ignored = ::ftruncate(fd, off_t(old.size()));
      (void)ignored;
    }
    ::close(fd);
    return fail(error);
  }
  if (::close(fd) != 0) return fail(errno);
  return true;
}

// Every member is reset, so Cancel can run more than once, and it does when Commit or Open already
// ended and the destructor follows.
void TSafeOutput::Cancel() {
  memory_.reset();
  if (save_) save_->cancelWriting();
  save_.reset();
  if (stream_) stream_->close();
  stream_.reset();
}
