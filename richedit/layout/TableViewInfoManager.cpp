/*
 * Builds the parts a table is cut into as it runs over columns, keeps the cells, rows and
 * separators of those parts, and decides which cell's border shows on each stretch of a row
 * separator. A part covers a run of table rows, and a row cut by a column's end is the last row of
 * one part and the first of the next, which the separator lookups have to take into account. The
 * rows controller starts a table with StartNewTable, calls BeforeStartNextCell to choose the part
 * and then StartNextCell to place the cell. When text reaches a column's end, GetNextColumn of the
 * cell column controller supplies the column, and AfterMoveRowToNextColumn then splits the current
 * part or joins one that another cell made there. Nested tables chain both their managers and
 * their column controllers to the enclosing ones, so a change of current cell or column is passed
 * outwards.
 */
#include "richedit/layout/TableViewInfoManager.h"

#include <algorithm>

#include "platform/core/Math.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/FloatingObjectLayout.h"
#include "richedit/layout/HorizontalPositionController.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/ParagraphCharacterFormatter.h"
#include "richedit/layout/RowsController.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableEffectiveFormatting.h"
#include "richedit/model/tables/TableGridCalculator.h"
#include "richedit/model/tables/TableWidthsCalculator.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

// TdxTableCellIterator

int32_t TdxTableCellIterator::CellCount() const { return FRow->Cells()->Count(); }

// Null both before the first MoveNextCell, while the index is -1, and past the last cell, so a
// caller can test the result instead of the position.
TdxTableCell* TdxTableCellIterator::CurrentCell() const {
  if (FCurrentCellIndex < 0 || FCurrentCellIndex >= CellCount()) return nullptr;
  return FRow->Cells()->Items(FCurrentCellIndex);
}

// False for a fresh iterator on a row with cells, as its index is -1; for a row of no cells it
// turns true with the first MoveNextCell.
bool TdxTableCellIterator::EndOfRow() const { return FCurrentCellIndex >= CellCount(); }

// Cells are laid end to end on the grid: the first starts after the columns the row leaves free
// before it, and a later one starts right after the end of the cell before. With GridBefore 1 and
// spans 2 and 3, the cells cover columns 1 to 2 and 3 to 5, and the next call stops at column 6
// and returns false.
bool TdxTableCellIterator::MoveNextCell() {
  if (EndOfRow()) return false;
  ++FCurrentCellIndex;
  if (FCurrentCellIndex == 0)
    FCurrentStartColumnIndex = FRow->LayoutProperties()->GridBefore();
  else
    FCurrentStartColumnIndex = FCurrentEndColumnIndex + 1;
  if (EndOfRow()) {
    // Past the last cell the start stands alone.
    FCurrentEndColumnIndex = FCurrentStartColumnIndex;
    return false;
  }
  // The end column is inclusive, hence the minus one: a cell of span 1 starts and ends in the same
  // column.
  FCurrentEndColumnIndex = FCurrentStartColumnIndex + CurrentCell()->LayoutProperties()->ColumnSpan() - 1;
  return true;
}

// Moves on until the current cell reaches AStartColumnIndex, then cuts off the part of it already
// passed. For a cell over columns 2 to 5, a start of 4 keeps the cell and leaves columns 4 to 5 of
// it; a start of 6 goes on to the next cell.
void TdxTableCellIterator::SetStartColumnIndex(int32_t AStartColumnIndex) {
  if (AStartColumnIndex < FCurrentStartColumnIndex) TdxRichEditExceptions::RaiseInternalError();
  while (!EndOfRow() && FCurrentEndColumnIndex < AStartColumnIndex)
    if (!MoveNextCell()) break;
  // Set even when the cell did not change, since this is what lets the border iterator use up one
  // wide cell in several segments.
  FCurrentStartColumnIndex = AStartColumnIndex;
}

// TdxTableCellEmptyIterator

int32_t TdxTableCellEmptyIterator::CurrentStartColumnIndex() const {
  // An empty iterator has no columns to report. The border iterator tests EndOfRow before it asks
  // for a position, so these calls are not reached for a missing row.
  TdxRichEditExceptions::RaiseInternalError();
}
int32_t TdxTableCellEmptyIterator::CurrentEndColumnIndex() const {
  TdxRichEditExceptions::RaiseInternalError();
}
void TdxTableCellEmptyIterator::SetStartColumnIndex(int32_t) { TdxRichEditExceptions::RaiseInternalError(); }

// TdxTableCellBorderIterator

std::unique_ptr<TdxTableCellIteratorBase> TdxTableCellBorderIterator::CreateIterator(TdxTableRow* ARow) {
  if (!ARow) return std::make_unique<TdxTableCellEmptyIterator>();
  // The iterator is put on its first cell here because MoveNext reads the current cell before it
  // advances; without this step the first segment would start at column -1.
  auto iterator = std::make_unique<TdxTableCellIterator>(ARow);
  iterator->MoveNextCell();
  return iterator;
}

// One missing row is allowed, as above the first row or below the last one, but two would leave no
// separator to describe.
TdxTableCellBorderIterator::TdxTableCellBorderIterator(TdxTableRow* AAboveRow, TdxTableRow* ABelowRow)
    : FAboveRowIterator(CreateIterator(AAboveRow)), FBelowRowIterator(CreateIterator(ABelowRow)) {
  if (!AAboveRow && !ABelowRow) TdxRichEditExceptions::RaiseInternalError();
}

// Yields the longest stretch of columns over which the cell above and the cell below both stay the
// same. For cells above at 0 to 3 and 4 to 5, and below at 0 to 1 and 2 to 5, the segments are 0
// to 1, 2 to 3 and 4 to 5. The iterators stand on what has not been yielded yet, so a call reports
// their position first and moves them afterwards.
bool TdxTableCellBorderIterator::MoveNext() {
  TdxTableCellIteratorBase& above = *FAboveRowIterator;
  TdxTableCellIteratorBase& below = *FBelowRowIterator;
  if (above.EndOfRow() && below.EndOfRow()) return false;
  bool aboveTakes = false, belowTakes = false;
  // Once one row has ended, the rest of the other row is taken cell by cell, with nothing on the
  // missing side.
  if (above.EndOfRow()) {
    FCurrentStartColumnIndex = below.CurrentStartColumnIndex();
    FCurrentEndColumnIndex = below.CurrentEndColumnIndex();
    belowTakes = true;
  } else if (below.EndOfRow()) {
    FCurrentStartColumnIndex = above.CurrentStartColumnIndex();
    FCurrentEndColumnIndex = above.CurrentEndColumnIndex();
    aboveTakes = true;
  } else {
    const int32_t a = above.CurrentStartColumnIndex(), b = below.CurrentStartColumnIndex();
    if (a < b) {
      FCurrentStartColumnIndex = a;
      // The segment stops just before the other row begins, so that the columns both rows share
      // form a segment of their own. With the row above starting at column 0 and the one below at
      // column 2, the first segment is at most 0 to 1.
      FCurrentEndColumnIndex = std::min(b - 1, above.CurrentEndColumnIndex());
      aboveTakes = true;
    } else if (b < a) {
      FCurrentStartColumnIndex = b;
      FCurrentEndColumnIndex = std::min(a - 1, below.CurrentEndColumnIndex());
      belowTakes = true;
    } else {
      FCurrentStartColumnIndex = a;
      FCurrentEndColumnIndex = std::min(above.CurrentEndColumnIndex(), below.CurrentEndColumnIndex());
      aboveTakes = belowTakes = true;
    }
  }
  // The cells have to be read before the iterators move on, as the moves below may already leave
  // them. A row that did not take part in the segment gives null, even though its iterator stands
  // on a cell further right.
  FCurrentCellAbove = aboveTakes ? above.CurrentCell() : nullptr;
  FCurrentCellBelow = belowTakes ? below.CurrentCell() : nullptr;
  if (aboveTakes) above.SetStartColumnIndex(FCurrentEndColumnIndex + 1);
  if (belowTakes) below.SetStartColumnIndex(FCurrentEndColumnIndex + 1);
  return true;
}

// True when the separator runs through the inside of a merged cell, where no line belongs. The
// lower cell has to continue the merge: a Restart below a Continue begins a new merged cell, and
// the line between the two is kept.
bool TdxTableCellBorderIterator::IsVerticallyMerged() const {
  if (!FCurrentCellAbove || !FCurrentCellBelow) return false;
  const TdxMergingState above = FCurrentCellAbove->VerticalMerging();
  return (above == TdxMergingState::Restart || above == TdxMergingState::Continue) &&
         FCurrentCellBelow->VerticalMerging() == TdxMergingState::Continue;
}

// A line between rows shows the border the cell shows: its own, else its table's or its table
// style's (a new table takes every line from its style). The layout only reads the border object.
TdxHorizontalCellBordersInfo TdxTableCellBorderIterator::GetCurrentAboveInfo() const {
  return TdxHorizontalCellBordersInfo(
      FCurrentCellAbove, FCurrentCellBelow,
      const_cast<TdxBorderBase*>(
          TdxTableCellEffectiveFormatting(*FCurrentCellAbove).GetActualBottomCellBorderObject()),
      FCurrentStartColumnIndex, FCurrentEndColumnIndex);
}

// Reads FCurrentCellBelow without a test, so it may be called just for a segment that has a cell
// below.
TdxHorizontalCellBordersInfo TdxTableCellBorderIterator::GetCurrentBelowInfo() const {
  return TdxHorizontalCellBordersInfo(
      FCurrentCellAbove, FCurrentCellBelow,
      const_cast<TdxBorderBase*>(
          TdxTableCellEffectiveFormatting(*FCurrentCellBelow).GetActualTopCellBorderObject()),
      FCurrentStartColumnIndex, FCurrentEndColumnIndex);
}

// A null border stands for no line, while both cells are kept so that the segment still names its
// neighbours.
TdxHorizontalCellBordersInfo TdxTableCellBorderIterator::GetCurrentMergedInfo() const {
  return TdxHorizontalCellBordersInfo(FCurrentCellAbove, FCurrentCellBelow, nullptr, FCurrentStartColumnIndex,
                                      FCurrentEndColumnIndex);
}

// TdxTableCellHorizontalBorderCalculator

std::unique_ptr<TdxHorizontalCellBordersInfoList> TdxTableCellHorizontalBorderCalculator::GetBorders(
    TdxTableRow* AAboveRow, TdxTableRow* ABelowRow) const {
  auto result = std::make_unique<TdxHorizontalCellBordersInfoList>();
  TdxTableCellBorderIterator iterator(AAboveRow, ABelowRow);
  while (iterator.MoveNext()) {
    TdxTableCell* above = iterator.CurrentCellAbove();
    TdxTableCell* below = iterator.CurrentCellBelow();
    if (iterator.IsVerticallyMerged()) {
      result->push_back(iterator.GetCurrentMergedInfo());
    } else if (above && below) {
      // The winner is recognised by its address, not by its values, so both pointers must refer to
      // the very objects handed to the calculator. If the two cells share one border object, the
      // second test gives the line to the cell above.
      const TdxBorderInfo* aboveBorder = &above->GetActualBottomCellBorder();
      const TdxBorderInfo* belowBorder = &below->GetActualTopCellBorder();
      const bool belowWins =
          FBorderCalculator.GetVerticalBorderSource(FTable, aboveBorder, belowBorder) == belowBorder &&
          aboveBorder != belowBorder;
      result->push_back(belowWins ? iterator.GetCurrentBelowInfo() : iterator.GetCurrentAboveInfo());
    } else if (above) {
      result->push_back(iterator.GetCurrentAboveInfo());
    } else if (below) {
      result->push_back(iterator.GetCurrentBelowInfo());
    } else {
      result->push_back(TdxHorizontalCellBordersInfo(
          nullptr, nullptr, nullptr, iterator.CurrentStartColumnIndex(), iterator.CurrentEndColumnIndex()));
    }
  }
  return result;
}

