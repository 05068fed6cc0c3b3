// The simulated card's framing, replies, page store and faults, fed bytes directly.
#include "sim/sim_controller.h"

#include <gtest/gtest.h>

#include <QList>
#include <random>
#include <vector>

#include "model/bytes.h"
#include "model/hw_commands.h"
#include "sim_helpers.h"

using namespace simtest;
using sim::TSimController;

namespace {

// Turns a readable hex literal into raw bytes for frames and expected replies.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Sends one well-formed TCP frame and returns everything the card writes back, which is empty when
// a fault drops the reply.
QByteArray Exchange(TSimController& card, uint8_t command, HeaderBytes header = {}) {
  return card.Feed(MakeFrame(command, header), true);
}

// The 32 data bytes of a 52-byte reply, the span after its 16-byte header.
QByteArray ReplyData(const QByteArray& reply) { return reply.mid(16, 32); }

// `replies` is the number of 52-byte replies the input should produce; zero means the card must
// stay silent.
struct FramingCase {
  const char* name;
  QByteArray input;
  bool tcp;
  int replies;
};

TEST(SimFraming, FindsWellFormedFramesAndIgnoresTheRest) {
  const QByteArray tcpFrame = MakeFrame(0x35, {}, {}, true);
  const QByteArray serialFrame = MakeFrame(0x35, {}, {}, false);
  QByteArray badSum = tcpFrame;
  // Changes one byte of an otherwise valid frame, so its checksum no longer matches.
  badSum[48] = char(At(badSum, 48) + 1);
  // A frame start with a plausible but large length, then a real frame inside its span.
  const QByteArray stalledStart = Hex("A0E803") + tcpFrame;
  // Each case gets a fresh card, so counters and held-back bytes never carry over from one case to
  // the next.
  const std::vector<FramingCase> cases = {
      {"clean tcp", tcpFrame, true, 1},
      {"clean serial", serialFrame, false, 1},
      {"garbage first", Hex("0011AFFF5F") + tcpFrame, true, 1},
      {"A0 with impossible length first", Hex("A00100A0FFFF") + tcpFrame, true, 1},
      {"bad checksum", badSum, true, 0},
      {"bad checksum then good", badSum + tcpFrame, true, 1},
      {"P trailer over tcp", serialFrame, true, 0},
      {"U trailer over serial", tcpFrame, false, 0},
      {"two frames", tcpFrame + tcpFrame, true, 2},
      {"long stray start does not hold back a frame", stalledStart, true, 1},
      {"garbage only", QByteArray(300, '\x55'), true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSimController card;
    const QByteArray out = card.Feed(c.input, c.tcp);
    // Without faults each answered frame yields exactly 52 bytes, so the output length counts the
    // replies.
    EXPECT_EQ(out.size(), c.replies * 52);
    EXPECT_EQ(card.Counters().requests, c.replies);
    for (int i = 0; i < c.replies; ++i) EXPECT_TRUE(ReplyOk(out.mid(i * 52, 52)));
  }
}

// Feeds the frame one byte at a time; the card must not answer until the final byte arrives, and
// the 700-byte payload must then be stored as page 1, the number set in header byte 16.
TEST(SimFraming, SplitFrameIsAnsweredWhenComplete) {
  TSimController card;
  const QByteArray payload(700, '\x42');
  const QByteArray frame = MakeFrame(0x03, {{16, 1}}, payload);
  QByteArray out;
  for (int i = 0; i < frame.size(); ++i) {
    out += card.Feed(frame.mid(i, 1), true);
    if (i + 1 < frame.size()) {
      ASSERT_TRUE(out.isEmpty()) << "replied early at byte " << i;
    }
  }
  EXPECT_TRUE(ReplyOk(out));
  EXPECT_EQ(card.Page(1).data, payload);
}

// Half a TCP frame waits in the TCP buffer while a complete serial frame is answered, and the
// other half of the TCP frame then completes it.
TEST(SimFraming, LinksKeepSeparateBuffers) {
  TSimController card;
  const QByteArray tcpFrame = MakeFrame(0x35, {}, {}, true);
  const QByteArray serialFrame = MakeFrame(0x35, {}, {}, false);
  EXPECT_TRUE(card.Feed(tcpFrame.left(20), true).isEmpty());
  EXPECT_EQ(card.Feed(serialFrame, false).size(), 52);
  EXPECT_EQ(card.Feed(tcpFrame.mid(20), true).size(), 52);
}

TEST(SimFraming, GarbageDoesNotAccumulate) {
  TSimController card;
  QByteArray pending;
  // This overload keeps unconsumed bytes in the caller's `pending`; bytes that cannot begin a
  // frame are discarded rather than kept.
  EXPECT_TRUE(card.Feed(pending, QByteArray(100000, '\x11'), true).isEmpty());
  EXPECT_TRUE(pending.isEmpty());
  // An unfinished frame start is all that is ever kept.
  card.Feed(pending, Hex("A03404") + QByteArray(500, '\x00'), true);
  EXPECT_LT(pending.size(), sim::kMaxFrame);
  // The held frame start is eventually given up, so a real frame that follows the zeros is still
  // answered.
  EXPECT_EQ(card.Feed(pending, QByteArray(1000, '\x00') + MakeFrame(0x35), true).size(), 52);
}

TEST(SimFraming, RandomGarbageAndChunkingNeverHideAFrame) {
  // A fixed seed keeps the garbage, payload sizes and chunk boundaries the same on every run.
  std::mt19937 rng(20240310);
  // Returns a value in 0..n-1.
  auto below = [&](int n) { return int(rng() % uint32_t(n)); };
  QByteArray stream;
  const int frames = 300;
  for (int i = 0; i < frames; ++i) {
    QByteArray garbage(below(80), '\0');
    // Frame starts with random lengths are the hard part of the garbage.
    for (auto& b : garbage) b = char(below(4) == 0 ? 0xA0 : below(256));
    // About one frame in three carries a payload of 0 to 1024 bytes; the others have none.
    QByteArray payload(below(3) == 0 ? below(1025) : 0, '\0');
    for (auto& b : payload) b = char(below(256));
    // Commands range over 0x40..0x6F; every one of them must draw a reply, so the reply count
    // equals the number of frames found.
    stream += garbage + MakeFrame(uint8_t(0x40 + below(0x30)), {{20, uint8_t(i)}}, payload);
  }
  TSimController card;
  QByteArray pending;
  int replies = 0;
  for (qsizetype at = 0; at < stream.size();) {
    // Chunks of 1 to 300 bytes split frames at arbitrary points, including inside the checksum and
    // the trailer.
    const int chunk = 1 + below(300);
    replies += int(card.Feed(pending, stream.mid(at, chunk), true).size() / 52);
    at += chunk;
    // Whatever the garbage, the bytes held between calls never grow past one maximum frame.
    ASSERT_LE(pending.size(), sim::kMaxFrame);
  }
  EXPECT_EQ(replies, frames);
}

TEST(SimReplies, VersionReplyIsByteExact) {
  TSimController card;
  const QByteArray reply = Exchange(card, 0x35);
  // The whole 52-byte reply is fixed for the default state, header and checksum included.
  EXPECT_EQ(reply.toHex(),
            "af340001000000000000000000003534580102030000000000000000000000000000000000000000"
            "0000000000000000ab01005f");
  EXPECT_TRUE(ReplyOk(reply));

  // The client's own version command accepts and decodes the reply.
  TGetHWVersion query;
  // The client's own query frame is fed on the serial side, because only MakeFrame swaps in the
  // TCP trailer.
  query.BuildFrame();
  const QByteArray frame(reinterpret_cast<const char*>(query.FrameData()), query.FrameLength());
  const QByteArray serialReply = card.Feed(frame, false);
  ASSERT_TRUE(query.DecodeRxData(reinterpret_cast<const uint8_t*>(serialReply.constData())));
  EXPECT_EQ(query.VersionText, "VEXA-58 V1 .2 .3");
  EXPECT_EQ(query.VersionMajor, "1");

  // The data area opens with the model byte and the three version bytes, so this state reads back
  // as 90 0A 00 1F.
  sim::TSimState state;
  state.model = 0x90;
  state.version = {0x0A, 0x00, 0x1F};
  card.SetState(state);
  EXPECT_EQ(ReplyData(Exchange(card, 0x35)).left(4), Hex("900A001F"));
}

TEST(SimReplies, ParameterReadReturnsTheWrittenRecord) {
  TSimController card;
  // The default parameter record is reported before anything is written.
  EXPECT_EQ(ReplyData(Exchange(card, 0x24)).left(16), Hex("40080100000000000000000000000000"));

  // Header bytes 16-31 become record bytes 0-15; bytes 29-31 land in record bytes 13-15.
  const QByteArray write = Exchange(card, 0x23,
                                    {{16, 32},
                                     {17, 4},
                                     {18, 3},
                                     {19, 1},
                                     {20, 1},
                                     {21, 0xFF},
                                     {22, 0x81},
                                     {23, 1},
                                     {24, 9},
                                     {25, 2},
                                     {26, 3},
                                     {27, 4},
                                     {28, 5},
                                     {29, 0xD1},
                                     {30, 0xD2},
                                     {31, 0xD3}});
  ASSERT_TRUE(ReplyOk(write));
  // Status byte 13 is zero when the write is accepted.
  EXPECT_EQ(At(write, 13), 0);
  // Bytes 13-15 of the record are kept but not reported.
  EXPECT_EQ(ReplyData(Exchange(card, 0x24)).left(16), Hex("2004030101FF81010902030405000000"));
  EXPECT_EQ(card.State().params.Bytes[13], 0xD1);
}

TEST(SimReplies, ZoneLayoutIsUnsetUntilWritten) {
  TSimController card;
  // An unwritten layout reports 0xFF in its first data byte and zeros after it.
  QByteArray expected(32, '\0');
  expected[0] = char(0xFF);
  EXPECT_EQ(ReplyData(Exchange(card, 0x2A)), expected);

  Exchange(
      card, 0x29,
      {{16, 1}, {17, 0}, {18, 0}, {19, 8}, {20, 2}, {24, 1}, {25, 0}, {26, 2}, {27, 8}, {28, 2}});
  EXPECT_EQ(ReplyData(Exchange(card, 0x2A)),
            Hex("0100000802000000010002080200000000000000000000000000000000000000"));
  // Only a write sets zonesSet, and the client uses this flag to tell a configured layout from a
  // blank one.
  EXPECT_TRUE(card.State().zonesSet);
}

TEST(SimReplies, PowerScheduleComesBackAsStoredBcd) {
  TSimController card;
  // The card keeps the BCD bytes as they are sent; 22 travels as 0x22, so the reply's data reads
  // 01 01 07 05 22 30 in hex.
  Exchange(card, 0x26, {{16, 1}, {17, ToBCD(7)}, {18, ToBCD(5)}, {19, ToBCD(22)}, {20, ToBCD(30)}});
  const QByteArray reply = Exchange(card, 0x27);
  ASSERT_TRUE(ReplyOk(reply));
  EXPECT_EQ(ReplyData(reply).left(6), Hex("010107052230"));
  // Reply byte 20 is data byte 4, the off hour.
  EXPECT_EQ(FromBCD(At(reply, 20)), 22);
  EXPECT_EQ(FromBCD(At(reply, 21)), 30);
}

TEST(SimReplies, BrightnessClockAndSendState) {
  TSimController card;
  // Command 0x10 stores the level in brightness[0], and 0x13 reports it in the first data byte.
  Exchange(card, 0x10, {{16, 9}});
  QByteArray expected(32, '\0');
  expected[0] = 9;
  EXPECT_EQ(ReplyData(Exchange(card, 0x13)), expected);

  // The eight clock bytes are stored verbatim in state.clock and mark the clock as set.
  Exchange(card, 0x21,
           {{16, 0x24},
            {17, 0x03},
            {18, 0x10},
            {19, 0x14},
            {20, 0x07},
            {21, 0x09},
            {22, 0x07},
            {23, 0x01}});
  // Command 0x19 stores header byte 16 as the send state.
  Exchange(card, 0x19, {{16, 0}});
  const sim::TSimState s = card.State();
  EXPECT_TRUE(s.clockSet);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.clock.data()), 8), Hex("2403101407090701"));
  EXPECT_EQ(s.sendState, 0);
  EXPECT_EQ(s.brightness[0], 9);
}

