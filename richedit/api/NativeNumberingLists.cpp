#include "richedit/api/NativeNumberingLists.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/api/ApiErrors.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/formatting/ListIdProvider.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Levels

const std::shared_ptr<TdxNativeSimpleCharacterProperties>& TdxNativeListLevel::CharacterProperties() const {
  if (!FCharacterProperties)
    FCharacterProperties =
        std::make_shared<TdxNativeSimpleCharacterProperties>(FLevel->CharacterProperties());
  return FCharacterProperties;
}

const std::shared_ptr<TdxNativeSimpleParagraphProperties>& TdxNativeListLevel::ParagraphProperties() const {
  if (!FParagraphProperties)
    FParagraphProperties =
        std::make_shared<TdxNativeSimpleParagraphProperties>(FDocument, FLevel->ParagraphProperties());
  return FParagraphProperties;
}

std::shared_ptr<TdxNativeParagraphStyle> TdxNativeListLevel::ParagraphStyle() const {
  const TdxParagraphStyleCollection& styles = *FDocument->DocumentModel()->ParagraphStyles();
  const int32_t index = FLevel->ParagraphStyleIndex();
  if (index < 0 || index >= styles.Count()) return nullptr;
  return FDocument->ParagraphStyles()->GetStyle(styles.GetItem(index));
}

void TdxNativeListLevel::SetParagraphStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue) {
  TdxDocumentModel& model = *FDocument->DocumentModel();
  const int32_t index = AValue ? model.ParagraphStyles()->IndexOf(AValue->InnerStyle()) : -1;
  if (AValue && index < 0) TdxRichEditExceptions::RaiseInvalidValue(u"ParagraphStyle", AValue->Name());
  // A level of a numbering list that stands for its abstract list's level writes that level.
  TdxListLevel* level = dynamic_cast<TdxListLevel*>(FLevel);
  if (level == nullptr)
    if (auto* reference = dynamic_cast<TdxNumberingListReferenceLevel*>(FLevel))
      level = reference->ReferencedLevel();
  if (level != nullptr) level->SetParagraphStyleIndex(index);
}

void TdxNativeListLevel::SetNumberingFormat(TdxRichEditNumberingFormat AValue) {
  if (AValue != NumberingFormat()) Properties().SetFormat(AValue);
}

std::shared_ptr<TdxNativeListLevel> TdxNativeReadOnlyListLevelCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return std::make_shared<TdxNativeListLevel>(FDocument, FList->Levels().GetItem(AIndex));
}

TdxRichEditNumberingType GetNumberingType(const TdxNumberingListBaseImpl& AList) {
  return TdxNumberingListHelper::GetListType(AList);
}

void SetNumberingType(TdxNativeDocument& ADocument, const TdxNumberingListBaseImpl& AList,
                      TdxRichEditNumberingType AValue) {
  using T = TdxRichEditNumberingType;
  const T current = GetNumberingType(AList);
  if (current == AValue) return;
  TdxDocumentModel& model = *ADocument.DocumentModel();
  // The model's own conversion writes past the history; the same steps through the recorded
  // setters make the change one undo step.
  const TdxListLevelCollection& levels = AList.Levels();
  auto forEachLevel = [&](const auto& AChange) {
    for (int32_t i = 0; i < levels.Count(); ++i) AChange(*levels.GetItem(i)->ListLevelProperties());
  };
  model.RunInUpdate([&] {
    if (AValue == T::MultiLevel)
      forEachLevel([](TdxListLevelProperties& P) {
        if (P.TemplateCode() != 0) P.SetTemplateCode(0);
      });
    else
      forEachLevel([&](TdxListLevelProperties& P) {
        if (P.TemplateCode() == 0) P.SetTemplateCode(TdxNumberingListHelper::GenerateNewTemplateCode(&model));
      });
    if (AValue == T::Bullet)
      forEachLevel([](TdxListLevelProperties& P) { P.SetFormat(TdxRichEditNumberingFormat::Bullet); });
    if (current == T::Bullet && AValue == T::Simple)
      forEachLevel([](TdxListLevelProperties& P) { P.SetFormat(TdxRichEditNumberingFormat::Decimal); });
  });
}

// Lists

int32_t TdxNativeNumberingList::Id() const { return FList->Id(); }

void TdxNativeNumberingList::SetId(int32_t AValue) { FList->SetId(AValue); }

int32_t TdxNativeNumberingList::Index() const { return FDocument->NumberingLists()->IndexOf(FList); }

const std::shared_ptr<TdxNativeReadOnlyListLevelCollection>& TdxNativeNumberingList::Levels() const {
  if (!FLevels) FLevels = std::make_shared<TdxNativeReadOnlyListLevelCollection>(FDocument, FList);
  return FLevels;
}

