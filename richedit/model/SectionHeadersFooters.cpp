#include "richedit/model/SectionHeadersFooters.h"

#include <typeinfo>

#include "richedit/model/CharacterStyle.h"
#include "richedit/model/CustomDocumentModelCopyManager.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/Paragraph.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/RichEditDocumentHistory.h"
#include "richedit/model/Section.h"
#include "richedit/model/SimplePieceTable.h"

namespace {

// Copies a part made of text, separators and paragraph marks with its character and paragraph
// formatting into the empty part ATarget; false, with nothing done, when the part holds runs of
// other kinds.
bool SectionHeadersFootersCopyFormatted(const TdxSimplePieceTable* ASource, TdxSimplePieceTable* ATarget) {
  auto* source = dynamic_cast<TdxPieceTable*>(const_cast<TdxSimplePieceTable*>(ASource));
  auto* target = dynamic_cast<TdxPieceTable*>(ATarget);
  if (!source || !target) return false;
  for (int32_t i = 0; i < source->Runs()->Count(); ++i) {
    const TdxTextRunBase& run = *source->Runs()->GetItem(i);
    if (typeid(run) != typeid(TdxTextRun) && typeid(run) != typeid(TdxSeparatorTextRun) &&
        typeid(run) != typeid(TdxParagraphRun))
      return false;
  }
  TdxCustomDocumentModelCopyManager manager(source, target);
  const int32_t last = source->Paragraphs()->Count() - 1;
  for (int32_t p = 0; p <= last; ++p) {
    const TdxParagraph& paragraph = *source->Paragraphs()->GetItem(p);
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      source->Runs()->GetItem(r)->Copy(manager);
    if (p < last) {
      paragraph.Copy(manager);
    } else {
      // The new part's own last paragraph takes the last paragraph's formatting and its mark's.
      TdxParagraph& final = *target->Paragraphs()->Last();
      paragraph.CopyFrom(target->DocumentModel(), final);
      const auto* mark = source->Runs()->GetItem(paragraph.LastRunIndex());
      TdxTextRunBase* finalMark = target->Runs()->Last();
      finalMark->CharacterProperties()->CopyFrom(mark->CharacterProperties()->Info());
      if (const TdxCharacterStyle* style = mark->CharacterStyle())
        finalMark->SetCharacterStyleIndex(
            const_cast<TdxCharacterStyle*>(style)->Copy(target->DocumentModel()));
    }
  }
  return true;
}

int32_t SectionPosition(const TdxDocumentModel& AModel, const TdxSection* ASection) {
  for (int32_t i = 0; i < AModel.Sections()->Count(); ++i)
    if (AModel.GetSection(i) == ASection) return i;
  return -1;
}

TdxSection* Neighbour(const TdxDocumentModel& AModel, const TdxSection* ASection, int32_t AStep) {
  const int32_t position = SectionPosition(AModel, ASection);
  if (position < 0) return nullptr;
  const int32_t index = position + AStep;
  return index >= 0 && index < AModel.Sections()->Count() ? AModel.GetSection(index) : nullptr;
}

}  // namespace

TdxSectionHeaderFooterBase::TdxSectionHeaderFooterBase(TdxDocumentModel* ADocumentModel,
                                                       TdxRichEditHeaderFooterType AType)
    : TdxContentTypeBase(ADocumentModel), FType(AType) {
  Initialize();
}

template <typename T>
TdxDocumentModel& TdxSectionHeadersFooters<T>::DocumentModel() const {
  return *static_cast<TdxDocumentModel*>(FSection->DocumentModel());
}

template <typename T>
T* TdxSectionHeadersFooters<T>::GetObject(TdxRichEditHeaderFooterType AType) const {
  const int32_t index = GetObjectIndex(AType);
  if (index < 0 || index >= GetCollection().Count()) return nullptr;
  return GetCollection().GetItem(index);
}

template <typename T>
TdxRichEditHeaderFooterType TdxSectionHeadersFooters<T>::CalculateActualObjectType(bool AFirstPageOfSection,
                                                                                   bool AIsEvenPage) const {
  if (AFirstPageOfSection && FSection->GeneralSettings()->DifferentFirstPage())
    return TdxRichEditHeaderFooterType::First;
  if (!AIsEvenPage) return TdxRichEditHeaderFooterType::Odd;
  return DocumentModel().DifferentOddAndEvenPages() ? TdxRichEditHeaderFooterType::Even
                                                    : TdxRichEditHeaderFooterType::Odd;
}

