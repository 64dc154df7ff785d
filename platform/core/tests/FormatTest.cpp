/*
 * Checks Format by comparing its whole output with literal text, mostly row by row from tables.
 * Settings built on FormatSettings::Invariant() are passed in where separators or currency matter,
 * so those results do not hang on the machine's locale. One test turns to failure and expects a
 * ConvertException that carries the complete format text. The last one follows doubles past 17
 * digits, where their binary value shows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/testing/TestSupport.h"

using platform::ConvertException;
using platform::Format;
using platform::FormatSettings;

namespace {

// Currency format 0 sets the symbol directly before a positive number, so 1234.5 gives $1,234.50.
// Negative format 0 uses brackets instead of a minus, so -5.0 gives ($5.00).
FormatSettings UsSettings() {
  FormatSettings s = FormatSettings::Invariant();
  s.CurrencyString = u"$";
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 0;
  s.CurrencyDecimals = 2;
  return s;
}

// Both separators and the symbol differ from the US ones, so a hard-coded point or comma would
// show up. Negative format 8 gives minus, number, space, symbol.
FormatSettings RussianLikeSettings() {
  FormatSettings s = FormatSettings::Invariant();
  s.DecimalSeparator = u',';
  s.ThousandSeparator = u'\u00A0';
  s.CurrencyString = u"\u20BD";
  s.CurrencyFormat = 3;
  s.NegCurrFormat = 8;
  return s;
}

}  // namespace

TEST(Format, SpecifiersTable) {
  const FormatSettings us = UsSettings();
  struct Case {
    String Expected;
    String Actual;
  };
  // The calls run while the array is built, so an exception in one row ends the test before any
  // comparison. An explicit index also moves the running one: in %1:s %s %0:s the middle %s takes
  // argument 2, giving b c a. A star consumes an argument first, and a negative width from it
  // left-aligns. The argument's own size decides the hex width, so -1 gives 8 digits as int32_t
  // and 16 as int64_t. For %e the precision counts significant digits: %.3e of 1234.5678 is
  // 1.23E+003.
  const Case cases[] = {
      {u"42", Format(u"%d", {42}, us)},
      {u"-42", Format(u"%d", {-42}, us)},
      {u"   42", Format(u"%5d", {42}, us)},
      {u"42   |", Format(u"%-5d|", {42}, us)},
      {u"-00012", Format(u"%.5d", {-12}, us)},
      {u"  00012", Format(u"%7.5d", {12}, us)},
      {u"9223372036854775807", Format(u"%d", {INT64_MAX}, us)},
      {u"-9223372036854775808", Format(u"%d", {INT64_MIN}, us)},
      {u"4294967295", Format(u"%u", {int32_t{-1}}, us)},
      {u"FF", Format(u"%x", {255}, us)},
      {u"00FF", Format(u"%.4X", {255}, us)},
      {u"FFFFFFFF", Format(u"%x", {int32_t{-1}}, us)},
      {u"FFFFFFFFFFFFFFFF", Format(u"%x", {int64_t{-1}}, us)},
      {u"abc", Format(u"%s", {u"abc"}, us)},
      {u"ab", Format(u"%.2s", {u"abc"}, us)},
      {u"  abc", Format(u"%5s", {u"abc"}, us)},
      {u"abc  |", Format(u"%-5s|", {u"abc"}, us)},
      {u"abc", Format(u"%2s", {u"abc"}, us)},
      {u"[x]", Format(u"[%s]", {Char(u'x')}, us)},
      {u"7", Format(u"%d", {7LL}, us)},
      {u"b a", Format(u"%1:s %0:s", {u"a", u"b"}, us)},
      {u"b c a", Format(u"%1:s %s %0:s", {u"a", u"b", u"c"}, us)},
      {u"   42", Format(u"%*d", {5, 42}, us)},
      {u"b", Format(u"%*:s", {2, u"a", u"b"}, us)},
      {u"42   |", Format(u"%-*d|", {5, 42}, us)},
      {u"42   |", Format(u"%*d|", {-5, 42}, us)},
      {u"abc", Format(u"%.*s", {-1, u"abc"}, us)},
      {u"3.142", Format(u"%.*f", {3, 3.14159}, us)},
      {u"100%", Format(u"%d%%", {100}, us)},
      {u"%", Format(u"%%", {}, us)},
      {u"1.23456780000000E+003", Format(u"%e", {1234.5678}, us)},
      {u"1.23E+003", Format(u"%.3e", {1234.5678}, us)},
      {u"-1.50E-010", Format(u"%.3e", {-1.5e-10}, us)},
      {u"3.14", Format(u"%f", {3.14159}, us)},
      {u"3", Format(u"%.0f", {2.5}, us)},
      {u"0.13", Format(u"%.2f", {0.125}, us)},
      {u"2.67", Format(u"%.2f", {2.675}, us)},  // 2.675 is 2.67499999... in binary
      {u"100000000000000000.00", Format(u"%f", {1e17}, us)},
      {u"  1.50", Format(u"%6.2f", {1.5}, us)},
      {u"0.5", Format(u"%g", {0.5}, us)},
      {u"1234.5", Format(u"%g", {1234.5}, us)},
      {u"1E020", Format(u"%g", {1e20}, us)},
      {u"1.23E003", Format(u"%.3g", {1234.5}, us)},
      {u"1,234,567.89", Format(u"%n", {1234567.891}, us)},
      {u"-999.0", Format(u"%.1n", {-999.0}, us)},
      {u"$1,234.50", Format(u"%m", {1234.5}, us)},
      {u"($5.00)", Format(u"%m", {-5.0}, us)},
      {u"$5", Format(u"%.0m", {5.0}, us)},
      {u"NAN", Format(u"%f", {std::numeric_limits<double>::quiet_NaN()}, us)},
      {u"-INF", Format(u"%e", {-std::numeric_limits<double>::infinity()}, us)},
      {String(sizeof(void*) * 2, u'0'), Format(u"%p", {static_cast<const void*>(nullptr)}, us)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Actual, c.Expected);
}

TEST(Format, PointerIsFixedWidthUpperHex) {
  // The address is made from a number and is only printed, not dereferenced.
  const void* pointer = reinterpret_cast<const void*>(uintptr_t{0xABCDEF});
  const String text = Format(u"%p", {pointer});
  EXPECT_EQ(text.size(), sizeof(void*) * 2);
  // Just the last six digits are compared because the number of leading zeros depends on the
  // pointer size: ten with 8-byte pointers, two with 4-byte ones.
  EXPECT_EQ(text.substr(text.size() - 6), u"ABCDEF");
}

TEST(Format, UsesTheSettingsSeparators) {
  const FormatSettings ru = RussianLikeSettings();
  EXPECT_EQ(Format(u"%.2f", {1.5}, ru), u"1,50");
  EXPECT_EQ(Format(u"%n", {1234.5}, ru), u"1\u00A0234,50");
  EXPECT_EQ(Format(u"%m", {-1234.5}, ru), u"-1\u00A0234,50 \u20BD");
  EXPECT_EQ(Format(u"%g", {0.25}, ru), u"0,25");
}

// Each call sits in a lambda so that it runs inside the throw check and not while the table is
// built. Arguments are not converted to suit a specifier: 1.5 is refused for %d and 7 for %f. A
// star needs an integer, and INT64_MIN is refused as a width; it has no positive counterpart in 64
// bits.
TEST(Format, BadSpecifierOrArgumentRaisesWithTheFormatText) {
  const std::pair<String, std::function<String()>> cases[] = {
      {u"%d", [] { return Format(u"%d", {1.5}); }},
      {u"%d", [] { return Format(u"%d", {}); }},
      {u"%s", [] { return Format(u"%s", {7}); }},
      {u"%f", [] { return Format(u"%f", {7}); }},
      {u"%p", [] { return Format(u"%p", {7}); }},
      {u"%s and %s", [] { return Format(u"%s and %s", {u"one"}); }},
      {u"%3:s",
       [] {
         return Format(u"%3:s", {u"a", u"b"});
       }},
      {u"%*d",
       [] {
         return Format(u"%*d", {u"x", 1});
       }},
      {u"abc %", [] { return Format(u"abc %", {1}); }},
      {u"%5", [] { return Format(u"%5", {1}); }},
      {u"%z", [] { return Format(u"%z", {1}); }},
      {u"%99999999d", [] { return Format(u"%99999999d", {1}); }},
      {u"%*d",
       [] {
         return Format(u"%*d", {INT64_MIN, 1});
       }},
  };
  for (const auto& [text, call] : cases) {
    SCOPED_TRACE(platform::ToUtf8(text));
    EXPECT_THROW_MESSAGE(call(), ConvertException,
                         u"Format '" + text + u"' invalid or incompatible with argument");
  }
}

TEST(Format, ManyDigitsAreTheTrueDigitsOfTheDouble) {
  const FormatSettings& inv = FormatSettings::Invariant();
  struct Case {
    // This field hides platform::Format only inside the struct, so the call in the loop below
    // still reaches the function.
    const char16_t* Format;
    double Value;
    const char16_t* Expected;
  };
  // %.18e prints one digit before the point and 17 after it, so 0.1 ends in the 6 of its binary
  // value; %.17e rounds one place earlier and ends in 1. 0.125 is an exact half and becomes 0.13,
  // while 0.145 is stored slightly below the half and becomes 0.14.
  const Case table[] = {
      {u"%.18e", 0.1, u"1.00000000000000006E-001"},
      {u"%.18e", 2.0 / 3.0, u"6.66666666666666630E-001"},
      {u"%.18e", 123456.789, u"1.23456789000000004E+005"},
      {u"%.18e", 1e22, u"1.00000000000000000E+022"},  // exact: its zeros are true
      {u"%.18f", 0.1, u"0.100000000000000006"},
      {u"%.18f", 1.0 / 3.0, u"0.333333333333333315"},
      {u"%.18f", 12345.678, u"12345.677999999999883585"},
      {u"%.18f", -123456.789, u"-123456.789000000004307367"},
      {u"%.18n", 12345.678, u"12,345.677999999999883585"},
      // Up to 17 digits the value reads as typed and halves round away from zero.
      {u"%.2f", 0.125, u"0.13"},
      {u"%.2f", 0.145, u"0.14"},
      {u"%.17e", 0.1, u"1.0000000000000001E-001"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(platform::ToUtf8(c.Format));
    EXPECT_EQ(platform::ToUtf8(Format(c.Format, {c.Value}, inv)), platform::ToUtf8(c.Expected)) << c.Value;
  }
}
