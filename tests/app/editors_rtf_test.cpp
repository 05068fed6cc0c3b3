// The rich-text editor: its default pages, typing committed through the renderer, the RTF the
// page stores, the layout list, the font dialog, the colour, pasting and the 16-bit size limit.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "app/editors/rtf_frame.h"
#include "app/property_frame.h"
#include "editor_test_helpers.h"
#include "model/page_bitmap.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "render/page_refresh.h"
#include "render/rtf_io.h"

namespace {

// Decodes the page's stored RTF into a fresh document, so checks see what was stored rather than
// what the editor shows.
QString StoredText(const TZYRRtf& page) {
  QTextDocument doc;
  ReadRtf(page.Document, doc);
  return doc.toPlainText();
}

// Builds RTF through WriteRtf in red at 12 points, optionally bold. Because the writer is the same
// one, the overhead measured for the size-limit test matches.
QByteArray RtfOf(const QString& text, bool bold = false) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat format;
  format.setForeground(QColor(Qt::red));
  format.setFontPointSize(12);
  if (bold) format.setFontWeight(QFont::Bold);
  cursor.insertText(text, format);
  return WriteRtf(doc);
}

}  // namespace

// Each test gets a 64x16 one-plane panel, a new rich-text page and a frame built on *host.
// TearDown destroys the frame before the base fixture's TearDown runs.
class RtfEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    host->SetPanel(64, 16, 1);
    page = static_cast<TZYRRtf*>(host->AddPage(Kinds::Rtf));
    frame = std::make_unique<TRTFFrame>(*host);
  }
  void TearDown() override {
    frame.reset();
    EditorTest::TearDown();
  }
  TZYRRtf* page = nullptr;
  std::unique_ptr<TRTFFrame> frame;
};

TEST_F(RtfEditorTest, NewPageShowsWelcomeAndRendersAtOnce) {
  ASSERT_EQ(page->Document, TZYRRtf::DefaultDocument());
  frame->LoadPage(page, host->panel);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("Welcome"));
  // The editor's background is black, like the sign.
  EXPECT_EQ(frame->Edit()->palette().color(QPalette::Base), QColor(Qt::black));
  EXPECT_GE(page->PageListCount(), 1);
  EXPECT_EQ(host->preview->Item(), page);
  EXPECT_GT(LitPixels(PreviewZone(*host, QRect(0, 0, 64, 16))), 20) << "Welcome is drawn";
  // Neither showing the page nor StorePage without edits changes Document away from the default.
  EXPECT_EQ(page->Document, TZYRRtf::DefaultDocument()) << "showing a page stores nothing";
  frame->StorePage();
  EXPECT_EQ(page->Document, TZYRRtf::DefaultDocument());

  // An empty Document shows a different greeting from the default document's.
  page->Document.clear();
  frame->LoadPage(page, host->panel);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("欢迎您！"));
}

TEST_F(RtfEditorTest, PreviewShowsTheScreensAsTheCardLightsThem) {
  page->Document = RtfOf(QStringLiteral("Hi there"), true);
  frame->LoadPage(page, host->panel);
  const QImage shown = PreviewZone(*host, QRect(0, 0, 64, 16));
  // The renderer draws smooth edges; the card lights every pixel that is not black, fully.
  const QImage drawn = host->renderer.GetBitmap()->copy(0, 0, 64, 16);
  // Any red value strictly between 0 and 255 in the renderer's bitmap counts as a smooth edge.
  // Meanwhile every pixel with red > 0 must appear fully red in the preview and every other pixel
  // black.
  bool smooth = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) {
      const int red = qRed(drawn.pixel(x, y));
      smooth = smooth || (red > 0 && red < 255);
      EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, red > 0 ? 0xFF0000u : 0u) << x << "," << y;
    }
  EXPECT_TRUE(smooth) << "the text is drawn with smooth edges";
  ASSERT_GE(page->PageListCount(), 1);
  // Encoding the preview with 1 plane must give the same bytes as page 0, which is what a send
  // transmits.
  EXPECT_EQ(EncodePage(shown, 1).Data, page->GetPage(0)->Data) << "what the card is sent";
}

