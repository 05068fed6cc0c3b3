// lumivox-cli render: the pictures it writes are those a simulated controller shows after a send
// of the same program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "model/document.h"
#include "model/live_items.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/text_items.h"
#include "sim/sign_snapshot.h"
#include "sim/sim_engine.h"

namespace {

class CliRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // A new simulated sign is started for each test, and TearDown releases it, so no program or
    // snapshot carries over from one test to the next.
    sign_ = std::make_unique<sim::TSimulatedSign>();
    QString error;
    ASSERT_TRUE(sign_->Start(&error)) << error.toStdString();
    // The sign writes what it shows into this folder, and expectSameFiles compares it with
    // render's output.
    ASSERT_TRUE(sign_->SetSnapshotDir(dir_.filePath("snapshot"), &error)) << error.toStdString();
    // These options point every sign command at the simulated sign's port on the loopback address.
    tcp_ = {"--tcp", QStringLiteral("127.0.0.1:%1").arg(sign_->Port())};

    // Three zones on a 64 x 32 two-colour panel: text, rich text (several pages), temperature.
    program_ = dir_.filePath("p.zyr");
    ASSERT_EQ(
        RunCapture({"new", program_, "--width", "64", "--height", "32", "--colour", "RG"}).code,
        kExitOk);
    TZYRPanels doc;
    ASSERT_TRUE(LoadProgramFile(program_, doc).ok);
    TZYRPanel* panel = doc.Get(0);
    // The zones are cleared and rebuilt, and AddItemToZone below refers to them as 1, 2 and 3.
    // Read as corner pairs, the three zones fit the 64 x 32 panel: left top, right top, and the
    // bottom half.
    panel->Partition.Clear();
    panel->Partition.Add(0, 0, 32, 16);
    panel->Partition.Add(32, 0, 64, 16);
    panel->Partition.Add(0, 16, 64, 32);
    panel->Partition.SetLayoutType(5);
    auto* text = dynamic_cast<TZYRText*>(panel->Units.AddItemToZone(1, Kinds::Text));
    text->Lines = {QStringLiteral("AB")};
    panel->Units.AddItemToZone(2, Kinds::Rtf)->Props.Colour() = 2;
    auto* temperature =
        dynamic_cast<TZYRTemperature*>(panel->Units.AddItemToZone(3, Kinds::Temperature));
    temperature->Props.Colour() = 3;
    // The edited document must be saved before the commands below run, because every CLI command
    // reads the program from the file.
    ASSERT_TRUE(SaveProgramFile(program_, doc).ok);

    // A send reads the controller's size and zones: give it the program's.
    ASSERT_EQ(RunCapture(QStringList{"params", program_, "--write"} + tcp_).code, kExitOk);
    ASSERT_EQ(RunCapture(QStringList{"zones", program_, "--write"} + tcp_).code, kExitOk);
  }
  void TearDown() override { sign_.reset(); }

  // Sends with `args`, then waits for the sign to take over the new program.
  void sendAndWait(const QStringList& args, int pages) {
    // The generation is taken before sending. Waiting for it to grow and for the page count to
    // match keeps the sign's previous view from passing as the new one. If neither happens within
    // 10000 ms, the assertion fails.
    const int generation = sign_->Sign().Generation();
    const CliRun r = RunCapture(QStringList{"send", program_} + args + tcp_);
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return sign_->Sign().Generation() > generation &&
                 int(sign_->Sign().View().pages.size()) == pages;
        },
        10000));
  }

  // The two folders must list the same file names, compared as sorted lists. PNGs are compared
  // pixel by pixel after both are converted to RGB32, so differences in file encoding do not
  // count. Any other file must match byte for byte.
  void expectSameFiles(const QString& rendered, const QString& received) {
    const QStringList names = QDir(rendered).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, QDir(received).entryList(QDir::Files, QDir::Name));
    for (const QString& name : names) {
      SCOPED_TRACE(name.toStdString());
      if (name.endsWith(".png")) {
        const QImage a =
            QImage(QDir(rendered).filePath(name)).convertToFormat(QImage::Format_RGB32);
        const QImage b =
            QImage(QDir(received).filePath(name)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(a.size(), QSize(64, 32));
        EXPECT_EQ(a, b);
      } else {
        QFile a(QDir(rendered).filePath(name)), b(QDir(received).filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll());
      }
    }
  }

  QTemporaryDir dir_;
  std::unique_ptr<sim::TSimulatedSign> sign_;
  QStringList tcp_;
  QString program_;
};

