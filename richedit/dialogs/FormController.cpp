/*
 * Converts lengths between a document's model units, numbers in the dialog's unit and the text of
 * an edit. A helper is set up with a unit, bounds, precision and step, usually through one of the
 * two factory functions, and its conversions do not change it afterwards. SetMeasurementValue goes
 * from model units through the unit's number to text, and GetMeasurementValue goes the same way
 * back. An absent value and an empty text stand for each other in both directions. Plain
 * whole-number edits have a check of their own at the end.
 */
#include "richedit/dialogs/FormController.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "platform/text/CharClass.h"
#include "richedit/dialogs/DialogTexts.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Tabs and no-break spaces count as blanks besides the ordinary space. Blanks inside the text
// stay, and a text of blanks alone becomes empty.
String TrimBlanks(const String& AText) {
  size_t start = 0;
  size_t end = AText.size();
  while (start < end && (AText[start] == u' ' || AText[start] == u'\t' || AText[start] == u'\u00A0')) ++start;
  while (end > start && (AText[end - 1] == u' ' || AText[end - 1] == u'\t' || AText[end - 1] == u'\u00A0'))
    --end;
  return AText.substr(start, end - start);
}

// Inches to a unit's own number, without a converter: the bounds of the unit-following edits are
// fixed numbers of inches.
double InchesToUnit(TdxMeasurementType AType, double AInches) {
  // A bound of 22 inches becomes 1584 points, 558.8 millimetres or 55.88 centimetres; inches and
  // custom units keep the number.
  switch (AType) {
    case TdxMeasurementType::mtPoint:
      return AInches * 72;
    case TdxMeasurementType::mtMillimeter:
      return AInches * 25.4;
    case TdxMeasurementType::mtCentimeter:
      return AInches * 2.54;
    default:
      return AInches;
  }
}

}  // namespace

// Document units are shown as inches. The two functions below map them the same way, so type and
// description agree even for a unit that did not pass through here.
TdxRichEditDocumentUnit DialogUnitType(TdxRichEditDocumentUnit AMeasurementUnit) {
  return AMeasurementUnit == TdxRichEditDocumentUnit::Document ? TdxRichEditDocumentUnit::Inch
                                                               : AMeasurementUnit;
}

TdxMeasurementType GetMeasurementType(TdxRichEditDocumentUnit AUnit) {
  switch (AUnit) {
    case TdxRichEditDocumentUnit::Document:
    case TdxRichEditDocumentUnit::Inch:
      return TdxMeasurementType::mtInch;
    case TdxRichEditDocumentUnit::Millimeter:
      return TdxMeasurementType::mtMillimeter;
    case TdxRichEditDocumentUnit::Centimeter:
      return TdxMeasurementType::mtCentimeter;
    case TdxRichEditDocumentUnit::Point:
      return TdxMeasurementType::mtPoint;
  }
  // Reached only for a value outside the enumeration; a custom type makes the conversions below
  // pass numbers through unchanged.
  return TdxMeasurementType::mtCustom;
}

String GetUnitTypeDescription(TdxRichEditDocumentUnit AUnit) {
  switch (AUnit) {
    case TdxRichEditDocumentUnit::Document:
    case TdxRichEditDocumentUnit::Inch:
      return platform::GetResourceString(sdxRichEditUnitsInches);
    case TdxRichEditDocumentUnit::Millimeter:
      return platform::GetResourceString(sdxRichEditUnitsMillimeters);
    case TdxRichEditDocumentUnit::Centimeter:
      return platform::GetResourceString(sdxRichEditUnitsCentimeters);
    case TdxRichEditDocumentUnit::Point:
      return platform::GetResourceString(sdxRichEditUnitsPoints);
  }
  return String();
}

// The precision is held between 0 and 4, in line with the four decimals kept for the bounds and
// the step.
TdxMeasurementHelper::TdxMeasurementHelper(TdxMeasurementType AType, const String& ADescription,
                                           double AMinValue, double AMaxValue, int32_t AMaxPrecision,
                                           double AIncrement)
    : FType(AType),
      FDescription(ADescription),
      // The bounds and the step are fixed-point numbers of four decimals.
      FMinValue(std::round(AMinValue * 10000) / 10000),
      FMaxValue(std::round(AMaxValue * 10000) / 10000),
      FMaxPrecision(AMaxPrecision < 0 ? 0 : (AMaxPrecision > 4 ? 4 : AMaxPrecision)),
      FIncrement(std::round(AIncrement * 10000) / 10000) {}

