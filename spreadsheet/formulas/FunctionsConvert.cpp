// CONVERT(number, from unit, to unit): measures between units of one kind (mass, length, time,
// pressure, force, energy, power, magnetism, temperature, volume, area, information, speed).
// Units marked as metric take the decimal prefixes (k, m, u, ...); bits and bytes also the binary
// ones (ki, Mi, ...). Unit names are case-sensitive; an unknown unit or units of two kinds give
// "#N/A".

#include <cmath>

#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/formulas/FunctionProcs.h"
#include "spreadsheet/formulas/FunctionsCommon.h"

using TParams = const TdxSpreadSheetFormulaToken*;
using namespace dxFunctions;

namespace dxConvert {

namespace {

// Two units convert into each other only if their kinds are equal. FindUnit also uses Information
// to decide where binary prefixes are allowed, and fnConvert uses Temperature to leave the plain
// factor arithmetic.
enum class TKind {
  Mass,
  Length,
  Time,
  Pressure,
  Force,
  Energy,
  Power,
  Magnetism,
  Temperature,
  Volume,
  Area,
  Information,
  Speed
};

// One accepted spelling of a unit. Synonyms such as "l", "L" and "lt" are separate entries with
// equal factors, so a change to one has to be repeated in the others.
struct TUnit {
  const char16_t* Name;
  TKind Kind;
  double Factor;  // of the kind's base unit (kg is counted in grams)
  // Lets FindUnit accept a prefix before the name; without it only the bare name is known, so "kg"
  // is found but "klbm" is not.
  bool Metric;
};

// Shared by the table entries below, so that derived units stay consistent with each other.
// Lengths are in metres and the gallon is in cubic metres, matching the base units of their kinds.
constexpr double kInch = 0.0254;
constexpr double kFoot = 0.3048;
constexpr double kMile = 1609.344;
constexpr double kLightYear = 9.46073047258080e15;
constexpr double kGallon = 3.785411784e-3;
constexpr double kPound = 453.59237;  // grams

// FindUnit compares names exactly and takes the first hit, so a name should appear once. Within a
// kind all factors must refer to the same base unit, since a conversion divides one by the other.
// Temperatures hold 0 because their scales also differ in zero point; that factor must not reach
// the division in fnConvert.
const TUnit kUnits[] = {
    // mass, in grams
    {u"g", TKind::Mass, 1, true},
    {u"sg", TKind::Mass, 14593.9029372064, false},
    {u"lbm", TKind::Mass, kPound, false},
    {u"u", TKind::Mass, 1.66053886e-24, true},
    {u"ozm", TKind::Mass, kPound / 16, false},
    {u"grain", TKind::Mass, 0.06479891, false},
    {u"cwt", TKind::Mass, 100 * kPound, false},
    {u"shweight", TKind::Mass, 100 * kPound, false},
    {u"uk_cwt", TKind::Mass, 112 * kPound, false},
    {u"lcwt", TKind::Mass, 112 * kPound, false},
    {u"hweight", TKind::Mass, 112 * kPound, false},
    {u"stone", TKind::Mass, 14 * kPound, false},
    {u"ton", TKind::Mass, 2000 * kPound, false},
    {u"uk_ton", TKind::Mass, 2240 * kPound, false},
    {u"LTON", TKind::Mass, 2240 * kPound, false},
    {u"brton", TKind::Mass, 2240 * kPound, false},
    // length, in metres
    {u"m", TKind::Length, 1, true},
    {u"mi", TKind::Length, kMile, false},
    {u"Nmi", TKind::Length, 1852, false},
    {u"in", TKind::Length, kInch, false},
    {u"ft", TKind::Length, kFoot, false},
    {u"yd", TKind::Length, 3 * kFoot, false},
    {u"ang", TKind::Length, 1e-10, true},
    {u"ell", TKind::Length, 45 * kInch, false},
    {u"ly", TKind::Length, kLightYear, true},
    {u"parsec", TKind::Length, 3.08567758128155e16, true},
    {u"pc", TKind::Length, 3.08567758128155e16, true},
    {u"Pica", TKind::Length, kInch / 72, false},
    {u"Picapt", TKind::Length, kInch / 72, false},
    {u"pica", TKind::Length, kInch / 6, false},
    {u"survey_mi", TKind::Length, 1609.34721869444, false},
    // time, in seconds
    {u"yr", TKind::Time, 365.25 * 86400, false},
    {u"day", TKind::Time, 86400, false},
    {u"d", TKind::Time, 86400, false},
    {u"hr", TKind::Time, 3600, false},
    {u"mn", TKind::Time, 60, false},
    {u"min", TKind::Time, 60, false},
    {u"sec", TKind::Time, 1, true},
    {u"s", TKind::Time, 1, true},
    // pressure, in pascals
    {u"Pa", TKind::Pressure, 1, true},
    {u"p", TKind::Pressure, 1, true},
    {u"atm", TKind::Pressure, 101325, true},
    {u"at", TKind::Pressure, 101325, true},
    {u"mmHg", TKind::Pressure, 133.322, true},
    {u"psi", TKind::Pressure, 6894.75729316836, false},
    {u"Torr", TKind::Pressure, 133.322368421053, false},
    // force, in newtons
    {u"N", TKind::Force, 1, true},
    {u"dyn", TKind::Force, 1e-5, true},
    {u"dy", TKind::Force, 1e-5, true},
    {u"lbf", TKind::Force, 4.4482216152605, false},
    {u"pond", TKind::Force, 9.80665e-3, true},
    // energy, in joules
    {u"J", TKind::Energy, 1, true},
    {u"e", TKind::Energy, 1e-7, true},
    {u"c", TKind::Energy, 4.184, true},
    {u"cal", TKind::Energy, 4.1868, true},
    {u"eV", TKind::Energy, 1.60217653e-19, true},
    {u"ev", TKind::Energy, 1.60217653e-19, true},
    {u"HPh", TKind::Energy, 2684519.53769617, false},
    {u"hh", TKind::Energy, 2684519.53769617, false},
    {u"Wh", TKind::Energy, 3600, true},
    {u"wh", TKind::Energy, 3600, true},
    {u"flb", TKind::Energy, 1.3558179483314, false},
    {u"BTU", TKind::Energy, 1055.05585262, false},
    {u"btu", TKind::Energy, 1055.05585262, false},
    // power, in watts
    {u"HP", TKind::Power, 745.69987158227, false},
    {u"h", TKind::Power, 745.69987158227, false},
    {u"PS", TKind::Power, 735.49875, false},
    {u"W", TKind::Power, 1, true},
    {u"w", TKind::Power, 1, true},
    // magnetism, in teslas
    {u"T", TKind::Magnetism, 1, true},
    {u"ga", TKind::Magnetism, 1e-4, true},
    // temperature: see Temperature below
    {u"C", TKind::Temperature, 0, false},
    {u"cel", TKind::Temperature, 0, false},
    {u"F", TKind::Temperature, 0, false},
    {u"fah", TKind::Temperature, 0, false},
    {u"K", TKind::Temperature, 0, true},
    {u"kel", TKind::Temperature, 0, true},
    {u"Rank", TKind::Temperature, 0, false},
    {u"Reau", TKind::Temperature, 0, false},
    // volume, in cubic metres
    {u"tsp", TKind::Volume, kGallon / 768, false},
    {u"tspm", TKind::Volume, 5e-6, false},
    {u"tbs", TKind::Volume, kGallon / 256, false},
    {u"oz", TKind::Volume, kGallon / 128, false},
    {u"cup", TKind::Volume, kGallon / 16, false},
    {u"pt", TKind::Volume, kGallon / 8, false},
    {u"us_pt", TKind::Volume, kGallon / 8, false},
    {u"uk_pt", TKind::Volume, 5.6826125e-4, false},
    {u"qt", TKind::Volume, kGallon / 4, false},
    {u"uk_qt", TKind::Volume, 1.1365225e-3, false},
    {u"gal", TKind::Volume, kGallon, false},
    {u"uk_gal", TKind::Volume, 4.54609e-3, false},
    {u"l", TKind::Volume, 1e-3, true},
    {u"L", TKind::Volume, 1e-3, true},
    {u"lt", TKind::Volume, 1e-3, true},
    {u"ang3", TKind::Volume, 1e-30, true},
    {u"ang^3", TKind::Volume, 1e-30, true},
    {u"barrel", TKind::Volume, 42 * kGallon, false},
    {u"bushel", TKind::Volume, 3.52390701696e-2, false},
    {u"ft3", TKind::Volume, kFoot* kFoot* kFoot, false},
    {u"ft^3", TKind::Volume, kFoot* kFoot* kFoot, false},
    {u"in3", TKind::Volume, kInch* kInch* kInch, false},
    {u"in^3", TKind::Volume, kInch* kInch* kInch, false},
    {u"m3", TKind::Volume, 1, true},
    {u"m^3", TKind::Volume, 1, true},
    {u"mi3", TKind::Volume, kMile* kMile* kMile, false},
    {u"mi^3", TKind::Volume, kMile* kMile* kMile, false},
    {u"yd3", TKind::Volume, 27 * kFoot* kFoot* kFoot, false},
    {u"yd^3", TKind::Volume, 27 * kFoot* kFoot* kFoot, false},
    {u"GRT", TKind::Volume, 2.8316846592, false},
    {u"regton", TKind::Volume, 2.8316846592, false},
    {u"MTON", TKind::Volume, 1.13267386368, false},
    // area, in square metres
    {u"m2", TKind::Area, 1, true},
    {u"m^2", TKind::Area, 1, true},
    {u"ang2", TKind::Area, 1e-20, true},
    {u"ang^2", TKind::Area, 1e-20, true},
    {u"ar", TKind::Area, 100, true},
    {u"ha", TKind::Area, 10000, false},
    {u"ft2", TKind::Area, kFoot* kFoot, false},
    {u"ft^2", TKind::Area, kFoot* kFoot, false},
    {u"in2", TKind::Area, kInch* kInch, false},
    {u"in^2", TKind::Area, kInch* kInch, false},
    {u"yd2", TKind::Area, 9 * kFoot* kFoot, false},
    {u"yd^2", TKind::Area, 9 * kFoot* kFoot, false},
    {u"mi2", TKind::Area, kMile* kMile, false},
    {u"mi^2", TKind::Area, kMile* kMile, false},
    {u"Nmi2", TKind::Area, 1852.0 * 1852.0, false},
    {u"Nmi^2", TKind::Area, 1852.0 * 1852.0, false},
    {u"uk_acre", TKind::Area, 4046.8564224, false},
    {u"us_acre", TKind::Area, 4046.87260987425, false},
    {u"Morgen", TKind::Area, 2500, false},
    // information, in bits
    {u"bit", TKind::Information, 1, true},
    {u"byte", TKind::Information, 8, true},
    // speed, in metres a second
    {u"m/s", TKind::Speed, 1, true},
    {u"m/sec", TKind::Speed, 1, true},
    {u"m/h", TKind::Speed, 1 / 3600.0, true},
    {u"m/hr", TKind::Speed, 1 / 3600.0, true},
    {u"mph", TKind::Speed, kMile / 3600, false},
    {u"kn", TKind::Speed, 1852 / 3600.0, false},
    {u"admkn", TKind::Speed, 1853.184 / 3600, false},
};

// A prefix and what it multiplies by. Binary ones are accepted only before units of information.
struct TPrefix {
  const char16_t* Name;
  double Factor;
  bool Binary;
};

// Tried from top to bottom until prefix and remaining name both fit, so a prefix that fits the
// start alone does no harm. For "kibit", "k" leaves the unknown "ibit" and the search goes on to
// "ki", giving 1024. For "dar", "da" leaves "r", then "d" leaves "ar".
const TPrefix kPrefixes[] = {
    {u"Y", 1e24, false},
    {u"Z", 1e21, false},
    {u"E", 1e18, false},
    {u"P", 1e15, false},
    {u"T", 1e12, false},
    {u"G", 1e9, false},
    {u"M", 1e6, false},
    {u"k", 1e3, false},
    {u"h", 1e2, false},
    {u"da", 1e1, false},
    {u"e", 1e1, false},
    {u"d", 1e-1, false},
    {u"c", 1e-2, false},
    {u"m", 1e-3, false},
    {u"u", 1e-6, false},
    {u"n", 1e-9, false},
    {u"p", 1e-12, false},
    {u"f", 1e-15, false},
    {u"a", 1e-18, false},
    {u"z", 1e-21, false},
    {u"y", 1e-24, false},
    {u"ki", 1024.0, true},
    {u"Mi", 1048576.0, true},
    {u"Gi", 1073741824.0, true},
    {u"Ti", 1099511627776.0, true},
    {u"Pi", 1125899906842624.0, true},
    {u"Ei", 1152921504606846976.0, true},
    {u"Zi", 1180591620717411303424.0, true},
    {u"Yi", 1208925819614629174706176.0, true},
};

// The unit of a name, with the factor of its prefix; false for an unknown name.
bool FindUnit(const String& AName, const TUnit*& AUnit, double& APrefix) {
  // Whole names go first, so they win over a prefixed reading: "pc" is the length listed above and
  // not "p" before the energy unit "c".
  for (const TUnit& unit : kUnits)
    if (AName == unit.Name) {
      AUnit = &unit;
      APrefix = 1;
      return true;
    }
  for (const TPrefix& prefix : kPrefixes) {
    const StringView name(prefix.Name);
    // The name must be longer than the prefix, which also guarantees that rest has a last
    // character to look at below.
    if (AName.size() <= name.size() || StringView(AName).substr(0, name.size()) != name) continue;
    const String rest = AName.substr(name.size());
    for (const TUnit& unit : kUnits) {
      // A unit that cannot take this prefix is passed over rather than ending the search, so a
      // later prefix can still fit.
      if (rest != unit.Name || !unit.Metric) continue;
      if (prefix.Binary && unit.Kind != TKind::Information) continue;
      // A squared or cubed unit takes its prefix squared or cubed.
      const Char last = rest.back();
      // The power is read from the last character, which covers both spellings: "km2" and "km^2"
      // give 1000 squared, or 1e6, and "km3" gives 1e9. A new metric unit whose name ends in 2 or
      // 3 would be treated the same way.
      const double power = last == u'2' ? 2 : last == u'3' ? 3 : 1;
      AUnit = &unit;
      APrefix = std::pow(prefix.Factor, power);
      return true;
    }
  }
  // The output arguments are left untouched for an unknown name, so the caller must not use them.
  return false;
}

// Temperatures through kelvin.
double ToKelvin(const String& AName, double AValue) {
  // Expects a bare unit name, with the prefix removed and its factor already applied to the value.
  if (AName == u"C" || AName == u"cel") return AValue + 273.15;
  // The multiplication runs first and in double, so 5 / 9 is not an integer division. For 212 this
  // gives 180 * 5 / 9 + 273.15 = 373.15.
  if (AName == u"F" || AName == u"fah") return (AValue - 32) * 5 / 9 + 273.15;
  if (AName == u"Rank") return AValue * 5 / 9;
  if (AName == u"Reau") return AValue * 1.25 + 273.15;
  // Kelvin under either name falls through unchanged. So would an unknown name, which is why
  // fnConvert looks the unit up first.
  return AValue;
}

// Exact reverse of ToKelvin, branch by branch, so a new scale needs a line in both. 373.15 gives
// 100 in "C", 100 * 9 / 5 + 32 = 212 in "F" and 100 * 0.8 = 80 in "Reau".
double FromKelvin(const String& AName, double AValue) {
  if (AName == u"C" || AName == u"cel") return AValue - 273.15;
  if (AName == u"F" || AName == u"fah") return (AValue - 273.15) * 9 / 5 + 32;
  if (AName == u"Rank") return AValue * 9 / 5;
  if (AName == u"Reau") return (AValue - 273.15) * 0.8;
  return AValue;
}

// Cuts the prefix off by length, keeping as many trailing characters as the unit's name has: "mK"
// with the unit "K" gives "K". AUnit must be the unit FindUnit returned for this same name; a name
// without a prefix comes back whole.
String BaseName(const String& AName, const TUnit& AUnit) {
  return AName.substr(AName.size() - StringView(AUnit.Name).size());
}

void fnConvert(TdxSpreadSheetFormulaResult& Sender, TParams AParams) {
  double number = 0;
  if (!ReadNumberWithoutBoolean(Sender, AParams, 0, number)) return;
  const String from = Sender.ExtractStringParameter(AParams, 1);
  // Checked after each text argument, so an error in the first unit stops the call before the
  // second is read.
  if (!Sender.Validate()) return;
  const String to = Sender.ExtractStringParameter(AParams, 2);
  if (!Sender.Validate()) return;
  const TUnit* source = nullptr;
  const TUnit* target = nullptr;
  double sourcePrefix = 1;
  double targetPrefix = 1;
  // The order matters: the kinds are compared only when both lookups have succeeded and both
  // pointers are set.
  if (!FindUnit(from, source, sourcePrefix) || !FindUnit(to, target, targetPrefix) ||
      source->Kind != target->Kind)
    return Sender.SetError(EC::ecNA);
  // Temperatures need an offset as well as a scale, so they go through kelvin and never use
  // Factor.
  if (source->Kind == TKind::Temperature) {
    // The prefix belongs to the number on its own scale and is applied before the offset: 300000
    // "mK" becomes 300 kelvin, which is 26.85 in "C". On the way out the target's prefix is
    // divided off last for the same reason.
    const double kelvin = ToKelvin(BaseName(from, *source), number * sourcePrefix);
    return PushFloat(Sender, FromKelvin(BaseName(to, *target), kelvin) / targetPrefix);
  }
  // Goes to the base unit and from there to the target. For 1 "mi" to "km" this is 1 * 1 *
  // 1609.344 / (1000 * 1) = 1.609344.
  PushFloat(Sender, number * sourcePrefix * source->Factor / (targetPrefix * target->Factor));
}

}  // namespace

}  // namespace dxConvert

// Compares the name exactly, upper case included, and returns null for any other name, so the
// result has to be checked before it is called.
TdxSpreadSheetFunction dxSpreadSheetFindConvertFunctionProc(StringView AName) {
  return AName == u"CONVERT" ? dxConvert::fnConvert : nullptr;
}
