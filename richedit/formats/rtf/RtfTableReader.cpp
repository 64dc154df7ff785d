/*
 * Builds tables, rows and cells from a flat stream of RTF events. Formatting keywords fill pending
 * property objects, while paragraph and cell marks extend the current row; the row mark then
 * copies the pending definition onto that row. Going to a deeper nesting level pushes the outer
 * table and its definition on a stack, and coming back pops them. A new row or cell stays out of
 * its parent's list until it is finished, so comparing it with the last list element tells whether
 * it was added. The reader's owned lists keep the objects alive, and the links between them are
 * raw pointers.
 */
#include "richedit/formats/rtf/RtfTableReader.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Math.h"
#include "richedit/formats/rtf/RtfImporter.h"

int32_t RoundRtfTableBoundary(int32_t AValue) {
  // value / 120 rounded half to even, times 120, in 64 bits so that extreme values cannot wrap.
  const int64_t value = AValue;
  int64_t quotient = value / 120;
  int64_t remainder = value % 120;
  // Division truncates toward zero, so a negative remainder is turned into a floor quotient: -180
  // gives -1 and -60, then -2 and 60.
  if (remainder < 0) {
    remainder += 120;
    --quotient;
  }
  // Only an exact tie looks at the parity: 180 has quotient 1 and goes up to 240, while 60 has
  // quotient 0 and goes down to 0.
  if (remainder > 60 || (remainder == 60 && (quotient & 1) != 0)) ++quotient;
  const int64_t result = quotient * 120;
  return platform::SaturateToInt32(result);
}

// AssignRowProperties uses this to decide whether a table's formatting is already fixed. The style
// index is not looked at, so a row that sets only a style leaves the formatting open for a later
// row.
bool TdxRtfTableProperties::IsChanged() const {
  if (FUseHalfSpace || FCellSpacing.FUse || FPreferredWidth.FUse || FTableIndent.FUse) return true;
  for (const TdxRtfWidthUnit& margin : FCellMargins)
    if (margin.FUse) return true;
  if (FIsTableOverlap || FTableLook || FTableStyleColBandSize || FTableStyleRowBandSize) return true;
  if (FTableLayout == TdxRichEditTableLayoutType::Autofit) return true;
  for (const TdxRtfBorderValue& border : FBorders)
    if (border.FUse) return true;
  return false;
}

// The stored boundary stays exact and is rounded only on request; edges at 2390 and 2410 both come
// out as 2400.
int32_t TdxRtfTableCell::ActualRight() const { return RoundRtfTableBoundary(FRight); }
int32_t TdxRtfTableRow::ActualLeft() const { return RoundRtfTableBoundary(FLeft); }

// Counts outward through the parent cells, so an outermost table is level 1. Nothing is cached,
// and a table moved to another parent cell reports its level from there.
int32_t TdxRtfTable::NestingLevel() const {
  int32_t result = 1;
  for (const TdxRtfTableCell* cell = FParentCell; cell != nullptr; cell = cell->Row()->Table()->ParentCell())
    ++result;
  return result;
}

TdxRtfTableReader::TdxRtfTableReader() = default;
TdxRtfTableReader::~TdxRtfTableReader() = default;

// The object is held by pointer and lives as long as the reader, so the pending definition, the
// stack and the cell collection can share it.
TdxRtfTableProperties* TdxRtfTableReader::NewTableProperties() {
  return FOwnedTableProperties.emplace_back(std::make_unique<TdxRtfTableProperties>()).get();
}
TdxRtfTableRowProperties* TdxRtfTableReader::NewRowProperties() {
  return FOwnedRowProperties.emplace_back(std::make_unique<TdxRtfTableRowProperties>()).get();
}
TdxRtfTableCellProperties* TdxRtfTableReader::NewCellProperties() {
  return FOwnedCellProperties.emplace_back(std::make_unique<TdxRtfTableCellProperties>()).get();
}

// Created on first use: after OnTableRowDefaults has cleared the pointer, the next keyword starts
// from default values.
TdxRtfTableProperties& TdxRtfTableReader::TableProperties() {
  if (FTableProperties == nullptr) FTableProperties = NewTableProperties();
  return *FTableProperties;
}
TdxRtfTableRowProperties& TdxRtfTableReader::RowProperties() {
  if (FRowProperties == nullptr) FRowProperties = NewRowProperties();
  return *FRowProperties;
}
TdxRtfTableCellProperties& TdxRtfTableReader::CellProperties() {
  if (FCellProperties == nullptr) FCellProperties = NewCellProperties();
  return *FCellProperties;
}

