// Version and hardware parameter commands: request bytes and reply decoding.
#include "model/hw_commands.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "model/bytes.h"
#include "model/prompts.h"

namespace {

// Records every prompt text so a test can count the messages; AskYesNo always answers no.
class PromptRecorder : public TUserPrompts {
 public:
  void ShowMessage(const QString& text, const QString&) override { messages << text; }
  bool AskYesNo(const QString& text, const QString&) override {
    messages << text;
    return false;
  }
  QStringList messages;
};

// A checked 52-byte reply carrying `data` from byte 16 on (and `byte13` at 13).
std::array<uint8_t, 52> reply(std::initializer_list<uint8_t> data, uint8_t byte13 = 0) {
  // Builds the same checked reply as a controller sends, with the caller's data from byte 16 on
  // and byte13 at 13.
  std::array<uint8_t, 52> r{};
  r[0] = 0xAF;
  r[13] = byte13;
  int i = 16;
  for (uint8_t b : data) r[i++] = b;
  uint16_t sum = 0;
  for (int k = 0; k < 48; ++k) sum = static_cast<uint16_t>(sum + r[k]);
  PutU16LE(&r[48], sum);
  r[51] = 0x5F;
  return r;
}

std::array<uint8_t, 52> corrupted(std::array<uint8_t, 52> r) {
  // Bumping the checksum low byte makes the base reply check fail, whatever the body holds.
  r[48] = static_cast<uint8_t>(r[48] + 1);
  return r;
}

}  // namespace

TEST(HWCommandTest, KindsCommandsAndNames) {
  TGetHWVersion version;
  TGetHWParam get;
  TSetHWParam set;
  EXPECT_EQ(version.Kind, 0x0002);
  EXPECT_EQ(get.Kind, 0x0003);
  EXPECT_EQ(set.Kind, 0x0004);
  EXPECT_EQ(version.GetName(), "TGetHWVersion");
  EXPECT_EQ(get.GetName(), "TGetHWParam");
  EXPECT_EQ(set.GetName(), "TSetHWParam");
  get.BuildFrame();
  EXPECT_EQ(get.FrameLength(), 52);
  // The parameter query uses command 0x24, so byte 15 is 0x24 minus one.
  EXPECT_EQ(get.Frame[13], 0x24);
  EXPECT_EQ(get.Frame[15], 0x23);
}

// Byte 16 gives the model: shown as two hex digits (0x58 gives 58, 0x05 gives 05), except 0x90,
// shown as 100. Bytes 17-19 are shown in hex without leading zeros, and VersionMajor is byte 17
// alone.
TEST(HWCommandTest, VersionTexts) {
  struct Case {
    std::array<uint8_t, 4> bytes;
    const char* text;
    const char* major;
  } cases[] = {
      {{0x58, 0x01, 0x02, 0x03}, "VEXA-58 V1 .2 .3", "1"},
      {{0x90, 0x01, 0x02, 0x03}, "VEXA-100 V1 .2 .3", "1"},
      {{0x90, 0x0A, 0x00, 0x1F}, "VEXA-100 VA .0 .1F", "A"},
      {{0x05, 0x10, 0xFF, 0x00}, "VEXA-05 V10 .FF .0", "10"},
  };
  for (const auto& c : cases) {
    TGetHWVersion cmd;
    const auto r = reply({c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3]});
    ASSERT_TRUE(cmd.DecodeRxData(r.data()));
    EXPECT_EQ(cmd.VersionText, c.text);
    EXPECT_EQ(cmd.VersionMajor, c.major);
  }
}

TEST(HWCommandTest, RejectedReplyChangesNothing) {
  TGetHWVersion version;
  version.VersionText = "old";
  version.VersionMajor = "FF";
  // A reply that fails the base check leaves the decoded fields as they were.
  EXPECT_FALSE(version.DecodeRxData(corrupted(reply({0x58, 1, 2, 3})).data()));
  EXPECT_EQ(version.VersionText, "old");
  EXPECT_EQ(version.VersionMajor, "FF");

  TGetHWParam get;
  get.Params.Bytes.fill(0x11);
  EXPECT_FALSE(get.DecodeRxData(corrupted(reply({1, 2, 3})).data()));
  std::array<uint8_t, 16> unchanged;
  unchanged.fill(0x11);
  EXPECT_EQ(get.Params.Bytes, unchanged);
}

