// Device pixel format: colour reduction, plane packing, and picture file decoding.
#include "model/page_bitmap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds bytes from small ints so that expected plane data can be written as hex. Each value is
// cut to a char.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray out;
  for (int v : values) out.append(static_cast<char>(v));
  return out;
}

// One-colour bitmap made through MakeWorkBitmap, so it is in the format the encoder expects.
QImage Filled(int w, int h, QRgb colour) {
  QImage image = MakeWorkBitmap(w, h);
  image.fill(colour);
  return image;
}

}  // namespace

// A 16 x 8 zone whose top-left 8 pixels are red. Each plane holds one bit per pixel, 2 bytes per
// row and 16 per plane. Mode 1 gives the red plane alone (0xFF then 0x00 for the unlit right half,
// then zeros). Modes 2 and 3 append 16 and 32 zero bytes for the unlit further planes.
TEST(PageBitmapTest, RedStripeEncodesPerColourMode) {
  QImage zone = MakeWorkBitmap(16, 8);
  for (int x = 0; x < 8; ++x) zone.setPixel(x, 0, qRgb(255, 0, 0));

  const QByteArray redPlane = Bytes({0xFF, 0x00}) + QByteArray(14, '\0');
  struct Case {
    int mode;
    QByteArray expected;
  };
  const Case cases[] = {
      {1, redPlane},
      {2, redPlane + QByteArray(16, '\0')},
      {3, redPlane + QByteArray(32, '\0')},
  };
  for (const Case& c : cases) {
    // ReduceColours changes the image in place, so each mode works on a fresh copy of the same
    // pixels.
    QImage work = zone.copy();
    ReduceColours(work, c.mode);
    int packed = 0;
    // The optional count reports the bytes packed, here the whole page.
    const TEncodedPage page = EncodePage(work, c.mode, &packed);
    EXPECT_EQ(page.Data, c.expected) << "mode " << c.mode;
    EXPECT_EQ(packed, c.expected.size());
  }
}

// 128 stays dark and 129 lights, so a channel must be strictly above 128; mode 3 keeps all three
// channels.
TEST(PageBitmapTest, ChannelIsLitAbove128) {
  QImage image = MakeWorkBitmap(2, 1);
  image.setPixel(0, 0, qRgb(128, 128, 128));
  image.setPixel(1, 0, qRgb(129, 129, 129));
  ReduceColours(image, 3);
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(255, 255, 255));
}

// Mode 1 keeps only red, and mode 2 keeps red and green, each pushed to 0 or 255. Mode 3
// thresholds all three channels. Modes 0 and 4 leave the pixel as it was.
TEST(PageBitmapTest, ReductionKeepsTheChannelsOfTheMode) {
  struct Case {
    int mode;
    QRgb in;
    QRgb out;
  };
  const Case cases[] = {
      {1, qRgb(255, 255, 0), qRgb(255, 0, 0)},     {2, qRgb(255, 255, 0), qRgb(255, 255, 0)},
      {3, qRgb(255, 255, 0), qRgb(255, 255, 0)},   {1, qRgb(200, 200, 200), qRgb(255, 0, 0)},
      {2, qRgb(200, 200, 200), qRgb(255, 255, 0)}, {3, qRgb(10, 200, 130), qRgb(0, 255, 255)},
      {0, qRgb(10, 200, 130), qRgb(10, 200, 130)}, {4, qRgb(10, 200, 130), qRgb(10, 200, 130)},
  };
  for (const Case& c : cases) {
    QImage image = Filled(1, 1, c.in);
    ReduceColours(image, c.mode);
    EXPECT_EQ(image.pixel(0, 0), c.out) << "mode " << c.mode;
  }
}

// Yellow is red plus green, so it lights the red plane on single colour and both planes on dual.
// Eight pixels make one byte per plane.
TEST(PageBitmapTest, YellowLightsRedOnSingleAndRedGreenOnDual) {
  QImage single = Filled(8, 1, qRgb(255, 255, 0));
  ReduceColours(single, 1);
  EXPECT_EQ(EncodePage(single, 1).Data, Bytes({0xFF}));

  QImage dual = Filled(8, 1, qRgb(255, 255, 0));
  ReduceColours(dual, 2);
  EXPECT_EQ(EncodePage(dual, 2).Data, Bytes({0xFF, 0xFF}));
}

