/*
 * Follows measurements in file syntax from text to model units. StringToValueInfo splits text into
 * a number and a suffix, the unit classes turn such text into a typed and range-checked value, and
 * ValueInfoToModelUnits converts a split value to twips. File syntax has a decimal point whatever
 * the user's locale, so two tests run under comma settings. An unreadable number falls back to a
 * default, while an unknown suffix or a value out of range raises EdxRichEditException.
 */
#include <gtest/gtest.h>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/Unit.h"

TEST(StringToValueInfo, SplitsNumberAndUnit) {
  // The suffix is reported even when the number is invalid, as for "1.2.3px", and the value is
  // then 0. An exponent needs digits: "1e3pt" is 1000 pt, but "1e" is the number 1 with the unit
  // "e". 1e99 is too large for a float and counts as invalid.
  const struct {
    const char16_t* Text;
    const char16_t* Unit;
    float Value;
    bool Valid;
  } cases[] = {
      {u"12.5pt", u"pt", 12.5f, true}, {u"-3in", u"in", -3, true},    {u"1e3pt", u"pt", 1000, true},
      {u"12.5", u"", 12.5f, true},     {u".5cm", u"cm", 0.5f, true},  {u"+2mm", u"mm", 2, true},
      {u"pt", u"pt", 0, false},        {u"1.2.3px", u"px", 0, false}, {u"12,5pt", u"pt", 0, false},
      {u"1e99pt", u"pt", 0, false},    {u"-", u"-", 0, false},        {u"1e", u"e", 1, true},
  };
  for (const auto& c : cases) {
    TdxValueInfo info;
    StringToValueInfo(c.Text, info);
    EXPECT_TRUE(info.FUnit == c.Unit) << platform::ToUtf8(c.Text);
    EXPECT_EQ(info.FValue, c.Value) << platform::ToUtf8(c.Text);
    EXPECT_EQ(info.FIsValidNumber, c.Valid) << platform::ToUtf8(c.Text);
  }
  // Starts out filled, so the empty text has to clear what was there.
  TdxValueInfo info(u"pt", 1);
  StringToValueInfo(u"", info);
  EXPECT_TRUE(info.GetIsEmpty());
}

TEST(StringToValueInfo, ReadsPointDecimalsUnderAnyLocale) {
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  TdxValueInfo info;
  StringToValueInfo(u"2.5cm", info);
  EXPECT_EQ(info, TdxValueInfo(u"CM", 2.5f));  // units compare without regard to case
  // A matching unit is not enough for two infos to be equal.
  EXPECT_FALSE(info == TdxValueInfo(u"cm"));
}

TEST(TdxStringUnitValueParser, GetUnitChecksSuffixAndRange) {
  const TdxUnit pixels = TdxStringUnitValueParser::GetUnit(u"12.7px");
  EXPECT_EQ(pixels.UnitType(), TdxUnitType::Pixel);
  // Pixels are whole numbers, so 12.7 is cut to 12, while the points below keep their half.
  EXPECT_EQ(pixels.Value(), 12);
  const TdxUnit negative = TdxStringUnitValueParser::GetUnit(u"-12.7");
  EXPECT_EQ(negative.Value(), -12);  // toward zero
  const TdxUnit points = TdxStringUnitValueParser::GetUnit(u"10.5PT");
  EXPECT_EQ(points.UnitType(), TdxUnitType::Point);
  EXPECT_EQ(points.Value(), 10.5f);
  EXPECT_EQ(TdxStringUnitValueParser::GetUnit(u"50%").UnitType(), TdxUnitType::Percentage);
  EXPECT_EQ(TdxStringUnitValueParser::GetUnit(u"2ex").UnitType(), TdxUnitType::Ex);

  EXPECT_THROW_MESSAGE(TdxStringUnitValueParser::GetUnit(u"40000"), EdxRichEditException,
                       u"An internal error occurred");
  EXPECT_THROW_MESSAGE(TdxStringUnitValueParser::GetUnit(u"10xy"), EdxRichEditException,
                       u"'xy' is not a valid value for 'UnitType'");
  EXPECT_THROW(TdxStringUnitValueParser::GetUnit(u"5", 4, 0), EdxRichEditException);
  // A number that does not read is no error: the default unit.
  const TdxUnit fallback = TdxStringUnitValueParser::GetUnit(u"abc");
  EXPECT_EQ(fallback.UnitType(), TdxUnitType::Pixel);
  EXPECT_EQ(fallback.Value(), 0);
}

