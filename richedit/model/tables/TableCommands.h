#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableColumnWidthCalculator.h"

class TdxBoxMeasurer;
class TdxRunInfo;
class TdxWidthUnit;
class TdxPieceTable;

// Table structure commands. Each runs as one undoable step through the command skeleton; the
// history items and model operations they call report the changes, so the commands report none.
class TdxPieceTableTableBaseCommand : public TdxPieceTableCommand {
 public:
  using TdxPieceTableCommand::TdxPieceTableCommand;

 protected:
  void ComputeTarget() override {}
  void ReportChangesBefore() override {}
  void ReportChangesAfter() override {}
};

// Commands whose grid repair measures the table first. The measurer may be none: the widths then
// come from the cells' preferred widths alone.
class TdxPieceTableTableMeasuringCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableTableMeasuringCommand(TdxPieceTable* APieceTable, TdxBoxMeasurer* AMeasurer)
      : TdxPieceTableTableBaseCommand(APieceTable), FMeasurer(AMeasurer) {}

 protected:
  TdxBoxMeasurer* FMeasurer;  // not owned
};

// A new row above or below the pattern row, one empty paragraph per cell, formatted like the
// pattern's cells.
class TdxPieceTableInsertTableRowCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableInsertTableRowCommand(TdxPieceTable* APieceTable, TdxTableRow* APatternRow,
                                     bool AForceVisible);
  TdxTableRow* NewRow() const { return FNewRow; }

 protected:
  void EditCore() override;
  virtual void UpdateVerticalMerging(TdxTableCell* APatternCell, TdxTableCell* ANewCell) = 0;
  virtual void CopyCellProperties(TdxTableCell* APatternCell, TdxTableCell* ANewCell) = 0;
  void CopyCellParagraphFormatting(TdxTableCell* APatternCell, TdxTableCell* ANewCell);
  virtual void FixCellParagraphRange(int32_t ACount) = 0;
  // The row beside the new one on the side away from the pattern row.
  virtual TdxTableRow* GetNeighbourRow(TdxTableRow* ARow) const = 0;

  TdxTableRow* FPatternRow;  // not owned
  bool FForceVisible;
  int32_t FNewRowStartParagraphIndex = 0;
  int32_t FPositionToParagraphsInsert = 0;
  int32_t FNewRowIndex = 0;
  TdxTableRow* FNewRow = nullptr;
};

class TdxPieceTableInsertTableRowAboveCommand : public TdxPieceTableInsertTableRowCommand {
 public:
  using TdxPieceTableInsertTableRowCommand::TdxPieceTableInsertTableRowCommand;

 protected:
  void ComputeTarget() override;
  void UpdateVerticalMerging(TdxTableCell* APatternCell, TdxTableCell* ANewCell) override;
  void CopyCellProperties(TdxTableCell* APatternCell, TdxTableCell* ANewCell) override;
  void FixCellParagraphRange(int32_t ACount) override;
  TdxTableRow* GetNeighbourRow(TdxTableRow* ARow) const override { return ARow->Previous(); }
};

class TdxPieceTableInsertTableRowBelowCommand : public TdxPieceTableInsertTableRowCommand {
 public:
  using TdxPieceTableInsertTableRowCommand::TdxPieceTableInsertTableRowCommand;

 protected:
  void ComputeTarget() override;
  void UpdateVerticalMerging(TdxTableCell* APatternCell, TdxTableCell* ANewCell) override;
  void CopyCellProperties(TdxTableCell* APatternCell, TdxTableCell* ANewCell) override;
  void FixCellParagraphRange(int32_t ACount) override;
  TdxTableRow* GetNeighbourRow(TdxTableRow* ARow) const override { return ARow->Next(); }
};

