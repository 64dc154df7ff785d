#include "spreadsheet/formulas/FormulaEngine.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>
#include <unordered_set>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using platform::Variant;
using EC = TdxSpreadSheetFormulaErrorCode;

namespace {

// Evaluation nested deeper than this (formulas reading formulas that the dependency order did
// not reach first, such as long cycles) is cut off like a circular reference rather than
// exhausting the stack.
constexpr int32_t kMaxEvaluationDepth = 256;

struct TCellKey {
  const TdxSpreadSheetCustomView* View;
  int64_t Position;  // row << 16 | column
  auto operator<=>(const TCellKey&) const = default;
};

TCellKey MakeKey(const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn) {
  return TCellKey{AView, (static_cast<int64_t>(ARow) << 16) | AColumn};
}

struct TAreaDependent {
  const TdxSpreadSheetCustomView* View;
  TRect Area;
  TdxSpreadSheetCustomFormula* Formula;
};

// The engine's state of one controller: circular-reference chains and the dependency index that
// lets a recalculation visit only what depends on the changed cells.
class TdxFormulaControllerData : public IdxSpreadSheetFormulaControllerData {
 public:
  bool CircularReference = false;
  std::unique_ptr<TdxSpreadSheetReferencePath> CircularPath;
  std::vector<std::unique_ptr<TdxSpreadSheetReferencePath>> CircularReferencePaths;
  int32_t EvaluationDepth = 0;

  bool IndexValid = false;
  std::vector<std::pair<TCellKey, TdxSpreadSheetCustomFormula*>> CellDependents;  // sorted by key
  // Formulas added since the index was built and formulas gone since then (their entries are
  // skipped until the next rebuild). The added ones wait unsorted in batches, go sorted into
  // RecentCellDependents, and from there into CellDependents once that has grown by a sixteenth:
  // a batch merged straight into the whole index would move all of it whenever its keys come
  // first, so that formulas added from the bottom of a sheet up (a fill upwards) would cost the
  // square of their count where those added from the top down cost their count.
  std::vector<std::pair<TCellKey, TdxSpreadSheetCustomFormula*>> PendingCellDependents;
  std::vector<std::pair<TCellKey, TdxSpreadSheetCustomFormula*>> RecentCellDependents;  // sorted by key
  std::unordered_set<TdxSpreadSheetCustomFormula*> Removed;
  std::vector<TAreaDependent> AreaDependents;
  std::unordered_set<TdxSpreadSheetCustomFormula*> Volatile;
  // Formulas whose value depends on where they or their references stand (ROW, COLUMN, CELL,
  // FORMULATEXT, defined names, array areas): a move without a change of references still
  // changes them.
  std::unordered_set<TdxSpreadSheetCustomFormula*> Positional;
  std::unordered_set<TdxSpreadSheetCustomFormula*> Dirty;
  std::vector<TCellKey> ChangedCells;
  // References were updated for a change of structure since the last recalculation: the cells
  // that move after it are part of that change.
  bool StructurePending = false;
  uint32_t Mark = 0;

  // The parser of the workbook's formulas, kept from one formula to the next: making one copies
  // the workbook's settings and reads the operator and error texts, which costs more than reading
  // a short formula. Made again when the settings would read formulas differently or the language
  // changed (the error texts); a parse inside a parse makes its own.
  std::unique_ptr<TdxSpreadSheetBoundFormulaParser> Parser;
  uint32_t ParserLanguage = 0;
  bool ParserInUse = false;
};

// Counts the changes of language, after which kept parsers read the error texts again.
std::atomic<uint32_t> gLanguageChanges{0};

// Empties a set for the next recalculation. A hash set keeps its bucket array through clear(),
// and clear() wipes every bucket: after the full recalculation of a large workbook had every
// formula in the set, each later edit would pay for all of them. A grown set lets its array go.
void ResetFormulaSet(std::unordered_set<TdxSpreadSheetCustomFormula*>& ASet) {
  if (ASet.bucket_count() > 64)
    std::unordered_set<TdxSpreadSheetCustomFormula*>().swap(ASet);
  else
    ASet.clear();
}

TdxFormulaControllerData& Data(TdxSpreadSheetCustomFormulaController& AController) {
  auto* data = static_cast<TdxFormulaControllerData*>(AController.EngineData());
  if (data == nullptr) {
    AController.SetEngineData(std::make_unique<TdxFormulaControllerData>());
    data = static_cast<TdxFormulaControllerData*>(AController.EngineData());
  }
  return *data;
}

TdxFormulaControllerData* DataOf(const TdxSpreadSheetCustomFormulaController* AController) {
  return AController != nullptr ? static_cast<TdxFormulaControllerData*>(AController->EngineData()) : nullptr;
}

bool IsPositionalFunction(const TdxSpreadSheetFunctionInfo* AInfo) {
  static const char16_t* const kNames[] = {u"ROW", u"COLUMN", u"CELL", u"FORMULATEXT"};
  if (AInfo == nullptr) return false;
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char16_t* AName) { return AInfo->BuiltInName == AName; });
}

bool IsVolatileFunction(const TdxSpreadSheetFunctionInfo* AInfo) {
  static const char16_t* const kNames[] = {u"RAND",   u"RANDBETWEEN", u"NOW",  u"TODAY",
                                           u"OFFSET", u"INDIRECT",    u"CELL", u"INFO"};
  if (AInfo == nullptr) return false;
  return std::any_of(std::begin(kNames), std::end(kNames),
                     [&](const char16_t* AName) { return AInfo->BuiltInName == AName; });
}

// Every reference of a formula as (sheet, area), the sheet resolved, the references of the defined
// names it uses included; and whether its value may change without a referenced cell changing.
struct TFormulaTraits {
  bool Volatile = false;
  bool Positional = false;
};

