// The rich-text renderer: fitting, both layouts with their slot arithmetic, and encoding.
#include "render/rtf_decode.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <climits>

#include "model/picture_items.h"
#include "model/sys_log.h"
#include "render/rtf_io.h"

namespace {

struct Rendered {
  QImage bitmap;
  TZYRRtf item;
};

// Default hardware parameters with byte 2 set to the colour mode: mode 1 gives 128-byte pages for
// 64 x 16, and mode 2 gives 256 bytes.
THWParam Panel(int colourMode) {
  THWParam p = THWParam::Default();
  p.Bytes[2] = static_cast<uint8_t>(colourMode);
  return p;
}

// Direction is set on the item before binding, and the zone sits at the origin. The bitmap is
// copied out before the unit goes away, and the log depth must be back at 0 once rendering ends.
void Render(QTextDocument& doc, int w, int h, int mode, int direction, Rendered& out) {
  const THWParam panel = Panel(mode);
  out.item.Direction = static_cast<uint8_t>(direction);
  TRTFDecodeUnit unit;
  unit.Bind(&doc, &panel, 0, 0, w, h, &out.item);
  unit.Render();
  out.bitmap = *unit.GetBitmap();
  EXPECT_EQ(SysLogDepth(), 0);
}

// Adds an inline red block of exactly w x h pixels (its placeholder glyph is tiny).
void InsertBlock(QTextDocument& doc, QTextCursor& c, int w, int h, QRgb colour = qRgb(255, 0, 0)) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  // The name includes size and colour so different blocks get different resources; point size 1
  // keeps the placeholder from adding height beyond the image.
  const QString name = QStringLiteral("block%1x%2-%3").arg(w).arg(h).arg(colour);
  doc.addResource(QTextDocument::ImageResource, QUrl(name), img);
  QTextImageFormat f;
  f.setName(name);
  f.setFontPointSize(1);
  c.insertImage(f);
}

struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;  // right/bottom exclusive
};

// Rows are scanned top down, so top is the first lit row and bottom ends one past the last lit
// row; all four stay -1 when nothing is lit.
InkBox Ink(const QImage& img, int x0, int y0, int w, int h) {
  InkBox b;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) {
        if (b.left < 0 || x < b.left) b.left = x;
        if (b.top < 0) b.top = y;
        b.right = std::max(b.right, x + 1);
        b.bottom = y + 1;
      }
  return b;
}

// ShrunkFontSize keeps the size when the tallest ink fits, drops one point when h / tallest is
// above 0.8, and otherwise uses trunc(size * (h + 4) / tallest). For example, 20 into 16 with ink
// 32 gives 20 * 20 / 32 = 12.5, so 12.
TEST(RtfDecode, ShrinkArithmetic) {
  const struct {
    int size, h, tallest, next;
  } cases[] = {
      {20, 16, 16, 20},                    // fits
      {20, 16, 17, 19},                    // r > 0.8: one point
      {20, 16, 32, 12},                    // trunc(20 * 20 / 32)
      {20, 16, 18, 19}, {20, 30, 36, 19},  // r = 0.833
      {20, 30, 40, 17},                    // r = 0.75: trunc(20 * 34 / 40)
      {20, 30, 33, 19},                    // r = 0.9
      {20, 30, 36, 19},                    // r = 0.83
      {20, 28, 36, 17},                    // r = 0.78: trunc(20 * 32 / 36)
      {20, 28, 31, 19},                    // r = 0.9
      {20, 24, 27, 19},                    // r = 0.89

      {0, 16, 40, 1},   {-3, 16, 40, 4},  {1, 16, 40, 1},  // floor
      {2, 1, 40, 1},
  };
  // Results below 1 become 1: size 2 in a 1-row zone with ink 40 gives trunc(2 * 5 / 40) = 0,
  // which is raised to 1.
  for (const auto& c : cases) {
    EXPECT_EQ(ShrunkFontSize(c.size, c.h, c.tallest), c.next)
        << c.size << " " << c.h << " " << c.tallest;
  }
}

// With no text, both directions give one 64 x 16 page of zero bytes, and DataLength counts all 128
// of them.
TEST(RtfDecode, EmptyTextGivesOneBlackPage) {
  for (int direction : {0, 1}) {
    QTextDocument doc;
    Rendered r;
    Render(doc, 64, 16, 1, direction, r);
    EXPECT_EQ(r.bitmap.size(), QSize(64, 16));
    ASSERT_EQ(r.item.PageListCount(), 1);
    EXPECT_EQ(r.item.GetPage(0)->Data, QByteArray(128, '\0'));
    EXPECT_EQ(r.item.DataLength, 128);
  }
}

