// The editors of pages the controller draws with its own font: text, date/time, temperature
// and count-down. Each is driven through its widgets on a test host with a real preview.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "app/editors/counter_frame.h"
#include "app/editors/temperature_frame.h"
#include "app/editors/text_frame.h"
#include "app/editors/timer_frame.h"
#include "app/property_frame.h"
#include "editor_test_helpers.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/live_items.h"
#include "model/text_items.h"
#include "render/grid_preview.h"
#include "render/sign_pages.h"

namespace {

// Builds the expected picture with the same DrawGridPreview call the editors are compared against.
// The colour is picked from ColourTable, entry 1 unless one is given.
QImage Grid(const QString& text, int w, int h, int colour = 1) {
  return DrawGridPreview(text, w, h, ColourTable[colour]);
}

// Replaces the clock with a lambda that returns the fixed time, so previews that expand date and
// time placeholders are predictable. Calling it again moves the clock for the next refresh.
void FixClock(const QDateTime& now) {
  SetClock([now] { return now; });
}

}  // namespace

// The memo is disabled until a page is loaded. Loading puts the page's lines in the memo,
// separated by a newline. It starts no change timer, and it previews the lines joined with no
// break: "ab" and "cd" give "abcd".
TEST_F(EditorTest, TextFrameLoadsLinesCountsAndPreviewsWithoutBreaks) {
  auto* page = static_cast<TZYRText*>(host->AddPage(Kinds::Text));
  page->Lines = {QStringLiteral("ab"), QStringLiteral("cd")};
  TTextFrame frame(*host);
  EXPECT_FALSE(frame.Memo()->isEnabled());
  frame.LoadPage(page, host->panel);

  EXPECT_TRUE(frame.Memo()->isEnabled());
  EXPECT_EQ(frame.Memo()->toPlainText(), QStringLiteral("ab\ncd"));
  EXPECT_EQ(frame.CounterLabel()->text(), QStringLiteral("8/256"));
  EXPECT_FALSE(frame.ChangeTimer()->isActive()) << "loading is not an edit";
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("abcd"), 64, 32));
  EXPECT_EQ(host->preview->Item(), page);
  // Besides the frame's own bitmap, the host's preview must show the same pixels in the 64 by 32
  // zone at the origin.
  EXPECT_EQ(PreviewZone(*host, QRect(0, 0, 64, 32)), frame.PreviewBitmap().copy(0, 0, 64, 32));
  EXPECT_TRUE(frame.Buttons().Send->isEnabled());
}

// selectAll followed by typing replaces the page's text. The memo changes at once, but Lines keeps
// "Text" until the 300 ms change timer fires. After that, Lines and the page name both become
// "Sale 中", captions are refreshed once, and the host preview shows the new text.
TEST_F(EditorTest, TextFrameStoresTypingAfterItsTimerAndRefreshesCaption) {
  auto* page = static_cast<TZYRText*>(host->AddPage(Kinds::Text));
  TTextFrame frame(*host);
  frame.LoadPage(page, host->panel);
  frame.Memo()->selectAll();
  QTest::keyClicks(frame.Memo(), QStringLiteral("Sale "));
  frame.Memo()->insertPlainText(QStringLiteral("中"));
  EXPECT_EQ(page->Lines, QStringList{QStringLiteral("Text")}) << "not before the timer";
  EXPECT_TRUE(frame.ChangeTimer()->isActive());
  EXPECT_EQ(frame.ChangeTimer()->interval(), 300);

  ASSERT_TRUE(WaitFor([&] { return page->Lines.value(0) == QStringLiteral("Sale 中"); }));
  EXPECT_EQ(host->captionsRefreshed, 1);
  EXPECT_EQ(page->GetName(), QStringLiteral("Sale 中"));
  EXPECT_EQ(frame.CounterLabel()->text(), QStringLiteral("8/256"));
  EXPECT_EQ(PreviewZone(*host, QRect(0, 0, 64, 32)), Grid(QStringLiteral("Sale 中"), 64, 32));

  // Leaving the page stores at once what the timer has not stored yet.
  QTest::keyClick(frame.Memo(), Qt::Key_Return);
  QTest::keyClicks(frame.Memo(), QStringLiteral("x"));
  // Return starts a second line. StorePage writes it out without waiting for the timer, so Lines
  // gets two entries.
  frame.StorePage();
  EXPECT_EQ(page->Lines, (QStringList{QStringLiteral("Sale 中"), QStringLiteral("x")}));
}

