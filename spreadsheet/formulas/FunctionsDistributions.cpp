#include "spreadsheet/formulas/FunctionsDistributions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "spreadsheet/formulas/FormulaResult.h"

using platform::Variant;
using EC = TdxSpreadSheetFormulaErrorCode;
using TParams = const TdxSpreadSheetFormulaToken*;

namespace dxDistributions {

using namespace dxMathKernels;

bool ReadNumber(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex, Real& AValue) {
  Variant value;
  if (!Sender.ExtractNumericParameter(value, AParams, AIndex)) return false;
  AValue = value.Type() == platform::VariantType::Boolean ? (value.AsBoolean() ? 1 : 0) : value.ToDouble();
  return true;
}

bool ReadNumberDef(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex, Real ADefault,
                   Real& AValue) {
  Variant value;
  const Variant fallback(static_cast<double>(ADefault));
  if (!Sender.ExtractNumericParameterDef(value, fallback, fallback, AParams, AIndex)) return false;
  AValue = value.Type() == platform::VariantType::Boolean ? (value.AsBoolean() ? 1 : 0) : value.ToDouble();
  return true;
}

void PushResult(TdxSpreadSheetFormulaResult& Sender, Real AValue) {
  if (!std::isfinite(AValue) || std::fabs(AValue) > DBL_MAX) {
    Sender.SetError(EC::ecValue);
    return;
  }
  Sender.AddValue(static_cast<double>(AValue));
}

Real BetaDistribution(bool ACumulative, Real X, Real AAlpha, Real ABeta, Real A, Real B) {
  if (ACumulative) {
    if (X == A) return 0;
    if (X == B) return 1;
    return IncompleteBeta(AAlpha, ABeta, (X - A) / (B - A));
  }
  if (X == A || X == B) return 0;
  return std::exp(LogInvBeta(AAlpha, ABeta) + (AAlpha - 1) * std::log(X - A) + (ABeta - 1) * std::log(B - X) -
                  (AAlpha + ABeta - 1) * std::log(B - A));
}

namespace {

// Counts up to this size use the exact products of the binomial coefficient; larger ones its
// logarithm, which neither overflows nor takes time in proportion to the count.
constexpr int64_t kExactCountLimit = 1000;
// A sum of terms longer than this is refused rather than left to run for minutes.
constexpr int64_t kMaxSumTerms = 10000000;

// ln k! - ln(sqrt(2 pi k) (k / e)^k) for large k: the remainder of Stirling's formula.
Real StirlingRemainder(Real K) {
  return 1 / (12 * K) - 1 / (360 * K * K * K) + 1 / (1260 * K * K * K * K * K);
}

// K ln(K / M) + M - K without the cancellation of its terms when K is close to M.
Real Deviance(Real K, Real M) {
  if (std::fabs(K - M) < 0.1L * (K + M)) {
    const Real v = (K - M) / (K + M);
    Real sum = (K - M) * v;
    Real term = 2 * K * v;
    for (int32_t j = 1; j < 1000; ++j) {
      term *= v * v;
      const Real next = sum + term / (2 * j + 1);
      if (next == sum) break;
      sum = next;
    }
    return sum;
  }
  return K * std::log(K / M) + M - K;
}

Real BinomialTerm(int64_t N, int64_t I, Real P) {
  if (N <= kExactCountLimit)
    return std::pow(P, static_cast<Real>(I)) * BinomialCoefficient(N, I) *
           std::pow(1 - P, static_cast<Real>(N - I));
  if (I < 0 || I > N) return 0;
  if (P == 0) return I == 0 ? 1 : 0;
  if (P == 1) return I == N ? 1 : 0;
  const Real n = static_cast<Real>(N);
  if (I == 0) return std::exp(n * std::log1p(-P));
  if (I == N) return std::exp(n * std::log(P));
  // The saddle-point form: each logarithm of the factorials stays small, so large counts keep
  // their digits.
  const Real i = static_cast<Real>(I);
  const Real lc = StirlingRemainder(n) - StirlingRemainder(i) - StirlingRemainder(n - i) -
                  Deviance(i, n * P) - Deviance(n - i, n * (1 - P));
  return std::exp(lc) * std::sqrt(n / (2 * std::numbers::pi_v<Real> * i * (n - i)));
}

Real Binomial(int64_t N, int64_t K) {
  if (N < K || K < 0) return 0;
  if (N == K) return 1;
  return BinomialCoefficient(N, K);
}

// C(K, D) C(N - K, AN - D) / C(N, AN): one term of the hypergeometric distribution.
Real HypergeometricTerm(int64_t D, int64_t AN, int64_t K, int64_t N) {
  if (K < D || D < 0 || N - K < AN - D || AN - D < 0) return 0;
  if (N <= kExactCountLimit) return Binomial(K, D) * Binomial(N - K, AN - D) / Binomial(N, AN);
  // The same ratio written with binomial probabilities of any one success rate cancels the rate;
  // AN / N keeps all three terms near their peaks.
  const Real p = static_cast<Real>(AN) / static_cast<Real>(N);
  return BinomialTerm(K, D, p) * BinomialTerm(N - K, AN - D, p) / BinomialTerm(N, AN, p);
}

Real PoissonTerm(int64_t K, Real AMean) {
  if (K <= kExactCountLimit) {
    const Real term = std::exp(-AMean) * std::pow(AMean, static_cast<Real>(K)) / Factorial(K);
    if (std::isfinite(term)) return term;  // else a large mean overflowed its power: use logarithms
  }
  if (AMean == 0) return K == 0 ? 1 : 0;
  const Real k = static_cast<Real>(K);
  return std::exp(-StirlingRemainder(k) - Deviance(k, AMean)) / std::sqrt(2 * std::numbers::pi_v<Real> * k);
}

Real GammaDistribution(bool ACumulative, Real ABeta, Real AAlpha, Real X) {
  if (X == 0) return 0;
  if (ACumulative) return IncompleteGamma(AAlpha, X / ABeta);
  return std::exp(-LogGamma(AAlpha) - AAlpha * std::log(ABeta) + (AAlpha - 1) * std::log(X) - X / ABeta);
}

// x with Q(AAlpha, x) = AUpper: the solver, checked against the function it inverts. Where it
// misses (a target in the far upper tail, where its interval steps degenerate) the quantile is
// found again by bisection on the function, geometric once the bracket is away from 0.
Real GammaComplementInverse(Real AUpper, Real AAlpha) {
  TdxGammaInvSolver solver;
  const Real x = solver.Solve(AUpper, AAlpha);
  const bool lowerSide = AUpper > 0.5L;    // compare the smaller of the two tails: it has the digits
  const auto aboveTarget = [&](Real AX) {  // Q(AX) >= AUpper: AX lies at or below the quantile
    return lowerSide ? IncompleteGamma(AAlpha, AX) <= 1 - AUpper
                     : IncompleteGammaComplement(AAlpha, AX) >= AUpper;
  };
  if (std::isfinite(x) && x > 0) {
    const Real check =
        lowerSide ? IncompleteGamma(AAlpha, x) - (1 - AUpper) : IncompleteGammaComplement(AAlpha, x) - AUpper;
    if (std::fabs(check) <= 1e-12L * (lowerSide ? 1 - AUpper : AUpper)) return x;
  }
  Real low = 0;
  Real high = std::max<Real>(1, AAlpha);
  for (int32_t pass = 0; pass < 20000 && aboveTarget(high); ++pass) {
    low = high;
    high *= 2;
    if (!std::isfinite(high)) return high;
  }
  for (int32_t pass = 0; pass < 2000 && high - low > 1e-18L * high; ++pass) {
    const Real middle = low > 0 ? std::sqrt(low * high) : high / 2;
    if (aboveTarget(middle))
      low = middle;
    else
      high = middle;
  }
  return (low + high) / 2;
}

Real GammaInverse(Real ABeta, Real AAlpha, Real P) {
  // A probability too small to change 1 - P has the quantile 0 to within the precision of the
  // arithmetic; the solver would start from the normal quantile of 1, which does not exist.
  if (P == 0 || 1 - P == 1) return 0;
  return ABeta * GammaComplementInverse(1 - P, AAlpha);
}

Real ChiSquareDistribution(Real K, bool ACumulative, Real X) {
  const Real value = GammaDistribution(ACumulative, 1, K / 2, X / 2);
  return ACumulative ? value : value / 2;
}

Real ExponentialDistribution(bool ACumulative, Real ALambda, Real X) {
  const Real c = std::exp(-ALambda * X);
  return ACumulative ? 1 - c : ALambda * c;
}

bool Fail(TdxSpreadSheetFormulaResult& Sender, EC ACode = EC::ecNUM) {
  Sender.SetError(ACode);
  return false;
}

// Reads the first ACount arguments as numbers.
template <size_t N>
bool ReadAll(TdxSpreadSheetFormulaResult& Sender, TParams AParams, Real (&AValues)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (!ReadNumber(Sender, AParams, static_cast<int32_t>(i), AValues[i])) return false;
  return true;
}

int64_t Truncated(Real AValue) {
  // Counts beyond this are far past anything the functions can sum or multiply.
  constexpr Real kLimit = 9.0e18L;
  return static_cast<int64_t>(std::clamp(std::trunc(AValue), -kLimit, kLimit));
}

void fnBeta_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  Real a = 0;
  Real b = 1;
  if (!ReadAll(Sender, AParams, v) || !ReadNumberDef(Sender, AParams, 4, 0, a) ||
      !ReadNumberDef(Sender, AParams, 5, 1, b))
    return;
  const Real x = v[0];
  if (v[1] <= 0 || v[2] <= 0 || x < a || x > b || a == b) return void(Fail(Sender));
  PushResult(Sender, BetaDistribution(v[3] != 0, x, v[1], v[2], a, b));
}

void fnBeta_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  Real a = 0;
  Real b = 1;
  if (!ReadAll(Sender, AParams, v) || !ReadNumberDef(Sender, AParams, 3, 0, a) ||
      !ReadNumberDef(Sender, AParams, 4, 1, b))
    return;
  const Real p = v[0];
  if (v[1] <= 0 || v[2] <= 0 || p <= 0 || p >= 1 || a >= b) return void(Fail(Sender));
  PushResult(Sender, a + BetaInverse(p, v[1], v[2]) * (b - a));
}

