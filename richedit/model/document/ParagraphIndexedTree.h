#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/CustomPieceTable.h"

class TdxIndexedTreeNodeLeafLevel;
class TdxIndexedTreeNodeMiddleLevel;

// The most children a node of the indexed tree can hold.
inline constexpr int32_t dxIndexedTreeMaxChildrenCount = 16;

// What an unused slot of an inline vector holds.
template <typename T>
struct TdxInlineVectorDefaultSlot {
  static T Value() { return T(); }
};

// A vector of at most N items kept inside its owner. A node's children and their log positions
// live in the node itself, so a descent reads one block per level instead of three scattered
// ones (the node and two heap arrays): in a large document each of those is a cache miss.
// Unused slots hold TEmptySlot::Value().
template <typename T, size_t N, typename TEmptySlot = TdxInlineVectorDefaultSlot<T>>
class TdxInlineVector {
 public:
  TdxInlineVector() {
    for (T& item : FItems) item = TEmptySlot::Value();
  }
  using iterator = T*;
  using const_iterator = const T*;
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  T* begin() { return FItems.data(); }
  T* end() { return FItems.data() + FSize; }
  const T* begin() const { return FItems.data(); }
  const T* end() const { return FItems.data() + FSize; }
  T& operator[](size_t AIndex) { return FItems[AIndex]; }
  const T& operator[](size_t AIndex) const { return FItems[AIndex]; }
  // All N slots, the unused ones included.
  const T* data() const { return FItems.data(); }
  T& front() { return FItems[0]; }
  const T& front() const { return FItems[0]; }
  T& back() { return FItems[FSize - 1]; }
  const T& back() const { return FItems[FSize - 1]; }
  void push_back(T AValue) { insert(end(), std::move(AValue)); }
  void insert(T* APosition, T AValue) {
    if (FSize == N) throw std::length_error("TdxInlineVector is full");
    std::move_backward(APosition, end(), end() + 1);
    *APosition = std::move(AValue);
    ++FSize;
  }
  void erase(T* APosition) {
    std::move(APosition + 1, end(), APosition);
    FItems[--FSize] = TEmptySlot::Value();
  }
  // Shrinks to ACount items; the ones cut off are reset.
  void resize(size_t ACount) {
    while (FSize > ACount) FItems[--FSize] = TEmptySlot::Value();
  }
  void clear() { resize(0); }

 private:
  std::array<T, N> FItems{};
  size_t FSize = 0;
};

// Log positions of a node's children or items: the unused slots hold the largest position, so
// that a search counts the starts at or before a position over all slots, without a branch.
struct TdxUnusedLogPositionSlot {
  static int32_t Value() { return INT32_MAX; }
};
using TdxInlineLogPositions =
    TdxInlineVector<int32_t, dxIndexedTreeMaxChildrenCount, TdxUnusedLogPositionSlot>;

// A paragraph placed in the indexed tree. It stores its index, run indices and log position
// relative to its leaf; the absolute values are sums along the path to the root, so that shifting
// every following paragraph touches only O(log n) nodes. While out of the tree (held by a history
// item) the relative fields hold the absolute values.
class TdxCustomParagraph : public TdxParagraphBase {
 public:
  explicit TdxCustomParagraph(TdxCustomPieceTable* APieceTable) : TdxParagraphBase(APieceTable) {}

  int32_t FirstRunIndex() const override;
  int32_t EndLogPosition() const override { return LogPosition() + Length() - 1; }
  int32_t Index() const override;
  int32_t LastRunIndex() const override;
  int32_t LogPosition() const override;
  TdxIndexedTreeNodeLeafLevel* Parent() const { return FParent; }
  bool InTree() const { return FParent != nullptr; }

  // These take absolute values and store them relative to the current ancestors.
  void SetRelativeFirstRunIndex(int32_t AValue);
  void SetRelativeLastRunIndex(int32_t AValue);
  void SetRelativeLogPosition(int32_t AValue);
  void SetRelativeLastRunIndexWithoutCheck(int32_t AValue);
  int32_t RelativeIndex() const { return FRelativeIndex; }
  int32_t RelativeFirstRunIndexValue() const { return FRelativeFirstRunIndex; }
  int32_t RelativeLastRunIndexValue() const { return FRelativeLastRunIndex; }
  int32_t RelativeLogPositionValue() const;

