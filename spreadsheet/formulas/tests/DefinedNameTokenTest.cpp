#include <gtest/gtest.h>

#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"

using EC = TdxSpreadSheetFormulaErrorCode;

namespace {

// Sheet1 A1:A3 hold 1, 2, 4; the names Rate (0.5), Data (Sheet1!$A$1:$A$3) and Twice (a name
// inside a name) are workbook names.
class TNamedBook : public TFormulaTestBook {
 public:
  TNamedBook() {
    Set(u"A1", u"1");
    Set(u"A2", u"2");
    Set(u"A3", u"4");
    Names().Add(u"Rate", u"=0.5");
    Names().Add(u"Data", u"=Sheet1!$A$1:$A$3");
    Names().Add(u"Twice", u"=SUM(Data)*2");
    Names().Add(u"Ends", u"=(Sheet1!$A$1,Sheet1!$A$3)");
  }
  TdxSpreadSheetDefinedNames& Names() { return Book.DefinedNames(); }
};

}  // namespace

TEST(TdxSpreadSheetFormulaDefinedNameToken, NamesEvaluateThroughTheirOwnFormulas) {
  TNamedBook book;
  struct Case {
    const char16_t* Formula;
    double Value;
    const char16_t* Text;  // a name shows as defined, whatever case it was typed in
  };
  const Case cases[] = {
      {u"=Rate*10", 5, u"=Rate*10"},
      {u"=rate*2", 1, u"=Rate*2"},
      {u"=A1*(1+RATE)", 1.5, u"=A1*(1+Rate)"},
      {u"=SUM(Data)", 7, u"=SUM(Data)"},
      {u"=sum(data)+rate", 7.5, u"=SUM(Data)+Rate"},
      {u"=ROWS(Data)", 3, u"=ROWS(Data)"},
      {u"=INDEX(Data,2)", 2, u"=INDEX(Data,2)"},
      {u"=Twice", 14, u"=Twice"},
      {u"=COUNTIF(Data,\">1\")", 2, u"=COUNTIF(Data,\">1\")"},
      {u"=MAX(Data)*Rate", 2, u"=MAX(Data)*Rate"},
      {u"=ROW(Data)+COLUMN(Data)", 2, u"=ROW(Data)+COLUMN(Data)"},
      {u"=ISREF(Data)+ISREF(Rate)", 1, u"=ISREF(Data)+ISREF(Rate)"},
      {u"=SUM(OFFSET(Data,1,0,2,1))", 6, u"=SUM(OFFSET(Data,1,0,2,1))"},
      {u"=MATCH(4,Data,0)", 3, u"=MATCH(4,Data,0)"},
      {u"=SUMIF(Data,\">1\")", 6, u"=SUMIF(Data,\">1\")"},
      {u"=SUMPRODUCT(Data,Data)", 21, u"=SUMPRODUCT(Data,Data)"},
      {u"=VLOOKUP(2,Data,1,FALSE)", 2, u"=VLOOKUP(2,Data,1,FALSE)"},
      {u"=SUM(Data Sheet1!A2:B2)", 2, u"=SUM(Data Sheet1!A2:B2)"},
      {u"=SUM(Ends)+COUNT(Ends)", 7, u"=SUM(Ends)+COUNT(Ends)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Formula));
    book.Set(u"C1", c.Formula);
    EXPECT_EQ(book.Error(u"C1"), EC::ecNone);
    EXPECT_DOUBLE_EQ(book.Number(u"C1"), c.Value);
    EXPECT_EQ(Utf8(book.Text(u"C1")), Utf8(c.Text));
  }
  ASSERT_NE(book.Cell(u"C1")->AsFormula(), nullptr);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetFormulaDefinedNameToken*>(
                book.Cell(u"C1")->AsFormula()->Tokens()->FirstChild()->FirstChild()),
            nullptr);
  // Only a name that does not exist is "#NAME?", and keeps the letters typed.
  book.Set(u"C2", u"=nOpe*2");
  EXPECT_EQ(book.Error(u"C2"), EC::ecName);
  EXPECT_EQ(Utf8(book.Text(u"C2")), "=nOpe*2");
}

TEST(TdxSpreadSheetFormulaDefinedNameToken, RecalculatesWhenTheNameOrItsCellsChange) {
  TNamedBook book;
  book.Set(u"C1", u"=SUM(Data)");
  book.Set(u"C2", u"=Twice+1");
  book.Set(u"C3", u"=Rate");
  EXPECT_EQ(Utf8(book.Names().GetItemByName(u"Twice")->ValueAsText()), "14");
  book.Set(u"A2", u"10");  // a cell the names stand for
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 15);
  EXPECT_EQ(Utf8(book.Names().GetItemByName(u"Twice")->ValueAsText()), "30");
  EXPECT_DOUBLE_EQ(book.Number(u"C2"), 31);
  book.Names().GetItemByName(u"Data")->SetReference(u"=Sheet1!$A$1:$A$2");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 11);
  EXPECT_DOUBLE_EQ(book.Number(u"C2"), 23);
  book.Names().AddOrSet(u"RATE", u"=2");
  EXPECT_DOUBLE_EQ(book.Number(u"C3"), 2);
}