std::unique_ptr<TdxHorizontalCellBordersInfoList> TdxTableCellHorizontalBorderCalculator::GetTopBorders(
    TdxTableRow* ARow) const {
  // For the first row there is no row above, and GetBorders then takes its top borders alone.
  return GetBorders(ARow->Previous(), ARow);
}

std::unique_ptr<TdxHorizontalCellBordersInfoList> TdxTableCellHorizontalBorderCalculator::GetBottomBorders(
    TdxTableRow* ARow) const {
  return GetBorders(ARow, ARow->Next());
}

// TdxTableViewInfoManager

TdxTableViewInfoManager::TdxTableViewInfoManager(TdxTableViewInfoManager* AParentTableViewInfoManager,
                                                 TdxRowsController* ARowsController,
                                                 TdxPageController* APageController, TdxTable* ATable)
    : FRowsController(ARowsController),
      FPageController(APageController),
      FParentTableViewInfoManager(AParentTableViewInfoManager),
      FTable(ATable) {}

TdxTableViewInfoManager::~TdxTableViewInfoManager() = default;

// Climbs to the outermost table's manager, which holds what nested tables share, such as the cache
// of nested table widths and the layout of the page. For a table that is not nested this is the
// manager itself.
TdxTableViewInfoManager* TdxTableViewInfoManager::TopLevelTableViewInfoManager() {
  TdxTableViewInfoManager* result = this;
  while (result->FParentTableViewInfoManager) result = result->FParentTableViewInfoManager;
  return result;
}

void TdxTableViewInfoManager::SetColumnController(TdxCustomColumnController* AValue) {
  if (FColumnController) TdxRichEditExceptions::RaiseInvalidOperation(u"Can't change ColumnController");
  FColumnController.Reset(AValue);
}

// FTableViewInfos and FCurrentCellBottoms run in parallel, so both grow here and must shrink
// together. The links are set in both directions, since the separator comparers look at the
// neighbours to tell where a split row begins and ends.
void TdxTableViewInfoManager::AddTableViewInfo(TdxTableViewInfo* AViewInfo) {
  if (!FTableViewInfos.Empty()) {
    TdxTableViewInfo* last = FTableViewInfos.Items(FTableViewInfos.Count() - 1);
    last->SetNextTableViewInfo(AViewInfo);
    AViewInfo->SetPrevTableViewInfo(last);
  }
  FTableViewInfos.Add(AViewInfo);
  FCurrentCellBottoms.push_back(0);
  // Only the first part becomes current by itself; for later ones the caller moves the index when
  // it is ready to leave the old part.
  if (FCurrentTableViewInfoIndex < 0) FCurrentTableViewInfoIndex = 0;
}

// Null while the table has no parts, and again after all of them have been removed, when the index
// is back at -1.
TdxTableViewInfo* TdxTableViewInfoManager::CurrentTableViewInfo() const {
  if (FCurrentTableViewInfoIndex < 0 || FCurrentTableViewInfoIndex >= FTableViewInfos.Count()) return nullptr;
  return FTableViewInfos.Items(FCurrentTableViewInfoIndex);
}

void TdxTableViewInfoManager::SetCurrentTableViewInfoIndex(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= FTableViewInfos.Count()) TdxRichEditExceptions::RaiseInternalError();
  FCurrentTableViewInfoIndex = AIndex;
}

int32_t TdxTableViewInfoManager::GetCurrentTopLevelTableViewInfoIndex() {
  return TopLevelTableViewInfoManager()->FCurrentTableViewInfoIndex;
}

// A separate bottom is kept for each part, so moving the index to another part also switches the
// value read and written here. With no part yet the bottom is 0, while setting one is an internal
// error.
int32_t TdxTableViewInfoManager::CurrentCellBottom() const {
  if (FCurrentTableViewInfoIndex < 0) return 0;
  return FCurrentCellBottoms[static_cast<size_t>(FCurrentTableViewInfoIndex)];
}

void TdxTableViewInfoManager::SetCurrentCellBottom(int32_t AValue) {
  if (FCurrentTableViewInfoIndex < 0) TdxRichEditExceptions::RaiseInternalError();
  FCurrentCellBottoms[static_cast<size_t>(FCurrentTableViewInfoIndex)] = AValue;
}

namespace detail_table_view_info {

// The index of an item that compares 0 with AComparable in a list ordered by it, or, with AFound
// false, the index where such an item would be inserted.
template <typename TList, typename TComparable>
int32_t BinarySearch(const TList& AList, const TComparable& AComparable, bool& AFound) {
  // The sign is that of the item against the wanted place: a negative result means the item lies
  // before it, so the search goes on to the right. In a list of lefts 10, 20, 40, looking for 20
  // returns 1 with AFound true, and looking for 30 returns 2 with AFound false, the place where 30
  // would go. Among equal items, whichever is hit first is returned.
  int32_t low = 0, high = AList.Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t result = AComparable.CompareTo(*AList.Items(middle));
    if (result == 0) {
      AFound = true;
      return middle;
    }
    if (result < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  AFound = false;
  return low;
}

// Takes a 64-bit value so that callers can pass the difference of two 32-bit positions without
// overflow, which a plain subtraction of far apart coordinates could cause.
int32_t Sign(int64_t AValue) { return AValue < 0 ? -1 : (AValue > 0 ? 1 : 0); }

}  // namespace detail_table_view_info

namespace {

// Whether a row's cells, kept by their left edges, hold ACell: only among those of its left edge.
bool HoldsCell(const TdxTableCellViewInfoCollection& ACells, const TdxTableCellViewInfo& ACell) {
  // A binary search finds the first cell whose left edge is not smaller, and the cells sharing
  // that edge are then compared by address. The result depends on the row's cells being kept in
  // order of their left edges.
  int32_t low = 0;
  int32_t high = ACells.Count();
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (ACells.Items(middle)->Left() < ACell.Left())
      low = middle + 1;
    else
      high = middle;
  }
  for (; low < ACells.Count() && ACells.Items(low)->Left() == ACell.Left(); ++low)
    if (ACells.Items(low) == &ACell) return true;
  return false;
}

}  // namespace

int32_t TdxTableCellLeftComparable::CompareTo(const TdxTableCellViewInfo& ACell) const {
  return detail_table_view_info::Sign(static_cast<int64_t>(ACell.Left()) - FPosition);
}

// Places a part by the separator at its top. A part whose first row is carried over from the part
// before counts as lying after that separator, since the row began earlier. With parts of rows 0
// to 4 and 4 to 8, separator 4 is therefore not matched by the second part.
int32_t TTableViewInfoAndStartRowSeparatorIndexComparer::CompareTo(const TdxTableViewInfo& AViewInfo) const {
  const int32_t difference =
      detail_table_view_info::Sign(static_cast<int64_t>(AViewInfo.TopRowIndex()) - FRowSeparatorIndex);
  if (difference != 0) return difference;
  const TdxTableViewInfo* previous = AViewInfo.PrevTableViewInfo();
  return previous && previous->BottomRowIndex() == FRowSeparatorIndex ? 1 : 0;
}

// Places a part by the separators that end its rows, from TopRowIndex + 1 to BottomRowIndex + 1.
// If the last row goes on in the next part, its closing separator belongs to that next part. With
// parts of rows 0 to 4 and 4 to 8, separator 4 is found in the first and separator 5, which ends
// the split row, in the second.
int32_t TTableViewInfoAndEndRowSeparatorIndexComparer::CompareTo(const TdxTableViewInfo& AViewInfo) const {
  // Held in 64 bits so that adding one below cannot overflow.
  const int64_t bottom = AViewInfo.BottomRowIndex();
  if (bottom + 1 < FRowSeparatorIndex) return -1;
  if (FRowSeparatorIndex < static_cast<int64_t>(AViewInfo.TopRowIndex()) + 1) return 1;
  if (FRowSeparatorIndex != bottom + 1) return 0;
  const TdxTableViewInfo* next = AViewInfo.NextTableViewInfo();
  return next && next->TopRowIndex() == bottom ? -1 : 0;
}

int32_t TdxTableViewInfoManager::GetTableViewInfoIndexByRowSeparatorStart(int32_t ARowSeparatorIndex) const {
  bool found = false;
  const int32_t index = detail_table_view_info::BinarySearch(
      FTableViewInfos, TTableViewInfoAndStartRowSeparatorIndexComparer(ARowSeparatorIndex), found);
  // A match means the part starts at the separator. Otherwise the search returned the first part
  // lying after it, and the one before that holds the row: with parts of rows 0 to 4 and 4 to 8,
  // separator 6 gives insertion index 2 and so part 1. The result is -1 if there is no part or the
  // separator lies above the first.
  return found ? index : index - 1;
}

int32_t TdxTableViewInfoManager::GetTableViewInfoIndexByRowSeparatorEnd(int32_t ARowSeparatorIndex) const {
  bool found = false;
  const int32_t index = detail_table_view_info::BinarySearch(
      FTableViewInfos, TTableViewInfoAndEndRowSeparatorIndexComparer(ARowSeparatorIndex), found);
  // A separator no part ends with is put down to the last part, as a cell may span rows below
  // those laid out so far. With no parts this gives -1.
  return found ? index : FTableViewInfos.Count() - 1;
}

// Returns the row's view info in this part, making it on first use. The list is indexed from the
// part's first row and padded with null, so rows may be asked for in any order, and code that
// walks the list must expect gaps. In a part with top row 4, row 6 goes to slot 2, and slots 0 and
// 1 may stay null.
TdxTableRowViewInfoBase* TdxTableViewInfoManager::EnsureTableRowViewInfo(TdxTableViewInfo* ATableViewInfo,
                                                                         TdxTableRow* ARow,
                                                                         int32_t ARowIndex) {
  const int32_t slot = ARowIndex - ATableViewInfo->TopRowIndex();
  if (slot < 0) TdxRichEditExceptions::RaiseInternalError();
  TdxTableRowViewInfoCollection& rows = ATableViewInfo->Rows();
  while (rows.Count() <= slot) rows.Add(nullptr);
  if (TdxTableRowViewInfoBase* existing = rows.Items(slot)) return existing;
  const TdxWidthUnit& spacing = ARow->CellSpacing();
  // Twice the spacing in model units, held to what the layout's lengths allow, so that the row's
  // bounds around its cells stay in range for a spacing of any size.
  const int64_t limit = std::max(0, ATableViewInfo->Converter().ToModelUnits(MaxLayoutLength));
  // Spacing given in a unit other than model units counts as none. A value of 15 gives 30 here,
  // and a result of 0 selects the row kind without spacing.
  const int32_t actualSpacing =
      spacing.Type() == TdxWidthUnitType::ModelUnits
          ? static_cast<int32_t>(std::clamp<int64_t>(2 * int64_t{spacing.Value()}, 0, limit))
          : 0;
  TdxTableRowViewInfoBase* row =
      actualSpacing != 0 ? static_cast<TdxTableRowViewInfoBase*>(new TdxTableRowViewInfoWithCellSpacing(
                               ATableViewInfo, ARowIndex, actualSpacing))
                         : new TdxTableRowViewInfoNoCellSpacing(ATableViewInfo, ARowIndex);
  rows.SetItem(slot, row);
  return row;
}