void fnBinom_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real s = v[0];
  const Real n = v[1];
  const Real p = v[2];
  if (s < 0 || s > n || p < 0 || p > 1) return void(Fail(Sender));
  const int64_t nt = Truncated(n);
  const int64_t st = Truncated(s);
  PushResult(Sender, v[3] != 0 ? BinomialCumulative(nt, st, p) : BinomialTerm(nt, st, p));
}

void fnBinom_Dist_Range(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  Real s2 = v[2];
  if (!ReadNumberDef(Sender, AParams, 3, v[2], s2)) return;
  const Real n = v[0];
  const Real p = v[1];
  const Real s = v[2];
  if (n < 0 || p < 0 || p > 1 || s < 0 || s2 < 0) return void(Fail(Sender));
  const int64_t nt = Truncated(n);
  const int64_t st = Truncated(s);
  const int64_t s2t = Truncated(s2);
  if (st > nt || s2t < st || s2t > nt) return void(Fail(Sender));
  Real sum = 0;
  if (nt <= kExactCountLimit) {
    for (int64_t k = st; k <= s2t; ++k) sum += BinomialTerm(nt, k, p);
  } else if (st == s2t) {
    sum = BinomialTerm(nt, st, p);
  } else {
    sum = BinomialCumulative(nt, s2t, p) - (st > 0 ? BinomialCumulative(nt, st - 1, p) : 0);
  }
  PushResult(Sender, std::min<Real>(1, sum));
}

