/*
 * Turns date serials into text through pictures and compares the result, covering quoting, letter
 * runs, missing pictures, out-of-range values and Russian month forms. The formatters receive no
 * settings, so their output depends on the process-wide default. The fixture therefore replaces
 * that default before each test and restores it afterwards, which also lets a test switch locale
 * without undoing it itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/testing/TestSupport.h"
#include "richedit/fields/DateTimeFieldFormatter.h"

namespace {

// Whole days and the time of day are computed apart, the time as a fraction of 86400 seconds:
// 14:07:09 is 50829 seconds, about 0.5883 of a day.
double MakeDateTime(int64_t AYear, int32_t AMonth, int32_t ADay, int32_t AHour, int32_t AMinute,
                    int32_t ASecond) {
  return static_cast<double>(platform::DaysFromCivil(AYear, AMonth, ADay)) +
         (AHour * 3600 + AMinute * 60 + ASecond) / 86400.0;
}

class DateTimeFieldFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSaved = platform::FormatSettings::Default();
    platform::FormatSettings settings = platform::FormatSettings::Invariant();
    // The dot differs from the slash in pictures, so "d/M'" giving 5/2 shows that a typed slash
    // stays literal, while the default date 2.5.2024 shows this setting at work.
    settings.DateSeparator = u'.';
    platform::FormatSettings::SetDefault(settings);
  }
  void TearDown() override { platform::FormatSettings::SetDefault(FSaved); }

  const double FSample = MakeDateTime(2024, 2, 5, 14, 7, 9);

 private:
  platform::FormatSettings FSaved;
};

}  // namespace

TEST_F(DateTimeFieldFormatterTest, FormatsByPicture) {
  // A letter run longer than the longest known form starts again: "yyyyy" is "yyyy" plus "y", so
  // 2024 then 24, and "hhh" is "hh" plus "h", so 02 then 2. Hour 0 and hour 12 both print as 12
  // with a small h. For -1.25 the day part is -1, one day before serial 0 on 30 December 1899,
  // hence 29.
  const struct {
    const Char* Format;
    double Value;
    const Char* Expected;
  } cases[] = {
      {u"dddd, MMMM d, yyyy", FSample, u"Monday, February 5, 2024"},
      {u"ddd d MMM yy", FSample, u"Mon 5 Feb 24"},
      {u"dd.MM.yyyy HH:mm:ss", FSample, u"05.02.2024 14:07:09"},
      {u"h:mm am/pm", FSample, u"2:07 PM"},
      {u"H:mm AM/PM", FSample, u"14:07 PM"},
      {u"hh", MakeDateTime(2024, 2, 5, 0, 30, 0), u"12"},
      {u"h", MakeDateTime(2024, 2, 5, 12, 15, 0), u"12"},
      {u"yy", MakeDateTime(2005, 1, 1, 0, 0, 0), u"05"},
      {u"y", MakeDateTime(2005, 1, 1, 0, 0, 0), u"05"},
      {u"yyyyy", FSample, u"202424"},
      {u"ddddd", FSample, u"Monday5"},
      {u"'Date:' d", FSample, u"Date: 5"},
      {u"d/M'", FSample, u"5/2"},
      {u"hhh", FSample, u"022"},
      {u"d", -1.25, u"29"},
      // A backslash quotes the character after it; inside an apostrophe's text it is text.
      {u"d\\ MMMM\\ yyyy", FSample, u"5 February 2024"},
      {u"\\d\\a\\y d", FSample, u"day 5"},
      {u"\\'d", FSample, u"'5"},
      {u"d\\\\M", FSample, u"5\\2"},
      {u"'a\\b' d", FSample, u"a\\b 5"},
      {u"d\\", FSample, u"5"},
  };
  TdxDateTimeFieldFormatter formatter;
  for (const auto& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(item.Format));
    EXPECT_EQ(platform::ToUtf8(formatter.Format(item.Value, item.Format, true)),
              platform::ToUtf8(item.Expected));
  }
}

TEST_F(DateTimeFieldFormatterTest, DefaultsErrorsAndLongPictures) {
  TdxDateTimeFieldFormatter formatter;
  // The last argument decides what an empty picture means: true takes it literally and yields
  // nothing, false falls back to the short date of the settings.
  EXPECT_EQ(formatter.Format(FSample, u"", true), u"");
  EXPECT_EQ(formatter.Format(FSample, u"", false), u"2.5.2024");
  EXPECT_THROW_MESSAGE(formatter.Format(FSample, u"'abc", true), platform::ArgumentException,
                       u"Error: pattern string contains unmatched quotes.");
  EXPECT_THROW_MESSAGE(formatter.Format(FSample, u"''abc", true), platform::ArgumentException,
                       u"Error: pattern string contains unmatched quotes.");
  // The long run is consumed four letters at a time, giving 25000 copies of a six-letter day name.
  const String longRun(100000, u'd');
  EXPECT_EQ(formatter.Format(FSample, longRun, true).size(), 25000u * 6u);  // "Monday" per four letters
  // NaN is formatted like serial 0, whose year is 1899.
  EXPECT_EQ(formatter.Format(std::nan(""), u"yyyy", true), u"1899");
  EXPECT_FALSE(formatter.Format(1e300, u"yyyy", true).empty());  // the calendar's bound, no overflow
  TdxTimeFieldFormatter time;
  EXPECT_EQ(time.Format(FSample, u"", false), u"2:07 PM");
}

// After the day's number a month name reads as a date's running text spells it: Russian
// "31 декабря 2026", where the month alone is "декабрь". English has one form.
TEST_F(DateTimeFieldFormatterTest, AMonthNameAfterTheDaysNumberTakesTheFormOfADate) {
  const double eve = MakeDateTime(2026, 12, 31, 18, 0, 0);
  TdxDateTimeFieldFormatter formatter;
  platform::FormatSettings::SetDefault(platform::FormatSettings::ForLocale(1049));
  // Quoted text between day and month keeps the date form, but a year in between ends it, as does
  // a month that comes first.
  const struct {
    const Char* Format;
    const Char* Expected;
  } russian[] = {
      {u"d MMMM yyyy", u"31 декабря 2026"}, {u"dd MMMM", u"31 декабря"}, {u"d 'го' MMMM", u"31 го декабря"},
      {u"MMMM yyyy", u"декабрь 2026"},      {u"MMMM d", u"декабрь 31"},  {u"d yyyy MMMM", u"31 2026 декабрь"},
  };
  for (const auto& c : russian) {
    SCOPED_TRACE(platform::ToUtf8(c.Format));
    EXPECT_EQ(platform::ToUtf8(formatter.Format(eve, c.Format, true)), platform::ToUtf8(c.Expected));
  }
  platform::FormatSettings::SetDefault(platform::FormatSettings::ForLocale(1033));
  EXPECT_EQ(formatter.Format(eve, u"d MMMM yyyy", true), u"31 December 2026");
}
