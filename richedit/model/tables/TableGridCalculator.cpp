/*
 * Computes the column widths of a table from the preferred widths and measured contents of its
 * cells. The rows' intervals are merged into one list, percents are resolved to layout units, and
 * the columns then get their bounds, are fitted to the table width and have narrow columns raised
 * to their margins. The steps share the grid's columns and FFlex, so their order in
 * CalculateTableGrid matters. Sharing loops mostly lower the amount and the weight left together,
 * so that rounding losses pass on to the next column. The result is either kept in the table or
 * handed to the caller.
 */
#include "richedit/model/tables/TableGridCalculator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Math.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableWidthsCalculator.h"
#include "richedit/model/utils/UnitConverter.h"

// Widths are summed and multiplied in 64 bits: callers pass 2147483647 as the widest table.
namespace {

using TGridWide = int64_t;

int32_t GridColumnCount(const TdxTableGrid& AGrid) { return AGrid.Columns().Count(); }

// Expects an index the column list accepts; the pointer it returns is used without a test.
TdxTableGridColumn& GridColumn(const TdxTableGrid& AGrid, int32_t AIndex) { return *AGrid.GetColumn(AIndex); }

// Both ends are included, and a last index below the first gives 0, so an empty grid with last
// index -1 sums to nothing.
template <typename F>
TGridWide GridSum(const TdxTableGrid& AGrid, int32_t AFirst, int32_t ALast, F AValue) {
  TGridWide sum = 0;
  for (int32_t i = AFirst; i <= ALast; ++i) sum += AValue(GridColumn(AGrid, i));
  return sum;
}

// Two intervals of one span as one: the larger width of one type; a percent gives way to a real
// width; a model width to a not-set one.
TdxTableGridInterval CombineGridIntervals(const TdxTableGridInterval& A, const TdxTableGridInterval& B) {
  using T = TdxTableGridIntervalType;
  // The callers pair intervals of equal span, so the span of A stands for both.
  const int32_t span = A.ColSpan();
  if (A.IntervalType() == B.IntervalType())
    return TdxTableGridInterval::Create(std::max(A.Width(), B.Width()), span, A.IntervalType());
  // The percent gives way even when it would come out wider: 2500 against 300 units becomes 300
  // units. Against a width of 0, which a not-set interval has, the percent stays.
  if (A.IntervalType() == T::PercentBased)
    return B.Width() > 0 ? TdxTableGridInterval::Create(B.Width(), span, B.IntervalType()) : A;
  if (B.IntervalType() == T::PercentBased)
    return A.Width() > 0 ? A : TdxTableGridInterval::Create(B.Width(), span, B.IntervalType());
  // One side is ModelUnit and the other NotSet here, since equal types and percents were dealt
  // with above.
  const TdxTableGridInterval& model = A.IntervalType() == T::ModelUnit ? A : B;
  return TdxTableGridInterval::Create(model.Width(), span, T::ModelUnit);
}

// Appends the pieces of the longer side's current interval, cut by the shorter side's intervals.
void SplitLongerGridInterval(TdxTableGridIntervalIterator& ALonger, TdxTableGridIntervalIterator& AShorter,
                             TdxTableGridIntervalList& AResult) {
  // Both iterators must stand on an interval, and that of ALonger must have the larger span. The
  // cuts are made on this copy first, because the pieces may still change before ALonger itself is
  // advanced.
  TdxTableGridInterval rest = *ALonger.CurrentInterval();
  TdxTableGridIntervalList pieces;
  int32_t notSet = 0;
  // Takes whole intervals of the shorter side while they fit. Against 4 columns, the spans 1, 1, 3
  // give two pieces and leave 2 columns; the 3 then becomes the longer side in the next round of
  // MergeIntervals.
  do {
    const TdxTableGridInterval piece = *AShorter.CurrentInterval();
    if (piece.IntervalType() == TdxTableGridIntervalType::NotSet) ++notSet;
    pieces.push_back(piece);
    AShorter.Advance(piece);
    rest = TdxTableGridIntervalIterator::SubstructIntervals(rest, piece, ALonger.PercentBaseWidth(),
                                                            AShorter.PercentBaseWidth());
  } while (rest.ColSpan() > 0 && !AShorter.EndOfIntervals() &&
           AShorter.CurrentInterval()->ColSpan() <= rest.ColSpan());
  // Width that the sized pieces did not use goes in equal parts to the pieces without one. For 3
  // columns of 900 cut by 300, not set, not set, the rest is 600 and both get 300. The remainder
  // of the division is dropped.
  if (rest.IntervalType() == TdxTableGridIntervalType::ModelUnit && notSet > 0)
    for (TdxTableGridInterval& piece : pieces)
      if (piece.IntervalType() == TdxTableGridIntervalType::NotSet)
        piece = TdxTableGridInterval::Create(rest.Width() > 0 ? rest.Width() / notSet : 0, piece.ColSpan(),
                                             TdxTableGridIntervalType::ModelUnit);
  for (const TdxTableGridInterval& piece : pieces) {
    if (ALonger.EndOfIntervals()) {
      AResult.push_back(piece);
      continue;
    }
    const TdxTableGridInterval current = *ALonger.CurrentInterval();
    // While more than one column is left the piece is taken as it is; the piece that meets the
    // last column is combined with what remains, so the longer width is not lost. For 2 columns of
    // 1000 cut by 300 and 400, the first gives 300, the rest is 700, and the second gives the
    // larger of 700 and 400.
    AResult.push_back(current.ColSpan() > 1 ? piece : CombineGridIntervals(current, piece));
    ALonger.Advance(piece);
  }
}

// The widths of a table's cells for one percent base, by row and index in the row: a cell
// continuing a vertical merge has those of the merge's first cell, which is measured once however
// many rows the merge spans.
class TCellWidths {
 public:
  TCellWidths(TdxTableWidthsCalculatorBase& ACalculator, const TdxTable& ATable, int32_t APercentBaseWidth,
              bool ASimpleView)
      : FCalculator(ACalculator),
        FFirsts(ATable.GetFirstCellsInVerticalMergingGroups()),
        FPercentBaseWidth(APercentBaseWidth),
        FSimpleView(ASimpleView) {}

  TdxWidthsInfo Get(int32_t ARowIndex, int32_t ACellIndex, TdxTableCell* ACell) {
    TdxTableCell* first = FFirsts[static_cast<size_t>(ARowIndex)][static_cast<size_t>(ACellIndex)];
    // A cell that is its own first cell and starts no merge has no other cell to share its widths
    // with, so the result is not stored.
    if (first == ACell && ACell->VerticalMerging() != TdxMergingState::Restart)
      return FCalculator.CalculateCellWidths(ACell, first, FPercentBaseWidth, FSimpleView);
    // Without a first cell the cell is its own key, so it cannot take the widths of another merge.
    const TdxTableCell* key = first != nullptr ? first : ACell;
    if (const auto found = FMeasured.find(key); found != FMeasured.end()) return found->second;
    const TdxWidthsInfo widths =
        FCalculator.CalculateCellWidths(ACell, first, FPercentBaseWidth, FSimpleView);
    FMeasured.emplace(key, widths);
    return widths;
  }

