#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

// The merged formatting index that runs and paragraphs of the same make share, across the whole
// document. Outside tables and lists a run's merged character formatting follows from three
// indices alone (its own character properties, its character style, its paragraph's style) and a
// paragraph's merged formatting from two (its own paragraph properties, its style); merging the
// style chain anew for each run and paragraph of a large document cost a quarter of its layout.
// What else goes into a merge (a style's properties or parent, the document's defaults) changes
// only with a reset of the document's formatting caches, which empties this cache too; so does a
// style added, taken back or deleted, since an index may then name another style. Owners in the
// middle of a batch change hold properties whose index is not yet theirs and keep out.
// The layout's worker merges while the UI thread may read the same document (an export, a save),
// so every look-up and entry takes the cache's lock.
class TdxMergedFormattingIndexCache {
 public:
  static constexpr int32_t NotFound = -1;

  int32_t FindCharacter(int32_t APropertiesIndex, int32_t ACharacterStyleIndex,
                        int32_t AParagraphStyleIndex) const {
    const std::lock_guard<std::mutex> lock(FLock);
    return Find(FCharacter, {APropertiesIndex, ACharacterStyleIndex, AParagraphStyleIndex});
  }
  void AddCharacter(int32_t APropertiesIndex, int32_t ACharacterStyleIndex, int32_t AParagraphStyleIndex,
                    int32_t AMergedIndex) {
    const std::lock_guard<std::mutex> lock(FLock);
    FCharacter[{APropertiesIndex, ACharacterStyleIndex, AParagraphStyleIndex}] = AMergedIndex;
  }
  int32_t FindParagraph(int32_t APropertiesIndex, int32_t AParagraphStyleIndex) const {
    const std::lock_guard<std::mutex> lock(FLock);
    return Find(FParagraph, {APropertiesIndex, AParagraphStyleIndex, 0});
  }
  void AddParagraph(int32_t APropertiesIndex, int32_t AParagraphStyleIndex, int32_t AMergedIndex) {
    const std::lock_guard<std::mutex> lock(FLock);
    FParagraph[{APropertiesIndex, AParagraphStyleIndex, 0}] = AMergedIndex;
  }
  void Clear() {
    const std::lock_guard<std::mutex> lock(FLock);
    FCharacter.clear();
    FParagraph.clear();
  }
  size_t Count() const {
    const std::lock_guard<std::mutex> lock(FLock);
    return FCharacter.size() + FParagraph.size();
  }

 private:
  struct TKey {
    int32_t A, B, C;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& AKey) const {
      uint64_t h = static_cast<uint32_t>(AKey.A);
      h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(AKey.B);
      h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(AKey.C);
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  using TMap = std::unordered_map<TKey, int32_t, TKeyHash>;

  static int32_t Find(const TMap& AMap, const TKey& AKey) {
    const auto found = AMap.find(AKey);
    return found == AMap.end() ? NotFound : found->second;
  }

  mutable std::mutex FLock;
  TMap FCharacter;
  TMap FParagraph;
};
