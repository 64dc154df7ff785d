/*
 * Evaluates statistical worksheet functions through formula texts and compares each result,
 * numbers and error codes alike, with an expected text. Each test builds its own book, fills the
 * cells its formulas refer to, and hands the book with a table of formula and result pairs to
 * CheckFunctionTable. Cells must be filled before that call, because the formulas read them from
 * the book. The first test covers distributions, rank measures and hypothesis tests, the other two
 * least squares fits with one and with several variables.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

namespace {

// E1:E6 = 3 1 4 1 5 9 and F1:F6 = 2 7 1 8 2 8, with a text in E7 that the functions skip.
void FillSample(TFormulaTestBook& ABook) {
  // Seven entries against six in f: the extra text lands in E7, so a formula over E1:E7 must give
  // what the six numbers alone give. HARMEAN(E1:E7) is 6 / (1/3 + 1 + 1/4 + 1 + 1/5 + 1/9) =
  // 2.0729, with 6 and not 7 on top.
  const char16_t* e[] = {u"3", u"1", u"4", u"1", u"5", u"9", u"x"};
  const char16_t* f[] = {u"2", u"7", u"1", u"8", u"2", u"8"};
  for (int32_t i = 0; i < 7; ++i) {
    // Rows in references count from 1 while i counts from 0, so i = 0 fills E1 and F1.
    const String row = platform::FromUtf8(std::to_string(i + 1));
    ABook.Set(u"E" + row, e[i]);
    // f has no seventh entry; without the guard i = 6 would read past its end.
    if (i < 6) ABook.Set(u"F" + row, f[i]);
  }
}

}  // namespace

// Older names stand beside the newer ones with the same expected value, such as FDIST and
// F.DIST.RT, so a change to one of them that misses the other shows up here. The left and right
// tails also have to add up: 0.743612802471824 + 0.256387197528176 = 1.
TEST(TdxStatisticalFunctions, DistributionsMeasuresAndTests) {
  TFormulaTestBook book;
  FillSample(book);
  // Some results can be followed by hand on the sorted sample 1 1 3 4 5 9. TRIMMEAN with 0.4 would
  // drop 2.4 values, takes the even number below, 2, and so removes one at each end: (1 + 3 + 4 +
  // 5) / 4 = 3.25. PERCENTRANK.INC of 4 has three smaller values out of five others, 0.6; the EXC
  // form gives 4/7, cut to 0.571. The value 2 is not in the sample and is interpolated between 0.2
  // for the second 1 and 0.4 for the 3, giving 0.3.
  const TFunctionCase cases[] = {
      {u"=F.DIST(2,3,4,TRUE)", "0.743612802471824"},
      {u"=F.DIST(2,3,4,FALSE)", "0.139427400463467"},
      {u"=F.DIST.RT(2,3,4)", "0.256387197528176"},
      {u"=F.INV(0.5,3,4)", "0.940534076367755"},
      {u"=F.INV.RT(0.5,3,4)", "0.940534076367755"},
      {u"=F.INV(F.DIST(2,3,4,TRUE),3,4)", "2"},
      {u"=F.DIST(-1,3,4,TRUE)", "#NUM!"},
      {u"=F.INV(1.5,3,4)", "#NUM!"},
      {u"=FDIST(2,3,4)", "0.256387197528176"},
      {u"=FINV(0.5,3,4)", "0.940534076367755"},
      {u"=LOGNORM.DIST(2,0.5,1,TRUE)", "0.576578148239245"},
      {u"=LOGNORM.DIST(2,0.5,1,FALSE)", "0.195784908012604"},
      {u"=LOGNORM.INV(0.5,0.5,1)", "1.64872127070013"},
      {u"=LOGNORM.DIST(0,0.5,1,TRUE)", "#NUM!"},
      {u"=LOGINV(0,0.5,1)", "#NUM!"},
      {u"=NEGBINOM.DIST(3,5,0.5,FALSE)", "0.13671875"},
      {u"=NEGBINOM.DIST(3,5,0.5,TRUE)", "0.36328125"},
      {u"=NEGBINOMDIST(3,5,0.5)", "0.13671875"},
      {u"=NEGBINOM.DIST(3,0,0.5,FALSE)", "#NUM!"},
      {u"=BINOM.INV(10,0.4,0.5)", "4"},
      {u"=CRITBINOM(10,0.4,0.99)", "8"},
      {u"=BINOM.INV(10,1.4,0.5)", "#NUM!"},
      {u"=CONFIDENCE.NORM(0.05,2,50)", "0.554361529739871"},
      {u"=CONFIDENCE.T(0.05,2,50)", "0.56839371099146"},
      {u"=CONFIDENCE.T(0.05,2,1)", "#DIV/0!"},
      {u"=CONFIDENCE.NORM(1,2,50)", "#NUM!"},
      {u"=FISHER(0.5)", "0.549306144334055"},
      {u"=FISHERINV(0.5)", "0.46211715726001"},
      {u"=FISHER(1)", "#NUM!"},
      {u"=PHI(0.5)", "0.3520653267643"},
      {u"=PERMUTATIONA(5,2)", "25"},
      {u"=PERMUTATIONA(-1,2)", "#NUM!"},
      {u"=HARMEAN(E1:E7)", "2.07293666026871"},
      {u"=HARMEAN(E1:E6,0)", "#NUM!"},
      {u"=KURT(E1:E7)", "1.09658517709816"},
      {u"=KURT(1,2,3)", "#DIV/0!"},
      {u"=TRIMMEAN(E1:E6,0.4)", "3.25"},
      {u"=TRIMMEAN(E1:E6,1)", "#NUM!"},
      {u"=PERCENTRANK.INC(E1:E6,4)", "0.6"},
      {u"=PERCENTRANK.EXC(E1:E6,4)", "0.571"},
      {u"=PERCENTRANK.INC(E1:E6,2)", "0.3"},
      {u"=PERCENTRANK.INC(E1:E6,10)", "#N/A"},
      {u"=PERCENTRANK(E1:E6,3.5,2)", "0.5"},
      {u"=Z.TEST(E1:E6,3)", "0.247721495078595"},
      {u"=Z.TEST(E1:E6,3,2)", "0.153717082963698"},
      {u"=T.TEST(E1:E6,F1:F6,2,1)", "0.668489282076404"},
      {u"=T.TEST(E1:E6,F1:F6,1,2)", "0.329046891788209"},
      {u"=T.TEST(E1:E6,F1:F6,2,3)", "0.658198942960681"},
      {u"=T.TEST(E1:E6,F1:F5,2,1)", "#N/A"},
      {u"=T.TEST(E1:E6,F1:F6,3,1)", "#NUM!"},
      {u"=F.TEST(E1:E6,F1:F6)", "0.823019170823835"},
      {u"=CHISQ.TEST({10,20;30,40},{12,18;28,42})", "0.372998483613487"},
      {u"=CHISQ.TEST({10,20,30},{15,15,30})", "0.188875602837562"},
      {u"=CHISQ.TEST({10,20},{12,18,1})", "#N/A"},
      {u"=PROB({1,2,3},{0.2,0.3,0.5},2)", "0.3"},
      {u"=PROB({1,2,3},{0.2,0.3,0.5},1,2)", "0.5"},
      {u"=PROB({1,2,3},{0.2,0.3,0.4},2)", "#NUM!"},
      {u"=INDEX(FREQUENCY(E1:E6,{2,4}),1)", "2"},
      {u"=INDEX(FREQUENCY(E1:E6,{2,4}),2)", "2"},
      {u"=INDEX(FREQUENCY(E1:E6,{2,4}),3)", "2"},
      {u"=SUM(FREQUENCY(E1:E7,{4,2}))", "6"},
      {u"=MODE(E1:E6)", "1"},
  };
  // FREQUENCY bounds are inclusive at the top: with {2,4} the sample splits into 1 1, then 3 4,
  // then 5 9, which needs one more result than there are bounds. The error cases separate their
  // causes: arguments out of range give #NUM!, as do probabilities adding up to 0.9 in PROB,
  // samples of different size give #N/A, and too few values for a spread give #DIV/0!.
  CheckFunctionTable(book, cases);
}

// The data are chosen so that the fit is known beforehand: 3 5 7 9 11 lies on y = 2x + 1 and 6 12
// 24 48 on y = 3 * 2^x. TREND at 6 must therefore be 13, and GROWTH at 5 must be 3 * 32 = 96.
TEST(TdxStatisticalFunctions, StraightLineAndExponentialFits) {
  TFormulaTestBook book;
  // The points 1 3 2 4 do not lie on a line, so they exercise the statistics rows of LINEST. The
  // slope is 4 / 5 = 0.8; of the total 5 the line explains 3.2 and leaves 1.8, which gives 3.2 / 5
  // = 0.64 in row 3 and 3.2 / (1.8 / 2) = 3.5556 in row 4, with 4 - 2 = 2 degrees of freedom
  // beside it. Without a constant there is no error to report for it, hence #N/A at 2,2.
  const TFunctionCase cases[] = {
      {u"=INDEX(LINEST({3,5,7,9,11},{1,2,3,4,5}),1)", "2"},
      {u"=INDEX(LINEST({3,5,7,9,11},{1,2,3,4,5}),2)", "1"},
      {u"=INDEX(LINEST({3,5,7,9,11}),2)", "1"},  // x is 1, 2, ... without known x
      {u"=INDEX(LINEST({2,4,6.5},{1,2,3},FALSE),2)", "0"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},TRUE,TRUE),1,1)", "0.8"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},TRUE,TRUE),2,1)", "0.424264068711929"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},TRUE,TRUE),2,2)", "1.16189500386223"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},TRUE,TRUE),3,1)", "0.64"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},TRUE,TRUE),4,1)", "3.55555555555556"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},TRUE,TRUE),4,2)", "2"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},TRUE,TRUE),5,2)", "1.8"},
      {u"=INDEX(LINEST({1,3,2,4},{1,2,3,4},FALSE,TRUE),2,2)", "#N/A"},
      {u"=LINEST({1,2},{1,2,3})", "#REF!"},
      {u"=LINEST({1,2},{3,3})", "#DIV/0!"},
      {u"=INDEX(LOGEST({6,12,24,48},{1,2,3,4}),1)", "2"},
      {u"=INDEX(LOGEST({6,12,24,48},{1,2,3,4}),2)", "3"},
      {u"=LOGEST({6,-12},{1,2})", "#NUM!"},
      {u"=TREND({3,5,7,9,11},{1,2,3,4,5},6)", "13"},
      {u"=SUM(TREND({3,5,7,9,11},{1,2,3,4,5},{6,7}))", "28"},
      {u"=INDEX(TREND({3,5,7,9,11}),5)", "11"},
      {u"=GROWTH({6,12,24,48},{1,2,3,4},5)", "96"},
  };
  CheckFunctionTable(book, cases);
}

// Several x variables: the known y in A1:A6 with the variables in its rows' columns B to D, and
// the same observations laid out by rows in F1:K3. The expected values are LibreOffice's.
TEST(TdxStatisticalFunctions, FitsOfSeveralVariables) {
  TFormulaTestBook book;
  const char16_t* y[] = {u"3.1", u"4.2", u"8.9", u"9.1", u"14.2", u"17.5"};
  // The variables must not be multiples of one another or constant, or the fit has no single
  // solution; the table shows both situations with array constants, and they end in #DIV/0!.
  const char16_t* x1[] = {u"1", u"2", u"3", u"4", u"5", u"6"};
  const char16_t* x2[] = {u"2", u"1", u"4", u"3", u"6", u"8"};
  const char16_t* x3[] = {u"5", u"3", u"2", u"7", u"1", u"4"};
  for (int i = 0; i < 6; ++i) {
    const String row = platform::IntToStr(i + 1);
    // Builds a one-letter column name, F for i = 0 up to K for i = 5. This works only while the
    // columns stay within A to Z.
    const String column(1, static_cast<char16_t>(u'F' + i));
    book.Set(u"A" + row, y[i]);
    book.Set(u"B" + row, x1[i]);
    book.Set(u"C" + row, x2[i]);
    book.Set(u"D" + row, x3[i]);
    book.Set(column + u"1", y[i]);
    book.Set(column + u"2", x1[i]);
    // The third variable is not copied to the layout by rows, so formulas over F1:K3 can fit two
    // variables only.
    book.Set(column + u"3", x2[i]);
  }
  // Coefficients come in reverse order of the columns, with the constant last: for B1:C6 the first
  // belongs to C, the second to B. TREND for the first row confirms it: 0.98694 * 2 + 1.67928 * 1
  // - 0.32523 = 3.32793. Adding column D puts its coefficient in front and moves the others along.
  // ROUND limits how many digits have to agree.
  const TFunctionCase cases[] = {
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6),1,1),10)", "0.9869369369"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6),1,2),9)", "1.679279279"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6),1,3),10)", "-0.3252252252"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),2,1),10)", "0.1190686904"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),2,2),10)", "0.1659655735"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),2,3),10)", "0.2832018916"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),3,1),10)", "0.9982668972"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),3,2),10)", "0.2998748488"},
      {u"=INDEX(LINEST(A1:A6,B1:C6,1,1),3,3)", "#N/A"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),4,1),7)", "863.9997495"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),4,2),9)", "3"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),5,1),7)", "155.3902252"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,1,1),5,2),10)", "0.2697747748"},
      {u"=ROUND(INDEX(LINEST(F1:K1,F2:K3),1,1),10)", "0.9869369369"},
      {u"=ROUND(INDEX(LINEST(F1:K1,F2:K3),1,3),10)", "-0.3252252252"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,0,1),1,1),9)", "1.00993266"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,0,1),1,2),9)", "1.577441077"},
      {u"=INDEX(LINEST(A1:A6,B1:C6,0,1),1,3)", "0"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,0,1),2,1),10)", "0.1219603438"},
      {u"=INDEX(LINEST(A1:A6,B1:C6,0,1),2,3)", "#N/A"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,0,1),3,1),10)", "0.9994429299"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,0,1),4,1),6)", "3588.21232"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:C6,0,1),4,2),9)", "4"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:D6),1,1),10)", "-0.1133333333"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:D6),1,2),10)", "0.9113813814"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:D6),1,3),9)", "1.754834835"},
      {u"=ROUND(INDEX(LINEST(A1:A6,B1:D6),1,4),10)", "0.1281081081"},
      {u"=ROUND(INDEX(LOGEST(A1:A6,B1:C6),1,1),9)", "1.036638423"},
      {u"=ROUND(INDEX(LOGEST(A1:A6,B1:C6),1,2),9)", "1.359435303"},
      {u"=ROUND(INDEX(LOGEST(A1:A6,B1:C6),1,3),8)", "2.36481598"},
      {u"=ROUND(INDEX(LOGEST(A1:A6,B1:C6,1,1),2,1),11)", "0.07378662735"},
      {u"=ROUND(INDEX(LOGEST(A1:A6,B1:C6,1,1),3,1),10)", "0.9546387594"},
      {u"=INDEX(LOGEST(A1:A6,B1:C6,0,1),1,3)", "1"},
      {u"=ROUND(INDEX(LOGEST(A1:A6,B1:C6,0,1),1,1),9)", "0.975432421"},
      {u"=ROUND(TREND(A1:A6,B1:C6,B1:C1),9)", "3.327927928"},
      {u"=ROUND(INDEX(TREND(F1:K1,F2:K3,F2:G3),1,2),9)", "4.02027027"},
      {u"=ROUND(SUM(TREND(A1:A6,B1:C6))-SUM(A1:A6),9)", "0"},
      {u"=TREND(A1:A6,B1:C6,B1:D1)", "#REF!"},
      {u"=LINEST(A1:A6,B1:C5)", "#REF!"},
      {u"=LINEST(A1:A6,{1,2;2,4;3,6;4,8;5,10;6,12})", "#DIV/0!"},  // the second column is twice the first
      {u"=LINEST(A1:A6,{1,1;2,1;3,1;4,1;5,1;6,1})", "#DIV/0!"},    // a constant column
      {u"=LINEST(A1:A2,B1:C2)", "#DIV/0!"},                        // three coefficients from two observations
      {u"=ROUND(INDEX(LINEST(A1:A3,B1:C3,FALSE),1,1),9)", "0.863157895"},  // two through the origin
      {u"=ROUND(INDEX(LINEST(A1:A3,B1:C3,FALSE),1,2),9)", "1.742105263"},
  };
  // Degrees of freedom follow the number of coefficients: 6 - 3 = 3 with a constant, 6 - 2 = 4
  // without. A suppressed constant is still reported, as 0 by LINEST but as 1 by LOGEST, where it
  // is a factor. With a constant the residuals cancel out, so the fitted values add up to the same
  // sum as the known ones.
  CheckFunctionTable(book, cases);
}
