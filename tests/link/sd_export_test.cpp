// The SD-card export file: block order, padding, page numbering and the page limit.
#include "link/sd_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "link_test_helpers.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/text_items.h"

namespace {
// Every frame in the export file is zero-padded to this size, so 10240 bytes is 5 blocks.
constexpr int kBlock = 2048;

class SdExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock makes the date-time block comparable byte for byte; TearDown restores the
    // default with an empty function.
    SetClock([] { return QDateTime(QDate(2024, 3, 10), QTime(14, 7, 9)); });
    panel.CardAddr = 2;
    path = dir.filePath("led.sd");
  }
  void TearDown() override { SetClock({}); }
  // Creates a FakeItem with the given kind, page count and packets per page, and hands ownership
  // to panel.Units. The returned pointer stays valid while the item remains in Items.
  FakeItem* Add(uint16_t kind, int pages, int packets = 1) {
    auto item = std::make_unique<FakeItem>(kind, pages, packets);
    item->Owner = &panel;
    FakeItem* raw = item.get();
    panel.Units.Items.push_back(std::move(item));
    return raw;
  }
  // An empty array is returned when the file cannot be opened, so a missing file reads as zero
  // blocks.
  QByteArray File() const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Command codes of the blocks, and a check that every block is a zero-padded frame.
  std::vector<int> Commands(const QByteArray& data) const {
    std::vector<int> codes;
    EXPECT_EQ(data.size() % kBlock, 0);
    // Each block is a frame: 0xA0 first, the little-endian length at bytes 1-2 counting the
    // trailing 'P', and zeros up to the block end. Byte 13 is the command code.
    for (int offset = 0; offset + kBlock <= data.size(); offset += kBlock) {
      const auto* b = reinterpret_cast<const uint8_t*>(data.constData() + offset);
      EXPECT_EQ(b[0], 0xA0);
      const int length = GetU16LE(b + 1);
      EXPECT_EQ(b[length - 1], 'P');
      EXPECT_EQ(data.mid(offset + length, kBlock - length), QByteArray(kBlock - length, '\0'));
      codes.push_back(b[13]);
    }
    return codes;
  }

  QTemporaryDir dir;
  QString path;
  TZYRPanel panel;
};

TEST_F(SdExportTest, OneTextPageGivesFiveBlocks) {
  Add(Kinds::Text, 1);
  ASSERT_TRUE(ExportToFile(panel, path));
  const QByteArray data = File();
  ASSERT_EQ(data.size(), 10240);
  EXPECT_EQ(Commands(data), (std::vector<int>{0x23, 0x29, 0x03, 0x19, 0x21}));
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
  // Bytes 3-4 of every block carry the CardAddr of 2 set in SetUp.
  for (int block = 0; block < 5; ++block) EXPECT_EQ(GetU16LE(bytes + block * kBlock + 3), 2);
  // Parameters carry the panel's record; the page starts at controller page 1.
  EXPECT_EQ(data.mid(16, 16),
            QByteArray(reinterpret_cast<const char*>(panel.HWParam.Bytes.data()), 16));
  // The page frame is the third block, and its first controller page number sits at offset 16.
  EXPECT_EQ(GetU16LE(bytes + 2 * kBlock + 16), 1);
  EXPECT_EQ(bytes[3 * kBlock + 16], 1);
  // The date-time frame's bytes come from the clock fixed in SetUp.
  EXPECT_EQ(data.mid(4 * kBlock + 16, 8), QByteArray::fromHex("2403101407090701"));
}

TEST_F(SdExportTest, RealTextPageCarriesItsCodes) {
  auto* text = dynamic_cast<TZYRText*>(panel.Units.AddItem(Kinds::Text));
  ASSERT_NE(text, nullptr);
  text->Lines = QStringList{"Hi"};
  ASSERT_TRUE(ExportToFile(panel, path));
  const QByteArray data = File();
  ASSERT_EQ(data.size(), 10240);
  const auto* page = reinterpret_cast<const uint8_t*>(data.constData()) + 2 * kBlock;
  // A page frame with no payload is 52 bytes (see the dial test below). "Hi" adds two 16-bit
  // little-endian characters, 4 bytes, which start at offset 48.
  EXPECT_EQ(GetU16LE(page + 1), 52 + 4);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(page + 48), 4), QByteArray("H\0i\0", 4));
  // The export also writes the assigned controller page back onto the item.
  EXPECT_EQ(text->PageNo, 1);
}

