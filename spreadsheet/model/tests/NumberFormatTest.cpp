#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/FormatSettings.h"
#include "spreadsheet/model/NumberFormat.h"
#include "spreadsheet/model/NumberFormatParser.h"
#include "spreadsheet/model/SpreadSheetNumberFormat.h"

namespace {

using platform::Variant;
using T = TdxSpreadSheetCellDataType;

// Settings built from explicit locale values, so that no test depends on the machine's locale.
class TestFormatSettings : public TdxSpreadSheetCustomFormatSettings {
 public:
  explicit TestFormatSettings(const platform::FormatSettings& AData,
                              TdxSpreadSheetDateTimeSystem ASystem = TdxSpreadSheetDateTimeSystem::dts1900)
      : TdxSpreadSheetCustomFormatSettings(NoUpdate{}) {
    Data = AData;
    DateTimeSystem = ASystem;
  }
};

platform::FormatSettings EnglishData() {
  platform::FormatSettings data = platform::FormatSettings::Invariant();
  data.DecimalSeparator = u'.';
  data.ThousandSeparator = u',';
  data.DateSeparator = u'/';
  data.TimeSeparator = u':';
  data.ShortDateFormat = u"MM/dd/yyyy";
  data.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                         u"July",    u"August",   u"September", u"October", u"November", u"December"};
  data.ShortMonthNames = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                          u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  data.LongDayNames = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  data.ShortDayNames = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  return data;
}

