// The settings files in the home folder: every key the program reads or writes, read back
// through the one settings unit.
#include "model/app_settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "model/app_home.h"

namespace {
class AppSettingsTest : public ::testing::Test {
 protected:
  // Every settings file the unit touches lands in the temporary home; TearDown drops the override.
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    SetAppHomeDir(home.path());
  }
  void TearDown() override { SetAppHomeDir(QString()); }
  // Writes Config.ini directly, not through the settings unit, so the tests can stand in for
  // values edited by hand.
  void SetConfig(const QString& key, const QString& value) {
    QSettings ini(home.filePath("Config.ini"), QSettings::IniFormat);
    ini.setValue(key, value);
  }
  QTemporaryDir home;
};

TEST_F(AppSettingsTest, FilesLiveInTheHomeFolder) {
  EXPECT_EQ(ConfigIniPath(), home.filePath("Config.ini"));
  EXPECT_EQ(AppIniPath(), home.filePath("Tiv305.ini"));
  EXPECT_EQ(DefaultProgramFile(), home.path() + "/BiosTiv305.zyr");
}

TEST_F(AppSettingsTest, LineSpeedTakesAPositiveNumberFromTheFirstEightCharacters) {
  EXPECT_EQ(LineSpeedText(), "57600");
  EXPECT_EQ(LineSpeed(), 57600);
  struct Case {
    const char* text;
    int speed;
  };
  // The text is stored and read back exactly as typed. The speed comes from at most the first
  // eight characters, with surrounding spaces allowed. Any text that is not a positive number
  // gives 57600. For example, "123456789" is cut to "12345678", which gives 12345678.
  for (const Case c :
       {Case{"9600", 9600}, Case{" 19200 ", 19200}, Case{"115200x", 57600}, Case{"abc", 57600},
        Case{"-9600", 57600}, Case{"0", 57600}, Case{"", 57600}, Case{"123456789", 12345678}}) {
    SCOPED_TRACE(c.text);
    SaveLineSpeedText(c.text);
    EXPECT_EQ(LineSpeedText(), c.text);
    EXPECT_EQ(LineSpeed(), c.speed);
  }
  QSettings ini(home.filePath("Config.ini"), QSettings::IniFormat);
  // The file keeps all nine characters, so the eight-character cut happens only when reading.
  EXPECT_EQ(ini.value("COMM/BoudRate").toString(), "123456789");
}

TEST_F(AppSettingsTest, AccessCodesFallBackWhenMissingOrEmpty) {
  EXPECT_EQ(BasicAccessCode(), "168");
  EXPECT_EQ(FullAccessCode(), "402957");
  // An empty value falls back like a missing key, while any non-empty code is used as written.
  SetConfig("ACCESS/BasicCode", "");
  SetConfig("ACCESS/FullCode", "2468");
  EXPECT_EQ(BasicAccessCode(), "168");
  EXPECT_EQ(FullAccessCode(), "2468");
}

TEST_F(AppSettingsTest, ExtraPortsAreSplitAndTrimmed) {
  EXPECT_TRUE(ExtraSerialPorts().isEmpty());
  // Empty pieces and pieces of only spaces are dropped after the split on ';'.
  SetConfig("COMM/Ports", " /tmp/a ;; /tmp/b;  ;/tmp/c");
  EXPECT_EQ(ExtraSerialPorts(), QStringList({"/tmp/a", "/tmp/b", "/tmp/c"}));
}

TEST_F(AppSettingsTest, LastProgramFileIsKeptInTiv305) {
  EXPECT_EQ(LastProgramFile(), "");
  SaveLastProgramFile("/tmp/show.zyr");
  EXPECT_EQ(LastProgramFile(), "/tmp/show.zyr");
  // The last file is kept in Tiv305.ini, not Config.ini.
  QSettings ini(home.filePath("Tiv305.ini"), QSettings::IniFormat);
  EXPECT_EQ(ini.value("APP/LastFile").toString(), "/tmp/show.zyr");
}
}  // namespace

TEST_F(AppSettingsTest, RecentFilesAreNewestFirstWithoutRepeatsAndAtMostEight) {
  EXPECT_TRUE(RecentFiles().isEmpty());
  // Adding nine files keeps eight: p9 down to p2, with p1 pushed off the end.
  for (int i = 1; i <= 9; ++i) AddRecentFile(home.filePath(QString("p%1.zyr").arg(i)));
  QStringList files = RecentFiles();
  ASSERT_EQ(files.size(), kMaxRecentFiles);
  EXPECT_EQ(files.first(), home.filePath("p9.zyr"));
  EXPECT_EQ(files.last(), home.filePath("p2.zyr"));
  // The same file named another way moves up instead of appearing twice.
  AddRecentFile(home.path() + "/sub/../p5.zyr");
  files = RecentFiles();
  EXPECT_EQ(files.size(), kMaxRecentFiles);
  EXPECT_EQ(files.first(), home.filePath("p5.zyr"));
  EXPECT_EQ(files.count(home.filePath("p5.zyr")), 1);
  RemoveRecentFile(home.filePath("p5.zyr"));
  EXPECT_FALSE(RecentFiles().contains(home.filePath("p5.zyr")));
  ClearRecentFiles();
  EXPECT_TRUE(RecentFiles().isEmpty());
  // A list edited by hand to more than eight entries is read as its first eight.
  QSettings ini(DesktopIniPath(), QSettings::IniFormat);
  QStringList many;
  for (int i = 0; i < 12; ++i) many << QString("/x/%1.zyr").arg(i);
  // The list is written straight to the desktop settings file to stand in for a hand edit beyond
  // the limit.
  ini.setValue("Recent/Files", many);
  ini.sync();
  EXPECT_EQ(RecentFiles(), many.mid(0, 8));
}

TEST_F(AppSettingsTest, LastFoldersAreKeptPerKeyAndForgottenWhenGone) {
  EXPECT_TRUE(LastFolder("*.zyr").isEmpty());
  SaveLastFolder("*.zyr", home.path());
  // A saved folder that no longer exists reads back empty. Each filter string is its own key, so
  // an unsaved filter is empty too.
  SaveLastFolder("Pictures (*.bmp *.jpg);;All files (*)", "/no/such/folder");
  EXPECT_EQ(LastFolder("*.zyr"), home.path());
  EXPECT_TRUE(LastFolder("Pictures (*.bmp *.jpg);;All files (*)").isEmpty());
  EXPECT_TRUE(LastFolder("*.gif").isEmpty());
  SaveWindowState("Geometry", QByteArray("\x01\x02", 2));
  EXPECT_EQ(WindowState("Geometry"), QByteArray("\x01\x02", 2));
}
