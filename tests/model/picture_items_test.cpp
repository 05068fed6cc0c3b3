// Rich-text and image pages: packet addressing across pages, continuation frames, names, and
// their program-file records.
#include "model/picture_items.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "model/byte_stream.h"
#include "model/bytes.h"

namespace {

// One frame as read back from the built buffer. The payload length is the frame length less 52.
// The first payload byte is the byte at offset 48, which the tests compare with the page's fill.
struct SentFrame {
  int command;
  int pageNumber;
  int payloadLength;
  int bytes18_19;
  int pageIndex;
  int lastPageIndex;
  uint8_t firstPayloadByte;
};

// The panel operation's loop for a page item: packet by packet, FillPacket then BuildFrame.
template <typename Item>
std::vector<SentFrame> SendAll(Item& item) {
  std::vector<SentFrame> frames;
  const int packets = item.PacketCount();
  // The index is set on the item before each packet is filled and built. Each frame is read back
  // right after BuildFrame, one packet at a time.
  for (int i = 0; i < packets; ++i) {
    item.PacketIndex = i;
    item.FillPacket();
    item.BuildFrame();
    const uint8_t* f = item.FrameData();
    // Page number and the value at offset 18 are little-endian 16-bit; offsets 13, 42, 43 and 48
    // are single bytes.
    frames.push_back(
        {f[13], GetU16LE(f + 16), item.FrameLength() - 52, GetU16LE(f + 18), f[42], f[43], f[48]});
  }
  return frames;
}

// Every byte of the page equals fill, so any payload byte tells which page a frame carries.
TEncodedPage PageOf(int size, char fill) { return TEncodedPage{QByteArray(size, fill)}; }

// Default hardware parameters with byte 2 set to the colour mode: 1, 2 or 3 in these tests.
THWParam Colour(int mode) {
  THWParam p = THWParam::Default();
  p.Bytes[2] = static_cast<uint8_t>(mode);
  return p;
}

}  // namespace

