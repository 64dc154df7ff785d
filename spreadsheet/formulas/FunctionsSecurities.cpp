// Financial functions of securities: coupon dates and day counts, price, yield and duration of
// bonds with periodic coupons, accrued interest, discounted securities and treasury bills; and
// the depreciation of an asset by accounting periods (AMORLINC, AMORDEGRC); bonds with an odd first
// or last period (ODDFPRICE, ODDFYIELD, ODDLPRICE, ODDLYIELD).
// Dates are truncated to days; the settlement must come before the maturity; the frequency is
// 1, 2 or 4 coupons a year; the day-count basis 0 to 4 (see dxSpreadSheetYearFrac).

#include <cmath>

#include "platform/core/DateTime.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"

using platform::CivilDate;
using platform::Variant;
using TParams = const TdxSpreadSheetFormulaToken*;
using namespace dxFunctions;

namespace dxSecurities {

namespace {

bool ReadDay(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex, double& AValue) {
  Variant value;
  if (!Sender.ExtractDateTimeParameterWithoutBoolean(value, AParams, AIndex)) return false;
  AValue = std::floor(AsNumber(value));
  if (AValue < 0 || AValue > 2958465 + 1462) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  return true;
}

bool ReadBasis(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex, int32_t& ABasis) {
  double basis = 0;
  if (!ReadNumberDefWithoutBoolean(Sender, AParams, AIndex, 0, basis)) return false;
  basis = Trunc(basis);
  if (basis < 0 || basis > 4) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  ABasis = static_cast<int32_t>(basis);
  return true;
}

bool ReadFrequency(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AIndex,
                   int32_t& AFrequency) {
  double frequency = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, AIndex, frequency)) return false;
  frequency = Trunc(frequency);
  if (frequency != 1 && frequency != 2 && frequency != 4) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  AFrequency = static_cast<int32_t>(frequency);
  return true;
}

int64_t DayNumber(const CivilDate& ADate) {
  return platform::DaysFromCivil(ADate.Year, ADate.Month, ADate.Day);
}

// The coupon dates of a bond: counted back from the maturity in steps of 12 / frequency months;
// a maturity at a month's end keeps its coupons at months' ends.
struct TCoupons {
  CivilDate Settlement;
  CivilDate Maturity;
  int32_t Frequency = 2;
  int32_t Basis = 0;
  CivilDate Previous;  // the last coupon date on or before the settlement
  CivilDate Next;      // the first after it
  int32_t Count = 0;   // coupons from Next to the maturity, both included

  CivilDate Back(int32_t ASteps) const {
    const int64_t months = Maturity.Year * 12 + (Maturity.Month - 1) - int64_t{ASteps} * (12 / Frequency);
    CivilDate date{months / 12, static_cast<int32_t>(months % 12) + 1, 1};
    const int32_t last = platform::DaysInMonth(date.Year, date.Month);
    const bool endOfMonth = Maturity.Day == platform::DaysInMonth(Maturity.Year, Maturity.Month);
    date.Day = endOfMonth ? last : std::min(Maturity.Day, last);
    return date;
  }

  void Locate() {
    const int64_t settlement = DayNumber(Settlement);
    // A first guess from the months between, then a step either way.
    const int64_t months = (Maturity.Year - Settlement.Year) * 12 + (Maturity.Month - Settlement.Month);
    int32_t steps = static_cast<int32_t>(std::max<int64_t>(0, months / (12 / Frequency) - 1));
    while (steps > 0 && DayNumber(Back(steps)) > settlement) --steps;
    while (DayNumber(Back(steps)) > settlement) ++steps;
    while (DayNumber(Back(steps - 1)) <= settlement) --steps;
    Previous = Back(steps);
    Next = Back(steps - 1);
    Count = steps;
  }

