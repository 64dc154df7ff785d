#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxCellMargins;

enum class TdxWidthUnitType : uint8_t { Nil = 0, Auto = 1, FiftiethsOfPercent = 2, ModelUnits = 3 };
enum class TdxHeightUnitType : uint8_t { Minimum = 0, Auto = 1, Exact = 2 };
// The width units as the document API names them: the same ordinals as TdxWidthUnitType.
enum class TdxRichEditWidthType : uint8_t {
  None = 0,
  Auto = 1,
  FiftiethsOfPercent = 2,
  Fixed = 3,
};
// The row height rules as the document API names them: the same ordinals as TdxHeightUnitType.
enum class TdxRichEditHeightType : uint8_t {
  AtLeast = 0,
  Auto = 1,
  Exact = 2,
};

// A width with its unit: model units, or fiftieths of a percent.
class TdxWidthUnitInfo : public TdxCloneable {
 public:
  TdxWidthUnitInfo() = default;
  TdxWidthUnitInfo(TdxWidthUnitType AType, int32_t AValue) : FType(AType), FValue(AValue) {}

  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxWidthUnitInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override { return (static_cast<int32_t>(FType) * 8) | FValue; }

  TdxWidthUnitType Type() const { return FType; }
  void SetType(TdxWidthUnitType AValue) { FType = AValue; }
  int32_t Value() const { return FValue; }
  void SetValue(int32_t AValue) { FValue = AValue; }

 private:
  TdxWidthUnitType FType = TdxWidthUnitType::Nil;
  int32_t FValue = 0;
};

class TdxHeightUnitInfo : public TdxCloneable {
 public:
  TdxHeightUnitInfo() = default;
  TdxHeightUnitInfo(int32_t AValue, TdxHeightUnitType AType) : FType(AType), FVal(AValue) {}

  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxHeightUnitInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override { return (static_cast<int32_t>(FType) * 8) | FVal; }

  TdxHeightUnitType Type() const { return FType; }
  void SetType(TdxHeightUnitType AValue) { FType = AValue; }
  int32_t Value() const { return FVal; }
  void SetValue(int32_t AValue) { FVal = AValue; }

 private:
  TdxHeightUnitType FType = TdxHeightUnitType::Minimum;
  int32_t FVal = 0;
};

// Default item: Nil, 0.
class TdxWidthUnitInfoCache : public TdxUniqueItemsCache<TdxWidthUnitInfo> {
 public:
  explicit TdxWidthUnitInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                 TdxCustomDocumentModel* ADocumentModel = nullptr);

 protected:
  std::unique_ptr<TdxWidthUnitInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxWidthUnitInfo>();
  }
};

// Default item: Auto, 0.
class TdxHeightUnitInfoCache : public TdxUniqueItemsCache<TdxHeightUnitInfo> {
 public:
  explicit TdxHeightUnitInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                  TdxCustomDocumentModel* ADocumentModel = nullptr);

 protected:
  std::unique_ptr<TdxHeightUnitInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override {
    return std::make_unique<TdxHeightUnitInfo>(0, TdxHeightUnitType::Auto);
  }
};

// An undoable width of a table, row or cell property object, its owner.
class TdxWidthUnit : public TdxRichEditIndexBasedObject<TdxWidthUnitInfo> {
 public:
  TdxWidthUnit(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner);

  IdxPropertiesContainer* Owner() const { return FOwner; }
  TdxWidthUnitType Type() const { return Info().Type(); }
  void SetType(TdxWidthUnitType AValue);
  int32_t Value() const { return Info().Value(); }
  // No range test: a negative value is stored.
  void SetValue(int32_t AValue);

 protected:
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    FOwner->ApplyChanges(AChangeActions);
  }
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    FOwner->RaiseObtainAffectedRange(AArgs);
  }
  TdxUniqueItemsCache<TdxWidthUnitInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  void OnIndexChanged() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
  // Write the field into AInfo and give the change actions of that change.
  virtual TdxDocumentModelChangeActions SetTypeCore(TdxWidthUnitInfo& AInfo, TdxWidthUnitType AType);
  virtual TdxDocumentModelChangeActions SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue);

 private:
  IdxPropertiesContainer* FOwner;  // not owned
};

// The margin actions shared by the margin units and the preferred width.
TdxDocumentModelChangeActions MarginChangeActions();

class TdxMarginUnitBase : public TdxWidthUnit {
 public:
  using TdxWidthUnit::TdxWidthUnit;
  virtual int32_t GetProperty() const = 0;

  // How cells and the cell options dialog treat the four sides alike.
  class TdxMarginPropertyAccessorBase {
   public:
    virtual ~TdxMarginPropertyAccessorBase() = default;
    virtual int32_t CellPropertiesMask() const = 0;
    virtual int32_t TablePropertiesMask() const = 0;
    virtual TdxMarginUnitBase* GetValue(const TdxCellMargins& ACellMargins) const = 0;
  };

 protected:
  void OnIndexChanging() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return MarginChangeActions(); }
  TdxDocumentModelChangeActions SetTypeCore(TdxWidthUnitInfo& AInfo, TdxWidthUnitType AType) override;
  TdxDocumentModelChangeActions SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue) override;
};

