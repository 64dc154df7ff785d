#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/model/utils/ReferencedObject.h"

// A list of counted objects (boxes, decorations, view infos) that several lists may hold at
// once. Adding an item takes a reference; extracting it drops that reference without ever
// freeing it; deleting it (removal, clearing, destruction of the list) drops the reference and,
// in an owning list, frees the item when nobody else holds it. A list made without ownership
// counts its references the same way but never frees anything. Nil items are stored without
// reference work. Indices outside the list raise "List index out of bounds (%d)".
template <typename T>
class TdxReferencedObjectList {
 public:
  explicit TdxReferencedObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
  virtual ~TdxReferencedObjectList() { Clear(); }
  TdxReferencedObjectList(const TdxReferencedObjectList&) = delete;
  TdxReferencedObjectList& operator=(const TdxReferencedObjectList&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // Room for ACount items without growing, for a list whose length the caller can foresee.
  void Reserve(int32_t ACount) {
    if (ACount > 0) FItems.reserve(static_cast<size_t>(ACount));
  }
  int32_t Capacity() const { return static_cast<int32_t>(FItems.capacity()); }
  T* GetItem(int32_t AIndex) const {
    CheckIndex(AIndex, Count());
    return FItems[static_cast<size_t>(AIndex)];
  }
  T* operator[](int32_t AIndex) const { return GetItem(AIndex); }
  // Unchecked access for loops that already know the bounds.
  T* Items(int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)]; }

  int32_t Add(T* AItem) {
    FItems.push_back(Held(AItem));
    return Count() - 1;
  }
  void Insert(int32_t AIndex, T* AItem) {
    CheckIndex(AIndex, Count() + 1);
    FItems.insert(FItems.begin() + AIndex, Held(AItem));
  }
  // Replaces the item at AIndex; the old one is deleted by the list's rule.
  void SetItem(int32_t AIndex, T* AItem) {
    CheckIndex(AIndex, Count());
    T* old = FItems[static_cast<size_t>(AIndex)];
    if (old == AItem) return;
    FItems[static_cast<size_t>(AIndex)] = Held(AItem);
    DeleteItem(old);
  }
  void Delete(int32_t AIndex) {
    CheckIndex(AIndex, Count());
    T* item = FItems[static_cast<size_t>(AIndex)];
    FItems.erase(FItems.begin() + AIndex);
    DeleteItem(item);
  }
  // Deletes the first occurrence; returns its former index, -1 when absent.
  int32_t Remove(T* AItem) {
    const int32_t index = IndexOf(AItem);
    if (index >= 0) Delete(index);
    return index;
  }
  // Takes the item out of the list; the list's reference is dropped but the item is never freed.
  T* Extract(int32_t AIndex) {
    CheckIndex(AIndex, Count());
    T* item = FItems[static_cast<size_t>(AIndex)];
    FItems.erase(FItems.begin() + AIndex);
    TdxReferencedObjectCounting::ReleaseWithoutFree(item);
    return item;
  }
  // Moves the items from AIndex to the end, in order and with their references, to the end of
  // ATarget; at one copy of the pointers, so that a long tail moves in one step.
  void MoveTailTo(int32_t AIndex, TdxReferencedObjectList& ATarget) {
    if (AIndex == Count()) return;
    CheckIndex(AIndex, Count());
    ATarget.FItems.insert(ATarget.FItems.end(), FItems.begin() + AIndex, FItems.end());
    FItems.erase(FItems.begin() + AIndex, FItems.end());
  }
  void DeleteRange(int32_t AIndex, int32_t ACount) {
    if (ACount <= 0) return;
    CheckIndex(AIndex, Count());
    CheckIndex(AIndex + ACount - 1, Count());
    std::vector<T*> removed(FItems.begin() + AIndex, FItems.begin() + AIndex + ACount);
    FItems.erase(FItems.begin() + AIndex, FItems.begin() + AIndex + ACount);
    for (T* item : removed) DeleteItem(item);
  }
  void Clear() {
    std::vector<T*> items;
    items.swap(FItems);  // items freed below may reach back into this list: it is empty then
    for (T* item : items) DeleteItem(item);
    // A list cleared is mostly filled again to about its old length: it keeps the room.
    if (FItems.empty()) {
      items.clear();
      FItems.swap(items);
    }
  }
  int32_t IndexOf(const T* AItem) const {
    auto it = std::find(FItems.begin(), FItems.end(), AItem);
    return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
  }
  bool Contains(const T* AItem) const { return IndexOf(AItem) >= 0; }
  // Orders the items by a three-way comparison; equal items end in no defined order.
  void Sort(const std::function<int32_t(T*, T*)>& ACompare) {
    std::sort(FItems.begin(), FItems.end(), [&](T* A, T* B) { return ACompare(A, B) < 0; });
  }

  typename std::vector<T*>::const_iterator begin() const { return FItems.begin(); }
  typename std::vector<T*>::const_iterator end() const { return FItems.end(); }

 protected:
  static void CheckIndex(int32_t AIndex, int32_t ACount) {
    if (AIndex < 0 || AIndex >= ACount) platform::ThrowListIndexError(AIndex);
  }

 private:
  // The list's reference on a new item, kept raw inside so that inserts move plain pointers.
  static T* Held(T* AItem) { return TdxRefPtr<T>(AItem).Detach(); }
  void DeleteItem(T* AItem) {
    if (!AItem) return;
    if (FOwnsObjects)
      TdxRefPtr<T>::Adopt(AItem).Reset();
    else
      TdxReferencedObjectCounting::ReleaseWithoutFree(AItem);
  }

  std::vector<T*> FItems;  // each non-nil entry holds one reference
  bool FOwnsObjects;
};
