// What the program file can hold, checked before a save and before an add, and the program
// file's lock within one process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "model/document.h"
#include "model/file_lock.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/public_items.h"
#include "model/text_items.h"

namespace {

// Appends `n` empty text pages at once (the page-number search of AddItem is quadratic).
void AddPages(TZYRPanel& panel, int n) {
  // Appending straight to Units.Items skips AddItem and its page-number search, so thousands of
  // pages cost linear time; the limit checks still count these pages.
  for (int i = 0; i < n; ++i) panel.Units.Items.push_back(CreateItem(Kinds::Text));
}

// Each case pushes one value just past a limit on a document that was saved cleanly; the reason
// must name the value, and the refused save must leave the earlier file unchanged.
TEST(FormatLimits, ADocumentPastALimitIsNotSavedAndTheReasonNamesIt) {
  struct Case {
    const char* what;
    std::function<void(TZYRPanels&)> make;
    const char* named;  // part of the reason
  };
  const Case cases[] = {
      {"long panel name", [](TZYRPanels& d) { d.Get(0)->Name = QString(70000, 'n'); },
       "The name of panel 1 has 70000 characters"},
      {"many lines",
       [](TZYRPanels& d) {
         // AddItem returns a base pointer, and the cast relies on Kinds::Text creating a TZYRText.
         static_cast<TZYRText*>(d.Get(0)->Units.AddItem(Kinds::Text))->Lines =
             QStringList(70000, QString());
       },
       "70000 lines"},
      {"long line",
       [](TZYRPanels& d) {
         static_cast<TZYRText*>(d.Get(0)->Units.AddItem(Kinds::Text))->Lines = {
             QString(66000, 'x')};
       },
       "66000 characters"},
      {"large source",
       [](TZYRPanels& d) {
         // Kinds::Gif creates a TZYRPublic; 0x100000 is 1048576 bytes, the figure the reason must
         // name.
         static_cast<TZYRPublic*>(d.Get(0)->Units.AddItem(Kinds::Gif))->SourceData =
             QByteArray(0x100000, 'g');
       },
       "1048576 bytes"},
      {"too many pages",
       [](TZYRPanels& d) {
         // Panel 0 and panels 1 to 3 get 4095 pages each (16380), and the fifth panel gets 5, for
         // 16385 pages: one over the program limit of 16384.
         for (int p = 0; p < 5; ++p) {
           TZYRPanel* panel = p == 0 ? d.Get(0) : d.NewPanel();
           AddPages(*panel, p < 4 ? 4095 : 5);
         }
       },
       "16385 pages; a program file holds at most 16384"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath("p.zyr");
  for (const Case& c : cases) {
    TZYRPanels doc;
    doc.NewPanel()->Name = QStringLiteral("PANEL1");
    // A first save of a valid one-panel document makes the file exist with known bytes to compare
    // against.
    ASSERT_TRUE(SaveProgramFile(path, doc).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    c.make(doc);
    // The reason is asked for separately from the save, so the test checks both the text and the
    // refusal.
    const QString why = UnsavableReason(doc);
    EXPECT_TRUE(why.contains(c.named)) << c.what << ": " << why.toStdString();
    const TProgramFileResult saved = SaveProgramFile(path, doc);
    EXPECT_FALSE(saved.ok) << c.what;
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A refused save must not truncate or rewrite the existing file.
    EXPECT_EQ(file.readAll(), before) << c.what;
    file.close();
  }
}

TEST(FormatLimits, AddsStopAtThePanelsAndTheProgramsLimits) {
  TZYRPanels doc;
  TZYRPanel* first = doc.NewPanel();
  // Worked numbers: with kMaxItems at 4095, the first panel holds 4094 pages here, so one more is
  // allowed.
  AddPages(*first, TZYRUnits::kMaxItems - 1);
  EXPECT_EQ(PageAddRefusal(doc, *first), QString());
  first->Units.AddItem(Kinds::Text);
  // After the add the panel holds 4095 pages, and the next add is refused with that count.
  EXPECT_TRUE(PageAddRefusal(doc, *first).contains("4095 pages"))
      << PageAddRefusal(doc, *first).toStdString();
  for (int p = 1; p < 4; ++p) {
    TZYRPanel* panel = doc.NewPanel();
    // Four full panels give 4 × 4095 = 16380 pages before the last panel gets its three.
    AddPages(*panel, TZYRUnits::kMaxItems);
  }
  TZYRPanel* last = doc.NewPanel();
  for (int i = 0; i < 3; ++i) last->Units.AddItem(Kinds::Text);
  EXPECT_EQ(PageAddRefusal(doc, *last), QString());  // page 16383 of 16384
  last->Units.AddItem(Kinds::Text);
  // With 16384 pages the program limit is reached, so the next page add is refused.
  EXPECT_TRUE(PageAddRefusal(doc, *last).contains("16384 pages"));
  // Exactly 16384 pages is still savable, and a further panel may still be added; only page adds
  // stop at the limit.
  EXPECT_EQ(UnsavableReason(doc), QString());
  EXPECT_EQ(PanelAddRefusal(doc), QString());
}

TEST(ProgramFileLock, ASecondHolderIsRefusedWithTheFirstOnesNameAndSpecialTargetsNeedNone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.zyr");
  TProgramFileLock first(path);
  ASSERT_TRUE(first.Acquire(0));
  // The lock file sits beside the program file, built from its absolute path plus ".lock".
  EXPECT_EQ(first.LockPath(), QFileInfo(path).absoluteFilePath() + ".lock");
  TProgramFileLock second(path);
  // The first lock is held by this same process, yet a second object for the same path is refused,
  // and the refusal names the holder's process id.
  EXPECT_FALSE(second.Acquire(100));
  EXPECT_TRUE(second.Refusal().contains(QString::number(QCoreApplication::applicationPid())))
      << second.Refusal().toStdString();
  first.Release();
  // Once the first lock is released, the second object can take it.
  EXPECT_TRUE(second.Acquire(0));
  TProgramFileLock standardOutput(QStringLiteral("-"));
  EXPECT_TRUE(standardOutput.Acquire(0));
  // "-" stands for standard output here; it takes no lock file, so LockPath is empty.
  EXPECT_EQ(standardOutput.LockPath(), QString());
}

}  // namespace