#define DX_DECLARE_MARGIN_UNIT(Side, Id)                            \
  class Tdx##Side##MarginUnit : public TdxMarginUnitBase {          \
   public:                                                          \
    using TdxMarginUnitBase::TdxMarginUnitBase;                     \
    int32_t GetProperty() const override { return Id; }             \
    static const TdxMarginPropertyAccessorBase& PropertyAccessor(); \
  };
DX_DECLARE_MARGIN_UNIT(Top, 0)
DX_DECLARE_MARGIN_UNIT(Left, 1)
DX_DECLARE_MARGIN_UNIT(Right, 2)
DX_DECLARE_MARGIN_UNIT(Bottom, 3)
#undef DX_DECLARE_MARGIN_UNIT

class TdxPreferredWidth : public TdxWidthUnit {
 public:
  using TdxWidthUnit::TdxWidthUnit;

 protected:
  void OnIndexChanging() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return MarginChangeActions(); }
  TdxDocumentModelChangeActions SetTypeCore(TdxWidthUnitInfo& AInfo, TdxWidthUnitType AType) override;
  TdxDocumentModelChangeActions SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue) override;
};

class TdxHeightUnit : public TdxRichEditIndexBasedObject<TdxHeightUnitInfo> {
 public:
  TdxHeightUnit(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner);

  IdxPropertiesContainer* Owner() const { return FOwner; }
  TdxHeightUnitType Type() const { return Info().Type(); }
  void SetType(TdxHeightUnitType AValue);
  int32_t Value() const { return Info().Value(); }
  // A negative value raises the invalid-value error naming "Value"; nothing changes.
  void SetValue(int32_t AValue);

 protected:
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    FOwner->ApplyChanges(AChangeActions);
  }
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    FOwner->RaiseObtainAffectedRange(AArgs);
  }
  TdxUniqueItemsCache<TdxHeightUnitInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  void OnIndexChanged() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }

 private:
  IdxPropertiesContainer* FOwner;  // not owned
};

// A plain snapshot of four margins.
class TdxCombinedCellMarginsInfo {
 public:
  TdxCombinedCellMarginsInfo() = default;
  // Clones of the margins' current values; the defaults without margins.
  explicit TdxCombinedCellMarginsInfo(const TdxCellMargins* ACellMargins);
  void CopyFrom(const TdxCombinedCellMarginsInfo& ASource);

  TdxWidthUnitInfo& Top() { return FTop; }
  TdxWidthUnitInfo& Left() { return FLeft; }
  TdxWidthUnitInfo& Right() { return FRight; }
  TdxWidthUnitInfo& Bottom() { return FBottom; }
  const TdxWidthUnitInfo& Top() const { return FTop; }
  const TdxWidthUnitInfo& Left() const { return FLeft; }
  const TdxWidthUnitInfo& Right() const { return FRight; }
  const TdxWidthUnitInfo& Bottom() const { return FBottom; }

 private:
  TdxWidthUnitInfo FTop;
  TdxWidthUnitInfo FLeft;
  TdxWidthUnitInfo FRight;
  TdxWidthUnitInfo FBottom;
};

// The four margins of a cell or table.
class TdxCellMargins {
 public:
  TdxCellMargins(TdxCustomPieceTable* APieceTable, IdxCellMarginsContainer* AOwner);
  ~TdxCellMargins();
  TdxCellMargins(const TdxCellMargins&) = delete;
  TdxCellMargins& operator=(const TdxCellMargins&) = delete;

  IdxCellMarginsContainer* Owner() const { return FOwner; }
  TdxMarginUnitBase* Top() const { return FTop.get(); }
  TdxMarginUnitBase* Left() const { return FLeft.get(); }
  TdxMarginUnitBase* Right() const { return FRight.get(); }
  TdxMarginUnitBase* Bottom() const { return FBottom.get(); }
  bool UseLeftMargin() const { return FOwner->UseLeftMargin(); }
  bool UseRightMargin() const { return FOwner->UseRightMargin(); }
  bool UseTopMargin() const { return FOwner->UseTopMargin(); }
  bool UseBottomMargin() const { return FOwner->UseBottomMargin(); }

  // Same indices on every side; meaningful within one document.
  bool AreSame(const TdxCellMargins& AOther) const;
  // Inside the owner's properties bracket, closed also on an error: by index within one
  // document, by value across documents.
  void CopyFrom(const TdxCellMargins& ANewMargins);
  void CopyFrom(const TdxCombinedCellMarginsInfo& ANewMargins);
  // The sides the own owner does not use and AMargins' owner does are copied: by index within one
  // document, by value across documents.
  void Merge(const TdxCellMargins& AMargins);

 private:
  IdxCellMarginsContainer* FOwner;  // not owned
  std::unique_ptr<TdxMarginUnitBase> FTop;
  std::unique_ptr<TdxMarginUnitBase> FLeft;
  std::unique_ptr<TdxMarginUnitBase> FRight;
  std::unique_ptr<TdxMarginUnitBase> FBottom;
};
