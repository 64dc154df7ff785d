#pragma once

#include <cstdint>

namespace platform {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond the int64 range give its bound, NaN gives 0.
int64_t RoundHalfEven(double AValue);
// Cuts toward zero; values beyond the int64 range give its bound, NaN gives 0.
int64_t Trunc(double AValue);
// Rounds half away from zero at ADigits decimals (ADigits may be negative: tens, hundreds...);
// the rounding formatting uses where a shown digit decides.
double RoundHalfAwayFromZero(double AValue, int32_t ADigits = 0);

// AValue * AMultiplier / ADivisor with the product held exactly, rounded half to even (the same
// rule as RoundHalfEven), saturated to 32 bits. A zero divisor raises ArgumentException.
int32_t MulDiv(int64_t AValue, int64_t AMultiplier, int64_t ADivisor);
// The same product rounded half away from zero, as the window system's MulDiv rounds (scaled
// pixels and colour weights that must match the drawings of other programs).
int32_t MulDivHalfAway(int64_t AValue, int64_t AMultiplier, int64_t ADivisor);
// The same product divided with truncation toward zero.
int32_t MulDivTrunc(int64_t AValue, int64_t AMultiplier, int64_t ADivisor);

}  // namespace platform
