/*
 * Keeps paragraphs in a tree whose nodes and paragraphs store index, first run, last run and log
 * position as offsets from their parent, so an absolute value is the sum along the parent chain
 * and moving a whole subtree changes one node. A log offset lives in the parent's slot array,
 * where a search can compare neighbours at once; the own field holds it while there is no parent.
 * Insertion splits full nodes upward and removal drops empty ones, neither moving the other
 * paragraphs' absolute positions: that is the work of RecalcParagraphsPositionsCore. Changes of
 * structure or log position raise a shared generation counter, which invalidates the answer
 * SearchByLogPosition remembers per thread.
 */
#include "richedit/model/document/ParagraphIndexedTree.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Format.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Paragraph

int32_t TdxCustomParagraph::AncestorsFirstRunIndex() const {
  // Sums the offsets of the leaf and the nodes above it, without the paragraph's own. A paragraph
  // at +2 in a leaf at +5 under a root at +10 gets 15 here, and FirstRunIndex gives 17.
  int32_t result = 0;
  for (const TdxIndexedTreeNodeBase* node = FParent; node; node = node->FParent)
    result += node->FRelativeFirstRunIndex;
  return result;
}

// Last runs have a chain of offsets of their own, separate from the first runs. Unlike the first
// runs they are not rebased when negative, so an offset below zero is normal here as long as the
// sum is right.
int32_t TdxCustomParagraph::AncestorsLastRunIndex() const {
  int32_t result = 0;
  for (const TdxIndexedTreeNodeBase* node = FParent; node; node = node->FParent)
    result += node->FRelativeLastRunIndex;
  return result;
}

int32_t TdxCustomParagraph::AncestorsLogPosition() const {
  int32_t result = 0;
  for (const TdxIndexedTreeNodeBase* node = FParent; node; node = node->FParent)
    result += node->RelativeLogPosition();
  return result;
}

// Climbs from the leaf to the root, so the cost is the depth of the tree, whereas
// TdxIndexedTree::IndexOf tries every index. Outside a tree there is no index, and the call raises
// the internal error.
int32_t TdxCustomParagraph::Index() const {
  if (!FParent) TdxRichEditExceptions::RaiseInternalError();
  int32_t result = FRelativeIndex;
  for (const TdxIndexedTreeNodeBase* node = FParent; node; node = node->FParent)
    result += node->FFirstRelativeIndex;
  return result;
}

int32_t TdxCustomParagraph::FirstRunIndex() const {
  if (!FParent) TdxRichEditExceptions::RaiseInternalError();
  return FRelativeFirstRunIndex + AncestorsFirstRunIndex();
}

int32_t TdxCustomParagraph::LastRunIndex() const {
  if (!FParent) TdxRichEditExceptions::RaiseInternalError();
  return FRelativeLastRunIndex + AncestorsLastRunIndex();
}

// Unlike Index and the run getters, this answers -1 for a paragraph outside a tree instead of
// raising.
int32_t TdxCustomParagraph::LogPosition() const {
  if (!FParent) return -1;
  return RelativeLog() + AncestorsLogPosition();
}

// Inside a tree the leaf's slot at FRelativeIndex is the value and FRelativeLogPosition is stale;
// outside it is the other way round. Reading the field directly is therefore right only while
// FParent is null.
int32_t TdxCustomParagraph::RelativeLog() const {
  return FParent ? FParent->FLogPositions[static_cast<size_t>(FRelativeIndex)] : FRelativeLogPosition;
}

// Counts as a tree change even when just one slot is written, because the remembered search answer
// holds the bounds of a paragraph and either bound may have moved.
void TdxCustomParagraph::SetRelativeLog(int32_t AValue) {
  NoteParagraphTreeChanged();
  if (FParent)
    FParent->FLogPositions[static_cast<size_t>(FRelativeIndex)] = AValue;
  else
    FRelativeLogPosition = AValue;
}

int32_t TdxCustomParagraph::RelativeLogPositionValue() const { return RelativeLog(); }

// Hands a negative offset, or a nonzero one of the leaf's first paragraph, to the leaf. The leaf
// moves by that amount and its paragraphs move back by it, so this offset becomes 0 and no
// absolute run index changes. Needs a parent.
void TdxCustomParagraph::EnsureValidRelativeFirstRunIndex() {
  if (FRelativeFirstRunIndex < 0 || (FRelativeIndex == 0 && FRelativeFirstRunIndex > 0))
    FParent->ShiftRelativeFirstRunIndex(FRelativeFirstRunIndex);
}

void TdxCustomParagraph::EnsureValidRelativeLogPosition() {
  const int32_t log = RelativeLog();
  if (log < 0 || (FRelativeIndex == 0 && log > 0)) FParent->ShiftRelativeLogPosition(log);
}

// Takes an absolute run index despite the name, and stores what is left after the ancestors'
// share. With ancestors summing to 15, the value 17 is stored as 2, while 12 gives -3, which is
// then passed up to the leaf.
void TdxCustomParagraph::SetRelativeFirstRunIndex(int32_t AValue) {
  if (!FParent || AValue < 0) TdxRichEditExceptions::RaiseInternalError();
  FRelativeFirstRunIndex = AValue - AncestorsFirstRunIndex();
  EnsureValidRelativeFirstRunIndex();
}

