#pragma once

#include <memory>
#include <vector>

#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaTokens.h"
#include "spreadsheet/formulas/FunctionsRepository.h"

// A list of items (argument or element containers, row separators).
class TdxSpreadSheetListToken : public TdxSpreadSheetFormulaToken {
 public:
  virtual void BuildListText(String& ABuilder);
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  bool IsEnumeration() const override { return true; }
  // A list of references is their union: every item is walked in turn.
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  // The value of the last item.
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueRelatedWithCell(const TPoint& ACell, platform::Variant& AValue,
                               TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool CanConvertStrToNumber() const override { return false; }
  // Whether an empty argument typed last, at AIndex ("F(A1,)"), is an argument of its own. Lists
  // and array constants drop it; a function keeps it where it has a parameter of that position,
  // so that the parameter reads as empty rather than as omitted.
  virtual bool KeepsTrailingEmptyArgument(int32_t /*AIndex*/) { return false; }
  // A dropped empty last argument is still written back as typed.
  bool HasTrailingSeparator() const { return FHasTrailingSeparator; }
  void SetHasTrailingSeparator(bool AValue) { FHasTrailingSeparator = AValue; }

 private:
  bool FHasTrailingSeparator = false;
  bool FResolving = false;  // the last item's value is being read
};

class TdxSpreadSheetFormulaArrayRowSeparator : public TdxSpreadSheetFormulaToken {};

// The values of an array constant as one block: rows of equal length, row by row. The engine's
// own two-dimensional value, so that the cell values (platform::Variant) stay scalar.
struct TdxSpreadSheetVariantArray {
  int32_t RowCount = 0;
  int32_t ColumnCount = 0;
  std::vector<platform::Variant> Values;  // RowCount x ColumnCount, row-major

