/*
 * Re-expresses the rows of a table over a changed grid of columns. A helper's constructor records
 * where the pattern cells sit, so it has to run before the command alters the table. NormalizeGrid
 * then turns the moved cell edges into distances, widens the other rows, cuts the grid columns and
 * gives the pattern rows their new spans. Subclasses vary the distances and spans through virtual
 * methods, and the column list is shared with the creator by reference. TdxTableGridMerger does
 * related work for several tables, folding their edges into one sorted list and recounting spans
 * against it.
 */
#include "richedit/model/tables/TableGridNormalization.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/core/Math.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace TableGridNormalizationDetail {

// The merge group of a merged cell: its first cell and the continuing cells below it.
TdxTableCellList MergeGroup(TdxTable& ATable, TdxTableCell* ACell) {
  TdxTableCell* first = ATable.GetFirstCellInVerticalMergingGroup(ACell);
  // Without a first cell the group is the cell alone, so UnmergeCellsToTheRight finds it at
  // position 0 of 1 and changes no other cell.
  if (first == nullptr) return {ACell};
  return *TdxTableCellVerticalBorderCalculator::GetVerticalSpanCells(
      first, first->GetStartColumnIndexConsiderRowGrid(), false);
}

}  // namespace TableGridNormalizationDetail

using platform::SaturateToInt32;

// Copies the positions over the old grid, because the command may delete or resize the cells
// before NormalizeGrid needs them. With a tolerance of 0, edges match only when equal.
TdxNormalizeTableGridHelperBase::TdxNormalizeTableGridHelperBase(
    TdxTable* ATable, const TdxTableCellList& APatternCells, std::vector<TdxTableGridColumn>& AGridColumns,
    bool AUseDelta)
    : FDeltaBetweenColumnsUpdate(AUseDelta ? 4 : 0), FTable(ATable), FGridColumns(AGridColumns) {
  for (TdxTableCell* cell : APatternCells) {
    const int32_t start = cell->GetStartColumnIndexConsiderRowGrid();
    FPatternCellsParameters.push_back(
        {cell->IndexInRow(), cell->RowIndex(), start, cell->GetEndColumnIndexConsiderRowGrid(start)});
  }
}

// Sums an inclusive range clipped to the grid. An empty range such as 0 to -1 gives 0, which the
// split helper uses for a cell that starts at column 0.
int32_t TdxNormalizeTableGridHelperBase::ColumnsWidth(int32_t AFirst, int32_t ALast) const {
  int64_t width = 0;
  for (int32_t i = std::max(AFirst, 0); i <= ALast && i < ColumnCount(); ++i)
    width += FGridColumns[static_cast<size_t>(i)].Width();
  return SaturateToInt32(width);
}

// Walks the running right edges to the first one at or past the distance. With widths 100 and 100,
// distance 100 gives column 0 on its edge, and 150 gives column 1 off any edge. With a tolerance
// of 4, distance 103 lies close to the left edge of column 1 and is reported as the right edge of
// column 0.
void TdxNormalizeTableGridHelperBase::FindColumn(int32_t ADistance, int32_t& AColumn, bool& AOnEdge) const {
  int64_t left = 0;
  for (int32_t k = 0; k < ColumnCount(); ++k) {
    const int64_t right = left + FGridColumns[static_cast<size_t>(k)].Width();
    if (right >= ADistance) {
      const bool nearLeft = std::llabs(ADistance - left) <= FDeltaBetweenColumnsUpdate;
      const bool leftEdge = nearLeft && left > 0;
      AColumn = (ADistance != right && leftEdge) ? k - 1 : k;
      AOnEdge = ADistance == right || leftEdge;
      return;
    }
    left = right;
  }
  AColumn = -1;
  AOnEdge = false;
}

std::vector<int32_t> TdxNormalizeTableGridHelperBase::GetPatternRows() const {
  std::vector<int32_t> result;
  for (const TdxTableCellParameters& parameters : FPatternCellsParameters)
    result.push_back(parameters.RowIndex);
  return result;
}

