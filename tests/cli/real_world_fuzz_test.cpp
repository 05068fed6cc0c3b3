// Real-world files with random damage, through the whole path a script takes: add the page,
// render it, export the program to an SD-card file. Nothing may crash, hang or leak (the test
// build runs under ASan and UBSan); every file is either taken (exit 0) or refused as bad
// input (exit 2), and a refused file leaves the program as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "render/real_world_files.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Mutate(QByteArray bytes, QRandomGenerator& random) {
  const int edits = 1 + int(random.bounded(4));
  for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
    const qsizetype at = qsizetype(random.bounded(quint32(bytes.size())));
    switch (random.bounded(4)) {
      case 0:  // flip a byte
        bytes[at] = char(random.bounded(256));
        break;
      case 1:  // cut short
        bytes.truncate(std::max<qsizetype>(at, 8));
        break;
      case 2:  // insert a run
        bytes.insert(at, QByteArray(1 + int(random.bounded(16)), char(random.bounded(256))));
        break;
      default:  // drop a run
        bytes.remove(at, 1 + qsizetype(random.bounded(32)));
        break;
    }
  }
  return bytes;
}

}  // namespace

TEST(RealWorldFuzzSlow, DamagedFilesGoThroughAddRenderAndExport) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage withAlpha(48, 24, QImage::Format_ARGB32);
  withAlpha.fill(QColor(255, 0, 0, 0));
  for (int x = 0; x < 24; ++x) withAlpha.setPixel(x, x % 24, qRgba(0, 255, 0, 255));
  const QByteArray exifJpeg = real_world::WithExifOrientation(
      real_world::Encode(real_world::UprightMarker(40, 20), "JPEG", 85), 6);
  std::vector<real_world::GifFrame> frames = {real_world::Filled(16, 8, 1),
                                              real_world::Filled(8, 8, 1)};
  frames[0].disposal = 2;
  frames[1].transparent = 1;
  struct Seed {
    const char* command;
    const char* name;
    QByteArray bytes;
  };
  const Seed seeds[] = {
      {"add-image", "alpha.png", real_world::Encode(withAlpha, "PNG")},
      {"add-image", "phone.jpg", exifJpeg},
      {"add-image", "plain.bmp", real_world::Encode(real_world::UprightMarker(30, 10), "BMP")},
      {"add-gif", "clear.gif", real_world::MakeGif(16, 8, frames)},
      {"add-gif", "long.gif", gif_test::MakeAnimatedGif(34)},
      {"add-rtf", "letter.rtf", real_world::WordProcessorRtf()[1].rtf},
  };
  QRandomGenerator random(20261213);
  const QString program = dir.filePath("p.zyr");
  for (const Seed& seed : seeds) {
    for (int round = 0; round < 25; ++round) {
      SCOPED_TRACE(QStringLiteral("%1 round %2").arg(seed.name).arg(round).toStdString());
      ASSERT_EQ(RunCapture({"new", program, "--force", "--width", "64", "--height", "16",
                            "--colour", "RGB"})
                    .code,
                kExitOk);
      const QString file = dir.filePath(QString::fromLatin1(seed.name));
      {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(round == 0 ? seed.bytes : Mutate(seed.bytes, random));
      }
      const QByteArray before = ReadAll(program);
      const CliRun added = RunCapture({QString::fromLatin1(seed.command), program, file});
      ASSERT_TRUE(added.code == kExitOk || added.code == kExitUsage) << added.err.toStdString();
      if (added.code != kExitOk) {
        EXPECT_EQ(ReadAll(program), before);
        continue;
      }
      const CliRun rendered = RunCapture({"render", program, dir.filePath("out")});
      EXPECT_EQ(rendered.code, kExitOk) << rendered.err.toStdString();
      const CliRun exported = RunCapture({"export-sd", program, dir.filePath("led.sd")});
      EXPECT_EQ(exported.code, kExitOk) << exported.err.toStdString();
      EXPECT_EQ(RunCapture({"info", program}).code, kExitOk);
    }
  }
}
