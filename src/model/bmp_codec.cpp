/*
 * Converts pictures to and from uncompressed 24-bit BMP files: a 14-byte file header, a 40-byte
 * info header, and rows padded to four bytes. EncodeBmp24Into and PlainBmp24Size share
 * writeBmp24Header, so a file counts as plain only when its header is byte for byte what the
 * encoder writes. DecodeBmp reads uncompressed 24-bit files of either row order itself. It hands
 * other files, and such files with a side above 16384, to Qt's BMP decoder.
 */
#include "model/bmp_codec.h"

#include <QtEndian>
#include <cstring>

#include "model/bytes.h"

namespace {
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
// Larger pictures are left to Qt's decoder, which applies its own allocation limit.
constexpr int kMaxFastSide = 16384;

int32_t getI32LE(const uint8_t* p) { return static_cast<int32_t>(GetU32LE(p)); }
}  // namespace

qsizetype Bmp24Size(const QImage& image) {
  if (image.isNull()) return 0;
  // Each row of three bytes per pixel is rounded up to a multiple of four: a width of 5 needs 15
  // bytes and takes 16, so a 5×2 picture gives 54 + 32 = 86 bytes.
  const qsizetype stride = (qsizetype(image.width()) * 3 + 3) & ~qsizetype(3);
  return kFileHeaderSize + kInfoHeaderSize + stride * image.height();
}

namespace {

qsizetype bmp24Stride(int width) { return (qsizetype(width) * 3 + 3) & ~qsizetype(3); }

void writeBmp24Header(uint8_t* p, int w, int h) {
  const qsizetype stride = bmp24Stride(w);
  const qsizetype total = kFileHeaderSize + kInfoHeaderSize + stride * h;
  std::memset(p, 0, kFileHeaderSize + kInfoHeaderSize);
  p[0] = 'B';
  p[1] = 'M';
  // The file size, pixel offset and image size all follow from w, h and the stride, which lets
  // PlainBmp24Size rebuild the header from the width and height alone and compare it whole.
  PutU32LE(p + 2, static_cast<uint32_t>(total));
  PutU32LE(p + 10, kFileHeaderSize + kInfoHeaderSize);
  uint8_t* info = p + kFileHeaderSize;
  PutU32LE(info, kInfoHeaderSize);
  PutU32LE(info + 4, static_cast<uint32_t>(w));
  PutU32LE(info + 8, static_cast<uint32_t>(h));
  PutU16LE(info + 12, 1);   // planes
  PutU16LE(info + 14, 24);  // bits per pixel
  PutU32LE(info + 20, static_cast<uint32_t>(stride * h));
  PutU32LE(info + 24, 2835);  // 72 dpi
  PutU32LE(info + 28, 2835);
}

}  // namespace

void EncodeBmp24Into(const QImage& image, uint8_t* p) {
  if (image.isNull()) return;
  // Converting to RGB32 first gives one 32-bit QRgb per pixel in every scan line, whatever the
  // source format.
  const QImage src =
      image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  const int w = src.width();
  const int h = src.height();
  const qsizetype stride = bmp24Stride(w);
  writeBmp24Header(p, w, h);
  uint8_t* pixels = p + kFileHeaderSize + kInfoHeaderSize;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
    // Rows are stored bottom-up: with h = 3, picture row 0 goes to stored row 2.
    uint8_t* row = pixels + (h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      row[3 * x] = static_cast<uint8_t>(qBlue(line[x]));
      row[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
      row[3 * x + 2] = static_cast<uint8_t>(qRed(line[x]));
    }
    // EncodeBmp24 hands over an uninitialised buffer, so the padding must be zeroed here;
    // PlainBmp24Size also accepts only zero padding.
    for (qsizetype pad = qsizetype(w) * 3; pad < stride; ++pad) row[pad] = 0;
  }
}