// Makes the piece of ACell that lies in one part and enters it in each table row it covers there.
// Anchors are numbered from the part's top, and the piece covers the rows from ATopAnchorIndex up
// to but not including ABottomAnchorIndex: anchors 1 and 3 in a part with top row 4 mean rows 5
// and 6.
TdxTableCellViewInfo* TdxTableViewInfoManager::AddCellViewInfo(
    TdxTableViewInfo* AViewInfo, TdxTableCell* ACell, const TRect& ABounds, const TRect& ATextBounds,
    const TdxLayoutGridRectangle& AGridBounds, int32_t ATopAnchorIndex, int32_t ABottomAnchorIndex) {
  // The text bounds are given relative to the grid, so they are moved by the distance between the
  // grid's left edge and the cell's. With the grid at 40, text at 45 and the cell at 100, the text
  // starts at 105 and the offset is 60.
  const int32_t gridLeft = AGridBounds.Bounds.Left;
  auto* cell = new TdxTableCellViewInfo(AViewInfo, ACell, ABounds.Left, ABounds.Width(),
                                        ABounds.Left + ATextBounds.Left - gridLeft, ATextBounds.Width(),
                                        ABounds.Left - gridLeft, ATopAnchorIndex, ABottomAnchorIndex,
                                        AGridBounds.RowIndex, AGridBounds.RowSpan);
  AViewInfo->Cells().Add(cell);
  TdxTable* table = ACell->Table();
  for (int32_t anchor = ATopAnchorIndex; anchor < ABottomAnchorIndex; ++anchor) {
    const int32_t rowIndex = AViewInfo->TopRowIndex() + anchor;
    // A span may run past the table's last row; rows that do not exist get no view info.
    if (rowIndex < 0 || rowIndex >= table->Rows()->Count()) continue;
    TdxTableRowViewInfoBase* row =
        EnsureTableRowViewInfo(AViewInfo, table->Rows()->Items(rowIndex), rowIndex);
    // Each row's cells stay sorted by their left edge, whatever order the cells start in: a new one
    // goes after every cell not right of it; cells mostly come left to right, so usually at the end.
    TdxTableCellViewInfoCollection& cells = row->Cells();
    int32_t low = 0;
    int32_t high = cells.Count();
    if (high > 0 && cells.Items(high - 1)->Left() <= cell->Left()) low = high;
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (cells.Items(middle)->Left() <= cell->Left())
        low = middle + 1;
      else
        high = middle;
    }
    cells.Insert(low, cell);
  }
  return cell;
}

void TdxTableViewInfoManager::StartNextCell(TdxTableCell* ACell, const TRect& ABounds,
                                            const TRect& ATextBounds,
                                            const TdxLayoutGridRectangle& AGridBounds) {
  // A cell that continues a merge spans no rows of its own, and the layout passes over its text;
  // but where it lays one out all the same (a table or a restart that begins in it, a merge
  // continued with no first cell above it), the cell takes its own row, as FinishCurrentCell
  // finishes it: a cell of no rows has no row to go on from when its text reaches a column's end.
  TdxLayoutGridRectangle grid = AGridBounds;
  // Raised before the span is used, since a span of 0 would put the end separator on the start
  // separator and give the cell no row.
  grid.RowSpan = std::max(grid.RowSpan, 1);
  const int32_t rowIndex = grid.RowIndex;
  const int32_t rowSpan = grid.RowSpan;
  // The part where the cell's first row begins and the part where its last row ends bound the
  // pieces to be made. With parts of rows 0 to 4 and 4 to 8, a cell at row 3 spanning 3 rows
  // starts in the first part and ends, at separator 6, in the second.
  const int32_t firstIndex = GetTableViewInfoIndexByRowSeparatorStart(rowIndex);
  const int32_t lastIndex = GetTableViewInfoIndexByRowSeparatorEnd(rowIndex + rowSpan);
  if (firstIndex < 0 || lastIndex < firstIndex) TdxRichEditExceptions::RaiseInternalError();
  TdxTableViewInfo* first = FTableViewInfos.Items(firstIndex);
  const int32_t top = rowIndex - first->TopRowIndex();
  int32_t bottom = top + rowSpan;
  const int32_t lastAnchor = first->Anchors().Count() - 1;
  // The piece ends at the part's last separator when the table goes on. In the example the first
  // part has anchors 0 to 5, so the bottom of 6 is cut to 5. In the table's last part it is left
  // as it is, because anchors for rows still to come may not be there yet.
  if (bottom > lastAnchor && first->NextTableViewInfo()) bottom = lastAnchor;
  TdxTableCellViewInfo* current = AddCellViewInfo(first, ACell, ABounds, ATextBounds, grid, top, bottom);
  for (int32_t i = firstIndex + 1; i < lastIndex; ++i) {
    TdxTableViewInfo* middle = FTableViewInfos.Items(i);
    AddCellViewInfo(middle, ACell, ABounds, ATextBounds, grid, 0, middle->Anchors().Count() - 1);
  }
  if (lastIndex != firstIndex) {
    TdxTableViewInfo* last = FTableViewInfos.Items(lastIndex);
    // The last piece starts at the part's top and ends at the cell's own separator: in the
    // example, 3 + 3 - 4 = 2, which covers rows 4 and 5. Row 4 is split between the parts and so
    // appears in both.
    AddCellViewInfo(last, ACell, ABounds, ATextBounds, grid, 0, rowIndex + rowSpan - last->TopRowIndex());
  }
  // The first piece becomes current because the cell's text starts there; the later ones are taken
  // up by AfterMoveRowToNextColumn as the text reaches them.
  SetCurrentTableCellViewInfo(current);
}

// Stores the anchor in the part where the row below the separator begins. At the split between two
// parts that is the earlier one, so the later part's own top anchor is not overwritten.
void TdxTableViewInfoManager::SetRowSeparator(int32_t ARowSeparatorIndex,
                                              std::unique_ptr<TdxTableCellVerticalAnchor> AAnchor) {
  const int32_t index = GetTableViewInfoIndexByRowSeparatorStart(ARowSeparatorIndex);
  if (index < 0) TdxRichEditExceptions::RaiseInternalError();
  TdxTableViewInfo* viewInfo = FTableViewInfos.Items(index);
  viewInfo->Anchors().SetItem(ARowSeparatorIndex - viewInfo->TopRowIndex(), std::move(AAnchor));
}

void TdxTableViewInfoManager::SetRowSeparatorForCurrentTableViewInfo(
    int32_t ARowSeparatorIndex, std::unique_ptr<TdxTableCellVerticalAnchor> AAnchor) {
  TdxTableViewInfo* viewInfo = CurrentTableViewInfo();
  if (!viewInfo) TdxRichEditExceptions::RaiseInternalError();
  // Held to one slot past the existing anchors before the test. In a part with top row 4, two rows
  // and three anchors, separator 6 goes to slot 2, while separator 9 is cut to 7, whose slot 3
  // exceeds the two rows, and is dropped.
  const int32_t k = std::min(ARowSeparatorIndex, viewInfo->TopRowIndex() + viewInfo->Anchors().Count());
  // A separator beyond the view info's rows belongs to a later view info: the anchor is dropped.
  if (viewInfo->Rows().Count() < k - viewInfo->TopRowIndex()) return;
  viewInfo->Anchors().SetItem(k - viewInfo->TopRowIndex(), std::move(AAnchor));
}

TdxTableCellVerticalAnchor* TdxTableViewInfoManager::GetRowStartAnchor(int32_t ARowIndex) const {
  const int32_t index = GetTableViewInfoIndexByRowSeparatorStart(ARowIndex);
  if (index < 0) return nullptr;
  const TdxTableViewInfo* viewInfo = FTableViewInfos.Items(index);
  return viewInfo->Anchors().GetItem(ARowIndex - viewInfo->TopRowIndex());
}

TdxColumn* TdxTableViewInfoManager::GetRowStartColumn(int32_t ARowIndex) const {
  const int32_t index = GetTableViewInfoIndexByRowSeparatorStart(ARowIndex);
  return index < 0 ? nullptr : FTableViewInfos.Items(index)->Column();
}

TdxTableViewInfo* TdxTableViewInfoManager::GetRowStartTableViewInfo(const TdxTableRow* ATableRow) const {
  const int32_t index = GetTableViewInfoIndexByRowSeparatorStart(ATableRow->IndexInTable());
  return index < 0 ? nullptr : FTableViewInfos.Items(index);
}

int32_t TdxTableViewInfoManager::GetBottomCellRowSeparatorIndex(const TdxTableCell* ACurrentCell,
                                                                int32_t ARowSpan) {
  return ACurrentCell->RowIndex() + ARowSpan;
}

// Looks for the part where the cell ends, which need not be the current one. A separator not laid
// out yet falls to the last part.
TdxTableCellVerticalAnchor* TdxTableViewInfoManager::GetBottomCellAnchor(const TdxTableCell* ACurrentCell,
                                                                         int32_t ARowSpan) const {
  const int32_t separator = GetBottomCellRowSeparatorIndex(ACurrentCell, ARowSpan);
  const int32_t index = GetTableViewInfoIndexByRowSeparatorEnd(separator);
  if (index < 0) return nullptr;
  const TdxTableViewInfo* viewInfo = FTableViewInfos.Items(index);
  return viewInfo->Anchors().GetItem(separator - viewInfo->TopRowIndex());
}

// Unlike GetBottomCellAnchor, this looks in the current part alone and gives null if the cell ends
// above or below it.
const TdxTableCellVerticalAnchor* TdxTableViewInfoManager::GetCurrentTableViewInfoBottomCellAnchor(
    const TdxTableCell* ACurrentCell, int32_t ARowSpan) const {
  const TdxTableViewInfo* viewInfo = CurrentTableViewInfo();
  if (!viewInfo) return nullptr;
  // Computed in 64 bits and checked against both ends, as the separator can lie outside this part.
  const int64_t slot =
      static_cast<int64_t>(GetBottomCellRowSeparatorIndex(ACurrentCell, ARowSpan)) - viewInfo->TopRowIndex();
  return slot >= 0 && slot < viewInfo->Anchors().Count()
             ? viewInfo->Anchors().GetItem(static_cast<int32_t>(slot))
             : nullptr;
}

bool TdxTableViewInfoManager::IsBottomCellAnchorInCurrentTableViewInfo(const TdxTableCell* ACurrentCell,
                                                                       int32_t ARowSpan) const {
  return GetTableViewInfoIndexByRowSeparatorEnd(GetBottomCellRowSeparatorIndex(ACurrentCell, ARowSpan)) ==
         FCurrentTableViewInfoIndex;
}

