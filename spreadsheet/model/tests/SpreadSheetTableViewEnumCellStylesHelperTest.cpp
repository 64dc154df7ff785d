#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheetTableViewEnumCellStylesHelper.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

namespace {

std::string Visits(TdxSpreadSheetTableView* ASheet, const TRect& AArea) {
  std::string result;
  TdxSpreadSheetTableViewEnumCellStylesHelper helper(ASheet);
  helper.ProcessArea(AArea, [&](TdxSpreadSheetCellStyle&, int32_t ARow, int32_t AColumn, const TRect&) {
    result += "(" + std::to_string(ARow) + "," + std::to_string(AColumn) + ")";
  });
  return result;
}

}  // namespace

TEST(TdxSpreadSheetTableViewEnumCellStylesHelper, ReportsCellsAndWholeItems) {
  TSheetEditBook book;
  book.Set(u"B2", u"1");
  EXPECT_EQ(Visits(book.Sheet, SheetArea(u"C3:B2")), "(1,1)");  // reversed: normalized
  book.Sheet->Columns().CreateItem(2);
  book.Set(u"C5", u"2");
  // Whole columns C:D: the column object, then the cells; rows are not reported.
  EXPECT_EQ(Visits(book.Sheet, TRect{2, 0, 3, dxSpreadSheetMaxRowIndex}), "(-1,2)(4,2)");
  // The whole sheet: columns, rows, then every cell.
  EXPECT_EQ(Visits(book.Sheet, TRect{0, 0, dxSpreadSheetMaxColumnIndex + 5, dxSpreadSheetMaxRowIndex}),
            "(-1,1)(-1,2)(1,-1)(4,-1)(1,1)(4,2)");
}

TEST(TdxSpreadSheetTableViewEnumCellStylesHelper, PrepareToSaveMakesTheCarriers) {
  TSheetEditBook book;
  TdxSpreadSheetTableViewEnumCellStylesHelper helper(book.Sheet);
  helper.PrepareToSave(SheetArea(u"B2:C3"));
  EXPECT_NE(book.Sheet->GetCell(2, 2), nullptr);
  EXPECT_EQ(book.Sheet->Rows().Count(), 2);
  TSheetEditBook rows;
  TdxSpreadSheetTableViewEnumCellStylesHelper(rows.Sheet)
      .PrepareToSave(TRect{0, 1, dxSpreadSheetMaxColumnIndex, 2});
  EXPECT_EQ(rows.Sheet->Rows().Count(), 2);
  EXPECT_EQ(rows.Sheet->GetCell(1, 0), nullptr);
  // An edit through the enumeration reaches every position of the area.
  TdxSpreadSheetTableViewEnumCellStylesHelper editor(book.Sheet);
  editor.ProcessArea(SheetArea(u"B2:C3"), [](TdxSpreadSheetCellStyle& AStyle, int32_t, int32_t,
                                             const TRect&) { AStyle.Brush().SetBackgroundColor(0x00FF00); });
  EXPECT_EQ(book.Sheet->GetCell(2, 1)->StyleHandle()->Brush()->BackgroundColor, 0x00FF00);
}
