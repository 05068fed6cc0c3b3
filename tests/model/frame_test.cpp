// Request frame layout, checksum, the base reply check, the byte helpers and the property
// block copy that every page item's frame starts from.
#include <gtest/gtest.h>

#include <vector>

#include "item_test_helpers.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/hw_commands.h"
#include "model/property_block.h"
#include "model/zyr_unit.h"

namespace {

std::vector<uint8_t> frameBytes(const TZYRUnit& unit) {
  // Copies FrameLength bytes from FrameData, so a whole frame can be compared with one EXPECT_EQ.
  return {unit.FrameData(), unit.FrameData() + unit.FrameLength()};
}

// A 52-byte reply with a correct checksum.
std::array<uint8_t, 52> validReply() {
  std::array<uint8_t, 52> r{};
  r[0] = 0xAF;
  // Bytes 1 to 47 are filler; i * 7 is truncated to a byte.
  for (int i = 1; i < 48; ++i) r[i] = static_cast<uint8_t>(i * 7);
  uint16_t sum = 0;
  // The uint16_t cast wraps the sum modulo 65536, the same way the frame checksum does.
  for (int i = 0; i < 48; ++i) sum = static_cast<uint16_t>(sum + r[i]);
  // The checksum is stored little-endian at 48-49, byte 50 stays 0, and 0x5F closes the reply at
  // 51.
  PutU16LE(&r[48], sum);
  r[51] = 0x5F;
  return r;
}

}  // namespace

// A frame with no payload is a 48-byte header plus checksum and tail: byte 1 holds the length 52,
// bytes 13 and 14 the command, byte 15 the command minus one, and 0x50 closes it.
TEST(FrameTest, EmptyPayloadFrameIs52Bytes) {
  TZYRUnit unit;
  unit.Command = 0x06;
  unit.CardAddr = 1;
  unit.BuildFrame();
  unit.WriteChecksum();
  EXPECT_EQ(unit.FrameLength(), 52);
  EXPECT_EQ(unit.Frame[0], 0xA0);
  EXPECT_EQ(unit.Frame[1], 52);
  EXPECT_EQ(unit.Frame[13], 0x06);
  EXPECT_EQ(unit.Frame[14], 0x06);
  EXPECT_EQ(unit.Frame[15], 0x05);
  EXPECT_EQ(unit.Frame[50], 0x00);
  EXPECT_EQ(unit.Frame[51], 0x50);
}

// Byte 3 is the address 1, and 13 to 15 are 0x35, 0x35, 0x34; the checksum is
// 0xA0+0x34+0x01+0x35+0x35+0x34 = 371 = 0x0173, stored as 0x73, 0x01.
TEST(FrameTest, VersionQueryForAddressOneIsByteExact) {
  TGetHWVersion cmd;
  cmd.CardAddr = 1;
  cmd.BuildFrame();
  std::vector<uint8_t> expected = {0xA0, 0x34, 0x00, 0x01};
  expected.insert(expected.end(), 9, 0x00);
  expected.insert(expected.end(), {0x35, 0x35, 0x34});
  expected.insert(expected.end(), 32, 0x00);
  expected.insert(expected.end(), {0x73, 0x01, 0x00, 0x50});
  EXPECT_EQ(frameBytes(cmd), expected);
}

TEST(FrameTest, FullPayloadChecksumWrapsAtSixteenBits) {
  // Header of command 3, address 1, 1024 payload bytes sums to 225; the payload adds 65312,
  // so the whole frame sums to 65537 and the stored checksum is 1.
  TZYRUnit unit;
  unit.Command = 0x03;
  unit.CardAddr = 1;
  // A PayloadLength of 1024 makes the frame 48 + 1024 + 4 = 1076 bytes.
  unit.PayloadLength = 1024;
  for (int i = 0; i < 256; ++i) unit.Payload[i] = 0xFF;
  unit.Payload[256] = 0x20;
  // Payload frames go through BuildHeader and then CopyPayloadAndChecksum, not BuildFrame.
  unit.BuildHeader();
  unit.CopyPayloadAndChecksum();
  EXPECT_EQ(unit.FrameLength(), 1076);
  // 1076 does not fit in one byte, so the length is a 16-bit little-endian value at bytes 1-2.
  EXPECT_EQ(GetU16LE(&unit.Frame[1]), 1076);
  // The trailer at 1072-1075 is the wrapped checksum 1 (little-endian), then 0x00 and 0x50.
  EXPECT_EQ(bytesAt(unit, 1072, 4), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x50}));
  // The payload starts at frame offset 48, so Payload[256] lands at 304.
  EXPECT_EQ(unit.Frame[48 + 256], 0x20);
}

