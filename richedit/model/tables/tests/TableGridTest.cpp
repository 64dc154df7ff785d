/*
 * Pins the arithmetic on table grid intervals and the small types built around them. An iterator
 * walks a list of intervals, each with a width, a column span and a kind, and takes pieces off the
 * current one by subtraction until it moves on to the next. A grid makes its columns from such
 * intervals. The remaining tests check when a stored grid may be used again and how cell border
 * ranges count, refuse and copy.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "richedit/model/tables/TableGrid.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
using T = TdxTableGridIntervalType;
TdxTableGridInterval Interval(int32_t AWidth, int32_t ASpan, T AType) {
  return TdxTableGridInterval::Create(AWidth, ASpan, AType);
}
}  // namespace

TEST(TdxTableGridIntervalIterator, SubstructIntervalsByKinds) {
  struct Case {
    TdxTableGridInterval A, B, Expected;
  };
  // Spans subtract whatever the kinds are, and a width stops at 0: 500 less 800 gives 0, with span
  // 3 - 1 = 2. A percent width of 2500 is half, so 3000 less half of 4000 leaves 1000. Two percent
  // widths stay percent, and a width that is not set takes nothing off the other.
  const Case cases[] = {
      // 100 % of 4000 is 4000; cutting 1000 layout units leaves 3000 in layout units.
      {Interval(5000, 2, T::PercentBased), Interval(1000, 1, T::ModelUnit), Interval(3000, 1, T::ModelUnit)},
      {Interval(3000, 2, T::ModelUnit), Interval(2500, 1, T::PercentBased), Interval(1000, 1, T::ModelUnit)},
      {Interval(500, 3, T::ModelUnit), Interval(800, 1, T::ModelUnit), Interval(0, 2, T::ModelUnit)},
      {Interval(1000, 2, T::PercentBased), Interval(400, 1, T::PercentBased),
       Interval(600, 1, T::PercentBased)},
      {Interval(0, 3, T::NotSet), Interval(700, 1, T::ModelUnit), Interval(0, 2, T::NotSet)},
      {Interval(900, 3, T::ModelUnit), Interval(0, 2, T::NotSet), Interval(900, 1, T::ModelUnit)},
      {Interval(1000, 2, T::ModelUnit), Interval(5000, 1, T::PercentBased), Interval(0, 1, T::ModelUnit)},
  };
  for (const Case& c : cases) {
    const TdxTableGridInterval r = TdxTableGridIntervalIterator::SubstructIntervals(c.A, c.B, 4000, 4000);
    EXPECT_EQ(r, c.Expected) << r.Width() << " " << r.ColSpan() << " " << static_cast<int>(r.IntervalType());
  }
  // A huge base width stays in range.
  const TdxTableGridInterval big = TdxTableGridIntervalIterator::SubstructIntervals(
      Interval(5000, 2, T::PercentBased), Interval(0, 1, T::ModelUnit), INT32_MAX, INT32_MAX);
  // 5000 * INT32_MAX does not fit in 32 bits, so the percent product needs a wider type before it
  // is divided.
  EXPECT_EQ(big.Width(), INT32_MAX);
}

TEST(TdxTableGridIntervalIterator, AdvanceConsumesSpans) {
  TdxTableGridIntervalIterator it({Interval(3000, 3, T::ModelUnit), Interval(500, 1, T::ModelUnit)}, 0);
  ASSERT_FALSE(it.EndOfIntervals());
  EXPECT_TRUE(it.Advance(Interval(1000, 1, T::ModelUnit)));
  EXPECT_EQ(*it.CurrentInterval(), Interval(2000, 2, T::ModelUnit));
  EXPECT_TRUE(it.Advance(Interval(2000, 2, T::ModelUnit)));  // whole interval: next one
  EXPECT_EQ(*it.CurrentInterval(), Interval(500, 1, T::ModelUnit));
  EXPECT_FALSE(it.Advance(Interval(500, 1, T::ModelUnit)));
  EXPECT_TRUE(it.EndOfIntervals());
  // Reset brings back the full 3000 with span 3, so what Advance consumed must not be written into
  // the stored list.
  it.Reset();
  EXPECT_EQ(*it.CurrentInterval(), Interval(3000, 3, T::ModelUnit));

  TdxTableGridIntervalIterator empty({}, 100);
  EXPECT_TRUE(empty.EndOfIntervals());
  EXPECT_FALSE(empty.MoveNext());
}

TEST(TdxTableGrid, ColumnsFollowIntervals) {
  TdxTableGrid grid({Interval(100, 1, T::ModelUnit), Interval(2500, 2, T::PercentBased)});
  // The count follows the intervals and not their spans: the second spans 2 but still makes one
  // column.
  ASSERT_EQ(grid.Columns().Count(), 2);
  EXPECT_EQ(grid.GetColumn(0)->Width(), 100);
  EXPECT_FALSE(grid.GetColumn(0)->PercentBased());
  EXPECT_EQ(grid.GetColumn(1)->Width(), 2500);
  EXPECT_TRUE(grid.GetColumn(1)->PercentBased());
  EXPECT_EQ(grid.GetColumn(1)->MinWidth(), 0);
  EXPECT_THROW(grid.GetColumn(2), platform::OutOfRangeException);
}

TEST(TdxTableLayoutInfo, CanUseTableGridOnlyForTheSameInputs) {
  TdxTableLayoutInfo info(std::make_unique<TdxTableGrid>(), 9000, true, false, 8000);
  EXPECT_TRUE(info.CanUseTableGrid(9000, true, false, 8000));
  // Each refusal changes a single input, so leaving any of the four out of the comparison fails
  // one of these lines.
  EXPECT_FALSE(info.CanUseTableGrid(9000, true, true, 8000));
  EXPECT_FALSE(info.CanUseTableGrid(9001, true, false, 8000));
  EXPECT_FALSE(info.CanUseTableGrid(9000, false, false, 8000));
  EXPECT_FALSE(info.CanUseTableGrid(9000, true, false, 8001));
}

TEST(TdxHorizontalCellBordersInfo, SpanAndRefusedReversedColumns) {
  TdxHorizontalCellBordersInfo info(nullptr, nullptr, nullptr, 2, 4);
  // Both ends belong to the range: 4 - 2 + 1 = 3.
  EXPECT_EQ(info.ColumnSpan(), 3);
  EXPECT_EQ(info.EndColumnIndex(), 4);
  EXPECT_THROW_MESSAGE(TdxHorizontalCellBordersInfo(nullptr, nullptr, nullptr, 5, 3), EdxRichEditException,
                       u"'3' is not a valid value for 'endColumnIndex'");
  TdxHorizontalCellBordersInfoList list{info};
  EXPECT_EQ(TdxHorizontalCellBordersInfoList::Clone(nullptr), nullptr);
  auto copy = TdxHorizontalCellBordersInfoList::Clone(&list);
  ASSERT_EQ(copy->size(), 1u);
  EXPECT_EQ((*copy)[0].StartColumnIndex(), 2);
}