platform::FormatSettings RussianData() {
  platform::FormatSettings data = EnglishData();
  data.DecimalSeparator = u',';
  data.ThousandSeparator = u'\u00A0';
  data.DateSeparator = u'.';
  data.TimeSeparator = u':';
  data.ShortDateFormat = u"dd.MM.yyyy";
  data.LongMonthNames = {u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
                         u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
  data.GenitiveMonthNames = {u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
                             u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
  data.ShortMonthNames = {u"янв", u"фев", u"мар", u"апр", u"май", u"июн",
                          u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};
  data.GenitiveShortMonthNames = {u"янв", u"фев", u"мар", u"апр", u"мая", u"июн",
                                  u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};
  data.LongDayNames = {u"воскресенье", u"понедельник", u"вторник", u"среда",
                       u"четверг",     u"пятница",     u"суббота"};
  data.ShortDayNames = {u"Вс", u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб"};
  return data;
}

const TestFormatSettings& English() {
  static const TestFormatSettings settings(EnglishData());
  return settings;
}

const TestFormatSettings& Russian() {
  static const TestFormatSettings settings(RussianData());
  return settings;
}

TdxSpreadSheetNumberFormatResult FormatWith(const String& ACode, const Variant& AValue,
                                            const TdxSpreadSheetCustomFormatSettings& ASettings = English(),
                                            int32_t AId = -1) {
  TdxSpreadSheetNumberFormat format(ACode, AId);
  TdxSpreadSheetNumberFormatResult result;
  format.Format(AValue, dxSpreadSheetNumberFormat::GetDataTypeFromVariant(AValue), result, ASettings);
  return result;
}

String Show(const String& ACode, const Variant& AValue,
            const TdxSpreadSheetCustomFormatSettings& ASettings = English()) {
  return FormatWith(ACode, AValue, ASettings).Text;
}

std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }

struct Case {
  const Char* Code;
  Variant Value;
  const Char* Expected;
};

void CheckTable(std::initializer_list<Case> ACases, const TdxSpreadSheetCustomFormatSettings& ASettings) {
  for (const Case& c : ACases) {
    SCOPED_TRACE(Utf8(c.Code) + " with " + Utf8(c.Value.ToString()));
    EXPECT_EQ(Utf8(Show(c.Code, c.Value, ASettings)), Utf8(c.Expected));
  }
}

// 1.5 seconds... expressed as day fractions.
constexpr double kSecond = 1.0 / 86400.0;

}  // namespace

TEST(TdxSpreadSheetNumberFormat, NumbersThroughTheirCodes) {
  CheckTable(
      {
          {u"#,##0", 1234567.0, u"1,234,567"},
          {u"#,##0.00", 1234.567, u"1,234.57"},
          {u"#,##0.00", -1234.567, u"-1,234.57"},
          {u"#.00", 0.5, u".50"},
          {u"0.00", 0.0, u"0.00"},
          {u"0.00", 2.0, u"2.00"},
          {u"0", 2.5, u"3"},
          {u"0.0", 0.05, u"0.1"},
          {u"000", 7.0, u"007"},
          {u"#", 0.4, u""},
          {u"0;(0)", -5.0, u"(5)"},
          {u"0%", 0.25, u"25%"},
          {u"0.0%", 0.1234, u"12.3%"},
          {u"0,", 1234567.0, u"1235"},
          {u"0.0,,", 1234567.0, u"1.2"},
          {u"#,#", 1234.0, u"1,234"},
          {u"\"$\"#,##0", 1234567.0, u"$1,234,567"},
          {u"0 \"kg\"", 12.0, u"12 kg"},
          {u"0-00", 12345.0, u"123-45"},
          {u"??0.0", 1.5, u"  1.5"},
          {u"0.00_)", 1.0, u"1.00 "},
          {u"*-0", 3.0, u"-3"},
          {u"0E0", 5.0, u"5"},
          {u"0.##", 3.0, u"3."},
          {u"0.00", 1e20, u"100000000000000000000.00"},
          {u"0.00", 0.001, u"0.00"},
          // A shown number is rounded from its 15 significant digits, not from the binary value
          // just below the half (298.09499999999997, 1.00499999999999989, 2.67499999999999982).
          {u"0.00", 250.5 * 1.19, u"298.10"},
          {u"#,##0.00", 250.5 * 1.19, u"298.10"},
          {u"0.00", 1.005, u"1.01"},
          {u"0.00", 2.675, u"2.68"},
          {u"0.00", -2.675, u"-2.68"},
          {u"0.0%", 0.0015, u"0.2%"},
          {u"0.00E+00", 1.125, u"1.13E+00"},
          {u"0.00", 0.1 + 0.2, u"0.30"},
          {u"0.000000000000000000", 1.0 / 3.0, u"0.333333333333333000"},
          {u"0", 12345678901234567.0, u"12345678901234600"},
      },
      English());
}

TEST(TdxSpreadSheetNumberFormat, ExponentsAndFractions) {
  CheckTable(
      {
          {u"0.00E+00", 1234.5, u"1.23E+03"},
          {u"0.00E+00", 1.5e15, u"1.50E+15"},
          {u"0.00E+00", 0.05, u"5.00E-02"},
          {u"0.00E+00", -1234.5, u"-1.23E+03"},
          {u"0.00E-00", 1234.5, u"1.23E03"},
          {u"0.00E+00", 0.0, u"0.00E+00"},
          // Rounding that carries into a new digit moves the exponent instead.
          {u"0.00E+00", 9.999, u"1.00E+01"},
          {u"# ?/?", 0.5, u"  1/2"},
          {u"# ?/?", 5.0, u"5    "},
          {u"# ?/?", 2.75, u"2 3/4"},
          {u"# ?\?/??", 3.14159, u"3 14/99"},
          {u"?/4", 0.25, u"1/4"},
          {u"?/?", 1.5, u"3/2"},
          {u"?/???", 0.25, u"1/4  "},
          {u"# ?/16", 1.5, u"1 8/16"},
          {u"?/?", -0.5, u"-1/2"},
          {u"0%/4", 0.0125, u"5%/4"},
      },
      English());
}

TEST(TdxSpreadSheetNumberFormat, DatesAndTimes) {
  const double day = 45000;  // 2023-03-15, a Wednesday
  CheckTable(
      {
          {u"dd.mm.yyyy", day, u"15.03.2023"},  // "." without zeros after it is a literal
          {u"yyyy-mm-dd", day, u"2023-03-15"},
          {u"d mmm yy", day, u"15 Mar 23"},
          {u"dddd, mmmm d", day, u"Wednesday, March 15"},
          {u"ddd", day, u"Wed"},
          {u"aaaa", day, u"Wednesday"},
          {u"mmmmm", day, u"M"},
          {u"yyy", day, u"2023"},
          {u"y", day, u"23"},
          {u"e", day, u"2023"},
          {u"bbbb", day, u"2566"},
          {u"mm", day, u"03"},
          {u"m/d/yyyy", day, u"3/15/2023"},
          {u"h:mm", 0.75, u"18:00"},
          {u"mm:ss", 90 * kSecond, u"01:30"},
          // A month of any length before seconds is minutes of that length.
          {u"hh:mmm:ss", 0.7, u"16:048:00"},
          {u"mmmm:ss", 90 * kSecond, u"0001:30"},
          {u"mmm yy", day, u"Mar 23"},
          {u"hh:mm:ss", 0.5 + 0.6 * kSecond, u"12:00:01"},
          {u"hh:mm:ss.0", 0.5 + 0.6 * kSecond, u"12:00:00.6"},
          {u"h AM/PM", 0.5, u"12 PM"},
          {u"h:mm AM/PM", 0.25, u"6:00 AM"},
          {u"h:mm a/p", 0.75, u"6:00 p"},
          {u"h:mm A/P", 0.0, u"12:00 A"},
          {u"[h]:mm", 1.75, u"42:00"},
          {u"[h]:mm:ss", 2.5 + 5 * kSecond, u"60:00:05"},
          {u"[mm]:ss", 0.5, u"720:00"},
          {u"[ss]", 1.0, u"86400"},
          // The 1900 system's day that never was, and the days before it.
          {u"dd", 60.0, u"29"},
          {u"mm", 60.0, u"02"},
          {u"d", 0.0, u"0"},
          {u"yyyy", 1.0, u"1900"},
          {u"d/m/yyyy", 59.0, u"28/2/1900"},
          {u"d/m/yyyy", 61.0, u"1/3/1900"},
          {u"dd/mm/yyyy", -1.0, u"#"},
      },
      English());
  const TestFormatSettings system1904(EnglishData(), TdxSpreadSheetDateTimeSystem::dts1904);
  EXPECT_EQ(Utf8(Show(u"yyyy-mm-dd", 0.0, system1904)), "1904-01-01");
  EXPECT_EQ(Utf8(Show(u"h:mm", -0.25, system1904)), "-6:00");
  EXPECT_TRUE(FormatWith(u"dd/mm/yyyy", -1.0).IsError);
  EXPECT_TRUE(FormatWith(u"yyyy", 3e6).IsError);
}

TEST(TdxSpreadSheetNumberFormat, GeneralDigitRules) {
  CheckTable(
      {
          {u"", 123456789012.0, u"1.23457E+11"},
          {u"General", 100000000000.0, u"100000000000"},
          {u"General", 0.000000001234, u"1.234E-09"},
          {u"General", 0.00000001234, u"0.000000012"},
          {u"General", 1.0 / 3.0, u"0.333333333"},
          {u"General", 1234.5, u"1234.5"},
          {u"General", 1e12, u"1E+12"},
          {u"General", 0.0, u"0"},
          {u"General", -2.5, u"-2.5"},
          {u"General", int64_t{42}, u"42"},
          {u"General", 9999999999.5, u"10000000000"},
          {u"General", 1234567.891, u"1234567.891"},
          {u"General", 1e-20, u"1E-20"},
          {u"General", 99999.99999999, u"100000"},
          {u"General", true, u"TRUE"},
          // A text's own apostrophe is shown: the one typed before a text is not kept in it.
          {u"General", u"'text", u"'text"},
      },
      English());
}

TEST(TdxSpreadSheetNumberFormat, TextSectionsColoursAndMarks) {
  EXPECT_EQ(Utf8(Show(u"0.00;-0.00;0;@", u"abc")), "abc");
  EXPECT_EQ(Utf8(Show(u"0.00", u"abc")), "abc");
  EXPECT_EQ(Utf8(Show(u"0;0;0;\"[\"@\"]\"", u"x")), "[x]");
  EXPECT_EQ(Utf8(Show(u"0.00;-0.00;\"zero\"", 0.0)), "zero");
  EXPECT_EQ(Utf8(Show(u"0;;", -3.0)), "");

  const auto text = FormatWith(u"@", 12.5);
  EXPECT_EQ(Utf8(text.Text), "12.5");
  EXPECT_EQ(text.IsText, TdxDefaultBoolean::bTrue);
  EXPECT_EQ(FormatWith(u"0.00", 1.0).IsText, TdxDefaultBoolean::bFalse);

  const auto red = FormatWith(u"0.00;[Red]-0.00", -2.0);
  EXPECT_EQ(Utf8(red.Text), "-2.00");
  EXPECT_EQ(red.Color, 0x0000FF);
  EXPECT_EQ(FormatWith(u"[Blue]0", 1.0).Color, 0xFF0000);
  EXPECT_EQ(FormatWith(u"[color10]0", 1.0).Color, dxSpreadSheetDefaultPalette[9]);
  EXPECT_EQ(FormatWith(u"0", 1.0).Color, clDefault);
  EXPECT_EQ(Utf8(Show(u"[$€-407] #,##0.00", 1234.5)), "€ 1,234.50");
}

// Bracket comparisons choose the section instead of being shown as text.
TEST(TdxSpreadSheetNumberFormat, ConditionsChooseTheSection) {
  CheckTable(
      {
          {u"[>100]0;0", 150.0, u"150"},
          {u"[>100]0;0", 50.0, u"50"},
          {u"[>100]\"big\";\"small\"", 150.0, u"big"},
          {u"[>100]\"big\";\"small\"", 5.0, u"small"},
          {u"[<0]\"neg\";\"pos\"", -1.0, u"neg"},
          {u"[<0]\"neg\";\"pos\"", 1.0, u"pos"},
          {u"[>100]0;0", -5.0, u"-5"},
          {u"[Red][<=100]0;[Blue][>100]0", 7.0, u"7"},
          {u"[>=1000]0.0,\"K\";[<=-1000]0.0,\"K\";0", 25000.0, u"25.0K"},
          {u"[>=1000]0.0,\"K\";[<=-1000]0.0,\"K\";0", -25000.0, u"25.0K"},
          {u"[>=1000]0.0,\"K\";[<=-1000]0.0,\"K\";0", 12.0, u"12"},
          {u"[>100]0", 5.0, u"5"},
          {u"[=1]\"one\";0", 1.0, u"one"},
      },
      English());
  EXPECT_EQ(FormatWith(u"[Red][<=100]0;[Blue][>100]0", 500.0).Color, 0xFF0000);
  // A bracket that is neither colour, locale, elapsed time nor comparison still shows as written.
  EXPECT_EQ(Utf8(Show(u"[abc]0", 5.0)), "[abc]5");
}

// Kept on purpose against the stricter rule of one General keyword per code: workbooks written
// by other programs use General in several sections and must show as they were saved.
TEST(TdxSpreadSheetNumberFormat, EachSectionMayHoldTheGeneralKeyword) {
  CheckTable(
      {
          {u"General;-General", -5.0, u"-5"},
          {u"General;-General", 5.0, u"5"},
          {u"General;(General)", -2.5, u"(2.5)"},
          {u"0;General", -3.0, u"3"},
          {u"\"x\"General", 1.0, u"x1"},
      },
      English());
  EXPECT_TRUE(TdxSpreadSheetNumberFormat(u"General;-General").IsValid());
  EXPECT_FALSE(TdxSpreadSheetNumberFormat(u"General General").IsValid());
}

TEST(TdxSpreadSheetNumberFormat, RussianSeparatorsAndNames) {
  CheckTable(
      {
          {u"#,##0.00", 1234567.891, u"1\u00A0234\u00A0567,89"},
          {u"0.0%", 0.125, u"12,5%"},
          {u"General", 1234.5, u"1234,5"},
          {u"General", 123456789012.0, u"1,23457E+11"},
          {u"0.00E+00", 1234.5, u"1,23E+03"},
          {u"dd/mm/yyyy", 45000.0, u"15.03.2023"},
          {u"d mmmm yyyy", 45000.0, u"15 марта 2023"},
          {u"mmmm yyyy", 45000.0, u"март 2023"},
          {u"dddd", 45000.0, u"среда"},
          {u"hh:mm:ss.00", 0.5 + 0.25 * kSecond, u"12:00:00,25"},
      },
      Russian());
}

TEST(TdxSpreadSheetNumberFormat, InvalidCodesFallBackToGeneral) {
  for (const Char* code : {u"0.00e+00", u"[h]:mm AM/PM", u"?/123456", u"0.0/4", u"@;0", u"0;0;0;@;0",
                           u"0\"abc", u"0E", u"/0", u"mm0", u"0:00", u"[h]:mm:[ss]", u"#,##0.00 dd"}) {
    SCOPED_TRACE(Utf8(code));
    TdxSpreadSheetNumberFormat format(code);
    EXPECT_FALSE(format.IsValid());
    TdxSpreadSheetNumberFormatResult result;
    format.Format(Variant(1234.5), T::cdtFloat, result, English());
    EXPECT_EQ(Utf8(result.Text), "1234.5");
    EXPECT_FALSE(result.IsError);
  }
  for (const Char* code : {u"0.00E+00", u"[h]:mm:ss", u"# ?/?", u"?/16", u"?/12345", u"0;0;0;@", u"0;General",
                           u"mm:ss", u"[Red]0.00", u"[>100]0", u"\"a;b\"0", u"0\\;0"}) {
    SCOPED_TRACE(Utf8(code));
    EXPECT_TRUE(TdxSpreadSheetNumberFormat(code).IsValid());
  }
}

TEST(TdxNumberFormatParser, SectionsAndTheirKinds) {
  auto exponent = TdxNumberFormatParser::Parse(u"0.00E+00", -1);
  ASSERT_TRUE(exponent);
  EXPECT_NE(dynamic_cast<TdxNumericNumberFormatExponent*>(exponent.get()), nullptr);

  auto grouped = TdxNumberFormatParser::Parse(u"#,#", -1);
  auto* numeric = dynamic_cast<TdxSimpleNumericNumberFormat*>(grouped.get());
  ASSERT_TRUE(numeric);
  EXPECT_TRUE(numeric->Grouping());
  EXPECT_EQ(numeric->IntegerCount(), 4);

  auto thousands = TdxNumberFormatParser::Parse(u"0,,", -1);
  EXPECT_EQ(dynamic_cast<TdxSimpleNumericNumberFormat*>(thousands.get())->DisplayFactor(), 1e6);

  auto explicitFraction = TdxNumberFormatParser::Parse(u"?/12345", -1);
  auto* fraction = dynamic_cast<TdxExplicitNumericFractionNumberFormat*>(explicitFraction.get());
  ASSERT_TRUE(fraction);
  EXPECT_EQ(fraction->DivisorCount(), 12345);

  auto four = TdxNumberFormatParser::Parse(u"0;0;0;@", -1);
  auto* sections = dynamic_cast<TdxConditionalNumberFormat*>(four.get());
  ASSERT_TRUE(sections);
  EXPECT_EQ(sections->Count(), 4);
  EXPECT_EQ(sections->Parts(3)->GetValueType(), TdxNumberFormatType::nftText);

  auto colour = TdxNumberFormatParser::Parse(u"0.00[Red]", -1);
  auto* simple = dynamic_cast<TdxSimpleNumberFormat*>(colour.get());
  ASSERT_TRUE(simple);
  EXPECT_NE(dynamic_cast<const TdxNumberFormatElementColor*>(simple->Elements().Items(0)), nullptr);

  EXPECT_NE(dynamic_cast<TdxGeneralNumberFormat*>(TdxNumberFormatParser::Parse(u"", -1).get()), nullptr);
  EXPECT_NE(
      dynamic_cast<TdxDateTimeSystemShortDateNumberFormat*>(TdxNumberFormatParser::Parse(u"0.00", 14).get()),
      nullptr);
  EXPECT_EQ(TdxNumberFormatParser::Parse(u"0.00e+00", -1), nullptr);
}

TEST(TdxNumberFormatParser, TimeCodesAreTimeFormats) {
  EXPECT_TRUE(TdxSpreadSheetNumberFormat(u"h:mm").IsTime());
  EXPECT_TRUE(TdxSpreadSheetNumberFormat(u"[h]:mm:ss").IsTime());
  EXPECT_FALSE(TdxSpreadSheetNumberFormat(u"dd/mm/yyyy h:mm").IsTime());
  EXPECT_TRUE(TdxSpreadSheetNumberFormat(u"dd/mm/yyyy").IsDateTime());
  EXPECT_FALSE(TdxSpreadSheetNumberFormat(u"0.00").IsTime());
}

TEST(TdxSpreadSheetNumberFormat, SystemShortDateFollowsTheSettings) {
  EXPECT_EQ(Utf8(FormatWith(u"whatever", 45000.0, English(), 14).Text), "03/15/2023");
  EXPECT_EQ(Utf8(FormatWith(u"whatever", 45000.0, Russian(), 14).Text), "15.03.2023");
}

TEST(TdxSpreadSheetNumberFormat, FormulaValuesUseTheirResultType) {
  TdxSpreadSheetNumberFormat format(u"0.00");
  TdxSpreadSheetNumberFormatResult result;
  format.Format(Variant(2.0), T::cdtFormula, result, English());
  EXPECT_EQ(Utf8(result.Text), "2.00");
  format.Format(Variant(u"x"), T::cdtFormula, result, English());
  EXPECT_EQ(Utf8(result.Text), "x");
  format.Format(Variant(platform::VariantError{2}), T::cdtFormula, result, English());
  EXPECT_EQ(Utf8(result.Text), "#DIV/0!");
}

TEST(TdxSpreadSheetNumberFormat, FailuresOnlyMarkTheResult) {
  // Types the engine cannot show come back as errors, never as exceptions.
  TdxSpreadSheetNumberFormat format(u"General");
  TdxSpreadSheetNumberFormatResult result;
  EXPECT_NO_THROW(format.Format(Variant(1.0), static_cast<T>(9), result, English()));
  EXPECT_TRUE(result.IsError);
  EXPECT_NO_THROW(format.Format(Variant(std::nan("")), T::cdtFloat, result, English()));
  EXPECT_TRUE(result.IsError);
  TdxSpreadSheetNumberFormat fixed(u"0.00");
  fixed.Format(Variant(INFINITY), T::cdtFloat, result, English());
  EXPECT_TRUE(result.IsError);
}

TEST(TdxSpreadSheetNumberFormat, FormatValueCachesParsedCodes) {
  TdxSpreadSheetNumberFormatResult first, second;
  dxSpreadSheetNumberFormat::FormatValue(Variant(1234.5), u"#,##0.0", English(), first);
  dxSpreadSheetNumberFormat::FormatValue(Variant(99.0), u"#,##0.0", English(), second);
  EXPECT_EQ(Utf8(first.Text), "1,234.5");
  EXPECT_EQ(Utf8(second.Text), "99.0");
}

TEST(TdxSpreadSheetNumberFormatSplitter, QuotesAndEscapesDoNotSplit) {
  std::vector<String> sections;
  TdxSpreadSheetNumberFormatSplitter::Split(u"0;\\;0;\"a;b\"", sections);
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(Utf8(sections[0]), "0");
  EXPECT_EQ(Utf8(sections[1]), "\\;0");
  EXPECT_EQ(Utf8(sections[2]), "\"a;b\"");
  TdxSpreadSheetNumberFormatSplitter::Split(u"0;", sections);
  EXPECT_EQ(sections.size(), 2u);
  TdxSpreadSheetNumberFormatSplitter::Split(u"", sections);
  EXPECT_TRUE(sections.empty());
}

TEST(TdxSpreadSheetCurrencyFormatHelper, OrdersOfTheLocale) {
  EXPECT_EQ(Utf8(TdxSpreadSheetCurrencyFormatHelper::GetPositiveFormat(u"$", u"#,##0.00", false, 0)),
            "$#,##0.00");
  EXPECT_EQ(Utf8(TdxSpreadSheetCurrencyFormatHelper::GetPositiveFormat(u"р.", u"0", true, 3)), "0 \"р.\"");
  EXPECT_EQ(Utf8(TdxSpreadSheetCurrencyFormatHelper::GetNegativeFormat(u"$", u"0", false, 0)), "($0)");
  EXPECT_EQ(Utf8(TdxSpreadSheetCurrencyFormatHelper::GetNegativeFormat(u"$", u"0", false, 8)), "-0 $");
  EXPECT_EQ(Utf8(TdxSpreadSheetCurrencyFormatHelper::GetNegativeFormat(u"$", u"0", false, 15)), "(0 $)");
  EXPECT_EQ(Utf8(TdxSpreadSheetCurrencyFormatHelper::GetNegativeFormat(u"$", u"* 0", false, 0)), "$* (0)");
  EXPECT_FALSE(TdxSpreadSheetCurrencyFormatHelper::IsCurrencySymbolFollowsValue(14));
  EXPECT_TRUE(TdxSpreadSheetCurrencyFormatHelper::IsCurrencySymbolFollowsValue(8));
}

TEST(TdxSpreadSheetDisplayFormatConverter, PatternsBecomeCodes) {
  EXPECT_EQ(
      Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(u"dd/mm/yyyy hh:nn AMPM", 0)),
      "dd/mm/yyyy hh:mm AM/PM");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(u"t", 0)), "h:mm");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(u"tt", 0)), "h:mm:ss");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(u"hh:nn:ss.zzz", 0)),
            "hh:mm:ss.000");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(u",0.00")), "#,##0.00");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(u"0.00%;-0.00%")),
            "0.00\\%;-0.00\\%");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(u"0 'kg'")),
            "0 \"kg\"");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(u"0 kg")), "0 \"kg\"");
  EXPECT_EQ(Utf8(TdxSpreadSheetDisplayFormatConverter::ConvertFloatValueDisplayFormat(u"0x")), "0\\x");
}

