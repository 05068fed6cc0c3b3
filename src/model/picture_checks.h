// Checks on picture files from outside that the decoders do not make for us: a file cut short,
// the block structure of a GIF, and the decoders' own complaints.
//
// Picture decoders (libpng and libjpeg behind Qt's image plug-ins) report damage as Qt warnings
// in their own words ("Corrupt JPEG data: ...", "Invalid JPEG file structure: ..."). While a
// TDecoderMessages lives, every decoder message is caught instead of printed, so that the caller
// can say once, in words a person can act on, that the picture is damaged. Only warnings count
// as damage: libpng's remarks come as information ("libpng warning: iCCP: known incorrect sRGB
// profile") about pictures that read whole. Every other message goes on to the handler
// installed before. User-interface thread only, like all decoding.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>
#include <vector>

class TDecoderMessages {
 public:
  TDecoderMessages();
  ~TDecoderMessages();
  TDecoderMessages(const TDecoderMessages&) = delete;
  TDecoderMessages& operator=(const TDecoderMessages&) = delete;

  // True when a decoder warned of damage while this catcher was active.
  bool Caught() const { return !messages_.isEmpty(); }
  const QStringList& Messages() const { return messages_; }

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

  QtMessageHandler previous_ = nullptr;
  TDecoderMessages* outer_ = nullptr;
  QStringList messages_;
};

// True for a message that a picture decoder wrote about the picture it reads.
bool IsDecoderMessage(const QMessageLogContext& context, const QString& message);
// True for the kinds of decoder message that tell of damage (warnings, not information).
bool IsDamageMessage(QtMsgType type);

// True when a BMP, PNG, JPEG or GIF file plainly ends before its picture does (a download or
// copy cut short). Some decoders fill the missing part silently; this tells them all apart the
// same way.
bool PictureEndsEarly(const QByteArray& bytes);

// What a picture file is, from its header alone, in words a person knows from the save dialog
// of a picture program: "16-bit PNG with transparency", "BMP with a V3 header, 4-bit,
// RLE-compressed", "progressive JPEG in CMYK". Empty for bytes of no known picture format.
QString DescribePictureFile(const QByteArray& bytes);

// The message for a picture the decoders could not read: what it is and what works instead.
QString UnreadablePictureMessage(const QByteArray& bytes);

// The one warning about a damaged picture, the same in the window and on the command line.
QString DamagedPictureWarning();

// The block structure of a GIF file, walked without decoding any picture. Every count and
// length comes from the file, so the walk stops at the first block that does not fit.
struct TGifLayout {
  bool valid = false;               // a GIF signature and a complete screen descriptor
  bool complete = false;            // the trailer was reached with every block whole
  bool brokenBlock = false;         // a byte that starts no GIF block where a block belongs
  bool restoresBackground = false;  // some frame is disposed of by restoring the background
  // Offsets just past each frame's image data, in file order.
  std::vector<qsizetype> frameEnds;
};
TGifLayout ScanGif(const QByteArray& gif);