TEST_F(SdExportTest, PageNumbersAndPageLimit) {
  struct Case {
    std::vector<int> pages;
    int pageBlocks;
    std::vector<int> firstPages;
  };
  // An item is written only if its first page is at most 78. For example, in {40, 37, 1, 1} the
  // items start at 1, 41, 78 and 79, so the fourth is dropped. In {30, 30, 30, 1} the third item
  // spans 61-90 and is still written, while the fourth, starting at 91, is not.
  const Case cases[] = {
      {{40, 37}, 2, {1, 41}},            // 77 pages: all written
      {{40, 37, 1, 1}, 3, {1, 41, 78}},  // the page that reaches 79 is the last one
      {{30, 30, 30, 1}, 3, {1, 31, 61}},
  };
  for (const Case& c : cases) {
    panel.Units.Clear();
    for (int pages : c.pages) Add(Kinds::Image, pages);
    ASSERT_TRUE(ExportToFile(panel, path));
    const QByteArray data = File();
    const std::vector<int> codes = Commands(data);
    // Two leading blocks, one block per written page item, and two closing blocks.
    ASSERT_EQ(static_cast<int>(codes.size()), 2 + c.pageBlocks + 2);
    for (int i = 0; i < c.pageBlocks; ++i) {
      const auto* block = reinterpret_cast<const uint8_t*>(data.constData()) + (2 + i) * kBlock;
      EXPECT_EQ(GetU16LE(block + 16), c.firstPages[i]);
    }
  }
}

TEST_F(SdExportTest, FailedPageEndsThePageLoopAndIsReported) {
  Add(Kinds::Text, 1);
  Add(0x8005, 1);  // no page class: never written, ends the loop
  Add(Kinds::Text, 1);
  TLeftOutPages leftOut;
  ASSERT_TRUE(ExportToFile(panel, path, {}, &leftOut));
  EXPECT_EQ(Commands(File()), (std::vector<int>{0x23, 0x29, 0x03, 0x19, 0x21}));
  // Each entry is item index, controller pages written and the item's total pages. The failing
  // item and every item after it are listed.
  EXPECT_EQ(leftOut, (TLeftOutPages{{1, 0, 1}, {2, 0, 1}}));
}

TEST_F(SdExportTest, ClockDialPagesAreWrittenLikeAnyOther) {
  panel.Units.AddItem(Kinds::Text);
  panel.Units.AddItem(Kinds::Dial);
  panel.Units.AddItem(Kinds::Text);
  TLeftOutPages leftOut;
  ASSERT_TRUE(ExportToFile(panel, path, {}, &leftOut));
  const QByteArray data = File();
  EXPECT_EQ(Commands(data), (std::vector<int>{0x23, 0x29, 0x03, 0x03, 0x03, 0x19, 0x21}));
  const auto* dial = reinterpret_cast<const uint8_t*>(data.constData()) + 3 * kBlock;
  EXPECT_EQ(GetU16LE(dial + 1), 52);  // no payload
  EXPECT_EQ(GetU16LE(dial + 16), 2);
  // The dial frame's page number is 2 because it follows the one-page text item.
  EXPECT_EQ(dial[41], 3);
  EXPECT_TRUE(leftOut.empty());
}

TEST_F(SdExportTest, PagesPastTheLimitAreReportedByName) {
  Add(Kinds::Image, 70);
  Add(Kinds::Rtf, 10);  // gets pages 71-80 of which the file takes 71-78: all of it is written
  Add(Kinds::Text, 1);
  Add(Kinds::Dial, 1);
  TLeftOutPages leftOut;
  ASSERT_TRUE(ExportToFile(panel, path, {}, &leftOut));
  // The text item would start at 81 and the dial at 82, so items 2 and 3 are reported. The message
  // numbers them from 1.
  EXPECT_EQ(leftOut, (TLeftOutPages{{2, 0, 1}, {3, 0, 1}}));
  EXPECT_EQ(LeftOutPagesText(panel, leftOut, false),
            "These pages were not written: 3 \"TZYRSendMsg\", 4 \"TZYRSendMsg\".");
  EXPECT_EQ(LeftOutPagesText(panel, {{1, 4, 10}}, true),
            "These pages were not sent: 2 \"TZYRSendMsg\" (only 4 of its 10 controller pages).");
  // An empty list gives empty text, so callers can show nothing.
  EXPECT_TRUE(LeftOutPagesText(panel, {}, true).isEmpty());
}

TEST_F(SdExportTest, MultiPacketPageWritesEveryPacket) {
  Add(Kinds::Rtf, 2, 3);
  std::vector<uint16_t> prepared;
  ASSERT_TRUE(ExportToFile(panel, path,
                           [&](TZYRSendMsg& item, TZYRPanel&) { prepared.push_back(item.Kind); }));
  // Two leading blocks, the item's three packet blocks, and two closing blocks.
  EXPECT_EQ(File().size(), (2 + 3 + 2) * kBlock);
  // The prepare callback runs once for the item, not once per page or per packet.
  EXPECT_EQ(prepared, std::vector<uint16_t>{Kinds::Rtf});
}

TEST_F(SdExportTest, NothingWrittenWithoutPagesOrFolder) {
  // With no items the export fails before creating the file.
  EXPECT_FALSE(ExportToFile(panel, path));
  EXPECT_FALSE(QFile::exists(path));
  Add(Kinds::Text, 1);
  EXPECT_FALSE(ExportToFile(panel, dir.filePath("missing/led.sd")));
}
}  // namespace
