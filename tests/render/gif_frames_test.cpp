// GIF frames: a hand-built animated GIF decoded into composited frames and pages.
#include "render/gif_frames.h"

#include <gtest/gtest.h>

#include "gif_test_data.h"
#include "model/document.h"
#include "model/public_items.h"

namespace {

using gif_test::MakeAnimatedGif;

// A delay of 25 centiseconds becomes 250 ms. Frame 0 fills the canvas with only column 0 red, and
// each later frame adds column i on top. So on row 4, frame 1 is red at x = 0 and 1 and dark from
// x = 2 on.
TEST(GifFrames, DecodesCompositedFramesWithDelays) {
  const auto frames = DecodeGifFrames(MakeAnimatedGif(3, 25));
  ASSERT_EQ(frames.size(), 3u);
  for (size_t i = 0; i < frames.size(); ++i) {
    const QImage& f = frames[i].Image;
    ASSERT_EQ(f.size(), QSize(8, 8));
    EXPECT_EQ(frames[i].DelayMs, 250);
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(qRed(f.pixel(x, 4)), x <= static_cast<int>(i) ? 255 : 0) << i << "," << x;
  }
}

TEST(GifFrames, TwelveFramesGiveTwelvePages) {
  TZYRPanel panel;
  panel.HWParam.Bytes[2] = 1;
  TZYRGif gif;
  ASSERT_TRUE(gif.AttachToZone(Kinds::Gif, &panel, 0, 0, 64, 16));
  const QByteArray file = MakeAnimatedGif(12);
  // LoadGifPages returns the number of pages it encoded and keeps the original file bytes as the
  // source.
  EXPECT_EQ(LoadGifPages(gif, file), 12);
  EXPECT_EQ(gif.EncodedPageCount(), 12);
  EXPECT_EQ(gif.SourceData, file);
  EXPECT_EQ(gif.Props.Stay(), 1);
  // One bit per pixel: 64 * 16 / 8 = 128 bytes a page.
  EXPECT_EQ(gif.EncodedPages[0].Size(), 64 * 16 / 8);
  // Page 11 shows every column red: stretched 8x wide, the first byte of each row is lit.
  EXPECT_EQ(static_cast<uint8_t>(gif.EncodedPages[11].Data[0]), 0xFF);
  // In frame 0 only source column 0 is red. Byte 1 covers display pixels 8..15, which come from
  // source column 1, so it is dark.
  EXPECT_EQ(static_cast<uint8_t>(gif.EncodedPages[0].Data[1]), 0x00);
}

TEST(GifFrames, BadFilesGiveNoFrames) {
  QByteArray huge = MakeAnimatedGif(2);
  huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF);  // 65535 x 65535
  const QByteArray good = MakeAnimatedGif(4);
  // "header only" keeps the 13 bytes of the GIF signature and logical screen descriptor, before
  // any frame.
  const struct {
    const char* name;
    QByteArray bytes;
    size_t frames;
  } cases[] = {
      {"empty", QByteArray(), 0}, {"not a gif", QByteArray("\x89PNG\r\n\x1a\n0000000000000000"), 0},
      {"huge canvas", huge, 0},   {"header only", good.left(13), 0},
      {"limit", good, 2},
  };
  for (const auto& c : cases) {
    // The second argument caps the number of frames. The 4-frame file at a cap of 2 gives 2.
    const auto frames = DecodeGifFrames(c.bytes, QByteArray(c.name) == "limit" ? 2 : 80);
    EXPECT_EQ(frames.size(), c.frames) << c.name;
  }
  // Truncated files never crash and never give more frames than they hold.
  for (qsizetype n = 0; n < good.size(); ++n) EXPECT_LE(DecodeGifFrames(good.left(n)).size(), 4u);
  TZYRGif item;
  // The item attaches with no panel.
  ASSERT_TRUE(item.AttachToZone(Kinds::Gif, nullptr, 0, 0, 32, 16));
  // A failed decode gives 0 pages, but the bytes are still kept as the source.
  EXPECT_EQ(LoadGifPages(item, "not a gif"), 0);
  EXPECT_EQ(item.EncodedPageCount(), 0);
  EXPECT_EQ(item.SourceData, QByteArray("not a gif"));
}

}  // namespace