  void ShiftRelativeIndex(int32_t ADelta) { FRelativeIndex += ADelta; }
  void ShiftRelativePosition(int32_t ADeltaLength, int32_t ADeltaFirstRunIndex, int32_t ADeltaLastRunIndex);
  void ShiftLogPosition(int32_t ADeltaLength);
  // Keeps the absolute values while the paragraph is out of the tree.
  void AfterRemove(int32_t AFirstRunIndex, int32_t ALastRunIndex, int32_t ALogPosition);
  void AfterUndoRemove();

 private:
  friend class TdxIndexedTreeNodeLeafLevel;
  int32_t AncestorsFirstRunIndex() const;
  int32_t AncestorsLastRunIndex() const;
  int32_t AncestorsLogPosition() const;
  // In the tree the relative log position lives in the leaf's array (see the leaf level).
  int32_t RelativeLog() const;
  void SetRelativeLog(int32_t AValue);
  void EnsureValidRelativeFirstRunIndex();
  void EnsureValidRelativeLogPosition();

  int32_t FRelativeIndex = 0;
  int32_t FRelativeFirstRunIndex = 0;
  int32_t FRelativeLastRunIndex = 0;
  int32_t FRelativeLogPosition = 0;                // only while out of the tree
  TdxIndexedTreeNodeLeafLevel* FParent = nullptr;  // not owned
};

class TdxIndexedTreeNodeBase {
 public:
  TdxIndexedTreeNodeBase(int32_t AMaxChildrenCount, bool AIsLeaf)
      : FMaxChildrenCount(AMaxChildrenCount), FIsLeaf(AIsLeaf) {}
  virtual ~TdxIndexedTreeNodeBase() = default;
  TdxIndexedTreeNodeBase(const TdxIndexedTreeNodeBase&) = delete;
  TdxIndexedTreeNodeBase& operator=(const TdxIndexedTreeNodeBase&) = delete;

  // Returns a new sibling when the node had to split.
  virtual std::unique_ptr<TdxIndexedTreeNodeBase> Insert(int32_t ARelativeIndex,
                                                         std::unique_ptr<TdxCustomParagraph> AItem) = 0;
  // Takes the paragraph out (returned in ARemoved); true when the node became empty.
  virtual bool RemoveAt(int32_t ARelativeIndex, std::unique_ptr<TdxCustomParagraph>& ARemoved) = 0;
  virtual TdxCustomParagraph* FindItemByIndex(int32_t ARelativeIndex) const = 0;
  virtual TdxCustomParagraph* First() const = 0;
  virtual TdxCustomParagraph* Last() const = 0;
  virtual void RecalcParagraphsPositionsCore(int32_t ARelativeFrom, int32_t ARelativeTo,
                                             int32_t ATotalDescendantCount, int32_t ADeltaLength,
                                             int32_t ADeltaRunIndex) = 0;
  virtual void OnEndMultipleRunSplit() = 0;
  virtual void ShiftRelativeFirstRunIndex(int32_t ADelta) = 0;
  virtual void ShiftRelativeLogPosition(int32_t ADelta) = 0;
  virtual int32_t ChildrenCount() const = 0;
  virtual String ToString() const = 0;

  int32_t FMaxChildrenCount;
  const bool FIsLeaf;  // the search by log position descends without a virtual call
  int32_t FFirstRelativeIndex = 0;
  TdxIndexedTreeNodeMiddleLevel* FParent = nullptr;  // not owned
  int32_t FRelativeLastRunIndex = 0;
  int32_t FRelativeFirstRunIndex = 0;
  // The log position relative to the parent. A node with a parent keeps it in the parent's array
  // (see the middle level); FOwnLogPosition holds it for the root and a node between parents.
  int32_t RelativeLogPosition() const;
  void SetRelativeLogPosition(int32_t AValue);
  int32_t FOwnLogPosition = 0;
  int32_t FIndexInParent = 0;  // its place among its parent's children, while it has a parent

 protected:
  // After a change of the node's own value: moves what its parent must hold upwards.
  void CascadeFirstRunIndex();
  void CascadeLogPosition();
  bool IsFirstChild() const;
};