// Render with nothing bound still leaves a 1024 x 1024 bitmap; a zone of width zero yields no
// pages rather than a blank one.
TEST(RtfDecode, UnboundOrZoneless) {
  TRTFDecodeUnit unit;
  unit.Render();  // nothing bound
  EXPECT_EQ(unit.GetBitmap()->size(), QSize(1024, 1024));
  QTextDocument doc("x");
  TZYRRtf item;
  const THWParam panel = Panel(1);
  unit.Bind(&doc, &panel, 0, 0, 0, 16, &item);
  unit.Render();
  EXPECT_EQ(item.PageListCount(), 0);
  // Edges from a damaged file whose difference overflows an int.
  unit.Bind(&doc, &panel, INT_MIN, 0, INT_MAX, 16, &item);
  unit.Render();
  EXPECT_EQ(item.PageListCount(), 0);
}

// RTF \fs counts half-points, so this is red 8-point "Hi". Its left and right margins differ by at
// most one pixel, and so do its top and bottom margins.
TEST(RtfDecode, ShortWordIsCentred) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs16 Hi}", doc));
  Rendered r;
  Render(doc, 64, 32, 1, 0, r);
  ASSERT_EQ(r.bitmap.size(), QSize(64, 32));
  const InkBox b = Ink(r.bitmap, 0, 0, 64, 32);
  ASSERT_GE(b.left, 0);
  EXPECT_LE(std::abs(b.left - (64 - b.right)), 1);
  EXPECT_LE(std::abs(b.top - (32 - b.bottom)), 1);
}

// In direction 0 pages sit side by side, one per started 64 columns: 128 gives 2 and 129 gives 3.
// Blocks at least a page wide start at column 0; narrower ones are centred, so 30 starts at (64 -
// 30) / 2 = 17.
TEST(RtfDecode, WideTextFillsWholePages) {
  const struct { int width, pages; } cases[] = {{128, 2}, {129, 3}, {64, 1}, {30, 1}};
  for (const auto& c : cases) {
    QTextDocument doc;
    QTextCursor cur(&doc);
    InsertBlock(doc, cur, c.width, 8);
    Rendered r;
    Render(doc, 64, 16, 1, 0, r);
    EXPECT_EQ(r.bitmap.width(), 64 * c.pages) << c.width;
    EXPECT_EQ(r.item.PageListCount(), c.pages) << c.width;
    const InkBox b = Ink(r.bitmap, 0, 0, r.bitmap.width(), 16);
    EXPECT_EQ(b.right - b.left, c.width);
    EXPECT_EQ(b.left, c.width < 64 ? (64 - c.width) / 2 : 0);
    EXPECT_EQ(b.top, 4);  // (16 - 8) / 2
  }
}

// Direction 1 stacks pages vertically, each holding as many lines as bottoms lists. A 16-row zone
// takes one 12-row line ending at row 13; a 32-row zone takes two 10-row lines ending at rows 13
// and 27, so 4 lines fill 2 pages.
TEST(RtfDecode, VerticalSlots) {
  const struct {
    int zoneH, lineH, lines, pages;
    std::vector<int> bottoms;  // bottom row of each line within its page
  } cases[] = {
      {16, 12, 3, 3, {13}},      // c = 1, g = 2
      {32, 10, 4, 2, {13, 27}},  // c = 2, g = 4
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    QTextCursor cur(&doc);
    for (int i = 0; i < c.lines; ++i) {
      if (i > 0) {
        cur.insertBlock();  // an empty line keeps the bands apart
        cur.insertBlock();
      }
      InsertBlock(doc, cur, 8, c.lineH);
    }
    Rendered r;
    Render(doc, 32, c.zoneH, 1, 1, r);
    ASSERT_EQ(r.bitmap.size(), QSize(32, c.zoneH * c.pages)) << c.zoneH;
    ASSERT_EQ(r.item.PageListCount(), c.pages);
    for (int page = 0; page < c.pages; ++page) {
      for (size_t slot = 0; slot < c.bottoms.size(); ++slot) {
        // Lines fill slots in order, so line = page * slots + slot, and the last page may hold
        // fewer lines than slots.
        const int line = page * static_cast<int>(c.bottoms.size()) + static_cast<int>(slot);
        if (line >= c.lines) break;
        const int bottom = page * c.zoneH + c.bottoms[slot];
        // The window covers just the line's rows: ink must start exactly at its top row and end at
        // bottom, and the pixel below bottom in column 0 must be dark.
        const InkBox b = Ink(r.bitmap, 0, bottom - c.lineH + 1, 32, c.lineH);
        EXPECT_EQ(b.top, bottom - c.lineH + 1) << c.zoneH << " line " << line;
        EXPECT_EQ(b.bottom, bottom + 1) << c.zoneH << " line " << line;
        EXPECT_FALSE((r.bitmap.pixel(0, bottom + 1) & 0xFFFFFF) != 0);
      }
    }
  }
}