// Searches only cells already added to their row and rows already added to their table; the open
// cell is not found. Nested tables are covered because StartNewTable lists them in FTables too.
bool TdxRtfTableReader::IsCellEndParagraph(int32_t AParagraphIndex) const {
  for (const TdxRtfTable* table : FTables)
    for (const TdxRtfTableRow* row : table->Rows())
      for (const TdxRtfTableCell* cell : row->Cells())
        if (cell->FEndParagraphIndex == AParagraphIndex) return true;
  return false;
}

// --- events ---------------------------------------------------------------------------------

void TdxRtfTableReader::OnCellxProperty(int32_t AValue) {
  // "cellx" closes the description of one cell: the keywords before it have filled this object,
  // and those after it go to a new one.
  TdxRtfTableCellProperties& cell = CellProperties();
  cell.FRight = AValue;
  // After PopParentTable the pending object can be the last one in the collection already; a
  // "cellx" then updates its boundary and adds no second entry.
  if (FCellPropertiesCollection.empty() || FCellPropertiesCollection.back() != &cell)
    FCellPropertiesCollection.push_back(&cell);
  FCellProperties = NewCellProperties();
  // The selected border may lie in the cell just closed, so later border keywords must not reach
  // it.
  FProcessedBorder = nullptr;
}

void TdxRtfTableReader::OnTableRowDefaults() {
  // Inside a nested table, a row definition that is not in a "nesttableprops" group belongs to
  // the outer table again.
  if (InTable() && !FIsNestedTablePropertiesReading && FCurrentTable->NestingLevel() > 1) ChangeTable(1);
  // This comes after the table change because PopParentTable restores the outer table's saved
  // definition, which would otherwise survive the reset. The pointers are dropped and the objects
  // left unaltered, as a stack entry may still refer to them.
  FTableProperties = nullptr;
  FRowProperties = nullptr;
  FCellPropertiesCollection.clear();
  FCellProperties = nullptr;
  FProcessedBorder = nullptr;
}

void TdxRtfTableReader::OnStartNestedTableProperties() {
  FIsNestedTablePropertiesReading = true;
  if (!InTable()) TdxRtfImporter::ThrowInvalidRtfFile();
}

void TdxRtfTableReader::OnEndNestedRow(int32_t ATextWidth) {
  FIsNestedTablePropertiesReading = false;
  // Outside a table no cell came before the mark: a row of nothing (other readers open such
  // files too), as FinishRow takes one inside a table.
  if (!InTable()) return;
  if (FCurrentTable->NestingLevel() == 1) TdxRtfImporter::ThrowInvalidRtfFile();
  // The width is kept for AssignBoundariesWithoutCellx, which shares it among the cells of a first
  // row without "cellx".
  FTextWidth = ATextWidth;
  FinishAndStartRow();
}

void TdxRtfTableReader::OnEndRow(int32_t ATextWidth) {
  if (!InTable()) return;
  // The "cell" mark that ends the outer cell has normally brought the reader back to level 1
  // before "row" arrives; still being deeper means the marks do not match.
  if (FCurrentTable->NestingLevel() > 1) TdxRtfImporter::ThrowInvalidRtfFile();
  FTextWidth = ATextWidth;
  FinishAndStartRow();
}

void TdxRtfTableReader::OnEndCell(int32_t AParagraphIndex, const TdxRtfParagraphFormattingInfo&) {
  // A cell mark opens a table by itself, even when no earlier paragraph was marked as being in
  // one. The level is always 1, so a nested table still open is left first.
  if (!InTable()) EnterTableState();
  FinishAndStartCell(AParagraphIndex, 1);
}

void TdxRtfTableReader::OnEndNestedCell(int32_t AParagraphIndex,
                                        const TdxRtfParagraphFormattingInfo& AFormatting) {
  if (!InTable()) EnterTableState();
  FinishAndStartCell(AParagraphIndex, std::max(1, AFormatting.FNestingLevel));
}

