#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetCell;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetTableView;
class TdxSpreadSheetFormatSettings;
class TdxSpreadSheetCustomFormula;
class TdxSpreadSheetCustomFormulaController;
class TdxSpreadSheetDefinedName;
// The formula engine's own types (spreadsheet/formulas); the model holds them only by pointer
// and frees them through the installed engine.
class TdxSpreadSheetFormulaToken;
class TdxSpreadSheetFormulaResult;

// Limits a formula must stay within.
inline constexpr int32_t dxSpreadSheetMaxFormulaLength = 8192;

// What the workbook model needs of the formula engine. The engine library sits above the model,
// so the model reaches it through this interface, which the engine installs once at program
// start (dxSpreadSheetFormulaEngineInitialize in spreadsheet/formulas). Without an engine a
// formula keeps its text and evaluates to nothing.
class IdxSpreadSheetFormulaEngine {
 public:
  virtual ~IdxSpreadSheetFormulaEngine() = default;

  // Parses AText (with its "=" prefix) into AFormula for the workbook; false when the text does
  // not begin with the prefix. A syntax error is kept in the formula (ErrorCode, ErrorIndex).
  virtual bool ParseFormula(TdxCustomSpreadSheet* ASpreadSheet, const String& AText,
                            TdxSpreadSheetCustomFormula& AFormula) = 0;
  virtual void DestroyTokens(TdxSpreadSheetFormulaToken*& ATokens) = 0;
  virtual void DestroyResult(TdxSpreadSheetFormulaResult*& AResult) = 0;
  // The value and error of the formula's result, evaluating it when needed.
  virtual platform::Variant GetValue(TdxSpreadSheetCustomFormula& AFormula,
                                     TdxSpreadSheetFormulaErrorCode& AErrorCode) = 0;
  virtual String GetTokensText(const TdxSpreadSheetCustomFormula& AFormula) = 0;
  // False when the token tree is beyond the size limits.
  virtual bool CheckLimits(const TdxSpreadSheetCustomFormula& AFormula) = 0;
  virtual bool UpdateReferences(TdxSpreadSheetCustomFormula& AFormula, TdxSpreadSheetCustomView* AView,
                                const TRect& AArea, const TPoint& ATargetOrigin,
                                TdxSpreadSheetFormulaUpdateReferencesMode AMode) = 0;
  virtual void OffsetReferences(TdxSpreadSheetCustomFormula& AFormula, int32_t ARowDelta,
                                int32_t AColumnDelta) = 0;
  // The text (with its "=" prefix) AFormula would have once the cells AArea of ASource stood at
  // ATargetOrigin of ATarget, another sheet of the workbook: what it reads there reads the moved
  // cells on ATarget, an area only partly in AArea stays. With AFormulaMoves its own cell (in
  // AArea of ASource) goes along: what it reads outside AArea stays where it is (named with its
  // sheet), and the text is always given. Otherwise empty when the move changes nothing it reads.
  // The formula itself does not change.
  virtual String MovedFormulaText(const TdxSpreadSheetCustomFormula& AFormula,
                                  const TdxSpreadSheetCustomView* ASource, const TRect& AArea,
                                  const TdxSpreadSheetCustomView* ATarget, const TPoint& ATargetOrigin,
                                  bool AFormulaMoves) = 0;
  virtual void Calculate(TdxSpreadSheetCustomFormulaController& AController, bool AFullRecalculation) = 0;
  virtual void FormulaAdded(TdxSpreadSheetCustomFormulaController& AController,
                            TdxSpreadSheetCustomFormula* AFormula) = 0;
  virtual void FormulaRemoved(TdxSpreadSheetCustomFormulaController& AController,
                              TdxSpreadSheetCustomFormula* AFormula) = 0;
  virtual void CellChanged(TdxSpreadSheetCustomFormulaController& AController,
                           const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn) = 0;
  // An insert, delete or move of the cells AArea of AView is about to update every formula's
  // references (ATargetOrigin and AMode as for UpdateReferences): what a recalculation must revisit
  // is found now, while positions still mean what they meant.
  virtual void ReferencesUpdating(TdxSpreadSheetCustomFormulaController& AController,
                                  const TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                  const TPoint& ATargetOrigin,
                                  TdxSpreadSheetFormulaUpdateReferencesMode AMode) = 0;
  // The update changed AFormula's references: its value may have changed.
  virtual void FormulaReferencesChanged(TdxSpreadSheetCustomFormulaController& AController,
                                        TdxSpreadSheetCustomFormula* AFormula) = 0;
  // The update is over; the cells may move after it (before the next recalculation).
  virtual void ReferencesUpdated(TdxSpreadSheetCustomFormulaController& AController) = 0;
  // A cell moved (its formula, if any, is AFormula, its anchor already the new one).
  virtual void CellMoved(TdxSpreadSheetCustomFormulaController& AController,
                         TdxSpreadSheetCustomFormula* AFormula) = 0;
  // The anchor of AFormula changed: its cell was moved by a change of structure.
  virtual void FormulaMoved(TdxSpreadSheetCustomFormulaController& AController,
                            TdxSpreadSheetCustomFormula* AFormula) = 0;
  virtual String CircularReferencePathsAsString(const TdxSpreadSheetCustomFormulaController& AController) = 0;
  // Gives every token of the formula that stands for AName the text ANewName; true when any did.
  virtual bool RenameDefinedName(TdxSpreadSheetCustomFormula& AFormula,
                                 const TdxSpreadSheetDefinedName* AName, const String& ANewName) = 0;
  // Names of the formula that were unknown when it was parsed and are defined names now become
  // defined-name tokens; true when any did.
  virtual bool ResolveDefinedNames(TdxSpreadSheetCustomFormula& AFormula) = 0;
};

