#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Math.h"
#include "platform/core/String.h"
#include "richedit/formats/CssParser.h"
#include "richedit/model/utils/Unit.h"

class TdxCharacterFormattingBase;

// A CSS length as written ("12px", "1.5em", "50%"): absolute units become points, the relative
// ones (em, rem, ex, %) a relative amount in percent of the size they refer to.
class TdxLengthValueParser {
 public:
  enum class TUnit : uint8_t { None = 0, EM = 1, EX = 2, PT = 3, PC = 4, PX = 5, IN = 6, CM = 7, MM = 8 };

  TdxLengthValueParser(const String& ALengthValue, float ADpi);
  // At the process's screen resolution.
  explicit TdxLengthValueParser(const String& ALengthValue);

  // The unit whose name equals the trimmed, upper-cased text; None for any other.
  static TUnit GetUnitType(StringView AValue);

  // Points, or the relative amount for a relative unit; 0 when the number does not read.
  float PointsValue() const { return FPointsValue; }
  bool IsRelativeUnit() const { return FIsRelativeUnit; }
  // "em", "rem", "ex", "%" or empty.
  const String& RelativeUnit() const { return FRelativeUnit; }
  // False only for an empty text or one that splits into nothing; a text that is no number
  // succeeds with IsDigit false, so callers decide on IsDigit.
  bool Success() const { return FSuccess; }
  bool IsDigit() const { return FValueInfo.FIsValidNumber; }
  // The number and unit as written.
  float Value() const { return FValueInfo.FValue; }
  const String& Unit() const { return FValueInfo.FUnit; }
  float Dpi() const { return FDpi; }

 private:
  bool Parse();
  float ConvertToPoints(float AValue, const String& AUnit);

  float FPointsValue = 0;
  bool FIsRelativeUnit = false;
  TdxValueInfo FValueInfo;
  String FRelativeUnit;
  String FLengthValue;
  float FDpi = 0;
  bool FSuccess = false;
};

namespace HtmlCssValues {
// A CSS colour: one of the 148 named colours (any case) first, then the forms the shared colour
// reader knows; 0 when nothing reads.
TdxAlphaColor GetCssColor(StringView AText);
// The number of named colours the lookup holds.
int32_t CssColorNameCount();
// Sets the font name from one family of a font-family list (quotes and blanks trimmed, generic
// families replaced by a concrete font) and tells whether that font is installed.
bool ReadFontFamily(StringView AFamily, TdxCharacterFormattingBase& ACharacterProperties);
// Rounds to the nearest integer, halves to even, held to the 32-bit range; NaN gives 0.
using platform::RoundToInt32;
}  // namespace HtmlCssValues

// The fonts the family lookup regards as installed. Until a caller gives a list (from any
// thread), the font configuration answers: a family counts when it is drawn in a face of its own
// or a substitute the configuration names for it. Every access takes the list's lock.
class TdxHtmlInstalledFonts {
 public:
  static void SetFontNames(const std::vector<String>& ANames);
  // Back to the font configuration's answers.
  static void ClearFontNames();
  static bool Contains(StringView AName);  // ASCII case ignored
};

// The HTML reader's style-sheet parser: the base reads rules and declarations; this class supplies
// the table of the CSS properties it understands and what each does to the property set.
class TdxCssParser : public TdxCustomCssParser {
 public:
  using TdxCustomCssParser::TdxCustomCssParser;

  // A new table with every recognised property; the parser itself uses one process-wide copy.
  static std::unique_ptr<TdxCssKeywordTranslatorTable> CreateCssKeywordTable();

 protected:
  const TdxCssKeywordTranslatorTable& GetPropertiesTable() const override;
};