TEST(TdxNumberFormatLocalizer, SeparatorsOfTheCulture) {
  namespace D = dxNumberFormatDesignator;
  const TdxNumberFormatLocalizer russian(RussianData());
  const auto& map = russian.Designators();
  EXPECT_EQ(map.Get(u','), D::DecimalSeparator);
  EXPECT_EQ(map.Get(u'.'), D::DateSeparator);
  EXPECT_EQ(map.Get(u' '), D::GroupSeparator);  // the no-break space groups as a blank
  EXPECT_EQ(map.Get(u'/'), D::FractionOrDateSeparator);
  EXPECT_EQ(map.Get(u'M'), D::Minute | D::Month);
  EXPECT_EQ(map.Get(u'a'), D::AmPm | D::DayOfWeek);
  EXPECT_EQ(map.Get(u'E'), D::InvariantYear);
  EXPECT_EQ(map.Get(u'x'), D::None);

  const auto& invariant = TdxNumberFormatLocalizer::Invariant().Designators();
  EXPECT_EQ(invariant.Get(u'/'), D::DateSeparator | D::FractionOrDateSeparator);
  EXPECT_EQ(invariant.Get(u','), D::GroupSeparator);
  EXPECT_EQ(TdxNumberFormatLocalizer::Invariant().GeneralDesignator(), u"General");

  // Equal decimal and thousands separators: the thousands one gives way.
  platform::FormatSettings same = EnglishData();
  same.ThousandSeparator = u'.';
  EXPECT_EQ(TdxNumberFormatLocalizer(same).Designators().Get(u','), D::GroupSeparator);
}

