#include "spreadsheet/model/SpreadSheetFormula.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {
IdxSpreadSheetFormulaEngine* gFormulaEngine = nullptr;
}  // namespace

void dxSpreadSheetSetFormulaEngine(IdxSpreadSheetFormulaEngine* AEngine) { gFormulaEngine = AEngine; }
IdxSpreadSheetFormulaEngine* dxSpreadSheetFormulaEngine() { return gFormulaEngine; }

// --- TdxSpreadSheetCustomFormula ----------------------------------------------------------

TdxSpreadSheetCustomFormula::~TdxSpreadSheetCustomFormula() {
  if (gFormulaEngine != nullptr) {
    gFormulaEngine->DestroyResult(FResultValue);
    gFormulaEngine->DestroyTokens(FTokens);
  }
}

void TdxSpreadSheetCustomFormula::ClearResult() {
  FResultValid = false;
  FIteration = 0;
  FResult = platform::Variant();
  if (FResultValue != nullptr && gFormulaEngine != nullptr) gFormulaEngine->DestroyResult(FResultValue);
}

platform::Variant TdxSpreadSheetCustomFormula::Value() {
  if (FResultValid) return FResult;
  if (gFormulaEngine == nullptr) return platform::Variant();
  TdxSpreadSheetFormulaErrorCode errorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  return gFormulaEngine->GetValue(*this, errorCode);
}

bool TdxSpreadSheetCustomFormula::UpdateReferences(TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                                   const TPoint& ATargetOrigin,
                                                   TdxSpreadSheetFormulaUpdateReferencesMode AMode) {
  if (gFormulaEngine == nullptr || FTokens == nullptr ||
      !gFormulaEngine->UpdateReferences(*this, AView, AArea, ATargetOrigin, AMode))
    return false;
  // The text the cell shows changed with the references; typing the old text again is a change.
  FSourceText = AsText().substr(1);
  ClearResult();
  return true;
}

void TdxSpreadSheetCustomFormula::UpdateArrayFormulaArea() {
  FArrayFormulaArea = TRect{FAnchorColumn, FAnchorRow, FAnchorColumn + std::max(FArrayFormulaSize.cx, 1) - 1,
                            FAnchorRow + std::max(FArrayFormulaSize.cy, 1) - 1};
}

String TdxSpreadSheetCustomFormula::AsText() const {
  if (gFormulaEngine == nullptr) {
    // Kept as typed: the text may carry its prefix already.
    if (FSourceText.empty()) return u"=";
    return FSourceText.front() == u'=' ? FSourceText : u"=" + FSourceText;
  }
  if (FErrorIndex != 0 || FTokens == nullptr) return u"=" + FSourceText;
  return u"=" + gFormulaEngine->GetTokensText(*this);
}

void TdxSpreadSheetCustomFormula::SetErrorInfo(TdxSpreadSheetFormulaErrorCode ACode, int32_t AIndex) {
  FErrorCode = ACode;
  FErrorIndex = AIndex;
}

TdxSpreadSheetFormulaErrorCode TdxSpreadSheetCustomFormula::GetActualErrorCode() {
  if (FErrorCode != TdxSpreadSheetFormulaErrorCode::ecNone || gFormulaEngine == nullptr) return FErrorCode;
  TdxSpreadSheetFormulaErrorCode errorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  gFormulaEngine->GetValue(*this, errorCode);
  return errorCode;
}

void TdxSpreadSheetCustomFormula::SetIsArrayFormula(bool AValue) {
  if (AValue == FIsArrayFormula) return;
  FIsArrayFormula = AValue;
  ClearResult();
}

void TdxSpreadSheetCustomFormula::SetArrayFormulaSize(const TSize& AValue) {
  FArrayFormulaSize = TSize{std::max(AValue.cx, 1), std::max(AValue.cy, 1)};
  FIsArrayFormula = true;
  UpdateArrayFormulaArea();
}

platform::Variant TdxSpreadSheetCustomFormula::ActualValue() {
  platform::Variant value = Value();
  if (value.IsEmpty() || value.IsNull()) return platform::Variant(int32_t{0});
  return value;
}