std::vector<TdxDistanceCollection> TdxNormalizeTableGridHelperBase::CalculateDistances() {
  std::vector<TdxDistanceCollection> result;
  for (const TdxTableCellParameters& parameters : FPatternCellsParameters)
    result.push_back(CalculateRowDistances(parameters));
  return result;
}

// Runs after the command, while FGridColumns still holds the old widths, and shifts the old right
// edges by the width of the pattern cell. With widths 100, 50, 80, one cell per column and a cell
// inserted after the first, the insert helper gets 100 + 100, 150 + 100 and 230 + 100.
TdxDistanceCollection TdxNormalizeTableGridHelperBase::CalculateRowDistances(
    const TdxTableCellParameters& AParameters) {
  TdxDistanceCollection result;
  TdxTableRow* row = FTable->Rows()->Items(AParameters.RowIndex);
  const int32_t cellIndex = GetFirstCellIndex(AParameters.IndexInRow);
  // Nothing stands right of the change, for instance when the last cell was deleted: the row adds
  // no edges and keeps its spans.
  if (AParameters.IndexInRow == row->Cells()->Count() || cellIndex >= row->Cells()->Count()) return result;
  TdxTableCell* cell = row->Cells()->Items(cellIndex);
  // The old grid column that closes the current cell. The delete helper adds the span of the cell
  // that moved into the gap, since the recorded end belongs to the deleted one.
  int64_t edgeColumn = GetFirstEdgeColumn(AParameters.EndColumnIndex, cell);
  const int32_t width = ColumnsWidth(AParameters.StartColumnIndex, AParameters.EndColumnIndex);
  int64_t right = 0;
  for (int32_t column = 0; column < ColumnCount(); ++column) {
    right += FGridColumns[static_cast<size_t>(column)].Width();
    if (column < AParameters.StartColumnIndex || column != edgeColumn) continue;
    result.push_back(ShiftDistance(SaturateToInt32(right), width));
    if (cell->IsLastCellInRow()) break;
    cell = cell->NextCellInRow();
    edgeColumn += cell->ColumnSpan();
  }
  return result;
}

void TdxNormalizeTableGridHelperBase::AdjustBoundaries(std::vector<int32_t>&,
                                                       std::vector<TdxDistanceCollection>&) {}

// Counts the columns from the end of the previous cell to each edge, over the grid already cut at
// the edges. Deleting the first cell from widths 100, 50, 80 gives edges 50 and 130 and a grid of
// 50, 50, 30, 20, 80, so the spans are 1 and 2.
std::vector<int32_t> TdxNormalizeTableGridHelperBase::CalculateSpans(
    const TdxDistanceCollection& ADistances, const TdxTableCellParameters& AParameters) const {
  std::vector<int32_t> result;
  int32_t start = AParameters.StartColumnIndex;
  for (int32_t distance : ADistances) {
    int32_t column = 0;
    bool onEdge = false;
    FindColumn(distance, column, onEdge);
    result.push_back(column - start + 1);
    start = onEdge ? column + 1 : column;
  }
  return result;
}

// Starts after the pattern cell, whose span is not rewritten. In the insert example of
// CalculateRowDistances the grid becomes 100, 50, 50, 30: edge 200 gives span 2, edge 250 lies
// beyond the grid and gives 4 - 3 + 1 = 2, and edge 330 gives 1, because the start stays at column
// 4.
std::vector<int32_t> TdxNormalizeTableGridAfterInsertCellHelper::CalculateSpans(
    const TdxDistanceCollection& ADistances, const TdxTableCellParameters& AParameters) const {
  std::vector<int32_t> result;
  int32_t start = AParameters.EndColumnIndex + 1;
  for (int32_t distance : ADistances) {
    int32_t column = 0;
    bool onEdge = false;
    FindColumn(distance, column, onEdge);
    // An edge beyond the grid: the row now reaches one column further than the grid.
    if (column == -1 && start > 0) column = ColumnCount();
    result.push_back(column - start + 1);
    start = onEdge ? column + 1 : column;
  }
  return result;
}