 private:
  TdxTableWidthsCalculatorBase& FCalculator;
  std::vector<std::vector<TdxTableCell*>> FFirsts;
  // The key holds no percent base, so one object serves one base: CalculateAutoWidthPercentBase
  // and CalculateColumnBounds build their own.
  std::unordered_map<const TdxTableCell*, TdxWidthsInfo> FMeasured;  // the first cells of merges
  int32_t FPercentBaseWidth;
  bool FSimpleView;
};

}  // namespace

TdxTableGridCalculator::TdxTableGridCalculator(TdxTableWidthsCalculatorBase* ATableWidthsCalculator,
                                               int32_t AMaxTableWidth, bool AAllowTablesToExtendIntoMargins,
                                               bool ASimpleView)
    : FConverter(ATableWidthsCalculator ? ATableWidthsCalculator->Converter() : nullptr),
      FMaxTableWidth(AMaxTableWidth),
      FTableWidthsCalculator(ATableWidthsCalculator),
      FAllowTablesToExtendIntoMargins(AAllowTablesToExtendIntoMargins),
      FSimpleView(ASimpleView) {}

// Without a converter the model value is taken as a layout value.
int32_t TdxTableGridCalculator::ToLayoutUnits(int32_t AModelValue) const {
  // Held to the layout's lengths: the grid's columns are summed into the table's width.
  return LayoutLength(FConverter ? FConverter->ToLayoutUnits(AModelValue) : AModelValue);
}

TdxTableGridInterval TdxTableGridCalculator::CreateInterval(const TdxWidthUnit& AWidth,
                                                            int32_t AColumnSpan) const {
  // A span below 1 would never be consumed; a cell always covers at least one column.
  const int32_t span = std::max(1, AColumnSpan);
  switch (AWidth.Type()) {
    case TdxWidthUnitType::ModelUnits:
      return TdxTableGridInterval::Create(ToLayoutUnits(AWidth.Value()), span,
                                          TdxTableGridIntervalType::ModelUnit);
    case TdxWidthUnitType::FiftiethsOfPercent:
      return TdxTableGridInterval::Create(AWidth.Value(), span, TdxTableGridIntervalType::PercentBased);
    // Other types carry no usable width: their value is dropped, and the interval counts columns
    // only.
    default:
      return TdxTableGridInterval::Create(0, span, TdxTableGridIntervalType::NotSet);
  }
}

// Lists the row from left to right with no gaps, since MergeIntervals lines rows up by their spans
// alone and a left-out interval would shift what follows it.
TdxTableGridIntervalList TdxTableGridCalculator::CreateIntervals(const TdxTableRow& ARow) {
  TdxTableGridIntervalList result;
  // The test is needed because CreateInterval raises a span of 0 to 1, which would add a column
  // the row does not have.
  if (ARow.GridBefore() > 0) result.push_back(CreateInterval(ARow.WidthBefore(), ARow.GridBefore()));
  for (const TdxTableCell* cell : *ARow.Cells())
    result.push_back(CreateInterval(cell->PreferredWidth(), cell->ColumnSpan()));
  if (ARow.GridAfter() > 0) result.push_back(CreateInterval(ARow.WidthAfter(), ARow.GridAfter()));
  return result;
}

TdxTableGridIntervalList TdxTableGridCalculator::MergeIntervals(TdxTableGridIntervalList AIntervals1,
                                                                TdxTableGridIntervalList AIntervals2,
                                                                int32_t APercentBaseWidth) {
  // Walks both lists side by side, so that every boundary between intervals of either row becomes
  // a boundary in the result. One interval of 2 columns and 1000 against two single columns of 300
  // and 400 gives 300 and 700.
  TdxTableGridIntervalIterator first(std::move(AIntervals1), APercentBaseWidth);
  TdxTableGridIntervalIterator second(std::move(AIntervals2), APercentBaseWidth);
  TdxTableGridIntervalList result;
  while (!first.EndOfIntervals() && !second.EndOfIntervals()) {
    // Copies, because the Advance calls below replace the interval the iterators hold.
    const TdxTableGridInterval a = *first.CurrentInterval(), b = *second.CurrentInterval();
    if (a.ColSpan() > b.ColSpan()) {
      SplitLongerGridInterval(first, second, result);
    } else if (b.ColSpan() > a.ColSpan()) {
      SplitLongerGridInterval(second, first, result);
    } else {
      // The combined interval has the span of both sides, so the two Advance calls move on to the
      // next interval and cut nothing.
      const TdxTableGridInterval combined = CombineGridIntervals(a, b);
      result.push_back(combined);
      second.Advance(combined);
      first.Advance(combined);
    }
  }
  // At least one side has ended here. What the other still holds, a rest already cut included, is
  // appended unchanged, so the longest row sets the number of columns.
  for (TdxTableGridIntervalIterator* rest : {&first, &second})
    while (!rest->EndOfIntervals()) {
      const TdxTableGridInterval current = *rest->CurrentInterval();
      result.push_back(current);
      rest->Advance(current);
    }
  return result;
}

TdxTableGridIntervalList TdxTableGridCalculator::CalculateGridIntervals(const TdxTable* ATable,
                                                                        int32_t APercentBaseWidth) {
  TdxTableGridIntervalList result;
  bool first = true;
  // Folds the rows from the top, merging each into the result so far. A table without rows gives
  // an empty list.
  for (const TdxTableRow* row : *ATable->Rows()) {
    // The first row is taken as it is. The base matters only where a percent and a model width are
    // cut from one another.
    result = first ? CreateIntervals(*row)
                   : MergeIntervals(std::move(result), CreateIntervals(*row), APercentBaseWidth);
    first = false;
  }
  return result;
}

