#include "spreadsheet/ui/SpreadSheetCommandActions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/TryFinally.h"
#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/FormulaTokens.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetPopupMenus.h"

// Every action's constructor names its two texts and its glyph the same way.
#define DX_ACTION_TEXTS(AKey, AGlyph)                              \
  FDefaultCaptionResString = &sdxSpreadSheetAction##AKey##Caption; \
  FDefaultHintResString = &sdxSpreadSheetAction##AKey##Hint;       \
  FDefaultImageNameInIconLibrary = AGlyph;                         \
  dxSpreadSheetRegisterUiTexts()

namespace {

using VC = TdxSpreadSheetViewCommand;

// The commands that take one rectangle refuse several areas, as the sheet's own menus do.
void CheckSingleArea(const TdxSpreadSheetTableViewSelection& ASelection) {
  if (ASelection.Count() != 1)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorInvalidSelection));
}

int32_t AreaHeight(const TRect& AArea) { return AArea.Bottom - AArea.Top + 1; }
int32_t AreaWidth(const TRect& AArea) { return AArea.Right - AArea.Left + 1; }

bool StructureChangeAllowed(TdxCustomSpreadSheet& ASpreadSheet) {
  return ASpreadSheet.OptionsProtection().ActualAllowChangeStructure();
}

bool HasHiddenSheet(TdxCustomSpreadSheet& ASpreadSheet) {
  for (int32_t i = 0; i < ASpreadSheet.SheetCount(); ++i)
    if (!ASpreadSheet.GetSheet(i)->Visible()) return true;
  return false;
}

// Runs ABody inside one undo step of class TAction and one update of the sheet.
template <typename TAction, typename TBody>
void InHistoryAction(TdxSpreadSheetTableView& ASheet, TBody&& ABody) {
  dxSpreadSheetHistoryActionBracket(&ASheet.SpreadSheet()->History(), &dxHistoryActionFactory<TAction>, [&] {
    ASheet.BeginUpdate();
    platform::TryFinally(ABody, [&] { ASheet.EndUpdate(); });
  });
}

// The sheet keeps its frozen panes outside the history; this command puts them back on undo.
class TFrozenPanesCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TFrozenPanesCommand(TdxSpreadSheetTableView& ASheet, TPoint AOld)
      : FSheet(ASheet), FOld(AOld), FNew{ASheet.FrozenColumn(), ASheet.FrozenRow()} {}
  void Undo() override { FSheet.FreezePanes(FOld.Y, FOld.X); }
  void Redo() override { FSheet.FreezePanes(FNew.Y, FNew.X); }

 private:
  TdxSpreadSheetTableView& FSheet;  // not owned: the command goes with the sheet's workbook
  TPoint FOld;
  TPoint FNew;
};

// Freezes through AFreeze inside one undo step that restores the previous panes.
template <typename TFreeze>
void ChangeFrozenPanes(TdxSpreadSheetTableView& ASheet, TFreeze&& AFreeze) {
  InHistoryAction<TdxSpreadSheetHistoryChangeRowColumnItemAction>(ASheet, [&] {
    const TPoint old{ASheet.FrozenColumn(), ASheet.FrozenRow()};
    AFreeze();
    TdxSpreadSheetHistory& history = ASheet.SpreadSheet()->History();
    if (history.CanAddCommand() && (old.X != ASheet.FrozenColumn() || old.Y != ASheet.FrozenRow()))
      history.AddCommand(std::make_unique<TFrozenPanesCommand>(ASheet, old));
  });
}

}  // namespace

std::function<String(bool, const String&)>& dxSpreadSheetActionFileChooser() {
  static std::function<String(bool, const String&)> chooser;
  return chooser;
}

// Clipboard and history.

TdxSpreadSheetCopySelection::TdxSpreadSheetCopySelection() {
  DX_ACTION_TEXTS(CopySelection, u"Edit\\Copy.png");
  FIsContainerSelectionSupported = true;
}
bool TdxSpreadSheetCopySelection::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() &&
         (IsEditing() || dxSpreadSheetCanRunViewOwnCommand(FActiveTable, VC::vcCopy));
}
void TdxSpreadSheetCopySelection::DoExecute() {
  if (IsEditing())
    SpreadSheetTarget()->EditorCopyToClipboard();
  else
    dxSpreadSheetRunViewOwnCommand(FActiveTable, VC::vcCopy);
}

TdxSpreadSheetCutSelection::TdxSpreadSheetCutSelection() {
  DX_ACTION_TEXTS(CutSelection, u"Edit\\Cut.png");
  FIsContainerSelectionSupported = true;
}
bool TdxSpreadSheetCutSelection::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() &&
         (IsEditing() || dxSpreadSheetCanRunViewOwnCommand(FActiveTable, VC::vcCut));
}
void TdxSpreadSheetCutSelection::DoExecute() {
  if (IsEditing())
    SpreadSheetTarget()->EditorCutToClipboard();
  else
    dxSpreadSheetRunViewOwnCommand(FActiveTable, VC::vcCut);
}

