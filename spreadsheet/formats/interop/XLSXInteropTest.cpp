// Our packages opened by LibreOffice, and LibreOffice's packages opened by us, compared by value.
// Runs `soffice --headless --convert-to`; without soffice on the PATH every test is skipped with
// a message.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItems.h"

namespace fs = std::filesystem;
using namespace officeinterop;

namespace {

const TdxSpreadSheetCustomFormat* XLSX() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
}

// Every value kind, a few number formats and one formula of each family built so far, with
// what LibreOffice shows for each cell (column A label, column B value).
TShownColumn FillWorkbook(TdxSpreadSheet& ABook) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  TdxSpreadSheetFormulaParser parser(&ABook);
  TShownColumn shown(view);
  shown.Add("number", "1.5")->SetAsFloat(1.5);
  shown.Add("integer", "-42")->SetAsInteger(-42);
  shown.Add("true", "TRUE")->SetAsBoolean(true);
  shown.Add("false", "FALSE")->SetAsBoolean(false);
  shown.Add("error", "#DIV/0!")->SetAsError(TdxSpreadSheetFormulaErrorCode::ecDivByZero);
  shown.Add("text", "plain text")->SetAsString(u"plain text");
  shown.Add("unicode", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")->SetAsString(u"Привет");
  TdxSpreadSheetCell* percent = shown.Add("percent", "25.00%");
  percent->SetAsFloat(0.25);
  percent->Style().DataFormat().SetFormatCodeID(10);
  TdxSpreadSheetCell* fixed = shown.Add("fixed", "1234.50");
  fixed->SetAsFloat(1234.5);
  fixed->Style().DataFormat().SetFormatCodeID(2);
  TdxSpreadSheetCell* date = shown.Add("date", "2023-03-15");
  date->SetAsDateTime(45000);
  date->Style().DataFormat().SetFormatCode(u"yyyy-mm-dd");
  parser.ParseFormula(u"=B1*2", shown.Add("arithmetic", "3"));
  parser.ParseFormula(u"=SUM(B1:B2)", shown.Add("aggregate", "-40.5"));
  parser.ParseFormula(u"=IF(B3,\"yes\",\"no\")", shown.Add("logical", "yes"));
  parser.ParseFormula(u"=\"a\"&\"b\"", shown.Add("text formula", "ab"));
  return shown;
}

}  // namespace

TEST(TdxSpreadSheetXLSXInterop, OurPackageOpensInLibreOfficeWithTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLSX(), nullptr);  // registers the package formats for the file operations
  TScratch scratch("xlsx-interop");
  TdxSpreadSheet book;
  const TShownColumn expected = FillWorkbook(book);
  expected.ExpectShownIn(ShownByOffice(scratch, SaveOurs(scratch, book, "ours.xlsx"),
                                       "csv:Text - txt - csv (StarCalc):44,34,76,1"));
}

TEST(TdxSpreadSheetXLSXInterop, LibreOfficesPackageOpensHereWithTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLSX(), nullptr);  // registers the package formats for the file operations
  TScratch scratch("xlsx-interop");
  TdxSpreadSheet book;
  FillWorkbook(book);
  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", theirs));
  auto* a = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  auto* b = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(b, nullptr);
  for (int32_t row = 0; row < a->Rows().Count(); ++row)
    for (int32_t column = 0; column < 2; ++column) {
      SCOPED_TRACE(std::to_string(row + 1) + ":" + std::to_string(column + 1));
      TdxSpreadSheetCell* mine = a->GetCell(row, column);
      TdxSpreadSheetCell* read = b->GetCell(row, column);
      ASSERT_NE(read, nullptr);
      if (read->IsFormula() && !mine->IsFormula()) {
        // A constant that came back as a formula must still show the same value.
        EXPECT_EQ(platform::ToUtf8(read->DisplayText()), platform::ToUtf8(mine->DisplayText()));
      } else if (mine->IsFormula()) {
        ASSERT_TRUE(read->IsFormula());
        EXPECT_EQ(platform::ToUtf8(read->AsFormula()->AsText()),
                  platform::ToUtf8(mine->AsFormula()->AsText()));
      } else if (mine->IsNumericValue()) {
        EXPECT_DOUBLE_EQ(read->AsFloat(), mine->AsFloat());
        if (mine->StyleHandle() && mine->StyleHandle()->DataFormat() && read->StyleHandle() &&
            read->StyleHandle()->DataFormat()) {
          EXPECT_EQ(platform::ToUtf8(read->DisplayText()), platform::ToUtf8(mine->DisplayText()));
        }
      } else {
        EXPECT_EQ(static_cast<int>(read->DataType()), static_cast<int>(mine->DataType()));
        EXPECT_EQ(platform::ToUtf8(read->AsString()), platform::ToUtf8(mine->AsString()));
      }
    }
}

