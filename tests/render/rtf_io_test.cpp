// RTF reader and writer: the rich-text page's default document, Chinese text in both escape
// forms, formatting, round trips and hostile input.
#include "render/rtf_io.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "model/picture_items.h"

namespace {

// Builds the rich-text page's default document byte for byte. It is one red paragraph reading
// Welcome in the first font at \fs40, with a second font whose name is given as code-page escapes,
// CRLF line ends and a trailing zero byte.
QByteArray DefaultRichTextDocument() {
  QByteArray d;
  d += "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fswiss\\fprq2"
       "\\fcharset0 Arial Black;}{\\f1\\fmodern\\fprq6\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n";
  d += "{\\colortbl ;\\red255\\green0\\blue0;}\r\n";
  d += "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\cf1\\f0\\fs40 "
       "Welcome\\lang2052\\f1\\fs20\\par\r\n";
  d += "}\r\n";
  // The zero byte is part of the document, so the size check of 295 counts it.
  d += '\0';
  return d;
}

// One fragment of a document: its text and the character format shared by all of it.
struct Run {
  QString text;
  QTextCharFormat format;
};

// Walks the blocks in order and keeps each fragment of each block. Qt starts a new fragment
// wherever the character format changes, so each entry is one run of uniform formatting. Block
// separators never appear in the text.
std::vector<Run> Runs(const QTextDocument& doc) {
  std::vector<Run> runs;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  return runs;
}

// \fs counts half-points, so \fs40 gives 20 points. Entry 0 of the colour table is empty, so \cf1
// is red. The \f1\fs20 after the word formats no text, so exactly one run must result.
void ExpectWelcome(const QTextDocument& doc) {
  EXPECT_EQ(doc.toPlainText(), QStringLiteral("Welcome"));
  const auto runs = Runs(doc);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].format.foreground().color(), QColor(255, 0, 0));
  EXPECT_DOUBLE_EQ(runs[0].format.fontPointSize(), 20.0);
  EXPECT_EQ(runs[0].format.fontFamilies().toStringList(), QStringList{"Arial Black"});
}

TEST(RtfRead, DefaultDocumentIsRedWelcomeAt20Points) {
  const QByteArray rtf = DefaultRichTextDocument();
  ASSERT_EQ(rtf.size(), 295);
  // DefaultDocument() must return exactly these bytes, the trailing zero included.
  EXPECT_EQ(TZYRRtf::DefaultDocument(), rtf);
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  ExpectWelcome(doc);
}

// Read, write and read again must lose nothing. Writing the second document must give the same
// bytes as writing the first, so repeated saves do not drift.
TEST(RtfRead, DefaultDocumentRoundTripsThroughWriter) {
  QTextDocument first, second, third;
  ASSERT_TRUE(ReadRtf(DefaultRichTextDocument(), first));
  const QByteArray written = WriteRtf(first);
  EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg936"));
  ASSERT_TRUE(ReadRtf(written, second));
  ExpectWelcome(second);
  EXPECT_EQ(WriteRtf(second), written);
  ASSERT_TRUE(ReadRtf(WriteRtf(second), third));
  ExpectWelcome(third);
}

TEST(RtfRead, ChineseInCodePageBytesAndUnicodeEscapes) {
  const struct {
    const char* name;
    QByteArray rtf;
  } cases[] = {
      {"gbk bytes",
       "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}"
       "\\f0 \\'d6\\'d0\\'ce\\'c4A\\par}"},
      {"unicode", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\uc1\\f0 \\u20013?\\u25991?A}"},
      {"unicode uc2", "{\\rtf1\\ansi\\uc2\\u20013\\'d6\\'d0\\u25991\\'ce\\'c4A}"},
      {"negative", "{\\rtf1\\ansi\\u-20000?\\u20013?\\u25991?A}"},
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(c.rtf, doc)) << c.name;
    QString expect = QStringLiteral("中文A");
    if (QByteArray(c.name) == "negative") expect.prepend(QChar(static_cast<char16_t>(45536)));
    EXPECT_EQ(doc.toPlainText(), expect) << c.name;
  }
  // The font name written in code-page escapes must come back decoded into the family checked
  // below, not as raw bytes.
  QTextDocument doc;
  ReadRtf(cases[0].rtf, doc);
  EXPECT_EQ(Runs(doc)[0].format.fontFamilies().toStringList(), QStringList{QStringLiteral("宋体")});
}

