// Our binary workbooks opened by LibreOffice, and LibreOffice's binary workbooks opened by us,
// compared by value. Runs `soffice --headless --convert-to`; without soffice on the PATH every
// test is skipped with a message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spreadsheet/formats/interop/WorkbookInterop.h"
#include "spreadsheet/formats/xls/XLSEncryptor.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace fs = std::filesystem;
using namespace officeinterop;

namespace {

// Registers the formats before looking one up, so each test can run alone or in any order. The
// tests call it inside ASSERT_NE, which does the registration and stops the test if the format
// isn't found.
const TdxSpreadSheetCustomFormat* XLS() {
  dxSpreadSheetRegisterXLSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>();
}

// Values, formats, formulas of several families, a text long enough to cross a CONTINUE record,
// a column of formulas that LibreOffice writes back as one shared formula, and merged cells.
TShownColumn FillWorkbook(TdxSpreadSheet& ABook) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  // The second sheet is added before any formula is parsed, so that 'Other sheet'!A1 refers to a
  // sheet that exists. Its 10 gives the 11 expected of that formula.
  auto* other = dynamic_cast<TdxSpreadSheetTableView*>(ABook.AddSheet(u"Other sheet"));
  other->CreateCell(0, 0)->SetAsFloat(10);
  TdxSpreadSheetFormulaParser parser(&ABook);
  // Each Add takes a label and the text the cell must show, and returns the cell to fill. The
  // cells go down column B in the order they are added, and the formulas below name B1, B2 and B3,
  // so the first three entries must keep their places.
  TShownColumn shown(view);
  shown.Add("number", "1.5")->SetAsFloat(1.5);
  shown.Add("integer", "-42")->SetAsInteger(-42);
  // LibreOffice keeps Booleans as numbers: a Boolean cell of the format's own kind (BOOLERR)
  // under the General number format shows as 1 or 0 there.
  shown.Add("true", "1")->SetAsBoolean(true);
  shown.Add("false", "0")->SetAsBoolean(false);
  shown.Add("error", "#DIV/0!")->SetAsError(TdxSpreadSheetFormulaErrorCode::ecDivByZero);
  shown.Add("text", "plain text")->SetAsString(u"plain text");
  shown.Add("unicode", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")->SetAsString(u"Привет");
  TdxSpreadSheetCell* percent = shown.Add("percent", "25.00%");
  percent->SetAsFloat(0.25);
  // The number format turns 0.25 into the expected "25.00%"; the comparison is of shown text, so
  // the format has to survive as well as the value.
  percent->Style().DataFormat().SetFormatCodeID(10);
  TdxSpreadSheetCell* date = shown.Add("date", "2023-03-15");
  // 45000 is a day serial number, which the format code below shows as 2023-03-15.
  date->SetAsDateTime(45000);
  date->Style().DataFormat().SetFormatCode(u"yyyy-mm-dd");
  parser.ParseFormula(u"=B1*2", shown.Add("arithmetic", "3"));
  // B1 and B2 hold 1.5 and -42, hence -40.5.
  parser.ParseFormula(u"=SUM(B1:B2)", shown.Add("aggregate", "-40.5"));
  parser.ParseFormula(u"=IF(B3,\"yes\",\"no\")", shown.Add("logical", "yes"));
  parser.ParseFormula(u"=\"a\"&\"b\"", shown.Add("text formula", "ab"));
  parser.ParseFormula(u"='Other sheet'!A1+1", shown.Add("other sheet", "11"));
  // The constant is two rows of two numbers, and 1 + 2 + 3 + 4 gives 10.
  parser.ParseFormula(u"=SUM({1,2;3,4})", shown.Add("array constant", "10"));
  // Blanks typed in a formula are space attributes of its tokens.
  parser.ParseFormula(u"=( SUM( B1 , 2 ) +\n1 ) * 2", shown.Add("blanks", "9"));
  // Functions without a classic number, called through names of their own.
  parser.ParseFormula(u"=AVERAGEIF(B1:B2,\">0\")", shown.Add("called by name", "1.5"));
  // The cumulative beta distribution with parameters 2 and 3 at 0.5 is exactly 11/16, or 0.6875,
  // so the expected text needs no rounding.
  parser.ParseFormula(u"=BETA.DIST(0.5,2,3,TRUE)", shown.Add("newer function", "0.6875"));
  // An analysis function, called through the add-in's name.
  parser.ParseFormula(u"=EOMONTH(45000,1)", shown.Add("analysis function", "45046"));
  // The serials are 2023-03-15 and 2023-06-23, which are three full months apart; the eight days
  // left over don't count.
  parser.ParseFormula(u"=DATEDIF(45000,45100,\"m\")", shown.Add("months between", "3"));
  // A BIFF record holds at most 8224 bytes of data, so 9000 characters don't fit into one even at
  // a byte each.
  std::string longText(9000, 'x');
  shown.Add("long text", longText)->SetAsString(String(9000, u'x'));
  // The eight formulas give 1.5 to 8.5. std::to_string writes 1.500000 and the first three
  // characters are kept, which works only while the whole part has one digit: a tenth formula
  // would give 10.5 and be cut to "10.".
  for (int32_t i = 0; i < 8; ++i)
    parser.ParseFormula(u"=B1+" + platform::IntToStr(i),
                        shown.Add("filled", std::to_string(1.5 + i).substr(0, 3)));
  // The rectangle is left, top, right, bottom, counted from zero: D1:E2, clear of columns A and B,
  // which the tests compare.
  view->MergedCells().Add(TRect{3, 0, 4, 1});
  return shown;
}

}  // namespace

