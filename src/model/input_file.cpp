#include "model/input_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString CheckInputFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || info.isFile()) return {};
  const QString what = info.isDir() ? QStringLiteral("a folder")
                                    : QStringLiteral("a pipe, device or socket, not a file");
  return QStringLiteral("%1 is %2; only ordinary files are read.")
      .arg(QDir::toNativeSeparators(path), what);
}

bool ReadInputFile(const QString& path, qint64 maxSize, QByteArray& data, QString& error) {
  data.clear();
  error = CheckInputFile(path);
  if (!error.isEmpty()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("Cannot open %1: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
  }
  // The name may have been replaced between the check and the open.
  if (file.isSequential()) {
    error = QStringLiteral(
                "%1 is a pipe, device or socket, not a file; only ordinary files are "
                "read.")
                .arg(QDir::toNativeSeparators(path));
    return false;
  }
  if (file.size() > maxSize) {
    error = QStringLiteral("%1 is too large (%2 bytes, at most %3).")
                .arg(QDir::toNativeSeparators(path))
                .arg(file.size())
                .arg(maxSize);
    return false;
  }
  // Read in chunks rather than trusting size(): some files report 0 and are longer.
  QByteArray out;
  out.reserve(static_cast<qsizetype>(file.size()));
  constexpr qint64 kChunk = 1 << 20;
  while (out.size() <= maxSize) {
    const QByteArray chunk = file.read(kChunk);
    if (chunk.isEmpty()) break;
    out.append(chunk);
  }
  if (file.error() != QFileDevice::NoError) {
    error = QStringLiteral("Cannot read %1: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
  }
  if (out.size() > maxSize) {
    error = QStringLiteral("%1 is too large (more than %2 bytes).")
                .arg(QDir::toNativeSeparators(path))
                .arg(maxSize);
    return false;
  }
  data = std::move(out);
  return true;
}
