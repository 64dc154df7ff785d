/*
 * Checks which cell the scrollable part of a sheet starts at after loading, with rows and columns
 * counted from zero. The first test sends one book of three sheets through a memory stream in each
 * format and compares the second book with what was set. The second test loads hand-made XLSX
 * packages and a binary stream, so reading is checked without relying on our writer. Both keep the
 * formula engine object alive until they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"

// The first visible cell of a sheet travels in both workbook formats: scrolled, and scrolled
// below frozen panes; a file opens at the cell it names, wherever its selection stands.

namespace {

std::pair<int32_t, int32_t> FirstVisibleCellOf(TdxSpreadSheetTableView* ASheet) {
  return {ASheet->FirstScrollableRow(), ASheet->FirstScrollableColumn()};
}

}  // namespace

TEST(TdxSpreadSheetFirstVisibleCell, ScrolledSheetsReopenAtTheirFirstVisibleCell) {
  xlstest::TEngineInstalled engine;
  for (const TdxSpreadSheetCustomFormat* format : {xlstest::XLS(), xlsxtest::XLSX()}) {
    SCOPED_TRACE(format == xlstest::XLS() ? "xls" : "xlsx");
    TdxSpreadSheet book;
    TdxSpreadSheetTableView* plain = xlstest::Sheet(book);
    plain->CreateCell(0, 0)->SetAsFloat(1);
    // The focused cell, J41, differs from the first visible one, so a reader that opened the sheet
    // at its selection would fail.
    plain->Selection().SetFocused(40, 9);
    plain->SetFirstScrollableCell(35, 7);  // H36
    auto* frozen = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Frozen"));
    // The arguments are the indexes of the last frozen row and column, so two rows and one column
    // are frozen.
    frozen->FreezePanes(1, 0);
    frozen->SetFirstScrollableCell(30, 4);
    // Never scrolled: it must reopen at A1 and not take over the position of a sheet before it.
    auto* top = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Top"));
    top->CreateCell(5, 5)->SetAsFloat(2);

    platform::MemoryStream saved;
    book.SaveToStream(saved, format);
    TdxSpreadSheet again;
    platform::MemoryStream source(saved.Data());
    again.LoadFromStream(source, format);
    ASSERT_EQ(again.SheetCount(), 3);
    EXPECT_EQ(FirstVisibleCellOf(xlstest::Sheet(again, 0)), std::make_pair(35, 7));
    EXPECT_EQ(xlstest::Sheet(again, 1)->FrozenRow(), 1);
    EXPECT_EQ(xlstest::Sheet(again, 1)->FrozenColumn(), 0);
    EXPECT_EQ(FirstVisibleCellOf(xlstest::Sheet(again, 1)), std::make_pair(30, 4));
    EXPECT_EQ(FirstVisibleCellOf(xlstest::Sheet(again, 2)), std::make_pair(0, 0));
  }
}

TEST(TdxSpreadSheetFirstVisibleCell, AFileOpensAtTheCellItNames) {
  xlstest::TEngineInstalled engine;
  {
    TdxSpreadSheet book;
    xlsxtest::Load(
        book,
        xlsxtest::SheetPackage(
            R"(<sheetViews><sheetView topLeftCell="C10" workbookViewId="0"><selection activeCell="Z200" sqref="Z200"/></sheetView></sheetViews><sheetData/>)"));
    EXPECT_EQ(FirstVisibleCellOf(xlstest::Sheet(book)), std::make_pair(9, 2));
  }
  {
    // Frozen: the pane names the first cell of the scrollable part.
    TdxSpreadSheet book;
    xlsxtest::Load(
        book,
        xlsxtest::SheetPackage(
            R"(<sheetViews><sheetView workbookViewId="0"><pane ySplit="2" topLeftCell="A40" activePane="bottomLeft" state="frozen"/></sheetView></sheetViews><sheetData/>)"));
    // ySplit counts rows while FrozenRow is an index, so a split of 2 reads back as 1.
    EXPECT_EQ(xlstest::Sheet(book)->FrozenRow(), 1);
    EXPECT_EQ(FirstVisibleCellOf(xlstest::Sheet(book)), std::make_pair(39, 0));
  }
  {
    // WINDOW2 of the binary format: top row 12, left column 3; a selection at row 300 after it.
    using xlstest::TBytes;
    // The binary records count rows and columns from zero, so 12 and 3 are expected back
    // unchanged, whereas C10 above becomes (9, 2).
    const std::vector<uint8_t> stream = xlstest::OneSheetStream({
        {dxXLS::WINDOW2, TBytes().U16(0x06B6).U16(12).U16(3).U32(64).U32(0).U32(0).Data},
        {dxXLS::SELECTION, TBytes().U8(3).U16(300).U16(1).U16(0).U16(1).U16(300).U16(300).U8(1).U8(1).Data},
    });
    TdxSpreadSheet book;
    xlstest::Load(book, xlstest::CompoundFile(stream));
    EXPECT_EQ(FirstVisibleCellOf(xlstest::Sheet(book)), std::make_pair(12, 3));
    // The selection is still read: the focus lands on row 300 while the view stays at row 12.
    EXPECT_EQ(xlstest::Sheet(book)->Selection().FocusedRow(), 300);
  }
}
