// lumivox-cli with files as other programs write them: a GIF too large for the program file,
// word-processor RTF in the automatic colour, GIFs with more frames than a page shows, and
// damaged pictures whose decoders complain. Every fixture is made here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli/cli_app.h"
#include "cli_run.h"
#include "model/document.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/public_items.h"
#include "render/page_refresh.h"
#include "render/real_world_files.h"
#include "render/rtf_decode.h"
#include "sim/sim_server.h"

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CliRealWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    program_ = dir_.filePath("p.zyr");
    ASSERT_EQ(
        RunCapture({"new", program_, "--width", "64", "--height", "16", "--colour", "RG"}).code,
        kExitOk);
  }
  QString Write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  QJsonObject Json(const QStringList& args) {
    const CliRun r = RunCapture(args);
    EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
  }

  QTemporaryDir dir_;
  QString program_;
};

}  // namespace

// A GIF whose bytes the program file could not load back is either stored as the copy with the
// frames the page shows, or refused by name with the file left as it was.
TEST_F(CliRealWorld, AGifTooLargeForTheProgramFileIsReducedOrRefused) {
  struct Case {
    const char* name;
    QByteArray gif;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"many frames", real_world::ManyFrameGif(256, 128, 60), kExitOk, "the page stores a copy of"},
      {"few large frames", real_world::ManyFrameGif(1024, 768, 3), kExitUsage,
       "a GIF page stores at most 1048575 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.gif.size(), kMaxStoredSource);
    const QString gif = Write("big.gif", c.gif);
    const QByteArray before = ReadAll(program_);
    const CliRun r = RunCapture({"add-gif", program_, gif});
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    if (c.code != kExitOk) {
      EXPECT_EQ(ReadAll(program_), before);
      continue;
    }
    // Every command still opens the file, and the page shows what it showed when added.
    TZYRPanels doc;
    const TProgramFileResult loaded = LoadProgramFile(program_, doc);
    ASSERT_TRUE(loaded.ok && !loaded.damaged) << loaded.message.toStdString();
    auto* page = dynamic_cast<TZYRGif*>(doc.Get(0)->Units.Get(0));
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->SourceData.size(), kMaxStoredSource);
    RefreshPagePictures(*page, *doc.Get(0));
    EXPECT_EQ(page->PageCount(), kMaxItemPages);
    EXPECT_EQ(RunCapture({"info", program_}).code, kExitOk);
  }
}

// Text in no colour or the automatic colour shows in the page's colour; text that is black on
// purpose stays dark, and the add says the page lights nothing.
TEST_F(CliRealWorld, WordProcessorRtfLightsInThePageColour) {
  for (const real_world::RtfSample& s : real_world::WordProcessorRtf()) {
    SCOPED_TRACE(s.name);
    const QString rtf = Write("letter.rtf", s.rtf);
    const CliRun r = RunCapture({"add-rtf", program_, rtf});
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    EXPECT_EQ(r.err.contains(QLatin1String("lights no LED")), !s.lit) << r.err.toStdString();
    TZYRPanels doc;
    ASSERT_TRUE(LoadProgramFile(program_, doc).ok);
    TZYRPanel& panel = *doc.Get(0);
    auto& page = dynamic_cast<TZYRRtf&>(*panel.Units.Get(panel.Units.Count() - 1));
    RefreshPagePictures(page, panel);
    EXPECT_EQ(PagesLightNothing(page), !s.lit);
  }
}

