#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"
#include "spreadsheet/formulas/tests/FunctionTestTable.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"

using platform::Variant;
using EC = TdxSpreadSheetFormulaErrorCode;

TEST(TdxSpreadSheetFormulaParser, TextsReadBackUnchanged) {
  TFormulaTestBook book;
  book.Book.AddSheet(u"My sheet");
  book.Book.AddSheet(u"Bob's");
  const char16_t* const texts[] = {
      u"=1+2*3",         u"=(1+2)*3",     u"=SUM(1,,2)",     u"=FOO(1)",    u"=A1+B2",
      u"=$A$1-A$2",      u"=A:C",         u"=1:3",           u"=-A1",       u"=\"a\"\"b\"",
      u"={1,2;3,4}",     u"=50%",         u"=SUM(A1:B2,C3)", u"=#N/A",      u"=TRUE",
      u"='My sheet'!A1", u"='Bob''s'!B2", u"=A1:B2 B2:C3",   u"=Unknown+1", u"=2^-1",
      u"=1.5E+20",       u"=A1&\"x\"",    u"=A1<>B1",        u"=A1>=2",     u"=SUM(A:A)",
  };
  for (const char16_t* text : texts) {
    SCOPED_TRACE(Utf8(text));
    book.Set(u"D10", text);
    EXPECT_EQ(book.Cell(u"D10")->AsFormula() != nullptr ? Utf8(book.Text(u"D10")) : "<text>", Utf8(text));
  }
}

// A number constant is written with every digit it needs to read back as the same double: the
// text of a typed formula, of a defined name, and the texts that undo puts back.
TEST(TdxSpreadSheetFormulaParser, NumberConstantsKeepEveryDigit) {
  TFormulaTestBook book;
  book.Book.OptionsBehavior().SetHistory(true);
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"=A1*1.23456789012345", u"=A1*1.23456789012345"},
      {u"=123456789012345.6", u"=123456789012345.6"},
      {u"=0.1+0.2", u"=0.1+0.2"},
      {u"=1.5E+20", u"=1.5E+20"},
      {u"=-2.5E-300", u"=-2.5E-300"},
      {u"=0.000123456789012345", u"=0.000123456789012345"},
      {u"=1E+15", u"=1E+15"},
      {u"=3.14159265358979", u"=3.14159265358979"},
  };
  for (const auto& [typed, expected] : cases) {
    SCOPED_TRACE(Utf8(typed));
    book.Set(u"D10", typed);
    EXPECT_EQ(Utf8(book.Text(u"D10")), Utf8(expected));
    // Read back, the text gives the same number.
    book.Set(u"D11", book.Text(u"D10"));
    EXPECT_EQ(book.Number(u"D11"), book.Number(u"D10"));
  }
  book.Book.DefinedNames().Add(u"Rate", u"=1.23456789012345");
  EXPECT_EQ(Utf8(book.Book.DefinedNames().GetItemByName(u"Rate")->Reference()), "=1.23456789012345");

  // A deleted row turns the reference into #REF!; undo gives the old text back, digits included.
  book.Set(u"B1", u"=A3*1.23456789012345");
  dxSpreadSheetDeleteRows(book.Sheet, 2, 1);
  EXPECT_EQ(Utf8(book.Text(u"B1")), "=#REF!*1.23456789012345");
  book.Book.History().Undo(1);
  EXPECT_EQ(Utf8(book.Text(u"B1")), "=A3*1.23456789012345");

  // Formulas that a sort moves and its undo moves back.
  book.Set(u"F1", u"=5+0.123456789012345");
  book.Set(u"F2", u"1");
  dxSpreadSheetSortByColumnValues(book.Sheet, TRect{5, 0, 5, 1}, {TdxSortOrder::soAscending}, {5});
  EXPECT_EQ(Utf8(book.Text(u"F2")), "=5+0.123456789012345");
  book.Book.History().Undo(1);
  EXPECT_EQ(Utf8(book.Text(u"F1")), "=5+0.123456789012345");
}

