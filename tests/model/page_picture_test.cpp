// The one picture path: which bytes become a page picture, what a bad picture is told, and the
// rules every caller gets (format from the bytes, size cap, transparency to black).
#include "model/page_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "model/page_bitmap.h"

namespace {

QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

QImage Red(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

// A PNG whose header claims 4 x 4 pixels and holds the data of one.
QByteArray PngHeaderOnly() {
  QByteArray png = Encode(Red(1, 1), "PNG");
  // Width and height of the header chunk, and the chunk's check sum over type and data.
  png[19] = 4;
  png[23] = 4;
  quint32 crc = 0xFFFFFFFF;
  for (int i = 12; i < 29; ++i) {
    crc ^= static_cast<quint8>(png[i]);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  crc ^= 0xFFFFFFFF;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// A BMP whose header claims `w` pixels across.
QByteArray WideBmp(quint32 w) {
  QByteArray bmp = Encode(Red(1, 1), "BMP");
  for (int i = 0; i < 4; ++i) bmp[18 + i] = static_cast<char>(w >> (8 * i));
  return bmp;
}

}  // namespace

TEST(PagePictureTest, FormatsComeFromTheBytesAndBadPicturesSayWhy) {
  QImage half(8, 4, QImage::Format_ARGB32);
  half.fill(Qt::red);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) half.setPixel(x, y, qRgba(0, 255, 0, 0));  // transparent green
  const struct {
    const char* name;
    QByteArray bytes;
    const char* onlyFormat;
    const char* error;  // empty: decodes
  } cases[] = {
      {"bmp", Encode(Red(4, 2), "BMP"), "", ""},
      {"jpeg", Encode(Red(16, 8), "JPEG"), "", ""},
      {"png", Encode(Red(4, 2), "PNG"), "", ""},
      {"png with transparency", Encode(half, "PNG"), "", ""},
      {"bmp where only jpeg is taken", Encode(Red(4, 2), "BMP"), "jpeg",
       "not a BMP, JPEG or PNG picture"},
      {"gif", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), "",
       "not a BMP, JPEG or PNG picture"},
      {"junk", QByteArray("not a picture"), "", "not a BMP, JPEG or PNG picture"},
      {"empty", QByteArray(), "", "not a BMP, JPEG or PNG picture"},
      {"too wide", WideBmp(kMaxPictureSide + 1), "",
       "the picture is 16385 x 1 pixels; at most 16384 on a side are read"},
      {"header only", PngHeaderOnly(), "", "cannot read the picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error = QStringLiteral("stale");
    const QImage image = DecodePagePicture(c.bytes, &error, QByteArrayView(c.onlyFormat));
    if (*c.error == '\0') {
      ASSERT_FALSE(image.isNull()) << error.toStdString();
      EXPECT_TRUE(error.isEmpty());
      EXPECT_EQ(image.format(), kWorkFormat);
      EXPECT_GT(qRed(image.pixel(0, 0)), 240);  // JPEG is near enough
      EXPECT_LT(qGreen(image.pixel(0, 0)), 16);
    } else {
      EXPECT_TRUE(image.isNull());
      EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
    }
  }
  // Transparent parts show as the panel's black, whatever colour they hide.
  const QImage opaque = DecodePagePicture(Encode(half, "PNG"), nullptr);
  EXPECT_EQ(opaque.pixel(6, 2), qRgb(0, 0, 0));
  EXPECT_EQ(opaque.pixel(1, 2), qRgb(255, 0, 0));
}

TEST(PagePictureTest, FilesAreReadOnlyWhenOrdinaryAndTheMessageNamesThem) {
  QTemporaryDir dir;
  const QString good = dir.filePath("red.png");
  ASSERT_TRUE(Red(4, 2).save(good, "PNG"));
  const QString broken = dir.filePath("broken.jpg");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("junk");
  }
  const QString fifo = dir.filePath("pipe.png");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

  QString error;
  EXPECT_EQ(ReadPagePictureFile(good, &error).size(), QSize(4, 2));
  EXPECT_TRUE(error.isEmpty());
  const struct {
    QString path;
    QString error;
  } cases[] = {
      {broken, QStringLiteral("broken.jpg: not a BMP, JPEG or PNG picture")},
      {fifo, QStringLiteral("is a pipe, device or socket")},
      {dir.filePath("missing.png"), QStringLiteral("Cannot open")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_TRUE(ReadPagePictureFile(c.path, &error).isNull());
    EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
  }
}