// info, pages --json, render and a send all count the controller pages a GIF really takes, and
// the add says how many frames were left out.
TEST_F(CliRealWorld, GifFrameCountsAgreeEverywhere) {
  struct Case {
    int frames;
    int pages;
    const char* says;  // on standard error when added
  };
  const Case cases[] = {{3, 3, ""},
                        {40, 30, "40 frames: the page keeps the first 30 and leaves out 10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    ASSERT_EQ(RunCapture({"new", program_, "--force", "--width", "64", "--height", "16"}).code,
              kExitOk);
    const QString gif = Write("anim.gif", gif_test::MakeAnimatedGif(c.frames));
    const CliRun added = RunCapture({"add-gif", program_, gif});
    ASSERT_EQ(added.code, kExitOk) << added.err.toStdString();
    if (*c.says == '\0') {
      EXPECT_TRUE(added.err.isEmpty()) << added.err.toStdString();
    } else {
      EXPECT_TRUE(added.err.contains(QLatin1String(c.says))) << added.err.toStdString();
    }

    const QJsonObject info = Json({"info", program_, "--json"});
    EXPECT_EQ(info["panels"][0]["pages"][0]["pageCount"].toInt(), c.pages);
    const QJsonObject pages = Json({"pages", program_, "--json"});
    EXPECT_EQ(pages["pages"][0]["pageCount"].toInt(), c.pages);
    const CliRun text = RunCapture({"info", program_});
    EXPECT_TRUE(text.out.contains(QStringLiteral("%1 controller page(s)").arg(c.pages)))
        << text.out.toStdString();

    const QString out = dir_.filePath(QStringLiteral("render-%1").arg(c.frames));
    ASSERT_EQ(RunCapture({"render", program_, out}).code, kExitOk);
    EXPECT_EQ(QDir(out).entryList({"page-*.png"}, QDir::Files).size(), c.pages);

    sim::TSimServerOptions options;
    options.tcpPort = 0;
    options.udp = false;
    sim::TSimServerThread sim(options);
    ASSERT_TRUE(sim.Start());
    sim::TSimState state;
    state.params.Bytes[0] = 8;
    state.params.Bytes[1] = 2;
    state.params.Bytes[2] = 1;
    sim.Controller().SetState(state);
    const CliRun sent =
        RunCapture({"send", program_, "--tcp", QStringLiteral("127.0.0.1:%1").arg(sim.TcpPort())});
    ASSERT_EQ(sent.code, kExitOk) << sent.err.toStdString();
    int used = 0;
    for (int n = 0; n <= 80; ++n) used += sim.Controller().Page(n).used ? 1 : 0;
    EXPECT_EQ(used, c.pages);
  }
}

