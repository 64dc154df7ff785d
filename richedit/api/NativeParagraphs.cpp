/*
 * Gives API callers paragraph objects over the model paragraphs of a sub-document, and lists of
 * such objects. A paragraph object stores no formatting: reads take the merged value from the
 * model, so styles count, while writes go to the paragraph's own properties. The live collection
 * depends on item i standing for model paragraph i, which InsertItem, RemoveItem and InvalidateAll
 * maintain. Removal marks an object invalid before dropping it, because callers may still hold it,
 * and CheckValid then keeps operations away from the paragraph pointer. Numbering changes run
 * inside one model update.
 */
#include "richedit/api/NativeParagraphs.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/api/ApiErrors.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeNumberingLists.h"
#include "richedit/api/NativeProperties.h"
#include "richedit/api/NativeStyles.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Throws and never returns, so SetListIndex can rely on a valid index from the line after the
// call.
[[noreturn]] void RaiseNumberingListIndex() {
  throw platform::InvalidOperationException(
      platform::GetResourceString(sdxRichEditExceptionInvalidNumberingListIndex));
}

}  // namespace

TdxNativeParagraph::TdxNativeParagraph(TdxNativeSubDocument* ADocument, TdxParagraph* AParagraph)
    : FDocument(ADocument), FParagraph(AParagraph) {}

// Has to run before FParagraph is followed, as the pointer may lead nowhere once the paragraph has
// left the model. Index, Equals and Range test FIsValid themselves and answer without raising.
void TdxNativeParagraph::CheckValid() const {
  if (!FIsValid)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedParagraphError));
}

// Asks the model each time instead of keeping a number, so the answer follows paragraphs inserted
// or removed further up.
int32_t TdxNativeParagraph::Index() const { return FIsValid ? FParagraph->Index() : -1; }

bool TdxNativeParagraph::Equals(const TdxNativeParagraph* AOther) const {
  // An object equals itself even when deleted. Two different objects must both be valid, since
  // deleted ones all report index -1 and would look alike. Two objects over paragraph 4 of the
  // same sub-document are equal: the index decides, not the address.
  if (AOther == this) return true;
  return AOther != nullptr && FIsValid && AOther->FIsValid && AOther->FDocument == FDocument &&
         AOther->Index() == Index();
}

TdxDocumentRangePtr TdxNativeParagraph::Range() const {
  // The result is null for a deleted paragraph, so code that dereferences it calls CheckValid
  // first, as AddParagraphToList and RemoveNumberingFromParagraph do.
  if (!FIsValid) return nullptr;
  TdxPieceTable* pieceTable = FDocument->PieceTable();
  return std::make_shared<TdxNativeDocumentRange>(
      FDocument->Self(), TdxDocumentModelPosition::FromParagraphStart(pieceTable, Index()),
      TdxDocumentModelPosition::FromParagraphEnd(pieceTable, Index()));
}

// Compares with the value in force, styles included, not with the paragraph's own one. If the
// style already centres the paragraph, asking for centred alignment writes nothing: the paragraph
// gets no value of its own and goes on following its style.
template <typename TValue, typename TRead, typename TWrite>
void TdxNativeParagraph::SetWhenDiffers(const TValue& AValue, TRead ARead, TWrite AWrite) {
  CheckValid();
  if (ARead() == AValue) return;
  AWrite(*FParagraph->ParagraphProperties());
}