void CollectReferencesCore(TdxSpreadSheetCustomFormula& AFormula,
                           const std::function<void(const TdxSpreadSheetCustomView*, const TRect&)>& AProc,
                           TFormulaTraits& ATraits, std::vector<const TdxSpreadSheetCustomFormula*>& ANames) {
  TdxSpreadSheetFormulaToken* tokens = AFormula.Tokens();
  if (tokens == nullptr) return;
  TdxSpreadSheetCustomView* own = AFormula.View();
  if (AFormula.IsArrayFormula()) ATraits.Positional = true;
  for (TdxSpreadSheetFormulaToken* token = tokens; token != nullptr; token = token->Next()) {
    token->ForEachToken([&](TdxSpreadSheetFormulaToken* AToken) {
      if (TdxSpreadSheetFormulaFunctionToken* function = AToken->AsFunction()) {
        if (IsVolatileFunction(function->Information())) ATraits.Volatile = true;
        if (IsPositionalFunction(function->Information())) ATraits.Positional = true;
      }
      if (TdxSpreadSheetFormulaDefinedNameToken* nameToken = AToken->AsDefinedName()) {
        // A name's relative references are read from the cell that uses it.
        ATraits.Positional = true;
        TdxSpreadSheetDefinedName* name = nameToken->DefinedName();
        TdxSpreadSheetCustomFormula* nameFormula = name != nullptr ? name->Formula() : nullptr;
        // Each name once: names that use each other stay a finite walk.
        if (nameFormula != nullptr && std::find(ANames.begin(), ANames.end(), nameFormula) == ANames.end()) {
          ANames.push_back(nameFormula);
          CollectReferencesCore(*nameFormula, AProc, ATraits, ANames);
        }
        return;
      }
      TdxSpreadSheetFormulaReferenceToken* reference = AToken->AsReference();
      if (reference == nullptr) return;
      TdxSpreadSheetCustomView* view = nullptr;
      TRect area;
      if (!reference->GetReferenceArea(view, area)) return;
      // A range of sheets depends on the same cells of every sheet in it.
      if (dynamic_cast<const TdxSpreadSheet3DReferenceRangeLink*>(reference->Link()) != nullptr) {
        for (TdxSpreadSheetCustomView* sheet : dxSpreadSheetLinkViews(reference->Link()))
          AProc(sheet, dxSpreadSheetReferences::ClampAreaToSheet(area));
        return;
      }
      AProc(view != nullptr ? view : own, dxSpreadSheetReferences::ClampAreaToSheet(area));
    });
  }
}

TFormulaTraits CollectReferences(
    TdxSpreadSheetCustomFormula& AFormula,
    const std::function<void(const TdxSpreadSheetCustomView*, const TRect&)>& AProc) {
  TFormulaTraits traits;
  std::vector<const TdxSpreadSheetCustomFormula*> names;
  CollectReferencesCore(AFormula, AProc, traits, names);
  return traits;
}

bool KeyLess(const std::pair<TCellKey, TdxSpreadSheetCustomFormula*>& A,
             const std::pair<TCellKey, TdxSpreadSheetCustomFormula*>& B) {
  return A.first < B.first;
}

void IndexFormula(TdxFormulaControllerData& AData, TdxSpreadSheetCustomFormula* AFormula,
                  std::vector<std::pair<TCellKey, TdxSpreadSheetCustomFormula*>>& ACells) {
  const TFormulaTraits traits =
      CollectReferences(*AFormula, [&](const TdxSpreadSheetCustomView* AView, const TRect& AArea) {
        if (AArea.Left == AArea.Right && AArea.Top == AArea.Bottom)
          ACells.emplace_back(MakeKey(AView, AArea.Top, AArea.Left), AFormula);
        else
          AData.AreaDependents.push_back(TAreaDependent{AView, AArea, AFormula});
      });
  if (traits.Volatile) AData.Volatile.insert(AFormula);
  if (traits.Positional) AData.Positional.insert(AFormula);
}

void RebuildIndex(TdxSpreadSheetCustomFormulaController& AController, TdxFormulaControllerData& AData) {
  AData.CellDependents.clear();
  AData.PendingCellDependents.clear();
  AData.RecentCellDependents.clear();
  AData.Removed.clear();
  AData.AreaDependents.clear();
  AData.Volatile.clear();
  AData.Positional.clear();
  for (int32_t i = 0; i < AController.Count(); ++i)
    IndexFormula(AData, AController.Items(i), AData.CellDependents);
  // Formulas entered down a column read cells in the order they were entered: no sort needed.
  if (!std::is_sorted(AData.CellDependents.begin(), AData.CellDependents.end(), KeyLess))
    std::sort(AData.CellDependents.begin(), AData.CellDependents.end(), KeyLess);
  AData.IndexValid = true;
}

using TCellDependents = std::vector<std::pair<TCellKey, TdxSpreadSheetCustomFormula*>>;

// Merges the sorted entries of AFrom into the sorted ATo, leaving AFrom empty.
void MergeSorted(TCellDependents& ATo, TCellDependents& AFrom) {
  const size_t middle = ATo.size();
  ATo.insert(ATo.end(), AFrom.begin(), AFrom.end());
  std::inplace_merge(ATo.begin(), ATo.begin() + static_cast<ptrdiff_t>(middle), ATo.end(), KeyLess);
  AFrom.clear();
}

// Merges the batch of formulas added since the last merge into the sorted parts of the index.
void MergePending(TdxFormulaControllerData& AData) {
  std::sort(AData.PendingCellDependents.begin(), AData.PendingCellDependents.end(), KeyLess);
  MergeSorted(AData.RecentCellDependents, AData.PendingCellDependents);
  if (AData.RecentCellDependents.size() > 16384 + AData.CellDependents.size() / 16)
    MergeSorted(AData.CellDependents, AData.RecentCellDependents);
}

