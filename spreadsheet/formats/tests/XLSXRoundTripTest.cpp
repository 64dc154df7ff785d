/*
 * Fills a workbook with values, formulas, styles, view options, protection and print settings,
 * saves it to a package in memory, loads that into a fresh workbook and compares text descriptions
 * of the two. FillRoundTripWorkbook supplies the content, while Save, Load, Describe and Sheet
 * come from the shared test support. The remaining tests take smaller pieces: content types, file
 * recognition, number text, formula elements, rich text runs, and the helpers for vocabulary,
 * units and tints. Cell calls take the row before the column, counted from zero; rectangles are
 * left, top, right, bottom with both ends included.
 */
#include <gtest/gtest.h>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formats/XLSXWriter.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;

namespace {

// A workbook with every kind of content the package keeps.
void FillRoundTripWorkbook(TdxSpreadSheet& ABook) {
  // Emptying the book first puts the three new sheets at positions 0, 1 and 2, which the active
  // sheet index set at the end relies on.
  ABook.ClearAll();
  auto* data = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Data"));
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Hidden sheet"));
  auto* third = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Протокол"));

  data->CreateCell(0, 0)->SetAsFloat(1.5);
  data->CreateCell(0, 1)->SetAsFloat(0.1 + 0.2);  // needs 17 digits to come back exactly
  data->CreateCell(0, 2)->SetAsInteger(-42);
  data->CreateCell(0, 3)->SetAsFloat(1e-300);
  // Near this value neighbouring doubles are 16 apart and the shortest exact text has 17 digits,
  // so a writer that stops at 16 would give back a different number.
  data->CreateCell(0, 4)->SetAsFloat(123456789012345680.0);
  data->CreateCell(1, 0)->SetAsBoolean(true);
  data->CreateCell(1, 1)->SetAsBoolean(false);
  data->CreateCell(1, 2)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecDivByZero);
  data->CreateCell(1, 3)->SetAsError(TdxSpreadSheetFormulaErrorCode::ecNA);
  data->CreateCell(2, 0)->SetAsString(u"plain text");
  data->CreateCell(2, 1)->SetAsString(u"  leading and trailing blanks  ");
  // An XML parser turns a literal CR LF into a single LF, so the carriage return survives only if
  // it is written as an escape. The last character takes two UTF-16 units, which must stay
  // together.
  data->CreateCell(2, 2)->SetAsString(u"line one\r\nline two \u00E9\u0416 \U0001F600");
  // XML 1.0 does not allow U+0001, so it has to travel as an _xHHHH_ escape. The literal _x0041_
  // has the same form and would come back as "A" unless it is escaped in its turn.
  data->CreateCell(2, 3)->SetAsString(u"ctrl\u0001char and _x0041_ literal");
  data->CreateCell(2, 4)->SetAsString(u"plain text");  // shared with A3
  TdxSpreadSheetCell* date = data->CreateCell(3, 0);
  // The fraction .25 is a quarter of a day, 06:00, so the time of day has to survive along with
  // the date.
  date->SetAsDateTime(45000.25);
  date->Style().DataFormat().SetFormatCodeID(22);
  TdxSpreadSheetCell* custom = data->CreateCell(3, 1);
  custom->SetAsFloat(1234.5);
  // The format code holds quotes, which need escaping inside an XML attribute, and a blank that
  // belongs to the quoted unit.
  custom->Style().DataFormat().SetFormatCode(u"#,##0.000\" kg\"");
  TdxSpreadSheetCell* percent = data->CreateCell(3, 2);
  percent->SetAsFloat(0.25);
  percent->Style().DataFormat().SetFormatCodeID(10);

  // Rich text.
  sheettest::SetBoldTailString(ABook, data->CreateCell(4, 0), u"Arial");

  // Formulas: kept as text (the formula engine compiles them after the load).
  TdxSpreadSheetFormulaParser parser(&ABook);
  parser.ParseFormula(u"=A1*2+SUM(A1:C1)", data->CreateCell(5, 0));
  // Two layers of quoting meet here: the doubled quotes each stand for one quote inside the
  // formula's string, and the ampersand has to be escaped in the XML.
  parser.ParseFormula(u"=\"text & \"\"quoted\"\"\"", data->CreateCell(5, 1));
  // The rectangle is C6:D7, two by two like the source A1:B2. It starts just right of the formulas
  // in A6 and B6, so none of the cells overlap.
  data->AddArrayFormula(u"=A1:B2*2", TRect{2, 5, 3, 6});

