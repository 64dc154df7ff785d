#include "richedit/model/formatting/NumberingListStyle.h"

#include <cstdint>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxNumberingListStyle::TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, int32_t ANumberingListIndex,
                                             const String& AStyleName)
    : TdxStyleBase(ADocumentModel, AStyleName, nullptr), FNumberingListIndex(ANumberingListIndex) {
  if (ANumberingListIndex < 0 && ANumberingListIndex != NoListIndex)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ANumberingListIndex", ANumberingListIndex);
}

TdxNumberingListStyle::TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, const String& AStyleName)
    : TdxNumberingListStyle(ADocumentModel, NoListIndex, AStyleName) {}

// The constructors take only a full document model, so the cast cannot fail.
TdxDocumentModel* TdxNumberingListStyle::DocumentModel() const {
  return static_cast<TdxDocumentModel*>(TdxStyleBase::DocumentModel());
}

TdxNumberingList* TdxNumberingListStyle::NumberingList() const {
  return DocumentModel()->NumberingLists()->GetItem(FNumberingListIndex);
}

TdxDocumentModelChangeActions TdxNumberingListStyle::StyleChangeActions() const {
  using A = TdxDocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};
}

void TdxNumberingListStyle::CopyProperties(const TdxStyleBase& ASource) {
  FNumberingListIndex = dynamic_cast<const TdxNumberingListStyle&>(ASource).FNumberingListIndex;
}

int32_t TdxNumberingListStyle::Copy(TdxCustomDocumentModel* ATargetModel) {
  // Only a full document keeps numbering lists and their styles.
  auto* target = dynamic_cast<TdxDocumentModel*>(ATargetModel);
  if (target == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ATargetModel", ATargetModel);
  TdxNumberingListStyleCollection& styles = *target->NumberingListStyles();
  const int32_t existing = styles.GetStyleIndexByName(StyleName());
  if (existing >= 0) return existing;
  // The list and the style are one undo step of the target.
  return TdxHistoryTransaction::Run(target->History(),
                                    [&] { return styles.AddNewStyle(CreateTargetStyle(target)); });
}

std::unique_ptr<TdxNumberingListStyle> TdxNumberingListStyle::CreateTargetStyle(
    TdxDocumentModel* ATargetModel) const {
  // The list goes over as a paragraph's list does, by the same rule (its abstract list's
  // identifier, a new identifier of its own), so that a style and a paragraph of one list end up
  // in one list of the target.
  TdxDocumentModel* source = DocumentModel();
  const int32_t listIndex = FNumberingListIndex == NoListIndex || source == ATargetModel
                                ? FNumberingListIndex
                                : source->GetNumberingListIndex(ATargetModel, FNumberingListIndex, INT32_MAX);
  return std::make_unique<TdxNumberingListStyle>(ATargetModel, listIndex, StyleName());
}

TdxNumberingListStyleCollection::TdxNumberingListStyleCollection(TdxDocumentModel* ADocumentModel)
    : TdxStyleCollectionBase(ADocumentModel) {}
