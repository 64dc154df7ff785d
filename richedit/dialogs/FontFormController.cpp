/*
 * Carries a selection's character formatting through the font dialog and turns size, style and
 * underline choices into values and list entries. The constructor copies out the properties on
 * which the selection agrees, the form changes those copies, and ApplyChanges writes them back
 * into the same merged object, whose use bits then say what to apply. Underline type and
 * words-only depend on each other, so they go through setters instead of plain fields. The size
 * checks and style lists further down hold no state of the controller; they work on what they are
 * given.
 */
#include "richedit/dialogs/FontFormController.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "richedit/dialogs/DialogTexts.h"

namespace {

using TOption = TdxRichEditUsedCharacterFormattingOption;

// One property of ApplyChanges: the use bit says whether the value reaches the runs.
template <typename T, typename TSetter>
void ApplyProperty(TdxMergedCharacterProperties& ASource, TOption AOption, const TdxNullableValue<T>& AValue,
                   const T& ACurrent, TSetter ASetter) {
  TdxCharacterFormattingOptions& options = ASource.MutableOptions();
  bool use = false;
  // An absent value is still mixed, so the bit ends up false and the runs keep what they have. A
  // present value counts when the selection was mixed or when it differs: with an agreed size of
  // 24, leaving 24 clears the bit and entering 28 sets it, while on a mixed selection even a value
  // equal to the stored one is applied.
  if (AValue) use = !options.GetValue(AOption) || !(*AValue == ACurrent);
  // The old bit had to be read first: up to here it means that the selection agrees, from here on
  // that the value is to be written.
  options.SetValue(AOption, use);
  if (use) ASetter(*AValue);
}

}  // namespace

// A cleared use bit marks a property on which the selection disagrees; its field stays absent and
// the value in the info is ignored.
TdxFontFormController::TdxFontFormController(TdxMergedCharacterProperties& ASource) : FSource(ASource) {
  const TdxCharacterFormattingInfo& info = ASource.Info();
  const TdxCharacterFormattingOptions& options = ASource.Options();
  auto has = [&](TOption AOption) { return options.GetValue(AOption); };
  if (has(TOption::UseAllCaps)) AllCaps = info.AllCaps();
  if (has(TOption::UseScript)) Script = info.Script();
  if (has(TOption::UseFontStrikeoutType)) FontStrikeoutType = info.FontStrikeoutType();
  if (has(TOption::UseFontName)) FontName = info.FontName();
  if (has(TOption::UseDoubleFontSize)) DoubleFontSize = info.DoubleFontSize();
  if (has(TOption::UseForeColor)) ForeColor = info.ForeColor();
  if (has(TOption::UseUnderlineColor)) UnderlineColor = info.UnderlineColor();
  if (has(TOption::UseHidden)) Hidden = info.Hidden();
  // Bold and italic are one choice of the style list: when either is mixed both are unknown.
  if (has(TOption::UseFontBold) && has(TOption::UseFontItalic)) {
    FontBold = info.FontBold();
    FontItalic = info.FontItalic();
  }
  // The type goes first: words-only is still absent, so this setter merely stores it, and the call
  // below may replace it with Single. In the opposite order a loaded type other than Single would
  // switch the loaded flag off.
  SetFontUnderlineType(has(TOption::UseFontUnderlineType)
                           ? TdxNullableValue<TdxRichEditUnderlineType>(info.FontUnderlineType())
                           : std::nullopt);
  SetUnderlineWordsOnly(
      has(TOption::UseUnderlineWordsOnly) ? TdxNullableValue<bool>(info.UnderlineWordsOnly()) : std::nullopt);
}

void TdxFontFormController::SetFontUnderlineType(TdxNullableValue<TdxRichEditUnderlineType> AValue) {
  FFontUnderlineType = AValue;
  // An absent type differs from Single too, so it also clears words-only. The remembered type is
  // replaced as well; otherwise a later SetUnderlineWordsOnly(false) would bring back the type
  // from before words-only and undo this choice.
  if (FUnderlineWordsOnly.value_or(false) && AValue != TdxRichEditUnderlineType::Single) {
    FUnderlineWordsOnly = false;
    FPrevFontUnderlineType = AValue;
  }
}

