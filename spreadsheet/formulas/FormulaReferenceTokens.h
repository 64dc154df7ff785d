#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "spreadsheet/formulas/FormulaTokens.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"

// The sheet (or the invalid object: a deleted or missing sheet) a 3-D reference points into.
class TdxSpreadSheet3DReferenceCustomLink {
 public:
  // A link to the sheet; none gives a link to the invalid object.
  explicit TdxSpreadSheet3DReferenceCustomLink(const TdxSpreadSheetCustomView* AData);
  explicit TdxSpreadSheet3DReferenceCustomLink(IdxSpreadSheetObjectLink ALink) : FLink(std::move(ALink)) {}
  virtual ~TdxSpreadSheet3DReferenceCustomLink() = default;

  // The linked sheet; none for the invalid object (a deleted or missing sheet).
  TdxSpreadSheetCustomView* ActualData() const;
  bool IsInvalid() const { return ActualData() == nullptr; }
  TdxSpreadSheetFormulaToken* Owner() const { return FOwner; }
  void SetOwner(TdxSpreadSheetFormulaToken* AOwner) { FOwner = AOwner; }
  virtual std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> Clone() const = 0;
  // The prefix written before the reference ("Sheet1!", "'My sheet'!", "#REF!").
  virtual String ToText(const TdxSpreadSheetFormatSettings& AFormatSettings) const = 0;
  virtual bool IsAutoLink() const { return false; }

 protected:
  // The sheet's own counted link: it turns into the invalid object when the sheet goes away.
  IdxSpreadSheetObjectLink FLink;
  TdxSpreadSheetFormulaToken* FOwner = nullptr;  // not owned
};

class TdxSpreadSheet3DReferenceLink : public TdxSpreadSheet3DReferenceCustomLink {
 public:
  using TdxSpreadSheet3DReferenceCustomLink::TdxSpreadSheet3DReferenceCustomLink;
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> Clone() const override;
  String ToText(const TdxSpreadSheetFormatSettings& AFormatSettings) const override;
};

// A range of sheets ("Jan:Mar!B2", "'Week 1:Week 4'!A1:C3"): the reference stands in every sheet
// from the first to the last in the workbook's order as it is when the formula is calculated, so
// sheets moved between the two join it. Its own sheet (ActualData) is the first.
class TdxSpreadSheet3DReferenceRangeLink : public TdxSpreadSheet3DReferenceLink {
 public:
  TdxSpreadSheet3DReferenceRangeLink(const TdxSpreadSheetCustomView* AFirst,
                                     const TdxSpreadSheetCustomView* ALast);
  TdxSpreadSheet3DReferenceRangeLink(IdxSpreadSheetObjectLink AFirst, IdxSpreadSheetObjectLink ALast)
      : TdxSpreadSheet3DReferenceLink(std::move(AFirst)), FLastLink(std::move(ALast)) {}
  // The last sheet; none when it was deleted.
  TdxSpreadSheetCustomView* LastData() const;
  // The sheets from the first to the last; none when either was deleted.
  std::vector<TdxSpreadSheetCustomView*> Views() const;
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> Clone() const override;
  // "First:Last!", quoted as one when either name needs quotes; "#REF!" when either is gone.
  String ToText(const TdxSpreadSheetFormatSettings& AFormatSettings) const override;

 private:
  IdxSpreadSheetObjectLink FLastLink;
};

// The sheets a link stands for: its one sheet, every sheet of a range, none for a deleted one.
std::vector<TdxSpreadSheetCustomView*> dxSpreadSheetLinkViews(
    const TdxSpreadSheet3DReferenceCustomLink* ALink);

// Added by the parser for a plain reference of a formula without a cell (its sheet or the
// active one); written like a sheet link.
class TdxSpreadSheet3DReferenceAutoLink : public TdxSpreadSheet3DReferenceLink {
 public:
  using TdxSpreadSheet3DReferenceLink::TdxSpreadSheet3DReferenceLink;
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> Clone() const override;
  bool IsAutoLink() const override { return true; }
};

// A reference into another workbook: its 1-based number among the workbook's external links and
// the sheet name inside it. The workbook keeps no external links yet, so such references are
// kept for their text and evaluate to "#REF!".
class TdxSpreadSheet3DExternalReferenceLink : public TdxSpreadSheet3DReferenceCustomLink {
 public:
  TdxSpreadSheet3DExternalReferenceLink(int32_t AIndex, const String& AName)
      : TdxSpreadSheet3DReferenceCustomLink(IdxSpreadSheetObjectLink()), FIndex(AIndex), FName(AName) {}
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> Clone() const override;
  String ToText(const TdxSpreadSheetFormatSettings& AFormatSettings) const override;
  // The text without the "!" (the book prefix of unresolved names and functions).
  String BookText() const;

