// Date/time, temperature and count-down pages: template expansion, frames and records; and the
// insert flag of every text-like page.
#include "model/live_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "item_test_helpers.h"
#include "model/byte_stream.h"
#include "model/bytes.h"
#include "model/date_time.h"
#include "model/text_items.h"

namespace {

// The template as character codes, with {} groups given as explicit codes.
std::u16string codes(std::initializer_list<std::u16string> parts) {
  std::u16string out;
  // The initializer lists of numbers build u16strings of raw codes, so placeholder codes and
  // literal text can be mixed.
  for (const auto& p : parts) out += p;
  return out;
}

using LiveItemTest = FixedClockTest;

}  // namespace

// Known brace placeholders become fixed code runs for their item type: for the timer, {W} is 21,
// for temperature {W} is 1,2,3 and {S} is 4,5. Unknown letters, letters of another item type,
// unclosed braces and empty braces stay literal.
TEST_F(LiveItemTest, TemplateExpansions) {
  TZYRTimer timer;
  TZYRTemperature temperature;
  TZYRConter counter;
  struct Case {
    const char* what;
    TZYRLiveText* item;
    QString text;
    std::u16string expected;
  } cases[] = {
      {"default date/time", &timer, timer.Template,
       codes({u"20",
              {11, 12},
              u"-",
              {13, 14},
              u"-",
              {15, 16},
              u" ",
              {17, 18},
              u":",
              {19, 20},
              u":",
              {23, 24}})},
      {"weekday", &timer, "{W}", {21}},
      {"unknown letter", &timer, "a{X}b", u"a{X}b"},
      {"brace near the end", &timer, "x{N", u"x{N"},
      {"brace last", &timer, "x{", u"x{"},
      {"empty braces", &timer, "{}}", u"{}}"},
      {"temperature", &temperature, QString::fromUtf8("temperature：{W}℃"),
       codes({u"temperature\uFF1A", {1, 2, 3}, u"\u2103"})},
      {"humidity", &temperature, "{S}%", codes({{4, 5}, u"%"})},
      {"date letter in temperature", &temperature, "{N}", u"{N}"},
      {"count-down", &counter, counter.Template,
       codes({u"There are ", {29, 30, 31}, u" days until"})},
      {"count-down without placeholder", &counter, "plain", u"plain"},
  };
  for (const auto& c : cases) {
    c.item->Template = c.text;
    EXPECT_EQ(c.item->ExpandedCodes(), c.expected) << c.what;
  }
  // The default date/time expands to 19 codes: "20", six two-code fields, and five separators.
  EXPECT_EQ(cases[0].expected.size(), 19u);
  // 11 letters, the full-width colon, three codes and ℃ make 16; each non-ASCII character stays
  // one UTF-16 unit.
  EXPECT_EQ(cases[6].expected.size(), 16u);
}

TEST_F(LiveItemTest, CountDownDigitCodes) {
  TZYRConter counter;
  counter.Template = "{C}";
  const std::u16string expected[] = {
      {31}, {31}, {30, 31}, {29, 30, 31}, {28, 29, 30, 31}, {28, 29, 30, 31}};
  // Digit counts are held between 1 and 4: 0 gives one code like 1, 5 gives four codes like 4, and
  // the run always ends at 31.
  for (int digits = 0; digits <= 5; ++digits) {
    counter.DigitCount = digits;
    EXPECT_EQ(counter.ExpandedCodes(), expected[digits]) << digits;
  }
}

TEST_F(LiveItemTest, ExpansionStopsAt255Codes) {
  TZYRTimer timer;
  timer.Template = QString("{N}").repeated(200);  // 400 codes wanted
  const auto expanded = timer.ExpandedCodes();
  // 200 placeholders of two codes each want 400 codes, but expansion stops at 255.
  ASSERT_EQ(expanded.size(), 255u);
  // 255 is odd, so the last placeholder keeps only its first code, 11.
  EXPECT_EQ(expanded.back(), 11);  // the last placeholder is cut after its first code
  sendOnce(timer);
  // Two bytes per code: 255 × 2 = 510 bytes of payload, and 48 + 510 + 4 = 562 bytes of frame.
  EXPECT_EQ(timer.PayloadLength, 510);
  EXPECT_EQ(timer.Props.DataLength(), 510);
  EXPECT_EQ(timer.FrameLength(), 562);

  timer.Template = QString(1000, QLatin1Char('z'));
  EXPECT_EQ(timer.ExpandedCodes().size(), 255u);
}

