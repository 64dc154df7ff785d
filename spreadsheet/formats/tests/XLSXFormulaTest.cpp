// Formulas read from and written to packages with the formula engine installed: texts are
// compiled once every sheet exists, recalculated, and written back with their cached values.

#include <gtest/gtest.h>

#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

using namespace xlsxtest;

namespace {

// The engine is a base, so it outlives the workbooks of the fixture.
class TdxSpreadSheetXLSXFormulaTest : public ::testing::Test, private TEngineInstalled {};

const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A package of several sheets, each given by its name and the children of its "worksheet".
// AWorkbookTail follows the "sheets" of the workbook part (defined names, external references).
std::vector<uint8_t> BookPackage(const std::vector<std::pair<std::string, std::string>>& ASheets,
                                 const std::string& AWorkbookTail = std::string()) {
  std::string sheets, rels;
  std::vector<std::pair<std::string, std::string>> parts{{"_rels/.rels", RootRels()}};
  for (size_t i = 0; i < ASheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    sheets += "<sheet name=\"" + ASheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet" +
            n + ".xml\"/>";
    parts.emplace_back("xl/worksheets/sheet" + n + ".xml", std::string("<worksheet xmlns=\"") + kMain +
                                                               "\">" + ASheets[i].second + "</worksheet>");
  }
  parts.emplace_back(
      "xl/workbook.xml",
      std::string("<workbook xmlns=\"") + kMain +
          "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>" +
          sheets + "</sheets>" + AWorkbookTail + "</workbook>");
  parts.emplace_back(
      "xl/_rels/workbook.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
          "</Relationships>");
  return Package(parts);
}

// The worksheet part of the saved package that holds the sheet of the given position.
std::string SavedSheetXml(const std::vector<uint8_t>& APackage, int32_t AIndex) {
  platform::ZipReader zip(APackage);
  const std::vector<uint8_t> data =
      zip.Extract(u"xl/worksheets/sheet" + platform::IntToStr(AIndex + 1) + u".xml");
  return std::string(data.begin(), data.end());
}

String FormulaText(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = AView->GetCell(ARow, AColumn);
  if (cell == nullptr || !cell->IsFormula()) return u"(no formula)";
  return cell->AsFormula()->AsText();
}

double Value(TdxSpreadSheetTableView* AView, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = AView->GetCell(ARow, AColumn);
  if (cell == nullptr) return -1;
  return cell->IsFormula() ? cell->AsFormula()->Value().AsDouble() : cell->AsFloat();
}

// Cached values in the file are stale on purpose: what the tests see is calculated anew.
const std::string kFirstSheet = R"(<sheetData><row r="1">)"
                                R"(<c r="A1"><f>'Bob''s'!A1*2</f><v>0</v></c>)"
                                R"(<c r="B1"><f>SUM(Second!A1:A3)+Second!$B$1</f><v>0</v></c>)"
                                R"(<c r="C1" t="e"><f>NOSUCHFUNCTION(1)</f><v>#NAME?</v></c>)"
                                R"(<c r="D1"><f>1+</f><v>5</v></c>)"
                                R"(<c r="E1" t="str"><f>"a"&amp;(</f><v>kept text</v></c>)"
                                R"(<c r="F1"><f>SUM(1,</f></c>)"
                                R"(<c r="G1"><f>A1+1</f><v>0</v></c>)"
                                R"(</row></sheetData>)";
const std::string kBobSheet = R"(<sheetData><row r="1"><c r="A1"><v>21</v></c></row></sheetData>)";
const std::string kSecondSheet =
    R"(<sheetData>)"
    R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>100</v></c>)"
    R"(<c r="C1"><f t="shared" ref="C1:C3" si="0">A1*2+$B$1+SUM(A1:A2)+'Bob''s'!A1</f><v>0</v></c>)"
    R"(<c r="E1"><f t="array" ref="E1:E3">A1:A3*10</f><v>0</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>2</v></c><c r="C2"><f t="shared" si="0"/><v>0</v></c><c r="E2"><v>0</v></c></row>)"
    R"(<row r="3"><c r="A3"><v>3</v></c><c r="C3"><f t="shared" si="0"/><v>0</v></c><c r="E3"><v>0</v></c>)"
    R"(<c r="F3"><f t="shared" si="7"/><v>9</v></c></row>)"
    R"(</sheetData>)";

