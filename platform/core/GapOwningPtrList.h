#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace platform {

// An owning list of heap objects kept in one array with a gap at the place of the last insertion
// or removal. Edits of a long list usually come in series at neighbouring indices (a paste
// inserting item after item, a deletion removing a stretch, a walk splitting front to back and
// joining back to front), so moving the gap to the next edit moves only the items in between,
// where a plain array would move its whole tail on every edit. Reading an index stays one
// comparison and one load. Every item is deleted by the list (Delete, Set, Clear, destructor)
// unless Extract hands it out. Indices outside the list raise OutOfRangeException "List index
// out of bounds (%d)".
template <typename T>
class GapOwningPtrList {
 public:
  GapOwningPtrList() = default;
  ~GapOwningPtrList() { Clear(); }
  GapOwningPtrList(const GapOwningPtrList&) = delete;
  GapOwningPtrList& operator=(const GapOwningPtrList&) = delete;

  int32_t Count() const { return FCount; }
  bool Empty() const { return FCount == 0; }
  T* First() const { return FCount == 0 ? nullptr : Slot(0); }
  T* Last() const { return FCount == 0 ? nullptr : Slot(FCount - 1); }
  T* Get(int32_t AIndex) const {
    CheckIndex(AIndex, FCount);
    return Slot(AIndex);
  }
  T* operator[](int32_t AIndex) const { return Get(AIndex); }

  // Replaces the item at AIndex and deletes the old one (nothing happens for the same item).
  void Set(int32_t AIndex, std::unique_ptr<T> AValue) {
    CheckIndex(AIndex, FCount);
    T*& slot = FItems[SlotIndex(AIndex)];
    if (slot == AValue.get()) {
      (void)AValue.release();
      return;
    }
    std::unique_ptr<T> old(slot);
    slot = AValue.release();
  }
  T* Add(std::unique_ptr<T> AItem) { return Insert(FCount, std::move(AItem)); }
  T* Insert(int32_t AIndex, std::unique_ptr<T> AItem) {
    CheckIndex(AIndex, FCount + 1);
    if (FGapLength == 0)
      GrowAt(AIndex);  // may throw: AItem still owns the item then
    else
      MoveGapTo(AIndex);
    T* result = AItem.release();
    FItems[static_cast<size_t>(FGapStart)] = result;
    ++FGapStart;
    --FGapLength;
    ++FCount;
    return result;
  }
  void Delete(int32_t AIndex) { Extract(AIndex).reset(); }
  // Out of the list first, so that an item's destructor never sees itself listed.
  std::unique_ptr<T> Extract(int32_t AIndex) {
    CheckIndex(AIndex, FCount);
    // Taken from just behind the gap, which then grows over its slot; no allocation.
    MoveGapTo(AIndex);
    std::unique_ptr<T> result(FItems[static_cast<size_t>(FGapStart + FGapLength)]);
    ++FGapLength;
    --FCount;
    return result;
  }
  // Deletes every item; the list is empty before the first destructor runs.
  void Clear() {
    std::vector<T*> items;
    items.swap(FItems);
    const auto gapStart = static_cast<size_t>(FGapStart);
    const auto gapEnd = static_cast<size_t>(FGapStart + FGapLength);
    FGapStart = 0;
    FGapLength = 0;
    FCount = 0;
    // The gap's slots may still hold items moved out of them: only the slots around it own one.
    for (size_t i = 0; i < items.size(); ++i)
      if (i < gapStart || i >= gapEnd) delete items[i];
  }
  // Searches from the end, where edits usually happen.
  int32_t IndexOf(const T* AItem) const {
    for (int32_t i = FCount - 1; i >= 0; --i)
      if (Slot(i) == AItem) return i;
    return -1;
  }

 private:
  static void CheckIndex(int32_t AIndex, int32_t ACount) {
    if (AIndex < 0 || AIndex >= ACount) ThrowListIndexError(AIndex);
  }
  size_t SlotIndex(int32_t AIndex) const {
    return static_cast<size_t>(AIndex < FGapStart ? AIndex : AIndex + FGapLength);
  }
  T* Slot(int32_t AIndex) const { return FItems[SlotIndex(AIndex)]; }

  // Puts the gap at AIndex; moves only the items between the old and the new place.
  void MoveGapTo(int32_t AIndex) {
    if (FGapLength == 0) {
      FGapStart = AIndex;  // an empty gap can stand anywhere
      return;
    }
    T** data = FItems.data();
    if (AIndex < FGapStart) {
      // The items between the new and the old gap start move behind the gap.
      std::memmove(data + AIndex + FGapLength, data + AIndex,
                   static_cast<size_t>(FGapStart - AIndex) * sizeof(T*));
    } else if (AIndex > FGapStart) {
      std::memmove(data + FGapStart, data + FGapStart + FGapLength,
                   static_cast<size_t>(AIndex - FGapStart) * sizeof(T*));
    }
    FGapStart = AIndex;
  }

  // A larger array with its gap at AIndex, for an insertion that finds the gap used up; on
  // failure (out of memory) nothing has changed.
  void GrowAt(int32_t AIndex) {
    // Grown by half again (at least 16 slots), with the new gap made at once where it is wanted.
    const size_t capacity = FItems.size();
    const size_t grown = std::max<size_t>(16, capacity + capacity / 2);
    if (grown > static_cast<size_t>(INT32_MAX)) throw std::bad_alloc();
    std::vector<T*> items(grown, nullptr);
    const auto head = static_cast<std::ptrdiff_t>(AIndex);
    const auto tail = static_cast<std::ptrdiff_t>(FCount - AIndex);
    // With the gap used up, item i sits in slot i.
    std::copy(FItems.begin(), FItems.begin() + head, items.begin());
    std::copy(FItems.begin() + head, FItems.begin() + head + tail, items.end() - tail);
    FItems.swap(items);
    FGapStart = AIndex;
    FGapLength = static_cast<int32_t>(grown) - FCount;
  }

  std::vector<T*> FItems;  // owned outside the gap; its size is the capacity
  int32_t FGapStart = 0;
  int32_t FGapLength = 0;
  int32_t FCount = 0;
};

}  // namespace platform