// Adds one column to the row for each boundary that is not on an existing edge. Going from right
// to left means that a widened cell does not shift the columns still to be looked up. FindColumn
// has to see the uncut grid here.
void TdxNormalizeTableGridHelperBase::WidenRowForBoundaries(TdxTableRow& ARow,
                                                            const std::vector<int32_t>& ABoundaries) {
  // The columns the row leaves empty at its end are those it had before: a boundary beyond the
  // grid widens the row's end, and must not push the boundaries inside the grid out of its cells.
  const int32_t gridAfter = ARow.GridAfter();
  for (auto it = ABoundaries.rbegin(); it != ABoundaries.rend(); ++it) {
    int32_t column = 0;
    bool onEdge = false;
    FindColumn(*it, column, onEdge);
    if (onEdge) continue;
    const int32_t gridBefore = ARow.GridBefore();
    if (column < 0) {
      ARow.SetGridAfter(ARow.GridAfter() + 1);
    } else if (column < gridBefore) {
      ARow.SetGridBefore(gridBefore + 1);
    } else if (column <= ColumnCount() - gridAfter - 1) {
      // The boundary falls among the row's cells. With 5 columns and a grid-after of 1, columns up
      // to 3 come here and column 4 belongs to the empty end.
      TdxTableCell* covering = TdxTableCellVerticalBorderCalculator::GetCellByColumnIndex(&ARow, column);
      if (covering != nullptr)
        covering->SetColumnSpan(covering->ColumnSpan() + 1);
      else
        ARow.SetGridAfter(ARow.GridAfter() + 1);
    } else {
      ARow.SetGridAfter(ARow.GridAfter() + 1);
    }
  }
}

// Cuts columns without changing the total width: 100 and 80 with boundaries 40, 100 and 150 become
// 40, 60, 50 and 30. The boundaries must be ascending, since each piece is measured from the
// previous cut. A boundary beyond the last column adds nothing.
void TdxNormalizeTableGridHelperBase::SplitGridColumns(const std::vector<int32_t>& ABoundaries) {
  std::vector<TdxTableGridColumn> result;
  int64_t left = 0;
  for (const TdxTableGridColumn& column : FGridColumns) {
    const int64_t right = left + column.Width();
    int64_t pieceStart = left;
    for (int32_t boundary : ABoundaries) {
      if (boundary < left || boundary > right) continue;
      if (std::llabs(right - boundary) <= FDeltaBetweenColumnsUpdate ||
          std::llabs(boundary - left) <= FDeltaBetweenColumnsUpdate)
        continue;
      TdxTableGridColumn piece = column;
      piece.SetWidth(SaturateToInt32(boundary - pieceStart));
      result.push_back(piece);
      pieceStart = boundary;
    }
    TdxTableGridColumn last = column;
    last.SetWidth(SaturateToInt32(right - pieceStart));
    result.push_back(last);
    left = right;
  }
  FGridColumns = std::move(result);
}

// The order matters: distances and the widening of other rows are measured on the old grid, the
// spans of the pattern rows on the cut one. The recorded start and end columns no longer fit once
// the grid is cut, so a helper serves for one call.
void TdxNormalizeTableGridHelperBase::NormalizeGrid() {
  const std::vector<int32_t> patternRows = GetPatternRows();
  std::vector<TdxDistanceCollection> distances = CalculateDistances();
  std::vector<int32_t> boundaries;
  // Rows can share an edge; each value is kept once, because WidenRowForBoundaries adds a column
  // per entry.
  for (const TdxDistanceCollection& collection : distances)
    for (int32_t distance : collection)
      if (std::find(boundaries.begin(), boundaries.end(), distance) == boundaries.end())
        boundaries.push_back(distance);
  std::sort(boundaries.begin(), boundaries.end());
  AdjustBoundaries(boundaries, distances);

  for (TdxTableRow* row : *FTable->Rows())
    if (std::find(patternRows.begin(), patternRows.end(), row->IndexInTable()) == patternRows.end())
      WidenRowForBoundaries(*row, boundaries);
  SplitGridColumns(boundaries);

  for (size_t i = 0; i < FPatternCellsParameters.size(); ++i) {
    const TdxTableCellParameters& parameters = FPatternCellsParameters[i];
    const std::vector<int32_t> spans = CalculateSpans(distances[i], parameters);
    TdxTableCellCollection& cells = *FTable->Rows()->Items(parameters.RowIndex)->Cells();
    int32_t index = GetFirstCellIndex(parameters.IndexInRow);
    // A row with fewer cells than edges ends the loop early, and a cell keeps at least one column
    // even if two edges fell into the same one.
    for (int32_t span : spans) {
      if (index >= cells.Count()) break;
      cells.Items(index++)->SetColumnSpan(std::max(span, 1));
    }
  }
  FTable->ResetCachedLayoutInfo();
}

