// Catching the messages of picture decoders.
#include "model/picture_checks.h"

#include <cstdio>
#include <cstring>

namespace {

TDecoderMessages* active = nullptr;

}  // namespace

bool IsDecoderMessage(const QMessageLogContext& context, const QString& message) {
  if (context.category != nullptr && std::strncmp(context.category, "qt.gui.imageio", 14) == 0)
    return true;
  return message.startsWith(QLatin1String("libpng")) ||
         message.contains(QLatin1String("JPEG data")) ||
         message.contains(QLatin1String("end of JPEG"));
}

bool IsDamageMessage(QtMsgType type) { return type == QtWarningMsg || type == QtCriticalMsg; }

namespace {

uint32_t u32LE(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 4 > b.size()) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The decoder fills a JPEG cut short with an end marker of its own and says nothing when the
// cut falls between two scans of a progressive JPEG, or in a header before any scan. Walking
// the marker segments and the entropy-coded data tells every such cut; a file whose structure
// is broken in some other way is left to the decoder.
bool jpegEndsEarly(const QByteArray& jpeg) {
  const auto at = [&](qsizetype i) { return static_cast<uint8_t>(jpeg[i]); };
  qsizetype pos = 2;  // past the start-of-image marker
  for (;;) {
    if (pos >= jpeg.size()) return true;
    if (at(pos) != 0xFF) return false;                   // not a marker where one belongs
    while (pos < jpeg.size() && at(pos) == 0xFF) ++pos;  // fill bytes before the marker code
    if (pos >= jpeg.size()) return true;
    const uint8_t marker = at(pos++);
    if (marker == 0xD9) return false;                                    // end of image
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length follows
    if (pos + 2 > jpeg.size()) return true;
    const int length = static_cast<int>(at(pos)) << 8 | at(pos + 1);
    if (length < 2) return false;
    pos += length;
    if (pos > jpeg.size()) return true;
    if (marker != 0xDA) continue;
    // Entropy-coded data runs to the next marker: 0xFF followed by neither a stuffed zero nor a
    // restart code.
    for (;;) {
      while (pos < jpeg.size() && at(pos) != 0xFF) ++pos;
      if (pos + 1 >= jpeg.size()) return true;
      const uint8_t next = at(pos + 1);
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        pos += 2;
      } else if (next == 0xFF) {
        ++pos;
      } else {
        break;
      }
    }
  }
}

}  // namespace

bool PictureEndsEarly(const QByteArray& bytes) {
  if (bytes.startsWith("BM") && bytes.size() >= 30) {
    // An uncompressed picture needs its rows in full after the pixel offset.
    const uint32_t offset = u32LE(bytes, 10);
    const uint32_t header = u32LE(bytes, 14);
    if (header < 40) return false;
    const int32_t width = static_cast<int32_t>(u32LE(bytes, 18));
    const int32_t height = static_cast<int32_t>(u32LE(bytes, 22));
    const int bits = static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
    const uint32_t compression = u32LE(bytes, 30);
    if (compression != 0 && compression != 3) return false;
    if (width <= 0 || bits <= 0 || bits > 32) return false;
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    const qint64 rows = height < 0 ? -qint64(height) : qint64(height);
    return qint64(offset) + stride * rows > bytes.size();
  }
  if (bytes.startsWith("\x89PNG\r\n\x1A\n")) {
    return !bytes.contains(QByteArray("IEND", 4));
  }
  if (bytes.startsWith("\xFF\xD8")) return jpegEndsEarly(bytes);
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) {
    const TGifLayout layout = ScanGif(bytes);
    return !layout.complete && !layout.brokenBlock;
  }
  return false;
}

namespace {

uint16_t u16LE(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

uint16_t u16BE(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 2 > b.size()) return 0;
  return uint16_t(uint8_t(b[at]) << 8 | uint8_t(b[at + 1]));
}

QString describePng(const QByteArray& png) {
  // The IHDR chunk comes first: bit depth at byte 24, colour type at byte 25, interlace at 28.
  if (png.size() < 29) return QStringLiteral("PNG");
  const int depth = uint8_t(png[24]);
  const int type = uint8_t(png[25]);
  const bool interlaced = uint8_t(png[28]) != 0;
  const bool alpha = type == 4 || type == 6 || png.contains("tRNS");
  QString kind;
  switch (type) {
    case 0:
    case 4:
      kind = QStringLiteral("grey");
      break;
    case 3:
      kind = QStringLiteral("palette");
      break;
    default:
      kind = QStringLiteral("colour");
      break;
  }
  return QStringLiteral("%1-bit %2 PNG%3%4")
      .arg(depth)
      .arg(kind, interlaced ? QStringLiteral(", interlaced") : QString(),
           alpha ? QStringLiteral(" with transparency") : QString());
}

QString describeBmp(const QByteArray& bmp) {
  const uint32_t header = u32LE(bmp, 14);
  QString version;
  switch (header) {
    case 12:
      version = QStringLiteral("an OS/2 V1");
      break;
    case 40:
      version = QStringLiteral("a V3");
      break;
    case 52:
    case 56:
      version = QStringLiteral("a V3 (extended)");
      break;
    case 64:
      version = QStringLiteral("an OS/2 V2");
      break;
    case 108:
      version = QStringLiteral("a V4");
      break;
    case 124:
      version = QStringLiteral("a V5");
      break;
    default:
      version = QStringLiteral("an unknown (%1-byte)").arg(header);
      break;
  }
  QString text = QStringLiteral("BMP with %1 header").arg(version);
  if (header < 40) return text;
  text += QStringLiteral(", %1-bit").arg(u16LE(bmp, 28));
  switch (u32LE(bmp, 30)) {
    case 0:
      break;
    case 1:
    case 2:
      text += QStringLiteral(", RLE-compressed");
      break;
    case 3:
    case 6:
      text += QStringLiteral(", with bit fields");
      break;
    case 4:
      text += QStringLiteral(", holding a JPEG");
      break;
    case 5:
      text += QStringLiteral(", holding a PNG");
      break;
    default:
      text += QStringLiteral(", compression %1").arg(u32LE(bmp, 30));
      break;
  }
  return text;
}

QString describeJpeg(const QByteArray& jpeg) {
  // Walk the markers to the frame header: its type says baseline, progressive or arithmetic,
  // and it holds the sample precision and the number of components.
  qsizetype pos = 2;
  while (pos + 4 <= jpeg.size() && uint8_t(jpeg[pos]) == 0xFF) {
    const int marker = uint8_t(jpeg[pos + 1]);
    const int length = u16BE(jpeg, pos + 2);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && pos + 10 <= jpeg.size()) {
      const int precision = uint8_t(jpeg[pos + 4]);
      const int components = uint8_t(jpeg[pos + 9]);
      QString kind = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE
                         ? QStringLiteral("progressive ")
                         : QString();
      if (marker >= 0xC9) kind += QStringLiteral("arithmetic-coded ");
      if (marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF)
        kind += QStringLiteral("lossless ");
      const QString space = components == 1   ? QStringLiteral("grey")
                            : components == 4 ? QStringLiteral("CMYK")
                                              : QStringLiteral("colour");
      return QStringLiteral("%1%2-bit %3 JPEG").arg(kind).arg(precision).arg(space);
    }
    if (length < 2) break;
    pos += 2 + length;
  }
  return QStringLiteral("JPEG");
}

}  // namespace

