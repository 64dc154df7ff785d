// Engineering functions: conversions between binary, octal, decimal and hexadecimal texts, bit
// operations, DELTA and GESTEP, the error function and the Bessel functions.

#include <cmath>
#include <cstdint>

#include "platform/text/Case.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"

using platform::Variant;
using platform::VariantType;
using TParams = const TdxSpreadSheetFormulaToken*;
using namespace dxFunctions;

namespace dxEngineering {

namespace {

// Each base keeps ten digits; a ten-digit text whose first bit is set is negative (two's
// complement over the bits of the ten digits).
struct TRadix {
  int32_t Base;
  int32_t Bits;  // of ten digits: 10, 30, 40
};

// In ten digits the signed ranges are -512 to 511 in binary, -536870912 to 536870911 in octal and
// -549755813888 to 549755813887 in hexadecimal. Bits is ten times the bits of one digit, so Base
// and Bits have to change together.
constexpr TRadix kBinary{2, 10};
constexpr TRadix kOctal{8, 30};
constexpr TRadix kHex{16, 40};

// Reads a number text of the radix; false (with "#NUM!") for more than ten digits or a digit
// outside the radix. An empty text is 0.
bool ParseRadix(TdxSpreadSheetFormulaResult& Sender, TParams AParams, const TRadix& ARadix, int64_t& AValue) {
  // The argument is read twice: first raw, because a logical value can only be told apart by its
  // type, then as text for the digits. A logical value gives "#VALUE!" and is not read as a digit
  // text.
  Variant raw;
  if (!Sender.ExtractParameter(raw, AParams, 0)) return false;
  if (raw.Type() == VariantType::Boolean) {
    Sender.SetError(EC::ecValue);
    return false;
  }
  const String text = platform::text::UpperCase(Sender.ExtractStringParameter(AParams, 0));
  if (!Sender.Validate()) return false;
  // The length is tested before the loop, which bounds the value below 2^40 in the widest radix,
  // so the multiplication below cannot overflow an int64_t.
  if (text.size() > 10) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  int64_t value = 0;
  for (const Char c : text) {
    // The digit stays -1 for a character that is neither 0-9 nor A-F, so one test refuses both
    // foreign characters and digits too large for the radix, such as 8 in an octal text.
    int32_t digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0 || digit >= ARadix.Base) {
      Sender.SetError(EC::ecNUM);
      return false;
    }
    value = value * ARadix.Base + digit;
  }
  // Folds the upper half of the range to negative values. In binary, full is 1024: "1111111111"
  // reads as 1023, is not below 512 and becomes -1, while "111111111" stays 511. Nine digits stay
  // below the half in all three radixes, so only a ten-digit text can turn negative.
  const int64_t full = int64_t{1} << ARadix.Bits;
  if (value >= full / 2) value -= full;
  AValue = value;
  return true;
}

// Writes AValue in the radix: a negative value as its ten-digit two's complement (the places
// are then ignored), else with at least APlaces digits when given. A value outside the ten
// digits' range, or places below the digits needed or above 10, give "#NUM!".
void PushRadix(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t APlacesIndex, int64_t AValue,
               const TRadix& ARadix) {
  // The range is asymmetric, as usual in two's complement: -half is allowed and +half is not. For
  // binary, -512 passes and 512 gives "#NUM!".
  const int64_t half = int64_t{1} << (ARadix.Bits - 1);
  if (AValue < -half || AValue >= half) return Sender.SetError(EC::ecNUM);
  const bool hasPlaces = Parameter(AParams, APlacesIndex) != nullptr;
  double places = 0;
  // The places are read even when the value is negative and they have no effect, so an argument
  // that cannot be read still ends in its error.
  if (hasPlaces && !ReadNumberWithoutBoolean(Sender, AParams, APlacesIndex, places)) return;
  // Adding 2^Bits gives the two's complement pattern. For binary, -5 becomes 1019, written
  // "1111111011". The first bit of such a pattern is set, so it comes out at exactly ten digits
  // and needs no padding.
  uint64_t bits = AValue < 0 ? static_cast<uint64_t>(AValue + 2 * half) : static_cast<uint64_t>(AValue);
  String digits;
  // The digits come out lowest first, hence the insertion at the front. The test stands at the end
  // so that 0 still yields the text "0".
  do {
    digits.insert(digits.begin(), u"0123456789ABCDEF"[bits % static_cast<uint64_t>(ARadix.Base)]);
    bits /= static_cast<uint64_t>(ARadix.Base);
  } while (bits > 0);
  if (hasPlaces && AValue >= 0) {
    // The fraction is dropped before the checks, and the checks come before the unsigned
    // subtraction, which would wrap around if the places were below the digit count. The value 9
    // in binary is "1001": 6 places give "001001", 3 places give "#NUM!".
    places = Trunc(places);
    if (places < 1 || places > 10 || places < static_cast<double>(digits.size()))
      return Sender.SetError(EC::ecNUM);
    digits.insert(0, static_cast<size_t>(places) - digits.size(), u'0');
  }
  Sender.AddValue(digits);
}

// Goes through the signed value rather than from digit to digit, so the sign survives a change of
// width: binary "1111111111" is -1 and becomes hexadecimal "FFFFFFFFFF". Towards a narrower radix
// the range test of PushRadix applies: hexadecimal "200" is 512, which is too large for binary.
void ConvertRadix(TdxSpreadSheetFormulaResult& Sender, TParams AParams, const TRadix& AFrom,
                  const TRadix& ATo) {
  int64_t value = 0;
  if (ParseRadix(Sender, AParams, AFrom, value)) PushRadix(Sender, AParams, 1, value, ATo);
}

// The parsed value has at most 40 bits, so the conversion to double is exact.
void ToDecimal(TdxSpreadSheetFormulaResult& Sender, TParams AParams, const TRadix& AFrom) {
  int64_t value = 0;
  if (ParseRadix(Sender, AParams, AFrom, value)) PushFloat(Sender, static_cast<double>(value));
}

void FromDecimal(TdxSpreadSheetFormulaResult& Sender, TParams AParams, const TRadix& ATo) {
  double number = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, number)) return;
  number = Trunc(number);
  // This bound only makes the cast to int64_t well defined, since a double outside the integer's
  // range must not be converted. The tighter limit of the target radix is tested in PushRadix.
  if (std::fabs(number) > 1e15) return Sender.SetError(EC::ecNUM);
  PushRadix(Sender, AParams, 1, static_cast<int64_t>(number), ATo);
}

