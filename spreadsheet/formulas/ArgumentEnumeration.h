/*
 * Declares what aggregate and criteria worksheet functions carry with them while their arguments
 * are walked. A processing-info record fixes the options, and TdxSpreadSheetEnumValues is built
 * from it and from the format settings. EnumFunctionArguments then passes over the arguments with
 * a callback until IsFinalResult turns true, which either a finished calculation or an error
 * brings about. Criteria functions use a separate state class with public fields. Both state
 * classes derive from TdxSpreadSheetForEachData, so either can be handed over where that base is
 * expected.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Variant.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FormulaTokens.h"

// The defaults describe a plain walk: an ascending list and the other four options off. The fields
// stand in a different order from the parameters of Init, so a braced initializer and an Init call
// with the same sequence of values set different options.
struct TdxSpreadSheetEnumValuesProcessingInfo {
  bool ErrorIfNonReferenceToken = false;
  bool ForSubTotal = false;
  bool IgnoreHiddenRows = false;
  bool NumericListSortedInAscendingOrder = true;
  bool PopulateNumericListWhenAccumulateResult = false;

  // Overwrites all five options, so nothing remains from an earlier use of the record. The
  // parameters are all bool, so two swapped arguments still compile; check the order here when
  // adding a call.
  void Init(bool ANumericListSortedInAscendingOrder, bool APopulateNumericListWhenAccumulateResult,
            bool AErrorIfNonReferenceToken, bool AIgnoreHiddenRows, bool AForSubTotal) {
    NumericListSortedInAscendingOrder = ANumericListSortedInAscendingOrder;
    PopulateNumericListWhenAccumulateResult = APopulateNumericListWhenAccumulateResult;
    ErrorIfNonReferenceToken = AErrorIfNonReferenceToken;
    IgnoreHiddenRows = AIgnoreHiddenRows;
    ForSubTotal = AForSubTotal;
  }
};

// The accumulator of one aggregate function call: counters, the running result and the numbers
// collected for order statistics.
class TdxSpreadSheetEnumValues : public TdxSpreadSheetForEachData {
 public:
  TdxSpreadSheetEnumValues(const TdxSpreadSheetFormatSettings& AFormatSettings,
                           const TdxSpreadSheetEnumValuesProcessingInfo& AProcessingInfo);
  TdxSpreadSheetEnumValues(const TdxSpreadSheetFormatSettings& AFormatSettings,
                           const platform::Variant& AInitialResultValue,
                           const TdxSpreadSheetEnumValuesProcessingInfo& AProcessingInfo);

  bool CheckValueOnNumeric(const platform::Variant& AValue, bool ACanConvertStrToNumber,
                           bool AWithoutSimilarNumericByReference, platform::Variant& AOutputValue);
  bool CheckValueOnLogical(const platform::Variant& AValue, bool ACanConvertStrToNumber,
                           platform::Variant& AOutputValue);
  bool AddToNumericList(const platform::Variant& AValue, bool AValueIsChecked);
  bool InsertIntoNumericList(int32_t AIndex, double ANumber);
  bool DeleteFromNumericList(int32_t AIndex);
  // The numbers of the first argument (all arguments with AProcessAllParams) into the list.
  TdxSpreadSheetFormulaErrorCode PopulateNumericList(TdxSpreadSheetFormulaResult& Sender,
                                                     const TdxSpreadSheetFormulaToken* AParams,
                                                     bool AProcessAllParams);
  // Sorts the list in the order the processing info asks for.
  void SortNumericList();
  void IncrementPassedCellCount(int64_t AIncrement);
  void SkipEmptyCells(int64_t ACount, const TdxSpreadSheetCellPositionInfo& AFirst) override;

  // Replaces whatever code was there: the last call wins, and passing ecNone makes Validate true
  // again.
  void SetErrorCode(TdxSpreadSheetFormulaErrorCode AErrorCode) { FErrorCode = AErrorCode; }
  bool Validate() const { return FErrorCode == TdxSpreadSheetFormulaErrorCode::ecNone; }
  // Ends the walk early without an error, for a result that further arguments can't change. The
  // error code stays as it is.
  void SetCalculated() { FCalculated = true; }
  // An error alone is enough: after SetErrorCode with anything but ecNone this is true even if
  // SetCalculated was never called.
  bool IsFinalResult() const { return FCalculated || !Validate(); }

  int32_t Index() const { return FIndex; }
  void SetIndex(int32_t AValue) { FIndex = AValue; }
  int64_t Count() const { return FCount; }
  int64_t EmptyCount() const { return FEmptyCount; }
  int64_t NullCount() const { return FNullCount; }
  int64_t NumericCount() const { return FNumericCount; }
  int64_t StringCount() const { return FStringCount; }
  int64_t TrueCount() const { return FTrueCount; }
  TdxSpreadSheetFormulaErrorCode ErrorCode() const { return FErrorCode; }
  const TdxSpreadSheetFormatSettings& FormatSettings() const { return *FFormatSettings; }
  // Refers to the live list, not a copy. Adding, deleting or sorting numbers while iterating over
  // it can invalidate iterators or change what they point at.
  const std::vector<double>& NumericList() const { return FNumericList; }
  const TdxSpreadSheetEnumValuesProcessingInfo& ProcessingInfo() const { return FProcessingInfo; }
  // Gives write access, so a callback can build up the running result in place from one value to
  // the next.
  platform::Variant& ResultValue() { return FResultValue; }

 private:
  int32_t FIndex = 0;
  // The cell counters are 64-bit because areas multiply quickly: 65,536 rows by 65,536 columns are
  // 4,294,967,296 cells, more than an int32_t holds.
  int64_t FCount = 0;
  int64_t FEmptyCount = 0;
  TdxSpreadSheetFormulaErrorCode FErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  // Has no default value, so each constructor has to set it before FormatSettings() dereferences
  // it. The settings must outlive the accumulator.
  const TdxSpreadSheetFormatSettings* FFormatSettings;  // not owned
  bool FCalculated = false;
  int64_t FNullCount = 0;
  int64_t FNumericCount = 0;
  std::vector<double> FNumericList;
  TdxSpreadSheetEnumValuesProcessingInfo FProcessingInfo;
  int64_t FStringCount = 0;
  int64_t FTrueCount = 0;
  platform::Variant FResultValue;
};

// One further range and criterion pair of a multi-criteria call. Unless an operation is given, the
// comparison is for equality.
struct TdxSpreadSheetAdditionalCondition {
  TdxSpreadSheetFormulaToken* Range = nullptr;  // not owned
  platform::Variant Value;
  TdxSpreadSheetFormulaOperation Operation = TdxSpreadSheetFormulaOperation::opEQ;
};

// The state of one criteria function call (COUNTIF, SUMIF and their multi-criteria forms).
class TdxSpreadSheetEnumValuesWithCondition : public TdxSpreadSheetForEachData {
 public:
  void AddAdditionalCondition(TdxSpreadSheetFormulaToken* AConditionRange,
                              const platform::Variant& AConditionValue,
                              TdxSpreadSheetFormulaOperation AOperation);
  // Growing the vector may move its elements, so don't keep a pointer or reference to one across
  // AddAdditionalCondition.
  std::vector<TdxSpreadSheetAdditionalCondition> AdditionalConditions;
  platform::Variant ConditionValue;
  TdxSpreadSheetFormulaOperation Operation = TdxSpreadSheetFormulaOperation::opEQ;
  int64_t CountValues = 0;
  int32_t Iteration = 0;
  // There is no Validate or IsFinalResult here as in the accumulator: code that needs to know
  // whether the call failed compares this field with ecNone itself.
  TdxSpreadSheetFormulaErrorCode ErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  platform::Variant ResultValue;
  platform::Variant Value1;
  platform::Variant Value2;
  TdxSpreadSheetFormulaToken* ConditionRange = nullptr;  // not owned
  TdxSpreadSheetFormulaToken* ResultRange = nullptr;     // not owned
};

// Walks every argument with AProc until the accumulator's result is final; #N/A for a call
// without arguments or whose first argument is empty.
void EnumFunctionArguments(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                           TdxSpreadSheetEnumValues& AData, TdxSpreadSheetForEachCallBack AProc);
bool RequireTwoArguments(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken* AParams,
                         platform::Variant& AParameter1, platform::Variant& AParameter2);
// A date becomes its number, a Boolean 1 or 0, anything else is copied.
void NormalizeEnumValue(const platform::Variant& AValue, platform::Variant& AResult);