TdxSpreadSheetPasteSelection::TdxSpreadSheetPasteSelection() {
  DX_ACTION_TEXTS(PasteSelection, u"Edit\\Paste.png");
  FIsContainerSelectionSupported = true;
}
bool TdxSpreadSheetPasteSelection::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() &&
         (IsEditing() || dxSpreadSheetCanRunViewOwnCommand(FActiveTable, VC::vcPaste));
}
void TdxSpreadSheetPasteSelection::DoExecute() {
  if (IsEditing())
    SpreadSheetTarget()->EditorPasteFromClipboard();
  else
    dxSpreadSheetRunViewOwnCommand(FActiveTable, VC::vcPaste);
}

TdxSpreadSheetUndo::TdxSpreadSheetUndo() {
  DX_ACTION_TEXTS(Undo, u"History\\Undo.png");
  FIsContainerSelectionSupported = true;
}
bool TdxSpreadSheetUndo::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditAction::IsSelectionSuitable() &&
         SpreadSheet()->History().UndoActionCount() > 0;
}
void TdxSpreadSheetUndo::DoExecute() { SpreadSheet()->History().Undo(1); }

TdxSpreadSheetRedo::TdxSpreadSheetRedo() {
  DX_ACTION_TEXTS(Redo, u"History\\Redo.png");
  FIsContainerSelectionSupported = true;
}
bool TdxSpreadSheetRedo::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditAction::IsSelectionSuitable() &&
         SpreadSheet()->History().RedoActionCount() > 0;
}
void TdxSpreadSheetRedo::DoExecute() { SpreadSheet()->History().Redo(1); }

// Files and find.