  // Days in the coupon period of the settlement.
  double PeriodDays() const {
    if (Basis == 1) return static_cast<double>(DayNumber(Next) - DayNumber(Previous));
    return (Basis == 3 ? 365.0 : 360.0) / Frequency;
  }
  // Days from the period's start to the settlement.
  double DaysBefore() const {
    if (Basis == 0 || Basis == 4) return dxSpreadSheetDays360(Previous, Settlement, Basis == 4);
    return static_cast<double>(DayNumber(Settlement) - DayNumber(Previous));
  }
  // Days from the settlement to the next coupon.
  double DaysAfter() const {
    if (Basis == 0 || Basis == 4) return PeriodDays() - DaysBefore();
    return static_cast<double>(DayNumber(Next) - DayNumber(Settlement));
  }
};

// Reads settlement, maturity, frequency and basis at the given positions.
bool ReadCoupons(TdxSpreadSheetFormulaResult& Sender, TParams AParams, int32_t AFrequencyIndex,
                 TCoupons& ACoupons) {
  double settlement = 0;
  double maturity = 0;
  if (!ReadDay(Sender, AParams, 0, settlement) || !ReadDay(Sender, AParams, 1, maturity) ||
      !ReadFrequency(Sender, AParams, AFrequencyIndex, ACoupons.Frequency) ||
      !ReadBasis(Sender, AParams, AFrequencyIndex + 1, ACoupons.Basis))
    return false;
  if (settlement >= maturity) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  ACoupons.Settlement = dxSpreadSheetSerialToCivil(Sender, settlement);
  ACoupons.Maturity = dxSpreadSheetSerialToCivil(Sender, maturity);
  ACoupons.Locate();
  return true;
}

void PushDate(TdxSpreadSheetFormulaResult& Sender, const CivilDate& ADate) {
  Sender.AddDateTimeValue(dxSpreadSheetCivilToSerial(Sender, ADate.Year, ADate.Month, ADate.Day));
}

void fnCoupPcd(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TCoupons c;
  if (ReadCoupons(Sender, AParams, 2, c)) PushDate(Sender, c.Previous);
}
void fnCoupNcd(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TCoupons c;
  if (ReadCoupons(Sender, AParams, 2, c)) PushDate(Sender, c.Next);
}
void fnCoupNum(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TCoupons c;
  if (ReadCoupons(Sender, AParams, 2, c)) PushInteger(Sender, c.Count);
}
void fnCoupDays(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TCoupons c;
  if (ReadCoupons(Sender, AParams, 2, c)) PushFloat(Sender, c.PeriodDays());
}
void fnCoupDayBs(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TCoupons c;
  if (ReadCoupons(Sender, AParams, 2, c)) PushFloat(Sender, c.DaysBefore());
}
void fnCoupDaysNc(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TCoupons c;
  if (ReadCoupons(Sender, AParams, 2, c)) PushFloat(Sender, c.DaysAfter());
}

// The price per 100 of face value at a yield: the coupons and the redemption discounted over
// the periods left, less the interest accrued since the last coupon. One period left is
// discounted at simple interest.
double BondPrice(const TCoupons& c, double ARate, double AYield, double ARedemption) {
  const double f = c.Frequency;
  const double e = c.PeriodDays();
  const double a = c.DaysBefore();
  const double dsc = c.DaysAfter();
  const double coupon = 100 * ARate / f;
  if (c.Count == 1) return (coupon + ARedemption) / (1 + AYield / f * dsc / e) - coupon * a / e;
  const double base = 1 + AYield / f;
  double price = ARedemption / std::pow(base, c.Count - 1 + dsc / e);
  for (int32_t k = 1; k <= c.Count; ++k) price += coupon / std::pow(base, k - 1 + dsc / e);
  return price - coupon * a / e;
}

void fnPrice(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double rate = 0;
  double yield = 0;
  double redemption = 0;
  TCoupons c;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 2, rate) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 3, yield) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 4, redemption) || !ReadCoupons(Sender, AParams, 5, c))
    return;
  if (rate < 0 || yield < 0 || redemption <= 0) return Sender.SetError(EC::ecNUM);
  PushFloat(Sender, BondPrice(c, rate, yield, redemption));
}