TEST(SimReplies, SettingsAreAcknowledgedWithStatusZero) {
  // Every command in this list draws a reply with status zero and an all-zero data area, whatever
  // header bytes 16 and 17 carry.
  for (uint8_t command : {0x05, 0x06, 0x10, 0x19, 0x21, 0x23, 0x26, 0x29, 0x03, 0x02, 0x77}) {
    SCOPED_TRACE(int(command));
    TSimController card;
    const QByteArray reply = Exchange(card, command, {{16, 1}, {17, 2}});
    ASSERT_TRUE(ReplyOk(reply));
    EXPECT_EQ(At(reply, 13), 0);
    EXPECT_EQ(ReplyData(reply), QByteArray(32, '\0'));
  }
}

class SimPages : public ::testing::Test {
 protected:
  // One page of `size` bytes sent as a 0x03 frame and 0x02 continuations.
  void SendPage(int pageNo, const QByteArray& data, uint8_t kind = 1) {
    // The page goes out in 1024-byte pieces: 0x03 opens the page and each later piece is a 0x02
    // continuation carrying its byte offset.
    for (qsizetype offset = 0; offset < data.size(); offset += 1024) {
      // Past 65535 the offset wraps; the piece at 66560 goes out with offset 1024.
      const uint16_t wire = uint16_t(offset);  // the offset field is 16 bits
      const QByteArray reply = card.Feed(MakeFrame(offset == 0 ? 0x03 : 0x02,
                                                   {{16, uint8_t(pageNo)},
                                                    {17, uint8_t(pageNo >> 8)},
                                                    {18, uint8_t(wire)},
                                                    {19, uint8_t(wire >> 8)},
                                                    {41, kind},
                                                    {42, 0},
                                                    {43, 0},
                                                    {44, 0x00},
                                                    {45, 0x04}},
                                                   data.mid(offset, 1024)),
                                         true);
      // Each piece must be acknowledged before the next one is sent.
      ASSERT_TRUE(ReplyOk(reply));
    }
  }
  // Adding i/1024 shifts each 1024-byte block, so a misplaced block shows up: byte 0 is 0, but
  // byte 1024 is (7168 + 1) & 0xFF = 1.
  static QByteArray Pattern(int size) {
    QByteArray a(size, '\0');
    for (int i = 0; i < size; ++i) a[i] = char((i * 7 + i / 1024) & 0xFF);
    return a;
  }
  TSimController card;
};