void TdxSpreadSheetCustomFormula::OffsetReferences(int32_t ARowDelta, int32_t AColumnDelta) {
  if (gFormulaEngine == nullptr || FTokens == nullptr) return;
  gFormulaEngine->OffsetReferences(*this, ARowDelta, AColumnDelta);
  FSourceText = AsText().substr(1);
}

void TdxSpreadSheetCustomFormula::Validate() {
  if (FSourceText.empty()) FSourceText = AsText();
  if (static_cast<int64_t>(FSourceText.size()) > dxSpreadSheetMaxFormulaLength ||
      (gFormulaEngine != nullptr && FTokens != nullptr && !gFormulaEngine->CheckLimits(*this)))
    throw EdxSpreadSheetFormulaIsTooLongError(FSourceText);
}

void TdxSpreadSheetCustomFormula::SetTokens(TdxSpreadSheetFormulaToken* ATokens) {
  if (FTokens == ATokens) return;
  if (FTokens != nullptr && gFormulaEngine != nullptr) gFormulaEngine->DestroyTokens(FTokens);
  FTokens = ATokens;
}

void TdxSpreadSheetCustomFormula::SetResultValueCache(TdxSpreadSheetFormulaResult* AResult) {
  if (FResultValue == AResult) return;
  if (FResultValue != nullptr && gFormulaEngine != nullptr) gFormulaEngine->DestroyResult(FResultValue);
  FResultValue = AResult;
}

void TdxSpreadSheetCustomFormula::ForgetResultValueCache(const TdxSpreadSheetFormulaResult* AResult) {
  if (FResultValue == AResult) FResultValue = nullptr;
  if (FCalculatingSubResult == AResult) FCalculatingSubResult = nullptr;
}

void TdxSpreadSheetCustomFormula::SetResultCache(const platform::Variant& AValue) {
  FResult = AValue;
  FResultValid = true;
}

// --- TdxSpreadSheetFormula ----------------------------------------------------------------

TdxSpreadSheetFormula::TdxSpreadSheetFormula(TdxSpreadSheetCell* AOwner) : FOwner(nullptr) {
  SetOwner(AOwner);
}

TdxSpreadSheetFormula::~TdxSpreadSheetFormula() {
  if (FOwner != nullptr) FOwner->FormulaDestroyed(this);
  // A workbook being destroyed drops its controller with every formula at once.
  TdxSpreadSheetTableView* view = FOwner != nullptr ? FOwner->View() : nullptr;
  if (view != nullptr && view->SpreadSheet() != nullptr && view->SpreadSheet()->IsDestroying()) return;
  if (TdxSpreadSheetCustomFormulaController* controller = Controller()) controller->Remove(this);
}

void TdxSpreadSheetFormula::SetOwner(TdxSpreadSheetCell* AOwner) {
  if (AOwner == FOwner) return;
  if (TdxSpreadSheetCustomFormulaController* controller = Controller()) controller->Remove(this);
  FOwner = AOwner;
  FPendingCell = nullptr;
  UpdateArrayFormulaArea();
  if (TdxSpreadSheetCustomFormulaController* controller = Controller()) controller->Add(this);
}

void TdxSpreadSheetFormula::SetPendingCell(TdxSpreadSheetCell* ACell) {
  if (FOwner != nullptr) return;
  FPendingCell = ACell;
  UpdateArrayFormulaArea();
}

std::unique_ptr<TdxSpreadSheetFormula> TdxSpreadSheetFormula::Clone() const {
  auto result = std::make_unique<TdxSpreadSheetFormula>(nullptr);
  TdxSpreadSheetCell* source = FOwner != nullptr ? FOwner : FPendingCell;
  TdxSpreadSheetTableView* view = source != nullptr ? source->View() : nullptr;
  if (gFormulaEngine != nullptr && view != nullptr && view->SpreadSheet() != nullptr && FErrorIndex == 0 &&
      FTokens != nullptr) {
    // Parsed for this formula's cell, then detached: relative references keep their offsets.
    result->SetPendingCell(source);
    gFormulaEngine->ParseFormula(view->SpreadSheet(), AsText(), *result);
    result->SetPendingCell(nullptr);
  } else {
    result->FSourceText = FSourceText;
  }
  result->FErrorCode = FErrorCode;
  result->FErrorIndex = FErrorIndex;
  result->FIsArrayFormula = FIsArrayFormula;
  result->FArrayFormulaSize = FArrayFormulaSize;
  return result;
}