String TdxMeasurementHelper::TextOfValue(double AValue) const {
  const platform::FormatSettings& settings = platform::FormatSettings::Default();
  String text = platform::FloatToStrF(AValue, platform::FloatFormat::Fixed, 18, FMaxPrecision, settings);
  // Zeros are stripped only behind a decimal separator, otherwise 100 would shrink to 1. With two
  // decimals 2.50 becomes "2.5", and 2.00 first becomes "2." and then loses the separator too.
  const size_t separator = text.find(settings.DecimalSeparator);
  if (separator != String::npos) {
    while (!text.empty() && text.back() == u'0') text.pop_back();
    if (!text.empty() && text.back() == settings.DecimalSeparator) text.pop_back();
  }
  // A tiny negative number can round to zero and keep its sign, as -0.001 does with two decimals.
  if (text == u"-0") text = u"0";
  // A unit written as a word stands apart from its number ("2 см"), as the points and the English
  // units do; the inch mark and the percent sign stay close.
  if (!FDescription.empty() && platform::text::IsLetter(FDescription.front()))
    return text + u" " + FDescription;
  return text + FDescription;
}

std::optional<double> TdxMeasurementHelper::ValueOfText(const String& AText, bool ACorrectRange) const {
  String text = TrimBlanks(AText);
  const String suffix = TrimBlanks(FDescription);
  // The unit is optional and has to match the description exactly, including case. Texts of other
  // units are not converted here.
  if (!suffix.empty() && text.size() >= suffix.size() &&
      text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0)
    text = TrimBlanks(text.substr(0, text.size() - suffix.size()));
  if (text.empty()) return std::nullopt;
  double value = 0;
  if (!platform::TryStrToFloat(text, value, platform::FormatSettings::Default()) || !std::isfinite(value))
    return std::nullopt;
  // The range flag refuses a value outside the bounds; it does not move it to the nearest bound.
  if (ACorrectRange && (value < FMinValue || value > FMaxValue)) return std::nullopt;
  return value;
}

// Without a positive step the value is only rounded and clamped.
double TdxMeasurementHelper::IncrementValue(double AValue, bool AUp) const {
  double result = AValue;
  if (FIncrement > 0) {
    const double steps = AValue / FIncrement;
    // A value between two steps goes to the neighbouring step first.
    const double next = AUp ? std::floor(steps + 1e-9) + 1 : std::ceil(steps - 1e-9) - 1;
    result = next * FIncrement;
  }
  const double scale = std::pow(10.0, FMaxPrecision);
  result = std::round(result * scale) / scale;
  // Clamping comes after the rounding, so rounding cannot carry the result past a bound.
  if (result < FMinValue) result = FMinValue;
  if (result > FMaxValue) result = FMaxValue;
  return result;
}

double TdxMeasurementHelper::FromModelUnits(const IdxDocumentModelUnitConverter& AConverter,
                                            double AValue) const {
  // The converter works in single precision, so whole numbers above 16777216 may lose their last
  // digits. A custom type returns the double untouched.
  const float value = static_cast<float>(AValue);
  switch (FType) {
    case TdxMeasurementType::mtPoint:
      return AConverter.ModelUnitsToPointsF(value);
    case TdxMeasurementType::mtInch:
      return AConverter.ModelUnitsToInchesF(value);
    case TdxMeasurementType::mtMillimeter:
      return AConverter.ModelUnitsToMillimetersF(value);
    case TdxMeasurementType::mtCentimeter:
      return AConverter.ModelUnitsToCentimetersF(value);
    case TdxMeasurementType::mtCustom:
      break;
  }
  return AValue;
}

int32_t TdxMeasurementHelper::ToModelUnits(const IdxDocumentModelUnitConverter& AConverter,
                                           double AValue) const {
  // Keeps the number as it stands for a custom type, which has no conversion below.
  double result = AValue;
  const float value = static_cast<float>(AValue);
  switch (FType) {
    case TdxMeasurementType::mtPoint:
      result = AConverter.PointsToModelUnitsF(value);
      break;
    case TdxMeasurementType::mtInch:
      result = AConverter.InchesToModelUnitsF(value);
      break;
    case TdxMeasurementType::mtMillimeter:
      result = AConverter.MillimetersToModelUnitsF(value);
      break;
    case TdxMeasurementType::mtCentimeter:
      result = AConverter.CentimetersToModelUnitsF(value);
      break;
    case TdxMeasurementType::mtCustom:
      break;
  }
  // A typed number is bounded by the edit's range before it arrives here; the saturation only keeps
  // a value read without range correction inside 32 bits.
  return platform::RoundToInt32(result);
}

