/*
 * Lays out tables while the rows controller hands out text rows, using a stack of states: the one
 * for text outside tables lies at the bottom, with one table state above it for each nesting
 * level. The cell of a starting paragraph drives the stack: the top state starts that cell, opens
 * a nested table or leaves its own, and the state below then gets the same question. A table state
 * turns the grid into cell bounds, has its view info manager keep the cell view infos and row
 * separator anchors, and gives the rows controller a column narrowed to the cell. Where a row does
 * not fit, the controller records a break or an infinite height and formatting restarts at an
 * earlier row, so these records outlive the states and go only when the top-level table completes.
 */
#include "richedit/layout/TablesController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "richedit/layout/BottomTextIndentCalculator.h"
#include "richedit/layout/PageController.h"
#include "richedit/layout/RowsController.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/UnitConverter.h"

// An empty column takes a row of any height, since a row taller than the column would otherwise
// fit nowhere. In a column that holds something the row may end exactly at the bottom: with a
// column bottom of 1000, a row ending at 1000 fits and one ending at 1001 does not.
TdxCanFitCurrentRowToColumnResult TdxTablesControllerNoTableState::CanFitRowToColumn(
    int32_t ALastTextRowBottom, TdxColumn* AColumn) {
  if (!AColumn->IsEmpty() && AColumn->Bounds().Bottom < ALastTextRowBottom)
    return TdxCanFitCurrentRowToColumnResult::PlainRowNotFitted;
  return TdxCanFitCurrentRowToColumnResult::RowFitted;
}

TdxCanFitCurrentRowToColumnResult TdxTablesControllerNoTableState::CanFitFloatingObjectInTableRow(
    int32_t, TdxColumn*) {
  return TdxCanFitCurrentRowToColumnResult::RowFitted;
}

TdxTablesController::TdxTablesController(TdxPageController* APageController,
                                         TdxRowsController* ARowsController)
    : FPageController(APageController), FRowsController(ARowsController) {
  // Puts the state for text outside tables on the stack, which every later notification relies on
  // finding there.
  ResetStates();
}

TdxTablesController::~TdxTablesController() = default;

// Clearing the stack destroys the table states, and their destructors detach the cell column
// controllers of tables abandoned half way. The table breaks and infinite heights are left alone
// here; RemoveAllTableBreaks is what drops them.
void TdxTablesController::ResetStates() {
  FStates.clear();
  DropTableStartData();
  FStates.push_back(std::make_unique<TdxTablesControllerNoTableState>(this));
}

// A null paragraph or a missing rows controller leaves the cell null, which means text outside
// tables. Only the top state is asked; if it leaves its table, LeaveCurrentTable passes the same
// cell on to the state below.
void TdxTablesController::BeginParagraph(TdxParagraph* AParagraph) {
  TdxTableCell* cell = nullptr;
  if (AParagraph && FRowsController)
    cell = FRowsController->PieceTable()->TableCellsManager()->GetCell(AParagraph->Index());
  State()->EnsureCurrentCell(cell);
}

// Goes from the innermost table outwards, so the last row of a paragraph in a nested table also
// stretches the enclosing cells that hold it.
void TdxTablesController::EndParagraph(TdxRow* ALastRow) {
  for (auto it = FStates.rbegin(); it != FStates.rend(); ++it) (*it)->EndParagraph(ALastRow);
}

// All the states are told, because a text row in a nested table lies in a cell of each table
// around it, and each of those cells has to reach at least as low as the row.
void TdxTablesController::UpdateCurrentCellBottom(int32_t ABottom) {
  for (auto& state : FStates) state->UpdateCurrentCellBottom(ABottom);
}

void TdxTablesController::UpdateCurrentCellHeight() {
  for (auto& state : FStates) state->UpdateCurrentCellHeight(FRowsController->CurrentRow());
}

void TdxTablesController::OnCurrentRowFinished() {
  for (auto& state : FStates) state->OnCurrentRowFinished();
}

void TdxTablesController::BeforeMoveRowToNextColumn() {
  for (auto& state : FStates) state->BeforeMoveRowToNextColumn();
}

// Runs from the bottom of the stack up, so the state of a nested table reacts after those of the
// tables around it have dealt with the move to the new column.
void TdxTablesController::AfterMoveRowToNextColumn() {
  for (auto& state : FStates) state->AfterMoveRowToNextColumn();
}

// The innermost state decides alone; it looks through the managers of the enclosing tables itself
// where their breaks matter. A row that fits is noted, since BreakTableWithoutRollback later needs
// to know how low the rows reach.
TdxCanFitCurrentRowToColumnResult TdxTablesController::CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                                         TdxColumn* AColumn) {
  const TdxCanFitCurrentRowToColumnResult result = State()->CanFitRowToColumn(ALastTextRowBottom, AColumn);
  NoteFitted(result, ALastTextRowBottom);
  return result;
}

TdxCanFitCurrentRowToColumnResult TdxTablesController::CanFitFloatingObjectInTableRow(int32_t ABottom,
                                                                                      TdxColumn* AColumn) {
  const TdxCanFitCurrentRowToColumnResult result = State()->CanFitFloatingObjectInTableRow(ABottom, AColumn);
  NoteFitted(result, ABottom);
  return result;
}

// Keeps the lowest bottom of the rows that fitted, for each part of the top-level table. Parts
// skipped so far are filled with INT32_MIN, meaning that nothing fitted there: a first note for
// part 2 grows the list to three entries and leaves parts 0 and 1 at INT32_MIN.
void TdxTablesController::NoteFitted(TdxCanFitCurrentRowToColumnResult AResult, int32_t ABottom) {
  if (AResult != TdxCanFitCurrentRowToColumnResult::RowFitted) return;
  const TdxTablesControllerTableState* top = TableState(0);
  if (!top) return;
  // Rows of tables nested in the cells count for the part of the top-level table they are in.
  const int32_t part = top->TableViewInfoManager()->GetCurrentTableViewInfoIndex();
  if (part < 0) return;
  if (FFittedBottoms.size() <= static_cast<size_t>(part))
    FFittedBottoms.resize(static_cast<size_t>(part) + 1, INT32_MIN);
  int32_t& bottom = FFittedBottoms[static_cast<size_t>(part)];
  bottom = std::max(bottom, ABottom);
}

// Popping destroys the top state, so a state that gets here through its own method must not touch
// its members afterwards.
void TdxTablesController::ReturnToPrevState() {
  // The no-table state stays: it is what every notification outside tables reaches.
  if (IsInsideTable()) FStates.pop_back();
}

// Table breaks

void TdxTablesController::AddTableBreak(const TdxTable* ATable, int32_t ATableViewInfoIndex,
                                        int32_t ABottomBounds) {
  // The breaks of a table stay in ascending order of view info index, which the binary search in
  // GetTableBreak depends on. A break set for one part drops those of later parts, as the rows
  // that follow it are laid out anew. With breaks for parts 0, 1 and 2, a new one for part 1
  // leaves parts 0 and 1.
  std::vector<TdxBreakPair>& breaks = FTableBreaks[ATable];
  while (!breaks.empty() && breaks.back().Key > ATableViewInfoIndex) breaks.pop_back();
  // A second break for the same part replaces the position, so an index occurs once at most.
  if (!breaks.empty() && breaks.back().Key == ATableViewInfoIndex)
    breaks.back().Value = ABottomBounds;
  else
    breaks.push_back(TdxBreakPair{ATableViewInfoIndex, ABottomBounds});
}

// The return value tells whether a break exists; ABottomBounds is 0 when there is none, which is
// no position to compare with.
bool TdxTablesController::GetTableBreak(const TdxTable* ATable, int32_t ATableViewInfoIndex,
                                        int32_t& ABottomBounds) const {
  ABottomBounds = 0;
  auto found = FTableBreaks.find(ATable);
  if (found == FTableBreaks.end()) return false;
  const std::vector<TdxBreakPair>& breaks = found->second;
  auto pair = std::lower_bound(breaks.begin(), breaks.end(), ATableViewInfoIndex,
                               [](const TdxBreakPair& APair, int32_t AKey) { return APair.Key < AKey; });
  // The search stops at the first index that is not smaller, which may be a later part: with
  // breaks for parts 0 and 2, asking for part 1 lands on 2 and has to be turned down.
  if (pair == breaks.end() || pair->Key != ATableViewInfoIndex) return false;
  ABottomBounds = pair->Value;
  return true;
}

// Marks a part of the top-level table as holding a row taller than its column. The stored
// separator is the bottom of the cell that did not fit: in the next pass CanFitRowToColumn accepts
// rows whose top separator lies above it and sends later ones to the next column.
void TdxTablesController::AddInfinityTableBreak(int32_t ATableViewInfoIndex, int32_t ABottomAnchorIndex) {
  FInfinityHeights[ATableViewInfoIndex] = ABottomAnchorIndex;
}

// ABottomAnchorIndex keeps the caller's value when the part has no such row.
bool TdxTablesController::IsInfinityHeight(int32_t ATableViewInfoIndex, int32_t& ABottomAnchorIndex) const {
  auto found = FInfinityHeights.find(ATableViewInfoIndex);
  if (found == FInfinityHeights.end()) return false;
  ABottomAnchorIndex = found->second;
  return true;
}

// Shared by all the starts of one table, so that a table restarted on page after page does not
// work out its grid again. A fresh object has its result flags unset, which makes StartTable and
// CalculateVerticalBorderPositions fill it.
std::shared_ptr<TdxTableStartData> TdxTablesController::TableStartData(const TdxTable* ATable) {
  std::shared_ptr<TdxTableStartData>& result = FTableStartData[ATable];
  // What was kept describes the table as it stood at its last start: a table whose rows or
  // paragraphs moved since is worked out anew.
  const int32_t rows = ATable->Rows()->Count();
  const int32_t start = ATable->StartParagraphIndex();
  const int32_t end = ATable->EndParagraphIndex();
  // A stale entry is replaced rather than emptied: a state that still holds the old object keeps
  // it unchanged until the state goes.
  if (!result || result->RowCount != rows || result->StartParagraphIndex != start ||
      result->EndParagraphIndex != end) {
    result = std::make_shared<TdxTableStartData>();
    result->RowCount = rows;
    result->StartParagraphIndex = start;
    result->EndParagraphIndex = end;
  }
  return result;
}

// A state on the stack may share the data, and CompleteTable calls this while its own state is
// still alive. Emptying the map alone would then leave the indents and their borders in place
// until that state is destroyed, so they are cleared explicitly first.
void TdxTablesController::DropTableStartData() {
  for (auto& kept : FTableStartData)
    if (kept.second) kept.second->BottomTextIndents.clear();
  FTableStartData.clear();
}