int32_t TdxNormalizeTableGridHelperBase::GetCountedWidth(const TdxWidthUnit& AWidth) {
  const TdxWidthUnitType type = AWidth.Type();
  return type == TdxWidthUnitType::FiftiethsOfPercent || type == TdxWidthUnitType::ModelUnits ? AWidth.Value()
                                                                                              : 0;
}

void TdxNormalizeTableGridHelperBase::ResetWidthAfter(TdxTableRowProperties& ARowProperties) {
  ARowProperties.WidthAfter()->SetType(TdxWidthUnitType::Nil);
  ARowProperties.WidthAfter()->SetValue(0);
  ARowProperties.ResetUse(TdxTableRowPropertiesOptions::MaskUseWidthAfter);
}

// Makes up the empty end of shorter rows to the widest row. The widest total is known only after
// all rows are summed, hence two passes: with totals of 300 and 250, the second row gets a
// width-after of 50 if it has a grid-after.
void TdxNormalizeTableGridHelperBase::NormalizeWidthAfter(TdxTable* ATable) {
  TdxTableRowCollection& rows = *ATable->Rows();
  if (rows.Count() == 0) return;
  std::vector<int64_t> totals;
  int64_t widest = 0;
  for (const TdxTableRow* row : rows) {
    int64_t total = GetCountedWidth(row->WidthBefore());
    for (const TdxTableCell* cell : *row->Cells()) total += GetCountedWidth(cell->PreferredWidth());
    totals.push_back(total);
    widest = std::max(widest, total);
  }
  const TdxTableCell* firstCell = rows.First()->FirstCell();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    TdxTableRow* row = rows.Items(r);
    TdxTableRowProperties& properties = *row->Properties();
    if (row->GridAfter() != 0) {
      // The table's first cell sets the unit for all rows. If it is Auto or missing, there is no
      // unit to express the difference in, so the width is cleared.
      if (firstCell == nullptr || firstCell->PreferredWidth().Type() == TdxWidthUnitType::Auto) {
        ResetWidthAfter(properties);
      } else {
        properties.WidthAfter()->SetType(firstCell->PreferredWidth().Type());
        properties.WidthAfter()->SetValue(SaturateToInt32(widest - totals[static_cast<size_t>(r)]));
      }
    } else if (row->WidthAfter().Type() != TdxWidthUnitType::Nil || row->WidthAfter().Value() != 0) {
      ResetWidthAfter(properties);
    }
  }
}

