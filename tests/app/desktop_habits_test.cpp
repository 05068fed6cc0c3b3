// The habits of a desktop program: recent files, state remembered between runs (geometry,
// splitters, the folders of the file dialogs, the U-Flash target), the standard keys and
// mnemonics, Delete in the tree, the manual, tool tips and the icon set.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <set>

#include "app/dialogs/sd_card_form.h"
#include "app/help_window.h"
#include "app/icons.h"
#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/app_settings.h"
#include "model/program_file.h"

namespace {

class DesktopHabitsTest : public AppTest {
 protected:
  // The recent-files entries as (path, missing) in menu order.
  std::vector<std::pair<QString, bool>> RecentEntries() {
    std::vector<std::pair<QString, bool>> entries;
    for (QAction* action : form->RecentMenu()->actions()) {
      if (action->data().toString().isEmpty()) continue;
      entries.emplace_back(action->data().toString(), action->property("missing").toBool());
    }
    return entries;
  }
  QAction* RecentEntry(const QString& path) {
    for (QAction* action : form->RecentMenu()->actions()) {
      if (action->data().toString() == path) return action;
    }
    return nullptr;
  }
  QAction* RecentCommand(const char* name) {
    return form->RecentMenu()->findChild<QAction*>(QString::fromLatin1(name));
  }
  // Closes the window (which saves what it remembers) and builds it again, as a restart does.
  void Restart() {
    prompts.saveChoice = TSaveChangesChoice::Discard;
    ASSERT_TRUE(form->close());
    form.reset();
    MakeForm();
    StartUp();
  }
};

TEST_F(DesktopHabitsTest, RecentFilesKeepTheLastEightNewestFirst) {
  MakeForm();
  StartUp();
  EXPECT_TRUE(RecentEntries().empty());
  EXPECT_FALSE(RecentCommand("ClearRecent")->isEnabled());
  QStringList saved;
  for (int i = 1; i <= 10; ++i) {
    prompts.saveFile = HomeFile(QStringLiteral("show%1.zyr").arg(i));
    ASSERT_TRUE(form->Saveas1Click());
    saved.prepend(prompts.saveFile);
  }
  // Opening one already listed moves it to the top; the two oldest fell off.
  const QString reopened = saved[5];
  prompts.openFile = reopened;
  form->Open1Click();
  ASSERT_EQ(form->CurrentFileName(), reopened);
  QStringList expected = saved.mid(0, 8);
  expected.removeAll(reopened);
  expected.prepend(reopened);
  std::vector<std::pair<QString, bool>> entries = RecentEntries();
  ASSERT_EQ(entries.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(entries[size_t(i)].first, expected[i]) << i;
  EXPECT_TRUE(RecentEntry(expected[0])->text().startsWith("&1 show"));

  // Choosing an entry opens it.
  RecentEntry(expected[3])->trigger();
  EXPECT_EQ(form->CurrentFileName(), expected[3]);
  EXPECT_EQ(RecentEntries()[0].first, expected[3]);

  // The list survives a restart.
  const auto before = RecentEntries();
  Restart();
  EXPECT_EQ(RecentEntries(), before);
}

TEST_F(DesktopHabitsTest, MissingRecentFilesAreMarkedAndCanBeRemoved) {
  MakeForm();
  StartUp();
  QStringList paths;
  for (const char* name : {"a.zyr", "b.zyr", "c.zyr"}) {
    prompts.saveFile = HomeFile(name);
    ASSERT_TRUE(form->Saveas1Click());
    paths.prepend(prompts.saveFile);  // c, b, a
  }
  QFile::remove(paths[0]);
  QFile::remove(paths[2]);
  const auto entries = RecentEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0].second);
  EXPECT_FALSE(entries[1].second);
  EXPECT_TRUE(entries[2].second);
  EXPECT_TRUE(RecentEntry(paths[0])->text().endsWith("(missing)"));
  EXPECT_TRUE(RecentEntry(paths[0])->font().italic());
  EXPECT_FALSE(RecentEntry(paths[1])->text().contains("missing"));

