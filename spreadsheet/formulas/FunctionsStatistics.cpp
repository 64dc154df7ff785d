// Statistical functions beyond the aggregates: the F, lognormal and negative binomial
// distributions and their inverses, confidence intervals, the Fisher transformation, shape and
// rank measures (HARMEAN, KURT, TRIMMEAN, PERCENTRANK), the tests of hypotheses (Z, T, F and
// chi-square), PROB, FREQUENCY and the straight-line and exponential fits.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/formulas/FunctionsDistributions.h"

using platform::Variant;
using platform::VariantType;
using TParams = const TdxSpreadSheetFormulaToken*;
using dxMathKernels::Real;

namespace dxStatistics {

namespace {

using dxDistributions::PushResult;
using dxDistributions::ReadNumber;
using dxDistributions::ReadNumberDef;
using dxFunctions::EC;
using dxFunctions::Parameter;

void Fail(TdxSpreadSheetFormulaResult& Sender, EC ACode = EC::ecNUM) { Sender.SetError(ACode); }

template <size_t N>
bool ReadAll(TdxSpreadSheetFormulaResult& Sender, TParams AParams, Real (&AValues)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (!ReadNumber(Sender, AParams, static_cast<int32_t>(i), AValues[i])) return false;
  return true;
}

bool ReadFlag(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex, bool& AFlag) {
  Real value = 0;
  if (!ReadNumber(Sender, AParams, AIndex, value)) return false;
  AFlag = value != 0;
  return true;
}

// One argument's elements by rows; a number is kept, anything else is a gap (NaN). An error
// element is the result.
struct TGrid {
  int32_t Rows = 0;
  int32_t Columns = 0;
  std::vector<Real> Values;

  std::vector<Real> Numbers() const {
    std::vector<Real> numbers;
    for (const Real x : Values)
      if (!std::isnan(x)) numbers.push_back(x);
    return numbers;
  }
};

bool ReadGrid(TdxSpreadSheetFormulaResult& Sender, TParams AParameter, TGrid& AGrid) {
  dxFunctions::TArrayArgument argument;
  dxFunctions::EvaluateArrayArgument(Sender, AParameter, Variant(), argument);
  if (argument.Error == EC::ecNone && argument.Dimension.Count() > 4000000) argument.Error = EC::ecValue;
  if (argument.Error != EC::ecNone) {
    Fail(Sender, argument.Error);
    return false;
  }
  AGrid.Rows = argument.Dimension.RowCount;
  AGrid.Columns = argument.Dimension.ColumnCount;
  const bool single = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(argument.Token) == nullptr &&
                      argument.Dimension.Count() == 1;
  for (int32_t row = 0; row < AGrid.Rows; ++row)
    for (int32_t column = 0; column < AGrid.Columns; ++column) {
      Variant value;
      EC error = EC::ecNone;
      argument.Token->GetValueAsArrayItem(row, column, value, error);
      if (error != EC::ecNone) {
        Fail(Sender, error);
        return false;
      }
      const auto type = value.Type();
      const bool number = type == VariantType::Double || type == VariantType::Int64 ||
                          type == VariantType::Date || (single && type == VariantType::Boolean);
      AGrid.Values.push_back(number ? dxFunctions::AsNumber(value) : std::nan(""));
    }
  return true;
}

bool ReadNumbers(TdxSpreadSheetFormulaResult& Sender, TParams AParameter, std::vector<Real>& ANumbers) {
  TGrid grid;
  if (!ReadGrid(Sender, AParameter, grid)) return false;
  ANumbers = grid.Numbers();
  return true;
}

struct TMoments {
  Real Count = 0;
  Real Mean = 0;
  Real SampleVariance = 0;
};

TMoments MomentsOf(const std::vector<Real>& AValues) {
  TMoments m;
  m.Count = static_cast<Real>(AValues.size());
  for (const Real x : AValues) m.Mean += x;
  if (m.Count > 0) m.Mean /= m.Count;
  Real squares = 0;
  for (const Real x : AValues) squares += (x - m.Mean) * (x - m.Mean);
  if (m.Count > 1) m.SampleVariance = squares / (m.Count - 1);
  return m;
}

// The two-tailed probability of Student's t at t with df degrees of freedom (df need not be
// whole).
Real StudentTwoTailed(Real T, Real ADf) {
  return dxMathKernels::IncompleteBeta(ADf / 2, 0.5L, ADf / (ADf + T * T));
}

Real FCumulative(Real X, Real D1, Real D2) {
  if (X <= 0) return 0;
  return dxMathKernels::IncompleteBeta(D1 / 2, D2 / 2, D1 * X / (D1 * X + D2));
}

// --- distributions ----------------------------------------------------------------------------

void fnFisher(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real x = 0;
  if (!ReadNumber(Sender, AParams, 0, x)) return;
  if (x <= -1 || x >= 1) return Fail(Sender);
  PushResult(Sender, std::atanh(x));
}

void fnFisherInv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real y = 0;
  if (ReadNumber(Sender, AParams, 0, y)) PushResult(Sender, std::tanh(y));
}

void fnPhi(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real x = 0;
  if (ReadNumber(Sender, AParams, 0, x)) PushResult(Sender, dxMathKernels::NormalDensity(x));
}

void fnPermutationA(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real n = std::trunc(v[0]);
  const Real k = std::trunc(v[1]);
  if (n < 0 || k < 0) return Fail(Sender);
  PushResult(Sender, std::pow(n, k));
}

void fnConfidenceNorm(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real n = std::trunc(v[2]);
  if (v[0] <= 0 || v[0] >= 1 || v[1] <= 0 || n < 1) return Fail(Sender);
  PushResult(Sender, dxMathKernels::InverseNormal(1 - v[0] / 2) * v[1] / std::sqrt(n));
}

void fnConfidenceT(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real n = std::trunc(v[2]);
  if (v[0] <= 0 || v[0] >= 1 || v[1] <= 0 || n < 1 || n > 1e10L) return Fail(Sender);
  if (n == 1) return Fail(Sender, EC::ecDivByZero);
  PushResult(Sender,
             dxMathKernels::InverseStudentT(static_cast<int64_t>(n) - 1, 1 - v[0] / 2) * v[1] / std::sqrt(n));
}

void LogNormalDistribution(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AAlwaysCumulative) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  bool cumulative = true;
  if (!AAlwaysCumulative && !ReadFlag(Sender, AParams, 3, cumulative)) return;
  const Real x = v[0];
  const Real sd = v[2];
  if (x <= 0 || sd <= 0) return Fail(Sender);
  const Real z = (std::log(x) - v[1]) / sd;
  PushResult(Sender, cumulative ? dxMathKernels::NormalCdf(z) : dxMathKernels::NormalDensity(z) / (x * sd));
}

