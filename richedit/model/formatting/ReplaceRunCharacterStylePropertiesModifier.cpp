/*
 * Moves text from one character style to another while a chosen look is kept as direct formatting.
 * One modifier takes text off a given style and puts it on style 0, the other puts a new style on
 * text. Both merge a set of properties beneath the text's own formatting, write the result back as
 * direct formatting and then set the style index. Changes to runs go through a history
 * transaction, those to the input position do not.
 */
#include "richedit/model/formatting/ReplaceRunCharacterStylePropertiesModifier.h"

#include <memory>

#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/CharacterStyle.h"

namespace {

// The merged properties of a character style of the document; empty ones when the index names
// no style.
std::unique_ptr<TdxMergedCharacterProperties> StyleProperties(TdxCustomDocumentModel* ADocumentModel,
                                                              int32_t AStyleIndex) {
  const TdxCharacterStyleCollection* styles = StylesContainerOf(ADocumentModel).CharacterStyles();
  // For an index outside 0..Count()-1 the result sets nothing, so the merges below add nothing to
  // the text's own formatting.
  if (AStyleIndex < 0 || AStyleIndex >= styles->Count())
    return std::make_unique<TdxMergedCharacterProperties>();
  return styles->GetItem(AStyleIndex)->GetMergedCharacterProperties();
}

// The own formatting over the source's values under the style's use flags.
std::unique_ptr<TdxMergedCharacterProperties> ReplacedProperties(const TdxMergedCharacterProperties& AOwn,
                                                                 const TdxMergedCharacterProperties& ASource,
                                                                 const TdxMergedCharacterProperties& AStyle) {
  // Values come from ASource but the use flags from the style, so only what the style sets is
  // carried over. If the style sets just colour and underline, a font name in ASource is left out.
  // A colour set directly on the text still wins in the merge.
  TdxMergedCharacterProperties source(ASource.Info(), AStyle.Options());
  auto result = std::make_unique<TdxMergedCharacterProperties>(AOwn);
  result->Merge(source);
  return result;
}

// The own formatting over the old style's, without the options handed to the new style.
std::unique_ptr<TdxMergedCharacterProperties> KeptProperties(TdxMergedCharacterProperties& AOwn,
                                                             TdxMergedCharacterProperties& AOldStyle,
                                                             TdxUsedCharacterFormattingOptions AHandedOver) {
  // Both arguments are changed here, so callers pass copies of their own. The options must be
  // reset in both, because a flag left in either would become direct formatting and hide the new
  // style's value.
  AOldStyle.MutableOptions().ResetUse(AHandedOver);
  AOwn.MutableOptions().ResetUse(AHandedOver);
  auto result = std::make_unique<TdxMergedCharacterProperties>(AOwn);
  result->Merge(AOldStyle);
  return result;
}

}  // namespace

// --- TdxReplaceRunCharacterStylePropertiesModifier ------------------------------------------

void TdxReplaceRunCharacterStylePropertiesModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  // NewValue() is the style to take away here, not the one to set; the run ends up with index 0.
  if (ARun->CharacterStyleIndex() != NewValue()) return;
  TdxHistoryTransaction::Run(ARun->DocumentModel()->History(), [&] {
    std::unique_ptr<TdxMergedCharacterProperties> style = StyleProperties(ARun->DocumentModel(), NewValue());
    TdxMergedCharacterProperties own(*ARun->CharacterProperties());
    ARun->CharacterProperties()->CopyFrom(*ReplacedProperties(own, *FProperties, *style));
    ARun->SetCharacterStyleIndex(0);
  });
}

int32_t TdxReplaceRunCharacterStylePropertiesModifier::GetRunPropertyValue(TdxTextRunBase* ARun) const {
  return ARun->CharacterStyleIndex();
}

void TdxReplaceRunCharacterStylePropertiesModifier::ModifyInputPositionCore(TdxInputPosition& APos) {
  if (APos.CharacterStyleIndex() != NewValue()) return;
  std::unique_ptr<TdxMergedCharacterProperties> style = StyleProperties(APos.DocumentModel(), NewValue());
  TdxCharacterFormattingBase& formatting = APos.CharacterFormatting();
  TdxMergedCharacterProperties own(*formatting.Info(), formatting.Options());
  std::unique_ptr<TdxMergedCharacterProperties> result = ReplacedProperties(own, *FProperties, *style);
  formatting.CopyFrom(result->Info(), result->Options());
  APos.SetCharacterStyleIndex(0);
}

// --- TdxRunCharacterStyleKeepOldStylePropertiesModifier -------------------------------------

void TdxRunCharacterStyleKeepOldStylePropertiesModifier::ModifyTextRun(TdxTextRunBase* ARun, int32_t) {
  // Text that already has the style is skipped; otherwise that style would count as the old one
  // and be written into the direct formatting.
  if (ARun->CharacterStyleIndex() == NewValue()) return;
  TdxHistoryTransaction::Run(ARun->DocumentModel()->History(), [&] {
    TdxCustomDocumentModel* model = ARun->DocumentModel();
    // The old style has to be read before the index changes below, as the run names the new style
    // afterwards.
    std::unique_ptr<TdxMergedCharacterProperties> oldStyle =
        StyleProperties(model, ARun->CharacterStyleIndex());
    TdxUsedCharacterFormattingOptions handedOver = 0;
    // Hands over the options the new style sets, less the ignored ones: style options 0b0111 with
    // 0b0010 ignored give 0b0101. Without the flag nothing is handed over, and the old look covers
    // the new style wherever both set an option.
    if (FApplyDefaultHyperlinkStyle)
      handedOver = static_cast<TdxUsedCharacterFormattingOptions>(
          StyleProperties(model, NewValue())->Options().Value() & ~FIgnoredOptions);
    TdxMergedCharacterProperties own(*ARun->CharacterProperties());
    ARun->CharacterProperties()->CopyFrom(*KeptProperties(own, *oldStyle, handedOver));
    ARun->SetCharacterStyleIndex(NewValue());
  });
}

int32_t TdxRunCharacterStyleKeepOldStylePropertiesModifier::GetRunPropertyValue(TdxTextRunBase* ARun) const {
  return ARun->CharacterStyleIndex();
}

void TdxRunCharacterStyleKeepOldStylePropertiesModifier::ModifyInputPositionCore(TdxInputPosition& APos) {
  if (APos.CharacterStyleIndex() == NewValue()) return;
  TdxCustomDocumentModel* model = APos.DocumentModel();
  std::unique_ptr<TdxMergedCharacterProperties> oldStyle = StyleProperties(model, APos.CharacterStyleIndex());
  TdxUsedCharacterFormattingOptions handedOver = 0;
  // Must stay in step with ModifyTextRun, so that runs and the input position get the same look.
  if (FApplyDefaultHyperlinkStyle)
    handedOver = static_cast<TdxUsedCharacterFormattingOptions>(
        StyleProperties(model, NewValue())->Options().Value() & ~FIgnoredOptions);
  TdxCharacterFormattingBase& formatting = APos.CharacterFormatting();
  TdxMergedCharacterProperties own(*formatting.Info(), formatting.Options());
  std::unique_ptr<TdxMergedCharacterProperties> result = KeptProperties(own, *oldStyle, handedOver);
  formatting.CopyFrom(result->Info(), result->Options());
  APos.SetCharacterStyleIndex(NewValue());
}
