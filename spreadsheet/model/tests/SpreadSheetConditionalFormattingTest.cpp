/*
 * Tests conditional formatting from the cached statistics of an area list up to the painted bar
 * and icon. Most tests build a fresh workbook, fill cells, add rules through the sheet's rule list
 * and then read the combined look of a cell or the rows that a rule matches. GetAreaInfo serves
 * statistics from a cache, so a test puts its cells in place before it reads them or relies on a
 * data change to flush what was computed. The saving tests share RulesOfEveryKind as input and
 * compare whole byte vectors, so a setting that is lost on loading shows up as a difference in the
 * bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"
#include "spreadsheet/model/tests/ConditionalFormattingTestSupport.h"

using TRuleList = TdxSpreadSheetConditionalFormatting;
using TDuplicates = TdxSpreadSheetConditionalFormattingRuleDuplicateValues;
using TAverage = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;

// Each case puts its numbers at the top of an area that is longer than the list, so the remaining
// blank rows must not count as zeros. With no numbers every result is 0, not a division by zero or
// a leftover start value for the minimum.
TEST(TdxSpreadSheetConditionalFormattingAreaInfo, StatisticsOfTheNumericCells) {
  const struct {
    const char* Name;
    std::vector<double> Values;
    // Deviation is the sample form, dividing by one less than the count. For 1, 2, 3, 4 the
    // average is 2.5 and the squared distances 2.25, 0.25, 0.25 and 2.25 add up to 5, so the
    // result is the root of 5 / 3. One value would divide by 0, and 0 is expected there.
    int32_t Count;
    double Min, Max, Average, Deviation;
  } cases[] = {
      {"none", {}, 0, 0, 0, 0, 0},
      {"one value", {7}, 1, 7, 7, 7, 0},
      {"only negative numbers", {-5, -2, -9}, 3, -9, -2, -16.0 / 3, std::sqrt(37.0 / 3)},
      {"one to four", {1, 2, 3, 4}, 4, 1, 4, 2.5, std::sqrt(5.0 / 3)},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Name);
    TSheetEditBook book;
    FillNumbers(book.Sheet, 0, 0, entry.Values);
    // Rows count from 0, so these two cells are A21 and A22: below the longest list of numbers but
    // inside A1:A30. The boolean must be skipped like the text, or every count would be one too
    // high.
    book.Sheet->CreateCell(20, 0)->SetAsString(u"text is no number");
    book.Sheet->CreateCell(21, 0)->SetAsBoolean(true);
    TdxSpreadSheetAreaList areas;
    areas.Add(SheetArea(u"A1:A30"));
    TdxSpreadSheetConditionalFormattingAreaInfo& info =
        *book.Sheet->ConditionalFormatting().GetAreaInfo(areas);
    EXPECT_EQ(info.NumericValueCount(), entry.Count);
    EXPECT_DOUBLE_EQ(info.MinValue(), entry.Min);
    EXPECT_DOUBLE_EQ(info.MaxValue(), entry.Max);
    EXPECT_NEAR(info.AverageValue(), entry.Average, 1e-12);
    EXPECT_NEAR(info.StandardDeviation(), entry.Deviation, 1e-12);
  }
}

// The statistics read every cell of their areas once and keep no display value for any: a colour
// scale over a million rows would otherwise hold a formatted text for each of them.
TEST(TdxSpreadSheetConditionalFormattingAreaInfo, StatisticsKeepNoDisplayValues) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {4, -2, 0, 9});
  // The text format alone takes the number 4 out of the statistics although the cell still holds a
  // number. Of 4, -2, 0 and 9 that leaves -2, 0 and 9.
  book.Sheet->CreateCell(0, 0)->Style().DataFormat().SetFormatCode(u"@");
  book.Sheet->CreateCell(1, 0)->Style().DataFormat().SetFormatCode(u"0.00");
  book.Sheet->CreateCell(4, 0)->SetAsString(u"x");
  TdxSpreadSheetAreaList areas;
  areas.Add(SheetArea(u"A1:A10"));
  TdxSpreadSheetConditionalFormattingAreaInfo& info = *book.Sheet->ConditionalFormatting().GetAreaInfo(areas);
  // 4 is shown as text and does not count.
  EXPECT_EQ(info.NumericValueCount(), 3);
  EXPECT_DOUBLE_EQ(info.MinValue(), -2);
  EXPECT_DOUBLE_EQ(info.MaxValue(), 9);
  // This must come after the statistics were read, since that reading is the step that could have
  // left display values behind. The five rows are the four numbers and the text cell.
  for (int32_t row = 0; row < 5; ++row) EXPECT_FALSE(book.Sheet->GetCell(row, 0)->HasDisplayValue()) << row;
}

TEST(TdxSpreadSheetConditionalFormattingAreaInfo, RanksPercentilesAndDuplicates) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {1, 2, 2, 3});
  // FillNumbers takes the column before the row, the reverse of CreateCell: 1, 0 fills B1:B4
  // downwards.
  FillNumbers(book.Sheet, 1, 0, {1, 2, 3, 4});
  TdxSpreadSheetAreaList first, second;
  first.Add(SheetArea(u"A1:A4"));
  second.Add(SheetArea(u"B1:B4"));
  TdxSpreadSheetConditionalFormattingAreaInfo& a = *book.Sheet->ConditionalFormatting().GetAreaInfo(first);
  TdxSpreadSheetConditionalFormattingAreaInfo& b = *book.Sheet->ConditionalFormatting().GetAreaInfo(second);
  // Rank 2 from the top of 1, 2, 2, 3: the threshold is 2, ties count.
  EXPECT_FALSE(a.IsTopValue(2, 1));
  EXPECT_TRUE(a.IsTopValue(2, 2));
  // Counted from the bottom, rank 2 of 1, 2, 2, 3 also gives the threshold 2, so 1 passes and 3
  // does not.
  EXPECT_TRUE(a.IsBottomValue(2, 1));
  EXPECT_FALSE(a.IsBottomValue(2, 3));
  // More ranks than values: every value is a top value.
  EXPECT_TRUE(a.IsTopValue(10, 1));
  // Rank 0 selects nothing, so even the largest value fails.
  EXPECT_FALSE(a.IsTopValue(0, 3));
  // A percentile picks an element of the sorted list and does not interpolate: 50 over 1, 2, 3, 4
  // gives 3, not 2.5.
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(50), 3);
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(0), 1);
  // Percentile 100 is the largest value, not one past the list.
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(100), 4);
  // A percentile above 100 yields 0 instead of the nearest valid element or an exception.
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(101), 0);
  // Percent, unlike percentile, measures along the range from minimum to maximum: 1 + (4 - 1) *
  // 0.25 = 1.75, a value that no cell holds.
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercent(25), 1.75);
  EXPECT_FALSE(a.IsUniqueValue(platform::Variant(2.0)));
  EXPECT_FALSE(a.IsUniqueValue(platform::Variant(int32_t{2})));  // numbers compare by value
  EXPECT_TRUE(a.IsUniqueValue(platform::Variant(3.0)));
  // Equal area lists share one entry until the cache is flushed.
  TdxSpreadSheetAreaList again;
  again.Add(SheetArea(u"A1:A4"));
  // The comparison is of addresses: a separately built list with the same area must lead to the
  // very same object, not to one with equal contents.
  EXPECT_EQ(book.Sheet->ConditionalFormatting().GetAreaInfo(again), &a);
}

TEST(TdxSpreadSheetCustomConditionalFormatting, PriorityStopIfTrueAndFailingTestsDecideTheLook) {
  TSheetEditBook book;
  // The average is 2.5, so rows 2 and 3 lie above it, and all four values differ. The expectations
  // below depend on both facts.
  FillNumbers(book.Sheet, 0, 0, {1, 2, 3, 4});
  TRuleList& rules = book.Sheet->ConditionalFormatting();
  // Rules rank in the order they are added, so this one is the highest. Its fill has to differ
  // from the fill of the unique rule, or the test could not tell which of the two won.
  auto* high = rules.Add<TAverage>(SheetArea(u"A1:A4"));
  high->Style().Brush().SetBackgroundColor(0x0000FF);
  auto* low = rules.Add<TDuplicates>(SheetArea(u"A1:A4"));
  auto* any = rules.Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(SheetArea(u"A1:A4"));
  low->Style().Brush().SetBackgroundColor(0x00FF00);  // no value repeats: it never applies
  any->Style().Brush().SetBackgroundColor(0x00FF00);
  any->Style().Font().SetStyle({TFontStyle::fsBold});
  // A3 (3) is above the average and unique: both apply, the higher rule's fill wins.
  TCellLook look = LookOf(book.Sheet, 2, 0);
  EXPECT_TRUE(look.Matched);
  EXPECT_EQ(look.Background, 0x0000FF);
  EXPECT_TRUE(look.Bold);
  // Stop-if-true at the first rule hides the rest for the cells it matches.
  high->SetStopIfTrue(true);
  // The background would look the same with or without the stop, so the bold font, which only the
  // unique rule sets, is what shows whether that rule was reached.
  look = LookOf(book.Sheet, 2, 0);
  EXPECT_FALSE(look.Bold);
  look = LookOf(book.Sheet, 0, 0);  // below the average: the others still apply
  EXPECT_TRUE(look.Bold);
  // Off every area: nothing matches and nothing changes.
  look = LookOf(book.Sheet, 10, 0);
  EXPECT_FALSE(look.Matched);
  EXPECT_EQ(look.Background, clDefault);
  // Three rules exist, so index 3 is the first one past the end. GetRule throws for it while Rules
  // returns null, and callers can pick the accessor that suits them.
  EXPECT_THROW(rules.GetRule(3), platform::ArgumentOutOfRangeException);
  EXPECT_EQ(rules.Rules(3), nullptr);
}

TEST(TdxSpreadSheetCustomConditionalFormatting, ARuleForA1KeepsItsAreaAndIsSaved) {
  TSheetEditBook book;
  TRuleList& rules = book.Sheet->ConditionalFormatting();
  // Area corners are inclusive cell indexes, so a rectangle of four zeros means the single cell
  // A1. Treating it as an empty rectangle, as pixel bounds would be, would drop the area.
  auto* rule = rules.Add<TDuplicates>(TRect{0, 0, 0, 0});
  ASSERT_EQ(rule->Areas().Count(), 1);
  EXPECT_EQ(rule->Area(), (TRect{0, 0, 0, 0}));
  book.Sheet->CreateCell(0, 0)->SetAsFloat(1);
  EXPECT_FALSE(rule->IsMatch(0, 0, book.Sheet->GetCell(0, 0)));  // one value, no duplicate
  EXPECT_FALSE(LookOf(book.Sheet, 0, 0).Matched);
  // The record is loaded into the same list, which adds a second rule next to the first. An area
  // lost in saving or loading would show here as an empty reference text.
  TdxSpreadSheetCustomConditionalFormattingRule* loaded = LoadRuleRecord(rules, RuleRecord(*rule));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Areas().ToString(), u"A1");
  EXPECT_THROW_MESSAGE(rules.Add(u"B2:", &dxSpreadSheetConditionalFormattingRuleFactory<TDuplicates>),
                       EdxSpreadSheetError, u"The \"B2:\" cells reference is invalid");
  EXPECT_EQ(rules.Add(u"B2:C4", &dxSpreadSheetConditionalFormattingRuleFactory<TDuplicates>)->Area(),
            SheetArea(u"B2:C4"));
}

// Six edits are made: two additions, the stop flag, the index, the area and a removal. Each must
// undo and redo on its own, so the history walks through seven states, counting the empty list.
TEST(TdxSpreadSheetCustomConditionalFormatting, EveryEditIsOneUndoStep) {
  TSheetEditBook book;
  TRuleList& rules = book.Sheet->ConditionalFormatting();
  TdxSpreadSheetHistory& history = book.Book.History();
  auto text = [&] {
    std::string result;
    // The text is built from the rules found by index, never through first or second, so it holds
    // even if undo puts back a new object for a removed rule. Cutting 39 characters drops the
    // shared prefix TdxSpreadSheetConditionalFormattingRule from the class name.
    for (int32_t i = 0; i < rules.RuleCount(); ++i)
      result += std::string(rules.GetRule(i)->ClassName().substr(39)) + ":" +
                platform::ToUtf8(rules.GetRule(i)->Areas().ToString()) +
                (rules.GetRule(i)->StopIfTrue() ? "!" : "") + " ";
    return result;
  };
  auto* first = rules.Add<TDuplicates>(SheetArea(u"A1:B2"));
  auto* second = rules.Add<TAverage>(SheetArea(u"C1"));
  first->SetStopIfTrue(true);
  second->SetIndex(0);
  first->SetArea(SheetArea(u"D4"));
  rules.Remove(second);
  EXPECT_EQ(text(), "DuplicateValues:D4! ");
  const std::vector<std::string> states = {"DuplicateValues:D4! ",
                                           "AboveOrBelowAverage:C1 DuplicateValues:D4! ",
                                           "AboveOrBelowAverage:C1 DuplicateValues:A1:B2! ",
                                           "DuplicateValues:A1:B2! AboveOrBelowAverage:C1 ",
                                           "DuplicateValues:A1:B2 AboveOrBelowAverage:C1 ",
                                           "DuplicateValues:A1:B2 ",
                                           ""};
  // states runs from the newest state to the oldest: states[0] is the list after all edits, and
  // undo number i must arrive at states[i].
  for (size_t i = 1; i < states.size(); ++i) {
    history.Undo(1);
    EXPECT_EQ(text(), states[i]) << "undo " << i;
  }
  // The decrement sits in the condition, so the first pass works with index 5, the state after one
  // redo from the empty list, and the last with index 0. Counting down with an unsigned index this
  // way ends the loop without wrapping inside the body.
  for (size_t i = states.size() - 1; i-- > 0;) {
    history.Redo(1);
    EXPECT_EQ(text(), states[i]) << "redo " << i;
  }
  // Clearing is one step too.
  rules.Clear();
  EXPECT_EQ(text(), "");
  // The restored rule must carry its stop flag and its moved area too, since states[0] contains
  // both.
  history.Undo(1);
  EXPECT_EQ(text(), states[0]);
}

TEST(TdxSpreadSheetCustomConditionalFormatting, ChangesMarkTheSheetAndFlushTheStatistics) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {1, 2, 3, 4});
  auto* rule = book.Sheet->ConditionalFormatting().Add<TAverage>(SheetArea(u"A1:A4"));
  // The average of 1, 2, 3, 4 is 2.5, so rows 2 and 3 match. This call also makes the rule compute
  // its statistics, without which the next check would prove nothing about flushing.
  EXPECT_EQ(MatchedRows(book.Sheet, rule, 0, 0, 3), (std::vector<int32_t>{2, 3}));
  // A new value: the workbook's data change flushes what the rule had computed.
  book.Sheet->GetCell(0, 0)->SetAsFloat(100);
  // With 100 in A1 the average becomes 109 / 4 = 27.25 and only row 0 is above it. A stale average
  // of 2.5 would still let rows 2 and 3 match.
  EXPECT_EQ(MatchedRows(book.Sheet, rule, 0, 0, 3), (std::vector<int32_t>{0}));
  bool modified = false;
  // The flag is cleared before subscribing, because the earlier edits may have set it already. The
  // handler then reports only a change caused by the rule's setter.
  book.Book.SetModified(false);
  book.Book.OnModifiedChanged.Subscribe([&](TdxCustomSpreadSheet&) { modified = true; });
  rule->SetComparisonOperator(TAverage::TComparisonOperator::abacoBelowAverage);
  EXPECT_TRUE(modified);
}

TEST(TdxSpreadSheetConditionalFormattingStyleViewInfo, DataBarsAndIconsFindTheirPlaceInTheCell) {
  TSheetEditBook book;
  TDisplayStyleOwner owner(book.Book);
  TdxSpreadSheetCellDisplayStyle style(&owner, book.Book.CellStyles().DefaultStyle());
  TdxSpreadSheetConditionalFormattingStyleViewInfo info(&style);
  const TRect cell{0, 0, 100, 20};
  info.Calculate(cell);
  EXPECT_TRUE(info.SupportedDrawingStages().Empty());  // no bar, no icon
  style.DataBar().Color1 = 0x0000FF;
  style.DataBar().Color2 = 0x0000FF;
  style.DataBar().AxisColor = 0;
  style.DataBar().AxisPosition = 0.5f;
  style.DataBar().Position = 0.25f;
  info.Calculate(cell);
  // The axis takes one pixel column at half of the width, from 50 up to but not including 51.
  // Positions are fractions of the cell's width, so 0.25 puts the bar's free end at 25.
  EXPECT_EQ(info.DataBarAxisBounds(), (TRect{50, 0, 51, 20}));
  EXPECT_EQ(info.DataBarBounds(), (TRect{25, 2, 50, 18}));
  style.DataBar().Position = 0.75f;
  info.Calculate(cell);
  // A bar on the far side starts at 51, right after the axis, where the other one ended at 50,
  // just before it. In neither case does the bar cover the axis column.
  EXPECT_EQ(info.DataBarBounds(), (TRect{51, 2, 75, 18}));
  info.SetUseRightToLeftLayout(true);
  info.Calculate(cell);
  // Right-to-left mirrors the rectangle inside the cell: 100 - 51 = 49 and 100 - 50 = 50, so the
  // axis keeps its width of one pixel.
  EXPECT_EQ(info.DataBarAxisBounds(), (TRect{49, 0, 50, 20}));
  // The icon sits at the text's near edge, centred up and down; the text starts 2 pixels on.
  info.SetUseRightToLeftLayout(false);
  style.IconIndex = 4;
  info.Calculate(cell, TRect{3, 1, 97, 19});
  // The icon is 16 pixels square. The text rectangle runs from 1 to 19 with its middle at 10, so
  // the icon covers 2 to 18, and the text starts at 19 + 2 = 21.
  EXPECT_EQ(info.IconBounds(), (TRect{3, 2, 19, 18}));
  EXPECT_EQ(info.TextRect(), (TRect{21, 1, 97, 19}));
  info.SetUseRightToLeftLayout(true);
  info.Calculate(cell, TRect{3, 1, 97, 19});
  // Mirrored, the icon ends at the right edge of the text, 97 - 16 = 81, and the text now ends 2
  // pixels before it, at 79.
  EXPECT_EQ(info.IconBounds(), (TRect{81, 2, 97, 18}));
  EXPECT_EQ(info.TextRect(), (TRect{3, 1, 79, 19}));
  EXPECT_EQ(info.SupportedDrawingStages(),
            (TdxSpreadSheetDrawingStages{TdxSpreadSheetDrawingStage::dsFirst,
                                         TdxSpreadSheetDrawingStage::dsSecond}));
  // Offset shifts the rectangles already calculated, with no new Calculate: 81 + 10 = 91 and 2 +
  // 100 = 102. The drawing below has to use these shifted places.
  info.Offset(TPoint{10, 100});
  EXPECT_EQ(info.IconBounds(), (TRect{91, 102, 107, 118}));
  // Painted: the axis pattern, the bar in its colour, then the icon over it.
  TRecordingCanvas canvas;
  info.Draw(canvas);
  EXPECT_FALSE(canvas.Rects("fill").empty());
  // Stops the test if the count is wrong, because the next line reads element 0.
  ASSERT_EQ(canvas.Rects("image").size(), 1u);
  EXPECT_EQ(canvas.Rects("image")[0], (TRect{91, 102, 107, 118}));
}

TEST(TdxSpreadSheetConditionalFormattingStyleViewInfo, TheBarLandsOnThePixelsOfAnImage) {
  TSheetEditBook book;
  TDisplayStyleOwner owner(book.Book);
  TdxSpreadSheetCellDisplayStyle style(&owner, book.Book.CellStyles().DefaultStyle());
  style.DataBar().Color1 = 0x0000FF;  // red
  style.DataBar().Color2 = 0x0000FF;
  style.DataBar().AxisColor = 0x000000;
  style.DataBar().AxisPosition = 0.5f;
  style.DataBar().Position = 0.25f;
  TdxSpreadSheetConditionalFormattingStyleViewInfo info(&style);
  info.Calculate(TRect{0, 0, 100, 20});
  // The image has the size of the cell and starts at the same origin, so pixel positions can be
  // compared directly with the calculated bounds.
  auto canvas = platform::ImageCanvas::Create(100, 20, 96);
  info.Draw(*canvas);
  // Colours in the style keep red in the lowest byte, 0x0000FF, while a pixel reads as alpha, red,
  // green, blue. The same red is therefore 0xFFFF0000 here, and 0 is a pixel nothing was painted
  // on.
  const uint32_t red = 0xFFFF0000;
  // The four pixels along row 10 pin down both ends of the bar: 24 is just outside, 25 and 49 are
  // its first and last columns, and 51 lies past the axis.
  EXPECT_EQ(canvas->Pixel(24, 10), 0u);
  EXPECT_EQ(canvas->Pixel(25, 10), red);
  EXPECT_EQ(canvas->Pixel(49, 10), red);
  EXPECT_EQ(canvas->Pixel(51, 10), 0u);
  EXPECT_EQ(canvas->Pixel(25, 1), 0u);  // 2 pixels free above the bar
  // The axis column 50 holds the 75 % pattern: three of four pixels in the axis colour.
  int32_t axis = 0;
  // Each comparison adds 1 or 0. Three quarters of the 20 rows is 15.
  for (int32_t y = 0; y < 20; ++y) axis += canvas->Pixel(50, y) == 0xFF000000u;
  EXPECT_EQ(axis, 15);
}

namespace {

// One rule of every kind, each with settings other than its defaults, two of them over two areas.
std::vector<TdxSpreadSheetCustomConditionalFormattingRule*> RulesOfEveryKind(TRuleList& ARules) {
  using TScaleStopType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
  using TIconSet = TdxSpreadSheetConditionalFormattingRuleIconSet;
  // The first rule must keep these two areas: the test of the whole list finds its area count, 2,
  // by looking for the bytes of A1:A10 behind it.
  const std::vector<TRect> twoAreas{SheetArea(u"A1:A10"), SheetArea(u"C3:D4")};
  std::vector<TdxSpreadSheetCustomConditionalFormattingRule*> result;

  auto* average = ARules.Add<TAverage>(twoAreas);
  average->SetComparisonOperator(TAverage::TComparisonOperator::abacoBelowAverageOnStandardDeviation);
  average->SetStandardDeviationLevel(2);
  average->SetStopIfTrue(true);
  average->Style().Brush().SetBackgroundColor(0x123456);
  result.push_back(average);

  auto* cellIs = ARules.Add<TdxSpreadSheetConditionalFormattingRuleCellIs>(SheetArea(u"A1:B5"));
  cellIs->SetComparisonOperator(
      TdxSpreadSheetConditionalFormattingRuleCellIs::TComparisonOperator::cicoBetween);
  cellIs->SetExpression(u"10");
  cellIs->SetExpression2(u"=$A$1+1");
  cellIs->Style().Font().SetStyle({TFontStyle::fsItalic});
  result.push_back(cellIs);

  auto* formula = ARules.Add<TdxSpreadSheetConditionalFormattingRuleExpression>(SheetArea(u"B2:C3"));
  formula->SetExpression(u"=A1>5");
  result.push_back(formula);

  auto* duplicates = ARules.Add<TDuplicates>(SheetArea(u"A1:A6"));
  duplicates->Style().Font().SetStyle({TFontStyle::fsBold});
  result.push_back(duplicates);
  result.push_back(ARules.Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(SheetArea(u"E1:E9")));

  auto* bottom = ARules.Add<TdxSpreadSheetConditionalFormattingRuleTopBottomValues>(SheetArea(u"A1:A25"));
  bottom->SetDirection(TdxSpreadSheetConditionalFormattingRuleTopBottomValuesDirection::tbvdBottom);
  bottom->SetValueType(TdxSpreadSheetConditionalFormattingRuleTopBottomValuesValueType::tbvvtPercent);
  bottom->SetValue(15);
  result.push_back(bottom);

  auto* two = ARules.Add<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(SheetArea(u"A1:A11"));
  two->MinValue()->SetColor(0x0000FF);
  two->MaxValue()->SetValueType(TScaleStopType::cssvtValue);
  // The stop values differ in type across the rules, a floating-point number here, integers and a
  // formula text further on, so the round trip covers more than one kind of variant.
  two->MaxValue()->SetValue(platform::Variant(8.0));
  result.push_back(two);

  auto* three = ARules.Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(twoAreas);
  three->MiddleValue()->SetValueType(TScaleStopType::cssvtPercentile);
  three->MiddleValue()->SetValue(platform::Variant(int32_t{40}));
  three->MaxValue()->SetColor(0x00FF00);
  result.push_back(three);

  auto* bar = ARules.Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(SheetArea(u"F1:F20"));
  bar->Style().SetNegativeBarColor(0x0000FF);
  bar->Style().SetAxisPosition(TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition::dbapMidpoint);
  bar->MinValue()->SetValueType(TScaleStopType::cssvtFormula);
  bar->MinValue()->SetValue(platform::Variant(String(u"=C1+1")));
  bar->SetShowValue(false);
  result.push_back(bar);

  // Custom sets of five and of four stops: the record holds no count of them.
  auto* five = ARules.Add<TIconSet>(SheetArea(u"G1:G10"));
  five->SetPresetName(u"5Rating");
  five->Stops(2)->SetValue(platform::Variant(int32_t{45}));
  five->Stops(1)->SetIconIndex(10);
  five->SetShowValue(false);
  result.push_back(five);
  auto* four = ARules.Add<TIconSet>(SheetArea(u"H1:H10"));
  // The count has to be set before Stops(3) is used, since index 3 is the last of four stops.
  four->SetStopCount(4);
  four->Stops(3)->SetIconIndex(41);
  four->Stops(0)->SetComparisonOperator(
      TdxSpreadSheetConditionalFormattingRuleIconSetStop::TComparisonOperator::isscoGreaterThan);
  result.push_back(four);
  return result;
}

// Returns the saved form of the whole list. Tests take it before and after a refused load and
// compare the two, which covers every saved setting at once.
std::vector<uint8_t> SavedRules(const TRuleList& ARules) {
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  ARules.SaveToStream(writer);
  return stream.Data();
}

// A successful load replaces the rules the list had instead of adding to them. A reader error
// passes through to the caller.
void LoadRules(TRuleList& ARules, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  TcxReader reader(stream);
  ARules.LoadFromStream(reader);
}

// The offset of the first four bytes that hold AValue, after AFrom.
size_t FindInteger(const std::vector<uint8_t>& AData, int32_t AValue, size_t AFrom = 0) {
  // Adding 4 to the index, rather than subtracting it from the size, keeps the loop from wrapping
  // when there are fewer than four bytes. Bytes are joined lowest first, so 2 is found as 02 00 00
  // 00. If nothing matches, the size of the data is returned.
  for (size_t i = AFrom; i + 4 <= AData.size(); ++i) {
    int32_t value = 0;
    for (size_t b = 0; b < 4; ++b) value |= static_cast<int32_t>(AData[i + b]) << (8 * b);
    if (value == AValue) return i;
  }
  return AData.size();
}

// Takes the bytes by value, so each call damages one field of a fresh copy and the caller's data
// stays intact. Going through an unsigned value makes the shift well defined for negative numbers:
// -1 becomes four FF bytes. The four bytes from AOffset on must lie inside the data.
std::vector<uint8_t> WithInteger(std::vector<uint8_t> AData, size_t AOffset, int32_t AValue) {
  for (size_t b = 0; b < 4; ++b)
    AData[AOffset + b] = static_cast<uint8_t>(static_cast<uint32_t>(AValue) >> (8 * b));
  return AData;
}

}  // namespace

TEST(TdxSpreadSheetCustomConditionalFormatting, EveryKindRoundTripsAndACutRecordChangesNothing) {
  TSheetEditBook book;
  // The copies go to a sheet of their own, so the list being iterated and the list being loaded
  // into never mix.
  auto* copies = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Copies"));
  TRuleList& target = copies->ConditionalFormatting();
  for (TdxSpreadSheetCustomConditionalFormattingRule* source :
       RulesOfEveryKind(book.Sheet->ConditionalFormatting())) {
    SCOPED_TRACE(std::string(source->ClassName()));
    const std::vector<uint8_t> record = RuleRecord(*source);
    TdxSpreadSheetCustomConditionalFormattingRule* copy = LoadRuleRecord(target, record);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ClassName(), source->ClassName());
    // Saving the copy again must give the same bytes. The getter checks that follow tell which
    // property went wrong, and cover the case of a value dropped in both directions.
    EXPECT_EQ(RuleRecord(*copy), record);
    EXPECT_EQ(copy->Areas().ToString(), source->Areas().ToString());
    EXPECT_EQ(platform::ToUtf8(copy->GetDetails()), platform::ToUtf8(source->GetDetails()));
    EXPECT_EQ(copy->StopIfTrue(), source->StopIfTrue());
    if (auto* icons = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(source)) {
      auto* copied = static_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(copy);
      ASSERT_EQ(copied->StopCount(), icons->StopCount());
      for (int32_t i = 0; i < icons->StopCount(); ++i) {
        EXPECT_EQ(copied->Stops(i)->IconIndex(), icons->Stops(i)->IconIndex()) << i;
        EXPECT_EQ(copied->Stops(i)->Value(), icons->Stops(i)->Value()) << i;
      }
    }
    // Cut anywhere, the record is refused and the list keeps what it had.
    const std::vector<uint8_t> before = SavedRules(target);
    // Starts with an empty record and ends with one that lacks only its last byte, so a cut inside
    // any field is tried.
    for (size_t cut = 0; cut < record.size(); ++cut) {
      SCOPED_TRACE(cut);
      EXPECT_THROW_MESSAGE(LoadRuleRecord(target, std::vector<uint8_t>(record.begin(), record.begin() + cut)),
                           EdxSpreadSheetReaderError, u"Document is corrupted");
    }
    EXPECT_EQ(SavedRules(target), before);
  }
}

TEST(TdxSpreadSheetCustomConditionalFormatting, TheWholeListRoundTripsAndCountsTheBytesCannotHoldAreRefused) {
  TSheetEditBook book;
  TRuleList& rules = book.Sheet->ConditionalFormatting();
  RulesOfEveryKind(rules);
  const std::vector<uint8_t> saved = SavedRules(rules);
  auto* copies = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Copies"));
  TRuleList& target = copies->ConditionalFormatting();
  // A rule that the saved list lacks makes both outcomes visible: it must survive every refused
  // load and be gone after the one that succeeds.
  target.Add<TDuplicates>(SheetArea(u"Z9"));
  const std::vector<uint8_t> before = SavedRules(target);
  for (size_t cut = 0; cut < saved.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_THROW_MESSAGE(LoadRules(target, std::vector<uint8_t>(saved.begin(), saved.begin() + cut)),
                         EdxSpreadSheetReaderError, u"Document is corrupted");
  }
  EXPECT_EQ(SavedRules(target), before);
  LoadRules(target, saved);
  ASSERT_EQ(target.RuleCount(), rules.RuleCount());
  EXPECT_EQ(SavedRules(target), saved);

  // The first rule covers A1:A10 and C3:D4: its area count, 2, comes right before A1:A10.
  const std::vector<uint8_t> firstArea{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0};
  // Corners are stored as left, top, right, bottom in four bytes each, so A1:A10 is 0, 0, 0, 9.
  // All 16 bytes are searched for because a lone small number could turn up in many places.
  const auto found = std::search(saved.begin(), saved.end(), firstArea.begin(), firstArea.end());
  ASSERT_NE(found, saved.end());
  const size_t areaCount = static_cast<size_t>(found - saved.begin()) - 4;
  // Searching from the offset itself returns that same offset only if the number stands exactly
  // there, so the test stops should the layout change, before it damages the wrong bytes.
  ASSERT_EQ(FindInteger(saved, 2, areaCount), areaCount);
  const size_t ruleCount = 4;  // after the list's marker
  ASSERT_EQ(FindInteger(saved, rules.RuleCount(), ruleCount), ruleCount);
  // The large area count is chosen at a wrap-around: 0x10000000 areas of 16 bytes are 2^32 bytes,
  // which is 0 in 32-bit arithmetic. Each case must fail as a corrupted document, not as a huge
  // allocation or a loop that never runs.
  for (auto [name, data] : {std::pair{"areas past the record", WithInteger(saved, areaCount, 0x10000000)},
                            std::pair{"a negative area count", WithInteger(saved, areaCount, -1)},
                            std::pair{"rules past the stream", WithInteger(saved, ruleCount, 0x7FFFFFFF)},
                            std::pair{"a negative rule count", WithInteger(saved, ruleCount, -3)}}) {
    SCOPED_TRACE(name);
    EXPECT_THROW_MESSAGE(LoadRules(target, data), EdxSpreadSheetReaderError, u"Document is corrupted");
    // The target already holds the loaded list at this point, so a refused load must leave exactly
    // those bytes.
    EXPECT_EQ(SavedRules(target), saved);
  }
}
