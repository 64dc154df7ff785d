#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/testing/ProcessLocaleScope.h"
#include "platform/testing/TestSupport.h"

using platform::ConvertException;
using platform::FloatFormat;
using platform::FloatToStr;
using platform::FloatToStrF;
using platform::FormatSettings;

TEST(FloatToStr, GeneralFormatTable) {
  const FormatSettings& inv = FormatSettings::Invariant();
  const std::pair<double, String> cases[] = {
      {0.0, u"0"},
      {1.0, u"1"},
      {0.1, u"0.1"},
      {1.0 / 3.0, u"0.333333333333333"},
      {2.0 / 3.0, u"0.666666666666667"},
      {1e15, u"1E15"},
      {123456789012345.0, u"123456789012345"},
      {999999999999999.0, u"999999999999999"},
      {9999999999999999.0, u"1E16"},
      {1e-5, u"1E-5"},
      {0.0001, u"0.0001"},
      {0.00012345, u"0.00012345"},
      {-2.5, u"-2.5"},
      {1.5e20, u"1.5E20"},
      {-1.25e-7, u"-1.25E-7"},
      {100.0, u"100"},
      {0.1 + 0.2, u"0.3"},
      {1e100, u"1E100"},
      {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
      {std::numeric_limits<double>::infinity(), u"INF"},
      {-std::numeric_limits<double>::infinity(), u"-INF"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(FloatToStr(value, inv), expected) << value;
}

TEST(FloatToStr, UsesTheDecimalSeparator) {
  FormatSettings s = FormatSettings::Invariant();
  s.DecimalSeparator = u',';
  EXPECT_EQ(FloatToStr(-2.5, s), u"-2,5");
  EXPECT_EQ(FloatToStr(1.5e20, s), u"1,5E20");
}

// A program on a Russian desktop runs under a C library locale whose printf writes "1,5": the
// digits of a number never come from it, only the separators of the settings given.
TEST(FloatToStr, TheProcessLocaleNeverReachesTheText) {
  TdxProcessLocaleScope russian(kRussianProcessLocale);
  if (!russian.Active())
    GTEST_SKIP() << "the locale ru_RU.UTF-8 is not installed (./build.sh deps generates it)";
  const FormatSettings& inv = FormatSettings::Invariant();
  const FormatSettings ru = FormatSettings::ForLocale(1049);
  const struct {
    double Value;
    const FormatSettings& Settings;
    String Expected;
  } cases[] = {
      {1, inv, u"1"},        {1, ru, u"1"},
      {12, ru, u"12"},       {1.5, inv, u"1.5"},
      {-2.25, ru, u"-2,25"}, {1.5e20, inv, u"1.5E20"},
      {1e-5, inv, u"1E-5"},  {0.1 + 0.2, inv, u"0.3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::ToUtf8(FloatToStr(c.Value, c.Settings)), platform::ToUtf8(c.Expected)) << c.Value;
  EXPECT_EQ(FloatToStrF(0.125, FloatFormat::Fixed, 15, 2, inv), u"0.13");
  EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Number, 15, 1, inv), u"1,234.5");
  EXPECT_EQ(FloatToStrF(1.0 / 3, FloatFormat::Fixed, 18, 20, inv), u"0.333333333333333315");
  EXPECT_EQ(platform::StrToFloat(u"2.5", inv), 2.5);
  EXPECT_EQ(platform::StrToFloat(u"2,5", ru), 2.5);
}

TEST(FloatToStrF, FormatsTable) {
  const FormatSettings& inv = FormatSettings::Invariant();
  struct Case {
    double Value;
    FloatFormat Kind;
    int32_t Precision, Digits;
    String Expected;
  };
  const Case cases[] = {
      {1234.5678, FloatFormat::General, 6, 0, u"1234.57"},
      {1234567.0, FloatFormat::General, 4, 2, u"1.235E06"},
      {1234.5678, FloatFormat::Exponent, 4, 2, u"1.235E+03"},
      {0.0, FloatFormat::Exponent, 3, 0, u"0.00E+0"},
      {1234.5678, FloatFormat::Fixed, 15, 2, u"1234.57"},
      {-0.5, FloatFormat::Fixed, 15, 0, u"-1"},
      {1234567.0, FloatFormat::Fixed, 4, 2, u"1.235E6"},  // more integer digits than the precision
      {1234567.125, FloatFormat::Number, 15, 2, u"1,234,567.13"},
      {123.0, FloatFormat::Number, 15, 0, u"123"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.Value, c.Kind, c.Precision, c.Digits, inv), c.Expected) << c.Value;
}

TEST(FloatToStrF, CurrencyFollowsTheSettings) {
  FormatSettings s = FormatSettings::Invariant();
  s.CurrencyString = u"EUR";
  s.CurrencyFormat = 3;
  s.NegCurrFormat = 8;
  EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Currency, 15, 2, s), u"1,234.50 EUR");
  EXPECT_EQ(FloatToStrF(-1234.5, FloatFormat::Currency, 15, 2, s), u"-1,234.50 EUR");
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 1;
  s.CurrencyString = u"$";
  EXPECT_EQ(FloatToStrF(-3.0, FloatFormat::Currency, 15, 2, s), u"-$3.00");
}

TEST(StrToFloat, AcceptsTheSettingsDecimalSeparatorOnly) {
  FormatSettings ru = FormatSettings::Invariant();
  ru.DecimalSeparator = u',';
  ru.ThousandSeparator = u'\u00A0';
  const std::pair<String, double> good[] = {
      {u"1,5", 1.5},   {u"  -2,25  ", -2.25}, {u"+3", 3.0}, {u"1,5E3", 1500.0},
      {u"1e-2", 0.01}, {u",5", 0.5},          {u"5,", 5.0}, {u"1e-400", 0.0},
  };
  for (const auto& [text, value] : good) {
    double parsed = -1;
    EXPECT_TRUE(platform::TryStrToFloat(text, parsed, ru)) << platform::ToUtf8(text);
    EXPECT_DOUBLE_EQ(parsed, value) << platform::ToUtf8(text);
  }
  const String bad[] = {u"1.5", u"1\u00A0000,5", u"",      u"  ",  u"abc", u"1,5x", u"1e", u"-",
                        u",",   u"1e400",        u"1,5,3", u"NAN", u"INF", u"1 5"};
  for (const String& text : bad) {
    double parsed = 42;
    EXPECT_FALSE(platform::TryStrToFloat(text, parsed, ru)) << platform::ToUtf8(text);
    EXPECT_EQ(parsed, 42) << "a failed parse leaves the output alone";
  }
  EXPECT_THROW_MESSAGE(platform::StrToFloat(u"12abc", ru), ConvertException,
                       u"'12abc' is not a valid floating point value");
  EXPECT_DOUBLE_EQ(platform::StrToFloat(u"1.5", FormatSettings::Invariant()), 1.5);
}

TEST(StrToInt, DecimalHexSignAndOverflow) {
  const std::pair<String, int64_t> good64[] = {
      {u"0", 0},
      {u"-17", -17},
      {u"+17", 17},
      {u"  12", 12},
      {u"$FF", 255},
      {u"0x1f", 31},
      {u"-$10", -16},
      {u"9223372036854775807", INT64_MAX},
      {u"-9223372036854775808", INT64_MIN},
      {u"$FFFFFFFFFFFFFFFF", -1},
  };
  for (const auto& [text, value] : good64)
    EXPECT_EQ(platform::StrToInt64(text), value) << platform::ToUtf8(text);
  for (const String text :
       {u"", u"12 ", u"1.5", u"abc", u"$", u"0x", u"9223372036854775808", u"$1FFFFFFFFFFFFFFFF"}) {
    int64_t value = 5;
    EXPECT_FALSE(platform::TryStrToInt64(text, value)) << platform::ToUtf8(text);
  }
  EXPECT_EQ(platform::StrToInt(u"2147483647"), INT32_MAX);
  EXPECT_EQ(platform::StrToInt(u"-2147483648"), INT32_MIN);
  EXPECT_EQ(platform::StrToInt(u"$FFFFFFFF"), -1);
  int32_t value = 0;
  EXPECT_FALSE(platform::TryStrToInt(u"2147483648", value));
  EXPECT_FALSE(platform::TryStrToInt(u"$100000000", value));
  EXPECT_THROW_MESSAGE(platform::StrToInt(u"x1"), ConvertException, u"'x1' is not a valid integer value");
}

TEST(FormatSettings, LocalesFromIcu) {
  const FormatSettings ru = FormatSettings::ForLocale(1049);
  EXPECT_EQ(ru.LocaleId, 1049u);
  EXPECT_EQ(ru.DecimalSeparator, u',');
  EXPECT_EQ(ru.DateSeparator, u'.');
  EXPECT_EQ(ru.ShortDateFormat, u"dd.MM.yyyy");
  EXPECT_EQ(ru.ListSeparator, u';');
  EXPECT_EQ(ru.LongMonthNames[0].substr(1), u"\u043D\u0432\u0430\u0440\u044C");  // [Яя]нварь

  const FormatSettings us = FormatSettings::ForLocale(1033);
  EXPECT_EQ(us.DecimalSeparator, u'.');
  EXPECT_EQ(us.ThousandSeparator, u',');
  EXPECT_EQ(us.ShortDateFormat, u"M/d/yyyy");
  EXPECT_EQ(us.CurrencyString, u"$");
  EXPECT_EQ(us.LongDayNames[0], u"Sunday");

  const FormatSettings de = FormatSettings::ForLocale(1031);
  EXPECT_EQ(de.DecimalSeparator, u',');
  EXPECT_EQ(de.ThousandSeparator, u'.');
  EXPECT_EQ(de.DateSeparator, u'.');
  EXPECT_EQ(de.CurrencyFormat, 3);

  const FormatSettings gb = FormatSettings::ForLocale(2057);
  EXPECT_EQ(gb.ShortDateFormat, u"dd/MM/yyyy");

  const FormatSettings unknown = FormatSettings::ForLocale(0x12345);
  EXPECT_EQ(unknown.LocaleId, FormatSettings::Invariant().LocaleId);
  EXPECT_EQ(unknown.DecimalSeparator, u'.');
}

TEST(FormatSettings, InvariantNamesAndSetDefault) {
  const FormatSettings& inv = FormatSettings::Invariant();
  EXPECT_EQ(inv.LongMonthNames[11], u"December");
  EXPECT_EQ(inv.ShortDayNames[6], u"Sat");

  const FormatSettings saved = FormatSettings::Default();
  FormatSettings comma = inv;
  comma.DecimalSeparator = u',';
  FormatSettings::SetDefault(comma);
  EXPECT_EQ(FloatToStr(0.5), u"0,5");
  FormatSettings::SetDefault(saved);
  EXPECT_EQ(FormatSettings::Default().DecimalSeparator, saved.DecimalSeparator);
}

TEST(FormatSettings, FromEnvironmentTakesTheFirstSetVariable) {
  struct Case {
    const char* All;
    const char* Numeric;
    const char* Lang;
    uint32_t Expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "ru_RU.UTF-8", 1049},  {nullptr, "de_DE.utf8", "ru_RU.UTF-8", 1031},
      {"C", "de_DE.utf8", "ru_RU.UTF-8", 1033}, {nullptr, nullptr, nullptr, 1033},
      {nullptr, nullptr, "POSIX", 1033},        {nullptr, nullptr, "xx_YY.UTF-8", 1033},
      {nullptr, nullptr, "fr", 1036},           {"", nullptr, "en_GB.UTF-8@euro", 2057},
  };
  TdxLocaleEnvironmentScope environment;
  for (const Case& c : cases) {
    environment.Set(c.All, c.Numeric, c.Lang);
    const FormatSettings s = FormatSettings::FromEnvironment();
    EXPECT_EQ(s.LocaleId, c.Expected) << (c.Lang ? c.Lang : "-");
    // Settings under a locale id carry that locale's currency symbol, also as a fallback.
    EXPECT_EQ(s.CurrencyString, FormatSettings::ForLocale(c.Expected).CurrencyString)
        << (c.Lang ? c.Lang : "-");
    if (c.Expected == 1033) {
      EXPECT_EQ(s.DecimalSeparator, u'.');
      EXPECT_EQ(s.CurrencyString, u"$");
      EXPECT_EQ(s.CurrencyFormat, FormatSettings::ForLocale(1033).CurrencyFormat);
      EXPECT_EQ(s.NegCurrFormat, FormatSettings::ForLocale(1033).NegCurrFormat);
    }
  }
}
