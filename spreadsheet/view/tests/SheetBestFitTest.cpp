#include <gtest/gtest.h>

#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetTableViewCells.h"
#include "spreadsheet/view/tests/SheetViewTestSupport.h"

namespace {

int32_t MeasureHeight(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) {
  return dxSpreadSheetMeasureCellForBestFit(ASheet, ASheet.GetCell(ARow, AColumn), true);
}

int32_t MeasureWidth(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) {
  return dxSpreadSheetMeasureCellForBestFit(ASheet, ASheet.GetCell(ARow, AColumn), false);
}

}  // namespace

TEST_F(TSheetViewTest, AColumnFitsItsWidestTextAndARowItsTallestFont) {
  TdxSpreadSheetTableView& sheet = Sheet();
  sheet.CreateCell(0, 0)->SetAsString(u"Quarterly revenue by region and product line");
  sheet.CreateCell(1, 0)->SetAsString(u"x");
  const int32_t wide = MeasureWidth(sheet, 0, 0);
  EXPECT_GT(wide, 4 * MeasureWidth(sheet, 1, 0));
  sheet.Columns().CreateItem(0)->ApplyBestFit();
  EXPECT_EQ(sheet.Columns().GetItemSize(0), wide);

  TdxSpreadSheetCell* big = sheet.CreateCell(3, 1);
  big->SetAsString(u"Title");
  big->Style().Font().SetSize(36);
  Layout();  // a shown sheet fits its rows
  EXPECT_EQ(sheet.Rows().GetItemSize(3), MeasureHeight(sheet, 3, 1));
  EXPECT_GT(sheet.Rows().GetItemSize(3), 2 * sheet.Rows().DefaultSize());
  // A row never falls below the default height for a small font.
  sheet.CreateCell(4, 1)->SetAsString(u"small");
  sheet.GetCell(4, 1)->Style().Font().SetSize(6);
  Layout();
  EXPECT_EQ(sheet.Rows().GetItemSize(4), sheet.Rows().DefaultSize());
}

TEST_F(TSheetViewTest, AWrappedTextIsMeasuredInItsColumnsWidth) {
  TdxSpreadSheetTableView& sheet = Sheet();
  TdxSpreadSheetCell* cell = sheet.CreateCell(0, 0);
  cell->SetAsString(u"one two three four five six seven eight nine ten");
  const int32_t oneLine = MeasureHeight(sheet, 0, 0);
  cell->Style().SetWordWrap(true);
  const int32_t wrapped = MeasureHeight(sheet, 0, 0);
  EXPECT_GT(wrapped, 3 * oneLine / 2);
  sheet.Columns().CreateItem(0)->SetSize(sheet.Columns().GetItemSize(0) * 3);
  EXPECT_LT(MeasureHeight(sheet, 0, 0), wrapped);
}

TEST_F(TSheetViewTest, OneLineHeightsAreTheSameMeasuredAnyWay) {
  // The height kept for a font must equal the height the full layout finds: the second cell of
  // a font is taken from the kept height, the third (under a rule) is laid out in full.
  TdxSpreadSheetTableView& sheet = Sheet();
  for (int32_t row = 0; row < 3; ++row) {
    TdxSpreadSheetCell* cell = sheet.CreateCell(row, 0);
    cell->SetAsString(row == 0 ? u"Ag" : u"xx");
    cell->Style().Font().SetSize(20);
  }
  const int32_t first = MeasureHeight(sheet, 0, 0);
  EXPECT_EQ(MeasureHeight(sheet, 1, 0), first);
  sheet.ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{5, 5, 5, 5});
  EXPECT_EQ(MeasureHeight(sheet, 2, 0), first);
}

TEST_F(TSheetViewTest, ACellWithoutTextOrInsideAMergedAreaMeasuresNothing) {
  TdxSpreadSheetTableView& sheet = Sheet();
  sheet.CreateCell(0, 0)->SetAsString(u"");
  EXPECT_EQ(MeasureHeight(sheet, 0, 0), 0);
  EXPECT_EQ(MeasureWidth(sheet, 0, 0), 0);
  // Columns 0-1 of row 2: its first cell gives a height but no width, the other cell nothing.
  sheet.CreateCell(2, 0)->SetAsString(u"Merged heading");
  sheet.CreateCell(2, 1)->SetAsString(u"hidden");
  sheet.MergedCells().Add(TRect{0, 2, 1, 2});
  EXPECT_GT(MeasureHeight(sheet, 2, 0), 0);
  EXPECT_EQ(MeasureWidth(sheet, 2, 0), 0);
  EXPECT_EQ(MeasureHeight(sheet, 2, 1), 0);
}
