// Rich documents of table and audio pages, RenderDocument, and rebuilding page pictures
// from what pages store.
#include "render/rich_document.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "gif_test_data.h"
#include "link/sd_export.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "render/page_refresh.h"

namespace {

// Builds green "head" text and then a bordered 2 x 3 table. The first two cells of row 0 are
// merged and hold green "合并", and "x" sits in the cell at row 1, column 2. The table is returned
// so callers can place a caret in its cells.
QTextTable* MakeTable(QTextDocument& doc) {
  QTextCursor c(&doc);
  QTextCharFormat green;
  green.setForeground(QColor(0, 255, 0));
  c.insertText(QStringLiteral("head"), green);
  QTextTableFormat tf;
  tf.setBorder(1);
  QTextTable* table = c.insertTable(2, 3, tf);
  table->mergeCells(0, 0, 1, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("合并"), green);
  table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("x"));
  return table;
}

TEST(RichDocument, TableWithMergedCellRoundTrips) {
  QTextDocument doc;
  MakeTable(doc);
  const QByteArray stored = SaveRichDocument(doc);
  EXPECT_TRUE(stored.startsWith(kRichDocumentMagic));
  QTextDocument back;
  ASSERT_TRUE(LoadRichDocument(stored, back));
  QTextCursor c(&back);
  // The heading is the document's first block, so one NextBlock step lands in the table's first
  // cell and currentTable finds it.
  c.movePosition(QTextCursor::NextBlock);
  QTextTable* table = c.currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 3);
  const QTextTableCell merged = table->cellAt(0, 0);
  EXPECT_EQ(merged.columnSpan(), 2);
  QTextCursor cell = merged.firstCursorPosition();
  cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  EXPECT_EQ(cell.selectedText(), QStringLiteral("合并"));
  EXPECT_EQ(cell.charFormat().foreground().color(), QColor(0, 255, 0));
  // Loading the re-saved copy and saving once more must give the same bytes, so a saved document
  // is stable after one round trip.
  QTextDocument third;
  ASSERT_TRUE(LoadRichDocument(SaveRichDocument(back), third));
  EXPECT_EQ(SaveRichDocument(third), SaveRichDocument(back));
}

// Bytes in another program's format, no bytes at all, and bytes lacking kRichDocumentMagic all
// fail to load, and the earlier "stale" text must be gone afterwards rather than kept.
TEST(RichDocument, ForeignSourcesLoadEmpty) {
  for (const QByteArray& foreign :
       {QByteArray("-8 1 3\n0 0 0 $0 0 0\nRVF data"), QByteArray(), QByteArray("LUMIVOX")}) {
    QTextDocument doc;
    doc.setPlainText("stale");
    EXPECT_FALSE(LoadRichDocument(foreign, doc));
    EXPECT_TRUE(doc.isEmpty());
  }
}

// A stored document naming files must not read them: not its pictures, not its style sheets
// (think of /dev/zero or the user's own files); pictures inside the document still show.
TEST(RichDocument, StoredDocumentsReadNoFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage red(20, 20, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  ASSERT_TRUE(red.save(dir.filePath("red.png")));
  QFile css(dir.filePath("style.css"));
  ASSERT_TRUE(css.open(QIODevice::WriteOnly));
  css.write("p { color: #00ff00; }");
  css.close();
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
  }
  // A file URL and a bare path to the red picture must not draw it; only the inline data URL,
  // which carries the PNG bytes itself, may.
  const struct {
    QByteArray picture;
    bool shown;
  } cases[] = {{QUrl::fromLocalFile(dir.filePath("red.png")).toEncoded(), false},
               {dir.filePath("red.png").toUtf8(), false},
               {"data:image/png;base64," + png.toBase64(), true}};
  for (const auto& c : cases) {
    // Every case shares a head linking the style sheet by its absolute path; if that sheet were
    // read, the paragraph text would turn green.
    const QByteArray stored = kRichDocumentMagic + "<html><head><link rel=\"stylesheet\" " +
                              "type=\"text/css\" href=\"" + dir.filePath("style.css").toUtf8() +
                              "\"></head><body><p>A<img src=\"" + c.picture +
                              "\"></p></body></html>";
    QTextDocument doc;
    ASSERT_TRUE(LoadRichDocument(stored, doc));
    QTextCursor first(&doc);
    // Stepping over "A" makes charFormat report the format of that first character.
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_NE(first.charFormat().foreground().color(), QColor(0, 255, 0));
    QImage got;
    ASSERT_TRUE(
        RenderDocument(doc, TRenderOptions{},
                       [&](const QImage& b, const QByteArray&, const QByteArray&) { got = b; }));
    // The picture is 20 x 20, so 400 or more pure red pixels means it was drawn.
    int redPixels = 0;
    for (int y = 0; y < got.height(); ++y)
      for (int x = 0; x < got.width(); ++x) redPixels += got.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(redPixels >= 400, c.shown) << c.picture.left(60).constData();
  }
}

