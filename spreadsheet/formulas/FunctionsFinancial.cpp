#include <cmath>

#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionsDistributions.h"

using EC = TdxSpreadSheetFormulaErrorCode;
using TParams = const TdxSpreadSheetFormulaToken*;

// The time-value-of-money functions in closed form, all from the annuity relation
// pv (1 + r)^n + pmt (1 + r t) ((1 + r)^n - 1) / r + fv = 0.
namespace dxFinancial {

using dxDistributions::PushResult;
using dxDistributions::ReadNumber;
using dxDistributions::ReadNumberDef;
using dxMathKernels::Real;

namespace {

// Reads the required numbers, then the optional ones with default 0.
bool ReadArguments(TdxSpreadSheetFormulaResult& Sender, TParams AParams, Real* AValues, int32_t ARequired,
                   int32_t AOptional) {
  for (int32_t i = 0; i < ARequired; ++i)
    if (!ReadNumber(Sender, AParams, i, AValues[i])) return false;
  for (int32_t i = ARequired; i < ARequired + AOptional; ++i)
    if (!ReadNumberDef(Sender, AParams, i, 0, AValues[i])) return false;
  return true;
}

// A negative base with an exponent that is not whole has no real power: the result is not a
// number and PushResult turns it into the error of an arithmetic fault.
Real Power(Real ABase, Real AExponent) { return std::pow(ABase, AExponent); }

void Fail(TdxSpreadSheetFormulaResult& Sender, EC ACode) { Sender.SetError(ACode); }

void fnFV(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[5];
  if (!ReadArguments(Sender, AParams, v, 3, 2)) return;
  const Real r = v[0];
  const Real n = v[1];
  const Real pmt = v[2];
  const Real pv = v[3];
  const Real t = v[4] != 0 ? 1 : 0;
  if (r == -1 && n == 0) return Fail(Sender, EC::ecNUM);
  if (r == -1 && n < 0) return Fail(Sender, EC::ecDivByZero);
  if (r < -1 && n != std::trunc(n)) return Fail(Sender, EC::ecNUM);
  if (r == 0) return PushResult(Sender, -(pv + pmt * n));
  const Real l = Power(1 + r, n);
  PushResult(Sender, -(pmt * (1 + r * t) * (l - 1) / r + pv * l));
}

void fnPV(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[5];
  if (!ReadArguments(Sender, AParams, v, 3, 2)) return;
  const Real r = v[0];
  const Real n = v[1];
  const Real pmt = v[2];
  const Real fv = v[3];
  const Real type = v[4];
  if (r == 0) return PushResult(Sender, -fv - pmt * n);
  if (r == -1) return Fail(Sender, EC::ecDivByZero);
  const Real l = Power(1 + r, n);
  PushResult(Sender, (-fv - pmt * (1 + r * type) * (l - 1) / r) / l);
}

void fnPMT(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[5];
  if (!ReadArguments(Sender, AParams, v, 3, 2)) return;
  const Real r = v[0];
  const Real n = v[1];
  const Real pv = v[2];
  const Real fv = v[3];
  if (n == 0) return Fail(Sender, EC::ecNUM);
  if (r == 0) return PushResult(Sender, -(pv + fv) / n);
  const Real l = Power(1 + r, n);
  Real payment = r * ((fv + pv) / (1 - l) - pv);
  if (v[4] != 0) payment /= 1 + r;
  PushResult(Sender, payment);
}

void fnNPer(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[5];
  if (!ReadArguments(Sender, AParams, v, 3, 2)) return;
  const Real r = v[0];
  const Real pmt = v[1];
  const Real pv = v[2];
  const Real fv = v[3];
  const Real t = v[4] != 0 ? 1 : 0;
  if (r <= -1) return Fail(Sender, EC::ecNUM);
  if (r == 0 && pmt == 0) return Fail(Sender, EC::ecDivByZero);
  const Real c = pmt * (1 + r * t) + pv * r;
  if (c == 0) return Fail(Sender, EC::ecNUM);
  if (r == 0) return PushResult(Sender, -(pv + fv) / pmt);
  const Real f = (c - (pv + fv) * r) / c;
  if (f <= 0) return Fail(Sender, EC::ecNUM);
  // log f / log(1 + r), with both logarithms taken of 1 + their small part: a rate close to 0
  // keeps its digits.
  PushResult(Sender, std::log1p(-(pv + fv) * r / c) / std::log1p(r));
}

// IPMT and PPMT: the interest and the principal part of the payment of one period.
void InterestOrPrincipal(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AInterest) {
  Real v[6];
  if (!ReadArguments(Sender, AParams, v, 4, 2)) return;
  const Real r = v[0];
  const Real per = v[1];
  const Real n = v[2];
  const Real pv = v[3];
  const Real fv = v[4];
  if (r <= -1 || per < 1 || n <= 0) return Fail(Sender, EC::ecNUM);
  const Real t = v[5] != 0 ? 1 : 0;
  const Real s = fv + pv;
  const Real m = r / (1 + r * t);
  const Real l = Power(1 + r, n);
  const Real o = Power(1 + r, per - 1);
  if (AInterest) {
    if (r == 0 || (per == 1 && t == 1)) return PushResult(Sender, 0);
    return PushResult(Sender, m * (s * (1 - o) / (1 - l) - pv));
  }
  if (r == 0) return PushResult(Sender, -s / n);
  if (per == 1 && t == 1) return PushResult(Sender, m * (s / (1 - l) - pv));
  PushResult(Sender, o * s * m / (1 - l));
}

void fnIPmt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  InterestOrPrincipal(Sender, AParams, true);
}

void fnPPmt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  InterestOrPrincipal(Sender, AParams, false);
}

void fnNPV(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real r = 0;
  if (!ReadNumber(Sender, AParams, 0, r)) return;
  if (r == -1) return Fail(Sender, EC::ecDivByZero);
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(true, false, false, false, false);
  TdxSpreadSheetEnumValues values(Sender.FormatSettings(), info);
  const EC error = values.PopulateNumericList(Sender, AParams != nullptr ? AParams->Next() : nullptr, true);
  if (error != EC::ecNone) return Fail(Sender, error);
  Real total = 0;
  Real discount = 1;
  for (const double value : values.NumericList()) {
    discount *= 1 + r;
    total += value / discount;
  }
  PushResult(Sender, total);
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"FV", fnFV},   {u"IPMT", fnIPmt}, {u"NPER", fnNPer}, {u"NPV", fnNPV},
    {u"PMT", fnPMT}, {u"PPMT", fnPPmt}, {u"PV", fnPV},
};

}  // namespace

}  // namespace dxFinancial

TdxSpreadSheetFunction dxSpreadSheetFindFinancialFunctionProc(StringView AName) {
  for (const dxFinancial::TProcEntry& entry : dxFinancial::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
