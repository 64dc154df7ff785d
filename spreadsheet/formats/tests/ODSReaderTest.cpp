/*
 * Checks how OpenDocument spreadsheets are read into the workbook model, mostly from packages put
 * together in memory out of literal XML. The small builders nest: rows go into a table, the table
 * into a content part, the parts into a zip package, and a load helper hands the bytes to the
 * reader. Four namespaces cover values and structure, styles and settings, formulas and names, and
 * a full workbook written out and read back. Tests whose files hold formulas create
 * TEngineInstalled before the load and keep it until their checks are done. Some tests lower
 * static limits of the reader and put them back after loading, because later tests share them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/TextTable.h"
#include "platform/testing/LocaleScope.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/ODSFormula.h"
#include "spreadsheet/formats/ODSHelper.h"
#include "spreadsheet/formats/ODSReader.h"
#include "spreadsheet/formats/ODSStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/testing/ODSTestSupport.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace odstest {

using xlsxtest::Describe;
using xlsxtest::Package;
using xlsxtest::Sheet;
using xlsxtest::Utf8;

// Registers the formats on each call, so a test can run alone or in any order and still find the
// format.
const TdxSpreadSheetCustomFormat* ODS() {
  dxSpreadSheetRegisterODSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetODSFormat>();
}

// The package's mimetype entry has to equal this text to the byte; one test appends a line feed to
// it and expects a refusal.
const char* const kSpreadSheetType = "application/vnd.oasis.opendocument.spreadsheet";

// The usual prefixes; the tests that need others write their own root.
std::string Content(const std::string& ASpreadSheet) {
  // The automatic styles are written as one empty element on purpose: StyledContent searches for
  // exactly that text and replaces it. The style, fo and number prefixes are not bound here, so
  // styles cannot simply be pasted into this root.
  return R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
         R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
         R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3">)"
         R"(<office:automatic-styles/><office:body><office:spreadsheet>)" +
         ASpreadSheet + "</office:spreadsheet></office:body></office:document-content>";
}

// A bare root element is enough here, because the reader insists that styles.xml is present but
// not that it holds any style.
std::string Styles() {
  return R"(<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"/>)";
}

// Leaving out styles.xml with AWithStyles makes a package that is valid apart from that one
// missing part. AContent goes in as it is, so damaged XML can be passed too.
std::vector<uint8_t> OdsPackage(const std::string& AContent, const std::string& AMimeType = kSpreadSheetType,
                                bool AWithStyles = true) {
  std::vector<std::pair<std::string, std::string>> parts{{"mimetype", AMimeType}};
  if (AWithStyles) parts.emplace_back("styles.xml", Styles());
  parts.emplace_back("content.xml", AContent);
  return Package(parts);
}

// ARows is pasted between the table tags, so it may also carry column elements. The sheet name
// "Data" is repeated in the checks on the caption and on the warning about too many repeats.
std::vector<uint8_t> OneSheet(const std::string& ARows) {
  return OdsPackage(Content(R"(<table:table table:name="Data">)" + ARows + "</table:table>"));
}

// Errors from the load pass straight through, and the tests that expect one catch it themselves.
void OdsLoad(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, ODS());
}

// Probes from position 3 and demands that the position is 3 again afterwards: a content test that
// moved the stream would break whatever reads it next. Callers therefore put three filler bytes
// ahead of the package.
bool CanRead(const TdxSpreadSheetCustomFormat* AFormat, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  stream.SetPosition(3);
  const bool result = AFormat->CanReadFromStream(stream);
  EXPECT_EQ(stream.Position(), 3);
  return result;
}

// A count of zero or less gives an empty text.
std::string Repeat(const std::string& AText, int ACount) {
  std::string result;
  for (int i = 0; i < ACount; ++i) result += AText;
  return result;
}

// A load that succeeds returns the marker "(loaded)", so a wrongly accepted package shows up as a
// readable mismatch. Exceptions of other kinds are not caught and fail the test.
String LoadError(const std::vector<uint8_t>& AData) {
  TdxSpreadSheet book;
  try {
    OdsLoad(book, AData);
  } catch (const EdxSpreadSheetError& e) {
    return e.Message();
  }
  return u"(loaded)";
}

TEST(TdxSpreadSheetODSFormat, RecognisedByTheExactMimeTypeAndRegisteredByExtension) {
  const std::string body = Content(R"(<table:table table:name="A"/>)");
  const std::vector<uint8_t> data = OdsPackage(body);
  // Content test from a position other than the start: it must not move the stream.
  const std::vector<uint8_t> padded = [&] {
    // Three filler bytes stand where CanRead skips them, so the package proper starts at the
    // stream's position and not at its beginning.
    std::vector<uint8_t> result{'x', 'y', 'z'};
    result.insert(result.end(), data.begin(), data.end());
    return result;
  }();
  EXPECT_TRUE(CanRead(ODS(), padded));
  std::vector<uint8_t> templ{'x', 'y', 'z'};
  const std::vector<uint8_t> templData =
      OdsPackage(body, "application/vnd.oasis.opendocument.spreadsheet-template");
  templ.insert(templ.end(), templData.begin(), templData.end());
  EXPECT_TRUE(CanRead(ODS(), templ));
  // The mime type is compared whole: a trailing line feed, which some tools add when they write
  // the entry, is enough to turn the package down.
  std::vector<uint8_t> lineFeed{'x', 'y', 'z'};
  const std::vector<uint8_t> lf = OdsPackage(body, std::string(kSpreadSheetType) + "\n");
  lineFeed.insert(lineFeed.end(), lf.begin(), lf.end());
  EXPECT_FALSE(CanRead(ODS(), lineFeed));
  // Forty bytes that are no zip package must give a plain false, not an exception.
  EXPECT_FALSE(CanRead(ODS(), std::vector<uint8_t>(40, 'a')));

  // The load repeats the check of the type itself, so a caller that skips the probe still gets a
  // proper message.
  EXPECT_EQ(Utf8(LoadError(lf)), "Unsupported document type");
  EXPECT_EQ(Utf8(LoadError(OdsPackage(body, "application/vnd.oasis.opendocument.text"))),
            "Unsupported document type");
  // The type is right here, so the failure comes one step later and names the part that is absent.
  EXPECT_EQ(Utf8(LoadError(OdsPackage(body, kSpreadSheetType, false))),
            "File \"styles.xml\" cannot be found in the package");
  EXPECT_EQ(Utf8(LoadError(Package({{"styles.xml", Styles()}, {"content.xml", body}}))),
            "File \"mimetype\" cannot be found in the package");

  TdxSpreadSheet book;
  // The plain spreadsheet format also loads the content of a template; the two differ by
  // extension, as the lookups below show.
  OdsLoad(book, templData);
  EXPECT_EQ(book.SheetCount(), 1);

  TdxSpreadSheetCustomFormatClass found = nullptr;
  // The extension is found behind a full path and in capitals.
  ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(u"C:\\data\\Book.ODS", found));
  EXPECT_EQ(found, ODS());
  ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(u"plan.ots", found));
  EXPECT_EQ(found, dxSpreadSheetFormat<TdxSpreadSheetOTSFormat>());
  EXPECT_EQ(Utf8(ODS()->GetDescription()), "OpenDocument SpreadSheet");
  // No writer means that this format can be loaded but not saved.
  EXPECT_EQ(ODS()->GetWriter(), nullptr);
}

TEST(TdxSpreadSheetODSReader, TypedCellValues) {
  // Each cell of the row tries one form of value, and the checks below go by column index in the
  // same order, from 0 to 12.
  const std::string row =
      R"(<table:table-row>)"
      R"(<table:table-cell office:value-type="float" office:value="1.25"><text:p>1,25</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="percentage" office:value="0.25"/>)"
      R"(<table:table-cell office:value-type="currency" office:currency="EUR" office:value="12.345678"/>)"
      R"(<table:table-cell office:value-type="date" office:date-value="2020-02-29"/>)"
      R"(<table:table-cell office:value-type="date" office:date-value="2020-02-29T18:00:00"/>)"
      R"(<table:table-cell office:value-type="time" office:time-value="PT36H30M"/>)"
      R"(<table:table-cell office:value-type="time" office:time-value="P1DT2H"/>)"
      R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"/>)"
      R"(<table:table-cell office:value-type="boolean" office:boolean-value="false"/>)"
      R"(<table:table-cell office:value-type="string" office:string-value="attr"><text:p>shown</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string"><text:p>a</text:p><text:p>b</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string"><text:p><text:span text:style-name="T1">A</text:span>)"
      R"(<text:span text:style-name="T2">B</text:span><text:s text:c="3"/>x<text:tab/>y<text:line-break/>z</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="string"><text:p>see <text:a xlink:href="#Sheet2.A1" )"
      R"(xmlns:xlink="http://www.w3.org/1999/xlink">there</text:a></text:p></table:table-cell>)"
      R"(</table:table-row>)";
  TdxSpreadSheet book;
  OdsLoad(book, OneSheet(row));
  TdxSpreadSheetTableView* view = Sheet(book);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption(), u"Data");
  // The column number is added to the failure text, since the thirteen cells would otherwise be
  // hard to tell apart.
  auto cell = [&](int32_t AColumn) {
    TdxSpreadSheetCell* result = view->GetCell(0, AColumn);
    EXPECT_NE(result, nullptr) << "column " << AColumn;
    return result;
  };
  // The typed attribute counts, not the visible paragraph, which says "1,25" with a comma.
  EXPECT_EQ(cell(0)->AsFloat(), 1.25);
  EXPECT_EQ(cell(1)->AsFloat(), 0.25);
  EXPECT_EQ(cell(2)->DataType(), TdxSpreadSheetCellDataType::cdtCurrency);
  // Currency keeps four decimal places, so 12.345678 is rounded to 12.3457.
  EXPECT_DOUBLE_EQ(cell(2)->AsCurrency(), 12.3457);
  EXPECT_EQ(cell(3)->DataType(), TdxSpreadSheetCellDataType::cdtDateTime);
  // Dates are day counts from 1899-12-30: 2020-02-29 is day 43890, and 18:00 on that day adds
  // 18/24 = 0.75.
  EXPECT_EQ(cell(3)->AsFloat(), 43890);
  EXPECT_DOUBLE_EQ(cell(4)->AsFloat(), 43890.75);
  // A time is a duration and is not wrapped at midnight: 36 hours 30 minutes stay 36.5/24, about
  // 1.52 days.
  EXPECT_NEAR(cell(5)->AsFloat(), 36.5 / 24, 1e-12);
  // The day of a duration counts: one day and two hours are 26 hours.
  EXPECT_NEAR(cell(6)->AsFloat(), 26.0 / 24, 1e-12);
  EXPECT_TRUE(cell(7)->AsBoolean());
  // The type is checked as well as the value, because a missing or zero cell would read as false
  // too.
  EXPECT_EQ(cell(8)->DataType(), TdxSpreadSheetCellDataType::cdtBoolean);
  EXPECT_FALSE(cell(8)->AsBoolean());
  // office:string-value goes before the paragraph, which only shows how the cell looked.
  EXPECT_EQ(cell(9)->AsString(), u"attr");
  EXPECT_EQ(cell(10)->AsString(), u"a\nb");  // two paragraphs, one line feed between
  // The spans melt together, text:s with a count of 3 gives three blanks, and the tab and line
  // break elements turn into their characters.
  EXPECT_EQ(cell(11)->AsString(), u"AB   x\ty\nz");
  // The text inside a link belongs to the cell like any other text.
  EXPECT_EQ(cell(12)->AsString(), u"see there");
}

TEST(TdxSpreadSheetODSReader, The1904DateSystemMovesDateSerials) {
  const std::string cells =
      R"(<table:table table:name="D"><table:table-row><table:table-cell office:value-type="date" )"
      R"(office:date-value="2020-02-29"/></table:table-row></table:table>)";
  TdxSpreadSheet book;
  OdsLoad(book,
          OdsPackage(Content(R"(<table:calculation-settings><table:null-date table:date-value="1904-01-01"/>)"
                             R"(</table:calculation-settings>)" +
                             cells)));
  EXPECT_EQ(book.OptionsView().ActualDateTimeSystem(), TdxSpreadSheetDateTimeSystem::dts1904);
  // The 1904 system starts 1462 days later, so the same date is stored as 42428 instead of 43890.
  // The null date has to be known before cells are converted.
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 43890 - 1462);
}

TEST(TdxSpreadSheetODSReader, BadValuesKeepTheStoredTextAndTheLoadGoesOn) {
  // A typed attribute that cannot be read falls back to the cell's paragraph. The first two cells
  // have one, the third has none, the fourth has no value attribute at all, and the last is a
  // sound formula that proves the row was read to its end.
  const std::string row =
      R"(<table:table-row>)"
      R"(<table:table-cell office:value-type="date" office:date-value="2020-13-01"><text:p>13/2020</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="float" office:value="1,5"><text:p>1,5</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="time" office:time-value="soon"/>)"
      R"(<table:table-cell office:value-type="float"/>)"
      R"(<table:table-cell table:formula="of:=1+1" office:value-type="float" office:value="2"/>)"
      R"(</table:table-row>)";
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet book;
  OdsLoad(book, OneSheet(row));
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->AsString(), u"13/2020");
  EXPECT_EQ(view->GetCell(0, 1)->AsString(), u"1,5");
  // "soon" is no duration and the cell has no paragraph to fall back on, so no cell is made.
  EXPECT_EQ(view->GetCell(0, 2), nullptr);
  // A float without its value attribute counts as zero, unlike one whose value is malformed.
  EXPECT_EQ(view->GetCell(0, 3)->AsFloat(), 0);
  EXPECT_EQ(view->GetCell(0, 4)->AsFloat(), 2);
}

// The file's function names are the built-in ones in every language: read into a workbook of the
// Russian locale under the Russian interface they show in Russian; a Russian name in the file is
// no name the file may use.
TEST(TdxSpreadSheetODSReader, FunctionNamesAreTheBuiltInOnesUnderTheRussianInterface) {
  // The ~ delimiter is needed where a formula ends in a bracket followed by the closing quote of
  // its attribute, which would end a plain raw string.
  const std::string row =
      R"(<table:table-row>)"
      R"(<table:table-cell office:value-type="float" office:value="2"/>)"
      R"(<table:table-cell office:value-type="float" office:value="3"/>)"
      R"~(<table:table-cell table:formula="of:=SUM([.A1:.B1])" office:value-type="float" office:value="5"/>)~"
      R"~(<table:table-cell table:formula="of:=IF([.A1]&gt;1;COUNT([.A1:.B1]);0)" office:value-type="float" office:value="2"/>)~"
      R"~(<table:table-cell table:formula="of:=СУММ([.A1:.B1])" office:value-type="float" office:value="5"/>)~"
      R"(</table:table-row>)";
  xlsxtest::TEngineInstalled engine;
  // Kept alive to the end of the test: the formula texts below are asked for while the Russian
  // interface is still in force.
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  TdxSpreadSheet book;
  // 1049 is the Windows locale id of Russian. It is set before the load, so reading takes place
  // under those settings and must still take the names as the built-in ones.
  book.FormatSettings().SetLocaleID(1049);
  OdsLoad(book, OneSheet(row));
  // Recalculating makes the value checks below rest on the parsed formulas and not only on the
  // values stored in the file.
  book.FormulaController().CalculateAll();
  TdxSpreadSheetTableView* view = Sheet(book);
  ASSERT_NE(view->GetCell(0, 2)->AsFormula(), nullptr);
  // Only the display changes: SUM in the file shows as its Russian name, with the reference
  // untouched.
  EXPECT_EQ(platform::ToUtf8(view->GetCell(0, 2)->AsFormula()->AsText()), "=СУММ(A1:B1)");
  EXPECT_EQ(view->GetCell(0, 2)->AsFormula()->Value().ToDouble(), 5);
  ASSERT_NE(view->GetCell(0, 3)->AsFormula(), nullptr);
  EXPECT_EQ(platform::ToUtf8(view->GetCell(0, 3)->AsFormula()->AsText()), "=ЕСЛИ(A1>1;СЧЁТ(A1:B1);0)");
  EXPECT_EQ(view->GetCell(0, 3)->AsFormula()->Value().ToDouble(), 2);
  TdxSpreadSheetCell* russianName = view->GetCell(0, 4);
  // Both outcomes are accepted: the formula is refused and the stored value stays, or it is kept
  // and evaluates to a name error. What must not happen is that the Russian name is understood.
  EXPECT_TRUE(russianName->AsFormula() == nullptr ||
              russianName->AsFormula()->GetActualErrorCode() == TdxSpreadSheetFormulaErrorCode::ecName);
}

TEST(TdxSpreadSheetODSReader, CellsAndRowsLandInTheColumnsAndRowsTheFileGivesThem) {
  // The rows land like this: header row 0, grouped row 1, the row repeated three times on 2 to 4,
  // ten hidden rows on 5 to 14, an empty row 15 and the value 6 on row 16. The columns are 1000
  // visible ones followed by three hidden ones, 1000 to 1002. Header and group elements are only
  // wrappers and take up no row themselves.
  const std::string rows =
      R"(<table:table-column table:number-columns-repeated="1000"/>)"
      R"(<table:table-column table:visibility="collapse" table:number-columns-repeated="3"/>)"
      R"(<table:table-header-rows><table:table-row>)"
      R"(<table:table-cell office:value-type="float" office:value="1"/>)"
      // A repeated cell with content and no style repeats its content.
      R"(<table:table-cell table:number-columns-repeated="2" office:value-type="string"><text:p>r</text:p></table:table-cell>)"
      R"(</table:table-row></table:table-header-rows>)"
      R"(<table:table-row-group><table:table-rows><table:table-row>)"
      R"(<table:table-cell table:number-columns-spanned="2" office:value-type="float" office:value="2"/>)"
      R"(<table:covered-table-cell/>)"
      R"(<table:table-cell office:value-type="float" office:value="3"/>)"
      R"(<table:covered-table-cell table:number-columns-repeated="2"/>)"
      R"(<table:table-cell office:value-type="float" office:value="4"/>)"
      R"(</table:table-row></table:table-rows></table:table-row-group>)"
      // Identical rows that the file writes once stand in every repeat.
      R"(<table:table-row table:number-rows-repeated="3"><table:table-cell/>)"
      R"(<table:table-cell office:value-type="float" office:value="5"/></table:table-row>)"
      R"(<table:table-row table:number-rows-repeated="10" table:visibility="collapse"/>)"
      R"(<table:table-row><table:table-cell table:number-columns-repeated="16384"/></table:table-row>)"
      R"(<table:table-row><table:table-cell office:value-type="float" office:value="6"/></table:table-row>)";
  TdxSpreadSheet book;
  OdsLoad(book, OneSheet(rows));
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 1);
  EXPECT_EQ(view->GetCell(0, 1)->AsString(), u"r");
  EXPECT_EQ(view->GetCell(0, 2)->AsString(), u"r");
  // The repeat of 2 fills columns 1 and 2 and must stop there.
  EXPECT_EQ(view->GetCell(0, 3), nullptr);
  EXPECT_EQ(view->GetCell(1, 0)->AsFloat(), 2);
  // A covered cell takes up a column without making a cell, which is why the value 3 stands in
  // column 2. Two more covered cells fill columns 3 and 4 and push the value 4 to column 5.
  EXPECT_EQ(view->GetCell(1, 1), nullptr);
  EXPECT_EQ(view->GetCell(1, 2)->AsFloat(), 3);
  EXPECT_EQ(view->GetCell(1, 5)->AsFloat(), 4);
  // The empty first cell of the repeated row must stay empty in each copy, while the second
  // carries its value 5.
  for (int32_t r = 2; r < 5; ++r) {
    EXPECT_EQ(view->GetCell(r, 0), nullptr);
    ASSERT_NE(view->GetCell(r, 1), nullptr) << r;
    EXPECT_EQ(view->GetCell(r, 1)->AsFloat(), 5);
  }
  // The repeated hidden rows are one run, with no row object each.
  for (int32_t r = 5; r < 15; ++r) EXPECT_FALSE(view->Rows().ItemState(r).Visible) << r;
  EXPECT_EQ(view->Rows().Runs().Count(), 1);
  EXPECT_EQ(view->Rows().GetItem(15), nullptr);  // a visible empty row makes no row object
  // Lands on row 16 only if each repeat count before it was added up exactly: 1 + 1 + 3 + 10 + 1.
  EXPECT_EQ(view->GetCell(16, 0)->AsFloat(), 6);
  // The last visible column before the hidden block: default columns get no objects, however many
  // the file counts out. Index 1003 checks the other end of the block.
  EXPECT_EQ(view->Columns().GetItem(999), nullptr);
  for (int32_t c = 1000; c < 1003; ++c) {
    ASSERT_NE(view->Columns().GetItem(c), nullptr) << c;
    EXPECT_FALSE(view->Columns().ItemState(c).Visible);
  }
  EXPECT_EQ(view->Columns().GetItem(1003), nullptr);
}

TEST(TdxSpreadSheetODSReader, NamesAreMatchedByNamespaceNotByPrefix) {
  // The prefixes o, t and p are bound to the standard namespaces. XML gives meaning to the
  // namespace and not to the prefix, so this file is as good as one with the usual prefixes.
  const std::string other =
      R"(<o:document-content xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
      R"(xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:p="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
      R"(<o:body><o:spreadsheet><t:table t:name="Mine"><t:table-row><t:table-cell o:value-type="string">)"
      R"(<p:p>hi</p:p></t:table-cell></t:table-row></t:table></o:spreadsheet></o:body></o:document-content>)";
  TdxSpreadSheet book;
  OdsLoad(book, OdsPackage(other));
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_EQ(Sheet(book)->Caption(), u"Mine");
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsString(), u"hi");

  // The usual prefixes bound to other namespaces are other elements.
  const std::string foreign =
      R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
      R"(xmlns:table="urn:example:table"><office:body><office:spreadsheet><table:table table:name="X"/>)"
      R"(</office:spreadsheet></office:body></office:document-content>)";
  TdxSpreadSheet other2;
  // Counted before the load, because a new workbook may already have a sheet. The file adds none
  // that the reader recognises, so the count may only stay or fall.
  const int32_t before = other2.SheetCount();
  OdsLoad(other2, OdsPackage(foreign));
  EXPECT_LE(other2.SheetCount(), before);
  EXPECT_EQ(other2.GetSheetByName(u"X"), nullptr);
}

TEST(TdxSpreadSheetODSReader, SheetsInOrderLinkedTablesSkippedNamesKeptApart) {
  // The second table has a table-source element, which marks it as a copy of a sheet in another
  // document. The last table uses the name "One" a second time.
  const std::string body =
      R"(<table:table table:name="One"/>)"
      R"(<table:table table:name="Linked"><table:table-source xlink:href="other.ods" )"
      R"(xmlns:xlink="http://www.w3.org/1999/xlink"/><table:table-row><table:table-cell )"
      R"(office:value-type="float" office:value="1"/></table:table-row></table:table>)"
      R"(<table:table table:name="Two"/><table:table table:name="One"/>)";
  TdxSpreadSheet book;
  OdsLoad(book, OdsPackage(Content(body)));
  // Four tables give three sheets: the linked one leaves no gap, and the second "One" is kept
  // under a name of its own instead of being dropped or merged.
  ASSERT_EQ(book.SheetCount(), 3);
  EXPECT_EQ(Sheet(book, 0)->Caption(), u"One");
  EXPECT_EQ(Sheet(book, 1)->Caption(), u"Two");
  EXPECT_EQ(Sheet(book, 2)->Caption(), u"One (2)");
}

TEST(TdxSpreadSheetODSReader, HugeRepeatCountsStayWithinTheSheetAndTheBudget) {
  // 2147483648 is one more than a signed 32-bit integer can hold, and the row count runs far past
  // the last row. The reader has to bound both before it uses them as indexes.
  const std::string rows =
      R"(<table:table-column table:number-columns-repeated="2147483648" table:visibility="collapse"/>)"
      R"(<table:table-row table:number-rows-repeated="2000000000"><table:table-cell )"
      R"(table:number-columns-repeated="2147483648" office:value-type="float" office:value="7"/></table:table-row>)"
      R"(<table:table-row><table:table-cell office:value-type="float" office:value="8"/></table:table-row>)";
  // A reference to a static value that later loads share, so it is saved, lowered for this one
  // load and put back at once.
  int64_t& limit = TdxSpreadSheetODSReader::RepeatedCellLimit();
  const int64_t saved = limit;
  // Room for five full rows of repeated cells and 100 over. The row itself fills row 0 and its
  // repeats fill rows 1 to 5; the remaining 100 are too few for another full row.
  limit = 5 * dxSpreadSheetMaxColumnCount + 100;
  TdxSpreadSheet book;
  OdsLoad(book, OneSheet(rows));
  limit = saved;
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 7);
  EXPECT_EQ(view->GetCell(0, dxSpreadSheetMaxColumnIndex)->AsFloat(), 7);
  // The repeats stop at the budget of repeated cells, and the sheet has no room for more rows.
  EXPECT_NE(view->GetCell(5, 5), nullptr);
  EXPECT_EQ(view->GetCell(6, 5), nullptr);
  // The value 8 follows rows that already ran past the end of the sheet, so it must be dropped and
  // not squeezed into the last row.
  EXPECT_EQ(view->GetCell(static_cast<int32_t>(dxSpreadSheetMaxRowIndex), 0), nullptr);
  EXPECT_FALSE(view->Columns().ItemState(dxSpreadSheetMaxColumnIndex).Visible);
}

// A formula is parsed for every cell it is repeated into: the repeat budget counts that work, so
// a row repeated without end (or a formula repeated across every column) stops at a bound of
// parsed formulas instead of parsing a million of them.
TEST(TdxSpreadSheetODSReader, RepeatedFormulasCostTheBudgetTheirParsingTakes) {
  xlsxtest::TEngineInstalled engine;
  int64_t& limit = TdxSpreadSheetODSReader::RepeatedCellLimit();
  const int64_t saved = limit;
  // Large enough for plenty of repeated plain cells but small for formulas, which are charged more
  // for each repeat.
  limit = 100000;
  // Only the tail of the element: the two variants below put their own opening in front, one
  // repeating the row and the other the cell.
  const std::string cell = R"(table:formula="of:=[.$B$1]+1" office:value-type="float" office:value="7"/>)";
  for (const std::string& rows :
       {R"(<table:table-row table:number-rows-repeated="2147483647"><table:table-cell )" + cell +
            "</table:table-row>",
        R"(<table:table-row><table:table-cell table:number-columns-repeated="16384" )" + cell +
            "</table:table-row>"}) {
    TdxSpreadSheet book;
    OdsLoad(book, OneSheet(rows));
    TdxSpreadSheetTableView* view = Sheet(book);
    // Counted over the whole sheet, since it does not matter where the formulas stopped but how
    // many were parsed.
    int64_t formulas = 0;
    view->Rows().ForEachCell(TRect{0, 0, dxSpreadSheetMaxColumnIndex, dxSpreadSheetMaxRowIndex},
                             [&](TdxSpreadSheetCell* ACell) { formulas += ACell->IsFormula() ? 1 : 0; });
    EXPECT_GT(formulas, 100);
    // A repeated formula costs as much as 100 plain cells: 100000 / 100 gives 1000, and one more
    // is allowed for the first, which is no repeat.
    EXPECT_LE(formulas, limit / 100 + 1);
    ASSERT_TRUE(view->GetCell(0, 0)->IsFormula());
    EXPECT_EQ(view->GetCell(0, 0)->AsFormula()->AsText(), u"=$B$1+1");
    // Built from the same resource text as the reader's own, with the sheet name from OneSheet, so
    // the check does not depend on the wording.
    const String warning =
        platform::Format(platform::GetResourceString(sdxODSErrorTooManyRepeats), {String(u"Data")});
    EXPECT_NE(std::find(book.LoadWarnings().begin(), book.LoadWarnings().end(), warning),
              book.LoadWarnings().end());
  }
  // Put back only after both variants, since the checks in the loop still compare with the lowered
  // value.
  limit = saved;
}

TEST(TdxSpreadSheetODSReader, HostilePackagesGiveAClearErrorAndLeaveTheWorkbookAsItWas) {
  const std::vector<uint8_t> valid = OneSheet(
      R"(<table:table-row><table:table-cell office:value-type="float" office:value="1"/></table:table-row>)");
  // Cutting the bytes in half takes away the zip directory, which stands at the end of a package.
  // Without it no entry can be found, so the complaint is about the document type.
  std::vector<uint8_t> truncatedZip(valid.begin(),
                                    valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
  // The row is opened and never closed, so the XML breaks off while the reader is inside a sheet.
  const std::string content = Content(R"(<table:table table:name="T"><table:table-row>)");
  // Nine levels of entities, each made of ten of the level below: &l9; would grow to 10 to the
  // ninth copies of "lol", some three billion characters, out of a file of a few hundred bytes.
  std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE office:document-content [<!ENTITY l0 "lol">)";
  for (int i = 1; i < 10; ++i)
    laughs +=
        "<!ENTITY l" + std::to_string(i) + " \"" + Repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
  // The declaration is cut off the generated content because one already stands ahead of the
  // document type, and XML allows only one, at the very start.
  laughs += "]>" + Content(R"(<table:table table:name="T"><table:table-row><table:table-cell )"
                           R"(office:value-type="string"><text:p>&l9;</text:p></table:table-cell>)"
                           R"(</table:table-row></table:table>)")
                       .substr(std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)").size());
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Data;
    const char* Message;  // empty: any message
  };
  // An exact message is asked for only where the reader words the error itself; for the others the
  // test just wants some message.
  const std::vector<TCase> cases{
      {"truncated package", truncatedZip, "Unsupported document type"},
      {"truncated content", OdsPackage(content), ""},
      {"entity expansion", OdsPackage(laughs), ""},
      {"broken styles",
       Package({{"mimetype", kSpreadSheetType}, {"styles.xml", "<a><b></a>"}, {"content.xml", Content("")}}),
       ""},
      {"spans nested 10,000 deep",
       OneSheet(R"(<table:table-row><table:table-cell office:value-type="string"><text:p>)" +
                Repeat("<text:span>", 10000) + "deep" + Repeat("</text:span>", 10000) +
                "</text:p></table:table-cell></table:table-row>"),
       ""},
      {"no content", Package({{"mimetype", kSpreadSheetType}, {"styles.xml", Styles()}}),
       "File \"content.xml\" cannot be found in the package"},
  };
  xlsxtest::TEngineInstalled engine;
  for (const TCase& bad : cases) {
    SCOPED_TRACE(bad.Name);
    String message;
    // The helper needs to see the failure, so the lambda notes the message and throws the same
    // exception on. A false result means that the load failed as expected.
    EXPECT_FALSE(sheettest::LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) {
      try {
        OdsLoad(ABook, bad.Data);
      } catch (const EdxSpreadSheetError& e) {
        message = e.Message();
        throw;
      }
    })) << "the package was accepted";
    if (bad.Message[0] != 0) {
      EXPECT_EQ(Utf8(message), bad.Message);
    }
    // Holds for each case, also those with an exact message: an error that reaches the user must
    // say something.
    EXPECT_FALSE(message.empty());
  }
}

// Content with automatic styles ahead of the body, the way the files carry them.
std::string StyledContent(const std::string& AStyles, const std::string& ASpreadSheet) {
  // The style and fo prefixes are bound on the styles element itself and so hold only inside it.
  // The search relies on Content writing the empty element exactly as spelled here.
  std::string result = Content(ASpreadSheet);
  const std::string empty = "<office:automatic-styles/>";
  result.replace(result.find(empty), empty.size(),
                 R"(<office:automatic-styles xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
                 R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0">)" +
                     AStyles + "</office:automatic-styles>");
  return result;
}

TEST(TdxSpreadSheetODSReader, RowColumnAndSheetStylesSizeHideAndProtect) {
  // The styles pair a valid size with odd ones: a width that is no number, heights with and
  // without the optimal flag, and two styles of one name.
  const std::string styles =
      R"(<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="2.5cm"/></style:style>)"
      R"(<style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="wide"/></style:style>)"
      R"(<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.178in" style:use-optimal-row-height="false"/></style:style>)"
      R"(<style:style style:name="ro2" style:family="table-row"><style:table-row-properties style:row-height="1cm"/></style:style>)"
      R"(<style:style style:name="ro3" style:family="table-row"><style:table-row-properties style:row-height="0.5in" style:use-optimal-row-height="true"/></style:style>)"
      // A later style of a name replaces the earlier one.
      R"(<style:style style:name="ro4" style:family="table-row"><style:table-row-properties style:row-height="5cm"/></style:style>)"
      R"(<style:style style:name="ro4" style:family="table-row"><style:table-row-properties style:row-height="2in"/></style:style>)"
      R"(<style:style style:name="ro5" style:family="table-row"><style:table-row-properties style:row-height="0.529cm" style:use-optimal-row-height="false"/></style:style>)"
      R"(<style:style style:name="ta1" style:family="table"><style:table-properties table:display="true"/></style:style>)"
      R"(<style:style style:name="ta2" style:family="table"><style:table-properties table:display="false"/></style:style>)";
  // Rows land as follows: ro1 on row 0, ro2 on 1 and 2, ro3 on 3 to 1048002, ro4 on 1048003 and
  // ro5 on 1048004 to 1048503. Column 0 has the malformed width and columns 1 and 2 share the good
  // one.
  const std::string body =
      R"(<table:table table:name="Shown" table:style-name="ta1" table:protected="true">)"
      R"(<table:table-column table:style-name="co2"/><table:table-column table:style-name="co1" table:number-columns-repeated="2"/>)"
      R"(<table:table-row table:style-name="ro1"><table:table-cell office:value-type="float" office:value="1"/></table:table-row>)"
      R"(<table:table-row table:style-name="ro2" table:number-rows-repeated="2"/>)"
      R"(<table:table-row table:style-name="ro3" table:number-rows-repeated="1048000"/>)"
      R"(<table:table-row table:style-name="ro4"/>)"
      R"(<table:table-row table:style-name="ro5" table:number-rows-repeated="500"/>)"
      R"(</table:table><table:table table:name="Hidden" table:style-name="ta2"/>)";
  TdxSpreadSheet book;
  OdsLoad(book, OdsPackage(StyledContent(styles, body)));
  ASSERT_EQ(book.SheetCount(), 2);
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_TRUE(view->Visible());
  EXPECT_TRUE(view->OptionsProtection().Protected());
  // Hidden through the display property of its table style, while protection is an attribute of
  // the table itself.
  EXPECT_FALSE(Sheet(book, 1)->Visible());
  EXPECT_FALSE(Sheet(book, 1)->OptionsProtection().Protected());
  // A malformed width keeps the default (the cell in the column may have made its object).
  if (TdxSpreadSheetTableItem* first = view->Columns().GetItem(0)) {
    EXPECT_EQ(first->Size(), view->Columns().DefaultSize());
  }
  ASSERT_NE(view->Columns().GetItem(2), nullptr);
  // 2.5cm / 2.54 * 96 is 94.49, so 94 pixels.
  EXPECT_EQ(view->Columns().GetItemSize(1), 94);
  EXPECT_EQ(view->Columns().GetItemSize(2), 94);
  // 0.178in * 96 is 17.09, so 17 pixels. The style says the height is not optimal, which makes it
  // a fixed one.
  EXPECT_EQ(view->Rows().GetItemSize(0), 17);
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 1);
  // 1cm is 37.8 pixels, rounded to 38. Without the optimal flag the height counts as fixed too.
  EXPECT_EQ(view->Rows().GetItemSize(1), 38);
  EXPECT_EQ(view->Rows().GetItemSize(2), 38);
  // Optimal heights are the default: no row objects for the long block.
  EXPECT_EQ(view->Rows().GetItem(3), nullptr);
  // The last row of the long block. A million row objects for a height that is to be worked out
  // anyway would be wasted.
  EXPECT_EQ(view->Rows().GetItem(1048002), nullptr);
  // 2in is 192 pixels, from the later ro4; the earlier one of 5cm would give 189.
  EXPECT_EQ(view->Rows().GetItemSize(1048003), 192);
  // A fixed height that is the sheet's own (0.529 cm, 20 pixels) sizes none of its rows either.
  ASSERT_EQ(view->Rows().DefaultSize(), 20);
  // The first and the last of the 500 rows. The height in their style is dropped as redundant, so
  // the rows stay marked as having the default size.
  for (const int32_t row : {1048004, 1048503}) EXPECT_TRUE(view->Rows().ItemState(row).DefaultSize) << row;
}

TEST(TdxSpreadSheetODSReader, RowAndColumnGroupsCoverWhatWasReadInsideThem) {
  const std::string row = R"(<table:table-row><table:table-cell/></table:table-row>)";
  // In row indexes: row 0 stands alone, the outer group holds 1 to 4, the inner group 2 and 3, and
  // row 5 follows outside. Row 4 is a header row inside the outer group and must still count as
  // part of it.
  const std::string body =
      R"(<table:table table:name="G"><table:table-column/>)"
      R"(<table:table-column-group><table:table-column table:number-columns-repeated="3"/></table:table-column-group>)"
      R"(<table:table-column-group/>)" +
      row + R"(<table:table-row-group>)" + row + R"(<table:table-row-group>)" + row + row +
      R"(</table:table-row-group><table:table-header-rows>)" + row +
      R"(</table:table-header-rows></table:table-row-group>)" + row + "</table:table>";
  TdxSpreadSheet book;
  OdsLoad(book, OdsPackage(Content(body)));
  EXPECT_FALSE(book.OptionsProtection().Protected());
  TdxSpreadSheetTableView* view = Sheet(book);
  TdxSpreadSheetTableItemGroups& columns = view->Columns().Groups();
  ASSERT_EQ(columns.Count(), 1);  // the empty group is dropped
  // The first column lies outside the group, so the three repeated ones are 1 to 3.
  EXPECT_EQ(columns.Items(0)->StartIndex(), 1);
  EXPECT_EQ(columns.Items(0)->FinishIndex(), 3);
  TdxSpreadSheetTableItemGroups& rows = view->Rows().Groups();
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.Items(0)->StartIndex(), 1);
  EXPECT_EQ(rows.Items(0)->FinishIndex(), 4);
  // The inner group hangs below the outer one and is not a second group at the top level.
  ASSERT_EQ(rows.Items(0)->Count(), 1);
  EXPECT_EQ(rows.Items(0)->Items(0)->StartIndex(), 2);
  EXPECT_EQ(rows.Items(0)->Items(0)->FinishIndex(), 3);

  TdxSpreadSheet locked;
  // 20 is the length of "<office:spreadsheet>", which is replaced by the same element with the
  // protection attribute.
  OdsLoad(locked,
          OdsPackage(Content("").replace(Content("").find("<office:spreadsheet>"), 20,
                                         R"(<office:spreadsheet table:structure-protected="true">)")));
  EXPECT_TRUE(locked.OptionsProtection().Protected());
  // Protection of the structure has to reach the flag that forbids changing it, not just the
  // general one.
  EXPECT_FALSE(locked.OptionsProtection().ActualAllowChangeStructure());
}

TEST(TdxSpreadSheetODSReader, AZipBombStopsAtTheSizeCap) {
  // The limits are shared by the packed readers, so the old ones are saved and put back once the
  // load has failed.
  platform::ZipLimits& limits = TdxSpreadSheetCustomPackedReader::PackageLimits();
  const platform::ZipLimits saved = limits;
  // Caps one unpacked entry at 1 MiB, an eighth of what the content below unpacks to.
  limits.MaxEntrySize = 1 << 20;
  // A few kilobytes that inflate to 8 MiB of well-formed XML.
  const std::vector<uint8_t> bomb = OdsPackage(Content(std::string(8 << 20, ' ')));
  // Makes sure that the package itself is small, so that only the unpacked size can trigger the
  // cap.
  EXPECT_LT(bomb.size(), 100000u);
  TdxSpreadSheet book;
  // The workbook has content of its own before the load, so that the comparison at the end can
  // show it was left alone.
  Sheet(book)->CreateCell(0, 0)->SetAsString(u"keep me");
  const std::string before = Describe(book);
  EXPECT_THROW(OdsLoad(book, bomb), EdxSpreadSheetReaderError);
  limits = saved;
  EXPECT_EQ(Describe(book), before);
}

TEST(TdxSpreadSheetODSReader, NestedSpansAreFlattened) {
  // One hundred levels are within what the reader accepts in a cell; 10,000 levels are an error,
  // as an earlier case shows.
  const std::string cell = R"(<table:table-row><table:table-cell office:value-type="string"><text:p>)" +
                           Repeat("<text:span>", 100) + "deep" + Repeat("</text:span>", 100) +
                           "</text:p></table:table-cell></table:table-row>";
  TdxSpreadSheet book;
  OdsLoad(book, OneSheet(cell));
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsString(), u"deep");
}

TEST(TdxSpreadSheetODSReader, DurationsAndDates) {
  // Days is looked at only when Valid is true.
  struct TCase {
    const char* Text;
    bool Valid;
    double Days;
  };
  // Years and months have no fixed length in days, so they are accepted and count as zero. A bare
  // "PT" names no part at all and is refused, as is an unknown unit.
  const TCase durations[] = {
      {"PT36H30M", true, 36.5 / 24}, {"P1DT2H", true, 26.0 / 24}, {"PT0.5S", true, 0.5 / 86400},
      {"-PT12H", true, -0.5},        {"P1Y2M", true, 0},          {"PT", false, 0},
      {"36:30", false, 0},           {"PT5X", false, 0}};
  for (const TCase& c : durations) {
    // Starts at -1 so that a result of zero is seen to have been written.
    double days = -1;
    EXPECT_EQ(dxODSStringToTime(c.Text, days), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_NEAR(days, c.Days, 1e-12) << c.Text;
    }
  }
  // An offset is taken off to reach universal time: 12:00 at +06:00 is 06:00, which is 0.25 of the
  // day, while Z changes nothing. 2019-02-29 fails because that year has no such day, and hour 25
  // is refused instead of running on into the next day.
  const TCase dates[] = {{"2020-02-29", true, 43890},
                         {"1899-12-30T12:00:00", true, 0.5},
                         {"2020-02-29T12:00:00.250", true, 43890.5 + 0.25 / 86400},
                         {"2020-02-29T12:00:00Z", true, 43890.5},
                         {"2020-02-29T12:00:00+06:00", true, 43890.25},
                         {"2019-02-29", false, 0},
                         {"2020-13-01", false, 0},
                         {"2020-02-29T25:00:00", false, 0},
                         {"29.02.2020", false, 0},
                         {"", false, 0}};
  for (const TCase& c : dates) {
    double value = -1;
    EXPECT_EQ(dxODSStringToDate(c.Text, value), c.Valid) << c.Text;
    if (c.Valid) {
      // Looser than for durations: near 43890 neighbouring doubles are about 7e-12 apart, so a
      // tolerance of 1e-12 would be finer than the value itself.
      EXPECT_NEAR(value, c.Days, 1e-9) << c.Text;
    }
  }
}

}  // namespace odstest

namespace odsstyletest {

using namespace odssupport;
using xlsxtest::Sheet;
using xlsxtest::Utf8;

// TColor keeps red in the lowest byte, the reverse of the #rrggbb order in the files.
constexpr TColor kRed = 0x0000FF;

// One row of cells, each with the style of its name.
std::string Cells(const std::vector<std::string>& AStyles) {
  // The position in AStyles is the column index, which StyleAt uses to get at the same cell. The
  // names are written unchecked, so a test can name a style that does not exist.
  std::string row = "<table:table-row>";
  for (const std::string& style : AStyles)
    row += R"(<table:table-cell table:style-name=")" + style +
           R"(" office:value-type="float" office:value="1"/>)";
  return R"(<table:table table:name="S">)" + row + "</table:table-row></table:table>";
}

// Gives null for a missing cell, so a test can assert on the result before it looks inside.
TdxSpreadSheetCellStyleHandle* StyleAt(TdxSpreadSheet& ABook, int32_t AColumn) {
  TdxSpreadSheetCell* cell = Sheet(ABook)->GetCell(0, AColumn);
  return cell != nullptr ? cell->StyleHandle() : nullptr;
}

TEST(TdxSpreadSheetODSHelper, ConversionsOfAttributeTexts) {
  using H = TdxSpreadSheetODSHelper;
  using B = TdxSpreadSheetCellBorderStyle;
  // Red moves from the first pair of digits to the lowest byte. The # may be missing, as the next
  // line shows.
  EXPECT_EQ(H::StringToColor("#ff0000"), kRed);
  EXPECT_EQ(H::StringToColor("00ff00"), 0x00FF00);
  // Three outcomes have to be kept apart: no fill at all, nothing said, and a text that cannot be
  // read; the last two both give the default colour.
  EXPECT_EQ(H::StringToColor("transparent"), clNone);
  EXPECT_EQ(H::StringToColor(""), clDefault);
  EXPECT_EQ(H::StringToColor("#red"), clDefault);
  // Pixels is compared for the invalid text too: the output is set to 0 then and does not keep its
  // former value.
  struct TSize {
    const char* Text;
    bool Valid;
    int32_t Pixels;
  };
  // Inches times 96, rounded: 0.178in gives 17.09 and so 17, and 12pt is a sixth of an inch, 16
  // pixels. A number in px is accepted but yields 0 pixels.
  for (const TSize& c : std::vector<TSize>{{"0.178in", true, 17},
                                           {"1cm", true, 38},
                                           {"10mm", true, 38},
                                           {"12pt", true, 16},
                                           {"3px", true, 0},
                                           {"0.125in", true, 12},
                                           {".cm", false, 0}}) {
    int32_t pixels = -1;
    EXPECT_EQ(H::StringToSize(c.Text, pixels), c.Valid) << c.Text;
    EXPECT_EQ(pixels, c.Pixels) << c.Text;
  }
  // Font sizes are whole points, so half a point is lost.
  EXPECT_EQ(H::StringToFontSize("10.5pt"), 10);
  // A unit with no number in front falls back to 8 points.
  EXPECT_EQ(H::StringToFontSize("pt"), 8);
  EXPECT_EQ(H::StringToPercents("85%"), 85);
  // Numeric weights up to 600 stay regular; 700 is the first of these that counts as bold.
  EXPECT_FALSE(H::IsBoldFontStyle("600"));
  EXPECT_TRUE(H::IsBoldFontStyle("700"));
  EXPECT_TRUE(H::IsBoldFontStyle("bold"));
  EXPECT_EQ(H::StringToAlignHorz("end"), TdxSpreadSheetDataAlignHorz::ssahRight);
  // Unknown words fall back to the general alignment here and to the bottom one for the vertical
  // case.
  EXPECT_EQ(H::StringToAlignHorz("sideways"), TdxSpreadSheetDataAlignHorz::ssahGeneral);
  EXPECT_EQ(H::StringToAlignVert("middle"), TdxSpreadSheetDataAlignVert::ssavCenter);
  EXPECT_EQ(H::StringToAlignVert("automatic"), TdxSpreadSheetDataAlignVert::ssavBottom);
  // Width and line kind are judged together: 0.74pt solid is thin, medium changes with the kind of
  // line, and thick wins even over dotted. A double line is double at 1pt.
  EXPECT_EQ(H::StringToBorderStyle("0.74pt", "solid"), B::sscbsThin);
  EXPECT_EQ(H::StringToBorderStyle("thick", "dotted"), B::sscbsThick);
  EXPECT_EQ(H::StringToBorderStyle("medium", "dashed"), B::sscbsMediumDashed);
  EXPECT_EQ(H::StringToBorderStyle("medium", "dotted"), B::sscbsMediumDashDotDot);
  EXPECT_EQ(H::StringToBorderStyle("medium", "solid"), B::sscbsMedium);
  EXPECT_EQ(H::StringToBorderStyle("none", ""), B::sscbsNone);
  EXPECT_EQ(H::StringToBorderStyle("1pt", "double"), B::sscbsDouble);
  EXPECT_TRUE(H::StringToBoolean("TRUE"));
  EXPECT_TRUE(H::StringToBoolean("1"));
  // Only true and 1 are shown to count, in any case; another word is false and no error.
  EXPECT_FALSE(H::StringToBoolean("yes"));
}

TEST(TdxSpreadSheetODSReader, CellStylesBecomeFontsFillsBordersAlignmentAndProtection) {
  // The style has both a name and a display name, and the children below refer to it once by each.
  const std::string common =
      R"(<style:style style:name="Base" style:display-name="Base Style" style:family="table-cell">)"
      R"(<style:table-cell-properties fo:border="0.74pt solid #ff0000" fo:wrap-option="wrap" style:shrink-to-fit="true" )"
      R"(style:cell-protect="hidden-and-protected" fo:background-color="#00ff00"/>)"
      R"(<style:text-properties fo:font-family="Liberation Serif" fo:font-size="10.5pt" fo:font-style="italic" fo:color="#ff0000"/>)"
      R"(</style:style>)";
  // Four styles: one that only adds to its parent, one that overrides parts of it, and two without
  // a parent that test the defaults.
  const std::string automatic =
      // Keeps everything of its parent and adds bold.
      R"(<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Base">)"
      R"(<style:text-properties fo:font-weight="bold"/></style:style>)"
      // Sets its own bottom border and unlocks; the rest of the parent stays.
      R"(<style:style style:name="ce2" style:family="table-cell" style:parent-style-name="Base Style">)"
      R"(<style:table-cell-properties fo:border-bottom="medium dashed #000000" style:cell-protect="none" )"
      R"(fo:wrap-option="no-wrap" style:vertical-align="middle"/>)"
      R"(<style:paragraph-properties fo:text-align="center" fo:margin-left="0.125in"/></style:style>)"
      // No protection at all: locked, as every cell is until a style says otherwise.
      R"(<style:style style:name="ce3" style:family="table-cell"><style:text-properties fo:font-weight="600" )"
      R"(style:text-underline-style="solid" style:text-line-through-style="solid" style:font-name="DejaVu Sans"/></style:style>)"
      R"(<style:style style:name="ce4" style:family="table-cell"><style:table-cell-properties )"
      R"(style:cell-protect="protected formula-hidden" fo:background-color="transparent" style:rotation-angle="90"/></style:style>)";
  // Both sets of styles go into styles.xml here, the automatic ones included, while the cells that
  // use them stand in content.xml.
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart("", Cells({"ce1", "ce2", "ce3", "ce4", "Base Style", "missing"})),
                    StylesPart(common, automatic)));
  const TdxSpreadSheetFontHandle* defaultFont = book.CellStyles().Fonts().DefaultFont();

  TdxSpreadSheetCellStyleHandle* bold = StyleAt(book, 0);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(Utf8(bold->Font()->Name), "Liberation Serif");
  EXPECT_EQ(bold->Font()->Size, 10);
  EXPECT_EQ(bold->Font()->Color, kRed);
  EXPECT_TRUE(bold->Font()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(bold->Font()->Style.Contains(TFontStyle::fsItalic));
  EXPECT_EQ(bold->Brush()->BackgroundColor, 0x00FF00);
  // A single fo:border applies to all four sides, with the width, line kind and colour taken from
  // its one text.
  for (int side = 0; side < 4; ++side) {
    EXPECT_EQ(bold->Borders()->BorderStyle[side], TdxSpreadSheetCellBorderStyle::sscbsThin) << side;
    EXPECT_EQ(bold->Borders()->BorderColor[side], kRed) << side;
  }
  // hidden-and-protected sets two states at once. Word wrap and shrink to fit both come from the
  // parent and may stand together.
  for (TdxSpreadSheetCellState state :
       {TdxSpreadSheetCellState::csLocked, TdxSpreadSheetCellState::csHidden,
        TdxSpreadSheetCellState::csWordWrap, TdxSpreadSheetCellState::csShrinkToFit})
    EXPECT_TRUE(bold->States().Contains(state)) << int(state);

  TdxSpreadSheetCellStyleHandle* own = StyleAt(book, 1);
  // Side 3 is the bottom, the one side that ce2 sets itself; side 0 below keeps the thin line of
  // its parent.
  EXPECT_EQ(own->Borders()->BorderStyle[3], TdxSpreadSheetCellBorderStyle::sscbsMediumDashed);
  EXPECT_EQ(own->Borders()->BorderColor[3], 0);
  EXPECT_EQ(own->Borders()->BorderStyle[0], TdxSpreadSheetCellBorderStyle::sscbsThin);
  // An explicit "none" has to clear what the parent set, not merely add nothing. The same goes for
  // the wrap option two lines on.
  EXPECT_FALSE(own->States().Contains(TdxSpreadSheetCellState::csLocked));
  EXPECT_FALSE(own->States().Contains(TdxSpreadSheetCellState::csHidden));
  EXPECT_FALSE(own->States().Contains(TdxSpreadSheetCellState::csWordWrap));
  EXPECT_TRUE(own->States().Contains(TdxSpreadSheetCellState::csShrinkToFit));
  EXPECT_EQ(own->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahCenter);
  EXPECT_EQ(own->AlignVert(), TdxSpreadSheetDataAlignVert::ssavCenter);
  // 0.125in * 96 is 12 pixels.
  EXPECT_EQ(own->AlignHorzIndent(), 12);
  // Compares handles, not values: ce2 changes nothing in the font, so it must share the parent's
  // font object.
  EXPECT_EQ(own->Font(), StyleAt(book, 4)->Font());  // the font of "Base", found by display name

  TdxSpreadSheetCellStyleHandle* plain = StyleAt(book, 2);
  EXPECT_TRUE(plain->States().Contains(TdxSpreadSheetCellState::csLocked));
  // The weight of 600 in this style is below bold.
  EXPECT_FALSE(plain->Font()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(plain->Font()->Style.Contains(TFontStyle::fsUnderline));
  EXPECT_TRUE(plain->Font()->Style.Contains(TFontStyle::fsStrikeOut));
  EXPECT_EQ(Utf8(plain->Font()->Name), "DejaVu Sans");
  // A size that the style leaves out is filled in from the workbook's default font.
  EXPECT_EQ(plain->Font()->Size, defaultFont->Size);

  TdxSpreadSheetCellStyleHandle* hidden = StyleAt(book, 3);
  EXPECT_TRUE(hidden->States().Contains(TdxSpreadSheetCellState::csLocked));
  EXPECT_TRUE(hidden->States().Contains(TdxSpreadSheetCellState::csHidden));
  // Transparent is stored as the default background, although the colour conversion itself returns
  // a value of its own for it.
  EXPECT_EQ(hidden->Brush()->BackgroundColor, clDefault);
  EXPECT_EQ(hidden->Rotation(), 90);
  // A style the file does not have leaves the cell with the workbook's default.
  EXPECT_EQ(StyleAt(book, 5), book.CellStyles().DefaultStyle());
}

TEST(TdxSpreadSheetODSReader, TheCommonDefaultStyleGivesTheWorkbooksDefaultFont) {
  // A common cell style with the name "Default" describes the cells that name no style, so its
  // font has to become that of the workbook.
  const std::string common =
      R"(<style:style style:name="Default" style:family="table-cell"><style:text-properties )"
      R"(style:font-name="Liberation Sans" fo:font-size="10pt"/></style:style>)";
  const std::string automatic =
      R"(<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">)"
      R"(<style:text-properties fo:font-weight="bold"/></style:style>)";
  // The table names the default style on 1024 columns, the way a file may spell out what holds
  // anyway.
  const std::string body =
      R"(<table:table table:name="S"><table:table-column table:number-columns-repeated="1024" )"
      R"(table:default-cell-style-name="Default"/><table:table-row><table:table-cell office:value-type="float" office:value="1"/>)"
      R"(<table:table-cell table:style-name="ce1" office:value-type="float" office:value="2"/></table:table-row></table:table>)";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart(automatic, body), StylesPart(common)));
  // Columns whose cells have the default style need no objects of their own.
  EXPECT_EQ(Sheet(book)->Columns().GetItem(5), nullptr);
  EXPECT_EQ(Utf8(book.DefaultCellStyle().Font().Name()), "Liberation Sans");
  EXPECT_EQ(book.DefaultCellStyle().Font().Size(), 10);
  // This cell names no style and must show the new default font, not the one the workbook had
  // before the load.
  EXPECT_EQ(Utf8(Sheet(book)->GetCell(0, 0)->StyleHandle()->Font()->Name), "Liberation Sans");
  // ce1 states only the weight; name and size have to come down from "Default".
  const TdxSpreadSheetFontHandle* bold = StyleAt(book, 1)->Font();
  EXPECT_EQ(Utf8(bold->Name), "Liberation Sans");
  EXPECT_EQ(bold->Size, 10);
  EXPECT_TRUE(bold->Style.Contains(TFontStyle::fsBold));
}

// LibreOffice keeps the document's font on the cell family's default style and leaves the common
// style "Default" empty: every style without a parent builds on it.
TEST(TdxSpreadSheetODSReader, TheFamilyDefaultStyleGivesTheFontOfEveryStyleWithoutAParent) {
  // The second default style belongs to the graphic family. Its 18 points must not reach the
  // cells, so a reader that ignored the family would fail the size checks.
  const std::string common =
      R"(<style:default-style style:family="table-cell"><style:text-properties )"
      R"(style:font-name="Liberation Sans" fo:font-size="10pt"/></style:default-style>)"
      R"(<style:default-style style:family="graphic"><style:text-properties fo:font-size="18pt"/>)"
      R"(</style:default-style><style:style style:name="Default" style:family="table-cell"/>)";
  // ce1 reaches the family default through the empty "Default" style, and ce2 reaches it directly
  // because it has no parent.
  const std::string automatic =
      R"(<style:style style:name="ce1" style:family="table-cell" style:parent-style-name="Default">)"
      R"(<style:text-properties fo:font-weight="bold"/></style:style>)"
      R"(<style:style style:name="ce2" style:family="table-cell">)"
      R"(<style:table-cell-properties fo:background-color="#ffff00"/></style:style>)";
  const std::string body =
      R"(<table:table table:name="S"><table:table-row><table:table-cell office:value-type="float" office:value="1"/>)"
      R"(<table:table-cell table:style-name="ce1" office:value-type="float" office:value="2"/>)"
      R"(<table:table-cell table:style-name="ce2" office:value-type="float" office:value="3"/></table:table-row></table:table>)";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart(automatic, body), StylesPart(common)));
  EXPECT_EQ(Utf8(book.DefaultCellStyle().Font().Name()), "Liberation Sans");
  EXPECT_EQ(book.DefaultCellStyle().Font().Size(), 10);
  for (int32_t column : {0, 1, 2}) {
    SCOPED_TRACE(column);
    const TdxSpreadSheetFontHandle* font = Sheet(book)->GetCell(0, column)->StyleHandle()->Font();
    EXPECT_EQ(Utf8(font->Name), "Liberation Sans");
    EXPECT_EQ(font->Size, 10);
    // Bold belongs to ce1 in column 1 alone and must not leak into the shared default.
    EXPECT_EQ(font->Style.Contains(TFontStyle::fsBold), column == 1);
  }
}

TEST(TdxSpreadSheetODSReader, NumberStylesBecomeFormatCodes) {
  // Style may hold several number styles; the one named "N" is what the cell uses.
  struct TCase {
    const char* Name;
    std::string Style;  // the number style, named "N"
    const char* Code;
  };
  // Stands for the positive part, "0.00". It is put ahead of "N" in the file, because a map to a
  // style not read yet is skipped.
  const std::string n0 = R"(<number:number-style style:name="P0"><number:number number:decimal-places="2" )"
                         R"(number:min-integer-digits="1"/></number:number-style>)";
  // Some codes traced: three decimals with a minimum of one give ".0##"; a display factor of
  // 1000000 gives two commas, one for each thousand; an exponent interval of 3 gives three integer
  // places, "##0"; hours that may overflow are written "[h]". Maps turn into sections ahead of the
  // style's own, so "0.00" for values from zero up comes before "[Red]-0.00". The \? in the
  // fraction codes only keeps the compiler from seeing a trigraph.
  const std::vector<TCase> cases{
      {"grouping",
       R"(<number:number-style style:name="N"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/></number:number-style>)",
       "#,##0.00"},
      {"no decimal places is the general number",
       R"(<number:number-style style:name="N"><number:number number:min-integer-digits="1"/></number:number-style>)",
       "General"},
      {"optional decimals, scaled by thousands",
       R"(<number:number-style style:name="N"><number:number number:decimal-places="3" number:min-decimal-places="1" number:min-integer-digits="0" number:grouping="true" number:display-factor="1000000"/></number:number-style>)",
       "#,###.0##,,"},
      {"scientific",
       R"(<number:number-style style:name="N"><number:scientific-number number:decimal-places="2" number:min-decimal-places="2" number:min-integer-digits="1" number:min-exponent-digits="2" number:exponent-interval="1" number:forced-exponent-sign="true"/></number:number-style>)",
       "0.00E+00"},
      {"engineering",
       R"(<number:number-style style:name="N"><number:scientific-number number:decimal-places="1" number:min-integer-digits="1" number:min-exponent-digits="1" number:exponent-interval="3"/></number:number-style>)",
       "##0.0E+0"},
      {"fraction with its integer",
       R"(<number:number-style style:name="N"><number:fraction number:min-integer-digits="0" number:min-numerator-digits="2" number:min-denominator-digits="2" number:max-denominator-value="99"/></number:number-style>)",
       "# ?\?/?\?"},
      {"fraction of a fixed denominator",
       R"(<number:number-style style:name="N"><number:fraction number:min-numerator-digits="1" number:denominator-value="16"/></number:number-style>)",
       "?/16"},
      {"text",
       R"(<number:text-style style:name="N"><number:text>[</number:text><number:text-content/><number:text>]</number:text></number:text-style>)",
       "\"[\"@\"]\""},
      {"twelve hours, elapsed hours, tenths of a second",
       R"(<number:time-style style:name="N" number:truncate-on-overflow="false"><number:hours/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long" number:decimal-places="1"/><number:text> </number:text><number:am-pm/></number:time-style>)",
       "[h]:mm:ss.0 AM/PM"},
      {"percentage",
       R"(<number:percentage-style style:name="N"><number:number number:decimal-places="0" number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>)",
       "0%"},
      {"long date",
       R"(<number:date-style style:name="N"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>)",
       "dd.mm.yyyy"},
      {"short month",
       R"(<number:date-style style:name="N"><number:day/><number:text>/</number:text><number:month/><number:text>/</number:text><number:year/></number:date-style>)",
       "d/m/yy"},
      {"textual month and weekday",
       R"(<number:date-style style:name="N"><number:day-of-week number:style="long"/><number:text> </number:text><number:month number:textual="true"/></number:date-style>)",
       "dddd mmm"},
      {"time",
       R"(<number:time-style style:name="N"><number:hours number:style="long"/><number:text>:</number:text><number:minutes number:style="long"/><number:text>:</number:text><number:seconds/></number:time-style>)",
       "hh:mm:s"},
      {"negative red",
       n0 +
           R"(<number:number-style style:name="N"><style:text-properties fo:color="#ff0000"/><number:text>-</number:text><number:number number:decimal-places="2" number:min-integer-digits="1"/><style:map style:condition="value()&gt;=0" style:apply-style-name="P0"/></number:number-style>)",
       "0.00;[Red]-0.00"},
      {"a colour past the named ones by its palette entry",
       n0 +
           R"(<number:number-style style:name="N"><style:text-properties fo:color="#008000"/><number:text>-</number:text><number:number number:decimal-places="2" number:min-integer-digits="1"/><style:map style:condition="value()&gt;=0" style:apply-style-name="P0"/></number:number-style>)",
       "0.00;[Color10]-0.00"},
      {"positive, negative, own",
       n0 +
           R"(<number:number-style style:name="P1"><number:number number:decimal-places="0" number:min-integer-digits="1"/></number:number-style>)"
           R"(<number:number-style style:name="N"><number:text>zero</number:text><style:map style:condition="value()&gt;0" style:apply-style-name="P0"/>)"
           R"(<style:map style:condition="value()&lt;0" style:apply-style-name="P1"/></number:number-style>)",
       "0.00;0;\"zero\""},
      {"black adds no colour",
       R"(<number:number-style style:name="N"><style:text-properties fo:color="#000000"/><number:number number:decimal-places="0" number:min-integer-digits="1"/></number:number-style>)",
       "0"},
      {"currency texts stay literal",
       R"(<number:currency-style style:name="N"><number:number number:decimal-places="2" number:min-integer-digits="1"/><number:text> </number:text><number:currency-symbol>руб.</number:currency-symbol></number:currency-style>)",
       "0.00 \"руб.\""},
      {"a symbol without letters stands as it is",
       R"(<number:currency-style style:name="N"><number:currency-symbol>€</number:currency-symbol><number:number number:min-integer-digits="1"/></number:currency-style>)",
       "€0"},
      {"a map to a style not read is skipped",
       R"(<number:number-style style:name="N"><number:number number:decimal-places="0" number:min-integer-digits="1"/><style:map style:condition="value()&gt;=0" style:apply-style-name="Later"/></number:number-style>)",
       "0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cell style carries nothing but the link to the number style, so the format code can come
    // from nowhere else.
    const std::string cellStyle =
        R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N"/>)";
    TdxSpreadSheet book;
    // The number style is written ahead of the cell style that names it.
    LoadOds(book, Ods(ContentPart(c.Style + cellStyle, Cells({"ce1"}))));
    TdxSpreadSheetCellStyleHandle* style = StyleAt(book, 0);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(Utf8(style->DataFormat()->FormatCode()), c.Code);
  }
}

// A currency value is shown with the number style of its cell, not the default currency format
// that a currency value takes without one.
// A cell without a style of its own takes its column's default cell style, as ODF says and as
// LibreOffice writes a formatted column; a style of its own or of its row comes first.
TEST(TdxSpreadSheetODSReader, CellsWithoutAStyleTakeTheirColumnsDefaultCellStyle) {
  // N shows two decimals, T shows a time of day, and ce3 is a style with no number format.
  const std::string styles =
      R"(<number:number-style style:name="N"><number:number number:decimal-places="2" )"
      R"(number:min-integer-digits="1"/></number:number-style>)"
      R"(<number:time-style style:name="T"><number:hours number:style="long"/><number:text>:</number:text>)"
      R"(<number:minutes number:style="long"/><number:text>:</number:text><number:seconds number:style="long"/>)"
      R"(</number:time-style>)"
      R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N"/>)"
      R"(<style:style style:name="ce2" style:family="table-cell" style:data-style-name="T"/>)"
      R"(<style:style style:name="ce3" style:family="table-cell"/>)";
  const std::string value = R"(office:value-type="float" office:value="1.5"/>)";
  const std::string time = R"(office:value-type="time" office:time-value="PT01H00M00S"/>)";
  // Columns A and D default to ce1, B and C to ce2. The first row has a value, a time and a value
  // repeated over C and D; the second row has one cell with the style ce3.
  const std::string sheet =
      R"(<table:table table:name="S"><table:table-column table:default-cell-style-name="ce1"/>)"
      R"(<table:table-column table:number-columns-repeated="2" table:default-cell-style-name="ce2"/>)"
      R"(<table:table-column table:default-cell-style-name="ce1"/>)"
      R"(<table:table-row><table:table-cell )" +
      value + "<table:table-cell " + time +
      // A repeated cell over two columns of other defaults takes each column's own.
      R"(<table:table-cell table:number-columns-repeated="2" )" + value +
      R"(</table:table-row><table:table-row><table:table-cell table:style-name="ce3" )" + value +
      "</table:table-row></table:table>";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart(styles, sheet)));
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->DisplayText(), u"1.50");
  EXPECT_EQ(view->GetCell(0, 1)->DisplayText(), u"01:00:00");
  // 1.5 days under hh:mm:ss shows only the time of the last day, 12:00:00. The same repeated value
  // in the next column shows as 1.50, so the style has to be looked up column by column.
  EXPECT_EQ(view->GetCell(0, 2)->DisplayText(), u"12:00:00");
  EXPECT_EQ(view->GetCell(0, 3)->DisplayText(), u"1.50");
  // ce3 is empty but still a style, so the column's default must not take its place.
  EXPECT_EQ(view->GetCell(1, 0)->DisplayText(), u"1.5");  // its own style has no number format
}

// What a cell under a merged area holds is read as its own (LibreOffice writes a value typed
// there, and a formula, into the covered cell); a logical formula stays a formula.
TEST(TdxSpreadSheetODSReader, CoveredCellsKeepTheirContentAndLogicalFormulasStayFormulas) {
  xlsxtest::TEngineInstalled engine;
  // A1 spans two rows and two columns and covers B1, A2 and B2. B1 holds 25 and B2 a formula on
  // it; C1 and D1 are logical formulas and C2 a plain value.
  const std::string rows =
      R"~(<table:table-row><table:table-cell table:number-columns-spanned="2" table:number-rows-spanned="2" )~"
      R"~(office:value-type="float" office:value="1"/><table:covered-table-cell office:value-type="float" )~"
      R"~(office:value="25"/><table:table-cell table:formula="of:=TRUE()" office:value-type="boolean" )~"
      R"~(office:boolean-value="true"/><table:table-cell table:formula="of:=NOT(FALSE())" )~"
      R"~(office:value-type="boolean" office:boolean-value="true"/></table:table-row>)~"
      R"~(<table:table-row><table:covered-table-cell/><table:covered-table-cell table:formula="of:=[.B1]*2" )~"
      R"~(office:value-type="float" office:value="50"/><table:table-cell office:value-type="float" )~"
      R"~(office:value="3"/></table:table-row>)~";
  TdxSpreadSheet book;
  odstest::OdsLoad(book, odstest::OneSheet(rows));
  TdxSpreadSheetTableView* view = Sheet(book);
  ASSERT_NE(view->MergedCells().First(), nullptr);
  // The rectangle is left, top, right, bottom in zero-based columns and rows, ends included:
  // A1:B2.
  EXPECT_EQ(view->MergedCells().First()->Area(), (TRect{0, 0, 1, 1}));
  ASSERT_NE(view->GetCell(0, 1), nullptr);
  EXPECT_EQ(view->GetCell(0, 1)->AsFloat(), 25);
  ASSERT_TRUE(view->GetCell(1, 1)->IsFormula());
  EXPECT_EQ(view->GetCell(1, 1)->AsFormula()->AsText(), u"=B1*2");
  // 25 * 2, which also shows that the formula can use the value of another covered cell.
  EXPECT_EQ(view->GetCell(1, 1)->AsFormula()->Value().ToDouble(), 50);
  EXPECT_EQ(view->GetCell(1, 2)->AsFloat(), 3);  // covered cells keep their places
  for (int32_t column : {2, 3}) {
    ASSERT_TRUE(view->GetCell(0, column)->IsFormula()) << column;
    // A boolean value type in the file must not turn the cell into a constant; the formula has to
    // stay and give a boolean itself.
    EXPECT_TRUE(view->GetCell(0, column)->AsFormula()->Value().AsBoolean());
  }
  EXPECT_EQ(view->GetCell(0, 2)->AsFormula()->AsText(), u"=TRUE()");
  EXPECT_EQ(view->GetCell(0, 3)->AsFormula()->AsText(), u"=NOT(FALSE())");
}

TEST(TdxSpreadSheetODSReader, CurrencyCellsShowTheirOwnNumberStyle) {
  // The space and the currency symbol are part of the number style; the currency code on the cell
  // is not what gets displayed.
  const std::string styles =
      R"(<number:currency-style style:name="N"><number:number number:decimal-places="2" number:min-integer-digits="1" number:grouping="true"/><number:text> </number:text><number:currency-symbol>руб.</number:currency-symbol></number:currency-style>)"
      R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N"/>)";
  const std::string body =
      R"(<table:table table:name="S"><table:table-row>)"
      R"(<table:table-cell table:style-name="ce1" office:value-type="currency" office:currency="RUB" office:value="1234.5"/>)"
      R"(<table:table-cell office:value-type="currency" office:currency="USD" office:value="2"/>)"
      R"(</table:table-row></table:table>)";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart(styles, body)));
  TdxSpreadSheetCell* styled = Sheet(book)->GetCell(0, 0);
  ASSERT_NE(styled, nullptr);
  EXPECT_EQ(styled->DataType(), TdxSpreadSheetCellDataType::cdtCurrency);
  EXPECT_EQ(Utf8(styled->StyleHandle()->DataFormat()->FormatCode()), "#,##0.00 \"руб.\"");
  // Grouping, two decimals and the literal text of the style, applied to 1234.5.
  EXPECT_EQ(Utf8(styled->DisplayText()), "1,234.50 руб.");
  TdxSpreadSheetCell* plain = Sheet(book)->GetCell(0, 1);
  ASSERT_NE(plain, nullptr);
  // Without a cell style the currency value still gets a format, the built-in one with id 7.
  EXPECT_EQ(plain->StyleHandle()->DataFormat()->FormatCodeID(), 7);
}

TEST(TdxSpreadSheetODSReader, ContentStylesMayReuseNamesAndRepeatedCellsCarryTheirStyle) {
  // The same name "ce1" stands in both parts, with 20 points here and 30 in the content. The
  // content's own style has to win for the cells of the content.
  const std::string common =
      R"(<style:style style:name="ce1" style:family="table-cell"><style:text-properties fo:font-size="20pt"/></style:style>)";
  const std::string automatic =
      R"(<style:style style:name="ce1" style:family="table-cell"><style:text-properties fo:font-size="30pt"/></style:style>)"
      R"(<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="1in"/></style:style>)"
      R"(<style:style style:name="T1" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>)";
  // Row 0 holds two repeated cells, then a merged block over C and D, then a 5 in E. Row 1 has
  // four covered cells ahead of the 6, also in E. Rows 2 to 4 are one long empty styled run, and
  // row 5 holds the text with spans.
  const std::string body =
      R"(<table:table table:name="S"><table:table-column table:style-name="co1" table:default-cell-style-name="ce1"/>)"
      R"(<table:table-row><table:table-cell table:style-name="ce1" table:number-columns-repeated="2" )"
      R"(office:value-type="float" office:value="4"/><table:table-cell table:number-columns-spanned="2" )"
      R"(table:number-rows-spanned="2" office:value-type="string"><text:p>m</text:p></table:table-cell>)"
      R"(<table:covered-table-cell/><table:table-cell office:value-type="float" office:value="5"/></table:table-row>)"
      R"(<table:table-row><table:covered-table-cell table:number-columns-repeated="4"/>)"
      R"(<table:table-cell office:value-type="float" office:value="6"/></table:table-row>)"
      R"(<table:table-row table:number-rows-repeated="3"><table:table-cell table:style-name="ce1" )"
      R"(table:number-columns-repeated="1000"/></table:table-row>)"
      R"(<table:table-row><table:table-cell office:value-type="string"><text:p>a<text:span text:style-name="T1">B)"
      R"(<text:span text:style-name="none">C</text:span></text:span>d</text:p></table:table-cell></table:table-row></table:table>)";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart(automatic, body), StylesPart(common)));
  TdxSpreadSheetTableView* view = Sheet(book);
  for (int32_t column : {0, 1}) {
    ASSERT_NE(view->GetCell(0, column), nullptr) << column;
    EXPECT_EQ(view->GetCell(0, column)->AsFloat(), 4);
    EXPECT_EQ(view->GetCell(0, column)->StyleHandle()->Font()->Size, 30);
  }
  EXPECT_EQ(view->GetCell(0, 2)->AsString(), u"m");
  ASSERT_EQ(view->MergedCells().Count(), 1);
  // Columns 2 to 3 and rows 0 to 1. The covered cells take up their places, which the values 5 and
  // 6 in column 4 confirm.
  EXPECT_EQ(view->MergedCells().First()->Area(), (TRect{2, 0, 3, 1}));
  EXPECT_EQ(view->GetCell(0, 4)->AsFloat(), 5);
  EXPECT_EQ(view->GetCell(1, 4)->AsFloat(), 6);
  ASSERT_NE(view->Columns().GetItem(0), nullptr);
  EXPECT_EQ(view->Columns().GetItemSize(0), 96);
  // The column object carries the default cell style, so cells made later in that column start out
  // with it.
  EXPECT_EQ(view->Columns().GetItem(0)->StyleHandle()->Font()->Size, 30);
  // Spans of a style become runs of its font; a span of an unknown style keeps the font around it.
  auto* rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(view->GetCell(5, 0)->AsSharedString());
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->Value(), u"aBCd");
  // Positions count from 1 in "aBCd": the first run starts at 2 and covers "BC" in bold, as the
  // unknown inner style changes nothing, and the second starts at 4 and returns to the cell's own
  // font, shown by the null handle. The leading "a" needs no run.
  ASSERT_EQ(rich->Runs().Count(), 2);
  EXPECT_EQ(rich->Runs().Items(0).StartIndex(), 2);
  EXPECT_TRUE(rich->Runs().Items(0).FontHandle()->Style.Contains(TFontStyle::fsBold));
  EXPECT_EQ(rich->Runs().Items(1).StartIndex(), 4);
  EXPECT_EQ(rich->Runs().Items(1).FontHandle(), nullptr);
  // A long empty styled run styles its rows and makes no cells.
  for (int32_t row = 2; row < 5; ++row) {
    // The row object holds the style for the whole run; a cell for each column would mean 3000
    // cells without content.
    ASSERT_NE(view->Rows().GetItem(row), nullptr) << row;
    EXPECT_EQ(view->Rows().GetItem(row)->StyleHandle()->Font()->Size, 30);
    EXPECT_EQ(view->GetCell(row, 0), nullptr);
  }
}

TEST(TdxSpreadSheetODSReader, PageLayoutsAndMasterPagesBecomePrintSettings) {
  // pm1 sets nearly all that is checked, while pm2 says little, to show what a layout leaves at
  // its defaults.
  const std::string automatic =
      R"(<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" )"
      R"(style:print-orientation="landscape" fo:margin-top="1in" style:scale-to="85%" style:print="grid headers" )"
      R"(style:table-centering="both" style:print-page-order="ltr" style:first-page-number="3"/>)"
      R"(<style:header-style><style:header-footer-properties fo:min-height="0.5in"/></style:header-style></style:page-layout>)"
      R"(<style:page-layout style:name="pm2"><style:page-layout-properties style:table-centering="vertical" style:print="charts"/></style:page-layout>)";
  // Text straight inside a footer, with no region around it, belongs to the centre. footer-left is
  // the footer of the even pages.
  const std::string master =
      R"(<style:master-page style:name="Default" style:page-layout-name="pm1">)"
      R"(<style:header><style:region-left><text:p>Left</text:p></style:region-left><style:region-right><text:p>Page <text:page-number>1</text:page-number></text:p></style:region-right></style:header>)"
      R"(<style:footer><text:p>Odd</text:p></style:footer><style:footer-left><text:p>Even</text:p></style:footer-left>)"
      R"(</style:master-page><style:master-page style:name="Other" style:page-layout-name="pm2">)"
      R"(<style:header style:display="false"><text:p>Hidden</text:p></style:header></style:master-page>)";
  // The chain goes from the table style to the master page and from there to the page layout; a
  // sheet has no direct link to its layout.
  const std::string tableStyles =
      R"(<style:style style:name="ta1" style:family="table" style:master-page-name="Default"><style:table-properties table:display="true"/></style:style>)"
      R"(<style:style style:name="ta2" style:family="table" style:master-page-name="Other"><style:table-properties/></style:style>)";
  // Sheet A prints two separate ranges, divided by a blank. Sheet B prints whole columns, with the
  // sheet name given only once.
  const std::string body =
      R"(<table:table table:name="A" table:style-name="ta1" table:print-ranges="A.A1:A.D10 A.F2:A.G3"/>)"
      R"(<table:table table:name="B" table:style-name="ta2" table:print-ranges="$B.$B:.$C"/>)";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart(tableStyles, body), StylesPart("", automatic, master)));
  using TPage = TdxSpreadSheetTableViewOptionsPrintPage;
  TdxSpreadSheetTableViewOptionsPrint& a = Sheet(book, 0)->OptionsPrint();
  EXPECT_EQ(a.Page().Orientation(), TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  // 21 by 29.7 cm is A4, which has the paper id 9; the file itself gives only the measurements.
  EXPECT_EQ(a.Page().PaperSizeID(), 9);
  EXPECT_EQ(a.Page().Scale(), 85);
  EXPECT_EQ(a.Page().FirstPageNumber(), 3u);
  ASSERT_TRUE(a.Page().MarginsAssigned());
  EXPECT_DOUBLE_EQ(a.Page().Margin(TPage::mTop), 1);
  // Once a margin is given, the sides that the file leaves out read as zero and not as the default
  // margins.
  EXPECT_DOUBLE_EQ(a.Page().Margin(TPage::mLeft), 0);
  // The minimum height of the header style becomes the header margin, in inches.
  EXPECT_DOUBLE_EQ(a.Page().Margin(TPage::mHeader), 0.5);
  EXPECT_EQ(a.Source().GridLines(), TdxDefaultBoolean::bTrue);
  EXPECT_EQ(a.Source().Headers(), TdxDefaultBoolean::bTrue);
  EXPECT_EQ(a.Printing().HorizontalCentered, TdxDefaultBoolean::bTrue);
  EXPECT_EQ(a.Printing().VerticalCentered, TdxDefaultBoolean::bTrue);
  // Left to right means across the columns first and down the rows afterwards.
  EXPECT_EQ(a.Printing().PageOrder, TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown);
  EXPECT_EQ(Utf8(a.HeaderFooter().CommonHeader().LeftSection()), "Left");
  EXPECT_EQ(Utf8(a.HeaderFooter().CommonHeader().RightSection()), "Page 1");
  EXPECT_EQ(Utf8(a.HeaderFooter().CommonFooter().CenterSection()), "Odd");
  EXPECT_EQ(Utf8(a.HeaderFooter().EvenPagesFooter().CenterSection()), "Even");
  ASSERT_TRUE(a.Source().Area().Assigned());
  // The bounds of both ranges: A1:D10 reaches down to row index 9 and F2:G3 out to column index 6.
  EXPECT_EQ(a.Source().Area().Rect(), (TRect{0, 0, 6, 9}));
  ASSERT_EQ(a.Source().Area().Rects().size(), 2u);  // every range, not only their bounds
  EXPECT_EQ(a.Source().Area().Rects()[0], (TRect{0, 0, 3, 9}));
  EXPECT_EQ(a.Source().Area().Rects()[1], (TRect{5, 1, 6, 2}));

  TdxSpreadSheetTableViewOptionsPrint& b = Sheet(book, 1)->OptionsPrint();
  // A header with display set to false is not taken over, although it has text.
  EXPECT_FALSE(b.HeaderFooter().CommonHeader().Assigned());
  EXPECT_EQ(b.Printing().HorizontalCentered, TdxDefaultBoolean::bFalse);
  EXPECT_EQ(b.Printing().VerticalCentered, TdxDefaultBoolean::bTrue);
  // style:print lists what to print, so a list without "grid" turns the grid lines off explicitly.
  EXPECT_EQ(b.Source().GridLines(), TdxDefaultBoolean::bFalse);
  // No margin in the layout leaves them unassigned, in contrast to the zeros of the first sheet.
  EXPECT_FALSE(b.Page().MarginsAssigned());
  EXPECT_EQ(b.Page().Scale(), 100);
  // Column references have no rows, so the area is filled up from the first row to the last one of
  // the sheet.
  EXPECT_EQ(b.Source().Area().Rect(), (TRect{1, 0, 2, dxSpreadSheetMaxRowIndex}));
}

TEST(TdxSpreadSheetODSReader, ViewSettingsOfTheFirstView) {
  const std::string body = R"(<table:table table:name="Sheet1"/><table:table table:name="Sheet2"/>)";
  // Mode 2 is a frozen split, where the position counts columns or rows; with mode 1 it counts
  // pixels. The entries are matched to sheets by name and not by order, and one that names no
  // sheet is passed over.
  const std::string tables =
      R"(<config:config-item-map-entry config:name="Sheet2">)" + Item("HorizontalSplitMode", "2") +
      Item("VerticalSplitMode", "2") + Item("HorizontalSplitPosition", "2") +
      Item("VerticalSplitPosition", "1") + Item("ZoomValue", "150") + Item("ShowGrid", "false") +
      Item("CursorPositionX", "3") + Item("CursorPositionY", "7") + "</config:config-item-map-entry>" +
      // A split that is not frozen measures in pixels: no frozen panes.
      R"(<config:config-item-map-entry config:name="Sheet1">)" + Item("HorizontalSplitMode", "1") +
      Item("HorizontalSplitPosition", "300") + Item("ZoomValue", "x") + "</config:config-item-map-entry>" +
      R"(<config:config-item-map-entry config:name="Nowhere">)" + Item("ZoomValue", "50") +
      "</config:config-item-map-entry>";
  // The active table is written in another case than the sheet's name and must still be found.
  const std::string items = Item("ActiveTable", "sheet2") + Item("ShowZeroValues", "TRUE") +
                            Item("HasColumnRowHeaders", "0") + Item("ZoomValue", "70");
  TdxSpreadSheet book;
  // Set against what the file says, so the check at the end shows that the setting was really
  // read.
  book.OptionsView().SetZeroValues(false);
  LoadOds(book, Ods(ContentPart("", body), StylesPart(""), SettingsPart(tables, items)));
  TdxSpreadSheetTableView* second = Sheet(book, 1);
  EXPECT_EQ(book.ActiveSheetIndex(), 1);
  // Two frozen columns are given as the index of the last one, 1. One frozen row gives 0 in the
  // same way, and no frozen pane is -1.
  EXPECT_EQ(second->FrozenColumn(), 1);
  EXPECT_EQ(second->FrozenRow(), 0);
  EXPECT_EQ(second->Options().ZoomFactor(), 150);
  EXPECT_EQ(second->Options().GridLines(), TdxDefaultBoolean::bFalse);
  EXPECT_EQ(second->Selection().FocusedColumn(), 3);
  EXPECT_EQ(second->Selection().FocusedRow(), 7);
  TdxSpreadSheetTableView* first = Sheet(book, 0);
  EXPECT_EQ(first->FrozenColumn(), -1);
  // A zoom that is no number leaves 100; the zoom of 70 given for the whole view is not used in
  // its place.
  EXPECT_EQ(first->Options().ZoomFactor(), 100);
  EXPECT_TRUE(book.OptionsView().ZeroValues());
  EXPECT_FALSE(book.OptionsView().Headers());
}

}  // namespace odsstyletest

namespace odsformulatest {

using namespace odssupport;
using xlsxtest::Sheet;
using xlsxtest::Utf8;

TEST(TdxSpreadSheetODSFormula, ConvertsOpenFormulaTextToTheWorkbookSyntax) {
  const TdxSpreadSheetODSFormatSettings settings;
  // An empty result is how the conversion reports a text it cannot turn into a formula.
  struct TCase {
    const char* Text;
    const char* Result;  // empty: no formula
  };
  // Rules behind the cases: the prefix is required and must be in lower case; brackets and the
  // leading dot go away; a sheet name comes out in quotes; the row separator | inside an array
  // turns into a colon; the ! for an intersection turns into a blank, so blanks around it are
  // removed. References to other documents or beyond row 1048576 and column XFD give no formula.
  const TCase cases[] = {
      {"of:=SUM([.A1:.B2])", "=SUM(A1:B2)"},
      {"of:=SUM([.$A$1:.$B$2])", "=SUM($A$1:$B$2)"},
      {"oooc:=[.A1]+1", "=A1+1"},
      {"OF:=[.A1]", ""},
      {"SUM([.A1])", ""},
      {"of:=[$Sheet2.C3]", "='Sheet2'!C3"},
      {"of:=['My Sheet'.A1]", "='My Sheet'!A1"},
      {"of:=[$'It''s'.A1:.B2]", "='It''s'!A1:B2"},
      {"of:=[.A$5]*[.$B7]", "=A$5*$B7"},
      {"of:=SUM([.A:.A]) + SUM([.$3:.$4])", "=SUM(A:A) + SUM($3:$4)"},  // blanks typed stay
      {"of:=OR(0; 0;\n1)", "=OR(0; 0;\n1)"},
      {"of:=SUM([.A1:.B2] ! [.B1])", "=SUM(A1:B2 B1)"},  // but not where they would intersect
      {"of:=\t[.A1]\t+1", "=A1+1"},
      {"of:=IF([.A1]>0.5;\"a;[b]\";{1;2|3;4})", "=IF(A1>0.5;\"a;[b]\";{1;2:3;4})"},
      {"of:=IFERROR(1/0;#N/A)&#DIV/0!", "=IFERROR(1/0;#N/A)&#DIV/0!"},
      {"of:=COM.MICROSOFT.IFS([.A1]>1;2)", "=IFS(A1>1;2)"},
      {"of:=[.#REF!]+[$#REF!.A1]", "=#REF!+#REF!"},
      {"of:=['other.ods'#$Sheet1.A1]", ""},
      {"of:=[.A1", ""},
      {"of:=[.A1048577]", ""},
      {"of:=[.XFE1]", ""},
      {"of:=[$S1.A1:$S2.B2]", "='S1:S2'!A1:B2"},  // every sheet from S1 to S2
      {"of:=\"open", ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Utf8(TdxSpreadSheetODSFormula::Convert(platform::FromUtf8(c.Text), settings)), c.Result)
        << c.Text;
  String sheet;
  TRect area;
  // Both ends may name the sheet. The area is zero-based, so A1:D10 is columns 0 to 3 and rows 0
  // to 9.
  ASSERT_TRUE(TdxSpreadSheetODSFormula::ParseArea(u"Sheet1.A1:Sheet1.D10", sheet, area));
  EXPECT_EQ(sheet, u"Sheet1");
  EXPECT_EQ(area, (TRect{0, 0, 3, 9}));
  // A text with no cell address in it is refused.
  EXPECT_FALSE(TdxSpreadSheetODSFormula::ParseArea(u"nothing", sheet, area));
}

TEST(TdxSpreadSheetODSReader, FormulasNamesAndArraysResolveOnceEverySheetExists) {
  xlsxtest::TEngineInstalled engine;
  // The names come ahead of the tables they refer to, and formulas on "Data" point to "Later",
  // which follows it. The stored values of the formulas are mostly zero, so a correct number can
  // only come from calculation.
  const std::string body =
      R"(<table:named-expressions><table:named-range table:name="Total" table:base-cell-address="$Data.$A$1" )"
      R"(table:cell-range-address="$Data.$A$1:.$A$2"/><table:named-expression table:name="Twice" )"
      R"(table:expression="of:=[$Later.$A$1]*2"/><table:named-range table:name="__Anonymous_Sheet_DB__0" )"
      // LibreOffice writes an expression without the prefix of its syntax.
      R"(table:cell-range-address="$Data.$A$1"/><table:named-expression table:name="Rate" )"
      R"(table:expression="0.25"/><table:named-expression table:name="Scaled" table:expression="[$Later.$A$1]*rATE")"
      R"(/><table:named-range table:name="Unused" )"
      R"(table:cell-range-address="$Data.$A$1"/></table:named-expressions>)"
      R"(<table:table table:name="Data"><table:named-expressions><table:named-range table:name="Local" )"
      R"(table:cell-range-address="$Later.$A$1"/></table:named-expressions><table:table-row>)"
      R"(<table:table-cell office:value-type="float" office:value="2"/>)"
      R"(<table:table-cell table:formula="of:=[.A1]*3+[$Later.A1]" office:value-type="float" office:value="0"/>)"
      // Names written in another case than they were defined in read as the names.
      R"~(<table:table-cell table:formula="of:=SUM(total)" office:value-type="float" office:value="0"/>)~"
      R"(<table:table-cell table:formula="of:=Twice" office:value-type="float" office:value="0"/>)"
      R"(<table:table-cell table:formula="of:=Local" office:value-type="float" office:value="0"/>)"
      R"(<table:table-cell table:formula="of:=Scaled" office:value-type="float" office:value="0"/>)"
      // No prefix: the stored value stays, with a warning.
      R"~(<table:table-cell table:formula="SUM(A1)" office:value-type="float" office:value="42"/>)~"
      // A text the engine cannot read keeps its stored value too.
      R"(<table:table-cell table:formula="of:=SUM(;" office:value-type="string" office:string-value="kept"/>)"
      R"(<table:table-cell table:formula="of:=[.A1:.A1]*{1;2}" table:number-matrix-columns-spanned="2" )"
      R"(table:number-matrix-rows-spanned="1" office:value-type="float" office:value="2"/>)"
      R"(<table:table-cell office:value-type="float" office:value="4"/>)"
      R"(</table:table-row><table:table-row><table:table-cell office:value-type="string"><text:p>)"
      R"(<text:a xlink:href="#Later.A1">go</text:a></text:p></table:table-cell><table:table-cell )"
      R"(office:value-type="string"><text:p><text:a xlink:href="https://example.com/?a=1&amp;b=2">web</text:a>)"
      R"(</text:p></table:table-cell>)"
      R"(</table:table-row></table:table><table:table table:name="Later"><table:table-row>)"
      R"(<table:table-cell office:value-type="float" office:value="10"/></table:table-row></table:table>)";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart("", body)));
  TdxSpreadSheetTableView* view = Sheet(book);
  struct TCase {
    // A null Scope stands for a name of the whole workbook; otherwise it is the sheet that the
    // name belongs to.
    const char* Caption;
    TdxSpreadSheetTableView* Scope;
    const char* Reference;
  };
  ASSERT_NE(view->GetCell(0, 1)->AsFormula(), nullptr);
  EXPECT_EQ(Utf8(view->GetCell(0, 1)->AsFormula()->AsText()), "=A1*3+Later!A1");
  // 2 * 3 + 10, where the 10 stands on a sheet that is read after this cell.
  EXPECT_EQ(view->GetCell(0, 1)->AsFloat(), 16);
  ASSERT_NE(view->GetCell(0, 2)->AsFormula(), nullptr);
  // The name takes the spelling of its definition, not that of the formula.
  EXPECT_EQ(Utf8(view->GetCell(0, 2)->AsFormula()->AsText()), "=SUM(Total)");
  // Names refer to sheets read before and after their own.
  const TCase names[] = {{"Total", nullptr, "=Data!$A$1:$A$2"},
                         {"Twice", nullptr, "=Later!$A$1*2"},
                         {"Local", view, "=Later!$A$1"},
                         {"Rate", nullptr, "=0.25"},
                         {"Scaled", nullptr, "=Later!$A$1*Rate"}};
  for (const TCase& name : names) {
    TdxSpreadSheetDefinedName* defined =
        book.DefinedNames().GetItemByName(platform::FromUtf8(name.Caption), name.Scope);
    ASSERT_NE(defined, nullptr) << name.Caption;
    EXPECT_EQ(Utf8(defined->Reference()), name.Reference);
  }
  ASSERT_NE(view->GetCell(0, 5)->AsFormula(), nullptr);
  // 10 * 0.25: one name built on another, which the file writes as "rATE" and defines as "Rate".
  EXPECT_EQ(view->GetCell(0, 5)->AsFloat(), 2.5);
  EXPECT_EQ(view->GetCell(0, 6)->AsFormula(), nullptr);
  // The rejected formula costs only itself; its stored 42 is kept as a plain number.
  EXPECT_EQ(view->GetCell(0, 6)->AsFloat(), 42);
  EXPECT_EQ(view->GetCell(0, 7)->AsFormula(), nullptr);
  EXPECT_EQ(view->GetCell(0, 7)->AsString(), u"kept");
  TdxSpreadSheetFormula* array = view->GetCell(0, 8)->AsFormula();
  ASSERT_NE(array, nullptr);
  EXPECT_TRUE(array->IsArrayFormula());
  // The array takes up two columns, and its second cell holds 2 * 2 = 4. That cell is written in
  // the file as a plain value but belongs to the array.
  EXPECT_EQ(array->ArrayFormulaSize().cx, 2);
  EXPECT_EQ(view->GetCell(0, 9)->AsFloat(), 4);
  // LibreOffice keeps this kind of name for its own database ranges, so it must not show up among
  // the user's names.
  EXPECT_FALSE(book.DefinedNames().Contains(u"__Anonymous_Sheet_DB__0"));
  // Links to places in the workbook resolve once the sheet they name exists.
  ASSERT_EQ(view->Hyperlinks().Count(), 2);
  // A link that starts with # points into the document and turns into a reference formula; the web
  // address below stays a text.
  EXPECT_EQ(Utf8(view->Hyperlinks().Items(0)->Value()), "=Later!A1");
  EXPECT_EQ(view->Hyperlinks().Items(0)->Area(), (TRect{0, 1, 0, 1}));
  EXPECT_EQ(Utf8(view->Hyperlinks().Items(1)->Value()), "https://example.com/?a=1&b=2");
  EXPECT_EQ(view->GetCell(1, 0)->AsString(), u"go");

  // The same file with warnings reported: the formula without prefix is the first it meets.
  TdxSpreadSheet strict;
  platform::MemoryStream stream(Ods(ContentPart("", body)));
  // Uses the reader directly, because only then can its list of ignored messages be changed before
  // it starts. The stream has to outlive the reader's work.
  TdxSpreadSheetODSReader reader(&strict, stream);
  // With nothing ignored, the first warning is thrown as an exception instead of being collected.
  reader.IgnoreMessages = {};
  try {
    reader.ReadData();
    ADD_FAILURE() << "no warning";
  } catch (const EdxSpreadSheetReaderError& e) {
    // The message has to quote the formula, so that a user can find the place.
    EXPECT_NE(Utf8(e.Message()).find("SUM(A1)"), std::string::npos) << Utf8(e.Message());
  }
}

}  // namespace odsformulatest

namespace odsroundtriptest {

using namespace odssupport;
using odstest::Repeat;
using xlsxtest::Describe;
using xlsxtest::Utf8;

// A workbook with what an OpenDocument spreadsheet carries.
void FillWorkbook(TdxSpreadSheet& ABook) {
  // Clears the sheets a new workbook starts with, so "Data" gets index 0 and "Other sheet" index
  // 1. Both exist before any formula or name refers to them.
  ABook.ClearAll();
  auto* data = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Data"));
  auto* other = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Other sheet"));
  data->CreateCell(0, 0)->SetAsFloat(1.5);
  // The sum is not exactly 0.3 as a double, so it survives only if numbers are written with all
  // their digits.
  data->CreateCell(0, 1)->SetAsFloat(0.1 + 0.2);
  data->CreateCell(0, 2)->SetAsBoolean(true);
  // Has characters that XML must escape and one outside the Latin letters.
  data->CreateCell(0, 3)->SetAsString(u"plain & <text> \u0416");
  data->CreateCell(0, 4)->SetAsCurrency(12.3457);
  TdxSpreadSheetCell* date = data->CreateCell(1, 0);
  date->SetAsDateTime(45000);
  date->Style().DataFormat().SetFormatCode(u"dd.mm.yyyy");
  TdxSpreadSheetCell* fixed = data->CreateCell(1, 1);
  fixed->SetAsFloat(2.5);
  fixed->Style().DataFormat().SetFormatCode(u"0.00");

  // A text with more than one font, so runs within a string are part of the comparison too.
  sheettest::SetBoldTailString(ABook, data->CreateCell(2, 0), u"Liberation Sans");

  TdxSpreadSheetFormulaParser parser(&ABook);
  parser.ParseFormula(u"=A1*2+SUM(A1:B1)", data->CreateCell(3, 0));
  // The sheet name holds a blank and so needs its quotes both when written and when read.
  parser.ParseFormula(u"='Other sheet'!A1+1", data->CreateCell(3, 1));

  TdxSpreadSheetCellStyle& style = data->CreateCell(4, 0)->Style();
  data->GetCell(4, 0)->SetAsString(u"styled");
  sheettest::SetSampleCellStyle(style, u"Liberation Serif", TdxSpreadSheetCellBorderStyle::sscbsMediumDashed);
  // Replaces one border of the sample style, so the sides differ and a mix-up between them would
  // show.
  style.GetBorder(TcxBorder::bRight).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  TdxSpreadSheetCellStyle& indented = data->CreateCell(4, 1)->Style();
  data->GetCell(4, 1)->SetAsFloat(3);
  indented.SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahLeft);
  indented.SetAlignHorzIndent(12);
  indented.SetShrinkToFit(true);
  data->CreateCell(5, 1)->SetAsString(u"merged");
  // Columns 1 to 2 and rows 5 to 6, with the text in the top left cell of the area.
  data->MergedCells().Add(TRect{1, 5, 2, 6});

  data->Columns().CreateItem(1)->SetSize(120);
  data->Columns().CreateItem(2)->SetVisible(false);
  // A column with nothing but a style: no size, not hidden and no cell in it.
  data->Columns().CreateItem(4)->Style().Brush().SetBackgroundColor(0xCCCCCC);
  data->Rows().CreateItem(1)->SetSize(40);
  data->Rows().CreateItem(8)->SetVisible(false);
  data->FreezePanes(2, 1);
  data->Selection().Add(TRect{2, 4, 2, 4}, false, 2, 4);
  data->Options().SetZoomFactor(150);
  data->Options().SetGridLines(TdxDefaultBoolean::bFalse);
  TdxSpreadSheetTableViewOptionsPrint& print = data->OptionsPrint();
  print.Page().SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape);
  print.Page().SetScale(80);
  for (auto margin :
       {TdxSpreadSheetTableViewOptionsPrintPage::mLeft, TdxSpreadSheetTableViewOptionsPrintPage::mRight,
        TdxSpreadSheetTableViewOptionsPrintPage::mTop, TdxSpreadSheetTableViewOptionsPrintPage::mBottom})
    print.Page().SetMargin(margin, 0.75);
  print.HeaderFooter().CommonHeader().SetLeftSection(u"left");
  print.HeaderFooter().CommonHeader().SetCenterSection(u"center");
  print.HeaderFooter().CommonHeader().SetRightSection(u"right");
  print.Source().Area().SetRect(TRect{0, 0, 3, 9});

  other->CreateCell(0, 0)->SetAsFloat(5);
  other->OptionsProtection().SetProtected(true);
  // One name for the whole workbook and one that only the "Data" sheet sees, each pointing to
  // another sheet than the other.
  ABook.DefinedNames().Add(u"Total", u"=Data!$A$1:$B$1");
  ABook.DefinedNames().Add(u"Local", u"='Other sheet'!$A$1", data);
  // Set last, after the date cell: the stored serial 45000 stays the same and has to come back
  // unchanged under this system.
  ABook.OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dts1904);
  ABook.OptionsProtection().SetAllowChangeStructure(false);
  ABook.OptionsProtection().SetProtected(true);
  // The second sheet is made active, because the first would also be the result if the setting
  // were lost.
  ABook.SetActiveSheetIndex(1);
}

// What the description of a workbook leaves out: merged areas and names.
std::string DescribeMore(TdxSpreadSheet& ABook) {
  // Gives one line of merged areas for each sheet, in sheet order, followed by the names.
  std::string result;
  for (int32_t s = 0; s < ABook.SheetCount(); ++s)
    result += "merged " + sheettest::DescribeMerges(*sheettest::Sheet(ABook, s)) + "\n";
  return result + sheettest::DescribeNames(ABook);
}

TEST(TdxSpreadSheetODSReader, AWorkbookEmittedAndReadBackIsEqualModelToModel) {
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet book;
  FillWorkbook(book);
  // Taken before the file is written, so a change the emitter made to the workbook would show up
  // as a difference as well.
  const std::string before = Describe(book) + DescribeMore(book);
  TdxSpreadSheet loaded;
  LoadOds(loaded, TOdsEmitter(book).Emit());
  // The comparison is one of texts and sees just what the two descriptions print; a new property
  // has to be added there before this test can guard it.
  EXPECT_EQ(Describe(loaded) + DescribeMore(loaded), before);
}

TEST(TdxSpreadSheetODSReader, OneBadElementCostsOnlyItself) {
  xlsxtest::TEngineInstalled engine;
  // Puts together a height with no digits, a digit count beyond 32 bits, a map to a style that
  // does not exist, a style that is its own parent, a border with no line kind and a rotation that
  // is no number.
  const std::string automatic =
      R"(<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height=".cm"/></style:style>)"
      R"(<number:number-style style:name="N1"><number:number number:min-integer-digits="99999999999"/>)"
      R"(<style:map style:condition="value()&gt;=0" style:apply-style-name="Nowhere"/></number:number-style>)"
      R"(<style:style style:name="ce1" style:family="table-cell" style:data-style-name="N1" style:parent-style-name="ce1">)"
      R"(<style:table-cell-properties fo:border="thick" style:rotation-angle="nan"/></style:style>)"
      R"(<style:style style:name="ta1" style:family="table" style:master-page-name="Default"><style:table-properties/></style:style>)";
  const std::string master =
      R"(<style:master-page style:name="Default" style:page-layout-name="Missing"><style:header><text:p>)" +
      Repeat("<text:span>", 200) + "deep" + Repeat("</text:span>", 200) +
      "</text:p></style:header></style:master-page>";
  // The names include one defined twice, one with blanks and one whose expression breaks off. The
  // formula is nested 10,000 brackets deep, and the second cell has impossible spans. None of
  // these may stop the cells after them.
  const std::string body =
      R"(<table:named-expressions><table:named-range table:name="Twice" table:cell-range-address="$S.$A$1"/>)"
      R"(<table:named-range table:name="Twice" table:cell-range-address="$S.$A$2"/>)"
      R"(<table:named-range table:name="1 bad name" table:cell-range-address="$S.$A$2"/>)"
      R"(<table:named-expression table:name="Broken" table:expression="of:=[.A1"/></table:named-expressions>)"
      R"(<table:table table:name="S" table:style-name="ta1" table:print-ranges="garbage"><table:table-row table:style-name="ro1">)"
      R"(<table:table-cell table:style-name="ce1" table:formula="of:=)" +
      Repeat("(", 10000) + "1" + Repeat(")", 10000) +
      R"(" office:value-type="float" office:value="7"/><table:table-cell table:number-columns-spanned="99999999999" )"
      R"(table:number-rows-spanned="-3" office:value-type="float" office:value="8"/>)"
      R"(</table:table-row></table:table>)";
  // Values far out of range or not numeric. There are no split mode items, and the positions are
  // then taken as frozen panes.
  const std::string tables = R"(<config:config-item-map-entry config:name="S">)" +
                             Item("ZoomValue", "99999") + Item("HorizontalSplitPosition", "-5") +
                             Item("VerticalSplitPosition", "99999999999") + Item("CursorPositionX", "x") +
                             Item("CursorPositionY", "-1") + "</config:config-item-map-entry>";
  TdxSpreadSheet book;
  LoadOds(book, Ods(ContentPart(automatic, body), StylesPart("", "", master), SettingsPart(tables, "")));
  TdxSpreadSheetTableView* view = xlsxtest::Sheet(book);
  ASSERT_NE(view->GetCell(0, 0), nullptr);
  EXPECT_EQ(view->GetCell(0, 0)->AsFormula(), nullptr);
  // The formula is given up as too deep, and its stored value takes its place.
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 7);
  EXPECT_EQ(view->GetCell(0, 1)->AsFloat(), 8);
  EXPECT_EQ(view->Rows().GetItemSize(0), view->Rows().DefaultSize());
  // A zoom that is too large is brought down to the limit of 400, not dropped.
  EXPECT_EQ(view->Options().ZoomFactor(), 400);
  // A negative split means no frozen columns, while one that is too large stops at the last row of
  // the sheet.
  EXPECT_EQ(view->FrozenColumn(), -1);
  EXPECT_EQ(view->FrozenRow(), dxSpreadSheetMaxRowIndex);
  EXPECT_FALSE(view->OptionsPrint().Source().Area().Assigned());
  // Of two definitions with the same name one survives, and the name whose expression breaks off
  // is left out.
  EXPECT_TRUE(book.DefinedNames().Contains(u"Twice"));
  EXPECT_FALSE(book.DefinedNames().Contains(u"Broken"));
  // Beyond the nesting any producer writes, a header's text is cut off.
  EXPECT_EQ(Utf8(view->OptionsPrint().HeaderFooter().CommonHeader().CenterSection()), "");
}

TEST(TdxSpreadSheetODSReader, ProgressRisesToTheEndInFourStages) {
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet book;
  FillWorkbook(book);
  // Adds 1980 rows so that reading the content takes long enough to report progress in between.
  for (int32_t row = 20; row < 2000; ++row) xlsxtest::Sheet(book)->CreateCell(row, 0)->SetAsFloat(row);
  const std::vector<uint8_t> package = TOdsEmitter(book).Emit();
  std::vector<int32_t> seen;
  TdxSpreadSheet loaded;
  // Has to be set before the load, or the reports would be missed.
  loaded.OnProgress = [&](TdxCustomSpreadSheet&, int32_t APercent) { seen.push_back(APercent); };
  LoadOds(loaded, package);
  ASSERT_FALSE(seen.empty());
  // Equal neighbours are allowed; the progress must just not go backwards.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 100);
  // The rows of the content move it on, not only the ends of the stages.
  EXPECT_GT(std::count_if(seen.begin(), seen.end(),
                          [](int32_t APercent) { return APercent > 75 && APercent < 100; }),
            1);
}

TEST(TdxSpreadSheetODSReader, DamagedCopiesOfAWorkbookLoadOrKeepTheOpenOneWhole) {
  xlsxtest::TEngineInstalled engine;
  TdxSpreadSheet source;
  FillWorkbook(source);
  // The helper damages copies of the package and loads each one through the lambda.
  const sheettest::TDamagedInputCounts counts = sheettest::LoadDamagedPackages(
      TOdsEmitter(source).Emit(), 24, 40, 20260904,
      [](TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) { LoadOds(ABook, AData); });
  // Both counts must be above zero: if no copy loaded, or none failed, the damage would be too
  // heavy or too light to test anything.
  EXPECT_GT(counts.Loaded, 0);
  EXPECT_GT(counts.Failed, 0);
}

}  // namespace odsroundtriptest
