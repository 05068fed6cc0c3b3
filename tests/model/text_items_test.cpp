// Text and clock pages: the device character code, frames and program-file records.
#include "model/text_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "item_test_helpers.h"
#include "model/byte_stream.h"
#include "model/bytes.h"
#include "model/date_time.h"

using TextItemTest = FixedClockTest;

// The cases sit at the edges of ranges mapped by a fixed offset: 0x4E00 gives 0x0B70 and 0x4E2D
// gives 0x0B9D, both 0x2D apart. Each code is written as two little-endian bytes.
TEST(EncodeTextTest, CodeTable) {
  struct Case {
    char16_t unit;
    uint16_t code;
  } cases[] = {
      {u'A', 0x0041},   {0x0007, 0x0007}, {0x00E9, 0x00E9}, {0x00FF, 0x00FF}, {0x0100, 0x0180},
      {0x2080, 0x0180}, {0x1FFF, 0x207F}, {0x2000, 0x0100}, {0x2103, 0x0203}, {0x266F, 0x076F},
      {0x2670, 0x26F0}, {0x3000, 0x0770}, {0x33FF, 0x0B6F}, {0x3400, 0x3480}, {0x4E00, 0x0B70},
      {0x4E2D, 0x0B9D}, {0x9FA5, 0x5D15}, {0x9FA6, 0xA026}, {0xF8FF, 0xF97F}, {0xF900, 0x5D16},
      {0xFF1A, 0x6330}, {0xFFFF, 0x6415}, {0xFF80, 0x6396},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceCharCode(c.unit), c.code) << std::hex << int(c.unit);
    uint8_t out[2] = {};
    const char16_t text[] = {c.unit, 0};
    EXPECT_EQ(EncodeText(text, out, 2), 2);
    EXPECT_EQ(GetU16LE(out), c.code);
  }
}

// Each character takes 2 bytes and an odd spare byte is left unused. Capacity 5 writes 4 bytes and
// capacity 1 writes none. No byte past the count written is touched.
TEST(EncodeTextTest, NeverWritesPastCapacity) {
  struct Case {
    int capacity;
    int written;
  } cases[] = {{0, 0}, {1, 0}, {2, 2}, {5, 4}, {6, 6}, {100, 6}};
  for (const auto& c : cases) {
    std::array<uint8_t, 16> out;
    out.fill(0xEE);
    EXPECT_EQ(EncodeText(QStringLiteral("A\u4E2D\uFF1A"), out.data(), c.capacity), c.written);
    for (int i = c.written; i < 16; ++i) EXPECT_EQ(out[i], 0xEE) << c.capacity;
  }
  const std::array<uint8_t, 6> expected = {0x41, 0x00, 0x9D, 0x0B, 0x30, 0x63};
  std::array<uint8_t, 6> out{};
  EXPECT_EQ(EncodeText(u"A\u4E2D\uFF1A", out.data(), 6), 6);
  EXPECT_EQ(out, expected);
}

// Encoding stops at the first zero unit, so "AB\0C" gives 4 bytes from a `QString` or a pointer
// alike. A null pointer gives 0.
TEST(EncodeTextTest, StopsAtZeroUnit) {
  uint8_t out[8] = {};
  EXPECT_EQ(EncodeText(QString::fromUtf16(u"AB\0C", 4), out, 8), 4);
  EXPECT_EQ(EncodeText(u"AB\0C", out, 8), 4);
  EXPECT_EQ(EncodeText(static_cast<const char16_t*>(nullptr), out, 8), 0);
}

// A fresh text item sends "Text" in UTF-16, 8 bytes after the 52-byte header, for 60 in all. Byte
// 59, the last, is 'P'.
TEST_F(TextItemTest, FreshItemFrame) {
  TZYRText item;
  EXPECT_EQ(item.Kind, 0x8001);
  sendOnce(item);
  EXPECT_EQ(item.FrameLength(), 60);
  std::vector<uint8_t> header = {0x01, 0x00, 0x01, 0x00, 0x0E, 0x03, 0x02, 0x00};
  header.insert(header.end(), 16, 0x00);
  header.insert(header.end(), {0x01, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x00});
  EXPECT_EQ(bytesAt(item, 16, 32), header);
  EXPECT_EQ(bytesAt(item, 48, 8),
            (std::vector<uint8_t>{0x54, 0x00, 0x65, 0x00, 0x78, 0x00, 0x74, 0x00}));
  EXPECT_EQ(item.Frame[13], 0x03);
  EXPECT_EQ(item.Frame[59], 0x50);
}