// The formulas that read the cell.
template <typename TProc>
void ForEachDependent(const TdxFormulaControllerData& AData, const TCellKey& AKey, TProc&& AProc) {
  auto visit = [&](TdxSpreadSheetCustomFormula* AFormula) {
    if (AData.Removed.empty() || AData.Removed.count(AFormula) == 0) AProc(AFormula);
  };
  for (const TCellDependents* sorted : {&AData.CellDependents, &AData.RecentCellDependents}) {
    auto range =
        std::equal_range(sorted->begin(), sorted->end(),
                         std::make_pair(AKey, static_cast<TdxSpreadSheetCustomFormula*>(nullptr)), KeyLess);
    for (auto it = range.first; it != range.second; ++it) visit(it->second);
  }
  for (const auto& [key, formula] : AData.PendingCellDependents)
    if (key == AKey) visit(formula);
  const int32_t row = static_cast<int32_t>(AKey.Position >> 16);
  const int32_t column = static_cast<int32_t>(AKey.Position & 0xFFFF);
  for (const TAreaDependent& dependent : AData.AreaDependents)
    if (dependent.View == AKey.View && dxSpreadSheetContains(dependent.Area, row, column))
      visit(dependent.Formula);
}

// The formulas that read any cell of AArea of AView.
template <typename TProc>
void ForEachDependentInArea(const TdxFormulaControllerData& AData, const TdxSpreadSheetCustomView* AView,
                            const TRect& AArea, TProc&& AProc) {
  auto visit = [&](TdxSpreadSheetCustomFormula* AFormula) {
    if (AData.Removed.empty() || AData.Removed.count(AFormula) == 0) AProc(AFormula);
  };
  auto inArea = [&](const TCellKey& AKey) {
    const int32_t row = static_cast<int32_t>(AKey.Position >> 16);
    const int32_t column = static_cast<int32_t>(AKey.Position & 0xFFFF);
    return AKey.View == AView && dxSpreadSheetContains(AArea, row, column);
  };
  const TCellKey first = MakeKey(AView, std::max(AArea.Top, 0), 0);
  const TCellKey last = MakeKey(AView, std::min(AArea.Bottom, dxSpreadSheetMaxRowIndex), 0xFFFF);
  for (const TCellDependents* sorted : {&AData.CellDependents, &AData.RecentCellDependents}) {
    auto it =
        std::lower_bound(sorted->begin(), sorted->end(),
                         std::make_pair(first, static_cast<TdxSpreadSheetCustomFormula*>(nullptr)), KeyLess);
    for (; it != sorted->end() && !(last < it->first); ++it)
      if (inArea(it->first)) visit(it->second);
  }
  for (const auto& [key, formula] : AData.PendingCellDependents)
    if (inArea(key)) visit(formula);
  TRect overlap;
  for (const TAreaDependent& dependent : AData.AreaDependents)
    if (dependent.View == AView && dxSpreadSheetIntersects(dependent.Area, AArea, overlap))
      visit(dependent.Formula);
}

// The cells a formula's value reaches: its cell, or the area of an array formula.
template <typename TProc>
void ForEachOwnCell(TdxSpreadSheetCustomFormula& AFormula, TProc&& AProc) {
  const TdxSpreadSheetCustomView* view = AFormula.View();
  if (view == nullptr) return;
  if (!AFormula.IsArrayFormula()) {
    AProc(MakeKey(view, AFormula.AnchorRow(), AFormula.AnchorColumn()));
    return;
  }
  const TRect area = AFormula.ArrayFormulaArea();
  for (int32_t row = area.Top; row <= area.Bottom; ++row)
    for (int32_t column = area.Left; column <= area.Right; ++column) AProc(MakeKey(view, row, column));
}

// The formulas among the marked ones that AFormula reads (its precedents).
void ForEachPrecedent(TdxSpreadSheetCustomFormulaController& AController,
                      TdxSpreadSheetCustomFormula& AFormula, uint32_t AMark,
                      const std::function<void(TdxSpreadSheetCustomFormula*)>& AProc) {
  CollectReferences(AFormula, [&](const TdxSpreadSheetCustomView* AView, const TRect& AArea) {
    auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(const_cast<TdxSpreadSheetCustomView*>(AView));
    if (sheet == nullptr) return;
    auto visit = [&](TdxSpreadSheetCustomFormula* AFormula) {
      if (AFormula != nullptr && AFormula->CalculationMark() >= AMark) AProc(AFormula);
    };
    if (AController.HasArrayFormulas())
      AController.EnumArrayFormulas(sheet, [&](TdxSpreadSheetCustomFormula* AArray) {
        TRect overlap;
        if (dxSpreadSheetIntersects(AArray->ArrayFormulaArea(), AArea, overlap)) visit(AArray);
        return true;
      });
    if (AArea.Left == AArea.Right && AArea.Top == AArea.Bottom) {
      if (TdxSpreadSheetCell* cell = sheet->GetCell(AArea.Top, AArea.Left)) visit(cell->AsFormula());
      return;
    }
    sheet->ForEachCell(AArea, [&](TdxSpreadSheetCell* ACell) { visit(ACell->AsFormula()); });
  });
}

