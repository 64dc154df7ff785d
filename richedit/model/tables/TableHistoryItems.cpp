/*
 * Carries out structural changes to tables as history steps that can be undone and redone.
 * RedoCore applies a change and UndoCore reverses it, and the table, row or cell concerned moves
 * between the document and the item rather than being built anew, so pointers to it stay valid.
 * While the object is out of the document the item owns it. Several items find their target again
 * by index, so steps have to be undone and redone in strict history order. Changes to rows and
 * cells end by resetting cached formatting from the affected row on.
 */
#include "richedit/model/tables/TableHistoryItems.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/SelectTableCommands.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxCustomTableHistoryItem::TdxCustomTableHistoryItem(TdxPieceTable* APieceTable)
    : TdxRichEditHistoryItem(APieceTable) {}

// The constructor accepts nothing but a TdxPieceTable, which is what makes this downcast valid.
TdxPieceTable* TdxCustomTableHistoryItem::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxRichEditHistoryItem::PieceTable());
}

// Empty table

TdxCreateEmptyTableHistoryItem::TdxCreateEmptyTableHistoryItem(TdxPieceTable* APieceTable,
                                                               TdxTableCell* ASourceCell)
    : TdxCustomTableHistoryItem(APieceTable), FTable(new TdxTable(APieceTable, ASourceCell, 0, 0)) {}

TdxCreateEmptyTableHistoryItem::~TdxCreateEmptyTableHistoryItem() {
  // A negative index means that the table is not in the collection, so the item is its owner and
  // has to free it. After a redo the collection holds the table.
  if (FInsertedTableIndex < 0) delete FTable;
}

void TdxCreateEmptyTableHistoryItem::RedoCore() {
  TdxTableCollection& tables = *PieceTable()->Tables();
  // A new table is appended; one taken out by an undo goes back to its index.
  tables.Add(FTable);
  // Besides recording the position, a non-negative index marks the table as handed over; the
  // destructor decides by it.
  FInsertedTableIndex = tables.IndexOf(FTable);
}

void TdxCreateEmptyTableHistoryItem::UndoCore() {
  TdxTableCollection& tables = *PieceTable()->Tables();
  const int32_t index = tables.IndexOf(FTable);
  if (index >= 0) tables.Remove(index);
  FInsertedTableIndex = -1;
}

// Empty row

TdxInsertEmptyTableRowHistoryItem::TdxInsertEmptyTableRowHistoryItem(TdxPieceTable* APieceTable,
                                                                     TdxTable* ATable, int32_t ARowIndex)
    : TdxCustomTableHistoryItem(APieceTable), FTable(ATable), FRowIndex(ARowIndex) {}

// Creates the row once. FRow keeps pointing to the same object while ownership moves between
// FExtractedRow and the table, so a redo after an undo brings back that row and not a fresh one.
void TdxInsertEmptyTableRowHistoryItem::Execute() {
  FExtractedRow = std::make_unique<TdxTableRow>(FTable, 0);
  FRow = FExtractedRow.get();
  RedoCore();
}

// Needs FExtractedRow to be filled, by Execute or by UndoCore; the move leaves it empty, so redo
// and undo must alternate.
void TdxInsertEmptyTableRowHistoryItem::RedoCore() {
  FTable->Rows()->AddRowCore(FRowIndex, std::move(FExtractedRow));
  // Rows from this index on have changed position, so their cached formatting is dropped too.
  TdxTableCachedFormattingResetter{FTable}.ResetFromRow(FRowIndex);
}

void TdxInsertEmptyTableRowHistoryItem::UndoCore() {
  FExtractedRow = FTable->Rows()->ExtractRowCore(FRowIndex);
  TdxTableCachedFormattingResetter{FTable}.ResetFromRow(FRowIndex);
}

// Empty cell

