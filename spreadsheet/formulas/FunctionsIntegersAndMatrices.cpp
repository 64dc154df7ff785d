// Math functions over whole numbers, Roman numerals, series and square matrices: GCD, LCM,
// MULTINOMIAL, SERIESSUM, ROMAN, ARABIC, MDETERM, MINVERSE and MUNIT.

#include <cmath>
#include <numeric>
#include <vector>

#include "platform/text/Case.h"
#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"

using platform::Variant;
using platform::VariantType;
using TParams = const TdxSpreadSheetFormulaToken*;
using namespace dxFunctions;

namespace dxIntegersAndMatrices {

namespace {

// Whole numbers are exact up to 2^53.
constexpr double kExactLimit = 9007199254740992.0;

// The numbers of every argument (areas and arrays walked, their text and blanks skipped).
bool ReadAllNumbers(TdxSpreadSheetFormulaResult& Sender, TParams AParams, std::vector<double>& ANumbers) {
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(/*ANumericListSortedInAscendingOrder=*/true, /*APopulateNumericListWhenAccumulateResult=*/false,
            /*AErrorIfNonReferenceToken=*/false, /*AIgnoreHiddenRows=*/false, /*AForSubTotal=*/false);
  TdxSpreadSheetEnumValues values(Sender.FormatSettings(), info);
  const EC error = values.PopulateNumericList(Sender, AParams, true);
  // The evaluation error becomes the function's result and ANumbers keeps its old contents, so a
  // caller has to return at once on false.
  if (error != EC::ecNone) {
    Sender.SetError(error);
    return false;
  }
  ANumbers = values.NumericList();
  return true;
}

// The whole parts of the numbers; a negative one or one beyond exact whole numbers "#NUM!".
bool ReadWholeNumbers(TdxSpreadSheetFormulaResult& Sender, TParams AParams, std::vector<double>& ANumbers) {
  if (!ReadAllNumbers(Sender, AParams, ANumbers)) return false;
  for (double& x : ANumbers) {
    // Rounding goes down, not towards zero: 2.9 becomes 2, but -0.5 becomes -1 and is refused by
    // the next check. What passes lies from 0 up to just under 2^53, which is what lets the
    // callers cast to uint64_t without loss.
    x = std::floor(x);
    if (x < 0 || x >= kExactLimit) {
      Sender.SetError(EC::ecNUM);
      return false;
    }
  }
  return true;
}

// GCD folds the numbers pairwise. Starting from 0 works because gcd(0, x) is x: 12 and 18 go 0,
// 12, 6. An empty list, or one of zeros only, gives 0.
void fnGcd(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> numbers;
  if (!ReadWholeNumbers(Sender, AParams, numbers)) return;
  uint64_t result = 0;
  for (const double x : numbers) result = std::gcd(result, static_cast<uint64_t>(x));
  PushFloat(Sender, static_cast<double>(result));
}

// LCM grows the result one number at a time: 4 and 6 share the divisor 2, so 4 / 2 * 6 gives 12.
// An empty list gives 0.
void fnLcm(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> numbers;
  if (!ReadWholeNumbers(Sender, AParams, numbers)) return;
  double result = numbers.empty() ? 0 : 1;
  for (const double x : numbers) {
    // A zero settles the answer, and leaving here also keeps the divisor from becoming gcd(0, 0) =
    // 0 when a second zero follows.
    if (x == 0) return PushFloat(Sender, 0);
    const double divisor =
        static_cast<double>(std::gcd(static_cast<uint64_t>(result), static_cast<uint64_t>(x)));
    // The division comes first and is exact, since the divisor divides the result, so the
    // intermediate value is never larger than the new multiple.
    result = result / divisor * x;
    // Checked on each round because the next one casts the result to uint64_t and needs it as an
    // exact whole number.
    if (result >= kExactLimit) return Sender.SetError(EC::ecNUM);
  }
  PushFloat(Sender, result);
}

// MULTINOMIAL: (a + b + ...)! / (a! b! ...), built as a product of binomial coefficients.
void fnMultinomial(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> numbers;
  if (!ReadWholeNumbers(Sender, AParams, numbers)) return;
  // The sum of the numbers handled so far. The first number meets a total of 0, so its loop does
  // not run and the result stays 1.
  double total = 0;
  double result = 1;
  for (const double x : numbers) {
    // C(total + x, x) over the smaller of the two: each step then at least doubles the result,
    // so a huge argument overflows within about a thousand steps instead of looping for ever.
    const double small = std::min(total, x);
    const double big = std::max(total, x);
    for (double k = 1; k <= small; ++k) {
      // Multiplying before dividing keeps the exact value whole at each step. For 2, 3 and 4 the
      // result goes 4, 10 for the 3, then 60, 210, 560, 1260 for the 4, and 9! / (2! 3! 4!) is
      // 1260.
      result = result * (big + k) / k;
      if (!std::isfinite(result)) return Sender.SetError(EC::ecNUM);
    }
    total += x;
  }
  // Large products lose exactness in a double, so rounding removes any fraction the divisions
  // left. Unlike LCM, a result above 2^53 is still returned; only an infinite one is an error.
  PushFloat(Sender, std::round(result));
}

// SERIESSUM(x, n, m, coefficients): the sum of a(i) x^(n + i m).
void fnSeriesSum(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double x = 0;
  double n = 0;
  double m = 0;
  if (!ReadNumber(Sender, AParams, 0, x) || !ReadNumber(Sender, AParams, 1, n) ||
      !ReadNumber(Sender, AParams, 2, m))
    return;
  std::vector<double> coefficients;
  if (!ReadAllNumbers(Sender, Parameter(AParams, 3), coefficients)) return;
  double sum = 0;
  // The position in the list sets the exponent. With x = 2, n = 1, m = 2 and the list 3, 5 the sum
  // is 3 * 2^1 + 5 * 2^3 = 46. An empty list gives 0.
  for (size_t i = 0; i < coefficients.size(); ++i)
    sum += coefficients[i] * std::pow(x, n + static_cast<double>(i) * m);
  PushFloat(Sender, sum);
}

// ROMAN(number, [form]): the classic numeral of 0 to 3999 ("" for 0).
void fnRoman(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double number = 0;
  double form = 0;
  if (!ReadNumber(Sender, AParams, 0, number) || !ReadNumberDef(Sender, AParams, 1, 0, 0, form)) return;
  // The fraction is dropped before the range check, so 3999.9 still counts as 3999.
  number = Trunc(number);
  if (number < 0 || number > 3999) return Sender.SetError(EC::ecValue);
  // Only the classic form is written; the shortened forms 1 to 4 are refused.
  if (Trunc(form) != 0) return Sender.SetError(EC::ecValue);
  // The values must stay in descending order, with the subtractive pairs such as CM and IV among
  // them, because the loop below takes the largest part that still fits. 1994 gives M, CM, XC and
  // IV, leaving 994, 94, 4 and 0.
  static const struct {
    int32_t Value;
    const char16_t* Text;
  } kParts[] = {{1000, u"M"}, {900, u"CM"}, {500, u"D"}, {400, u"CD"}, {100, u"C"}, {90, u"XC"}, {50, u"L"},
                {40, u"XL"},  {10, u"X"},   {9, u"IX"},  {5, u"V"},    {4, u"IV"},  {1, u"I"}};
  int32_t rest = static_cast<int32_t>(number);
  String text;
  for (const auto& part : kParts)
    while (rest >= part.Value) {
      text += part.Text;
      rest -= part.Value;
    }
  Sender.AddValue(text);
}

// The value of one upper-case Roman digit. 0 means the character is no digit, which fnArabic turns
// into an error, so text has to be upper-cased before it gets here.
int32_t RomanDigit(Char AChar) {
  switch (AChar) {
    case u'I':
      return 1;
    case u'V':
      return 5;
    case u'X':
      return 10;
    case u'L':
      return 50;
    case u'C':
      return 100;
    case u'D':
      return 500;
    case u'M':
      return 1000;
    default:
      return 0;
  }
}

// ARABIC(text): the value of a Roman numeral, a smaller digit before a larger one subtracting;
// "" is 0, a leading "-" negates, any other character "#VALUE!".
void fnArabic(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  String text = platform::text::UpperCase(platform::Trim(Sender.ExtractStringParameter(AParams, 0)));
  if (!Sender.Validate()) return;
  const bool negative = !text.empty() && text.front() == u'-';
  if (negative) text.erase(0, 1);
  // The limit applies to the digits alone, as the sign has already been removed.
  if (text.size() > 255) return Sender.SetError(EC::ecValue);
  double total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int32_t digit = RomanDigit(text[i]);
    if (digit == 0) return Sender.SetError(EC::ecValue);
    // The last digit sees a 0 after it and is therefore added. An invalid next character also
    // reads as 0 here and is reported on the following round.
    const int32_t next = i + 1 < text.size() ? RomanDigit(text[i + 1]) : 0;
    // Only the direct neighbour decides the sign: XIV is 10 - 1 + 5 = 14. The spelling need not be
    // the classic one, so IC is accepted as 99.
    total += next > digit ? -digit : digit;
  }
  PushFloat(Sender, negative ? -total : total);
}

// A square matrix of numbers from one argument; anything else "#VALUE!".
bool ReadSquareMatrix(TdxSpreadSheetFormulaResult& Sender, TParams AParams, std::vector<double>& AMatrix,
                      int32_t& ASize) {
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* token = ResolveArgument(Sender, AParams, error);
  if (error != EC::ecNone || token == nullptr) {
    Sender.SetError(error != EC::ecNone ? error : EC::ecValue);
    return false;
  }
  const TdxSpreadSheetFormulaTokenDimension dimension = token->GetDimension(error);
  // The upper bound of 1000 rows caps the work and memory, and keeps the index i * ASize + j well
  // inside int32_t.
  if (error != EC::ecNone || dimension.RowCount != dimension.ColumnCount || dimension.RowCount < 1 ||
      dimension.RowCount > 1000) {
    Sender.SetError(EC::ecValue);
    return false;
  }
  ASize = dimension.RowCount;
  AMatrix.assign(static_cast<size_t>(ASize) * static_cast<size_t>(ASize), 0);
  for (int32_t i = 0; i < ASize; ++i)
    for (int32_t j = 0; j < ASize; ++j) {
      Variant value;
      EC itemError = EC::ecNone;
      token->GetValueAsArrayItem(i, j, value, itemError);
      // One item that is not a number, such as text, a logical value or a blank, fails the whole
      // matrix. An item's own error is passed on in place of "#VALUE!".
      if (itemError != EC::ecNone ||
          !(value.Type() == VariantType::Double || value.Type() == VariantType::Int64 ||
            value.Type() == VariantType::Date)) {
        Sender.SetError(itemError != EC::ecNone ? itemError : EC::ecValue);
        return false;
      }
      AMatrix[static_cast<size_t>(i * ASize + j)] = AsNumber(value);
    }
  return true;
}

// Gauss-Jordan elimination with partial pivoting on A, applied alongside to B (when given);
// returns the determinant (0 for a singular matrix).
double Eliminate(std::vector<double>& A, std::vector<double>* B, int32_t N) {
  // A is overwritten while it is reduced. The determinant is the product of the pivots, negated
  // for each row swap: for {1,2;3,4} the swap gives -1, the pivots are 3 and 2/3, and the result
  // is -2.
  double determinant = 1;
  auto at = [N](std::vector<double>& M, int32_t r, int32_t c) -> double& {
    return M[static_cast<size_t>(r * N + c)];
  };
  for (int32_t column = 0; column < N; ++column) {
    int32_t pivot = column;
    for (int32_t row = column + 1; row < N; ++row)
      if (std::fabs(at(A, row, column)) > std::fabs(at(A, pivot, column))) pivot = row;
    // The pivot is the largest remaining entry of the column, so a zero here means there is
    // nothing left to eliminate with. A and B stay half reduced and must not be used after a 0.
    if (at(A, pivot, column) == 0) return 0;
    if (pivot != column) {
      determinant = -determinant;
      for (int32_t c = 0; c < N; ++c) {
        std::swap(at(A, pivot, c), at(A, column, c));
        if (B != nullptr) std::swap(at(*B, pivot, c), at(*B, column, c));
      }
    }
    // Copied out because the loop below overwrites the pivot cell itself with 1 before it reaches
    // the later columns.
    const double p = at(A, column, column);
    determinant *= p;
    for (int32_t c = 0; c < N; ++c) {
      at(A, column, c) /= p;
      if (B != nullptr) at(*B, column, c) /= p;
    }
    for (int32_t row = 0; row < N; ++row) {
      // The determinant needs only the rows below the pivot cleared. With B given, the rows above
      // are cleared too, so that A ends as the identity and B as the inverse.
      if (row == column || (B == nullptr && row < column)) continue;
      // A copy for the same reason as the pivot: the subtraction changes this cell while the
      // factor is still needed for the rest of the row.
      const double f = at(A, row, column);
      if (f == 0) continue;
      for (int32_t c = 0; c < N; ++c) {
        at(A, row, c) -= f * at(A, column, c);
        if (B != nullptr) at(*B, row, c) -= f * at(*B, column, c);
      }
    }
  }
  return determinant;
}

// Returns an N by N matrix, stored row by row, as one array token.
void PushMatrix(TdxSpreadSheetFormulaResult& Sender, const std::vector<double>& AMatrix, int32_t N) {
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  for (int32_t i = 0; i < N; ++i)
    for (int32_t j = 0; j < N; ++j) {
      double x = AMatrix[static_cast<size_t>(i * N + j)];
      // -0 compares equal to 0, so the assignment replaces it with a plain 0.
      if (x == 0) x = 0;  // no -0
      // The last argument marks the first element of each row after the first: for a 2 by 2 matrix
      // the four calls pass false, false, true, false.
      array->AddElement(Variant(x), EC::ecNone, i > 0 && j == 0);
    }
  Sender.AddTemporary(array.release());
}

// No second matrix is passed, so Eliminate takes its shorter path. A singular matrix gives 0 as an
// ordinary result, where MINVERSE reports an error.
void fnMDeterm(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> matrix;
  int32_t n = 0;
  if (!ReadSquareMatrix(Sender, AParams, matrix, n)) return;
  PushFloat(Sender, Eliminate(matrix, nullptr, n));
}

// MINVERSE: the inverse matrix; a singular one "#NUM!".
void fnMInverse(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<double> matrix;
  int32_t n = 0;
  if (!ReadSquareMatrix(Sender, AParams, matrix, n)) return;
  std::vector<double> inverse(matrix.size(), 0);
  // Starts as the identity; Eliminate applies each row operation to it as well, which turns it
  // into the inverse.
  for (int32_t i = 0; i < n; ++i) inverse[static_cast<size_t>(i * n + i)] = 1;
  if (Eliminate(matrix, &inverse, n) == 0) return Sender.SetError(EC::ecNUM);
  PushMatrix(Sender, inverse, n);
}

// MUNIT drops the fraction of the size first, so 2.9 gives a 2 by 2 matrix and 0.5 is refused. The
// limit of 1000 is the one ReadSquareMatrix applies.
void fnMUnit(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double size = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, size)) return;
  size = Trunc(size);
  if (size < 1 || size > 1000) return Sender.SetError(EC::ecValue);
  const int32_t n = static_cast<int32_t>(size);
  std::vector<double> unit(static_cast<size_t>(n) * static_cast<size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i) unit[static_cast<size_t>(i * n + i)] = 1;
  PushMatrix(Sender, unit, n);
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

// A function of this group can be found only through its entry here. The order of the entries does
// not matter, as the lookup scans them all.
const TProcEntry kProcs[] = {
    {u"ARABIC", fnArabic},           {u"GCD", fnGcd},           {u"LCM", fnLcm},
    {u"MDETERM", fnMDeterm},         {u"MINVERSE", fnMInverse}, {u"MUNIT", fnMUnit},
    {u"MULTINOMIAL", fnMultinomial}, {u"ROMAN", fnRoman},       {u"SERIESSUM", fnSeriesSum},
};

}  // namespace

}  // namespace dxIntegersAndMatrices

// The name has to match an entry exactly, including upper case; nullptr tells the caller that it
// is not a function of this group.
TdxSpreadSheetFunction dxSpreadSheetFindIntegerAndMatrixFunctionProc(StringView AName) {
  for (const dxIntegersAndMatrices::TProcEntry& entry : dxIntegersAndMatrices::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
