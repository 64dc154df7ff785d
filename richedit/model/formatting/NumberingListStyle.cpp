#include "richedit/model/formatting/NumberingListStyle.h"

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
  const int32_t listIndex = FNumberingListIndex == NoListIndex
                                ? NoListIndex
                                : GetNumberingListIndex(DocumentModel(), ATargetModel, FNumberingListIndex);
  return std::make_unique<TdxNumberingListStyle>(ATargetModel, listIndex, StyleName());
}

TdxNumberingListStyleCollection::TdxNumberingListStyleCollection(TdxDocumentModel* ADocumentModel)
    : TdxStyleCollectionBase(ADocumentModel) {}

int32_t GetNumberingListIndex(TdxDocumentModel* ASourceModel, TdxDocumentModel* ATargetModel,
                              int32_t ASourceListIndex) {
  TdxNumberingList* source = ASourceModel->NumberingLists()->GetItem(ASourceListIndex);
  TdxAbstractNumberingList* sourceAbstract = source->AbstractNumberingList();
  TdxNumberingListCollection& targetLists = *ATargetModel->NumberingLists();
  for (int32_t i = 0; i < targetLists.Count(); ++i) {
    TdxNumberingList* candidate = targetLists.GetItem(i);
    if (candidate->AbstractNumberingList()->IsEqual(*sourceAbstract) && candidate->IsEqual(*source)) return i;
  }
  auto abstractList = std::make_unique<TdxAbstractNumberingList>(ATargetModel);
  abstractList->CopyFrom(*sourceAbstract);
  ATargetModel->AddAbstractNumberingListUsingHistory(std::move(abstractList));
  auto list =
      std::make_unique<TdxNumberingList>(ATargetModel, ATargetModel->AbstractNumberingLists()->Count() - 1);
  list->CopyFrom(*source);
  ATargetModel->AddNumberingListUsingHistory(std::move(list));
  return targetLists.Count() - 1;
}
