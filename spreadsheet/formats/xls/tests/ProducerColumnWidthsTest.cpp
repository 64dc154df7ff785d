#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/TableItems.h"

// Column widths by the rule of the program that wrote the file: LibreOffice's files come in at
// the widths LibreOffice shows (measured from its HTML export of the same files at 96 pixels per
// inch), every other file by the whole-digit rule, and our own saves keep every width.

namespace {

std::vector<int32_t> ColumnWidthsOf(TdxSpreadSheetTableView* ASheet, int32_t ACount) {
  std::vector<int32_t> widths;
  for (int32_t column = 0; column < ACount; ++column) widths.push_back(ASheet->Columns().GetItemSize(column));
  return widths;
}

void LoadWidthsBook(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData,
                    const TdxSpreadSheetCustomFormat* AFormat) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, AFormat);
}

// A one-column worksheet of 20.43 characters on a default of 11.53515625, Arial 10 as the
// default font, written by the application named.
std::vector<uint8_t> WidthsPackage(const std::string& AApplication) {
  const std::string rels =
      R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/></Relationships>)";
  return xlsxtest::Package({
      {"_rels/.rels", rels},
      {"docProps/app.xml",
       R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"><Application>)" +
           AApplication + "</Application></Properties>"},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
      {"xl/styles.xml",
       R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="10"/><name val="Arial"/></font></fonts><fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders><cellXfs count="1"><xf fontId="0" fillId="0" borderId="0"/></cellXfs></styleSheet>)"},
      {"xl/worksheets/sheet1.xml",
       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetFormatPr defaultColWidth="11.53515625" defaultRowHeight="12.8"/><cols><col min="1" max="1" width="20.43" customWidth="true"/></cols><sheetData/></worksheet>)"},
  });
}

}  // namespace

TEST(TdxSpreadSheetTwipsDigitColumnWidths, CharactersTimesTheDigitInTwips) {
  TdxSpreadSheetTwipsDigitColumnWidths widths(TdxSpreadSheetColumnWidthFont{u"Arial", 10}, 111);
  const struct {
    double Chars;
    int32_t Pixels;
  } cases[] = {{11.53515625, 85}, {7.66, 57}, {20.43, 151}, {0, 0}, {-3, 0}, {1000, 1887}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Chars);
    EXPECT_EQ(widths.CharsToPixels(test.Chars), test.Pixels);
  }
  // The text engine measures the metric twin of Arial: its digits are 0.556 of the size.
  TdxSpreadSheetTwipsDigitColumnWidths measured(TdxSpreadSheetColumnWidthFont{u"Arial", 10});
  EXPECT_NEAR(measured.DigitTwips(), 111, 1);
}

TEST(TdxSpreadSheetProducerColumnWidths, LibreOfficesFilesOpenAtTheWidthsItShows) {
  xlstest::TEngineInstalled engine;
  // The fixture: columns of 1.5 cm, 4 cm, the default, 0.9 in and 3.3 cm (a date in the
  // default one), converted from a flat ODS file by LibreOffice, whose HTML export gives these.
  const std::vector<int32_t> shown{57, 151, 85, 86, 125, 85, 85};
  for (const auto& [file, format] : {std::pair{"libreoffice-widths.xlsx", xlsxtest::XLSX()},
                                     std::pair{"libreoffice-widths.xls", xlstest::XLS()}}) {
    SCOPED_TRACE(file);
    TdxSpreadSheet book;
    LoadWidthsBook(book, xlstest::ReadData(file), format);
    TdxSpreadSheetTableView* sheet = xlstest::Sheet(book);
    ASSERT_NE(sheet, nullptr);
    const std::vector<int32_t> widths = ColumnWidthsOf(sheet, 7);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(widths[i], shown[i], 1) << "column " << i;
    EXPECT_NEAR(sheet->Options().DefaultColumnWidth(), 85, 1);
    // A column far past the format's last one has the default width too.
    EXPECT_NEAR(sheet->Columns().GetItemSize(1000), 85, 1);
    // Our own saves of it, in both formats, read back at every width.
    for (const TdxSpreadSheetCustomFormat* target : {xlsxtest::XLSX(), xlstest::XLS()}) {
      platform::MemoryStream saved;
      book.SaveToStream(saved, target);
      TdxSpreadSheet again;
      LoadWidthsBook(again, saved.Data(), target);
      EXPECT_EQ(ColumnWidthsOf(xlstest::Sheet(again), 7), widths);
      EXPECT_EQ(xlstest::Sheet(again)->Options().DefaultColumnWidth(), sheet->Options().DefaultColumnWidth());
    }
  }
}

TEST(TdxSpreadSheetProducerColumnWidths, OtherProducersKeepTheWholeDigitRule) {
  xlstest::TEngineInstalled engine;
  TdxSpreadSheet libre, other;
  LoadWidthsBook(libre, WidthsPackage("LibreOffice/7.4.7.2$Linux_X86_64"), xlsxtest::XLSX());
  LoadWidthsBook(other, WidthsPackage("Another Spreadsheet"), xlsxtest::XLSX());
  EXPECT_NEAR(xlstest::Sheet(libre)->Columns().GetItemSize(0), 151, 1);
  EXPECT_NEAR(xlstest::Sheet(libre)->Options().DefaultColumnWidth(), 85, 1);
  // trunc(((trunc(128 / 7) + width × 256) / 256) × 7) with the whole 7-pixel digit.
  EXPECT_EQ(xlstest::Sheet(other)->Columns().GetItemSize(0), 143);
  EXPECT_EQ(xlstest::Sheet(other)->Options().DefaultColumnWidth(), 81);

  // The binary format: LibreOffice's fixed user name tells its files.
  using xlstest::TBytes;
  for (const bool libreOffice : {true, false}) {
    SCOPED_TRACE(libreOffice);
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> globals{
        {dxXLS::FONT,
         TBytes().U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(2).U8(0).U8(0).Text8("Arial").Data}};
    if (libreOffice)
      globals.insert(globals.begin(),
                     {dxXLS::WRITEACCESS, TBytes().Text16("Calc" + std::string(108, ' ')).Data});
    const std::vector<uint8_t> stream = xlstest::OneSheetStream(
        {{dxXLS::COLINFO, TBytes().U16(1).U16(1).U16(5231).U16(15).U16(0).U16(0).Data}}, globals);
    TdxSpreadSheet book;
    LoadWidthsBook(book, xlstest::CompoundFile(stream), xlstest::XLS());
    if (libreOffice)
      EXPECT_NEAR(xlstest::Sheet(book)->Columns().GetItemSize(1), 151, 1);
    else
      EXPECT_EQ(xlstest::Sheet(book)->Columns().GetItemSize(1), 143);  // 5231 × 7 / 256
  }
}