// Of 300 typed characters, the memo keeps 256. Once stored, joining Lines with nothing gives back
// exactly the memo's text. The undo check only needs Ctrl+Z to change the text away from "abc".
TEST_F(EditorTest, TextFrameHoldsAtMost256CharactersAndKeepsUndo) {
  auto* page = static_cast<TZYRText*>(host->AddPage(Kinds::Text));
  page->Lines.clear();
  TTextFrame frame(*host);
  frame.LoadPage(page, host->panel);
  QTest::keyClicks(frame.Memo(), QString(300, QLatin1Char('a')));
  EXPECT_EQ(frame.Memo()->toPlainText().size(), 256);
  frame.StorePage();
  EXPECT_EQ(frame.Memo()->toPlainText(), page->Lines.join(QString()));

  frame.Memo()->clear();
  QTest::keyClicks(frame.Memo(), QStringLiteral("abc"));
  QTest::keyClick(frame.Memo(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_NE(frame.Memo()->toPlainText(), QStringLiteral("abc")) << "Ctrl+Z undoes typing";
}

// A paste far beyond a page's limit keeps what fits, and the status bar says what was cut.
TEST_F(EditorTest, TextCutAtAPagesLimitIsTold) {
  // Pasting 200000 characters keeps 256 of them. The status note gives the rest: 200000 − 256 =
  // 199744 characters left out. The counter's format box has the same 256 limit, gives the same
  // note, and its template reaches 256 characters after its timer.
  const QString pasted(200000, QLatin1Char('a'));
  {
    auto* page = static_cast<TZYRText*>(host->AddPage(Kinds::Text));
    page->Lines.clear();
    TTextFrame frame(*host);
    frame.LoadPage(page, host->panel);
    frame.Memo()->insertPlainText(pasted);
    EXPECT_EQ(frame.Memo()->toPlainText().size(), 256);
    ASSERT_EQ(host->statusNotes.size(), 1);
    EXPECT_TRUE(host->statusNotes[0].startsWith("Text cut at 256 characters"))
        << host->statusNotes[0].toStdString();
    EXPECT_TRUE(host->statusNotes[0].contains("199744 characters were left out"));
  }
  host->statusNotes.clear();
  {
    auto* page = static_cast<TZYRConter*>(host->AddPage(Kinds::Counter));
    TCounterFrame frame(*host);
    frame.LoadPage(page, host->panel);
    frame.FormatEdit()->selectAll();
    frame.FormatEdit()->insert(pasted);
    EXPECT_EQ(frame.FormatEdit()->text().size(), 256);
    ASSERT_EQ(host->statusNotes.size(), 1);
    EXPECT_TRUE(host->statusNotes[0].startsWith("Text cut at 256 characters"));
    EXPECT_TRUE(WaitFor([&] { return page->Template.size() == 256; }));
  }
}

// Colour box index 1 stores colour 2, so box positions and colour numbers differ by one here. The
// preview is redrawn in colour 2 at once.
TEST_F(EditorTest, TextFrameColourChangeRedrawsAndDetachEmpties) {
  auto* page = static_cast<TZYRText*>(host->AddPage(Kinds::Text));
  TTextFrame frame(*host);
  frame.LoadPage(page, host->panel);
  frame.PropertyFrame()->ColourBox()->setCurrentIndex(1);  // green
  EXPECT_EQ(page->Props.Colour(), 2);
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("Text"), 64, 32, 2));

  // Detaching empties and disables the memo and disables Send. Typing into the disabled memo then
  // leaves the page's Lines as they were.
  frame.DetachPage();
  EXPECT_TRUE(frame.Memo()->toPlainText().isEmpty());
  EXPECT_FALSE(frame.Memo()->isEnabled());
  EXPECT_FALSE(frame.Buttons().Send->isEnabled());
  QTest::keyClicks(frame.Memo(), QStringLiteral("x"));  // disabled: nothing happens
  EXPECT_EQ(page->Lines, QStringList{QStringLiteral("Text")});
}

