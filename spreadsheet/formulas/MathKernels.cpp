/*
 * Evaluates factorials, the gamma and beta functions, the normal, Student's t, incomplete gamma
 * and incomplete beta distributions, and several of their inverses. LogGamma carries the gamma and
 * beta side: the incomplete functions multiply a factor built from it by a power series or a
 * continued fraction, chosen by where the argument lies. The two solver classes are state machines
 * in which Solve sets up a bracket and a first estimate, and each phase method narrows the bracket
 * held in the shared members and sets State to name the next phase. Quantiles of Student's t go
 * through the beta solver, are checked against StudentT, and are found again by bisection when the
 * check fails.
 */
#include "spreadsheet/formulas/MathKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxMathKernels {

namespace {

// 2^-53, half the spacing of doubles just above 1. It serves as the relative size below which a
// term or a step no longer counts.
constexpr Real MACHEP = 1.11022302462515654042e-16L;
// Stands in for 1 where a result from the upper end must stay strictly below 1.
constexpr Real ONE_MINUS_MACHEP = 1.0L - 1.11022302462515654042e-16L;
// MAXLOG is the logarithm of the largest double. Together with MINLOG it decides when a product
// may be formed directly and when it has to be summed as logarithms first.
constexpr Real MAXLOG = 709.78271289338399674L;
// Below this exponent exp gives 0 in double precision, so the kernels return 0 or stop there.
constexpr Real MINLOG = -745.1332191019412076L;
// The gamma function of a larger argument exceeds the double range.
constexpr Real MAXGAM = 171.624376956302725L;
// BIG is 2^52 and BIGINV is 2^-52. Scaling by a power of two changes only the exponent, so the
// continued fractions lose no digits when they rescale.
constexpr Real BIG = 4503599627370496.0L;
constexpr Real BIGINV = 2.22044604925031308085e-16L;
constexpr Real LN_SQRT_2PI = 0.91893853320467274175L;
constexpr Real INV_SQRT_2PI = 0.3989422804014326779L;
constexpr Real SQRT_2PI = 2.5066282746310005025L;
constexpr Real PI = std::numbers::pi_v<Real>;

// Every loop of the kernels stops after this many passes at the latest, whatever its test says:
// an argument that is not a number must not keep a calculation busy.
constexpr int32_t kMaxPasses = 100000;

// The bound is inclusive, and a NaN gives false.
bool IsZero(Real AValue, Real AEpsilon) { return std::fabs(AValue) <= AEpsilon; }

// Horner's scheme with the highest power first: {a, b, c} with degree 2 gives (a * x + b) * x + c.
// The array must hold ADegree + 1 entries.
Real Polynomial(Real AX, const Real* ACoefficients, int32_t ADegree) {
  Real result = ACoefficients[0];
  for (int32_t i = 1; i <= ADegree; ++i) result = result * AX + ACoefficients[i];
  return result;
}

// The coefficients of the rational approximations of the inverse normal distribution. The
// denominators carry their leading 1.
constexpr Real P0[5] = {-5.99633501014107895267E1L, 9.80010754185999661536E1L, -5.66762857469070293439E1L,
                        1.39312609387279679503E1L, -1.23916583867381258016E0L};
// Nine entries mean degree 8. The degrees passed in InverseNormal must follow the array lengths: 4
// for P0, 8 for the others.
constexpr Real Q0[9] = {1.0L,
                        1.95448858338141759834E0L,
                        4.67627912898881538453E0L,
                        8.63602421390890590575E1L,
                        -2.25462687854119370527E2L,
                        2.00260212380060660359E2L,
                        -8.20372256168333339912E1L,
                        1.59056225126211695515E1L,
                        -1.18331621121330003142E0L};
constexpr Real P1[9] = {
    4.05544892305962419923E0L,   3.15251094599893866154E1L,   5.71628192246421288162E1L,
    4.40805073893200834700E1L,   1.46849561928858024014E1L,   2.18663306850790267539E0L,
    -1.40256079171354495875E-1L, -3.50424626827848203418E-2L, -8.57456785154685413611E-4L};
constexpr Real Q1[9] = {1.0L,
                        1.57799883256466749731E1L,
                        4.53907635128879210584E1L,
                        4.13172038254672030440E1L,
                        1.50425385692907503408E1L,
                        2.50464946208309415979E0L,
                        -1.42182922854787788574E-1L,
                        -3.80806407691578277194E-2L,
                        -9.33259480895457427372E-4L};
constexpr Real P2[9] = {3.23774891776946035970E0L,  6.91522889068984211695E0L,  3.93881025292474443415E0L,
                        1.33303460815807542389E0L,  2.01485389549179081538E-1L, 1.23716634817820021358E-2L,
                        3.01581553508235416007E-4L, 2.65806974686737550832E-6L, 6.23974539184983293730E-9L};
constexpr Real Q2[9] = {1.0L,
                        6.02427039364742014255E0L,
                        3.67983563856160859403E0L,
                        1.37702099489081330271E0L,
                        2.16236993594496635890E-1L,
                        1.34204006088543189037E-2L,
                        3.28014464682127739104E-4L,
                        2.89247864745380683936E-6L,
                        6.79019408009981274425E-9L};

// B(2j) / (2j (2j - 1)) for j = 1..20: the coefficients of the Stirling series.
constexpr Real kStirling[20] = {
    1.0L / 12,
    -1.0L / 360,
    1.0L / 1260,
    -1.0L / 1680,
    1.0L / 1188,
    -691.0L / 360360,
    1.0L / 156,
    -3617.0L / 122400,
    43867.0L / 244188,
    -174611.0L / 125400,
    854513.0L / 63756,
    -236364091.0L / 1506960,
    8553103.0L / 3900,
    -23749461029.0L / 657720,
    8615841276005.0L / 12460140,
    -7709321041217.0L / 505920,
    2577687858367.0L / 6732,
    -26315271553053477373.0L / 2418179400,
    2929993913841559.0L / 8436,
    -261082718496449122051.0L / 21106800,
};

// Phi at the integers 0..9, as the normal distribution starts its integration from them.
constexpr Real kNormalCdfAtIntegers[10] = {0.5L,
                                           0.841344746068543L,
                                           0.977249868051821L,
                                           0.99865010196837L,
                                           0.999968328758167L,
                                           0.999999713348428L,
                                           0.999999999013412L,
                                           0.99999999999872L,
                                           0.999999999999999L,
                                           1.0L};

// Sums 1 + X/(A+1) + X^2/((A+1)(A+2)) + ... and divides by A. The terms shrink from the start when
// X <= A, which is why callers send larger X to the fraction. For A = 1, X = 1 the sum is e - 1,
// and times the factor 1/e this gives 1 - 1/e = 0.632.
Real IncompleteGammaSeries(Real A, Real X) {
  Real r = A;
  Real c = 1;
  Real s = 1;
  for (int32_t pass = 0; pass < kMaxPasses; ++pass) {
    r += 1;
    c *= X / r;
    s += c;
    // Written as a negated comparison so that a NaN ends the loop as well.
    if (!(c / s > 1e-15L)) break;
  }
  return s / A;
}

// Continued fraction for the upper tail. pkm1/qkm1 and pkm2/qkm2 are the last two convergents, and
// each pass builds the next from both. With A = 1 the starting value (X+1)/((X+1)X) = 1/X is
// already exact.
Real IncompleteGammaFraction(Real A, Real X) {
  Real y = 1 - A;
  Real z = X + y + 1;
  Real c = 0;
  Real pkm2 = 1;
  Real qkm2 = X;
  Real pkm1 = X + 1;
  Real qkm1 = z * X;
  Real ans = pkm1 / qkm1;
  Real t = 1;
  for (int32_t pass = 0; pass < kMaxPasses && t > 1e-15L; ++pass) {
    c += 1;
    y += 1;
    z += 2;
    const Real yc = y * c;
    const Real pk = pkm1 * z - pkm2 * yc;
    const Real qk = qkm1 * z - qkm2 * yc;
    // With a denominator this close to 0 the quotient is useless, so the last good ans and t stay
    // and the recurrence simply moves on.
    if (std::fabs(qk) > 1e-15L) {
      t = std::fabs((ans * qk - pk) / pk);
      ans = pk / qk;
    }
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    // All four values shrink by the same factor, which leaves every quotient unchanged and keeps
    // the growing recurrence from overflowing.
    if (std::fabs(pk) > BIG) {
      pkm2 *= BIGINV;
      pkm1 *= BIGINV;
      qkm2 *= BIGINV;
      qkm1 *= BIGINV;
    }
  }
  return ans;
}

// X^A * e^-X / G(A), summed as logarithms because the separate factors can overflow while their
// product is ordinary. At X = 0 with positive A it becomes exp(-infinity) = 0.
Real IncompleteGammaFactor(Real A, Real X) { return std::exp(A * std::log(X) - X - LogGamma(A)); }

// Power series in X, with the n = 1 term in v and the n = 0 term 1/A added last. For a whole
// number B the factor n - B reaches 0 and the series ends by itself. With B = 1 only 1/A remains:
// A = 2, X = 0.5 gives 1/2 * 2 * 0.25 = 0.25.
Real IncompleteBetaPowerSeries(Real A, Real B, Real X) {
  const Real v = (1 - B) * X / (A + 1);
  Real term = v;
  Real s = 0;
  Real n = 2;
  for (int32_t pass = 0; pass < kMaxPasses && std::fabs(term) > MACHEP / A; ++pass) {
    term = X * term * (A + n - 1) * (n - B) / (n * (A + n));
    s += term;
    n += 1;
  }
  s = v + s + 1 / A;
  const Real logX = A * std::log(X);
  // The direct product is used only while the gamma values and the power fit the double range;
  // otherwise the same product is formed from logarithms.
  if (A + B < MAXGAM && std::fabs(logX) < MAXLOG) return s * InvBeta(A, B) * std::pow(X, A);
  const Real h = LogInvBeta(A, B) + logX + std::log(s);
  return h < MINLOG ? 0 : std::exp(h);
}

// The two continued fractions of the incomplete beta function: in x (AInZ false) and in
// z = x / (1 - x).
Real IncompleteBetaFraction(Real A, Real B, Real X, bool AInZ) {
  const Real z = AInZ ? X / (1 - X) : X;
  Real pkm2 = 0;
  Real qkm2 = 1;
  Real pkm1 = 1;
  Real qkm1 = 1;
  Real ans = 1;
  for (int32_t n = 0; n < 300; ++n) {
    // One pass takes two steps of the recurrence, an odd and an even coefficient, and only the
    // convergent after the second one is tested.
    const Real step1 = AInZ ? -z * (A + n) * (B - n - 1) / ((A + 2 * n) * (A + 2 * n + 1))
                            : -z * (A + n) * (A + B + n) / ((A + 2 * n) * (A + 2 * n + 1));
    Real pk = pkm1 + pkm2 * step1;
    Real qk = qkm1 + qkm2 * step1;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    const Real step2 = AInZ ? z * (n + 1) * (A + B + n) / ((A + 2 * n + 1) * (A + 2 * n + 2))
                            : z * (n + 1) * (B - n - 1) / ((A + 2 * n + 1) * (A + 2 * n + 2));
    pk = pkm1 + pkm2 * step2;
    qk = qkm1 + qkm2 * step2;
    pkm2 = pkm1;
    pkm1 = pk;
    qkm2 = qkm1;
    qkm1 = qk;
    // t stays 1 when the quotient can't be used, so a skipped update is never mistaken for
    // convergence.
    Real t = 1;
    if (std::fabs(qk) > MACHEP && std::fabs(pk / qk) > MACHEP) {
      const Real r = pk / qk;
      t = std::fabs((ans - r) / r);
      ans = r;
    }
    if (t < 3 * MACHEP) break;
    if (std::fabs(qk) + std::fabs(pk) > BIG) {
      pkm2 *= BIGINV;
      pkm1 *= BIGINV;
      qkm2 *= BIGINV;
      qkm1 *= BIGINV;
    }
    // The opposite of the rescaling above: values that become tiny are raised together before they
    // underflow.
    if (std::fabs(qk) < BIGINV || std::fabs(pk) < BIGINV) {
      pkm2 *= BIG;
      pkm1 *= BIG;
      qkm2 *= BIG;
      qkm1 *= BIG;
    }
  }
  return ans;
}

}  // namespace

