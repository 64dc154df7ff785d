/*
 * Checks that page setup, breaks, headers and footers, print areas, print titles and formula
 * syntax survive the trip between a workbook and an XLSX package. Most tests either build a small
 * package from XML strings, load it and compare the resulting settings, or set options on a book,
 * save it and search the text of the saved parts. Bad values are tried twice: once with warnings
 * raised, to see the message, and once with default settings, to see what the load keeps. Tests
 * that need defined names or formulas run on a fixture that installs the formula engine; the
 * others do without it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/PrintAreasHelper.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;

namespace {

// Returns the bytes of one part unchanged, so expected strings have to match the writer's
// attribute order, escaping and spacing exactly.
std::string PartText(const std::vector<uint8_t>& APackage, const String& AName) {
  platform::ZipReader zip(APackage);
  const std::vector<uint8_t> data = zip.Extract(AName);
  return std::string(data.begin(), data.end());
}

// The message of the first problem a read reports, warnings included; empty when there is none.
std::string FirstMessage(const std::vector<uint8_t>& APackage) {
  TdxSpreadSheet book;
  platform::MemoryStream stream(APackage);
  TdxSpreadSheetXLSXReader reader(&book, stream);
  // An empty set leaves no message kind ignored, so a warning is thrown like an error and ends the
  // read at the first problem. With the reader's defaults, a bad value would pass without a
  // message to compare. An exception of another type is not caught here and fails the calling
  // test.
  reader.IgnoreMessages = {};
  try {
    reader.ReadData();
  } catch (const EdxSpreadSheetReaderError& e) {
    return Utf8(e.Message());
  }
  return {};
}

// A package of two sheets, "My sheet" and "Other", with the given defined names and workbook
// properties.
std::vector<uint8_t> TwoSheetPackage(const std::string& ADefinedNames, const std::string& AProperties = {},
                                     const std::string& AFirstSheetData = "<sheetData/>") {
  // AFirstSheetData is the whole body of "My sheet", so a caller that replaces the default must
  // bring its own "sheetData" element. In the names, localSheetId 0 means "My sheet" and 1 means
  // "Other", which has no cells.
  const std::string sheet =
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + AFirstSheetData +
      "</worksheet>";
  return Package(
      {{"_rels/.rels", RootRels()},
       {"xl/workbook.xml",
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
            AProperties +
            R"(<sheets><sheet name="My sheet" sheetId="1" r:id="rId1"/><sheet name="Other" sheetId="2" r:id="rId2"/></sheets>)" +
            "<definedNames>" + ADefinedNames + "</definedNames></workbook>"},
       {"xl/_rels/workbook.xml.rels",
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
        "</Relationships>"},
       {"xl/worksheets/sheet1.xml", sheet},
       {"xl/worksheets/sheet2.xml",
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>)"}});
}

// Joins the sections with bars so that one comparison covers all three and shows which of them
// changed.
std::string Sections(const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText) {
  return Utf8(AText.LeftSection()) + "|" + Utf8(AText.CenterSection()) + "|" + Utf8(AText.RightSection());
}

// Gives "-" for a setting that was never assigned, which keeps it apart from a real one-cell area.
// For an area of several ranges the text is their common bounds: B2:D4 with F1 reads as B1:F4.
std::string Rect(TdxSpreadSheetTableViewOptionsPrintRect& ARect) {
  if (!ARect.Assigned()) return "-";
  return Utf8(dxSpreadSheetAreaToA1(ARect.Rect()));
}

// As a base, the engine is installed before a test body runs and removed after it, so the books
// local to the body never outlive it.
class XLSXPrintNamesTest : public ::testing::Test, private TEngineInstalled {};

}  // namespace

// Parse replaces only the sections whose code occurs in the text, and Build is its reverse. A
// doubled ampersand is not a section code: in "&L&&L is" the second L is plain text and the pair
// stays as written. Font codes likewise stay inside their section.
TEST(TdxSpreadSheetHeaderFooterHelper, SectionCodesSplitTheTextAndOtherCodesStay) {
  struct TCase {
    const char16_t* Coded;
    const char* Sections;  // what sections that held "old" hold after the parse
  } cases[] = {
      {u"&Lleft&Ccentre&Rright", "left|centre|right"},
      {u"&Rright&Lleft", "left|old|right"},         // any order
      {u"Page &P of &N", "old|Page &P of &N|old"},  // no code: centred
      {u"&L&&L is an ampersand&C&\"Arial,Bold\"&12x", "&&L is an ampersand|&\"Arial,Bold\"&12x|old"},
      {u"&L", "|old|old"},
      {u"", "old|old|old"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Utf8(c.Coded));
    TdxSpreadSheetTableViewOptionsPrintHeaderFooterText text(nullptr);
    // The "old" marks tell a section that was left alone from one that was set to nothing: "&L"
    // empties the left section while the other two still hold "old".
    text.SetLeftSection(u"old");
    text.SetCenterSection(u"old");
    text.SetRightSection(u"old");
    TdxSpreadSheetHeaderFooterHelper::Parse(text, c.Coded);
    EXPECT_EQ(Sections(text), c.Sections);
  }
  // Build leaves out the code of an empty section and writes left, centre, right whatever order
  // they were set in; here the right one is set before the left.
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter headerFooter(nullptr);
  EXPECT_EQ(Utf8(TdxSpreadSheetHeaderFooterHelper::Build(headerFooter.CommonHeader())), "");
  headerFooter.CommonHeader().SetCenterSection(u"&P");
  EXPECT_EQ(Utf8(TdxSpreadSheetHeaderFooterHelper::Build(headerFooter.CommonHeader())), "&C&P");
  headerFooter.CommonHeader().SetRightSection(u"r");
  headerFooter.CommonHeader().SetLeftSection(u"l");
  EXPECT_EQ(Utf8(TdxSpreadSheetHeaderFooterHelper::Build(headerFooter.CommonHeader())), "&Ll&C&P&Rr");
}

TEST(TdxSpreadSheetXLSXPrintSettings, PageSetupIsWrittenAsTheFileFormNamesIt) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = Sheet(book);
  TdxSpreadSheetTableViewOptionsPrint& print = view->OptionsPrint();
  // Saved before any option is touched, as the baseline: elements for settings nobody made must
  // not appear in it.
  const std::string empty = PartText(Save(book), u"xl/worksheets/sheet1.xml");
  // A sheet without settings still names its page, and nothing else.
  EXPECT_NE(
      empty.find(R"(<pageSetup fitToWidth="0" fitToHeight="0" orientation="default" cellComments="none"/>)"),
      std::string::npos)
      << empty;
  for (const char* absent : {"pageSetUpPr", "pageMargins", "printOptions", "headerFooter", "Breaks"})
    EXPECT_EQ(empty.find(absent), std::string::npos) << absent;

  // No scale mode is set here: giving a fit value has to be enough for fitToPage to be written. A
  // height of 0 is a legal value beside a width of 1.
  print.Page().SetFitToWidth(1);
  print.Page().SetFitToHeight(0);
  // More copies than the file form takes are limited to 32767 on the way out, not dropped.
  print.Printing().Copies = 100000;
  print.Source().SetGridLines(TdxDefaultBoolean::bTrue);
  // One first-page section is enough to set differentFirst, and the header and footer elements
  // without text are then written empty.
  print.HeaderFooter().FirstPageFooter().SetCenterSection(u"first");
  // Unsorted and repeated on purpose: the file gets 10 and 40 once each, and both counts say 2.
  // The max of 16383 is the zero-based index of the last column.
  print.Pagination().SetRowPageBreaks({40, 10, 40});
  const std::string xml = PartText(Save(book), u"xl/worksheets/sheet1.xml");
  for (
      const char* expected : {
          R"(<pageSetUpPr fitToPage="1"/>)",
          R"(<printOptions gridLines="1" gridLinesSet="1"/>)",
          R"(copies="32767")",
          R"(<headerFooter differentFirst="1"><oddHeader/><oddFooter/><firstHeader/><firstFooter>&amp;Cfirst</firstFooter></headerFooter>)",
          R"(<rowBreaks count="2" manualBreakCount="2"><brk id="10" max="16383" man="1"/><brk id="40" max="16383" man="1"/></rowBreaks>)",
      })
    EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
}

// Covers text that is no number, overflow, nan, negative values and indexes beyond the sheet.
TEST(TdxSpreadSheetXLSXPrintSettings, BadPrintValuesCostOnlyThemselves) {
  // Each bad value is reported as a warning that names it.
  struct TCase {
    const char* Body;
    const char* Value;
  } cases[] = {
      {R"(<pageMargins left="abc" right="0" top="0" bottom="0" header="0" footer="0"/>)", "abc"},
      {R"(<pageMargins left="0" right="1e999" top="0" bottom="0" header="0" footer="0"/>)", "1e999"},
      {R"(<pageMargins left="0" right="0" top="nan" bottom="0" header="0" footer="0"/>)", "nan"},
      {R"(<pageMargins left="0" right="0" top="0" bottom="-1" header="0" footer="0"/>)", "-1"},
      {R"(<pageSetup scale="5000"/>)", "5000"},
      {R"(<pageSetup copies="-3"/>)", "-3"},
      {R"(<pageSetup paperSize="99999999999"/>)", "99999999999"},
      {R"(<rowBreaks><brk id="2000000" man="1"/></rowBreaks>)", "2000000"},
      {R"(<colBreaks><brk id="-2" man="1"/></colBreaks>)", "-2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    // The message must hold the value in quotes exactly as the file wrote it, so a user can find
    // it there.
    const std::string message = FirstMessage(SheetPackage(std::string("<sheetData/>") + c.Body));
    EXPECT_NE(message.find(std::string("\"") + c.Value + "\""), std::string::npos) << message;
  }

  // With the default settings the load goes on and keeps every good value.
  TdxSpreadSheet book;
  // Good and bad values are mixed within the same elements, so a reader that gives up a whole
  // element at its first bad attribute fails here.
  Load(
      book,
      SheetPackage(
          R"(<sheetData><row r="1"><c r="A1"><v>7</v></c></row></sheetData>)"
          R"(<pageMargins left="abc" right="1e999" top="nan" bottom="0.75" header="-1" footer="0.3"/>)"
          R"(<pageSetup scale="5000" copies="-3" fitToWidth="2" orientation="landscape" paperSize="99999999999"/>)"
          R"(<rowBreaks count="1000000000"><brk id="5" man="1"/><brk id="99999999" man="1"/><brk id="7"/></rowBreaks>)"));
  TdxSpreadSheetTableView* view = Sheet(book);
  EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 7);
  // The good values show up as bottom margin 0.75, footer 0.3, fit width 2 and break 5, while the
  // rejected ones leave their defaults, such as scale 100. Break 7 is not marked manual and is
  // absent, and the stated count of a billion breaks has no effect.
  EXPECT_EQ(DescribePrint(*view),
            " page o1 s100 m0 fit2x1 first0 paper0:0 margins1 0 0 0 0.75 0 0.3\n"
            " printing bw2 copies0 draft2 hc2 vc2 order0\n"
            " source area - columns - rows - comments2 errors0 grid2 headings2\n"
            " header/footer align2 scale2 [0|||] [0|||] [0|||] [0|||] [0|||] [0|||]\n"
            " breaks rows 5 columns\n");
}

// An explicit fitToPage decides alone: 1 wins over scale="50", and 0 gives the scale mode even
// beside fitToWidth="3". Without it, a scale attribute selects the scale mode, and with neither
// the mode stays default.
TEST(TdxSpreadSheetXLSXPrintSettings, ScaleModeFollowsTheSheetPropertiesElseTheScale) {
  struct TCase {
    const char* Body;
    TdxSpreadSheetTableViewOptionsPrintPageScaleMode Mode;
  } cases[] = {
      {R"(<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><sheetData/><pageSetup scale="50"/>)",
       TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage},
      {R"(<sheetPr><pageSetUpPr fitToPage="0"/></sheetPr><sheetData/><pageSetup fitToWidth="3"/>)",
       TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmAdjustToScale},
      {R"(<sheetData/><pageSetup scale="50"/>)",
       TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmAdjustToScale},
      {R"(<sheetData/><pageSetup orientation="portrait"/>)",
       TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmDefault},
      {R"(<sheetData/>)", TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmDefault},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Body);
    TdxSpreadSheet book;
    Load(book, SheetPackage(c.Body));
    EXPECT_EQ(Sheet(book)->OptionsPrint().Page().ScaleMode(), c.Mode);
  }
}

TEST_F(XLSXPrintNamesTest, PrintAreasAndTitlesBecomeSheetSettingsAndOtherNamesStay) {
  TdxSpreadSheet book;
  Load(
      book,
      TwoSheetPackage(
          R"(<definedName name="_xlnm.Print_Area" localSheetId="0">'My sheet'!$B$2:$D$4,'My sheet'!$F$1</definedName>)"
          R"(<definedName name="_xlnm.Print_Titles" localSheetId="0">'My sheet'!$A:$B,'My sheet'!$1:$3</definedName>)"
          R"(<definedName name="_xlnm.Print_Titles" localSheetId="1">Other!$2:$2</definedName>)"
          R"(<definedName name="_xlnm.Print_Area" localSheetId="1">#REF!</definedName>)"
          R"(<definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">'My sheet'!$A$1:$B$9</definedName>)"));
  TdxSpreadSheetTableView* first = Sheet(book, 0);
  TdxSpreadSheetTableView* other = Sheet(book, 1);
  TdxSpreadSheetTableViewOptionsPrintSource& source = first->OptionsPrint().Source();
  // The bounds reach up to row 1 because F1 lies above B2:D4.
  EXPECT_EQ(Rect(source.Area()), "B1:F4");
  ASSERT_EQ(source.Area().Rects().size(), 2u);  // every range is kept, not only their bounds
  EXPECT_EQ(Utf8(dxSpreadSheetAreaToA1(source.Area().Rects()[0])), "B2:D4");
  EXPECT_EQ(Utf8(dxSpreadSheetAreaToA1(source.Area().Rects()[1])), "F1");
  // Whole columns and rows are held as rectangles that span the sheet, so $A:$B becomes
  // A1:B1048576 and $1:$3 becomes A1:XFD3.
  EXPECT_EQ(Rect(source.ColumnsToRepeat()), "A1:B1048576");
  EXPECT_EQ(Rect(source.RowsToRepeat()), "A1:XFD3");
  EXPECT_EQ(Rect(other->OptionsPrint().Source().RowsToRepeat()), "A2:XFD2");
  EXPECT_EQ(Rect(other->OptionsPrint().Source().Area()), "-");
  // Only what is no print setting stays a name: the deleted area, and other built-in names.
  ASSERT_EQ(book.DefinedNames().Count(), 2);
  EXPECT_EQ(Utf8(book.DefinedNames().GetName(0)->Caption()), "_xlnm.Print_Area");
  // The kept name must stay scoped to "Other", or it would be saved as the print area of the wrong
  // sheet or of the whole book.
  EXPECT_EQ(book.DefinedNames().GetName(0)->Scope(), other);
  EXPECT_EQ(Utf8(book.DefinedNames().GetName(1)->Caption()), "_xlnm._FilterDatabase");

  // Written back as the built-in names, once each, with the kept names beside them.
  const std::vector<uint8_t> saved = Save(book);
  const std::string workbook = PartText(saved, u"xl/workbook.xml");
  for (
      const char* expected : {
          R"(<definedName name="_xlnm.Print_Area" localSheetId="1">#REF!</definedName>)",
          R"(<definedName name="_xlnm.Print_Area" localSheetId="0">'My sheet'!$B$2:$D$4,'My sheet'!$F$1</definedName>)",
          R"(<definedName name="_xlnm.Print_Titles" localSheetId="0">'My sheet'!$A:$B,'My sheet'!$1:$3</definedName>)",
          R"(<definedName name="_xlnm.Print_Titles" localSheetId="1">'Other'!$2:$2</definedName>)",
      })
    EXPECT_NE(workbook.find(expected), std::string::npos) << expected << "\n" << workbook;
  TdxSpreadSheet again;
  Load(again, saved);
  // A count of 2 after the second load shows that the written print names turned into settings
  // again and did not pile up as ordinary names.
  EXPECT_EQ(Describe(again), Describe(book));
  EXPECT_EQ(again.DefinedNames().Count(), 2);
}

TEST_F(XLSXPrintNamesTest, APrintTitleOnASheetWithoutNamesStillWritesTheNames) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = Sheet(book);
  view->SetCaption(u"It's");
  // Column C over every row, which has to be written as $C:$C and not as a range with row numbers.
  // The apostrophe in the caption is doubled inside the quoted sheet name.
  view->OptionsPrint().Source().ColumnsToRepeat().SetRect(TRect{2, 0, 2, dxSpreadSheetMaxRowIndex});
  const std::string workbook = PartText(Save(book), u"xl/workbook.xml");
  EXPECT_NE(
      workbook.find(
          R"(<definedNames><definedName name="_xlnm.Print_Titles" localSheetId="0">'It''s'!$C:$C</definedName></definedNames>)"),
      std::string::npos)
      << workbook;
}

// Formulas in a package are in the file's syntax whatever the user works with: a user with
// Russian separators and R1C1 references saves what every reader takes, and a file that asks for
// R1C1 references still holds A1 formulas.
TEST_F(XLSXPrintNamesTest, FormulasTravelInTheFileSyntaxWhateverTheUsersSettings) {
  TdxSpreadSheet book;
  // Both settings come before any formula is parsed, since the texts below are in the user's
  // syntax: ";" separates arguments and "1,5" is one number. The sum is therefore 2 + 3 + 1.5 =
  // 6.5.
  book.FormatSettings().SetLocaleID(1049);
  book.OptionsView().SetR1C1Reference(true);
  ASSERT_EQ(book.FormatSettings().Data.DecimalSeparator, u',');
  TdxSpreadSheetTableView* view = Sheet(book);
  view->CreateCell(0, 0)->SetAsFloat(2);
  view->CreateCell(0, 1)->SetAsFloat(3);
  TdxSpreadSheetFormulaParser parser(&book);
  ASSERT_TRUE(parser.ParseFormula(u"=SUM(R1C1:R1C2;1,5)", view->CreateCell(1, 0)));
  book.DefinedNames().Add(u"Pair", u"=Sheet1!R1C1:R1C2");
  // Taken before the save, to compare with the text after it and with the text in the reloaded
  // book.
  const String shown = view->GetCell(1, 0)->AsFormula()->AsText();
  const std::vector<uint8_t> saved = Save(book);
  EXPECT_NE(PartText(saved, u"xl/worksheets/sheet1.xml").find("<f>SUM($A$1:$B$1,1.5)</f><v>6.5</v>"),
            std::string::npos);
  EXPECT_NE(PartText(saved, u"xl/workbook.xml").find(">Sheet1!$A$1:$B$1</definedName>"), std::string::npos);
  // The user's settings are back once the save is over.
  EXPECT_EQ(Utf8(view->GetCell(1, 0)->AsFormula()->AsText()), Utf8(shown));

  TdxSpreadSheet russian;
  // Only the locale is set by hand. The text can match only if the load also turns on R1C1
  // references, so that choice has to travel in the package.
  russian.FormatSettings().SetLocaleID(1049);
  Load(russian, saved);
  TdxSpreadSheetCell* cell = Sheet(russian)->GetCell(1, 0);
  ASSERT_TRUE(cell != nullptr && cell->IsFormula());
  EXPECT_EQ(Utf8(cell->AsFormula()->AsText()), Utf8(shown));
  EXPECT_EQ(Utf8(cell->DisplayText()), Utf8(view->GetCell(1, 0)->DisplayText()));
  EXPECT_DOUBLE_EQ(cell->AsFormula()->Value().ToDouble(), 6.5);

  TdxSpreadSheet plain;
  Load(
      plain,
      TwoSheetPackage(
          "<definedName name=\"Pair\">'My sheet'!$A$1:$B$1</definedName>", R"(<calcPr refMode="R1C1"/>)",
          R"(<sheetData><row r="1"><c r="A1"><v>2</v></c><c r="B1"><v>3</v></c>)"
          R"(<c r="C1"><f>SUM(A1:B1)*1.5</f></c><c r="D1"><f>SUM((A1~B1))&amp;"~'~"</f></c></row></sheetData>)"));
  EXPECT_TRUE(plain.OptionsView().R1C1Reference());
  TdxSpreadSheetCell* sum = Sheet(plain)->GetCell(0, 2);
  ASSERT_TRUE(sum != nullptr && sum->IsFormula());
  // The file holds A1:B1 and the cell is C1, so the ranges show as two and one columns to the
  // left. No value is cached, so 7.5 is calculated: (2 + 3) * 1.5.
  EXPECT_EQ(Utf8(sum->AsFormula()->AsText()), "=SUM(RC[-2]:RC[-1])*1.5");
  EXPECT_DOUBLE_EQ(sum->AsFormula()->Value().ToDouble(), 7.5);
  // The union operator some programs write as "~" unites, outside texts.
  TdxSpreadSheetCell* united = Sheet(plain)->GetCell(0, 3);
  ASSERT_TRUE(united != nullptr && united->IsFormula());
  // The "~" between A1 and B1 unites the cells, giving 2 + 3 = 5, while those inside the quoted
  // text stay. The apostrophe between them must not be taken for the start of a quoted sheet name.
  EXPECT_EQ(Utf8(united->AsFormula()->Value().AsString()), "5~'~");
  ASSERT_EQ(plain.DefinedNames().Count(), 1);
  // The name was absolute A1 text in the file and is shown in the style the workbook asks for.
  EXPECT_EQ(Utf8(plain.DefinedNames().GetName(0)->Reference()), "='My sheet'!R1C1:R1C2");
}