void fnChisq_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real x = v[0];
  const Real k = v[1];
  const bool cumulative = v[2] != 0;
  if (x < 0 || k < 1 || k > 1e10L || (!cumulative && x == 0 && k < 2)) return void(Fail(Sender));
  PushResult(Sender, ChiSquareDistribution(std::trunc(k), cumulative, x));
}

void fnChisq_Dist_Rt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  if (v[0] < 0 || v[1] < 1 || v[1] > 1e10L) return void(Fail(Sender));
  PushResult(Sender, 1 - ChiSquareDistribution(std::trunc(v[1]), true, v[0]));
}

void fnChisq_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real p = v[0];
  if (p < 0 || p >= 1 || v[1] < 1 || v[1] > 1e10L) return void(Fail(Sender));
  PushResult(Sender, 2 * GammaInverse(1, std::trunc(v[1]) / 2, p));
}

void fnChisq_Inv_Rt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real p = v[0];
  // The upper limit of the other chi-square functions applies here too: the solver is not
  // meant for more degrees of freedom.
  if (p <= 0 || p > 1 || v[1] < 1 || v[1] > 1e10L) return void(Fail(Sender));
  // The upper-tail probability goes to the solver as it is (the solver inverts the upper tail):
  // passing 1 - p to GammaInverse, which takes 1 - that again, would lose a small p entirely.
  if (p == 1) return PushResult(Sender, 0);
  PushResult(Sender, 2 * GammaComplementInverse(p, std::trunc(v[1]) / 2));
}