TdxSpreadSheetNewDocument::TdxSpreadSheetNewDocument() {
  DX_ACTION_TEXTS(NewDocument, u"Actions\\New.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetNewDocument::IsSelectionSuitable() { return true; }
void TdxSpreadSheetNewDocument::DoExecute() {
  TdxCustomSpreadSheet& spreadSheet = *SpreadSheet();
  dxSpreadSheetUpdate(spreadSheet, [&] {
    spreadSheet.ClearAll();
    spreadSheet.AddSheet();
  });
}

TdxSpreadSheetOpenDocument::TdxSpreadSheetOpenDocument() {
  DX_ACTION_TEXTS(OpenDocument, u"Actions\\Open.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetOpenDocument::IsSelectionSuitable() { return true; }
void TdxSpreadSheetOpenDocument::DoExecute() {
  if (!dxSpreadSheetActionFileChooser()) return;
  const String fileName =
      dxSpreadSheetActionFileChooser()(false, dxSpreadSheetFormatsRepository().GetOpenDialogFilter());
  if (!fileName.empty()) SpreadSheet()->LoadFromFile(fileName);
}

TdxSpreadSheetSaveDocumentAs::TdxSpreadSheetSaveDocumentAs() {
  DX_ACTION_TEXTS(SaveDocumentAs, u"Save\\SaveAs.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetSaveDocumentAs::IsSelectionSuitable() { return true; }
void TdxSpreadSheetSaveDocumentAs::DoExecute() {
  if (!dxSpreadSheetActionFileChooser()) return;
  const String fileName =
      dxSpreadSheetActionFileChooser()(true, dxSpreadSheetFormatsRepository().GetSaveDialogFilter());
  if (!fileName.empty()) SpreadSheet()->SaveToFile(fileName);
}

TdxSpreadSheetFindAndReplace::TdxSpreadSheetFindAndReplace() {
  DX_ACTION_TEXTS(FindAndReplace, u"Find\\Find.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetFindAndReplace::IsSelectionSuitable() { return true; }
void TdxSpreadSheetFindAndReplace::DoExecute() { ShowFindAndReplaceDialog(*SpreadSheet(), 0); }

// Rows, columns and sheets.

TdxSpreadSheetInsertRows::TdxSpreadSheetInsertRows() {
  DX_ACTION_TEXTS(InsertRows, u"Spreadsheet\\InsertRows.png");
}
bool TdxSpreadSheetInsertRows::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditAction::IsSelectionSuitable() &&
         FActiveTable->CanInsert(TdxSpreadSheetCellsModification::cmShiftRows);
}
void TdxSpreadSheetInsertRows::DoExecute() {
  if (FActiveTable == nullptr) return;
  CheckSingleArea(*FActiveSelection);
  dxSpreadSheetInsertRows(FActiveTable, FActiveSelection->FocusedRow(), AreaHeight(FActiveSelection->Area()));
}

TdxSpreadSheetInsertColumns::TdxSpreadSheetInsertColumns() {
  DX_ACTION_TEXTS(InsertColumns, u"Spreadsheet\\InsertColumns.png");
}
bool TdxSpreadSheetInsertColumns::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditAction::IsSelectionSuitable() &&
         FActiveTable->CanInsert(TdxSpreadSheetCellsModification::cmShiftColumns);
}
void TdxSpreadSheetInsertColumns::DoExecute() {
  if (FActiveTable == nullptr) return;
  CheckSingleArea(*FActiveSelection);
  dxSpreadSheetInsertColumns(FActiveTable, FActiveSelection->FocusedColumn(),
                             AreaWidth(FActiveSelection->Area()));
}

TdxSpreadSheetInsertSheet::TdxSpreadSheetInsertSheet() {
  DX_ACTION_TEXTS(InsertSheet, u"Spreadsheet\\InsertSheet.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetInsertSheet::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && SpreadSheet()->OptionsBehavior().Editing &&
         StructureChangeAllowed(*SpreadSheet());
}
void TdxSpreadSheetInsertSheet::DoExecute() {
  TdxCustomSpreadSheet& spreadSheet = *SpreadSheet();
  TdxSpreadSheetCustomView* active = spreadSheet.ActiveSheetAsTable();
  const int32_t index = active != nullptr ? active->Index() : -1;
  TdxSpreadSheetCustomView* sheet = spreadSheet.AddSheet();
  // The new sheet stands before the one that was active.
  if (sheet != nullptr && index >= 0) sheet->SetIndex(index);
}

// Deleting and hiding also need editing rights: a read-only workbook must not lose rows,
// columns or sheets through the ribbon.
TdxSpreadSheetDeleteRows::TdxSpreadSheetDeleteRows() {
  DX_ACTION_TEXTS(DeleteRows, u"Spreadsheet\\DeleteSheetRows.png");
}
bool TdxSpreadSheetDeleteRows::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && SpreadSheet()->OptionsBehavior().Editing &&
         FActiveTable->CanDelete(TdxSpreadSheetCellsModification::cmShiftRows);
}
void TdxSpreadSheetDeleteRows::DoExecute() {
  if (FActiveTable == nullptr) return;
  CheckSingleArea(*FActiveSelection);
  const TRect area = FActiveSelection->Area();
  dxSpreadSheetDeleteRows(FActiveTable, area.Top, AreaHeight(area));
}

TdxSpreadSheetDeleteColumns::TdxSpreadSheetDeleteColumns() {
  DX_ACTION_TEXTS(DeleteColumns, u"Spreadsheet\\DeleteSheetColumns.png");
}
bool TdxSpreadSheetDeleteColumns::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && SpreadSheet()->OptionsBehavior().Editing &&
         FActiveTable->CanDelete(TdxSpreadSheetCellsModification::cmShiftColumns);
}
void TdxSpreadSheetDeleteColumns::DoExecute() {
  if (FActiveTable == nullptr) return;
  CheckSingleArea(*FActiveSelection);
  const TRect area = FActiveSelection->Area();
  dxSpreadSheetDeleteColumns(FActiveTable, area.Left, AreaWidth(area));
}

TdxSpreadSheetDeleteSheet::TdxSpreadSheetDeleteSheet() {
  DX_ACTION_TEXTS(DeleteSheet, u"Spreadsheet\\DeleteSheet.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetDeleteSheet::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && SpreadSheet()->OptionsBehavior().Editing &&
         SpreadSheet()->VisibleSheetCount() > 1 && StructureChangeAllowed(*SpreadSheet());
}
void TdxSpreadSheetDeleteSheet::DoExecute() {
  TdxSpreadSheetCustomView* sheet = SpreadSheet()->ActiveSheet();
  TdxSpreadSheetActionTarget* target = SpreadSheetTarget();
  if (sheet == nullptr || !dxSpreadSheetConfirmSheetDeletion(*sheet, [target](const String& AText) {
        return target == nullptr || target->Confirm(AText);
      }))
    return;
  SpreadSheet()->DeleteSheet(sheet);
}

TdxSpreadSheetAutoFitRowHeight::TdxSpreadSheetAutoFitRowHeight() { DX_ACTION_TEXTS(AutoFitRowHeight, u""); }
bool TdxSpreadSheetAutoFitRowHeight::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditAction::IsSelectionSuitable() &&
         FActiveTable->OptionsProtection().ActualAllowResizeRows();
}
void TdxSpreadSheetAutoFitRowHeight::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  TdxSpreadSheetTableItems& rows = FActiveTable->Rows();
  InHistoryAction<TdxSpreadSheetHistoryChangeRowColumnItemAction>(
      *FActiveTable, [&] { rows.ApplyBestFit(area.Top, area.Bottom); });
}

TdxSpreadSheetAutoFitColumnWidth::TdxSpreadSheetAutoFitColumnWidth() {
  DX_ACTION_TEXTS(AutoFitColumnWidth, u"");
}
bool TdxSpreadSheetAutoFitColumnWidth::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditAction::IsSelectionSuitable() &&
         FActiveTable->OptionsProtection().ActualAllowResizeColumns();
}
void TdxSpreadSheetAutoFitColumnWidth::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  TdxSpreadSheetTableItems& columns = FActiveTable->Columns();
  InHistoryAction<TdxSpreadSheetHistoryChangeRowColumnItemAction>(
      *FActiveTable, [&] { columns.ApplyBestFit(area.Left, area.Right); });
}

void TdxSpreadSheetCustomChangeTableItemsVisibilityAction::ChangeCellsVisibility(
    TdxSpreadSheetTableItems& AItems, int32_t AFirstIndex, bool AUnhide, int32_t ALastIndex) {
  // One run for the range, however long: hiding makes no row or column items.
  InHistoryAction<TdxSpreadSheetHistoryChangeRowColumnItemAction>(
      *FActiveTable, [&] { AItems.SetItemsVisible(AFirstIndex, ALastIndex, AUnhide); });
}

TdxSpreadSheetHideRows::TdxSpreadSheetHideRows() { DX_ACTION_TEXTS(HideRows, u""); }
bool TdxSpreadSheetHideRows::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() &&
         FActiveTable->OptionsProtection().ActualAllowResizeRows();
}
void TdxSpreadSheetHideRows::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  ChangeCellsVisibility(FActiveTable->Rows(), area.Top, false, area.Bottom);
}

