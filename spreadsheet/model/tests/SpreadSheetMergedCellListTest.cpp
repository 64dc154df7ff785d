#include <gtest/gtest.h>

#include <vector>

#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

TEST(TdxSpreadSheetMergedCellList, SingleCellsAndReversedAreasAreIgnored) {
  TSheetEditBook book;
  TdxSpreadSheetMergedCellList& list = book.Sheet->MergedCells();
  EXPECT_EQ(list.Add(TRect{0, 0, 0, 0}), nullptr);
  EXPECT_EQ(list.Add(TRect{1, 1, 0, 0}), nullptr);  // right below left
  EXPECT_EQ(list.Add(TRect{-1, 0, 2, 2}), nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(book.Book.History().UndoActionCount(), 0);
  EXPECT_THROW(list.Add(String(u"B2:")), EdxSpreadSheetError);
}

TEST(TdxSpreadSheetMergedCellList, AMergeRemovesTheRangesItMeets) {
  TSheetEditBook book;
  TdxSpreadSheetMergedCellList& list = book.Sheet->MergedCells();
  list.Add(String(u"A1:B2"));
  list.Add(String(u"E1:F1"));
  list.Add(String(u"B2:C3"));
  EXPECT_EQ(book.Merged(), "E1:F1 B2:C3");
  EXPECT_EQ(list.Count(), 2);
  // Undo of the last merge brings A1:B2 back; redo takes it away again.
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Merged(), "A1:B2 E1:F1");  // sorted by position
  book.Book.History().Redo(1);
  EXPECT_EQ(book.Merged(), "E1:F1 B2:C3");
}

TEST(TdxSpreadSheetMergedCellList, LookupsFollowEveryChange) {
  TSheetEditBook book;
  TdxSpreadSheetMergedCellList& list = book.Sheet->MergedCells();
  EXPECT_EQ(list.FindCell(-1, 0), nullptr);
  EXPECT_EQ(list.FindCell(3, 3), nullptr);  // cached as none
  TdxSpreadSheetMergedCell* cell = list.Add(String(u"C3:E5"));
  EXPECT_EQ(list.FindCell(3, 3), cell);
  EXPECT_EQ(list.CheckCell(4, 4), SheetArea(u"C3:E5"));
  EXPECT_EQ(list.ExpandArea(0, 0), SheetArea(u"A1"));
  // A tall range lives outside the row index and is found all the same.
  TdxSpreadSheetMergedCell* column = list.Add(String(u"H1:H100000"));
  EXPECT_EQ(list.FindCell(99998, 7), column);
  EXPECT_EQ(list.ExpandArea(SheetArea(u"A4:D4")), SheetArea(u"A3:E5"));
  EXPECT_EQ(list.ExpandArea(SheetArea(u"E5:H5")), SheetArea(u"C1:H100000"));
  EXPECT_TRUE(list.HasItemsInArea(SheetArea(u"E5:F9")));
  EXPECT_FALSE(list.HasItemsInArea(SheetArea(u"F1:G9")));
  std::vector<TdxSpreadSheetMergedCell*> found;
  list.Extract(SheetArea(u"A3:Z5"), found);
  EXPECT_EQ(found.size(), 2u);  // each once, though both span three rows of the area
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.FindCell(3, 3), nullptr);
  EXPECT_EQ(list.FindCell(99998, 7), nullptr);
}