// AValue is absolute here too. The ancestors' sum must be taken before the offset is normalized,
// since normalizing changes that sum.
void TdxCustomParagraph::SetRelativeLogPosition(int32_t AValue) {
  if (!FParent) TdxRichEditExceptions::RaiseInternalError();
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"logPosition", AValue);
  SetRelativeLog(AValue - AncestorsLogPosition());
  EnsureValidRelativeLogPosition();
}

void TdxCustomParagraph::SetRelativeLastRunIndex(int32_t AValue) {
  if (!FParent) TdxRichEditExceptions::RaiseInternalError();
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"runIndex", AValue);
  FRelativeLastRunIndex = AValue - AncestorsLastRunIndex();
}

// The same as SetRelativeLastRunIndex but accepting a negative absolute value, which
// AfterUndoRemove needs in order to put back whatever was stored.
void TdxCustomParagraph::SetRelativeLastRunIndexWithoutCheck(int32_t AValue) {
  if (!FParent) TdxRichEditExceptions::RaiseInternalError();
  FRelativeLastRunIndex = AValue - AncestorsLastRunIndex();
}

// Takes differences, not absolute values. A first run offset that drops below zero is passed to
// the leaf at once, but the log offset is left as it is: ShiftLogPosition and the leaf's
// recalculation normalize it afterwards.
void TdxCustomParagraph::ShiftRelativePosition(int32_t ADeltaLength, int32_t ADeltaFirstRunIndex,
                                               int32_t ADeltaLastRunIndex) {
  SetRelativeLog(RelativeLog() + ADeltaLength);
  FRelativeFirstRunIndex += ADeltaFirstRunIndex;
  FRelativeLastRunIndex += ADeltaLastRunIndex;
  if (FRelativeFirstRunIndex < 0 && FParent) FParent->ShiftRelativeFirstRunIndex(FRelativeFirstRunIndex);
}

void TdxCustomParagraph::ShiftLogPosition(int32_t ADeltaLength) {
  ShiftRelativePosition(ADeltaLength, 0, 0);
  if (FParent) EnsureValidRelativeLogPosition();
}

// Stores the values given in the relative fields of a paragraph that is out of the tree. They are
// kept as absolute ones: AfterUndoRemove reads them back as such. The log position goes straight
// to the field because there is no leaf slot any more.
void TdxCustomParagraph::AfterRemove(int32_t AFirstRunIndex, int32_t ALastRunIndex, int32_t ALogPosition) {
  FRelativeFirstRunIndex = AFirstRunIndex;
  FRelativeLastRunIndex = ALastRunIndex;
  FRelativeLogPosition = ALogPosition;
}

// Runs once the paragraph is back in a tree, when its offsets still hold absolute values. They are
// all read before anything is written, then passed through the setters, which subtract the new
// ancestors' sums.
void TdxCustomParagraph::AfterUndoRemove() {
  const int32_t first = FRelativeFirstRunIndex;
  const int32_t last = FRelativeLastRunIndex;
  const int32_t log = RelativeLog();
  FRelativeFirstRunIndex = 0;
  FRelativeLastRunIndex = 0;
  SetRelativeLog(0);
  SetRelativeFirstRunIndex(first);
  SetRelativeLastRunIndexWithoutCheck(last);
  SetRelativeLogPosition(log);
}

namespace {

// The index of the last entry that starts at or before ALogPosition (the first always does: it
// is the node's own start). The starts ascend and the unused slots hold the largest position,
// so counting the later slots at or before it finds the entry, over all slots at once: no branch
// to mispredict, and the compiler compares the slots in vector registers.
size_t LastStartAtOrBefore(const TdxInlineLogPositions& AStarts, int32_t ALogPosition) {
  const int32_t* starts = AStarts.data();
  // With starts 0, 5, 9 and position 6, only the 5 among the later slots counts, giving entry 1.
  // Of several entries with the same start the last one is found.
  size_t count = 0;
  for (size_t i = 1; i < static_cast<size_t>(dxIndexedTreeMaxChildrenCount); ++i)
    count += starts[i] <= ALogPosition ? 1 : 0;
  return count;
}

// Whether there is an entry at AIndex: read from the slots, not the count, which lies on another
// cache line.
bool HasStartAt(const TdxInlineLogPositions& AStarts, size_t AIndex) {
  return AIndex < static_cast<size_t>(dxIndexedTreeMaxChildrenCount) &&
         AStarts.data()[AIndex] != TdxUnusedLogPositionSlot::Value();
}

bool HasStartAfter(const TdxInlineLogPositions& AStarts, size_t AIndex) {
  return HasStartAt(AStarts, AIndex + 1);
}

// One counter serves all trees, so a change in any of them discards the remembered answers for the
// others too. It starts at 1 so that the 0 of an empty memory never matches. Relaxed order is
// enough for comparing the number; it does not synchronize the tree's own data between threads.
std::atomic<uint64_t> gParagraphTreeGeneration{1};

// The last answer of a search by log position on this thread, and the bounds of its paragraph.
struct TLastFoundParagraph {
  const TdxParagraphIndexedTree* Tree = nullptr;
  uint64_t Generation = 0;  // 0: nothing remembered
  int32_t Index = 0;
  int32_t Start = 0;
  int32_t End = 0;  // the next paragraph's start
};
// Being per thread, the memory is read and written without a lock.
thread_local TLastFoundParagraph tLastFoundParagraph;

}  // namespace

