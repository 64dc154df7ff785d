#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/ODSReader.h"
#include "spreadsheet/formats/tests/XLSXTestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/TableItemGroups.h"

namespace odstest {

using xlsxtest::Describe;
using xlsxtest::Package;
using xlsxtest::Sheet;
using xlsxtest::Utf8;

const TdxSpreadSheetCustomFormat* ODS() {
  dxSpreadSheetRegisterODSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetODSFormat>();
}

const char* const kSpreadSheetType = "application/vnd.oasis.opendocument.spreadsheet";

// The usual prefixes; the tests that need others write their own root.
std::string Content(const std::string& ASpreadSheet) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>)"
         R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
         R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
         R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.3">)"
         R"(<office:automatic-styles/><office:body><office:spreadsheet>)" +
         ASpreadSheet + "</office:spreadsheet></office:body></office:document-content>";
}

std::string Styles() {
  return R"(<office:document-styles xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"/>)";
}

std::vector<uint8_t> OdsPackage(const std::string& AContent, const std::string& AMimeType = kSpreadSheetType,
                                bool AWithStyles = true) {
  std::vector<std::pair<std::string, std::string>> parts{{"mimetype", AMimeType}};
  if (AWithStyles) parts.emplace_back("styles.xml", Styles());
  parts.emplace_back("content.xml", AContent);
  return Package(parts);
}

std::vector<uint8_t> OneSheet(const std::string& ARows) {
  return OdsPackage(Content(R"(<table:table table:name="Data">)" + ARows + "</table:table>"));
}

void Load(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, ODS());
}

bool CanRead(const TdxSpreadSheetCustomFormat* AFormat, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  stream.SetPosition(3);
  const bool result = AFormat->CanReadFromStream(stream);
  EXPECT_EQ(stream.Position(), 3);
  return result;
}

std::string Repeat(const std::string& AText, int ACount) {
  std::string result;
  for (int i = 0; i < ACount; ++i) result += AText;
  return result;
}

String LoadError(const std::vector<uint8_t>& AData) {
  TdxSpreadSheet book;
  try {
    Load(book, AData);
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
  std::vector<uint8_t> lineFeed{'x', 'y', 'z'};
  const std::vector<uint8_t> lf = OdsPackage(body, std::string(kSpreadSheetType) + "\n");
  lineFeed.insert(lineFeed.end(), lf.begin(), lf.end());
  EXPECT_FALSE(CanRead(ODS(), lineFeed));
  EXPECT_FALSE(CanRead(ODS(), std::vector<uint8_t>(40, 'a')));

  EXPECT_EQ(Utf8(LoadError(lf)), "Unsupported document type");
  EXPECT_EQ(Utf8(LoadError(OdsPackage(body, "application/vnd.oasis.opendocument.text"))),
            "Unsupported document type");
  EXPECT_EQ(Utf8(LoadError(OdsPackage(body, kSpreadSheetType, false))),
            "File \"styles.xml\" cannot be found in the package");
  EXPECT_EQ(Utf8(LoadError(Package({{"styles.xml", Styles()}, {"content.xml", body}}))),
            "File \"mimetype\" cannot be found in the package");

  TdxSpreadSheet book;
  Load(book, templData);
  EXPECT_EQ(book.SheetCount(), 1);

  TdxSpreadSheetCustomFormatClass found = nullptr;
  ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(u"C:\\data\\Book.ODS", found));
  EXPECT_EQ(found, ODS());
  ASSERT_TRUE(dxSpreadSheetFormatsRepository().Find(u"plan.ots", found));
  EXPECT_EQ(found, dxSpreadSheetFormat<TdxSpreadSheetOTSFormat>());
  EXPECT_EQ(Utf8(ODS()->GetDescription()), "OpenDocument SpreadSheet");
  EXPECT_EQ(ODS()->GetWriter(), nullptr);
}

