/*
 * Decides which header or footer part a section shows, links or unlinks that part with the
 * neighbouring sections, and turns edits inside a part into changes of the main text that displays
 * it. Sections hold indices into the document's collections, and two neighbours are linked when
 * their indices for a type are equal. A part does not know its sections: it raises
 * RequestSectionIndex, and the reference sets subscribed to it answer with their positions, so
 * subscriptions have to follow every index change. Index changes made by linking go through
 * ChangeObjectIndex, whose history item writes the index and then has the section's main text laid
 * out again.
 */
#include "richedit/model/document/SectionHeadersFooters.h"

#include <algorithm>
#include <climits>

#include "platform/core/Localizer.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/DocumentModelCopyManager.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

constexpr TdxRichEditHeaderFooterType HeaderFooterTypes[] = {
    TdxRichEditHeaderFooterType::First, TdxRichEditHeaderFooterType::Odd, TdxRichEditHeaderFooterType::Even};

// Negative for a section that is not in the document's list; callers test for that before using
// the result.
int32_t SectionPosition(const TdxDocumentModel& AModel, const TdxSection* ASection) {
  return AModel.Sections()->IndexOf(ASection);
}

TdxSection* Neighbour(const TdxDocumentModel& AModel, const TdxSection* ASection, int32_t AStep) {
  const int32_t position = SectionPosition(AModel, ASection);
  // Without this test a section outside the list, at position -1, would get section 0 as its next
  // neighbour.
  if (position < 0) return nullptr;
  const int32_t index = position + AStep;
  return index >= 0 && index < AModel.Sections()->Count() ? AModel.GetSection(index) : nullptr;
}

// None for an index the main text does not hold (a section whose bounds are being moved).
TdxSimpleParagraph* MainParagraph(const TdxDocumentModel& AModel, int32_t AIndex) {
  const auto& paragraphs = *static_cast<TdxSimplePieceTable*>(AModel.MainPieceTable())->Paragraphs();
  return AIndex >= 0 && AIndex < paragraphs.Count() ? paragraphs.GetItem(AIndex) : nullptr;
}

}  // namespace

// Parts

TdxSectionHeaderFooterBase::TdxSectionHeaderFooterBase(TdxDocumentModel* ADocumentModel,
                                                       TdxRichEditHeaderFooterType AType)
    : TdxContentTypeBase(ADocumentModel), FType(AType) {
  Initialize();
}

// The first-page type is tested before the document option, so its caption never depends on that
// option. Without different odd and even pages, an odd and an even part both get the plain page
// caption.
String TdxSectionHeaderFooterBase::Caption() const {
  using E = TdxRichEditHeaderFooterType;
  const bool header = IsHeader();
  const platform::ResourceString* caption;
  if (FType == E::First)
    caption = header ? &sdxRichEditCaption_FirstPageHeader : &sdxRichEditCaption_FirstPageFooter;
  else if (!static_cast<TdxDocumentModel*>(DocumentModel())->DifferentOddAndEvenPages())
    caption = header ? &sdxRichEditCaption_PageHeader : &sdxRichEditCaption_PageFooter;
  else if (FType == E::Odd)
    caption = header ? &sdxRichEditCaption_OddPageHeader : &sdxRichEditCaption_OddPageFooter;
  else
    caption = header ? &sdxRichEditCaption_EvenPageHeader : &sdxRichEditCaption_EvenPageFooter;
  return platform::GetResourceString(caption);
}

// Asks the subscribed reference sets for the lowest position among the sections that use this
// part: for sections 2, 3 and 4 the result is 2. INT32_MAX left in the arguments means nobody
// answered, which becomes -1, as does having no subscribers.
int32_t TdxSectionHeaderFooterBase::RaiseRequestSectionIndex() const {
  if (RequestSectionIndex.Empty()) return -1;
  TdxRequestSectionIndexEventArgs args;
  RequestSectionIndex.Invoke(args);
  return args.SectionIndex() == INT32_MAX ? -1 : args.SectionIndex();
}

int32_t TdxSectionHeaderFooterBase::GetSectionIndex() const {
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  // While a document is loaded its sections and parts are not linked up yet.
  if (model->IsUpdateLocked() && model->DeferredChanges() && model->DeferredChanges()->IsSetContentMode())
    return 0;
  // A part that no section answers for is treated as belonging to section 0, so callers cannot
  // tell the two cases apart by the index.
  return std::max(RaiseRequestSectionIndex(), 0);
}