TEST_F(SimPages, AssemblesFirstAndContinuationFrames) {
  // 2148 bytes are sent as 1024 + 1024 + 100, three frames.
  const QByteArray data = Pattern(2148);
  SendPage(5, data, 0x11);
  const sim::TSimPage page = card.Page(5);
  EXPECT_TRUE(page.used);
  EXPECT_EQ(page.kind, 0x11);
  EXPECT_EQ(page.dataLength, 1024);
  EXPECT_EQ(page.frames, 3);
  EXPECT_EQ(page.data, data);
  // The stored header is the 32 bytes at offsets 16-47 of the first frame.
  EXPECT_EQ(page.header.size(), 32);
}

TEST_F(SimPages, PagesPastSixtyFourKilobytesFollowTheWrappedOffset) {
  // 71690 bytes take 71 frames, and every piece from offset 65536 on repeats an offset already
  // used, so the card must still assemble the data in order.
  const QByteArray data = Pattern(70 * 1024 + 10);
  SendPage(0, data);
  EXPECT_EQ(card.Page(0).data, data);
}

TEST_F(SimPages, DeleteClearAndStrayFrames) {
  // Page 80 is at the top of the store, and pages 79 and 80 test the clipping below.
  for (int p : {3, 4, 5, 79, 80}) SendPage(p, Pattern(10));
  // Clients number pages from 1, so page 80 is the last one the store keeps.
  EXPECT_TRUE(card.Page(80).used);
  // A continuation without a first frame and a page past the store are acknowledged only.
  EXPECT_TRUE(ReplyOk(card.Feed(MakeFrame(0x02, {{16, 7}, {18, 0}, {19, 4}}, "x"), true)));
  EXPECT_TRUE(ReplyOk(card.Feed(MakeFrame(0x03, {{16, 81}}, "x"), true)));
  EXPECT_FALSE(card.Page(7).used);
  EXPECT_FALSE(card.Page(81).used);

  // The range end is exclusive, so 3..5 removes pages 3 and 4.
  Exchange(card, 0x05, {{16, 3}, {17, 5}});  // pages 3 and 4
  EXPECT_FALSE(card.Page(3).used);
  EXPECT_FALSE(card.Page(4).used);
  EXPECT_TRUE(card.Page(5).used);
  // An end of 200 is clipped to the store, and pages 79 and 80 go.
  Exchange(card, 0x05, {{16, 79}, {17, 200}});  // the end is clipped to the store
  EXPECT_FALSE(card.Page(79).used);
  EXPECT_FALSE(card.Page(80).used);
  // Command 0x06 clears the whole store, with no page range.
  Exchange(card, 0x06);
  EXPECT_FALSE(card.Page(5).used);
}

