/*
 * Checks the column width arithmetic with worked numbers, and a few plain parameter objects at the
 * end. A test builds a TdxColumnsInfoUI directly or through Unequal, runs a calculation on it and
 * compares the columns as the short text that Layout makes. PageWidth is set before widths or
 * counts are calculated, because they are derived from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/formatting/ColumnsInfoUI.h"

namespace {

// Joins width/spacing pairs with spaces and writes a dash for an absent value, so absence and zero
// stay distinct: 3000/- against 3000/0.
std::string Layout(const TdxColumnsInfoUI& AInfo) {
  std::string result;
  for (const TdxColumnInfoUI& column : AInfo.Columns) {
    if (!result.empty()) result += " ";
    result += (column.Width ? std::to_string(*column.Width) : "-") + "/" +
              (column.Spacing ? std::to_string(*column.Spacing) : "-");
  }
  return result;
}

// Numbers the columns from 1 and keeps ColumnCount equal to the columns held; a test that needs
// them to disagree changes the count afterwards.
std::unique_ptr<TdxColumnsInfoUI> Unequal(int32_t APageWidth,
                                          std::initializer_list<std::pair<int32_t, int32_t>> AColumns) {
  auto info = std::make_unique<TdxColumnsInfoUI>();
  info->PageWidth = APageWidth;
  info->EqualColumnWidth = false;
  int32_t number = 1;
  for (auto [width, spacing] : AColumns) info->Columns.push_back({number++, width, spacing});
  info->ColumnCount = static_cast<int32_t>(info->Columns.size());
  return info;
}

TEST(TdxColumnsInfoUI, UniformColumnsShareThePageWidth) {
  struct Case {
    int32_t PageWidth;
    int32_t Count;
    int32_t Spacing;
    const char* Expected;
  };
  // The last column has no spacing. For 9360 and three columns, 9360 - 2 * 720 = 7920, a third of
  // which is 2640; at 9361 the odd unit goes to the first column. At 3000 the minimum widths take
  // 2160, leaving 840, or 420 for each gap. A negative spacing counts as 0.
  const Case cases[] = {
      {9360, 3, 720, "2640/720 2640/720 2640/0"},
      {9361, 3, 720, "2641/720 2640/720 2640/0"},
      {9360, 1, 720, "9360/0"},
      {3000, 3, 5000, "720/420 720/420 720/0"},  // the spacing shrinks so each column keeps 720
      {9360, 2, -50, "4680/0 4680/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    TdxColumnsInfoUI info;
    info.PageWidth = c.PageWidth;
    info.EqualColumnWidth = true;
    info.ChangeColumnCount(c.Count);
    info.CalculateUniformColumnsByColumnSpacing(c.Spacing);
    EXPECT_EQ(Layout(info), c.Expected);
  }
}

TEST(TdxColumnsInfoUI, ColumnCountStopsAtWhatThePageHolds) {
  TdxColumnsInfoUI info;
  EXPECT_TRUE(info.HasColumnsInfoUINull());
  info.PageWidth = 9360;
  // 9360 / 720 = 13, the number of minimum-width columns that fit without any spacing; the request
  // for 20 is cut to it.
  EXPECT_EQ(info.MaxColumnCount(), 13);
  info.ChangeColumnCount(20);
  EXPECT_EQ(info.ColumnCount, 13);
  EXPECT_EQ(info.Columns.size(), 13u);
  EXPECT_EQ(info.Columns.back().Number, 13);
  EXPECT_EQ(info.GetRestWidth(), 0);
}

TEST(TdxColumnsInfoUI, PresetsGiveTheirWidthsAndRecogniseThem) {
  TdxColumnsInfoUI info;
  info.PageWidth = 9360;
  TdxLeftNarrowColumnsInfoPreset left;
  TdxRightNarrowColumnsInfoPreset right;
  TdxThreeUniformColumnsInfoPreset three;
  left.ApplyTo(info);
  EXPECT_EQ(Layout(info), "2208/1800 5352/0");
  EXPECT_TRUE(left.MatchTo(info));
  EXPECT_FALSE(right.MatchTo(info));
  EXPECT_FALSE(three.MatchTo(info));
  three.ApplyTo(info);
  EXPECT_EQ(Layout(info), "1920/1800 1920/1800 1920/0");
  EXPECT_TRUE(three.MatchTo(info));
  EXPECT_FALSE(left.MatchTo(info));
}

TEST(TdxColumnsInfoUI, ChangingOneColumnTakesFromTheOthersInOrder) {
  struct Case {
    const char* Name;
    int32_t Column2Width;
    const char* Expected;
  };
  const Case cases[] = {
      // Column 3 gives first.
      {"from the next column", 2100, "2000/500 2100/500 1900/0"},
      // Column 3 down to 720, then column 1, then the spacings, then column 2 itself.
      {"then the earlier ones", 9000, "720/0 5560/0 720/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto info = Unequal(7000, {{2000, 500}, {2000, 500}, {2000, 0}});
    info->Columns[1].Width = c.Column2Width;
    // The index is zero-based, so 1 means column 2. In the second case the total is 14000, which
    // is 7000 too much: columns 3 and 1 give 1280 each, the spacings 1000, and column 2 the last
    // 3440, from 9000 to 5560.
    info->RecalculateColumnsByWidthAfterIndex(1);
    EXPECT_EQ(Layout(*info), c.Expected);
    EXPECT_EQ(info->GetRestWidth(), 0);
  }
}

TEST(TdxColumnsInfoUI, ShrinkingKeepsTheMinimumAndNeverLoops) {
  auto info = Unequal(2161, {{721, 0}, {721, 0}, {721, 0}});
  TdxColumnsDistributionWidthPriorityCalculator widths(info->Columns);
  // The columns exceed the page by 2, so columns 0 and 1 give one unit each and reach the minimum;
  // column 2 is outside the range.
  EXPECT_EQ(widths.Distribute(0, 2, 2), 0);
  EXPECT_EQ(Layout(*info), "720/0 720/0 721/0");
  // Nothing left to give: the remainder is reported, not looped over.
  EXPECT_EQ(widths.Distribute(0, 1, 5), 5);
  widths.DistributeRemainder(0, 1, 3);
  EXPECT_EQ(Layout(*info), "720/0 720/0 721/0");
}

TEST(TdxColumnsInfoUI, ACountAboveTheColumnsHeldReadsTheMissingOnesAsZero) {
  auto info = Unequal(9000, {{2000, 500}});
  info->ColumnCount = 3;
  EXPECT_TRUE(info->HasColumnsNull());
  EXPECT_EQ(info->GetRestWidth(), 6500);
  info->FitColumnsToPageWidth();
  EXPECT_EQ(info->Columns.size(), 1u);
}

TEST(TdxColumnsInfoUI, CloneKeepsValuesAndTheirAbsence) {
  auto info = Unequal(9360, {{3000, 720}, {5640, 0}});
  info->Columns[0].Spacing.reset();
  auto copy = info->Clone();
  EXPECT_EQ(Layout(*copy), "3000/- 5640/0");
  EXPECT_EQ(copy->ColumnCount, 2);
  EXPECT_EQ(copy->EqualColumnWidth, false);
  // No column is added here, so Clone has to carry ColumnCount itself and cannot take it from the
  // size of Columns.
  TdxColumnsInfoUI merged;
  merged.PageWidth = 9360;
  merged.ColumnCount = 2;  // equal count, differing columns
  EXPECT_EQ(merged.Clone()->ColumnCount, 2);
}

}  // namespace

TEST(TdxDialogParameters, DefaultsAndOneObjectAtATime) {
  const TdxSymbolProperties blank;
  EXPECT_EQ(blank.UnicodeChar, u' ');
  EXPECT_TRUE(blank.FontName.empty());
  TdxSymbolProperties symbol(u'\u00A9', u"Symbol");
  EXPECT_FALSE(symbol == blank);
  symbol.SetFontName(u"Arial");
  EXPECT_EQ(symbol, TdxSymbolProperties(u'\u00A9', u"Arial"));

  TdxSplitTableCellsParameters split(3, 2, true, 1);
  EXPECT_FALSE(split.IsSelectedCellsSquare());
  EXPECT_EQ(split.ColumnsCount(), 3);
  EXPECT_EQ(split.RowsCount(), 2);
  EXPECT_EQ(split.RowCountAfterMerge(), 1);

  // The casts only supply two non-null addresses of the needed types, which the assertions compare
  // without dereferencing. The pointer type picks the constructor, and the accessor for the other
  // kind returns null.
  auto* anchor = reinterpret_cast<TdxFloatingObjectAnchorRun*>(&split);
  auto* picture = reinterpret_cast<TdxInlinePictureRun*>(&symbol);
  const TdxFloatingInlineObjectParameters floating(anchor);
  EXPECT_EQ(floating.FloatingObjectAnchorRun(), anchor);
  EXPECT_EQ(floating.InlinePictureRun(), nullptr);
  const TdxFloatingInlineObjectParameters inlined(picture);
  EXPECT_EQ(inlined.FloatingObjectAnchorRun(), nullptr);
  EXPECT_EQ(inlined.InlinePictureRun(), picture);
}
