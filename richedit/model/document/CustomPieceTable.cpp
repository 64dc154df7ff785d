/*
 * Translates between log positions, paragraphs and runs, and hands change reports on to the
 * content part. A position is resolved in two steps: the paragraph list is searched first, then
 * run lengths are summed inside the paragraph found. Run starts are computed on demand, so a
 * paragraph's position, length and run range must agree with the run list, or the searches miss.
 * FindRunInfo does this for both ends of a range. The section list at the end keeps a map from
 * item to index that is rebuilt only when asked for after a shift.
 */
#include "richedit/model/document/CustomPieceTable.h"

#include <algorithm>
#include <climits>

#include "platform/core/Format.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
[[noreturn]] void RaiseListIndexError(int32_t AIndex) {
  throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
}
}  // namespace

// Runs

TdxRunBase::TdxRunBase(TdxParagraphBase* AParagraph, int32_t AStartIndex, int32_t ALength)
    : FParagraph(AParagraph), FStartIndex(AStartIndex), FLength(ALength) {}

void TdxRunBase::SetParagraph(TdxParagraphBase* AValue) {
  if (AValue == FParagraph) return;
  FParagraph = AValue;
  // Cached indices were worked out under the old paragraph, so a real move drops them.
  ResetCachedIndicesCore();
}

void TdxRunBase::SetLength(int32_t AValue) {
  // Checked before the assignment, so a refused value leaves the old length. Only the run changes
  // here: the paragraph's length, which the position searches rely on, is not touched.
  if (!CanSetLength(AValue)) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", AValue);
  FLength = AValue;
}

TdxCustomPieceTable* TdxRunBase::PieceTable() const {
  return FParagraph ? FParagraph->PieceTable() : nullptr;
}

// Tries the paragraph's own run range first and the whole run list second, which still finds a run
// lying outside that range. A run without a paragraph, or in neither place, raises an error, so
// callers never see -1.
int32_t TdxRunBase::GetRunIndex() const {
  if (FParagraph) {
    const int32_t result = FParagraph->GetRunIndex(this);
    if (result >= 0) return result;
    const int32_t inList = FParagraph->PieceTable()->Runs()->IndexOf(this);
    if (inList >= 0) return inList;
  }
  TdxRichEditExceptions::RaiseInternalError();
}

// Paragraph base

bool TdxParagraphBase::IsLast() const { return Index() == FPieceTable->Paragraphs()->Count() - 1; }

int32_t TdxParagraphBase::GetRunIndex(const TdxRunBase* ARun) const {
  const TdxRunCollection& runs = *FPieceTable->Runs();
  // An unset first index of -1 becomes 0, and the last index is cut to the list. With no runs, or
  // a last index of -1, the range is empty and the answer is -1.
  const int32_t first = std::max(FirstRunIndex(), 0);
  const int32_t last = std::min(LastRunIndex(), runs.Count() - 1);
  if (first > last) return -1;
  // Outward from the run found last (from the paragraph's end before any): asked in order, with
  // runs left out between (a writer asks only for the field marks), each search costs the runs
  // passed since the one before.
  const int32_t hint = FRunIndexHint.load(std::memory_order_relaxed);
  // The hint may be stale after edits. Outside the range it is ignored; inside, it only decides
  // where the search starts, because each candidate is compared with the run itself. That is also
  // why relaxed atomic access is enough.
  const int32_t from = hint >= first && hint <= last ? hint : last;
  const auto found = [&](int32_t AIndex) {
    if (runs.GetItem(AIndex) != ARun) return false;
    FRunIndexHint.store(AIndex, std::memory_order_relaxed);
    return true;
  };
  // With a range of 2 to 9 and a hint of 5 the order is 5, 4, 6, 3, 7, 2, 8, 9: once one side is
  // used up, the other goes on alone.
  for (int32_t after = from, before = from - 1; after <= last || before >= first; ++after, --before) {
    if (after <= last && found(after)) return after;
    if (before >= first && found(before)) return before;
  }
  return -1;
}

