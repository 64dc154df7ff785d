/*
 * Checks the math and matrix worksheet functions by entering formulas in a small test workbook and
 * comparing the results. Most tests fill a table of formula and expected text and hand it to
 * CheckFunctionTable with a book of their own, so the cells set up in one test do not reach
 * another. Errors are expected as their codes, and text results with their quotes. The random
 * functions are checked for their ranges instead of fixed values, and MMULT is also entered as an
 * array formula over two cells.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

// Covers functions of one value, with rows at the edges of their domains: ACOS(2), ATANH(1) and
// LN(0) have no finite real value and give "#NUM!", while the reciprocal functions COT, CSC, CSCH
// and COTH divide by zero at 0. Logical arguments are not treated alike: ABS(TRUE) is 1, but
// SQRTPI(TRUE) is "#VALUE!".
TEST(TdxMathFunctions, SingleValueFunctions) {
  TFormulaTestBook book;
  // A1 holds text, so ABS(A1) is "#VALUE!"; A2 stays empty, and ABS(A2) takes it as 0.
  book.Set(u"A1", u"x");
  const TFunctionCase cases[] = {
      {u"=ABS(-2.5)", "2.5"},
      {u"=ABS(TRUE)", "1"},
      {u"=ABS(A1)", "#VALUE!"},
      {u"=ABS(A2)", "0"},
      {u"=ACOS(1)", "0"},
      {u"=ACOS(2)", "#NUM!"},
      {u"=ASIN(1)", "1.5707963267949"},
      {u"=ATAN(1)", "0.785398163397448"},
      {u"=ACOT(0)", "1.5707963267949"},
      {u"=ACOSH(1)", "0"},
      {u"=ACOSH(0.5)", "#NUM!"},
      {u"=ASINH(0)", "0"},
      {u"=ATANH(1)", "#NUM!"},
      {u"=ATANH(0.5)", "0.549306144334055"},
      {u"=ACOTH(1)", "#NUM!"},
      {u"=ACOTH(2)", "0.549306144334055"},
      {u"=COT(0)", "#DIV/0!"},
      {u"=CSC(0)", "#DIV/0!"},
      {u"=CSCH(0)", "#DIV/0!"},
      {u"=COTH(0)", "#DIV/0!"},
      {u"=SEC(0)", "1"},
      {u"=SECH(0)", "1"},
      {u"=COS(0)", "1"},
      {u"=SIN(0)", "0"},
      {u"=TAN(0)", "0"},
      {u"=COSH(0)", "1"},
      {u"=SINH(0)", "0"},
      {u"=TANH(0)", "0"},
      {u"=DEGREES(PI())", "180"},
      {u"=RADIANS(180)", "3.14159265358979"},
      {u"=EXP(1)", "2.71828182845905"},
      {u"=LN(0)", "#NUM!"},
      {u"=LOG10(1000)", "3"},
      {u"=SQRT(-1)", "#NUM!"},
      {u"=SQRT(16)", "4"},
      {u"=SQRTPI(1)", "1.77245385090552"},
      {u"=SQRTPI(TRUE)", "#VALUE!"},
      {u"=SIGN(-0.5)", "-1"},
      {u"=SIGN(0)", "0"},
      {u"=INT(-2.5)", "-3"},
      {u"=INT(2.9)", "2"},
      {u"=PI()", "3.14159265358979"},
      {u"=EXP(1000)", "#NUM!"},
  };
  CheckFunctionTable(book, cases);
}

// Halves round away from zero, so ROUND(-2.5,0) is -3. The rows 1.005 and 0.285 guard the decimal
// reading of a number: 1.005 is stored slightly below its decimal value, and plain binary rounding
// to two digits would give 1 instead of 1.01. For the same reason ROUNDDOWN(2.9999999999999,0) is
// expected to be 3.
TEST(TdxMathFunctions, Rounding) {
  TFormulaTestBook book;
  // The sign of the step matters in CEILING and FLOOR: CEILING(-2.5,2) goes up to -2,
  // CEILING(-2.5,-2) goes away from zero to -4. CEILING.PRECISE and ISO.CEILING ignore it, so 4.3
  // with step -2 gives 6. EVEN and ODD move away from zero, which is why EVEN(2.5) is 4.
  const TFunctionCase cases[] = {
      {u"=ROUND(2.5,0)", "3"},
      {u"=ROUND(-2.5,0)", "-3"},
      {u"=ROUND(1.005,2)", "1.01"},
      {u"=ROUND(0.285,2)", "0.29"},
      {u"=ROUND(1234.5678,-2)", "1200"},
      {u"=ROUND(2.345,400)", "2.345"},
      {u"=ROUND(2.345,5000)", "#NUM!"},
      {u"=ROUNDDOWN(2.9999999999999,0)", "3"},
      {u"=ROUNDDOWN(-3.14159,3)", "-3.141"},
      {u"=ROUNDUP(2.0000000000001,0)", "2"},
      {u"=ROUNDUP(3.2,0)", "4"},
      {u"=ROUNDUP(-3.14159,1)", "-3.2"},
      {u"=TRUNC(8.9)", "8"},
      {u"=TRUNC(-8.9)", "-8"},
      {u"=TRUNC(3.14159,2)", "3.14"},
      {u"=CEILING(2.5,-1)", "#NUM!"},
      {u"=CEILING(2.5,1)", "3"},
      {u"=CEILING(-2.5,2)", "-2"},
      {u"=CEILING(-2.5,-2)", "-4"},
      {u"=CEILING(0,0)", "0"},
      {u"=CEILING(3,0)", "0"},
      {u"=FLOOR(3,0)", "#DIV/0!"},
      {u"=FLOOR(-2.5,2)", "-4"},
      {u"=FLOOR(-2.5,-2)", "-2"},
      {u"=FLOOR(2.5,1)", "2"},
      {u"=CEILING.MATH(-2.5)", "-2"},
      {u"=CEILING.MATH(-2.5,1,1)", "-3"},
      {u"=CEILING.MATH(6.7,-2)", "8"},
      {u"=FLOOR.MATH(-2.5)", "-3"},
      {u"=FLOOR.MATH(-2.5,1,1)", "-2"},
      {u"=CEILING.PRECISE(-4.3,2)", "-4"},
      {u"=ISO.CEILING(4.3,-2)", "6"},
      {u"=FLOOR.PRECISE(-3.2,-1)", "-4"},
      {u"=MROUND(5,-2)", "#NUM!"},
      {u"=MROUND(-5,-2)", "-6"},
      {u"=MROUND(10,3)", "9"},
      {u"=MROUND(A9,2)", "#N/A"},
      {u"=EVEN(1.5)", "2"},
      {u"=EVEN(2.5)", "4"},
      {u"=EVEN(-1)", "-2"},
      {u"=EVEN(0)", "0"},
      {u"=ODD(0)", "1"},
      {u"=ODD(1.5)", "3"},
      {u"=ODD(-1.5)", "-3"},
      {u"=ODD(2)", "3"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxMathFunctions, ArithmeticAndCombinatorics) {
  TFormulaTestBook book;
  // MOD takes the sign of the divisor: 3 - (-2) * floor(-1.5) = 3 - 4 = -1. QUOTIENT drops the
  // fraction instead, so -3.5 becomes -3. COMBINA(4,3) counts choices with repetition, C(6,3) =
  // 20. MOD(1E15+0.5,7) must keep the half, giving 6.5.
  const TFunctionCase cases[] = {
      {u"=POWER(0,0)", "#NUM!"},
      {u"=POWER(0,-1)", "#DIV/0!"},
      {u"=POWER(-8,1/3)", "#NUM!"},
      {u"=POWER(-2,3)", "-8"},
      {u"=POWER(2,0.5)", "1.4142135623731"},
      {u"=LOG(8,2)", "3"},
      {u"=LOG(100)", "2"},
      {u"=LOG(8,1)", "#DIV/0!"},
      {u"=LOG(0,2)", "#NUM!"},
      {u"=ATAN2(0,0)", "#DIV/0!"},
      {u"=ATAN2(1,1)", "0.785398163397448"},
      {u"=ATAN2(-1,0)", "3.14159265358979"},
      {u"=ATAN2(0,-1)", "-1.5707963267949"},
      {u"=MOD(3,-2)", "-1"},
      {u"=MOD(-3,2)", "1"},
      {u"=MOD(5,0)", "#DIV/0!"},
      {u"=MOD(5.5,2)", "1.5"},
      {u"=MOD(-5.5,2)", "0.5"},
      {u"=MOD(1E300,7)", "#NUM!"},
      {u"=MOD(-1E20,3)", "#NUM!"},
      {u"=MOD(1E15+0.5,7)", "6.5"},
      {u"=QUOTIENT(-7,2)", "-3"},
      {u"=QUOTIENT(7,0)", "#DIV/0!"},
      {u"=QUOTIENT(7,TRUE)", "#VALUE!"},
      {u"=COMBIN(5,6)", "#NUM!"},
      {u"=COMBIN(5,5)", "1"},
      {u"=COMBIN(10,3)", "120"},
      {u"=COMBIN(49,6)", "13983816"},
      {u"=COMBINA(0,0)", "1"},
      {u"=COMBINA(0,2)", "#NUM!"},
      {u"=COMBINA(4,3)", "20"},
      {u"=FACT(5)", "120"},
      {u"=FACT(-0.5)", "1"},
      {u"=FACT(-1)", "#NUM!"},
      {u"=FACTDOUBLE(-1)", "1"},
      {u"=FACTDOUBLE(-2)", "#NUM!"},
      {u"=FACTDOUBLE(7)", "105"},
      {u"=FACT(171)", "#NUM!"},
      {u"=BASE(255,16)", "\"FF\""},
      {u"=BASE(7,2,5)", "\"00111\""},
      {u"=BASE(5,37)", "#NUM!"},
      {u"=BASE(0,2)", "\"0\""},
      {u"=DECIMAL(\"ff\",16)", "255"},
      {u"=DECIMAL(\"12\",2)", "#NUM!"},
      {u"=DECIMAL(\"\",10)", "0"},
      {u"=RANDBETWEEN(3,3)", "3"},
      {u"=RANDBETWEEN(5,3)", "#NUM!"},
      {u"=AGGREGATE(9,0,A1:A3)", "0"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxMathFunctions, RandomValuesStayInTheirRanges) {
  TFormulaTestBook book;
  // Fifty passes test the bounds, not the distribution; a failure prints the value that broke the
  // range.
  for (int i = 0; i < 50; ++i) {
    book.Set(u"A1", u"=RAND()");
    const double r = book.Number(u"A1");
    EXPECT_TRUE(r >= 0 && r < 1) << r;
    book.Set(u"A2", u"=RANDBETWEEN(-2,2)");
    const double n = book.Number(u"A2");
    // Both ends belong to the range of RANDBETWEEN, unlike the upper end 1 of RAND; the comparison
    // with trunc requires a whole number.
    EXPECT_TRUE(n >= -2 && n <= 2 && n == std::trunc(n)) << n;
  }
}

TEST(TdxMathFunctions, MMultMultipliesArrays) {
  TFormulaTestBook book;
  // The rectangle covers column 0, rows 0 to 1, which are A1 and A2. The product is 1*5 + 2*6 = 17
  // and 3*5 + 4*6 = 39.
  book.Sheet->AddArrayFormula(u"=MMULT({1,2;3,4},{5;6})", TRect{0, 0, 0, 1});
  EXPECT_EQ(book.Number(u"A1"), 17);
  EXPECT_EQ(book.Number(u"A2"), 39);
  // Two arrays of one row and two columns cannot be multiplied, as the columns of the first must
  // equal the rows of the second.
  book.Set(u"C1", u"=MMULT({1,2},{1,2})");
  EXPECT_EQ(book.Error(u"C1"), TdxSpreadSheetFormulaErrorCode::ecValue);
  book.Set(u"C2", u"=MMULT({1,\"a\"},{1;2})");
  EXPECT_EQ(book.Error(u"C2"), TdxSpreadSheetFormulaErrorCode::ecValue);
}

TEST(TdxMathFunctions, WholeNumbersNumeralsAndMatrices) {
  TFormulaTestBook book;
  book.Set(u"A1", u"12");
  book.Set(u"A2", u"18");
  book.Set(u"A3", u"text");
  // Text inside a range is passed over, so GCD(A1:A3,27) works on 12, 18 and 27.
  // MULTINOMIAL(2,3,4) is 9!/(2!*3!*4!) = 1260, and SERIESSUM adds 1*2 + 2*4 + 3*8 = 34. A matrix
  // times its inverse is the unit matrix, whose elements sum to 2 for two rows.
  const TFunctionCase cases[] = {
      {u"=GCD(24,36)", "12"},
      {u"=GCD(A1:A3,27)", "3"},
      {u"=GCD(7.9,0)", "7"},
      {u"=GCD(-4,2)", "#NUM!"},
      {u"=LCM(4,6)", "12"},
      {u"=LCM(A1:A2)", "36"},
      {u"=LCM(4,0)", "0"},
      {u"=LCM(2^40,2^40-1)", "#NUM!"},
      {u"=MULTINOMIAL(2,3,4)", "1260"},
      {u"=MULTINOMIAL(-1)", "#NUM!"},
      {u"=MULTINOMIAL(4294967295,1)", "4294967296"},  // the small argument sets the steps
      {u"=MULTINOMIAL(1,4294967295,2)", "3.96140812848023e+28"},
      {u"=MULTINOMIAL(4294967295,4294967295)", "#NUM!"},
      {u"=SERIESSUM(2,1,1,{1,2,3})", "34"},
      {u"=ROMAN(1999)", "\"MCMXCIX\""},
      {u"=ROMAN(0)", "\"\""},
      {u"=ROMAN(4000)", "#VALUE!"},
      {u"=ARABIC(\"MCMXCIX\")", "1999"},
      {u"=ARABIC(\"mmxxiv\")", "2024"},
      {u"=ARABIC(\"-IV\")", "-4"},
      {u"=ARABIC(\"\")", "0"},
      {u"=ARABIC(\"ABC\")", "#VALUE!"},
      {u"=MDETERM({1,2;3,4})", "-2"},
      {u"=MDETERM({2,0,0;0,3,0;0,0,4})", "24"},
      {u"=MDETERM({1,2;2,4})", "0"},
      {u"=MDETERM({1,2,3})", "#VALUE!"},
      {u"=MDETERM({1,\"a\";3,4})", "#VALUE!"},
      {u"=INDEX(MINVERSE({1,2;3,4}),2,1)", "1.5"},
      {u"=INDEX(MINVERSE({1,2;3,4}),1,1)", "-2"},
      {u"=SUM(MMULT(MINVERSE({4,7;2,6}),{4,7;2,6}))", "2"},
      {u"=MINVERSE({1,2;2,4})", "#NUM!"},
      {u"=INDEX(MUNIT(3),2,2)", "1"},
      {u"=SUM(MUNIT(4))", "4"},
      {u"=MUNIT(0)", "#VALUE!"},
  };
  CheckFunctionTable(book, cases);
}
