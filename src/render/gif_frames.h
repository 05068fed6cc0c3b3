// Animated GIF pages: the GIF decoded into complete frames (each frame as the animation shows
// it, earlier frames composited underneath), one page per frame on the page's zone, and the
// playback speed that becomes the page's stay time.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/picture_checks.h"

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

// The first `frames` frames of `gif` as a GIF file of their own: everything up to the end of
// that frame and a trailer. Empty when the file holds fewer whole frames.
QByteArray KeepGifFrames(const QByteArray& gif, int frames);

// What became of a GIF file given to a GIF page.
struct TGifLoad {
  int framesInFile = 0;
  int framesKept = 0;
  qsizetype fileBytes = 0;
  qsizetype storedBytes = 0;  // fewer than fileBytes when a reduced copy is stored
  bool damaged = false;       // the file ends early or breaks off; the frames before are used
  QString refusal;            // not empty: the page was not changed
};

// Builds the pages of an attached GIF page from a GIF file chosen by the operator, as
// LoadGifPages does, and stores the file as the page's source data. A page shows at most
// kMaxItemPages frames; a file too large for the program file to load back is stored as the
// copy holding only the frames the page shows when that fits, and refused otherwise.
TGifLoad LoadGifFile(TZYRGif& item, const QByteArray& gif);

// Sentences about frames left out (with the number kept), a reduced copy and damage, for the
// window and the command line alike (the file name is not part of them). None when the whole
// file was taken as it is.
QStringList DescribeGifLoad(const TGifLoad& load);
