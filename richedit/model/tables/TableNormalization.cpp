// Normalisation of a table's rows and the first widths of a new table's cells.

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using platform::SaturateToInt32;

// Runs ACore on ARow; while a reader fills the document the row's property events are off, so
// that the changes ask for no affected ranges.
template <typename F>
void WithRowEventsQuiet(TdxTableRow* ARow, bool AQuiet, F ACore, void (TdxTableRow::*AUnsubscribe)(),
                        void (TdxTableRow::*ASubscribe)()) {
  // Outside content filling the row's events stay connected, and the changes are announced as
  // usual.
  if (!AQuiet) {
    ACore();
    return;
  }
  (ARow->*AUnsubscribe)();
  // Set up right after the unsubscribing, so the events come back even when ACore throws.
  platform::ScopeExit resubscribe([&] { (ARow->*ASubscribe)(); });
  ACore();
}

// A model without deferred changes counts as not filling.
bool IsFillingTableContent(TdxDocumentModel& AModel) {
  return AModel.DeferredChanges() != nullptr && AModel.DeferredChanges()->IsSetContentMode();
}

}  // namespace

// Turns a span in old grid columns into the number of grid intervals it covers, and leaves the
// iterator behind the last one used. The caller passes the same iterator for the next span, so
// spans must be asked from left to right. With intervals of 2, 1 and 3 columns, an old span of 3
// takes the first two and gives 2; the next span of 3 takes the last one and gives 1.
int32_t TdxTable::CalculateNewSpan(int32_t AOldSpan, TdxTableGridIntervalIterator& AIntervalIterator) {
  int64_t taken = 0;
  int32_t count = 0;
  // A span of 0 gives 0 and leaves the iterator where it is, so a row without grid-before starts
  // its first cell at the first interval.
  while (taken < AOldSpan) {
    if (AIntervalIterator.EndOfIntervals()) {
      // Only for a list that does not cover the row: what is left counts column by column.
      return SaturateToInt32(static_cast<int64_t>(count) + (AOldSpan - taken));
    }
    // An interval is consumed whole, even where it reaches past the old span.
    taken += AIntervalIterator.CurrentInterval()->ColSpan();
    AIntervalIterator.MoveNext();
    ++count;
  }
  return count;
}

// Takes the columns that all rows leave empty off one row's grid-before and grid-after. The
// minimums must come from all rows including this one, which keeps both differences at 0 or above:
// a grid-before of 3 with a minimum of 2 becomes 1.
void TdxTable::NormalizeRowGridBefore(TdxTableRow* ARow, bool ACanNormalizeWidthBeforeAndWidthAfter,
                                      int32_t AMinGridBefore, int32_t AMinGridAfter) {
  auto core = [&] {
    if (AMinGridBefore != 0) ARow->SetGridBefore(ARow->GridBefore() - AMinGridBefore);
    // Tests the value after the subtraction: a row that has just lost its last empty column also
    // loses the width that went with it. The width is written only when it is not already a Nil
    // width of 0, so an unchanged row gets no property change.
    if (ARow->GridBefore() == 0 && ACanNormalizeWidthBeforeAndWidthAfter &&
        (ARow->WidthBefore().Type() != TdxWidthUnitType::Nil || ARow->WidthBefore().Value() != 0)) {
      ARow->Properties()->WidthBefore()->SetType(TdxWidthUnitType::Nil);
      ARow->Properties()->WidthBefore()->SetValue(0);
    }
    if (AMinGridAfter != 0) ARow->SetGridAfter(ARow->GridAfter() - AMinGridAfter);
    if (ARow->GridAfter() == 0 && ACanNormalizeWidthBeforeAndWidthAfter &&
        (ARow->WidthAfter().Type() != TdxWidthUnitType::Nil || ARow->WidthAfter().Value() != 0)) {
      ARow->Properties()->WidthAfter()->SetType(TdxWidthUnitType::Nil);
      ARow->Properties()->WidthAfter()->SetValue(0);
    }
  };
  WithRowEventsQuiet(ARow, IsFillingTableContent(*DocumentModel()), core,
                     &TdxTableRow::UnsubscribeRowPropertiesEvents,
                     &TdxTableRow::SubscribeRowPropertiesEvents);
}

