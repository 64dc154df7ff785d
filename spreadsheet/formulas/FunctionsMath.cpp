// Math and trigonometry: single-value functions, the rounding family, combinatorics, radix
// conversions and MMULT.

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"

using platform::Variant;
using platform::VariantType;
using namespace dxFunctions;

namespace {

// Worksheet functions that read arguments from a token list, check the domain in double, compute
// mostly in long double, and report either one value or one error code through Sender. Simple
// one-argument functions pass a lambda to Unary or UnaryFloat, while the rounding entry points
// choose a mode or direction and hand over to a shared core. RoundToDigits offers nearest rounding
// to callers that have no Sender. The random functions share one generator, and the radix
// functions share one digit table. After an error is set the function returns at once, so no value
// follows it.
constexpr long double kPi = 3.1415926535897932385L;

// Zero gives 0, so products that use the sign as a factor vanish and steps that add it do nothing.
double Sign(double AValue) { return AValue > 0 ? 1 : (AValue < 0 ? -1 : 0); }

// One argument read as number, then AProc; AProc returns false to leave its own error.
template <typename TProc>
void Unary(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, TProc AProc) {
  double x = 0;
  if (!ReadNumber(Sender, AParams, 0, x)) return;
  AProc(x);
}

// A float result, or AError when the argument is outside the domain.
template <typename TFunc>
void UnaryFloat(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, TFunc AFunc,
                bool (*AInvalid)(double) = nullptr, EC AError = EC::ecNUM) {
  Unary(Sender, AParams, [&](double x) {
    // The domain test sees the original double, before widening. Without a predicate every number
    // that was read reaches AFunc.
    if (AInvalid != nullptr && AInvalid(x)) {
      Sender.SetError(AError);
      return;
    }
    PushFloat(Sender, static_cast<double>(AFunc(static_cast<long double>(x))));
  });
}

// 10^ADigits by repeated multiplication in extended precision; false when it overflows.
bool ScaleFactor(int64_t ADigits, long double& AFactor) {
  long double factor = 1;
  const int64_t count = ADigits < 0 ? -ADigits : ADigits;
  for (int64_t i = 0; i < count; ++i) {
    factor *= 10;
    if (!std::isfinite(factor)) return false;
  }
  AFactor = ADigits < 0 ? 1 / factor : factor;
  return AFactor != 0 && std::isfinite(AFactor);
}

// Drops the fraction and saturates at the 32-bit limits, because casting an out-of-range double to
// an integer is undefined. 2.9 becomes 2 and -2.9 becomes -2.
int64_t DigitsArgument(double ADigits) {
  const double t = Trunc(ADigits);
  if (t > INT32_MAX) return INT32_MAX;
  if (t < INT32_MIN) return INT32_MIN;
  return static_cast<int64_t>(t);
}

// rDown means toward zero and rUp away from zero, whatever the sign of the number.
enum class TRounding : uint8_t { rNearest, rDown, rUp };

// Scales x by a power of ten, settles the whole part according to AMode, then scales back. Each
// mode has its own small tolerance, because decimal fractions such as 1.005 have no exact binary
// form.
void RoundCore(TdxSpreadSheetFormulaResult& Sender, double x, double ADigits, TRounding AMode) {
  // Rounding up takes a fractional digit count to the nearest whole number, the other modes cut
  // it: 1.5 digits count as 2 for rUp and as 1 otherwise.
  const int64_t digits = AMode == TRounding::rUp ? platform::RoundHalfEven(ADigits) : DigitsArgument(ADigits);
  long double p = 1;
  // The clamp bounds the loop in ScaleFactor. A count near either bound overflows the factor and
  // ends as ecNUM.
  if (!ScaleFactor(std::clamp<int64_t>(digits, -100000, 100000), p)) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  const long double sign = Sign(x);
  long double result = 0;
  if (AMode == TRounding::rNearest) {
    const long double a = static_cast<long double>(x) * p;
    long double b = std::trunc(a);
    // h is the magnitude of the halfway point beyond b, and e a tolerance relative to the value
    // but at least 1e-12. For 1.005 and 2 digits, a is just under 100.5, b is 100 and h is 100.5;
    // the gap is smaller than e, so b becomes 101 and the result 1.01. Comparing without e would
    // give 1.
    const long double h = std::fabs(b + sign * 0.5L);
    const long double m = std::min(std::fabs(a), h);
    const long double e = std::max(m * 1e-12L, 1e-12L);
    if (std::fabs(a) >= h - e) b += sign;
    result = b / p;
  } else {
    // Works on the magnitude and puts the sign back at the end, so one truncation serves both
    // signs.
    const long double a = std::fabs(static_cast<long double>(x) * p);
    long double c = std::trunc(a);
    if (AMode == TRounding::rDown) {
      // A fraction within 1e-10 of 1 counts as the next whole number. 0.29 with 2 digits scales to
      // slightly less than 29 and would otherwise drop to 0.28.
      if (std::fabs((a - c) - 1) <= 1e-10L) c += 1;
    } else if (a - c > 1e-12L) {
      c += 1;
    }
    result = sign * c / p;
  }
  PushFloat(Sender, static_cast<double>(result));
}

}  // namespace

