#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/String.h"

class TdxHashTable;

// A reference-counted item that can be interned in a TdxHashTable. Equal items (same key and
// DoIsEqual) are merged into one when added. An item frees itself when its count drops to 0.
class TdxHashTableItem {
 public:
  TdxHashTableItem() = default;
  TdxHashTableItem(const TdxHashTableItem&) = delete;
  TdxHashTableItem& operator=(const TdxHashTableItem&) = delete;
  virtual ~TdxHashTableItem();

  uint32_t Key() const { return FKey; }
  int32_t RefCount() const { return FRefCount; }
  TdxHashTable* Owner() const { return FOwner; }

  void AddRef();
  // ACount references at once (ACount >= 0), as ACount calls of AddRef.
  void AddRefs(int32_t ACount);
  void Release();
  bool IsEqual(const TdxHashTableItem* AItem) const {
    return AItem == this || (AItem != nullptr && DoIsEqual(AItem));
  }
  // Sets Key from the contents.
  virtual void CalculateHash() = 0;

 protected:
  virtual bool DoIsEqual(const TdxHashTableItem* AItem) const = 0;
  uint32_t FKey = 0;

 private:
  friend class TdxHashTable;
  TdxHashTable* FOwner = nullptr;     // not owned
  TdxHashTableItem* FNext = nullptr;  // the next item of the same bucket
  int32_t FRefCount = 0;
};

// Incremental hash over the fields of an item: each field's bytes mix into the running value.
class TdxHashBuilder {
 public:
  TdxHashBuilder& Add(const void* AData, size_t ASize);
  template <typename T>
  TdxHashBuilder& AddValue(const T& AValue) {
    return Add(&AValue, sizeof(T));
  }
  TdxHashBuilder& AddText(StringView AText) { return Add(AText.data(), AText.size() * sizeof(Char)); }
  uint32_t Value() const { return FValue; }

 private:
  uint32_t FValue = 0;
};

// The interning table: items by key, reference counting, notification when an item goes.
class TdxHashTable {
 public:
  TdxHashTable() = default;
  TdxHashTable(const TdxHashTable&) = delete;
  TdxHashTable& operator=(const TdxHashTable&) = delete;
  virtual ~TdxHashTable();

  // Add-or-find: returns an equal item already in the table (and frees AItem), or inserts AItem.
  // The key must be computed. Adding takes no reference.
  TdxHashTableItem* Add(TdxHashTableItem* AItem);
  // Frees every item and sets the reference count to 0.
  void Clear();
  // Number of references held on the table's items.
  int64_t Count() const { return FCount; }
  // Number of distinct items in the buckets.
  int32_t ItemCount() const { return static_cast<int32_t>(FItemCount); }

 protected:
  // Called when an item of this table is being freed.
  virtual void DoItemRemoved(TdxHashTableItem* AItem);
  // Marks an item that is kept outside the buckets (a default handle) as belonging to the table.
  void Adopt(TdxHashTableItem* AItem) { AItem->FOwner = this; }
  void DecCount() { --FCount; }

 private:
  friend class TdxHashTableItem;
  void ItemReferenced(int32_t ACount = 1) { FCount += ACount; }
  void ItemReleased() {
    if (FCount > 0) --FCount;
  }
  void ItemRemoving(TdxHashTableItem* AItem);
  size_t BucketOf(uint32_t AKey) const { return AKey & (FBuckets.size() - 1); }
  void Grow();

  // Chained buckets, a power of two of them, grown with the number of items; the chains run
  // through the items themselves, so an interned item costs one pointer here.
  std::vector<TdxHashTableItem*> FBuckets;  // items owned
  size_t FItemCount = 0;
  int64_t FCount = 0;
  bool FClearing = false;
};

// Moves a counted reference: false when AHandle is already held; else AddRef on the new one
// (when not none) and Release on the old one (when not none).
template <typename T>
bool ReplaceSharedHandle(T*& AReference, T* AHandle) {
  if (AReference == AHandle) return false;
  T* old = AReference;
  AReference = AHandle;
  if (AHandle != nullptr) AHandle->AddRef();
  if (old != nullptr) old->Release();
  return true;
}