void TdxSpreadSheetFormula::ClearResult() {
  TdxSpreadSheetCustomFormula::ClearResult();
  if (FOwner != nullptr && FOwner->HasDisplayValue()) FOwner->SetDisplayValueDirty();
}

TdxSpreadSheetCustomFormulaController* TdxSpreadSheetFormula::Controller() const {
  if (FOwner == nullptr) return nullptr;
  TdxSpreadSheetTableView* view = FOwner->View();
  return view != nullptr && view->SpreadSheet() != nullptr ? &view->SpreadSheet()->FormulaController()
                                                           : nullptr;
}

int32_t TdxSpreadSheetFormula::GetMaxIterationCount() const {
  TdxSpreadSheetCell* cell = FOwner != nullptr ? FOwner : FPendingCell;
  TdxSpreadSheetTableView* view = cell != nullptr ? cell->View() : nullptr;
  if (view == nullptr || view->SpreadSheet() == nullptr) return 1;
  TdxSpreadSheetOptionsBehavior& options = view->SpreadSheet()->OptionsBehavior();
  return options.IterativeCalculation ? options.IterativeCalculationMaxCount() + 1 : 1;
}

TdxSpreadSheetCustomView* TdxSpreadSheetFormula::View() const {
  TdxSpreadSheetCell* cell = FOwner != nullptr ? FOwner : FPendingCell;
  return cell != nullptr ? cell->View() : nullptr;
}

void TdxSpreadSheetFormula::UpdateArrayFormulaArea() {
  TdxSpreadSheetCell* cell = FOwner != nullptr ? FOwner : FPendingCell;
  FAnchorColumn = cell != nullptr ? cell->ColumnIndex() : 0;
  FAnchorRow = cell != nullptr ? cell->RowIndex() : 0;
  TdxSpreadSheetCustomFormula::UpdateArrayFormulaArea();
}

// --- TdxSpreadSheetCustomFormulaController --------------------------------------------------

TdxSpreadSheetCustomFormulaController::~TdxSpreadSheetCustomFormulaController() = default;

void TdxSpreadSheetCustomFormulaController::Add(TdxSpreadSheetCustomFormula* AFormula) {
  if (AFormula == nullptr) return;
  AFormula->SetControllerIndex(static_cast<int32_t>(FFormulas.size()));
  FFormulas.push_back(AFormula);
  if (gFormulaEngine != nullptr) gFormulaEngine->FormulaAdded(*this, AFormula);
}

void TdxSpreadSheetCustomFormulaController::Remove(TdxSpreadSheetCustomFormula* AFormula) {
  if (gFormulaEngine != nullptr) gFormulaEngine->FormulaRemoved(*this, AFormula);
  if (AFormula->IsArrayFormula() || !FArrayFormulas.empty()) {
    for (auto it = FArrayFormulas.begin(); it != FArrayFormulas.end();) {
      std::erase(it->second, AFormula);
      it = it->second.empty() ? FArrayFormulas.erase(it) : std::next(it);
    }
  }
  // The last formula takes the place of the removed one, so that a sheet of a million formulas
  // goes away in linear time.
  const int32_t index = AFormula->ControllerIndex();
  if (index < 0 || index >= Count() || FFormulas[static_cast<size_t>(index)] != AFormula) return;
  TdxSpreadSheetCustomFormula* last = FFormulas.back();
  FFormulas[static_cast<size_t>(index)] = last;
  last->SetControllerIndex(index);
  FFormulas.pop_back();
  AFormula->SetControllerIndex(-1);
}