// A new cell in every row at the pattern cell's left or right edge.
class TdxPieceTablePieceTableInsertColumnBase : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTablePieceTableInsertColumnBase(TdxPieceTable* APieceTable, TdxTableCell* APatternCell,
                                          bool AForceVisible);

  // A new cell before (after) ACell over a new paragraph, nothing copied yet; the insert-cells
  // commands make their cells so.
  static TdxTableCell* InsertCellBefore(TdxPieceTable& APieceTable, TdxTableCell* ACell, bool AForceVisible);
  static TdxTableCell* InsertCellAfter(TdxPieceTable& APieceTable, TdxTableCell* ACell, bool AForceVisible);

 protected:
  using TdxCreateCell =
      std::function<TdxTableCell*(TdxTableRow* ARow, int32_t AIndex, int32_t AStart, int32_t AEnd)>;
  static TdxTableCell* InsertCellBeforeCore(TdxPieceTable& APieceTable, TdxTableCell* ACell,
                                            bool AForceVisible, const TdxCreateCell& ACreate);
  static TdxTableCell* InsertCellAfterCore(TdxPieceTable& APieceTable, TdxTableCell* ACell,
                                           bool AForceVisible, const TdxCreateCell& ACreate);
  // Cells made straight through the piece table, or through CreateColumnCell.
  static TdxCreateCell PlainCellCreator(TdxPieceTable& APieceTable);
  TdxCreateCell ColumnCellCreator();

  void EditCore() override;
  // The new cell before (after) ACell of ARow, with the formatting a column's cell takes.
  virtual TdxTableCell* InsertCellBefore(TdxTableRow* ARow, TdxTableCell* ACell);
  virtual TdxTableCell* InsertCellAfter(TdxTableRow* ARow, TdxTableCell* ACell);
  virtual TdxTableCell* CreateColumnCell(TdxTableRow* ARow, int32_t AIndex, int32_t AStartParagraphIndex,
                                         int32_t AEndParagraphIndex);
  virtual int32_t GetInsertColumnIndex() const = 0;
  virtual TdxTableCell* GetRowCell(int32_t AColumn, TdxTableRow* ARow) const = 0;
  virtual void InsertRowCell(TdxTableRow* ARow, TdxTableCell* ACell) = 0;
  void FinishNewCell(TdxTableCell* ANewCell, TdxTableCell* APropertiesSource, int32_t AStyleIndex);

  TdxTableCell* FPatternCell;  // not owned
  bool FForceVisible;
};

class TdxPieceTableInsertColumnToTheLeft : public TdxPieceTablePieceTableInsertColumnBase {
 public:
  using TdxPieceTablePieceTableInsertColumnBase::TdxPieceTablePieceTableInsertColumnBase;

 protected:
  int32_t GetInsertColumnIndex() const override;
  TdxTableCell* GetRowCell(int32_t AColumn, TdxTableRow* ARow) const override;
  void InsertRowCell(TdxTableRow* ARow, TdxTableCell* ACell) override;
};

class TdxPieceTableInsertColumnToTheRight : public TdxPieceTablePieceTableInsertColumnBase {
 public:
  using TdxPieceTablePieceTableInsertColumnBase::TdxPieceTablePieceTableInsertColumnBase;

 protected:
  int32_t GetInsertColumnIndex() const override;
  TdxTableCell* GetRowCell(int32_t AColumn, TdxTableRow* ARow) const override;
  void InsertRowCell(TdxTableRow* ARow, TdxTableCell* ACell) override;
};

// A new cell beside the pattern cell (and beside every cell of its vertical merge), with the
// grid widened at the new edges.
class TdxPieceTableInsertTableCellsBase : public TdxPieceTableTableMeasuringCommand {
 public:
  TdxPieceTableInsertTableCellsBase(TdxPieceTable* APieceTable, TdxTableCell* APatternCell,
                                    bool AForceVisible, TdxBoxMeasurer* AMeasurer);
  void SetCanCopyProperties(bool AValue) { FCanCopyProperties = AValue; }
  void SetCanNormalizeTable(bool AValue) { FCanNormalizeTable = AValue; }
  void SetCanNormalizeVerticalMerging(bool AValue) { FCanNormalizeVerticalMerging = AValue; }
  void EditCore() override;

 protected:
  virtual TdxTableCell* InsertCell(TdxTableCell* ACell) = 0;
  static void EqualizeGridAfter(TdxTable* ATable);

  TdxTableCell* FPatternCell;  // not owned
  bool FForceVisible;
  bool FCanCopyProperties = true;
  bool FCanNormalizeTable = true;
  bool FCanNormalizeVerticalMerging = true;
};

class TdxPieceTableInsertTableCellToTheLeft : public TdxPieceTableInsertTableCellsBase {
 public:
  using TdxPieceTableInsertTableCellsBase::TdxPieceTableInsertTableCellsBase;

 protected:
  TdxTableCell* InsertCell(TdxTableCell* ACell) override;
};

class TdxPieceTableInsertTableCellToTheRight : public TdxPieceTableInsertTableCellsBase {
 public:
  using TdxPieceTableInsertTableCellsBase::TdxPieceTableInsertTableCellsBase;