// Any N below 2, negative values included, gives the empty product 1. The loop ends as soon as the
// product is infinite, so a huge N costs little.
Real Factorial(int64_t N) {
  Real result = 1;
  for (int64_t i = 2; i <= N && std::isfinite(result); ++i)
    result = std::trunc(result * static_cast<Real>(i));
  return result;
}

// Multiplies only the factors above the larger of K and N - K, then divides by the factorial of
// the smaller. For N = 5, K = 2 this is 4 * 5 / 2! = 10, and K = 3 takes the same product.
Real BinomialCoefficient(int64_t N, int64_t K) {
  if (N < K) return 0;
  if (N == K) return 1;
  const int64_t m = N - K;
  const int64_t from = K > N / 2 ? K : m;
  Real product = 1;
  for (int64_t i = from + 1; i <= N && std::isfinite(product); ++i)
    product = std::trunc(product * static_cast<Real>(i));
  return product / Factorial(K > N / 2 ? m : K);
}

// Stirling's series is accurate only for large arguments, so X is first raised to at least 7 by
// G(x+1) = x G(x), with the logarithms collected in s and taken off at the end. X = 0.5 takes
// seven passes and reaches 7.5. X must be positive for the logarithms to exist.
Real LogGamma(Real X) {
  Real s = 0;
  for (int32_t pass = 0; pass < 8 && X < 7; ++pass) {
    s += std::log(X);
    X += 1;
  }
  Real r = (X - 0.5L) * std::log(X) - X + LN_SQRT_2PI;
  Real z = X;
  Real next = r;
  // z runs through X, X^3, X^5 and so on. The series is asymptotic, so it stops once a term no
  // longer matters; next already contains that last term.
  for (const Real coefficient : kStirling) {
    next = r + coefficient / z;
    if (IsZero(next - r, 1e-15L)) break;
    r = next;
    z *= X * X;
  }
  return next - s;
}

