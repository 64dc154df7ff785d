#include "spreadsheet/model/HashTable.h"

#include <algorithm>

TdxHashTableItem::~TdxHashTableItem() {
  if (FOwner != nullptr) FOwner->ItemRemoving(this);
}

void TdxHashTableItem::AddRef() {
  ++FRefCount;
  if (FOwner != nullptr) FOwner->ItemReferenced();
}

void TdxHashTableItem::AddRefs(int32_t ACount) {
  if (ACount <= 0) return;
  FRefCount += ACount;
  if (FOwner != nullptr) FOwner->ItemReferenced(ACount);
}

void TdxHashTableItem::Release() {
  --FRefCount;
  if (FOwner != nullptr) FOwner->ItemReleased();
  if (FRefCount <= 0) delete this;
}

TdxHashBuilder& TdxHashBuilder::Add(const void* AData, size_t ASize) {
  // FNV-1a over the field's bytes, seeded with the running value, then a final avalanche so
  // that short fields still spread over the whole key.
  uint32_t hash = FValue ^ 2166136261u;
  const auto* bytes = static_cast<const uint8_t*>(AData);
  for (size_t i = 0; i < ASize; ++i) {
    hash ^= bytes[i];
    hash *= 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  FValue = hash;
  return *this;
}

TdxHashTable::~TdxHashTable() { Clear(); }

TdxHashTableItem* TdxHashTable::Add(TdxHashTableItem* AItem) {
  if (!FBuckets.empty())
    for (TdxHashTableItem* item = FBuckets[BucketOf(AItem->Key())]; item != nullptr; item = item->FNext)
      if (item->Key() == AItem->Key() && item->IsEqual(AItem)) {
        if (item != AItem) delete AItem;
        item->FOwner = this;
        return item;
      }
  if (FItemCount + 1 > FBuckets.size()) {
    // The table takes the item in every case: one it cannot keep is freed, never leaked.
    try {
      Grow();
    } catch (...) {
      delete AItem;
      throw;
    }
  }
  TdxHashTableItem*& head = FBuckets[BucketOf(AItem->Key())];
  AItem->FNext = head;
  head = AItem;
  AItem->FOwner = this;
  ++FItemCount;
  return AItem;
}

void TdxHashTable::Grow() {
  std::vector<TdxHashTableItem*> buckets(FBuckets.empty() ? 16 : FBuckets.size() * 2, nullptr);
  const size_t mask = buckets.size() - 1;
  for (TdxHashTableItem* head : FBuckets)
    while (head != nullptr) {
      TdxHashTableItem* next = head->FNext;
      TdxHashTableItem*& target = buckets[head->Key() & mask];
      head->FNext = target;
      target = head;
      head = next;
    }
  FBuckets = std::move(buckets);
}

void TdxHashTable::Clear() {
  FClearing = true;
  std::vector<TdxHashTableItem*> buckets = std::move(FBuckets);
  FBuckets.clear();
  FItemCount = 0;
  for (TdxHashTableItem* head : buckets)
    while (head != nullptr) {
      TdxHashTableItem* next = head->FNext;
      head->FOwner = nullptr;  // the table is going: no notifications back into it
      head->FNext = nullptr;
      delete head;
      head = next;
    }
  FCount = 0;
  FClearing = false;
}

void TdxHashTable::DoItemRemoved(TdxHashTableItem* /*AItem*/) {}

void TdxHashTable::ItemRemoving(TdxHashTableItem* AItem) {
  if (!FClearing && !FBuckets.empty()) {
    auto unlink = [&](size_t ABucket) {
      for (TdxHashTableItem** link = &FBuckets[ABucket]; *link != nullptr; link = &(*link)->FNext)
        if (*link == AItem) {
          *link = AItem->FNext;
          AItem->FNext = nullptr;
          --FItemCount;
          return true;
        }
      return false;
    };
    // Not in its key's bucket: either kept outside the buckets (a default handle) or its key was
    // recomputed after it was added; a full walk makes sure no chain keeps a freed item.
    if (!unlink(BucketOf(AItem->Key())))
      for (size_t i = 0; i < FBuckets.size() && !unlink(i); ++i) {
      }
  }
  DoItemRemoved(AItem);
}
