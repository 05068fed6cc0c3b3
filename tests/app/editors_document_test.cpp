// The rich-text toolbar and the two editors built on it: tables made with the Sheet menu and
// rendered into the page's screens, audio pages with their spoken-text bytes, settings and the
// text the card draws.
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>

#include "app/editors/audio_frame.h"
#include "app/editors/edit_tool_frame.h"
#include "app/editors/table_frame.h"
#include "app/property_frame.h"
#include "editor_test_helpers.h"
#include "model/bytes.h"
#include "model/public_items.h"
#include "render/grid_preview.h"
#include "render/page_refresh.h"
#include "render/rich_document.h"

namespace {

// Only direct children of the root frame are searched, so a table nested inside another frame is
// not found. A null result is how the tests check that a table has been removed.
QTextTable* FirstTable(QTextDocument& doc) {
  for (QTextFrame* frame : doc.rootFrame()->childFrames())
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  return nullptr;
}

}  // namespace

class DocumentEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Every test starts from a 64 x 32 panel in colour mode 1 with one zone covering it. Tests
    // that need a smaller zone call SetZone after this.
    host->SetPanel(64, 32, 1);
  }
};

TEST_F(DocumentEditorTest, NewTablePageShowsOneBlackScreen) {
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.resize(900, 500);  // an editor far wider than the zone adds no empty screens
  frame.show();
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(page->EncodedPageCount(), 1);
  // A new page holds exactly one encoded screen, and no pixel of its preview is lit.
  EXPECT_EQ(LitPixels(page->PreviewPages.at(0)), 0);
  EXPECT_EQ(host->preview->Item(), page);
  EXPECT_FALSE(frame.PropertyFrame()->ColourBox()->isVisibleTo(&frame));
  EXPECT_TRUE(page->SourceData.isEmpty()) << "showing a page stores nothing new";
}

