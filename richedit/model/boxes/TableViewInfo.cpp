/*
 * Keeps one laid-out part of a table, the stretch of its rows that stands in one column, and draws
 * it. Horizontal lines are anchors with a y position: row i of the part lies between anchors i and
 * i + 1, and cells name their top and bottom lines by anchor index, so rows and cells read their
 * heights from the anchors. Once rows, cells and anchors are filled in, Complete drops what can't
 * stay, sorts the cells and builds the corners where lines meet; the export methods then read the
 * result. Parts of one table are linked by plain pointers, and a nested table hangs from the cell
 * that holds it.
 */
#include "richedit/model/boxes/TableViewInfo.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/model/boxes/BoxComparable.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayoutExporter.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/UnitConverter.h"

namespace TableViewInfoDetail {

// Finds a row's vertical borders by layout index as FindVerticalBorderByLayoutIndex does, for
// indices that mostly rise: the corners of an anchor ask for them left to right, so the walk over
// the row's cells goes on from where the last look-up stopped instead of from the row's start.
class TVerticalBorderCursor {
 public:
  // A null row is allowed and simply has no borders, so the first and last lines of a part, which
  // lack a row on one side, need no check by the caller.
  explicit TVerticalBorderCursor(const TdxTableRowViewInfoBase* ARow) : FRow(ARow) { Restart(); }
  // With GridBefore 1 and cells spanning 2 and 3 columns, the boundaries are 1, 3 and 6. Find(3)
  // passes one cell and returns border 1; Find(4) walks on to 6 and returns null, as no boundary
  // lies there; Find(6) then needs no step and returns border 2.
  TdxTableCellVerticalBorderViewInfo* Find(int32_t ALayoutBorderIndex) {
    if (FRow == nullptr) return nullptr;
    // The walk stops at the first cell boundary at or past the index; for a higher index that
    // boundary lies no earlier, so the walk may go on; for a lower one it starts again.
    if (ALayoutBorderIndex < FTarget) Restart();
    FTarget = ALayoutBorderIndex;
    const TdxTableCellCollection& cells = *FRow->Row()->Cells();
    while (FIndex < ALayoutBorderIndex && FPassed < cells.Count())
      FIndex += cells.Items(FPassed++)->LayoutProperties()->ColumnSpan();
    const auto& borders = FRow->VerticalBorders();
    // A boundary past the index means the index falls inside a cell that spans it. The size check
    // also covers rows that keep no vertical borders of their own.
    if (FIndex != ALayoutBorderIndex || FPassed >= static_cast<int32_t>(borders.size())) return nullptr;
    return borders[static_cast<size_t>(FPassed)].get();
  }

 private:
  void Restart() {
    FIndex = FRow ? FRow->Row()->LayoutProperties()->GridBefore() : 0;
    FPassed = 0;
    FTarget = INT32_MIN;
  }
  const TdxTableRowViewInfoBase* FRow;  // not owned
  // Held in 64 bits so that adding up column spans cannot overflow.
  int64_t FIndex = 0;
  int32_t FPassed = 0;
  // The lowest possible value, so the first look-up never counts as a step back.
  int32_t FTarget = INT32_MIN;
};

// Being marked as not returning, it lets callers use a pointer or index right after the check that
// leads here.
[[noreturn]] void RaiseListIndex(int32_t AIndex) {
  throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
}

// Indexes -1 and size() are ordinary input here: the outermost corners of a line have a segment on
// one side only, and the other side is then null, meaning no border.
const TdxBorderInfo* SegmentBorder(const TdxHorizontalCellBordersInfoList& ASegments, int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(ASegments.size())) return nullptr;
  const TdxBorderBase* border = ASegments[static_cast<size_t>(AIndex)].Border();
  return border ? &border->Info() : nullptr;
}

// Null when the corner has not been built, as before Complete has run, so a border can still be
// put together without it.
TdxCornerViewInfoBase* CornerAt(const TdxTableCellVerticalAnchor& AAnchor, int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(AAnchor.Corners().size())) return nullptr;
  return AAnchor.Corners()[static_cast<size_t>(AIndex)].get();
}

}  // namespace TableViewInfoDetail

// Anchors

TdxTableCellVerticalAnchor::TdxTableCellVerticalAnchor(
    int32_t AVerticalPosition, int32_t ABottomTextIndent,
    std::unique_ptr<TdxHorizontalCellBordersInfoList> ACellBorders)
    : FVerticalPosition(AVerticalPosition),
      FBottomTextIndent(ABottomTextIndent),
      FCellBorders(std::move(ACellBorders)) {}

// The copy takes the cell borders and both text indents. Corners are not passed on, so whoever
// uses the copy must have them built for it.
std::unique_ptr<TdxTableCellVerticalAnchor> TdxTableCellVerticalAnchor::CloneWithNewVerticalPosition(
    int32_t ANewVerticalPosition) const {
  auto result = std::make_unique<TdxTableCellVerticalAnchor>(
      ANewVerticalPosition, FBottomTextIndent, TdxHorizontalCellBordersInfoList::Clone(FCellBorders.get()));
  result->SetTopTextIndent(FTopTextIndent);
  return result;
}

// Null stands both for an index out of range and for an empty slot, so callers that loop over
// Count() must still test each result.
TdxTableCellVerticalAnchor* TdxTableCellVerticalAnchorCollection::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FAnchors[static_cast<size_t>(AIndex)].get();
}

// Writing past the end grows the list: with two anchors, setting index 4 leaves slots 2 and 3
// empty. Only a negative index raises. An anchor already in the slot is destroyed, so plain
// pointers to it become invalid.
void TdxTableCellVerticalAnchorCollection::SetItem(int32_t AIndex,
                                                   std::unique_ptr<TdxTableCellVerticalAnchor> AValue) {
  if (AIndex < 0) TableViewInfoDetail::RaiseListIndex(AIndex);
  if (AIndex >= Count()) FAnchors.resize(static_cast<size_t>(AIndex) + 1);
  FAnchors[static_cast<size_t>(AIndex)] = std::move(AValue);
}

void TdxTableCellVerticalAnchorCollection::RemoveAnchors(int32_t AStartAnchorIndex, int32_t AAnchorCount) {
  // Widened before adding so that a large count cannot overflow.
  const int64_t last = static_cast<int64_t>(AStartAnchorIndex) + AAnchorCount - 1;
  // The range is cut to what exists: with five anchors, a start of 3 and a count of 10 give a last
  // index of 12, cut to 4, and anchors 4 and 3 go. Going backwards keeps the indexes still to be
  // erased valid.
  for (int64_t i = std::min<int64_t>(last, Count() - 1); i >= std::max(AStartAnchorIndex, 0); --i)
    FAnchors.erase(FAnchors.begin() + i);
}

// Opens a gap of empty slots: for anchors A, B, C with AFrom 1 and ADelta 2 the list becomes A,
// empty, empty, B, C. Anchor objects keep their addresses, but the anchor indexes stored in cells
// are not touched here.
void TdxTableCellVerticalAnchorCollection::ShiftForward(int32_t AFrom, int32_t ADelta) {
  if (ADelta <= 0) return;
  // AFrom equal to Count() is accepted and puts the gap at the end.
  if (AFrom < 0 || AFrom > Count()) TableViewInfoDetail::RaiseListIndex(AFrom);
  std::vector<std::unique_ptr<TdxTableCellVerticalAnchor>> shifted;
  shifted.reserve(FAnchors.size() + static_cast<size_t>(ADelta));
  for (int32_t i = 0; i < AFrom; ++i) shifted.push_back(std::move(FAnchors[static_cast<size_t>(i)]));
  shifted.resize(static_cast<size_t>(AFrom) + static_cast<size_t>(ADelta));
  for (size_t i = static_cast<size_t>(AFrom); i < FAnchors.size(); ++i)
    shifted.push_back(std::move(FAnchors[i]));
  FAnchors.swap(shifted);
}

