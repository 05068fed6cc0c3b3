// Animated GIF pages: the GIF decoded into complete frames (each frame as the animation shows
// it, earlier frames composited underneath), one page per frame on the page's zone, and the
// playback speed that becomes the page's stay time.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

class TZYRGif;
class TZYRPanel;

// Frames past this count could never be sent (the controller holds 80 pages).
constexpr int kGifMaxFrames = 80;
// Largest canvas side accepted, and the memory all kept frames may take together.
constexpr int kGifMaxSide = 4096;
constexpr qint64 kGifMaxTotalBytes = 256LL * 1024 * 1024;

struct TDecodedGifFrame {
  QImage Image;     // kWorkFormat, the GIF's canvas size
  int DelayMs = 0;  // how long the animation shows this frame
};

// The frames of a GIF file held in memory. Bytes that are not a readable GIF give no frames;
// a damaged file gives the frames before the damage.
std::vector<TDecodedGifFrame> DecodeGifFrames(const QByteArray& gif, int maxFrames = kGifMaxFrames);

// Playback speed in percent of the animation as the editor plays it (never below 100).
int GifPlaybackSpeed(const QByteArray& gif);

// Rebuilds the pages of a GIF page that is attached to its zone from `gif`: the pages and
// source data are cleared, each frame becomes one page, the file is kept byte for byte as the
// source data and the stay time becomes the playback speed / 100. Returns the frames added.
int LoadGifPages(TZYRGif& item, const QByteArray& gif);
