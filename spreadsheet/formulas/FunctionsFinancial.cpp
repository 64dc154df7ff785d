/*
 * Computes worksheet results for loans, investments, series of cash flows and the depreciation of
 * assets. A handler reads its arguments from the token list, returns at the first one that fails,
 * checks the ranges and then pushes one number or sets one error. Series of amounts, dates or
 * rates are mostly collected by ReadValues, and the functions that look for a rate pass an
 * equation with its derivative to Solve. Related functions share a core: PaymentPart splits a loan
 * payment and DecliningDepreciation gives one period of a declining balance. No state is kept
 * between calls; the only data at file level is the constant table of names that the lookup at the
 * end searches.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "spreadsheet/formulas/ArgumentEnumeration.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionsCommon.h"
#include "spreadsheet/formulas/FunctionsDistributions.h"

using EC = TdxSpreadSheetFormulaErrorCode;
using TParams = const TdxSpreadSheetFormulaToken*;

// The time-value-of-money functions, in closed form from the annuity relation
// pv (1 + r)^n + pmt (1 + r t) ((1 + r)^n - 1) / r + fv = 0 or, for the rates, by Newton's
// method on it; the depreciation functions.
namespace dxFinancial {

using dxDistributions::PushResult;
using dxDistributions::ReadNumber;
using dxDistributions::ReadNumberDef;
using dxFunctions::Parameter;
using dxMathKernels::Real;

namespace {

// Reads the required numbers, then the optional ones with default 0.
bool ReadArguments(TdxSpreadSheetFormulaResult& Sender, TParams AParams, Real* AValues, int32_t ARequired,
                   int32_t AOptional) {
  // AValues must have room for ARequired + AOptional numbers. Reading stops at the first failure
  // and leaves the later entries unset, so callers must return at once on false.
  for (int32_t i = 0; i < ARequired; ++i)
    if (!ReadNumber(Sender, AParams, i, AValues[i])) return false;
  // The default here is 0 for all optional numbers; arguments with another default, such as a
  // guess of 0.1 or a factor of 2, are read separately by their handlers.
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
  // At a rate of -1 the base 1 + r is 0. Zero periods would ask for 0^0, and a negative number of
  // periods would divide by zero, so each case gets its own error before the power is taken.
  if (r == -1 && n == 0) return Fail(Sender, EC::ecNUM);
  if (r == -1 && n < 0) return Fail(Sender, EC::ecDivByZero);
  if (r < -1 && n != std::trunc(n)) return Fail(Sender, EC::ecNUM);
  // The annuity term divides by r. At a rate of 0 its limit is n payments, so the sum is taken
  // directly.
  if (r == 0) return PushResult(Sender, -(pv + pmt * n));
  const Real l = Power(1 + r, n);
  // Money paid out is negative and money received positive. FV(0.1, 2, -100) has l = 1.21, an
  // annuity factor of 0.21 / 0.1 = 2.1 and the result 210.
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
  // With r = -1 the power l is 0 for a positive n, and l is the divisor below.
  if (r == -1) return Fail(Sender, EC::ecDivByZero);
  const Real l = Power(1 + r, n);
  // The annuity relation solved for pv. PV(0.1, 2, -100) is 210 / 1.21, about 173.55.
  PushResult(Sender, (-fv - pmt * (1 + r * type) * (l - 1) / r) / l);
}

void fnPMT(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[5];
  if (!ReadArguments(Sender, AParams, v, 3, 2)) return;
  const Real r = v[0];
  const Real n = v[1];
  const Real pv = v[2];
  const Real fv = v[3];
  // Without periods there is no payment to spread the amount over: both formulas below would
  // divide by zero.
  if (n == 0) return Fail(Sender, EC::ecNUM);
  if (r == 0) return PushResult(Sender, -(pv + fv) / n);
  const Real l = Power(1 + r, n);
  // The relation solved for pmt, rearranged around pv + fv. PMT(0.1, 2, 1000) has l = 1.21: 1000 /
  // -0.21 - 1000 is about -5761.90, and times 0.1 it is -576.19.
  Real payment = r * ((fv + pv) / (1 - l) - pv);
  // A payment at the start of the period bears interest for one period more, so a smaller one is
  // enough: -576.19 / 1.1 is about -523.81.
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
  // The divisor of the growth factor below. At a rate of 0 it equals pmt, which the test above has
  // shown to be nonzero, so the test for c == 0 does not catch that case and the straight division
  // by pmt can follow.
  const Real c = pmt * (1 + r * t) + pv * r;
  if (c == 0) return Fail(Sender, EC::ecNUM);
  if (r == 0) return PushResult(Sender, -(pv + fv) / pmt);
  // f is the (1 + r)^n that the relation requires; it must be positive to have a logarithm. For r
  // = 0.1, pmt = -576.19 and pv = 1000, c is -476.19 and f is 1.21, which gives 2 periods.
  const Real f = (c - (pv + fv) * r) / c;
  if (f <= 0) return Fail(Sender, EC::ecNUM);
  // log f / log(1 + r), with both logarithms taken of 1 + their small part: a rate close to 0
  // keeps its digits.
  PushResult(Sender, std::log1p(-(pv + fv) * r / c) / std::log1p(r));
}

// The interest (AInterest) or principal part of the payment of period per, t being 0 or 1.
Real PaymentPart(Real r, Real per, Real n, Real pv, Real fv, Real t, bool AInterest) {
  const Real s = fv + pv;
  // The rate per period, reduced by one period's interest when payments fall at the start. With t
  // = 0 it is r itself.
  const Real m = r / (1 + r * t);
  const Real l = Power(1 + r, n);
  const Real o = Power(1 + r, per - 1);
  if (AInterest) {
    // No interest arises at a rate of 0, nor in a first payment made at the start, before any time
    // has passed.
    if (r == 0 || (per == 1 && t == 1)) return 0;
    // The bracket is the negated balance still owed before the payment. For r = 0.1, n = 2, pv =
    // 1000 and period 2 it is 476.19 - 1000 = -523.81, so the interest is -52.38.
    return m * (s * (1 - o) / (1 - l) - pv);
  }
  // The r == 0 case must come before the formulas that divide by 1 - l, because l is 1 there. The
  // principal is then repaid in equal parts.
  if (r == 0) return -s / n;
  // A first payment made at the start holds no interest, so the principal part is the whole
  // payment, by the same formula as in fnPMT.
  if (per == 1 && t == 1) return m * (s / (1 - l) - pv);
  // The principal part grows by 1 + r each period. In the two-period example it is -476.19 and
  // then -523.81, and adding the interest of -100 and -52.38 gives the payment of -576.19 both
  // times.
  return o * s * m / (1 - l);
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
  // A rate above -1 keeps 1 + r positive, so its powers are real even for fractional periods, and
  // n > 0 keeps the divisors away from zero.
  if (r <= -1 || per < 1 || n <= 0) return Fail(Sender, EC::ecNUM);
  PushResult(Sender, PaymentPart(r, per, n, pv, fv, v[5] != 0 ? 1 : 0, AInterest));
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
  // At a rate of -1 the discount factor would be 0 from the first value on.
  if (r == -1) return Fail(Sender, EC::ecDivByZero);
  TdxSpreadSheetEnumValuesProcessingInfo info;
  info.Init(/*ANumericListSortedInAscendingOrder=*/true, /*APopulateNumericListWhenAccumulateResult=*/false,
            /*AErrorIfNonReferenceToken=*/false, /*AIgnoreHiddenRows=*/false, /*AForSubTotal=*/false);
  TdxSpreadSheetEnumValues values(Sender.FormatSettings(), info);
  // The enumeration starts at the token after the rate, so the rate itself is not counted as a
  // cash flow.
  const EC error = values.PopulateNumericList(Sender, AParams != nullptr ? AParams->Next() : nullptr, true);
  if (error != EC::ecNone) return Fail(Sender, error);
  Real total = 0;
  Real discount = 1;
  for (const double value : values.NumericList()) {
    // The factor grows before it is used, so even the first value is discounted by one full
    // period: NPV(0.1, 110, 121) is 110 / 1.1 + 121 / 1.21 = 200. PresentValue, used for IRR,
    // counts its first value at period 0 instead.
    discount *= 1 + r;
    total += value / discount;
  }
  PushResult(Sender, total);
}

