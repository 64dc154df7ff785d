/*
 * Tests the numerical kernels and the statistical, paired array, financial and compatibility
 * functions built on the formula engine. Kernels are called directly, worksheet functions through
 * formulas: a test fills tables of formulas with expected numbers or error codes, and CheckNumbers
 * and CheckErrors enter them one after another in a scratch cell of the book. Solvers are also
 * checked by feeding their result back into the function they invert. Tolerances belong to the
 * single row, as some expected values are exact and others are given to a few digits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "spreadsheet/formulas/FunctionsRepository.h"
#include "spreadsheet/formulas/MathKernels.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"

using EC = TdxSpreadSheetFormulaErrorCode;

namespace {

// Pairs a formula with its number. The tolerance is absolute, so it has to be chosen to suit the
// size of the expected value.
struct TNumberCase {
  const char16_t* Formula;
  double Expected;
  // Zero asks for exact equality and is meant for results that come out without rounding
  // differences.
  double Tolerance;
};

struct TErrorCase {
  const char16_t* Formula;
  EC Expected;
};

// Enters each formula in Z100, away from the cells that the tests fill, and overwrites it with the
// next one. An unexpected error stops this function through ASSERT_EQ, so the rest of the table is
// skipped, but the calling test goes on with its next statement.
void CheckNumbers(TFormulaTestBook& ABook, const TNumberCase* ACases, size_t ACount) {
  for (size_t i = 0; i < ACount; ++i) {
    const TNumberCase& c = ACases[i];
    SCOPED_TRACE(Utf8(c.Formula));
    ABook.Set(u"Z100", c.Formula);
    ASSERT_EQ(ABook.Error(u"Z100"), EC::ecNone);
    if (c.Tolerance == 0)
      EXPECT_EQ(ABook.Number(u"Z100"), c.Expected);
    else
      EXPECT_NEAR(ABook.Number(u"Z100"), c.Expected, c.Tolerance);
  }
}

// Unlike CheckNumbers, it goes on after a mismatch, as no later step depends on the result. A
// formula that yields a number fails too, because its error is then ecNone.
void CheckErrors(TFormulaTestBook& ABook, const TErrorCase* ACases, size_t ACount) {
  for (size_t i = 0; i < ACount; ++i) {
    const TErrorCase& c = ACases[i];
    SCOPED_TRACE(Utf8(c.Formula));
    ABook.Set(u"Z100", c.Formula);
    EXPECT_EQ(ABook.Error(u"Z100"), c.Expected);
  }
}

// Takes the table by reference so that its length is deduced and cannot disagree with the rows;
// the call inside, with three arguments, goes to the function above.
template <size_t N>
void CheckNumbers(TFormulaTestBook& ABook, const TNumberCase (&ACases)[N]) {
  CheckNumbers(ABook, ACases, N);
}

template <size_t N>
void CheckErrors(TFormulaTestBook& ABook, const TErrorCase (&ACases)[N]) {
  CheckErrors(ABook, ACases, N);
}

}  // namespace

TEST(SpecialFunctions, KernelsAtTheirKnownValues) {
  using namespace dxMathKernels;
  EXPECT_EQ(Factorial(0), 1);
  // The factorial of 20 contains the factor 2 eighteen times, so its binary form is short and
  // exact comparison is possible.
  EXPECT_EQ(Factorial(20), 2432902008176640000.0L);
  EXPECT_EQ(BinomialCoefficient(5, 2), 10);
  // Choosing more items than there are gives 0 here and not an error; the worksheet functions have
  // to reject such arguments themselves if they want an error.
  EXPECT_EQ(BinomialCoefficient(2, 5), 0);
  EXPECT_NEAR(static_cast<double>(LogGamma(1)), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(LogGamma(0.5L)), std::log(std::sqrt(M_PI)), 1e-15);
  // Follows from the recurrence: the gamma function at 0.5 is the square root of pi, and dividing
  // it by -0.5 gives -2 times that root. It covers the negative side, where a series for positive
  // arguments does not apply directly.
  EXPECT_NEAR(static_cast<double>(GammaFunction(-0.5L)), -2 * std::sqrt(M_PI), 1e-14);
  EXPECT_EQ(NormalCdf(0), 0.5L);
  EXPECT_EQ(static_cast<double>(NormalCdf(1)), 0.841344746068543);
  EXPECT_EQ(NormalCdf(9), 1);
  EXPECT_NEAR(static_cast<double>(NormalCdf(-1.5L)), static_cast<double>(1 - NormalCdf(1.5L)), 1e-16);
  EXPECT_EQ(InverseNormal(0.5L), 0);
  EXPECT_NEAR(static_cast<double>(InverseNormal(0.975L)), 1.959963984540054, 1e-15);
  for (const Real x : {0.1L, 0.3L, 0.5L, 0.7L, 0.99L}) {
    SCOPED_TRACE(static_cast<double>(x));
    // Swapping the two shapes and taking 1 - x gives the complementary probability, so both terms
    // must add up to 1. This checks the kernel without any reference values. With both shapes
    // equal to 1 the distribution is uniform and returns x itself.
    EXPECT_NEAR(static_cast<double>(IncompleteBeta(2.5L, 4, x) + IncompleteBeta(4, 2.5L, 1 - x)), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(IncompleteBeta(1, 1, x)), static_cast<double>(x), 1e-15);
  }
  EXPECT_NEAR(static_cast<double>(TdxBetaInvSolver().Solve(0.5L, 2, 2)), 0.5, 1e-12);
  // The gamma solver takes the probability of the upper tail. For shape 1 that tail is exp(-x), so
  // exp(-1) must lead back to 1.
  EXPECT_NEAR(static_cast<double>(TdxGammaInvSolver().Solve(std::exp(-1.0L), 1)), 1, 1e-12);
  // The degrees of freedom come first and the point second, the reverse of T.DIST in a formula.
  // With one degree of freedom the value is 1/2 + atan(1)/pi = 0.75.
  EXPECT_EQ(StudentT(1, 1), 0.75L);
  EXPECT_EQ(StudentT(2, 0), 0.5L);
  EXPECT_NEAR(static_cast<double>(InverseStudentT(1, 0.75L)), 1, 1e-12);
}

// Solves for a point and puts it back into the distribution, which must return the probability it
// started from. The shapes include densities unbounded at both ends (0.5 and 0.5) and strongly
// lopsided ones (200 and 3), where a simple starting guess is far off.
TEST(SpecialFunctions, SolversInvertTheirFunctions) {
  using namespace dxMathKernels;
  const Real shapes[][2] = {{0.5L, 0.5L}, {0.5L, 30}, {2, 5}, {8, 10}, {200, 3}};
  for (const auto& shape : shapes) {
    for (const Real p : {1e-6L, 0.05L, 0.5L, 0.9L, 0.999L}) {
      SCOPED_TRACE(testing::Message() << shape[0] << " " << shape[1] << " " << static_cast<double>(p));
      const Real x = TdxBetaInvSolver().Solve(p, shape[0], shape[1]);
      // The tolerance scales with the probability: for 1e-6 it is 1e-15, so an answer of 0 cannot
      // pass in the small tail.
      EXPECT_NEAR(static_cast<double>(IncompleteBeta(shape[0], shape[1], x)), static_cast<double>(p),
                  static_cast<double>(p) * 1e-9);
      const Real g = TdxGammaInvSolver().Solve(p, shape[0] * 3);
      // The complement is needed here because the gamma solver works with the upper tail. The
      // factor 3 turns the first shapes into 1.5, 1.5, 6, 24 and 600.
      EXPECT_NEAR(static_cast<double>(IncompleteGammaComplement(shape[0] * 3, g)), static_cast<double>(p),
                  static_cast<double>(p) * 1e-9);
    }
  }
}

TEST(DistributionFunctions, ValuesAsSpreadsheetsGiveThem) {
  TFormulaTestBook book;
  // Counts lose their fraction: 2.9 successes are taken as 2, giving C(5,2)/32 = 10/32 = 0.3125.
  // The hypergeometric row is C(8,1)*C(12,3)/C(20,4) = 8*220/4845. BETA.DIST with bounds 1 and 3
  // maps 2 to (2 - 1)/(3 - 1) = 0.5, and its density is also divided by the width 2.
  // PERMUT(3.7,3.5) works with 3 and 3 and gives 6.
  const TNumberCase cases[] = {
      {u"=NORM.S.DIST(0,TRUE)", 0.5, 0},
      {u"=NORM.DIST(1,0,1,FALSE)", 0.24197072451914337, 0},
      {u"=NORM.DIST(42,40,1.5,TRUE)", 0.9087887802741321, 1e-14},
      {u"=NORM.S.DIST(1.5,TRUE)", 0.9331927987311419, 1e-14},
      {u"=NORM.S.DIST(-2.5,TRUE)", 0.006209665325776132, 1e-15},
      {u"=NORM.S.INV(0.975)", 1.959963984540054, 1e-15},
      {u"=NORM.S.INV(0.7)", 0.5244005127080407, 1e-15},
      {u"=NORM.S.INV(1E-20)", -9.262340089798408, 1e-12},
      {u"=NORM.INV(0.5,10,2)", 10, 0},
      {u"=NORM.INV(0.908789,40,1.5)", 42.000002, 1e-6},
      {u"=GAUSS(2)", 0.4772498680518208, 1e-15},
      {u"=GAUSS(10)", 0.5, 0},
      {u"=GAUSS(-9)", -0.5, 0},
      {u"=BINOM.DIST(2,5,0.5,FALSE)", 0.3125, 1e-16},
      {u"=BINOM.DIST(2.9,5,0.5,FALSE)", 0.3125, 1e-16},
      {u"=BINOM.DIST(2,5,0.5,TRUE)", 0.5, 1e-16},
      {u"=BINOM.DIST(6,10,0.5,FALSE)", 0.205078125, 1e-16},
      {u"=BINOM.DIST(3000,10000,0.3,TRUE)", 0.504932983819297, 1e-12},
      {u"=BINOM.DIST.RANGE(10,0.5,4)", 0.205078125, 1e-16},
      {u"=BINOM.DIST.RANGE(60,0.75,45,50)", 0.523629793, 1e-9},
      {u"=POISSON.DIST(0,0,FALSE)", 1, 0},
      {u"=POISSON.DIST(2,1,TRUE)", 0.9196986029286058, 1e-15},
      {u"=POISSON.DIST(2,5,FALSE)", 0.08422433748856833, 1e-16},
      {u"=POISSON.DIST(2,5,TRUE)", 0.12465201948308113, 1e-15},
      {u"=POISSON.DIST(2000,2000,TRUE)", 0.5059467004516455, 1e-12},
      {u"=EXPON.DIST(0,1,TRUE)", 0, 0},
      {u"=EXPON.DIST(0.2,10,TRUE)", 0.8646647167633873, 1e-15},
      {u"=EXPON.DIST(0.2,10,FALSE)", 1.353352832366127, 1e-14},
      {u"=GAMMA(-1.5)", 2.3632718012073548, 1e-14},
      {u"=GAMMA(5)", 24, 1e-13},
      {u"=GAMMA(0.5)", 1.772453850905516, 1e-15},
      {u"=GAMMALN(4)", 1.791759469228055, 1e-15},
      {u"=GAMMALN.PRECISE(4.5)", 2.453736570842442, 1e-14},
      {u"=GAMMA.DIST(0,2,2,FALSE)", 0, 0},
      {u"=GAMMA.DIST(10.00001131,9,2,FALSE)", 0.032639, 1e-6},
      {u"=GAMMA.DIST(10.00001131,9,2,TRUE)", 0.068094, 1e-6},
      {u"=GAMMA.INV(0.068094,9,2)", 10.0000112, 1e-5},
      {u"=CHISQ.DIST(0,2,FALSE)", 0, 0},
      {u"=CHISQ.DIST(0.5,1,TRUE)", 0.52049988, 1e-8},
      {u"=CHISQ.DIST(2,3,FALSE)", 0.20755375, 1e-8},
      {u"=CHISQ.DIST.RT(0,3)", 1, 0},
      {u"=CHISQ.DIST.RT(18.307,10)", 0.0500006, 1e-7},
      {u"=CHISQ.INV(0,3)", 0, 0},
      {u"=CHISQ.INV(0.93,1)", 3.283020287, 1e-9},
      {u"=CHISQ.INV.RT(1,3)", 0, 0},
      {u"=CHISQ.INV.RT(0.050001,10)", 18.30697346, 1e-8},
      {u"=T.DIST(1,1,TRUE)", 0.75, 1e-16},
      {u"=T.DIST(60,1,TRUE)", 0.99469533, 1e-8},
      {u"=T.DIST(8,3,FALSE)", 0.00073691, 1e-8},
      {u"=T.DIST(1,1E9,TRUE)", 0.841344746, 1e-8},
      {u"=T.DIST(-3,4,TRUE)", 0.01997098403585945, 1e-15},
      {u"=T.DIST.2T(1,1)", 0.5, 1e-15},
      {u"=T.DIST.2T(1.959999998,60)", 0.054644930, 1e-9},
      {u"=T.DIST.RT(1.959999998,60)", 0.027322465, 1e-9},
      {u"=T.INV(0.75,1)", 1, 1e-12},
      {u"=T.INV(0.75,2)", 0.8164966, 1e-7},
      {u"=T.INV(0.05,10)", -1.812461123, 1e-9},
      {u"=T.INV.2T(0.546449,60)", 0.606533, 1e-6},
      {u"=BETA.DIST(0.5,2,2,TRUE)", 0.5, 1e-15},
      {u"=BETA.DIST(0,2,2,FALSE,0,1)", 0, 0},
      {u"=BETA.DIST(2,8,10,TRUE,1,3)", 0.6854706, 1e-7},
      {u"=BETA.DIST(2,8,10,FALSE,1,3)", 1.4837646, 1e-7},
      {u"=BETA.INV(0.5,2,2,1,3)", 2, 1e-12},
      {u"=BETA.INV(0.685470581,8,10,1,3)", 2, 1e-8},
      {u"=HYPGEOM.DIST(1,4,8,20,FALSE)", 1760.0 / 4845.0, 1e-15},
      {u"=HYPGEOM.DIST(1,4,8,20,TRUE)", 0.4654282, 1e-7},
      {u"=HYPGEOM.DIST(0,0,5,10,FALSE)", 0, 0},
      {u"=WEIBULL.DIST(1,1,2,TRUE)", 0.3934693402873666, 1e-15},
      {u"=WEIBULL.DIST(1,2,1,TRUE)", 0.6321205588285577, 1e-15},
      {u"=WEIBULL.DIST(105,20,100,TRUE)", 0.929581, 1e-6},
      {u"=WEIBULL.DIST(105,20,100,FALSE)", 0.035589, 1e-6},
      {u"=PERMUT(5,0)", 1, 0},
      {u"=PERMUT(5,2)", 20, 0},
      {u"=PERMUT(3.7,3.5)", 6, 0},
      {u"=PERMUT(100,3)", 970200, 0},
      {u"=STANDARDIZE(42,40,1.5)", 4.0 / 3.0, 1e-15},
      {u"=NORM.S.DIST(\"1\",TRUE)", 0.841344746068543, 1e-15},
  };
  // The wide tolerances, such as 1e-6, belong to rows whose expected value or argument is itself
  // given to a few digits.
  CheckNumbers(book, cases);
}

TEST(DistributionFunctions, DomainErrors) {
  TFormulaTestBook book;
  // The kind of error depends on the function: T.DIST with half a degree of freedom is a division
  // by zero for the density but ecNUM for the cumulative form. PERMUT(3.5,3.7) fails although both
  // would be cut to 3, so the arguments are compared before their fractions are dropped.
  // NORM.DIST(1/0,0,0,TRUE) shows the order, since its zero deviation alone would give ecNUM.
  const TErrorCase cases[] = {
      {u"=NORM.S.INV(0)", EC::ecNUM},
      {u"=NORM.S.INV(1)", EC::ecNUM},
      {u"=NORM.DIST(1,0,0,TRUE)", EC::ecNUM},
      {u"=NORM.INV(0.5,0,-1)", EC::ecNUM},
      {u"=BINOM.DIST(6,5,0.5,TRUE)", EC::ecNUM},
      {u"=BINOM.DIST(1,5,1.5,TRUE)", EC::ecNUM},
      {u"=BINOM.DIST.RANGE(10,0.5,6,4)", EC::ecNUM},
      {u"=BINOM.DIST.RANGE(10,0.5,11)", EC::ecNUM},
      {u"=EXPON.DIST(1,0,TRUE)", EC::ecNUM},
      {u"=GAMMA(0)", EC::ecNUM},
      {u"=GAMMA(-2)", EC::ecNUM},
      {u"=GAMMA(171.7)", EC::ecNUM},
      {u"=GAMMALN(0)", EC::ecNUM},
      {u"=GAMMA.DIST(0,1,2,FALSE)", EC::ecNUM},
      {u"=GAMMA.INV(1,2,2)", EC::ecNUM},
      {u"=CHISQ.DIST(0,1,FALSE)", EC::ecNUM},
      {u"=CHISQ.DIST(1,0.5,TRUE)", EC::ecNUM},
      {u"=CHISQ.INV.RT(0,3)", EC::ecNUM},
      {u"=T.DIST(0,0.5,FALSE)", EC::ecDivByZero},
      {u"=T.DIST(0,0.5,TRUE)", EC::ecNUM},
      {u"=T.DIST.2T(-1,2)", EC::ecNUM},
      {u"=T.INV(0,1)", EC::ecDivByZero},
      {u"=T.INV(1,2)", EC::ecNUM},
      {u"=T.INV.2T(2,3)", EC::ecNUM},
      {u"=BETA.DIST(0.5,0,2,TRUE)", EC::ecNUM},
      {u"=BETA.DIST(4,2,2,TRUE,1,3)", EC::ecNUM},
      {u"=BETA.INV(0.5,2,2,3,1)", EC::ecNUM},
      {u"=HYPGEOM.DIST(1,4,30,20,FALSE)", EC::ecNUM},
      {u"=HYPGEOM.DIST(1,4,8,0,FALSE)", EC::ecNUM},
      {u"=WEIBULL.DIST(-1,1,1,TRUE)", EC::ecNUM},
      {u"=PERMUT(3.5,3.7)", EC::ecNUM},
      {u"=PERMUT(0,0)", EC::ecNUM},
      {u"=STANDARDIZE(1,1,0)", EC::ecNUM},
      {u"=POISSON.DIST(-1,1,TRUE)", EC::ecNUM},
      // Argument errors come before any check; text that is not a number is "#VALUE!".
      {u"=NORM.DIST(1/0,0,0,TRUE)", EC::ecDivByZero},
      {u"=GAMMA(\"abc\")", EC::ecValue},
      // A result beyond the range of numbers is the error of an arithmetic fault.
      {u"=PERMUT(1000,900)", EC::ecValue},
      {u"=F.DIST(1,0,3,TRUE)", EC::ecNUM},
      {u"=FISHER(-1)", EC::ecNUM},
  };
  CheckErrors(book, cases);
}

TEST(DistributionFunctions, ArgumentsFromCells) {
  TFormulaTestBook book;
  // With A2 as the cumulative flag, the first formula adds the chances of 0, 1 and 2 successes: (1
  // + 5 + 10)/32 = 0.5.
  book.Set(u"A1", u"2");
  book.Set(u"A2", u"TRUE");
  // An empty optional argument takes its default; an empty cell counts 0; TRUE counts 1.
  const TNumberCase cases[] = {
      {u"=BINOM.DIST(A1,5,0.5,A2)", 0.5, 1e-16},
      {u"=BETA.DIST(0.5,2,2,TRUE,,)", 0.5, 1e-15},
      {u"=NORM.S.DIST(A9,A2)", 0.5, 0},
  };
  // A9 is never filled, so NORM.S.DIST reads 0 there and returns exactly one half.
  CheckNumbers(book, cases);
}

TEST(PairedArrayFunctions, RegressionAndCorrelation) {
  TFormulaTestBook book;
  // The regression functions take the y values first and the x values second:
  // SLOPE({2,4,6},{1,2,3}) is 2, and FORECAST at 4 gives 0 + 2*4 = 8. COVARIANCE.P divides by the
  // count, here 26/5 = 5.2, so a single pair is allowed and gives 0.
  const TNumberCase cases[] = {
      {u"=CORREL({1,2,3},{2,4,6})", 1, 1e-15},
      {u"=CORREL({3,2,4,5,6},{9,7,12,15,17})", 0.997054486, 1e-9},
      {u"=PEARSON({9,7,5,3,1},{10,6,1,5,3})", 0.699379, 1e-6},
      {u"=RSQ({2,3,9,1,8,7,5},{6,5,11,7,5,4,4})", 0.05795, 1e-5},
      {u"=SLOPE({2,4,6},{1,2,3})", 2, 1e-15},
      {u"=INTERCEPT({2,4,6},{1,2,3})", 0, 1e-15},
      {u"=FORECAST(4,{2,4,6},{1,2,3})", 8, 1e-14},
      {u"=SLOPE({2,3,9,1,8,7,5},{6,5,11,7,5,4,4})", 0.305556, 1e-6},
      {u"=INTERCEPT({2,3,9,1,8},{6,5,11,7,5})", 0.04838709677419217, 1e-14},
      {u"=STEYX({2,3,9,1,8,7,5},{6,5,11,7,5,4,4})", 3.305718950210041, 1e-14},
      {u"=STEYX({1,2,3},{2,4,6})", 0, 1e-15},
      {u"=FORECAST(30,{6,7,9,15,21},{20,28,31,38,40})", 10.607253, 1e-6},
      {u"=COVARIANCE.S({2,4,8},{5,11,12})", 9.666666666666666, 1e-14},
      {u"=COVARIANCE.P({3,2,4,5,6},{9,7,12,15,17})", 5.2, 1e-14},
      {u"=COVARIANCE.P({1},{2})", 0, 0},
  };
  CheckNumbers(book, cases);
  // Divisors that become zero: COVARIANCE.S divides by n - 1 and fails for one pair, STEYX divides
  // by n - 2 and fails for two, and CORREL fails when one array does not vary. Arrays of different
  // length are ecNA, as is an omitted array. Text elements leave no pairs at all, which ends in a
  // division by zero and not in ecValue.
  const TErrorCase errors[] = {
      {u"=CORREL({1,2,3},{1,2})", EC::ecNA},
      {u"=CORREL({1},{2})", EC::ecDivByZero},
      {u"=CORREL({1,1,1},{1,2,3})", EC::ecDivByZero},
      {u"=COVARIANCE.S({1},{2})", EC::ecDivByZero},
      {u"=STEYX({1,2},{3,5})", EC::ecDivByZero},
      {u"=SLOPE({1,2,3},)", EC::ecNA},
      {u"=CORREL({\"a\",\"b\"},{1,2})", EC::ecDivByZero},
      {u"=FORECAST(\"x\",{2,4,6},{1,2,3})", EC::ecValue},
  };
  CheckErrors(book, errors);
}

TEST(PairedArrayFunctions, CellsThatAreNotNumbersLeaveTheirPairOut) {
  TFormulaTestBook book;
  // Each row spoils a pair differently: text in A3, an error in B4 and a logical value in A6. What
  // remains is (1,2), (2,4) and (4,8), all on the line y = 2x. If the 100 or the 50 were counted,
  // the slope would no longer be 2.
  const char16_t* const cells[][2] = {{u"A1", u"1"}, {u"B1", u"2"},   {u"A2", u"2"},    {u"B2", u"4"},
                                      {u"A3", u"x"}, {u"B3", u"100"}, {u"A4", u"3"},    {u"B4", u"=1/0"},
                                      {u"A5", u"4"}, {u"B5", u"8"},   {u"A6", u"TRUE"}, {u"B6", u"50"}};
  for (const auto& cell : cells) book.Set(cell[0], cell[1]);
  const TNumberCase cases[] = {
      {u"=SLOPE(B1:B6,A1:A6)", 2, 1e-14},
      {u"=CORREL(A1:A6,B1:B6)", 1, 1e-14},
      {u"=INTERCEPT(B1:B6,A1:A6)", 0, 1e-14},
      {u"=SUMPRODUCT(A1:A2,B1:B2)", 10, 0},
  };
  CheckNumbers(book, cases);
  // The sums do not skip an error as the regression functions do: the division by zero in B4
  // becomes the result of SUMPRODUCT and of SUMXMY2. Ranges of different size give ecValue in
  // SUMPRODUCT.
  const TErrorCase errors[] = {
      {u"=SUMPRODUCT(A1:A2,B1:B3)", EC::ecValue},
      {u"=SUMPRODUCT(A3:A3,A6:A6)", EC::ecValue},
      {u"=SUMPRODUCT(A4:A5,B4:B5)", EC::ecDivByZero},
      {u"=SUMXMY2(A4:A5,B4:B5)", EC::ecDivByZero},
  };
  CheckErrors(book, errors);
}

TEST(PairedArrayFunctions, SumsOfProducts) {
  TFormulaTestBook book;
  // A logical value in an array counts 0 for SUMPRODUCT, so {TRUE,2} with {5,3} gives 0 + 6. The
  // three-array row is 1*1*2 + 2*2*2 + 3*3*2 + 4*4*2 = 60. SUMXMY2 pairs elements by their order,
  // which lets a row array meet a column array of the same count.
  const TNumberCase cases[] = {
      {u"=SUMPRODUCT({1,2},{3,4})", 11, 0},
      {u"=SUMPRODUCT({1,2;3,4},{1,2;3,4},{2,2;2,2})", 60, 0},
      {u"=SUMPRODUCT({TRUE,2},{5,3})", 6, 0},
      {u"=SUMX2MY2({2,3,9,1,8,7,5},{6,5,11,7,5,4,4})", -55, 0},
      {u"=SUMX2PY2({2,3,9,1,8,7,5},{6,5,11,7,5,4,4})", 521, 0},
      {u"=SUMXMY2({2,3,9,1,8,7,5},{6,5,11,7,5,4,4})", 79, 0},
      {u"=SUMXMY2({1,2,3},{1;2;3})", 0, 0},
  };
  CheckNumbers(book, cases);
  // The same mismatch of lengths has two outcomes: ecValue in SUMPRODUCT, but ecNA in SUMX2PY2. If
  // no numeric pair is left, both functions give ecValue.
  const TErrorCase errors[] = {
      {u"=SUMPRODUCT({1,2},{1,2,3})", EC::ecValue},
      {u"=SUMPRODUCT({\"a\",\"b\"})", EC::ecValue},
      {u"=SUMX2PY2({1,2},{1,2,3})", EC::ecNA},
      {u"=SUMX2PY2({\"a\"},{\"b\"})", EC::ecValue},
      {u"=SUMX2MY2({1,2},)", EC::ecNA},
  };
  CheckErrors(book, errors);
}

TEST(FinancialFunctions, ValuesAndErrors) {
  TFormulaTestBook book;
  // Money paid out is negative, so a payment of -100 builds a positive future value: 100*1.1 + 100
  // = 210. Interest and principal of a period must add up to the payment: -100 - 476.19 = -576.19.
  // In the PV row with payment type 2 the factor is 1 + 0.1*2 = 1.2, so the type enters as a
  // number and is not reduced to 0 or 1. A rate of zero needs its own branch, since the usual
  // formulas divide by the rate.
  const TNumberCase cases[] = {
      {u"=FV(0,10,-100)", 1000, 0},
      {u"=FV(0.1,2,-100)", 210, 0},
      {u"=FV(0.06/12,10,-200,-500,1)", 2581.4033740601, 1e-9},
      {u"=FV(-1,3,-100,0,1)", 0, 0},
      {u"=PV(0,10,-100)", 1000, 0},
      {u"=PV(0.1,2,-100)", 173.55371900826447, 1e-12},
      {u"=PV(0.08/12,12*20,500)", -59777.14585118638, 1e-8},
      {u"=PV(0.1,2,-100,0,2)", 173.55371900826447 * 1.2 / 1.0, 1e-12},
      {u"=PMT(0,10,1000)", -100, 0},
      {u"=PMT(0.1,2,1000)", -576.1904761904762, 1e-12},
      {u"=PMT(0.1,2,1000,0,1)", -576.1904761904762 / 1.1, 1e-12},
      {u"=PMT(0.08/12,10,10000)", -1037.0320893591606, 1e-9},
      {u"=NPER(0,-100,1000)", 10, 0},
      {u"=NPER(0.1,-200,1000)", 7.272540897341713, 1e-12},
      {u"=NPER(0.12/12,-100,-1000,10000,1)", 59.67386567, 1e-8},
      {u"=IPMT(0.1,1,2,1000,0,1)", 0, 0},
      {u"=IPMT(0,1,2,1000)", 0, 0},
      {u"=IPMT(0.1,1,2,1000)", -100, 1e-12},
      {u"=IPMT(0.1,2,2,1000)", -52.38095238095238, 1e-12},
      {u"=IPMT(0.1/12,1,36,8000)", -66.66666666666667, 1e-10},
      {u"=PPMT(0,1,2,1000)", -500, 0},
      {u"=PPMT(0.1,1,2,1000)", -476.1904761904762, 1e-12},
      {u"=PPMT(0.1/12,1,2*12,2000)", -75.62318600836673, 1e-10},
      {u"=PPMT(0.1,1,2,1000,0,1)", -523.8095238095239, 1e-12},
      {u"=NPV(0.1,110)", 100, 1e-13},
      {u"=NPV(0.1,-10000,3000,4200,6800)", 1188.4434123352207, 1e-9},
      {u"=NPV(0.1,{110,121})", 200, 1e-12},
  };
  CheckNumbers(book, cases);
  // Uses a cell of its own, as only the absence of an error matters and no expected number is
  // given.
  book.Set(u"Z101", u"=IPMT(0.1,3,2,1000)");
  EXPECT_EQ(book.Error(u"Z101"), EC::ecNone);  // a period beyond the term is computed
  // A rate of -1 makes the growth factor 0: raised to -2 it is a division by zero. With a rate of
  // -2 the factor is -1, and a term of 1.5 has no real power. IRR({100,110}) has no outlay to set
  // against the income, so no rate brings the sum to zero. An error passed as an argument, as in
  // FV(#N/A,1,1), comes out unchanged.
  const TErrorCase errors[] = {
      {u"=FV(-1,0,-100)", EC::ecNUM},        {u"=FV(-1,-2,-100)", EC::ecDivByZero},
      {u"=FV(-2,1.5,-1)", EC::ecNUM},        {u"=PV(-1,10,-100)", EC::ecDivByZero},
      {u"=PMT(0.1,0,1000)", EC::ecNUM},      {u"=PMT(-2,1.5,1000)", EC::ecValue},
      {u"=NPER(0,0,1000)", EC::ecDivByZero}, {u"=NPER(-1,-100,1000)", EC::ecNUM},
      {u"=NPER(0.1,-100,10000)", EC::ecNUM}, {u"=IPMT(0.1,0,2,1000)", EC::ecNUM},
      {u"=IPMT(0.1,1,0,1000)", EC::ecNUM},   {u"=NPV(-1,1)", EC::ecDivByZero},
      {u"=FV(#N/A,1,1)", EC::ecNA},          {u"=RATE(0,-100,1000)", EC::ecNUM},
      {u"=IRR({100,110})", EC::ecNUM},       {u"=SLN(1000,100,0)", EC::ecDivByZero},
  };
  CheckErrors(book, errors);
}

TEST(CompatibilityFunctions, LegacyNames) {
  TFormulaTestBook book;
  // TDIST takes the number of tails instead of a cumulative flag: one tail beyond 1 is 0.25, two
  // are 0.5, and 2.9 is cut to 2. TINV works with both tails together, so TINV(0.5,1) matches
  // T.INV(0.75,1). COVAR divides by the count, giving (1 + 0 + 1)/3.
  const TNumberCase cases[] = {
      {u"=TDIST(1,1,1)", 0.25, 1e-16},
      {u"=TDIST(1,1,2)", 0.5, 1e-15},
      {u"=TDIST(1,1,2.9)", 0.5, 1e-15},
      {u"=TINV(0.5,1)", 1, 1e-12},
      {u"=TINV(0.05,10)", 2.228138851986274, 1e-9},
      {u"=BETADIST(0.5,2,2)", 0.5, 1e-15},
      {u"=BETADIST(2,8,10,1,3)", 0.6854706, 1e-7},
      {u"=NORMSDIST(0)", 0.5, 0},
      {u"=HYPGEOMDIST(1,4,8,20)", 1760.0 / 4845.0, 1e-15},
      {u"=COVAR({1,2,3},{1,2,3})", 2.0 / 3.0, 1e-15},
      {u"=NORMDIST(1,0,1,FALSE)", 0.24197072451914337, 0},
      {u"=NORMSINV(0.975)", 1.959963984540054, 1e-15},
      {u"=NORMINV(0.5,10,2)", 10, 0},
      {u"=BINOMDIST(2,5,0.5,FALSE)", 0.3125, 1e-16},
      {u"=CHIDIST(18.307,10)", 0.0500006, 1e-7},
      {u"=CHIINV(0.050001,10)", 18.30697346, 1e-8},
      {u"=EXPONDIST(0.2,10,TRUE)", 0.8646647167633873, 1e-15},
      {u"=GAMMADIST(10.00001131,9,2,TRUE)", 0.068094, 1e-6},
      {u"=GAMMAINV(0.068094,9,2)", 10.0000112, 1e-5},
      {u"=POISSON(2,5,FALSE)", 0.08422433748856833, 1e-16},
      {u"=WEIBULL(1,2,1,TRUE)", 0.6321205588285577, 1e-15},
      {u"=BETAINV(0.5,2,2,1,3)", 2, 1e-12},
  };
  CheckNumbers(book, cases);
  // Three tails are refused, equal bounds leave BETADIST no interval, and MODE finds no value that
  // occurs twice.
  const TErrorCase errors[] = {
      {u"=TDIST(1,1,3)", EC::ecNUM},
      {u"=TDIST(-1,1,1)", EC::ecNUM},
      {u"=TINV(0,1)", EC::ecDivByZero},
      {u"=TINV(2,3)", EC::ecNUM},
      {u"=BETADIST(0.5,2,2,1,1)", EC::ecNUM},
      {u"=HYPGEOMDIST(1,4,30,20)", EC::ecNUM},
      {u"=MODE(1,2,3)", EC::ecNA},
      {u"=LOGINV(0.5,1,0)", EC::ecNUM},
  };
  CheckErrors(book, errors);
}

TEST(CompatibilityFunctions, AliasesRunTheProcedureOfTheCurrentName) {
  TFormulaTestBook book;
  TdxSpreadSheetFunctionsRepository& repository = GetSpreadSheetFunctionsRepository();
  // Legacy name first, current name second. Functions whose arguments differ from the newer form,
  // such as TDIST with its tails, do not belong here because they cannot share a procedure.
  const char16_t* const aliases[][2] = {
      {u"BETAINV", u"BETA.INV"},     {u"BINOMDIST", u"BINOM.DIST"},  {u"CHIDIST", u"CHISQ.DIST.RT"},
      {u"CHIINV", u"CHISQ.INV.RT"},  {u"COVAR", u"COVARIANCE.P"},    {u"EXPONDIST", u"EXPON.DIST"},
      {u"GAMMADIST", u"GAMMA.DIST"}, {u"GAMMAINV", u"GAMMA.INV"},    {u"NORMDIST", u"NORM.DIST"},
      {u"NORMINV", u"NORM.INV"},     {u"NORMSINV", u"NORM.S.INV"},   {u"PERCENTILE", u"PERCENTILE.INC"},
      {u"POISSON", u"POISSON.DIST"}, {u"QUARTILE", u"QUARTILE.INC"}, {u"RANK", u"RANK.EQ"},
      {u"STDEV", u"STDEV.S"},        {u"STDEVP", u"STDEV.P"},        {u"VAR", u"VAR.S"},
      {u"VARP", u"VAR.P"},           {u"WEIBULL", u"WEIBULL.DIST"},
  };
  for (const auto& alias : aliases) {
    SCOPED_TRACE(Utf8(alias[0]));
    const TdxSpreadSheetFunctionInfo* legacy = repository.GetInfoByName(alias[0]);
    const TdxSpreadSheetFunctionInfo* current = repository.GetInfoByName(alias[1]);
    ASSERT_NE(legacy, nullptr);
    ASSERT_NE(current, nullptr);
    // With the same procedure behind both names, the value tables for the current functions also
    // hold for the old ones.
    EXPECT_EQ(legacy->Proc, current->Proc);
    // Sharing a procedure must not merge the entries: the old name stays in the compatibility
    // family.
    EXPECT_EQ(legacy->TypeID, TdxSpreadSheetFunctionType::ftCompatibility);
  }
}

// Guards against iterations that grow with the arguments and against intermediate results that
// overflow or vanish. No time is measured, so a loop that takes too long shows up as a test that
// does not finish.
TEST(DistributionFunctions, ExtremeArgumentsGiveANumberOrAnErrorPromptly) {
  TFormulaTestBook book;
  // Reference values: the normal limit where the degrees of freedom are huge, closed forms for
  // one degree of freedom.
  const TNumberCase cases[] = {
      {u"=T.INV(1E-10,1)", -3183098861.837907, 1e-3},
      {u"=T.INV(1E-300,1E10)", -37.0470975714, 1e-8},
      {u"=T.INV(0.3,1E10)", -0.5244005127, 1e-9},
      {u"=TINV(1E-10,1E9)", 6.466951156, 1e-8},
      {u"=T.DIST(0.001,1E10,TRUE)", 0.500398942213911, 1e-13},
      {u"=T.DIST(1,1E10,TRUE)", 0.8413447460685429, 1e-10},
      {u"=T.DIST(-37,1E10,TRUE)", 5.72557122252458e-300, 1e-303},
      {u"=POISSON.DIST(100,1E300,TRUE)", 0, 0},
      {u"=POISSON.DIST(1E12,1E12,FALSE)", 3.989422804e-7, 1e-15},
      {u"=BINOM.DIST(5E8,1E9,0.5,FALSE)", 2.5231325220201604e-5, 1e-12},
      {u"=HYPGEOM.DIST(1E5,1E7,1E7,1E9,TRUE)", 0.50084, 1e-5},
      {u"=CHISQ.INV(1E-300,1)", 0, 0},
      {u"=GAMMA.INV(1E-300,2,1)", 0, 0},
      {u"=NPER(1E-300,-1,1)", 1, 1e-15},
      {u"=PERMUT(1E20,1)", 1e20, 0},
      {u"=BETA.DIST(BETA.INV(1E-12,200,3),200,3,TRUE)", 1e-12, 1e-22},
      {u"=BETA.DIST(BETA.INV(1E-300,1E6,2),1E6,2,TRUE)", 1e-300, 1e-309},
      {u"=BETA.INV(1E-300,0.01,5)", 0, 0},
      {u"=CHISQ.INV.RT(1E-300,1)", 1373.8726312223941, 1e-8},
  };
  CheckNumbers(book, cases);
  // Arguments that are valid by themselves can still lead to a result no double can hold; that
  // gives ecValue, while GAMMA.INV with a shape of 1E300 reports ecNUM.
  const TErrorCase errors[] = {
      {u"=GAMMA.INV(0.5,1E300,1)", EC::ecNUM},
      {u"=PERMUT(1E300,1E300)", EC::ecValue},
      {u"=FV(1E300,1E300,1)", EC::ecValue},
      {u"=WEIBULL.DIST(1E300,1E300,1E-300,FALSE)", EC::ecValue},
  };
  CheckErrors(book, errors);
}