TEST(TdxSpreadSheetNumberFormat, PlainLocaleSettingsAndDateSystem) {
  TdxSpreadSheetNumberFormat format(u"yyyy-mm-dd");
  TdxSpreadSheetNumberFormatResult result;
  format.Format(Variant(0.0), T::cdtFloat, result, EnglishData(), TdxSpreadSheetDateTimeSystem::dts1904);
  EXPECT_EQ(Utf8(result.Text), "1904-01-01");
  TdxSpreadSheetNumberFormat number(u"#,##0.0");
  number.Format(Variant(1234.5), RussianData(), result);
  EXPECT_EQ(Utf8(result.Text), "1\u00A0234,5");
}

TEST(dxSpreadSheetNumberFormat, TextToNumberWithTheUsersSettings) {
  const platform::FormatSettings saved = platform::FormatSettings::Default();
  platform::FormatSettings::SetDefault(RussianData());
  double value = 0;
  EXPECT_TRUE(dxSpreadSheetNumberFormat::TryTextToNumber(u"12,5", value));
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_TRUE(dxSpreadSheetNumberFormat::TryTextToNumber(u"15.03.2023", value));
  EXPECT_DOUBLE_EQ(value, 45000);
  EXPECT_FALSE(dxSpreadSheetNumberFormat::TryTextToNumber(u"abc", value));
  platform::FormatSettings::SetDefault(saved);
}