// The infinite heights are keyed by view info index alone, without the table. Left behind, an
// entry for part 0 would also apply to part 0 of the next top-level table.
void TdxTablesController::RemoveAllTableBreaks() {
  FTableBreaks.clear();
  FInfinityHeights.clear();
}

// TdxTableCellLayoutRules

namespace {

// A width of another type, such as Nil or Auto, has no length of its own and counts as zero.
int32_t ModelUnitsOrZero(const TdxWidthUnit& AUnit) {
  return AUnit.Type() == TdxWidthUnitType::ModelUnits ? AUnit.Value() : 0;
}

using platform::SaturateToInt32;

// A model length from a file may be anything: converted after clamping to 32 bits, and held to
// the layout's lengths, so that the cell bounds summed from it stay in range.
int32_t CellModelToLayout(const TdxDocumentModelUnitToLayoutUnitConverter& AConverter, int64_t AValue) {
  return LayoutLength(AConverter.ToLayoutUnits(SaturateToInt32(AValue)));
}

}  // namespace

// The cells of all rows lie in one flat list, with the rectangles in a parallel one and the row
// starts as offsets, one entry more than there are rows: rows of 3 and 2 cells give starts 0, 3
// and 5. Rows have to be added from the top down, and the row's number is taken before its end
// offset is pushed, as that push changes the row count.
void TdxTableCellsBounds::AddRow(const TdxTableRow& ARow) {
  FRowIndices.emplace(&ARow, RowCount());
  for (const TdxTableCell* cell : *ARow.Cells()) {
    FCells.push_back(cell);
    FItems.emplace_back();
  }
  FRowStarts.push_back(FItems.size());
}

// Gives the flat index of a cell, or -1 for null and for a cell whose row was not added. With row
// starts 0, 3 and 5, the second cell of the second row is at 3 + 1 = 4.
int64_t TdxTableCellsBounds::IndexOf(const TdxTableCell* ACell) const {
  if (ACell == nullptr) return -1;
  const auto row = FRowIndices.find(ACell->Row());
  if (row == FRowIndices.end()) return -1;
  const size_t first = FRowStarts[static_cast<size_t>(row->second)];
  const size_t end = FRowStarts[static_cast<size_t>(row->second) + 1];
  // The cell's place in its row, unless the row changed since it was added.
  const int32_t index = ACell->IndexInRow();
  // The cell's own index is trusted only if it stays inside the row's range and the pointer there
  // is this very cell; otherwise the scan below looks for it within the same row.
  if (index >= 0 && first + static_cast<size_t>(index) < end &&
      FCells[first + static_cast<size_t>(index)] == ACell)
    return static_cast<int64_t>(first) + index;
  for (size_t i = first; i < end; ++i)
    if (FCells[i] == ACell) return static_cast<int64_t>(i);
  return -1;
}

TdxLayoutGridRectangle* TdxTableCellsBounds::Find(const TdxTableCell* ACell) {
  const int64_t index = IndexOf(ACell);
  return index < 0 ? nullptr : &FItems[static_cast<size_t>(index)];
}

const TdxLayoutGridRectangle* TdxTableCellsBounds::Find(const TdxTableCell* ACell) const {
  const int64_t index = IndexOf(ACell);
  return index < 0 ? nullptr : &FItems[static_cast<size_t>(index)];
}

// For callers that hold a cell known to be in the table: it throws where Find would return null.
const TdxLayoutGridRectangle& TdxTableCellsBounds::at(const TdxTableCell* ACell) const {
  const TdxLayoutGridRectangle* result = Find(ACell);
  if (result == nullptr) throw std::out_of_range("TdxTableCellsBounds::at");
  return *result;
}

// Works in two passes: the first places the cells by grid column, the second counts the rows of
// vertical merges from the bottom up. The Bounds rectangles are not filled here;
// CalculateVerticalBorderPositions sets them once the grid widths are known.
TdxTableCellsBounds TdxTableCellLayoutRules::CalculateCellsBounds(const TdxTable& ATable) {
  TdxTableCellsBounds result;
  const TdxTableRowCollection& rows = *ATable.Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TdxTableRow* row = rows.Items(r);
    result.AddRow(*row);
    // The column is summed in 64 bits and clamped when stored, so large spans cannot overflow it.
    // A row with one grid column before it and spans 2 and 1 has its cells at columns 1 and 3.
    int64_t column = row->GridBefore();
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCell* cell = row->Cells()->Items(c);
      TdxLayoutGridRectangle& grid = result.Item(r, c);
      grid.ColumnIndex = SaturateToInt32(column);
      grid.ColumnSpan = cell->ColumnSpan();
      // Stands for cells without vertical merging, which the second pass skips; merged cells get
      // their span there.
      grid.RowSpan = 1;
      grid.RowIndex = r;
      column += cell->ColumnSpan();
    }
  }
  // A merge's row span counts the rows below its first cell that hold a continuing cell of the
  // same columns, without a break. Walked from the last row up, each row's continuing cells carry
  // how many such rows start at them, so every cell is looked at once.
  struct TContinued {
    int32_t ColumnIndex;
    int32_t ColumnSpan;
    int32_t Rows;
  };
  // Take a column that reads Restart, Continue, Continue, None from the top. Row 3 carries nothing
  // up, row 2 carries a count of 1, row 1 finds that and carries 2, and the restarting cell in row
  // 0 gets a span of 1 + 2 = 3.
  std::vector<TContinued> below, current;  // by column
  for (int32_t r = rows.Count() - 1; r >= 0; --r) {
    const TdxTableRow* row = rows.Items(r);
    current.clear();
    // Moves only to the right, as both this row's cells and the ones kept from below run by
    // ascending column. It therefore passes over the row below once instead of searching it for
    // each cell.
    size_t next = 0;
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      const TdxTableCell* cell = row->Cells()->Items(c);
      TdxLayoutGridRectangle& grid = result.Item(r, c);
      if (cell->VerticalMerging() == TdxMergingState::None) continue;
      while (next < below.size() && below[next].ColumnIndex < grid.ColumnIndex) ++next;
      // Both the column and the width have to agree. A continuing cell two columns wide below a
      // cell of one column ends the merge, and the upper cell counts no rows below it.
      const int32_t rowsBelow = next < below.size() && below[next].ColumnIndex == grid.ColumnIndex &&
                                        below[next].ColumnSpan == grid.ColumnSpan
                                    ? below[next].Rows
                                    : 0;
      if (cell->VerticalMerging() == TdxMergingState::Continue) {
        // A continuing cell has no rows of its own, so its span is 0; FinishCurrentCell raises
        // that to 1 when it needs a separator below the cell.
        grid.RowSpan = 0;
        current.push_back({grid.ColumnIndex, grid.ColumnSpan, rowsBelow + 1});
      } else if (cell->VerticalMerging() == TdxMergingState::Restart) {
        grid.RowSpan = 1 + rowsBelow;
      }
    }
    std::swap(below, current);
  }
  return result;
}

int32_t TdxTableCellLayoutRules::GetActualCellSpacing(const TdxTableRow& ARow) {
  // The spacing counts twice, once for each side of the gap between cells, and is doubled in 64
  // bits because the doubled value may exceed 32.
  return SaturateToInt32(2 * static_cast<int64_t>(ModelUnitsOrZero(ARow.CellSpacing())));
}

int32_t TdxTableCellLayoutRules::GetActualCellTopMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualTopMargin()) : 0;
}
int32_t TdxTableCellLayoutRules::GetActualCellBottomMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualBottomMargin()) : 0;
}
int32_t TdxTableCellLayoutRules::GetActualCellLeftMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualLeftMargin()) : 0;
}
int32_t TdxTableCellLayoutRules::GetActualCellRightMargin(const TdxTableCell* ACell) {
  return ACell ? ModelUnitsOrZero(ACell->GetActualRightMargin()) : 0;
}

// Places a cell so that the text of all cells of a row starts on one line, whatever their margins.
// The anchor's position plus its indent is that line, and the cell's top lies above it by the
// cell's own top margin and border: 100 + 20 with a margin of 5 and a border of 1 gives a top of
// 114. Left and right stay relative to the column; the callers add its left edge.
TRect TdxTableCellLayoutRules::CalculateCellBounds(
    const TdxTableCell& ACell, const TdxLayoutGridRectangle& AGridBounds,
    const TdxTableCellVerticalAnchor& ARowStartAnchor,
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  const TdxTableBorderCalculator borders;
  TRect result = AGridBounds.Bounds;
  const int64_t top = static_cast<int64_t>(ARowStartAnchor.VerticalPosition()) +
                      ARowStartAnchor.BottomTextIndent() -
                      CellModelToLayout(AConverter, GetActualCellTopMargin(&ACell)) -
                      CellModelToLayout(AConverter, borders.GetActualWidth(&ACell.GetActualTopCellBorder()));
  // Read before the top is changed, as the height comes from both edges.
  const int32_t height = result.Height();
  result.Top = SaturateToInt32(top);
  result.Bottom = SaturateToInt32(top + height);
  const TdxWidthUnit& spacing = ACell.Row()->CellSpacing();
  if (spacing.Type() == TdxWidthUnitType::ModelUnits && spacing.Value() > 0) {
    const int64_t leftBorder = borders.GetActualWidth(&ACell.GetActualLeftCellBorder());
    const int64_t rightBorder = borders.GetActualWidth(&ACell.GetActualRightCellBorder());
    // The inset is twice the spacing plus half the border. With equal units, a spacing of 10 and a
    // left border of 4 give 22 for a cell at grid column 0, and 11 for one further right.
    int32_t left = CellModelToLayout(AConverter, 2 * static_cast<int64_t>(spacing.Value()) + leftBorder / 2);
    int32_t right =
        CellModelToLayout(AConverter, 2 * static_cast<int64_t>(spacing.Value()) + rightBorder / 2);
    // Inside the row two neighbours share the spacing; at the row's edges a cell takes it whole.
    if (AGridBounds.ColumnIndex != 0) left /= 2;
    const TdxTableRow& row = *ACell.Row();
    // A last cell with grid columns left empty after it does not end the row, and takes half the
    // spacing like an inner cell.
    const bool endsRow = ACell.IsLastCellInRow() && row.GridAfter() == 0;
    if (!endsRow) right /= 2;
    const int32_t oldRight = result.Right;
    result.Left = SaturateToInt32(static_cast<int64_t>(result.Left) + left);
    result.Right = SaturateToInt32(static_cast<int64_t>(oldRight) - right);
    // A cell narrower than its two insets would turn inside out, so it is kept 1 wide. An extent
    // from 100 to 120 with 22 taken on both sides gives 122 and 98, and the right edge becomes
    // 123.
    if (result.Right < result.Left) result.Right = SaturateToInt32(static_cast<int64_t>(result.Left) + 1);
  }
  return result;
}