struct FaultCase {
  const char* name;
  sim::TSimFaults faults;
  // Per request 1..3: expected reply length (0 = none) and whether it checks out.
  int length[3];
  bool ok[3];
};

// Requests are counted from 1, so dropReply = 2 affects only the second exchange, while
// strayOnRequest = 3 adds stray bytes to the third only.
TEST(TSimFaults, EachFaultHitsTheRequestItNames) {
  const std::vector<FaultCase> cases = {
      {"none", {}, {52, 52, 52}, {true, true, true}},
      {"drop 2", {.dropReply = 2}, {52, 0, 52}, {true, false, true}},
      {"corrupt 2", {.corruptReply = 2}, {52, 52, 52}, {true, false, true}},
      {"stray 5 always", {.strayBytes = 5}, {57, 57, 57}, {true, true, true}},
      {"stray 3 at 3", {.strayBytes = 3, .strayOnRequest = 3}, {52, 52, 55}, {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSimController card;
    card.SetFaults(c.faults);
    for (int i = 0; i < 3; ++i) {
      const QByteArray out = Exchange(card, 0x35);
      ASSERT_EQ(out.size(), c.length[i]) << "request " << i + 1;
      if (out.isEmpty()) continue;
      // The reply starts at its 0xAF byte, and that byte must sit 52 bytes from the end, so any
      // stray bytes come before it.
      const qsizetype start = out.indexOf(char(0xAF));
      EXPECT_EQ(start, out.size() - 52) << "stray bytes must not contain 0xAF";
      EXPECT_EQ(ReplyOk(out.mid(start)), c.ok[i]) << "request " << i + 1;
    }
  }
}

TEST(TSimFaults, RefusedParameterWriteKeepsTheRecord) {
  TSimController card;
  card.SetFaults({.refuseParams = true});
  // Refused writes still get a well-formed reply, but with status kStatusRefused, and the stored
  // record stays at its default.
  const QByteArray reply = Exchange(card, 0x23, {{16, 2}, {17, 2}});
  ASSERT_TRUE(ReplyOk(reply));
  EXPECT_EQ(At(reply, 13), sim::kStatusRefused);
  EXPECT_EQ(card.State().params, THWParam::Default());
}

TEST(SimObserver, SeesWellFormedFramesOnly) {
  TSimController card;
  QList<QByteArray> seen;
  // The observer sees each well-formed frame once; the serial-trailer frame sent on the TCP link
  // is not passed to it.
  card.SetFrameObserver([&](const QByteArray& f) { seen.append(f); });
  const QByteArray good = MakeFrame(0x19, {{16, 1}});
  card.Feed(MakeFrame(0x19, {}, {}, false) + good, true);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0], good);
}

}  // namespace
