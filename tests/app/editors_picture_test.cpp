// The image and GIF page editors: pictures of every accepted format fitted to the zone, a
// broken file that leaves the page alone, GIF frames as pages, and the GIF played in the editor.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "app/editors/bitmap_frame.h"
#include "app/editors/gif_frame.h"
#include "app/property_frame.h"
#include "editor_test_helpers.h"
#include "model/picture_items.h"
#include "model/public_items.h"
#include "render/gif_frames.h"
#include "render/gif_test_data.h"

namespace {

// A picture with a red left half and a green right half.
QImage HalfAndHalf(int w, int h) {
  // The picture is ARGB32, so reading a pixel back gives the exact red or green. The right half
  // starts at w / 2 and is w - w / 2 wide, so an odd width still fills to the edge: for w = 301,
  // red keeps columns 0..149 and green fills 150..300.
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QPainter p(&image);
  p.fillRect(w / 2, 0, w - w / 2, h, Qt::green);
  return image;
}

// ASSERT_TRUE in a void helper returns only from WriteFile, not from the test, so a file that
// cannot be opened lets the caller carry on and fail later.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

// Pairs a file name with the format name handed to QImage::save, so each case picks both the
// extension and the encoder.
struct PictureCase {
  const char* file;
  const char* format;
};

TEST_F(EditorTest, ImagePageFromBmpJpegAndPngIsFittedToTheZone) {
  // The panel is 128x32 with 2 planes and the zone is 64x16. Every loaded picture must end up at
  // the zone's size, whatever its own size.
  host->SetPanel(128, 32, 2);
  host->SetZone(0, 0, 64, 16);
  auto* page = static_cast<TZYRImage*>(host->AddPage(Kinds::Image));
  TBitmapFrame frame(*host);
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(page->Picture().size(), QSize(64, 16)) << "a new page is one black zone";
  EXPECT_EQ(host->preview->Item(), page);

  const PictureCase cases[] = {
      {"a.bmp", "BMP"}, {"b.jpg", "JPEG"}, {"c.jpeg", "JPEG"}, {"d.png", "PNG"}};
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.file);
    // The page is cleared before each case, so the size and pixel checks cannot pass on the
    // previous case's picture.
    page->ClearData();
    const QString path = HomeFile(QString::fromLatin1(c.file));
    // 300x90 is larger than the zone and has another aspect ratio (10:3 against 4:1). After
    // fitting to 64x16, x = 10 must be red and x = 50 green, on either side of column 32.
    ASSERT_TRUE(HalfAndHalf(300, 90).save(path, c.format));
    prompts.openFile = path;
    // The click goes through the open-file prompt, which answers with prompts.openFile.
    QTest::mouseClick(frame.LoadButton(), Qt::LeftButton);
    ASSERT_EQ(page->Picture().size(), QSize(64, 16));
    // 2 planes times 64 times 16 bits, divided by 8, gives 256 bytes.
    EXPECT_EQ(page->EncodedSize(), 2 * 64 * 16 / 8) << "two colour planes";
    EXPECT_EQ(QColor(page->Picture().pixel(10, 8)), QColor(Qt::red));
    EXPECT_EQ(QColor(page->Picture().pixel(50, 8)), QColor(Qt::green));
    EXPECT_EQ(PreviewZone(*host, QRect(0, 0, 64, 16)), page->Picture());
  }
  // None of the four formats may show a message.
  EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(EditorTest, ImagePageKeepsItsPictureWhenAFileCannotBeRead) {
  auto* page = static_cast<TZYRImage*>(host->AddPage(Kinds::Image));
  TBitmapFrame frame(*host);
  frame.LoadPage(page, host->panel);
  const QString good = HomeFile(QStringLiteral("good.png"));
  ASSERT_TRUE(HalfAndHalf(64, 32).save(good));
  // Called directly rather than through the button, so the return value can be checked.
  ASSERT_TRUE(frame.LoadPictureFile(good));
  // A copy of the good picture's encoding, to compare against after each failed load.
  const QByteArray encoded = page->Encoded;

  const QString broken = HomeFile(QStringLiteral("broken.jpg"));
  // Text bytes under a .jpg name must fail, show exactly one message naming the file, and leave
  // Encoded untouched.
  WriteFile(broken, "not a picture");
  EXPECT_FALSE(frame.LoadPictureFile(broken));
  ASSERT_EQ(prompts.shown.size(), 1);
  EXPECT_TRUE(prompts.shown[0].contains(QStringLiteral("broken.jpg")));
  EXPECT_EQ(page->Encoded, encoded);

  prompts.shown.clear();
  prompts.openFile = HomeFile(QStringLiteral("missing.bmp"));
  // The prompt names a path that does not exist: the button click shows nothing and keeps the
  // page.
  frame.LoadButtonClick();
  EXPECT_TRUE(prompts.shown.isEmpty()) << "a file that is not there is ignored";
  EXPECT_EQ(page->Encoded, encoded);
}