// Defines the getter and setter of a value that needs no unit conversion. SetWhenDiffers makes the
// validity and change checks, then passes the paragraph's own properties to the lambda. NAME is
// pasted into both model calls, so it has to exist under that name in the merged formatting and in
// TdxParagraphProperties.
#define DX_API_PARAGRAPH_VALUE(NAME, TYPE)                                                           \
  TYPE TdxNativeParagraph::NAME() const {                                                            \
    CheckValid();                                                                                    \
    return FParagraph->MergedParagraphFormatting().NAME();                                           \
  }                                                                                                  \
  void TdxNativeParagraph::Set##NAME(TYPE AValue) {                                                  \
    SetWhenDiffers(                                                                                  \
        AValue, [this] { return NAME(); }, [&](TdxParagraphProperties& P) { P.Set##NAME(AValue); }); \
  }

// These values reach the model as they are. The lengths in the next group are converted between
// API units and model units in both directions, and are compared in API units.
DX_API_PARAGRAPH_VALUE(Alignment, TdxRichEditParagraphAlignment)
DX_API_PARAGRAPH_VALUE(BackColor, TdxAlphaColor)
DX_API_PARAGRAPH_VALUE(ContextualSpacing, bool)
DX_API_PARAGRAPH_VALUE(KeepLinesTogether, bool)
DX_API_PARAGRAPH_VALUE(PageBreakBefore, bool)
DX_API_PARAGRAPH_VALUE(SuppressHyphenation, bool)
DX_API_PARAGRAPH_VALUE(SuppressLineNumbers, bool)
DX_API_PARAGRAPH_VALUE(FirstLineIndentType, TdxRichEditParagraphFirstLineIndent)
DX_API_PARAGRAPH_VALUE(OutlineLevel, int32_t)
#undef DX_API_PARAGRAPH_VALUE

#define DX_API_PARAGRAPH_LENGTH(NAME)                                                    \
  float TdxNativeParagraph::NAME() const {                                               \
    CheckValid();                                                                        \
    return FDocument->ModelUnitsToUnits(FParagraph->MergedParagraphFormatting().NAME()); \
  }                                                                                      \
  void TdxNativeParagraph::Set##NAME(float AValue) {                                     \
    CheckValid();                                                                        \
    if (AValue == NAME()) return;                                                        \
    FParagraph->ParagraphProperties()->Set##NAME(FDocument->UnitsToModelUnits(AValue));  \
  }

DX_API_PARAGRAPH_LENGTH(LeftIndent)
DX_API_PARAGRAPH_LENGTH(RightIndent)
DX_API_PARAGRAPH_LENGTH(SpacingBefore)
DX_API_PARAGRAPH_LENGTH(SpacingAfter)
DX_API_PARAGRAPH_LENGTH(FirstLineIndent)
#undef DX_API_PARAGRAPH_LENGTH

TdxRichEditParagraphLineSpacing TdxNativeParagraph::LineSpacingRule() const {
  CheckValid();
  return FParagraph->MergedParagraphFormatting().LineSpacingType();
}

void TdxNativeParagraph::SetLineSpacingRule(TdxRichEditParagraphLineSpacing AValue) {
  // Written out because the model calls this property LineSpacingType, which the macro's name
  // pasting cannot express.
  SetWhenDiffers(
      AValue, [this] { return LineSpacingRule(); },
      [&](TdxParagraphProperties& P) { P.SetLineSpacingType(AValue); });
}

float TdxNativeParagraph::LineSpacing() const {
  CheckValid();
  // Under the Multiple rule the model holds a count of lines: a stored 1.5 becomes 1.5 * 12 = 18
  // points, then model units, then API units. Under another rule the stored number is already in
  // model units.
  float modelUnits = FParagraph->MergedParagraphFormatting().LineSpacing();
  if (LineSpacingRule() == TdxRichEditParagraphLineSpacing::Multiple)
    modelUnits = FDocument->PointsToModelUnitsF(modelUnits * 12);
  return FDocument->ModelUnitsToUnitsF(modelUnits);
}

void TdxNativeParagraph::SetLineSpacing(float AValue) {
  CheckValid();
  if (AValue == LineSpacing()) return;
  // The way back from LineSpacing: with the Multiple rule, a value worth 18 points is stored as 18
  // / 12 = 1.5. The rule is read and not changed, so a caller who wants another rule sets it
  // before the value.
  float value = FDocument->UnitsToModelUnitsF(AValue);
  if (LineSpacingRule() == TdxRichEditParagraphLineSpacing::Multiple)
    value = FDocument->ModelUnitsToPointsF(value) / 12;
  FParagraph->ParagraphProperties()->SetLineSpacing(value);
}

float TdxNativeParagraph::LineSpacingMultiplier() const {
  CheckValid();
  // The stored number without conversion, where LineSpacing would turn it into a length.
  return FParagraph->MergedParagraphFormatting().LineSpacing();
}

void TdxNativeParagraph::SetLineSpacingMultiplier(float AValue) {
  CheckValid();
  if (AValue == LineSpacingMultiplier()) return;
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // The rule and the value make one undo step.
  model.RunInUpdate([&] {
    // The value only counts as lines under the Multiple rule. Under a length rule, 1.5 would be
    // read as 1.5 model units.
    if (LineSpacingRule() != TdxRichEditParagraphLineSpacing::Multiple)
      FParagraph->ParagraphProperties()->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Multiple);
    FParagraph->ParagraphProperties()->SetLineSpacing(AValue);
  });
}