// Each button click must reach its own host counter exactly once.
TEST_F(EditorTest, EditorButtonsRunTheWindowFlows) {
  auto* page = host->AddPage(Kinds::Text);
  TTextFrame frame(*host);
  frame.LoadPage(page, host->panel);
  QTest::mouseClick(frame.Buttons().Send, Qt::LeftButton);
  QTest::mouseClick(frame.Buttons().Insert, Qt::LeftButton);
  QTest::mouseClick(frame.Buttons().Stop, Qt::LeftButton);
  EXPECT_EQ(host->sends, 1);
  EXPECT_EQ(host->inserts, 1);
  EXPECT_EQ(host->stops, 1);
}

// The clock is fixed at 07:08:09 on a Sunday. The effect is set to 5 before loading. Loading shows
// the effect box at index 0 and disabled, but the page keeps 5. The refresh timer starts at 1000
// ms. With the page's own template the preview reads "2009-03-01 07:08:09".
TEST_F(EditorTest, TimerFrameShowsTemplateExpandedAndTicksEverySecond) {
  // 2009-03-01 was a Sunday.
  FixClock(QDateTime(QDate(2009, 3, 1), QTime(7, 8, 9)));
  auto* page = static_cast<TZYRTimer*>(host->AddPage(Kinds::Timer));
  page->Props.Effect() = 5;
  TTimerFrame frame(*host);
  ASSERT_EQ(frame.FormatBox()->count(), 2);
  EXPECT_EQ(frame.FormatBox()->itemText(1), QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M} {W}"));
  EXPECT_TRUE(frame.CustomButton()->isChecked());

  frame.LoadPage(page, host->panel);
  EXPECT_EQ(frame.FormatBox()->currentText(), page->Template);
  EXPECT_TRUE(frame.RefreshTimer()->isActive());
  EXPECT_EQ(frame.RefreshTimer()->interval(), 1000);
  EXPECT_EQ(frame.PropertyFrame()->EffectBox()->currentIndex(), 0);
  EXPECT_FALSE(frame.PropertyFrame()->EffectBox()->isEnabled());
  EXPECT_EQ(page->Props.Effect(), 5) << "the stored effect stays";
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("2009-03-01 07:08:09"), 64, 32));

  // Picking the second template stores it at once; the weekday is Sunday's "日".
  frame.FormatBox()->setCurrentIndex(1);
  // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so the
  // signal is emitted by hand. The preset's "20{N}" gives "20" followed by "09", the year's last
  // two digits.
  emit frame.FormatBox()->activated(1);
  EXPECT_EQ(page->Template, QStringLiteral("20{N}-{Y}-{R} {S}:{F}:{M} {W}"));
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("2009-03-01 07:08:09 日"), 64, 32));

  // The clock advances with the next tick.
  FixClock(QDateTime(QDate(2009, 3, 1), QTime(7, 8, 10)));
  ASSERT_TRUE(WaitFor(
      [&] {
        return frame.PreviewBitmap() == Grid(QStringLiteral("2009-03-01 07:08:10 日"), 64, 32);
      },
      2500));
  frame.StopRefresh();
  EXPECT_FALSE(frame.RefreshTimer()->isActive());
}

