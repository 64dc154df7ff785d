// Complex-number functions on texts such as "3+4i", "-2.5j", "i" or "7": COMPLEX, the parts,
// arithmetic, powers, logarithms and the trigonometric and hyperbolic functions. A result is
// written with up to 15 significant digits and the suffix of the arguments ("i" by default).

#include <cmath>
#include <complex>

#include "platform/core/FormatSettings.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/CellValueUtils.h"

using platform::Variant;
using platform::VariantType;
using TParams = const TdxSpreadSheetFormulaToken*;
using Complex = std::complex<double>;
using namespace dxFunctions;

namespace dxComplex {

namespace {

// Reads a plain number at APos; false when there is none.
bool ReadReal(const String& AText, size_t& APos, double& AValue) {
  size_t end = APos;
  if (end < AText.size() && (AText[end] == u'+' || AText[end] == u'-')) ++end;
  // Remembers where the digits must begin, so that a lone sign, as in "-i", is not taken for a
  // number. APos then stays where it was and the caller can read the sign itself.
  const size_t digits = end;
  while (end < AText.size() && ((AText[end] >= u'0' && AText[end] <= u'9') || AText[end] == u'.')) ++end;
  if (end == digits) return false;
  if (end < AText.size() && (AText[end] == u'e' || AText[end] == u'E')) {
    size_t exponent = end + 1;
    if (exponent < AText.size() && (AText[exponent] == u'+' || AText[exponent] == u'-')) ++exponent;
    const size_t first = exponent;
    while (exponent < AText.size() && AText[exponent] >= u'0' && AText[exponent] <= u'9') ++exponent;
    // The exponent counts only if it has a digit. In "2e" the number ends after the 2, and the
    // left-over "e" makes ParseComplex refuse the text.
    if (exponent > first) end = exponent;
  }
  // The scan does not count decimal points; whether the piece is a number is decided by this
  // conversion. The invariant settings keep the reading independent of the workbook's separators.
  if (!platform::TryStrToFloat(AText.substr(APos, end - APos), AValue, platform::FormatSettings::Invariant()))
    return false;
  APos = end;
  return true;
}

// "a", "bi", "a+bi", "a-i", "i"...; ASuffix receives 'i' or 'j' when the text has one.
bool ParseComplex(const String& AText, Complex& AValue, Char& ASuffix) {
  // An empty text is zero, not an error, and leaves ASuffix as it was.
  if (AText.empty()) {
    AValue = 0;
    return true;
  }
  // Lower case only: "3+4I" is not a complex number here.
  auto isSuffix = [](Char c) { return c == u'i' || c == u'j'; };
  size_t pos = 0;
  double first = 0;
  const bool hasFirst = ReadReal(AText, pos, first);
  if (hasFirst && pos == AText.size()) {
    AValue = Complex(first, 0);
    return true;
  }
  // The first number was the imaginary part: "4i".
  if (hasFirst && pos + 1 == AText.size() && isSuffix(AText[pos])) {
    ASuffix = AText[pos];
    AValue = Complex(0, first);
    return true;
  }
  // An imaginary part follows: "+4i", "-i", "i".
  double real = hasFirst ? first : 0;
  // A first number that ended the text has returned above, so AText[pos] exists. Only a sign may
  // join the two parts: "3 4i" fails at the space.
  if (hasFirst && !(AText[pos] == u'+' || AText[pos] == u'-')) return false;
  double sign = 1;
  if (pos < AText.size() && (AText[pos] == u'+' || AText[pos] == u'-')) {
    sign = AText[pos] == u'-' ? -1 : 1;
    // A sign followed by something other than the suffix begins a written imaginary part. ReadReal
    // starts at the sign and takes it along, so "sign" is not applied again: in "3-2i" it reads
    // "-2" from position 1 and leaves pos at the "i".
    if (pos + 1 < AText.size() && !isSuffix(AText[pos + 1])) {
      double imaginary = 0;
      if (!ReadReal(AText, pos, imaginary)) return false;
      // The suffix must be the last character. The length is compared first, which keeps
      // AText[pos] within the text when the number ran to its end, as in "3+4".
      if (pos + 1 != AText.size() || !isSuffix(AText[pos])) return false;
      ASuffix = AText[pos];
      AValue = Complex(real, imaginary);
      return true;
    }
    ++pos;
  }
  // Only the bare suffix may remain, standing for one times the sign: "3-i" gives (3, -1) and "i"
  // gives (0, 1). "3+" fails, since nothing follows the sign.
  if (pos + 1 != AText.size() || !isSuffix(AText[pos])) return false;
  ASuffix = AText[pos];
  AValue = Complex(real, sign);
  return true;
}

// Reads argument AIndex as a complex number: a text, or a number as its real part. A logical
// value or a text that is not a complex number gives "#VALUE!" ("#NUM!" for the text).
bool ReadComplex(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex, Complex& AValue,
                 Char& ASuffix) {
  Variant value;
  if (!Sender.ExtractParameter(value, AParams, AIndex)) return false;
  // Refused explicitly, because AsNumber would turn TRUE into 1.
  if (value.Type() == VariantType::Boolean) {
    Sender.SetError(EC::ecValue);
    return false;
  }
  if (value.IsNumeric() || value.Type() == VariantType::Date) {
    AValue = Complex(AsNumber(value), 0);
    return true;
  }
  if (IsEmptyOrNullValue(value)) {
    AValue = 0;
    return true;
  }
  // The text's own suffix is kept apart from ASuffix, which carries the suffix of the arguments
  // read so far. Callers start it at 0 and pass the same variable to each read, so "1+i" followed
  // by "2j" is a "#NUM!".
  Char suffix = 0;
  if (!ParseComplex(platform::Trim(value.ToString()), AValue, suffix) ||
      (ASuffix != 0 && suffix != 0 && suffix != ASuffix)) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  // An argument without a suffix does not clear an earlier one: "3j" minus 1 is still written with
  // "j".
  if (suffix != 0) ASuffix = suffix;
  return true;
}

String NumberText(double AValue) {
  // Negative zero equals 0 too, so this replaces it with positive zero and no "-0" is written.
  if (AValue == 0) AValue = 0;
  return platform::FloatToStr(AValue, platform::FormatSettings::Invariant());
}

// Writes the number as text, leaving out what is not needed: (0, 0) gives "0", (0, 2) "2i", (3,
// -1) "3-i" and (2.5, 4) "2.5+4i". An infinite or NaN part gives "#NUM!", so the functions above
// this step need no overflow checks of their own.
void PushComplex(TdxSpreadSheetFormulaResult& Sender, const Complex& AValue, Char ASuffix) {
  const double re = AValue.real();
  const double im = AValue.imag();
  if (!std::isfinite(re) || !std::isfinite(im)) return Sender.SetError(EC::ecNUM);
  const Char suffix = ASuffix != 0 ? ASuffix : u'i';
  String text;
  if (re != 0 || im == 0) text = NumberText(re);
  if (im != 0) {
    // A negative part brings its own minus sign; a plus is needed only between two parts.
    if (im > 0 && !text.empty()) text += u'+';
    if (im == -1)
      text += u'-';
    else if (im != 1)
      text += NumberText(im);
    text += suffix;
  }
  Sender.AddValue(text);
}

void fnComplex(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double re = 0;
  double im = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, re) || !ReadNumberWithoutBoolean(Sender, AParams, 1, im))
    return;
  Char suffix = u'i';
  const TParams suffixParameter = Parameter(AParams, 2);
  // A third argument that is missing or empty keeps "i", as does an empty text further down.
  // Anything else must be exactly "i" or "j"; a capital "J" gives "#VALUE!".
  if (suffixParameter != nullptr && suffixParameter->FirstChild() != nullptr) {
    const String text = Sender.ExtractStringParameter(AParams, 2);
    if (!Sender.Validate()) return;
    if (text == u"j")
      suffix = u'j';
    else if (!text.empty() && text != u"i")
      return Sender.SetError(EC::ecValue);
  }
  PushComplex(Sender, Complex(re, im), suffix);
}