// YIELD: the yield at which the bond has the price, by Newton's method on the price.
void fnYield(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double rate = 0;
  double price = 0;
  double redemption = 0;
  TCoupons c;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 2, rate) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 3, price) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 4, redemption) || !ReadCoupons(Sender, AParams, 5, c))
    return;
  if (rate < 0 || price <= 0 || redemption <= 0) return Sender.SetError(EC::ecNUM);
  double y = rate > 0 ? rate : 0.05;
  for (int32_t i = 0; i < 200; ++i) {
    const double h = 1e-7 * std::max(1.0, std::fabs(y));
    const double value = BondPrice(c, rate, y, redemption) - price;
    const double slope =
        (BondPrice(c, rate, y + h, redemption) - BondPrice(c, rate, y - h, redemption)) / (2 * h);
    if (!std::isfinite(value) || !std::isfinite(slope) || slope == 0) break;
    const double next = y - value / slope;
    if (std::fabs(next - y) <= 1e-12 * std::max(1.0, std::fabs(next))) return PushFloat(Sender, next);
    y = next;
  }
  Sender.SetError(EC::ecNUM);
}

// DURATION: the Macaulay duration in years; MDURATION divides it by 1 + yield / frequency.
void Duration(TdxSpreadSheetFormulaResult& Sender, TParams AParams, bool AModified) {
  double coupon = 0;
  double yield = 0;
  TCoupons c;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 2, coupon) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 3, yield) || !ReadCoupons(Sender, AParams, 4, c))
    return;
  if (coupon < 0 || yield < 0) return Sender.SetError(EC::ecNUM);
  const double f = c.Frequency;
  const double offset = c.DaysAfter() / c.PeriodDays();
  const double base = 1 + yield / f;
  double weighted = 0;
  double total = 0;
  for (int32_t k = 1; k <= c.Count; ++k) {
    const double t = k - 1 + offset;
    const double cash = 100 * coupon / f + (k == c.Count ? 100 : 0);
    const double value = cash / std::pow(base, t);
    weighted += t * value;
    total += value;
  }
  if (total == 0) return Sender.SetError(EC::ecDivByZero);
  const double duration = weighted / total / f;
  PushFloat(Sender, AModified ? duration / base : duration);
}

void fnDuration(TdxSpreadSheetFormulaResult& S, TParams P) { Duration(S, P, false); }
void fnMDuration(TdxSpreadSheetFormulaResult& S, TParams P) { Duration(S, P, true); }

// ACCRINT(issue, first interest, settlement, rate, par, frequency, [basis], [from issue]): the
// interest accrued from the issue to the settlement.
void fnAccrInt(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double issue = 0;
  double first = 0;
  double settlement = 0;
  double rate = 0;
  double par = 0;
  int32_t frequency = 0;
  int32_t basis = 0;
  if (!ReadDay(Sender, AParams, 0, issue) || !ReadDay(Sender, AParams, 1, first) ||
      !ReadDay(Sender, AParams, 2, settlement) || !ReadNumberWithoutBoolean(Sender, AParams, 3, rate) ||
      !ReadNumberDefWithoutBoolean(Sender, AParams, 4, 1000, par) ||
      !ReadFrequency(Sender, AParams, 5, frequency) || !ReadBasis(Sender, AParams, 6, basis))
    return;
  if (rate <= 0 || par <= 0 || issue >= settlement) return Sender.SetError(EC::ecNUM);
  PushFloat(Sender, par * rate * dxSpreadSheetYearFrac(Sender, issue, settlement, basis));
}

void fnAccrIntM(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double issue = 0;
  double settlement = 0;
  double rate = 0;
  double par = 0;
  int32_t basis = 0;
  if (!ReadDay(Sender, AParams, 0, issue) || !ReadDay(Sender, AParams, 1, settlement) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 2, rate) ||
      !ReadNumberDefWithoutBoolean(Sender, AParams, 3, 1000, par) || !ReadBasis(Sender, AParams, 4, basis))
    return;
  if (rate <= 0 || par <= 0 || issue >= settlement) return Sender.SetError(EC::ecNUM);
  PushFloat(Sender, par * rate * dxSpreadSheetYearFrac(Sender, issue, settlement, basis));
}