std::shared_ptr<TdxNativeParagraphStyle> TdxNativeParagraph::Style() const {
  CheckValid();
  TdxNativeDocument* document = FDocument->MainDocument();
  // Style objects are handed out by the main document's collection, so without a main document
  // there is none to return.
  if (document == nullptr) return nullptr;
  return document->ParagraphStyles()->GetStyle(FParagraph->ParagraphStyle());
}

void TdxNativeParagraph::SetStyle(const std::shared_ptr<TdxNativeParagraphStyle>& AValue) {
  CheckValid();
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // A null style takes the same path as an unknown one: it gets index -1 and the error calls it
  // nil.
  const int32_t index = AValue ? model.ParagraphStyles()->IndexOf(AValue->InnerStyle()) : -1;
  // A style from elsewhere has no index here: the model must never see one it cannot resolve.
  if (index < 0) TdxRichEditExceptions::RaiseInvalidValue(u"Style", AValue ? AValue->Name() : String(u"nil"));
  // Setting the current style again ends here, before an update is opened.
  if (index == FParagraph->ParagraphStyleIndex()) return;
  model.RunInUpdate([&] { FParagraph->SetParagraphStyleIndex(index); });
}

int32_t TdxNativeParagraph::ListIndex() const {
  CheckValid();
  return FParagraph->GetNumberingListIndex();
}

void TdxNativeParagraph::SetListIndex(int32_t AValue) {
  CheckValid();
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // Valid indices run from 0 to Count() - 1, so a document without numbering lists refuses every
  // value.
  if (AValue < 0 || AValue >= model.NumberingLists()->Count()) RaiseNumberingListIndex();
  // Already there: taking it out and back would record a step that changes nothing.
  if (FParagraph->IsInList() && FParagraph->GetNumberingListIndex() == AValue) return;
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // Read before the removal below, which takes the paragraph out of the list that the level
  // belongs to. A paragraph at level 2 moves to level 2 of the new list; a negative level becomes
  // 0.
  const int32_t level = std::max(0, FParagraph->GetListLevelIndex());
  model.RunInUpdate([&] {
    if (FParagraph->IsInList()) pieceTable.RemoveNumberingFromParagraph(*FParagraph);
    pieceTable.AddNumberingListToParagraph(*FParagraph, AValue, level);
  });
}

int32_t TdxNativeParagraph::ListLevel() const {
  CheckValid();
  return FParagraph->GetListLevelIndex();
}

void TdxNativeParagraph::SetListLevel(int32_t AValue) {
  CheckValid();
  TdxDocumentModel& model = *FDocument->DocumentModel();
  model.RunInUpdate([&] { FDocument->PieceTable()->ApplyListLevelIndexToParagraph(*FParagraph, AValue); });
}

bool TdxNativeParagraph::IsInList() const {
  CheckValid();
  return FParagraph->IsInList();
}

std::shared_ptr<TdxNativeTabInfoCollection> TdxNativeParagraph::BeginUpdateTabs(bool AOnlyOwnTabs) const {
  CheckValid();
  // The collection returned is a converted copy. Editing it changes nothing in the paragraph until
  // it is passed to EndUpdateTabs.
  const std::unique_ptr<TdxTabFormattingInfo> tabs =
      AOnlyOwnTabs ? FParagraph->GetOwnTabs() : FParagraph->GetTabs();
  return TdxNativeTabInfoCollection::FromModel(*FDocument, *tabs);
}

void TdxNativeParagraph::EndUpdateTabs(const std::shared_ptr<TdxNativeTabInfoCollection>& ATabs) {
  CheckValid();
  // Null means no change, whereas an empty collection is handed on as an empty tab set. Whatever
  // the collection holds is set as the paragraph's own tabs, even if it was read with AOnlyOwnTabs
  // false.
  if (!ATabs) return;
  FParagraph->SetOwnTabs(*ATabs->ToModel(*FDocument));
}

void TdxNativeParagraph::Reset() {
  CheckValid();
  FParagraph->ParagraphProperties()->ResetAllUse();
}

// Collections

