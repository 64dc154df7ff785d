#include "richedit/dialogs/ParagraphFormController.h"

#include <cmath>

#include "platform/core/FormatSettings.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

using TPOption = TdxRichEditUsedParagraphFormattingOption;

template <typename T, typename TSetter>
void ApplyParagraphProperty(TdxMergedParagraphProperties& ASource, TPOption AOption,
                            const TdxNullableValue<T>& AValue, const T& ACurrent, TSetter ASetter) {
  TdxParagraphFormattingOptions& options = ASource.MutableOptions();
  bool use = false;
  if (AValue) use = !options.GetValue(AOption) || !(*AValue == ACurrent);
  options.SetValue(AOption, use);
  if (use) ASetter(*AValue);
}

bool IsFixedLineSpacing(TdxRichEditParagraphLineSpacing AType) {
  return AType == TdxRichEditParagraphLineSpacing::Single ||
         AType == TdxRichEditParagraphLineSpacing::Sesquialteral ||
         AType == TdxRichEditParagraphLineSpacing::Double;
}

}  // namespace

TdxParagraphFormController::TdxParagraphFormController(TdxMergedParagraphProperties& ASource,
                                                       bool ACanEditTabs)
    : FSource(ASource), FCanEditTabs(ACanEditTabs) {
  const TdxParagraphFormattingInfo& info = ASource.Info();
  const TdxParagraphFormattingOptions& options = ASource.Options();
  auto has = [&](TPOption AOption) { return options.GetValue(AOption); };
  if (has(TPOption::UseAlignment)) Alignment = info.Alignment();
  if (has(TPOption::UseFirstLineIndent)) {
    FirstLineIndent = info.FirstLineIndent();
    FirstLineIndentType = info.FirstLineIndentType();
  }
  if (has(TPOption::UseLeftIndent)) LeftIndent = info.LeftIndent();
  if (has(TPOption::UseRightIndent)) RightIndent = info.RightIndent();
  if (has(TPOption::UseSpacingAfter)) SpacingAfter = info.SpacingAfter();
  if (has(TPOption::UseSpacingBefore)) SpacingBefore = info.SpacingBefore();
  if (has(TPOption::UseLineSpacing)) {
    LineSpacing = info.LineSpacing();
    LineSpacingType = info.LineSpacingType();
  }
  if (has(TPOption::UseSuppressHyphenation)) SuppressHyphenation = info.SuppressHyphenation();
  if (has(TPOption::UseSuppressLineNumbers)) SuppressLineNumbers = info.SuppressLineNumbers();
  if (has(TPOption::UseOutlineLevel)) OutlineLevel = info.OutlineLevel();
  if (has(TPOption::UseKeepLinesTogether)) KeepLinesTogether = info.KeepLinesTogether();
  if (has(TPOption::UsePageBreakBefore)) PageBreakBefore = info.PageBreakBefore();
  if (has(TPOption::UseContextualSpacing)) ContextualSpacing = info.ContextualSpacing();
}

void TdxParagraphFormController::ApplyChanges() {
  TdxParagraphFormattingInfo& info = FSource.MutableInfo();
  ApplyParagraphProperty(FSource, TPOption::UseLeftIndent, LeftIndent, info.LeftIndent(),
                         [&](int32_t v) { info.SetLeftIndent(v); });
  ApplyParagraphProperty(FSource, TPOption::UseRightIndent, RightIndent, info.RightIndent(),
                         [&](int32_t v) { info.SetRightIndent(v); });
  ApplyFirstLineIndent();
  ApplyParagraphProperty(FSource, TPOption::UseAlignment, Alignment, info.Alignment(),
                         [&](TdxRichEditParagraphAlignment v) { info.SetAlignment(v); });
  ApplyParagraphProperty(FSource, TPOption::UseSpacingAfter, SpacingAfter, info.SpacingAfter(),
                         [&](int32_t v) { info.SetSpacingAfter(v); });
  ApplyParagraphProperty(FSource, TPOption::UseSpacingBefore, SpacingBefore, info.SpacingBefore(),
                         [&](int32_t v) { info.SetSpacingBefore(v); });
  ApplyLineSpacing();
  ApplyParagraphProperty(FSource, TPOption::UseSuppressHyphenation, SuppressHyphenation,
                         info.SuppressHyphenation(), [&](bool v) { info.SetSuppressHyphenation(v); });
  ApplyParagraphProperty(FSource, TPOption::UseSuppressLineNumbers, SuppressLineNumbers,
                         info.SuppressLineNumbers(), [&](bool v) { info.SetSuppressLineNumbers(v); });
  ApplyParagraphProperty(FSource, TPOption::UseOutlineLevel, OutlineLevel, info.OutlineLevel(),
                         [&](int32_t v) { info.SetOutlineLevel(v); });
  ApplyParagraphProperty(FSource, TPOption::UseKeepLinesTogether, KeepLinesTogether, info.KeepLinesTogether(),
                         [&](bool v) { info.SetKeepLinesTogether(v); });
  ApplyParagraphProperty(FSource, TPOption::UsePageBreakBefore, PageBreakBefore, info.PageBreakBefore(),
                         [&](bool v) { info.SetPageBreakBefore(v); });
  ApplyParagraphProperty(FSource, TPOption::UseContextualSpacing, ContextualSpacing, info.ContextualSpacing(),
                         [&](bool v) { info.SetContextualSpacing(v); });
}

