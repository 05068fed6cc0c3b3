// The BMP inside image-page records: our writer against Qt's reader, our reader against
// Qt's writer, and files our fast path does not take.
#include "model/bmp_codec.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace {

QImage Pattern(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, qRgb(x * 40 % 256, y * 70 % 256, (x ^ y) * 9 % 256));
  }
  return img;
}

QByteArray QtBmp(const QImage& img) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "BMP");
  return bytes;
}

TEST(BmpCodec, WrittenFilesReadBackInBothReaders) {
  // Widths 1, 3 and 5 need row padding; 4 needs none.
  for (int w : {1, 3, 4, 5, 17}) {
    const QImage img = Pattern(w, 3);
    const QByteArray bmp = EncodeBmp24(img);
    ASSERT_EQ(bmp.size(), 54 + ((w * 3 + 3) / 4 * 4) * 3) << w;
    QImage viaQt;
    ASSERT_TRUE(viaQt.loadFromData(bmp, "BMP")) << w;
    EXPECT_EQ(viaQt.convertToFormat(QImage::Format_RGB32), img) << w;
    EXPECT_EQ(DecodeBmp(bmp), img) << w;
  }
}

TEST(BmpCodec, ReadsWhatOtherWritersProduce) {
  const QImage img = Pattern(9, 4);
  EXPECT_EQ(DecodeBmp(QtBmp(img)), img);
  // An 8-bit palette image is not for the fast path but still loads.
  const QImage indexed = img.convertToFormat(QImage::Format_Indexed8);
  EXPECT_EQ(DecodeBmp(QtBmp(indexed)), indexed.convertToFormat(QImage::Format_RGB32));
}

TEST(BmpCodec, DamagedBytesGiveNoPicture) {
  QByteArray bmp = EncodeBmp24(Pattern(8, 8));
  EXPECT_TRUE(DecodeBmp(bmp.left(60)).isNull());  // pixel rows cut off
  QByteArray huge = bmp;
  huge[18] = char(0xFF);  // width far beyond the data
  huge[19] = char(0xFF);
  EXPECT_TRUE(DecodeBmp(huge).isNull());
  EXPECT_TRUE(DecodeBmp(QByteArray("BM")).isNull());
  EXPECT_TRUE(EncodeBmp24(QImage()).isEmpty());
}

}  // namespace

TEST(BmpCodec, OnlyOurOwnBytesCountAsPlain) {
  // Plain means: decoding and encoding again gives the same bytes, so they can be kept as read.
  const QByteArray ours = EncodeBmp24(Pattern(5, 3));
  EXPECT_EQ(PlainBmp24Size(ours), QSize(5, 3));
  EXPECT_EQ(EncodeBmp24(DecodeBmp(ours)), ours);

  struct Case {
    const char* what;
    QByteArray bytes;
  };
  auto patched = [&ours](int at, char value) {
    QByteArray b = ours;
    b[at] = value;
    return b;
  };
  const Case cases[] = {
      {"other resolution", patched(38, 0x12)},
      {"top-down rows", ours.left(22) + QByteArray("\xFD\xFF\xFF\xFF", 4) + ours.mid(26)},
      {"padding not zero", patched(54 + 15, 0x7F)},
      {"cut short", ours.left(ours.size() - 1)},
      {"longer than its rows", ours + QByteArray(1, '\0')},
      {"32 bits per pixel from Qt", QtBmp(Pattern(5, 3).convertToFormat(QImage::Format_ARGB32))},
      {"empty", QByteArray()},
      {"header only", ours.left(54)},
  };
  for (const Case& c : cases) EXPECT_FALSE(PlainBmp24Size(c.bytes).isValid()) << c.what;
}
