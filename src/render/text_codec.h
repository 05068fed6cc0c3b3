// The 8-bit code page of the signs' spoken text and of older text and RTF files (GBK), in one
// place. Where the system has no GBK converter, Latin-1 stands in, so bytes are never lost.
#pragma once

#include <QByteArray>
#include <QString>

QString DecodeGbk(const QByteArray& bytes);
QByteArray EncodeGbk(const QString& text);
// A text file: Unicode when a byte-order mark says so, otherwise the 8-bit code page.
QString DecodeTextFile(const QByteArray& bytes);