void TdxParagraphFormController::ApplyFirstLineIndent() {
  TdxParagraphFormattingOptions& options = FSource.MutableOptions();
  TdxParagraphFormattingInfo& info = FSource.MutableInfo();
  const bool wasUsed = options.GetValue(TPOption::UseFirstLineIndent);
  bool use = false;
  if (FirstLineIndentType &&
      (FirstLineIndent || *FirstLineIndentType == TdxRichEditParagraphFirstLineIndent::None)) {
    const bool changed = !FirstLineIndent || *FirstLineIndent != info.FirstLineIndent() ||
                         *FirstLineIndentType != info.FirstLineIndentType();
    use = changed || !wasUsed;
  }
  options.SetValue(TPOption::UseFirstLineIndent, use);
  if (!use) return;
  if (FirstLineIndent) info.SetFirstLineIndent(*FirstLineIndent);
  info.SetFirstLineIndentType(*FirstLineIndentType);
}

void TdxParagraphFormController::ApplyLineSpacing() {
  TdxParagraphFormattingOptions& options = FSource.MutableOptions();
  TdxParagraphFormattingInfo& info = FSource.MutableInfo();
  const bool wasUsed = options.GetValue(TPOption::UseLineSpacing);
  bool use = false;
  if (LineSpacingType) {
    const bool changed =
        !LineSpacing || *LineSpacing != info.LineSpacing() || *LineSpacingType != info.LineSpacingType();
    use = changed || !wasUsed;
  }
  options.SetValue(TPOption::UseLineSpacing, use);
  if (!use) return;
  if (LineSpacing) {
    if (*LineSpacing < 0)
      TdxRichEditExceptions::ThrowArgumentException(u"LineSpacing", platform::FloatToStr(*LineSpacing));
    info.SetLineSpacing(*LineSpacing);
  }
  info.SetLineSpacingType(*LineSpacingType);
}

TdxParagraphIndentView ParagraphIndentView(const TdxParagraphFormController& AController) {
  TdxParagraphIndentView result;
  result.Left = AController.LeftIndent;
  if (AController.FirstLineIndentType == TdxRichEditParagraphFirstLineIndent::Hanging &&
      AController.LeftIndent && AController.FirstLineIndent)
    result.Left = *AController.LeftIndent - *AController.FirstLineIndent;
  if (AController.FirstLineIndent && AController.FirstLineIndentType &&
      *AController.FirstLineIndentType != TdxRichEditParagraphFirstLineIndent::None)
    result.By = AController.FirstLineIndent;
  return result;
}

void ReadParagraphIndents(TdxParagraphFormController& AController, TdxNullableValue<int32_t> ALeft,
                          TdxNullableValue<int32_t> ARight,
                          TdxNullableValue<TdxRichEditParagraphFirstLineIndent> AType,
                          TdxNullableValue<int32_t> ABy) {
  AController.LeftIndent = ALeft;
  AController.RightIndent = ARight;
  AController.FirstLineIndentType = AType;
  AController.FirstLineIndent =
      (ABy && AType && *AType != TdxRichEditParagraphFirstLineIndent::None) ? ABy : std::nullopt;
  if (AController.FirstLineIndent == 0)
    AController.FirstLineIndentType = TdxRichEditParagraphFirstLineIndent::None;
  if (AController.FirstLineIndentType == TdxRichEditParagraphFirstLineIndent::Hanging &&
      AController.FirstLineIndent && AController.LeftIndent)
    AController.LeftIndent = *AController.LeftIndent + *AController.FirstLineIndent;
}

void ReadParagraphLineSpacing(TdxParagraphFormController& AController,
                              TdxNullableValue<TdxRichEditParagraphLineSpacing> AType,
                              TdxNullableValue<float> AValue) {
  AController.LineSpacingType = AType;
  AController.LineSpacing = AValue;
  if (AType == TdxRichEditParagraphLineSpacing::Multiple && AValue) {
    if (std::fabs(*AValue - 1.0f) < 1e-4f)
      AController.LineSpacingType = TdxRichEditParagraphLineSpacing::Single;
    else if (std::fabs(*AValue - 1.5f) < 1e-4f)
      AController.LineSpacingType = TdxRichEditParagraphLineSpacing::Sesquialteral;
    else if (std::fabs(*AValue - 2.0f) < 1e-4f)
      AController.LineSpacingType = TdxRichEditParagraphLineSpacing::Double;
  }
  if (AController.LineSpacingType && IsFixedLineSpacing(*AController.LineSpacingType))
    AController.LineSpacing = std::nullopt;
}