TdxInsertEmptyTableCellHistoryItem::TdxInsertEmptyTableCellHistoryItem(TdxPieceTable* APieceTable,
                                                                       TdxTableRow* ARow,
                                                                       int32_t AInsertedIndex,
                                                                       int32_t AStartParagraphIndex,
                                                                       int32_t AEndParagraphIndex)
    : TdxCustomTableHistoryItem(APieceTable),
      FStartParagraphIndex(AStartParagraphIndex),
      FEndParagraphIndex(AEndParagraphIndex),
      FRow(ARow),
      FInsertedIndex(AInsertedIndex) {
  // Negative paragraph indices are refused here, before a cell exists or the row has been touched.
  if (AStartParagraphIndex < 0) TdxRichEditExceptions::ThrowArgumentException(u"start", AStartParagraphIndex);
  if (AEndParagraphIndex < 0) TdxRichEditExceptions::ThrowArgumentException(u"end", AEndParagraphIndex);
}

void TdxInsertEmptyTableCellHistoryItem::Execute() {
  FExtractedCell = std::make_unique<TdxTableCell>(FRow);
  FInsertedCell = FExtractedCell.get();
  RedoCore();
}

// The cell joins its row first and is then registered with the cells manager under the stored
// paragraph range. UndoCore takes the same two steps in reverse.
void TdxInsertEmptyTableCellHistoryItem::RedoCore() {
  FRow->Cells()->AddCellCore(FInsertedIndex, std::move(FExtractedCell));
  PieceTable()->TableCellsManager()->InitializeTableCell(FInsertedCell, FStartParagraphIndex,
                                                         FEndParagraphIndex);
  TdxTableCachedFormattingResetter{FRow->Table()}.ResetFromRow(FRow->IndexInTable());
}

void TdxInsertEmptyTableCellHistoryItem::UndoCore() {
  // The manager has to let go of the cell while it is still part of its row; after that the row
  // gives ownership back to the item.
  PieceTable()->TableCellsManager()->RemoveTableCell(FInsertedCell);
  FExtractedCell = FRow->Cells()->ExtractInternal(FInsertedCell);
  TdxTableCachedFormattingResetter{FRow->Table()}.ResetFromRow(FRow->IndexInTable());
}

// Rows located by index

TdxTableRowCollectionHistoryItemBase::TdxTableRowCollectionHistoryItemBase(TdxPieceTable* APieceTable,
                                                                           int32_t ATableIndex,
                                                                           int32_t ARowIndex)
    : TdxCustomTableHistoryItem(APieceTable), FTableIndex(ATableIndex), FRowIndex(ARowIndex) {}

// The table is looked up on each call and not kept as a pointer, so the result is whatever holds
// that index at the moment. The index is right only if the document is in the state it had when
// the item was made.
TdxTable* TdxTableRowCollectionHistoryItemBase::GetTable() const {
  return PieceTable()->Tables()->GetTable(FTableIndex);
}

TdxTableRow* TdxTableRowCollectionHistoryItemBase::GetRow() const {
  return GetTable()->Rows()->Items(FRowIndex);
}

// Deleting a row

TdxDeleteTableRowHistoryItem::TdxDeleteTableRowHistoryItem(TdxPieceTable* APieceTable, int32_t ATableIndex,
                                                           int32_t ARowIndex)
    : TdxTableRowCollectionHistoryItemBase(APieceTable, ATableIndex, ARowIndex), FDeletedRow(GetRow()) {}

void TdxDeleteTableRowHistoryItem::RedoCore() {
  TdxPieceTable& pieceTable = *PieceTable();
  // The change is announced while the row is still in place, and it runs from the given run with
  // no upper limit. A run index past the end has nothing to announce and is skipped.
  if (FRunIndex < pieceTable.Runs()->Count())
    pieceTable.ApplyChanges(TdxDocumentModelChangeType::DeleteContent, FRunIndex, INT32_MAX);
  TdxTable* table = GetTable();
  FExtractedRow = table->Rows()->ExtractRowCore(FRowIndex);
  TdxTableCachedFormattingResetter{table}.ResetFromRow(FRowIndex);
}

