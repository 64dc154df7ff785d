/*
 * Builds and edits the tables of a rich edit document as a tree: a table owns its rows, a row its
 * cells, and a cell is tied to the text by its first and last paragraph index. Grid columns, run
 * ranges and neighbours are worked out from this tree on demand. A formatting change drops the
 * cached conditional types, paragraph formatting and layout grid, then reports the runs it
 * touched. Style changes of listed tables go through history items that find their target again by
 * position. Rows, cells and tables that are taken out are announced to the selection first, while
 * they are still alive.
 */
#include "richedit/model/tables/Table.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace TableDetail {

// Whatever leaves a document's tables must first leave its selection's table structure.
void NotifyLeaving(TdxDocumentModel* AModel, const TdxTable* ATable, const TdxTableRow* ARow,
                   const TdxTableCell* ACell) {
  // A null model, which DocumentModelOf gives for a table without a piece table, and a model being
  // torn down both mean that nobody is told.
  if (AModel == nullptr || AModel->IsDestroying()) return;
  if (TdxSimpleSelection* selection = AModel->Selection()) selection->OnTableItemLeaving(ATable, ARow, ACell);
}

// The piece table is tested first because TdxTable::DocumentModel dereferences it without a check.
TdxDocumentModel* DocumentModelOf(const TdxTable* ATable) {
  return ATable != nullptr && ATable->PieceTable() != nullptr ? ATable->DocumentModel() : nullptr;
}

// Just one of the three item arguments is set in each notification; the other two are null, so the
// receiver can tell a cell from a row or a table.
void NotifyCellLeaving(const TdxTableRow* ARow, const TdxTableCell* ACell) {
  if (ACell != nullptr && ARow != nullptr)
    NotifyLeaving(DocumentModelOf(ARow->Table()), nullptr, nullptr, ACell);
}

void NotifyRowLeaving(const TdxTable* ATable, const TdxTableRow* ARow) {
  if (ARow != nullptr) NotifyLeaving(DocumentModelOf(ATable), nullptr, ARow, nullptr);
}

}  // namespace TableDetail

using namespace TableDetail;

// Collections

TdxTableCellCollection::TdxTableCellCollection(TdxTableRow* ARow, int32_t ACellCount)
    : TdxTableItemCollectionCore(ARow) {
  // The cell constructor reads the piece table through the row, so ARow must have its table by
  // now. The row constructor meets this by setting FTable before it creates this collection.
  for (int32_t i = 0; i < ACellCount; ++i) FItems.Add(std::make_unique<TdxTableCell>(ARow));
}

void TdxTableCellCollection::AddCellCore(int32_t AIndex, std::unique_ptr<TdxTableCell> ACell) {
  // The cell may come from another row, and its table, piece table and model are all reached
  // through FRow, so the row is set before the cell is listed. Its old index hint can stay, as
  // IndexOf checks it before use.
  ACell->SetRow(FOwner);
  FItems.Insert(AIndex, std::move(ACell));
}

void TdxTableCellCollection::AddInternal(std::unique_ptr<TdxTableCell> ACell) {
  ACell->SetRow(FOwner);
  FItems.Add(std::move(ACell));
}

void TdxTableCellCollection::DeleteInternal(TdxTableCell* ACell) {
  const int32_t index = IndexOf(ACell);
  if (index < 0) return;
  // Announced before the deletion, so the selection is handed a cell that still exists and is
  // still in its row.
  NotifyCellLeaving(FOwner, ACell);
  FItems.Delete(index);
}

// Ownership passes to the caller, or null is returned if the cell is not in this row. The
// extracted cell still points to its old row until another collection adds it.
std::unique_ptr<TdxTableCell> TdxTableCellCollection::ExtractInternal(TdxTableCell* ACell) {
  const int32_t index = IndexOf(ACell);
  if (index < 0) return nullptr;
  NotifyCellLeaving(FOwner, ACell);
  return FItems.Extract(index);
}

int32_t TdxTableCellCollection::IndexOf(const TdxTableCell* ACell) const {
  if (ACell == nullptr) return -1;
  const int32_t count = FItems.Count();
  const int32_t hint = ACell->FIndexInRowHint.load(std::memory_order_relaxed);
  // The hint may date from another row or from a longer list, so both its range and the cell found
  // there are checked. Take three cells, with the first one removed: the last has hint 2 but the
  // count is now 2, so the numbering below runs and finds it at 1. Relaxed ordering is enough
  // because a stale hint merely costs that walk.
  if (hint >= 0 && hint < count && FItems.Get(hint) == ACell) return hint;
  // The row changed since the cell was last found (or the cell is not in it): numbering every cell
  // once costs what a search would, and the next look-ups of the others are direct again.
  int32_t result = -1;
  // The loop goes on after the match so that the cells behind it get their new hints too.
  for (int32_t i = 0; i < count; ++i) {
    const TdxTableCell* cell = FItems.Get(i);
    cell->FIndexInRowHint.store(i, std::memory_order_relaxed);
    if (cell == ACell) result = i;
  }
  return result;
}

TdxTableRowCollection::TdxTableRowCollection(TdxTable* AOwner, int32_t ARowCount, int32_t ACellCount)
    : TdxTableItemCollectionCore(AOwner) {
  for (int32_t i = 0; i < ARowCount; ++i) FItems.Add(std::make_unique<TdxTableRow>(AOwner, ACellCount));
}

TdxDocumentModel* TdxTableRowCollection::DocumentModel() const { return FOwner->DocumentModel(); }

