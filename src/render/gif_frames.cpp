// GIF decoding through Qt's GIF reader, which hands out frames already composited.
#include "render/gif_frames.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>

#include "model/page_bitmap.h"
#include "model/public_items.h"

namespace {

bool HasGifSignature(const QByteArray& bytes) {
  return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

}  // namespace

std::vector<TDecodedGifFrame> DecodeGifFrames(const QByteArray& gif, int maxFrames) {
  std::vector<TDecodedGifFrame> frames;
  if (!HasGifSignature(gif) || maxFrames <= 0) return frames;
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
    frame.Image = image.convertToFormat(kWorkFormat);
    frame.DelayMs = std::max(0, reader.nextImageDelay());
    totalBytes += std::max(frameBytes, static_cast<qint64>(image.width()) * image.height() * 4);
    frames.push_back(std::move(frame));
    const int count = reader.imageCount();
    if (count > 0 && static_cast<int>(frames.size()) >= count) break;
  }
  return frames;
}

int GifPlaybackSpeed(const QByteArray& gif) {
  if (!HasGifSignature(gif)) return 100;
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
  const std::vector<TDecodedGifFrame> frames = DecodeGifFrames(source);
  for (const TDecodedGifFrame& frame : frames) item.AddPicturePage(frame.Image);
  item.SourceData = source;
  item.Props.Stay() = static_cast<uint8_t>(std::min(255, GifPlaybackSpeed(source) / 100));
  return static_cast<int>(frames.size());
}
