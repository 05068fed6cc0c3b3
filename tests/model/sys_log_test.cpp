// The diagnostic log: line formats, section indentation and the depth limit.
#include "model/sys_log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "model/date_time.h"
#include "model/log_test_helpers.h"

namespace {
// Each test opens a fresh log in its own temporary folder. Teardown closes it and removes any
// clock override so later tests use the real time.
class SysLogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SysLogOpen(dir.path())); }
  void TearDown() override {
    SysLogClose();
    SetClock({});
  }
  QStringList Lines() const { return ReadLogLines(SysLogPath()); }
  QTemporaryDir dir;
};

// The opening line joins the system locale's short date and long time after "Run time:", so the
// expected text is built with the same locale.
TEST_F(SysLogTest, OpensInFolderWithRunTimeLine) {
  SysLogClose();
  const QDateTime fixed(QDate(2024, 3, 10), QTime(14, 7, 9));
  SetClock([fixed] { return fixed; });
  ASSERT_TRUE(SysLogOpen(dir.path()));
  EXPECT_EQ(SysLogPath(), dir.filePath("Quorvis.log"));
  SysLogClose();
  QFile file(dir.filePath("Quorvis.log"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QLocale locale = QLocale::system();
  const QString expected = "Run time:" + locale.toString(fixed.date(), QLocale::ShortFormat) + " " +
                           locale.toString(fixed.time(), QLocale::LongFormat) + "\n";
  EXPECT_EQ(QString::fromUtf8(file.readAll()), expected);
}

// `SysLogBegin` writes its name and "{" at the current depth and then indents one more tab.
// `SysLogEnd` steps back and writes "}". An extra end at depth 0 writes nothing.
TEST_F(SysLogTest, SectionsIndentByTabs) {
  SysLogWrite("top");
  SysLogBegin("Outer");
  SysLogBegin("Inner");
  SysLogWrite("deep");
  SysLogEnd();
  SysLogEnd();
  SysLogEnd();  // nothing open: no line
  EXPECT_EQ(Lines(), QStringList({"top", "Outer", "{", "\tInner", "\t{", "\t\tdeep", "\t}", "}"}));
  EXPECT_EQ(SysLogDepth(), 0);
}

// 256 nested levels are allowed. The 257th begin writes the error line, resets to depth 0, then
// opens "Again", leaving depth 1. The line before the error is the 256th "{" at 255 tabs.
TEST_F(SysLogTest, DepthLimitResetsWithErrorLine) {
  for (int i = 0; i < 256; ++i) SysLogBegin("L");
  EXPECT_EQ(SysLogDepth(), 256);
  SysLogBegin("Again");
  const QStringList lines = Lines();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines[lines.size() - 3], "error:level too large!");
  EXPECT_EQ(lines[lines.size() - 2], "Again");
  EXPECT_EQ(lines[lines.size() - 1], "{");
  EXPECT_EQ(SysLogDepth(), 1);
  EXPECT_EQ(lines[lines.size() - 4], QString(255, '\t') + "{");
}

TEST_F(SysLogTest, ResetClearsIndentation) {
  SysLogBegin("A");
  SysLogReset();
  SysLogWrite("flat");
  EXPECT_EQ(Lines().last(), "flat");
}

// After closing, writes go nowhere and the file stays empty.
TEST_F(SysLogTest, ClosedLogWritesNothing) {
  SysLogClose();
  SysLogWrite("lost");
  EXPECT_TRUE(Lines().isEmpty());
}

// A zero count or a null pointer gives an empty string.
TEST(BytesToHexTest, UppercasePairsWithoutSeparators) {
  const uint8_t bytes[] = {0x00, 0xAF, 0x5f, 0x10};
  EXPECT_EQ(BytesToHex(bytes, 4), "00AF5F10");
  EXPECT_EQ(BytesToHex(bytes, 0), "");
  EXPECT_EQ(BytesToHex(nullptr, 3), "");
}
}  // namespace