// Arguments at or below 0 use the reflection G(x) = pi / (sin(pi x) G(1 - x)). Since 1 - X is then
// at least 1, the recursion is one level deep. For X = -0.5 the sine is -1 and G(1.5) = 0.8862,
// which gives -3.545.
Real GammaFunction(Real X) {
  if (X > 0 || std::isnan(X)) return std::exp(LogGamma(X));
  return PI / (std::sin(PI * X) * GammaFunction(1 - X));
}

// The logarithm of 1 / B(A, B). It is symmetric in A and B, so ordering them by size changes
// nothing but the method.
Real LogInvBeta(Real A, Real B) {
  const Real big = std::max(A, B);
  const Real small = std::min(A, B);
  if (big >= 1e6L && small > 0) {
    // ln G(big + small) - ln G(big) from the difference of the two Stirling series: the two
    // logarithms are each near big ln big, and subtracting them would cancel most digits.
    const auto series = [](Real AX) { return 1 / (12 * AX) - 1 / (360 * AX * AX * AX); };
    // log1p keeps the digits of a tiny small / big. Two terms of each series suffice: the next
    // one, 1 / (1260 x^5), is below 1e-33 for x >= 1e6.
    const Real ratio = (big - 0.5L) * std::log1p(small / big) + small * std::log(big + small) - small +
                       series(big + small) - series(big);
    return ratio - LogGamma(small);
  }
  return LogGamma(A + B) - LogGamma(A) - LogGamma(B);
}

Real InvBeta(Real A, Real B) { return std::exp(LogInvBeta(A, B)); }

// Evaluated in double precision, the precision every caller stores, so that a density reads as
// double arithmetic gives it (0.24197072451914337 at 1, the extended value rounds one unit lower).
Real NormalDensity(Real X) {
  const double x = static_cast<double>(X);
  return std::exp(-x * x / 2) * static_cast<double>(INV_SQRT_2PI);
}

Real NormalCdf(Real X) {
  const Real u = std::fabs(X);
  // A NaN fails the test u < 9 and would otherwise come out as probability 1.
  if (std::isnan(u)) return u;
  Real phi = 1;
  if (u < 9) {
    // Integrates from the nearest integer, so the interval is at most half a unit long. For u =
    // 1.7, k is 2 and the integral from 2 to 1.7 is negative, which corrects the table value
    // downwards. Because u < 9, k is at most 9, the last entry of the table.
    const int32_t k = static_cast<int32_t>(std::trunc(u + 0.5L));
    phi = kNormalCdfAtIntegers[k] + SimpsonIntegral(NormalDensity, k, u);
  }
  return X < 0 ? 1 - phi : phi;
}