TEST(TdxSpreadSheetDateTimeFormatHelper, DefaultCodesFollowTheLocalePatterns) {
  const platform::FormatSettings saved = platform::FormatSettings::Default();
  platform::FormatSettings data = RussianData();
  data.ShortTimeFormat = u"hh:nn";
  data.LongTimeFormat = u"hh:nn:ss";
  platform::FormatSettings::SetDefault(data);
  // A time of day shows what it holds below the minute: its seconds, its milliseconds.
  const struct {
    double Value;
    const char* Code;
    const char* Shown;
  } cases[] = {{0.5, "hh:mm", "12:00"},
               {(12 * 3600 + 34 * 60) / 86400.0, "hh:mm", "12:34"},
               {(12 * 3600 + 34 * 60 + 56) / 86400.0, "hh:mm:ss", "12:34:56"},
               {(12 * 3600 + 34 * 60 + 56.789) / 86400.0, "hh:mm:ss.000", "12:34:56,789"},
               {45000, "dd.MM.yyyy", "15.03.2023"},
               {45000.5, "dd.MM.yyyy hh:mm:ss", "15.03.2023 12:00:00"},
               {45000.5 + 0.25 / 86400, "dd.MM.yyyy hh:mm:ss.000", "15.03.2023 12:00:00,250"}};
  for (const auto& c : cases) {
    const String code = TdxSpreadSheetDateTimeFormatHelper::GetDefaultFormat(c.Value);
    EXPECT_EQ(Utf8(code), c.Code) << c.Value;
    EXPECT_EQ(Utf8(FormatWith(code, c.Value, Russian()).Text), c.Shown) << c.Value;
  }
  platform::FormatSettings::SetDefault(saved);
}