uint64_t ParagraphTreeGeneration() { return gParagraphTreeGeneration.load(std::memory_order_relaxed); }

void NoteParagraphTreeChanged() { gParagraphTreeGeneration.fetch_add(1, std::memory_order_relaxed); }

// Node base

int32_t TdxIndexedTreeNodeBase::RelativeLogPosition() const {
  if (!FParent) return FOwnLogPosition;
  return FParent->FChildLogPositions[static_cast<size_t>(FIndexInParent)];
}

void TdxIndexedTreeNodeBase::SetRelativeLogPosition(int32_t AValue) {
  NoteParagraphTreeChanged();
  if (FParent)
    FParent->FChildLogPositions[static_cast<size_t>(FIndexInParent)] = AValue;
  else
    FOwnLogPosition = AValue;
}

bool TdxIndexedTreeNodeBase::IsFirstChild() const {
  return FParent && !FParent->Children().empty() && FParent->Children().front().get() == this;
}

// Passes a negative offset, or a positive one of a first child, to the parent. The parent's shift
// calls this again one level higher, so the correction climbs until a node needs none or the root
// is reached, which keeps any offset.
void TdxIndexedTreeNodeBase::CascadeFirstRunIndex() {
  if (FParent && (FRelativeFirstRunIndex < 0 || (FRelativeFirstRunIndex > 0 && IsFirstChild())))
    FParent->ShiftRelativeFirstRunIndex(FRelativeFirstRunIndex);
}

// The same rule for log positions. The offset is read once before the shift, because the shift
// rewrites the parent's slots, this node's among them.
void TdxIndexedTreeNodeBase::CascadeLogPosition() {
  if (!FParent) return;
  const int32_t log = RelativeLogPosition();
  if (log < 0 || (log > 0 && IsFirstChild())) FParent->ShiftRelativeLogPosition(log);
}

// Middle level

void TdxIndexedTreeNodeMiddleLevel::InsertChild(int32_t AIndex,
                                                std::unique_ptr<TdxIndexedTreeNodeBase> AChild) {
  NoteParagraphTreeChanged();
  if (AChild->FParent) TdxRichEditExceptions::RaiseInternalError();
  FChildLogPositions.insert(FChildLogPositions.begin() + AIndex, AChild->FOwnLogPosition);
  AChild->FParent = this;
  FChildren.insert(FChildren.begin() + AIndex, std::move(AChild));
  for (size_t i = static_cast<size_t>(AIndex); i < FChildren.size(); ++i)
    FChildren[i]->FIndexInParent = static_cast<int32_t>(i);
}

int32_t TdxIndexedTreeNodeMiddleLevel::IndexOfChild(const TdxIndexedTreeNodeBase* AChild) const {
  for (size_t i = 0; i < FChildren.size(); ++i)
    if (FChildren[i].get() == AChild) return static_cast<int32_t>(i);
  return -1;
}

// Moves the upper half of the children to a new, detached node and returns it. ADelta is the index
// offset of the child at the middle, which becomes the new node's first. For a node at log
// position 100 with children at 0, 10, 25, 40 and a maximum of 4, the new node starts at 125 with
// children at 0 and 15, so the absolute starts 125 and 140 stay.
std::unique_ptr<TdxIndexedTreeNodeMiddleLevel> TdxIndexedTreeNodeMiddleLevel::SplitNode(int32_t ADelta) {
  NoteParagraphTreeChanged();
  auto result = std::make_unique<TdxIndexedTreeNodeMiddleLevel>(FMaxChildrenCount);
  const size_t h = static_cast<size_t>(FMaxChildrenCount / 2);
  result->FFirstRelativeIndex = ADelta + FFirstRelativeIndex;
  const TdxIndexedTreeNodeBase& pivot = *FChildren[h];
  // The pivot's offsets are copied first because the loop below changes the pivot itself as its
  // first step.
  const int32_t f = pivot.FRelativeFirstRunIndex, l = pivot.FRelativeLastRunIndex, g = FChildLogPositions[h];
  result->FRelativeFirstRunIndex = FRelativeFirstRunIndex + f;
  result->FRelativeLastRunIndex = FRelativeLastRunIndex + l;
  result->FOwnLogPosition = RelativeLogPosition() + g;
  for (size_t i = h; i < FChildren.size(); ++i) {
    std::unique_ptr<TdxIndexedTreeNodeBase> child = std::move(FChildren[i]);
    child->FFirstRelativeIndex -= ADelta;
    child->FRelativeFirstRunIndex -= f;
    child->FRelativeLastRunIndex -= l;
    // A detached child carries its own log position again, so it is given the old slot less the
    // pivot's before it is added to the new node.
    child->FParent = nullptr;
    child->FOwnLogPosition = FChildLogPositions[i] - g;
    result->AddChild(std::move(child));
  }
  FChildren.resize(h);
  FChildLogPositions.resize(h);
  return result;
}