// Finds the last anchor at or above the point, or -1 if the point lies above the first one or
// there are none. With lines at 0, 100 and 200, a point of 150 gives 1 and a point of 250 gives 2.
// The search relies on positions that don't fall from one anchor to the next.
int32_t TdxTableCellVerticalAnchorCollection::GetAnchorIndex(int32_t ALogicalVerticalPoint) const {
  const TdxTableCellVerticalAnchorYComparable comparable(ALogicalVerticalPoint);
  int32_t low = 0, high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const TdxTableCellVerticalAnchor* anchor = FAnchors[static_cast<size_t>(middle)].get();
    // An empty slot has no y; it cannot be matched and is stepped over toward the key.
    const int32_t c = anchor ? comparable.CompareTo(*anchor) : -1;
    if (c == 0) return middle;
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  // On a miss, low is the first anchor below the point, so the one before it is the answer.
  return std::min(low - 1, Count() - 1);
}

// The sign tells where the anchor lies as seen from the searched position: 1 when it is past it,
// -1 when it is before it. GetAnchorIndex depends on this direction.
int32_t TdxTableCellVerticalAnchorYComparable::CompareTo(const TdxTableCellVerticalAnchor& AAnchor) const {
  if (FPos < AAnchor.VerticalPosition()) return 1;
  return FPos > AAnchor.VerticalPosition() ? -1 : 0;
}

// Both edges count as inside, so a y exactly on the line shared by two rows matches either of
// them, and which one a search returns depends on where it probes. A row without both anchors
// cannot be compared and raises an internal error.
int32_t TdxTableRowAnchorComparable::CompareTo(const TdxTableRowViewInfoBase& ARow) const {
  const TdxTableCellVerticalAnchor* top = ARow.TopAnchor();
  const TdxTableCellVerticalAnchor* bottomAnchor = ARow.BottomAnchor();
  if (top == nullptr || bottomAnchor == nullptr) TdxRichEditExceptions::RaiseInternalError();
  if (FPos < top->VerticalPosition()) return 1;
  int64_t bottom = bottomAnchor->VerticalPosition();
  // The table's last row also covers the indent under its bottom line: with the line at 200 and an
  // indent of 8, a y of 205 still hits this row, while in another row it would already count as
  // below.
  if (ARow.Row() == FLastRow) bottom += bottomAnchor->BottomTextIndent();
  return bottom < FPos ? -1 : 0;
}

// Left and right edges are both inside, so an x on the border between two adjoining cells matches
// either. The sum is done in 64 bits to keep a wide cell from overflowing.
int32_t TdxTableCellAnchorComparable::CompareTo(const TdxTableCellViewInfo& ACell) const {
  if (FPos < ACell.Left()) return 1;
  return static_cast<int64_t>(ACell.Left()) + ACell.Width() < FPos ? -1 : 0;
}

// Collections

void TdxTableRowViewInfoCollection::RemoveRows(int32_t AStartRowIndex, int32_t ARowCount) {
  // Deleting from the end keeps the indexes of the rows still to be deleted unchanged.
  for (int32_t i = AStartRowIndex + ARowCount - 1; i >= AStartRowIndex; --i) Delete(i);
}

// The new slots at the front hold null rows, which is why loops over the rows of a part test for
// null before using one.
void TdxTableRowViewInfoCollection::ShiftForward(int32_t ADelta) {
  for (int32_t i = 0; i < ADelta; ++i) Insert(0, nullptr);
}

void TdxTableViewInfoCollection::ExportTo(IdxDocumentLayoutExporter& AExporter) const {
  for (TdxTableViewInfo* tableViewInfo : *this) tableViewInfo->ExportTo(AExporter);
}

// Unlike ExportTo, this passes over nested tables, so a list holding both kinds starts background
// drawing from the outermost tables only.
void TdxTableViewInfoCollection::ExportBackground(IdxDocumentLayoutExporter& AExporter) const {
  for (TdxTableViewInfo* tableViewInfo : *this)
    if (tableViewInfo->Table()->NestedLevel() == 0) tableViewInfo->ExportBackground(AExporter);
}

void TdxTableViewInfoCollection::MoveVertically(int32_t ADeltaY) const {
  for (TdxTableViewInfo* tableViewInfo : *this) tableViewInfo->MoveVertically(ADeltaY);
}

// Cell view infos

TdxTableCellViewInfo::TdxTableCellViewInfo(TdxTableViewInfo* ATableViewInfo, TdxTableCell* ACell,
                                           int32_t ALeft, int32_t AWidth, int32_t ATextLeft,
                                           int32_t ATextWidth, int32_t ATextOffset, int32_t ATopAnchorIndex,
                                           int32_t ABottomAnchorIndex, int32_t AStartRowIndex,
                                           int32_t ARowSpan)
    : FTableViewInfo(ATableViewInfo),
      FLeft(ALeft),
      FWidth(AWidth),
      FTextWidth(ATextWidth),
      FTextLeft(ATextLeft),
      FTextOffset(ATextOffset),
      FCell(ACell),
      FTopAnchorIndex(ATopAnchorIndex),
      FBottomAnchorIndex(ABottomAnchorIndex),
      FInnerTables(std::make_unique<TdxTableViewInfoCollection>()),
      FRowSpan(ARowSpan),
      FStartRowIndex(AStartRowIndex) {}

TdxTableCellViewInfo::~TdxTableCellViewInfo() = default;

// Reads the current anchor count, so anchors must be removed before this is called. With no
// anchors left the index becomes -1, for which GetItem returns null.
void TdxTableCellViewInfo::SetBottomAnchorIndexToLastAnchor() {
  FBottomAnchorIndex = FTableViewInfo->Anchors().Count() - 1;
}

void TdxTableCellViewInfo::ExportTo(IdxDocumentLayoutExporter& AExporter) { AExporter.ExportTableCell(this); }

TRect TdxTableCellViewInfo::GetBounds() const { return FTableViewInfo->GetCellBounds(*this); }

TRect TdxTableCellViewInfo::GetBackgroundBounds() const { return FTableViewInfo->GetCellBounds(*this); }

// Tells whether the cell began in the part before this one. It must touch this part's first line,
// and either its first row comes before the part's top row or both parts share that row because it
// was split. If the previous part ends with row 3 and this one starts with row 3, a cell of row 3
// is a continuation; had the previous part ended with row 2, it would start here.
bool TdxTableCellViewInfo::IsStartOnPreviousTableViewInfo() const {
  const TdxTableViewInfo* previous = FTableViewInfo->PrevTableViewInfo();
  if (previous == nullptr || FTopAnchorIndex >= 1) return false;
  const int32_t top = FTableViewInfo->TopRowIndex();
  return FStartRowIndex < top || (FStartRowIndex == top && top == previous->BottomRowIndex());
}

// The mirror case at the bottom line. A cell starting in row 2 with a span of 3 ends with row 4:
// if this part stops at row 3 the cell goes on, and if it stops at row 4 the cell goes on only
// when the next part begins with row 4 again.
bool TdxTableCellViewInfo::IsEndOnNextTableViewInfo() const {
  const TdxTableViewInfo* next = FTableViewInfo->NextTableViewInfo();
  if (next == nullptr || FBottomAnchorIndex + 1 != FTableViewInfo->Anchors().Count()) return false;
  const int64_t bottom = FTableViewInfo->BottomRowIndex();
  const int64_t cellEnd = static_cast<int64_t>(FStartRowIndex) + FRowSpan;
  return bottom < cellEnd - 1 || (cellEnd == bottom + 1 && bottom == next->TopRowIndex());
}

TdxTableRowViewInfoBase* TdxTableCellViewInfo::GetTableRow() const {
  const TdxTableRowViewInfoCollection& rows = FTableViewInfo->Rows();
  if (rows.Empty()) return nullptr;
  // A merged cell carried over from an earlier part starts above this part's top row, which gives
  // a negative index; clamping makes it belong to the first row shown here.
  const int32_t index = FCell->RowIndex() - FTableViewInfo->TopRowIndex();
  return rows.Items(std::clamp(index, 0, rows.Count() - 1));
}