TEST(TdxSpreadSheetCurrencyFormatHelper, FormatOfTheSettings) {
  TdxSpreadSheetFormatSettings settings;
  settings.CurrencyFormat = u"р.";
  settings.Data.CurrencyFormat = 3;
  settings.Data.NegCurrFormat = 8;
  EXPECT_EQ(Utf8(TdxSpreadSheetCurrencyFormatHelper::GetFormat(settings, u"#,##0.00")),
            "#,##0.00 \"р.\";[Red]-#,##0.00 \"р.\"");
  // The code it builds is one the parser reads.
  TdxSpreadSheetNumberFormat format(TdxSpreadSheetCurrencyFormatHelper::GetFormat(settings, u"#,##0.00"));
  EXPECT_TRUE(format.IsValid());
  const auto negative =
      FormatWith(TdxSpreadSheetCurrencyFormatHelper::GetFormat(settings, u"#,##0.00"), -1234.5);
  EXPECT_EQ(Utf8(negative.Text), "-1,234.50 р.");
  EXPECT_EQ(negative.Color, 0x0000FF);
}

namespace {

// The plain mediant walk, one step at a time, as the reference for the fraction format.
std::pair<int64_t, int64_t> NaiveFraction(double AFraction, int64_t ALimit) {
  int64_t bestN = AFraction > 0.5 ? 1 : 0, bestD = 1, lowN = 0, lowD = 1, highN = 1, highD = 1;
  while (lowD + highD < ALimit) {
    const int64_t n = lowN + highN, d = lowD + highD;
    const double mediant = static_cast<double>(n) / static_cast<double>(d);
    if (mediant > AFraction)
      highN = n, highD = d;
    else
      lowN = n, lowD = d;
    if (std::fabs(mediant - AFraction) <
        std::fabs(static_cast<double>(bestN) / static_cast<double>(bestD) - AFraction))
      bestN = n, bestD = d;
    if (mediant == AFraction) break;
  }
  return {bestN, bestD};
}

}  // namespace

TEST(TdxSpreadSheetNumberFormat, FractionsMatchTheStepByStepApproximation) {
  uint64_t state = 12345;
  for (int32_t i = 0; i < 3000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    double f = static_cast<double>(state >> 11) / 9007199254740992.0;
    if (i % 3 == 0) f = f * 1e-3;      // near 0: long runs to one side
    if (i % 3 == 1) f = 1 - f * 1e-3;  // near 1
    if (f < 0.0000001 || f >= 1) continue;
    const auto [n, d] = NaiveFraction(f, 1000);
    const String expected =
        n == 0 ? String(u"0/1")
               : (n == d ? String(u"1/1") : platform::IntToStr(n) + u"/" + platform::IntToStr(d));
    String shown = Show(u"?/???", f);
    while (!shown.empty() && shown.back() == u' ') shown.pop_back();
    ASSERT_EQ(Utf8(shown), Utf8(expected)) << f;
  }
  // Seven denominator digits and a value near 0 finish without millions of steps.
  EXPECT_EQ(Utf8(Show(u"?/???????", 1.5e-7)), "1/6666667");
}

TEST(TdxSpreadSheetNumberFormat, SystemLongDateAndOverlongCodes) {
  platform::FormatSettings data = EnglishData();
  data.LongDateFormat = u"dddd, d mmmm yyyy";
  const TestFormatSettings settings(data);
  EXPECT_EQ(Utf8(Show(u"[$-F800]dddd, mmmm dd, yyyy", 45000.0, settings)), "Wednesday, 15 March 2023");
  // The long time of the locale, whatever the rest of the section says.
  data.LongTimeFormat = u"HH.mm.ss";
  const TestFormatSettings dotted(data);
  EXPECT_EQ(Utf8(Show(u"[$-F400]h:mm:ss AM/PM", 0.75 + 5 * kSecond, dotted)), "18.00.05");
  EXPECT_TRUE(TdxSpreadSheetNumberFormat(u"[$-F400]h:mm:ss AM/PM").IsTime());
  EXPECT_EQ(Utf8(Show(u"[$-F800]dddd, mmmm dd, yyyy", 45000.0, dotted)), "Wednesday, 15 March 2023");
  EXPECT_FALSE(TdxSpreadSheetNumberFormat(String(5000, u'0')).IsValid());
  EXPECT_TRUE(TdxSpreadSheetNumberFormat(String(200, u'0')).IsValid());
}

TEST(TdxSpreadSheetNumberFormat, LocaleItemNamesTheLanguageOfADate) {
  // 0x419: Russian month names whatever the caller's settings are.
  const String text = Show(u"[$-419]d mmmm yyyy", 45000.0);
  EXPECT_EQ(Utf8(text),
            Utf8(u"15 " + platform::FormatSettings::ForLocale(1049).GenitiveMonthNames[2] + u" 2023"));
  EXPECT_NE(Utf8(text), "15 March 2023");
}

TEST(TdxSpreadSheetDisplayFormatConverter, QuotedLiteralsOfLocalePatterns) {
  const String code =
      TdxSpreadSheetDisplayFormatConverter::ConvertDateTimeDisplayFormat(u"dddd, d MMMM yyyy 'г'.", 0);
  EXPECT_EQ(Utf8(code), "dddd, d MMMM yyyy \"г\".");
  EXPECT_EQ(Utf8(Show(code, 45000.0, Russian())), "среда, 15 марта 2023 г.");
}

TEST(TdxSpreadSheetNumberFormat, ArbitraryCodesNeverBreakFormatting) {
  // Codes assembled from the characters that mean something, plus a few that do not.
  const String alphabet = u"0#?.,%E+-e/;:@\"\\*_[]$dmyhsabgGnrl AMP123 Red";
  uint64_t state = 777;
  auto next = [&](uint64_t ALimit) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % ALimit;
  };
  const Variant values[] = {Variant(0.0),        Variant(-1234.5678),
                            Variant(0.000123),   Variant(45000.75),
                            Variant(1e300),      Variant(-1e-300),
                            Variant(u"text"),    Variant(true),
                            Variant(int64_t{7}), Variant(platform::VariantError{3})};
  for (int32_t i = 0; i < 5000; ++i) {
    String code;
    const uint64_t length = next(24);
    for (uint64_t k = 0; k < length; ++k) code.push_back(alphabet[next(alphabet.size())]);
    SCOPED_TRACE(Utf8(code));
    TdxSpreadSheetNumberFormat format(code);
    for (const Variant& value : values) {
      TdxSpreadSheetNumberFormatResult result;
      ASSERT_NO_THROW(
          format.Format(value, dxSpreadSheetNumberFormat::GetDataTypeFromVariant(value), result, English()));
      ASSERT_LT(result.Text.size(), 2000u);
    }
  }
}