  // A missing entry opens nothing; it asks whether to take it off the list.
  const QString current = form->CurrentFileName();
  prompts.yes = false;
  RecentEntry(paths[0])->trigger();
  EXPECT_EQ(form->CurrentFileName(), current);
  ASSERT_EQ(prompts.asked.size(), 1);
  EXPECT_TRUE(prompts.asked[0].contains("no longer exists")) << prompts.asked[0].toStdString();
  EXPECT_EQ(RecentEntries().size(), 3u);
  prompts.yes = true;
  RecentEntry(paths[0])->trigger();
  EXPECT_EQ(RecentEntries().size(), 2u);
  EXPECT_EQ(RecentEntry(paths[0]), nullptr);

  // "Remove missing files" takes the rest of them off; "Clear the list" everything.
  ASSERT_TRUE(RecentCommand("RemoveMissingRecent")->isEnabled());
  RecentCommand("RemoveMissingRecent")->trigger();
  ASSERT_EQ(RecentEntries().size(), 1u);
  EXPECT_EQ(RecentEntries()[0].first, paths[1]);
  EXPECT_FALSE(RecentCommand("RemoveMissingRecent")->isEnabled());
  RecentCommand("ClearRecent")->trigger();
  EXPECT_TRUE(RecentEntries().empty());
}

TEST_F(DesktopHabitsTest, GeometryAndSplittersSurviveARestart) {
  MakeForm();
  StartUp();
  form->resize(900, 600);
  form->SetPreviewVisible(true);
  QCoreApplication::processEvents();
  form->TreeSplitter()->setSizes({300, 600});
  form->PreviewSplitter()->setSizes({250, 250});
  const QList<int> tree = form->TreeSplitter()->sizes();
  const QList<int> preview = form->PreviewSplitter()->sizes();
  Restart();
  EXPECT_EQ(form->size(), QSize(900, 600));
  EXPECT_EQ(form->TreeSplitter()->sizes(), tree);
  form->SetPreviewVisible(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->PreviewSplitter()->sizes(), preview);
}

TEST_F(DesktopHabitsTest, ThePreviewNeverComesBackAsASliver) {
  MakeForm();
  StartUp();
  form->SetPreviewVisible(true);
  QCoreApplication::processEvents();
  const QList<int> sizes = form->PreviewSplitter()->sizes();
  const int total = sizes[0] + sizes[1];
  form->PreviewSplitter()->setSizes({total - 10, 10});
  form->SetPreviewVisible(false);
  form->SetPreviewVisible(true);
  QCoreApplication::processEvents();
  EXPECT_GE(form->PreviewSplitter()->sizes()[1], total / 3);
}

TEST_F(DesktopHabitsTest, FileDialogsOpenInTheFolderChosenLastForTheirKindOfFile) {
  QDir(home.path()).mkpath("programs");
  QDir(home.path()).mkpath("pictures");
  const QString program = WriteProgram(HomeFile("programs/show.zyr"), 1, 1);
  QFile picture(HomeFile("pictures/logo.bmp"));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.close();
  SetAppPrompts(nullptr);
  TWidgetPrompts real;
  // Each dialog is answered by a timer: the folder it starts in is noted, `choice` chosen.
  QString startedIn;
  const auto answer = [&](const QString& choice) {
    QTimer::singleShot(0, [&startedIn, choice] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      startedIn = dialog->directory().absolutePath();
      dialog->selectFile(choice);
      static_cast<QDialog*>(dialog)->accept();
    });
  };
  answer(program);
  EXPECT_EQ(real.ChooseOpenFile("*.zyr"), program);
  answer(HomeFile("pictures/logo.bmp"));
  EXPECT_EQ(real.ChooseOpenFile("*.bmp"), HomeFile("pictures/logo.bmp"));
  // Each kind of file opens where its last one was chosen, also for a new prompts object (as
  // after a restart).
  TWidgetPrompts afterRestart;
  answer(program);
  afterRestart.ChooseOpenFile("*.zyr");
  EXPECT_EQ(startedIn, HomeFile("programs"));
  answer(HomeFile("pictures/new.bmp"));
  EXPECT_EQ(afterRestart.ChooseSaveFile("*.bmp"), HomeFile("pictures/new.bmp"));
  EXPECT_EQ(startedIn, HomeFile("pictures"));
  SetAppPrompts(&prompts);
}

