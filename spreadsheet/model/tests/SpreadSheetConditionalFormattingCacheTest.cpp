/*
 * Checks that conditional formatting statistics kept between edits give the same result as
 * statistics computed afresh. Overlapping rules are laid over seeded numbers, and a text dump of
 * looks and statistics is taken before and after the cache is flushed, so a stale value shows up
 * as a difference. Taking the dump also fills the cache, so it has to run before an edit for that
 * edit to meet kept statistics. Two further tests look at which statistics an edit drops and at a
 * formula stop that reads another sheet.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "spreadsheet/model/tests/ConditionalFormattingTestSupport.h"

using TValueType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
using TTwoColors = TdxSpreadSheetConditionalFormattingRuleTwoColorScale;
using TThreeColors = TdxSpreadSheetConditionalFormattingRuleThreeColorScale;
using TDataBar = TdxSpreadSheetConditionalFormattingRuleDataBar;
using TIconSet = TdxSpreadSheetConditionalFormattingRuleIconSet;
using TTopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
using TAverage = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;
using TDuplicates = TdxSpreadSheetConditionalFormattingRuleDuplicateValues;

namespace {

// The rule areas below spell out row 30 in their texts, so this number and those texts have to
// change together.
constexpr int32_t kRows = 30;

// The looks of the cells A1:G(kRows + 5), and the statistics of every rule, as one text.
std::string Picture(TdxSpreadSheetTableView* ASheet) {
  std::string result;
  for (int32_t row = 0; row < kRows + 5; ++row)
    for (int32_t column = 0; column < 7; ++column) {
      const TCellLook look = LookOf(ASheet, row, column);
      // A cell that loses its match drops out of the text, which is enough to make two pictures
      // differ.
      if (!look.Matched) continue;
      result += std::to_string(row) + "," + std::to_string(column) + ":" + std::to_string(look.Background) +
                (look.Bold ? "b" : "") + " i" + std::to_string(look.IconIndex) + " p" +
                std::to_string(look.Bar.Position) + " a" + std::to_string(look.Bar.AxisPosition) + "\n";
    }
  TdxSpreadSheetConditionalFormatting& rules = ASheet->ConditionalFormatting();
  for (int32_t i = 0; i < rules.RuleCount(); ++i) {
    // GetAreaInfo() supplies statistics even after an edit has dropped them, while FindAreaInfo()
    // answers null then. Reading them here leaves the values loaded as well, which the HasValues()
    // checks further down count on.
    TdxSpreadSheetConditionalFormattingAreaInfo& info = *rules.GetRule(i)->GetAreaInfo();
    result += "rule " + std::to_string(i) + ": " + std::to_string(info.MinValue()) + " " +
              std::to_string(info.MaxValue()) + " " + std::to_string(info.AverageValue()) + " " +
              std::to_string(info.NumericValueCount()) + " " + std::to_string(info.StandardDeviation()) +
              " " + std::to_string(info.GetLimitValueForPercentile(30)) + "\n";
  }
  return result;
}

// A sheet of numbers in A:E with rules of every kind that keeps statistics, over areas that
// overlap; F and the rows below kRows are outside every rule.
struct TRuledSheet {
  // The order of the Add calls fixes the rule indices that other tests use: 0 is A1:A30, 1 is
  // B1:B30, 2 is A1:B30, 6 is E1:E30 and 9 is C1:E30. A rule inserted in between would shift them.
  TRuledSheet() {
    // A fixed seed gives the same numbers, 0 to 49, in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = 0; column < 4; ++column)
        book.Sheet->CreateCell(row, column)->SetAsFloat(static_cast<double>(random() % 50));
    // Formulas read the numbers: their results move with them, not with an edit of their cells.
    for (int32_t row = 0; row < kRows; ++row)
      book.Set(u"E" + platform::IntToStr(row + 1), u"=A" + platform::IntToStr(row + 1) + u"*2");
    // G1 lies outside the rule areas but feeds the formula stop of rule 5, which starts at 7 * 5 =
    // 35. An edit of G1 must therefore change colours in C and D although no cell there was
    // touched.
    book.Set(u"G1", u"7");
    TdxSpreadSheetConditionalFormatting& rules = book.Sheet->ConditionalFormatting();
    rules.Add<TDataBar>(SheetArea(u"A1:A30"));
    auto* two = rules.Add<TTwoColors>(SheetArea(u"B1:B30"));
    two->MinValue()->SetColor(0x0000FF);
    two->MaxValue()->SetColor(0x00FF00);
    auto* percent = rules.Add<TTwoColors>(SheetArea(u"A1:B30"));
    percent->MinValue()->SetValueType(TValueType::cssvtPercent);
    percent->MinValue()->SetValue(platform::Variant(int32_t{20}));
    auto* three = rules.Add<TThreeColors>(SheetArea(u"C1:C30"));
    three->MiddleValue()->SetValueType(TValueType::cssvtPercentile);
    rules.Add<TIconSet>(SheetArea(u"D1:D30"));
    auto* byFormula = rules.Add<TTwoColors>(SheetArea(u"C1:D30"));
    byFormula->MaxValue()->SetValueType(TValueType::cssvtFormula);
    byFormula->MaxValue()->SetValue(platform::Variant(String(u"=G1*5")));
    rules.Add<TDataBar>(SheetArea(u"E1:E30"));
    auto* top = rules.Add<TTopBottom>(SheetArea(u"A1:C30"));
    top->SetValue(5);
    top->Style().Font().SetStyle({TFontStyle::fsBold});
    auto* average = rules.Add<TAverage>(SheetArea(u"B1:D30"));
    average->Style().Brush().SetBackgroundColor(0x123456);
    auto* duplicates = rules.Add<TDuplicates>(SheetArea(u"C1:E30"));
    duplicates->Style().Brush().SetBackgroundColor(0x654321);
  }
  TSheetEditBook book;
};

}  // namespace

// Applies 300 random edits and after each one compares the picture built on the kept statistics
// with one built after a flush.
TEST(TdxSpreadSheetConditionalFormattingCache, EditsKeepTheLooksAFreshComputationGives) {
  TRuledSheet sheet;
  TdxSpreadSheetTableView* view = sheet.book.Sheet;
  std::mt19937 random(11);
  // Fills the cache, so that the first edit already has statistics to invalidate.
  Picture(view);
  for (int32_t step = 0; step < 300; ++step) {
    // Rows run three past the ruled ones and columns reach G, so some edits miss the rules or hit
    // the formula's source cell. Both limits stay inside what Picture() covers.
    const int32_t row = static_cast<int32_t>(random() % (kRows + 3));
    const int32_t column = static_cast<int32_t>(random() % 7);
    const String reference = dxSpreadSheetColumnName(column) + platform::IntToStr(row + 1);
    std::string what;
    switch (random() % 7) {
      case 0:
      case 1:  // often inside the range, now and then a new extreme
        what = "number";
        // The result is -5 to 54 against starting numbers of 0 to 49, which is how new extremes
        // arise. The cast comes before the subtraction because the random value is unsigned and
        // would wrap below zero.
        view->CreateCell(row, column)->SetAsFloat(static_cast<double>(random() % 60) - 5);
        break;
      case 2:
        what = "clear";
        if (TdxSpreadSheetCell* cell = view->GetCell(row, column)) cell->Clear();
        break;
      case 3:
        what = "text";
        sheet.book.Set(reference, random() % 2 == 0 ? String(u"word") : String(u"12"));
        break;
      case 4:
        what = "formula";
        // Column H is beyond the columns drawn for edits, so these formulas read a cell that the
        // steps do not write numbers to.
        sheet.book.Set(reference,
                       u"=H" + platform::IntToStr(static_cast<int32_t>(random() % kRows) + 1) + u"+1");
        break;
      case 5:
        what = "undo";
        if (sheet.book.Book.History().UndoActionCount() > 0) sheet.book.Book.History().Undo();
        break;
      case 6:
        what = "free";
        view->ClearCells(TRect{column, row, column + static_cast<int32_t>(random() % 2), row + 1},
                         TdxSpreadSheetTableViewClearCellsOptions{
                             TdxSpreadSheetTableViewClearCellsOption::ccoValues,
                             TdxSpreadSheetTableViewClearCellsOption::ccoFreeCellInstances});
        break;
    }
    // This picture must come before the flush, or both would be fresh and the comparison would
    // prove nothing. The one after the flush refills the cache for the next step.
    const std::string incremental = Picture(view);
    view->ConditionalFormatting().FlushCache();
    const std::string fresh = Picture(view);
    // For an undo the printed reference is just the cell drawn in this step, not necessarily the
    // one that was restored.
    ASSERT_EQ(incremental, fresh) << "step " << step << ": " << what << " at " << platform::ToUtf8(reference);
  }
}

TEST(TdxSpreadSheetConditionalFormattingCache, AnEditForgetsOnlyTheStatisticsItCanChange) {
  TRuledSheet sheet;
  TdxSpreadSheetTableView* view = sheet.book.Sheet;
  TdxSpreadSheetConditionalFormatting& rules = view->ConditionalFormatting();
  const TdxSpreadSheetAreaList& dataBar = rules.GetRule(0)->Areas();   // A1:A30
  const TdxSpreadSheetAreaList& colours = rules.GetRule(1)->Areas();   // B1:B30
  const TdxSpreadSheetAreaList& formulas = rules.GetRule(6)->Areas();  // E1:E30, formulas
  Picture(view);
  // FindAreaInfo() looks without computing, so a null from it means that the statistics are gone.
  ASSERT_NE(rules.FindAreaInfo(dataBar), nullptr);
  // Outside every rule: every statistic stays, the read values too, but those of areas with
  // formulas (E, rules 6 and 9), which the recalculation after any edit may change.
  view->CreateCell(40, 0)->SetAsFloat(1000);
  // 1000 in A41 and -1000 in F4 would be new extremes if either cell were wrongly counted into an
  // area.
  view->CreateCell(3, 5)->SetAsFloat(-1000);
  for (int32_t i = 0; i < rules.RuleCount(); ++i) {
    TdxSpreadSheetConditionalFormattingAreaInfo* info = rules.FindAreaInfo(rules.GetRule(i)->Areas());
    if (i == 6 || i == 9) {
      EXPECT_EQ(info, nullptr) << i;
      continue;
    }
    ASSERT_NE(info, nullptr) << i;
    EXPECT_TRUE(info->HasValues()) << i;
  }
  // Brings back the statistics of rules 6 and 9, so that the next edit can be seen to drop them.
  Picture(view);
  // A number between the minimum and maximum replaces one between them: the minimum and maximum
  // stay, the other statistics of that area go; the formulas that read the cell are
  // recalculated, and what read them goes.
  TdxSpreadSheetConditionalFormattingAreaInfo& a = *rules.FindAreaInfo(dataBar);
  // Copies, since `a` refers to the live statistics and the values are compared after the edit.
  const double minimum = a.MinValue(), maximum = a.MaxValue();
  int32_t inner = 0;
  // Both comparisons are strict: replacing the minimum or maximum itself could move it. The search
  // relies on column A holding a number between the two.
  while (!(view->GetCell(inner, 0)->AsFloat() > minimum && view->GetCell(inner, 0)->AsFloat() < maximum))
    ++inner;
  view->GetCell(inner, 0)->SetAsFloat((minimum + maximum) / 2);
  // The same object must survive, because the lines below go on reading through `a`.
  ASSERT_EQ(rules.FindAreaInfo(dataBar), &a);
  EXPECT_TRUE(a.HasMinMax());
  EXPECT_FALSE(a.HasValues());
  EXPECT_NE(rules.FindAreaInfo(colours), nullptr);
  EXPECT_EQ(rules.FindAreaInfo(formulas), nullptr);
  // A1:B30: the cell lay inside its wider range as well.
  ASSERT_NE(rules.FindAreaInfo(rules.GetRule(2)->Areas()), nullptr);
  // The range of A1:B30 encloses that of A1:A30, so the old and the new number lie strictly inside
  // it too.
  EXPECT_TRUE(rules.FindAreaInfo(rules.GetRule(2)->Areas())->HasMinMax());
  EXPECT_EQ(a.MinValue(), minimum);
  EXPECT_EQ(a.MaxValue(), maximum);
  const std::string incremental = Picture(view);
  // From the flush on, the copied minimum and maximum are used instead of `a`.
  rules.FlushCache();
  EXPECT_EQ(incremental, Picture(view));
  // A new maximum forgets them.
  view->GetCell(inner, 0)->SetAsFloat(maximum + 1);
  // Asked before GetAreaInfo(), which would compute the statistics again and hide that they were
  // dropped.
  EXPECT_EQ(rules.FindAreaInfo(dataBar), nullptr);
  EXPECT_DOUBLE_EQ(rules.GetRule(0)->GetAreaInfo()->MaxValue(), maximum + 1);
}

// The edited cell is on one sheet and the rule on another, so no cell of the rule's own area
// changes.
TEST(TdxSpreadSheetConditionalFormattingCache, AFormulaStopFollowsACellOfAnotherSheet) {
  TSheetEditBook book;
  book.Sheet->CreateCell(0, 0)->SetAsFloat(10);
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
  FillNumbers(other, 0, 0, {0, 5, 10, 20});
  auto* rule = other->ConditionalFormatting().Add<TTwoColors>(SheetArea(u"A1:A4"));
  rule->MinValue()->SetColor(0x0000FF);
  rule->MaxValue()->SetColor(0x00FF00);
  rule->MaxValue()->SetValueType(TValueType::cssvtFormula);
  rule->MaxValue()->SetValue(platform::Variant(String(u"=Sheet1!A1")));
  EXPECT_DOUBLE_EQ(rule->MaxValue()->ActualValue(), 10);
  const std::string before = Picture(other);
  // With the stop at 10 the cell holding 5 is an even blend; with the stop at 5 it takes the full
  // maximum colour. That difference is what makes the two pictures unequal.
  book.Sheet->GetCell(0, 0)->SetAsFloat(5);
  EXPECT_DOUBLE_EQ(rule->MaxValue()->ActualValue(), 5);
  const std::string incremental = Picture(other);
  EXPECT_NE(before, incremental);
  other->ConditionalFormatting().FlushCache();
  EXPECT_EQ(incremental, Picture(other));
}
