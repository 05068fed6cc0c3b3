#include "model/page_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "model/input_file.h"
#include "model/page_bitmap.h"

QImage DecodePagePicture(const QByteArray& bytes, QString* error, QByteArrayView onlyFormat) {
  QString ignored;
  QString& why = error != nullptr ? *error : ignored;
  why.clear();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QByteArray format = reader.format();
  const bool known = format == "bmp" || format == "jpeg" || format == "png";
  if (!known || (!onlyFormat.isEmpty() && format != onlyFormat)) {
    why = QStringLiteral("not a BMP, JPEG or PNG picture");
    return {};
  }
  const QSize size = reader.size();
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
    why = QStringLiteral("the picture is %1 x %2 pixels; at most %3 on a side are read")
              .arg(size.width())
              .arg(size.height())
              .arg(kMaxPictureSide);
    return {};
  }
  QImage image;
  if (!reader.read(&image) || image.isNull()) {
    why = QStringLiteral("cannot read the picture: %1").arg(reader.errorString());
    return {};
  }
  if (!image.hasAlphaChannel()) return image.convertToFormat(kWorkFormat);
  QImage opaque(image.size(), kWorkFormat);
  opaque.fill(Qt::black);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  painter.end();
  return opaque;
}

QImage ReadPagePictureFile(const QString& path, QString* error, QByteArrayView onlyFormat) {
  QByteArray bytes;
  QString why;
  QImage image;
  if (ReadInputFile(path, kMaxPictureFileSize, bytes, why)) {
    image = DecodePagePicture(bytes, &why, onlyFormat);
    if (image.isNull()) why = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), why);
  }
  if (error != nullptr) *error = why;
  return image;
}