// The twelve wrappers only choose the radixes. Sources in text form go through ParseRadix and
// decimal sources through FromDecimal, so the limits and errors are the same for the whole group.
void fnBin2Dec(TdxSpreadSheetFormulaResult& S, TParams P) { ToDecimal(S, P, kBinary); }
void fnBin2Hex(TdxSpreadSheetFormulaResult& S, TParams P) { ConvertRadix(S, P, kBinary, kHex); }
void fnBin2Oct(TdxSpreadSheetFormulaResult& S, TParams P) { ConvertRadix(S, P, kBinary, kOctal); }
void fnDec2Bin(TdxSpreadSheetFormulaResult& S, TParams P) { FromDecimal(S, P, kBinary); }
void fnDec2Hex(TdxSpreadSheetFormulaResult& S, TParams P) { FromDecimal(S, P, kHex); }
void fnDec2Oct(TdxSpreadSheetFormulaResult& S, TParams P) { FromDecimal(S, P, kOctal); }
void fnHex2Bin(TdxSpreadSheetFormulaResult& S, TParams P) { ConvertRadix(S, P, kHex, kBinary); }
void fnHex2Dec(TdxSpreadSheetFormulaResult& S, TParams P) { ToDecimal(S, P, kHex); }
void fnHex2Oct(TdxSpreadSheetFormulaResult& S, TParams P) { ConvertRadix(S, P, kHex, kOctal); }
void fnOct2Bin(TdxSpreadSheetFormulaResult& S, TParams P) { ConvertRadix(S, P, kOctal, kBinary); }
void fnOct2Dec(TdxSpreadSheetFormulaResult& S, TParams P) { ToDecimal(S, P, kOctal); }
void fnOct2Hex(TdxSpreadSheetFormulaResult& S, TParams P) { ConvertRadix(S, P, kOctal, kHex); }

// Bit operations work on whole numbers from 0 to 2^48 - 1.
constexpr double kBitLimit = 281474976710656.0;

// A fraction is refused with "#NUM!" here, not dropped. The range is tested before the cast
// because a negative double must not be converted to an unsigned integer. Numbers below 2^48 fit
// the 53-bit mantissa of a double, so they convert both ways without loss.
bool ReadBits(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex, uint64_t& AValue) {
  double number = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, AIndex, number)) return false;
  if (number < 0 || number >= kBitLimit || number != Trunc(number)) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  AValue = static_cast<uint64_t>(number);
  return true;
}