void fnLogNorm_Dist(TdxSpreadSheetFormulaResult& S, TParams P) { LogNormalDistribution(S, P, false); }
void fnLogNormDist(TdxSpreadSheetFormulaResult& S, TParams P) { LogNormalDistribution(S, P, true); }

void fnLogNorm_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  if (v[0] <= 0 || v[0] >= 1 || v[2] <= 0) return Fail(Sender);
  PushResult(Sender, std::exp(v[1] + v[2] * dxMathKernels::InverseNormal(v[0])));
}

// F.DIST(x, d1, d2, cumulative); F.DIST.RT and FDIST the right tail.
void fnF_Dist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  bool cumulative = true;
  if (!ReadAll(Sender, AParams, v) || !ReadFlag(Sender, AParams, 3, cumulative)) return;
  const Real x = v[0];
  const Real d1 = std::trunc(v[1]);
  const Real d2 = std::trunc(v[2]);
  if (x < 0 || d1 < 1 || d2 < 1 || d1 > 1e10L || d2 > 1e10L) return Fail(Sender);
  if (cumulative) return PushResult(Sender, FCumulative(x, d1, d2));
  if (x == 0) return PushResult(Sender, d1 < 2 ? std::nan("") : d1 == 2 ? 1 : 0);
  const Real logDensity = d1 / 2 * std::log(d1) + d2 / 2 * std::log(d2) + (d1 / 2 - 1) * std::log(x) -
                          (d1 + d2) / 2 * std::log(d1 * x + d2) + dxMathKernels::LogInvBeta(d1 / 2, d2 / 2);
  PushResult(Sender, std::exp(logDensity));
}

void fnF_Dist_Rt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real x = v[0];
  const Real d1 = std::trunc(v[1]);
  const Real d2 = std::trunc(v[2]);
  if (x < 0 || d1 < 1 || d2 < 1 || d1 > 1e10L || d2 > 1e10L) return Fail(Sender);
  PushResult(Sender, x == 0 ? 1 : dxMathKernels::IncompleteBeta(d2 / 2, d1 / 2, d2 / (d2 + d1 * x)));
}

// F.INV(p, d1, d2) the left-tailed quantile; F.INV.RT and FINV the right-tailed one.
void FInverse(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool ARightTail) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real p = v[0];
  const Real d1 = std::trunc(v[1]);
  const Real d2 = std::trunc(v[2]);
  if (p < 0 || p > 1 || d1 < 1 || d2 < 1 || d1 > 1e10L || d2 > 1e10L) return Fail(Sender);
  const Real left = ARightTail ? 1 - p : p;
  if (left == 0) return PushResult(Sender, 0);
  if (left == 1) return Fail(Sender);
  // x = d2 b / (d1 (1 - b)) with b the beta quantile; from the other tail when it is the small one.
  if (left <= 0.5L) {
    const Real b = dxDistributions::BetaInverse(left, d1 / 2, d2 / 2);
    return PushResult(Sender, d2 * b / (d1 * (1 - b)));
  }
  const Real c = dxDistributions::BetaInverse(1 - left, d2 / 2, d1 / 2);
  PushResult(Sender, d2 * (1 - c) / (d1 * c));
}

void fnF_Inv(TdxSpreadSheetFormulaResult& S, TParams P) { FInverse(S, P, false); }
void fnF_Inv_Rt(TdxSpreadSheetFormulaResult& S, TParams P) { FInverse(S, P, true); }