// For a merged cell, finds the model cell at the same grid column in the lowest row that the cell
// covers in this part. That row can differ from part to part, so the answer depends on the bottom
// anchor and not on the merge alone.
TdxTableCell* TdxTableCellViewInfo::GetBottomCell() const {
  if (FCell->VerticalMerging() == TdxMergingState::None) return FCell;
  const TdxTableRowCollection& modelRows = *FCell->Table()->Rows();
  // Anchor b is the bottom line of the part's row b - 1. With a top row of 3 and a bottom anchor
  // of 2, the lowest covered row is model row 4.
  const int32_t rowIndex = FTableViewInfo->TopRowIndex() + FBottomAnchorIndex - 1;
  // A bottom line outside the table (a part still being laid out) leaves the cell itself.
  if (rowIndex < 0 || rowIndex >= modelRows.Count()) return FCell;
  const TdxTableRow* row = modelRows.Items(rowIndex);
  // The hint packs the row number into the upper 32 bits and the cell index into the lower ones.
  // Because both travel in a single atomic value, a reader can't pair the row of one store with
  // the index of another, and no stronger memory order is needed for that. A different bottom row
  // makes the hint miss.
  const int64_t hint = FBottomCellHint.load(std::memory_order_relaxed);
  if (hint >= 0 && (hint >> 32) == rowIndex) {
    const auto cached = static_cast<int32_t>(hint & 0xFFFFFFFF);
    // Keeps a hint stored while the row had more cells from reading past its end.
    if (cached < row->Cells()->Count()) return row->Cells()->Items(cached);
  }
  // Counts the grid columns between the row's first cell and the merge's start column. For start
  // column 3, GridBefore 1 and spans 1, 1, 2 the count goes 2, 1, 0 and stops at cell 2.
  int64_t column = FCell->GetStartColumnIndexConsiderRowGrid() - static_cast<int64_t>(row->GridBefore());
  int32_t index = 0;
  while (column > 0 && index < row->Cells()->Count()) column -= row->Cells()->Items(index++)->ColumnSpan();
  // The row ends before the merge's column, so there is no cell beneath and the merge's own cell
  // is used.
  if (index >= row->Cells()->Count()) return FCell;
  FBottomCellHint.store((int64_t{rowIndex} << 32) | index, std::memory_order_relaxed);
  return row->Cells()->Items(index);
}

// Gathers the rows whose text lies between the start of the cell's first paragraph and the end of
// its last one. The rows must be in document order for the two binary searches. If the cell has no
// text here, the last index falls below the first and the result is empty.
std::unique_ptr<TdxRowCollection> TdxTableCellViewInfo::GetRows(const TdxRowCollection& ARows,
                                                                const TdxTableCell* ACell) {
  auto result = std::make_unique<TdxRowCollection>();
  TdxPieceTable* pieceTable = ACell->PieceTable();
  const TdxParagraphCollection& paragraphs = *pieceTable->Paragraphs();
  const TdxBoxAndLogPositionComparable firstKey(
      pieceTable, paragraphs.GetItem(ACell->StartParagraphIndex())->LogPosition());
  const int32_t first = BinarySearchBoxes(ARows, firstKey);
  bool found = false;
  const TdxBoxAndLogPositionComparable lastKey(
      pieceTable, paragraphs.GetItem(ACell->EndParagraphIndex())->EndLogPosition());
  int32_t last = BinarySearchBoxes(ARows, lastKey, &found);
  // On a miss the search gives the first row after the position, so the cell's last row is the one
  // before: a miss at 7 ends the range with row 6. The first search needs no such step, since the
  // row after the start is then where the range begins.
  if (!found) --last;
  for (int32_t i = first; i <= last && i < ARows.Count(); ++i) result->Add(ARows.Items(i));
  return result;
}

std::unique_ptr<TdxRowCollection> TdxTableCellViewInfo::GetRows(const TdxColumn& AColumn) const {
  return GetRows(AColumn.Rows(), FCell);
}

// Gives the index of the cell's first row in the column, or -1 if the column holds none. A miss
// alone does not prove that, since the cell's text may have begun in an earlier column; the row
// found is then checked for belonging to this cell.
int32_t TdxTableCellViewInfo::GetFirstRowIndex(const TdxColumn& AColumn) const {
  const TdxRowCollection& rows = AColumn.Rows();
  TdxPieceTable* pieceTable = FCell->PieceTable();
  const TdxBoxAndLogPositionComparable key(
      pieceTable, pieceTable->Paragraphs()->GetItem(FCell->StartParagraphIndex())->LogPosition());
  bool found = false;
  const int32_t index = BinarySearchBoxes(rows, key, &found);
  if (found) return index;
  if (index >= rows.Count()) return -1;
  // The row after the position may belong to this cell through a nested table.
  const int32_t paragraphIndex = rows.Items(index)->GetFirstPosition(pieceTable).ParagraphIndex();
  // Climbs from the innermost cell at that paragraph through the enclosing ones. A paragraph
  // outside tables gives null at once and ends in -1.
  for (TdxTableCell* cell = pieceTable->TableCellsManager()->GetCell(paragraphIndex); cell != nullptr;
       cell = cell->Table()->ParentCell())
    if (cell == FCell) return index;
  return -1;
}

// When the end position is not matched by a row, the row before it is the last one; -1 means that
// no row precedes the position.
int32_t TdxTableCellViewInfo::GetLastRowIndex(const TdxColumn& AColumn) const {
  TdxPieceTable* pieceTable = FCell->PieceTable();
  const TdxBoxAndLogPositionComparable key(
      pieceTable, pieceTable->Paragraphs()->GetItem(FCell->EndParagraphIndex())->EndLogPosition());
  bool found = false;
  const int32_t index = BinarySearchBoxes(AColumn.Rows(), key, &found);
  if (found) return index;
  return index - 1 < 0 ? -1 : index - 1;
}

const TdxBorderInfo& TdxTableCellViewInfo::LeftBorder() const { return FCell->GetActualLeftCellBorder(); }
const TdxBorderInfo& TdxTableCellViewInfo::RightBorder() const { return FCell->GetActualRightCellBorder(); }
const TdxBorderInfo& TdxTableCellViewInfo::TopBorder() const { return FCell->GetActualTopCellBorder(); }
// The line under a vertically merged cell comes from the lowest cell it covers in this part, while
// the other three sides come from the merge's first cell.
const TdxBorderInfo& TdxTableCellViewInfo::BottomBorder() const {
  return GetBottomCell()->GetActualBottomCellBorder();
}

// Besides the cell's list, the column tree is kept in step: the nested table's column becomes a
// child of this table's column. Parts without a column are only listed.
void TdxTableCellViewInfo::AddInnerTable(TdxTableViewInfo* ATableViewInfo) {
  FInnerTables->Add(ATableViewInfo);
  if (FTableViewInfo->Column() && ATableViewInfo->Column())
    FTableViewInfo->Column()->Children().Add(ATableViewInfo->Column());
}

void TdxTableCellViewInfo::RemoveInnerTable(TdxTableViewInfo* ATableViewInfo) {
  // The columns are unlinked first, because removing the table from the list may drop its last
  // reference and leave ATableViewInfo pointing at a freed object.
  if (FTableViewInfo->Column() && ATableViewInfo->Column())
    FTableViewInfo->Column()->Children().Remove(ATableViewInfo->Column());
  FInnerTables->Remove(ATableViewInfo);
}

// Row view infos

TdxTableRowViewInfoBase::TdxTableRowViewInfoBase(TdxTableViewInfo* ATableViewInfo, int32_t ARowIndex)
    : FTableViewInfo(ATableViewInfo), FRowIndex(ARowIndex) {}

TdxTableRowViewInfoBase::~TdxTableRowViewInfoBase() = default;

const TdxDocumentModelUnitToLayoutUnitConverter& TdxTableRowViewInfoBase::Converter() const {
  return FTableViewInfo->Converter();
}

// FRowIndex counts rows of the model table, while anchors count from the part's first row. In a
// part starting at model row 5, row 7 lies between anchors 2 and 3. Changing the part's top row
// therefore changes which anchors its rows find.
TdxTableCellVerticalAnchor* TdxTableRowViewInfoBase::TopAnchor() const {
  return FTableViewInfo->Anchors().GetItem(FRowIndex - FTableViewInfo->TopRowIndex());
}