// The rectangle is relative to the cell: Left and Top are offsets from its corner, and the callers
// add the corner themselves. Its bottom is the top offset plus the cell's full height.
TRect TdxTableCellLayoutRules::CalculateTextBounds(
    const TdxTableCell& ACell, const TRect& ACellBounds,
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter) {
  const TdxTableBorderCalculator borders;
  // The inset is the larger of the margin and half the border, not their sum: a margin of 10
  // beside a border of 4 insets the text by 10. A cell 200 wide with that on both sides leaves 180
  // for text.
  const int64_t leftInset = std::max<int64_t>(borders.GetActualWidth(&ACell.GetActualLeftCellBorder()) / 2,
                                              GetActualCellLeftMargin(&ACell));
  const int64_t rightInset = std::max<int64_t>(borders.GetActualWidth(&ACell.GetActualRightCellBorder()) / 2,
                                               GetActualCellRightMargin(&ACell));
  const int32_t left = CellModelToLayout(AConverter, leftInset);
  // A cell narrower than its insets gets a text width of 0 rather than a negative one.
  const int32_t width =
      std::max<int32_t>(SaturateToInt32(static_cast<int64_t>(ACellBounds.Width()) -
                                        CellModelToLayout(AConverter, leftInset + rightInset)),
                        0);
  const int32_t top = CellModelToLayout(
      AConverter, static_cast<int64_t>(borders.GetActualWidth(&ACell.GetActualTopCellBorder())) +
                      GetActualCellTopMargin(&ACell));
  return TRect{left, top, SaturateToInt32(static_cast<int64_t>(left) + width),
               SaturateToInt32(static_cast<int64_t>(top) + ACellBounds.Height())};
}

// Adds the bottom margin to the text's bottom and then applies the row height, which counts only
// for a cell of one row, since it says nothing about the height of a merge across several. With a
// top of 100, text down to 130 and a margin of 5, the bottom is 135; a minimum height of 50 moves
// it to 150.
int32_t TdxTableCellLayoutRules::CalculateCellBottom(
    const TdxTableCell& ACell, int32_t ARowSpan, int32_t ACurrentCellTop, int32_t ACurrentCellBottom,
    const TdxDocumentModelUnitToLayoutUnitConverter& AConverter, bool& AExact) {
  AExact = false;
  int64_t bottom = static_cast<int64_t>(ACurrentCellBottom) +
                   CellModelToLayout(AConverter, GetActualCellBottomMargin(&ACell));
  const TdxHeightUnit& height = ACell.Row()->Height();
  if (ARowSpan == 1 && height.Type() != TdxHeightUnitType::Auto) {
    const int32_t value = CellModelToLayout(AConverter, height.Value());
    if (height.Type() == TdxHeightUnitType::Minimum) {
      if (bottom - ACurrentCellTop < value) bottom = static_cast<int64_t>(ACurrentCellTop) + value;
    } else {
      // An exact height replaces the bottom even where the text runs lower: a height of 20 from a
      // top of 100 gives 120. AExact tells FinishCell not to push this cell's bottom down for the
      // margins of its neighbours.
      bottom = static_cast<int64_t>(ACurrentCellTop) + value;
      AExact = true;
    }
  }
  return SaturateToInt32(bottom);
}

// Cells that end at the same separator are finished one after the other, and the separator is
// moved to the lowest of their bottoms. ANewCellBottom receives this cell's own bottom, which may
// lie above the separator.
void TdxTableCellLayoutRules::FinishCell(
    TdxTableViewInfoManager& AManager, const TdxTableCell& ACell, int32_t ARowSpan, int32_t ACurrentCellTop,
    int32_t ACurrentCellBottom, const TdxDocumentModelUnitToLayoutUnitConverter& AConverter,
    const std::function<std::unique_ptr<TdxTableCellVerticalAnchor>(int32_t, int32_t)>& ACreateAnchor,
    int32_t& ANewCellBottom) {
  bool exact = false;
  int32_t bottom =
      CalculateCellBottom(ACell, ARowSpan, ACurrentCellTop, ACurrentCellBottom, AConverter, exact);
  const int32_t margin = CellModelToLayout(AConverter, GetActualCellBottomMargin(&ACell));
  const int32_t separator = TdxTableViewInfoManager::GetBottomCellRowSeparatorIndex(&ACell, ARowSpan);
  std::unique_ptr<TdxTableCellVerticalAnchor> anchor;
  const TdxTableCellVerticalAnchor* existing = AManager.GetBottomCellAnchor(&ACell, ARowSpan);
  // Where the row goes on past this part of the table (another of its cells ran on to the next
  // page), the line found is the row's bottom in the part where it ends, measured from that
  // column's top: this part's line is its own, the bottom of what the row holds here.
  const bool endsLater = existing && !AManager.IsBottomCellAnchorInCurrentTableViewInfo(&ACell, ARowSpan);
  if (endsLater) existing = AManager.GetCurrentTableViewInfoBottomCellAnchor(&ACell, ARowSpan);
  if (existing) {
    // The cells finished before end their text at the separator's position less its top indent. If
    // this cell has a larger bottom margin, the line has to leave that much below their text too:
    // a separator at 150 with an indent of 5 means text down to 145, so a margin of 10 needs a
    // bottom of at least 155.
    if (!exact && existing->TopTextIndent() < margin)
      bottom = std::max<int32_t>(bottom,
                                 SaturateToInt32(static_cast<int64_t>(margin) + existing->VerticalPosition() -
                                                 existing->TopTextIndent()));
    // The lower of the two lines, with the borders and bottom indent already found for it.
    anchor = std::make_unique<TdxTableCellVerticalAnchor>(
        std::max(existing->VerticalPosition(), bottom), existing->BottomTextIndent(),
        TdxHorizontalCellBordersInfoList::Clone(existing->CellBorders()));
    anchor->SetTopTextIndent(margin);
  } else {
    // No line is known yet in this part of the table: either this is the first cell to end at the
    // separator, or the known one belongs to a later part.
    anchor = ACreateAnchor(separator, bottom);
    anchor->SetTopTextIndent(margin);
    // Two anchors are made because the two calls below each take ownership of one. Where the row
    // ends in a later part, its line there must not be overwritten, so this copy is dropped and
    // only the current part receives a line.
    auto stored = std::make_unique<TdxTableCellVerticalAnchor>(
        anchor->VerticalPosition(), anchor->BottomTextIndent(),
        TdxHorizontalCellBordersInfoList::Clone(anchor->CellBorders()));
    stored->SetTopTextIndent(margin);
    if (!endsLater) AManager.SetRowSeparator(separator, std::move(stored));
  }
  AManager.SetRowSeparatorForCurrentTableViewInfo(separator, std::move(anchor));
  ANewCellBottom = bottom;
}

// Gives the shift of a row inside the available width. A table ending at 400 in a width of 600
// moves by 100 when centred, and by 210 when right-aligned with a left margin of 10. Left
// alignment and other values do not shift.
int32_t TdxTableCellLayoutRules::GetRowAlignmentOffset(TdxRichEditTableRowAlignment AAlignment,
                                                       int32_t AMaxTableWidth, int32_t ATableRight,
                                                       bool ASimpleView, int32_t ATopLevelLeftMargin) {
  switch (AAlignment) {
    case TdxRichEditTableRowAlignment::Center: {
      const int32_t offset = SaturateToInt32((static_cast<int64_t>(AMaxTableWidth) - ATableRight) / 2);
      // A centred table wider than the view, say 800 in 600, would start at -100; the simple view
      // keeps it at 0.
      return ASimpleView && offset < 0 ? 0 : offset;
    }
    case TdxRichEditTableRowAlignment::Right:
      return SaturateToInt32(static_cast<int64_t>(AMaxTableWidth) + ATopLevelLeftMargin - ATableRight);
    default:
      return 0;
  }
}

// True if no row has an exact height and each continuing cell has a merged cell at the same column
// in the row above. A continuing cell in the first row fails, as nothing is above it.
// BreakTableWithoutRollback uses the answer to decide whether the rows around a break can stay as
// they are.
bool TdxTableCellLayoutRules::MergesContinueMerges(const TdxTableCellsBounds& ABounds) {
  // Each row's cells by grid column, with their merging, against the row above's.
  std::vector<std::pair<int32_t, TdxMergingState>> above;
  std::vector<std::pair<int32_t, TdxMergingState>> row;
  for (int32_t r = 0; r < ABounds.RowCount(); ++r) {
    if (ABounds.CellCount(r) > 0 &&
        ABounds.Cell(r, 0)->Row()->Properties()->Height()->Type() == TdxHeightUnitType::Exact)
      return false;
    row.clear();
    for (int32_t c = 0; c < ABounds.CellCount(r); ++c)
      row.emplace_back(ABounds.Item(r, c).ColumnIndex, ABounds.Cell(r, c)->VerticalMerging());
    // The row becomes the one above in the next round, where it is searched by column, so it has
    // to be in order.
    std::sort(row.begin(), row.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [column, merging] : row) {
      if (merging != TdxMergingState::Continue) continue;
      const auto found = std::lower_bound(above.begin(), above.end(), column,
                                          [](const auto& A, int32_t AColumn) { return A.first < AColumn; });
      if (found == above.end() || found->first != column || found->second == TdxMergingState::None)
        return false;
    }
    above.swap(row);
  }
  return true;
}