// Damaged pictures: every line on standard error is the program's own, the decoders' words
// become one warning, and a truncated file of any format is used for what could be read or
// refused when nothing could.
TEST_F(CliRealWorld, DamagedPicturesGetOneWarningInOurWords) {
  QImage picture = real_world::UprightMarker(64, 32);
  const QByteArray progressive = real_world::Progressive(picture, 90);
  struct Case {
    const char* name;
    const char* command;
    QByteArray bytes;
    int code;  // as the window's editors take or refuse the same file
  };
  const Case cases[] = {
      {"cut.png", "add-image", real_world::Truncated(real_world::Encode(picture, "PNG")),
       kExitUsage},
      // Cut in its tables: nothing can be read.
      {"cut.jpg", "add-image", real_world::Truncated(real_world::Encode(picture, "JPEG", 90)),
       kExitUsage},
      {"cut.bmp", "add-image", real_world::Truncated(real_world::Encode(picture, "BMP")), kExitOk},
      {"cut.gif", "add-gif", real_world::Truncated(gif_test::MakeAnimatedGif(6), 0.7), kExitOk},
      {"pixels.jpg", "add-image",
       real_world::CutInScan(real_world::Encode(picture, "JPEG", 90), 0.8), kExitOk},
      // The decoder itself says nothing about a progressive JPEG cut between two scans.
      {"scans.jpg", "add-image", progressive.left(real_world::ScanMarker(progressive, 2)), kExitOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = Write(QString::fromLatin1(c.name), c.bytes);
    const QByteArray before = ReadAll(program_);
    const BinaryRun r = RunBinary({QString::fromLatin1(c.command), program_, file});
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    const QList<QByteArray> lines = r.err.split('\n');
    for (const QByteArray& line : lines) {
      if (!line.isEmpty()) {
        EXPECT_TRUE(line.startsWith("lumivox-cli: ")) << line.toStdString();
      }
    }
    EXPECT_FALSE(r.err.contains("libpng")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("JPEG data")) << r.err.toStdString();
    if (r.code == kExitOk) {
      EXPECT_EQ(r.err.count("the picture is damaged; the part that could be read is used"), 1)
          << r.err.toStdString();
    } else {
      EXPECT_EQ(r.code, kExitUsage);
      EXPECT_TRUE(r.err.contains("damaged")) << r.err.toStdString();
      EXPECT_EQ(ReadAll(program_), before);
    }
  }
}

// A picture the decoders cannot read is named by what it is, with what to do instead.
TEST_F(CliRealWorld, UnreadablePicturesSayWhatTheyAreAndWhatWorks) {
  const QByteArray jpeg = real_world::Encode(real_world::UprightMarker(32, 16), "JPEG", 90);
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* says;
  };
  const Case cases[] = {
      {"pal2.bmp", real_world::MakeBmp(8, 4, 2),
       "cannot read the picture (BMP with a V3 header, 2-bit)"},
      {"jpeg.bmp", real_world::MakeBmp(8, 4, 24, 4),
       "BMP with a V3 header, 24-bit, holding a JPEG"},
      {"deep.jpg", real_world::WithPrecision(jpeg, 12),
       "cannot read the picture (12-bit colour JPEG)"},
      {"notes.png", QByteArray("these are notes, not a picture"), "not a BMP, JPEG or PNG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = Write(QString::fromLatin1(c.name), c.bytes);
    const QByteArray before = ReadAll(program_);
    const BinaryRun r = RunBinary({"add-image", program_, file});
    EXPECT_EQ(r.code, kExitUsage) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    if (QByteArray(c.says).startsWith("cannot read") || QByteArray(c.says).contains("holding")) {
      EXPECT_TRUE(r.err.contains("save it as an 8-bit PNG or a baseline JPEG"));
    }
    for (const QByteArray& line : r.err.split('\n')) {
      if (!line.isEmpty()) {
        EXPECT_TRUE(line.startsWith("lumivox-cli: ")) << line.toStdString();
      }
    }
    EXPECT_EQ(ReadAll(program_), before);
  }
}

// Pictures as phones and drawing programs save them: transparent parts are dark, photos come
// out upright, in pictures and in GIF frames alike.
TEST_F(CliRealWorld, TransparencyIsDarkAndPhotosAreUpright) {
  const QImage upright = real_world::UprightMarker(64, 32);
  const QImage stored = real_world::AsStored(upright, 6);
  std::vector<real_world::GifFrame> frames = {real_world::Filled(16, 8, 1)};
  frames[0].transparent = 1;
  struct Case {
    const char* name;
    const char* command;
    QByteArray bytes;
    QPoint off;  // a pixel of the 64 x 16 zone where the colours in `mask` are unlit
    QPoint on;   // one where some colour of `mask` is lit, or (-1, -1)
    QRgb mask;
  };
  const QRgb any = 0xFFFFFF, red = 0xFF0000;
  const Case cases[] = {
      {"alpha.png", "add-image",
       real_world::Encode(real_world::HalfTransparent(64, 16, false), "PNG"), QPoint(10, 8),
       QPoint(50, 8), any},
      {"palette.png", "add-image",
       real_world::Encode(real_world::HalfTransparent(64, 16, true), "PNG"), QPoint(10, 8),
       QPoint(50, 8), any},
      {"upright.jpg", "add-image",
       real_world::WithExifOrientation(real_world::Encode(stored, "JPEG", 95), 6), QPoint(50, 3),
       QPoint(10, 3), red},
      {"half-turned.jpg", "add-image",
       real_world::WithExifOrientation(
           real_world::Encode(real_world::AsStored(upright, 3), "JPEG", 95), 3),
       QPoint(50, 3), QPoint(10, 3), red},
      {"clear.gif", "add-gif", real_world::MakeGif(16, 8, frames), QPoint(10, 8), QPoint(-1, -1),
       any},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunCapture(
                  {"new", program_, "--force", "--width", "64", "--height", "16", "--colour", "RG"})
                  .code,
              kExitOk);
    const QString file = Write(QString::fromLatin1(c.name), c.bytes);
    const CliRun r = RunCapture({QString::fromLatin1(c.command), program_, file});
    ASSERT_EQ(r.code, kExitOk) << r.err.toStdString();
    TZYRPanels doc;
    ASSERT_TRUE(LoadProgramFile(program_, doc).ok);
    TZYRPanel& panel = *doc.Get(0);
    TZYRSendMsg& page = *panel.Units.Get(0);
    RefreshPagePictures(page, panel);
    QImage shown;
    if (auto* image = dynamic_cast<TZYRImage*>(&page)) shown = image->Picture();
    if (auto* gif = dynamic_cast<TZYRGif*>(&page)) shown = *gif->GetPreviewPage(0);
    ASSERT_EQ(shown.size(), QSize(64, 16));
    EXPECT_EQ(shown.pixel(c.off) & c.mask, 0u);
    if (c.on.x() >= 0) {
      EXPECT_NE(shown.pixel(c.on) & c.mask, 0u);
    }
  }
}
