// THWParam: the 16-byte hardware parameter record of a controller.
#pragma once

#include <array>
#include <cstdint>

struct THWParam {
  std::array<uint8_t, 16> Bytes{};

  // A 512 x 64 single-colour panel.
  static THWParam Default() {
    THWParam p;
    p.Bytes[0] = 64;
    p.Bytes[1] = 8;
    p.Bytes[2] = 1;
    return p;
  }
  int WidthPixels() const { return Bytes[0] * 8; }
  int HeightPixels() const { return Bytes[1] * 8; }
  int ColourMode() const { return Bytes[2]; }
  bool operator==(const THWParam&) const = default;
};
