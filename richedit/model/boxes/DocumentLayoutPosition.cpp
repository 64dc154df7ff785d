/*
 * Finds the page, page area, column, table cell, row, box and character that show a log position,
 * one level after another. Update starts the descent; each step searches its own list, stores what
 * it finds and hands on to the next, until the asked level is reached or a search fails. The level
 * returned tells how far the search got. Pages, areas and columns share one search, with a
 * correction for split table rows added for pages and columns. Header, footer and text-box
 * positions replace the page and area searches with their own.
 */
#include "richedit/model/boxes/DocumentLayoutPosition.h"

#include <algorithm>
#include <vector>

#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/BoxComparable.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace DocumentLayoutPositionDetail {

using Level = TdxLayoutDetailsLevel;

// A column whose first row continues a table row begun in the previous column: it may hold a
// position although it starts after it.
bool IsIntersectedWithPrevColumn(const TdxColumn* AColumn) {
  // Only the first row counts. An empty column, or one whose first row lies outside any table,
  // continues nothing.
  if (!AColumn || AColumn->Rows().Empty()) return false;
  const TdxTableCellViewInfo* cell = AColumn->Rows().First()->GetCellViewInfo();
  return cell && cell->IsStartOnPreviousTableViewInfo();
}

const TdxColumn* FirstColumnOf(const TdxPageArea* AArea) {
  return AArea && !AArea->Columns().Empty() ? AArea->Columns().First() : nullptr;
}

bool SkipPage(const TdxBoxBase* ABox) {
  const auto* page = static_cast<const TdxPage*>(ABox);
  // A page can continue the previous one only through the first column of its first area, so no
  // other column is tested.
  return IsIntersectedWithPrevColumn(FirstColumnOf(page->Areas().First()));
}

bool SkipPageArea(const TdxBoxBase* ABox) {
  return IsIntersectedWithPrevColumn(FirstColumnOf(static_cast<const TdxPageArea*>(ABox)));
}

bool SkipColumn(const TdxBoxBase* ABox) {
  return IsIntersectedWithPrevColumn(static_cast<const TdxColumn*>(ABox));
}

// The shared search of pages, page areas and columns: a box starting exactly at the position,
// else the exact search over the boxes that start before it, walking back over boxes that
// continue their predecessor.
template <typename TList>
int32_t FindExact(const TList& AList, int32_t AStart, int32_t AEnd, TdxCustomPieceTable* APieceTable,
                  int32_t ALogPosition, const TdxBoxComparable& AExact, bool (*ASkip)(const TdxBoxBase*),
                  bool AUseLastAvailablePosition) {
  bool found = false;
  const TdxBoxStartAndLogPositionComparable start(APieceTable, ALogPosition);
  // With boxes starting at 0, 100 and 200, position 100 is found at once at index 1. Position 150
  // gives insertion 2, so the box at index 1 is the last one that starts before it.
  const int32_t insertion = BinarySearchBoxes(AList, start, AStart, AEnd, &found);
  if (found) return insertion;
  const int32_t last = insertion - 1;
  // No box starts before the position: the first box is the nearest answer, and only an empty list
  // gives -1.
  if (last < 0) return AList.Count() > 0 ? 0 : -1;
  // The range for the exact search is widened backwards while a box continues a table row, down to
  // a box that starts afresh or to index 0. Without this, a position shown by the earlier part of
  // the row would be missed.
  int32_t first = last;
  while (first > 0 && ASkip(AList.Items(first))) --first;
  const int32_t exact = BinarySearchBoxes(AList, AExact, first, last, &found);
  if (found) return exact;
  // No box holds the position. Past the last start the answer is the last index or -1, as the
  // caller's flag says; otherwise it is the next box, so a position between the end of the box at
  // 100 and the start at 200 gives index 2.
  if (insertion >= AList.Count()) return AUseLastAvailablePosition ? AList.Count() - 1 : -1;
  return insertion;
}