TEST(TdxSpreadSheetFormulaParser, SyntaxErrorsKeepTheirPosition) {
  TFormulaTestBook book;
  struct Case {
    const char16_t* Text;
    TdxSpreadSheetFormulaParserErrorCode Code;
    int32_t Index;
  };
  const Case cases[] = {
      {u"=1+", TdxSpreadSheetFormulaParserErrorCode::pecInvalidExpression, 1},
      {u"=+", TdxSpreadSheetFormulaParserErrorCode::pecInvalidExpression, 1},
      {u"=\"abc", TdxSpreadSheetFormulaParserErrorCode::pecUnexpectedEndOfString, 1},
      {u"=SUM(1", TdxSpreadSheetFormulaParserErrorCode::pecUnexpectedEndOfExpression, 4},
      {u"={1,2", TdxSpreadSheetFormulaParserErrorCode::pecUnexpectedEndOfArray, 1},
      {u"=1)", TdxSpreadSheetFormulaParserErrorCode::pecUnknownIdentifier, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    TdxSpreadSheetBoundFormulaParser parser(&book.Book);
    TdxSpreadSheetFormula formula(nullptr);
    ASSERT_TRUE(parser.ParseFormula(c.Text, formula));
    EXPECT_EQ(parser.ErrorCode(), c.Code);
    EXPECT_EQ(formula.ErrorIndex(), c.Index);
    EXPECT_EQ(formula.Tokens(), nullptr);
    EXPECT_EQ(formula.AsText(), c.Text);  // the text as typed
  }
}

TEST(TdxSpreadSheetFormulaController, ParseFormulaTextRaisesOnSyntaxErrors) {
  TFormulaTestBook book;
  std::unique_ptr<TdxSpreadSheetCustomFormula> formula = std::make_unique<TdxSpreadSheetFormula>(nullptr);
  EXPECT_THROW(book.Book.FormulaController().ParseFormulaText(u"=1+", formula), EdxSpreadSheetError);
  EXPECT_EQ(formula, nullptr);
  formula = std::make_unique<TdxSpreadSheetFormula>(nullptr);
  book.Book.FormulaController().ParseFormulaText(u" 1+2 ", formula);
  ASSERT_NE(formula, nullptr);
  EXPECT_EQ(formula->AsText(), u"=1+2");
  // Typed into a cell, a text that does not parse stays text.
  book.Set(u"A1", u"=1+");
  EXPECT_FALSE(book.Cell(u"A1")->IsFormula());
  EXPECT_EQ(book.Cell(u"A1")->AsString(), u"=1+");
}

TEST(TdxSpreadSheetFormulaParser, ChainsArePostfixAndSignsFold) {
  TFormulaTestBook book;
  TdxSpreadSheetBoundFormulaParser parser(&book.Book);
  TdxSpreadSheetFormula formula(nullptr);
  ASSERT_TRUE(parser.ParseFormula(u"=-5", formula));
  ASSERT_NE(formula.Tokens(), nullptr);
  EXPECT_EQ(formula.Tokens()->Next(), nullptr);  // one constant, no operator
  ASSERT_TRUE(parser.ParseFormula(u"=SUM(1,)", formula));
  EXPECT_EQ(formula.Tokens()->ChildCount(), 1);
  ASSERT_TRUE(parser.ParseFormula(u"=SUM(1,,2)", formula));
  EXPECT_EQ(formula.Tokens()->ChildCount(), 3);
  ASSERT_TRUE(parser.ParseFormula(u"=1 +2", formula));
  EXPECT_EQ(formula.AsText(), u"=1 +2");  // the blank typed stays
  EXPECT_FALSE(parser.ParseFormula(u"1+2", formula));
}

// Blanks and line breaks typed between the pieces of a formula stay in its text, as typed, and
// change nothing of its value; names and references are still written the one way.
TEST(TdxSpreadSheetFormulaParser, TheTextKeepsTheBlanksTyped) {
  TFormulaTestBook book;
  book.Set(u"A1", u"2");
  book.Set(u"A2", u"3");
  book.Set(u"B1", u"5");
  book.Set(u"B2", u"7");
  struct Case {
    const char16_t* Text;
    const char16_t* Written;  // nullptr: as typed
    const char* Value;
  };
  const Case cases[] = {
      {u"=OR(0, 0, 0, 1)", nullptr, "TRUE"},
      {u"= A1 + B1", nullptr, "7"},
      {u"=SUM( A1 , B1 )", nullptr, "7"},
      {u"=sum(a1,  b2)", u"=SUM(A1,  B2)", "9"},
      {u"=( A1 + B1 ) * 2", nullptr, "14"},
      {u"=-A1 ^ 2", nullptr, "4"},
      {u"=50 %", nullptr, "0.5"},
      {u"=A1 & \" \" & B1", nullptr, "\"2 5\""},
      {u"=IF(A1>1,\n  \"big\",\r\n  \"small\")", nullptr, "\"big\""},
      {u"={1, 2; 3, 4}", nullptr, "1"},
      {u"=SUM(A1:A2 A2:B2)", nullptr, "3"},  // the blank between the areas is their intersection
      {u"=SUM((A1:B1 , A2))", nullptr, "10"},
      {u"=IF(A1>1, , 1)", nullptr, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    book.Set(u"C1", c.Text);
    ASSERT_NE(book.Cell(u"C1")->AsFormula(), nullptr);
    EXPECT_EQ(Utf8(book.Text(u"C1")), Utf8(c.Written != nullptr ? c.Written : c.Text));
    EXPECT_EQ(ShowFormulaValue(book, u"C1"), c.Value);
  }
}

TEST(TdxSpreadSheetFormulaParser, AnEmptyLastArgumentIsEmptyWhereTheFunctionHasAParameterForIt) {
  TFormulaTestBook book;
  book.Cell(u"D1")->SetAsFloat(45000);  // a Wednesday
  struct Case {
    const char16_t* Text;
    const char16_t* Written;  // nullptr: as typed
    double Number;            // when there is no error
    EC Error;
  };
  const Case cases[] = {
      {u"=WEEKDAY(D1)", nullptr, 4, EC::ecNone},
      {u"=WEEKDAY(D1,)", nullptr, 0, EC::ecNUM},  // an empty type is 0, not the default 1
      {u"=WEEKDAY(D1, )", nullptr, 0, EC::ecNUM},
      {u"=WEEKNUM(D1,)", nullptr, 11, EC::ecNone},  // the empty type takes the default there
      {u"=IF(TRUE,)", nullptr, 0, EC::ecNone},
      {u"=SUM(1,)", nullptr, 1, EC::ecNone},  // a repeatable parameter: the empty last argument adds nothing
      {u"=COUNT(1,)", nullptr, 1, EC::ecNone},
      {u"=SUM(1,,2)", nullptr, 3, EC::ecNone},
      {u"=WEEKDAY(D1,2,)", nullptr, 3, EC::ecNone},  // past the declared parameters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    book.Set(u"A1", c.Text);
    EXPECT_EQ(book.Error(u"A1"), c.Error);
    if (c.Error == EC::ecNone) {
      EXPECT_DOUBLE_EQ(book.Number(u"A1"), c.Number);
    }
    // The text keeps the empty argument, and reads back to the same value.
    const String text = book.Text(u"A1");
    EXPECT_EQ(Utf8(text), Utf8(c.Written != nullptr ? c.Written : c.Text));
    book.Set(u"B1", text);
    EXPECT_EQ(book.Text(u"B1"), text);
    EXPECT_EQ(book.Error(u"B1"), c.Error);
  }
  TdxSpreadSheetBoundFormulaParser parser(&book.Book);
  TdxSpreadSheetFormula formula(nullptr);
  ASSERT_TRUE(parser.ParseFormula(u"=WEEKDAY(D1,)", formula));
  EXPECT_EQ(formula.Tokens()->ChildCount(), 2);
  ASSERT_TRUE(parser.ParseFormula(u"=IF(TRUE,,)", formula));
  EXPECT_EQ(formula.Tokens()->ChildCount(), 3);
  EXPECT_EQ(formula.AsText(), u"=IF(TRUE,,)");
  ASSERT_TRUE(parser.ParseFormula(u"=SUM(1,,)", formula));
  EXPECT_EQ(formula.Tokens()->ChildCount(), 2);
  EXPECT_EQ(formula.AsText(), u"=SUM(1,,)");
}

TEST(TdxSpreadSheetFormula, OperatorsFollowPrecedenceAndConversions) {
  TFormulaTestBook book;
  book.Cell(u"B1")->SetAsString(u"10");
  book.Set(u"E1", u"1");
  book.Set(u"E2", u"2");
  book.Set(u"E3", u"4");
  struct Case {
    const char16_t* Text;
    double Number;
    EC Error;
  };
  const Case cases[] = {
      {u"=1+2*3", 7, EC::ecNone},
      // The reference operators bind tighter than any other, "&" tighter than a comparison.
      {u"=SUMPRODUCT(E1:INDEX(E1:E5,3)*2)", 14, EC::ecNone},
      {u"=SUM(E1:E3 E2:F2*2)", 4, EC::ecNone},
      {u"=LEN(1=1&\"\")", 5, EC::ecNone},
      {u"=(1+2)*3", 9, EC::ecNone},
      {u"=-2^2", 4, EC::ecNone},
      {u"=2^-1", 0.5, EC::ecNone},
      {u"=2^3^2", 64, EC::ecNone},
      {u"=\"10\"+5", 15, EC::ecNone},
      {u"=B1+5", 15, EC::ecNone},
      {u"=50%", 0.5, EC::ecNone},
      {u"=TRUE+1", 2, EC::ecNone},
      {u"=1/0", 0, EC::ecDivByZero},
      {u"=1/1E-320", 0, EC::ecDivByZero},
      {u"=0^0", 0, EC::ecNUM},
      {u"=\"a\"+1", 0, EC::ecValue},
      {u"=FOO(1)", 0, EC::ecName},
      {u"=A1:B2 C3:D4", 0, EC::ecNull},
      {u"=SUM(1,2,3)", 6, EC::ecNone},
      {u"=SUM(\"3\",1)", 4, EC::ecNone},
      {u"=SUM(B1,1)", 1, EC::ecNone},
      {u"=ABS(-3)", 3, EC::ecNone},
      {u"=CUBEVALUE(1)", 0, EC::ecName},
      {u"=\"(1,234)\"+0", -1234, EC::ecNone},
      // A number may start with the decimal separator.
      {u"=.5", 0.5, EC::ecNone},
      {u"=-.25*4", -1, EC::ecNone},
      {u"=SUM(.5,.5E1)", 5.5, EC::ecNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    book.Set(u"D1", c.Text);
    EXPECT_EQ(book.Error(u"D1"), c.Error);
    if (c.Error == EC::ecNone) {
      EXPECT_DOUBLE_EQ(book.Number(u"D1"), c.Number);
    } else {
      EXPECT_EQ(book.Value(u"D1"), Variant(dxSpreadSheetErrorCodeToString(c.Error)));
    }
  }
}

TEST(TdxSpreadSheetFormula, ComparisonsOfMixedValues) {
  TFormulaTestBook book;
  const std::pair<const char16_t*, bool> cases[] = {
      {u"=A9=0", true},
      {u"=A9&\"\"=\"\"", true},
      {u"=\"b\">\"A\"", true},
      {u"=\"1\"<1", false},
      {u"=\"x\"<TRUE", true},
      {u"=1<2", true},
      {u"=\"abc\"=\"ABC\"", true},
      // Ё sorts with Е, after Д and before Ж, in either case.
      {u"=\"Ёлка\">\"Дом\"", true},
      {u"=\"ёлка\">\"ДОМ\"", true},
      {u"=\"Дом\"<\"ёлка\"", true},
      {u"=\"Ёлка\"<\"Жук\"", true},
      // Numbers compare to 15 significant digits: the noise of binary fractions is no difference.
      {u"=0.1+0.2=0.3", true},
      {u"=0.1+0.2<>0.3", false},
      {u"=0.1+0.2>0.3", false},
      {u"=0.1+0.2>=0.3", true},
      {u"=1+1E-14=1", false},
      {u"=1+1E-14>1", true},
      {u"=1E-300=0", false},
      {u"=A9=1E-20", false},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(Utf8(text));
    book.Set(u"D1", text);
    EXPECT_EQ(book.Value(u"D1"), Variant(expected));
  }
}

TEST(TdxSpreadSheetFormula, ReferencesAndImplicitIntersection) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"A2", u"2");
  book.Set(u"A3", u"3");
  book.Set(u"B2", u"=A1:A3*2");
  book.Set(u"B5", u"=A1:A3*2");
  EXPECT_DOUBLE_EQ(book.Number(u"B2"), 4);
  EXPECT_EQ(book.Error(u"B5"), EC::ecValue);
  book.Set(u"C1", u"=SUM(A1:A3)");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 6);
  book.Set(u"C2", u"=SUM(A:A)");
  EXPECT_DOUBLE_EQ(book.Number(u"C2"), 6);
  // A list in parentheses is a real union: B2 between A1 and C1 is not added.
  book.Set(u"E1", u"100");
  book.Set(u"G1", u"=SUM((A1,A3))");
  EXPECT_DOUBLE_EQ(book.Number(u"G1"), 4);
  book.Set(u"C3", u"=Sheet9!A1");
  EXPECT_EQ(book.Error(u"C3"), EC::ecRefErr);
  EXPECT_EQ(book.Text(u"C3"), u"=#REF!A1");
  book.Set(u"C4", u"=A1048576+A1");
  EXPECT_DOUBLE_EQ(book.Number(u"C4"), 1);
}

