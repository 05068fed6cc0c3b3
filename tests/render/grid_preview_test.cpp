// Character-grid preview: the grid font in its cells, row and screen rules, and the three
// template expansions.
#include "render/grid_preview.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include "model/bytes.h"
#include "model/date_time.h"
#include "model/live_items.h"
#include "model/text_items.h"
#include "render/font_setup.h"

namespace {

// Rows [top, bottom) and columns [left, right) hold at least one lit pixel.
bool HasInk(const QImage& img, int left, int top, int right, int bottom) {
  // Ranges are clipped to the image, so a band past an edge just finds nothing. Alpha is masked
  // off, so any non-black colour counts as ink.
  for (int y = std::max(0, top); y < std::min(bottom, img.height()); ++y)
    for (int x = std::max(0, left); x < std::min(right, img.width()); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != 0) return true;
  return false;
}

// Narrow characters take 8 pixels and 中 takes 16. "ABC" at 16 wide puts C on row 2. "中中中" at 32
// wide fits two and wraps the third. Empty text still counts as one row.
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
  // y 20..28 is the bottom margin of screen one plus the top margin of screen two.
  EXPECT_FALSE(HasInk(img, 0, 20, 16, 28));
  EXPECT_TRUE(HasInk(img, 0, 28, 16, 44));  // 中 at y = 24 + 4
  // Only the red channel is used for red text.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) EXPECT_EQ(qGreen(img.pixel(x, y)), 0);
}

TEST(GridPreview, TwoRowsPerScreenAndLowZones) {
  const QImage two = DrawGridPreview(QStringLiteral("ABCDE"), 16, 32, ColourTable[2]);
  // "ABCDE" at 16 wide gives rows AB, CD and E. Row 3 opens screen two at y = 32, with E in its
  // first 8 columns.
  ASSERT_EQ(two.size(), QSize(16, 64));  // 3 rows, 2 per screen
  EXPECT_TRUE(HasInk(two, 0, 16, 16, 32));
  EXPECT_TRUE(HasInk(two, 0, 32, 8, 48));
  const QImage low = DrawGridPreview(QStringLiteral("ABC"), 16, 8, ColourTable[1]);
  EXPECT_EQ(low.size(), QSize(16, 16));  // one row per 8-pixel screen
  // Empty text still gives one blank screen rather than a null image.
  const QImage empty = DrawGridPreview(QString(), 64, 16, ColourTable[1]);
  ASSERT_EQ(empty.size(), QSize(64, 16));
  EXPECT_FALSE(HasInk(empty, 0, 0, 64, 16));
  // A zero width gives a null image.
  EXPECT_TRUE(DrawGridPreview("A", 0, 16, ColourTable[1]).isNull());
}

// The image as rows of '#' (the colour), '.' (black) and '?' (anything else, such as the grey
// of a smoothed edge).
QStringList Art(const QImage& img, QRgb colour) {
  QStringList rows;
  for (int y = 0; y < img.height(); ++y) {
    QString row;
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y) & 0xFFFFFF;
      row += p == 0 ? u'.' : p == (colour & 0xFFFFFF) ? u'#' : u'?';
    }
    rows << row;
  }
  return rows;
}

TEST(GridPreview, GlyphsSitInTheirCellsLitOrDark) {
  // The pixel grid below holds only for the exact grid font. Otherwise the warning text is shown
  // as the failure message.
  ASSERT_TRUE(GridFont().pixelExact) << qPrintable(GridFontWarning(GridFont()));
  // Each letter in its own 8-pixel cell with no gap, 中 in the 16 x 16 cell after them.
  const QImage img = DrawGridPreview(QStringLiteral("Hello中"), 64, 16, ColourTable[3]);
  // H, e, l, l and o take columns 0..39, 中 takes 40..55, and 56..63 stay dark. Any '?' would mean
  // a smoothed edge.
  const QStringList expected = {
      // H       e       l       l       o       中
      "...............................................#................",
      "...............................................#................",
      "...............................................#................",
      "...................##......##..................#................",
      ".#....#.............#.......#.............###########...........",
      ".#....#.............#.......#.............#....#....#...........",
      ".#....#...####......#.......#.....####....#....#....#...........",
      ".#....#..#....#.....#.......#....#....#...#....#....#...........",
      ".######..#....#.....#.......#....#....#...#....#....#...........",
      ".#....#..######.....#.......#....#....#...#....#....#...........",
      ".#....#..#..........#.......#....#....#...###########...........",
      ".#....#..#..........#.......#....#....#...#....#....#...........",
      ".#....#..#....#.....#.......#....#....#........#................",
      ".#....#...####....#####...#####...####.........#................",
      "...............................................#................",
      "...............................................#................",
  };
  EXPECT_EQ(Art(img, ColourTable[3]), expected);
}

