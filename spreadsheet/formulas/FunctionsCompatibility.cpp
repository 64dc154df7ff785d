/*
 * Finds the procedure behind an older statistical function name and computes five of those
 * functions itself. A lookup tries the table of own procedures first, then the alias table, whose
 * current name goes through the general function lookup. Each own procedure reads its arguments in
 * order, returns at the first one that fails, applies its range checks if it has them, and only
 * then pushes one value taken from the shared distribution code.
 */
#include <cmath>

#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsDistributions.h"

using EC = TdxSpreadSheetFormulaErrorCode;
using TParams = const TdxSpreadSheetFormulaToken*;

// The legacy names of the statistical functions. Most run the procedure of their current name;
// five compute a fixed variant of it.
namespace dxCompatibility {

using namespace dxDistributions;
using dxMathKernels::Real;

namespace {

void fnBetaDist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  for (int32_t i = 0; i < 3; ++i)
    if (!ReadNumber(Sender, AParams, i, v[i])) return;
  Real a = 0;
  Real b = 1;
  if (!ReadNumberDef(Sender, AParams, 3, 0, a) || !ReadNumberDef(Sender, AParams, 4, 1, b)) return;
  const Real x = v[0];
  // An x that is neither below a nor above b implies a <= b, so with a == b refused as well the
  // distribution gets a real interval. Bounds 5 and 3 fail for every x: 4, for example, is below
  // 5.
  if (v[1] <= 0 || v[2] <= 0 || x < a || x > b || a == b) return Sender.SetError(EC::ecNUM);
  PushResult(Sender, BetaDistribution(true, x, v[1], v[2], a, b));
}

void fnHypGeomDist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  for (int32_t i = 0; i < 4; ++i)
    if (!ReadNumber(Sender, AParams, i, v[i])) return;
  // Signs are tested before the casts below, which cut toward zero and would turn -0.5 into an
  // acceptable 0.
  if (v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] <= 0) return Sender.SetError(EC::ecNUM);
  if (!CheckHypergeometricArguments(Sender, v[0], v[1], v[2], v[3])) return;
  Real result = 0;
  HypergeometricDistribution(static_cast<int64_t>(v[0]), static_cast<int64_t>(v[1]),
                             static_cast<int64_t>(v[2]), static_cast<int64_t>(v[3]), false, result);
  PushResult(Sender, result);
}

void fnNormSDist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real z = 0;
  if (ReadNumber(Sender, AParams, 0, z)) PushResult(Sender, dxMathKernels::NormalCdf(z));
}

void fnTDist(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  for (int32_t i = 0; i < 3; ++i)
    if (!ReadNumber(Sender, AParams, i, v[i])) return;
  const Real tails = std::trunc(v[2]);
  if (v[0] < 0 || v[1] < 1 || v[1] > 1e10L || (tails != 1 && tails != 2)) return Sender.SetError(EC::ecNUM);
  // x is not negative here, so 1 - StudentT is the right tail, and by symmetry two tails are twice
  // that. At x = 0 the results are 0.5 and 1.
  PushResult(Sender, (1 - dxMathKernels::StudentT(static_cast<int64_t>(v[1]), v[0])) * tails);
}

void fnTInv(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[2];
  for (int32_t i = 0; i < 2; ++i)
    if (!ReadNumber(Sender, AParams, i, v[i])) return;
  const Real p = v[0];
  const Real k = v[1];
  // Must come before the range check, which would answer "#NUM!" for p = 0.
  if (p == 0 && k == 1) return Sender.SetError(EC::ecDivByZero);
  if (p <= 0 || p >= 2 || k < 1 || k > 1e10L) return Sender.SetError(EC::ecNUM);
  // p covers both tails, so half of it is cut off at the top: p = 0.05 asks for the 0.975
  // quantile. p < 2 keeps the argument above 0.
  PushResult(Sender, dxMathKernels::InverseStudentT(static_cast<int64_t>(k), 1 - p / 2));
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

// These cannot be aliases: BETA.DIST, for one, expects a cumulative flag as its fourth argument,
// where BETADIST has its lower bound.
const TProcEntry kOwnProcs[] = {
    {u"BETADIST", fnBetaDist},   {u"HYPGEOMDIST", fnHypGeomDist},
    {u"NORMSDIST", fnNormSDist}, {u"TDIST", fnTDist},
    {u"TINV", fnTInv},
};

// Legacy name and the current name whose procedure it runs.
struct TAlias {
  const char16_t* Name;
  const char16_t* CurrentName;
};

// The arguments reach the current procedure untouched, so a pair belongs here only if both names
// take the same argument list.
const TAlias kAliases[] = {
    {u"BETAINV", u"BETA.INV"},     {u"BINOMDIST", u"BINOM.DIST"},  {u"CHIDIST", u"CHISQ.DIST.RT"},
    {u"CHIINV", u"CHISQ.INV.RT"},  {u"COVAR", u"COVARIANCE.P"},    {u"EXPONDIST", u"EXPON.DIST"},
    {u"GAMMADIST", u"GAMMA.DIST"}, {u"GAMMAINV", u"GAMMA.INV"},    {u"NORMDIST", u"NORM.DIST"},
    {u"NORMINV", u"NORM.INV"},     {u"NORMSINV", u"NORM.S.INV"},   {u"PERCENTILE", u"PERCENTILE.INC"},
    {u"POISSON", u"POISSON.DIST"}, {u"QUARTILE", u"QUARTILE.INC"}, {u"RANK", u"RANK.EQ"},
    {u"STDEV", u"STDEV.S"},        {u"STDEVP", u"STDEV.P"},        {u"VAR", u"VAR.S"},
    {u"VARP", u"VAR.P"},           {u"WEIBULL", u"WEIBULL.DIST"},
};

}  // namespace

}  // namespace dxCompatibility

TdxSpreadSheetFunction dxSpreadSheetFindCompatibilityFunctionProc(StringView AName) {
  for (const dxCompatibility::TProcEntry& entry : dxCompatibility::kOwnProcs)
    if (AName == entry.Name) return entry.Proc;
  for (const dxCompatibility::TAlias& alias : dxCompatibility::kAliases)
    if (AName == alias.Name) return dxSpreadSheetFindFunctionProc(alias.CurrentName);
  return nullptr;
}