// Unlike the cell collection, this does not change the row's table. A row moved from elsewhere
// needs SetTable from its mover, since IndexInTable and the table's destructor go by that pointer.
void TdxTableRowCollection::AddRowCore(int32_t AIndex, std::unique_ptr<TdxTableRow> ARow) {
  FItems.Insert(AIndex, std::move(ARow));
}

void TdxTableRowCollection::AddInternal(std::unique_ptr<TdxTableRow> ARow) { FItems.Add(std::move(ARow)); }

void TdxTableRowCollection::DeleteRowCore(int32_t AIndex) {
  // AIndex must be valid: it is not checked here, and the row is fetched for the notification
  // before it is deleted.
  NotifyRowLeaving(FOwner, FItems.Get(AIndex));
  FItems.Delete(AIndex);
}

std::unique_ptr<TdxTableRow> TdxTableRowCollection::ExtractRowCore(int32_t AIndex) {
  NotifyRowLeaving(FOwner, FItems.Get(AIndex));
  return FItems.Extract(AIndex);
}

std::unique_ptr<TdxTableRow> TdxTableRowCollection::ReleaseRowOfOtherTable(int32_t AIndex) {
  return FItems.Extract(AIndex);
}

void TdxTableRowCollection::RemoveInternal(TdxTableRow* ARow) {
  // Looks the row up in the list itself and not through IndexOf of this class, whose binary search
  // depends on the paragraph indices of the rows.
  const int32_t index = FItems.IndexOf(ARow);
  if (index < 0) return;
  NotifyRowLeaving(FOwner, ARow);
  FItems.Delete(index);
}

int32_t TdxTableRowCollection::IndexOf(const TdxTableRow* ARow) const {
  const int32_t count = FItems.Count();
  if (count < 32 || ARow == nullptr || ARow->FirstCell() == nullptr) {
    // From the last row: a row without cells is one a reader is filling in, after the rows it
    // added before; searched from the first, its properties made a long table's read quadratic.
    for (int32_t i = count - 1; i >= 0; --i)
      if (FItems.Get(i) == ARow) return i;
    return -1;
  }
  // Rows follow each other in the text, so their first paragraphs rise with the row index.
  const TTableRowAndParagraphIndexComparable comparable(ARow->FirstCell()->StartParagraphIndex());
  // The match is by paragraph and not by pointer, so the first paragraphs must be current and
  // strictly rising. With 40 rows starting at 0, 3, 6 and so on, a search for 60 probes rows 19,
  // 29, 24, 21 and 20 and returns 20.
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t compare = comparable.CompareTo(*FItems.Get(middle));
    if (compare == 0) return middle;
    // A negative result means the probed row starts before the wanted paragraph, so the search
    // goes on in the rows after it.
    if (compare < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return -1;
}

// Gives the sign of the row's start less the paragraph index. The difference is taken in 64 bits
// and cannot overflow; a row without cells counts as starting at -1, ahead of rows that have
// paragraphs.
int32_t TTableRowAndParagraphIndexComparable::CompareTo(const TdxTableRow& ARow) const {
  const TdxTableCell* first = ARow.FirstCell();
  const int64_t start = first ? first->StartParagraphIndex() : -1;
  const int64_t difference = start - FParagraphIndex;
  return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

bool TdxTableRowList::Contains(const TdxTableRow* ARow) const {
  return std::find(begin(), end(), ARow) != end();
}

TdxTableRow* TdxTableRowList::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return (*this)[static_cast<size_t>(AIndex)];
}

std::vector<int32_t> ParagraphsBeforeRow(const TdxTableRow& ARow) {
  std::vector<int32_t> result;
  const TdxTable& table = *ARow.Table();
  const TdxTableCell* first = ARow.FirstCell();
  if (first == nullptr) return result;
  const TdxTableCell* previous = nullptr;
  // Rows without cells have no paragraph to measure from, so the walk goes up to the nearest row
  // that has a last cell. If there is none, the result is empty.
  for (int32_t i = ARow.IndexInTable() - 1; i >= 0 && previous == nullptr; --i)
    previous = (*table.Rows())[i]->LastCell();
  if (previous == nullptr) return result;
  TdxPieceTable& pieceTable = *table.PieceTable();
  TdxTableCellsManager& cells = *pieceTable.TableCellsManager();
  const int32_t end = std::min(first->StartParagraphIndex(), pieceTable.Paragraphs()->Count());
  // Examines the gap between the two rows: if the row above ends at paragraph 7 and this one
  // starts at 10, paragraphs 8 and 9 are looked at. Those whose cell is the table's parent cell
  // are kept, which for a top-level table means a null cell. A start of -1 leaves the range empty.
  for (int32_t p = std::max(0, previous->EndParagraphIndex() + 1); p < end; ++p)
    if (cells.GetCell(p) == table.ParentCell()) result.push_back(p);
  return result;
}

TdxDocumentModelChangeActions CalculateTableFormattingChangeActions(int32_t AChange) {
  using A = TdxDocumentModelChangeAction;
  // Kinds other than these give an empty set of actions. The style index changes of tables and of
  // cells both pass 1.
  if (AChange == 1 || AChange == 2)
    return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetRuler};
  return {};
}

// Table

