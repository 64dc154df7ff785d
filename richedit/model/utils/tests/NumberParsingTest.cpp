/*
 * Checks the parsing and writing of numbers and the reading of variant values as numbers. The
 * central distinction is between file syntax, with a point as decimal separator, and the user's
 * settings. Several tests therefore install default settings with a decimal comma for their
 * duration, so a function that picked the wrong settings would accept or refuse the wrong text.
 * Other cases fix the limits of 32-bit integers and of single precision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/utils/NumberParsing.h"

TEST(TryParseInt32WithStyles, StylesTrimAndSelectHexadecimal) {
  // The rows show the style bits at work: 0x001 allows leading white space, 0x002 trailing, and
  // 0x200 reads hexadecimal digits without a prefix. So 0x203 turns " 1A " into 26, while style 0
  // refuses it. Text that is empty after trimming fails, and the bit 0x1000 changes nothing.
  const struct {
    const char16_t* Text;
    uint32_t Styles;
    bool Ok;
    int32_t Value;
  } cases[] = {
      {u" 1A ", 0x203, true, 26}, {u" 1A ", 0, false, 0},    {u"1A", 0x200, true, 26},
      {u"\t12", 0x001, true, 12}, {u"12 ", 0x001, false, 0}, {u"12 ", 0x002, true, 12},
      {u"   ", 0x003, false, 0},  {u"", 0x203, false, 0},    {u"-5", 0, true, -5},
      {u"ff", 0x200, true, 255},  {u"GG", 0x203, false, 0},  {u"12", 0x1000, true, 12},
  };
  for (const auto& c : cases) {
    int32_t value = 0;
    EXPECT_EQ(TryParseInt32WithStyles(c.Text, c.Styles, value), c.Ok)
        << platform::ToUtf8(c.Text) << " " << c.Styles;
    // The output is compared on success alone; these cases promise nothing about it after a
    // failure.
    if (c.Ok) {
      EXPECT_EQ(value, c.Value) << platform::ToUtf8(c.Text);
    }
  }
  int64_t big = 0;
  EXPECT_TRUE(TryParseInt64WithStyles(u" 10000000000", 0x001, big));
  EXPECT_EQ(big, 10000000000);
  int32_t small = 0;
  // The number that fits 64 bits above is refused, not wrapped, when 32 bits are asked for.
  EXPECT_FALSE(TryParseInt32(u"10000000000", small));
}

TEST(TryParseExtended, ReadsOnlyWholeInvariantNumbers) {
  // The decimal comma is now the default, so accepting "1.5" and refusing "1,5" proves that the
  // default is not consulted.
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  const struct {
    const char16_t* Text;
    bool Ok;
    double Value;
  } cases[] = {
      {u"1.5", true, 1.5},   {u"-2e3", true, -2000}, {u"+.25", true, 0.25}, {u"7.", true, 7},
      {u"1E-2", true, 0.01}, {u"1,5", false, 0},     {u"", false, 0},       {u".", false, 0},
      {u" 1", false, 0},     {u"1 ", false, 0},      {u"inf", false, 0},    {u"nan", false, 0},
      {u"0x10", false, 0},   {u"1e", false, 0},      {u"--1", false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -99, so a parse that reports success without storing a value is caught.
    double value = -99;
    EXPECT_EQ(TryParseExtended(c.Text, value), c.Ok) << platform::ToUtf8(c.Text);
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(value, c.Value) << platform::ToUtf8(c.Text);
    }
  }
}

TEST(TryParseSingle, FileSyntaxByDefaultUserSettingsOnRequest) {
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  float value = 0;
  EXPECT_TRUE(TryParseSingle(u"2.5", value));
  EXPECT_EQ(value, 2.5f);
  EXPECT_FALSE(TryParseSingle(u"2,5", value));
  // The same text passes once the default settings, here those with the comma, are handed over.
  EXPECT_TRUE(TryParseSingle(u"2,5", value, platform::FormatSettings::Default()));
  EXPECT_EQ(value, 2.5f);
  EXPECT_FALSE(TryParseSingle(u"1e300", value));  // beyond single precision
}

TEST(TryParseSingle, TheRangeIsThatOfTheRoundedValue) {
  const float largest = std::numeric_limits<float>::max();
  const float smallest = std::numeric_limits<float>::denorm_min();
  for (float written : {largest, -largest, smallest, 1.0f / 3.0f}) {
    // The shortest text of the largest single is 3.4028235E38, slightly above the value itself. A
    // range check made before rounding to single would refuse text that SingleToStr had just
    // written.
    const String text = SingleToStr(written, platform::FormatSettings::Invariant());
    SCOPED_TRACE(platform::ToUtf8(text));
    float read = 0;
    EXPECT_TRUE(TryParseSingle(text, read));
    EXPECT_EQ(read, written);
  }
  // The limit lies half a step above the largest single, near 3.40282357E38. 3.40282356E38 is
  // below it and rounds down to the largest; 3.4028236E38 is above it and is refused.
  const struct {
    const char16_t* Text;
    bool Ok;
  } cases[] = {{u"3.4028235E38", true},  {u"-3.4028235E38", true}, {u"3.40282356E38", true},
               {u"3.4028236E38", false}, {u"3.5E38", false},       {u"-1e39", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    float read = 0;
    EXPECT_EQ(TryParseSingle(c.Text, read), c.Ok);
    if (c.Ok) {
      EXPECT_EQ(std::abs(read), largest);
    }
  }
}

TEST(ValueToDouble, ConvertsEachKindOfValue) {
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  // Text in a variant is read with the default settings, hence the comma.
  EXPECT_EQ(ValueToDouble(platform::Variant(u"1,5")), 1.5);
  EXPECT_EQ(ValueToDouble(platform::Variant(int64_t{1} << 40)), 1099511627776.0);
  EXPECT_EQ(ValueToDouble(platform::Variant(2.25)), 2.25);
  EXPECT_EQ(ValueToDouble(platform::Variant(platform::VariantDate{45000.5})), 45000.5);
  // The expected number is taken from the variant's own conversion, so the test only demands that
  // both agree.
  EXPECT_EQ(ValueToDouble(platform::Variant(true)), platform::Variant(true).ToDouble());
  EXPECT_THROW(ValueToDouble(platform::Variant(u"abc")), platform::ConvertException);
  EXPECT_THROW(ValueToDouble(platform::Variant(u"1.5")),
               platform::ConvertException);  // not the user's separator
}

TEST(ValueIsDateTime, TellsDatesFloatsAndTextApart) {
  // The date and the float hold the same 1.0, so only the variant's kind can tell them apart. A
  // date counts as a float as well; an integer does not.
  const platform::Variant date(platform::VariantDate{1.0}), number(1.0), text(u"1"), integer(1);
  EXPECT_TRUE(ValueIsDateTime(date));
  EXPECT_FALSE(ValueIsDateTime(number));
  EXPECT_TRUE(ValueIsFloat(date));
  EXPECT_TRUE(ValueIsFloat(number));
  EXPECT_FALSE(ValueIsFloat(integer));
  EXPECT_TRUE(ValueIsString(text));
  EXPECT_FALSE(ValueIsString(integer));
}

TEST(SingleToStr, WritesTheShortestTextOfASingle) {
  const auto& invariant = platform::FormatSettings::Invariant();
  // Widened to double, 0.1f is about 0.100000001490116; the text must stop at the digits that a
  // single needs.
  EXPECT_EQ(SingleToStr(0.1f, invariant), u"0.1");
  EXPECT_EQ(SingleToStr(2.5f, invariant), u"2.5");
  EXPECT_EQ(SingleToStr(-1440.0f, invariant), u"-1440");
  EXPECT_EQ(SingleToStr(2.5f, CommaDecimalSettings()), u"2,5");
}