TEST_F(DesktopHabitsTest, TheUFlashDialogOffersTheLastTarget) {
  for (const char* folder : {"card", "stick", "chosen"}) QDir(home.path()).mkpath(folder);
  const std::vector<TSdVolume> volumes = {
      {"CARD", HomeFile("card"), true}, {"STICK", HomeFile("stick"), true}, {"/", "/", false}};
  {
    TSDCardForm first(volumes, nullptr);
    EXPECT_EQ(first.ChosenFolder(), HomeFile("card"));
    first.DriveComboBox1()->setCurrentIndex(1);
    first.RememberTarget();
  }
  TSDCardForm second(volumes, nullptr);
  EXPECT_EQ(second.ChosenFolder(), HomeFile("stick"));
  EXPECT_EQ(second.DriveComboBox1()->count(), 4);

  // A folder chosen by hand comes back as an entry of its own; one that is gone (a stick
  // pulled out) is not offered.
  SaveLastFolder("U-Flash", HomeFile("chosen"));
  TSDCardForm third(volumes, nullptr);
  EXPECT_EQ(third.ChosenFolder(), HomeFile("chosen"));
  EXPECT_EQ(third.DriveComboBox1()->count(), 5);
  EXPECT_TRUE(third.EnterButton()->isEnabled());
  QDir(HomeFile("chosen")).removeRecursively();
  TSDCardForm fourth(volumes, nullptr);
  EXPECT_EQ(fourth.ChosenFolder(), HomeFile("card"));
  EXPECT_EQ(fourth.DriveComboBox1()->count(), 4);
}

TEST_F(DesktopHabitsTest, DeleteInTheTreeDeletesThePageAfterTheQuestion) {
  WriteLastFile(WriteProgram(HomeFile("show.zyr"), 1, 3, ClosedPort()));
  MakeForm();
  StartUp();
  QApplication::setActiveWindow(form.get());
  QTreeWidgetItem* panelNode = form->Tree()->topLevelItem(0);
  ASSERT_EQ(panelNode->childCount(), 3);
  form->Tree()->setCurrentItem(panelNode->child(1));
  form->Tree()->setFocus();
  prompts.ok = false;
  QTest::keyClick(form->Tree(), Qt::Key_Delete);
  EXPECT_EQ(prompts.asked, QStringList{"是否执行删除?"});
  EXPECT_EQ(form->Document().Get(0)->Units.Count(), 3);
  prompts.ok = true;
  form->Tree()->setCurrentItem(panelNode->child(1));
  form->Tree()->setFocus();
  QTest::keyClick(form->Tree(), Qt::Key_Delete);
  EXPECT_EQ(prompts.asked.size(), 2);
  EXPECT_EQ(form->Document().Get(0)->Units.Count(), 2);
  EXPECT_EQ(panelNode->childCount(), 2);
}

TEST_F(DesktopHabitsTest, StandardKeysAndMnemonics) {
  MakeForm();
  const struct {
    const char* action;
    QKeySequence::StandardKey key;
  } keys[] = {{"New1", QKeySequence::New},      {"Open1", QKeySequence::Open},
              {"Save1", QKeySequence::Save},    {"Saveas1", QKeySequence::SaveAs},
              {"Exit1", QKeySequence::Quit},    {"HelpContents1", QKeySequence::HelpContents},
              {"Delete1", QKeySequence::Delete}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.action);
    ASSERT_NE(form->Action(k.action), nullptr);
    const QList<QKeySequence> standard = QKeySequence::keyBindings(k.key);
    if (!standard.isEmpty()) {
      EXPECT_EQ(form->Action(k.action)->shortcuts(), standard);
    }
    EXPECT_FALSE(form->Action(k.action)->shortcut().isEmpty());
  }
  // Every menu and every command in it can be reached with Alt and a letter of its own.
  std::set<QChar> titles;
  for (QAction* menuAction : form->menuBar()->actions()) {
    const QString title = menuAction->text();
    const int amp = title.indexOf('&');
    ASSERT_GE(amp, 0) << title.toStdString();
    EXPECT_TRUE(titles.insert(title[amp + 1].toLower()).second) << title.toStdString();
    std::set<QChar> letters;
    for (QAction* entry : menuAction->menu()->actions()) {
      if (entry->isSeparator()) continue;
      const int at = entry->text().indexOf('&');
      ASSERT_GE(at, 0) << entry->text().toStdString();
      EXPECT_TRUE(letters.insert(entry->text()[at + 1].toLower()).second)
          << entry->text().toStdString();
    }
  }
}