TEST(TdxSpreadSheetODSReader, TypedCellValues) {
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
  Load(book, OneSheet(row));
  TdxSpreadSheetTableView* view = Sheet(book);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption(), u"Data");
  auto cell = [&](int32_t AColumn) {
    TdxSpreadSheetCell* result = view->GetCell(0, AColumn);
    EXPECT_NE(result, nullptr) << "column " << AColumn;
    return result;
  };
  EXPECT_EQ(cell(0)->AsFloat(), 1.25);
  EXPECT_EQ(cell(1)->AsFloat(), 0.25);
  EXPECT_EQ(cell(2)->DataType(), TdxSpreadSheetCellDataType::cdtCurrency);
  EXPECT_DOUBLE_EQ(cell(2)->AsCurrency(), 12.3457);
  EXPECT_EQ(cell(3)->DataType(), TdxSpreadSheetCellDataType::cdtDateTime);
  EXPECT_EQ(cell(3)->AsFloat(), 43890);
  EXPECT_DOUBLE_EQ(cell(4)->AsFloat(), 43890.75);
  EXPECT_NEAR(cell(5)->AsFloat(), 36.5 / 24, 1e-12);
  // The day of a duration counts: one day and two hours are 26 hours.
  EXPECT_NEAR(cell(6)->AsFloat(), 26.0 / 24, 1e-12);
  EXPECT_TRUE(cell(7)->AsBoolean());
  EXPECT_EQ(cell(8)->DataType(), TdxSpreadSheetCellDataType::cdtBoolean);
  EXPECT_FALSE(cell(8)->AsBoolean());
  EXPECT_EQ(cell(9)->AsString(), u"attr");
  EXPECT_EQ(cell(10)->AsString(), u"a\r\nb");
  EXPECT_EQ(cell(11)->AsString(), u"AB   x\ty\r\nz");
  EXPECT_EQ(cell(12)->AsString(), u"see there");
}

TEST(TdxSpreadSheetODSReader, The1904DateSystemMovesDateSerials) {
  const std::string cells =
      R"(<table:table table:name="D"><table:table-row><table:table-cell office:value-type="date" )"
      R"(office:date-value="2020-02-29"/></table:table-row></table:table>)";
  TdxSpreadSheet book;
  Load(book,
       OdsPackage(Content(R"(<table:calculation-settings><table:null-date table:date-value="1904-01-01"/>)"
                          R"(</table:calculation-settings>)" +
                          cells)));
  EXPECT_EQ(book.OptionsView().ActualDateTimeSystem(), TdxSpreadSheetDateTimeSystem::dts1904);
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 43890 - 1462);
}

TEST(TdxSpreadSheetODSReader, BadValuesKeepTheStoredTextAndTheLoadGoesOn) {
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
  Load(book, OneSheet(row));
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->AsString(), u"13/2020");
  EXPECT_EQ(view->GetCell(0, 1)->AsString(), u"1,5");
  EXPECT_EQ(view->GetCell(0, 2), nullptr);
  EXPECT_EQ(view->GetCell(0, 3)->AsFloat(), 0);
  EXPECT_EQ(view->GetCell(0, 4)->AsFloat(), 2);
}

TEST(TdxSpreadSheetODSReader, CellsAndRowsLandInTheColumnsAndRowsTheFileGivesThem) {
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
  Load(book, OneSheet(rows));
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 1);
  EXPECT_EQ(view->GetCell(0, 1)->AsString(), u"r");
  EXPECT_EQ(view->GetCell(0, 2)->AsString(), u"r");
  EXPECT_EQ(view->GetCell(0, 3), nullptr);
  EXPECT_EQ(view->GetCell(1, 0)->AsFloat(), 2);
  EXPECT_EQ(view->GetCell(1, 1), nullptr);
  EXPECT_EQ(view->GetCell(1, 2)->AsFloat(), 3);
  EXPECT_EQ(view->GetCell(1, 5)->AsFloat(), 4);
  for (int32_t r = 2; r < 5; ++r) {
    EXPECT_EQ(view->GetCell(r, 0), nullptr);
    ASSERT_NE(view->GetCell(r, 1), nullptr) << r;
    EXPECT_EQ(view->GetCell(r, 1)->AsFloat(), 5);
  }
  for (int32_t r = 5; r < 15; ++r) {
    ASSERT_NE(view->Rows().GetItem(r), nullptr) << r;
    EXPECT_FALSE(view->Rows().GetItem(r)->Visible());
  }
  EXPECT_EQ(view->Rows().GetItem(15), nullptr);  // a visible empty row makes no row object
  EXPECT_EQ(view->GetCell(16, 0)->AsFloat(), 6);
  EXPECT_EQ(view->Columns().GetItem(999), nullptr);
  for (int32_t c = 1000; c < 1003; ++c) {
    ASSERT_NE(view->Columns().GetItem(c), nullptr) << c;
    EXPECT_FALSE(view->Columns().GetItem(c)->Visible());
  }
  EXPECT_EQ(view->Columns().GetItem(1003), nullptr);
}