// NEGBINOM.DIST(failures, successes, p, cumulative); NEGBINOMDIST the probability alone.
void NegativeBinomial(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AHasFlag) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  bool cumulative = false;
  if (AHasFlag && !ReadFlag(Sender, AParams, 3, cumulative)) return;
  const Real f = std::trunc(v[0]);
  const Real s = std::trunc(v[1]);
  const Real p = v[2];
  if (f < 0 || s < 1 || p < 0 || p > 1 || f > 1e15L || s > 1e15L) return Fail(Sender);
  if (cumulative) return PushResult(Sender, dxMathKernels::IncompleteBeta(s, f + 1, p));
  if (p == 0 || p == 1) return PushResult(Sender, (p == 1) == (f == 0) ? (p == 1 ? 1 : 0) : 0);
  const Real logTerm =
      std::lgamma(f + s) - std::lgamma(s) - std::lgamma(f + 1) + s * std::log(p) + f * std::log1p(-p);
  PushResult(Sender, std::exp(logTerm));
}

void fnNegBinom_Dist(TdxSpreadSheetFormulaResult& S, TParams P) { NegativeBinomial(S, P, true); }
void fnNegBinomDist(TdxSpreadSheetFormulaResult& S, TParams P) { NegativeBinomial(S, P, false); }

// BINOM.INV(trials, p, alpha): the least count of successes whose cumulative probability
// reaches alpha.
void fnBinom_Inv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadAll(Sender, AParams, v)) return;
  const Real n = std::trunc(v[0]);
  const Real p = v[1];
  const Real alpha = v[2];
  if (n < 0 || p < 0 || p > 1 || alpha < 0 || alpha > 1 || n > 1e15L) return Fail(Sender);
  int64_t low = 0;
  int64_t high = static_cast<int64_t>(n);
  while (low < high) {
    const int64_t middle = low + (high - low) / 2;
    if (dxDistributions::BinomialCumulative(static_cast<int64_t>(n), middle, p) >= alpha)
      high = middle;
    else
      low = middle + 1;
  }
  PushResult(Sender, static_cast<Real>(low));
}

// --- measures of a sample ---------------------------------------------------------------------

bool ReadAllArguments(TdxSpreadSheetFormulaResult& Sender, TParams AParams, std::vector<Real>& ANumbers) {
  for (TParams parameter = AParams; parameter != nullptr; parameter = parameter->Next()) {
    std::vector<Real> numbers;
    if (!ReadNumbers(Sender, parameter, numbers)) return false;
    ANumbers.insert(ANumbers.end(), numbers.begin(), numbers.end());
  }
  return true;
}

void fnHarMean(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> numbers;
  if (!ReadAllArguments(Sender, AParams, numbers)) return;
  if (numbers.empty()) return Fail(Sender, EC::ecNA);
  Real inverses = 0;
  for (const Real x : numbers) {
    if (x <= 0) return Fail(Sender);
    inverses += 1 / x;
  }
  PushResult(Sender, static_cast<Real>(numbers.size()) / inverses);
}

void fnKurt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> numbers;
  if (!ReadAllArguments(Sender, AParams, numbers)) return;
  const TMoments m = MomentsOf(numbers);
  const Real n = m.Count;
  if (n < 4 || m.SampleVariance == 0) return Fail(Sender, EC::ecDivByZero);
  Real fourth = 0;
  for (const Real x : numbers) fourth += std::pow((x - m.Mean) / std::sqrt(m.SampleVariance), 4);
  PushResult(Sender, n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * fourth -
                         3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3)));
}

// TRIMMEAN(values, fraction): the mean without the fraction of the values, half from each end,
// rounded down to an even count.
void fnTrimMean(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> numbers;
  Real fraction = 0;
  if (!ReadNumbers(Sender, AParams, numbers) || !ReadNumber(Sender, AParams, 1, fraction)) return;
  if (fraction < 0 || fraction >= 1 || numbers.empty()) return Fail(Sender);
  std::sort(numbers.begin(), numbers.end());
  const size_t cut = static_cast<size_t>(std::floor(static_cast<Real>(numbers.size()) * fraction / 2));
  Real sum = 0;
  for (size_t i = cut; i < numbers.size() - cut; ++i) sum += numbers[i];
  PushResult(Sender, sum / static_cast<Real>(numbers.size() - 2 * cut));
}