void TdxFontFormController::SetUnderlineWordsOnly(TdxNullableValue<bool> AValue) {
  FUnderlineWordsOnly = AValue;
  if (AValue.value_or(false)) {
    // Until SetFontUnderline reports a first change of the flag, the type to return to is None, so
    // a selection loaded as words-only loses its underline when the box is cleared. After that the
    // current type is remembered: Double with the box switched on becomes Single, and switching it
    // off gives Double again.
    FPrevFontUnderlineType = FInitUnderlineWordsOnly
                                 ? TdxNullableValue<TdxRichEditUnderlineType>(TdxRichEditUnderlineType::None)
                                 : FFontUnderlineType;
    FFontUnderlineType = TdxRichEditUnderlineType::Single;
  } else if (FPrevFontUnderlineType) {
    // Reached for false and for absent alike; with no remembered type the current one stays.
    FFontUnderlineType = FPrevFontUnderlineType;
  }
}

void TdxFontFormController::SetFontUnderline(TdxNullableValue<TdxRichEditUnderlineType> AType,
                                             TdxNullableValue<bool> AWordsOnly) {
  // An unchanged pair must not go on to SetUnderlineWordsOnly: with words-only already on, it
  // would remember the current Single and lose the earlier type, such as Double.
  if (AType == FFontUnderlineType && AWordsOnly == FUnderlineWordsOnly) return;
  if (AType != FFontUnderlineType) {
    SetFontUnderlineType(AType);
  } else {
    // Has to precede the call below, which reads it to choose between None and the current type as
    // the one to remember.
    FInitUnderlineWordsOnly = false;
    SetUnderlineWordsOnly(AWordsOnly);
  }
}

// Meant to run once per loaded controller. It reads the use bits as "the selection agrees" and
// leaves them as "apply this", so a second call would take the bits cleared for unchanged
// properties as mixed and set them.
void TdxFontFormController::ApplyChanges() {
  TdxCharacterFormattingInfo& info = FSource.MutableInfo();
  // The dialog edits no back colour, strike-out colour, strike-out words only or no-proof: their
  // bits are cleared so that OK applies only what the dialog shows.
  for (const TOption option : {TOption::UseBackColor, TOption::UseStrikeoutColor,
                               TOption::UseStrikeoutWordsOnly, TOption::UseNoProof})
    FSource.MutableOptions().SetValue(option, false);
  ApplyProperty(FSource, TOption::UseAllCaps, AllCaps, info.AllCaps(), [&](bool v) { info.SetAllCaps(v); });
  // The name marks a mixed selection by an empty string, so it is turned into an absent value for
  // the shared test.
  ApplyProperty(FSource, TOption::UseFontName,
                FontName.empty() ? TdxNullableValue<String>() : TdxNullableValue<String>(FontName),
                info.FontName(), [&](const String& v) { info.SetFontName(v); });
  // If bold or italic was mixed and no style was picked, both arrive here absent. Both bits are
  // cleared then, even that of the one the selection agreed on, and the runs keep their own
  // styles.
  ApplyProperty(FSource, TOption::UseFontBold, FontBold, info.FontBold(),
                [&](bool v) { info.SetFontBold(v); });
  ApplyProperty(FSource, TOption::UseFontItalic, FontItalic, info.FontItalic(),
                [&](bool v) { info.SetFontItalic(v); });
  // The floor of one half point affects only what is stored; the use bit was decided on the number
  // as entered.
  ApplyProperty(FSource, TOption::UseDoubleFontSize, DoubleFontSize, info.DoubleFontSize(),
                [&](int32_t v) { info.SetDoubleFontSize(v < 1 ? 1 : v); });
  ApplyProperty(FSource, TOption::UseForeColor, ForeColor, info.ForeColor(),
                [&](TdxAlphaColor v) { info.SetForeColor(v); });
  // Type and words-only are decided separately: switching words-only on over an agreed Single
  // writes the flag alone, over an agreed Double it writes both.
  ApplyProperty(FSource, TOption::UseFontUnderlineType, FFontUnderlineType, info.FontUnderlineType(),
                [&](TdxRichEditUnderlineType v) { info.SetFontUnderlineType(v); });
  ApplyProperty(FSource, TOption::UseUnderlineColor, UnderlineColor, info.UnderlineColor(),
                [&](TdxAlphaColor v) { info.SetUnderlineColor(v); });
  ApplyProperty(FSource, TOption::UseFontStrikeoutType, FontStrikeoutType, info.FontStrikeoutType(),
                [&](TdxRichEditStrikeoutType v) { info.SetFontStrikeoutType(v); });
  ApplyProperty(FSource, TOption::UseScript, Script, info.Script(),
                [&](TdxCharacterFormattingScript v) { info.SetScript(v); });
  ApplyProperty(FSource, TOption::UseUnderlineWordsOnly, FUnderlineWordsOnly, info.UnderlineWordsOnly(),
                [&](bool v) { info.SetUnderlineWordsOnly(v); });
  ApplyProperty(FSource, TOption::UseHidden, Hidden, info.Hidden(), [&](bool v) { info.SetHidden(v); });
}

