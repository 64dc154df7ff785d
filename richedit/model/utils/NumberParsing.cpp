/*
 * Turns text into numbers and single-precision numbers into text. The integer readers and
 * TryParseSingle leave the parsing to platform routines and adjust the text before or the value
 * after, while TryParseExtended checks the syntax itself and lets from_chars compute the value.
 * The readers report failure by returning false; ValueToDouble lets a conversion error pass to its
 * caller. No state is kept between calls.
 */
#include "richedit/model/utils/NumberParsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsWhiteSpace(Char AChar) { return AChar == u' ' || (AChar >= 9 && AChar <= 13); }

// Each end is trimmed only when its own bit is set. The second loop stops at start, so text made
// of blanks alone becomes empty.
String ApplyStyles(StringView AText, uint32_t AStyles) {
  size_t start = 0, end = AText.size();
  if (AStyles & dxNumberStyleAllowLeadingWhite)
    while (start < end && IsWhiteSpace(AText[start])) ++start;
  if (AStyles & dxNumberStyleAllowTrailingWhite)
    while (end > start && IsWhiteSpace(AText[end - 1])) --end;
  String text(AText.substr(start, end - start));
  // The dollar sign marks hexadecimal for the platform parser. It goes in after trimming, so " 1F"
  // read with dxNumberStyleHexNumber becomes "$1F".
  if (AStyles & dxNumberStyleAllowHexSpecifier) text.insert(text.begin(), u'$');
  return text;
}

}  // namespace

bool TryParseInt32WithStyles(StringView AText, uint32_t AStyles, int32_t& AValue) {
  return platform::TryStrToInt(ApplyStyles(AText, AStyles), AValue);
}

bool TryParseInt64WithStyles(StringView AText, uint32_t AStyles, int64_t& AValue) {
  return platform::TryStrToInt64(ApplyStyles(AText, AStyles), AValue);
}

bool TryParseInt32(StringView AText, int32_t& AValue) { return platform::TryStrToInt(AText, AValue); }

bool TryParseExtended(StringView AText, double& AValue) {
  // Checked by hand first: from_chars would also take "inf", "nan" and hexadecimal forms.
  std::string ascii;
  ascii.reserve(AText.size());
  size_t i = 0;
  if (i < AText.size() && (AText[i] == u'+' || AText[i] == u'-')) {
    // from_chars accepts a leading minus but no leading plus, so a plus is consumed without being
    // copied.
    if (AText[i] == u'-') ascii.push_back('-');
    ++i;
  }
  size_t digits = 0;
  for (; i < AText.size() && AText[i] >= u'0' && AText[i] <= u'9'; ++i, ++digits)
    ascii.push_back(static_cast<char>(AText[i]));
  if (i < AText.size() && AText[i] == u'.') {
    ascii.push_back('.');
    for (++i; i < AText.size() && AText[i] >= u'0' && AText[i] <= u'9'; ++i, ++digits)
      ascii.push_back(static_cast<char>(AText[i]));
  }
  // Digits on both sides of the point count together: "5." and ".5" pass, "." and "-" do not.
  if (digits == 0) return false;
  if (i < AText.size() && (AText[i] == u'e' || AText[i] == u'E')) {
    ascii.push_back('e');
    ++i;
    // Unlike the leading sign, a plus in the exponent is valid for from_chars and is copied as it
    // stands.
    if (i < AText.size() && (AText[i] == u'+' || AText[i] == u'-'))
      ascii.push_back(static_cast<char>(AText[i++]));
    size_t exponentDigits = 0;
    for (; i < AText.size() && AText[i] >= u'0' && AText[i] <= u'9'; ++i, ++exponentDigits)
      ascii.push_back(static_cast<char>(AText[i]));
    if (exponentDigits == 0) return false;
  }
  if (i != AText.size()) return false;
  double value = 0;
  const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // Catches a well-formed number beyond the range of double, such as "1e999". AValue is left
  // untouched on this and on the earlier failures.
  if (result.ec != std::errc() || result.ptr != ascii.data() + ascii.size()) return false;
  AValue = value;
  return true;
}

bool TryParseSingle(StringView AText, float& AValue, const platform::FormatSettings& ASettings) {
  double value = 0;
  if (!platform::TryStrToFloat(AText, value, ASettings)) return false;
  // The range is that of the value once rounded to single precision: the shortest text of the
  // largest float ("3.4028235E38") lies a little above it and must read back as that float.
  // Half a unit in the last place above the largest float rounds to infinity.
  constexpr double kFirstInfinite = 0x1.ffffffp127;
  const float largest = std::numeric_limits<float>::max();
  if (std::isfinite(value) && std::abs(value) >= kFirstInfinite) return false;
  // A finite value between the largest float and the rounding limit is clamped, because casting a
  // double beyond the float range is undefined.
  if (std::abs(value) > static_cast<double>(largest))
    AValue = std::signbit(value) ? -largest : largest;
  else
    AValue = static_cast<float>(value);
  return true;
}

bool ValueIsDateTime(const platform::Variant& AValue) { return AValue.Type() == platform::VariantType::Date; }

bool ValueIsFloat(const platform::Variant& AValue) {
  return AValue.Type() == platform::VariantType::Double || AValue.Type() == platform::VariantType::Date;
}

bool ValueIsString(const platform::Variant& AValue) { return AValue.Type() == platform::VariantType::String; }

double ValueToDouble(const platform::Variant& AValue) {
  switch (AValue.Type()) {
    case platform::VariantType::Int64:
      return static_cast<double>(AValue.AsInt64());
    case platform::VariantType::Double:
      return AValue.AsDouble();
    case platform::VariantType::Date:
      return AValue.AsDate().Value;
    case platform::VariantType::String:
      return platform::StrToFloat(AValue.AsString(), platform::FormatSettings::Default());
    default:
      return AValue.ToDouble();
  }
}

String SingleToStr(float AValue, const platform::FormatSettings& ASettings) {
  if (!std::isfinite(AValue)) return platform::FloatToStr(AValue, ASettings);
  char text[64];
  auto written = std::to_chars(text, text + sizeof(text), AValue);
  double shortest = AValue;
  // Reading the short text back as a double gives 0.1 itself. Widening the float directly would
  // give 0.10000000149, and the extra digits would show in the result.
  std::from_chars(text, written.ptr, shortest);
  return platform::FloatToStr(shortest, ASettings);
}