// Orders the formulas to calculate so that each comes after the formulas it reads; formulas in a
// cycle keep some order among themselves (their evaluation finds the cycle).
std::vector<TdxSpreadSheetCustomFormula*> DependencyOrder(
    TdxSpreadSheetCustomFormulaController& AController,
    const std::vector<TdxSpreadSheetCustomFormula*>& AFormulas, uint32_t AMark) {
  // Marks: AMark = to calculate, AMark + 1 = being visited, AMark + 2 = placed.
  std::vector<TdxSpreadSheetCustomFormula*> order;
  order.reserve(AFormulas.size());
  // The precedents of every formula on the stack, each frame's after those of the frame below:
  // one vector for the walk rather than one for each formula visited.
  std::vector<TdxSpreadSheetCustomFormula*> precedents;
  struct TFrame {
    TdxSpreadSheetCustomFormula* Formula;
    size_t Begin;  // its precedents: from Begin to the next frame's Begin (or the end)
    size_t Next;
  };
  std::vector<TFrame> stack;
  auto push = [&](TdxSpreadSheetCustomFormula* AFormula) {
    AFormula->SetCalculationMark(AMark + 1);
    stack.push_back(TFrame{AFormula, precedents.size(), precedents.size()});
    ForEachPrecedent(AController, *AFormula, AMark,
                     [&](TdxSpreadSheetCustomFormula* F) { precedents.push_back(F); });
  };
  for (TdxSpreadSheetCustomFormula* root : AFormulas) {
    if (root->CalculationMark() != AMark) continue;
    push(root);
    while (!stack.empty()) {
      TFrame& frame = stack.back();
      if (frame.Next < precedents.size()) {
        TdxSpreadSheetCustomFormula* next = precedents[frame.Next++];
        if (next->CalculationMark() != AMark) continue;  // placed, or on the stack (a cycle)
        push(next);
        continue;
      }
      frame.Formula->SetCalculationMark(AMark + 2);
      order.push_back(frame.Formula);
      precedents.resize(frame.Begin);
      stack.pop_back();
    }
  }
  return order;
}

void ResetTokensState(TdxSpreadSheetCustomFormula& AFormula) {
  for (TdxSpreadSheetFormulaToken* token = AFormula.Tokens(); token != nullptr; token = token->Next())
    token->ResetCalculatedState();
}

void UpdateArrayFormulaCells(TdxSpreadSheetCustomFormula& AFormula, TdxSpreadSheetFormulaResult& AResult) {
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(AFormula.View());
  if (sheet == nullptr) throw EdxSpreadSheetError(u"The IdxSpreadSheetViewData was not supported");
  TdxSpreadSheetCustomFormulaController* controller = AFormula.Controller();
  if (controller == nullptr) return;
  const bool previous = controller->UpdatingSlaveCells();
  controller->SetUpdatingSlaveCells(true);
  try {
    const TRect area = AFormula.ArrayFormulaArea();
    TdxSpreadSheetFormulaToken* top = AResult.LastItem();
    for (int32_t row = area.Top; row <= area.Bottom; ++row)
      for (int32_t column = area.Left; column <= area.Right; ++column) {
        if (row == AFormula.AnchorRow() && column == AFormula.AnchorColumn()) continue;
        EC errorCode = AResult.ErrorCode();
        Variant value;
        if (errorCode == EC::ecNone && top != nullptr)
          value =
              top->GetValueFromArray(row - AFormula.AnchorRow(), column - AFormula.AnchorColumn(), errorCode);
        TdxSpreadSheetCell* cell = sheet->CreateCell(row, column);
        if (errorCode != EC::ecNone)
          cell->SetAsError(errorCode);
        else
          cell->SetAsVariant(value.IsEmpty() || value.IsNull() ? Variant(int32_t{0}) : value);
      }
  } catch (...) {
    controller->SetUpdatingSlaveCells(previous);
    throw;
  }
  controller->SetUpdatingSlaveCells(previous);
}

}  // namespace

// --- evaluation -------------------------------------------------------------------------------

std::unique_ptr<TdxSpreadSheetFormulaResult> dxSpreadSheetEvaluateTokens(
    TdxSpreadSheetCustomFormula* AFormula, const TdxSpreadSheetFormulaToken* ATokens) {
  auto result = std::make_unique<TdxSpreadSheetFormulaResult>(AFormula);
  if (ATokens == nullptr) {
    if (AFormula != nullptr && AFormula->ErrorCode() != EC::ecNone) result->SetError(AFormula->ErrorCode());
    return result;
  }
  const bool outermostArray =
      AFormula != nullptr && AFormula->IsArrayFormula() && AFormula->CalculatingSubResult() == nullptr;
  if (outermostArray) AFormula->SetCalculatingSubResult(result.get());
  try {
    for (const TdxSpreadSheetFormulaToken* token = ATokens; token != nullptr && result->Validate();
         token = token->Next())
      const_cast<TdxSpreadSheetFormulaToken*>(token)->Evaluate(*result);
    result->CheckValue();
  } catch (const EdxSpreadSheetFormulaIsTooLongError&) {
    if (outermostArray) AFormula->SetCalculatingSubResult(nullptr);
    throw;
  } catch (...) {
    // A token that fails ends the formula with an error value, not with a stale operand.
    result->ClearValues();
    result->SetError(EC::ecValue);
  }
  if (outermostArray) AFormula->SetCalculatingSubResult(nullptr);
  return result;
}