TEST_F(DesktopHabitsTest, F1OpensTheManualBuiltFromTheReadme) {
  EXPECT_TRUE(ManualText().startsWith("# Lumivox manual"));
  EXPECT_TRUE(ManualText().contains("## Serial ports"));
  // Only what users need: not how to build or where the sources are.
  EXPECT_FALSE(ManualText().contains("## Contributing"));
  EXPECT_FALSE(ManualText().contains("## Getting started"));
  // Written for operators: what a program, panel, zone and page are; building stays outside.
  EXPECT_TRUE(ManualText().contains("## A first day with the window"));
  EXPECT_FALSE(ManualText().contains("## Install"));
  MakeForm();
  StartUp();
  QApplication::setActiveWindow(form.get());
  QTest::keyClick(form.get(), Qt::Key_F1);
  auto* manual = form->findChild<THelpWindow*>();
  ASSERT_NE(manual, nullptr);
  EXPECT_TRUE(manual->isVisible());
  EXPECT_TRUE(manual->Browser()->toPlainText().contains("Serial ports"));
  // Escape closes it; F1 brings it back.
  QApplication::setActiveWindow(manual);
  QTest::keyClick(manual, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->findChild<THelpWindow*>(), nullptr);
  form->Action("HelpContents1")->trigger();
  EXPECT_NE(form->findChild<THelpWindow*>(), nullptr);
}

// The screenshots the manual shows are built into the program under the paths it names, and the
// manual window finds them; they stay small.
TEST_F(DesktopHabitsTest, TheManualsPicturesAreBuiltIn) {
  static const QRegularExpression kPicture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
  QStringList paths;
  for (const auto& match : kPicture.globalMatch(ManualText())) paths << match.captured(1);
  EXPECT_GE(paths.size(), 3);
  THelpWindow manual;
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_TRUE(path.startsWith("docs/images/"));
    QFile file(":/help/" + path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_LT(file.size(), 200 * 1024);
    const QVariant shown = manual.Browser()->loadResource(QTextDocument::ImageResource, QUrl(path));
    EXPECT_FALSE(shown.isNull());
  }
}

TEST_F(DesktopHabitsTest, ToolBarButtonsSayWhatTheyDoAndTheEditMenuHasEveryPageKind) {
  MakeForm();
  auto* bar = form->findChild<QToolBar*>("ToolBar1");
  ASSERT_NE(bar, nullptr);
  std::set<uint> barKinds;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) continue;
    SCOPED_TRACE(action->objectName().toStdString());
    // More than the button's own word, and an icon of the set.
    EXPECT_GT(action->toolTip().size(), action->iconText().size() + 20);
    EXPECT_FALSE(action->icon().isNull());
    if (action->data().isValid()) barKinds.insert(action->data().toUInt());
  }
  EXPECT_TRUE(form->Action("TntToolButton13")->toolTip().startsWith("All: send every page"));
  EXPECT_FALSE(form->Action("TntTableToolBtn")->isEnabled());
  EXPECT_TRUE(form->Action("TntTableToolBtn")->toolTip().contains("Sheet"));

  std::set<uint> menuKinds;
  for (QAction* menuAction : form->menuBar()->actions()) {
    if (menuAction->text() != "&Edit") continue;
    for (QAction* entry : menuAction->menu()->actions()) {
      if (entry->data().isValid()) menuKinds.insert(entry->data().toUInt());
    }
  }
  EXPECT_EQ(menuKinds, barKinds);
  // The Edit menu's audio command follows the tool bar's (enabled for cards that play audio).
  form->CheckAudioSupport("VEXA-58 V2.1");
  EXPECT_TRUE(form->Action("AddAudioPage1")->isEnabled());
  form->CheckAudioSupport("OTHER");
  EXPECT_FALSE(form->Action("AddAudioPage1")->isEnabled());
}

