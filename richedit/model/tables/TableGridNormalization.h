#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGrid.h"

class TdxTableRowProperties;
class TdxWidthUnit;

// Where a pattern cell sat before a structure command changed its row; the columns are grid
// columns counted with the row's grid-before, the end inclusive.
struct TdxTableCellParameters {
  int32_t IndexInRow = 0;
  int32_t RowIndex = 0;
  int32_t StartColumnIndex = 0;
  int32_t EndColumnIndex = 0;
};

// The right edges of a row's cells, as distances from the grid's left edge.
using TdxDistanceCollection = std::vector<int32_t>;

// After a command changed the cells of some rows (the pattern rows), the grid gains columns at
// the new cell edges and every row is expressed over the new grid again. The creator measures
// the grid columns before the change, creates the helper, changes the table and then calls
// NormalizeGrid and, after its own normalisation, NormalizeWidthAfter.
class TdxNormalizeTableGridHelperBase {
 public:
  // With AUseDelta two edges up to 4 units apart count as one.
  TdxNormalizeTableGridHelperBase(TdxTable* ATable, const TdxTableCellList& APatternCells,
                                  std::vector<TdxTableGridColumn>& AGridColumns, bool AUseDelta);
  virtual ~TdxNormalizeTableGridHelperBase() = default;
  TdxNormalizeTableGridHelperBase(const TdxNormalizeTableGridHelperBase&) = delete;
  TdxNormalizeTableGridHelperBase& operator=(const TdxNormalizeTableGridHelperBase&) = delete;

  TdxTable* Table() const { return FTable; }
  const std::vector<TdxTableCellParameters>& PatternCellsParameters() const {
    return FPatternCellsParameters;
  }
  const std::vector<TdxTableGridColumn>& GridColumns() const { return FGridColumns; }

  void NormalizeGrid();
  void NormalizeWidthAfter(TdxTable* ATable);
  // Every vertically merged cell right of ACell in its row leaves its merge group, and what is
  // left of the group is repaired.
  void UnmergeCellsToTheRight(TdxTableCell* ACell);

  // The grid column that holds the distance and whether the distance is one of its edges;
  // (-1, false) beyond the grid.
  void FindColumn(int32_t ADistance, int32_t& AColumn, bool& AOnEdge) const;

 protected:
  virtual void AdjustBoundaries(std::vector<int32_t>& ABoundaries,
                                std::vector<TdxDistanceCollection>& ADistances);
  std::vector<TdxDistanceCollection> CalculateDistances();
  virtual TdxDistanceCollection CalculateRowDistances(const TdxTableCellParameters& AParameters);
  virtual int32_t GetFirstEdgeColumn(int32_t AEndColumn, TdxTableCell*) const { return AEndColumn; }
  virtual int32_t ShiftDistance(int32_t AEdge, int32_t AWidth) const { return AEdge + AWidth; }
  std::vector<int32_t> GetPatternRows() const;
  virtual int32_t GetFirstCellIndex(int32_t AIndexInRow) const { return AIndexInRow; }
  virtual std::vector<int32_t> CalculateSpans(const TdxDistanceCollection& ADistances,
                                              const TdxTableCellParameters& AParameters) const;
  static int32_t GetCountedWidth(const TdxWidthUnit& AWidth);
  static void ResetWidthAfter(TdxTableRowProperties& ARowProperties);

  int32_t ColumnsWidth(int32_t AFirst, int32_t ALast) const;
  int32_t ColumnCount() const { return static_cast<int32_t>(FGridColumns.size()); }

  int32_t FDeltaBetweenColumnsUpdate;
  TdxTable* FTable;  // not owned
  std::vector<TdxTableCellParameters> FPatternCellsParameters;
  std::vector<TdxTableGridColumn>& FGridColumns;  // the creator's

 private:
  void WidenRowForBoundaries(TdxTableRow& ARow, const std::vector<int32_t>& ABoundaries);
  void SplitGridColumns(const std::vector<int32_t>& ABoundaries);
};

class TdxNormalizeTableGridAfterInsertCellHelper : public TdxNormalizeTableGridHelperBase {
 public:
  using TdxNormalizeTableGridHelperBase::TdxNormalizeTableGridHelperBase;

 protected:
  int32_t GetFirstCellIndex(int32_t AIndexInRow) const override { return AIndexInRow + 1; }
  std::vector<int32_t> CalculateSpans(const TdxDistanceCollection& ADistances,
                                      const TdxTableCellParameters& AParameters) const override;
};

class TdxNormalizeTableGridAfterDeleteCellHelper : public TdxNormalizeTableGridHelperBase {
 public:
  using TdxNormalizeTableGridHelperBase::TdxNormalizeTableGridHelperBase;

 protected:
  int32_t GetFirstEdgeColumn(int32_t AEndColumn, TdxTableCell* ACell) const override {
    return AEndColumn + ACell->ColumnSpan();
  }
  int32_t ShiftDistance(int32_t AEdge, int32_t AWidth) const override { return AEdge - AWidth; }
};

// The pattern cells are cut into equal parts; split points are kept apart and moved onto
// existing edges within the tolerance.
class TdxNormalizeTableGridAfterSplitCellHelper : public TdxNormalizeTableGridHelperBase {
 public:
  TdxNormalizeTableGridAfterSplitCellHelper(TdxTable* ATable, const TdxTableCellList& APatternCells,
                                            int32_t APartsCount,
                                            std::vector<TdxTableGridColumn>& AGridColumns, bool AUseDelta);

 protected:
  void AdjustBoundaries(std::vector<int32_t>& ABoundaries,
                        std::vector<TdxDistanceCollection>& ADistances) override;
  TdxDistanceCollection CalculateRowDistances(const TdxTableCellParameters& AParameters) override;

 private:
  int32_t FPartsCount;
};

// A boundary of one table's grid while the grids of several tables are merged: its position and
// the boundaries (indices into the same table's list) that a cell joins it to on the left and on
// the right.
struct TdxPositionInfo {
  static constexpr int32_t Unset = INT32_MAX;
  int32_t FPosition = 0;
  int32_t FMinLeft = Unset;
  int32_t FMaxRight = Unset;
};

// Merges the grids of tables whose rows now all live in the first table (joined tables, or one
// table's old grid with its new one) into one grid; edges of different tables less than 5 units
// apart become one edge, unless that would make a cell vanish.
class TdxTableGridMerger {
 public:
  explicit TdxTableGridMerger(std::vector<TdxTable*> ATables) : FTables(std::move(ATables)) {}

  // One grid and one row count per table; table i's rows follow those of the tables before it in
  // the first table. A boundary that cannot be found in the merged list raises the internal
  // exception.
  void MergeGrids(const std::vector<const TdxTableGrid*>& AGrids,
                  const std::vector<int32_t>& ASourceRowCounts);

 private:
  std::vector<TdxTable*> FTables;  // not owned; the first receives the result
};
