/*
 * Writes a new set of tab stops into paragraphs and reads their stops back. ModifyParagraph
 * compares the new stops with those of the paragraph's parent, then stores the result as the
 * paragraph's own stops. For reading, GetParagraphPropertyValue yields one paragraph's stops and
 * Merge folds two such values into one.
 */
#include "richedit/model/formatting/TabFormattingInfoModifier.h"

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/SimpleParagraph.h"

namespace {

std::unique_ptr<TdxTabFormattingInfo> TabModifierCopy(const TdxTabFormattingInfo& ASource) {
  auto result = std::make_unique<TdxTabFormattingInfo>();
  result->CopyFrom(ASource);
  return result;
}

}  // namespace

TdxTabFormattingInfoModifier::TdxTabFormattingInfoModifier(const TdxTabFormattingInfo& ANewTabs,
                                                           int32_t ADefaultTabWidth)
    : TdxMergedParagraphPropertyModifier(TabModifierCopy(ANewTabs)), FNewDefaultTabWidth(ADefaultTabWidth) {}

void TdxTabFormattingInfoModifier::ModifyParagraph(TdxSimpleParagraph* AParagraph, int32_t) {
  TdxTabFormattingInfo& newTabs = *NewValue();
  const std::unique_ptr<TdxTabFormattingInfo> ownTabs = AParagraph->GetOwnTabs();
  const std::unique_ptr<TdxTabFormattingInfo> styleTabs = AParagraph->GetParentTabs();
  // Merge returns a separate list, so the Add calls below do not disturb the loop. With new stops
  // {720} and parent stops {720, 1440}, only 1440 gets a deleted stop.
  const std::unique_ptr<TdxTabFormattingInfo> merged = TdxTabFormattingInfo::Merge(newTabs, *styleTabs);
  for (const TdxTabInfo& tab : merged->List()) {
    if (newTabs.Contains(tab) || ownTabs->Contains(tab)) continue;
    newTabs.Add(
        TdxTabInfo(tab.Position(), tab.Alignment(), tab.Leader(), /*ADeleted=*/true, /*AIsDefault=*/false));
  }
  AParagraph->SetOwnTabs(newTabs);
  // The width belongs to the document, so each paragraph writes the same value again; a model of
  // another type skips it.
  if (auto* model = dynamic_cast<TdxDocumentModel*>(AParagraph->DocumentModel()))
    model->DocumentProperties()->SetDefaultTabWidth(FNewDefaultTabWidth);
}

std::unique_ptr<TdxTabFormattingInfo> TdxTabFormattingInfoModifier::GetParagraphPropertyValue(
    TdxSimpleParagraph* AParagraph) const {
  return AParagraph->GetTabs();
}

std::unique_ptr<TdxTabFormattingInfo> TdxTabFormattingInfoModifier::Merge(
    const std::unique_ptr<TdxTabFormattingInfo>& ALeftValue,
    const std::unique_ptr<TdxTabFormattingInfo>& ARightValue) const {
  // Null on either side counts as different and gives the empty set.
  if (ALeftValue && ARightValue && ALeftValue->Equals(*ARightValue)) return TabModifierCopy(*ALeftValue);
  return std::make_unique<TdxTabFormattingInfo>();
}

std::unique_ptr<TdxTabFormattingInfo> TdxOwnTabFormattingInfoModifier::GetParagraphPropertyValue(
    TdxSimpleParagraph* AParagraph) const {
  return AParagraph->GetOwnTabs();
}