// Without a current cell the top and bottom anchor indexes are both 0, so GetCurrentCellTop then
// gives the top of the current part.
int32_t TdxTableViewInfoManager::GetCurrentCellTopAnchorIndex() const {
  return FCurrentTableCellViewInfo ? FCurrentTableCellViewInfo->TopAnchorIndex() : 0;
}

int32_t TdxTableViewInfoManager::GetCurrentCellBottomAnchorIndex() const {
  return FCurrentTableCellViewInfo ? FCurrentTableCellViewInfo->BottomAnchorIndex() : 0;
}

int32_t TdxTableViewInfoManager::GetCurrentCellTop() const {
  const TdxTableViewInfo* viewInfo = CurrentTableViewInfo();
  const TdxTableCellVerticalAnchor* anchor =
      viewInfo ? viewInfo->Anchors().GetItem(GetCurrentCellTopAnchorIndex()) : nullptr;
  return anchor ? anchor->VerticalPosition() : 0;
}

int32_t TdxTableViewInfoManager::GetLastTableBottom() const {
  return FTableViewInfos.Empty() ? 0 : FTableViewInfos.Items(FTableViewInfos.Count() - 1)->GetTableBottom();
}

bool TdxTableViewInfoManager::IsCurrentCellViewInfoFirst() const {
  return FCurrentTableCellViewInfo && !FCurrentTableCellViewInfo->IsStartOnPreviousTableViewInfo();
}

bool TdxTableViewInfoManager::IsFirstContentInParentCell() const {
  const TdxTableViewInfo* viewInfo = CurrentTableViewInfo();
  return viewInfo && viewInfo->FirstContentInParentCell();
}

// True when nothing stands above the current cell in its top-level column: it is at the top of its
// part, its part is the first content where it stands, and the same holds for each enclosing
// table. One level that fails settles the answer.
bool TdxTableViewInfoManager::IsFirstTableRowViewInfoInColumn() const {
  if (GetCurrentCellTopAnchorIndex() > 0 || !IsFirstContentInParentCell()) return false;
  return FParentTableViewInfoManager ? FParentTableViewInfoManager->IsFirstTableRowViewInfoInColumn() : true;
}

void TdxTableViewInfoManager::SetCurrentCellHasContent() {
  // Called when the cell's first text row goes on to the next column: the part of the cell left
  // here holds nothing, and the table drops its row from this part when it completes instead of
  // keeping a part of no height.
  if (FCurrentTableCellViewInfo) FCurrentTableCellViewInfo->SetEmptyCell(true);
}

// Parts wholly at or after the invalid row are removed, and the part in which that row begins
// loses its rows from there on. With parts of rows 0 to 4 and 4 to 8 and first invalid row 2, the
// second part goes and the first keeps rows 0 and 1. A first invalid row equal to a part's top
// removes that part as well.
void TdxTableViewInfoManager::RemoveAllInvalidRowsOnColumnOverfull(int32_t AFirstInvalidRowIndex) {
  if (FTableViewInfos.Empty()) return;
  int32_t k = std::max(GetTableViewInfoIndexByRowSeparatorStart(AFirstInvalidRowIndex), 0);
  TdxTableViewInfo* keep = FTableViewInfos.Items(k);
  const bool trimKeep = AFirstInvalidRowIndex != keep->TopRowIndex();
  if (trimKeep) ++k;
  TdxTableCellColumnController* columns = CellColumnController();
  // Runs from the end because deleting by index would otherwise shift the parts still to come, and
  // because the column controller drops its latest column with each RemoveGeneratedColumn.
  for (int32_t i = FTableViewInfos.Count() - 1; i >= k; --i) {
    // The lists below may hold the last references.
    const TdxRefPtr<TdxTableViewInfo> held(FTableViewInfos.Items(i));
    TdxTableViewInfo* viewInfo = held.Get();
    // The text rows of its cells go with it: formatting lays them out again.
    if (TdxColumn* topLevel = viewInfo->TopLevelColumn()) topLevel->RemoveTableViewInfoWithContent(viewInfo);
    if (columns) columns->RemoveGeneratedTableViewInfo(viewInfo);
    if (viewInfo->ParentTableCellViewInfo()) viewInfo->ParentTableCellViewInfo()->RemoveInnerTable(viewInfo);
    if (viewInfo->PrevTableViewInfo()) viewInfo->PrevTableViewInfo()->SetNextTableViewInfo(nullptr);
    if (columns && (i > 0 || viewInfo->FirstContentInParentCell()))
      columns->RemoveGeneratedColumn(viewInfo->Column());
    FTableViewInfos.Delete(i);
    // Erased together with the view info, so that the bottoms keep matching the parts by index.
    FCurrentCellBottoms.erase(FCurrentCellBottoms.begin() + i);
  }
  // If keep itself was removed in the loop, trimKeep is false and the pointer is not read again.
  if (trimKeep && AFirstInvalidRowIndex > keep->TopRowIndex()) {
    keep->RemoveRowsFromIndex(AFirstInvalidRowIndex - keep->TopRowIndex());
    keep->SetNextTableViewInfo(nullptr);
  }
  // Becomes -1 if no part is left, which is the state from which AddTableViewInfo makes the next
  // part current.
  FCurrentTableViewInfoIndex = std::min(FCurrentTableViewInfoIndex, FTableViewInfos.Count() - 1);
  // The current cell may have belonged to a removed part or row, so the pointer must not survive
  // the removal; the column controller is told too.
  SetCurrentTableCellViewInfo(nullptr);
}

namespace {

// Whether the row of ACell, or the last row of the part APart, has an exact height: its lines may
// run on below it by design.
bool EndsInExactRow(const TdxTableCellViewInfo& ACell, const TdxTableViewInfo& APart,
                    const TdxTable& ATable) {
  const auto exact = [](const TdxTableRow* ARow) {
    return ARow != nullptr && ARow->Height().Type() == TdxHeightUnitType::Exact;
  };
  const int32_t last = APart.BottomRowIndex();
  return exact(ACell.Cell()->Row()) ||
         (last >= 0 && last < ATable.Rows()->Count() && exact(ATable.Rows()->Items(last)));
}

// The lowest bottom of the lines in APart's column of the cells that go on from it to the next part
// (those ending at its last anchor), nested tables' lines among them; INT32_MIN for none.
int32_t LowestLineGoingOn(const TdxTableViewInfo& APart, const TdxTable& ATable) {
  const TdxColumn* column = APart.TopLevelColumn();
  // A part with fewer than two anchors encloses no row, so no line can belong to it.
  const int32_t lastAnchor = APart.Anchors().Count() - 1;
  int32_t result = INT32_MIN;
  if (!column || lastAnchor < 1) return result;
  const TdxRowCollection& rows = column->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TdxRow& row = *rows.Items(r);
    if (row.Bounds().Bottom <= result) continue;
    // A line of a nested table belongs to a cell of that table, so the walk goes outwards through
    // the enclosing cells until it meets one of APart. Lines of other tables or of plain text in
    // the column end the walk without a match.
    for (const TdxTableCellViewInfo* cell = row.GetCellViewInfo(); cell != nullptr;
         cell = cell->TableViewInfo() ? cell->TableViewInfo()->ParentTableCellViewInfo() : nullptr)
      if (cell->TableViewInfo() == &APart) {
        if (cell->BottomAnchorIndex() == lastAnchor && !EndsInExactRow(*cell, APart, ATable))
          result = row.Bounds().Bottom;
        break;
      }
  }
  return result;
}

}  // namespace

// Brings the separators of the finished parts in line with their columns: first lower the end of a
// part the table goes on from to its remaining lines, then push down separators left above a row
// that overflows, and last cut the part's end to the column. The cut comes last, so neither
// earlier step can leave the final separator below the column.
void TdxTableViewInfoManager::FixColumnOverflow() {
  for (TdxTableViewInfo* viewInfo : FTableViewInfos) {
    TdxTableCellVerticalAnchor* last = viewInfo->Anchors().Last();
    if (!last || !viewInfo->Column()) continue;
    const int32_t bottom = viewInfo->Column()->Bounds().Bottom;
    // A part the table goes on from ends below the lines of the cells going on with it: a merge's
    // first cell laid out beside a cell of its row that had already gone on to the next column
    // keeps its lines here, below where the row's part was cut.
    if (viewInfo->NextTableViewInfo())
      last->SetVerticalPosition(
          std::max(last->VerticalPosition(), std::min(LowestLineGoingOn(*viewInfo, *FTable), bottom)));
    // A row ending below the column (under a top margin deeper than the page) is followed there by
    // separators not laid out, left at the column's top as the part's copy put them: they go down
    // to it, so that no row after it ends above its top, a merge's first cell above them with it.
    TdxTableCellVerticalAnchorCollection& anchors = viewInfo->Anchors();
    const TdxTableCellVerticalAnchor* above = nullptr;
    for (int32_t i = 0; i < anchors.Count(); ++i)
      if (TdxTableCellVerticalAnchor* anchor = anchors.GetItem(i)) {
        if (above && above->VerticalPosition() > bottom &&
            anchor->VerticalPosition() < above->VerticalPosition())
          anchor->SetVerticalPosition(above->VerticalPosition());
        // Missing anchors are skipped, so the comparison is with the nearest one above that
        // exists, and a lowered position carries on to the separators after it.
        above = anchor;
      }
    last->SetVerticalPosition(std::min(last->VerticalPosition(), bottom));
  }
}

// The cell column controller is kept in step, as it gives this cell to the rows it creates and
// hangs inner tables on it. Setting the field alone would leave new lines in the former cell.
void TdxTableViewInfoManager::SetCurrentTableCellViewInfo(TdxTableCellViewInfo* AValue) {
  FCurrentTableCellViewInfo = AValue;
  if (TdxTableCellColumnController* columns = CellColumnController()) columns->SetCurrentCellViewInfo(AValue);
}

// Null when no controller is set or it is of another kind, so callers test the result first.
TdxTableCellColumnController* TdxTableViewInfoManager::CellColumnController() const {
  return dynamic_cast<TdxTableCellColumnController*>(FColumnController.Get());
}

namespace {

// The boxes a table's widths measure its cells' content by: a paragraph's box collection as the
// layout keeps it, cut and measured first when it is not valid (the layout then finds it valid and
// keeps it). Without them every cell would measure empty and a table that takes its widths from
// its content would shrink to its cell margins.
TdxParagraphBoxesSource ParagraphBoxesMeasuredOnDemand(TdxPieceTable& APieceTable) {
  // One formatter is made on demand and used again for later paragraphs. It sits behind a shared
  // pointer because a lambda capturing a unique_ptr itself could not be copied. The piece table is
  // captured by reference and has to outlive the returned function.
  auto formatter = std::make_shared<std::unique_ptr<TdxParagraphCharacterFormatter>>();
  return [&APieceTable, formatter](int32_t AIndex,
                                   TdxBoxMeasurer* AMeasurer) -> const TdxSimpleParagraphBoxCollection* {
    if (!AMeasurer || AIndex < 0 || AIndex >= APieceTable.Paragraphs()->Count()) return nullptr;
    TdxParagraph& paragraph = *APieceTable.Paragraphs()->GetItem(AIndex);
    if (!paragraph.BoxCollection().IsValid())
      MeasureParagraphBoxes(paragraph, APieceTable, AMeasurer, *formatter, nullptr);
    return &paragraph.BoxCollection();
  };
}

}  // namespace