// The second argument is read only when the first succeeded, so the first error is the one
// reported. AND, OR and XOR of two 48-bit numbers stay within 48 bits, which is why the result
// needs no limit test; an operation that can grow its operands would need one.
template <typename TOperation>
void BitOperation(TdxSpreadSheetFormulaResult& Sender, TParams AParams, TOperation AOperation) {
  uint64_t a = 0;
  uint64_t b = 0;
  if (ReadBits(Sender, AParams, 0, a) && ReadBits(Sender, AParams, 1, b))
    PushFloat(Sender, static_cast<double>(AOperation(a, b)));
}

void fnBitAnd(TdxSpreadSheetFormulaResult& S, TParams P) {
  BitOperation(S, P, [](uint64_t a, uint64_t b) { return a & b; });
}
void fnBitOr(TdxSpreadSheetFormulaResult& S, TParams P) {
  BitOperation(S, P, [](uint64_t a, uint64_t b) { return a | b; });
}
void fnBitXor(TdxSpreadSheetFormulaResult& S, TParams P) {
  BitOperation(S, P, [](uint64_t a, uint64_t b) { return a ^ b; });
}

// A shift of more than 53 places either way, or a result of 2^48 or more, gives "#NUM!"; a
// negative shift goes the other way.
void Shift(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool ALeft) {
  uint64_t value = 0;
  double amount = 0;
  if (!ReadBits(Sender, AParams, 0, value) || !ReadNumberWithoutBoolean(Sender, AParams, 1, amount)) return;
  amount = Trunc(amount);
  // Tested before the amount is cast to int, and on the absolute value, as the sign only chooses
  // the direction.
  if (std::fabs(amount) > 53) return Sender.SetError(EC::ecNUM);
  // The shift is a multiplication by a power of two in double. A left shift can reach about 2^101,
  // which a 64-bit integer would lose, but here it can still be compared with the limit. A right
  // shift leaves a fraction that floor drops below: 13 shifted right by 2 is 3.25 and gives 3; 13
  // shifted left by 2 gives 52.
  const double result = std::ldexp(static_cast<double>(value), static_cast<int>(ALeft ? amount : -amount));
  if (result >= kBitLimit) return Sender.SetError(EC::ecNUM);
  PushFloat(Sender, std::floor(result));
}

void fnBitLShift(TdxSpreadSheetFormulaResult& S, TParams P) { Shift(S, P, true); }
void fnBitRShift(TdxSpreadSheetFormulaResult& S, TParams P) { Shift(S, P, false); }

// The numbers are compared exactly, without a tolerance. A missing second number counts as 0, so
// DELTA(0) is 1.
void fnDelta(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double a = 0;
  double b = 0;
  if (ReadNumberWithoutBoolean(Sender, AParams, 0, a) &&
      ReadNumberDefWithoutBoolean(Sender, AParams, 1, 0, b))
    PushInteger(Sender, a == b ? 1 : 0);
}

// Reaching the step is enough: GESTEP(5, 5) is 1. Without a step the comparison is with 0, so
// GESTEP(-1) is 0.
void fnGeStep(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double a = 0;
  double step = 0;
  if (ReadNumberWithoutBoolean(Sender, AParams, 0, a) &&
      ReadNumberDefWithoutBoolean(Sender, AParams, 1, 0, step))
    PushInteger(Sender, a >= step ? 1 : 0);
}

// ERF(lower) is erf(lower); with an upper limit the integral between the two.
void fnErf(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double lower = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, lower)) return;
  // The presence of the upper limit is tested instead of giving it a default of 0, because erf(0)
  // - erf(lower) would return the one-argument result with the wrong sign.
  if (Parameter(AParams, 1) == nullptr) return PushFloat(Sender, std::erf(lower));
  double upper = 0;
  if (ReadNumberWithoutBoolean(Sender, AParams, 1, upper))
    PushFloat(Sender, std::erf(upper) - std::erf(lower));
}

void fnErfPrecise(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double x = 0;
  if (ReadNumberWithoutBoolean(Sender, AParams, 0, x)) PushFloat(Sender, std::erf(x));
}

