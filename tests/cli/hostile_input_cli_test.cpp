// lumivox-cli facing hostile input: special files named as program files, a controller that
// answers with values no panel can have, and programs with more pages than a controller holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "model/date_time.h"
#include "model/document.h"
#include "model/program_file.h"
#include "sim/sim_server.h"

namespace {

// Writes a one-panel program of `pages` text pages and returns its path.
QString TextProgram(const QTemporaryDir& dir, const QString& name, int pages) {
  // A failed save is recorded as a test failure, but the path is still returned, so the caller
  // goes on and fails later on a missing or stale file.
  TZYRPanels doc;
  TZYRPanel* panel = doc.NewPanel();
  panel->Name = QStringLiteral("PANEL1");
  // Each call appends one text page, so pages = 78 gives pages numbered 1 to 78 on the single
  // panel.
  for (int i = 0; i < pages; ++i) panel->Units.AddItem(Kinds::Text);
  const QString path = dir.filePath(name);
  EXPECT_TRUE(SaveProgramFile(path, doc).ok);
  return path;
}

TEST(CliHostileInput, SpecialFilesAreRefusedWithoutWaiting) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath("pipe.zyr");
  // Opening a FIFO for reading blocks until a writer appears, so a command that opened it would
  // hang here; the 2000 ms limit below catches that.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The last case uses a character device that never ends, so even a reader that does not block
  // would never finish.
  const QStringList commands[] = {
      {"info", fifo},
      {"add-text", fifo, "x"},
      {"send", fifo, "--tcp", "127.0.0.1:1"},
      {"export-sd", fifo, dir.filePath("led.sd")},
      {"info", "/dev/zero"},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    QElapsedTimer timer;
    timer.start();
    const CliRun r = RunCapture(args);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_TRUE(r.err.contains("only ordinary files are read")) << r.err.toStdString();
    EXPECT_LT(timer.elapsed(), 2000);
  }
  // The export named a real output path, yet because the input was refused, that output must not
  // exist.
  EXPECT_FALSE(QFile::exists(dir.filePath("led.sd")));
}

TEST(CliHostileInput, PagesTheExportCannotTakeAreNamedAndFailTheRun) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The export boundary: 78 pages are written, while 80 leave pages 79 and 80 out, and the whole
  // run is then refused.
  const QString fits = TextProgram(dir, "fits.zyr", 78);
  CliRun r = RunCapture({"export-sd", fits, dir.filePath("a.sd")});
  EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();

  const QString over = TextProgram(dir, "over.zyr", 80);
  // A file without every page is not written at all, and no success is claimed.
  r = RunCapture({"export-sd", over, dir.filePath("b.sd")});
  // Unwritten pages count as a controller failure, not as bad usage.
  EXPECT_EQ(r.code, kExitController);
  EXPECT_FALSE(r.err.contains("save ok")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("nothing was written")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("These pages were not written: 79 \"Text\", 80 \"Text\"."))
      << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("b.sd")));
}

class CliHostileController : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    sim::TSimServerOptions options;
    // Port 0 lets the system choose a free port, which is read back through TcpPort() once Start
    // has succeeded.
    options.tcpPort = 0;
    options.udp = false;
    sim_ = std::make_unique<sim::TSimServerThread>(options);
    QString error;
    ASSERT_TRUE(sim_->Start(&error)) << error.toStdString();
    tcp_ = QStringLiteral("127.0.0.1:%1").arg(sim_->TcpPort());
  }
  // Destroys the simulator thread object after each test, before the temporary folder goes.
  void TearDown() override { sim_.reset(); }
  QStringList Tcp() { return {"--tcp", tcp_}; }

  QTemporaryDir dir_;
  std::unique_ptr<sim::TSimServerThread> sim_;
  QString tcp_;
};

TEST_F(CliHostileController, AnswersNoPanelCanHaveAreCalledInvalid) {
  sim::TSimState s;
  // Every parameter byte is set to 0xFF, and two zone records of 8 bytes each follow: for z = 1,
  // byte 8 is 1 and bytes 9 to 12 are 0xFF.
  s.params.Bytes.fill(0xFF);
  s.zonesSet = true;
  s.zones.fill(0);
  for (int z = 0; z < 2; ++z) {
    s.zones[z * 8] = 1;
    for (int i = 1; i <= 4; ++i) s.zones[z * 8 + i] = 0xFF;
  }
  sim_->Controller().SetState(s);
  CliRun r = RunCapture(QStringList{"params"} + Tcp());
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains("parameter answer is invalid")) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("2040"));

  // The zones command must report the bad parameter answer as well as the bad zone answer.
  r = RunCapture(QStringList{"zones"} + Tcp());
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(r.err.contains("parameter answer is invalid")) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("zone answer is invalid")) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains("4080"));
}

TEST_F(CliHostileController, SendAllNamesThePagesPastEightyAndFails) {
  // With 82 pages, the two past the eightieth, 81 and 82, must be named as not sent, and the run
  // fails.
  const QString program = TextProgram(dir_, "many.zyr", 82);
  const CliRun r = RunCapture(QStringList{"send", program} + Tcp());
  EXPECT_EQ(r.code, kExitController);
  EXPECT_TRUE(
      r.err.contains("the palys is over.\nlumivox-cli: These pages were not sent: 81 \"Text\", "
                     "82 \"Text\"."))
      << r.err.toStdString();
}

}  // namespace
