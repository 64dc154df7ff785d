#include "richedit/api/NativeNumberingLists.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/api/ApiErrors.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/model/document/DocumentModel.h"

int32_t TdxNativeNumberingList::Id() const { return FList->Id(); }

void TdxNativeNumberingList::SetId(int32_t AValue) { FList->SetId(AValue); }

int32_t TdxNativeNumberingList::Index() const { return FDocument->NumberingLists()->IndexOf(FList); }

TdxAbstractNumberingList* TdxNativeAbstractNumberingList::InnerList() const {
  return FDocument->DocumentModel()->AbstractNumberingLists()->GetItem(FIndex);
}

int32_t TdxNativeAbstractNumberingList::Id() const { return InnerList()->Id(); }

int32_t TdxNativeAbstractNumberingList::LevelCount() const { return InnerList()->Levels().Count(); }

int32_t TdxNativeNumberingListCollection::Count() const {
  return FDocument->DocumentModel()->NumberingLists()->Count();
}

int32_t TdxNativeNumberingListCollection::IndexOf(const TdxNumberingList* AList) const {
  const TdxNumberingListCollection& lists = *FDocument->DocumentModel()->NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i)
    if (lists.GetItem(i) == AList) return i;
  return -1;
}

std::shared_ptr<TdxNativeNumberingList> TdxNativeNumberingListCollection::GetList(TdxNumberingList* AList) {
  if (AList == nullptr || IndexOf(AList) < 0) return nullptr;
  const int32_t key = AList->Id();
  auto it = FCache.find(key);
  // Two model lists of one id share one wrapper; the wrapper stands for the first seen.
  if (it != FCache.end()) return it->second;
  auto wrapper = std::make_shared<TdxNativeNumberingList>(FDocument, AList);
  FCache.emplace(key, wrapper);
  return wrapper;
}

std::shared_ptr<TdxNativeNumberingList> TdxNativeNumberingListCollection::Items(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return GetList(FDocument->DocumentModel()->NumberingLists()->GetItem(AIndex));
}

std::shared_ptr<TdxNativeNumberingList> TdxNativeNumberingListCollection::Add(
    const std::shared_ptr<TdxNativeNumberingList>& AList) {
  FLastAbstractIndex = -1;
  return AList ? GetList(AList->InnerList()) : nullptr;
}

std::shared_ptr<TdxNativeNumberingList> TdxNativeNumberingListCollection::Add(
    int32_t AAbstractNumberingListIndex) {
  FLastAbstractIndex = AAbstractNumberingListIndex;
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // The model refuses an abstract index outside its lists before anything is added.
  auto list = std::make_unique<TdxNumberingList>(&model, FLastAbstractIndex);
  TdxNumberingList* inner = list.get();
  model.AddNumberingListUsingHistory(std::move(list));
  return GetList(inner);
}

int32_t TdxNativeAbstractNumberingListCollection::Count() const {
  return FDocument->DocumentModel()->AbstractNumberingLists()->Count();
}

std::shared_ptr<TdxNativeAbstractNumberingList> TdxNativeAbstractNumberingListCollection::Items(
    int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return std::make_shared<TdxNativeAbstractNumberingList>(FDocument, AIndex);
}