namespace {

// The headers and footers of a sheet, as text.
std::string DescribeHeadersAndFooters(TdxSpreadSheetTableView& AView) {
  std::ostringstream out;
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& hf = AView.OptionsPrint().HeaderFooter();
  for (TdxSpreadSheetTableViewOptionsPrintHeaderFooterText* text :
       {&hf.CommonHeader(), &hf.CommonFooter(), &hf.FirstPageHeader(), &hf.EvenPagesFooter()})
    out << "[" << platform::ToUtf8(text->LeftSection()) << "|" << platform::ToUtf8(text->CenterSection())
        << "|" << platform::ToUtf8(text->RightSection()) << "]";
  return out.str();
}

// The page setup that both programs keep, as text.
std::string DescribePageSetup(TdxSpreadSheetTableView& AView) {
  using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
  TdxSpreadSheetTableViewOptionsPrint& print = AView.OptionsPrint();
  TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
  std::ostringstream out;
  out.precision(6);
  out << "orientation " << int(page.Orientation()) << " scale " << page.Scale() << " paper "
      << page.PaperSizeID() << " first page " << page.FirstPageNumber() << "\nmargins";
  for (TMargin m :
       {TMargin::mLeft, TMargin::mTop, TMargin::mRight, TMargin::mBottom, TMargin::mHeader, TMargin::mFooter})
    out << " " << page.Margin(m);
  out << "\ncentred " << int(print.Printing().HorizontalCentered) << int(print.Printing().VerticalCentered)
      << " grid " << print.Source().ActualGridLines() << " headings " << print.Source().ActualHeaders()
      << " order " << int(print.Printing().ActualPageOrder()) << "\n";
  auto rect = [](TdxSpreadSheetTableViewOptionsPrintRect& ARect) {
    return ARect.Assigned() ? platform::ToUtf8(dxSpreadSheetAreaToA1(ARect.Rect())) : std::string("-");
  };
  out << "area " << rect(print.Source().Area()) << " columns " << rect(print.Source().ColumnsToRepeat())
      << " rows " << rect(print.Source().RowsToRepeat()) << "\n";
  out << DescribeHeadersAndFooters(AView);
  out << "\nbreaks";
  for (uint32_t b : print.Pagination().RowPageBreaks()) out << " r" << b;
  for (uint32_t b : print.Pagination().ColumnPageBreaks()) out << " c" << b;
  return out.str();
}

}  // namespace

TEST(TdxSpreadSheetXLSXInterop, PageSetupSurvivesLibreOffice) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLSX(), nullptr);
  TScratch scratch("xlsx-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  view->SetCaption(u"Report sheet");
  for (int32_t row = 0; row < 60; ++row)
    for (int32_t column = 0; column < 8; ++column)
      view->CreateCell(row, column)->SetAsFloat(row * 10 + column);
  using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
  TdxSpreadSheetTableViewOptionsPrint& print = view->OptionsPrint();
  print.Page().SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  print.Page().SetScale(80);
  print.Page().SetPaperSizeID(9);
  print.Page().SetFirstPageNumber(3);
  for (auto [margin, inches] : {std::pair{TMargin::mLeft, 0.5},
                                {TMargin::mTop, 1.25},
                                {TMargin::mRight, 0.75},
                                {TMargin::mBottom, 1.0},
                                {TMargin::mHeader, 0.4},
                                {TMargin::mFooter, 0.35}})
    print.Page().SetMargin(margin, inches);
  print.Printing().HorizontalCentered = TdxDefaultBoolean::bTrue;
  print.Printing().VerticalCentered = TdxDefaultBoolean::bFalse;
  print.Printing().PageOrder = TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown;
  print.Source().SetGridLines(TdxDefaultBoolean::bTrue);
  print.Source().SetHeaders(TdxDefaultBoolean::bTrue);
  print.Source().Area().SetRect(TRect{0, 0, 6, 49});
  print.Source().RowsToRepeat().SetRect(TRect{0, 0, dxSpreadSheetMaxColumnIndex, 1});
  print.Source().ColumnsToRepeat().SetRect(TRect{0, 0, 0, dxSpreadSheetMaxRowIndex});
  print.HeaderFooter().CommonHeader().SetCenterSection(u"&A");
  print.HeaderFooter().CommonHeader().SetRightSection(u"R&&D");
  print.HeaderFooter().CommonFooter().SetCenterSection(u"Page &P of &N");
  print.Pagination().SetRowPageBreaks({20, 40});
  print.Pagination().SetColumnPageBreaks({4});
  // Different first and even pages on a sheet of their own, compared alone: with them the other
  // program moves the bottom margin to make room for its footers.
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Second"));
  second->CreateCell(0, 0)->SetAsFloat(1);
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = second->OptionsPrint().HeaderFooter();
  headerFooter.CommonHeader().SetLeftSection(u"odd");
  headerFooter.FirstPageHeader().SetLeftSection(u"Title page");
  headerFooter.EvenPagesFooter().SetRightSection(u"even &P");
  const std::string expected = DescribePageSetup(*view), expectedSecond = DescribeHeadersAndFooters(*second);

  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(DescribePageSetup(*read), expected);
  auto* readSecond = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(1));
  ASSERT_NE(readSecond, nullptr);
  EXPECT_EQ(DescribeHeadersAndFooters(*readSecond), expectedSecond);
}