TEST(TdxSpreadSheetFormula, ReferencesToAnotherSheetAndItsDeletion) {
  TFormulaTestBook book;
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Data sheet"));
  book.Set(u"B2", u"7", other);
  book.Set(u"A1", u"='Data sheet'!B2*2");
  EXPECT_DOUBLE_EQ(book.Number(u"A1"), 14);
  book.Book.DeleteSheet(other);
  book.Recalculate();
  EXPECT_EQ(book.Error(u"A1"), EC::ecRefErr);
  EXPECT_EQ(book.Text(u"A1"), u"=#REF!B2*2");
}

// Whole rows and columns of another sheet, written with and without quotes and "$".
TEST(TdxSpreadSheetFormula, WholeRowsAndColumnsOfAnotherSheet) {
  TFormulaTestBook book;
  auto* data = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Data"));
  auto* mine = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"My Sheet"));
  book.Set(u"A1", u"1", data);
  book.Set(u"C2", u"10", data);
  book.Set(u"B3", u"100", data);
  book.Set(u"D1", u"1000", mine);
  book.Set(u"A1", u"5");
  book.Set(u"A2", u"50");
  const std::pair<const char16_t*, double> cases[] = {
      {u"=SUM(Data!1:2)", 11},  {u"=SUM(Data!2:3)", 110},        {u"=SUM(Data!$1:$3)", 111},
      {u"=SUM(Data!3:3)", 100}, {u"=SUM('My Sheet'!1:1)", 1000}, {u"=SUM(Data!A:B)", 101},
      {u"=SUM(1:2)", 55},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(Utf8(text));
    book.Set(u"H9", text);
    EXPECT_EQ(book.Error(u"H9"), EC::ecNone);
    EXPECT_DOUBLE_EQ(book.Number(u"H9"), expected);
    EXPECT_EQ(Utf8(book.Text(u"H9")), Utf8(text));
  }
}

// A range of sheets: aggregates take the same cells of every sheet from the first to the last in
// the workbook's order, a single value of several sheets is #VALUE!, and the text reads back as
// typed.
TEST(TdxSpreadSheetFormula, RangesOfSheetsAggregateEverySheetBetween) {
  TFormulaTestBook book;
  auto* jan = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Jan"));
  auto* feb = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Feb"));
  auto* mar = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Mar 24"));
  auto* s2 = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"S2"));
  double value = 1;
  for (TdxSpreadSheetTableView* sheet : {jan, feb, mar, s2}) {
    book.Set(u"B2", platform::FloatToStr(value), sheet);
    book.Set(u"C3", platform::FloatToStr(value * 10), sheet);
    value *= 2;
  }
  struct TCase {
    const char16_t* Text;
    double Expected;
  };
  const TCase cases[] = {
      {u"=SUM(Jan:Feb!B2)", 3},
      {u"=SUM('Jan:Mar 24'!B2:C3)", 77},
      {u"=SUM(Feb:Jan!B2)", 3},  // written backwards, the same sheets
      {u"=SUM(Feb:S2!$B$2)", 14},
      {u"=COUNT(Jan:S2!B2:C3)", 8},
      {u"=MAX(Jan:S2!C3)+MIN(Jan:Feb!B2)", 81},
      {u"=AVERAGE(Jan:Feb!B2,Jan!B2)", 4.0 / 3},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(Utf8(test.Text));
    book.Set(u"H9", test.Text);
    EXPECT_EQ(book.Error(u"H9"), EC::ecNone);
    EXPECT_DOUBLE_EQ(book.Number(u"H9"), test.Expected);
    EXPECT_EQ(Utf8(book.Text(u"H9")), Utf8(test.Text));
  }
  book.Set(u"H9", u"=Jan:Feb!B2");
  EXPECT_EQ(book.Error(u"H9"), EC::ecValue);
  // Each name in quotes of its own, as some producers write them, reads as the same range.
  book.Set(u"H9", u"=SUM(Jan:'Mar 24'!B2)+SUM('Feb':'S2'!C3)");
  EXPECT_DOUBLE_EQ(book.Number(u"H9"), 1 + 2 + 4 + 20 + 40 + 80);
  EXPECT_EQ(Utf8(book.Text(u"H9")), "=SUM('Jan:Mar 24'!B2)+SUM(Feb:S2!C3)");
  book.Set(u"H10", u"=SUM(Feb:S2!B2)");
  EXPECT_DOUBLE_EQ(book.Number(u"H10"), 14);
  // An edit on a sheet inside the range is followed.
  book.Set(u"B2", u"100", mar);
  EXPECT_DOUBLE_EQ(book.Number(u"H10"), 110);
  // Deleting the last sheet of the range leaves the reference nothing to stand for.
  book.Book.DeleteSheet(s2);
  book.Recalculate();
  EXPECT_EQ(book.Error(u"H10"), EC::ecRefErr);
}

