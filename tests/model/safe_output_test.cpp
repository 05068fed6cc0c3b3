// Saving never replaces what is not a regular file.
#include "model/safe_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>

namespace {

// Each of the two saves replaces the file's whole content, and a cancelled third save leaves
// "second".
TEST(SafeOutput, RegularFilesAreReplacedAndSpecialFilesRefused) {
  QTemporaryDir dir;
  const QString file = dir.filePath("a.bin");
  for (const QByteArray& content : {QByteArray("first"), QByteArray("second")}) {
    TSafeOutput out(file);
    ASSERT_TRUE(out.Open()) << out.ErrorString().toStdString();
    ASSERT_TRUE(out.Write(content));
    ASSERT_TRUE(out.Commit());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), content);
  }
  // A cancelled save leaves the file as it was.
  {
    TSafeOutput out(file);
    ASSERT_TRUE(out.Open());
    out.Write("third");
    out.Cancel();
  }
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "second");

  // A device node and a directory are both refused at `Open`, with an error string and a refusal
  // reason.
  for (const QString& refused : {QStringLiteral("/dev/null"), dir.path()}) {
    TSafeOutput out(refused);
    EXPECT_FALSE(out.Open()) << refused.toStdString();
    EXPECT_FALSE(out.ErrorString().isEmpty());
    EXPECT_FALSE(RefusedOutputReason(refused).isEmpty());
  }
  // A FIFO, the name "-" and a path that does not exist yet all get an empty refusal reason.
  const QString fifo = dir.filePath("fifo");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_TRUE(RefusedOutputReason(fifo).isEmpty());
  EXPECT_TRUE(RefusedOutputReason("-").isEmpty());
  EXPECT_TRUE(RefusedOutputReason(dir.filePath("new.bin")).isEmpty());

  // Paths are compared as files, so "/./" resolves to the same file. A missing path never matches.
  EXPECT_TRUE(IsSameFile(file, dir.path() + "/./a.bin"));
  EXPECT_FALSE(IsSameFile(file, fifo));
  EXPECT_FALSE(IsSameFile(file, dir.filePath("missing")));
}

}  // namespace
