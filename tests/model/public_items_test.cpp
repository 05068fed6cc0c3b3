// Table, GIF and audio pages: page building (stretch and split), the send loop through a frame
// sink, kind-specific frame bytes, and their program-file records.
#include "model/public_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/byte_stream.h"
#include "model/bytes.h"
#include "model/frame_sink.h"

namespace {

// Records every frame it is handed; export mode pads each to a 2048-byte block as the SD-card
// file does. `failAt` makes that delivery (0-based) fail.
class RecordingSink : public TFrameSink {
 public:
  // A negative `failAt` never matches, because the index compared against it is never below zero,
  // so by default every delivery succeeds.
  explicit RecordingSink(bool exporting, int failAt = -1)
      : exporting_(exporting), failAt_(failAt) {}
  // The attempt count is recorded before the failure check, so a failed delivery still appears in
  // `Attempts` but adds nothing to `Frames`. The index is the new size minus one, so `failAt` 1
  // fails the second call. In export mode each frame is padded with zeros up to `kFrameSize`.
  bool Deliver(TZYRUnit& unit, int attempts) override {
    Attempts.push_back(attempts);
    if (static_cast<int>(Attempts.size()) - 1 == failAt_) return false;
    QByteArray block(reinterpret_cast<const char*>(unit.FrameData()), unit.FrameLength());
    if (exporting_) block.append(QByteArray(kFrameSize - block.size(), '\0'));
    Frames.push_back(block);
    return true;
  }
  // The item under test reads this to choose between a live send and an export.
  bool IsExport() const override { return exporting_; }
  // Counts per-page progress callbacks so the tests can see when they are raised and when they are
  // withheld.
  void NotifyPageSent() override { ++Notifications; }

  uint8_t Byte(int frame, int offset) const {
    return static_cast<uint8_t>(Frames.at(size_t(frame)).at(offset));
  }
  // The page number is the little-endian 16-bit value at frame offset 16.
  int PageNumber(int frame) const {
    return GetU16LE(reinterpret_cast<const uint8_t*>(Frames.at(size_t(frame)).constData()) + 16);
  }

  // Each element holds one delivered frame, padded in export mode. The parallel `Attempts` also
  // keeps the attempt count of a delivery that failed.
  std::vector<QByteArray> Frames;
  std::vector<int> Attempts;
  int Notifications = 0;