TdxSection* TdxSectionHeaderFooterBase::GetSection() const {
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  const int32_t index = GetSectionIndex();
  // The index is at least 0 here, so the upper bound is enough; the result is null for a document
  // without sections.
  return index < model->Sections()->Count() ? model->GetSection(index) : nullptr;
}

// Turns a run index of the part into a run index of the main text: the first run of the earliest
// section in the linked chain. The argument's value matters only as -1, which is passed on, or as
// the fallback when no section or paragraph is found.
int32_t TdxSectionHeaderFooterBase::GetFirstLinkedRunIndex(int32_t ARunIndex) const {
  if (ARunIndex == -1) return -1;
  TdxSection* section = GetSection();
  if (!section) return ARunIndex;
  while (TdxSection* previous =
             GetContainer(*section).IsLinkedToPrevious(FType) ? section->Previous() : nullptr)
    section = previous;
  const TdxSimpleParagraph* paragraph =
      MainParagraph(*static_cast<TdxDocumentModel*>(DocumentModel()), section->FirstParagraphIndex());
  return paragraph ? paragraph->FirstRunIndex() : ARunIndex;
}

// Starts from the first section that uses the part and walks forward to the end of the linked
// chain. With indices 5, 5, 7 for sections 0 to 2, the walk stops at section 1 and gives the last
// run of that section's last paragraph.
int32_t TdxSectionHeaderFooterBase::GetLastLinkedRunIndex(int32_t ARunIndex) const {
  if (ARunIndex == -1) return -1;
  TdxSection* section = GetSection();
  if (!section) return ARunIndex;
  for (TdxSection* next = section->Next(); next && GetContainer(*next).IsLinkedToPrevious(FType);
       next = next->Next())
    section = next;
  const TdxSimpleParagraph* paragraph =
      MainParagraph(*static_cast<TdxDocumentModel*>(DocumentModel()), section->LastParagraphIndex());
  return paragraph ? paragraph->LastRunIndex() : ARunIndex;
}

void TdxSectionHeaderFooterBase::ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex,
                                              int32_t AEndRunIndex) {
  // The incoming range counts runs of the part, while the range handed on counts runs of the main
  // text, covering the linked sections that show the part.
  TdxContentTypeBase::ApplyChanges(AChangeType, GetFirstLinkedRunIndex(AStartRunIndex),
                                   GetLastLinkedRunIndex(AEndRunIndex));
}

void TdxSectionHeaderFooterBase::ApplyChangesCore(const TdxDocumentModelChangeActions& AActions,
                                                  int32_t AStartRunIndex, int32_t AEndRunIndex) {
  using A = TdxDocumentModelChangeAction;
  // A copy, because the charset split is taken out once it has been applied to the part's own
  // range; left in, it would be applied again to main text runs.
  TdxDocumentModelChangeActions actions = AActions;
  // Runs are split by character set in the part's own piece table: that range stays its own.
  if (actions.Contains(A::SplitRunByCharset)) {
    TdxContentTypeBase::ApplyChangesCore({A::SplitRunByCharset}, AStartRunIndex, AEndRunIndex);
    actions.Exclude(A::SplitRunByCharset);
  }
  TdxContentTypeBase::ApplyChangesCore(actions, GetFirstLinkedRunIndex(AStartRunIndex),
                                       GetLastLinkedRunIndex(AEndRunIndex));
}

// The given range is ignored because it lies in the part, and section formatting belongs to main
// text. One position at the start of the owning section's first paragraph is enough to name that
// section. Nothing happens if the section or the paragraph is not found.
void TdxSectionHeaderFooterBase::ApplySectionFormatting(int32_t, int32_t,
                                                        TdxSectionPropertyModifierBase& AModifier) {
  TdxSection* section = GetSection();
  auto* model = static_cast<TdxDocumentModel*>(DocumentModel());
  const TdxSimpleParagraph* paragraph =
      section ? MainParagraph(*model, section->FirstParagraphIndex()) : nullptr;
  if (paragraph) model->ApplySectionFormatting(paragraph->LogPosition(), 1, AModifier);
}

