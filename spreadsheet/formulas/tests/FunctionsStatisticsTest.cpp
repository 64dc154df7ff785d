#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

namespace {

// E1:E6 = 3 1 4 1 5 9 and F1:F6 = 2 7 1 8 2 8, with a text in E7 that the functions skip.
void FillSample(TFormulaTestBook& ABook) {
  const char16_t* e[] = {u"3", u"1", u"4", u"1", u"5", u"9", u"x"};
  const char16_t* f[] = {u"2", u"7", u"1", u"8", u"2", u"8"};
  for (int32_t i = 0; i < 7; ++i) {
    const String row = platform::FromUtf8(std::to_string(i + 1));
    ABook.Set(u"E" + row, e[i]);
    if (i < 6) ABook.Set(u"F" + row, f[i]);
  }
}

}  // namespace

TEST(TdxStatisticalFunctions, DistributionsMeasuresAndTests) {
  TFormulaTestBook book;
  FillSample(book);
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
  CheckFunctionTable(book, cases);
}

TEST(TdxStatisticalFunctions, StraightLineAndExponentialFits) {
  TFormulaTestBook book;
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
