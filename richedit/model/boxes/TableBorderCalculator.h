#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/formatting/BorderInfo.h"

class TdxBorderBase;
class TdxTable;
class TdxTableRow;
class TdxTableCell;

using TdxTableCellList = std::vector<TdxTableCell*>;

// The line structure of one border line style: the edges of its lines and gaps across the
// border, in units of the style's own (even entries start a line, odd ones end it).
struct TdxTableBorderInfo {
  int32_t FWidthDivider = 1;
  int32_t FWidthMultiplier = 0;
  std::vector<int32_t> CompoundArray;
  std::vector<float> DrawingCompoundArray;  // the edges as fractions of the whole width
  int32_t LineCount = 0;

  static TdxTableBorderInfo Create(std::vector<int32_t> ACompoundArray, int32_t AWidthDivider);
  // The width the border's lines and gaps take for a nominal width; -1 without a divider.
  int32_t GetActualWidth(int32_t ABorderWidth) const;
};

// Resolves which of two borders on one line is drawn, and how wide a border is drawn.
class TdxTableBorderCalculator {
 public:
  // Art borders count as Single; Nil, None and Disabled stay as they are.
  static TdxBorderLineStyle EffectiveStyle(TdxBorderLineStyle AStyle);
  // The line structure of a style; nullptr for Nil, None and Disabled.
  static const TdxTableBorderInfo* FindInfo(TdxBorderLineStyle AStyle);

  int32_t GetActualWidth(TdxBorderLineStyle AStyle, int32_t AWidth) const;
  int32_t GetActualWidth(const TdxBorderInfo* ABorder) const;
  int32_t GetActualWidth(const TdxBorderBase* ABorder) const;
  int32_t GetLineCount(const TdxBorderInfo* ABorder) const;
  std::vector<float> GetDrawingCompoundArray(TdxBorderLineStyle ABorderLineStyle) const;
  std::vector<float> GetDrawingCompoundArray(const TdxBorderInfo* ABorder) const;
  std::vector<float> GetDrawingCompoundArray(const TdxBorderBase* ABorder) const;
  // The drawing array cut to two edges per line: a style may list more edges than it has lines
  // (the embossed styles end on their total width), and whoever draws the lines pairs the edges
  // by line count.
  std::vector<float> GetDrawingLineEdges(const TdxBorderInfo* ABorder) const;
  // The heavier border wins: style value times line count; Disabled outweighs everything.
  static int64_t Weight(const TdxBorderInfo& ABorder);
  // The border drawn where two borders meet on one line (either may be nullptr).
  const TdxBorderInfo* GetVerticalBorderSource(const TdxTable* ATable, const TdxBorderInfo* AFirstCellBorder,
                                               const TdxBorderInfo* ASecondCellBorder) const;
  bool IsVisuallyAdjacentBorder(const TdxBorderInfo* ABorder1, const TdxBorderInfo* ABorder2,
                                bool ASameDirection) const;
};

// Finds cells by grid column and the widths of a cell's vertical borders.
class TdxTableCellVerticalBorderCalculator {
 public:
  explicit TdxTableCellVerticalBorderCalculator(TdxTable* ATable) : FTable(ATable) {}

  // With ALayoutIndex the layout's grid values are used, otherwise the model's.
  static int32_t GetStartColumnIndex(const TdxTableCell* ACell, bool ALayoutIndex);
  static TdxTableCell* GetCellByColumnIndex(const TdxTableRow* ARow, int32_t AStartColumnIndex);
  static TdxTableCell* GetCellByEndColumnIndex(const TdxTableRow* ARow, int32_t AEndColumnIndex);
  static TdxTableCell* GetCellByStartColumnIndex(const TdxTableRow* ARow, int32_t AStartColumnIndex,
                                                 bool ALayoutIndex);
  static std::unique_ptr<TdxTableCellList> GetCellsByIntervalColumnIndex(const TdxTableRow* ARow,
                                                                         int32_t AStartColumnIndex,
                                                                         int32_t AEndColumnIndex);
  static std::unique_ptr<TdxTableCellList> GetVerticalSpanCells(TdxTableCell* ACell, bool ALayoutIndex);
  static std::unique_ptr<TdxTableCellList> GetVerticalSpanCells(TdxTableCell* ACell,
                                                                int32_t AStartColumnIndex, bool ALayoutIndex);

  int32_t GetLeftBorderWidth(const TdxTableBorderCalculator& ABorderCalculator, TdxTableCell* ACell,
                             bool ALayoutIndex) const;
  int32_t GetRightBorderWidth(const TdxTableBorderCalculator& ABorderCalculator, TdxTableCell* ACell) const;

  // The border that wins on a cell's left (right) edge against its neighbour in the row.
  static const TdxBorderInfo* LeftBorderSource(const TdxTableBorderCalculator& ABorderCalculator,
                                               const TdxTableCell* ACell);
  static const TdxBorderInfo* RightBorderSource(const TdxTableBorderCalculator& ABorderCalculator,
                                                const TdxTableCell* ACell);

 private:
  TdxTable* FTable;  // not owned
};