TEST(RtfRead, FormattingAndParagraphs) {
  const QByteArray rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
      "{\\colortbl;\\red0\\green255\\blue0;\\red255\\green255\\blue0;}"
      "\\pard\\qc\\li300 \\b bold\\b0 \\i it\\i0 {\\ul under}\\strike st\\strike0\\par"
      "\\pard\\qr\\f1\\fs30\\cf2 a\\tab b\\line c\\par"
      "\\pard\\qj\\cf1 {\\*\\unknown hidden}{\\info{\\title T}}x\\'e9}";
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf(rtf, doc));
  ASSERT_EQ(doc.blockCount(), 3);
  EXPECT_EQ(doc.begin().text(), QStringLiteral("bolditunderst"));
  EXPECT_EQ(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
  // \li is in twips: 300 twips give a left margin of 20, one unit per 15 twips.
  EXPECT_DOUBLE_EQ(doc.begin().blockFormat().leftMargin(), 20.0);
  const auto runs = Runs(doc);
  EXPECT_EQ(runs[0].text, "bold");
  EXPECT_EQ(runs[0].format.fontWeight(), QFont::Bold);
  EXPECT_TRUE(runs[1].format.fontItalic());
  EXPECT_TRUE(runs[2].format.fontUnderline());
  EXPECT_TRUE(runs[3].format.fontStrikeOut());
  const QTextBlock second = doc.begin().next();
  // \tab becomes a tab and \line a line separator, U+2028, inside the same block rather than a new
  // paragraph.
  EXPECT_EQ(second.text(), QStringLiteral("a\tb") + QChar(0x2028) + "c");
  EXPECT_EQ(second.blockFormat().alignment(), Qt::AlignRight);
  const QTextCharFormat f = second.begin().fragment().charFormat();
  // \fs30 is 30 half-points, that is 15 points.
  EXPECT_DOUBLE_EQ(f.fontPointSize(), 15.0);
  EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Courier New"});
  EXPECT_EQ(f.foreground().color(), QColor(255, 255, 0));
  const QTextBlock third = second.next();
  EXPECT_EQ(third.text(), QStringLiteral("x\u00e9"));
  EXPECT_EQ(third.blockFormat().alignment(), Qt::AlignJustify);
  EXPECT_EQ(third.begin().fragment().charFormat().foreground().color(), QColor(0, 255, 0));
}

TEST(RtfRead, WriterKeepsFormattingAndEscapes) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  red.setFontFamilies({QStringLiteral("宋体")});
  red.setFontPointSize(9);
  red.setFontItalic(true);
  c.insertText(QStringLiteral("a{b}\\中\t"), red);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  centred.setLeftMargin(40);
  c.insertBlock(centred);
  QTextCharFormat green;
  green.setForeground(QColor(0, 255, 0));
  green.setFontPointSize(20);
  green.setFontWeight(QFont::Bold);
  green.setFontUnderline(true);
  // The emoji is a surrogate pair of two UTF-16 units that must come back with the plain text
  // unchanged.
  c.insertText(QStringLiteral("😀z"), green);
  const QByteArray rtf = WriteRtf(doc);
  EXPECT_TRUE(rtf.contains("\\u20013?"));
  EXPECT_TRUE(rtf.contains("\\fcharset134 \\'cb\\'ce\\'cc\\'e5;"));
  QTextDocument back;
  ASSERT_TRUE(ReadRtf(rtf, back));
  EXPECT_EQ(back.toPlainText(), doc.toPlainText());
  const auto runs = Runs(back);
  // One run per block, because each block's text was inserted with a single format.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].format.foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(runs[0].format.fontFamilies().toStringList(), QStringList{QStringLiteral("宋体")});
  EXPECT_DOUBLE_EQ(runs[0].format.fontPointSize(), 9.0);
  EXPECT_TRUE(runs[0].format.fontItalic());
  EXPECT_EQ(runs[1].format.fontWeight(), QFont::Bold);
  EXPECT_TRUE(runs[1].format.fontUnderline());
  EXPECT_EQ(back.begin().next().blockFormat().alignment(), Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(back.begin().next().blockFormat().leftMargin(), 40.0);
}

// Input without the RTF signature is refused, and the target is emptied rather than left holding
// its old text.
TEST(RtfRead, NotRtfGivesEmptyDocument) {
  QTextDocument doc;
  doc.setPlainText("old");
  EXPECT_FALSE(ReadRtf("hello", doc));
  EXPECT_TRUE(doc.isEmpty());
  EXPECT_FALSE(ReadRtf(QByteArray(), doc));
}