// Deleting a sheet is undoable: while it is away what reads it shows the reference error and its
// names are the workbook's; back, everything reads it again, its array formula covers its area,
// and its formulas follow the cells they read.
TEST(TdxSpreadSheetFormula, AnUndoneSheetDeletionBringsBackWhatReadsItAndWhatItReads) {
  TFormulaTestBook book;
  TdxSpreadSheetDefinedNames& names = book.Book.DefinedNames();
  book.Sheet->SetCaption(u"One");
  auto* two = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Two"));
  book.Set(u"A1", u"21", two);
  book.Set(u"B1", u"=A1*2", two);
  book.Set(u"C1", u"=One!B5+1", two);
  two->AddArrayFormula(u"={1,2}*A1", TRect{3, 0, 4, 0});  // D1:E1
  names.Add(u"Rate", u"=Two!$A$1", two);
  names.Add(u"Dup", u"=10");
  names.Add(u"Dup", u"=Two!$B$1", two);
  book.Set(u"A1", u"=Two!B1");
  book.Set(u"A2", u"=SUM(Two!D1:E1)");
  book.Book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetHistory& history = book.Book.History();

  for (int32_t round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "deleted" : "deleted again by redo");
    round == 0 ? book.Book.DeleteSheet(two) : history.Redo();
    ASSERT_EQ(book.Book.SheetCount(), 1);
    EXPECT_EQ(book.Error(u"A1"), EC::ecRefErr);
    EXPECT_EQ(book.Error(u"A2"), EC::ecRefErr);
    ASSERT_NE(names.GetItemByName(u"Rate"), nullptr) << "a workbook name while the sheet is away";
    EXPECT_EQ(names.GetItemByName(u"Dup", two), nullptr);
    ASSERT_NE(names.GetItemByName(u"Dup"), nullptr);

    history.Undo();
    ASSERT_EQ(book.Book.SheetCount(), 2);
    EXPECT_DOUBLE_EQ(book.Number(u"A1"), 42);
    EXPECT_DOUBLE_EQ(book.Number(u"A2"), 63);
    EXPECT_EQ(names.GetItemByName(u"Rate"), nullptr);
    ASSERT_NE(names.GetItemByName(u"Rate", two), nullptr);
    ASSERT_NE(names.GetItemByName(u"Dup", two), nullptr);
    EXPECT_EQ(Utf8(names.GetItemByName(u"Dup", two)->Reference()), "=Two!$B$1");
    EXPECT_EQ(Utf8(names.GetItemByName(u"Dup")->Reference()), "=10");
    TdxSpreadSheetCustomFormula* array = nullptr;
    EXPECT_EQ(book.Book.FormulaController().GetArrayFormulaAtCell(two, 0, 4, array), 2);
  }

  // Back in the calculation: a change on either sheet reaches the formulas that read it.
  book.Set(u"A1", u"5", two);
  EXPECT_DOUBLE_EQ(book.Number(u"A1"), 10);
  EXPECT_DOUBLE_EQ(book.Number(u"A2"), 15);
  book.Set(u"B5", u"4");
  EXPECT_DOUBLE_EQ(book.Number(u"C1", two), 5);
  history.Undo(history.UndoActionCount());
  EXPECT_DOUBLE_EQ(book.Number(u"A1"), 42);
  EXPECT_DOUBLE_EQ(book.Number(u"C1", two), 1);
}

TEST(TdxSpreadSheetFormula, ArrayConstantsBroadcast) {
  TFormulaTestBook book;
  book.Sheet->AddArrayFormula(u"={1,2,3}*2", TRect{0, 0, 2, 0});
  book.Recalculate();
  EXPECT_DOUBLE_EQ(book.Number(u"A1"), 2);
  EXPECT_DOUBLE_EQ(book.Cell(u"B1")->AsVariant().ToDouble(), 4);
  EXPECT_DOUBLE_EQ(book.Cell(u"C1")->AsVariant().ToDouble(), 6);
  book.Sheet->AddArrayFormula(u"={1,2}+{10;20}", TRect{0, 3, 1, 4});
  book.Recalculate();
  EXPECT_DOUBLE_EQ(book.Number(u"A4"), 11);
  EXPECT_DOUBLE_EQ(book.Cell(u"B4")->AsVariant().ToDouble(), 12);
  EXPECT_DOUBLE_EQ(book.Cell(u"A5")->AsVariant().ToDouble(), 21);
  EXPECT_DOUBLE_EQ(book.Cell(u"B5")->AsVariant().ToDouble(), 22);
  // An element function over an area in an array formula gives an array.
  book.Set(u"E1", u"-1");
  book.Set(u"E2", u"-2");
  book.Set(u"E3", u"3");
  book.Sheet->AddArrayFormula(u"=ABS(E1:E3)", TRect{5, 0, 5, 2});
  book.Recalculate();
  EXPECT_DOUBLE_EQ(book.Number(u"F1"), 1);
  EXPECT_DOUBLE_EQ(book.Cell(u"F2")->AsVariant().ToDouble(), 2);
  EXPECT_DOUBLE_EQ(book.Cell(u"F3")->AsVariant().ToDouble(), 3);
  // In a normal formula the same function reads the area's implicit intersection.
  book.Set(u"G2", u"=ABS(E1:E3)");
  EXPECT_DOUBLE_EQ(book.Number(u"G2"), 2);
  // An array constant with rows of different lengths is #VALUE!.
  book.Set(u"H1", u"={1,2;3}+0");
  EXPECT_EQ(book.Error(u"H1"), EC::ecValue);
}

TEST(TdxSpreadSheetFormula, LimitsRaiseTooLong) {
  TFormulaTestBook book;
  auto repeat = [](const String& APart, int32_t ACount) {
    String result;
    for (int32_t i = 0; i < ACount; ++i) result += APart;
    return result;
  };
  // 8192 characters after the prefix pass, 8193 do not.
  String text = u"=" + repeat(u"1+", 4095) + u"11";
  ASSERT_EQ(text.size(), 8193u);
  book.Set(u"A1", text);
  EXPECT_TRUE(book.Cell(u"A1")->IsFormula());
  EXPECT_THROW(book.Cell(u"A2")->SetText(text + u"1", true), EdxSpreadSheetFormulaIsTooLongError);
  EXPECT_TRUE(book.Cell(u"A2")->IsEmpty());
  // 255 arguments in one function, and 65 nested levels.
  EXPECT_THROW(book.Cell(u"A3")->SetText(u"=SUM(" + repeat(u"1,", 254) + u"1)", true),
               EdxSpreadSheetFormulaIsTooLongError);
  book.Set(u"A4", u"=SUM(" + repeat(u"1,", 253) + u"1)");
  EXPECT_DOUBLE_EQ(book.Number(u"A4"), 254);
  EXPECT_THROW(book.Cell(u"A5")->SetText(u"=" + repeat(u"(", 65) + u"1" + repeat(u")", 65), true),
               EdxSpreadSheetFormulaIsTooLongError);
  // Absurd nesting is refused before it can exhaust the stack.
  EXPECT_THROW(book.Cell(u"A6")->SetText(u"=" + repeat(u"(", 4000) + u"1" + repeat(u")", 4000), true),
               EdxSpreadSheetFormulaIsTooLongError);
  // Far over the limit: refused with the text after the "=" as the message, the cell untouched.
  const String huge = repeat(u"1+", 50000) + u"1";
  EXPECT_THROW_MESSAGE(book.Cell(u"A7")->SetText(u"=" + huge, true), EdxSpreadSheetFormulaIsTooLongError,
                       huge);
  EXPECT_TRUE(book.Cell(u"A7")->IsEmpty());
}