TdxSpreadSheetUnhideRows::TdxSpreadSheetUnhideRows() { DX_ACTION_TEXTS(UnhideRows, u""); }
void TdxSpreadSheetUnhideRows::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  ChangeCellsVisibility(FActiveTable->Rows(), area.Top, true, area.Bottom);
}

TdxSpreadSheetHideColumns::TdxSpreadSheetHideColumns() { DX_ACTION_TEXTS(HideColumns, u""); }
bool TdxSpreadSheetHideColumns::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() &&
         FActiveTable->OptionsProtection().ActualAllowResizeColumns();
}
void TdxSpreadSheetHideColumns::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  ChangeCellsVisibility(FActiveTable->Columns(), area.Left, false, area.Right);
}

TdxSpreadSheetUnhideColumns::TdxSpreadSheetUnhideColumns() { DX_ACTION_TEXTS(UnhideColumns, u""); }
void TdxSpreadSheetUnhideColumns::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  ChangeCellsVisibility(FActiveTable->Columns(), area.Left, true, area.Right);
}

TdxSpreadSheetHideSheet::TdxSpreadSheetHideSheet() {
  DX_ACTION_TEXTS(HideSheet, u"");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetHideSheet::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && SpreadSheet()->OptionsBehavior().Editing &&
         SpreadSheet()->VisibleSheetCount() > 1 && StructureChangeAllowed(*SpreadSheet());
}
void TdxSpreadSheetHideSheet::DoExecute() {
  TdxCustomSpreadSheet& spreadSheet = *SpreadSheet();
  TdxSpreadSheetCustomView* sheet = spreadSheet.ActiveSheet();
  if (sheet == nullptr || spreadSheet.VisibleSheetCount() < 2) return;
  const int32_t index = sheet->Index();
  sheet->SetVisible(false);
  // The first visible sheet to the right takes over, else the nearest one to the left.
  for (int32_t i = index + 1; i < spreadSheet.SheetCount(); ++i)
    if (spreadSheet.GetSheet(i)->Visible()) return spreadSheet.SetActiveSheetIndex(i);
  for (int32_t i = index - 1; i >= 0; --i)
    if (spreadSheet.GetSheet(i)->Visible()) return spreadSheet.SetActiveSheetIndex(i);
}

TdxSpreadSheetUnhideSheet::TdxSpreadSheetUnhideSheet() {
  DX_ACTION_TEXTS(UnhideSheet, u"");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetUnhideSheet::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && StructureChangeAllowed(*SpreadSheet()) &&
         HasHiddenSheet(*SpreadSheet());
}
void TdxSpreadSheetUnhideSheet::DoExecute() { ShowUnhideSheetDialog(*SpreadSheet()); }

// Clearing, sorting and the outline.

TdxSpreadSheetClearAll::TdxSpreadSheetClearAll() { DX_ACTION_TEXTS(ClearAll, u"Actions\\Clear.png"); }
bool TdxSpreadSheetClearAll::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditCellsAction::IsSelectionSuitable();
}
void TdxSpreadSheetClearAll::DoExecute() {
  if (FActiveTable == nullptr) return;
  TdxSpreadSheetTableView& sheet = *FActiveTable;
  InHistoryAction<TdxSpreadSheetHistoryClearCellsAction>(sheet, [&] {
    for (int32_t i = 0; i < FActiveSelection->Count(); ++i)
      sheet.ClearCells(FActiveSelection->Items(i), /*AClearValues=*/true, /*AClearFormats=*/true);
  });
}

TdxSpreadSheetClearContents::TdxSpreadSheetClearContents() { DX_ACTION_TEXTS(ClearContents, u""); }
bool TdxSpreadSheetClearContents::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditCellsAction::IsSelectionSuitable() && FActiveTable->CanClearCells();
}
void TdxSpreadSheetClearContents::DoExecute() {
  if (FActiveTable != nullptr) FActiveTable->ClearCellValues();
}

TdxSpreadSheetClearFormats::TdxSpreadSheetClearFormats() {
  DX_ACTION_TEXTS(ClearFormats, u"Actions\\ClearFormatting.png");
}
bool TdxSpreadSheetClearFormats::IsSelectionSuitable() {
  return TdxSpreadSheetCustomFormatCellsAction::IsSelectionSuitable();
}
void TdxSpreadSheetClearFormats::DoExecute() {
  TdxSpreadSheetTableView* sheet = FActiveTable;
  if (sheet == nullptr) return;
  TdxSpreadSheetCellStyleHandle* defaultStyle = SpreadSheet()->DefaultCellStyle().Handle();
  ProcessSelectionStyles([&](TdxSpreadSheetCellStyle&, int32_t ARow, int32_t AColumn, const TRect&) {
    // Whole rows and columns keep their styles; only cells are reset.
    if (ARow < 0 || AColumn < 0) return;
    if (TdxSpreadSheetCell* cell = sheet->GetCell(ARow, AColumn)) cell->SetStyleHandle(defaultStyle);
  });
}