// PERCENTRANK.INC and .EXC: the rank of x among the values, interpolated between neighbours and
// cut (not rounded) to the significance's digits.
void PercentRank(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AExclusive) {
  std::vector<Real> numbers;
  Real x = 0;
  Real digits = 3;
  if (!ReadNumbers(Sender, AParams, numbers) || !ReadNumber(Sender, AParams, 1, x) ||
      !ReadNumberDef(Sender, AParams, 2, 3, digits))
    return;
  digits = std::trunc(digits);
  if (numbers.empty() || digits < 1 || digits > 15)
    return Fail(Sender, numbers.empty() ? EC::ecNUM : EC::ecNUM);
  std::sort(numbers.begin(), numbers.end());
  if (x < numbers.front() || x > numbers.back()) return Fail(Sender, EC::ecNA);
  const Real n = static_cast<Real>(numbers.size());
  const auto below = std::lower_bound(numbers.begin(), numbers.end(), x);
  Real position = static_cast<Real>(below - numbers.begin());
  if (*below != x) {
    const Real lower = *(below - 1);
    position = position - 1 + (x - lower) / (*below - lower);
  }
  Real rank = 0;
  if (AExclusive)
    rank = (position + 1) / (n + 1);
  else
    rank = n == 1 ? 1 : position / (n - 1);
  const Real scale = std::pow(10.0L, digits);
  PushResult(Sender, std::floor(rank * scale * (1 + 1e-15L)) / scale);
}

void fnPercentRank_Inc(TdxSpreadSheetFormulaResult& S, TParams P) { PercentRank(S, P, false); }
void fnPercentRank_Exc(TdxSpreadSheetFormulaResult& S, TParams P) { PercentRank(S, P, true); }

// --- tests of hypotheses ----------------------------------------------------------------------

// Z.TEST(values, x, [sigma]): the one-tailed probability of a mean above the sample's.
void fnZ_Test(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> numbers;
  Real x = 0;
  if (!ReadNumbers(Sender, AParams, numbers) || !ReadNumber(Sender, AParams, 1, x)) return;
  const TMoments m = MomentsOf(numbers);
  if (m.Count == 0) return Fail(Sender, EC::ecNA);
  Real sigma = std::sqrt(m.SampleVariance);
  const TParams sigmaParameter = Parameter(AParams, 2);
  if (sigmaParameter != nullptr && sigmaParameter->FirstChild() != nullptr) {
    if (!ReadNumber(Sender, AParams, 2, sigma)) return;
    if (sigma <= 0) return Fail(Sender);
  } else if (m.Count < 2 || sigma == 0) {
    return Fail(Sender, EC::ecDivByZero);
  }
  PushResult(Sender, 1 - dxMathKernels::NormalCdf((m.Mean - x) / (sigma / std::sqrt(m.Count))));
}

// T.TEST(first, second, tails, type): type 1 paired, 2 equal variances, 3 unequal variances.
void fnT_Test(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TGrid first;
  TGrid second;
  Real tails = 0;
  Real type = 0;
  if (!ReadGrid(Sender, AParams, first) || !ReadGrid(Sender, Parameter(AParams, 1), second) ||
      !ReadNumber(Sender, AParams, 2, tails) || !ReadNumber(Sender, AParams, 3, type))
    return;
  tails = std::trunc(tails);
  type = std::trunc(type);
  if ((tails != 1 && tails != 2) || type < 1 || type > 3) return Fail(Sender);
  Real t = 0;
  Real df = 0;
  if (type == 1) {
    if (first.Values.size() != second.Values.size()) return Fail(Sender, EC::ecNA);
    std::vector<Real> differences;
    for (size_t i = 0; i < first.Values.size(); ++i)
      if (!std::isnan(first.Values[i]) && !std::isnan(second.Values[i]))
        differences.push_back(first.Values[i] - second.Values[i]);
    const TMoments m = MomentsOf(differences);
    if (m.Count < 2 || m.SampleVariance == 0) return Fail(Sender, EC::ecDivByZero);
    t = m.Mean / std::sqrt(m.SampleVariance / m.Count);
    df = m.Count - 1;
  } else {
    const TMoments a = MomentsOf(first.Numbers());
    const TMoments b = MomentsOf(second.Numbers());
    if (a.Count < 2 || b.Count < 2) return Fail(Sender, EC::ecDivByZero);
    if (type == 2) {
      df = a.Count + b.Count - 2;
      const Real pooled = ((a.Count - 1) * a.SampleVariance + (b.Count - 1) * b.SampleVariance) / df;
      const Real scale = std::sqrt(pooled * (1 / a.Count + 1 / b.Count));
      if (scale == 0) return Fail(Sender, EC::ecDivByZero);
      t = (a.Mean - b.Mean) / scale;
    } else {
      const Real va = a.SampleVariance / a.Count;
      const Real vb = b.SampleVariance / b.Count;
      if (va + vb == 0) return Fail(Sender, EC::ecDivByZero);
      t = (a.Mean - b.Mean) / std::sqrt(va + vb);
      df = (va + vb) * (va + vb) / (va * va / (a.Count - 1) + vb * vb / (b.Count - 1));
    }
  }
  const Real p = StudentTwoTailed(std::fabs(t), df);
  PushResult(Sender, tails == 1 ? p / 2 : p);
}

// F.TEST(first, second): the two-tailed probability that the variances do not differ.
void fnF_Test(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> first;
  std::vector<Real> second;
  if (!ReadNumbers(Sender, AParams, first) || !ReadNumbers(Sender, Parameter(AParams, 1), second)) return;
  const TMoments a = MomentsOf(first);
  const TMoments b = MomentsOf(second);
  if (a.Count < 2 || b.Count < 2 || a.SampleVariance == 0 || b.SampleVariance == 0)
    return Fail(Sender, EC::ecDivByZero);
  const Real cumulative = FCumulative(a.SampleVariance / b.SampleVariance, a.Count - 1, b.Count - 1);
  PushResult(Sender, 2 * std::min(cumulative, 1 - cumulative));
}