namespace dxFunctions {
// Nearest rounding with the same steps and tolerance as the rNearest branch of RoundCore; change
// both together or the two will disagree. Halves go away from zero, so 2.5 gives 3 and -2.5 gives
// -3. On false, AResult is not written.
bool RoundToDigits(double AValue, double ADigits, double& AResult) {
  long double p = 1;
  if (!ScaleFactor(std::clamp<int64_t>(DigitsArgument(ADigits), -100000, 100000), p)) return false;
  const long double sign = Sign(AValue);
  const long double a = static_cast<long double>(AValue) * p;
  long double b = std::trunc(a);
  const long double h = std::fabs(b + sign * 0.5L);
  const long double m = std::min(std::fabs(a), h);
  const long double e = std::max(m * 1e-12L, 1e-12L);
  if (std::fabs(a) >= h - e) b += sign;
  AResult = static_cast<double>(b / p);
  return true;
}
}  // namespace dxFunctions

namespace {

// Both arguments are read with ReadNumber here; fnTrunc calls RoundCore itself because it supplies
// defaults instead.
void RoundFunction(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                   TRounding AMode) {
  double x = 0;
  double digits = 0;
  if (!ReadNumber(Sender, AParams, 0, x) || !ReadNumber(Sender, AParams, 1, digits)) return;
  RoundCore(Sender, x, digits, AMode);
}

// Rounds x to a multiple of s by counting whole steps in |x / s| and adding one where the
// direction asks for it. The sign of s matters: for x = -2.5, ceiling gives -2 with s = 2 but -4
// with s = -2, and floor gives -4 with s = 2 but -2 with s = -2.
void CeilingFloor(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                  bool ACeiling) {
  double x = 0;
  double s = 0;
  if (!ReadNumber(Sender, AParams, 0, x) || !ReadNumber(Sender, AParams, 1, s)) return;
  if (x > 0 && s < 0) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // A zero step yields 0 for ceiling, while floor falls through to the division error below. Both
  // cases must leave before the division by s.
  if (x == 0 || (ACeiling && s == 0)) {
    Sender.AddValue(Variant(int32_t{0}));
    return;
  }
  if (s == 0) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  const long double q = std::fabs(static_cast<long double>(x) / s);
  long double c = std::trunc(q);
  // A quotient that is whole except for noise gets no extra step, so an exact multiple stays where
  // it is.
  if (q - c > 1e-12L) {
    // Ceiling moves away from zero when x and s share a sign. Floor does so only for negative x
    // with positive s; in the remaining cases truncation is already the answer.
    if (ACeiling ? x * s > 0 : (x < 0 && s > 0)) c += 1;
  }
  PushFloat(Sender, static_cast<double>(Sign(x) * std::fabs(static_cast<long double>(s)) * c));
}

// Uses only the magnitude of s, and mode decides which way negative numbers go. With x = -5.5 and
// s = 2, ceiling gives -4 for mode 0 and -6 otherwise; floor gives -6 for mode 0 and -4 otherwise.
// Positive x ignores mode.
void CeilingFloorMath(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                      bool ACeiling) {
  double x = 0;
  double s = 1;
  double mode = 0;
  if (!ReadNumber(Sender, AParams, 0, x) || !ReadNumberDef(Sender, AParams, 1, 1, 1, s) ||
      !ReadNumberDef(Sender, AParams, 2, 0, 0, mode))
    return;
  // A zero step is answered with 0 in both directions, unlike floor in CeilingFloor, which reports
  // a division error.
  if (x == 0 || s == 0) {
    Sender.AddValue(Variant(int32_t{0}));
    return;
  }
  const long double q = std::fabs(static_cast<long double>(x) / s);
  long double c = std::trunc(q);
  // The comparison is exact here, with no tolerance: any remainder left in the quotient counts as
  // a fraction.
  const bool fraction = q - c != 0;
  if (ACeiling) {
    if ((x > 0 && fraction) || (x < 0 && fraction && mode != 0)) c += 1;
  } else if (x < 0 && fraction && mode == 0) {
    c += 1;
  }
  PushFloat(Sender, static_cast<double>(std::fabs(static_cast<long double>(s)) * Sign(x) * c));
}

// Follows the mode 0 rules of CeilingFloorMath: ceiling goes toward positive infinity and floor
// toward negative infinity, and the sign of s has no effect. For x = -5.5 and s = 2 the results
// are -4 and -6.
void CeilingFloorPrecise(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                         bool ACeiling) {
  double x = 0;
  double s = 1;
  if (!ReadNumber(Sender, AParams, 0, x) || !ReadNumberDef(Sender, AParams, 1, 1, 1, s)) return;
  if (x == 0 || s == 0) {
    Sender.AddValue(Variant(int32_t{0}));
    return;
  }
  const long double q = std::fabs(static_cast<long double>(x) / s);
  long double c = std::trunc(q);
  if (q - c != 0 && (ACeiling ? x > 0 : x < 0)) c += 1;
  PushFloat(Sender, static_cast<double>(Sign(x) * std::fabs(static_cast<long double>(s)) * c));
}

// k! in extended precision, each partial product kept whole.
long double Factorial(long double AValue) {
  long double result = 1;
  for (long double i = 2; i <= AValue; ++i) {
    result = std::trunc(result * i);
    if (!std::isfinite(result)) break;
  }
  return result;
}

// Product of the whole numbers from AFrom to ATo, both included; an empty range gives 1.
// ProductRange(8, 10) is 720. fnCombin and fnCombinA use it to avoid forming the full factorial of
// n.
long double ProductRange(long double AFrom, long double ATo) {
  long double result = 1;
  for (long double i = AFrom; i <= ATo; ++i) {
    result = std::trunc(result * i);
    if (!std::isfinite(result)) break;
  }
  return result;
}

// The index of a character is its digit value, so A is 10 and Z is 35. fnBase indexes the table
// and fnDecimal searches it, so the order must not change.
const char16_t kDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Seeded once, on the first call, and then shared by fnRand and fnRandBetween; each draw advances
// the same sequence.
std::mt19937_64& RandomGenerator() {
  static std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void fnAbs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractNumericParameter(value, AParams, 0)) return;
  // 64-bit integers keep their type, since a trip through double would lose digits beyond 2^53.
  // Other numeric values take the floating path.
  if (value.Type() == VariantType::Int64) {
    Sender.AddValue(Variant(value.AsInt64() < 0 ? -value.AsInt64() : value.AsInt64()));
    return;
  }
  Sender.AddValue(std::fabs(AsNumber(value)));
}

