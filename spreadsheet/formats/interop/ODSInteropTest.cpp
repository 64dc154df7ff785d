// A workbook of ours converted to OpenDocument by LibreOffice and read back here, compared by
// value. Runs `soffice --headless --convert-to`; without soffice on the PATH the test is skipped
// with a message.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItems.h"

namespace odsinterop {

namespace fs = std::filesystem;
using namespace officeinterop;

// Logical values come back as the formulas TRUE() and FALSE(), as LibreOffice holds them: their
// results need the engine.
void InstallEngine() {
  static const bool installed = [] {
    dxSpreadSheetFormulaEngineInitialize();
    return true;
  }();
  (void)installed;
}

TEST(TdxSpreadSheetODSInterop, LibreOfficesOpenDocumentOpensHereWithTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallEngine();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("ods-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  const double numbers[] = {0, 1.5, -2.25, 1e15, 0.1, 123456789.125};
  const char16_t* texts[] = {u"plain", u"two  spaces", u"line\nbreak", u"ünïcödé €", u"<&>\"'", u" lead"};
  for (int32_t row = 0; row < 6; ++row) {
    view->CreateCell(row, 0)->SetAsFloat(numbers[row]);
    view->CreateCell(row, 1)->SetAsString(texts[row]);
    view->CreateCell(row, 2)->SetAsBoolean(row % 2 == 0);
    view->CreateCell(row, 4)->SetAsFloat(row * 1000.5);  // a gap in column D
  }
  view->CreateCell(9, 0)->SetAsString(u"after a gap");
  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "ods", "ods", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  for (int32_t row = 0; row < 12; ++row)
    for (int32_t column = 0; column < 6; ++column) {
      SCOPED_TRACE(std::to_string(row + 1) + ":" + std::to_string(column + 1));
      TdxSpreadSheetCell* mine = view->GetCell(row, column);
      TdxSpreadSheetCell* other = read->GetCell(row, column);
      if (mine == nullptr) {
        EXPECT_TRUE(other == nullptr || other->IsEmpty());
        continue;
      }
      ASSERT_NE(other, nullptr);
      if (mine->IsNumericValue()) {
        EXPECT_DOUBLE_EQ(other->AsFloat(), mine->AsFloat());
      } else if (mine->DataType() == TdxSpreadSheetCellDataType::cdtBoolean) {
        // LibreOffice holds a logical value as the formula TRUE() or FALSE(), and writes it so:
        // it stays that formula here, whose value is the logical value.
        ASSERT_TRUE(other->IsFormula());
        EXPECT_EQ(platform::ToUtf8(other->AsFormula()->AsText()), mine->AsBoolean() ? "=TRUE()" : "=FALSE()");
        EXPECT_EQ(other->AsFormula()->Value().AsBoolean(), mine->AsBoolean());
      } else {
        EXPECT_EQ(static_cast<int>(other->DataType()), static_cast<int>(mine->DataType()));
        // The lines of a cell text come back as the paragraphs they were saved as, joined by the
        // same line feed.
        EXPECT_EQ(platform::ToUtf8(other->AsString()), platform::ToUtf8(mine->AsString()));
      }
    }
}

// One text per cell of what a sheet shows and holds: value, formula, font, fill, borders and
// number format, then the merged areas, frozen panes and names. (A headless conversion writes
// no view of its sheets, so the panes come back unfrozen from both files.)
std::string DescribeSheet(TdxSpreadSheet& ABook) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  std::string result;
  for (int32_t row = 0; row < 8; ++row)
    for (int32_t column = 0; column < 6; ++column) {
      TdxSpreadSheetCell* cell = view->GetCell(row, column);
      if (cell == nullptr || cell->IsEmpty()) continue;
      result += platform::ToUtf8(dxSpreadSheetColumnName(column)) + std::to_string(row + 1) + " " +
                platform::ToUtf8(cell->DisplayText());
      if (TdxSpreadSheetFormula* formula = cell->AsFormula())
        result += " " + platform::ToUtf8(formula->AsText());
      const TdxSpreadSheetCellStyleHandle* style = cell->StyleHandle();
      result += " bold " + std::to_string(style->Font()->Style.Contains(TFontStyle::fsBold)) + " size " +
                std::to_string(style->Font()->Size) + " fill " +
                std::to_string(style->Brush()->BackgroundColor) +
                // No line is no line, whether a file says so or says nothing.
                " border " +
                std::to_string(style->Borders()->BorderStyle[3] == TdxSpreadSheetCellBorderStyle::sscbsNone
                                   ? 0
                                   : int(style->Borders()->BorderStyle[3])) +
                " align " + std::to_string(int(style->AlignHorz())) + "\n";
    }
  for (TdxSpreadSheetMergedCell* merged = view->MergedCells().First(); merged != nullptr;
       merged = merged->Next())
    result += "merged " + platform::ToUtf8(dxSpreadSheetAreaToA1(merged->Area())) + "\n";
  result += "frozen " + std::to_string(view->FrozenRow()) + "," + std::to_string(view->FrozenColumn()) + "\n";
  for (int32_t i = 0; i < ABook.DefinedNames().Count(); ++i)
    result += "name " + platform::ToUtf8(ABook.DefinedNames().GetName(i)->Caption()) + " " +
              platform::ToUtf8(ABook.DefinedNames().GetName(i)->Reference()) + "\n";
  return result;
}

TEST(TdxSpreadSheetODSInterop, LibreOfficesOpenDocumentAndWorkbookOfOneFileOpenHereAlike) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallEngine();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("ods-interop-styles");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  view->CreateCell(0, 0)->SetAsFloat(2);
  view->CreateCell(0, 1)->SetAsFloat(3.25);
  TdxSpreadSheetFormulaParser parser(&book);
  parser.ParseFormula(u"=A1*B1+SUM(A1:B1)", view->CreateCell(0, 2));
  parser.ParseFormula(u"=IF(A1>1,\"big\",\"small\")", view->CreateCell(0, 3));
  TdxSpreadSheetCell* styled = view->CreateCell(1, 0);
  styled->SetAsString(u"styled");
  TdxSpreadSheetCellStyle& style = styled->Style();
  style.BeginUpdate();
  style.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
  style.Font().SetSize(14);
  style.Brush().SetBackgroundColor(0x00FFFF);
  style.GetBorder(TcxBorder::bBottom).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  style.SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahCenter);
  style.EndUpdate();
  TdxSpreadSheetCell* fixed = view->CreateCell(1, 1);
  fixed->SetAsFloat(1234.5);
  fixed->Style().DataFormat().SetFormatCode(u"0.00");
  view->CreateCell(2, 0)->SetAsString(u"merged");
  view->MergedCells().Add(TRect{0, 2, 1, 3});
  book.DefinedNames().Add(u"Pair", u"=Sheet1!$A$1:$B$1");
  const fs::path ours = scratch.Folder / "ours.xlsx";
  book.SaveToFile(platform::FromUtf8(ours.string()));
  ASSERT_TRUE(Convert(scratch, ours, "ods", scratch.Folder / "ods"));
  ASSERT_TRUE(Convert(scratch, ours, "xlsx", scratch.Folder / "xlsx"));
  TdxSpreadSheet fromOds, fromXlsx;
  fromOds.LoadFromFile(platform::FromUtf8((scratch.Folder / "ods" / "ours.ods").string()));
  fromXlsx.LoadFromFile(platform::FromUtf8((scratch.Folder / "xlsx" / "ours.xlsx").string()));
  const std::string described = DescribeSheet(fromOds);
  EXPECT_EQ(described, DescribeSheet(fromXlsx));
  EXPECT_NE(described.find("C1 11.75 =A1*B1+SUM(A1:B1)"), std::string::npos) << described;
  EXPECT_NE(described.find("merged A3:B4"), std::string::npos) << described;
}