// Tab reads each page of the window as its layout does: rows top to bottom, each row left to
// right (the device page, a zone and every kind of page editor).
TEST_F(DesktopHabitsTest, TabFollowsTheLayoutOfEveryPage) {
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = "PANEL1";
  PointAt(*panel, ClosedPort());
  panel->Partition.Clear();
  panel->Partition.Add(0, 0, 32, 32);
  panel->Partition.Add(32, 0, 64, 32);
  panel->Partition.SetLayoutType(1);
  const uint16_t kinds[] = {Kinds::Text,  Kinds::Rtf,     Kinds::Image,
                            Kinds::Timer, Kinds::Counter, Kinds::Temperature};
  for (uint16_t kind : kinds) panel->Units.AddItemToZone(1, kind);
  const QString file = HomeFile("tabs.zyr");
  ASSERT_TRUE(SaveProgramFile(file, doc).ok);
  WriteLastFile(file);
  MakeForm();
  form->resize(1100, 720);
  StartUp();
  QTreeWidgetItem* root = form->Tree()->topLevelItem(0);
  QTreeWidgetItem* zone = root->child(0);
  ASSERT_EQ(zone->childCount(), int(std::size(kinds)));
  std::vector<QTreeWidgetItem*> nodes{root, zone};
  for (int i = 0; i < zone->childCount(); ++i) nodes.push_back(zone->child(i));
  for (QTreeWidgetItem* node : nodes) {
    SCOPED_TRACE(node->text(0).toStdString());
    form->Tree()->setCurrentItem(node);
    form->TntTreeView1Click();
    QTest::qWait(20);
    QWidget* page = form->PageStack()->currentWidget();
    const QList<QWidget*> chain = TabChain(page, form->Tree());
    EXPECT_GE(chain.size(), 1);
    const QStringList wrong = AgainstReadingOrder(chain);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
  }
}

// A tool button's caption is the menu command's text without its Alt letter, in either language.
TEST(ToolBarCaptionTest, DropsTheAltLetter) {
  const std::pair<QString, QString> cases[] = {
      {"发送到所有面板(&A)", "发送到所有面板"},
      {"Send to &all panels", "Send to all panels"},
      {"&Open...", "Open"},
      {"打开(&O)…", "打开"},
      {"R&&D", "R&D"},
      {"Zone Setup", "Zone Setup"},
  };
  for (const auto& [menu, caption] : cases)
    EXPECT_EQ(ToolBarCaption(menu), caption) << menu.toStdString();
}

TEST_F(DesktopHabitsTest, EveryOwnIconDrawsAndEveryKindHasOne) {
  const QStringList names = OwnIconNames();
  EXPECT_GE(names.size(), 30);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    for (int size : {16, 32}) {
      const QImage image = OwnIcon(name).pixmap(size, size).toImage();
      ASSERT_EQ(image.size(), QSize(size, size));
      // Something is drawn: not a blank square.
      int opaque = 0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
      }
      EXPECT_GT(opaque, size * size / 20);
    }
  }
  for (uint16_t kind :
       {Kinds::Panel, Kinds::Partition, Kinds::Text, Kinds::Rtf, Kinds::Image, Kinds::Timer,
        Kinds::Temperature, Kinds::Counter, Kinds::Table, Kinds::Gif, Kinds::Audio}) {
    EXPECT_FALSE(TProgramTree::KindIcon(kind).isNull()) << kind;
  }
  // The standard names fall back to the set when the theme has no such icon.
  EXPECT_FALSE(StandardIcon("document-save").isNull());
}

}  // namespace

// A narrow window (a 1600-pixel screen at 200 %): the send, clear and SD-card buttons stay on
// the tool bar; less used buttons give up their captions first, and get them back when the
// window is wide again.
TEST_F(DesktopHabitsTest, TheSignButtonsStayOnANarrowToolBar) {
  MakeForm();
  StartUp();
  auto* bar = form->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
  ASSERT_NE(bar, nullptr);
  const auto onBar = [&](const char* name) {
    QWidget* button = bar->widgetForAction(form->Action(QString::fromLatin1(name)));
    return button != nullptr && button->isVisible() &&
           button->geometry().right() <= bar->contentsRect().right();
  };
  const auto captioned = [&](const char* name) {
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(form->Action(name)));
    return button != nullptr && button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
  };
  for (const QSize size : {QSize(800, 500), QSize(1400, 800)}) {
    SCOPED_TRACE(size.width());
    form->resize(size);
    QTest::qWait(50);
    for (const char* name : {"TntToolButton13", "TntToolButton2", "TntToolButton16"})
      EXPECT_TRUE(onBar(name)) << name;
    EXPECT_TRUE(captioned("TntToolButton13"));
    EXPECT_EQ(captioned("TntToolButton15"), size.width() > 1000);  // Audio folds early
  }
}