// --- solvers and value lists ----------------------------------------------------------------

// Newton's method from AGuess on a function that also gives its derivative; false when it does
// not settle within the iterations or leaves the range where the function is defined.
template <typename TFunction>
bool Solve(TFunction AFunction, Real AGuess, Real& ARoot) {
  // ARoot is written only on success. Convergence says nothing about the range of the root, so
  // callers still have to refuse a rate of -1 or less.
  Real x = AGuess;
  for (int32_t i = 0; i < 200; ++i) {
    Real derivative = 0;
    const Real value = AFunction(x, derivative);
    // A step to a place where the function is undefined, such as a fractional power of a negative
    // base, shows up here as a value that is not finite. A zero derivative has no next step, as
    // the division below would fail.
    if (!std::isfinite(value) || !std::isfinite(derivative) || derivative == 0) return false;
    const Real next = x - value / derivative;
    if (!std::isfinite(next)) return false;
    // The tolerance is relative for roots larger than 1 and an absolute 1e-12 for smaller ones, so
    // a root at or near 0 can still settle.
    if (std::fabs(next - x) <= 1e-12 * std::max<Real>(1, std::fabs(next))) {
      ARoot = next;
      return true;
    }
    x = next;
  }
  return false;
}

// The numbers of one argument in order (an area or array walked by rows); text, logical values
// and blanks of an area or array are skipped, an error is the result.
bool ReadValues(TdxSpreadSheetFormulaResult& Sender, TParams AParameter, std::vector<Real>& AValues,
                bool ASkipText = true) {
  dxFunctions::TArrayArgument argument;
  dxFunctions::EvaluateArrayArgument(Sender, AParameter, platform::Variant(), argument);
  // The size is tested before the walk, so an argument of more than 4000000 items ends in
  // "#VALUE!" instead of a very long loop.
  if (argument.Error == EC::ecNone && argument.Dimension.Count() > 4000000) argument.Error = EC::ecValue;
  if (argument.Error != EC::ecNone) {
    Fail(Sender, argument.Error);
    return false;
  }
  // Holds for an argument of one item that is not an array token. Only then does a logical value
  // count as a number; in a larger area or an array it is passed over.
  const bool single = dynamic_cast<TdxSpreadSheetFormulaArrayToken*>(argument.Token) == nullptr &&
                      argument.Dimension.Count() == 1;
  for (int32_t row = 0; row < argument.Dimension.RowCount; ++row)
    for (int32_t column = 0; column < argument.Dimension.ColumnCount; ++column) {
      platform::Variant value;
      EC error = EC::ecNone;
      argument.Token->GetValueAsArrayItem(row, column, value, error);
      // The first error ends the walk. AValues may already hold the items before it, so its
      // content is of use only after a true result.
      if (error != EC::ecNone) {
        Fail(Sender, error);
        return false;
      }
      const auto type = value.Type();
      if (type == platform::VariantType::Double || type == platform::VariantType::Int64 ||
          type == platform::VariantType::Date) {
        AValues.push_back(dxFunctions::AsNumber(value));
      } else if (single && type == platform::VariantType::Boolean) {
        AValues.push_back(dxFunctions::AsNumber(value));
      } else if (!ASkipText && type == platform::VariantType::String) {
        // Callers that pass false refuse text because leaving it out would change the meaning: an
        // amount would move to another date, or a rate would drop out of a schedule.
        Fail(Sender, EC::ecValue);
        return false;
      }
    }
  return true;
}