// Shifts the whole table to the left edge of its grid and trims the columns unused at the right.
// Grid-before values of 2, 3 and 2 give a minimum of 2 and become 0, 1 and 0, so the rows keep
// their offsets from each other.
void TdxTable::NormalizeRowsGridBefore(bool ACanNormalizeWidthBeforeAndWidthAfter) {
  int32_t minBefore = INT32_MAX, minAfter = INT32_MAX;
  for (TdxTableRow* row : *Rows()) {
    minBefore = std::min(minBefore, row->GridBefore());
    minAfter = std::min(minAfter, row->GridAfter());
  }
  // With both minimums at 0 no row is visited, so the before and after widths stay untouched too.
  if (minBefore == 0 && minAfter == 0) return;
  for (TdxTableRow* row : *Rows())
    NormalizeRowGridBefore(row, ACanNormalizeWidthBeforeAndWidthAfter, minBefore, minAfter);
}

void TdxTable::NormalizeTableRow(TdxTableRow* ARow, const TdxTableGridIntervalList& AGridIntervals,
                                 int32_t /*ARowIndex*/) {
  auto core = [&] {
    // Each row starts again at the first interval; the one iterator then serves grid-before, the
    // cells and grid-after in that order. Changing the order would count a span against the wrong
    // intervals.
    TdxTableGridIntervalIterator iterator(AGridIntervals, INT32_MAX);
    const int32_t gridBefore = CalculateNewSpan(ARow->GridBefore(), iterator);
    if (gridBefore != ARow->GridBefore()) ARow->SetGridBefore(gridBefore);
    for (TdxTableCell* cell : *ARow->Cells()) {
      const int32_t span = CalculateNewSpan(cell->ColumnSpan(), iterator);
      // Setters are called only for values that change, so a row already in normal form is left
      // alone.
      if (span != cell->ColumnSpan()) cell->SetColumnSpan(span);
    }
    const int32_t gridAfter = CalculateNewSpan(ARow->GridAfter(), iterator);
    if (gridAfter != ARow->GridAfter()) ARow->SetGridAfter(gridAfter);
  };
  WithRowEventsQuiet(ARow, IsFillingTableContent(*DocumentModel()), core,
                     &TdxTableRow::UnsubscribeRowPropertiesEvents,
                     &TdxTableRow::SubscribeRowPropertiesEvents);
}

void TdxTable::NormalizeCellColumnSpans(bool ACanNormalizeWidthBeforeAndWidthAfter) {
  if (Rows()->Count() == 0) return;
  NormalizeRowsGridBefore(ACanNormalizeWidthBeforeAndWidthAfter);
  // The list is taken after the shift above and before any span changes. One list for all rows
  // measures them against the same grid; fetching it again inside the loop would mix old spans
  // with new ones.
  const TdxTableGridIntervalList intervals = GetGridIntervals();
  for (int32_t i = Rows()->Count() - 1; i >= 0; --i) NormalizeTableRow(Rows()->Items(i), intervals, i);
}