 protected:
  TdxTableCell* InsertCell(TdxTableCell* ACell) override;
};

// The cell (with the cells of its vertical merge below it) leaves its row with its content; the
// grid closes the gap.
class TdxPieceTableDeleteTableCellWithContentCommand : public TdxPieceTableTableMeasuringCommand {
 public:
  TdxPieceTableDeleteTableCellWithContentCommand(TdxPieceTable* APieceTable, TdxTableCell* ADeletedCell,
                                                 TdxBoxMeasurer* AMeasurer);
  void SetCanNormalizeCellVerticalMerging(bool AValue) { FCanNormalizeCellVerticalMerging = AValue; }
  void SetCollectVerticalSpanCells(bool AValue) { FCollectVerticalSpanCells = AValue; }
  void SetUseDeltaBetweenColumnsUpdate(bool AValue) { FUseDeltaBetweenColumnsUpdate = AValue; }

 protected:
  void EditCore() override;
  // What measures the grid columns before the change.
  virtual std::unique_ptr<TdxCustomTableColumnWidthCalculator> CreateWidthCalculator(TdxTable* ATable);

 private:
  TdxTableCell* FDeletedCell;  // not owned
  bool FCanNormalizeCellVerticalMerging = true;
  bool FCollectVerticalSpanCells = true;
  bool FUseDeltaBetweenColumnsUpdate = true;
};

// The same with the widths measured before an earlier step of the caller changed the table.
class TdxPieceTableDeleteTableCellWithContentKnownWidthsCommand
    : public TdxPieceTableDeleteTableCellWithContentCommand {
 public:
  TdxPieceTableDeleteTableCellWithContentKnownWidthsCommand(TdxPieceTable* APieceTable,
                                                            TdxTableCell* ADeletedCell,
                                                            const TdxTableWidthsContainer& AContainer)
      : TdxPieceTableDeleteTableCellWithContentCommand(APieceTable, ADeletedCell, nullptr),
        FContainer(AContainer) {}

 protected:
  std::unique_ptr<TdxCustomTableColumnWidthCalculator> CreateWidthCalculator(TdxTable* ATable) override;

 private:
  const TdxTableWidthsContainer& FContainer;  // the caller's
};

// The next cell of the receiver's row joins it: the column spans and preferred width values
// add up, and the other cell's paragraphs, nested tables included, follow the receiver's in
// place, so that fields, bookmarks and formatting stay as they are.
class TdxPieceTableMergeTwoTableCellsHorizontallyCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableMergeTwoTableCellsHorizontallyCommand(TdxPieceTable* APieceTable, TdxTableCell* ACell)
      : TdxPieceTableTableBaseCommand(APieceTable), FCell(ACell) {}

 protected:
  void EditCore() override;

 private:
  TdxTableCell* FCell;  // not owned
};

// ACount grid columns of cells from ACell on become one cell holding their contents in order.
class TdxPieceTableMergeTableCellsHorizontallyCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableMergeTableCellsHorizontallyCommand(TdxPieceTable* APieceTable, TdxTableCell* ACell,
                                                  int32_t ACount);

 protected:
  void EditCore() override;

 private:
  TdxTableCell* FCell;  // not owned
  int32_t FCount;
};

// The pattern cell (with its vertical merge) becomes APartsCount cells side by side.
class TdxPieceTableSplitTableCellsHorizontally : public TdxPieceTableTableMeasuringCommand {
 public:
  TdxPieceTableSplitTableCellsHorizontally(TdxPieceTable* APieceTable, TdxTableCell* APatternCell,
                                           int32_t APartsCount, bool AForceVisible,
                                           TdxBoxMeasurer* AMeasurer);

 protected:
  void EditCore() override;

 private:
  TdxTableCell* FPatternCell;  // not owned
  int32_t FPartsCount;
  bool FForceVisible;
};

// The pattern cell and AColumnsCount - 1 cells right of it become APartsCount cells one above
// the other: a merged group is divided, an unmerged row gets new rows below it.
class TdxPieceTableSplitTableCellsVertically : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableSplitTableCellsVertically(TdxPieceTable* APieceTable, TdxTableCell* APatternCell,
                                         int32_t APartsCount, int32_t AColumnsCount, bool AForceVisible);

 protected:
  void EditCore() override;

 private:
  int32_t GetLastCellIndex() const;
  void SplitMergedCells(TdxTableRow* ARow);
  // The cell's merge becomes FPartsCount merges of about equal length.
  void SplitMergedCell(TdxTableCell* ACell);
  void InsertSplitRows(TdxTableRow* APatternRow);

  TdxTableCell* FPatternCell;  // not owned
  int32_t FPartsCount;
  int32_t FColumnsCount;
  bool FForceVisible;
};