TdxTable::TdxTable(TdxPieceTable* APieceTable, TdxTableCell* AParentCell, int32_t ARowCount,
                   int32_t ACellCount)
    : FParentCell(AParentCell), FPieceTable(APieceTable) {
  // The level comes from the parent cell's table, whose own level must be right already. Rows are
  // made further down, when FPieceTable is set, because their constructors read it through this
  // table.
  RecalcNestedLevel();
  FProperties = std::make_unique<TdxTableProperties>(APieceTable);
  FRows = std::make_unique<TdxTableRowCollection>(this, ARowCount, ACellCount);
  // A virtual call made while constructing runs this class's version; an override in a derived
  // class is not reached. The same holds for the row's subscription in its constructor.
  SubscribeTablePropertiesEvents();
}

// Rows whose Table() is another table are released without being freed, or both tables would
// delete them. The walk runs backwards so that taking a row out does not shift the indices still
// to be visited.
TdxTable::~TdxTable() {
  // Rows handed to another table belong to it now.
  for (int32_t i = FRows->Count() - 1; i >= 0; --i)
    if (FRows->Items(i)->Table() != this) (void)FRows->ReleaseRowOfOtherTable(i).release();
  // The handler captures this table, so it is removed while the properties still exist. A token of
  // 0 means there is no subscription.
  if (FPropertiesToken != 0) FProperties->OnObtainAffectedRange().Unsubscribe(FPropertiesToken);
  FCachedTableLayoutInfo.reset();
  FRows.reset();
  FProperties.reset();
}

// AColumnIndex is the cell's position in its row, not a grid column as in GetCell, and an index
// out of range gives null instead of raising an error.
TdxCustomTableCell* TdxTable::GetCellCore(int32_t ARowIndex, int32_t AColumnIndex) const {
  if (ARowIndex < 0 || AColumnIndex < 0 || ARowIndex >= FRows->Count()) return nullptr;
  TdxTableRow* row = FRows->Items(ARowIndex);
  return AColumnIndex < row->Cells()->Count() ? row->Cells()->Items(AColumnIndex) : nullptr;
}

TdxCustomTableCell* TdxTable::GetParentCellCore() const { return FParentCell; }

bool TdxTable::UseFloatingPosition() const {
  return FProperties->UseFloatingPosition() &&
         FProperties->FloatingPosition()->TextWrapping() == TdxTextWrapping::Around;
}

// Looks at the first row alone, so the result is -1 when that row has no cells even if later rows
// do. EndParagraphIndex treats the last row the same way.
int32_t TdxTable::StartParagraphIndex() const {
  const TdxTableRow* row = FirstRow();
  return row && row->FirstCell() ? row->FirstCell()->StartParagraphIndex() : -1;
}

int32_t TdxTable::EndParagraphIndex() const {
  const TdxTableRow* row = LastRow();
  return row && row->LastCell() ? row->LastCell()->EndParagraphIndex() : -1;
}

// Updates the level of this table alone. Tables nested deeper keep their old level until
// RecalcNestedLevel is called on them, outer ones before inner ones, since each reads its parent's
// level.
void TdxTable::SetParentCell(TdxTableCell* ANewParentCell) {
  FParentCell = ANewParentCell;
  RecalcNestedLevel();
}

void TdxTable::RecalcNestedLevel() {
  TdxTable* parentTable = FParentCell ? FParentCell->Table() : nullptr;
  FNestedLevel = parentTable ? parentTable->NestedLevel() + 1 : 0;
}

// Climbs from ATable through its parent cells until it reaches this table's level, then compares.
// From level 2 up to a table at level 0 that is two steps. A table at the same level or further
// out cannot lie inside, so a table does not contain itself.
bool TdxTable::ContainsTable(const TdxTable* ATable) const {
  if (ATable == nullptr || FNestedLevel >= ATable->NestedLevel()) return false;
  const TdxTable* table = ATable;
  while (table != nullptr && table->NestedLevel() > FNestedLevel)
    table = table->ParentCell() ? table->ParentCell()->Table() : nullptr;
  return table == this;
}

// As negative values are refused, the -1 of a new table cannot be put back: a table keeps its last
// index after it is removed from the collection.
void TdxTable::SetIndex(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Index", AValue);
  FIndex = AValue;
}

TdxDocumentModel* TdxTable::DocumentModel() const { return FPieceTable->DocumentModel(); }

void TdxTable::SetStyleIndex(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"TableStyleIndex", AValue);
  if (AValue == FStyleIndex) return;
  // A table that is not in the document yet has nothing to undo.
  if (FIndex < 0) {
    SetTableStyleIndexCore(AValue);
    return;
  }
  TdxDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    // The item reads FStyleIndex as the old value while it is being built, so it has to be created
    // before anything assigns the new index.
    model->AddAndExecuteHistoryItem(
        std::make_unique<TdxChangeTableStyleIndexHistoryItem>(FPieceTable, AValue, FStyleIndex, FIndex));
  });
  // RedoCore stores the same value through SetTableStyleIndexCore; this assignment keeps the field
  // right even if the item was not executed.
  FStyleIndex = AValue;
}

bool TdxTable::GetRunRange(int32_t AStart, int32_t AEnd, int32_t& AFirstRun, int32_t& ALastRun) const {
  const TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  // Also turns away a table or cell without paragraphs, whose indices are -1. On false the output
  // arguments are left untouched; on true both run indices are inclusive.
  if (AStart < 0 || AEnd < AStart || AEnd >= paragraphs.Count()) return false;
  AFirstRun = paragraphs.GetItem(AStart)->FirstRunIndex();
  ALastRun = paragraphs.GetItem(AEnd)->LastRunIndex();
  return true;
}