// Two neighbouring rows share this anchor: it is also the next row's top line.
TdxTableCellVerticalAnchor* TdxTableRowViewInfoBase::BottomAnchor() const {
  return FTableViewInfo->Anchors().GetItem(FRowIndex - FTableViewInfo->TopRowIndex() + 1);
}

TdxTableRow* TdxTableRowViewInfoBase::Row() const {
  return FTableViewInfo->Table()->Rows()->Items(FRowIndex);
}

// Null for the first row and also for a row no longer in the list, whose index is -1. A null slot
// in the list is passed on as null too.
TdxTableRowViewInfoBase* TdxTableRowViewInfoBase::Previous() const {
  const int32_t index = FTableViewInfo->Rows().IndexOf(this);
  return index > 0 ? FTableViewInfo->Rows().Items(index - 1) : nullptr;
}

TdxTableRowViewInfoBase* TdxTableRowViewInfoBase::Next() const {
  const TdxTableRowViewInfoCollection& rows = FTableViewInfo->Rows();
  const int32_t index = rows.IndexOf(this);
  return index >= 0 && index + 1 < rows.Count() ? rows.Items(index + 1) : nullptr;
}

// Last within this part, which need not be the last row of the table when the table goes on in
// another part.
bool TdxTableRowViewInfoBase::IsLastRowViewInfo() const { return FTableViewInfo->Rows().Last() == this; }

bool TdxTableRowViewInfoBase::IsFirstRowViewInfo() const { return FTableViewInfo->Rows().First() == this; }

bool TdxTableRowViewInfoBase::ContainsEmptyCell() const {
  return std::any_of(FCells.begin(), FCells.end(),
                     [](const TdxTableCellViewInfo* ACell) { return ACell->EmptyCell(); });
}

// Adds up column spans from the row's start until it reaches the index. Only an exact hit counts:
// an index inside a spanning cell, before GridBefore or past the last cell gives null, where
// FindVerticalBorderIndex would give a neighbouring border.
TdxTableCellVerticalBorderViewInfo* TdxTableRowViewInfoBase::FindVerticalBorderByLayoutIndex(
    int32_t ALayoutBorderIndex) const {
  const TdxTableRow* row = Row();
  int64_t index = row->LayoutProperties()->GridBefore();
  int32_t passed = 0;
  while (index < ALayoutBorderIndex && passed < row->Cells()->Count())
    index += row->Cells()->Items(passed++)->LayoutProperties()->ColumnSpan();
  if (index != ALayoutBorderIndex || passed >= static_cast<int32_t>(FVerticalBorders.size())) return nullptr;
  return FVerticalBorders[static_cast<size_t>(passed)].get();
}

TdxTableRowViewInfoNoCellSpacing::TdxTableRowViewInfoNoCellSpacing(TdxTableViewInfo* ATableViewInfo,
                                                                   int32_t ARowIndex)
    : TdxTableRowViewInfoBase(ATableViewInfo, ARowIndex) {
  // Uses the model row reached through the table view info, so that object must already have its
  // table when a row is created.
  CreateVerticalBorders();
}

// Builds one border more than there are cells: border i stands between cell i - 1 and cell i, so
// neighbours share one line. Layout and model grid positions are counted side by side because a
// cell's span may differ between the two grids. With GridBefore 1 and spans 2 and 3, the positions
// are 1, 3 and 6.
void TdxTableRowViewInfoNoCellSpacing::CreateVerticalBorders() {
  const TdxTableRow* row = Row();
  const TdxTableCellCollection& cells = *row->Cells();
  TdxTableBorderCalculator calculator;
  int32_t layoutIndex = row->LayoutProperties()->GridBefore();
  int32_t modelIndex = row->GridBefore();
  for (int32_t i = 0; i <= cells.Count(); ++i) {
    const TdxBorderInfo* first = i > 0 ? &cells.Items(i - 1)->GetActualRightCellBorder() : nullptr;
    const TdxBorderInfo* second = i < cells.Count() ? &cells.Items(i)->GetActualLeftCellBorder() : nullptr;
    // Where two cells meet, each proposes its own border and the calculator picks one; at either
    // end of the row one of the two is null.
    const TdxBorderInfo* border = calculator.GetVerticalBorderSource(row->Table(), first, second);
    FVerticalBorders.push_back(std::make_unique<TdxTableCellVerticalBorderViewInfo>(
        this, border, layoutIndex, modelIndex, &Converter()));
    if (i < cells.Count()) {
      layoutIndex += cells.Items(i)->LayoutProperties()->ColumnSpan();
      modelIndex += cells.Items(i)->ColumnSpan();
    }
  }
}

// Binary search over the borders, which were created in rising index order. On a miss it returns
// the first border past the index: for borders at 1, 3 and 6, index 4 gives 2 and index 7 gives 3,
// which is the size, so callers must check the upper end.
int32_t TdxTableRowViewInfoNoCellSpacing::FindVerticalBorderIndex(int32_t ALayoutBorderIndex) const {
  const TdxVerticalBorderAndColumnIndexComparer comparer(ALayoutBorderIndex);
  int32_t low = 0, high = static_cast<int32_t>(FVerticalBorders.size()) - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t c = comparer.CompareTo(*FVerticalBorders[static_cast<size_t>(middle)]);
    if (c == 0) return middle;
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return low;
}

void TdxTableRowViewInfoNoCellSpacing::ExportTo(IdxDocumentLayoutExporter& AExporter) {
  for (const auto& border : FVerticalBorders) border->ExportTo(TableViewInfo(), AExporter);
}

TRect TdxTableRowViewInfoNoCellSpacing::GetBounds() const {
  const TdxTableCellVerticalAnchor* top = TopAnchor();
  const TdxTableCellVerticalAnchor* bottom = BottomAnchor();
  // Lines may still be missing while the part is being built; the row then has an empty rectangle.
  if (top == nullptr || bottom == nullptr) return TRect();
  TdxTableRow* row = Row();
  TRect result;
  result.Top = top->VerticalPosition();
  // The part's last row also takes in the indent under its bottom line: a line at 200 with an
  // indent of 6 gives a bottom of 206.
  result.Bottom = bottom->VerticalPosition() + (IsLastRowViewInfo() ? bottom->BottomTextIndent() : 0);
  result.Left = TableViewInfo()->GetVerticalBorderPosition(row->LayoutProperties()->GridBefore());
  result.Right = TableViewInfo()->GetVerticalBorderPosition(
      row->Table()->GetLastCellColumnIndexConsiderRowGrid(row, true));
  return result;
}

TRect TdxTableRowViewInfoNoCellSpacing::GetVerticalBorderBounds(int32_t ALayoutBorderIndex) const {
  const int32_t index = FindVerticalBorderIndex(ALayoutBorderIndex);
  if (index >= static_cast<int32_t>(FVerticalBorders.size())) TableViewInfoDetail::RaiseListIndex(index);
  const TdxTableCellVerticalBorderViewInfo& border = *FVerticalBorders[static_cast<size_t>(index)];
  TRect result = border.GetBounds(TableViewInfo());
  const int32_t width = Converter().ToLayoutUnits(TdxTableBorderCalculator().GetActualWidth(border.Border()));
  // Centres the line on its position. Taking the right edge from the left keeps odd widths exact:
  // a width of 5 covers 2 units before the position and 3 after, where halving twice would lose
  // one.
  result.Left -= width / 2;
  result.Right = result.Left + width;
  return result;
}

TdxTableRowViewInfoWithCellSpacing::TdxTableRowViewInfoWithCellSpacing(TdxTableViewInfo* ATableViewInfo,
                                                                       int32_t ARowIndex,
                                                                       int32_t ACellSpacing)
    : TdxTableRowViewInfoBase(ATableViewInfo, ARowIndex), FCellSpacing(ACellSpacing) {}