// Blanks that pad a shown number (a fraction's empty integer, the room "_)" leaves) are laid out
// a little differently by the two programs; the characters that show are compared.
std::string WithoutPadding(const std::string& AText) {
  std::string result;
  for (const char c : AText)
    if (c != ' ') result += c;
  return result;
}

// The number formats of a LibreOffice-saved OpenDocument file show here as they show there, and
// a workbook saved from it as a package shows there as the OpenDocument file did. The file is
// LibreOffice's conversion of a package of ours; what it shows is its comma-separated export.
// Dates and times are of days after 1900-03-01: before it the two programs count days apart.
TEST(TdxSpreadSheetODSInterop, NumberStylesShowAsInLibreOffice) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallEngine();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("ods-interop-numbers");
  const char16_t* const numberCodes[] = {
      u"General",        u"0",         u"0.00",
      u"#,##0",          u"#,##0.00",  u"0%",
      u"0.00%",          u"0.00E+00",  u"##0.0E+0",
      u"# ?/?",          u"# ?\?/?\?", u"?/8",
      u"\"Total: \"0.0", u"$#,##0.00", u"0.00;[Red]-0.00",
      u"0;(0);\"zero\"", u"@",         u"000.000",
      u"#,##0,",         u"0.0#",      u"#,##0.00 \"EUR\"",
  };
  const double numbers[] = {1234.5678, -2750.25, 45000.75, 0.0625, 1.5e-5, 0};
  const char16_t* const dateCodes[] = {
      u"yyyy-mm-dd",          u"dd.mm.yy", u"d mmm yyyy",    u"dddd, mmmm d, yyyy", u"m/d/yy",
      u"mm/dd/yyyy hh:mm",    u"hh:mm",    u"h:mm:ss AM/PM", u"[h]:mm:ss",          u"mm:ss.0",
      u"yyyy-mm-dd hh:mm:ss",
  };
  const double dates[] = {45000.75, 40000.5625, 44927 + 86399.0 / 86400, 61.25};
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  int32_t row = 0;
  auto add = [&](const char16_t* ACode, double AValue) {
    TdxSpreadSheetCell* cell = view->CreateCell(row++, 0);
    cell->SetAsFloat(AValue);
    cell->Style().DataFormat().SetFormatCode(ACode);
  };
  for (const char16_t* code : numberCodes)
    for (const double value : numbers) add(code, value);
  for (const char16_t* code : dateCodes)
    for (const double value : dates) add(code, value);
  view->CreateCell(row++, 0)->SetAsBoolean(true);
  view->CreateCell(row++, 0)->SetAsBoolean(false);
  TdxSpreadSheetFormulaParser parser(&book);
  parser.ParseFormula(u"=LEN(A" + platform::IntToStr(row + 2) + u")", view->CreateCell(row, 0));
  ++row;
  // Last: its two lines are two lines of the exported file.
  view->CreateCell(row++, 0)->SetAsString(u"two\nlines");
  const int32_t rows = row;
  const std::string csv = "csv:Text - txt - csv (StarCalc):44,34,76,1";
  ASSERT_TRUE(Convert(scratch, SaveOurs(scratch, book, "ours.xlsx"), "ods", scratch.Folder / "ods"));
  const fs::path ods = scratch.Folder / "ods" / "ours.ods";
  const std::vector<std::vector<std::string>> shown = ShownByOffice(scratch, ods, csv);
  ASSERT_EQ(shown.size(), static_cast<size_t>(rows) + 1);
  TdxSpreadSheet read;
  read.LoadFromFile(platform::FromUtf8(ods.string()));
  auto* readView = dynamic_cast<TdxSpreadSheetTableView*>(read.GetSheet(0));
  ASSERT_NE(readView, nullptr);
  std::string differences;
  for (row = 0; row < rows - 1; ++row) {
    TdxSpreadSheetCell* cell = readView->GetCell(row, 0);
    const std::string mine = cell != nullptr ? platform::ToUtf8(cell->DisplayText()) : "(none)";
    const std::string& theirs = shown[static_cast<size_t>(row)][0];
    if (WithoutPadding(mine) != WithoutPadding(theirs))
      differences += std::to_string(row + 1) + ": ours \"" + mine + "\", theirs \"" + theirs + "\"\n";
  }
  EXPECT_EQ(differences, "");
  TdxSpreadSheetCell* logical = readView->GetCell(rows - 4, 0);  // TRUE, FALSE, the length, the text
  ASSERT_NE(logical, nullptr);
  // LibreOffice's logical value is its formula TRUE(), and stays one.
  ASSERT_TRUE(logical->IsFormula());
  EXPECT_EQ(logical->AsFormula()->Value().Type(), platform::VariantType::Boolean);
  EXPECT_EQ(platform::ToUtf8(readView->GetCell(rows - 1, 0)->AsString()), "two\nlines");
  // Saved here as a package, the workbook shows there as the OpenDocument file did.
  const std::vector<std::vector<std::string>> again =
      ShownByOffice(scratch, SaveOurs(scratch, read, "again.xlsx"), csv);
  ASSERT_EQ(again.size(), shown.size());
  differences.clear();
  for (size_t i = 0; i < shown.size(); ++i)
    if (again[i] != shown[i])
      differences += std::to_string(i + 1) + ": " + (again[i].empty() ? "" : again[i][0]) + " for " +
                     (shown[i].empty() ? "" : shown[i][0]) + "\n";
  EXPECT_EQ(differences, "");
}