void TdxTable::ResetParagraphsCachedIndices(int32_t AStart, int32_t AEnd) const {
  const TdxParagraphCollection& paragraphs = *FPieceTable->Paragraphs();
  // Cuts the range to the existing paragraphs instead of refusing it as GetRunRange does, so -1 or
  // an end past the text does no harm.
  const int32_t last = std::min(AEnd, paragraphs.Count() - 1);
  for (int32_t i = std::max(AStart, 0); i <= last; ++i)
    paragraphs.GetItem(i)->ResetCachedIndices(TdxResetFormattingCacheType::All);
}

// Applies the index without recording history, which is why both the history items and tables not
// yet listed use it. The field is set before the caches are dropped, so whatever is computed
// afterwards sees the new style.
void TdxTable::SetTableStyleIndexCore(int32_t ANewStyleIndex) {
  FStyleIndex = ANewStyleIndex;
  const int32_t start = StartParagraphIndex();
  const int32_t end = EndParagraphIndex();
  if (start < 0) return;
  // Covers the whole span of the table, including paragraphs between rows that belong to none of
  // its cells. The resetter goes cell by cell and would pass over those.
  ResetParagraphsCachedIndices(start, end);
  TdxTableCachedFormattingResetter{this}.ResetFromRow(0);
  int32_t firstRun = 0;
  int32_t lastRun = 0;
  if (GetRunRange(start, end, firstRun, lastRun))
    FPieceTable->ApplyChangesCore(CalculateTableFormattingChangeActions(1), firstRun, lastRun);
}

TdxTableCell* TdxTable::GetCell(TdxTableRow* ARow, int32_t AColumnIndex) const {
  // A column past the end of a short row finds the cell of the nearest row above that reaches it.
  for (TdxTableRow* row = ARow; row != nullptr; row = row->Previous()) {
    // GetAbsoluteCellIndexInRow raises an error for a row without cells, so such rows are skipped
    // here.
    if (row->Cells()->Count() == 0) continue;
    const int32_t index = GetAbsoluteCellIndexInRow(row, AColumnIndex, false);
    if (index >= 0 && index < row->Cells()->Count()) return row->Cells()->Items(index);
  }
  return nullptr;
}

TdxTableCell* TdxTable::GetCell(int32_t ARowIndex, int32_t AColumnIndex) const {
  if (ARowIndex < 0 || ARowIndex >= FRows->Count()) TdxRichEditExceptions::RaiseInternalError();
  return GetCell(FRows->Items(ARowIndex), AColumnIndex);
}

// Turns a grid column into a position in the row. With one column skipped before the row and spans
// 2, 1 and 3, column 2 gives cell 0, column 3 gives cell 1, and column 7 gives 3, the cell count,
// meaning past the end. A column in the skipped part gives cell 0.
int32_t TdxTable::GetAbsoluteCellIndexInRow(TdxTableRow* ARow, int32_t AColumnIndex,
                                            bool ALayoutIndex) const {
  const TdxTableCellCollection& cells = *ARow->Cells();
  if (cells.Count() == 0) TdxRichEditExceptions::RaiseInternalError();
  int64_t column = static_cast<int64_t>(AColumnIndex) -
                   (ALayoutIndex ? ARow->LayoutProperties()->GridBefore() : ARow->GridBefore());
  int32_t index = 0;
  while (column > 0 && index < cells.Count()) {
    const TdxTableCell* cell = cells.Items(index);
    column -= ALayoutIndex ? cell->LayoutProperties()->ColumnSpan() : cell->ColumnSpan();
    // A remainder below zero means the column lies inside this cell's span, so the index stays on
    // it; zero means the next cell starts exactly there.
    if (column >= 0) ++index;
  }
  return index;
}

int32_t TdxTable::GetCellColumnIndexConsiderRowGrid(TdxTableCell* ACell) const {
  return ACell->GetStartColumnIndexConsiderRowGrid();
}

int32_t TdxTable::GetStartCellColumnIndexConsiderRowGrid(TdxTableRow* ARow) const {
  return ARow->GridBefore();
}

// The result is the column just after the last cell, not the one it ends on. With one column
// skipped and spans 2 and 3 it is 6, while GetEndColumnIndex gives 5 for that last cell.
int32_t TdxTable::GetLastCellColumnIndexConsiderRowGrid(TdxTableRow* ARow, bool ALayoutIndex) const {
  int64_t result = ALayoutIndex ? ARow->LayoutProperties()->GridBefore() : ARow->GridBefore();
  for (const TdxTableCell* cell : *ARow->Cells())
    result += ALayoutIndex ? cell->LayoutProperties()->ColumnSpan() : cell->ColumnSpan();
  return platform::SaturateToInt32(result);
}

int32_t TdxTable::GetEndColumnIndex(TdxTableCell* ALastCell) const {
  return ALastCell->GetEndColumnIndexConsiderRowGrid();
}

// Counts the skipped columns on both sides as well as the spans. The sum is kept in 64 bits and
// limited to the 32-bit range at the end.
int32_t TdxTable::GetTotalCellsInRowConsiderGrid(TdxTableRow* ARow) const {
  int64_t result = static_cast<int64_t>(ARow->GridBefore()) + ARow->GridAfter();
  for (const TdxTableCell* cell : *ARow->Cells()) result += cell->ColumnSpan();
  return platform::SaturateToInt32(result);
}

int32_t TdxTable::FindTotalColumnsCountInTable() const {
  int32_t result = 0;
  for (TdxTableRow* row : *FRows) result = std::max(result, GetTotalCellsInRowConsiderGrid(row));
  return result;
}

