// Logical functions (AND, OR, XOR, NOT, IF, IFERROR, IFNA, TRUE, FALSE) and the information
// functions that test the kind of a value.

#include <algorithm>
#include <cmath>

#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/model/CellValueUtils.h"

using platform::Variant;
using platform::VariantType;
using namespace dxFunctions;

namespace {

// Turns the arguments of a logical or value-testing call into one result, or one error, on Sender.
// AND, OR and XOR share LogicalCore, which walks the arguments through the AccumulateLogical
// callback and then judges the totals gathered in a TLogicalData. IF, IFERROR and IFNA first try
// an element-by-element path when the call is due an array; that path returns false when it has
// pushed nothing, and the single-value path then runs. The error state lives in Sender, so
// functions that answer a question about an error read it, clear it and then push their answer.
enum class TLogicalOperation : uint8_t { loAnd, loOr, loXor };

// Carries the running result through the argument walk. The starting value is the one that leaves
// the operation unchanged: true for AND, false for OR and XOR.
class TLogicalData : public TdxSpreadSheetEnumValues {
 public:
  TLogicalData(const TdxSpreadSheetFormatSettings& AFormatSettings, TLogicalOperation AOperation)
      : TdxSpreadSheetEnumValues(AFormatSettings, Variant(AOperation == TLogicalOperation::loAnd),
                                 TdxSpreadSheetEnumValuesProcessingInfo()),
        Operation(AOperation) {}
  TLogicalOperation Operation;
};

// Takes in one value of the walk. It returns false after recording an error and true otherwise,
// including for values it skips. AData must really be a TLogicalData, as the static_cast does not
// check. The counts that LogicalCore reads afterwards are not updated here; they come from the
// base class.
bool AccumulateLogical(const Variant& AValue, bool ACanConvertStrToNumber, EC& AErrorCode,
                       TdxSpreadSheetForEachData* AData, const TdxSpreadSheetCellPositionInfo*) {
  auto& data = *static_cast<TLogicalData*>(AData);
  if (AErrorCode != EC::ecNone) {
    data.SetErrorCode(AErrorCode);
    return false;
  }
  Variant logical;
  if (!data.CheckValueOnLogical(AValue, ACanConvertStrToNumber, logical)) {
    // A null that does not read as a logical is passed over, while any other unreadable value
    // turns the whole call into ecValue.
    if (AValue.IsNull()) return true;
    data.SetErrorCode(EC::ecValue);
    AErrorCode = EC::ecValue;
    return false;
  }
  // The check can also succeed and leave no logical value; such an item must not reach AsBoolean
  // or the running result.
  if (logical.IsNull()) return true;
  const bool value = logical.AsBoolean();
  Variant& result = data.ResultValue();
  if (data.Operation == TLogicalOperation::loAnd) {
    result = Variant(result.AsBoolean() && value);
    // Once an AND has turned false no later value can change it, so the result is marked as
    // settled.
    if (!result.AsBoolean()) data.SetCalculated();
  } else {
    result = Variant(result.AsBoolean() || value);
    // OR is settled by its first true. XOR is left unsettled because its answer depends on how
    // many values are true, so each one has to be seen.
    if (data.Operation == TLogicalOperation::loOr && result.AsBoolean()) data.SetCalculated();
  }
  return true;
}

void LogicalCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                 TLogicalOperation AOperation) {
  if (TdxSpreadSheetFormulaResult::GetParamsCount(AParams) > 255) {
    Sender.SetError(EC::ecNA);
    return;
  }
  TLogicalData data(Sender.FormatSettings(), AOperation);
  EnumFunctionArguments(Sender, AParams, data, AccumulateLogical);
  // Errors met by the callback sit in data and have to be copied to Sender. Errors raised on
  // Sender itself are tested separately just below.
  if (!data.Validate()) {
    Sender.SetError(data.ErrorCode());
    return;
  }
  if (!Sender.Validate()) return;
  // Without this test an AND that took in no value would answer with its starting TRUE.
  if (data.NumericCount() == 0) {
    Sender.SetError(EC::ecValue);
    return;
  }
  // XOR is true for an odd number of true values: three give 3 % 2 = 1 and TRUE, two give FALSE.
  // The running result cannot serve here, since for XOR it is accumulated as a plain OR.
  if (AOperation == TLogicalOperation::loXor)
    PushBoolean(Sender, data.TrueCount() % 2 == 1);
  else
    PushBoolean(Sender, data.ResultValue().AsBoolean());
}