// The paragraph index passed in counts paragraphs of the part and says nothing about sections, so
// the first paragraph of the owning section is looked up instead. The result is -1 without a
// section.
int32_t TdxSectionHeaderFooterBase::LookupSectionIndexByParagraphIndex(int32_t) const {
  TdxSection* section = GetSection();
  return section ? TdxContentTypeBase::LookupSectionIndexByParagraphIndex(section->FirstParagraphIndex())
                 : -1;
}

TdxSectionHeadersFootersBase& TdxSectionHeader::GetContainer(TdxSection& ASection) const {
  return *ASection.Headers();
}

TdxSectionHeadersFootersBase& TdxSectionFooter::GetContainer(TdxSection& ASection) const {
  return *ASection.Footers();
}

// Reference sets

TdxDocumentModel& TdxSectionHeadersFootersBase::DocumentModel() const {
  return *static_cast<TdxDocumentModel*>(FSection->DocumentModel());
}

// The first-page rule wins over the even-page rule: a section that starts on an even page and has
// a different first page gets the First type there. An even page falls back to Odd unless the
// document tells odd and even pages apart.
TdxRichEditHeaderFooterType TdxSectionHeadersFootersBase::CalculateActualObjectType(bool AFirstPageOfSection,
                                                                                    bool AIsEvenPage) const {
  if (AFirstPageOfSection && FSection->GeneralSettings()->DifferentFirstPage())
    return TdxRichEditHeaderFooterType::First;
  if (!AIsEvenPage) return TdxRichEditHeaderFooterType::Odd;
  return DocumentModel().DifferentOddAndEvenPages() ? TdxRichEditHeaderFooterType::Even
                                                    : TdxRichEditHeaderFooterType::Odd;
}

TdxSectionHeaderFooterBase* TdxSectionHeadersFootersBase::CalculateActualObjectCore(bool AFirstPageOfSection,
                                                                                    bool AIsEvenPage) const {
  return GetObjectCore(CalculateActualObjectType(AFirstPageOfSection, AIsEvenPage));
}

// Null when the stored index names no part, which covers both an unset index and a bad one read
// from a file.
template <typename T>
T* TdxSectionHeadersFooters<T>::GetObject(TdxRichEditHeaderFooterType AType) const {
  const int32_t index = GetObjectIndex(AType);
  return GetCollection().IsIndexValid(index) ? GetCollection().GetItem(index) : nullptr;
}

// Writes the index without history; the history items call it for their changes. The subscriptions
// are rebuilt around the write, otherwise the old part would still report this section and the new
// one would not. The type's numeric value is the slot in FIndices.
template <typename T>
void TdxSectionHeadersFooters<T>::SetObjectIndexCore(TdxRichEditHeaderFooterType AType, int32_t AIndex) {
  UnsubscribeEvents();
  FIndices[static_cast<size_t>(AType)] = AIndex;
  SubscribeEvents();
}

// Copies indices, not parts, so both sets end up sharing the same parts. This has meaning only
// when both belong to the same document, since an index refers to that document's collection.
template <typename T>
void TdxSectionHeadersFooters<T>::CopyFrom(const TdxSectionHeadersFooters& ASource) {
  UnsubscribeEvents();
  FIndices = ASource.FIndices;
  SubscribeEvents();
}

// Each index is listed once, so a part used for two types gets a single subscription: slots 4, 4
// and unset give just 4.
template <typename T>
std::vector<int32_t> TdxSectionHeadersFooters<T>::GetUsedIndices() const {
  std::vector<int32_t> result;
  for (int32_t index : FIndices)
    if (index != GetInvalidIndex() && std::find(result.begin(), result.end(), index) == result.end())
      result.push_back(index);
  return result;
}

template <typename T>
void TdxSectionHeadersFooters<T>::SubscribeEvents() {
  // Subscribing twice would answer twice; a set is subscribed at most once.
  UnsubscribeEvents();
  TdxHeaderFooterCollectionBase<T>& collection = GetCollection();
  for (int32_t index : GetUsedIndices()) {
    if (!collection.IsIndexValid(index)) continue;  // an index from a file that names no part
    T* part = collection.GetItem(index);
    // The part's pointer is kept beside the token for unsubscribing later, so the part must
    // outlive the subscription. The handler captures this set, so the subscription must also end
    // before the set is destroyed.
    FSubscriptions.emplace_back(
        part, part->RequestSectionIndex.Subscribe(
                  [this](TdxRequestSectionIndexEventArgs& AArgs) { OnRequestSectionIndex(AArgs); }));
  }
}