// The rows from ARowIndex on become a new table after an empty paragraph; at row 0 the empty
// paragraph goes before the whole table.
class TdxPieceTableSplitTableCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableSplitTableCommand(TdxPieceTable* APieceTable, int32_t ATableIndex, int32_t ARowIndex,
                                 bool AForceVisible);
  TdxTable* NewTable() const { return FNewTable; }

 protected:
  void EditCore() override;

 protected:
  // An empty paragraph at the position with the default paragraph style and no own formatting.
  void InsertSeparatingParagraph(int32_t ALogPosition);
  // The empty paragraph before the whole table; the table stays as it is.
  void SplitAtFirstRow();

 private:
  void InsertSeparatingParagraphBefore(TdxTableCell* AFirstCell);

  int32_t FTableIndex;
  int32_t FRowIndex;
  bool FForceVisible;
  TdxTable* FNewTable = nullptr;
};

// The rows of the second and later tables move to the end of the first, each emptied table leaves
// the piece table, and the tables' grids are merged into one.
class TdxPieceTableJoinSeveralTablesCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableJoinSeveralTablesCommand(TdxPieceTable* APieceTable, std::vector<TdxTable*> ATables);

  // Tables whose rows already count their columns on one grid (pieces of one table) join as
  // they are; otherwise each table's columns are fitted to the merged grid by their widths.
  void SetTablesShareOneGrid(bool AValue) { FTablesShareOneGrid = AValue; }

 protected:
  void EditCore() override;

  std::vector<TdxTable*> FTables;  // not owned; the first receives the rows
  // The end of the first table's last cell, where the tables meet.
  int32_t FJoinPosition = 0;
  bool FTablesShareOneGrid = false;
};

class TdxPieceTableJoinTablesCommand : public TdxPieceTableJoinSeveralTablesCommand {
 public:
  TdxPieceTableJoinTablesCommand(TdxPieceTable* APieceTable, TdxTable* ATopTable, TdxTable* ABottomTable);
};

class TdxDocumentModel;
class TdxSelectedCellsCollection;
struct TdxSelectionRange;

// Two cells become one: the content of the other cell travels through an intermediate document
// to the end of the receiver, so that fields, formatting and nested tables come along.
class TdxPieceTableMergeTableCellsCommandBase : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableMergeTableCellsCommandBase(TdxPieceTable* APieceTable, TdxTableCell* ACell);
  ~TdxPieceTableMergeTableCellsCommandBase() override;
  void SetSuppressNormalizeTableRows(bool AValue) { FSuppressNormalizeTableRows = AValue; }
  void EditCore() override;

 protected:
  virtual TdxTableCell* GetCellToMerge() = 0;
  virtual void UpdateMergedCellProperties(TdxTableCell* ACell) = 0;
  // From the start of the cell's first paragraph through its last paragraph's mark.
  TdxSelectionRange GetCellContentRange(const TdxTableCell* ACell) const;
  bool IsEmptyCell(const TdxTableCell* ACell) const;
  void CopyCellContent(const TdxSelectionRange& ARange);
  virtual void DeleteMergedCellContent(TdxTableCell* ACell, const TdxSelectionRange& ARange);
  void InsertCopiedContent();
  virtual void DeleteEmptyParagraph(bool AReceiverWasEmpty, bool AMergedCellWasEmpty);
  void DeleteRange(const TdxSelectionRange& ARange);

  TdxTableCell* FCell;  // not owned; receives the content
  bool FSuppressNormalizeTableRows = false;
  std::unique_ptr<TdxDocumentModel> FCopyDocumentModel;
};

// The cell below (at the receiver's start column) joins the receiver's vertical merge.
class TdxPieceTableMergeTwoTableCellsVerticallyCommand : public TdxPieceTableMergeTableCellsCommandBase {
 public:
  using TdxPieceTableMergeTableCellsCommandBase::TdxPieceTableMergeTableCellsCommandBase;

 protected:
  TdxTableCell* GetCellToMerge() override;
  void UpdateMergedCellProperties(TdxTableCell* ACell) override;
};