// The gap between two rows is shared out so that they meet. With a spacing of 10 in both rows and
// their common line at 100, the upper row ends at 105 and the lower one starts there. The part's
// last row keeps the full spacing and would end at 110. An empty row is turned away first, as the
// first and last cells give the sides.
TRect TdxTableRowViewInfoWithCellSpacing::GetBounds() const {
  const TdxTableCellVerticalAnchor* top = TopAnchor();
  const TdxTableCellVerticalAnchor* bottom = BottomAnchor();
  if (top == nullptr || bottom == nullptr || Cells().Empty()) return TRect();
  const int32_t s = Converter().ToLayoutUnits(FCellSpacing);
  TRect result;
  result.Top = top->VerticalPosition();
  // The spacing above belongs to the previous row, which may have a different value; a previous
  // row without cell spacing adds nothing.
  if (!IsFirstRowViewInfo())
    if (const auto* previous = dynamic_cast<const TdxTableRowViewInfoWithCellSpacing*>(Previous()))
      result.Top += Converter().ToLayoutUnits(previous->CellSpacing()) / 2;
  result.Left = Cells().First()->Left() - s;
  result.Right = Cells().Last()->Left() + Cells().Last()->Width() + s;
  result.Bottom = bottom->VerticalPosition() + s - (IsLastRowViewInfo() ? 0 : s / 2);
  return result;
}

// Covers the whole strip between two cells: the spacing plus the right border of the cell before
// and the left border of the cell after. With a spacing of 10 and borders of 2 and 1 the strip is
// 13 model units wide, centred on the grid position.
TRect TdxTableRowViewInfoWithCellSpacing::GetVerticalBorderBounds(int32_t ALayoutBorderIndex) const {
  TdxTableBorderCalculator calculator;
  TdxTableRow* row = Row();
  const TdxTableCellCollection& cells = *row->Cells();
  const int32_t x = TableViewInfo()->GetVerticalBorderPosition(ALayoutBorderIndex);
  const int32_t c = row->Table()->GetAbsoluteCellIndexInRow(row, ALayoutBorderIndex, true);
  int64_t width = FCellSpacing;
  // At the row's outer edges one neighbour is missing and only the other one's border counts.
  if (c >= 1 && c - 1 < cells.Count())
    width += calculator.GetActualWidth(&cells.Items(c - 1)->GetActualRightCellBorder());
  if (c >= 0 && c < cells.Count())
    width += calculator.GetActualWidth(&cells.Items(c)->GetActualLeftCellBorder());
  // The widths are summed in model units and converted once, so rounding happens a single time;
  // the clamp keeps the sum in range for the converter.
  const int32_t w = Converter().ToLayoutUnits(static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX)));
  TRect result;
  result.Left = x - w / 2;
  result.Right = result.Left + w;
  const TdxTableCellVerticalAnchor* top = TopAnchor();
  const TdxTableCellVerticalAnchor* bottom = BottomAnchor();
  result.Top = top ? top->VerticalPosition() : 0;
  result.Bottom = bottom ? bottom->VerticalPosition() : 0;
  return result;
}

// Draws this row's share of the frame around the table. Each row brings its stretch of the left
// and right sides, while the top side comes from the part's first row and the bottom side from its
// last.
void TdxTableRowViewInfoWithCellSpacing::ExportOuterBorders(IdxDocumentLayoutExporter& AExporter) {
  const TdxDocumentModelUnitToLayoutUnitConverter& converter = Converter();
  TdxLeftTableBorderWithSpacingViewInfo left(this);
  TdxRightTableBorderWithSpacingViewInfo right(this);
  std::unique_ptr<TdxTopTableBorderWithSpacingViewInfo> top;
  std::unique_ptr<TdxBottomTableBorderWithSpacingViewInfo> bottom;
  if (IsFirstRowViewInfo()) top = std::make_unique<TdxTopTableBorderWithSpacingViewInfo>(this);
  if (IsLastRowViewInfo()) bottom = std::make_unique<TdxBottomTableBorderWithSpacingViewInfo>(this);
  const TRect r = left.GetBounds(TableViewInfo());
  const TdxBorderInfo* topBorder = top ? top->Border() : nullptr;
  const TdxBorderInfo* bottomBorder = bottom ? bottom->Border() : nullptr;
  // CreateCorner takes the borders that meet there in the order left of it, above it, right of it,
  // below it. The top left corner thus has only the top border to its right and the left border
  // beneath. In a middle row the top and bottom borders are null and the corner joins the side
  // alone.
  auto topLeft =
      TdxCornerViewInfoBase::CreateCorner(converter, nullptr, nullptr, topBorder, left.Border(), 0);
  auto topRight =
      TdxCornerViewInfoBase::CreateCorner(converter, topBorder, nullptr, nullptr, right.Border(), 0);
  auto bottomLeft =
      TdxCornerViewInfoBase::CreateCorner(converter, nullptr, left.Border(), bottomBorder, nullptr, 0);
  auto bottomRight =
      TdxCornerViewInfoBase::CreateCorner(converter, bottomBorder, right.Border(), nullptr, nullptr, 0);
  topLeft->Export(AExporter, r.Left, r.Top);
  topRight->Export(AExporter, r.Right, r.Top);
  bottomLeft->Export(AExporter, r.Left, r.Bottom);
  bottomRight->Export(AExporter, r.Right, r.Bottom);
  // For an upright border the left corner is the one at its top and the right corner the one at
  // its bottom. The borders get plain pointers; the corners stay owned by this function until
  // everything has been exported.
  left.SetLeftCorner(topLeft.get());
  left.SetRightCorner(bottomLeft.get());
  right.SetLeftCorner(topRight.get());
  right.SetRightCorner(bottomRight.get());
  left.ExportTo(TableViewInfo(), AExporter);
  right.ExportTo(TableViewInfo(), AExporter);
  if (top) {
    top->SetLeftCorner(topLeft.get());
    top->SetRightCorner(topRight.get());
    top->ExportTo(TableViewInfo(), AExporter);
  }
  if (bottom) {
    bottom->SetLeftCorner(bottomLeft.get());
    bottom->SetRightCorner(bottomRight.get());
    bottom->ExportTo(TableViewInfo(), AExporter);
  }
}

// With cell spacing no line is shared between cells, so each cell gets four borders and four
// corners of its own, made for this call and dropped after it.
void TdxTableRowViewInfoWithCellSpacing::ExportTo(IdxDocumentLayoutExporter& AExporter) {
  ExportOuterBorders(AExporter);
  const TdxDocumentModelUnitToLayoutUnitConverter& converter = Converter();
  for (TdxTableCellViewInfo* cell : Cells()) {
    TdxLeftTableCellBorderViewInfo left(cell);
    TdxRightTableCellBorderViewInfo right(cell);
    TdxTopTableCellBorderViewInfo top(cell);
    TdxBottomTableCellBorderViewInfo bottom(cell);
    const TRect r = TableViewInfo()->GetCellBounds(*cell);
    auto topLeft = TdxCornerViewInfoBase::CreateCorner(converter, nullptr, nullptr, top.Border(),
                                                       left.Border(), FCellSpacing);
    auto topRight = TdxCornerViewInfoBase::CreateCorner(converter, top.Border(), nullptr, nullptr,
                                                        right.Border(), FCellSpacing);
    auto bottomLeft = TdxCornerViewInfoBase::CreateCorner(converter, nullptr, left.Border(), bottom.Border(),
                                                          nullptr, FCellSpacing);
    auto bottomRight = TdxCornerViewInfoBase::CreateCorner(converter, bottom.Border(), right.Border(),
                                                           nullptr, nullptr, FCellSpacing);
    topLeft->Export(AExporter, r.Left, r.Top);
    topRight->Export(AExporter, r.Right, r.Top);
    bottomLeft->Export(AExporter, r.Left, r.Bottom);
    bottomRight->Export(AExporter, r.Right, r.Bottom);
    // These pointers must be taken before the corners are moved below, since a moved-from pointer
    // is null.
    top.SetLeftCorner(topLeft.get());
    top.SetRightCorner(topRight.get());
    bottom.SetLeftCorner(bottomLeft.get());
    bottom.SetRightCorner(bottomRight.get());
    // Moving hands over ownership without moving the corner itself, so the pointers in the top and
    // bottom borders stay valid. The left and right borders now own the corners and are declared
    // first, hence destroyed last.
    left.SetTopCorner(std::move(topLeft));
    left.SetBottomCorner(std::move(bottomLeft));
    right.SetTopCorner(std::move(topRight));
    right.SetBottomCorner(std::move(bottomRight));
    left.ExportTo(TableViewInfo(), AExporter);
    right.ExportTo(TableViewInfo(), AExporter);
    top.ExportTo(TableViewInfo(), AExporter);
    bottom.ExportTo(TableViewInfo(), AExporter);
  }
}