bool TdxSpreadSheetCustomSortAction::IsSelectionSuitable() {
  return TdxSpreadSheetCustomEditCellsAction::IsSelectionSuitable() && FActiveTable->CanSort();
}
namespace {

// The rows between ATop and ARow - 1 that a formula reads on its own sheet; empty (Last < First)
// when it reads none of them.
struct TRowsRead {
  int32_t First = INT32_MAX;
  int32_t Last = -1;
};
TRowsRead RowsReadAbove(TdxSpreadSheetTableView& ASheet, TdxSpreadSheetFormula& AFormula, int32_t ATop,
                        int32_t ARow) {
  TRowsRead result;
  for (TdxSpreadSheetFormulaToken* token = AFormula.Tokens(); token != nullptr; token = token->Next())
    token->EnumReferences(
        [&](const TRect& AArea, TdxSpreadSheetCustomView* AView, TdxSpreadSheetFormulaReferenceToken*) {
          if (AView != nullptr && AView != &ASheet) return;
          const int32_t top = std::max(AArea.Top, ATop), bottom = std::min(AArea.Bottom, ARow - 1);
          if (top > bottom) return;
          result.First = std::min(result.First, top);
          result.Last = std::max(result.Last, bottom);
        },
        true);
  return result;
}

// A row that may sum up the rows above it: texts that name it ("Итого") and blanks beside
// formulas, at least one of them; a row with a value of its own is a row of data.
bool HoldsOnlyTextsAndFormulas(TdxSpreadSheetTableView& ASheet, const TRect& AArea, int32_t ARow) {
  bool formulas = false;
  for (int32_t column = AArea.Left; column <= AArea.Right; ++column) {
    TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, column);
    if (cell == nullptr || cell->IsEmpty()) continue;
    if (cell->IsFormula())
      formulas = true;
    else if (cell->DataType() != TdxSpreadSheetCellDataType::cdtString)
      return false;
  }
  return formulas;
}

// A summary row under the values: each of its formulas aggregates the rows above it, two or
// more of them from the first row of values down (a SUM or COUNT over the column, or the rows
// added one by one), or reads only the summary rows above it (an average from a total and a
// count); ASummaryTop is the first of those, ARow when there is none. A formula that reads a few
// rows just above it (a row computed from the one before) makes the row one of data.
bool IsSummaryRow(TdxSpreadSheetTableView& ASheet, const TRect& AArea, int32_t ASummaryTop, int32_t ARow) {
  for (int32_t column = AArea.Left; column <= AArea.Right; ++column) {
    TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, column);
    TdxSpreadSheetFormula* formula = cell != nullptr ? cell->AsFormula() : nullptr;
    if (formula == nullptr) continue;
    const TRowsRead read = RowsReadAbove(ASheet, *formula, AArea.Top, ARow);
    // From the first row, or from the one under it, which is a header's place.
    const bool overTheValues =
        (read.First == AArea.Top || read.First == AArea.Top + 1) && read.Last > read.First;
    const bool overTheSummaries = ASummaryTop < ARow && read.First >= ASummaryTop && read.Last >= read.First;
    if (!overTheValues && !overTheSummaries) return false;
  }
  return true;
}

// The first of the summary rows at the bottom of AArea, AArea.Bottom + 1 when there are none. The
// rows that may be summaries are taken from the top down: one that sums nothing up makes it and
// every row above it rows of data.
int32_t FirstSummaryRow(TdxSpreadSheetTableView& ASheet, const TRect& AArea) {
  const int32_t none = AArea.Bottom + 1;
  int32_t first = AArea.Bottom;
  while (first > AArea.Top && HoldsOnlyTextsAndFormulas(ASheet, AArea, first)) --first;
  int32_t summaryTop = none;
  for (int32_t row = first + 1; row <= AArea.Bottom; ++row) {
    if (!IsSummaryRow(ASheet, AArea, std::min(summaryTop, row), row))
      summaryTop = none;
    else if (summaryTop == none)
      summaryTop = row;
  }
  return summaryTop;
}

// What a cell holds, as a header is told from the values under it.
enum class TCellKind : uint8_t { None, Text, Number, Date, Logical, Error };

TCellKind KindOf(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  if (cell == nullptr || cell->IsEmpty()) return TCellKind::None;
  switch (cell->ValueDataType()) {
    case TdxSpreadSheetCellDataType::cdtString:
      return TCellKind::Text;
    case TdxSpreadSheetCellDataType::cdtBoolean:
      return TCellKind::Logical;
    case TdxSpreadSheetCellDataType::cdtError:
      return TCellKind::Error;
    case TdxSpreadSheetCellDataType::cdtBlank:
      return TCellKind::None;
    default:
      break;
  }
  TdxSpreadSheetCellStyleHandle* style = cell->StyleHandle();
  const bool date = cell->DataType() == TdxSpreadSheetCellDataType::cdtDateTime ||
                    (style != nullptr && style->DataFormat() != nullptr && style->DataFormat()->IsDateTime());
  return date ? TCellKind::Date : TCellKind::Number;
}

