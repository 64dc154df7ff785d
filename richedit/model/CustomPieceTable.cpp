#include "richedit/model/CustomPieceTable.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "platform/core/Format.h"
#include "richedit/model/ContentTypeBase.h"
#include "richedit/model/CustomDocumentModel.h"
#include "richedit/model/DocumentModelPosition.h"
#include "richedit/model/utils/Exceptions.h"

namespace {
[[noreturn]] void RaiseListIndexError(int32_t AIndex) {
  throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
}
}  // namespace

// Run list

void TdxRunCollection::CheckIndex(int32_t AIndex, int32_t ACount) {
  if (AIndex < 0 || AIndex >= ACount) RaiseListIndexError(AIndex);
}

void TdxRunCollection::GrowAt(int32_t AIndex) {
  // Grown by half again (at least 16 slots), with the new gap made at once where it is wanted.
  const size_t capacity = FItems.size();
  const size_t grown = std::max<size_t>(16, capacity + capacity / 2);
  if (grown > static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
  std::vector<TdxRunBase*> items(grown, nullptr);
  const auto head = static_cast<std::ptrdiff_t>(AIndex);
  const auto tail = static_cast<std::ptrdiff_t>(FCount - AIndex);
  // With the gap used up, run i sits in slot i.
  std::copy(FItems.begin(), FItems.begin() + head, items.begin());
  std::copy(FItems.begin() + head, FItems.begin() + head + tail, items.end() - tail);
  FItems.swap(items);
  FGapStart = AIndex;
  FGapLength = static_cast<int32_t>(grown) - FCount;
}

void TdxRunCollection::MoveGapTo(int32_t AIndex) {
  if (FGapLength == 0) {
    FGapStart = AIndex;  // an empty gap can stand anywhere
    return;
  }
  TdxRunBase** data = FItems.data();
  if (AIndex < FGapStart) {
    // The runs between the new and the old gap start move behind the gap.
    std::memmove(data + AIndex + FGapLength, data + AIndex,
                 static_cast<size_t>(FGapStart - AIndex) * sizeof(TdxRunBase*));
  } else if (AIndex > FGapStart) {
    std::memmove(data + FGapStart, data + FGapStart + FGapLength,
                 static_cast<size_t>(AIndex - FGapStart) * sizeof(TdxRunBase*));
  }
  FGapStart = AIndex;
}

void TdxRunCollection::SetItem(int32_t AIndex, std::unique_ptr<TdxRunBase> AValue) {
  CheckIndex(AIndex, FCount);
  TdxRunBase*& slot = FItems[SlotIndex(AIndex)];
  if (slot == AValue.get()) {
    (void)AValue.release();
    return;
  }
  std::unique_ptr<TdxRunBase> old(slot);
  slot = AValue.release();
}

void TdxRunCollection::Insert(int32_t AIndex, std::unique_ptr<TdxRunBase> AItem) {
  CheckIndex(AIndex, FCount + 1);
  if (FGapLength == 0)
    GrowAt(AIndex);  // may throw: AItem still owns the run then
  else
    MoveGapTo(AIndex);
  FItems[static_cast<size_t>(FGapStart)] = AItem.release();
  ++FGapStart;
  --FGapLength;
  ++FCount;
}

std::unique_ptr<TdxRunBase> TdxRunCollection::Extract(int32_t AIndex) {
  CheckIndex(AIndex, FCount);
  // Taken from just behind the gap, which then grows over its slot; no allocation.
  MoveGapTo(AIndex);
  std::unique_ptr<TdxRunBase> result(FItems[static_cast<size_t>(FGapStart + FGapLength)]);
  ++FGapLength;
  --FCount;
  return result;
}

void TdxRunCollection::Clear() {
  std::vector<TdxRunBase*> items;
  items.swap(FItems);
  const auto gapStart = static_cast<size_t>(FGapStart);
  const auto gapEnd = static_cast<size_t>(FGapStart + FGapLength);
  FGapStart = 0;
  FGapLength = 0;
  FCount = 0;
  // The gap's slots may still hold runs moved out of them: only the slots around it own a run.
  for (size_t i = 0; i < items.size(); ++i)
    if (i < gapStart || i >= gapEnd) delete items[i];
}

int32_t TdxRunCollection::IndexOf(const TdxRunBase* AItem) const {
  for (int32_t i = FCount - 1; i >= 0; --i)
    if (Slot(i) == AItem) return i;
  return -1;
}

// Runs

TdxRunBase::TdxRunBase(TdxParagraphBase* AParagraph, int32_t AStartIndex, int32_t ALength)
    : FParagraph(AParagraph), FStartIndex(AStartIndex), FLength(ALength) {}

void TdxRunBase::SetParagraph(TdxParagraphBase* AValue) {
  if (AValue == FParagraph) return;
  FParagraph = AValue;
  ResetCachedIndicesCore();
}

void TdxRunBase::SetLength(int32_t AValue) {
  if (!CanSetLength(AValue)) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"length", AValue);
  FLength = AValue;
}

