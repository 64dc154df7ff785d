/*
 * Feeds the XLSX reader packages built in memory, some hand-written, some saved from a workbook
 * and then damaged, and checks both what arrives in the workbook and what a refused load leaves
 * behind. XML fragments are wrapped by SheetPackage, or listed as name and text pairs for Package,
 * and the resulting bytes go through Load into a TdxSpreadSheet whose cells, styles and layout are
 * then inspected. Refusal tests take a Describe snapshot before the load and compare it
 * afterwards. The zip limits are shared by all loads, so the test that lowers them has to put them
 * back. The random damage comes from fixed seeds, so a failing round comes up again on the next
 * run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/formats/PackedFormat.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/testing/WorkbookLoadSupport.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;

namespace {

// Appends AText ACount times; a count of zero or less gives an empty string. Repeat("&l0;", 10)
// gives 40 characters holding ten entity references.
std::string Repeat(const std::string& AText, int ACount) {
  std::string result;
  for (int i = 0; i < ACount; ++i) result += AText;
  return result;
}

// A workbook with content of its own, to see that a failed load leaves it as it was.
void FillSample(TdxSpreadSheet& ABook) {
  // Indexes are zero-based, row first, so this fills A1 with text and the next line fills C4 with
  // a number. Several packages in these tests write to A1, so a load that failed after storing a
  // cell there would show up as a lost "keep me".
  Sheet(ABook)->CreateCell(0, 0)->SetAsString(u"keep me");
  Sheet(ABook)->CreateCell(3, 2)->SetAsFloat(42);
}

// One row of the refusal table. Name and Message point at string literals and are not owned, while
// Data holds its own copy of the bytes. Message must never be null, because the loop reads its
// first character to decide whether the wording is compared.
struct TBadPackage {
  const char* Name;
  std::vector<uint8_t> Data;
  const char16_t* Message;  // empty: any message
};

}  // namespace

// Runs every case through the same loader, which notes the error text and throws on, so that
// LoadDamagedInputAndCheck still sees the failure and reports it by returning false.
TEST(TdxSpreadSheetXLSXReader, BadPackagesGiveAClearErrorAndLeaveTheWorkbookAsItWas) {
  TdxSpreadSheet good;
  Sheet(good)->CreateCell(0, 0)->SetAsFloat(1);
  const std::vector<uint8_t> valid = Save(good);
  // A zip archive keeps its directory of entries at the end. Cutting the file to two thirds loses
  // that directory, so the package is refused as an unknown document type and not as a workbook
  // with a bad part.
  std::vector<uint8_t> truncated(valid.begin(),
                                 valid.begin() + static_cast<std::ptrdiff_t>(valid.size() * 2 / 3));

  // Nested entities: l0 is the three letters "lol" and each later level names the one before it
  // ten times. Level l9 would therefore expand to 3 * 10^9 characters, although the declarations
  // take well under a kilobyte.
  std::string laughs = "<!DOCTYPE worksheet [<!ENTITY l0 \"lol\">";
  for (int i = 1; i < 10; ++i)
    laughs +=
        "<!ENTITY l" + std::to_string(i) + " \"" + Repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
  laughs += "]>";
  // The parts are spelled out here because a DOCTYPE has to stand before the root element, while
  // SheetPackage is given only the content that goes inside the worksheet. The single cell refers
  // to l9, which is what would set off the whole expansion.
  std::vector<std::pair<std::string, std::string>> entityParts{
      {"_rels/.rels", RootRels()},
      {"xl/workbook.xml",
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="A" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
      {"xl/worksheets/sheet1.xml",
       laughs +
           R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&l9;</t></is></c></row></sheetData></worksheet>)"}};

  // The names run from a0 to a49999 and are all different. A repeated attribute name is an XML
  // error in itself and would be refused for that reason, not for the number of attributes.
  std::string attributes;
  for (int i = 0; i < 50000; ++i) attributes += " a" + std::to_string(i) + "=\"\"";
  // The grid ends at column XFD and row 1048576, so XFE and 1048577 are the first values outside
  // it. The shared string case asks for index 5 in a package given no strings. The deep nesting is
  // well-formed, so its refusal has to come from the depth. Where Message is empty the wording is
  // left open, but an error is still required.
  const std::vector<TBadPackage> cases{
      {"truncated package", truncated, u"Unsupported document type"},
      {"not a package", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ',',
                                             ' ', 'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p', '!', '!'},
       u"Unsupported document type"},
      {"no workbook part", Package({{"a.xml", "<a/>"}}), u"Unsupported document type"},
      {"entity expansion", Package(entityParts), u""},
      {"nested 100,000 deep",
       SheetPackage("<sheetData>" + Repeat("<x>", 100000) + Repeat("</x>", 100000) + "</sheetData>"), u""},
      {"dimension past the grid", SheetPackage(R"(<dimension ref="A1:XFE1048577"/><sheetData/>)"),
       u"The \"A1:XFE1048577\" cells reference is invalid"},
      {"row index past the grid",
       SheetPackage(R"(<sheetData><row r="1048577"><c r="A1048577"><v>1</v></c></row></sheetData>)"),
       u"The \"1048577\" row index is invalid"},
      {"column past the grid",
       SheetPackage(R"(<sheetData><row r="1"><c r="XFE1"><v>1</v></c></row></sheetData>)"),
       u"The \"XFE1\" column index is invalid"},
      {"shared string out of range",
       SheetPackage(R"(<sheetData><row r="1"><c r="A1" t="s"><v>5</v></c></row></sheetData>)"),
       u"The \"5\" shared string index is invalid"},
      {"malformed sheet", SheetPackage("<sheetData><row></sheetData>"), u""},
      {"an element of 50,000 attributes",
       SheetPackage("<sheetData><row r=\"1\"" + attributes + "/></sheetData>"),
       u"Invalid XML: an element has more than 4096 attributes (line 1)"},
  };
  TEngineInstalled engine;
  for (const TBadPackage& bad : cases) {
    SCOPED_TRACE(bad.Name);
    // Declared inside the loop so that each case starts with an empty text and cannot pass on the
    // message of the case before.
    String message;
    // The catch only records the text and rethrows; swallowing the error here would make a refused
    // package look like a loaded one. An exception of an unrelated type would skip the catch,
    // leave the message empty and fail the last check of the loop.
    EXPECT_FALSE(sheettest::LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) {
      try {
        Load(ABook, bad.Data);
      } catch (const EdxSpreadSheetError& e) {
        message = e.Message();
        throw;
      }
    })) << "the package was accepted";
    if (bad.Message[0] != 0) {
      EXPECT_EQ(Utf8(message), Utf8(bad.Message));
    }
    EXPECT_FALSE(message.empty());
  }
}

// The area covers 1048576 * 16384 cells, about 17 * 10^9, against a limit of 1000000. It must be
// judged from the "ref" text alone, since creating the cells first would exhaust memory long
// before an error could be raised.
TEST(TdxSpreadSheetXLSXReader, AnArrayFormulaOverTheWholeGridIsRefusedBeforeAnyCellIsMade) {
  TEngineInstalled engine;
  TdxSpreadSheet book;
  FillSample(book);
  // Taken after the sample cells are in place and before the load, so that the comparison below
  // notices both lost and added content.
  const std::string before = Describe(book);
  EXPECT_THROW_MESSAGE(
      Load(book, SheetPackage(R"(<sheetData><row r="1"><c r="A1"><f t="array" ref="A1:XFD1048576">1</f>)"
                              R"(<v>1</v></c></row></sheetData>)")),
      EdxSpreadSheetReaderError,
      u"The \"A1:XFD1048576\" area of an array formula holds more than 1000000 cells");
  EXPECT_EQ(Describe(book), before);
  // An area within the limit is an array formula as before.
  Load(book, SheetPackage(R"(<sheetData><row r="1"><c r="A1"><f t="array" ref="A1:B2">1</f>)"
                          R"(<v>1</v></c></row></sheetData>)"));
  // An assertion that ends the test, because the next line follows the pointer from AsFormula.
  // This load goes into the same workbook that refused the last one, so it also shows that the
  // refusal left the workbook usable.
  ASSERT_TRUE(Sheet(book)->GetCell(0, 0)->IsFormula());
  // The area is zero-based and its right and bottom edges are included, so A1:B2 comes out as 0,
  // 0, 1, 1.
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsFormula()->ArrayFormulaArea(), (TRect{0, 0, 1, 1}));
}

TEST(TdxSpreadSheetXLSXReader, AZipBombStopsAtTheSizeCap) {
  // This is a reference to the limits that the reader itself uses, so a change here affects every
  // later load in the process until it is undone. The next line takes a copy, not a second
  // reference, to keep the original values for the restore.
  platform::ZipLimits& limits = TdxSpreadSheetCustomPackedReader::PackageLimits();
  const platform::ZipLimits saved = limits;
  // The cap becomes 1 MiB for a single entry. The sheet part below inflates to a little over 8
  // MiB, so it is past the cap while still being valid XML that a reader without a cap would
  // accept.
  limits.MaxEntrySize = 1 << 20;
  // A few kilobytes that inflate to 8 MiB of well-formed XML.
  const std::vector<uint8_t> bomb = SheetPackage("<sheetData/>" + std::string(8 << 20, ' '));
  // Shows that the packed size is small, which means the refusal below must depend on the size
  // after inflating.
  EXPECT_LT(bomb.size(), 100000u);
  TdxSpreadSheet book;
  FillSample(book);
  const std::string before = Describe(book);
  EXPECT_THROW(Load(book, bomb), EdxSpreadSheetReaderError);
  // Restores the shared limits before the last comparison. The checks above are EXPECT forms on
  // purpose of this line: an ASSERT would return from the test on failure and leave the 1 MiB cap
  // in force for the tests that follow.
  limits = saved;
  EXPECT_EQ(Describe(book), before);
}

// Covers positions that have to be worked out, cell types, over-long content and formulas in one
// sheet. Every element carries the prefix "x", so names must be resolved through their namespace
// for anything to load at all.
TEST(TdxSpreadSheetXLSXReader, CellsOfAHandMadeSheet) {
  // Shared string 0 is plain text. String 1 consists of two runs, of which only the second has
  // font properties.
  const std::string strings =
      R"(<si><t>first</t></si><si><r><t>plain </t></r><r><rPr><b/><sz val="12"/><rFont val="Arial"/></rPr><t>bold</t></r></si>)";
  // Longer than the 32767 characters a cell may hold, so the inline string in the third row is
  // expected to arrive cut to that length and not to fail the load.
  const std::string longText(40000, 'x');
  const std::string tooLong(9000, '1');
  // The first row has r="2" and its first cell says C5, so the value goes to C2 and the two cells
  // without a reference follow in D2 and E2. The next row has no number and becomes row 3, filled
  // from column A. The last row then jumps to row 5.
  const std::string sheet =
      R"(<x:sheetData xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
      R"(<x:row r="2"><x:c r="C5"><x:v>1.25</x:v></x:c><x:c><x:v>text?</x:v></x:c><x:c t="s"><x:v>1</x:v></x:c></x:row>)"
      R"(<x:row><x:c t="e"><x:v>#DIV/0!</x:v></x:c><x:c t="b"><x:v>true</x:v></x:c><x:c t="inlineStr"><x:is><x:t>)" +
      longText +
      R"(</x:t></x:is></x:c><x:c t="e"><x:v>#BOGUS</x:v></x:c><x:c t="s"><x:v>0</x:v></x:c></x:row>)"
      R"(<x:row r="5"><x:c r="A5" t="str"><x:f>"a"&amp;"b"</x:f><x:v>ab</x:v></x:c>)"
      R"(<x:c r="B5"><x:f>)" +
      tooLong +
      R"(</x:f><x:v>7</x:v></x:c><x:c r="C5"><x:f t="shared" si="0"/><x:v>8</x:v></x:c></x:row>)"
      R"(</x:sheetData>)";
  TdxSpreadSheet book;
  Load(book, SheetPackage(sheet, strings));
  TdxSpreadSheetTableView* view = Sheet(book);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption(), u"Data");
  // The row of "r" decides, not the row inside the cell reference.
  EXPECT_EQ(view->GetCell(1, 2)->AsFloat(), 1.25);
  // The cell has no type, which means a number, but its value does not parse as one. It is kept as
  // text and the load goes on.
  EXPECT_EQ(view->GetCell(1, 3)->AsString(), u"text?");
  // The cast succeeds only if the string kept its formatting; a plain shared string would give
  // null and stop the test at the assertion below.
  auto* rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(view->GetCell(1, 4)->AsSharedString());
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->Value(), u"plain bold");
  // The run without properties adds no entry, so only the bold one is listed. Its start is counted
  // from one: "plain " takes positions 1 to 6 and "bold" begins at 7.
  ASSERT_EQ(rich->Runs().Count(), 1);
  EXPECT_EQ(rich->Runs().Items(0).StartIndex(), 7);
  EXPECT_TRUE(rich->Runs().Items(0).FontHandle()->Style.Contains(TFontStyle::fsBold));
  // A row without "r" follows the last one; cells without "r" follow the row's last cell.
  EXPECT_EQ(view->GetCell(2, 0)->DataType(), TdxSpreadSheetCellDataType::cdtError);
  EXPECT_EQ(view->GetCell(2, 0)->AsError(), TdxSpreadSheetFormulaErrorCode::ecDivByZero);
  EXPECT_TRUE(view->GetCell(2, 1)->AsBoolean());
  EXPECT_EQ(view->GetCell(2, 2)->AsString().size(), 32767u);
  // The cell is typed as an error, but its text is no known error code, so the text itself is kept
  // instead of being dropped or turned into some other error.
  EXPECT_EQ(view->GetCell(2, 3)->AsString(), u"#BOGUS");
  EXPECT_EQ(view->GetCell(2, 4)->AsString(), u"first");
  // Formulas: the usable one becomes a formula; one over the limits and a shared formula's
  // dependent cell keep the cached values the file gave, and the load goes on.
  ASSERT_TRUE(view->GetCell(4, 0)->IsFormula());
  EXPECT_EQ(view->GetCell(4, 0)->AsFormula()->AsText(), u"=\"a\"&\"b\"");
  EXPECT_EQ(view->GetCell(4, 1)->AsFloat(), 7);
  EXPECT_FALSE(view->GetCell(4, 1)->IsFormula());
  EXPECT_EQ(view->GetCell(4, 2)->AsFloat(), 8);
}

// A cell's number is the double nearest to its text, whether the short decimal route or the
// general parse reads it: the short route takes at most 2^53 as digits and 22 after the point.
TEST(TdxSpreadSheetXLSXReader, NumbersAreTheNearestDoubleToTheirText) {
  // The values sit around the limits of the short route. A double holds every integer up to 2^53
  // exactly, and powers of ten up to 10^22, so 2.675 can be had from 2675 / 1000 with a single
  // rounding. 9007199254740993 is 2^53 + 1, which no double can hold, and must round to the even
  // neighbour 9007199254740992.
  const char* const numbers[] = {"0",
                                 "-0",
                                 "7",
                                 "-12",
                                 "0.1",
                                 "0.3",
                                 "2.675",
                                 "1.005",
                                 "12345.5",
                                 "-0.000001",
                                 "0.30000000000000004",
                                 "9007199254740992",
                                 "9007199254740993",
                                 "-9007199254740993",
                                 "123456789012345678",
                                 "1.7976931348623157",
                                 "3.141592653589793238",
                                 "0.0000000000000000000001",
                                 "0.00000000000000000000001",
                                 "1e5",
                                 "2.5E-3",
                                 "1.5e300",
                                 "00012.50",
                                 " 42 ",
                                 "+3.5",
                                 "4.9406564584124654e-324",
                                 "12345678901234567890123"};
  TdxSpreadSheet book;
  // Each number gets a row of its own in column A, so the entry with index i is in sheet row i + 1
  // and is read back as row index i.
  std::string rows;
  for (size_t i = 0; i < std::size(numbers); ++i)
    rows += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\"><v>" +
            numbers[i] + "</v></c></row>";
  Load(book, SheetPackage("<sheetData>" + rows + "</sheetData>"));
  TdxSpreadSheetTableView* view = Sheet(book);
  for (size_t i = 0; i < std::size(numbers); ++i) {
    SCOPED_TRACE(numbers[i]);
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed from the
    // copy used for the expected value. The reader still receives the text with them, as in " 42 "
    // and "+3.5".
    std::string text = numbers[i];
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.front() == '+') text.erase(0, 1);
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    TdxSpreadSheetCell* cell = view->GetCell(static_cast<int32_t>(i), 0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
    const double got = cell->AsFloat();
    // Compares the bytes, not the values. With == the result 0 would pass for "-0", since the two
    // zeros compare equal but differ in the sign bit.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " against " << expected;
  }
}

// A value's text is all the text inside "v", nested markup and all; what else a cell holds is
// passed over whole, the "v" of a child element included; the row and the sheet go on after.
TEST(TdxSpreadSheetXLSXReader, AValueIsAllTheTextInsideItsElement) {
  // A1 joins "1" and "2" around an empty element to 12, and B1 joins "3", "4" and "5" across
  // nested ones to 345. In C1 only the " 6 " in the cell's own "v" counts, not the 9 inside
  // "extra" nor the 1 inside "tail". D1 takes its text from a CDATA section.
  const std::string sheet =
      R"(<sheetData><row r="1"><c r="A1"><v>1<x/>2</v></c><c r="B1"><v>3<b>4<i/></b>5</v></c>)"
      R"(<c r="C1"><!-- a note --><extra><v>9</v><more/></extra><v> 6 </v><tail><c r="Z9"><v>1</v></c></tail></c>)"
      R"(<c r="D1"><v><![CDATA[7.5]]></v></c></row><row r="2"><c r="A2"><v>8</v></c></row></sheetData>)";
  TdxSpreadSheet book;
  Load(book, SheetPackage(sheet));
  TdxSpreadSheetTableView* view = Sheet(book);
  const std::tuple<int32_t, int32_t, double> cells[] = {
      {0, 0, 12}, {0, 1, 345}, {0, 2, 6}, {0, 3, 7.5}, {1, 0, 8}};
  for (const auto& [row, column, value] : cells) {
    SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
    ASSERT_NE(view->GetCell(row, column), nullptr);
    EXPECT_EQ(view->GetCell(row, column)->AsFloat(), value);
  }
  // Z9 is row index 8, column index 25. The "c" inside "tail" names that position, and treating it
  // as a real cell would create it here and also stretch the dimensions checked next, which must
  // end at column D and row 2.
  EXPECT_EQ(view->GetCell(8, 25), nullptr);
  EXPECT_EQ(view->Dimensions().Right, 3);
  EXPECT_EQ(view->Dimensions().Bottom, 1);
}

// Both cells pick an entry of cellXfs by zero-based index, and that entry in turn picks a number
// format, font, fill and border. The expectations follow these links one property at a time, then
// turn to the sheet's layout and protection.
TEST(TdxSpreadSheetXLSXReader, StylesThemeColoursAndSheetLayout) {
  // Entry 1 of cellXfs has no alignment of its own and refers to the parent style, which aligns
  // right; it also carries a protection element that its own flag switches off. Entry 2 turns both
  // its alignment and its protection on, and uses the gradient fill.
  const std::string styles =
      R"(<numFmts count="1"><numFmt numFmtId="170" formatCode="0.0&quot;%&quot;"/></numFmts>)"
      R"(<fonts><font><sz val="10"/><name val="Arial"/></font><font><b val="0"/><u val="double"/><color indexed="10"/><sz val="9"/><name val="Courier New"/></font></fonts>)"
      R"(<fills><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)"
      R"(<fill><patternFill patternType="solid"><fgColor rgb="FF00FF00"/><bgColor indexed="64"/></patternFill></fill>)"
      R"(<fill><gradientFill><stop position="0"><color rgb="FF000000"/></stop></gradientFill></fill></fills>)"
      R"(<borders><border><left/><right/><top/><bottom/></border><border><left style="thick"><color rgb="FF0000FF"/></left></border></borders>)"
      R"(<cellStyleXfs><xf numFmtId="0" fontId="0" fillId="0" borderId="0"><alignment horizontal="right"/></xf></cellStyleXfs>)"
      R"(<cellXfs><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
      R"(<xf numFmtId="170" fontId="1" fillId="2" borderId="1" xfId="0" applyProtection="0"><protection locked="0"/></xf>)"
      R"(<xf numFmtId="14" fontId="0" fillId="3" borderId="0" applyAlignment="1" applyProtection="1"><alignment horizontal="Center" indent="2"/><protection locked="0"/></xf></cellXfs>)";
  // The second "col" covers columns 2 to 16384, the whole rest of the sheet. It has to be taken as
  // a default width, because creating an object for each column would cost thousands of them on
  // every load.
  const std::string sheet =
      R"(<sheetViews><sheetView workbookViewId="0"><pane xSplit="2400" ySplit="1200" topLeftCell="B3" activePane="bottomRight" state="split"/></sheetView></sheetViews>)"
      R"(<sheetFormatPr defaultRowHeight="18"/><cols><col min="1" max="1" width="20" customWidth="1"/><col min="2" max="16384" width="12"/></cols>)"
      R"(<sheetData><row r="1" ht="30" customHeight="1"><c r="A1" s="1"><v>5</v></c><c r="B1" s="2"><v>40000</v></c></row></sheetData>)"
      R"(<sheetProtection sheet="1"/>)";
  TdxSpreadSheet book;
  Load(book, SheetPackage(sheet, {}, styles));
  TdxSpreadSheetTableView* view = Sheet(book);
  const TdxSpreadSheetCellStyleHandle* a1 = view->GetCell(0, 0)->StyleHandle();
  // The XML entities are resolved before the format is stored. The percent sign stays inside
  // quotes, so it is literal text and does not scale the value by 100.
  EXPECT_EQ(a1->DataFormat()->FormatCode(), u"0.0\"%\"");
  EXPECT_EQ(a1->Font()->Name, u"Courier New");
  EXPECT_EQ(a1->Font()->Size, 9);
  // The "b" element is present but has val="0", so its mere presence must not be read as bold.
  EXPECT_FALSE(a1->Font()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(a1->Font()->Style.Contains(TFontStyle::fsUnderline));
  EXPECT_EQ(a1->Font()->Color, 0x0000FF);  // indexed 10 without a palette: red
  EXPECT_EQ(a1->Brush()->BackgroundColor, 0x00FF00);
  EXPECT_EQ(a1->Borders()->BorderStyle[0], TdxSpreadSheetCellBorderStyle::sscbsThick);
  // Colours are written in the file as alpha, red, green, blue, but held here with red in the
  // lowest byte. The file's FF0000FF is opaque blue and becomes 0xFF0000 once alpha is dropped and
  // the order is turned round.
  EXPECT_EQ(a1->Borders()->BorderColor[0], 0xFF0000);
  EXPECT_EQ(a1->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahRight);     // from its parent style
  EXPECT_TRUE(a1->States().Contains(TdxSpreadSheetCellState::csLocked));  // protection not applied
  const TdxSpreadSheetCellStyleHandle* b1 = view->GetCell(0, 1)->StyleHandle();
  EXPECT_EQ(b1->DataFormat()->FormatCodeID(), 14);
  // The file says "Center" with a capital letter, so the alignment names are matched without
  // regard to case.
  EXPECT_EQ(b1->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahCenter);
  EXPECT_GT(b1->AlignHorzIndent(), 0);
  EXPECT_FALSE(b1->States().Contains(TdxSpreadSheetCellState::csLocked));
  EXPECT_EQ(b1->Brush()->Style, TdxSpreadSheetCellFillStyle::sscfsSolid);  // a gradient reads unfilled
  EXPECT_EQ(b1->Brush()->BackgroundColor, clDefault);
  // Layout: a split pane freezes nothing; the last "col" sets the default width.
  EXPECT_EQ(view->FrozenRow(), -1);
  EXPECT_EQ(view->FrozenColumn(), -1);
  // Heights are points in the file and pixels in the model, at 96 pixels to 72 points: 18 points
  // give 24, and the 30 points of row 1 give the 40 checked below.
  EXPECT_EQ(view->Options().DefaultRowHeight(), 24);
  EXPECT_LE(view->Columns().Count(), 2);  // not one object per remaining column
  EXPECT_EQ(view->Columns().GetItem(100), nullptr);
  EXPECT_FALSE(view->Columns().ItemState(0).DefaultSize);
  EXPECT_EQ(view->Rows().ItemState(0).Size, 40);
  EXPECT_TRUE(view->OptionsProtection().Protected());
  // Only sheet="1" is given, so the other permissions come from the format's defaults: selecting
  // locked cells is allowed, and deleting rows is not.
  EXPECT_TRUE(view->OptionsProtection().AllowSelectLockedCells());
  EXPECT_FALSE(view->OptionsProtection().AllowDeleteRows());
}

TEST(TdxSpreadSheetXLSXReader, RelationshipTargetsResolveAgainstTheirPart) {
  const std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="t" Target="/xl/styles.xml"/><Relationship Id="rId2" Type="t" Target="../media/a.png"/>)"
      R"(<Relationship Id="rId3" Type="t" Target="http://example.com/" TargetMode="External"/></Relationships>)";
  TdxSpreadSheet book;
  platform::MemoryStream stream(Package({{"xl/drawings/_rels/drawing1.xml.rels", rels}}));
  TdxSpreadSheetXLSXReader reader(&book, stream);
  TdxSpreadSheetXLSXReaderRels items;
  // Load is given the name of the part, not of its relationship file, and finds the latter in the
  // "_rels" folder next to it. A target that starts with a slash counts from the package root,
  // "../media" climbs from xl/drawings to xl, and an external target is kept exactly as written.
  items.Load(reader, u"xl/drawings/drawing1.xml");
  ASSERT_EQ(items.Count(), 3);
  // The id in the package is "rId1", so this lookup also shows that ids are found without regard
  // to case.
  EXPECT_EQ(items.Find(u"RID1")->FileName, u"xl/styles.xml");
  EXPECT_EQ(items.Find(u"rId2")->FileName, u"xl/media/a.png");
  EXPECT_EQ(items.Find(u"rId3")->FileName, u"http://example.com/");
  String name;
  // The package holds a single relationship part and no root relationships, so no workbook can be
  // located. That is answered with false and not with an exception.
  EXPECT_FALSE(reader.GetWorkbookFileName(name));
  EXPECT_EQ(TdxSpreadSheetCustomPackedReader::CheckFileName(u"./xl/workbook.xml"), u"/xl/workbook.xml");
}

// The package has no style list, so index 99 is out of range, and "x" is not a number at all.
// Neither may stop the load or cost the cell its value.
TEST(TdxSpreadSheetXLSXReader, ABadStyleIndexCostsOnlyThatStyle) {
  TdxSpreadSheet book;
  Load(
      book,
      SheetPackage(
          R"(<sheetData><row r="1"><c r="A1" s="99"><v>1</v></c><c r="B1" s="x"><v>2</v></c></row></sheetData>)"));
  EXPECT_EQ(Sheet(book)->GetCell(0, 0)->AsFloat(), 1);
  EXPECT_EQ(Sheet(book)->GetCell(0, 1)->AsFloat(), 2);
}

TEST(TdxSpreadSheetXLSXReader, ThemeColoursWithTints) {
  // The scheme lists dk1 before lt1, but the theme numbers used in cells swap the two: 0 is lt1,
  // white here, and 1 is dk1, black. Number 10 is hlink, and number 6 is accent3, which this
  // scheme leaves out.
  const std::string theme =
      R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements><a:clrScheme name="t">)"
      R"(<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>)"
      R"(<a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1>)"
      R"(<a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:hlink><a:srgbClr val="0000FF"/></a:hlink></a:clrScheme></a:themeElements></a:theme>)";
  // Fonts 1 to 4 are used by the cellXfs entries of the same number and so by cells A1 to D1. A
  // positive tint moves a colour towards white and a negative one towards black.
  const std::string styles =
      R"(<fonts><font><sz val="11"/><name val="Calibri"/></font><font><color theme="1" tint="0.5"/><sz val="11"/><name val="Calibri"/></font>)"
      R"(<font><color theme="0" tint="-0.5"/><sz val="11"/><name val="Calibri"/></font><font><color theme="10"/><sz val="11"/><name val="Calibri"/></font>)"
      R"(<font><color theme="6"/><sz val="11"/><name val="Calibri"/></font></fonts>)"
      R"(<cellXfs><xf fontId="0"/><xf fontId="1"/><xf fontId="2"/><xf fontId="3"/><xf fontId="4"/></cellXfs>)";
  std::vector<uint8_t> package = SheetPackage(
      R"(<sheetData><row r="1"><c r="A1" s="1"><v>1</v></c><c r="B1" s="2"><v>1</v></c><c r="C1" s="3"><v>1</v></c><c r="D1" s="4"><v>1</v></c></row></sheetData>)",
      {}, styles);
  // Add the theme part and its relationship to the package.
  platform::ZipReader zip(package);
  // The package is taken apart and built again from its parts, because the theme needs both a new
  // part and an extra line in an existing one, the workbook's relationships.
  std::vector<std::pair<std::string, std::string>> parts;
  for (int32_t i = 0; i < zip.Count(); ++i) {
    const std::vector<uint8_t> data = zip.Extract(zip.Name(i));
    std::string text(data.begin(), data.end());
    // The new relationship goes in just before the closing tag, so the part stays well-formed and
    // the existing relationships are untouched. Without it the theme part would be in the package
    // but nothing would lead to it.
    if (zip.Name(i) == u"xl/_rels/workbook.xml.rels")
      text.insert(
          text.rfind("</Relationships>"),
          R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/>)");
    parts.emplace_back(Utf8(zip.Name(i)), text);
  }
  parts.emplace_back("xl/theme/theme1.xml", theme);
  TdxSpreadSheet book;
  Load(book, Package(parts));
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->StyleHandle()->Font()->Color, 0x808080);   // black half-way to white
  EXPECT_EQ(view->GetCell(0, 1)->StyleHandle()->Font()->Color, 0x808080);   // white half-way to black
  EXPECT_EQ(view->GetCell(0, 2)->StyleHandle()->Font()->Color, 0xFF0000);   // hlink, blue
  EXPECT_EQ(view->GetCell(0, 3)->StyleHandle()->Font()->Color, clDefault);  // accent3 is missing
}

TEST(TdxSpreadSheetXLSXReader, ADamagedCompoundFileIsRefusedAndTheWorkbookStays) {
  std::vector<uint8_t> compound{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // Pads the eight leading bytes with zeros to 4096, so the input has some length but no structure
  // behind its beginning.
  compound.resize(4096, 0);
  platform::MemoryStream stream(compound);
  // The probe must answer with false and not throw. The full load of the same bytes further down
  // is the one that raises the error.
  EXPECT_FALSE(XLSX()->CanReadFromStream(stream));
  TdxSpreadSheet book;
  FillSample(book);
  const std::string before = Describe(book);
  EXPECT_THROW_MESSAGE(Load(book, compound), EdxSpreadSheetReaderError, u"Unsupported document type");
  EXPECT_EQ(Describe(book), before);
}

TEST(TdxSpreadSheetXLSXReader, AFailedSaveLeavesTheFileOnDiskAsItWas) {
  // mkdtemp writes the generated name over the six X characters, so this has to be a writable
  // array and not a pointer to a literal.
  char folder[] = "/tmp/xlsx-save-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const String file = platform::FromUtf8(std::string(folder) + "/book.xlsx");
  TdxSpreadSheet book;
  FillSample(book);
  XLSX();
  // The first save runs before the progress handler is set, so a complete file with "keep me" is
  // on disk before anything goes wrong.
  book.SaveToFile(file);
  // Lets the report of 0 percent pass and throws at the first one above it, so the save is already
  // under way when it is broken off.
  book.OnProgress = [](TdxCustomSpreadSheet&, int32_t APercent) {
    if (APercent > 0) throw EdxSpreadSheetError(u"stopped half-way");
  };
  // Changed between the two saves, so the text read back from disk tells which of them the file
  // came from.
  Sheet(book)->CreateCell(0, 0)->SetAsString(u"changed");
  EXPECT_THROW(book.SaveToFile(file), EdxSpreadSheetError);
  TdxSpreadSheet loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(Sheet(loaded)->GetCell(0, 0)->AsString(), u"keep me");
  // rmdir removes only an empty folder, so the file has to go first.
  std::remove(platform::ToUtf8(file).c_str());
  rmdir(folder);
}

TEST(TdxSpreadSheetXLSXReader, PartsAreMatchedByNamespaceNotByPrefix) {
  // The workbook and the first sheet use the prefix "m" while the second sheet uses the default
  // namespace, and the relationship attribute is rel:id where the usual spelling is r:id. Only the
  // namespace addresses are the same, so a comparison of prefixed names would find neither sheet.
  std::vector<std::pair<std::string, std::string>> parts{
      {"_rels/.rels", RootRels()},
      {"xl/workbook.xml",
       R"(<m:workbook xmlns:m="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><m:sheets><m:sheet name="Same" sheetId="1" rel:id="rId1"/><m:sheet name="same" sheetId="2" rel:id="rId2"/></m:sheets></m:workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/></Relationships>)"},
      {"xl/worksheets/sheet1.xml",
       R"(<m:worksheet xmlns:m="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><m:sheetData><m:row r="1"><m:c r="A1"><m:v>1</m:v></m:c></m:row></m:sheetData></m:worksheet>)"},
      {"xl/worksheets/sheet2.xml",
       R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1"><v>2</v></c></row></sheetData></worksheet>)"}};
  TdxSpreadSheet book;
  Load(book, Package(parts));
  ASSERT_EQ(book.SheetCount(), 2);  // the second sheet of the same name gets a name of its own
  EXPECT_EQ(Sheet(book, 0)->GetCell(0, 0)->AsFloat(), 1);
  EXPECT_EQ(Sheet(book, 1)->GetCell(0, 0)->AsFloat(), 2);
  // "Same" and "same" count as equal because sheet names are compared without regard to case. The
  // later sheet keeps its own spelling and gets a number added, and it is not dropped.
  EXPECT_EQ(Sheet(book, 1)->Caption(), u"same (2)");
}

TEST(TdxSpreadSheetXLSXReader, AnEmptyWorkbookProtectionProtectsNothing) {
  // Each pair holds an element and whether it should protect the workbook. An element without
  // attributes asks for nothing, while either a structure lock or a password alone is enough.
  for (auto [element, isProtected] : {std::pair{"<workbookProtection/>", false},
                                      std::pair{R"(<workbookProtection lockStructure="true"/>)", true},
                                      std::pair{R"(<workbookProtection workbookPassword="CC1A"/>)", true}}) {
    SCOPED_TRACE(element);
    std::vector<std::pair<std::string, std::string>> parts{
        {"_rels/.rels", RootRels()},
        {"xl/workbook.xml",
         std::string(
             R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)") +
             element + R"(<sheets><sheet name="A" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView workbookViewId="0"><selection pane="topLeft" activeCell="B2" sqref="B2:C3"/></sheetView></sheetViews><sheetData/></worksheet>)"}};
    TdxSpreadSheet book;
    Load(book, Package(parts));
    EXPECT_EQ(book.OptionsProtection().Protected(), isProtected);
    // The active cell B2 lies inside the area of "sqref" and must not add a second one, so exactly
    // one area is expected, in the full extent B2:C3.
    ASSERT_EQ(Sheet(book)->Selection().Count(), 1);
    EXPECT_EQ(Utf8(dxSpreadSheetAreaToA1(Sheet(book)->Selection().Items(0))), "B2:C3");
  }
}

// Damaged parts of a real package, with fixed seeds: every load either succeeds or raises the
// reader's error, and a failed load leaves the workbook as it was.
TEST(TdxSpreadSheetXLSXReader, DamagedPartsNeverCrashTheReader) {
  TEngineInstalled engine;
  TdxSpreadSheet source;
  auto* view = Sheet(source);
  // Numbers, texts and a different font size in each row give the saved package values, shared
  // strings and several styles, so that there is something to damage in more than one part.
  for (int32_t row = 0; row < 6; ++row) {
    view->CreateCell(row, 0)->SetAsFloat(row * 1.5);
    view->CreateCell(row, 1)->SetAsString(u"text " + platform::IntToStr(row));
    view->CreateCell(row, 2)->Style().Font().SetSize(9 + row);
  }
  view->Rows().Groups().Add(1, 3);
  view->FreezePanes(1, 1);
  // The sheet's merged areas and hyperlinks (web and place), so damage reaches their readers.
  view->MergedCells().Add(u"D1:E2");
  view->MergedCells().Add(u"D4:D6");
  view->Hyperlinks().Add(0, 1)->SetValue(u"https://example.com/x");
  view->Hyperlinks().Add(2, 1)->SetValue(u"=A1");
  // The package is unpacked once, and each round damages the text of a part and packs it anew. The
  // archive around it is therefore intact, and the damage reaches the XML and cell readers without
  // being stopped at the zip layer.
  platform::ZipReader zip(Save(source));
  std::vector<std::pair<std::string, std::string>> parts;
  for (int32_t i = 0; i < zip.Count(); ++i) {
    const std::vector<uint8_t> data = zip.Extract(zip.Name(i));
    parts.emplace_back(Utf8(zip.Name(i)), std::string(data.begin(), data.end()));
  }
  // Characters that matter to markup, numbers and references. It is an array without a terminating
  // zero, so sizeof is exactly the number of choices, 11.
  const char replacements[] = {'<', '>', '"', '/', '0', '9', '-', 'x', ' ', '&', '='};
  uint32_t seed = 12345;
  // A linear congruential generator; the unsigned product wraps at 2^32, which is well defined.
  // The lowest bits of such a sequence repeat after very few steps, so they are shifted away
  // before the value is used with a remainder.
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 600; ++round) {
    SCOPED_TRACE(round);
    // A fresh copy each round keeps the damage from piling up. The seed does run on from round to
    // round, so repeating one round means running those before it as well.
    std::vector<std::pair<std::string, std::string>> damaged = parts;
    auto& [name, text] = damaged[next() % damaged.size()];
    // Makes one to four edits in the chosen part. The check for empty text is needed because
    // erasing can remove everything, and the remainder by a size of zero on the next line would be
    // undefined.
    for (uint32_t k = 0, count = 1 + next() % 4; k < count && !text.empty(); ++k) {
      const size_t at = next() % text.size();
      switch (next() % 3) {
        case 0:
          text[at] = replacements[next() % sizeof replacements];
          break;
        case 1:
          // The position is within the text, and erase stops at its end, so asking for up to 8
          // characters near the end is fine.
          text.erase(at, 1 + next() % 8);
          break;
        default:
          text.insert(at, std::string(1 + next() % 3, replacements[next() % sizeof replacements]));
          break;
      }
    }
    // The result is not checked, since some edits leave a package that still loads; what matters
    // is that the load ends in one of the two permitted ways.
    sheettest::LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) { Load(ABook, Package(damaged)); });
  }
}

// Damages the packed file itself, so the changes can hit entry headers, names, compressed data or
// the directory, which the damage to unpacked parts never touches.
TEST(TdxSpreadSheetXLSXReader, DamagedArchiveBytesNeverCrashTheReader) {
  TEngineInstalled engine;
  TdxSpreadSheet source;
  for (int32_t row = 0; row < 20; ++row)
    Sheet(source)->CreateCell(row, 0)->SetAsString(u"row " + platform::IntToStr(row));
  const std::vector<uint8_t> package = Save(source);
  uint32_t seed = 777;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> damaged = package;
    // The mask lies between 1 and 255 and is never 0, so each step really changes the byte it
    // hits. One to six such steps are made per round.
    for (uint32_t k = 0, count = 1 + next() % 6; k < count; ++k)
      damaged[next() % damaged.size()] ^= static_cast<uint8_t>(1 + next() % 255);
    sheettest::LoadDamagedInputAndCheck([&](TdxSpreadSheet& ABook) { Load(ABook, damaged); });
  }
}

TEST(TdxSpreadSheetXLSXReader, AMalformedReferenceCostsOnlyItself) {
  TdxSpreadSheet book;
  // References that cannot be read are treated as if they were absent, and the cell or row takes
  // the next free position. This differs from a readable reference outside the grid, such as XFE1,
  // which refuses the whole package.
  Load(book, SheetPackage(R"(<sheetData><row r="1"><c r="A1"><v>1</v></c><c r="oops"><v>2</v></c></row>)"
                          R"(<row r="x"><c><v>3</v></c></row></sheetData>)"));
  EXPECT_EQ(Sheet(book)->GetCell(0, 1)->AsFloat(), 2);  // after A1
  EXPECT_EQ(Sheet(book)->GetCell(1, 0)->AsFloat(), 3);  // after row 1
}

TEST(TdxSpreadSheetXLSXReader, RowsAtTheDefaultHeightFollowTheDefault) {
  TdxSpreadSheet book;
  // All three rows carry a height. Row 1 repeats the default and denies being custom, row 2
  // repeats it but claims to be custom, and row 3 has a different height without any claim.
  Load(book, SheetPackage(R"(<sheetFormatPr defaultRowHeight="12.75"/><sheetData>)"
                          R"(<row r="1" ht="12.75" customHeight="false"><c r="A1"><v>1</v></c></row>)"
                          R"(<row r="2" ht="12.75" customHeight="1"/><row r="3" ht="30"/></sheetData>)"));
  TdxSpreadSheetTableRows& rows = Sheet(book)->Rows();
  // 12.75 points are 17 pixels at 96 pixels to 72 points. The test stops here if the default is
  // wrong, because the row checks below are relative to it.
  ASSERT_EQ(rows.DefaultSize(), 17);
  EXPECT_TRUE(rows.ItemState(0).DefaultSize);   // the height every row carries
  EXPECT_FALSE(rows.ItemState(1).DefaultSize);  // set by the user, so it stays when the default moves
  EXPECT_TRUE(rows.ItemState(1).CustomSize);
  // The size is taken from the file even without customHeight, 30 points giving 40 pixels, but the
  // row is not marked as set by the user.
  EXPECT_EQ(rows.ItemState(2).Size, 40);
  EXPECT_FALSE(rows.ItemState(2).CustomSize);
}

TEST(TdxSpreadSheetXLSXReader, DamagedCopiesOfAWorkbookLoadOrKeepTheOpenOneWhole) {
  TEngineInstalled engine;
  TdxSpreadSheet source;
  sheettest::FillOpenWorkbook(source);
  source.SetPassword(String());
  const sheettest::TDamagedInputCounts counts = sheettest::LoadDamagedPackages(
      Save(source), 24, 40, 20260901,
      [](TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) { Load(ABook, AData); });
  // Both outcomes have to occur. If every copy failed, loading after slight damage would go
  // untested, and if none did, the check that the open workbook is kept would never have run.
  EXPECT_GT(counts.Loaded, 0);
  EXPECT_GT(counts.Failed, 0);
}