// Composite Simpson rule that doubles the number of panels until two results agree or the panels
// get narrower than 1e-7. The limits may be in descending order, since h then carries the sign;
// NormalCdf depends on this.
Real SimpsonIntegral(Real (*AFunction)(Real), Real ALow, Real AHigh) {
  const auto sum = [&](int64_t APanels) {
    const Real h = (AHigh - ALow) / static_cast<Real>(APanels);
    Real total = 0;
    for (int64_t i = 0; i < APanels; ++i) {
      const Real a = ALow + static_cast<Real>(i) * h;
      total += h * (AFunction(a) + 4 * AFunction(a + h / 2) + AFunction(a + h)) / 6;
    }
    return total;
  };
  int64_t n = 2;
  Real previous = sum(1);
  Real current = sum(2);
  while (std::fabs(current - previous) > 1e-15L && std::fabs(AHigh - ALow) / static_cast<Real>(n) > 1e-7L) {
    n *= 2;
    previous = current;
    current = sum(n);
  }
  return current;
}

// P must lie strictly between 0 and 1. An upper-tail P is mirrored to y = 1 - P and gets its sign
// back at the end: 0.975 works with y = 0.025 and gives about 1.96, while 0.025 gives -1.96.
Real InverseNormal(Real P) {
  Real y = P;
  Real sign = -1;
  if (P > 0.8646647167633873081L) {
    y = 1 - P;
    sign = 1;
  }
  // The limits are e^-2 and 1 - e^-2. A mirrored y lies below e^-2, so this central branch sees y
  // = P and needs no sign.
  if (y > 0.1353352832366126919L) {
    const Real w = y - 0.5L;
    const Real w2 = w * w;
    return (w + w * w2 * Polynomial(w2, P0, 4) / Polynomial(w2, Q0, 8)) * SQRT_2PI;
  }
  const Real x = std::sqrt(-2 * std::log(y));
  const Real x0 = x - std::log(x) / x;
  const Real z = 1 / x;
  // The tail value is x - ln(x) / x with a rational correction in 1 / x. Each pair of polynomials
  // covers its own range of x, and the change at x = 8 corresponds to y = e^-32.
  const Real x1 = x < 8 ? z * Polynomial(z, P1, 8) / Polynomial(z, Q1, 8)
                        : z * Polynomial(z, P2, 8) / Polynomial(z, Q2, 8);
  return (x0 - x1) * sign;
}

Real IncompleteGamma(Real A, Real X) {
  // Not a number would keep the continued fraction's convergence test from ever passing.
  if (std::isnan(A) || std::isnan(X)) return A + X;
  // Each method is used where it converges well: the series up to A, the fraction for the tail
  // beyond it.
  if (X <= 1 || X <= A) return IncompleteGammaFactor(A, X) * IncompleteGammaSeries(A, X);
  return 1 - IncompleteGammaFactor(A, X) * IncompleteGammaFraction(A, X);
}

// Computes the upper tail directly when X is large, because 1 - IncompleteGamma would lose the
// digits of a small tail. The gamma solver relies on that.
Real IncompleteGammaComplement(Real A, Real X) {
  if (std::isnan(A) || std::isnan(X)) return A + X;
  if (X < 1 || X < A) return 1 - IncompleteGammaFactor(A, X) * IncompleteGammaSeries(A, X);
  return IncompleteGammaFactor(A, X) * IncompleteGammaFraction(A, X);
}

Real IncompleteBeta(Real A, Real B, Real X) {
  // The ends are exact; the series below would take the logarithm of 0 there.
  if (std::isnan(A) || std::isnan(B) || std::isnan(X)) return A + B + X;
  if (X <= 0) return 0;
  if (X >= 1) return 1;
  if (B * X <= 1 && X <= 0.95L) return IncompleteBetaPowerSeries(A, B, X);
  const Real w = 1 - X;
  bool flag = false;
  Real xc = w;
  // Beyond the mean A / (A + B) the mirrored form I_x(a, b) = 1 - I_(1-x)(b, a) is evaluated
  // instead. For A = 2, B = 3, X = 0.8 this gives I_0.2(3, 2) = 0.0272 and so 0.9728. From here on
  // X and xc always add up to 1.
  if (X > A / (A + B)) {
    flag = true;
    std::swap(A, B);
    xc = X;
    X = w;
  }
  Real t = 0;
  if (flag && B * X <= 1 && X <= 0.95L) {
    t = IncompleteBetaPowerSeries(A, B, X);
  } else {
    const Real f1 = IncompleteBetaFraction(A, B, X, false);
    const Real f2 = IncompleteBetaFraction(A, B, X, true) / xc;
    // Both fractions have the same limit but converge differently; the sign tells on which side of
    // (A - 1) / (A + B - 2) X lies, for A + B > 2, and picks one.
    const Real g = X * (A + B - 2) - (A - 1) >= 0 ? f2 : f1;
    // Every factor has to fit the double range on its own; if one does not, the logarithms are
    // added and only the total is exponentiated.
    if (A + B < MAXGAM && std::fabs(B * std::log(xc)) < MAXLOG && std::fabs(A * std::log(X)) < MAXLOG) {
      t = g * std::pow(xc, B) * std::pow(X, A) * InvBeta(A, B) / A;
    } else {
      const Real s = A * std::log(X) + B * std::log(xc) + LogInvBeta(A, B) + std::log(g / A);
      t = s < MINLOG ? 0 : std::exp(s);
    }
  }
  // Undoes the mirroring. A tail too small to show in 1 - t still gives a value below 1.
  if (flag) return t <= MACHEP ? ONE_MINUS_MACHEP : 1 - t;
  return t;
}

// --- inverse of the incomplete beta function -------------------------------------------------

// The tests for the lower end compare with 0 itself, not with the machine epsilon: quantiles far
// below 1e-16 (the lower tail of Student's t with few degrees of freedom) are ordinary results.

void TdxBetaInvSolver::Reflect() {
  // x solves I_x(a, b) = p exactly when 1 - x solves I_(1-x)(b, a) = 1 - p. The target is taken
  // from Probability again, so repeated reflections add no rounding. The caller must renew x,
  // BetaDist and the bracket itself.
  ResultFlag = !ResultFlag;
  std::swap(CurrentAlpha, CurrentBeta);
  BeginY = ResultFlag ? 1 - Probability : Probability;
}