// Needs the cells in document order. The key answers -1 when the position lies after the cell,
// which sends the search to the right, and 1 when it lies before. Null means that no listed cell
// covers the position.
TdxTableCellViewInfo* SearchCells(const TdxTableCellViewInfoCollection& ACells,
                                  const TdxTableCellViewInfoAndLogPositionComparable& AKey) {
  int32_t low = 0;
  int32_t high = ACells.Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t c = AKey.CompareTo(*ACells.Items(middle));
    if (c == 0) return ACells.Items(middle);
    if (c < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}

// Whether one of the column's rows holds the position. A table row split between two columns
// leaves positions of its cells in both columns' spans (each shows a part of every cell that
// continues), so only the rows tell where such a position is shown.
bool ColumnRowsHold(const TdxColumn& AColumn, TdxCustomPieceTable* APieceTable, int32_t ALogPosition) {
  bool found = false;
  // The returned index is dropped, because without a match it is only an insertion place.
  BinarySearchBoxes(AColumn.Rows(), TdxBoxAndLogPositionComparable(APieceTable, ALogPosition), &found);
  return found;
}

bool HasTables(const TdxColumn& AColumn) {
  // InnerTables answers null for a column without tables, where Tables() would create an empty
  // collection.
  const TdxTableViewInfoCollection* tables = AColumn.InnerTables();
  return tables != nullptr && tables->Count() > 0;
}

// Whether the span of a column with tables holds the position without a row of it doing so: the
// position is shown by the other part of a split table row, in the column before or after.
bool ShownByNeighbourColumn(const TdxColumn& AColumn, TdxCustomPieceTable* APieceTable,
                            int32_t ALogPosition) {
  return HasTables(AColumn) && !ColumnRowsHold(AColumn, APieceTable, ALogPosition);
}

// Looks at the rows of the page's main areas only; its header, footer and floating objects do not
// count.
bool PageRowsHold(const TdxPage& APage, TdxCustomPieceTable* APieceTable, int32_t ALogPosition) {
  for (int32_t a = 0; a < APage.Areas().Count(); ++a) {
    const TdxColumnCollection& columns = APage.Areas()[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c)
      if (ColumnRowsHold(*columns[c], APieceTable, ALogPosition)) return true;
  }
  return false;
}

bool PageHasTables(const TdxPage& APage) {
  for (int32_t a = 0; a < APage.Areas().Count(); ++a) {
    const TdxColumnCollection& columns = APage.Areas()[a]->Columns();
    for (int32_t c = 0; c < columns.Count(); ++c)
      if (HasTables(*columns[c])) return true;
  }
  return false;
}

int32_t ParagraphLogPosition(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex) {
  return APieceTable->Paragraphs()->GetItemBase(AParagraphIndex)->LogPosition();
}

int32_t ParagraphEndLogPosition(TdxCustomPieceTable* APieceTable, int32_t AParagraphIndex) {
  return APieceTable->Paragraphs()->GetItemBase(AParagraphIndex)->EndLogPosition();
}

}  // namespace DocumentLayoutPositionDetail

using namespace DocumentLayoutPositionDetail;

// Both ends belong to the cell. For a cell whose paragraphs run from 10 to 19, position 9 gives 1,
// positions 10 and 19 give 0, and 20 gives -1.
int32_t TdxTableCellViewInfoAndLogPositionComparable::CompareTo(const TdxTableCellViewInfo& ACell) const {
  const TdxTableCell& cell = *ACell.Cell();
  if (FLogPosition < ParagraphLogPosition(FPieceTable, cell.StartParagraphIndex())) return 1;
  if (FLogPosition > ParagraphEndLogPosition(FPieceTable, cell.EndParagraphIndex())) return -1;
  return 0;
}

// The table must have at least one cell; FindTableCell skips empty ones before it asks.
int32_t TdxTableViewInfoAndLogPositionComparable::GetFirstPosition(const TdxTableViewInfo& ATable) const {
  return ParagraphLogPosition(FPieceTable, ATable.Cells().First()->Cell()->StartParagraphIndex());
}

int32_t TdxTableViewInfoAndLogPositionComparable::GetLastPosition(const TdxTableViewInfo& ATable) const {
  const TdxTableCellViewInfoCollection& cells = ATable.Cells();
  return ParagraphEndLogPosition(FPieceTable, cells.GetItem(cells.Count() - 1)->Cell()->EndParagraphIndex());
}

// Never answers 0: it tells only whether the position lies before the table's first cell. A caller
// that needs the upper end as well compares with GetLastPosition.
int32_t TdxTableViewInfoAndLogPositionComparable::CompareTo(const TdxTableViewInfo& ATable) const {
  return FLogPosition < GetFirstPosition(ATable) ? 1 : -1;
}

TdxDocumentLayoutPosition::TdxDocumentLayoutPosition(TdxDocumentLayout* ADocumentLayout, int32_t ALogPosition,
                                                     TdxCustomPieceTable* APieceTable)
    : FDocumentLayout(ADocumentLayout), FPieceTable(APieceTable), FLogPosition(ALogPosition) {}

TdxDocumentLayoutPosition::~TdxDocumentLayoutPosition() {
  // Going through the setter releases the table row before the view info it belongs to, whatever
  // the order in which the members are declared.
  SetTableRow(nullptr);
  SetTableCell(nullptr);
  SetRow(nullptr);
  SetCharacter(nullptr);
}

// Only raises the level: asking for Page when Row is reached changes nothing. Returning the object
// lets calls be chained.
TdxDocumentLayoutPosition& TdxDocumentLayoutPosition::IncreaseDetailsLevel(TdxLayoutDetailsLevel ALevel) {
  if (FDetailsLevel < ALevel) FDetailsLevel = ALevel;
  return *this;
}

void TdxDocumentLayoutPosition::SetRow(TdxRow* AValue) { FRow.Reset(AValue); }
void TdxDocumentLayoutPosition::SetCharacter(TdxCharacterBox* AValue) { FCharacter.Reset(AValue); }
void TdxDocumentLayoutPosition::SetTableCell(TdxTableCellViewInfo* AValue) { FTableCell.Reset(AValue); }

void TdxDocumentLayoutPosition::SetTableRow(TdxTableRowViewInfoBase* AValue) {
  // For the row already held nothing changes, so its table view info must stay as well.
  if (FTableRow.Get() == AValue) return;
  // The old row goes before its table view info, which it may reach while it is destroyed.
  const TdxRefPtr<TdxTableViewInfo> oldTable = std::move(FTableRowTableViewInfo);
  FTableRowTableViewInfo.Reset(AValue ? AValue->TableViewInfo() : nullptr);
  // The old row is let go here, and oldTable only at the end of the method. The new row's view
  // info is already held at this point, so a row is not kept without it.
  FTableRow.Reset(AValue);
}