namespace {

// The layout of a sheet that both programs keep, as text. Frozen panes are not among it: the
// other program keeps them only where it shows the sheet, and converting shows none.
// AColumnWidths false: the columns only as default or resized, for a file whose widths went
// through the other program's rule.
std::string DescribeLayout(TdxSpreadSheetTableView& AView, bool AColumnWidths = true) {
  std::ostringstream out;
  out << "merged";
  for (TdxSpreadSheetMergedCell* item = AView.MergedCells().First(); item != nullptr; item = item->Next())
    out << " " << platform::ToUtf8(dxSpreadSheetAreaToA1(item->Area()));
  out << "\ncolumns";
  // By index: a row or column of a range hidden or resized at once has no object of its own.
  for (int32_t i = 0; i < 6; ++i) {
    const TdxSpreadSheetTableItemState column = AView.Columns().ItemState(i);
    out << " " << (column.DefaultSize ? -1 : AColumnWidths ? column.Size : 0) << (!column.Visible ? "h" : "");
  }
  out << "\nrows";
  for (int32_t i = 0; i < 6; ++i) {
    const TdxSpreadSheetTableItemState row = AView.Rows().ItemState(i);
    out << " " << (row.DefaultSize ? -1 : row.Size) << (!row.Visible ? "h" : "");
  }
  out << "\nlinks";
  for (int32_t i = 0; i < AView.Hyperlinks().Count(); ++i) {
    TdxSpreadSheetHyperlink* link = AView.Hyperlinks().Items(i);
    out << " " << platform::ToUtf8(dxSpreadSheetAreaToA1(link->Area())) << "="
        << platform::ToUtf8(link->Value());
  }
  return out.str();
}

}  // namespace

TEST(TdxSpreadSheetXLSXInterop, SheetLayoutSurvivesLibreOffice) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLSX(), nullptr);
  TScratch scratch("xlsx-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  for (int32_t row = 0; row < 8; ++row)
    for (int32_t column = 0; column < 6; ++column) view->CreateCell(row, column)->SetAsFloat(row + column);
  view->Columns().CreateItem(1)->SetSize(150);
  view->Columns().CreateItem(3)->SetVisible(false);
  view->Rows().CreateItem(2)->SetSize(40);
  view->Rows().CreateItem(4)->SetVisible(false);
  view->MergedCells().Add(TRect{0, 6, 2, 7});
  view->Hyperlinks().Add(0, 5)->SetValue(u"https://example.com/a?b=1");
  view->Hyperlinks().Add(1, 5)->SetValue(u"=" + view->Caption() + u"!A1");
  const std::string expected = DescribeLayout(*view, false);
  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(DescribeLayout(*read, false), expected);
  // LibreOffice shows our 21.43 characters at its own digit of 111 twips, 159 pixels, and its
  // save of them comes back at the width it showed.
  EXPECT_NEAR(read->Columns().ItemState(1).Size, 150.0 / 7 * 111 / 15, 2);
}

// Rows hidden a range at once, to the end of the grid, are runs of our row list: the file has a
// row element for each, and what LibreOffice saves of it comes back as runs, not row objects.
TEST(TdxSpreadSheetXLSXInterop, RowsHiddenToTheEndOfTheGridSurviveLibreOffice) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLSX(), nullptr);
  TScratch scratch("xlsx-hidden-runs");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  for (int32_t row = 0; row < 8; ++row) view->CreateCell(row, 0)->SetAsFloat(row);
  view->Rows().SetItemsVisible(2, 3, false);
  view->Rows().SetItemsSize(5, 6, 40);
  view->Rows().SetItemsVisible(10, dxSpreadSheetMaxRowIndex, false);
  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  // LibreOffice saves rows hidden to the end as hidden by default (zeroHeight) and writes the
  // shown ones.
  for (int32_t row : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 500000, dxSpreadSheetMaxRowIndex}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(read->Rows().IsItemVisible(row), view->Rows().IsItemVisible(row));
    if (view->Rows().IsItemVisible(row)) {
      EXPECT_NEAR(read->Rows().GetItemSize(row), view->Rows().GetItemSize(row), 1);
    }
  }
  EXPECT_EQ(read->GetCell(3, 0)->AsFloat(), 3);
  EXPECT_LE(read->Rows().ItemObjectCount(), 8);
}