int32_t TdxTableGridCalculator::CalculateAutoWidthPercentBase(const TdxTable& ATable,
                                                              const TdxTableGridIntervalList& AIntervals,
                                                              int32_t APercentBaseWidth) {
  // Finds the width of which the percents are a part when the table has none of its own. Not-set
  // intervals have width 0 and add nothing to the second sum.
  TGridWide percents = 0, others = 0;
  for (const TdxTableGridInterval& interval : AIntervals)
    (interval.IntervalType() == TdxTableGridIntervalType::PercentBased ? percents : others) +=
        interval.Width();
  // With real widths present, or no percents, the sums suffice and no cell has to be measured.
  if (percents == 0 || others >= 1) {
    TGridWide base = APercentBaseWidth;
    // The real widths fill what the percents leave. With others 3000 and percents 2000, the 3000
    // are three fifths, and the base is 3000 * 5000 / 3000 = 5000. Percents of 5000 or more leave
    // no part for them, and the given base stays, which also avoids a division by zero.
    if (percents < 1)
      base = others;
    else if (5000 - percents >= 1)
      base = others * 5000 / (5000 - percents);
    return platform::SaturateToInt32(std::min<TGridWide>(base, APercentBaseWidth));
  }
  TGridWide widest = 0;
  TCellWidths cellWidths(*FTableWidthsCalculator, ATable, APercentBaseWidth, FSimpleView);
  for (int32_t r = 0; r < ATable.Rows()->Count(); ++r) {
    const TdxTableRow* row = ATable.Rows()->Items(r);
    TGridWide column = row->GridBefore();
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      TdxTableCell* cell = row->Cells()->Items(c);
      // AIntervals must have one entry per grid column, because it is indexed by column. A row
      // that runs past the grid ends in this exception.
      if (column < 0 || column >= static_cast<TGridWide>(AIntervals.size()))
        throw platform::ArgumentOutOfRangeException(u"Argument out of range");
      const TdxTableGridInterval& interval = AIntervals[static_cast<size_t>(column)];
      // The interval of the cell's first column stands for the cell, whatever its span.
      if (interval.IntervalType() == TdxTableGridIntervalType::PercentBased) {
        const TdxWidthsInfo widths = cellWidths.Get(r, c, cell);
        widest = std::max<TGridWide>(widest, widths.FMaxWidth);
        // The base must be wide enough for the cell's percent of it to hold its minimum: a minimum
        // of 400 at 1000 needs 400 * 5000 / 1000 = 2000.
        if (interval.Width() > 0)
          widest =
              std::max<TGridWide>(widest, static_cast<TGridWide>(widths.FMinWidth) * 5000 / interval.Width());
      }
      // The same lower limit of 1 as in CreateInterval, so that cells and intervals count columns
      // alike.
      column += std::max(1, cell->ColumnSpan());
    }
  }
  // Scales up when the percents do not reach 5000: a widest value of 2000 with percents of 2500
  // gives 4000. The limit is applied before the scaling. Percents cannot be 0 here, as that case
  // returned above.
  return platform::SaturateToInt32(std::min<TGridWide>(APercentBaseWidth, widest) * 5000 / percents);
}

void TdxTableGridCalculator::ResolvePercents(TdxTableGridIntervalList& AIntervals,
                                             int32_t APercentBaseWidth) {
  using T = TdxTableGridIntervalType;
  TGridWide percents = 0, models = 0;
  int32_t notSet = 0;
  for (TdxTableGridInterval& interval : AIntervals) {
    if (interval.IntervalType() == T::PercentBased) {
      percents += interval.Width();
      // Percents beyond 5000 in total are trimmed in column order: after 3000, a second 3000
      // brings the sum to 6000 and is cut to 2000, and one further on would drop to 0.
      if (percents > 5000)
        interval.FWidth =
            platform::SaturateToInt32(std::max<TGridWide>(0, TGridWide{interval.Width()} + 5000 - percents));
    } else if (interval.IntervalType() == T::ModelUnit) {
      models += interval.Width();
    } else {
      ++notSet;
    }
  }
  // Set ahead of the early return, as FlexibleShrink reads it later for tables without percents
  // too. One model width above 0 turns that shrinking off.
  FFlex = models == 0;
  // Intervals that are not set, or percents of 0, keep width 0 here; the measured cells give those
  // columns their size.
  if (percents == 0) return;
  TGridWide rest = std::max<TGridWide>(0, APercentBaseWidth - models);
  // Columns without a width share the free percents evenly and are then resolved like the others:
  // with 2000 taken and two of them, both get 1500. Without free percents or room left they stay
  // not set.
  if (rest > 0 && notSet > 0 && 5000 - percents > 0) {
    TGridWide free = 5000 - percents;
    int32_t count = notSet;
    for (TdxTableGridInterval& interval : AIntervals)
      if (interval.IntervalType() == T::NotSet) {
        // Dividing by the number still to serve spreads the remainder: 100 over three gives 33, 33
        // and 34.
        const TGridWide share = free / count--;
        interval = TdxTableGridInterval::Create(platform::SaturateToInt32(share), interval.ColSpan(),
                                                T::PercentBased);
        free -= share;
      }
    percents = 5000;
  }
  // Shares the room by percent, lowering room and percents together. For 1001 units and two
  // columns of 2500, the first gets 500, and the second gets the remaining 501 of the remaining
  // 2500.
  for (TdxTableGridInterval& interval : AIntervals) {
    if (interval.IntervalType() != T::PercentBased) continue;
    const TGridWide share = percents > 0 ? rest * interval.Width() / percents : 0;
    percents -= interval.Width();
    // A share of 0 is raised to 1, because CalculateColumnBounds takes a column width of 0 to mean
    // that none was given.
    interval = TdxTableGridInterval::Create(share > 0 ? platform::SaturateToInt32(share) : 1,
                                            interval.ColSpan(), T::ModelUnit);
    rest -= share;
  }
}

namespace {

// One interval per grid column: the cells count their columns by their spans, and a table whose
// spans were never reduced (a reader's table whose cells all span two columns, say) leaves
// intervals of several columns that no row divides. Such an interval is shared out evenly over
// its columns, the last taking the remainder.
TdxTableGridIntervalList OneIntervalPerColumn(const TdxTableGridIntervalList& AIntervals) {
  TdxTableGridIntervalList result;
  result.reserve(AIntervals.size());
  for (const TdxTableGridInterval& interval : AIntervals) {
    const int32_t span = std::max(1, interval.ColSpan());
    if (span == 1) {
      result.push_back(interval);
      continue;
    }
    const int32_t part = interval.Width() / span;
    for (int32_t k = 0; k < span; ++k) {
      // Width 1000 over 3 columns becomes 333, 333 and 334, which keeps the sum. The type is kept
      // as well, so percents are divided in the same way.
      const int32_t width = k == span - 1 ? interval.Width() - part * (span - 1) : part;
      result.push_back(TdxTableGridInterval::Create(width, 1, interval.IntervalType()));
    }
  }
  return result;
}

}  // namespace