// IFERROR and IFNA: the value, or the alternative when the value ends in an error that AOnError
// accepts.
bool IfErrorOverArray(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                      bool AOnlyNA);

void IfErrorCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                 bool AOnlyNA) {
  // The array path returns false for a single value or for an argument that fails as a whole, and
  // both cases are then settled below.
  if (IsArrayCall(Sender, AParams) && IfErrorOverArray(Sender, AParams, AOnlyNA)) return;
  Variant value;
  // The return value is ignored on purpose: a failure here is the case this function exists for,
  // and it is read from ErrorCode.
  Sender.ExtractParameterDef(value, Variant(int32_t{0}), AParams, 0);
  const EC error = Sender.ErrorCode();
  if (error == EC::ecNone) {
    Sender.AddValue(value.IsEmpty() || value.IsNull() ? Variant(int32_t{0}) : value);
    return;
  }
  // IFNA leaves any other error standing on Sender, where it becomes the result of the call.
  if (AOnlyNA && error != EC::ecNA) return;
  // The first error has to go before the alternative is read, or it would outlive the replacement.
  // An error in the alternative itself is then kept as the result.
  Sender.SetError(EC::ecNone);
  Variant alternative;
  if (!Sender.ExtractParameterDef(alternative, Variant(int32_t{0}), AParams, 1)) return;
  Sender.AddValue(alternative.IsEmpty() || alternative.IsNull() ? Variant(int32_t{0}) : alternative);
}

}  // namespace

void fnAnd(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LogicalCore(Sender, AParams, TLogicalOperation::loAnd);
}
void fnOr(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LogicalCore(Sender, AParams, TLogicalOperation::loOr);
}
void fnXor(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  LogicalCore(Sender, AParams, TLogicalOperation::loXor);
}
void fnTrue(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  PushBoolean(Sender, true);
}
void fnFalse(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  PushBoolean(Sender, false);
}

void fnNot(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  bool canConvert = false;
  Variant value;
  if (!Sender.ExtractParameter(value, canConvert, AParams, 0)) return;
  TdxSpreadSheetEnumValues data(Sender.FormatSettings(), TdxSpreadSheetEnumValuesProcessingInfo());
  Variant logical;
  // An empty argument reads as FALSE, as an empty cell does in a comparison.
  if (value.IsNull() || value.IsEmpty()) {
    PushBoolean(Sender, true);
    return;
  }
  // The conversion flag is fixed at true here, while AccumulateLogical passes on the one it is
  // given. A value that cannot be read as a logical ends in ecValue.
  if (!data.CheckValueOnLogical(value, true, logical) || logical.IsNull()) {
    Sender.SetError(EC::ecValue);
    return;
  }
  PushBoolean(Sender, !logical.AsBoolean());
}

namespace {

// The size that covers every argument not in error.
TdxSpreadSheetFormulaTokenDimension CoveringSize(std::initializer_list<const TArrayArgument*> AArguments) {
  TdxSpreadSheetFormulaTokenDimension size{1, 1};
  for (const TArrayArgument* argument : AArguments)
    if (argument->Error == EC::ecNone) {
      // Rows and columns grow separately, so a 3x1 and a 1x4 argument give 3x4, a size that
      // neither of them has.
      size.RowCount = std::max(size.RowCount, argument->Dimension.RowCount);
      size.ColumnCount = std::max(size.ColumnCount, argument->Dimension.ColumnCount);
    }
  return size;
}

// IF applied to each element of an array condition. Returns true when it has pushed an array or an
// error, and false when the condition is a single value, which fnIf then handles.
bool IfOverArray(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TArrayArgument condition;
  EvaluateArrayArgument(Sender, AParams, Variant(), condition);
  if (condition.Error != EC::ecNone) {
    Sender.SetError(condition.Error);
    return true;
  }
  if (condition.Dimension.Count() < 2) return false;
  TArrayArgument whenTrue;
  TArrayArgument whenFalse;
  // Both branches are evaluated up front, because different elements may choose different ones.
  // The defaults agree with what fnIf pushes for a missing branch: TRUE for the second argument
  // and FALSE for the third.
  EvaluateArrayArgument(Sender, Parameter(AParams, 1), Variant(true), whenTrue);
  EvaluateArrayArgument(Sender, Parameter(AParams, 2), Variant(false), whenFalse);
  const TdxSpreadSheetFormulaTokenDimension size = CoveringSize({&condition, &whenTrue, &whenFalse});
  int32_t rows = 1, columns = 1;
  DistinctArea({&condition, &whenTrue, &whenFalse}, size, rows, columns);
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  // Only rows x columns elements are worked out, and the rest of the covering size is declared as
  // a repeated tail. With a size of 1000 rows of which 10 are distinct, the tail is 990 rows.
  array->SetRepeatedTail(size.RowCount - rows, size.ColumnCount - columns);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      Variant value;
      EC error = EC::ecNone;
      // An error in a condition element stays with that element, and neither branch is read for
      // it.
      condition.Item(i, j, value, error);
      if (error == EC::ecNone) {
        // A text condition spoils its own element and leaves the others alone.
        if (value.Type() == VariantType::String) {
          error = EC::ecValue;
        } else {
          (AsNumber(value) != 0 ? whenTrue : whenFalse).Item(i, j, value, error);
          if (IsEmptyOrNullValue(value)) value = Variant(int32_t{0});
        }
      }
      // The last argument starts a new row: it is true at the first column of each row but the
      // first. A 2x2 result passes false, false, true, false.
      array->AddElement(value, error, i > 0 && j == 0);
    }
  Sender.AddTemporary(array.release());
  return true;
}