// The nearest fraction among all whose denominator has at most the code's digits (ties to the
// smaller denominator); a fraction that rounds to a whole number goes into the integer part.
TEST(TdxSpreadSheetNumberFormat, FractionsAreTheNearestAndCarryIntoTheInteger) {
  CheckTable(
      {
          {u"# ?/?", 0.3, u"  2/7"},
          {u"# ?/?", 0.11, u"  1/9"},
          {u"# ?/?", 0.7, u"  5/7"},
          {u"# ?/?", 0.9, u"  8/9"},
          {u"# ?/?", 0.4, u"  2/5"},
          {u"# ?/?", 0.45, u"  4/9"},
          {u"# ?/?", 0.6180339887, u"  5/8"},
          {u"# ?/?", 7.12, u"7 1/8"},
          {u"# ?\?/?\?", 0.3, u"   3/10"},
          {u"# ?\?/?\?", 0.123, u"   8/65"},
          {u"# ?\?/?\?", 0.618, u"  55/89"},
          {u"# ?\?/?\?", 0.77, u"  67/87"},
          {u"# ?\?/?\?", 12.345, u"12 10/29"},
          {u"# ?\?\?/?\?\?", 0.123, u"  100/813"},
          {u"# ?\?\?/?\?\?", 3.141592653589793, u"3  16/113"},
          {u"# ?\?\?/?\?\?", 0.618, u"  309/500"},
          {u"# ?\?\?/?\?\?", 2.718281828, u"2 385/536"},
          {u"# ?\?\?/?\?\?", 0.333333, u"    1/3  "},
          {u"?/?", 0.3, u"2/7"},
          {u"?/?", 3.14159, u"22/7"},
          {u"?\?/?\?", 3.141592653589793, u"311/99"},
          {u"?\?/?\?", 0.3, u" 3/10"},
          {u"?\?\?/?\?\?", 3.141592653589793, u"355/113"},
          // Carries: the fraction rounds to a whole number.
          {u"# ?/?", 1.999999, u"2    "},
          {u"# ?/?", -1.999999, u"-2    "},
          {u"# ?/?", 0.95, u"1    "},
          {u"# ?/?", 2.95, u"3    "},
          {u"# ?/?", 0.999, u"1    "},
          {u"# ?/?", 0.05, u"0    "},
          {u"# ?\?/?\?", 0.995, u"1      "},
          {u"# ?\?/?\?", 0.005, u"0      "},
          {u"# ?\?\?/?\?\?", 0.9995, u"1        "},
          {u"# ?\?\?/?\?\?", 0.0004, u"0        "},
          {u"# ?/4", 1.9, u"2    "},
          {u"# ?/8", 3.97, u"4    "},
          {u"?/?", 1.999999, u"2/1"},
          {u"?/4", 1.9, u"8/4"},
      },
      English());
}

TEST(TdxSpreadSheetNumberFormat, EngineeringNotationUsesMultiplesOfTheIntegerPlaceholders) {
  CheckTable(
      {
          {u"##0.0E+0", 12345.0, u"12.3E+3"},
          {u"##0.0E+0", 123456.0, u"123.5E+3"},
          {u"##0.0E+0", 1234567.0, u"1.2E+6"},
          {u"##0.0E+0", 1.0, u"1.0E+0"},
          {u"##0.0E+0", 999.96, u"1.0E+3"},
          {u"##0.0E+0", 0.5, u"500.0E-3"},
          {u"##0.0E+0", 0.01234, u"12.3E-3"},
          {u"##0.0E+0", 0.001234, u"1.2E-3"},
          {u"##0.0E+0", 0.0, u"0.0E+0"},
          {u"##0.0E+0", -12345.0, u"-12.3E+3"},
          {u"##0.00E+00", 1.5e15, u"1.50E+15"},
          {u"##0.00E+00", 2.5e16, u"25.00E+15"},
          {u"#0.00E+00", 12345.0, u"1.23E+04"},
          {u"#0.00E+00", 123456.0, u"12.35E+04"},
          {u"###.0E+0", 12345.0, u"12.3E+3"},
          {u"###.0E+0", 1000.0, u"1.0E+3"},
          // Only zeros fix the digits before the separator instead.
          {u"00.0E+0", 12345.0, u"12.3E+3"},
          {u"000.0E+0", 12345.0, u"123.5E+2"},
          {u"0.00E+00", 12345.0, u"1.23E+04"},
      },
      English());
}

TEST(TdxSpreadSheetNumberFormat, FractionalSecondsRoundToTheShownDigitsAndCarry) {
  const double tenOClock = 10.0 / 24;
  CheckTable(
      {
          {u"hh:mm:ss.00", tenOClock + 0.456 * kSecond, u"10:00:00.46"},
          {u"hh:mm:ss.00", tenOClock + 0.454 * kSecond, u"10:00:00.45"},
          {u"hh:mm:ss.0", tenOClock + 0.96 * kSecond, u"10:00:01.0"},
          {u"hh:mm:ss.000", tenOClock + 0.4566 * kSecond, u"10:00:00.457"},
          {u"hh:mm:ss.00", 11.0 / 24 - 0.004 * kSecond, u"11:00:00.00"},
          {u"mm:ss.0", 59.96 * kSecond, u"01:00.0"},
          {u"ss.00", 1.234 * kSecond, u"01.23"},
          {u"yyyy-mm-dd hh:mm:ss.0", 45001 - 0.04 * kSecond, u"2023-03-16 00:00:00.0"},
          {u"[h]:mm:ss.0", 26.0 / 24 - 0.03 * kSecond, u"26:00:00.0"},
          {u"[ss].00", 1.996 * kSecond, u"02.00"},
      },
      English());
}

