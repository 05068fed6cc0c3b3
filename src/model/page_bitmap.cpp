// Colour reduction, plane packing and picture helpers of the page bitmaps.
#include "model/page_bitmap.h"

#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "model/page_picture.h"

namespace {

QImage inWorkFormat(const QImage& image) {
  // Already in the work format, the image is returned as it is; otherwise a converted copy, so
  // callers never modify the caller's image through it.
  return image.format() == kWorkFormat ? image : image.convertToFormat(kWorkFormat);
}

// Strictly above the midpoint: 128 stays dark, 129 becomes fully lit.
uint8_t litOrDark(int value) { return value > 128 ? 255 : 0; }

}  // namespace

bool IsUsableZoneSize(int w, int h) {
  return w > 0 && h > 0 && w <= kMaxPanelWidth && h <= kMaxPanelHeight;
}

QImage MakeWorkBitmap(int w, int h) {
  // Refusing oversized or non-positive sides here keeps a damaged zone size from allocating a huge
  // image.
  if (!IsUsableZoneSize(w, h)) return {};
  QImage image(w, h, kWorkFormat);
  image.fill(Qt::black);
  return image;
}

int PlaneCount(int colourMode) { return std::clamp(colourMode, 0, 3); }

int PlaneSlotSize(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  // The product is taken in 64 bits before dividing, then the integer division drops a remainder:
  // 2040 x 256 gives 522240 / 8 = 65280, and 20 x 3 gives 60 / 8 = 7.
  return static_cast<int>((static_cast<int64_t>(w) * h) / 8);
}

int EncodedPageSize(int w, int h, int colourMode) {
  return PlaneCount(colourMode) * PlaneSlotSize(w, h);
}

void ReduceColours(QImage& bitmap, int colourMode) {
  if (bitmap.isNull() || colourMode < 1 || colourMode > 3) return;
  // Converted in place so the scan lines below can be read as 32-bit QRgb values.
  if (bitmap.format() != kWorkFormat) bitmap = bitmap.convertToFormat(kWorkFormat);
  const int w = bitmap.width();
  for (int y = 0; y < bitmap.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const QRgb p = row[x];
      const int red = litOrDark(qRed(p));
      // Mode 1 turns (200, 200, 50) into (255, 0, 0), mode 2 into (255, 255, 0) and mode 3 into
      // (255, 255, 0), since blue 50 is not above 128.
      const int green = colourMode >= 2 ? litOrDark(qGreen(p)) : 0;
      const int blue = colourMode == 3 ? litOrDark(qBlue(p)) : 0;
      row[x] = qRgb(red, green, blue);
    }
  }
}

int PackPlane(const QImage& bitmap, int channel, uint8_t* dest) {
  if (bitmap.isNull() || dest == nullptr) return 0;
  if (channel < Channels::Blue || channel > Channels::Red) return 0;
  const QImage image = inWorkFormat(bitmap);
  // Pixels beyond the last full group of eight in a row are not packed: a 20-pixel row gives 2
  // bytes.
  const int bytesPerRow = image.width() / 8;
  const int shift = 8 * channel;  // blue in bits 0-7, green 8-15, red 16-23 of a QRgb
  uint8_t* out = dest;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int i = 0; i < bytesPerRow; ++i) {
      uint8_t byte = 0;
      for (int x = 8 * i; x < 8 * i + 8; ++x) {
        // Shifting before OR-ing puts the first pixel of the group in the top bit: lit, six dark,
        // lit packs as 0x81.
        byte = static_cast<uint8_t>(byte << 1);
        if (((row[x] >> shift) & 0xFF) != 0) byte |= 1;
      }
      *out++ = byte;
    }
  }
  return static_cast<int>(out - dest);
}

QImage LitAsEncoded(const QImage& bitmap, int colourMode) {
  QImage lit = inWorkFormat(bitmap);
  if (lit.isNull()) return lit;
  const int planes = PlaneCount(colourMode);
  // Any non-zero channel counts as fully lit, unlike ReduceColours' midpoint: a red value of 1
  // shows as 255, matching PackPlane's test.
  auto on = [](int value, bool present) { return present && value != 0 ? 255 : 0; };
  for (int y = 0; y < lit.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(lit.scanLine(y));
    for (int x = 0; x < lit.width(); ++x) {
      const QRgb p = row[x];
      row[x] =
          qRgb(on(qRed(p), planes >= 1), on(qGreen(p), planes >= 2), on(qBlue(p), planes >= 3));
    }
  }
  return lit;
}

TEncodedPage EncodePage(const QImage& bitmap, int colourMode, int* packed) {
  TEncodedPage page;
  int written = 0;
  if (!bitmap.isNull()) {
    const int planes = PlaneCount(colourMode);
    page.Data = QByteArray(EncodedPageSize(bitmap.width(), bitmap.height(), colourMode), '\0');
    auto* dest = reinterpret_cast<uint8_t*>(page.Data.data());
    // Red always comes first, so a one-plane page is red only and a two-plane page red then green.
    static constexpr int kPlaneOrder[3] = {Channels::Red, Channels::Green, Channels::Blue};
    // Each plane holds H x (W / 8) bytes, which never exceeds its W x H / 8 slot.
    for (int k = 0; k < planes; ++k) written += PackPlane(bitmap, kPlaneOrder[k], dest + written);
  }
  // Zero for a null bitmap, whose page stays empty.
  if (packed != nullptr) *packed = written;
  return page;
}

QImage LoadPictureFile(const QString& path) {
  // A program file names its pictures by extension, and only these two.
  const QString suffix = QFileInfo(path).suffix().toLower();
  QByteArrayView format;
  if (suffix == QLatin1String("jpg")) {
    // The extension also fixes the accepted content: a ".jpg" file holding a PNG is refused by
    // ReadPagePictureFile, and ".jpeg" or ".png" names give a null image here.
    format = "jpeg";
  } else if (suffix == QLatin1String("bmp")) {
    format = "bmp";
  } else {
    return {};
  }
  // Errors and warnings are not collected; only a null image reports failure.
  return ReadPagePictureFile(path, nullptr, format);
}

void ScaledDraw(QImage& target, const QImage& source, TPictureScaling scaling) {
  if (scaling == TPictureScaling::Stretch || target.isNull() || source.isNull() ||
      source.size() == target.size()) {
    StretchDraw(target, source);
    return;
  }
  // Fit shrinks a 100 x 50 source on a 50 x 50 target to 50 x 25, while Fill grows it to 100 x 50.
  const QSize size = source.size().scaled(target.size(), scaling == TPictureScaling::Fit
                                                             ? Qt::KeepAspectRatio
                                                             : Qt::KeepAspectRatioByExpanding);
  // Centring by integer division: the Fit example lands at y = (50 - 25) / 2 = 12, and the Fill
  // example at x = -25, with the overhang cut off by the clip.
  const QRect place(
      QPoint((target.width() - size.width()) / 2, (target.height() - size.height()) / 2), size);
  QPainter painter(&target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.setClipRect(target.rect());
  painter.drawImage(place, source);
}

void StretchDraw(QImage& target, const QImage& source) {
  if (target.isNull() || source.isNull()) return;
  QPainter painter(&target);
  if (source.size() == target.size()) {
    // Equal sizes are copied without scaling, so pixel values come through unsmoothed.
    painter.drawImage(QPoint(0, 0), source);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(target.rect(), source);
}
