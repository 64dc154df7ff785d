// Formula texts through a save and a load of the binary format: what the format can say comes
// back as it was typed; what it cannot say comes back as a reference error and is named in the
// save's warning, never as another cell.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/formats/xls/XLSTexts.h"
#include "spreadsheet/formats/xls/XLSWriter.h"
#include "spreadsheet/formats/xls/tests/XLSTestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

using namespace xlstest;

namespace {

std::string FormulaTextAt(TdxSpreadSheetTableView* ASheet, int32_t ARow, int32_t AColumn) {
  TdxSpreadSheetCell* cell = ASheet->GetCell(ARow, AColumn);
  if (cell == nullptr || !cell->IsFormula()) return "(no formula)";
  return Utf8(cell->AsFormula()->AsText());
}

// A workbook of the sheets "Data" and "My Sheet" with the texts typed into A1, A2... of "Data"
// after APrepare ran.
std::unique_ptr<TdxSpreadSheet> Book(const std::vector<const char16_t*>& ATexts,
                                     const std::function<void(TdxSpreadSheet&)>& APrepare = {}) {
  auto book = std::make_unique<TdxSpreadSheet>();
  book->ClearAll();
  auto* data = static_cast<TdxSpreadSheetTableView*>(book->AddSheet(u"Data"));
  book->AddSheet(u"My Sheet");
  if (APrepare) APrepare(*book);
  for (size_t i = 0; i < ATexts.size(); ++i)
    data->CreateCell(static_cast<int32_t>(i), 0)->SetText(ATexts[i], true);
  book->FormulaController().Calculate();
  return book;
}

std::unique_ptr<TdxSpreadSheet> SavedAndLoaded(TdxSpreadSheet& ABook) {
  auto copy = std::make_unique<TdxSpreadSheet>();
  Load(*copy, Save(ABook));
  copy->FormulaController().Calculate();
  return copy;
}

}  // namespace

TEST(TdxSpreadSheetXLSFormulaText, NumberConstantsKeepEveryDigit) {
  TEngineInstalled engine;
  const std::vector<const char16_t*> texts = {u"=B1*1.23456789012345", u"=123456789012345.6", u"=0.1+0.2",
                                              u"=-2.5E-300", u"={1.23456789012345,2}"};
  auto book =
      Book(texts, [](TdxSpreadSheet& ABook) { ABook.DefinedNames().Add(u"Rate", u"=1.23456789012345"); });
  auto copy = SavedAndLoaded(*book);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(FormulaTextAt(Sheet(*copy), static_cast<int32_t>(i), 0), Utf8(texts[i]));
  ASSERT_NE(copy->DefinedNames().GetItemByName(u"Rate"), nullptr);
  EXPECT_EQ(Utf8(copy->DefinedNames().GetItemByName(u"Rate")->Reference()), "=1.23456789012345");
}

// The blanks and line breaks typed between the pieces of a formula are space attributes of its
// tokens: they come back where they were typed, before an operand, an operator, a function or
// the ")" that closes it.
TEST(TdxSpreadSheetXLSFormulaText, TheBlanksTypedComeBack) {
  TEngineInstalled engine;
  const std::vector<const char16_t*> texts = {
      u"=OR(0, 0, 0, 1)", u"= B1 + 1", u"=SUM( B1:B2 )", u"=IF(B1>1,\n  \"big\",\n  \"small\")",
      u"=( B1 + 2 ) * 3", u"=50 %",    u"=-B1 ^ 2",      u"=MAX(1,   2)\n",
  };
  auto book = Book(texts);
  auto copy = SavedAndLoaded(*book);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(FormulaTextAt(Sheet(*copy), static_cast<int32_t>(i), 0),
              FormulaTextAt(Sheet(*book), static_cast<int32_t>(i), 0));
  EXPECT_EQ(FormulaTextAt(Sheet(*copy), 0, 0), "=OR(0, 0, 0, 1)");
  EXPECT_EQ(FormulaTextAt(Sheet(*copy), 3, 0), "=IF(B1>1,\n  \"big\",\n  \"small\")");
}

