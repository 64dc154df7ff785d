#include "richedit/model/utils/UIUnit.h"

#include <cmath>
#include <limits>

#include "platform/core/FormatSettings.h"
#include "platform/core/Math.h"
#include "richedit/model/utils/ResourceStrings.h"

String TdxUnitAbbreviationDictionary::GetUnitAbbreviation(TdxRichEditDocumentUnit AUnit) {
  switch (AUnit) {
    case TdxRichEditDocumentUnit::Inch:
      return platform::GetResourceString(sdxRichEditUnitsInches);
    case TdxRichEditDocumentUnit::Millimeter:
      return platform::GetResourceString(sdxRichEditUnitsMillimeters);
    case TdxRichEditDocumentUnit::Centimeter:
      return platform::GetResourceString(sdxRichEditUnitsCentimeters);
    case TdxRichEditDocumentUnit::Point:
      return platform::GetResourceString(sdxRichEditUnitsPoints);
    default:
      return String();
  }
}

String TdxUnitAbbreviationDictionary::GetUnitAbbreviation(TdxRichEditDocumentUnit AUnit,
                                                          bool AIsValueInPercent) {
  return AIsValueInPercent ? platform::GetResourceString(sdxRichEditUnitsPercent)
                           : GetUnitAbbreviation(AUnit);
}

namespace {

TdxRichEditDocumentUnit NotDocument(TdxRichEditDocumentUnit AType) {
  return AType == TdxRichEditDocumentUnit::Document ? TdxRichEditDocumentUnit::Inch : AType;
}

Char DecimalSeparator() { return platform::FormatSettings::Default().DecimalSeparator; }

bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// Steps 1 and 2 of reading typed text: the unit from a trailing abbreviation, then the number as
// "[sign] digits [separator digits]". False when the rest is not such a number.
bool SplitTypedText(const String& AText, TdxRichEditDocumentUnit& AType, bool AIsValueInPercent,
                    String& ANumber, bool& ANegative) {
  // Blanks around what the user typed carry no meaning, also not after the unit.
  String text = platform::Trim(AText);
  for (auto unit : {TdxRichEditDocumentUnit::Inch, TdxRichEditDocumentUnit::Millimeter,
                    TdxRichEditDocumentUnit::Centimeter, TdxRichEditDocumentUnit::Point}) {
    const String abbreviation =
        platform::Trim(TdxUnitAbbreviationDictionary::GetUnitAbbreviation(unit, AIsValueInPercent));
    if (abbreviation.empty() || text.size() < abbreviation.size()) continue;
    if (text.compare(text.size() - abbreviation.size(), abbreviation.size(), abbreviation) != 0) continue;
    text.resize(text.size() - abbreviation.size());
    AType = unit;
    break;
  }
  text = platform::Trim(text);
  size_t i = 0;
  bool sign = false;
  ANegative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    sign = true;
    ANegative = text[i] == u'-';
    ++i;
  }
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i < text.size() && text[i] == DecimalSeparator()) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i != text.size()) return false;
  ANumber = platform::Trim(StringView(text).substr(start));
  if (ANumber.empty() || ANumber == String(1, DecimalSeparator())) ANegative = false;
  (void)sign;
  return true;
}

}  // namespace

// --- TdxUIUnit ---------------------------------------------------------------------------------

TdxUIUnit::TdxUIUnit(float AValue, TdxRichEditDocumentUnit AType, const TdxUnitPrecisions& APrecisions)
    : FUnitType(NotDocument(AType)), FUnitPrecisions(APrecisions), FValue(AValue), FIsNegative(AValue < 0) {
  const int32_t digits = APrecisions.Get(FUnitType) + 1;
  const double factor = std::pow(10.0, digits);
  const double rounded =
      static_cast<double>(platform::RoundHalfEven(std::fabs(static_cast<double>(AValue)) * factor)) / factor;
  FStringValue = platform::FloatToStr(rounded);
}

TdxUIUnit::TdxUIUnit(const String& AStringValue, TdxRichEditDocumentUnit AType, bool AIsNegative)
    : FUnitType(NotDocument(AType)), FStringValue(AStringValue), FIsNegative(AIsNegative) {}

TdxUIUnit::TdxUIUnit(const String& AText, TdxRichEditDocumentUnit AType, bool AIsValueInPercent,
                     const TdxUnitPrecisions& APrecisions)
    : FUnitPrecisions(APrecisions) {
  TdxRichEditDocumentUnit type = AType;
  String number;
  bool negative = false;
  const bool isNumber = SplitTypedText(AText, type, AIsValueInPercent, number, negative);
  FUnitType = NotDocument(type);
  if (isNumber) {
    FStringValue = TrimInsignificantZeros(GetValidValueString(number, FUnitPrecisions.Get(FUnitType) + 1));
    double value = 0;
    if (!platform::TryStrToFloat(FStringValue, value)) value = 0;
    FValue = static_cast<float>(negative ? -value : value);
    FIsNegative = negative;
  }
  FIsValueInPercent = AIsValueInPercent;
}