  bool IsEmpty() const { return Values.empty(); }
  const platform::Variant& Item(int32_t ARow, int32_t AColumn) const {
    return Values[static_cast<size_t>(ARow) * static_cast<size_t>(ColumnCount) +
                  static_cast<size_t>(AColumn)];
  }
};

// An array constant: element containers in rows, row separators between the rows.
class TdxSpreadSheetFormulaArrayToken : public TdxSpreadSheetListToken {
 public:
  const TdxSpreadSheetFormulaTokenDimension& Size() { return FSize; }
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                        TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueAsArrayItem(int32_t ARow, int32_t AColumn, platform::Variant& AValue,
                           TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueRelatedWithCell(const TPoint& ACell, platform::Variant& AValue,
                               TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  std::unique_ptr<TdxSpreadSheetVector> ExtractColumn(int32_t AIndex,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  std::unique_ptr<TdxSpreadSheetVector> ExtractRow(int32_t AIndex,
                                                   TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  TdxSpreadSheetFormulaArrayToken* ExtractColumnAsArray(int32_t AIndex,
                                                        TdxSpreadSheetFormulaErrorCode& AErrorCode);
  TdxSpreadSheetFormulaArrayToken* ExtractRowAsArray(int32_t AIndex,
                                                     TdxSpreadSheetFormulaErrorCode& AErrorCode);
  // Every element's value, [0 .. rows - 1, 0 .. columns - 1]. A missing element or one that is no
  // constant gives "#VALUE!", an element that is an error gives that error; the block is empty
  // then.
  TdxSpreadSheetVariantArray GetArray(TdxSpreadSheetFormulaErrorCode& AErrorCode);
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  // Appends one element (an error or a value) as a container; ANewRow puts a row separator first.
  void AddElement(const platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode AErrorCode, bool ANewRow);
  // The last row (column) of the elements stands for ARows (AColumns) more after it: a result over
  // whole columns keeps what lies past the sheet's used cells once, at the size it has.
  void SetRepeatedTail(int32_t ARows, int32_t AColumns);
  int32_t RepeatedRows() const { return FRepeatedRows; }
  int32_t RepeatedColumns() const { return FRepeatedColumns; }

 private:
  void BuildIndex();
  // The element container that stands at (ARow, AColumn) of the array's size.
  TdxSpreadSheetFormulaToken* StoredElement(int32_t ARow, int32_t AColumn) const;
  std::vector<TdxSpreadSheetFormulaToken*> FIndex;  // not owned: the element containers
  TdxSpreadSheetFormulaTokenDimension FSize;        // of the elements held
  int32_t FRepeatedRows = 0;
  int32_t FRepeatedColumns = 0;
};

// How many leading rows and columns of an operand of an element-by-element result of ARows x
// AColumns are distinct; every row (column) after them is the last of them again: the blanks past
// a sheet's used cells in an area, an array's repeated tail, the #N/A past a shorter operand, one
// row (column) that stands for all.
void dxSpreadSheetDistinctExtent(TdxSpreadSheetFormulaToken* AOperand,
                                 const TdxSpreadSheetFormulaTokenDimension& AOperandSize, int32_t ARows,
                                 int32_t AColumns, int32_t& ADistinctRows, int32_t& ADistinctColumns);

// A function call; its children are the argument containers.
class TdxSpreadSheetFormulaFunctionToken : public TdxSpreadSheetListToken {
 public:
  explicit TdxSpreadSheetFormulaFunctionToken(TdxSpreadSheetFunctionInfo* AInformation);
  TdxSpreadSheetFormulaFunctionToken* AsFunction() override { return this; }
  TdxSpreadSheetFunctionInfo* Information() const { return FInformation; }
  void InitializeParamInfo();
  int32_t MaxParamCount();
  const TdxSpreadSheetFunctionParamKindInfo& ParamKind();

  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override;
  void ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                        TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueRelatedWithCell(const TPoint& ACell, platform::Variant& AValue,
                               TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void ResetCalculatedState() override;
  bool IsEnumeration() const override;
  bool HasVolatileDimension() const override { return true; }
  bool CanConvertStrToNumber() const override { return true; }
  bool KeepsTrailingEmptyArgument(int32_t AIndex) override;
  // Whether the argument at AIndex is read as an array: what it computes over ranges is
  // computed element by element, as in an array formula.
  bool IsArrayParameter(int32_t AIndex);

 private:
  // Whether the argument at AIndex takes a single value.
  bool IsSingleValueParameter(int32_t AIndex);
  // Whether an area given alone for the argument at AIndex is read cell by cell where arrays are
  // due: a value parameter the function declares (not one widened to the arguments written, as a
  // sum's further ranges), of a function that reads values rather than the reference itself.
  bool ReadsAreaElementwise(int32_t AIndex);
  bool BuildsArrayOfReference() const;
  bool NeedsElementwiseEvaluation();
  void EvaluateElementwise(TdxSpreadSheetFormulaResult& AResult);
  void CallProcedure(TdxSpreadSheetFormulaResult& AResult, const TdxSpreadSheetFormulaToken* AParams);

  TdxSpreadSheetFormulaErrorCode FCachedResultErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  platform::Variant FCachedResultValue;
  TdxSpreadSheetFunctionInfo* FInformation;  // not owned: the repository's entry
  bool FIsCachedResultPresent = false;
  bool FIsDirtyParamInfo = true;
  int32_t FMaxParamCount = 0;
  TdxSpreadSheetFunctionParamKindInfo FParamKind;
};

// Whether AToken is evaluated element by element over ranges: in an array formula, or anywhere
// inside an argument that its function reads as an array (SUMPRODUCT((A1:A3>1)*B1:B3)).
bool dxSpreadSheetEvaluatesAsArray(const TdxSpreadSheetFormulaToken* AToken);

class TdxSpreadSheetFormulaParenthesesToken : public TdxSpreadSheetFormulaToken {
 public:
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override;
};

// A name or function the parser did not find; kept so that the formula is written back as typed.
class TdxSpreadSheetFormulaUnknownToken : public TdxSpreadSheetListToken {
 public:
  TdxSpreadSheetFormulaUnknownToken(const String& AName,
                                    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink)
      : FLink(std::move(ALink)), FName(AName) {}
  const String& Name() const { return FName; }
  TdxSpreadSheet3DReferenceCustomLink* Link() const { return FLink.get(); }
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override;
  bool IsEnumeration() const override { return false; }
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueRelatedWithCell(const TPoint& ACell, platform::Variant& AValue,
                               TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 protected:
  String LinkPrefix() const;
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> FLink;
  String FName;
};

class TdxSpreadSheetFormulaUnknownNameToken : public TdxSpreadSheetFormulaUnknownToken {
 public:
  using TdxSpreadSheetFormulaUnknownToken::TdxSpreadSheetFormulaUnknownToken;
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  // Nothing is known of its parameters: every argument typed is kept.
  bool KeepsTrailingEmptyArgument(int32_t /*AIndex*/) override { return true; }
};

class TdxSpreadSheetFormulaUnknownFunctionToken : public TdxSpreadSheetFormulaUnknownToken {
 public:
  using TdxSpreadSheetFormulaUnknownToken::TdxSpreadSheetFormulaUnknownToken;
  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  // Nothing is known of its parameters: every argument typed is kept.
  bool KeepsTrailingEmptyArgument(int32_t /*AIndex*/) override { return true; }
};