// The discounted securities: settlement, maturity, two amounts, [basis]; the fraction of a year
// between the dates by the basis.
bool ReadDiscounted(TdxSpreadSheetFormulaResult& Sender, TParams AParams, double& AFirst, double& ASecond,
                    double& AYears) {
  double settlement = 0;
  double maturity = 0;
  int32_t basis = 0;
  if (!ReadDay(Sender, AParams, 0, settlement) || !ReadDay(Sender, AParams, 1, maturity) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 2, AFirst) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 3, ASecond) || !ReadBasis(Sender, AParams, 4, basis))
    return false;
  if (settlement >= maturity || AFirst <= 0 || ASecond <= 0) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  AYears = dxSpreadSheetYearFrac(Sender, settlement, maturity, basis);
  return true;
}

void fnDisc(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double price = 0, redemption = 0, years = 0;
  if (ReadDiscounted(Sender, AParams, price, redemption, years))
    PushFloat(Sender, (redemption - price) / redemption / years);
}
void fnIntRate(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double investment = 0, redemption = 0, years = 0;
  if (ReadDiscounted(Sender, AParams, investment, redemption, years))
    PushFloat(Sender, (redemption - investment) / investment / years);
}
void fnReceived(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double investment = 0, discount = 0, years = 0;
  if (!ReadDiscounted(Sender, AParams, investment, discount, years)) return;
  const double rest = 1 - discount * years;
  if (rest <= 0) return Sender.SetError(EC::ecNUM);
  PushFloat(Sender, investment / rest);
}
void fnPriceDisc(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double discount = 0, redemption = 0, years = 0;
  if (ReadDiscounted(Sender, AParams, discount, redemption, years))
    PushFloat(Sender, redemption * (1 - discount * years));
}
void fnYieldDisc(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double price = 0, redemption = 0, years = 0;
  if (ReadDiscounted(Sender, AParams, price, redemption, years))
    PushFloat(Sender, (redemption - price) / price / years);
}

// PRICEMAT and YIELDMAT: a security paying its interest at maturity, issued before settlement.
bool ReadAtMaturity(TdxSpreadSheetFormulaResult& Sender, TParams AParams, double& ARate, double& AFourth,
                    double& AIssueToMaturity, double& ASettlementToMaturity, double& AIssueToSettlement) {
  double settlement = 0, maturity = 0, issue = 0;
  int32_t basis = 0;
  if (!ReadDay(Sender, AParams, 0, settlement) || !ReadDay(Sender, AParams, 1, maturity) ||
      !ReadDay(Sender, AParams, 2, issue) || !ReadNumberWithoutBoolean(Sender, AParams, 3, ARate) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 4, AFourth) || !ReadBasis(Sender, AParams, 5, basis))
    return false;
  if (settlement >= maturity || issue > settlement || ARate < 0 || AFourth < 0) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  AIssueToMaturity = dxSpreadSheetYearFrac(Sender, issue, maturity, basis);
  ASettlementToMaturity = dxSpreadSheetYearFrac(Sender, settlement, maturity, basis);
  AIssueToSettlement = dxSpreadSheetYearFrac(Sender, issue, settlement, basis);
  return true;
}

void fnPriceMat(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double rate = 0, yield = 0, im = 0, sm = 0, is = 0;
  if (ReadAtMaturity(Sender, AParams, rate, yield, im, sm, is))
    PushFloat(Sender, (100 + im * rate * 100) / (1 + sm * yield) - is * rate * 100);
}
void fnYieldMat(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double rate = 0, price = 0, im = 0, sm = 0, is = 0;
  if (!ReadAtMaturity(Sender, AParams, rate, price, im, sm, is)) return;
  if (price == 0) return Sender.SetError(EC::ecNUM);
  const double paid = price / 100 + is * rate;
  PushFloat(Sender, ((1 + im * rate) - paid) / paid / sm);
}