// Calls erfc directly, since 1 - erf(x) loses its digits as erf(x) nears 1: at x = 10 the
// difference would be 0, while erfc gives about 2.1E-45.
void fnErfc(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double x = 0;
  if (ReadNumberWithoutBoolean(Sender, AParams, 0, x)) PushFloat(Sender, std::erfc(x));
}

// The Bessel functions of whole order n >= 0 (truncated); Y and K need x > 0.
enum class TBessel { J, Y, I, K };

void Bessel(TdxSpreadSheetFormulaResult& Sender, TParams AParams, TBessel AKind) {
  double x = 0;
  double n = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, x) || !ReadNumberWithoutBoolean(Sender, AParams, 1, n))
    return;
  n = Trunc(n);
  // Refuses negative orders, orders above 1000, and x <= 0 for Y and K, which grow without bound
  // towards 0. The later calls for Y and K can therefore pass x itself.
  if (n < 0 || n > 1000 || ((AKind == TBessel::Y || AKind == TBessel::K) && x <= 0))
    return Sender.SetError(EC::ecNUM);
  // The library's functions take x >= 0; the odd orders of J and I are odd in x.
  const double sign = x < 0 && std::fmod(n, 2) != 0 ? -1 : 1;
  const double ax = std::fabs(x);
  double result = 0;
  // The library reports an argument outside its domain by an exception; caught here, it becomes a
  // formula error and does not leave the handler.
  try {
    switch (AKind) {
      case TBessel::J:
        result = sign * std::cyl_bessel_j(n, ax);
        break;
      case TBessel::I:
        result = sign * std::cyl_bessel_i(n, ax);
        break;
      case TBessel::Y:
        result = std::cyl_neumann(n, x);
        break;
      case TBessel::K:
        result = std::cyl_bessel_k(n, x);
        break;
    }
  } catch (const std::exception&) {
    return Sender.SetError(EC::ecNUM);
  }
  PushFloat(Sender, result);
}

void fnBesselJ(TdxSpreadSheetFormulaResult& S, TParams P) { Bessel(S, P, TBessel::J); }
void fnBesselY(TdxSpreadSheetFormulaResult& S, TParams P) { Bessel(S, P, TBessel::Y); }
void fnBesselI(TdxSpreadSheetFormulaResult& S, TParams P) { Bessel(S, P, TBessel::I); }
void fnBesselK(TdxSpreadSheetFormulaResult& S, TParams P) { Bessel(S, P, TBessel::K); }

// Pairs a worksheet function name with its handler.
struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

// The table is searched from start to end, so its order has no effect on the result. ERFC and
// ERFC.PRECISE share one handler.
const TProcEntry kProcs[] = {
    {u"BESSELI", fnBesselI},
    {u"BESSELJ", fnBesselJ},
    {u"BESSELK", fnBesselK},
    {u"BESSELY", fnBesselY},
    {u"BIN2DEC", fnBin2Dec},
    {u"BIN2HEX", fnBin2Hex},
    {u"BIN2OCT", fnBin2Oct},
    {u"BITAND", fnBitAnd},
    {u"BITLSHIFT", fnBitLShift},
    {u"BITOR", fnBitOr},
    {u"BITRSHIFT", fnBitRShift},
    {u"BITXOR", fnBitXor},
    {u"DEC2BIN", fnDec2Bin},
    {u"DEC2HEX", fnDec2Hex},
    {u"DEC2OCT", fnDec2Oct},
    {u"DELTA", fnDelta},
    {u"ERF", fnErf},
    {u"ERF.PRECISE", fnErfPrecise},
    {u"ERFC", fnErfc},
    {u"ERFC.PRECISE", fnErfc},
    {u"GESTEP", fnGeStep},
    {u"HEX2BIN", fnHex2Bin},
    {u"HEX2DEC", fnHex2Dec},
    {u"HEX2OCT", fnHex2Oct},
    {u"OCT2BIN", fnOct2Bin},
    {u"OCT2DEC", fnOct2Dec},
    {u"OCT2HEX", fnOct2Hex},
};

}  // namespace

}  // namespace dxEngineering

// The name is compared as given, with no change of case here, and the table holds capitals. An
// unknown name gives nullptr, which the caller has to test before calling.
TdxSpreadSheetFunction dxSpreadSheetFindEngineeringFunctionProc(StringView AName) {
  for (const dxEngineering::TProcEntry& entry : dxEngineering::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
