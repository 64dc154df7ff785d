#include "spreadsheet/ui/SpreadSheetFindAndReplace.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using TOptions = TdxSpreadSheetFindAndReplaceOptions;

struct TCellPosition {
  int32_t Row;
  int32_t Column;
};

// The existing cells of the sheet in visible rows and columns, in search order.
std::vector<TCellPosition> OrderedCells(TdxSpreadSheetTableView& ASheet, TOptions::TSearchMode AMode) {
  std::vector<TCellPosition> cells;
  ASheet.ForEachCell([&](TdxSpreadSheetCell* ACell) {
    const int32_t row = ACell->RowIndex();
    const int32_t column = ACell->ColumnIndex();
    if (ASheet.Rows().IsItemVisible(row) && ASheet.Columns().IsItemVisible(column))
      cells.push_back({row, column});
  });
  const bool byRows = AMode == TOptions::TSearchMode::ByRows;
  std::sort(cells.begin(), cells.end(), [byRows](const TCellPosition& A, const TCellPosition& B) {
    return byRows ? (A.Row != B.Row ? A.Row < B.Row : A.Column < B.Column)
                  : (A.Column != B.Column ? A.Column < B.Column : A.Row < B.Row);
  });
  return cells;
}

bool IsAfter(const TCellPosition& ACell, int32_t ARow, int32_t AColumn, TOptions::TSearchMode AMode) {
  if (AMode == TOptions::TSearchMode::ByRows)
    return ACell.Row > ARow || (ACell.Row == ARow && ACell.Column > AColumn);
  return ACell.Column > AColumn || (ACell.Column == AColumn && ACell.Row > ARow);
}

// Upper case letter by letter, so that positions in the result are positions in the text.
String UpperCaseInPlace(StringView AText) {
  String result(AText);
  for (Char& c : result) c = platform::text::ToUpper(c);
  return result;
}

String StripSheetName(StringView AText) {
  String name(AText);
  if (!name.empty() && name.front() == u'=') name.erase(0, 1);
  if (name.size() >= 2 && name.front() == u'\'' && name.back() == u'\'')
    name = name.substr(1, name.size() - 2);
  return name;
}

TdxSpreadSheetTableView* AsTable(TdxSpreadSheetCustomView* AView) {
  return dynamic_cast<TdxSpreadSheetTableView*>(AView);
}

}  // namespace

String TdxSpreadSheetFindAndReplaceEngine::CellSearchText(TdxSpreadSheetCell& ACell) const {
  if (Options.LookIn == TOptions::TLookIn::Values) return ACell.DisplayText();
  if (ACell.IsFormula() && ACell.AsFormula() != nullptr) return ACell.AsFormula()->AsText();
  return ACell.AsString();
}

bool TdxSpreadSheetFindAndReplaceEngine::IsCellMatched(TdxSpreadSheetCell* ACell) const {
  if (ACell == nullptr) return false;
  String text = CellSearchText(*ACell);
  String what = Options.WhatFind;
  if (!Options.MatchCase) {
    text = platform::text::AnsiUpperCase(text);
    what = platform::text::AnsiUpperCase(what);
  }
  if (Options.MatchEntireCell) return text == what;
  return !what.empty() && text.find(what) != String::npos;
}

TdxSpreadSheetCell* TdxSpreadSheetFindAndReplaceEngine::FindNextCell(TdxSpreadSheetTableView& ASheet,
                                                                     int32_t ARow, int32_t AColumn) const {
  for (const TCellPosition& position : OrderedCells(ASheet, Options.SearchMode)) {
    if (!IsAfter(position, ARow, AColumn, Options.SearchMode)) continue;
    TdxSpreadSheetCell* cell = ASheet.GetCell(position.Row, position.Column);
    if (IsCellMatched(cell)) return cell;
  }
  return nullptr;
}

TdxSpreadSheetCell* TdxSpreadSheetFindAndReplaceEngine::FindFromStart(TdxSpreadSheetTableView& ASheet) const {
  return Options.SearchMode == TOptions::TSearchMode::ByRows ? FindNextCell(ASheet, 0, -1)
                                                             : FindNextCell(ASheet, -1, 0);
}