// Treasury bills: at most a year from settlement to maturity, counted in actual days.
bool ReadBill(TdxSpreadSheetFormulaResult& Sender, TParams AParams, double& AValue, double& ADays) {
  double settlement = 0, maturity = 0;
  if (!ReadDay(Sender, AParams, 0, settlement) || !ReadDay(Sender, AParams, 1, maturity) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 2, AValue))
    return false;
  ADays = static_cast<double>(DayNumber(dxSpreadSheetSerialToCivil(Sender, maturity)) -
                              DayNumber(dxSpreadSheetSerialToCivil(Sender, settlement)));
  if (ADays <= 0 || ADays > 365 || AValue <= 0) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  return true;
}

void fnTBillPrice(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double discount = 0, days = 0;
  if (!ReadBill(Sender, AParams, discount, days)) return;
  const double price = 100 * (1 - discount * days / 360);
  if (price <= 0) return Sender.SetError(EC::ecNUM);
  PushFloat(Sender, price);
}
void fnTBillYield(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double price = 0, days = 0;
  if (ReadBill(Sender, AParams, price, days)) PushFloat(Sender, (100 - price) / price * 360 / days);
}
// TBILLEQ: the bond-equivalent yield; beyond half a year with the compounding of a coupon.
void fnTBillEq(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double discount = 0, days = 0;
  if (!ReadBill(Sender, AParams, discount, days)) return;
  if (days <= 182) {
    const double rest = 360 - discount * days;
    if (rest <= 0) return Sender.SetError(EC::ecNUM);
    return PushFloat(Sender, 365 * discount / rest);
  }
  const double price = 100 * (1 - discount * days / 360);
  if (price <= 0) return Sender.SetError(EC::ecNUM);
  const double t = days / 365;
  const double root = t * t - (2 * t - 1) * (1 - 100 / price);
  if (root < 0) return Sender.SetError(EC::ecNUM);
  PushFloat(Sender, (-t + std::sqrt(root)) / (t - 0.5));
}

// AMORLINC and AMORDEGRC (cost, purchased, first period end, salvage, period, rate, [basis]):
// the asset's cost, the dates, the value left at the end, the accounting period asked for
// (truncated) and the yearly rate; the first period counts by the fraction of a year it covers.
bool ReadAmortization(TdxSpreadSheetFormulaResult& Sender, TParams AParams, double& ACost, double& AFirst,
                      double& ASalvage, double& APeriod, double& ARate) {
  double purchased = 0, firstEnd = 0;
  int32_t basis = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, ACost) || !ReadDay(Sender, AParams, 1, purchased) ||
      !ReadDay(Sender, AParams, 2, firstEnd) || !ReadNumberWithoutBoolean(Sender, AParams, 3, ASalvage) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 4, APeriod) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 5, ARate) || !ReadBasis(Sender, AParams, 6, basis))
    return false;
  APeriod = Trunc(APeriod);
  if (ACost < 0 || ASalvage < 0 || ASalvage > ACost || APeriod < 0 || ARate <= 0 || purchased > firstEnd ||
      basis == 2) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  AFirst = dxSpreadSheetYearFrac(Sender, purchased, firstEnd, basis) * ARate * ACost;
  return Sender.Validate();
}

// Straight-line: the first period's part, then full periods of cost x rate, then what is left.
void fnAmorLinc(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double cost = 0, first = 0, salvage = 0, period = 0, rate = 0;
  if (!ReadAmortization(Sender, AParams, cost, first, salvage, period, rate)) return;
  const double full = cost * rate;
  const double fullPeriods = std::floor((cost - salvage - first) / full);
  double result = 0;
  if (period == 0)
    result = first;
  else if (period <= fullPeriods)
    result = full;
  else if (period == fullPeriods + 1)
    result = cost - salvage - full * fullPeriods - first;
  PushFloat(Sender, std::max(result, 0.0));
}

