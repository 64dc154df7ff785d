#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/tables/TableWidthsCalculator.h"

class TdxBoxMeasurer;
class TdxTable;
class TdxTableCell;
class TdxTableRow;

// The width each cell covers and each row's grid-before width, recorded before a table command
// changes the cells, so that the others stay where they were.
using TdxCellWidths = std::unordered_map<const TdxTableCell*, int32_t>;
using TdxGridBeforeWidths = std::unordered_map<const TdxTableRow*, int32_t>;

struct TdxTableWidthsContainer {
  std::unique_ptr<TdxCellWidths> FCellWidths;
  std::unique_ptr<TdxGridBeforeWidths> FGridBeforeWidths;
  void Clear() {
    FCellWidths.reset();
    FGridBeforeWidths.reset();
  }
};

class TdxCustomTableColumnWidthCalculator {
 public:
  virtual ~TdxCustomTableColumnWidthCalculator() = default;
  virtual std::vector<TdxTableGridColumn> GetTableGridColumns() = 0;
};

// Measures the table's grid with real text, at the width of its section's first column.
class TdxTableColumnWidthCalculator : public TdxCustomTableColumnWidthCalculator {
 public:
  TdxTableColumnWidthCalculator(TdxTable* ATable, TdxBoxMeasurer* AMeasurer,
                                TdxParagraphBoxesSource AParagraphBoxes = {});

  TdxTable* Table() const { return FTable; }
  std::vector<TdxTableGridColumn> GetTableGridColumns() override;
  // The first text column's width of the section that holds the table, in 1/300 inch.
  int32_t CalculateColumnWidth() const;
  TdxTableWidthsContainer CalculateWidths();
  static int32_t GetColumnsWidth(const std::vector<TdxTableGridColumn>& AGridColumns, int32_t AFirstIndex,
                                 int32_t ALastIndex);

 private:
  TdxTable* FTable;           // not owned
  TdxBoxMeasurer* FMeasurer;  // not owned
  TdxParagraphBoxesSource FParagraphBoxes;
};

// Grid columns rebuilt from recorded widths: one column between every two boundaries.
class TdxTableColumnKnownWidthCalculator : public TdxCustomTableColumnWidthCalculator {
 public:
  TdxTableColumnKnownWidthCalculator(TdxTable* ATable, const TdxTableWidthsContainer& AContainer)
      : FTable(ATable),
        FCellWidths(AContainer.FCellWidths.get()),
        FGridBeforeWidths(AContainer.FGridBeforeWidths.get()) {}

  std::vector<TdxTableGridColumn> GetTableGridColumns() override;
  // The sorted boundary positions; a cell or row that was not recorded raises.
  std::vector<int32_t> CalculateWidths() const;
  static std::vector<TdxTableGridColumn> CreateColumnCollection(const std::vector<int32_t>& AListWidths);

 private:
  TdxTable* FTable;                              // not owned
  const TdxCellWidths* FCellWidths;              // not owned
  const TdxGridBeforeWidths* FGridBeforeWidths;  // not owned
};
