// The one way a picture file becomes a page picture. The image editor, the table editor's
// "insert picture", the command line's add-image and the program file's picture names all
// decode through here, so a picture that works in one works in all, and a bad one gets the
// same message everywhere.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

// Picture files larger than this are not read at all.
constexpr qint64 kMaxPictureFileSize = 64LL * 1024 * 1024;
// Pictures wider or taller than this are refused before decoding: a crafted header could ask
// for gigabytes.
constexpr int kMaxPictureSide = 16384;

// Decodes a BMP, JPEG or PNG picture; the format comes from the bytes, never from a file name.
// When `onlyFormat` is given ("bmp", "jpeg" or "png") any other format is refused as well.
// Transparent parts become black (the panel's background), and a photo is turned upright as
// its orientation tag says. The result is in kWorkFormat; on failure it is null and `error`
// holds the reason, without a file name: what the file is and what to use instead when the
// decoders cannot read it.
//
// A damaged picture (cut short, or one its decoder complains about) is used for the part that
// could be read and `warning` (optional) says so once, in place of the decoder's own words; a
// damaged picture of which nothing could be read is refused.
QImage DecodePagePicture(const QByteArray& bytes, QString* error, QByteArrayView onlyFormat = {},
                         QString* warning = nullptr);

// Reads an ordinary file (ReadInputFile, at most kMaxPictureFileSize bytes) and decodes it with
// DecodePagePicture. The error and the warning name the file.
QImage ReadPagePictureFile(const QString& path, QString* error, QByteArrayView onlyFormat = {},
                           QString* warning = nullptr);