// Returns the new right-hand sibling when this node had to split, which the caller must place
// directly after it, or null when the item found room.
std::unique_ptr<TdxIndexedTreeNodeBase> TdxIndexedTreeNodeMiddleLevel::Insert(
    int32_t ARelativeIndex, std::unique_ptr<TdxCustomParagraph> AItem) {
  NoteParagraphTreeChanged();
  int32_t position = static_cast<int32_t>(FChildren.size()) - 1;
  // Walks from the right and raises the index offset of each child that lies wholly after the new
  // item. With offsets 0, 4, 8 and index 4, the 8 becomes 9 and the item goes to the child at 4,
  // as its first.
  while (position > 0 && ARelativeIndex < FChildren[static_cast<size_t>(position)]->FFirstRelativeIndex) {
    ++FChildren[static_cast<size_t>(position)]->FFirstRelativeIndex;
    --position;
  }
  TdxIndexedTreeNodeBase* child = FChildren[static_cast<size_t>(position)].get();
  std::unique_ptr<TdxIndexedTreeNodeBase> sibling =
      child->Insert(ARelativeIndex - child->FFirstRelativeIndex, std::move(AItem));
  if (!sibling) return nullptr;
  const int32_t k = position + 1;
  if (ChildrenCount() < FMaxChildrenCount) {
    InsertChild(k, std::move(sibling));
    return nullptr;
  }
  const int32_t half = FMaxChildrenCount / 2;
  const int32_t d = FChildren[static_cast<size_t>(half)]->FFirstRelativeIndex;
  std::unique_ptr<TdxIndexedTreeNodeMiddleLevel> newNode = SplitNode(d);
  // The child's sibling belongs at k, counted in the node before the split. With a maximum of 4, k
  // = 3 goes to slot 1 of the new node, while k = 2 is appended to this one.
  if (static_cast<double>(k) > FMaxChildrenCount / 2.0) {
    // The sibling's offsets were relative to this node. Under the new node they must shrink by the
    // distance between the two nodes, or its paragraphs would all move by that distance.
    sibling->FFirstRelativeIndex -= d;
    sibling->FRelativeFirstRunIndex -= newNode->FRelativeFirstRunIndex - FRelativeFirstRunIndex;
    sibling->FRelativeLastRunIndex -= newNode->FRelativeLastRunIndex - FRelativeLastRunIndex;
    sibling->FOwnLogPosition -= newNode->FOwnLogPosition - RelativeLogPosition();
    newNode->InsertChild(k - half, std::move(sibling));
  } else {
    InsertChild(k, std::move(sibling));
  }
  return newNode;
}

// Returns true when the node has no children left, so that the parent erases it in turn. Nodes
// that are merely sparse are not joined with their neighbours.
bool TdxIndexedTreeNodeMiddleLevel::RemoveAt(int32_t ARelativeIndex,
                                             std::unique_ptr<TdxCustomParagraph>& ARemoved) {
  NoteParagraphTreeChanged();
  int32_t position = static_cast<int32_t>(FChildren.size()) - 1;
  while (position > 0 && ARelativeIndex < FChildren[static_cast<size_t>(position)]->FFirstRelativeIndex) {
    // Children after the removed item start one index earlier; the child that holds it keeps its
    // own offset.
    --FChildren[static_cast<size_t>(position)]->FFirstRelativeIndex;
    --position;
  }
  TdxIndexedTreeNodeBase* child = FChildren[static_cast<size_t>(position)].get();
  if (child->RemoveAt(ARelativeIndex - child->FFirstRelativeIndex, ARemoved)) {
    FChildren.erase(FChildren.begin() + position);
    FChildLogPositions.erase(FChildLogPositions.begin() + position);
    for (size_t i = static_cast<size_t>(position); i < FChildren.size(); ++i)
      FChildren[i]->FIndexInParent = static_cast<int32_t>(i);
    // The erased child held the node's start. The new first child's offsets are moved into the
    // node, so that it begins at 0 again without changing an absolute position.
    if (position == 0 && !FChildren.empty()) {
      TdxIndexedTreeNodeBase& first = *FChildren.front();
      if (first.FRelativeFirstRunIndex > 0) ShiftRelativeFirstRunIndex(first.FRelativeFirstRunIndex);
      if (FChildLogPositions.front() > 0) ShiftRelativeLogPosition(FChildLogPositions.front());
    }
  }
  return FChildren.empty();
}

// Starts the search at the second child, so the iterator before the result is valid for an index
// in the first one too. With offsets 0, 4, 8 and index 5 it stops at the 8 and descends into the
// child at 4 with index 1. Needs at least one child.
TdxCustomParagraph* TdxIndexedTreeNodeMiddleLevel::FindItemByIndex(int32_t ARelativeIndex) const {
  auto it = std::upper_bound(FChildren.begin() + 1, FChildren.end(), ARelativeIndex,
                             [](int32_t AValue, const std::unique_ptr<TdxIndexedTreeNodeBase>& AChild) {
                               return AValue < AChild->FFirstRelativeIndex;
                             });
  const TdxIndexedTreeNodeBase& child = **(it - 1);
  return child.FindItemByIndex(ARelativeIndex - child.FFirstRelativeIndex);
}

TdxCustomParagraph* TdxIndexedTreeNodeMiddleLevel::First() const {
  return FChildren.empty() ? nullptr : FChildren.front()->First();
}