TEST(TdxSpreadSheetXLSInterop, OurWorkbookOpensInLibreOfficeWithTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLS(), nullptr);
  // Plain, and encrypted with the default password (a protected structure) under each RC4 scheme.
  for (const int scheme : {0, 1, 2}) {
    SCOPED_TRACE(scheme);
    TScratch scratch("xls-interop");
    TdxSpreadSheet book;
    const TShownColumn expected = FillWorkbook(book);
    // A protected structure is what makes the writer encrypt; scheme 1 stays with the encryption
    // scheme the book starts with, and only scheme 2 replaces it.
    if (scheme > 0) book.OptionsProtection().SetProtected(true);
    if (scheme == 2) book.SetEncryptionScheme(dxXLSStrongEncryptionScheme());
    expected.ExpectShownIn(ShownByOffice(scratch, SaveOurs(scratch, book, "ours.xls"),
                                         "csv:Text - txt - csv (StarCalc):44,34,76,1"));
  }
}

TEST(TdxSpreadSheetXLSInterop, LibreOfficesWorkbookOpensHereWithTheSameValues) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLS(), nullptr);
  TScratch scratch("xls-interop");
  TdxSpreadSheet book;
  // The returned list of shown texts isn't needed here: the loop below compares the cells of the
  // two books directly.
  FillWorkbook(book);
  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xls"), "xls", "xls", theirs));
  auto* a = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  auto* b = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(b, nullptr);
  // Checked with ASSERT because the next line reads the second sheet.
  ASSERT_EQ(theirs.SheetCount(), 2);
  EXPECT_EQ(platform::ToUtf8(theirs.GetSheet(1)->Caption()), "Other sheet");
  EXPECT_EQ(b->MergedCells().Count(), 1);
  // Calculated before the loop, which compares the display texts of formula cells.
  theirs.FormulaController().Calculate();
  // The loop follows the rows of our own sheet, so a row lost on the way is met as a missing cell
  // and not passed over. Two columns cover the labels and the values.
  for (int32_t row = 0; row < a->Rows().Count(); ++row)
    for (int32_t column = 0; column < 2; ++column) {
      SCOPED_TRACE(std::to_string(row + 1) + ":" + std::to_string(column + 1));
      TdxSpreadSheetCell* mine = a->GetCell(row, column);
      TdxSpreadSheetCell* read = b->GetCell(row, column);
      ASSERT_NE(read, nullptr);
      // The order of the cases matters. A formula of ours must come back as a formula; only then
      // is a constant that turned into a formula accepted, by what it shows. Numbers and the
      // remaining kinds come last.
      if (mine->IsFormula()) {
        ASSERT_TRUE(read->IsFormula());
        // LibreOffice saves a formula without the blanks typed in it: compared without blanks.
        auto withoutBlanks = [](String AText) {
          // For example, "=( SUM( B1 , 2 ) +\n1 ) * 2" becomes "=(SUM(B1,2)+1)*2". Both sides go
          // through this, so the blank lost from 'Other sheet' makes no difference.
          std::erase_if(AText, [](Char AChar) { return AChar == u' ' || AChar == u'\n'; });
          return platform::ToUtf8(AText);
        };
        EXPECT_EQ(withoutBlanks(read->AsFormula()->AsText()), withoutBlanks(mine->AsFormula()->AsText()));
        EXPECT_EQ(platform::ToUtf8(read->DisplayText()), platform::ToUtf8(mine->DisplayText()));
      } else if (read->IsFormula()) {
        // A constant that came back as a formula must still show the same value.
        EXPECT_EQ(platform::ToUtf8(read->DisplayText()), platform::ToUtf8(mine->DisplayText()));
      } else if (mine->IsNumericValue()) {
        // Numbers are compared by value and not by data type, so the integer -42 may come back as
        // a float.
        EXPECT_DOUBLE_EQ(read->AsFloat(), mine->AsFloat());
      } else {
        EXPECT_EQ(static_cast<int>(read->DataType()), static_cast<int>(mine->DataType()));
        EXPECT_EQ(platform::ToUtf8(read->AsString()), platform::ToUtf8(mine->AsString()));
      }
    }
}