TEST_F(CliRender, PagesEqualTheSnapshotsOfASendOfTheSameFile) {
  const QString out = dir_.filePath("render");
  const CliRun r = RunCapture({"render", program_, out});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  // Render prints one output path per page, so the number of non-empty lines is the number of
  // pages to expect from the send.
  const int pages = int(r.out.split('\n', Qt::SkipEmptyParts).size());
  // The text page, at least two rich-text pages ("Welcome" is wider than its zone), temperature.
  ASSERT_GE(pages, 4);
  EXPECT_TRUE(r.out.startsWith(out + "/page-01.png\n"));

  sendAndWait({}, pages);
  expectSameFiles(out, dir_.filePath("snapshot"));
}

TEST_F(CliRender, OnePageEqualsTheSnapshotOfSendingThatPage) {
  // The sign is cleared first so that, after sending only page 3, its view can settle at exactly
  // one page.
  ASSERT_EQ(RunCapture(QStringList{"clear"} + tcp_).code, kExitOk);
  const QString out = dir_.filePath("render-3");
  const CliRun r = RunCapture({"render", program_, out, "--page", "3"});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  // A single rendered page is still written as page-01.png, whatever page number was asked for.
  EXPECT_EQ(r.out, out + "/page-01.png\n");

  sendAndWait({"--page", "3"}, 1);
  expectSameFiles(out, dir_.filePath("snapshot"));
}

TEST_F(CliRender, BadRequestsExitTwo) {
  const QString out = dir_.filePath("out");
  QFile blocker(dir_.filePath("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Each case should fail: the output folder is missing, page 4 is beyond the three pages added,
  // panel 2 does not exist, the program file is missing, and the output path lies under a regular
  // file.
  const QStringList bad[] = {{"render", program_},
                             {"render", program_, out, "--page", "4"},
                             {"render", program_, out, "--panel", "2"},
                             {"render", dir_.filePath("missing.zyr"), out},
                             {"render", program_, dir_.filePath("blocker/sub")}};
  for (const QStringList& args : bad) {
    const CliRun r = RunCapture(args);
    EXPECT_EQ(r.code, kExitUsage) << args.join(' ').toStdString();
    EXPECT_FALSE(r.err.isEmpty());
  }
}

// A picture page made before the zones changed: set-zones fits it to its new zone, and render
// shows the picture there, not the old zone's bytes read at the new width.
TEST(CliPictureAfterZones, RenderShowsThePictureFittedToItsNewZone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString program = dir.filePath("logo.zyr");
  const QString logo = dir.filePath("logo.png");
  // The 40 x 40 picture is red in its left 20 columns and green in the rest.
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(Qt::green);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) picture.setPixel(x, y, qRgb(255, 0, 0));
  ASSERT_TRUE(picture.save(logo));
  // After set-zones, the picture's zone is 96 x 32 instead of the full 128 x 32 panel.
  const QStringList steps[] = {
      {"new", program, "--width", "128", "--height", "32", "--colour", "RG"},
      {"add-image", program, logo},
      {"set-zones", program, "--layout", "1", "--sizes", "96,32"},
  };
  for (const QStringList& args : steps) {
    const CliRun r = RunCapture(args);
    ASSERT_EQ(r.code, kExitOk) << args.join(' ').toStdString() << ": " << r.err.toStdString();
  }
  TZYRPanels doc;
  ASSERT_TRUE(LoadProgramFile(program, doc).ok);
  const auto* image = dynamic_cast<const TZYRImage*>(doc.Get(0)->Units.Get(0));
  ASSERT_NE(image, nullptr);
  // This shows the stored picture was refitted to the new zone, not left at its old size.
  EXPECT_EQ(image->PictureSize(), QSize(96, 32));

  const QString out = dir.filePath("render");
  const CliRun r = RunCapture({"render", program, out});
  ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
  const QImage shown = QImage(out + "/page-01.png").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(128, 32));
  // Left half red, right half green, across the whole 96-pixel zone; nothing beyond it.
  const struct {
    int x;
    bool red, green;
  } columns[] = {{2, true, false},
                 {40, true, false},
                 {56, false, true},
                 {93, false, true},
                 {110, false, false}};
  for (const auto& c : columns) {
    for (int y : {1, 16, 30}) {
      SCOPED_TRACE(QStringLiteral("x %1 y %2").arg(c.x).arg(y).toStdString());
      const QRgb p = shown.pixel(c.x, y);
      EXPECT_EQ(qRed(p) > 128, c.red);
      EXPECT_EQ(qGreen(p) > 128, c.green);
    }
  }
}

}  // namespace