// A function of one complex argument giving a number.
template <typename TFunction>
void ToNumber(TdxSpreadSheetFormulaResult& Sender, TParams AParams, TFunction AFunction) {
  Complex z;
  Char suffix = 0;
  // The suffix is read only because ReadComplex needs somewhere to put it; a plain number has no
  // use for it.
  if (ReadComplex(Sender, AParams, 0, z, suffix)) PushFloat(Sender, AFunction(z));
}

// A function of one complex argument giving a complex number; AValid refuses arguments.
template <typename TFunction>
void ToComplex(TdxSpreadSheetFormulaResult& Sender, TParams AParams, TFunction AFunction,
               bool (*AValid)(const Complex&) = nullptr) {
  Complex z;
  Char suffix = 0;
  if (!ReadComplex(Sender, AParams, 0, z, suffix)) return;
  // Tested before AFunction runs, so the function is not called with an argument it has no value
  // for.
  if (AValid != nullptr && !AValid(z)) return Sender.SetError(EC::ecNUM);
  PushComplex(Sender, AFunction(z), suffix);
}

// Zero is where the logarithm has no value and where sine and hyperbolic sine, used as divisors
// below, vanish. Their other zeros are multiples of pi, or of pi times i, which no double equals
// exactly.
bool NotZero(const Complex& z) { return z != Complex(0, 0); }

