#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetTableViewEnumCellStylesHelper.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

namespace {

std::string Visits(TdxSpreadSheetTableView* ASheet, const TRect& AArea, bool ADefaults = false) {
  std::string result;
  TdxSpreadSheetTableViewEnumCellStylesHelper helper(ASheet);
  helper.SetEnumDefaultStyles(ADefaults);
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

TEST(TdxSpreadSheetTableViewEnumCellStylesHelper, DefaultStylePassReportsWhatEmptyPositionsShow) {
  TSheetEditBook book;
  book.Set(u"B2", u"1");
  // Row 2 shows its own style beside B2 (column C has no object); row 3 has no object at all,
  // so the workbook's default style shows there.
  EXPECT_EQ(Visits(book.Sheet, SheetArea(u"B2:C3"), true), "(1,1)(1,-1)(-1,-1)");

  TSheetEditBook styled;
  TdxSpreadSheetTableItem* row = styled.Sheet->Rows().CreateItem(4);
  row->Style().Brush().SetBackgroundColor(0x0000FF);
  // A styled row and no column objects: its style once, then the default for the other rows.
  EXPECT_EQ(Visits(styled.Sheet, SheetArea(u"A4:C6"), true), "(4,-1)(-1,-1)");
  // Two empty positions whose row and column styles form the same pair: one fake style, with
  // the neighbour's border facing it. (The lock keeps the column styles from making cells where
  // they cross the styled row.)
  styled.Sheet->BeginMergeCellStylesLock();
  for (int32_t column : {1, 2})
    styled.Sheet->Columns().CreateItem(column)->Style().Brush().SetBackgroundColor(0x00FF00);
  styled.Sheet->EndMergeCellStylesLock();
  styled.Sheet->CreateCell(4, 3)
      ->Style()
      .GetBorder(TcxBorder::bLeft)
      .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  std::vector<std::pair<int32_t, TdxSpreadSheetCellBorderStyle>> fakes;
  TdxSpreadSheetTableViewEnumCellStylesHelper helper(styled.Sheet);
  helper.SetEnumDefaultStyles(true);
  helper.ProcessArea(
      SheetArea(u"B5:C5"), [&](TdxSpreadSheetCellStyle& AStyle, int32_t ARow, int32_t AColumn, const TRect&) {
        if (ARow >= 0 && AColumn >= 0)
          fakes.emplace_back(AColumn,
                             AStyle.Handle()->Borders()->BorderStyle[static_cast<size_t>(TcxBorder::bRight)]);
      });
  ASSERT_EQ(fakes.size(), 1u);
  EXPECT_EQ(fakes[0].first, 1);
  // B5's right neighbour is C5, an empty position of the same look: no border, and as both are
  // filled the line between them is none rather than the grid.
  EXPECT_EQ(fakes[0].second, TdxSpreadSheetCellBorderStyle::sscbsNone);
  const TdxSpreadSheetCellStyleHandle* c5 = dxSpreadSheetCalculateFakeCellStyle(
      styled.Sheet, styled.Sheet->Rows().GetItem(4), styled.Sheet->Columns().GetItem(2));
  EXPECT_EQ(c5->Borders()->BorderStyle[static_cast<size_t>(TcxBorder::bRight)],
            TdxSpreadSheetCellBorderStyle::sscbsThick);  // D5 draws its left border towards it
  EXPECT_EQ(c5->Brush()->BackgroundColor, static_cast<TColor>(0x0000FF));  // the row's style wins
  EXPECT_EQ(c5->Owner(), nullptr);  // a private handle, outside the cache
  delete c5;
}
