// The panel preview: page counts, which columns or rows a page shows, the zone greys, and the
// zoom that scales the same pixels.
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include "app/preview_frame.h"
#include "app_test_helpers.h"
#include "model/public_items.h"
#include "model/text_items.h"

namespace {

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.HWParam.Bytes[0] = 16;  // 128 x 32
    panel.HWParam.Bytes[1] = 4;
    item.Owner = &panel;
  }
  void Zones(int count) {
    panel.Partition.Clear();
    const int w = 128 / count;
    for (int z = 0; z < count; ++z) panel.Partition.Add(z * w, 0, z * w + w, 32);
    panel.Partition.SetLayoutType(count > 1 ? count : 0);
  }
  // A bitmap whose pixel (x, y) encodes x in red and y in green.
  static QImage Ramp(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, 7));
    }
    return image;
  }
  QRgb At(int x, int y) const { return preview.Surface()->Picture().pixel(x, y); }

  TZYRPanel panel;
  TZYRText item;
  TPreviewFrame preview;
};

TEST_F(PreviewTest, PageCountsFollowTheLayoutOfTheBitmap) {
  Zones(1);
  struct Case {
    int w, h, pages;
  };
  const Case cases[] = {{128 * 3, 32, 3}, {128, 32 * 5, 5}, {128 * 31, 32, 30},
                        {128, 32, 1},     {100, 40, 2},     {129, 32, 2}};
  for (const Case& c : cases) {
    QImage bitmap = Ramp(c.w, c.h);
    preview.ShowPage(&bitmap, &item, &panel);
    EXPECT_EQ(preview.PageCount(), c.pages) << c.w << "x" << c.h;
    EXPECT_EQ(preview.TotalLabel()->text(), QStringLiteral("Total:%1").arg(c.pages));
    EXPECT_EQ(preview.PageSelector()->maximum(), c.pages);
    EXPECT_EQ(preview.PageSelector()->value(), 1);
    preview.ClearPreview();
  }
}

TEST_F(PreviewTest, SelectedPageShowsItsColumnsOrRows) {
  Zones(1);
  QImage wide = Ramp(128 * 3, 32);
  preview.ShowPage(&wide, &item, &panel);
  EXPECT_EQ(qRed(At(5, 0)), 5);
  preview.PageSelector()->setValue(2);  // columns W .. 2W-1
  EXPECT_EQ(qRed(At(0, 0)), 128);
  EXPECT_EQ(qRed(At(127, 31)), 255);
  EXPECT_EQ(qGreen(At(127, 31)), 31);

  QImage tall = Ramp(128, 32 * 5);
  preview.ShowPage(&tall, &item, &panel);
  preview.PageSelector()->setValue(3);  // rows 2H .. 3H-1
  EXPECT_EQ(qGreen(At(0, 0)), 64);
  EXPECT_EQ(qRed(At(9, 0)), 9);
  preview.PageSelector()->setValue(99);  // clamped to the count
  EXPECT_EQ(preview.PageSelector()->value(), 5);
}

TEST_F(PreviewTest, OtherZonesAreGreyAndThePageFillsItsOwn) {
  Zones(3);  // 42-pixel zones
  item.Props.SetZone(2);
  QImage bitmap = Ramp(42, 32);
  preview.ShowPage(&bitmap, &item, &panel);
  EXPECT_EQ(At(0, 0), qRgb(64, 64, 64));
  EXPECT_EQ(At(90, 10), qRgb(128, 128, 128));
  EXPECT_EQ(At(42, 0), qRgb(0, 0, 7));  // the page's first column
  EXPECT_EQ(At(43, 3), qRgb(1, 3, 7));
  EXPECT_EQ(preview.Surface()->Picture().size(), QSize(128, 32));

  preview.HighlightZone(1);  // plain grey over the page
  EXPECT_EQ(At(43, 3), qRgb(96, 96, 96));

  // A panel without zone division uses its first zone, whatever the page's zone number.
  panel.Partition.SetLayoutType(0);
  preview.ShowPage(&bitmap, &item, &panel);
  EXPECT_EQ(At(1, 1), qRgb(1, 1, 7));
}

TEST_F(PreviewTest, NothingIsDrawnAfterClear) {
  Zones(1);
  QImage bitmap = Ramp(128, 32);
  preview.ShowPage(&bitmap, &item, &panel);
  preview.ClearPreview();
  EXPECT_FALSE(preview.Showing());
  EXPECT_EQ(qRed(bitmap.pixel(5, 0)), 0);  // the bitmap is filled black
  preview.RefreshPages();
  preview.DrawPage(1);
  preview.HighlightZone(0);
  EXPECT_EQ(At(5, 5), qRgb(0, 0, 0));
}

TEST_F(PreviewTest, ZoomScalesWithoutChangingThePixels) {
  Zones(1);
  QImage bitmap = Ramp(128, 32);
  preview.ShowPage(&bitmap, &item, &panel);
  EXPECT_EQ(preview.ZoomBox()->currentText(), "Fit");
  preview.Surface()->resize(128 * 5 + 30, 32 * 5 + 2);
  EXPECT_EQ(preview.Surface()->EffectiveScale(), 5);
  preview.Surface()->resize(100, 20);  // smaller than the panel: still one square per LED
  EXPECT_EQ(preview.Surface()->EffectiveScale(), 1);
  preview.ZoomBox()->setCurrentIndex(preview.ZoomBox()->findData(4));
  EXPECT_EQ(preview.Surface()->EffectiveScale(), 4);
  EXPECT_EQ(preview.Surface()->minimumSizeHint(), QSize(512, 128));
  // What the surface paints: every LED a 4 x 4 square of the same colour, no smoothing.
  preview.Surface()->resize(512, 128);
  const QImage shot = preview.Surface()->grab().toImage();
  EXPECT_EQ(shot.pixel(4 * 9 + 1, 4 * 2 + 3), At(9, 2));
  EXPECT_EQ(shot.pixel(4 * 9 + 3, 4 * 2), At(9, 2));
}

}  // namespace

namespace {

TEST_F(PreviewTest, TableGifAndAudioPagesCountTheirOwnPages) {
  Zones(1);
  TZYRTable table;
  ASSERT_TRUE(table.AttachToZone(Kinds::Table, &panel, 0, 0, 128, 32));
  table.ClearPageLists();
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  for (int i = 0; i < 3; ++i) table.AddPicturePage(red);
  preview.ShowPage(&table.WorkBitmap, &table, &panel);
  EXPECT_EQ(preview.PageCount(), table.PreviewPageCount());
  EXPECT_EQ(preview.PageCount(), 3);
  preview.PageSelector()->setValue(2);
  EXPECT_EQ(qRed(At(64, 16)), 255);
}

}  // namespace