// Whether two cells look alike: the same font, fill and borders (the handles are shared).
bool LookAlike(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AOtherRow, int32_t AColumn) {
  TdxSpreadSheetCell* a = ASheet.GetCell(ARow, AColumn);
  TdxSpreadSheetCell* b = ASheet.GetCell(AOtherRow, AColumn);
  TdxSpreadSheetCellStyleHandle* x = a != nullptr ? a->StyleHandle() : nullptr;
  TdxSpreadSheetCellStyleHandle* y = b != nullptr ? b->StyleHandle() : nullptr;
  if (x == y) return true;
  if (x == nullptr || y == nullptr) return false;
  return x->Font() == y->Font() && x->Brush() == y->Brush() && x->Borders() == y->Borders();
}

// How sure it is that the first row of a table names its columns.
enum class THeaderGuess : uint8_t { Data, Header, Unsure };

// The first row of ARegion is a header when its cells differ in kind from the values under them
// (text over numbers, dates or numbers over text) in at least as many columns as they agree, when
// it looks unlike the rows under it (another font, fill or border) while those look alike, or
// when it is a run of years over other numbers; where it differs in fewer columns than it agrees,
// the guess is unsure. ASummaries is the first summary row, which takes no part.
THeaderGuess GuessHeader(TdxSpreadSheetTableView& ASheet, const TRect& ARegion, int32_t ASummaries) {
  const int32_t top = ARegion.Top;
  const int32_t last = std::min(ASummaries - 1, top + 50);
  if (last <= top) return THeaderGuess::Data;
  int32_t differ = 0, agree = 0;
  bool topAllText = true, secondAllText = true, anyTop = false;
  for (int32_t column = ARegion.Left; column <= ARegion.Right; ++column) {
    const TCellKind head = KindOf(ASheet, top, column);
    const TCellKind second = KindOf(ASheet, top + 1, column);
    if (head != TCellKind::None && head != TCellKind::Text) topAllText = false;
    if (second != TCellKind::None && second != TCellKind::Text) secondAllText = false;
    if (head == TCellKind::None) continue;
    anyTop = true;
    bool same = false, other = false;
    for (int32_t row = top + 1; row <= last; ++row) {
      const TCellKind kind = KindOf(ASheet, row, column);
      if (kind == TCellKind::None || kind == TCellKind::Error) continue;
      (kind == head ? same : other) = true;
    }
    if (other && !same)
      ++differ;
    else if (same)
      ++agree;
  }
  if (!anyTop) return THeaderGuess::Data;
  // Only texts over a row that is not: a row of column names.
  if (topAllText && !secondAllText) return THeaderGuess::Header;
  if (differ > 0 && differ >= agree) return THeaderGuess::Header;
  // The look: the first row unlike the second, which is like the third (or is the last).
  bool unlike = false, alike = true;
  for (int32_t column = ARegion.Left; column <= ARegion.Right; ++column) {
    if (!LookAlike(ASheet, top, top + 1, column)) unlike = true;
    if (top + 2 <= last && !LookAlike(ASheet, top + 1, top + 2, column)) alike = false;
  }
  if (unlike && alike) return THeaderGuess::Header;
  // A run of years, each one more than the one before, over numbers that are no such run.
  const auto yearsIn = [&](int32_t ARow) {
    int32_t years = 0;
    double previous = 0;
    for (int32_t column = ARegion.Left; column <= ARegion.Right; ++column) {
      TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, column);
      if (cell == nullptr || KindOf(ASheet, ARow, column) != TCellKind::Number) continue;
      const double value = cell->AsFloat();
      if (value != std::floor(value) || value < 1900 || value > 2100 || (years > 0 && value != previous + 1))
        return 0;
      previous = value;
      ++years;
    }
    return years;
  };
  if (yearsIn(top) >= 2 && yearsIn(top + 1) < 2) return THeaderGuess::Header;
  return differ > 0 ? THeaderGuess::Unsure : THeaderGuess::Data;
}

