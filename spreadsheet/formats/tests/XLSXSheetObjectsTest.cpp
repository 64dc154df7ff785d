/*
 * Checks that merged areas, defined names and hyperlinks survive saving and loading, and that a
 * damaged entry does not take its neighbours with it. Round trip tests build a workbook through
 * the model and compare descriptions; damage tests write the XML by hand and pack it. Such a
 * package is usually read twice: by Load, to see what is kept, and by FirstWarning, to see what is
 * reported. The name and link tests run on a fixture that installs the formula engine, while the
 * merge tests do without it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;

namespace {

// Names are formulas: they need the engine, which the rest of this binary runs without. It is
// installed for each test and the previous state comes back once the test's workbooks are gone.
class XLSXDefinedNamesTest : public ::testing::Test, private TEngineInstalled {};

// A workbook part with these sheets (each pointing at one shared worksheet part) and this
// definedNames body.
std::vector<uint8_t> NamesPackage(const std::vector<std::string>& ASheets, const std::string& ANames) {
  // The sheet names and the definedNames body are pasted into the XML as they are, so callers must
  // pass text that is already valid there.
  std::string sheets,
      rels = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (size_t i = 0; i < ASheets.size(); ++i) {
    // The same id goes into the sheet entry and its relationship, which is how the reader gets
    // from one to the other: the third sheet is rId3 in both. The sheetId is 1 throughout, so a
    // localSheetId can be resolved by position only.
    const std::string id = "rId" + std::to_string(i + 1);
    sheets += R"(<sheet name=")" + ASheets[i] + R"(" sheetId="1" r:id=")" + id + R"("/>)";
    rels +=
        R"(<Relationship Id=")" + id +
        R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
  }
  rels += "</Relationships>";
  return Package(
      {{"_rels/.rels", RootRels()},
       {"xl/workbook.xml",
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)" +
            sheets + "</sheets><definedNames>" + ANames + "</definedNames></workbook>"},
       {"xl/_rels/workbook.xml.rels", rels},
       {"xl/worksheets/sheet1.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"}});
}

// The first message a reading raises when warnings are not ignored, or "" when there is none.
std::string FirstWarning(const std::vector<uint8_t>& APackage) {
  TdxSpreadSheet book;
  platform::MemoryStream stream(APackage);
  TdxSpreadSheetXLSXReader reader(&book, stream);
  // With nothing left in the ignore set, the reader raises its first message as an exception
  // instead of carrying on.
  reader.IgnoreMessages = {};
  try {
    reader.ReadData();
  } catch (const EdxSpreadSheetReaderError& e) {
    // Reading stops here, so the book may be half filled; it is thrown away with the function.
    // Exceptions of other types pass through and fail the test.
    return Utf8(e.Message());
  }
  return {};
}

TEST(XLSXMergedCellsTest, RoundTripKeepsEveryAreaInOrder) {
  TdxSpreadSheet book;
  book.ClearAll();
  auto* first = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"First"));
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Second"));
  first->CreateCell(0, 0)->SetAsString(u"title");
  first->MergedCells().Add(u"A1:D1");
  first->MergedCells().Add(u"C5:C9");
  first->MergedCells().Add(TRect{0, 100, dxSpreadSheetMaxColumnIndex, 101});  // two whole rows
  second->MergedCells().Add(u"XFC1048575:XFD1048576");                        // the grid's last corner
  // The bar separates the sheets, so an area that moved from one sheet to the other would change
  // the text.
  const std::string before = DescribeMerges(*first) + "|" + DescribeMerges(*second);
  // The source is checked against literal text first. Otherwise an area that Add had dropped would
  // be missing on both sides of the later comparison and go unnoticed.
  ASSERT_EQ(before, "A1:D1 C5:C9 A101:XFD102|XFC1048575:XFD1048576");

  TdxSpreadSheet loaded;
  Load(loaded, Save(book));
  ASSERT_EQ(loaded.SheetCount(), 2);
  EXPECT_EQ(DescribeMerges(*Sheet(loaded, 0)) + "|" + DescribeMerges(*Sheet(loaded, 1)), before);
  EXPECT_EQ(Describe(loaded), Describe(book));
  // Reading records nothing to undo.
  EXPECT_EQ(loaded.History().UndoActionCount(), 0);
  // A sheet without merges writes no element, and reads back without any.
  TdxSpreadSheet empty;
  empty.ClearAll();
  empty.AddSheet(u"Plain");
  TdxSpreadSheet reread;
  Load(reread, Save(empty));
  EXPECT_EQ(Sheet(reread)->MergedCells().Count(), 0);
}

TEST(XLSXMergedCellsTest, BadAreasAreSkippedWithAWarning) {
  struct Case {
    const char* Ref;
    const char* Why;
  };
  // The limits are tested one step beyond the grid: XFE follows the last column XFD, and 1048577
  // follows the last row 1048576. The row 99999999999 does not even fit in 32 bits. The last case
  // shares B2:C2 with the merge A1:C2 that stands before it in the file.
  const Case cases[] = {
      {"", "no reference"},
      {"nonsense", "no reference"},
      {"A1:B", "half a reference"},
      {"A0:B2", "row zero"},
      {"A1:XFE2", "a column past the grid"},
      {"A1:B1048577", "a row past the grid"},
      {"A1:B99999999999", "a row far past the grid"},
      {"B2:C3", "overlaps the merge before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Ref) + ": " + c.Why);
    // The bad area sits between two good ones, so the result shows both that the earlier merge is
    // untouched and that reading goes on afterwards. The reference is pasted in unescaped and
    // later searched for in the warning, so a new case should avoid characters that XML treats
    // specially.
    const std::string body = std::string(R"(<sheetData/><mergeCells count="3"><mergeCell ref="A1:C2"/>)") +
                             R"(<mergeCell ref=")" + c.Ref + R"("/><mergeCell ref="E5:F6"/></mergeCells>)";
    const std::vector<uint8_t> package = SheetPackage(body);
    TdxSpreadSheet book;
    Load(book, package);  // warnings do not stop the load
    EXPECT_EQ(DescribeMerges(*Sheet(book)), "A1:C2 E5:F6");
    const std::string warning = FirstWarning(package);
    EXPECT_NE(warning, "");
    // The warning has to quote the reference as it stood in the file; for the empty case that is a
    // pair of quotes with nothing between them.
    EXPECT_NE(warning.find(std::string("\"") + c.Ref + "\""), std::string::npos) << warning;
  }
}

TEST(XLSXMergedCellsTest, ReadsAnyChildNameAndLowerCaseReferences) {
  TdxSpreadSheet book;
  // Children are taken by their place inside the element, so one called "other" counts as a merge
  // too. Dollar signs and lower case are accepted, and $b$2:$c$4 comes back as B2:C4.
  Load(book,
       SheetPackage(
           R"(<sheetData/><x:mergeCells xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
           R"(<x:mergeCell ref="$b$2:$c$4"/><other ref="E1:E2"/><mergeCell ref="G7:G7"/>)"
           R"(</x:mergeCells>)"));
  // A one-cell "merge" merges nothing.
  EXPECT_EQ(DescribeMerges(*Sheet(book)), "B2:C4 E1:E2");
  // A well-formed merge must raise nothing, which shows that the warnings in the test above come
  // from the bad areas and not from the package itself.
  EXPECT_EQ(FirstWarning(SheetPackage(R"(<sheetData/><mergeCells><mergeCell ref="B2:C4"/></mergeCells>)")),
            "");
}

TEST_F(XLSXDefinedNamesTest, RoundTripKeepsWorkbookAndSheetNames) {
  TdxSpreadSheet book;
  book.ClearAll();
  auto* first = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"First"));
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Second sheet"));
  first->CreateCell(0, 0)->SetAsFloat(2);
  second->CreateCell(1, 1)->SetAsFloat(5);
  TdxSpreadSheetDefinedNames& names = book.DefinedNames();
  // The third argument ties a name to a sheet; without it the name belongs to the workbook. That
  // is why the two names called Rate can exist side by side.
  names.Add(u"Rate", u"=First!$A$1");
  names.Add(u"Rate", u"='Second sheet'!$B$2", second);  // the same caption, local to a sheet
  names.Add(u"Block", u"=First!$A$1:$C$3", first);
  names.Add(u"Twice", u"=First!$A$1*2");
  // A cell formula that uses the names parses again once they exist.
  TdxSpreadSheetFormulaParser parser(&book);
  ASSERT_TRUE(parser.ParseFormula(u"=Rate+Twice", second->CreateCell(2, 0)));
  const std::string before = DescribeNames(book);
  // Each line is the name, an @ with its scope, an equals sign, and then the formula with its own
  // equals sign, which explains the double one. The lines follow the order of the Add calls, so a
  // change of order on loading fails as well.
  ASSERT_EQ(before,
            "Rate@book==First!$A$1\nRate@Second sheet=='Second sheet'!$B$2\nBlock@First==First!$A$1:$C$3\n"
            "Twice@book==First!$A$1*2\n");

  TdxSpreadSheet loaded;
  Load(loaded, Save(book));
  EXPECT_EQ(DescribeNames(loaded), before);
  EXPECT_EQ(Describe(loaded), Describe(book));
  TdxSpreadSheetCell* cell = Sheet(loaded, 1)->GetCell(2, 0);
  // The check stops the test before the next line uses the cell's formula. What is compared there
  // is the formula's text, not a computed value.
  ASSERT_TRUE(cell != nullptr && cell->IsFormula());
  EXPECT_EQ(Utf8(cell->AsFormula()->AsText()), "=Rate+Twice");
  EXPECT_EQ(loaded.History().UndoActionCount(), 0);
}

TEST_F(XLSXDefinedNamesTest, LocalSheetIdCountsSkippedSheetsAndBadNamesCostOnlyThemselves) {
  // The second "sheets" entry is a chart sheet, which is skipped but keeps its position.
  std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
      R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
      "</Relationships>";
  // The names cover one case each: a sheet after the skipped one, the skipped sheet itself, an id
  // past the end, a formula that does not parse, and an empty name. The last is a good name with a
  // namespace prefix, which shows that reading goes on after the bad ones.
  const std::string names =
      R"(<definedName name="OnThird" localSheetId="2">Third!$A$1</definedName>)"
      R"(<definedName name="OnChart" localSheetId="1">Third!$B$1</definedName>)"
      R"(<definedName name="Nowhere" localSheetId="7">Third!$C$1</definedName>)"
      R"(<definedName name="Broken">Third!$A$1+</definedName>)"
      R"(<definedName name="">Third!$A$1</definedName>)"
      R"(<x:definedName xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" name="Last">Third!$D$4</x:definedName>)";
  // The first and third entries share one worksheet part, and the chart sheet's target is not
  // packed at all; its relationship type is enough for the entry to be skipped.
  const std::vector<uint8_t> package = Package(
      {{"_rels/.rels", RootRels()},
       {"xl/workbook.xml",
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="First" sheetId="1" r:id="rId1"/><sheet name="Chart" sheetId="2" r:id="rId2"/>)"
        R"(<sheet name="Third" sheetId="3" r:id="rId3"/></sheets><definedNames>)" +
            names + "</definedNames></workbook>"},
       {"xl/_rels/workbook.xml.rels", rels},
       {"xl/worksheets/sheet1.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"}});
  TdxSpreadSheet book;
  Load(book, package);
  // Two sheets remain of three, so "Third" has index 1 in the book while the file still calls it
  // 2. Using the file's number as an index into the book would miss it.
  ASSERT_EQ(book.SheetCount(), 2);
  // A name on a sheet that is not there (a skipped one, or an id past the end) stays, workbook-wide.
  EXPECT_EQ(DescribeNames(book),
            "OnThird@Third==Third!$A$1\nOnChart@book==Third!$B$1\nNowhere@book==Third!$C$1\n"
            "Last@book==Third!$D$4\n");
  // OnThird is fine and raises nothing, so the first message is about the sheet id 1 that OnChart
  // gives.
  EXPECT_NE(FirstWarning(package).find("ID=\"1\""), std::string::npos);
  // One valid and one broken name, each alone in its package, show that the message depends on the
  // name and not on the hand-written workbook.
  EXPECT_EQ(
      FirstWarning(NamesPackage({"A"}, R"(<definedName name="Ok" localSheetId="0">A!$A$1</definedName>)")),
      "");
  EXPECT_NE(FirstWarning(NamesPackage({"A"}, R"(<definedName name="Bad">A!$A$1+</definedName>)")), "");
}

TEST_F(XLSXDefinedNamesTest, LocalNamesStayOnTheirSheetsOverTwoRoundTrips) {
  // Sheet positions in the file are those of the written sheets: a name local to the last of
  // three sheets comes back on it after a second round trip as well.
  TdxSpreadSheet book;
  Load(book,
       NamesPackage({"A", "B", "C"}, R"(<definedName name="Here" localSheetId="2">C!$A$1</definedName>)"
                                     R"(<definedName name="Here" localSheetId="0">A!$A$1</definedName>)"));
  // The names keep the file's order, C before A, although their sheets stand the other way round.
  ASSERT_EQ(DescribeNames(book), "Here@C==C!$A$1\nHere@A==A!$A$1\n");
  TdxSpreadSheet once, twice;
  Load(once, Save(book));
  // The second save starts from the loaded book, so a sheet number that shifted by one on each
  // trip would show up here even if one trip hid it.
  Load(twice, Save(once));
  EXPECT_EQ(DescribeNames(twice), DescribeNames(book));
}

// Hyperlinks to places name sheets, which the engine parses.
using XLSXHyperlinksTest = XLSXDefinedNamesTest;

// The fixture is the one for names under a second name, so these tests also have the engine
// installed, and gtest lists them as a suite of their own.
TEST_F(XLSXHyperlinksTest, RoundTripKeepsWebMailAndPlaceLinks) {
  TdxSpreadSheet book;
  book.ClearAll();
  auto* first = dynamic_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"First"));
  book.AddSheet(u"Later sheet");
  first->CreateCell(0, 0)->SetAsString(u"site");
  TdxSpreadSheetHyperlink* web = first->Hyperlinks().Add(0, 0);
  // The ampersand has to be escaped in the XML, and the last character lies outside ASCII. The
  // screen tip below does the same for angle brackets.
  web->SetValue(u"https://example.com/a?b=1&c=\u00E9");
  web->SetDisplayText(u"site");
  web->SetScreenTip(u"Opens <the> site");
  // The rectangle is column first, B3:D5, while the overload with two numbers takes the row first:
  // 5, 0 is A6.
  first->Hyperlinks().Add(TRect{1, 2, 3, 4})->SetValue(u"mailto:someone@example.com");
  // A place on a sheet that comes later in the file.
  first->Hyperlinks().Add(5, 0)->SetValue(u"='Later sheet'!B2:C3");
  const std::string before = DescribeLinks(*first);
  // The number after the area is the kind of link: 0 for a web address, 1 for a place in the
  // workbook, 2 for mail.
  ASSERT_EQ(before,
            "A1 0 https://example.com/a?b=1&c=\u00E9 display:site tip:Opens <the> site\n"
            "B3:D5 2 mailto:someone@example.com\n"
            "A6 1 ='Later sheet'!B2:C3\n");

  const std::vector<uint8_t> package = Save(book);
  TdxSpreadSheet loaded;
  // The place link on the first sheet names a sheet that has not been read yet at that point, so
  // it can only be resolved once the later sheet exists.
  Load(loaded, package);
  EXPECT_EQ(DescribeLinks(*Sheet(loaded, 0)), before);
  EXPECT_EQ(Sheet(loaded, 1)->Hyperlinks().Count(), 0);
  EXPECT_EQ(loaded.History().UndoActionCount(), 0);
  // Outside targets are relationships of the sheet, marked external.
  platform::MemoryStream stream(package);
  platform::ZipReader zip(stream);
  const std::vector<uint8_t> relsData = zip.Extract(u"xl/worksheets/_rels/sheet1.xml.rels");
  const std::string rels(relsData.begin(), relsData.end());
  // The web and mail targets live in the sheet's relationship part, not in the sheet itself, and
  // without the external mark they would be taken for parts of the package.
  EXPECT_NE(rels.find(R"(TargetMode="External")"), std::string::npos) << rels;
  EXPECT_NE(rels.find("mailto:someone@example.com"), std::string::npos) << rels;
}

TEST_F(XLSXHyperlinksTest, DamagedLinksCostOnlyThemselves) {
  // The four links are a good web link, one whose area cannot be read, one whose relationship id
  // leads nowhere, and a place on the sheet itself.
  const std::string body = R"(<sheetData/><hyperlinks>)"
                           R"(<hyperlink ref="A1" r:id="rIdWeb"/>)"
                           R"(<hyperlink ref="nonsense" location="Data!A1"/>)"
                           R"(<hyperlink ref="B2" r:id="rIdMissing" display="gone"/>)"
                           R"(<hyperlink ref="C3" location="Data!$D$4"/>)"
                           R"(</hyperlinks>)";
  const std::string sheetRels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rIdWeb" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://example.com/x" TargetMode="External"/>)"
      "</Relationships>";
  std::vector<uint8_t> base = SheetPackage(body);
  // The same package with the sheet's relationships added.
  platform::MemoryStream in(base);
  platform::ZipReader zip(in);
  std::vector<std::pair<std::string, std::string>> parts;
  // SheetPackage returns a finished zip, so its parts are unpacked by name and packed again with
  // one more.
  for (int32_t i = 0; i < zip.Count(); ++i) {
    const std::vector<uint8_t> data = zip.Extract(zip.Name(i));
    parts.emplace_back(Utf8(zip.Name(i)), std::string(data.begin(), data.end()));
  }
  parts.emplace_back("xl/worksheets/_rels/sheet1.xml.rels", sheetRels);
  const std::vector<uint8_t> package = Package(parts);
  TdxSpreadSheet book;
  Load(book, package);
  // The link with the unreadable area is gone. The one without a relationship stays with an empty
  // address, hence the two blanks in a row, and keeps its display text.
  EXPECT_EQ(DescribeLinks(*Sheet(book)),
            "A1 0 http://example.com/x\nB2 0  display:gone\nC3 1 =D4\n");  // a place on its own sheet, as the
                                                                           // model words it
  EXPECT_NE(FirstWarning(package).find("nonsense"), std::string::npos);
}

}  // namespace
