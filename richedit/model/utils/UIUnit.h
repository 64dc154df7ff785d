#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/String.h"

enum class TdxRichEditDocumentUnit : uint8_t {
  Document = 0,
  Inch = 1,
  Millimeter = 2,
  Centimeter = 3,
  Point = 4
};

// Per unit, the number of decimals shown minus one.
struct TdxUnitPrecisions {
  std::array<int32_t, 5> Values{};
  int32_t Get(TdxRichEditDocumentUnit AUnit) const { return Values[static_cast<size_t>(AUnit)]; }
};

// Inches and centimetres show two decimals, millimetres and points one.
inline constexpr TdxUnitPrecisions DefaultUnitPrecisions{{0, 1, 0, 1, 0}};

// The unit abbreviations that values typed and shown in dialogs carry; read through the localizer
// at each call.
class TdxUnitAbbreviationDictionary {
 public:
  static bool IsValidUnit(TdxRichEditDocumentUnit AUnit) {
    return AUnit != TdxRichEditDocumentUnit::Document;
  }
  static String GetUnitAbbreviation(TdxRichEditDocumentUnit AUnit);
  // The percent text when AIsValueInPercent, the unit's otherwise.
  static String GetUnitAbbreviation(TdxRichEditDocumentUnit AUnit, bool AIsValueInPercent);
};

// A length as a dialog shows it: a number in a unit, with the unit's precision.
class TdxUIUnit {
 public:
  TdxUIUnit() = default;
  TdxUIUnit(float AValue, TdxRichEditDocumentUnit AType, const TdxUnitPrecisions& APrecisions);
  TdxUIUnit(const String& AStringValue, TdxRichEditDocumentUnit AType, bool AIsNegative);
  // Parses what the user typed; a unit abbreviation at the end decides the unit, otherwise AType.
  // Text that is not a number gives the value 0.
  TdxUIUnit(const String& AText, TdxRichEditDocumentUnit AType, bool AIsValueInPercent,
            const TdxUnitPrecisions& APrecisions);
  static bool TryParse(const String& AText, TdxRichEditDocumentUnit AType, TdxUIUnit& AUnit,
                       bool AIsValueInPercent);

  bool IsValueInPercent() const { return FIsValueInPercent; }
  void SetIsValueInPercent(bool AValue) { FIsValueInPercent = AValue; }
  TdxRichEditDocumentUnit UnitType() const { return FUnitType; }
  const TdxUnitPrecisions& UnitPrecisions() const { return FUnitPrecisions; }
  float Value() const { return FValue; }
  const String& StringValue() const { return FStringValue; }
  bool IsNegative() const { return FIsNegative; }
  String ToString() const;

  static String CreateZeroStringValue(int32_t ALength);
  static String GetRightPart(const std::vector<String>& AParts);
  static String GetValidValueString(const String& AText, int32_t ALength);
  static String GetValueOfDesiredLength(const String& AText, int32_t ALength);
  static bool IsIntegerValue(const String& AText);
  static String TrimBeginInsignificantZeros(const String& AText);
  static String TrimEndInsignificantZeros(const String& AText);
  static String TrimInsignificantZeros(const String& AText);

 private:
  bool FIsValueInPercent = false;
  TdxRichEditDocumentUnit FUnitType = TdxRichEditDocumentUnit::Inch;
  TdxUnitPrecisions FUnitPrecisions = DefaultUnitPrecisions;
  float FValue = 0;
  String FStringValue = u"0";
  bool FIsNegative = false;
};

// Model units (twips) to values for the user interface and back, at its precisions.
class TdxUIUnitConverter {
 public:
  explicit TdxUIUnitConverter(const TdxUnitPrecisions& APrecisions = DefaultUnitPrecisions)
      : FUnitPrecisions(APrecisions) {}

  const TdxUnitPrecisions& UnitPrecisions() const { return FUnitPrecisions; }
  // An empty value for a type outside Inch, Millimeter, Centimeter and Point.
  TdxUIUnit ToUIUnitF(float AValue, TdxRichEditDocumentUnit AType, bool AIsValueInPercent = false) const;
  TdxUIUnit ToUIUnit(int32_t AValue, TdxRichEditDocumentUnit AType, bool AIsValueInPercent = false) const {
    return ToUIUnitF(static_cast<float>(AValue), AType, AIsValueInPercent);
  }
  static float ToTwipsUnitF(const TdxUIUnit& AUnit, bool AIsValueInPercent = false);
  // Rounded away from zero to whole twips, saturated to 32 bits.
  static int32_t ToTwipsUnit(const TdxUIUnit& AUnit, bool AIsValueInPercent = false);
  static int32_t ToInt(double AValue);
  TdxUIUnit CreateUIUnit(const String& AText, TdxRichEditDocumentUnit AType,
                         bool AIsValueInPercent = false) const {
    return TdxUIUnit(AText, AType, AIsValueInPercent, FUnitPrecisions);
  }

 private:
  TdxUnitPrecisions FUnitPrecisions;
};