// Byte 15 is the command minus one for codes 1 to 0x7F (2 gives 1, 0x7F gives 0x7E), and 0xFF for
// 0 and for codes 0x80 and up.
TEST(FrameTest, CheckWordHighByteForHighCommandCodes) {
  struct Case {
    uint8_t command;
    uint8_t high;
  } cases[] = {{0x00, 0xFF}, {0x02, 0x01}, {0x7F, 0x7E}, {0x80, 0xFF}, {0xC3, 0xFF}};
  for (const auto& c : cases) {
    TZYRUnit unit;
    unit.Command = c.command;
    unit.BuildFrame();
    EXPECT_EQ(unit.Frame[14], c.command);
    EXPECT_EQ(unit.Frame[15], c.high) << int(c.command);
  }
}

// Byte 50 is not checked, but any change to the start byte, end byte, checksum or data is refused;
// a data change fails because the sum no longer matches.
TEST(ReplyCheckTest, AcceptsOnlyIntactReplies) {
  struct Case {
    const char* what;
    int index;
    int delta;
    bool accepted;
  } cases[] = {
      {"intact", -1, 0, true},
      {"byte 50 holds anything", 50, 0x33, true},
      {"checksum off by one", 48, 1, false},
      {"wrong end byte 0x5E", 51, -1, false},
      {"wrong start byte", 0, 1, false},
      {"data byte changed", 20, 1, false},
  };
  for (const auto& c : cases) {
    auto reply = validReply();
    // An index of -1 leaves the reply intact; the uint8_t cast wraps the delta, so 0x5F - 1 gives
    // 0x5E.
    if (c.index >= 0) reply[c.index] = static_cast<uint8_t>(reply[c.index] + c.delta);
    TZYRUnit unit;
    EXPECT_EQ(unit.DecodeRxData(reply.data()), c.accepted) << c.what;
  }
}

TEST(ByteHelpersTest, BcdAndPackedDates) {
  EXPECT_EQ(ToBCD(59), 0x59);
  // Only the last two decimal digits are kept: 255 gives 0x55.
  EXPECT_EQ(ToBCD(255), 0x55);
  EXPECT_EQ(ToBCD(7), 0x07);
  EXPECT_EQ(FromBCD(0x59), 59);
  uint8_t out[8];
  // Filling with 0xEE shows that PackDateTime writes all 8 bytes, even where it writes zeros.
  std::fill(std::begin(out), std::end(out), 0xEE);
  const double when = DateTimeToDays(QDateTime(QDate(2013, 3, 5), QTime(14, 30, 15)));
  PackDateTime(out, true, true, when, when);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8), std::vector<uint8_t>(8, 0));
  PackDateTime(out, false, false, when, when);
  // The layout is day, month and two-digit year in BCD, then 0, then seconds, minutes and hours in
  // BCD, then 0.
  EXPECT_EQ(std::vector<uint8_t>(out, out + 8),
            (std::vector<uint8_t>{0x05, 0x03, 0x13, 0x00, 0x15, 0x30, 0x14, 0x00}));
}

using PropertyCopyTest = FixedClockTest;

// The frame keeps the zone in the low nibble of byte 46 and the clear-panel flag in bit 7; zone 0
// is sent as 1, while 15 is sent as 0x0F.
TEST_F(PropertyCopyTest, ZoneNibbleAndClearPanelBit) {
  struct Case {
    int zone;
    bool clear;
    uint8_t byte46;
  } cases[] = {{0, false, 0x01}, {0, true, 0x81}, {3, true, 0x83}, {15, false, 0x0F}};
  for (const auto& c : cases) {
    TZYRSendMsg item;
    item.Props.SetZone(c.zone);
    item.Props.SetClearPanel(c.clear);
    item.BuildFrame();
    EXPECT_EQ(item.Frame[46], c.byte46) << c.zone << " " << c.clear;
    EXPECT_EQ(item.Props.Zone(), c.zone);  // the stored zone is not rewritten
  }
}

