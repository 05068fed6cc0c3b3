// Files as other programs write them, made by the tests themselves: GIFs with transparency,
// "restore to background" and many frames (Qt writes no GIF, so they are built byte by byte),
// pictures with an alpha channel or an EXIF orientation (written with Qt, the tag inserted by
// hand), truncated copies, and RTF as word processors write it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "render/gif_test_data.h"

namespace real_world {

// Palette of every GIF here: 0 black, 1 red, 2 green, 3 white.
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int disposal = 1;      // 1 leave in place, 2 restore to background
  int transparent = -1;  // palette index shown as transparent, or -1
  int delayCs = 10;
  std::vector<uint8_t> pixels;  // width x height palette indexes
};

inline QByteArray MakeGif(int width, int height, const std::vector<GifFrame>& frames,
                          int background = 0) {
  QByteArray g = "GIF89a";
  gif_test::PutU16(g, width);
  gif_test::PutU16(g, height);
  g += char(0x81);  // global table of 4 colours
  g += char(background);
  g += char(0);
  const uint8_t palette[] = {0, 0, 0, 255, 0, 0, 0, 255, 0, 255, 255, 255};
  g.append(reinterpret_cast<const char*>(palette), sizeof palette);
  for (const GifFrame& f : frames) {
    g += "\x21\xF9\x04";
    g += char((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0));
    gif_test::PutU16(g, f.delayCs);
    g += char(f.transparent >= 0 ? f.transparent : 0);
    g += char(0);
    g += char(0x2C);
    gif_test::PutU16(g, f.left);
    gif_test::PutU16(g, f.top);
    gif_test::PutU16(g, f.width);
    gif_test::PutU16(g, f.height);
    g += char(0);
    g += gif_test::LzwUncompressed(f.pixels);
  }
  g += char(0x3B);
  return g;
}

inline GifFrame Filled(int width, int height, uint8_t index) {
  GifFrame f;
  f.width = width;
  f.height = height;
  f.pixels.assign(size_t(width) * size_t(height), index);
  return f;
}

// `frames` full frames of width x height, each a noisy pattern (so that frames differ).
inline QByteArray ManyFrameGif(int width, int height, int frames) {
  std::vector<GifFrame> list;
  uint32_t seed = 12345;
  for (int i = 0; i < frames; ++i) {
    GifFrame f = Filled(width, height, 0);
    for (uint8_t& p : f.pixels) {
      seed = seed * 1103515245u + 12345u;
      p = uint8_t((seed >> 16) & 3);
    }
    list.push_back(std::move(f));
  }
  return MakeGif(width, height, list);
}

inline QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

// A JPEG as a phone writes it: the pixels stored as the sensor saw them, and an EXIF APP1
// segment whose orientation tag says how to turn them for viewing.
inline QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation) {
  QByteArray tiff("II*\0\x08\0\0\0", 8);              // little-endian TIFF header, IFD at offset 8
  tiff += QByteArray("\x01\0", 2);                    // one entry
  tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);  // tag 0x0112, SHORT, count 1
  tiff += char(orientation);
  tiff += QByteArray(3, '\0');
  tiff += QByteArray(4, '\0');  // no next IFD
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xFF\xE1", 2);
  const int length = int(payload.size()) + 2;
  segment += char((length >> 8) & 0xFF);
  segment += char(length & 0xFF);
  segment += payload;
  return jpeg.left(2) + segment + jpeg.mid(2);  // right after the start-of-image marker
}

// A picture that shows which way is up: red top-left quarter, green everywhere else.
inline QImage UprightMarker(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::green);
  QPainter p(&image);
  p.fillRect(0, 0, width / 2, height / 2, Qt::red);
  return image;
}

// A BMP with a 40-byte (V3) header of `bits` bits per pixel and the given compression; the
// pixel data is all zeros, the palette grey.
inline QByteArray MakeBmp(int width, int height, int bits, int compression = 0) {
  auto u16 = [](QByteArray& b, int v) { gif_test::PutU16(b, v); };
  auto u32 = [](QByteArray& b, uint32_t v) {
    gif_test::PutU16(b, int(v & 0xFFFF));
    gif_test::PutU16(b, int(v >> 16));
  };
  const int colours = bits <= 8 ? 1 << bits : 0;
  const int stride = ((width * bits + 31) / 32) * 4;
  const uint32_t offset = 14 + 40 + uint32_t(colours) * 4;
  QByteArray b = "BM";
  u32(b, offset + uint32_t(stride * height));
  u32(b, 0);
  u32(b, offset);
  u32(b, 40);
  u32(b, uint32_t(width));
  u32(b, uint32_t(height));
  u16(b, 1);
  u16(b, bits);
  u32(b, uint32_t(compression));
  u32(b, uint32_t(stride * height));
  u32(b, 2835);
  u32(b, 2835);
  u32(b, uint32_t(colours));
  u32(b, 0);
  for (int i = 0; i < colours; ++i) {
    const char grey = char(i * 255 / std::max(1, colours - 1));
    b += grey;
    b += grey;
    b += grey;
    b += char(0);
  }
  b += QByteArray(stride * height, '\0');
  return b;
}