// Works out the column widths for the text area, stores them in FGridWidths and makes the table's
// first part. It has to run before cells are started, since these need a part to lie in. AMaxRight
// returns the width the grid was calculated for.
TdxTableViewInfo* TdxTableViewInfoManager::StartNewTable(TdxTable* ATable, const TdxTextArea& ATableTextArea,
                                                         int32_t& AMaxRight, bool AFirstContentInParentCell,
                                                         int32_t ARightCellMargin, int32_t ALeftOffset) {
  int32_t baseWidth = ATableTextArea.GetWidth();
  // The left offset is subtracted, so a negative one widens the table: 500 wide with an offset of
  // -5 and a right margin of 5 gives 510. The clamp keeps a large offset from making the width
  // negative.
  const int32_t maxWidth = static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(baseWidth) - ALeftOffset + ARightCellMargin, 0, INT32_MAX));
  if (!FParentTableViewInfoManager && !FRowsController->MatchHorizontalTableIndentsToTextEdge())
    baseWidth = maxWidth;
  AMaxRight = baseWidth;
  TdxTableWidthsCalculator widths(ATable->PieceTable(), FRowsController->ColumnController()->Measurer(),
                                  maxWidth, ParagraphBoxesMeasuredOnDemand(*ATable->PieceTable()));
  // Shared from the outermost manager, so that a nested table measured for its parent's widths
  // need not be measured again at a deeper level.
  widths.SetNestedTableWidthsCache(&TopLevelTableViewInfoManager()->FNestedTableWidths);
  std::unique_ptr<TdxTableGridCalculator> calculator =
      FRowsController->CreateTableGridCalculator(ATable->DocumentModel(), &widths, maxWidth);
  std::unique_ptr<TdxTableGrid> ownedGrid;
  // The grid may live in the table's layout cache: only its widths are kept here.
  const TdxTableGrid* grid = calculator->CalculateTableGrid(ATable, baseWidth, ownedGrid);
  FGridWidths.clear();
  if (grid) {
    int64_t total = 0;
    for (int32_t i = 0; i < grid->Columns().Count(); ++i) {
      FGridWidths.push_back(LayoutLength(grid->Columns().Get(i)->Width()));
      // A column of width 0 counts as 1, matching the least width the scaling below gives, so that
      // the sum agrees with what is scaled.
      total += std::max(FGridWidths.back(), 1);
    }
    // A table wider than the layout's longest length (cells of any width a file gives) keeps its
    // columns in proportion within it, so that the positions summed from them stay in range.
    if (total > MaxLayoutLength)
      for (int32_t& width : FGridWidths)
        width =
            static_cast<int32_t>(std::max<int64_t>(1, int64_t{std::max(width, 1)} * MaxLayoutLength / total));
  }
  TdxTableViewInfo* first = CreateTableViewInfo(0, AFirstContentInParentCell, nullptr);
  FCurrentTableViewInfoIndex = FTableViewInfos.Count() - 1;
  return first;
}

// Makes a part in the rows controller's current column and enters it in the top-level column, in
// the enclosing cell if there is one, and in this manager. For a nested table the current column
// is a cell's column, and the top-level one is reached through the chain of cell column
// controllers.
TdxTableViewInfo* TdxTableViewInfoManager::CreateTableViewInfo(
    int32_t ATopRowIndex, bool AFirstContentInParentCell,
    std::unique_ptr<TdxVerticalBorderPositions> APositions) {
  TdxColumn* column = FRowsController->CurrentColumn();
  auto* outer = dynamic_cast<TdxTableCellColumnController*>(FRowsController->ColumnController());
  TdxColumn* topLevel = outer ? outer->GetTopLevelColumn() : column;
  if (!column || !topLevel) TdxRichEditExceptions::RaiseInternalError();
  // Held until the lists below own it.
  const auto held =
      TdxRefPtr<TdxTableViewInfo>::Make(FTable, topLevel, column, std::move(APositions), ATopRowIndex,
                                        GetParentTableCellViewInfo(), AFirstContentInParentCell);
  TdxTableViewInfo* viewInfo = held.Get();
  AssociatePageFloatingObjectsLayout(viewInfo);
  topLevel->Tables().Add(viewInfo);
  if (TdxTableCellViewInfo* parentCell = GetParentTableCellViewInfo()) parentCell->AddInnerTable(viewInfo);
  AddTableViewInfo(viewInfo);
  return viewInfo;
}

TdxTableCellViewInfo* TdxTableViewInfoManager::GetParentTableCellViewInfo() const {
  return FParentTableViewInfoManager ? FParentTableViewInfoManager->CurrentTableCellViewInfo() : nullptr;
}

// Makes the page's floating objects those of the page on which the part stands, so that text laid
// out after a return to an earlier part flows around the right objects. A part without an
// associated layout leaves the page controller as it is.
void TdxTableViewInfoManager::UpdatePageFloatingObjectsLayout(TdxTableViewInfo* ATableViewInfo) {
  if (!FPageController || !ATableViewInfo || !ATableViewInfo->AssociatedFloatingObjectsLayout()) return;
  FPageController->SetFloatingObjectsLayout(
      static_cast<TdxFloatingObjectsLayout*>(ATableViewInfo->AssociatedFloatingObjectsLayout()));
}

void TdxTableViewInfoManager::AssociatePageFloatingObjectsLayout(TdxTableViewInfo* ATableViewInfo) const {
  // Only the parts of a top-level table stand on pages of their own.
  if (FParentTableViewInfoManager || !FPageController) return;
  ATableViewInfo->SetAssociatedFloatingObjectsLayout(FPageController->FloatingObjectsLayout());
}

// Makes the cell current here and its enclosing cells current in the outer managers, each with the
// part that holds it. The recursion ends at the outermost table, which also switches the floating
// objects. Passing null clears the current cell of this level and goes no further.
void TdxTableViewInfoManager::SelectCellViewInfo(TdxTableCellViewInfo* ACellViewInfo) {
  SetCurrentTableCellViewInfo(ACellViewInfo);
  if (!ACellViewInfo) return;
  const int32_t index = FTableViewInfos.IndexOf(ACellViewInfo->TableViewInfo());
  // A cell whose part is not in this manager's list leaves the current part unchanged.
  if (index >= 0) FCurrentTableViewInfoIndex = index;
  if (FParentTableViewInfoManager)
    FParentTableViewInfoManager->SelectCellViewInfo(
        ACellViewInfo->TableViewInfo()->ParentTableCellViewInfo());
  else
    UpdatePageFloatingObjectsLayout(ACellViewInfo->TableViewInfo());
}

// Moves the column controllers to the column of the given part, outer tables included, but leaves
// the current cells alone; SelectCellViewInfo does that half of the work.
void TdxTableViewInfoManager::SelectTableViewInfo(TdxTableViewInfo* ATableViewInfo) {
  if (!ATableViewInfo) return;
  if (TdxTableCellColumnController* columns = CellColumnController())
    columns->SetCurrentParentColumn(ATableViewInfo->Column());
  if (FParentTableViewInfoManager) {
    if (TdxTableCellViewInfo* parentCell = ATableViewInfo->ParentTableCellViewInfo())
      FParentTableViewInfoManager->SelectTableViewInfo(parentCell->TableViewInfo());
  } else {
    UpdatePageFloatingObjectsLayout(ATableViewInfo);
  }
}

// Goes back to the part where the cell's row begins, as the cell before may have run on several
// columns further. The enclosing cell must be selected before the columns are moved, so that the
// outer tables stand at the same place as this part. StartNextCell comes after this call.
void TdxTableViewInfoManager::BeforeStartNextCell(TdxTableCell*, const TdxLayoutGridRectangle& AGridBounds) {
  const int32_t index = GetTableViewInfoIndexByRowSeparatorStart(AGridBounds.RowIndex);
  if (index < 0) TdxRichEditExceptions::RaiseInternalError();
  FCurrentTableViewInfoIndex = index;
  TdxTableViewInfo* viewInfo = FTableViewInfos.Items(index);
  if (FParentTableViewInfoManager)
    FParentTableViewInfoManager->SelectCellViewInfo(viewInfo->ParentTableCellViewInfo());
  SelectTableViewInfo(viewInfo);
}

std::unique_ptr<TdxHorizontalCellBordersInfoList> TdxTableViewInfoManager::CloneAnchorCellBorders(
    const TdxTableCellVerticalAnchor* AAnchor) const {
  return AAnchor ? TdxHorizontalCellBordersInfoList::Clone(AAnchor->CellBorders()) : nullptr;
}

namespace {

// The index of the cell of the row whose left is ALeft, else of the first one right of it.
int32_t FindCellByLeft(const TdxTableRowViewInfoBase* ARow, int32_t ALeft) {
  if (!ARow) return -1;
  // The flag is dropped on purpose: an exact match and the insertion place are both usable, and
  // CellAt turns a place past the end into null.
  bool found = false;
  return detail_table_view_info::BinarySearch(ARow->Cells(), TdxTableCellLeftComparable(ALeft), found);
}

TdxTableCellViewInfo* CellAt(const TdxTableRowViewInfoBase* ARow, int32_t AIndex) {
  if (!ARow || AIndex < 0 || AIndex >= ARow->Cells().Count()) return nullptr;
  return ARow->Cells().Items(AIndex);
}

// The part of ACell in ARow, found by its left edge: cells of no width share their left edge with
// their neighbour, so that the edge alone may name the cell beside the one that goes on.
TdxTableCellViewInfo* CellPartAt(const TdxTableRowViewInfoBase* ARow, const TdxTableCell* ACell,
                                 int32_t ALeft) {
  const int32_t index = FindCellByLeft(ARow, ALeft);
  TdxTableCellViewInfo* found = CellAt(ARow, index);
  if (!found) return nullptr;
  const TdxTableCellViewInfoCollection& cells = ARow->Cells();
  // The search may land on any of several cells with equal left edges, so the run is walked both
  // ways from there to find the piece of ACell. If none belongs to it, the cell first found is
  // returned.
  for (int32_t i = index; i >= 0 && cells.Items(i)->Left() == found->Left(); --i)
    if (cells.Items(i)->Cell() == ACell) return cells.Items(i);
  for (int32_t i = index + 1; i < cells.Count() && cells.Items(i)->Left() == found->Left(); ++i)
    if (cells.Items(i)->Cell() == ACell) return cells.Items(i);
  return found;
}

int32_t ColumnLeft(const TdxTableViewInfo* AViewInfo) {
  return AViewInfo->Column() ? AViewInfo->Column()->Bounds().Left : 0;
}

}  // namespace