TdxTableGrid* TdxTableGridCalculator::CalculateTableGrid(TdxTable* ATable, int32_t APercentBaseWidth,
                                                         std::unique_ptr<TdxTableGrid>& AOwnedGrid) {
  // Ends a grid left here by an earlier call, so pointers into it must no longer be used.
  // AOwnedGrid stays empty when the table's kept layout info owns the result; otherwise the caller
  // must keep it as long as it uses the returned pointer.
  AOwnedGrid.reset();
  // Both tests have to pass: the widths calculator decides whether the kept info may be used by it
  // at all, and CanUseTableGrid whether the inputs are the same.
  if (TdxTableLayoutInfo* cached = ATable->CachedTableLayoutInfo())
    if (FTableWidthsCalculator->CanUseCachedTableLayoutInfo(*cached) &&
        cached->CanUseTableGrid(FMaxTableWidth, FAllowTablesToExtendIntoMargins, FSimpleView,
                                APercentBaseWidth))
      return cached->TableGrid();
  // Split to single columns first, since the steps below find an interval or a column by its grid
  // column index.
  TdxTableGridIntervalList intervals =
      OneIntervalPerColumn(CalculateGridIntervals(ATable, APercentBaseWidth));
  int32_t percentBase = APercentBaseWidth;
  // Needs the intervals before ResolvePercents, which turns their percents into layout units.
  if (ATable->GetActualPreferredWidth()->Type() == TdxWidthUnitType::Auto)
    percentBase = CalculateAutoWidthPercentBase(*ATable, intervals, APercentBaseWidth);
  ResolvePercents(intervals, percentBase);
  auto grid = std::make_unique<TdxTableGrid>(intervals);
  intervals.clear();
  // Must come before the fitting, which starts from the widths and bounds set here.
  CalculateColumnBounds(*ATable, *grid, percentBase);
  FitToTableWidth(*ATable, *grid, percentBase);
  const std::unique_ptr<TdxWidthUnitInfo> preferred = ATable->GetActualPreferredWidth();
  // A fixed layout with a width of its own is brought to that width once more, because the fitting
  // before it stops at the columns' minimums and this step can go below them.
  if (preferred->Type() == TdxWidthUnitType::ModelUnits && preferred->Value() > 0 &&
      ATable->TableLayout() == TdxRichEditTableLayoutType::Fixed && GridColumnCount(*grid) > 0)
    TdxAutofitTableLayoutCalculator::CompressTableGrid(*grid, 0, GridColumnCount(*grid) - 1,
                                                       ToLayoutUnits(preferred->Value()));
  // Runs last because it compares the fitted widths with the margins; a later fitting could push
  // columns below them again.
  ApplyCompressStep(*ATable, *grid);
  // A null result must leave the grid in place, as it goes to AOwnedGrid below. The info gets the
  // caller's percent base and not percentBase, because later calls are compared with the caller's
  // value.
  if (std::unique_ptr<TdxTableLayoutInfo> info = FTableWidthsCalculator->CreateTableLayoutInfo(
          grid, FMaxTableWidth, FAllowTablesToExtendIntoMargins, FSimpleView, APercentBaseWidth)) {
    // Read before the move, after which info is empty.
    TdxTableGrid* result = info->TableGrid();
    ATable->SetCachedTableLayoutInfo(std::move(info));
    return result;
  }
  AOwnedGrid = std::move(grid);
  return AOwnedGrid.get();
}

namespace {

// One cell as the bounds need it: First and Last are grid columns, both included, and Preferred is
// 0 when the cell asks for no width.
struct TGridCellWidths {
  TdxTableCell* Cell;
  int32_t First;
  int32_t Last;
  TdxWidthsInfo Widths;
  int32_t Preferred;
};

// Raises the minimums of a range so that it can hold a spanning cell. Columns without a preferred
// width go first, and if some columns have no bounds yet, those alone are raised; otherwise the
// shares follow the sum of minimum and maximum.
void SpreadGridMinimum(const TdxTableGrid& AGrid, int32_t AFirst, int32_t ALast, TGridWide AMinimum) {
  bool anyAuto = false;
  int32_t empty = 0;
  TGridWide known = 0, total = 0;
  std::vector<bool> isEmpty;
  for (int32_t i = AFirst; i <= ALast; ++i) {
    const TdxTableGridColumn& column = GridColumn(AGrid, i);
    anyAuto = anyAuto || column.PreferredWidth() == 0;
    isEmpty.push_back(column.MinWidth() == 0 && column.MaxWidth() == 0);
    if (isEmpty.back())
      ++empty;
    else
      known += column.MinWidth();
    total += static_cast<TGridWide>(column.MaxWidth()) + column.MinWidth();
  }
  TGridWide divisor = total;
  // With columns still without bounds, only what the known minimums do not cover is handed out,
  // with equal weights in place of proportional ones.
  if (total == 0 || empty > 0) {
    divisor = ALast - AFirst + 1;
    AMinimum -= known;
  }
  // From the last column to the first: for a minimum of 300 and weights 100 and 200, the last gets
  // 300 * 200 / 300 = 200 and the first the remaining 100.
  for (int32_t i = ALast; i >= AFirst; --i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    if ((anyAuto && column.PreferredWidth() != 0) || (empty > 0 && !isEmpty[static_cast<size_t>(i - AFirst)]))
      continue;
    const TGridWide weight =
        total != 0 && empty == 0 ? static_cast<TGridWide>(column.MinWidth()) + column.MaxWidth() : 1;
    const TGridWide share = divisor > 0 ? AMinimum * weight / divisor : 0;
    // A share below the present minimum changes nothing, and the maximum is then lifted so that it
    // does not fall under the minimum.
    column.SetMinWidth(std::max(column.MinWidth(), platform::SaturateToInt32(share)));
    column.SetMaxWidth(std::max(column.MaxWidth(), column.MinWidth()));
    divisor -= weight;
    AMinimum -= share;
  }
}

// Stretches the maximums of a range in proportion to their present size: for a target of 600,
// maximums of 100 and 200 become 200 and 400.
void SpreadGridMaximum(const TdxTableGrid& AGrid, int32_t AFirst, int32_t ALast, TGridWide ATarget) {
  bool anyAuto = false;
  for (int32_t i = AFirst; i <= ALast; ++i) anyAuto = anyAuto || GridColumn(AGrid, i).PreferredWidth() == 0;
  TGridWide current = GridSum(AGrid, AFirst, ALast, [](const TdxTableGridColumn& C) { return C.MaxWidth(); });
  for (int32_t i = ALast; i >= AFirst; --i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    // A column with a preferred width keeps its maximum as long as another in the range has none
    // to keep.
    if (anyAuto && column.PreferredWidth() != 0) continue;
    const TGridWide old = column.MaxWidth();
    const TGridWide share = current != 0 ? ATarget * old / current : 0;
    // At least 1, since a column whose minimum and maximum are both 0 counts as empty.
    column.SetMaxWidth(share > 0 ? platform::SaturateToInt32(share) : 1);
    current = std::max<TGridWide>(0, current - old);
    ATarget = std::max<TGridWide>(0, ATarget - share);
  }
}

// Adds the missing margins to a range, in proportion to those it has or evenly if it has none.
// Margins of 10 and 30 with 80 required lack 40: the last grows by 30 to 60, the first by 10 to
// 20. Nothing is taken away when the margins already suffice.
void SpreadGridMargins(const TdxTableGrid& AGrid, int32_t AFirst, int32_t ALast, TGridWide AMargins) {
  TGridWide unvisited =
      GridSum(AGrid, AFirst, ALast, [](const TdxTableGridColumn& C) { return C.TotalHorizontalMargins(); });
  // Kept beside unvisited, which falls to 0 along the way, to tell a range without margins from
  // one already served.
  const TGridWide current = unvisited;
  TGridWide need = AMargins - current;
  TGridWide columns = ALast - AFirst + 1;
  for (int32_t i = ALast; i >= AFirst && need > 0; --i, --columns) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    const TGridWide own = column.TotalHorizontalMargins();
    // The even share divides by the number of columns left, so the first column, visited last,
    // receives the whole remainder.
    const TGridWide share = current != 0 && unvisited != 0 ? need * own / unvisited : need / columns;
    column.SetTotalHorizontalMargins(platform::SaturateToInt32(own + share));
    need -= share;
    unvisited -= own;
  }
}

}  // namespace