// A flat OpenDocument spreadsheet of the given content (font faces, styles, body) in the scratch
// folder, for LibreOffice to save as a file of its own.
fs::path WriteFlatDocument(const TScratch& AScratch, const std::string& AContent) {
  const fs::path flat = AScratch.Folder / "theirs.fods";
  std::ofstream out(flat);
  out << R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
         R"(xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
         R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
         R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
         R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" )"
         R"(xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" )"
         R"(xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" )"
         R"(xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.3" )"
         R"(office:mimetype="application/vnd.oasis.opendocument.spreadsheet">)"
      << AContent << "</office:document>";
  return flat;
}

// A document LibreOffice saved keeps its font (which it writes on the cell family's default style
// alone) and its red negatives through a package of ours: LibreOffice reads the package back with
// the same font and a red colour, not the entry of a palette of its own.
TEST(TdxSpreadSheetODSInterop, LibreOfficesFontAndRedNegativesSurviveAPackageOfOurs) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallEngine();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("ods-interop-font");
  const fs::path flat = WriteFlatDocument(
      scratch,
      R"(<office:font-face-decls><style:font-face style:name="Liberation Serif" )"
      R"(svg:font-family="'Liberation Serif'" style:font-family-generic="roman"/></office:font-face-decls>)"
      R"(<office:styles><style:default-style style:family="table-cell"><style:text-properties )"
      R"(style:font-name="Liberation Serif" fo:font-size="12pt"/></style:default-style>)"
      R"(<number:number-style style:name="P0"><number:number number:decimal-places="2" )"
      R"(number:min-integer-digits="1"/></number:number-style><number:number-style style:name="N">)"
      R"(<style:text-properties fo:color="#ff0000"/><number:text>-</number:text><number:number )"
      R"(number:decimal-places="2" number:min-integer-digits="1"/><style:map )"
      R"(style:condition="value()&gt;=0" style:apply-style-name="P0"/></number:number-style>)"
      R"(<style:style style:name="Default" style:family="table-cell"/></office:styles>)"
      R"(<office:automatic-styles><style:style style:name="ce1" style:family="table-cell" )"
      R"(style:parent-style-name="Default" style:data-style-name="N"/></office:automatic-styles>)"
      R"(<office:body><office:spreadsheet><table:table table:name="S"><table:table-row>)"
      R"(<table:table-cell table:style-name="ce1" office:value-type="float" office:value="-5"/>)"
      R"(<table:table-cell office:value-type="string"><text:p>plain</text:p></table:table-cell>)"
      R"(</table:table-row></table:table></office:spreadsheet></office:body>)");
  ASSERT_TRUE(Convert(scratch, flat, "ods", scratch.Folder / "ods"));
  TdxSpreadSheet book;
  book.LoadFromFile(platform::FromUtf8((scratch.Folder / "ods" / "theirs.ods").string()));
  TdxSpreadSheet again;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xlsx"), "xlsx", "xlsx", again));
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(again.GetSheet(0));
  ASSERT_NE(view, nullptr);
  for (int32_t column : {0, 1}) {
    SCOPED_TRACE(column);
    TdxSpreadSheetCell* cell = view->GetCell(0, column);
    ASSERT_NE(cell, nullptr);
    // LibreOffice names the font by its metric twin in a package.
    const std::string font = platform::ToUtf8(cell->StyleHandle()->Font()->Name);
    EXPECT_TRUE(font == "Liberation Serif" || font == "Times New Roman") << font;
    EXPECT_EQ(cell->StyleHandle()->Font()->Size, 12);
  }
  std::string code = platform::ToUtf8(view->GetCell(0, 0)->Style().DataFormat().FormatCode());
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(code.find("[RED]"), std::string::npos) << code;
}

