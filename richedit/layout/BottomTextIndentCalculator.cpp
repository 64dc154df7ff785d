/*
 * Finds the distance between a horizontal separator of a table and the text beneath it.
 * CreateCalculator picks one of three strategies from the cell spacing and from whether the
 * separator has a row below it; CalculateBottomTextIndent then guards against an empty table, runs
 * the strategy and converts its sum to layout units. The last-anchor strategy reuses the
 * no-spacing loop and replaces just its source of segments and its measure of one segment. Sums
 * stay in 64 bits and in model units until that conversion.
 */
#include "richedit/layout/BottomTextIndentCalculator.h"

#include <algorithm>

#include "richedit/layout/TableViewInfoManager.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGrid.h"

std::unique_ptr<TdxBottomTextIndentCalculatorBase> TdxBottomTextIndentCalculatorBase::CreateCalculator(
    const TdxTablesControllerTableState& AState, TdxTable* ATable, int32_t ARowSeparatorIndex) {
  const TdxTableRowCollection& rows = *ATable->Rows();
  // A table of n rows has n + 1 separators, so the one below the last row borrows that row: with 3
  // rows, separator 3 gives row 2. The inner max keeps the upper bound from being -1 for an empty
  // table, which std::clamp does not allow.
  const int32_t row = std::clamp(ARowSeparatorIndex, 0, std::max(rows.Count() - 1, 0));
  std::unique_ptr<TdxBottomTextIndentCalculatorBase> result;
  if (rows.Count() > 0 && AState.GetActualCellSpacing(*rows.Items(row)) > 0)
    result.reset(new TdxSpacingBottomTextIndentCalculator(AState, ATable, ARowSeparatorIndex, row));
  else if (ARowSeparatorIndex < rows.Count())
    result.reset(new TdxNoSpacingBottomTextIndentCalculator(AState, ATable, ARowSeparatorIndex, row));
  else
    result.reset(
        new TdxNoSpacingLastAnchorBottomTextIndentCalculator(AState, ATable, ARowSeparatorIndex, row));
  return result;
}

int32_t TdxBottomTextIndentCalculatorBase::CalculateBottomTextIndent(
    std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABordersInfo) const {
  // The spacing calculator leaves the list alone, so without this reset the caller would keep the
  // segments of an earlier call.
  ABordersInfo.reset();
  if (FTable->Rows()->Count() == 0) return 0;
  return FState.ToLayout(CalculateBottomTextIndentCore(ABordersInfo));
}

int64_t TdxNoSpacingBottomTextIndentCalculator::CalculateBottomTextIndentCore(
    std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABordersInfo) const {
  std::unique_ptr<TdxHorizontalCellBordersInfoList> borders = GetBordersInfo();
  int64_t result = 0;
  // A missing list gives 0. Segments without a border add nothing, not even the top margin of the
  // cell below them.
  if (borders)
    for (const TdxHorizontalCellBordersInfo& info : *borders)
      if (info.Border()) result = std::max(result, GetBorderIndent(info));
  ABordersInfo = std::move(borders);
  return result;
}

std::unique_ptr<TdxHorizontalCellBordersInfoList> TdxNoSpacingBottomTextIndentCalculator::GetBordersInfo()
    const {
  return FState.HorizontalBordersCalculator().GetTopBorders(FTable->Rows()->Items(FRowIndex));
}

int64_t TdxNoSpacingBottomTextIndentCalculator::GetBorderIndent(
    const TdxHorizontalCellBordersInfo& AInfo) const {
  return static_cast<int64_t>(FState.BorderCalculator().GetActualWidth(AInfo.Border())) +
         FState.GetActualCellTopMargin(AInfo.BelowCell());
}

std::unique_ptr<TdxHorizontalCellBordersInfoList>
TdxNoSpacingLastAnchorBottomTextIndentCalculator::GetBordersInfo() const {
  return FState.HorizontalBordersCalculator().GetBottomBorders(FTable->Rows()->Items(FRowIndex));
}

int64_t TdxNoSpacingLastAnchorBottomTextIndentCalculator::GetBorderIndent(
    const TdxHorizontalCellBordersInfo& AInfo) const {
  return AInfo.AboveCell()
             ? FState.BorderCalculator().GetActualWidth(&AInfo.AboveCell()->GetActualBottomCellBorder())
             : 0;
}

int64_t TdxSpacingBottomTextIndentCalculator::CalculateBottomTextIndentCore(
    std::unique_ptr<TdxHorizontalCellBordersInfoList>&) const {
  // With 3 rows, separator 0 takes the table's top border and row 0, separator 3 takes row 2 and
  // the table's bottom border. Widths of 10 above, 20 plus a margin of 30 below and a spacing of
  // 40 give 100.
  return GetRowBottomBorderWidth(FRowSeparatorIndex - 1) + GetRowTopBorderIndent(FRowSeparatorIndex) +
         FState.GetActualCellSpacing(*FTable->Rows()->Items(FRowIndex));
}

int64_t TdxSpacingBottomTextIndentCalculator::GetRowBottomBorderWidth(int32_t ARowIndex) const {
  const TdxTableRowCollection& rows = *FTable->Rows();
  if (ARowIndex < 0) return FState.BorderCalculator().GetActualWidth(&FTable->GetActualTopBorder());
  if (ARowIndex >= rows.Count()) return 0;
  const TdxTableRow* row = rows.Items(ARowIndex);
  int64_t result = 0;
  for (int32_t c = 0; c < row->Cells()->Count(); ++c)
    result = std::max<int64_t>(result, FState.BorderCalculator().GetActualWidth(
                                           &row->Cells()->Items(c)->GetActualBottomCellBorder()));
  return result;
}

int64_t TdxSpacingBottomTextIndentCalculator::GetRowTopBorderIndent(int32_t ARowIndex) const {
  const TdxTableRowCollection& rows = *FTable->Rows();
  if (ARowIndex >= rows.Count())
    return FState.BorderCalculator().GetActualWidth(&FTable->GetActualBottomBorder());
  const TdxTableRow* row = rows.Items(std::max(ARowIndex, 0));
  int64_t result = 0;
  for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
    const TdxTableCell* cell = row->Cells()->Items(c);
    // In 64 bits: a margin from a file may be the largest 32-bit value.
    result = std::max<int64_t>(
        result, int64_t{FState.BorderCalculator().GetActualWidth(&cell->GetActualTopCellBorder())} +
                    FState.GetActualCellTopMargin(cell));
  }
  return result;
}
