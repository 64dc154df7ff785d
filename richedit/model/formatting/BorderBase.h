#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/PropertyObjects.h"

class TdxDocumentModelUnitConverter;
class TdxUnderline;

// The owner of contained border, width and margin objects: a table, row or cell property object,
// which marks a property as set when one of them changes and reports the change for its range.
class IdxPropertiesContainer {
 public:
  virtual ~IdxPropertiesContainer() = default;
  virtual void BeginPropertyChange(int32_t AProperty) = 0;
  virtual void EndPropertyChange() = 0;
  virtual void BeginPropertiesUpdate() = 0;
  virtual void EndPropertiesUpdate() = 0;
  virtual void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) = 0;
  virtual void ResetPropertyUse(int32_t AProperty) = 0;
  virtual void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) = 0;
};

class IdxCellMarginsContainer : public IdxPropertiesContainer {
 public:
  virtual bool UseLeftMargin() const = 0;
  virtual bool UseRightMargin() const = 0;
  virtual bool UseTopMargin() const = 0;
  virtual bool UseBottomMargin() const = 0;
};

enum class TdxBorderChangeType : uint8_t {
  None = 0,
  Style = 1,
  Color = 2,
  Width = 3,
  Offset = 4,
  Frame = 5,
  Shadow = 6,
  BatchUpdate = 7
};

TdxDocumentModelChangeActions CalculateBorderChangeActions(TdxBorderChangeType AChange);

// An undoable border; with an owner, the owner hears of every change.
class TdxBorderBase : public TdxRichEditIndexBasedObject<TdxBorderInfo> {
 public:
  TdxBorderBase(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner);

  IdxPropertiesContainer* Owner() const { return FOwner; }
  // The border's identifier in its owner.
  virtual int32_t GetProperty() const = 0;
  int32_t Property() const { return GetProperty(); }

  TdxBorderLineStyle Style() const { return Info().Style(); }
  void SetStyle(TdxBorderLineStyle AValue);
  TdxAlphaColor Color() const { return Info().Color(); }
  void SetColor(TdxAlphaColor AValue);
  int32_t Width() const { return Info().Width(); }
  // A negative width raises the invalid-value error naming "Width"; nothing changes.
  void SetWidth(int32_t AValue);
  int32_t Offset() const { return Info().Offset(); }
  // A negative offset raises the invalid-value error naming "Offset"; nothing changes.
  void SetOffset(int32_t AValue);
  bool Frame() const { return Info().Frame(); }
  void SetFrame(bool AValue);
  bool Shadow() const { return Info().Shadow(); }
  void SetShadow(bool AValue);
  // Makes the owner stop using its own value for this border.
  void ResetBorder();

 protected:
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override;
  TdxUniqueItemsCache<TdxBorderInfo>& GetCache(TdxCustomDocumentModel* ADocumentModel) const override;
  void OnIndexChanging() override;
  void OnIndexChanged() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override;

 private:
  template <typename TValue>
  void SetBorderValue(TdxBorderChangeType AChange, const TValue& AValue,
                      TValue (TdxBorderInfo::*AGet)() const, void (TdxBorderInfo::*ASet)(TValue));

  IdxPropertiesContainer* FOwner;  // not owned; may be none
};

#define DX_DECLARE_BORDER(Name, Id)                     \
  class Tdx##Name : public TdxBorderBase {              \
   public:                                              \
    using TdxBorderBase::TdxBorderBase;                 \
    int32_t GetProperty() const override { return Id; } \
  };
DX_DECLARE_BORDER(LeftBorder, 13)
DX_DECLARE_BORDER(RightBorder, 14)
DX_DECLARE_BORDER(TopBorder, 15)
DX_DECLARE_BORDER(BottomBorder, 16)
DX_DECLARE_BORDER(InsideHorizontalBorder, 17)
DX_DECLARE_BORDER(InsideVerticalBorder, 18)
DX_DECLARE_BORDER(TopLeftDiagonalBorder, 19)
DX_DECLARE_BORDER(TopRightDiagonalBorder, 20)
#undef DX_DECLARE_BORDER

// The standard borders that border pickers offer.
class TdxBorderInfoRepository {
 public:
  explicit TdxBorderInfoRepository(const TdxDocumentModelUnitConverter& AUnitConverter);
  TdxBorderInfoRepository(const TdxBorderInfoRepository&) = delete;
  TdxBorderInfoRepository& operator=(const TdxBorderInfoRepository&) = delete;

  const std::vector<std::unique_ptr<TdxBorderInfo>>& Items() const { return FItems; }
  int32_t CurrentItemIndex() const { return FCurrentItemIndex; }
  // Unchecked; a change calls OnUpdateUI.
  void SetCurrentItemIndex(int32_t AValue);
  // An index outside the list raises the list-index error.
  const TdxBorderInfo& CurrentItem() const;
  // The weight and colour the pickers chose for the current item; a change calls OnUpdateUI. An
  // index outside the list raises the list-index error.
  void SetCurrentItemWidth(int32_t AValue);
  void SetCurrentItemColor(TdxAlphaColor AValue);
  int32_t GetItemIndexByLineStyle(TdxBorderLineStyle AStyle) const;
  const TdxBorderInfo* GetItemByLineStyle(TdxBorderLineStyle AStyle) const;
  // The line that draws a border of that style: a none line for Nil and None, the single line for
  // every style without a line of its own.
  static TdxUnderline* GetUnderlineByBorderLineStyle(TdxBorderLineStyle AStyle);

  std::function<void(TdxBorderInfoRepository*)> OnUpdateUI;

 private:
  std::vector<std::unique_ptr<TdxBorderInfo>> FItems;
  int32_t FCurrentItemIndex = 1;
};