void TdxSpreadSheetCustomFormulaController::AddArrayFormula(TdxSpreadSheetCustomFormula* AFormula) {
  if (AFormula == nullptr) return;
  auto& list = FArrayFormulas[AFormula->View()];
  if (std::find(list.begin(), list.end(), AFormula) == list.end()) list.push_back(AFormula);
  SetFullRecalculationNeeded();
}

int32_t TdxSpreadSheetCustomFormulaController::GetArrayFormulaAtCell(
    const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn,
    TdxSpreadSheetCustomFormula*& AFormula) const {
  auto it = FArrayFormulas.find(AView);
  if (it == FArrayFormulas.end()) return 0;
  for (TdxSpreadSheetCustomFormula* formula : it->second)
    if (dxSpreadSheetContains(formula->ArrayFormulaArea(), ARow, AColumn)) {
      AFormula = formula;
      return formula->AnchorRow() == ARow && formula->AnchorColumn() == AColumn ? 1 : 2;
    }
  return 0;
}

void TdxSpreadSheetCustomFormulaController::EnumArrayFormulas(
    const TdxSpreadSheetCustomView* AView,
    const std::function<bool(TdxSpreadSheetCustomFormula*)>& AProc) const {
  auto it = FArrayFormulas.find(AView);
  if (it == FArrayFormulas.end()) return;
  const std::vector<TdxSpreadSheetCustomFormula*> formulas = it->second;  // AProc may change the index
  for (TdxSpreadSheetCustomFormula* formula : formulas)
    if (!AProc(formula)) break;
}

void TdxSpreadSheetCustomFormulaController::RemoveView(const TdxSpreadSheetCustomView* AView) {
  FArrayFormulas.erase(AView);
  SetFullRecalculationNeeded();
}

void TdxSpreadSheetCustomFormulaController::ClearResults() {
  for (TdxSpreadSheetCustomFormula* formula : FFormulas) formula->ClearResult();
}

void TdxSpreadSheetCustomFormulaController::UpdateAnchorsAndBounds() {
  for (TdxSpreadSheetCustomFormula* formula : FFormulas) {
    const TPoint before = formula->Anchor();
    formula->UpdateArrayFormulaArea();
    if (gFormulaEngine != nullptr && formula->Anchor() != before)
      gFormulaEngine->FormulaMoved(*this, formula);
  }
}

void TdxSpreadSheetCustomFormulaController::Calculate() {
  if (gFormulaEngine != nullptr) {
    gFormulaEngine->Calculate(*this, FFullRecalculationNeeded);
    return;
  }
  // Without an engine the workbook side only refreshes anchors and results.
  FCalculationInProcess = true;
  try {
    ClearResults();
    UpdateAnchorsAndBounds();
  } catch (...) {
    FCalculationInProcess = false;
    throw;
  }
  FCalculationInProcess = false;
}

void TdxSpreadSheetCustomFormulaController::CalculateAll() {
  SetFullRecalculationNeeded();
  Calculate();
}

void TdxSpreadSheetCustomFormulaController::CellChanged(const TdxSpreadSheetCustomView* AView, int32_t ARow,
                                                        int32_t AColumn) {
  if (gFormulaEngine != nullptr && !FCalculationInProcess && !FUpdatingSlaveCells)
    gFormulaEngine->CellChanged(*this, AView, ARow, AColumn);
}

void TdxSpreadSheetCustomFormulaController::CheckCircularReferences() {
  if (!FHasCircularReferences) {
    FCircularReferencesReported = false;
    return;
  }
  if (FCircularReferencesReported) return;
  FCircularReferencesReported = true;
  throw EdxSpreadSheetCircularReferencesError(platform::GetResourceString(sdxErrorCircularMessage));
}

String TdxSpreadSheetCustomFormulaController::CircularReferencePathsAsString() const {
  return gFormulaEngine != nullptr ? gFormulaEngine->CircularReferencePathsAsString(*this) : String();
}