TdxSpreadSheetFormulaResult* dxSpreadSheetFormulaResultValue(TdxSpreadSheetCustomFormula& AFormula) {
  TdxSpreadSheetCustomFormulaController* controller = AFormula.Controller();
  if (controller == nullptr || !controller->CalculationInProcess() ||
      AFormula.ResultValueCache() != nullptr) {
    if (AFormula.ResultValueCache() == nullptr) {
      auto result = std::make_unique<TdxSpreadSheetFormulaResult>(&AFormula);
      if (controller == nullptr && AFormula.Tokens() != nullptr) {
        // A formula outside any workbook (or not yet attached) evaluates on its own.
        result = dxSpreadSheetEvaluateTokens(&AFormula, AFormula.Tokens());
      } else if (AFormula.Tokens() == nullptr && AFormula.ErrorCode() != EC::ecNone) {
        result->SetError(AFormula.ErrorCode());
      } else {
        result->AddValue(int32_t{0});
      }
      AFormula.SetResultValueCache(result.release());
    }
    return AFormula.ResultValueCache();
  }
  TdxFormulaControllerData& data = Data(*controller);
  const int32_t depth = AFormula.Iteration();
  AFormula.SetIteration(depth + 1);
  const int32_t limit = AFormula.GetMaxIterationCount();
  std::unique_ptr<TdxSpreadSheetFormulaResult> result;
  if ((depth + 1 < 2 || depth + 1 < limit) && data.EvaluationDepth < kMaxEvaluationDepth) {
    ++data.EvaluationDepth;
    try {
      result = dxSpreadSheetEvaluateTokens(&AFormula, AFormula.Tokens());
    } catch (...) {
      --data.EvaluationDepth;
      throw;
    }
    --data.EvaluationDepth;
  } else {
    result = std::make_unique<TdxSpreadSheetFormulaResult>(&AFormula);
    result->AddValue(int32_t{0});
    if (limit == 1 || data.EvaluationDepth >= kMaxEvaluationDepth) data.CircularReference = true;
  }
  if (data.CircularReference) {
    result->Clear();
    result->SetHasCircularReferences(true);
    result->AddValue(int32_t{0});
  }
  if (depth == 0 && limit > 1) AFormula.SetResultCache(result->Value());
  TdxSpreadSheetFormulaResult* cached = result.get();
  AFormula.SetResultValueCache(result.release());
  if (depth == 0) {
    AFormula.SetIteration(0);
    if (AFormula.IsArrayFormula() && (!data.CircularReference || data.CircularPath))
      UpdateArrayFormulaCells(AFormula, *cached);
  }
  return AFormula.ResultValueCache();
}

TdxSpreadSheetFormulaResult* dxSpreadSheetFormulaCurrentResult(TdxSpreadSheetCustomFormula& AFormula) {
  TdxSpreadSheetFormulaResult* sub = AFormula.CalculatingSubResult();
  if (sub != nullptr && sub->Count() > 0) return sub;
  return dxSpreadSheetFormulaResultValue(AFormula);
}

void dxSpreadSheetGetArrayFormulaCellValue(TdxSpreadSheetCustomFormula& AFormula, int32_t ARow,
                                           int32_t AColumn, Variant& AValue,
                                           TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TdxSpreadSheetFormulaResult* result = dxSpreadSheetFormulaCurrentResult(AFormula);
  if (result->Validate() && result->Count() > 0) {
    TdxSpreadSheetFormulaToken* top = result->LastItem();
    EC errorCode = EC::ecNone;
    if (top->GetDimension(errorCode).Count() == 0) top->SetIsDirty(true);
    AValue =
        top->GetValueFromArray(ARow - AFormula.AnchorRow(), AColumn - AFormula.AnchorColumn(), AErrorCode);
    return;
  }
  AErrorCode = result->Validate() ? EC::ecValue : result->ErrorCode();
  AValue = Variant(dxSpreadSheetErrorCodeToString(AErrorCode));
}

bool dxSpreadSheetHasPendingCircularReference(const TdxSpreadSheetCustomFormulaController* AController) {
  const TdxFormulaControllerData* data = DataOf(AController);
  return data != nullptr && data->CircularReference;
}

void dxSpreadSheetSetPendingCircularReference(TdxSpreadSheetCustomFormulaController* AController) {
  if (AController != nullptr) Data(*AController).CircularReference = true;
}

void dxSpreadSheetCircularPathAdd(TdxSpreadSheetCustomFormulaController* AController,
                                  const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn) {
  TdxFormulaControllerData* data = DataOf(AController);
  if (data != nullptr && data->CircularPath) data->CircularPath->Add(ARow, AColumn, AView);
}

void dxSpreadSheetCircularPathRemove(TdxSpreadSheetCustomFormulaController* AController,
                                     const TdxSpreadSheetCustomView* AView, int32_t ARow, int32_t AColumn) {
  TdxFormulaControllerData* data = DataOf(AController);
  if (data != nullptr && data->CircularPath) data->CircularPath->Remove(ARow, AColumn, AView);
}

bool dxSpreadSheetCheckTokenLimits(TdxSpreadSheetFormulaToken* ATokens) {
  int32_t references = 0;
  bool ok = true;
  std::function<void(TdxSpreadSheetFormulaToken*, int32_t)> walk = [&](TdxSpreadSheetFormulaToken* AChain,
                                                                       int32_t ADepth) {
    if (ADepth > 64) ok = false;
    int32_t siblings = 0;
    for (TdxSpreadSheetFormulaToken* token = AChain; token != nullptr && ok; token = token->Next()) {
      // The sibling limit is the argument limit of a function (255 arguments); a long top-level
      // expression such as 1+2+...+300 is no such chain.
      if (ADepth > 0 && ++siblings > 254) ok = false;
      if (token->AsReference() != nullptr && ++references > 2048) ok = false;
      if (token->FirstChild() != nullptr) walk(token->FirstChild(), ADepth + 1);
    }
  };
  walk(ATokens, 0);
  return ok;
}

// --- the engine ---------------------------------------------------------------------------------

namespace {

class TdxSpreadSheetFormulaEngineImpl : public IdxSpreadSheetFormulaEngine {
 public:
  bool ParseFormula(TdxCustomSpreadSheet* ASpreadSheet, const String& AText,
                    TdxSpreadSheetCustomFormula& AFormula) override {
    if (ASpreadSheet == nullptr) {
      TdxSpreadSheetCustomFormulaParser parser(dxSpreadSheetDefaultFormulaFormatSettings());
      return parser.ParseFormula(AText, AFormula);
    }
    TdxFormulaControllerData& data = Data(ASpreadSheet->FormulaController());
    if (data.ParserInUse) {
      TdxSpreadSheetBoundFormulaParser parser(ASpreadSheet);
      return parser.ParseFormula(AText, AFormula);
    }
    const uint32_t language = gLanguageChanges.load();
    if (!data.Parser || data.ParserLanguage != language || data.Parser->SpreadSheet() != ASpreadSheet ||
        !data.Parser->ReadsAs(ASpreadSheet->FormulaController().FormatSettings())) {
      data.Parser = std::make_unique<TdxSpreadSheetBoundFormulaParser>(ASpreadSheet);
      data.ParserLanguage = language;
    }
    bool parsed = false;
    data.ParserInUse = true;
    platform::TryFinally([&] { parsed = data.Parser->ParseFormula(AText, AFormula); },
                         [&data] { data.ParserInUse = false; });
    return parsed;
  }