// The rows of a table that a sort reorders: without a title merged across its top, the row of
// column names above the values, and the summary rows under them, all of which stay where they
// are. An unsure header is asked about through ATarget (with nobody to ask, it stays). Raises the
// nothing-to-sort error when no two rows are left; false when the user cancels.
bool RowsToSort(TdxSpreadSheetTableView& ASheet, TRect& ARegion, TdxSpreadSheetActionTarget* ATarget) {
  const auto mergedIn = [&](int32_t ARow) {
    std::vector<TdxSpreadSheetMergedCell*> merged;
    ASheet.MergedCells().Extract(TRect{ARegion.Left, ARow, ARegion.Right, ARow}, merged);
    return !merged.empty();
  };
  while (ARegion.Top < ARegion.Bottom && mergedIn(ARegion.Top)) ++ARegion.Top;
  if (ARegion.Top < ARegion.Bottom) {
    // The summaries are found before the header is, so that a total takes no part in the guess;
    // a total that reads the values from the row under the header counts as one too.
    const THeaderGuess guess = GuessHeader(ASheet, ARegion, FirstSummaryRow(ASheet, ARegion));
    bool header = guess == THeaderGuess::Header;
    if (guess == THeaderGuess::Unsure) {
      const int32_t choice =
          ATarget == nullptr ? 0
                             : ATarget->Choose(platform::GetResourceString(sdxSpreadSheetSortWarningCaption),
                                               platform::GetResourceString(sdxSpreadSheetSortHeaderQuestion),
                                               {platform::GetResourceString(sdxSpreadSheetSortHeaderKeep),
                                                platform::GetResourceString(sdxSpreadSheetSortHeaderSort)});
      if (choice < 0) return false;
      header = choice == 0;
    }
    if (header) ++ARegion.Top;
  }
  if (ARegion.Top < ARegion.Bottom) {
    // Two rows of values at least, or the summaries are sorted with them as rows of their own.
    const int32_t summaries = FirstSummaryRow(ASheet, ARegion);
    if (summaries - ARegion.Top >= 2) ARegion.Bottom = summaries - 1;
  }
  if (ARegion.Top >= ARegion.Bottom)
    throw EdxSpreadSheetError(platform::GetResourceString(sdxSpreadSheetSortNeedsRange));
  return true;
}

}  // namespace

void TdxSpreadSheetCustomSortAction::Sort(bool AAscending) {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  TdxSpreadSheetTableView& sheet = *FActiveTable;
  TdxSpreadSheetTableViewSelection& selection = *FActiveSelection;
  TRect area = selection.Area();
  int32_t key = area.Left;
  // One cell (or one merged cell) stands for the table around it, sorted by the active cell's
  // column; one column of a table asks whether its rows go whole or the column alone. The sorted
  // rows become the selection, the active cell kept on its column.
  const TRect first = sheet.MergedCells().ExpandArea(TRect{area.Left, area.Top, area.Left, area.Top});
  TRect grown = area;
  if (selection.Count() == 1 && area == first) {
    const TRect region = dxSpreadSheetCurrentRegion(sheet, area);
    if (region == area) throw EdxSpreadSheetError(platform::GetResourceString(sdxSpreadSheetSortNeedsRange));
    grown = region;
    if (!RowsToSort(sheet, grown, SpreadSheetTarget())) return;
    key = selection.FocusedColumn();
  } else if (selection.Count() == 1 && area.Left == area.Right && area.Top < area.Bottom) {
    const TRect region = dxSpreadSheetCurrentRegion(sheet, area);
    if (region.Left < area.Left || region.Right > area.Right) {
      TdxSpreadSheetActionTarget* target = SpreadSheetTarget();
      const int32_t choice =
          target == nullptr
              ? 0
              : target->Choose(platform::GetResourceString(sdxSpreadSheetSortWarningCaption),
                               platform::GetResourceString(sdxSpreadSheetSortWarningText),
                               {platform::GetResourceString(sdxSpreadSheetSortWarningExpand),
                                platform::GetResourceString(sdxSpreadSheetSortWarningSelectionOnly)});
      if (choice < 0) return;
      if (choice == 0) {
        grown = region;
        if (!RowsToSort(sheet, grown, target)) return;
      }
    }
  }
  if (grown != area) {
    area = grown;
    const int32_t row = std::clamp(selection.FocusedRow(), area.Top, area.Bottom);
    selection.Add(area, {}, selection.FocusedColumn(), row);
  }
  // Rows move whole while a merged range stays where it is: its values would land in other
  // rows, and formulas around it would point elsewhere. Nothing moves then.
  std::vector<TdxSpreadSheetMergedCell*> merged;
  sheet.MergedCells().Extract(area, merged);
  if (!merged.empty()) throw EdxSpreadSheetError(platform::GetResourceString(sdxSpreadSheetSortMergedCells));
  dxSpreadSheetSortByColumnValues(
      &sheet, area, {AAscending ? TdxSortOrder::soAscending : TdxSortOrder::soDescending}, {key});
}

TdxSpreadSheetSortAscending::TdxSpreadSheetSortAscending() {
  DX_ACTION_TEXTS(SortAscending, u"Data\\SortAsc.png");
}
TdxSpreadSheetSortDescending::TdxSpreadSheetSortDescending() {
  DX_ACTION_TEXTS(SortDescending, u"Data\\SortDesc.png");
}

TdxSpreadSheetGroupColumns::TdxSpreadSheetGroupColumns() {
  DX_ACTION_TEXTS(GroupColumns, u"Spreadsheet\\GroupRows.png");
}
bool TdxSpreadSheetGroupColumns::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && SpreadSheet()->OptionsBehavior().Editing &&
         !FActiveTable->OptionsProtection().Protected();
}
void TdxSpreadSheetGroupColumns::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  FActiveTable->Columns().Groups().Add(area.Left, area.Right);
}

TdxSpreadSheetGroupRows::TdxSpreadSheetGroupRows() {
  DX_ACTION_TEXTS(GroupRows, u"Spreadsheet\\GroupRows.png");
}
void TdxSpreadSheetGroupRows::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  FActiveTable->Rows().Groups().Add(area.Top, area.Bottom);
}

