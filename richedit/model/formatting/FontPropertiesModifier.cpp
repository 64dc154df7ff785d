/*
 * Reads character formatting from runs and input positions and writes chosen parts of it back.
 * Reading wraps the merged formatting with every use option set; folding such values with Merge
 * switches off the options on which the runs differ. Writing goes through
 * ApplyCharacterProperties, which follows the options of the new value and leaves the target's
 * other properties as they are. A value read from a mixed range can thus be applied again without
 * levelling the differences.
 */
#include "richedit/model/formatting/FontPropertiesModifier.h"

TdxFontPropertiesModifier::TdxFontPropertiesModifier(const TdxMergedCharacterProperties& AProperties)
    : TdxMergedRunPropertyModifier(std::make_unique<TdxMergedCharacterProperties>(AProperties)) {}

void TdxFontPropertiesModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  // The write goes to the run's own properties, whereas GetRunPropertyValue reads its merged
  // formatting.
  ApplyCharacterProperties(*ARun->CharacterProperties());
}

std::unique_ptr<TdxMergedCharacterProperties> TdxFontPropertiesModifier::GetRunPropertyValue(
    TdxTextRunBase* ARun) const {
  // Every option starts as set because Merge can switch options off but not on.
  return std::make_unique<TdxMergedCharacterProperties>(ARun->MergedCharacterFormatting(),
                                                        TdxCharacterFormattingOptions::AllOptions());
}

std::unique_ptr<TdxMergedCharacterProperties> TdxFontPropertiesModifier::GetInputPositionPropertyValue(
    const TdxInputPosition& APos) const {
  return std::make_unique<TdxMergedCharacterProperties>(APos.MergedCharacterFormatting(),
                                                        TdxCharacterFormattingOptions::AllOptions());
}

bool TdxFontPropertiesModifier::CanModifyRun(TdxTextRunBase* ARun) const {
  // Classes derived from TdxSeparatorTextRun are refused too, since the cast accepts them.
  return dynamic_cast<const TdxSeparatorTextRun*>(ARun) == nullptr;
}

// Starts from the left options and clears those whose values differ, so a difference found once
// survives the rest of the fold. With bold on, off, on in three runs, the first step clears
// UseFontBold; the second compares on with on, yet the option stays off. The right value's options
// are not read, so it is expected to carry all of them, as the values from GetRunPropertyValue do.
std::unique_ptr<TdxMergedCharacterProperties> TdxFontPropertiesModifier::Merge(
    const std::unique_ptr<TdxMergedCharacterProperties>& ALeftValue,
    const std::unique_ptr<TdxMergedCharacterProperties>& ARightValue) const {
  using TOption = TdxRichEditUsedCharacterFormattingOption;
  const TdxCharacterFormattingInfo& left = ALeftValue->Info();
  const TdxCharacterFormattingInfo& right = ARightValue->Info();
  TdxCharacterFormattingOptions options = ALeftValue->Options();
  auto keep = [&options](TOption AOption, bool AEqual) {
    if (options.GetValue(AOption) && !AEqual) options.SetValue(AOption, false);
  };
  keep(TOption::UseAllCaps, left.AllCaps() == right.AllCaps());
  keep(TOption::UseBackColor, left.BackColor() == right.BackColor());
  keep(TOption::UseFontBold, left.FontBold() == right.FontBold());
  keep(TOption::UseFontItalic, left.FontItalic() == right.FontItalic());
  keep(TOption::UseFontName, left.FontName() == right.FontName());
  keep(TOption::UseDoubleFontSize, left.DoubleFontSize() == right.DoubleFontSize());
  keep(TOption::UseFontStrikeoutType, left.FontStrikeoutType() == right.FontStrikeoutType());
  keep(TOption::UseFontUnderlineType, left.FontUnderlineType() == right.FontUnderlineType());
  keep(TOption::UseForeColor, left.ForeColor() == right.ForeColor());
  keep(TOption::UseScript, left.Script() == right.Script());
  keep(TOption::UseStrikeoutColor, left.StrikeoutColor() == right.StrikeoutColor());
  keep(TOption::UseStrikeoutWordsOnly, left.StrikeoutWordsOnly() == right.StrikeoutWordsOnly());
  keep(TOption::UseUnderlineColor, left.UnderlineColor() == right.UnderlineColor());
  keep(TOption::UseUnderlineWordsOnly, left.UnderlineWordsOnly() == right.UnderlineWordsOnly());
  keep(TOption::UseHidden, left.Hidden() == right.Hidden());
  // The values are the left ones: where a compared option is still set both sides agree, and where
  // it was cleared the value says nothing about the range.
  return std::make_unique<TdxMergedCharacterProperties>(left, options);
}

void TdxFontPropertiesModifier::ApplyCharacterProperties(IdxCharacterProperties& ATarget) const {
  using TOption = TdxRichEditUsedCharacterFormattingOption;
  const TdxCharacterFormattingInfo& info = NewValue()->Info();
  const TdxCharacterFormattingOptions& options = NewValue()->Options();
  // With UseFontBold set and UseFontItalic clear, for example, the target gets the new bold and
  // keeps its own italic.
  if (options.GetValue(TOption::UseFontName)) ATarget.SetFontName(info.FontName());
  if (options.GetValue(TOption::UseFontBold)) ATarget.SetFontBold(info.FontBold());
  if (options.GetValue(TOption::UseFontItalic)) ATarget.SetFontItalic(info.FontItalic());
  if (options.GetValue(TOption::UseDoubleFontSize)) ATarget.SetDoubleFontSize(info.DoubleFontSize());
  if (options.GetValue(TOption::UseForeColor)) ATarget.SetForeColor(info.ForeColor());
  if (options.GetValue(TOption::UseFontUnderlineType)) ATarget.SetFontUnderlineType(info.FontUnderlineType());
  if (options.GetValue(TOption::UseUnderlineColor)) ATarget.SetUnderlineColor(info.UnderlineColor());
  if (options.GetValue(TOption::UseFontStrikeoutType)) ATarget.SetFontStrikeoutType(info.FontStrikeoutType());
  if (options.GetValue(TOption::UseScript)) ATarget.SetScript(info.Script());
  if (options.GetValue(TOption::UseAllCaps)) ATarget.SetAllCaps(info.AllCaps());
  if (options.GetValue(TOption::UseUnderlineWordsOnly))
    ATarget.SetUnderlineWordsOnly(info.UnderlineWordsOnly());
  if (options.GetValue(TOption::UseHidden)) ATarget.SetHidden(info.Hidden());
}

void TdxFontPropertiesModifier::ModifyInputPositionCore(TdxInputPosition& APos) {
  // Both formattings are written so that GetInputPositionPropertyValue, which reads the merged
  // one, reports the new values too.
  ApplyCharacterProperties(APos.CharacterFormatting());
  ApplyCharacterProperties(APos.MergedCharacterFormatting());
}