void TdxRtfTableReader::OnEndParagraph(int32_t AParagraphIndex,
                                       const TdxRtfParagraphFormattingInfo& AFormatting) {
  const bool inTableParagraph = AFormatting.FInTableParagraph || AFormatting.FNestingLevel > 0;
  if (!InTable()) {
    if (!inTableParagraph) return;
    EnterTableState();
  }
  // A paragraph without table marks still belongs to the table while its row is unfinished. The
  // second case is a row added early because a nested table opened in it: with 1 cell present and
  // 3 defined, more cells are expected.
  if (inTableParagraph || IsCurrentRowNotComplete() ||
      (IsCurrentRowValid() && FCurrentRow->Cells().size() < FCellPropertiesCollection.size())) {
    ProcessParagraph(AParagraphIndex, std::max(1, AFormatting.FNestingLevel));
    return;
  }
  // Trimming needs FCurrentTable, so it must precede the reset.
  RemoveEmptyTableEnd();
  ResetState();
}

// --- table state ----------------------------------------------------------------------------

void TdxRtfTableReader::EnterTableState() { StartNewTable(); }

// The current cell has to be cleared as well, since StartNewTable takes it as the parent and would
// nest the next separate table in it. The pending property objects are kept.
void TdxRtfTableReader::ResetState() {
  FCurrentTable = nullptr;
  FCurrentRow = nullptr;
  FCurrentCell = nullptr;
  FTableStack.clear();
}

// A row in its table is always the table's last row: rows are only ever appended.
bool TdxRtfTableReader::IsCurrentRowNotComplete() const {
  if (FCurrentRow == nullptr) return false;
  const std::vector<TdxRtfTableRow*>& rows = FCurrentTable->Rows();
  if (!rows.empty() && rows.back() == FCurrentRow) return false;
  return !FCurrentRow->Cells().empty() || (FCurrentCell != nullptr && !FCurrentCell->IsEmpty());
}

// True only for a row that FinishTable added before its row mark and that became current again
// through PopParentTable; after an ordinary row mark the current row is a new one, not yet in the
// table.
bool TdxRtfTableReader::IsCurrentRowValid() const {
  if (FCurrentRow == nullptr) return false;
  const std::vector<TdxRtfTableRow*>& rows = FCurrentTable->Rows();
  return !rows.empty() && rows.back() == FCurrentRow && !FCurrentRow->Cells().empty();
}

void TdxRtfTableReader::RemoveEmptyTableEnd() {
  std::vector<TdxRtfTableRow*>& rows = FCurrentTable->Rows();
  while (!rows.empty() && rows.back()->Cells().empty()) rows.pop_back();
  if (rows.empty()) {
    auto found = std::find(FTables.rbegin(), FTables.rend(), FCurrentTable);
    // base() of a reverse iterator points one past its element, hence the step before the
    // conversion. The table leaves the result list but stays owned by the reader.
    if (found != FTables.rend()) FTables.erase(std::next(found).base());
  }
}

void TdxRtfTableReader::ProcessParagraph(int32_t AParagraphIndex, int32_t ANestingLevel) {
  const int32_t level = std::clamp(ANestingLevel, 1, MaxNestingLevel);
  // The test is needed because ChangeTable on the same level would finish the table and start
  // another.
  if (level != FCurrentTable->NestingLevel()) ChangeTable(level);
  SetParagraphIndex(AParagraphIndex);
}

void TdxRtfTableReader::SetParagraphIndex(int32_t AParagraphIndex) {
  // Enclosing cells grow too: if an outer cell began at paragraph 4 and a nested cell takes 5 to
  // 7, the outer one ends up as 4 to 7. A negative start means no paragraph yet.
  for (TdxRtfTableCell* cell = FCurrentCell; cell != nullptr; cell = cell->Row()->Table()->ParentCell()) {
    if (cell->FStartParagraphIndex < 0) cell->FStartParagraphIndex = AParagraphIndex;
    cell->FEndParagraphIndex = AParagraphIndex;
  }
}

void TdxRtfTableReader::FinishAndStartCell(int32_t AParagraphIndex, int32_t ANestingLevel) {
  // The paragraph goes first: it may switch tables, and the cell to finish is the one current at
  // the new level, with this paragraph as its end.
  ProcessParagraph(AParagraphIndex, ANestingLevel);
  FinishCell();
  StartNewCell();
}

void TdxRtfTableReader::FinishAndStartRow() {
  FinishRow();
  StartNewRow();
}

void TdxRtfTableReader::FinishCell() {
  std::vector<TdxRtfTableCell*>& cells = FCurrentRow->Cells();
  // A cell that held a nested table was added when that table opened; its own mark must not add it
  // twice.
  if (!cells.empty() && cells.back() == FCurrentCell) return;
  FCurrentCell->FIndex = static_cast<int32_t>(cells.size());
  cells.push_back(FCurrentCell);
}