// Piece table

TdxCustomPieceTable::TdxCustomPieceTable(TdxCustomDocumentModel* ADocumentModel,
                                         TdxContentTypeBase* AContentType)
    : FContentType(AContentType), FDocumentModel(ADocumentModel) {}

TdxCustomPieceTable::~TdxCustomPieceTable() {
  // Runs point to their paragraphs, so they are freed while the paragraphs still exist.
  FRuns.reset();
  FParagraphs.reset();
}

// Must have run before Clear or any search, which use both lists without a check.
void TdxCustomPieceTable::InitializeCollections() {
  FRuns = CreateRunCollection();
  FParagraphs = CreateParagraphCollection();
}

bool TdxCustomPieceTable::IsMain() const { return FContentType && FContentType->IsMain(); }

void TdxCustomPieceTable::Clear() {
  FParagraphs->Clear();
  FRuns->Clear();
}

// The content part passes the report to its document model together with its piece table. Unlike
// IsMain, this call and the forwarding ones below require a content part.
void TdxCustomPieceTable::ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex,
                                       int32_t AEndRunIndex) {
  FContentType->ApplyChanges(AChangeType, AStartRunIndex, AEndRunIndex);
}

void TdxCustomPieceTable::ApplyChangesCore(const TdxDocumentModelChangeActions& AActions,
                                           int32_t AStartRunIndex, int32_t AEndRunIndex) {
  FContentType->ApplyChangesCore(AActions, AStartRunIndex, AEndRunIndex);
}

void TdxCustomPieceTable::ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                                                 TdxSectionPropertyModifierBase& AModifier) {
  FContentType->ApplySectionFormatting(ALogPositionStart, ALength, AModifier);
}

int32_t TdxCustomPieceTable::LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const {
  return FContentType->LookupSectionIndexByParagraphIndex(AParagraphIndex);
}

int32_t TdxCustomPieceTable::FindParagraphIndexCore(int32_t ALogPosition) const {
  return FParagraphs->SearchByLogPosition(ALogPosition);
}

int32_t TdxCustomPieceTable::FindParagraphIndex(int32_t ALogPosition, bool) const {
  const int32_t result = FindParagraphIndexCore(ALogPosition);
  if (result >= 0) return result;
  // A miss comes back as a complement. With 3 paragraphs, ~3 means past the last one and gives
  // index 2; any other miss, such as a position before the first paragraph, raises the error.
  if (result == ~FParagraphs->Count()) return FParagraphs->Count() - 1;
  TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
}

// Returns the start of the run that holds the position and puts its index in ARunIndex; both are
// -1 when the position lies outside the paragraph's runs.
int32_t TdxCustomPieceTable::FindRunStartLogPosition(const TdxParagraphBase* AParagraph, int32_t ALogPosition,
                                                     int32_t& ARunIndex) const {
  // The paragraph's end position counts as the start of its last run, so no lengths need summing.
  if (ALogPosition == AParagraph->EndLogPosition()) {
    ARunIndex = AParagraph->LastRunIndex();
    return ALogPosition;
  }
  int32_t start = AParagraph->LogPosition();
  const int32_t first = AParagraph->FirstRunIndex();
  const int32_t last = AParagraph->LastRunIndex();
  // A paragraph of many runs is mostly edited at its end (a reader appending, anchors piling up
  // where boxes were taken out of the text): a position in its second half is sought from the
  // end, so that appending costs as much in a paragraph of ten thousand runs as in one of ten.
  if (ALogPosition - start > AParagraph->Length() / 2) {
    // Take a paragraph at 100 with runs of 3, 6 and 1. Position 107 is 7 in, more than half of 10,
    // so the walk starts at 110: the last run covers only 109, the one before it 103 to 108, and
    // 103 is returned.
    int32_t end = start + AParagraph->Length();
    for (int32_t i = last; i >= first; --i) {
      const int32_t runStart = end - FRuns->GetItem(i)->Length();
      if (runStart <= ALogPosition && ALogPosition < end) {
        ARunIndex = i;
        return runStart;
      }
      end = runStart;
    }
    ARunIndex = -1;
    return -1;
  }
  for (int32_t i = first; i <= last; ++i) {
    const int32_t length = FRuns->GetItem(i)->Length();
    // The end is exclusive, so a run of length zero never matches, here or in the backward walk.
    if (start <= ALogPosition && ALogPosition < start + length) {
      ARunIndex = i;
      return start;
    }
    start += length;
  }
  ARunIndex = -1;
  return -1;
}