// CHISQ.TEST(observed, expected): the probability of the chi-square statistic, with (rows - 1)
// (columns - 1) degrees of freedom, or count - 1 for one row or column.
void fnChisq_Test(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TGrid observed;
  TGrid expected;
  if (!ReadGrid(Sender, AParams, observed) || !ReadGrid(Sender, Parameter(AParams, 1), expected)) return;
  if (observed.Rows != expected.Rows || observed.Columns != expected.Columns) return Fail(Sender, EC::ecNA);
  Real chi = 0;
  for (size_t i = 0; i < observed.Values.size(); ++i) {
    const Real a = observed.Values[i];
    const Real e = expected.Values[i];
    if (std::isnan(a) || std::isnan(e)) continue;
    if (e == 0) return Fail(Sender, EC::ecDivByZero);
    chi += (a - e) * (a - e) / e;
  }
  const Real df = observed.Rows > 1 && observed.Columns > 1
                      ? static_cast<Real>(observed.Rows - 1) * (observed.Columns - 1)
                      : static_cast<Real>(observed.Rows * observed.Columns - 1);
  if (df < 1) return Fail(Sender, EC::ecNA);
  PushResult(Sender, dxMathKernels::IncompleteGammaComplement(df / 2, chi / 2));
}

// PROB(values, probabilities, lower, [upper]): the probability of the values in the bounds;
// the probabilities must lie in 0..1 and add up to 1.
void fnProb(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TGrid values;
  TGrid probabilities;
  Real lower = 0;
  if (!ReadGrid(Sender, AParams, values) || !ReadGrid(Sender, Parameter(AParams, 1), probabilities) ||
      !ReadNumber(Sender, AParams, 2, lower))
    return;
  Real upper = lower;
  const TParams upperParameter = Parameter(AParams, 3);
  if (upperParameter != nullptr && upperParameter->FirstChild() != nullptr &&
      !ReadNumber(Sender, AParams, 3, upper))
    return;
  if (values.Values.size() != probabilities.Values.size()) return Fail(Sender, EC::ecNA);
  Real total = 0;
  Real inside = 0;
  for (size_t i = 0; i < values.Values.size(); ++i) {
    const Real p = probabilities.Values[i];
    if (std::isnan(p) || std::isnan(values.Values[i])) continue;
    if (p < 0 || p > 1) return Fail(Sender);
    total += p;
    if (values.Values[i] >= lower && values.Values[i] <= upper) inside += p;
  }
  if (std::fabs(total - 1) > 1e-7L) return Fail(Sender);
  PushResult(Sender, inside);
}

// FREQUENCY(values, bins): a column of counts: values up to the first bin, each following bin,
// and above the last.
void fnFrequency(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> numbers;
  std::vector<Real> bins;
  if (!ReadNumbers(Sender, AParams, numbers) || !ReadNumbers(Sender, Parameter(AParams, 1), bins)) return;
  std::vector<size_t> order(bins.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bins[a] < bins[b]; });
  std::vector<Real> sorted;
  for (const size_t i : order) sorted.push_back(bins[i]);
  std::vector<double> counts(bins.size() + 1, 0);
  for (const Real x : numbers) {
    const size_t slot =
        static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin());
    counts[slot < order.size() ? order[slot] : bins.size()] += 1;
  }
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  for (size_t i = 0; i < counts.size(); ++i) array->AddElement(Variant(counts[i]), EC::ecNone, i > 0);
  Sender.AddTemporary(array.release());
}

// --- straight-line and exponential fits -------------------------------------------------------

// The least-squares fit y = m1 x1 + ... + mk xk + b (b = 0 without a constant) of the observations,
// and what its statistics need. An exponential fit works on ln y.
struct TFit {
  int32_t Variables = 1;
  bool ByRows = false;  // each variable is a row of the known x, each observation a column
  std::vector<Real> X;  // one observation after the other, Variables values each
  std::vector<Real> Y;
  bool Constant = true;
  std::vector<Real> Slopes;  // in the order of the variables in the known x
  Real Intercept = 0;
  std::vector<Real> Means;  // of each variable, and of y; zero without a constant
  Real MeanY = 0;
  std::vector<Real> Inverse;  // the inverse of the (centred) x'x, Variables by Variables

  size_t Count() const { return Y.size(); }
  Real Fitted(const Real* AX) const {
    Real y = Intercept;
    for (int32_t j = 0; j < Variables; ++j) y += Slopes[static_cast<size_t>(j)] * AX[j];
    return y;
  }
};

