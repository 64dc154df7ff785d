#include "spreadsheet/view/SpreadSheetTableViewEditingController.h"

#include <algorithm>

#include "platform/core/Localizer.h"
#include "platform/text/Case.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/ModifyFormulasHelper.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

TdxSpreadSheetTableView* TdxSpreadSheetTableViewEditingController::Sheet() const {
  return FOwner.Control() != nullptr ? FOwner.Control()->ActiveSheetAsTable() : nullptr;
}

String TdxSpreadSheetTableViewEditingController::CellEditText(TdxSpreadSheetTableView& ASheet, int32_t ARow,
                                                              int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  if (cell == nullptr || cell->IsEmpty()) return String();
  if (TdxSpreadSheetFormula* formula = cell->AsFormula()) return formula->AsText();
  return cell->AsString();
}

void TdxSpreadSheetTableViewEditingController::ShowEdit(const String& AText) {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  Open(AText.empty() ? CellEditText(*sheet, selection.FocusedRow(), selection.FocusedColumn()) : AText,
       false);
}

void TdxSpreadSheetTableViewEditingController::ShowEditByKey(Char AChar) { Open(String(1, AChar), true); }

void TdxSpreadSheetTableViewEditingController::CopyFromCellAbove(int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  const TRect merged = sheet->MergedCells().ExpandArea(AColumn, ARow);
  const int32_t above = merged.Top - 1;
  const String text = above >= 0 ? CellEditText(*sheet, above, merged.Left) : String();
  // The text given is what the editor shows, even when it is empty.
  Open(text, false);
}

void TdxSpreadSheetTableViewEditingController::ShowEditByMouse() {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  const String text = CellEditText(*sheet, selection.FocusedRow(), selection.FocusedColumn());
  Open(text, text.empty());
}

void TdxSpreadSheetTableViewEditingController::Open(const String& AText, bool AReplacementMode) {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr || FEditor == nullptr || FEditing || FHiding) return;
  TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  if (row < 0 || column < 0) return;
  sheet->MakeVisible(row, column);
  // Raises for a protected cell and for one that is part of an array formula.
  sheet->CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmReplace,
                            sheet->MergedCells().ExpandArea(column, row));
  FEditValue = AText;
  FReplacementMode = AReplacementMode;
  FRedoValue.reset();
  FEditing = true;
  FEditor->SetEditorText(AText);
  FEditor->ShowEditor(EditorBounds());
}

TRect TdxSpreadSheetTableViewEditingController::EditorBounds() const {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetTableViewInfo* viewInfo =
      FOwner.Control() != nullptr ? FOwner.Control()->ActiveViewInfo() : nullptr;
  if (sheet == nullptr || viewInfo == nullptr) return {};
  viewInfo->Validate();
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  TRect r = viewInfo->GetAreaBounds(
      sheet->MergedCells().ExpandArea(selection.FocusedColumn(), selection.FocusedRow()));
  r.Left += 1;
  r.Right -= 2;
  r.Bottom -= 2;
  const int32_t zoom = viewInfo->ActualZoomFactor();
  auto scale = [zoom](int32_t AValue) {
    return static_cast<int32_t>(static_cast<int64_t>(AValue) * zoom / 100);
  };
  r = {scale(r.Left), scale(r.Top), scale(r.Right), scale(r.Bottom)};
  if (r.Right <= r.Left || r.Bottom <= r.Top) return {-10000, -10000, -9990, -9990};
  return r;
}

void TdxSpreadSheetTableViewEditingController::AssignEditorValue(TdxSpreadSheetTableView& ASheet,
                                                                 const String& AText) {
  TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  const int32_t row = selection.FocusedRow();
  const int32_t column = selection.FocusedColumn();
  const TRect cellArea{column, row, column, row};
  if (!ASheet.CanModifyDataInArrayFormulaArea(cellArea, TdxSpreadSheetCellsModificationMode::cmmReplace)) {
    // Inside an array: only the whole array may be entered again.
    TdxSpreadSheetCell* cell = ASheet.GetCell(row, column);
    TdxSpreadSheetFormula* formula = cell != nullptr ? cell->AsFormula() : nullptr;
    if (FIsArrayFormula && formula != nullptr && formula->IsArrayFormula() &&
        ASheet.CanModifyDataInArrayFormulaArea(formula->ArrayFormulaArea(),
                                               TdxSpreadSheetCellsModificationMode::cmmReplace)) {
      ASheet.AddArrayFormula(AText, formula->ArrayFormulaArea());
      return;
    }
    throw EdxSpreadSheetCannotChangePartOfArrayError(
        platform::GetResourceString(sdxErrorCannotChangePartOfArray));
  }
  if (FIsArrayFormula) {
    TRect area = cellArea;
    if (selection.Count() > 0 && dxSpreadSheetContains(selection.Items(selection.Count() - 1), row, column))
      area = selection.Items(selection.Count() - 1);
    ASheet.AddArrayFormula(AText, area);
    return;
  }
  // Error literals, Text cells, numbers, dates and booleans are decided by the cell; only a
  // text that starts with "=" is read as a formula.
  ASheet.CreateCell(row, column)->SetText(AText, !AText.empty() && AText[0] == u'=');
}