TEST_F(EditorTest, GifEditorKeepsItsControlsAtTheTopBeforeAFileIsLoaded) {
  host->SetPanel(64, 32, 1);
  auto* page = static_cast<TZYRGif*>(host->AddPage(Kinds::Gif));
  TGifFrame frame(*host);
  // The frame is sized and shown, and events are processed, so the layout really places the
  // widgets. The button must then sit in the top quarter (y < 225) while the picture area is
  // hidden.
  frame.resize(700, 900);
  frame.show();
  frame.LoadPage(page, host->panel);
  QCoreApplication::processEvents();
  ASSERT_FALSE(frame.PictureArea()->isVisible());
  EXPECT_LT(frame.LoadButton()->mapTo(&frame, QPoint(0, 0)).y(), 900 / 4);
}

TEST_F(EditorTest, GifPageGetsOneScreenPerFrameAndPlaysInTheEditor) {
  host->SetPanel(64, 32, 1);
  host->SetZone(0, 0, 32, 16);
  auto* page = static_cast<TZYRGif*>(host->AddPage(Kinds::Gif));
  TGifFrame frame(*host);
  frame.LoadPage(page, host->panel);
  // Even before any file is chosen, the page encodes one screen.
  EXPECT_EQ(page->EncodedPageCount(), 1) << "a page without a file shows one black screen";
  EXPECT_FALSE(frame.PictureArea()->isVisible());
  // With no animation loaded, effect and stay are disabled and border stays enabled.
  EXPECT_FALSE(frame.PropertyFrame()->EffectBox()->isEnabled());
  EXPECT_FALSE(frame.PropertyFrame()->StayEdit()->isEnabled());
  EXPECT_TRUE(frame.PropertyFrame()->BorderBox()->isEnabled());

  const QByteArray gif = gif_test::MakeAnimatedGif(12, 250);
  const QString path = HomeFile(QStringLiteral("anim.gif"));
  WriteFile(path, gif);
  prompts.openFile = path;
  QTest::mouseClick(frame.LoadButton(), Qt::LeftButton);

  EXPECT_EQ(page->EncodedPageCount(), 12);
  EXPECT_EQ(page->SourceData, gif) << "the file is kept byte for byte";
  EXPECT_EQ(host->preview->PageCount(), 12);
  // The whole load refreshes captions and the free space exactly once each.
  EXPECT_EQ(host->captionsRefreshed, 1);
  EXPECT_EQ(host->freeSpaceShown, 1);
  ASSERT_NE(frame.Movie(), nullptr);
  EXPECT_EQ(frame.Movie()->state(), QMovie::Running);
  EXPECT_EQ(frame.Movie()->frameCount(), 12);
  EXPECT_FALSE(frame.PictureArea()->isHidden());
  // Frame 3 of the animation shows columns 0..3 lit; stretched 4x over the zone's width.
  host->preview->DrawPage(4);
  const QImage screen = PreviewZone(*host, QRect(0, 0, 32, 16));
  // Lit columns 0..3, stretched 4x, cover x = 0..15. So x = 2 and x = 14 are lit and x = 17 is
  // dark.
  EXPECT_NE(screen.pixel(2, 8) & 0xFFFFFF, 0u);
  EXPECT_NE(screen.pixel(14, 8) & 0xFFFFFF, 0u);
  EXPECT_EQ(screen.pixel(17, 8) & 0xFFFFFF, 0u);
  // Stay is the playback speed divided by 100, capped at 255. A speed of 30000, for example, would
  // give 300, which is stored as 255.
  EXPECT_EQ(page->Props.Stay(), std::min(255, GifPlaybackSpeed(gif) / 100));
}

TEST_F(EditorTest, GifPageIsRebuiltForTheZoneWhenShownAgainAndKeepsItsStay) {
  host->SetPanel(64, 32, 1);
  auto* page = static_cast<TZYRGif*>(host->AddPage(Kinds::Gif));
  TGifFrame frame(*host);
  frame.LoadPage(page, host->panel);
  const QString path = HomeFile(QStringLiteral("anim.gif"));
  WriteFile(path, gif_test::MakeAnimatedGif(5));
  ASSERT_TRUE(frame.LoadGifFile(path));
  // Stay is set by hand after the load, to show that the later LoadPage rebuild does not reset it.
  page->Props.Stay() = 9;

  host->SetZone(0, 0, 16, 8);
  // Loading again after the zone changes to 16x8 rebuilds the pages for the new width and keeps
  // the 5 frames.
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(page->EncodedPageCount(), 5);
  EXPECT_EQ(page->ZoneWidth(), 16);
  EXPECT_EQ(page->Props.Stay(), 9);

  // Not a GIF: refused with a message, the page stays as it was.
  const QString bad = HomeFile(QStringLiteral("bad.gif"));
  WriteFile(bad, "hello");
  EXPECT_FALSE(frame.LoadGifFile(bad));
  EXPECT_EQ(prompts.shown.size(), 1);
  EXPECT_EQ(page->EncodedPageCount(), 5);

  // Detaching lets go of the page but never empties it.
  frame.DetachPage();
  // After detaching, the frame holds no movie, and the page keeps its source bytes.
  EXPECT_EQ(frame.Movie(), nullptr);
  EXPECT_FALSE(page->SourceData.isEmpty());
}
