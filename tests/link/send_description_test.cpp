// The one sequence of a whole-panel send and its shapes: the card over the link, the card's
// frames in memory and the SD file differ only where the shape says so.
#include "link/send_description.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTcpSocket>
#include <algorithm>

#include "link/panel_link.h"
#include "link/send_flows.h"
#include "link/tcp_link.h"
#include "link_test_helpers.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/prompts.h"

namespace {
constexpr int kBlock = 2048;

class TQuiet : public TUserPrompts {
 public:
  void ShowMessage(const QString&, const QString&) override {}
  bool AskYesNo(const QString&, const QString&) override { return true; }
};

// The frames of a buffer of 2048-byte blocks.
std::vector<QByteArray> Blocks(const QByteArray& data) {
  std::vector<QByteArray> frames;
  for (qsizetype at = 0; at + kBlock <= data.size(); at += kBlock) {
    const int length = GetU16LE(reinterpret_cast<const uint8_t*>(data.constData()) + at + 1);
    frames.push_back(data.mid(at, length));
  }
  return frames;
}

std::vector<int> Codes(const std::vector<QByteArray>& frames) {
  std::vector<int> codes;
  for (const QByteArray& frame : frames) codes.push_back(uint8_t(frame[13]));
  return codes;
}

class SendDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClock([] { return QDateTime(QDate(2024, 3, 10), QTime(14, 7, 9)); });
    panel.Name = "PANEL1";
    panel.CardAddr = 2;
  }
  void TearDown() override { SetClock({}); }
  FakeItem* Add(uint16_t kind, int pages) {
    auto item = std::make_unique<FakeItem>(kind, pages, 1);
    item->Owner = &panel;
    FakeItem* raw = item.get();
    panel.Units.Items.push_back(std::move(item));
    return raw;
  }
  // Writes the sequence in `shape` (built on an in-memory file) and returns its frames.
  std::vector<QByteArray> Write(TSendShape (*shape)(QIODevice&), TSendResult* result = nullptr,
                                const std::function<void(TSendShape&)>& adjust = {}) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TSendShape s = shape(out);
    if (adjust) adjust(s);
    const TSendResult r = WriteSendSequence(panel, s);
    if (result) *result = r;
    return Blocks(out.data());
  }
  TZYRPanel panel;
};

// One panel, both file shapes: the same pages in the same order, the shape's own frames around
// them, and the SD file's lower page limit.
TEST_F(SendDescriptionTest, CardFramesAndSdFileDifferOnlyWhereTheShapeSays) {
  struct Case {
    std::vector<int> pages;
    std::vector<int> cardCodes, sdCodes;
    TSendEnd cardEnd, sdEnd;
  };
  const Case cases[] = {
      // 79 pages: the card takes all, the file stops where the next page would start at 79.
      {{40, 37, 1, 1},
       {0x23, 0x29, 0x19, 0x03, 0x03, 0x03, 0x03, 0x19},
       {0x23, 0x29, 0x03, 0x03, 0x03, 0x19, 0x21},
       TSendEnd::Done,
       TSendEnd::Full},
      // 80 pages fill the card exactly: a whole send, not a full one.
      {{40, 40},
       {0x23, 0x29, 0x19, 0x03, 0x03, 0x19},
       {0x23, 0x29, 0x03, 0x03, 0x19, 0x21},
       TSendEnd::Done,
       TSendEnd::Done},
  };
  for (const Case& c : cases) {
    panel.Units.Clear();
    for (int pages : c.pages) Add(Kinds::Image, pages);
    TSendResult card, sd;
    const std::vector<QByteArray> cardFrames = Write(TSendShape::CardFrames, &card);
    const std::vector<QByteArray> sdFrames = Write(TSendShape::SdFile, &sd);
    EXPECT_EQ(Codes(cardFrames), c.cardCodes);
    EXPECT_EQ(Codes(sdFrames), c.sdCodes);
    EXPECT_EQ(card.End, c.cardEnd);
    EXPECT_EQ(sd.End, c.sdEnd);
    // The page frames the file holds are the card's, byte for byte.
    for (size_t i = 0; i + 3 < sdFrames.size() - 1; ++i)
      EXPECT_EQ(sdFrames[2 + i], cardFrames[3 + i]) << "page frame " << i;
    EXPECT_TRUE(card.Closed);
  }
}

