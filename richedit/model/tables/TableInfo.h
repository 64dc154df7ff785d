#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "richedit/model/tables/TableGrid.h"

class TdxBorderInfo;
class TdxDocumentModel;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// What a writer needs of a vertically merged cell: the number of cells of the merge (0 for a
// cell that continues a merge) and the border that closes the merged block (none for a cell that
// starts no merge or continues one).
struct TdxVerticalMergeCellProperties {
  int32_t RowSpan = 1;
  std::shared_ptr<const TdxBorderInfo> ActualBottomBorder;
};

// The vertical merges of one table, computed when it is made: an entry for every cell that starts
// or continues a merge.
class TdxVerticalMergeCellsCollection {
 public:
  explicit TdxVerticalMergeCellsCollection(TdxTable& ATable);
  // 1 for a cell without an entry.
  int32_t GetRowSpan(const TdxTableCell* ACell) const;
  // Row span 1 and no border for a cell without an entry.
  TdxVerticalMergeCellProperties GetMergedCellProperties(const TdxTableCell* ACell) const;
  // The cells that continue the merge a cell starts, top down; none for any other cell.
  const std::vector<TdxTableCell*>& CoveredCells(const TdxTableCell* AStart) const;

 private:
  std::unordered_map<const TdxTableCell*, TdxVerticalMergeCellProperties> FCells;
  std::unordered_map<const TdxTableCell*, std::vector<TdxTableCell*>> FCovered;
};

// One table as the writers walk it and the readers fill it: the table, how deep it is nested, its
// vertical merges as they stood when the info was made, and the row and cell a walk is in.
class TdxTableInfo {
 public:
  // A nil table raises "'nil' is not a valid value for 'ATable'".
  explicit TdxTableInfo(TdxTable* ATable);
  virtual ~TdxTableInfo();
  TdxTableInfo(const TdxTableInfo&) = delete;
  TdxTableInfo& operator=(const TdxTableInfo&) = delete;

  TdxTable* Table() const { return FTable; }
  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  // The number of tables around this one: 0 for a table in the text itself.
  int32_t NestedLevel() const { return FNestedLevel; }
  int32_t NestingLevel() const { return FNestedLevel; }
  const TdxVerticalMergeCellsCollection& VerticalMergedCells() const { return *FVerticalMergedCells; }
  TdxVerticalMergeCellProperties GetMergedCellProperties(const TdxTableCell* ACell) const {
    return FVerticalMergedCells->GetMergedCellProperties(ACell);
  }

  // The table ANestingLevel levels further out; climbing past the outermost table stops there,
  // and a negative count is the table itself.
  TdxTable* GetParentTable(int32_t ANestingLevel) const;
  // The outermost table, the one at level 0.
  TdxTable* GetRootTable() const { return GetParentTable(FNestedLevel); }

  // The merged grid intervals of all rows, with no limit on the width.
  virtual TdxTableGridIntervalList GetTableGridIntervals() const;
  // The table's grid in layout units for the given percent base width (layout units), measuring
  // no text.
  virtual std::unique_ptr<TdxTableGrid> GetTableGrid(int32_t APercentBaseWidth) const;
  // The page width less the left and right margins of the section that holds the table's first
  // cell, in model units.
  virtual int32_t GetSectionWidth() const;

  TdxTableRow* Row() const { return FRow; }
  void SetRow(TdxTableRow* AValue) { FRow = AValue; }
  TdxTableCell* Cell() const { return FCell; }
  void SetCell(TdxTableCell* AValue) { FCell = AValue; }

 private:
  TdxTable* FTable;                  // not owned
  TdxDocumentModel* FDocumentModel;  // not owned
  int32_t FNestedLevel = 0;
  std::unique_ptr<TdxVerticalMergeCellsCollection> FVerticalMergedCells;
  TdxTableRow* FRow = nullptr;    // not owned
  TdxTableCell* FCell = nullptr;  // not owned
};