// Works from the recorded parts rather than from FIndices, so it still detaches the right ones
// after the indices have changed. A second call finds the list empty and does nothing.
template <typename T>
void TdxSectionHeadersFooters<T>::UnsubscribeEvents() {
  for (const auto& [part, token] : FSubscriptions) part->RequestSectionIndex.Unsubscribe(token);
  FSubscriptions.clear();
}

template <typename T>
void TdxSectionHeadersFooters<T>::OnRequestSectionIndex(TdxRequestSectionIndexEventArgs& AArgs) const {
  // Several sets may answer one request, and each lowers the value if its own section comes
  // earlier: INT32_MAX becomes 3 after section 3 answers, then 1 after section 1, in whichever
  // order they are called. A subscribed set whose section is not in the document's list is an
  // internal error.
  const int32_t position = SectionPosition(DocumentModel(), Section());
  if (position < 0) TdxRichEditExceptions::RaiseInternalError();
  AArgs.SetSectionIndex(std::min(AArgs.SectionIndex(), position));
}

// The type plays no role: any section with one before it can link.
template <typename T>
bool TdxSectionHeadersFooters<T>::CanLinkToPrevious(TdxRichEditHeaderFooterType) const {
  return Neighbour(DocumentModel(), Section(), -1) != nullptr;
}

// Linking is not stored anywhere; it is read from equal indices. Two neighbours that both have no
// part for the type therefore count as linked too.
template <typename T>
bool TdxSectionHeadersFooters<T>::IsLinkedToPrevious(TdxRichEditHeaderFooterType AType) const {
  TdxSection* previous = Neighbour(DocumentModel(), Section(), -1);
  return previous && GetSectionContainer(*previous).GetObjectIndex(AType) == GetObjectIndex(AType);
}

template <typename T>
bool TdxSectionHeadersFooters<T>::IsLinkedToNext(TdxRichEditHeaderFooterType AType) const {
  TdxSection* next = Neighbour(DocumentModel(), Section(), 1);
  return next && GetSectionContainer(*next).GetObjectIndex(AType) == GetObjectIndex(AType);
}

// The undoable way to change an index. The current index is recorded as the previous one before
// the item is executed, because executing it overwrites the slot.
template <typename T>
void TdxSectionHeadersFooters<T>::ChangeObjectIndex(TdxRichEditHeaderFooterType AType, int32_t AIndex) {
  TdxDocumentModel& model = DocumentModel();
  model.RunInUpdate([&] {
    std::unique_ptr<TdxSectionHeaderFooterIndexChangedHistoryItem> item = CreateIndexChangedHistoryItem();
    item->SetType(AType);
    item->SetPreviousIndex(GetObjectIndex(AType));
    item->SetNextIndex(AIndex);
    model.AddAndExecuteHistoryItem(std::move(item));
  });
}

template <typename T>
std::unique_ptr<T> TdxSectionHeadersFooters<T>::CreateObject(TdxRichEditHeaderFooterType AType) const {
  return std::make_unique<T>(&DocumentModel(), AType);
}

// Creates a part and puts it into the document's collection without making this section refer to
// it; the caller does that with the returned index. The part receives its first paragraph before
// it is added, and the index is worked out from the count before the addition.
template <typename T>
int32_t TdxSectionHeadersFooters<T>::AddObjectCore(TdxRichEditHeaderFooterType AType) {
  TdxDocumentModel& model = DocumentModel();
  std::unique_ptr<T> part = CreateObject(AType);
  model.UnsafeEditor()->InsertFirstParagraph(static_cast<TdxSimplePieceTable*>(part->PieceTable()));
  const int32_t result = GetNewObjectIndex(GetCollection().Count());
  GetCollection().Add(std::move(part));
  return result;
}

