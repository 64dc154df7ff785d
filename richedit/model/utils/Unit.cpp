#include "richedit/model/utils/Unit.h"

#include <cmath>

#include "platform/core/Math.h"
#include "platform/text/Case.h"
#include "richedit/model/utils/NumberParsing.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

[[noreturn]] void RaiseInvalidUnitType(StringView AUnitText) {
  TdxRichEditExceptions::RaiseInvalidValue(u"UnitType", String(AUnitText));
}

}  // namespace

bool TdxValueInfo::operator==(const TdxValueInfo& AOther) const {
  return platform::text::LowerCase(FUnit) == platform::text::LowerCase(AOther.FUnit) &&
         FValue == AOther.FValue && FIsValidNumber == AOther.FIsValidNumber;
}

TdxStringValueParser::TSplitResult TdxStringValueParser::Split(StringView AText) {
  size_t split = AText.size();
  while (split > 0) {
    const Char c = AText[split - 1];
    if ((c >= u'0' && c <= u'9') || c == u'.') break;
    --split;
  }
  return {String(AText.substr(0, split)), String(AText.substr(split))};
}

void StringToValueInfo(StringView AText, TdxValueInfo& AInfo) {
  if (AText.empty()) {
    AInfo = EmptyValueInfo();
    return;
  }
  const auto parts = TdxStringValueParser::Split(AText);
  double value = 0;
  // A number beyond the single-precision range is no more readable than garbage.
  if (TryParseExtended(parts.Value, value) && std::isfinite(static_cast<float>(value)))
    AInfo = TdxValueInfo(parts.Unit, static_cast<float>(value));
  else
    AInfo = TdxValueInfo(parts.Unit);
}

float ValueInfoToModelUnits(const TdxDocumentModelUnitConverter& AConverter, const TdxValueInfo& AInfo) {
  const String unit = platform::text::LowerCase(AInfo.FUnit);
  const float v = AInfo.FValue;
  if (unit == u"km") return AConverter.CentimetersToModelUnitsF(v * 100000.0f);
  if (unit == u"m") return AConverter.CentimetersToModelUnitsF(v * 100.0f);
  if (unit == u"cm") return AConverter.CentimetersToModelUnitsF(v);
  if (unit == u"mm") return AConverter.MillimetersToModelUnitsF(v);
  if (unit == u"in" || unit == u"inch") return AConverter.InchesToModelUnitsF(v);
  if (unit == u"pt") return AConverter.PointsToModelUnitsF(v);
  if (unit == u"pc") return AConverter.PicasToModelUnitsF(v);
  if (unit == u"ft") return AConverter.InchesToModelUnitsF(v * 12.0f);
  if (unit == u"mi" || unit == u"%") return v / 100.0f;
  return v;
}

// TdxUnitBase

TdxUnitBase::TdxUnitBase(TdxUnitType AType, double AMinValue, double AMaxValue, float AValue) : FType(AType) {
  if (AType == TdxUnitType::Pixel || AType == TdxUnitType::Vml) AValue = std::trunc(AValue);
  if (!(AValue >= AMinValue && AValue <= AMaxValue)) TdxRichEditExceptions::RaiseInternalError();
  FValue = AValue;
}

// TdxUnit

TdxUnit::TdxUnit(StringView AText) : TdxUnit(TdxStringUnitValueParser::GetUnit(AText)) {}

TdxUnit::TdxUnit(int32_t AValue)
    : TdxUnitBase(TdxUnitType::Pixel, -32768, 2047, static_cast<float>(AValue)) {}

TdxUnit::TdxUnit(int32_t AValue, int32_t AMinValue, int32_t AMaxValue)
    : TdxUnitBase(TdxUnitType::Pixel, AMinValue, AMaxValue, static_cast<float>(AValue)) {}

TdxUnit::TdxUnit(float AValue)
    : TdxUnitBase(TdxUnitType::Pixel, TdxStringUnitValueParser::DefaultMinValue,
                  TdxStringUnitValueParser::DefaultMaxValue, AValue) {}

TdxUnit::TdxUnit(TdxUnitType AType, float AValue)
    : TdxUnitBase(AType, TdxStringUnitValueParser::DefaultMinValue, TdxStringUnitValueParser::DefaultMaxValue,
                  AValue) {}

TdxUnit::TdxUnit(TdxUnitType AType, double AMinValue, double AMaxValue, float AValue)
    : TdxUnitBase(AType, AMinValue, AMaxValue, AValue) {}

std::unique_ptr<TdxUnitBase> TdxUnit::Parse(StringView AText, double AMinValue, double AMaxValue) const {
  return std::make_unique<TdxUnit>(TdxStringUnitValueParser::GetUnit(AText, AMaxValue, AMinValue));
}

// TdxRotationUnit

TdxRotationUnit::TdxRotationUnit(StringView AText)
    : TdxRotationUnit(TdxStringUnitValueParser::GetRotationUnitType(AText)) {}

TdxRotationUnit::TdxRotationUnit(TdxUnitType AType, double AMinValue, double AMaxValue, float AValue)
    : TdxUnitBase(AType, AMinValue, AMaxValue, AValue) {}

