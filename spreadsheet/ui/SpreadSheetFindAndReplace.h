#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetCell;
class TdxSpreadSheetTableView;

// What a search looks for and where, as the find and replace dialog's controls set it.
struct TdxSpreadSheetFindAndReplaceOptions {
  enum class TRange : uint8_t { Sheet, Spreadsheet };
  enum class TSearchMode : uint8_t { ByRows, ByColumns };
  enum class TLookIn : uint8_t { Formulas, Values };

  String WhatFind;
  String WithReplace;
  TRange Range = TRange::Sheet;
  TSearchMode SearchMode = TSearchMode::ByRows;
  TLookIn LookIn = TLookIn::Formulas;
  bool MatchCase = false;
  bool MatchEntireCell = false;
};

// One result line of Find All: the cell it points at.
struct TdxFindAndReplaceDialogFoundReference {
  TdxSpreadSheetTableView* Sheet = nullptr;  // not owned
  int32_t RowIndex = 0;
  int32_t ColumnIndex = 0;
};

// The searches and replacements of the find and replace dialog, on one workbook. Failures of
// the sheet (protection, parts of an array) propagate; Replace and Replace All raise the
// protection error before they change anything.
class TdxSpreadSheetFindAndReplaceEngine {
 public:
  explicit TdxSpreadSheetFindAndReplaceEngine(TdxCustomSpreadSheet& ASpreadSheet)
      : FSpreadSheet(ASpreadSheet) {}

  TdxSpreadSheetFindAndReplaceOptions Options;

  bool IsCellMatched(TdxSpreadSheetCell* ACell) const;
  // The next matching cell after (ARow, AColumn) in the search order, walking visible rows and
  // columns; a start of (0, -1) by rows or (-1, 0) by columns examines A1 too.
  TdxSpreadSheetCell* FindNextCell(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) const;
  // Focuses the next match after the active sheet's focused cell (wrapping as the range says);
  // false when nothing matches.
  bool FindNext();
  // Every match of the range, hidden sheets included, in search order.
  std::vector<TdxFindAndReplaceDialogFoundReference> FindAll() const;
  // The five fields of a result line: sheet, defined name, absolute reference, shown value,
  // formula.
  std::vector<String> ResultFields(const TdxFindAndReplaceDialogFoundReference& AReference) const;
  // Replaces in the focused cell when it matches (one undo step) and moves to the next match;
  // false when the focused cell does not match.
  bool Replace();
  // Replaces in every matching cell of the range, one undo step per sheet; the count made.
  int32_t ReplaceAll();
  int32_t ReplacementCount() const { return FReplacementCount; }

 private:
  String CellSearchText(TdxSpreadSheetCell& ACell) const;
  void ReplaceInCell(TdxSpreadSheetCell& ACell);
  TdxSpreadSheetCell* FindFromStart(TdxSpreadSheetTableView& ASheet) const;
  bool FindNextFrom(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn);
  void CheckNotProtected(const TdxSpreadSheetTableView& ASheet) const;
  void ReplaceInSheet(TdxSpreadSheetTableView& ASheet);

  TdxCustomSpreadSheet& FSpreadSheet;
  int32_t FReplacementCount = 0;
};