TEST(TdxSpreadSheetNumberFormat, ZeroPaddingKeepsItsGroupSeparators) {
  CheckTable(
      {
          {u"00,000", 12.0, u"00,012"},
          {u"000,000", 1234.0, u"001,234"},
          {u"00,000,000", 1234.0, u"00,001,234"},
          {u"0,000.00", 5.5, u"0,005.50"},
          {u"00,000", 0.0, u"00,000"},
          {u"00,000", -12.0, u"-00,012"},
          {u"#,##0", 12.0, u"12"},
          {u"#,##0", 0.0, u"0"},
          {u"#,000", 5.0, u"005"},
          {u"#,##0.00", 1234.5, u"1,234.50"},
          {u"00,000", 1234567.0, u"1,234,567"},
      },
      English());
  EXPECT_EQ(Utf8(Show(u"00,000", 12.0, Russian())), "00\u00A0012");
}

TEST(TdxSpreadSheetNumberFormat, TheNegativeSectionOwnsTheSign) {
  CheckTable(
      {
          {u"[Red]General;[Blue]General", -25.0, u"25"},
          {u"[Red]General;[Blue]General", 25.0, u"25"},
          {u"General;General", -3.5, u"3.5"},
          {u"General;\"minus \"General", -0.125, u"minus 0.125"},
          {u"General;General;\"zero\"", -7.0, u"7"},
          {u"0.0;General", -1234567.0, u"1234567"},
          {u"[Red]General;[Blue]General", int64_t{-25}, u"25"},
          {u"General;General", int64_t{-9007199254740993}, u"9.0072E+15"},
      },
      English());
  const auto blue = FormatWith(u"[Red]General;[Blue]General", -25.0);
  EXPECT_EQ(blue.Color, 0xFF0000);
  EXPECT_EQ(FormatWith(u"[Red]General;[Blue]General", 25.0).Color, 0x0000FF);
}

TEST(TdxSpreadSheetNumberFormat, ATextSectionAfterTwoNumberSectionsLeavesZeroToTheFirst) {
  CheckTable(
      {
          {u"0.00;(0.00);@", 0.0, u"0.00"},
          {u"0.00;(0.00);@", -1.0, u"(1.00)"},
          {u"0.00;(0.00);@", 2.0, u"2.00"},
          {u"0.00;(0.00);@", u"abc", u"abc"},
          {u"0;-0;\"text:\"@", u"x", u"text:x"},
          {u"0;-0;\"text:\"@", 0.0, u"0"},
          {u"#,##0;[Red]-#,##0;@", 0.0, u"0"},
          {u"General;General;@", 0.0, u"0"},
          {u"0.0;@", -2.0, u"-2.0"},
          {u"0.0;@", 0.0, u"0.0"},
          {u"0.0;\"<\"@\">\"", u"t", u"<t>"},
          // A third number section still takes zero.
          {u"0.00;(0.00);\"zero\"", 0.0, u"zero"},
          {u"0;-0;\"zero\";@", 0.0, u"zero"},
      },
      English());
}

TEST(TdxSpreadSheetNumberFormat, ValuesThatCannotBeShownShowTheMark) {
  const struct {
    const Char* Code;
    double Value;
  } marks[] = {
      {u"0%", 1e308},         {u"0.00%", 1e307},       {u"0%", -1e308},      {u"# ?/?%", 1e308},
      {u"dd/mm/yyyy", 1e300}, {u"dd/mm/yyyy", -1e300}, {u"[h]:mm", 1e300},   {u"hh:mm:ss.00", -1e300},
      {u"yyyy", 3e6},         {u"[ss]", 1e300},        {u"mmmm", 2958466.0}, {u"h AM/PM", -1e-300},
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(Utf8(m.Code) + " with " + std::to_string(m.Value));
    const auto result = FormatWith(m.Code, m.Value);
    EXPECT_EQ(Utf8(result.Text), "#");
    EXPECT_TRUE(result.IsError);
  }
  const TestFormatSettings system1904(EnglishData(), TdxSpreadSheetDateTimeSystem::dts1904);
  for (double value : {1e300, -1e300}) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Utf8(Show(u"dd/mm/yyyy hh:mm", value, system1904)), "#");
  }
  // What can be shown still is.
  EXPECT_EQ(Utf8(Show(u"0%", 1e300)).size(), 304u);
  EXPECT_EQ(Utf8(Show(u"General", 1e300)), "1E+300");
  EXPECT_EQ(Utf8(Show(u"0.0E+0", 1e300)), "1.0E+300");
}

TEST(TdxSpreadSheetNumberFormat, FractionsMatchAnExhaustiveSearch) {
  uint64_t state = 987654321;
  for (int32_t digits = 1; digits <= 3; ++digits) {
    const String code =
        String(static_cast<size_t>(digits), u'?') + u"/" + String(static_cast<size_t>(digits), u'?');
    const int64_t limit = digits == 1 ? 9 : digits == 2 ? 99 : 999;
    for (int32_t i = 0; i < 400; ++i) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      double f = static_cast<double>(state >> 11) / 9007199254740992.0;
      if (i % 4 == 1) f *= 1e-2;
      if (i % 4 == 2) f = 1 - f * 1e-2;
      if (f < 0.001 || f > 0.999) continue;
      // The nearest of all fractions n/d with d up to the limit; ties keep the smaller d.
      int64_t bestN = 0, bestD = 1;
      long double bestError = f;
      for (int64_t d = 1; d <= limit; ++d) {
        const auto n = static_cast<int64_t>(std::llround(f * static_cast<double>(d)));
        const long double error = std::fabs(static_cast<long double>(n) / d - f);
        if (error < bestError) bestN = n, bestD = d, bestError = error;
      }
      if (bestN == 0 || bestN == bestD) continue;  // whole numbers show no fraction
      String shown = Show(code, f);
      shown.erase(0, shown.find_first_not_of(u' '));
      while (!shown.empty() && shown.back() == u' ') shown.pop_back();
      ASSERT_EQ(Utf8(shown), Utf8(platform::IntToStr(bestN) + u"/" + platform::IntToStr(bestD)))
          << Utf8(code) << " " << f;
    }
  }
}