bool TdxSpreadSheetFindAndReplaceEngine::FindNextFrom(TdxSpreadSheetTableView& ASheet, int32_t ARow,
                                                      int32_t AColumn) {
  TdxSpreadSheetTableView* sheet = &ASheet;
  TdxSpreadSheetCell* found = FindNextCell(ASheet, ARow, AColumn);
  if (found == nullptr && Options.Range == TOptions::TRange::Spreadsheet) {
    // The other visible sheets in turn, and the starting sheet again from its start.
    for (TdxSpreadSheetCustomView* view = ASheet.GetNextVisibleView(true); found == nullptr;) {
      sheet = AsTable(view);
      if (sheet == nullptr) sheet = &ASheet;
      found = FindFromStart(*sheet);
      if (sheet == &ASheet) break;
      view = sheet->GetNextVisibleView(true);
      if (view == nullptr) view = &ASheet;
    }
  } else if (found == nullptr) {
    found = FindFromStart(ASheet);
  }
  if (found == nullptr) return false;
  FSpreadSheet.SetActiveSheet(sheet);
  sheet->Selection().SetFocused(found->RowIndex(), found->ColumnIndex());
  return true;
}

bool TdxSpreadSheetFindAndReplaceEngine::FindNext() {
  TdxSpreadSheetTableView* sheet = FSpreadSheet.ActiveSheetAsTable();
  if (sheet == nullptr) return false;
  return FindNextFrom(*sheet, sheet->Selection().FocusedRow(), sheet->Selection().FocusedColumn());
}

std::vector<TdxFindAndReplaceDialogFoundReference> TdxSpreadSheetFindAndReplaceEngine::FindAll() const {
  std::vector<TdxFindAndReplaceDialogFoundReference> result;
  auto searchSheet = [&](TdxSpreadSheetTableView& ASheet) {
    for (const TCellPosition& position : OrderedCells(ASheet, Options.SearchMode))
      if (IsCellMatched(ASheet.GetCell(position.Row, position.Column)))
        result.push_back({&ASheet, position.Row, position.Column});
  };
  if (Options.Range == TOptions::TRange::Spreadsheet) {
    // Hidden sheets too: a result line can make its sheet active.
    for (int32_t i = 0; i < FSpreadSheet.SheetCount(); ++i)
      if (TdxSpreadSheetTableView* sheet = AsTable(FSpreadSheet.GetSheet(i))) searchSheet(*sheet);
  } else if (TdxSpreadSheetTableView* sheet = FSpreadSheet.ActiveSheetAsTable()) {
    searchSheet(*sheet);
  }
  return result;
}

std::vector<String> TdxSpreadSheetFindAndReplaceEngine::ResultFields(
    const TdxFindAndReplaceDialogFoundReference& AReference) const {
  TdxSpreadSheetTableView& sheet = *AReference.Sheet;
  const TRect area{AReference.ColumnIndex, AReference.RowIndex, AReference.ColumnIndex, AReference.RowIndex};
  const uint32_t absolute = static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteColumn) |
                            static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteRow);
  const String reference = dxSpreadSheetReferences::AreaToReferenceText(
      area, FSpreadSheet.OptionsView().R1C1Reference(), absolute, String());
  // The last defined name that names exactly this cell of this sheet.
  String name;
  TdxSpreadSheetDefinedNames& names = FSpreadSheet.DefinedNames();
  for (int32_t i = 0; i < names.Count(); ++i) {
    const TdxSpreadSheetDefinedName* definedName = names.GetName(i);
    const String text = definedName->Reference();
    const size_t bang = text.find(u'!');
    if (text.find(u':') != String::npos || bang == String::npos) continue;
    if (platform::text::AnsiSameText(StripSheetName(StringView(text).substr(0, bang)), sheet.Caption()) &&
        platform::text::AnsiSameText(StringView(text).substr(bang + 1), reference))
      name = definedName->Caption();
  }
  TdxSpreadSheetCell* cell = sheet.GetCell(AReference.RowIndex, AReference.ColumnIndex);
  String value;
  String formula;
  if (cell != nullptr) {
    value = cell->DisplayText();
    if (cell->IsFormula() && cell->AsFormula() != nullptr) formula = cell->AsFormula()->AsText();
  }
  return {sheet.Caption(), name, reference, value, formula};
}