TEST(TdxSpreadSheetFormula, OperatorsOverRangesInAnArrayArgumentWorkElementByElement) {
  TFormulaTestBook book;
  for (int32_t row = 1; row <= 3; ++row) {
    book.Set(u"A" + platform::IntToStr(row), platform::IntToStr(row));
    book.Set(u"B" + platform::IntToStr(row), platform::IntToStr(row * 10));
  }
  struct Case {
    const char16_t* Text;
    double Number;  // when there is no error
    EC Error;
  };
  const Case cases[] = {
      {u"=SUMPRODUCT((A1:A3>1)*B1:B3)", 50, EC::ecNone},
      {u"=SUMPRODUCT(ABS(A1:A3-2))", 2, EC::ecNone},          // through a function of one value
      {u"=SUMPRODUCT(OFFSET(A1:A3,0,1)*1)", 60, EC::ecNone},  // a reference stays a reference
      {u"=SUMPRODUCT(--(A1:A3>=2),B1:B3)", 50, EC::ecNone},
      {u"=MATCH(1,(A1:A3=2)*1,0)", 2, EC::ecNone},
      {u"=LOOKUP(2,1/(A1:A3>1),B1:B3)", 30, EC::ecNone},
      {u"=SUMX2MY2(A1:A3*2,A1:A3)", 42, EC::ecNone},
      // An argument read as a single value keeps the implicit intersection: no row 5 in A1:A3.
      {u"=SUM((A1:A3>1)*B1:B3)", 0, EC::ecValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    book.Set(u"D5", c.Text);
    EXPECT_EQ(book.Error(u"D5"), c.Error);
    if (c.Error == EC::ecNone) {
      EXPECT_DOUBLE_EQ(book.Number(u"D5"), c.Number);
    }
  }
  book.Set(u"D2", u"=SUM((A1:A3>1)*B1:B3)");  // row 2 of the range: 20
  EXPECT_DOUBLE_EQ(book.Number(u"D2"), 20);
  book.Set(u"D3", u"=SUMPRODUCT((A1:A3>1)*B1:B3)");
  EXPECT_DOUBLE_EQ(book.Number(u"D3"), 50);
  book.Set(u"A1", u"5");  // and it follows its cells
  EXPECT_DOUBLE_EQ(book.Number(u"D3"), 60);
}

// A function of one value given an area where an array is due (an argument of SUMPRODUCT, and so
// a comparison or product inside it) is applied to each cell, as other spreadsheets compute it;
// a sum's further ranges keep the area. Blank cells
// are zeros to SUMPRODUCT, and criteria functions pass over error cells as over text.
TEST(TdxSpreadSheetFormula, FunctionsOfOneValueOverAnAreaInAnArrayArgumentWorkCellByCell) {
  TFormulaTestBook book;
  const char16_t* const cells[][2] = {{u"A1", u"1"},
                                      {u"A2", u"2"},
                                      {u"A3", u"3"},
                                      {u"B1", u"4"},
                                      {u"B2", u"x"},
                                      {u"B3", u"6"},
                                      {u"C1", u"=DATE(2027,1,1)"},
                                      {u"C2", u"=DATE(2027,1,2)"},
                                      {u"C3", u"=DATE(2027,1,3)"},
                                      {u"H1", u"=1/0"},
                                      {u"H2", u"5"},
                                      {u"H3", u"30"},
                                      {u"I1", u"=#REF!"},
                                      {u"I2", u"5"},
                                      {u"I3", u"7"}};
  for (const auto& cell : cells) book.Set(cell[0], cell[1]);
  const struct {
    const char16_t* Text;
    double Number;
  } cases[] = {
      {u"=SUMPRODUCT(WEEKDAY(C1:C3,2))", 18},  // Friday, Saturday, Sunday
      {u"=SUMPRODUCT((WEEKDAY(C1:C3,2)>5)*1,A1:A3)", 5},
      {u"=SUMPRODUCT(DAY(C1:C3)*A1:A3)", 14},
      {u"=SUMPRODUCT(YEAR(C1:C3))", 6081},
      {u"=SUMPRODUCT(ABS(A1:A3))", 6},
      {u"=SUMPRODUCT(LEN(B1:B3))", 3},
      {u"=SUMPRODUCT(--ISNUMBER(B1:B3))", 2},
      {u"=SUMPRODUCT(E1:E3)", 0},
      {u"=SUMPRODUCT(E1:E3,A1:A3)", 0},
      {u"=SUMPRODUCT(SUM(A1:A3,B1:B3))", 16},
      {u"=COUNTIF(H1:H3,\">20\")", 1},
      {u"=COUNTIF(I1:I3,\">0\")", 2},
      {u"=COUNTIFS(H1:H3,\">1\",A1:A3,\">1\")", 2},
      {u"=SUMIF(I1:I3,\">0\")", 12},
      // Outside an array argument an area given for one value is still the cell in the row.
      {u"=WEEKDAY(C1:C3,2)+0", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    book.Set(u"Z1", c.Text);
    ASSERT_EQ(book.Error(u"Z1"), EC::ecNone);
    EXPECT_DOUBLE_EQ(book.Number(u"Z1"), c.Number);
  }
}

TEST(TdxSpreadSheetFormulaController, CircularReferenceWarnsOnce) {
  TFormulaTestBook book;
  book.Set(u"A1", u"=A1+1");
  EXPECT_DOUBLE_EQ(book.Number(u"A1"), 0);
  EXPECT_EQ(book.CircularWarnings, 1);
  EXPECT_EQ(book.Book.FormulaController().CircularReferencePathsAsString(), u"The Sheet1!A1 -> Sheet1!A1");
  book.Set(u"B1", u"5");  // another change while the cycle exists: no second warning
  EXPECT_EQ(book.CircularWarnings, 1);
  book.Set(u"C1", u"=D1");
  book.Set(u"D1", u"=C1");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 0);
  EXPECT_DOUBLE_EQ(book.Number(u"D1"), 0);
  book.Set(u"A1", u"1");
  book.Set(u"D1", u"2");
  EXPECT_FALSE(book.Book.FormulaController().HasCircularReferences());
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 2);
  book.Set(u"A1", u"=A1+1");  // a new cycle warns again
  EXPECT_EQ(book.CircularWarnings, 2);
}