bool TdxRichEditFontSizeHelper::TryGetHalfSizeValue(const String& AText, int32_t& AHalfSize) {
  // Set before any test, so a text that fails leaves 0 in the result.
  AHalfSize = 0;
  String text = AText;
  while (!text.empty() && text.front() == u' ') text.erase(text.begin());
  while (!text.empty() && text.back() == u' ') text.pop_back();
  if (text.empty()) return false;
  // A whole number is taken as it stands, so that 0 reaches the range check.
  int32_t whole = 0;
  // Eight characters at most keep the doubling inside 32 bits: 99999999 becomes 199999998. The
  // character test admits digits and minus signs only, whatever else the parser may accept. A
  // negative number succeeds here too and is left to the caller's range check.
  if (text.size() <= 8 && platform::TryStrToInt(text, whole) &&
      text.find_first_not_of(u"-0123456789") == String::npos) {
    AHalfSize = whole * 2;
    return true;
  }
  double value = 0;
  if (!platform::TryStrToFloat(text, value, platform::FormatSettings::Default())) return false;
  // NaN passes both comparisons, so it needs the finite test. The upper limit keeps the cast below
  // within 32 bits.
  if (!std::isfinite(value) || value <= 0 || value > 1e6) return false;
  const double doubled = value * 2;
  // Only whole half points count: 10.5 doubles to 21 and passes, 10.25 doubles to 20.5 and fails.
  // Doubling a binary fraction is exact, so no tolerance is needed.
  if (doubled != std::floor(doubled)) return false;
  AHalfSize = static_cast<int32_t>(doubled);
  return true;
}

bool TdxEditStyleHelper::IsFontSizeValid(const String& AText, String& AErrorText, int32_t& AHalfSize) {
  // Cleared first so that a message from an earlier check does not survive a success.
  AErrorText.clear();
  if (!TdxRichEditFontSizeHelper::TryGetHalfSizeValue(AText, AHalfSize)) {
    AErrorText = platform::GetResourceString(sdxRichEditInvalidNumber);
    return false;
  }
  // This resolves to the class's own check, 1 to 3276 half points, not to the one of the size
  // helper. "1638" gives 3276 and passes, "1638.5" gives 3277 and fails.
  if (!IsValidFontSize(AHalfSize)) {
    // The bounds in the message are points, 3276 / 2 = 1638. AHalfSize still holds the refused
    // size.
    AErrorText = platform::Format(platform::GetResourceString(sdxRichEditInvalidSize), {1, 1638});
    return false;
  }
  return true;
}

bool TdxEditStyleHelper::IsFontSizeValid(const String& AText, String& AErrorText) {
  int32_t size = 0;
  return IsFontSizeValid(AText, AErrorText, size);
}

namespace {

TdxFontStyleEntry StyleEntry(TdxFontDialogFontStyle AStyle) {
  switch (AStyle) {
    case TdxFontDialogFontStyle::Regular:
      return {platform::GetResourceString(sdxRichEditFontStyleRegular), AStyle};
    case TdxFontDialogFontStyle::Italic:
      return {platform::GetResourceString(sdxRichEditFontStyleItalic), AStyle};
    case TdxFontDialogFontStyle::Bold:
      return {platform::GetResourceString(sdxRichEditFontStyleBold), AStyle};
    case TdxFontDialogFontStyle::BoldItalic:
      break;
  }
  return {platform::GetResourceString(sdxRichEditFontStyleBoldItalic), TdxFontDialogFontStyle::BoldItalic};
}

}  // namespace

// No style set gives the defaults, while a set without any face gives an empty list. With Bold as
// the only face the result is one entry whose text and value are Regular, which SelectFontStyle
// then finds for text that is neither bold nor italic.
std::vector<TdxFontStyleEntry> BuildFontStyleEntries(const std::optional<TdxSupportedFontStyles>& AStyles) {
  using S = TdxFontDialogFontStyle;
  if (!AStyles)
    return {StyleEntry(S::Regular), StyleEntry(S::Italic), StyleEntry(S::Bold), StyleEntry(S::BoldItalic)};
  std::vector<TdxFontStyleEntry> result;
  if (AStyles->Regular) result.push_back(StyleEntry(S::Regular));
  // A family without a regular face lists its bold or italic face as its "Regular".
  if (AStyles->Bold) result.push_back(StyleEntry(AStyles->Regular ? S::Bold : S::Regular));
  if (AStyles->Italic) result.push_back(StyleEntry(AStyles->Regular ? S::Italic : S::Regular));
  if (AStyles->BoldItalic) result.push_back(StyleEntry(S::BoldItalic));
  return result;
}

