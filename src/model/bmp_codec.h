// The Windows BMP images inside image-page records. The common case (24 bits per pixel,
// uncompressed, which is what we write) is read and written row by row; anything else a file
// may hold goes through Qt's decoder.
#pragma once

#include <QByteArray>
#include <QImage>

// A complete 24-bit BMP file (bottom-up rows, each padded to 4 bytes). Empty for a null image.
QByteArray EncodeBmp24(const QImage& image);
// The size of that file, 0 for a null image.
qsizetype Bmp24Size(const QImage& image);
// Writes the file into `dest`, which holds Bmp24Size(image) bytes.
void EncodeBmp24Into(const QImage& image, uint8_t* dest);
// The width and height of `bmp` when it is byte for byte what EncodeBmp24 writes for a picture
// of that size (so decoding and encoding it again gives the same bytes); an invalid size
// otherwise. Reads the header and the row padding only.
QSize PlainBmp24Size(const QByteArray& bmp);
// The picture as Format_RGB32; a null image when the bytes are not a readable BMP.
QImage DecodeBmp(const QByteArray& bmp);
