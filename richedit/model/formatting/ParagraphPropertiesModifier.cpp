#include "richedit/model/formatting/ParagraphPropertiesModifier.h"

#include "richedit/model/document/SimpleParagraph.h"

TdxParagraphPropertiesModifier::TdxParagraphPropertiesModifier(
    const TdxMergedParagraphProperties& AProperties)
    : TdxMergedParagraphPropertyModifier(
          std::make_unique<TdxMergedParagraphProperties>(AProperties.Info(), AProperties.Options())) {}

void TdxParagraphPropertiesModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  using TOption = TdxRichEditUsedParagraphFormattingOption;
  const TdxParagraphFormattingInfo& info = NewValue()->Info();
  const TdxParagraphFormattingOptions& options = NewValue()->Options();
  TdxParagraphProperties& target = *AParagraph->ParagraphProperties();
  if (options.GetValue(TOption::UseRightIndent)) target.SetRightIndent(info.RightIndent());
  if (options.GetValue(TOption::UseLeftIndent)) target.SetLeftIndent(info.LeftIndent());
  if (options.GetValue(TOption::UseFirstLineIndent)) {
    target.SetFirstLineIndentType(info.FirstLineIndentType());
    target.SetFirstLineIndent(info.FirstLineIndent());
  }
  if (options.GetValue(TOption::UseAlignment)) target.SetAlignment(info.Alignment());
  if (options.GetValue(TOption::UseSpacingAfter)) target.SetSpacingAfter(info.SpacingAfter());
  if (options.GetValue(TOption::UseSpacingBefore)) target.SetSpacingBefore(info.SpacingBefore());
  if (options.GetValue(TOption::UseLineSpacing)) {
    target.SetLineSpacingType(info.LineSpacingType());
    target.SetLineSpacing(info.LineSpacing());
  }
  if (options.GetValue(TOption::UseSuppressHyphenation))
    target.SetSuppressHyphenation(info.SuppressHyphenation());
  if (options.GetValue(TOption::UseSuppressLineNumbers))
    target.SetSuppressLineNumbers(info.SuppressLineNumbers());
  if (options.GetValue(TOption::UseContextualSpacing)) target.SetContextualSpacing(info.ContextualSpacing());
  if (options.GetValue(TOption::UsePageBreakBefore)) target.SetPageBreakBefore(info.PageBreakBefore());
  if (options.GetValue(TOption::UseBeforeAutoSpacing)) target.SetBeforeAutoSpacing(info.BeforeAutoSpacing());
  if (options.GetValue(TOption::UseAfterAutoSpacing)) target.SetAfterAutoSpacing(info.AfterAutoSpacing());
  if (options.GetValue(TOption::UseKeepWithNext)) target.SetKeepWithNext(info.KeepWithNext());
  if (options.GetValue(TOption::UseKeepLinesTogether)) target.SetKeepLinesTogether(info.KeepLinesTogether());
  if (options.GetValue(TOption::UseWidowOrphanControl))
    target.SetWidowOrphanControl(info.WidowOrphanControl());
  if (options.GetValue(TOption::UseOutlineLevel)) target.SetOutlineLevel(info.OutlineLevel());
  if (options.GetValue(TOption::UseBackColor)) target.SetBackColor(info.BackColor());
}

std::unique_ptr<TdxMergedParagraphProperties> TdxParagraphPropertiesModifier::GetParagraphPropertyValue(
    TdxSimpleParagraph* AParagraph) const {
  return AParagraph->GetMergedParagraphProperties();
}

std::unique_ptr<TdxMergedParagraphProperties> TdxParagraphPropertiesModifier::Merge(
    const std::unique_ptr<TdxMergedParagraphProperties>& ALeftValue,
    const std::unique_ptr<TdxMergedParagraphProperties>& ARightValue) const {
  using TOption = TdxRichEditUsedParagraphFormattingOption;
  const TdxParagraphFormattingInfo& left = ALeftValue->Info();
  const TdxParagraphFormattingInfo& right = ARightValue->Info();
  TdxParagraphFormattingOptions options = ALeftValue->Options();
  auto keep = [&options](TOption AOption, bool AEqual) {
    if (options.GetValue(AOption) && !AEqual) options.SetValue(AOption, false);
  };
  keep(TOption::UseLeftIndent, left.LeftIndent() == right.LeftIndent());
  keep(TOption::UseRightIndent, left.RightIndent() == right.RightIndent());
  keep(TOption::UseFirstLineIndent, left.FirstLineIndent() == right.FirstLineIndent() &&
                                        left.FirstLineIndentType() == right.FirstLineIndentType());
  keep(TOption::UseAlignment, left.Alignment() == right.Alignment());
  keep(TOption::UseSpacingBefore, left.SpacingBefore() == right.SpacingBefore());
  keep(TOption::UseSpacingAfter, left.SpacingAfter() == right.SpacingAfter());
  keep(TOption::UseLineSpacing,
       left.LineSpacing() == right.LineSpacing() && left.LineSpacingType() == right.LineSpacingType());
  keep(TOption::UseSuppressHyphenation, left.SuppressHyphenation() == right.SuppressHyphenation());
  keep(TOption::UseSuppressLineNumbers, left.SuppressLineNumbers() == right.SuppressLineNumbers());
  keep(TOption::UseContextualSpacing, left.ContextualSpacing() == right.ContextualSpacing());
  keep(TOption::UsePageBreakBefore, left.PageBreakBefore() == right.PageBreakBefore());
  keep(TOption::UseBeforeAutoSpacing, left.BeforeAutoSpacing() == right.BeforeAutoSpacing());
  keep(TOption::UseAfterAutoSpacing, left.AfterAutoSpacing() == right.AfterAutoSpacing());
  keep(TOption::UseKeepWithNext, left.KeepWithNext() == right.KeepWithNext());
  keep(TOption::UseKeepLinesTogether, left.KeepLinesTogether() == right.KeepLinesTogether());
  keep(TOption::UseWidowOrphanControl, left.WidowOrphanControl() == right.WidowOrphanControl());
  keep(TOption::UseOutlineLevel, left.OutlineLevel() == right.OutlineLevel());
  keep(TOption::UseBackColor, left.BackColor() == right.BackColor());
  return std::make_unique<TdxMergedParagraphProperties>(left, options);
}