// Every placeholder the card fills in is explained beside the format box.
TEST_F(EditorTest, TimerFrameExplainsEachPlaceholder) {
  // Each placeholder must appear in the legend together with its meaning, for example "{N} year,
  // last two digits".
  TTimerFrame frame(*host);
  const QString legend = frame.PlaceholderLegend()->text();
  const std::pair<const char*, const char*> expected[] = {
      {"{N}", "year, last two digits"},
      {"{Y}", "month"},
      {"{R}", "day"},
      {"{S}", "hour"},
      {"{F}", "minute"},
      {"{M}", "second"},
      {"{W}", "day of the week"},
  };
  for (const auto& [code, meaning] : expected) {
    EXPECT_TRUE(legend.contains(QStringLiteral("%1 %2").arg(code, meaning)))
        << code << " in " << legend.toStdString();
  }
  // The legend covers every code the presets use.
  static const QRegularExpression kCode(QStringLiteral("\\{[A-Z]\\}"));
  // kCode matches one capital letter in braces. Every such code found in any preset must also
  // appear somewhere in the legend.
  for (const QString& preset : TTimerFrame::Presets()) {
    for (const auto& match : kCode.globalMatch(preset)) {
      EXPECT_TRUE(legend.contains(match.captured())) << match.captured().toStdString();
    }
  }
}

// With the clock at 01:02:03, typing "{S}h" is stored after the change timer and previews as
// "01h". A further "!" is written at once by StorePage. Dial sets the page's dial flag and
// disables the format box, and Custom undoes both. Loading a page already in dial mode checks
// Dial, and detaching stops the refresh timer.
TEST_F(EditorTest, TimerFrameStoresTypedFormatByTickOrOnLeavingAndSwitchesDial) {
  FixClock(QDateTime(QDate(2024, 5, 6), QTime(1, 2, 3)));
  auto* page = static_cast<TZYRTimer*>(host->AddPage(Kinds::Timer));
  TTimerFrame frame(*host);
  frame.LoadPage(page, host->panel);
  frame.FormatBox()->lineEdit()->selectAll();
  QTest::keyClicks(frame.FormatBox()->lineEdit(), QStringLiteral("{S}h"));
  ASSERT_TRUE(WaitFor([&] { return page->Template == QStringLiteral("{S}h"); }, 2500));
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("01h"), 64, 32));

  QTest::keyClicks(frame.FormatBox()->lineEdit(), QStringLiteral("!"));
  frame.StorePage();
  EXPECT_EQ(page->Template, QStringLiteral("{S}h!"));

  frame.DialButton()->click();
  EXPECT_TRUE(page->IsDial());
  EXPECT_FALSE(frame.FormatBox()->isEnabled());
  frame.CustomButton()->click();
  EXPECT_FALSE(page->IsDial());
  EXPECT_TRUE(frame.FormatBox()->isEnabled());

  page->SetDial(true);
  frame.LoadPage(page, host->panel);
  EXPECT_TRUE(frame.DialButton()->isChecked());
  EXPECT_FALSE(frame.FormatBox()->isEnabled());
  frame.DetachPage();
  EXPECT_FALSE(frame.RefreshTimer()->isActive());
}

// Before Dial is clicked the preview is the text, so it differs from the dial picture. The click
// must draw the dial for the current time at once, both in the frame and in the host zone.
TEST_F(EditorTest, TimerFrameInDialModePreviewsTheDialTheCardDraws) {
  FixClock(QDateTime(QDate(2024, 5, 6), QTime(4, 30, 0)));
  auto* page = static_cast<TZYRTimer*>(host->AddPage(Kinds::Timer));
  TTimerFrame frame(*host);
  frame.LoadPage(page, host->panel);
  const QRect zone(0, 0, 64, 32);
  const QImage dial = DrawClockDial(zone.size(), ColourTable[1], QTime(4, 30, 0));
  EXPECT_NE(frame.PreviewBitmap(), dial);
  frame.DialButton()->click();
  EXPECT_EQ(frame.PreviewBitmap(), dial) << "at once, not at the next tick";
  EXPECT_EQ(PreviewZone(*host, zone), dial);

  // The dial follows the clock; the template comes back with Custom.
  FixClock(QDateTime(QDate(2024, 5, 6), QTime(9, 45, 0)));
  // After the clock moves to 09:45, the dial must be redrawn for the new time within 2500 ms.
  // Custom then brings back the text preview at 09:45:00.
  ASSERT_TRUE(WaitFor(
      [&] {
        return frame.PreviewBitmap() == DrawClockDial(zone.size(), ColourTable[1], QTime(9, 45, 0));
      },
      2500));
  frame.CustomButton()->click();
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("2024-05-06 09:45:00"), 64, 32));
}