int32_t TdxCustomPieceTable::GetRunLogPosition(int32_t ARunIndex) const {
  const TdxParagraphBase* paragraph = FRuns->GetItem(ARunIndex)->Paragraph();
  const int32_t first = paragraph->FirstRunIndex();
  const int32_t last = paragraph->LastRunIndex();
  // From the nearer end, as FindRunStartLogPosition seeks.
  if (ARunIndex - first > last - ARunIndex && last < FRuns->Count()) {
    // Takes the lengths of the wanted run and those after it from the paragraph's end: with runs
    // of 3, 6 and 1 at 100, the last starts at 110 - 1 = 109. When the paragraph's last index lies
    // beyond the run list, the count goes from the front instead.
    int32_t result = paragraph->LogPosition() + paragraph->Length();
    for (int32_t i = last; i >= ARunIndex; --i) result -= FRuns->GetItem(i)->Length();
    return result;
  }
  int32_t result = paragraph->LogPosition();
  for (int32_t i = first; i < ARunIndex; ++i) result += FRuns->GetItem(i)->Length();
  return result;
}

// For callers that hold the run but not its index. A run not found in its paragraph's range raises
// nothing: the result is then the position just after the last run passed.
int32_t TdxCustomPieceTable::GetRunLogPosition(const TdxRunBase* ARun) const {
  const TdxParagraphBase* paragraph = ARun->Paragraph();
  int32_t result = paragraph->LogPosition();
  const int32_t last = std::min(paragraph->LastRunIndex(), FRuns->Count() - 1);
  for (int32_t i = paragraph->FirstRunIndex(); i <= last; ++i) {
    const TdxRunBase* run = FRuns->GetItem(i);
    if (run == ARun) return result;
    result += run->Length();
  }
  return result;
}

// Unlike TdxRunBase::GetRunIndex, this neither searches beyond the paragraph nor raises: an unset
// or outdated run range gives the caller's default.
int32_t TdxCustomPieceTable::CalculateRunIndex(const TdxRunBase* ARun,
                                               int32_t ADefaultResultWhenNotFound) const {
  const TdxParagraphBase* paragraph = ARun->Paragraph();
  const int32_t first = paragraph->FirstRunIndex();
  if (first == -1 || first > FRuns->Count() - 1) return ADefaultResultWhenNotFound;
  const int32_t last = std::min(paragraph->LastRunIndex(), FRuns->Count() - 1);
  for (int32_t i = first; i <= last; ++i)
    if (FRuns->GetItem(i) == ARun) return i;
  return ADefaultResultWhenNotFound;
}

std::unique_ptr<TdxRunInfo> TdxCustomPieceTable::FindRunInfo(int32_t ALogPositionStart,
                                                             int32_t ALength) const {
  auto result = std::make_unique<TdxRunInfo>(const_cast<TdxCustomPieceTable*>(this));
  CalculateRunInfoStart(ALogPositionStart, *result);
  // In 64 bits: a length near the maximal integer must not wrap. A range that reaches past the
  // document ends at its end, so that a walk from start to end stays inside the runs.
  const int64_t end = static_cast<int64_t>(ALogPositionStart) + ALength - 1;
  // The end is inclusive: start 5 and length 3 give 7, while length 0 gives 4, one before the
  // start. Start 5 with length 2147483647 makes 2147483651, which is cut to the document's end
  // before narrowing.
  CalculateRunInfoEnd(static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, DocumentEndLogPosition())),
                      *result);
  return result;
}