// IFERROR and IFNA element by element. When the first argument fails as a whole it returns false,
// so that IfErrorCore decides whether that error is replaced.
bool IfErrorOverArray(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                      bool AOnlyNA) {
  TArrayArgument value;
  EvaluateArrayArgument(Sender, AParams, Variant(int32_t{0}), value);
  if (value.Error != EC::ecNone || value.Dimension.Count() < 2) return false;
  TArrayArgument alternative;
  // Evaluated even if no element turns out to need it, unlike in IfErrorCore, which reads the
  // alternative after an error has been found.
  EvaluateArrayArgument(Sender, Parameter(AParams, 1), Variant(int32_t{0}), alternative);
  const TdxSpreadSheetFormulaTokenDimension size = CoveringSize({&value, &alternative});
  int32_t rows = 1, columns = 1;
  DistinctArea({&value, &alternative}, size, rows, columns);
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  array->SetRepeatedTail(size.RowCount - rows, size.ColumnCount - columns);
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t j = 0; j < columns; ++j) {
      Variant item;
      EC error = EC::ecNone;
      value.Item(i, j, item, error);
      // The replacement comes from the same row and column of the alternative. Under IFNA an
      // ecDivByZero element keeps its error, while an ecNA element is replaced.
      if (error != EC::ecNone && (!AOnlyNA || error == EC::ecNA)) alternative.Item(i, j, item, error);
      if (IsEmptyOrNullValue(item)) item = Variant(int32_t{0});
      array->AddElement(item, error, i > 0 && j == 0);
    }
  Sender.AddTemporary(array.release());
  return true;
}

}  // namespace

// Evaluates the condition and then just the branch it selects, so an error in the other branch
// cannot surface: IF(A1=0,0,1/A1) gives 0 when A1 is 0.
void fnIf(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  if (IsArrayCall(Sender, AParams) && IfOverArray(Sender, AParams)) return;
  double condition = 0;
  if (!ReadNumber(Sender, AParams, 0, condition)) return;
  const TdxSpreadSheetFormulaToken* branch = Parameter(AParams, condition != 0 ? 1 : 2);
  // A branch that was not written at all gives the condition itself, so IF(0,5) is FALSE. This
  // differs from a branch written but left empty, handled next: IF(1,,5) is 0.
  if (branch == nullptr) {
    PushBoolean(Sender, condition != 0);
    return;
  }
  if (branch->FirstChild() == nullptr) {
    Sender.AddValue(Variant(int32_t{0}));  // an empty branch gives 0
    return;
  }
  EvaluateTokenChain(branch->FirstChild(), Sender, true);
}

void fnIfError(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IfErrorCore(Sender, AParams, false);
}
void fnIfNA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IfErrorCore(Sender, AParams, true);
}

// --- information -------------------------------------------------------------------------------

void fnIsBlank(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  // An argument in error is not blank. The error is cleared so that the call ends in FALSE and not
  // in that error.
  if (!Sender.ExtractParameter(value, AParams, 0)) {
    Sender.SetError(EC::ecNone);
    PushBoolean(Sender, false);
    return;
  }
  PushBoolean(Sender, value.IsEmpty() || value.IsNull());
}