// Makes all rows end at the same grid column by raising grid-after. A row with spans 2 and 2 ends
// at column 3; one with grid-before 1 and spans 1 and 1 ends at column 2, so it gets a grid-after
// of 1.
void TdxTable::NormalizeTableGrid() {
  std::vector<int64_t> lastColumns;
  int64_t widest = INT64_MIN;
  for (TdxTableRow* row : *Rows()) {
    // Holds the index of the last column the cells cover, hence the minus one; a row without cells
    // or grid-before gives -1. The sums are 64-bit so that large spans can't overflow.
    int64_t end = static_cast<int64_t>(row->GridBefore()) - 1;
    for (TdxTableCell* cell : *row->Cells()) end += cell->ColumnSpan();
    lastColumns.push_back(end);
    widest = std::max(widest, end + row->GridAfter());
  }
  // Each row's grid-after set resets what the rows from it on cached: once, after all of them.
  BeginDeferredRowResets();
  // Ends the deferral also when a setter throws, keeping the begin and end calls paired.
  const platform::ScopeExit resetRows([this] { EndDeferredRowResets(); });
  for (int32_t i = 0; i < Rows()->Count(); ++i) {
    TdxTableRow* row = Rows()->Items(i);
    const int64_t end = lastColumns[static_cast<size_t>(i)];
    // The widest end already includes each row's own grid-after, so a row's value can only grow
    // here.
    if (end + row->GridAfter() != widest) row->SetGridAfter(SaturateToInt32(widest - end));
  }
}

void TdxTable::NormalizeRows() {
  TdxDocumentModel* model = DocumentModel();
  // The former value is kept and put back, not simply cleared, so a caller that had already forced
  // the notification still has it forced afterwards. The restoring step runs on an exception as
  // well.
  const bool forceNotify = model->ForceNotifyStructureChanged();
  model->SetForceNotifyStructureChanged(true);
  platform::TryFinally(
      [&] {
        // All row changes run inside one model update and one history transaction.
        model->RunInUpdate(
            [&] { TdxHistoryTransaction::Run(model->History(), [&] { NormalizeRowsCore(); }); });
      },
      [&] { model->SetForceNotifyStructureChanged(forceNotify); });
}

// Removes rows that AllCellsHasVerticalMerge reports, except the first. Going from the bottom up
// keeps the indexes of the rows still to visit valid after a deletion, and means that row 0 is
// handled when the rows below it are final.
void TdxTable::NormalizeRowsCore() {
  for (int32_t r = Rows()->Count() - 1; r >= 0; --r) {
    TdxTableRow* row = Rows()->Items(r);
    if (row->Cells()->Count() == 0 || !AllCellsHasVerticalMerge(row)) continue;
    if (r == 0) {
      // The first row (or the only one) stays: its continuing cells start the merge, or
      // stand alone where nothing below continues it.
      TdxTableRow* next = row->Next();
      // GetCell can answer with a cell of another row, so the cell found counts only when it
      // really lies in the next row.
      for (TdxTableCell* cell : *row->Cells()) {
        TdxTableCell* below =
            next != nullptr ? GetCell(next, cell->GetStartColumnIndexConsiderRowGrid()) : nullptr;
        cell->SetVerticalMerging(below != nullptr && below->Row() == next &&
                                         below->VerticalMerging() == TdxMergingState::Continue
                                     ? TdxMergingState::Restart
                                     : TdxMergingState::None);
      }
      continue;
    }
    // The height of the row about to go is added to the row above, so 300 and 200 give 500; an
    // Auto height adds nothing. Only the value moves, and the type of the row above stays as it
    // is. The sum is made in 64 bits and held at 0 or more.
    if (row->Height().Type() != TdxHeightUnitType::Auto) {
      TdxTableRow* previous = Rows()->Items(r - 1);
      const int64_t height = static_cast<int64_t>(previous->Height().Value()) + row->Height().Value();
      previous->Properties()->Height()->SetValue(SaturateToInt32(std::max<int64_t>(height, 0)));
    }
    // Asked again before each deletion, since the one before it has changed the piece table.
    if (PieceTable()->ShouldForceUpdateIntervals()) PieceTable()->UpdateIntervals();
    PieceTable()->DeleteTableRowWithContent(row);
  }
}