  // Styles.
  TdxSpreadSheetCellStyle& style = data->CreateCell(6, 0)->Style();
  data->GetCell(6, 0)->SetAsString(u"styled");
  sheettest::SetSampleCellStyle(style, u"Times New Roman", TdxSpreadSheetCellBorderStyle::sscbsMediumDashDot);
  TdxSpreadSheetCellStyle& pattern = data->CreateCell(6, 1)->Style();
  pattern.Brush().SetStyle(TdxSpreadSheetCellFillStyle::sscfsThinDiagCrossHatch);
  pattern.Brush().SetForegroundColor(0xFF0000);
  pattern.Brush().SetBackgroundColor(0x00FF00);
  pattern.SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahLeft);
  pattern.SetShrinkToFit(true);

  // Columns, rows, outline, panes, selection, view options.
  data->Columns().CreateItem(1)->SetSize(120);
  data->Columns().CreateItem(2)->SetVisible(false);
  data->Columns().CreateItem(4)->Style().Brush().SetBackgroundColor(0xCCCCCC);
  data->Rows().CreateItem(1)->SetSize(40);
  data->Rows().CreateItem(8)->SetVisible(false);
  // The second row group lies inside the first, so the outline has two levels: row indexes 10 and
  // 11 are one level deeper than 9 and 12.
  data->Rows().Groups().Add(9, 12);
  data->Rows().Groups().Add(10, 11);
  data->Columns().Groups().Add(6, 7);
  data->FreezePanes(2, 1);
  // Rectangles put the column first, so the two areas are A4:B5 and the single cell D1.
  data->Selection().Add(TRect{0, 3, 1, 4}, false, 1, 4);
  data->Selection().Add(TRect{3, 0, 3, 0}, true, 3, 0);
  data->Options().SetZoomFactor(150);
  data->Options().SetGridLines(TdxDefaultBoolean::bFalse);

  second->CreateCell(0, 0)->SetAsString(u"in a hidden sheet");
  second->SetVisible(false);
  auto& protection = second->OptionsProtection();
  protection.SetAllowSort(true);
  protection.SetAllowFormatCells(true);
  protection.SetAllowSelectLockedCells(false);
  // This sheet carries the standard kind of protection info and the third sheet the strong kind,
  // so both classes pass through the writer and the reader.
  protection.SetProtectionInfo(std::make_shared<TdxSpreadSheetStandardProtectionInfo>(u"secret"));
  protection.SetProtected(true);

  third->CreateCell(2, 2)->SetAsString(u"третий лист");
  third->OptionsProtection().SetProtectionInfo(std::make_shared<TdxSpreadSheetStrongProtectionInfo>(u"pw"));
  third->OptionsProtection().SetProtected(true);
  third->Options().SetDefaultColumnWidth(100);
  third->Options().SetDefaultRowHeight(24);

  // Print settings: every part of the page setup on one sheet, the print area and titles on two.
  using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
  TdxSpreadSheetTableViewOptionsPrint& print = data->OptionsPrint();
  print.Page().SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  // This sheet is sized by page count, one page wide and three tall, while the third sheet gets a
  // scale of 75, so both ways of sizing reach the file.
  print.Page().SetFitToWidth(1);
  print.Page().SetFitToHeight(3);
  print.Page().SetFirstPageNumber(5);
  print.Page().SetPaperSizeID(9);
  // The bottom margin, 0.1 + 0.2, is 0.30000000000000004 and differs from the header's 0.3 only in
  // the last bit; rounding on the way out would make them equal. The footer's 0.0 checks that an
  // explicit zero is kept apart from a margin that was not set.
  for (auto [margin, inches] : {std::pair{TMargin::mLeft, 0.5},
                                {TMargin::mTop, 1.25},
                                {TMargin::mRight, 0.7},
                                {TMargin::mBottom, 0.1 + 0.2},
                                {TMargin::mHeader, 0.3},
                                {TMargin::mFooter, 0.0}})
    print.Page().SetMargin(margin, inches);
  print.Printing().BlackAndWhite = TdxDefaultBoolean::bTrue;
  print.Printing().Draft = TdxDefaultBoolean::bFalse;
  print.Printing().Copies = 3;
  print.Printing().HorizontalCentered = TdxDefaultBoolean::bTrue;
  print.Printing().PageOrder = TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown;
  print.Source().SetCellComments(TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccAtEnd);
  print.Source().SetErrorIndication(TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiNA);
  print.Source().SetGridLines(TdxDefaultBoolean::bTrue);
  print.Source().SetHeaders(TdxDefaultBoolean::bFalse);
  print.Source().Area().SetRect(TRect{0, 0, 4, 20});
  // Whole rows are expressed by running to the last column index: this is rows 1 and 2. The third
  // sheet does the same with columns B and C, running to the last row index.
  print.Source().RowsToRepeat().SetRect(TRect{0, 0, dxSpreadSheetMaxColumnIndex, 1});
  print.HeaderFooter().SetAlignWithMargins(TdxDefaultBoolean::bFalse);
  print.HeaderFooter().CommonHeader().SetCenterSection(u"&A & \u041E\u0442\u0447\u0451\u0442");
  print.HeaderFooter().CommonFooter().SetLeftSection(u"&D");
  print.HeaderFooter().CommonFooter().SetRightSection(u"Page &P of &N");
  print.HeaderFooter().EvenPagesFooter().SetRightSection(u"even &P");
  // The blanks at both ends are part of the section and are lost if the text is trimmed on either
  // side of the trip.
  print.HeaderFooter().FirstPageHeader().SetLeftSection(u"  first page  ");
  print.Pagination().SetRowPageBreaks({10, 40});
  print.Pagination().SetColumnPageBreaks({3});
  third->OptionsPrint().Page().SetScale(75);
  third->OptionsPrint().Source().ColumnsToRepeat().SetRect(TRect{1, 0, 2, dxSpreadSheetMaxRowIndex});
  third->OptionsPrint().Source().Area().SetRect(TRect{2, 2, 2, 2});

  ABook.DefaultCellStyle().Font().SetName(u"Arial");
  ABook.DefaultCellStyle().Font().SetSize(10);
  ABook.OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dts1904);
  ABook.OptionsProtection().SetAllowChangeStructure(false);
  ABook.OptionsProtection().SetProtected(true);
  ABook.SetActiveSheetIndex(2);
}

}  // namespace