void TdxBetaInvSolver::Main() {
  using S = TdxBetaInvSolveState;
  // With both parameters above 1 a transformed normal quantile gives the first estimate. A
  // probability above 0.5 is solved mirrored, so the target BeginY is at most 0.5 and yp is not
  // negative.
  if (Alpha > 1 && Beta > 1) {
    Real yp = -InverseNormal(Probability);
    if (Probability > 0.5L) {
      ResultFlag = true;
      CurrentAlpha = Beta;
      CurrentBeta = Alpha;
      BeginY = 1 - Probability;
      yp = -yp;
    } else {
      CurrentAlpha = Alpha;
      CurrentBeta = Beta;
      BeginY = Probability;
    }
    DichotomyThreshhold = 1e-4L;
    const Real a = CurrentAlpha;
    const Real b = CurrentBeta;
    // GammaLn is only scratch space here; the Newton phase needs LogInvBeta in it and gets that in
    // bissNewtonIterationsInit.
    GammaLn = (yp * yp - 3) / 6;
    const Real w = 2 / (1 / (2 * a - 1) + 1 / (2 * b - 1));
    const Real d = 2 * yp * std::sqrt(w + GammaLn) / w -
                   (1 / (2 * b - 1) - 1 / (2 * a - 1)) * (GammaLn + 5.0L / 6 - 2 / (3 * w));
    if (d < MINLOG) {
      PreResult = 0;
      State = S::bissReady;
      return;
    }
    PreResult = a / (a + b * std::exp(d));
    BetaDist = IncompleteBeta(a, b, PreResult);
    // An estimate within 20 percent of the target probability is good enough for Newton; anything
    // worse is bracketed first.
    State = std::fabs((BetaDist - BeginY) / BeginY) < 0.2L ? S::bissNewtonIterationsInit
                                                           : S::bissIntervalHalvingInit;
    return;
  }
  // Otherwise the search starts at the mean a / (a + b) and always bisects first, to a tighter
  // threshold.
  DichotomyThreshhold = 1e-6L;
  CurrentAlpha = Alpha;
  CurrentBeta = Beta;
  BeginY = Probability;
  PreResult = CurrentAlpha / (CurrentAlpha + CurrentBeta);
  BetaDist = IncompleteBeta(CurrentAlpha, CurrentBeta, PreResult);
  State = S::bissIntervalHalvingInit;
}

void TdxBetaInvSolver::IntervalHalvingCycle() {
  using S = TdxBetaInvSolveState;
  if (IterationCount >= 100) {
    State = S::bissIntervalHalvingCycleBreak;
    return;
  }
  // BeginX and EndX bracket the solution. EndY is the function value at BeginX, CurrentY the value
  // at EndX, and BeginY the target itself.
  Real& x = PreResult;
  Real& y = BetaDist;
  // The first pass works with the x and y already held; later ones place x at the fraction
  // Dichotomy of the bracket.
  if (IterationCount > 0) {
    x = BeginX + Dichotomy * (EndX - BeginX);
    if (IsZero(x - 1, MACHEP)) x = ONE_MINUS_MACHEP;
    // x can underflow to 0 when the fraction is tiny. The midpoint gets one more try, and if that
    // is 0 too, the answer is 0.
    if (x == 0) {
      Dichotomy = 0.5L;
      x = BeginX + 0.5L * (EndX - BeginX);
      if (x == 0) {
        State = S::bissReady;
        return;
      }
    }
    y = IncompleteBeta(CurrentAlpha, CurrentBeta, x);
    if (std::fabs((EndX - BeginX) / (EndX + BeginX)) < DichotomyThreshhold ||
        std::fabs((y - BeginY) / BeginY) < DichotomyThreshhold) {
      State = S::bissNewtonIterationsInit;
      return;
    }
  }
  if (y < BeginY) {
    BeginX = x;
    EndY = y;
    // DichotomyRegularity counts moves of the same end in a row, positive for the lower end. A
    // change of side returns to the midpoint, while a longer run pushes the fraction ever closer
    // to the end that stays put: 0.75 becomes 1 - 0.25^2 = 0.9375.
    if (DichotomyRegularity < 0) {
      Dichotomy = 0.5L;
      DichotomyRegularity = 0;
    } else if (DichotomyRegularity > 3) {
      Dichotomy = 1 - (1 - Dichotomy) * (1 - Dichotomy);
    } else if (DichotomyRegularity > 1) {
      Dichotomy = 0.5L * Dichotomy + 0.5L;
    } else {
      // Linear interpolation, as EndY was just set to y: target 0.3 with values 0.1 and 0.9 gives
      // 0.2 / 0.8 = 0.25.
      Dichotomy = (BeginY - y) / (CurrentY - EndY);
    }
    ++DichotomyRegularity;
    // Close to 1 the digits of 1 - x are lost, so the problem is mirrored to lie near 0 and
    // bracketed again from the full range.
    if (BeginX > 0.75L) {
      Reflect();
      x = 1 - x;
      y = IncompleteBeta(CurrentAlpha, CurrentBeta, x);
      BeginX = 0;
      EndY = 0;
      EndX = 1;
      CurrentY = 1;
      State = S::bissIntervalHalvingInit;
      return;
    }
  } else {
    EndX = x;
    // In a mirrored problem an x this small means a result next to 1, so Solve returns
    // ONE_MINUS_MACHEP. Unmirrored, a tiny x is a genuine quantile and the search goes on.
    if (ResultFlag && EndX < MACHEP) {
      x = 0;
      State = S::bissReady;
      return;
    }
    CurrentY = y;
    if (DichotomyRegularity > 0) {
      Dichotomy = 0.5L;
      DichotomyRegularity = 0;
    } else if (DichotomyRegularity < -3) {
      Dichotomy = Dichotomy * Dichotomy;
    } else if (DichotomyRegularity < -1) {
      Dichotomy = 0.5L * Dichotomy;
    } else {
      Dichotomy = (y - BeginY) / (CurrentY - EndY);
    }
    --DichotomyRegularity;
  }
  ++IterationCount;
}

