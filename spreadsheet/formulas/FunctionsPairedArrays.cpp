#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionsDistributions.h"

using platform::Variant;
using platform::VariantType;
using EC = TdxSpreadSheetFormulaErrorCode;
using TParams = const TdxSpreadSheetFormulaToken*;

// Functions of two or more same-shaped arrays taken element by element: the regression and
// correlation family and the sums of products.
namespace dxPairedArrays {

using dxDistributions::PushResult;
using dxDistributions::ReadNumber;
using dxMathKernels::Real;

namespace {

// The argument's token as the functions read it: references and array constants as written,
// anything else evaluated onto AStack (which keeps the result alive) and its top item.
TdxSpreadSheetFormulaToken* ResolveArgument(TParams AParameter, TdxSpreadSheetFormulaResult& AStack,
                                            EC& AError) {
  AError = EC::ecNone;
  TdxSpreadSheetFormulaToken* token = AParameter != nullptr ? AParameter->FirstChild() : nullptr;
  if (token == nullptr) {
    AError = EC::ecNA;
    return nullptr;
  }
  if (token->Next() == nullptr && (dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(token) != nullptr ||
                                   dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(token) != nullptr))
    return token;
  // The whole chain: one that starts with a reference ("A1:A3*2") is an expression still.
  EvaluateTokenChain(token, AStack, false);
  if (!AStack.Validate()) {
    AError = AStack.ErrorCode();
    return nullptr;
  }
  if (AStack.Count() == 0) {
    AError = EC::ecValue;
    return nullptr;
  }
  return AStack.LastItem();
}

bool IsNumber(const Variant& AValue) {
  return AValue.Type() == VariantType::Int64 || AValue.Type() == VariantType::Double ||
         AValue.Type() == VariantType::Date;
}

// The numbers of one argument by position; positions that take no part hold none.
struct TValueGrid {
  int32_t RowCount = 0;
  int32_t ColumnCount = 0;
  std::vector<double> Values;  // as read; the kernels accumulate in extended precision
  std::vector<bool> HasValue;
};

bool ReadGrid(TdxSpreadSheetFormulaResult& Sender, TdxSpreadSheetFormulaToken* AToken,
              const TdxSpreadSheetFormulaTokenDimension& ADimension, TValueGrid& AGrid) {
  AGrid.RowCount = ADimension.RowCount;
  AGrid.ColumnCount = ADimension.ColumnCount;
  const size_t size = static_cast<size_t>(ADimension.Count());
  AGrid.Values.assign(size, 0);
  AGrid.HasValue.assign(size, false);
  const bool isReference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken) != nullptr;
  const bool isArray = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(AToken) != nullptr;
  if (!isReference && !isArray) return true;
  // Tall areas are read by column, wide ones by row: one vector per line either way.
  const bool byColumn = ADimension.ColumnCount <= ADimension.RowCount;
  const int32_t lines = byColumn ? ADimension.ColumnCount : ADimension.RowCount;
  for (int32_t line = 0; line < lines; ++line) {
    EC error = EC::ecNone;
    std::unique_ptr<TdxSpreadSheetVector> vector = byColumn
                                                       ? Sender.ExtractColumnFromRange(AToken, line, error)
                                                       : Sender.ExtractRowFromRange(AToken, line, error);
    if (!vector) continue;
    const int32_t length =
        std::min(vector->Length(), byColumn ? ADimension.RowCount : ADimension.ColumnCount);
    for (int32_t i = 0; i < length; ++i) {
      const TdxSpreadSheetVectorValue item = vector->Items(i);
      if (item.IsError() || !IsNumber(item.Value)) continue;
      if (isArray && item.Value.Type() == VariantType::Date) continue;
      const size_t index = byColumn
                               ? static_cast<size_t>(i) * static_cast<size_t>(ADimension.ColumnCount) + line
                               : static_cast<size_t>(line) * static_cast<size_t>(ADimension.ColumnCount) + i;
      AGrid.Values[index] = item.Value.ToDouble();
      AGrid.HasValue[index] = true;
    }
  }
  return true;
}

enum class TKernel { CovarianceP, CovarianceS, Pearson, Slope, Steyx };

struct TPairedResult {
  Real Value = 0;
  Real MeanY = 0;
  Real MeanX = 0;
};

// The shared frame: both arguments into grids, pairwise deletion, means, then the kernel's
// numerator over its divisor. False with the error set.
bool PairedArrayStatistic(TdxSpreadSheetFormulaResult& Sender, TParams AArray1, TParams AArray2,
                          int32_t AMinCount, TKernel AKernel, TPairedResult& AResult) {
  TdxSpreadSheetFormulaResult stack(Sender.Owner());
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* first = ResolveArgument(AArray1, stack, error);
  if (first == nullptr) {
    Sender.SetError(error);
    return false;
  }
  TdxSpreadSheetFormulaResult stack2(Sender.Owner());
  TdxSpreadSheetFormulaToken* second = ResolveArgument(AArray2, stack2, error);
  if (second == nullptr) {
    Sender.SetError(error);
    return false;
  }
  EC error1 = EC::ecNone;
  EC error2 = EC::ecNone;
  const TdxSpreadSheetFormulaTokenDimension dimension1 = first->GetDimension(error1);
  const TdxSpreadSheetFormulaTokenDimension dimension2 = second->GetDimension(error2);
  if (error1 != EC::ecNone || error2 != EC::ecNone || !(dimension1 == dimension2)) {
    Sender.SetError(EC::ecNA);
    return false;
  }
  TValueGrid y;
  TValueGrid x;
  ReadGrid(Sender, first, dimension1, y);
  ReadGrid(Sender, second, dimension2, x);
  int64_t n = 0;
  Real sumY = 0;
  Real sumX = 0;
  for (size_t i = 0; i < y.Values.size(); ++i) {
    if (!y.HasValue[i] || !x.HasValue[i]) {
      y.HasValue[i] = x.HasValue[i] = false;
      continue;
    }
    ++n;
    sumY += y.Values[i];
    sumX += x.Values[i];
  }
  if (n <= AMinCount) {
    Sender.SetError(EC::ecDivByZero);
    return false;
  }
  const Real count = static_cast<Real>(n);
  AResult.MeanY = sumY / count;
  AResult.MeanX = sumX / count;
  Real sxy = 0;
  Real sxx = 0;
  Real syy = 0;
  for (size_t i = 0; i < y.Values.size(); ++i) {
    if (!y.HasValue[i]) continue;
    const Real dy = y.Values[i] - AResult.MeanY;
    const Real dx = x.Values[i] - AResult.MeanX;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  Real numerator = sxy;
  Real divisor = 1;
  switch (AKernel) {
    case TKernel::CovarianceP:
      divisor = count;
      break;
    case TKernel::CovarianceS:
      divisor = count - 1;
      break;
    case TKernel::Pearson:
      divisor = std::sqrt(syy * sxx);
      break;
    case TKernel::Slope:
      divisor = sxx;
      break;
    case TKernel::Steyx:
      // A perfect fit may leave a rounding residue below 0; the error of the estimate is 0 then.
      numerator = std::max<Real>(0, syy * sxx - sxy * sxy);
      divisor = (count - 2) * sxx;
      break;
  }
  if (divisor == 0) {
    Sender.SetError(EC::ecDivByZero);
    return false;
  }
  AResult.Value = numerator / divisor;
  return true;
}

TParams Second(TParams AParams) { return AParams != nullptr ? AParams->Next() : nullptr; }

void PushStatistic(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AMinCount, TKernel AKernel) {
  TPairedResult result;
  if (PairedArrayStatistic(Sender, AParams, Second(AParams), AMinCount, AKernel, result))
    PushResult(Sender, result.Value);
}

void fnCovariance_P(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  PushStatistic(Sender, AParams, 0, TKernel::CovarianceP);
}

void fnCovariance_S(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  PushStatistic(Sender, AParams, 0, TKernel::CovarianceS);
}

void fnPearson(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  PushStatistic(Sender, AParams, 1, TKernel::Pearson);
}

void fnSlope(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  PushStatistic(Sender, AParams, 1, TKernel::Slope);
}

void fnRsq(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TPairedResult result;
  if (PairedArrayStatistic(Sender, AParams, Second(AParams), 1, TKernel::Pearson, result))
    PushResult(Sender, result.Value * result.Value);
}

void fnSteyx(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TPairedResult result;
  if (PairedArrayStatistic(Sender, AParams, Second(AParams), 2, TKernel::Steyx, result))
    PushResult(Sender, std::sqrt(result.Value));
}

bool LinearRegression(TdxSpreadSheetFormulaResult& Sender, TParams AKnownY, TParams AKnownX, Real& AIntercept,
                      Real& ASlope) {
  TPairedResult result;
  if (!PairedArrayStatistic(Sender, AKnownY, AKnownX, 1, TKernel::Slope, result)) return false;
  ASlope = result.Value;
  AIntercept = result.MeanY - ASlope * result.MeanX;
  return true;
}

void fnIntercept(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real intercept = 0;
  Real slope = 0;
  if (LinearRegression(Sender, AParams, Second(AParams), intercept, slope)) PushResult(Sender, intercept);
}

void fnForecast(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real x = 0;
  if (!ReadNumber(Sender, AParams, 0, x)) return;
  Real intercept = 0;
  Real slope = 0;
  if (LinearRegression(Sender, Second(AParams), Second(Second(AParams)), intercept, slope))
    PushResult(Sender, intercept + slope * x);
}

// --- sums of products -------------------------------------------------------------------------

struct TArrayArgument {
  TdxSpreadSheetFormulaToken* Token = nullptr;
  TdxSpreadSheetFormulaTokenDimension Dimension;
  bool IsArrayConstant = false;
};

void fnSumProduct(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  if (AParams == nullptr) return Sender.SetError(EC::ecValue);
  std::vector<std::unique_ptr<TdxSpreadSheetFormulaResult>> stacks;
  std::vector<TArrayArgument> arguments;
  for (TParams parameter = AParams; parameter != nullptr; parameter = parameter->Next()) {
    stacks.push_back(std::make_unique<TdxSpreadSheetFormulaResult>(Sender.Owner()));
    EC error = EC::ecNone;
    TArrayArgument argument;
    argument.Token = ResolveArgument(parameter, *stacks.back(), error);
    if (argument.Token == nullptr) return Sender.SetError(error == EC::ecNA ? EC::ecValue : error);
    argument.Dimension = argument.Token->GetDimension(error);
    if (error != EC::ecNone) return Sender.SetError(error);
    if (!arguments.empty() && !(argument.Dimension == arguments.front().Dimension))
      return Sender.SetError(EC::ecValue);
    argument.IsArrayConstant = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(argument.Token) != nullptr;
    arguments.push_back(argument);
  }
  const TdxSpreadSheetFormulaTokenDimension dimension = arguments.front().Dimension;
  // Past the used cells of whole columns (rows) every product is the last one again: it counts for
  // each of them.
  int32_t rows = 1, columns = 1;
  for (const TArrayArgument& argument : arguments) {
    int32_t distinctRows = 1, distinctColumns = 1;
    dxSpreadSheetDistinctExtent(argument.Token, argument.Dimension, dimension.RowCount, dimension.ColumnCount,
                                distinctRows, distinctColumns);
    rows = std::max(rows, distinctRows);
    columns = std::max(columns, distinctColumns);
  }
  Real total = 0;
  bool anyNumeric = false;
  for (int32_t row = 0; row < rows; ++row) {
    const Real rowWeight = row == rows - 1 ? dimension.RowCount - rows + 1 : 1;
    for (int32_t column = 0; column < columns; ++column) {
      const Real weight = rowWeight * (column == columns - 1 ? dimension.ColumnCount - columns + 1 : 1);
      Real product = 1;
      bool numeric = true;
      for (const TArrayArgument& argument : arguments) {
        if (product == 0) break;
        Variant value;
        EC error = EC::ecNone;
        argument.Token->GetValueAsArrayItem(row, column, value, error);
        if (error != EC::ecNone) return Sender.SetError(error);
        if (IsNumber(value)) {
          product *= value.ToDouble();
        } else {
          product = 0;
          // A blank cell is a zero; text, and a logical value of a range, make the product none.
          const bool blank = value.IsEmpty() || value.IsNull();
          if (!blank && !(value.Type() == VariantType::Boolean && argument.IsArrayConstant)) numeric = false;
        }
      }
      total += product * weight;
      anyNumeric = anyNumeric || numeric;
    }
  }
  if (!anyNumeric) return Sender.SetError(EC::ecValue);
  PushResult(Sender, total);
}

enum class TSumKind { X2MY2, X2PY2, XMY2 };

void SumOfPairs(TdxSpreadSheetFormulaResult& Sender, TParams AParams, TSumKind AKind) {
  TdxSpreadSheetFormulaResult stackX(Sender.Owner());
  TdxSpreadSheetFormulaResult stackY(Sender.Owner());
  EC error = EC::ecNone;
  TdxSpreadSheetFormulaToken* arrayX = ResolveArgument(AParams, stackX, error);
  if (arrayX == nullptr) return Sender.SetError(error);
  TdxSpreadSheetFormulaToken* arrayY = ResolveArgument(Second(AParams), stackY, error);
  if (arrayY == nullptr) return Sender.SetError(error);
  const TdxSpreadSheetFormulaTokenDimension dimensionX = arrayX->GetDimension(error);
  if (error != EC::ecNone) return Sender.SetError(error);
  const TdxSpreadSheetFormulaTokenDimension dimensionY = arrayY->GetDimension(error);
  if (error != EC::ecNone) return Sender.SetError(error);
  if (dimensionX.Count() != dimensionY.Count()) return Sender.SetError(EC::ecNA);
  const bool constantX = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(arrayX) != nullptr;
  const bool constantY = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(arrayY) != nullptr;
  Real total = 0;
  bool anyPair = false;
  for (int32_t row = 0; row < dimensionX.RowCount; ++row) {
    for (int32_t column = 0; column < dimensionX.ColumnCount; ++column) {
      const int64_t k = static_cast<int64_t>(row) * dimensionX.ColumnCount + column;
      Variant x;
      Variant y;
      arrayX->GetValueAsArrayItem(row, column, x, error);
      if (error != EC::ecNone) return Sender.SetError(error);
      arrayY->GetValueAsArrayItem(static_cast<int32_t>(k / dimensionY.ColumnCount),
                                  static_cast<int32_t>(k % dimensionY.ColumnCount), y, error);
      if (error != EC::ecNone) return Sender.SetError(error);
      if (IsNumber(x) && IsNumber(y)) {
        const Real a = x.ToDouble();
        const Real b = y.ToDouble();
        total += AKind == TSumKind::X2MY2   ? a * a - b * b
                 : AKind == TSumKind::X2PY2 ? a * a + b * b
                                            : (a - b) * (a - b);
        anyPair = true;
      } else if ((x.Type() == VariantType::Boolean && constantX) ||
                 (y.Type() == VariantType::Boolean && constantY)) {
        anyPair = true;
      }
    }
  }
  if (!anyPair) return Sender.SetError(EC::ecValue);
  PushResult(Sender, total);
}

void fnSumX2MY2(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  SumOfPairs(Sender, AParams, TSumKind::X2MY2);
}
void fnSumX2PY2(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  SumOfPairs(Sender, AParams, TSumKind::X2PY2);
}
void fnSumXMY2(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  SumOfPairs(Sender, AParams, TSumKind::XMY2);
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"CORREL", fnPearson},
    {u"COVARIANCE.P", fnCovariance_P},
    {u"COVARIANCE.S", fnCovariance_S},
    {u"FORECAST", fnForecast},
    {u"INTERCEPT", fnIntercept},
    {u"PEARSON", fnPearson},
    {u"RSQ", fnRsq},
    {u"SLOPE", fnSlope},
    {u"STEYX", fnSteyx},
    {u"SUMPRODUCT", fnSumProduct},
    {u"SUMX2MY2", fnSumX2MY2},
    {u"SUMX2PY2", fnSumX2PY2},
    {u"SUMXMY2", fnSumXMY2},
};

}  // namespace

}  // namespace dxPairedArrays

TdxSpreadSheetFunction dxSpreadSheetFindPairedArrayFunctionProc(StringView AName) {
  for (const dxPairedArrays::TProcEntry& entry : dxPairedArrays::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