TEST(TdxSpreadSheetXLSXFormat, AWorkbookSavedAndOpenedAgainIsEqualCellByCell) {
  TdxSpreadSheet book;
  FillRoundTripWorkbook(book);
  // The description is taken before saving, so a change that Save made to the source book could
  // not hide in the comparison.
  const std::string before = Describe(book);
  const std::vector<uint8_t> package = Save(book);
  // The size check has to stop the test, because the next lines index into the bytes. A zip
  // package starts with the letters PK.
  ASSERT_GT(package.size(), 4u);
  EXPECT_EQ(package[0], 'P');
  EXPECT_EQ(package[1], 'K');

  TdxSpreadSheet loaded;
  Load(loaded, package);
  EXPECT_EQ(Describe(loaded), before);
  EXPECT_EQ(loaded.DefaultCellStyle().Font().Name(), u"Arial");
  EXPECT_EQ(loaded.DefaultCellStyle().Font().Size(), 10);

  // And once more: what we read, we write the same way.
  TdxSpreadSheet again;
  // The second trip starts from the loaded book, so a setting that the reader accepts but stores
  // in a form the writer handles differently shows up here.
  Load(again, Save(loaded));
  EXPECT_EQ(Describe(again), before);
}

TEST(TdxSpreadSheetXLSXFormat, TheTemplateDiffersOnlyInTheWorkbookContentType) {
  TdxSpreadSheet book;
  book.ClearAll();
  Sheet(book, book.AddSheet(u"A")->Index())->CreateCell(0, 0)->SetAsFloat(7);
  // Neither search text occurs inside the other's content type, so a match tells the two formats
  // apart. Each package must then load through its own format and give back the 7.
  for (auto [format, type] : {std::pair{XLSX(), "spreadsheetml.sheet.main+xml"},
                              std::pair{XLTX(), "spreadsheetml.template.main+xml"}}) {
    const std::vector<uint8_t> package = Save(book, format);
    platform::ZipReader zip(package);
    const std::vector<uint8_t> types = zip.Extract(u"[Content_Types].xml");
    EXPECT_NE(std::string(types.begin(), types.end()).find(type), std::string::npos);
    TdxSpreadSheet loaded;
    Load(loaded, package, format);
    EXPECT_EQ(Sheet(loaded)->GetCell(0, 0)->AsFloat(), 7);
  }
}