// Puts the same row object back at its old index, so rows that had moved up go down again.
void TdxDeleteTableRowHistoryItem::UndoCore() {
  TdxTable* table = GetTable();
  table->Rows()->AddRowCore(FRowIndex, std::move(FExtractedRow));
  TdxTableCachedFormattingResetter{table}.ResetFromRow(FRowIndex);
}

// Deleting an empty cell

TdxDeleteEmptyTableCellHistoryItem::TdxDeleteEmptyTableCellHistoryItem(TdxPieceTable* APieceTable,
                                                                       int32_t ATableIndex, int32_t ARowIndex,
                                                                       int32_t ACellIndex)
    : TdxTableRowCollectionHistoryItemBase(APieceTable, ATableIndex, ARowIndex),
      FCell(GetRow()->Cells()->Items(ACellIndex)),
      FStartParagraphIndex(FCell->StartParagraphIndex()),
      FEndParagraphIndex(FCell->EndParagraphIndex()),
      FCellIndex(ACellIndex) {}

void TdxDeleteEmptyTableCellHistoryItem::RedoCore() {
  TdxPieceTable& pieceTable = *PieceTable();
  TdxTable* table = GetTable();
  // Read before the cell is taken out. A table without a valid first paragraph is still changed,
  // but no content change is announced for it.
  const int32_t firstParagraph = table->StartParagraphIndex();
  if (firstParagraph >= 0 && firstParagraph < pieceTable.Paragraphs()->Count())
    pieceTable.ApplyChanges(TdxDocumentModelChangeType::DeleteContent,
                            pieceTable.Paragraphs()->GetItem(firstParagraph)->FirstRunIndex(), INT32_MAX);
  // Whether the cell was the only selected one is read while it is still in its row.
  const bool onlySelectedCell = IsOnlySelectedCell();
  // Removal runs from the outside in: first the manager's entry, then the row's cell, then the
  // selection, which has to be corrected against the row without the cell.
  pieceTable.TableCellsManager()->RemoveTableCell(FCell);
  FExtractedCell = GetRow()->Cells()->ExtractInternal(FCell);
  CorrectTableSelection(onlySelectedCell);
  TdxTableCachedFormattingResetter{table}.ResetFromRow(FRowIndex);
}

// Returns null if there is no selection of the expected kind, if it belongs to another piece
// table, or if what is selected is not a set of cells. In these cases the deletion leaves the
// selection alone.
TdxSelectedCellsCollection* TdxDeleteEmptyTableCellHistoryItem::SelectedCells() const {
  auto* selection = dynamic_cast<TdxSelection*>(PieceTable()->DocumentModel()->Selection());
  if (selection == nullptr || selection->PieceTable() != PieceTable()) return nullptr;
  return dynamic_cast<TdxSelectedCellsCollection*>(selection->SelectedCells());
}

bool TdxDeleteEmptyTableCellHistoryItem::IsOnlySelectedCell() const {
  const TdxSelectedCellsCollection* cells = SelectedCells();
  // The collection is checked for content before its first interval is read.
  return cells != nullptr && cells->RowsCount() == 1 && cells->IsNotEmpty() &&
         cells->First()->IsContainsOnlyOneCell();
}