// Zeros count for neither sign. Amounts that all have one sign have a present value of that sign
// at any rate above -1, so there is no rate of return to find. IRR and XIRR answer that with
// "#NUM!", MIRR with a division by zero.
bool HasBothSigns(const std::vector<Real>& AValues) {
  bool positive = false;
  bool negative = false;
  for (const Real x : AValues) {
    positive = positive || x > 0;
    negative = negative || x < 0;
  }
  return positive && negative;
}

// --- time value of money ----------------------------------------------------------------------

// RATE(nper, pmt, pv, [fv], [type], [guess]): the rate that solves the annuity relation.
void fnRate(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[5];
  if (!ReadArguments(Sender, AParams, v, 3, 2)) return;
  // The guess is the sixth argument and has a default of 0.1, so ReadArguments, whose default is
  // 0, cannot read it.
  Real guess = 0.1;
  if (!ReadNumberDef(Sender, AParams, 5, 0.1, guess)) return;
  const Real n = v[0];
  const Real pmt = v[1];
  const Real pv = v[2];
  const Real fv = v[3];
  const Real t = v[4] != 0 ? 1 : 0;
  if (n <= 0) return Fail(Sender, EC::ecNUM);
  auto relation = [&](Real r, Real& ADerivative) {
    // Close to 0 the quotient (l - 1) / r loses its digits, and at 0 it is undefined. Its limits
    // are used instead: the annuity factor tends to n and its derivative to n (n - 1) / 2, which
    // is 2 and 1 for two periods.
    if (std::fabs(r) < 1e-10) {
      ADerivative = pv * n + pmt * (t * n + n * (n - 1) / 2);
      return pv + pmt * n + fv;
    }
    const Real l = std::pow(1 + r, n);
    const Real dl = n * std::pow(1 + r, n - 1);
    const Real annuity = (l - 1) / r;
    // The quotient rule applied to (l - 1) / r; the line after it combines this with the product
    // rule for 1 + r t. Solve depends on the derivative matching the returned value, so a change
    // to one needs the same change to the other.
    const Real dannuity = (dl * r - (l - 1)) / (r * r);
    ADerivative = pv * dl + pmt * (t * annuity + (1 + r * t) * dannuity);
    return pv * l + pmt * (1 + r * t) * annuity + fv;
  };
  Real rate = 0;
  if (!Solve(relation, guess, rate) || rate <= -1) return Fail(Sender, EC::ecNUM);
  PushResult(Sender, rate);
}