TEST(RtfItemTest, NewItemCarriesTheWelcomeDocument) {
  TZYRRtf item;
  EXPECT_EQ(item.GetName(), "Welcome!");
  EXPECT_EQ(item.Kind, Kinds::Rtf);
  // The welcome document is a fixed 295-byte RTF ending in a NUL.
  ASSERT_EQ(item.Document.size(), 295);
  EXPECT_TRUE(item.Document.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0"));
  EXPECT_TRUE(item.Document.contains("\\'cb\\'ce\\'cc\\'e5;}}\r\n{\\colortbl ;\\red255\\green0"));
  EXPECT_TRUE(item.Document.endsWith(QByteArray("\\fs20\\par\r\n}\r\n\0", 15)));
  EXPECT_EQ(item.Props.Effect(), 1);
  EXPECT_EQ(item.Props.Speed(), 14);
  EXPECT_EQ(item.Props.Stay(), 3);
  EXPECT_EQ(item.Props.PageKind(), 1);
  EXPECT_EQ(item.PacketCount(), 0);  // nothing rendered yet
  // With no rendered pages the item still counts one page, while its packet count is 0.
  EXPECT_EQ(item.PageCount(), 1);
}

// The same item is renamed each time. Names keep at most six characters, so "Seventh" becomes
// "Sevent", and empty text falls back to "RTF".
TEST(RtfItemTest, NameComesFromTheFirstLine) {
  TZYRRtf item;
  const std::pair<QString, QString> cases[] = {
      {"Hello", "Hello"}, {"Sixsix", "Sixsix"}, {"Seventh", "Sevent"}, {"", "RTF"}};
  for (const auto& [text, name] : cases) {
    item.SetNameFromText(text);
    EXPECT_EQ(item.GetName(), name);
  }
}

// Three 1536-byte pages starting at page 5. Each splits into a 1024-byte first packet and a
// 512-byte continuation. That makes 6 packets on pages 5, 5, 6, 6, 7 and 7.
TEST(RtfItemTest, ThreePagesOfTwoPacketsEach) {
  TZYRRtf item;
  item.PageNo = 5;
  item.Props.SetPageNumber(5);
  for (char c : {'a', 'b', 'c'}) item.AddPage(PageOf(1536, c));
  ASSERT_EQ(item.PacketCount(), 6);

  const auto frames = SendAll(item);
  ASSERT_EQ(frames.size(), 6u);
  const int pageNumbers[] = {5, 5, 6, 6, 7, 7};
  const char content[] = {'a', 'a', 'b', 'b', 'c', 'c'};
  for (int i = 0; i < 6; ++i) {
    const bool continuation = i % 2 == 1;
    // First packets carry command 0x03 and continuations 0x02.
    EXPECT_EQ(frames[i].command, continuation ? 0x02 : 0x03) << i;
    EXPECT_EQ(frames[i].pageNumber, pageNumbers[i]) << i;
    EXPECT_EQ(frames[i].payloadLength, continuation ? 512 : 1024) << i;
    // Continuations carry offset 1024 (00 04); first packets effect 1 and no border.
    EXPECT_EQ(frames[i].bytes18_19, continuation ? 0x0400 : 0x0001) << i;
    // The page index counts from 0 within the item, and every frame names 2, the third page, as
    // the last.
    EXPECT_EQ(frames[i].pageIndex, i / 2) << i;
    EXPECT_EQ(frames[i].lastPageIndex, 2) << i;
    EXPECT_EQ(frames[i].firstPayloadByte, content[i]) << i;
  }
  // Every frame restores the item's own page number and first-packet command.
  EXPECT_EQ(item.Props.PageNumber(), 5);
  EXPECT_EQ(item.Command, 0x03);
  EXPECT_EQ(item.Props.Continuation(), 0);
}

TEST(RtfItemTest, PagesStopAtTheEndOfThePageStoreAndAtThirty) {
  TZYRRtf nearEnd;
  // Starting at 79 leaves room for only one of the three pages, so 2 packets.
  nearEnd.PageNo = 79;
  for (int i = 0; i < 3; ++i) nearEnd.AddPage(PageOf(1536, 'x'));
  EXPECT_EQ(nearEnd.PacketCount(), 2);
  EXPECT_EQ(nearEnd.PageCount(), 1);
  EXPECT_EQ(SendAll(nearEnd).size(), 2u);

  TZYRRtf many;
  many.PageNo = 1;
  for (int i = 0; i < 35; ++i) many.AddPage(PageOf(100, 'x'));
  // From page 1 the count stops at 30 although 35 pages were added.
  EXPECT_EQ(many.PageCount(), 30);
  EXPECT_EQ(many.PacketCount(), 30);  // pages past the thirtieth are not sent either

  TZYRRtf pastEnd;
  // Starting at 90 leaves room for no page at all.
  pastEnd.PageNo = 90;
  pastEnd.AddPage(PageOf(100, 'x'));
  EXPECT_EQ(pastEnd.PageCount(), 0);
  EXPECT_EQ(pastEnd.PacketCount(), 0);
}

TEST(RtfItemTest, ResetContentDropsDocumentAndPages) {
  TZYRRtf item;
  item.PageNo = 1;
  item.AddPage(PageOf(10, 'x'));
  item.AddPage(PageOf(10, 'y'));
  EXPECT_EQ(item.PageCount(), 2);
  // GetPage counts from 0: with two pages, index 1 is the last and 2 gives null.
  ASSERT_NE(item.GetPage(1), nullptr);
  EXPECT_EQ(item.GetPage(2), nullptr);
  // ResetContent clears the document as well as the pages. Afterwards the page count is back to 1
  // and there is nothing to send.
  item.ResetContent();
  EXPECT_TRUE(item.Document.isEmpty());
  EXPECT_EQ(item.PageListCount(), 0);
  EXPECT_EQ(item.PageCount(), 1);
  EXPECT_EQ(item.PacketCount(), 0);
}

TEST(RtfItemTest, RecordRoundTripsAndHasTheFileLayout) {
  TZYRRtf item;
  item.Direction = 1;
  item.SetNameFromText("Hi");
  item.Props.Speed() = 9;
  TByteWriter out;
  item.SaveToFile(out);
  const QByteArray data = out.Data();
  // The sum follows the record: 16-byte marker, direction byte, a 4-byte count, a 2-byte length
  // and the 295 document bytes, then 2 and 4 more bytes and the 64-byte property block.
  ASSERT_EQ(data.size(), 16 + 1 + 4 + 2 + 295 + 2 + 4 + 64);
  EXPECT_EQ(data.left(16), QByteArray("ZYR RTF \0\0\0\0\0\0\0\0", 16));
  // 295 is 0x0127, stored low byte first.
  EXPECT_EQ(data.mid(16, 7), QByteArray("\x01\x01\0\0\0\x27\x01", 7));  // dir, count 1, 295

  TZYRRtf back;
  // Cleared first, so the equality below shows the document came from the record and not from the
  // constructor.
  back.Document.clear();
  TByteReader in(data);
  back.LoadFromFile(in);
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(back.Direction, 1);
  EXPECT_EQ(back.Document, item.Document);
  EXPECT_EQ(back.GetName(), "Hi");
  EXPECT_EQ(back.Props.Bytes, item.Props.Bytes);
}

// 70000 bytes do not fit a 16-bit length, so 0xFFFF (65535) are stored. The name and property
// block after the document still read back, so the stored length and the bytes written agree.
TEST(RtfItemTest, OversizedDocumentIsStoredCutToItsCount) {
  TZYRRtf item;
  item.Document = QByteArray(70000, 'r');
  TByteWriter out;
  item.SaveToFile(out);
  TZYRRtf back;
  TByteReader in(out.Data());
  back.LoadFromFile(in);
  EXPECT_EQ(back.Document.size(), 0xFFFF);
  EXPECT_EQ(back.GetName(), "Welcome!");
  EXPECT_EQ(back.Props.Bytes, item.Props.Bytes);  // the record after it is still in step
}

class ImageItemTest : public ::testing::Test {
 protected:
  // Saves a one-colour BMP named by its size.
  QString WriteBmp(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir_.filePath(QStringLiteral("p%1x%2.bmp").arg(w).arg(h));
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
  }
  QTemporaryDir dir_;
};

// A white 100 x 50 picture fitted to each zone in full colour, 3 planes of w x h / 8 bytes. 64 x
// 32 gives 768 bytes in one packet. 256 x 64 gives 6144 bytes, six packets of 1024.
TEST_F(ImageItemTest, FullColourImagesGoInPacketsOf1024) {
  struct Case {
    int w, h, encoded, frames;
  };
  for (const Case c : {Case{64, 32, 768, 1}, Case{256, 64, 6144, 6}}) {
    TZYRImage item;
    ASSERT_TRUE(item.LoadPicture(WriteBmp(100, 50, qRgb(255, 255, 255)), Colour(3),
                                 TZoneRect{0, 0, c.w, c.h}));
    EXPECT_EQ(item.Picture().size(), QSize(c.w, c.h));
    EXPECT_EQ(item.EncodedSize(), c.encoded);
    EXPECT_EQ(item.DataLength, c.encoded);
    const auto frames = SendAll(item);
    ASSERT_EQ(static_cast<int>(frames.size()), c.frames);
    for (int i = 0; i < c.frames; ++i) {
      EXPECT_EQ(frames[i].command, i == 0 ? 0x03 : 0x02);
      EXPECT_EQ(frames[i].pageNumber, 1);
      // The first packet's value is 0x0001, as for RTF pages; later packets carry their byte
      // offset, i x 1024.
      EXPECT_EQ(frames[i].bytes18_19, i == 0 ? 0x0001 : i * 1024);
      EXPECT_EQ(frames[i].payloadLength, std::min(1024, c.encoded - i * 1024));
      EXPECT_EQ(frames[i].firstPayloadByte, 0xFF);
    }
  }
}

TEST_F(ImageItemTest, FitToZoneKeepsAPictureThatAlreadyFits) {
  TZYRImage item;
  ASSERT_TRUE(
      item.LoadPicture(WriteBmp(10, 10, qRgb(255, 0, 0)), Colour(1), TZoneRect{0, 0, 64, 32}));
  // A 10 x 10 picture fitted to 64 x 32 in mode 1 gives 64 x 32 / 8 = 256 bytes.
  EXPECT_EQ(item.EncodedSize(), 256);
  // Mode 3 would need 768 bytes, yet the size stays 256. A picture that already fits the zone is
  // neither scaled nor encoded again.
  item.FitToZone(Colour(3), TZoneRect{64, 0, 128, 32});  // same size, other mode
  EXPECT_EQ(item.EncodedSize(), 256);
  item.FitToZone(Colour(3), TZoneRect{0, 0, 32, 32});
  EXPECT_EQ(item.Picture().size(), QSize(32, 32));
  // A 32 x 32 zone forces a refit: 3 planes of 32 x 32 / 8 = 384 bytes.
  EXPECT_EQ(item.EncodedSize(), 384);
}

// Stretch, fit and fill of a round picture on a wide zone: fit keeps the circle round (black
// bars at the sides), fill covers the zone (top and bottom cut), stretch covers it squashed.
// The choice sits in the record's reserved byte, 0 (stretch) for every page made before.
TEST_F(ImageItemTest, FitKeepsACircleRoundAndTheChoiceTravelsInTheReservedByte) {
  QImage circle(64, 64, QImage::Format_RGB32);
  circle.fill(Qt::black);
  {
    QPainter painter(&circle);
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 64, 64);
  }
  const struct {
    TPictureScaling scaling;
    int litAcrossMid;  // lit pixels in row 16
    int litDown;       // lit pixels in column 64
  } cases[] = {
      {TPictureScaling::Stretch, 128, 32},  // the whole width, squashed
      {TPictureScaling::Fit, 32, 32},       // a round 32 x 32 circle in the middle
      {TPictureScaling::Fill, 128, 32},     // 128 x 128, its middle band shown
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scaling));
    TZYRImage item;
    // The scaling is set before SetPicture, so the picture is fitted the chosen way.
    item.SetScaling(c.scaling);
    ASSERT_TRUE(item.SetPicture(circle, Colour(1), TZoneRect{0, 0, 128, 32}));
    const QImage& p = item.Picture();
    // A pixel counts as lit when its red is over 128, as in mode 1's single red plane.
    const auto lit = [&](int x, int y) { return qRed(p.pixel(x, y)) > 128; };
    int mid = 0, down = 0;
    for (int x = 0; x < 128; ++x) mid += lit(x, 16);
    for (int y = 0; y < 32; ++y) down += lit(64, y);
    // The tolerances absorb the soft edge pixels that scaling leaves.
    EXPECT_NEAR(mid, c.litAcrossMid, 3);
    EXPECT_NEAR(down, c.litDown, 1);
    // The bars of "fit" stay black.
    if (c.scaling == TPictureScaling::Fit) {
      EXPECT_FALSE(lit(2, 16) || lit(125, 16));
    }

    TByteWriter out;
    item.SaveToFile(out);
    // Byte 16, straight after the 16-byte marker, holds the scaling choice.
    EXPECT_EQ(uint8_t(out.Data().at(16)), static_cast<uint8_t>(c.scaling));
    TByteReader in(out.Data());
    TZYRImage back;
    back.LoadFromFile(in);
    EXPECT_EQ(back.Scaling(), c.scaling);
  }
}