// Solves the fit by a QR factorisation of the centred observations (modified Gram-Schmidt); false
// when a variable is constant or a combination of the others.
bool SolveFit(TFit& AFit) {
  const size_t n = AFit.Count();
  const size_t k = static_cast<size_t>(AFit.Variables);
  AFit.Means.assign(k, 0);
  AFit.MeanY = 0;
  if (AFit.Constant) {
    for (size_t i = 0; i < n; ++i) {
      for (size_t j = 0; j < k; ++j) AFit.Means[j] += AFit.X[i * k + j] / static_cast<Real>(n);
      AFit.MeanY += AFit.Y[i] / static_cast<Real>(n);
    }
  }
  std::vector<Real> q(n * k);  // column j of Q at q[j * n ...]
  std::vector<Real> r(k * k, 0);
  for (size_t j = 0; j < k; ++j) {
    Real* v = &q[j * n];
    Real norm = 0;
    for (size_t i = 0; i < n; ++i) {
      v[i] = AFit.X[i * k + j] - AFit.Means[j];
      norm += v[i] * v[i];
    }
    for (size_t l = 0; l < j; ++l) {
      const Real* u = &q[l * n];
      Real dot = 0;
      for (size_t i = 0; i < n; ++i) dot += u[i] * v[i];
      r[l * k + j] = dot;
      for (size_t i = 0; i < n; ++i) v[i] -= dot * u[i];
    }
    Real rest = 0;
    for (size_t i = 0; i < n; ++i) rest += v[i] * v[i];
    if (norm == 0 || rest <= 1e-24L * norm) return false;
    rest = std::sqrt(rest);
    r[j * k + j] = rest;
    for (size_t i = 0; i < n; ++i) v[i] /= rest;
  }
  // R m = Q'(y - mean y); then the inverse of x'x = R^-1 R^-T.
  std::vector<Real> qty(k, 0);
  for (size_t j = 0; j < k; ++j)
    for (size_t i = 0; i < n; ++i) qty[j] += q[j * n + i] * (AFit.Y[i] - AFit.MeanY);
  AFit.Slopes.assign(k, 0);
  for (size_t j = k; j-- > 0;) {
    Real value = qty[j];
    for (size_t l = j + 1; l < k; ++l) value -= r[j * k + l] * AFit.Slopes[l];
    AFit.Slopes[j] = value / r[j * k + j];
  }
  std::vector<Real> inverseR(k * k, 0);
  for (size_t j = 0; j < k; ++j) {
    inverseR[j * k + j] = 1 / r[j * k + j];
    for (size_t row = j; row-- > 0;) {
      Real value = 0;
      for (size_t l = row + 1; l <= j; ++l) value += r[row * k + l] * inverseR[l * k + j];
      inverseR[row * k + j] = -value / r[row * k + row];
    }
  }
  AFit.Inverse.assign(k * k, 0);
  for (size_t a = 0; a < k; ++a)
    for (size_t b = 0; b < k; ++b)
      for (size_t l = std::max(a, b); l < k; ++l)
        AFit.Inverse[a * k + b] += inverseR[a * k + l] * inverseR[b * k + l];
  AFit.Intercept = AFit.MeanY;
  for (size_t j = 0; j < k; ++j) AFit.Intercept -= AFit.Slopes[j] * AFit.Means[j];
  return true;
}

// The solve costs observations x variables squared: a bound on the variables keeps a fit of a
// large range from taking minutes.
constexpr int32_t kMaxFitVariables = 64;

// Reads the known y, the known x and the constant flag, and fits; false with the error set. The
// known x is 1, 2, ... when missing; of as many values as the known y, it is one variable; with a
// column of known y each of its columns is a variable, with a row of known y each of its rows.
bool ReadFit(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AConstantIndex, bool ALogarithmic,
             TFit& AFit, TGrid* AKnownX = nullptr) {
  TGrid y;
  if (!ReadGrid(Sender, AParams, y)) return false;
  TGrid x;
  const TParams xParameter = Parameter(AParams, 1);
  const bool hasX = xParameter != nullptr && xParameter->FirstChild() != nullptr;
  if (hasX && !ReadGrid(Sender, xParameter, x)) return false;
  const size_t n = y.Values.size();
  if (!hasX) {
    x = y;
    for (size_t i = 0; i < n; ++i) x.Values[i] = static_cast<Real>(i + 1);
    AFit.X = x.Values;
  } else if (x.Values.size() == n) {
    AFit.X = x.Values;
  } else if (y.Columns == 1 && x.Rows == y.Rows) {
    AFit.Variables = x.Columns;
    AFit.X = x.Values;
  } else if (y.Rows == 1 && x.Columns == y.Columns) {
    AFit.Variables = x.Rows;
    AFit.ByRows = true;
    for (int32_t i = 0; i < x.Columns; ++i)
      for (int32_t j = 0; j < x.Rows; ++j) AFit.X.push_back(x.Values[static_cast<size_t>(j * x.Columns + i)]);
  } else {
    Fail(Sender, EC::ecRefErr);
    return false;
  }
  if (AKnownX != nullptr) *AKnownX = x;
  const TParams constantParameter = Parameter(AParams, AConstantIndex);
  if (constantParameter != nullptr && constantParameter->FirstChild() != nullptr &&
      !ReadFlag(Sender, AParams, AConstantIndex, AFit.Constant))
    return false;
  if (n == 0 || AFit.Variables > kMaxFitVariables) {
    Fail(Sender, EC::ecValue);
    return false;
  }
  // Fewer observations than coefficients fit no single line.
  if (static_cast<size_t>(AFit.Variables) + (AFit.Constant ? 1 : 0) > n) {
    Fail(Sender, EC::ecDivByZero);
    return false;
  }
  for (const Real xi : AFit.X)
    if (std::isnan(xi)) {
      Fail(Sender, EC::ecValue);
      return false;
    }
  for (Real yi : y.Values) {
    if (std::isnan(yi)) {
      Fail(Sender, EC::ecValue);
      return false;
    }
    if (ALogarithmic) {
      if (yi <= 0) {
        Fail(Sender);
        return false;
      }
      yi = std::log(yi);
    }
    AFit.Y.push_back(yi);
  }
  if (!SolveFit(AFit)) {
    Fail(Sender, EC::ecDivByZero);
    return false;
  }
  return true;
}