TEST_F(LiveItemTest, DateTimeFramePayload) {
  TZYRTimer timer;
  EXPECT_EQ(timer.GetName(), "Timer");
  sendOnce(timer);
  // The default template's 19 codes take 38 bytes, and bytes 44-45 of the frame hold that length
  // little-endian.
  EXPECT_EQ(timer.PayloadLength, 38);
  EXPECT_EQ(bytesAt(timer, 44, 2), (std::vector<uint8_t>{38, 0}));
  EXPECT_EQ(timer.Frame[41], 5);
  // Codes go out as 16-bit little-endian values: '2', '0', then 11.
  EXPECT_EQ(bytesAt(timer, 48, 6), (std::vector<uint8_t>{0x32, 0, 0x30, 0, 11, 0}));
  EXPECT_EQ(bytesAt(timer, 48 + 36, 2), (std::vector<uint8_t>{24, 0}));
}

TEST_F(LiveItemTest, DialModeSendsNoPayload) {
  TZYRTimer timer;
  // A template send first leaves a 38-byte payload behind, so the next check shows that dial mode
  // drops it.
  sendOnce(timer);  // a template send first leaves a payload behind
  ASSERT_GT(timer.PayloadLength, 0);
  timer.SetDial(true);
  EXPECT_TRUE(timer.IsDial());
  sendOnce(timer);
  EXPECT_EQ(timer.FrameLength(), 52);
  // The dial sends page kind 3 and a zero data length.
  EXPECT_EQ(timer.Frame[41], 3);
  EXPECT_EQ(bytesAt(timer, 44, 2), (std::vector<uint8_t>{0, 0}));
  sendOnce(timer, 1);
  // The insert flag adds 0x10 to the kind byte: 3 becomes 0x13.
  EXPECT_EQ(timer.Frame[41], 0x13);
  EXPECT_EQ(timer.FrameLength(), 52);
  EXPECT_TRUE(timer.IsDial());  // the insert flag does not change the mode
  timer.SetDial(false);
  EXPECT_FALSE(timer.IsDial());
  // Leaving dial mode puts the stored page kind back to 5.
  EXPECT_EQ(timer.Props.PageKind(), 5);
}

TEST_F(LiveItemTest, InsertFlagIsAddedPerSend) {
  struct Case {
    const char* what;
    std::unique_ptr<TZYRSendMsg> item;
    uint8_t kind;
  };
  Case cases[] = {{"text", std::make_unique<TZYRText>(), 0},
                  {"dial", std::make_unique<TTimerEx>(), 3},
                  {"temperature", std::make_unique<TZYRTemperature>(), 4},
                  {"date/time", std::make_unique<TZYRTimer>(), 5},
                  {"count-down", std::make_unique<TZYRConter>(), 6}};
  for (auto& c : cases) {
    EXPECT_EQ(c.item->Props.PageKind(), c.kind) << c.what;
    sendOnce(*c.item, 1);
    // The insert flag is added only to the sent byte 41; the next send without it restores the
    // plain kind.
    EXPECT_EQ(c.item->Frame[41], c.kind | 0x10) << c.what;
    sendOnce(*c.item, 0);
    EXPECT_EQ(c.item->Frame[41], c.kind) << c.what;
    EXPECT_EQ(c.item->Frame[43], 0) << c.what;
    EXPECT_EQ(c.item->PacketCount(), 1);
    EXPECT_EQ(c.item->PageCount(), 1);
  }
}

TEST_F(LiveItemTest, CountDownFrameCarriesTargetDateNotSchedule) {
  TZYRConter counter;
  EXPECT_EQ(counter.GetName(), "COUNTER");
  EXPECT_EQ(counter.DigitCount, 3);
  // By default the count-down shows three digits and targets midnight of the fixed day.
  EXPECT_EQ(DaysToDateTime(counter.TargetDate), QDateTime(QDate(2013, 3, 5), QTime(0, 0)));
  counter.DigitCount = 1;
  counter.TargetDate = DateTimeToDays(QDateTime(QDate(2013, 12, 31), QTime(9, 0)));
  counter.Props.AllDate() = 0;  // would put a schedule in 24-39 for any other page
  counter.Props.AllTime() = 0;
  counter.Template = "{C}!";
  sendOnce(counter);
  std::vector<uint8_t> window(16, 0);
  window[27 - 24] = 13;
  window[31 - 24] = 12;
  window[35 - 24] = 31;
  // Bytes 24-39 carry the target date, one value every four bytes: year 13 at 27, month 12 at 31
  // and day 31 at 35. The AllDate and AllTime settings have no effect on this page.
  EXPECT_EQ(bytesAt(counter, 24, 16), window);
  EXPECT_EQ(counter.PayloadLength, 4);
  // With DigitCount 1, {C} becomes the single code 31, followed by '!': four payload bytes.
  EXPECT_EQ(bytesAt(counter, 48, 4), (std::vector<uint8_t>{31, 0, '!', 0}));
  EXPECT_EQ(counter.Frame[41], 6);
  EXPECT_EQ(bytesAt(counter, 44, 2), (std::vector<uint8_t>{4, 0}));
}