TEST(TdxSpreadSheetODSReader, NamesAreMatchedByNamespaceNotByPrefix) {
  const std::string other =
      R"(<o:document-content xmlns:o="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
      R"(xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:p="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
      R"(<o:body><o:spreadsheet><t:table t:name="Mine"><t:table-row><t:table-cell o:value-type="string">)"
      R"(<p:p>hi</p:p></t:table-cell></t:table-row></t:table></o:spreadsheet></o:body></o:document-content>)";
  TdxSpreadSheet book;
  Load(book, OdsPackage(other));
  ASSERT_EQ(book.SheetCount(), 1);
  EXPECT_EQ(Sheet(book)->Caption(), u"Mine");
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsString(), u"hi");

  // The usual prefixes bound to other namespaces are other elements.
  const std::string foreign =
      R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
      R"(xmlns:table="urn:example:table"><office:body><office:spreadsheet><table:table table:name="X"/>)"
      R"(</office:spreadsheet></office:body></office:document-content>)";
  TdxSpreadSheet other2;
  const int32_t before = other2.SheetCount();
  Load(other2, OdsPackage(foreign));
  EXPECT_LE(other2.SheetCount(), before);
  EXPECT_EQ(other2.GetSheetByName(u"X"), nullptr);
}

TEST(TdxSpreadSheetODSReader, SheetsInOrderLinkedTablesSkippedNamesKeptApart) {
  const std::string body =
      R"(<table:table table:name="One"/>)"
      R"(<table:table table:name="Linked"><table:table-source xlink:href="other.ods" )"
      R"(xmlns:xlink="http://www.w3.org/1999/xlink"/><table:table-row><table:table-cell )"
      R"(office:value-type="float" office:value="1"/></table:table-row></table:table>)"
      R"(<table:table table:name="Two"/><table:table table:name="One"/>)";
  TdxSpreadSheet book;
  Load(book, OdsPackage(Content(body)));
  ASSERT_EQ(book.SheetCount(), 3);
  EXPECT_EQ(Sheet(book, 0)->Caption(), u"One");
  EXPECT_EQ(Sheet(book, 1)->Caption(), u"Two");
  EXPECT_EQ(Sheet(book, 2)->Caption(), u"One (2)");
}

TEST(TdxSpreadSheetODSReader, HugeRepeatCountsStayWithinTheSheetAndTheBudget) {
  const std::string rows =
      R"(<table:table-column table:number-columns-repeated="2147483648" table:visibility="collapse"/>)"
      R"(<table:table-row table:number-rows-repeated="2000000000"><table:table-cell )"
      R"(table:number-columns-repeated="2147483648" office:value-type="float" office:value="7"/></table:table-row>)"
      R"(<table:table-row><table:table-cell office:value-type="float" office:value="8"/></table:table-row>)";
  int64_t& limit = TdxSpreadSheetODSReader::RepeatedCellLimit();
  const int64_t saved = limit;
  limit = 5 * dxSpreadSheetMaxColumnCount + 100;
  TdxSpreadSheet book;
  Load(book, OneSheet(rows));
  limit = saved;
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 7);
  EXPECT_EQ(view->GetCell(0, dxSpreadSheetMaxColumnIndex)->AsFloat(), 7);
  // The repeats stop at the budget of repeated cells, and the sheet has no room for more rows.
  EXPECT_NE(view->GetCell(5, 5), nullptr);
  EXPECT_EQ(view->GetCell(6, 5), nullptr);
  EXPECT_EQ(view->GetCell(static_cast<int32_t>(dxSpreadSheetMaxRowIndex), 0), nullptr);
  EXPECT_FALSE(view->Columns().GetItem(dxSpreadSheetMaxColumnIndex)->Visible());
}