// Enters the piece in each row it covers and passes over rows that hold it already, so it may be
// called again after the piece has grown, as is done when a part gains rows at its top.
void TdxTableViewInfoManager::InsertCellViewInfoIntoRows(TdxTableViewInfo* AViewInfo,
                                                         TdxTableCellViewInfo* ACell) {
  TdxTable* table = FTable;
  for (int32_t anchor = ACell->TopAnchorIndex(); anchor < ACell->BottomAnchorIndex(); ++anchor) {
    const int32_t rowIndex = AViewInfo->TopRowIndex() + anchor;
    if (rowIndex < 0 || rowIndex >= table->Rows()->Count()) continue;
    TdxTableCellViewInfoCollection& cells =
        EnsureTableRowViewInfo(AViewInfo, table->Rows()->Items(rowIndex), rowIndex)->Cells();
    // Cells mostly come left to right: one right of the row's last goes at its end unsearched.
    if (cells.Count() == 0 || cells.Items(cells.Count() - 1)->Left() < ACell->Left()) {
      cells.Add(ACell);
      continue;
    }
    if (HoldsCell(cells, *ACell)) continue;
    // Each row keeps its cells by left edge, whatever the order in which they start.
    bool found = false;
    cells.Insert(
        detail_table_view_info::BinarySearch(cells, TdxTableCellLeftComparable(ACell->Left()), found), ACell);
  }
}

// Makes the piece of a cell that goes on at the top of ATarget, hence its top anchor of 0. The
// start row and span are copied unchanged, so the piece still describes the whole cell. ADeltaLeft
// carries the left edge over from the old column to the new one.
void TdxTableViewInfoManager::AddContinuationCellViewInfo(TdxTableViewInfo* ATarget,
                                                          TdxTableCellViewInfo* ASource, int32_t ADeltaLeft,
                                                          int32_t ABottomAnchorIndex) {
  auto* cell =
      new TdxTableCellViewInfo(ATarget, ASource->Cell(), ASource->Left() + ADeltaLeft, ASource->Width(),
                               ASource->TextLeft(), ASource->TextWidth(), ASource->TextOffset(), 0,
                               ABottomAnchorIndex, ASource->StartRowIndex(), ASource->RowSpan());
  ATarget->Cells().Add(cell);
  InsertCellViewInfoIntoRows(ATarget, cell);
}

// Used when a cell goes on into a part that another cell of its row opened with a later row.
// ATarget is made to start at row AStart - 1 of ASource, and ASource is cut to end with that row.
// For four source rows and AStart 2, the target gains two rows in front, and the source keeps rows
// 0 and 1.
void TdxTableViewInfoManager::SplitIntoExistingTableViewInfo(TdxTableViewInfo* ASource,
                                                             TdxTableViewInfo* ATarget, int32_t AStart,
                                                             int32_t AOldBottom) {
  const int32_t rowCount = ASource->Rows().Count();
  const int32_t lastAnchor = ASource->Anchors().Count() - 1;
  // The target has to begin with the source's last row, the one split between them; the shift
  // below is worked out from that.
  if (AStart < 1 || AStart > rowCount || ATarget->TopRowIndex() != ASource->TopRowIndex() + rowCount - 1)
    TdxRichEditExceptions::RaiseInternalError();
  const int32_t shift = rowCount - AStart;
  const int32_t sourceTop = ASource->TopRowIndex();
  // The cells that went on into the target before this one cover its new rows too.
  std::vector<TdxTableCellViewInfo*> formerFirstRow;
  if (TdxTableRowViewInfoBase* first = ATarget->Rows().First())
    for (TdxTableCellViewInfo* cell : first->Cells()) formerFirstRow.push_back(cell);
  // Their lines stand under the target's top indent: the part keeps it, not the deeper one of
  // the row now going on above them, under which they would start above their cells' parts.
  const TdxTableCellVerticalAnchor* formerTop = ATarget->Anchors().GetItem(0);
  const int32_t formerIndent =
      formerTop && !formerFirstRow.empty() ? formerTop->BottomTextIndent() : INT32_MAX;
  // Rows and anchors have to move by the same amount and the top row index has to follow, or slots
  // would no longer match table rows. With source top row 10, four rows and AStart 2, the target's
  // top goes from 13 to 11, and its former slot 0 becomes slot 2, still row 13.
  ATarget->Rows().ShiftForward(shift);
  ATarget->Anchors().ShiftForward(0, shift);
  ATarget->SetTopRowIndex(sourceTop + AStart - 1);
  for (int32_t r = AStart - 1; r < rowCount - 1; ++r)
    EnsureTableRowViewInfo(ATarget, FTable->Rows()->Items(sourceTop + r), sourceTop + r);
  // Fills the separators between the new top and the moved anchors. In the example just source
  // separator 2 is copied, to slot 1 of the target. Position 0 is a placeholder until the rows are
  // laid out there.
  for (int32_t k = AStart; k < rowCount - 1; ++k)
    if (const TdxTableCellVerticalAnchor* anchor = ASource->Anchors().GetItem(k))
      ATarget->Anchors().SetItem(k - AStart + 1, anchor->CloneWithNewVerticalPosition(0));
  // The borders come from the separator above the split row, so the continued row shows the same
  // top line in the new column.
  const TdxTableCellVerticalAnchor* above = ASource->Anchors().GetItem(AStart - 1);
  ATarget->Anchors().SetItem(
      0, std::make_unique<TdxTableCellVerticalAnchor>(
             ATarget->Column() ? ATarget->Column()->Bounds().Top : 0,
             std::min(above ? above->BottomTextIndent() : 0, formerIndent), CloneAnchorCellBorders(above)));
  for (TdxTableCellViewInfo* cell : formerFirstRow) {
    cell->SetTopAnchorIndexToLastAnchor();
    cell->ShiftBottom(shift);
    InsertCellViewInfoIntoRows(ATarget, cell);
  }
  // Copied to a list of its own, since the rows that hold these cells are changed and removed
  // further down.
  std::vector<TdxTableCellViewInfo*> splitRow;
  if (TdxTableRowViewInfoBase* row = ASource->Rows().Items(AStart - 1))
    for (TdxTableCellViewInfo* cell : row->Cells()) splitRow.push_back(cell);
  const int32_t deltaLeft = ColumnLeft(ATarget) - ColumnLeft(ASource);
  for (TdxTableCellViewInfo* cell : splitRow) {
    // For a cell ending above the split there is nothing to carry on. One that ended at the
    // source's last anchor already has a piece in the target, from formerFirstRow, and gets none
    // here; a cell ending in between needs a new one. With AStart 2, a bottom of 3 becomes 3 - 2 +
    // 1 = 2 in the target.
    if (cell->BottomAnchorIndex() < AStart) continue;
    if (cell->BottomAnchorIndex() < lastAnchor) {
      AddContinuationCellViewInfo(ATarget, cell, deltaLeft, cell->BottomAnchorIndex() - AStart + 1);
    } else if (cell->BottomAnchorIndex() != lastAnchor) {
      TdxRichEditExceptions::RaiseInternalError();
    }
    // Brings the bottom to AStart, the source's new last separator; it must not point at anchors
    // that are removed below.
    cell->ShiftBottom(AStart - cell->BottomAnchorIndex());
  }
  // The source part ends no higher than it did: a cell that went on first (a merge's first cell
  // from its last row) set its bottom below its lines there, which stay on that page.
  const TdxTableCellVerticalAnchor* formerBottom = ASource->Anchors().GetItem(lastAnchor);
  const int32_t bottom = formerBottom ? std::max(AOldBottom, formerBottom->VerticalPosition()) : AOldBottom;
  // With AStart rows left, the part needs AStart + 1 anchors, so the anchors from AStart + 1 on
  // go, and the one at AStart is replaced by the new bottom.
  ASource->Rows().RemoveRows(AStart, rowCount - AStart);
  ASource->Anchors().RemoveAnchors(AStart + 1, lastAnchor - AStart);
  ASource->Anchors().SetItem(
      AStart, std::make_unique<TdxTableCellVerticalAnchor>(bottom, 0, CloneAnchorCellBorders(above)));
}

// The height at which text starts in the enclosing cell, or INT32_MIN when there is no such cell
// in the given column, so that a maximum taken with it is left unchanged.
int32_t TdxTableViewInfoManager::ParentCellTextTop(const TdxColumn* ATopLevelColumn) const {
  const TdxTableCellViewInfo* parent = GetParentTableCellViewInfo();
  const TdxTableViewInfo* part = parent ? parent->TableViewInfo() : nullptr;
  if (!part || part->TopLevelColumn() != ATopLevelColumn) return INT32_MIN;
  const TdxTableCellVerticalAnchor* anchor = part->Anchors().GetItem(parent->TopAnchorIndex());
  return anchor ? platform::SaturateToInt32(int64_t{anchor->VerticalPosition()} + anchor->BottomTextIndent())
                : INT32_MIN;
}