QString DescribePictureFile(const QByteArray& bytes) {
  if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return describePng(bytes);
  if (bytes.startsWith("BM") && bytes.size() >= 18) return describeBmp(bytes);
  if (bytes.startsWith("\xFF\xD8")) return describeJpeg(bytes);
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return QStringLiteral("GIF");
  return {};
}

QString UnreadablePictureMessage(const QByteArray& bytes) {
  const QString what = DescribePictureFile(bytes);
  if (what.isEmpty()) return QStringLiteral("not a BMP, JPEG or PNG picture");
  return QStringLiteral(
             "cannot read the picture (%1): this kind is not supported, or the file "
             "is damaged; save it as an 8-bit PNG or a baseline JPEG and use that "
             "file")
      .arg(what);
}

QString DamagedPictureWarning() {
  return QStringLiteral("the picture is damaged; the part that could be read is used");
}

TDecoderMessages::TDecoderMessages() : outer_(active) {
  active = this;
  previous_ = qInstallMessageHandler(&TDecoderMessages::handle);
}

TDecoderMessages::~TDecoderMessages() {
  qInstallMessageHandler(previous_);
  active = outer_;
}

void TDecoderMessages::handle(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  if (active != nullptr && type != QtFatalMsg && IsDecoderMessage(context, message)) {
    // A broken file can make a decoder repeat itself for every row; one line each is enough.
    if (IsDamageMessage(type) && active->messages_.size() < 16) active->messages_.append(message);
    return;
  }
  QtMessageHandler next = active != nullptr ? active->previous_ : nullptr;
  if (next != nullptr) {
    next(type, context, message);
  } else {
    // As Qt's default handler prints it.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

namespace {

// Steps over a chain of data sub-blocks starting at `pos`; returns the offset after the
// terminating zero-length block, or -1 when the chain runs past the end.
qsizetype skipSubBlocks(const QByteArray& gif, qsizetype pos) {
  while (pos < gif.size()) {
    const int length = static_cast<uint8_t>(gif[pos]);
    ++pos;
    if (length == 0) return pos;
    pos += length;
  }
  return -1;
}

qsizetype colourTableBytes(uint8_t packed) {
  return (packed & 0x80) != 0 ? 3 * (qsizetype(1) << ((packed & 0x07) + 1)) : 0;
}

}  // namespace

TGifLayout ScanGif(const QByteArray& gif) {
  TGifLayout layout;
  constexpr qsizetype kHeader = 13;  // signature and logical screen descriptor
  if (!(gif.startsWith("GIF87a") || gif.startsWith("GIF89a")) || gif.size() < kHeader)
    return layout;
  qsizetype pos = kHeader + colourTableBytes(static_cast<uint8_t>(gif[10]));
  if (pos > gif.size()) return layout;
  layout.valid = true;
  while (pos >= 0 && pos < gif.size()) {
    const uint8_t block = static_cast<uint8_t>(gif[pos]);
    if (block == 0x3B) {
      layout.complete = true;
      break;
    }
    if (block == 0x21) {
      // A graphic control extension: its packed byte holds the disposal method in bits 2-4.
      if (pos + 4 <= gif.size() && static_cast<uint8_t>(gif[pos + 1]) == 0xF9 &&
          ((static_cast<uint8_t>(gif[pos + 3]) >> 2) & 0x07) == 2)
        layout.restoresBackground = true;
      pos = pos + 2 <= gif.size() ? skipSubBlocks(gif, pos + 2) : -1;
    } else if (block == 0x2C) {
      constexpr qsizetype kDescriptor = 10;  // separator, position, size, packed byte
      if (pos + kDescriptor > gif.size()) break;
      pos += kDescriptor + colourTableBytes(static_cast<uint8_t>(gif[pos + 9]));
      pos = pos + 1 < gif.size() ? skipSubBlocks(gif, pos + 1) : -1;  // after the LZW code size
      if (pos > 0) layout.frameEnds.push_back(pos);
    } else {
      layout.brokenBlock = true;
      break;
    }
  }
  return layout;
}