void PushRows(TdxSpreadSheetFormulaResult& Sender, const std::vector<std::vector<Variant>>& ARows) {
  auto array = std::make_unique<TdxSpreadSheetFormulaArrayToken>();
  for (size_t row = 0; row < ARows.size(); ++row)
    for (size_t column = 0; column < ARows[row].size(); ++column) {
      const Variant& value = ARows[row][column];
      array->AddElement(value, value.IsNull() ? EC::ecNA : EC::ecNone, row > 0 && column == 0);
    }
  Sender.AddTemporary(array.release());
}

// LINEST and LOGEST(known y, [known x], [constant], [statistics]): {mk, ..., m1, b}, or with
// statistics five rows: the coefficients, their standard errors, r squared and the standard
// error of y, F and the degrees of freedom, the regression and residual sums of squares; the
// cells past the second column of the last three rows are #N/A. LOGEST shows the coefficients
// as the bases e^m and e^b, and the statistics of its fit of ln y.
void LineFit(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool ALogarithmic) {
  TFit fit;
  if (!ReadFit(Sender, AParams, 2, ALogarithmic, fit)) return;
  bool statistics = false;
  const TParams statisticsParameter = Parameter(AParams, 3);
  if (statisticsParameter != nullptr && statisticsParameter->FirstChild() != nullptr &&
      !ReadFlag(Sender, AParams, 3, statistics))
    return;
  const size_t k = static_cast<size_t>(fit.Variables);
  auto number = [](Real AValue) { return Variant(static_cast<double>(AValue)); };
  auto shown = [&](Real AValue) { return number(ALogarithmic ? std::exp(AValue) : AValue); };
  const Variant na{platform::VariantNull{}};
  std::vector<std::vector<Variant>> rows(1);
  for (size_t j = k; j-- > 0;) rows[0].push_back(shown(fit.Slopes[j]));
  rows[0].push_back(shown(fit.Intercept));
  if (statistics) {
    const Real n = static_cast<Real>(fit.Count());
    const Real df = n - static_cast<Real>(k) - (fit.Constant ? 1 : 0);
    if (df <= 0) return Fail(Sender, EC::ecNUM);
    Real residual = 0;
    Real total = 0;
    for (size_t i = 0; i < fit.Count(); ++i) {
      const Real e = fit.Y[i] - fit.Fitted(&fit.X[i * k]);
      residual += e * e;
      total += (fit.Y[i] - fit.MeanY) * (fit.Y[i] - fit.MeanY);
    }
    const Real regression = total - residual;
    const Real sey = std::sqrt(residual / df);
    std::vector<Variant> errors;
    for (size_t j = k; j-- > 0;) errors.push_back(number(sey * std::sqrt(fit.Inverse[j * k + j])));
    if (fit.Constant) {
      Real spread = 0;
      for (size_t a = 0; a < k; ++a)
        for (size_t b = 0; b < k; ++b) spread += fit.Means[a] * fit.Inverse[a * k + b] * fit.Means[b];
      errors.push_back(number(sey * std::sqrt(1 / n + spread)));
    } else {
      errors.push_back(na);
    }
    rows.push_back(errors);
    const std::vector<Variant> padding(k - 1, na);
    auto pair = [&](Variant AFirst, Variant ASecond) {
      std::vector<Variant> row = {std::move(AFirst), std::move(ASecond)};
      row.insert(row.end(), padding.begin(), padding.end());
      rows.push_back(std::move(row));
    };
    pair(number(total == 0 ? 1 : regression / total), number(sey));
    pair(residual == 0 ? na : number(regression / static_cast<Real>(k) / (residual / df)), number(df));
    pair(number(regression), number(residual));
  }
  PushRows(Sender, rows);
}

void fnLinEst(TdxSpreadSheetFormulaResult& S, TParams P) { LineFit(S, P, false); }
void fnLogEst(TdxSpreadSheetFormulaResult& S, TParams P) { LineFit(S, P, true); }

