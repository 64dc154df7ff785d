#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/formulas/FormulaTokens.h"

// The value stack of one evaluation and the argument contract of every worksheet function. It
// holds tokens: constants of the formula as they are (not owned), results as new tokens it owns.
// Once an error is set the evaluation of the chain stops.
class TdxSpreadSheetFormulaResult {
 public:
  explicit TdxSpreadSheetFormulaResult(TdxSpreadSheetCustomFormula* AOwner);
  ~TdxSpreadSheetFormulaResult();
  TdxSpreadSheetFormulaResult(const TdxSpreadSheetFormulaResult&) = delete;
  TdxSpreadSheetFormulaResult& operator=(const TdxSpreadSheetFormulaResult&) = delete;

  TdxSpreadSheetCustomFormula* Owner() const { return FOwner; }
  TdxSpreadSheetFormulaErrorCode ErrorCode() const { return FErrorCode; }
  bool HasCircularReferences() const { return FHasCircularReferences; }
  void SetHasCircularReferences(bool AValue) { FHasCircularReferences = AValue; }
  int32_t Count() const { return static_cast<int32_t>(FValues.size()); }
  TdxSpreadSheetFormulaToken* Items(int32_t AIndex) const {
    return FValues[static_cast<size_t>(AIndex)].Token;
  }
  TdxSpreadSheetFormulaToken* FirstItem() const { return FValues.empty() ? nullptr : FValues.front().Token; }
  TdxSpreadSheetFormulaToken* LastItem() const { return FValues.empty() ? nullptr : FValues.back().Token; }
  const TdxSpreadSheetFormatSettings& FormatSettings() const;
  // The top item's value for the owner's anchor cell; the error's text on failure.
  platform::Variant Value();

  // Stack operations.
  void Add(TdxSpreadSheetFormulaToken* AValue);
  void AddTemporary(TdxSpreadSheetFormulaToken* AValue);
  void AddValue(double AValue);
  void AddValue(int32_t AValue);
  void AddValue(const String& AValue);
  void AddDateTimeValue(double AValue);
  void AddValue(const platform::Variant& AValue);
  void AddResultValue(std::unique_ptr<TdxSpreadSheetFormulaResult> AValue);
  void Delete(int32_t AIndex);
  bool IsOwnedItem(int32_t AIndex) const { return FValues[static_cast<size_t>(AIndex)].Owned; }
  // Puts AToken (owned from now on) in place of the item at AIndex, freeing an owned item.
  void ReplaceItem(int32_t AIndex, TdxSpreadSheetFormulaToken* AToken);
  // Removes the token; true when the stack owned it (the caller must free it then).
  bool ExtractToken(TdxSpreadSheetFormulaToken* AToken);
  // Pops the top token: none with an error, a new owned Null token when empty.
  TdxSpreadSheetFormulaToken* ExtractValueToken(bool& AOwned);
  platform::Variant ExtractValue(bool& ACanConvertStrToNumber);
  platform::Variant ExtractStringValue();
  bool ExtractNumericValue(platform::Variant& AValue);
  void Clear();
  void ClearValues();
  void CheckValue();
  void SetError(TdxSpreadSheetFormulaErrorCode ACode);
  bool Validate() const { return FErrorCode == TdxSpreadSheetFormulaErrorCode::ecNone; }
  void ConvertLastNullToZero();