void TdxNormalizeTableGridHelperBase::UnmergeCellsToTheRight(TdxTableCell* ACell) {
  TdxTableRow& row = *ACell->Row();
  for (int32_t i = ACell->IndexInRow() + 1; i < row.Cells()->Count(); ++i) {
    TdxTableCell* cell = row.Cells()->Items(i);
    const TdxMergingState merging = cell->VerticalMerging();
    if (merging == TdxMergingState::None) continue;
    // The group must be collected while the cell is still merged; the repair below needs its old
    // members.
    const TdxTableCellList group = TableGridNormalizationDetail::MergeGroup(*FTable, cell);
    const int32_t count = static_cast<int32_t>(group.size());
    const int32_t position =
        static_cast<int32_t>(std::find(group.begin(), group.end(), cell) - group.begin());
    cell->SetVerticalMerging(TdxMergingState::None);
    if (merging == TdxMergingState::Restart) {
      // The first cell leaves: of two cells the other would be alone, so both are cleared; of
      // three or more, the second becomes the new start.
      if (count < 3) {
        for (TdxTableCell* member : group) member->SetVerticalMerging(TdxMergingState::None);
      } else {
        group[1]->SetVerticalMerging(TdxMergingState::Restart);
      }
      continue;
    }
    if (position >= count) continue;  // not found in a group: nothing else to repair
    // What remains above and below becomes two separate groups. Leaving a group of 5 at position 2
    // keeps cells 0 and 1 merged and makes cell 3 the start for cell 4. Leaving a group of 3 at
    // position 1 strands cells 0 and 2, so both become unmerged.
    if (position == 1) group[0]->SetVerticalMerging(TdxMergingState::None);
    if (count == position + 2)
      group[static_cast<size_t>(count - 1)]->SetVerticalMerging(TdxMergingState::None);
    else if (position < count - 1)
      group[static_cast<size_t>(position + 1)]->SetVerticalMerging(TdxMergingState::Restart);
  }
}

// Splitting

TdxNormalizeTableGridAfterSplitCellHelper::TdxNormalizeTableGridAfterSplitCellHelper(
    TdxTable* ATable, const TdxTableCellList& APatternCells, int32_t APartsCount,
    std::vector<TdxTableGridColumn>& AGridColumns, bool AUseDelta)
    : TdxNormalizeTableGridHelperBase(ATable, APatternCells, AGridColumns, AUseDelta),
      FPartsCount(std::max(APartsCount, 1)) {}

// The parts get the whole-number quotient, and the last edge is taken from the full width, so the
// remainder goes to the last part. A cell at 50, 100 wide and cut in 3, has edges at 83, 116 and
// 150. The constructor keeps the divisor at 1 or more.
TdxDistanceCollection TdxNormalizeTableGridAfterSplitCellHelper::CalculateRowDistances(
    const TdxTableCellParameters& AParameters) {
  TdxDistanceCollection result;
  if (AParameters.IndexInRow == FTable->Rows()->Items(AParameters.RowIndex)->Cells()->Count()) return result;
  const int64_t left = ColumnsWidth(0, AParameters.StartColumnIndex - 1);
  const int64_t width = ColumnsWidth(AParameters.StartColumnIndex, AParameters.EndColumnIndex);
  for (int32_t k = 1; k < FPartsCount; ++k)
    result.push_back(SaturateToInt32(left + k * (width / FPartsCount)));
  result.push_back(SaturateToInt32(left + width));
  return result;
}

// Walks the sorted points and the grid edges side by side, keeping each point more than the
// tolerance from the one before. With tolerance 4 and columns of 12 and 100, points 4, 8 and 12
// become 5, 12 and 17: the first is pushed off the left edge, the second snaps to the column edge
// and the third has to clear it.
void TdxNormalizeTableGridAfterSplitCellHelper::AdjustBoundaries(
    std::vector<int32_t>& ABoundaries, std::vector<TdxDistanceCollection>& ADistances) {
  if (ABoundaries.empty()) return;
  const int64_t delta = FDeltaBetweenColumnsUpdate;
  int32_t column = 0;
  int64_t edge = 0;
  while (column < ColumnCount() && edge + FGridColumns[static_cast<size_t>(column)].Width() < ABoundaries[0])
    edge += FGridColumns[static_cast<size_t>(column++)].Width();
  int64_t allowed = edge + delta + 1;
  std::vector<int64_t> lastReplaced(ADistances.size(), -1);
  for (int32_t& boundary : ABoundaries) {
    while (column < ColumnCount() && edge < allowed)
      edge += FGridColumns[static_cast<size_t>(column++)].Width();
    // False once the grid has run out; edge then lies short of the allowed position and must not
    // attract a point.
    const bool columnsRemain = edge >= allowed;
    allowed = std::max<int64_t>(allowed, boundary);
    if (columnsRemain && std::llabs(allowed - edge) <= delta) allowed = edge;
    if (allowed != boundary) {
      for (size_t c = 0; c < ADistances.size(); ++c) {
        TdxDistanceCollection& collection = ADistances[c];
        // Starting behind the entry moved last keeps the search from matching a distance that
        // already has its new value.
        const auto from = collection.begin() + static_cast<std::ptrdiff_t>(lastReplaced[c] + 1);
        const auto found = std::find(from, collection.end(), boundary);
        if (found == collection.end()) continue;
        *found = SaturateToInt32(allowed);
        lastReplaced[c] = found - collection.begin();
        break;
      }
      boundary = SaturateToInt32(allowed);
    }
    // The next point has to lie beyond this one by more than the tolerance, which also keeps the
    // list ascending for SplitGridColumns.
    allowed += delta + 1;
  }
}

