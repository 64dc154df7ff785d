#pragma once

#include <cstdint>
#include <memory>

class TdxHorizontalCellBordersInfoList;
struct TdxHorizontalCellBordersInfo;
class TdxTable;
class TdxTablesControllerTableState;

// How far the text of the cells below a row separator stays from it: the widths of the borders
// along the separator, the cells' top margins and the rows' cell spacing. Separator 0 lies above
// the first row, separator n (the row count) below the last one.
class TdxBottomTextIndentCalculatorBase {
 public:
  virtual ~TdxBottomTextIndentCalculatorBase() = default;
  TdxBottomTextIndentCalculatorBase(const TdxBottomTextIndentCalculatorBase&) = delete;
  TdxBottomTextIndentCalculatorBase& operator=(const TdxBottomTextIndentCalculatorBase&) = delete;

  // The calculator for separator ARowSeparatorIndex of a table with rows: with cell spacing the
  // separator is a gap between two rows, without it a line shared by both.
  static std::unique_ptr<TdxBottomTextIndentCalculatorBase> CreateCalculator(
      const TdxTablesControllerTableState& AState, TdxTable* ATable, int32_t ARowSeparatorIndex);

  int32_t RowIndex() const { return FRowIndex; }
  int32_t RowSeparatorIndex() const { return FRowSeparatorIndex; }
  // The indent in layout units; ABordersInfo receives the border segments examined (none with
  // cell spacing).
  int32_t CalculateBottomTextIndent(std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABordersInfo) const;

 protected:
  TdxBottomTextIndentCalculatorBase(const TdxTablesControllerTableState& AState, TdxTable* ATable,
                                    int32_t ARowSeparatorIndex, int32_t ARowIndex)
      : FRowIndex(ARowIndex), FRowSeparatorIndex(ARowSeparatorIndex), FState(AState), FTable(ATable) {}
  // In model units.
  virtual int64_t CalculateBottomTextIndentCore(
      std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABordersInfo) const = 0;

  int32_t FRowIndex;
  int32_t FRowSeparatorIndex;
  const TdxTablesControllerTableState& FState;
  TdxTable* FTable;  // not owned
};

// A separator without cell spacing: the largest border width plus the top margin of the cell
// below it, over the segments along the separator that have a border.
class TdxNoSpacingBottomTextIndentCalculator : public TdxBottomTextIndentCalculatorBase {
 public:
  using TdxBottomTextIndentCalculatorBase::TdxBottomTextIndentCalculatorBase;

 protected:
  int64_t CalculateBottomTextIndentCore(
      std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABordersInfo) const override;
  // The segments along the top of row FRowIndex.
  virtual std::unique_ptr<TdxHorizontalCellBordersInfoList> GetBordersInfo() const;
  virtual int64_t GetBorderIndent(const TdxHorizontalCellBordersInfo& AInfo) const;
};

// The separator below the last row: only the bottom border of the cell above it counts.
class TdxNoSpacingLastAnchorBottomTextIndentCalculator : public TdxNoSpacingBottomTextIndentCalculator {
 public:
  using TdxNoSpacingBottomTextIndentCalculator::TdxNoSpacingBottomTextIndentCalculator;

 protected:
  std::unique_ptr<TdxHorizontalCellBordersInfoList> GetBordersInfo() const override;
  int64_t GetBorderIndent(const TdxHorizontalCellBordersInfo& AInfo) const override;
};

// A separator with cell spacing: the bottom border of the row above, the top border and margin of
// the row below, and the spacing between them.
class TdxSpacingBottomTextIndentCalculator : public TdxBottomTextIndentCalculatorBase {
 public:
  using TdxBottomTextIndentCalculatorBase::TdxBottomTextIndentCalculatorBase;

 protected:
  int64_t CalculateBottomTextIndentCore(
      std::unique_ptr<TdxHorizontalCellBordersInfoList>& ABordersInfo) const override;
  // The widest bottom border of row ARowIndex; above the first row, the table's top border.
  virtual int64_t GetRowBottomBorderWidth(int32_t ARowIndex) const;
  // The largest top border plus top margin of the cells of row ARowIndex; below the last row, the
  // table's bottom border.
  virtual int64_t GetRowTopBorderIndent(int32_t ARowIndex) const;
};
