/*
 * Checks the rules that either match a cell or do not: average, top and bottom, cell value,
 * formula, and duplicate or unique values. The tests put a few known values in a sheet, add a rule
 * over an area and compare the matching rows, along with the rule's description text. Further
 * checks cover limits on settings, formulas that fail to parse and references that move with the
 * area. The last test follows a rule's style through merging, undo, stored properties and preview.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/tests/ConditionalFormattingTestSupport.h"

using TAverageRule = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;
using TCellIsRule = TdxSpreadSheetConditionalFormattingRuleCellIs;
using TTopBottomRule = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
using TFormulaRule = TdxSpreadSheetConditionalFormattingRuleExpression;

// Runs a table of operators over small columns, then checks the limits of the deviation level on a
// book of its own.
TEST(TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage, ComparesWithTheAverageAndTheDeviation) {
  using Op = TAverageRule::TComparisonOperator;
  // In "one deviation above" the average is 4 and the deviation a little over 3, so 10 passes the
  // threshold of about 7 and 4 does not. In "two deviations below" the average is 8.75 and the
  // deviation about 3, so 1 falls below the threshold and 9 stays above it.
  const struct {
    const char* Name;
    std::vector<double> Values;
    Op Operator;
    // Shows up in Details just for the two deviation operators; the plain comparisons do not
    // mention it.
    int32_t Level;
    // Zero-based rows, so 2 stands for the third value and for sheet row 3.
    std::vector<int32_t> Matched;
    const char16_t* Details;
  } cases[] = {
      {"above", {1, 2, 3, 4}, Op::abacoAboveAverage, 1, {2, 3}, u"Above average for the selected range"},
      {"above or equal, all equal",
       {2, 2, 2},
       Op::abacoAboveOrEqualAverage,
       1,
       {0, 1, 2},
       u"Above or equal average for the selected range"},
      {"below", {1, 2, 3, 4}, Op::abacoBelowAverage, 1, {0, 1}, u"Below average for the selected range"},
      {"one deviation above",
       {1, 2, 3, 4, 10},
       Op::abacoAboveAverageOnStandardDeviation,
       1,
       {4},
       u"1 std dev above average for the selected range"},
      {"two deviations below",
       {1, 9, 10, 10, 10, 10, 10, 10},
       Op::abacoBelowAverageOnStandardDeviation,
       2,
       {0},
       u"2 std dev below average for the selected range"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Name);
    TSheetEditBook book;
    // FillNumbers() takes the column before the row, the reverse of CreateCell(), so this fills B1
    // downwards.
    FillNumbers(book.Sheet, 1, 0, entry.Values);
    book.Sheet->CreateCell(19, 1)->SetAsString(u"x");  // text never counts nor matches
    auto* rule = book.Sheet->ConditionalFormatting().Add<TAverageRule>(SheetArea(u"B1:B20"));
    rule->SetComparisonOperator(entry.Operator);
    rule->SetStandardDeviationLevel(entry.Level);
    // The scan runs to the end of the area, past the numbers, so the empty cells and the text in
    // B20 are shown not to match either.
    EXPECT_EQ(MatchedRows(book.Sheet, rule, 1, 0, 19), entry.Matched);
    EXPECT_EQ(platform::ToUtf8(rule->GetDetails()), platform::ToUtf8(entry.Details));
  }
  TSheetEditBook book;
  auto* rule = book.Sheet->ConditionalFormatting().Add<TAverageRule>(SheetArea(u"A1"));
  // Levels are held within 1 to 3: 0 and -4 become 1, and 7 becomes 3.
  for (auto [given, kept] : {std::pair{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-4, 1}}) {
    rule->SetStandardDeviationLevel(given);
    EXPECT_EQ(rule->StandardDeviationLevel(), kept) << given;
  }
}

// Checks how a percentage turns into a count of cells, and how the permitted values depend on the
// value type.
TEST(TdxSpreadSheetConditionalFormattingRuleTopBottomValues, RanksAndPercentsOfTheNumericCells) {
  using TDirection = TTopBottomRule::TDirection;
  using TValueType = TTopBottomRule::TValueType;
  TSheetEditBook book;
  std::vector<double> values;
  for (int32_t i = 1; i <= 25; ++i) values.push_back(i);
  FillNumbers(book.Sheet, 0, 0, values);
  FillNumbers(book.Sheet, 1, 0, {5, 1, 4, 2, 3});
  auto* rule = book.Sheet->ConditionalFormatting().Add<TTopBottomRule>(SheetArea(u"A1:A25"));
  rule->SetValueType(TValueType::tbvvtPercent);
  rule->SetValue(10);
  // 10 % of 25 is 2.5, which gives a rank of 2; the matches are then the rows holding 24 and 25.
  EXPECT_EQ(rule->ActualRank(), 2);  // 10 % of 25 numbers
  EXPECT_EQ(MatchedRows(book.Sheet, rule, 0, 0, 24), (std::vector<int32_t>{23, 24}));
  EXPECT_EQ(platform::ToUtf8(rule->GetDetails()), "Top 10%");
  auto* small = book.Sheet->ConditionalFormatting().Add<TTopBottomRule>(SheetArea(u"B1:B5"));
  small->SetValueType(TValueType::tbvvtPercent);
  small->SetValue(10);
  // 10 % of 5 is 0.5, which would select nothing, so the rank is raised to 1.
  EXPECT_EQ(small->ActualRank(), 1);  // of 5 numbers: at least one
  small->SetDirection(TDirection::tbvdBottom);
  small->SetValueType(TValueType::tbvvtRank);
  small->SetValue(2);
  // Column B holds 5, 1, 4, 2, 3, so the two lowest numbers, 1 and 2, sit in rows 1 and 3.
  EXPECT_EQ(MatchedRows(book.Sheet, small, 1, 0, 4), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(platform::ToUtf8(small->GetDetails()), "Bottom 2");
  // Values are limited, and switching to percent limits the stored value again.
  const struct {
    TValueType Type;
    int32_t Given, Kept;
  } limits[] = {{TValueType::tbvvtRank, 0, 1},
                {TValueType::tbvvtRank, 5000, 1000},
                {TValueType::tbvvtPercent, 500, 100}};
  for (const auto& entry : limits) {
    // The type goes first because the limit applied to a value depends on it: 500 is allowed as a
    // rank but cut to 100 as a percentage.
    small->SetValueType(entry.Type);
    small->SetValue(entry.Given);
    EXPECT_EQ(small->Value(), entry.Kept);
  }
  small->SetValueType(TValueType::tbvvtRank);
  // 500 fits the rank limit of 1000 and is stored unchanged, so the 100 read below can come only
  // from the switch of type.
  small->SetValue(500);
  small->SetValueType(TValueType::tbvvtPercent);
  EXPECT_EQ(small->Value(), 100);
}

// The table covers numbers in column A and texts in column B, with operands given both as plain
// text and as formulas.
TEST(TdxSpreadSheetConditionalFormattingRuleCellIs, ComparesTheValueWithItsFormulas) {
  using Op = TCellIsRule::TComparisonOperator;
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {7, 4, 10, 5, 11});
  book.Sheet->CreateCell(0, 1)->SetAsString(u"ABC");
  book.Sheet->CreateCell(1, 1)->SetAsString(u"abd");
  const struct {
    const char* Name;
    Op Operator;
    // May be a plain value or a formula with a leading equals sign. The description shows the
    // operand without that sign, and a text operand keeps its own quotes inside the outer ones.
    const char16_t* First;
    const char16_t* Second;
    // The rule spans A1:B5, but rows are collected from this one column.
    int32_t Column;
    std::vector<int32_t> Matched;
    const char* Details;
  } cases[] = {
      {"between, bounds either way round",
       Op::cicoBetween,
       u"10",
       u"5",
       0,
       {0, 2, 3},
       "Cell Value between \"10\" and \"5\""},
      {"not between",
       Op::cicoNotBetween,
       u"=5",
       u"=10",
       0,
       {1, 4},
       "Cell Value not between \"5\" and \"10\""},
      {"greater than", Op::cicoGreaterThan, u"7", u"", 0, {2, 4}, "Cell Value greater than \"7\""},
      {"less or equal",
       Op::cicoLessThanOrEqual,
       u"5",
       u"",
       0,
       {1, 3},
       "Cell Value less than or equal to \"5\""},
      {"equal to a plain text, case ignored",
       Op::cicoEqual,
       u"abc",
       u"",
       1,
       {0},
       "Cell Value equal to \"\"abc\"\""},
      {"not equal; cells that do not exist never match",
       Op::cicoNotEqual,
       u"=\"abc\"",
       u"",
       1,
       {1},
       "Cell Value not equal to \"\"abc\"\""},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.Name);
    auto* rule = book.Sheet->ConditionalFormatting().Add<TCellIsRule>(SheetArea(u"A1:B5"));
    rule->SetComparisonOperator(entry.Operator);
    rule->SetExpression(entry.First);
    rule->SetExpression2(entry.Second);
    // Both bounds of "between" are included: with 7, 4, 10, 5, 11 the matches are 7, 10 and 5.
    // "Not between" leaves exactly 4 and 11.
    EXPECT_EQ(MatchedRows(book.Sheet, rule, entry.Column, 0, 4), entry.Matched);
    EXPECT_EQ(platform::ToUtf8(rule->GetDetails()), entry.Details);
    // The cases share one sheet, so the rule is removed before the next one is laid over the same
    // cells.
    book.Sheet->ConditionalFormatting().Remove(rule);
  }
  // A formula text that does not parse leaves the slot empty.
  auto* rule = book.Sheet->ConditionalFormatting().Add<TCellIsRule>(SheetArea(u"A1:A5"));
  // A valid formula is set first, so the empty slot seen after the failure shows that the old
  // formula was cleared rather than kept.
  rule->SetExpression(u"=3");
  EXPECT_THROW(rule->SetExpression(u"=1+"), EdxSpreadSheetError);
  EXPECT_EQ(rule->Expression(), u"");
  EXPECT_EQ(rule->GetFormula(0), nullptr);
}

// The formula is written for the top-left cell of the area and is shifted by the tested cell's
// distance from it.
TEST(TdxSpreadSheetConditionalFormattingRuleExpression, RelativeReferencesMoveWithTheTestedCell) {
  TSheetEditBook book;
  book.Set(u"A1", u"1");
  book.Set(u"B2", u"10");
  book.Set(u"A2", u"9");
  auto* rule = book.Sheet->ConditionalFormatting().Add<TFormulaRule>(SheetArea(u"B2:C3"));
  rule->SetExpression(u"=A1>5");
  EXPECT_EQ(rule->Expression(), u"=A1>5");
  // IsMatch() takes the row before the column. A1 holds 1, which is not above 5, while B2 with 10
  // and A2 with 9 are.
  EXPECT_FALSE(rule->IsMatch(1, 1, nullptr));  // B2 reads A1
  EXPECT_TRUE(rule->IsMatch(2, 2, nullptr));   // C3 reads B2
  EXPECT_TRUE(rule->IsMatch(2, 1, nullptr));   // B3 reads A2
  EXPECT_EQ(platform::ToUtf8(rule->GetDetails()), "Formula: A1>5");
  // The areas move: the formula goes with them, anchored at the new top-left cell.
  rule->SetArea(SheetArea(u"C3:D4"));
  // The area moved one column right and one row down, and the reference with it. Each cell still
  // reads its upper left neighbour, so C3 gives the same answer as before.
  EXPECT_EQ(rule->Expression(), u"=B2>5");
  EXPECT_TRUE(rule->IsMatch(2, 2, nullptr));  // C3 reads B2
  // A Boolean result counts, a text does not; no formula never matches.
  const struct {
    const char16_t* Formula;
    bool Matches;
  } results[] = {{u"=TRUE", true}, {u"=\"TRUE\"", false}, {u"=0", false}, {u"=-2", true}, {u"=1/0", false}};
  // A number counts when it is not zero, so -2 matches. The error from 1/0 is a plain mismatch and
  // does not throw.
  for (const auto& entry : results) {
    rule->SetExpression(entry.Formula);
    EXPECT_EQ(rule->IsMatch(2, 2, nullptr), entry.Matches) << platform::ToUtf8(entry.Formula);
  }
  rule->SetExpression(u"");
  EXPECT_FALSE(rule->IsMatch(2, 2, nullptr));
  EXPECT_TRUE(rule->IsExpressionRule());
  // A cell value rule also holds formulas, yet it does not report itself as an expression rule.
  EXPECT_FALSE(book.Sheet->ConditionalFormatting().Add<TCellIsRule>()->IsExpressionRule());
}

// A4 and A6 stay empty and appear in neither result: two empty cells are not duplicates of each
// other, nor is either one unique.
TEST(TdxSpreadSheetConditionalFormattingRuleDuplicateValues, DuplicatesAndUniqueValuesOfTheArea) {
  TSheetEditBook book;
  book.Set(u"A1", u"a");
  book.Set(u"A2", u"b");
  book.Set(u"A3", u"A");  // letter case does not make a value unique
  book.Set(u"A5", u"2");
  auto* duplicates =
      book.Sheet->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(
          SheetArea(u"A1:A6"));
  auto* unique = book.Sheet->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(
      SheetArea(u"A1:A6"));
  EXPECT_EQ(MatchedRows(book.Sheet, duplicates, 0, 0, 5), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(MatchedRows(book.Sheet, unique, 0, 0, 5), (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(platform::ToUtf8(duplicates->GetDetails()), "Duplicate Values");
  EXPECT_EQ(platform::ToUtf8(unique->GetDetails()), "Unique Values");
}

// Row 3 holds 4, above the average of 2.5, so it is the cell whose look shows the style edits come
// and go.
TEST(TdxSpreadSheetConditionalFormattingRuleStyleBased, TheStyleMergesAttributeByAttributeAndIsUndone) {
  TSheetEditBook book;
  FillNumbers(book.Sheet, 0, 0, {1, 2, 3, 4});
  auto* rule = book.Sheet->ConditionalFormatting().Add<TAverageRule>(SheetArea(u"A1:A4"));
  rule->Style().Font().SetStyle({TFontStyle::fsBold});
  TCellLook look = LookOf(book.Sheet, 3, 0);
  EXPECT_TRUE(look.Bold);
  EXPECT_EQ(look.Background, clDefault);  // the rule's fill is the default one: untouched
  rule->Style().Brush().SetBackgroundColor(0x123456);
  EXPECT_EQ(LookOf(book.Sheet, 3, 0).Background, 0x123456);
  // Each style edit is one undo step of the rule.
  book.Book.History().Undo(1);
  // The undo takes back the fill, which was set last, and leaves the bold font of the earlier
  // step.
  EXPECT_EQ(LookOf(book.Sheet, 3, 0).Background, clDefault);
  EXPECT_TRUE(LookOf(book.Sheet, 3, 0).Bold);
  book.Book.History().Undo(1);
  EXPECT_FALSE(LookOf(book.Sheet, 3, 0).Bold);
  // Both steps return together, and the property checks below read the bold font and the fill they
  // restore.
  book.Book.History().Redo(2);
  EXPECT_EQ(LookOf(book.Sheet, 3, 0).Background, 0x123456);
  // The stored-object protocol reads and writes the same settings.
  EXPECT_EQ(rule->GetPropertyValue(u"BrushBackgroundColor"), platform::Variant(int32_t{0x123456}));
  EXPECT_EQ(rule->GetPropertyValue(u"FontStyleBold"), platform::Variant(true));
  rule->SetPropertyValue(u"FontStyleBold", platform::Variant(false));
  rule->SetPropertyValue(u"Areas", platform::Variant(String(u"A1:A2;C3")));
  // A semicolon separates the areas in the text. A4 lies in neither A1:A2 nor C3, so it loses its
  // match altogether.
  EXPECT_FALSE(LookOf(book.Sheet, 3, 0).Matched);
  EXPECT_EQ(rule->GetPropertyValue(u"Areas"), platform::Variant(String(u"A1:A2;C3")));
  EXPECT_EQ(rule->GetObjectName(), u"Item0");
  std::vector<String> names;
  rule->GetProperties(names);
  EXPECT_EQ(names.front(), u"AreaLeft");
  EXPECT_EQ(names.back(), u"StandardDeviationLevel");
  // The preview: the fill, then the sample text in the middle.
  TRecordingCanvas canvas;
  rule->DrawPreview(canvas, TRect{0, 0, 100, 30});
  EXPECT_EQ(canvas.Painter.Operations(), "fill text");
  // The sample text is centred in the 100 x 30 preview: 20 is left on both sides, and 9 above and
  // below.
  EXPECT_EQ(canvas.Rects("text")[0], (TRect{20, 9, 80, 21}));
}
