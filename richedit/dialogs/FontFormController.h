#pragma once

#include <vector>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/CharacterProperties.h"

// The font dialog's copy of the selection's character formatting. Each value is present only
// where the selection agrees; ApplyChanges rewrites the caller's merged properties in place so
// that exactly the properties the user changed carry their use bits.
class TdxFontFormController : public TdxFormController {
 public:
  // ASource stays the caller's and must outlive the controller.
  explicit TdxFontFormController(TdxMergedCharacterProperties& ASource);

  void ApplyChanges() override;

  TdxMergedCharacterProperties& SourceCharacterProperties() const { return FSource; }

  TdxNullableValue<bool> AllCaps;
  TdxNullableValue<TdxCharacterFormattingScript> Script;
  TdxNullableValue<TdxRichEditStrikeoutType> FontStrikeoutType;
  String FontName;  // empty: mixed
  TdxNullableValue<bool> FontBold;
  TdxNullableValue<bool> FontItalic;
  TdxNullableValue<int32_t> DoubleFontSize;
  TdxNullableValue<TdxAlphaColor> ForeColor;
  TdxNullableValue<TdxAlphaColor> UnderlineColor;
  TdxNullableValue<bool> Hidden;

  const TdxNullableValue<TdxRichEditUnderlineType>& FontUnderlineType() const { return FFontUnderlineType; }
  // Keeps words-only consistent: a type other than Single switches words-only off.
  void SetFontUnderlineType(TdxNullableValue<TdxRichEditUnderlineType> AValue);
  const TdxNullableValue<bool>& UnderlineWordsOnly() const { return FUnderlineWordsOnly; }
  // Words only is a Single underline with the flag; switching it off brings the earlier type back.
  void SetUnderlineWordsOnly(TdxNullableValue<bool> AValue);
  // What the form calls when the underline list or the words-only box changed: a changed type
  // wins over a changed flag.
  void SetFontUnderline(TdxNullableValue<TdxRichEditUnderlineType> AType, TdxNullableValue<bool> AWordsOnly);

 private:
  TdxMergedCharacterProperties& FSource;  // not owned
  TdxNullableValue<TdxRichEditUnderlineType> FFontUnderlineType;
  TdxNullableValue<bool> FUnderlineWordsOnly;
  TdxNullableValue<TdxRichEditUnderlineType> FPrevFontUnderlineType;
  bool FInitUnderlineWordsOnly = true;
};

// The font size box: sizes are whole half points.
class TdxRichEditFontSizeHelper {
 public:
  // A text in the user's number format; fails for an empty or unreadable text, for 0 or less, and
  // for a size that is not a whole number of half points.
  static bool TryGetHalfSizeValue(const String& AText, int32_t& AHalfSize);
  static bool IsValidFontSize(int32_t ASize) { return ASize >= 1 && ASize <= 1638; }
};

// Checks shared by the font, style and table style dialogs.
class TdxEditStyleHelper {
 public:
  static bool IsValidFontSize(int32_t AHalfSize) { return AHalfSize >= 1 && AHalfSize <= 3276; }
  // True when the text is a size in half points from 1 to 3276; else the error text is "This is
  // not a valid number." or the range message with 1 and 1638.
  static bool IsFontSizeValid(const String& AText, String& AErrorText, int32_t& AHalfSize);
  static bool IsFontSizeValid(const String& AText, String& AErrorText);
};

// The font styles the style list offers, by the value they stand for.
enum class TdxFontDialogFontStyle : uint8_t { Regular = 0, Italic = 1, Bold = 2, BoldItalic = 3 };

struct TdxFontStyleEntry {
  String Text;
  TdxFontDialogFontStyle Value;
};

// The faces one family has.
struct TdxSupportedFontStyles {
  bool Regular = false;
  bool Italic = false;
  bool Bold = false;
  bool BoldItalic = false;
  bool operator==(const TdxSupportedFontStyles&) const = default;
};

// The style list of a family: ANone (no or an unknown family) gives the four default entries.
std::vector<TdxFontStyleEntry> BuildFontStyleEntries(const std::optional<TdxSupportedFontStyles>& AStyles);
// The style that bold and italic select in a list; none when the list has no entry for it.
std::optional<TdxFontDialogFontStyle> SelectFontStyle(const std::vector<TdxFontStyleEntry>& AEntries,
                                                      std::optional<bool> ABold, std::optional<bool> AItalic);
TdxFontDialogFontStyle ToSupportedFontStyle(bool ABold, bool AItalic);

// The underline list's entries, in the order shown (DashSmallGap is not offered).
const std::vector<TdxRichEditUnderlineType>& UnderlineStyleEntries();
// "(none)" for None, the type's name otherwise.
String UnderlineTypeName(TdxRichEditUnderlineType AType);