void TdxSpreadSheetCustomFormulaController::ParseFormulaText(
    const String& AText, std::unique_ptr<TdxSpreadSheetCustomFormula>& AFormula) {
  String text = platform::Trim(AText);
  if (text.empty() || text.front() != u'=') text.insert(text.begin(), u'=');
  bool parsed = false;
  if (AFormula && gFormulaEngine != nullptr && SpreadSheet() != nullptr)
    parsed = gFormulaEngine->ParseFormula(SpreadSheet(), text, *AFormula);
  // A text that is refused or does not parse raises: "=1+" is never taken silently.
  if (!parsed || AFormula->ErrorIndex() != 0) {
    const int32_t position = AFormula ? AFormula->ErrorIndex() : 0;
    AFormula.reset();
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidReference), {text, position}));
  }
}

// --- TdxSpreadSheetFormulaController --------------------------------------------------------

TdxSpreadSheetFormulaController::~TdxSpreadSheetFormulaController() = default;

void TdxSpreadSheetFormulaController::Calculate() {
  // Not re-entrant: values written into the cells of array formulas report changes, which the
  // update bracket holds until the recalculation is over.
  if (CalculationInProcess()) return;
  dxSpreadSheetUpdate(*FOwner, [this] {
    // A name's own value (ValueAsText) is read again after any change; names are few.
    TdxSpreadSheetDefinedNames& names = FOwner->DefinedNames();
    for (int32_t i = 0; i < names.Count(); ++i)
      if (TdxSpreadSheetDefinedNameFormula* formula = names.GetName(i)->Formula()) formula->ClearResult();
    TdxSpreadSheetCustomFormulaController::Calculate();
    if (!FFormulas.empty()) FOwner->AddLocatedDataChanges({TdxSpreadSheetChange::sscData}, true);
  });
}

const TdxSpreadSheetFormatSettings& TdxSpreadSheetFormulaController::FormatSettings() const {
  return FOwner->FormatSettings();
}

bool TdxSpreadSheetFormulaController::IsWriting() const {
  return FOwner->State().Contains(TdxSpreadSheetState::sssWriting);
}

void TdxSpreadSheetFormulaController::UpdateReferences(TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                                       const TPoint& ATargetOrigin,
                                                       TdxSpreadSheetFormulaUpdateReferencesMode AMode) {
  // The list may change while commands are recorded; walk a copy.
  const std::vector<TdxSpreadSheetCustomFormula*> formulas = FFormulas;
  if (gFormulaEngine == nullptr) {
    for (TdxSpreadSheetCustomFormula* formula : formulas)
      UpdateReferences(formula, AView, AArea, ATargetOrigin, AMode);
    SetFullRecalculationNeeded();
    return;
  }
  // The engine revisits what the change reached, not every formula.
  gFormulaEngine->ReferencesUpdating(*this, AView, AArea, ATargetOrigin, AMode);
  for (TdxSpreadSheetCustomFormula* formula : formulas)
    if (UpdateReferences(formula, AView, AArea, ATargetOrigin, AMode))
      gFormulaEngine->FormulaReferencesChanged(*this, formula);
  gFormulaEngine->ReferencesUpdated(*this);
}

void TdxSpreadSheetFormulaController::ClearResults() {
  TdxSpreadSheetDefinedNames& names = FOwner->DefinedNames();
  for (int32_t i = 0; i < names.Count(); ++i)
    if (TdxSpreadSheetDefinedNameFormula* formula = names.GetName(i)->Formula()) formula->ClearResult();
  TdxSpreadSheetCustomFormulaController::ClearResults();
}

void TdxSpreadSheetFormulaController::ForEachFormula(
    const std::function<void(TdxSpreadSheetCustomFormula*)>& AProc) const {
  for (TdxSpreadSheetCustomFormula* formula : FFormulas) AProc(formula);
  TdxSpreadSheetDefinedNames& names = FOwner->DefinedNames();
  for (int32_t i = 0; i < names.Count(); ++i)
    if (TdxSpreadSheetDefinedNameFormula* formula = names.GetName(i)->Formula()) AProc(formula);
}