  // Arguments of a function: AParams is its first argument container.
  static int32_t GetParamsCount(const TdxSpreadSheetFormulaToken* AParams);
  static bool ParameterExists(const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractParameter(platform::Variant& AParameter, bool& ACanConvertStrToNumber,
                        const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractParameter(platform::Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams,
                        int32_t AIndex);
  bool ParameterIsNull(platform::Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams,
                       int32_t AIndex);
  bool ExtractParameterDef(platform::Variant& AParameter, const platform::Variant& ADefaultIfNull,
                           const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractParameterDef(platform::Variant& AParameter, const platform::Variant& ADefaultIfNoExist,
                           const platform::Variant& ADefaultIfNull, const TdxSpreadSheetFormulaToken* AParams,
                           int32_t AIndex);
  bool ExtractNumericParameter(platform::Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams,
                               int32_t AIndex);
  bool ExtractNumericParameterWithoutBoolean(platform::Variant& AParameter,
                                             const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractNumericParameterDef(platform::Variant& AParameter, const platform::Variant& ADefaultIfNull,
                                  const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractNumericParameterDef(platform::Variant& AParameter, const platform::Variant& ADefaultIfNoExist,
                                  const platform::Variant& ADefaultIfNull,
                                  const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractNumericParameterDefWithoutBoolean(platform::Variant& AParameter,
                                                const platform::Variant& ADefault,
                                                const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractDateTimeParameter(platform::Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams,
                                int32_t AIndex);
  bool ExtractDateTimeParameterWithoutBoolean(platform::Variant& AParameter,
                                              const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  bool ExtractDateTimeOnlyParameter(platform::Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams,
                                    int32_t AIndex);
  String ExtractStringParameter(const TdxSpreadSheetFormulaToken* AParams, int32_t AIndex);
  TdxSpreadSheetFormulaErrorCode ExtractErrorCode(const TdxSpreadSheetFormulaToken* AParams);
  // A criterion argument split as dxSpreadSheetUtils::ParseCriteria splits it.
  bool ExtractCondition(const TdxSpreadSheetFormulaToken* AParams, int32_t AMaxCount, int32_t AIndex,
                        platform::Variant& AConditionValue, TdxSpreadSheetFormulaOperation& AOperation,
                        String* ATypedText = nullptr);
  std::unique_ptr<TdxSpreadSheetVector> ExtractColumnFromRange(TdxSpreadSheetFormulaToken* ARange,
                                                               int32_t AColumnIndex,
                                                               TdxSpreadSheetFormulaErrorCode& AErrorCode);
  std::unique_ptr<TdxSpreadSheetVector> ExtractRowFromRange(TdxSpreadSheetFormulaToken* ARange,
                                                            int32_t ARowIndex,
                                                            TdxSpreadSheetFormulaErrorCode& AErrorCode);
  void ForEach(const TdxSpreadSheetFormulaToken* AParams, TdxSpreadSheetForEachCallBack AProc,
               TdxSpreadSheetForEachData* AData);

  // Text and value conversions of arguments and operands.
  bool ConvertToNumeric(platform::Variant& AValue, bool ACanConvertStr, bool AWithoutBoolean);

 private:
  struct TItem {
    TdxSpreadSheetFormulaToken* Token;
    bool Owned;
  };
  bool ExtractDateTimeParameterCore(platform::Variant& AParameter, const TdxSpreadSheetFormulaToken* AParams,
                                    int32_t AIndex, bool AWithoutBoolean);
  const TdxSpreadSheetFormulaToken* GetParameter(const TdxSpreadSheetFormulaToken* AParams,
                                                 int32_t AIndex) const;

  TdxSpreadSheetFormulaErrorCode FErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  bool FHasCircularReferences = false;
  TdxSpreadSheetCustomFormula* FOwner;  // not owned
  std::vector<TItem> FValues;
};

// Evaluates a chain starting at AToken onto AResult, optionally making a last empty value 0.
void EvaluateTokenChain(const TdxSpreadSheetFormulaToken* AToken, TdxSpreadSheetFormulaResult& AResult,
                        bool AConvertNullToZero);
// Evaluates the chain of AToken unless it is a reference already; AToken becomes the stack's
// top item when that is a reference. True when AToken is a reference token now.
bool TokenToReference(TdxSpreadSheetFormulaToken*& AToken, TdxSpreadSheetFormulaResult& AResult);

// The formula-side readings of text: the currency text reading and the date reading of
// numeric conversion.
bool dxSpreadSheetTryCurrencyTextToFloat(const String& AText, double& AValue,
                                         const TdxSpreadSheetFormatSettings& AFormatSettings);
bool dxSpreadSheetTryFormulaTextToDate(const String& AText, double& AValue,
                                       const TdxSpreadSheetFormatSettings& AFormatSettings);
