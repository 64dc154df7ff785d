#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "richedit/model/document/BatchUpdateHelper.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class IdxParagraphPropertiesContainer;
class TdxCustomDocumentModel;
class TdxDocumentModelUnitConverter;
class TdxDocumentModelUnitToLayoutUnitConverter;

enum class TdxRichEditTabAlignmentType : uint8_t { Left = 0, Center = 1, Right = 2, Decimal = 3 };

enum class TdxRichEditTabLeaderType : uint8_t {
  None = 0,
  Dots = 1,
  MiddleDots = 2,
  Hyphens = 3,
  Underline = 4,
  ThickLine = 5,
  EqualSign = 6
};

// One tab stop. A deleted stop cancels an inherited stop at the same position; a default stop
// is one the layout made, and that flag takes no part in equality.
struct TdxTabInfo {
  TdxRichEditTabAlignmentType FAlignment = TdxRichEditTabAlignmentType::Left;
  bool FDeleted = false;
  TdxRichEditTabLeaderType FLeader = TdxRichEditTabLeaderType::None;
  int32_t FPosition = 0;
  bool FIsDefault = false;

  TdxTabInfo() = default;
  explicit TdxTabInfo(int32_t APosition,
                      TdxRichEditTabAlignmentType AAlignment = TdxRichEditTabAlignmentType::Left,
                      TdxRichEditTabLeaderType ALeader = TdxRichEditTabLeaderType::None,
                      bool ADeleted = false, bool AIsDefault = false)
      : FAlignment(AAlignment),
        FDeleted(ADeleted),
        FLeader(ALeader),
        FPosition(APosition),
        FIsDefault(AIsDefault) {}
  TdxTabInfo(int32_t APosition, TdxRichEditTabLeaderType ALeader)
      : TdxTabInfo(APosition, TdxRichEditTabAlignmentType::Left, ALeader) {}
  static TdxTabInfo CreateDefault(int32_t APosition) {
    return TdxTabInfo(APosition, TdxRichEditTabAlignmentType::Left, TdxRichEditTabLeaderType::None,
                      /*ADeleted=*/false, /*AIsDefault=*/true);
  }

  TdxRichEditTabAlignmentType Alignment() const { return FAlignment; }
  bool Deleted() const { return FDeleted; }
  TdxRichEditTabLeaderType Leader() const { return FLeader; }
  int32_t Position() const { return FPosition; }
  bool IsDefault() const { return FIsDefault; }
  int32_t GetLayoutPosition(const TdxDocumentModelUnitToLayoutUnitConverter& AUnitConverter) const;

  // Position, alignment, leader and the deleted flag.
  bool operator==(const TdxTabInfo& AOther) const {
    return FPosition == AOther.FPosition && FAlignment == AOther.FAlignment && FLeader == AOther.FLeader &&
           FDeleted == AOther.FDeleted;
  }
  // Every field, the default flag included: the list's own matching of IndexOf, Contains, Remove.
  bool SameInEveryField(const TdxTabInfo& AOther) const {
    return *this == AOther && FIsDefault == AOther.FIsDefault;
  }
};

// The interned tab list: one stop per position, ascending.
class TdxTabFormattingInfo : public TdxCloneableIUnknownObject {
 public:
  TdxTabFormattingInfo() = default;
  explicit TdxTabFormattingInfo(const std::vector<TdxTabInfo>& ASource)
      : FTabInfos(ASource), FAscending(false) {}

  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxTabFormattingInfo>(); }
  // Source's stops in Source's order, with no sort.
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  const std::vector<TdxTabInfo>& List() const { return FTabInfos; }
  int32_t Count() const { return static_cast<int32_t>(FTabInfos.size()); }
  // An index outside the list raises the argument-out-of-range error.
  const TdxTabInfo& GetItem(int32_t AIndex) const;
  void SetItem(int32_t AIndex, const TdxTabInfo& AValue);
  // Replaces a stop at the same position, otherwise appends.
  void Add(const TdxTabInfo& AItem);
  void AddRange(const TdxTabFormattingInfo& AFrom);
  void AddRange(const std::vector<TdxTabInfo>& AFrom);
  void Remove(const TdxTabInfo& AItem);
  int32_t IndexOf(const TdxTabInfo& AItem) const;
  bool Contains(const TdxTabInfo& AItem) const { return IndexOf(AItem) >= 0; }
  void Clear() {
    FTabInfos.clear();
    FAscending = true;
  }
  int32_t FindTabItemIndexByPosition(int32_t APosition) const;
  // The first stop in list order after APos, deleted stops included.
  std::optional<TdxTabInfo> FindNextTab(int32_t APos) const;

  // Own stops (AMaster) over inherited ones (ASlave): no deleted stop survives, and an own deleted
  // stop removes the inherited one at its position. The caller owns the result.
  static std::unique_ptr<TdxTabFormattingInfo> Merge(const TdxTabFormattingInfo& AMaster,
                                                     const TdxTabFormattingInfo& ASlave);
  static void MergeCore(const TdxTabFormattingInfo& AMaster, const TdxTabFormattingInfo& ASlave,
                        TdxTabFormattingInfo& AResult);
  // The own stops that, merged over AParentTabs, give ATabs; none when the parent has no stops.
  static std::unique_ptr<TdxTabFormattingInfo> NormalizeTabs(const TdxTabFormattingInfo& ATabs,
                                                             const TdxTabFormattingInfo& AParentTabs);

 protected:
  // Sorts by position; stable, so stops of equal position keep their order.
  virtual void OnChanged();
  std::vector<TdxTabInfo>& MutableList() {
    FAscending = false;
    return FTabInfos;
  }

 private:
  std::vector<TdxTabInfo> FTabInfos;
  // Known to hold strictly ascending positions; false: not known, looked at again when needed.
  bool FAscending = true;
};

