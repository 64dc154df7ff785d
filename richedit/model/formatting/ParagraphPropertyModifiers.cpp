#include "richedit/model/formatting/ParagraphPropertyModifiers.h"

#include <algorithm>

#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/ParagraphProperties.h"

void TdxParagraphAlignmentModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  AParagraph->ParagraphProperties()->SetAlignment(NewValue());
}

TdxRichEditParagraphAlignment TdxParagraphAlignmentModifier::GetParagraphPropertyValue(
    TdxSimpleParagraph* AParagraph) const {
  return AParagraph->MergedParagraphFormatting().Alignment();
}

void TdxParagraphLeftIndentModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  AParagraph->ParagraphProperties()->SetLeftIndent(NewValue());
}

int32_t TdxParagraphLeftIndentModifier::GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const {
  return AParagraph->MergedParagraphFormatting().LeftIndent();
}

void TdxParagraphRightIndentModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  AParagraph->ParagraphProperties()->SetRightIndent(NewValue());
}

int32_t TdxParagraphRightIndentModifier::GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const {
  return AParagraph->MergedParagraphFormatting().RightIndent();
}

void TdxAssignParagraphLeftIndentModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  const TdxParagraphFormattingInfo& merged = AParagraph->MergedParagraphFormatting();
  const int64_t wanted = static_cast<int64_t>(merged.LeftIndent()) + NewValue();
  if (wanted < 0) return;
  const TdxRichEditParagraphFirstLineIndent type = merged.FirstLineIndentType();
  const int32_t firstLine = merged.FirstLineIndent();
  int64_t left = wanted;
  if (type == TdxRichEditParagraphFirstLineIndent::Hanging && left < firstLine) left = firstLine;
  const int32_t leftIndent = static_cast<int32_t>(std::min<int64_t>(left, FMaxValue));
  TdxParagraphProperties* properties = AParagraph->ParagraphProperties();
  properties->SetLeftIndent(leftIndent);
  if (type == TdxRichEditParagraphFirstLineIndent::Indented &&
      static_cast<int64_t>(leftIndent) + firstLine > FMaxValue)
    properties->SetFirstLineIndent(FMaxValue - leftIndent);
}

int32_t TdxAssignParagraphLeftIndentModifier::GetParagraphPropertyValue(
    TdxSimpleParagraph* AParagraph) const {
  return AParagraph->MergedParagraphFormatting().LeftIndent();
}

void TdxParagraphFirstLineIndentModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  TdxParagraphProperties* properties = AParagraph->ParagraphProperties();
  const int32_t value = NewValue();
  if (value > 0) {
    const int32_t leftIndent = AParagraph->MergedParagraphFormatting().LeftIndent();
    properties->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Indented);
    properties->SetFirstLineIndent(
        static_cast<int64_t>(leftIndent) + value > FMaxIndent ? FMaxIndent - leftIndent : value);
  } else {
    properties->SetFirstLineIndentType(TdxRichEditParagraphFirstLineIndent::Hanging);
    properties->SetFirstLineIndent(value == INT32_MIN ? INT32_MAX : -value);
  }
}

int32_t TdxParagraphFirstLineIndentModifier::GetParagraphPropertyValue(TdxSimpleParagraph* AParagraph) const {
  return AParagraph->MergedParagraphFormatting().FirstLineIndent();
}

void TdxParagraphSpacingModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  AParagraph->ParagraphProperties()->SetLineSpacingType(NewValue());
}

TdxRichEditParagraphLineSpacing TdxParagraphSpacingModifier::GetParagraphPropertyValue(
    TdxSimpleParagraph* AParagraph) const {
  return AParagraph->MergedParagraphFormatting().LineSpacingType();
}