TEST_F(ImageItemTest, UnreadableFileLeavesNoDataToSend) {
  TZYRImage item;
  ASSERT_TRUE(
      item.LoadPicture(WriteBmp(8, 8, qRgb(255, 0, 0)), Colour(1), TZoneRect{0, 0, 64, 32}));
  const QString png = dir_.filePath("x.png");
  ASSERT_TRUE(item.Picture().save(png, "PNG"));
  // A PNG is refused even after a good load, and the earlier encoding is dropped: encoded size and
  // packet count are both 0.
  EXPECT_FALSE(item.LoadPicture(png, Colour(1), TZoneRect{0, 0, 64, 32}));
  EXPECT_EQ(item.EncodedSize(), 0);
  EXPECT_EQ(item.PacketCount(), 0);
  EXPECT_FALSE(item.LoadPicture(dir_.filePath("none.jpg"), Colour(1), TZoneRect{0, 0, 64, 32}));
}

TEST_F(ImageItemTest, RecordCarriesEncodedDataAndABmp) {
  TZYRImage item;
  // Mode 2 on a 16 x 8 zone: two planes of 16 bytes, 32 encoded bytes.
  ASSERT_TRUE(item.LoadPicture(WriteBmp(8, 8, qRgb(0, 255, 0)), Colour(2), TZoneRect{0, 0, 16, 8}));
  item.Props.Stay() = 42;
  TByteWriter out;
  item.SaveToFile(out);
  const QByteArray data = out.Data();
  EXPECT_EQ(data.left(16), QByteArray("ZYR IMAGE\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(data.mid(16, 5), QByteArray("\0\x20\0\0\0", 5));          // reserved, 32 encoded bytes
  // After the 16-byte marker, the reserved byte, the 4-byte count and the 32 data bytes, width and
  // height start at 53. The 4-byte BMP length follows, so the BMP starts at 65.
  EXPECT_EQ(data.mid(53, 8), QByteArray("\x10\0\0\0\x08\0\0\0", 8));  // width, height
  EXPECT_EQ(data.mid(65, 2), "BM");

  TZYRImage back;
  TByteReader in(data);
  back.LoadFromFile(in);
  EXPECT_EQ(back.Encoded, item.Encoded);
  EXPECT_EQ(back.Picture().size(), QSize(16, 8));
  EXPECT_EQ(back.Picture().pixel(5, 5), qRgb(0, 255, 0));
  EXPECT_EQ(back.Props.Stay(), 42);
  // The load consumes exactly the record.
  EXPECT_EQ(in.Remaining(), 0);
}

TEST(ImageRecordTest, DamagedBlocksStayBoundedAndEmpty) {
  // A BMP block that does not decode: empty picture, the property block still read.
  TByteWriter bad;
  bad.WriteMarker("ZYR IMAGE", 16);
  bad.WriteU8(0);
  // Each field written by hand at the position LoadFromFile reads it.
  bad.WriteI32(-5);  // negative count: nothing read
  bad.WriteI32(16);
  bad.WriteI32(8);
  bad.WriteI32(6);
  // The BMP length of 6 covers exactly these bytes, so the property block after them still lines
  // up.
  bad.Write("BMjunk", 6);
  TMsgProperty props;
  props.Bytes.fill(0x11);
  bad.Write(props.Bytes.data(), 64);
  TZYRImage item;
  TByteReader in(bad.Data());
  item.LoadFromFile(in);
  EXPECT_TRUE(item.Picture().isNull());
  EXPECT_EQ(item.EncodedSize(), 0);
  EXPECT_EQ(item.Props.Bytes, props.Bytes);

  // A count far beyond the data takes only what is there.
  TByteWriter huge;
  huge.WriteMarker("ZYR IMAGE", 16);
  huge.WriteU8(0);
  // A count of 0x7FFFFFFF with four bytes present: the reader takes the four and stops at the end.
  // No property block follows, so the defaults remain.
  huge.WriteI32(0x7FFFFFFF);
  huge.Write("abcd", 4);
  TZYRImage cut;
  const auto defaults = cut.Props.Bytes;
  TByteReader in2(huge.Data());
  cut.LoadFromFile(in2);
  EXPECT_TRUE(in2.AtEnd());
  EXPECT_EQ(cut.Encoded, "abcd");
  EXPECT_EQ(cut.Props.Bytes, defaults);
}

TEST(ImageRecordTest, StoredSizeWithoutPixelsAllocatesNoBitmap) {
  // A record of a hundred bytes must not make the loader build a zone-sized bitmap from the
  // width and height alone: a file of many such records would exhaust memory.
  TByteWriter record;
  record.WriteMarker("ZYR IMAGE", 16);
  record.WriteU8(0);
  record.WriteI32(0);     // no encoded data
  record.WriteI32(4096);  // width
  record.WriteI32(4096);  // height
  record.WriteI32(0);     // no BMP
  TMsgProperty props;
  props.Bytes.fill(0x22);
  record.Write(props.Bytes.data(), 64);
  TZYRImage item;
  TByteReader in(record.Data());
  item.LoadFromFile(in);
  EXPECT_TRUE(item.Picture().isNull());
  EXPECT_EQ(item.Props.Bytes, props.Bytes);
  // Width and height are read and the whole record is consumed, yet no picture exists.
  EXPECT_EQ(in.Remaining(), 0);
}

namespace {

QImage Gradient(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    // Colours vary with both x and y, so a wrong row order or padding shows as a mismatch.
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 9 % 256, y * 17 % 256, 77));
  }
  return img;
}