// Sums over ranges of sheets: LibreOffice shows the sums of our file, and its own save of it
// reads back here with the same ranges and sums.
TEST(TdxSpreadSheetXLSInterop, RangesOfSheetsSumAlikeThereAndBack) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLS(), nullptr);
  TScratch scratch("xls-interop-ranges");
  TdxSpreadSheet book;
  auto* summary = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  // The months are added before the formulas are parsed, in the order the ranges run through them.
  // The summary sheet stands before them all, so no range takes in the formulas themselves.
  for (const char16_t* name : {u"Jan", u"Feb", u"Mar"}) {
    auto* month = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(name));
    // SheetCount already includes the sheet just added, so B2 holds 20, 30 and 40 for Jan, Feb and
    // Mar. Each month also has a 1 in C3.
    month->CreateCell(1, 1)->SetAsFloat(book.SheetCount() * 10.0);
    month->CreateCell(2, 2)->SetAsFloat(1);
  }
  const char16_t* const formulas[] = {u"=SUM(Jan:Mar!B2)", u"=SUM(Feb:Mar!B2:C3)", u"=COUNT(Jan:Feb!B2:C3)"};
  // The sums are 20 + 30 + 40 = 90 and 30 + 1 + 40 + 1 = 72; the count finds two numbers on each
  // of two sheets, 4.
  const std::string shown[] = {"90", "72", "4"};
  TShownColumn expected(summary);
  TdxSpreadSheetFormulaParser parser(&book);
  for (size_t i = 0; i < std::size(formulas); ++i)
    parser.ParseFormula(formulas[i], expected.Add("range", shown[i]));
  const fs::path ours = SaveOurs(scratch, book, "ours.xls");
  expected.ExpectShownIn(ShownByOffice(scratch, ours, "csv:Text - txt - csv (StarCalc):44,34,76,1"));
  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, ours, "xls", "xls", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  for (int32_t row = 0; row < static_cast<int32_t>(std::size(formulas)); ++row) {
    SCOPED_TRACE(row + 1);
    TdxSpreadSheetCell* cell = read->GetCell(row, 1);
    ASSERT_TRUE(cell != nullptr && cell->IsFormula());
    // LibreOffice writes a cell of a range of sheets as an area of one cell ("Jan:Mar!B2:B2").
    const std::string text = platform::ToUtf8(cell->AsFormula()->AsText());
    const std::string typed = platform::ToUtf8(formulas[row]);
    // Only the part up to the exclamation mark is compared as text, "=SUM(Jan:Mar!" for the first
    // formula. The cells after it may be written differently, and the shown result below checks
    // them.
    EXPECT_EQ(text.substr(0, typed.find('!') + 1), typed.substr(0, typed.find('!') + 1)) << text;
    EXPECT_EQ(platform::ToUtf8(cell->DisplayText()), shown[row]);
  }
}

