// Stress run of the GIF reader: seeded mutations of a small animation. Every decode has to end
// quickly without faults (the suite runs under ASan/UBSan) and stay within the frame limits.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <random>

#include "gif_test_data.h"
#include "render/gif_frames.h"

namespace {

TEST(GifFuzzSlow, MutatedAnimationsDecodeWithinTheLimits) {
  const QByteArray sample = gif_test::MakeAnimatedGif(4, 5);
  ASSERT_EQ(DecodeGifFrames(sample).size(), 4u);
  std::mt19937 rng(0x800A);
  auto below = [&rng](qsizetype n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<qsizetype>(0, n - 1)(rng);
  };
  QElapsedTimer timer;
  timer.start();
  for (int round = 0; round < 10000; ++round) {
    QByteArray gif = sample;
    const int edits = 1 + static_cast<int>(below(4));
    for (int e = 0; e < edits; ++e) {
      const qsizetype at = below(gif.size());
      switch (below(4)) {
        case 0:
          gif[at] = static_cast<char>(gif[at] ^ (1 << below(8)));
          break;
        case 1:
          gif[at] = static_cast<char>(below(256));
          break;
        case 2:
          gif.remove(at, 1 + below(8));
          break;
        default:
          gif.insert(below(gif.size()), gif.mid(at, 1 + below(16)));
          break;
      }
    }
    const auto frames = DecodeGifFrames(gif, 8);
    EXPECT_LE(frames.size(), 8u) << round;
    for (const TDecodedGifFrame& f : frames) {
      EXPECT_LE(f.Image.width(), kGifMaxSide) << round;
      EXPECT_LE(f.Image.height(), kGifMaxSide) << round;
      EXPECT_GE(f.DelayMs, 0) << round;
    }
    GifPlaybackSpeed(gif);
    if (HasFailure()) break;
  }
  EXPECT_LT(timer.elapsed(), 120000);
}

}  // namespace
