/*
 * Exercises the helpers behind the rule edit dialog: the helper that holds a working rule for each
 * rule type, the ones that edit scale stops and icon set rows, and the lists for the dialog's
 * choices. The dialog helper puts its working rules into the sheet's own collection as types are
 * selected, and takes them out again when it is destroyed. SaveChanges turns the selected one into
 * a lasting rule, which is why several tests check the collection only after the helper's scope
 * has ended. The fixture supplies the numbers 1 to 10 in A1:A10 as both selection and data, and
 * percentiles and formulas are evaluated against them.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingRuleEditHelpers.h"

namespace {

using TRuleType = TdxSpreadSheetConditionalFormattingRuleType;
using THelper = TdxSpreadSheetConditionalFormattingRuleEditDialogHelper;
using TUi = TdxSpreadSheetConditionalFormattingRuleEditDialogUIHelper;
using TStopType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;

class TCfRuleEditHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests evaluate formulas and compare thresholds, so the engine is set up before anything
    // else.
    dxSpreadSheetFormulaEngineInitialize();
    Book.OptionsBehavior().SetHistory(true);
    Sheet().Selection().Clear();
    Sheet().Selection().Add(TRect{0, 0, 0, 9}, {}, 0, 0);  // A1:A10
    // Row r holds r + 1, so A1 is 1 and A10 is 10. The expected results for formulas and
    // percentiles depend on these values.
    for (int32_t row = 0; row < 10; ++row) Sheet().CreateCell(row, 0)->SetAsFloat(row + 1);
    // Drops whatever the cell writes recorded, so that undo counts start at zero.
    Book.History().Clear();
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetConditionalFormatting& Rules() { return Sheet().ConditionalFormatting(); }
  TdxSpreadSheet Book;
};

TEST_F(TCfRuleEditHelpersTest, TypesMapToTheirClassesAndTexts) {
  THelper helper(Rules());
  ASSERT_EQ(helper.RuleInfoCount(), 10);
  for (int32_t i = 0; i < helper.RuleInfoCount(); ++i) {
    auto& info = helper.RuleInfos(i);
    TRuleType found{};
    // Goes the opposite way, from the preview rule's class back to its type, so a type tied to the
    // wrong class shows up here.
    ASSERT_TRUE(dxSpreadSheetConditionalFormattingFindRuleType(*info.RulePreview(), found));
    EXPECT_EQ(found, info.RuleType());
    // Each preview takes the selection, A1:A10, as its area.
    EXPECT_EQ(info.RulePreview()->Area(), (TRect{0, 0, 0, 9}));
    EXPECT_FALSE(info.Name().empty());
  }
  EXPECT_EQ(helper.RuleInfo(TRuleType::cfrtDataBar).Name(),
            String(u"Format all cells based on their values via data bar"));
  EXPECT_EQ(helper.RuleInfo(TRuleType::cfrtUniqueValues).Description(), String());
  EXPECT_EQ(helper.RuleInfo(TRuleType::cfrtCellIs).Description(), String(u"Format only cells with value:"));
}

TEST_F(TCfRuleEditHelpersTest, CancelLeavesRulesAndUndoListAsTheyWere) {
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{2, 2, 3, 3});
  Book.History().Clear();
  {
    // The helper lives in an inner scope because its destructor removes the working rules; the
    // checks after the block depend on that.
    THelper helper(Rules());
    // Selecting a type creates its working rule, so visiting all ten brings the collection to 1 +
    // 10 = 11 rules.
    for (int32_t i = 0; i < helper.RuleInfoCount(); ++i) helper.SetSelectedRuleInfo(&helper.RuleInfos(i));
    EXPECT_EQ(Rules().RuleCount(), 11);  // the working rules live in the collection meanwhile
  }
  ASSERT_EQ(Rules().RuleCount(), 1);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleUniqueValues*>(Rules().GetRule(0)), nullptr);
  // Neither adding nor removing the working rules may leave a trace in the history.
  EXPECT_EQ(Book.History().UndoActionCount(), 0);
}

TEST_F(TCfRuleEditHelpersTest, SaveMakesOneUndoStepOnTheSelection) {
  {
    THelper helper(Rules());
    helper.SetSelectedRuleInfo(&helper.RuleInfo(TRuleType::cfrtTopBottomValues));
    // The cast holds because the type selected just above has this class for its preview.
    static_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(helper.SelectedRulePreview())
        ->SetValue(3);
    // Null asks SaveChanges for a new rule. The pointer is passed by reference and refers to the
    // saved rule afterwards.
    TdxSpreadSheetCustomConditionalFormattingRule* rule = nullptr;
    helper.SaveChanges(rule);
    ASSERT_NE(rule, nullptr);
  }
  // Counted once the helper is gone: the saved rule must outlive the clean-up of the working
  // rules.
  ASSERT_EQ(Rules().RuleCount(), 1);
  auto* saved = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(Rules().GetRule(0));
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Value(), 3);
  EXPECT_EQ(saved->Area(), (TRect{0, 0, 0, 9}));
  // Saving counts as one step, and the earlier edit of the value on the preview adds none of its
  // own.
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Rules().RuleCount(), 0);
  Book.History().Redo();
  ASSERT_EQ(Rules().RuleCount(), 1);
  // Redo must restore the edited value 3 and not merely a rule of the right class.
  EXPECT_EQ(static_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(Rules().GetRule(0))->Value(),
            3);
}

TEST_F(TCfRuleEditHelpersTest, SavingAnotherClassReplacesTheRuleKeepingItsAreas) {
  auto* first = Rules().Add<TdxSpreadSheetConditionalFormattingRuleCellIs>(
      std::vector<TRect>{{1, 1, 2, 2}, {5, 5, 5, 5}});
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{7, 7, 7, 7});
  // Passed by reference as the rule being edited. After saving it points to the data bar rule, and
  // the object behind "first" should no longer be used.
  TdxSpreadSheetCustomConditionalFormattingRule* rule = first;
  {
    THelper helper(Rules());
    helper.SetSelectedRuleInfo(&helper.RuleInfo(TRuleType::cfrtDataBar));
    helper.SaveChanges(rule);
  }
  ASSERT_EQ(Rules().RuleCount(), 2);
  // The replacement does not take over the old position: the unique-values rule moves up to index
  // 0 and the new rule comes last.
  EXPECT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleUniqueValues*>(Rules().GetRule(0)), nullptr);
  EXPECT_EQ(Rules().GetRule(1), rule);
  ASSERT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(rule), nullptr);
  // Both areas come from the replaced rule, not from the current selection A1:A10.
  EXPECT_EQ(rule->Areas().AsVector(), (std::vector<TRect>{{1, 1, 2, 2}, {5, 5, 5, 5}}));
}

TEST_F(TCfRuleEditHelpersTest, FormatCarriesOverToTheNextStyleBasedType) {
  THelper helper(Rules());
  helper.SetSelectedRuleInfo(&helper.RuleInfo(TRuleType::cfrtCellIs));
  TdxSpreadSheetCellStyle* style = nullptr;
  ASSERT_TRUE(helper.SelectedRuleInfo()->GetStyle(style));
  style->Brush().SetBackgroundColor(0x00FF00);
  // A colour scale has no cell style, so GetStyle returns false. Passing through it must not lose
  // the format set before.
  helper.SetSelectedRuleInfo(&helper.RuleInfo(TRuleType::cfrtTwoColorScale));
  TdxSpreadSheetCellStyle* none = nullptr;
  EXPECT_FALSE(helper.SelectedRuleInfo()->GetStyle(none));
  helper.SetSelectedRuleInfo(&helper.RuleInfo(TRuleType::cfrtUniqueValues));
  ASSERT_TRUE(helper.SelectedRuleInfo()->GetStyle(style));
  EXPECT_EQ(style->Brush().BackgroundColor(), 0x00FF00);
  // A type that already has its working rule keeps its own format.
  style->Brush().SetBackgroundColor(0x0000FF);
  // The cell-value rule was created with the first selection and still has its own 0x00FF00. The
  // 0x0000FF just given to the unique-values rule must not overwrite it.
  helper.SetSelectedRuleInfo(&helper.RuleInfo(TRuleType::cfrtCellIs));
  ASSERT_TRUE(helper.SelectedRuleInfo()->GetStyle(style));
  EXPECT_EQ(style->Brush().BackgroundColor(), 0x00FF00);
}

TEST_F(TCfRuleEditHelpersTest, ExpressionChecks) {
  using TOperator = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
  THelper helper(Rules());
  auto& cellIs = *static_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(
      helper.RuleInfo(TRuleType::cfrtCellIs).RulePreview());
  struct TCase {
    TOperator Operator;
    const Char* First;
    const Char* Second;
    bool Valid;
  };
  const TCase cases[] = {
      {TOperator::cicoBetween, u"1", u"", false},      // the second is needed and empty
      {TOperator::cicoNotBetween, u"1", u"5", true},   //
      {TOperator::cicoGreaterThan, u"1", u"", true},   // the hidden second is not checked
      {TOperator::cicoGreaterThan, u"", u"", false},   // the first is always needed
      {TOperator::cicoEqual, u"=1/0", u"", false},     // evaluates to an error
      {TOperator::cicoEqual, u"=A1*2", u"", true},     //
      {TOperator::cicoBetween, u"1", u"=1/0", false},  //
  };
  // One rule object serves all the cases, so operator and both expressions are set on each pass;
  // otherwise a value from the case before would remain.
  for (const TCase& c : cases) {
    cellIs.SetComparisonOperator(c.Operator);
    cellIs.SetExpression(c.First);
    cellIs.SetExpression2(c.Second);
    EXPECT_EQ(helper.AreExpressionsValid(cellIs), c.Valid) << static_cast<int>(c.Operator);
  }
  auto& expression = *static_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(
      helper.RuleInfo(TRuleType::cfrtExpression).RulePreview());
  // With A1 holding 1 this evaluates to false, yet it is valid: the check looks for errors, not
  // for a true result.
  expression.SetExpression(u"=A1>5");
  EXPECT_TRUE(helper.AreExpressionsValid(expression));
  expression.SetExpression(u"=10/0");
  EXPECT_FALSE(helper.AreExpressionsValid(expression));
  expression.SetExpression(u"");
  EXPECT_FALSE(helper.AreExpressionsValid(expression));
}

TEST_F(TCfRuleEditHelpersTest, ScaleStopOrder) {
  THelper helper(Rules());
  auto* three = static_cast<TdxSpreadSheetConditionalFormattingRuleThreeColorScale*>(
      helper.RuleInfo(TRuleType::cfrtThreeColorScale).RulePreview());
  TdxSpreadSheetConditionalFormattingRuleEditDialogScaleHelper scale;
  scale.Initialize(three);
  // Stops are ordered minimum, middle, maximum, so index 1 is the midpoint.
  ASSERT_EQ(scale.Stops[1], three->MiddleValue());
  struct TCase {
    double Min;
    TStopType MidType;
    const Char* Mid;
    double Max;
    bool InOrder;
  };
  // The values are 1..10, so percentile 50 stands for about 5 or 6.
  const TCase cases[] = {
      {10, TStopType::cssvtPercentile, u"50", 5, false},
      {1, TStopType::cssvtPercentile, u"50", 9, true},
      {1, TStopType::cssvtPercentile, u"90", 5, false},
      {1, TStopType::cssvtFormula, u"=100", 5, true},  // a formula stop is never compared
      {3, TStopType::cssvtValue, u"3", 3, true},       // equal values are in order
  };
  // The third case fails because percentile 90 of 1 to 10 is about 9, which lies above the maximum
  // of 5. The first fails because its minimum of 10 is above that same maximum.
  for (const TCase& c : cases) {
    three->MinValue()->SetValueType(TStopType::cssvtValue);
    three->MinValue()->SetValue(c.Min);
    three->MiddleValue()->SetValueType(c.MidType);
    // The midpoint is given as text, which lets numbers and formulas share one column of the
    // table.
    three->MiddleValue()->SetValue(platform::Variant(String(c.Mid)));
    three->MaxValue()->SetValueType(TStopType::cssvtValue);
    three->MaxValue()->SetValue(c.Max);
    EXPECT_EQ(scale.AreActualValuesInValidOrder(), c.InOrder) << c.Min << " " << c.Max;
  }
  // A data bar has no midpoint and no colour stops.
  scale.Initialize(helper.RuleInfo(TRuleType::cfrtDataBar).RulePreview());
  // Index 1 stays null here instead of the maximum moving up, so each index keeps its meaning for
  // all scale rules.
  EXPECT_EQ(scale.Stops[1], nullptr);
  EXPECT_EQ(scale.GetStopColor(scale.Stops[0]), clDefault);
  scale.SetStopColor(0, 0x123456);  // ignored: no colour stop
  EXPECT_EQ(scale.GetStopColor(scale.Stops[0]), clDefault);
  // The same helper can be pointed at another rule; index 2 then reaches that rule's maximum.
  scale.Initialize(three);
  scale.SetStopColor(2, 0x123456);
  EXPECT_EQ(three->MaxValue()->Color(), 0x123456);
}

TEST_F(TCfRuleEditHelpersTest, IconSetRowsShowTheHighestThresholdFirst) {
  THelper helper(Rules());
  auto* icons = static_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(
      helper.RuleInfo(TRuleType::cfrtIconSet).RulePreview());
  icons->SetPresetName(u"3Arrows");
  TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper table;
  table.Load(icons);
  ASSERT_EQ(table.Rows().size(), 3u);
  // Rows run against the order of the stops: with three icons, row r shows stop 2 - r.
  EXPECT_EQ(table.Rows()[0].Stop, icons->Stops(2));
  EXPECT_EQ(table.Rows()[2].Stop, icons->Stops(0));
  EXPECT_EQ(table.Rows()[0].Info, String(u"when value is"));
  const String top = table.Rows()[0].Value.ToString();
  // A lower row is bounded above by the threshold of the row over it, so its text quotes the value
  // of row 0.
  EXPECT_EQ(table.Rows()[1].Info, u"when value < \"" + top + u"\" and");
  // The operator of row 1 decides the wording of row 2. Once row 1 takes only values greater than
  // its threshold, the threshold itself falls to row 2, whose text changes from "<" to "<=".
  table.SetComparisonOperator(
      1, TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator::isscoGreaterThan);
  EXPECT_EQ(table.Rows()[2].Info, u"when value <= \"" + table.Rows()[1].Value.ToString() + u"\"");
  table.SetStopValueType(0, TStopType::cssvtFormula);
  // The first 18 characters end just after "Form", so the check covers the start of the type's
  // name, which is shown in place of a number.
  EXPECT_EQ(table.Rows()[1].Info.substr(0, 18), String(u"when value < \"Form"));

  // Thresholds out of order are found, stop 0 is not compared.
  table.SetStopValueType(0, TStopType::cssvtPercent);
  table.SetStopValue(0, platform::Variant(20));
  // Row 0 now starts at 20 and row 1 at 60, so the upper row has the lower threshold. Setting row
  // 1 to 10 puts them in order again.
  table.SetStopValue(1, platform::Variant(60));
  EXPECT_FALSE(table.AreActualValuesInValidOrder());
  table.SetStopValue(1, platform::Variant(10));
  EXPECT_TRUE(table.AreActualValuesInValidOrder());
  // Three rows have the indices 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(table.SetStopValue(3, platform::Variant(1)), platform::ArgumentOutOfRangeException);

  // Changing one icon makes the set custom; choosing a style again restores the preset.
  const auto styles = TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::PopulateIconSets();
  EXPECT_EQ(styles.size(), 19u);
  EXPECT_GE(
      TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::GetIconSetIndex(styles, u"3Arrows"), 0);
  // After this change the rule's preset name matches no style in the list, and the lookup gives
  // -1.
  table.SetIconIndex(2, 0);
  EXPECT_EQ(TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::GetIconSetIndex(
                styles, icons->PresetName()),
            -1);
  const int32_t style =
      TdxSpreadSheetConditionalFormattingRuleEditDialogIconSetHelper::GetIconSetIndex(styles, u"5Rating");
  ASSERT_GE(style, 0);
  // The position in the style list is not what SetIconSet expects; it takes the preset index
  // stored in the entry.
  table.SetIconSet(styles[static_cast<size_t>(style)].PresetIndex);
  EXPECT_EQ(icons->PresetName(), String(u"5Rating"));
  // The table follows the new preset, growing from three rows to five without another call to
  // Load.
  EXPECT_EQ(table.Rows().size(), 5u);
  table.SetShowIconsOnly(true);
  // "Show icons only" is stored in the rule as the opposite flag, ShowValue.
  EXPECT_FALSE(icons->ShowValue());
}

TEST_F(TCfRuleEditHelpersTest, AboveOrBelowAverageKeys) {
  using TOperator = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
  const auto items = TUi::PopulateAboveOrBelowAverageOperators();
  ASSERT_EQ(items.size(), 10u);
  // Each operator and deviation level is folded into one signed key. The last entry, -30, stands
  // for three standard deviations below the average.
  EXPECT_EQ(items[1].Value, 2);
  EXPECT_EQ(items[8].Text, String(u"3 std dev above average for the selected range"));
  EXPECT_EQ(items[9].Value, -30);
  THelper helper(Rules());
  auto& rule = *static_cast<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(
      helper.RuleInfo(TRuleType::cfrtAboveOrBelowAverage).RulePreview());
  // Each key is written to the rule and read back. The loop leaves the rule at the last key, which
  // the two checks after it take apart into operator and level.
  for (const auto& item : items) {
    TUi::SaveAboveOrBelowAverageRuleInfo(item.Value, rule);
    EXPECT_EQ(TUi::LoadAboveOrBelowAverageRuleInfo(rule), item.Value) << item.Value;
  }
  EXPECT_EQ(rule.ComparisonOperator(), TOperator::abacoBelowAverageOnStandardDeviation);
  EXPECT_EQ(rule.StandardDeviationLevel(), 3);
  // Keys the list does not offer change nothing.
  TUi::SaveAboveOrBelowAverageRuleInfo(7, rule);
  // Still -30, the key from the end of the loop, because 7 is not on the list.
  EXPECT_EQ(TUi::LoadAboveOrBelowAverageRuleInfo(rule), -30);
  // A level of 4 (from a file) has no item.
  rule.SetComparisonOperator(TOperator::abacoAboveAverageOnStandardDeviation);
  TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage* raw = &rule;
  raw->SetPropertyValue(u"StandardDeviationLevel", platform::Variant(4));
  const int32_t key = TUi::LoadAboveOrBelowAverageRuleInfo(rule);
  bool listed = false;
  for (const auto& item : items) listed = listed || item.Value == key;
  // Holds whether the rule keeps the level 4 or limits it: a level above 3 must give a key outside
  // the list, and a level up to 3 one that is on it.
  EXPECT_EQ(listed, rule.StandardDeviationLevel() <= 3);
}

TEST_F(TCfRuleEditHelpersTest, ListsOfOperatorsDirectionsAndStopTypes) {
  const auto operators = TUi::PopulateCellIsOperators();
  ASSERT_EQ(operators.size(), 8u);
  EXPECT_EQ(operators[0].Text, String(u"between"));
  EXPECT_EQ(operators[6].Text, String(u"not between"));
  const auto directions = TUi::PopulateTopBottomDirections();
  ASSERT_EQ(directions.size(), 2u);
  // The direction texts end in a space, which is part of the expected value.
  EXPECT_EQ(directions[0].Text, String(u"Top "));
  EXPECT_EQ(directions[1].Text, String(u"Bottom "));
  struct TCase {
    int32_t Position;
    size_t Count;
    const Char* First;
  };
  // Positions 0, 1 and 2 are minimum, midpoint and maximum. The midpoint has no entry for the
  // lowest or highest value, so its list is one shorter and starts with "Value".
  for (const TCase& c :
       {TCase{0, 5, u"Lowest Value"}, TCase{1, 4, u"Value"}, TCase{2, 5, u"Highest Value"}}) {
    const auto types = TUi::PopulateScaleStopTypes(c.Position);
    ASSERT_EQ(types.size(), c.Count);
    EXPECT_EQ(types[0].Text, String(c.First));
    EXPECT_EQ(types.back().Value, static_cast<int32_t>(TStopType::cssvtPercentile));
  }
  // The limit type has no text of its own, since its wording depends on the position: lowest at
  // one end, highest at the other.
  EXPECT_EQ(TUi::GetScaleStopValueTypeText(TStopType::cssvtLimitValue), String());
}

}  // namespace
