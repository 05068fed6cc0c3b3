// The editors inside the main window: each page kind gets its editor, and a program file whose
// pages are all shown in their editors is saved again byte for byte.
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "app/editors/audio_frame.h"
#include "app/editors/bitmap_frame.h"
#include "app/editors/counter_frame.h"
#include "app/editors/gif_frame.h"
#include "app/editors/rtf_frame.h"
#include "app/editors/table_frame.h"
#include "app/editors/temperature_frame.h"
#include "app/editors/text_frame.h"
#include "app/editors/timer_frame.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/live_items.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/public_items.h"
#include "model/text_items.h"
#include "render/gif_test_data.h"
#include "render/rich_document.h"

namespace {

// Fixture for the editor tests; its ShowEveryPage helper runs each page of the first panel through
// its editor before the panel node is selected again.
class EditorWindowTest : public AppTest {
 protected:
  // Selects every page node in turn (each editor loads its page), then the panel again.
  void ShowEveryPage() {
    // The first top-level item is the first panel, and its children are that panel's pages in tree
    // order.
    QTreeWidgetItem* root = form->Tree()->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
      form->Tree()->setCurrentItem(root->child(i));
      // The click handler is called directly after each selection, so each page is loaded into its
      // editor before the loop moves on.
      form->TntTreeView1Click();
    }
    // Moving off the last page is what stores that editor's content back into its page (see the
    // typed-text test); without this step the last page would be saved as it was before showing.
    form->Tree()->setCurrentItem(root);
    form->TntTreeView1Click();
  }
};

// Builds a 2 x 3 rich text table whose first row's first two cells are merged and hold "merged".
// The table page therefore carries a spanned cell through the round trip.
QByteArray TableDocument() {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextTable* table = cursor.insertTable(2, 3);
  // Arguments are row 0, column 0, spanning 1 row and 2 columns.
  table->mergeCells(0, 0, 1, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("merged"));
  return SaveRichDocument(doc);
}

}  // namespace

// qobject_cast gives nullptr when the editor for a kind is not the expected frame class, so each
// line checks both that the editor exists and what it is.
TEST_F(EditorWindowTest, EveryPageKindHasItsEditor) {
  MakeForm();
  EXPECT_NE(qobject_cast<TTextFrame*>(form->EditorForKind(Kinds::Text)), nullptr);
  EXPECT_NE(qobject_cast<TRTFFrame*>(form->EditorForKind(Kinds::Rtf)), nullptr);
  EXPECT_NE(qobject_cast<TBitmapFrame*>(form->EditorForKind(Kinds::Image)), nullptr);
  EXPECT_NE(qobject_cast<TTimerFrame*>(form->EditorForKind(Kinds::Timer)), nullptr);
  EXPECT_NE(qobject_cast<TTemperatureFrame*>(form->EditorForKind(Kinds::Temperature)), nullptr);
  EXPECT_NE(qobject_cast<TCounterFrame*>(form->EditorForKind(Kinds::Counter)), nullptr);
  EXPECT_NE(qobject_cast<TTableFrame*>(form->EditorForKind(Kinds::Table)), nullptr);
  EXPECT_NE(qobject_cast<TGifFrame*>(form->EditorForKind(Kinds::Gif)), nullptr);
  EXPECT_NE(qobject_cast<TAudioFrame*>(form->EditorForKind(Kinds::Audio)), nullptr);
}

TEST_F(EditorWindowTest, TypedTextIsStoredWhenAnotherNodeIsSelected) {
  MakeForm();
  TZYRPanel* panel = form->Document().Get(0);
  // AddItem returns the base item, so the cast relies on the Text kind having been asked for.
  auto* page = static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text));
  // Rebuilds the tree, so the new page exists as the panel's first child node.
  form->RefreshView();
  QTreeWidgetItem* root = form->Tree()->topLevelItem(0);
  form->Tree()->setCurrentItem(root->child(0));
  form->TntTreeView1Click();
  auto* editor = qobject_cast<TTextFrame*>(form->EditorForKind(Kinds::Text));
  // Selecting everything first makes the typed "Open" replace whatever the editor loaded, not add
  // to it.
  editor->Memo()->selectAll();
  QTest::keyClicks(editor->Memo(), QStringLiteral("Open"));
  form->Tree()->setCurrentItem(root);
  form->TntTreeView1Click();
  // No newline was typed, so the page holds exactly one line.
  EXPECT_EQ(page->Lines, QStringList{QStringLiteral("Open")});
}

TEST_F(EditorWindowTest, PagesShownInTheirEditorsRoundTripThroughTheProgramFile) {
  MakeForm();
  TZYRPanel* panel = form->Document().Get(0);
  panel->HWParam.Bytes[0] = 16;  // 128 x 32, two colours
  panel->HWParam.Bytes[1] = 4;
  panel->HWParam.Bytes[2] = 2;
  // One zone covers the whole 128 x 32 panel, and layout type 0 means no zone division, as in the
  // preview tests.
  panel->Partition.Clear();
  panel->Partition.Add(0, 0, 128, 32);
  panel->Partition.SetLayoutType(0);
  // The pages are added in a fixed order (Text, Rtf, Image, Timer, Temperature, Counter, Table,
  // Gif, Audio), so the Gif page sits at index 7 when it is read back at the end.
  static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text))->Lines = {"ab", "cd"};
  panel->Units.AddItem(Kinds::Rtf);
  QImage picture(128, 32, QImage::Format_RGB32);
  picture.fill(Qt::green);
  static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image))
      ->SetPicture(picture, panel->HWParam, TZoneRect{0, 0, 128, 32});
  static_cast<TZYRTimer*>(panel->Units.AddItem(Kinds::Timer))->SetDial(true);
  panel->Units.AddItem(Kinds::Temperature);
  static_cast<TZYRConter*>(panel->Units.AddItem(Kinds::Counter))->DigitCount = 2;
  static_cast<TZYRTable*>(panel->Units.AddItem(Kinds::Table))->SourceData = TableDocument();
  static_cast<TZYRGif*>(panel->Units.AddItem(Kinds::Gif))->SourceData =
      gif_test::MakeAnimatedGif(6);
  auto* audio = static_cast<TZYRAudio*>(panel->Units.AddItem(Kinds::Audio));
  audio->Voice = 2;
  form->RefreshView();
  // Each page passes once through its editor before the first save. The second file, written after
  // the same cycle, can match only if loading and storing in the editors lose nothing.
  ShowEveryPage();
  const QString first = HomeFile(QStringLiteral("first.zyr"));
  ASSERT_TRUE(SaveProgramFile(first, form->Document()).ok);

  // Deleting on close is turned off so that only form.reset() frees the window the fixture holds.
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form.reset();
  TMainFormOptions options;
  // The new window loads first.zyr when it is built.
  options.fileToOpen = first;
  MakeForm(options);
  ASSERT_EQ(form->Document().Get(0)->Units.Count(), 9);
  ShowEveryPage();
  const QString second = HomeFile(QStringLiteral("second.zyr"));
  ASSERT_TRUE(SaveProgramFile(second, form->Document()).ok);
  EXPECT_EQ(ReadBytes(second), ReadBytes(first));
  // No message may appear during load, show or save; on failure the shown texts are printed.
  EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('\n').toStdString();
  // The GIF page was rebuilt from its stored file: one page per frame.
  auto* gif = static_cast<TZYRGif*>(form->Document().Get(0)->Units.Get(7));
  EXPECT_EQ(gif->EncodedPageCount(), 6);
}