TEST_F(DocumentEditorTest, SheetMenuTableWithMergedCellRendersAndIsStored) {
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  TEditToolFrame* tool = frame.Toolbar();

  // "新建表格" through the dialog seam: 3 x 4, border 2, green.
  tool->AskNewTable = [](TNewTable& t) {
    EXPECT_EQ(t.Rows, 2);
    EXPECT_EQ(t.Frame, 1);
    t = TNewTable{3, 4, 2, 1};
    return true;
  };
  tool->NewTableClick();
  QTextTable* table = tool->Editor()->textCursor().currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->columns(), 4);
  EXPECT_EQ(tool->BorderWidth(), 2);
  EXPECT_EQ(table->format().borderBrush().color(), QColor(0, 255, 0));

  // Select the first two cells of row 0 and merge them; write into the merged cell.
  QTextCursor cursor = table->cellAt(0, 0).firstCursorPosition();
  // Keeping the anchor stretches the selection from cell (0,0) to the start of cell (0,1), so
  // MergeCells joins the two cells into one cell two columns wide.
  cursor.setPosition(table->cellAt(0, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
  tool->Editor()->setTextCursor(cursor);
  tool->MergeCells();
  EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
  tool->Editor()->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
  QTest::keyClicks(tool->Editor(), QStringLiteral("WIDE"));
  // Typing only arms the 500 ms render timer. The page's SourceData is written when the timer
  // fires, which is why the next step polls.
  EXPECT_TRUE(tool->RenderTimer()->isActive());
  EXPECT_EQ(tool->RenderTimer()->interval(), 500);

  ASSERT_TRUE(WaitFor([&] { return IsRichDocument(page->SourceData); }));
  EXPECT_GT(LitPixels(tool->Bitmap()), 0);
  // The page keeps the merged cell: loading the stored document gives the same table.
  QTextDocument stored;
  // The stored bytes load back into a separate document that still has the merged cell and all 3
  // rows, so the merge is saved and not only shown.
  ASSERT_TRUE(LoadRichDocument(page->SourceData, stored));
  QTextTable* again = FirstTable(stored);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->cellAt(0, 0).columnSpan(), 2);
  EXPECT_EQ(again->rows(), 3);
  // With the caret in the table the picture is the table's size + 1, whatever else is there.
  const QSize tableSize = tool->Bitmap().size();
  QTextCursor after(tool->Editor()->document());
  after.movePosition(QTextCursor::End);
  after.insertText(QStringLiteral("a long line of text after the table, wider than it"));
  tool->Editor()->setTextCursor(after);
  // With the caret after the table, the whole document is drawn, and the long line makes the
  // picture wider than the table alone.
  ASSERT_TRUE(tool->RenderDocument());
  EXPECT_GT(tool->Bitmap().width(), tableSize.width());
  tool->Editor()->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
  // With the caret back in a cell, the picture shrinks to the table again, even though the long
  // line is still in the document.
  ASSERT_TRUE(tool->RenderDocument());
  EXPECT_NEAR(tool->Bitmap().width(), tableSize.width(), 1);  // column widths may round apart
  EXPECT_EQ(tool->Bitmap().height(), tableSize.height());

  // Text above the table: the picture is still the table itself, borders all round.
  QTextCursor top(tool->Editor()->document());
  // The cursor is at position 0, so the title goes above the table. `table` still points at the
  // same table afterwards.
  top.insertText(QStringLiteral("Title line"));
  top.insertBlock();
  tool->Editor()->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
  ASSERT_TRUE(tool->RenderDocument());
  const QImage& picture = tool->Bitmap();
  EXPECT_NEAR(picture.height(), tableSize.height(), 1);
  // The most lit pixels of one row in a band of rows: a border line.
  const auto litRow = [&](int from, int to) {
    int best = 0;
    for (int y = std::max(0, from); y <= std::min(picture.height() - 1, to); ++y) {
      int lit = 0;
      // Full colours only: what survives the colour reduction to the panel.
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb c = picture.pixel(x, y);
        // A pixel counts only if one channel reaches 128. A pure green border pixel (0,255,0)
        // counts; dim anti-aliased edges do not.
        lit += std::max({qRed(c), qGreen(c), qBlue(c)}) >= 128;
      }
      best = std::max(best, lit);
    }
    return best;
  };
  // Rows 0 to 2 and the lower half are searched separately. Each band must have a row lit across
  // more than half the width, which only a border line gives, since the title is cut off.
  const int litTop = litRow(0, 2);
  const int litBottom = litRow(picture.height() / 2, picture.height() - 1);
  EXPECT_GT(litTop, picture.width() / 2) << "the top border, not the title";
  EXPECT_GT(litBottom, picture.width() / 2) << "the bottom border";
  // Rendering also refreshes the tree caption of the page at least once.
  EXPECT_GE(host->captionsRefreshed, 1);
}

TEST_F(DocumentEditorTest, TableWiderThanTheZoneGivesScreensSideBySideOrBelow) {
  // The zone is 32 x 16 inside the 64 x 32 panel, so screens are cut to the zone size and not to
  // the panel size.
  host->SetZone(0, 0, 32, 16);
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  TEditToolFrame* tool = frame.Toolbar();
  tool->InsertTable(TNewTable{2, 6, 1, 0});
  QTextTable* table = tool->Editor()->textCursor().currentTable();
  for (int c = 0; c < 6; ++c) {
    tool->Editor()->setTextCursor(table->cellAt(0, c).firstCursorPosition());
    tool->Editor()->insertPlainText(QStringLiteral("cell%1").arg(c));
  }
  ASSERT_TRUE(tool->RenderDocument());
  const QImage& bitmap = tool->Bitmap();
  ASSERT_GT(bitmap.width(), 32);
  // Screens are counted by rounding up. A bitmap 100 pixels wide needs (100 + 31) / 32 = 4 screens
  // side by side, and one 20 pixels high needs (20 + 15) / 16 = 2 screens stacked.
  const int across = (bitmap.width() + 31) / 32;
  const int down = (bitmap.height() + 15) / 16;
  EXPECT_EQ(page->SplitDirection, 0);
  // Split direction 0 lays screens side by side, at most 30 of them.
  EXPECT_EQ(page->EncodedPageCount(), std::min(30, across));

  // Changing the box sets SplitDirection at once, but the screens are rebuilt only when the timer
  // fires, so the count is checked after the timer has stopped.
  frame.SpliteBox()->setCurrentIndex(1);
  EXPECT_EQ(page->SplitDirection, 1);
  EXPECT_TRUE(tool->RenderTimer()->isActive()) << "rebuilt 500 ms later";
  ASSERT_TRUE(WaitFor([&] { return !tool->RenderTimer()->isActive(); }));
  EXPECT_EQ(page->EncodedPageCount(), down);
}

