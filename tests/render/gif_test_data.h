// A hand-built animated GIF for the tests (Qt writes no GIF).
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace gif_test {

// LZW data for 2-bit pixels without compression: a clear code before every two literals
// keeps the code width at 3 bits.
inline QByteArray LzwUncompressed(const std::vector<uint8_t>& pixels) {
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

inline void PutU16(QByteArray& b, int v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}

// An 8 x 8 animation of `frames` frames: frame i draws a red column at x = i % 8 as a 1 x 8
// sub-image (disposal "leave in place"), so composited frame i shows columns 0..i.
inline QByteArray MakeAnimatedGif(int frames, int delayCs = 10) {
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

}  // namespace gif_test