// Each character becomes two bytes: ASCII as a zero byte then the character, "中" as D6 D0, and a
// line break as the pairs for CR and LF.
TEST(RichDocument, SpokenTextBytes) {
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("A中"));
  EXPECT_EQ(SpokenTextStream(doc), QByteArray("\x00\x41\xD6\xD0", 4));
  doc.setPlainText(QStringLiteral("a\nb"));
  EXPECT_EQ(SpokenTextStream(doc), QByteArray("\0a\0\r\0\n\0b", 8));
  doc.setPlainText(QString(85, QLatin1Char('x')));
  EXPECT_EQ(SpokenTextStream(doc).size(), (85 + 2) * 2);  // cut into lines of 80 and 5
  // 79 x's, a space and "yy zz" make 85 characters; the only space within the first 80 is at index
  // 79, so the second line starts at "yy" and keeps its inner space.
  doc.setPlainText(QString(79, QLatin1Char('x')) + QStringLiteral(" yy zz"));
  QByteArray wrapped;  // cut at the last space within 80 characters, the space dropped
  for (char c : QByteArray(79, 'x') + "\r\nyy zz") wrapped += QByteArray(1, '\0') + c;
  EXPECT_EQ(SpokenTextStream(doc), wrapped);
}

TEST(RichDocument, RenderSizes) {
  QTextDocument doc;
  QTextTable* table = MakeTable(doc);
  QImage got;
  QByteArray plain, source;
  // The callback receives the picture, the text as two-byte units and the saved source; each call
  // overwrites all three.
  auto keep = [&](const QImage& b, const QByteArray& p, const QByteArray& s) {
    got = b;
    plain = p;
    source = s;
  };
  TRenderOptions inTable;
  inTable.Zone = TZoneRect{0, 0, 64, 32};
  // With the caret in the table's bottom-right cell the picture is tableHeight tall; placing the
  // caret at 0, in the heading, must give a taller picture.
  inTable.CaretPosition = table->cellAt(1, 2).firstPosition();
  ASSERT_TRUE(RenderDocument(doc, inTable, keep));
  const int tableWidth = got.width();
  const int tableHeight = got.height();
  // The source handed back equals SaveRichDocument's output, and the plain text holds "head" as
  // zero-prefixed bytes.
  EXPECT_EQ(source, SaveRichDocument(doc));
  EXPECT_TRUE(plain.contains(QByteArray("\0h\0e\0a\0d", 8)));
  TRenderOptions outside = inTable;
  outside.CaretPosition = 0;
  ASSERT_TRUE(RenderDocument(doc, outside, keep));
  EXPECT_GT(got.height(), tableHeight);  // the heading line is above the table
  EXPECT_GE(got.width(), tableWidth - 1);
  TRenderOptions audio;
  audio.Zone = TZoneRect{0, 0, 64, 16};
  audio.AudioLayout = true;
  QTextDocument text;
  text.setPlainText(QStringLiteral("some words that wrap at the zone"));
  ASSERT_TRUE(RenderDocument(text, audio, keep));
  // In the audio layout this 64-wide zone gives a picture 84 wide, and the wrapped text needs more
  // than the zone's 16 rows.
  EXPECT_EQ(got.width(), 84);
  EXPECT_GT(got.height(), 16);
  // Text without a colour of its own is painted red on black.
  bool red = false;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) red = red || qRed(got.pixel(x, y)) > 200;
  EXPECT_TRUE(red);
}