TdxCustomParagraph* TdxIndexedTreeNodeMiddleLevel::Last() const {
  return FChildren.empty() ? nullptr : FChildren.back()->Last();
}

// The range is inclusive and counted from this node's first paragraph; it may begin before the
// node or end after it. ATotalDescendantCount is how many paragraphs lie below this node, which
// the node does not store itself.
void TdxIndexedTreeNodeMiddleLevel::RecalcParagraphsPositionsCore(int32_t ARelativeFrom, int32_t ARelativeTo,
                                                                  int32_t ATotalDescendantCount,
                                                                  int32_t ADeltaLength,
                                                                  int32_t ADeltaRunIndex) {
  NoteParagraphTreeChanged();
  // The whole subtree moves, so the node's own offsets are changed and nothing below is visited.
  if (ARelativeFrom <= 0 && ARelativeTo >= ATotalDescendantCount - 1) {
    FRelativeFirstRunIndex += ADeltaRunIndex;
    FRelativeLastRunIndex += ADeltaRunIndex;
    SetRelativeLogPosition(RelativeLogPosition() + ADeltaLength);
    if (FRelativeFirstRunIndex < 0) CascadeFirstRunIndex();
    if (RelativeLogPosition() < 0) CascadeLogPosition();
    return;
  }
  const int32_t from = std::max(ARelativeFrom, 0);
  const int32_t to = std::min(ARelativeTo, ATotalDescendantCount - 1);
  // One past the last paragraph of the child being looked at. Going from right to left, it is the
  // index offset of the child just handled, which yields each child's paragraph count. With
  // children at 0, 4, 8, a total of 12 and the range 5 to 11, the third child gets -3 to 3 of 4
  // and moves whole, the second gets 1 to 7 of 4 and is split further, and the first is not
  // reached.
  int32_t end = ATotalDescendantCount;
  for (int32_t i = ChildrenCount() - 1; i >= 0; --i) {
    TdxIndexedTreeNodeBase& child = *FChildren[static_cast<size_t>(i)];
    const int32_t first = child.FFirstRelativeIndex;
    if (first > to) {
      end = first;
      continue;
    }
    if (end <= from) break;
    child.RecalcParagraphsPositionsCore(from - first, to - first, end - first, ADeltaLength, ADeltaRunIndex);
    end = first;
  }
}

// Works from the bottom up: the children are rebased first, which may already change the offsets
// here, and only then is the first child's remaining offset moved into this node.
void TdxIndexedTreeNodeMiddleLevel::OnEndMultipleRunSplit() {
  NoteParagraphTreeChanged();
  for (auto& child : FChildren) child->OnEndMultipleRunSplit();
  if (FChildren.empty()) return;
  const int32_t firstRun = FChildren.front()->FRelativeFirstRunIndex;
  if (firstRun != 0) ShiftRelativeFirstRunIndex(firstRun);
  const int32_t log = FChildLogPositions.front();
  if (log != 0) ShiftRelativeLogPosition(log);
}

// Moves the node's base, not its paragraphs. A node at 10 with children at 3 and 8, shifted by 3,
// becomes 13 with 0 and 5. The generation is not raised, since the remembered search answer holds
// no run index.
void TdxIndexedTreeNodeMiddleLevel::ShiftRelativeFirstRunIndex(int32_t ADelta) {
  FRelativeFirstRunIndex += ADelta;
  for (auto& child : FChildren) child->FRelativeFirstRunIndex -= ADelta;
  CascadeFirstRunIndex();
}

// The same rebasing for log positions, over the slots. The cascade comes last, when node and slots
// agree again, because it may shift the parent by this node's new offset.
void TdxIndexedTreeNodeMiddleLevel::ShiftRelativeLogPosition(int32_t ADelta) {
  NoteParagraphTreeChanged();
  SetRelativeLogPosition(RelativeLogPosition() + ADelta);
  for (int32_t& log : FChildLogPositions) log -= ADelta;
  CascadeLogPosition();
}

// Writes the node as its index, first run and log offsets followed by its children in brackets.
// The numbers are the relative ones.
String TdxIndexedTreeNodeMiddleLevel::ToString() const {
  String inner;
  for (size_t i = 0; i < FChildren.size(); ++i) {
    if (i > 0) inner += u",";
    inner += FChildren[i]->ToString();
  }
  return platform::Format(u"+%d,%d,%d:(%s)",
                          {FFirstRelativeIndex, FRelativeFirstRunIndex, RelativeLogPosition(), inner});
}

// Leaf level

void TdxIndexedTreeNodeLeafLevel::InsertWithShiftIndex(int32_t AIndex,
                                                       std::unique_ptr<TdxCustomParagraph> AItem) {
  NoteParagraphTreeChanged();
  for (size_t i = static_cast<size_t>(AIndex); i < FItems.size(); ++i) FItems[i]->ShiftRelativeIndex(1);
  FLogPositions.insert(FLogPositions.begin() + AIndex, AItem->FRelativeLogPosition);
  AItem->FParent = this;
  AItem->FRelativeIndex = AIndex;
  FItems.insert(FItems.begin() + AIndex, std::move(AItem));
}