TEST(TdxSpreadSheetODSReader, HostilePackagesGiveAClearErrorAndLeaveTheWorkbookAsItWas) {
  const std::vector<uint8_t> valid = OneSheet(
      R"(<table:table-row><table:table-cell office:value-type="float" office:value="1"/></table:table-row>)");
  std::vector<uint8_t> truncatedZip(valid.begin(),
                                    valid.begin() + static_cast<std::ptrdiff_t>(valid.size() / 2));
  const std::string content = Content(R"(<table:table table:name="T"><table:table-row>)");
  std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE office:document-content [<!ENTITY l0 "lol">)";
  for (int i = 1; i < 10; ++i)
    laughs +=
        "<!ENTITY l" + std::to_string(i) + " \"" + Repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
  laughs += "]>" + Content(R"(<table:table table:name="T"><table:table-row><table:table-cell )"
                           R"(office:value-type="string"><text:p>&l9;</text:p></table:table-cell>)"
                           R"(</table:table-row></table:table>)")
                       .substr(std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)").size());
  struct TCase {
    const char* Name;
    std::vector<uint8_t> Data;
    const char* Message;  // empty: any message
  };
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
  for (const TCase& bad : cases) {
    SCOPED_TRACE(bad.Name);
    TdxSpreadSheet book;
    Sheet(book)->CreateCell(0, 0)->SetAsString(u"keep me");
    const std::string before = Describe(book);
    try {
      Load(book, bad.Data);
      ADD_FAILURE() << "the package was accepted";
    } catch (const EdxSpreadSheetError& e) {
      if (bad.Message[0] != 0) {
        EXPECT_EQ(Utf8(e.Message()), bad.Message);
      }
      EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_EQ(Describe(book), before);
  }
}

// Content with automatic styles ahead of the body, the way the files carry them.
std::string StyledContent(const std::string& AStyles, const std::string& ASpreadSheet) {
  std::string result = Content(ASpreadSheet);
  const std::string empty = "<office:automatic-styles/>";
  result.replace(result.find(empty), empty.size(),
                 R"(<office:automatic-styles xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" )"
                 R"(xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0">)" +
                     AStyles + "</office:automatic-styles>");
  return result;
}

TEST(TdxSpreadSheetODSReader, RowColumnAndSheetStylesSizeHideAndProtect) {
  const std::string styles =
      R"(<style:style style:name="co1" style:family="table-column"><style:table-column-properties style:column-width="2.5cm"/></style:style>)"
      R"(<style:style style:name="co2" style:family="table-column"><style:table-column-properties style:column-width="wide"/></style:style>)"
      R"(<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.178in" style:use-optimal-row-height="false"/></style:style>)"
      R"(<style:style style:name="ro2" style:family="table-row"><style:table-row-properties style:row-height="1cm"/></style:style>)"
      R"(<style:style style:name="ro3" style:family="table-row"><style:table-row-properties style:row-height="0.5in" style:use-optimal-row-height="true"/></style:style>)"
      // A later style of a name replaces the earlier one.
      R"(<style:style style:name="ro4" style:family="table-row"><style:table-row-properties style:row-height="5cm"/></style:style>)"
      R"(<style:style style:name="ro4" style:family="table-row"><style:table-row-properties style:row-height="2in"/></style:style>)"
      R"(<style:style style:name="ta1" style:family="table"><style:table-properties table:display="true"/></style:style>)"
      R"(<style:style style:name="ta2" style:family="table"><style:table-properties table:display="false"/></style:style>)";
  const std::string body =
      R"(<table:table table:name="Shown" table:style-name="ta1" table:protected="true">)"
      R"(<table:table-column table:style-name="co2"/><table:table-column table:style-name="co1" table:number-columns-repeated="2"/>)"
      R"(<table:table-row table:style-name="ro1"><table:table-cell office:value-type="float" office:value="1"/></table:table-row>)"
      R"(<table:table-row table:style-name="ro2" table:number-rows-repeated="2"/>)"
      R"(<table:table-row table:style-name="ro3" table:number-rows-repeated="1048000"/>)"
      R"(<table:table-row table:style-name="ro4"/>)"
      R"(</table:table><table:table table:name="Hidden" table:style-name="ta2"/>)";
  TdxSpreadSheet book;
  Load(book, OdsPackage(StyledContent(styles, body)));
  ASSERT_EQ(book.SheetCount(), 2);
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_TRUE(view->Visible());
  EXPECT_TRUE(view->OptionsProtection().Protected());
  EXPECT_FALSE(Sheet(book, 1)->Visible());
  EXPECT_FALSE(Sheet(book, 1)->OptionsProtection().Protected());
  // A malformed width keeps the default (the cell in the column may have made its object).
  if (TdxSpreadSheetTableItem* first = view->Columns().GetItem(0)) {
    EXPECT_EQ(first->Size(), view->Columns().DefaultSize());
  }
  ASSERT_NE(view->Columns().GetItem(2), nullptr);
  EXPECT_EQ(view->Columns().GetItem(1)->Size(), 94);
  EXPECT_EQ(view->Columns().GetItem(2)->Size(), 94);
  EXPECT_EQ(view->Rows().GetItem(0)->Size(), 17);
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 1);
  EXPECT_EQ(view->Rows().GetItem(1)->Size(), 38);
  EXPECT_EQ(view->Rows().GetItem(2)->Size(), 38);
  // Optimal heights are the default: no row objects for the long block.
  EXPECT_EQ(view->Rows().GetItem(3), nullptr);
  EXPECT_EQ(view->Rows().GetItem(1048002), nullptr);
  ASSERT_NE(view->Rows().GetItem(1048003), nullptr);
  EXPECT_EQ(view->Rows().GetItem(1048003)->Size(), 192);
}