std::vector<uint8_t> FormulaBook() {
  return BookPackage({{"First", kFirstSheet}, {"Bob's", kBobSheet}, {"Second", kSecondSheet}});
}

}  // namespace

TEST_F(TdxSpreadSheetXLSXFormulaTest, FormulasAcrossSheetsResolveAndRecalculate) {
  TdxSpreadSheet book;
  Load(book, FormulaBook());
  book.FormulaController().CalculateAll();
  TdxSpreadSheetTableView* first = Sheet(book, 0);
  // References to sheets that come later in the file resolve; a quoted name keeps its doubled mark.
  EXPECT_EQ(Utf8(FormulaText(first, 0, 0)), "='Bob''s'!A1*2");
  EXPECT_EQ(Value(first, 0, 0), 42);
  EXPECT_EQ(Utf8(FormulaText(first, 0, 1)), "=SUM(Second!A1:A3)+Second!$B$1");
  EXPECT_EQ(Value(first, 0, 1), 106);
  EXPECT_EQ(Utf8(FormulaText(first, 0, 6)), "=A1+1");
  EXPECT_EQ(Value(first, 0, 6), 43);
  // An unknown function is kept as written and gives #NAME?.
  EXPECT_EQ(Utf8(FormulaText(first, 0, 2)), "=NOSUCHFUNCTION(1)");
  first->GetCell(0, 2)->AsFormula()->Value();
  EXPECT_EQ(first->GetCell(0, 2)->AsFormula()->GetActualErrorCode(), TdxSpreadSheetFormulaErrorCode::ecName);
}

TEST_F(TdxSpreadSheetXLSXFormulaTest, SharedAndArrayFormulasFollowTheirCells) {
  TdxSpreadSheet book;
  Load(book, FormulaBook());
  book.FormulaController().CalculateAll();
  TdxSpreadSheetTableView* second = Sheet(book, 2);
  // Each cell of the shared group reads the master's text from where it stands.
  EXPECT_EQ(Utf8(FormulaText(second, 0, 2)), "=A1*2+$B$1+SUM(A1:A2)+'Bob''s'!A1");
  EXPECT_EQ(Utf8(FormulaText(second, 1, 2)), "=A2*2+$B$1+SUM(A2:A3)+'Bob''s'!A2");
  EXPECT_EQ(Utf8(FormulaText(second, 2, 2)), "=A3*2+$B$1+SUM(A3:A4)+'Bob''s'!A3");
  EXPECT_EQ(Value(second, 0, 2), 2 + 100 + 3 + 21);
  EXPECT_EQ(Value(second, 1, 2), 4 + 100 + 5 + 0);
  EXPECT_EQ(Value(second, 2, 2), 6 + 100 + 3 + 0);
  // A member of a group whose master is missing keeps its cached value.
  EXPECT_FALSE(second->GetCell(2, 5)->IsFormula());
  EXPECT_EQ(second->GetCell(2, 5)->AsFloat(), 9);
  // The array formula fills its area.
  ASSERT_TRUE(second->GetCell(0, 4)->IsFormula());
  TdxSpreadSheetFormula* array = second->GetCell(0, 4)->AsFormula();
  EXPECT_TRUE(array->IsArrayFormula());
  EXPECT_EQ(array->ArrayFormulaSize().cy, 3);
  EXPECT_EQ(Utf8(FormulaText(second, 0, 4)), "=A1:A3*10");
  platform::Variant value;
  TdxSpreadSheetFormulaErrorCode error = TdxSpreadSheetFormulaErrorCode::ecNone;
  for (int32_t row = 0; row < 3; ++row) {
    dxSpreadSheetGetArrayFormulaCellValue(*array, row, 4, value, error);
    EXPECT_EQ(value.AsDouble(), 10.0 * (row + 1)) << row;
  }
  // A change of an input reaches the shared cell and the array.
  second->GetCell(1, 0)->SetAsFloat(5);
  book.FormulaController().Calculate();
  EXPECT_EQ(Value(second, 1, 2), 10 + 100 + 8 + 0);
  dxSpreadSheetGetArrayFormulaCellValue(*array, 1, 4, value, error);
  EXPECT_EQ(value.AsDouble(), 50.0);
}

