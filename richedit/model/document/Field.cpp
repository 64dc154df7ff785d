#include "richedit/model/document/Field.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/Format.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Run intervals

bool TdxFieldRunInterval::Contains(const TdxField& AField) const {
  return AField.FirstRunIndex() >= Start() && AField.LastRunIndex() <= End();
}

String TdxFieldRunInterval::GetText(const TdxSimplePieceTable& APieceTable) const {
  String result;
  for (int32_t i = Start(); i <= End(); ++i) result += APieceTable.GetRunPlainText(i);
  return result;
}

void TdxFieldRunInterval::Changed() {
  if (FOwner && FOwner->FCollection) FOwner->FCollection->FieldBoundsChanged(*FOwner);
}

void TdxFieldRunInterval::CopyFrom(const TdxFieldRunInterval& ASource) {
  const int32_t start = ASource.Start();
  const int32_t end = ASource.End();
  Settle();
  FStart = start;
  FEnd = end;
  Changed();
}

void TdxFieldRunInterval::SetInterval(int32_t AStart, int32_t AEnd) {
  if (AStart < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"start", AStart);
  if (AEnd < 0 || AEnd < AStart) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"end", AEnd);
  Settle();
  FStart = AStart;
  FEnd = AEnd;
  Changed();
}

void TdxFieldRunInterval::ShiftRunIndex(int32_t AOffset) {
  Settle();
  if (static_cast<int64_t>(FStart) + AOffset < 0)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", AOffset);
  FStart += AOffset;
  FEnd += AOffset;
  Changed();
}

void TdxFieldRunInterval::ShiftEndRunIndex(int32_t AOffset) {
  Settle();
  if (static_cast<int64_t>(FEnd) + AOffset < FStart)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"offset", AOffset);
  FEnd += AOffset;
  Changed();
}

// Field

TdxField::TdxField(TdxCustomPieceTable* APieceTable, int32_t AIndex)
    : FPieceTable(APieceTable), FIndex(AIndex) {
  FCode.FOwner = this;
  FResult.FOwner = this;
}

TdxField::~TdxField() = default;

TdxCustomDocumentModel* TdxField::DocumentModel() const {
  return FPieceTable ? FPieceTable->DocumentModel() : nullptr;
}

void TdxField::SetDisableUpdate(bool AValue) {
  if (AValue == FDisableUpdate) return;
  if (Index() < 0 || !FPieceTable) {
    FDisableUpdate = AValue;
    return;
  }
  TdxCustomDocumentModel* model = DocumentModel();
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(FPieceTable);
  model->RunInUpdate([&] {
    model->AddAndExecuteHistoryItem(
        std::make_unique<TdxDisableUpdateChangedHistoryItem>(pieceTable, Index()));
  });
}

TdxField* TdxField::GetTopLevelParent() {
  TdxField* result = this;
  while (result->FParent) result = result->FParent;
  return result;
}

int32_t TdxField::GetResultLength(const TdxSimplePieceTable& APieceTable) const {
  const int32_t start = FResult.Start();
  const int32_t end = FResult.End();
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  // A result over several paragraphs is measured by the log positions of its bounds, which cost
  // the runs of those two paragraphs only: fields left open over thousands of paragraphs each
  // hold all the fields after them, and walking every result run by run made a load quadratic.
  if (runs.GetItem(start)->Paragraph() != runs.GetItem(end)->Paragraph())
    return APieceTable.GetRunLogPosition(end) - APieceTable.GetRunLogPosition(start);
  int64_t result = 0;
  for (int32_t i = start; i < end; ++i) result += runs.GetItem(i)->Length();
  return static_cast<int32_t>(result);
}

void TdxField::CopyFrom(const TdxField& ASource) {
  FCode.CopyFrom(ASource.FCode);
  FResult.CopyFrom(ASource.FResult);
  FBitProperties = ASource.FBitProperties;
  FDisableUpdate = ASource.FDisableUpdate;
  FHideByParent = ASource.FHideByParent;
}