// The product (1 + x) * (1 - x) keeps more accuracy near 1 and -1 than 1 - x * x would. atan2 also
// covers the ends: x = -1 gives pi and x = 0 gives pi / 2.
void fnAcos(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return std::atan2(std::sqrt((1 + x) * (1 - x)), x); },
      [](double x) { return std::fabs(x) > 1; });
}
// At x = 1 the second atan2 argument is 0 and the result is pi / 2, with no division. The domain
// test keeps the root from going negative.
void fnAsin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return std::atan2(x, std::sqrt(1 - x * x)); },
      [](double x) { return std::fabs(x) > 1; });
}
void fnAtan(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::atan(x); });
}
// Zero is handled apart because the formula goes through 1 / x.
void fnAcot(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return x == 0 ? kPi / 2 : std::atan(1 / x); });
}
// The term (x + 1) * sqrt((x - 1) / (x + 1)) equals sqrt(x * x - 1) but never squares x, so large
// arguments do not overflow. At x = 1 the logarithm is of 1 and the result 0.
void fnAcosh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return std::log(x + (x + 1) * std::sqrt((x - 1) / (x + 1))); },
      [](double x) { return x < 1; });
}
void fnAsinh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::asinh(x); });
}
// The ends 1 and -1 are excluded as well, since there the quotient is a division by zero or its
// logarithm is of zero.
void fnAtanh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return 0.5L * std::log((1 + x) / (1 - x)); },
      [](double x) { return std::fabs(x) >= 1; });
}
// Mirror of fnAtanh: the domain is strictly outside [-1, 1].
void fnAcoth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return 0.5L * std::log((x + 1) / (x - 1)); },
      [](double x) { return std::fabs(x) <= 1; });
}
void fnCos(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::cos(x); });
}
void fnSin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::sin(x); });
}
void fnTan(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::tan(x); });
}
void fnCosh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::cosh(x); });
}
void fnSinh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::sinh(x); });
}
void fnTanh(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::tanh(x); });
}
// Only an exact zero is a division error. Other multiples of pi have no exact double, so they give
// a very large number instead.
void fnCot(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return 1 / std::tan(x); }, [](double x) { return x == 0; },
      EC::ecDivByZero);
}
void fnCoth(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return 1 / std::tanh(x); }, [](double x) { return x == 0; },
      EC::ecDivByZero);
}
void fnCsc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return 1 / std::sin(x); }, [](double x) { return x == 0; },
      EC::ecDivByZero);
}
void fnCsch(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return 1 / std::sinh(x); }, [](double x) { return x == 0; },
      EC::ecDivByZero);
}
// Needs no zero test: no double equals an odd multiple of pi / 2, so the cosine does not reach
// exactly 0.
void fnSec(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return 1 / std::cos(x); });
}
// cosh is at least 1, so the division cannot fail.
void fnSech(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return 1 / std::cosh(x); });
}
void fnDegrees(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return x * 57.295779513082320877L; });
}
void fnRadians(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return x * 0.017453292519943295769L; });
}
void fnExp(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(Sender, AParams, [](long double x) { return std::exp(x); });
}
void fnLn(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return std::log(x); }, [](double x) { return x <= 0; });
}
void fnLog10(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return std::log10(x); }, [](double x) { return x <= 0; });
}
void fnSqrt(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  UnaryFloat(
      Sender, AParams, [](long double x) { return std::sqrt(x); }, [](double x) { return x < 0; });
}
// Multiplies by pi before taking the root. It reads its argument with ReadNumberWithoutBoolean,
// which is why it does not go through UnaryFloat.
void fnSqrtPi(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double x = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, x)) return;
  if (x < 0) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushFloat(Sender, static_cast<double>(std::sqrt(x * kPi)));
}
void fnSign(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Unary(Sender, AParams, [&](double x) { Sender.AddValue(static_cast<int32_t>(Sign(x))); });
}
// Floors toward negative infinity, so -2.5 gives -3 where fnTrunc gives -2. Results that fit in 32
// bits are stored as integers.
void fnInt(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Unary(Sender, AParams, [&](double x) {
    const double floor = std::floor(x);
    if (floor >= INT32_MIN && floor <= INT32_MAX)
      Sender.AddValue(static_cast<int32_t>(floor));
    else
      PushFloat(Sender, floor);  // beyond 32 bits the floor stays a float
  });
}
void fnPi(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  Sender.AddValue(static_cast<double>(kPi));
}
// The range is half-open: 0 can occur, 1 is excluded by the distribution.
void fnRand(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  Sender.AddValue(std::uniform_real_distribution<double>(0.0, 1.0)(RandomGenerator()));
}