// The net present value of values at periods 0, 1, ... and its derivative by the rate.
Real PresentValue(const std::vector<Real>& AValues, Real r, Real& ADerivative) {
  Real total = 0;
  ADerivative = 0;
  for (size_t i = 0; i < AValues.size(); ++i) {
    // The first value has exponent 0 and is not discounted.
    const Real factor = std::pow(1 + r, -static_cast<Real>(i));
    total += AValues[i] * factor;
    // The derivative of a (1 + r)^-i is -i a (1 + r)^-(i + 1), hence the further division by 1 +
    // r. An amount of 100 at period 1 and a rate of 0.1 adds 90.91 to the total and -82.64 to the
    // derivative.
    ADerivative -= static_cast<Real>(i) * AValues[i] * factor / (1 + r);
  }
  return total;
}

void fnIRR(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> values;
  if (!ReadValues(Sender, AParams, values)) return;
  Real guess = 0.1;
  if (!ReadNumberDef(Sender, AParams, 1, 0.1, guess)) return;
  if (!HasBothSigns(values)) return Fail(Sender, EC::ecNUM);
  Real rate = 0;
  // The values are captured by reference and stay unchanged while Solve runs. For -100, 0, 121 the
  // root is 0.1, since 121 / 1.21 = 100.
  auto npv = [&](Real r, Real& ADerivative) { return PresentValue(values, r, ADerivative); };
  if (!Solve(npv, guess, rate) || rate <= -1) return Fail(Sender, EC::ecNUM);
  PushResult(Sender, rate);
}

// MIRR: the payments discounted at the finance rate, the receipts compounded at the reinvestment
// rate to the last period.
void fnMIRR(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> values;
  if (!ReadValues(Sender, AParams, values)) return;
  Real finance = 0;
  Real reinvest = 0;
  if (!ReadNumber(Sender, AParams, 1, finance) || !ReadNumber(Sender, AParams, 2, reinvest)) return;
  if (finance <= -1 || reinvest <= -1) return Fail(Sender, EC::ecNUM);
  // Having both signs ensures that payments is below 0 and receipts above 0 in the final quotient;
  // at least two values keep n - 1, the number of periods, from being 0.
  if (!HasBothSigns(values) || values.size() < 2) return Fail(Sender, EC::ecDivByZero);
  const Real n = static_cast<Real>(values.size());
  Real receipts = 0;
  Real payments = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const Real x = values[i];
    if (x > 0)
      receipts += x * std::pow(1 + reinvest, n - 1 - static_cast<Real>(i));
    else
      payments += x / std::pow(1 + finance, static_cast<Real>(i));
  }
  // The yearly growth that turns the discounted payments into the compounded receipts. For -100,
  // 60, 60 with both rates at 0.1, the receipts are 60 * 1.1 + 60 = 126, and the square root of
  // 1.26 less 1 is about 0.1225.
  PushResult(Sender, std::pow(-receipts / payments, 1 / (n - 1)) - 1);
}

// Values with their dates for XNPV and XIRR: as many dates as values, none before the first.
bool ReadDatedValues(TdxSpreadSheetFormulaResult& Sender, TParams AValues, TParams ADates,
                     std::vector<Real>& AAmounts, std::vector<Real>& ADays) {
  if (!ReadValues(Sender, AValues, AAmounts, /*ASkipText=*/false) ||
      !ReadValues(Sender, ADates, ADays, /*ASkipText=*/false))
    return false;
  // The test for an empty list also guards the calls to front() here and in DatedPresentValue.
  if (AAmounts.size() != ADays.size() || AAmounts.empty()) {
    Fail(Sender, EC::ecNUM);
    return false;
  }
  for (Real& day : ADays) {
    // The time of day is dropped in place, so the day differences taken later are whole numbers.
    // The dates after the first may come in any order, as each is compared with the first one
    // only.
    day = std::trunc(day);
    if (day < 0 || day < std::trunc(ADays.front())) {
      Fail(Sender, EC::ecNUM);
      return false;
    }
  }
  return true;
}