void TdxCustomPieceTable::CalculateRunInfoPosition(int32_t ALogPosition,
                                                   TdxDocumentModelPosition& APosition) const {
  // The position is stored as asked, but paragraph and run are sought for the clipped one: in a
  // document ending at 40, position 45 keeps 45 and gets the paragraph, run and run start of 40.
  APosition.SetLogPosition(ALogPosition);
  const int32_t clipped = std::min(ALogPosition, DocumentEndLogPosition());
  const int32_t paragraphIndex = FindParagraphIndex(clipped);
  APosition.SetParagraphIndex(paragraphIndex);
  int32_t runIndex = -1;
  APosition.SetRunStartLogPosition(
      FindRunStartLogPosition(FParagraphs->GetItemBase(paragraphIndex), clipped, runIndex));
  // Has to follow the search above, which is what fills runIndex.
  APosition.SetRunIndex(runIndex);
}

void TdxCustomPieceTable::CalculateRunInfoStart(int32_t ALogPosition, TdxRunInfo& AResult) const {
  CalculateRunInfoPosition(ALogPosition, AResult.Start());
}

void TdxCustomPieceTable::CalculateRunInfoEnd(int32_t ALogPosition, TdxRunInfo& AResult) const {
  CalculateRunInfoPosition(ALogPosition, AResult.End());
}

// Sections

TdxCustomSection* TdxCustomSectionCollection::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
  return FItems[static_cast<size_t>(AIndex)].get();
}

int32_t TdxCustomSectionCollection::Add(std::unique_ptr<TdxCustomSection> AItem) {
  // Appending shifts no other item, so a valid map stays valid with one more entry. The pointer
  // and the count are read before the move and the push change them.
  if (FIndicesValid) FIndices[AItem.get()] = Count();
  FItems.push_back(std::move(AItem));
  return Count() - 1;
}

void TdxCustomSectionCollection::Insert(int32_t AIndex, std::unique_ptr<TdxCustomSection> AItem) {
  if (AIndex < 0 || AIndex > Count()) RaiseListIndexError(AIndex);
  // Inserting at 1 among 3 sections moves the old 1 and 2 to 2 and 3, so the map goes stale;
  // inserting at the end keeps it.
  if (AIndex < Count()) FIndicesValid = false;
  if (FIndicesValid) FIndices[AItem.get()] = AIndex;
  FItems.insert(FItems.begin() + AIndex, std::move(AItem));
}

// Ownership passes to the caller.
std::unique_ptr<TdxCustomSection> TdxCustomSectionCollection::Extract(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
  std::unique_ptr<TdxCustomSection> result = std::move(FItems[static_cast<size_t>(AIndex)]);
  FItems.erase(FItems.begin() + AIndex);
  FIndices.erase(result.get());
  // Count is already one lower here, so taking out the last section leaves the map valid, and any
  // earlier one marks it stale.
  if (AIndex < Count()) FIndicesValid = false;
  return result;
}

// Although const, this may rebuild the whole map, once after a shift; lookups then cost no walk
// until the next one. A section not in the list gives -1.
int32_t TdxCustomSectionCollection::IndexOf(const TdxCustomSection* AItem) const {
  if (!FIndicesValid) {
    FIndices.clear();
    FIndices.reserve(FItems.size());
    for (int32_t i = 0; i < Count(); ++i) FIndices[FItems[static_cast<size_t>(i)].get()] = i;
    FIndicesValid = true;
  }
  const auto found = FIndices.find(AItem);
  return found == FIndices.end() ? -1 : found->second;
}

void TdxCustomSectionCollection::Clear() {
  FItems.clear();
  FIndices.clear();
  // An empty map is right for an empty list, so Add can keep it up to date from here.
  FIndicesValid = true;
}