// The first argument is x and the second y, the reverse of the order std::atan2 takes. The origin
// has no angle and reports a division error.
void fnAtan2(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double x = 0;
  double y = 0;
  if (!ReadNumber(Sender, AParams, 0, x) || !ReadNumber(Sender, AParams, 1, y)) return;
  if (x == 0 && y == 0) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  PushFloat(Sender, std::atan2(y, x));
}

void fnLog(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double x = 0;
  double base = 10;
  if (!ReadNumberDef(Sender, AParams, 0, 0, 0, x) || !ReadNumberDef(Sender, AParams, 1, 10, 0, base)) return;
  // log2(1) is 0 and would be the divisor below. The test comes first, so base 1 reports a
  // division error even when x is negative.
  if (base == 1) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  if (x <= 0 || base <= 0) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushFloat(Sender, static_cast<double>(std::log2(static_cast<long double>(x)) /
                                        std::log2(static_cast<long double>(base))));
}

// The special cases run from most to least specific: 0 to the power 0 is ecNUM, 0 to a negative
// power is a division error, and a negative base accepts whole exponents only, because std::pow
// would return NaN.
void fnPower(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double base = 0;
  double exponent = 0;
  if (!ReadNumberDef(Sender, AParams, 0, 0, 0, base) || !ReadNumberDef(Sender, AParams, 1, 0, 0, exponent))
    return;
  if (base == 0 && exponent == 0) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  if (base == 0 && exponent < 0) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  if (base < 0 && exponent != std::trunc(exponent)) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushFloat(Sender, static_cast<double>(
                        std::pow(static_cast<long double>(base), static_cast<long double>(exponent))));
}

