/*
 * Checks the aggregate functions by typing formulas into a small workbook and comparing the shown
 * results with literal texts. Most tests fill the cells first, then pass a table of cases to
 * CheckFunctionTable, which enters each formula in turn into the same cell, Z100. That cell lies
 * outside the ranges the cases read, so a case neither refers to itself nor changes the data of
 * the next one.
 */
#include <gtest/gtest.h>

#include "spreadsheet/formulas/tests/FunctionTestTable.h"

// Column A: 1, "x", TRUE; column B: 5 and a text; C1:C4 1..4; D1:D5 #DIV/0!, 5, empty, "a", 7.
class TAggregateBook : public TFormulaTestBook {
 public:
  // The mix of types is what the cases depend on: changing one cell shifts expected values in
  // several tests. D3 is left unset on purpose, as the blank that COUNTBLANK finds and COUNTA
  // passes over.
  TAggregateBook() {
    Set(u"A1", u"1");
    Set(u"A2", u"x");
    Set(u"A3", u"TRUE");
    Set(u"B1", u"5");
    Set(u"B2", u"text");
    for (int i = 1; i <= 4; ++i) Set(u"C" + platform::IntToStr(i), platform::IntToStr(i));
    Set(u"D1", u"=1/0");
    Set(u"D2", u"5");
    Set(u"D4", u"a");
    Set(u"D5", u"7");
    Set(u"E1", u"'3");  // a number typed as text
  }
};

