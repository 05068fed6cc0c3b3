// The device pixel format of picture pages: colour reduction of a work bitmap to the eight
// device colours, packing into one-bit colour planes, and the picture helpers (file decoding,
// stretch drawing) that the picture items build their zone-sized pages with.
//
// Work bitmaps are QImage::Format_RGB32 (0xFFRRGGBB per pixel) on a black background. Functions
// that take a bitmap convert other formats first, so callers may hand in any QImage.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

constexpr QImage::Format kWorkFormat = QImage::Format_RGB32;

// A panel side is at most 255 x 8 pixels; larger zones come only from damaged data and would
// make every page allocation huge, so they are treated as no zone.
constexpr int kMaxZoneSide = 4096;
// The panel sizes the hardware set-up accepts; a zone bitmap is never larger than its panel,
// so nothing is rendered beyond them, whatever a file or a controller claims.
constexpr int kMinPanelWidth = 16;
constexpr int kMaxPanelWidth = 2040;
constexpr int kMinPanelHeight = 8;
constexpr int kMaxPanelHeight = 256;

// Plane indexes as byte positions inside a 24-bit blue-green-red pixel.
namespace Channels {
constexpr int Blue = 0;
constexpr int Green = 1;
constexpr int Red = 2;
}  // namespace Channels

// One encoded page: the colour planes of one zone, one after the other.
struct TEncodedPage {
  QByteArray Data;
  int Size() const { return static_cast<int>(Data.size()); }
};

// A black work bitmap of w x h pixels; null when a side is not positive or larger than the
// largest panel (kMaxPanelWidth x kMaxPanelHeight).
QImage MakeWorkBitmap(int w, int h);
bool IsUsableZoneSize(int w, int h);

// Number of colour planes of a colour mode: 1 red, 2 red + green, 3 red + green + blue.
// Modes above 3 are capped at three planes; 0 and negative modes give none.
int PlaneCount(int colourMode);
// W x H / 8 (integer division): the size of one plane slot in an encoded page.
int PlaneSlotSize(int w, int h);
// Size of an encoded page: planes x (W x H / 8).
int EncodedPageSize(int w, int h, int colourMode);

// In place: every channel becomes 0 or 255 ("lit" above 128); mode 1 keeps red only, mode 2
// red and green, mode 3 all three. Other modes leave the bitmap unchanged.
void ReduceColours(QImage& bitmap, int colourMode);

// Packs one channel (Channels::Red/Green/Blue) as H rows of W / 8 bytes, leftmost pixel in the
// most significant bit, a bit set when the channel is not 0. Returns the bytes written;
// `dest` must hold H x (W / 8) bytes. An unknown channel writes nothing.
int PackPlane(const QImage& bitmap, int channel, uint8_t* dest);

// What the planes EncodePage packs light on the sign: each channel of the colour mode full where
// the bitmap's channel is not 0, the other channels dark. A bitmap drawn with smooth edges
// shows its edge pixels as brightly as the rest, which is how the card shows it.
QImage LitAsEncoded(const QImage& bitmap, int colourMode);

// Packs the planes of a colour mode into a zero-filled page of EncodedPageSize bytes.
// `packed` (optional) receives the number of plane bytes written. A null bitmap gives an empty
// page.
TEncodedPage EncodePage(const QImage& bitmap, int colourMode, int* packed = nullptr);

// Decodes a ".jpg" or ".bmp" file (extension compared lower-cased, and the contents must be of
// that format) through ReadPagePictureFile; any other extension, a name that is not an ordinary
// file or a decoding failure gives a null image. The result is in kWorkFormat.
QImage LoadPictureFile(const QString& path);

// Draws `source` stretched over the whole of `target` (smooth scaling); a same-size source is
// copied pixel for pixel. A null source or target is left alone.
void StretchDraw(QImage& target, const QImage& source);

// How a picture is laid over its zone.
enum class TPictureScaling : uint8_t {
  Stretch = 0,  // over the whole zone, proportions changed to match it
  Fit = 1,      // whole picture, proportions kept, black bars beside or above it
  Fill = 2,     // whole zone, proportions kept, the picture's overhang cut off
};
// Draws `source` over `target` as `scaling` says, centred; what the picture leaves free stays
// as it was (the work bitmap is black). Stretch is StretchDraw.
void ScaledDraw(QImage& target, const QImage& source, TPictureScaling scaling);