void fnExpon_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  if (v[0] < 0 || v[1] <= 0) return void(Fail(Sender));
  PushResult(Sender, ExponentialDistribution(v[2] != 0, v[1], v[0]));
}

void fnGamma(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real x = 0;
  if (!ReadNumber(Sender, AParams, 0, x)) return;
  if ((x < 1 && x == std::trunc(x)) || x > 171.6L || x < -172.6L) return void(Fail(Sender));
  PushResult(Sender, GammaFunction(x));
}

void fnGamma_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real x = v[0];
  const Real alpha = v[1];
  const Real beta = v[2];
  const bool cumulative = v[3] != 0;
  if (x < 0 || alpha <= 0 || beta <= 0 || (!cumulative && x == 0 && alpha <= 1)) return void(Fail(Sender));
  PushResult(Sender, GammaDistribution(cumulative, beta, alpha, x));
}

void fnGamma_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real p = v[0];
  // The same limit as the chi-square functions (alpha = k / 2): beyond it the series of the
  // incomplete gamma function no longer converges within its bounded number of passes.
  if (v[1] <= 0 || v[2] <= 0 || p < 0 || p >= 1 || v[1] > 5e9L) return void(Fail(Sender));
  PushResult(Sender, GammaInverse(v[2], v[1], p));
}

void fnGammaLn(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real x = 0;
  if (!ReadNumber(Sender, AParams, 0, x)) return;
  if (x <= 0) return void(Fail(Sender));
  PushResult(Sender, LogGamma(x));
}

void fnGauss(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real z = 0;
  if (!ReadNumber(Sender, AParams, 0, z)) return;
  if (z <= -9) return PushResult(Sender, -0.5L);
  if (z >= 9) return PushResult(Sender, 0.5L);
  PushResult(Sender, NormalCdf(z) - 0.5L);
}

void fnHypGeom_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadAll(Sender, AParams, v)) return;
  if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] <= 0) return void(Fail(Sender));
  Real cumulative = 0;
  if (!ReadNumberDef(Sender, AParams, 4, 0, cumulative)) return;
  if (!CheckHypergeometricArguments(Sender, v[0], v[1], v[2], v[3])) return;
  Real result = 0;
  if (!HypergeometricDistribution(Truncated(v[0]), Truncated(v[1]), Truncated(v[2]), Truncated(v[3]),
                                  cumulative != 0, result))
    return void(Fail(Sender));
  PushResult(Sender, result);
}

void fnNorm_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real sigma = v[2];
  if (sigma <= 0) return void(Fail(Sender));
  const Real d = (v[0] - v[1]) / sigma;
  PushResult(Sender, v[3] != 0 ? NormalCdf(d) : NormalDensity(d) / sigma);
}

void fnNorm_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real p = v[0];
  if (p <= 0 || p >= 1 || v[2] <= 0) return void(Fail(Sender));
  PushResult(Sender, v[1] + v[2] * InverseNormal(p));
}

void fnNorm_S_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  PushResult(Sender, v[1] != 0 ? NormalCdf(v[0]) : NormalDensity(v[0]));
}

void fnNorm_S_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real p = 0;
  if (!ReadNumber(Sender, AParams, 0, p)) return;
  if (p <= 0 || p >= 1) return void(Fail(Sender));
  PushResult(Sender, InverseNormal(p));
}

void fnPermut(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real n = v[0];
  const Real k = v[1];
  if (n <= 0 || k < 0 || n < k) return void(Fail(Sender));
  const Real nt = std::trunc(n);
  const Real kt = std::trunc(k);
  Real product = 1;
  // The product leaves the range of the arithmetic long before a large count is done.
  // The factors are counted rather than stepped through: beyond 2^64 adding 1 to a factor would
  // not change it.
  for (Real j = 0; j < kt && std::isfinite(product); j += 1)
    product = std::trunc(product * (nt - kt + 1 + j));
  PushResult(Sender, product);
}