void dxSpreadSheetSetFormulaEngine(IdxSpreadSheetFormulaEngine* AEngine);
IdxSpreadSheetFormulaEngine* dxSpreadSheetFormulaEngine();

// A formula: its postfix token chain, anchor cell, cached result and, for array formulas, the
// area its values fill. The token tree and evaluation are the engine's.
class TdxSpreadSheetCustomFormula {
 public:
  TdxSpreadSheetCustomFormula() = default;
  virtual ~TdxSpreadSheetCustomFormula();
  TdxSpreadSheetCustomFormula(const TdxSpreadSheetCustomFormula&) = delete;
  TdxSpreadSheetCustomFormula& operator=(const TdxSpreadSheetCustomFormula&) = delete;

  virtual void ClearResult();
  // The value of the result: the cached value when valid, else the result's value (evaluated on
  // demand during a recalculation); a failed evaluation gives the error's text.
  virtual platform::Variant Value();
  virtual bool HasOwnerCell() const { return false; }
  virtual void UpdateArrayFormulaArea();
  virtual TdxSpreadSheetCustomFormulaController* Controller() const { return nullptr; }
  virtual int32_t GetMaxIterationCount() const { return 1; }
  virtual TdxSpreadSheetCustomView* View() const { return nullptr; }
  virtual bool UpdateReferences(TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                const TPoint& ATargetOrigin, TdxSpreadSheetFormulaUpdateReferencesMode AMode);

  const String& SourceText() const { return FSourceText; }
  void SetSourceText(const String& AValue) { FSourceText = AValue; }
  // The text with the formula prefix, rebuilt from the tokens (a formula that failed to parse
  // gives its source text).
  String AsText() const;
  TdxSpreadSheetFormulaErrorCode ErrorCode() const { return FErrorCode; }
  int32_t ErrorIndex() const { return FErrorIndex; }
  void SetErrorInfo(TdxSpreadSheetFormulaErrorCode ACode, int32_t AIndex);
  // ErrorCode when the formula failed to parse, else the error of its result.
  TdxSpreadSheetFormulaErrorCode GetActualErrorCode();
  bool IsArrayFormula() const { return FIsArrayFormula; }
  void SetIsArrayFormula(bool AValue);
  int32_t AnchorColumn() const { return FAnchorColumn; }
  int32_t AnchorRow() const { return FAnchorRow; }
  TPoint Anchor() const { return TPoint{FAnchorColumn, FAnchorRow}; }
  const TRect& ArrayFormulaArea() const { return FArrayFormulaArea; }
  const TSize& ArrayFormulaSize() const { return FArrayFormulaSize; }
  void SetArrayFormulaSize(const TSize& AValue);
  // The value; Empty and Null are given as the integer 0.
  platform::Variant ActualValue();
  void OffsetReferences(int32_t ARowDelta, int32_t AColumnDelta);

  // Raises EdxSpreadSheetFormulaIsTooLongError (the source text as message) when the formula
  // exceeds the limits; changes nothing either way, so callers run it before they assign.
  void Validate();