// Collects the column borders inside each row plus the end of the widest row, sorted and without
// duplicates. Rows with spans 2, 1 and 1, 1, 2 give 0, 1, 2, 4: the first row's own end at 3 is
// left out. Skipped columns before a row are not counted.
std::vector<int32_t> TdxTable::GetExistingValidColumnsPositions() const {
  std::vector<int32_t> result{0};
  int64_t widest = 0;
  for (const TdxTableRow* row : *FRows) {
    int64_t sum = 0;
    const int32_t count = row->Cells()->Count();
    for (int32_t i = 0; i < count; ++i) {
      sum += row->Cells()->Items(i)->ColumnSpan();
      if (i < count - 1) result.push_back(platform::SaturateToInt32(sum));
    }
    widest = std::max(widest, sum);
  }
  result.push_back(platform::SaturateToInt32(widest));
  std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

// A row without cells also gives true.
bool TdxTable::AllCellsHasVerticalMerge(TdxTableRow* ARow) const {
  for (const TdxTableCell* cell : *ARow->Cells())
    if (cell->VerticalMerging() != TdxMergingState::Continue) return false;
  return true;
}

void TdxTable::ForEachRow(const std::function<void(TdxTableRow*)>& ARowProcessor) const {
  for (int32_t i = 0; i < FRows->Count(); ++i) ARowProcessor(FRows->Items(i));
}

void TdxTable::ForEachCell(const std::function<void(TdxTableCell*)>& ACellProcessor) const {
  for (int32_t i = 0; i < FRows->Count(); ++i) {
    // The reference to the row's cells is held during the inner loop, so the processor must not
    // delete the row being visited. Counts are read again at each step, so cells appended
    // meanwhile are visited too.
    const TdxTableCellCollection& cells = *FRows->Items(i)->Cells();
    for (int32_t j = 0; j < cells.Count(); ++j) ACellProcessor(cells.Items(j));
  }
}

void TdxTable::CopyProperties(const TdxTable& ASourceTable) {
  FProperties->CopyFrom(*ASourceTable.TableProperties());
  // A style index refers to the list of its own model, so a copy between documents leaves the
  // target's style as it was. In a listed table SetStyleIndex records its own history item.
  if (ASourceTable.DocumentModel() == DocumentModel()) SetStyleIndex(ASourceTable.StyleIndex());
}

void TdxTable::SubscribeTablePropertiesEvents() {
  FPropertiesToken = FProperties->OnObtainAffectedRange().Subscribe(
      [this](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& E) {
        OnTablePropertiesObtainAffectedRange(E);
      });
}

// Serves changes of the table's properties, with first row 0, and of a row's, with that row's
// index. The caches are dropped from that row on, yet the reported range spans the whole table.
// Without paragraphs E is left as it came, although the caches are already reset.
void TdxTable::OnPropertiesObtainAffectedRangeCore(TdxObtainAffectedRangeEventArgs& E,
                                                   int32_t AFirstRowIndex) {
  TdxTableCachedFormattingResetter{this}.ResetFromRow(AFirstRowIndex);
  // Widths, indents and the layout type decide the grid: the one kept from the last layout is stale.
  ResetCachedLayoutInfo();
  int32_t firstRun = 0;
  int32_t lastRun = 0;
  if (!GetRunRange(StartParagraphIndex(), EndParagraphIndex(), firstRun, lastRun)) return;
  E.SetStart(firstRun);
  E.SetEnd(lastRun);
}

void TdxTable::OnTablePropertiesObtainAffectedRange(TdxObtainAffectedRangeEventArgs& E) {
  OnPropertiesObtainAffectedRangeCore(E, 0);
}

// Row

TdxTableRow::TdxTableRow(TdxTable* ATable, int32_t ACellCount) : FTable(ATable) {
  FCells = std::make_unique<TdxTableCellCollection>(this, ACellCount);
  TdxPieceTable* pieceTable = ATable->PieceTable();
  FProperties = std::make_unique<TdxTableRowProperties>(pieceTable);
  FLayoutProperties = std::make_unique<TdxTableRowLayoutProperties>();
  FTablePropertiesException = std::make_unique<TdxTableProperties>(pieceTable);
  SubscribeRowPropertiesEvents();
}

TdxTableRow::~TdxTableRow() {
  UnsubscribeRowPropertiesEvents();
  FTablePropertiesException.reset();
  FLayoutProperties.reset();
  FProperties.reset();
  FCells.reset();
}

int32_t TdxTableRow::IndexInTable() const { return FTable->Rows()->IndexOf(this); }

// Finds the row's index on every call, so stepping through a long table costs one search per step.
// The last row and a row not yet in its table both give null.
TdxTableRow* TdxTableRow::Next() const {
  const int32_t index = IndexInTable();
  return index >= 0 && index + 1 < FTable->Rows()->Count() ? FTable->Rows()->Items(index + 1) : nullptr;
}

TdxTableRow* TdxTableRow::Previous() const {
  const int32_t index = IndexInTable();
  return index > 0 ? FTable->Rows()->Items(index - 1) : nullptr;
}

// Copies the three property sets of the row; its cells and their properties are not touched.
void TdxTableRow::CopyRowProperties(const TdxTableRow& ASourceRow) {
  FProperties->CopyFrom(*ASourceRow.Properties());
  FLayoutProperties->CopyFrom(*ASourceRow.LayoutProperties());
  FTablePropertiesException->CopyFrom(*ASourceRow.TablePropertiesException());
}

void TdxTableRow::OnRowPropertiesObtainAffectedRange(TdxObtainAffectedRangeEventArgs& E) {
  const int32_t index = IndexInTable();
  if (index < 0) {
    // A row not yet in its table (a reader filling it in before it adds it) changes nothing the
    // table's rows cached: resetting every row for each new one made reading a table quadratic.
    ResetConditionalType();
    for (TdxTableCell* cell : *FCells) cell->ResetConditionalType();
    FTable->ResetCachedLayoutInfo();
    return;
  }
  FTable->OnPropertiesObtainAffectedRangeCore(E, index);
}

void TdxTableRow::SubscribeRowPropertiesEvents() {
  FPropertiesToken = FProperties->OnObtainAffectedRange().Subscribe(
      [this](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& E) {
        OnRowPropertiesObtainAffectedRange(E);
      });
}

void TdxTableRow::UnsubscribeRowPropertiesEvents() {
  if (FPropertiesToken != 0 && FProperties)
    FProperties->OnObtainAffectedRange().Unsubscribe(FPropertiesToken);
  // Clearing the token lets a second call do nothing, such as the destructor's after an earlier
  // explicit one.
  FPropertiesToken = 0;
}

// Cell

TdxTableCell::TdxTableCell(TdxTableRow* ARow) : FRow(ARow) {
  // The piece table is reached through the row's table, so a cell can only be made for a row that
  // has one.
  FProperties = std::make_unique<TdxTableCellProperties>(ARow->PieceTable(), this);
}

TdxTableCell::~TdxTableCell() {
  // The atomic holds a plain pointer that no smart pointer owns, so it is freed by hand here.
  delete FLayoutProperties.exchange(nullptr);
  FProperties.reset();
}

TdxTableCellLayoutProperties* TdxTableCell::MakeLayoutProperties() const {
  auto fresh = std::make_unique<TdxTableCellLayoutProperties>();
  TdxTableCellLayoutProperties* published = nullptr;
  // Stores the new object only while the field is still null, and release then hands it to the
  // cell. On failure the winner's pointer is put into published, and the acquire order makes its
  // contents visible. The weak form could fail without a winner and leave published null, which
  // would then be returned.
  if (FLayoutProperties.compare_exchange_strong(published, fresh.get(), std::memory_order_acq_rel,
                                                std::memory_order_acquire))
    return fresh.release();
  return published;  // another thread's came first; ours goes
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxTableCell::CreateCellPropertiesChangedHistoryItem(
    TdxTableCellProperties* AProperties) {
  // A cell without paragraphs yet cannot be found again by position: its properties object is
  // then addressed directly.
  if (StartParagraphIndex() < 0) return nullptr;
  // The paragraph alone would be ambiguous: a nested table may begin in the first paragraph of the
  // cell around it, and the nesting level tells the two cells apart.
  auto item = std::make_unique<TdxTableCellPropertiesChangedHistoryItem>(PieceTable(), StartParagraphIndex(),
                                                                         Table()->NestedLevel());
  item->SetFirstTarget(AProperties);
  return item;
}

TdxTableCell* TdxTableCell::Next() const {
  if (TdxTableCell* next = NextCellInRow()) return next;
  TdxTableRow* row = FRow->Next();
  return row ? row->FirstCell() : nullptr;
}

TdxTableCell* TdxTableCell::NextCellInRow() const {
  const int32_t index = IndexInRow();
  const TdxTableCellCollection& cells = *FRow->Cells();
  return index >= 0 && index + 1 < cells.Count() ? cells.Items(index + 1) : nullptr;
}

TdxTableCell* TdxTableCell::Previous() const {
  const int32_t index = IndexInRow();
  // Index 0 and -1 both fall through to the last cell of the row above, which is null in the first
  // row.
  if (index > 0) return FRow->Cells()->Items(index - 1);
  TdxTableRow* row = FRow->Previous();
  return row ? row->LastCell() : nullptr;
}

// Adds the spans of the cells before this one to the skipped columns. With one column skipped and
// spans 2, 1 and 3, the third cell starts at column 4 and so ends at 6.
int32_t TdxTableCell::GetStartColumnIndexConsiderRowGrid() const {
  int64_t result = FRow->GridBefore();
  for (const TdxTableCell* cell : *FRow->Cells()) {
    if (cell == this) break;
    result += cell->ColumnSpan();
  }
  return platform::SaturateToInt32(result);
}

void TdxTableCell::SetStyleIndex(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"TableStyleIndex", AValue);
  if (AValue == FStyleIndex) return;
  TdxTable* table = Table();
  // The history item finds the cell by table, row and cell index, which takes a table that has an
  // index. Before that the style is applied directly, without undo.
  if (table->Index() < 0) {
    SetTableCellStyleIndexCore(AValue);
    return;
  }
  TdxDocumentModel* model = DocumentModel();
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(std::make_unique<TdxChangeTableCellStyleIndexHistoryItem>(
        PieceTable(), AValue, FStyleIndex, table->Index(), RowIndex(), IndexInRow()));
  });
  FStyleIndex = AValue;
}