// The counterpart of PresentValue with fractional years as exponents. A year is 365 days
// throughout, so a payment 366 days after the first is discounted over about 1.0027 years. The
// first date is the base, and the amount on it counts in full.
Real DatedPresentValue(const std::vector<Real>& AAmounts, const std::vector<Real>& ADays, Real r,
                       Real& ADerivative) {
  Real total = 0;
  ADerivative = 0;
  for (size_t i = 0; i < AAmounts.size(); ++i) {
    const Real years = (ADays[i] - ADays.front()) / 365;
    const Real factor = std::pow(1 + r, -years);
    total += AAmounts[i] * factor;
    ADerivative -= years * AAmounts[i] * factor / (1 + r);
  }
  return total;
}

void fnXNPV(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real r = 0;
  if (!ReadNumber(Sender, AParams, 0, r)) return;
  std::vector<Real> amounts;
  std::vector<Real> days;
  if (!ReadDatedValues(Sender, Parameter(AParams, 1), Parameter(AParams, 2), amounts, days)) return;
  // The exponents are mostly fractional, so 1 + r has to be positive.
  if (r <= -1) return Fail(Sender, EC::ecNUM);
  // XNPV needs only the total; the derivative is there for the solver in XIRR and is dropped here.
  Real derivative = 0;
  PushResult(Sender, DatedPresentValue(amounts, days, r, derivative));
}

void fnXIRR(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  std::vector<Real> amounts;
  std::vector<Real> days;
  // AParams itself stands for the first argument, the amounts, and the dates are the second. The
  // rate found is yearly, because the time is measured in years.
  if (!ReadDatedValues(Sender, AParams, Parameter(AParams, 1), amounts, days)) return;
  Real guess = 0.1;
  if (!ReadNumberDef(Sender, AParams, 2, 0.1, guess)) return;
  if (!HasBothSigns(amounts)) return Fail(Sender, EC::ecNUM);
  Real rate = 0;
  auto npv = [&](Real r, Real& ADerivative) { return DatedPresentValue(amounts, days, r, ADerivative); };
  if (!Solve(npv, guess, rate) || rate <= -1) return Fail(Sender, EC::ecNUM);
  PushResult(Sender, rate);
}

// CUMIPMT and CUMPRINC: the interest or principal paid from period start to period end.
void Cumulative(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AInterest) {
  Real v[6];
  if (!ReadArguments(Sender, AParams, v, 6, 0)) return;
  const Real r = v[0];
  const Real n = std::trunc(v[1]);
  const Real pv = v[2];
  const Real start = std::trunc(v[3]);
  const Real end = std::trunc(v[4]);
  const Real t = v[5];
  // The payment type must be exactly 0 or 1 here, while IPMT and PPMT take any nonzero number as
  // 1. The period tests also keep the loop below within 1 to n.
  if (r <= 0 || n <= 0 || pv <= 0 || start < 1 || end < start || end > n || (t != 0 && t != 1))
    return Fail(Sender, EC::ecNUM);
  Real total = 0;
  // Adds the parts period by period with a future value of 0; start and end are whole, so the last
  // period is included. For r = 0.1, n = 2 and pv = 1000 over periods 1 to 2, the interest is
  // -152.38 and the principal -1000.
  for (Real per = start; per <= end; ++per) total += PaymentPart(r, per, n, pv, 0, t, AInterest);
  PushResult(Sender, total);
}

void fnCumIPmt(TdxSpreadSheetFormulaResult& S, TParams P) { Cumulative(S, P, true); }
void fnCumPrinc(TdxSpreadSheetFormulaResult& S, TParams P) { Cumulative(S, P, false); }

// ISPMT: the interest of a period of a loan repaid in equal parts of the principal.
void fnISPmt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadArguments(Sender, AParams, v, 4, 0)) return;
  if (v[2] == 0) return Fail(Sender, EC::ecDivByZero);
  // The principal still owed falls in equal steps, with periods counted from 0. For a rate of 0.1,
  // 4 periods and 1000, period 0 gives -100 and period 1 gives 100 * (1/4 - 1) = -75.
  PushResult(Sender, v[3] * v[0] * (v[1] / v[2] - 1));
}

// The nominal rate is split evenly over the compounding periods of the year: 0.12 in 12 periods
// gives 1.01^12 - 1, about 0.1268. The periods are truncated before the check, so 0.9 counts as 0
// and fails.
void fnEffect(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real nominal = 0;
  Real periods = 0;
  if (!ReadNumber(Sender, AParams, 0, nominal) || !ReadNumber(Sender, AParams, 1, periods)) return;
  periods = std::trunc(periods);
  if (nominal <= 0 || periods < 1) return Fail(Sender, EC::ecNUM);
  PushResult(Sender, std::pow(1 + nominal / periods, periods) - 1);
}