// Works like the middle level's split, but the index offset of the new leaf is simply the number
// of paragraphs that stay, as a leaf's paragraphs are numbered without gaps.
std::unique_ptr<TdxIndexedTreeNodeLeafLevel> TdxIndexedTreeNodeLeafLevel::SplitNode() {
  NoteParagraphTreeChanged();
  auto result = std::make_unique<TdxIndexedTreeNodeLeafLevel>(FMaxChildrenCount);
  const size_t h = static_cast<size_t>(FMaxChildrenCount / 2);
  const TdxCustomParagraph& pivot = *FItems[h];
  const int32_t f = pivot.FRelativeFirstRunIndex, l = pivot.FRelativeLastRunIndex, g = FLogPositions[h];
  result->FRelativeFirstRunIndex = FRelativeFirstRunIndex + f;
  result->FRelativeLastRunIndex = FRelativeLastRunIndex + l;
  result->FOwnLogPosition = RelativeLogPosition() + g;
  result->FFirstRelativeIndex = static_cast<int32_t>(h) + FFirstRelativeIndex;
  for (size_t i = h; i < FItems.size(); ++i) {
    std::unique_ptr<TdxCustomParagraph> item = std::move(FItems[i]);
    item->FRelativeIndex = static_cast<int32_t>(i - h);
    item->FParent = result.get();
    item->FRelativeFirstRunIndex -= f;
    item->FRelativeLastRunIndex -= l;
    result->FLogPositions.push_back(FLogPositions[i] - g);
    result->FItems.push_back(std::move(item));
  }
  FItems.resize(h);
  FLogPositions.resize(h);
  return result;
}

std::unique_ptr<TdxIndexedTreeNodeBase> TdxIndexedTreeNodeLeafLevel::Insert(
    int32_t ARelativeIndex, std::unique_ptr<TdxCustomParagraph> AItem) {
  NoteParagraphTreeChanged();
  if (ChildrenCount() < FMaxChildrenCount) {
    InsertWithShiftIndex(ARelativeIndex, std::move(AItem));
    return nullptr;
  }
  std::unique_ptr<TdxIndexedTreeNodeLeafLevel> newLeaf = SplitNode();
  const int32_t h = FMaxChildrenCount / 2;
  // With a maximum of 4 the leaf splits into two and two. Index 3 goes to place 1 of the new leaf;
  // index 2 is appended to the old one, which then holds three, so the new leaf's index offset
  // rises from 2 to 3 past the old leaf's.
  if (ARelativeIndex > h) {
    newLeaf->InsertWithShiftIndex(ARelativeIndex - h, std::move(AItem));
  } else {
    InsertWithShiftIndex(ARelativeIndex, std::move(AItem));
    ++newLeaf->FFirstRelativeIndex;
  }
  return newLeaf;
}

// Hands the paragraph over through ARemoved with its run offsets still relative to this leaf;
// AfterRemove can overwrite them. True means that the leaf is now empty and the caller is to drop
// it.
bool TdxIndexedTreeNodeLeafLevel::RemoveAt(int32_t ARelativeIndex,
                                           std::unique_ptr<TdxCustomParagraph>& ARemoved) {
  NoteParagraphTreeChanged();
  const size_t index = static_cast<size_t>(ARelativeIndex);
  // Out of the tree the paragraph holds its relative log position itself again.
  FItems[index]->FRelativeLogPosition = FLogPositions[index];
  FItems[index]->FParent = nullptr;
  if (FItems.size() == 1) {
    ARemoved = std::move(FItems[0]);
    FItems.clear();
    FLogPositions.clear();
    return true;
  }
  for (size_t i = index + 1; i < FItems.size(); ++i) FItems[i]->ShiftRelativeIndex(-1);
  ARemoved = std::move(FItems[index]);
  FItems.erase(FItems.begin() + ARelativeIndex);
  FLogPositions.erase(FLogPositions.begin() + ARelativeIndex);
  // The next paragraph has become the first. Its offsets move into the leaf, which leaves the
  // absolute positions of the remaining paragraphs as they were.
  if (index == 0) {
    const TdxCustomParagraph& first = *FItems.front();
    if (first.FRelativeFirstRunIndex > 0) ShiftRelativeFirstRunIndex(first.FRelativeFirstRunIndex);
    if (FLogPositions.front() > 0) ShiftRelativeLogPosition(FLogPositions.front());
  }
  return false;
}

TdxCustomParagraph* TdxIndexedTreeNodeLeafLevel::FindItemByIndex(int32_t ARelativeIndex) const {
  return FItems[static_cast<size_t>(ARelativeIndex)].get();
}