void TdxTableCell::SetTableCellStyleIndexCore(int32_t ANewStyleIndex) {
  FStyleIndex = ANewStyleIndex;
  if (StartParagraphIndex() < 0) return;
  TdxTable* table = Table();
  table->ResetParagraphsCachedIndices(StartParagraphIndex(), EndParagraphIndex());
  // Cached types and formatting are dropped for the whole table, but the change is reported for
  // this cell's runs alone.
  TdxTableCachedFormattingResetter{table}.ResetFromRow(0);
  int32_t firstRun = 0;
  int32_t lastRun = 0;
  if (table->GetRunRange(StartParagraphIndex(), EndParagraphIndex(), firstRun, lastRun))
    PieceTable()->ApplyChangesCore(CalculateTableFormattingChangeActions(1), firstRun, lastRun);
}

void TdxTableCell::CopyProperties(const TdxTableCell& ASourceCell) {
  FProperties->CopyFrom(*ASourceCell.Properties());
  if (ASourceCell.DocumentModel() == DocumentModel()) SetStyleIndex(ASourceCell.StyleIndex());
}

void TdxTableCell::OnCellPropertiesObtainAffectedRange(TdxObtainAffectedRangeEventArgs& E) {
  int32_t firstRun = 0;
  int32_t lastRun = 0;
  TdxTable* table = Table();
  // A cell's width or margins change the table's grid: the one kept from the last layout is stale.
  if (table != nullptr) table->ResetCachedLayoutInfo();
  if (table == nullptr || !table->GetRunRange(StartParagraphIndex(), EndParagraphIndex(), firstRun, lastRun))
    return;
  E.SetStart(firstRun);
  E.SetEnd(lastRun);
}