// Works in passes: it gathers the cells, applies those of one column, fills columns no such cell
// covered, then spreads spanning cells over what is still lacking. Spanning cells must come late,
// because they add only what the single columns do not provide.
void TdxTableGridCalculator::CalculateColumnBounds(const TdxTable& ATable, TdxTableGrid& AGrid,
                                                   int32_t APercentBaseWidth) {
  std::vector<TGridCellWidths> cells;
  TCellWidths cellWidths(*FTableWidthsCalculator, ATable, APercentBaseWidth, FSimpleView);
  for (int32_t r = 0; r < ATable.Rows()->Count(); ++r) {
    const TdxTableRow* row = ATable.Rows()->Items(r);
    TGridWide column = row->GridBefore();
    for (int32_t c = 0; c < row->Cells()->Count(); ++c) {
      TdxTableCell* cell = row->Cells()->Items(c);
      const TGridWide last = column + std::max(1, cell->ColumnSpan()) - 1;
      // Past the grid only in a table that is not normalised: the column list refuses the index.
      GridColumn(AGrid, platform::SaturateToInt32(last));
      const TdxWidthUnit& preferred = cell->PreferredWidth();
      // Stays 0 for a cell without a width in units or percent. A percent is taken of the base:
      // 2500 of 8000 gives 4000.
      int32_t preferredWidth = 0;
      if (preferred.Type() == TdxWidthUnitType::ModelUnits)
        preferredWidth = ToLayoutUnits(preferred.Value());
      else if (preferred.Type() == TdxWidthUnitType::FiftiethsOfPercent)
        preferredWidth =
            platform::SaturateToInt32(static_cast<TGridWide>(APercentBaseWidth) * preferred.Value() / 5000);
      cells.push_back({cell, platform::SaturateToInt32(column), platform::SaturateToInt32(last),
                       cellWidths.Get(r, c, cell), preferredWidth});
      column = last + 1;
    }
  }
  for (const TGridCellWidths& item : cells) {
    if (item.First != item.Last) continue;
    TdxTableGridColumn& column = GridColumn(AGrid, item.First);
    // At least 1, so that a covered column cannot be mistaken below for one without bounds.
    const int32_t mn = std::max(item.Widths.FMinWidth, 1);
    int32_t mx = std::max(item.Widths.FMaxWidth, 1);
    // The width from the merged intervals replaces the content's maximum, but not below the
    // minimum: a width of 500 with contents from 100 to 800 gives 500.
    if (column.Width() > 0) mx = std::max(column.Width(), mn);
    column.SetMinWidth(std::max(column.MinWidth(), mn));
    column.SetMaxWidth(std::max(column.MaxWidth(), mx));
    column.SetTotalHorizontalMargins(
        std::max(column.TotalHorizontalMargins(), item.Widths.FTotalHorizontalMargins));
    int32_t preferred = item.Preferred;
    const bool noWrap = item.Cell->NoWrap();
    // Text that must not wrap asks for its full width, so without a preferred width the column's
    // maximum so far takes that place.
    if (preferred < 1 && noWrap) preferred = column.MaxWidth();
    if (preferred >= 1) {
      // A cell that may wrap cannot ask for less than its minimum; for a no-wrap cell the given
      // width is kept as it is.
      if (!noWrap) preferred = std::max(preferred, mn);
      column.SetPreferredWidth(std::max(column.PreferredWidth(), preferred));
      // Sets the maximum to the preferred width even if that lowers it, possibly under the
      // minimum; CompressToWidth swaps such a pair. EnlargeToWidth counts on the two being equal
      // when it subtracts one sum from the other.
      column.SetMaxWidth(column.PreferredWidth());
    }
  }
  // Columns touched by no single-column cell take the interval's width for both bounds; if that is
  // 0 too, SpreadGridMinimum finds them empty and serves them first.
  for (int32_t i = 0; i < GridColumnCount(AGrid); ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    if (column.MinWidth() == 0 && column.MaxWidth() == 0) {
      column.SetMinWidth(column.Width());
      column.SetMaxWidth(column.Width());
    }
  }
  for (const TGridCellWidths& item : cells) {
    if (item.First == item.Last) continue;
    const TGridWide mn = std::max(item.Widths.FMinWidth, 1);
    TGridWide target = std::max(item.Widths.FMaxWidth, 1);
    const TGridWide widths =
        GridSum(AGrid, item.First, item.Last, [](const TdxTableGridColumn& C) { return C.Width(); });
    // The column widths outrank the content's maximum, and the cell's own preferred width outranks
    // both, though neither may go under the minimum. Minimum 200, widths 500 and preferred 100
    // give a target of 200.
    if (widths > 0) target = std::max(widths, mn);
    if (item.Preferred > 0) target = std::max<TGridWide>(item.Preferred, mn);
    // Minimums come before maximums, because raising a minimum can lift a maximum, and the sum
    // tested next must include that.
    if (GridSum(AGrid, item.First, item.Last, [](const TdxTableGridColumn& C) { return C.MinWidth(); }) < mn)
      SpreadGridMinimum(AGrid, item.First, item.Last, mn);
    if (GridSum(AGrid, item.First, item.Last, [](const TdxTableGridColumn& C) { return C.MaxWidth(); }) <
        target)
      SpreadGridMaximum(AGrid, item.First, item.Last, target);
    if (GridSum(AGrid, item.First, item.Last, [](const TdxTableGridColumn& C) {
          return C.TotalHorizontalMargins();
        }) < item.Widths.FTotalHorizontalMargins)
      SpreadGridMargins(AGrid, item.First, item.Last, item.Widths.FTotalHorizontalMargins);
  }
  // The maximum becomes the starting width, at least 1, from which the fitting enlarges or
  // compresses.
  for (int32_t i = 0; i < GridColumnCount(AGrid); ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    column.SetMaxWidth(std::max(column.MaxWidth(), 1));
    column.SetWidth(column.MaxWidth());
  }
}

// Chooses how the starting widths are brought to the table's width. An empty grid is left alone,
// since the sums and shares need a column.
void TdxTableGridCalculator::FitToTableWidth(const TdxTable& ATable, TdxTableGrid& AGrid,
                                             int32_t APercentBaseWidth) {
  const int32_t last = GridColumnCount(AGrid) - 1;
  if (last < 0) return;
  const TGridWide total = GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.Width(); });
  const TGridWide minimums =
      GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.MinWidth(); });
  const std::unique_ptr<TdxWidthUnitInfo> preferred = ATable.GetActualPreferredWidth();
  if (preferred->Type() == TdxWidthUnitType::FiftiethsOfPercent ||
      preferred->Type() == TdxWidthUnitType::ModelUnits) {
    const TGridWide width = preferred->Type() == TdxWidthUnitType::ModelUnits
                                ? ToLayoutUnits(preferred->Value())
                                : static_cast<TGridWide>(APercentBaseWidth) * preferred->Value() / 5000;
    // A table wider than its columns grows. Otherwise it is compressed to its preferred width,
    // unless the maximum width lies at or above that and not above the minimums; then the maximum
    // width decides through FitIntoWidth.
    if (width > total)
      TdxAutofitTableLayoutCalculator::EnlargeToWidth(AGrid, platform::SaturateToInt32(width));
    else if (FMaxTableWidth > minimums || FMaxTableWidth < width)
      TdxAutofitTableLayoutCalculator::CompressToWidth(AGrid, platform::SaturateToInt32(width));
    else
      FitIntoWidth(AGrid, FMaxTableWidth);
    return;
  }
  // Without a preferred width, a table that is too wide is cut only for autofit or in the simple
  // view. A fixed one keeps its widths, as FlexibleShrink returns at once for it.
  if (total > FMaxTableWidth && (ATable.TableLayout() == TdxRichEditTableLayoutType::Autofit || FSimpleView))
    FitIntoWidth(AGrid, FMaxTableWidth);
  else
    FlexibleShrink(ATable, AGrid);
}