std::optional<TdxFontDialogFontStyle> SelectFontStyle(const std::vector<TdxFontStyleEntry>& AEntries,
                                                      std::optional<bool> ABold,
                                                      std::optional<bool> AItalic) {
  auto has = [&](TdxFontDialogFontStyle AStyle) {
    for (const TdxFontStyleEntry& entry : AEntries)
      if (entry.Value == AStyle) return true;
    return false;
  };
  // An unknown flag counts as off for the bold and italic tests; the Regular test goes back to the
  // optionals.
  const bool bold = ABold.value_or(false);
  const bool italic = AItalic.value_or(false);
  if (bold && italic && has(TdxFontDialogFontStyle::BoldItalic)) return TdxFontDialogFontStyle::BoldItalic;
  // The order decides when both flags are set but the list has no bold italic entry: italic is
  // tried before bold.
  if (italic && has(TdxFontDialogFontStyle::Italic)) return TdxFontDialogFontStyle::Italic;
  if (bold && has(TdxFontDialogFontStyle::Bold)) return TdxFontDialogFontStyle::Bold;
  // Regular needs both flags known to be false. For a mixed selection the controller leaves them
  // absent, and the result is then no selection.
  if (ABold == false && AItalic == false && has(TdxFontDialogFontStyle::Regular))
    return TdxFontDialogFontStyle::Regular;
  return std::nullopt;
}

// Takes known flags and consults no list, so the result can be a style that a family's entries
// lack.
TdxFontDialogFontStyle ToSupportedFontStyle(bool ABold, bool AItalic) {
  if (ABold && AItalic) return TdxFontDialogFontStyle::BoldItalic;
  if (ABold) return TdxFontDialogFontStyle::Bold;
  if (AItalic) return TdxFontDialogFontStyle::Italic;
  return TdxFontDialogFontStyle::Regular;
}

const std::vector<TdxRichEditUnderlineType>& UnderlineStyleEntries() {
  using U = TdxRichEditUnderlineType;
  // Built on the first call and then shared, so the returned reference stays valid for later
  // callers.
  static const std::vector<TdxRichEditUnderlineType> entries{U::None,          U::Single,
                                                             U::ThickSingle,   U::Double,
                                                             U::Dotted,        U::ThickDotted,
                                                             U::Dashed,        U::ThickDashed,
                                                             U::LongDashed,    U::ThickLongDashed,
                                                             U::DashDotted,    U::ThickDashDotted,
                                                             U::DashDotDotted, U::ThickDashDotDotted,
                                                             U::Wave,          U::HeavyWave,
                                                             U::DoubleWave};
  return entries;
}

// Only the text for None comes from the resources; the other names are fixed and do not follow the
// language. DashSmallGap is named although UnderlineStyleEntries leaves it out, and a value
// outside the enumeration gives an empty string.
String UnderlineTypeName(TdxRichEditUnderlineType AType) {
  using U = TdxRichEditUnderlineType;
  switch (AType) {
    case U::None:
      return platform::GetResourceString(sdxRichEditFontDialogUnderlineStyleNone);
    case U::Single:
      return u"Single";
    case U::Dotted:
      return u"Dotted";
    case U::Dashed:
      return u"Dashed";
    case U::DashDotted:
      return u"DashDotted";
    case U::DashDotDotted:
      return u"DashDotDotted";
    case U::Double:
      return u"Double";
    case U::HeavyWave:
      return u"HeavyWave";
    case U::LongDashed:
      return u"LongDashed";
    case U::ThickSingle:
      return u"ThickSingle";
    case U::ThickDotted:
      return u"ThickDotted";
    case U::ThickDashed:
      return u"ThickDashed";
    case U::ThickDashDotted:
      return u"ThickDashDotted";
    case U::ThickDashDotDotted:
      return u"ThickDashDotDotted";
    case U::ThickLongDashed:
      return u"ThickLongDashed";
    case U::DoubleWave:
      return u"DoubleWave";
    case U::Wave:
      return u"Wave";
    case U::DashSmallGap:
      return u"DashSmallGap";
  }
  return String();
}