void TdxDeleteEmptyTableCellHistoryItem::CorrectTableSelection(bool AOnlySelectedCell) {
  TdxSelectedCellsCollection* cells = SelectedCells();
  if (cells == nullptr) return;
  // SelectedCells has just confirmed this type with a dynamic cast, so the static one cannot fail
  // here.
  auto* selection = static_cast<TdxSelection*>(PieceTable()->DocumentModel()->Selection());
  if (AOnlySelectedCell) {
    // The stored index may lie past the end by now, so it is held to the last paragraph before its
    // position is read.
    const int32_t paragraph = std::min(FStartParagraphIndex, PieceTable()->Paragraphs()->Count() - 1);
    selection->SetStartCell(PieceTable()->Paragraphs()->GetItem(paragraph)->LogPosition());
    return;
  }
  TdxTableRow* row = GetRow();
  // Looks for the interval that belongs to the row of the deleted cell. The method returns after
  // the first match, so removing an interval does not disturb the loop.
  for (int32_t i = cells->RowsCount() - 1; i >= 0; --i) {
    TdxSelectedCellsIntervalInRow* interval = cells->GetItem(i);
    if (interval->Row() != row) continue;
    const int32_t start = interval->StartCellIndex();
    const int32_t end = interval->EndCellIndex();
    // A selection can run backwards, with its end left of its start. From 2 to 4 the step is 1,
    // from 4 to 2 it is -1, so the same code moves either end toward the other.
    const int32_t towardEnd = end > start ? 1 : -1;
    if (start == FCellIndex) {
      // An interval made up of just the deleted cell has nothing left to cover, so it is dropped.
      if (interval->IsContainsOnlyOneCell())
        cells->Remove(interval);
      else
        interval->SetStartCellIndex(start + towardEnd);
    } else if (end == FCellIndex) {
      interval->SetEndCellIndex(end - towardEnd);
    }
    return;
  }
}

void TdxDeleteEmptyTableCellHistoryItem::UndoCore() {
  TdxTableRow* row = GetRow();
  // The cell has to be back in its row before the manager registers it. The paragraph range is the
  // one saved at construction. The selection is not restored.
  row->Cells()->AddCellCore(FCellIndex, std::move(FExtractedCell));
  PieceTable()->TableCellsManager()->InitializeTableCell(FCell, FStartParagraphIndex, FEndParagraphIndex);
  TdxTableCachedFormattingResetter{GetTable()}.ResetFromRow(FRowIndex);
}

// Deleting an empty table from the collection

TdxDeleteTableFromTableCollectionHistoryItem::TdxDeleteTableFromTableCollectionHistoryItem(
    TdxPieceTable* APieceTable, TdxTable* ADeletedTable)
    : TdxCustomTableHistoryItem(APieceTable), FDeletedTable(ADeletedTable) {}

TdxDeleteTableFromTableCollectionHistoryItem::~TdxDeleteTableFromTableCollectionHistoryItem() {
  // Set between a redo and an undo, when the collection no longer holds the table and nobody else
  // would free it.
  if (FOwnDeletedTable) delete FDeletedTable;
}

void TdxDeleteTableFromTableCollectionHistoryItem::RedoCore() {
  TdxTableCollection& tables = *PieceTable()->Tables();
  FTableIndex = tables.IndexOf(FDeletedTable);
  if (FTableIndex >= 0) tables.Remove(FTableIndex);
  // From here the item is responsible for the table, until UndoCore hands it back to the
  // collection.
  FOwnDeletedTable = true;
  PieceTable()->DocumentModel()->InvalidateDocumentLayout();
}

void TdxDeleteTableFromTableCollectionHistoryItem::UndoCore() {
  // The index has to be set before Add, so that the table returns to its old place and is not
  // appended.
  FDeletedTable->SetIndex(FTableIndex);
  PieceTable()->Tables()->Add(FDeletedTable);
  FOwnDeletedTable = false;
  PieceTable()->DocumentModel()->InvalidateDocumentLayout();
}

// Moving a row to another table

TdxMoveTableRowToOtherTableHistoryItem::TdxMoveTableRowToOtherTableHistoryItem(TdxPieceTable* APieceTable,
                                                                               TdxTable* ATargetTable,
                                                                               TdxTableRow* ARow)
    : TdxCustomTableHistoryItem(APieceTable),
      FTargetTable(ATargetTable),
      FRow(ARow),
      FPreviousTable(ARow->Table()),
      FPreviousIndex(ARow->IndexInTable()) {}