 private:
  bool exporting_;
  int failAt_;
};

// Builds an RGB32 image of one colour, used as split and page sources.
QImage Solid(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// Attaches without a panel: the item keeps the parameter record set here.
template <typename Item>
void AttachTo(Item& item, int mode, int w, int h) {
  // Byte 2 of the parameter record is the colour mode. In these tests mode 1 gives one bit per
  // pixel, so 16x8 is 16 bytes, and mode 3 triples that.
  item.HWParam.Bytes[2] = static_cast<uint8_t>(mode);
  ASSERT_TRUE(item.AttachToZone(item.Kind, nullptr, 0, 0, w, h));
}

}  // namespace

// The zone runs from x 8 to 24 and from y 0 to 8, so it is 16 columns by 8 rows. At one bit per
// pixel that makes the single blank page 16 zero bytes, which is also the `DataLength`.
TEST(PublicItemTest, AttachMakesOneBlankPageAndNamesTheItem) {
  struct Case {
    uint16_t kind;
    const char* name;
    int pageKind;
  };
  TZYRTable table;
  TZYRGif gif;
  TZYRAudio audio;
  // Each item is paired with the kind it attaches as, its default name and the page kind its
  // properties report.
  const std::pair<TZYRPublic*, Case> cases[] = {{&table, {Kinds::Table, "Table", 7}},
                                                {&gif, {Kinds::Gif, "Gif", 8}},
                                                {&audio, {Kinds::Audio, "Audio", 9}}};
  for (const auto& [item, c] : cases) {
    item->Name = "old";
    item->SourceData = "keep";
    ASSERT_TRUE(item->AttachToZone(c.kind, nullptr, 8, 0, 24, 8));
    EXPECT_EQ(item->Valid, 1);
    EXPECT_EQ(item->GetName(), c.name);
    EXPECT_EQ(item->Props.PageKind(), c.pageKind);
    ASSERT_EQ(item->EncodedPageCount(), 1);
    EXPECT_EQ(item->EncodedPages[0].Data, QByteArray(16, '\0'));
    EXPECT_EQ(item->DataLength, 16);
    EXPECT_EQ(item->PreviewPageCount(), 1);
    EXPECT_EQ(item->SourceData, "keep");  // attaching leaves the editor's source alone
  }
}

// An item accepts only its own kind. A refused attach leaves `Valid` at 0 and `Kind` unchanged.
TEST(PublicItemTest, AttachRefusesKindsWhoseRecordItCannotWrite) {
  TZYRTable table;
  EXPECT_FALSE(table.AttachToZone(Kinds::Audio, nullptr, 0, 0, 16, 8));
  EXPECT_FALSE(table.AttachToZone(Kinds::Text, nullptr, 0, 0, 16, 8));
  EXPECT_EQ(table.Valid, 0);
  EXPECT_EQ(table.Kind, Kinds::Table);
  TZYRAudio audio;
  EXPECT_FALSE(audio.AttachToZone(Kinds::Gif, nullptr, 0, 0, 16, 8));
  EXPECT_EQ(audio.Kind, Kinds::Audio);
}

// The panel's mode 3 overrides the item's own record: 16x8 pixels is 16 bytes per plane, times 3,
// giving 48.
TEST(PublicItemTest, AttachTakesThePanelsColourMode) {
  TZYRPanel panel;
  panel.HWParam.Bytes[2] = 3;
  TZYRTable table;
  ASSERT_TRUE(table.AttachToZone(Kinds::Table, &panel, 0, 0, 16, 8));
  EXPECT_EQ(table.EncodedPages[0].Size(), 48);
}

TEST(PublicItemTest, NamesFallBackToTheKind) {
  TZYRAudio audio;
  TZYRTable table;
  TZYRGif gif;
  TZYRPublic other;
  EXPECT_EQ(audio.GetName(), "Audio");
  EXPECT_EQ(table.GetName(), "Table");
  EXPECT_EQ(gif.GetName(), "Gif");
  // The base public item has no kind-specific name.
  EXPECT_EQ(other.GetName(), "Undefine");
}

// A 1000-column source over a 256-column zone gives ceil(1000/256) = 4 pages. Each page is 256x16
// bits = 512 bytes, so `DataLength` is 2048. The last page holds source columns 768..999, which is
// 232 columns.
TEST(PublicItemTest, HorizontalSplitCutsZoneWideSlices) {
  TZYRTable table;
  AttachTo(table, 1, 256, 16);
  QImage source = Solid(1000, 16, qRgb(255, 0, 0));
  source.setPixel(999, 0, qRgb(0, 0, 0));
  table.SplitIntoPages(source);
  ASSERT_EQ(table.EncodedPageCount(), 4);
  EXPECT_EQ(table.PreviewPageCount(), 4);
  EXPECT_EQ(table.DataLength, 4 * 512);

  QImage* last = table.GetPreviewPage(3);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->pixel(230, 5), qRgb(255, 0, 0));
  EXPECT_EQ(last->pixel(231, 0), qRgb(0, 0, 0));  // column 999 of the source
  EXPECT_EQ(last->pixel(232, 5), qRgb(0, 0, 0));  // 24 black columns
  // Row 0 of the last page: 28 lit bytes, then 231 = byte 28 bit 1 off ... 0xFE, then black.
  const QByteArray& page = table.EncodedPages[3].Data;
  EXPECT_EQ(page.left(28), QByteArray(28, '\xFF'));
  EXPECT_EQ(static_cast<uint8_t>(page.at(28)), 0xFE);
  EXPECT_EQ(page.mid(29, 3), QByteArray(3, '\0'));
  // Page indexes outside 0..count-1 give no preview rather than failing.
  EXPECT_EQ(table.GetPreviewPage(4), nullptr);
  EXPECT_EQ(table.GetPreviewPage(-1), nullptr);
}