void fnPoisson_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real mean = v[1];
  if (v[0] < 0 || mean < 0) return void(Fail(Sender));
  const int64_t x = Truncated(v[0]);
  if (v[2] == 0) return PushResult(Sender, PoissonTerm(x, mean));
  if (x > kExactCountLimit)
    return PushResult(Sender, mean == 0 ? 1 : IncompleteGammaComplement(x + 1.0L, mean));
  Real sum = 0;
  for (int64_t i = 0; i <= x; ++i) sum += PoissonTerm(i, mean);
  PushResult(Sender, sum);
}

void fnStandardize(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  if (v[2] <= 0) return void(Fail(Sender));
  PushResult(Sender, (v[0] - v[1]) / v[2]);
}

void fnT_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real k = v[1];
  const bool cumulative = v[2] != 0;
  if (k > 1e10L) return void(Fail(Sender));
  if (k < 1) return void(Fail(Sender, cumulative ? EC::ecNUM : EC::ecDivByZero));
  const Real kt = std::trunc(k);
  PushResult(Sender, cumulative ? StudentT(static_cast<int64_t>(kt), v[0]) : StudentTDensity(kt, v[0]));
}

void fnT_Dist_2T(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  if (v[0] < 0 || v[1] < 1 || v[1] > 1e10L) return void(Fail(Sender));
  PushResult(Sender, 2 * (1 - StudentT(Truncated(v[1]), v[0])));
}

void fnT_Dist_Rt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  if (v[1] < 1 || v[1] > 1e10L) return void(Fail(Sender));
  PushResult(Sender, 1 - StudentT(Truncated(v[1]), v[0]));
}

void fnT_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real p = v[0];
  const Real k = v[1];
  if (p == 0 && k == 1) return void(Fail(Sender, EC::ecDivByZero));
  if (p <= 0 || p >= 1 || k < 1 || k > 1e10L) return void(Fail(Sender));
  PushResult(Sender, InverseStudentT(Truncated(k), p));
}

void fnT_Inv_2T(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real p = v[0];
  const Real k = v[1];
  if (p == 0 && k == 1) return void(Fail(Sender, EC::ecDivByZero));
  if (p <= 0 || p >= 2 || k < 1 || k > 1e10L) return void(Fail(Sender));
  PushResult(Sender, -InverseStudentT(Truncated(k), p / 2));
}

void fnWeibull_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real x = v[0];
  const Real alpha = v[1];
  const Real beta = v[2];
  const bool cumulative = v[3] != 0;
  if (x < 0 || alpha <= 0 || beta <= 0) return void(Fail(Sender));
  if (alpha == 1) return PushResult(Sender, ExponentialDistribution(cumulative, 1 / beta, x));
  const Real t = std::exp(-std::pow(x / beta, alpha));
  PushResult(Sender, cumulative ? 1 - t : alpha / std::pow(beta, alpha) * std::pow(x, alpha - 1) * t);
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"BETA.DIST", fnBeta_Dist},
    {u"BETA.INV", fnBeta_Inv},
    {u"BINOM.DIST", fnBinom_Dist},
    {u"BINOM.DIST.RANGE", fnBinom_Dist_Range},
    {u"CHISQ.DIST", fnChisq_Dist},
    {u"CHISQ.DIST.RT", fnChisq_Dist_Rt},
    {u"CHISQ.INV", fnChisq_Inv},
    {u"CHISQ.INV.RT", fnChisq_Inv_Rt},
    {u"EXPON.DIST", fnExpon_Dist},
    {u"GAMMA", fnGamma},
    {u"GAMMA.DIST", fnGamma_Dist},
    {u"GAMMA.INV", fnGamma_Inv},
    {u"GAMMALN", fnGammaLn},
    {u"GAMMALN.PRECISE", fnGammaLn},
    {u"GAUSS", fnGauss},
    {u"HYPGEOM.DIST", fnHypGeom_Dist},
    {u"NORM.DIST", fnNorm_Dist},
    {u"NORM.INV", fnNorm_Inv},
    {u"NORM.S.DIST", fnNorm_S_Dist},
    {u"NORM.S.INV", fnNorm_S_Inv},
    {u"PERMUT", fnPermut},
    {u"POISSON.DIST", fnPoisson_Dist},
    {u"STANDARDIZE", fnStandardize},
    {u"T.DIST", fnT_Dist},
    {u"T.DIST.2T", fnT_Dist_2T},
    {u"T.DIST.RT", fnT_Dist_Rt},
    {u"T.INV", fnT_Inv},
    {u"T.INV.2T", fnT_Inv_2T},
    {u"WEIBULL.DIST", fnWeibull_Dist},
};

}  // namespace

