#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxPieceTable;
class TdxSelectedCellsCollection;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// The structural edits of tables. Each item owns what its last undo or redo took out of the
// document (a table, a row or a cell) and frees it when destroyed; while the object is in the
// document the document owns it.
class TdxCustomTableHistoryItem : public TdxRichEditHistoryItem {
 public:
  explicit TdxCustomTableHistoryItem(TdxPieceTable* APieceTable);
  TdxPieceTable* PieceTable() const;
};

// A new table without rows, nested in the given cell (none at the top level), appended to the
// piece table's tables.
class TdxCreateEmptyTableHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxCreateEmptyTableHistoryItem(TdxPieceTable* APieceTable, TdxTableCell* ASourceCell);
  ~TdxCreateEmptyTableHistoryItem() override;
  int32_t InsertedTableIndex() const { return FInsertedTableIndex; }
  TdxTable* Table() const { return FTable; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FInsertedTableIndex = -1;
  TdxTable* FTable;  // owned while FInsertedTableIndex is -1
};

// A new row without cells at a row index.
class TdxInsertEmptyTableRowHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxInsertEmptyTableRowHistoryItem(TdxPieceTable* APieceTable, TdxTable* ATable, int32_t ARowIndex);
  TdxTableRow* Row() const { return FRow; }
  int32_t RowIndex() const { return FRowIndex; }
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxTable* FTable;  // not owned
  TdxTableRow* FRow = nullptr;
  std::unique_ptr<TdxTableRow> FExtractedRow;
  int32_t FRowIndex;
};

// A new cell over a paragraph range at an index of a row. Negative paragraph indices raise
// "'%s' is not a valid value for 'start'" ('end').
class TdxInsertEmptyTableCellHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxInsertEmptyTableCellHistoryItem(TdxPieceTable* APieceTable, TdxTableRow* ARow, int32_t AInsertedIndex,
                                     int32_t AStartParagraphIndex, int32_t AEndParagraphIndex);
  TdxTableCell* InsertedCell() const { return FInsertedCell; }
  void Execute() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  int32_t FStartParagraphIndex;
  int32_t FEndParagraphIndex;
  TdxTableCell* FInsertedCell = nullptr;
  std::unique_ptr<TdxTableCell> FExtractedCell;
  TdxTableRow* FRow;  // not owned
  int32_t FInsertedIndex;
};

// Locates its table and row by indices, so that it survives objects being replaced in between.
class TdxTableRowCollectionHistoryItemBase : public TdxCustomTableHistoryItem {
 public:
  TdxTableRowCollectionHistoryItemBase(TdxPieceTable* APieceTable, int32_t ATableIndex, int32_t ARowIndex);

 protected:
  TdxTable* GetTable() const;
  TdxTableRow* GetRow() const;

  int32_t FTableIndex;
  int32_t FRowIndex;
};

// Takes a row that holds no cells out of its table.
class TdxDeleteTableRowHistoryItem : public TdxTableRowCollectionHistoryItemBase {
 public:
  TdxDeleteTableRowHistoryItem(TdxPieceTable* APieceTable, int32_t ATableIndex, int32_t ARowIndex);
  void SetRunIndex(int32_t AValue) { FRunIndex = AValue; }

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxTableRow* FDeletedRow;
  int32_t FRunIndex = 0;
  std::unique_ptr<TdxTableRow> FExtractedRow;
};

// Takes a cell out of its row; its paragraphs stay where they are.
class TdxDeleteEmptyTableCellHistoryItem : public TdxTableRowCollectionHistoryItemBase {
 public:
  TdxDeleteEmptyTableCellHistoryItem(TdxPieceTable* APieceTable, int32_t ATableIndex, int32_t ARowIndex,
                                     int32_t ACellIndex);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  // The selected cells of the row lose the cell: an interval of only it goes, one that starts or
  // ends at it shrinks by one cell.
  void CorrectTableSelection(bool AOnlySelectedCell);
  bool IsOnlySelectedCell() const;
  TdxSelectedCellsCollection* SelectedCells() const;

  TdxTableCell* FCell;
  std::unique_ptr<TdxTableCell> FExtractedCell;
  int32_t FStartParagraphIndex;
  int32_t FEndParagraphIndex;
  int32_t FCellIndex;
};

// Takes a table that holds no rows out of the piece table's tables.
class TdxDeleteTableFromTableCollectionHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxDeleteTableFromTableCollectionHistoryItem(TdxPieceTable* APieceTable, TdxTable* ADeletedTable);
  ~TdxDeleteTableFromTableCollectionHistoryItem() override;

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxTable* FDeletedTable;  // owned while FOwnDeletedTable
  bool FOwnDeletedTable = false;
  int32_t FTableIndex = -1;
};

// Appends a row to another table; undo gives it back to the table it came from.
class TdxMoveTableRowToOtherTableHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxMoveTableRowToOtherTableHistoryItem(TdxPieceTable* APieceTable, TdxTable* ATargetTable,
                                         TdxTableRow* ARow);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  TdxTable* FTargetTable;    // not owned
  TdxTableRow* FRow;         // not owned
  TdxTable* FPreviousTable;  // not owned
  int32_t FPreviousIndex;
};

// Puts a cell into the cells manager's tree or takes it out, without touching its row. Adding
// nests the tables the cell's range spans under it; removing lifts its nested tables one level.
class TdxTableCellTreeHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxTableCellTreeHistoryItem(TdxPieceTable* APieceTable, TdxTableCell* ACell, bool AAdd);

 protected:
  void RedoCore() override;
  void UndoCore() override;

 private:
  void Apply(bool AAdd);

  TdxTableCell* FCell;  // not owned
  bool FAdd;
};

// Selects columns of a table again on redo, as the insert-column commands leave them selected;
// undo leaves the selection alone (the transaction's undo restores it). The table is found by
// its index, so the item works on whatever table stands there.
class TdxSelectTableColumnsHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxSelectTableColumnsHistoryItem(TdxPieceTable* APieceTable, int32_t ATableIndex, int32_t AStartColumnIndex,
                                   int32_t AEndColumnIndex);
  int32_t TableIndex() const { return FTableIndex; }
  int32_t StartColumnIndex() const { return FStartColumnIndex; }
  int32_t EndColumnIndex() const { return FEndColumnIndex; }
  bool ChangeModified() const override { return false; }

 protected:
  void RedoCore() override;
  void UndoCore() override {}

 private:
  int32_t FTableIndex;
  int32_t FStartColumnIndex;
  int32_t FEndColumnIndex;
};

// Selects rows of a table again on redo, as the insert-row commands leave them selected; undo
// leaves the selection alone.
class TdxSelectTableRowHistoryItem : public TdxCustomTableHistoryItem {
 public:
  TdxSelectTableRowHistoryItem(TdxPieceTable* APieceTable, int32_t ATableIndex, int32_t AStartRowIndex,
                               int32_t AEndRowIndex);
  int32_t TableIndex() const { return FTableIndex; }
  int32_t StartRowIndex() const { return FStartRowIndex; }
  int32_t EndRowIndex() const { return FEndRowIndex; }
  bool ChangeModified() const override { return false; }

 protected:
  void RedoCore() override;
  void UndoCore() override {}

 private:
  int32_t FTableIndex;
  int32_t FStartRowIndex;
  int32_t FEndRowIndex;
};
