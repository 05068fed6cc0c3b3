// The window and lumivox-cli on one program file: an edit the command line made while the
// window had the file open is never saved over without asking (Reload, Save as, Overwrite),
// at Save and at close; and the window's save waits for the file's lock like any editor.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "app_test_helpers.h"
#include "model/file_lock.h"
#include "model/program_file.h"
#include "model/recovery_copy.h"
#include "model/text_items.h"

namespace {

class ChangedOnDisk : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    path = WriteProgram(HomeFile("show.zyr"), 1, 2, ClosedPort());
    TMainFormOptions options;
    options.fileToOpen = path;
    MakeForm(std::move(options));
    StartUp();
    ASSERT_EQ(form->Document().Get(0)->Units.Count(), 2);
    // The window's own change: a third page.
    form->Document().Get(0)->Units.AddItem(Kinds::Text);
    form->RefreshView();
  }

  // The command line adds a page while the window holds the file: a real lumivox-cli process.
  void EditWithTheCommandLine() {
    QProcess cli;
    cli.start(QStringLiteral(LUMIVOX_BIN_DIR "/lumivox-cli"), {"add-text", path, "from the CLI"});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    cliVersion = ReadBytes(path);
  }

  static QStringList Texts(const QString& file) {
    TZYRPanels doc;
    EXPECT_TRUE(LoadProgramFile(file, doc).ok);
    QStringList texts;
    for (const auto& item : doc.Get(0)->Units.Items)
      texts << static_cast<const TZYRText*>(item.get())->Lines.join('/');
    return texts;
  }

  QString path;
  QByteArray cliVersion;
};

TEST_F(ChangedOnDisk, SaveAsksAndEachAnswerKeepsWhatItSays) {
  EditWithTheCommandLine();
  // Save as...: the command line's file stays, the window's version goes elsewhere.
  prompts.changedChoice = TChangedOnDiskChoice::SaveAs;
  prompts.saveFile = HomeFile("window.zyr");
  EXPECT_TRUE(form->Save1Click());
  EXPECT_EQ(prompts.changedAsked, 1);
  EXPECT_EQ(ReadBytes(path), cliVersion);
  EXPECT_EQ(Texts(HomeFile("window.zyr")).size(), 3);
  EXPECT_FALSE(Texts(HomeFile("window.zyr")).contains("from the CLI"));
  EXPECT_EQ(form->CurrentFileName(), HomeFile("window.zyr"));
}

TEST_F(ChangedOnDisk, ReloadTakesTheCommandLinesVersion) {
  EditWithTheCommandLine();
  prompts.changedChoice = TChangedOnDiskChoice::Reload;
  EXPECT_FALSE(form->Save1Click());
  EXPECT_EQ(prompts.changedAsked, 1);
  EXPECT_EQ(ReadBytes(path), cliVersion);
  ASSERT_EQ(form->Document().Get(0)->Units.Count(), 3);
  EXPECT_EQ(static_cast<TZYRText*>(form->Document().Get(0)->Units.Get(2))->Lines.join('/'),
            "from the CLI");
  EXPECT_TRUE(Texts(path).contains("from the CLI"));
  // What was reloaded is what is on disk: the next save asks no more and keeps the page.
  EXPECT_TRUE(form->Save1Click());
  EXPECT_EQ(prompts.changedAsked, 1);
  EXPECT_TRUE(Texts(path).contains("from the CLI"));
}

TEST_F(ChangedOnDisk, OverwriteReplacesItOnlyWhenChosen) {
  // Unchanged on disk: saving asks nothing.
  EXPECT_TRUE(form->Save1Click());
  EXPECT_EQ(prompts.changedAsked, 0);
  EditWithTheCommandLine();
  prompts.changedChoice = TChangedOnDiskChoice::Overwrite;
  EXPECT_TRUE(form->Save1Click());
  EXPECT_EQ(prompts.changedAsked, 1);
  EXPECT_EQ(Texts(path).size(), 3);
  EXPECT_FALSE(Texts(path).contains("from the CLI"));
}

TEST_F(ChangedOnDisk, ClosingAsksTooAndReloadKeepsTheCommandLinesEdit) {
  EditWithTheCommandLine();
  prompts.changedChoice = TChangedOnDiskChoice::Reload;
  EXPECT_TRUE(form->close());
  EXPECT_EQ(prompts.changedAsked, 1);
  EXPECT_EQ(ReadBytes(path), cliVersion);
}

// Cancel on the changed-on-disk question, or on the file choice that Save as... opens: the
// window stays open with its edit, nothing is written and the recovery copy stays.
TEST_F(ChangedOnDisk, EveryQuestionOnTheWayOutCanBeCancelled) {
  struct TCase {
    const char* name;
    TChangedOnDiskChoice choice;
    QString saveFile;  // empty: the file choice is cancelled
  };
  const TCase cases[] = {
      {"cancel", TChangedOnDiskChoice::Cancel, QString()},
      {"save as, then no file", TChangedOnDiskChoice::SaveAs, QString()},
  };
  EditWithTheCommandLine();
  form->SaveRecoveryCopy();
  const QString copy = RecoveryCopyPath(path);
  const QByteArray copyBytes = ReadBytes(copy);
  ASSERT_FALSE(copyBytes.isEmpty());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.changedChoice = c.choice;
    prompts.saveFile = c.saveFile;
    const int asked = prompts.changedAsked;
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompts.changedAsked, asked + 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Document().Get(0)->Units.Count(), 3);
    EXPECT_EQ(ReadBytes(path), cliVersion);
    EXPECT_EQ(ReadBytes(copy), copyBytes);
  }
  // The same close with an answer that saves goes through.
  prompts.changedChoice = TChangedOnDiskChoice::Overwrite;
  EXPECT_TRUE(form->close());
  EXPECT_EQ(Texts(path).size(), 3);
  EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(ChangedOnDisk, SavingWaitsForTheFilesLockThenSaysWhoHoldsIt) {
  TProgramFileLock held(path);
  ASSERT_TRUE(held.Acquire(0));
  const QByteArray before = ReadBytes(path);
  qputenv("LUMIVOX_LOCK_WAIT", "0.2");
  const bool saved = form->Save1Click();
  qunsetenv("LUMIVOX_LOCK_WAIT");
  EXPECT_FALSE(saved);
  EXPECT_EQ(ReadBytes(path), before);
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_TRUE(prompts.shown[0].contains("is being changed by")) << prompts.shown[0].toStdString();
  EXPECT_TRUE(prompts.shown[0].contains(QString::number(QCoreApplication::applicationPid())));
  held.Release();
  EXPECT_TRUE(form->Save1Click());
  EXPECT_EQ(Texts(path).size(), 3);
}

}  // namespace