TEST_F(DocumentEditorTest, SheetMenuRowsColumnsSplitAndDeletingAllRowsRemovesTheTable) {
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  TEditToolFrame* tool = frame.Toolbar();
  tool->InsertTable(TNewTable{2, 2, 1, 0});
  QTextTable* table = tool->Editor()->textCursor().currentTable();
  tool->InsertRow(true);
  tool->InsertColumn(false);
  // One InsertRow and one InsertColumn turn the 2 x 2 table into 3 x 3.
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->columns(), 3);

  tool->Editor()->setTextCursor(table->cellAt(1, 1).firstCursorPosition());
  // The text prompt is replaced by a function that checks its title, prompt and suggested value
  // and answers 2.
  tool->AskText = [](const QString& title, const QString& prompt, const QString& value) {
    EXPECT_EQ(title, QStringLiteral("垂直拆分"));
    EXPECT_EQ(prompt, QStringLiteral("列数:"));
    EXPECT_EQ(value, QStringLiteral("2"));
    return QStringLiteral("2");
  };
  // Splitting cell (1,1) into two adds a column to the whole table (3 to 4). The cells of that
  // column in other rows then span 2 columns so that they stay whole.
  tool->SplitCell(true);
  EXPECT_EQ(table->columns(), 4);
  EXPECT_EQ(table->cellAt(1, 1).columnSpan(), 1);
  EXPECT_EQ(table->cellAt(1, 2).columnSpan(), 1);
  EXPECT_EQ(table->cellAt(0, 1).columnSpan(), 2) << "the other rows keep their cells whole";

  // The width changes by a step: 1 + 1 = 2. A step of -5 does not go below 1.
  tool->ChangeBorderWidth(1);
  EXPECT_EQ(table->format().border(), 2);
  tool->ChangeBorderWidth(-5);
  EXPECT_EQ(tool->BorderWidth(), 1);
  tool->SetBorderColour(2);
  // Colour index 2 gives yellow (255,255,0), both for the border here and for text below.
  EXPECT_EQ(table->format().borderBrush().color(), QColor(255, 255, 0));

  QTextCursor all = table->cellAt(0, 0).firstCursorPosition();
  // The selection runs from row 0 to row 2 and so covers every row. Deleting every row deletes the
  // table itself.
  all.setPosition(table->cellAt(2, 0).firstCursorPosition().position(), QTextCursor::KeepAnchor);
  tool->Editor()->setTextCursor(all);
  tool->DeleteRows();
  EXPECT_EQ(FirstTable(*tool->Editor()->document()), nullptr);
  tool->DeleteRows();  // no table at the caret: nothing happens
}