// Brings the columns to AWidth if their minimums fit. If they do not, the table either stays at
// its minimums and runs into the margins, or its columns go below them.
void TdxTableGridCalculator::FitIntoWidth(TdxTableGrid& AGrid, int32_t AWidth) {
  const int32_t last = GridColumnCount(AGrid) - 1;
  TGridWide minimums = GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.MinWidth(); });
  if (AWidth >= minimums) {
    TdxAutofitTableLayoutCalculator::CompressToWidth(AGrid, AWidth);
  } else if (FAllowTablesToExtendIntoMargins) {
    // Asking for exactly the sum of the minimums makes CompressToWidth set every column to its
    // own.
    TdxAutofitTableLayoutCalculator::CompressToWidth(AGrid, platform::SaturateToInt32(minimums));
  } else {
    TGridWide width = AWidth;
    for (int32_t i = 0; i <= last; ++i) {
      TdxTableGridColumn& column = GridColumn(AGrid, i);
      // Shares by minimum width: for 100 units and minimums of 100 and 300 the columns get 25 and
      // 75. At least 1 is given, so a very small width can be exceeded.
      const TGridWide share =
          minimums != 0 ? std::max<TGridWide>(1, width * column.MinWidth() / minimums) : 1;
      column.SetWidth(platform::SaturateToInt32(share));
      width -= share;
      minimums -= column.MinWidth();
    }
  }
}

// Narrows an autofit table of automatic width whose contents leave room in every cell. FFlex comes
// from ResolvePercents, which must have run for this table.
void TdxTableGridCalculator::FlexibleShrink(const TdxTable& ATable, TdxTableGrid& AGrid) {
  if (ATable.GetActualPreferredWidth()->Type() != TdxWidthUnitType::Auto ||
      ATable.TableLayout() != TdxRichEditTableLayoutType::Autofit || !FFlex)
    return;
  double ratio = 0;
  for (TdxTableRow* row : *ATable.Rows())
    for (TdxTableCell* cell : *row->Cells()) {
      // A continuing cell is passed over, so a merge counts through its first cell alone.
      if (cell->VerticalMerging() == TdxMergingState::Continue) continue;
      const int32_t content = cell->LayoutProperties()->ContentWidthsInfo().MaxWidth();
      const int32_t container = cell->LayoutProperties()->ContainerWidthsInfo().MaxWidth();
      // One cell that fills its container stops the shrinking for the whole table. The test also
      // keeps the division below from meeting a container of 0 when the content is 0.
      if (content >= container) return;
      ratio = std::max(ratio, static_cast<double>(content) / container);
    }
  for (int32_t i = 0; i < GridColumnCount(AGrid); ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    // The fullest cell sets the scale: contents of 200 and 300 in containers of 400 give 0.75, so
    // a column of 400 becomes 300, unless its minimum is larger.
    column.SetWidth(std::max(column.MinWidth(), static_cast<int32_t>(std::trunc(column.Width() * ratio))));
  }
}

// Raises columns to the width Work wants kept and takes the amount back from wider ones. With 20
// kept for widths 10, 60 and 100, the first lacks 10 and the others can spare 120; they give 3 and
// 7, and the total stays 170.
void TdxTableGridCalculator::ApplyCompressStep(const TdxTable& ATable, TdxTableGrid& AGrid) {
  std::vector<int32_t> kept;
  TCompressHelper(&ATable, AGrid).Work(kept);
  TGridWide deficit = 0, spare = 0;
  for (int32_t i = 0; i < GridColumnCount(AGrid); ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    const int32_t keep = kept[static_cast<size_t>(i)];
    if (column.Width() < keep) {
      deficit += keep - column.Width();
      column.SetWidth(keep);
    } else {
      spare += column.Width() - keep;
    }
  }
  if (deficit <= 0) return;
  // No more is taken back than the columns can spare, so none falls under its kept width; the
  // table then grows by the difference.
  deficit = std::min(deficit, spare);
  for (int32_t i = 0; i < GridColumnCount(AGrid) && spare > 0; ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    const int32_t keep = kept[static_cast<size_t>(i)];
    // Columns just raised stand exactly at the kept width and have nothing to give.
    if (column.Width() <= keep) continue;
    const TGridWide above = column.Width() - keep;
    const TGridWide back = above * deficit / spare;
    spare -= above;
    deficit -= back;
    column.SetWidth(platform::SaturateToInt32(column.Width() - back));
  }
}

// Compress helper

TdxTableGridCalculator::TCompressHelper::TCompressHelper(const TdxTable* ATable, const TdxTableGrid& AResult)
    : FTable(ATable),
      FResult(AResult),
      FColsCount(GridColumnCount(AResult)),
      FRowsCount(ATable->Rows()->Count()),
      FMatrix(static_cast<size_t>(FColsCount), std::vector<TMatrixItemType>(static_cast<size_t>(FRowsCount))),
      FSpans(static_cast<size_t>(FColsCount), std::vector<int32_t>(static_cast<size_t>(FRowsCount))) {
  // Fills FSpans, indexed by column and then row, with the number of the cell's columns from there
  // to its end: a cell of 3 columns gives 3, 2, 1. Columns that no cell reaches stay 0.
  for (int32_t r = 0; r < FRowsCount; ++r) {
    TGridWide column = 0;
    for (const TdxTableCell* cell : *ATable->Rows()->Items(r)->Cells()) {
      const int32_t span = std::max(1, cell->ColumnSpan());
      // The part of a cell that lies beyond the grid is left out, which keeps the index within the
      // matrix.
      for (int32_t k = 0; k < span && column + k < FColsCount; ++k)
        FSpans[static_cast<size_t>(column + k)][static_cast<size_t>(r)] = span - k;
      column += span;
      if (column >= FColsCount) break;
    }
  }
}

// Paints a column black in every row and the other columns of the cells it crosses white, so that
// Work can tell which columns still need marking.
void TdxTableGridCalculator::TCompressHelper::MarkColumn(int32_t AColumn) {
  for (int32_t r = 0; r < FRowsCount; ++r)
    FMatrix[static_cast<size_t>(AColumn)][static_cast<size_t>(r)] = TMatrixItemType::Black;
  // The other columns of the cell that holds AColumn in each row: entries count down by one
  // column by column within a cell.
  auto whiten = [&](int32_t AOther, int32_t ARow) {
    TMatrixItemType& item = FMatrix[static_cast<size_t>(AOther)][static_cast<size_t>(ARow)];
    // Black outranks white: a column marked earlier stays marked when a cell shared with a later
    // one is painted.
    if (item == TMatrixItemType::Clear) item = TMatrixItemType::White;
  };
  for (int32_t r = 0; r < FRowsCount; ++r) {
    const int32_t own = Span(AColumn, r);
    // Within a cell the entries rise by one to the left. From the 2 of 3, 2, 1 the left neighbour
    // must be 3; the 1 that ends a cell before it does not match, so the walk stops at the cell's
    // edge.
    for (int32_t a = 1; AColumn - a >= 0 && Span(AColumn - a, r) == own + a; ++a) whiten(AColumn - a, r);
    // To the right the entries fall, and own - a > 0 ends the walk after the cell's last column,
    // so uncovered columns with entry 0 are not painted.
    for (int32_t a = 1; AColumn + a < FColsCount && own - a > 0 && Span(AColumn + a, r) == own - a; ++a)
      whiten(AColumn + a, r);
  }
}

