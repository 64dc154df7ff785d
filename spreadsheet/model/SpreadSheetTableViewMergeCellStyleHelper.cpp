/*
 * Computes the value and styles of a merged area in three steps that share FNonBlankCell and the
 * two border arrays. CalculateCellValues picks the value to keep and blanks the rest,
 * CalculateCellStyles spreads one pattern style and redraws the outer borders, and
 * PlaceNonBlankValue moves the value to the top-left cell. The order matters: the style step takes
 * its pattern from the cell found first, and that cell must still hold its value when the last
 * step copies it.
 */
#include "spreadsheet/model/SpreadSheetTableViewMergeCellStyleHelper.h"

#include <algorithm>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/TableItems.h"

namespace {

// This colour and the style below together stand for a side without a border. An explicit
// sscbsNone differs from them, so it is carried over like a drawn line.
constexpr TColor kNoBorderColor = clDefault;
constexpr TdxSpreadSheetCellBorderStyle kNoBorderStyle = TdxSpreadSheetCellBorderStyle::sscbsDefault;

size_t SideIndex(TcxBorder ASide) { return static_cast<size_t>(ASide); }

}  // namespace

TdxSpreadSheetTableViewMergeCellStyleHelper::TdxSpreadSheetTableViewMergeCellStyleHelper(
    TdxSpreadSheetMergedCell* AMergeCell, bool AUseActiveCellAsPattern)
    : TdxSpreadSheetCustomTableViewHelper(AMergeCell->View()),
      FMergeCell(AMergeCell),
      FUseActiveCellAsPattern(AUseActiveCellAsPattern) {
  FBorderColors.fill(kNoBorderColor);
  FBorderStyles.fill(kNoBorderStyle);
}

void TdxSpreadSheetTableViewMergeCellStyleHelper::Calculate(TdxSpreadSheetMergedCell* AMergeCell,
                                                            bool AUseActiveCellAsPattern) {
  TdxSpreadSheetTableViewMergeCellStyleHelper helper(AMergeCell, AUseActiveCellAsPattern);
  helper.Run([&] {
    helper.CalculateCellValues();
    helper.CalculateCellStyles();
    helper.PlaceNonBlankValue();
  });
}

void TdxSpreadSheetTableViewMergeCellStyleHelper::CalculateCellValues() {
  // Stays null when the whole area is blank. With a blank first cell, then 5, then 7, the cell
  // with 5 is kept and the one with 7 is blanked.
  FNonBlankCell = nullptr;
  FView->ForEachCell(FMergeCell->Area(), [&](TdxSpreadSheetCell* ACell) {
    if (ACell->IsEmpty()) return;
    if (FNonBlankCell == nullptr)
      FNonBlankCell = ACell;
    else
      ACell->SetIsEmpty(true);
  });
}

// One side of the block: the positions AFirst..ALast of a row (top, bottom) or column (left,
// right) object must all carry the same border for the side to keep it.
void TdxSpreadSheetTableViewMergeCellStyleHelper::ReadEdge(TcxBorder ASide, TdxSpreadSheetTableItem* AItem,
                                                           int32_t AFirst, int32_t ALast) {
  const size_t side = SideIndex(ASide);
  // Cleared first, so that each early return below leaves the side without a border.
  FBorderColors[side] = kNoBorderColor;
  FBorderStyles[side] = kNoBorderStyle;
  if (AItem == nullptr) return;
  TColor color = kNoBorderColor;
  TdxSpreadSheetCellBorderStyle style = kNoBorderStyle;
  for (int32_t i = AFirst; i <= ALast; ++i) {
    TdxSpreadSheetCell* cell = AItem->GetCell(i);
    // A position without a cell has no border, and then neither has the side.
    if (cell == nullptr) return;
    const TdxSpreadSheetBordersHandle* borders = cell->StyleHandle()->Borders();
    if (i == AFirst) {
      color = borders->BorderColor[side];
      style = borders->BorderStyle[side];
      if (color == kNoBorderColor && style == kNoBorderStyle) return;
    } else if (borders->BorderColor[side] != color || borders->BorderStyle[side] != style) {
      return;
    }
  }
  // Reached only if all positions agree: thin, thin, thin is stored, while thin, thin, thick has
  // already returned.
  FBorderColors[side] = color;
  FBorderStyles[side] = style;
}

void TdxSpreadSheetTableViewMergeCellStyleHelper::ApplyEdges(TdxSpreadSheetCellStyle& AStyle, bool AFirstRow,
                                                             bool ALastRow, bool AFirstColumn,
                                                             bool ALastColumn) {
  auto edge = [&](TcxBorder ASide, bool AOnEdge) {
    TdxSpreadSheetCellBorder& border = AStyle.GetBorder(ASide);
    if (AOnEdge) {
      border.SetStyle(FBorderStyles[SideIndex(ASide)]);
      border.SetColor(FBorderColors[SideIndex(ASide)]);
    } else {
      // A side inside the block loses its line, so no old border runs through the merged area.
      border.Reset();
    }
  };
  edge(TcxBorder::bTop, AFirstRow);
  edge(TcxBorder::bBottom, ALastRow);
  edge(TcxBorder::bLeft, AFirstColumn);
  edge(TcxBorder::bRight, ALastColumn);
}