TdxNativeParagraphPtr TdxNativeReadOnlyParagraphCollection::Items(int32_t AIndex) const {
  // Checked before the cast, which would turn a negative index into a huge unsigned one.
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return FItems[static_cast<size_t>(AIndex)];
}

TdxNativeParagraphPtr TdxNativeReadOnlyParagraphCollection::Get(
    const IdxRichEditDocumentPosition& APos) const {
  // A position of another implementation carries no paragraph index to compare, so it finds
  // nothing.
  const auto* position = dynamic_cast<const TdxNativeDocumentPosition*>(&APos);
  if (position == nullptr) return nullptr;
  const int32_t index = position->Position().ParagraphIndex();
  // A search is needed because a snapshot may hold only some paragraphs, so its item numbers are
  // not paragraph indices. Deleted items report -1 and are passed over.
  for (const TdxNativeParagraphPtr& item : FItems)
    if (item->Index() == index) return item;
  return nullptr;
}

std::shared_ptr<TdxNativeReadOnlyParagraphCollection> TdxNativeReadOnlyParagraphCollection::Get(
    const IdxRichEditDocumentRange& ARange) const {
  // CreateNew is virtual, so the result has the same class as the collection being filtered.
  std::shared_ptr<TdxNativeReadOnlyParagraphCollection> result = CreateNew();
  const int32_t start = ARange.NormalizedStart()->ToInt();
  const int32_t end = ARange.NormalizedEnd()->ToInt();
  for (const TdxNativeParagraphPtr& item : FItems) {
    // Has to come before InnerParagraph is used: a snapshot may still hold items whose paragraph
    // is gone.
    if (!item->IsValid()) continue;
    // The range's own containment test, without making a position per paragraph.
    const int32_t pos = item->InnerParagraph()->LogPosition();
    // The start counts and the end does not. With paragraphs starting at 0, 10 and 25, the range 5
    // to 25 yields only the one at 10, and an empty range yields none.
    if (start <= pos && pos < end) result->Add(item);
  }
  return result;
}

void TdxNativeParagraphCollection::InsertItem(int32_t AIndex, TdxNativeParagraphPtr AItem) {
  // AIndex must lie between 0 and Count(). Later items move up by one, in step with the model's
  // paragraphs.
  FItems.insert(FItems.begin() + AIndex, std::move(AItem));
}

void TdxNativeParagraphCollection::RemoveItem(int32_t AIndex) {
  // Marked before it is erased, since a caller's shared pointer can keep the object alive after it
  // leaves the list.
  FItems[static_cast<size_t>(AIndex)]->SetIsValid(false);
  FItems.erase(FItems.begin() + AIndex);
}

void TdxNativeParagraphCollection::InvalidateAll() {
  for (const TdxNativeParagraphPtr& item : FItems) item->SetIsValid(false);
  FItems.clear();
}

TdxNativeParagraphPtr TdxNativeParagraphCollection::Insert(const IdxRichEditDocumentPosition& APos,
                                                           TdxRichEditInsertOptions AOptions) {
  FDocument->CheckValid();
  const TdxNativeDocumentPosition& position = FDocument->CheckDocumentPosition(APos);
  const int32_t logPosition = FDocument->NormalizeLogPosition(position.GetLogPosition());
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // Taken before the insertion, while the position still lies in the paragraph being split. For a
  // position in paragraph 3 the new item is number 4.
  const int32_t paragraphIndex = pieceTable.FindParagraphIndex(logPosition);
  TdxDocumentModel& model = *FDocument->DocumentModel();
  model.RunInUpdate([&] {
    pieceTable.InsertParagraph(logPosition);
    TdxParagraph& inserted = *pieceTable.Paragraphs()->GetItem(paragraphIndex + 1);
    // The inserted paragraph may have come out as a list member; KeepSourceFormatting takes it out
    // again within the same update.
    if (AOptions == TdxRichEditInsertOptions::KeepSourceFormatting && inserted.IsInList())
      pieceTable.RemoveNumberingFromParagraph(inserted);
  });
  // Relies on the sub-document having added the item for the new paragraph by the time the update
  // is over.
  return Items(paragraphIndex + 1);
}

TdxNativeParagraphPtr TdxNativeParagraphCollection::Append() {
  FDocument->CheckValid();
  return Insert(*FDocument->EndPosition(), TdxRichEditInsertOptions::MatchDestinationFormatting);
}