// Row, character and table parts go through setters that hold references. Page, area, column and
// box are assigned directly, so a copy is good only as long as the layout keeps them. The layout,
// the piece table and the search flags are not copied; they belong to whoever creates the target.
void TdxDocumentLayoutPosition::CopyFrom(const TdxDocumentLayoutPosition& ASource) {
  FDetailsLevel = ASource.FDetailsLevel;
  FLogPosition = ASource.FLogPosition;
  FPage = ASource.FPage;
  FPageArea = ASource.FPageArea;
  FColumn = ASource.FColumn;
  SetRow(ASource.FRow.Get());
  FBox = ASource.FBox;
  SetCharacter(ASource.FCharacter.Get());
  SetTableRow(ASource.FTableRow.Get());
  SetTableCell(ASource.FTableCell.Get());
  FLeftOffset = ASource.FLeftOffset;
  FRightOffset = ASource.FRightOffset;
}

void TdxDocumentLayoutPosition::CopyFrom(const TdxDocumentLayoutPosition& ASource,
                                         TdxLayoutDetailsLevel ALevel) {
  // The level is taken over without a look at the source's own, so the source must have reached
  // ALevel. Parts deeper than ALevel keep their old values, as do the log position, the table row
  // and the offsets. For Column, just page, area and column are copied.
  FDetailsLevel = ALevel;
  if (ALevel >= Level::Page) FPage = ASource.FPage;
  if (ALevel >= Level::PageArea) FPageArea = ASource.FPageArea;
  if (ALevel >= Level::Column) FColumn = ASource.FColumn;
  if (ALevel >= Level::TableCell) SetTableCell(ASource.FTableCell.Get());
  if (ALevel >= Level::Row) SetRow(ASource.FRow.Get());
  if (ALevel >= Level::Box) FBox = ASource.FBox;
  if (ALevel >= Level::Character) SetCharacter(ASource.FCharacter.Get());
}

std::unique_ptr<TdxDocumentLayoutPosition> TdxDocumentLayoutPosition::CreateEmptyClone() const {
  return std::make_unique<TdxDocumentLayoutPosition>(FDocumentLayout, FLogPosition, FPieceTable);
}

std::unique_ptr<TdxDocumentLayoutPosition> TdxDocumentLayoutPosition::Clone() const {
  // CreateEmptyClone supplies the object and CopyFrom the boxes found, so a subclass with
  // constructor data of its own needs its own CreateEmptyClone.
  std::unique_ptr<TdxDocumentLayoutPosition> result = CreateEmptyClone();
  result->CopyFrom(*this);
  return result;
}

bool TdxDocumentLayoutPosition::Update(TdxPageCollection& APages, TdxLayoutDetailsLevel ALevel,
                                       bool AUseLastAvailablePosition) {
  // The flag is stored in the object, where the searches of the several levels read it.
  SetUseLastAvailablePosition(AUseLastAvailablePosition);
  return Update(APages, ALevel);
}

