/*
 * Checks value * multiplier / divisor with an int32_t result under three rules: halves to even,
 * halves away from zero, and cut toward zero. Small tables cover signs and ties, then extreme
 * operands show that the product is not truncated and that the result saturates. A zero divisor
 * raises ArgumentException in each of the three functions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"

TEST(MulDiv, RoundsHalvesToEvenLikeRoundHalfEven) {
  struct Case {
    int64_t Value, Multiplier, Divisor;
    int32_t Rounded, Truncated;
  };
  const Case cases[] = {
      {14, 96, 72, 19, 18},                     // 18.67
      {5, 1, 2, 2, 2},                          // 2.5 -> 2
      {7, 1, 2, 4, 3},                          // 3.5 -> 4
      {-5, 1, 2, -2, -2},                       // -2.5 -> -2
      {-7, 1, 2, -4, -3},                       // -3.5 -> -4
      {7, 1, -2, -4, -3},                       // the divisor's sign counts too
      {-7, -1, -2, -4, -3}, {10, 3, 4, 8, 7},   // 7.5 -> 8
      {1, 1, 3, 0, 0},      {-2, 1, 3, -1, 0},  // -0.67
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Value << " * " << c.Multiplier << " / " << c.Divisor);
    EXPECT_EQ(platform::MulDiv(c.Value, c.Multiplier, c.Divisor), c.Rounded);
    // The rule is checked a second time through double arithmetic. The products here are small
    // enough to be exact, and a quotient ending in .5 is exact too, so a tie is seen as a tie.
    EXPECT_EQ(platform::MulDiv(c.Value, c.Multiplier, c.Divisor),
              platform::RoundHalfEven(static_cast<double>(c.Value * c.Multiplier) / c.Divisor));
    EXPECT_EQ(platform::MulDivTrunc(c.Value, c.Multiplier, c.Divisor), c.Truncated);
  }
}

TEST(MulDiv, HalfAwayRoundsHalvesAwayFromZero) {
  struct Case {
    int64_t Value, Multiplier, Divisor;
    int32_t Rounded;
  };
  // 255 * 50 / 100 is 127.5 and gives 128; 5 / 2 gives 3 here where MulDiv gives 2. With one
  // negative operand the tie moves down, -2.5 to -3.
  const Case cases[] = {
      {5, 1, 2, 3},     {-5, 1, 2, -3}, {5, 1, -2, -3}, {7, 1, 2, 4},
      {14, 96, 72, 19}, {1, 1, 3, 0},   {-2, 1, 3, -1}, {255, 50, 100, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Value << " * " << c.Multiplier << " / " << c.Divisor);
    EXPECT_EQ(platform::MulDivHalfAway(c.Value, c.Multiplier, c.Divisor), c.Rounded);
  }
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(platform::MulDivHalfAway(kMax, kMax, kMax), kMax);
  EXPECT_THROW(platform::MulDivHalfAway(1, 1, 0), platform::ArgumentException);
}

TEST(MulDiv, HoldsTheProductExactlyAndSaturates) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(platform::MulDiv(kMax, kMax, kMax), kMax);  // the product needs 62 bits
  // 4 * 2147483647 is 8589934588, beyond int32_t, so the result is held at the maximum; the
  // negated value ends at the minimum.
  EXPECT_EQ(platform::MulDiv(kMax, 4, 1), kMax);
  EXPECT_EQ(platform::MulDiv(-static_cast<int64_t>(kMax), 4, 1), std::numeric_limits<int32_t>::min());
  // The product needs 126 bits, so a 64-bit intermediate would overflow before the division brings
  // it back to INT64_MAX, which is then held at kMax.
  EXPECT_EQ(platform::MulDivTrunc(INT64_MAX, INT64_MAX, INT64_MAX), kMax);
}

TEST(MulDiv, AZeroDivisorIsRefused) {
  EXPECT_THROW(platform::MulDiv(1, 2, 0), platform::ArgumentException);
  EXPECT_THROW(platform::MulDivTrunc(1, 2, 0), platform::ArgumentException);
}