// Damaged input must read without crashing and keep the text around the damage.
TEST(RtfRead, HostileInputKeepsReadableText) {
  const struct {
    QByteArray rtf;
    QString text;
  } cases[] = {
      {"{\\rtf1 abc", "abc"},                                         // truncated
      {"{\\rtf1 abc}}}}def", "abc"},                                  // unbalanced close
      {"{\\rtf1 " + QByteArray(100000, '{') + "deep", "deep"},        // deep nesting
      {"{\\rtf1\\fs99999999999999999999 x\\u99999999999 yz}", "xz"},  // huge numbers
      {"{\\rtf1\\" + QByteArray(1000, 'a') + " z}", "z"},             // long control word
      {"{\\rtf1\\ansicpg936 \\'ff\\'\\'g1}", ""},                     // bad code page bytes
      {"{\\rtf1 a{\\*\\x\\bin2 }}}b\\bin3 {{{c\\bin99999}", "abc"},   // binary data skipped
      {"{\\rtf1\\uc9999\\u20013 abcdefghijklmnopqrstu}", "中qrstu"},  // \uc clamped to 16
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    ReadRtf(c.rtf, doc);
    // Cases with an empty expectation only check that reading returns.
    if (!c.text.isEmpty()) {
      // The first 40 bytes are enough to tell the cases apart without printing 100000 braces.
      EXPECT_EQ(doc.toPlainText(), c.text) << c.rtf.left(40).constData();
    }
  }
}

// Many short runs in one paragraph: each insertion used to re-lay out the whole paragraph
// (200 KB took 40 s); the read must stay linear.
TEST(RtfFuzzSlow, ManyRunsInOneParagraphReadQuickly) {
  // Each unit is 12 bytes and two characters. The 7 header bytes plus 34133 units pass 400 KB,
  // giving 68266 characters plus the final separator, above the 60000 checked.
  QByteArray rtf = "{\\rtf1 ";
  while (rtf.size() < 400 * 1024) rtf += "{\\b a}{\\i b}";
  rtf += "}";
  QTextDocument doc;
  QElapsedTimer timer;
  timer.start();
  ReadRtf(rtf, doc);
  EXPECT_LT(timer.elapsed(), 10000);
  // The text has no \par, so everything must land in a single block.
  EXPECT_EQ(doc.blockCount(), 1);
  EXPECT_GT(doc.characterCount(), 60000);
}

// Reads every prefix of a valid document and many randomly mutated copies. Only crashes or hangs
// count as failures.
TEST(RtfFuzzSlow, TruncationsAndMutationsNeverCrash) {
  const QByteArray base = DefaultRichTextDocument() +
                          "{\\rtf1{\\fonttbl{\\f0\\fcharset134 x;}}\\f0\\'d6\\'d0\\u20013?\\par}";
  for (qsizetype n = 0; n <= base.size(); ++n) {
    QTextDocument doc;
    ReadRtf(base.left(n), doc);
  }
  // A fixed seed repeats the same mutations on every run, so a failure reproduces.
  QRandomGenerator rng(1234);
  for (int round = 0; round < 10000; ++round) {
    QByteArray m = base;
    const int edits = 1 + rng.bounded(8);
    for (int e = 0; e < edits; ++e) {
      // At most 8 edits remove at most 4 bytes each, far fewer than base holds, so the size passed
      // here stays positive.
      const int at = rng.bounded(static_cast<int>(m.size()));
      switch (rng.bounded(3)) {
        case 0:
          m[at] = static_cast<char>(rng.bounded(256));
          break;
        case 1:
          // The literal holds 26 characters, so bounded(26) picks one of its syntax characters and
          // never the terminating zero.
          m.insert(at, "{\\'\\u-99999999\\*\\fonttbl;}"[rng.bounded(26)]);
          break;
        default:
          m.remove(at, 1 + rng.bounded(4));
          break;
      }
    }
    QTextDocument doc;
    ReadRtf(m, doc);
  }
  // Random bytes behind the RTF signature, biased towards the syntax characters.
  const char alphabet[] = "{}\\'*;0123456789-abfuxcs ";
  for (int round = 0; round < 500; ++round) {
    QByteArray m = "{\\rtf1";
    const int n = rng.bounded(3000);
    for (int i = 0; i < n; ++i)
      m += rng.bounded(2) ? alphabet[rng.bounded(static_cast<int>(sizeof alphabet) - 1)]
                          : static_cast<char>(rng.bounded(256));
    QTextDocument doc;
    ReadRtf(m, doc);
  }
}

}  // namespace