// The inverse of EFFECT, with the same limits: about 0.1268 over 12 periods leads back to 0.12.
void fnNominal(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real effect = 0;
  Real periods = 0;
  if (!ReadNumber(Sender, AParams, 0, effect) || !ReadNumber(Sender, AParams, 1, periods)) return;
  periods = std::trunc(periods);
  if (effect <= 0 || periods < 1) return Fail(Sender, EC::ecNUM);
  PushResult(Sender, periods * (std::pow(1 + effect, 1 / periods) - 1));
}

// PDURATION: the periods an investment needs at the rate to grow from pv to fv.
void fnPDuration(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadArguments(Sender, AParams, v, 3, 0)) return;
  if (v[0] <= 0 || v[1] <= 0 || v[2] <= 0) return Fail(Sender, EC::ecNUM);
  // log1p keeps the digits of a small rate that 1 + r would round away. From 1000 to 1210 at 0.1
  // takes 2 periods.
  PushResult(Sender, (std::log(v[2]) - std::log(v[1])) / std::log1p(v[0]));
}

// RRI: the rate per period at which pv grows to fv in n periods.
void fnRRI(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadArguments(Sender, AParams, v, 3, 0)) return;
  // A quotient below 0 has no real root in general, while a final value of 0 is allowed and gives
  // -1, a total loss. The test for v[1] == 0 has to stand before the division.
  if (v[0] <= 0 || v[1] == 0 || v[2] / v[1] < 0) return Fail(Sender, EC::ecNUM);
  PushResult(Sender, std::pow(v[2] / v[1], 1 / v[0]) - 1);
}

void fnFVSchedule(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real principal = 0;
  if (!ReadNumber(Sender, AParams, 0, principal)) return;
  std::vector<Real> rates;
  if (!ReadValues(Sender, Parameter(AParams, 1), rates, false)) return;
  // Each rate applies to the result of the one before: 1000 with rates 0.1 and 0.2 gives 1320. An
  // empty list leaves the principal as it is.
  for (const Real r : rates) principal *= 1 + r;
  PushResult(Sender, principal);
}

// DOLLARDE and DOLLARFR: a price written with a fraction of 1/fraction in the decimal places.
void DollarFraction(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AToDecimal) {
  Real value = 0;
  Real fraction = 0;
  if (!ReadNumber(Sender, AParams, 0, value) || !ReadNumber(Sender, AParams, 1, fraction)) return;
  fraction = std::trunc(fraction);
  // The fraction is truncated first, so 0.5 counts as 0 and gives the division error. Both tests
  // must come before the logarithm.
  if (fraction < 0) return Fail(Sender, EC::ecNUM);
  if (fraction == 0) return Fail(Sender, EC::ecDivByZero);
  // The smallest power of ten not below the fraction, which tells how many decimal places hold the
  // numerator: 10 for 8, 100 for 16. DOLLARDE(1.02, 16) reads 2/16 and gives 1 + 0.02 * 100 / 16 =
  // 1.125; DOLLARFR(1.125, 16) gives 1.02 again.
  const Real scale = std::pow(10, std::ceil(std::log10(fraction)));
  // Truncation towards zero leaves the fraction with the sign of the value, so a negative price
  // gives the mirrored result.
  const Real whole = std::trunc(value);
  const Real part = value - whole;
  PushResult(Sender, whole + (AToDecimal ? part * scale / fraction : part * fraction / scale));
}

void fnDollarDe(TdxSpreadSheetFormulaResult& S, TParams P) { DollarFraction(S, P, true); }
void fnDollarFr(TdxSpreadSheetFormulaResult& S, TParams P) { DollarFraction(S, P, false); }

// --- depreciation -----------------------------------------------------------------------------

void fnSLN(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[3];
  if (!ReadArguments(Sender, AParams, v, 3, 0)) return;
  if (v[2] == 0) return Fail(Sender, EC::ecDivByZero);
  PushResult(Sender, (v[0] - v[1]) / v[2]);
}

void fnSYD(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadArguments(Sender, AParams, v, 4, 0)) return;
  const Real life = v[2];
  const Real per = v[3];
  if (life <= 0 || per <= 0 || per > life) return Fail(Sender, EC::ecNUM);
  // The weights fall from life to 1 and add up to life (life + 1) / 2. For a cost of 1000, a
  // salvage of 100 and a life of 3, the periods give 450, 300 and 150, together 900.
  PushResult(Sender, (v[0] - v[1]) * (life - per + 1) * 2 / (life * (life + 1)));
}