// The 40-row source over 16-row pages gives ceil(40/16) = 3 pages. The 40-column width is not
// stretched to 64, so column 40 onward is black on every page.
TEST(PublicItemTest, VerticalSplitKeepsANarrowPictureAtTheLeft) {
  TZYRTable table;
  table.SplitDirection = 1;
  AttachTo(table, 1, 64, 16);
  table.SplitIntoPages(Solid(40, 40, qRgb(255, 0, 0)));
  ASSERT_EQ(table.EncodedPageCount(), 3);
  for (int p = 0; p < 3; ++p) {
    const QImage page = *table.GetPreviewPage(p);
    EXPECT_EQ(page.size(), QSize(64, 16));
    EXPECT_EQ(page.pixel(39, 0), qRgb(255, 0, 0)) << p;
    EXPECT_EQ(page.pixel(40, 0), qRgb(0, 0, 0)) << p;
  }
  // The last page holds source rows 32..39, so its rows 0..7 are red and row 8 is padding.
  const QImage last = *table.GetPreviewPage(2);
  EXPECT_EQ(last.pixel(0, 7), qRgb(255, 0, 0));
  EXPECT_EQ(last.pixel(0, 8), qRgb(0, 0, 0));
}

// A null image leaves the blank page from attach in place.
TEST(PublicItemTest, SplitIgnoresNullSourcesAndEmptyZones) {
  TZYRTable table;
  AttachTo(table, 1, 16, 8);
  table.SplitIntoPages(QImage());
  EXPECT_EQ(table.EncodedPageCount(), 1);  // the blank page stays

  TZYRTable noZone;
  // Left and right are both 10, so the zone has zero width. Attach still succeeds but makes no
  // page, and later splits and additions are ignored.
  EXPECT_TRUE(noZone.AttachToZone(Kinds::Table, nullptr, 10, 0, 10, 8));
  EXPECT_EQ(noZone.EncodedPageCount(), 0);
  noZone.SplitIntoPages(Solid(100, 8, qRgb(255, 0, 0)));
  noZone.AddPicturePage(Solid(100, 8, qRgb(255, 0, 0)));
  EXPECT_EQ(noZone.EncodedPageCount(), 0);
  int pages = -1;
  RecordingSink sink(false);
  EXPECT_FALSE(noZone.SendPages(pages, sink));  // nothing to send is not a success
  EXPECT_TRUE(sink.Frames.empty());
}

// Both paths fail to load, and neither adds a page beside the blank one.
TEST(PublicItemTest, LoadPicturePageAddsOnlyReadablePictures) {
  TZYRGif gif;
  AttachTo(gif, 1, 16, 8);
  EXPECT_FALSE(gif.LoadPicturePage("/nonexistent/frame.bmp"));
  EXPECT_FALSE(gif.LoadPicturePage("frame.gif"));
  EXPECT_EQ(gif.EncodedPageCount(), 1);
}