// The cell takes the content of the cell below it in place of its own; in the last row the cell
// is only emptied.
class TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand
    : public TdxPieceTableMergeTwoTableCellsVerticallyCommand {
 public:
  TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand(TdxPieceTable* APieceTable, TdxTableCell* ACell);
  ~TdxPieceTableDeleteOneTableCellWithShiftToTheUpCommand() override;
  void EditCore() override;

 protected:
  void UpdateMergedCellProperties(TdxTableCell*) override {}
  void DeleteEmptyParagraph(bool, bool) override { DeleteOwnContent(); }
  void DeleteOwnContent();

 private:
  std::unique_ptr<TdxRunInfo> FRunInfo;  // the cell's own content when the command was created
};

// The cell takes the content, borders, background and vertical alignment of the cell above it.
class TdxPieceTableInsertTableCellWithShiftToTheDownCoreCommand
    : public TdxPieceTableMergeTableCellsCommandBase {
 public:
  using TdxPieceTableMergeTableCellsCommandBase::TdxPieceTableMergeTableCellsCommandBase;

 protected:
  TdxTableCell* GetCellToMerge() override;
  void UpdateMergedCellProperties(TdxTableCell* ACell) override;
  void DeleteMergedCellContent(TdxTableCell* ACell, const TdxSelectionRange& ARange) override;
  void DeleteEmptyParagraph(bool, bool AMergedCellWasEmpty) override;
};

// ACount rows of cells from ACell down (at its start column) become one vertical merge whose top
// cell holds all their contents.
class TdxPieceTableMergeTableCellsVerticallyCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableMergeTableCellsVerticallyCommand(TdxPieceTable* APieceTable, TdxTableCell* ACell,
                                                int32_t ACount);

 protected:
  void EditCore() override;

 private:
  TdxTableCell* FCell;  // not owned
  int32_t FCount;
};

// Every cell of the column below ACell (ACell included) takes the content of the cell below it;
// the last row's cell is emptied.
class TdxPieceTableDeleteTableCellWithShiftToTheUpCoreCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableDeleteTableCellWithShiftToTheUpCoreCommand(TdxPieceTable* APieceTable, TdxTableCell* ACell);

 protected:
  void EditCore() override;

 private:
  TdxTableCell* FCell;  // not owned
};

// The selected cells, row by row from the last, each with the shift up of its column.
class TdxPieceTableDeleteTableCellsWithShiftToTheUpCommand : public TdxPieceTableTableBaseCommand {
 public:
  TdxPieceTableDeleteTableCellsWithShiftToTheUpCommand(TdxPieceTable* APieceTable,
                                                       const TdxSelectedCellsCollection* ASelectedCells);

 protected:
  void EditCore() override;

 private:
  // The cells are gathered at creation: the selection's rows are not touched by the shift.
  std::vector<TdxTableCell*> FCells;
};

// The content of the pattern cell's column moves one row down from the pattern cell on; the
// pattern cell is emptied and the last row's content in that column is overwritten.
class TdxPieceTableInsertTableCellWithShiftToTheDownCommand : public TdxPieceTableTableMeasuringCommand {
 public:
  TdxPieceTableInsertTableCellWithShiftToTheDownCommand(TdxPieceTable* APieceTable,
                                                        TdxTableCell* APatternCell, bool AForceVisible,
                                                        TdxBoxMeasurer* AMeasurer);

 protected:
  void EditCore() override;
  virtual void AddCellsToRow(TdxTableCell* ALastCell, int32_t ACount, const TdxWidthUnit& AWidth);
  virtual void ClearPatternCell();

 private:
  void GrowTableForLastCell();

  TdxTableCell* FPatternCell;  // not owned
  bool FForceVisible;
};

// The grid columns selected in every row of the selection leave the table with their content.
class TdxPieceTableDeleteTableColumnsCommand : public TdxPieceTableTableMeasuringCommand {
 public:
  TdxPieceTableDeleteTableColumnsCommand(TdxPieceTable* APieceTable,
                                         const TdxSelectedCellsCollection* ASelectedCells,
                                         TdxBoxMeasurer* AMeasurer);

 protected:
  void ComputeTarget() override;
  void EditCore() override;
  void NormalizeVerticalMerging(TdxTable* ATable);
  bool DeleteRowIfAllContinue(TdxTableRow* ARow);

 private:
  const TdxSelectedCellsCollection* FSelectedCells;  // not owned
  TdxTable* FTable = nullptr;                        // not owned
  int32_t FStartColumnIndex = 0;
  int32_t FEndColumnIndex = 0;
};