void TdxSpreadSheetFormulaController::DefinedNameRenaming(const TdxSpreadSheetDefinedName* AName,
                                                          const String& ANewName) {
  IdxSpreadSheetFormulaEngine* engine = dxSpreadSheetFormulaEngine();
  if (engine == nullptr) return;
  ForEachFormula([&](TdxSpreadSheetCustomFormula* AFormula) {
    if (AFormula->Tokens() == nullptr || !engine->RenameDefinedName(*AFormula, AName, ANewName)) return;
    AFormula->SetSourceText(AFormula->AsText().substr(1));
    // The text shown changed; the value did not.
    if (auto* cellFormula = dynamic_cast<TdxSpreadSheetFormula*>(AFormula))
      if (TdxSpreadSheetCell* cell = cellFormula->Cell())
        if (cell->HasDisplayValue()) cell->SetDisplayValueDirty();
  });
}

bool TdxSpreadSheetFormulaController::DefinedNameAdded() {
  IdxSpreadSheetFormulaEngine* engine = dxSpreadSheetFormulaEngine();
  if (engine == nullptr) return false;
  bool changed = false;
  ForEachFormula([&](TdxSpreadSheetCustomFormula* AFormula) {
    if (AFormula->Tokens() != nullptr && engine->ResolveDefinedNames(*AFormula)) changed = true;
  });
  SetFullRecalculationNeeded();
  return changed;
}

bool TdxSpreadSheetFormulaController::UpdateReferences(TdxSpreadSheetCustomFormula* AFormula,
                                                       TdxSpreadSheetCustomView* AView, const TRect& AArea,
                                                       const TPoint& ATargetOrigin,
                                                       TdxSpreadSheetFormulaUpdateReferencesMode AMode) {
  if (AFormula == nullptr) return false;
  TdxSpreadSheetHistory& history = FOwner->History();
  if (AMode != TdxSpreadSheetFormulaUpdateReferencesMode::urmInsert && history.CanAddCommand()) {
    const String text = AFormula->AsText();
    if (!AFormula->UpdateReferences(AView, AArea, ATargetOrigin, AMode)) return false;
    history.AddCommand(std::make_unique<TdxSpreadSheetHistoryFormulaChangedCommand>(*AFormula, text));
    return true;
  }
  return AFormula->UpdateReferences(AView, AArea, ATargetOrigin, AMode);
}

void dxSpreadSheetCellValueChanged(TdxSpreadSheetCell* ACell, const TdxSpreadSheetChanges& AChanges) {
  TdxSpreadSheetTableView* view = ACell->View();
  if (view == nullptr || view->SpreadSheet() == nullptr || view->SpreadSheet()->IsDestroying()) return;
  TdxSpreadSheetFormulaController& controller = view->SpreadSheet()->FormulaController();
  if (AChanges.Contains(TdxSpreadSheetChange::sscDimension)) {
    if (gFormulaEngine != nullptr)
      gFormulaEngine->CellMoved(controller, ACell->AsFormula());
    else
      controller.SetFullRecalculationNeeded();
  } else
    controller.CellChanged(view, ACell->RowIndex(), ACell->ColumnIndex());
  // A cell inside an array formula, not its anchor, reports no change of its own to the sheet.
  view->ConditionalFormatting().CellValueChanged(
      ACell, AChanges, view->GetArrayFormulaAtCell(ACell->RowIndex(), ACell->ColumnIndex()) != 2);
}

void dxSpreadSheetCellValueChanging(TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetTableView* view = ACell->View();
  if (view == nullptr || view->SpreadSheet() == nullptr || view->SpreadSheet()->IsDestroying()) return;
  view->ConditionalFormatting().CellValueChanging(ACell);
}

// --- TdxSpreadSheetFormulaParser ------------------------------------------------------------

TdxSpreadSheetFormulaParser::TdxSpreadSheetFormulaParser(TdxCustomSpreadSheet* ASpreadSheet)
    : FSpreadSheet(ASpreadSheet) {}

