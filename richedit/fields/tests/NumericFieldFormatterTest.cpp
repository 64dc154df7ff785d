/*
 * Formats doubles through picture strings and compares the text, including blanks kept for unused
 * places, picture errors, the length limit and replaced separators. The fixture swaps the
 * process-wide default format settings for invariant ones around each test, and the formatter
 * falls back on those where no custom separator is set. Mask separators say how the picture is
 * read, result separators what is written.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/testing/TestSupport.h"
#include "richedit/fields/NumericFieldFormatter.h"

namespace {

class NumericFieldFormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The defaults are shared by the whole process, so they are saved before being replaced and
    // TearDown must put them back, or later tests would run with invariant settings.
    FSaved = platform::FormatSettings::Default();
    platform::FormatSettings::SetDefault(platform::FormatSettings::Invariant());
  }
  void TearDown() override { platform::FormatSettings::SetDefault(FSaved); }

 private:
  platform::FormatSettings FSaved;
};

}  // namespace

// An unused "#" leaves a blank and drops its group separator: 5 in "#,##0.00" gives three blanks
// and "5.00". An "x" cuts off higher digits, so "x##" shows 12345 as 345. Exact halves go toward
// zero (3.5 gives 3), while 2.51 gives 3. Sections are chosen by sign, and zero uses the first
// when there is no third.
TEST_F(NumericFieldFormatterTest, FormatsByPicture) {
  const struct {
    const Char* Format;
    double Value;
    const Char* Expected;
  } cases[] = {
      {u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"#,##0.00", 5, u"   5.00"},
      {u"#,##0", 123456, u"123,456"},
      {u"#,##0", -1234, u"-1,234"},
      {u"00.00", 5, u"05.00"},
      {u"0", 12345, u"12345"},
      {u"x##", 12345, u"345"},
      {u"0.0", -1.25, u"-1.2"},
      {u"0", 2.5, u"2"},
      {u"0", 3.5, u"3"},
      {u"0", 2.51, u"3"},
      {u"0;(0);'zero'", 5, u"5"},
      {u"0;(0);'zero'", -5, u"(5)"},
      {u"0;(0);'zero'", 0, u"zero"},
      {u"0;(0)", 0, u"0"},
      {u"+0", 5, u"+5"},
      {u"+0", -5, u"-5"},
      {u"-0", 5, u" 5"},
      {u"##.##", 5, u" 5."},
      {u".00", 12.5, u".50"},
      {u"$#,##0.00 'USD'", 1234.5, u"$1,234.50 USD"},
      {u"0.00", 1e20, u"100000000000000000000.00"},
  };
  TdxNumericFieldFormatter formatter;
  for (const auto& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(item.Format));
    EXPECT_EQ(platform::ToUtf8(formatter.Format(item.Value, item.Format, true)),
              platform::ToUtf8(item.Expected));
  }
  EXPECT_EQ(formatter.Format(2.5, u"", true), u"");
  EXPECT_EQ(formatter.Format(2.5, u"", false), u"2.5");
}

TEST_F(NumericFieldFormatterTest, PictureErrorsAndLimits) {
  TdxNumericFieldFormatter formatter;
  EXPECT_THROW_MESSAGE(formatter.Format(5, u"'abc", true), platform::ArgumentException,
                       u"Error: pattern string contains unmatched quotes.");
  EXPECT_THROW_MESSAGE(formatter.Format(5, u"0\"", true), platform::ArgumentException, u"Syntax Error, \".");
  // A quote that is the last character opens no literal and is tolerated, unlike the one in
  // "'abc".
  EXPECT_EQ(formatter.Format(5, u"0'", true), u"5");
  // Only the first 64 characters count: the unclosed quote beyond them is never read.
  const String longFormat = String(64, u'0') + u"'abc";
  EXPECT_EQ(formatter.Format(5, longFormat, true), String(63, u'0') + u"5");
  const String hostile(100000, u'#');
  EXPECT_EQ(formatter.Format(7, hostile, true), String(63, u' ') + u"7");  // leading places stay
  // 1e308 has 309 integer digits, which take (309 - 1) / 3 = 102 group separators, 411 characters
  // in all.
  EXPECT_EQ(formatter.Format(1e308, u"#,##0", true).size(), 411u);
}

TEST_F(NumericFieldFormatterTest, CustomResultSeparators) {
  TdxNumericFieldFormatter formatter;
  formatter.CustomSeparators().FieldResultDecimalSeparator = u",";
  formatter.CustomSeparators().FieldResultGroupSeparator = u".";
  EXPECT_EQ(formatter.Format(1234.5, u"#,##0.00", true), u"1.234,50");
}

// A template made under a locale that writes "1.234,5" names its picture's separators through
// the mask pair; the result pair decides what comes out, the culture's separators otherwise.
TEST_F(NumericFieldFormatterTest, MaskSeparatorsSayWhichPictureCharactersSeparate) {
  // In the fourth row the comma starts the fraction, so "##0.00" supplies five fraction places:
  // 1234.5 fills the first with 5, the second "#" stays blank and the three zeros print, giving
  // "1,234.5 000".
  const struct {
    const Char* MaskDecimal;
    const Char* MaskGroup;
    const Char* ResultDecimal;
    const Char* ResultGroup;
    const Char* Format;
    const Char* Expected;
  } cases[] = {
      {u",", u".", u"", u"", u"#.##0,00", u"1,234.50"},    {u",", u".", u",", u".", u"#.##0,00", u"1.234,50"},
      {u",", u"", u"", u"", u"#.##0,00", u"1,234.50"},      // the group character goes to "."
      {u",", u".", u"", u"", u"#,##0.00", u"1,234.5 000"},  // the usual picture now means other places
      {u";", u"0", u"", u"", u"#,##0.00", u"1,234.50"},     // picture characters are never taken
      {u"", u" ", u"", u"", u"# ##0.00", u"1,234.50"},     {u"", u"", u"", u"", u"#,##0.00", u"1,234.50"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Format) + " mask " + platform::ToUtf8(c.MaskDecimal) +
                 platform::ToUtf8(c.MaskGroup));
    TdxNumericFieldFormatter formatter;
    formatter.CustomSeparators().MaskDecimalSeparator = c.MaskDecimal;
    formatter.CustomSeparators().MaskGroupSeparator = c.MaskGroup;
    formatter.CustomSeparators().FieldResultDecimalSeparator = c.ResultDecimal;
    formatter.CustomSeparators().FieldResultGroupSeparator = c.ResultGroup;
    EXPECT_EQ(platform::ToUtf8(formatter.Format(1234.5, c.Format, true)), platform::ToUtf8(c.Expected));
  }
}