// Merging grids

namespace TableGridNormalizationDetail {

constexpr int32_t kMergeSnapDistance = 5;

// The index of a position in the merged list; a position that is not there is a broken invariant.
int32_t MergedIndex(const std::vector<int32_t>& AMerged, int32_t APosition) {
  auto it = std::lower_bound(AMerged.begin(), AMerged.end(), APosition);
  if (it == AMerged.end() || *it != APosition) throw TdxInternalException();
  return static_cast<int32_t>(it - AMerged.begin());
}

}  // namespace TableGridNormalizationDetail

// The grid-before and spans of a row are read as counts in the grid of the table it came from, so
// tables, grids and row counts must be in the same order. Bad counts are rejected before any row
// is changed.
void TdxTableGridMerger::MergeGrids(const std::vector<const TdxTableGrid*>& AGrids,
                                    const std::vector<int32_t>& ASourceRowCounts) {
  using TableGridNormalizationDetail::kMergeSnapDistance;
  using TableGridNormalizationDetail::MergedIndex;
  if (FTables.empty() || AGrids.size() != FTables.size() || ASourceRowCounts.size() != FTables.size())
    throw TdxInternalException();
  TdxTable& target = *FTables.front();
  TdxTableRowCollection& rows = *target.Rows();
  // The first row of each table's range in the first table.
  std::vector<int32_t> firstRows;
  int64_t nextRow = 0;
  for (int32_t count : ASourceRowCounts) {
    if (count < 0 || nextRow + count > rows.Count()) throw TdxInternalException();
    firstRows.push_back(static_cast<int32_t>(nextRow));
    nextRow += count;
  }

  // 1. Each table's boundaries, with the cells that join them (a later row overwrites).
  std::vector<std::vector<TdxPositionInfo>> boundaries(FTables.size());
  for (size_t t = 0; t < FTables.size(); ++t) {
    std::vector<TdxPositionInfo>& list = boundaries[t];
    int64_t position = 0;
    // Entry k is the left edge of column k, so n columns give n + 1 entries. Without a grid this
    // entry stands alone.
    list.push_back({0, t == 0 ? 0 : TdxPositionInfo::Unset, TdxPositionInfo::Unset});
    if (AGrids[t] != nullptr)
      for (const TdxTableGridColumn* column : AGrids[t]->Columns()) {
        position += std::max(0, column->Width());
        list.push_back({SaturateToInt32(position), TdxPositionInfo::Unset, TdxPositionInfo::Unset});
      }
    const int32_t last = static_cast<int32_t>(list.size()) - 1;
    for (int32_t r = firstRows[t]; r < firstRows[t] + ASourceRowCounts[t]; ++r) {
      const TdxTableRow* row = rows.Items(r);
      int64_t p = row->GridBefore();
      for (const TdxTableCell* cell : *row->Cells()) {
        const int64_t q = p + std::max(1, cell->ColumnSpan());
        if (p > last || q > last) break;
        list[static_cast<size_t>(p)].FMaxRight = static_cast<int32_t>(q);
        list[static_cast<size_t>(q)].FMinLeft = static_cast<int32_t>(p);
        p = q;
      }
    }
  }

  // 2. The merged boundaries; a boundary near a listed one takes its value when no cell of its
  // own table would shrink to nothing by it.
  std::vector<int32_t> merged{0};
  // Earlier tables fix edges that later ones snap to. With 0, 100 and 200 listed, a later 97 takes
  // the value 100 if its own next edge lies beyond 100. If its table also has an edge at 100, the
  // column between them would close up, so 97 is inserted.
  for (std::vector<TdxPositionInfo>& list : boundaries) {
    for (size_t k = 0; k < list.size(); ++k) {
      TdxPositionInfo& info = list[k];
      const int32_t position = info.FPosition;
      auto it = std::lower_bound(merged.begin(), merged.end(), position);
      if (it != merged.end() && *it == position) continue;
      if (it != merged.end()) {
        const int32_t v = *it;
        const bool belowNext = k + 1 >= list.size() || v < list[k + 1].FPosition;
        const bool belowRight = info.FMaxRight == TdxPositionInfo::Unset ||
                                v < list[static_cast<size_t>(info.FMaxRight)].FPosition;
        if (static_cast<int64_t>(v) - position < kMergeSnapDistance && belowNext && belowRight) {
          info.FPosition = v;
          continue;
        }
      }
      if (it != merged.begin()) {
        const int32_t v = *(it - 1);
        const bool notBelowPrevious = k == 0 || v >= list[k - 1].FPosition;
        const bool leftBelow =
            info.FMinLeft == TdxPositionInfo::Unset || list[static_cast<size_t>(info.FMinLeft)].FPosition < v;
        if (static_cast<int64_t>(position) - v < kMergeSnapDistance && notBelowPrevious && leftBelow) {
          info.FPosition = v;
          continue;
        }
      }
      // Entries are added but not removed, so a position taken over earlier can still be found by
      // MergedIndex.
      merged.insert(it, position);
    }
  }

  // 3. Every row over the merged grid.
  for (size_t t = 0; t < FTables.size(); ++t) {
    const std::vector<TdxPositionInfo>& list = boundaries[t];
    const int32_t last = static_cast<int32_t>(list.size()) - 1;
    // Turns an edge number of the table's own grid into one of the merged grid; numbers past the
    // grid are clamped to its last edge.
    const auto at = [&](int64_t AIndex) {
      return MergedIndex(merged, list[static_cast<size_t>(std::clamp<int64_t>(AIndex, 0, last))].FPosition);
    };
    const int32_t origin = at(0);
    for (int32_t r = firstRows[t]; r < firstRows[t] + ASourceRowCounts[t]; ++r) {
      TdxTableRow* row = rows.Items(r);
      const int32_t gridBefore = row->GridBefore();
      const int32_t gridAfter = row->GridAfter();
      int64_t p = gridBefore;
      if (gridBefore > 0) {
        const int32_t value = at(gridBefore) - origin;
        if (row->GridBefore() != value) row->SetGridBefore(value);
      }
      for (TdxTableCell* cell : *row->Cells()) {
        // Read the old span before it is overwritten, as p and q keep counting in the table's own
        // grid. A cell from 0 to 100 over merged edges 0, 50, 100 and 200 goes from span 1 to span
        // 2.
        const int64_t q = p + std::max(1, cell->ColumnSpan());
        // A cell keeps at least one column even where its edges met.
        const int32_t span = std::max(1, at(q) - at(p));
        if (cell->ColumnSpan() != span) cell->SetColumnSpan(span);
        p = q;
      }
      if (gridAfter > 0) {
        const int32_t value = at(p + gridAfter) - at(p);
        if (row->GridAfter() != value) row->SetGridAfter(value);
      }
    }
  }

  // 4.
  target.NormalizeTableGrid();
  target.NormalizeCellColumnSpans();
}