void TdxBetaInvSolver::NewtonIterationsCycle() {
  using S = TdxBetaInvSolveState;
  if (IterationCount > 7) {
    State = S::bissNewtonIterationsCycleBreak;
    return;
  }
  Real& x = PreResult;
  Real& y = BetaDist;
  const Real a = CurrentAlpha;
  const Real b = CurrentBeta;
  if (IterationCount > 0) y = IncompleteBeta(a, b, x);
  // A value outside those of the bracket ends comes from rounding or a bad step, so x returns to
  // the nearer end. Otherwise the point tightens the bracket.
  if (y < EndY) {
    x = BeginX;
    y = EndY;
  } else if (y > CurrentY) {
    x = EndX;
    y = CurrentY;
  } else if (y < BeginY) {
    BeginX = x;
    EndY = y;
  } else {
    EndX = x;
    CurrentY = y;
  }
  // The logarithms of x and 1 - x below need x strictly inside (0, 1).
  if (IsZero(x - 1, MACHEP) || x == 0) {
    State = S::bissNewtonIterationsCycleBreak;
    return;
  }
  // The logarithm of the beta density, which is the derivative Newton divides by. If it
  // underflows, x is accepted as it is; if it overflows, the search goes back to halving.
  Real d = (a - 1) * std::log(x) + (b - 1) * std::log(1 - x) + GammaLn;
  if (d < MINLOG) {
    State = S::bissReady;
    return;
  }
  if (d > MAXLOG || std::isnan(d)) {
    State = S::bissNewtonIterationsCycleBreak;
    return;
  }
  d = (y - BeginY) / std::exp(d);
  CurrentX = x - d;
  // A step that leaves the bracket is replaced by a point between the old x and the end it
  // crossed. With the bracket 0 to 1 and x = 0.2, r is 0.2 and the new x is 0.02. The upper end is
  // treated the same way.
  if (CurrentX <= BeginX) {
    const Real r = (x - BeginX) / (EndX - BeginX);
    CurrentX = BeginX + 0.5L * r * (x - BeginX);
    if (CurrentX <= 0) {
      State = S::bissNewtonIterationsCycleBreak;
      return;
    }
  }
  if (CurrentX >= EndX) {
    const Real r = (EndX - x) / (EndX - BeginX);
    CurrentX = EndX - 0.5L * r * (EndX - x);
    if (CurrentX >= 1) {
      State = S::bissNewtonIterationsCycleBreak;
      return;
    }
  }
  x = CurrentX;
  if (std::fabs(d / x) < 128 * MACHEP) {
    State = S::bissReady;
    return;
  }
  ++IterationCount;
}

// BeginX, EndY, ResultFlag and NewtonFlag are not set here and keep what the object already holds,
// so use a new solver for each quantile, as InverseStudentTBySolver does.
Real TdxBetaInvSolver::Solve(Real AProbability, Real AAlpha, Real ABeta) {
  using S = TdxBetaInvSolveState;
  Probability = AProbability;
  Alpha = AAlpha;
  Beta = ABeta;
  EndX = 1;
  CurrentY = 1;
  State = S::bissMain;
  // The phases fall back on each other a bounded number of times; the step cap only guards
  // against arguments that are not numbers.
  for (int32_t step = 0; step < kMaxPasses && State != S::bissReady; ++step) {
    switch (State) {
      case S::bissMain:
        Main();
        break;
      case S::bissIntervalHalvingInit:
        DichotomyRegularity = 0;
        Dichotomy = 0.5L;
        IterationCount = 0;
        State = S::bissIntervalHalvingCycle;
        break;
      case S::bissIntervalHalvingCycle:
        IntervalHalvingCycle();
        break;
      case S::bissIntervalHalvingCycleBreak:
        if (BeginX >= 1) {
          PreResult = ONE_MINUS_MACHEP;
          State = S::bissReady;
        } else if (PreResult <= 0) {
          PreResult = 0;
          State = S::bissReady;
        } else {
          State = S::bissNewtonIterationsInit;
        }
        break;
      case S::bissNewtonIterationsInit:
        // Newton runs once per solver. Arriving here again means that the halving after a failed
        // Newton run has finished, and its x is the answer.
        if (NewtonFlag) {
          State = S::bissReady;
        } else {
          NewtonFlag = true;
          GammaLn = LogInvBeta(CurrentAlpha, CurrentBeta);
          IterationCount = 0;
          State = S::bissNewtonIterationsCycle;
        }
        break;
      case S::bissNewtonIterationsCycle:
        NewtonIterationsCycle();
        break;
      case S::bissNewtonIterationsCycleBreak:
        // The second halving has to deliver the final result alone, hence the much tighter
        // tolerance.
        DichotomyThreshhold = 256 * MACHEP;
        State = S::bissIntervalHalvingInit;
        break;
      case S::bissReady:
        break;
    }
  }
  // Turns a mirrored solution back, again keeping it below 1.
  if (ResultFlag) return PreResult <= MACHEP ? ONE_MINUS_MACHEP : 1 - PreResult;
  return PreResult;
}

// --- inverse of the complemented incomplete gamma function ------------------------------------

