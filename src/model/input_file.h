// Files the operator names as input (program files, pictures, GIF and RTF documents) are read
// only when they are ordinary files. A pipe, a device or a socket would block the reader or
// feed it without end, so such names are refused before anything is opened.
#pragma once

#include <QByteArray>
#include <QString>

// Empty when `path` is an ordinary file (directly or through symbolic links) or does not exist
// (opening it then reports that); otherwise a sentence saying why it is not read.
QString CheckInputFile(const QString& path);

// Reads the whole of an ordinary file of at most `maxSize` bytes. On failure `data` is left
// empty and `error` holds a sentence for the user.
bool ReadInputFile(const QString& path, qint64 maxSize, QByteArray& data, QString& error);