// The record an image page with this picture (and nothing else) writes.
QByteArray ImageRecord(const QImage& picture) {
  TZYRImage item;
  item.SetPicture(picture);
  TByteWriter out;
  item.SaveToFile(out);
  return out.Data();
}

void LoadImageRecord(const QByteArray& record, TZYRImage& item) {
  TByteReader in(record);
  item.LoadFromFile(in);
  // Each load in these tests must consume exactly its record.
  EXPECT_EQ(in.Remaining(), 0);
}

QByteArray SavedRecord(const TZYRImage& item) {
  TByteWriter out;
  item.SaveToFile(out);
  return out.Data();
}

}  // namespace

TEST(StoredPictureTest, LoadedPictureStaysBytesUntilItsPixelsAreWanted) {
  // 7 pixels wide, so the rows carry padding.
  const QImage picture = Gradient(7, 5);
  const QByteArray record = ImageRecord(picture);
  TZYRImage item;
  LoadImageRecord(record, item);
  // Loading keeps the stored BMP bytes undecoded, and PictureSize answers from the record.
  EXPECT_FALSE(item.StoredPicture().IsDecoded());
  EXPECT_EQ(item.PictureSize(), QSize(7, 5));
  item.FitToZone(Colour(3), TZoneRect{0, 0, 7, 5});  // already fits
  // Saving an undecoded picture writes the same record back.
  EXPECT_EQ(SavedRecord(item), record);
  EXPECT_FALSE(item.StoredPicture().IsDecoded());

  EXPECT_EQ(item.Picture(), picture);
  // Reading the pixels through Picture keeps the stored bytes, so the next save still reuses them.
  EXPECT_TRUE(item.StoredPicture().HasStoredBytes());  // looking changes nothing
  EXPECT_EQ(SavedRecord(item), record);
}