TdxSpreadSheetUngroupColumns::TdxSpreadSheetUngroupColumns() {
  DX_ACTION_TEXTS(UngroupColumns, u"Spreadsheet\\UngroupRows.png");
}
void TdxSpreadSheetUngroupColumns::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  FActiveTable->Columns().Groups().Delete(area.Left, area.Right);
}

TdxSpreadSheetUngroupRows::TdxSpreadSheetUngroupRows() {
  DX_ACTION_TEXTS(UngroupRows, u"Spreadsheet\\UngroupRows.png");
}
void TdxSpreadSheetUngroupRows::DoExecute() {
  if (FActiveTable == nullptr || FActiveSelection->Count() == 0) return;
  const TRect area = FActiveSelection->Area();
  FActiveTable->Rows().Groups().Delete(area.Top, area.Bottom);
}

// Zoom and frozen panes.

TdxSpreadSheetZoomOut::TdxSpreadSheetZoomOut() {
  DX_ACTION_TEXTS(ZoomOut, u"Zoom\\ZoomOut.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetZoomOut::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && FActiveTable != nullptr &&
         FActiveTable->Options().ZoomFactor() > 45;
}
void TdxSpreadSheetZoomOut::DoExecute() {
  if (FActiveTable != nullptr)
    FActiveTable->Options().SetZoomFactor(FActiveTable->Options().ZoomFactor() - 10);
}

TdxSpreadSheetZoomIn::TdxSpreadSheetZoomIn() {
  DX_ACTION_TEXTS(ZoomIn, u"Zoom\\ZoomIn.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetZoomIn::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && FActiveTable != nullptr &&
         FActiveTable->Options().ZoomFactor() < 400;
}
void TdxSpreadSheetZoomIn::DoExecute() {
  if (FActiveTable != nullptr)
    FActiveTable->Options().SetZoomFactor(FActiveTable->Options().ZoomFactor() + 10);
}

TdxSpreadSheetZoomDefault::TdxSpreadSheetZoomDefault() {
  DX_ACTION_TEXTS(ZoomDefault, u"Zoom\\Zoom100.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetZoomDefault::IsSelectionSuitable() { return TdxSpreadSheetAction::IsSelectionSuitable(); }
void TdxSpreadSheetZoomDefault::DoExecute() {
  if (FActiveTable != nullptr) FActiveTable->Options().SetZoomFactor(100);
}

TdxSpreadSheetFreezePanes::TdxSpreadSheetFreezePanes() {
  DX_ACTION_TEXTS(FreezePanes, u"Spreadsheet\\FreezePanes.png");
}
bool TdxSpreadSheetFreezePanes::IsSelectionSuitable() { return TdxSpreadSheetAction::IsSelectionSuitable(); }
void TdxSpreadSheetFreezePanes::DoExecute() {
  TdxSpreadSheetTableView* sheet = FActiveTable;
  if (sheet == nullptr) return;
  const int32_t row = FActiveSelection->FocusedRow();
  const int32_t column = FActiveSelection->FocusedColumn();
  ChangeFrozenPanes(*sheet, [&] {
    if (row != 0 || column != 0)
      sheet->FreezePanes(row - 1, column - 1);
    else
      // From the first cell the panes freeze at the middle of what is in view.
      sheet->FreezePanes((sheet->TopRow() + sheet->BottomRow()) / 2,
                         (sheet->LeftColumn() + sheet->RightColumn()) / 2);
  });
}

TdxSpreadSheetUnfreezePanes::TdxSpreadSheetUnfreezePanes() {
  DX_ACTION_TEXTS(UnfreezePanes, u"Spreadsheet\\UnfreezePanes.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetUnfreezePanes::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && FActiveTable != nullptr &&
         (FActiveTable->FrozenRow() >= 0 || FActiveTable->FrozenColumn() >= 0);
}
void TdxSpreadSheetUnfreezePanes::DoExecute() {
  if (FActiveTable == nullptr) return;
  ChangeFrozenPanes(*FActiveTable, [&] { FActiveTable->UnfreezePanes(); });
}

TdxSpreadSheetFreezeTopRow::TdxSpreadSheetFreezeTopRow() {
  DX_ACTION_TEXTS(FreezeTopRow, u"Spreadsheet\\FreezeTopRow.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetFreezeTopRow::IsSelectionSuitable() { return TdxSpreadSheetAction::IsSelectionSuitable(); }
void TdxSpreadSheetFreezeTopRow::DoExecute() {
  if (FActiveTable == nullptr) return;
  ChangeFrozenPanes(*FActiveTable, [&] { FActiveTable->FreezeRows(FActiveTable->TopRow()); });
}

TdxSpreadSheetFreezeFirstColumn::TdxSpreadSheetFreezeFirstColumn() {
  DX_ACTION_TEXTS(FreezeFirstColumn, u"Spreadsheet\\FreezeFirstColumn.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetFreezeFirstColumn::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable();
}
void TdxSpreadSheetFreezeFirstColumn::DoExecute() {
  if (FActiveTable == nullptr) return;
  ChangeFrozenPanes(*FActiveTable, [&] { FActiveTable->FreezeColumns(FActiveTable->LeftColumn()); });
}