TEST_F(RtfEditorTest, TypingCommitsOnceAfterTheTimerThroughTheRenderer) {
  page->Document = RtfOf(QStringLiteral("Hi"), true);
  frame->LoadPage(page, host->panel);
  frame->Edit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(frame->Edit(), QStringLiteral("abc"));
  // The three keys only restart the 300 ms timer, so the page still holds "Hi".
  EXPECT_TRUE(frame->ChangeTimer()->isActive());
  EXPECT_EQ(frame->ChangeTimer()->interval(), 300);
  EXPECT_EQ(StoredText(*page), QStringLiteral("Hi"));

  // WaitFor polls until the timer fires and the commit stores "Hiabc".
  ASSERT_TRUE(WaitFor([&] { return StoredText(*page) == QStringLiteral("Hiabc"); }));
  EXPECT_EQ(host->captionsRefreshed, 1) << "three keys, one commit";
  EXPECT_EQ(host->freeSpaceShown, 1);
  EXPECT_EQ(page->GetName(), QStringLiteral("Hiabc"));
  // What a send renders again from the stored RTF is what the editor made.
  std::vector<QByteArray> shown;
  for (const TEncodedPage& p : page->Pages) shown.push_back(p.Data);
  // The copy gets only Document and Direction and is re-rendered for the same panel. Its pages
  // must equal the editor's byte for byte.
  TZYRRtf copy;
  copy.Document = page->Document;
  copy.Direction = page->Direction;
  ASSERT_TRUE(RefreshPagePictures(copy, *host->panel));
  std::vector<QByteArray> sent;
  for (const TEncodedPage& p : copy.Pages) sent.push_back(p.Data);
  EXPECT_EQ(sent, shown);
  // The formatting survives the round trip through the page.
  QTextDocument stored;
  ReadRtf(page->Document, stored);
  EXPECT_EQ(QTextCursor(stored.findBlockByNumber(0)).charFormat().fontWeight(), QFont::Bold);
  EXPECT_GE(page->PageListCount(), 1);

  // Leaving the page before the timer stores at once; the name follows the first line.
  QTest::keyClicks(frame->Edit(), QStringLiteral("defg"));
  // StorePage commits the pending "defg" at once. The name is cut to "Hiabcd", six of the nine
  // stored characters.
  frame->StorePage();
  EXPECT_EQ(StoredText(*page), QStringLiteral("Hiabcdefg"));
  EXPECT_EQ(page->GetName(), QStringLiteral("Hiabcd"));
}