namespace {

// What a cell's style shows, as text: the parts both programs keep.
std::string DescribeShownStyle(TdxSpreadSheetCell& ACell) {
  const TdxSpreadSheetCellStyleHandle* style = ACell.StyleHandle();
  std::ostringstream out;
  if (style == nullptr) return "default";
  if (const TdxSpreadSheetFontHandle* f = style->Font())
    out << "font " << platform::ToUtf8(f->Name) << " " << f->Size << " " << int(dxFontStylesToByte(f->Style))
        << " " << std::hex << f->Color << std::dec;
  if (const TdxSpreadSheetBrushHandle* b = style->Brush()) {
    if (b->Style == TdxSpreadSheetCellFillStyle::sscfsSolid)
      out << " fill " << std::hex << b->BackgroundColor << std::dec;
    else
      out << " pattern " << int(b->Style) << " " << std::hex << b->ForegroundColor << " "
          << b->BackgroundColor << std::dec;
  }
  if (const TdxSpreadSheetBordersHandle* b = style->Borders())
    for (int side = 0; side < 4; ++side)
      if (b->BorderStyle[side] != TdxSpreadSheetCellBorderStyle::sscbsDefault &&
          b->BorderStyle[side] != TdxSpreadSheetCellBorderStyle::sscbsNone)
        out << " border" << side << " " << int(b->BorderStyle[side]) << " " << std::hex
            << b->BorderColor[side] << std::dec;
  // The general format is one, however its code is spelled (and the other program gives it an id
  // of its own).
  if (const TdxSpreadSheetFormatHandle* f = style->DataFormat()) {
    const std::string code = platform::ToUtf8(f->FormatCode());
    out << " format " << (code == "General" || code == "GENERAL" ? std::string("general") : code);
  }
  out << " align " << int(style->AlignHorz()) << int(style->AlignVert()) << " rotation " << style->Rotation()
      << " wrap " << style->States().Contains(TdxSpreadSheetCellState::csWordWrap);
  return out.str();
}

}  // namespace

TEST(TdxSpreadSheetXLSXInterop, CellStylesSurviveLibreOffice) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLSX(), nullptr);
  TScratch scratch("xlsx-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  for (int32_t row = 0; row < 6; ++row) view->CreateCell(row, 0)->SetAsFloat(row + 0.5);
  TdxSpreadSheetCellStyle& font = view->GetCell(0, 0)->Style();
  font.Font().SetName(u"Courier New");
  font.Font().SetSize(14);
  font.Font().SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline});
  font.Font().SetColor(0x0000FF);
  TdxSpreadSheetCellStyle& fill = view->GetCell(1, 0)->Style();
  fill.Brush().SetBackgroundColor(0x00FFFF);
  // The other program has no pattern fills (it mixes their colours into a solid one): the third
  // cell has a plain fill of another colour.
  view->GetCell(2, 0)->Style().Brush().SetBackgroundColor(0x336699);
  TdxSpreadSheetCellStyle& border = view->GetCell(3, 0)->Style();
  border.GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  border.GetBorder(TcxBorder::bTop).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDouble);
  border.GetBorder(TcxBorder::bTop).SetColor(0x123456);
  border.GetBorder(TcxBorder::bBottom).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsMediumDashed);
  TdxSpreadSheetCellStyle& align = view->GetCell(4, 0)->Style();
  align.SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahRight);
  align.SetAlignVert(TdxSpreadSheetDataAlignVert::ssavTop);
  align.SetRotation(45);
  align.SetWordWrap(true);
  view->GetCell(5, 0)->Style().DataFormat().SetFormatCode(u"#,##0.000\" kg\"");
  std::vector<std::string> expected;
  for (int32_t row = 0; row < 6; ++row) expected.push_back(DescribeShownStyle(*view->GetCell(row, 0)));

  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  for (int32_t row = 0; row < 6; ++row) {
    SCOPED_TRACE(row + 1);
    ASSERT_NE(read->GetCell(row, 0), nullptr);
    EXPECT_EQ(DescribeShownStyle(*read->GetCell(row, 0)), expected[static_cast<size_t>(row)]);
  }
}