// Table view infos

TdxTableViewInfo::TdxTableViewInfo(TdxTable* ATable, TdxColumn* ATopLevelColumn, TdxColumn* AColumn,
                                   std::unique_ptr<TdxVerticalBorderPositions> AVerticalBorderPositions,
                                   int32_t ATopRowIndex, TdxTableCellViewInfo* AParentTableCellViewInfo,
                                   bool AFirstContentInParentCell)
    : FTable(ATable),
      FRows(std::make_unique<TdxTableRowViewInfoCollection>(this)),
      FCells(std::make_unique<TdxTableCellViewInfoCollection>()),
      FTopLevelColumn(ATopLevelColumn),
      FColumn(AColumn),
      FAnchors(std::make_unique<TdxTableCellVerticalAnchorCollection>()),
      FTopRowIndex(ATopRowIndex),
      FVerticalBorderPositions(std::move(AVerticalBorderPositions)),
      FParentTableCellViewInfo(AParentTableCellViewInfo),
      FFirstContentInParentCell(AFirstContentInParentCell) {}

TdxTableViewInfo::~TdxTableViewInfo() {
  // The parts of a table link one another without holding each other: a part dropped with the
  // cell of an enclosing table that held it (a nested table's first part, when the cell's text
  // went on to the next column) leaves its neighbours without a link to it.
  SetPrevTableViewInfo(nullptr);
  SetNextTableViewInfo(nullptr);
  FHeldColumn.Reset();
  FVerticalBorderPositions.reset();
  FAnchors.reset();
  FRows.reset();
  FCells.reset();
}

// Sets this side of the link only; the caller sets the neighbour's side. The old neighbour's link
// back is cleared only if it still points here, so one that has already been joined to another
// part keeps its new link.
void TdxTableViewInfo::SetPrevTableViewInfo(TdxTableViewInfo* AValue) {
  if (FPrevTableViewInfo && FPrevTableViewInfo != AValue && FPrevTableViewInfo->FNextTableViewInfo == this)
    FPrevTableViewInfo->FNextTableViewInfo = nullptr;
  FPrevTableViewInfo = AValue;
}

void TdxTableViewInfo::SetNextTableViewInfo(TdxTableViewInfo* AValue) {
  if (FNextTableViewInfo && FNextTableViewInfo != AValue && FNextTableViewInfo->FPrevTableViewInfo == this)
    FNextTableViewInfo->FPrevTableViewInfo = nullptr;
  FNextTableViewInfo = AValue;
}

const TdxDocumentModelUnitToLayoutUnitConverter& TdxTableViewInfo::Converter() const {
  return *FTable->DocumentModel()->ToDocumentLayoutUnitConverter();
}

const TdxBorderInfo& TdxTableViewInfo::GetActualLeftBorder() const { return FTable->GetActualLeftBorder(); }
const TdxBorderInfo& TdxTableViewInfo::GetActualRightBorder() const { return FTable->GetActualRightBorder(); }
const TdxBorderInfo& TdxTableViewInfo::GetActualTopBorder() const { return FTable->GetActualTopBorder(); }
const TdxBorderInfo& TdxTableViewInfo::GetActualBottomBorder() const {
  return FTable->GetActualBottomBorder();
}

// The checked way to the positions, which are measured from the column's left edge. A missing list
// counts as an index error like any index out of range.
int32_t TdxTableViewInfo::AlignedPositionAt(int32_t AIndex) const {
  if (FVerticalBorderPositions == nullptr) TableViewInfoDetail::RaiseListIndex(AIndex);
  const std::vector<int32_t>& positions = FVerticalBorderPositions->AlignedPosition();
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(positions.size()))
    TableViewInfoDetail::RaiseListIndex(AIndex);
  return positions[static_cast<size_t>(AIndex)];
}

// Without a column the positions are used as they are, measured from 0.
int32_t TdxTableViewInfo::ColumnLeftEdge() const { return FColumn ? FColumn->Bounds().Left : 0; }

int32_t TdxTableViewInfo::GetColumnLeft(int32_t AColumnIndex) const {
  return AlignedPositionAt(AColumnIndex) + ColumnLeftEdge();
}

// A column ends where the next one begins, so n columns need n + 1 positions. With positions 0,
// 100, 250 and the column at x 40, column 1 reaches from 140 to 290.
int32_t TdxTableViewInfo::GetColumnRight(int32_t AColumnIndex) const {
  return AlignedPositionAt(AColumnIndex + 1) + ColumnLeftEdge();
}

int32_t TdxTableViewInfo::GetVerticalBorderPosition(int32_t ABorderIndex) const {
  return AlignedPositionAt(ABorderIndex) + ColumnLeftEdge();
}

int32_t TdxTableViewInfo::GetAlignedPosition(int32_t AHorizontalPositionIndex) const {
  return AlignedPositionAt(AHorizontalPositionIndex) + ColumnLeftEdge();
}

// Goes through the first row, so it is null for a part without rows even if anchors remain.
TdxTableCellVerticalAnchor* TdxTableViewInfo::TopAnchor() const {
  return FRows->First() ? FRows->First()->TopAnchor() : nullptr;
}

TdxTableCellVerticalAnchor* TdxTableViewInfo::BottomAnchor() const {
  return FRows->Last() ? FRows->Last()->BottomAnchor() : nullptr;
}

int32_t TdxTableViewInfo::GetTableTop() const {
  const TdxTableCellVerticalAnchor* first = FAnchors->First();
  if (first == nullptr) TableViewInfoDetail::RaiseListIndex(0);
  return first->VerticalPosition();
}

// Includes the indent under the last line. A part without anchors, or with an empty last slot,
// raises an index error.
int32_t TdxTableViewInfo::GetTableBottom() const {
  const TdxTableCellVerticalAnchor* last = FAnchors->Last();
  if (last == nullptr) TableViewInfoDetail::RaiseListIndex(FAnchors->Count() - 1);
  return last->VerticalPosition() + last->BottomTextIndent();
}

// A part that goes on elsewhere ends at its last line; only the final part adds the indent beneath
// it. With the line at 200 and an indent of 6 that is 200 against 206.
int32_t TdxTableViewInfo::GetActualBottomPosition() const {
  if (FNextTableViewInfo == nullptr) return GetTableBottom();
  const TdxTableCellVerticalAnchor* last = FAnchors->Last();
  if (last == nullptr) TableViewInfoDetail::RaiseListIndex(FAnchors->Count() - 1);
  return last->VerticalPosition();
}

// The cell's top is found back from the height at which text starts: the line's y plus its text
// indent, less this cell's own top border and margin. For a line at 100 with an indent of 12, a
// border of 2 and a margin of 6 the cell starts at 104, so a cell with less padding starts lower
// than its neighbours.
TRect TdxTableViewInfo::GetCellBounds(const TdxTableCellViewInfo& ACellViewInfo) const {
  const TdxTableCellVerticalAnchor* top = FAnchors->GetItem(ACellViewInfo.TopAnchorIndex());
  const TdxTableCellVerticalAnchor* bottom = FAnchors->GetItem(ACellViewInfo.BottomAnchorIndex());
  if (top == nullptr || bottom == nullptr) return TRect();
  const TdxTableCell& cell = *ACellViewInfo.Cell();
  int64_t height = TdxTableBorderCalculator().GetActualWidth(&cell.GetActualTopCellBorder());
  const TdxWidthUnit& margin = cell.GetActualTopMargin();
  // A margin of another type carries no length that could be added and counts as zero.
  if (margin.Type() == TdxWidthUnitType::ModelUnits) height += margin.Value();
  const int32_t h =
      Converter().ToLayoutUnits(static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX)));
  TRect result;
  result.Left = ACellViewInfo.Left();
  result.Top = top->VerticalPosition() + top->BottomTextIndent() - h;
  result.Right = result.Left + ACellViewInfo.Width();
  result.Bottom = bottom->VerticalPosition();
  return result;
}