void TdxRtfTableReader::StartNewCell() {
  FCurrentCell =
      FOwnedCells.emplace_back(std::make_unique<TdxRtfTableCell>(FCurrentRow, NewCellProperties())).get();
}

void TdxRtfTableReader::StartNewRow() {
  FCurrentRow =
      FOwnedRows.emplace_back(std::make_unique<TdxRtfTableRow>(FCurrentTable, NewRowProperties())).get();
  StartNewCell();
}

void TdxRtfTableReader::StartNewTable() {
  // Read before StartNewRow replaces the current cell. It is null for an outermost table.
  TdxRtfTableCell* parent = FCurrentCell;
  FCurrentTable =
      FOwnedTables.emplace_back(std::make_unique<TdxRtfTable>(parent, NewTableProperties())).get();
  if (parent != nullptr) parent->NestedTables().push_back(FCurrentTable);
  FTables.push_back(FCurrentTable);
  StartNewRow();
}

// Adds the open cell and row ahead of their marks, so that PopParentTable can find both again as
// the last elements.
void TdxRtfTableReader::FinishTable() {
  FinishCell();
  std::vector<TdxRtfTableRow*>& rows = FCurrentTable->Rows();
  if (rows.empty() || rows.back() != FCurrentRow) {
    FCurrentRow->FIndex = static_cast<int32_t>(rows.size());
    rows.push_back(FCurrentRow);
  }
}

void TdxRtfTableReader::ChangeTable(int32_t ANestingLevel) {
  const int32_t level = std::clamp(ANestingLevel, 1, MaxNestingLevel);
  const int32_t delta = level - FCurrentTable->NestingLevel();
  if (delta > 0) {
    // Each skipped level gets its own table: going from 1 to 3 opens a level 2 table whose first
    // cell holds the level 3 one.
    for (int32_t i = 0; i < delta; ++i) {
      FinishTable();
      // The accessors create missing property objects, so the saved pointers are never null.
      FTableStack.push_back(
          TdxRtfTableState{FCurrentTable, &TableProperties(), &RowProperties(), FCellPropertiesCollection});
      StartNewTable();
    }
  } else if (delta < 0) {
    PopParentTable(-delta);
  } else {
    FinishTable();
    StartNewTable();
  }
}

void TdxRtfTableReader::PopParentTable(int32_t ACount) {
  if (FTableStack.empty()) return;
  TdxRtfTableState state;
  // Each pass overwrites the state, so only the last entry popped counts: from level 3 to 1, the
  // second pop yields the outermost table.
  for (int32_t i = 0; i < ACount && !FTableStack.empty(); ++i) {
    state = std::move(FTableStack.back());
    FTableStack.pop_back();
  }
  FCurrentTable = state.FTable;
  FTableProperties = state.FTableProperties;
  FRowProperties = state.FRowProperties;
  FCellPropertiesCollection = std::move(state.FCellPropertiesCollection);
  FCellProperties =
      FCellPropertiesCollection.empty() ? NewCellProperties() : FCellPropertiesCollection.back();
  std::vector<TdxRtfTableRow*>& rows = FCurrentTable->Rows();
  // Neither list can be empty here, because FinishTable ran before the state was pushed.
  FCurrentRow = rows.back();
  FCurrentCell = FCurrentRow->Cells().back();
}

void TdxRtfTableReader::FinishRow() {
  // A row mark with no cell mark since the row began ends a row of nothing (other writers put
  // "trowd" and "row" around no cell at all): it is no row of the table.
  if (FCurrentRow->Cells().empty()) return;
  std::vector<TdxRtfTableRow*>& rows = FCurrentTable->Rows();
  // A row that FinishTable added early is not added again, but it still receives its formatting
  // below.
  if (rows.empty() || rows.back() != FCurrentRow) {
    FCurrentRow->FIndex = static_cast<int32_t>(rows.size());
    rows.push_back(FCurrentRow);
  }
  AssignRowProperties();
}

void TdxRtfTableReader::AssignRowProperties() {
  // The values are copied and the pending objects stay in place, so a following row without its
  // own definition reuses them.
  TdxRtfTableProperties& own = FCurrentTable->Properties();
  TdxRtfTableProperties& read = TableProperties();
  // The first row whose table keywords changed anything fixes the table's formatting; later
  // rows only change the style.
  if (!own.IsChanged()) {
    const int32_t styleIndex = own.FTableStyleIndex;
    own = read;
    own.FTableStyleIndex = styleIndex;
  }
  own.FTableStyleIndex = read.FTableStyleIndex;
  FCurrentRow->Properties() = RowProperties();
  // Set before the cells are handled, since AssignBoundariesWithoutCellx measures from it.
  FCurrentRow->FLeft = RowProperties().FLeft;
  AssignCellProperties();
}

