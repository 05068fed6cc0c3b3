// Character-grid preview: row and screen rules, and the three template expansions.
#include "render/grid_preview.h"

#include <gtest/gtest.h>

#include "model/bytes.h"
#include "model/date_time.h"
#include "model/live_items.h"
#include "model/text_items.h"

namespace {

// Rows [top, bottom) and columns [left, right) hold at least one lit pixel.
bool HasInk(const QImage& img, int left, int top, int right, int bottom) {
  for (int y = std::max(0, top); y < std::min(bottom, img.height()); ++y)
    for (int x = std::max(0, left); x < std::min(right, img.width()); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) return true;
  return false;
}

TEST(GridPreview, RowsWrapByCellWidth) {
  const struct {
    QString text;
    int width;
    int rows;
  } cases[] = {
      {QStringLiteral("AB中"), 16, 2},  // A and B fill 16 exactly, 中 starts row 2
      {QStringLiteral("ABC"), 16, 2},    {QString(), 16, 1},
      {QStringLiteral("中中中"), 32, 2}, {QStringLiteral("abcd"), 64, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GridRowCount(c.text, c.width), c.rows) << c.text.toStdString();
}

TEST(GridPreview, ScreensStackVerticallyWithMargin) {
  // 24 high: one row per screen, 4 pixels margin; the second row opens the second screen.
  const QImage img = DrawGridPreview(QStringLiteral("AB中"), 16, 24, ColourTable[1]);
  ASSERT_EQ(img.size(), QSize(16, 48));
  EXPECT_FALSE(HasInk(img, 0, 0, 16, 4));
  EXPECT_TRUE(HasInk(img, 0, 4, 8, 20));   // A
  EXPECT_TRUE(HasInk(img, 8, 4, 16, 20));  // B
  EXPECT_FALSE(HasInk(img, 0, 20, 16, 28));
  EXPECT_TRUE(HasInk(img, 0, 28, 16, 44));  // 中 at y = 24 + 4
  // Only the red channel is used for red text.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) EXPECT_EQ(qGreen(img.pixel(x, y)), 0);
}

TEST(GridPreview, TwoRowsPerScreenAndLowZones) {
  const QImage two = DrawGridPreview(QStringLiteral("ABCDE"), 16, 32, ColourTable[2]);
  ASSERT_EQ(two.size(), QSize(16, 64));  // 3 rows, 2 per screen
  EXPECT_TRUE(HasInk(two, 0, 16, 16, 32));
  EXPECT_TRUE(HasInk(two, 0, 32, 8, 48));
  const QImage low = DrawGridPreview(QStringLiteral("ABC"), 16, 8, ColourTable[1]);
  EXPECT_EQ(low.size(), QSize(16, 16));  // one row per 8-pixel screen
  const QImage empty = DrawGridPreview(QString(), 64, 16, ColourTable[1]);
  ASSERT_EQ(empty.size(), QSize(64, 16));
  EXPECT_FALSE(HasInk(empty, 0, 0, 64, 16));
  EXPECT_TRUE(DrawGridPreview("A", 0, 16, ColourTable[1]).isNull());
}

TEST(GridPreview, TimeExpansion) {
  const QDateTime sunday(QDate(2009, 3, 8), QTime(7, 5, 9));
  EXPECT_EQ(ExpandTimeFormat(QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M} {W}"), sunday),
            QStringLiteral("2009-03-08 07:05:09 日"));
  EXPECT_EQ(ExpandTimeFormat(QStringLiteral("{W}{X}{N"), QDateTime(QDate(2026, 12, 14), QTime())),
            QStringLiteral("一{X}{N"));
}

TEST(GridPreview, TemperatureAndCountDown) {
  EXPECT_EQ(ExpandTemperatureFormat(QStringLiteral("temperature{W}℃ humidity{S}%")),
            QStringLiteral("temperatureXXX℃ humidityXX%"));
  const QDate today(2026, 12, 13);
  const double todayDays = DateTimeToDays(QDateTime(today, QTime(0, 0)));
  const struct {
    int digits;
    int offset;
    const char* shown;
  } cases[] = {{3, 0, "000"}, {3, -1, "002"}, {2, 1234, "34"}, {4, 1234, "1234"}, {1, 9, "9"}};
  for (const auto& c : cases)
    EXPECT_EQ(ExpandCountDown(QStringLiteral("<{C}>"), c.digits, todayDays + c.offset, today),
              QStringLiteral("<%1>").arg(QLatin1String(c.shown)))
        << c.offset;
}

TEST(GridPreview, ItemPreviewUsesClockAndColour) {
  SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); });
  TZYRConter counter;
  counter.Template = QStringLiteral("{C}");
  counter.DigitCount = 3;
  counter.TargetDate = DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime()));
  counter.Props.Colour() = 2;
  const QImage img = DrawItemPreview(counter, TZoneRect{0, 0, 64, 16});
  SetClock({});
  ASSERT_EQ(img.size(), QSize(64, 16));
  EXPECT_TRUE(HasInk(img, 0, 0, 24, 16));
  EXPECT_FALSE(HasInk(img, 24, 0, 64, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) EXPECT_EQ(qRed(img.pixel(x, y)), 0);
  TZYRText text;
  text.Lines = QStringList{"ab", "cd"};
  EXPECT_TRUE(HasInk(DrawItemPreview(text, TZoneRect{0, 0, 32, 16}), 24, 0, 32, 16));
}

}  // namespace
