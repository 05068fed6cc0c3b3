// Panel operations, byte-exact, against a loopback TCP responder; and their export variant.
#include "link/panel_ops.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QThread>

#include "link/message_pump.h"
#include "link/panel_link.h"
#include "link_test_helpers.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/sys_log.h"

namespace {
// Request parameters sit in the 32 bytes at offset 16, the same place MakeReplyWithParams puts
// reply data.
QByteArray Params(const QByteArray& frame) { return frame.mid(16, 32); }

class PanelOpsTest : public ::testing::Test {
 protected:
  // Each test gets a fresh loopback responder and an open TCP link to it, with card address 3 and
  // 10 read polls. pagesSent counts each progress notice from the send code.
  void SetUp() override {
    ASSERT_TRUE(SysLogOpen(logDir.path()));
    panel.LinkType = 2;
    panel.IPAddr = "127.0.0.1";
    panel.IPPort = responder.Port();
    panel.CardAddr = 3;
    panel.ReadPolls = 10;
    // The fixture's socket is attached before OpenLink so that the link is opened on it. TearDown
    // closes the link while the socket still exists.
    PanelLink(panel).Socket = &socket;
    ASSERT_TRUE(OpenLink(panel));
    SetPageSentHandler([this] { ++pagesSent; });
  }
  void TearDown() override {
    // The handler is cleared so that it no longer holds a lambda capturing this fixture after the
    // test ends.
    SetPageSentHandler({});
    CloseLink(panel);
    SysLogClose();
  }
  // If no frame arrived, this returns an empty array instead of indexing an empty vector. A wrong
  // count is reported without stopping the test.
  QByteArray OnlyFrame() {
    const auto frames = responder.Frames();
    EXPECT_EQ(frames.size(), 1u);
    return frames.empty() ? QByteArray() : frames[0];
  }
  FakeItem* AddFake(uint16_t kind, int pages, int packets) {
    auto item = std::make_unique<FakeItem>(kind, pages, packets);
    item->Owner = &panel;
    FakeItem* raw = item.get();
    panel.Units.Items.push_back(std::move(item));
    return raw;
  }

  QTemporaryDir logDir;
  TcpResponder responder;
  QTcpSocket socket;
  TZYRPanel panel;
  int pagesSent = 0;
};

// The card address 3 shows up at bytes 3 and 4. For a two-page item at page 3, the parameters are
// the first page 3 and the end page 3 + 2 = 5.
TEST_F(PanelOpsTest, DeleteMessageSendsFirstAndEndPage) {
  FakeItem item(Kinds::Rtf, 2, 1);
  item.PageNo = 3;
  ASSERT_TRUE(DeleteMessage(panel, item));
  const QByteArray frame = OnlyFrame();
  ASSERT_EQ(frame.size(), 52);
  EXPECT_EQ(static_cast<uint8_t>(frame[13]), 0x05);
  EXPECT_EQ(GetU16LE(reinterpret_cast<const uint8_t*>(frame.constData()) + 3), 3);
  EXPECT_EQ(Params(frame), QByteArray::fromHex("0305") + QByteArray(30, '\0'));
}

// The mode byte comes first, then each time as BCD: 22:30 goes out as 0x22 0x30. Hours and minutes
// of 7 and 5 look the same in BCD.
TEST_F(PanelOpsTest, SetPowerSendsModeAndBcdTimes) {
  ASSERT_TRUE(SetPower(panel, 1, 7, 5, 22, 30));
  const QByteArray frame = OnlyFrame();
  EXPECT_EQ(static_cast<uint8_t>(frame[13]), 0x26);
  EXPECT_EQ(Params(frame).left(6), QByteArray::fromHex("010705223000"));
}

// The status byte is copied as is, 0x5A. The BCD bytes decode digit by digit, so 0x21 gives 21 and
// 0x59 gives 59. The failing half shows that a read with no answer leaves the output untouched.
TEST_F(PanelOpsTest, GetPowerDecodesBcdAndKeepsOutputsOnFailure) {
  responder.SetHandler([](const QByteArray&, int) {
    return MakeReplyWithParams(QByteArray::fromHex("5a0121455910"));
  });
  TPowerSchedule power;
  ASSERT_TRUE(GetPower(panel, power));
  EXPECT_EQ(power.Status, 0x5A);
  EXPECT_EQ(power.Mode, 1);
  EXPECT_EQ(power.OnHour, 21);
  EXPECT_EQ(power.OnMinute, 45);
  EXPECT_EQ(power.OffHour, 59);
  EXPECT_EQ(power.OffMinute, 10);

  responder.SetHandler([](const QByteArray&, int) { return QByteArray(); });
  panel.ReadPolls = 2;
  TPowerSchedule kept;
  kept.OnHour = 99;
  EXPECT_FALSE(GetPower(panel, kept));
  EXPECT_EQ(kept.OnHour, 99);
}

TEST_F(PanelOpsTest, GetBrightnessCopiesReplyBytes16To47) {
  QByteArray data(32, '\0');
  for (int i = 0; i < 32; ++i) data[i] = static_cast<char>(i + 1);
  responder.SetHandler([&](const QByteArray&, int) { return MakeReplyWithParams(data); });
  std::array<uint8_t, 32> out{};
  ASSERT_TRUE(GetBrightness(panel, out));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(out.data()), 32), data);
}