  // The engine's state of the formula.
  TdxSpreadSheetFormulaToken* Tokens() const { return FTokens; }
  // Frees the current tokens and takes ATokens (owned from now on).
  void SetTokens(TdxSpreadSheetFormulaToken* ATokens);
  // The chain's first token after the engine replaced the old first token in place (the old one
  // is gone already, so nothing is freed).
  void SetTokensHead(TdxSpreadSheetFormulaToken* ATokens) { FTokens = ATokens; }
  TdxSpreadSheetFormulaResult* ResultValueCache() const { return FResultValue; }
  // Frees the cached result stack and takes AResult.
  void SetResultValueCache(TdxSpreadSheetFormulaResult* AResult);
  // Forgets the cached result stack without freeing it (the stack is being freed).
  void ForgetResultValueCache(const TdxSpreadSheetFormulaResult* AResult);
  TdxSpreadSheetFormulaResult* CalculatingSubResult() const { return FCalculatingSubResult; }
  void SetCalculatingSubResult(TdxSpreadSheetFormulaResult* AResult) { FCalculatingSubResult = AResult; }
  int32_t Iteration() const { return FIteration; }
  void SetIteration(int32_t AValue) { FIteration = AValue; }
  bool ResultValid() const { return FResultValid; }
  const platform::Variant& CachedResult() const { return FResult; }
  void SetResultCache(const platform::Variant& AValue);
  // The calculation mark of the controller's recalculation (the pass that last evaluated it).
  uint32_t CalculationMark() const { return FCalculationMark; }
  void SetCalculationMark(uint32_t AValue) { FCalculationMark = AValue; }
  int32_t ControllerIndex() const { return FControllerIndex; }
  void SetControllerIndex(int32_t AValue) { FControllerIndex = AValue; }

 protected:
  TdxSpreadSheetFormulaResult* FCalculatingSubResult = nullptr;  // not owned
  String FSourceText;
  TdxSpreadSheetFormulaErrorCode FErrorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  int32_t FErrorIndex = 0;
  bool FIsArrayFormula = false;
  bool FResultValid = false;
  int32_t FAnchorColumn = 0;
  int32_t FAnchorRow = 0;
  TRect FArrayFormulaArea{0, 0, 0, 0};
  TSize FArrayFormulaSize{1, 1};
  int32_t FIteration = 0;
  uint32_t FCalculationMark = 0;
  int32_t FControllerIndex = -1;  // position in the controller's list, for removal in constant time
  platform::Variant FResult;
  TdxSpreadSheetFormulaResult* FResultValue = nullptr;  // owned, freed by the engine
  TdxSpreadSheetFormulaToken* FTokens = nullptr;        // owned, freed by the engine
};

// The formula of one cell.
class TdxSpreadSheetFormula : public TdxSpreadSheetCustomFormula {
 public:
  // With an owner the formula joins the owner's workbook formula controller.
  explicit TdxSpreadSheetFormula(TdxSpreadSheetCell* AOwner);
  ~TdxSpreadSheetFormula() override;

  TdxSpreadSheetCell* Cell() const { return FOwner; }
  // Attaches a formula made without an owner to its cell.
  void SetOwner(TdxSpreadSheetCell* AOwner);
  // The cell a formula without owner is being made for: it gives the anchor and the sheet while
  // the text is parsed, so relative references are read for that cell; SetOwner replaces it.
  TdxSpreadSheetCell* PendingCell() const { return FPendingCell; }
  void SetPendingCell(TdxSpreadSheetCell* ACell);
  // A new formula of the same meaning, attached to no cell; relative references keep their
  // offsets, so the cell that takes the clone moves them with it.
  std::unique_ptr<TdxSpreadSheetFormula> Clone() const;

  // The cell's cached display text was made from the old result.
  void ClearResult() override;
  // A formula being made for a cell (pending) belongs to that cell already.
  bool HasOwnerCell() const override { return FOwner != nullptr || FPendingCell != nullptr; }
  TdxSpreadSheetCustomFormulaController* Controller() const override;
  int32_t GetMaxIterationCount() const override;
  TdxSpreadSheetCustomView* View() const override;
  void UpdateArrayFormulaArea() override;

 private:
  TdxSpreadSheetCell* FOwner;                  // not owned; the cell owns the formula
  TdxSpreadSheetCell* FPendingCell = nullptr;  // not owned
};

// The engine's per-controller data (dependency index, circular-reference chains); freed with
// the controller.
class IdxSpreadSheetFormulaControllerData {
 public:
  virtual ~IdxSpreadSheetFormulaControllerData() = default;
};