// The remainder takes the sign of the divisor. Both arguments are kept as Variant so that their
// types can select integer or floating arithmetic.
void fnMod(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant nValue;
  Variant dValue;
  if (!Sender.ExtractNumericParameter(nValue, AParams, 0) ||
      !Sender.ExtractNumericParameter(dValue, AParams, 1))
    return;
  const double n = AsNumber(nValue);
  const double d = AsNumber(dValue);
  if (d == 0) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  if (nValue.Type() != VariantType::Double && dValue.Type() != VariantType::Double) {
    const int64_t a = static_cast<int64_t>(n);
    const int64_t b = static_cast<int64_t>(d);
    // A divisor of -1 is answered directly, because the lowest int64_t % -1 overflows. The line
    // below then fixes the sign: -7 and 3 leave -1, which becomes 2, while 7 and -3 leave 1, which
    // becomes -2.
    int64_t r = b == -1 ? 0 : a % b;
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    Sender.AddValue(Variant(r));
    return;
  }
  // Past 2^53 quotients the double holds no digits of the remainder: an error, not a made-up 0.
  if (!(std::fabs(n / d) < 9007199254740992.0)) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // For 5.5 and -2 the quotient -2.75 floors to -3, and 5.5 - 6 gives -0.5. In exact arithmetic r
  // shares the sign of d; rounding can leave it on the other side, and the next line flips it
  // back.
  double r = n - d * std::floor(n / d);
  if (d * r < 0) r = -r;
  PushFloat(Sender, r);
}

void fnQuotient(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  if (!CheckPair(Sender, AParams)) return;
  double n = 0;
  double d = 0;
  if (!ReadNumber(Sender, AParams, 0, n) || !ReadNumberWithoutBoolean(Sender, AParams, 1, d)) return;
  if (d == 0) {
    Sender.SetError(EC::ecDivByZero);
    return;
  }
  // Cuts toward zero, so -7 and 2 give -3. The 9.2e18 bound lies just under 2^63 and keeps the
  // cast in range; larger quotients stay floating.
  const double q = Trunc(n / d);
  if (std::fabs(q) < 9.2e18)
    PushInteger(Sender, static_cast<int64_t>(q));
  else
    PushFloat(Sender, q);
}