const TdxFieldRunInterval* TdxField::PartHidingField() const {
  const uint64_t generation = FCollection ? FCollection->FNestingGeneration : 0;
  // Up to the outermost field or the first one whose answer holds, then down again, each field's
  // answer made from its parent's: a part hiding the parent is wider than any part of the parent.
  std::vector<const TdxField*> chain;
  for (const TdxField* field = this; field->FParent != nullptr; field = field->FParent) {
    if (generation != 0 && field->FHidingGeneration == generation) break;
    chain.push_back(field);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const TdxField& field = **it;
    const TdxField& parent = *field.FParent;
    const TdxFieldRunInterval* hiding = parent.FParent != nullptr ? parent.FHidingPart : nullptr;
    if (hiding == nullptr) {
      const bool codeView = parent.IsCodeView();
      if (!(codeView ? parent.FCode : parent.FResult).Contains(field))
        hiding = codeView ? &parent.FResult : &parent.FCode;
    }
    field.FHidingPart = hiding;
    field.FHidingGeneration = generation;
  }
  return FParent == nullptr ? nullptr : FHidingPart;
}

std::unique_ptr<TdxField> TdxField::CloneToNewPieceTable(TdxCustomPieceTable* APieceTable) const {
  auto result = std::make_unique<TdxField>(APieceTable, -1);
  result->CopyFrom(*this);
  return result;
}

String TdxField::ToString() const {
  return platform::Format(u"Field %d [%d..%d, %d..%d]",
                          {Index(), FCode.Start(), FCode.End(), FResult.Start(), FResult.End()});
}

// Collection

