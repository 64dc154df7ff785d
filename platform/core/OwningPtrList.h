#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace platform {

// An owning list of heap objects. The items are kept as plain pointers, so that inserting or
// removing near the start of a long list moves the tail with one memmove instead of a
// move-and-null per element; ownership crosses the list's edges only as unique_ptr. Every item
// is deleted by the list (Delete, Set, Clear, destructor) unless Extract hands it out. Indices
// outside the list raise OutOfRangeException "List index out of bounds (%d)".
template <typename T>
class OwningPtrList {
 public:
  OwningPtrList() = default;
  ~OwningPtrList() { Clear(); }
  OwningPtrList(const OwningPtrList&) = delete;
  OwningPtrList& operator=(const OwningPtrList&) = delete;
  OwningPtrList(OwningPtrList&& AOther) noexcept : FItems(std::move(AOther.FItems)) { AOther.FItems.clear(); }
  OwningPtrList& operator=(OwningPtrList&& AOther) noexcept {
    if (this != &AOther) {
      Clear();
      FItems.swap(AOther.FItems);
    }
    return *this;
  }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  T* First() const { return FItems.empty() ? nullptr : FItems.front(); }
  T* Last() const { return FItems.empty() ? nullptr : FItems.back(); }
  T* Get(int32_t AIndex) const {
    CheckIndex(AIndex, Count());
    return FItems[static_cast<size_t>(AIndex)];
  }
  T* operator[](int32_t AIndex) const { return Get(AIndex); }

  // Replaces the item at AIndex and deletes the old one (nothing happens for the same item).
  void Set(int32_t AIndex, std::unique_ptr<T> AValue) {
    CheckIndex(AIndex, Count());
    T*& slot = FItems[static_cast<size_t>(AIndex)];
    if (slot == AValue.get()) {
      (void)AValue.release();
      return;
    }
    std::unique_ptr<T> old(slot);
    slot = AValue.release();
  }
  T* Add(std::unique_ptr<T> AItem) {
    FItems.push_back(AItem.get());  // may throw: AItem still owns the item then
    return AItem.release();
  }
  T* Insert(int32_t AIndex, std::unique_ptr<T> AItem) {
    CheckIndex(AIndex, Count() + 1);
    FItems.insert(FItems.begin() + AIndex, AItem.get());
    return AItem.release();
  }
  void Delete(int32_t AIndex) { Extract(AIndex).reset(); }
  // Out of the list first, so that an item's destructor never sees itself listed.
  std::unique_ptr<T> Extract(int32_t AIndex) {
    CheckIndex(AIndex, Count());
    std::unique_ptr<T> result(FItems[static_cast<size_t>(AIndex)]);
    FItems.erase(FItems.begin() + AIndex);
    return result;
  }
  // Deletes the items ACount from AIndex on, moving the tail once.
  void DeleteRange(int32_t AIndex, int32_t ACount) {
    if (ACount <= 0) return;
    CheckIndex(AIndex, Count());
    CheckIndex(AIndex + ACount - 1, Count());
    std::vector<T*> removed(FItems.begin() + AIndex, FItems.begin() + AIndex + ACount);
    FItems.erase(FItems.begin() + AIndex, FItems.begin() + AIndex + ACount);
    for (T* item : removed) delete item;
  }
  // Deletes every item; the list is empty before the first destructor runs.
  void Clear() {
    std::vector<T*> items;
    items.swap(FItems);
    for (T* item : items) delete item;
  }
  // Searches from the end, where edits usually happen.
  int32_t IndexOf(const T* AItem) const {
    for (int32_t i = Count() - 1; i >= 0; --i)
      if (FItems[static_cast<size_t>(i)] == AItem) return i;
    return -1;
  }
  void Reserve(int32_t ACapacity) { FItems.reserve(static_cast<size_t>(ACapacity)); }

  using const_iterator = typename std::vector<T*>::const_iterator;
  const_iterator begin() const { return FItems.begin(); }
  const_iterator end() const { return FItems.end(); }

 private:
  static void CheckIndex(int32_t AIndex, int32_t ACount) {
    if (AIndex < 0 || AIndex >= ACount) ThrowListIndexError(AIndex);
  }

  std::vector<T*> FItems;
};

}  // namespace platform