// All formulas of a workbook and the per-sheet index of array formulas.
class TdxSpreadSheetCustomFormulaController {
 public:
  TdxSpreadSheetCustomFormulaController() = default;
  virtual ~TdxSpreadSheetCustomFormulaController();
  TdxSpreadSheetCustomFormulaController(const TdxSpreadSheetCustomFormulaController&) = delete;
  TdxSpreadSheetCustomFormulaController& operator=(const TdxSpreadSheetCustomFormulaController&) = delete;

  void Add(TdxSpreadSheetCustomFormula* AFormula);
  void Remove(TdxSpreadSheetCustomFormula* AFormula);
  void AddArrayFormula(TdxSpreadSheetCustomFormula* AFormula);
  int32_t Count() const { return static_cast<int32_t>(FFormulas.size()); }
  TdxSpreadSheetCustomFormula* Items(int32_t AIndex) const { return FFormulas[static_cast<size_t>(AIndex)]; }
  // 1: the position is the anchor of an array formula, 2: another cell of its area, 0: none.
  int32_t GetArrayFormulaAtCell(const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn,
                                TdxSpreadSheetCustomFormula*& AFormula) const;
  // Calls AProc for each array formula of the sheet until it returns false.
  void EnumArrayFormulas(const TdxSpreadSheetCustomView* AView,
                         const std::function<bool(TdxSpreadSheetCustomFormula*)>& AProc) const;
  bool HasArrayFormulas() const { return !FArrayFormulas.empty(); }
  // Drops the array formulas of a sheet that goes away.
  void RemoveView(const TdxSpreadSheetCustomView* AView);

  // Recalculates what changed since the last calculation (and every formula after a change of
  // structure or settings); the values equal those of a full recalculation.
  virtual void Calculate();
  // Recalculates every formula.
  void CalculateAll();
  virtual void ClearResults();
  // Every formula takes the position of its cell again; the engine hears of each that moved.
  void UpdateAnchorsAndBounds();
  // A cell of AView changed its value: the formulas that depend on it are recalculated next.
  void CellChanged(const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn);
  // The next Calculate recalculates every formula.
  void SetFullRecalculationNeeded() { FFullRecalculationNeeded = true; }
  bool FullRecalculationNeeded() const { return FFullRecalculationNeeded; }
  void ClearFullRecalculationNeeded() { FFullRecalculationNeeded = false; }

  bool CalculationInProcess() const { return FCalculationInProcess; }
  void SetCalculationInProcess(bool AValue) { FCalculationInProcess = AValue; }
  bool UpdatingSlaveCells() const { return FUpdatingSlaveCells; }
  void SetUpdatingSlaveCells(bool AValue) { FUpdatingSlaveCells = AValue; }
  // Circular-reference chains were recorded by the last recalculation.
  bool HasCircularReferences() const { return FHasCircularReferences; }
  void SetHasCircularReferences(bool AValue) { FHasCircularReferences = AValue; }
  // Raises EdxSpreadSheetCircularReferencesError once when chains appear; again only after a
  // recalculation without chains.
  void CheckCircularReferences();
  // "The " and the cells of each chain joined by " -> ", chains separated by CR LF.
  String CircularReferencePathsAsString() const;
  virtual const TdxSpreadSheetFormatSettings& FormatSettings() const = 0;
  // Function names carry their file prefix ("_xlfn.") while this is true.
  virtual bool UseFunctionNamePrefix() const { return false; }
  // The workbook the controller's parser is bound to; none for other owners.
  virtual TdxCustomSpreadSheet* SpreadSheet() const { return nullptr; }
  // Parses AText (trimmed, "=" added when missing) into a new formula; raises EdxSpreadSheetError
  // "The "%s" reference at position %d is invalid" when the text does not parse.
  void ParseFormulaText(const String& AText, std::unique_ptr<TdxSpreadSheetCustomFormula>& AFormula);

  IdxSpreadSheetFormulaControllerData* EngineData() const { return FEngineData.get(); }
  void SetEngineData(std::unique_ptr<IdxSpreadSheetFormulaControllerData> AData) {
    FEngineData = std::move(AData);
  }