// Every way of changing pixels must make the next save encode again. The record must then differ
// and load back to the same pixels and encoded data.
TEST(StoredPictureTest, ChangedPixelsAreEncodedAtSave) {
  const QByteArray record = ImageRecord(Gradient(8, 4));
  struct Case {
    const char* what;
    void (*change)(TZYRImage&);
  };
  const Case cases[] = {
      {"edited in place", [](TZYRImage& i) { i.EditPicture().setPixel(2, 1, qRgb(9, 8, 7)); }},
      {"changed through a reference kept over a save",
       [](TZYRImage& i) {
         QImage& pixels = i.EditPicture();
         // The save in between must not leave later edits through the same reference unsaved.
         SavedRecord(i);
         pixels.setPixel(3, 3, qRgb(1, 1, 1));
       }},
      {"replaced", [](TZYRImage& i) { i.SetPicture(Gradient(3, 3)); }},
      {"fitted to another zone",
       [](TZYRImage& i) {
         i.FitToZone(Colour(3), TZoneRect{0, 0, 16, 4});
       }},
  };
  for (const Case& c : cases) {
    TZYRImage item;
    LoadImageRecord(record, item);
    c.change(item);
    const QByteArray saved = SavedRecord(item);
    EXPECT_NE(saved, record) << c.what;
    TZYRImage back;
    LoadImageRecord(saved, back);
    EXPECT_EQ(back.Picture(), item.Picture()) << c.what;
    EXPECT_EQ(back.Encoded, item.Encoded) << c.what;
  }
}