namespace {
constexpr int64_t kNoStart = std::numeric_limits<int64_t>::max() / 4;

// How the bounds of fields move for runs inserted or removed at a run index; Mixed: not every
// field of a group moves the same way.
enum class TFieldShiftWay : uint8_t { Whole, KeepStart, EndOnly, Mixed };

// The least and greatest of each bound over a group of fields (one field: its own bounds twice).
struct TFieldBoundSpans {
  int64_t LeastStart, GreatestStart;
  int64_t LeastCodeEnd, GreatestCodeEnd;
  int64_t LeastResultStart, GreatestResultStart;
  int64_t LeastResultEnd, GreatestResultEnd;
};

TFieldBoundSpans OneFieldSpans(int64_t ACodeStart, int64_t ACodeEnd, int64_t AResultStart,
                               int64_t AResultEnd) {
  return {ACodeStart, ACodeStart, ACodeEnd, ACodeEnd, AResultStart, AResultStart, AResultEnd, AResultEnd};
}

// The edit rule of fields, in one place: a field whose code holds the run (starts before it, ends
// at or after it) keeps its start, and its code end, result and all behind them move; else one
// whose result holds the run keeps all but its end; else the field moves whole. A group gets a
// way only when each of its fields, asked alone, would get that way; one field always gets one.
TFieldShiftWay FieldShiftWay(const TFieldBoundSpans& ASpans, int64_t ARun) {
  if (ASpans.GreatestStart < ARun && ASpans.LeastCodeEnd >= ARun) return TFieldShiftWay::KeepStart;
  if (ASpans.LeastStart < ARun && ASpans.GreatestCodeEnd >= ARun) return TFieldShiftWay::Mixed;
  // No code of the group holds the run.
  if (ASpans.GreatestResultStart <= ARun && ASpans.LeastResultEnd >= ARun) return TFieldShiftWay::EndOnly;
  if (ASpans.LeastResultStart > ARun || ASpans.GreatestResultEnd < ARun) return TFieldShiftWay::Whole;
  return TFieldShiftWay::Mixed;
}

// What each bound of a field moving AWay gains for ADelta runs: ADelta for every bound, Start more
// for the code start, Middle more for the code end and the result start (as the tree notes them).
struct TFieldShiftDeltas {
  int64_t All, Start, Middle;
};

TFieldShiftDeltas FieldShiftDeltas(TFieldShiftWay AWay, int64_t ADelta) {
  switch (AWay) {
    case TFieldShiftWay::KeepStart:
      return {ADelta, -ADelta, 0};
    case TFieldShiftWay::EndOnly:
      return {ADelta, -ADelta, -ADelta};
    default:
      return {ADelta, 0, 0};
  }
}

// Heap priorities of the tree's nodes: a fixed sequence, so that a document built by the same
// edits has the same tree (and a failing test the same path).
uint32_t NextPriority(uint64_t& ASeed) {
  uint64_t z = (ASeed += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}
}  // namespace

TdxFieldCollectionBase::TdxFieldCollectionBase(TdxCustomPieceTable*) {}

// The tree

int64_t TdxFieldCollectionBase::LeastStartOf(const TdxField* ANode) {
  return ANode ? ANode->FTreeLeastStart : kNoStart;
}

void TdxFieldCollectionBase::NoteShift(const TdxField* ANode, int64_t ADelta, int64_t AStartDelta,
                                       int64_t AMiddleDelta) const {
  if (!ANode || (ADelta == 0 && AStartDelta == 0 && AMiddleDelta == 0)) return;
  const bool held = HoldsShift(*ANode);
  ANode->FTreeShift += ADelta;
  ANode->FTreeStartShift += AStartDelta;
  ANode->FTreeMiddleShift += AMiddleDelta;
  const int64_t start = ADelta + AStartDelta;
  const int64_t middle = ADelta + AMiddleDelta;
  ANode->FTreeLeastStart += start;
  ANode->FTreeGreatestStart += start;
  ANode->FTreeLeastCodeEnd += middle;
  ANode->FTreeGreatestCodeEnd += middle;
  ANode->FTreeLeastResultStart += middle;
  ANode->FTreeGreatestResultStart += middle;
  ANode->FTreeLeastResultEnd += ADelta;
  FShiftedNodes += (HoldsShift(*ANode) ? 1 : 0) - (held ? 1 : 0);
}

void TdxFieldCollectionBase::MoveBounds(const TdxField& ANode, int64_t ADelta, int64_t AStartDelta,
                                        int64_t AMiddleDelta) {
  const auto middle = static_cast<int32_t>(ADelta + AMiddleDelta);
  ANode.FCode.FStart += static_cast<int32_t>(ADelta + AStartDelta);
  ANode.FCode.FEnd += middle;
  ANode.FResult.FStart += middle;
  ANode.FResult.FEnd += static_cast<int32_t>(ADelta);
}

void TdxFieldCollectionBase::PassDown(const TdxField& ANode) const {
  if (!HoldsShift(ANode)) return;
  const int64_t shift = ANode.FTreeShift;
  const int64_t startShift = ANode.FTreeStartShift;
  const int64_t middleShift = ANode.FTreeMiddleShift;
  MoveBounds(ANode, shift, startShift, middleShift);
  NoteShift(ANode.FTreeLeft, shift, startShift, middleShift);
  NoteShift(ANode.FTreeRight, shift, startShift, middleShift);
  ANode.FTreeShift = 0;
  ANode.FTreeStartShift = 0;
  ANode.FTreeMiddleShift = 0;
  --FShiftedNodes;
}

void TdxFieldCollectionBase::PassDownFromRoot(const TdxField& ANode) const {
  if (ANode.FTreeUp) PassDownFromRoot(*ANode.FTreeUp);
  PassDown(ANode);
  ANode.FSettledGeneration = FShiftGeneration;  // nothing is noted above it any more
}

void TdxFieldCollectionBase::SettleSubtree(const TdxField* ANode) const {
  if (!ANode) return;
  PassDown(*ANode);
  ANode->FSettledGeneration = FShiftGeneration;
  SettleSubtree(ANode->FTreeLeft);
  SettleSubtree(ANode->FTreeRight);
}

void TdxFieldCollectionBase::Recount(TdxField& ANode) {
  const TdxField* left = ANode.FTreeLeft;
  const TdxField* right = ANode.FTreeRight;
  ANode.FTreeSize = 1 + SizeOf(left) + SizeOf(right);
  // The node's own bound and its children's extremes, all below the node's noted shift.
  const auto least = [&](int32_t AOwn, int64_t TdxField::*AExtreme) {
    return std::min(
        {static_cast<int64_t>(AOwn), left ? left->*AExtreme : kNoStart, right ? right->*AExtreme : kNoStart});
  };
  const auto greatest = [&](int32_t AOwn, int64_t TdxField::*AExtreme) {
    return std::max({static_cast<int64_t>(AOwn), left ? left->*AExtreme : -kNoStart,
                     right ? right->*AExtreme : -kNoStart});
  };
  const int64_t start = ANode.FTreeShift + ANode.FTreeStartShift;
  const int64_t middle = ANode.FTreeShift + ANode.FTreeMiddleShift;
  ANode.FTreeLeastStart = start + least(ANode.FCode.FStart, &TdxField::FTreeLeastStart);
  ANode.FTreeGreatestStart = start + greatest(ANode.FCode.FStart, &TdxField::FTreeGreatestStart);
  ANode.FTreeLeastCodeEnd = middle + least(ANode.FCode.FEnd, &TdxField::FTreeLeastCodeEnd);
  ANode.FTreeGreatestCodeEnd = middle + greatest(ANode.FCode.FEnd, &TdxField::FTreeGreatestCodeEnd);
  ANode.FTreeLeastResultStart = middle + least(ANode.FResult.FStart, &TdxField::FTreeLeastResultStart);
  ANode.FTreeGreatestResultStart =
      middle + greatest(ANode.FResult.FStart, &TdxField::FTreeGreatestResultStart);
  ANode.FTreeLeastResultEnd = ANode.FTreeShift + least(ANode.FResult.FEnd, &TdxField::FTreeLeastResultEnd);
}

void TdxFieldCollectionBase::RecountUpwards(TdxField* ANode) {
  for (; ANode; ANode = ANode->FTreeUp) Recount(*ANode);
}

void TdxFieldCollectionBase::RecountSubtree(TdxField* ANode) {
  if (!ANode) return;
  RecountSubtree(ANode->FTreeLeft);
  RecountSubtree(ANode->FTreeRight);
  Recount(*ANode);
}

// Every node whose children change passes its noted shift down first: a node then never comes
// to stand above a field while holding a shift that field did not take part in.
void TdxFieldCollectionBase::Split(TdxField* ANode, int32_t ACount, TdxField*& ALeft, TdxField*& ARight) {
  if (!ANode) {
    ALeft = ARight = nullptr;
    return;
  }
  PassDown(*ANode);
  const int32_t left = SizeOf(ANode->FTreeLeft);
  if (ACount <= left) {
    TdxField* rest = nullptr;
    Split(ANode->FTreeLeft, ACount, ALeft, rest);
    ANode->FTreeLeft = rest;
    if (rest) rest->FTreeUp = ANode;
    ARight = ANode;
  } else {
    TdxField* rest = nullptr;
    Split(ANode->FTreeRight, ACount - left - 1, rest, ARight);
    ANode->FTreeRight = rest;
    if (rest) rest->FTreeUp = ANode;
    ALeft = ANode;
  }
  Recount(*ANode);
  if (ALeft) ALeft->FTreeUp = nullptr;
  if (ARight) ARight->FTreeUp = nullptr;
}

TdxField* TdxFieldCollectionBase::Merge(TdxField* ALeft, TdxField* ARight) {
  if (!ALeft) return ARight;
  if (!ARight) return ALeft;
  if (ALeft->FTreePriority > ARight->FTreePriority) {
    PassDown(*ALeft);
    TdxField* right = Merge(ALeft->FTreeRight, ARight);
    ALeft->FTreeRight = right;
    right->FTreeUp = ALeft;
    Recount(*ALeft);
    return ALeft;
  }
  PassDown(*ARight);
  TdxField* left = Merge(ALeft, ARight->FTreeLeft);
  ARight->FTreeLeft = left;
  left->FTreeUp = ARight;
  Recount(*ARight);
  return ARight;
}

void TdxFieldCollectionBase::Adopt(TdxField* AItem, int32_t AIndex) {
  ++FOrderGeneration;
  ++FNestingGeneration;
  if (!AItem) return;
  AItem->FCollection = this;
  AItem->FHidingGeneration = 0;  // what it kept from another collection holds nothing here
  AItem->FTreeLeft = AItem->FTreeRight = AItem->FTreeUp = nullptr;
  AItem->FTreeShift = 0;
  AItem->FTreeStartShift = 0;
  AItem->FTreeMiddleShift = 0;
  AItem->FTreePriority = NextPriority(FPrioritySeed);
  AItem->FSettledGeneration = FShiftGeneration;
  Recount(*AItem);
  TdxField* left = nullptr;
  TdxField* right = nullptr;
  Split(FRoot, AIndex, left, right);
  FRoot = Merge(Merge(left, AItem), right);
  FRoot->FTreeUp = nullptr;
}

void TdxFieldCollectionBase::Release(TdxField* AItem) {
  ++FOrderGeneration;
  ++FNestingGeneration;
  if (!AItem || AItem->FCollection != this) return;
  PassDownFromRoot(*AItem);
  const int32_t index = IndexOfMember(*AItem);
  TdxField* parent = AItem->FTreeUp;
  TdxField* joined = Merge(AItem->FTreeLeft, AItem->FTreeRight);
  if (joined) joined->FTreeUp = parent;
  if (!parent)
    FRoot = joined;
  else if (parent->FTreeLeft == AItem)
    parent->FTreeLeft = joined;
  else
    parent->FTreeRight = joined;
  RecountUpwards(parent);
  AItem->FIndex = index;  // the index it had, as a field let go always kept
  AItem->FCollection = nullptr;
  AItem->FHidingGeneration = 0;
  AItem->FTreeLeft = AItem->FTreeRight = AItem->FTreeUp = nullptr;
  AItem->FTreeSize = 1;
}

int32_t TdxFieldCollectionBase::IndexOfMember(const TdxField& AField) const {
  int32_t result = SizeOf(AField.FTreeLeft);
  for (const TdxField* node = &AField; node->FTreeUp; node = node->FTreeUp)
    if (node->FTreeUp->FTreeRight == node) result += SizeOf(node->FTreeUp->FTreeLeft) + 1;
  AField.FIndex = result;
  AField.FIndexGeneration = FOrderGeneration;
  return result;
}

void TdxFieldCollectionBase::SettleField(const TdxField& AField) const { PassDownFromRoot(AField); }

void TdxFieldCollectionBase::FieldBoundsChanged(const TdxField& AField) {
  ++FNestingGeneration;
  if (FBoundsUpdateDepth > 0) {
    FLeastStartsStale = true;
    return;
  }
  RecountUpwards(const_cast<TdxField*>(&AField));
}

void TdxFieldCollectionBase::EndBoundsUpdate() {
  if (FBoundsUpdateDepth > 0 && --FBoundsUpdateDepth > 0) return;
  if (!FLeastStartsStale) return;
  FLeastStartsStale = false;
  RecountSubtree(FRoot);
}

// The list

void TdxFieldCollectionBase::Add(std::unique_ptr<TdxField> AItem) { Insert(Count(), std::move(AItem)); }

void TdxFieldCollectionBase::Insert(int32_t AIndex, std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  TdxField* item = AItem.get();
  if (item) item->SettleRunIndices();  // from a collection it was in before
  FInnerList.Insert(AIndex, std::move(AItem));
  Adopt(item, AIndex);
}

void TdxFieldCollectionBase::RemoveAt(int32_t AIndex) {
  ClearCounters();
  Release(FInnerList.Get(AIndex));
  FInnerList.Delete(AIndex);
}

bool TdxFieldCollectionBase::Remove(const TdxField* AItem) {
  ClearCounters();
  const int32_t index = IndexOf(AItem);
  if (index < 0) return false;
  RemoveAt(index);
  return true;
}

std::unique_ptr<TdxField> TdxFieldCollectionBase::ExtractAt(int32_t AIndex) {
  ClearCounters();
  Release(FInnerList.Get(AIndex));
  return FInnerList.Extract(AIndex);
}

std::unique_ptr<TdxField> TdxFieldCollectionBase::Extract(const TdxField* AItem) {
  ClearCounters();
  const int32_t index = IndexOf(AItem);
  return index < 0 ? nullptr : ExtractAt(index);
}

void TdxFieldCollectionBase::SetItem(int32_t AIndex, std::unique_ptr<TdxField> AItem) {
  ClearCounters();
  TdxField* item = AItem.get();
  if (item) item->SettleRunIndices();
  Release(FInnerList.Get(AIndex));
  FInnerList.Set(AIndex, std::move(AItem));
  Adopt(item, AIndex);
}

void TdxFieldCollectionBase::Clear() {
  ClearCounters();
  ++FOrderGeneration;
  ++FNestingGeneration;
  FRoot = nullptr;
  FShiftedNodes = 0;
  FInnerList.Clear();
}

int32_t TdxFieldCollectionBase::IndexOf(const TdxField* AItem) const {
  return AItem && AItem->FCollection == this ? AItem->Index() : -1;
}

bool TdxFieldCollectionBase::Contains(const TdxField* AItem) const {
  if (!AItem) return false;
  for (int32_t i = 0; i < Count(); ++i)
    if (FInnerList.Get(i) == AItem) return true;
  return false;
}

void TdxFieldCollectionBase::ForEach(const std::function<void(TdxField*)>& AAction) const {
  for (int32_t i = 0; i < Count(); ++i) AAction(FInnerList.Get(i));
}

int32_t TdxFieldCollectionBase::LookupParentFieldIndex(int32_t AIndex) const {
  for (int32_t i = std::max(AIndex, 0); i < Count(); ++i)
    if (!FInnerList.Get(i)->Parent()) return i;
  return -1;
}

int32_t TdxFieldCollectionBase::BinarySearch(int32_t ARunIndex) const {
  // Down the tree, adding the shifts noted on the way, so that no field is brought up to date.
  int32_t base = 0;
  int32_t found = Count();
  bool equal = false;
  int64_t above = 0;
  for (const TdxField* node = FRoot; node;) {
    above += node->FTreeShift;
    const int64_t last = node->FResult.FEnd + above;
    if (last >= ARunIndex) {
      found = base + SizeOf(node->FTreeLeft);
      equal = last == ARunIndex;
      node = node->FTreeLeft;
    } else {
      base += SizeOf(node->FTreeLeft) + 1;
      node = node->FTreeRight;
    }
  }
  return equal ? found : ~found;
}

std::vector<TdxField*> TdxFieldCollectionBase::FieldsStartingBefore(int32_t AFrom, int32_t ARunIndex) const {
  std::vector<TdxField*> result;
  CollectStartsBefore(FRoot, 0, 0, AFrom, ARunIndex, result);
  return result;
}

void TdxFieldCollectionBase::CollectStartsBefore(const TdxField* ANode, int32_t ABase, int64_t AAbove,
                                                 int32_t AFrom, int32_t ARunIndex,
                                                 std::vector<TdxField*>& AResult) const {
  if (!ANode || ABase + ANode->FTreeSize <= AFrom || ANode->FTreeLeastStart + AAbove >= ARunIndex) return;
  const int64_t above = AAbove + ANode->FTreeShift + ANode->FTreeStartShift;
  const int32_t left = SizeOf(ANode->FTreeLeft);
  CollectStartsBefore(ANode->FTreeLeft, ABase, above, AFrom, ARunIndex, AResult);
  if (ABase + left >= AFrom && ANode->FCode.FStart + above < ARunIndex)
    AResult.push_back(const_cast<TdxField*>(ANode));
  CollectStartsBefore(ANode->FTreeRight, ABase + left + 1, above, AFrom, ARunIndex, AResult);
}

int32_t TdxFieldCollectionBase::FirstStartingAtOrBefore(int32_t AFrom, int32_t ARunIndex) const {
  const int32_t from = std::max(AFrom, 0);
  if (FLeastStartsStale) {
    // Bounds are being set on many fields and the least starts are worked out at the end: read
    // the fields themselves meanwhile.
    for (int32_t i = from; i < Count(); ++i)
      if (FInnerList.Get(i)->FirstRunIndex() <= ARunIndex) return i;
    return -1;
  }
  return FindStartAtOrBefore(FRoot, 0, 0, from, ARunIndex);
}

// A subtree wholly behind AFrom whose least start is at or before the run holds the answer, so
// the search goes into at most one such subtree besides the path along AFrom.
int32_t TdxFieldCollectionBase::FindStartAtOrBefore(const TdxField* ANode, int32_t ABase, int64_t AAbove,
                                                    int32_t AFrom, int32_t ARunIndex) const {
  if (!ANode || ABase + ANode->FTreeSize <= AFrom || ANode->FTreeLeastStart + AAbove > ARunIndex) return -1;
  const int64_t above = AAbove + ANode->FTreeShift + ANode->FTreeStartShift;
  const int32_t left = SizeOf(ANode->FTreeLeft);
  const int32_t found = FindStartAtOrBefore(ANode->FTreeLeft, ABase, above, AFrom, ARunIndex);
  if (found >= 0) return found;
  if (ABase + left >= AFrom && ANode->FCode.FStart + above <= ARunIndex) return ABase + left;
  return FindStartAtOrBefore(ANode->FTreeRight, ABase + left + 1, above, AFrom, ARunIndex);
}

// Noted run shifts

void TdxFieldCollectionBase::SetRunShiftsDeferrable(bool AValue) {
  if (!AValue) SettleRunShifts();
  FRunShiftsDeferrable = AValue;
}

void TdxFieldCollectionBase::SettleRunShifts() {
  if (FShiftedNodes > 0) SettleSubtree(FRoot);
}

// Every ancestor passed its noted shifts down on the way here, so the node's extremes are the
// subtree's bounds as they are. A subtree behind AFrom whose fields all move one way takes the
// shift as a note; any other passes its shifts down, moves its own field and goes on below.
void TdxFieldCollectionBase::ShiftFrom(TdxField* ANode, int32_t ABase, int32_t AFrom, int32_t ARunIndex,
                                       int32_t ADelta, bool& ACodeHeldRun) {
  if (!ANode || ABase + ANode->FTreeSize <= AFrom) return;
  if (ABase >= AFrom) {
    // The tree keeps no greatest result end; none is missed: the fields from AFrom on end at or
    // after the run (the collection is ordered by result end), so none ends before it.
    const TFieldBoundSpans subtree{ANode->FTreeLeastStart,       ANode->FTreeGreatestStart,
                                   ANode->FTreeLeastCodeEnd,     ANode->FTreeGreatestCodeEnd,
                                   ANode->FTreeLeastResultStart, ANode->FTreeGreatestResultStart,
                                   ANode->FTreeLeastResultEnd,   kNoStart};
    const TFieldShiftWay way = FieldShiftWay(subtree, ARunIndex);
    if (way != TFieldShiftWay::Mixed) {
      const TFieldShiftDeltas deltas = FieldShiftDeltas(way, ADelta);
      NoteShift(ANode, deltas.All, deltas.Start, deltas.Middle);
      ACodeHeldRun |= way == TFieldShiftWay::KeepStart;
      return;
    }
  }
  PassDown(*ANode);
  const int32_t left = SizeOf(ANode->FTreeLeft);
  ShiftFrom(ANode->FTreeLeft, ABase, AFrom, ARunIndex, ADelta, ACodeHeldRun);
  if (ABase + left >= AFrom) {
    const TFieldShiftWay way = FieldShiftWay(
        OneFieldSpans(ANode->FCode.FStart, ANode->FCode.FEnd, ANode->FResult.FStart, ANode->FResult.FEnd),
        ARunIndex);
    const TFieldShiftDeltas deltas = FieldShiftDeltas(way, ADelta);
    MoveBounds(*ANode, deltas.All, deltas.Start, deltas.Middle);
    ACodeHeldRun |= way == TFieldShiftWay::KeepStart;
  }
  ShiftFrom(ANode->FTreeRight, ABase + left + 1, AFrom, ARunIndex, ADelta, ACodeHeldRun);
  Recount(*ANode);
}

bool TdxFieldCollectionBase::ShiftRunIndices(int32_t AFrom, int32_t ARunIndex, int32_t ADelta) {
  ++FNestingGeneration;
  bool codeHeldRun = false;
  if (AFrom < 0 || AFrom >= Count()) return false;
  // While bounds are being set on many fields the tree's extremes wait for the end of that: the
  // fields move at once meanwhile, each through the checked shifts of its intervals.
  if (!FRunShiftsDeferrable || FLeastStartsStale || Count() - AFrom <= FFewestFieldsToDefer) {
    for (int32_t i = AFrom; i < Count(); ++i) {
      TdxField* field = FInnerList.Get(i);
      const TFieldShiftWay way = FieldShiftWay(OneFieldSpans(field->Code().Start(), field->Code().End(),
                                                             field->Result().Start(), field->Result().End()),
                                               ARunIndex);
      switch (way) {
        case TFieldShiftWay::KeepStart:
          field->Code().ShiftEndRunIndex(ADelta);
          field->Result().ShiftRunIndex(ADelta);
          codeHeldRun = true;
          break;
        case TFieldShiftWay::EndOnly:
          field->Result().ShiftEndRunIndex(ADelta);
          break;
        default:
          field->Code().ShiftRunIndex(ADelta);
          field->Result().ShiftRunIndex(ADelta);
          break;
      }
    }
    return codeHeldRun;
  }
  ShiftFrom(FRoot, 0, AFrom, ARunIndex, ADelta, codeHeldRun);
  ++FShiftGeneration;
  return codeHeldRun;
}