class TdxIndexedTreeNodeMiddleLevel : public TdxIndexedTreeNodeBase {
 public:
  explicit TdxIndexedTreeNodeMiddleLevel(int32_t AMaxChildrenCount)
      : TdxIndexedTreeNodeBase(AMaxChildrenCount, false) {}

  std::unique_ptr<TdxIndexedTreeNodeBase> Insert(int32_t ARelativeIndex,
                                                 std::unique_ptr<TdxCustomParagraph> AItem) override;
  bool RemoveAt(int32_t ARelativeIndex, std::unique_ptr<TdxCustomParagraph>& ARemoved) override;
  TdxCustomParagraph* FindItemByIndex(int32_t ARelativeIndex) const override;
  TdxCustomParagraph* First() const override;
  TdxCustomParagraph* Last() const override;
  void RecalcParagraphsPositionsCore(int32_t ARelativeFrom, int32_t ARelativeTo,
                                     int32_t ATotalDescendantCount, int32_t ADeltaLength,
                                     int32_t ADeltaRunIndex) override;
  void OnEndMultipleRunSplit() override;
  void ShiftRelativeFirstRunIndex(int32_t ADelta) override;
  void ShiftRelativeLogPosition(int32_t ADelta) override;
  int32_t ChildrenCount() const override { return static_cast<int32_t>(FChildren.size()); }
  String ToString() const override;

  using TChildren = TdxInlineVector<std::unique_ptr<TdxIndexedTreeNodeBase>, dxIndexedTreeMaxChildrenCount>;
  const TChildren& Children() const { return FChildren; }
  // Takes a node without a parent, with the log position it holds itself.
  void AddChild(std::unique_ptr<TdxIndexedTreeNodeBase> AChild) {
    InsertChild(ChildrenCount(), std::move(AChild));
  }
  void InsertChild(int32_t AIndex, std::unique_ptr<TdxIndexedTreeNodeBase> AChild);
  int32_t IndexOfChild(const TdxIndexedTreeNodeBase* AChild) const;

 private:
  friend class TdxIndexedTreeNodeBase;
  friend class TdxParagraphIndexedTree;
  std::unique_ptr<TdxIndexedTreeNodeMiddleLevel> SplitNode(int32_t ADelta);
  // The children's relative log positions, one per child: the descent by log position counts in
  // this array instead of visiting a child node per probe. On a cache line of its own, so that a
  // level of the descent reads the node's first line, this one and the chosen child's pointer.
  alignas(64) TdxInlineLogPositions FChildLogPositions;
  TChildren FChildren;  // owned
};

class TdxIndexedTreeNodeLeafLevel : public TdxIndexedTreeNodeBase {
 public:
  explicit TdxIndexedTreeNodeLeafLevel(int32_t AMaxChildrenCount)
      : TdxIndexedTreeNodeBase(AMaxChildrenCount, true) {}

  std::unique_ptr<TdxIndexedTreeNodeBase> Insert(int32_t ARelativeIndex,
                                                 std::unique_ptr<TdxCustomParagraph> AItem) override;
  bool RemoveAt(int32_t ARelativeIndex, std::unique_ptr<TdxCustomParagraph>& ARemoved) override;
  TdxCustomParagraph* FindItemByIndex(int32_t ARelativeIndex) const override;
  TdxCustomParagraph* First() const override { return FItems.empty() ? nullptr : FItems.front().get(); }
  TdxCustomParagraph* Last() const override { return FItems.empty() ? nullptr : FItems.back().get(); }
  void RecalcParagraphsPositionsCore(int32_t ARelativeFrom, int32_t ARelativeTo,
                                     int32_t ATotalDescendantCount, int32_t ADeltaLength,
                                     int32_t ADeltaRunIndex) override;
  void OnEndMultipleRunSplit() override;
  void ShiftRelativeFirstRunIndex(int32_t ADelta) override;
  void ShiftRelativeLogPosition(int32_t ADelta) override;
  int32_t ChildrenCount() const override { return static_cast<int32_t>(FItems.size()); }
  String ToString() const override;

  void InsertWithShiftIndex(int32_t AIndex, std::unique_ptr<TdxCustomParagraph> AItem);