void TdxTableViewInfo::Complete(int32_t /*ATopBorderHeight*/, int32_t /*ABottomBorderHeight*/) {
  // Dropping empty rows may take this part out of its parent cell, which may hold the last
  // reference; the part stays alive until the corners are built.
  const TdxRefPtr<TdxTableViewInfo> self(this);
  // Must come first: it can remove rows, cells and anchors, and the corners below are built from
  // those that remain, with borders keeping pointers to them.
  RemoveEmptyCells();
  FCells->Sort([](TdxTableCellViewInfo* A, TdxTableCellViewInfo* B) {
    const int32_t a = A->Cell()->StartParagraphIndex(), b = B->Cell()->StartParagraphIndex();
    return a < b ? -1 : (a > b ? 1 : 0);
  });
  // Anchor i closes row i - 1 and opens row i; the bounds checks allow for the outer lines and for
  // anchors that have no rows beside them.
  for (int32_t i = 0; i < FAnchors->Count(); ++i) {
    TdxTableCellVerticalAnchor* anchor = FAnchors->GetItem(i);
    if (anchor == nullptr) continue;
    TdxTableRowViewInfoBase* above = i > 0 && i - 1 < FRows->Count() ? FRows->Items(i - 1) : nullptr;
    TdxTableRowViewInfoBase* below = i < FRows->Count() ? FRows->Items(i) : nullptr;
    // Rows with cell spacing draw borders around each cell themselves, so they take no part in the
    // corners on the shared line. The cast also lets a null row stay null.
    if (dynamic_cast<TdxTableRowViewInfoNoCellSpacing*>(above) == nullptr) above = nullptr;
    if (dynamic_cast<TdxTableRowViewInfoNoCellSpacing*>(below) == nullptr) below = nullptr;
    BuildAnchorCorners(*anchor, above, below);
  }
}

// Makes one corner before the first segment of the line and one after each segment, so n segments
// give n + 1 corners, and corner k in the anchor's list starts segment k. Segments are taken to
// adjoin: for columns 0 to 1 and 2 to 4 the corners stand at grid positions 0, 2 and 5.
void TdxTableViewInfo::BuildAnchorCorners(TdxTableCellVerticalAnchor& AAnchor,
                                          TdxTableRowViewInfoBase* AAbove, TdxTableRowViewInfoBase* ABelow) {
  const TdxHorizontalCellBordersInfoList* segments = AAnchor.CellBorders();
  if (segments == nullptr) return;
  const int32_t n = static_cast<int32_t>(segments->size());
  TableViewInfoDetail::TVerticalBorderCursor above(AAbove);
  TableViewInfoDetail::TVerticalBorderCursor below(ABelow);
  for (int32_t k = -1; k < n; ++k) {
    const TdxHorizontalCellBordersInfo* left = k >= 0 ? &(*segments)[static_cast<size_t>(k)] : nullptr;
    const TdxHorizontalCellBordersInfo* right =
        k + 1 < n ? &(*segments)[static_cast<size_t>(k + 1)] : nullptr;
    int32_t e = 0;
    if (left)
      e = left->EndColumnIndex() + 1;
    else if (right)
      e = right->StartColumnIndex();
    TdxTableCellVerticalBorderViewInfo* upper = above.Find(e);
    TdxTableCellVerticalBorderViewInfo* lower = below.Find(e);
    auto corner = TdxCornerViewInfoBase::CreateCorner(
        Converter(), TableViewInfoDetail::SegmentBorder(*segments, k), upper ? upper->Border() : nullptr,
        TableViewInfoDetail::SegmentBorder(*segments, k + 1), lower ? lower->Border() : nullptr, 0);
    // The vertical borders above and below get a plain pointer to the corner while the anchor
    // takes ownership, so removing an anchor leaves such pointers invalid.
    if (upper) upper->SetCornerAtBottom(corner.get());
    if (lower) lower->SetCornerAtTop(corner.get());
    AAnchor.AddCorner(std::move(corner));
  }
}

namespace {

// Whether a cell's part holds text rows of the column, or a table.
bool HoldsContent(const TdxTableCellViewInfo& ACell, const TdxColumn* ATopLevelColumn) {
  if (!ACell.InnerTables().Empty()) return true;
  if (ATopLevelColumn == nullptr) return false;
  const TdxRowCollection& rows = ATopLevelColumn->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r)
    if (rows.Items(r)->GetCellViewInfo() == &ACell) return true;
  return false;
}

// Whether a text row of ACell, or of a table nested in it, reaches below ATop: a merge's first cell
// runs its lines on beside the rows it spans.
bool HoldsContentBelow(const TdxTableCellViewInfo& ACell, const TdxColumn* ATopLevelColumn, int32_t ATop) {
  if (ATopLevelColumn == nullptr) return false;
  const TdxRowCollection& rows = ATopLevelColumn->Rows();
  for (int32_t r = 0; r < rows.Count(); ++r) {
    const TdxRow& row = *rows.Items(r);
    // A row that ends exactly at the line does not reach below it.
    if (row.Bounds().Bottom <= ATop) continue;
    // Climbs through the enclosing cells, so text in a nested table counts for the outer cell as
    // well.
    for (const TdxTableCellViewInfo* cell = row.GetCellViewInfo(); cell != nullptr;
         cell = cell->TableViewInfo() ? cell->TableViewInfo()->ParentTableCellViewInfo() : nullptr)
      if (cell == &ACell) return true;
  }
  return false;
}

}  // namespace

// Looks for the first row with an empty cell and nothing worth keeping, and cuts the part there.
// Rows behind it go too, since the table continues from that row in the next part, so one cut ends
// the search.
void TdxTableViewInfo::RemoveEmptyCells() {
  const TdxColumn* topLevelColumn = FColumn ? FColumn->TopLevelColumn() : nullptr;
  for (int32_t i = 0; i < FRows->Count(); ++i) {
    const TdxTableRowViewInfoBase* row = FRows->Items(i);
    if (!row || !row->ContainsEmptyCell()) continue;
    // A cell whose first text row went on to the next column leaves nothing in this part, and its
    // row goes on there whole; but a cell of the row that starts its text higher (a cell of less
    // padding beside one of more) may have rows here already, which would be lost with the row.
    // So too a merge's first cell from a row above whose lines run on here beside the empty cells:
    // without the row its part would end above them, and they would be drawn nowhere.
    const TdxTableCellVerticalAnchor* top = FAnchors->GetItem(i);
    const bool keepsContent =
        std::any_of(row->Cells().begin(), row->Cells().end(), [&](const TdxTableCellViewInfo* ACell) {
          if (ACell->EmptyCell()) return false;
          // A cell that starts in this row keeps it as soon as it has any content in the column.
          if (ACell->TopAnchorIndex() == i) return HoldsContent(*ACell, topLevelColumn);
          return ACell->TopAnchorIndex() < i && top != nullptr &&
                 HoldsContentBelow(*ACell, topLevelColumn, top->VerticalPosition());
        });
    if (keepsContent) continue;
    RemoveRowsFromIndex(i);
    break;
  }
  if (FRows->Empty() && FParentTableCellViewInfo) {
    // Passes the emptiness outward: the enclosing table finds this flag when its own empty rows
    // are dropped, so the nested part has to be completed before the enclosing one.
    if (FFirstContentInParentCell) FParentTableCellViewInfo->SetEmptyCell(true);
    FParentTableCellViewInfo->RemoveInnerTable(this);  // may free this part: nothing follows
  }
}