void fnFact(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Unary(Sender, AParams, [&](double x) {
    // The fraction is dropped before the sign test, so -0.5 counts as 0 and gives 1.
    const double n = Trunc(x);
    if (n < 0) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    PushFloat(Sender, static_cast<double>(Factorial(n)));
  });
}

void fnFactDouble(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Unary(Sender, AParams, [&](double x) {
    // Tested before truncation: -1 is accepted and gives 1, while -1.5 is rejected.
    if (x < -1) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    long double result = 1;
    // Steps down by two, so 7 gives 7 * 5 * 3 = 105 and 8 gives 8 * 6 * 4 * 2 = 384.
    for (long double k = Trunc(x); k > 1; k -= 2) {
      result = std::trunc(result * k);
      if (!std::isfinite(result)) break;
    }
    PushFloat(Sender, static_cast<double>(result));
  });
}

void fnCombin(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double nValue = 0;
  double kValue = 0;
  if (!ReadNumber(Sender, AParams, 0, nValue) || !ReadNumber(Sender, AParams, 1, kValue)) return;
  const long double n = Trunc(nValue);
  const long double k = Trunc(kValue);
  if (n < 0 || k < 0 || n < k) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  if (n == k) {
    Sender.AddValue(1.0);
    return;
  }
  const long double half = std::trunc(n / 2);
  // Cancels the larger factorial, so the loops run over the smaller of k and n - k. For n = 10,
  // both k = 3 and k = 7 compute 720 / 6 = 120. The final round removes any fraction left by the
  // division.
  const long double result =
      k > half ? ProductRange(k + 1, n) / Factorial(n - k) : ProductRange(n - k + 1, n) / Factorial(k);
  PushFloat(Sender, static_cast<double>(std::round(result)));
}

// Combinations with repetition, computed as n * (n + 1) * ... * (n + k - 1) over k!. For n = 4 and
// k = 3 that is 120 / 6 = 20.
void fnCombinA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double nValue = 0;
  double kValue = 0;
  if (!ReadNumber(Sender, AParams, 0, nValue) || !ReadNumber(Sender, AParams, 1, kValue)) return;
  const long double n = Trunc(nValue);
  const long double k = Trunc(kValue);
  if (n < 0 || k < 0 || (n == 0 && k > 0)) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // Comes after the error test, which lets n = 0 with k = 0 through to give 1.
  if (k == 0) {
    Sender.AddValue(1.0);
    return;
  }
  PushFloat(Sender, static_cast<double>(std::round(ProductRange(n, n + k - 1) / Factorial(k))));
}

void fnEven(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Unary(Sender, AParams, [&](double x) {
    // Keeps the cast to int64_t in range, with room for the step added afterwards.
    if (std::fabs(x) >= 9e18) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    // Rounds the magnitude up to an even number and restores the sign. 3.2 truncates to an odd 3
    // and becomes 4; 2.5 truncates to 2 but has a fraction and becomes 4; 2 stays 2, and -1
    // becomes -2.
    int64_t m = std::llabs(static_cast<int64_t>(Trunc(x)));
    if (m % 2 == 1)
      m += 1;
    else if (x - Trunc(x) != 0)
      m += 2;
    PushInteger(Sender, static_cast<int64_t>(Sign(x)) * m);
  });
}

void fnOdd(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Unary(Sender, AParams, [&](double x) {
    if (std::fabs(x) >= 9e18) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    // Zero steps upward, so fnOdd of 0 is 1.
    const int64_t step = x >= 0 ? 1 : -1;
    int64_t value = static_cast<int64_t>(Trunc(x));
    // First moves to the next whole number away from zero, then once more if that is even. 1.5
    // goes to 2 and then 3; 2.5 goes to 3 and stays; -2 goes to -3.
    if (std::fabs(x) - std::fabs(Trunc(x)) != 0) value += step;
    if (value % 2 == 0) value += step;
    PushInteger(Sender, value);
  });
}