bool TdxDocumentLayoutPosition::Update(TdxPageCollection& APages, TdxLayoutDetailsLevel ALevel) {
  if (IsValid(ALevel)) return true;
  // The level is overwritten with what the search reached, so a failed call still leaves a usable
  // partial result. If Character is asked and the row has no matching box, the level becomes Row
  // and the call answers false.
  FDetailsLevel = UpdateCore(APages, ALevel);
  return IsValid(ALevel);
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdateCore(TdxPageCollection& APages,
                                                            TdxLayoutDetailsLevel ALevel) {
  // Levels below Page name nothing that can be searched for.
  if (ALevel < Level::Page) return Level::None;
  BeginUpdate();
  return UpdatePageRecursive(APages, 0, ALevel);
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdatePageRecursive(TdxPageCollection& APages,
                                                                     int32_t AStartIndex,
                                                                     TdxLayoutDetailsLevel ALevel) {
  // The steps of the descent follow this pattern: a part that is still valid is kept, a missing
  // one is searched, and a miss returns the level above. Raising a position from Page to Row
  // therefore starts with the page area and leaves the page alone.
  if (!IsValid(Level::Page)) {
    FPage = FindPage(APages, AStartIndex);
    if (!FPage) return Level::None;
  }
  if (ALevel <= Level::Page) return Level::Page;
  return UpdatePageAreaRecursive(FPage, 0, ALevel);
}

TdxPage* TdxDocumentLayoutPosition::FindPage(TdxPageCollection& APages, int32_t AStartIndex) const {
  const int32_t index = FindPageIndex(APages, AStartIndex, APages.Count() - 1);
  return index < 0 ? nullptr : APages[index];
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdatePageAreaRecursive(TdxPage* APage, int32_t AStartIndex,
                                                                         TdxLayoutDetailsLevel ALevel) {
  if (!IsValid(Level::PageArea)) {
    FPageArea = FindPageArea(APage, AStartIndex);
    if (!FPageArea) return Level::Page;
    // The area is reported before its columns are searched, so whatever the hook sets up is in
    // place for the deeper levels.
    OnPageAreaFound(FPageArea);
  }
  if (ALevel <= Level::PageArea) return Level::PageArea;
  return UpdateColumnRecursive(FPageArea->Columns(), 0, ALevel);
}

TdxPageArea* TdxDocumentLayoutPosition::FindPageArea(TdxPage* APage, int32_t AStartIndex) const {
  TdxCustomPieceTable* pieceTable = PieceTable();
  // Header and footer are recognised by their piece table, not by position, since positions in
  // different piece tables cannot be compared. The main areas are searched only when neither
  // matches.
  if (APage->Header() && APage->Header()->PieceTable() == pieceTable) return APage->Header();
  if (APage->Footer() && APage->Footer()->PieceTable() == pieceTable) return APage->Footer();
  const int32_t index = FindPageAreaIndex(APage->Areas(), AStartIndex, APage->Areas().Count() - 1);
  return index < 0 ? nullptr : APage->Areas()[index];
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdateColumnRecursive(TdxColumnCollection& AColumns,
                                                                       int32_t AStartIndex,
                                                                       TdxLayoutDetailsLevel ALevel) {
  if (!IsValid(Level::Column)) {
    const int32_t index = FindColumnIndex(AColumns, AStartIndex, AColumns.Count() - 1);
    if (index < 0) return Level::PageArea;
    FColumn = AColumns[index];
  }
  if (ALevel <= Level::Column) return Level::Column;
  return UpdateCellRecursive(FColumn, ALevel);
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdateCellRecursive(TdxColumn* AColumn,
                                                                     TdxLayoutDetailsLevel ALevel) {
  // Finding no cell is a normal result here and not a miss: the position is then outside the
  // tables, and the rows of the whole column are searched.
  if (!IsValid(Level::TableCell)) SetTableCell(FindTableCell(AColumn));
  if (ALevel <= Level::TableCell) return Level::TableCell;
  if (!FTableCell) return UpdateRowRecursive(AColumn->Rows(), 0, ALevel);
  // The cell's rows come in a collection made for this call. It may go at the return, because
  // SetRow takes a reference to the row that was found.
  std::unique_ptr<TdxRowCollection> rows = FTableCell->GetRows(*AColumn);
  return UpdateRowRecursive(*rows, 0, ALevel);
}

TdxTableCellViewInfo* TdxDocumentLayoutPosition::FindTableCell(TdxColumn* AColumn) const {
  TdxTableViewInfoCollection* tables = AColumn->InnerTables();
  if (!tables) return nullptr;
  const int32_t logPosition = LogPosition();
  // Runs from the end of the list, so where the spans of two tables overlap, as with a nested
  // table, the later entry is tried first.
  for (int32_t i = tables->Count() - 1; i >= 0; --i) {
    TdxTableViewInfo* table = tables->GetItem(i);
    const TdxTableCellViewInfoCollection& cells = table->Cells();
    // The span test reads the first and the last cell, so a table without cells must be passed
    // over before it.
    if (cells.Empty()) continue;
    TdxPieceTable* pieceTable = table->Table()->PieceTable();
    const TdxTableViewInfoAndLogPositionComparable span(pieceTable, logPosition);
    // CompareTo covers only the lower end, so the upper end is tested separately.
    if (span.CompareTo(*table) > 0 || logPosition > span.GetLastPosition(*table)) continue;
    if (TdxTableCellViewInfo* cell =
            SearchCells(cells, TdxTableCellViewInfoAndLogPositionComparable(pieceTable, logPosition)))
      return cell;
    // The position lies in the continued part of a vertically merged cell: the group's first
    // cell shows it.
    const int32_t paragraphIndex = pieceTable->FindParagraphIndex(logPosition, true);
    // The position lies within the table's span, so the model must have a paragraph and a cell for
    // it. If not, model and layout disagree, and the search stops with an error instead of giving
    // a wrong cell.
    if (paragraphIndex < 0) TdxRichEditExceptions::RaiseInternalError();
    TdxTableCell* modelCell = pieceTable->TableCellsManager()->GetCell(paragraphIndex);
    if (!modelCell) TdxRichEditExceptions::RaiseInternalError();
    TdxTableCell* first = modelCell->Table()->GetFirstCellInVerticalMergingGroup(modelCell);
    if (!first) return nullptr;
    // The start of the group's first cell stands in for the position. If that cell covers 10 to 14
    // and its continuation 30 to 34, position 32 matches no listed cell, so 10 is searched
    // instead. Null sends the caller to the column's rows.
    return SearchCells(cells,
                       TdxTableCellViewInfoAndLogPositionComparable(
                           pieceTable, ParagraphLogPosition(pieceTable, first->StartParagraphIndex())));
  }
  return nullptr;
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdateRowRecursive(TdxRowCollection& ARows,
                                                                    int32_t AStartIndex,
                                                                    TdxLayoutDetailsLevel ALevel) {
  if (!IsValid(Level::Row)) {
    OnRowLookup(FPage);
    const int32_t index = FindRowIndex(ARows, AStartIndex, ARows.Count() - 1);
    // A miss reports Column and not TableCell, so the cell is not counted as found without a row.
    if (index < 0 || index >= ARows.Count()) return Level::Column;
    SetRow(ARows[index]);
  }
  if (ALevel <= Level::Row) return Level::Row;
  return UpdateBoxRecursive(FRow.Get(), 0, ALevel);
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdateBoxRecursive(TdxRow* ARow, int32_t AStartIndex,
                                                                    TdxLayoutDetailsLevel ALevel) {
  if (!IsValid(Level::Box)) {
    TdxBoxCollection& boxes = ARow->Boxes();
    int32_t index = FindBoxIndex(boxes, AStartIndex, boxes.Count() - 1);
    // A position after the row's last box takes that box when the flag allows it. In an empty row
    // this gives -1, which the next line turns into a miss.
    if (index >= boxes.Count() && GetUseLastAvailablePosition()) index = boxes.Count() - 1;
    if (index < 0 || index >= boxes.Count()) return Level::Row;
    FBox = boxes[index];
  }
  if (ALevel <= Level::Box) return Level::Box;
  return UpdateCharacterRecursive(ARow, 0, ALevel);
}

TdxLayoutDetailsLevel TdxDocumentLayoutPosition::UpdateCharacterRecursive(TdxRow* ARow, int32_t AStartIndex,
                                                                          TdxLayoutDetailsLevel) {
  if (IsValid(Level::Character)) return Level::Character;
  // The detail row is temporary: the character found is referenced and outlives it.
  const std::unique_ptr<TdxDetailRow> detail =
      FDocumentLayout->CreateDetailRowForBox(ARow, FBox, FSuppressSuspendFormatting);
  TdxCharacterBoxCollection& characters = detail->Characters();
  int32_t index = FindCharacterIndex(characters, AStartIndex, characters.Count() - 1);
  // FindTableCell answers the first cell of a vertically merged group also for positions in the
  // continued cells. Such a position lies after everything the first cell shows, so its last
  // character is taken even without the flag.
  const bool restartedCell = FTableCell && FTableCell->Cell()->VerticalMerging() == TdxMergingState::Restart;
  if (index >= characters.Count() && (GetUseLastAvailablePosition() || restartedCell))
    index = characters.Count() - 1;
  // An empty character list ends here too, as the index is then -1 or not below the count. The
  // result stays at the box.
  if (index < 0 || index >= characters.Count()) return Level::Box;
  SetCharacter(characters[index]);
  return Level::Character;
}

int32_t TdxDocumentLayoutPosition::FindPageIndex(const TdxPageCollection& APages, int32_t AStart,
                                                 int32_t AEnd) const {
  const TdxExactPageAndLogPositionComparable exact(PieceTable(), LogPosition());
  const int32_t index = FindExact(APages, AStart, AEnd, PieceTable(), LogPosition(), exact, SkipPage,
                                  GetUseLastAvailablePosition());
  // Without a valid index there is no page to correct.
  if (index < 0 || index >= APages.Count()) return index;
  // A table row split across pages puts positions of its cells in the spans of all of them: the
  // page whose rows hold the position shows it. A tall row goes on over pages that hold nothing
  // but its cells, each with the table, so the search goes on through pages with tables.
  const TdxPage& page = *APages[index];
  // Pages without tables, and pages whose rows do hold the position, keep the answer of the first
  // search; the neighbours are examined only for the rest.
  if (PageHasTables(page) && !PageRowsHold(page, PieceTable(), LogPosition())) {
    // Caps the search at the caller's range as well as at the list, so no page outside either is
    // read.
    const int32_t last = std::min(AEnd, APages.Count() - 1);
    bool down = true;
    bool up = true;
    // Goes outwards from the page found, the following page before the preceding one: from index 5
    // it tries 6, 4, 7, 3 and so on. The nearest page that shows the position wins.
    for (int32_t distance = 1; down || up; ++distance)
      for (const int32_t step : {1, -1}) {
        bool& going = step > 0 ? down : up;
        const int32_t other = index + step * distance;
        if (!going) continue;
        if (other < AStart || other > last || !PageHasTables(*APages[other])) {
          // A direction ends for good at the edge of the range or at a page without tables,
          // because the pages of one split row follow each other without a gap. The loop ends when
          // both directions are closed.
          going = false;
          continue;
        }
        if (PageRowsHold(*APages[other], PieceTable(), LogPosition())) return other;
      }
  }
  // No page in reach has a row with the position, so the first answer stands.
  return index;
}

int32_t TdxDocumentLayoutPosition::FindPageIndex(const TdxPageCollection& APages) const {
  return FindPageIndex(APages, 0, APages.Count() - 1);
}

int32_t TdxDocumentLayoutPosition::FindPageAreaIndex(const TdxPageAreaCollection& AAreas, int32_t AStart,
                                                     int32_t AEnd) const {
  const TdxExactPageAreaAndLogPositionComparable exact(PieceTable(), LogPosition());
  // Areas get no neighbour check of their own; a split row is handled on the page level above and
  // the column level below.
  return FindExact(AAreas, AStart, AEnd, PieceTable(), LogPosition(), exact, SkipPageArea,
                   GetUseLastAvailablePosition());
}

int32_t TdxDocumentLayoutPosition::FindPageAreaIndex(const TdxPageAreaCollection& AAreas) const {
  return FindPageAreaIndex(AAreas, 0, AAreas.Count() - 1);
}

int32_t TdxDocumentLayoutPosition::FindColumnIndex(const TdxColumnCollection& AColumns, int32_t AStart,
                                                   int32_t AEnd) const {
  const TdxExactColumnAndLogPositionComparable exact(PieceTable(), LogPosition());
  const int32_t index = FindExact(AColumns, AStart, AEnd, PieceTable(), LogPosition(), exact, SkipColumn,
                                  GetUseLastAvailablePosition());
  // An invalid index is handed back as it is, before it is used to read a column.
  if (index < 0 || index >= AColumns.Count()) return index;
  // The same for a row split between two columns of a page.
  if (ShownByNeighbourColumn(*AColumns[index], PieceTable(), LogPosition()))
    for (const int32_t other : {index + 1, index - 1})
      if (other >= AStart && other <= AEnd && other < AColumns.Count() &&
          ColumnRowsHold(*AColumns[other], PieceTable(), LogPosition()))
        return other;
  // Reached when the column shows the position itself or when neither neighbour does. The next
  // column is tried before the previous one, and both must lie in the caller's range.
  return index;
}

int32_t TdxDocumentLayoutPosition::FindColumnIndex(const TdxColumnCollection& AColumns) const {
  return FindColumnIndex(AColumns, 0, AColumns.Count() - 1);
}

int32_t TdxDocumentLayoutPosition::FindRowIndex(const TdxRowCollection& ARows, int32_t AStart,
                                                int32_t AEnd) const {
  const TdxBoxAndLogPositionComparable key(PieceTable(), LogPosition());
  const int32_t index = BinarySearchBoxes(ARows, key, AStart, AEnd);
  const bool restartedCell = FTableCell &&
                             FTableCell->Cell()->VerticalMerging() == TdxMergingState::Restart &&
                             IsValid(Level::TableCell);
  // An index past the end means that the position follows the last row. It becomes the last row on
  // request, or for the first cell of a merged group, which also answers for positions in its
  // continued cells. An empty list gives -1, which the caller treats as a miss.
  if (index >= ARows.Count() && (GetUseLastAvailablePosition() || restartedCell)) return ARows.Count() - 1;
  return index;
}

int32_t TdxDocumentLayoutPosition::FindRowIndex(const TdxRowCollection& ARows) const {
  return FindRowIndex(ARows, 0, ARows.Count() - 1);
}

int32_t TdxDocumentLayoutPosition::FindBoxIndex(const TdxBoxCollection& ABoxes, int32_t AStart,
                                                int32_t AEnd) const {
  const TdxBoxAndLogPositionComparable key(PieceTable(), LogPosition());
  // Unlike the row search, this one does not correct an index past the end; UpdateBoxRecursive
  // does that and rejects what is left.
  return BinarySearchBoxes(ABoxes, key, AStart, AEnd);
}

int32_t TdxDocumentLayoutPosition::FindBoxIndex(const TdxBoxCollection& ABoxes) const {
  return FindBoxIndex(ABoxes, 0, ABoxes.Count() - 1);
}

int32_t TdxDocumentLayoutPosition::FindCharacterIndex(const TdxCharacterBoxCollection& ACharacters,
                                                      int32_t AStart, int32_t AEnd) const {
  const TdxBoxAndLogPositionComparable key(PieceTable(), LogPosition());
  // The index may lie past the end here as well; UpdateCharacterRecursive decides what becomes of
  // it.
  return BinarySearchBoxes(ACharacters, key, AStart, AEnd);
}

int32_t TdxDocumentLayoutPosition::FindCharacterIndex(const TdxCharacterBoxCollection& ACharacters) const {
  return FindCharacterIndex(ACharacters, 0, ACharacters.Count() - 1);
}

// Headers and footers.

std::unique_ptr<TdxDocumentLayoutPosition> TdxHeaderFooterDocumentLayoutPosition::CreateEmptyClone() const {
  // The preferred page goes along, since the clone would otherwise fall back to the last page that
  // shows the piece table.
  return std::make_unique<TdxHeaderFooterDocumentLayoutPosition>(DocumentLayout(), PieceTable(),
                                                                 LogPosition(), FPreferredPageIndex);
}

TdxPage* TdxHeaderFooterDocumentLayoutPosition::FindPage(TdxPageCollection& APages, int32_t) const {
  return FindHeaderFooterPage(APages);
}

TdxPage* TdxHeaderFooterDocumentLayoutPosition::FindHeaderFooterPage(TdxPageCollection& APages) const {
  // A position after the end of the header's or footer's text is on no page.
  if (LogPosition() > PieceTable()->DocumentEndLogPosition()) return nullptr;
  // The same header can appear on many pages, so the position alone does not tell which one is
  // meant. The preferred page is used if it exists and shows this piece table; an index such as -1
  // goes on to the search from the end.
  if (FPreferredPageIndex >= 0 && FPreferredPageIndex < APages.Count() &&
      PageContainsHeaderFooter(*APages[FPreferredPageIndex]))
    return APages[FPreferredPageIndex];
  return FindLastHeaderFooterPage(APages);
}

bool TdxHeaderFooterDocumentLayoutPosition::PageContainsHeaderFooter(const TdxPage& APage) const {
  return (APage.Header() && APage.Header()->PieceTable() == PieceTable()) ||
         (APage.Footer() && APage.Footer()->PieceTable() == PieceTable());
}

TdxPage* TdxHeaderFooterDocumentLayoutPosition::FindLastHeaderFooterPage(TdxPageCollection& APages) const {
  for (int32_t i = APages.Count() - 1; i >= 0; --i)
    if (PageContainsHeaderFooter(*APages[i])) return APages[i];
  return nullptr;
}

// Matches by piece table only and never looks at the main areas. Header and footer are compared
// one by one, because the page may have just one of them.
TdxPageArea* TdxHeaderFooterDocumentLayoutPosition::FindPageArea(TdxPage* APage, int32_t) const {
  if (APage->Header() && APage->Header()->PieceTable() == PieceTable()) return APage->Header();
  if (APage->Footer() && APage->Footer()->PieceTable() == PieceTable()) return APage->Footer();
  return nullptr;
}

// Text boxes.

TdxTextBoxDocumentLayoutPosition::TdxTextBoxDocumentLayoutPosition(TdxDocumentLayout* ADocumentLayout,
                                                                   TdxTextBoxContentType* ATextBoxContentType,
                                                                   int32_t ALogPosition,
                                                                   int32_t APreferredPageIndex)
    : TdxDocumentLayoutPosition(ADocumentLayout, ALogPosition, ATextBoxContentType->PieceTable()),
      FTextBoxContentType(ATextBoxContentType),
      FPreferredPageIndex(APreferredPageIndex) {}

// FAnchorPieceTable is the switch between two views. While it is set, this method and LogPosition
// answer for the anchor in its surrounding text; otherwise both answer for the text inside the
// box. The two must change together, as a log position means nothing in the wrong piece table.
TdxCustomPieceTable* TdxTextBoxDocumentLayoutPosition::PieceTable() const {
  return FAnchorPieceTable ? FAnchorPieceTable : TdxDocumentLayoutPosition::PieceTable();
}

int32_t TdxTextBoxDocumentLayoutPosition::LogPosition() const {
  return FAnchorPieceTable ? FAnchorLogPosition : TdxDocumentLayoutPosition::LogPosition();
}

std::unique_ptr<TdxDocumentLayoutPosition> TdxTextBoxDocumentLayoutPosition::CreateEmptyClone() const {
  auto result = std::make_unique<TdxTextBoxDocumentLayoutPosition>(DocumentLayout(), FTextBoxContentType,
                                                                   LogPosition(), FPreferredPageIndex);
  // CopyFrom leaves this flag out, so it has to be handed over here.
  result->SetUseLastAvailablePosition(FUseLastAvailablePosition);
  return result;
}

namespace {

// The anchors of the chain whose story ATextBox holds, in chain order; none for a box of its own.
std::vector<const TdxFloatingObjectAnchorRun*> ChainShowingStory(const TdxTextBoxContentType& ATextBox) {
  std::vector<const TdxFloatingObjectAnchorRun*> result;
  const TdxFloatingObjectAnchorRun* anchor = ATextBox.AnchorRun();
  const auto* story =
      anchor ? dynamic_cast<const TdxTextBoxFloatingObjectContent*>(anchor->Content()) : nullptr;
  const auto* table = anchor ? dynamic_cast<const TdxSimplePieceTable*>(anchor->PieceTable()) : nullptr;
  // A missing anchor, other content, a box outside any chain or an anchor in another kind of piece
  // table gives the empty list, and the callers then use the box's own anchor.
  if (story == nullptr || !story->IsLinkedTextBox() || table == nullptr) return result;
  const std::vector<TdxTextBoxFloatingObjectContent*> chain =
      GetTextBoxChain(*table, story->TextBoxChainId());
  // Only the box at the front of a chain of two or more stands for the story. Index 0 of the
  // result is that box, which the callers already take as their default, so their loops start at
  // 1.
  if (chain.size() < 2 || chain.front() != story) return result;
  for (TdxTextBoxFloatingObjectContent* box : chain)
    if (const auto* run = dynamic_cast<const TdxFloatingObjectAnchorRun*>(box->Run())) result.push_back(run);
  return result;
}

// The area of the text laid out in AAnchor's box on APage; none when the page does not show it.
TdxPageArea* TextBoxAreaOf(TdxPage& APage, const TdxFloatingObjectAnchorRun* AAnchor) {
  for (const TdxPageFloatingObjectList* list :
       {&APage.FloatingObjects(), &APage.ForegroundFloatingObjects(), &APage.BackgroundFloatingObjects()})
    for (TdxFloatingObjectBox* box : *list) {
      if (!box || box->GetFloatingObjectRun() != AAnchor) continue;
      TdxDocumentLayout* layout = box->DocumentLayout();
      // The box of this anchor has been found but its text is not laid out, so looking further
      // would not help. Laid-out text sits in the first area of the first page of the box's own
      // layout.
      if (!layout || layout->Pages().Empty() || layout->Pages().First()->Areas().Empty()) return nullptr;
      return layout->Pages().First()->Areas().First();
    }
  return nullptr;
}

// Where the rows of AAnchor's box on APage start in the story; -1 for a box without rows there.
int32_t FirstShownPosition(TdxPage& APage, const TdxFloatingObjectAnchorRun* AAnchor,
                           TdxCustomPieceTable* AStory) {
  TdxPageArea* area = TextBoxAreaOf(APage, AAnchor);
  // The -1 lets the callers pass over a box that shows no text and still try the next box of the
  // chain.
  if (area == nullptr || area->Columns().Empty() || area->Columns().First()->Rows().Empty()) return -1;
  return area->Columns().First()->Rows().First()->GetFirstPosition(AStory).LogPosition();
}

}  // namespace

int32_t TdxTextBoxDocumentLayoutPosition::FindPageIndex(const TdxPageCollection& APages, int32_t AStart,
                                                        int32_t AEnd) const {
  const int32_t position = LogPosition();
  // A position after the end of the box's text, or a box without an anchor, is on no page; -1
  // makes FindPage answer null.
  if (position > FTextBoxContentType->PieceTable()->DocumentEndLogPosition()) return -1;
  const TdxFloatingObjectAnchorRun* anchor = FTextBoxContentType->AnchorRun();
  if (!anchor) return -1;
  TdxCustomPieceTable* anchorTable = anchor->PieceTable();
  // An anchor in a header or footer can show on many pages, so its position cannot choose one and
  // the caller's preferred page is taken.
  if (anchorTable->ContentType()->IsHeaderFooter()) return FPreferredPageIndex;
  // The page of an anchor: the search of a list, by the anchor's place in its piece table.
  const auto pageOf = [&](const TdxFloatingObjectAnchorRun& ARun) {
    // For the time of the inherited search the object answers with the anchor's position and piece
    // table, so the ordinary page search finds the page of the anchor.
    FAnchorLogPosition =
        TdxDocumentModelPosition::FromRunStart(anchorTable, ARun.GetRunIndex()).LogPosition();
    FAnchorPieceTable = anchorTable;
    int32_t result;
    try {
      result = TdxDocumentLayoutPosition::FindPageIndex(APages, AStart, AEnd);
    } catch (...) {
      // The anchor view must end also when the search throws, or the object would go on answering
      // for the anchor instead of the text in the box.
      FAnchorPieceTable = nullptr;
      throw;
    }
    FAnchorPieceTable = nullptr;
    return result;
  };
  // The page of the box's own anchor is the default; the loop over the chain can only replace it.
  int32_t result = pageOf(*anchor);
  // The story of a chain: on the page of the last box whose rows start at or before the position.
  const std::vector<const TdxFloatingObjectAnchorRun*> chain = ChainShowingStory(*FTextBoxContentType);
  for (size_t i = 1; i < chain.size(); ++i) {
    const int32_t page = pageOf(*chain[i]);
    if (page < 0 || page >= APages.Count()) continue;
    const int32_t first = FirstShownPosition(*APages[page], chain[i], FTextBoxContentType->PieceTable());
    if (first < 0) continue;
    // Later boxes start further on in the story, so the first one past the position ends the loop.
    // With boxes starting at 0, 40 and 90, position 60 accepts the second box and stops at the
    // third.
    if (first > position) break;
    result = page;
  }
  return result;
}

TdxPageArea* TdxTextBoxDocumentLayoutPosition::FindPageArea(TdxPage* APage, int32_t) const {
  const TdxFloatingObjectAnchorRun* anchor = FTextBoxContentType->AnchorRun();
  // A chain's story: the last box of the page whose rows start at or before the position.
  const std::vector<const TdxFloatingObjectAnchorRun*> chain = ChainShowingStory(*FTextBoxContentType);
  const int32_t position = LogPosition();
  // Chooses among the chain by the same rule as FindPageIndex, but on one page only: boxes that
  // APage does not show answer -1 and are passed over. If none qualifies, the box's own anchor
  // remains.
  for (size_t i = 1; i < chain.size(); ++i) {
    const int32_t first = FirstShownPosition(*APage, chain[i], FTextBoxContentType->PieceTable());
    if (first < 0) continue;
    if (first > position) break;
    anchor = chain[i];
  }
  // An anchor's box may be in any of the page's three lists, so they are tried in turn; null from
  // one list just leads to the next.
  if (TdxPageArea* area = FindTextBoxPageArea(APage->FloatingObjects(), anchor)) return area;
  if (TdxPageArea* area = FindTextBoxPageArea(APage->ForegroundFloatingObjects(), anchor)) return area;
  return FindTextBoxPageArea(APage->BackgroundFloatingObjects(), anchor);
}

TdxPageArea* TdxTextBoxDocumentLayoutPosition::FindTextBoxPageArea(
    const TdxReferencedObjectList<TdxFloatingObjectBox>& AFloatingObjects,
    const TdxFloatingObjectAnchorRun* AAnchorRun) const {
  for (TdxFloatingObjectBox* box : AFloatingObjects) {
    // Boxes are matched by the identity of their anchor run, and empty entries are skipped.
    if (!box || box->GetFloatingObjectRun() != AAnchorRun) continue;
    TdxDocumentLayout* layout = box->DocumentLayout();
    if (!layout || layout->Pages().Empty() || layout->Pages().First()->Areas().Empty()) return nullptr;
    return layout->Pages().First()->Areas().First();
  }
  return nullptr;
}