// Names LibreOffice saves with expressions of its own syntax, without its prefix ("0.25"), are
// names here with the same values.
TEST(TdxSpreadSheetODSInterop, LibreOfficesNamedExpressionsGiveTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallEngine();
  dxSpreadSheetRegisterODSFormats();
  TScratch scratch("ods-interop-names");
  const fs::path flat = WriteFlatDocument(
      scratch,
      R"(<office:body><office:spreadsheet><table:table table:name="S"><table:table-row>)"
      R"(<table:table-cell office:value-type="float" office:value="8"/>)"
      R"(<table:table-cell table:formula="of:=[.A1]*Rate"/><table:table-cell table:formula="of:=Twice+1"/>)"
      R"(</table:table-row></table:table><table:named-expressions><table:named-expression )"
      R"(table:name="Rate" table:base-cell-address="$S.$A$1" table:expression="of:=0.25"/>)"
      R"(<table:named-expression table:name="Twice" table:base-cell-address="$S.$A$1" )"
      R"(table:expression="of:=[$S.$A$1]*2"/></table:named-expressions></office:spreadsheet></office:body>)");
  ASSERT_TRUE(Convert(scratch, flat, "ods", scratch.Folder / "ods"));
  const fs::path ods = scratch.Folder / "ods" / "theirs.ods";
  const std::vector<std::vector<std::string>> shown =
      ShownByOffice(scratch, ods, "csv:Text - txt - csv (StarCalc):44,34,76,1");
  ASSERT_FALSE(shown.empty());
  ASSERT_GE(shown[0].size(), 3u);
  EXPECT_EQ(shown[0][1], "2");
  EXPECT_EQ(shown[0][2], "17");
  TdxSpreadSheet book;
  book.LoadFromFile(platform::FromUtf8(ods.string()));
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  ASSERT_NE(view, nullptr);
  for (int32_t column : {1, 2}) {
    SCOPED_TRACE(column);
    TdxSpreadSheetCell* cell = view->GetCell(0, column);
    ASSERT_TRUE(cell != nullptr && cell->IsFormula());
    EXPECT_EQ(platform::ToUtf8(cell->DisplayText()), shown[0][static_cast<size_t>(column)]);
  }
}

}  // namespace odsinterop