TEST(TdxUnit, ConstructorsApplyTheirRanges) {
  EXPECT_EQ(TdxUnit(2047).Value(), 2047);
  // Without explicit bounds the integer constructor stops at 2047; the next line gets 3000 through
  // by passing a wider range.
  EXPECT_THROW(TdxUnit(2048), EdxRichEditException);
  EXPECT_EQ(TdxUnit(3000, -32768, 32767).Value(), 3000);
  EXPECT_EQ(TdxUnit(32767.9f).Value(), 32767);
  EXPECT_THROW(TdxUnit(TdxUnitType::Point, 40000.0f), EdxRichEditException);
  EXPECT_EQ(TdxUnit(u"3in").UnitType(), TdxUnitType::Inch);
  // Parse runs on a temporary unit, and its result is a separate object that is still read after
  // that unit is gone.
  const auto parsed = TdxUnit().Parse(u"7mm", 0, 10);
  EXPECT_EQ(parsed->UnitType(), TdxUnitType::Mm);
  EXPECT_EQ(parsed->Value(), 7);
}

TEST(TdxRotationUnit, DegreesOrFixedPoint) {
  const TdxRotationUnit degrees(u"90");
  EXPECT_EQ(degrees.UnitType(), TdxUnitType::Deg);
  EXPECT_EQ(degrees.Value(), 90);
  const TdxRotationUnit fd(u"5898240fd");
  EXPECT_EQ(fd.UnitType(), TdxUnitType::Fd);
  // 90 degrees in fixed point is 90 x 65536 = 5898240; the value is kept in that form, not
  // converted to degrees.
  EXPECT_EQ(fd.Value(), 5898240);
  EXPECT_THROW_MESSAGE(TdxRotationUnit(u"90pt"), EdxRichEditException,
                       u"'pt' is not a valid value for 'UnitType'");
  // An unreadable number gives the default unit, degrees, whereas the readable "90pt" fails on its
  // suffix.
  EXPECT_EQ(TdxRotationUnit(u"x").UnitType(), TdxUnitType::Deg);
}

TEST(TdxVmlUnit, WritesFileSyntaxWhateverTheLocale) {
  TdxDefaultFormatSettingsScope russian(CommaDecimalSettings());
  // Suffixes are written in lower case, pixels and bare numbers lose their fraction, and a bare
  // number stays without a suffix.
  const struct {
    const char16_t* Text;
    const char16_t* Written;
  } cases[] = {
      {u"2.5cm", u"2.5cm"}, {u"12.7px", u"12px"}, {u"-3.75", u"-3"},      {u"0.1in", u"0.1in"},
      {u"10PT", u"10pt"},   {u"1.5pc", u"1.5pc"}, {u"2.25mm", u"2.25mm"},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(TdxVmlUnit(c.Text).ToString() == c.Written) << platform::ToUtf8(c.Text);
  EXPECT_THROW(TdxVmlUnit(u"50%"), EdxRichEditException);
  EXPECT_EQ(TdxVmlUnit().ToString(), u"0");
}

TEST(ValueInfoToModelUnits, ConvertsByUnit) {
  const TdxDocumentModelUnitTwipsConverter converter(96, 96);
  // Percent becomes a fraction, 50 giving 0.5, and "mi" is treated the same way. Pixels and bare
  // numbers pass unchanged. The metric rows each describe one inch: 0.0254 m or 0.0000254 km is
  // 1440 twips.
  const struct {
    const char16_t* Unit;
    float Value;
    float Twips;
  } cases[] = {
      {u"cm", 2.54f, 1440}, {u"CM", 2.54f, 1440},      {u"mm", 25.4f, 1440}, {u"m", 0.0254f, 1440},
      {u"in", 1, 1440},     {u"inch", 2, 2880},        {u"pt", 12, 240},     {u"pc", 1, 240},
      {u"ft", 1, 17280},    {u"%", 50, 0.5f},          {u"mi", 50, 0.5f},    {u"px", 7, 7},
      {u"", 9, 9},          {u"km", 0.0000254f, 1440},
  };
  // The tolerance grows with the expected value, about 0.0144 for 1440, because inputs such as
  // 0.0254f are not exact.
  for (const auto& c : cases)
    EXPECT_NEAR(ValueInfoToModelUnits(converter, TdxValueInfo(c.Unit, c.Value)), c.Twips, c.Twips * 1e-5)
        << platform::ToUtf8(c.Unit);
}