// Cancel ends between pages, never after the last one, and the update is still closed; a page
// that fails ends the sequence with itself and the rest left out.
TEST_F(SendDescriptionTest, CancelAndFailedPageEndTheSequenceClosed) {
  Add(Kinds::Text, 1);
  Add(Kinds::Text, 1);
  Add(Kinds::Text, 1);
  int asked = 0;
  TSendResult result;
  std::vector<QByteArray> frames = Write(TSendShape::CardFrames, &result, [&](TSendShape& s) {
    s.Cancelled = [&] { return ++asked == 2; };
  });
  EXPECT_EQ(result.End, TSendEnd::Cancelled);
  EXPECT_EQ(result.PagesHeld, 2);
  EXPECT_EQ(Codes(frames), (std::vector<int>{0x23, 0x29, 0x19, 0x03, 0x03, 0x19}));

  panel.Units.Clear();
  Add(Kinds::Text, 1);
  Add(0x8005, 1);  // not a page kind that can be sent
  Add(Kinds::Text, 1);
  frames = Write(TSendShape::CardFrames, &result);
  EXPECT_EQ(result.End, TSendEnd::PageFailed);
  EXPECT_EQ(result.FailedPage, 1);
  EXPECT_EQ(result.LeftOut, (TLeftOutPages{{1, 0, 1}, {2, 0, 1}}));
  EXPECT_EQ(Codes(frames), (std::vector<int>{0x23, 0x29, 0x19, 0x03, 0x19}));
}

// What a live send puts on the wire is what the in-memory shape writes, frame for frame, after
// the connection's own reads.
TEST_F(SendDescriptionTest, ALiveSendCarriesTheSameFramesAsTheDescription) {
  for (int pages : {1, 3, 2}) Add(Kinds::Image, pages);

  TcpResponder responder;
  responder.SetHandler([](const QByteArray& frame, int) {
    return uint8_t(frame[13]) == 0x24 ? MakeReplyWithParams(QByteArray::fromHex("400801"))
                                      : MakeReply();
  });
  TQuiet quiet;
  SetPrompts(&quiet);
  QTcpSocket socket;
  panel.LinkType = 2;
  panel.IPAddr = "127.0.0.1";
  panel.IPPort = responder.Port();
  panel.ReadPolls = 3;
  PanelLink(panel).Socket = &socket;
  EXPECT_EQ(SendAllPages(panel), TSendAllOutcome::Sent);
  CloseLink(panel);
  SetPrompts(nullptr);
  std::vector<QByteArray> sent = responder.Frames();
  // Described after the send: the panel has taken the card's settings by then.
  const std::vector<QByteArray> described = Write(TSendShape::CardFrames);
  // The connection reads version, parameters and zones; the description writes the panel's
  // own settings instead. From the opening send state on they agree byte for byte.
  const auto open = std::find_if(sent.begin(), sent.end(),
                                 [](const QByteArray& f) { return uint8_t(f[13]) == 0x19; });
  ASSERT_NE(open, sent.end());
  sent.erase(sent.begin(), open);
  const std::vector<QByteArray> expected(described.begin() + 2, described.end());
  // The last byte is the target's trailer ('U' on the wire, 'P' in a file).
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].chopped(1), expected[i].chopped(1)) << "frame " << i;
    EXPECT_EQ(sent[i].back(), 'U');
    EXPECT_EQ(expected[i].back(), 'P');
  }
}
}  // namespace
