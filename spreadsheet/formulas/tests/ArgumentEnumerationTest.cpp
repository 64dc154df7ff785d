/*
 * Checks how TdxSpreadSheetEnumValues sorts values into numbers, logicals, strings and blanks,
 * first by handing it variants directly, then by letting a formula's area token drive it through a
 * callback. Each test keeps one object throughout, so its counters add up over the calls and the
 * totals depend on the checks made before them.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/ArgumentEnumeration.h"

using platform::Variant;

TEST(TdxSpreadSheetEnumValues, NumbersPolicyTellsLiteralsFromReferences) {
  TdxSpreadSheetFormatSettings settings;
  TdxSpreadSheetEnumValuesProcessingInfo info;
  TdxSpreadSheetEnumValues values(settings, info);
  struct Case {
    Variant Value;
    bool Direct;
    bool Counts;
    double Number;
  };
  const Case cases[] = {
      {Variant(u"3"), true, true, 3},
      {Variant(u"3"), false, false, 0},
      {Variant(true), false, false, 0},
      {Variant(true), true, true, 1},
      {Variant(platform::VariantNull{}), true, true, 0},
      {Variant(), false, false, 0},
      {Variant(2.5), false, true, 2.5},
      {Variant(u"abc"), true, false, 0},
  };
  for (const Case& c : cases) {
    Variant number;
    EXPECT_EQ(values.CheckValueOnNumeric(c.Value, c.Direct, true, number), c.Counts);
    if (c.Counts) {
      EXPECT_DOUBLE_EQ(number.ToDouble(), c.Number);
    }
  }
  // The eight cases split into four numbers, one empty value, two strings (the referenced "3" and
  // "abc") and the referenced true, which adds to none of these three counters.
  EXPECT_EQ(values.Count(), 8);
  EXPECT_EQ(values.EmptyCount(), 1);
  EXPECT_EQ(values.StringCount(), 2);
  EXPECT_EQ(values.NumericCount(), 4);
}

TEST(TdxSpreadSheetEnumValues, LogicalChecksAndSortedLists) {
  TdxSpreadSheetFormatSettings settings;
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(false, false, false, false, false);
  TdxSpreadSheetEnumValues values(settings, info);
  Variant result;
  EXPECT_TRUE(values.CheckValueOnLogical(Variant(u"tRuE"), true, result));
  EXPECT_EQ(result, Variant(true));
  EXPECT_FALSE(values.CheckValueOnLogical(Variant(u"maybe"), true, result));
  EXPECT_TRUE(values.CheckValueOnLogical(Variant(u"maybe"), false, result));  // passed, not counted
  EXPECT_TRUE(values.CheckValueOnLogical(Variant(int32_t{0}), false, result));
  EXPECT_EQ(result, Variant(false));
  // Only "tRuE" adds to this count: the 0 gives false, and the referenced "maybe" passes
  // uncounted.
  EXPECT_EQ(values.TrueCount(), 1);
  for (double number : {2.0, 9.0, 4.0}) values.AddToNumericList(Variant(number), false);
  EXPECT_FALSE(values.AddToNumericList(Variant(true), false));
  values.SortNumericList();
  // The sort is descending, and the refused true left no entry.
  EXPECT_EQ(values.NumericList(), (std::vector<double>{9, 4, 2}));
}

#include "spreadsheet/formulas/tests/FormulaTestBook.h"

namespace {
// AData is cast unchecked, so ForEachValue must be given a TdxSpreadSheetEnumValues. Index serves
// as the call counter.
bool CountCall(const Variant&, bool, TdxSpreadSheetFormulaErrorCode&, TdxSpreadSheetForEachData* AData,
               const TdxSpreadSheetCellPositionInfo*) {
  auto& values = *static_cast<TdxSpreadSheetEnumValues*>(AData);
  values.SetIndex(values.Index() + 1);
  return true;
}
}  // namespace

TEST(TdxSpreadSheetEnumValues, WholeColumnsSkipRunsOfEmptyCells) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"A1000", u"2");
  // The formula sits outside column A, so its area does not contain its own cell.
  book.Set(u"C1", u"=A:A");
  TdxSpreadSheetFormulaToken* area = book.Cell(u"C1")->AsFormula()->Tokens();
  TdxSpreadSheetEnumValuesProcessingInfo info;
  TdxSpreadSheetEnumValues values(book.Book.FormatSettings(), info);
  TdxSpreadSheetFormulaErrorCode errorCode = TdxSpreadSheetFormulaErrorCode::ecNone;
  area->ForEachValue(CountCall, &values, errorCode);
  EXPECT_EQ(values.Index(), 2);         // A1 and A1000 only
  // Rows 2 to 999 make the 998; the blanks below A1000 are left out although the area is the whole
  // column.
  EXPECT_EQ(values.EmptyCount(), 998);  // the cells between, counted in bulk
}