namespace {
void IsErrorCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                 bool (*ATest)(EC)) {
  const EC error = Sender.ExtractErrorCode(AParams);
  // The code has been saved by now; left on Sender it would make the test itself end in the error
  // it is asked about.
  Sender.SetError(EC::ecNone);
  PushBoolean(Sender, ATest(error));
}

// Extracts the argument; an error is cleared and AOnError is pushed instead of testing.
template <typename TTest>
void IsKindCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool AOnError,
                TTest ATest) {
  Variant value;
  if (!Sender.ExtractParameter(value, AParams, 0)) {
    Sender.SetError(EC::ecNone);
    PushBoolean(Sender, AOnError);
    return;
  }
  PushBoolean(Sender, ATest(value));
}

void IsParityCore(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                  bool AEven) {
  double x = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, x)) return;
  // Compared with 0 and not with 1, because fmod keeps the sign of its first operand: fmod(-3, 2)
  // is -1, which must still count as odd.
  const bool even = std::fmod(Trunc(x), 2) == 0;
  PushBoolean(Sender, even == AEven);
}
}  // namespace

void fnIsErr(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  // ISERR and ISNA split the errors between them: ecNA belongs to ISNA, the others to ISERR, and
  // ISERROR accepts both groups.
  IsErrorCore(Sender, AParams, [](EC AError) { return AError != EC::ecNone && AError != EC::ecNA; });
}
void fnIsError(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IsErrorCore(Sender, AParams, [](EC AError) { return AError != EC::ecNone; });
}
void fnIsNA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IsErrorCore(Sender, AParams, [](EC AError) { return AError == EC::ecNA; });
}

void fnIsLogical(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractParameter(value, AParams, 0)) return;
  PushBoolean(Sender, value.Type() == VariantType::Boolean);
}
void fnIsNumber(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IsKindCore(Sender, AParams, false,
             [](const Variant& AValue) { return AValue.IsNumeric() || AValue.Type() == VariantType::Date; });
}
void fnIsText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IsKindCore(Sender, AParams, false,
             [](const Variant& AValue) { return AValue.Type() == VariantType::String; });
}
void fnIsNonText(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  // An error is not text either, hence true as the answer for a failed argument, where ISNUMBER
  // and ISTEXT give false.
  IsKindCore(Sender, AParams, true,
             [](const Variant& AValue) { return AValue.Type() != VariantType::String; });
}
void fnIsEven(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IsParityCore(Sender, AParams, true);
}
void fnIsOdd(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  IsParityCore(Sender, AParams, false);
}

void fnIsRef(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  const TdxSpreadSheetFormulaToken* first = AParams != nullptr ? AParams->FirstChild() : nullptr;
  bool result = false;
  // Anything longer than one token, such as A1+1, is an expression and not a reference.
  if (first != nullptr && first->Next() == nullptr) {
    if (auto* reference = dynamic_cast<const TdxSpreadSheetFormulaReferenceToken*>(first)) {
      result = !reference->IsError();
    } else if (first->HasChildren() ||
               dynamic_cast<const TdxSpreadSheetFormulaFunctionToken*>(first) != nullptr ||
               dynamic_cast<const TdxSpreadSheetFormulaDefinedNameToken*>(first) != nullptr) {
      // A name or a function that hands back a reference (INDIRECT, OFFSET, INDEX).
      std::unique_ptr<TdxSpreadSheetFormulaResult> nested = EvaluateParameter(Sender, AParams);
      // The nested result carries its own error state; a failed evaluation simply leaves the
      // answer at FALSE.
      if (nested->Validate() && nested->Count() > 0)
        if (auto* resolved = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(nested->LastItem()))
          result = !resolved->IsError();
    }
  }
  PushBoolean(Sender, result);
}

void fnN(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractParameter(value, AParams, 0)) return;
  if (value.IsNumeric() || value.Type() == VariantType::Date || value.Type() == VariantType::Boolean) {
    // An Int64 is pushed untouched, since a double holds whole numbers exactly only up to 2^53.
    // The other kinds, dates and booleans included, become plain numbers through AsNumber.
    if (value.Type() == VariantType::Int64)
      Sender.AddValue(value);
    else
      Sender.AddValue(AsNumber(value));
    return;
  }
  // Text, and an empty argument, give 0.
  Sender.AddValue(Variant(int32_t{0}));
}

void fnNA(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  Sender.SetError(EC::ecNA);
}