 protected:
  std::vector<TdxSpreadSheetCustomFormula*> FFormulas;  // not owned
  std::map<const TdxSpreadSheetCustomView*, std::vector<TdxSpreadSheetCustomFormula*>> FArrayFormulas;
  std::unique_ptr<IdxSpreadSheetFormulaControllerData> FEngineData;
  bool FCalculationInProcess = false;
  bool FUpdatingSlaveCells = false;
  bool FHasCircularReferences = false;
  bool FCircularReferencesReported = false;
  bool FFullRecalculationNeeded = true;
};

// The workbook's controller.
class TdxSpreadSheetFormulaController : public TdxSpreadSheetCustomFormulaController {
 public:
  explicit TdxSpreadSheetFormulaController(TdxCustomSpreadSheet* AOwner) : FOwner(AOwner) {}
  ~TdxSpreadSheetFormulaController() override;

  TdxCustomSpreadSheet* Owner() const { return FOwner; }
  TdxCustomSpreadSheet* SpreadSheet() const override { return FOwner; }
  void Calculate() override;
  const TdxSpreadSheetFormatSettings& FormatSettings() const override;
  bool IsWriting() const;
  bool UseFunctionNamePrefix() const override { return IsWriting(); }
  // Told after the format settings were set up or exchanged: every value is recalculated.
  void FormatSettingsChanged() { SetFullRecalculationNeeded(); }
  // Lets every formula follow an insert, delete or move of cells of AView; for deletions and
  // moves the old text of each formula that changes is kept for undo.
  void UpdateReferences(TdxSpreadSheetCustomView* AView, const TRect& AArea, const TPoint& ATargetOrigin,
                        TdxSpreadSheetFormulaUpdateReferencesMode AMode);
  // True when the formula's references changed.
  bool UpdateReferences(TdxSpreadSheetCustomFormula* AFormula, TdxSpreadSheetCustomView* AView,
                        const TRect& AArea, const TPoint& ATargetOrigin,
                        TdxSpreadSheetFormulaUpdateReferencesMode AMode);
  // The names' formulas first, then the cells'.
  void ClearResults() override;
  // A defined name is renamed: the formulas that use it (cells' and names') take the new text.
  void DefinedNameRenaming(const TdxSpreadSheetDefinedName* AName, const String& ANewName);
  // A defined name appeared: formulas that wrote its caption before it existed now use it; true
  // when any formula changed.
  bool DefinedNameAdded();
  // Calls AProc for every formula of the workbook: the cells', then the defined names'.
  void ForEachFormula(const std::function<void(TdxSpreadSheetCustomFormula*)>& AProc) const;

 private:
  TdxCustomSpreadSheet* FOwner;  // not owned
};

// Tells the workbook's formula controller that a cell's value changed (a change of position makes
// the next calculation a full one).
void dxSpreadSheetCellValueChanged(TdxSpreadSheetCell* ACell, const TdxSpreadSheetChanges& AChanges);
// Tells the sheet's conditional formats that the cell's value is about to change (the value
// before lets statistics that it cannot move stay).
void dxSpreadSheetCellValueChanging(TdxSpreadSheetCell* ACell);

// Turns a typed text into a cell formula through the formula engine, bound to one workbook.
class TdxSpreadSheetFormulaParser {
 public:
  explicit TdxSpreadSheetFormulaParser(TdxCustomSpreadSheet* ASpreadSheet);

  // False when AText is no formula (the formula is untouched). A syntax error is kept in the
  // formula; without an engine the text is kept as it stands.
  bool ParseFormula(const String& AText, TdxSpreadSheetCustomFormula& AFormula);
  // Parses AText into a new formula for ACell, validates it and, only when it passed, gives it
  // to the cell. Returns false (cell untouched) when AText is no formula; a formula over the
  // limits raises EdxSpreadSheetFormulaIsTooLongError with the cell untouched.
  bool ParseFormula(const String& AText, TdxSpreadSheetCell* ACell);

 private:
  TdxCustomSpreadSheet* FSpreadSheet;  // not owned
  Char FFormulaPrefix = u'=';
};

// The most cells one array formula may cover: its values are written into every cell of its area
// whenever it is calculated, so a larger area is refused where an array formula is made (typed,
// pasted or read). Process-wide; 1,000,000 cells unless set otherwise.
int64_t& dxSpreadSheetMaxArrayFormulaCellCount();
// True when AArea (a valid area) stays within that limit.
bool dxSpreadSheetArrayFormulaAreaFits(const TRect& AArea);
// "The "%s" area of an array formula holds more than %d cells", for AArea.
String dxSpreadSheetArrayFormulaTooLargeMessage(const TRect& AArea);

