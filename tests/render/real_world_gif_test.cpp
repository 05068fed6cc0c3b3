// GIFs as the web makes them: transparent colours and "restore to background" show dark on the
// sign in every frame; the block walk counts frames, finds files cut short and keeps a prefix
// of frames as a GIF of its own.
#include <gtest/gtest.h>

#include "model/picture_checks.h"
#include "render/gif_frames.h"
#include "render/real_world_files.h"

namespace {

int LitPixels(const QImage& image, const QRect& area) {
  int lit = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
  return lit;
}

}  // namespace

TEST(RealWorldGif, TransparentPartsAreDarkInEveryFrame) {
  using real_world::Filled;
  using real_world::GifFrame;
  // A red frame whose red is the transparent colour.
  GifFrame clear = Filled(16, 8, 1);
  clear.transparent = 1;
  // A green frame restored to the (red) background, then a white 8 x 8 frame on its left.
  GifFrame restored = Filled(16, 8, 2);
  restored.disposal = 2;
  GifFrame left = Filled(8, 8, 3);
  // A white frame, then a frame whose left half is transparent over it: white shows through.
  GifFrame white = Filled(16, 8, 3);
  GifFrame holed = Filled(16, 8, 2);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) holed.pixels[size_t(y * 16 + x)] = 1;
  holed.transparent = 1;
  struct Case {
    const char* name;
    QByteArray gif;
    int frame;
    QRect dark;  // must be unlit
    QRect lit;   // must be lit (may be empty)
  };
  const Case cases[] = {
      {"transparent colour", real_world::MakeGif(16, 8, {clear}), 0, QRect(0, 0, 16, 8), {}},
      {"restore to background", real_world::MakeGif(16, 8, {restored, left}, 1), 1,
       QRect(8, 0, 8, 8), QRect(0, 0, 8, 8)},
      {"see-through onto an earlier frame",
       real_world::MakeGif(16, 8, {white, holed}),
       1,
       {},
       QRect(0, 0, 16, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto frames = DecodeGifFrames(c.gif);
    ASSERT_GT(int(frames.size()), c.frame);
    const QImage& image = frames[size_t(c.frame)].Image;
    if (!c.dark.isEmpty()) {
      EXPECT_EQ(LitPixels(image, c.dark), 0);
    }
    if (!c.lit.isEmpty()) {
      EXPECT_EQ(LitPixels(image, c.lit), c.lit.width() * c.lit.height());
    }
  }
}

TEST(RealWorldGif, BlockWalkCountsCutsAndKeepsFrames) {
  const QByteArray gif = gif_test::MakeAnimatedGif(12);
  struct Case {
    const char* name;
    QByteArray bytes;
    int frames;
    bool complete;
  };
  const Case cases[] = {
      {"whole", gif, 12, true},
      {"cut in a frame", real_world::Truncated(gif, 0.5), -1, false},
      {"first five kept", KeepGifFrames(gif, 5), 5, true},
      {"not a GIF", QByteArray("GIF89a"), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TGifLayout layout = ScanGif(c.bytes);
    EXPECT_EQ(layout.complete, c.complete);
    EXPECT_EQ(PictureEndsEarly(c.bytes), !c.complete);
    if (c.frames >= 0) {
      EXPECT_EQ(int(layout.frameEnds.size()), c.frames);
      EXPECT_EQ(int(DecodeGifFrames(c.bytes).size()), c.frames);
    }
  }
  EXPECT_TRUE(KeepGifFrames(gif, 13).isEmpty());
  EXPECT_EQ(KeepGifFrames(gif, 12), gif);
}
