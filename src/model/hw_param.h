// THWParam: the 16-byte hardware parameter record of a controller, and the size of the page
// store every controller has.
#pragma once

#include <array>
#include <cstdint>

// The pages a controller holds, numbered 1 to 80.
constexpr int kControllerPages = 80;

struct THWParam {
  std::array<uint8_t, 16> Bytes{};

  // A 512 x 64 single-colour panel.
  static THWParam Default() {
    THWParam p;
    p.Bytes[WidthAt] = 64;
    p.Bytes[HeightAt] = 8;
    p.Bytes[ColourAt] = 1;
    return p;
  }

  // Sizes travel in units of 8 LEDs; a size that is not a multiple of 8 is cut down to one.
  int WidthPixels() const { return Bytes[WidthAt] * 8; }
  int HeightPixels() const { return Bytes[HeightAt] * 8; }
  void SetWidthPixels(int pixels) { Bytes[WidthAt] = static_cast<uint8_t>(pixels / 8); }
  void SetHeightPixels(int pixels) { Bytes[HeightAt] = static_cast<uint8_t>(pixels / 8); }
  // 1 single colour, 2 two colours, 3 full colour.
  int ColourMode() const { return Bytes[ColourAt]; }
  void SetColourMode(int mode) { Bytes[ColourAt] = static_cast<uint8_t>(mode); }
  int DataPolarity() const { return Bytes[DataPolarityAt]; }
  void SetDataPolarity(int v) { Bytes[DataPolarityAt] = static_cast<uint8_t>(v); }
  int OePolarity() const { return Bytes[OePolarityAt]; }
  void SetOePolarity(int v) { Bytes[OePolarityAt] = static_cast<uint8_t>(v); }
  // Scan mode in the high nibble, variant in the low one (see ScanType in controller_settings.h).
  uint8_t Scan() const { return Bytes[ScanAt]; }
  void SetScan(uint8_t byte) { Bytes[ScanAt] = byte; }
  // Red and green swapped.
  int RgExchange() const { return Bytes[RgExchangeAt]; }
  void SetRgExchange(int v) { Bytes[RgExchangeAt] = static_cast<uint8_t>(v); }
  int Mirror() const { return Bytes[MirrorAt]; }
  void SetMirror(int v) { Bytes[MirrorAt] = static_cast<uint8_t>(v); }

  bool operator==(const THWParam&) const = default;

 private:
  static constexpr int WidthAt = 0;
  static constexpr int HeightAt = 1;
  static constexpr int ColourAt = 2;
  static constexpr int DataPolarityAt = 3;
  static constexpr int OePolarityAt = 4;
  static constexpr int ScanAt = 6;
  static constexpr int RgExchangeAt = 7;
  static constexpr int MirrorAt = 10;
};