// Copies the whole text of one part into another, which may belong to a different document: the
// operation is created by the target's document, and the target's styles are used.
template <typename T>
void TdxSectionHeadersFooters<T>::CopyObjectContent(const T& ASource, T& ATarget) {
  auto* source = static_cast<TdxPieceTable*>(ASource.PieceTable());
  auto* target = static_cast<TdxPieceTable*>(ATarget.PieceTable());
  TdxDocumentModelCopyManager manager(source, target, TdxParagraphNumerationCopyOptions::CopyAlways,
                                      TdxFormattingCopyOptions::UseDestinationStyles);
  std::unique_ptr<TdxCopySectionOperation> operation =
      static_cast<TdxDocumentModel*>(target->DocumentModel())->CreateCopySectionOperation(&manager);
  operation->SetFixLastParagraph(true);
  const int32_t start = source->DocumentStartLogPosition();
  // The end position is itself part of the range, hence the added 1: from 0 to 5 the length is 6,
  // and from 0 to 0 it is still 1.
  operation->Execute(start, source->DocumentEndLogPosition() - start + 1, false);
}

template <typename T>
int32_t TdxSectionHeadersFooters<T>::CloneObject(const T& ASource) {
  const int32_t index = AddObjectCore(ASource.Type());
  CopyObjectContent(ASource, *GetCollection().GetItem(index));
  return index;
}

// Gives this section a part of its own. AIndex is the neighbour's index: if it names a part, that
// part is cloned with its text and this section moves to the clone; otherwise a new part is added.
template <typename T>
void TdxSectionHeadersFooters<T>::LinkOrCloneAction(TdxRichEditHeaderFooterType AType, int32_t AIndex) {
  if (!GetCollection().IsIndexValid(AIndex))
    Add(AType);
  else
    ChangeObjectIndex(AType, CloneObject(*GetCollection().GetItem(AIndex)));
}

template <typename T>
void TdxSectionHeadersFooters<T>::Perform(TLinkAction AAction, TdxRichEditHeaderFooterType AType,
                                          int32_t AIndex) {
  if (AAction == TLinkAction::LinkOrClone)
    LinkOrCloneAction(AType, AIndex);
  else
    ChangeObjectIndex(AType, AIndex);
}

// Links this section to the one before it or separates them, and does nothing if there is no
// previous section or the wanted state already holds. When the next section is to follow, it is
// relinked by the same method with a plain index change, which carries the new index on down the
// chain. With indices 4, 7, 7, linking section 1 gives 4, 4, 7, and relinking section 2 then gives
// 4, 4, 4.
template <typename T>
void TdxSectionHeadersFooters<T>::PerformLinkToPrevious(TdxRichEditHeaderFooterType AType, bool ALink,
                                                        TLinkAction AAction) {
  TdxSection* previous = Neighbour(DocumentModel(), Section(), -1);
  if (!previous) return;
  const int32_t previousIndex = GetSectionContainer(*previous).GetObjectIndex(AType);
  if ((previousIndex == GetObjectIndex(AType)) == ALink) return;
  // Decided before Perform, because afterwards this section no longer holds the old index that the
  // next section may share with it.
  const bool relinkNext = ShouldRelinkNextSection(AType);
  // The copy of the part's text, the index change and the sections that shared the old index
  // following this one down the chain are one undo step.
  DocumentModel().RunInUpdate([&] {
    Perform(AAction, AType, previousIndex);
    if (relinkNext)
      GetSectionContainer(*Neighbour(DocumentModel(), Section(), 1))
          .PerformLinkToPrevious(AType, true, TLinkAction::ChangeIndex);
  });
}

// The mirror image of PerformLinkToPrevious: the index comes from the next section, and the
// sections before this one follow, one step back at a time. The relink decision is again taken
// before the index changes.
template <typename T>
void TdxSectionHeadersFooters<T>::PerformLinkToNext(TdxRichEditHeaderFooterType AType, bool ALink,
                                                    TLinkAction AAction) {
  TdxSection* next = Neighbour(DocumentModel(), Section(), 1);
  if (!next) return;
  const int32_t nextIndex = GetSectionContainer(*next).GetObjectIndex(AType);
  if ((nextIndex == GetObjectIndex(AType)) == ALink) return;
  const bool relinkPrevious = ShouldRelinkPreviousSection(AType);
  DocumentModel().RunInUpdate([&] {
    Perform(AAction, AType, nextIndex);
    if (relinkPrevious)
      GetSectionContainer(*Neighbour(DocumentModel(), Section(), -1))
          .PerformLinkToNext(AType, true, TLinkAction::ChangeIndex);
  });
}

