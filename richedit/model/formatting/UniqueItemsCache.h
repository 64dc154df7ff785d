#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

class TdxCustomDocumentModel;
class TdxDocumentModelUnitConverter;

// Interns formatting values per document: equal values are stored once, in the order in which they
// first appeared, and item 0 is the default value. Property objects store only an index, so an
// index stays valid as long as the cache lives; the cache never removes an item.
//
// T must offer `bool Equals(const T&) const`, `int32_t GetHashCode() const` consistent with it,
// and the static `CloneOf(const T*)` of `TdxCloneable`. Items are never changed once cached: the hash index
// depends on that, which is why GetItem hands out const references only.
//
// Lookup goes through a hash index instead of a scan of the whole list: documents with tens of
// thousands of distinct formats would otherwise pay a linear search on every property write. Among
// several equal items (which only subclasses appending items themselves can create) the newest one
// is found, exactly as a scan from the last item back would.
//
// The background formatter reads and interns values while the UI thread does too: items live in
// segments that never move, published through the count, so GetItem takes no lock; interning and
// lookups go through one lock.
template <typename T>
class TdxUniqueItemsCache {
 public:
  TdxUniqueItemsCache(TdxDocumentModelUnitConverter* AUnitConverter, TdxCustomDocumentModel* ADocumentModel)
      : FDocumentModel(ADocumentModel), FUnitConverter(AUnitConverter) {}
  virtual ~TdxUniqueItemsCache() = default;
  TdxUniqueItemsCache(const TdxUniqueItemsCache&) = delete;
  TdxUniqueItemsCache& operator=(const TdxUniqueItemsCache&) = delete;

  int32_t Count() const { return FCount.load(std::memory_order_acquire); }
  const T& DefaultItem() const { return GetItem(0); }
  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxDocumentModelUnitConverter* UnitConverter() const { return FUnitConverter; }

  const T& GetItem(int32_t AIndex) const {
    if (!IsIndexValid(AIndex)) platform::ThrowListIndexError(AIndex);
    return *Slot(AIndex);
  }
  bool IsIndexValid(int32_t AIndex) const { return AIndex >= 0 && AIndex < Count(); }

  // The index of a value equal to AItem, appending a clone of AItem when there is none. The
  // caller keeps its probe.
  int32_t GetItemIndex(const T& AItem) {
    const std::lock_guard<std::recursive_mutex> lock(FLock);
    const int32_t found = FindItemIndex(AItem);
    return found >= 0 ? found : AddItemCore(&AItem);
  }
  int32_t AddItem(const T& AItem) { return GetItemIndex(AItem); }

  // The index of the newest item equal to AItem, or -1; never appends.
  int32_t FindItemIndex(const T& AItem) const {
    const std::lock_guard<std::recursive_mutex> lock(FLock);
    auto bucket = FIndex.find(AItem.GetHashCode());
    if (bucket == FIndex.end()) return -1;
    const std::vector<int32_t>& indices = bucket->second;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
      if (AItem.Equals(*Slot(*it))) return *it;
    return -1;
  }

 protected:
  // Subclasses call this from their constructor (after their own state is ready), since a
  // virtual call from this constructor would not reach them.
  virtual void AddDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) {
    std::unique_ptr<T> item = CreateDefaultItem(AUnitConverter);
    if (item) AppendItem(std::move(item));
  }
  // A new default value, or none when the subclass appends its own items.
  virtual std::unique_ptr<T> CreateDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) = 0;
  // Appends a clone of AItem; -1 for none.
  virtual int32_t AddItemCore(const T* AItem) {
    if (AItem == nullptr) return -1;
    return AppendItem(T::CloneOf(AItem));
  }
  // Takes AItem as it is (no clone); for items a subclass builds itself.
  int32_t AppendItem(std::unique_ptr<T> AItem) {
    const std::lock_guard<std::recursive_mutex> lock(FLock);
    const int32_t index = Count();
    if (index == std::numeric_limits<int32_t>::max())
      throw platform::OutOfRangeException(u"Too many distinct formatting values");
    const int32_t hash = AItem->GetHashCode();
    const auto [segment, offset] = Locate(index);
    if (!FSegments[segment])
      FSegments[segment] = std::make_unique<std::unique_ptr<T>[]>(SegmentSize(segment));
    FSegments[segment][offset] = std::move(AItem);
    FIndex[hash].push_back(index);
    // Readers on other threads see the item once they see the count that includes it.
    FCount.store(index + 1, std::memory_order_release);
    return index;
  }

 private:
  // Segment k holds 256 << k items: 23 segments hold more than any int32 index.
  static constexpr int32_t kFirstSegmentBits = 8;
  static constexpr int32_t kSegmentCount = 23;
  static size_t SegmentSize(int32_t ASegment) { return size_t{1} << (kFirstSegmentBits + ASegment); }
  static std::pair<int32_t, size_t> Locate(int32_t AIndex) {
    const uint64_t shifted = static_cast<uint64_t>(AIndex) + (uint64_t{1} << kFirstSegmentBits);
    const int32_t segment = static_cast<int32_t>(std::bit_width(shifted)) - 1 - kFirstSegmentBits;
    return {segment, static_cast<size_t>(shifted - (uint64_t{1} << (kFirstSegmentBits + segment)))};
  }
  const std::unique_ptr<T>& Slot(int32_t AIndex) const {
    const auto [segment, offset] = Locate(AIndex);
    return FSegments[segment][offset];
  }

  std::unique_ptr<std::unique_ptr<T>[]> FSegments[kSegmentCount];  // owned; filled in order
  std::atomic<int32_t> FCount{0};
  mutable std::recursive_mutex FLock;                        // interning and the hash index
  std::unordered_map<int32_t, std::vector<int32_t>> FIndex;  // hash -> indices, oldest first
  TdxCustomDocumentModel* FDocumentModel;                    // not owned; none for caches of plain infos
  TdxDocumentModelUnitConverter* FUnitConverter;             // not owned
};