// Repairs only the outer rows: the first can't continue a merge from above, and the last can't
// start one that goes on below. Rows between them are left as they are.
void TdxTable::NormalizeTableCellVerticalMerging() {
  if (Rows()->Count() == 0) return;
  const bool severalRows = Rows()->Count() > 1;
  for (TdxTableCell* cell : *FirstRow()->Cells()) {
    if (cell->VerticalMerging() == TdxMergingState::Continue) {
      // The cell below decides what a continuing cell in the first row becomes: if it continues
      // too, the merge now starts here, else the cell stands alone.
      TdxTableCell* below = severalRows ? GetCell(1, cell->GetStartColumnIndexConsiderRowGrid()) : nullptr;
      cell->SetVerticalMerging(below && below->VerticalMerging() == TdxMergingState::Continue
                                   ? TdxMergingState::Restart
                                   : TdxMergingState::None);
    } else if (cell->VerticalMerging() == TdxMergingState::Restart && !severalRows) {
      // A single row has no cell to merge with. With several rows, a start in the first row is
      // kept without a look below.
      cell->SetVerticalMerging(TdxMergingState::None);
    }
  }
  // Continuing cells in the last row stay, as they may end a merge that starts higher up.
  if (severalRows)
    for (TdxTableCell* cell : *LastRow()->Cells())
      if (cell->VerticalMerging() == TdxMergingState::Restart)
        cell->SetVerticalMerging(TdxMergingState::None);
}

// Climbs from a continuing cell to the cell that starts its merge. A cell that isn't continuing is
// its own start. The result is null when the cell lies in the first row or no row above has a cell
// to offer, so callers must check it.
TdxTableCell* TdxTable::GetFirstCellInVerticalMergingGroup(TdxTableCell* ATableCell) const {
  if (ATableCell->VerticalMerging() != TdxMergingState::Continue) return ATableCell;
  // The column stays that of the cell asked for during the whole climb, even when the cells passed
  // on the way start elsewhere.
  const int64_t column = ATableCell->GetStartColumnIndexConsiderRowGrid();
  for (int32_t r = ATableCell->RowIndex() - 1; r >= 0; --r) {
    TdxTableRow* row = Rows()->Items(r);
    int64_t start = row->GridBefore();
    for (TdxTableCell* cell : *row->Cells()) {
      // Picks the first cell that starts at or right of the column, not the one that spans it: for
      // column 3 in a row with starts 0, 2 and 5 it is the cell at 5. A row with no such cell is
      // passed over.
      if (start >= column) {
        // In row 0 there is no row left to climb to, so even a continuing cell is returned there.
        if (cell->VerticalMerging() == TdxMergingState::Continue && r > 0) break;  // go on to the row above
        return cell;
      }
      start += cell->ColumnSpan();
    }
  }
  return nullptr;
}

// Gives the answers of GetFirstCellInVerticalMergingGroup for the whole table, indexed by row and
// then by cell, with null where that method gives null. Working from the top down lets a row reuse
// the answers of the row above instead of climbing again for each cell.
std::vector<std::vector<TdxTableCell*>> TdxTable::GetFirstCellsInVerticalMergingGroups() const {
  std::vector<std::vector<TdxTableCell*>> result(static_cast<size_t>(Rows()->Count()));
  std::vector<int64_t> aboveStarts, starts;
  for (int32_t r = 0; r < Rows()->Count(); ++r) {
    const TdxTableRow* row = Rows()->Items(r);
    const TdxTableCellCollection& cells = *row->Cells();
    std::vector<TdxTableCell*>& firsts = result[static_cast<size_t>(r)];
    firsts.reserve(static_cast<size_t>(cells.Count()));
    starts.clear();
    int64_t start = row->GridBefore();
    // The starts rise along a row, so this index never has to go back, and the row above is walked
    // once for all cells.
    size_t above = 0;  // the first cell of the row above starting at or right of the cell
    for (TdxTableCell* cell : cells) {
      starts.push_back(start);
      TdxTableCell* first = cell;
      if (cell->VerticalMerging() == TdxMergingState::Continue) {
        first = nullptr;  // a merge continued in the first row starts nowhere
        if (r > 0) {
          while (above < aboveStarts.size() && aboveStarts[above] < start) ++above;
          const TdxTableRow* previous = Rows()->Items(r - 1);
          TdxTableCell* up =
              above < aboveStarts.size() ? previous->Cells()->Items(static_cast<int32_t>(above)) : nullptr;
          // A cell above that doesn't continue is the start itself, and row 0 ends the climb
          // whatever its state. Otherwise the answer stored for the cell above fits only when both
          // start at the same column: for a cell at 2 below one at 3, the stored climb looked for
          // starts from 3 on, while this one must look from 2 on.
          if (up != nullptr && (up->VerticalMerging() != TdxMergingState::Continue || r == 1))
            first = up;
          else if (up != nullptr && aboveStarts[above] == start)
            first = result[static_cast<size_t>(r) - 1][above];
          else
            first = GetFirstCellInVerticalMergingGroup(cell);  // the climb goes on at another column
        }
      }
      firsts.push_back(first);
      start += cell->ColumnSpan();
    }
    // This row's starts become those of the row above; the other buffer is reused and cleared on
    // the next pass.
    std::swap(aboveStarts, starts);
  }
  return result;
}