TEST_F(PropertyCopyTest, ZoneAndBorderSettersKeepTheOtherNibble) {
  TZYRSendMsg item;
  item.Props.SetClearPanel(true);
  item.Props.SetZone(5);
  // Clear panel (0x80) and zone 5 share block byte 46 as 0x85.
  EXPECT_EQ(item.Props.Bytes[46], 0x85);
  item.Props.Bytes[3] = 0x02;  // flash white
  item.Props.SetBorder(11);
  // The border goes into the high nibble of byte 3 (11 is 0xB), and the flash mode 2 stays in the
  // low nibble.
  EXPECT_EQ(item.Props.Bytes[3], 0xB2);
  EXPECT_EQ(item.Props.Border(), 11);
  EXPECT_EQ(item.Props.FlashMode(), 2);
}

TEST_F(PropertyCopyTest, ScheduleFollowsAllDateAndAllTime) {
  TZYRSendMsg item;
  item.Props.AllDate() = 0;
  item.Props.SetStopDate(DateTimeToDays(QDateTime(QDate(2014, 12, 31), QTime(0, 0))));
  item.BuildFrame();
  // With AllDate 0, only the date slots are filled: 24-27 hold the start date (the fixed day, 5
  // March 2013) and 32-35 the stop date 31 December 2014.
  EXPECT_EQ(bytesAt(item, 24, 16), (std::vector<uint8_t>{0x05, 0x03, 0x13, 0, 0, 0, 0, 0, 0x31,
                                                         0x12, 0x14, 0, 0, 0, 0, 0}));
  item.Props.AllDate() = 1;
  item.Props.AllTime() = 0;
  item.BuildFrame();
  // With AllDate 1 and AllTime 0, the date slots are zero, and 28-31 and 36-39 both carry the
  // clock time 14:30:15.
  EXPECT_EQ(bytesAt(item, 24, 16), (std::vector<uint8_t>{0, 0, 0, 0, 0x15, 0x30, 0x14, 0, 0, 0, 0,
                                                         0, 0x15, 0x30, 0x14, 0}));
}

TEST_F(PropertyCopyTest, ContinuationOffsetReplacesEffectBytes) {
  TZYRSendMsg item;
  item.Props.Effect() = 7;
  item.Props.Bytes[3] = 0x21;
  item.BuildFrame();
  EXPECT_EQ(bytesAt(item, 18, 2), (std::vector<uint8_t>{0x07, 0x21}));
  item.Props.Continuation() = 1;
  item.Props.SetContinuationByte(2 * 1024);
  item.BuildFrame();
  // In continuation mode, bytes 18-19 hold 2048 (2 * 1024) as little-endian 0x00, 0x08, in place
  // of the effect and byte 3.
  EXPECT_EQ(bytesAt(item, 18, 2), (std::vector<uint8_t>{0x00, 0x08}));
}

TEST_F(PropertyCopyTest, AudioLayoutMovesSettingsAndClearsPageKind) {
  TZYRSendMsg item;
  item.Props.PageKind() = 9;
  item.Props.Speed() = 14;
  for (int i = 0; i < 6; ++i) item.Props.Bytes[48 + i] = static_cast<uint8_t>(0x41 + i);
  item.BuildFrame();
  EXPECT_EQ(item.Frame[41], 9);
  EXPECT_EQ(item.Frame[20], 14);
  item.Props.AudioLayout() = 1;
  item.BuildFrame();
  // In audio layout, block bytes 48-53 move into frame bytes 22-27, and the page kind at 41 is
  // sent as 0.
  EXPECT_EQ(bytesAt(item, 22, 6), (std::vector<uint8_t>{0x41, 0x42, 0x43, 0x44, 0x45, 0x46}));
  EXPECT_EQ(item.Frame[41], 0);
  EXPECT_EQ(item.Frame[20], 14);  // bytes 20-21 still come from the block
}

TEST_F(PropertyCopyTest, PacketCountRoundsUp) {
  TZYRSendMsg item;
  // Each packet carries 1024 bytes, and the count rounds up: 1025 gives 2 and 3072 gives 3; zero
  // or negative lengths give 0.
  const int cases[][2] = {{0, 0}, {-5, 0}, {1, 1}, {1024, 1}, {1025, 2}, {3072, 3}};
  for (const auto& c : cases) {
    item.DataLength = c[0];
    EXPECT_EQ(item.PacketCount(), c[1]) << c[0];
  }
}