// The 192-column source over a 64x64 zone gives 3 pages of 64*64/8 = 512 bytes. Each frame is the
// 52-byte header plus one page.
TEST(PublicItemTest, TableSendsOneFramePerPage) {
  TZYRTable table;
  AttachTo(table, 1, 64, 64);
  table.SplitIntoPages(Solid(192, 64, qRgb(255, 0, 0)));
  table.PageNo = 10;
  table.Props.SetPageNumber(10);
  table.CardAddr = 7;

  RecordingSink sink(false);
  int pages = 0;
  ASSERT_TRUE(table.SendPages(pages, sink));
  EXPECT_EQ(pages, 3);
  ASSERT_EQ(sink.Frames.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sink.Frames[i].size(), 52 + 512);
    // Page numbers count up from `PageNo` per frame, and the card address lands in byte 3.
    EXPECT_EQ(sink.PageNumber(i), 10 + i);
    EXPECT_EQ(sink.Byte(i, 3), 7);
    EXPECT_EQ(sink.Byte(i, 13), 0x03);
    EXPECT_EQ(sink.Byte(i, 41), 1);
    // Byte 42 carries the page's index within the item.
    EXPECT_EQ(sink.Byte(i, 42), i);
    EXPECT_EQ(sink.Byte(i, 43), 2);
    EXPECT_EQ(sink.Byte(i, 44), 0x00);  // data length 512
    EXPECT_EQ(sink.Byte(i, 45), 0x02);
    EXPECT_EQ(sink.Byte(i, 48), 0xFF);
  }
  // A live send asks the sink for two attempts per frame, and one notification follows each page.
  EXPECT_EQ(sink.Attempts, std::vector<int>({2, 2, 2}));
  EXPECT_EQ(sink.Notifications, 3);
  // The property block's page number is left at its starting value after the send.
  EXPECT_EQ(table.Props.PageNumber(), 10);
}

TEST(PublicItemTest, LargePagesGoAsContinuationFrames) {
  TZYRTable table;
  AttachTo(table, 3, 256, 64);  // 6144 bytes per page
  // A 10x10 picture on a 256x64 zone still makes a full 6144-byte page. With the blank page
  // dropped, it is the only one.
  table.AddPicturePage(Solid(10, 10, qRgb(255, 255, 255)));
  table.EncodedPages.erase(table.EncodedPages.begin());  // drop the blank page
  table.PageNo = 1;
  RecordingSink sink(false);
  int pages = 0;
  ASSERT_TRUE(table.SendPages(pages, sink));
  // 6144 bytes go out as six frames of 1024.
  ASSERT_EQ(sink.Frames.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // Only the first frame uses command 0x03, and the rest use 0x02. Bytes 18..19 hold the effect
    // on the first frame and the byte offset in later ones: frame 3 holds 3072. Every frame keeps
    // page number 1.
    EXPECT_EQ(sink.Byte(i, 13), i == 0 ? 0x03 : 0x02);
    const int bytes18_19 = GetU16LE(reinterpret_cast<const uint8_t*>(sink.Frames[i].data()) + 18);
    EXPECT_EQ(bytes18_19, i == 0 ? 0x0001 : i * 1024);  // effect 1 on the first frame
    EXPECT_EQ(sink.PageNumber(i), 1);
  }
  // The item's `Command` is left at the first frame's value.
  EXPECT_EQ(table.Command, 0x03);
}

// Each case holds 40 pages, the blank page plus 39 added. Starting at page 1 sends 30, the cap.
// Starting at 60 sends 20, and starting at 80 sends none and returns false, so no page numbered 80
// or above is sent.
TEST(PublicItemTest, GifPagesStopAtThirtyAndAtTheEndOfThePageStore) {
  struct Case {
    int pageNo;
    int expectedPages;
  };
  for (const Case c : {Case{1, 30}, Case{60, 20}, Case{80, 0}}) {
    TZYRGif gif;
    AttachTo(gif, 1, 16, 8);
    for (int i = 1; i < 40; ++i) gif.AddPicturePage(Solid(4, 4, qRgb(255, 0, 0)));
    ASSERT_EQ(gif.EncodedPageCount(), 40);
    gif.PageNo = c.pageNo;
    RecordingSink sink(false);
    // Starting at -1 shows that the count is written even when nothing goes out.
    int pages = -1;
    EXPECT_EQ(gif.SendPages(pages, sink), c.expectedPages > 0);
    EXPECT_EQ(pages, c.expectedPages);
    EXPECT_EQ(static_cast<int>(sink.Frames.size()), c.expectedPages);
  }
}