TEST(PageBitmapTest, LitAsEncodedShowsEveryNonBlackChannelAtFullBrightness) {
  // Smooth edges: faint channels that the planes still send as lit.
  QImage edges = MakeWorkBitmap(8, 1);
  // Unreduced shades. The expected results show that any non-zero channel the mode keeps counts as
  // lit: red 1 and red 128 both show full red, unlike ReduceColours, which needs more than 128.
  // Blue 200 is dropped in modes 1 and 2.
  const QRgb shades[8] = {qRgb(1, 0, 0),    qRgb(128, 0, 0),   qRgb(0, 40, 0), qRgb(0, 0, 200),
                          qRgb(30, 30, 30), qRgb(255, 0, 255), qRgb(0, 0, 0),  qRgb(9, 200, 0)};
  for (int x = 0; x < 8; ++x) edges.setPixel(x, 0, shades[x]);
  const struct {
    int mode;
    QRgb shown[8];
  } cases[] = {
      {1, {0xFF0000, 0xFF0000, 0, 0, 0xFF0000, 0xFF0000, 0, 0xFF0000}},
      {2, {0xFF0000, 0xFF0000, 0x00FF00, 0, 0xFFFF00, 0xFF0000, 0, 0xFFFF00}},
      {3, {0xFF0000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF00FF, 0, 0xFFFF00}},
  };
  for (const auto& c : cases) {
    const QImage lit = LitAsEncoded(edges, c.mode);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(lit.pixel(x, 0) & 0xFFFFFF, c.shown[x]) << "mode " << c.mode << " x " << x;
    // The same planes go to the card.
    EXPECT_EQ(EncodePage(lit, c.mode).Data, EncodePage(edges, c.mode).Data);
  }
  // A null input gives a null result.
  EXPECT_TRUE(LitAsEncoded(QImage(), 1).isNull());
}

TEST(PageBitmapTest, PackPlaneReadsTheChosenChannelMostSignificantBitFirst) {
  QImage image = MakeWorkBitmap(8, 1);
  image.setPixel(0, 0, qRgb(0, 0, 255));  // blue, leftmost
  image.setPixel(6, 0, qRgb(0, 255, 0));  // green
  image.setPixel(7, 0, qRgb(255, 0, 0));  // red, rightmost
  // The byte starts as 0xAA, so the results show PackPlane overwrites it rather than ORing into
  // it. The return value is the number of bytes written: 1 for 8 pixels.
  uint8_t byte = 0xAA;
  EXPECT_EQ(PackPlane(image, Channels::Blue, &byte), 1);
  // The leftmost pixel goes to the top bit: x 0 gives 0x80, x 6 gives 0x02 and x 7 gives 0x01.
  EXPECT_EQ(byte, 0x80);
  PackPlane(image, Channels::Green, &byte);
  EXPECT_EQ(byte, 0x02);
  PackPlane(image, Channels::Red, &byte);
  EXPECT_EQ(byte, 0x01);
  // The plain value 3 is not a channel PackPlane packs, and it writes nothing.
  EXPECT_EQ(PackPlane(image, 3, &byte), 0);
}

TEST(PageBitmapTest, PixelsPastTheLastWholeByteAreNotSent) {
  // 20 x 8 single colour: 2 bytes per row, and the 20-byte page ends in 4 zero bytes.
  const QImage zone = Filled(20, 8, qRgb(255, 0, 0));
  int packed = 0;
  const TEncodedPage page = EncodePage(zone, 1, &packed);
  // The page is sized from all 20 x 8 = 160 pixels (20 bytes). Each row packs only its 2 whole
  // bytes, 16 in all.
  EXPECT_EQ(packed, 16);
  EXPECT_EQ(page.Data, QByteArray(16, '\xFF') + QByteArray(4, '\0'));
}

TEST(PageBitmapTest, NullBitmapsAndUnusableSizesAreIgnored) {
  QImage none;
  ReduceColours(none, 3);
  EXPECT_TRUE(none.isNull());
  EXPECT_TRUE(EncodePage(none, 3).Data.isEmpty());
  // MakeWorkBitmap refuses a side that is zero, negative or over kMaxZoneSide.
  EXPECT_TRUE(MakeWorkBitmap(0, 8).isNull());
  EXPECT_TRUE(MakeWorkBitmap(8, -1).isNull());
  EXPECT_TRUE(MakeWorkBitmap(kMaxZoneSide + 1, 8).isNull());
  // 16 x 8 pixels make 16 bytes per plane, and mode 0 has no planes.
  EXPECT_EQ(EncodedPageSize(16, 8, 0), 0);
  EXPECT_EQ(EncodedPageSize(16, 8, 9), 48);  // damaged mode: never more than three planes
}

