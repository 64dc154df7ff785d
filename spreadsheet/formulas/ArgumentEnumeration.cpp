/*
 * Turns the arguments of a worksheet function into running counts and a list of doubles.
 * EnumFunctionArguments and PopulateNumericList walk the linked parameter tokens and let ForEach
 * hand the values to a callback, which gets the TdxSpreadSheetEnumValues object as its data. The
 * Check methods classify one value, raise the matching counters and put out a normalized value,
 * while the list methods set FNumericCount back to the size of the list. Errors are kept in the
 * same object, and PopulateNumericList tests for them before each parameter.
 */
#include "spreadsheet/formulas/ArgumentEnumeration.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Localizer.h"
#include "spreadsheet/formulas/DateText.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"

using platform::Variant;
using platform::VariantType;
using EC = TdxSpreadSheetFormulaErrorCode;

TdxSpreadSheetEnumValues::TdxSpreadSheetEnumValues(
    const TdxSpreadSheetFormatSettings& AFormatSettings,
    const TdxSpreadSheetEnumValuesProcessingInfo& AProcessingInfo)
    : TdxSpreadSheetEnumValues(AFormatSettings, Variant(int32_t{0}), AProcessingInfo) {}

// The address of the format settings is kept, not a copy, so they must outlive this object.
TdxSpreadSheetEnumValues::TdxSpreadSheetEnumValues(
    const TdxSpreadSheetFormatSettings& AFormatSettings, const Variant& AInitialResultValue,
    const TdxSpreadSheetEnumValuesProcessingInfo& AProcessingInfo)
    : FFormatSettings(&AFormatSettings),
      FProcessingInfo(AProcessingInfo),
      FResultValue(AInitialResultValue) {}

void NormalizeEnumValue(const Variant& AValue, Variant& AResult) {
  if (AValue.Type() == VariantType::Date)
    AResult = Variant(AValue.AsDate().Value);
  else if (AValue.Type() == VariantType::Boolean)
    AResult = Variant(int32_t{AValue.AsBoolean() ? 1 : 0});
  else
    AResult = AValue;
}

// Returns true when AOutputValue holds a number to use, and false when the value was merely
// counted. Each call raises FCount by one and at most one of the counters by kind.
bool TdxSpreadSheetEnumValues::CheckValueOnNumeric(const Variant& AValue, bool ACanConvertStrToNumber,
                                                   bool AWithoutSimilarNumericByReference,
                                                   Variant& AOutputValue) {
  ++FCount;
  AOutputValue = AValue;
  if (AValue.IsEmpty()) {
    ++FEmptyCount;
    return false;
  }
  if (AValue.IsNull()) {
    // Where conversion is allowed, a null counts as the number 0; elsewhere it is just counted as
    // null.
    if (ACanConvertStrToNumber) {
      ++FNumericCount;
      AOutputValue = Variant(int32_t{0});
      return true;
    }
    ++FNullCount;
    return false;
  }
  // In this mode booleans are passed over: TRUE raises FCount alone, neither the numeric nor the
  // string count. Texts are counted but not converted, even if they look like numbers.
  if (AWithoutSimilarNumericByReference && !ACanConvertStrToNumber) {
    if (AValue.IsNumeric() || AValue.Type() == VariantType::Date) {
      ++FNumericCount;
      NormalizeEnumValue(AValue, AOutputValue);
      return true;
    }
    if (AValue.Type() == VariantType::String) ++FStringCount;
    return false;
  }
  if (AValue.IsNumeric() || AValue.Type() == VariantType::Boolean || AValue.Type() == VariantType::Date) {
    ++FNumericCount;
    NormalizeEnumValue(AValue, AOutputValue);
    return true;
  }
  // Three readings are tried in turn: as a cell value, as a date, as a typed number. The first
  // that succeeds wins, and a text that fails all three, or is empty, is counted as a string.
  if (AValue.Type() == VariantType::String && !AValue.AsString().empty() && ACanConvertStrToNumber) {
    Variant converted;
    double date = 0;
    if (TryTextToCellValue(AValue.AsString(), converted, *FFormatSettings) && !converted.IsNull()) {
      ++FNumericCount;
      NormalizeEnumValue(converted, AOutputValue);
      return true;
    }
    // A date that comes out as zero or less is not accepted, so the text still gets its chance as
    // a number.
    if (dxSpreadSheetTryTextToDateTime(AValue.AsString(), date, *FFormatSettings) && date > 0) {
      ++FNumericCount;
      AOutputValue = Variant(date);
      return true;
    }
    double number = 0;
    if (TryTypedTextToNumber(AValue.AsString(), *FFormatSettings, number) && std::isfinite(number)) {
      ++FNumericCount;
      AOutputValue = Variant(number);
      return true;
    }
  }
  ++FStringCount;
  return false;
}