  void DestroyTokens(TdxSpreadSheetFormulaToken*& ATokens) override {
    TdxSpreadSheetFormulaToken::DestroyTokens(ATokens);
  }

  void DestroyResult(TdxSpreadSheetFormulaResult*& AResult) override {
    TdxSpreadSheetFormulaResult* result = AResult;
    AResult = nullptr;
    delete result;
  }

  Variant GetValue(TdxSpreadSheetCustomFormula& AFormula,
                   TdxSpreadSheetFormulaErrorCode& AErrorCode) override {
    TdxSpreadSheetFormulaResult* result = dxSpreadSheetFormulaResultValue(AFormula);
    Variant value = AFormula.ResultValid() ? AFormula.CachedResult() : result->Value();
    AErrorCode = result->ErrorCode();
    return value;
  }

  String GetTokensText(const TdxSpreadSheetCustomFormula& AFormula) override {
    return TdxSpreadSheetFormulaToken::ChainText(AFormula.Tokens());
  }

  bool CheckLimits(const TdxSpreadSheetCustomFormula& AFormula) override {
    return dxSpreadSheetCheckTokenLimits(AFormula.Tokens());
  }

  bool UpdateReferences(TdxSpreadSheetCustomFormula& AFormula, TdxSpreadSheetCustomView* AView,
                        const TRect& AArea, const TPoint& ATargetOrigin,
                        TdxSpreadSheetFormulaUpdateReferencesMode AMode) override {
    bool modified = false;
    for (TdxSpreadSheetFormulaToken* token = AFormula.Tokens(); token != nullptr; token = token->Next())
      token->UpdateReferences(AView, AArea, ATargetOrigin, AMode, modified);
    return modified;
  }

  String MovedFormulaText(const TdxSpreadSheetCustomFormula& AFormula,
                          const TdxSpreadSheetCustomView* ASource, const TRect& AArea,
                          const TdxSpreadSheetCustomView* ATarget, const TPoint& ATargetOrigin,
                          bool AFormulaMoves) override {
    return dxSpreadSheetMovedFormulaText(AFormula, ASource, AArea, ATarget, ATargetOrigin, AFormulaMoves);
  }

  void OffsetReferences(TdxSpreadSheetCustomFormula& AFormula, int32_t ARowDelta,
                        int32_t AColumnDelta) override {
    for (TdxSpreadSheetFormulaToken* token = AFormula.Tokens(); token != nullptr; token = token->Next())
      token->ForEachToken(
          [&](TdxSpreadSheetFormulaToken* AToken) { AToken->OffsetReference(ARowDelta, AColumnDelta); });
    if (TdxSpreadSheetCustomFormulaController* controller = AFormula.Controller()) {
      Data(*controller).IndexValid = false;
      Data(*controller).Dirty.insert(&AFormula);
    }
  }

  void FormulaAdded(TdxSpreadSheetCustomFormulaController& AController,
                    TdxSpreadSheetCustomFormula* AFormula) override {
    TdxFormulaControllerData& data = Data(AController);
    data.Dirty.insert(AFormula);
    if (!data.IndexValid) return;
    // Typing one formula into a large workbook adds to the index instead of rebuilding it.
    data.Removed.erase(AFormula);
    IndexFormula(data, AFormula, data.PendingCellDependents);
    if (data.PendingCellDependents.size() > 1024) MergePending(data);
  }

  void FormulaRemoved(TdxSpreadSheetCustomFormulaController& AController,
                      TdxSpreadSheetCustomFormula* AFormula) override {
    TdxFormulaControllerData& data = Data(AController);
    data.Dirty.erase(AFormula);
    data.Volatile.erase(AFormula);
    data.Positional.erase(AFormula);
    if (data.IndexValid) {
      data.Removed.insert(AFormula);
      if (data.Removed.size() > 1024 + (data.CellDependents.size() + data.RecentCellDependents.size()) / 4)
        data.IndexValid = false;
    }
    // The cells it filled change too.
    ForEachOwnCell(*AFormula, [&](const TCellKey& AKey) { data.ChangedCells.push_back(AKey); });
  }

  void CellChanged(TdxSpreadSheetCustomFormulaController& AController, const TdxSpreadSheetCustomView* AView,
                   int32_t ARow, int32_t AColumn) override {
    TdxFormulaControllerData& data = Data(AController);
    if (!AController.FullRecalculationNeeded()) data.ChangedCells.push_back(MakeKey(AView, ARow, AColumn));
  }

  void ReferencesUpdating(TdxSpreadSheetCustomFormulaController& AController,
                          const TdxSpreadSheetCustomView* AView, const TRect& AArea,
                          const TPoint& ATargetOrigin,
                          TdxSpreadSheetFormulaUpdateReferencesMode AMode) override {
    TdxFormulaControllerData& data = Data(AController);
    data.StructurePending = true;
    if (AController.FullRecalculationNeeded() || AController.CalculationInProcess()) return;
    // The index must describe the cells as they stand before this change: an earlier change of
    // the same batch may have moved them.
    if (!data.IndexValid) {
      AController.UpdateAnchorsAndBounds();
      RebuildIndex(AController, data);
    }
    auto dirty = [&](TdxSpreadSheetCustomFormula* AFormula) { data.Dirty.insert(AFormula); };
    // Changes not yet calculated are keyed by positions that the change is about to move.
    for (const TCellKey& key : data.ChangedCells) ForEachDependent(data, key, dirty);
    data.ChangedCells.clear();
    // What reads the cells that go away, are pushed along or are overwritten may read something
    // else; the other references move with their cells and read the same values.
    const TRect area = dxSpreadSheetReferences::ClampAreaToSheet(AArea);
    ForEachDependentInArea(data, AView, area, dirty);
    if (AMode == TdxSpreadSheetFormulaUpdateReferencesMode::urmMove) {
      const TRect target{ATargetOrigin.X, ATargetOrigin.Y, ATargetOrigin.X + (area.Right - area.Left),
                         ATargetOrigin.Y + (area.Bottom - area.Top)};
      ForEachDependentInArea(data, AView, dxSpreadSheetReferences::ClampAreaToSheet(target), dirty);
    }
  }