// Degressive: the rate grows by a coefficient of the asset's life (1 below three years, 1.5
// below five, 2 up to six, 2.5 above), each period's amount is rounded to a whole number, and
// the period before the value would fall below the salvage takes half of what is left.
void fnAmorDegrc(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double cost = 0, first = 0, salvage = 0, period = 0, rate = 0;
  if (!ReadAmortization(Sender, AParams, cost, first, salvage, period, rate)) return;
  const double life = 1 / rate;
  const double coefficient = life < 3 ? 1 : life < 5 ? 1.5 : life <= 6 ? 2 : 2.5;
  rate *= coefficient;
  double amount = std::round(first * coefficient);
  cost -= amount;
  double rest = cost - salvage;
  // A period past the asset's life gives 0; the loop ends once the value is used up.
  const int64_t periods = static_cast<int64_t>(std::min(period, 1e6));
  for (int64_t n = 0; n < periods; ++n) {
    amount = std::round(rate * cost);
    rest -= amount;
    if (rest < 0) {
      PushFloat(Sender, periods - n <= 1 ? std::round(cost * 0.5) : 0.0);
      return;
    }
    cost -= amount;
  }
  PushFloat(Sender, amount);
}

// ODDLPRICE and ODDLYIELD (settlement, maturity, last interest, rate, price or yield, redemption,
// frequency, [basis]): a bond whose last coupon period is odd, taken as one quasi-coupon period
// from the last interest date to the maturity. The fractions of coupon periods: DC from the last
// interest to the maturity, DSC from the settlement to the maturity, A from the last interest to
// the settlement.
bool ReadOddLast(TdxSpreadSheetFormulaResult& Sender, TParams AParams, double& ARate, double& AValue,
                 double& ARedemption, int32_t& AFrequency, double& ADC, double& ADSC, double& AA) {
  double settlement = 0, maturity = 0, last = 0;
  int32_t basis = 0;
  if (!ReadDay(Sender, AParams, 0, settlement) || !ReadDay(Sender, AParams, 1, maturity) ||
      !ReadDay(Sender, AParams, 2, last) || !ReadNumberWithoutBoolean(Sender, AParams, 3, ARate) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 4, AValue) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 5, ARedemption) ||
      !ReadFrequency(Sender, AParams, 6, AFrequency) || !ReadBasis(Sender, AParams, 7, basis))
    return false;
  if (!(last < settlement && settlement < maturity) || ARate < 0 || AValue < 0 || ARedemption <= 0) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  ADC = dxSpreadSheetYearFrac(Sender, last, maturity, basis) * AFrequency;
  ADSC = dxSpreadSheetYearFrac(Sender, settlement, maturity, basis) * AFrequency;
  AA = dxSpreadSheetYearFrac(Sender, last, settlement, basis) * AFrequency;
  return Sender.Validate();
}

void fnOddLPrice(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double rate = 0, yield = 0, redemption = 0, dc = 0, dsc = 0, a = 0;
  int32_t frequency = 1;
  if (!ReadOddLast(Sender, AParams, rate, yield, redemption, frequency, dc, dsc, a)) return;
  const double coupon = 100 * rate / frequency;
  PushFloat(Sender, (redemption + dc * coupon) / (1 + dsc * yield / frequency) - a * coupon);
}

void fnOddLYield(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double rate = 0, price = 0, redemption = 0, dc = 0, dsc = 0, a = 0;
  int32_t frequency = 1;
  if (!ReadOddLast(Sender, AParams, rate, price, redemption, frequency, dc, dsc, a)) return;
  if (price <= 0 || dsc <= 0) return Sender.SetError(EC::ecNUM);
  const double coupon = 100 * rate / frequency;
  PushFloat(Sender, ((redemption + dc * coupon) / (price + a * coupon) - 1) * frequency / dsc);
}

