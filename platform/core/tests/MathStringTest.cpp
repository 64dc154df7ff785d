/*
 * Pins down number rounding and text conversion at their edges: halves, range limits, NaN,
 * malformed UTF-8 and surrogates. The rounding functions differ in where a half goes, to the even
 * neighbour or away from zero, and the narrowing ones saturate instead of overflowing. The UTF-8
 * functions replace what they cannot convert and carry on, so their tests compare complete output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Math.h"
#include "platform/core/String.h"

using platform::FromUtf8;
using platform::ToUtf8;

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  // 0.49999999999999994 is the largest double below one half; adding 0.5 and cutting would wrongly
  // give 1. 4503599627370497 is 2^52 + 1, where doubles have no fraction left and adding 0.5 would
  // land on the next even number.
  const std::pair<double, int64_t> cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999999999999994, 0},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {4503599627370497.0, 4503599627370497},
      {1e18, 1000000000000000000},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(platform::RoundHalfEven(value), expected) << value;
  EXPECT_EQ(platform::RoundHalfEven(1e300), INT64_MAX);  // out of range saturates, no UB
  EXPECT_EQ(platform::RoundHalfEven(-1e300), INT64_MIN);
}

TEST(Trunc, CutsTowardZero) {
  EXPECT_EQ(platform::Trunc(2.9), 2);
  EXPECT_EQ(platform::Trunc(-2.9), -2);
  // NaN has no integer value, so zero is the agreed result; the conversions to int32_t below keep
  // the same rule.
  EXPECT_EQ(platform::Trunc(std::nan("")), 0);
}

TEST(SaturateToInt32, HoldsToTheRangeWhereTheCallerSaysHowAFractionGoes) {
  const std::pair<int64_t, int32_t> integers[] = {
      {0, 0},
      {INT32_MAX, INT32_MAX},
      {int64_t{INT32_MAX} + 1, INT32_MAX},
      {INT32_MIN, INT32_MIN},
      {int64_t{INT32_MIN} - 1, INT32_MIN},
      {INT64_MAX, INT32_MAX},
      {INT64_MIN, INT32_MIN},
  };
  for (const auto& [value, expected] : integers)
    EXPECT_EQ(platform::SaturateToInt32(value), expected) << value;

  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    double Value;
    int32_t Trunc;
    int32_t Round;
  };
  // 2147483646.6 shows the two apart at the limit: cutting gives INT32_MAX - 1, rounding gives
  // INT32_MAX. 2147483647.5 would round to 2147483648 and -2147483648.9 to -2147483649, so both
  // are held at the range.
  const TCase doubles[] = {
      {2.5, 2, 2},
      {3.5, 3, 4},
      {-2.5, -2, -2},
      {-2.7, -2, -3},
      {2147483646.6, INT32_MAX - 1, INT32_MAX},
      {2147483647.5, INT32_MAX, INT32_MAX},
      {-2147483648.9, INT32_MIN, INT32_MIN},
      {1e300, INT32_MAX, INT32_MAX},
      {-1e300, INT32_MIN, INT32_MIN},
      {inf, INT32_MAX, INT32_MAX},
      {-inf, INT32_MIN, INT32_MIN},
      {std::nan(""), 0, 0},
  };
  for (const TCase& c : doubles) {
    EXPECT_EQ(platform::TruncToInt32(c.Value), c.Trunc) << c.Value;
    EXPECT_EQ(platform::RoundToInt32(c.Value), c.Round) << c.Value;
  }
}

TEST(RoundHalfAwayFromZero, AtDigits) {
  EXPECT_EQ(platform::RoundHalfAwayFromZero(2.5), 3.0);
  EXPECT_EQ(platform::RoundHalfAwayFromZero(-2.5), -3.0);
  // Positive digits count decimals and negative ones powers of ten: 1250 at -2 is 12.5 hundreds,
  // which becomes 13 and so 1300. Results such as 1.3 have no exact double, hence the tolerant
  // comparison.
  EXPECT_DOUBLE_EQ(platform::RoundHalfAwayFromZero(1.25, 1), 1.3);
  EXPECT_DOUBLE_EQ(platform::RoundHalfAwayFromZero(1250.0, -2), 1300.0);
  EXPECT_DOUBLE_EQ(platform::RoundHalfAwayFromZero(-1249.0, -2), -1200.0);
}

TEST(Utf8, RoundTripsIncludingSurrogatePairs) {
  // The characters need 1, 2, 2, 3, 4 and 1 bytes in UTF-8, so each encoded length is covered.
  const String text = u"A\u00E9\u0416\u20AC\U0001F600z";
  const std::string utf8 = ToUtf8(text);
  EXPECT_EQ(utf8, "A\xC3\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(FromUtf8(utf8), text);
  EXPECT_EQ(FromUtf8("\xF0\x9F\x98\x80").size(), 2u);  // one code point, two UTF-16 units
}

// A cut-off but valid beginning such as E2 82 becomes one replacement character, while bytes that
// cannot start or continue a sequence get one each, so E0 80 80 gives three. In the ToUtf8 check
// the literal is split before b, because b is a hex digit and would be drawn into the \xBD escape.
TEST(Utf8, IllFormedInputBecomesReplacementCharacters) {
  const std::pair<std::string, String> cases[] = {
      {"a\x80z", u"a\uFFFDz"},                            // stray continuation byte
      {"a\xC3", u"a\uFFFD"},                              // truncated at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong form
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xE2\x82z", u"\uFFFDz"},                          // truncated sequence, then ASCII
      {"\xFF", u"\uFFFD"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(FromUtf8(input), expected);
  // Unpaired surrogates have no UTF-8 form.
  EXPECT_EQ(ToUtf8(String(u"a") + Char(0xD800) + u"b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(ToUtf8(String(1, Char(0xDC00))), "\xEF\xBF\xBD");
}

TEST(StringHelpers, IntegersAndTrim) {
  // The magnitude of INT64_MIN does not fit int64_t, so simply negating it before printing would
  // overflow.
  EXPECT_EQ(platform::IntToStr(INT64_MIN), u"-9223372036854775808");
  EXPECT_EQ(platform::IntToStr(0), u"0");
  EXPECT_EQ(platform::UIntToStr(UINT64_MAX), u"18446744073709551615");
  EXPECT_EQ(platform::IntToHex(255, 4), u"00FF");
  // The digit count is a minimum: it pads 255 to 00FF but does not cut ABCDEF down to two.
  EXPECT_EQ(platform::IntToHex(0xABCDEF, 2), u"ABCDEF");
  EXPECT_EQ(platform::Trim(u" \t x y \r\n"), u"x y");
  EXPECT_EQ(platform::TrimLeft(u"  x "), u"x ");
  EXPECT_EQ(platform::TrimRight(u"  x "), u"  x");
  EXPECT_EQ(platform::Trim(u"   "), u"");
  EXPECT_EQ(platform::StringToAscii(u"a\u00E9b"), "a?b");
  EXPECT_EQ(platform::AsciiToString("key"), u"key");
}