// Clears continuing cells only. A cell marked as a start is left for
// RemoveVerticalSpanFromLastRowCells, which Normalize runs afterwards.
void TdxTable::RemoveInvalidVerticalSpansFromTableWithOneRow() {
  for (TdxTableRow* row : *Rows())
    for (TdxTableCell* cell : *row->Cells())
      if (cell->VerticalMerging() == TdxMergingState::Continue)
        cell->SetVerticalMerging(TdxMergingState::None);
}

namespace {

// The cell GetCell gives at each column of one row, for columns asked from left to right: the walk
// along the row goes on from the cell found last, so that a row's cells are passed once however
// many of them ask. A column past the row's end is the rows' above, as GetCell finds it.
class TRowCellCursor {
 public:
  // Keeps references to the table and the row's cells, so it must not outlive them, and the row's
  // cells, spans and grid-before must not change while it is in use. Merge states may change, as
  // they are not stored here.
  TRowCellCursor(const TdxTable& ATable, TdxTableRow* ARow)
      : FTable(ATable), FRow(ARow), FCells(*ARow->Cells()), FGridBefore(ARow->GridBefore()) {}

  // Columns must not decrease from call to call, because the position never moves back. With
  // grid-before 1 and spans 2 and 3, column 4 is 3 from the first cell; the first cell ends at 2,
  // so the second one is returned.
  TdxTableCell* At(int32_t AColumn) {
    if (FCells.Count() == 0) return FTable.GetCell(FRow, AColumn);
    // A column inside grid-before comes out negative, the loop doesn't run, and a fresh cursor
    // answers with the row's first cell.
    const int64_t column = static_cast<int64_t>(AColumn) - FGridBefore;
    while (FIndex < FCells.Count() && FStart < column) {
      const int64_t next = FStart + FCells.Items(FIndex)->ColumnSpan();
      // The cell reaches past the column, so it covers it; stopping before the step keeps it for
      // the next call.
      if (next > column) break;
      FStart = next;
      ++FIndex;
    }
    if (FIndex < FCells.Count()) return FCells.Items(FIndex);
    return FRow->Previous() != nullptr ? FTable.GetCell(FRow->Previous(), AColumn) : nullptr;
  }

 private:
  const TdxTable& FTable;
  TdxTableRow* FRow;
  const TdxTableCellCollection& FCells;
  int64_t FGridBefore;
  int32_t FIndex = 0;  // the first cell not wholly left of the columns asked so far
  int64_t FStart = 0;  // where it starts, counted from the row's first cell
};

}  // namespace

