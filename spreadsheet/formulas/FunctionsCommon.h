#pragma once

// Small argument helpers shared by the worksheet function families. A helper that fails has set
// the error code of the stack already; the procedure then returns without pushing a value.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/core/Variant.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FormulaTokens.h"

namespace dxFunctions {

using EC = TdxSpreadSheetFormulaErrorCode;

// The number a walked or extracted value stands for: a logical value is 1 or 0 (not the
// variant's -1), a date its serial number.
inline double AsNumber(const platform::Variant& AValue) {
  switch (AValue.Type()) {
    case platform::VariantType::Boolean:
      return AValue.AsBoolean() ? 1 : 0;
    case platform::VariantType::Int64:
      return static_cast<double>(AValue.AsInt64());
    case platform::VariantType::Double:
      return AValue.AsDouble();
    case platform::VariantType::Date:
      return AValue.AsDate().Value;
    default:
      return 0;
  }
}

inline double Trunc(double AValue) { return std::trunc(AValue); }

// An index or count argument truncated toward zero and held within +-2^53, so that the
// arithmetic done on it before its range check cannot overflow.
inline int64_t TruncIndex(double AValue) {
  constexpr double kLimit = 9007199254740992.0;  // 2^53
  if (!(AValue == AValue)) return 0;             // NaN
  return static_cast<int64_t>(std::trunc(std::clamp(AValue, -kLimit, kLimit)));
}

// A code argument (a function number, a return type, an option set) truncated toward zero. False
// when it lies outside the 32-bit range: no function has such a code, and the cast would be
// undefined.
inline bool TruncCode(double AValue, int32_t& ACode) {
  const double value = std::trunc(AValue);
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return false;
  ACode = static_cast<int32_t>(value);
  return true;
}

inline bool ReadNumber(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                       int32_t AIndex, double& AValue) {
  platform::Variant value;
  if (!Sender.ExtractNumericParameter(value, AParams, AIndex)) return false;
  AValue = AsNumber(value);
  return true;
}

inline bool ReadNumberWithoutBoolean(TdxSpreadSheetFormulaResult& Sender,
                                     const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex,
                                     double& AValue) {
  platform::Variant value;
  if (!Sender.ExtractNumericParameterWithoutBoolean(value, AParams, AIndex)) return false;
  AValue = AsNumber(value);
  return true;
}

// AMissing when the call has no argument there, AEmpty when the argument is empty.
inline bool ReadNumberDef(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                          int32_t AIndex, double AMissing, double AEmpty, double& AValue) {
  platform::Variant value;
  if (!Sender.ExtractNumericParameterDef(value, platform::Variant(AMissing), platform::Variant(AEmpty),
                                         AParams, AIndex))
    return false;
  AValue = AsNumber(value);
  return true;
}

inline bool ReadNumberDefWithoutBoolean(TdxSpreadSheetFormulaResult& Sender,
                                        const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex,
                                        double ADefault, double& AValue) {
  platform::Variant value;
  if (!Sender.ExtractNumericParameterDefWithoutBoolean(value, platform::Variant(ADefault), AParams, AIndex))
    return false;
  AValue = AsNumber(value);
  return true;
}

// The argument container at AIndex (0-based), none past the last.
inline const TdxSpreadSheetFormulaToken* Parameter(const TdxSpreadSheetFormulaToken* AParams,
                                                   int32_t AIndex) {
  const TdxSpreadSheetFormulaToken* token = AParams;
  for (; token != nullptr && AIndex > 0; token = token->Next()) --AIndex;
  return token;
}

// The first two arguments must be present and not empty.
bool CheckPair(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams);

// Pushes a float unless it left the floating-point range, which gives "#NUM!".
inline void PushFloat(TdxSpreadSheetFormulaResult& Sender, double AValue) {
  if (!std::isfinite(AValue)) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  Sender.AddValue(AValue);
}

inline void PushBoolean(TdxSpreadSheetFormulaResult& Sender, bool AValue) {
  Sender.AddValue(platform::Variant(AValue));
}

inline void PushInteger(TdxSpreadSheetFormulaResult& Sender, int64_t AValue) {
  Sender.AddValue(platform::Variant(AValue));
}

// Evaluates one argument on its own stack and hands the stack back (its top token is the
// argument's result; references stay references).
std::unique_ptr<TdxSpreadSheetFormulaResult> EvaluateParameter(TdxSpreadSheetFormulaResult& Sender,
                                                               const TdxSpreadSheetFormulaToken* AParameter);

// Resolves the first token of an argument: a function or parentheses token is evaluated onto
// Sender and its top token taken; other tokens stand as they are. None: "#N/A".
TdxSpreadSheetFormulaToken* ResolveArgument(TdxSpreadSheetFormulaResult& Sender,
                                            const TdxSpreadSheetFormulaToken* AParameter, EC& AErrorCode);

// Whether a walked cell is left out by the subtotal options of an aggregate.
bool IsCellFilteredOut(const TdxSpreadSheetCellPositionInfo* AInfo, bool AIgnoreHiddenRows,
                       bool AForSubTotal);

}  // namespace dxFunctions