std::unique_ptr<TdxUnitBase> TdxRotationUnit::Parse(StringView AText, double AMinValue,
                                                    double AMaxValue) const {
  return std::make_unique<TdxRotationUnit>(
      TdxStringUnitValueParser::GetRotationUnitType(AText, AMaxValue, AMinValue));
}

// TdxVmlUnit

TdxVmlUnit::TdxVmlUnit(StringView AText) : TdxVmlUnit(TdxStringUnitValueParser::GetVmlUnitType(AText)) {}

TdxVmlUnit::TdxVmlUnit(TdxUnitType AType, float AValue)
    : TdxUnitBase(AType, TdxStringUnitValueParser::WideMinValue, TdxStringUnitValueParser::WideMaxValue,
                  AValue) {}

TdxVmlUnit::TdxVmlUnit(TdxUnitType AType, double AMinValue, double AMaxValue, float AValue)
    : TdxUnitBase(AType, AMinValue, AMaxValue, AValue) {}

std::unique_ptr<TdxUnitBase> TdxVmlUnit::Parse(StringView AText, double AMinValue, double AMaxValue) const {
  return std::make_unique<TdxVmlUnit>(TdxStringUnitValueParser::GetVmlUnitType(AText, AMaxValue, AMinValue));
}

String TdxVmlUnit::GetSuffix() const {
  switch (UnitType()) {
    case TdxUnitType::Pixel:
      return u"px";
    case TdxUnitType::Point:
      return u"pt";
    case TdxUnitType::Pica:
      return u"pc";
    case TdxUnitType::Inch:
      return u"in";
    case TdxUnitType::Mm:
      return u"mm";
    case TdxUnitType::Cm:
      return u"cm";
    default:
      return String();
  }
}

String TdxVmlUnit::ToString() const {
  String number;
  if (UnitType() == TdxUnitType::Pixel || UnitType() == TdxUnitType::Vml)
    number = platform::IntToStr(platform::Trunc(Value()));  // range-checked: Value() may be huge
  else
    number = SingleToStr(Value(), platform::FormatSettings::Invariant());
  return number + GetSuffix();
}

// TdxStringUnitValueParser

TdxUnitType TdxStringUnitValueParser::GetTypeFromString(StringView AUnitText) {
  if (AUnitText.empty()) return TdxUnitType::Pixel;
  const String unit = platform::text::UpperCase(AUnitText);
  if (unit == u"PX") return TdxUnitType::Pixel;
  if (unit == u"PT") return TdxUnitType::Point;
  if (unit == u"%") return TdxUnitType::Percentage;
  if (unit == u"PC") return TdxUnitType::Pica;
  if (unit == u"IN") return TdxUnitType::Inch;
  if (unit == u"MM") return TdxUnitType::Mm;
  if (unit == u"CM") return TdxUnitType::Cm;
  if (unit == u"EM") return TdxUnitType::Em;
  if (unit == u"EX") return TdxUnitType::Ex;
  RaiseInvalidUnitType(AUnitText);
}

TdxUnitType TdxStringUnitValueParser::GetRotationUnitTypeFromString(StringView AUnitText) {
  if (AUnitText.empty()) return TdxUnitType::Deg;
  if (platform::text::UpperCase(AUnitText) == u"FD") return TdxUnitType::Fd;
  RaiseInvalidUnitType(AUnitText);
}

TdxUnitType TdxStringUnitValueParser::GetVmlUnitTypeFromString(StringView AUnitText) {
  if (AUnitText.empty()) return TdxUnitType::Vml;
  const String unit = platform::text::UpperCase(AUnitText);
  if (unit == u"PX") return TdxUnitType::Pixel;
  if (unit == u"PT") return TdxUnitType::Point;
  if (unit == u"PC") return TdxUnitType::Pica;
  if (unit == u"IN") return TdxUnitType::Inch;
  if (unit == u"MM") return TdxUnitType::Mm;
  if (unit == u"CM") return TdxUnitType::Cm;
  RaiseInvalidUnitType(AUnitText);
}

TdxUnit TdxStringUnitValueParser::GetUnit(StringView AText, double AMaxValue, double AMinValue) {
  TdxValueInfo info;
  StringToValueInfo(AText, info);
  if (!info.FIsValidNumber) return TdxUnit();
  return TdxUnit(GetTypeFromString(info.FUnit), AMinValue, AMaxValue, info.FValue);
}

TdxRotationUnit TdxStringUnitValueParser::GetRotationUnitType(StringView AText, double AMaxValue,
                                                              double AMinValue) {
  TdxValueInfo info;
  StringToValueInfo(AText, info);
  if (!info.FIsValidNumber) return TdxRotationUnit();
  return TdxRotationUnit(GetRotationUnitTypeFromString(info.FUnit), AMinValue, AMaxValue, info.FValue);
}

TdxVmlUnit TdxStringUnitValueParser::GetVmlUnitType(StringView AText, double AMaxValue, double AMinValue) {
  TdxValueInfo info;
  StringToValueInfo(AText, info);
  if (!info.FIsValidNumber) return TdxVmlUnit();
  return TdxVmlUnit(GetVmlUnitTypeFromString(info.FUnit), AMinValue, AMaxValue, info.FValue);
}