bool TdxSpreadSheetFormulaParser::ParseFormula(const String& AText, TdxSpreadSheetCustomFormula& AFormula) {
  if (AText.empty() || AText.front() != FFormulaPrefix) return false;
  if (IdxSpreadSheetFormulaEngine* engine = dxSpreadSheetFormulaEngine())
    return engine->ParseFormula(FSpreadSheet, AText, AFormula);
  AFormula.ClearResult();
  AFormula.SetSourceText(AText);
  AFormula.SetErrorInfo(TdxSpreadSheetFormulaErrorCode::ecNone, 0);
  return true;
}

bool TdxSpreadSheetFormulaParser::ParseFormula(const String& AText, TdxSpreadSheetCell* ACell) {
  // The text after the prefix becomes the formula's source text, which Validate refuses when it
  // is over the length limit: such a text is refused before it is parsed at all.
  if (!AText.empty() && AText.front() == FFormulaPrefix &&
      static_cast<int64_t>(AText.size()) - 1 > dxSpreadSheetMaxFormulaLength)
    throw EdxSpreadSheetFormulaIsTooLongError(AText.substr(1));
  auto formula = std::make_unique<TdxSpreadSheetFormula>(nullptr);
  formula->SetPendingCell(ACell);
  if (!ParseFormula(AText, *formula)) return false;
  // Validated while it belongs to nobody: a refused formula never reaches the cell or the
  // undo history.
  formula->Validate();
  ACell->SetAsFormula(std::move(formula));
  return true;
}

// --- formulas kept as text ------------------------------------------------------------------

int64_t& dxSpreadSheetMaxArrayFormulaCellCount() {
  static int64_t limit = 1000000;
  return limit;
}

bool dxSpreadSheetArrayFormulaAreaFits(const TRect& AArea) {
  const int64_t cells = (int64_t{AArea.Right} - AArea.Left + 1) * (int64_t{AArea.Bottom} - AArea.Top + 1);
  return cells <= dxSpreadSheetMaxArrayFormulaCellCount();
}

String dxSpreadSheetArrayFormulaTooLargeMessage(const TRect& AArea) {
  return platform::Format(platform::GetResourceString(sdxErrorArrayFormulaIsTooLarge),
                          {dxSpreadSheetAreaToA1(AArea), dxSpreadSheetMaxArrayFormulaCellCount()});
}

TdxSpreadSheetFormulaAsTextInfo::TdxSpreadSheetFormulaAsTextInfo(TdxSpreadSheetFormula* AFormula) {
  if (AFormula == nullptr) return;
  Formula = AFormula->AsText();
  FormulaResult = AFormula->Value();
  if (TdxSpreadSheetCell* cell = AFormula->Cell()) Anchor = TPoint{cell->ColumnIndex(), cell->RowIndex()};
  IsArray = AFormula->IsArrayFormula();
}

void TdxSpreadSheetFormulaAsTextInfo::ResolveReferences(TdxSpreadSheetFormulaParser& AParser) {
  // Before anything is parsed or made: an area this size would be written cell by cell.
  if (IsArray && dxSpreadSheetIsValidArea(Reference) && !dxSpreadSheetArrayFormulaAreaFits(Reference))
    throw EdxSpreadSheetReaderError(dxSpreadSheetArrayFormulaTooLargeMessage(Reference));
  TdxSpreadSheetTableView* view = Cell->View();
  TdxCustomSpreadSheet* book = view != nullptr ? view->SpreadSheet() : nullptr;
  // Made and checked while it belongs to nobody, so a text that cannot be used leaves the cell
  // with the value it had.
  auto formula = std::make_unique<TdxSpreadSheetFormula>(nullptr);
  formula->SetPendingCell(Cell);
  if (!AParser.ParseFormula(Formula, *formula) || formula->ErrorIndex() != 0 ||
      formula->ErrorCode() != TdxSpreadSheetFormulaErrorCode::ecNone)
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidFormula), {Formula}));
  const int32_t rowDelta = Cell->RowIndex() - Anchor.Y;
  const int32_t columnDelta = Cell->ColumnIndex() - Anchor.X;
  if ((rowDelta != 0 || columnDelta != 0) && (book == nullptr || !book->FormatSettings().R1C1Reference))
    formula->OffsetReferences(rowDelta, columnDelta);
  const bool array = IsArray;
  if (array) {
    if (dxSpreadSheetIsValidArea(Reference))
      formula->SetArrayFormulaSize(
          TSize{Reference.Right - Reference.Left + 1, Reference.Bottom - Reference.Top + 1});
    else
      formula->SetIsArrayFormula(true);
  }
  formula->SetSourceText(formula->AsText().substr(1));
  formula->Validate();
  formula->SetPendingCell(nullptr);
  TdxSpreadSheetCell* cell = Cell;
  cell->SetAsFormula(std::move(formula));
  TdxSpreadSheetFormula* master = cell->AsFormula();
  if (master == nullptr) return;
  if (array && book != nullptr) book->FormulaController().AddArrayFormula(master);
  if (!IsShared || array || view == nullptr || !dxSpreadSheetIsValidArea(Reference)) return;
  // Each copy is a clone: its relative references keep their offsets and so follow its cell.
  for (int32_t row = Reference.Top; row <= Reference.Bottom; ++row)
    for (int32_t column = Reference.Left; column <= Reference.Right; ++column) {
      if (row == cell->RowIndex() && column == cell->ColumnIndex()) continue;
      view->CreateCell(row, column)->SetAsFormula(master->Clone());
    }
}