// Finds the row from which formatting has to start again so that no merge is cut: beginning at the
// current cell's row, it moves up to where the merges running into that row start, and repeats
// from there. If row 5 continues a merge from row 3, and row 3 another from row 1, the answer is
// 1. The current cell's own merge does not count.
int32_t TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(const TdxTableCell& ACurrentCell,
                                                               const TdxTableCellsBounds& ABounds) {
  const TdxTable& table = *ACurrentCell.Table();
  int32_t result = ACurrentCell.RowIndex();
  // The cells of one row by grid column, the first of a column first (a malformed row may put two
  // cells at one column, or its cells out of grid order).
  struct TColumnCell {
    int32_t ColumnIndex;
    const TdxTableCell* Cell;
  };
  std::vector<TColumnCell> rowCells;
  const auto collect = [&](int32_t ARowIndex) {
    rowCells.clear();
    const TdxTableRow& row = *table.Rows()->Items(ARowIndex);
    for (int32_t c = 0; c < row.Cells()->Count(); ++c) {
      const TdxTableCell* cell = row.Cells()->Items(c);
      if (const TdxLayoutGridRectangle* grid = ABounds.Find(cell))
        rowCells.push_back({grid->ColumnIndex, cell});
    }
    const auto byColumn = [](const TColumnCell& A, const TColumnCell& B) {
      return A.ColumnIndex < B.ColumnIndex;
    };
    if (!std::is_sorted(rowCells.begin(), rowCells.end(), byColumn))
      std::stable_sort(rowCells.begin(), rowCells.end(), byColumn);
  };
  // The columns whose merges are climbed, all together, row by row up from the row that restarts,
  // and only as far as a merge reaches: a climb stops at its own row where the row above has no
  // cell at its column, at the row above where that cell starts no merge. A table without merges
  // costs one row's cells a rollback, however long it is.
  std::vector<int32_t> climbing;
  std::vector<int32_t> next;
  for (;;) {
    // Each round either returns or goes on from a smaller row index, so the loop ends at row 0 at
    // the latest.
    collect(result);
    climbing.clear();
    // The columns are collected in ascending order and without repeats, which lets the climb match
    // them with the row above in a single pass.
    for (const TColumnCell& item : rowCells)
      if (item.Cell != &ACurrentCell && item.Cell->VerticalMerging() == TdxMergingState::Continue &&
          (climbing.empty() || climbing.back() != item.ColumnIndex))
        climbing.push_back(item.ColumnIndex);
    int32_t lowest = result;
    for (int32_t r = result; r > 0 && !climbing.empty(); --r) {
      collect(r - 1);
      next.clear();
      size_t above = 0;
      for (const int32_t column : climbing) {
        while (above < rowCells.size() && rowCells[above].ColumnIndex < column) ++above;
        if (above == rowCells.size() || rowCells[above].ColumnIndex != column)
          lowest = std::min(lowest, r);
        else if (rowCells[above].Cell->VerticalMerging() == TdxMergingState::Continue)
          next.push_back(column);
        else
          lowest = std::min(lowest, r - 1);
      }
      climbing.swap(next);
    }
    if (!climbing.empty()) lowest = 0;  // merges that continue up to the first row
    if (lowest == result) return result;
    result = lowest;
  }
}

TdxTableCell* TdxTableCellLayoutRules::GetRestartCell(const TdxTableRow& ARow) {
  for (int32_t c = 0; c < ARow.Cells()->Count(); ++c)
    if (ARow.Cells()->Items(c)->VerticalMerging() != TdxMergingState::Continue) return ARow.Cells()->Items(c);
  return ARow.FirstCell();
}

// TdxTablesController: entering and leaving tables

TdxTableCell* TdxTablesController::GetCurrentCell() const {
  // The state at the bottom of the stack is the one outside every table: asked at every
  // paragraph, outside tables the answer needs no cast.
  if (!IsInsideTable()) return nullptr;
  auto* state = dynamic_cast<TdxTablesControllerTableState*>(State());
  return state ? state->CurrentCell() : nullptr;
}

bool TdxTablesController::IsSpecialEmptyParagraphAfterInnerTable(TdxParagraph* AParagraph,
                                                                 const TdxTableCell* ACell) {
  if (!AParagraph) return false;
  return AParagraph->PieceTableFull()->DocumentModel()->IsSpecialEmptyParagraphAfterInnerTable(*AParagraph,
                                                                                               ACell);
}

bool TdxTablesController::IsTableBeingLaidOut(const TdxTable* ATable) const {
  for (int32_t level = 0; level < TableStateCount(); ++level)
    if (TdxTablesControllerTableState* state = TableState(level))
      if (state->CurrentTable() == ATable) return true;
  return false;
}

// Level 0 is the top-level table, which lies one place above the state for text outside tables.
// With three states on the stack, levels 0 and 1 exist and level 2 gives null.
TdxTablesControllerTableState* TdxTablesController::TableState(int32_t ANestingLevel) const {
  if (ANestingLevel < 0 || ANestingLevel + 1 >= static_cast<int32_t>(FStates.size())) return nullptr;
  return dynamic_cast<TdxTablesControllerTableState*>(FStates[static_cast<size_t>(ANestingLevel) + 1].get());
}

std::unique_ptr<TdxTableViewInfoManager> TdxTablesController::CreateTableViewInfoManager(
    TdxTableViewInfoManager* AParentTableViewInfoManager, TdxPageController* APageController,
    TdxRowsController* ARowsController, TdxTable* ATable) {
  // The manager's constructor takes the rows controller before the page controller, the reverse of
  // the order in this method's parameters.
  return std::make_unique<TdxTableViewInfoManager>(AParentTableViewInfoManager, ARowsController,
                                                   APageController, ATable);
}

std::unique_ptr<TdxTableViewInfoManager> TdxSimpleViewTablesController::CreateTableViewInfoManager(
    TdxTableViewInfoManager* AParentTableViewInfoManager, TdxPageController* APageController,
    TdxRowsController* ARowsController, TdxTable* ATable) {
  return std::make_unique<TdxSimpleViewTableViewInfoManager>(AParentTableViewInfoManager, ARowsController,
                                                             APageController, ATable);
}

// Makes sure the tables around the cell's table are on the stack first, outermost at the bottom.
// For a cell at level 2 met with no table open, the calls go down to level 0 and push the states
// for levels 0, 1 and 2 in that order.
void TdxTablesController::StartNewTable(TdxTableCell* ANewCell) {
  TdxTable* table = ANewCell->Table();
  if (TableStateCount() < table->NestedLevel()) {
    // A cell of a nested table reached directly: its enclosing tables start first.
    if (!table->ParentCell()) TdxRichEditExceptions::RaiseInternalError();
    StartNewTable(table->ParentCell());
  }
  if (table->NestedLevel() == 0)
    StartTopLevelTable(ANewCell);
  else
    StartInnerTable(ANewCell);
}

// The fitted bottoms are kept by part index, which begins anew with this table, so those of the
// table before have to go.
void TdxTablesController::StartTopLevelTable(TdxTableCell* ANewCell) {
  FRowsController->NewTableStarted();
  FFittedBottoms.clear();
  // Has to be asked before the state is made, because the state's constructor already starts the
  // first cell in this column.
  const bool firstContent = !FRowsController->CurrentColumnHasRows();
  FStates.push_back(
      std::make_unique<TdxTablesControllerTableState>(this, ANewCell, firstContent, SimpleView()));
}

// The state on top has to be the enclosing table's, with the cell that holds the new table as its
// current one. Whether that cell is still empty is recorded, since a nested table that opens its
// cell shares the fate of the enclosing row at a column's end.
void TdxTablesController::StartInnerTable(TdxTableCell* ACell) {
  FRowsController->NewTableStarted();
  auto* outer = dynamic_cast<TdxTablesControllerTableState*>(State());
  if (!outer) TdxRichEditExceptions::RaiseInternalError();
  const bool firstContent = outer->CurrentCellViewInfoEmpty();
  FStates.push_back(std::make_unique<TdxTablesControllerTableState>(this, ACell, firstContent, SimpleView()));
}

// The state uncovered by the pop gets the next cell and may leave its table as well. A null cell
// after text at level 2 closes the tables one by one until the bottom state, which ignores it.
void TdxTablesController::LeaveCurrentTable(TdxTableCell* ANextCell) {
  LeaveCurrentTableCore();
  State()->EnsureCurrentCell(ANextCell);
}

// The state closes its table while it is still on the stack, as it has to finish the last cell and
// give the rows controller its former columns back. The page controller hears of the end only once
// no table is left.
void TdxTablesController::LeaveCurrentTableCore() {
  if (!IsInsideTable()) return;
  if (auto* state = dynamic_cast<TdxTablesControllerTableState*>(State()))
    state->LeaveCurrentTable(/*ABeforeRestart=*/false, /*ARollbackParent=*/false);
  ReturnToPrevState();
  if (!IsInsideTable() && FPageController) FPageController->EndTableFormatting();
}

// Tries to move the row on by recording a break alone, with nothing laid out again. False means
// that no break was set and that the costlier rollback has to be used.
bool TdxTablesController::BreakTableWithoutRollback() {
  TdxTablesControllerTableState* top = TableState(0);
  TdxTablesControllerTableState* innermost = TableState(TableStateCount() - 1);
  if (!top || !innermost) return false;
  // A row of a nested table that breaks lays the tables around it out again as well: that keeps
  // them as they stand where their rows are of the same kind (no row of exact height, merges
  // continued under merges), and nothing of the top-level table's part reaches below the break.
  for (int32_t level = 0; level + 1 < TableStateCount(); ++level)
    if (!TableState(level)->MergesOnlyContinueMerges()) return false;
  const int32_t part = top->TableViewInfoManager()->GetCurrentTableViewInfoIndex();
  if (part < 0) return false;
  return innermost->BreakWithoutRollback(FittedBottom(part));
}

// INT32_MIN for a part without fitted rows lies above every position, so it never speaks against a
// break.
int32_t TdxTablesController::FittedBottom(int32_t APart) const {
  return APart >= 0 && static_cast<size_t>(APart) < FFittedBottoms.size()
             ? FFittedBottoms[static_cast<size_t>(APart)]
             : INT32_MIN;
}

// Finds the paragraph from which formatting restarts, asking the states from the innermost
// outwards. A state that answers -1 has left its table and taken itself off the stack; the check
// on the depth makes sure of this, so that the loop ends.
int32_t TdxTablesController::RollbackToStartOfRowTableOnFirstCellRowColumnOverfull() {
  auto* top = dynamic_cast<TdxTablesControllerTableState*>(State());
  // Asked once of the innermost table before anything is rolled back, and then given to the
  // enclosing states as well.
  const bool firstInColumn = top && top->IsFirstTableRowViewInfoInColumn();
  const TdxParagraph* from = FRowsController ? FRowsController->Paragraph() : nullptr;
  bool innermost = true;
  for (;;) {
    TdxTablesControllerStateBase* state = State();
    const size_t depth = FStates.size();
    const int32_t result =
        state->RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(firstInColumn, innermost);
    if (result >= 0) {
      // Adds up how much text is laid out a second time, in positions plus paragraphs. Going back
      // from paragraph 12 at position 500 to paragraph 8 at position 420 adds 80 + 4 = 84.
      if (from && result < from->Index()) {
        const TdxParagraph& to = *from->PieceTableFull()->Paragraphs()->GetItem(result);
        FRelaidLength +=
            static_cast<int64_t>(from->LogPosition()) - to.LogPosition() + from->Index() - result;
      }
      return result;
    }
    // A nested table restarts with its enclosing one: that state is asked in turn.
    if (FStates.size() >= depth) TdxRichEditExceptions::RaiseInternalError();
    // The row that did not fit belongs to the innermost table, so the enclosing states must not
    // record a break of their own for it.
    innermost = false;
  }
}