// Rebuilds the source section's headers or footers here, by content rather than by index, so the
// source may be in another document. A type linked in the source is linked here to this section's
// own predecessor, so sections have to be copied from first to last. A type with neither a link
// nor a part in the source is left as it is.
template <typename T>
void TdxSectionHeadersFooters<T>::CopyFrom(const TdxSection& ASourceSection) {
  const TdxSectionHeadersFooters& source = GetSectionContainer(const_cast<TdxSection&>(ASourceSection));
  for (TdxRichEditHeaderFooterType type : HeaderFooterTypes) {
    if (source.IsLinkedToPrevious(type)) {
      LinkToPrevious(type);
    } else if (const T* part = source.GetObject(type)) {
      Add(type);
      // Add has to come first: it makes this section refer to the new part that GetObject then
      // returns as the copy's target.
      CopyObjectContent(*part, *GetObject(type));
    }
  }
}

// The member templates are defined in this source file, so these two instantiations provide them
// to the rest of the program; another part type would need its own line here.
template class TdxSectionHeadersFooters<TdxSectionHeader>;
template class TdxSectionHeadersFooters<TdxSectionFooter>;

TdxHeaderFooterCollectionBase<TdxSectionHeader>& TdxSectionHeaders::GetCollection() const {
  return *DocumentModel().Headers();
}

TdxSectionHeadersFooters<TdxSectionHeader>& TdxSectionHeaders::GetSectionContainer(
    TdxSection& ASection) const {
  return *ASection.Headers();
}

std::unique_ptr<TdxSectionHeaderFooterIndexChangedHistoryItem>
TdxSectionHeaders::CreateIndexChangedHistoryItem() const {
  TdxDocumentModel& model = DocumentModel();
  // The item remembers the section by its position, not by pointer, and finds it again each time
  // it writes the index.
  return std::make_unique<TdxSectionPageHeaderIndexChangedHistoryItem>(model.MainPieceTable(),
                                                                       SectionPosition(model, Section()));
}

TdxHeaderFooterCollectionBase<TdxSectionFooter>& TdxSectionFooters::GetCollection() const {
  return *DocumentModel().Footers();
}

TdxSectionHeadersFooters<TdxSectionFooter>& TdxSectionFooters::GetSectionContainer(
    TdxSection& ASection) const {
  return *ASection.Footers();
}

std::unique_ptr<TdxSectionHeaderFooterIndexChangedHistoryItem>
TdxSectionFooters::CreateIndexChangedHistoryItem() const {
  TdxDocumentModel& model = DocumentModel();
  return std::make_unique<TdxSectionPageFooterIndexChangedHistoryItem>(model.MainPieceTable(),
                                                                       SectionPosition(model, Section()));
}

// History items

void TdxSectionHeaderFooterIndexChangedHistoryItem::SetObjectIndex(int32_t AIndex) {
  auto& model = *static_cast<TdxDocumentModel*>(DocumentModel());
  // A position that no longer names a section makes the change a silent no-op.
  if (FSectionIndex < 0 || FSectionIndex >= model.Sections()->Count()) return;
  TdxSection* section = model.GetSection(FSectionIndex);
  SetSectionObjectIndex(section, AIndex);
  NotifyIndexChanged(section);
}

// Runs after the new index is in place. The section supplies its run range in the main text, and
// the layout and rulers are reset there, because that is where the pages showing the part are
// built.
void TdxSectionHeaderFooterIndexChangedHistoryItem::NotifyIndexChanged(TdxSection* ASection) {
  TdxObtainAffectedRangeEventArgs args;
  ASection->OnInnerObjectsObtainAffectedRange(nullptr, args);
  // The section leaves the arguments unchanged while it is not placed in the text, so there are no
  // runs to refresh.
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
  // Uses the form without history: this already runs inside a history item, and ChangeObjectIndex
  // would record another one.
  ASection->Headers()->SetObjectIndexCore(Type(), AIndex);
}

void TdxSectionPageFooterIndexChangedHistoryItem::SetSectionObjectIndex(TdxSection* ASection,
                                                                        int32_t AIndex) {
  ASection->Footers()->SetObjectIndexCore(Type(), AIndex);
}
