#include "model/safe_output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

QString RefusedOutputReason(const QString& path) {
  if (isStdout(path)) return {};
  struct stat st {};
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
  if (save_) return save_.get();
  return stream_.get();
}

bool TSafeOutput::Write(const QByteArray& data) {
  return WriteWith([&data](QIODevice& device) { return device.write(data) == data.size(); });
}

bool TSafeOutput::WriteWith(const std::function<bool(QIODevice&)>& writer) {
  QFileDevice* file = save_ ? static_cast<QFileDevice*>(save_.get()) : stream_.get();
  if (file == nullptr) return false;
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
  if (!save_) return false;
  errno = 0;
  if (save_->error() != QFileDevice::NoError || !save_->flush()) {
    error_ = failureReason(*save_, errno);
    save_->cancelWriting();
    save_.reset();
    return false;
  }
  errno = 0;
  const bool ok = save_->commit();
  if (!ok) error_ = failureReason(*save_, errno);
  save_.reset();
  return ok;
}

void TSafeOutput::Cancel() {
  if (save_) save_->cancelWriting();
  save_.reset();
  if (stream_) stream_->close();
  stream_.reset();
}