 private:
  int32_t FIndex;
  String FName;
};

// A cell reference: a row part and a column part, relative to the owner formula's anchor.
class TdxSpreadSheetFormulaReferenceToken : public TdxSpreadSheetFormulaToken {
 public:
  TdxSpreadSheetFormulaReferenceToken(const TdxSpreadSheetReference& ARow,
                                      const TdxSpreadSheetReference& AColumn)
      : FColumn(AColumn), FRow(ARow) {}
  TdxSpreadSheetFormulaReferenceToken* AsReference() override { return this; }

  const TdxSpreadSheetReference& Row() const { return FRow; }
  const TdxSpreadSheetReference& Column() const { return FColumn; }
  bool AbsoluteColumn() const { return FColumn.IsAbsolute(); }
  bool AbsoluteRow() const { return FRow.IsAbsolute(); }
  int32_t AnchorColumn() const { return FOwner != nullptr ? FOwner->AnchorColumn() : 0; }
  int32_t AnchorRow() const { return FOwner != nullptr ? FOwner->AnchorRow() : 0; }
  int32_t ActualColumn() const { return FColumn.ActualValue(AnchorColumn()); }
  int32_t ActualRow() const { return FRow.ActualValue(AnchorRow()); }
  virtual bool IsError() const { return FRow.IsError() || FColumn.IsError(); }
  virtual void SetIsError(bool AValue);
  // The sheet's link of a 3-D reference; none for a plain one.
  virtual TdxSpreadSheet3DReferenceCustomLink* Link() const { return nullptr; }

  virtual bool GetReferenceArea(TdxSpreadSheetCustomView*& AView, TRect& AArea);
  virtual bool IsReferenceValid();
  virtual void ReferenceToText(String& AText);
  virtual void UpdateReferencesCore(TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                    const TPoint& ATargetOrigin,
                                    TdxSpreadSheetFormulaUpdateReferencesMode AMode, bool& AModified);
  // A copy linked to the same sheet (the operators' results); the formula's own sheet gives a
  // plain copy.
  virtual TdxSpreadSheetFormulaReferenceToken* CloneReference() const;

  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void OffsetReference(int32_t ARowDelta, int32_t AColumnDelta) override;
  void UpdateReferences(TdxSpreadSheetCustomView* AView, const TRect& AArea, const TPoint& ATargetOrigin,
                        TdxSpreadSheetFormulaUpdateReferencesMode AMode, bool& AModified) override;
  bool CanConvertStrToNumber() const override { return false; }
  void EnumReferences(const TdxSpreadSheetFormulaEnumReferenceTokensProc& AProc,
                      bool AProcessDefinedNames) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  std::unique_ptr<TdxSpreadSheetVector> ExtractVector(int32_t ALength, bool AIsVertical);

 protected:
  // The sheet the reference points into is the formula's own (plain tokens).
  bool IsOnFormulaSheet(const TdxSpreadSheetCustomView* AView) const;

  TdxSpreadSheetReference FColumn;
  TdxSpreadSheetReference FRow;
};

// An area: the first corner in the base parts, the second in FRow2 and FColumn2.
class TdxSpreadSheetFormulaAreaReferenceToken : public TdxSpreadSheetFormulaReferenceToken {
 public:
  TdxSpreadSheetFormulaAreaReferenceToken(const TdxSpreadSheetReference& ARow,
                                          const TdxSpreadSheetReference& AColumn,
                                          const TdxSpreadSheetReference& ARow2,
                                          const TdxSpreadSheetReference& AColumn2)
      : TdxSpreadSheetFormulaReferenceToken(ARow, AColumn), FColumn2(AColumn2), FRow2(ARow2) {}

  const TdxSpreadSheetReference& Row2() const { return FRow2; }
  const TdxSpreadSheetReference& Column2() const { return FColumn2; }
  bool AbsoluteColumn2() const { return FColumn2.IsAbsolute(); }
  bool AbsoluteRow2() const { return FRow2.IsAbsolute(); }
  int32_t ActualColumn2() const { return FColumn2.ActualValue(AnchorColumn()); }
  int32_t ActualRow2() const { return FRow2.ActualValue(AnchorRow()); }
  bool IsError() const override;
  void SetIsError(bool AValue) override;
  // Puts each pair of parts in order.
  void Check();
  // The area's corners as indexes, whole columns and rows spanning the grid.
  bool GetActualArea(TRect& AArea) const;
  // ForEachValue over the area in one sheet.
  bool ForEachValueIn(TdxSpreadSheetCustomView* AView, TdxSpreadSheetForEachCallBack AProc,
                      TdxSpreadSheetForEachData* AData, TdxSpreadSheetFormulaErrorCode& AErrorCode);