// A true result does not promise a boolean: empty cells, and texts that may not be converted,
// return true with a null output, so callers must look at the type. False stands for an
// unconvertible null or a text that is no logical word.
bool TdxSpreadSheetEnumValues::CheckValueOnLogical(const Variant& AValue, bool ACanConvertStrToNumber,
                                                   Variant& AOutputValue) {
  ++FCount;
  AOutputValue = Variant(platform::VariantNull{});
  bool counted = false;
  if (AValue.IsEmpty()) {
    ++FEmptyCount;
    return true;
  }
  if (AValue.IsNull()) {
    if (!ACanConvertStrToNumber) {
      ++FNullCount;
      return false;
    }
    ++FNumericCount;
    AOutputValue = Variant(false);
    return true;
  }
  if (AValue.Type() == VariantType::String && !ACanConvertStrToNumber) {
    ++FStringCount;
    return true;
  }
  if (AValue.IsNumeric() || AValue.Type() == VariantType::Boolean || AValue.Type() == VariantType::Date) {
    ++FNumericCount;
    Variant number;
    NormalizeEnumValue(AValue, number);
    // Any number but zero is true, so 0.5 gives true and also raises FTrueCount below.
    AOutputValue = Variant(number.ToDouble() != 0);
    counted = true;
  } else if (AValue.Type() == VariantType::String && !AValue.AsString().empty()) {
    // The words come from the resources, so they follow the current language, and case is ignored.
    // A text such as \"1\" is not turned into a logical value.
    if (SameTextIgnoreCase(AValue.AsString(), platform::GetResourceString(sdxTrue))) {
      ++FNumericCount;
      AOutputValue = Variant(true);
      counted = true;
    } else if (SameTextIgnoreCase(AValue.AsString(), platform::GetResourceString(sdxFalse))) {
      ++FNumericCount;
      AOutputValue = Variant(false);
      counted = true;
    } else {
      ++FStringCount;
      return false;
    }
  } else {
    ++FStringCount;
    return false;
  }
  if (counted && AOutputValue.Type() == VariantType::Boolean && AOutputValue.AsBoolean()) ++FTrueCount;
  return counted;
}

bool TdxSpreadSheetEnumValues::AddToNumericList(const Variant& AValue, bool AValueIsChecked) {
  // Unchecked booleans and texts are refused; a caller that passes true for AValueIsChecked
  // vouches that the value converts to a number.
  if (!AValueIsChecked && !(AValue.IsNumeric() || AValue.Type() == VariantType::Date)) return false;
  Variant number;
  NormalizeEnumValue(AValue, number);
  FNumericList.push_back(number.ToDouble());
  // The count is set, not raised, because CheckValueOnNumeric may already have counted this value.
  FNumericCount = static_cast<int64_t>(FNumericList.size());
  return true;
}

bool TdxSpreadSheetEnumValues::InsertIntoNumericList(int32_t AIndex, double ANumber) {
  if (AIndex < 0 || AIndex > static_cast<int32_t>(FNumericList.size()) - 2) return false;
  FNumericList.insert(FNumericList.begin() + AIndex, ANumber);
  FNumericCount = static_cast<int64_t>(FNumericList.size());
  return true;
}

bool TdxSpreadSheetEnumValues::DeleteFromNumericList(int32_t AIndex) {
  // The size is made signed before the subtraction, so an empty list gives -1 and refuses every
  // index.
  if (AIndex < 0 || AIndex > static_cast<int32_t>(FNumericList.size()) - 1) return false;
  FNumericList.erase(FNumericList.begin() + AIndex);
  FNumericCount = static_cast<int64_t>(FNumericList.size());
  return true;
}