// Walks the rows downwards and corrects each merge state from its neighbours. The row above is
// already corrected when it is read, while the row below still has its old state. So None,
// Continue, Continue becomes None, Restart, Continue, and three continuing cells become None,
// Restart, Continue.
void TdxTable::RemoveInvalidVerticalSpans(bool AFixLastRow) {
  const int32_t rowCount = Rows()->Count();
  if (rowCount == 0) return;
  if (rowCount == 1) {
    RemoveInvalidVerticalSpansFromTableWithOneRow();
    return;
  }
  // When the last row isn't to be corrected, it is still read as the row below the one before it.
  const int32_t lastVisited = AFixLastRow ? rowCount - 1 : rowCount - 2;
  for (int32_t r = 0; r <= lastVisited; ++r) {
    const bool isLast = r == rowCount - 1;
    TdxTableRow* row = Rows()->Items(r);
    std::optional<TRowCellCursor> above, below;
    // Cursors are made anew for each row, since the columns start again from the left.
    if (r > 0) above.emplace(*this, Rows()->Items(r - 1));
    if (!isLast) below.emplace(*this, Rows()->Items(r + 1));
    int64_t start = row->GridBefore();
    for (TdxTableCell* cell : *row->Cells()) {
      // The cell's own start must be taken before the span is added, which moves on to the next
      // cell.
      const int32_t column = SaturateToInt32(start);
      start += cell->ColumnSpan();
      const TdxMergingState merging = cell->VerticalMerging();
      if (merging == TdxMergingState::None) continue;
      TdxTableCell* cellBelow = isLast ? nullptr : below->At(column);
      if (merging == TdxMergingState::Restart) {
        // A start without a continuing cell below it would be a merge of one cell, so it is
        // dropped.
        if (isLast || cellBelow == nullptr || cellBelow->VerticalMerging() != TdxMergingState::Continue)
          cell->SetVerticalMerging(TdxMergingState::None);
        continue;
      }
      // The first row has no cell above to continue. The cell becomes single here even if the one
      // below continues; that one then becomes the start when its own row is visited.
      if (r == 0) {
        cell->SetVerticalMerging(TdxMergingState::None);
        continue;
      }
      TdxTableCell* cellAbove = above->At(column);
      // Either a start or a continuing cell above keeps the merge going.
      if (cellAbove != nullptr && cellAbove->VerticalMerging() != TdxMergingState::None) continue;
      if (isLast)
        cell->SetVerticalMerging(TdxMergingState::None);
      else
        cell->SetVerticalMerging(cellBelow && cellBelow->VerticalMerging() == TdxMergingState::Continue
                                     ? TdxMergingState::Restart
                                     : TdxMergingState::None);
    }
  }
}

void TdxTable::RemoveVerticalSpanFromLastRowCells() {
  if (Rows()->Count() == 0) return;
  for (TdxTableCell* cell : *LastRow()->Cells())
    if (cell->VerticalMerging() == TdxMergingState::Restart) cell->SetVerticalMerging(TdxMergingState::None);
}

// The second step matters when the first leaves starts in the last row: when AFixLastRow is false,
// or when the table has a single row. Continuing cells in an unvisited last row remain.
void TdxTable::Normalize(bool AFixLastRow) {
  RemoveInvalidVerticalSpans(AFixLastRow);
  RemoveVerticalSpanFromLastRowCells();
}

// First widths

bool TdxTable::IsCellWidthDefined(int32_t AFixedColumnWidths) {
  // These three values mean that no width was given; other values, negative ones included, count
  // as given.
  return AFixedColumnWidths != 0 && AFixedColumnWidths != INT32_MAX && AFixedColumnWidths != INT32_MIN;
}

// Divides what is left by the columns still to come, so rounding remainders go to the later
// columns: 10 over 3 columns gives 3, 3 and 4. A count of 0 or less gives an empty list.
std::vector<int32_t> TdxTable::DistributeWidthsToAllColumns(int32_t AWidth, int32_t ACount) {
  std::vector<int32_t> result(static_cast<size_t>(std::max(0, ACount)));
  int64_t rest = AWidth;
  for (int32_t i = 0; i < ACount; ++i) {
    const int64_t share = rest / (ACount - i);
    // Raising a share to 1 doesn't lower the rest by more than the true share, so very small
    // widths can add up to more than AWidth: 2 over 3 columns gives 1, 1 and 1.
    result[static_cast<size_t>(i)] = SaturateToInt32(std::max<int64_t>(share, 1));
    rest -= share;
  }
  return result;
}