void TdxSpreadSheetTableViewMergeCellStyleHelper::CalculateCellStyles() {
  TRect r = FMergeCell->Area();
  // The area may reach past the grid; the loops below create objects by index and must stop at its
  // last row and column.
  r.Right = std::min(r.Right, dxSpreadSheetMaxColumnIndex);
  r.Bottom = std::min(r.Bottom, dxSpreadSheetMaxRowIndex);
  // With the active cell as pattern the ranges shrink to the top-left position. For columns 1 to 3
  // and rows 1 to 3, the bottom edge is then read from row 1, column 1 alone instead of row 3,
  // columns 1 to 3. All edges must be read before the pattern overwrites the cells.
  const int32_t lastColumn = FUseActiveCellAsPattern ? r.Left : r.Right;
  const int32_t lastRow = FUseActiveCellAsPattern ? r.Top : r.Bottom;
  ReadEdge(TcxBorder::bBottom, Rows().GetItem(lastRow), r.Left, lastColumn);
  ReadEdge(TcxBorder::bLeft, Columns().GetItem(r.Left), r.Top, lastRow);
  ReadEdge(TcxBorder::bRight, Columns().GetItem(lastColumn), r.Top, lastRow);
  ReadEdge(TcxBorder::bTop, Rows().GetItem(r.Top), r.Left, lastColumn);

  TdxSpreadSheetCell* patternCell = FNonBlankCell != nullptr ? FNonBlankCell : FMergeCell->ActiveCell();
  // The counted handle keeps the pattern alive while the loops below replace the cells' styles,
  // among them the one it came from.
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> pattern(
      patternCell != nullptr ? patternCell->StyleHandle() : FView->GetCellStyles().DefaultStyle());

  FView->ForEachCell(r, [&](TdxSpreadSheetCell* ACell) { ACell->SetStyleHandle(pattern.Get()); });

  const bool noEdges =
      std::all_of(FBorderStyles.begin(), FBorderStyles.end(),
                  [](TdxSpreadSheetCellBorderStyle AStyle) { return AStyle == kNoBorderStyle; });
  // The existing cells already have the pattern, so no objects are created merely to carry a
  // default look.
  if (pattern->IsDefault() && noEdges) return;

  // Full-height areas, the entire sheet included, are styled through column objects, full-width
  // ones through row objects, and only other blocks get a cell at each position. For whole columns
  // 2 to 4, column 2 takes the left border and column 4 the right one.
  if (r.Top == 0 && r.Bottom >= dxSpreadSheetMaxRowIndex) {
    for (int32_t column = r.Left; column <= r.Right; ++column) {
      TdxSpreadSheetCellStyle& style = Columns().CreateItem(column)->Style();
      style.SetHandle(pattern.Get());
      ApplyEdges(style, /*AFirstRow=*/false, /*ALastRow=*/false, column == r.Left, column == r.Right);
    }
  } else if (r.Left > 0 || r.Right < dxSpreadSheetMaxColumnIndex) {
    for (int32_t row = r.Top; row <= r.Bottom; ++row)
      for (int32_t column = r.Left; column <= r.Right; ++column) {
        TdxSpreadSheetCell* cell = FView->CreateCell(row, column);
        // The pattern goes in first: inside the edit bracket the style edits its own clone.
        cell->SetStyleHandle(pattern.Get());
        TdxSpreadSheetCellStyle& style = cell->Style();
        style.BeginUpdate();
        // Closes the edit bracket even when a border setter throws.
        platform::TryFinally(
            [&] { ApplyEdges(style, row == r.Top, row == r.Bottom, column == r.Left, column == r.Right); },
            [&] { style.EndUpdate(); });
      }
  } else {
    for (int32_t row = r.Top; row <= r.Bottom; ++row) {
      TdxSpreadSheetCellStyle& style = Rows().CreateItem(row)->Style();
      style.SetHandle(pattern.Get());
      ApplyEdges(style, row == r.Top, row == r.Bottom, /*AFirstColumn=*/false, /*ALastColumn=*/false);
    }
  }
}

void TdxSpreadSheetTableViewMergeCellStyleHelper::PlaceNonBlankValue() {
  const TRect& area = FMergeCell->Area();
  if (FNonBlankCell != nullptr && FNonBlankCell != FMergeCell->ActiveCell()) {
    // The top-left position may have no cell yet, so one is requested before the value moves.
    TdxSpreadSheetCell* active = FView->CreateCell(area.Top, area.Left);
    if (FNonBlankCell->IsEmpty()) return;
    if (TdxSpreadSheetFormula* formula = FNonBlankCell->AsFormula()) {
      // Copied as a cell copy is: relative references keep their offsets.
      active->SetAsFormula(formula->Clone());
    } else {
      active->SetAsVariant(FNonBlankCell->AsVariant());
    }
    // Blanked only after the copy, since the formula or value is read from this cell.
    FNonBlankCell->SetIsEmpty(true);
  }
  // Runs even when no value had to move: comments remain only at the top-left cell.
  TdxSpreadSheetTableViewClearCellsOptions options;
  options.Include(TdxSpreadSheetTableViewClearCellsOption::ccoComments);
  FView->ClearCellsExceptArea(area, TRect{area.Left, area.Top, area.Left, area.Top}, options);
}