// TdxTablesControllerNoTableState

void TdxTablesControllerNoTableState::EnsureCurrentCell(TdxTableCell* ACell) {
  if (!ACell) return;
  // Announced before the first table state exists; LeaveCurrentTableCore ends it when the last
  // table has been left.
  if (TdxPageController* pages = TablesController()->PageController()) pages->BeginTableFormatting();
  TablesController()->StartNewTable(ACell);
}

// TdxTablesControllerTableState

TdxTablesControllerTableState::TdxTablesControllerTableState(TdxTablesController* ATablesController,
                                                             TdxTableCell* AStartCell,
                                                             bool AFirstContentInParentCell, bool ASimpleView)
    : TdxTablesControllerStateBase(ATablesController), FSimpleView(ASimpleView) {
  if (!AStartCell || !AStartCell->Table()) TdxRichEditExceptions::RaiseInternalError();
  TdxTable* table = AStartCell->Table();
  FUnitConverter = table->DocumentModel()->ToDocumentLayoutUnitConverter();
  FBorderCalculator = std::make_unique<TdxTableBorderCalculator>();
  FVerticalBordersCalculator = std::make_unique<TdxTableCellVerticalBorderCalculator>(table);
  FHorizontalBordersCalculator = std::make_unique<TdxTableCellHorizontalBorderCalculator>(table);
  // The state below is still the top of the stack: its table encloses this one.
  auto* outer = dynamic_cast<TdxTablesControllerTableState*>(ATablesController->State());
  FTableViewInfoManager = ATablesController->CreateTableViewInfoManager(
      outer ? outer->TableViewInfoManager() : nullptr, ATablesController->PageController(),
      ATablesController->RowsController(), table);
  // Comes last because it uses the converter, the calculators and the manager set above, and
  // because it already lays out the start of the first cell.
  StartTable(AStartCell, AFirstContentInParentCell);
}

// Needed where states are dropped in the middle of a table, without LeaveCurrentTable: the parent
// controller's child list holds a reference to this one, which would otherwise keep it alive.
TdxTablesControllerTableState::~TdxTablesControllerTableState() {
  if (FCellColumnController) {
    FCellColumnController->Detach();
    FCellColumnController.Reset();
  }
}

TdxTable* TdxTablesControllerTableState::CurrentTable() const { return FTableViewInfoManager->Table(); }

TdxRowsController* TdxTablesControllerTableState::RowsController() const {
  return TablesController()->RowsController();
}

int32_t TdxTablesControllerTableState::GetActualCellSpacing(const TdxTableRow& ARow) const {
  return TdxTableCellLayoutRules::GetActualCellSpacing(ARow);
}

int32_t TdxTablesControllerTableState::GetActualCellTopMargin(const TdxTableCell* ACell) const {
  return TdxTableCellLayoutRules::GetActualCellTopMargin(ACell);
}

bool TdxTablesControllerTableState::IsFirstTableRowViewInfoInColumn() const {
  return FTableViewInfoManager->IsFirstTableRowViewInfoInColumn();
}

int32_t TdxTablesControllerTableState::ToLayout(int64_t AModelValue) const {
  return CellModelToLayout(*FUnitConverter, AModelValue);
}

// The reference leads into the start data shared between the starts of the table, so what is
// written through it is still there at the next start. A cell outside this table's grid raises an
// internal error.
TdxLayoutGridRectangle& TdxTablesControllerTableState::GridBounds(const TdxTableCell* ACell) {
  TdxLayoutGridRectangle* found = FData->CellsBounds.Find(ACell);
  if (found == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *found;
}

int32_t TdxTablesControllerTableState::CalculateBottomTextIndent(
    int32_t ARowSeparatorIndex, std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABorders) const {
  ABorders.reset();
  TdxTable* table = CurrentTable();
  if (table->Rows()->Count() == 0) return 0;
  return TdxBottomTextIndentCalculatorBase::CreateCalculator(*this, table, ARowSeparatorIndex)
      ->CalculateBottomTextIndent(ABorders);
}

std::unique_ptr<TdxTableCellVerticalAnchor> TdxTablesControllerTableState::CreateAnchor(
    int32_t ARowSeparatorIndex, int32_t APosition) const {
  // A separator's indent looks at every cell of the row below it; a table started again at each
  // page lays the same separators out again, so each is worked out once.
  auto found = FData->BottomTextIndents.find(ARowSeparatorIndex);
  if (found == FData->BottomTextIndents.end()) {
    TdxTableStartData::TBottomTextIndent kept;
    kept.Indent = CalculateBottomTextIndent(ARowSeparatorIndex, kept.Borders);
    const TdxTableRowCollection& rows = *CurrentTable()->Rows();
    // Counts the cells of the row below the separator as work done. The separator under the last
    // row has none below it and counts the last row: in a table of 5 rows, separator 5 is clamped
    // to row 4.
    if (rows.Count() > 0)
      TablesController()->AddWorkedOutCells(
          rows.Items(std::clamp(ARowSeparatorIndex, 0, rows.Count() - 1))->Cells()->Count());
    found = FData->BottomTextIndents.emplace(ARowSeparatorIndex, std::move(kept)).first;
  }
  // The borders are cloned because the kept ones serve later anchors at the same separator, while
  // the new anchor owns its own.
  return std::make_unique<TdxTableCellVerticalAnchor>(
      APosition, found->second.Indent, TdxHorizontalCellBordersInfoList::Clone(found->second.Borders.get()));
}

// Depends on FTableRight and FMaxTableWidth, so the right edge of all the rows has to be known
// before any row is shifted. The left margin counts for a top-level table only, as that is the one
// StartTable moves left by its margin.
int32_t TdxTablesControllerTableState::GetRowAlignmentOffset(TdxTableRow* ARow, bool ASimpleView) {
  int32_t leftMargin = 0;
  if (CurrentTable()->NestedLevel() == 0) {
    const TdxTableRow* first = CurrentTable()->Rows()->Items(0);
    leftMargin = ToLayout(TdxTableCellLayoutRules::GetActualCellLeftMargin(first->FirstCell()));
  }
  return TdxTableCellLayoutRules::GetRowAlignmentOffset(ARow->TableRowAlignment(), FMaxTableWidth,
                                                        FTableRight, ASimpleView, leftMargin);
}

namespace {

// Keeps the positions in order and free of repeats: adding 20 to 10 and 30 gives 10, 20, 30, and
// adding 30 again changes nothing.
void AddSorted(std::vector<int32_t>& APositions, int32_t AValue) {
  auto at = std::lower_bound(APositions.begin(), APositions.end(), AValue);
  if (at == APositions.end() || *at != AValue) APositions.insert(at, AValue);
}

// Gives an exact index only for a position that is in the list; the callers ask for edges that
// AddRowCellPositions has put there.
int32_t IndexOfPosition(const std::vector<int32_t>& APositions, int32_t AValue) {
  auto at = std::lower_bound(APositions.begin(), APositions.end(), AValue);
  return static_cast<int32_t>(at - APositions.begin());
}

}  // namespace

// Moves the stored bounds of a row's cells by its alignment offset and collects their edges. The
// bounds are changed in place, so a second call for the same row would shift it twice.
void TdxTablesControllerTableState::AddRowCellPositions(std::vector<int32_t>& APositions, TdxTableRow* ARow,
                                                        int32_t AOffset) {
  TdxTableCellCollection& cells = *ARow->Cells();
  for (int32_t c = 0; c < cells.Count(); ++c) {
    TRect& bounds = GridBounds(cells.Items(c)).Bounds;
    bounds.Left = SaturateToInt32(static_cast<int64_t>(bounds.Left) + AOffset);
    bounds.Right = SaturateToInt32(static_cast<int64_t>(bounds.Right) + AOffset);
    AddSorted(APositions, bounds.Left);
    // The right edge of an inner cell is the left edge of its neighbour and is already collected
    // with that cell.
    if (c == cells.Count() - 1) AddSorted(APositions, bounds.Right);
  }
}

// Works in three passes over the rows: the cells are placed by grid widths, the rows are shifted
// by their alignment, and the resulting edges become a finer layout grid in which rows and cells
// get their column counts. The results go into the cell bounds, the layout properties of rows and
// cells, and FTableRight.
std::unique_ptr<TdxVerticalBorderPositions> TdxTablesControllerTableState::CalculateVerticalBorderPositions(
    int32_t AOffset) {
  const std::vector<int32_t>& widths = FTableViewInfoManager->GetTableGridWidths();
  TdxTableStartData& data = *FData;
  // Worked out from the same grid at the same place at the table's last start: the cells' bounds
  // and their rows' layout grid stand as that start left them.
  if (data.HasBorderPositions && data.GridWidths == widths && data.Offset == AOffset &&
      data.MaxTableWidth == FMaxTableWidth) {
    // This value belongs to the state, which is new at each start, so it has to be taken over
    // although the shared bounds are already right.
    FTableRight = data.TableRight;
    return std::make_unique<TdxVerticalBorderPositions>(data.InitialPositions, data.AlignedPositions);
  }
  // Unset until the end, because the bounds are rewritten in place and match neither the old nor
  // the new inputs in between.
  data.HasBorderPositions = false;
  // A grid narrower than a row (a malformed file) counts the missing columns as 1 wide.
  const auto width = [&](int64_t AColumn) -> int64_t {
    // A column of zero width also counts as 1, so that neighbouring edges stay apart. StartTable
    // sums the table's width by the same rule.
    return AColumn < static_cast<int64_t>(widths.size()) ? std::max(widths[static_cast<size_t>(AColumn)], 1)
                                                         : 1;
  };
  TdxTableRowCollection& rows = *CurrentTable()->Rows();
  std::vector<int32_t> initial;
  FTableRight = 0;
  for (int32_t r = 0; r < rows.Count(); ++r) {
    TdxTableRow* row = rows.Items(r);
    // Widths of 100, 50 and 70 with an offset of 0, and a row that skips one grid column and has
    // two cells of span 1, put the cells at 100 to 150 and 150 to 220. The sums run in 64 bits and
    // are clamped when stored.
    int64_t x = AOffset;
    for (int64_t g = 0; g < row->GridBefore(); ++g) x += width(g);
    int64_t column = row->GridBefore();
    AddSorted(initial, SaturateToInt32(x));
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      TdxTableCell* cell = row->Cells()->Items(c);
      int64_t w = 0;
      for (int32_t k = 0; k < cell->ColumnSpan(); ++k) w += width(column + k);
      column += cell->ColumnSpan();
      TRect& bounds = GridBounds(cell).Bounds;
      bounds.Left = SaturateToInt32(x);
      bounds.Right = SaturateToInt32(x + w);
      bounds.Top = bounds.Bottom = 0;
      x += w;
      AddSorted(initial, SaturateToInt32(x));
    }
    // The first row sets the value even if it ends left of 0, which a negative offset allows; the
    // initial 0 must not win over it.
    if (r == 0 || x > FTableRight) FTableRight = SaturateToInt32(x);
  }
  std::vector<int32_t> aligned;
  for (int32_t r = 0; r < rows.Count(); ++r)
    AddRowCellPositions(aligned, rows.Items(r), GetRowAlignmentOffset(rows.Items(r), FSimpleView));
  for (int32_t r = 0; r < rows.Count(); ++r) {
    TdxTableRow* row = rows.Items(r);
    if (row->Cells()->Count() == 0) continue;
    // The layout grid has one column between each two neighbouring edges. With edges at 0, 100,
    // 150 and 220, a row holding one cell from 100 to 220 has 1 column before it, a span of 3 - 1
    // = 2 and 4 - 3 - 1 = 0 columns after it.
    const int32_t first = IndexOfPosition(aligned, GridBounds(row->FirstCell()).Bounds.Left);
    const int32_t last = IndexOfPosition(aligned, GridBounds(row->LastCell()).Bounds.Right);
    row->LayoutProperties()->SetGridBefore(first);
    row->LayoutProperties()->SetGridAfter(static_cast<int32_t>(aligned.size()) - last - 1);
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      TdxTableCell* cell = row->Cells()->Items(c);
      const TRect& bounds = GridBounds(cell).Bounds;
      cell->LayoutProperties()->SetColumnSpan(IndexOfPosition(aligned, bounds.Right) -
                                              IndexOfPosition(aligned, bounds.Left));
    }
  }
  // From here on the result may be used again. The widths, the offset and the maximum width are
  // stored as the key the next start is compared with, and the positions are copied before the
  // local lists are moved out.
  data.HasBorderPositions = true;
  TablesController()->AddWorkedOutCells(data.CellsBounds.ItemCount());
  data.GridWidths = widths;
  data.Offset = AOffset;
  data.MaxTableWidth = FMaxTableWidth;
  data.TableRight = FTableRight;
  data.InitialPositions = initial;
  data.AlignedPositions = aligned;
  return std::make_unique<TdxVerticalBorderPositions>(std::move(initial), std::move(aligned));
}