TEST(TdxAggregateFunctions, SumsCountsAndAverages) {
  TAggregateBook book;
  // AVERAGE over A1:A3 sees just the 1, while AVERAGEA takes text as 0 and TRUE as 1, giving
  // (1+0+1)/3. An omitted argument still counts, so COUNT(1,,2) is 3. For D1:D5, COUNTA's 4 and
  // COUNTBLANK's 1 add up to the five cells.
  const TFunctionCase cases[] = {
      {u"=SUM(C1:C4)", "10"},
      {u"=SUM(1,\"2\",TRUE)", "4"},  // direct text and logical values count
      {u"=SUM(A1:A3)", "1"},         // by reference only numbers count
      {u"=SUM(E1)", "0"},            // a referenced numeric text does not count
      {u"=SUM(1,\"x\")", "#VALUE!"},
      {u"=SUM(D1:D5)", "#DIV/0!"},
      {u"=SUM(2147483647,1)", "2147483648"},  // integers widen to floats, not wrap
      {u"=SUMSQ(1,2,3)", "14"},
      {u"=PRODUCT(C1:C4)", "24"},
      {u"=PRODUCT(A2)", "0"},  // nothing accepted
      {u"=AVERAGE(A1:A3)", "1"},
      {u"=AVERAGEA(A1:A3)", "0.666666666666667"},
      {u"=AVERAGE(1,\"2\")", "1.5"},
      {u"=AVERAGE(1,\"x\")", "#VALUE!"},
      {u"=AVERAGE(A2)", "#DIV/0!"},
      {u"=COUNT(1,\"x\")", "1"},
      {u"=COUNT(1,,2)", "3"},
      {u"=COUNT(D1:D5)", "2"},
      {u"=COUNTA(D1:D5)", "4"},  // the error cell counts, never an error
      {u"=COUNTBLANK(D1:D5)", "1"},
      {u"=COUNTA(1/0,2)", "2"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxAggregateFunctions, Extremes) {
  TAggregateBook book;
  // With no number among the referenced cells MAX gives 0, not an error. MINA(B1:B2) is 0 because
  // the text in B2 takes part as 0, below the 5.
  const TFunctionCase cases[] = {
      {u"=MAX(C1:C4)", "4"},  {u"=MIN(C1:C4,0.5)", "0.5"},   {u"=MAX(A2,B2)", "0"},
      {u"=MAXA(B1:B2)", "5"}, {u"=MINA(B1:B2)", "0"},        {u"=MIN(5E+9)", "5000000000"},
      {u"=MAX(-3,-2)", "-2"}, {u"=MAX(1,\"x\")", "#VALUE!"}, {u"=MAX(D1:D5)", "#DIV/0!"},
      {u"=MINA(A1:A3)", "0"}, {u"=MAXA(A1:A3)", "1"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxAggregateFunctions, DeviationsAndVariances) {
  TAggregateBook book;
  // C1:C4 has mean 2.5 and squared deviations adding up to 5, hence DEVSQ 5, VAR.S 5/3 and VAR.P
  // 5/4. A sample variance of one value would divide by zero, which shows as #DIV/0!.
  const TFunctionCase cases[] = {
      {u"=VAR.S(C1:C4)", "1.66666666666667"},
      {u"=VAR.P(C1:C4)", "1.25"},
      {u"=STDEV.S(2,4,4,4,5,5,7,9)", "2.1380899352994"},
      {u"=STDEV.P(2,4,4,4,5,5,7,9)", "2"},
      {u"=VAR.S(5)", "#DIV/0!"},
      {u"=VARA(A1:A3)", "0.333333333333333"},  // 1, text as 0, TRUE as 1
      {u"=VARPA(A1:A3)", "0.222222222222222"},
      {u"=STDEVA(A1:A3)", "0.577350269189626"},
      {u"=STDEVPA(1,3)", "1"},
      {u"=DEVSQ(C1:C4)", "5"},
      {u"=DEVSQ(A2)", "0"},
      {u"=AVEDEV(C1:C4)", "1"},
      {u"=AVEDEV(A2)", "#NUM!"},
      {u"=SKEW(1,2)", "#DIV/0!"},
      {u"=SKEW(1,2,3,10)", "1.76363261480389"},
      {u"=SKEW.P(1,2,3,10)", "1.01823376490863"},
      {u"=GEOMEAN(2,8)", "4"},
      {u"=GEOMEAN(2,0)", "#NUM!"},
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxAggregateFunctions, OrderStatistics) {
  TAggregateBook book;
  // PERCENTILE.INC places k at k*(n-1): 0.1*3 = 0.3 of the way from 1 to 2, so 1.3. PERCENTILE.EXC
  // uses k*(n+1): 0.2*5 = 1 is the first value, while 0.1*5 = 0.5 falls before it and gives #NUM!.
  // Fractional positions and quartile numbers are cut, so 4.9 acts as 4. The two 3s share ranks 2
  // and 3, which RANK.AVG shows as 2.5.
  const TFunctionCase cases[] = {
      {u"=MEDIAN(1,2,3,4)", "2.5"},
      {u"=MEDIAN(3,1,2)", "2"},
      {u"=MEDIAN(A2)", "#NUM!"},
      {u"=LARGE({3,1,4,1,5},2)", "4"},
      {u"=SMALL({3,1,4,1,5},2)", "1"},
      {u"=SMALL(C1:C4,4.9)", "4"},
      {u"=LARGE(C1:C4,0)", "#NUM!"},
      {u"=LARGE(C1:C4,5)", "#NUM!"},
      {u"=PERCENTILE.INC({1,2,3,4},0.5)", "2.5"},
      {u"=PERCENTILE.INC({1,2,3,4},0.1)", "1.3"},
      {u"=PERCENTILE.INC({1,2,3,4},1.5)", "#NUM!"},
      {u"=PERCENTILE.EXC({1,2,3,4},0.2)", "1"},
      {u"=PERCENTILE.EXC({1,2,3,4},0.1)", "#NUM!"},
      {u"=PERCENTILE.EXC({1,2,3,4},0.5)", "2.5"},
      {u"=QUARTILE.INC(C1:C4,1)", "1.75"},
      {u"=QUARTILE.INC(C1:C4,4.9)", "4"},
      {u"=QUARTILE.INC(C1:C4,-1)", "#NUM!"},
      {u"=QUARTILE.EXC(C1:C4,1)", "1.25"},
      {u"=QUARTILE.EXC(C1:C4,4)", "#NUM!"},
      {u"=RANK.EQ(3,{5,3,3,1})", "2"},
      {u"=RANK.AVG(3,{5,3,3,1})", "2.5"},
      {u"=RANK.EQ(3,{5,3,3,1},1)", "2"},
      {u"=RANK.EQ(1,{5,3,3,1},1)", "1"},
      {u"=RANK.EQ(2,{5,3,3,1})", "#N/A"},
      {u"=MODE.SNGL(1,2,2,3,3)", "2"},
      {u"=MODE.SNGL(1,2,3)", "#N/A"},
      {u"=MODE.SNGL(1,\"2\")", "#VALUE!"},
      {u"=MODE.SNGL(0.1+0.2,0.3)", "0.3"},
      {u"=MODE.SNGL(3,1,1+5E-11,3)", "3"},  // 1 and 1+5E-11 are one number, but 3 came first
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxAggregateFunctions, ModeMultGivesAColumnOfTiedValues) {
  TFormulaTestBook book;
  // The rectangle is left, top, right, bottom, counted from zero and inclusive, so this fills
  // A1:A3. The two modes land in A1 and A2; the spare third cell is not checked.
  book.Sheet->AddArrayFormula(u"=MODE.MULT(1,2,2,3,3)", TRect{0, 0, 0, 2});
  EXPECT_EQ(book.Number(u"A1"), 2);
  EXPECT_EQ(book.Number(u"A2"), 3);
}

TEST(TdxAggregateFunctions, SubTotalSkipsSubtotalsAndOptionallyHiddenRows) {
  TFormulaTestBook book;
  book.Set(u"A1", u"1");
  book.Set(u"A2", u"2");
  book.Set(u"A3", u"4");
  book.Set(u"A4", u"=SUBTOTAL(9,A1:A3)");
  book.Set(u"A5", u"=SUM(A1:A2)");
  // Row items are indexed from zero, so 1 is row 2.
  book.Sheet->Rows().CreateItem(1)->SetVisible(false);  // row 2
  // Code 9 keeps the hidden row: 1+2+4 plus 3 from A5 is 10, and code 109 drops the 2 to give 8.
  // A5 itself stays 3, as SUM does not look at row visibility. A fractional code is cut, so 9.9
  // sums like 9.
  const TFunctionCase cases[] = {
      {u"=SUBTOTAL(9,A1:A5)", "10"},   // A4 calls SUBTOTAL, A5 does not
      {u"=SUBTOTAL(109,A1:A5)", "8"},  // and row 2 is hidden
      {u"=SUBTOTAL(1,A1:A3)", "2.33333333333333"},
      {u"=SUBTOTAL(2,A1:A5)", "4"},
      {u"=SUBTOTAL(104,A1:A3)", "4"},
      {u"=SUBTOTAL(105,A1:A3)", "1"},
      {u"=SUBTOTAL(6,A1:A3)", "8"},
      {u"=SUBTOTAL(8,A1:A3)", "1.24721912892465"},
      {u"=SUBTOTAL(12,A1:A3)", "#VALUE!"},
      {u"=SUBTOTAL(100,A1:A3)", "#VALUE!"},
      {u"=SUBTOTAL(9.9,A1:A3)", "7"},
      {u"=SUBTOTAL(4294967295,A1:A3)", "#VALUE!"},  // beyond every integer code
      {u"=SUBTOTAL(4294967305,A1:A3)", "#VALUE!"},  // not code 9 once cut to 32 bits
  };
  CheckFunctionTable(book, cases);
}

TEST(TdxAggregateFunctions, AggregateLeavesOutWhatItsOptionsSay) {
  TFormulaTestBook book;
  book.Set(u"A1", u"5");
  book.Set(u"A2", u"=1/0");
  book.Set(u"A3", u"3");
  book.Set(u"A4", u"100");
  book.Set(u"A5", u"=SUBTOTAL(9,A1)");
  book.Sheet->Rows().CreateItem(3)->SetVisible(false);  // row 4
  // With option 6 the sum is 5+3+100 plus 5 from the nested subtotal, 113; option 2 drops that
  // last 5, and option 3 the 100 in the hidden row too. In the array case A1:A4/(A1:A4>4), 5 and
  // 100 are divided by TRUE and stay, 3 is divided by FALSE and becomes an error that option 6
  // leaves out, so the largest is 100. B1:B3 is blank, which separates a sum of 0 from an average
  // or a k-th largest that has nothing to work on.
  const TFunctionCase cases[] = {
      {u"=AGGREGATE(9,0,A1:A5)", "#DIV/0!"},  // errors count unless left out
      {u"=AGGREGATE(9,6,A1:A5)", "113"},      // errors out; hidden rows and nested subtotals in
      {u"=AGGREGATE(9,2,A1:A5)", "108"},      // errors and nested subtotals out
      {u"=AGGREGATE(9,3,A1:A5)", "8"},        // and the hidden row
      {u"=AGGREGATE(9,5,A1:A3)", "#DIV/0!"},
      {u"=AGGREGATE(4,7,A1:A5)", "5"},
      {u"=AGGREGATE(1,3,A1:A5)", "4"},
      {u"=AGGREGATE(2,6,A1:A5)", "4"},
      {u"=AGGREGATE(3,6,A1:A5)", "4"},
      {u"=AGGREGATE(12,3,A1:A5)", "4"},
      {u"=AGGREGATE(14,6,A1:A5,2)", "5"},
      {u"=AGGREGATE(15,6,A1:A5,1)", "3"},
      {u"=AGGREGATE(16,6,A1:A4,0.5)", "5"},
      {u"=AGGREGATE(19,6,A1:A2,1)", "#NUM!"},  // too few numbers for the exclusive quartile
      // An expression over a range inside the array argument is computed element by element.
      {u"=AGGREGATE(14,6,A1:A4/(A1:A4>4),1)", "100"},
      {u"=AGGREGATE(9,6,B1:B3)", "0"},
      {u"=AGGREGATE(1,6,B1:B3)", "#DIV/0!"},
      {u"=AGGREGATE(14,6,B1:B3,1)", "#NUM!"},
      {u"=AGGREGATE(20,0,A1)", "#VALUE!"},
      {u"=AGGREGATE(9,8,A1)", "#VALUE!"},
      {u"=AGGREGATE(1,4294967295,A1)", "#VALUE!"},
      {u"=AGGREGATE(4294967305,0,A1)", "#VALUE!"},
      {u"=AGGREGATE(14,0,A1)", "#VALUE!"},  // no k
  };
  CheckFunctionTable(book, cases);
}
