// RTF bytes to and from QTextDocument: the subset a rich-text page uses (fonts with code pages,
// colours, size, bold/italic/underline/strike, paragraphs with alignment and left indent, tabs
// and line breaks, Unicode escapes). RTF arrives from program files and user files, so the
// reader bounds its input, its nesting and every number, and never fails hard: it keeps the
// text it could read.
#pragma once

#include <QByteArray>

class QTextDocument;

// Bytes past this size are ignored by the reader.
constexpr qsizetype kRtfMaxInput = 8 * 1024 * 1024;
// Groups nested deeper than this keep the formatting of the group at the limit.
constexpr int kRtfMaxDepth = 128;

// Replaces the content of `doc` with the RTF document. Returns false (and leaves `doc` empty)
// when the bytes do not start like an RTF document ("{\rtf" after optional white space).
bool ReadRtf(const QByteArray& rtf, QTextDocument& doc);

// The document as RTF: code page 936, a font table, a colour table and \uN? for every
// character outside ASCII, one \par per paragraph.
QByteArray WriteRtf(const QTextDocument& doc);