TdxCustomPieceTable* TdxRunBase::PieceTable() const {
  return FParagraph ? FParagraph->PieceTable() : nullptr;
}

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
  const int32_t first = FirstRunIndex();
  const int32_t last = std::min(LastRunIndex(), runs.Count() - 1);
  for (int32_t i = last; i >= first && i >= 0; --i)
    if (runs.GetItem(i) == ARun) return i;
  return -1;
}

// Piece table

TdxCustomPieceTable::TdxCustomPieceTable(TdxCustomDocumentModel* ADocumentModel,
                                         TdxContentTypeBase* AContentType)
    : FContentType(AContentType), FDocumentModel(ADocumentModel) {}

TdxCustomPieceTable::~TdxCustomPieceTable() {
  FRuns.reset();
  FParagraphs.reset();
}

void TdxCustomPieceTable::InitializeCollections() {
  FRuns = CreateRunCollection();
  FParagraphs = CreateParagraphCollection();
}

bool TdxCustomPieceTable::IsMain() const { return FContentType && FContentType->IsMain(); }

void TdxCustomPieceTable::Clear() {
  FParagraphs->Clear();
  FRuns->Clear();
}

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
  if (result == ~FParagraphs->Count()) return FParagraphs->Count() - 1;
  TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", ALogPosition);
}

int32_t TdxCustomPieceTable::FindRunStartLogPosition(const TdxParagraphBase* AParagraph, int32_t ALogPosition,
                                                     int32_t& ARunIndex) const {
  if (ALogPosition == AParagraph->EndLogPosition()) {
    ARunIndex = AParagraph->LastRunIndex();
    return ALogPosition;
  }
  int32_t start = AParagraph->LogPosition();
  const int32_t last = AParagraph->LastRunIndex();
  for (int32_t i = AParagraph->FirstRunIndex(); i <= last; ++i) {
    const int32_t length = FRuns->GetItem(i)->Length();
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
  int32_t result = paragraph->LogPosition();
  for (int32_t i = paragraph->FirstRunIndex(); i < ARunIndex; ++i) result += FRuns->GetItem(i)->Length();
  return result;
}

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
  // In 64 bits, kept to the 32-bit range: a length near the maximal integer must not wrap. The
  // end's paragraph and run are clipped to the document anyway.
  const int64_t end = static_cast<int64_t>(ALogPositionStart) + ALength - 1;
  CalculateRunInfoEnd(static_cast<int32_t>(std::clamp<int64_t>(end, INT32_MIN, INT32_MAX)), *result);
  return result;
}

void TdxCustomPieceTable::CalculateRunInfoPosition(int32_t ALogPosition,
                                                   TdxDocumentModelPosition& APosition) const {
  APosition.SetLogPosition(ALogPosition);
  const int32_t clipped = std::min(ALogPosition, DocumentEndLogPosition());
  const int32_t paragraphIndex = FindParagraphIndex(clipped);
  APosition.SetParagraphIndex(paragraphIndex);
  int32_t runIndex = -1;
  APosition.SetRunStartLogPosition(
      FindRunStartLogPosition(FParagraphs->GetItemBase(paragraphIndex), clipped, runIndex));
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
  FItems.push_back(std::move(AItem));
  return Count() - 1;
}

void TdxCustomSectionCollection::Insert(int32_t AIndex, std::unique_ptr<TdxCustomSection> AItem) {
  if (AIndex < 0 || AIndex > Count()) RaiseListIndexError(AIndex);
  FItems.insert(FItems.begin() + AIndex, std::move(AItem));
}

std::unique_ptr<TdxCustomSection> TdxCustomSectionCollection::Extract(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) RaiseListIndexError(AIndex);
  std::unique_ptr<TdxCustomSection> result = std::move(FItems[static_cast<size_t>(AIndex)]);
  FItems.erase(FItems.begin() + AIndex);
  return result;
}

int32_t TdxCustomSectionCollection::IndexOf(const TdxCustomSection* AItem) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == AItem) return i;
  return -1;
}