TEST(StoredPictureTest, PictureFromAnotherWriterIsDecodedAtLoad) {
  // Bytes that would not come back the same after decoding are decoded at once, as they always
  // were, and saved in our own form.
  const QImage picture = Gradient(6, 4);
  const QByteArray ours = ImageRecord(picture);
  QImage qtOwn = picture;
  // Setting a resolution makes Qt's BMP bytes differ from those ImageRecord writes for the same
  // pixels.
  qtOwn.setDotsPerMeterX(3780);
  QByteArray theirs;
  {
    QBuffer buffer(&theirs);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(qtOwn.save(&buffer, "BMP"));
  }
  TByteWriter record;
  // 16 + 1 + 4 + 8 takes the marker, reserved byte, count, width and height. No encoded bytes sit
  // between them, as this record has none.
  record.Write(ours.constData(), 16 + 1 + 4 + 8);  // marker .. width, height
  record.WriteI32(static_cast<int32_t>(theirs.size()));
  record.Write(theirs.constData(), theirs.size());
  // The last 64 bytes of our record are the property block.
  record.Write(ours.constData() + ours.size() - 64, 64);
  TZYRImage item;
  LoadImageRecord(record.Data(), item);
  EXPECT_TRUE(item.StoredPicture().IsDecoded());
  EXPECT_EQ(item.Picture(), picture);
  // Saving writes our own form, not the bytes that were loaded.
  EXPECT_EQ(SavedRecord(item), ours);
}