TEST(RtfDecode, FittingShrinksTallTextAndStopsAtOne) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs80 W\\fs40 W}", doc));
  TZYRRtf item;
  const THWParam panel = Panel(1);
  TRTFDecodeUnit unit;
  unit.Bind(&doc, &panel, 0, 0, 64, 200, &item);
  unit.Render();
  // A 200-row zone fits both W's at once, so one measuring pass suffices and LastTallestInk
  // reports their unshrunk height.
  EXPECT_EQ(unit.LastMeasurePasses(), 1);
  const int tall = unit.LastTallestInk();
  ASSERT_GT(tall, 20);
  // Half the ink height: one big step, then the text is one size throughout.
  const int h = tall / 2;
  unit.Bind(&doc, &panel, 0, 0, 64, h, &item);
  unit.Render();
  EXPECT_GE(unit.LastMeasurePasses(), 2);
  EXPECT_LE(unit.LastTallestInk(), h);
  QTextCursor c(&doc);
  c.movePosition(QTextCursor::NextCharacter);
  const double first = c.charFormat().fontPointSize();
  // The first W is 40 points (\fs80), so the shrink rule trunc(size * (h + 4) / tallest) bounds
  // its new size. The second W, once 20 points, must end at that same size.
  EXPECT_LE(first, static_cast<int>(40.0f * (h + 4) / tall));
  c.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(c.charFormat().fontPointSize(), first);
  // A zone one pixel high cannot take any glyph: fitting ends at size 1.
  unit.Bind(&doc, &panel, 0, 0, 64, 1, &item);
  unit.Render();
  c.movePosition(QTextCursor::Start);
  c.movePosition(QTextCursor::NextCharacter);
  EXPECT_EQ(c.charFormat().fontPointSize(), 1.0);
  EXPECT_EQ(item.PageListCount(), 1);
}

// A glyph too large to draw for measuring still counts as too tall and makes the text shrink.
TEST(RtfDecode, GiantGlyphStillShrinks) {
  QTextDocument doc;
  QTextCursor cur(&doc);
  QTextCharFormat f;
  f.setForeground(QColor(255, 0, 0));
  f.setFontPointSize(4000);
  cur.insertText(QStringLiteral("W"), f);
  Rendered r;
  TRTFDecodeUnit unit;
  const THWParam panel = Panel(1);
  unit.Bind(&doc, &panel, 0, 0, 64, 32, &r.item);
  unit.Render();
  // The 4000-point W needs more than one pass, its ink ends within the 32 rows, and its size falls
  // below 100 points.
  EXPECT_GE(unit.LastMeasurePasses(), 2);
  EXPECT_LE(unit.LastTallestInk(), 32);
  QTextCursor c(&doc);
  c.movePosition(QTextCursor::NextCharacter);
  EXPECT_LT(c.charFormat().fontPointSize(), 100.0);
}

TEST(RtfDecode, SingleColourMeasuresInRedButEncodesRedOnly) {
  QTextDocument doc;
  ASSERT_TRUE(ReadRtf("{\\rtf1{\\colortbl;\\red0\\green255\\blue0;}\\cf1\\fs80 W}", doc));
  Rendered r;
  TRTFDecodeUnit unit;
  const THWParam panel = Panel(1);
  unit.Bind(&doc, &panel, 0, 0, 64, 16, &r.item);
  unit.Render();
  EXPECT_GE(unit.LastMeasurePasses(), 2);  // green text was fitted too
  // Green ink is measured like red, so fitting still shrinks it, yet a single-colour page encodes
  // only red and stays 128 zero bytes.
  ASSERT_EQ(r.item.PageListCount(), 1);
  EXPECT_EQ(r.item.GetPage(0)->Data, QByteArray(128, '\0'));
}