// DB: fixed-declining balance at the rate 1 - (salvage/cost)^(1/life) rounded to three places;
// the first year has the given months, the year after the life the rest of them.
void fnDB(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadArguments(Sender, AParams, v, 4, 0)) return;
  Real month = 12;
  if (!ReadNumberDef(Sender, AParams, 4, 12, month)) return;
  const Real cost = v[0];
  const Real salvage = v[1];
  const Real life = v[2];
  const Real period = std::trunc(v[3]);
  month = std::trunc(month);
  // A period after the life exists only when the first year is incomplete. The limit on the life
  // also bounds the loop below, which runs once for each year up to the period.
  if (cost < 0 || salvage < 0 || life <= 0 || period < 1 || month < 1 || month > 12 ||
      period > life + (month < 12 ? 1 : 0) || life > 1e6)
    return Fail(Sender, EC::ecNUM);
  // Has to come before the rate, which divides by the cost.
  if (cost == 0) return PushResult(Sender, 0);
  // The rounding is part of the result: a cost of 1000, a salvage of 100 and a life of 3 give
  // 0.536, and all later years are computed from that figure.
  const Real rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
  // total gathers the depreciation so far, so cost - total is the book value the next year starts
  // from. With 6 months and the rate 0.536, the first year gives 268 and the second (1000 - 268) *
  // 0.536 = 392.352.
  Real total = cost * rate * month / 12;
  if (period == 1) return PushResult(Sender, total);
  Real depreciation = 0;
  for (Real p = 2; p <= period; ++p) {
    depreciation = p == life + 1 ? (cost - total) * rate * (12 - month) / 12 : (cost - total) * rate;
    total += depreciation;
  }
  PushResult(Sender, depreciation);
}

// The double-declining depreciation of one period (fractional periods allowed), never below the
// salvage.
Real DecliningDepreciation(Real ACost, Real ASalvage, Real ALife, Real APeriod, Real AFactor) {
  Real rate = AFactor / ALife;
  Real before = 0;
  // A rate of 1 or more writes off the whole cost in the first period, so a later period starts
  // from nothing. The cap also keeps 1 - rate from going negative in the powers.
  if (rate >= 1) {
    rate = 1;
    before = APeriod == 1 ? ACost : 0;
  } else {
    before = ACost * std::pow(1 - rate, APeriod - 1);
  }
  const Real after = ACost * std::pow(1 - rate, APeriod);
  // The period that would pass the salvage stops at it, and the periods after it get 0 from the
  // line below. For a cost of 1000, a salvage of 100, a life of 5 and factor 2, period 5 starts at
  // 129.60 and would end at 77.76, so it gives 29.60.
  const Real depreciation = after < ASalvage ? before - ASalvage : before - after;
  return depreciation < 0 ? 0 : depreciation;
}

void fnDDB(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[4];
  if (!ReadArguments(Sender, AParams, v, 4, 0)) return;
  Real factor = 2;
  if (!ReadNumberDef(Sender, AParams, 4, 2, factor)) return;
  const Real cost = v[0];
  const Real salvage = v[1];
  const Real life = v[2];
  const Real period = v[3];
  // A salvage above the cost is not an error here; DecliningDepreciation then gives 0.
  if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || period > life || factor <= 0)
    return Fail(Sender, EC::ecNUM);
  PushResult(Sender, DecliningDepreciation(cost, salvage, life, period, factor));
}

// The declining depreciation of the periods up to APeriod (its last one counted in part),
// switching to straight-line over the rest of ALife1 once that gives more.
Real VariableDepreciation(Real ACost, Real ASalvage, Real ALife, Real ALife1, Real APeriod, Real AFactor) {
  Real total = 0;
  const Real last = std::ceil(APeriod);
  // The salvage is taken out at the start, so the straight-line part spreads only what may still
  // be written off.
  Real remaining = ACost - ASalvage;
  bool straight = false;
  Real straightTerm = 0;
  for (Real i = 1; i <= last; ++i) {
    Real term = 0;
    if (!straight) {
      const Real declining = DecliningDepreciation(ACost, ASalvage, ALife, i, AFactor);
      // What remains, divided by the periods left including this one. For a cost of 1000, no
      // salvage, a life of 5 and factor 2, the declining terms are 400, 240 and 144; in period 4
      // the straight term 216 / 2 = 108 beats 86.40, and the switch is made.
      straightTerm = remaining / (ALife1 - (i - 1));
      if (straightTerm > declining) {
        term = straightTerm;
        // The switch is final. The straight term is not computed again, because remaining is no
        // longer reduced, and the same amount serves all later periods.
        straight = true;
      } else {
        term = declining;
        remaining -= declining;
      }
    } else {
      term = straightTerm;
    }
    // Takes only the covered part of the last period: for APeriod = 2.25, last is 3 and the weight
    // 0.25, while a whole APeriod gives 1. With APeriod = 0 the loop does not run and the total is
    // 0.
    if (i == last) term *= APeriod + 1 - last;
    total += term;
  }
  return total;
}