// The temperature editor does not commit on leave. Its default template "temperature{W}℃
// humidity{S}%" previews with {W} shown as XXX and {S} as XX. A preset picked from the list is
// stored at once. Typed text waits for the 1000 ms change timer.
TEST_F(EditorTest, TemperatureFrameStoresPicksAtOnceAndTypingAfterOneSecond) {
  auto* page = static_cast<TZYRTemperature*>(host->AddPage(Kinds::Temperature));
  TTemperatureFrame frame(*host);
  ASSERT_EQ(frame.FormatBox()->count(), 3);
  EXPECT_FALSE(frame.CommitsOnLeave());
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("temperatureXXX℃ humidityXX%"), 64, 32));

  emit frame.FormatBox()->activated(2);
  EXPECT_EQ(page->Template, QStringLiteral("humidity：{S}%"));
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("humidity：XX%"), 64, 32));

  frame.FormatBox()->lineEdit()->selectAll();
  QTest::keyClicks(frame.FormatBox()->lineEdit(), QStringLiteral("T{W}"));
  EXPECT_EQ(frame.ChangeTimer()->interval(), 1000);
  EXPECT_EQ(page->Template, QStringLiteral("humidity：{S}%"));
  ASSERT_TRUE(WaitFor([&] { return page->Template == QStringLiteral("T{W}"); }, 2500));
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("TXXX"), 64, 32));

  // Typing that is still waiting when another page is loaded goes to the page it was typed on.
  auto* other = static_cast<TZYRTemperature*>(host->AddPage(Kinds::Temperature));
  QTest::keyClicks(frame.FormatBox()->lineEdit(), QStringLiteral("!"));
  ASSERT_TRUE(frame.ChangeTimer()->isActive());
  // Loading another page while the timer is still running must write the pending "T{W}!" to the
  // page it was typed on. The new page keeps the default template.
  frame.LoadPage(other, host->panel);
  EXPECT_EQ(page->Template, QStringLiteral("T{W}!"));
  EXPECT_EQ(other->Template, QStringLiteral("temperature{W}℃ humidity{S}%"));
}

// One row of the countdown table: the target date as days from today, the number of digits chosen,
// and the text the preview must show.
struct CountDownCase {
  int daysFromToday;
  int digits;
  const char* shown;
};

// On load, MaxBox index 2 stands for 3 digits; the loop sets index digits − 1. The rows show, for
// example, a target 0 days away as "000", and 1234 days as "34" with two digits but "1234" with
// four. Each pick must also be stored in DigitCount and TargetDate.
TEST_F(EditorTest, CounterFrameShowsDaysToTheTargetInTheChosenDigits) {
  const QDate today(2024, 5, 6);
  FixClock(QDateTime(today, QTime(12, 0)));
  auto* page = static_cast<TZYRConter*>(host->AddPage(Kinds::Counter));
  page->Template = QStringLiteral("{C}");
  TCounterFrame frame(*host);
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(frame.MaxBox()->currentIndex(), 2);
  EXPECT_EQ(frame.TargetEdit()->date(), today);

  const CountDownCase cases[] = {
      {0, 3, "000"}, {-1, 3, "002"}, {1234, 2, "34"}, {1234, 4, "1234"}, {5, 1, "5"}};
  for (const CountDownCase& c : cases) {
    SCOPED_TRACE(c.shown);
    frame.MaxBox()->setCurrentIndex(c.digits - 1);
    frame.TargetEdit()->setDate(today.addDays(c.daysFromToday));
    EXPECT_EQ(page->DigitCount, c.digits);
    EXPECT_EQ(DaysToDateTime(page->TargetDate).date(), today.addDays(c.daysFromToday));
    EXPECT_EQ(frame.PreviewBitmap(), Grid(QString::fromLatin1(c.shown), 64, 32));
  }
}

