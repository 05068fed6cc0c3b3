// Where a saved file goes. "-" is standard output; a FIFO is written as a stream; a regular file
// (or a new one) is replaced atomically through QSaveFile, keeping its owner, group and mode; a
// file with other hard links, or one whose owner the saver cannot keep, is written in place
// (room claimed first, the old bytes put back should a write fail), so every name keeps it; a
// device, socket, folder or other special file is refused, because renaming a temporary file
// over it would destroy it.
#pragma once

#include <sys/types.h>

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

class TSafeOutput {
 public:
  explicit TSafeOutput(QString path);
  ~TSafeOutput();
  TSafeOutput(const TSafeOutput&) = delete;
  TSafeOutput& operator=(const TSafeOutput&) = delete;

  // False, with ErrorString() set, when the target is refused or cannot be opened.
  bool Open();
  // Valid after a successful Open().
  QIODevice* Device();
  // Writes all of `data`; false with the system's reason on a short write.
  bool Write(const QByteArray& data);
  // Lets `writer` put the bytes on the device in pieces; false with the system's reason when it
  // reports a short write.
  bool WriteWith(const std::function<bool(QIODevice&)>& writer);
  // Makes the result visible (rename for a regular file, flush for a stream).
  bool Commit();
  // Leaves a regular file as it was; a stream cannot take back what was written.
  void Cancel();
  QString ErrorString() const { return error_; }

 private:
  bool commitInPlace(const QByteArray& data);

  QString path_;
  std::unique_ptr<QSaveFile> save_;
  std::unique_ptr<QFile> stream_;
  // The bytes for a file written in place (other hard links, or an owner the saver cannot keep).
  std::unique_ptr<QBuffer> memory_;
  bool existing_ = false;
  uid_t owner_ = 0;
  gid_t group_ = 0;
  mode_t mode_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  QString error_;
};

// Why `path` may not be written, or empty text when it may.
QString RefusedOutputReason(const QString& path);
// True when both names lead to the same existing file (hard and symbolic links included).
bool IsSameFile(const QString& a, const QString& b);
