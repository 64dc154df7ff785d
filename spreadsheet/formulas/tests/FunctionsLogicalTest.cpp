/*
 * Checks the logical and information functions: truth values and branches, tests for the kind of a
 * value, array formulas that choose per element, and queries about cells, sheets and the workbook.
 * Each test fills a few cells first and leaves others empty on purpose, since blank cells, texts
 * and errors take different paths in these functions. Array formulas are placed through the sheet
 * and then read cell by cell, because one formula fills several cells.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

TEST(TdxLogicalFunctions, AndOrXorNot) {
  TFormulaTestBook book;
  book.Set(u"A3", u"=1/0");
  book.Set(u"B1", u"text");
  book.Set(u"B2", u"1");
  // Text counts differently by where it stands: in a referenced cell it is skipped, so AND(B1:B2)
  // sees just the 1, while a literal is converted, which works for "true" and gives #VALUE! for
  // "abc". XOR is true for an odd number of true arguments.
  const TFunctionCase cases[] = {
      {u"=AND(A1:A2)", "#VALUE!"},  // only empty cells
      {u"=AND(1,0)", "FALSE"},       {u"=AND(1,TRUE)", "TRUE"},
      {u"=AND(B1:B2)", "TRUE"},  // a referenced text is passed over
      {u"=AND(\"true\",1)", "TRUE"}, {u"=AND(\"abc\",1)", "#VALUE!"},
      {u"=AND(1,A3)", "#DIV/0!"},    {u"=OR(0,0)", "FALSE"},
      {u"=OR(0,1)", "TRUE"},         {u"=XOR(TRUE,TRUE,TRUE)", "TRUE"},
      {u"=XOR(TRUE,TRUE)", "FALSE"}, {u"=NOT(TRUE)", "FALSE"},
      {u"=NOT(0)", "TRUE"},          {u"=NOT(2)", "FALSE"},
      {u"=NOT(\"x\")", "#VALUE!"},   {u"=TRUE()", "TRUE"},
      {u"=FALSE()", "FALSE"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxLogicalFunctions, IfEvaluatesOnlyTheChosenBranch) {
  TFormulaTestBook book;
  book.Set(u"A2", u"7");
  // 1/0 marks whether a branch was evaluated: IF(0,1/0,5) gives 5 because the error is not
  // reached. A missing third argument yields FALSE, and A1 is blank, which counts as false for IF
  // and as 0, not an error, for IFERROR. A chosen range stays a range, so SUM can add A1:A2.
  const TFunctionCase cases[] = {
      {u"=IF(1,1/0,5)", "#DIV/0!"},
      {u"=IF(0,1/0,5)", "5"},
      {u"=IF(0,1)", "FALSE"},
      {u"=IF(1)", "TRUE"},
      {u"=IF(\"abc\",1,2)", "#VALUE!"},
      {u"=IF(A1,1,2)", "2"},
      {u"=IF(A2>5,\"big\",\"small\")", "\"big\""},
      {u"=IF(1,A2)", "7"},
      {u"=SUM(IF(1,A1:A2,0))", "7"},
      {u"=IFERROR(1/0,\"x\")", "\"x\""},
      {u"=IFERROR(A1,1)", "0"},
      {u"=IFERROR(5,1)", "5"},
      {u"=IFNA(NA(),2)", "2"},
      {u"=IFNA(1/0,2)", "#DIV/0!"},
      {u"=IFNA(3,2)", "3"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxInformationFunctions, KindTests) {
  TFormulaTestBook book;
  // The cell is given a date value directly, not through text, to show that dates count as numbers
  // for ISNUMBER and N.
  book.Cell(u"A1")->SetAsDateTime(44259);  // 2021-03-04
  book.Set(u"A2", u"abc");
  // ISTEXT and ISNONTEXT answer for an error value, but ISLOGICAL passes the error on. ISEVEN
  // drops the fraction first, so 2.9 is tested as 2.
  const TFunctionCase cases[] = {
      {u"=ISERR(NA())", "FALSE"},
      {u"=ISERR(1/0)", "TRUE"},
      {u"=ISERROR(NA())", "TRUE"},
      {u"=ISNA(NA())", "TRUE"},
      {u"=ISNA(1)", "FALSE"},
      {u"=ISNUMBER(TRUE)", "FALSE"},
      {u"=ISNUMBER(A1)", "TRUE"},
      {u"=ISNUMBER(\"1\")", "FALSE"},
      {u"=ISTEXT(1/0)", "FALSE"},
      {u"=ISTEXT(A2)", "TRUE"},
      {u"=ISNONTEXT(1/0)", "TRUE"},
      {u"=ISNONTEXT(A2)", "FALSE"},
      {u"=ISNONTEXT(A9)", "TRUE"},
      {u"=ISLOGICAL(1/0)", "#DIV/0!"},
      {u"=ISLOGICAL(FALSE)", "TRUE"},
      {u"=ISBLANK(A9)", "TRUE"},
      {u"=ISBLANK(A2)", "FALSE"},
      {u"=ISEVEN(2.9)", "TRUE"},
      {u"=ISODD(-3)", "TRUE"},
      {u"=ISEVEN(TRUE)", "#VALUE!"},
      {u"=ISREF(A1)", "TRUE"},
      {u"=ISREF(A1+1)", "FALSE"},
      {u"=ISREF(A1:B2)", "TRUE"},
      {u"=N(\"7\")", "0"},
      {u"=N(TRUE)", "1"},
      {u"=N(A1)", "44259"},
      {u"=N(A9)", "0"},
      {u"=NA()", "#N/A"},
      {u"=TYPE(1)", "1"},
      {u"=CELL(\"row\")", "100"},  // of the formula's own cell
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxLogicalFunctions, ArrayFormulasBuildArraysOfBranches) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"A2", u"5");
  book.Set(u"A3", u"3");
  // TRect takes left, top, right and bottom counted from zero, so {1, 0, 1, 2} is column B, rows 1
  // to 3.
  book.Sheet->AddArrayFormula(u"=IF(A1:A3>2,\"big\",\"small\")", TRect{1, 0, 1, 2});  // B1:B3
  EXPECT_EQ(ShowFormulaValue(book, u"B1"), "\"small\"");
  EXPECT_EQ(ShowFormulaValue(book, u"B2"), "\"big\"");
  EXPECT_EQ(ShowFormulaValue(book, u"B3"), "\"big\"");
  // The omitted branch gives FALSE for A1, which SUM skips inside an array, leaving 5+3 = 8.
  book.Sheet->AddArrayFormula(u"=SUM(IF(A1:A3>2,A1:A3))", TRect{2, 0, 2, 0});  // C1
  EXPECT_EQ(ShowFormulaValue(book, u"C1"), "8");
  // The error is replaced element by element: A1 gives 1/(1-5) = -0.25, and just the division by
  // zero for A2 becomes "x".
  book.Sheet->AddArrayFormula(u"=IFERROR(1/(A1:A3-5),\"x\")", TRect{3, 0, 3, 2});  // D1:D3
  EXPECT_EQ(ShowFormulaValue(book, u"D1"), "-0.25");
  EXPECT_EQ(ShowFormulaValue(book, u"D2"), "\"x\"");
  // MATCH finds 5 in second place and does not find 7, so IFNA receives the array {2, #N/A} and
  // turns it into {2, 0}.
  book.Sheet->AddArrayFormula(u"=IFNA(MATCH({5,7},A1:A3,0),0)", TRect{4, 0, 5, 0});  // E1:F1
  EXPECT_EQ(ShowFormulaValue(book, u"E1"), "2");
  EXPECT_EQ(ShowFormulaValue(book, u"F1"), "0");
  book.Sheet->AddArrayFormula(u"=CHOOSE({1,2},\"a\",\"b\")", TRect{6, 0, 7, 0});  // G1:H1
  EXPECT_EQ(ShowFormulaValue(book, u"G1"), "\"a\"");
  EXPECT_EQ(ShowFormulaValue(book, u"H1"), "\"b\"");
}

TEST(TdxInformationFunctions, InfoPhoneticAndHyperlinkGiveWhatTheCellShows) {
  TFormulaTestBook book;
  book.Set(u"A1", u"\u304B\u306A");
  book.Set(u"A2", u"12");
  // The second sheet is there for INFO("numfile"), which must count 2.
  book.Book.AddSheet(u"Second");
  const TFunctionCase cases[] = {
      {u"=INFO(\"numfile\")", "2"},
      {u"=INFO(\"Recalc\")", "\"Automatic\""},
      {u"=INFO(\"origin\")", "\"$A:$A$1\""},
      {u"=INFO(\"system\")", "\"LINUX\""},
      {u"=INFO(\"directory\")", "#N/A"},
      {u"=INFO(\"colour\")", "#VALUE!"},
      {u"=PHONETIC(A1)", "\"\u304B\u306A\""},
      {u"=PHONETIC(A1:A2)", "\"\u304B\u306A\""},
      {u"=PHONETIC(A2)", "\"\""},
      {u"=PHONETIC(\"x\")", "#N/A"},
      {u"=HYPERLINK(\"https://example.com\")", "\"https://example.com\""},
      {u"=HYPERLINK(\"https://example.com\",\"site\")", "\"site\""},
      {u"=HYPERLINK(\"#Sheet1!A1\",A2)", "12"},
      {u"=HYPERLINK(1/0)", "#DIV/0!"},
  };
  CheckFunctionTable(book, cases);
  // With automatic calculation off the new formula needs an explicit Recalculate before its result
  // is read. The query name is in lower case here and capitalised in the table, so its case must
  // not matter.
  book.Book.OptionsBehavior().AutomaticCalculation = false;
  book.Set(u"B1", u"=INFO(\"recalc\")");
  book.Recalculate();
  EXPECT_EQ(ShowFormulaValue(book, u"B1"), "\"Manual\"");
}

TEST(TdxInformationFunctions, KindsOfValuesCellsAndSheets) {
  TFormulaTestBook book;
  book.Set(u"A1", u"5");
  book.Set(u"A2", u"x");
  book.Set(u"A3", u"=A1*2");
  book.Book.AddSheet(u"Second");
  // A blank cell has the type of a number, 1, and a range has that of an array, 64.
  // CELL("contents") gives the result of A3, 5*2 = 10, and not its formula text. SHEETS without an
  // argument counts the workbook, while SHEETS(A1) counts the sheets of the reference.
  const TFunctionCase cases[] = {
      {u"=TYPE(A1)", "1"},
      {u"=TYPE(A9)", "1"},
      {u"=TYPE(\"a\")", "2"},
      {u"=TYPE(A2)", "2"},
      {u"=TYPE(TRUE)", "4"},
      {u"=TYPE(1/0)", "16"},
      {u"=TYPE({1,2})", "64"},
      {u"=TYPE(A1:A2)", "64"},
      {u"=ERROR.TYPE(1/0)", "2"},
      {u"=ERROR.TYPE(NA())", "7"},
      {u"=ERROR.TYPE(#NULL!)", "1"},
      {u"=ERROR.TYPE(1)", "#N/A"},
      {u"=ISFORMULA(A3)", "TRUE"},
      {u"=ISFORMULA(A1)", "FALSE"},
      {u"=ISFORMULA(1)", "#VALUE!"},
      {u"=SHEET()", "1"},
      {u"=SHEET(Second!A1)", "2"},
      {u"=SHEET(\"second\")", "2"},
      {u"=SHEET(\"Nowhere\")", "#N/A"},
      {u"=SHEETS()", "2"},
      {u"=SHEETS(A1)", "1"},
      {u"=CELL(\"row\",C4)", "4"},
      {u"=CELL(\"col\",C4)", "3"},
      {u"=CELL(\"address\",AB12)", "\"$AB$12\""},
      {u"=CELL(\"contents\",A3)", "10"},
      {u"=CELL(\"type\",A2)", "\"l\""},
      {u"=CELL(\"type\",A1)", "\"v\""},
      {u"=CELL(\"type\",A9)", "\"b\""},
      {u"=CELL(\"color\",A1)", "#VALUE!"},
      {u"=CELL(\"row\",1)", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}