// "AB", "" and "C" join to 3 characters, or 6 bytes. A single empty line still makes one 52-byte
// frame with length 0.
TEST_F(TextItemTest, LinesAreJoinedWithoutSeparator) {
  TZYRText item;
  item.Lines = {"AB", "", "C"};
  sendOnce(item);
  EXPECT_EQ(item.DataLength, 6);
  EXPECT_EQ(item.PayloadLength, 6);
  EXPECT_EQ(item.Props.DataLength(), 6);
  EXPECT_EQ(item.Frame[41], 0);
  EXPECT_EQ(bytesAt(item, 48, 6), (std::vector<uint8_t>{0x41, 0x00, 0x42, 0x00, 0x43, 0x00}));

  item.Lines = {""};
  sendOnce(item);
  EXPECT_EQ(item.FrameLength(), 52);
  EXPECT_EQ(item.PacketCount(), 1);
  EXPECT_EQ(bytesAt(item, 44, 2), (std::vector<uint8_t>{0, 0}));
}

// 602 characters need 1204 bytes, so the text is cut at 1024 bytes, or 512 characters.
TEST_F(TextItemTest, OverlongTextIsCutAtTheBuffer) {
  TZYRText item;
  item.Lines = {QString(600, QLatin1Char('x')), QStringLiteral("yz")};
  sendOnce(item);
  EXPECT_EQ(item.DataLength, 1024);
  EXPECT_EQ(item.PayloadLength, 1024);
  EXPECT_EQ(item.Props.DataLength(), 1024);
  EXPECT_EQ(item.FrameLength(), 1076);
  EXPECT_EQ(bytesAt(item, 48 + 1022, 2), (std::vector<uint8_t>{'x', 0}));

  // 511 characters take 1022 bytes, leaving room for exactly one 2-byte character.
  item.Lines = {QString(511, QLatin1Char('x')), QStringLiteral("\u4E2D\u4E2D")};
  sendOnce(item);
  EXPECT_EQ(item.DataLength, 1024);  // one of the two characters still fits
  EXPECT_EQ(bytesAt(item, 48 + 1022, 2), (std::vector<uint8_t>{0x9D, 0x0B}));
}

// The name is the first line cut to 6 characters. With no lines it is "Text", and an empty first
// line gives an empty name.
TEST_F(TextItemTest, NameIsTheFirstLineCut) {
  struct Case {
    QStringList lines;
    const char* name;
  } cases[] = {{{}, "Text"},
               {{"ABCDEF"}, "ABCDEF"},
               {{"ABCDEFG"}, "ABCDEF"},
               {{"Hello, world", "x"}, "Hello,"},
               {{"", "x"}, ""}};
  for (const auto& c : cases) {
    TZYRText item;
    item.Lines = c.lines;
    EXPECT_EQ(item.GetName(), c.name);
  }
}

// The dial frame is the bare 52-byte header, and byte 41 is 3. Sending with 1 as the second
// argument adds 0x10, giving 0x13.
TEST_F(TextItemTest, DialFrameHasNoPayload) {
  TTimerEx dial;
  EXPECT_EQ(dial.Kind, 0x8009);
  EXPECT_EQ(dial.GetName(), "Dial");
  sendOnce(dial);
  EXPECT_EQ(dial.FrameLength(), 52);
  EXPECT_EQ(bytesAt(dial, 16, 8),
            (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x0E, 0x03, 0x02, 0x00}));
  EXPECT_EQ(dial.Frame[41], 3);
  sendOnce(dial, 1);
  EXPECT_EQ(dial.Frame[41], 0x13);
  EXPECT_EQ(dial.FrameLength(), 52);
}