TEST_F(LiveItemTest, RecordsAreByteExact) {
  TZYRTemperature temperature;
  temperature.Template = "t{W}";
  TByteWriter out;
  temperature.SaveToFile(out);
  std::vector<uint8_t> expected = {'Z', 'Y', 'R', ' ', 'T', 'E', 'M', 'P', ' '};
  expected.insert(expected.end(), 7, 0);
  // Record layout: a 16-byte zero-padded name, a 16-bit character count, the template in UTF-16LE,
  // then the property block bytes.
  expected.insert(expected.end(), {4, 0, 't', 0, '{', 0, 'W', 0, '}', 0});
  expected.insert(expected.end(), temperature.Props.Bytes.begin(), temperature.Props.Bytes.end());
  EXPECT_EQ(toVector(out.Data()), expected);

  TZYRConter counter;
  counter.Template = "";
  counter.DigitCount = 4;
  counter.TargetDate = 41639.0;  // 31 December 2013
  TByteWriter out2;
  counter.SaveToFile(out2);
  expected = {'Z', 'Y', 'R', ' ', 'C', 'O', 'U', 'N', 'T', 'E', 'R', 0,    0,    0,    0,
              0,   0,   0,   4,   0,   0,   0,   0,   0,   0,   0,   0xE0, 0x54, 0xE4, 0x40};
  expected.insert(expected.end(), counter.Props.Bytes.begin(), counter.Props.Bytes.end());
  EXPECT_EQ(toVector(out2.Data()), expected);

  TZYRTimer timer;
  TByteWriter out3;
  timer.SaveToFile(out3);
  EXPECT_EQ(out3.Data().left(16), QByteArray("ZYR TIMER\0\0\0\0\0\0\0", 16));
  // The timer record is the 16-byte name, 2 count bytes, 2 bytes per character and 64 trailing
  // bytes.
  EXPECT_EQ(out3.Data().size(), 16 + 2 + 2 * timer.Template.size() + 64);
}

TEST_F(LiveItemTest, RecordsRoundTripAndStopAtEnd) {
  TZYRTimer timer;
  timer.Template = "{S}:{F}";
  timer.SetDial(true);
  TZYRTemperature temperature;
  temperature.Template = QString::fromUtf8("humidity：{S}%");
  TZYRConter counter;
  counter.Template = "until {C}";
  counter.DigitCount = 2;
  counter.TargetDate = 45000.0;
  TByteWriter out;
  timer.SaveToFile(out);
  temperature.SaveToFile(out);
  counter.SaveToFile(out);

  TByteReader in(out.Data());
  TZYRTimer timer2;
  TZYRTemperature temperature2;
  TZYRConter counter2;
  timer2.LoadFromFile(in);
  temperature2.LoadFromFile(in);
  counter2.LoadFromFile(in);
  EXPECT_EQ(timer2.Template, timer.Template);
  EXPECT_TRUE(timer2.IsDial());
  EXPECT_EQ(temperature2.Template, temperature.Template);
  EXPECT_EQ(counter2.Template, counter.Template);
  EXPECT_EQ(counter2.DigitCount, 2);
  EXPECT_EQ(counter2.TargetDate, 45000.0);
  EXPECT_EQ(counter2.Props.Bytes, counter.Props.Bytes);
  // The three records read back in sequence, and the reader lands exactly on the end.
  EXPECT_EQ(in.Remaining(), 0);

  // Cut inside the count-down's digit count: what follows keeps the constructor's values.
  TByteWriter cut;
  counter.SaveToFile(cut);
  // 16 name + 2 count + 18 for the nine characters of "until {C}" + 2 of the 4 digit-count bytes:
  // the cut falls inside DigitCount.
  TByteReader short_in(cut.Data().left(16 + 2 + 18 + 2));
  TZYRConter counter3;
  const double defaultTarget = counter3.TargetDate;
  counter3.LoadFromFile(short_in);
  EXPECT_EQ(counter3.Template, counter.Template);
  // Fields after the cut keep their constructor values, and the reader ends at the end of the data
  // without reading past it.
  EXPECT_EQ(counter3.TargetDate, defaultTarget);
  EXPECT_EQ(counter3.Props.Bytes, TZYRConter().Props.Bytes);
  EXPECT_TRUE(short_in.AtEnd());
}