void TdxTable::ApplyWidthModelUnits(TdxTableCell* ACell, int32_t AFixedColumnWidths) {
  ACell->Properties()->PreferredWidth()->SetValue(AFixedColumnWidths);
  ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
}

void TdxTable::ApplyWidthPercentBased(TdxTableCell* ACell, int32_t AColumnWidthInFiftiethsOfPercent,
                                      int32_t ALastColumnCorrection) {
  // The last cell of a row takes the rounding remainder. For three columns that is 1666, 1666 and
  // 1668, together 5000.
  const int32_t width = ACell->IsLastCellInRow() ? AColumnWidthInFiftiethsOfPercent + ALastColumnCorrection
                                                 : AColumnWidthInFiftiethsOfPercent;
  ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::FiftiethsOfPercent);
  ACell->Properties()->PreferredWidth()->SetValue(width);
}

void TdxTable::SetAllColumnsWidthsToFixedColumnWidths(int32_t AFixedColumnWidths) {
  ForEachCell([&](TdxTableCell* ACell) { ApplyWidthModelUnits(ACell, AFixedColumnWidths); });
}

void TdxTable::DistributeHundredPercentToAllColumns() {
  // 5000 fiftieths of a percent are 100 percent.
  TableProperties()->PreferredWidth()->SetValue(5000);
  TableProperties()->PreferredWidth()->SetType(TdxWidthUnitType::FiftiethsOfPercent);
  // At least 1, because the count is a divisor below.
  const int32_t columns = std::max(1, FindTotalColumnsCountInTable());
  ForEachCell([&](TdxTableCell* ACell) {
    ApplyWidthPercentBased(ACell, std::max(1, 5000 / columns), 5000 % columns);
  });
}

// The width a new table's text has where it stands, in model units: the cell around a nested
// table when that cell has a width of its own, else the first text column of the section the
// table's story belongs to (a header's or a text box's included). 0 when nothing tells.
int32_t TdxTable::TextWidthAround() const {
  // Only a positive width in model units is used from the surrounding cell; with a percentage or
  // an automatic width the search goes on to the section.
  if (const TdxTableCell* parent = ParentCell()) {
    const TdxWidthUnit& width = parent->PreferredWidth();
    if (width.Type() == TdxWidthUnitType::ModelUnits && width.Value() > 0) return width.Value();
  }
  const TdxDocumentModel* model = DocumentModel();
  const TdxPieceTable* pieceTable = PieceTable();
  if (model == nullptr || pieceTable == nullptr || model->Sections()->Count() == 0 ||
      pieceTable->Paragraphs()->Count() == 0)
    return 0;
  // The counts were checked above, so the upper bound is at least 0 and the clamp gives a valid
  // index even if the start index lies outside the list.
  const int32_t paragraph = std::clamp(StartParagraphIndex(), 0, pieceTable->Paragraphs()->Count() - 1);
  const int32_t index =
      std::clamp(model->FindSectionIndexInStory(*pieceTable,
                                                pieceTable->Paragraphs()->GetItem(paragraph)->LogPosition()),
                 0, model->Sections()->Count() - 1);
  const TdxSection& section = *model->GetSection(index);
  const TdxSectionColumns& columns = *section.Columns();
  const int64_t text =
      static_cast<int64_t>(section.Page()->Width()) - section.Margins()->Left() - section.Margins()->Right();
  // Columns of unequal width have no common share to calculate, so the first one's stored width is
  // used.
  if (!columns.EqualWidthColumns() && columns.ColumnCount() > 1) {
    const std::unique_ptr<TdxColumnInfoCollection> infos = columns.GetColumns();
    if (infos && infos->Count() > 0) return std::max(0, infos->GetItem(0)->Width());
  }
  const int64_t count = std::max(1, columns.ColumnCount());
  // Takes the gaps between the columns off before dividing: a text width of 9000 in 3 columns with
  // a space of 600 gives 2600. Margins wider than the page give 0.
  return platform::SaturateToInt32(std::max<int64_t>(0, (text - (count - 1) * columns.Space()) / count));
}

