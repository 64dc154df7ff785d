/*
 * Checks how preferred widths, percentages and column spans become the widths of a table's grid
 * columns, and how borders are measured and compared. The border and dictionary tests work on
 * plain objects. The grid tests pair a widths calculator, which measures cells, with a grid
 * calculator, which merges the rows' intervals, resolves percents and fits the columns to a
 * maximum. With the Rtf widths calculator the finished grid is returned through the caller's
 * `owned` pointer, while the layout one leaves it on the table, so it matters who keeps the grid
 * alive.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableGridCalculator.h"
#include "richedit/model/tables/TableWidthsCalculator.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// The caller owns the border. The calculator's choice between borders is checked by address, so
// the unique_ptr must live until the comparison is done.
std::unique_ptr<TdxBorderInfo> GridTestBorder(TdxBorderLineStyle AStyle, int32_t AWidth,
                                              TdxAlphaColor AColor = 0) {
  auto border = std::make_unique<TdxBorderInfo>();
  border->SetStyle(AStyle);
  border->SetWidth(AWidth);
  border->SetColor(AColor);
  return border;
}

// Twelve paragraphs cover the tables made with ConvertParagraphsToTable, which need six at most.
// The nested merge test needs more and adds them itself.
class TdxTableGridCalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 12); }
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  const TdxDocumentModelUnitToLayoutUnitConverter& Converter() {
    return *Model.ToDocumentLayoutUnitConverter();
  }
  // Preferred widths are stored in model units, but the grid holds layout units. Expected values
  // therefore go through the same conversion instead of being written as plain numbers.
  int32_t Layout(int32_t ATwips) { return Converter().ToLayoutUnits(ATwips); }
  // Type and value are set together, because a value alone would leave the former unit in place
  // and could be read as something else.
  static void SetWidth(TdxWidthUnit* AUnit, TdxWidthUnitType AType, int32_t AValue) {
    AUnit->SetType(AType);
    AUnit->SetValue(AValue);
  }
  static void SetCellWidth(TdxTableCell* ACell, TdxWidthUnitType AType, int32_t AValue) {
    SetWidth(ACell->Properties()->PreferredWidth(), AType, AValue);
  }
  // AMaxWidth caps the grid, and INT32_MAX leaves it without a practical cap. APercentBase is what
  // percentages are taken from, and it goes to both calculators so that they agree on it.
  std::vector<int32_t> GridWidths(TdxTable* ATable, int32_t AMaxWidth, int32_t APercentBase) {
    TdxRtfTableWidthsCalculator widths(&Converter(), APercentBase);
    TdxTableGridCalculator calculator(&widths, AMaxWidth, false, false);
    // The grid is freed when this pointer goes out of scope, so the widths are copied into a
    // vector before the function returns.
    std::unique_ptr<TdxTableGrid> owned;
    const TdxTableGrid* grid = calculator.CalculateTableGrid(ATable, APercentBase, owned);
    // EXPECT is used because GoogleTest's ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_NE(owned, nullptr) << "a reader calculator stores no grid on the table";
    std::vector<int32_t> result;
    for (const TdxTableGridColumn* column : grid->Columns()) result.push_back(column->Width());
    return result;
  }

  TdxDocumentModel Model;
};

}  // namespace

TEST(TdxTableBorderCalculator, ActualWidthsLineCountsAndArtBorders) {
  using S = TdxBorderLineStyle;
  TdxTableBorderCalculator calculator;
  // The actual width is the full room the border takes. A Double of 10 takes 30, for two lines and
  // the gap between them. The Single of 2147483647 has to come back unchanged, so no arithmetic
  // may overflow on the way. None and Disabled take no room, whatever width is stored on them.
  struct {
    S Style;
    int32_t Width, Actual, Lines;
  } cases[] = {
      {S::Double, 10, 30, 2},     {S::ThinThickSmallGap, 8, 10, 2}, {S::ThinThickThinLargeGap, 8, 20, 3},
      {S::ThreeDEmboss, 5, 7, 2}, {S::Apples, 12, 12, 1},           {S::Single, 2147483647, 2147483647, 1},
      {S::None, 10, 0, 0},        {S::Disabled, 10, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Style));
    const auto border = GridTestBorder(c.Style, c.Width);
    EXPECT_EQ(calculator.GetActualWidth(border.get()), c.Actual);
    EXPECT_EQ(calculator.GetLineCount(border.get()), c.Lines);
  }
  // The numbers are pairs of start and end as fractions of the full width: a thick line from 0 to
  // 0.5, a gap up to 0.75, then a thin line up to 1.
  EXPECT_EQ(calculator.GetDrawingCompoundArray(S::ThickThinMediumGap),
            (std::vector<float>{0, 0.5f, 0.75f, 1}));
  EXPECT_TRUE(calculator.GetDrawingCompoundArray(S::Nil).empty());
}

TEST(TdxTableBorderCalculator, ConflictsGoToTheHeavierThenTheDarkerBorder) {
  using S = TdxBorderLineStyle;
  TdxTableBorderCalculator calculator;
  // Disabled wins even with a width of 0 against a Triple of 40, so it is decided before any
  // weight is compared.
  const auto disabled = GridTestBorder(S::Disabled, 0), triple = GridTestBorder(S::Triple, 40);
  EXPECT_EQ(calculator.GetVerticalBorderSource(nullptr, triple.get(), disabled.get()), disabled.get());
  // Two equal borders give the first one. A null first border gives the second, even if that one
  // has the style None.
  const auto noneA = GridTestBorder(S::None, 5), noneB = GridTestBorder(S::None, 5);
  EXPECT_EQ(calculator.GetVerticalBorderSource(nullptr, noneA.get(), noneB.get()), noneA.get());
  EXPECT_EQ(calculator.GetVerticalBorderSource(nullptr, nullptr, noneB.get()), noneB.get());
  // Of two Single borders the darker by R + B + 2G, then B + 2G, then G.
  struct {
    // The smaller value wins at each step. Pure green 0xFF00FF00 gives 2 * 255 = 510 and loses to
    // 0xFF000080 with 128. For 0xFF000100 and 0xFF000002 both sums are 2 and so is B + 2G, so the
    // green part decides: 1 against 0, and the second wins. Identical colours give the first
    // border.
    TdxAlphaColor First, Second;
    bool FirstWins;
  } colours[] = {{0xFF000000, 0xFFFFFFFF, true},
                 {0xFF00FF00, 0xFF000080, false},
                 {0xFF800000, 0xFF000080, true},   // equal sums: B + 2G 0 beats 128
                 {0xFF000100, 0xFF000002, false},  // equal sums and B + 2G: the smaller G
                 {0xFF101010, 0xFF101010, true}};
  for (const auto& c : colours) {
    SCOPED_TRACE(c.First);
    const auto first = GridTestBorder(S::Single, 10, c.First),
               second = GridTestBorder(S::Single, 10, c.Second);
    EXPECT_EQ(calculator.GetVerticalBorderSource(nullptr, first.get(), second.get()),
              c.FirstWins ? first.get() : second.get());
  }
  const auto doubleLine = GridTestBorder(S::Double, 10), tripleLine = GridTestBorder(S::Triple, 6);
  EXPECT_FALSE(calculator.IsVisuallyAdjacentBorder(doubleLine.get(), tripleLine.get(),
                                                   false));  // 30 = 30, lines differ
  const auto single = GridTestBorder(S::Single, 10), dotted = GridTestBorder(S::Dotted, 10);
  // The two borders differ in nothing but their style, as width, colour and line count are the
  // same. The third argument therefore decides whether a different style alone keeps them from
  // matching.
  EXPECT_TRUE(calculator.IsVisuallyAdjacentBorder(single.get(), dotted.get(), false));
  EXPECT_FALSE(calculator.IsVisuallyAdjacentBorder(single.get(), dotted.get(), true));
  EXPECT_FALSE(calculator.IsVisuallyAdjacentBorder(single.get(), nullptr, false));
}

TEST(TdxColumnWidthInfoDictionary, TotalWidthOfSpanningAndSingleCells) {
  TdxColumnWidthInfoDictionary dictionary;
  // The arguments are the first column, the number of columns spanned and the widths with the
  // minimum before the maximum. Minimum and maximum are totalled separately: the single cells give
  // 60 + 60 = 120, more than the spanning 100, but only 60 + 90 = 150 against its 300.
  dictionary.Register(0, 2, TdxWidthsInfo::Create(100, 300, 0));
  dictionary.Register(0, 1, TdxWidthsInfo::Create(60, 60, 0));
  dictionary.Register(1, 1, TdxWidthsInfo::Create(60, 90, 0));
  EXPECT_EQ(dictionary.CalculateTotalContentWidth(), TdxWidthsContentInfo::Create(120, 300));
  dictionary.Register(1, 1, TdxWidthsInfo::Create(80, 70, 0));  // the wider of both values stays
  // The minimum of column 1 rises from 60 to 80, while its maximum stays 90 because 70 is smaller.
  // The total minimum is 60 + 80 = 140, and the spanning cell still decides the maximum.
  EXPECT_EQ(dictionary.CalculateTotalContentWidth(), TdxWidthsContentInfo::Create(140, 300));
  // Without a single registered cell there is no total, and the call throws instead of returning
  // zero, so a caller must register something first.
  EXPECT_THROW(TdxColumnWidthInfoDictionary().CalculateTotalContentWidth(),
               platform::ArgumentOutOfRangeException);
}

// TMerging only republishes the merging step, so it can be tried with hand-made lists of intervals
// before a real table is used.
TEST_F(TdxTableGridCalculatorTest, RowsMergeIntoTheIntervalsOfEveryBoundary) {
  using T = TdxTableGridIntervalType;
  struct TMerging : TdxTableGridCalculator {
    using TdxTableGridCalculator::MergeIntervals;
    using TdxTableGridCalculator::TdxTableGridCalculator;
  };
  TdxRtfTableWidthsCalculator widths(&Converter(), INT32_MAX);
  TMerging calculator(&widths, INT32_MAX, false, false);
  auto model = [](int32_t AWidth, int32_t ASpan) {
    return TdxTableGridInterval::Create(AWidth, ASpan, T::ModelUnit);
  };
  auto notSet = [](int32_t ASpan) { return TdxTableGridInterval::Create(0, ASpan, T::NotSet); };
  // The finer division survives: one interval of 2000 over two columns adds nothing to two
  // intervals of 1000. In the next check an interval without a width takes the known 1000 for its
  // first column and stays unset for the second.
  EXPECT_EQ(calculator.MergeIntervals({model(1000, 1), model(1000, 1)}, {model(2000, 2)}, INT32_MAX),
            (TdxTableGridIntervalList{model(1000, 1), model(1000, 1)}));
  EXPECT_EQ(calculator.MergeIntervals({notSet(2)}, {model(1000, 1), notSet(1)}, INT32_MAX),
            (TdxTableGridIntervalList{model(1000, 1), notSet(1)}));
  // A longer row keeps its tail.
  EXPECT_EQ(calculator.MergeIntervals({model(500, 1)}, {model(700, 1), model(300, 1)}, INT32_MAX),
            (TdxTableGridIntervalList{model(700, 1), model(300, 1)}));

  // The table's own rows: one boundary per column of two single-column rows.
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 2, 2);
  // Both rows divide the table at the same places, so four cells give two intervals, with their
  // widths already in layout units.
  table->ForEachCell([](TdxTableCell* ACell) { SetCellWidth(ACell, TdxWidthUnitType::ModelUnits, 1000); });
  EXPECT_EQ(table->GetGridIntervals(),
            (TdxTableGridIntervalList{model(Layout(1000), 1), model(Layout(1000), 1)}));
}

TEST_F(TdxTableGridCalculatorTest, PercentsAreCutToAHundredAndSharedOutOfTheBase) {
  using T = TdxTableGridIntervalType;
  TdxRtfTableWidthsCalculator widths(&Converter(), 4000);
  TdxTableGridCalculator calculator(&widths, 4000, false, false);
  TdxTableGridIntervalList cut = {TdxTableGridInterval::Create(3000, 1, T::PercentBased),
                                  TdxTableGridInterval::Create(3000, 1, T::PercentBased),
                                  TdxTableGridInterval::Create(1000, 1, T::PercentBased)};
  // The whole is 5000 fiftieths of a percent. The first interval takes 3000 of it, the second is
  // cut from 3000 to the remaining 2000, and nothing is left for the third. The base equals the
  // sum of 7000, so the shares come through as the same numbers.
  calculator.ResolvePercents(cut, 7000);
  // 3000, 2000, 0 of a sum of 7000 (the sum before the cut): 3000, 2000, then 1 for the zero.
  EXPECT_EQ(cut[0], TdxTableGridInterval::Create(3000, 1, T::ModelUnit));
  EXPECT_EQ(cut[1], TdxTableGridInterval::Create(2000, 1, T::ModelUnit));
  EXPECT_EQ(cut[2], TdxTableGridInterval::Create(1, 1, T::ModelUnit));
  EXPECT_TRUE(calculator.Flex());

  TdxTableGridIntervalList halves = {TdxTableGridInterval::Create(2500, 1, T::PercentBased),
                                     TdxTableGridInterval::Create(2500, 1, T::PercentBased)};
  // No cut is needed when the sum is exactly 5000: each interval gets 2500 * 4000 / 5000 = 2000.
  calculator.ResolvePercents(halves, 4000);
  EXPECT_EQ(halves[0].Width(), 2000);
  EXPECT_EQ(halves[1].Width(), 2000);

  // The percent left over goes to the interval without a width.
  TdxTableGridIntervalList free = {TdxTableGridInterval::Create(2000, 1, T::PercentBased),
                                   TdxTableGridInterval::Create(0, 1, T::NotSet)};
  // 2000 of 5000 is 40 percent, which is 2000 of this base. The remaining 60 percent, 3000, goes
  // to the interval whose width is not set.
  calculator.ResolvePercents(free, 5000);
  EXPECT_EQ(free[0].Width(), 2000);
  EXPECT_EQ(free[1].Width(), 3000);
}

// Percents as large as a width holds are summed wide: the cut and the shares stay within the
// base.
TEST_F(TdxTableGridCalculatorTest, PercentsAtTheIntegersEndAreCutWithoutOverflow) {
  using T = TdxTableGridIntervalType;
  TdxRtfTableWidthsCalculator widths(&Converter(), 4000);
  TdxTableGridCalculator calculator(&widths, 4000, false, false);
  // The three widths add up to more than 32 bits can hold. The first interval alone exceeds the
  // full 5000, so nothing is left for the other two.
  TdxTableGridIntervalList intervals = {TdxTableGridInterval::Create(INT32_MAX, 1, T::PercentBased),
                                        TdxTableGridInterval::Create(5000, 1, T::PercentBased),
                                        TdxTableGridInterval::Create(INT32_MAX, 1, T::PercentBased)};
  calculator.ResolvePercents(intervals, 4000);
  // The sum is kept in 64 bits, so that widths which came out too large would be reported by the
  // check below and not wrap around in the test.
  int64_t total = 0;
  for (const TdxTableGridInterval& interval : intervals) {
    EXPECT_EQ(interval.IntervalType(), T::ModelUnit);
    // An interval whose share was cut to zero still gets a width of 1, so no column vanishes.
    EXPECT_GE(interval.Width(), 1);
    total += interval.Width();
  }
  EXPECT_LE(total, 4000);
}

TEST_F(TdxTableGridCalculatorTest, TwoHalfCellsOfAFullWidthTableShareTheBase) {
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 1, 2);
  // 5000 fiftieths are 100 percent, so the table takes the whole base of 4000, and each cell with
  // 2500 takes half of it.
  SetWidth(table->TableProperties()->PreferredWidth(), TdxWidthUnitType::FiftiethsOfPercent, 5000);
  for (TdxTableCell* cell : *table->FirstRow()->Cells())
    SetCellWidth(cell, TdxWidthUnitType::FiftiethsOfPercent, 2500);
  EXPECT_EQ(GridWidths(table, 4000, 4000), (std::vector<int32_t>{2000, 2000}));
}

// A reader may leave spans that were never reduced: two cells spanning one and two columns with
// no row dividing the second. The grid still gives every column a cell counts.
TEST_F(TdxTableGridCalculatorTest, SpansNoRowDividesGetAColumnEach) {
  // The expected number of columns is the sum of both spans: 3 for 1 + 2, and 4 for 2 + 2 and 3 +
  // 1.
  struct TCase {
    int32_t FirstSpan, SecondSpan;
  };
  for (const TCase& c : {TCase{1, 2}, TCase{2, 2}, TCase{3, 1}}) {
    SCOPED_TRACE(std::to_string(c.FirstSpan) + "+" + std::to_string(c.SecondSpan));
    // Each pass has its own model, because the table and spans of the pass before would otherwise
    // still occupy the first paragraphs.
    TdxDocumentModel model;
    FillParagraphs(model, 4);
    TdxTable* table = static_cast<TdxPieceTable*>(model.MainPieceTable())->ConvertParagraphsToTable(0, 1, 2);
    // The width grows with the span, so each column's share is 1000 whatever the spans are. The
    // check at the end allows one unit less for rounding.
    SetCellWidth(table->FirstRow()->Cells()->Items(0), TdxWidthUnitType::ModelUnits, 1000 * c.FirstSpan);
    SetCellWidth(table->FirstRow()->Cells()->Items(1), TdxWidthUnitType::ModelUnits, 1000 * c.SecondSpan);
    table->FirstRow()->Cells()->Items(0)->SetColumnSpan(c.FirstSpan);
    table->FirstRow()->Cells()->Items(1)->SetColumnSpan(c.SecondSpan);
    const auto& converter = *model.ToDocumentLayoutUnitConverter();
    TdxRtfTableWidthsCalculator widths(&converter, INT32_MAX);
    TdxTableGridCalculator calculator(&widths, INT32_MAX, false, false);
    std::unique_ptr<TdxTableGrid> owned;
    const TdxTableGrid* grid = calculator.CalculateTableGrid(table, INT32_MAX, owned);
    // Stops the pass if the count is wrong, since the widths of a wrong set of columns would say
    // nothing.
    ASSERT_EQ(grid->Columns().Count(), c.FirstSpan + c.SecondSpan);
    // Each column is at least its share of the preferred widths (the cell margins come on top).
    for (const TdxTableGridColumn* column : grid->Columns())
      EXPECT_GE(column->Width(), converter.ToLayoutUnits(1000) - 1);
  }
}

TEST_F(TdxTableGridCalculatorTest, FixedTableIsCompressedToItsWidth) {
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 2, 3);
  table->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  SetWidth(table->TableProperties()->PreferredWidth(), TdxWidthUnitType::ModelUnits, 4320);  // 3 inches
  // Three cells of 2000 ask for 6000, more than the table's 4320.
  table->ForEachCell([](TdxTableCell* ACell) { SetCellWidth(ACell, TdxWidthUnitType::ModelUnits, 2000); });
  // The maximum is INT32_MAX, so it can't be what narrows the columns. Only the table's own
  // preferred width is left to do it.
  const std::vector<int32_t> widths = GridWidths(table, INT32_MAX, Layout(7200));
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[0] + widths[1] + widths[2], Layout(4320));
}

TEST_F(TdxTableGridCalculatorTest, AutofitTableWiderThanTheMaximumIsFitted) {
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 1, 3);
  // Together the cells ask for 9000 against a maximum of 6000. The columns must then add up to
  // exactly the maximum, with no unit lost to rounding.
  table->ForEachCell([](TdxTableCell* ACell) { SetCellWidth(ACell, TdxWidthUnitType::ModelUnits, 3000); });
  const int32_t maximum = Layout(6000);
  std::vector<int32_t> widths = GridWidths(table, maximum, maximum);
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_EQ(widths[0] + widths[1] + widths[2], maximum);
  // Far too narrow: never below the columns' minimums when the table may reach into the margins.
  TdxRtfTableWidthsCalculator reader(&Converter(), 10);
  // A maximum of 10 is too small for three columns. With the third argument true, the minimum
  // widths go before the maximum.
  TdxTableGridCalculator extending(&reader, 10, true, false);
  std::unique_ptr<TdxTableGrid> owned;
  const TdxTableGrid* grid = extending.CalculateTableGrid(table, 10, owned);
  for (const TdxTableGridColumn* column : grid->Columns()) EXPECT_GE(column->Width(), column->MinWidth());
}

TEST_F(TdxTableGridCalculatorTest, LayoutCalculatorKeepsItsGridOnTheTable) {
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 1, 2);
  TdxTableWidthsCalculator widths(&Pieces(), nullptr, 5000);
  TdxTableGridCalculator calculator(&widths, 5000, false, false);
  std::unique_ptr<TdxTableGrid> owned;
  // The grid belongs to the layout info cached on the table here, which is why `owned` stays null.
  const TdxTableGrid* grid = calculator.CalculateTableGrid(table, 5000, owned);
  EXPECT_EQ(owned, nullptr);
  ASSERT_NE(table->CachedTableLayoutInfo(), nullptr);
  EXPECT_EQ(table->CachedTableLayoutInfo()->TableGrid(), grid);
  EXPECT_EQ(calculator.CalculateTableGrid(table, 5000, owned), grid);  // the same inputs: the cached grid
  // Another maximum width makes the cached grid unusable, and the new one takes its place on the
  // table. After this call the old pointer is compared as an address and must not be dereferenced.
  EXPECT_NE(calculator.CalculateTableGrid(table, 4000, owned), nullptr);
  EXPECT_NE(table->CachedTableLayoutInfo()->TableGrid(), grid);
}

TEST_F(TdxTableGridCalculatorTest, CellWidthsCountSpacingMarginsAndTheCap) {
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 1, 3);
  TdxTableRow* row = table->FirstRow();
  SetWidth(row->Properties()->CellSpacing(), TdxWidthUnitType::ModelUnits, 20);
  table->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  TdxRtfTableWidthsCalculator widths(&Converter(), 7200);
  std::vector<int32_t> minimums;
  // The cells differ only in their place in the row, so a difference between their minimums can
  // come from the spacing alone.
  for (TdxTableCell* cell : *row->Cells()) {
    const TdxWidthsInfo info = widths.CalculateCellWidths(cell, 7200, false);
    minimums.push_back(info.FMinWidth);
    EXPECT_EQ(info.FMinWidth, info.FMaxWidth) << "a fixed table ignores the content";
  }
  // Spacing 20 counts 60, 40 and 60; margins and borders are the same for all three cells.
  EXPECT_EQ(minimums[0], minimums[2]);
  // The expected difference is written as two conversions, not as Layout(20), because each spacing
  // is converted and rounded by itself.
  EXPECT_EQ(minimums[0] - minimums[1], Layout(60) - Layout(40));

  // An empty cell of the reader calculator spanning two columns measures twice 120 twips.
  table->SetTableLayout(TdxRichEditTableLayoutType::Autofit);
  // The spacing goes back to 0 and the layout to Autofit, so that the content measurement below
  // starts without the settings of the first half.
  SetWidth(row->Properties()->CellSpacing(), TdxWidthUnitType::ModelUnits, 0);
  TdxTableCell* spanning = row->Cells()->Items(1);
  spanning->SetColumnSpan(2);
  TdxWidthsContentInfo content;
  widths.CalculateCellContentWidths(spanning, 7200, content, false);
  // The 120 twips are converted first and then doubled; Layout(240) could round differently.
  EXPECT_EQ(content, TdxWidthsContentInfo::Create(Layout(120) * 2, Layout(120) * 2));
  // The join calculator leaves margins, borders and spacing out.
  TdxJoinTableWidthsCalculator join(&Converter(), 7200);
  // The three arguments of 100 have no influence: the content's minimum 5 and maximum 9 come back
  // as they are.
  EXPECT_EQ(join.CalculateCellMinWidth(TdxWidthsContentInfo::Create(5, 9), 100, 100, 100), 5);
  EXPECT_EQ(join.CalculateCellMaxWidth(TdxWidthsContentInfo::Create(5, 9), 100, 100, 100), 9);
}

// A table nested in a cell is measured cell by cell for the cell's widths; the cells continuing a
// merge take the widths of its first cell, which is measured once however many rows the merge
// spans (each continuation measured it again after climbing to it: the square of a long
// merge's rows).
TEST_F(TdxTableGridCalculatorTest, ANestedTablesMergeIsMeasuredOnceForAllItsRows) {
  // The merge is long enough to tell one measurement from one per row. The nested table takes 80
  // paragraphs, and the one added on top is the outer cell's own last paragraph.
  constexpr int32_t kRows = 40;
  FillParagraphs(Model, 2 * kRows + 1);
  TdxPieceTable& pieces = Pieces();
  auto* outer = new TdxTable(&pieces, nullptr, 1, 1);
  // The outer cell covers paragraphs 0 to 80, the nested table 0 to 79. The outer table has to
  // exist first, because the nested one is created with its cell as the parent.
  pieces.TableCellsManager()->InitializeTableCell(outer->FirstRow()->FirstCell(), 0, 2 * kRows);
  pieces.Tables()->Add(outer);
  auto* nested = new TdxTable(&pieces, outer->FirstRow()->FirstCell(), kRows, 2);
  // One paragraph per cell, row by row: cell 1 of row 3 gets paragraph 2 * 3 + 1 = 7.
  for (int32_t r = 0; r < kRows; ++r)
    for (int32_t c = 0; c < 2; ++c)
      pieces.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(r)->Cells()->Items(c), 2 * r + c,
                                                      2 * r + c);
  pieces.Tables()->Add(nested);
  for (TdxTable* table : {outer, nested}) table->SetTableLayout(TdxRichEditTableLayoutType::Autofit);
  // Column 0 becomes a single merge over all 40 rows: row 0 starts it and the other 39 continue
  // it. Column 1 stays unmerged for comparison.
  for (int32_t r = 0; r < kRows; ++r)
    nested->Rows()->Items(r)->FirstCell()->SetVerticalMerging(r == 0 ? TdxMergingState::Restart
                                                                     : TdxMergingState::Continue);
  struct TCounting : TdxRtfTableWidthsCalculator {
    using TdxRtfTableWidthsCalculator::TdxRtfTableWidthsCalculator;
    void CalculateCellContentWidths(TdxTableCell* ACell, int32_t APercentBaseWidth,
                                    TdxWidthsContentInfo& AContent, bool ASimpleView) override {
      // Counts the call and then measures as usual. Because the method is virtual, the calls the
      // base class makes for nested cells are counted here too.
      ++Measured[ACell];
      TdxRtfTableWidthsCalculator::CalculateCellContentWidths(ACell, APercentBaseWidth, AContent,
                                                              ASimpleView);
    }
    // Asking for a cell that was never measured creates an entry of 0, which is the value the
    // checks on the continuing cells expect.
    std::map<const TdxTableCell*, int32_t> Measured;
  };
  TCounting widths(&Converter(), 7200);
  TdxWidthsContentInfo content;
  // A single request for the outer cell sets off the measuring of the whole nested table; the test
  // measures no nested cell itself.
  widths.CalculateCellContentWidths(outer->FirstRow()->FirstCell(), 7200, content, false);
  EXPECT_EQ(widths.Measured[nested->FirstRow()->FirstCell()], 1);
  for (int32_t r = 0; r < kRows; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(widths.Measured[nested->Rows()->Items(r)->Cells()->Items(1)], 1);
    // Row 0 holds the cell that starts the merge and was checked above. The continuing cells must
    // not be measured at all.
    if (r > 0) {
      EXPECT_EQ(widths.Measured[nested->Rows()->Items(r)->FirstCell()], 0);
    }
  }
  // Guards against passing by measuring too little: the nested table must still give the outer
  // cell a width.
  EXPECT_GT(content.MaxWidth(), 0);
}
