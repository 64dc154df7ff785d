#include "spreadsheet/formulas/FunctionProcs.h"

#include <cmath>

#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaResult.h"

using platform::Variant;
using platform::VariantType;
using EC = TdxSpreadSheetFormulaErrorCode;

namespace {

// Sum mode of the aggregate accumulator: integers stay integers until a float enters.
bool AccumulateSum(const Variant& AValue, bool ACanConvertStrToNumber, EC& AErrorCode,
                   TdxSpreadSheetForEachData* AData, const TdxSpreadSheetCellPositionInfo*) {
  auto& data = *static_cast<TdxSpreadSheetEnumValues*>(AData);
  if (AErrorCode != EC::ecNone) {
    data.SetErrorCode(AErrorCode);
    return false;
  }
  Variant number;
  if (!data.CheckValueOnNumeric(AValue, ACanConvertStrToNumber, true, number)) {
    if (ACanConvertStrToNumber) {
      data.SetErrorCode(EC::ecValue);
      return false;
    }
    return true;
  }
  if (data.ProcessingInfo().PopulateNumericListWhenAccumulateResult) data.AddToNumericList(number, true);
  Variant& result = data.ResultValue();
  if (result.Type() == VariantType::Int64 && number.Type() == VariantType::Int64) {
    const int64_t sum = result.AsInt64() + number.AsInt64();
    if (sum >= INT32_MIN && sum <= INT32_MAX) {
      result = Variant(sum);
      return true;
    }
  }
  result = Variant(result.ToDouble() + number.ToDouble());
  return true;
}

}  // namespace

void fnSum(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(true, false, false, false, false);
  TdxSpreadSheetEnumValues data(Sender.FormatSettings(), info);
  EnumFunctionArguments(Sender, AParams, data, AccumulateSum);
  if (!data.Validate()) {
    Sender.SetError(data.ErrorCode());
    return;
  }
  const Variant& result = data.ResultValue();
  if (result.Type() == VariantType::Double && !std::isfinite(result.AsDouble())) {
    Sender.SetError(EC::ecNUM);
    return;
  }
  Sender.AddValue(result);
}

void fnAbs(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams) {
  Variant value;
  if (!Sender.ExtractNumericParameter(value, AParams, 0)) return;
  if (value.Type() == VariantType::Int64) {
    Sender.AddValue(Variant(value.AsInt64() < 0 ? -value.AsInt64() : value.AsInt64()));
    return;
  }
  Sender.AddValue(std::fabs(value.Type() == VariantType::Date ? value.AsDate().Value : value.ToDouble()));
}

TdxSpreadSheetFunction dxSpreadSheetFindFunctionProc(StringView AName) {
  for (auto find : {dxSpreadSheetFindDistributionFunctionProc, dxSpreadSheetFindPairedArrayFunctionProc,
                    dxSpreadSheetFindCompatibilityFunctionProc, dxSpreadSheetFindFinancialFunctionProc})
    if (TdxSpreadSheetFunction proc = find(AName)) return proc;
  if (AName == u"SUM") return fnSum;
  if (AName == u"ABS") return fnAbs;
  return nullptr;
}
