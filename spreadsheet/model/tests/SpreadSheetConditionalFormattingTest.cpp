#include <gtest/gtest.h>

#include <cmath>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingStyleViewInfo.h"
#include "spreadsheet/model/tests/ConditionalFormattingTestSupport.h"

using TRuleList = TdxSpreadSheetConditionalFormatting;
using TDuplicates = TdxSpreadSheetConditionalFormattingRuleDuplicateValues;
using TAverage = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;

TEST(TdxSpreadSheetConditionalFormattingAreaInfo, StatisticsOfTheNumericCells) {
  const struct {
    const char* Name;
    std::vector<double> Values;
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

TEST(TdxSpreadSheetConditionalFormattingAreaInfo, RanksPercentilesAndDuplicates) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {1, 2, 2, 3});
  FillNumbers(book.Sheet, 1, 0, {1, 2, 3, 4});
  TdxSpreadSheetAreaList first, second;
  first.Add(SheetArea(u"A1:A4"));
  second.Add(SheetArea(u"B1:B4"));
  TdxSpreadSheetConditionalFormattingAreaInfo& a = *book.Sheet->ConditionalFormatting().GetAreaInfo(first);
  TdxSpreadSheetConditionalFormattingAreaInfo& b = *book.Sheet->ConditionalFormatting().GetAreaInfo(second);
  // Rank 2 from the top of 1, 2, 2, 3: the threshold is 2, ties count.
  EXPECT_FALSE(a.IsTopValue(2, 1));
  EXPECT_TRUE(a.IsTopValue(2, 2));
  EXPECT_TRUE(a.IsBottomValue(2, 1));
  EXPECT_FALSE(a.IsBottomValue(2, 3));
  // More ranks than values: every value is a top value.
  EXPECT_TRUE(a.IsTopValue(10, 1));
  EXPECT_FALSE(a.IsTopValue(0, 3));
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(50), 3);
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(0), 1);
  // Percentile 100 is the largest value, not one past the list.
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(100), 4);
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercentile(101), 0);
  EXPECT_DOUBLE_EQ(b.GetLimitValueForPercent(25), 1.75);
  EXPECT_FALSE(a.IsUniqueValue(platform::Variant(2.0)));
  EXPECT_FALSE(a.IsUniqueValue(platform::Variant(int32_t{2})));  // numbers compare by value
  EXPECT_TRUE(a.IsUniqueValue(platform::Variant(3.0)));
  // Equal area lists share one entry until the cache is flushed.
  TdxSpreadSheetAreaList again;
  again.Add(SheetArea(u"A1:A4"));
  EXPECT_EQ(book.Sheet->ConditionalFormatting().GetAreaInfo(again), &a);
}

TEST(TdxSpreadSheetCustomConditionalFormatting, PriorityStopIfTrueAndFailingTestsDecideTheLook) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {1, 2, 3, 4});
  TRuleList& rules = book.Sheet->ConditionalFormatting();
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
  look = LookOf(book.Sheet, 2, 0);
  EXPECT_FALSE(look.Bold);
  look = LookOf(book.Sheet, 0, 0);  // below the average: the others still apply
  EXPECT_TRUE(look.Bold);
  // Off every area: nothing matches and nothing changes.
  look = LookOf(book.Sheet, 10, 0);
  EXPECT_FALSE(look.Matched);
  EXPECT_EQ(look.Background, clDefault);
  EXPECT_THROW(rules.GetRule(3), platform::ArgumentOutOfRangeException);
  EXPECT_EQ(rules.Rules(3), nullptr);
}

TEST(TdxSpreadSheetCustomConditionalFormatting, ARuleForA1KeepsItsAreaAndIsSaved) {
  TSheetEditBook book;
  TRuleList& rules = book.Sheet->ConditionalFormatting();
  auto* rule = rules.Add<TDuplicates>(TRect{0, 0, 0, 0});
  ASSERT_EQ(rule->Areas().Count(), 1);
  EXPECT_EQ(rule->Area(), (TRect{0, 0, 0, 0}));
  book.Sheet->CreateCell(0, 0)->SetAsFloat(1);
  EXPECT_FALSE(rule->IsMatch(0, 0, book.Sheet->GetCell(0, 0)));  // one value, no duplicate
  EXPECT_FALSE(LookOf(book.Sheet, 0, 0).Matched);
  TdxSpreadSheetCustomConditionalFormattingRule* loaded = LoadRuleRecord(rules, RuleRecord(*rule));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Areas().ToString(), u"A1");
  EXPECT_THROW_MESSAGE(rules.Add(u"B2:", &dxSpreadSheetConditionalFormattingRuleFactory<TDuplicates>),
                       EdxSpreadSheetError, u"The \"B2:\" cells reference is invalid");
  EXPECT_EQ(rules.Add(u"B2:C4", &dxSpreadSheetConditionalFormattingRuleFactory<TDuplicates>)->Area(),
            SheetArea(u"B2:C4"));
}