void fnImAbs(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToNumber(S, P, [](const Complex& z) { return std::abs(z); });
}
void fnImReal(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToNumber(S, P, [](const Complex& z) { return z.real(); });
}
void fnImaginary(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToNumber(S, P, [](const Complex& z) { return z.imag(); });
}
// Does not go through ToNumber because zero, which has no direction, must give "#DIV/0!". Other
// results are angles in radians from -pi to pi.
void fnImArgument(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Complex z;
  Char suffix = 0;
  if (!ReadComplex(Sender, AParams, 0, z, suffix)) return;
  if (z == Complex(0, 0)) return Sender.SetError(EC::ecDivByZero);
  PushFloat(Sender, std::arg(z));
}
void fnImConjugate(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return std::conj(z); });
}
void fnImSqrt(TdxSpreadSheetFormulaResult& S, TParams P) {
  // The principal root: the square root of the modulus at half the angle. "3+4i" has modulus 5,
  // and its root is 2+i up to rounding.
  ToComplex(S, P, [](const Complex& z) { return std::polar(std::sqrt(std::abs(z)), std::arg(z) / 2); });
}
void fnImExp(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return std::exp(z); });
}
void fnImLn(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(
      S, P, [](const Complex& z) { return std::log(z); }, NotZero);
}
void fnImLog10(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(
      S, P, [](const Complex& z) { return std::log(z) / std::log(10.0); }, NotZero);
}
void fnImLog2(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(
      S, P, [](const Complex& z) { return std::log(z) / std::log(2.0); }, NotZero);
}
void fnImSin(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return std::sin(z); });
}
void fnImCos(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return std::cos(z); });
}
void fnImTan(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return std::tan(z); });
}
void fnImSinh(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return std::sinh(z); });
}
void fnImCosh(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return std::cosh(z); });
}
void fnImSec(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return 1.0 / std::cos(z); });
}
void fnImSech(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(S, P, [](const Complex& z) { return 1.0 / std::cosh(z); });
}
void fnImCsc(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(
      S, P, [](const Complex& z) { return 1.0 / std::sin(z); }, NotZero);
}
void fnImCsch(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(
      S, P, [](const Complex& z) { return 1.0 / std::sinh(z); }, NotZero);
}
void fnImCot(TdxSpreadSheetFormulaResult& S, TParams P) {
  ToComplex(
      S, P, [](const Complex& z) { return std::cos(z) / std::sin(z); }, NotZero);
}

// IMPOWER(z, n) by the polar form; 0 to a power that is not positive "#NUM!".
void fnImPower(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Complex z;
  Char suffix = 0;
  double n = 0;
  if (!ReadComplex(Sender, AParams, 0, z, suffix) || !ReadNumberWithoutBoolean(Sender, AParams, 1, n)) return;
  // Handled apart because the polar form would give 1 for 0 to the power 0, and an infinite
  // modulus for a negative power.
  if (z == Complex(0, 0)) {
    if (n <= 0) return Sender.SetError(EC::ecNUM);
    return PushComplex(Sender, 0, suffix);
  }
  // The modulus is raised to n and the angle multiplied by n, so fractional and negative powers
  // work too. For 1+i and n = 2 the modulus is 2 and the angle pi/2, which is 2i up to rounding.
  PushComplex(Sender, std::polar(std::pow(std::abs(z), n), n * std::arg(z)), suffix);
}

void fnImSub(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Complex a;
  Complex b;
  Char suffix = 0;
  // The second read is skipped when the first fails, so the first error stands.
  if (ReadComplex(Sender, AParams, 0, a, suffix) && ReadComplex(Sender, AParams, 1, b, suffix))
    PushComplex(Sender, a - b, suffix);
}

void fnImDiv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Complex a;
  Complex b;
  Char suffix = 0;
  if (!ReadComplex(Sender, AParams, 0, a, suffix) || !ReadComplex(Sender, AParams, 1, b, suffix)) return;
  // Both parts must be zero for this; dividing by "2i" is fine.
  if (b == Complex(0, 0)) return Sender.SetError(EC::ecNUM);
  PushComplex(Sender, a / b, suffix);
}