void TdxTableGridCalculator::TCompressHelper::Work(std::vector<int32_t>& AResult) {
  // Marks first the columns that some row fills with a cell of one column: the entry is 1 and the
  // column before also ends a cell. One such row is enough, as marking covers all rows.
  for (int32_t c = 0; c < FColsCount; ++c)
    for (int32_t r = 0; r < FRowsCount; ++r)
      if (Span(c, r) == 1 && (c == 0 || Span(c - 1, r) == 1)) {
        MarkColumn(c);
        break;
      }
  // Marks what is still clear somewhere, from the left. For a row of spans 1 and 2, column 0 was
  // marked above, column 1 is marked here and turns column 2 white.
  for (int32_t c = 0; c < FColsCount; ++c)
    for (int32_t r = 0; r < FRowsCount; ++r)
      if (FMatrix[static_cast<size_t>(c)][static_cast<size_t>(r)] == TMatrixItemType::Clear) {
        MarkColumn(c);
        break;
      }
  AResult.assign(static_cast<size_t>(FColsCount), 0);
  // Marked columns keep 0, the others their margins. Row 0 is enough to tell them apart, because
  // MarkColumn paints all rows of a column; with no rows there is nothing to read.
  for (int32_t c = 0; c < FColsCount; ++c)
    if (FRowsCount > 0 && FMatrix[static_cast<size_t>(c)][0] != TMatrixItemType::Black)
      AResult[static_cast<size_t>(c)] = FResult.GetColumn(c)->TotalHorizontalMargins();
}

// Autofit calculator

void TdxAutofitTableLayoutCalculator::CompressToWidth(TdxTableGrid& AGrid, int32_t AWidth) {
  const int32_t last = GridColumnCount(AGrid) - 1;
  if (last < 0) return;
  // Columns without a preferred width give way first. Their minimums tell whether the preferred
  // widths still fit in AWidth, and that decides which columns are cut below.
  const TGridWide autoMinimum = GridSum(
      AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.PreferredWidth() == 0 ? C.MinWidth() : 0; });
  const TGridWide preferred =
      GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.PreferredWidth(); });
  const TGridWide maximums =
      GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.MaxWidth(); });
  const TGridWide minimums =
      GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.MinWidth(); });
  // The minimums are the floor here: a smaller AWidth is not reached, and callers that must go
  // lower share the width themselves.
  if (minimums >= AWidth) {
    for (int32_t i = 0; i <= last; ++i) GridColumn(AGrid, i).SetWidth(GridColumn(AGrid, i).MinWidth());
    return;
  }
  for (int32_t i = 0; i <= last; ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    // A preferred width below the minimum leaves the maximum under it. The two are exchanged so
    // that the differences used for sharing are not negative.
    if (column.MaxWidth() < column.MinWidth()) {
      const int32_t minimum = column.MinWidth();
      column.SetMinWidth(column.MaxWidth());
      column.SetMaxWidth(minimum);
      column.SetWidth(minimum);
    }
  }
  // Taken after the exchange above, which may have changed widths. When it is 0 or less the
  // sharing loops do not run, so this method does not widen columns.
  TGridWide excess = GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.Width(); }) - AWidth;
  // The preferred widths do not fit beside the minimums of the automatic columns. Those columns go
  // to their minimums, and the preferred ones give up what is still too much.
  if (AWidth - autoMinimum < preferred) {
    for (int32_t i = 0; i <= last; ++i) {
      TdxTableGridColumn& column = GridColumn(AGrid, i);
      if (column.PreferredWidth() != 0) continue;
      excess -= static_cast<TGridWide>(column.Width()) - column.MinWidth();
      column.SetWidth(column.MinWidth());
    }
    // Shares the excess by how far a preferred width lies above its minimum. With 200 to take from
    // columns of 300 with minimums 100 and 200, the last gives 66 and the first 134, leaving 166
    // and 234.
    TGridWide range = GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) {
      return C.PreferredWidth() > 0 ? static_cast<TGridWide>(C.PreferredWidth()) - C.MinWidth() : 0;
    });
    for (int32_t i = last; i >= 0 && excess > 0; --i) {
      TdxTableGridColumn& column = GridColumn(AGrid, i);
      if (column.PreferredWidth() <= 0) continue;
      const TGridWide part = static_cast<TGridWide>(column.PreferredWidth()) - column.MinWidth();
      // Every preferred column at its minimum leaves nothing to take: the step stops there.
      const TGridWide cut =
          range != 0 ? static_cast<TGridWide>(std::trunc(static_cast<double>(part) / range * excess)) : 0;
      const TGridWide width = column.Width() - cut;
      column.SetWidth(width < 2 ? 1 : platform::SaturateToInt32(width));
      range -= part;
      excess -= cut;
    }
    return;
  }
  // The preferred widths fit, so their columns are left alone. Where a preferred column's maximum
  // equals its preferred width, this is the sum of maximum less minimum over the automatic
  // columns.
  TGridWide range = maximums - preferred - autoMinimum;
  for (int32_t i = last; i >= 0 && excess > 0; --i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    if (column.PreferredWidth() != 0) continue;
    const TGridWide part = static_cast<TGridWide>(column.MaxWidth()) - column.MinWidth();
    const TGridWide cut =
        range != 0 ? static_cast<TGridWide>(std::trunc(static_cast<double>(part) / range * excess)) : 0;
    column.SetWidth(platform::SaturateToInt32(column.Width() - cut));
    range -= part;
    excess -= cut;
  }
}

// Shares the missing width in proportion to the maximums: 90 over maximums of 100 and 200 gives 30
// and 60. FitToTableWidth calls this only when AWidth is above the total, so the amount is
// positive.
void TdxAutofitTableLayoutCalculator::EnlargeToWidth(TdxTableGrid& AGrid, int32_t AWidth) {
  const int32_t last = GridColumnCount(AGrid) - 1;
  if (last < 0) return;
  TGridWide extra = AWidth - GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.Width(); });
  bool anyAuto = false;
  for (int32_t i = 0; i <= last; ++i) anyAuto = anyAuto || GridColumn(AGrid, i).PreferredWidth() == 0;
  const TGridWide maximums =
      GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.MaxWidth(); });
  // With automatic columns present, only they grow. Subtracting the preferred widths leaves the
  // sum of their maximums, provided the other columns have a maximum equal to their preferred
  // width.
  TGridWide divisor =
      anyAuto
          ? maximums - GridSum(AGrid, 0, last, [](const TdxTableGridColumn& C) { return C.PreferredWidth(); })
          : maximums;
  for (int32_t i = last; i >= 0; --i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    if (anyAuto && column.PreferredWidth() != 0) continue;
    const TGridWide grow = divisor != 0 ? extra * column.MaxWidth() / divisor : 0;
    column.SetWidth(platform::SaturateToInt32(column.Width() + grow));
    divisor -= column.MaxWidth();
    extra -= grow;
  }
}