// The JPEG with the sample precision of its frame header set to `bits`.
inline QByteArray WithPrecision(QByteArray jpeg, int bits) {
  const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
  if (sof >= 0 && sof + 4 < jpeg.size()) jpeg[sof + 4] = char(bits);
  return jpeg;
}

// The pixels a camera stores for `upright` when its orientation tag is `orientation` (3: turned
// half round, 6: a quarter clockwise to view, 8: a quarter counter-clockwise to view).
inline QImage AsStored(const QImage& upright, int orientation) {
  QTransform t;
  if (orientation == 3) t.rotate(180);
  if (orientation == 6) t.rotate(-90);
  if (orientation == 8) t.rotate(90);
  return upright.transformed(t);
}

// A picture whose left half is transparent red and whose right half is opaque green.
inline QImage HalfTransparent(int width, int height, bool palette) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor(255, 0, 0, 0));
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(width / 2, 0, width - width / 2, height, QColor(0, 255, 0));
  p.end();
  if (!palette) return image;
  return image.convertToFormat(QImage::Format_Indexed8,
                               QList<QRgb>{qRgba(255, 0, 0, 0), qRgb(0, 255, 0)});
}

inline QByteArray Truncated(const QByteArray& bytes, double keep = 0.6) {
  return bytes.left(qsizetype(double(bytes.size()) * keep));
}

// Where the `n`th scan (counted from 1) of a JPEG starts: the offset of its start-of-scan
// marker, or -1. Found by the markers' lengths, so a table holding 0xFF 0xDA is not taken.
inline qsizetype ScanMarker(const QByteArray& jpeg, int n) {
  qsizetype pos = 2;
  while (pos + 4 <= jpeg.size() && uint8_t(jpeg[pos]) == 0xFF) {
    const uint8_t marker = uint8_t(jpeg[pos + 1]);
    if (marker == 0xDA && --n == 0) return pos;
    pos += 2 + (int(uint8_t(jpeg[pos + 2])) << 8 | uint8_t(jpeg[pos + 3]));
    if (marker != 0xDA) continue;
    // Over the entropy-coded data to the next marker.
    while (pos + 1 < jpeg.size() && !(uint8_t(jpeg[pos]) == 0xFF && uint8_t(jpeg[pos + 1]) != 0 &&
                                      (uint8_t(jpeg[pos + 1]) & 0xF8) != 0xD0))
      ++pos;
  }
  return -1;
}

// A download cut short inside the pixels: every header, and `keep` of the first scan's data.
inline QByteArray CutInScan(const QByteArray& jpeg, double keep) {
  const qsizetype sos = ScanMarker(jpeg, 1);
  const qsizetype data = sos + 2 + (int(uint8_t(jpeg[sos + 2])) << 8 | uint8_t(jpeg[sos + 3]));
  return jpeg.left(data + qsizetype(double(jpeg.size() - data) * keep));
}

// A progressive JPEG: a coarse picture first, refined by the scans that follow.
inline QByteArray Progressive(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  return bytes;
}

// RTF as word processors write it.
struct RtfSample {
  const char* name;
  const char* rtf;
  bool lit;  // lights LEDs on the sign
};

inline const std::vector<RtfSample>& WordProcessorRtf() {
  static const std::vector<RtfSample> samples = {
      {"no colour table",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hello world\\par}", true},
      {"automatic colour cf0",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}"
       "{\\colortbl ;\\red0\\green0\\blue255;}\r\n{\\*\\generator Riched20 10.0.19041}"
       "\\viewkind4\\uc1 \r\n\\pard\\sa200\\sl276\\slmult1\\cf0\\f0\\fs22\\lang9 Hello "
       "world\\par\r\n}\r\n",
       true},
      {"cf1 without a colour table",
       "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\cf1\\fs24 Hello world\\par}", true},
      {"explicit black cf1",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
       "{\\colortbl ;\\red0\\green0\\blue0;}\\pard\\cf1\\f0\\fs24 Hello world\\par}",
       false},
      {"explicit red cf1",
       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
       "\\f0\\cf1\\fs24 Hello world\\par}",
       true},
  };
  return samples;
}

}  // namespace real_world