 private:
  friend class TdxCustomParagraph;
  friend class TdxParagraphIndexedTree;
  std::unique_ptr<TdxIndexedTreeNodeLeafLevel> SplitNode();
  // The items' log positions relative to the leaf, one per item. A search by log position counts
  // in this array instead of visiting a paragraph object per probe, each of which would be a
  // cache miss in a large document; on a cache line of its own, as the middle level's.
  alignas(64) TdxInlineLogPositions FLogPositions;
  TdxInlineVector<std::unique_ptr<TdxCustomParagraph>, dxIndexedTreeMaxChildrenCount> FItems;  // owned
};

// The balanced tree of paragraphs with at most FMaxChildrenCount children per node.
class TdxIndexedTree : public TdxParagraphBaseCollection {
 public:
  explicit TdxIndexedTree(int32_t AMaxChildrenCount);
  ~TdxIndexedTree() override;

  int32_t Count() const override { return FCount; }
  // Indices outside 0..Count-1 raise "'%d' is not a valid value for 'Index'".
  TdxCustomParagraph* GetItem(int32_t AIndex) const;
  TdxParagraphBase* GetItemBase(int32_t AIndex) const override { return GetItem(AIndex); }
  void Insert(int32_t AIndex, std::unique_ptr<TdxCustomParagraph> AItem);
  void Add(std::unique_ptr<TdxCustomParagraph> AItem) { Insert(FCount, std::move(AItem)); }
  // Takes the paragraph out without freeing it: the caller owns it.
  std::unique_ptr<TdxCustomParagraph> RemoveAt(int32_t AIndex);
  void Clear() override;
  int32_t IndexOf(const TdxCustomParagraph* AItem) const;
  void ForEach(const std::function<void(TdxCustomParagraph*)>& AAction) const;
  std::vector<TdxCustomParagraph*> GetRange(int32_t AIndex, int32_t ACount) const;
  TdxCustomParagraph* First() const { return FCount > 0 ? FRoot->First() : nullptr; }
  TdxCustomParagraph* Last() const { return FCount > 0 ? FRoot->Last() : nullptr; }
  TdxParagraphBase* GetFirstCore() const override { return First(); }
  TdxParagraphBase* GetLastCore() const override { return Last(); }
  int32_t SearchByLogPosition(int32_t) const override { return -1; }
  TdxIndexedTreeNodeBase* Root() const { return FRoot.get(); }
  String ToString() const { return FRoot->ToString(); }

 protected:
  int32_t FMaxChildrenCount;
  std::unique_ptr<TdxIndexedTreeNodeBase> FRoot;
  int32_t FCount = 0;
};

// Every change of a paragraph's log position or index, in any tree, counts here; a tree's
// remembered search answer holds while the count stays what it was when the answer was found.
uint64_t ParagraphTreeGeneration();
void NoteParagraphTreeChanged();

class TdxParagraphIndexedTree : public TdxIndexedTree {
 public:
  using TdxIndexedTree::TdxIndexedTree;
  // The paragraph holding a log position. The layout and the edits ask for positions close to
  // the last one (the next row, the caret's paragraph again), so the last answer and its
  // paragraph's bounds are remembered until any paragraph moves; other positions descend the
  // tree, counting in each node the children that start at or before the position and summing
  // the index on the way down (no paragraph object is read, the coldest memory of a large
  // document, and no node is called through its virtual table). The answer is remembered per
  // thread: the UI thread reads the model while the background formatter lays it out.
  int32_t SearchByLogPosition(int32_t ALogPosition) const override;
  // The same without the remembered answer (benchmarks compare both).
  int32_t SearchByLogPositionInTree(int32_t ALogPosition) const;
  // Adds the deltas to paragraphs AFrom..ATo; nothing when ATo < AFrom.
  void RecalcParagraphsPositionsCore(int32_t AFrom, int32_t ATo, int32_t ADeltaLength,
                                     int32_t ADeltaRunIndex);
};

class TdxCustomParagraphCollection : public TdxParagraphIndexedTree {
 public:
  using TdxParagraphIndexedTree::TdxParagraphIndexedTree;
  void OnBeginMultipleRunSplit() {}
  void OnEndMultipleRunSplit() { FRoot->OnEndMultipleRunSplit(); }
};
