/*
 * Turns interval lists into grid columns and walks such lists by cutting column spans off their
 * front. The iterator keeps its list untouched and works on a copy of the current interval, which
 * Advance replaces with what SubstructIntervals leaves over or, once the spans match, with the
 * next interval. Mixed units are settled during that cut, where percents become layout units
 * through a base width. The rest is the input check for a kept grid and the range check for a
 * border's columns.
 */
#include "richedit/model/tables/TableGrid.h"

#include "platform/core/Math.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Makes one column per interval whatever its span, so an interval of several columns must be split
// beforehand, as CalculateTableGrid does. ModelUnit and NotSet both give a column that is not
// percent based.
TdxTableGrid::TdxTableGrid(const TdxTableGridIntervalList& AIntervals) {
  FColumnsCollection.Reserve(static_cast<int32_t>(AIntervals.size()));
  for (const TdxTableGridInterval& interval : AIntervals)
    FColumnsCollection.Add(std::make_unique<TdxTableGridColumn>(
        interval.Width(), interval.IntervalType() == TdxTableGridIntervalType::PercentBased));
}

// Intervals

TdxTableGridIntervalIterator::TdxTableGridIntervalIterator(TdxTableGridIntervalList AIntervals,
                                                           int32_t APercentBaseWidth)
    : FPercentBaseWidth(APercentBaseWidth), FIntervals(std::move(AIntervals)) {
  Reset();
}

// Starting from -1 lets MoveNext load interval 0, or reach the end at once when the list is empty.
// It also undoes cuts made by Advance, because those touch the copy alone.
void TdxTableGridIntervalIterator::Reset() {
  FCurrentIntervalIndex = -1;
  FCurrentInterval.reset();
  MoveNext();
}

bool TdxTableGridIntervalIterator::MoveNext() {
  ++FCurrentIntervalIndex;
  if (FCurrentIntervalIndex >= static_cast<int32_t>(FIntervals.size())) {
    // Held at the size, so that repeated calls at the end neither run on nor overflow the index.
    FCurrentIntervalIndex = static_cast<int32_t>(FIntervals.size());
    FCurrentInterval.reset();
    return false;
  }
  FCurrentInterval = FIntervals[static_cast<size_t>(FCurrentIntervalIndex)];
  return true;
}

bool TdxTableGridIntervalIterator::Advance(const TdxTableGridInterval& AInterval) {
  const int32_t currentSpan = FCurrentInterval ? FCurrentInterval->ColSpan() : 0;
  // Only the spans decide: an equal span drops the interval whatever its width. Cutting 1 column
  // of 200 from 3 columns of 900 leaves 2 columns of 700.
  if (currentSpan == AInterval.ColSpan()) return MoveNext();
  const TdxTableGridInterval current =
      FCurrentInterval ? *FCurrentInterval
                       : TdxTableGridInterval::Create(0, 0, TdxTableGridIntervalType::PercentBased);
  FCurrentInterval = SubstructIntervals(current, AInterval, FPercentBaseWidth, FPercentBaseWidth);
  return true;
}

namespace TableGridDetail {
// A percent width (fiftieths of a percent) of the base width, in 64 bits so that large bases
// never overflow, cut toward zero.
int32_t PercentOf(int32_t ABaseWidth, int32_t AWidth) {
  // Base 8000 and width 2500 give 4000.
  const int64_t value = static_cast<int64_t>(ABaseWidth) * AWidth / 5000;
  return platform::SaturateToInt32(value);
}
int32_t NonNegativeDifference(int32_t A, int32_t B) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(A) - B, 0, INT32_MAX));
}
}  // namespace TableGridDetail

TdxTableGridInterval TdxTableGridIntervalIterator::SubstructIntervals(const TdxTableGridInterval& AInterval1,
                                                                      const TdxTableGridInterval& AInterval2,
                                                                      int32_t ABaseWidth1,
                                                                      int32_t ABaseWidth2) {
  using TableGridDetail::NonNegativeDifference;
  using TableGridDetail::PercentOf;
  using T = TdxTableGridIntervalType;
  // The span is not clamped as the width is, so AInterval2 must not cover more columns than
  // AInterval1.
  const int32_t span = AInterval1.ColSpan() - AInterval2.ColSpan();
  if (AInterval1.IntervalType() == T::NotSet) return TdxTableGridInterval::Create(0, span, T::NotSet);
  // A piece without a width takes its columns and leaves the width whole.
  if (AInterval2.IntervalType() == T::NotSet)
    return TdxTableGridInterval::Create(AInterval1.Width(), span, AInterval1.IntervalType());
  if (AInterval1.IntervalType() == AInterval2.IntervalType())
    return TdxTableGridInterval::Create(NonNegativeDifference(AInterval1.Width(), AInterval2.Width()), span,
                                        AInterval1.IntervalType());
  if (AInterval1.IntervalType() == T::ModelUnit)
    return TdxTableGridInterval::Create(
        NonNegativeDifference(AInterval1.Width(), PercentOf(ABaseWidth2, AInterval2.Width())), span,
        T::ModelUnit);
  // Percent less units: 2500 of base 8000 is 4000, and taking 1000 leaves 3000 as ModelUnit.
  return TdxTableGridInterval::Create(
      NonNegativeDifference(PercentOf(ABaseWidth1, AInterval1.Width()), AInterval2.Width()), span,
      T::ModelUnit);
}

// Layout info

TdxTableLayoutInfo::TdxTableLayoutInfo(std::unique_ptr<TdxTableGrid> ATableGrid, int32_t AMaxTableWidth,
                                       bool AAllowTablesToExtendIntoMargins, bool ASimpleView,
                                       int32_t APercentBaseWidth)
    : FTableGrid(std::move(ATableGrid)),
      FMaxTableWidth(AMaxTableWidth),
      FAllowTablesToExtendIntoMargins(AAllowTablesToExtendIntoMargins),
      FSimpleView(ASimpleView),
      FPercentBaseWidth(APercentBaseWidth) {}

bool TdxTableLayoutInfo::CanUseTableGrid(int32_t AMaxTableWidth, bool AAllowTablesToExtendIntoMargins,
                                         bool ASimpleView, int32_t APercentBaseWidth) const {
  // The table's content is not compared, so a match says nothing about cells changed since.
  return FMaxTableWidth == AMaxTableWidth &&
         FAllowTablesToExtendIntoMargins == AAllowTablesToExtendIntoMargins && FSimpleView == ASimpleView &&
         FPercentBaseWidth == APercentBaseWidth;
}

// Borders info

TdxHorizontalCellBordersInfo::TdxHorizontalCellBordersInfo(TdxTableCell* AAboveCell, TdxTableCell* ABelowCell,
                                                           TdxBorderBase* ABorder, int32_t AStartColumnIndex,
                                                           int32_t AEndColumnIndex)
    : FAboveCell(AAboveCell), FBelowCell(ABelowCell), FBorder(ABorder), FStartColumnIndex(AStartColumnIndex) {
  if (AEndColumnIndex < AStartColumnIndex)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"endColumnIndex", AEndColumnIndex);
  // Both ends count: columns 2 to 4 give a span of 3.
  FColumnSpan = AEndColumnIndex - AStartColumnIndex + 1;
}