// Defers the sort to the end of a batch, so that a merge sorts once.
class TdxTabFormattingInfoWithoutSort : public TdxTabFormattingInfo, public IdxBatchUpdateHandler {
 public:
  TdxTabFormattingInfoWithoutSort()
      : FBatchUpdateHelper(this, TdxBatchUpdateHelper<>::TLifetimeStrategy::Persistent) {}

  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxTabFormattingInfoWithoutSort>();
  }
  TdxBatchUpdateHelper<>* BatchUpdateHelper() { return &FBatchUpdateHelper; }
  bool IsUpdateLocked() const { return FBatchUpdateHelper.IsUpdateLocked(); }
  void BeginUpdate() { FBatchUpdateHelper.BeginUpdate(); }
  void EndUpdate() { FBatchUpdateHelper.EndUpdate(); }
  void CancelUpdate() { FBatchUpdateHelper.CancelUpdate(); }

  void OnFirstBeginUpdate() override {}
  void OnBeginUpdate() override {}
  void OnEndUpdate() override {}
  void OnLastEndUpdate() override { TdxTabFormattingInfo::OnChanged(); }
  void OnCancelUpdate() override {}
  void OnLastCancelUpdate() override {}

 protected:
  void OnChanged() override {
    if (!IsUpdateLocked()) TdxTabFormattingInfo::OnChanged();
  }

 private:
  TdxBatchUpdateHelper<> FBatchUpdateHelper;
};

// Item 0 is the empty list.
class TdxTabFormattingInfoCache : public TdxUniqueItemsCache<TdxTabFormattingInfo> {
 public:
  explicit TdxTabFormattingInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                     TdxCustomDocumentModel* ADocumentModel = nullptr);

 protected:
  std::unique_ptr<TdxTabFormattingInfo> CreateDefaultItem(
      TdxDocumentModelUnitConverter* AUnitConverter) override;
};

// The undoable tab stops of a paragraph, style or list level: an index into the document's tab
// list cache.
class TdxTabProperties : public TdxRichEditIndexBasedObject<TdxTabFormattingInfo> {
 public:
  explicit TdxTabProperties(IdxParagraphPropertiesContainer* AOwner);

  IdxParagraphPropertiesContainer* Owner() const { return FOwner; }
  // A copy of the current stops (the batch copy inside a bracket); the caller owns it.
  std::unique_ptr<TdxTabFormattingInfo> GetTabs() const;
  // Replaces the stops undoably; two empty lists change nothing, nor does a call inside a bracket.
  void SetTabs(const TdxTabFormattingInfo& ATabs);
  const TdxTabInfo& GetItem(int32_t AIndex) const { return Info().GetItem(AIndex); }
  void SetItem(int32_t AIndex, const TdxTabInfo& AValue);

 protected:
  TdxUniqueItemsCache<TdxTabFormattingInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  IdxObtainAffectedRangeListener* GetObtainAffectedRangeListener() const override;

 private:
  void SetTabCore(int32_t AIndex, const TdxTabInfo& AValue);

  IdxParagraphPropertiesContainer* FOwner;  // not owned
};
