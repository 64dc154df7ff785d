#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace platform {

// An owning list of heap objects kept sorted by an integer key that each item carries (a row's
// index, a cell's column), at most one item per key. TKeyOf is a stateless function object that
// reads the key of an item: TKeyOf{}(const T*) -> int32_t. TDeleter frees an item the list owns;
// a list whose items are of more than one kind (told apart by the item) gives its own.
//
// The items sit in blocks of at most BlockCapacity pointers, so that an insert or a removal
// anywhere moves at most one block's tail: filling a list from the front costs what filling it
// from the back costs, where one long array would move every item each time. Lookups by key are
// binary searches over the blocks, then inside one; lookups by position use the blocks' start
// positions, brought up to date lazily from the first block an edit touched. The block last
// found is remembered, so that walks and runs of edits in one place skip the searches.
//
// Small lists stay small, since a sheet has a list of cells in every row: an empty list is one
// null word, a one-item list holds its item in that word, and up to BlockCapacity items live in
// one block that grows as it fills; only longer lists carry the block index.
//
// Keys may change only while the order stays right (a uniform shift of a tail, or a change of an
// item that is out of the list). The const lookups update the remembered block and the start
// positions: one list is used by one thread at a time. An insert or a removal invalidates every
// iterator of the list. An item is deleted by the list (Delete,
// Clear, destructor) unless Extract hands it out; every item leaves the list before its
// destructor runs.
template <typename T, typename TKeyOf, typename TDeleter = std::default_delete<T>>
class SortedItemList {
  static_assert(alignof(T) >= 4, "the low bits of an item pointer tag the list's form");

  struct Block {
    int32_t Count;
    int32_t Capacity;
    T** Items() { return reinterpret_cast<T**>(this + 1); }
  };
  struct Index {
    std::vector<Block*> Blocks;
    std::vector<int32_t> Starts;  // the position of each block's first item, see ValidStarts
    int32_t Count = 0;
    int32_t ValidStarts = 0;  // Starts[0 .. ValidStarts) are right
    int32_t Hint = 0;         // the block found last
  };
  enum : uintptr_t { kSingle = 0, kBlock = 1, kIndex = 2, kTagMask = 3 };

 public:
  static constexpr int32_t BlockCapacity = 512;
  using Owned = std::unique_ptr<T, TDeleter>;

  class const_iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;

    const_iterator() = default;
    T* operator*() const { return FList->At(FBlock, FOffset); }
    const_iterator& operator++() {
      if (++FOffset == FList->BlockSize(FBlock)) {
        ++FBlock;
        FOffset = 0;
      }
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator result = *this;
      ++*this;
      return result;
    }
    const_iterator& operator--() {
      if (FOffset == 0) {
        --FBlock;
        FOffset = FList->BlockSize(FBlock);
      }
      --FOffset;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator result = *this;
      --*this;
      return result;
    }
    bool operator==(const const_iterator& AOther) const {
      return FBlock == AOther.FBlock && FOffset == AOther.FOffset;
    }