// A list's value is its last item's: a list whose last item reads the formula's own cell, itself
// or through another cell, is 0 as a circular reference is, not a read without end. Through
// another cell the calculation finds the cycle; a list's value is read after it, so the list of
// its own cell is not reported as one.
TEST(TdxSpreadSheetFormulaController, AListThatReadsItsOwnCellIsACircularReference) {
  const struct {
    const char16_t* A1;
    const char16_t* C1;  // nullptr: empty
    bool Reported;
  } cases[] = {
      {u"=B1,A1", nullptr, false},
      {u"=B1/2,A1:A2", nullptr, false},
      {u"=SUM(B1),C1", u"=A1", true},
      {u"=B1,C1", u"=A1+1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.A1));
    TFormulaTestBook book;
    book.Set(u"B1", u"4");
    book.Set(u"A1", c.A1);
    if (c.C1 != nullptr) book.Set(u"C1", c.C1);
    EXPECT_DOUBLE_EQ(book.Number(u"A1"), 0);
    EXPECT_EQ(Utf8(book.Cell(u"A1")->DisplayText()), "0");
    EXPECT_EQ(book.Book.FormulaController().HasCircularReferences(), c.Reported);
  }
}

TEST(TdxSpreadSheetFormulaController, IterativeCalculationBuildsUpValues) {
  TFormulaTestBook book;
  book.Book.OptionsBehavior().IterativeCalculation = true;
  book.Book.OptionsBehavior().SetIterativeCalculationMaxCount(100);
  book.Set(u"A1", u"=A1+1");
  book.Recalculate();
  EXPECT_EQ(book.CircularWarnings, 0);
  EXPECT_DOUBLE_EQ(book.Number(u"A1"), 100);
}

TEST(TdxSpreadSheetFormulaController, RecalculatesOnlyWhatDependsOnAChange) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"B1", u"=A1*2");
  book.Set(u"C1", u"=B1+1");
  book.Set(u"A2", u"5");
  book.Set(u"B2", u"=A2*2");
  const TdxSpreadSheetFormulaResult* unrelated = book.Cell(u"B2")->AsFormula()->ResultValueCache();
  ASSERT_NE(unrelated, nullptr);
  book.Set(u"A1", u"10");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 21);
  // B2 was not evaluated again: its result is the same object.
  EXPECT_EQ(book.Cell(u"B2")->AsFormula()->ResultValueCache(), unrelated);
  EXPECT_DOUBLE_EQ(book.Number(u"B2"), 10);
}

// The text a cell shows is kept between reads; an edit outside any update bracket must leave
// every shown text that it changes out of date, and the others as they were, including after a
// full recalculation had every formula of the book in its list of work.
TEST(TdxSpreadSheetFormulaController, ShownTextsFollowAnEditOfTheirInputs) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"B1", u"=A1*2");
  book.Set(u"C1", u"=B1+1");
  book.Set(u"A2", u"5");
  book.Set(u"B2", u"=A2*2");
  book.Recalculate();
  const struct {
    const char16_t* Reference;
    const char16_t* Before;
    const char16_t* After;
  } cases[] = {{u"A1", u"1", u"7"}, {u"B1", u"2", u"14"}, {u"C1", u"3", u"15"}, {u"B2", u"10", u"10"}};
  for (const auto& item : cases) EXPECT_EQ(book.Cell(item.Reference)->DisplayText(), item.Before);
  book.Cell(u"A1")->SetAsFloat(7);
  for (const auto& item : cases) {
    SCOPED_TRACE(platform::ToUtf8(item.Reference));
    EXPECT_EQ(book.Cell(item.Reference)->DisplayText(), item.After);
  }
}

TEST(TdxSpreadSheetFormulaController, LongChainsCalculateInDependencyOrder) {
  TFormulaTestBook book;
  constexpr int32_t kCount = 3000;
  book.Book.BeginUpdate();
  // Written from the end, so that list order is the reverse of dependency order.
  for (int32_t row = kCount - 1; row >= 1; --row)
    book.Sheet->CreateCell(row, 0)->SetText(u"=A" + platform::IntToStr(row) + u"+1", true);
  book.Sheet->CreateCell(0, 0)->SetAsInteger(1);
  book.Book.EndUpdate();
  EXPECT_DOUBLE_EQ(book.Sheet->GetCell(kCount - 1, 0)->AsFormula()->Value().ToDouble(), kCount);
  book.Sheet->GetCell(0, 0)->SetAsInteger(5);
  EXPECT_DOUBLE_EQ(book.Sheet->GetCell(kCount - 1, 0)->AsFormula()->Value().ToDouble(), kCount + 4);
}