TEST_F(RtfEditorTest, UndoAndRedoWorkInTheEditor) {
  page->Document = RtfOf(QStringLiteral("Hi"));
  frame->LoadPage(page, host->panel);
  frame->Edit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(frame->Edit(), QStringLiteral("xyz"));
  // Ctrl+Z takes back all three typed keys in one step, Ctrl+Shift+Z brings them back, and Ctrl+A
  // selects all of the text.
  QTest::keyClick(frame->Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("Hi"));
  QTest::keyClick(frame->Edit(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("Hixyz"));
  QTest::keyClick(frame->Edit(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(frame->Edit()->textCursor().selectedText(), QStringLiteral("Hixyz"));
}

TEST_F(RtfEditorTest, UndoTakesBackTypingTogetherWithTheFittedSize) {
  // 40 points cannot fit 16 pixels: every render shrinks the text.
  QTextDocument big;
  QTextCharFormat format;
  format.setFontPointSize(40);
  format.setForeground(QColor(Qt::red));
  QTextCursor(&big).insertText(QStringLiteral("Hi"), format);
  page->Document = WriteRtf(big);
  frame->LoadPage(page, host->panel);
  // Loading must not leave an undo step, or the first Ctrl+Z would restore the loaded state.
  EXPECT_FALSE(frame->Edit()->document()->isUndoAvailable()) << "loading is no edit";
  frame->Edit()->moveCursor(QTextCursor::End);
  QTest::keyClicks(frame->Edit(), QStringLiteral("x"));
  // Commit renders and shrinks the 40-point text. One Ctrl+Z must undo the typed "x" together with
  // that shrink, and after a second Commit nothing older remains.
  frame->Commit();
  QTest::keyClick(frame->Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("Hi"));
  frame->Commit();
  QTest::keyClick(frame->Edit(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("Hi")) << "nothing older to undo";
}

TEST_F(RtfEditorTest, LayoutListRendersVerticallyWithoutRewritingTheDocument) {
  page->Document = RtfOf(QStringLiteral("one two three four five six"));
  const QByteArray stored = page->Document;
  frame->LoadPage(page, host->panel);
  // The first entry's text, trailing spaces included, must match exactly.
  EXPECT_EQ(frame->SpliteBox()->itemText(0), QStringLiteral("Horizontal   "));
  EXPECT_EQ(host->renderer.GetBitmap()->height(), 16);
  // Choosing entry 1 sets Direction to 1 and re-renders without rewriting Document. The bitmap
  // stays 64 wide and splits into several pages, which the preview counts too.
  frame->SpliteBox()->setCurrentIndex(1);
  EXPECT_EQ(page->Direction, 1);
  EXPECT_EQ(page->Document, stored);
  EXPECT_EQ(host->renderer.GetBitmap()->width(), 64);
  EXPECT_GT(page->PageListCount(), 1);
  EXPECT_EQ(host->preview->PageCount(), page->PageListCount());
}

// The sign shows a horizontal rich-text page as one line of the zone's height (16 LEDs here):
// lines above or below it are cut off, and the editor marks them and says so.
TEST_F(RtfEditorTest, LinesTheSignCutsOffAreMarked) {
  // cut lists the block numbers the editor must mark as cut off. Each one gets one extra
  // selection, and the note shows only when the list is not empty.
  struct Case {
    const char* name;
    QString text;
    int direction;
    std::vector<int> cut;
  };
  const Case cases[] = {
      {"one line shows whole", QStringLiteral("Hi there"), 0, {}},
      {"three lines: the sign shows the middle one",
       QStringLiteral("Top\nMiddle\nBottom"),
       0,
       {0, 2}},
      {"vertical: each line has a screen", QStringLiteral("Top\nMiddle\nBottom"), 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page->Document = RtfOf(c.text);
    page->Direction = static_cast<uint8_t>(c.direction);
    frame->LoadPage(page, host->panel);
    EXPECT_EQ(frame->CutBlocks(), c.cut);
    EXPECT_EQ(int(frame->Edit()->extraSelections().size()), int(c.cut.size()));
    EXPECT_EQ(frame->CutNote()->isVisibleTo(frame.get()), !c.cut.empty());
    if (!c.cut.empty()) {
      EXPECT_TRUE(frame->CutNote()->text().contains("one line 16 LEDs high"))
          << frame->CutNote()->text().toStdString();
    }
  }
  // Joining the lines into one takes the marks away as it is typed.
  page->Document = RtfOf(QStringLiteral("Top\nBottom"));
  page->Direction = 0;
  frame->LoadPage(page, host->panel);
  ASSERT_FALSE(frame->CutBlocks().empty());
  // The cursor at the start of block 1 plus Backspace joins "Top" and "Bottom" into one block.
  // Commit then clears the marks and the note.
  QTextCursor cursor(frame->Edit()->document()->findBlockByNumber(1));
  frame->Edit()->setTextCursor(cursor);
  QTest::keyClick(frame->Edit(), Qt::Key_Backspace);
  frame->Commit();
  EXPECT_TRUE(frame->CutBlocks().empty());
  EXPECT_TRUE(frame->Edit()->extraSelections().isEmpty());
  EXPECT_FALSE(frame->CutNote()->isVisibleTo(frame.get()));
}

TEST_F(RtfEditorTest, FontDialogSetsOneSizeForTheWholeText) {
  // A 256x64 panel is used so that a 20-point text fits.
  host->SetPanel(256, 64, 1);
  page->Document = RtfOf(QStringLiteral("Big small"));
  frame->LoadPage(page, host->panel);
  // Positions 0 to 3 select "Big".
  QTextCursor word = frame->Edit()->textCursor();
  word.setPosition(0);
  word.setPosition(3, QTextCursor::KeepAnchor);
  frame->Edit()->setTextCursor(word);
  // Stands in for the dialog: it sets 20 points and italic and returns true, meaning the choice is
  // accepted.
  frame->ChooseFont = [](QFont& font, QColor&) {
    font.setPointSize(20);
    font.setItalic(true);
    return true;
  };
  frame->FontButtonClick();
  QTextDocument stored;
  ReadRtf(page->Document, stored);
  QTextCursor c(&stored);
  // Position 1 is inside "Big" and position 6 inside "small". Only the first is italic, but both
  // are 20 points.
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontPointSize(), 20);
  EXPECT_TRUE(c.charFormat().fontItalic());
  c.setPosition(6);
  EXPECT_EQ(c.charFormat().fontPointSize(), 20) << "the size goes to the whole text";
  EXPECT_FALSE(c.charFormat().fontItalic()) << "the face only to the selection";
  EXPECT_FALSE(frame->Edit()->textCursor().hasSelection());
}

TEST_F(RtfEditorTest, ColourOfThePropertyEditorColoursTheText) {
  page->Document = RtfOf(QStringLiteral("Go"));
  frame->LoadPage(page, host->panel);
  // Changing the colour box recolours the stored text, not just the editor's view.
  frame->PropertyFrame()->ColourBox()->setCurrentIndex(1);  // green
  QTextDocument stored;
  ReadRtf(page->Document, stored);
  QTextCursor c(&stored);
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 255, 0));
}

TEST_F(RtfEditorTest, SwitchingBetweenPagesOfOtherColoursChangesNeither) {
  page->Document = RtfOf(QStringLiteral("A"));
  page->Props.Colour() = 2;
  auto* other = static_cast<TZYRRtf*>(host->AddPage(Kinds::Rtf));
  other->Document = RtfOf(QStringLiteral("B"));
  other->Props.Colour() = 3;
  const QByteArray first = page->Document, second = other->Document;
  // Switching between pages of colour 2 and colour 3 and then detaching must write back neither
  // document nor colour.
  frame->LoadPage(page, host->panel);
  frame->LoadPage(other, host->panel);
  frame->LoadPage(page, host->panel);
  frame->DetachPage();
  EXPECT_EQ(page->Document, first);
  EXPECT_EQ(other->Document, second);
  EXPECT_EQ(page->Props.Colour(), 2);
  EXPECT_EQ(other->Props.Colour(), 3);
}

TEST_F(RtfEditorTest, PastingBringsTextWithoutItsFormatting) {
  page->Document = RtfOf(QStringLiteral("ab"));
  frame->LoadPage(page, host->panel);
  frame->Edit()->moveCursor(QTextCursor::End);
  auto* mime = new QMimeData;
  // The clipboard offers bold, blue, 40-point HTML alongside the plain "XY".
  mime->setHtml(QStringLiteral("<b style='color:#0000ff;font-size:40pt'>XY</b>"));
  mime->setText(QStringLiteral("XY"));
  QApplication::clipboard()->setMimeData(mime);
  QTest::keyClick(frame->Edit(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("abXY"));
  QTextCursor c(frame->Edit()->document());
  // charFormat at position 4 is the format of "Y". It must be the editor's red and not bold, and
  // the clipboard must keep its own content.
  c.setPosition(4);
  EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("XY")) << "the clipboard stays";
}

TEST_F(RtfEditorTest, TextBeyondTheSixteenBitCountIsRefusedWhileTypingAndPasting) {
  // A document some bytes short of the limit (as the editor writes it).
  const int overhead = static_cast<int>(RtfOf(QString()).size());
  // The first guess starts 400 characters short of the limit.
  int chars = static_cast<int>(kMaxRtfDocumentSize) - overhead - 400;
  page->Document = RtfOf(QString(chars, 'a'));
  frame->LoadPage(page, host->panel);
  // The byte count the editor itself writes is measured, and the text is topped up to 20 bytes
  // short of the limit.
  chars += static_cast<int>(kMaxRtfDocumentSize - WriteRtf(*frame->Edit()->document()).size()) - 20;
  page->Document = RtfOf(QString(chars, 'a'));
  frame->LoadPage(page, host->panel);
  frame->Edit()->moveCursor(QTextCursor::End);

  // Of 100 keys, some fit and the rest are refused, each with its own message, so accepted plus
  // messages equals 100.
  QTest::keyClicks(frame->Edit(), QString(100, QLatin1Char('b')));
  ASSERT_FALSE(prompts.shown.isEmpty());
  EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("65535")));
  const int accepted = static_cast<int>(frame->Edit()->toPlainText().count(QLatin1Char('b')));
  EXPECT_GT(accepted, 0);
  EXPECT_EQ(prompts.shown.size(), 100 - accepted) << "every refused key says why";

  prompts.shown.clear();
  // 5000 characters exceed the room left, so the paste is refused whole with one message, and no z
  // is inserted.
  QApplication::clipboard()->setText(QString(5000, QLatin1Char('z')));
  frame->Edit()->paste();
  EXPECT_EQ(prompts.shown.size(), 1);
  EXPECT_FALSE(frame->Edit()->toPlainText().contains(QLatin1Char('z')));

  // Deleting is always allowed.
  prompts.shown.clear();
  // Backspace removes one accepted b, so the stored count is accepted - 1.
  QTest::keyClick(frame->Edit(), Qt::Key_Backspace);
  EXPECT_TRUE(prompts.shown.isEmpty());

  frame->StorePage();
  EXPECT_LE(page->Document.size(), kMaxRtfDocumentSize);
  EXPECT_EQ(StoredText(*page).count(QLatin1Char('b')), accepted - 1);
}