// Sets up the table at the current text row, in an order that matters: the grid and its widths,
// the borders' positions, the anchor of the start row, the cell's column controller and finally
// the first cell. Each of these steps uses what the ones before it left in the manager or in
// FData.
void TdxTablesControllerTableState::StartTable(TdxTableCell* AStartCell, bool AFirstContentInParentCell) {
  TdxRowsController& rows = *RowsController();
  TdxTableViewInfoManager& manager = *FTableViewInfoManager;
  TdxTable* table = AStartCell->Table();
  if (table->Rows()->Count() == 0) TdxRichEditExceptions::RaiseInternalError();
  FData = TablesController()->TableStartData(table);
  if (!FData->HasCellsBounds) {
    FData->CellsBounds = TdxTableCellLayoutRules::CalculateCellsBounds(*table);
    FData->HasCellsBounds = true;
    TablesController()->AddWorkedOutCells(FData->CellsBounds.ItemCount());
  }
  TdxTableRow* firstRow = table->Rows()->Items(0);
  TdxTableCell* firstCell = firstRow->FirstCell();
  const bool matchTextEdge = rows.MatchHorizontalTableIndentsToTextEdge();
  const int64_t halfBorder =
      FVerticalBordersCalculator->GetLeftBorderWidth(*FBorderCalculator, firstCell, false) / 2;
  // A top-level table is moved left, so that the text of its first cell and not its border lines
  // up with the column: a margin of 10 and a half border of 2 give -10. A nested table, or one
  // matched to the text edge, is moved right by the half border instead, here +2.
  const int64_t leftModel =
      table->NestedLevel() > 0 || matchTextEdge
          ? halfBorder
          : -std::max<int64_t>(halfBorder, TdxTableCellLayoutRules::GetActualCellLeftMargin(firstCell));
  // An indent counts only for a left-aligned table; for the others the alignment offset alone
  // decides the place.
  const int64_t indent = table->TableIndent().Type() == TdxWidthUnitType::ModelUnits &&
                                 table->TableAlignment() == TdxRichEditTableRowAlignment::Left
                             ? table->TableIndent().Value()
                             : 0;
  const int32_t leftOffset = ToLayout(indent + leftModel);
  const int32_t rightCellMargin = ToLayout(TdxTableCellLayoutRules::GetActualCellRightMargin(firstCell));
  const int32_t rightBorder = matchTextEdge ? ToLayout(FVerticalBordersCalculator->GetRightBorderWidth(
                                                  *FBorderCalculator, firstRow->LastCell()))
                                            : 0;
  TdxColumn* column = rows.CurrentColumn();
  const TRect columnBounds = column->Bounds();
  int32_t top = rows.CurrentRow()->Bounds().Top;
  TdxTextArea area;
  TdxTableViewInfo* first;
  const TdxWidthUnitType preferred = table->PreferredWidth().Type();
  // A table of this kind gets its widths from the free area, so the area has to be found before
  // the widths are worked out. As the table's width is not known yet, the search asks for a width
  // of just 1.
  if (table->TableLayout() == TdxRichEditTableLayoutType::Autofit &&
      (preferred == TdxWidthUnitType::Nil || preferred == TdxWidthUnitType::Auto)) {
    top = rows.MoveCurrentRowDownToFitTable(1, top);
    area = rows.GetTextAreaForTable();
    first = manager.StartNewTable(table, area, FMaxTableWidth, AFirstContentInParentCell, rightCellMargin,
                                  leftOffset);
  } else {
    // Here the widths come first, measured against the whole column less the right border, and the
    // search for a free area then uses their sum.
    area = TdxTextArea(columnBounds.Left, columnBounds.Right - rightBorder);
    first = manager.StartNewTable(table, area, FMaxTableWidth, AFirstContentInParentCell, rightCellMargin,
                                  leftOffset);
    // The table goes down past floating objects until a free area as wide as the table remains.
    int64_t tableWidth = 0;
    for (int32_t width : manager.GetTableGridWidths()) tableWidth += std::max(width, 1);
    top = rows.MoveCurrentRowDownToFitTable(SaturateToInt32(tableWidth), top);
    area = rows.GetTextAreaForTable();
  }
  // How far the free area starts to the right of the column's edge, for instance beside a floating
  // object. It goes into the left offset, which the border positions below start from, so the
  // offset has to be set before they are calculated.
  const int32_t shift = area.Start - columnBounds.Left;
  first->SetTextAreaOffset(shift);
  first->SetLeftOffset(SaturateToInt32(static_cast<int64_t>(leftOffset) + shift));
  first->SetModelRelativeIndent(SaturateToInt32(leftModel));
  first->SetVerticalBorderPositions(CalculateVerticalBorderPositions(first->LeftOffset()));
  FCurrentRow = AStartCell->Row();
  // Kept before the row is moved into the first cell, so that LeaveCurrentTable can put it back
  // where the table began if the whole table restarts.
  FRowBoundsBeforeTableStart = rows.CurrentRow()->Bounds();
  manager.SetRowSeparator(0, CreateAnchor(0, top));
  const int32_t rowIndex = AStartCell->RowIndex();
  // The start cell may lie in a later row than the first; its row then starts at the same place as
  // the table, unless it already has an anchor.
  if (!manager.GetRowStartAnchor(rowIndex)) manager.SetRowSeparator(rowIndex, CreateAnchor(rowIndex, top));
  const TdxTableCellVerticalAnchor& anchor = *manager.GetRowStartAnchor(rowIndex);
  const TdxLayoutGridRectangle& grid = GridBounds(AStartCell);
  TRect bounds = TdxTableCellLayoutRules::CalculateCellBounds(*AStartCell, grid, anchor, *FUnitConverter);
  // The grid is relative to the column, while view infos need positions on the page. The column
  // controller below takes its left edge relative to the column again, so the column's left is
  // subtracted there.
  bounds.Left += columnBounds.Left;
  bounds.Right += columnBounds.Left;
  const TRect text = TdxTableCellLayoutRules::CalculateTextBounds(*AStartCell, bounds, *FUnitConverter);
  const int32_t textTop = SaturateToInt32(static_cast<int64_t>(bounds.Top) + text.Top);
  FCellColumnController = TdxRefPtr<TdxTableCellColumnController>::Make(
      rows.ColumnController(), AStartCell, text.Width(), textTop, bounds.Left - columnBounds.Left + text.Left,
      column);
  FCellColumnController->SetGeneratedTableViewInfo(0, first);
  // From here on new text rows go into the cell's narrow column. The manager needs the controller
  // before StartNextCell, as making a cell view info current also hands it to that controller.
  rows.SetColumnController(FCellColumnController.Get());
  manager.SetColumnController(FCellColumnController.Get());
  manager.StartNextCell(AStartCell, bounds, text, grid);
  FCurrentCell = AStartCell;
  TdxRow* row = rows.CurrentRow();
  const TRect rowBounds = row->Bounds();
  row->SetBounds(TRect{rowBounds.Left, textTop, rowBounds.Right, textTop + rowBounds.Height()});
  // Until a row is placed the cell ends where its text starts; UpdateCurrentCellBottom only ever
  // moves this bottom down.
  manager.SetCurrentCellBottom(anchor.VerticalPosition() + anchor.BottomTextIndent());
  rows.SetCurrentColumn(FCellColumnController->GetStartColumn());
  rows.OnCellStart();
  // Zero makes CanFitRowToColumn treat the next text row as the first one of the cell, for which a
  // break may still have to be found.
  FCurrentCellRowCount = 0;
}