void TdxGammaInvSolver::NewtonIterationsFirstStage() {
  // The complemented function falls as x grows, so the value at BeginX is EndY, the larger one,
  // and the value at EndX is BeginY.
  Real& x = PreResult;
  Real& y = IncompleteGamma;
  for (IterationCount = 0; IterationCount < 10; ++IterationCount) {
    if (x > EndX || x < BeginX) break;
    y = IncompleteGammaComplement(Alpha, x);
    if (y < BeginY || y > EndY) break;
    if (y < Probability) {
      EndX = x;
      BeginY = y;
    } else {
      BeginX = x;
      EndY = y;
    }
    Real d = (Alpha - 1) * std::log(x) - x - LogGamma(Alpha);
    // The negated test also leaves the loop when d is a NaN.
    if (!(d >= -709.78271289338399L)) break;
    // The derivative of the upper tail is minus the density, which is where the sign comes from.
    d = (y - Probability) / -std::exp(d);
    if (std::fabs(d / x) < 1e-15L) {
      State = TdxGammaInvSolveState::gissReady;
      return;
    }
    x -= d;
  }
  Dichotomy = 0.0625L;
  State = TdxGammaInvSolveState::gissBigNumberCheckStage;
}

void TdxGammaInvSolver::BigNumberCheckStage() {
  Real& x = PreResult;
  // EndX still at its initial BIG means that no x above the solution is known yet. x is multiplied
  // by 1.0625, 1.125, 1.25, 1.5, 2, 3 and so on until the tail falls below Probability, which
  // gives a usable upper end.
  if (IsZero(EndX - BIG, 1e-15L)) {
    if (x <= 1e-15L) x = 1;
    for (int32_t pass = 0; pass < 10000 && std::isfinite(x); ++pass) {
      x = (1 + Dichotomy) * x;
      IncompleteGamma = IncompleteGammaComplement(Alpha, x);
      if (IncompleteGamma < Probability) {
        EndX = x;
        BeginY = IncompleteGamma;
        break;
      }
      Dichotomy *= 2;
    }
  }
  State = TdxGammaInvSolveState::gissNewtonIterationsSecondStage;
}

void TdxGammaInvSolver::NewtonIterationsSecondStage() {
  Real& x = PreResult;
  Real& y = IncompleteGamma;
  // Bisection with a moving fraction measured from BeginX. Repeated moves of one end push the next
  // point towards the other end, and a change of side starts again from the middle.
  Dichotomy = 0.5L;
  DichotomyRegularity = 0;
  for (IterationCount = 0; IterationCount < 400; ++IterationCount) {
    x = BeginX + Dichotomy * (EndX - BeginX);
    y = IncompleteGammaComplement(Alpha, x);
    if (std::fabs((EndX - BeginX) / (BeginX + EndX)) < Threshhold ||
        std::fabs((y - Probability) / Probability) < Threshhold || x <= 1e-15L)
      break;
    if (y < Probability) {
      EndX = x;
      BeginY = y;
      if (DichotomyRegularity > 0) {
        Dichotomy = 0.5L;
        DichotomyRegularity = 0;
      } else if (DichotomyRegularity < -1) {
        Dichotomy *= 0.5L;
      } else {
        Dichotomy = (Probability - y) / (EndY - BeginY);
      }
      --DichotomyRegularity;
    } else {
      BeginX = x;
      EndY = y;
      if (DichotomyRegularity < 0) {
        Dichotomy = 0.5L;
        DichotomyRegularity = 0;
      } else if (DichotomyRegularity > 1) {
        Dichotomy = 0.5L * Dichotomy + 0.5L;
      } else {
        Dichotomy = (Probability - BeginY) / (EndY - BeginY);
      }
      ++DichotomyRegularity;
    }
  }
  State = TdxGammaInvSolveState::gissReady;
}

Real TdxGammaInvSolver::Solve(Real AProbability, Real AAlpha) {
  Probability = AProbability;
  Alpha = AAlpha;
  BeginX = 0;
  EndY = 1;
  EndX = BIG;
  BeginY = 0;
  // Wilson-Hilferty estimate, with Dichotomy borrowed for 1 / (9 * Alpha). AProbability is an
  // upper tail, so the normal quantile is subtracted. For Alpha = 1 and probability 0.5 it gives
  // (8/9)^3 = 0.702, where the exact value is ln 2 = 0.693.
  Dichotomy = 1 / (9 * Alpha);
  NormSInv = InverseNormal(Probability);
  const Real y = 1 - Dichotomy - NormSInv * std::sqrt(Dichotomy);
  PreResult = Alpha * y * y * y;
  IterationCount = 0;
  State = TdxGammaInvSolveState::gissNewtonIterationsFirstStage;
  // The stages only move forward and each runs at most once, so four steps are enough.
  for (int32_t step = 0; step < 4 && State != TdxGammaInvSolveState::gissReady; ++step) {
    switch (State) {
      case TdxGammaInvSolveState::gissNewtonIterationsFirstStage:
        NewtonIterationsFirstStage();
        break;
      case TdxGammaInvSolveState::gissBigNumberCheckStage:
        BigNumberCheckStage();
        break;
      case TdxGammaInvSolveState::gissNewtonIterationsSecondStage:
        NewtonIterationsSecondStage();
        break;
      case TdxGammaInvSolveState::gissReady:
        break;
    }
  }
  return PreResult;
}

// --- Student's t distribution -----------------------------------------------------------------

namespace {
// Declared ahead because InverseStudentT calls it before its definition.
Real InverseStudentTBySolver(int64_t K, Real P);
}