TEST_F(TdxSpreadSheetXLSXFormulaTest, AFormulaThatDoesNotParseKeepsItsValueAndTheLoadGoesOn) {
  TdxSpreadSheet book;
  Load(book, FormulaBook());
  TdxSpreadSheetTableView* first = Sheet(book, 0);
  TdxSpreadSheetCell* number = first->GetCell(0, 3);
  EXPECT_FALSE(number->IsFormula());
  EXPECT_EQ(number->AsFloat(), 5);
  EXPECT_FALSE(first->GetCell(0, 4)->IsFormula());
  EXPECT_EQ(Utf8(first->GetCell(0, 4)->AsString()), "kept text");
  // Without a cached value the text stays, so nothing the file held is lost.
  EXPECT_FALSE(first->GetCell(0, 5)->IsFormula());
  EXPECT_EQ(Utf8(first->GetCell(0, 5)->AsString()), "=SUM(1,");
  // The cells after it were read and compiled.
  EXPECT_EQ(Utf8(FormulaText(first, 0, 6)), "=A1+1");

  // With warnings reported, the reading names the formula that failed.
  TdxSpreadSheet strict;
  platform::MemoryStream stream(
      SheetPackage(R"(<sheetData><row r="1"><c r="A1"><f>1+</f><v>5</v></c></row></sheetData>)"));
  TdxSpreadSheetXLSXReader reader(&strict, stream);
  reader.IgnoreMessages = {};
  try {
    reader.ReadData();
    ADD_FAILURE() << "a warning was expected";
  } catch (const EdxSpreadSheetError& e) {
    EXPECT_EQ(Utf8(e.Message()), "The \"=1+\" formula is invalid");
  }
}

// A formula over the length limit in a small file: the text is read and refused as any formula
// that cannot be used, in one pass over it (a chain of 50,000 additions, a function of 50,000
// arguments, parentheses nested 50,000 deep); one at the limit is still a formula.
TEST_F(TdxSpreadSheetXLSXFormulaTest, AFormulaOverTheLengthLimitKeepsItsValueAndOneAtTheLimitReads) {
  auto repeat = [](const std::string& APart, size_t ACount) {
    std::string result;
    for (size_t i = 0; i < ACount; ++i) result += APart;
    return result;
  };
  const struct {
    const char* Name;
    std::string Formula;
  } cases[] = {{"additions", repeat("1+", 50000) + "1"},
               {"arguments", "SUM(" + repeat("1,", 50000) + "1)"},
               {"nesting", std::string(50000, '(') + "1" + std::string(50000, ')')}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.Name);
    const std::vector<uint8_t> package =
        SheetPackage(R"(<sheetData><row r="1"><c r="A1"><f>)" + item.Formula +
                     R"(</f><v>7</v></c><c r="B1"><f>A1*2</f><v>14</v></c></row></sheetData>)");
    EXPECT_LT(package.size(), 4096u);
    TdxSpreadSheet book;
    Load(book, package);
    TdxSpreadSheetTableView* view = Sheet(book, 0);
    EXPECT_FALSE(view->GetCell(0, 0)->IsFormula());
    EXPECT_EQ(view->GetCell(0, 0)->AsFloat(), 7);
    EXPECT_EQ(Utf8(FormulaText(view, 0, 1)), "=A1*2");

    TdxSpreadSheet strict;
    platform::MemoryStream stream(package);
    TdxSpreadSheetXLSXReader reader(&strict, stream);
    reader.IgnoreMessages = {};
    try {
      reader.ReadData();
      ADD_FAILURE() << "a warning was expected";
    } catch (const EdxSpreadSheetError& e) {
      EXPECT_EQ(e.Message(), u"The \"=" + platform::FromUtf8(item.Formula) + u"\" formula is invalid");
    }
  }
  // 8192 characters after the "=" are within the limit.
  const std::string atLimit = repeat("1+", 4095) + "11";
  ASSERT_EQ(atLimit.size(), 8192u);
  TdxSpreadSheet book;
  Load(book, SheetPackage(R"(<sheetData><row r="1"><c r="A1"><f>)" + atLimit + "</f></c></row></sheetData>"));
  TdxSpreadSheetCell* cell = Sheet(book, 0)->GetCell(0, 0);
  ASSERT_TRUE(cell->IsFormula());
  EXPECT_EQ(cell->AsFormula()->AsText(), u"=" + platform::FromUtf8(atLimit));
  EXPECT_EQ(cell->AsFloat(), 4095 + 11);
}