// The default text record is a 16-byte marker, a 16-bit line count of 1, a 16-bit length of 4,
// "Text" in UTF-16 and the 64-byte property block.
TEST_F(TextItemTest, DefaultTextRecord) {
  TZYRText item;
  TByteWriter out;
  item.SaveToFile(out);
  std::vector<uint8_t> expected = {'Z', 'Y', 'R', ' ', 'T', 'E', 'X', 'T'};
  expected.insert(expected.end(), 8, 0x00);
  expected.insert(expected.end(), {0x01, 0x00, 0x04, 0x00, 'T', 0, 'e', 0, 'x', 0, 't', 0});
  // The property block as the constructor leaves it.
  std::vector<uint8_t> props(64, 0);
  props[0] = 1;
  props[2] = 1;
  props[4] = 14;
  props[5] = 3;
  props[6] = 2;
  // Dates: today at midnight (41338 days); times: the time of day alone (14:30:15).
  const double today = 41338.0;
  // 14:30:15 is 52215 seconds, so the time-of-day value is 52215 / 86400.
  const double timeOfDay = (14 * 3600 + 30 * 60 + 15) / 86400.0;
  for (int offset : {8, 16, 24, 32}) {
    TMsgProperty p;
    p.SetDouble(0, offset == 8 || offset == 24 ? today : timeOfDay);
    std::copy_n(p.Bytes.begin(), 8, props.begin() + offset);
  }
  props[40] = 1;
  props[55] = 1;
  props[56] = 1;
  expected.insert(expected.end(), props.begin(), props.end());
  EXPECT_EQ(toVector(out.Data()), expected);
}

// A clock record is an 18-byte marker followed by the 64-byte property block, 82 bytes in all.
TEST_F(TextItemTest, ClockRecordIs82Bytes) {
  TTimerEx dial;
  TByteWriter out;
  dial.SaveToFile(out);
  const auto bytes = toVector(out.Data());
  ASSERT_EQ(bytes.size(), 82u);
  std::vector<uint8_t> marker = {'Z', 'Y', 'R', ' ', 'T', 'E', 'X', 'T', 'E', 'X'};
  marker.insert(marker.end(), 8, 0x00);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18), marker);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 18, bytes.end()),
            std::vector<uint8_t>(dial.Props.Bytes.begin(), dial.Props.Bytes.end()));
}

TEST_F(TextItemTest, RecordsRoundTrip) {
  TZYRText text;
  text.Lines = {QString::fromUtf8("Hello"), "", QString::fromUtf8("中文℃")};
  text.Props.Effect() = 9;
  text.Props.SetZone(2);
  TTimerEx dial;
  dial.Props.Colour() = 3;
  TByteWriter out;
  text.SaveToFile(out);
  dial.SaveToFile(out);

  // The clock is moved before the load so the loaded properties must come from the records, not
  // from the current time.
  SetClock([] { return QDateTime(QDate(2020, 1, 1), QTime(0, 0)); });
  TByteReader in(out.Data());
  TZYRText text2;
  TTimerEx dial2;
  text2.LoadFromFile(in);
  dial2.LoadFromFile(in);
  EXPECT_EQ(text2.Lines, text.Lines);
  EXPECT_EQ(text2.Props.Bytes, text.Props.Bytes);
  EXPECT_EQ(dial2.Props.Bytes, dial.Props.Bytes);
  // `Remaining` 0 with `AtEnd` false means both records were read exactly, without any read past
  // the end.
  EXPECT_EQ(in.Remaining(), 0);
  EXPECT_FALSE(in.AtEnd());
}

TEST_F(TextItemTest, TruncatedRecordKeepsDefaults) {
  TZYRText source;
  source.Lines = {"one", "two"};
  source.Props.Effect() = 9;
  TByteWriter out;
  source.SaveToFile(out);
  struct Case {
    int keep;
    QStringList lines;
  } cases[] = {{10, {"Text"}}, {16, {"Text"}}, {17, {"Text"}}, {34, {"one", "two"}}};
  for (const auto& c : cases) {
    TZYRText item;
    const auto defaults = item.Props.Bytes;
    TByteReader in(out.Data().left(c.keep));
    item.LoadFromFile(in);
    EXPECT_EQ(item.Lines, c.lines) << c.keep;
    EXPECT_EQ(item.Props.Bytes, defaults) << c.keep;
    EXPECT_TRUE(in.AtEnd());
  }
}
