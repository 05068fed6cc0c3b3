// Animated GIFs of any size for benchmarks and manual checks: a bar of colour that moves one
// step to the right per frame over a black canvas, every frame a full-canvas image.
#pragma once

#include <QByteArray>
#include <vector>

#include "../tests/render/gif_test_data.h"

namespace gif_bench {

inline QByteArray MakeMovingBarGif(int width, int height, int frames, int delayCs = 5) {
  QByteArray g = "GIF89a";
  gif_test::PutU16(g, width);
  gif_test::PutU16(g, height);
  g += char(0x81);  // global table of 4 colours: black, red, green, yellow
  g += char(0);
  g += char(0);
  const uint8_t palette[] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 0};
  g.append(reinterpret_cast<const char*>(palette), sizeof palette);
  // Loop forever.
  g += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  const int bar = std::max(1, width / 8);
  for (int i = 0; i < frames; ++i) {
    g += "\x21\xF9\x04";
    g += char(0x04);
    gif_test::PutU16(g, delayCs);
    g += char(0);
    g += char(0);
    g += char(0x2C);
    gif_test::PutU16(g, 0);
    gif_test::PutU16(g, 0);
    gif_test::PutU16(g, width);
    gif_test::PutU16(g, height);
    g += char(0);
    const int left = (i * std::max(1, width / 32)) % width;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool lit = (x - left + width) % width < bar;
        pixels[static_cast<size_t>(y) * width + x] =
            lit ? static_cast<uint8_t>(1 + (y * 3 / height)) : 0;
      }
    g += gif_test::LzwUncompressed(pixels);
  }
  g += char(0x3B);
  return g;
}

}  // namespace gif_bench