const std::shared_ptr<TdxNativeReadOnlyListLevelCollection>& TdxNativeAbstractNumberingList::Levels() const {
  if (!FLevels) FLevels = std::make_shared<TdxNativeReadOnlyListLevelCollection>(FDocument, InnerList());
  return FLevels;
}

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

std::shared_ptr<TdxNativeAbstractNumberingList> TdxNativeAbstractNumberingListCollection::Add(
    const std::shared_ptr<TdxNativeAbstractNumberingList>& AList) const {
  if (!AList || AList->Index() < 0 || AList->Index() >= Count()) return nullptr;
  return Items(AList->Index());
}

std::shared_ptr<TdxNativeAbstractNumberingList> TdxNativeAbstractNumberingListCollection::Add() {
  TdxDocumentModel& model = *FDocument->DocumentModel();
  model.RunInUpdate([&] {
    auto list = std::make_unique<TdxAbstractNumberingList>(&model);
    TdxAbstractNumberingList* added = list.get();
    model.AddAbstractNumberingListUsingHistory(std::move(list));
    added->SetId(model.AbstractNumberingListIdProvider()->GetNextId());
  });
  return Items(Count() - 1);
}

const std::shared_ptr<TdxNativeTemplateAbstractNumberingList>&
TdxNativeAbstractNumberingListCollection::Template(TdxRichEditNumberingType AType) const {
  std::shared_ptr<TdxNativeTemplateAbstractNumberingList>& wrapper = FTemplates[AType];
  if (!wrapper) wrapper = std::make_shared<TdxNativeTemplateAbstractNumberingList>(FDocument, AType);
  return wrapper;
}

// Templates

TdxAbstractNumberingList* TdxNativeTemplateAbstractNumberingList::InnerList() const {
  TdxDocumentModel& model = *FDocument->DocumentModel();
  TdxDocumentModel* templateModel =
      FDocument->Server()->TemplateDocumentModel(model.DocumentProperties()->DefaultTabWidth());
  return TdxNumberingListHelper::GetAbstractListByType(*templateModel->AbstractNumberingLists(), FType);
}

const std::shared_ptr<TdxNativeReadOnlyListLevelCollection>& TdxNativeTemplateAbstractNumberingList::Levels()
    const {
  if (!FLevels) FLevels = std::make_shared<TdxNativeReadOnlyListLevelCollection>(FDocument, InnerList());
  return FLevels;
}

std::shared_ptr<TdxNativeAbstractNumberingList> TdxNativeTemplateAbstractNumberingList::CreateNew() {
  TdxAbstractNumberingList& source = *InnerList();
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // The copy takes the template's id first and then one of the document's own; one transaction.
  const int32_t index = model.RunInUpdate([&] {
    TdxNumberingListIndexCalculator calculator(&model, GetNumberingType(source));
    return calculator.CreateNewAbstractList(source);
  });
  return FDocument->AbstractNumberingLists()->Items(index);
}

// Override levels

void TdxNativeOverrideListLevel::SetNewStart(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"NewStart", AValue);
  if (AValue == NewStart()) return;
  TdxAbstractListLevel* level = InnerLevel();
  TdxDocumentModel& model = *Document()->DocumentModel();
  // A level of the list's own definition keeps its start in its recorded properties.
  if (dynamic_cast<TdxNumberingListReferenceLevel*>(level) == nullptr) {
    level->ListLevelProperties()->SetStart(AValue);
    return;
  }
  model.RunInUpdate([&] {
    model.AddAndExecuteHistoryItem(std::make_unique<TdxListLevelStartOverrideHistoryItem>(
        &model, level, level->OverrideStart(), AValue));
  });
}

void TdxNativeOverrideListLevel::SetOverrideStart(bool AValue) {
  if (AValue == OverrideStart()) return;
  TdxAbstractListLevel* level = InnerLevel();
  TdxDocumentModel& model = *Document()->DocumentModel();
  model.RunInUpdate([&] {
    model.AddAndExecuteHistoryItem(
        std::make_unique<TdxListLevelStartOverrideHistoryItem>(&model, level, AValue, level->NewStart()));
  });
}

int32_t TdxNativeOverrideListLevelCollection::Count() const { return FList->OwnLevels().Count(); }

std::shared_ptr<TdxNativeOverrideListLevel> TdxNativeOverrideListLevelCollection::Items(
    int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return std::make_shared<TdxNativeOverrideListLevel>(FDocument, FList->OwnLevels().GetItem(AIndex));
}

const std::shared_ptr<TdxNativeOverrideListLevelCollection>& TdxNativeNumberingList::OverrideLevels() const {
  if (!FOverrideLevels)
    FOverrideLevels = std::make_shared<TdxNativeOverrideListLevelCollection>(FDocument, FList);
  return FOverrideLevels;
}

std::shared_ptr<TdxNativeAbstractNumberingList> TdxNativeNumberingList::AbstractNumberingList() const {
  return FDocument->AbstractNumberingLists()->Items(AbstractNumberingListIndex());
}
