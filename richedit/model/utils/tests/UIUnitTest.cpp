/*
 * Covers measurements as a user sees and types them: model units become a value with a unit, text
 * is parsed into such a value, and values go back to whole twips. A unit object keeps the sign
 * apart from its StringValue, while Value and ToString include it. Decimal separators come from
 * the default format settings, so each test sets them first through a scope object.
 */
#include <gtest/gtest.h>

#include "platform/testing/FormatSettingsScope.h"
#include "richedit/model/utils/UIUnit.h"

namespace {

using U = TdxRichEditDocumentUnit;

TEST(TdxUIUnit, ModelUnitsAreShownInTheUnitWithItsPrecision) {
  TdxDefaultFormatSettingsScope scope(platform::FormatSettings::Invariant());
  const TdxUIUnitConverter converter;
  const TdxUIUnit inch = converter.ToUIUnitF(1440, U::Inch);
  EXPECT_FLOAT_EQ(inch.Value(), 1);
  EXPECT_EQ(inch.StringValue(), u"1");
  EXPECT_EQ(inch.ToString(), u"1\"");
  // -567 / 1440 x 2.54 is about -1.0001. Value keeps that fraction, while the text is cut to the
  // precision of centimeters and loses its sign.
  const TdxUIUnit negative = converter.ToUIUnitF(-567, U::Centimeter);
  EXPECT_LT(negative.Value(), -1.0f);
  EXPECT_EQ(negative.StringValue(), u"1");
  EXPECT_TRUE(negative.IsNegative());
  EXPECT_EQ(negative.ToString(), u"-1 cm");
  EXPECT_EQ(converter.ToUIUnit(2835, U::Millimeter).ToString(), u"50 mm");
  EXPECT_EQ(converter.ToUIUnit(250, U::Point).ToString(), u"12.5 pt");
  // 1000 / 1440 is 0.694.
  EXPECT_EQ(converter.ToUIUnit(1000, U::Inch).ToString(), u"0.69\"");  // two decimals for inches
  EXPECT_EQ(converter.ToUIUnitF(150, U::Inch, true).ToString(), u"150%");
  EXPECT_EQ(converter.ToUIUnitF(1440, U::Document).StringValue(), u"0");  // no such unit: an empty value
}

TEST(TdxUIUnit, TypedValuesFollowTheirUnitAndTheDecimalSeparator) {
  TdxDefaultFormatSettingsScope scope(CommaDecimalSettings());
  struct Case {
    const char16_t* Text;
    U Type;  // detected
    const char16_t* StringValue;
    float Value;
  };
  const Case cases[] = {
      {u"2,50 cm", U::Centimeter, u"2,5", 2.5f},
      {u"  -3 mm ", U::Millimeter, u"3", -3.0f},
      {u"007", U::Inch, u"7", 7.0f},
      {u"0,5\"", U::Inch, u"0,5", 0.5f},
      {u"1,239 pt", U::Point, u"1,2", 1.2f},  // cut to the unit's decimals
      {u",5 cm", U::Centimeter, u"0,5", 0.5f},
      {u"abc", U::Inch, u"0", 0.0f},
      {u"1,2,3", U::Inch, u"0", 0.0f},
      {u"-", U::Inch, u"0", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    // Inch is the fallback for text without a unit, as in "007". Text that does not read as a
    // number also ends up as 0 inches rather than raising an error.
    const TdxUIUnit unit(c.Text, U::Inch, false, DefaultUnitPrecisions);
    EXPECT_EQ(unit.UnitType(), c.Type);
    EXPECT_EQ(unit.StringValue(), c.StringValue);
    EXPECT_FLOAT_EQ(unit.Value(), c.Value);
  }
  TdxUIUnit parsed;
  EXPECT_TRUE(TdxUIUnit::TryParse(u"-1,5 mm", U::Inch, parsed, false));
  EXPECT_EQ(parsed.UnitType(), U::Millimeter);
  EXPECT_TRUE(parsed.IsNegative());
  EXPECT_EQ(parsed.StringValue(), u"1,5");
  EXPECT_FALSE(TdxUIUnit::TryParse(u"1.5", U::Inch, parsed, false));  // a point is no separator here
  const TdxUIUnit percent(u"50%", U::Point, true, DefaultUnitPrecisions);
  EXPECT_TRUE(percent.IsValueInPercent());
  EXPECT_FLOAT_EQ(percent.Value(), 50);
}

TEST(TdxUIUnit, ValuesConvertBackToWholeTwips) {
  TdxDefaultFormatSettingsScope scope(platform::FormatSettings::Invariant());
  const TdxUIUnitConverter converter;
  // 0.01 x 1440 is 14.4 and becomes 15, and -14.4 becomes -15: a fraction moves the result away
  // from zero, unlike ToInt below, which cuts it off.
  EXPECT_EQ(TdxUIUnitConverter::ToTwipsUnit(converter.CreateUIUnit(u"0.01\"", U::Inch)), 15);
  EXPECT_EQ(TdxUIUnitConverter::ToTwipsUnit(TdxUIUnit(-0.01f, U::Inch, DefaultUnitPrecisions)), -15);
  EXPECT_EQ(TdxUIUnitConverter::ToTwipsUnit(converter.CreateUIUnit(u"12 pt", U::Inch)), 240);
  // With the percent flag the number passes through without conversion.
  EXPECT_EQ(TdxUIUnitConverter::ToTwipsUnit(converter.CreateUIUnit(u"150", U::Inch, true), true), 150);
  EXPECT_EQ(TdxUIUnitConverter::ToInt(1e12), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int literal.
  EXPECT_EQ(TdxUIUnitConverter::ToInt(-1e12), -2147483647 - 1);
  EXPECT_EQ(TdxUIUnitConverter::ToInt(-2.7), -2);
}

TEST(TdxUIUnit, TextHelpers) {
  TdxDefaultFormatSettingsScope scope(platform::FormatSettings::Invariant());
  EXPECT_EQ(TdxUIUnit::GetValidValueString(u"2.5", 2), u"2.50");
  // Empty or unreadable text counts as zero and is padded to the requested decimals.
  EXPECT_EQ(TdxUIUnit::GetValidValueString(u"", 2), u"0.00");
  EXPECT_EQ(TdxUIUnit::GetValidValueString(u"7", 0), u"7");
  EXPECT_EQ(TdxUIUnit::GetValidValueString(u"1x", 1), u"0.0");
  EXPECT_EQ(TdxUIUnit::TrimInsignificantZeros(u"0.50"), u"0.5");
  EXPECT_EQ(TdxUIUnit::TrimInsignificantZeros(u"007"), u"7");
  EXPECT_EQ(TdxUIUnit::TrimInsignificantZeros(u"2.00"), u"2");
  // Text made up of zeros alone stays as it is, whereas "007" loses its leading ones.
  EXPECT_EQ(TdxUIUnit::TrimInsignificantZeros(u"000"), u"000");
  // Zeros before the decimal separator are significant, so 100 must not shrink to 1.
  EXPECT_EQ(TdxUIUnit::TrimEndInsignificantZeros(u"100"), u"100");
}

}  // namespace