TEST(TdxSpreadSheetFormulaResult, CurrencyTextTakesAMinusOnlyAsASign) {
  TdxSpreadSheetFormatSettings settings;
  settings.Data.ThousandSeparator = u',';
  settings.Data.DecimalSeparator = u'.';
  settings.CurrencyFormat = u"$";
  struct Case {
    const char16_t* Text;
    bool Ok;
    double Value;
  };
  const Case cases[] = {{u"(1,234.50)", true, -1234.5},
                        {u"-12", true, -12},
                        {u"12-", true, -12},
                        {u"$-5", true, -5},
                        {u"-$5", true, -5},
                        {u"12-5", false, 0},
                        {u"1-2-", false, 0},
                        {u"12,34", false, 0},
                        {u"1,234", true, 1234},
                        {u"$5$", false, 0},
                        {u"", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    double value = 0;
    ASSERT_EQ(dxSpreadSheetTryCurrencyTextToFloat(c.Text, value, settings), c.Ok);
    if (c.Ok) {
      EXPECT_DOUBLE_EQ(value, c.Value);
    }
  }
}

namespace {
const platform::ResourceString sfnTestThrower{"sfnTestThrower", u"TESTTHROWER"};
void ThrowingProc(TdxSpreadSheetFormulaResult& Sender, const TdxSpreadSheetFormulaToken*) {
  Sender.AddValue(int32_t{42});  // an operand left behind must not become the result
  throw platform::Exception(u"failure inside a function");
}
}  // namespace

TEST(TdxSpreadSheetFormula, AnExceptionInsideATokenEndsWithAnError) {
  TFormulaTestBook book;
  GetSpreadSheetFunctionsRepository().Add(&sfnTestThrower, ThrowingProc, dxSpreadSheetParamInfo(""),
                                          TdxSpreadSheetFunctionResultKind::frkValue, 255,
                                          TdxSpreadSheetFunctionType::ftCommon);
  book.Set(u"A1", u"=TESTTHROWER()");
  EXPECT_EQ(book.Error(u"A1"), EC::ecValue);
  book.Set(u"A2", u"=1+TESTTHROWER()");
  EXPECT_EQ(book.Error(u"A2"), EC::ecValue);
  EXPECT_EQ(book.Value(u"A2"), Variant(u"#VALUE!"));
}

TEST(TdxSpreadSheetFormula, UnionOperatorIsARealUnion) {
  // With ";" between arguments the comma is the union operator.
  TFormulaTestBook book;
  book.Book.FormatSettings().SetListSeparator(u';');
  book.Book.FormatSettings().ArraySeparator = u':';
  book.Book.FormatSettings().UpdateBreakChars();
  book.Set(u"A1", u"1");
  book.Set(u"B1", u"10");
  book.Set(u"C1", u"100");
  book.Set(u"D1", u"=SUM((A1,C1))");
  EXPECT_DOUBLE_EQ(book.Number(u"D1"), 101);
  EXPECT_EQ(book.Text(u"D1"), u"=SUM((A1,C1))");
  book.Set(u"D2", u"=SUM(A1;C1)");
  EXPECT_DOUBLE_EQ(book.Number(u"D2"), 101);
}

TEST(TdxSpreadSheetFormulaParser, R1C1StyleAndLocalSeparators) {
  TFormulaTestBook book;
  book.Book.FormatSettings().R1C1Reference = true;
  book.Book.FormatSettings().UpdateBreakChars();
  book.Set(u"A1", u"4");
  book.Set(u"B2", u"=R[-1]C[-1]+R1C1*2+SUM(C1)");
  EXPECT_EQ(book.Text(u"B2"), u"=R[-1]C[-1]+R1C1*2+SUM(C1)");
  EXPECT_DOUBLE_EQ(book.Number(u"B2"), 16);
  // The same tokens written in A1 style.
  book.Book.FormatSettings().R1C1Reference = false;
  book.Book.FormatSettings().UpdateBreakChars();
  EXPECT_EQ(book.Text(u"B2"), u"=A1+$A$1*2+SUM($A:$A)");
  // Decimal comma, arguments separated by semicolons.
  book.Book.FormatSettings().SetDecimalSeparator(u',');
  book.Book.FormatSettings().SetListSeparator(u';');
  book.Book.FormatSettings().ArraySeparator = u':';
  book.Book.FormatSettings().UpdateBreakChars();
  book.Set(u"C3", u"=SUM(1,5;2)");
  EXPECT_EQ(book.Text(u"C3"), u"=SUM(1,5;2)");
  EXPECT_DOUBLE_EQ(book.Number(u"C3"), 3.5);
}

// The workbook keeps its parser from one formula to the next: each change of a setting that reads
// formulas applies to the very next formula typed.
TEST(TdxSpreadSheetFormulaParser, TheNextFormulaReadsTheSettingsChangedBeforeIt) {
  TFormulaTestBook book;
  TdxSpreadSheetControlFormatSettings& settings = book.Book.FormatSettings();
  book.Set(u"A1", u"4");
  book.Set(u"B1", u"=A1+1");
  ASSERT_DOUBLE_EQ(book.Number(u"B1"), 5);
  auto separators = [&](Char ADecimal, Char AList, Char AArray) {
    settings.SetDecimalSeparator(ADecimal);
    settings.SetListSeparator(AList);
    settings.ArraySeparator = AArray;
  };
  struct TCase {
    const char* Name;
    std::function<void()> Change;
    const char16_t* Formula;
    double Value;
  };
  const TCase cases[] = {
      {"R1C1 references", [&] { settings.R1C1Reference = true; }, u"=R1C1*2", 8},
      {"A1 references again", [&] { settings.R1C1Reference = false; }, u"=A1*3", 12},
      {"decimal comma", [&] { separators(u',', u';', u':'); }, u"=SUM(1,5;A1)", 5.5},
      {"decimal point again", [&] { separators(u'.', u',', u';'); }, u"=SUM(1.5,A1)", 5.5},
      {"another list separator", [&] { separators(u'.', u'|', u';'); }, u"=SUM(2|A1)", 6},
      {"another array separator", [&] { separators(u'.', u',', u'|'); }, u"=ROWS({1|2})", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Change();
    settings.UpdateBreakChars();
    book.Set(u"C1", c.Formula);
    ASSERT_TRUE(book.Cell(u"C1")->IsFormula());
    EXPECT_DOUBLE_EQ(book.Number(u"C1"), c.Value);
  }
}

// The error literals of a formula are those of the language in force when it is typed, also after
// formulas were typed in another.
TEST(TdxSpreadSheetFormulaParser, ErrorLiteralsFollowTheLanguage) {
  TFormulaTestBook book;
  platform::Localizer& localizer = platform::Localizer::Instance();
  constexpr uint32_t kTestLocale = 0x7778;  // a locale no product table uses
  localizer.AddTranslation(kTestLocale, serNAError.Identifier, u"#NV");
  const uint32_t previous = localizer.Locale();
  const platform::ScopeExit restore([&] {
    localizer.SetLocale(previous);
    localizer.RemoveTranslation(kTestLocale, serNAError.Identifier);
  });
  book.Set(u"A1", u"=ISNA(#N/A)");
  EXPECT_EQ(book.Value(u"A1"), Variant(true));
  localizer.SetLocale(kTestLocale);
  book.Set(u"A2", u"=ISNA(#NV)");
  EXPECT_EQ(book.Value(u"A2"), Variant(true));
  localizer.SetLocale(previous);
  book.Set(u"A3", u"=ISNA(#N/A)");
  EXPECT_EQ(book.Value(u"A3"), Variant(true));
}

// Under a comma list separator the array separator ";" separates arguments as well (a formula
// typed under another locale's habit), and rows only inside an array constant.
TEST(TdxSpreadSheetFormulaParser, TheArraySeparatorSeparatesArgumentsOutsideArrays) {
  TFormulaTestBook book;
  const TFunctionCase cases[] = {
      {u"=IF(1>0;\"a\";\"b\")", "\"a\""},
      {u"=IF(1<0;\"a\";\"b\")", "\"b\""},
      {u"=ROUND(2.345;2)", "2.35"},
      {u"=SUM(1;2)", "3"},
      {u"=SUM(1;;2;)", "3"},
      {u"=ROUND(2.345,2)", "2.35"},
      {u"=ROWS({1,2;3,4})", "2"},
      {u"=COLUMNS({1,2;3,4})", "2"},
      {u"=INDEX({1,2;3,4};2;1)", "3"},
  };
  CheckFunctionTable(book, cases);
  book.Set(u"A1", u"=IF(1>0;\"a\";\"b\")");
  EXPECT_EQ(book.Text(u"A1"), u"=IF(1>0,\"a\",\"b\")");  // written with the list separator
}

TEST(TdxSpreadSheetFormulaParser, ReadsTheSpecialForms) {
  TFormulaTestBook book;
  book.Set(u"A1", u"2");
  book.Set(u"B1", u"3");
  // A blank between two references is the intersection; elsewhere blanks are nothing.
  book.Set(u"C1", u"=A1:B1 B1:B2");
  EXPECT_DOUBLE_EQ(book.Number(u"C1"), 3);
  book.Set(u"C2", u"= 1 + 2 ");
  EXPECT_DOUBLE_EQ(book.Number(u"C2"), 3);
  // A quoted text that names no sheet is a string; a number with two decimal points is none.
  book.Set(u"C3", u"='abc'");
  EXPECT_EQ(book.Value(u"C3"), Variant(u"abc"));
  book.Set(u"C4", u"=1.2.3");
  EXPECT_EQ(book.Error(u"C4"), EC::ecName);
  // Rows written alone are relative to the formula's row in A1 style.
  book.Set(u"A5", u"=SUM(1:1)");
  EXPECT_DOUBLE_EQ(book.Number(u"A5"), 8);  // A1, B1 and the intersection in C1
  EXPECT_EQ(book.Text(u"A5"), u"=SUM(1:1)");
  book.Set(u"C5", u"=#REF!A1");
  EXPECT_EQ(book.Error(u"C5"), EC::ecRefErr);
  book.Set(u"C6", u"=#N/A");
  EXPECT_EQ(book.Error(u"C6"), EC::ecNA);
  // Unknown functions and names are written back as typed, in any letter case.
  book.Set(u"C7", u"=myFunc(1,A1)+someName");
  EXPECT_EQ(book.Text(u"C7"), u"=myFunc(1,A1)+someName");
  EXPECT_EQ(book.Error(u"C7"), EC::ecName);
  book.Set(u"C8", u"=sum(a1,b1)");
  EXPECT_EQ(book.Text(u"C8"), u"=SUM(A1,B1)");
}

TEST(TdxSpreadSheetFormula, CopiedFormulasMoveTheirRelativeReferences) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"A2", u"2");
  book.Set(u"B1", u"=A1*10+$A$1");
  book.Cell(u"B2")->Assign(*book.Cell(u"B1"));
  book.Recalculate();
  EXPECT_EQ(book.Text(u"B2"), u"=A2*10+$A$1");
  EXPECT_DOUBLE_EQ(book.Number(u"B2"), 21);
}

TEST(TdxSpreadSheetFormulaController, ALongCycleEndsWithoutExhaustingTheStack) {
  TFormulaTestBook book;
  constexpr int32_t kLength = 5000;
  book.Book.BeginUpdate();
  for (int32_t row = 0; row < kLength; ++row)
    book.Sheet->CreateCell(row, 0)->SetText(u"=A" + platform::IntToStr((row + 1) % kLength + 1) + u"+1",
                                            true);
  try {
    book.Book.EndUpdate();
  } catch (const EdxSpreadSheetCircularReferencesError&) {
    ++book.CircularWarnings;
  }
  EXPECT_EQ(book.CircularWarnings, 1);
  EXPECT_TRUE(book.Book.FormulaController().HasCircularReferences());
}