// Makes the top separator for a row that no finished cell has given one, at the bottom reached by
// the cells before it. StartNewCell has to set FCurrentCell to the new cell beforehand, as the row
// index and the margin are taken from it. The manager gets two separate anchors, one for each
// owner.
void TdxTablesControllerTableState::CreateCurrentRowSeparator() {
  const int32_t index = FCurrentCell->RowIndex();
  std::unique_ptr<TdxTableCellVerticalAnchor> anchor =
      CreateAnchor(index, FTableViewInfoManager->CurrentCellBottom());
  anchor->SetTopTextIndent(ToLayout(GetActualCellTopMargin(FCurrentCell)));
  auto stored = std::make_unique<TdxTableCellVerticalAnchor>(
      anchor->VerticalPosition(), anchor->BottomTextIndent(),
      TdxHorizontalCellBordersInfoList::Clone(anchor->CellBorders()));
  stored->SetTopTextIndent(anchor->TopTextIndent());
  FTableViewInfoManager->SetRowSeparator(index, std::move(stored));
  FTableViewInfoManager->SetRowSeparatorForCurrentTableViewInfo(index, std::move(anchor));
}

void TdxTablesControllerTableState::StartNewCell(TdxTableCell* ACell) {
  TdxRowsController& rows = *RowsController();
  TdxTableViewInfoManager& manager = *FTableViewInfoManager;
  // The old cell is finished while FCurrentCell still points to it. After a rollback this is left
  // out: the old cell's layout belongs to what was dropped, and finishing it would set separators
  // from it.
  if (FRestartFrom == TdxRestartFrom::NoRestart) FinishCurrentCell();
  FCurrentCell = ACell;
  FCurrentRow = ACell->Row();
  const int32_t rowIndex = ACell->RowIndex();
  const TdxLayoutGridRectangle& grid = GridBounds(ACell);
  // The part of the table the row starts in becomes current first: a row that no cell above
  // ended (the cells above it span it, or continue a merge) starts below the last cell of that
  // part, not where the last cell went on to in a later column.
  manager.BeforeStartNextCell(ACell, grid);
  if (!manager.GetRowStartAnchor(rowIndex)) CreateCurrentRowSeparator();
  const TdxTableCellVerticalAnchor* anchor = manager.GetRowStartAnchor(rowIndex);
  if (!anchor) TdxRichEditExceptions::RaiseInternalError();
  TRect bounds = TdxTableCellLayoutRules::CalculateCellBounds(*ACell, grid, *anchor, *FUnitConverter);
  TdxColumn* parentColumn = FCellColumnController->CurrentGeneratedColumn();
  if (!parentColumn) TdxRichEditExceptions::RaiseInternalError();
  const int32_t columnLeft = parentColumn->Bounds().Left;
  bounds.Left += columnLeft;
  bounds.Right += columnLeft;
  const TRect text = TdxTableCellLayoutRules::CalculateTextBounds(*ACell, bounds, *FUnitConverter);
  manager.StartNextCell(ACell, bounds, text, grid);
  const int32_t textTop = SaturateToInt32(static_cast<int64_t>(bounds.Top) + text.Top);
  // The cell before may have run on into a later column, while the new one starts beside it at the
  // top of the row. It therefore goes back to the column in which the row starts, and the current
  // column serves only if that is not known.
  TdxColumn* rowStart = manager.GetRowStartColumn(FCurrentRow->IndexInTable());
  FCellColumnController->StartNewCell(rowStart ? rowStart : parentColumn,
                                      bounds.Left - columnLeft + text.Left, ACell, text.Width(), textTop);
  rows.SetCurrentColumn(FCellColumnController->GetStartColumn());
  rows.OnCellStart();
  TdxRow* row = rows.CurrentRow();
  const TRect rowBounds = row->Bounds();
  row->SetBounds(TRect{rowBounds.Left, textTop, rowBounds.Right, textTop + rowBounds.Height()});
  manager.SetCurrentCellBottom(anchor->VerticalPosition() + anchor->BottomTextIndent());
  FCurrentCellRowCount = 0;
}

// Fixes the bottom of the current cell and with it the separator below. Nothing happens if no cell
// has been started or the manager has no current view info.
void TdxTablesControllerTableState::FinishCurrentCell() {
  if (!FCurrentCell) return;
  TdxTableViewInfoManager& manager = *FTableViewInfoManager;
  if (!manager.CurrentTableViewInfo()) return;
  // A cell that continues a merge has a span of 0 in the grid and still ends at the separator
  // below its own row, so it counts as 1.
  const int32_t rowSpan = std::max(GridBounds(FCurrentCell).RowSpan, 1);
  int32_t bottom = 0;
  TdxTableCellLayoutRules::FinishCell(
      manager, *FCurrentCell, rowSpan, manager.GetCurrentCellTop(), manager.CurrentCellBottom(),
      *FUnitConverter,
      [this](int32_t ASeparator, int32_t APosition) { return CreateAnchor(ASeparator, APosition); }, bottom);
  FCurrentCellRowCount = 0;
  manager.SetCurrentCellBottom(bottom);
}

void TdxTablesControllerTableState::CompleteTable() {
  TdxTableViewInfoManager& manager = *FTableViewInfoManager;
  // Runs before the list of view infos is copied, so that the copy holds the parts as they stand
  // after the overflow has been dealt with.
  manager.FixColumnOverflow();
  std::vector<TdxTableViewInfo*> viewInfos(manager.GetTableViewInfos().begin(),
                                           manager.GetTableViewInfos().end());
  for (TdxTableViewInfo* viewInfo : viewInfos) viewInfo->Complete(0, 0);
  // If all the cells went on to the next column, the first part holds none. The second part then
  // becomes the start of the table, and the empty one is taken out of its column so that it does
  // not appear there.
  if (viewInfos.size() > 1 && viewInfos.front()->Cells().Empty()) {
    viewInfos[1]->SetPrevTableViewInfo(nullptr);
    if (TdxColumn* column = viewInfos.front()->TopLevelColumn())
      if (column->InnerTables()) column->InnerTables()->Remove(viewInfos.front());
  }
  // A nested table keeps its breaks and start data, because a restart of a table around it lays it
  // out again and needs them.
  if (CurrentTable()->NestedLevel() == 0) {
    TablesController()->RemoveAllTableBreaks();
    TablesController()->DropTableStartData();
  }
}

// Closes the table in one of two ways. Normally the last cell is finished and the text goes on
// below the table; before a restart nothing is finished, and the current row returns to the place
// it had before the table.
void TdxTablesControllerTableState::LeaveCurrentTable(bool ABeforeRestart, bool) {
  TdxRowsController& rows = *RowsController();
  if (!ABeforeRestart) {
    FinishCurrentCell();
    CompleteTable();
  }
  FTableViewInfoManager->LeaveCurrentTable(ABeforeRestart);
  rows.SetColumnController(FCellColumnController->Parent());
  FCurrentCell = nullptr;
  TdxColumn* column;
  // Text after the table goes on in the last column the table reached. A top-level table that
  // restarts goes back to the column it began in, and a nested one stays in the current column,
  // since the enclosing table decides where to restart.
  if (!ABeforeRestart)
    column = FCellColumnController->LastGeneratedColumn();
  else if (CurrentTable()->NestedLevel() > 0)
    column = FCellColumnController->CurrentGeneratedColumn();
  else
    column = FCellColumnController->FirstGeneratedColumn();
  if (!column) TdxRichEditExceptions::RaiseInternalError();
  rows.SetCurrentColumn(column);
  TdxRow* row = rows.CurrentRow();
  if (ABeforeRestart) {
    row->SetBounds(FRowBoundsBeforeTableStart);
  } else {
    const TRect bounds = row->Bounds();
    // The row goes below the table and gets the column's full width back, after having been as
    // narrow as the cell.
    const int32_t bottom = FTableViewInfoManager->GetLastTableBottom();
    row->SetBounds(
        TRect{bounds.Left, bottom, bounds.Left + column->Bounds().Width(), bottom + bounds.Height()});
  }
  // Comes last, as the parent and the generated columns are still read from the controller above.
  FCellColumnController->Detach();
}

void TdxTablesControllerTableState::LeaveTable(TdxTableCell* ANextCell) {
  // The controller frees this state: nothing may follow the call.
  TablesController()->LeaveCurrentTable(ANextCell);
}

// Decides what a new paragraph's cell means for this table: the same cell goes on, another cell of
// this table starts, a deeper cell opens a nested table, and anything else leaves the table. After
// a call that leaves, this state no longer exists, which is why those branches return at once.
void TdxTablesControllerTableState::EnsureCurrentCell(TdxTableCell* ACell) {
  TdxTablesController& controller = *TablesController();
  const int32_t level = CurrentTable()->NestedLevel();
  // Climbs from a cell in a nested table to the cell around it at this table's level: from level 3
  // to level 1 it takes two parent cells. The result may belong to another table of the same
  // level, or be null, so the callers check it.
  const auto ancestorAtThisLevel = [level](TdxTableCell* ACellInside) {
    TdxTableCell* result = ACellInside;
    while (result && result->Table()->NestedLevel() > level) result = result->Table()->ParentCell();
    return result;
  };
  // After a rollback the cell has to be started again even if it is still the current one, so this
  // comes before the test for an unchanged cell.
  if (FRestartFrom == TdxRestartFrom::CellStart && ACell) {
    TdxTableCell* cell = ancestorAtThisLevel(ACell);
    if (cell && cell->Table() == CurrentTable()) {
      StartNewCell(cell);
      // Reset only after StartNewCell, which reads it to skip finishing the old cell.
      FRestartFrom = TdxRestartFrom::NoRestart;
      if (ACell->Table()->NestedLevel() > level) controller.StartNewTable(ACell);
      return;
    }
    FRestartFrom = TdxRestartFrom::NoRestart;
  }
  if (ACell == FCurrentCell) return;
  // The enclosing cell as the next one means that its text goes on after this nested table, so the
  // table ends just as it does for text outside tables.
  if (!ACell || ACell == CurrentTable()->ParentCell()) return LeaveTable(ACell);
  if (ACell->Table() == CurrentTable()) return StartNewCell(ACell);
  if (ACell->Table()->NestedLevel() > level) {
    TdxTableCell* ancestor = ancestorAtThisLevel(ACell);
    // The cell of this table around the nested one has to be current before the nested table
    // starts, because StartInnerTable takes the top state's current cell as its surroundings.
    if (ancestor != FCurrentCell) {
      if (!ancestor || ancestor->Table() != CurrentTable()) return LeaveTable(ACell);
      StartNewCell(ancestor);
    }
    controller.StartNewTable(ACell);
    return;
  }
  // What remains is a cell of another table at this level or an outer one; the state below decides
  // what to do with it.
  LeaveTable(ACell);
}

void TdxTablesControllerTableState::UpdateCurrentCellBottom(int32_t ABottom) {
  if (!FCurrentCell) return;
  FTableViewInfoManager->SetCurrentCellBottom(std::max(FTableViewInfoManager->CurrentCellBottom(), ABottom));
}

