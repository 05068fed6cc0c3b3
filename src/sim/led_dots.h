// The LED look of the virtual sign: every panel pixel becomes a round dot of `zoom` x `zoom`
// screen pixels on black; unlit LEDs are drawn as faint dots so the panel's extent shows.
#pragma once

#include <QImage>
#include <QRgb>

namespace sim {

constexpr int kMinLedZoom = 1;
constexpr int kMaxLedZoom = 16;
constexpr QRgb kUnlitLed = 0xFF1C1C1C;

// `panel` in any format; the result is Format_RGB32, zoom times the size of `panel`. The zoom
// is clamped to kMinLedZoom..kMaxLedZoom.
QImage DrawLedDots(const QImage& panel, int zoom);

}  // namespace sim