TEST(TdxSpreadSheetFormulaController, FormulasInsideAnArrayAreaGiveWay) {
  TFormulaTestBook book;
  book.Set(u"B1", u"=1+1");
  book.Sheet->AddArrayFormula(u"={5,6,7}", TRect{0, 0, 2, 0});
  book.Recalculate();
  EXPECT_FALSE(book.Cell(u"B1")->IsFormula());
  EXPECT_DOUBLE_EQ(book.Cell(u"B1")->AsVariant().ToDouble(), 6);
  // A formula reading the array's cells sees its values.
  book.Set(u"A3", u"=SUM(A1:C1)");
  EXPECT_DOUBLE_EQ(book.Number(u"A3"), 18);
  // Areas that do not meet give #NULL! to the function that walks them.
  book.Set(u"A4", u"=SUM(A1:B2 C3:D4)");
  EXPECT_EQ(book.Error(u"A4"), EC::ecNull);
}

TEST(TdxSpreadSheetFormulaReferences, FindsTheReferencesOfATypedFormula) {
  TFormulaTestBook book;
  book.Book.AddSheet(u"Other");
  TdxSpreadSheetFormulaReferences references;
  // Incomplete, with an unclosed call, typed into E5, which holds no cell: the references are found
  // all the same, and no cell is made for them.
  references.Initialize(book.Sheet, 4, 4, u"=SUM(A1:B2)+C3*Other!D4+$F$6+SUM(G7");
  EXPECT_EQ(book.Sheet->GetCell(4, 4), nullptr);
  ASSERT_EQ(references.Count(), 4);
  EXPECT_EQ(references.GetItem(0).Area, (TRect{0, 0, 1, 1}));
  EXPECT_EQ(references.GetItem(0).PositionInText, 6);
  EXPECT_EQ(references.GetItem(0).Length, 5);
  EXPECT_EQ(references.GetItem(1).Area, (TRect{2, 2, 2, 2}));
  EXPECT_EQ(references.GetItem(1).PositionInText, 13);
  EXPECT_EQ(references.GetItem(2).Area, (TRect{5, 5, 5, 5}));
  EXPECT_EQ(references.GetItem(2).Length, 4);
  EXPECT_EQ(references.GetItem(3).Area, (TRect{6, 6, 6, 6}));
}

// References into other workbooks are kept for their text and written back so that they read
// again the same; the workbook holds no other books, so they give "#REF!" (names of another book
// stay unresolved, "#NAME?").
TEST(TdxSpreadSheetFormulaParser, ExternalReferencesAreKeptAndGiveRefErrors) {
  TFormulaTestBook book;
  struct Case {
    const char16_t* Formula;
    const char16_t* Text;
    TdxSpreadSheetFormulaErrorCode Error;
  };
  const Case cases[] = {
      {u"=[1]Other!A1+1", u"=[1]Other!A1+1", EC::ecRefErr},
      {u"=[2]Other!$B$2", u"=[2]Other!$B$2", EC::ecRefErr},
      {u"='[2]My sheet'!B2", u"='[2]My sheet'!B2", EC::ecRefErr},
      {u"=SUM([1]Other!A1:B2)", u"=SUM([1]Other!A1:B2)", EC::ecRefErr},
      {u"=[1]Other!Price", u"='[1]Other'!Price", EC::ecName},
      {u"=[1]!Rate*2", u"='[1]'!Rate*2", EC::ecName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Formula));
    book.Set(u"A1", c.Formula);
    EXPECT_EQ(Utf8(book.Text(u"A1")), Utf8(c.Text));
    EXPECT_EQ(book.Error(u"A1"), c.Error);
    // Written text reads back to itself.
    book.Set(u"A2", c.Text);
    EXPECT_EQ(Utf8(book.Text(u"A2")), Utf8(c.Text));
  }
}

// An array constant gives its elements as one two-dimensional block of values.
TEST(TdxSpreadSheetFormulaArrayToken, GetArrayGivesTheElementsRowByRow) {
  TFormulaTestBook book;
  struct Case {
    const char16_t* Formula;
    EC Error;
    int32_t Rows, Columns;
    std::vector<Variant> Values;
  };
  const Case cases[] = {
      {u"={1,2;3,4}", EC::ecNone, 2, 2, {Variant(1), Variant(2), Variant(3), Variant(4)}},
      {u"={\"a\",TRUE;-1.5,#N/A}", EC::ecNA, 0, 0, {}},
      {u"={\"a\",TRUE,-1.5}", EC::ecNone, 1, 3, {Variant(u"a"), Variant(true), Variant(-1.5)}},
      {u"={1;2;3}", EC::ecNone, 3, 1, {Variant(1), Variant(2), Variant(3)}},
      {u"={1,2;3}", EC::ecValue, 0, 0, {}},  // a short row
      {u"={1,A1}", EC::ecValue, 0, 0, {}},   // no constant
      {u"={1,1+1}", EC::ecValue, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Formula));
    book.Set(u"A3", c.Formula);
    TdxSpreadSheetFormula* formula = book.Cell(u"A3")->AsFormula();
    ASSERT_NE(formula, nullptr);
    auto* array = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(formula->Tokens());
    ASSERT_NE(array, nullptr);
    EC error = EC::ecNone;
    const TdxSpreadSheetVariantArray values = array->GetArray(error);
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(values.RowCount, c.Rows);
    EXPECT_EQ(values.ColumnCount, c.Columns);
    EXPECT_EQ(values.Values, c.Values);
    if (c.Rows > 1 && c.Columns > 1) {
      EXPECT_EQ(values.Item(1, 0), c.Values[static_cast<size_t>(c.Columns)]);
    }
  }
}

// An area whose columns were deleted reads #REF! on every calculation, not only the first: its
// size is kept with the error that computing it met.
TEST(TdxSpreadSheetFormula, ADeletedAreaStaysTheReferenceErrorOnEveryCalculation) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"A2", u"-2");
  const char16_t* texts[] = {
      u"=SUMPRODUCT(A1:A2)",
      u"=SUMPRODUCT(A1:A2*2)",
      u"=SUMPRODUCT(ABS(A1:A2))",
      u"=SUMPRODUCT(A1:A2,A1:A2)",
      u"=COUNTIF(A1:A2,\">0\")",
      u"=SUM(A1:A2)+SUMPRODUCT(ABS(A1:A2))",
      u"=ROWS(A1:A2)",
      u"=INDEX(A1:A2,1)",
  };
  for (size_t i = 0; i < std::size(texts); ++i) book.Set(u"C" + platform::IntToStr(i + 1), texts[i]);
  dxSpreadSheetDeleteColumns(book.Sheet, 0, 1);  // C moves to B
  for (int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round == 0 ? "after the deletion" : "after a full recalculation");
    for (size_t i = 0; i < std::size(texts); ++i) {
      const String at = u"B" + platform::IntToStr(i + 1);
      SCOPED_TRACE(Utf8(texts[i]));
      EXPECT_EQ(book.Error(at), EC::ecRefErr);
      if (round == 0) {  // the text it shows, typed, reads the same
        book.Set(u"D" + platform::IntToStr(i + 1), book.Text(at));
        EXPECT_EQ(book.Error(u"D" + platform::IntToStr(i + 1)), EC::ecRefErr);
      }
    }
    book.Recalculate();
  }
}