TEST_F(DocumentEditorTest, ToolbarFollowsTheCaretAndAppliesStyles) {
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  TEditToolFrame* tool = frame.Toolbar();
  // The size box holds 16 entries.
  EXPECT_EQ(tool->SizeBox()->count(), 16);
  EXPECT_EQ(tool->ColourBox()->itemText(0), QStringLiteral("红色"));
  QTest::keyClicks(tool->Editor(), QStringLiteral("ab"));
  tool->Editor()->selectAll();
  tool->BoldButton()->click();
  tool->ApplyFontSize(QStringLiteral("x"));  // a non-number counts as 10
  tool->ApplyColour(2);
  QTextCursor c(tool->Editor()->document());
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(c.charFormat().fontPointSize(), 10);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 255, 0));
  tool->AlignButton(1)->click();
  EXPECT_TRUE(tool->Editor()->alignment() & Qt::AlignHCenter);
  // Twelve indents of 20 would give 240, but the left margin stops at 200.
  for (int i = 0; i < 12; ++i) tool->Indent(20);
  EXPECT_EQ(tool->Editor()->textCursor().blockFormat().leftMargin(), 200);

  QTextCursor start(tool->Editor()->document());
  // The caret moves away and back to position 1, so the toolbar reads the format of the bold 'a'
  // again. The checks then show that the toolbar state comes from the text and not from the last
  // click.
  tool->Editor()->setTextCursor(start);
  c.setPosition(1);
  tool->Editor()->setTextCursor(c);
  EXPECT_TRUE(tool->BoldButton()->isChecked());
  EXPECT_EQ(tool->SizeBox()->currentText(), QStringLiteral("10"));
  EXPECT_TRUE(tool->AlignButton(1)->isChecked());

  // Ctrl+Z in the editor undoes the last change, and the available redo proves that the editor's
  // undo stack recorded the changes.
  QTest::keyClick(tool->Editor(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(tool->Editor()->document()->isRedoAvailable()) << "undo works in the editor";
}

TEST_F(DocumentEditorTest, FollowingTheCaretFillsTheToolbarWithoutApplyingIt) {
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  TEditToolFrame* tool = frame.Toolbar();
  QTextDocument* doc = tool->Editor()->document();
  QTextCursor write(doc);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  bold.setFontItalic(true);
  bold.setFontUnderline(true);
  write.insertText(QStringLiteral("a"), bold);
  write.insertText(QStringLiteral("b"), QTextCharFormat());
  // The undo count is saved so the loop can show that filling the toolbar from the caret applies
  // no format. Applying a format would add undo steps.
  const int steps = doc->availableUndoSteps();
  const struct {
    int position;
    bool styled;
  } stops[] = {{1, true}, {2, false}, {0, true}, {2, false}};
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.position);
    QTextCursor caret(doc);
    caret.setPosition(stop.position);
    tool->Editor()->setTextCursor(caret);
    for (QAction* a : {tool->BoldAction(), tool->ItalicAction(), tool->UnderlineAction()})
      EXPECT_EQ(a->isChecked(), stop.styled);
  }
  EXPECT_EQ(doc->availableUndoSteps(), steps) << "the caret moving changed nothing";
  QTextCursor b(doc);
  b.setPosition(2);
  // 'b' stays plain after the caret visits, so the checked Bold action of 'a' did not spread to
  // it.
  EXPECT_NE(b.charFormat().fontWeight(), QFont::Bold);

  // Triggering the action is what applies it ("b" selected, the caret after it).
  b.setPosition(1);
  b.setPosition(2, QTextCursor::KeepAnchor);
  tool->Editor()->setTextCursor(b);
  ASSERT_FALSE(tool->BoldAction()->isChecked());
  // Only triggering the unchecked action makes the selected 'b' bold.
  tool->BoldAction()->trigger();
  QTextCursor check(doc);
  check.setPosition(2);
  EXPECT_EQ(check.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(DocumentEditorTest, InsertMenuRefusesMetafilesAndUnknownPictures) {
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  TEditToolFrame* tool = frame.Toolbar();
  const struct {
    const char* file;
    const char* message;
  } cases[] = {{"a.wmf", "Format '.WMF' No Support"},
               {"b.xyz", "Format '.XYZ' No Support / caption:Error"},
               {"c.png", "Fail To Insert File / caption:Error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    prompts.shown.clear();
    // Each file holds four bytes of junk. The .wmf file is refused by its extension and .xyz as an
    // unknown type, while the .png file passes the extension check but fails to load, so it gets a
    // different message.
    const QString path = HomeFile(QString::fromLatin1(c.file));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("junk");
    f.close();
    prompts.openFile = path;
    tool->InsertFile(3);
    // Every case shows exactly one prompt.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains(QString::fromUtf8(c.message)))
        << prompts.shown[0].toStdString();
  }
  // A real picture goes in, kept inside the document.
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  const QString pic = HomeFile(QStringLiteral("red.bmp"));
  ASSERT_TRUE(red.save(pic));
  prompts.shown.clear();
  prompts.openFile = pic;
  tool->InsertFile(3);
  EXPECT_TRUE(prompts.shown.isEmpty());
  ASSERT_TRUE(tool->RenderDocument());
  // The picture is embedded in the stored document as base64 PNG data, not kept as a reference to
  // the file on disk.
  EXPECT_TRUE(page->SourceData.contains("data:image/png;base64,"));
}

TEST_F(DocumentEditorTest, AudioPageStoresTwoByteTextAndSettings) {
  auto* page = static_cast<TZYRAudio*>(host->AddPage(Kinds::Audio));
  TAudioFrame frame(*host);
  frame.LoadPage(page, host->panel);
  // Loading an audio page sets its split direction to 1 and the panel's audio layout to 1.
  EXPECT_EQ(page->SplitDirection, 1);
  EXPECT_EQ(host->panel->AudioLayout, 1);
  EXPECT_EQ(frame.SettingBox(0)->currentText(), QStringLiteral("Mary"));
  EXPECT_EQ(frame.SettingBox(1)->currentIndex(), 5);
  EXPECT_EQ(frame.SettingBox(4)->itemText(20), QStringLiteral("Message20"));
  // The label counts stored bytes against a limit of 512.
  EXPECT_EQ(frame.LengthLabel()->text(), QStringLiteral("0/512"));

  QTest::keyClicks(frame.Toolbar()->Editor(), QStringLiteral("A"));
  frame.Toolbar()->Editor()->insertPlainText(QStringLiteral("中"));
  ASSERT_TRUE(WaitFor([&] { return !page->RawData.isEmpty(); }));
  // Every character takes two bytes, so "A" plus one CJK character make 4 bytes, matching the
  // label.
  EXPECT_EQ(page->RawData, QByteArray("\x00\x41\xD6\xD0", 4));
  EXPECT_EQ(frame.LengthLabel()->text(), QStringLiteral("4/512"));
  EXPECT_TRUE(IsRichDocument(page->SourceData));

  frame.SettingBox(0)->setCurrentIndex(3);
  frame.SettingBox(3)->setCurrentIndex(9);
  frame.SettingBox(4)->setCurrentIndex(20);
  frame.SettingBox(5)->setCurrentIndex(2);  // "32" pixels
  // Each box index is stored unchanged in its page field. The font-size setting also drives the
  // toolbar's size box, which shows 24 for index 2.
  EXPECT_EQ(page->Voice, 3);
  EXPECT_EQ(page->Volume, 9);
  EXPECT_EQ(page->WarningSound, 20);
  EXPECT_EQ(page->FontSize, 2);
  EXPECT_EQ(frame.Toolbar()->SizeBox()->currentText(), QStringLiteral("24"));

  frame.PropertyFrame()->ColourBox()->setCurrentIndex(1);  // green
  // The property colour box also moves the toolbar colour box to the same index.
  EXPECT_EQ(frame.Toolbar()->ColourBox()->currentIndex(), 1);

  // Shown again: the lists follow the page.
  frame.DetachPage();
  frame.LoadPage(page, host->panel);
  // After detaching and loading again, the boxes and the text are filled from the page's own
  // fields.
  EXPECT_EQ(frame.SettingBox(0)->currentIndex(), 3);
  EXPECT_EQ(frame.Toolbar()->SizeBox()->currentText(), QStringLiteral("24"));
  EXPECT_EQ(frame.Toolbar()->Editor()->toPlainText(), QStringLiteral("A中"));
}

TEST_F(DocumentEditorTest, AudioPagePreviewsTheTextTheCardDraws) {
  auto* page = static_cast<TZYRAudio*>(host->AddPage(Kinds::Audio));
  TAudioFrame frame(*host);
  frame.LoadPage(page, host->panel);
  // Larger letters and another colour in the editor change nothing on the sign: the card is
  // sent the plain text and draws it in its own font, in the page's colour.
  frame.Toolbar()->SizeBox()->setCurrentText(QStringLiteral("48"));
  frame.Toolbar()->Editor()->insertPlainText(QStringLiteral("Hi 中 and more words"));
  // The text has 19 characters, so at two bytes each the page is complete at 38 bytes.
  ASSERT_TRUE(WaitFor([&] { return page->RawData.size() == 38; }));
  const QRect zone(0, 0, 64, 32);
  const QImage red =
      DrawGridPreview(QStringLiteral("Hi 中 and more words"), 64, 32, ColourTable[1]);
  // The reference is drawn at 64 pixels wide with the page's colour. It is 64 rows high, so the
  // preview splits it into two 32-row screens.
  ASSERT_EQ(red.height(), 64) << "three rows: two screens";
  EXPECT_EQ(PreviewZone(*host, zone), red.copy(zone));
  EXPECT_EQ(host->preview->PageCount(), 2);
  host->preview->PageSelector()->setValue(2);
  // Selecting page 2 shows rows 32 to 63 of the reference.
  EXPECT_EQ(PreviewZone(*host, zone), red.copy(0, 32, 64, 32));

  frame.PropertyFrame()->ColourBox()->setCurrentIndex(1);  // green
  // A new colour index in the property box redraws the preview with ColourTable[2].
  EXPECT_EQ(
      PreviewZone(*host, zone),
      DrawGridPreview(QStringLiteral("Hi 中 and more words"), 64, 32, ColourTable[2]).copy(zone));
}

TEST_F(DocumentEditorTest, AudioLayoutWrapsLaterTablePagesOfThePanelAtTheZone) {
  host->SetZone(0, 0, 64, 32);
  auto* table = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  auto* audio = static_cast<TZYRAudio*>(host->AddPage(Kinds::Audio));
  TTableFrame tableFrame(*host);
  TAudioFrame audioFrame(*host);
  tableFrame.resize(700, 500);
  tableFrame.show();
  const QString words = QStringLiteral("many words that need more than one line here");
  tableFrame.LoadPage(table, host->panel);
  tableFrame.Toolbar()->Editor()->insertPlainText(words);
  ASSERT_TRUE(tableFrame.Toolbar()->RenderDocument());
  const int unwrapped = tableFrame.Toolbar()->Bitmap().width();
  // Before the audio page is loaded, the line is drawn unwrapped, wider than 84 pixels.
  EXPECT_GT(unwrapped, 84);

  audioFrame.LoadPage(audio, host->panel);
  tableFrame.LoadPage(table, host->panel);
  // Loading the audio page changes the panel's layout. Reloading the table then wraps it at 64 +
  // 20 = 84 pixels.
  EXPECT_LE(tableFrame.Toolbar()->Bitmap().width(), 84) << "wrapped at the zone width + 20";
}

TEST_F(DocumentEditorTest, SendingRebuildsTheSameScreensTheEditorMade) {
  host->SetZone(0, 0, 32, 16);
  auto* table = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.resize(900, 500);
  frame.show();
  frame.LoadPage(table, host->panel);
  frame.Toolbar()->Editor()->insertPlainText(QStringLiteral("a line longer than the zone is wide"));
  frame.Toolbar()->Editor()->textCursor().insertBlock();
  frame.Toolbar()->InsertTable(TNewTable{2, 3, 1, 1});
  frame.Toolbar()->Editor()->moveCursor(QTextCursor::Start);  // caret outside the table
  ASSERT_TRUE(frame.Toolbar()->RenderDocument());
  std::vector<QByteArray> shown;
  for (const TEncodedPage& p : table->EncodedPages) shown.push_back(p.Data);
  // More than one screen is required, so the comparison also covers how the bitmap is cut.
  ASSERT_GT(shown.size(), 1u);
  frame.DetachPage();
  // RefreshPagePictures rebuilds the screens without the editor. Byte-equal screens show that
  // sending the page yields exactly what was previewed.
  ASSERT_TRUE(RefreshPagePictures(*table, *host->panel));
  std::vector<QByteArray> sent;
  for (const TEncodedPage& p : table->EncodedPages) sent.push_back(p.Data);
  EXPECT_EQ(sent, shown);
}

TEST_F(DocumentEditorTest, TableFileSaveAndLoad) {
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  frame.Toolbar()->InsertTable(TNewTable{1, 2, 1, 0});
  ASSERT_TRUE(frame.Toolbar()->RenderDocument());
  prompts.saveFile = HomeFile(QStringLiteral("t"));
  frame.SaveButtonClick();
  // The save dialog answers "t", and the file is written as t.rvf holding exactly the page's
  // SourceData.
  EXPECT_EQ(ReadBytes(HomeFile(QStringLiteral("t.rvf"))), page->SourceData);

  auto* other = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  frame.LoadPage(other, host->panel);
  prompts.openFile = HomeFile(QStringLiteral("t.rvf"));
  // Loading the file into another page replaces that page's source and brings the table back into
  // the editor.
  frame.LoadButtonClick();
  EXPECT_EQ(other->SourceData, page->SourceData);
  EXPECT_NE(FirstTable(*frame.Toolbar()->Editor()->document()), nullptr);
}