// Every refresh test renders into one 64 x 16 zone at the origin, since the partition is cleared
// before that zone is added.
struct RefreshFixture : ::testing::Test {
  RefreshFixture() {
    panel.HWParam.Bytes[0] = 8;  // 64 x 16
    panel.HWParam.Bytes[1] = 2;
    panel.HWParam.Bytes[2] = 1;
    panel.Partition.Clear();
    panel.Partition.Add(0, 0, 64, 16);
  }
  TZYRPanel panel;
};

// A fresh rich text item still gets at least one page with some non-zero byte, and refreshing
// leaves its Document equal to DefaultDocument.
TEST_F(RefreshFixture, RichTextPageIsRendered) {
  TZYRRtf rtf;
  ASSERT_TRUE(RefreshPagePictures(rtf, panel));
  ASSERT_GE(rtf.PageListCount(), 1);
  EXPECT_LT(rtf.GetPage(0)->Data.count('\0'), rtf.GetPage(0)->Data.size());
  EXPECT_EQ(rtf.Document, TZYRRtf::DefaultDocument());
}

// Source bytes the loader rejects stay untouched, and the single page is 128 zero bytes, the size
// of a blank 64 x 16 single-colour page.
TEST_F(RefreshFixture, ForeignTableSourceIsKeptAndShownBlank) {
  TZYRTable table;
  table.Kind = Kinds::Table;
  const QByteArray foreign("-8 1 3\nsome other program's document\x01\x02\xff");
  table.SourceData = foreign;
  ASSERT_TRUE(RefreshPagePictures(table, panel));
  EXPECT_EQ(table.SourceData, foreign);
  ASSERT_EQ(table.EncodedPageCount(), 1);
  EXPECT_EQ(table.EncodedPages[0].Data, QByteArray(128, '\0'));
}

TEST_F(RefreshFixture, AudioAndGifPages) {
  TZYRAudio audio;
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("A中"));
  audio.SourceData = SaveRichDocument(doc);
  // Refreshing an audio item stores the spoken bytes of its text in RawData, sets SplitDirection
  // and the panel's AudioLayout to 1, and leaves the source as it was.
  ASSERT_TRUE(RefreshPagePictures(audio, panel));
  EXPECT_EQ(audio.RawData, QByteArray("\x00\x41\xD6\xD0", 4));
  EXPECT_EQ(audio.SplitDirection, 1);
  EXPECT_EQ(panel.AudioLayout, 1);
  EXPECT_GE(audio.EncodedPageCount(), 1);
  EXPECT_EQ(audio.SourceData, SaveRichDocument(doc));

  TZYRGif gif;
  gif.SourceData = gif_test::MakeAnimatedGif(5);
  gif.Props.Stay() = 7;
  // A GIF item gets one page per frame, five here, and keeps both its Stay value and its source
  // bytes.
  ASSERT_TRUE(RefreshPagePictures(gif, panel));
  EXPECT_EQ(gif.EncodedPageCount(), 5);
  EXPECT_EQ(gif.Props.Stay(), 7);
  EXPECT_EQ(gif.SourceData, gif_test::MakeAnimatedGif(5));
  TZYRGif empty;
  ASSERT_TRUE(RefreshPagePictures(empty, panel));
  EXPECT_EQ(empty.EncodedPageCount(), 1);  // one black page
}

TEST_F(RefreshFixture, ExportRendersRichTextPages) {
  panel.Units.AddItem(Kinds::Rtf);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString without = dir.filePath("without.sd");
  const QString with = dir.filePath("with.sd");
  ExportToFile(panel, without);
  ASSERT_TRUE(ExportToFile(panel, with, PagePicturesHook()));
  QFile a(without), b(with);
  // The export without the page hook is not checked; if it wrote no file, its size counts as zero.
  const qint64 plainSize = a.exists() ? a.size() : 0;
  // After the hooked export, the panel's only unit, added as Kinds::Rtf, must be a TZYRRtf holding
  // at least one rendered page.
  auto* rtf = dynamic_cast<TZYRRtf*>(panel.Units.Get(0));
  ASSERT_NE(rtf, nullptr);
  ASSERT_GE(rtf->PageListCount(), 1);
  // Each rendered page adds one frame (a 64 x 16 single-colour page is 128 bytes).
  EXPECT_EQ(b.size(), plainSize + 2048 * rtf->PageListCount());
}

}  // namespace
