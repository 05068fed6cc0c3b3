// GIF decoding through Qt's GIF reader, which hands out frames already composited.
#include "render/gif_frames.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QPainter>

#include "model/page_bitmap.h"
#include "model/picture_checks.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/public_items.h"

namespace {

// Transparent pixels (a transparent colour, or an area restored to the background) still carry
// a colour underneath; on the sign transparent means dark.
QImage opaqueOnBlack(const QImage& image) {
  if (!image.hasAlphaChannel()) return image.convertToFormat(kWorkFormat);
  QImage opaque(image.size(), kWorkFormat);
  opaque.fill(Qt::black);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, image);
  return opaque;
}

bool hasGifSignature(const QByteArray& bytes) {
  return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

}  // namespace

namespace {

std::vector<TDecodedGifFrame> decodeComposited(const QByteArray& gif, int maxFrames) {
  std::vector<TDecodedGifFrame> frames;
  QByteArray data = gif;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  reader.setDecideFormatFromContent(false);
  // A header may claim 65535 x 65535; refuse before the reader allocates anything.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kGifMaxSide || size.height() > kGifMaxSide) return frames;
  reader.setAllocationLimit(64);  // megabytes per frame
  qint64 totalBytes = 0;
  const qint64 frameBytes = static_cast<qint64>(size.width()) * size.height() * 4;
  while (static_cast<int>(frames.size()) < maxFrames) {
    if (totalBytes + frameBytes > kGifMaxTotalBytes) break;
    QImage image;
    if (!reader.read(&image) || image.isNull()) break;
    // A frame placed beyond the header's screen widens the canvas the reader returns; such a
    // frame is damage, and its size is not what the budget above counted.
    if (image.width() > kGifMaxSide || image.height() > kGifMaxSide) break;
    TDecodedGifFrame frame;
    frame.Image = opaqueOnBlack(image);
    frame.DelayMs = std::max(0, reader.nextImageDelay());
    totalBytes += std::max(frameBytes, static_cast<qint64>(image.width()) * image.height() * 4);
    frames.push_back(std::move(frame));
    const int count = reader.imageCount();
    if (count > 0 && static_cast<int>(frames.size()) >= count) break;
  }
  return frames;
}

// The decoder fills an area "restored to the background" with the colour of the screen's
// background index, which is a colour of the picture, not the dark of the sign. Decoding once
// more with the background index on another colour shows which pixels carry it: those are
// made dark.
void darkenBackground(const QByteArray& gif, std::vector<TDecodedGifFrame>& frames) {
  const TGifLayout layout = ScanGif(gif);
  if (!layout.restoresBackground || gif.size() < 13) return;
  const uint8_t screen = static_cast<uint8_t>(gif[10]);
  if ((screen & 0x80) == 0) return;  // no global colours: the background is no colour
  const int colours = 1 << ((screen & 0x07) + 1);
  if (13 + 3 * colours > gif.size()) return;
  const int background = static_cast<uint8_t>(gif[11]);
  auto rgb = [&gif](int index) { return gif.mid(13 + 3 * index, 3); };
  int other = -1;
  for (int i = 0; i < colours && other < 0; ++i)
    if (rgb(i) != rgb(background % colours)) other = i;
  if (other < 0) return;  // one colour only: nothing to tell apart
  QByteArray moved = gif;
  moved[11] = static_cast<char>(other);
  const std::vector<TDecodedGifFrame> probe = decodeComposited(moved, int(frames.size()));
  for (size_t f = 0; f < frames.size() && f < probe.size(); ++f) {
    QImage& image = frames[f].Image;
    const QImage& second = probe[f].Image;
    if (second.size() != image.size()) continue;
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      const auto* seen = reinterpret_cast<const QRgb*>(second.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (row[x] != seen[x]) row[x] = qRgb(0, 0, 0);
    }
  }
}

}  // namespace

std::vector<TDecodedGifFrame> DecodeGifFrames(const QByteArray& gif, int maxFrames) {
  if (!hasGifSignature(gif) || maxFrames <= 0) return {};
  const TDecoderMessages quiet;  // damage is told by the caller, once
  std::vector<TDecodedGifFrame> frames = decodeComposited(gif, maxFrames);
  darkenBackground(gif, frames);
  return frames;
}