  void FormulaReferencesChanged(TdxSpreadSheetCustomFormulaController& AController,
                                TdxSpreadSheetCustomFormula* AFormula) override {
    Data(AController).Dirty.insert(AFormula);
  }

  void ReferencesUpdated(TdxSpreadSheetCustomFormulaController& AController) override {
    // The references and, after this, the cells' positions changed: the index is built again
    // (without evaluating anything) before it is used.
    Data(AController).IndexValid = false;
  }

  void CellMoved(TdxSpreadSheetCustomFormulaController& AController,
                 TdxSpreadSheetCustomFormula* AFormula) override {
    TdxFormulaControllerData& data = Data(AController);
    if (!data.StructurePending) {
      // A cell moved on its own: the formulas that read either place are not known.
      AController.SetFullRecalculationNeeded();
      return;
    }
    data.IndexValid = false;
    if (AFormula != nullptr) FormulaMoved(AController, AFormula);
  }

  void FormulaMoved(TdxSpreadSheetCustomFormulaController& AController,
                    TdxSpreadSheetCustomFormula* AFormula) override {
    TdxFormulaControllerData& data = Data(AController);
    data.IndexValid = false;
    if (data.Positional.count(AFormula) != 0) data.Dirty.insert(AFormula);
  }

  String CircularReferencePathsAsString(const TdxSpreadSheetCustomFormulaController& AController) override {
    const TdxFormulaControllerData* data = DataOf(&AController);
    String result;
    if (data == nullptr) return result;
    for (const auto& path : data->CircularReferencePaths) {
      if (!result.empty()) result += u"\r\n";
      result += platform::GetResourceString(sdxErrorCircularPathPrefix);
      bool first = true;
      for (const TdxSpreadSheetReferencePath* item = path.get(); item != nullptr; item = item->Next.get()) {
        if (!first) result += u" -> ";
        result += item->ToString();
        first = false;
      }
    }
    return result;
  }

  bool RenameDefinedName(TdxSpreadSheetCustomFormula& AFormula, const TdxSpreadSheetDefinedName* AName,
                         const String& ANewName) override {
    bool changed = false;
    for (TdxSpreadSheetFormulaToken* token = AFormula.Tokens(); token != nullptr; token = token->Next())
      token->ForEachToken([&](TdxSpreadSheetFormulaToken* AToken) {
        if (auto* nameToken = dynamic_cast<TdxSpreadSheetFormulaDefinedNameToken*>(AToken))
          if (nameToken->UpdateValue(AName, ANewName)) changed = true;
      });
    return changed;
  }

  bool ResolveDefinedNames(TdxSpreadSheetCustomFormula& AFormula) override {
    TdxCustomSpreadSheet* book = nullptr;
    if (TdxSpreadSheetCustomView* view = AFormula.View()) book = view->SpreadSheet();
    if (book == nullptr) return false;
    std::vector<TdxSpreadSheetFormulaUnknownToken*> unknown;
    bool changed = false;
    for (TdxSpreadSheetFormulaToken* token = AFormula.Tokens(); token != nullptr; token = token->Next())
      token->ForEachToken([&](TdxSpreadSheetFormulaToken* AToken) {
        // Only names: an unknown function stays one, whatever names appear.
        if (typeid(*AToken) == typeid(TdxSpreadSheetFormulaUnknownNameToken))
          unknown.push_back(static_cast<TdxSpreadSheetFormulaUnknownToken*>(AToken));
        // A name deleted and defined again in another case: the formula shows the new caption.
        else if (auto* nameToken = dynamic_cast<TdxSpreadSheetFormulaDefinedNameToken*>(AToken))
          if (const TdxSpreadSheetDefinedName* defined = nameToken->DefinedName())
            if (nameToken->Value() != defined->Caption() &&
                nameToken->UpdateValue(defined, defined->Caption()))
              changed = true;
      });
    for (TdxSpreadSheetFormulaUnknownToken* token : unknown) {
      TdxSpreadSheet3DReferenceCustomLink* link = token->Link();
      if (link != nullptr && (dynamic_cast<TdxSpreadSheet3DExternalReferenceLink*>(link) != nullptr ||
                              link->ActualData() == nullptr))
        continue;
      auto name = std::make_unique<TdxSpreadSheetFormulaDefinedNameToken>(
          token->Name(), &book->DefinedNames(), link != nullptr ? link->Clone() : nullptr);
      name->SetOwner(&AFormula);
      // The token looks itself up (the formula's scope first, as the parser would), and from now
      // on shows the name as defined, as a formula parsed with the name in place does.
      const TdxSpreadSheetDefinedName* defined = name->DefinedName();
      if (defined == nullptr) continue;
      name->UpdateValue(defined, defined->Caption());
      name->SetSourceRange(token->SourceStart(), token->SourceFinish());
      TdxSpreadSheetFormulaToken* head = AFormula.Tokens();
      TdxSpreadSheetFormulaToken* source = token;
      TdxSpreadSheetFormulaToken::Replace(head, source, name.release());
      AFormula.SetTokensHead(head);
      changed = true;
    }
    if (changed) {
      AFormula.ClearResult();
      if (TdxSpreadSheetCustomFormulaController* controller = AFormula.Controller())
        Data(*controller).IndexValid = false;
    }
    return changed;
  }