// In mode 2 a page is two 128-byte planes, red first, then green: yellow lights both, pure red
// only the first. The centred 16 x 8 block covers rows 4 to 11 and columns 24 to 39.
TEST(RtfDecode, DualColourPlanes) {
  const struct {
    QRgb colour;
    bool red, green;
  } cases[] = {{qRgb(255, 255, 0), true, true}, {qRgb(255, 0, 0), true, false}};
  for (const auto& c : cases) {
    QTextDocument doc;
    QTextCursor cur(&doc);
    InsertBlock(doc, cur, 16, 8, c.colour);
    Rendered r;
    Render(doc, 64, 16, 2, 0, r);
    ASSERT_EQ(r.item.PageListCount(), 1);
    const QByteArray page = r.item.GetPage(0)->Data;
    ASSERT_EQ(page.size(), 256);
    EXPECT_EQ(page.left(128).count('\0') < 128, c.red);
    EXPECT_EQ(page.mid(128).count('\0') < 128, c.green);
    // Row 4 (first lit row): columns 24..39 -> bytes 3 (0xFF) and 4 (0xFF).
    EXPECT_EQ(static_cast<uint8_t>(page[4 * 8 + 3]), 0xFF);
    EXPECT_EQ(r.item.DataLength, 256);
  }
}

// A 20 x 8 block fills a 20-wide zone, so the first byte is 0xFF. The page holds 20 bytes whose
// last 4 are zero, while DataLength reports 16.
TEST(RtfDecode, OddZoneWidthEndsPagesInZeros) {
  QTextDocument doc;
  QTextCursor cur(&doc);
  InsertBlock(doc, cur, 20, 8);
  Rendered r;
  Render(doc, 20, 8, 1, 0, r);
  ASSERT_EQ(r.item.PageListCount(), 1);
  const QByteArray page = r.item.GetPage(0)->Data;
  ASSERT_EQ(page.size(), 20);
  EXPECT_EQ(page.mid(16), QByteArray(4, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(page[0]), 0xFF);
  EXPECT_EQ(r.item.DataLength, 16);
}

// The W is the 1000th character after 999 spaces and the 1001st after 1000, so only the first run
// lights a byte or makes a second page.
TEST(RtfDecode, OnlyFirstThousandCharactersAreDrawn) {
  for (int spaces : {999, 1000}) {
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontPointSize(8);
    cur.insertText(QString(spaces, QLatin1Char(' ')) + QStringLiteral("W"), red);
    Rendered r;
    Render(doc, 64, 32, 1, 1, r);
    const bool lit = r.item.GetPage(0)->Data.count('\0') < r.item.GetPage(0)->Data.size() ||
                     r.item.PageListCount() > 1;
    EXPECT_EQ(lit, spaces == 999) << spaces;
  }
}

// The log is opened in a temporary folder and closed before its file is read. The section gives
// the line count, then for each line its character count and its characters, each on its own
// tab-indented line. A log using bare LF is converted to CR LF before matching.
TEST(RtfDecode, MeasuringPassIsLogged) {
  QTemporaryDir dir;
  ASSERT_TRUE(SysLogOpen(dir.path()));
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("ab\nc"));
  Rendered r;
  Render(doc, 64, 16, 1, 0, r);
  const QString path = SysLogPath();
  SysLogClose();
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(f.readAll());
  const QString section = QStringLiteral(
      "FromRichEditCreateBitmap\r\n{\r\n\tiLineCount:2\r\n\tChar count:2\r\n\ta\r\n\tb\r\n"
      "\tChar count:1\r\n\tc\r\n}");
  QString normalised = log;
  if (!log.contains(QStringLiteral("\r\n"))) normalised.replace("\n", "\r\n");
  EXPECT_TRUE(normalised.contains(section)) << log.toStdString();
}

// Every third of the 1000 characters is CJK, and each direction is rendered twice. Timings and
// pass counts are printed, not checked; only the existence of a page is asserted.
TEST(RtfDecodeSlow, ThousandMixedCharactersRenderQuickly) {
  QString text;
  for (int i = 0; i < 1000; ++i)
    text += (i % 3 == 0) ? QChar(0x4E00 + i % 200) : QChar(u'a' + i % 26);
  for (int direction : {1, 0, 0, 1}) {
    QTextDocument doc;
    QTextCursor cur(&doc);
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    f.setFontPointSize(36);  // needs fitting into 32 pixels
    f.setFontFamilies({QStringLiteral("宋体")});
    cur.insertText(text, f);
    TZYRRtf item;
    item.Direction = static_cast<uint8_t>(direction);
    const THWParam panel = Panel(1);
    TRTFDecodeUnit unit;
    unit.Bind(&doc, &panel, 0, 0, 512, 32, &item);
    QElapsedTimer t;
    t.start();
    unit.Render();
    const qint64 ms = t.elapsed();
    std::printf("render 1000 chars into 512x32, direction %d: %lld ms, %d passes\n", direction,
                static_cast<long long>(ms), unit.LastMeasurePasses());
    EXPECT_GE(item.PageListCount(), 1);
  }
}

}  // namespace
