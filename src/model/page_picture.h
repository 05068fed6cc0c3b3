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
// Transparent parts become black (the panel's background); the picture is used as stored,
// without turning it by any orientation tag. The result is in kWorkFormat; on failure it is
// null and `error` holds the reason, without a file name.
QImage DecodePagePicture(const QByteArray& bytes, QString* error, QByteArrayView onlyFormat = {});

// Reads an ordinary file (ReadInputFile, at most kMaxPictureFileSize bytes) and decodes it with
// DecodePagePicture. The error names the file.
QImage ReadPagePictureFile(const QString& path, QString* error, QByteArrayView onlyFormat = {});