// ODDFPRICE and ODDFYIELD (settlement, maturity, issue, first coupon, rate, yield or price,
// redemption, frequency, [basis]): a bond whose first coupon period, from the issue to the first
// coupon, is shorter or longer than the others. The odd period is cut into quasi-coupon periods
// counted back from the first coupon; its coupon is the regular one times the fraction of those
// periods it covers, and the interest accrued at the settlement likewise. The cash flows are
// discounted from the settlement over the whole quasi-periods left before the first coupon and
// the fraction of the one the settlement falls in.
struct TOddFirst {
  CivilDate Settlement, Issue, First;
  int32_t Frequency = 2;
  int32_t Basis = 0;
  int32_t Coupons = 0;  // regular coupon dates from the first coupon to the maturity, both included
  double Rate = 0;
  double Redemption = 0;
  double OddFraction = 0;  // the odd coupon in regular coupons
  double Accrued = 0;      // the interest accrued at the settlement, in regular coupons
  int32_t Whole = 0;       // whole quasi-periods from the settlement's period end to the first coupon
  double Offset = 0;       // the part of the settlement's quasi-period still to run

  // The coupon date ASteps periods after the first coupon (before it when negative); a first
  // coupon at a month's end keeps its dates at months' ends.
  CivilDate Step(int64_t ASteps) const {
    const int64_t months = First.Year * 12 + (First.Month - 1) + ASteps * (12 / Frequency);
    CivilDate date{months / 12, static_cast<int32_t>(months % 12) + 1, 1};
    const int32_t last = platform::DaysInMonth(date.Year, date.Month);
    date.Day = First.Day == platform::DaysInMonth(First.Year, First.Month) ? last : std::min(First.Day, last);
    return date;
  }
  // Days between two dates by the basis.
  double Days(const CivilDate& AStart, const CivilDate& AEnd) const {
    if (Basis == 0 || Basis == 4) return dxSpreadSheetDays360(AStart, AEnd, Basis == 4);
    return static_cast<double>(DayNumber(AEnd) - DayNumber(AStart));
  }
  // The length in days of the quasi-period from AStart to AEnd.
  double Length(const CivilDate& AStart, const CivilDate& AEnd) const {
    if (Basis == 1) return static_cast<double>(DayNumber(AEnd) - DayNumber(AStart));
    return (Basis == 3 ? 365.0 : 360.0) / Frequency;
  }

  void Locate(const CivilDate& AMaturity) {
    const int64_t maturity = DayNumber(AMaturity);
    Coupons = 1;
    while (DayNumber(Step(Coupons)) <= maturity) ++Coupons;
    const int64_t issue = DayNumber(Issue);
    const int64_t settlement = DayNumber(Settlement);
    // The quasi-periods of the odd one, from the first coupon back to the one holding the issue.
    for (int64_t j = 1;; ++j) {
      const CivilDate start = Step(-j);
      const CivilDate end = Step(-j + 1);
      const double length = Length(start, end);
      const CivilDate& from = DayNumber(start) < issue ? Issue : start;
      OddFraction += Days(from, end) / length;
      if (settlement > DayNumber(from)) {
        const bool inside = settlement < DayNumber(end);
        Accrued += Days(from, inside ? Settlement : end) / length;
        if (inside) {
          Whole = static_cast<int32_t>(j - 1);
          Offset = Days(Settlement, end) / length;
        }
      }
      if (DayNumber(start) <= issue) break;
    }
  }

  double Price(double AYield) const {
    const double coupon = 100 * Rate / Frequency;
    const double base = 1 + AYield / Frequency;
    const double first = Whole + Offset;
    double price =
        Redemption / std::pow(base, Coupons - 1 + first) + coupon * OddFraction / std::pow(base, first);
    for (int32_t k = 2; k <= Coupons; ++k) price += coupon / std::pow(base, k - 1 + first);
    return price - coupon * Accrued;
  }
};