TEST(TdxSpreadSheetXLSInterop, ConditionalFormatsSurviveLibreOfficesSave) {
  if (!HaveOfficeCalc())
    GTEST_SKIP() << "LibreOffice Calc is not installed: the interop comparison is skipped";
  InstallFormulaEngine();
  ASSERT_NE(XLS(), nullptr);
  using CellIs = TdxSpreadSheetConditionalFormattingRuleCellIs;
  using Expression = TdxSpreadSheetConditionalFormattingRuleExpression;
  TScratch scratch("xls-cf-interop");
  TdxSpreadSheet book;
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
  for (int32_t row = 0; row < 10; ++row) view->CreateCell(row, 0)->SetAsFloat(row);
  view->CreateCell(0, 1)->SetAsFloat(7);
  // The rectangle is left, top, right, bottom, so this is A1:A10, where the cells hold 0 to 9.
  // With 7 in B1 the rule covers the values 2 to 7.
  auto* between = view->ConditionalFormatting().Add<CellIs>(TRect{0, 0, 0, 9});
  between->SetComparisonOperator(
      TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator::cicoBetween);
  between->SetExpression(u"=2");
  between->SetExpression2(u"=$B$1");
  between->Style().Brush().SetBackgroundColor(0x0000FF);
  // Added second, because the rules are read back by index. The area is C1:C5, and the relative A1
  // in its formula is meant as seen from the area's first cell: C2 tests A2.
  auto* formula = view->ConditionalFormatting().Add<Expression>(TRect{2, 0, 2, 4});
  formula->SetExpression(u"=MOD(A1,2)=0");
  formula->Style().Font().SetColor(0x00FF00);

  TdxSpreadSheet theirs;
  ASSERT_TRUE(OpenTheirs(scratch, SaveOurs(scratch, book, "ours.xls"), "xls", "xls", theirs));
  auto* read = dynamic_cast<TdxSpreadSheetTableView*>(theirs.GetSheet(0));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->ConditionalFormatting().RuleCount(), 2);
  // The cast checks that the rule came back as the same kind, which its operator and second
  // expression depend on.
  auto* readBetween = dynamic_cast<CellIs*>(read->ConditionalFormatting().GetRule(0));
  ASSERT_NE(readBetween, nullptr);
  EXPECT_EQ(readBetween->ComparisonOperator(),
            TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator::cicoBetween);
  EXPECT_EQ(platform::ToUtf8(readBetween->Expression()), "=2");
  EXPECT_EQ(platform::ToUtf8(readBetween->Expression2()), "=$B$1");
  EXPECT_EQ(platform::ToUtf8(readBetween->Areas().ToString()), "A1:A10");
  EXPECT_EQ(readBetween->Style().Handle()->Brush()->BackgroundColor, 0x0000FF);
  auto* readFormula = dynamic_cast<Expression*>(read->ConditionalFormatting().GetRule(1));
  ASSERT_NE(readFormula, nullptr);
  // The text matches only if the reader resolves the relative reference from C1 again; another
  // base cell would shift A1.
  EXPECT_EQ(platform::ToUtf8(readFormula->Expression()), "=MOD(A1,2)=0");
  EXPECT_EQ(platform::ToUtf8(readFormula->Areas().ToString()), "C1:C5");
  EXPECT_EQ(readFormula->Style().Handle()->Font()->Color, 0x00FF00);
}