TEST_F(RtfEditorTest, LoadAndSaveRtfFiles) {
  frame->LoadPage(page, host->panel);
  const QString in = HomeFile(QStringLiteral("in.rtf"));
  {
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(RtfOf(QStringLiteral("Loaded")));
  }
  prompts.openFile = in;
  frame->LoadButtonClick();
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("Loaded"));
  EXPECT_EQ(StoredText(*page), QStringLiteral("Loaded"));
  EXPECT_EQ(page->GetName(), QStringLiteral("Loaded"));

  prompts.saveFile = HomeFile(QStringLiteral("out"));
  frame->SaveButtonClick();
  // Saving to "out" writes "out.rtf", and the file holds exactly the page's Document bytes.
  EXPECT_EQ(ReadBytes(HomeFile(QStringLiteral("out.rtf"))), page->Document);

  // A missing file shows one message and leaves the editor's text as it was.
  prompts.openFile = HomeFile(QStringLiteral("out.rtf.missing"));
  frame->LoadButtonClick();
  EXPECT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(frame->Edit()->toPlainText(), QStringLiteral("Loaded"));
}

TEST_F(RtfEditorTest, DetachEmptiesAndUnbinds) {
  frame->LoadPage(page, host->panel);
  frame->DetachPage();
  EXPECT_TRUE(frame->Edit()->toPlainText().isEmpty());
  EXPECT_FALSE(frame->Edit()->isEnabled());
  const int pages = page->PageListCount();
  // After DetachPage, rendering no longer reaches the page, so its page count stays the same.
  host->renderer.Render();  // unbound: nothing happens
  EXPECT_EQ(page->PageListCount(), pages);
}