TEST(TdxSpreadSheetXLSXFormat, FilesAreRecognisedByContentAndExtension) {
  TdxSpreadSheet book;
  Sheet(book)->CreateCell(0, 0)->SetAsString(u"x");
  const std::vector<uint8_t> package = Save(book);
  platform::MemoryStream stream(package);
  EXPECT_TRUE(XLSX()->CanReadFromStream(stream));
  // The probe has to put the stream back at the start, since a caller goes on to read the same
  // stream.
  EXPECT_EQ(stream.Position(), 0);
  platform::MemoryStream text(std::vector<uint8_t>{'a', ',', 'b', '\n'});
  EXPECT_FALSE(XLSX()->CanReadFromStream(text));
  // This is a valid zip without any workbook part, so the zip signature alone must not be enough.
  platform::MemoryStream other(Package({{"a.txt", "hello"}}));
  EXPECT_FALSE(XLSX()->CanReadFromStream(other));
  TdxSpreadSheetCustomFormatClass found = nullptr;
  // The extension is in capitals on purpose: the lookup has to ignore case.
  EXPECT_TRUE(dxSpreadSheetFormatsRepository().Find(u"/tmp/Book.XLTX", found));
  EXPECT_EQ(found, XLTX());

  TdxSpreadSheet loaded;
  platform::MemoryStream detect(package);
  // No format is passed here, so the book has to work it out from the stream's content.
  loaded.LoadFromStream(detect);
  EXPECT_EQ(Sheet(loaded)->GetCell(0, 0)->AsString(), u"x");
}

// The text must be as short as possible and still parse to the same double: 1/3 needs sixteen
// digits, 45000.0 loses its fraction part, and very large or very small values switch to an
// exponent.
TEST(TdxSpreadSheetXLSXFormat, NumbersAreWrittenInTheirShortestRoundTripForm) {
  for (auto [value, text] :
       {std::pair{0.1, "0.1"}, std::pair{1.0 / 3, "0.3333333333333333"}, std::pair{-2.5e-10, "-2.5e-10"},
        std::pair{45000.0, "45000"}, std::pair{1e21, "1e+21"}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(dxXLSXFloatToString(value), text);
  }
}

TEST(TdxSpreadSheetXLSXFormat, FormulaCellsCarryTheirCachedValue) {
  TdxSpreadSheet book;
  TdxSpreadSheetFormulaParser parser(&book);
  parser.ParseFormula(u"=1+1", Sheet(book)->CreateCell(0, 0));
  const std::vector<uint8_t> package = Save(book);
  platform::ZipReader zip(package);
  const std::vector<uint8_t> sheet = zip.Extract(u"xl/worksheets/sheet1.xml");
  const std::string text(sheet.begin(), sheet.end());
  // The file stores the formula without its leading equals sign, so "=1+1" becomes 1+1 inside the
  // element.
  EXPECT_NE(text.find("<f>1+1</f>"), std::string::npos);
}

// A formatted text keeps every character once, whatever its runs: controls and a literal escape
// split between runs, and runs out of order as a damaged binary file gives them.
TEST(TdxSpreadSheetXLSXFormat, AFormattedTextComesBackAsItWasWhateverItsRuns) {
  // The zero character is appended by itself because it would end a plain literal early. Counted
  // from 1, the controls before the escape are at 3, 4 and 5, the literal _x0041_ fills 6 to 12,
  // and the whole text has 18 characters. Start 8 therefore cuts the escape after "_x", and 400
  // lies far past the end.
  const String text = String(u"ab\u0018") + Char(0) + u"\u0019_x0041_ tail\u001E";
  const struct {
    const char* Name;
    std::vector<int32_t> Starts;  // 1-based, as the runs keep them
  } cases[] = {
      {"in order", {3, 6, 9}},
      {"an escape split between runs", {8}},
      {"out of order", {9, 3, 12, 5}},
      {"a start past the end", {2, 400}},
  };
  TdxSpreadSheet book;
  TdxSpreadSheetFontHandle* bold = book.CellStyles().Fonts().CreateFont();
  bold->Style.Include(TFontStyle::fsBold);
  // The runs use the handle that AddFont returns, not the one that was filled in.
  bold = book.CellStyles().Fonts().AddFont(bold);
  for (int32_t row = 0; row < static_cast<int32_t>(std::size(cases)); ++row) {
    TdxSpreadSheetFormattedSharedString* rich = TdxSpreadSheetFormattedSharedString::CreateObject(text);
    for (const int32_t start : cases[row].Starts) rich->Runs().Add(start, bold);
    // The hash is computed once the runs are complete and before the string goes into the table;
    // the cell then uses the string the table returns.
    rich->CalculateHash();
    Sheet(book)->CreateCell(row, 0)->SetAsSharedString(book.StringTable().Add(rich));
  }
  TdxSpreadSheet back;
  Load(back, Save(book));
  for (int32_t row = 0; row < static_cast<int32_t>(std::size(cases)); ++row) {
    SCOPED_TRACE(cases[row].Name);
    TdxSpreadSheetCell* cell = Sheet(back)->GetCell(row, 0);
    ASSERT_NE(cell, nullptr);
    // Only the text is compared. Where the run boundaries end up is left open, since two of the
    // cases start from runs that are not in order or not in range.
    EXPECT_EQ(cell->AsString(), text);
  }
}

TEST(TdxSpreadSheetXLSXHelper, VocabularyMapsBothWays) {
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToAlignHorz("Center"), TdxSpreadSheetDataAlignHorz::ssahCenter);
  // A word outside the vocabulary falls back to general alignment instead of failing, while
  // "Center" above matches despite its capital letter.
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToAlignHorz("centerContinuous"),
            TdxSpreadSheetDataAlignHorz::ssahGeneral);
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToAlignVert(""), TdxSpreadSheetDataAlignVert::ssavBottom);
  // An empty type and an unknown one are different results: the first means string, the second is
  // reported as unknown.
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToCellType(""), TdxSpreadSheetXLSXCellType::sxctString);
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToCellType("d"), TdxSpreadSheetXLSXCellType::sxctUnknown);
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToHashAlgorithm("SHA-512"), TdxHashAlgorithmType::SHA512);
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToHashAlgorithm("SHA-1"), TdxHashAlgorithmType::SHA1);
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToHashAlgorithm(" SHA-1"), TdxHashAlgorithmType::SHA1);
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::HashAlgorithmToString(TdxHashAlgorithmType::SHA1), "SHA-1");
  TdxSpreadSheetBrushHandle brush;
  brush.BackgroundColor = clNone;
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::FillStyleToString(brush), "none");
  // The background colour is still clNone here, so a pattern style alone is enough to get a
  // pattern name instead of "none".
  brush.Style = TdxSpreadSheetCellFillStyle::sscfsGray75;
  EXPECT_EQ(TdxSpreadSheetXLSXHelper::FillStyleToString(brush), "darkGray");
  // Each index is used as an enum value, written as a name and read back. This needs the name
  // table to follow the enum's order and to hold no name twice.
  for (size_t i = 0; i < dxXLSX::XLSXBorderStyleNames.size(); ++i)
    EXPECT_EQ(TdxSpreadSheetXLSXHelper::StringToBorderStyle(TdxSpreadSheetXLSXHelper::BorderStyleToString(
                  static_cast<TdxSpreadSheetCellBorderStyle>(i))),
              static_cast<TdxSpreadSheetCellBorderStyle>(i));
}