void TdxTablesControllerTableState::EndParagraph(TdxRow* ALastRow) {
  if (ALastRow) UpdateCurrentCellBottom(ALastRow->Bounds().Bottom);
}

void TdxTablesControllerTableState::UpdateCurrentCellHeight(TdxRow* ARow) {
  if (ARow) UpdateCurrentCellBottom(ARow->Bounds().Bottom);
}

void TdxTablesControllerTableState::AfterMoveRowToNextColumn() {
  if (!FCurrentCell || !FTableViewInfoManager->CurrentTableCellViewInfo()) return;
  // A cell part begun in the new column holds nothing yet; one the cell already had there holds
  // the rows of its nested tables that went on before this one, down to its bottom.
  if (!FTableViewInfoManager->AfterMoveRowToNextColumn(CurrentCellViewInfoEmpty()))
    FTableViewInfoManager->SetCurrentCellBottom(0);
  // The first row in the new column is tested as the first of the cell again, against the breaks
  // of that part of the table.
  FCurrentCellRowCount = 0;
}

// Answers in three steps: a part with a row of infinite height accepts everything down to that
// row's end, a later row of a cell is held to the recorded break or the column's end, and the
// first row of a cell looks for a break through the enclosing tables as well.
TdxCanFitCurrentRowToColumnResult TdxTablesControllerTableState::CanFitRowToColumn(int32_t ALastTextRowBottom,
                                                                                   TdxColumn* AColumn) {
  using TFit = TdxCanFitCurrentRowToColumnResult;
  TdxTablesController& controller = *TablesController();
  TdxTableViewInfoManager& manager = *FTableViewInfoManager;
  int32_t bottomAnchor = 0;
  // If separator 3 ends the tall row, cells whose top separator is 2 fit wherever they end. A cell
  // starting at separator 3 is sent on to the next column, and the cells around it are marked as
  // having content.
  if (controller.IsInfinityHeight(manager.GetCurrentTopLevelTableViewInfoIndex(), bottomAnchor)) {
    // The second pass of a table row taller than a page: its rows fit wherever they end, and
    // so do those of the tables nested in its cells. The rows after it go on to the next column,
    // nested ones with the top-level cell that holds them.
    if (manager.TopLevelTableViewInfoManager()->GetCurrentCellTopAnchorIndex() < bottomAnchor)
      return TFit::RowFitted;
    for (TdxTableViewInfoManager* examined = &manager; examined;
         examined = examined->GetParentTableViewInfoManager())
      examined->SetCurrentCellHasContent();
    return TFit::PlainRowNotFitted;
  }
  const int32_t columnBottom = AColumn->Bounds().Bottom;
  if (FCurrentCellRowCount > 0) {
    int32_t limit = 0;
    // A break known for this part is obeyed instead of the column's end, as it may lie higher; the
    // row fits if it ends exactly on the limit.
    if (!controller.GetTableBreak(CurrentTable(), manager.GetCurrentTableViewInfoIndex(), limit))
      limit = columnBottom;
    return limit < ALastTextRowBottom ? TFit::PlainRowNotFitted : TFit::RowFitted;
  }
  bool found = false;
  int32_t breakBottom = 0;
  // A row at the top of its column has no earlier place to break at, so no break is looked for,
  // and a row that is too tall is reported as the first of its cell.
  if (!IsFirstTableRowViewInfoInColumn()) {
    TdxTableViewInfoManager* examined = &manager;
    TdxTableCell* cell = FCurrentCell;
    while (examined && cell) {
      found = controller.GetTableBreak(cell->Table(), examined->GetCurrentTableViewInfoIndex(), breakBottom);
      TdxTableCellViewInfo* cellViewInfo = examined->CurrentTableCellViewInfo();
      // A merge's first cell may run on into the rows it spans, unless its text starts below the
      // column's end (after a row of exact height taller than the page): a cell column there has
      // no height, and nothing of the row fits in it.
      if (cell->VerticalMerging() == TdxMergingState::Restart && cellViewInfo &&
          cellViewInfo->RowSpan() > 1 && (!found || examined->GetCurrentCellTop() != breakBottom) &&
          AColumn->Bounds().Height() > 0)
        return TFit::RowFitted;
      // The search goes on in the enclosing table only while the cell lies in the first row of its
      // part, did not begin in an earlier part, and the nested table is the first content of its
      // parent cell. Only then does a break above the enclosing row also stand above this text
      // row.
      if (found || !cellViewInfo || cellViewInfo->TopAnchorIndex() > 0 ||
          cellViewInfo->IsStartOnPreviousTableViewInfo() || !examined->IsFirstContentInParentCell())
        break;
      cell = cell->Table()->ParentCell();
      examined = examined->GetParentTableViewInfoManager();
    }
  }
  // Without a known break, a row past the column's end gets the answer FirstCellRowNotFitted,
  // which differs from the one for a row that merely goes on at a break already recorded.
  if (!found) return columnBottom < ALastTextRowBottom ? TFit::FirstCellRowNotFitted : TFit::RowFitted;
  if (breakBottom >= ALastTextRowBottom) return TFit::RowFitted;
  manager.SetCurrentCellHasContent();
  return TFit::PlainRowNotFitted;
}

TdxCanFitCurrentRowToColumnResult TdxTablesControllerTableState::CanFitFloatingObjectInTableRow(
    int32_t ABottom, TdxColumn* AColumn) {
  return CanFitRowToColumn(ABottom, AColumn);
}

// The answer is worked out at the first question and kept in the start data, so restarts of the
// table do not go through its cells again; a negative value means not yet known.
bool TdxTablesControllerTableState::MergesOnlyContinueMerges() {
  if (FData->MergesContinueMerges < 0)
    FData->MergesContinueMerges = TdxTableCellLayoutRules::MergesContinueMerges(FData->CellsBounds) ? 1 : 0;
  return FData->MergesContinueMerges == 1;
}

// Records a break at the top of the current cell without laying anything out again, and returns
// true if the conditions allow it. The tests all come before the first change, so after a false
// the rollback finds the breaks and view infos as they were.
bool TdxTablesControllerTableState::BreakWithoutRollback(int32_t AFittedBottom) {
  if (!FCurrentCell || !FCurrentRow || IsFirstTableRowViewInfoInColumn()) return false;
  TdxTablesController& controller = *TablesController();
  TdxTableViewInfoManager& manager = *FTableViewInfoManager;
  // A table without merges rolls back one row's cells, as cheap as this and long proven.
  bool mergedFromAbove = false;
  for (const TdxTableCell* cell : *FCurrentRow->Cells())
    if (cell != FCurrentCell && cell->VerticalMerging() == TdxMergingState::Continue) mergedFromAbove = true;
  if (!mergedFromAbove) return false;
  // Merges continued under a plain cell and rows of exact height (whose text may run on below
  // them) are left to the rollback: what it lays out again there is not what stands.
  if (!MergesOnlyContinueMerges()) return false;
  // The break goes at the cell's top: a row of the part that reaches below it (the text of a
  // merge's first cell running on beside this row) would be laid out otherwise with it known.
  const int32_t top = manager.GetCurrentCellTop();
  // With the cell's top at 400, rows that reach down to 380 stay as they are, while one reaching
  // 420 would cross the new break and calls for a rollback.
  if (AFittedBottom > top) return false;
  // A cell starting below the column's end (the second pass would find its break below the row)
  // and a part that already has a break are left to the rollback as well.
  const TdxColumn* column = RowsController()->CurrentColumn();
  int32_t known = 0;
  if (!column || top > column->Bounds().Bottom ||
      controller.GetTableBreak(CurrentTable(), manager.GetCurrentTableViewInfoIndex(), known))
    return false;
  // CanFitRowToColumn finds this break when the row is tested again and then sends it on to the
  // next column as a plain row.
  controller.AddTableBreak(CurrentTable(), manager.GetCurrentTableViewInfoIndex(), top);
  manager.SetCurrentCellHasContent();
  return true;
}

// Records why the row did not fit, drops the rows that have to be laid out again, and returns the
// paragraph to restart from. A result of -1 means that this nested table was left and the
// enclosing state has to answer.
int32_t TdxTablesControllerTableState::RollbackToStartOfRowTableOnFirstCellRowColumnOverfull(
    bool AFirstTableRowViewInfoInColumn, bool AInnermost) {
  TdxTablesController& controller = *TablesController();
  TdxTableViewInfoManager& manager = *FTableViewInfoManager;
  TdxTable* table = CurrentTable();
  if (!FCurrentCell) TdxRichEditExceptions::RaiseInternalError();
  int32_t firstInvalidRow;
  if (AFirstTableRowViewInfoInColumn) {
    // The row already stands at the top of its column, so moving it on would not help. A top-level
    // table lets it run past the end in the next pass; a nested one gives up all its rows and
    // leaves the decision to the table around it.
    if (table->NestedLevel() == 0) {
      controller.AddInfinityTableBreak(manager.GetCurrentTableViewInfoIndex(),
                                       manager.GetCurrentCellBottomAnchorIndex());
      firstInvalidRow =
          TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(*FCurrentCell, FData->CellsBounds);
    } else {
      firstInvalidRow = 0;
    }
  } else {
    // The break goes at the top of the cell that did not fit. It is kept in the controller and not
    // in this state, so it is still known when the rows are laid out again.
    if (AInnermost)
      controller.AddTableBreak(table, manager.GetCurrentTableViewInfoIndex(), manager.GetCurrentCellTop());
    firstInvalidRow =
        TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(*FCurrentCell, FData->CellsBounds);
  }
  manager.RemoveAllInvalidRowsOnColumnOverfull(firstInvalidRow);
  if (firstInvalidRow > 0) {
    // A row whose cells all continue a merge (only a malformed file has one) restarts from its
    // first cell rather than failing.
    TdxTableCell* restart = TdxTableCellLayoutRules::GetRestartCell(*table->Rows()->Items(firstInvalidRow));
    if (!restart) TdxRichEditExceptions::RaiseInternalError();
    // Makes the next call of EnsureCurrentCell start the cell anew, without finishing the one that
    // was dropped.
    FRestartFrom = TdxRestartFrom::CellStart;
    return restart->StartParagraphIndex();
  }
  // Row 0 is invalid, so the whole table starts again and this state goes away. The start
  // paragraph and the nesting are read into locals beforehand, because after ReturnToPrevState
  // only locals may be used.
  FRestartFrom = TdxRestartFrom::TableStart;
  const int32_t start = table->Rows()->Items(0)->FirstCell()->StartParagraphIndex();
  const bool nested = table->NestedLevel() > 0;
  LeaveCurrentTable(true, nested);
  controller.ReturnToPrevState();  // frees this state
  return nested ? -1 : start;
}
