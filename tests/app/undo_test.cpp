// Undo and redo in the window: every command that changes the document goes back to the very
// bytes it started from and forward again, a loaded file starts a new history, the text
// editors keep their own undo while they have the focus, and nothing reaches a card.
#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QUndoStack>
#include <atomic>

#include "app/editors/page_editor.h"
#include "app/editors/text_frame.h"
#include "app/program_tree.h"
#include "app/property_frame.h"
#include "app_test_helpers.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/text_items.h"
#include "render/page_refresh.h"

namespace {

class UndoTest : public AppTest {
 protected:
  // A program of `panels` panels of `pages` text pages, opened as the last file.
  void Open(int panels = 2, int pages = 3, quint16 port = 0) {
    form.reset();
    file = WriteTextProgram(HomeFile("undo.zyr"), panels, pages, port == 0 ? ClosedPort() : port);
    WriteLastFile(file);
    MakeForm();
    StartUp();
    prompts.ok = true;
    ASSERT_EQ(form->Document().Count(), panels);
  }
  QTreeWidgetItem* Node(int panel, int page = -1) const {
    QTreeWidgetItem* root = form->Tree()->topLevelItem(panel);
    return page < 0 ? root : root->child(page);
  }
  void Select(QTreeWidgetItem* node) {
    form->Tree()->setCurrentItem(node);
    form->TntTreeView1Click();
  }
  // Saves the document to its file and returns the file's bytes.
  QByteArray Saved() {
    EXPECT_TRUE(form->Save1Click());
    return ReadBytes(file);
  }
  void Undo() {
    form->Tree()->setFocus();
    form->Action("Undo1")->trigger();
  }
  void Redo() {
    form->Tree()->setFocus();
    form->Action("Redo1")->trigger();
  }
  QUndoStack& Stack() { return form->UndoStack(); }