// Table collection

TdxTableCollection::~TdxTableCollection() { Clear(); }

TdxTable* TdxTableCollection::GetTable(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FTables[static_cast<size_t>(AIndex)];
}

int32_t TdxTableCollection::IndexOf(const TdxTable* ATable) const {
  // A listed table carries its position; only a table that is not listed needs the search.
  if (ATable) {
    const int32_t index = ATable->Index();
    // The stored index is trusted only if the list holds this table there, because a removed table
    // keeps an index that now belongs to another one.
    if (index >= 0 && index < Count() && FTables[static_cast<size_t>(index)] == ATable) return index;
  }
  for (int32_t i = 0; i < Count(); ++i)
    if (FTables[static_cast<size_t>(i)] == ATable) return i;
  return -1;
}

void TdxTableCollection::Add(TdxTable* ATable) {
  if (ATable->Index() < 0 || ATable->Index() >= Count()) {
    // An index past the end (a stale one) appends: the numbering stays that of the positions.
    ATable->SetIndex(Count());
    FTables.push_back(ATable);
  } else {
    const int32_t index = ATable->Index();
    // Later tables are renumbered so that each index again equals its position. Adding a table
    // with index 1 to four others turns 1, 2, 3 into 2, 3, 4 and then inserts it at 1. The table
    // must not be listed already; this is not checked.
    for (int32_t i = index; i < Count(); ++i) {
      TdxTable* later = FTables[static_cast<size_t>(i)];
      later->SetIndex(later->Index() + 1);
    }
    FTables.insert(FTables.begin() + index, ATable);
  }
  RaiseChanged();
}

void TdxTableCollection::Remove(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  TdxTable* removed = FTables[static_cast<size_t>(AIndex)];
  // The selection is told while the table is still listed and the numbering unchanged. The change
  // handlers run last, when positions and indices agree again.
  NotifyLeaving(DocumentModelOf(removed), removed, nullptr, nullptr);
  for (int32_t i = AIndex + 1; i < Count(); ++i) {
    TdxTable* later = FTables[static_cast<size_t>(i)];
    later->SetIndex(later->Index() - 1);
  }
  FTables.erase(FTables.begin() + AIndex);
  RaiseChanged();
}

void TdxTableCollection::RemoveLast() {
  if (!FTables.empty()) Remove(Count() - 1);
}

void TdxTableCollection::Clear() {
  std::vector<TdxTable*> tables;
  // The list is emptied first, so code called back during the notifications and deletions finds an
  // empty collection and no table about to be freed.
  tables.swap(FTables);
  // Every table is announced before the first one is deleted, so a receiver that follows links
  // between tables meets living objects.
  for (TdxTable* table : tables) NotifyLeaving(DocumentModelOf(table), table, nullptr, nullptr);
  for (auto it = tables.rbegin(); it != tables.rend(); ++it) delete *it;
  // Clear also runs from the destructor, so handlers still registered are called then as well and
  // must be able to run at that point.
  if (!tables.empty()) RaiseChanged();
}

void TdxTableCollection::ForEach(const std::function<void(TdxTable*)>& AAction) const {
  for (int32_t i = 0; i < Count(); ++i) AAction(FTables[static_cast<size_t>(i)]);
}

int32_t TdxTableCollection::AddCollectionChangedHandler(TdxChangedHandler AHandler) {
  // Ids rise from 1 and are not handed out again, so removing an old id cannot hit a handler added
  // later.
  FHandlers.emplace_back(FNextHandlerId, std::move(AHandler));
  return FNextHandlerId++;
}

void TdxTableCollection::RemoveCollectionChangedHandler(int32_t AHandlerId) {
  std::erase_if(FHandlers, [AHandlerId](const auto& AEntry) { return AEntry.first == AHandlerId; });
}

void TdxTableCollection::RaiseChanged() const {
  // Because of the copy, a handler removed by another one during this round is still called once,
  // and one added during it is first called at the next change.
  const auto handlers = FHandlers;  // a handler may unsubscribe itself
  for (const auto& entry : handlers) entry.second();
}

// Cached formatting

