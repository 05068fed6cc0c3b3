// GIF frames: a hand-built animated GIF decoded into composited frames and pages.
#include <gtest/gtest.h>

#include "model/document.h"
#include "model/public_items.h"
#include "render/gif_frames.h"

namespace {

// LZW data for 2-bit pixels without compression: a clear code before every two literals
// keeps the code width at 3 bits.
QByteArray LzwUncompressed(const std::vector<uint8_t>& pixels) {
  std::vector<int> codes;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i % 2 == 0) codes.push_back(4);
    codes.push_back(pixels[i]);
  }
  codes.push_back(5);
  QByteArray bytes;
  uint32_t acc = 0;
  int bits = 0;
  for (int c : codes) {
    acc |= static_cast<uint32_t>(c) << bits;
    bits += 3;
    while (bits >= 8) {
      bytes += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) bytes += static_cast<char>(acc & 0xFF);
  QByteArray out;
  out += char(2);  // minimum code size
  for (qsizetype i = 0; i < bytes.size(); i += 255) {
    const QByteArray block = bytes.mid(i, 255);
    out += static_cast<char>(block.size());
    out += block;
  }
  out += char(0);
  return out;
}

void PutU16(QByteArray& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

// An 8 x 8 animation of `frames` frames: frame i draws a red column at x = i % 8 as a 1 x 8
// sub-image (disposal "leave in place"), so composited frame i shows columns 0..i.
QByteArray MakeAnimatedGif(int frames, int delayCs = 10) {
  QByteArray g = "GIF89a";
  PutU16(g, 8);
  PutU16(g, 8);
  g += char(0x81);  // global table of 4 colours
  g += char(0);
  g += char(0);
  const uint8_t palette[] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255};
  g.append(reinterpret_cast<const char*>(palette), sizeof palette);
  // The first frame fills the canvas black.
  for (int i = 0; i < frames; ++i) {
    g += "\x21\xF9\x04";
    g += char(0x04);  // disposal 1
    PutU16(g, delayCs);
    g += char(0);
    g += char(0);
    g += char(0x2C);
    const bool full = i == 0;
    PutU16(g, full ? 0 : i % 8);
    PutU16(g, 0);
    PutU16(g, full ? 8 : 1);
    PutU16(g, 8);
    g += char(0);
    std::vector<uint8_t> pixels(full ? 64 : 8, 1);
    if (full)
      for (int p = 0; p < 64; ++p) pixels[p] = p % 8 == 0 ? 1 : 0;
    g += LzwUncompressed(pixels);
  }
  g += char(0x3B);
  return g;
}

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
  EXPECT_EQ(LoadGifPages(gif, file), 12);
  EXPECT_EQ(gif.EncodedPageCount(), 12);
  EXPECT_EQ(gif.SourceData, file);
  EXPECT_EQ(gif.Props.Stay(), 1);
  EXPECT_EQ(gif.EncodedPages[0].Size(), 64 * 16 / 8);
  // Page 11 shows every column red: stretched 8x wide, the first byte of each row is lit.
  EXPECT_EQ(static_cast<uint8_t>(gif.EncodedPages[11].Data[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(gif.EncodedPages[0].Data[1]), 0x00);
}

TEST(GifFrames, BadFilesGiveNoFrames) {
  QByteArray huge = MakeAnimatedGif(2);
  huge[6] = huge[7] = huge[8] = huge[9] = char(0xFF);  // 65535 x 65535
  const QByteArray good = MakeAnimatedGif(4);
  const struct {
    const char* name;
    QByteArray bytes;
    size_t frames;
  } cases[] = {
      {"empty", QByteArray(), 0},
      {"not a gif", QByteArray("\x89PNG\r\n\x1a\n0000000000000000"), 0},
      {"huge canvas", huge, 0},
      {"header only", good.left(13), 0},
      {"limit", good, 2},
  };
  for (const auto& c : cases) {
    const auto frames = DecodeGifFrames(c.bytes, QByteArray(c.name) == "limit" ? 2 : 80);
    EXPECT_EQ(frames.size(), c.frames) << c.name;
  }
  // Truncated files never crash and never give more frames than they hold.
  for (qsizetype n = 0; n < good.size(); ++n) EXPECT_LE(DecodeGifFrames(good.left(n)).size(), 4u);
  TZYRGif item;
  ASSERT_TRUE(item.AttachToZone(Kinds::Gif, nullptr, 0, 0, 32, 16));
  EXPECT_EQ(LoadGifPages(item, "not a gif"), 0);
  EXPECT_EQ(item.EncodedPageCount(), 0);
  EXPECT_EQ(item.SourceData, QByteArray("not a gif"));
}

}  // namespace