Real StudentT(int64_t K, Real T) {
  if (T == 0) return 0.5L;
  const Real rk = static_cast<Real>(K);
  // The lower tail directly as half of the two-sided tail, so that small probabilities keep their
  // digits instead of coming from 0.5 - 0.5 * p.
  if (T < -2) return 0.5L * IncompleteBeta(rk / 2, 0.5L, rk / (rk + T * T));
  const Real x = std::fabs(T);
  // The series below runs up to K / 2 terms; for many degrees of freedom the incomplete beta
  // function gives the same value in a bounded number of steps.
  if (K > 10000) {
    // P(|T| < x) = I_w(1/2, k/2) with w = x^2 / (k + x^2), taken directly while it is not close
    // to 1: the tail form below would lose the digits of 1 - w near the centre.
    const Real w = x * x / (rk + x * x);
    const Real central = IncompleteBeta(0.5L, rk / 2, w);
    const Real tail =
        central < 0.9L ? 0.5L * (1 - central) : 0.5L * IncompleteBeta(rk / 2, 0.5L, rk / (rk + x * x));
    return T < 0 ? tail : 1 - tail;
  }
  const Real z = 1 + x * x / rk;
  // Finite sum whose terms advance by two degrees of freedom, starting at 3 for odd K and at 2 for
  // even K. It ends early once the terms stop counting.
  const auto series = [&](int64_t AJ) {
    Real f = 1;
    Real tz = 1;
    for (int64_t j = AJ; j <= K - 2 && tz / f > MACHEP; j += 2) {
      tz *= static_cast<Real>(j - 1) / (z * static_cast<Real>(j));
      f += tz;
    }
    return f;
  };
  // p becomes P(|T| < x). For K = 1, T = 1 it is atan(1) * 2 / pi = 0.5, so the result is 0.75;
  // for K = 2 it is 1 / sqrt(3) = 0.577 and the result 0.789.
  Real p = 0;
  if (K % 2 != 0) {
    const Real xsqk = x / std::sqrt(rk);
    p = std::atan(xsqk);
    if (K > 1) p += xsqk * series(3) / z;
    p *= 2 / PI;
  } else {
    p = series(2) * x / std::sqrt(z * rk);
  }
  if (T < 0) p = -p;
  return 0.5L + 0.5L * p;
}

Real StudentTDensity(Real K, Real T) {
  // Summed as logarithms because the gamma values for large K leave the number range long before
  // the density does.
  return std::exp(LogInvBeta(0.5L, K / 2) - std::log(std::sqrt(K)) - ((K + 1) / 2) * std::log(1 + T * T / K));
}

namespace {

// The tail quantile by bisection on the distribution itself, with geometric midpoints so that a
// bracket spanning many orders of magnitude narrows as fast as a short one. Used where the beta
// inversion misses (the far tails with many degrees of freedom).
Real BisectInverseStudentT(int64_t K, Real P) {
  const bool upper = P > 0.5L;
  const Real target = upper ? 1 - P : P;  // the lower-tail probability of -|t|
  Real inner = -1;                        // StudentT above the target
  Real outer = -1;                        // StudentT at or below the target
  // StudentT rises with t, so the loops double outwards or halve inwards from -1 until inner lies
  // above the target and outer at or below it. The bisection keeps this invariant.
  if (StudentT(K, inner) > target) {
    for (int32_t pass = 0; pass < 2100 && StudentT(K, outer) > target; ++pass) {
      inner = outer;
      outer *= 2;
      if (!std::isfinite(outer)) return upper ? outer * -1 : outer;
    }
  } else {
    for (int32_t pass = 0; pass < 2100 && StudentT(K, inner) <= target; ++pass) {
      outer = inner;
      inner /= 2;
    }
  }
  for (int32_t pass = 0; pass < 400 && (inner - outer) > 1e-17L * -inner; ++pass) {
    // Both ends are negative, so their product is positive: -1 and -100 give -10.
    const Real middle = -std::sqrt(inner * outer);
    if (StudentT(K, middle) > target)
      inner = middle;
    else
      outer = middle;
  }
  const Real t = (inner + outer) / 2;
  return upper ? -t : t;
}

}  // namespace

Real InverseStudentT(int64_t K, Real P) {
  const Real t = InverseStudentTBySolver(K, P);
  // The beta inversion loses the far tails once the degrees of freedom grow; a result that does
  // not reproduce its probability is found again on the distribution itself.
  const Real check = P < 0.5L ? StudentT(K, t) - P : (1 - StudentT(K, t)) - (1 - P);
  // The error is measured against the smaller tail. An absolute test would accept almost any t
  // when P is far out in a tail.
  const Real scale = P < 0.5L ? P : 1 - P;
  if (std::isfinite(t) && std::fabs(check) <= 1e-12L * scale) return t;
  return BisectInverseStudentT(K, P);
}

namespace {

Real InverseStudentTBySolver(int64_t K, Real P) {
  if (P == 0.5L) return 0;
  const Real rk = static_cast<Real>(K);
  // Near the centre it solves for z = t^2 / (k + t^2) from the central probability |1 - 2P|, which
  // stays accurate as t approaches 0. For K = 1, P = 0.6, z is 0.0955 and t = sqrt(0.0955 /
  // 0.9045) = 0.325.
  if (P > 0.25L && P < 0.75L) {
    TdxBetaInvSolver solver;
    const Real z = solver.Solve(std::fabs(1 - 2 * P), 0.5L, rk / 2);
    const Real t = std::sqrt(rk * z / (1 - z));
    return P < 0.5L ? -t : t;
  }
  const Real q = P < 0.75L ? P : 1 - P;
  TdxBetaInvSolver solver;
  // In the tails z is k / (k + t^2) instead, found from both tails together, 2q. A far tail then
  // means a small z, which the solver can resolve.
  const Real z = solver.Solve(2 * q, rk / 2, 0.5L);
  constexpr Real kMaxDouble = 1.7976931348623157e308L;
  Real t = std::sqrt(rk * (1 - z) / z);
  // Caps t when rk / z would pass the largest double; z = 0 ends up here as well.
  if (rk > z * kMaxDouble) t = kMaxDouble;
  return P < 0.75L ? -t : t;
}

}  // namespace

}  // namespace dxMathKernels