void fnBase(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double n = 0;
  double radixValue = 0;
  double minLength = 0;
  if (!ReadNumber(Sender, AParams, 0, n) || !ReadNumber(Sender, AParams, 1, radixValue) ||
      !ReadNumberDef(Sender, AParams, 2, 0, 0, minLength))
    return;
  const double radix = Trunc(radixValue);
  // The radix is already truncated here, so 36.5 passes as 36, while minLength is tested with its
  // fraction and 255.5 fails. The limit on n is 2^53, up to which a double holds every whole
  // number.
  if (n < 0 || radix < 2 || radix > 36 || minLength < 0 || n >= 9.007199254740992e15 || minLength > 255) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  uint64_t value = static_cast<uint64_t>(Trunc(n));
  const uint64_t base = static_cast<uint64_t>(radix);
  String digits;
  // Runs at least once so that 0 yields one digit. Remainders arrive lowest digit first, hence the
  // insertion at the front: 10 in base 2 gives 1010, and a minimum length of 6 pads it to 001010.
  do {
    digits.insert(digits.begin(), kDigits[value % base]);
    value /= base;
  } while (value > 0);
  const size_t width = static_cast<size_t>(Trunc(minLength));
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  Sender.AddValue(digits);
}

void fnDecimal(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  // Upper-casing lets lowercase digits match the table.
  const String text = platform::text::UpperCase(Sender.ExtractStringParameter(AParams, 0));
  if (!Sender.Validate()) return;
  double radixValue = 0;
  if (!ReadNumber(Sender, AParams, 1, radixValue)) return;
  const double radix = Trunc(radixValue);
  if (radix < 2 || radix > 36) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  long double result = 0;
  for (Char c : text) {
    // The length 36 leaves out the terminating null. A character missing from the table, such as a
    // minus sign or a space, or one whose value is not below the radix, ends in ecNUM. FF in base
    // 16 runs 15, then 15 * 16 + 15 = 255.
    const Char* found = std::char_traits<char16_t>::find(kDigits, 36, c);
    if (found == nullptr || found - kDigits >= radix) {
      Sender.SetError(EC::ecNUM);
      return;
    }
    result = result * radix + static_cast<long double>(found - kDigits);
  }
  // Checked before the cast, which is undefined beyond the int64_t range; an infinite sum from a
  // very long text is caught too.
  if (result >= 9.2e18L) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushInteger(Sender, static_cast<int64_t>(result));
}

void fnRound(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RoundFunction(Sender, AParams, TRounding::rNearest);
}
void fnRoundDown(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RoundFunction(Sender, AParams, TRounding::rDown);
}
void fnRoundUp(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  RoundFunction(Sender, AParams, TRounding::rUp);
}
// Shares the rDown mode with fnRoundDown, but reads both arguments with defaults of 0.
void fnTrunc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  double x = 0;
  double digits = 0;
  if (!ReadNumberDef(Sender, AParams, 0, 0, 0, x) || !ReadNumberDef(Sender, AParams, 1, 0, 0, digits)) return;
  RoundCore(Sender, x, digits, TRounding::rDown);
}
void fnCeiling(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  CeilingFloor(Sender, AParams, true);
}
void fnFloor(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  CeilingFloor(Sender, AParams, false);
}
void fnCeiling_Math(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  CeilingFloorMath(Sender, AParams, true);
}
void fnFloor_Math(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  CeilingFloorMath(Sender, AParams, false);
}
void fnCeiling_Precise(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  CeilingFloorPrecise(Sender, AParams, true);
}
void fnFloor_Precise(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  CeilingFloorPrecise(Sender, AParams, false);
}

void fnMRound(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  if (!CheckPair(Sender, AParams)) return;
  double x = 0;
  double m = 0;
  if (!ReadNumber(Sender, AParams, 0, x) || !ReadNumber(Sender, AParams, 1, m)) return;
  // x and m must not have opposite signs, so the quotient below is positive.
  if (x * m < 0) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  if (x == 0 || m == 0) {
    Sender.AddValue(Variant(int32_t{0}));
    return;
  }
  const long double q = static_cast<long double>(x) / m;
  const long double t = std::trunc(q);
  // Halves go away from zero, compared without tolerance: 7.5 and 5 give a quotient of 1.5, which
  // steps to 2 and returns 10. With -7 and -3 the quotient 2.33 stays at 2 and returns -6.
  PushFloat(Sender, static_cast<double>(m * (std::fabs(q - t) >= 0.5L ? t + Sign(x / m) : t)));
}