TEST_F(TdxSpreadSheetXLSXFormulaTest, FormulasAreWrittenBackWithTheirTextsAndCachedValues) {
  TdxSpreadSheet book;
  Load(book, FormulaBook());
  book.FormulaController().CalculateAll();
  const std::vector<uint8_t> saved = Save(book);
  const std::string first = SavedSheetXml(saved, 0);
  EXPECT_NE(first.find("<f>'Bob''s'!A1*2</f><v>42</v>"), std::string::npos) << first;
  EXPECT_NE(first.find("<f>SUM(Second!A1:A3)+Second!$B$1</f><v>106</v>"), std::string::npos) << first;
  EXPECT_NE(first.find("<f>NOSUCHFUNCTION(1)</f><v>#NAME?</v>"), std::string::npos) << first;
  EXPECT_NE(first.find("<f>A1+1</f><v>43</v>"), std::string::npos) << first;
  const std::string second = SavedSheetXml(saved, 2);
  EXPECT_NE(second.find("<f>A3*2+$B$1+SUM(A3:A4)+'Bob''s'!A3</f><v>109</v>"), std::string::npos) << second;
  EXPECT_NE(second.find(R"(<f t="array" ref="E1:E3">A1:A3*10</f><v>10</v>)"), std::string::npos) << second;

  // Read again: the same texts and, recalculated, the same values.
  TdxSpreadSheet loaded;
  Load(loaded, saved);
  loaded.FormulaController().CalculateAll();
  for (int32_t sheet : {0, 2})
    for (int32_t row = 0; row < 3; ++row)
      for (int32_t column = 0; column < 7; ++column) {
        TdxSpreadSheetCell* cell = Sheet(book, sheet)->GetCell(row, column);
        if (cell == nullptr) continue;
        SCOPED_TRACE(testing::Message() << sheet << ":" << row << ":" << column);
        EXPECT_EQ(Utf8(FormulaText(Sheet(loaded, sheet), row, column)),
                  Utf8(FormulaText(Sheet(book, sheet), row, column)));
        if (cell->IsFormula() && !cell->AsFormula()->IsArrayFormula() &&
            cell->AsFormula()->GetActualErrorCode() == TdxSpreadSheetFormulaErrorCode::ecNone) {
          EXPECT_EQ(Value(Sheet(loaded, sheet), row, column), Value(Sheet(book, sheet), row, column));
        }
      }
}

