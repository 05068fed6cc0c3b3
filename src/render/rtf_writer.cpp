// The RTF writer: a QTextDocument as RTF that the reader in rtf_io.cpp and other word
// processors read back (code page 936, a font table, a colour table, \uN? for non-ASCII).
#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <vector>

#include "render/rtf_io.h"
#include "render/text_codec.h"

namespace {

void appendEscapedText(QByteArray& out, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == 0x2028 || c == '\n' || c == 0x2029) {
      out += "\\line ";
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // other control characters carry nothing printable
    } else {
      out += "\\u" + QByteArray::number(static_cast<int16_t>(c)) + '?';
    }
  }
}

// In the font table a ';' ends a name, so ASCII names lose ';', braces and backslash. Names with
// any non-ASCII character are encoded as GBK instead, and high bytes and those four specials
// become lowercase \'hh escapes, for example byte 0xD6 becomes \'d6.
QByteArray fontNameBytes(const QString& name) {
  QByteArray out;
  bool ascii = true;
  for (QChar c : name) ascii = ascii && c.unicode() < 0x80;
  if (ascii) {
    for (QChar c : name)
      if (c != ';' && c != '{' && c != '}' && c != '\\') out += static_cast<char>(c.unicode());
    return out;
  }
  const QByteArray bytes = EncodeGbk(name);
  for (char b : bytes) {
    const auto u = static_cast<uint8_t>(b);
    if (u >= 0x80 || b == ';' || b == '{' || b == '}' || b == '\\')
      out += "\\'" + QByteArray::number(u, 16).rightJustified(2, '0');
    else
      out += b;
  }
  return out;
}

}  // namespace

// The body is built first, collecting fonts and colours as fragments are visited; only then is the
// header with both tables written and the body appended.
QByteArray WriteRtf(const QTextDocument& doc) {
  QStringList fonts;
  std::vector<QColor> colours;  // index 0 is the automatic colour
  QByteArray body;
  const QFont defaultFont = doc.defaultFont();

  // Returns a family's position in the font table, appending it on first use; names must match
  // exactly.
  auto fontIndex = [&](const QString& name) {
    qsizetype i = fonts.indexOf(name);
    if (i < 0) {
      fonts.append(name);
      i = fonts.size() - 1;
    }
    return static_cast<int>(i);
  };
  // Colours are matched on rgb() and numbered from 1, because entry 0 of \colortbl is the empty
  // automatic colour; \cfN therefore refers to colours[N-1].
  auto colourIndex = [&](const QColor& c) {
    for (size_t i = 0; i < colours.size(); ++i)
      if (colours[i].rgb() == c.rgb()) return static_cast<int>(i) + 1;
    colours.push_back(c);
    return static_cast<int>(colours.size());
  };
  // Registered before any fragment so the default family is font 0, which \deff0 in the header
  // names.
  fontIndex(defaultFont.family());

  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat bf = block.blockFormat();
    body += "\\pard";
    // Only horizontal bits count; centre wins over right and justify, and no alignment bit gives
    // \ql.
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
      body += "\\qc";
    else if (a & Qt::AlignRight)
      body += "\\qr";
    else if (a & Qt::AlignJustify)
      body += "\\qj";
    else
      body += "\\ql";
    // The left margin is written at 15 twips per unit, rounded, so a margin of 20 gives \li300.
    const int li = static_cast<int>(bf.leftMargin() * 15.0 + 0.5);
    if (li > 0) body += "\\li" + QByteArray::number(li);
    // This space ends the last control word so the text that follows is not read as part of it.
    body += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      const QStringList families = f.fontFamilies().toStringList();
      const QString family = families.isEmpty() ? defaultFont.family() : families.first();
      double pt = f.fontPointSize();
      // The size falls back from the fragment to the document default to 12 pt; \fs counts
      // half-points, so 10.5 pt gives \fs21, never below 2.
      if (pt <= 0) pt = defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF() : 12.0;
      // Only an explicit, non-empty foreground brush gets a table colour; otherwise \cf0 keeps the
      // reader's automatic colour.
      const int colour =
          f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush
              ? colourIndex(f.foreground().color())
              : 0;
      // \plain resets every character property, so each fragment states its full format and no
      // switch-off words are needed.
      body += "\\plain\\f" + QByteArray::number(fontIndex(family)) + "\\fs" +
              QByteArray::number(std::max(2, static_cast<int>(pt * 2 + 0.5))) + "\\cf" +
              QByteArray::number(colour);
      // DemiBold and heavier weights are written as bold.
      if (f.fontWeight() >= QFont::DemiBold) body += "\\b";
      if (f.fontItalic()) body += "\\i";
      if (f.fontUnderline()) body += "\\ul";
      if (f.fontStrikeOut()) body += "\\strike";
      body += ' ';
      appendEscapedText(body, frag.text());
    }
    body += "\\par\r\n";
  }

  // \ansicpg936 declares GBK, matching the \fcharset134 bytes that fontNameBytes writes for
  // non-ASCII names.
  QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl";
  for (qsizetype i = 0; i < fonts.size(); ++i) {
    bool ascii = true;
    for (QChar c : fonts[i]) ascii = ascii && c.unicode() < 0x80;
    out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (ascii ? "0 " : "134 ") +
           fontNameBytes(fonts[i]) + ";}";
  }
  out += "}\r\n{\\colortbl ;";
  for (const QColor& c : colours)
    out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
           "\\blue" + QByteArray::number(c.blue()) + ';';
  out += "}\r\n\\viewkind4\\uc1";
  out += body;
  out += "}\r\n";
  return out;
}
