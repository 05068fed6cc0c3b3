/*
 * Reads a file the operator named, refusing names that exist but are no regular file, and checks
 * again after opening in case the name was replaced. The read does not rely on the reported size.
 * It fills a buffer sized from that size, probes one byte past it and grows by 1 MiB chunks up to
 * maxSize + 1. A file longer than maxSize is thus found without reading more than one byte beyond
 * the limit.
 */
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
  // Don't trust size(): some files report 0 and are longer. The result is sized for the whole
  // file up front and read into in place; past that, it grows a chunk at a time.
  constexpr qsizetype kChunk = 1 << 20;
  // Capped at maxSize + 1 so that one extra byte proves the file too large. Example: with maxSize
  // 100 and size() reporting 0, out starts empty. The probe finds a byte, out grows to 101, and
  // reading stops at 101 bytes, which fails the size check below.
  QByteArray out(static_cast<qsizetype>(qMin(file.size(), maxSize + 1)), Qt::Uninitialized);
  qsizetype filled = 0;
  for (;;) {
    if (filled == out.size()) {
      // Once the buffer holds maxSize + 1 bytes no further probe is made.
      if (filled > maxSize) break;
      char next = 0;
      if (file.read(&next, 1) != 1) break;
      out.resize(static_cast<qsizetype>(qMin<qint64>(qint64(filled) + kChunk, maxSize + 1)));
      out[filled++] = next;
      continue;
    }
    const qint64 got = file.read(out.data() + filled, out.size() - filled);
    // 0 is end of file and -1 an error, which file.error() reports below.
    if (got <= 0) break;
    filled += static_cast<qsizetype>(got);
  }
  out.truncate(filled);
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