void TdxSpreadSheetEnumValues::SortNumericList() {
  if (FProcessingInfo.NumericListSortedInAscendingOrder)
    std::stable_sort(FNumericList.begin(), FNumericList.end());
  else
    std::stable_sort(FNumericList.begin(), FNumericList.end(), std::greater<double>());
}

namespace {
bool PopulateCallback(const Variant& AValue, bool ACanConvertStrToNumber, EC& AErrorCode,
                      TdxSpreadSheetForEachData* AData, const TdxSpreadSheetCellPositionInfo*) {
  auto& data = *static_cast<TdxSpreadSheetEnumValues*>(AData);
  if (AErrorCode != EC::ecNone) {
    data.SetErrorCode(AErrorCode);
    return false;
  }
  Variant number;
  // Passing true leaves out booleans that come from references. One typed as an argument is still
  // counted, since conversion is allowed for it.
  if (data.CheckValueOnNumeric(AValue, ACanConvertStrToNumber, true, number)) {
    data.AddToNumericList(number, true);
  } else if (ACanConvertStrToNumber) {
    // A typed argument that is no number is an error, while the same value in a range is skipped.
    // The code is set in both places so that the object and the caller of this callback see it.
    data.SetErrorCode(EC::ecValue);
    AErrorCode = EC::ecValue;
    return false;
  }
  return true;
}
}  // namespace

TdxSpreadSheetFormulaErrorCode TdxSpreadSheetEnumValues::PopulateNumericList(
    TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams, bool AProcessAllParams) {
  for (const TdxSpreadSheetFormulaToken* parameter = AParams; parameter != nullptr && Validate();
       parameter = parameter->Next()) {
    Sender.ForEach(parameter, PopulateCallback, this);
    // An error of the sender is taken over only if none is recorded yet, so the first one stays.
    if (!Sender.Validate() && Validate()) FErrorCode = Sender.ErrorCode();
    if (!AProcessAllParams) break;
  }
  return FErrorCode;
}

void TdxSpreadSheetEnumValues::IncrementPassedCellCount(int64_t AIncrement) {
  // Skipped cells count as if each had been visited and found empty: skipping 10 adds 10 to both
  // counters.
  FCount += AIncrement;
  FEmptyCount += AIncrement;
}

void TdxSpreadSheetEnumValues::SkipEmptyCells(int64_t ACount, const TdxSpreadSheetCellPositionInfo&) {
  IncrementPassedCellCount(ACount);
}

void TdxSpreadSheetEnumValuesWithCondition::AddAdditionalCondition(
    TdxSpreadSheetFormulaToken* AConditionRange, const Variant& AConditionValue,
    TdxSpreadSheetFormulaOperation AOperation) {
  AdditionalConditions.push_back(
      TdxSpreadSheetAdditionalCondition{AConditionRange, AConditionValue, AOperation});
}

void EnumFunctionArguments(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                           TdxSpreadSheetEnumValues& AData, TdxSpreadSheetForEachCallBack AProc) {
  // A missing first argument gives ecNA at once, and the callback is never called.
  if (AParams == nullptr || AParams->FirstChild() == nullptr) {
    AData.SetErrorCode(EC::ecNA);
    return;
  }
  for (const TdxSpreadSheetFormulaToken* parameter = AParams; parameter != nullptr;
       parameter = parameter->Next()) {
    Sender.ForEach(parameter, AProc, &AData);
    if (!Sender.Validate() && AData.Validate()) AData.SetErrorCode(Sender.ErrorCode());
    // The callback can end the walk early through the final result; an error alone does not stop
    // this loop.
    if (AData.IsFinalResult()) break;
  }
}

bool RequireTwoArguments(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                         Variant& AParameter1, Variant& AParameter2) {
  // The second argument is not extracted when the first one fails. ecNA is set here only for an
  // argument that was extracted but is null.
  if (!Sender.ExtractParameter(AParameter1, AParams, 0) || !Sender.ExtractParameter(AParameter2, AParams, 1))
    return false;
  if (AParameter1.IsNull() || AParameter2.IsNull()) {
    Sender.SetError(EC::ecNA);
    return false;
  }
  return true;
}