// No zone bitmap is larger than the largest panel the hardware set-up accepts, whatever size a
// file or a controller claims.
TEST(PageBitmapTest, ZoneBitmapsAreBoundedByTheLargestPanel) {
  // The largest panel itself is allowed, and 8 more on either side is refused.
  EXPECT_EQ(MakeWorkBitmap(kMaxPanelWidth, kMaxPanelHeight).size(),
            QSize(kMaxPanelWidth, kMaxPanelHeight));
  EXPECT_TRUE(MakeWorkBitmap(kMaxPanelWidth + 8, 8).isNull());
  EXPECT_TRUE(MakeWorkBitmap(16, kMaxPanelHeight + 8).isNull());
  EXPECT_TRUE(MakeWorkBitmap(2040, 2040).isNull());
}

TEST(PageBitmapTest, StretchDrawCopiesSameSizeExactlyAndScalesOtherwise) {
  QImage source = MakeWorkBitmap(4, 2);
  source.setPixel(3, 1, qRgb(255, 0, 255));
  QImage same = MakeWorkBitmap(4, 2);
  // At the same size the copy is exact, so the single magenta pixel survives. At another size the
  // source is scaled to cover the target, and the target keeps kWorkFormat.
  StretchDraw(same, source);
  EXPECT_EQ(same, source);

  QImage big = MakeWorkBitmap(40, 20);
  StretchDraw(big, Filled(2, 1, qRgb(255, 255, 255)));
  EXPECT_EQ(big.pixel(20, 10), qRgb(255, 255, 255));
  EXPECT_EQ(big.format(), kWorkFormat);
}

// Writes files into a temporary directory that goes away with the fixture. Write gives Qt the
// format explicitly, so content and extension can disagree.
class PictureFileTest : public ::testing::Test {
 protected:
  QString Write(const QString& name, const QImage& image, const char* format) {
    const QString path = dir_.filePath(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
  }
  QString WriteRaw(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(PictureFileTest, DecodesJpegAndBmpByLowerCasedExtension) {
  const QImage red = Filled(16, 8, qRgb(255, 0, 0));
  // An upper-case ".BMP" still loads, so the extension is lowered before it is compared.
  const QImage bmp = LoadPictureFile(Write("a.BMP", red, "BMP"));
  ASSERT_FALSE(bmp.isNull());
  EXPECT_EQ(bmp.format(), kWorkFormat);
  EXPECT_EQ(bmp.pixel(3, 3), qRgb(255, 0, 0));

  const QImage jpg = LoadPictureFile(Write("b.jpg", red, "JPEG"));
  ASSERT_FALSE(jpg.isNull());
  EXPECT_EQ(jpg.size(), QSize(16, 8));
  // JPEG is lossy, so only the size and a strong red are checked.
  EXPECT_GT(qRed(jpg.pixel(8, 4)), 200);
}

TEST_F(PictureFileTest, OtherExtensionsAndBrokenFilesGiveNoPicture) {
  const QImage red = Filled(16, 8, qRgb(255, 0, 0));
  // Valid files Qt wrote with the extensions png and jpeg give no picture.
  EXPECT_TRUE(LoadPictureFile(Write("c.png", red, "PNG")).isNull());
  EXPECT_TRUE(LoadPictureFile(Write("d.jpeg", red, "JPEG")).isNull());
  // Content decides nothing: a BMP named .jpg is not a JPEG.
  EXPECT_TRUE(LoadPictureFile(Write("e.jpg", red, "BMP")).isNull());
  // Bytes that begin like a BMP but do not decode.
  EXPECT_TRUE(LoadPictureFile(WriteRaw("f.bmp", QByteArray("BM\x10\0\0\0garbage", 13))).isNull());
  // A missing file gives a null image and nothing else.
  EXPECT_TRUE(LoadPictureFile(dir_.filePath("missing.bmp")).isNull());
}
