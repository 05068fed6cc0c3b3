/*
 * Converts between bytes and text in GBK, with Latin-1 used when no GBK converter exists; a text
 * file is decoded in the Unicode encoding its data names, else as GBK.
 */
#include "render/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString DecodeGbk(const QByteArray& bytes) {
  QStringDecoder gbk("GBK");
  return gbk.isValid() ? QString(gbk.decode(bytes)) : QString::fromLatin1(bytes);
}

QByteArray EncodeGbk(const QString& text) {
  QStringEncoder gbk("GBK");
  return gbk.isValid() ? QByteArray(gbk.encode(text)) : text.toLatin1();
}

QString DecodeTextFile(const QByteArray& bytes) {
  if (auto encoding = QStringConverter::encodingForData(bytes)) {
    QStringDecoder decoder(*encoding);
    return decoder.decode(bytes);
  }
  return DecodeGbk(bytes);
}