// Takes the text of tables nested in the cell out of the top-level column, at any depth. The
// column's list of inner tables is changed here, while the cell's own list, which the loop walks,
// stays as it is.
void TdxTableViewInfo::RemoveNestedContent(TdxColumn& ATopLevelColumn, TdxTableCellViewInfo& ACell) {
  for (TdxTableViewInfo* inner : ACell.InnerTables()) {
    if (ATopLevelColumn.InnerTables()) ATopLevelColumn.InnerTables()->Remove(inner);
    for (TdxTableCellViewInfo* cell : inner->Cells()) {
      ATopLevelColumn.RemoveTableCellViewInfoContent(cell);
      RemoveNestedContent(ATopLevelColumn, *cell);
    }
  }
}

// Cuts the part so that the given row and those after it are gone, and line AFirstRowViewInfoIndex
// becomes its bottom line. Rows, cells, their content in the column and the anchors have to be cut
// together, as they refer to one another by index and pointer.
void TdxTableViewInfo::RemoveRowsFromIndex(int32_t AFirstRowViewInfoIndex) {
  const int32_t first = std::max(AFirstRowViewInfoIndex, 0);
  for (int32_t i = FRows->Count() - 1; i >= first; --i) FRows->Delete(i);
  TdxColumn* topLevelColumn = FColumn ? FColumn->TopLevelColumn() : nullptr;
  for (int32_t i = FCells->Count() - 1; i >= 0; --i) {
    TdxTableCellViewInfo* cell = FCells->Items(i);
    // A cell that starts above the cut stays, even if it spans into the removed rows.
    if (cell->TopAnchorIndex() < AFirstRowViewInfoIndex) continue;
    if (topLevelColumn) {
      // The column's rows are matched to the cell itself, so they are removed while the cell still
      // exists, before it leaves the list.
      topLevelColumn->RemoveTableCellViewInfoContent(cell);
      RemoveNestedContent(*topLevelColumn, *cell);
    }
    FCells->Delete(i);
  }
  // Nothing is left above the cut, so no line is needed either.
  if (AFirstRowViewInfoIndex < 1) {
    FAnchors->Clear();
    return;
  }
  // The anchor at the cut stays as the closing line. With six anchors and a cut at row 3, anchors
  // 4 and 5 go and 0 to 3 remain.
  FAnchors->RemoveAnchors(AFirstRowViewInfoIndex + 1, FAnchors->Count() - AFirstRowViewInfoIndex - 1);
  // Merged cells in the last remaining row may still point past the end. In the example a cell
  // with bottom anchor 5 is set to 3. This must follow the removal, because the new index is taken
  // from the anchor count.
  if (AFirstRowViewInfoIndex - 1 < FRows->Count())
    if (TdxTableRowViewInfoBase* row = FRows->Items(AFirstRowViewInfoIndex - 1))
      for (TdxTableCellViewInfo* cell : row->Cells())
        if (cell->BottomAnchorIndex() > AFirstRowViewInfoIndex) cell->SetBottomAnchorIndexToLastAnchor();
}

// Works in three passes over the whole part: what the rows draw, then the horizontal lines, then
// the corners, so that the corners follow all the lines they join.
void TdxTableViewInfo::ExportTo(IdxDocumentLayoutExporter& AExporter) {
  for (TdxTableRowViewInfoBase* row : *FRows)
    if (row && AExporter.IsTableRowVisible(row)) row->ExportTo(AExporter);
  for (int32_t i = 0; i < FAnchors->Count(); ++i)
    if (TdxTableCellVerticalAnchor* anchor = FAnchors->GetItem(i))
      if (AExporter.IsAnchorVisible(anchor)) ExportAnchorHorizontalBorders(*anchor, AExporter);
  for (int32_t i = 0; i < FAnchors->Count(); ++i)
    if (TdxTableCellVerticalAnchor* anchor = FAnchors->GetItem(i))
      if (AExporter.IsAnchorVisible(anchor)) ExportAnchorCorner(AExporter, *anchor);
}

void TdxTableViewInfo::ExportAnchorHorizontalBorders(TdxTableCellVerticalAnchor& AAnchor,
                                                     IdxDocumentLayoutExporter& AExporter) {
  const TdxHorizontalCellBordersInfoList* segments = AAnchor.CellBorders();
  if (segments == nullptr) return;
  for (int32_t k = 0; k < static_cast<int32_t>(segments->size()); ++k) {
    const TdxHorizontalCellBordersInfo& segment = (*segments)[static_cast<size_t>(k)];
    // A segment without a border draws nothing but still counts in k, so the corners on both sides
    // of later segments stay matched.
    if (segment.Border() == nullptr) continue;
    TdxTableCellHorizontalBorderViewInfo border(&AAnchor, segment, &Converter(),
                                                TableViewInfoDetail::CornerAt(AAnchor, k),
                                                TableViewInfoDetail::CornerAt(AAnchor, k + 1));
    border.ExportTo(this, AExporter);
  }
}

void TdxTableViewInfo::ExportAnchorCorner(IdxDocumentLayoutExporter& AExporter,
                                          TdxTableCellVerticalAnchor& AAnchor) {
  const TdxHorizontalCellBordersInfoList* segments = AAnchor.CellBorders();
  // An empty segment list still gets one corner when corners are built, but offers no column from
  // which to take its x.
  if (segments == nullptr || segments->empty()) return;
  const int32_t n = static_cast<int32_t>(segments->size());
  for (int32_t k = 0; k < static_cast<int32_t>(AAnchor.Corners().size()); ++k) {
    // Corner k stands at the left edge of segment k, and the last one at the right edge of the
    // last segment. For columns 0 to 1 and 2 to 4 these are grid positions 0, 2 and 5, the same as
    // in BuildAnchorCorners.
    const int32_t x = k < n ? GetColumnLeft((*segments)[static_cast<size_t>(k)].StartColumnIndex())
                            : GetColumnRight(segments->back().EndColumnIndex());
    AAnchor.Corners()[static_cast<size_t>(k)]->Export(AExporter, x, AAnchor.VerticalPosition());
  }
}

// All rows are exported before the first cell, so a cell's background follows that of its row and
// of the rows it spans.
void TdxTableViewInfo::ExportBackground(IdxDocumentLayoutExporter& AExporter) {
  const int32_t count = std::min(RowCount(), FRows->Count());
  for (int32_t i = 0; i < count; ++i)
    if (TdxTableRowViewInfoBase* row = FRows->Items(i))
      if (AExporter.IsTableRowVisible(row)) AExporter.ExportTableRow(row);
  for (int32_t i = 0; i < count; ++i) {
    TdxTableRowViewInfoBase* row = FRows->Items(i);
    if (row == nullptr || !AExporter.IsTableRowVisible(row)) continue;
    // A merged cell is listed in each row it spans; comparing top lines exports it just once, from
    // the row where it starts in this part.
    for (TdxTableCellViewInfo* cell : row->Cells())
      if (FAnchors->GetItem(cell->TopAnchorIndex()) == row->TopAnchor()) cell->ExportTo(AExporter);
  }
}

// Moving the anchors is enough for rows, cells and borders that take their y from them. Nested
// tables have anchors of their own and are not moved by this.
void TdxTableViewInfo::MoveVertically(int32_t ADeltaY) {
  for (int32_t i = 0; i < FAnchors->Count(); ++i)
    if (TdxTableCellVerticalAnchor* anchor = FAnchors->GetItem(i)) anchor->MoveVertically(ADeltaY);
}

void TdxTableViewInfo::MoveVerticallyRecursive(int32_t ADeltaY) {
  MoveVertically(ADeltaY);
  for (TdxTableCellViewInfo* cell : *FCells) cell->InnerTables().MoveVertically(ADeltaY);
}

// Brings the counted hold on the column in line with the nested flag: a nested part keeps its
// column alive, another one only points to it. Calling it again with nothing changed has no
// effect.
void TdxTableViewInfo::UpdateColumnReference() {
  if (FIsNested && !FHeldColumn && FColumn)
    FHeldColumn.Reset(FColumn);
  else if (!FIsNested && FHeldColumn)
    FHeldColumn.Reset();  // the column itself stays: others hold it
}