// Called after the cell column controller has moved to the next column; carries the current cell
// over to it. The part there is either found, extended upwards or newly made, and the line being
// built is then placed at its top. Returns true if the cell already had a piece in that column.
bool TdxTableViewInfoManager::AfterMoveRowToNextColumn(bool ACellEmpty) {
  TdxTableCellColumnController* columns = CellColumnController();
  TdxTableViewInfo* old = CurrentTableViewInfo();
  TdxTableCellViewInfo* current = FCurrentTableCellViewInfo;
  if (!columns || !old || !current) TdxRichEditExceptions::RaiseInternalError();
  // Both values belong to the part being left and have to be taken before the current index
  // changes.
  const int32_t oldBottom = CurrentCellBottom();
  const int32_t oldIndex = FCurrentTableViewInfoIndex;
  bool partExisted = false;
  if (TdxTableViewInfo* existing = columns->GetCurrentGeneratedTableViewInfo()) {
    // Another cell of the row went on into this column first.
    FCurrentTableViewInfoIndex = FTableViewInfos.IndexOf(existing);
    if (FCurrentTableViewInfoIndex < 0) TdxRichEditExceptions::RaiseInternalError();
    TopLevelTableViewInfoManager()->UpdatePageFloatingObjectsLayout(existing);
    TdxTableCellViewInfo* found = nullptr;
    // Searched from the end, as the pieces added last are the likeliest to be the ones that just
    // went on.
    for (int32_t i = existing->Cells().Count() - 1; i >= 0 && !found; --i)
      if (existing->Cells().Items(i)->Cell() == current->Cell()) found = existing->Cells().Items(i);
    if (found) {
      partExisted = true;
      SetCurrentTableCellViewInfo(found);
      if (TdxTableCellVerticalAnchor* last = old->Anchors().Last())
        last->SetVerticalPosition(std::max(last->VerticalPosition(), oldBottom));
    } else {
      const int32_t left = current->Left();
      SplitIntoExistingTableViewInfo(old, existing, current->BottomAnchorIndex(), oldBottom);
      TdxTableRowViewInfoBase* first = existing->Rows().First();
      SetCurrentTableCellViewInfo(
          CellPartAt(first, current->Cell(), left + ColumnLeft(existing) - ColumnLeft(old)));
    }
  } else {
    // A cell with no line on the page it leaves goes on whole, from its own first row: a merge's
    // first cell spans the rows it merges, and starting at its last one would place its text
    // under that row's top indent. A cell that has lines here goes on from its last row, the rows
    // beside its text staying on this page.
    const int32_t b = ACellEmpty ? current->TopAnchorIndex() + 1 : current->BottomAnchorIndex();
    if (b < 1 || b > old->Rows().Count()) TdxRichEditExceptions::RaiseInternalError();
    const TdxVerticalBorderPositions* positions = old->VerticalBorderPositions();
    auto copy = positions ? std::make_unique<TdxVerticalBorderPositions>(positions->InitialPositions(),
                                                                         positions->AlignedPosition())
                          : nullptr;
    auto held = TdxRefPtr<TdxTableViewInfo>::Make(
        FTable, columns->GetTopLevelColumn(), columns->CurrentGeneratedColumn(), std::move(copy),
        old->TopRowIndex() + b - 1, GetParentTableCellViewInfo(), true);
    TdxTableViewInfo* viewInfo = held.Get();
    AssociatePageFloatingObjectsLayout(viewInfo);
    columns->Parent()->AddInnerTable(viewInfo);
    // The offsets are copied rather than worked out again, so that the table keeps its place
    // relative to the column on the following pages.
    viewInfo->SetLeftOffset(old->LeftOffset());
    viewInfo->SetModelRelativeIndent(old->ModelRelativeIndent());
    viewInfo->SetTextAreaOffset(old->LeftOffset());
    AddTableViewInfo(viewInfo);
    if (viewInfo->TopLevelColumn()) viewInfo->TopLevelColumn()->Tables().Add(viewInfo);
    columns->SetGeneratedTableViewInfo(columns->CurrentColumnIndex(), viewInfo);
    // The lists hold the part from here on.
    held.Reset();
    const int32_t rowCount = old->Rows().Count();
    // Copied before the rows change hands: the loops below clear and move the lists in which these
    // cells stand.
    std::vector<TdxTableCellViewInfo*> splitRow;
    if (TdxTableRowViewInfoBase* row = old->Rows().Items(b - 1))
      for (TdxTableCellViewInfo* cell : row->Cells()) splitRow.push_back(cell);
    EnsureTableRowViewInfo(viewInfo, FTable->Rows()->Items(old->TopRowIndex() + b - 1),
                           old->TopRowIndex() + b - 1);
    // The rows below hold only cells of the split row that span them (the layout has not reached
    // them): they go on with the table as they stand, their cells replaced by those cells' parts
    // here, rather than made anew for each part that a merge down a long table goes on to.
    bool reached = false;
    for (int32_t r = b; r < rowCount && !reached; ++r)
      if (const TdxTableRowViewInfoBase* row = old->Rows().Items(r))
        for (const TdxTableCellViewInfo* cell : row->Cells())
          reached = reached || std::find(splitRow.begin(), splitRow.end(), cell) == splitRow.end();
    if (reached) {
      for (int32_t r = b; r < rowCount; ++r)
        EnsureTableRowViewInfo(viewInfo, FTable->Rows()->Items(old->TopRowIndex() + r),
                               old->TopRowIndex() + r);
    } else if (b < rowCount) {
      for (int32_t r = b; r < rowCount; ++r)
        if (TdxTableRowViewInfoBase* row = old->Rows().Items(r)) {
          // Cleared before the move, since these cells belong to the old part;
          // AddContinuationCellViewInfo puts their new pieces into the same rows afterwards.
          row->Cells().Clear();
          row->SetTableViewInfo(viewInfo);
        }
      old->Rows().MoveTailTo(b, viewInfo->Rows());
    }
    const int32_t lastAnchor = old->Anchors().Count() - 1;
    // Separator k of the old part becomes k - b + 1 in the new one: with b = 4, the separator
    // below the split row goes from 4 to 1. The positions start at 0 and are set as the rows get
    // laid out.
    for (int32_t k = b; k <= lastAnchor; ++k)
      if (const TdxTableCellVerticalAnchor* anchor = old->Anchors().GetItem(k))
        viewInfo->Anchors().SetItem(k - b + 1, anchor->CloneWithNewVerticalPosition(0));
    const TdxTableCellVerticalAnchor* above = old->Anchors().GetItem(b - 1);
    // A nested table starts no higher than the text of the enclosing cell's part, whose own
    // separator and top indent stand above it in the same column.
    const int32_t top = std::max(viewInfo->Column() ? viewInfo->Column()->Bounds().Top : 0,
                                 ParentCellTextTop(viewInfo->TopLevelColumn()));
    viewInfo->Anchors().SetItem(
        0, std::make_unique<TdxTableCellVerticalAnchor>(top, above ? above->BottomTextIndent() : 0,
                                                        CloneAnchorCellBorders(above)));
    const int32_t deltaLeft = ColumnLeft(viewInfo) - ColumnLeft(old);
    for (TdxTableCellViewInfo* cell : splitRow) {
      // A cell over anchors 1 to 4 split at b = 2 gets a bottom of 4 - 2 + 1 = 3 in the new part,
      // three rows with the split one counted. The piece left behind ends at b.
      AddContinuationCellViewInfo(viewInfo, cell, deltaLeft, std::max(1, cell->BottomAnchorIndex() - b + 1));
      cell->ShiftBottom(b - cell->BottomAnchorIndex());
    }
    // After a moved tail the count here is 0; rows remain to be removed just when they were kept
    // because the layout had reached them.
    old->Rows().RemoveRows(b, old->Rows().Count() - b);
    if (lastAnchor > b) old->Anchors().RemoveAnchors(b + 1, lastAnchor - b);
    // The part left here ends below every line it keeps: a cell of the row finished here before
    // this one went on (its line stands lower than the moving cell's, which may have none here),
    // and, in a top-level table, the lines that fitted here of a merge's first cell beside it,
    // not finished yet as the merge runs on into the rows below.
    const TdxTableCellVerticalAnchor* finished = old->Anchors().GetItem(b);
    int32_t partBottom = finished ? std::max(finished->VerticalPosition(), oldBottom) : oldBottom;
    if (!FParentTableViewInfoManager && old->Column())
      if (const TdxTablesController* tables = FRowsController->TablesController())
        partBottom =
            std::max(partBottom, std::min(tables->FittedBottom(oldIndex), old->Column()->Bounds().Bottom));
    old->Anchors().SetItem(
        b, std::make_unique<TdxTableCellVerticalAnchor>(partBottom, 0, CloneAnchorCellBorders(above)));
    FCurrentTableViewInfoIndex = FTableViewInfos.Count() - 1;
    // The piece is looked up in the first row by its left edge in the new column: with column
    // lefts 50 and 400, a cell at 60 is looked for at 410.
    SetCurrentTableCellViewInfo(
        CellPartAt(viewInfo->Rows().First(), current->Cell(), current->Left() + deltaLeft));
  }
  if (!FCurrentTableCellViewInfo) TdxRichEditExceptions::RaiseInternalError();
  const TdxTableViewInfo* viewInfo = CurrentTableViewInfo();
  const TdxTableCellVerticalAnchor* anchor =
      viewInfo->Anchors().GetItem(FCurrentTableCellViewInfo->TopAnchorIndex());
  TdxRow* row = FRowsController->CurrentRow();
  if (anchor && row) {
    const TRect bounds = row->Bounds();
    // The line moves to the new part at its old height, below the separator's indent and its own
    // spacing. With the separator at 100, an indent of 3, a spacing of 10 and a height of 20, it
    // takes 113 to 133. The horizontal position is worked out again afterwards, as it has to see
    // the new bounds.
    const int32_t top = anchor->VerticalPosition() + anchor->BottomTextIndent() + row->SpacingBefore();
    row->SetBounds(TRect{bounds.Left, top, bounds.Right, top + bounds.Height()});
    FRowsController->HorizontalPositionController()->OnCurrentRowHeightChanged(false);
    FRowsController->HorizontalPositionController()->SetCurrentRowInitialHorizontalPosition();
  }
  return partExisted;
}

// Returns the enclosing manager to the cell and part in which the nested table ended, so that the
// text after it goes on there. Nothing is done before a restart, for a top-level table, or for a
// table with no parts.
void TdxTableViewInfoManager::LeaveCurrentTable(bool ABeforeRestart) {
  if (ABeforeRestart || !FParentTableViewInfoManager || FTableViewInfos.Empty()) return;
  TdxTableCellViewInfo* parentCell =
      FTableViewInfos.Items(FTableViewInfos.Count() - 1)->ParentTableCellViewInfo();
  if (!parentCell) return;
  FParentTableViewInfoManager->SelectCellViewInfo(parentCell);
  FParentTableViewInfoManager->SelectTableViewInfo(parentCell->TableViewInfo());
}

// TdxTableCellColumn

TdxTableCellColumn::TdxTableCellColumn(TdxColumn* AParent, TdxTableCell* ACell)
    : FParent(AParent), FCell(ACell), FHeldParent(AParent) {}

// The list of own rows is given up before the parent column whose rows it was filled from.
TdxTableCellColumn::~TdxTableCellColumn() {
  FOwnRows.reset();
  ReleaseParent();
}

// Drops just the counted reference; the plain FParent pointer stays as it was and no longer keeps
// the column alive.
void TdxTableCellColumn::ReleaseParent() { FHeldParent.Reset(); }

// Built anew from the parent column at each call, by the cell that each line names, so the result
// reflects the lines present now. The next call replaces the list, and a reference kept from an
// earlier one is then dangling. Lines of nested tables name their own cells and are not included.
TdxRowCollection& TdxTableCellColumn::GetOwnRows() {
  FOwnRows = std::make_unique<TdxRowCollection>();
  TdxRowCollection& rows = FParent->Rows();
  for (int32_t i = 0; i < rows.Count(); ++i) {
    TdxRow* row = rows.Items(i);
    const TdxTableCellViewInfo* cell = row ? row->GetCellViewInfo() : nullptr;
    if (cell && cell->Cell() == FCell) FOwnRows->Add(row);
  }
  return *FOwnRows;
}

// TdxTableCellColumnController

TdxTableCellColumnController::TdxTableCellColumnController(TdxCustomColumnController* AParent,
                                                           TdxTableCell* ACurrentCell, int32_t AWidth,
                                                           int32_t ATop, int32_t ALeft,
                                                           TdxColumn* ACurrentParentColumn)
    : FParent(AParent), FCurrentCell(ACurrentCell), FLeft(ALeft), FTop(ATop), FWidth(AWidth) {
  FParent->AddChild(this);
  FAttached = true;
  // Generated columns and generated parts are parallel lists, one entry per parent column reached.
  // The column has to be listed before SetCurrentParentColumn, which raises an error for one it
  // cannot find.
  FGeneratedColumns.push_back(ACurrentParentColumn);
  FGeneratedTableViewInfo.push_back(nullptr);
  SetCurrentParentColumn(ACurrentParentColumn);
}

// Takes the controller off its parent's list once; the flag turns a repeated call into a no-op.
void TdxTableCellColumnController::Detach() {
  if (!FAttached) return;
  FAttached = false;
  FParent->RemoveChild(this);
}

TdxTableCellColumnController::~TdxTableCellColumnController() {
  FLastCreatedRow.Reset();
  // A nested table's view info lists its cell column among the parent column's children: the
  // column stops holding its parent, or the two would keep each other alive.
  for (TdxColumn* column : FCellColumns)
    if (auto* cellColumn = dynamic_cast<TdxTableCellColumn*>(column)) cellColumn->ReleaseParent();
  FCellColumns.Clear();
  FParent.Reset();
}

TdxColumn* TdxTableCellColumnController::CurrentGeneratedColumn() const {
  if (FCurrentColumnIndex < 0 || FCurrentColumnIndex >= static_cast<int32_t>(FGeneratedColumns.size()))
    return nullptr;
  return FGeneratedColumns[static_cast<size_t>(FCurrentColumnIndex)];
}