// A positive preferred width decides, either directly or as a share of the text width: 2500
// fiftieths of 9000 are 4500. Otherwise the table spans the text width less its indent, where a
// negative indent or one not in model units counts as 0.
int64_t TdxTable::SpannedWidth() const {
  const int64_t text = TextWidthAround();
  const TdxWidthUnit& preferred = PreferredWidth();
  if (preferred.Type() == TdxWidthUnitType::ModelUnits && preferred.Value() > 0) return preferred.Value();
  if (preferred.Type() == TdxWidthUnitType::FiftiethsOfPercent && preferred.Value() > 0)
    return text * preferred.Value() / 5000;
  const TdxWidthUnit& indent = TableIndent();
  return text - (indent.Type() == TdxWidthUnitType::ModelUnits ? std::max(0, indent.Value()) : 0);
}

// Sets the first preferred widths by the chosen behaviour. The two fitting modes are done in the
// switch; fixed widths go on below, using the given column width if there is one, else sharing out
// a table width.
void TdxTable::InitializeColumnWidths(TdxTableAutoFitBehaviorType AAutoFitBehavior,
                                      int32_t AFixedColumnWidths, int32_t AOuterColumnWidth,
                                      bool AMatchHorizontalTableIndentsToTextEdge) {
  switch (AAutoFitBehavior) {
    case TdxTableAutoFitBehaviorType::AutoFitToContents:
      ForEachCell([](TdxTableCell* ACell) {
        ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
        ACell->Properties()->PreferredWidth()->SetValue(0);
      });
      return;
    case TdxTableAutoFitBehaviorType::AutoFitToWindow:
      DistributeHundredPercentToAllColumns();
      return;
    case TdxTableAutoFitBehaviorType::FixedColumnWidth:
      break;
  }
  // The table's own width becomes automatic, so in this mode the widths are carried by the cells.
  TableProperties()->PreferredWidth()->SetValue(0);
  TableProperties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
  if (IsCellWidthDefined(AFixedColumnWidths)) {
    SetAllColumnsWidthsToFixedColumnWidths(AFixedColumnWidths);
    return;
  }
  const TdxDocumentModelUnitToLayoutUnitConverter& converter =
      *DocumentModel()->ToDocumentLayoutUnitConverter();
  // Neither the columns' width nor the place's given (a table the API or a reader adds without
  // widths): the columns share the width the text has there, as other word processors lay such a
  // table out, and never come out one letter wide.
  const int32_t outer = IsCellWidthDefined(AOuterColumnWidth) ? AOuterColumnWidth : TextWidthAround();
  int32_t width = GetTableWidth(outer, AMatchHorizontalTableIndentsToTextEdge);
  // With the flag set the sharing is done in layout units, and each share is turned back into
  // model units when it is applied. Both conversions hang on the same flag and must stay paired.
  if (AMatchHorizontalTableIndentsToTextEdge) width = converter.ToLayoutUnits(width);
  const std::vector<int32_t> widths = DistributeWidthsToAllColumns(width, FindTotalColumnsCountInTable());
  for (TdxTableRow* row : *Rows())
    for (int32_t j = 0; j < row->Cells()->Count(); ++j) {
      // Shares are given by the cell's position in its row, whatever its span. Cells beyond the
      // list keep the width they have.
      if (static_cast<size_t>(j) >= widths.size()) break;
      const int32_t value = widths[static_cast<size_t>(j)];
      ApplyWidthModelUnits(row->Cells()->Items(j),
                           AMatchHorizontalTableIndentsToTextEdge ? converter.ToModelUnits(value) : value);
    }
}