// The stay time of 7 appears in byte 47. Byte 21 also reads 7 here, and byte 41 is 1 as on table
// frames.
TEST(PublicItemTest, GifFrameCarriesStayTimeInByte47) {
  TZYRGif gif;
  AttachTo(gif, 1, 16, 8);
  gif.Props.Stay() = 7;
  RecordingSink sink(false);
  int pages = 0;
  ASSERT_TRUE(gif.SendPages(pages, sink));
  ASSERT_EQ(sink.Frames.size(), 1u);
  EXPECT_EQ(sink.Byte(0, 47), 7);
  EXPECT_EQ(sink.Byte(0, 41), 1);
  EXPECT_EQ(sink.Byte(0, 21), 7);
}

// Setting `Insert` leaves byte 41 at 1, the same value an item without it sends.
TEST(PublicItemTest, InsertFlagNeverReachesBitmapPages) {
  TZYRTable table;
  AttachTo(table, 1, 16, 8);
  table.Insert = 1;
  RecordingSink sink(false);
  int pages = 0;
  ASSERT_TRUE(table.SendPages(pages, sink));
  EXPECT_EQ(sink.Byte(0, 41), 1);
}

// The audio frame carries `RawData` rather than page bitmaps, capped at 1024 bytes: 300 is sent
// whole and 1500 is cut to 1024. The preview pages from the split never become frames.
TEST(PublicItemTest, AudioSendsItsRawTextInOneFrame) {
  struct Case {
    int rawSize;
    int payload;
  };
  for (const Case c : {Case{300, 300}, Case{1500, 1024}}) {
    TZYRAudio audio;
    AttachTo(audio, 1, 64, 16);
    audio.SplitIntoPages(Solid(200, 16, qRgb(255, 0, 0)));  // preview pages only
    audio.RawData = QByteArray(c.rawSize, 'k');
    audio.Voice = 1;
    audio.VoiceSpeed = 2;
    audio.Tone = 3;
    audio.Volume = 4;
    audio.WarningSound = 6;
    audio.FontSize = 2;
    audio.PageNo = 3;
    audio.Props.SetPageNumber(3);
    RecordingSink sink(false);
    int pages = 0;
    ASSERT_TRUE(audio.SendPages(pages, sink));
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(sink.Frames.size(), 1u);
    EXPECT_EQ(sink.Frames[0].size(), 52 + c.payload);
    // Bytes 22..27 are, in order, font size, voice, speed, tone, volume and warning sound.
    EXPECT_EQ(sink.Frames[0].mid(22, 6), QByteArray("\x02\x01\x02\x03\x04\x06", 6));
    EXPECT_EQ(sink.Byte(0, 41), 0);
    EXPECT_EQ(sink.Byte(0, 47), 7);
    EXPECT_EQ(sink.Byte(0, 13), 0x03);
    EXPECT_EQ(sink.PageNumber(0), 3);
    // Bytes 44..45 hold the payload length, and the payload starts at byte 48.
    EXPECT_EQ(GetU16LE(reinterpret_cast<const uint8_t*>(sink.Frames[0].data()) + 44), c.payload);
    EXPECT_EQ(sink.Frames[0].at(48), 'k');
  }
}

// The blank page plus one added page gives 2 frames of 52 + 16 = 68 bytes. In export mode each
// frame is asked for once and raises no progress notification.
TEST(PublicItemTest, ExportWritesPaddedBlocksWithoutProgress) {
  TZYRTable table;
  AttachTo(table, 1, 16, 8);
  table.AddPicturePage(Solid(16, 8, qRgb(255, 0, 0)));
  table.PageNo = 1;
  RecordingSink sink(true);
  int pages = 0;
  ASSERT_TRUE(table.SendPages(pages, sink));
  EXPECT_EQ(pages, 2);
  ASSERT_EQ(sink.Frames.size(), 2u);
  for (const QByteArray& block : sink.Frames) {
    EXPECT_EQ(block.size(), kFrameSize);
    // The frame's last byte, offset 52 + 16 - 1 = 67, is 'P'. Only zero padding follows it, up to
    // `kFrameSize`.
    EXPECT_EQ(block.at(51 + 16), 'P');
    EXPECT_EQ(block.mid(52 + 16), QByteArray(kFrameSize - 68, '\0'));
  }
  EXPECT_EQ(sink.Notifications, 0);
  EXPECT_EQ(sink.Attempts, std::vector<int>({1, 1}));
}