bool ReadOddFirst(TdxSpreadSheetFormulaResult& Sender, TParams AParams, TOddFirst& ABond, double& AValue) {
  double settlement = 0, maturity = 0, issue = 0, first = 0;
  if (!ReadDay(Sender, AParams, 0, settlement) || !ReadDay(Sender, AParams, 1, maturity) ||
      !ReadDay(Sender, AParams, 2, issue) || !ReadDay(Sender, AParams, 3, first) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 4, ABond.Rate) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 5, AValue) ||
      !ReadNumberWithoutBoolean(Sender, AParams, 6, ABond.Redemption) ||
      !ReadFrequency(Sender, AParams, 7, ABond.Frequency) || !ReadBasis(Sender, AParams, 8, ABond.Basis))
    return false;
  if (!(issue < settlement && settlement < first && first < maturity) || ABond.Rate < 0 || AValue < 0 ||
      ABond.Redemption <= 0) {
    Sender.SetError(EC::ecNUM);
    return false;
  }
  ABond.Settlement = dxSpreadSheetSerialToCivil(Sender, settlement);
  ABond.Issue = dxSpreadSheetSerialToCivil(Sender, issue);
  ABond.First = dxSpreadSheetSerialToCivil(Sender, first);
  const CivilDate maturityDate = dxSpreadSheetSerialToCivil(Sender, maturity);
  if (!Sender.Validate()) return false;
  ABond.Locate(maturityDate);
  return true;
}

void fnOddFPrice(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TOddFirst bond;
  double yield = 0;
  if (ReadOddFirst(Sender, AParams, bond, yield)) PushFloat(Sender, bond.Price(yield));
}

// The price falls as the yield grows: the yield is found between bounds that enclose the price,
// halving the interval until it cannot shrink.
void fnOddFYield(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  TOddFirst bond;
  double price = 0;
  if (!ReadOddFirst(Sender, AParams, bond, price)) return;
  if (price <= 0) return Sender.SetError(EC::ecNUM);
  double low = 0, high = 1;
  // A yield down to almost minus one period's worth, up to a million per cent.
  for (int32_t i = 0; i < 60 && bond.Price(low) < price; ++i) low = (low - bond.Frequency) / 2;
  for (int32_t i = 0; i < 60 && bond.Price(high) > price; ++i) high *= 2;
  if (!(bond.Price(low) >= price && bond.Price(high) <= price)) return Sender.SetError(EC::ecNUM);
  for (int32_t i = 0; i < 200; ++i) {
    const double middle = low + (high - low) / 2;
    if (middle <= low || middle >= high) break;
    (bond.Price(middle) > price ? low : high) = middle;
  }
  PushFloat(Sender, low + (high - low) / 2);
}

struct TProcEntry {
  const char16_t* Name;
  TdxSpreadSheetFunction Proc;
};

const TProcEntry kProcs[] = {
    {u"AMORDEGRC", fnAmorDegrc},   {u"AMORLINC", fnAmorLinc},     {u"ODDFPRICE", fnOddFPrice},
    {u"ODDFYIELD", fnOddFYield},   {u"ODDLPRICE", fnOddLPrice},   {u"ODDLYIELD", fnOddLYield},
    {u"ACCRINT", fnAccrInt},       {u"ACCRINTM", fnAccrIntM},     {u"COUPDAYBS", fnCoupDayBs},
    {u"COUPDAYS", fnCoupDays},     {u"COUPDAYSNC", fnCoupDaysNc}, {u"COUPNCD", fnCoupNcd},
    {u"COUPNUM", fnCoupNum},       {u"COUPPCD", fnCoupPcd},       {u"DISC", fnDisc},
    {u"DURATION", fnDuration},     {u"INTRATE", fnIntRate},       {u"MDURATION", fnMDuration},
    {u"PRICE", fnPrice},           {u"PRICEDISC", fnPriceDisc},   {u"PRICEMAT", fnPriceMat},
    {u"RECEIVED", fnReceived},     {u"TBILLEQ", fnTBillEq},       {u"TBILLPRICE", fnTBillPrice},
    {u"TBILLYIELD", fnTBillYield}, {u"YIELD", fnYield},           {u"YIELDDISC", fnYieldDisc},
    {u"YIELDMAT", fnYieldMat},
};

}  // namespace

}  // namespace dxSecurities

TdxSpreadSheetFunction dxSpreadSheetFindSecurityFunctionProc(StringView AName) {
  for (const dxSecurities::TProcEntry& entry : dxSecurities::kProcs)
    if (AName == entry.Name) return entry.Proc;
  return nullptr;
}