TEST(StoredPictureTest, BytesOutliveTheBufferTheyWereBorrowedFrom) {
  const QByteArray record = ImageRecord(Gradient(300, 100));  // large enough to be kept shared
  TZYRImage item;
  {
    std::vector<char> borrowed(record.begin(), record.end());
    // fromRawData makes the reader's bytes point into the vector, which is freed at the end of the
    // block. The save and decode below must not depend on it.
    TByteReader in(QByteArray::fromRawData(borrowed.data(), qsizetype(borrowed.size())));
    item.LoadFromFile(in);
  }
  EXPECT_EQ(SavedRecord(item), record);
  EXPECT_EQ(item.Picture(), Gradient(300, 100));
}

TEST(ByteWriterTest, SharedRunsComeOutInOrder) {
  const QByteArray big(100 * 1024, 'b');
  TByteWriter out;
  out.WriteU8('<');
  // WriteShared appends the range of the given offset and length. The comments mark long ranges as
  // shared and short ones as copied.
  out.WriteShared(big, 10, big.size() - 20);  // shared
  out.WriteShared(QByteArray("xyz"), 1, 2);   // short: copied
  out.WriteShared(big, 0, big.size());
  // Offset 1 with the full length would run one byte past the end, so nothing is appended.
  out.WriteShared(big, 1, big.size());  // out of range: nothing
  out.WriteU8('>');
  const QByteArray expected = "<" + big.mid(10, big.size() - 20) + "yz" + big + ">";
  EXPECT_EQ(out.Size(), expected.size());
  QByteArray streamed;
  QBuffer buffer(&streamed);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  // WriteTo streams the pieces in order, and Data joins the same bytes.
  EXPECT_TRUE(out.WriteTo(buffer));
  EXPECT_EQ(streamed, expected);
  EXPECT_EQ(out.Data(), expected);
  // Writing after Data still appends to the end.
  out.WriteU8('!');
  EXPECT_EQ(out.Data(), expected + "!");
}
