#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/model/utils/LayoutUnitConverter.h"

// What the HTML writer writes text through: the page's buffered output, a string, or another
// writer's inner writer.
class TdxHtmlOutput {
 public:
  virtual ~TdxHtmlOutput() = default;
  virtual void Write(StringView AText) = 0;
  virtual void Write(Char AChar) { Write(StringView(&AChar, 1)); }
  void WriteLine() { Write(u"\r\n"); }
  virtual void Flush() {}
};

// Collects what is written into one string.
class TdxStringHtmlOutput : public TdxHtmlOutput {
 public:
  void Write(StringView AText) override { FText.append(AText); }
  void Write(Char AChar) override { FText.push_back(AChar); }
  const String& Text() const { return FText; }
  String& MutableText() { return FText; }

 private:
  String FText;
};

namespace htmlexport {

// The double quote, ampersand and less-than sign as references; nothing else changes.
String HtmlAttributeEncode(StringView AText);
void HtmlAttributeEncode(StringView AText, TdxHtmlOutput& AOutput);
// Also the greater-than sign, and U+00A0..U+00FF as decimal references.
String HtmlEncode(StringView AText);
void HtmlEncode(StringView AText, TdxHtmlOutput& AOutput);
String HtmlDecode(StringView AText);
int32_t IndexOfHtmlAttributeSpecial(StringView AText, int32_t AStart);
int32_t IndexOfHtmlSpecial(StringView AText, int32_t AStart);

// Blanks and non-ASCII characters before the first "?" percent-encoded (UTF-8); the rest as it is.
String UrlPathEncode(StringView AUrl);
String UrlEncodeNonAscii(StringView AText);
String UrlEncodeSpaces(StringView AText);
bool IsUrlSafeChar(Char AChar);
Char HexDigit(int32_t AValue);
bool IsUncSharePath(StringView APath);

// "transparent", or "#RRGGBB" of the colour blended over white.
String GetCssColor(TdxAlphaColor AColor);
// The size rounded to one decimal with "pt" for the physical units.
String GetCssFontSize(float ASize, TdxGraphicUnit AUnit);
[[noreturn]] void RaiseFontSizeInPixelsNotImplemented();

// A number with at most ADecimals decimals, point as separator, no trailing zeros ("0.##").
String FormatInvariant(double AValue, int32_t ADecimals);
// The general format: up to 15 significant digits, point as separator.
String FormatGeneral(double AValue);

// A C0 control or a non-character that XML refuses.
bool IsXmlForbidden(Char AChar);
// The text without what XML refuses, and a lone surrogate (no UTF-8 holds one) as U+FFFD.
String RemoveXmlForbidden(StringView AText);

}  // namespace htmlexport

enum class TdxWebUnitType : uint8_t { NotSet, Pixel, Point, Pica, Inch, Mm, Cm, Percentage, Em, Ex };

// A CSS length: a number and its unit; empty when the unit is not set.
class TdxWebUnit {
 public:
  TdxWebUnit() = default;
  // Values outside -32768..32767 raise the argument-out-of-range error "value"; pixels are
  // truncated toward zero.
  TdxWebUnit(double AValue, TdxWebUnitType AType);
  explicit TdxWebUnit(double AValue) : TdxWebUnit(AValue, TdxWebUnitType::Pixel) {}
  // Parses with the invariant number format and the default unit Pixel.
  static TdxWebUnit Parse(StringView AText, TdxWebUnitType ADefault = TdxWebUnitType::Pixel);
  static TdxWebUnit Pixel(int32_t AValue) { return TdxWebUnit(AValue, TdxWebUnitType::Pixel); }
  static TdxWebUnit Point(int32_t AValue) { return TdxWebUnit(AValue, TdxWebUnitType::Point); }
  static TdxWebUnit Percentage(double AValue) { return TdxWebUnit(AValue, TdxWebUnitType::Percentage); }

  bool IsEmpty() const { return FType == TdxWebUnitType::NotSet; }
  TdxWebUnitType Type() const { return FType; }
  TdxWebUnitType UnitType() const { return IsEmpty() ? TdxWebUnitType::Pixel : FType; }
  double Value() const { return FValue; }
  String ToString() const;
  bool operator==(const TdxWebUnit& AOther) const { return FType == AOther.FType && FValue == AOther.FValue; }

 private:
  TdxWebUnitType FType = TdxWebUnitType::NotSet;
  double FValue = 0;
};

enum class TdxWebFontSize : uint8_t {
  NotSet,
  AsUnit,
  Smaller,
  Larger,
  XXSmall,
  XSmall,
  Small,
  Medium,
  Large,
  XLarge,
  XXLarge
};

class TdxWebFontUnit {
 public:
  TdxWebFontUnit() = default;
  explicit TdxWebFontUnit(TdxWebFontSize AType);
  explicit TdxWebFontUnit(const TdxWebUnit& AUnit);
  static TdxWebFontUnit Parse(StringView AText);
  bool IsEmpty() const { return FType == TdxWebFontSize::NotSet; }
  TdxWebFontSize Type() const { return FType; }
  const TdxWebUnit& Unit() const { return FValue; }
  String ToString() const;
  bool operator==(const TdxWebFontUnit& AOther) const {
    return FType == AOther.FType && FValue == AOther.FValue;
  }
  static String Keyword(TdxWebFontSize AType);

 private:
  TdxWebFontSize FType = TdxWebFontSize::NotSet;
  TdxWebUnit FValue;
};

// A typed value of a state bag.
using TdxStateValue = std::variant<std::monostate, String, int32_t, bool, double, TdxWebUnit, TdxWebFontUnit,
                                   std::vector<String>>;

// Values of web controls by name. Keys compare without regard to ASCII letter case; the
// entries keep the order in which their keys were first stored, so pages come out the same
// on every run.
class TdxStateBag {
 public:
  // The empty value when the key is absent.
  const TdxStateValue& GetItem(StringView AKey) const;
  // Stores the value; the empty value removes the key (an empty text is a value).
  void SetItem(StringView AKey, TdxStateValue AValue);
  bool Contains(StringView AKey) const { return Find(AKey) >= 0; }
  void Remove(StringView AKey);
  void Clear() { FEntries.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
  std::vector<String> Keys() const;
  // The text of a key, empty when the key holds no text.
  String GetText(StringView AKey) const;

 private:
  int32_t Find(StringView AKey) const;
  std::vector<std::pair<String, TdxStateValue>> FEntries;
};

// A 32-bit flag word.
struct TdxSimpleBitVector32 {
  uint32_t FValue = 0;
  void Set(uint32_t AMask) { FValue |= AMask; }
  void Clear(uint32_t AMask) { FValue &= ~AMask; }
  void Assign(uint32_t AMask, bool AValue) { AValue ? Set(AMask) : Clear(AMask); }
  bool operator[](uint32_t AMask) const { return (FValue & AMask) == AMask; }
};