// Brings a range of columns to a new total width, both ends included. It first uses what the
// columns have above their minimums, and only if that is not enough shrinks them below. A larger
// total than before is allowed too.
void TdxAutofitTableLayoutCalculator::CompressTableGrid(TdxTableGrid& AGrid, int32_t AStartIndex,
                                                        int32_t AEndIndex, int32_t ANewTableWidth) {
  if (AStartIndex > AEndIndex) return;  // an empty range: nothing to share
  TGridWide reserves = 0, total = 0;
  for (int32_t i = AStartIndex; i <= AEndIndex; ++i) {
    const TdxTableGridColumn& column = GridColumn(AGrid, i);
    total += column.Width();
    reserves += std::max<TGridWide>(0, static_cast<TGridWide>(column.Width()) - column.MinWidth());
  }
  // Negative when the range has to grow; the cuts below then turn negative and widen the columns.
  TGridWide excess = total - ANewTableWidth;
  if (excess < reserves) {
    if (reserves != 0) {
      for (int32_t i = AStartIndex; i <= AEndIndex; ++i) {
        TdxTableGridColumn& column = GridColumn(AGrid, i);
        // Widths 300 and 200 with minimums of 100, brought to 400, must lose 100 of a reserve of
        // 300: the first gives 66 and the second the remaining 34.
        const TGridWide reserve =
            std::max<TGridWide>(0, static_cast<TGridWide>(column.Width()) - column.MinWidth());
        const TGridWide cut = excess * reserve / reserves;
        column.SetWidth(platform::SaturateToInt32(column.Width() - cut));
        // This column holds all the reserve that is left, so later ones have nothing to give.
        // Going on would bring reserves to 0 and divide by it.
        if (reserve == reserves) break;
        excess -= cut;
        reserves -= reserve;
      }
    } else {
      // Reached only when the range must grow and no column is above its minimum. The growth is
      // split evenly and the last takes the remainder: 10 over three columns adds 3, 3 and 4.
      const TGridWide count = AEndIndex - AStartIndex + 1;
      const TGridWide each = excess / count;
      for (int32_t i = AStartIndex; i <= AEndIndex; ++i) {
        TdxTableGridColumn& column = GridColumn(AGrid, i);
        const TGridWide cut = i == AEndIndex ? excess - each * (count - 1) : each;
        column.SetWidth(platform::SaturateToInt32(std::max<TGridWide>(0, column.Width() - cut)));
      }
    }
    return;
  }
  for (int32_t i = AStartIndex; i <= AEndIndex; ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    // A column already under its minimum keeps its width, so the range now adds up to total -
    // reserves, the initial width the next call expects.
    column.SetWidth(std::min(column.Width(), std::max(column.MinWidth(), 0)));
  }
  ChangeColumnsProportionally(AGrid, AStartIndex, AEndIndex, platform::SaturateToInt32(total - reserves),
                              ANewTableWidth);
}

// Expects AInitialWidth to be the present sum of the range's widths, since it is the divisor for
// the shares. Widths of 100 and 200 brought from 300 to 200 lose 33 and 67.
void TdxAutofitTableLayoutCalculator::ChangeColumnsProportionally(TdxTableGrid& AGrid, int32_t AStartIndex,
                                                                  int32_t AEndIndex, int32_t AInitialWidth,
                                                                  int32_t ANewWidth) {
  if (AStartIndex > AEndIndex) return;
  const bool shrink = ANewWidth < AInitialWidth;
  // The sign is kept apart in shrink, and the subtraction is done in 64 bits, where two 32-bit
  // widths cannot overflow it.
  TGridWide rest = std::abs(static_cast<TGridWide>(ANewWidth) - AInitialWidth);
  const TGridWide difference = rest;
  for (int32_t i = AStartIndex; i <= AEndIndex; ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    const TGridWide change =
        i == AEndIndex ? rest : (AInitialWidth != 0 ? difference * column.Width() / AInitialWidth : 0);
    rest -= change;
    if (shrink) {
      const TGridWide width = column.Width() - change;
      // A column is not allowed to vanish, so after shrinking the sum can be larger than
      // ANewWidth.
      column.SetWidth(width <= 0 ? 1 : platform::SaturateToInt32(width));
    } else {
      column.SetWidth(platform::SaturateToInt32(column.Width() + change));
    }
  }
}

void TdxAutofitTableLayoutCalculator::EnlargeProportionallyAverageWidth(TdxTableGrid& AGrid,
                                                                        int32_t AStartIndex,
                                                                        int32_t AEndIndex,
                                                                        int32_t ANewWidth) {
  if (AStartIndex > AEndIndex) return;
  // Minimum plus maximum weighs a column. Bounds of 100 to 200 and 100 to 500 weigh 300 and 600,
  // so a new width of 900 is divided into 300 and 600.
  const TGridWide total = GridSum(AGrid, AStartIndex, AEndIndex, [](const TdxTableGridColumn& C) {
    return static_cast<TGridWide>(C.MinWidth()) + C.MaxWidth();
  });
  TGridWide given = 0;
  for (int32_t i = AStartIndex; i <= AEndIndex; ++i) {
    TdxTableGridColumn& column = GridColumn(AGrid, i);
    const TGridWide weight = static_cast<TGridWide>(column.MinWidth()) + column.MaxWidth();
    const TGridWide value =
        i == AEndIndex ? ANewWidth - given : (total != 0 ? ANewWidth * weight / total : 0);
    given += value;
    // Width and maximum are only raised, so a column whose maximum already reaches its share keeps
    // both.
    if (column.MaxWidth() < value) {
      column.SetWidth(platform::SaturateToInt32(value));
      column.SetMaxWidth(platform::SaturateToInt32(value));
    }
    // The minimum is set even when that lowers it, so the minimums of the range together come to
    // ANewWidth.
    column.SetMinWidth(platform::SaturateToInt32(value));
  }
}

// The merged intervals of a table, as the readers and normalisation ask for them.
TdxTableGridIntervalList TdxTable::GetGridIntervals() const {
  // Given to the calculator for its unit converter; merging intervals measures no cells.
  TdxRtfTableWidthsCalculator widths(DocumentModel()->ToDocumentLayoutUnitConverter(), INT32_MAX);
  TdxTableGridCalculator calculator(&widths, INT32_MAX, /*AAllowTablesToExtendIntoMargins=*/false,
                                    /*ASimpleView=*/false);
  // Returns the merged list before it is split to single columns and resolved, so an interval may
  // still span several columns or be in percent. The table's kept layout is neither read nor
  // replaced.
  return calculator.CalculateGridIntervals(this, INT32_MAX);
}