  QString file;
};

TEST_F(UndoTest, EveryCommandGoesBackToTheSavedBytesAndForwardAgain) {
  struct Case {
    const char* name;
    // Before the command, not part of it.
    std::function<void()> prepare;
    std::function<void()> command;
    // What stays selected after undo: panel and page (-1: the panel node).
    int panelAfterUndo;
    int pageAfterUndo;
  };
  const Case cases[] = {
      {"add a text page", [this] { Select(Node(0)); }, [this] { form->AddPageClick(Kinds::Text); },
       0, -1},
      {"add a picture page", [this] { Select(Node(1, 2)); },
       [this] { form->Action("TntToolButton6")->trigger(); }, 1, 2},
      {"delete a page", [this] { Select(Node(0, 1)); }, [this] { form->TntToolButton11Click(); }, 0,
       1},
      {"move a page up", [this] { Select(Node(0, 2)); }, [this] { form->Moveup1Click(); }, 0, 2},
      {"move a page down", [this] { Select(Node(1, 0)); }, [this] { form->MoveDown1Click(); }, 1,
       0},
      {"drag a page onto another", [this] { Select(Node(0, 0)); },
       [this] { form->TntTreeView1DragDrop(Node(0, 0), Node(0, 2)); }, 0, 0},
      {"add a panel", [this] { Select(Node(1)); }, [this] { form->AddPanel1Click(); }, 1, -1},
      {"delete a panel", [this] { Select(Node(0)); }, [this] { form->DeletePanel1Click(); }, 0, -1},
      {"delete a panel with the Delete button", [this] { Select(Node(1)); },
       [this] { form->Action("TntToolButton11")->trigger(); }, 1, -1},
      {"a property field of a page", [this] { Select(Node(0, 1)); },
       [this] {
         auto* frame = form->EditorForKind(Kinds::Text)->findChild<TSendMsgPropertyFrame*>();
         ASSERT_NE(frame, nullptr);
         frame->EffectBox()->setCurrentIndex(frame->EffectBox()->currentIndex() + 3);
         form->RecordPendingEdits();
       },
       0, 1},
      {"the zone layout", [this] { Select(Node(0)); },
       [this] {
         // What the zone dialog leaves in the panel before it asks the window to refresh.
         TZYRPanel* panel = form->Document().Get(0);
         const int w = panel->HWParam.WidthPixels();
         const int h = panel->HWParam.HeightPixels();
         panel->Partition.Clear();
         panel->Partition.Add(0, 0, w / 2, h);
         panel->Partition.Add(w / 2, 0, w, h);
         panel->Partition.SetLayoutType(2);
         form->RefreshView();
         form->RecordPendingEdits();
       },
       0, -1},
      {"a page's stored text", [this] { Select(Node(1, 1)); },
       [this] {
         auto* editor = static_cast<TTextFrame*>(form->EditorForKind(Kinds::Text));
         editor->Memo()->setPlainText(QStringLiteral("Undo brings me back"));
         form->RecordPendingEdits();
       },
       1, 1},
      {"a page's picture",
       [this] {
         Select(Node(0));
         form->AddPageClick(Kinds::Image);
       },
       [this] {
         auto* page = static_cast<TZYRImage*>(form->CurrentPage());
         ASSERT_NE(page, nullptr);
         TZYRPanel* panel = form->Document().Get(0);
         QImage picture(40, 20, QImage::Format_RGB32);
         picture.fill(Qt::yellow);
         form->DetachEditor();
         page->SetPicture(picture, panel->HWParam, panel->Partition.Rects.front());
         form->RecordPendingEdits();
       },
       0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    c.prepare();
    const QByteArray before = Saved();
    const int steps = Stack().count();

    c.command();
    EXPECT_EQ(Stack().count(), steps + 1);
    EXPECT_TRUE(form->IsModified());
    const QByteArray after = Saved();
    EXPECT_NE(after, before);

    Undo();
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(form->CurrentPanel(), form->Document().Get(c.panelAfterUndo));
    EXPECT_EQ(form->Tree()->currentItem(), Node(c.panelAfterUndo, c.pageAfterUndo));
    // A look at the document after the undo (as the window takes after input) is no edit: the
    // step stays there to be redone.
    form->IsModified();
    EXPECT_TRUE(Stack().canRedo());

    Redo();
    EXPECT_EQ(Saved(), after);
    Undo();
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(form->isEnabled());
  }
}

TEST_F(UndoTest, UndoingBackToTheSavedStateLeavesNothingUnsaved) {
  Open();
  Saved();
  Select(Node(0));
  form->AddPanel1Click();
  Select(Node(0, 0));
  form->Moveup1Click();  // the first page cannot go up: no step
  form->MoveDown1Click();
  EXPECT_EQ(Stack().count(), 2);
  EXPECT_EQ(form->Action("Undo1")->text(), "&Undo Move page down");
  EXPECT_FALSE(form->Action("Redo1")->isEnabled());
  EXPECT_TRUE(form->IsModified());
  EXPECT_TRUE(form->isWindowModified());

  Undo();
  EXPECT_EQ(form->Action("Redo1")->text(), "&Redo Move page down");
  EXPECT_TRUE(form->Action("Redo1")->isEnabled());
  Undo();
  EXPECT_FALSE(form->isWindowModified());
  EXPECT_FALSE(form->IsModified());
  EXPECT_FALSE(form->Action("Undo1")->isEnabled());
  // Closing now asks nothing.
  prompts.saveAsked.clear();
  prompts.saveChoice = TSaveChangesChoice::Cancel;
  form->New1Click();
  EXPECT_TRUE(prompts.saveAsked.isEmpty());
}

TEST_F(UndoTest, AnEditAfterUndoDropsWhatCouldBeRedone) {
  Open();
  Select(Node(0));
  form->AddPanel1Click();
  Undo();
  ASSERT_TRUE(Stack().canRedo());
  Select(Node(1, 0));
  form->MoveDown1Click();
  EXPECT_FALSE(Stack().canRedo());
  EXPECT_EQ(form->Document().Count(), 2);
  Undo();
  EXPECT_EQ(form->Tree()->currentItem(), Node(1, 0));
  EXPECT_FALSE(form->IsModified());
}

TEST_F(UndoTest, LoadingAFileStartsANewHistory) {
  for (const char* command : {"New1", "Open1", "Hors1"}) {
    SCOPED_TRACE(command);
    Open();
    const QString other = WriteProgram(HomeFile("other.zyr"), 3, 1, ClosedPort());
    prompts.openFile = other;
    prompts.saveChoice = TSaveChangesChoice::Discard;
    form->AddPanel1Click();
    ASSERT_TRUE(Stack().canUndo());
    form->Action(command)->trigger();
    EXPECT_FALSE(Stack().canUndo());
    EXPECT_FALSE(form->Action("Undo1")->isEnabled());
    EXPECT_FALSE(form->IsModified());
  }
}

TEST_F(UndoTest, UndoAndRedoSendNothingToTheCard) {
  const quint16 port = StartSim();
  Open(2, 3, port);
  std::atomic<int> frames{0};
  sim->Controller().SetFrameObserver([&frames](const QByteArray&) { ++frames; });
  Select(Node(0));
  form->AddPageClick(Kinds::Text);
  Select(Node(0, 1));
  form->TntToolButton11Click();
  form->AddPanel1Click();
  Select(Node(0));
  form->DeletePanel1Click();
  const int steps = Stack().count();
  ASSERT_EQ(steps, 4);
  const int sentBefore = frames;
  for (int i = 0; i < steps; ++i) Undo();
  for (int i = 0; i < steps; ++i) Redo();
  QTest::qWait(50);
  EXPECT_EQ(frames, sentBefore);
  // The panel that stayed still reaches its card after the undos.
  EXPECT_TRUE(form->SendCurrentPage(false) || form->CurrentPage() == nullptr);
}

// Looking is not editing: viewing each kind of page, twice over, leaves the document unchanged
// and adds no step to undo; a picture made for another zone (an older file) is shown fitted
// without changing it.
TEST_F(UndoTest, ViewingPagesAddsNoStep) {
  const quint16 port = StartSim();
  for (const bool madeForOtherZone : {true, false}) {
    SCOPED_TRACE(madeForOtherZone ? "picture for another zone" : "pictures that fit");
    form.reset();
    TZYRPanels doc;
    TZYRPanel* panel = doc.NewPanel();
    panel->Name = "PANEL1";
    PointAt(*panel, port);
    panel->Units.AddItem(Kinds::Text);
    auto* rtf = static_cast<TZYRRtf*>(panel->Units.AddItem(Kinds::Rtf));
    rtf->Document = TZYRRtf::DefaultDocument();
    RefreshPagePictures(*rtf, *panel);  // as its editor leaves it
    auto* image = static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image));
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const TZoneRect whole{0, 0, panel->HWParam.WidthPixels(), panel->HWParam.HeightPixels()};
    ASSERT_TRUE(image->SetPicture(picture, panel->HWParam,
                                  madeForOtherZone ? TZoneRect{0, 0, 64, 16} : whole));
    panel->Units.AddItem(Kinds::Timer);
    auto* fitting = static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image));
    ASSERT_TRUE(fitting->SetPicture(picture, panel->HWParam, whole));
    file = HomeFile("look.zyr");
    ASSERT_TRUE(SaveProgramFile(file, doc).ok);
    WriteLastFile(file);
    prompts.useCards = false;
    MakeForm();
    StartUp();
    ASSERT_EQ(form->Document().Get(0)->Units.Count(), 5);

    for (int round = 0; round < 2; ++round) {
      for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        Select(Node(0, page));
        QTest::qWait(20);
        Select(Node(0));
        EXPECT_FALSE(form->IsModified());
        EXPECT_EQ(Stack().count(), 0);
      }
    }
    EXPECT_FALSE(form->Action("Undo1")->isEnabled());
  }
}

