#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>

namespace platform {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond the int64 range give its bound, NaN gives 0.
int64_t RoundHalfEven(double AValue);
// Cuts toward zero; values beyond the int64 range give its bound, NaN gives 0.
int64_t Trunc(double AValue);
// Rounds half away from zero at ADigits decimals (ADigits may be negative: tens, hundreds...);
// the rounding formatting uses where a shown digit decides.
double RoundHalfAwayFromZero(double AValue, int32_t ADigits = 0);

// Held to the int32 range: sums, differences and products of 32-bit values are taken in 64 bits
// and brought back here, so that a value read from a file never wraps.
constexpr int32_t SaturateToInt32(int64_t AValue) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(AValue, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
// A fraction has no place here: TruncToInt32 or RoundToInt32 say where it goes.
template <std::floating_point T>
int32_t SaturateToInt32(T) = delete;
// Cut toward zero, held to the int32 range; NaN gives 0, infinities the range's ends.
inline int32_t TruncToInt32(double AValue) { return SaturateToInt32(Trunc(AValue)); }
// Halves to the even neighbour, held to the int32 range; NaN gives 0, infinities the range's ends.
inline int32_t RoundToInt32(double AValue) { return SaturateToInt32(RoundHalfEven(AValue)); }

// AValue * AMultiplier / ADivisor with the product held exactly, rounded half to even (the same
// rule as RoundHalfEven), saturated to 32 bits. A zero divisor raises ArgumentException.
int32_t MulDiv(int64_t AValue, int64_t AMultiplier, int64_t ADivisor);
// The same product rounded half away from zero, as the window system's MulDiv rounds (scaled
// pixels and colour weights that must match the drawings of other programs).
int32_t MulDivHalfAway(int64_t AValue, int64_t AMultiplier, int64_t ADivisor);
// The same product divided with truncation toward zero.
int32_t MulDivTrunc(int64_t AValue, int64_t AMultiplier, int64_t ADivisor);

}  // namespace platform
