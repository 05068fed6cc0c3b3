// The SD-card export from the window and its drive dialog.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/sd_card_form.h"
#include "app_test_helpers.h"

namespace {

// Opens a program whose panel points at a port nothing listens on. The drive chooser is replaced
// with a stub that counts its calls and returns `chosen`, so no dialog blocks the test.
class SdCardTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Recording the program as the last file makes start-up open it.
    WriteLastFile(WriteProgram(HomeFile("show.zyr"), 1, 1, ClosedPort()));
    TMainFormOptions options;
    options.chooseSdCardFile = [this] {
      ++chooserRuns;
      return chosen;
    };
    MakeForm(options);
    StartUp();
    // Start-up prompts are cleared so that each test sees only its own.
    prompts.shown.clear();
  }
  QString chosen;
  int chooserRuns = 0;
};

TEST_F(SdCardTest, ExportWritesTheBlocksThenSaysSo) {
  chosen = HomeFile("led.sd");
  form->Action("TntToolButton16")->trigger();
  EXPECT_EQ(chooserRuns, 1);
  // Parameters, zone layout, the page, end of update, clock.
  EXPECT_EQ(ReadBytes(chosen).size(), 5 * 2048);
  EXPECT_EQ(prompts.shown, QStringList{"save ok。 / caption: "});
  ASSERT_EQ(prompts.details.size(), 1);
  EXPECT_TRUE(prompts.details[0].endsWith(": written to " + QDir::toNativeSeparators(chosen)))
      << prompts.details[0].toStdString();
  EXPECT_TRUE(form->isEnabled());
  // The window is disabled once, while the file is written, and is enabled again afterwards.
  EXPECT_EQ(form->DisabledRuns(), 1);
}

TEST_F(SdCardTest, CancelWritesNothing) {
  // An empty path from the chooser means cancel. Nothing is shown and the window is never
  // disabled.
  chosen.clear();
  form->Action("SD1")->trigger();
  EXPECT_TRUE(prompts.shown.isEmpty());
  EXPECT_EQ(form->DisabledRuns(), 0);
}

TEST_F(SdCardTest, FileThatCannotBeWrittenIsReported) {
  chosen = HomeFile("no-such-card/led.sd");
  // The folder does not exist, so the write fails. It is reported as a warning that names the
  // path, and no file is left behind.
  form->SD1Click();
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_TRUE(prompts.shown[0].startsWith("warning: Cannot write the file"));
  EXPECT_TRUE(prompts.shown[0].contains("no-such-card"));
  EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(AppTest, DriveDialogListsVolumesAndChoosesLedSd) {
  // Two volumes are given: a removable card and the fixed root. The list adds "Choose folder..."
  // as a third entry and preselects the first volume, whose led.sd becomes the chosen file.
  TSDCardForm dialog({{"CARD (/media/card)", "/media/card", true}, {"/", "/", false}}, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Choose U Flash");
  QComboBox* drives = dialog.DriveComboBox1();
  ASSERT_EQ(drives->count(), 3);
  EXPECT_EQ(drives->itemText(2), "Choose folder...");
  EXPECT_EQ(drives->currentIndex(), 0);
  EXPECT_EQ(dialog.ChosenFile(), "/media/card/led.sd");
  dialog.open();
  QTest::mouseClick(dialog.EnterButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  // With no volumes, Enter is disabled and no file is chosen.
  TSDCardForm none(std::vector<TSdVolume>{}, nullptr);
  EXPECT_FALSE(none.EnterButton()->isEnabled());
  EXPECT_TRUE(none.ChosenFile().isEmpty());
}

TEST_F(AppTest, SystemVolumesAreWritableRemovableFirst) {
  const std::vector<TSdVolume> volumes = SdCardVolumes();
  bool fixedSeen = false;
  // fixedSeen turns true at the first fixed volume, so any removable volume found after it fails
  // the test.
  for (const TSdVolume& v : volumes) {
    EXPECT_FALSE(v.rootPath.startsWith("/proc")) << v.rootPath.toStdString();
    if (!v.removable) fixedSeen = true;
    if (v.removable) {
      EXPECT_FALSE(fixedSeen) << "removable after fixed";
    }
  }
}

}  // namespace