namespace dxFunctions {

// ROUND's rounding: half away from zero with a tolerance relative to the magnitude; false when
// 10 to the digits overflows.
bool RoundToDigits(double AValue, double ADigits, double& AResult);

}  // namespace dxFunctions

// Wildcard masks: "*" any run of characters, "?" one character, "~" before either makes it
// literal. Letter case is ignored. Without ASearch the mask must cover the whole text (criteria
// and exact lookups); with it the first match at or after AStart (1-based) is found and what
// follows the match does not matter (SEARCH). The result is the 1-based position, 0 for none.
int32_t WildcardSearch(const String& AMask, const String& AText, int32_t AStart, bool ASearch);
// 0 unless both values are texts; else WildcardSearch of the first (the mask) in the second.
int32_t WildcardCompareValues(const platform::Variant& AMask, const platform::Variant& AText, int32_t AStart,
                              bool ASearch);
// Whether a text holds a "*" or "?" that no "~" escapes.
bool HasWildcards(const String& AText);

// The per-cell test of the criteria functions: AValue (a text upper-cased) against a criterion
// split by the criteria parser; a text equals a criterion read as a date where it is what was
// typed for it (ACriterionText).
bool MatchCriterion(const platform::Variant& AValue, const platform::Variant& ACriterionValue,
                    TdxSpreadSheetFormulaOperation AOperation, const String& ACriterionText = String());

namespace dxFunctions {

// Whether an array is due from the call (the functions that build arrays themselves): it belongs
// to an array formula, or stands in an array argument such as one of SUMPRODUCT's, however deep.
// AParams is the call's first argument, whose parent is the function.
inline bool IsArrayCall(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  if (Sender.Owner() != nullptr && Sender.Owner()->IsArrayFormula()) return true;
  return AParams != nullptr && dxSpreadSheetEvaluatesAsArray(AParams->Parent());
}

// An argument evaluated as a whole for element-by-element use in an array formula.
struct TArrayArgument {
  std::unique_ptr<TdxSpreadSheetFormulaResult> Stack;
  TdxSpreadSheetFormulaToken* Token = nullptr;  // not owned: the top of Stack
  TdxSpreadSheetFormulaTokenDimension Dimension;
  EC Error = EC::ecNone;

  // Element (ARow, AColumn) by the broadcast rule: one element stands everywhere, one column
  // for every column, one row for every row; outside the argument's size "#N/A".
  void Item(int32_t ARow, int32_t AColumn, platform::Variant& AValue, EC& AError) const;
};

// A missing argument (AParameter none) is AMissing.
void EvaluateArrayArgument(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParameter,
                           const platform::Variant& AMissing, TArrayArgument& AArgument);
// The leading rows and columns of a result of ASize over the arguments that differ: past the
// sheet's used cells of whole columns (rows) each element is the last of them again, which the
// result keeps as its repeated tail (TdxSpreadSheetFormulaArrayToken::SetRepeatedTail).
void DistinctArea(std::initializer_list<const TArrayArgument*> AArguments,
                  const TdxSpreadSheetFormulaTokenDimension& ASize, int32_t& ARows, int32_t& AColumns);

}  // namespace dxFunctions