// IMSUM and IMPRODUCT over every argument; an area or array gives each of its values.
template <typename TOperation>
void Fold(TdxSpreadSheetFormulaResult& Sender, TParams AParams, Complex AStart, TOperation AOperation) {
  // AStart must be neutral for the operation, 0 for a sum and 1 for a product. It is also the
  // result when every value turns out empty.
  Complex total = AStart;
  // Declared outside the loops so that one suffix holds across all arguments: an "i" in the first
  // and a "j" in the third still clash.
  Char suffix = 0;
  for (TParams parameter = AParams; parameter != nullptr; parameter = parameter->Next()) {
    // Owns the stack that Token points into, so Token may be used only within this pass of the
    // loop.
    TArrayArgument argument;
    EvaluateArrayArgument(Sender, parameter, Variant(), argument);
    // Caps the work for one argument before its elements are walked: 1000 by 1000 passes, 1000 by
    // 1001 gives "#VALUE!". The limit applies to each argument, not to their total.
    if (argument.Error == EC::ecNone && argument.Dimension.Count() > 1000000) argument.Error = EC::ecValue;
    if (argument.Error != EC::ecNone) return Sender.SetError(argument.Error);
    for (int32_t row = 0; row < argument.Dimension.RowCount; ++row)
      for (int32_t column = 0; column < argument.Dimension.ColumnCount; ++column) {
        Variant value;
        EC error = EC::ecNone;
        argument.Token->GetValueAsArrayItem(row, column, value, error);
        if (error != EC::ecNone) return Sender.SetError(error);
        // Empty values are skipped here, unlike in ReadComplex, where they count as 0. Counted
        // that way, one blank cell would turn a whole product into 0.
        if (IsEmptyOrNullValue(value)) continue;
        Complex z;
        // Starts at 0 for each element, so a real number among the values neither sets nor
        // contradicts the common suffix.
        Char own = 0;
        if (value.Type() == VariantType::Boolean) return Sender.SetError(EC::ecValue);
        if (value.IsNumeric() || value.Type() == VariantType::Date) {
          z = Complex(AsNumber(value), 0);
        } else if (!ParseComplex(platform::Trim(value.ToString()), z, own) ||
                   (suffix != 0 && own != 0 && own != suffix)) {
          return Sender.SetError(EC::ecNUM);
        }
        if (own != 0) suffix = own;
        total = AOperation(total, z);
      }
  }
  PushComplex(Sender, total, suffix);
}

void fnImSum(TdxSpreadSheetFormulaResult& S, TParams P) {
  Fold(S, P, Complex(0, 0), [](const Complex& a, const Complex& b) { return a + b; });
}
void fnImProduct(TdxSpreadSheetFormulaResult& S, TParams P) {
  Fold(S, P, Complex(1, 0), [](const Complex& a, const Complex& b) { return a * b; });
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"COMPLEX", fnComplex},
    {u"IMABS", fnImAbs},
    {u"IMAGINARY", fnImaginary},
    {u"IMARGUMENT", fnImArgument},
    {u"IMCONJUGATE", fnImConjugate},
    {u"IMCOS", fnImCos},
    {u"IMCOSH", fnImCosh},
    {u"IMCOT", fnImCot},
    {u"IMCSC", fnImCsc},
    {u"IMCSCH", fnImCsch},
    {u"IMDIV", fnImDiv},
    {u"IMEXP", fnImExp},
    {u"IMLN", fnImLn},
    {u"IMLOG10", fnImLog10},
    {u"IMLOG2", fnImLog2},
    {u"IMPOWER", fnImPower},
    {u"IMPRODUCT", fnImProduct},
    {u"IMREAL", fnImReal},
    {u"IMSEC", fnImSec},
    {u"IMSECH", fnImSech},
    {u"IMSIN", fnImSin},
    {u"IMSINH", fnImSinh},
    {u"IMSQRT", fnImSqrt},
    {u"IMSUB", fnImSub},
    {u"IMSUM", fnImSum},
    {u"IMTAN", fnImTan},
};

}  // namespace

}  // namespace dxComplex

// Compares names exactly, so AName must be spelled in capitals as in the table. A null result
// means that the name is not one of the complex-number functions.
TdxSpreadSheetFunction dxSpreadSheetFindComplexFunctionProc(StringView AName) {
  for (const dxComplex::TProcEntry& entry : dxComplex::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