void TdxMoveTableRowToOtherTableHistoryItem::RedoCore() {
  // The row leaves its table's list too: each row has exactly one owner.
  std::unique_ptr<TdxTableRow> row = FPreviousTable->Rows()->ExtractRowCore(FPreviousIndex);
  // In the source table the rows below the gap move up: after taking row 2 of 5, the former rows 3
  // and 4 are at 2 and 3.
  TdxTableCachedFormattingResetter{FPreviousTable}.ResetFromRow(FPreviousIndex);
  // The row must refer to its new table before it is added to that table's list.
  row->SetTable(FTargetTable);
  FTargetTable->Rows()->AddInternal(std::move(row));
  TdxTableCachedFormattingResetter{FTargetTable}.ResetFromRow(FTargetTable->Rows()->Count() - 1);
}

void TdxMoveTableRowToOtherTableHistoryItem::UndoCore() {
  // The redo appended the row, so it is expected to be the last one. This holds only if rows added
  // to the target later have been taken out again first.
  const int32_t index = FTargetTable->Rows()->Count() - 1;
  std::unique_ptr<TdxTableRow> row = FTargetTable->Rows()->ExtractRowCore(index);
  TdxTableCachedFormattingResetter{FTargetTable}.ResetFromRow(index);
  row->SetTable(FPreviousTable);
  FPreviousTable->Rows()->AddRowCore(FPreviousIndex, std::move(row));
  TdxTableCachedFormattingResetter{FPreviousTable}.ResetFromRow(FPreviousIndex);
}

// The cells manager's tree

TdxTableCellTreeHistoryItem::TdxTableCellTreeHistoryItem(TdxPieceTable* APieceTable, TdxTableCell* ACell,
                                                         bool AAdd)
    : TdxCustomTableHistoryItem(APieceTable), FCell(ACell), FAdd(AAdd) {}

// One routine serves both directions: an item made for adding removes on undo, and one made for
// removing adds. When adding, the paragraph range is read from the cell at that moment and not
// from a saved copy.
void TdxTableCellTreeHistoryItem::Apply(bool AAdd) {
  TdxTableCellsManager& manager = *PieceTable()->TableCellsManager();
  if (AAdd)
    manager.InitializeTableCell(FCell, FCell->StartParagraphIndex(), FCell->EndParagraphIndex());
  else
    manager.RemoveTableCell(FCell);
}

void TdxTableCellTreeHistoryItem::RedoCore() { Apply(FAdd); }
void TdxTableCellTreeHistoryItem::UndoCore() { Apply(!FAdd); }

// Re-selecting inserted columns and rows

TdxSelectTableColumnsHistoryItem::TdxSelectTableColumnsHistoryItem(TdxPieceTable* APieceTable,
                                                                   int32_t ATableIndex,
                                                                   int32_t AStartColumnIndex,
                                                                   int32_t AEndColumnIndex)
    : TdxCustomTableHistoryItem(APieceTable),
      FTableIndex(ATableIndex),
      FStartColumnIndex(AStartColumnIndex),
      FEndColumnIndex(AEndColumnIndex) {}

// Runs the select command again, so that a redo also brings back the selection of the columns. The
// table is found by index, since the item keeps no pointer to it.
void TdxSelectTableColumnsHistoryItem::RedoCore() {
  TdxTable* table = PieceTable()->Tables()->GetTable(FTableIndex);
  TdxSelectTableColumnsCommand(PieceTable()->DocumentModel(), table->Rows(), FStartColumnIndex,
                               FEndColumnIndex)
      .Execute();
}

TdxSelectTableRowHistoryItem::TdxSelectTableRowHistoryItem(TdxPieceTable* APieceTable, int32_t ATableIndex,
                                                           int32_t AStartRowIndex, int32_t AEndRowIndex)
    : TdxCustomTableHistoryItem(APieceTable),
      FTableIndex(ATableIndex),
      FStartRowIndex(AStartRowIndex),
      FEndRowIndex(AEndRowIndex) {}

// Works like the column item, with the first and last row index passed on as they were given.
void TdxSelectTableRowHistoryItem::RedoCore() {
  TdxTable* table = PieceTable()->Tables()->GetTable(FTableIndex);
  TdxSelectTableRowCommand(PieceTable()->DocumentModel(), table->Rows(), FStartRowIndex, FEndRowIndex)
      .Execute();
}