TEST(TdxSpreadSheetFormulaDefinedNameToken, RenameDeleteAndLateDefinition) {
  TNamedBook book;
  book.Set(u"C1", u"=SUM(Data)+later");
  EXPECT_EQ(book.Error(u"C1"), EC::ecName);
  EXPECT_EQ(Utf8(book.Text(u"C1")), "=SUM(Data)+later");
  // A name defined after the formula was typed is used, and shown as defined, from then on.
  book.Names().Add(u"Later", u"=100");
  EXPECT_EQ(book.Error(u"C1"), EC::ecNone);
  EXPECT_EQ(Utf8(book.Text(u"C1")), "=SUM(Data)+Later");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 107);
  // Renaming rewrites every formula that uses the name, names' own formulas included.
  book.Names().GetItemByName(u"Data")->SetCaption(u"Values");
  EXPECT_EQ(Utf8(book.Text(u"C1")), "=SUM(Values)+Later");
  EXPECT_EQ(Utf8(book.Names().GetItemByName(u"Twice")->Reference()), "=SUM(Values)*2");
  book.Recalculate();
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 107);
  // Deleting it leaves "#NAME?" and the text; defining it again brings the value back.
  delete book.Names().GetItemByName(u"Later");
  EXPECT_EQ(book.Error(u"C1"), EC::ecName);
  EXPECT_EQ(Utf8(book.Text(u"C1")), "=SUM(Values)+Later");
  book.Names().Add(u"LATER", u"=1");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 8);
  EXPECT_EQ(Utf8(book.Text(u"C1")), "=SUM(Values)+LATER");
}

TEST(TdxSpreadSheetFormulaDefinedNameToken, SheetScopeHidesTheWorkbookName) {
  TNamedBook book;
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
  book.Names().Add(u"Rate", u"=3", book.Sheet);
  book.Set(u"C1", u"=Rate");
  book.Set(u"C1", u"=Rate", other);
  book.Set(u"C2", u"=Sheet1!rATE*2", other);
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 3);
  EXPECT_DOUBLE_EQ(book.Number(u"C1", other), 0.5);
  EXPECT_DOUBLE_EQ(book.Number(u"C2", other), 6);
  EXPECT_EQ(Utf8(book.Text(u"C2", other)), "=Sheet1!Rate*2");
  // A sheet prefix looks in that sheet's names only.
  book.Set(u"C3", u"=Other!Rate", other);
  EXPECT_EQ(book.Error(u"C3", other), EC::ecName);
}

TEST(TdxSpreadSheetFormulaDefinedNameToken, CircularAndDeepNamesStayBounded) {
  TNamedBook book;
  book.Names().Add(u"Self", u"=Self+1");
  book.Names().Add(u"Ping", u"=Pong*2");
  book.Names().Add(u"Pong", u"=Ping+1");
  // A chain of names longer than the nesting limit.
  for (int32_t i = 0; i < 80; ++i)
    book.Names().Add(u"Step" + platform::IntToStr(i), u"=Step" + platform::IntToStr(i + 1) + u"+1");
  book.Names().Add(u"Step80", u"=0");
  book.Set(u"C1", u"=Self");
  book.Set(u"C2", u"=Ping");
  book.Set(u"C3", u"=Step70");
  book.Set(u"C4", u"=Step0");
  // A cell that reaches itself through a name is a circular reference like any other.
  book.Names().Add(u"Loop", u"=Sheet1!$C$5+1");
  book.Set(u"C5", u"=Loop*2");
  book.Recalculate();
  EXPECT_DOUBLE_EQ(book.Number(u"C5"), 0);
  EXPECT_NE(book.Book.FormulaController().CircularReferencePathsAsString().find(u"Sheet1!C5"), String::npos);
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 0);
  EXPECT_DOUBLE_EQ(book.Number(u"C2"), 0);
  EXPECT_GT(book.CircularWarnings, 0);
  EXPECT_DOUBLE_EQ(book.Number(u"C3"), 10);
  EXPECT_EQ(book.Error(u"C4"), EC::ecValue);
  // A name's own value is bounded too: the inner use of itself counts 0.
  EXPECT_EQ(Utf8(book.Names().GetItemByName(u"Self")->ValueAsText()), "1");
}

// A name has no cell, so inserting rows above its cells moves its relative references with the
// cells as it moves absolute ones, on the first sheet too.
TEST(TdxSpreadSheetFormulaDefinedNameToken, NamesFollowInsertedRows) {
  TNamedBook book;
  TdxSpreadSheetDefinedName* relative = book.Names().Add(u"Second", u"=Sheet1!A2");
  book.Set(u"C1", u"=Second");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 2);
  for (const char16_t* name : {u"Second", u"Data"})
    book.Names().GetItemByName(name)->Formula()->UpdateReferences(
        book.Sheet, TRect{0, 0, dxSpreadSheetMaxColumnIndex, 0}, TPoint{0, 1},
        TdxSpreadSheetFormulaUpdateReferencesMode::urmInsert);
  EXPECT_EQ(Utf8(relative->Reference()), "=Sheet1!A3");
  EXPECT_EQ(Utf8(book.Names().GetItemByName(u"Data")->Reference()), "=Sheet1!$A$2:$A$4");
}