void TdxIndexedTreeNodeLeafLevel::RecalcParagraphsPositionsCore(int32_t ARelativeFrom, int32_t ARelativeTo,
                                                                int32_t ATotalDescendantCount,
                                                                int32_t ADeltaLength,
                                                                int32_t ADeltaRunIndex) {
  NoteParagraphTreeChanged();
  if (FItems.empty()) return;
  // Goes paragraph by paragraph when the range covers part of the leaf, and also when the first
  // paragraph's run offset is not 0. Otherwise the leaf's own offsets take the change.
  if (ARelativeFrom > 0 || ARelativeTo < ATotalDescendantCount - 1 ||
      FItems.front()->FRelativeFirstRunIndex != 0) {
    const int32_t from = std::max(ARelativeFrom, 0);
    const int32_t to = std::min(ARelativeTo, ChildrenCount() - 1);
    // A shift may rebase the leaf in the middle of the loop without upsetting it. For a leaf at 10
    // with runs 0 and 2 and a delta of -1, the first step gives a leaf at 9 with 0 and 3, the
    // second turns the 3 into 2: the absolute runs are 9 and 11.
    for (int32_t i = from; i <= to; ++i)
      FItems[static_cast<size_t>(i)]->ShiftRelativePosition(ADeltaLength, ADeltaRunIndex, ADeltaRunIndex);
    // The leaf's first paragraph keeps its offset 0 in log positions, which the descent by log
    // position relies on.
    if (from == 0 && FLogPositions.front() != 0) ShiftRelativeLogPosition(FLogPositions.front());
    return;
  }
  FRelativeFirstRunIndex += ADeltaRunIndex;
  FRelativeLastRunIndex += ADeltaRunIndex;
  SetRelativeLogPosition(RelativeLogPosition() + ADeltaLength);
  if (FRelativeFirstRunIndex < 0) CascadeFirstRunIndex();
  if (RelativeLogPosition() < 0) CascadeLogPosition();
}

void TdxIndexedTreeNodeLeafLevel::OnEndMultipleRunSplit() {
  NoteParagraphTreeChanged();
  if (FItems.empty()) return;
  const int32_t firstRun = FItems.front()->FRelativeFirstRunIndex;
  if (firstRun != 0) ShiftRelativeFirstRunIndex(firstRun);
  const int32_t log = FLogPositions.front();
  if (log != 0) ShiftRelativeLogPosition(log);
}

void TdxIndexedTreeNodeLeafLevel::ShiftRelativeFirstRunIndex(int32_t ADelta) {
  FRelativeFirstRunIndex += ADelta;
  for (auto& item : FItems) item->FRelativeFirstRunIndex -= ADelta;
  CascadeFirstRunIndex();
}

void TdxIndexedTreeNodeLeafLevel::ShiftRelativeLogPosition(int32_t ADelta) {
  NoteParagraphTreeChanged();
  SetRelativeLogPosition(RelativeLogPosition() + ADelta);
  for (int32_t& log : FLogPositions) log -= ADelta;
  CascadeLogPosition();
}

String TdxIndexedTreeNodeLeafLevel::ToString() const {
  String inner;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (i > 0) inner += u",";
    inner += platform::Format(u"%d,%d", {FItems[i]->FRelativeFirstRunIndex, FLogPositions[i]});
  }
  return platform::Format(u"+%d,%d,%d:(%s)",
                          {FFirstRelativeIndex, FRelativeFirstRunIndex, RelativeLogPosition(), inner});
}

// Tree

TdxIndexedTree::TdxIndexedTree(int32_t AMaxChildrenCount)
    : FMaxChildrenCount(AMaxChildrenCount),
      FRoot(std::make_unique<TdxIndexedTreeNodeLeafLevel>(AMaxChildrenCount)) {
  // A node keeps its children inside itself; a split needs at least two.
  if (AMaxChildrenCount < 2 || AMaxChildrenCount > dxIndexedTreeMaxChildrenCount)
    TdxRichEditExceptions::RaiseInvalidIntegerValue(u"MaxChildrenCount", AMaxChildrenCount);
}

// A tree made later at the same address must not find this one's remembered answer.
TdxIndexedTree::~TdxIndexedTree() { NoteParagraphTreeChanged(); }

// The range check belongs here, because the nodes index their children and items without checking.
TdxCustomParagraph* TdxIndexedTree::GetItem(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= FCount) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Index", AIndex);
  return FRoot->FindItemByIndex(AIndex - FRoot->FFirstRelativeIndex);
}

// An index equal to the count appends. The item's positions are not computed, and those of the
// paragraphs after it stay as they are.
void TdxIndexedTree::Insert(int32_t AIndex, std::unique_ptr<TdxCustomParagraph> AItem) {
  NoteParagraphTreeChanged();
  if (AIndex < 0 || AIndex > FCount) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Index", AIndex);
  ++FCount;
  std::unique_ptr<TdxIndexedTreeNodeBase> sibling = FRoot->Insert(AIndex, std::move(AItem));
  if (!sibling) return;
  // The root itself split. A new root above both halves raises the tree by one level, which keeps
  // every leaf at the same depth.
  auto root = std::make_unique<TdxIndexedTreeNodeMiddleLevel>(FMaxChildrenCount);
  root->AddChild(std::move(FRoot));
  root->AddChild(std::move(sibling));
  FRoot = std::move(root);
}

std::unique_ptr<TdxCustomParagraph> TdxIndexedTree::RemoveAt(int32_t AIndex) {
  NoteParagraphTreeChanged();
  if (AIndex < 0 || AIndex >= FCount) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"Index", AIndex);
  --FCount;
  std::unique_ptr<TdxCustomParagraph> removed;
  // An emptied root is replaced by an empty leaf, so FRoot is never null between calls. Until then
  // the tree keeps its height, even if the root has a single child left.
  if (FRoot->RemoveAt(AIndex, removed))
    FRoot = std::make_unique<TdxIndexedTreeNodeLeafLevel>(FMaxChildrenCount);
  return removed;
}