// With four pages and the second delivery failing, the send returns false at once. Only the first
// page's notification has been raised.
TEST(PublicItemTest, FailedDeliveryStopsAtOnce) {
  TZYRTable table;
  AttachTo(table, 1, 16, 8);
  for (int i = 0; i < 3; ++i) table.AddPicturePage(Solid(16, 8, qRgb(255, 0, 0)));
  table.PageNo = 1;
  RecordingSink sink(false, 1);
  int pages = 0;
  EXPECT_FALSE(table.SendPages(pages, sink));
  EXPECT_EQ(sink.Attempts.size(), 2u);
  EXPECT_EQ(sink.Notifications, 1);
}

// Card address 0x1234 is written little-endian: 0x34 in byte 3 and 0x12 in byte 4.
TEST(PublicItemTest, SendUsesThePanelsAddress) {
  TZYRPanel panel;
  panel.CardAddr = 0x1234;
  TZYRGif gif;
  ASSERT_TRUE(gif.AttachToZone(Kinds::Gif, &panel, 0, 0, 16, 8));
  RecordingSink sink(false);
  int pages = 0;
  ASSERT_TRUE(gif.SendPages(pages, sink));
  EXPECT_EQ(sink.Byte(0, 3), 0x34);
  EXPECT_EQ(sink.Byte(0, 4), 0x12);
}

// Clearing drops the source, the encoded pages and `DataLength`, but one preview page remains.
TEST(PublicItemTest, ClearPagesEmptiesSourceAndPages) {
  TZYRTable table;
  AttachTo(table, 1, 16, 8);
  table.SourceData = "rvf";
  table.ClearPages();
  EXPECT_TRUE(table.SourceData.isEmpty());
  EXPECT_EQ(table.EncodedPageCount(), 0);
  EXPECT_EQ(table.DataLength, 0);
  EXPECT_EQ(table.PreviewPageCount(), 1);
  EXPECT_EQ(table.PacketCount(), 0);
}

