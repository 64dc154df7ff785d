#pragma once

#include <cstdint>

#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/TableCommands.h"

// The piece table's table operations as model commands: one undoable step each, inside the
// document update. Each calls the piece table's operation, which checks its arguments; a command
// that produces an object exposes it after Execute.

// An empty table in the cell (none: at the top level).
class TdxPieceTableCreateEmptyTableCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableCreateEmptyTableCommand(TdxPieceTable* APieceTable, TdxTableCell* ASourceCell)
      : TdxPieceTableTableBaseCommand(APieceTable), FSourceCell(ASourceCell) {}
  TdxTable* InsertedTable() const { return FInsertedTable; }

 protected:
  void EditCore() override { FInsertedTable = FullPieceTable()->CreateTableCore(FSourceCell); }

 private:
  TdxTableCell* FSourceCell;  // not owned
  TdxTable* FInsertedTable = nullptr;
};

// An empty row at the index of the table (its row count: after the last row).
class TdxPieceTableCreateRowEmptyCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableCreateRowEmptyCommand(TdxPieceTable* APieceTable, TdxTable* ATable, int32_t ARowIndex)
      : TdxPieceTableTableBaseCommand(APieceTable), FTable(ATable), FRowIndex(ARowIndex) {}
  TdxTableRow* InsertedRow() const { return FInsertedRow; }

 protected:
  void EditCore() override { FInsertedRow = FullPieceTable()->CreateTableRowCore(FTable, FRowIndex); }

 private:
  TdxTable* FTable;  // not owned
  int32_t FRowIndex;
  TdxTableRow* FInsertedRow = nullptr;
};

// An empty cell over the paragraphs AStart to AEnd at the index of the row.
class TdxPieceTableCreateCellEmptyCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableCreateCellEmptyCommand(TdxPieceTable* APieceTable, TdxTableRow* ARow, int32_t AStart,
                                      int32_t AEnd, int32_t AInsertedIndex)
      : TdxPieceTableTableBaseCommand(APieceTable),
        FRow(ARow),
        FStart(AStart),
        FEnd(AEnd),
        FInsertedIndex(AInsertedIndex) {}
  TdxTableCell* InsertedCell() const { return FInsertedCell; }

 protected:
  void EditCore() override {
    FInsertedCell = FullPieceTable()->CreateTableCellCore(FRow, FStart, FEnd, FInsertedIndex);
  }

 private:
  TdxTableRow* FRow;  // not owned
  int32_t FStart;
  int32_t FEnd;
  int32_t FInsertedIndex;
  TdxTableCell* FInsertedCell = nullptr;
};

// A cell taken out of its row with the tables nested in it; its paragraphs stay.
class TdxPieceTableDeleteTableCellWithNestedTablesCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableDeleteTableCellWithNestedTablesCommand(TdxPieceTable* APieceTable, int32_t ATableIndex,
                                                      int32_t ARowIndex, int32_t ACellIndex)
      : TdxPieceTableTableBaseCommand(APieceTable),
        FTableIndex(ATableIndex),
        FRowIndex(ARowIndex),
        FCellIndex(ACellIndex) {}

 protected:
  void EditCore() override {
    FullPieceTable()->DeleteTableCellWithNestedTables(FTableIndex, FRowIndex, FCellIndex);
  }

 private:
  int32_t FTableIndex;
  int32_t FRowIndex;
  int32_t FCellIndex;
};