TdxNativeParagraphPtr TdxNativeParagraphCollection::Get(const IdxRichEditDocumentPosition& APos) const {
  FDocument->CheckValid();
  const TdxNativeDocumentPosition& position = FDocument->CheckDocumentPosition(APos);
  const int32_t index = FDocument->PieceTable()->FindParagraphIndex(position.GetLogPosition());
  // Direct access works here, unlike in the read-only collection, because item i is paragraph i.
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[static_cast<size_t>(index)];
}

std::shared_ptr<TdxNativeParagraphCollection> TdxNativeParagraphCollection::Get(
    const IdxRichEditDocumentRange& ARange) const {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  int32_t first = 0, last = 0;
  FDocument->GetParagraphSpan(ARange, first, last);
  auto result = std::make_shared<TdxNativeParagraphCollection>(FDocument);
  // The span includes its last paragraph. The Count() test stops the loop at the end of the list
  // should the span reach beyond it.
  for (int32_t i = first; i <= last && i < Count(); ++i) result->Add(FItems[static_cast<size_t>(i)]);
  return result;
}

void TdxNativeParagraphCollection::AddParagraphToList(const TdxNativeParagraph& AParagraph,
                                                      const std::shared_ptr<TdxNativeNumberingList>& AList,
                                                      int32_t ALevelIndex) {
  // Must precede Range(), which is null for a deleted paragraph and is dereferenced in the next
  // line.
  AParagraph.CheckValid();
  AddParagraphsToList(*AParagraph.Range(), AList, ALevelIndex);
}

void TdxNativeParagraphCollection::AddParagraphToList(const TdxNativeParagraph& AParagraph,
                                                      int32_t ANumberingListIndex, int32_t ALevelIndex) {
  FDocument->CheckValid();
  TdxNativeDocument* document = FDocument->MainDocument();
  AddParagraphToList(AParagraph, document->NumberingLists()->Items(ANumberingListIndex), ALevelIndex);
}

void TdxNativeParagraphCollection::AddParagraphsToList(const IdxRichEditDocumentRange& ARange,
                                                       const std::shared_ptr<TdxNativeNumberingList>& AList,
                                                       int32_t ALevelIndex) {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  TdxDocumentModel& model = *FDocument->DocumentModel();
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  model.RunInUpdate([&] {
    const std::shared_ptr<TdxNativeParagraphCollection> paragraphs = Get(ARange);
    TdxNativeDocument* document = FDocument->MainDocument();
    // A null list and a missing main document both give -1 and raise the same error as a list from
    // elsewhere. This is settled before the loop, so no paragraph has been touched when the
    // exception leaves.
    const int32_t listIndex =
        AList && document ? document->NumberingLists()->IndexOf(AList->InnerList()) : -1;
    if (listIndex < 0)
      throw platform::InvalidOperationException(
          platform::GetResourceString(sdxRichEditExceptionNumberingListNotInListCollection));
    for (int32_t i = 0; i < paragraphs->Count(); ++i) {
      TdxParagraph& paragraph = *paragraphs->Items(i)->InnerParagraph();
      // A paragraph leaves its present list before joining the new one. All paragraphs get
      // ALevelIndex, whatever level they had.
      if (paragraph.IsInList()) pieceTable.RemoveNumberingFromParagraph(paragraph);
      pieceTable.AddNumberingListToParagraph(paragraph, listIndex, ALevelIndex);
    }
  });
}

void TdxNativeParagraphCollection::RemoveNumberingFromParagraph(const TdxNativeParagraph& AParagraph) {
  AParagraph.CheckValid();
  RemoveNumberingFromParagraphs(*AParagraph.Range());
}

void TdxNativeParagraphCollection::RemoveNumberingFromParagraphs(const IdxRichEditDocumentRange& ARange) {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  FDocument->DocumentModel()->RunInUpdate([&] {
    const std::shared_ptr<TdxNativeParagraphCollection> paragraphs = Get(ARange);
    for (int32_t i = 0; i < paragraphs->Count(); ++i) {
      TdxParagraph& paragraph = *paragraphs->Items(i)->InnerParagraph();
      // The range may mix numbered and plain paragraphs; the plain ones are skipped.
      if (paragraph.IsInList()) pieceTable.RemoveNumberingFromParagraph(paragraph);
    }
  });
}