void TdxIndexedTree::Clear() {
  NoteParagraphTreeChanged();
  FRoot = std::make_unique<TdxIndexedTreeNodeLeafLevel>(FMaxChildrenCount);
  FCount = 0;
}

// Looks up every index in turn, so it also answers for a paragraph that is not in this tree, with
// -1.
int32_t TdxIndexedTree::IndexOf(const TdxCustomParagraph* AItem) const {
  for (int32_t i = 0; i < FCount; ++i)
    if (GetItem(i) == AItem) return i;
  return -1;
}

void TdxIndexedTree::ForEach(const std::function<void(TdxCustomParagraph*)>& AAction) const {
  // The count and the paragraph are looked up anew at each step. An action that removes the
  // current paragraph makes the loop pass over the one that takes its index.
  for (int32_t i = 0; i < FCount; ++i) AAction(GetItem(i));
}

std::vector<TdxCustomParagraph*> TdxIndexedTree::GetRange(int32_t AIndex, int32_t ACount) const {
  std::vector<TdxCustomParagraph*> result;
  // A range that runs past the end raises the invalid index error from GetItem; a count of zero or
  // less gives an empty list.
  for (int32_t i = 0; i < ACount; ++i) result.push_back(GetItem(AIndex + i));
  return result;
}

// Returns the index of the paragraph that holds the position, -1 for a negative position or an
// empty tree, and the complement of the count past the end: -4 for three paragraphs. Repeated
// searches within one paragraph are answered from memory, whose end bound is exclusive because the
// next paragraph starts there.
int32_t TdxParagraphIndexedTree::SearchByLogPosition(int32_t ALogPosition) const {
  const TLastFoundParagraph& last = tLastFoundParagraph;
  if (last.Tree == this && last.Generation == ParagraphTreeGeneration() && last.Start <= ALogPosition &&
      ALogPosition < last.End)
    return last.Index;
  return SearchByLogPositionInTree(ALogPosition);
}

int32_t TdxParagraphIndexedTree::SearchByLogPositionInTree(int32_t ALogPosition) const {
  if (ALogPosition < 0 || FCount == 0) return -1;
  // Read before the descent, so that a change counted in the meantime leaves the stored answer
  // outdated rather than apparently current.
  const uint64_t generation = ParagraphTreeGeneration();
  int32_t base = FRoot->FOwnLogPosition;  // the absolute start of the node the descent is in
  // A position past the largest one would count the unused slots as starts.
  int32_t relative = std::min(ALogPosition, INT32_MAX - 1) - base;
  int32_t index = 0;
  int32_t next = INT32_MAX;  // the start of the next entry at the deepest level that has one
  bool lastPath = true;
  const TdxIndexedTreeNodeBase* node = FRoot.get();
  while (!node->FIsLeaf) {
    const auto& middle = static_cast<const TdxIndexedTreeNodeMiddleLevel&>(*node);
    if (!HasStartAt(middle.FChildLogPositions, 0)) return -1;
    const size_t child = LastStartAtOrBefore(middle.FChildLogPositions, relative);
    // The following entry's start is taken before the base moves into the child. A deeper level
    // overwrites it with a nearer one: with root children at 0 and 100 and a leaf of 0, 30, 60,
    // position 40 first gets 100, then 60, while position 70 keeps 100 as its end.
    if (HasStartAfter(middle.FChildLogPositions, child)) {
      lastPath = false;
      next = base + middle.FChildLogPositions[child + 1];
    }
    base += middle.FChildLogPositions[child];
    relative -= middle.FChildLogPositions[child];
    index += middle.FFirstRelativeIndex;
    node = middle.FChildren[child].get();
  }
  const auto& leaf = static_cast<const TdxIndexedTreeNodeLeafLevel&>(*node);
  if (!HasStartAt(leaf.FLogPositions, 0)) return -1;
  const size_t item = LastStartAtOrBefore(leaf.FLogPositions, relative);
  if (HasStartAfter(leaf.FLogPositions, item)) {
    lastPath = false;
    next = base + leaf.FLogPositions[item + 1];
  }
  index += leaf.FFirstRelativeIndex + static_cast<int32_t>(item);
  if (lastPath) {
    // Only a position in or past the last paragraph descends along the last children; its end
    // is its own length, which changes without moving any paragraph, so it is not remembered.
    return Last()->EndLogPosition() < ALogPosition ? ~FCount : index;
  }
  tLastFoundParagraph = TLastFoundParagraph{this, generation, index, base + leaf.FLogPositions[item], next};
  return index;
}
// Moves the paragraphs from AFrom to ATo, both included, by the given length and run count. An
// empty range does nothing, so a caller may pass the paragraphs after the last one. Paragraphs
// outside the range keep their absolute positions.
void TdxParagraphIndexedTree::RecalcParagraphsPositionsCore(int32_t AFrom, int32_t ATo, int32_t ADeltaLength,
                                                            int32_t ADeltaRunIndex) {
  if (ATo < AFrom) return;
  FRoot->RecalcParagraphsPositionsCore(AFrom - FRoot->FFirstRelativeIndex, ATo - FRoot->FFirstRelativeIndex,
                                       FCount, ADeltaLength, ADeltaRunIndex);
}