TdxSpreadSheetFormulaAsTextInfo& TdxSpreadSheetFormulaAsTextInfoList::Add(TdxSpreadSheetCell* ACell,
                                                                          const String& AFormula,
                                                                          bool AIsArray, bool AIsShared,
                                                                          const TRect& AReference) {
  const TPoint anchor = ACell != nullptr ? TPoint{ACell->ColumnIndex(), ACell->RowIndex()} : TPoint{0, 0};
  return Add(ACell, anchor, AFormula, AIsArray, AIsShared, AReference);
}

TdxSpreadSheetFormulaAsTextInfo& TdxSpreadSheetFormulaAsTextInfoList::Add(TdxSpreadSheetCell* ACell,
                                                                          const TPoint& AAnchor,
                                                                          const String& AFormula,
                                                                          bool AIsArray, bool AIsShared,
                                                                          const TRect& AReference) {
  std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo> info = CreateInfo();
  info->Cell = ACell;
  info->Anchor = AAnchor;
  info->Formula = AFormula;
  info->IsArray = AIsArray;
  info->IsShared = AIsShared;
  info->Reference = AReference;
  FItems.push_back(std::move(info));
  return *FItems.back();
}

bool TdxSpreadSheetFormulaAsTextInfoList::HasCell(const TdxSpreadSheetCell* ACell) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [ACell](const auto& AInfo) { return AInfo->Cell == ACell; });
}

void TdxSpreadSheetFormulaAsTextInfoList::ResolveReferences() {
  TdxCustomSpreadSheet* book = FSpreadSheet;
  for (size_t i = 0; book == nullptr && i < FItems.size(); ++i)
    if (FItems[i]->Cell != nullptr && FItems[i]->Cell->View() != nullptr)
      book = FItems[i]->Cell->View()->SpreadSheet();
  const std::unique_ptr<TdxSpreadSheetFormulaParser> parser = CreateParser(book);
  for (const std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo>& info : FItems)
    if (info->Cell != nullptr && !info->Formula.empty()) ResolveInfo(*info, *parser);
}

std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo> TdxSpreadSheetFormulaAsTextInfoList::CreateInfo() {
  return std::make_unique<TdxSpreadSheetFormulaAsTextInfo>();
}

std::unique_ptr<TdxSpreadSheetFormulaParser> TdxSpreadSheetFormulaAsTextInfoList::CreateParser(
    TdxCustomSpreadSheet* ASpreadSheet) {
  return std::make_unique<TdxSpreadSheetFormulaParser>(ASpreadSheet);
}

void TdxSpreadSheetFormulaAsTextInfoList::ResolveInfo(TdxSpreadSheetFormulaAsTextInfo& AInfo,
                                                      TdxSpreadSheetFormulaParser& AParser) {
  AInfo.ResolveReferences(AParser);
}