bool TdxUIUnit::TryParse(const String& AText, TdxRichEditDocumentUnit AType, TdxUIUnit& AUnit,
                         bool AIsValueInPercent) {
  TdxRichEditDocumentUnit type = AType;
  String number;
  bool negative = false;
  if (!SplitTypedText(AText, type, AIsValueInPercent, number, negative)) return false;
  AUnit = TdxUIUnit(number, type, negative);
  AUnit.FIsValueInPercent = AIsValueInPercent;
  return true;
}

String TdxUIUnit::ToString() const {
  return (FIsNegative ? String(u"-") : String()) + TrimInsignificantZeros(FStringValue) +
         TdxUnitAbbreviationDictionary::GetUnitAbbreviation(FUnitType, FIsValueInPercent);
}

String TdxUIUnit::CreateZeroStringValue(int32_t ALength) {
  String result = u"0";
  if (ALength > 0) result += DecimalSeparator() + String(static_cast<size_t>(ALength), u'0');
  return result;
}

String TdxUIUnit::GetRightPart(const std::vector<String>& AParts) {
  return AParts.size() > 1 ? AParts[1] : String();
}

String TdxUIUnit::GetValueOfDesiredLength(const String& AText, int32_t ALength) {
  const size_t length = static_cast<size_t>(ALength < 0 ? 0 : ALength);
  if (AText.size() >= length) return AText.substr(0, length);
  return AText + String(length - AText.size(), u'0');
}

bool TdxUIUnit::IsIntegerValue(const String& AText) {
  for (Char c : AText)
    if (!IsDigit(c)) return false;
  return true;
}

String TdxUIUnit::GetValidValueString(const String& AText, int32_t ALength) {
  if (AText.empty()) return CreateZeroStringValue(ALength);
  std::vector<String> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = AText.find(DecimalSeparator(), from);
    parts.push_back(AText.substr(from, at == String::npos ? String::npos : at - from));
    if (at == String::npos) break;
    from = at + 1;
  }
  if (parts.size() >= 3) return CreateZeroStringValue(ALength);
  for (const String& part : parts)
    if (!IsIntegerValue(part)) return CreateZeroStringValue(ALength);
  const String integer = parts[0].empty() ? String(u"0") : parts[0];
  if (ALength <= 0) return integer;
  return integer + DecimalSeparator() + GetValueOfDesiredLength(GetRightPart(parts), ALength);
}

String TdxUIUnit::TrimEndInsignificantZeros(const String& AText) {
  if (AText.find(DecimalSeparator()) == String::npos) return AText;
  String result = AText;
  while (!result.empty() && result.back() == u'0') result.pop_back();
  if (!result.empty() && result.back() == DecimalSeparator()) result.pop_back();
  return result;
}

String TdxUIUnit::TrimBeginInsignificantZeros(const String& AText) {
  size_t zeros = 0;
  while (zeros < AText.size() && AText[zeros] == u'0') ++zeros;
  if (zeros == 0 || zeros == AText.size()) return AText;
  return AText.substr(IsDigit(AText[zeros]) ? zeros : zeros - 1);
}

String TdxUIUnit::TrimInsignificantZeros(const String& AText) {
  return TrimBeginInsignificantZeros(TrimEndInsignificantZeros(AText));
}

// --- TdxUIUnitConverter ------------------------------------------------------------------------

TdxUIUnit TdxUIUnitConverter::ToUIUnitF(float AValue, TdxRichEditDocumentUnit AType,
                                        bool AIsValueInPercent) const {
  if (AIsValueInPercent) {
    TdxUIUnit result(AValue, AType, FUnitPrecisions);
    result.SetIsValueInPercent(true);
    return result;
  }
  switch (AType) {
    case TdxRichEditDocumentUnit::Inch:
      return TdxUIUnit(AValue / 1440.0f, AType, FUnitPrecisions);
    case TdxRichEditDocumentUnit::Millimeter:
      return TdxUIUnit(AValue * 25.4f / 1440.0f, AType, FUnitPrecisions);
    case TdxRichEditDocumentUnit::Centimeter:
      return TdxUIUnit(AValue * 2.54f / 1440.0f, AType, FUnitPrecisions);
    case TdxRichEditDocumentUnit::Point:
      return TdxUIUnit(AValue / 20.0f, AType, FUnitPrecisions);
    default:
      return TdxUIUnit();
  }
}

float TdxUIUnitConverter::ToTwipsUnitF(const TdxUIUnit& AUnit, bool AIsValueInPercent) {
  const float value = AUnit.Value();
  if (AIsValueInPercent) return value;
  switch (AUnit.UnitType()) {
    case TdxRichEditDocumentUnit::Inch:
      return value * 1440.0f;
    case TdxRichEditDocumentUnit::Millimeter:
      return value * 1440.0f / 25.4f;
    case TdxRichEditDocumentUnit::Centimeter:
      return value * 1440.0f / 2.54f;
    case TdxRichEditDocumentUnit::Point:
      return value * 20.0f;
    default:
      return 0;
  }
}

int32_t TdxUIUnitConverter::ToTwipsUnit(const TdxUIUnit& AUnit, bool AIsValueInPercent) {
  const double value = ToTwipsUnitF(AUnit, AIsValueInPercent);
  return ToInt(value >= 0 ? std::ceil(value) : std::floor(value));
}

int32_t TdxUIUnitConverter::ToInt(double AValue) { return platform::TruncToInt32(AValue); }
