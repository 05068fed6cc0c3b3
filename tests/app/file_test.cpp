// The document commands: New, Open, Save, Save as, "History file...", and the consent rules
// for a program file that was damaged when it was read.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include "app/program_tree.h"
#include "app_test_helpers.h"
#include "model/program_file.h"

namespace {

// Fixture for the document-command tests; it adds a way to make a damaged program file and a count
// of warnings shown.
class FileTest : public AppTest {
 protected:
  // A program file whose end was cut off: it loads, but as damaged.
  QString WriteDamaged(const QString& name) {
    const QString path = WriteProgram(HomeFile(name), 2, 3, ClosedPort());
    QByteArray bytes = ReadBytes(path);
    // A third of the bytes is cut from the end; for example, 3000 bytes lose 1000 and keep 2000.
    bytes.chop(bytes.size() / 3);
    QFile file(path);
    // Truncate drops the old, longer content, so the file really ends at the cut.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    TZYRPanels check;
    // Confirms the cut file still loads but is marked damaged, the state every damaged-file test
    // starts from.
    const TProgramFileResult result = LoadProgramFile(path, check);
    EXPECT_TRUE(result.ok && result.damaged);
    return path;
  }
  // QStringList::filter keeps entries that contain the text, so any shown line with "warning: " in
  // it counts.
  int Warnings() const { return prompts.shown.filter("warning: ").size(); }
};

TEST_F(FileTest, SaveAsAppendsTheExtensionUnlessItIsZyr) {
  struct Case {
    const char* chosen;
    const char* written;
  };
  // ".zyr" is matched without regard to case: "show.ZYR" is kept as is, while "show.txt" becomes
  // "show.txt.zyr".
  const Case cases[] = {{"show.txt", "show.txt.zyr"},
                        {"show.ZYR", "show.ZYR"},
                        {"show", "show.zyr"},
                        {"a.zyr", "a.zyr"}};
  MakeForm();
  for (const Case& c : cases) {
    // The fake save dialog returns this path.
    prompts.saveFile = HomeFile(c.chosen);
    EXPECT_TRUE(form->Saveas1Click());
    EXPECT_TRUE(QFile::exists(HomeFile(c.written))) << c.chosen;
    EXPECT_EQ(form->CurrentFileName(), HomeFile(c.written));
    EXPECT_EQ(form->StatusField(1)->text(), QDir::toNativeSeparators(HomeFile(c.written)));
  }
  prompts.saveFile.clear();  // cancelled: nothing changes
  EXPECT_FALSE(form->Saveas1Click());
  // A cancelled Save as keeps the name of the last successful save.
  EXPECT_EQ(form->CurrentFileName(), HomeFile("a.zyr"));
  // Save and Save as never touch "LastFile"; success is silent.
  EXPECT_FALSE(QFile::exists(HomeFile("Tiv305.ini")));
  EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(FileTest, SaveIntoAMissingFolderIsReportedAndClosingAsks) {
  const QString path = HomeFile("no/such/folder/show.zyr");
  // LastFile names a path inside folders that do not exist, so Save after start-up targets a path
  // that cannot be written.
  WriteLastFile(path);
  MakeForm();
  StartUp();
  EXPECT_FALSE(form->Save1Click());
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_TRUE(prompts.shown[0].startsWith("warning: Cannot save the program file"));
  EXPECT_TRUE(prompts.shown[0].contains(QDir::toNativeSeparators(path)));
  // Closing after a failed save asks; "no" keeps the window open.
  prompts.yes = false;
  EXPECT_FALSE(form->close());
  // Exactly one question was asked before the "no" answer kept the window open.
  EXPECT_EQ(prompts.asked.size(), 1);
  prompts.yes = true;
  EXPECT_TRUE(form->close());
}

TEST_F(FileTest, DamagedLastFileWarnsOnceAndIsNotSavedOverWithoutConsent) {
  const QString path = WriteDamaged("damaged.zyr");
  const QByteArray damaged = ReadBytes(path);
  WriteLastFile(path);
  MakeForm();
  EXPECT_TRUE(form->DocumentDamaged());
  EXPECT_EQ(Warnings(), 0);  // the warning waits for the window
  StartUp();
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(prompts.shown[0].contains("damaged"));

  // With Keep, Save writes nothing and returns false. Closing asks the same question again, which
  // is why the count goes from 1 to 2.
  prompts.damagedChoice = TDamagedSaveChoice::Keep;
  EXPECT_FALSE(form->Save1Click());
  EXPECT_EQ(prompts.damagedAsked, 1);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(prompts.damagedAsked, 2);
  EXPECT_EQ(ReadBytes(path), damaged);  // byte for byte
  // LastFile still names the damaged file.
  EXPECT_EQ(ReadLastFile(), path);
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(FileTest, DamagedFileOverwrittenOrSavedElsewhereWithConsent) {
  const QString path = WriteDamaged("damaged.zyr");
  const QByteArray damaged = ReadBytes(path);
  WriteLastFile(path);
  MakeForm();
  StartUp();
  // The panel count is kept so the rescued file can be checked for the same number of panels.
  const int panels = form->Document().Count();

  prompts.damagedChoice = TDamagedSaveChoice::SaveAs;
  // Without an extension, the name gets ".zyr", as in the Save as cases.
  prompts.saveFile = HomeFile("rescued");
  EXPECT_TRUE(form->Save1Click());
  // The damaged original is left untouched; only the new file is written.
  EXPECT_EQ(ReadBytes(path), damaged);
  EXPECT_EQ(form->CurrentFileName(), HomeFile("rescued.zyr"));
  // Once a whole copy is written, the document no longer counts as damaged.
  EXPECT_FALSE(form->DocumentDamaged());
  TZYRPanels rescued;
  const TProgramFileResult result = LoadProgramFile(HomeFile("rescued.zyr"), rescued);
  EXPECT_TRUE(result.ok && !result.damaged);
  EXPECT_EQ(rescued.Count(), panels);
  // Once saved whole, saving asks no more.
  EXPECT_TRUE(form->Save1Click());
  EXPECT_EQ(prompts.damagedAsked, 1);
  form->close();
  // After closing, LastFile names the rescued copy rather than the damaged file.
  EXPECT_EQ(ReadLastFile(), HomeFile("rescued.zyr"));
}

// Closing with a damaged file: Cancel, or Save as... with the file choice cancelled, keeps the
// window open and writes nothing; "Keep the damaged file" closes without writing.
TEST_F(FileTest, ClosingCanBeCancelledAtTheDamagedFileQuestion) {
  const QString path = WriteDamaged("damaged.zyr");
  const QByteArray damaged = ReadBytes(path);
  WriteLastFile(path);
  MakeForm();
  StartUp();
  const std::pair<TDamagedSaveChoice, const char*> cancels[] = {
      {TDamagedSaveChoice::Cancel, "cancel"},
      {TDamagedSaveChoice::SaveAs, "save as, then no file"},
  };
  // With no file returned by the dialog, the SaveAs choice ends without a file.
  prompts.saveFile.clear();
  for (const auto& [choice, name] : cancels) {
    SCOPED_TRACE(name);
    prompts.damagedChoice = choice;
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ReadBytes(path), damaged);
  }
  prompts.damagedChoice = TDamagedSaveChoice::Keep;
  EXPECT_TRUE(form->close());
  EXPECT_EQ(ReadBytes(path), damaged);
  // Three questions in all: the two cancelled closes and the final Keep.
  EXPECT_EQ(prompts.damagedAsked, 3);
}

TEST_F(FileTest, ClosingMayOverwriteTheDamagedFile) {
  const QString path = WriteDamaged("damaged.zyr");
  WriteLastFile(path);
  MakeForm();
  StartUp();
  prompts.damagedChoice = TDamagedSaveChoice::Overwrite;
  // With Overwrite, closing writes the whole document over the cut file, which then loads as
  // undamaged.
  EXPECT_TRUE(form->close());
  TZYRPanels doc;
  const TProgramFileResult result = LoadProgramFile(path, doc);
  EXPECT_TRUE(result.ok && !result.damaged);
}

TEST_F(FileTest, UnreadableLastFileIsProtectedLikeADamagedOne) {
  const QString path = HomeFile("garbage.zyr");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // 5000 identical bytes that do not load as a program file.
  file.write(QByteArray(5000, '\x7f'));
  file.close();
  WriteLastFile(path);
  MakeForm();
  StartUp();
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(form->isEnabled());
  form->close();
  // Closing leaves the unreadable file byte for byte as it was.
  EXPECT_EQ(ReadBytes(path), QByteArray(5000, '\x7f'));
}

TEST_F(FileTest, OpenLoadsTheChosenFileAndWritesLastFile) {
  const QString other = WriteProgram(HomeFile("Other.zyr"), 3, 2, ClosedPort());
  MakeForm();
  StartUp();
  // An empty answer stands for a cancelled open dialog; the single panel stays.
  prompts.openFile.clear();
  form->Open1Click();  // cancelled
  EXPECT_EQ(form->Document().Count(), 1);
  prompts.openFile = other;
  form->Open1Click();
  EXPECT_EQ(form->Document().Count(), 3);
  EXPECT_EQ(form->Tree()->topLevelItemCount(), 3);
  EXPECT_EQ(form->CurrentFileName(), other);
  EXPECT_EQ(form->StatusField(1)->text(), QDir::toNativeSeparators(other));
  EXPECT_EQ(ReadLastFile(), other);
  EXPECT_EQ(form->StatusField(0)->text(), "FreeSpace: 78");
  EXPECT_TRUE(form->isEnabled());

  // A file that cannot be read changes nothing, and says so.
  prompts.openFile = HomeFile("missing.zyr");
  form->Open1Click();
  EXPECT_EQ(form->Document().Count(), 3);
  EXPECT_EQ(form->CurrentFileName(), other);
  // The failed open adds exactly one warning.
  EXPECT_EQ(Warnings(), 1);
}

TEST_F(FileTest, NewIsUntitledAndHistoryReopensLastFile) {
  const QString path = WriteProgram(HomeFile("show.zyr"), 2, 1, ClosedPort());
  WriteLastFile(path);
  MakeForm();
  StartUp();
  // The port is set before New so the test can show that New leaves it as it was.
  ComPort = 3;
  form->New1Click();
  ASSERT_EQ(form->Document().Count(), 1);
  EXPECT_EQ(form->Document().Get(0)->Name, "PANEL1");
  EXPECT_EQ(ComPort, 3);
  // Untitled, so that Save cannot write the new document over the file last used.
  EXPECT_TRUE(form->CurrentFileName().isEmpty());
  EXPECT_EQ(ReadLastFile(), path);
  EXPECT_EQ(form->Tree()->topLevelItemCount(), 1);
  EXPECT_TRUE(form->isEnabled());
  // The history action reloads the file named by LastFile, which was written with two panels.
  form->Action("Hors1")->trigger();
  EXPECT_EQ(form->Document().Count(), 2);
  EXPECT_EQ(form->Tree()->topLevelItemCount(), 2);
}

}  // namespace