// x with I_x(AAlpha, ABeta) = P: the solver, checked against the function it inverts, and where
// it misses (very small probabilities with a large first shape) bisection on the function.
Real BetaInverse(Real P, Real AAlpha, Real ABeta) {
  TdxBetaInvSolver solver;
  const Real x = solver.Solve(P, AAlpha, ABeta);
  if (std::isfinite(x) &&
      std::fabs(IncompleteBeta(AAlpha, ABeta, x) - P) <= 1e-12L * std::min<Real>(P, 1 - P))
    return x;
  Real low = 0;
  Real high = 1;
  for (int32_t pass = 0; pass < 20000 && high - low > 1e-19L * high; ++pass) {
    // Halve towards 0 until the bracket leaves it, then narrow geometrically while the ends
    // differ by orders of magnitude, arithmetically once they are close.
    if (low == 0 && high < 1e-330L) return 0;  // below the smallest double
    const Real middle = low == 0 ? high / 2 : low < high / 2 ? std::sqrt(low * high) : (low + high) / 2;
    if (middle <= low || middle >= high) break;
    if (IncompleteBeta(AAlpha, ABeta, middle) < P)
      low = middle;
    else
      high = middle;
  }
  return (low + high) / 2;
}

// P(X <= S) of the binomial distribution.
Real BinomialCumulative(int64_t N, int64_t S, Real P) {
  if (S >= N) return 1;
  if (N <= kExactCountLimit) {
    Real sum = 0;
    for (int64_t i = 0; i <= S; ++i) sum += BinomialTerm(N, i, P);
    return sum;
  }
  if (P == 0) return 1;
  if (P == 1) return 0;
  return IncompleteBeta(static_cast<Real>(N - S), static_cast<Real>(S) + 1, 1 - P);
}

bool CheckHypergeometricArguments(TdxSpreadSheetFormulaResult& Sender, Real& S, Real& N, Real& K,
                                  Real& APopulation) {
  S = std::trunc(S);
  N = std::trunc(N);
  K = std::trunc(K);
  APopulation = std::trunc(APopulation);
  if (K > APopulation || N > APopulation) return Fail(Sender);
  return true;
}

bool HypergeometricDistribution(int64_t S, int64_t N, int64_t K, int64_t APopulation, bool ACumulative,
                                Real& AResult) {
  if (ACumulative) {
    if (S >= K) {
      AResult = 1;
      return true;
    }
    const int64_t first = std::max<int64_t>(0, N + K - APopulation);
    if (S - first > kMaxSumTerms) return false;
    // The terms below the support are 0; from its first term on each follows from the one before.
    Real term = HypergeometricTerm(first, N, K, APopulation);
    Real sum = 0;
    for (int64_t d = first; d <= S && d <= std::min(N, K); ++d) {
      // Far below the mean the terms underflow or keep too few digits to carry the chain; they
      // are taken from their logarithms until they are of normal size.
      if (term < 1e-300L) term = HypergeometricTerm(d, N, K, APopulation);
      sum += term;
      term *= static_cast<Real>(K - d) * static_cast<Real>(N - d) /
              (static_cast<Real>(d + 1) * static_cast<Real>(APopulation - K - N + d + 1));
    }
    AResult = std::min<Real>(1, sum);
    return true;
  }
  if (S > std::min(N, K) || S < std::max<int64_t>(0, N + K - APopulation) || N == 0 || K == 0) {
    AResult = 0;
    return true;
  }
  AResult = HypergeometricTerm(S, N, K, APopulation);
  return true;
}

}  // namespace dxDistributions

TdxSpreadSheetFunction dxSpreadSheetFindDistributionFunctionProc(StringView AName) {
  for (const dxDistributions::TProcEntry& entry : dxDistributions::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