// A target further away than the chosen digits can count is said, not shown cut ("653" for
// 3653 days).
TEST_F(EditorTest, CounterFrameSaysWhenTheTargetNeedsMoreDigits) {
  // 3653 days do not fit in 3 digits, so a note names the distance, but 4 digits need none. 999
  // fits 3 digits. 10 days with 1 digit asks for 2 digits, and 0 days with 1 digit needs no note.
  const QDate today(2024, 5, 6);
  FixClock(QDateTime(today, QTime(12, 0)));
  auto* page = static_cast<TZYRConter*>(host->AddPage(Kinds::Counter));
  TCounterFrame frame(*host);
  frame.LoadPage(page, host->panel);
  const struct {
    int days;
    int digits;
    const char* note;  // "" for none
  } cases[] = {{3653, 3, "The target is 3653 days away: with 3 digit(s)"},
               {3653, 4, ""},
               {999, 3, ""},
               {10, 1, "Choose 2 digits"},
               {0, 1, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    frame.MaxBox()->setCurrentIndex(c.digits - 1);
    frame.TargetEdit()->setDate(today.addDays(c.days));
    const QString note = frame.DigitsNote()->text();
    if (*c.note == 0) {
      EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    } else {
      EXPECT_TRUE(note.contains(QString::fromUtf8(c.note))) << note.toStdString();
    }
  }
}

// The card runs a text page's lines together: the editor says so as soon as there are two.
TEST_F(EditorTest, TextFrameShowsTheLinesRunTogether) {
  // With two lines, the label ends with the run-together text ": HelloWorld". After the memo is
  // set to a single line, the label must empty once the change is handled.
  auto* page = static_cast<TZYRText*>(host->AddPage(Kinds::Text));
  page->Lines = {QStringLiteral("Hello"), QStringLiteral("World")};
  TTextFrame frame(*host);
  frame.LoadPage(page, host->panel);
  EXPECT_TRUE(frame.SignLineLabel()->text().endsWith(QStringLiteral(": HelloWorld")));
  frame.Memo()->setPlainText(QStringLiteral("one line"));
  ASSERT_TRUE(WaitFor([&] { return frame.SignLineLabel()->text().isEmpty(); }));
  // Tab leaves the box instead of typing a tab the sign cannot show.
  EXPECT_TRUE(frame.Memo()->tabChangesFocus());
}

// A stored DigitCount of 9 is set back to 3 on load. The target is 10 days after the fixed date,
// so "{C}d" previews as "010d": 10 in three digits, then "d".
TEST_F(EditorTest, CounterFrameRepairsDigitCountAndStoresTemplateAfterTimer) {
  FixClock(QDateTime(QDate(2024, 5, 6), QTime(12, 0)));
  auto* page = static_cast<TZYRConter*>(host->AddPage(Kinds::Counter));
  page->DigitCount = 9;
  page->TargetDate = DateTimeToDays(QDateTime(QDate(2024, 5, 16), QTime(0, 0)));
  TCounterFrame frame(*host);
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(page->DigitCount, 3);
  frame.FormatEdit()->selectAll();
  QTest::keyClicks(frame.FormatEdit(), QStringLiteral("{C}d"));
  EXPECT_TRUE(frame.ChangeTimer()->isActive());
  EXPECT_EQ(frame.ChangeTimer()->interval(), 300);
  ASSERT_TRUE(WaitFor([&] { return page->Template == QStringLiteral("{C}d"); }));
  EXPECT_EQ(frame.PreviewBitmap(), Grid(QStringLiteral("010d"), 64, 32));
}

// On a 64 by 24 panel, a 16 by 24 zone cannot hold "AB中" in one screen. The preview becomes 16 by
// 48, two screens of 24 rows stacked, and the host preview counts 2 pages.
TEST_F(EditorTest, GridPreviewWrapsIntoScreensOfTheZone) {
  // A zone 16 wide and 24 high: one row per screen, text in the second screen at y = 28.
  host->SetPanel(64, 24);
  host->SetZone(0, 0, 16, 24);
  auto* page = static_cast<TZYRText*>(host->AddPage(Kinds::Text));
  page->Lines = {QStringLiteral("AB中")};
  TTextFrame frame(*host);
  frame.LoadPage(page, host->panel);
  EXPECT_EQ(frame.PreviewBitmap().size(), QSize(16, 48));
  EXPECT_EQ(host->preview->PageCount(), 2);
}