TEST(HWCommandTest, ParameterReplyDecoding) {
  TGetHWParam get;
  get.Params.Bytes[13] = 0xA1;
  get.Params.Bytes[14] = 0xA2;
  get.Params.Bytes[15] = 0xA3;
  // width, height, colour, data pol, OE pol, row order, scan, exchange, 8..12, then noise
  const auto r = reply({64, 8, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0x37, 9, 10, 11, 12, 13, 0x77, 0x78});
  ASSERT_TRUE(get.DecodeRxData(r.data()));
  const std::array<uint8_t, 16> expected = {64, 8,  3,  0,  0,  0xFF, 0,    1,
                                            9,  10, 11, 12, 13, 0xA1, 0xA2, 0xA3};
  EXPECT_EQ(get.Params.Bytes, expected);

  const auto plain = reply({32, 4, 1, 1, 0, 0xF1, 0x81, 0x00});
  ASSERT_TRUE(get.DecodeRxData(plain.data()));
  // A polarity of 1 stays 1, scan 0x81 is kept as is, and exchange 0 stays 0.
  EXPECT_EQ(get.Params.Bytes[3], 1);
  EXPECT_EQ(get.Params.Bytes[5], 0xF1);
  EXPECT_EQ(get.Params.Bytes[6], 0x81);
  EXPECT_EQ(get.Params.Bytes[7], 0);
}

// The write uses command 0x23 and carries the 16-byte record in header bytes 16-31, with 32-47
// zero; the checksum covers bytes 0-47.
TEST(HWCommandTest, ParameterWriteCarriesRecordInHeader) {
  TSetHWParam set;
  set.CardAddr = 2;
  for (int i = 0; i < 16; ++i) set.Params.Bytes[i] = static_cast<uint8_t>(0xB0 + i);
  set.BuildFrame();
  EXPECT_EQ(set.FrameLength(), 52);
  EXPECT_EQ(set.Frame[13], 0x23);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(set.Frame[16 + i], 0xB0 + i);
  for (int i = 32; i < 48; ++i) EXPECT_EQ(set.Frame[i], 0);
  uint16_t sum = 0;
  for (int i = 0; i < 48; ++i) sum = static_cast<uint16_t>(sum + set.Frame[i]);
  EXPECT_EQ(GetU16LE(&set.Frame[48]), sum);
  EXPECT_EQ(set.Frame[51], 0x50);
}

TEST(HWCommandTest, RefusedWriteIsToldOncePerReply) {
  PromptRecorder recorder;
  SetPrompts(&recorder);
  TSetHWParam set;
  // A reply with 4 at byte 13 means the write was refused: decode returns false and shows "Send
  // msg fail".
  EXPECT_FALSE(set.DecodeRxData(reply({}, 4).data()));
  EXPECT_EQ(recorder.messages, QStringList{"Send msg fail"});
  EXPECT_FALSE(set.DecodeRxData(reply({}, 4).data()));
  EXPECT_EQ(recorder.messages.size(), 2);
  // Any other value at byte 13 is accepted, and no message is shown.
  for (uint8_t other : {0, 3, 5, 0xFF}) EXPECT_TRUE(set.DecodeRxData(reply({}, other).data()));
  // A corrupted reply fails the base check before byte 13 is read, so no message is added.
  EXPECT_FALSE(set.DecodeRxData(corrupted(reply({}, 4)).data()));  // base check comes first
  EXPECT_EQ(recorder.messages.size(), 2);
  // Resets the prompt hook so later tests do not reach this stack object.
  SetPrompts(nullptr);
}