  bool GetReferenceArea(TdxSpreadSheetCustomView*& AView, TRect& AArea) override;
  bool IsReferenceValid() override;
  void ReferenceToText(String& AText) override;
  void UpdateReferencesCore(TdxSpreadSheetCustomView* AView, const TRect& AArea, const TPoint& ATargetOrigin,
                            TdxSpreadSheetFormulaUpdateReferencesMode AMode, bool& AModified) override;
  TdxSpreadSheetFormulaReferenceToken* CloneReference() const override;

  void ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                        TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool IsEnumeration() const override { return true; }
  void GetValueAsArrayItem(int32_t ARow, int32_t AColumn, platform::Variant& AValue,
                           TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  std::unique_ptr<TdxSpreadSheetVector> ExtractColumn(int32_t AIndex,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  std::unique_ptr<TdxSpreadSheetVector> ExtractRow(int32_t AIndex,
                                                   TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueRelatedWithCell(const TPoint& ACell, platform::Variant& AValue,
                               TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void OffsetReference(int32_t ARowDelta, int32_t AColumnDelta) override;

 protected:
  TdxSpreadSheetReference FColumn2;
  TdxSpreadSheetReference FRow2;
};

class TdxSpreadSheetFormula3DReferenceToken : public TdxSpreadSheetFormulaReferenceToken {
 public:
  TdxSpreadSheetFormula3DReferenceToken(std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink,
                                        const TdxSpreadSheetReference& ARow,
                                        const TdxSpreadSheetReference& AColumn);
  TdxSpreadSheet3DReferenceCustomLink* Link() const override { return FLink.get(); }
  TdxSpreadSheetCustomView* View() const override;
  bool GetReferenceArea(TdxSpreadSheetCustomView*& AView, TRect& AArea) override;
  bool IsReferenceValid() override;
  void ReferenceToText(String& AText) override;
  TdxSpreadSheetFormulaReferenceToken* CloneReference() const override;
  // A cell of several sheets is no single value (#VALUE!); aggregates take it from each sheet.
  bool IsEnumeration() const override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 private:
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> FLink;
};

class TdxSpreadSheetFormula3DAreaReferenceToken : public TdxSpreadSheetFormulaAreaReferenceToken {
 public:
  TdxSpreadSheetFormula3DAreaReferenceToken(std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink,
                                            std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink2,
                                            const TdxSpreadSheetReference& ARow,
                                            const TdxSpreadSheetReference& AColumn,
                                            const TdxSpreadSheetReference& ARow2,
                                            const TdxSpreadSheetReference& AColumn2);
  TdxSpreadSheet3DReferenceCustomLink* Link() const override { return FLink ? FLink.get() : FLink2.get(); }
  TdxSpreadSheet3DReferenceCustomLink* Link2() const { return FLink2.get(); }
  TdxSpreadSheetCustomView* View() const override;
  bool GetReferenceArea(TdxSpreadSheetCustomView*& AView, TRect& AArea) override;
  bool IsReferenceValid() override;
  void ReferenceToText(String& AText) override;
  TdxSpreadSheetFormulaReferenceToken* CloneReference() const override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;

 private:
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> FLink;
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> FLink2;
};

// A row or column of a sheet presented as a vector of cell values.
class TdxSpreadSheetReferenceVector : public TdxSpreadSheetVector {
 public:
  TdxSpreadSheetReferenceVector(TdxSpreadSheetCustomView* AView, bool AIsRow, int32_t ATableItemIndex,
                                int32_t AAnchorItemsIndex, int32_t ALength);
  bool IsRow() const { return FIsRow; }
  int32_t TableItemIndex() const { return FTableItemIndex; }
  TdxSpreadSheetVectorValue GetItem(int32_t AIndex) const override;
  int32_t GetLength() const override { return FLength; }
  int32_t GetNextItemIndex(int32_t AIndex, bool AForward) const override;

 private:
  TdxSpreadSheetTableView* FViewData;  // not owned; none for no sheet
  bool FIsRow;
  int32_t FLength;
  int32_t FTableItemIndex;
};

// While one lives, every reference token writes its text through its procedure, which answers
// false to leave the token's own text: how a formula would read after an edit that is not made
// yet, without touching its tokens. UI thread only, one at a time.
class TdxSpreadSheetReferenceTextOverride {
 public:
  using TProc = std::function<bool(TdxSpreadSheetFormulaReferenceToken& AToken, String& AText)>;
  explicit TdxSpreadSheetReferenceTextOverride(TProc AProc);
  ~TdxSpreadSheetReferenceTextOverride();
  TdxSpreadSheetReferenceTextOverride(const TdxSpreadSheetReferenceTextOverride&) = delete;
  TdxSpreadSheetReferenceTextOverride& operator=(const TdxSpreadSheetReferenceTextOverride&) = delete;
  // The procedure in force; none outside a scope.
  static const TProc* Current();

 private:
  TProc FProc;
  const TProc* FSaved;
};

// The text (with its "=" prefix) AFormula would have once the cells AArea of ASource stood at
// ATargetOrigin of ATarget, another sheet of the workbook (see
// IdxSpreadSheetFormulaEngine::MovedFormulaText).
String dxSpreadSheetMovedFormulaText(const TdxSpreadSheetCustomFormula& AFormula,
                                     const TdxSpreadSheetCustomView* ASource, const TRect& AArea,
                                     const TdxSpreadSheetCustomView* ATarget, const TPoint& ATargetOrigin,
                                     bool AFormulaMoves);

// Reads a cell for a formula by the controller's cell rule: formulas evaluate on demand, the
// chain of a circular reference is recorded, array-formula cells give their element.
void dxSpreadSheetResolveCellValue(TdxSpreadSheetCustomFormula* AOwner, TdxSpreadSheetCustomView* AView,
                                   int32_t ARow, int32_t AColumn, platform::Variant& AValue,
                                   TdxSpreadSheetFormulaErrorCode& AErrorCode);

class TdxSpreadSheetDefinedName;
class TdxSpreadSheetDefinedNames;

// A name standing for a value; the name, as typed, is the string value.
class TdxSpreadSheetFormulaCustomDefinedNameToken : public TdxSpreadSheetFormulaStringValueToken {
 public:
  using TdxSpreadSheetFormulaStringValueToken::TdxSpreadSheetFormulaStringValueToken;
  bool CanConvertStrToNumber() const override { return false; }
};

// A defined name of the workbook. The name is looked up again whenever it is used, so a formula
// follows a name that is redefined, and gives "#NAME?" while no name of that caption exists.
class TdxSpreadSheetFormulaDefinedNameToken : public TdxSpreadSheetFormulaCustomDefinedNameToken {
 public:
  TdxSpreadSheetFormulaDefinedNameToken(const String& AValue, TdxSpreadSheetDefinedNames* ADefinedNames,
                                        std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink);
  TdxSpreadSheetFormulaDefinedNameToken* AsDefinedName() override { return this; }

  TdxSpreadSheetDefinedNames* DefinedNames() const { return FDefinedNames; }
  TdxSpreadSheet3DReferenceCustomLink* Link() const { return FLink.get(); }
  // With a link, the name of the link's sheet scope; without, the name of the formula's sheet
  // scope, else the workbook's. None when no such name exists.
  TdxSpreadSheetDefinedName* DefinedName() const;
  // Takes ANewName as text when the token stands for ADefinedName.
  bool UpdateValue(const TdxSpreadSheetDefinedName* ADefinedName, const String& ANewName);

  void AppendText(TdxSpreadSheetFormulaTextStack& AStack) override;
  // The items of the name's own result move onto the stack (a name of an area pushes the area).
  void Evaluate(TdxSpreadSheetFormulaResult& AResult) override;
  void ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                        TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool HasVolatileDimension() const override { return true; }
  std::unique_ptr<TdxSpreadSheetVector> ExtractColumn(int32_t AIndex,
                                                      TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  std::unique_ptr<TdxSpreadSheetVector> ExtractRow(int32_t AIndex,
                                                   TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  bool ForEachValue(TdxSpreadSheetForEachCallBack AProc, TdxSpreadSheetForEachData* AData,
                    TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValue(platform::Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueAsArrayItem(int32_t ARow, int32_t AColumn, platform::Variant& AValue,
                           TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void GetValueRelatedWithCell(const TPoint& ACell, platform::Variant& AValue,
                               TdxSpreadSheetFormulaErrorCode& AErrorCode) override;
  void EnumReferences(const TdxSpreadSheetFormulaEnumReferenceTokensProc& AProc,
                      bool AProcessDefinedNames) override;

 private:
  // The name's result in a new stack of the owner formula, its items owned by the stack; none
  // with AErrorCode set when the name is missing, did not parse or cannot be evaluated here.
  std::unique_ptr<TdxSpreadSheetFormulaResult> EvaluateName(TdxSpreadSheetFormulaErrorCode& AErrorCode);

  TdxSpreadSheetDefinedNames* FDefinedNames;  // not owned: the workbook's
  std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> FLink;
};

// The scope a formula's names are looked up in first: a defined name's own scope (none for a
// workbook name), else the formula's sheet.
TdxSpreadSheetCustomView* dxSpreadSheetFormulaNameScope(const TdxSpreadSheetCustomFormula* AFormula);
