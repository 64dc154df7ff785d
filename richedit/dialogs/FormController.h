#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/String.h"
#include "richedit/model/utils/UIUnit.h"

class IdxDocumentModelUnitConverter;

// A value the dialog may hold for the whole selection; none means the selection is mixed and the
// property is left as it is.
template <typename T>
using TdxNullableValue = std::optional<T>;

// The copy of the values a dialog edits: the form reads and writes only this object, and
// ApplyChanges carries the result back to its source.
class TdxFormController {
 public:
  virtual ~TdxFormController() = default;
  virtual void ApplyChanges() = 0;
};

// The unit in which one measurement edit shows its value.
enum class TdxMeasurementType : uint8_t {
  mtCustom = 0,
  mtPoint = 1,
  mtInch = 2,
  mtMillimeter = 3,
  mtCentimeter = 4
};

// The unit a dialog shows lengths in: Document is shown as inches.
TdxRichEditDocumentUnit DialogUnitType(TdxRichEditDocumentUnit AMeasurementUnit);
TdxMeasurementType GetMeasurementType(TdxRichEditDocumentUnit AUnit);
// The localized suffix of a unit ("\"", " mm", " cm", " pt"); empty for any other unit.
String GetUnitTypeDescription(TdxRichEditDocumentUnit AUnit);

// The rules of one measurement edit: its suffix, range, precision and step, all in the edit's own
// unit. Texts follow the user's format settings.
class TdxMeasurementHelper {
 public:
  TdxMeasurementHelper(TdxMeasurementType AType, const String& ADescription, double AMinValue,
                       double AMaxValue, int32_t AMaxPrecision, double AIncrement);

  TdxMeasurementType MeasurementType() const { return FType; }
  const String& Description() const { return FDescription; }
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  int32_t MaxPrecision() const { return FMaxPrecision; }
  double Increment() const { return FIncrement; }

  // The number with at most MaxPrecision decimals (no trailing zeros), then the description.
  String TextOfValue(double AValue) const;
  // The number a text holds, with or without the description; none when it is no number, or,
  // with ACorrectRange, when it lies outside the range.
  std::optional<double> ValueOfText(const String& AText, bool ACorrectRange) const;
  // The value after the up (or down) button: the next multiple of Increment, inside the range.
  double IncrementValue(double AValue, bool AUp) const;

  // Model units (twips) to the edit's unit and back; mtCustom converts nothing. Back to model
  // units rounds to the nearest twip, halves to the even one.
  double FromModelUnits(const IdxDocumentModelUnitConverter& AConverter, double AValue) const;
  int32_t ToModelUnits(const IdxDocumentModelUnitConverter& AConverter, double AValue) const;

  // The edit's text as model units; none when the text is no number (or out of range with
  // ACorrectRange).
  std::optional<int32_t> GetMeasurementValue(const IdxDocumentModelUnitConverter& AConverter,
                                             const String& AText, bool ACorrectRange) const;
  // The text that shows a value in model units; none shows an empty text.
  String SetMeasurementValue(const IdxDocumentModelUnitConverter& AConverter,
                             std::optional<int32_t> AValue) const;
  // The error text of an edit's text: none when it holds a number within the range (the bounds
  // are valid), else "The measurement must be between %s and %s." with the bounds' texts.
  std::optional<String> ValidateMeasurement(const String& AText) const;

 private:
  TdxMeasurementType FType;
  String FDescription;
  double FMinValue;
  double FMaxValue;
  int32_t FMaxPrecision;
  double FIncrement;
};

// A measurement helper that follows the dialog's unit (AUnit after DialogUnitType), with bounds
// given in inches.
TdxMeasurementHelper CreateUnitMeasurementHelper(TdxRichEditDocumentUnit AUnit, double AMinInches,
                                                 double AMaxInches, int32_t AMaxPrecision,
                                                 double AIncrementInUnit);
// A points edit (spacing before and after a paragraph): " pt" whatever the dialog's unit.
TdxMeasurementHelper CreatePointsMeasurementHelper(double AMinPoints, double AMaxPoints,
                                                   int32_t AMaxPrecision, double AIncrement);

// The check of a whole-number spin edit: none when AText holds an integer within [AMin, AMax];
// a bound of 0 is replaced by the edit's own (AEditMin, AEditMax), and a maximum that is then 0
// means no range. Otherwise "This is not a valid number." or "The number must be between %d and
// %d.".
std::optional<String> ValidateSpinEditNumber(const String& AText, int32_t AMin, int32_t AMax,
                                             int32_t AEditMin = 0, int32_t AEditMax = 0);