// Follows the chain of cell controllers outwards. The outermost one's generated columns are the
// columns of the page itself, so its current one is the answer.
TdxColumn* TdxTableCellColumnController::GetTopLevelColumn() const {
  if (auto* outer = dynamic_cast<TdxTableCellColumnController*>(FParent.Get()))
    return outer->GetTopLevelColumn();
  return CurrentGeneratedColumn();
}

// The part already opened in the current column, or null if no cell has gone on there yet;
// AfterMoveRowToNextColumn chooses between joining and splitting by this.
TdxTableViewInfo* TdxTableCellColumnController::GetCurrentGeneratedTableViewInfo() const {
  if (FCurrentColumnIndex < 0 || FCurrentColumnIndex >= static_cast<int32_t>(FGeneratedTableViewInfo.size()))
    return nullptr;
  return FGeneratedTableViewInfo[static_cast<size_t>(FCurrentColumnIndex)];
}

void TdxTableCellColumnController::SetGeneratedTableViewInfo(int32_t AColumnIndex,
                                                             TdxTableViewInfo* AViewInfo) {
  if (AColumnIndex < 0) TdxRichEditExceptions::RaiseInternalError();
  if (static_cast<size_t>(AColumnIndex) >= FGeneratedTableViewInfo.size())
    FGeneratedTableViewInfo.resize(static_cast<size_t>(AColumnIndex) + 1, nullptr);
  FGeneratedTableViewInfo[static_cast<size_t>(AColumnIndex)] = AViewInfo;
}

// Also gives the cell to the line created last: when a cell goes on to the next column, the line
// being built moves along and has to name the new piece.
void TdxTableCellColumnController::SetCurrentCellViewInfo(TdxTableCellViewInfo* AValue) {
  FCurrentCellViewInfo = AValue;
  if (auto* row = dynamic_cast<TdxTableCellRow*>(FLastCreatedRow.Get())) row->SetCellViewInfo(AValue);
}

int32_t TdxTableCellColumnController::IndexOfGeneratedColumn(const TdxColumn* AColumn) const {
  for (size_t i = 0; i < FGeneratedColumns.size(); ++i)
    if (FGeneratedColumns[i] == AColumn) return static_cast<int32_t>(i);
  return -1;
}

// The slot is emptied, not erased, to keep the two lists aligned by column.
void TdxTableCellColumnController::RemoveGeneratedTableViewInfo(TdxTableViewInfo* AViewInfo) {
  for (TdxTableViewInfo*& viewInfo : FGeneratedTableViewInfo)
    if (viewInfo == AViewInfo) viewInfo = nullptr;
}

void TdxTableCellColumnController::StartNewCell(TdxColumn* ACurrentParentColumn, int32_t ALeft,
                                                TdxTableCell* ACurrentCell, int32_t AWidth, int32_t ATop) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FCurrentCell = ACurrentCell;
  SetCurrentParentColumn(ACurrentParentColumn);
}

void TdxTableCellColumnController::SetCurrentParentColumn(TdxColumn* AColumn) {
  // Every cell start comes here, and a long table has a column per page: the column is nearly
  // always the current one or one of the latest, so look there first.
  const auto current = static_cast<size_t>(FCurrentColumnIndex);
  if (FCurrentColumnIndex < 0 || current >= FGeneratedColumns.size() ||
      FGeneratedColumns[current] != AColumn) {
    // Searched from the back, and the reverse iterator is turned into a forward index: with five
    // columns and a hit at index 3, rend - found is 4, and minus one gives 3.
    auto found = std::find(FGeneratedColumns.rbegin(), FGeneratedColumns.rend(), AColumn);
    if (found == FGeneratedColumns.rend()) TdxRichEditExceptions::RaiseInternalError();
    FCurrentColumnIndex = static_cast<int32_t>(FGeneratedColumns.rend() - found) - 1;
  }
  if (FCurrentParentColumn != AColumn) {
    FCurrentParentColumn = AColumn;
    if (std::find(FColumns.rbegin(), FColumns.rend(), AColumn) == FColumns.rend())
      FColumns.push_back(AColumn);
  }
  // An enclosing cell's controller follows to the column that holds this one.
  if (auto* outer = dynamic_cast<TdxTableCellColumnController*>(FParent.Get()))
    if (auto* cellColumn = dynamic_cast<TdxTableCellColumn*>(AColumn))
      outer->SetCurrentParentColumn(cellColumn->Parent());
}

// Makes the column in which the current cell's text is laid out. With a parent at 50, FLeft 20 and
// FWidth 100 it reaches from 70 to 170; the sums are saturated for cells of extreme width. The
// bottom is held to the top at least, so a cell starting below its parent's end gets a height of
// zero and not a negative one.
TdxColumn* TdxTableCellColumnController::NewCellColumn(TdxColumn* AParentColumn, int32_t ATop,
                                                       int32_t ABottom) {
  auto* column = new TdxTableCellColumn(AParentColumn, FCurrentCell);
  const int32_t left = platform::SaturateToInt32(static_cast<int64_t>(AParentColumn->Bounds().Left) + FLeft);
  const int32_t right = platform::SaturateToInt32(static_cast<int64_t>(left) + FWidth);
  column->SetBounds(TRect{left, ATop, right, std::max(ATop, ABottom)});
  FCellColumns.Add(column);
  return column;
}

// The cell's first column starts at its own top; the ones GetNextColumn makes start at the
// parent's top, as the cell goes on from there.
TdxColumn* TdxTableCellColumnController::GetStartColumn() {
  TdxColumn* parent = CurrentGeneratedColumn();
  return NewCellColumn(parent, FTop, parent->Bounds().Bottom);
}

// Reuses a parent column that another cell of the table has already opened, and asks the parent
// controller for a new one only when the cell is the first to get that far. So cells side by side
// run on through the same pages.
TdxColumn* TdxTableCellColumnController::GetNextColumn(TdxColumn*, bool AKeepFloatingObjects) {
  ++FCurrentColumnIndex;
  if (FCurrentColumnIndex < static_cast<int32_t>(FGeneratedColumns.size())) {
    // No column is requested from the enclosing controller in this case, so it has to be moved
    // along by hand to stay on the same page as this one.
    if (auto* outer = dynamic_cast<TdxTableCellColumnController*>(FParent.Get())) outer->MoveToNextColumn();
  } else {
    TdxColumn* next = FParent->GetNextColumn(FCurrentParentColumn, AKeepFloatingObjects);
    if (!next) TdxRichEditExceptions::RaiseInternalError();
    FGeneratedColumns.push_back(next);
    FGeneratedTableViewInfo.push_back(nullptr);
  }
  TdxColumn* parent = FGeneratedColumns[static_cast<size_t>(FCurrentColumnIndex)];
  FCurrentParentColumn = parent;
  if (std::find(FColumns.begin(), FColumns.end(), parent) == FColumns.end()) FColumns.push_back(parent);
  return NewCellColumn(parent, parent->Bounds().Top, parent->Bounds().Bottom);
}

// The enclosing side of that step: goes to a column that must exist already, and passes the move
// further out.
void TdxTableCellColumnController::MoveToNextColumn() {
  if (FCurrentColumnIndex + 1 >= static_cast<int32_t>(FGeneratedColumns.size()))
    TdxRichEditExceptions::RaiseInternalError();
  ++FCurrentColumnIndex;
  if (auto* outer = dynamic_cast<TdxTableCellColumnController*>(FParent.Get())) outer->MoveToNextColumn();
  FCurrentParentColumn = FGeneratedColumns[static_cast<size_t>(FCurrentColumnIndex)];
}

TdxCompleteFormattingResult TdxTableCellColumnController::CompleteCurrentColumnFormatting(
    TdxColumn* AColumn) {
  // Later parent columns exist already: there is nothing to complete yet.
  if (FCurrentColumnIndex + 1 < static_cast<int32_t>(FGeneratedColumns.size()))
    return TdxCompleteFormattingResult::Success;
  // At the last generated column the decision lies with the parent, which completes the column
  // AColumn belongs to.
  return FParent->CompleteCurrentColumnFormatting(AColumn);
}

// Drops the latest column with its part entry, whichever column is passed, so removal has to go
// from the end backwards. The first column stays, as a controller must have one to stand in.
// AColumn itself is just handed on to a page's column controller.
void TdxTableCellColumnController::RemoveGeneratedColumn(TdxColumn* AColumn) {
  if (FGeneratedColumns.size() < 2) return;
  FGeneratedColumns.pop_back();
  FGeneratedTableViewInfo.resize(FGeneratedColumns.size());
  if (FCurrentColumnIndex >= static_cast<int32_t>(FGeneratedColumns.size())) {
    FCurrentColumnIndex = static_cast<int32_t>(FGeneratedColumns.size()) - 1;
    FCurrentParentColumn = FGeneratedColumns.back();
  }
  if (auto* pageColumns = dynamic_cast<TdxColumnController*>(FParent.Get()))
    pageColumns->RemoveGeneratedColumn(AColumn);
}

// Takes the position and the text indent together from the lower of the two anchors, but the
// borders from the first in either case. For anchors at 100 and 120 the result lies at 120 with
// the second one's indent and the first one's borders; at equal positions the first one supplies
// everything.
std::unique_ptr<TdxTableCellVerticalAnchor> TdxTableCellColumnController::GetMaxAnchor(
    const TdxTableCellVerticalAnchor& AAnchor1, const TdxTableCellVerticalAnchor& AAnchor2) {
  const bool secondLower = AAnchor2.VerticalPosition() > AAnchor1.VerticalPosition();
  const TdxTableCellVerticalAnchor& lower = secondLower ? AAnchor2 : AAnchor1;
  return std::make_unique<TdxTableCellVerticalAnchor>(
      lower.VerticalPosition(), lower.BottomTextIndent(),
      TdxHorizontalCellBordersInfoList::Clone(AAnchor1.CellBorders()));
}

// For content inside a cell the column takes the place of the page, so positions relative to the
// page are measured within the cell. Without a column the rectangle is empty.
TRect TdxTableCellColumnController::GetCurrentPageBounds(TdxPage*, TdxColumn* ACurrentColumn) const {
  return ACurrentColumn ? ACurrentColumn->Bounds() : TRect{};
}

TRect TdxTableCellColumnController::GetCurrentPageClientBounds(TdxPage*, TdxColumn* ACurrentColumn) const {
  return ACurrentColumn ? ACurrentColumn->Bounds() : TRect{};
}

// A table is listed in the cell's current piece, so that it is found under the part of the cell
// where it starts. With no current cell nothing is recorded.
void TdxTableCellColumnController::AddInnerTable(TdxTableViewInfo* ATableViewInfo) {
  if (FCurrentCellViewInfo) FCurrentCellViewInfo->AddInnerTable(ATableViewInfo);
}

// The line is kept as the last created one, so that a later SetCurrentCellViewInfo can move it to
// another piece of the cell.
TdxRefPtr<TdxRow> TdxTableCellColumnController::CreateRow() {
  FLastCreatedRow = TdxRefPtr<TdxTableCellRow>::Make(FCurrentCellViewInfo);
  return FLastCreatedRow;
}