// A formula kept as text while a file is read. Readers do not parse while they read: the text
// is compiled once every sheet exists, so that references to sheets read later resolve.
class TdxSpreadSheetFormulaAsTextInfo {
 public:
  TdxSpreadSheetFormulaAsTextInfo() = default;
  // The text, current value, cell position and array flag of AFormula; an empty info without.
  explicit TdxSpreadSheetFormulaAsTextInfo(TdxSpreadSheetFormula* AFormula);
  virtual ~TdxSpreadSheetFormulaAsTextInfo() = default;

  // Parses Formula for Cell, moves its relative references by the distance from Anchor to the
  // cell (not in R1C1 style, whose references are relative already) and gives the cell the
  // formula; a shared formula is then copied into every other cell of Reference. A text that
  // does not parse raises EdxSpreadSheetError "The "%s" formula is invalid" with the cell as it
  // was; an array formula whose Reference is too large (dxSpreadSheetArrayFormulaAreaFits) raises
  // EdxSpreadSheetReaderError, which ends the read.
  virtual void ResolveReferences(TdxSpreadSheetFormulaParser& AParser);

  TPoint Anchor{0, 0};                 // X = column, Y = row of the cell the text was written for
  TdxSpreadSheetCell* Cell = nullptr;  // not owned
  String Formula;                      // with its "=" prefix
  platform::Variant FormulaResult;     // the value saved with the formula; not used to resolve
  bool IsArray = false;
  bool IsShared = false;
  TRect Reference = cxInvalidRect;  // the array formula's area, or the area a shared formula covers
};

// The formulas kept as text during one reading, compiled together at its end.
class TdxSpreadSheetFormulaAsTextInfoList {
 public:
  explicit TdxSpreadSheetFormulaAsTextInfoList(TdxCustomSpreadSheet* ASpreadSheet = nullptr)
      : FSpreadSheet(ASpreadSheet) {}
  virtual ~TdxSpreadSheetFormulaAsTextInfoList() = default;
  TdxSpreadSheetFormulaAsTextInfoList(const TdxSpreadSheetFormulaAsTextInfoList&) = delete;
  TdxSpreadSheetFormulaAsTextInfoList& operator=(const TdxSpreadSheetFormulaAsTextInfoList&) = delete;

  // With the cell as anchor.
  TdxSpreadSheetFormulaAsTextInfo& Add(TdxSpreadSheetCell* ACell, const String& AFormula, bool AIsArray,
                                       bool AIsShared, const TRect& AReference);
  TdxSpreadSheetFormulaAsTextInfo& Add(TdxSpreadSheetCell* ACell, const TPoint& AAnchor,
                                       const String& AFormula, bool AIsArray, bool AIsShared,
                                       const TRect& AReference);
  bool HasCell(const TdxSpreadSheetCell* ACell) const;
  // Resolves every info that has a text and a cell, in list order, with one parser for the
  // workbook (the list's, else the first cell's).
  virtual void ResolveReferences();
  void Clear() { FItems.clear(); }

  size_t size() const { return FItems.size(); }
  bool empty() const { return FItems.empty(); }
  TdxSpreadSheetFormulaAsTextInfo& operator[](size_t AIndex) const { return *FItems[AIndex]; }

  class const_iterator {
   public:
    explicit const_iterator(std::vector<std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo>>::const_iterator AAt)
        : FAt(AAt) {}
    TdxSpreadSheetFormulaAsTextInfo& operator*() const { return **FAt; }
    const_iterator& operator++() {
      ++FAt;
      return *this;
    }
    bool operator!=(const const_iterator& AOther) const { return FAt != AOther.FAt; }

   private:
    std::vector<std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo>>::const_iterator FAt;
  };
  const_iterator begin() const { return const_iterator(FItems.begin()); }
  const_iterator end() const { return const_iterator(FItems.end()); }

 protected:
  // Factory of one info; file formats make their own kinds.
  virtual std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo> CreateInfo();
  virtual std::unique_ptr<TdxSpreadSheetFormulaParser> CreateParser(TdxCustomSpreadSheet* ASpreadSheet);
  // Resolves one info; here its error ends the reading.
  virtual void ResolveInfo(TdxSpreadSheetFormulaAsTextInfo& AInfo, TdxSpreadSheetFormulaParser& AParser);

  TdxCustomSpreadSheet* FSpreadSheet;  // not owned; may be none
  std::vector<std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo>> FItems;
};
