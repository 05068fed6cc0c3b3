// The one picture path: which bytes become a page picture, what a bad picture is told, and the
// rules every caller gets (format from the bytes, size cap, transparency to black).
#include "model/page_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "model/page_bitmap.h"
#include "model/picture_checks.h"
#include "render/real_world_files.h"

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

// A PNG holding a comment chunk whose check sum is wrong: libpng remarks on it and reads every
// pixel.
QByteArray PngWithBadComment(const QImage& image) {
  QByteArray png = Encode(image, "PNG");
  png.insert(33, QByteArray("\0\0\0\x04tEXtab\0c\x12\x34\x56\x78", 16));  // after the header
  return png;
}

// Every message Qt gives while it lives.
class TMessageLog {
 public:
  TMessageLog() { previous_ = qInstallMessageHandler(&TMessageLog::Handle); }
  ~TMessageLog() { qInstallMessageHandler(previous_); }
  static QStringList lines;

 private:
  static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    lines.append(message);
  }
  QtMessageHandler previous_;
};
QStringList TMessageLog::lines;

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

// A file cut short is refused when nothing of it can be read and otherwise used with one warning,
// whether or not its decoder notices; the decoders' own words reach no one, not even while the
// header is read; and a decoder's remark about a picture it reads whole is no damage.
TEST(PagePictureTest, CutShortPicturesAreToldOneWayAndTheDecodersStayQuiet) {
  const QImage marker = real_world::UprightMarker(64, 32);
  const QByteArray jpeg = real_world::Encode(marker, "JPEG", 95);
  const QByteArray progressive = real_world::Progressive(marker, 95);
  const QByteArray png = real_world::Encode(marker, "PNG");
  const QString cutShort = QStringLiteral(
      "cannot read the picture: it is damaged (cut short) and nothing of it could be read");
  const struct {
    const char* name;
    QByteArray bytes;
    bool taken;
    bool damaged;
  } cases[] = {
      {"whole JPEG", jpeg, true, false},
      {"whole progressive JPEG", progressive, true, false},
      {"JPEG with an orientation tag",
       real_world::WithExifOrientation(
           real_world::Encode(real_world::AsStored(marker, 6), "JPEG", 95), 6),
       true, false},
      // A small picture's tables are most of its file.
      {"JPEG cut in its tables", real_world::Truncated(jpeg, 0.7), false, true},
      {"JPEG cut in its pixels", real_world::CutInScan(jpeg, 0.8), true, true},
      {"JPEG without its end marker", jpeg.chopped(2), true, true},
      // Its decoder takes the scans that came and says nothing.
      {"progressive JPEG cut between scans",
       progressive.left(real_world::ScanMarker(progressive, 2)), true, true},
      {"PNG cut short", real_world::Truncated(png, 0.8), false, true},
      {"PNG with a damaged comment", PngWithBadComment(marker), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.isEmpty());
    TMessageLog::lines.clear();
    QString error;
    QString warning = QStringLiteral("stale");
    QImage image;
    {
      const TMessageLog log;
      image = DecodePagePicture(c.bytes, &error, {}, &warning);
    }
    EXPECT_TRUE(TMessageLog::lines.isEmpty()) << TMessageLog::lines.join('\n').toStdString();
    if (!c.taken) {
      EXPECT_TRUE(image.isNull());
      EXPECT_EQ(error.toStdString(), cutShort.toStdString());
      continue;
    }
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(warning.toStdString(), c.damaged ? DamagedPictureWarning().toStdString() : "");
    // What was read is the top of the picture: red on the left, green on the right.
    EXPECT_GT(qRed(image.pixel(8, 4)), 200);
    EXPECT_LT(qRed(image.pixel(56, 4)), 50);
  }
}