void fnVDB(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  Real v[5];
  if (!ReadArguments(Sender, AParams, v, 5, 0)) return;
  Real factor = 2;
  Real noSwitch = 0;
  if (!ReadNumberDef(Sender, AParams, 5, 2, factor) || !ReadNumberDef(Sender, AParams, 6, 0, noSwitch))
    return;
  Real cost = v[0];
  const Real salvage = v[1];
  const Real life = v[2];
  Real start = v[3];
  Real end = v[4];
  // The limit on the life bounds the loops here and in VariableDepreciation, since end may not
  // exceed it.
  if (start < 0 || end < start || end > life || cost < 0 || salvage > cost || factor <= 0 || life <= 0 ||
      life > 1e6)
    return Fail(Sender, EC::ecNUM);
  const Real firstWhole = std::floor(start);
  const Real lastWhole = std::ceil(end);
  Real total = 0;
  if (noSwitch != 0) {
    // Without the switch, the whole periods touched by the interval are added, with the first and
    // last weighted by the part covered. From 0.5 to 2.25 the weights are 0.5, 1 and 0.25. The
    // minimum handles an interval inside a single period: from 1.2 to 1.6 the weight is 0.4.
    for (Real i = firstWhole + 1; i <= lastWhole; ++i) {
      Real term = DecliningDepreciation(cost, salvage, life, i, factor);
      if (i == firstWhole + 1)
        term *= std::min(end, firstWhole + 1) - start;
      else if (i == lastWhole)
        term *= end + 1 - lastWhole;
      total += term;
    }
    return PushResult(Sender, total);
  }
  Real life1 = life;
  // A fractional start in the second half of the life is moved back to the middle, and the end by
  // the same distance, so the length of the interval is kept. For a life of 10 and an interval
  // from 6.5 to 8, it becomes 5 to 6.5 and life1 is 11.
  if (start != std::floor(start) && factor > 1 && start >= life / 2) {
    const Real part = start - life / 2;
    start = life / 2;
    end -= part;
    life1 += 1;
  }
  // The depreciation before the start is taken off the cost first; the interval is then computed
  // as for an asset that begins at start, with the declining rate still based on the full life.
  // For 1000, no salvage, a life of 5 and periods 1 to 3, the cost falls to 600 and the result is
  // 240 + 144 = 384. Swapping the two calls would compute the interval from the full cost.
  cost -= VariableDepreciation(cost, salvage, life, life1, start, factor);
  PushResult(Sender, VariableDepreciation(cost, salvage, life, life - start, end - start, factor));
}

// Pairs a worksheet function name with its handler.
struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

// A handler can be reached by name only through its entry here. The search runs over the whole
// table, so the alphabetical order is only for the reader.
const TProcEntry kProcs[] = {
    {u"CUMIPMT", fnCumIPmt},
    {u"CUMPRINC", fnCumPrinc},
    {u"DB", fnDB},
    {u"DDB", fnDDB},
    {u"DOLLARDE", fnDollarDe},
    {u"DOLLARFR", fnDollarFr},
    {u"EFFECT", fnEffect},
    {u"FV", fnFV},
    {u"FVSCHEDULE", fnFVSchedule},
    {u"IPMT", fnIPmt},
    {u"IRR", fnIRR},
    {u"ISPMT", fnISPmt},
    {u"MIRR", fnMIRR},
    {u"NOMINAL", fnNominal},
    {u"NPER", fnNPer},
    {u"NPV", fnNPV},
    {u"PDURATION", fnPDuration},
    {u"PMT", fnPMT},
    {u"PPMT", fnPPmt},
    {u"PV", fnPV},
    {u"RATE", fnRate},
    {u"RRI", fnRRI},
    {u"SLN", fnSLN},
    {u"SYD", fnSYD},
    {u"VDB", fnVDB},
    {u"XIRR", fnXIRR},
    {u"XNPV", fnXNPV},
};

}  // namespace

}  // namespace dxFinancial

// Returns the handler for an exact match of the name, with no change of case here, or nullptr when
// the table has no such name.
TdxSpreadSheetFunction dxSpreadSheetFindFinancialFunctionProc(StringView AName) {
  for (const dxFinancial::TProcEntry& entry : dxFinancial::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