// A reference beyond row 65536 or column 256 comes back as a reference error, never as another
// cell, and the save names how many there were.
TEST(TdxSpreadSheetXLSFormulaText, ReferencesBeyondTheGridBecomeErrors) {
  TEngineInstalled engine;
  const std::vector<std::pair<const char16_t*, const char*>> cases = {
      {u"=XFD1+1", "=#REF!+1"},
      {u"=A65537", "=#REF!"},
      {u"=SUM(A1:IW1)", "=SUM(#REF!:#REF!)"},
      {u"=SUM(A65530:B65537)", "=SUM(#REF!:#REF!)"},
      {u"='My Sheet'!IW3*2", "='My Sheet'!#REF!*2"},
      {u"=SUM('My Sheet'!A1:A70000)", "=SUM('My Sheet'!#REF!:#REF!)"},
      // References that point nowhere keep their text: a lost range stays a range, a range that
      // lost one corner keeps the other.
      {u"=COUNTIF(#REF!:#REF!,1)", "=COUNTIF(#REF!:#REF!,1)"},
      {u"=SUM(#REF!)+#REF!", "=SUM(#REF!)+#REF!"},
      {u"=SUM(B1:#REF!)", "=SUM(B1:#REF!)"},
      {u"=SUM(#REF!:$B$2)", "=SUM(#REF!:$B$2)"},
      {u"=SUM('My Sheet'!#REF!:#REF!)", "=SUM('My Sheet'!#REF!:#REF!)"},
      {u"=Data!#REF!", "=Data!#REF!"},
      {u"=SUM(A1:IV1)+A65536", "=SUM(1:1)+A65536"},
  };
  std::vector<const char16_t*> texts;
  for (const auto& c : cases) texts.push_back(c.first);
  auto book = Book(texts);
  auto copy = SavedAndLoaded(*book);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(FormulaTextAt(Sheet(*copy), static_cast<int32_t>(i), 0), cases[i].second)
        << Utf8(cases[i].first);

  platform::MemoryStream target;
  TdxSpreadSheetXLSWriter writer(book.get(), target);
  writer.IgnoreMessages = {};
  RegisterSpreadSheetXLSTexts();
  EXPECT_THROW_MESSAGE(writer.WriteData(), EdxSpreadSheetReaderError,
                       u"6 references in formulas beyond row 65536 or column 256 were saved as #REF!");
}

// Names that hold constants, unions and whole rows of another sheet keep their formulas.
TEST(TdxSpreadSheetXLSFormulaText, ConstantNamesUnionsAndRowsOfAnotherSheet) {
  TEngineInstalled engine;
  auto book =
      Book({u"=Konst+1", u"=SUM((B1:B2,C1:C2))", u"=SUM(Data!1:1)", u"=SUM('My Sheet'!2:3)", u"=Text&\"!\""},
           [](TdxSpreadSheet& ABook) {
             ABook.DefinedNames().Add(u"Konst", u"=42");
             ABook.DefinedNames().Add(u"Text", u"=\"ab\"");
             auto* data = Sheet(ABook, 0);
             data->CreateCell(0, 1)->SetText(u"3", true);
             data->CreateCell(1, 1)->SetText(u"4", true);
             data->CreateCell(0, 2)->SetText(u"2", true);
             data->CreateCell(1, 2)->SetText(u"3", true);
             Sheet(ABook, 1)->CreateCell(2, 0)->SetText(u"7", true);
           });
  const std::vector<std::pair<const char*, double>> expected = {
      {"=Konst+1", 43}, {"=SUM((B1:B2,C1:C2))", 12}, {"=SUM(Data!1:1)", 48}, {"=SUM('My Sheet'!2:3)", 7}};
  auto copy = SavedAndLoaded(*book);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(FormulaTextAt(Sheet(*copy), static_cast<int32_t>(i), 0), expected[i].first);
    TdxSpreadSheetCell* cell = Sheet(*copy)->GetCell(static_cast<int32_t>(i), 0);
    ASSERT_NE(cell, nullptr);
    if (cell->IsFormula()) {
      const platform::Variant value = cell->AsFormula()->Value();
      ASSERT_TRUE(value.IsNumeric()) << Utf8(value.ToString());
      EXPECT_EQ(value.ToDouble(), expected[i].second);
    }
  }
  EXPECT_EQ(FormulaTextAt(Sheet(*copy), 4, 0), "=Text&\"!\"");
  EXPECT_EQ(Utf8(Sheet(*copy)->GetCell(4, 0)->AsFormula()->Value().ToString()), "ab!");
}

// A union written with the list separator is a list of whole expressions: its items come back
// without parentheses nobody typed, and an operator or argument list around it keeps its own. A
// call with another count of arguments than its function takes (shown as an error) keeps them.
TEST(TdxSpreadSheetXLSFormulaText, UnionItemsAndCallsOfAnyArgumentCountComeBackAsTyped) {
  TEngineInstalled engine;
  const std::vector<const char16_t*> texts = {
      u"=Foo/Bar,B1",
      u"=(Foo/Bar,B1)",
      u"=SUM((Foo/Bar,B1))",
      u"=SUM((B1,C1))+1",
      u"=(B1,C1)*2",
      u"=-(B1,C1)",
      u"=B1:C1,D1:E1,F1",
      u"=SUM((B1,(C1,D1)))",
      u"=DAY(1,4294967295)",
      u"=DAY()",
      u"=PI(1)",
      u"=NOW()",
      u"=Foo/Bar/DAY(1,2)",
      u"=B1 ,C1 ",
      u"=SUM((B1, C1 ,D1 ))",
  };
  auto book = Book(texts);
  auto copy = SavedAndLoaded(*book);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(Utf8(texts[i]));
    EXPECT_EQ(FormulaTextAt(Sheet(*copy), static_cast<int32_t>(i), 0), Utf8(texts[i]));
  }
}