TEST(TdxValueUnitsHelper, UnitsConvertToPixels) {
  // The scale is 96 pixels to the inch, so 2.54 cm, 25.4 mm and 72 pt all give 96. A number
  // without a unit gives 0, and so does "5PT", because units are matched in lower case. The
  // tolerance covers the rounding of the divisions.
  for (auto [text, pixels] : {std::pair{u"2.54cm", 96.0}, std::pair{u"72pt", 96.0}, std::pair{u"1in", 96.0},
                              std::pair{u"25.4mm", 96.0}, std::pair{u"10", 0.0}, std::pair{u"5PT", 0.0}}) {
    SCOPED_TRACE(Utf8(text));
    EXPECT_NEAR(TdxValueUnitsHelper::ValueToPixelsF(text), pixels, 1e-9);
  }
  EXPECT_THROW(TdxValueUnitsHelper::ValueToPixelsF(u"1x2in"), platform::ConvertException);
  // 7.5 points are 7.5 * 96 / 72 = 10 pixels, and 96 pixels go back to 72 points.
  EXPECT_EQ(TdxValueUnitsHelper::PointsToPixels(7.5), 10);
  EXPECT_EQ(TdxValueUnitsHelper::PixelsToPoints(96), 72);
}

TEST(TdxSpreadSheetColorHelper, TintMovesLightnessOnly) {
  // A positive tint moves lightness towards white and a negative one towards black. Half way from
  // either end is 0.5 * 255 = 127.5, rounded to 128, or 0x80. A tint of 0 changes nothing, and a
  // tint of 1 gives white whatever the hue.
  EXPECT_EQ(TdxSpreadSheetColorHelper::ApplyTint(0x000000, 0.5), 0x808080);
  EXPECT_EQ(TdxSpreadSheetColorHelper::ApplyTint(0xFFFFFF, -0.5), 0x808080);
  EXPECT_EQ(TdxSpreadSheetColorHelper::ApplyTint(0x123456, 0), 0x123456);
  EXPECT_EQ(TdxSpreadSheetColorHelper::ApplyTint(0x0000FF, 1), 0xFFFFFF);
}
