/*
 * Turns picture bytes into a page picture in the work format, and turns a file into those bytes
 * first. DecodePagePicture finds the format from the contents and checks it against the allowed
 * formats. It then refuses oversized sides from the header before any pixels are read, and decodes
 * with the orientation tag applied. Afterwards it notes damage from truncation or decoder
 * complaints and lays any transparency over black. ReadPagePictureFile wraps ReadInputFile around
 * it and puts the file name in front of the decoder's error and warning.
 */
#include "model/page_picture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "model/input_file.h"
#include "model/page_bitmap.h"
#include "model/picture_checks.h"

QImage DecodePagePicture(const QByteArray& bytes, QString* error, QByteArrayView onlyFormat,
                         QString* warning) {
  QString ignored;
  // The error pointer may be null; the reference lets the rest of the function write the reason
  // unconditionally, into a local when nobody asked for it.
  QString& why = error != nullptr ? *error : ignored;
  why.clear();
  if (warning != nullptr) warning->clear();
  // The decoders speak as soon as they read a header: while the format and the size are found,
  // not only while the pixels are read.
  const TDecoderMessages decoder;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The format is read from the contents before any pixels, so a renamed file is judged by what it
  // really is.
  const QByteArray format = reader.format();
  const bool known = format == "bmp" || format == "jpeg" || format == "png";
  if (!known || (!onlyFormat.isEmpty() && format != onlyFormat)) {
    why = QStringLiteral("not a BMP, JPEG or PNG picture");
    return {};
  }
  const QSize size = reader.size();
  // The size comes from the header alone, so a picture claiming 20000 x 10 pixels is refused
  // before a buffer for it is allocated.
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
    why = QStringLiteral("the picture is %1 x %2 pixels; at most %3 on a side are read")
              .arg(size.width())
              .arg(size.height())
              .arg(kMaxPictureSide);
    return {};
  }
  // Phones store the sensor's pixels and say in a tag how to turn them.
  reader.setAutoTransform(true);
  QImage image;
  const bool read = reader.read(&image) && !image.isNull();
  // Checked whether or not the read worked: it chooses the failure message, and on success it
  // decides whether the damage warning is given.
  const bool cutShort = PictureEndsEarly(bytes);
  if (!read) {
    why = cutShort ? QStringLiteral(
                         "cannot read the picture: it is damaged (cut short) and nothing of it "
                         "could be read")
                   : UnreadablePictureMessage(bytes);
    return {};
  }
  // The warning is given only for a picture that produced pixels, and it replaces whatever the
  // decoders said.
  if ((cutShort || decoder.Caught()) && warning != nullptr) *warning = DamagedPictureWarning();
  if (!image.hasAlphaChannel()) return image.convertToFormat(kWorkFormat);
  QImage opaque(image.size(), kWorkFormat);
  opaque.fill(Qt::black);
  QPainter painter(&opaque);
  // The default source-over drawing blends each pixel onto black, so fully transparent parts come
  // out black and half-transparent ones darkened.
  painter.drawImage(0, 0, image);
  // The painter has to finish before the image is returned, while it still works on it.
  painter.end();
  return opaque;
}

QImage ReadPagePictureFile(const QString& path, QString* error, QByteArrayView onlyFormat,
                           QString* warning) {
  QByteArray bytes;
  QString why;
  QImage image;
  // When the file cannot be read, `why` keeps ReadInputFile's message as it is and the image stays
  // null.
  if (ReadInputFile(path, kMaxPictureFileSize, bytes, why)) {
    image = DecodePagePicture(bytes, &why, onlyFormat, warning);
    // Only a decoding failure gets the file name put in front here, e.g. "photo.bmp: not a BMP,
    // JPEG or PNG picture".
    if (image.isNull()) why = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), why);
    if (warning != nullptr && !warning->isEmpty())
      *warning = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), *warning);
  }
  // The error is written even on success, where it is empty, so a caller's old message never
  // survives.
  if (error != nullptr) *error = why;
  return image;
}