void TdxSpreadSheetTableViewEditingController::HideEdit(bool AAccept) {
  if (!FEditing || FHiding || FEditor == nullptr) return;
  TdxSpreadSheetTableView* sheet = Sheet();
  FHiding = true;
  auto close = [&] {
    FEditor->HideEditor();
    FEditing = false;
    FHiding = false;
    FReplacementMode = false;
    FEditValue.clear();
    FRedoValue.reset();
  };
  try {
    if (AAccept && sheet != nullptr) AssignEditorValue(*sheet, FEditor->EditorText());
  } catch (...) {
    close();
    throw;
  }
  close();
}

void TdxSpreadSheetTableViewEditingController::PostEditorValue(bool AIsArray) {
  FIsArrayFormula = AIsArray;
  try {
    HideEdit(true);
  } catch (...) {
    FIsArrayFormula = false;
    throw;
  }
  FIsArrayFormula = false;
}

bool TdxSpreadSheetTableViewEditingController::EditorKeyDown(uint16_t AKey, const TShiftState& AShift) {
  if (!FEditing) return false;
  const bool shift = AShift.Contains(TShiftStateItem::ssShift);
  const bool ctrl = AShift.Contains(TShiftStateItem::ssCtrl);
  const bool alt = AShift.Contains(TShiftStateItem::ssAlt);
  // The worksheet controller moves the focus once the editor is closed.
  auto moveOn = [&](uint16_t AMoveKey, const TShiftState& AMoveShift) {
    uint16_t key = AMoveKey;
    FOwner.KeyDown(key, AMoveShift);
  };
  switch (AKey) {
    case dxSpreadSheetKey::Return: {
      if (ctrl && shift && !alt) {
        PostEditorValue(true);
        return true;
      }
      if (ctrl || alt) return false;
      const String text = FEditor->EditorText();
      if (!text.empty() && text[0] == u'=') {
        const int32_t open = TdxModifyFormulasHelper::GetBracketsBalance(text);
        if (open > 0) FEditor->SetEditorText(text + String(static_cast<size_t>(open), u')'));
      }
      PostEditorValue(false);
      moveOn(AKey, AShift);
      return true;
    }
    case dxSpreadSheetKey::Tab:
      if (ctrl) return false;
      HideEdit(true);
      moveOn(AKey, AShift);
      return true;
    case dxSpreadSheetKey::Escape:
      HideEdit(false);
      return true;
    case 'Z':
    case 'Y':
      if (!ctrl || shift || alt) return false;
      if (AKey == 'Z') {
        if (CanUndo()) Undo();
      } else if (CanRedo()) {
        Redo();
      }
      return true;
    case dxSpreadSheetKey::Prior:
    case dxSpreadSheetKey::Next:
    case dxSpreadSheetKey::End:
    case dxSpreadSheetKey::Home:
    case dxSpreadSheetKey::Left:
    case dxSpreadSheetKey::Up:
    case dxSpreadSheetKey::Right:
    case dxSpreadSheetKey::Down:
      if (!FReplacementMode) return false;
      HideEdit(true);
      moveOn(AKey, AShift);
      return true;
    default:
      return false;
  }
}

bool TdxSpreadSheetTableViewEditingController::CanUndo() const {
  return FEditing && FEditor != nullptr && FEditor->EditorText() != FEditValue;
}

bool TdxSpreadSheetTableViewEditingController::CanRedo() const {
  return FEditing && FEditor != nullptr && FRedoValue.has_value() && FEditor->EditorText() == FEditValue;
}

void TdxSpreadSheetTableViewEditingController::Undo() {
  if (!CanUndo()) return;
  FRedoValue = FEditor->EditorText();
  FEditor->SetEditorText(FEditValue);
}

void TdxSpreadSheetTableViewEditingController::Redo() {
  if (!CanRedo()) return;
  FEditor->SetEditorText(*FRedoValue);
  FRedoValue.reset();
}

std::vector<String> TdxSpreadSheetTableViewEditingController::AutoCompleteSuggestions(const String& AText,
                                                                                      int32_t ACaret,
                                                                                      String& AWord) {
  AWord.clear();
  if (AText.empty() || AText[0] != u'=') return {};
  size_t end =
      ACaret < 0 || static_cast<size_t>(ACaret) > AText.size() ? AText.size() : static_cast<size_t>(ACaret);
  size_t start = end;
  while (start > 0 && !IsFormulaDelimiterChar(AText[start - 1])) --start;
  AWord = AText.substr(start, end - start);
  std::vector<String> result;
  if (AWord.empty()) return result;
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  for (int32_t i = 0; i < repository.Count(); ++i) {
    const TdxSpreadSheetFunctionInfo* info = repository.GetItem(i);
    if (!info->IsValid() || info->Name.size() < AWord.size()) continue;
    if (platform::text::AnsiSameText(StringView(info->Name).substr(0, AWord.size()), AWord))
      result.push_back(info->Name);
  }
  std::sort(result.begin(), result.end(),
            [](const String& A, const String& B) { return platform::text::AnsiCompareText(A, B) < 0; });
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}