int GifPlaybackSpeed(const QByteArray& gif) {
  if (!hasGifSignature(gif)) return 100;
  // The editor plays the animation at the player's own speed setting, which stays at normal
  // speed: 100 percent.
  QByteArray data = gif;
  QBuffer buffer(&data);
  QMovie movie(&buffer, "gif");
  return std::max(100, movie.speed());
}

int LoadGifPages(TZYRGif& item, const QByteArray& gif) {
  const QByteArray source = gif;  // `gif` may be the item's own source data
  item.ClearPages();
  // Frames past what a page shows would only be built to be left out.
  const std::vector<TDecodedGifFrame> frames = DecodeGifFrames(source, kMaxItemPages);
  for (const TDecodedGifFrame& frame : frames) item.AddPicturePage(frame.Image);
  item.SourceData = source;
  item.Props.Stay() = static_cast<uint8_t>(std::min(255, GifPlaybackSpeed(source) / 100));
  return static_cast<int>(frames.size());
}

QByteArray KeepGifFrames(const QByteArray& gif, int frames) {
  const TGifLayout layout = ScanGif(gif);
  if (frames <= 0 || static_cast<size_t>(frames) > layout.frameEnds.size()) return {};
  QByteArray kept = gif.left(layout.frameEnds[static_cast<size_t>(frames) - 1]);
  kept += char(0x3B);
  return kept;
}

TGifLoad LoadGifFile(TZYRGif& item, const QByteArray& gif) {
  TGifLoad load;
  load.fileBytes = gif.size();
  const TGifLayout layout = ScanGif(gif);
  const std::vector<TDecodedGifFrame> frames = DecodeGifFrames(gif, kMaxItemPages);
  if (frames.empty()) {
    load.refusal = QStringLiteral("not a readable GIF");
    return load;
  }
  load.framesKept = static_cast<int>(frames.size());
  load.framesInFile = std::max(load.framesKept, static_cast<int>(layout.frameEnds.size()));
  load.damaged = !layout.complete;
  QByteArray source = gif;
  if (source.size() > kMaxStoredSource) {
    const QByteArray reduced = KeepGifFrames(gif, load.framesKept);
    if (reduced.isEmpty() || reduced.size() > kMaxStoredSource) {
      load.refusal =
          QStringLiteral(
              "the GIF has %1 bytes%2; a GIF page stores at most %3 bytes, the most "
              "a program file can load back; make the animation smaller or shorter")
              .arg(gif.size())
              .arg(reduced.isEmpty() ? QString()
                                     : QStringLiteral(" (its first %1 frames alone take %2)")
                                           .arg(load.framesKept)
                                           .arg(reduced.size()))
              .arg(kMaxStoredSource);
      return load;
    }
    source = reduced;
  }
  load.storedBytes = source.size();
  item.ClearPages();
  for (const TDecodedGifFrame& frame : frames) item.AddPicturePage(frame.Image);
  item.SourceData = source;
  item.Props.Stay() = static_cast<uint8_t>(std::min(255, GifPlaybackSpeed(source) / 100));
  return load;
}

QStringList DescribeGifLoad(const TGifLoad& load) {
  QStringList lines;
  if (!load.refusal.isEmpty()) return lines;
  if (load.framesInFile > load.framesKept) {
    lines << QStringLiteral(
                 "%1 frames: the page keeps the first %2 and leaves out %3 (a page "
                 "shows at most %4)")
                 .arg(load.framesInFile)
                 .arg(load.framesKept)
                 .arg(load.framesInFile - load.framesKept)
                 .arg(kMaxItemPages);
  }
  if (load.storedBytes < load.fileBytes) {
    lines << QStringLiteral(
                 "the file has %1 bytes, more than a program file can load back (at "
                 "most %2); the page stores a copy of %3 bytes with only the frames "
                 "it shows")
                 .arg(load.fileBytes)
                 .arg(kMaxStoredSource)
                 .arg(load.storedBytes);
  }
  if (load.damaged) lines << DamagedPictureWarning();
  return lines;
}