template <typename T>
T* TdxSectionHeadersFooters<T>::CalculateActualObject(bool AFirstPageOfSection, bool AIsEvenPage) const {
  // A first page with no part of its own shows none, not the odd page's.
  return GetObject(CalculateActualObjectType(AFirstPageOfSection, AIsEvenPage));
}

template <typename T>
bool TdxSectionHeadersFooters<T>::CanLinkToPrevious(TdxRichEditHeaderFooterType) const {
  return Neighbour(DocumentModel(), FSection, -1) != nullptr;
}

template <typename T>
bool TdxSectionHeadersFooters<T>::IsLinkedToPrevious(TdxRichEditHeaderFooterType AType) const {
  TdxSection* previous = Neighbour(DocumentModel(), FSection, -1);
  return previous && GetSectionContainer(previous).GetObjectIndex(AType) == GetObjectIndex(AType);
}

template <typename T>
bool TdxSectionHeadersFooters<T>::IsLinkedToNext(TdxRichEditHeaderFooterType AType) const {
  TdxSection* next = Neighbour(DocumentModel(), FSection, 1);
  return next && GetSectionContainer(next).GetObjectIndex(AType) == GetObjectIndex(AType);
}

template <typename T>
void TdxSectionHeadersFooters<T>::ChangeObjectIndex(TdxRichEditHeaderFooterType AType, int32_t AIndex) {
  TdxDocumentModel& model = DocumentModel();
  model.RunInUpdate([&] {
    std::unique_ptr<TdxHistoryItem> item =
        CreateIndexChangedHistoryItem(AType, GetObjectIndex(AType), AIndex);
    model.AddAndExecuteHistoryItem(std::move(item));
  });
}

template <typename T>
int32_t TdxSectionHeadersFooters<T>::AddObjectCore(TdxRichEditHeaderFooterType AType) {
  TdxDocumentModel& model = DocumentModel();
  auto part = std::make_unique<T>(&model, AType);
  model.UnsafeEditor()->InsertFirstParagraph(static_cast<TdxSimplePieceTable*>(part->PieceTable()));
  return GetCollection().Add(std::move(part));
}

template <typename T>
int32_t TdxSectionHeadersFooters<T>::CloneObject(const T& ASource) {
  const int32_t index = AddObjectCore(ASource.Type());
  const auto* source = static_cast<const TdxSimplePieceTable*>(ASource.PieceTable());
  auto* target = static_cast<TdxSimplePieceTable*>(GetCollection().GetItem(index)->PieceTable());
  if (SectionHeadersFootersCopyFormatted(source, target)) return index;
  // Runs this copy cannot carry over yet (fields, pictures): the text of the part; its last
  // paragraph mark is the new part's own.
  const String text = source->GetPlainText(0, source->DocumentEndLogPosition());
  if (!text.empty()) target->InsertPlainText(0, text);
  return index;
}

template <typename T>
void TdxSectionHeadersFooters<T>::LinkOrCloneAction(TdxRichEditHeaderFooterType AType, int32_t AIndex) {
  if (AIndex < 0 || AIndex >= GetCollection().Count())
    Add(AType);
  else
    ChangeObjectIndex(AType, CloneObject(*GetCollection().GetItem(AIndex)));
}

template <typename T>
void TdxSectionHeadersFooters<T>::PerformLinkToPrevious(TdxRichEditHeaderFooterType AType, bool ALink,
                                                        bool AClone) {
  TdxSection* previous = Neighbour(DocumentModel(), FSection, -1);
  if (!previous) return;
  const int32_t previousIndex = GetSectionContainer(previous).GetObjectIndex(AType);
  if ((previousIndex == GetObjectIndex(AType)) == ALink) return;
  const bool relinkNext = IsLinkedToNext(AType);
  // The copy of the part's text, the index change and the neighbour's relink are one undo step.
  DocumentModel().RunInUpdate([&] {
    if (AClone)
      LinkOrCloneAction(AType, previousIndex);
    else
      ChangeObjectIndex(AType, previousIndex);
    if (relinkNext)
      GetSectionContainer(Neighbour(DocumentModel(), FSection, 1)).PerformLinkToPrevious(AType, true, false);
  });
}