void TdxRtfTableReader::AssignCellProperties() {
  if (FCellPropertiesCollection.empty()) {
    AssignBoundariesWithoutCellx();
    return;
  }
  std::vector<TdxRtfTableCell*>& cells = FCurrentRow->Cells();
  // Surplus leading cells merge into the next one: it starts where the first started, and the
  // tables nested in the dropped cells now lie in it.
  if (cells.size() > FCellPropertiesCollection.size()) {
    // With 5 cells and 3 definitions the surplus is 2: cells 0 and 1 go, and cell 2 survives with
    // the start of cell 0.
    const size_t surplus = cells.size() - FCellPropertiesCollection.size();
    const int32_t start = cells.front()->FStartParagraphIndex;
    TdxRtfTableCell* survivor = cells[surplus];
    std::vector<TdxRtfTable*> nested;
    // The survivor's own tables are included and come last, which keeps document order.
    for (size_t i = 0; i <= surplus; ++i)
      for (TdxRtfTable* table : cells[i]->NestedTables()) {
        table->SetParentCell(survivor);
        nested.push_back(table);
      }
    survivor->NestedTables() = std::move(nested);
    cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(surplus));
    cells.front()->FStartParagraphIndex = start;
    for (size_t i = 0; i < cells.size(); ++i) cells[i]->FIndex = static_cast<int32_t>(i);
  }
  // There are now at most as many cells as definitions; definitions beyond the last cell are
  // ignored.
  for (size_t i = 0; i < cells.size(); ++i) {
    const TdxRtfTableCellProperties& source = *FCellPropertiesCollection[i];
    cells[i]->FRight = source.FRight;
    cells[i]->Properties() = source;
  }
}

// A row whose definition gives no "cellx" keeps every cell: the row before it in the table lends
// its boundaries (its last cell's width repeated past its end), or, for a first row, the text
// width is shared equally from the row's left edge. The cells keep their default properties.
void TdxRtfTableReader::AssignBoundariesWithoutCellx() {
  std::vector<TdxRtfTableCell*>& cells = FCurrentRow->Cells();
  const std::vector<TdxRtfTableRow*>& rows = FCurrentTable->Rows();
  // FinishRow has already added the current row, so the one before it is second from the end.
  const TdxRtfTableRow* previous = rows.size() >= 2 ? rows[rows.size() - 2] : nullptr;
  const auto count = static_cast<int64_t>(cells.size());
  std::vector<int64_t> rights;
  rights.reserve(cells.size());
  if (previous != nullptr && !previous->Cells().empty()) {
    const std::vector<TdxRtfTableCell*>& above = previous->Cells();
    int64_t left = previous->FLeft;
    for (const TdxRtfTableCell* cell : above) {
      if (static_cast<int64_t>(rights.size()) == count) break;
      rights.push_back(cell->FRight);
    }
    const int64_t last = above.back()->FRight;
    // With a single cell above, its width is measured from that row's left edge instead.
    if (above.size() > 1) left = above[above.size() - 2]->FRight;
    // At least 1, so the repeated boundaries keep increasing. A row above from 0 with edges 2000
    // and 5000 gives four cells 2000, 5000, 8000 and 11000.
    const int64_t width = std::max<int64_t>(last - left, 1);
    while (static_cast<int64_t>(rights.size()) < count) rights.push_back(rights.back() + width);
  } else {
    const int64_t left = FCurrentRow->FLeft;
    const int64_t width = std::max<int64_t>(FTextWidth, 0);
    // Multiplying before dividing lets the last cell end exactly at the full width: 1000 over 3
    // cells gives 333, 666 and 1000. The lower limit i keeps edges apart when there is no width:
    // 1, 2, 3.
    for (int64_t i = 1; i <= count; ++i) rights.push_back(left + std::max<int64_t>(width * i / count, i));
  }
  // The sums were made in 64 bits and are limited to the 32-bit range only here.
  for (size_t i = 0; i < cells.size(); ++i) cells[i]->FRight = platform::SaturateToInt32(rights[i]);
}
