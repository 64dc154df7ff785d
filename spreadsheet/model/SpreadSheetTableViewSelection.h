#pragma once

#include <cstdint>

#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

class TdxSpreadSheetTableView;

// The worksheet's selected areas and focused cell, as far as the model's editing operations
// read them. Keyboard and mouse handling, merged-area expansion and scrolling belong to the
// view layer, which drives this object.
class TdxSpreadSheetTableViewSelection {
 public:
  explicit TdxSpreadSheetTableViewSelection(TdxSpreadSheetTableView* AView) : FView(AView) {}
  TdxSpreadSheetTableViewSelection(const TdxSpreadSheetTableViewSelection&) = delete;
  TdxSpreadSheetTableViewSelection& operator=(const TdxSpreadSheetTableViewSelection&) = delete;

  int32_t Count() const { return FAreas.Count(); }
  const TRect& Items(int32_t AIndex) const { return FAreas.Items(AIndex); }
  // The bounding area of all selected areas; (0, 0, 0, 0) without a selection.
  TRect Area() const;
  int32_t FocusedRow() const { return FFocusedRow; }
  int32_t FocusedColumn() const { return FFocusedColumn; }

  void Clear();
  // Adds an area (clamped to the grid); the focused cell becomes (AFocusedColumn, AFocusedRow)
  // when that lies inside it, else the area's top-left cell. Without AAppend the selection is
  // cleared first.
  void Add(const TRect& AArea, bool AAppend = false, int32_t AFocusedColumn = -1, int32_t AFocusedRow = -1);
  // Focuses one cell (clamped to the grid) and selects it alone.
  void SetFocused(int32_t ARow, int32_t AColumn);

 private:
  TdxSpreadSheetTableView* FView;  // not owned
  TdxSpreadSheetAreaList FAreas;
  int32_t FFocusedRow = 0;
  int32_t FFocusedColumn = 0;
};