TEST(GridPreview, WideCharactersTakeSixteenPixelCellsOnEveryScreen) {
  ASSERT_TRUE(GridFont().pixelExact);
  // 24 high: a 4-pixel margin; 中 wraps to the second screen and still fills 16 x 16 there.
  const QImage img = DrawGridPreview(QStringLiteral("AB中"), 16, 24, ColourTable[1]);
  const QStringList art = Art(img, ColourTable[1]);
  ASSERT_EQ(art.size(), 48);
  // Rows 28..43 are screen two after its 4-pixel margin. They must match 中 drawn alone in a 16x16
  // image.
  EXPECT_EQ(art.mid(28, 16),
            Art(DrawGridPreview(QStringLiteral("中"), 16, 16, ColourTable[1]), ColourTable[1]));
  EXPECT_FALSE(art.join(QString()).contains(u'?'));
}

TEST(GridFontLookup, FallsBackToTheOldFontAndSaysWhatToInstall) {
  const QString unifont = QStringLiteral("/usr/share/fonts/opentype/unifont/unifont.otf");
  const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const struct {
    const char* family;
    QString file;
    bool exact;
  } cases[] = {
      {"Unifont", unifont, true},
      {"Unifont", dejavu, false},  // a font, but not the one asked for
      {"Unifont", QStringLiteral("/no/such/unifont.otf"), false},
  };
  for (const auto& c : cases) {
    // A result counts as exact only when the file loads and gives the requested family. The source
    // is then the file's path; otherwise it is empty. The warning is empty exactly when the result
    // is exact.
    const TGridFont font = LoadGridFontFile(QLatin1String(c.family), c.file);
    EXPECT_EQ(font.pixelExact, c.exact) << c.family << " " << c.file.toStdString();
    EXPECT_EQ(font.source, c.exact ? c.file : QString());
    EXPECT_EQ(GridFontWarning(font).isEmpty(), c.exact);
  }
  // With no usable file, FindGridFont falls back to 宋体. Its warning names the package to install
  // and the family that Qt actually resolved.
  const TGridFont none =
      FindGridFont(QStringLiteral("No Such Grid Font"), {QStringLiteral("/no/such/font.otf")});
  EXPECT_FALSE(none.pixelExact);
  EXPECT_EQ(none.font.family(), QStringLiteral("宋体"));
  EXPECT_TRUE(GridFontWarning(none).contains(QStringLiteral("fonts-unifont")));
  EXPECT_TRUE(GridFontWarning(none).contains(QFontInfo(none.font).family()));
  // With no files listed, the result's source reads "installed".
  EXPECT_EQ(FindGridFont(QStringLiteral("Unifont"), {}).source, QStringLiteral("installed"));
}

TEST(GridPreview, TimeExpansion) {
  const QDateTime sunday(QDate(2009, 3, 8), QTime(7, 5, 9));
  // From this example: {N} is the two-digit year (09), {Y} the month, {R} the day, {S} the hour,
  // {F} the minute, {M} the second, and {W} the weekday character (日 for Sunday).
  EXPECT_EQ(ExpandTimeFormat(QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M} {W}"), sunday),
            QStringLiteral("2009-03-08 07:05:09 日"));
  // 2026-12-14 is a Monday, so {W} becomes 一. The unknown {X} and the unclosed {N stay as written.
  EXPECT_EQ(ExpandTimeFormat(QStringLiteral("{W}{X}{N"), QDateTime(QDate(2026, 12, 14), QTime())),
            QStringLiteral("一{X}{N"));
}

TEST(GridPreview, TemperatureAndCountDown) {
  // {W} becomes XXX and {S} becomes XX.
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
  // The fixed clock is cleared right after drawing and before any assertion. That way a failing
  // ASSERT_EQ can't return and leave it set.
  SetClock([] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); });
  TZYRConter counter;
  counter.Template = QStringLiteral("{C}");
  counter.DigitCount = 3;
  // The target is the day before the clock's date. With 3 digits, the ink fills three 8-pixel
  // cells, x 0..24, and the rest stays dark.
  counter.TargetDate = DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime()));
  counter.Props.Colour() = 2;
  const QImage img = DrawItemPreview(counter, TZoneRect{0, 0, 64, 16});
  SetClock({});
  ASSERT_EQ(img.size(), QSize(64, 16));
  EXPECT_TRUE(HasInk(img, 0, 0, 24, 16));
  EXPECT_FALSE(HasInk(img, 24, 0, 64, 16));
  // Colour 2 leaves the red channel off everywhere.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 64; ++x) EXPECT_EQ(qRed(img.pixel(x, y)), 0);
  TZYRText text;
  text.Lines = QStringList{"ab", "cd"};
  // At 16 high only one row fits. "ab" alone would end at x = 16, so ink at x 24..32 means "cd" is
  // drawn after it on the same row.
  EXPECT_TRUE(HasInk(DrawItemPreview(text, TZoneRect{0, 0, 32, 16}), 24, 0, 32, 16));
}

}  // namespace