TEST(TdxSpreadSheetODSReader, RowAndColumnGroupsCoverWhatWasReadInsideThem) {
  const std::string row = R"(<table:table-row><table:table-cell/></table:table-row>)";
  const std::string body =
      R"(<table:table table:name="G"><table:table-column/>)"
      R"(<table:table-column-group><table:table-column table:number-columns-repeated="3"/></table:table-column-group>)"
      R"(<table:table-column-group/>)" +
      row + R"(<table:table-row-group>)" + row + R"(<table:table-row-group>)" + row + row +
      R"(</table:table-row-group><table:table-header-rows>)" + row +
      R"(</table:table-header-rows></table:table-row-group>)" + row + "</table:table>";
  TdxSpreadSheet book;
  Load(book, OdsPackage(Content(body)));
  EXPECT_FALSE(book.OptionsProtection().Protected());
  TdxSpreadSheetTableView* view = Sheet(book);
  TdxSpreadSheetTableItemGroups& columns = view->Columns().Groups();
  ASSERT_EQ(columns.Count(), 1);  // the empty group is dropped
  EXPECT_EQ(columns.Items(0)->StartIndex(), 1);
  EXPECT_EQ(columns.Items(0)->FinishIndex(), 3);
  TdxSpreadSheetTableItemGroups& rows = view->Rows().Groups();
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.Items(0)->StartIndex(), 1);
  EXPECT_EQ(rows.Items(0)->FinishIndex(), 4);
  ASSERT_EQ(rows.Items(0)->Count(), 1);
  EXPECT_EQ(rows.Items(0)->Items(0)->StartIndex(), 2);
  EXPECT_EQ(rows.Items(0)->Items(0)->FinishIndex(), 3);

  TdxSpreadSheet locked;
  Load(locked, OdsPackage(Content("").replace(Content("").find("<office:spreadsheet>"), 20,
                                              R"(<office:spreadsheet table:structure-protected="true">)")));
  EXPECT_TRUE(locked.OptionsProtection().Protected());
  EXPECT_FALSE(locked.OptionsProtection().ActualAllowChangeStructure());
}

TEST(TdxSpreadSheetODSReader, AZipBombStopsAtTheSizeCap) {
  platform::ZipLimits& limits = TdxSpreadSheetCustomPackedReader::PackageLimits();
  const platform::ZipLimits saved = limits;
  limits.MaxEntrySize = 1 << 20;
  // A few kilobytes that inflate to 8 MiB of well-formed XML.
  const std::vector<uint8_t> bomb = OdsPackage(Content(std::string(8 << 20, ' ')));
  EXPECT_LT(bomb.size(), 100000u);
  TdxSpreadSheet book;
  Sheet(book)->CreateCell(0, 0)->SetAsString(u"keep me");
  const std::string before = Describe(book);
  EXPECT_THROW(Load(book, bomb), EdxSpreadSheetReaderError);
  limits = saved;
  EXPECT_EQ(Describe(book), before);
}

TEST(TdxSpreadSheetODSReader, NestedSpansAreFlattened) {
  const std::string cell = R"(<table:table-row><table:table-cell office:value-type="string"><text:p>)" +
                           Repeat("<text:span>", 100) + "deep" + Repeat("</text:span>", 100) +
                           "</text:p></table:table-cell></table:table-row>";
  TdxSpreadSheet book;
  Load(book, OneSheet(cell));
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsString(), u"deep");
}

TEST(TdxSpreadSheetODSReader, DurationsAndDates) {
  struct TCase {
    const char* Text;
    bool Valid;
    double Days;
  };
  const TCase durations[] = {
      {"PT36H30M", true, 36.5 / 24}, {"P1DT2H", true, 26.0 / 24}, {"PT0.5S", true, 0.5 / 86400},
      {"-PT12H", true, -0.5},        {"P1Y2M", true, 0},          {"PT", false, 0},
      {"36:30", false, 0},           {"PT5X", false, 0}};
  for (const TCase& c : durations) {
    double days = -1;
    EXPECT_EQ(dxODSStringToTime(c.Text, days), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_NEAR(days, c.Days, 1e-12) << c.Text;
    }
  }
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
      EXPECT_NEAR(value, c.Days, 1e-9) << c.Text;
    }
  }
}

}  // namespace odstest