// TREND and GROWTH(known y, [known x], [new x], [constant]): the fitted values at the new x (the
// known x by default). With one variable in the new x's shape; with several, one value for each
// row of the new x (each column when the variables are rows).
void FittedValues(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool ALogarithmic) {
  TFit fit;
  TGrid knownX;
  if (!ReadFit(Sender, AParams, 3, ALogarithmic, fit, &knownX)) return;
  TGrid newX = knownX;
  const TParams newParameter = Parameter(AParams, 2);
  if (newParameter != nullptr && newParameter->FirstChild() != nullptr) {
    newX = TGrid();
    if (!ReadGrid(Sender, newParameter, newX)) return;
  }
  for (const Real x : newX.Values)
    if (std::isnan(x)) return Fail(Sender, EC::ecValue);
  auto shown = [&](Real AValue) {
    return Variant(static_cast<double>(ALogarithmic ? std::exp(AValue) : AValue));
  };
  std::vector<std::vector<Variant>> rows;
  if (fit.Variables == 1) {
    rows.resize(static_cast<size_t>(newX.Rows));
    for (int32_t row = 0; row < newX.Rows; ++row)
      for (int32_t column = 0; column < newX.Columns; ++column)
        rows[static_cast<size_t>(row)].push_back(
            shown(fit.Fitted(&newX.Values[static_cast<size_t>(row * newX.Columns + column)])));
  } else if (!fit.ByRows) {
    if (newX.Columns != fit.Variables) return Fail(Sender, EC::ecRefErr);
    for (int32_t row = 0; row < newX.Rows; ++row)
      rows.push_back({shown(fit.Fitted(&newX.Values[static_cast<size_t>(row * newX.Columns)]))});
  } else {
    if (newX.Rows != fit.Variables) return Fail(Sender, EC::ecRefErr);
    rows.resize(1);
    std::vector<Real> observation(static_cast<size_t>(fit.Variables));
    for (int32_t column = 0; column < newX.Columns; ++column) {
      for (int32_t j = 0; j < fit.Variables; ++j)
        observation[static_cast<size_t>(j)] = newX.Values[static_cast<size_t>(j * newX.Columns + column)];
      rows[0].push_back(shown(fit.Fitted(observation.data())));
    }
  }
  PushRows(Sender, rows);
}

void fnTrend(TdxSpreadSheetFormulaResult& S, TParams P) { FittedValues(S, P, false); }
void fnGrowth(TdxSpreadSheetFormulaResult& S, TParams P) { FittedValues(S, P, true); }

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"BINOM.INV", fnBinom_Inv},
    {u"CHISQ.TEST", fnChisq_Test},
    {u"CHITEST", fnChisq_Test},
    {u"CONFIDENCE.NORM", fnConfidenceNorm},
    {u"CONFIDENCE.T", fnConfidenceT},
    {u"CRITBINOM", fnBinom_Inv},
    {u"F.DIST", fnF_Dist},
    {u"F.DIST.RT", fnF_Dist_Rt},
    {u"F.INV", fnF_Inv},
    {u"F.INV.RT", fnF_Inv_Rt},
    {u"F.TEST", fnF_Test},
    {u"FDIST", fnF_Dist_Rt},
    {u"FINV", fnF_Inv_Rt},
    {u"FISHER", fnFisher},
    {u"FISHERINV", fnFisherInv},
    {u"FREQUENCY", fnFrequency},
    {u"FTEST", fnF_Test},
    {u"GROWTH", fnGrowth},
    {u"HARMEAN", fnHarMean},
    {u"KURT", fnKurt},
    {u"LINEST", fnLinEst},
    {u"LOGEST", fnLogEst},
    {u"LOGINV", fnLogNorm_Inv},
    {u"LOGNORM.DIST", fnLogNorm_Dist},
    {u"LOGNORM.INV", fnLogNorm_Inv},
    {u"LOGNORMDIST", fnLogNormDist},
    {u"NEGBINOM.DIST", fnNegBinom_Dist},
    {u"NEGBINOMDIST", fnNegBinomDist},
    {u"PERCENTRANK", fnPercentRank_Inc},
    {u"PERCENTRANK.EXC", fnPercentRank_Exc},
    {u"PERCENTRANK.INC", fnPercentRank_Inc},
    {u"PERMUTATIONA", fnPermutationA},
    {u"PHI", fnPhi},
    {u"PROB", fnProb},
    {u"T.TEST", fnT_Test},
    {u"TREND", fnTrend},
    {u"TRIMMEAN", fnTrimMean},
    {u"TTEST", fnT_Test},
    {u"Z.TEST", fnZ_Test},
    {u"ZTEST", fnZ_Test},
};

}  // namespace

}  // namespace dxStatistics

TdxSpreadSheetFunction dxSpreadSheetFindStatisticalFunctionProc(StringView AName) {
  for (const dxStatistics::TProcEntry& entry : dxStatistics::kProcs)
    if (AName == entry.Name) return entry.Proc;
  if (AName == u"MODE") return dxSpreadSheetFindFunctionProc(u"MODE.SNGL");
  return nullptr;
}