QByteArray EncodeBmp24(const QImage& image) {
  QByteArray out(Bmp24Size(image), Qt::Uninitialized);
  EncodeBmp24Into(image, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

QSize PlainBmp24Size(const QByteArray& bmp) {
  const auto* p = reinterpret_cast<const uint8_t*>(bmp.constData());
  if (bmp.size() < kFileHeaderSize + kInfoHeaderSize) return {};
  const int32_t w = getI32LE(p + kFileHeaderSize + 4);
  const int32_t h = getI32LE(p + kFileHeaderSize + 8);
  if (w <= 0 || h <= 0 || w > kMaxFastSide || h > kMaxFastSide) return {};
  const qsizetype stride = bmp24Stride(w);
  // The length must equal the headers plus the rows exactly; trailing or missing bytes make the
  // file not plain.
  if (bmp.size() != kFileHeaderSize + kInfoHeaderSize + stride * h) return {};
  uint8_t header[kFileHeaderSize + kInfoHeaderSize];
  writeBmp24Header(header, w, h);
  if (std::memcmp(header, p, sizeof header) != 0) return {};
  // The decoder ignores the row padding, which the encoder writes as zeros.
  const uint8_t* pixels = p + sizeof header;
  // Every padding byte of every row is checked; a single non-zero one means encoding the decoded
  // picture would not give the same bytes.
  for (qsizetype pad = qsizetype(w) * 3; pad < stride; ++pad) {
    for (int y = 0; y < h; ++y) {
      if (pixels[y * stride + pad] != 0) return {};
    }
  }
  return QSize(w, h);
}

QImage DecodeBmp(const QByteArray& bmp) {
  const auto* p = reinterpret_cast<const uint8_t*>(bmp.constData());
  const qsizetype size = bmp.size();
  if (size >= kFileHeaderSize + kInfoHeaderSize && p[0] == 'B' && p[1] == 'M') {
    const uint8_t* info = p + kFileHeaderSize;
    const uint32_t offset = GetU32LE(p + 10);
    const uint32_t headerSize = GetU32LE(info);
    const int32_t w = getI32LE(info + 4);
    const int32_t rawH = getI32LE(info + 8);
    const uint16_t planes = GetU16LE(info + 12);
    const uint16_t bpp = GetU16LE(info + 14);
    const uint32_t compression = GetU32LE(info + 16);
    const bool topDown = rawH < 0;
    // A negative height marks top-down rows; widening to 64 bits keeps the negation of the
    // smallest int32 from overflowing.
    const int64_t h = topDown ? -int64_t(rawH) : rawH;
    const int64_t stride = (int64_t(w) * 3 + 3) & ~int64_t(3);
    const bool ours = headerSize >= kInfoHeaderSize && headerSize <= size && planes == 1 &&
                      bpp == 24 && compression == 0;
    // For a file of this kind, the header is checked against the buffer before any row is read:
    // the pixel offset must lie past both headers, and the last row must end inside the data.
    if (ours && (w <= 0 || h <= 0 || int64_t(offset) < int64_t(kFileHeaderSize) + headerSize ||
                 int64_t(offset) + stride * h > size)) {
      return {};  // the pixel rows the header promises are not there
    }
    // Files of this kind with a larger side fall through to Qt's decoder below.
    if (ours && w <= kMaxFastSide && h <= kMaxFastSide) {
      QImage out(w, int(h), QImage::Format_RGB32);
      if (out.isNull()) return {};
      for (int y = 0; y < h; ++y) {
        const uint8_t* row = p + offset + (topDown ? y : h - 1 - y) * stride;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Four bytes at a time (B, G, R and the next pixel's blue) where the row has them.
        int x = 0;
        // The loop stops one pixel early, so the four-byte load never reads past the row's last
        // pixel. The extra byte lands in the alpha position, which the OR sets to 0xFF.
        // qToLittleEndian makes the load give the same value on any host byte order.
        for (; x + 1 < w; ++x) {
          uint32_t bgr;
          std::memcpy(&bgr, row + 3 * x, 4);
          line[x] = qToLittleEndian(bgr) | 0xFF000000u;
        }
        for (; x < w; ++x) line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      }
      return out;
    }
  }
  QImage decoded;
  // Qt's result is converted as well, so callers get Format_RGB32 either way.
  if (!decoded.loadFromData(bmp, "BMP") || decoded.isNull()) return {};
  return decoded.convertToFormat(QImage::Format_RGB32);
}