TEST(TdxSpreadSheetMergedCellList, TheFirstValueInReadingOrderSurvivesInTheTopLeftCell) {
  TSheetEditBook book;
  book.Set(u"B2", u"7");
  book.Cell(u"B2")->Style().Brush().SetBackgroundColor(0x00FF00);
  book.Sheet->MergedCells().Add(String(u"A1:C3"));
  EXPECT_EQ(book.Text(u"A1"), "7");
  EXPECT_EQ(book.Text(u"B2"), "");
  for (int32_t row = 0; row < 3; ++row)
    for (int32_t column = 0; column < 3; ++column) {
      TdxSpreadSheetCell* cell = book.Sheet->GetCell(row, column);
      ASSERT_NE(cell, nullptr) << row << "," << column;
      EXPECT_EQ(cell->StyleHandle()->Brush()->BackgroundColor, 0x00FF00);
    }
  // Both hold values: the top-left one keeps its own.
  book.Set(u"E1", u"a");
  book.Set(u"F1", u"b");
  book.Sheet->MergedCells().Add(String(u"E1:F1"));
  EXPECT_EQ(book.Text(u"E1"), "a");
  EXPECT_EQ(book.Text(u"F1"), "");
  // Each merge is one undo step that gives the cells back as they were.
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Text(u"F1"), "b");
  EXPECT_EQ(book.Merged(), "A1:C3");
  book.Book.History().Undo(3);
  EXPECT_EQ(book.Text(u"B2"), "7");
  EXPECT_EQ(book.Text(u"A1"), "");
  EXPECT_EQ(book.Merged(), "");
}

TEST(TdxSpreadSheetMergedCellList, OuterBordersStayOnTheNewEdges) {
  using BS = TdxSpreadSheetCellBorderStyle;
  struct Case {
    bool AllCarryTheBottom;
    BS Expected;
  };
  for (const Case& c : {Case{true, BS::sscbsThin}, Case{false, BS::sscbsDefault}}) {
    SCOPED_TRACE(c.AllCarryTheBottom);
    TSheetEditBook book;
    for (const char16_t* name : {u"A2", u"B2", u"C2"}) {
      if (!c.AllCarryTheBottom && name[0] == u'B') continue;
      TdxSpreadSheetCellBorder& border = book.Cell(name)->Style().GetBorder(TcxBorder::bBottom);
      border.SetStyle(BS::sscbsThin);
      border.SetColor(0x0000FF);
    }
    book.Cell(u"B1")->Style().GetBorder(TcxBorder::bRight).SetStyle(BS::sscbsThick);
    book.Sheet->MergedCells().Add(String(u"A1:C2"));
    for (const char16_t* name : {u"A2", u"B2", u"C2"})
      EXPECT_EQ(book.Cell(name)->StyleHandle()->Borders()->BorderStyle[3], c.Expected);
    // An inner border is gone.
    EXPECT_EQ(book.Cell(u"B1")->StyleHandle()->Borders()->BorderStyle[2], BS::sscbsDefault);
    EXPECT_EQ(book.Cell(u"A1")->StyleHandle()->Borders()->BorderStyle[3], BS::sscbsDefault);
    // The workbook's default style is never edited through a merge.
    EXPECT_EQ(book.Book.CellStyles().DefaultStyle()->Borders()->BorderStyle[3], BS::sscbsDefault);
  }
}

TEST(TdxSpreadSheetMergedCellList, WholeColumnsAndRowsTakeThePatternOnTheirItems) {
  TSheetEditBook book;
  TdxSpreadSheetCell* c1 = book.Cell(u"C1");
  c1->Style().Brush().SetBackgroundColor(0x123456);
  c1->Style().GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  book.Set(u"C1", u"x");
  book.Sheet->MergedCells().Add(TRect{2, 0, 3, dxSpreadSheetMaxRowIndex});
  EXPECT_EQ(book.Sheet->Columns().GetItem(2)->StyleHandle()->Brush()->BackgroundColor, 0x123456);
  EXPECT_EQ(book.Sheet->Columns().GetItem(3)->StyleHandle()->Brush()->BackgroundColor, 0x123456);
  EXPECT_EQ(book.Sheet->GetCell(5, 3), nullptr);  // no cells made for whole columns
  EXPECT_EQ(book.Text(u"C1"), "x");

  TSheetEditBook rows;
  rows.Cell(u"A2")->Style().Brush().SetBackgroundColor(0x654321);
  rows.Cell(u"A2")->Style().GetBorder(TcxBorder::bTop).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  rows.Sheet->MergedCells().Add(TRect{0, 1, dxSpreadSheetMaxColumnIndex, 3});
  for (int32_t row = 1; row <= 3; ++row)
    EXPECT_EQ(rows.Sheet->Rows().GetItem(row)->StyleHandle()->Brush()->BackgroundColor, 0x654321);
  // Only A2 of the 16384 positions of row 2 carried a top border: the block has none.
  EXPECT_EQ(rows.Sheet->Rows().GetItem(1)->StyleHandle()->Borders()->BorderStyle[1],
            TdxSpreadSheetCellBorderStyle::sscbsDefault);
  EXPECT_EQ(rows.Sheet->GetCell(2, 5), nullptr);
}

