// Input files are read only when they are ordinary files: a pipe or a device is refused at
// once (it would block the reader or never end), before anything is opened.
#include "model/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "model/document.h"
#include "model/page_bitmap.h"
#include "model/program_file.h"

namespace {

class InputFileTest : public ::testing::Test {
 protected:
  // Each test gets a named pipe and an ordinary program file holding one panel "P", both in a
  // fresh temporary directory.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    fifo = dir.filePath("pipe.zyr");
    // mkfifo returns 0 on success; 0600 gives owner-only read and write.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    regular = dir.filePath("plain.zyr");
    TZYRPanels doc;
    doc.NewPanel()->Name = QStringLiteral("P");
    ASSERT_TRUE(SaveProgramFile(regular, doc).ok);
  }

  QTemporaryDir dir;
  QString fifo;
  QString regular;
};

TEST_F(InputFileTest, SpecialFilesAreRefusedAtOnce) {
  const QString link = dir.filePath("to-pipe.zyr");
  ASSERT_TRUE(QFile::link(fifo, link));
  const QString picture = dir.filePath("pipe.bmp");
  ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
  // A pipe, a link to a pipe, two devices and a directory: each must be refused by type before any
  // read.
  const QString names[] = {fifo, link, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null"),
                           dir.path()};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(CheckInputFile(name).isEmpty());
    QByteArray data("old");
    QString error;
    // Even on refusal the output buffer is cleared; it starts as "old" to show this.
    EXPECT_FALSE(ReadInputFile(name, 1 << 20, data, error));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("only ordinary files are read")))
        << error.toStdString();

    TZYRPanels doc;
    doc.NewPanel()->Name = QStringLiteral("kept");
    const TProgramFileResult r = LoadProgramFile(name, doc);
    EXPECT_FALSE(r.ok);
    // LoadProgramFile reports the same message and leaves the document as it was.
    EXPECT_EQ(r.message, error);
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.Get(0)->Name, "kept");
    // Opening a pipe with no writer would block, so a one-second bound shows the refusal came
    // before any open.
    EXPECT_LT(timer.elapsed(), 1000);
  }
  EXPECT_TRUE(LoadPictureFile(picture).isNull());
}

TEST_F(InputFileTest, OrdinaryFilesAndLinksToThemAreRead) {
  const QString link = dir.filePath("to-plain.zyr");
  ASSERT_TRUE(QFile::link(regular, link));
  // A symlink to an ordinary file is followed and read like the file itself.
  for (const QString& name : {regular, link}) {
    EXPECT_TRUE(CheckInputFile(name).isEmpty());
    TZYRPanels doc;
    const TProgramFileResult r = LoadProgramFile(name, doc);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(r.damaged);
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.Get(0)->Name, "P");
  }
  // A missing file is left to the open, which names the problem.
  QByteArray data;
  QString error;
  // A missing file passes the type check; the open failure is what reports it.
  EXPECT_TRUE(CheckInputFile(dir.filePath("missing")).isEmpty());
  EXPECT_FALSE(ReadInputFile(dir.filePath("missing"), 100, data, error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot open"))) << error.toStdString();
  // Too large for what the caller takes.
  EXPECT_FALSE(ReadInputFile(regular, 10, data, error));
  EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << error.toStdString();
  EXPECT_TRUE(data.isEmpty());
}

}  // namespace