// The clock is fixed so that SyncTime's bytes are known: BCD year 24, month 03, day 11, 08:30:00,
// then 01. This day is a Monday, and the Sunday case below gives 07 there. Restoring the clock at
// the end keeps other tests on real time.
TEST_F(PanelOpsTest, ParameterCommandsAreByteExact) {
  SetClock([] { return QDateTime(QDate(2024, 3, 11), QTime(8, 30, 0)); });
  struct Case {
    std::function<bool()> run;
    int code;
    QByteArray params;
  };
  const Case cases[] = {
      {[&] { return ClearPanel(panel); }, 0x06, {}},
      {[&] { return SetBrightness(panel, 15); }, 0x10, QByteArray::fromHex("0f")},
      {[&] { return SetSendState(panel, 0); }, 0x19, QByteArray::fromHex("00")},
      {[&] { return SetSendState(panel, 1); }, 0x19, QByteArray::fromHex("01")},
      {[&] { return SyncTime(panel); }, 0x21, QByteArray::fromHex("2403110830000101")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Counting before each case checks that each command sends exactly one frame.
    const int before = responder.FrameCount();
    ASSERT_TRUE(c.run());
    ASSERT_EQ(responder.FrameCount(), before + 1);
    const QByteArray frame = responder.Frames().back();
    ASSERT_EQ(frame.size(), 52);
    EXPECT_EQ(static_cast<uint8_t>(frame[13]), c.code);
    EXPECT_EQ(Params(frame), c.params + QByteArray(32 - c.params.size(), '\0'));
    EXPECT_EQ(frame.back(), 'U');
  }
  SetClock({});
}

TEST_F(PanelOpsTest, ConnectPanelReadsVersionParametersAndZones) {
  // Replies depend on the command byte: 0x35 is the version, 0x24 the parameters and 0x2A the
  // zones. Anything else gets no answer.
  responder.SetHandler([](const QByteArray& frame, int) {
    switch (static_cast<uint8_t>(frame[13])) {
      case 0x35:
        return MakeReplyWithParams(QByteArray::fromHex("58010203"));
      case 0x24:
        return MakeReplyWithParams(QByteArray::fromHex("200402000000000000000000000000"));
      case 0x2A:
        return MakeReplyWithParams(
            QByteArray::fromHex("0100000802000000"
                                "0100020802000000"));
      default:
        return QByteArray();
    }
  });
  ASSERT_TRUE(ConnectPanel(panel, true));
  // The version bytes 0x58, 1, 2 and 3 show up in the text as 58, 1, 2 and 3, and the major
  // version is the 1.
  EXPECT_EQ(panel.VersionText, "VEXA-58 V1 .2 .3");
  EXPECT_EQ(panel.VersionMajor, "1");
  EXPECT_EQ(panel.HWParam.Bytes[0], 0x20);
  EXPECT_EQ(panel.HWParam.Bytes[1], 4);
  // The two zone records stack one above the other, which gives layout type 2. The three frames
  // are one per step.
  EXPECT_EQ(panel.Partition.LayoutType(), 2);
  EXPECT_EQ(responder.FrameCount(), 3);

  // A failed step stops the rest: the version query alone, with its two attempts.
  responder.SetHandler([](const QByteArray&, int) { return QByteArray(); });
  // Two polls shorten each failed read. The version query is tried twice, and after it fails no
  // other step is sent, so 3 + 2 frames.
  panel.ReadPolls = 2;
  EXPECT_FALSE(ConnectPanel(panel, true));
  EXPECT_EQ(responder.FrameCount(), 3 + 2);
}

// A dial page goes out for both insert settings. The page number 5 is at offset 16, and byte 41
// flips from 0x03 to 0x13 when inserting. Deleting the dial then sends page 5 to end page 6.
TEST_F(PanelOpsTest, ClockDialPageGoesAsOneFrameWithoutPayload) {
  auto* dial = panel.Units.AddItem(Kinds::Dial);
  ASSERT_NE(dial, nullptr);
  for (const bool insert : {false, true}) {
    SCOPED_TRACE(insert);
    const int before = responder.FrameCount();
    int pages = 0;
    ASSERT_TRUE(SendItem(panel, 0, 5, nullptr, insert, pages));
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(responder.FrameCount(), before + 1);
    const QByteArray frame = responder.Frames().back();
    ASSERT_EQ(frame.size(), 52);  // header and property block, no payload
    EXPECT_EQ(static_cast<uint8_t>(frame[13]), 0x03);
    EXPECT_EQ(GetU16LE(reinterpret_cast<const uint8_t*>(frame.constData()) + 16), 5);
    EXPECT_EQ(static_cast<uint8_t>(frame[41]), insert ? 0x13 : 0x03);  // the page kind
  }
  ASSERT_TRUE(DeleteMessage(panel, *dial));
  EXPECT_EQ(Params(responder.Frames().back()).left(2), QByteArray::fromHex("0506"));
}

// Answers that no panel can have are not taken over; the panel keeps what it had.
TEST_F(PanelOpsTest, InvalidParameterAndZoneAnswersAreNotTakenOver) {
  struct Case {
    const char* name;
    QByteArray params;  // reply bytes 16.. of the parameter read
    QByteArray zones;   // reply bytes 16.. of the zone read
    TReadResult paramResult;
    TReadResult zoneResult;
  };
  // Sizes are in units of 8 pixels: 0x20 × 8 = 256 wide and 4 × 8 = 32 tall.
  const QByteArray valid = QByteArray::fromHex("200402");  // 256 x 32, RG
  const QByteArray twoZones = QByteArray::fromHex(
      "0100000802000000"
      "0100020802000000");
  // A zone record is a presence flag, then x, y, width and height in 8-pixel units. In "zone past
  // the right edge", x 0x18 = 192 px plus width 9 = 72 px ends at 264, beyond 256. In "largest
  // panel", 0xFF wide and 0x20 tall are still accepted, while 0x21 tall is not.
  const Case cases[] = {
      {"every byte 0xFF", QByteArray(32, '\xFF'), QByteArray(32, '\xFF'), TReadResult::Invalid,
       TReadResult::Taken},  // 0xFF in the first zone byte: no zones set
      {"zero width", QByteArray::fromHex("000402"), twoZones, TReadResult::Invalid,
       TReadResult::Taken},
      {"one unit wide", QByteArray::fromHex("010402"), twoZones, TReadResult::Invalid,
       TReadResult::Taken},
      {"too tall", QByteArray::fromHex("202102"), twoZones, TReadResult::Invalid,
       TReadResult::Taken},
      {"colour mode 4", QByteArray::fromHex("200404"), twoZones, TReadResult::Invalid,
       TReadResult::Taken},
      {"largest panel", QByteArray::fromHex("ff2003"), twoZones, TReadResult::Taken,
       TReadResult::Taken},
      {"zones far outside", valid,
       QByteArray::fromHex("01ffffffff000000"
                           "01ffffffff000000"),
       TReadResult::Taken, TReadResult::Invalid},
      {"zone past the right edge", valid,
       QByteArray::fromHex("0100000802000000"
                           "0118000902000000"),
       TReadResult::Taken, TReadResult::Invalid},
      {"empty zone", valid,
       QByteArray::fromHex("0100000002000000"
                           "0100020802000000"),
       TReadResult::Taken, TReadResult::Invalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TZYRPanel& p = panel;
    // The panel is reset to known values, layout 5 with two zones, so that each Invalid case can
    // check they were kept.
    p.HWParam = THWParam::Default();
    p.Partition.Clear();
    p.Partition.SetLayoutType(5);
    p.Partition.Add(0, 0, 100, 64);
    p.Partition.Add(100, 0, 512, 64);
    const THWParam before = p.HWParam;
    // The handler tells the two reads apart by command 0x24, so one handler serves both.
    responder.SetHandler([&c](const QByteArray& frame, int) {
      return MakeReplyWithParams(static_cast<uint8_t>(frame[13]) == 0x24 ? c.params : c.zones);
    });
    QString why;
    EXPECT_EQ(ReadHWParam(p, &why), c.paramResult);
    if (c.paramResult == TReadResult::Invalid) {
      EXPECT_EQ(p.HWParam, before);
      EXPECT_TRUE(why.startsWith("The controller's parameter answer is invalid"))
          << why.toStdString();
    } else {
      EXPECT_EQ(p.HWParam.Bytes[0], static_cast<uint8_t>(c.params[0]));
    }
    why.clear();
    EXPECT_EQ(ReadPartition(p, &why), c.zoneResult);
    if (c.zoneResult == TReadResult::Invalid) {
      EXPECT_EQ(p.Partition.LayoutType(), 5);
      ASSERT_EQ(p.Partition.Count(), 2);
      EXPECT_EQ(*p.Partition.Get(1), (TZoneRect{100, 0, 512, 64}));
      EXPECT_TRUE(why.startsWith("The controller's zone answer is invalid")) << why.toStdString();
    }
    // A connection goes on with the panel's own values and says why.
    QStringList notes;
    // ConnectPanel still succeeds. notes gains an entry exactly when some answer was invalid.
    EXPECT_TRUE(ConnectPanel(p, true, &notes));
    const bool anyInvalid =
        c.paramResult == TReadResult::Invalid || c.zoneResult == TReadResult::Invalid;
    EXPECT_EQ(!notes.isEmpty(), anyInvalid);
  }
}

// With 4 polls each attempt pumps 4 + 1 = 5 times, and the two attempts make 10.
TEST_F(PanelOpsTest, WaitsRunTheMessagePump) {
  int pumped = 0;
  SetMessagePump([&] { ++pumped; });
  responder.SetHandler([](const QByteArray&, int) { return QByteArray(); });
  panel.ReadPolls = 4;
  EXPECT_FALSE(ClearPanel(panel));
  SetMessagePump({});
  // Each of the two attempts: one pump per poll, one after the failed read.
  EXPECT_EQ(pumped, 2 * (4 + 1));
}

// Sunday 2024-03-10 14:07:09 gives 24 03 10 14 07 09, then weekday 07 and 01. The checksum uses
// the same 16-bit sum of bytes 0..47 as the replies.
TEST(BuildTimeCommandTest, SundayInBcd) {
  SetClock([] { return QDateTime(QDate(2024, 3, 10), QTime(14, 7, 9)); });
  TZYRPanel panel;
  panel.CardAddr = 1;
  const auto command = BuildTimeCommand(panel);
  SetClock({});
  ASSERT_EQ(command->FrameLength(), 52);
  const uint8_t* f = command->FrameData();
  EXPECT_EQ(f[13], 0x21);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(f + 16), 8),
            QByteArray::fromHex("2403101407090701"));
  uint16_t sum = 0;
  for (int i = 0; i < 48; ++i) sum = static_cast<uint16_t>(sum + f[i]);
  EXPECT_EQ(GetU16LE(f + 48), sum);
  EXPECT_EQ(f[50], 0x00);
  EXPECT_EQ(f[51], 0x50);
}

