#include "platform/core/Math.h"

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {

// Out-of-range values saturate instead of invoking undefined behaviour in the cast.
int64_t SaturateToInt64(double AValue) {
  if (std::isnan(AValue)) return 0;
  if (AValue >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (AValue < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(AValue);
}

using int128 = __int128;

int32_t SaturateWideToInt32(int128 AValue) {
  if (AValue > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (AValue < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(AValue);
}

void CheckDivisor(int64_t ADivisor) {
  if (ADivisor == 0) throw ArgumentException(u"MulDiv: the divisor is zero");
}

// AValue * AMultiplier / ADivisor with the product held exactly, a half rounded to even or away
// from zero, saturated to 32 bits.
int32_t RoundedQuotient(int64_t AValue, int64_t AMultiplier, int64_t ADivisor, bool AHalfToEven) {
  CheckDivisor(ADivisor);
  const int128 product = static_cast<int128>(AValue) * AMultiplier;
  int128 quotient = product / ADivisor;
  const int128 remainder = product % ADivisor;
  const int128 twiceRemainder = remainder < 0 ? -2 * remainder : 2 * remainder;
  const int128 divisor = ADivisor < 0 ? -static_cast<int128>(ADivisor) : ADivisor;
  // The exact quotient lies beyond the truncated one, on the side of the product's sign.
  const int128 away = (product < 0) != (ADivisor < 0) ? -1 : 1;
  const bool half = twiceRemainder == divisor;
  if (twiceRemainder > divisor || (half && (!AHalfToEven || quotient % 2 != 0))) quotient += away;
  return SaturateWideToInt32(quotient);
}

}  // namespace

int32_t MulDiv(int64_t AValue, int64_t AMultiplier, int64_t ADivisor) {
  return RoundedQuotient(AValue, AMultiplier, ADivisor, /*AHalfToEven=*/true);
}

int32_t MulDivHalfAway(int64_t AValue, int64_t AMultiplier, int64_t ADivisor) {
  return RoundedQuotient(AValue, AMultiplier, ADivisor, /*AHalfToEven=*/false);
}

int32_t MulDivTrunc(int64_t AValue, int64_t AMultiplier, int64_t ADivisor) {
  CheckDivisor(ADivisor);
  return SaturateWideToInt32(static_cast<int128>(AValue) * AMultiplier / ADivisor);
}

int64_t RoundHalfEven(double AValue) {
  // nearbyint under the default rounding mode is exact round-half-even on doubles; floor/+0.5
  // tricks lose on values like 0.49999999999999994.
  return SaturateToInt64(std::nearbyint(AValue));
}

int64_t Trunc(double AValue) { return SaturateToInt64(std::trunc(AValue)); }

double RoundHalfAwayFromZero(double AValue, int32_t ADigits) {
  if (!std::isfinite(AValue)) return AValue;
  if (ADigits > 300 || ADigits < -300) return ADigits > 0 ? AValue : 0.0;
  const double factor = std::pow(10.0, std::abs(ADigits));
  // Scale, round and scale back; positive digits multiply, negative divide.
  double scaled = ADigits >= 0 ? AValue * factor : AValue / factor;
  if (!std::isfinite(scaled)) return AValue;
  scaled = std::round(scaled);
  return ADigits >= 0 ? scaled / factor : scaled * factor;
}

}  // namespace platform