// The kept-as-text list itself, as every file reader uses it.
TEST_F(TdxSpreadSheetXLSXFormulaTest, KeptTextsResolveForTheirAnchorAndCopySharedFormulas) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* view = Sheet(book, book.AddSheet(u"Data")->Index());
  for (int32_t row = 0; row < 6; ++row) view->CreateCell(row, 0)->SetAsFloat(row + 1);
  TdxSpreadSheetFormulaAsTextInfoList list(&book);
  // Written for B2, kept for C3: the references move one row and one column.
  list.Add(view->CreateCell(2, 2), TPoint{1, 1}, u"=A1+$A$1", false, false, cxInvalidRect);
  // Written for B2 and shared over B2:B5.
  list.Add(view->CreateCell(1, 1), u"=A2*10", false, true, TRect{1, 1, 1, 4});
  EXPECT_TRUE(list.HasCell(view->GetCell(2, 2)));
  EXPECT_FALSE(list.HasCell(view->GetCell(0, 0)));
  list.ResolveReferences();
  book.FormulaController().CalculateAll();
  EXPECT_EQ(Utf8(FormulaText(view, 2, 2)), "=B2+$A$1");
  for (int32_t row = 1; row <= 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Utf8(FormulaText(view, row, 1)), "=A" + std::to_string(row + 1) + "*10");
    EXPECT_EQ(Value(view, row, 1), 10.0 * (row + 1));
  }

  // In R1C1 style the text is relative already: the anchor moves nothing.
  book.FormatSettings().R1C1Reference = true;
  book.FormatSettings().UpdateBreakChars();
  TdxSpreadSheetFormulaAsTextInfoList relative(&book);
  relative.Add(view->CreateCell(5, 3), TPoint{1, 1}, u"=R[-1]C[-3]", false, false, cxInvalidRect);
  relative.ResolveReferences();
  book.FormatSettings().R1C1Reference = false;
  book.FormatSettings().UpdateBreakChars();
  EXPECT_EQ(Utf8(FormulaText(view, 5, 3)), "=A5");

  // An info made from a formula carries its text, value, cell and array flag.
  const TdxSpreadSheetFormulaAsTextInfo info(view->GetCell(3, 1)->AsFormula());
  EXPECT_EQ(Utf8(info.Formula), "=A4*10");
  EXPECT_EQ(info.FormulaResult.AsDouble(), 40.0);
  EXPECT_EQ(info.Anchor.X, 1);
  EXPECT_EQ(info.Anchor.Y, 3);
  EXPECT_FALSE(info.IsArray);
  EXPECT_TRUE(TdxSpreadSheetFormulaAsTextInfo(nullptr).Formula.empty());

  // A text that does not parse ends the resolution with the specified error; the cell stays.
  TdxSpreadSheetCell* target = view->CreateCell(0, 4);
  target->SetAsFloat(3);
  TdxSpreadSheetFormulaAsTextInfoList bad(&book);
  bad.Add(target, u"=1+", false, false, cxInvalidRect);
  try {
    bad.ResolveReferences();
    ADD_FAILURE() << "an error was expected";
  } catch (const EdxSpreadSheetError& e) {
    EXPECT_EQ(Utf8(e.Message()), "The \"=1+\" formula is invalid");
  }
  EXPECT_FALSE(target->IsFormula());
  EXPECT_EQ(target->AsFloat(), 3);
}

// A formula entered last (nothing recalculated since) is saved with its value and its type.
TEST_F(TdxSpreadSheetXLSXFormulaTest, AFormulaEnteredLastIsSavedWithItsValue) {
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  TdxSpreadSheetFormulaParser parser(&book);
  ASSERT_TRUE(parser.ParseFormula(u"=\"a\"&\"b\"", view->CreateCell(0, 0)));
  ASSERT_TRUE(parser.ParseFormula(u"=1+2", view->CreateCell(1, 0)));
  const std::string sheet = SavedSheetXml(Save(book), 0);
  EXPECT_NE(sheet.find("t=\"str\"><f>&quot;a&quot;&amp;&quot;b&quot;</f><v>ab</v>"), std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("<f>1+2</f><v>3</v>"), std::string::npos) << sheet;
}