  void Calculate(TdxSpreadSheetCustomFormulaController& AController, bool AFullRecalculation) override {
    if (AController.CalculationInProcess()) return;  // not re-entrant
    TdxFormulaControllerData& data = Data(AController);
    // While chains exist every recalculation starts from scratch, so that the chains are found
    // again (or found gone) exactly as a full recalculation finds them.
    const bool full = AFullRecalculation || !data.CircularReferencePaths.empty();
    // A full recalculation follows edits of structure (references or anchors changed), after
    // which the index of who reads what is rebuilt.
    if (!data.IndexValid || AFullRecalculation) {
      // Cells moved since the index was built (the undo of a row insert moves them after the
      // references were updated): the anchors are taken again first, or the index would say
      // the moved formulas read cells they no longer read.
      AController.UpdateAnchorsAndBounds();
      RebuildIndex(AController, data);
    }
    data.StructurePending = false;
    data.Mark += 3;
    const uint32_t mark = data.Mark;
    std::vector<TdxSpreadSheetCustomFormula*> formulas;
    if (full) {
      for (int32_t i = 0; i < AController.Count(); ++i) {
        AController.Items(i)->SetCalculationMark(mark);
        formulas.push_back(AController.Items(i));
      }
    } else {
      // What changed, and everything that reads it, transitively.
      auto add = [&](TdxSpreadSheetCustomFormula* AFormula) {
        if (AFormula->CalculationMark() == mark) return;
        AFormula->SetCalculationMark(mark);
        formulas.push_back(AFormula);
      };
      for (TdxSpreadSheetCustomFormula* formula : data.Dirty) add(formula);
      for (TdxSpreadSheetCustomFormula* formula : data.Volatile) add(formula);
      std::vector<TCellKey> frontier = data.ChangedCells;
      size_t processed = 0;
      while (!frontier.empty() || processed < formulas.size()) {
        while (!frontier.empty()) {
          const TCellKey key = frontier.back();
          frontier.pop_back();
          ForEachDependent(data, key, add);
        }
        while (processed < formulas.size())
          ForEachOwnCell(*formulas[processed++], [&](const TCellKey& AKey) { frontier.push_back(AKey); });
      }
    }
    ResetFormulaSet(data.Dirty);
    data.ChangedCells.clear();
    AController.ClearFullRecalculationNeeded();
    if (!AController.HasArrayFormulas()) {
      // nothing to drop
    } else {
      // Leftovers of an array formula's area are freed first (never while the order is walked).
      std::vector<TdxSpreadSheetCustomFormula*> kept;
      for (TdxSpreadSheetCustomFormula* formula : formulas) {
        TdxSpreadSheetCustomFormula* array = nullptr;
        if (!formula->IsArrayFormula() &&
            AController.GetArrayFormulaAtCell(formula->View(), formula->AnchorRow(), formula->AnchorColumn(),
                                              array) == 2 &&
            array != formula) {
          formula->SetCalculationMark(0);
          delete formula;
          continue;
        }
        kept.push_back(formula);
      }
      formulas.swap(kept);
      ResetFormulaSet(data.Dirty);
      data.ChangedCells.clear();
    }
    AController.SetCalculationInProcess(true);
    data.CircularReferencePaths.clear();
    data.CircularPath.reset();
    data.CircularReference = false;
    data.EvaluationDepth = 0;
    try {
      if (full) {
        AController.ClearResults();
        AController.UpdateAnchorsAndBounds();
      } else {
        for (TdxSpreadSheetCustomFormula* formula : formulas) {
          formula->ClearResult();
          formula->UpdateArrayFormulaArea();
        }
      }
      const std::vector<TdxSpreadSheetCustomFormula*> order = DependencyOrder(AController, formulas, mark);
      for (TdxSpreadSheetCustomFormula* formula : order) {
        data.CircularReference = false;
        dxSpreadSheetFormulaResultValue(*formula);
        if (data.CircularReference) {
          formula->ClearResult();
          ResetTokensState(*formula);
          data.CircularReference = false;
          data.CircularPath = std::make_unique<TdxSpreadSheetReferencePath>(
              formula->AnchorRow(), formula->AnchorColumn(), formula->View());
          dxSpreadSheetFormulaResultValue(*formula);
          if (data.CircularReference) data.CircularReferencePaths.push_back(std::move(data.CircularPath));
          data.CircularPath.reset();
          data.CircularReference = false;
        }
      }
    } catch (...) {
      for (TdxSpreadSheetCustomFormula* formula : formulas) ResetTokensState(*formula);
      AController.SetCalculationInProcess(false);
      data.CircularPath.reset();
      throw;
    }
    for (TdxSpreadSheetCustomFormula* formula : formulas) ResetTokensState(*formula);
    AController.SetCalculationInProcess(false);
    data.CircularReference = false;
    AController.SetHasCircularReferences(!data.CircularReferencePaths.empty());
    // Writing array values into cells reported nothing; their dependents were part of this pass.
    data.ChangedCells.clear();
  }
};

}  // namespace

void dxSpreadSheetFormulaEngineInitialize() {
  static TdxSpreadSheetFormulaEngineImpl engine;
  dxSpreadSheetRegisterFunctions();
  // Function names are resource strings: a change of language renames the entries (and formulas
  // show the new names, which they read when written).
  static const int32_t translationListener = platform::Localizer::Instance().AddChangeListener([] {
    GetSpreadSheetFunctionsRepository().TranslationChanged(nullptr);
    ++gLanguageChanges;
  });
  (void)translationListener;
  dxSpreadSheetSetFormulaEngine(&engine);
}