void TdxTable::EndDeferredRowResets() {
  // Only the end of the outermost bracket goes on, and INT32_MAX means that no reset was asked for
  // meanwhile.
  if (--FRowResetDeferral > 0 || FDeferredResetRow == INT32_MAX) return;
  // The counter is 0 by now, so this reset runs instead of being noted again. Requests for rows 5,
  // 2 and 9 end in a single reset from row 2, and the exchange clears the note for the next
  // bracket.
  TdxTableCachedFormattingResetter{this}.ResetFromRow(std::exchange(FDeferredResetRow, INT32_MAX));
}

void TdxTableCachedFormattingResetter::ResetFromRow(int32_t ARowIndex) const {
  if (FTable->FRowResetDeferral > 0) {
    FTable->FDeferredResetRow = std::min(FTable->FDeferredResetRow, ARowIndex);
    return;
  }
  TdxTableRowCollection& rows = *FTable->Rows();
  // Needed before the clamp: with no rows its upper bound would be -1, below the lower one, which
  // std::clamp does not allow.
  if (rows.Count() == 0) return;
  const int32_t from = std::clamp(ARowIndex, 0, rows.Count() - 1);
  const TdxTableCellsManager& cells = *FTable->PieceTable()->TableCellsManager();
  for (int32_t r = from; r < rows.Count(); ++r) {
    TdxTableRow* row = rows.Items(r);
    row->ResetConditionalType();
    for (TdxTableCell* cell : *row->Cells()) {
      cell->ResetConditionalType();
      // A cell without paragraphs has no paragraph formatting to drop, but its conditional type
      // was still reset above.
      if (cell->EndParagraphIndex() < 0) continue;
      cells.ResetParagraphsFormatting(cell->StartParagraphIndex(), cell->EndParagraphIndex());
    }
  }
}

// History items

TdxChangeTableStyleIndexHistoryItem::TdxChangeTableStyleIndexHistoryItem(TdxPieceTable* APieceTable,
                                                                         int32_t ANewStyleIndex,
                                                                         int32_t AOldStyleIndex,
                                                                         int32_t ATableIndex)
    : TdxRichEditHistoryItem(APieceTable),
      FNewIndex(ANewStyleIndex),
      FOldIndex(AOldStyleIndex),
      FTableIndex(ATableIndex) {}

TdxPieceTable* TdxChangeTableStyleIndexHistoryItem::PieceTable() const {
  // The constructor takes a TdxPieceTable, so the downcast of the base's pointer is valid.
  return static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
}

// Looks the table up at each undo and redo, so the index must mean the same table as when the item
// was made. That holds while history is replayed in order.
TdxTable* TdxChangeTableStyleIndexHistoryItem::GetTable() const {
  return PieceTable()->Tables()->GetTable(FTableIndex);
}

// Uses the setter that records nothing; SetStyleIndex would add a new history item in the middle
// of a redo or undo.
void TdxChangeTableStyleIndexHistoryItem::RedoCore() { GetTable()->SetTableStyleIndexCore(FNewIndex); }

void TdxChangeTableStyleIndexHistoryItem::UndoCore() { GetTable()->SetTableStyleIndexCore(FOldIndex); }

TdxChangeTableCellStyleIndexHistoryItem::TdxChangeTableCellStyleIndexHistoryItem(
    TdxPieceTable* APieceTable, int32_t ANewStyleIndex, int32_t AOldStyleIndex, int32_t ATableIndex,
    int32_t ARowIndex, int32_t AColumnIndex)
    : TdxChangeTableStyleIndexHistoryItem(APieceTable, ANewStyleIndex, AOldStyleIndex, ATableIndex),
      FRowIndex(ARowIndex),
      FColumnIndex(AColumnIndex) {}

// Goes by position and keeps no pointer, so the row and the cell must be back at the indices they
// had when the item was made.
TdxTableCell* TdxChangeTableCellStyleIndexHistoryItem::GetCell() const {
  return GetTable()->Rows()->Items(FRowIndex)->Cells()->Items(FColumnIndex);
}

void TdxChangeTableCellStyleIndexHistoryItem::RedoCore() { GetCell()->SetTableCellStyleIndexCore(FNewIndex); }

void TdxChangeTableCellStyleIndexHistoryItem::UndoCore() { GetCell()->SetTableCellStyleIndexCore(FOldIndex); }

TdxTableCellPropertiesChangedHistoryItem::TdxTableCellPropertiesChangedHistoryItem(
    TdxPieceTable* APieceTable, int32_t AFirstCellParagraphIndex, int32_t ANestedLevel)
    : TdxIndexChangedHistoryItemCore(APieceTable),
      FFirstCellParagraphIndex(AFirstCellParagraphIndex),
      FNestedLevel(ANestedLevel) {
  // CreateCellPropertiesChangedHistoryItem returns null for a cell without paragraphs, so items
  // made there do not reach this error.
  if (AFirstCellParagraphIndex < 0)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"firstCellParagraphIndex", AFirstCellParagraphIndex);
}

TdxIndexBasedObject<>* TdxTableCellPropertiesChangedHistoryItem::GetObject() {
  // During the first run the properties are known directly; once FFirstTarget is cleared, the
  // search by paragraph and level below takes over.
  if (FFirstTarget != nullptr) return FFirstTarget;
  auto* pieceTable = static_cast<TdxPieceTable*>(PieceTable());
  TdxTableCell* cell =
      pieceTable->TableCellsManager()->GetCellByNestingLevel(FFirstCellParagraphIndex, FNestedLevel);
  // The history replays edits in order, so the cell is back at its place; anything else is a
  // broken history, not a user error.
  if (cell == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return cell->Properties();
}