// The record is a 16-byte marker, a byte, a 32-bit value 1, 12 bytes of settings, a 32-bit source
// length and the source bytes.
TEST(PublicRecordTest, AudioSettingsUseOverlappingEntries) {
  TZYRAudio audio;  // defaults 0, 5, 5, 5, 0, 0
  audio.SourceData = "src";
  TByteWriter out;
  audio.SaveToFile(out);
  const QByteArray data = out.Data();
  EXPECT_EQ(data.left(16), QByteArray("ZYR\0AUDIO\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(data.mid(16, 5), QByteArray("\0\x01\0\0\0", 5));
  EXPECT_EQ(data.mid(21, 12), QByteArray("\x00\x05\x05\x05\x05\x05\x05\x00\x00\x00\x00\x00", 12));
  EXPECT_EQ(data.mid(33, 7), QByteArray("\x03\0\0\0src", 7));

  // `back` starts with 9s so the load is seen to overwrite them. `Remaining` 0 shows the whole
  // record, name included, was consumed.
  TZYRAudio back;
  back.Voice = 9;
  back.FontSize = 9;
  audio.Voice = 3;
  audio.FontSize = 4;
  audio.Name = "Speak";
  TByteWriter again;
  audio.SaveToFile(again);
  TByteReader in(again.Data());
  back.LoadFromFile(in);
  EXPECT_EQ(in.Remaining(), 0);
  EXPECT_EQ(back.Voice, 3);
  EXPECT_EQ(back.VoiceSpeed, 5);
  EXPECT_EQ(back.FontSize, 4);
  EXPECT_EQ(back.SourceData, "src");
  EXPECT_EQ(back.GetName(), "Speak");
}

// The GIF and table records differ only in their marker text. A 5000-byte source, the split
// direction and the stay time survive a save and load.
TEST(PublicRecordTest, TableAndGifRecordsRoundTrip) {
  TZYRGif gif;
  gif.SplitDirection = 1;
  gif.SourceData = QByteArray(5000, 'g');
  gif.Props.Stay() = 9;
  TByteWriter out;
  gif.SaveToFile(out);
  EXPECT_EQ(out.Data().left(8), QByteArray("ZYR\0GIF\0", 8));
  TZYRTable table;
  TByteWriter tableOut;
  table.SaveToFile(tableOut);
  EXPECT_EQ(tableOut.Data().left(10), QByteArray("ZYR\0TABLE\0", 10));

  TZYRGif back;
  TByteReader in(out.Data());
  back.LoadFromFile(in);
  EXPECT_EQ(in.Remaining(), 0);
  EXPECT_EQ(back.SplitDirection, 1);
  EXPECT_EQ(back.SourceData, gif.SourceData);
  EXPECT_EQ(back.GetName(), "Gif");
  EXPECT_EQ(back.Props.Stay(), 9);
}

// The saved size is 16 marker + 1 + 4 + 4 length + 2000000 source + 2 + 6 for the 3-unit name + 64
// properties + 2 trailing. The load rejects the source but still steps over it, so the name and
// the trailing 0xBEEF read correctly.
TEST(PublicRecordTest, OversizedSourceIsSavedButNotTakenBack) {
  TZYRGif gif;
  gif.SourceData = QByteArray(2000000, 'x');
  gif.Name = "Big";
  TByteWriter out;
  gif.SaveToFile(out);
  out.WriteU16(0xBEEF);  // whatever follows the record
  EXPECT_EQ(out.Data().size(), 16 + 1 + 4 + 4 + 2000000 + 2 + 6 + 64 + 2);

  TZYRGif back;
  back.SourceData = "old";
  TByteReader in(out.Data());
  back.LoadFromFile(in);
  EXPECT_EQ(back.SourceData, "old");
  EXPECT_EQ(back.GetName(), "Big");  // the rest of the file stays in step
  uint16_t next = 0;
  in.ReadU16(next);
  EXPECT_EQ(next, 0xBEEF);
}

// A forged page count of 99999 is kept as 1 stored page. The source count is bounded by the bytes
// actually present: each case reads to the end, takes at most the trailing bytes as source and
// leaves the properties at their defaults.
TEST(PublicRecordTest, CountsBeyondTheDataAreBounded) {
  struct Case {
    uint32_t count;
    int trailing;
  };
  for (const Case c : {Case{0xFFFFF, 10}, Case{0xFFFFFFFF, 10}, Case{0x100000, 0}}) {
    TByteWriter w;
    w.WriteMarker(QByteArray("ZYR\0TABLE", 9), 16);
    w.WriteU8(0);
    w.WriteI32(99999);  // a page count no item can have
    w.WriteU32(c.count);
    w.Write(QByteArray(c.trailing, 't').constData(), c.trailing);
    TZYRTable table;
    const auto defaults = table.Props.Bytes;
    TByteReader in(w.Data());
    table.LoadFromFile(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(table.StoredPageCount, 1);
    EXPECT_LE(table.SourceData.size(), c.trailing);
    EXPECT_EQ(table.Props.Bytes, defaults);
  }
}

// Only the first setting's first byte is present, so `Voice` takes 4 while the later settings and
// the source keep their defaults.
TEST(PublicRecordTest, TruncatedAudioRecordKeepsDefaults) {
  TByteWriter w;
  w.WriteMarker(QByteArray("ZYR\0AUDIO", 9), 16);
  w.WriteU8(1);
  w.WriteI32(1);
  w.WriteU8(4);  // first byte of the first entry only
  TZYRAudio audio;
  TByteReader in(w.Data());
  audio.LoadFromFile(in);
  EXPECT_EQ(audio.Voice, 4);
  EXPECT_EQ(audio.VoiceSpeed, 5);
  EXPECT_EQ(audio.Volume, 5);
  EXPECT_TRUE(audio.SourceData.isEmpty());
}
