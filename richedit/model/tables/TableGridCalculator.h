#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/tables/TableGrid.h"

class TdxDocumentModelUnitToLayoutUnitConverter;
class TdxTable;
class TdxTableRow;
class TdxTableWidthsCalculatorBase;
class TdxWidthUnit;

// Turns a table into its grid: a width, bounds and the margins to hold for every grid column,
// in layout units, from the cells' widths and preferred widths and the width available.
class TdxTableGridCalculator {
 public:
  TdxTableGridCalculator(TdxTableWidthsCalculatorBase* ATableWidthsCalculator, int32_t AMaxTableWidth,
                         bool AAllowTablesToExtendIntoMargins, bool ASimpleView);
  virtual ~TdxTableGridCalculator() = default;

  bool AllowTablesToExtendIntoMargins() const { return FAllowTablesToExtendIntoMargins; }
  bool SimpleView() const { return FSimpleView; }

  // The grid. When the table keeps it (cached, or stored as its new layout info) AOwnedGrid stays
  // empty; otherwise AOwnedGrid holds the grid returned.
  TdxTableGrid* CalculateTableGrid(TdxTable* ATable, int32_t APercentBaseWidth,
                                   std::unique_ptr<TdxTableGrid>& AOwnedGrid);
  // The merged intervals of all rows.
  TdxTableGridIntervalList CalculateGridIntervals(const TdxTable* ATable, int32_t APercentBaseWidth);
  // Percent intervals become widths of the base: cut to 100 % in order, the free percent shared
  // by the intervals without a width.
  void ResolvePercents(TdxTableGridIntervalList& AIntervals, int32_t APercentBaseWidth);
  bool Flex() const { return FFlex; }

  // Guarantees the grid columns that only multi-column cells cover their horizontal margins.
  class TCompressHelper {
   public:
    enum class TMatrixItemType : uint8_t { Clear, White, Black };
    TCompressHelper(const TdxTable* ATable, const TdxTableGrid& AResult);
    // Per column: 0 when the column is held by a one-column cell, else its margins to keep.
    void Work(std::vector<int32_t>& AResult);

   private:
    void MarkColumn(int32_t AColumn);
    int32_t Span(int32_t AColumn, int32_t ARow) const {
      return FSpans[static_cast<size_t>(AColumn)][static_cast<size_t>(ARow)];
    }

    const TdxTable* FTable;
    const TdxTableGrid& FResult;
    int32_t FColsCount;
    int32_t FRowsCount;
    std::vector<std::vector<TMatrixItemType>> FMatrix;
    std::vector<std::vector<int32_t>> FSpans;
  };

 protected:
  virtual TdxTableGridIntervalList CreateIntervals(const TdxTableRow& ARow);
  virtual TdxTableGridIntervalList MergeIntervals(TdxTableGridIntervalList AIntervals1,
                                                  TdxTableGridIntervalList AIntervals2,
                                                  int32_t APercentBaseWidth);

 private:
  TdxTableGridInterval CreateInterval(const TdxWidthUnit& AWidth, int32_t AColumnSpan) const;
  int32_t ToLayoutUnits(int32_t AModelValue) const;
  int32_t CalculateAutoWidthPercentBase(const TdxTable& ATable, const TdxTableGridIntervalList& AIntervals,
                                        int32_t APercentBaseWidth);
  void CalculateColumnBounds(const TdxTable& ATable, TdxTableGrid& AGrid, int32_t APercentBaseWidth);
  void FitToTableWidth(const TdxTable& ATable, TdxTableGrid& AGrid, int32_t APercentBaseWidth);
  void FitIntoWidth(TdxTableGrid& AGrid, int32_t AWidth);
  void FlexibleShrink(const TdxTable& ATable, TdxTableGrid& AGrid);
  void ApplyCompressStep(const TdxTable& ATable, TdxTableGrid& AGrid);

  const TdxDocumentModelUnitToLayoutUnitConverter* FConverter = nullptr;  // not owned
  int32_t FMaxTableWidth;
  TdxTableWidthsCalculatorBase* FTableWidthsCalculator;  // not owned
  bool FAllowTablesToExtendIntoMargins;
  bool FSimpleView;
  bool FFlex = false;
};

// Width changes of a run of grid columns.
class TdxAutofitTableLayoutCalculator {
 public:
  static void CompressTableGrid(TdxTableGrid& AGrid, int32_t AStartIndex, int32_t AEndIndex,
                                int32_t ANewTableWidth);
  static void ChangeColumnsProportionally(TdxTableGrid& AGrid, int32_t AStartIndex, int32_t AEndIndex,
                                          int32_t AInitialWidth, int32_t ANewWidth);
  static void EnlargeProportionallyAverageWidth(TdxTableGrid& AGrid, int32_t AStartIndex, int32_t AEndIndex,
                                                int32_t ANewWidth);
  // Every column at least its minimum, shrinking the others as the compress rules say.
  static void CompressToWidth(TdxTableGrid& AGrid, int32_t AWidth);
  static void EnlargeToWidth(TdxTableGrid& AGrid, int32_t AWidth);
};