TEST(TdxSpreadSheetMergedCellList, BlankDefaultCellsMakeNothing) {
  TSheetEditBook book;
  book.Sheet->MergedCells().Add(String(u"B2:D9"));
  EXPECT_EQ(book.Sheet->Rows().Count(), 0);
  EXPECT_EQ(book.Sheet->MergedCells().Count(), 1);
}

// A merge clears its own area and packs it: the cells it empties go, with the rows they leave
// without anything, and the used area shrinks when they stood on its edge.
TEST(TdxSpreadSheetMergedCellList, AMergePacksItsArea) {
  struct TCase {
    const char16_t* Filled;  // every cell holds a number
    const char16_t* Merged;
    TRect Dimensions;  // the used area after the merge
    int32_t RowGone;   // a row left without anything, -1 for none
  };
  for (const TCase& c :
       {TCase{u"A1:B1", u"A1:B1", TRect{0, 0, 0, 0}, -1}, TCase{u"A1:A3", u"A2:A3", TRect{0, 0, 0, 1}, 2},
        TCase{u"A1:B2", u"A2:B2", TRect{0, 0, 1, 1}, -1}, TCase{u"A1:C3", u"B2:C3", TRect{0, 0, 2, 2}, -1},
        TCase{u"A1:B4", u"A3:B4", TRect{0, 0, 1, 2}, 3}, TCase{u"A1:C3", u"A2:C2", TRect{0, 0, 2, 2}, -1}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Merged));
    TSheetEditBook book;
    TdxSpreadSheetTableView& sheet = *book.Sheet;
    TRect filled;
    ASSERT_TRUE(dxSpreadSheetTryParseA1Area(c.Filled, filled));
    for (int32_t row = filled.Top; row <= filled.Bottom; ++row)
      for (int32_t column = filled.Left; column <= filled.Right; ++column)
        sheet.CreateCell(row, column)->SetAsFloat(row * 10 + column + 1);
    sheet.Dimensions();  // known before the merge
    sheet.MergedCells().Add(String(c.Merged));
    EXPECT_EQ(sheet.Dimensions(), c.Dimensions);
    if (c.RowGone >= 0) {
      EXPECT_FALSE(sheet.Rows().HasItem(c.RowGone));
    }
    book.Book.History().Undo(1);
    EXPECT_EQ(sheet.Dimensions(), filled);
  }
}

// Nothing outside the merged area is visited: an empty cell elsewhere waits for the sheet's own
// pack, so that each merge of a sheet of many costs the same.
TEST(TdxSpreadSheetMergedCellList, AMergeLeavesTheRestOfTheSheetAlone) {
  TSheetEditBook book;
  TdxSpreadSheetTableView& sheet = *book.Sheet;
  sheet.CreateCell(0, 0)->SetAsFloat(1);
  sheet.CreateCell(0, 1)->SetAsFloat(2);
  TdxSpreadSheetCell* stray = sheet.CreateCell(40, 0);
  stray->SetAsFloat(1);
  stray->SetIsEmpty(true);
  sheet.MergedCells().Add(String(u"A1:B1"));
  EXPECT_EQ(sheet.GetCell(0, 1), nullptr);
  EXPECT_NE(sheet.GetCell(40, 0), nullptr);
  sheet.Pack();
  EXPECT_EQ(sheet.GetCell(40, 0), nullptr);
  EXPECT_EQ(sheet.Dimensions(), (TRect{0, 0, 0, 0}));
}