// A send takes nothing from the card. The pages' places on the card are part of the program file:
// the first send of a new program gives them their places (a change that can be saved), and
// every later send, of all pages or of one, leaves the document as it was.
TEST_F(UndoTest, ASendThatTakesNothingFromTheCardIsNoEdit) {
  const quint16 port = StartSim();
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = "PANEL1";
  PointAt(*panel, port);
  static_cast<TZYRText*>(panel->Units.AddItem(Kinds::Text))->Lines = QStringList{"first"};
  auto* rtf = static_cast<TZYRRtf*>(panel->Units.AddItem(Kinds::Rtf));
  rtf->Document = TZYRRtf::DefaultDocument();
  RefreshPagePictures(*rtf, *panel);
  auto* image = static_cast<TZYRImage*>(panel->Units.AddItem(Kinds::Image));
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(image->SetPicture(picture, panel->HWParam, TZoneRect{0, 0, 64, 16}));
  panel->Units.AddItem(Kinds::Timer);
  file = HomeFile("sent.zyr");
  ASSERT_TRUE(SaveProgramFile(file, doc).ok);
  WriteLastFile(file);
  prompts.useCards = false;
  MakeForm();
  StartUp();
  ASSERT_FALSE(form->IsModified());

  // New pages all hold place 1: the first send numbers them.
  form->TntToolButton13Click();
  ASSERT_TRUE(sim->Controller().Page(1).used);
  EXPECT_TRUE(form->IsModified());
  const QByteArray numbered = Saved();
  const int steps = Stack().count();

  struct Case {
    const char* name;
    std::function<void()> send;
  };
  const Case cases[] = {
      {"send all", [this] { form->TntToolButton13Click(); }},
      {"send the picture page",
       [this] {
         Select(Node(0, 2));
         form->SendCurrentPage(false);
       }},
      {"insert the text page",
       [this] {
         Select(Node(0, 0));
         form->SendCurrentPage(true);
       }},
      {"send all again", [this] { form->TntToolButton13Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.send();
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(Stack().count(), steps);
    EXPECT_EQ(Saved(), numbered);
  }
  EXPECT_EQ(Stack().count(), steps);
}

TEST_F(UndoTest, TextFieldsKeepTheirOwnUndoWhileTheyHaveTheFocus) {
  Open();
  Select(Node(0));
  form->AddPanel1Click();
  ASSERT_EQ(form->Document().Count(), 3);
  Select(Node(0, 0));
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  auto* memo = static_cast<TTextFrame*>(form->EditorForKind(Kinds::Text))->Memo();
  const QString original = memo->toPlainText();
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, "abc");
  ASSERT_EQ(memo->toPlainText(), original + "abc");

  // Edit > Undo and Ctrl+Z both act on the field's text, not on the document.
  form->Action("Undo1")->trigger();
  EXPECT_EQ(memo->toPlainText(), original);
  QTest::keyClicks(memo, "xyz");
  ASSERT_EQ(memo->toPlainText(), original + "xyz");
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), original);
  EXPECT_EQ(form->Document().Count(), 3);

  // Out of the field, Ctrl+Z undoes the document's steps.
  form->Tree()->setFocus();
  for (int i = 0; i < 4 && form->Document().Count() == 3; ++i)
    QTest::keyClick(form->Tree(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(form->Document().Count(), 2);
  // And Ctrl+Y or Ctrl+Shift+Z brings the panel back.
  for (int i = 0; i < 4 && form->Document().Count() == 2; ++i)
    QTest::keyClick(form->Tree(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(form->Document().Count(), 3);
  form->Action("Undo1")->trigger();
  ASSERT_EQ(form->Document().Count(), 2);
  QTest::keyClick(form->Tree(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form->Document().Count(), 3);
}

}  // namespace