std::optional<int32_t> TdxMeasurementHelper::GetMeasurementValue(
    const IdxDocumentModelUnitConverter& AConverter, const String& AText, bool ACorrectRange) const {
  // None covers empty, unreadable and, with ACorrectRange, out-of-range text alike;
  // ValidateMeasurement supplies the message for the user.
  const std::optional<double> value = ValueOfText(AText, ACorrectRange);
  if (!value) return std::nullopt;
  return ToModelUnits(AConverter, *value);
}

// Returns the text and stores nothing. The bounds are not applied, so a model value outside them
// is still shown. The text is rounded to the precision: with one decimal 1.26 shows as "1.3", and
// reading it back gives the model units of 1.3.
String TdxMeasurementHelper::SetMeasurementValue(const IdxDocumentModelUnitConverter& AConverter,
                                                 std::optional<int32_t> AValue) const {
  if (!AValue) return String();
  return TextOfValue(FromModelUnits(AConverter, *AValue));
}

// None means the text is acceptable. Empty, unreadable and out-of-range texts share one message,
// which shows the bounds with their unit.
std::optional<String> TdxMeasurementHelper::ValidateMeasurement(const String& AText) const {
  const std::optional<double> value = ValueOfText(AText, false);
  if (value && *value >= FMinValue && *value <= FMaxValue) return std::nullopt;
  return platform::Format(platform::GetResourceString(sdxRichEditInvalidMeasurementValue),
                          {TextOfValue(FMinValue), TextOfValue(FMaxValue)});
}

TdxMeasurementHelper CreateUnitMeasurementHelper(TdxRichEditDocumentUnit AUnit, double AMinInches,
                                                 double AMaxInches, int32_t AMaxPrecision,
                                                 double AIncrementInUnit) {
  const TdxRichEditDocumentUnit unit = DialogUnitType(AUnit);
  const TdxMeasurementType type = GetMeasurementType(unit);
  // The bounds arrive in inches and are converted, but the step is already in the target unit, so
  // the caller has to choose it to suit that unit.
  return TdxMeasurementHelper(type, GetUnitTypeDescription(unit), InchesToUnit(type, AMinInches),
                              InchesToUnit(type, AMaxInches), AMaxPrecision, AIncrementInUnit);
}

// Always points, whatever unit the document uses, so nothing is converted.
TdxMeasurementHelper CreatePointsMeasurementHelper(double AMinPoints, double AMaxPoints,
                                                   int32_t AMaxPrecision, double AIncrement) {
  return TdxMeasurementHelper(TdxMeasurementType::mtPoint,
                              platform::GetResourceString(sdxRichEditUnitsPoints), AMinPoints, AMaxPoints,
                              AMaxPrecision, AIncrement);
}

std::optional<String> ValidateSpinEditNumber(const String& AText, int32_t AMin, int32_t AMax,
                                             int32_t AEditMin, int32_t AEditMax) {
  int64_t value = 0;
  const String text = TrimBlanks(AText);
  bool digits = !text.empty();
  // A minus sign is accepted only in front of at least one more character; a plus sign, a
  // separator or an inner blank makes the text invalid.
  for (size_t i = 0; i < text.size(); ++i)
    if (!((text[i] >= u'0' && text[i] <= u'9') || (i == 0 && text[i] == u'-' && text.size() > 1)))
      digits = false;
  // Parsing in 64 bits lets a number such as 3000000000 reach the range check and get the range
  // message; one too long even for 64 bits is reported as invalid.
  if (!digits || !platform::TryStrToInt64(text, value))
    return platform::GetResourceString(sdxRichEditInvalidNumber);
  // A bound of 0 means "not given" and falls back to the edit's own. With AMin 0 and AEditMin 1,
  // the text "0" is refused below 1.
  const int32_t min = AMin == 0 ? AEditMin : AMin;
  const int32_t max = AMax == 0 ? AEditMax : AMax;
  // If neither source gives a maximum there is no range check at all, so the minimum is not
  // applied either.
  if (max == 0) return std::nullopt;
  if (value < min || value > max)
    return platform::Format(platform::GetResourceString(sdxRichEditInvalidSize), {min, max});
  return std::nullopt;
}
