#include <gtest/gtest.h>

#include "richedit/model/formatting/NumberConverter.h"

using F = TdxRichEditNumberingFormat;

namespace {

String ConvertWith(F AFormat, int64_t AValue) {
  return TdxOrdinalBasedNumberConverter::CreateConverter(AFormat, 1033)->ConvertNumber(AValue);
}

}  // namespace

TEST(TdxOrdinalBasedNumberConverter, WritesEveryStyle) {
  struct Case {
    F Format;
    int64_t Value;
    String Text;
  };
  const std::vector<Case> cases = {
      {F::Decimal, 4, u"4"},
      {F::Decimal, -12, u"-12"},
      {F::Decimal, INT64_MIN, u"-9223372036854775808"},
      {F::DecimalZero, 7, u"07"},
      {F::DecimalZero, 10, u"10"},
      {F::DecimalZero, 0, u"00"},
      {F::DecimalZero, -3, u"0-3"},
      {F::DecimalEnclosedParentheses, 5, u"(5)"},
      {F::DecimalEnclosedParentheses, -5, u"(-5)"},
      {F::NumberInDash, 5, u"- 5 -"},
      {F::NumberInDash, -5, u"- -5 -"},
      {F::Bullet, 1, u"\u2022"},
      {F::Bullet, -100, u"\u2022"},
      {F::UpperRoman, 1994, u"MCMXCIV"},
      {F::UpperRoman, 4, u"IV"},
      {F::UpperRoman, 14, u"XIV"},
      {F::UpperRoman, 3999, u"MMMCMXCIX"},
      {F::UpperRoman, 4000, u"MMMM"},
      {F::UpperRoman, 0, u""},
      {F::LowerRoman, 1994, u"mcmxciv"},
      {F::LowerRoman, -1, u""},
      {F::UpperLetter, 0, u""},
      {F::UpperLetter, 1, u"A"},
      {F::UpperLetter, 26, u"Z"},
      {F::UpperLetter, 27, u"AA"},
      {F::UpperLetter, 28, u"BB"},
      {F::UpperLetter, 53, u"AAA"},
      {F::UpperLetter, 780, String(30, u'Z')},
      {F::UpperLetter, 781, u""},
      {F::LowerLetter, 2, u"b"},
      {F::RussianLower, 10, u"к"},
      {F::RussianLower, 29, u"я"},
      {F::RussianLower, 30, u"аа"},
      {F::RussianUpper, 1, u"А"},
      {F::RussianUpper, 780, String(27, u'Ы')},
      {F::OrdinalText, 12, u"12"},
      {F::CardinalText, 12, u"12"},
      {F::Ordinal, 12, u"12"},
      {F::Chicago, 12, u"12"},
      {F::Hex, 12, u"12"},
      {F::None, 12, u"12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.Format) << " " << c.Value);
    EXPECT_EQ(ConvertWith(c.Format, c.Value), c.Text);
  }
}

TEST(TdxOrdinalBasedNumberConverter, HugeRomanNumbersFallBackToDecimal) {
  EXPECT_EQ(ConvertWith(F::UpperRoman, 32767).substr(0, 32), String(32, u'M'));
  EXPECT_EQ(ConvertWith(F::UpperRoman, 32768), u"32768");
  EXPECT_EQ(ConvertWith(F::LowerRoman, INT64_MAX), u"9223372036854775807");
}

TEST(TdxOrdinalBasedNumberConverter, ConvertersReportTheirFormat) {
  for (F format :
       {F::Decimal, F::DecimalZero, F::DecimalEnclosedParentheses, F::NumberInDash, F::Bullet, F::UpperRoman,
        F::LowerRoman, F::UpperLetter, F::LowerLetter, F::RussianUpper, F::RussianLower}) {
    EXPECT_EQ(TdxOrdinalBasedNumberConverter::CreateConverter(format, 1033)->ConverterFormat(), format);
  }
  const std::vector<F> offered = TdxOrdinalBasedNumberConverter::GetSupportNumberingFormat();
  ASSERT_EQ(offered.size(), 14u);
  EXPECT_EQ(offered.front(), F::Decimal);
  EXPECT_EQ(offered.back(), F::Chicago);
}
