// Drawing LEDs as dots: a precomputed round mask per zoom, written row by row, so a large
// full-colour sign redraws in a few milliseconds.
#include "sim/led_dots.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace sim {

QImage DrawLedDots(const QImage& panel, int zoom) {
  zoom = std::clamp(zoom, kMinLedZoom, kMaxLedZoom);
  if (panel.isNull()) return {};
  const QImage source =
      panel.format() == QImage::Format_RGB32 ? panel : panel.convertToFormat(QImage::Format_RGB32);
  const int w = source.width();
  QImage out(w * zoom, source.height() * zoom, QImage::Format_RGB32);
  if (out.isNull()) return out;
  // mask[y * zoom + x]: inside the dot. A pixel belongs to it when its centre is within 0.45
  // of a cell from the cell's centre, so dots stay apart from zoom 3 on.
  std::vector<uint8_t> mask(size_t(zoom * zoom));
  const double radius = zoom * 0.45 + (zoom <= 2 ? 0.5 : 0.0);
  for (int y = 0; y < zoom; ++y) {
    for (int x = 0; x < zoom; ++x) {
      const double dx = x + 0.5 - zoom / 2.0;
      const double dy = y + 0.5 - zoom / 2.0;
      mask[size_t(y * zoom + x)] = dx * dx + dy * dy <= radius * radius;
    }
  }
  for (int y = 0; y < source.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int my = 0; my < zoom; ++my) {
      const uint8_t* maskRow = &mask[size_t(my * zoom)];
      auto* row = reinterpret_cast<QRgb*>(out.scanLine(y * zoom + my));
      // Mask rows repeat (the dot is symmetric): copy the row already drawn.
      bool copied = false;
      for (int prev = 0; prev < my; ++prev) {
        if (std::memcmp(&mask[size_t(prev * zoom)], maskRow, size_t(zoom)) == 0) {
          std::memcpy(row, out.constScanLine(y * zoom + prev), size_t(w * zoom) * sizeof(QRgb));
          copied = true;
          break;
        }
      }
      if (copied) continue;
      for (int x = 0; x < w; ++x) {
        const QRgb lit = in[x] & 0xFFFFFF;
        const QRgb colour = lit ? (0xFF000000 | lit) : kUnlitLed;
        QRgb* cell = row + x * zoom;
        for (int mx = 0; mx < zoom; ++mx) cell[mx] = maskRow[mx] ? colour : 0xFF000000;
      }
    }
  }
  return out;
}

}  // namespace sim