template <typename T>
void TdxSectionHeadersFooters<T>::PerformLinkToNext(TdxRichEditHeaderFooterType AType, bool ALink,
                                                    bool AClone) {
  TdxSection* next = Neighbour(DocumentModel(), FSection, 1);
  if (!next) return;
  const int32_t nextIndex = GetSectionContainer(next).GetObjectIndex(AType);
  if ((nextIndex == GetObjectIndex(AType)) == ALink) return;
  const bool relinkPrevious = IsLinkedToPrevious(AType);
  DocumentModel().RunInUpdate([&] {
    if (AClone)
      LinkOrCloneAction(AType, nextIndex);
    else
      ChangeObjectIndex(AType, nextIndex);
    if (relinkPrevious)
      GetSectionContainer(Neighbour(DocumentModel(), FSection, -1)).PerformLinkToNext(AType, true, false);
  });
}

template class TdxSectionHeadersFooters<TdxSectionHeader>;
template class TdxSectionHeadersFooters<TdxSectionFooter>;

TdxHeaderFooterCollectionBase<TdxSectionHeader>& TdxSectionHeaders::GetCollection() const {
  return *static_cast<TdxDocumentModel*>(Section()->DocumentModel())->Headers();
}

TdxSectionHeadersFooters<TdxSectionHeader>& TdxSectionHeaders::GetSectionContainer(
    TdxSection* ASection) const {
  return *ASection->Headers();
}

std::unique_ptr<TdxHistoryItem> TdxSectionHeaders::CreateIndexChangedHistoryItem(
    TdxRichEditHeaderFooterType AType, int32_t APreviousIndex, int32_t ANextIndex) const {
  auto& model = *static_cast<TdxDocumentModel*>(Section()->DocumentModel());
  auto item = std::make_unique<TdxSectionPageHeaderIndexChangedHistoryItem>(
      model.MainPieceTable(), SectionPosition(model, Section()));
  item->SetType(AType);
  item->SetPreviousIndex(APreviousIndex);
  item->SetNextIndex(ANextIndex);
  return item;
}

TdxHeaderFooterCollectionBase<TdxSectionFooter>& TdxSectionFooters::GetCollection() const {
  return *static_cast<TdxDocumentModel*>(Section()->DocumentModel())->Footers();
}

TdxSectionHeadersFooters<TdxSectionFooter>& TdxSectionFooters::GetSectionContainer(
    TdxSection* ASection) const {
  return *ASection->Footers();
}

std::unique_ptr<TdxHistoryItem> TdxSectionFooters::CreateIndexChangedHistoryItem(
    TdxRichEditHeaderFooterType AType, int32_t APreviousIndex, int32_t ANextIndex) const {
  auto& model = *static_cast<TdxDocumentModel*>(Section()->DocumentModel());
  auto item = std::make_unique<TdxSectionPageFooterIndexChangedHistoryItem>(
      model.MainPieceTable(), SectionPosition(model, Section()));
  item->SetType(AType);
  item->SetPreviousIndex(APreviousIndex);
  item->SetNextIndex(ANextIndex);
  return item;
}

void TdxSectionHeaderFooterIndexChangedHistoryItem::SetObjectIndex(int32_t AIndex) {
  auto& model = *static_cast<TdxDocumentModel*>(DocumentModel());
  if (FSectionIndex < 0 || FSectionIndex >= model.Sections()->Count()) return;
  TdxSection* section = model.GetSection(FSectionIndex);
  SetSectionObjectIndex(section, AIndex);
  NotifyIndexChanged(section);
}

void TdxSectionHeaderFooterIndexChangedHistoryItem::NotifyIndexChanged(TdxSection* ASection) {
  TdxObtainAffectedRangeEventArgs args;
  ASection->OnObtainAffectedRange(args);
  if (args.Start() < 0) return;
  using TAction = TdxDocumentModelChangeAction;
  const TdxDocumentModelChangeActions actions{TAction::Redraw,
                                              TAction::ResetPrimaryLayout,
                                              TAction::ResetSecondaryLayout,
                                              TAction::ResetSelectionLayout,
                                              TAction::ForceResize,
                                              TAction::ForceResetHorizontalRuler,
                                              TAction::ForceResetVerticalRuler};
  static_cast<TdxDocumentModel*>(DocumentModel())
      ->MainPieceTable()
      ->ApplyChangesCore(actions, args.Start(), args.End());
}

void TdxSectionPageHeaderIndexChangedHistoryItem::SetSectionObjectIndex(TdxSection* ASection,
                                                                        int32_t AIndex) {
  ASection->Headers()->SetObjectIndexCore(Type(), AIndex);
}

void TdxSectionPageFooterIndexChangedHistoryItem::SetSectionObjectIndex(TdxSection* ASection,
                                                                        int32_t AIndex) {
  ASection->Footers()->SetObjectIndexCore(Type(), AIndex);
}