// An error result is cached as an error; a text that looks like one stays a text.
TEST_F(TdxSpreadSheetXLSXFormulaTest, AnErrorResultIsSavedAsAnError) {
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  view->CreateCell(0, 0)->SetText(u"=1/0", true);
  view->CreateCell(1, 0)->SetText(u"=\"#DIV/0!\"", true);
  view->CreateCell(2, 0)->SetText(u"=NA()", true);
  const std::string sheet = SavedSheetXml(Save(book), 0);
  EXPECT_NE(sheet.find("<c r=\"A1\" s=\"0\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"), std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("<c r=\"A2\" s=\"0\" t=\"str\"><f>&quot;#DIV/0!&quot;</f><v>#DIV/0!</v></c>"),
            std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("<c r=\"A3\" s=\"0\" t=\"e\"><f>NA()</f><v>#N/A</v></c>"), std::string::npos) << sheet;
  TdxSpreadSheet loaded;
  Load(loaded, Save(book));
  EXPECT_EQ(Sheet(loaded, 0)->GetCell(0, 0)->AsFormula()->GetActualErrorCode(),
            TdxSpreadSheetFormulaErrorCode::ecDivByZero);
}

// The workbook's defined names are read before the cells' formulas are compiled, so cells that use
// them calculate; a name that refers to another name does too, whatever their order in the file.
// A reference into another workbook is kept and written back as it was, and gives "#REF!". A name
// written in another case than it was defined in reads as the name, shown and saved as defined.
TEST_F(TdxSpreadSheetXLSXFormulaTest, CellsThatUseDefinedNamesCalculate) {
  const std::string sheet =
      R"(<sheetData>)"
      R"(<row r="1"><c r="A1"><v>4</v></c><c r="B1"><f>rate*SUM(BLOCK)</f><v>0</v></c></row>)"
      R"(<row r="2"><c r="A2"><v>6</v></c><c r="B2"><f>Total+Local</f><v>0</v></c></row>)"
      R"(<row r="3"><c r="B3"><f>[1]Other!A1+1</f><v>7</v></c></row>)"
      R"(</sheetData>)";
  const std::string names = R"(<definedNames>)"
                            R"(<definedName name="Total">SUM(block)*RATE</definedName>)"
                            R"(<definedName name="Rate">0.5</definedName>)"
                            R"(<definedName name="Block">Data!$A$1:$A$2</definedName>)"
                            R"(<definedName name="Local" localSheetId="0">Data!$A$2</definedName>)"
                            R"(<definedName name="Spread">_xlfn.STDEV.S(Block)</definedName>)"
                            R"(</definedNames>)";
  TdxSpreadSheet book;
  Load(book, BookPackage({{"Data", sheet}}, names));
  book.FormulaController().CalculateAll();
  TdxSpreadSheetTableView* data = Sheet(book, 0);
  EXPECT_EQ(Utf8(FormulaText(data, 0, 1)), "=Rate*SUM(Block)");
  EXPECT_EQ(Value(data, 0, 1), 5);
  EXPECT_EQ(Value(data, 1, 1), 11);
  EXPECT_EQ(Utf8(FormulaText(data, 2, 1)), "=[1]Other!A1+1");
  ASSERT_NE(book.DefinedNames().GetItemByName(u"Total"), nullptr);
  EXPECT_EQ(Utf8(book.DefinedNames().GetItemByName(u"Total")->Reference()), "=SUM(Block)*Rate");
  EXPECT_EQ(data->GetCell(2, 1)->AsFormula()->GetActualErrorCode(), TdxSpreadSheetFormulaErrorCode::ecRefErr);

  const std::vector<uint8_t> saved = Save(book);
  const std::string xml = SavedSheetXml(saved, 0);
  EXPECT_NE(xml.find("<f>Rate*SUM(Block)</f><v>5</v>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<f>[1]Other!A1+1</f>"), std::string::npos) << xml;
  // A name's formula is written with the file's function prefixes, as cells' formulas are.
  platform::ZipReader zip(saved);
  const std::vector<uint8_t> workbook = zip.Extract(u"xl/workbook.xml");
  const std::string workbookXml(workbook.begin(), workbook.end());
  EXPECT_NE(workbookXml.find("_xlfn.STDEV.S(Block)"), std::string::npos) << workbookXml;
  TdxSpreadSheet loaded;
  Load(loaded, saved);
  loaded.FormulaController().CalculateAll();
  EXPECT_EQ(Value(Sheet(loaded, 0), 1, 1), 11);
}

