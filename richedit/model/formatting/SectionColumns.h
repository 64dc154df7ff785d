#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/model/formatting/SectionPropertyObject.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxDocumentModelUnitConverter;

// One column of an unequal-width layout: its width and the gap after it, in model units.
class TdxColumnInfo : public TdxCloneable {
 public:
  TdxColumnInfo() = default;
  TdxColumnInfo(int32_t AWidth, int32_t ASpace) : FWidth(AWidth), FSpace(ASpace) {}
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxColumnInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override { return FWidth ^ (FSpace << 16); }

  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t AValue) { FWidth = AValue; }
  int32_t Space() const { return FSpace; }
  void SetSpace(int32_t AValue) { FSpace = AValue; }

 private:
  int32_t FWidth = 0;
  int32_t FSpace = 0;
};

// A list of column infos that owns its items or only refers to them, as chosen at creation.
class TdxColumnInfoCollection {
 public:
  explicit TdxColumnInfoCollection(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
  ~TdxColumnInfoCollection() { Clear(); }
  TdxColumnInfoCollection(const TdxColumnInfoCollection&) = delete;
  TdxColumnInfoCollection& operator=(const TdxColumnInfoCollection&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Raises the list error outside 0..Count-1.
  TdxColumnInfo* GetItem(int32_t AIndex) const;
  void Add(TdxColumnInfo* AItem) { FItems.push_back(AItem); }
  void Add(std::unique_ptr<TdxColumnInfo> AItem) { FItems.push_back(AItem.release()); }
  void Clear();

 private:
  std::vector<TdxColumnInfo*> FItems;  // owned when FOwnsObjects
  bool FOwnsObjects;
};

// The column layout of a section. Compared by value, so equal layouts share a cache item.
class TdxColumnsInfo : public TdxCloneable {
 public:
  TdxColumnsInfo() : FColumns(true) {}
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxColumnsInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  int32_t ColumnCount() const { return FColumnCount; }
  void SetColumnCount(int32_t AValue) { FColumnCount = AValue; }
  bool DrawVerticalSeparator() const { return FDrawVerticalSeparator; }
  void SetDrawVerticalSeparator(bool AValue) { FDrawVerticalSeparator = AValue; }
  bool EqualWidthColumns() const { return FEqualWidthColumns; }
  void SetEqualWidthColumns(bool AValue) { FEqualWidthColumns = AValue; }
  const TdxColumnInfoCollection& Columns() const { return FColumns; }
  TdxColumnInfoCollection& Columns() { return FColumns; }
  int32_t Space() const { return FSpace; }
  void SetSpace(int32_t AValue) { FSpace = AValue; }

 private:
  int32_t FColumnCount = 0;
  bool FDrawVerticalSeparator = false;
  bool FEqualWidthColumns = false;
  TdxColumnInfoCollection FColumns;  // owns its items
  int32_t FSpace = 0;
};

class TdxColumnsInfoCache : public TdxUniqueItemsCache<TdxColumnsInfo> {
 public:
  explicit TdxColumnsInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxColumnsInfo> CreateDefaultItem(TdxDocumentModelUnitConverter* AUnitConverter) override;
};

class TdxSectionColumns : public TdxSectionPropertyObject<TdxColumnsInfo> {
 public:
  explicit TdxSectionColumns(TdxCustomDocumentModel* ADocumentModel);

  bool EqualWidthColumns() const { return Info().EqualWidthColumns(); }
  void SetEqualWidthColumns(bool AValue);
  bool DrawVerticalSeparator() const { return Info().DrawVerticalSeparator(); }
  void SetDrawVerticalSeparator(bool AValue);
  int32_t Space() const { return Info().Space(); }
  void SetSpace(int32_t AValue);
  int32_t ColumnCount() const { return Info().ColumnCount(); }
  void SetColumnCount(int32_t AValue);

  // A collection that does not own its items and refers to the current value's columns; the
  // items are read-only and stay the property's.
  std::unique_ptr<TdxColumnInfoCollection> GetColumns() const;
  // Replaces the per-column list with copies of the given infos, which stay the caller's: a
  // list handed over by reference could otherwise be the cache's own (from GetColumns) and be
  // freed twice.
  void SetColumns(const TdxColumnInfoCollection& AColumns);

 protected:
  TdxUniqueItemsCache<TdxColumnsInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};