// An all-0xFF answer has no presence flag, so no zones are taken. The layout becomes 0 with one
// zone covering the whole panel, 16 × 8 = 128 by 4 × 8 = 32.
TEST_F(PanelOpsTest, GetPartitionWithoutLayoutGivesWholePanel) {
  responder.SetHandler(
      [](const QByteArray&, int) { return MakeReplyWithParams(QByteArray(32, '\xFF')); });
  panel.HWParam.Bytes[0] = 16;
  panel.HWParam.Bytes[1] = 4;
  panel.Partition.SetLayoutType(5);
  ASSERT_TRUE(GetPartition(panel));
  EXPECT_FALSE(panel.ZonesSet);
  EXPECT_EQ(panel.Partition.LayoutType(), 0);
  ASSERT_EQ(panel.Partition.Count(), 1);
  EXPECT_EQ(panel.Partition.Rects[0], (TZoneRect{0, 0, 128, 32}));
}

// Zones are in 8-pixel units, so 0x08 wide by 0x02 tall is 64 by 16 pixels. Two stacked zones give
// code 2, two side by side give 1, and three side by side give 3.
TEST_F(PanelOpsTest, GetPartitionReadsZonesAndLayoutCode) {
  struct Case {
    QByteArray records;
    int code;
    std::vector<TZoneRect> zones;
  };
  const Case cases[] = {
      {QByteArray::fromHex("0100000802000000"
                           "0100020802000000"),
       2,
       {{0, 0, 64, 16}, {0, 16, 64, 32}}},
      {QByteArray::fromHex("0100000402000000"
                           "0104000402000000"),
       1,
       {{0, 0, 32, 16}, {32, 0, 64, 16}}},
      // A third record without the presence flag ends the list.
      {QByteArray::fromHex("0100000402000000"
                           "0104000402000000"
                           "0008000101000000"),
       1,
       {{0, 0, 32, 16}, {32, 0, 64, 16}}},
      {QByteArray::fromHex("0100000402000000"
                           "0104000402000000"
                           "0108000402000000"),
       3,
       {{0, 0, 32, 16}, {32, 0, 64, 16}, {64, 0, 96, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    responder.SetHandler([&](const QByteArray&, int) { return MakeReplyWithParams(c.records); });
    ASSERT_TRUE(GetPartition(panel));
    EXPECT_TRUE(panel.ZonesSet);
    EXPECT_EQ(panel.Partition.LayoutType(), c.code);
    EXPECT_EQ(panel.Partition.Rects, c.zones);
  }
}

// The second argument is the code returned when no rule matches, as the last case shows. For
// example, three stacked zones give 4, and two on top with one below give 5.
TEST(LayoutCodeTest, ThreeAndFourZoneCodes) {
  using Z = TZoneRect;
  struct Case {
    std::vector<Z> zones;
    int code;
  };
  const Case cases[] = {
      {{{0, 0, 8, 8}, {0, 8, 8, 16}, {0, 16, 8, 24}}, 4},
      {{{0, 0, 8, 8}, {8, 0, 16, 8}, {0, 8, 16, 16}}, 5},
      {{{0, 0, 8, 8}, {0, 8, 8, 16}, {8, 4, 16, 16}}, 7},
      {{{0, 0, 8, 16}, {8, 0, 16, 8}, {8, 8, 16, 16}}, 8},
      {{{0, 0, 8, 8}, {8, 8, 16, 16}, {16, 8, 24, 16}}, 6},
      {{{0, 0, 8, 8}, {8, 8, 16, 16}, {16, 16, 24, 24}}, 9},
      {{{0, 0, 8, 8}, {8, 0, 16, 8}, {16, 0, 24, 8}, {24, 0, 32, 8}}, 9},
      {{{0, 0, 8, 8}, {8, 8, 16, 16}}, 6},  // two zones sharing no edge keep the code
  };
  for (const Case& c : cases) EXPECT_EQ(LayoutCodeForZones(c.zones, 6), c.code);
}

// Of five zones 16 px wide at y 8, only the first four are sent. Each is x = 2i, y 1, width 2,
// height 2 units. Two zones leave the last 16 bytes zero.
TEST_F(PanelOpsTest, SetPartitionSendsAtMostFourZones) {
  panel.Partition.Clear();
  for (int i = 0; i < 5; ++i) panel.Partition.Add(i * 16, 8, i * 16 + 16, 24);
  ASSERT_TRUE(SetPartition(panel));
  panel.Partition.Clear();
  panel.Partition.Add(0, 0, 64, 16);
  panel.Partition.Add(0, 16, 64, 32);
  ASSERT_TRUE(SetPartition(panel));
  const auto frames = responder.Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(frames[0][13]), 0x29);
  EXPECT_EQ(Params(frames[0]), QByteArray::fromHex("0100010202000000"
                                                   "0102010202000000"
                                                   "0104010202000000"
                                                   "0106010202000000"));
  EXPECT_EQ(Params(frames[1]), QByteArray::fromHex("0100000802000000"
                                                   "0100020802000000") +
                                   QByteArray(16, '\0'));
}

// Byte 48 of each frame is the packet index. A reply whose byte 51 is 0x5E instead of 0x5F is
// refused. The failed packet is tried twice with identical bytes, and the third is never sent.
// pages still reports the item's two pages, and the item keeps its page slot, insert flag and card
// address.
TEST_F(PanelOpsTest, MultiPacketSendStopsAtFirstFailedPacket) {
  FakeItem* item = AddFake(Kinds::Rtf, 2, 3);
  responder.SetHandler([](const QByteArray&, int index) {
    return index == 0 ? MakeReply() : MakeReply().replace(51, 1, "\x5E");
  });
  int pages = -1;
  EXPECT_FALSE(SendItem(panel, 0, 4, nullptr, true, pages));
  // Packet 0 went through; packet 1 failed on both attempts; packet 2 was never sent.
  const auto frames = responder.Frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(static_cast<uint8_t>(frames[0][48]), 0);
  EXPECT_EQ(static_cast<uint8_t>(frames[1][48]), 1);
  EXPECT_EQ(frames[2], frames[1]);
  EXPECT_EQ(pagesSent, 1);
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(item->PageNo, 4);
  EXPECT_EQ(item->Props.PageNumber(), 4);
  EXPECT_EQ(item->Insert, 1);
  EXPECT_EQ(item->CardAddr, 3);
}

// An all-zero reply fails the packet. Only one frame goes out, yet the page is still counted and a
// progress notice posted.
TEST_F(PanelOpsTest, SinglePacketSendPostsProgressWhateverTheOutcome) {
  AddFake(Kinds::Text, 1, 1);
  responder.SetHandler([](const QByteArray&, int) { return QByteArray(52, '\0'); });
  int pages = 0;
  EXPECT_FALSE(SendItem(panel, 0, 1, nullptr, false, pages));
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(pagesSent, 1);
  EXPECT_EQ(responder.FrameCount(), 1);
}

// An unknown kind and an index past the list both fail, while an item with zero packets succeeds
// and reports no pages. The 30 ms sleep gives the responder thread time to record any stray bytes
// before the check.
TEST_F(PanelOpsTest, ItemsThatAreNotSentReturnFalse) {
  AddFake(0x8005, 1, 1);       // no page class has this kind
  AddFake(Kinds::Text, 1, 0);  // nothing to send: success without a frame
  int pages = -1;
  EXPECT_FALSE(SendItem(panel, 0, 1, nullptr, false, pages));
  EXPECT_FALSE(SendItem(panel, 7, 1, nullptr, false, pages));
  EXPECT_TRUE(SendItem(panel, 1, 1, nullptr, false, pages));
  EXPECT_EQ(pages, 0);
  QThread::msleep(30);
  EXPECT_EQ(responder.BytesReceived(), 0);
}

// Slots add up page counts: 0, then 0 + 1 = 1, then 1 + 3 = 4, for 5 in all.
TEST_F(PanelOpsTest, AssignPageSlotsCountsFromZero) {
  AddFake(Kinds::Text, 1, 1);
  AddFake(Kinds::Rtf, 3, 4);
  AddFake(Kinds::Image, 1, 2);
  EXPECT_EQ(AssignPageSlots(panel), 5);
  EXPECT_EQ(panel.Units.Get(0)->PageNo, 0);
  EXPECT_EQ(panel.Units.Get(1)->PageNo, 1);
  EXPECT_EQ(panel.Units.Get(2)->PageNo, 4);
}

// A 52-byte header plus a 248-byte payload make a 300-byte frame. It is written as one 2048-byte
// block, with 1748 zeros after the frame.
TEST(ExportBlockTest, FrameIsPaddedTo2048WithZeros) {
  TZYRUnit unit;
  unit.Command = 0x03;
  unit.PayloadLength = 248;
  unit.Payload.fill(0xEE);
  unit.BuildFrame();
  unit.CopyPayloadAndChecksum();
  ASSERT_EQ(unit.FrameLength(), 300);
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  TExportSink sink(out);
  EXPECT_TRUE(sink.Deliver(unit, 2));
  const QByteArray block = out.data();
  ASSERT_EQ(block.size(), 2048);
  EXPECT_EQ(block.left(300), QByteArray(reinterpret_cast<const char*>(unit.FrameData()), 300));
  EXPECT_EQ(block.mid(300), QByteArray(1748, '\0'));
}
}  // namespace