// Number constants keep every digit through the package, in cells and in defined names.
TEST_F(TdxSpreadSheetXLSXFormulaTest, NumberConstantsKeepEveryDigit) {
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Data"));
  const char16_t* const texts[] = {u"=B1*1.23456789012345", u"=123456789012345.6", u"=-2.5E-300"};
  for (int32_t i = 0; i < 3; ++i) sheet->CreateCell(i, 0)->SetText(texts[i], true);
  book.DefinedNames().Add(u"Rate", u"=1.23456789012345");
  TdxSpreadSheet loaded;
  Load(loaded, Save(book));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Utf8(FormulaText(Sheet(loaded, 0), i, 0)), Utf8(texts[i]));
  ASSERT_NE(loaded.DefinedNames().GetItemByName(u"Rate"), nullptr);
  EXPECT_EQ(Utf8(loaded.DefinedNames().GetItemByName(u"Rate")->Reference()), "=1.23456789012345");
}

TEST_F(TdxSpreadSheetXLSXFormulaTest, TheBlanksTypedInAFormulaAreSavedAndReadBack) {
  TdxSpreadSheet book;
  book.ClearAll();
  auto* sheet = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Data"));
  sheet->CreateCell(0, 0)->SetAsFloat(2);
  const char16_t* const texts[] = {u"=OR(0, 0, 0, 1)", u"= A1 + 1", u"=IF(A1>1,\n  \"big\",\n  \"small\")",
                                   u"=MAX( Data!A1 , 1 )"};
  for (int32_t i = 0; i < 4; ++i) sheet->CreateCell(i, 1)->SetText(texts[i], true);
  const std::vector<uint8_t> saved = Save(book);
  EXPECT_NE(SavedSheetXml(saved, 0).find("<f>OR(0, 0, 0, 1)</f>"), std::string::npos);
  TdxSpreadSheet loaded;
  Load(loaded, saved);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Utf8(FormulaText(Sheet(loaded, 0), i, 1)), Utf8(texts[i]));
  EXPECT_EQ(Value(Sheet(loaded, 0), 1, 1), 3);
  EXPECT_EQ(Value(Sheet(loaded, 0), 3, 1), 2);
}

// References that point nowhere keep their text through a save and a load: a range as the range
// it was ("#REF!:#REF!", as deletes leave it and other programs write it), not folded into one
// error, and a lone one as itself.
TEST_F(TdxSpreadSheetXLSXFormulaTest, ReferencesThatPointNowhereKeepTheirTextThroughAPackage) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView* sheet = Sheet(book, 0);
  const char16_t* const texts[] = {u"=SUM(#REF!:#REF!)", u"=SUM(#REF!)+1", u"=SUM(#REF!:#REF!,A1:#REF!)",
                                   u"=COUNT(Sheet1!#REF!:#REF!)"};
  for (int32_t i = 0; i < 4; ++i) sheet->CreateCell(i, 3)->SetText(texts[i], true);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Utf8(FormulaText(sheet, i, 3)), Utf8(texts[i])) << "typed";
  TdxSpreadSheet loaded;
  Load(loaded, Save(book));
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Utf8(FormulaText(Sheet(loaded, 0), i, 3)), Utf8(texts[i]));
}
