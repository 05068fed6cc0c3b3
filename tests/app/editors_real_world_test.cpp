// The window's editors with files as other programs write them: the same rules as the command
// line for GIFs too large for the program file or with more frames than a page shows, RTF in
// the automatic colour, and damaged files. Every fixture is made here.
#include <QFile>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "app/editors/bitmap_frame.h"
#include "app/editors/edit_tool_frame.h"
#include "app/editors/gif_frame.h"
#include "app/editors/rtf_frame.h"
#include "app/editors/table_frame.h"
#include "editor_test_helpers.h"
#include "link/panel_ops.h"
#include "model/picture_checks.h"
#include "model/picture_items.h"
#include "model/program_file.h"
#include "model/public_items.h"
#include "render/real_world_files.h"
#include "render/rich_document.h"
#include "render/rtf_decode.h"

namespace {

QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return path;
}

}  // namespace

// Sizes, frame counts and damage of GIFs chosen in the GIF editor: what the page keeps and
// what the operator is told.
TEST_F(EditorTest, GifEditorSaysWhatItKeepsOfARealWorldGif) {
  host->SetPanel(64, 16, 1);
  struct Case {
    const char* name;
    QByteArray gif;
    bool taken;
    int pages;
    const char* says;  // in the message shown, or "" for none
  };
  const Case cases[] = {
      {"short", gif_test::MakeAnimatedGif(5), true, 5, ""},
      {"long", gif_test::MakeAnimatedGif(40), true, 30,
       "40 frames: the page keeps the first 30 and leaves out 10"},
      {"too large, many frames", real_world::ManyFrameGif(256, 128, 60), true, 30,
       "the page stores a copy of"},
      {"too large, few frames", real_world::ManyFrameGif(1024, 768, 3), false, 0,
       "a GIF page stores at most 1048575 bytes"},
      {"cut short", real_world::Truncated(gif_test::MakeAnimatedGif(6), 0.7), true, -1,
       "the picture is damaged; the part that could be read is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* page = static_cast<TZYRGif*>(host->AddPage(Kinds::Gif));
    TGifFrame frame(*host);
    frame.LoadPage(page, host->panel);
    prompts.shown.clear();
    const QString path = WriteFile(HomeFile(QStringLiteral("anim.gif")), c.gif);
    EXPECT_EQ(frame.LoadGifFile(path), c.taken);
    if (*c.says == '\0') {
      EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('\n').toStdString();
    } else {
      ASSERT_EQ(prompts.shown.size(), 1);
      EXPECT_TRUE(prompts.shown[0].contains(QLatin1String(c.says)))
          << prompts.shown[0].toStdString();
    }
    if (!c.taken) {
      EXPECT_TRUE(page->SourceData.isEmpty());
      continue;
    }
    EXPECT_LE(page->SourceData.size(), kMaxStoredSource);
    page->PageNo = 0;  // at the start of the page store, where nothing else limits it
    if (c.pages > 0) {
      EXPECT_EQ(page->PageCount(), c.pages);
    }
  }
}

// The free space the window shows and the pages a send makes agree for a GIF that is cut.
TEST_F(EditorTest, GifPagesCountTheSameInTheFreeSpaceAsInASend) {
  host->SetPanel(64, 16, 1);
  auto* page = static_cast<TZYRGif*>(host->AddPage(Kinds::Gif));
  host->AddPage(Kinds::Text);
  TGifFrame frame(*host);
  frame.LoadPage(page, host->panel);
  ASSERT_TRUE(frame.LoadGifFile(
      WriteFile(HomeFile(QStringLiteral("long.gif")), gif_test::MakeAnimatedGif(40))));
  EXPECT_EQ(AssignPageSlots(*host->panel), 31);
  // Saved and loaded without rebuilding, the page still counts 30.
  TZYRPanels copy;
  ASSERT_TRUE(LoadProgramData(SaveProgramData(host->document), copy).ok);
  EXPECT_EQ(AssignPageSlots(*copy.Get(0)), 31);
}

// RTF files as word processors write them, loaded in the rich-text editor: automatic colour
// shows and renders in the page's colour, black stays dark and is warned about.
TEST_F(EditorTest, RtfEditorShowsAndRendersAutomaticTextInThePageColour) {
  host->SetPanel(64, 16, 2);
  auto* page = static_cast<TZYRRtf*>(host->AddPage(Kinds::Rtf));
  TRTFFrame frame(*host);
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(frame.Edit()->palette().color(QPalette::Text), QColor(Qt::red));
  for (const real_world::RtfSample& s : real_world::WordProcessorRtf()) {
    SCOPED_TRACE(s.name);
    prompts.shown.clear();
    prompts.openFile = WriteFile(HomeFile(QStringLiteral("letter.rtf")), s.rtf);
    QTest::mouseClick(frame.LoadButton(), Qt::LeftButton);
    EXPECT_EQ(PagesLightNothing(*page), !s.lit);
    EXPECT_EQ(prompts.shown.size(), s.lit ? 0 : 1) << prompts.shown.join('\n').toStdString();
    if (!s.lit) {
      EXPECT_TRUE(prompts.shown[0].contains(QLatin1String("lights no LED")));
    }
  }
  // A green page shows and renders automatic text in green: the green plane only.
  page->Props.Colour() = 2;
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(frame.Edit()->palette().color(QPalette::Text), QColor(Qt::green));
  prompts.openFile =
      WriteFile(HomeFile(QStringLiteral("plain.rtf")), real_world::WordProcessorRtf()[0].rtf);
  QTest::mouseClick(frame.LoadButton(), Qt::LeftButton);
  ASSERT_FALSE(page->Pages.empty());
  const QByteArray& data = page->Pages[0].Data;
  const qsizetype plane = data.size() / 2;
  EXPECT_EQ(data.left(plane).count('\0'), plane) << "no red";
  EXPECT_LT(data.mid(plane).count('\0'), plane) << "green lit";
}

// A table document the program file could not load back is refused by the table editor.
TEST_F(EditorTest, TableEditorRefusesADocumentTooLargeToStore) {
  host->SetPanel(64, 16, 1);
  auto* page = static_cast<TZYRTable*>(host->AddPage(Kinds::Table));
  TTableFrame frame(*host);
  frame.LoadPage(page, host->panel);
  const QByteArray before = page->SourceData;
  QByteArray big = kRichDocumentMagic + "\n<html><body><p>";
  big += QByteArray(kMaxStoredSource, 'x');
  big += "</p></body></html>";
  prompts.openFile = WriteFile(HomeFile(QStringLiteral("big.rvf")), big);
  prompts.shown.clear();
  QTest::mouseClick(frame.LoadButton(), Qt::LeftButton);
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_TRUE(prompts.shown[0].contains(QString::number(kMaxStoredSource)))
      << prompts.shown[0].toStdString();
  EXPECT_EQ(page->SourceData, before);
}

// The image editor takes pictures through the same path as add-image: transparent parts dark,
// photos upright, a damaged picture used with one warning, an unreadable one named.
TEST_F(EditorTest, ImageEditorTakesRealWorldPicturesLikeTheCommandLine) {
  host->SetPanel(64, 16, 2);
  auto* page = static_cast<TZYRImage*>(host->AddPage(Kinds::Image));
  TBitmapFrame frame(*host);
  frame.LoadPage(page, host->panel);
  const QImage upright = real_world::UprightMarker(64, 32);
  const QRgb any = 0xFFFFFF, red = 0xFF0000;
  struct Case {
    const char* name;
    QByteArray bytes;
    bool taken;
    const char* says;  // in the one message shown, or "" for none
    QPoint off;        // where the colours of `mask` are unlit
    QPoint on;         // where one of them is lit
    QRgb mask;
  };
  const Case cases[] = {
      {"alpha.png", real_world::Encode(real_world::HalfTransparent(64, 16, false), "PNG"), true, "",
       QPoint(10, 8), QPoint(50, 8), any},
      {"phone.jpg",
       real_world::WithExifOrientation(
           real_world::Encode(real_world::AsStored(upright, 8), "JPEG", 95), 8),
       true, "", QPoint(50, 3), QPoint(10, 3), red},
      // Cut short in the pixels: the top of the picture was read.
      {"cut.jpg", real_world::CutInScan(real_world::Encode(upright, "JPEG", 95), 0.8), true,
       "the picture is damaged; the part that could be read is used", QPoint(50, 3), QPoint(10, 3),
       red},
      {"pal2.bmp",
       real_world::MakeBmp(8, 4, 2),
       false,
       "cannot read the picture (BMP with a V3 header, 2-bit)",
       {},
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.shown.clear();
    const QString path = WriteFile(HomeFile(QString::fromLatin1(c.name)), c.bytes);
    EXPECT_EQ(frame.LoadPictureFile(path), c.taken);
    if (*c.says == '\0') {
      EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.join('\n').toStdString();
    } else {
      ASSERT_EQ(prompts.shown.size(), 1);
      EXPECT_TRUE(prompts.shown[0].contains(QLatin1String(c.says)))
          << prompts.shown[0].toStdString();
    }
    if (!c.taken) continue;
    const QImage& shown = page->Picture();
    ASSERT_EQ(shown.size(), QSize(64, 16));
    EXPECT_EQ(shown.pixel(c.off) & c.mask, 0u);
    EXPECT_NE(shown.pixel(c.on) & c.mask, 0u);
  }
}

// A picture cut short is taken or refused alike by the image editor and the table editor's
// Insert picture, in the same words, whether or not its decoder noticed the cut.
TEST_F(EditorTest, CutShortPicturesGetTheSameWordsInTheImageEditorAndInsertPicture) {
  host->SetPanel(64, 16, 2);
  const QImage upright = real_world::UprightMarker(64, 32);
  const QByteArray jpeg = real_world::Encode(upright, "JPEG", 95);
  const QByteArray progressive = real_world::Progressive(upright, 95);
  const struct {
    const char* name;
    QByteArray bytes;
    bool taken;
    const char* says;
  } cases[] = {
      {"tables.jpg", real_world::Truncated(jpeg, 0.7), false,
       "tables.jpg: cannot read the picture: it is damaged (cut short) and nothing of it could be "
       "read"},
      {"pixels.jpg", real_world::CutInScan(jpeg, 0.8), true,
       "pixels.jpg: the picture is damaged; the part that could be read is used"},
      {"scans.jpg", progressive.left(real_world::ScanMarker(progressive, 2)), true,
       "scans.jpg: the picture is damaged; the part that could be read is used"},
      {"cut.png", real_world::Truncated(real_world::Encode(upright, "PNG"), 0.8), false,
       "cut.png: cannot read the picture: it is damaged (cut short) and nothing of it could be "
       "read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = WriteFile(HomeFile(QString::fromLatin1(c.name)), c.bytes);
    prompts.shown.clear();
    TBitmapFrame image(*host);
    image.LoadPage(host->AddPage(Kinds::Image), host->panel);
    EXPECT_EQ(image.LoadPictureFile(path), c.taken);
    TTableFrame table(*host);
    table.LoadPage(host->AddPage(Kinds::Table), host->panel);
    prompts.openFile = path;
    table.Toolbar()->InsertFile(3);
    EXPECT_EQ(table.Toolbar()->Editor()->toHtml().contains(QLatin1String("data:image/png")),
              c.taken);
    ASSERT_EQ(prompts.shown.size(), 2) << prompts.shown.join('\n').toStdString();
    for (const QString& shown : prompts.shown)
      EXPECT_TRUE(shown.contains(QLatin1String(c.says))) << shown.toStdString();
  }
}

// Transparent GIF frames are dark in the GIF editor's pages too.
TEST_F(EditorTest, GifEditorShowsTransparentFramesDark) {
  host->SetPanel(64, 16, 1);
  auto* page = static_cast<TZYRGif*>(host->AddPage(Kinds::Gif));
  TGifFrame frame(*host);
  frame.LoadPage(page, host->panel);
  std::vector<real_world::GifFrame> frames = {real_world::Filled(16, 8, 1),
                                              real_world::Filled(16, 8, 1)};
  frames[0].transparent = 1;
  frames[1].transparent = 1;
  ASSERT_TRUE(frame.LoadGifFile(
      WriteFile(HomeFile(QStringLiteral("clear.gif")), real_world::MakeGif(16, 8, frames))));
  ASSERT_EQ(page->PreviewPageCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(LitPixels(*page->GetPreviewPage(i)), 0) << i;
}
