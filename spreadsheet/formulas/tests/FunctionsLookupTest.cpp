/*
 * Checks the lookup functions: searches in sorted and unsorted data, references computed by INDEX,
 * OFFSET and INDIRECT, address texts, and arrays that one function passes to another. TLookupBook
 * fills the same columns for the first two tests, so their expected values rest on that data; the
 * other tests fill a plain workbook themselves. The later tests turn on whether a formula is
 * entered as an ordinary or as an array formula, since an array standing alone in an ordinary cell
 * has no single value.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

// A1:B4 a table (1 one, 2 two, 3 three, 5 five); D1:D5 1,2,2,2,3; E1:E5 9,7,7,7,3;
// F1:F4 10, 8, x, 5; G1:G4 9, x, y, 3; H1:H3 a, B, c; I1:I3 apple, Banana, berry;
// J1:J3 1, TRUE, 3; K1:K3 FALSE, 0, 5.
class TLookupBook : public TFormulaTestBook {
 public:
  TLookupBook() {
    const char16_t* numbers[] = {u"1", u"2", u"3", u"5"};
    const char16_t* names[] = {u"one", u"two", u"three", u"five"};
    for (int i = 0; i < 4; ++i) {
      Set(u"A" + platform::IntToStr(i + 1), numbers[i]);
      Set(u"B" + platform::IntToStr(i + 1), names[i]);
    }
    // Columns D and E hold a repeated value, ascending and descending, to fix which of several
    // equal entries a sorted search returns. F and G have texts among descending numbers that the
    // search must step over.
    FillColumn(u"D", {u"1", u"2", u"2", u"2", u"3"});
    FillColumn(u"E", {u"9", u"7", u"7", u"7", u"3"});
    FillColumn(u"F", {u"10", u"8", u"x", u"5"});
    FillColumn(u"G", {u"9", u"x", u"y", u"3"});
    FillColumn(u"H", {u"a", u"B", u"c"});
    FillColumn(u"I", {u"apple", u"Banana", u"berry"});
    FillColumn(u"J", {u"1", u"TRUE", u"3"});
    FillColumn(u"K", {u"FALSE", u"0", u"5"});
  }
  // Writes the values downward from row 1; rows below the last value stay blank.
  void FillColumn(const String& AColumn, std::initializer_list<const char16_t*> AValues) {
    int row = 1;
    for (const char16_t* value : AValues) Set(AColumn + platform::IntToStr(row++), value);
  }
};

TEST(TdxLookupFunctions, Searches) {
  TLookupBook book;
  // A sorted search takes the last key not above the value, so 4 finds 3 and gives "three". Among
  // equal keys an ascending search returns the last, place 4 in D1:D5, and a descending one the
  // first, place 2 in E1:E5. The column number is judged after the search: 9.5 is not found and
  // gives #N/A even with column 0, while the found 2 gives #VALUE!. TRUE and 1 are different keys,
  // as J1:J3 shows.
  const TFunctionCase cases[] = {
      {u"=VLOOKUP(4,A1:B4,2)", "\"three\""},
      {u"=VLOOKUP(4,A1:B4,2,FALSE)", "#N/A"},
      {u"=VLOOKUP(0.5,A1:B4,2)", "#N/A"},
      {u"=VLOOKUP(5,A1:B4,2,0)", "\"five\""},
      {u"=VLOOKUP(9,A1:B4,2)", "\"five\""},
      {u"=VLOOKUP(2,A1:B4,0)", "#VALUE!"},
      {u"=VLOOKUP(9.5,A1:B4,0,FALSE)", "#N/A"},
      {u"=VLOOKUP(2,A1:B4,3)", "#REF!"},
      // An empty cell looked up finds nothing, not even the number 0 (K2); an omitted value is 0.
      {u"=VLOOKUP(Z1,K1:K3,1,FALSE)", "#N/A"},
      {u"=VLOOKUP(Z1,K1:K3,1)", "#N/A"},
      {u"=HLOOKUP(Z1,{0,1;2,3},2,FALSE)", "#N/A"},
      {u"=MATCH(Z1,K1:K3,0)", "#N/A"},
      {u"=MATCH(Z1,{0,1,2})", "#N/A"},
      {u"=MATCH(Z1,{2,1,0},-1)", "#N/A"},
      {u"=LOOKUP(Z1,{0,1,2},{10,11,12})", "#N/A"},
      {u"=MATCH(,K1:K3,0)", "2"},
      {u"=VLOOKUP(\"b*\",I1:I3,1,FALSE)", "\"Banana\""},
      {u"=VLOOKUP(\"b?\",I1:I3,1,FALSE)", "#N/A"},  // masks cover the whole text
      {u"=HLOOKUP(2,{1,2,3;\"a\",\"b\",\"c\"},2)", "\"b\""},
      // A sorted search collates: Ё sorts with Е, between Д and Ж.
      {u"=MATCH(\"Ёлка\",{\"Дом\",\"ёлка\",\"Жук\"},1)", "2"},
      {u"=MATCH(\"Е\",{\"Дом\",\"Ёлка\",\"Жук\"})", "1"},
      {u"=MATCH(\"Ж\",{\"Дом\",\"Ёлка\",\"Жук\"})", "2"},
      {u"=MATCH(2,D1:D5)", "4"},
      {u"=MATCH(7,E1:E5,-1)", "2"},
      {u"=MATCH(7,{10,8,5},-1)", "2"},
      {u"=MATCH(7,F1:F4,-1)", "2"},
      {u"=MATCH(8,G1:G4,-1)", "1"},
      {u"=MATCH(\"b\",H1:H3,0)", "2"},
      {u"=MATCH(\"b*\",I1:I3,0)", "2"},
      {u"=MATCH(TRUE,J1:J3,0)", "2"},
      {u"=MATCH(1,J1:J3,0)", "1"},
      {u"=MATCH(4,A1:B4,0)", "#N/A"},  // two-dimensional
      {u"=MATCH(0,D1:D5)", "#N/A"},
      {u"=LOOKUP(4,A1:A4,B1:B4)", "\"three\""},
      {u"=LOOKUP(2,{1,2,3;10,20,30})", "20"},
      {u"=LOOKUP(2,{1,10;2,20;3,30})", "20"},
      {u"=LOOKUP(0,A1:A4,B1:B4)", "#N/A"},
      {u"=LOOKUP(3,A1:A4,B1)", "1"},  // a single result cell is read to its right: B1, C1, D1
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxLookupFunctions, ReferencesAndShapes) {
  TLookupBook book;
  // A row or column of 0 in INDEX means all of them, so SUM adds 1+2+3+5 = 11 from column A. The
  // fourth argument picks an area of a union, counted from 1. OFFSET with a negative height or
  // width extends up or left: from C3, -2 covers rows 2 and 3, hence ROW gives 2, while a size of
  // 0 is #REF!. CHOOSE drops the fraction of its index, so 2.9 picks the second value.
  const TFunctionCase cases[] = {
      {u"=INDEX(A1:B4,2,2)", "\"two\""},
      {u"=SUM(INDEX(A1:B4,0,1))", "11"},
      {u"=ROWS(INDEX(A1:B4,0,1))", "4"},
      {u"=COLUMNS(INDEX(A1:B4,2))", "2"},
      {u"=INDEX(A1:B4,5,1)", "#REF!"},
      {u"=INDEX(A1:B4,-1,1)", "#REF!"},
      {u"=ROWS(INDEX(A1:B4,0,0))", "4"},
      {u"=INDEX((A1:B2,D1:E2),1,1,2)", "1"},
      {u"=INDEX((A1:B2,D1:E2),2,2,2)", "7"},
      {u"=INDEX((A1:B2,D1:E2),1,1,3)", "#REF!"},
      {u"=INDEX((A1:B2,D1:E2),1,1,0)", "#VALUE!"},
      {u"=INDEX({1,2;3,4},2,1)", "3"},
      {u"=INDEX(A:A,3)", "3"},
      {u"=ROW(INDEX(A:A,5))", "5"},
      {u"=ROW(A:A)", "1"},
      {u"=COLUMN(3:3)", "1"},
      {u"=ROW(OFFSET(B2,1,1))", "3"},
      {u"=COLUMN(OFFSET(B2,1,1))", "3"},
      {u"=ROWS(OFFSET(B2,0,0,2,3))", "2"},
      {u"=COLUMNS(OFFSET(B2,0,0,2,3))", "3"},
      {u"=ROW(OFFSET(C3,0,0,-2,-2))", "2"},
      {u"=OFFSET(A1,0,0,0,1)", "#REF!"},
      {u"=SUM(OFFSET(A1,1,0,2,1))", "5"},
      {u"=ROWS(OFFSET(A:A,0,1))", "1048576"},
      {u"=ADDRESS(2,3)", "\"$C$2\""},
      {u"=ADDRESS(2,3,2)", "\"C$2\""},
      {u"=ADDRESS(2,3,3)", "\"$C2\""},
      {u"=ADDRESS(2,3,4)", "\"C2\""},
      {u"=ADDRESS(2,3,1,FALSE)", "\"R2C3\""},
      {u"=ADDRESS(2,3,4,FALSE)", "\"R[2]C[3]\""},
      {u"=ADDRESS(1,1,1,TRUE,\"My sheet\")", "\"'My sheet'!$A$1\""},
      {u"=ADDRESS(1,1,1,TRUE,\"Data\")", "\"Data!$A$1\""},
      {u"=ADDRESS(65537,1)", "#VALUE!"},
      {u"=ADDRESS(1,257)", "#VALUE!"},
      {u"=INDIRECT(\"\")", "#REF!"},
      {u"=INDIRECT(\"#n/a\")", "#N/A"},
      {u"=INDIRECT(\"B2\")", "\"two\""},
      {u"=INDIRECT(\"R2C2\",FALSE)", "\"two\""},
      {u"=INDIRECT(\"1+1\")", "#REF!"},
      {u"=SUM(INDIRECT(\"A1:A4\"))", "11"},
      {u"=CHOOSE(2.9,\"a\",\"b\",\"c\")", "\"b\""},
      {u"=CHOOSE(0,\"a\",\"b\")", "#VALUE!"},
      {u"=CHOOSE(3,\"a\",\"b\")", "#VALUE!"},
      {u"=SUM(CHOOSE(1,A1:A4,D1:D5))", "11"},
      {u"=COLUMNS(5)", "1"},
      {u"=COLUMNS(\"x\")", "#VALUE!"},
      {u"=ROWS({1,2;3,4})", "2"},
      {u"=COLUMN(C5)", "3"},
      {u"=ROW(\"x\")", "#VALUE!"},
      {u"=AREAS((A1:B2,D1:E2))", "2"},
      {u"=AREAS(A1)", "1"},
      {u"=FORMULATEXT(A1)", "#N/A"},
      {u"=TRANSPOSE(A1:B2)", "#VALUE!"},
      {u"=HYPERLINK(\"x\")", "\"x\""},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxLookupFunctions, RowOfTheFormulaAndFormulaText) {
  TFormulaTestBook book;
  // Without an argument ROW and COLUMN refer to the cell that holds the formula, so these two are
  // set in known cells.
  book.Set(u"B7", u"=ROW()");
  EXPECT_EQ(book.Number(u"B7"), 7);
  book.Set(u"C2", u"=COLUMN()");
  EXPECT_EQ(book.Number(u"C2"), 3);
  book.Set(u"A1", u"=1+2");
  book.Set(u"A2", u"=FORMULATEXT(A1)");
  EXPECT_EQ(ShowFormulaValue(book, u"A2"), "\"=1+2\"");
}

TEST(TdxLookupFunctions, FormulaTextOfAnArrayFormulaInEveryCellOfItsArea) {
  TFormulaTestBook book;
  for (int32_t row = 2; row <= 6; ++row) book.Set(u"M" + platform::IntToStr(row), u"X");
  // The area has five rows, like M2:M6, so each cell receives one element of the result.
  book.Sheet->AddArrayFormula(u"=LOWER(M2:M6)", TRect{0, 4, 0, 8});  // A5:A9
  // The first, a middle and the last cell must all give the same text, in the braces that mark an
  // array formula, though the formula was entered once for the whole area.
  for (const char16_t* cell : {u"A5", u"A7", u"A9"}) {
    SCOPED_TRACE(Utf8(cell));
    book.Set(u"B1", String(u"=FORMULATEXT(") + cell + u")");
    EXPECT_EQ(ShowFormulaValue(book, u"B1"), "\"{=LOWER(M2:M6)}\"");
  }
  book.Set(u"B1", u"=FORMULATEXT(A10)");  // just past the area
  EXPECT_EQ(ShowFormulaValue(book, u"B1"), "#N/A");
}

TEST(TdxLookupFunctions, TransposeTurnsAnArray) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"B1", u"2");
  book.Set(u"A2", u"3");  // B2 stays blank
  book.Set(u"C1", u"5");
  // Two rows by three columns become three by two, so the target is E1:F3 and the value of B1
  // lands in E2.
  book.Sheet->AddArrayFormula(u"=TRANSPOSE(A1:C2)", TRect{4, 0, 5, 2});  // E1:F3
  EXPECT_EQ(book.Number(u"E1"), 1);
  EXPECT_EQ(book.Number(u"F1"), 3);
  EXPECT_EQ(book.Number(u"E2"), 2);
  // The blank B2 arrives here as the number 0, not as an empty cell or text.
  EXPECT_EQ(ShowFormulaValue(book, u"F2"), "0");
  EXPECT_EQ(book.Number(u"E3"), 5);
}

// An array made by a function is an ordinary argument of the function or operator it is given
// to, also in a formula that is not an array formula.
TEST(TdxLookupFunctions, ArraysMadeByFunctionsAreArguments) {
  TFormulaTestBook book;
  book.Set(u"E1", u"3");
  book.Set(u"E2", u"1");
  book.Set(u"E3", u"4");
  // TRANSPOSE(E1:E3) is the single row {3,1,4}, so SUMPRODUCT gives 3*1+1*2+4*3 = 17 and asking
  // INDEX for its second row is #REF!. MMULT yields {3;7}, with 3+7 = 10 as its sum.
  const TFunctionCase cases[] = {
      {u"=SUM(TRANSPOSE(E1:E3))", "8"},
      {u"=INDEX(TRANSPOSE({3;1;4}),1,2)", "1"},
      {u"=ROWS(TRANSPOSE(E1:E3))", "1"},
      {u"=COLUMNS(TRANSPOSE(E1:E3))", "3"},
      {u"=MAX(TRANSPOSE(E1:E3))", "4"},
      {u"=SUMPRODUCT(TRANSPOSE(E1:E3),{1,2,3})", "17"},
      {u"=SUM(TRANSPOSE(E1:E3)*2)", "16"},
      {u"=INDEX(TRANSPOSE(TRANSPOSE(E1:E3)),3,1)", "4"},
      {u"=INDEX(MMULT({1,2;3,4},{1;1}),2,1)", "7"},
      {u"=SUM(MMULT({1,2;3,4},{1;1}))", "10"},
      {u"=SUM(OFFSET(E1,0,0,3,1))", "8"},
      {u"=INDEX(TRANSPOSE(E1:E3),2,1)", "#REF!"},
      {u"=TRANSPOSE(E1:E3)", "#VALUE!"},  // standing alone it has no single value
  };
  CheckFunctionTable(book, cases);
}
