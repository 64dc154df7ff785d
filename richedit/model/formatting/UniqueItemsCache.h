#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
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
template <typename T>
class TdxUniqueItemsCache {
 public:
  TdxUniqueItemsCache(TdxDocumentModelUnitConverter* AUnitConverter, TdxCustomDocumentModel* ADocumentModel)
      : FDocumentModel(ADocumentModel), FUnitConverter(AUnitConverter) {
    FItems.reserve(256);
  }
  virtual ~TdxUniqueItemsCache() = default;
  TdxUniqueItemsCache(const TdxUniqueItemsCache&) = delete;
  TdxUniqueItemsCache& operator=(const TdxUniqueItemsCache&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const T& DefaultItem() const { return GetItem(0); }
  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxDocumentModelUnitConverter* UnitConverter() const { return FUnitConverter; }

  const T& GetItem(int32_t AIndex) const {
    if (!IsIndexValid(AIndex))
      throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
    return *FItems[static_cast<size_t>(AIndex)];
  }
  bool IsIndexValid(int32_t AIndex) const { return AIndex >= 0 && AIndex < Count(); }

  // The index of a value equal to AItem, appending a clone of AItem when there is none. The
  // caller keeps its probe.
  int32_t GetItemIndex(const T& AItem) {
    const int32_t found = FindItemIndex(AItem);
    return found >= 0 ? found : AddItemCore(&AItem);
  }
  int32_t AddItem(const T& AItem) { return GetItemIndex(AItem); }

  // The index of the newest item equal to AItem, or -1; never appends.
  int32_t FindItemIndex(const T& AItem) const {
    auto bucket = FIndex.find(AItem.GetHashCode());
    if (bucket == FIndex.end()) return -1;
    const std::vector<int32_t>& indices = bucket->second;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
      if (AItem.Equals(*FItems[static_cast<size_t>(*it)])) return *it;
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
    const int32_t index = Count();
    const int32_t hash = AItem->GetHashCode();
    FItems.push_back(std::move(AItem));
    FIndex[hash].push_back(index);
    return index;
  }

 private:
  std::vector<std::unique_ptr<T>> FItems;                    // owned
  std::unordered_map<int32_t, std::vector<int32_t>> FIndex;  // hash -> indices, oldest first
  TdxCustomDocumentModel* FDocumentModel;                    // not owned; none for caches of plain infos
  TdxDocumentModelUnitConverter* FUnitConverter;             // not owned
};
