#include "richedit/model/NumberingListStyle.h"

#include "platform/core/Format.h"
#include "platform/text/Case.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/utils/Exceptions.h"

TdxNumberingListStyle::TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, int32_t ANumberingListIndex,
                                             const String& AStyleName)
    : FDocumentModel(ADocumentModel), FStyleName(AStyleName), FNumberingListIndex(ANumberingListIndex) {
  if (ANumberingListIndex < 0 && ANumberingListIndex != NoListIndex)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"ANumberingListIndex", ANumberingListIndex);
}

TdxNumberingListStyle::TdxNumberingListStyle(TdxDocumentModel* ADocumentModel, const String& AStyleName)
    : TdxNumberingListStyle(ADocumentModel, NoListIndex, AStyleName) {}

TdxNumberingList* TdxNumberingListStyle::NumberingList() const {
  return FDocumentModel->NumberingLists()->GetItem(FNumberingListIndex);
}

TdxDocumentModelChangeActions TdxNumberingListStyle::ChangeActions() {
  using A = TdxDocumentModelChangeAction;
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};
}

int32_t TdxNumberingListStyle::Copy(TdxDocumentModel* ATargetModel) const {
  TdxNumberingListStyleCollection& styles = *ATargetModel->NumberingListStyles();
  const int32_t existing = styles.GetStyleIndexByName(FStyleName);
  if (existing >= 0) return existing;
  return styles.AddNewStyle(CreateTargetStyle(ATargetModel));
}

std::unique_ptr<TdxNumberingListStyle> TdxNumberingListStyle::CreateTargetStyle(
    TdxDocumentModel* ATargetModel) const {
  const int32_t listIndex = FNumberingListIndex == NoListIndex
                                ? NoListIndex
                                : GetNumberingListIndex(FDocumentModel, ATargetModel, FNumberingListIndex);
  return std::make_unique<TdxNumberingListStyle>(ATargetModel, listIndex, FStyleName);
}

int32_t TdxNumberingListStyleCollection::AddNewStyle(std::unique_ptr<TdxNumberingListStyle> AStyle) {
  FItems.Add(std::move(AStyle));
  return Count() - 1;
}

int32_t TdxNumberingListStyleCollection::GetStyleIndexByName(const String& AStyleName,
                                                             bool AIgnoreCase) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const String& name = FItems.Get(i)->StyleName();
    if (AIgnoreCase ? platform::text::SameText(name, AStyleName) : name == AStyleName) return i;
  }
  return -1;
}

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
