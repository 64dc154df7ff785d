#pragma once

#include <array>

#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetCustomTableViewHelper.h"

class TdxSpreadSheetCell;
class TdxSpreadSheetMergedCell;

// Folds a newly merged area into its top-left cell: the first non-blank value of the area (in
// reading order) moves there, every other value is blanked, every cell takes one pattern style,
// and the borders the area's outer edges carried before the merge are put back on the new edges.
class TdxSpreadSheetTableViewMergeCellStyleHelper : public TdxSpreadSheetCustomTableViewHelper {
 public:
  TdxSpreadSheetTableViewMergeCellStyleHelper(TdxSpreadSheetMergedCell* AMergeCell,
                                              bool AUseActiveCellAsPattern);

  static void Calculate(TdxSpreadSheetMergedCell* AMergeCell, bool AUseActiveCellAsPattern);

 protected:
  void CalculateCellValues();
  void CalculateCellStyles();
  void PlaceNonBlankValue();

 private:
  void ReadEdge(TcxBorder ASide, TdxSpreadSheetTableItem* AItem, int32_t AFirst, int32_t ALast);
  void ApplyEdges(TdxSpreadSheetCellStyle& AStyle, bool AFirstRow, bool ALastRow, bool AFirstColumn,
                  bool ALastColumn);

  std::array<TColor, 4> FBorderColors{};
  std::array<TdxSpreadSheetCellBorderStyle, 4> FBorderStyles{};
  TdxSpreadSheetMergedCell* FMergeCell;  // not owned
  TdxSpreadSheetCell* FNonBlankCell = nullptr;
  bool FUseActiveCellAsPattern;
};