TEST(TdxSpreadSheetCustomConditionalFormatting, EveryEditIsOneUndoStep) {
  TSheetEditBook book;
  TRuleList& rules = book.Sheet->ConditionalFormatting();
  TdxSpreadSheetHistory& history = book.Book.History();
  auto text = [&] {
    std::string result;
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
  for (size_t i = 1; i < states.size(); ++i) {
    history.Undo(1);
    EXPECT_EQ(text(), states[i]) << "undo " << i;
  }
  for (size_t i = states.size() - 1; i-- > 0;) {
    history.Redo(1);
    EXPECT_EQ(text(), states[i]) << "redo " << i;
  }
  // Clearing is one step too.
  rules.Clear();
  EXPECT_EQ(text(), "");
  history.Undo(1);
  EXPECT_EQ(text(), states[0]);
}

TEST(TdxSpreadSheetCustomConditionalFormatting, ChangesMarkTheSheetAndFlushTheStatistics) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {1, 2, 3, 4});
  auto* rule = book.Sheet->ConditionalFormatting().Add<TAverage>(SheetArea(u"A1:A4"));
  EXPECT_EQ(MatchedRows(book.Sheet, rule, 0, 0, 3), (std::vector<int32_t>{2, 3}));
  // A new value: the workbook's data change flushes what the rule had computed.
  book.Sheet->GetCell(0, 0)->SetAsFloat(100);
  EXPECT_EQ(MatchedRows(book.Sheet, rule, 0, 0, 3), (std::vector<int32_t>{0}));
  bool modified = false;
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
  EXPECT_EQ(info.DataBarAxisBounds(), (TRect{50, 0, 51, 20}));
  EXPECT_EQ(info.DataBarBounds(), (TRect{25, 2, 50, 18}));
  style.DataBar().Position = 0.75f;
  info.Calculate(cell);
  EXPECT_EQ(info.DataBarBounds(), (TRect{51, 2, 75, 18}));
  info.SetUseRightToLeftLayout(true);
  info.Calculate(cell);
  EXPECT_EQ(info.DataBarAxisBounds(), (TRect{49, 0, 50, 20}));
  // The icon sits at the text's near edge, centred up and down; the text starts 2 pixels on.
  info.SetUseRightToLeftLayout(false);
  style.IconIndex = 4;
  info.Calculate(cell, TRect{3, 1, 97, 19});
  EXPECT_EQ(info.IconBounds(), (TRect{3, 2, 19, 18}));
  EXPECT_EQ(info.TextRect(), (TRect{21, 1, 97, 19}));
  info.SetUseRightToLeftLayout(true);
  info.Calculate(cell, TRect{3, 1, 97, 19});
  EXPECT_EQ(info.IconBounds(), (TRect{81, 2, 97, 18}));
  EXPECT_EQ(info.TextRect(), (TRect{3, 1, 79, 19}));
  EXPECT_EQ(info.SupportedDrawingStages(),
            (TdxSpreadSheetDrawingStages{TdxSpreadSheetDrawingStage::dsFirst,
                                         TdxSpreadSheetDrawingStage::dsSecond}));
  info.Offset(TPoint{10, 100});
  EXPECT_EQ(info.IconBounds(), (TRect{91, 102, 107, 118}));
  // Painted: the axis pattern, the bar in its colour, then the icon over it.
  TRecordingCanvas canvas;
  info.Draw(canvas);
  EXPECT_FALSE(canvas.Rects("fill").empty());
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
  auto canvas = platform::ImageCanvas::Create(100, 20, 96);
  info.Draw(*canvas);
  const uint32_t red = 0xFFFF0000;
  EXPECT_EQ(canvas->Pixel(24, 10), 0u);
  EXPECT_EQ(canvas->Pixel(25, 10), red);
  EXPECT_EQ(canvas->Pixel(49, 10), red);
  EXPECT_EQ(canvas->Pixel(51, 10), 0u);
  EXPECT_EQ(canvas->Pixel(25, 1), 0u);  // 2 pixels free above the bar
  // The axis column 50 holds the 75 % pattern: three of four pixels in the axis colour.
  int32_t axis = 0;
  for (int32_t y = 0; y < 20; ++y) axis += canvas->Pixel(50, y) == 0xFF000000u;
  EXPECT_EQ(axis, 15);
}