void TdxSpreadSheetFindAndReplaceEngine::CheckNotProtected(const TdxSpreadSheetTableView& ASheet) const {
  if (ASheet.OptionsProtection().Protected())
    throw EdxSpreadSheetError(platform::GetResourceString(sdxErrorCannotExecuteActionOnProtectedSheet));
}

void TdxSpreadSheetFindAndReplaceEngine::ReplaceInCell(TdxSpreadSheetCell& ACell) {
  String text =
      ACell.IsFormula() && ACell.AsFormula() != nullptr ? ACell.AsFormula()->AsText() : ACell.AsString();
  if (Options.MatchEntireCell) {
    text = Options.WithReplace;
    ++FReplacementCount;
  } else if (!Options.WhatFind.empty()) {
    const String what = Options.MatchCase ? Options.WhatFind : UpperCaseInPlace(Options.WhatFind);
    size_t position = 0;
    for (;;) {
      const String haystack = Options.MatchCase ? text : UpperCaseInPlace(text);
      position = haystack.find(what, position);
      if (position == String::npos) break;
      text.replace(position, what.size(), Options.WithReplace);
      // The search goes on after the inserted text, so a replacement that holds the text to
      // find is not replaced again.
      position += Options.WithReplace.size();
      ++FReplacementCount;
    }
  }
  ACell.SetText(text, true);
}

bool TdxSpreadSheetFindAndReplaceEngine::Replace() {
  TdxSpreadSheetTableView* sheet = FSpreadSheet.ActiveSheetAsTable();
  if (sheet == nullptr) return false;
  CheckNotProtected(*sheet);
  FReplacementCount = 0;
  TdxSpreadSheetCell* cell = sheet->Selection().FocusedCell();
  if (!IsCellMatched(cell)) return false;
  const int32_t row = cell->RowIndex();
  const int32_t column = cell->ColumnIndex();
  dxSpreadSheetHistoryActionBracket(&FSpreadSheet.History(),
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryReplaceAction>,
                                    [&] { ReplaceInCell(*cell); });
  FindNextFrom(*sheet, row, column);
  return true;
}

void TdxSpreadSheetFindAndReplaceEngine::ReplaceInSheet(TdxSpreadSheetTableView& ASheet) {
  // Positions first: a replacement may turn a cell into a formula, never into another cell.
  const std::vector<TCellPosition> cells = OrderedCells(ASheet, Options.SearchMode);
  dxSpreadSheetHistoryActionBracket(
      &FSpreadSheet.History(), &dxHistoryActionFactory<TdxSpreadSheetHistoryReplaceAction>, [&] {
        for (const TCellPosition& position : cells) {
          TdxSpreadSheetCell* cell = ASheet.GetCell(position.Row, position.Column);
          if (IsCellMatched(cell)) ReplaceInCell(*cell);
        }
      });
}

int32_t TdxSpreadSheetFindAndReplaceEngine::ReplaceAll() {
  TdxSpreadSheetTableView* active = FSpreadSheet.ActiveSheetAsTable();
  if (Options.Range == TOptions::TRange::Sheet && active != nullptr) CheckNotProtected(*active);
  FReplacementCount = 0;
  dxSpreadSheetUpdate(FSpreadSheet, [&] {
    if (Options.Range == TOptions::TRange::Spreadsheet) {
      for (int32_t i = 0; i < FSpreadSheet.SheetCount(); ++i) {
        TdxSpreadSheetTableView* sheet = AsTable(FSpreadSheet.GetSheet(i));
        if (sheet != nullptr && !sheet->OptionsProtection().Protected()) ReplaceInSheet(*sheet);
      }
    } else if (active != nullptr) {
      ReplaceInSheet(*active);
    }
  });
  return FReplacementCount;
}