   private:
    friend class SortedItemList;
    const_iterator(const SortedItemList* AList, int32_t ABlock, int32_t AOffset)
        : FList(AList), FBlock(ABlock), FOffset(AOffset) {}
    const SortedItemList* FList = nullptr;
    int32_t FBlock = 0;
    int32_t FOffset = 0;
  };

  SortedItemList() = default;
  ~SortedItemList() { Clear(); }
  SortedItemList(const SortedItemList&) = delete;
  SortedItemList& operator=(const SortedItemList&) = delete;
  SortedItemList(SortedItemList&& AOther) noexcept : FRoot(AOther.FRoot) { AOther.FRoot = 0; }
  SortedItemList& operator=(SortedItemList&& AOther) noexcept {
    if (this != &AOther) {
      Clear();
      FRoot = AOther.FRoot;
      AOther.FRoot = 0;
    }
    return *this;
  }

  bool Empty() const { return FRoot == 0; }
  int32_t Count() const {
    switch (Form()) {
      case kSingle:
        return FRoot != 0 ? 1 : 0;
      case kBlock:
        return AsBlock()->Count;
      default:
        return AsIndex()->Count;
    }
  }

  const_iterator begin() const { return const_iterator(this, 0, 0); }
  const_iterator end() const { return const_iterator(this, BlockCount(), 0); }

  T* First() const { return Empty() ? nullptr : At(0, 0); }
  T* Last() const {
    if (Empty()) return nullptr;
    const int32_t block = BlockCount() - 1;
    return At(block, BlockSize(block) - 1);
  }

  // The item at APosition (0 .. Count - 1); other positions raise OutOfRangeException.
  T* ItemAt(int32_t APosition) const {
    if (APosition < 0 || APosition >= Count())
      throw OutOfRangeException(Format(u"List index out of bounds (%d)", {APosition}));
    if (Form() != kIndex) return At(0, APosition);
    const int32_t block = BlockOfPosition(APosition);
    return AsIndex()->Blocks[static_cast<size_t>(block)]->Items()[APosition - AsIndex()->Starts[block]];
  }

  // The first item whose key is at least AKey; end() when there is none.
  const_iterator Seek(int32_t AKey) const {
    const Cursor cursor = SeekKey(AKey);
    return const_iterator(this, cursor.Block, cursor.Offset);
  }
  // The position Seek(AKey) points at (Count() for end()).
  int32_t LowerBound(int32_t AKey) const { return PositionOf(SeekKey(AKey)); }
  int32_t PositionOf(const const_iterator& AIterator) const {
    return PositionOf(Cursor{AIterator.FBlock, AIterator.FOffset});
  }

  // The item with key AKey, or none.
  T* Find(int32_t AKey) const {
    const Cursor cursor = SeekKey(AKey);
    if (IsEnd(cursor)) return nullptr;
    T* item = At(cursor.Block, cursor.Offset);
    return KeyOf(item) == AKey ? item : nullptr;
  }
  // The first item at AKey or after it, or (not AForward) the last at AKey or before it.
  T* FindNearest(int32_t AKey, bool AForward) const {
    const_iterator it = Seek(AKey);
    if (AForward) return it == end() ? nullptr : *it;
    if (it != end() && KeyOf(*it) == AKey) return *it;
    return it == begin() ? nullptr : *--it;
  }
  // The neighbours of the item with AItem's key (of where that key would go when none has it).
  T* Next(const T* AItem) const {
    const_iterator it = Seek(KeyOf(AItem));
    if (it == end() || ++it == end()) return nullptr;
    return *it;
  }
  T* Prev(const T* AItem) const {
    const_iterator it = Seek(KeyOf(AItem));
    return it == begin() ? nullptr : *--it;
  }

  // Takes AItem into its key's place. A key already held raises InvalidOperationException, and
  // the item is freed with AItem then; on a failed allocation the list is as it was.
  T* Insert(Owned AItem) {
    const int32_t key = KeyOf(AItem.get());
    const Cursor cursor = SeekKey(key);
    if (!IsEnd(cursor) && KeyOf(At(cursor.Block, cursor.Offset)) == key)
      throw InvalidOperationException(Format(u"An item with key %d is listed already", {key}));
    InsertAt(cursor, AItem.get());
    return AItem.release();
  }

  // Insert for a fill in key order: an item whose key is past the last one goes to the end with no
  // search; any other goes through Insert (its place searched, a key already held refused).
  T* Append(Owned AItem) {
    T* last = Last();
    if (last == nullptr || KeyOf(last) >= KeyOf(AItem.get())) return Insert(std::move(AItem));
    switch (Form()) {
      case kBlock: {
        Block* block = AsBlock();
        if (block->Count < block->Capacity) {
          block->Items()[block->Count++] = AItem.get();
          return AItem.release();
        }
        break;
      }
      case kIndex: {
        Index& index = *AsIndex();
        Block* block = index.Blocks.back();
        if (block->Count < block->Capacity) {
          block->Items()[block->Count++] = AItem.get();
          ++index.Count;
          return AItem.release();
        }
        break;
      }
      default:
        break;
    }
    InsertAt(Cursor{BlockCount(), 0}, AItem.get());
    return AItem.release();
  }

  // Makes room for ACount items in all (at most one block's worth), so that a list filled to that
  // size does not grow step by step; a list of one block or less only. Never shrinks; on a failed
  // allocation the list is as it was.
  void Reserve(int32_t ACount) {
    if (Form() == kIndex || FRoot == 0 || ACount < 2) return;
    const int32_t capacity = std::min(ACount, BlockCapacity);
    if (Form() == kBlock) {
      Block* block = AsBlock();
      if (block->Capacity >= capacity) return;
      Block* grown = NewBlock(capacity);
      std::memcpy(grown->Items(), block->Items(), sizeof(T*) * static_cast<size_t>(block->Count));
      grown->Count = block->Count;
      FreeBlock(block);
      SetBlock(grown);
      return;
    }
    // A single item: a block of one holds it from now on, which is a valid form on the way to
    // more (a removal leaves no empty block behind).
    Block* block = NewBlock(capacity);
    block->Items()[0] = AsSingle();
    block->Count = 1;
    SetBlock(block);
  }
  // The items the list holds without allocating (a whole block's worth per block once indexed).
  int32_t Capacity() const {
    switch (Form()) {
      case kSingle:
        return 1;
      case kBlock:
        return AsBlock()->Capacity;
      default:
        return static_cast<int32_t>(AsIndex()->Blocks.size()) * BlockCapacity;
    }
  }

  // Takes the item with AItem's key out; raises InvalidOperationException when that is not AItem.
  Owned Extract(const T* AItem) {
    const Cursor cursor = SeekKey(KeyOf(AItem));
    if (IsEnd(cursor) || At(cursor.Block, cursor.Offset) != AItem)
      throw InvalidOperationException(Format(u"The item with key %d is not listed", {KeyOf(AItem)}));
    return Owned(RemoveAt(cursor));
  }
  // Takes out the item an iterator of this list points at (not end()).
  Owned Extract(const const_iterator& AIterator) {
    return Owned(RemoveAt(Cursor{AIterator.FBlock, AIterator.FOffset}));
  }
  Owned ExtractLast() {
    if (Empty()) return nullptr;
    const int32_t block = BlockCount() - 1;
    return Owned(RemoveAt(Cursor{block, BlockSize(block) - 1}));
  }
  // Frees the item with key AKey; false when there is none.
  bool Delete(int32_t AKey) {
    const Cursor cursor = SeekKey(AKey);
    if (IsEnd(cursor) || KeyOf(At(cursor.Block, cursor.Offset)) != AKey) return false;
    Owned(RemoveAt(cursor)).reset();
    return true;
  }
  // Puts ANew in the place of the item with its key, which must be AOld; the list then owns ANew
  // and no longer AOld. Nothing moves, so iterators stay valid; raises InvalidOperationException
  // when AOld is not listed under ANew's key.
  void Replace(const T* AOld, T* ANew) {
    const Cursor cursor = SeekKey(KeyOf(ANew));
    if (IsEnd(cursor) || At(cursor.Block, cursor.Offset) != AOld)
      throw InvalidOperationException(Format(u"The item with key %d is not listed", {KeyOf(ANew)}));
    switch (Form()) {
      case kSingle:
        SetSingle(ANew);
        break;
      case kBlock:
        AsBlock()->Items()[cursor.Offset] = ANew;
        break;
      default:
        AsIndex()->Blocks[static_cast<size_t>(cursor.Block)]->Items()[cursor.Offset] = ANew;
    }
  }
  // Frees every item, last first.
  void Clear() {
    while (!Empty()) ExtractLast().reset();
  }

 private:
  struct Cursor {
    int32_t Block;
    int32_t Offset;
  };

  static int32_t KeyOf(const T* AItem) { return TKeyOf{}(AItem); }

  uintptr_t Form() const { return FRoot & kTagMask; }
  T* AsSingle() const { return reinterpret_cast<T*>(FRoot); }
  Block* AsBlock() const { return reinterpret_cast<Block*>(FRoot & ~kTagMask); }
  Index* AsIndex() const { return reinterpret_cast<Index*>(FRoot & ~kTagMask); }
  void SetSingle(T* AItem) { FRoot = reinterpret_cast<uintptr_t>(AItem); }
  void SetBlock(Block* ABlock) { FRoot = reinterpret_cast<uintptr_t>(ABlock) | kBlock; }
  void SetIndex(Index* AIndex) { FRoot = reinterpret_cast<uintptr_t>(AIndex) | kIndex; }

  static Block* NewBlock(int32_t ACapacity) {
    void* memory = ::operator new(sizeof(Block) + sizeof(T*) * static_cast<size_t>(ACapacity));
    Block* block = static_cast<Block*>(memory);
    block->Count = 0;
    block->Capacity = ACapacity;
    return block;
  }
  static void FreeBlock(Block* ABlock) { ::operator delete(ABlock); }
  static void InsertInto(Block* ABlock, int32_t AOffset, T* AItem) {
    T** items = ABlock->Items();
    std::memmove(items + AOffset + 1, items + AOffset,
                 sizeof(T*) * static_cast<size_t>(ABlock->Count - AOffset));
    items[AOffset] = AItem;
    ++ABlock->Count;
  }
  static T* RemoveFrom(Block* ABlock, int32_t AOffset) {
    T** items = ABlock->Items();
    T* item = items[AOffset];
    std::memmove(items + AOffset, items + AOffset + 1,
                 sizeof(T*) * static_cast<size_t>(ABlock->Count - AOffset - 1));
    --ABlock->Count;
    return item;
  }

  int32_t BlockCount() const {
    switch (Form()) {
      case kSingle:
        return FRoot != 0 ? 1 : 0;
      case kBlock:
        return 1;
      default:
        return static_cast<int32_t>(AsIndex()->Blocks.size());
    }
  }
  int32_t BlockSize(int32_t ABlock) const {
    switch (Form()) {
      case kSingle:
        return 1;
      case kBlock:
        return AsBlock()->Count;
      default:
        return AsIndex()->Blocks[static_cast<size_t>(ABlock)]->Count;
    }
  }
  T* At(int32_t ABlock, int32_t AOffset) const {
    switch (Form()) {
      case kSingle:
        return AsSingle();
      case kBlock:
        return AsBlock()->Items()[AOffset];
      default:
        return AsIndex()->Blocks[static_cast<size_t>(ABlock)]->Items()[AOffset];
    }
  }
  bool IsEnd(const Cursor& ACursor) const { return ACursor.Block >= BlockCount(); }

  // The first item whose key is at least AKey; {BlockCount(), 0} when there is none.
  Cursor SeekKey(int32_t AKey) const {
    switch (Form()) {
      case kSingle:
        return FRoot == 0 || KeyOf(AsSingle()) < AKey ? Cursor{BlockCount(), 0} : Cursor{0, 0};
      case kBlock: {
        const int32_t offset = LowerBoundIn(AsBlock(), AKey);
        return offset == AsBlock()->Count ? Cursor{1, 0} : Cursor{0, offset};
      }
      default:
        break;
    }
    Index& index = *AsIndex();
    const auto blocks = static_cast<int32_t>(index.Blocks.size());
    Block* const* list = index.Blocks.data();
    // The block found last answers most lookups: walks, runs of edits in one place, and fills
    // at either end.
    if (index.Hint < blocks) {
      const int32_t hint = index.Hint;
      T* const* items = list[hint]->Items();
      if (AKey <= KeyOf(items[list[hint]->Count - 1])) {
        if (hint == 0 || KeyOf(items[0]) <= AKey) return {hint, LowerBoundIn(list[hint], AKey)};
      } else if (hint == blocks - 1) {
        return {blocks, 0};
      }
    }
    int32_t low = 0, high = blocks;  // the first block whose last key is at least AKey
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      Block* block = list[middle];
      if (KeyOf(block->Items()[block->Count - 1]) < AKey)
        low = middle + 1;
      else
        high = middle;
    }
    if (low == blocks) return {blocks, 0};
    index.Hint = low;
    return {low, LowerBoundIn(list[low], AKey)};
  }

  // The first offset in ABlock whose key is at least AKey; the block's count when there is none.
  static int32_t LowerBoundIn(Block* ABlock, int32_t AKey) {
    T* const* items = ABlock->Items();
    const int32_t count = ABlock->Count;
    // Keys in a sheet often run without gaps (rows 0, 1, 2...), so the first guess is where AKey
    // would sit in such a run; appends are recognised at once.
    const int64_t guess = static_cast<int64_t>(AKey) - KeyOf(items[0]);
    if (guess <= 0) return 0;
    if (guess < count && KeyOf(items[guess]) == AKey) return static_cast<int32_t>(guess);
    if (KeyOf(items[count - 1]) < AKey) return count;
    int32_t low = 0, high = count - 1;
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (KeyOf(items[middle]) < AKey)
        low = middle + 1;
      else
        high = middle;
    }
    return low;
  }

  // Brings the start positions up to date through ABlock.
  void ValidateStarts(int32_t ABlock) const {
    Index& index = *AsIndex();
    if (index.ValidStarts == 0) {
      index.Starts[0] = 0;
      index.ValidStarts = 1;
    }
    for (int32_t b = index.ValidStarts; b <= ABlock; ++b)
      index.Starts[static_cast<size_t>(b)] =
          index.Starts[static_cast<size_t>(b - 1)] + index.Blocks[static_cast<size_t>(b - 1)]->Count;
    if (ABlock >= index.ValidStarts) index.ValidStarts = ABlock + 1;
  }

  int32_t PositionOf(const Cursor& ACursor) const {
    if (IsEnd(ACursor)) return Count();
    if (Form() != kIndex) return ACursor.Offset;
    ValidateStarts(ACursor.Block);
    return AsIndex()->Starts[static_cast<size_t>(ACursor.Block)] + ACursor.Offset;
  }

  // The block that holds APosition (0 .. Count - 1).
  int32_t BlockOfPosition(int32_t APosition) const {
    Index& index = *AsIndex();
    auto holds = [&](int32_t ABlock) {
      const int32_t start = index.Starts[static_cast<size_t>(ABlock)];
      return start <= APosition && APosition < start + index.Blocks[static_cast<size_t>(ABlock)]->Count;
    };
    if (index.Hint < index.ValidStarts && holds(index.Hint)) return index.Hint;
    if (index.ValidStarts == 0) ValidateStarts(0);
    // Extend the known starts until they reach APosition, then search them.
    while (!holds(index.ValidStarts - 1) &&
           index.Starts[static_cast<size_t>(index.ValidStarts - 1)] < APosition)
      ValidateStarts(index.ValidStarts);
    int32_t low = 0, high = index.ValidStarts;  // the last block whose start is at most APosition
    while (high - low > 1) {
      const int32_t middle = low + (high - low) / 2;
      if (index.Starts[static_cast<size_t>(middle)] <= APosition)
        low = middle;
      else
        high = middle;
    }
    index.Hint = low;
    return low;
  }

  void InvalidateStartsAfter(Index& AIndex, int32_t ABlock) {
    if (AIndex.ValidStarts > ABlock + 1) AIndex.ValidStarts = ABlock + 1;
  }

  void InsertAt(const Cursor& ACursor, T* AItem) {
    switch (Form()) {
      case kSingle: {
        if (FRoot == 0) {
          SetSingle(AItem);
          return;
        }
        Block* block = NewBlock(2);
        T* single = AsSingle();
        block->Items()[0] = ACursor.Block == 0 ? AItem : single;
        block->Items()[1] = ACursor.Block == 0 ? single : AItem;
        block->Count = 2;
        SetBlock(block);
        return;
      }
      case kBlock: {
        Block* block = AsBlock();
        const int32_t offset = IsEnd(ACursor) ? block->Count : ACursor.Offset;
        if (block->Count < block->Capacity) {
          InsertInto(block, offset, AItem);
          return;
        }
        if (block->Capacity < BlockCapacity) {
          Block* grown = NewBlock(std::min(block->Capacity * 2, BlockCapacity));
          std::memcpy(grown->Items(), block->Items(), sizeof(T*) * static_cast<size_t>(block->Count));
          grown->Count = block->Count;
          InsertInto(grown, offset, AItem);
          FreeBlock(block);
          SetBlock(grown);
          return;
        }
        // A full block gets an index over blocks; the item then goes in as into any indexed list.
        auto index = std::make_unique<Index>();
        index->Blocks.reserve(4);
        index->Starts.reserve(4);
        index->Blocks.push_back(block);
        index->Starts.push_back(0);
        index->Count = block->Count;
        index->ValidStarts = 1;
        SetIndex(index.release());
        InsertIndexed(IsEnd(ACursor) ? Cursor{0, block->Count} : ACursor, AItem);
        return;
      }
      default:
        InsertIndexed(ACursor, AItem);
    }
  }

  // ACursor may be the end; the item then goes at the end of the last block.
  void InsertIndexed(Cursor ACursor, T* AItem) {
    Index& index = *AsIndex();
    if (IsEnd(ACursor)) ACursor = {static_cast<int32_t>(index.Blocks.size()) - 1, index.Blocks.back()->Count};
    Block* block = index.Blocks[static_cast<size_t>(ACursor.Block)];
    if (block->Count < block->Capacity) {
      InsertInto(block, ACursor.Offset, AItem);
    } else {
      // Everything that can fail comes first, so that a failed allocation changes nothing.
      ReserveOneMore(index.Blocks);
      ReserveOneMore(index.Starts);
      Block* added = NewBlock(BlockCapacity);
      int32_t at = ACursor.Block + 1;  // where the new block goes
      if (ACursor.Offset == block->Count) {
        // Appending past a full block (a top-down fill) starts a new one: blocks stay full.
        InsertInto(added, 0, AItem);
      } else if (ACursor.Offset == 0) {
        // The same for an insert in front of a full block (a bottom-up fill).
        InsertInto(added, 0, AItem);
        at = ACursor.Block;
      } else {
        const int32_t half = block->Count / 2;
        std::memcpy(added->Items(), block->Items() + half,
                    sizeof(T*) * static_cast<size_t>(block->Count - half));
        added->Count = block->Count - half;
        block->Count = half;
        if (ACursor.Offset <= half)
          InsertInto(block, ACursor.Offset, AItem);
        else
          InsertInto(added, ACursor.Offset - half, AItem);
      }
      index.Blocks.insert(index.Blocks.begin() + at, added);
      index.Starts.insert(index.Starts.begin() + at, 0);
      if (index.ValidStarts > at) index.ValidStarts = at;
    }
    ++index.Count;
    InvalidateStartsAfter(index, ACursor.Block);
  }

  T* RemoveAt(const Cursor& ACursor) {
    switch (Form()) {
      case kSingle: {
        T* item = AsSingle();
        FRoot = 0;
        return item;
      }
      case kBlock: {
        Block* block = AsBlock();
        T* item = RemoveFrom(block, ACursor.Offset);
        if (block->Count == 1) {
          SetSingle(block->Items()[0]);
          FreeBlock(block);
        } else if (block->Count == 0) {  // a reserved block of one
          FRoot = 0;
          FreeBlock(block);
        }
        return item;
      }
      default:
        return RemoveIndexed(ACursor);
    }
  }

  T* RemoveIndexed(const Cursor& ACursor) {
    Index& index = *AsIndex();
    const auto at = static_cast<size_t>(ACursor.Block);
    Block* block = index.Blocks[at];
    T* item = RemoveFrom(block, ACursor.Offset);
    --index.Count;
    InvalidateStartsAfter(index, ACursor.Block);
    if (block->Count == 0) {
      FreeBlock(block);
      EraseBlock(index, at);
    } else if (block->Count < BlockCapacity / 4) {
      // A thin block joins a neighbour that has room, so that the index stays short.
      if (at + 1 < index.Blocks.size() && block->Count + index.Blocks[at + 1]->Count <= BlockCapacity) {
        MergeInto(block, index.Blocks[at + 1]);
        EraseBlock(index, at + 1);
      } else if (at > 0 && index.Blocks[at - 1]->Count + block->Count <= BlockCapacity) {
        MergeInto(index.Blocks[at - 1], block);
        EraseBlock(index, at);
      }
    }
    if (index.Blocks.size() == 1) {
      Block* only = index.Blocks[0];
      delete &index;
      SetBlock(only);
      if (only->Count == 1) {
        SetSingle(only->Items()[0]);
        FreeBlock(only);
      }
    }
    return item;
  }

  template <typename TVector>
  static void ReserveOneMore(TVector& AVector) {
    if (AVector.size() == AVector.capacity()) AVector.reserve(AVector.capacity() * 2 + 4);
  }

  // Appends ASource's items to ATarget and frees ASource.
  static void MergeInto(Block* ATarget, Block* ASource) {
    std::memcpy(ATarget->Items() + ATarget->Count, ASource->Items(),
                sizeof(T*) * static_cast<size_t>(ASource->Count));
    ATarget->Count += ASource->Count;
    FreeBlock(ASource);
  }

  static void EraseBlock(Index& AIndex, size_t AAt) {
    AIndex.Blocks.erase(AIndex.Blocks.begin() + static_cast<std::ptrdiff_t>(AAt));
    AIndex.Starts.erase(AIndex.Starts.begin() + static_cast<std::ptrdiff_t>(AAt));
    if (AIndex.ValidStarts > static_cast<int32_t>(AAt)) AIndex.ValidStarts = static_cast<int32_t>(AAt);
    if (AIndex.Hint >= static_cast<int32_t>(AIndex.Blocks.size())) AIndex.Hint = 0;
  }

  uintptr_t FRoot = 0;  // null, one item, a tagged Block* or a tagged Index*
};

}  // namespace platform