void fnRandBetween(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  if (!CheckPair(Sender, AParams)) return;
  double bottom = 0;
  double top = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, bottom) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 1, top))
    return;
  if (bottom > top) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // Bounds both ends before the casts to int64_t.
  if (std::fabs(bottom) > 1e15 || std::fabs(top) > 1e15) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  // The smallest and largest whole numbers of the closed range [bottom, top].
  const int64_t low = static_cast<int64_t>(std::ceil(bottom));
  const int64_t high = static_cast<int64_t>(std::floor(top));
  // A range such as 1.2 to 1.8 holds no whole number: low is 2 and high is 1. The distribution
  // requires low <= high, so this must be tested first.
  if (low > high) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  PushInteger(Sender, std::uniform_int_distribution<int64_t>(low, high)(RandomGenerator()));
}

// Matrix product of two array arguments, built row by row into a new array token. Every failure,
// whether in resolving, in the dimensions or in a single element, is reported as ecValue.
void fnMMult(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const TdxSpreadSheetFormulaToken* second = Parameter(AParams, 1);
  if (AParams == nullptr || second == nullptr || AParams->FirstChild() == nullptr ||
      second->FirstChild() == nullptr) {
    Sender.SetError(EC::ecValue);
    return;
  }
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* a = ResolveArgument(Sender, AParams, error);
  // Resolved only if the first argument succeeded, so its error is not overwritten. GetDimension
  // below is chained in the same way.
  TdxSpreadSheetFormulaToken* b = error == EC::ecNone ? ResolveArgument(Sender, second, error) : nullptr;
  if (error != EC::ecNone || a == nullptr || b == nullptr) {
    Sender.SetError(EC::ecValue);
    return;
  }
  const TdxSpreadSheetFormulaTokenDimension da = a->GetDimension(error);
  const TdxSpreadSheetFormulaTokenDimension db = error == EC::ecNone ? b->GetDimension(error) : da;
  // Columns of the first must match rows of the second. Empty operands are refused, and each
  // operand is limited to a million elements.
  if (error != EC::ecNone || da.ColumnCount != db.RowCount || da.Count() == 0 || db.Count() == 0 ||
      da.Count() > 1000000 || db.Count() > 1000000) {
    Sender.SetError(EC::ecValue);
    return;
  }
  // Reads one cell as a number and returns false for an item error or any value that is neither
  // numeric nor a date; one such cell fails the whole product.
  auto element = [&](TdxSpreadSheetFormulaToken* AToken, int32_t ARow, int32_t AColumn, double& AValue) {
    Variant value;
    EC itemError = EC::ecNone;
    AToken->GetValueAsArrayItem(ARow, AColumn, value, itemError);
    if (itemError != EC::ecNone || !(value.IsNumeric() || value.Type() == VariantType::Date)) return false;
    AValue = AsNumber(value);
    return true;
  };
  // Held by a unique_ptr so that the early return inside the loops frees the partly filled array.
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  for (int32_t i = 0; i < da.RowCount; ++i)
    for (int32_t j = 0; j < db.ColumnCount; ++j) {
      long double sum = 0;
      for (int32_t k = 0; k < da.ColumnCount; ++k) {
        double x = 0;
        double y = 0;
        if (!element(a, i, k, x) || !element(b, k, j, y)) {
          Sender.SetError(EC::ecValue);
          return;
        }
        sum += static_cast<long double>(x) * y;
      }
      // The last argument is true at the first column of each row after the first, which is where
      // a new row starts. Elements must therefore be added in row order.
      array->AddElement(Variant(static_cast<double>(sum)), EC::ecNone, i > 0 && j == 0);
    }
  // release() gives up ownership as the token is handed to Sender, so array must not be used
  // afterwards.
  Sender.AddTemporary(array.release());
}
