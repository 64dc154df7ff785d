#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/tables/TablePropertiesBase.h"
#include "richedit/model/tables/TablePropertiesOptions.h"

class TdxTableCellProperties;
class TdxIndexChangedHistoryItemCore;

// The cell, style or document that owns cell properties; a cell makes the history item of an
// options change itself so that undo finds the cell by position rather than by object.
class IdxCellPropertiesOwner {
 public:
  virtual ~IdxCellPropertiesOwner() = default;
  // None for the plain item that holds the properties object.
  virtual std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties* AProperties) = 0;
  // The run range a change of the properties affects; a cell gives its paragraphs' runs, other
  // owners leave it to the properties' OnObtainAffectedRange subscribers.
  virtual void ObtainCellPropertiesAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) { (void)AArgs; }
};

class IdxCellPropertiesContainer : public IdxPropertiesContainerWithMask {};

enum class TdxTableCellChangeType : uint8_t {
  None = 0,
  HideCellMark = 1,
  NoWrap = 2,
  FitText = 3,
  TextDirection = 4,
  VerticalAlignment = 5,
  ColumnSpan = 6,
  Unused = 7,
  VerticalMerging = 8,
  CellConditionalFormatting = 9,
  BackgroundColor = 10,
  ForegroundColor = 11,
  Shading = 12,
  BatchUpdate = 13,
};

class TdxTableCellGeneralSettings : public TdxRichEditIndexBasedObject<TdxTableCellGeneralSettingsInfo> {
 public:
  TdxTableCellGeneralSettings(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner);

#define DX_CELL_SETTING(Type, Name)           \
  Type Name() const { return Info().Name(); } \
  void Set##Name(Type AValue);
  DX_CELL_SETTING(bool, HideCellMark)
  DX_CELL_SETTING(bool, NoWrap)
  DX_CELL_SETTING(bool, FitText)
  DX_CELL_SETTING(TdxTextDirection, TextDirection)
  DX_CELL_SETTING(TdxVerticalAlignment, VerticalAlignment)
  // Below 1 raises the invalid-value error; nothing changes.
  DX_CELL_SETTING(int32_t, ColumnSpan)
  DX_CELL_SETTING(TdxMergingState, VerticalMerging)
  DX_CELL_SETTING(TdxRichEditConditionalTableStyleFormattingTypes, CellConditionalFormatting)
  DX_CELL_SETTING(TdxAlphaColor, BackgroundColor)
  DX_CELL_SETTING(TdxAlphaColor, ForegroundColor)
  DX_CELL_SETTING(TdxShadingPattern, Shading)
#undef DX_CELL_SETTING

  // All but the horizontal merging, through the setters.
  void CopyFrom(const TdxTableCellGeneralSettings& ASource);
  using TdxRichEditIndexBasedObject::CopyFrom;

  static TdxDocumentModelChangeActions GetChangeActions(TdxTableCellChangeType AChange);

 protected:
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    FOwner->ApplyChanges(AChangeActions);
  }
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    FOwner->RaiseObtainAffectedRange(AArgs);
  }
  TdxUniqueItemsCache<TdxTableCellGeneralSettingsInfo>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return GetChangeActions(TdxTableCellChangeType::BatchUpdate);
  }

 private:
  template <typename TValue>
  void Assign(TdxProperties AProperty, TdxTableCellChangeType AChange, const TValue& AValue,
              TValue (TdxTableCellGeneralSettingsInfo::*AGet)() const,
              void (TdxTableCellGeneralSettingsInfo::*ASet)(TValue));

  IdxPropertiesContainer* FOwner;  // not owned
};

class TdxTableCellProperties
    : public TdxPropertiesBase<TdxTableCellPropertiesOptions, IdxCellMarginsContainer>,
      public IdxCellPropertiesContainer {
 public:
  TdxTableCellProperties(TdxCustomPieceTable* APieceTable, IdxCellPropertiesOwner* AOwner);
  ~TdxTableCellProperties() override;

  IdxCellPropertiesOwner* Owner() const { return FOwner; }
  // The width, margins and borders are made at their first request, each exactly as made with the
  // properties before (index 0, this owner): most cells of a long table are given none of them.
  // The layout thread may ask while the UI thread reads, so the first object published wins and a
  // loser's is freed; their constructors touch nothing outside themselves.
  TdxPreferredWidth* PreferredWidth() const {
    TdxPreferredWidth* made = FPreferredWidth.load(std::memory_order_acquire);
    return made != nullptr ? made : MakePreferredWidth();
  }
  TdxCellMargins* CellMargins() const {
    TdxCellMargins* made = FCellMargins.load(std::memory_order_acquire);
    return made != nullptr ? made : MakeCellMargins();
  }
  TdxTableCellBorders* Borders() const {
    TdxTableCellBorders* made = FBorders.load(std::memory_order_acquire);
    return made != nullptr ? made : MakeBorders();
  }
  // The objects made so far, none otherwise; for readers that only need a value.
  TdxPreferredWidth* PeekPreferredWidth() const { return FPreferredWidth.load(std::memory_order_acquire); }
  TdxCellMargins* PeekCellMargins() const { return FCellMargins.load(std::memory_order_acquire); }
  TdxTableCellBorders* PeekBorders() const { return FBorders.load(std::memory_order_acquire); }
  // The value of an object not made yet: its cache's default item.
  const TdxWidthUnitInfo& PreferredWidthInfo() const;
  const TdxBorderInfo& DefaultBorderInfo() const;
  TdxTableCellGeneralSettings* GeneralSettings() const { return FGeneralSettings.get(); }

#define DX_CELL_PROPERTY(Type, Name)                     \
  Type Name() const { return FGeneralSettings->Name(); } \
  void Set##Name(Type AValue) { FGeneralSettings->Set##Name(AValue); }
  DX_CELL_PROPERTY(bool, HideCellMark)
  DX_CELL_PROPERTY(bool, NoWrap)
  DX_CELL_PROPERTY(bool, FitText)
  DX_CELL_PROPERTY(TdxTextDirection, TextDirection)
  DX_CELL_PROPERTY(TdxVerticalAlignment, VerticalAlignment)
  DX_CELL_PROPERTY(int32_t, ColumnSpan)
  DX_CELL_PROPERTY(TdxMergingState, VerticalMerging)
  DX_CELL_PROPERTY(TdxRichEditConditionalTableStyleFormattingTypes, CellConditionalFormatting)
  DX_CELL_PROPERTY(TdxAlphaColor, BackgroundColor)
  DX_CELL_PROPERTY(TdxAlphaColor, ForegroundColor)
  DX_CELL_PROPERTY(TdxShadingPattern, Shading)
#undef DX_CELL_PROPERTY
  TdxMergingState HorizontalMerging() const { return FGeneralSettings->Info().HorizontalMerging(); }

  bool UseLeftMargin() const override { return Info().UseLeftMargin(); }
  bool UseRightMargin() const override { return Info().UseRightMargin(); }
  bool UseTopMargin() const override { return Info().UseTopMargin(); }
  bool UseBottomMargin() const override { return Info().UseBottomMargin(); }
  bool UsePreferredWidth() const { return Info().UsePreferredWidth(); }
  bool UseHideCellMark() const { return Info().UseHideCellMark(); }
  bool UseNoWrap() const { return Info().UseNoWrap(); }
  bool UseFitText() const { return Info().UseFitText(); }
  bool UseTextDirection() const { return Info().UseTextDirection(); }
  bool UseVerticalAlignment() const { return Info().UseVerticalAlignment(); }
  bool UseCellConditionalFormatting() const { return Info().UseCellConditionalFormatting(); }
  bool UseBackgroundColor() const { return Info().UseBackgroundColor(); }
  bool UseForegroundColor() const { return Info().UseForegroundColor(); }
  bool UseShading() const { return Info().UseShading(); }

  int32_t UseValue() const { return Info().Value(); }
  void SetUseValue(int32_t AValue);
  bool GetUse(int32_t AMask) const override { return Info().GetVal(AMask); }
  IdxPropertiesContainer* PropertiesContainer() override { return this; }
  void ResetUse(int32_t AMask) { SetUseValue(UseValue() & ~AMask); }
  void ResetAllUse() { SetUseValue(0); }

  virtual void CopyFrom(const TdxTableCellProperties& AProperties);
  virtual void Merge(const TdxTableCellProperties& AProperties);

 protected:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateIndexChangedHistoryItem() override;
  TdxUniqueItemsCache<TdxTableCellPropertiesOptions>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
  void GetAccessor(TdxProperties AProperty,
                   TdxBoolPropertyAccessor<TdxTableCellPropertiesOptions>& AAccessor) const override;
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override;

 private:
  TdxPreferredWidth* MakePreferredWidth() const;
  TdxCellMargins* MakeCellMargins() const;
  TdxTableCellBorders* MakeBorders() const;
  // The hooks a copy of an unchanged value runs on its owner: the property's use bit is set, as one
  // undo step with nothing else. For the objects a copy or merge need not make.
  void MarkPropertyUsed(TdxProperties AProperty);
  void CopyBordersFrom(const TdxTableCellProperties& AProperties);
  void MergeBordersFrom(const TdxTableCellProperties& AProperties);
  void MergeCellMarginsFrom(const TdxTableCellProperties& AProperties);

  IdxCellPropertiesOwner* FOwner;  // not owned
  // Owned; none until asked for (see PreferredWidth).
  mutable std::atomic<TdxPreferredWidth*> FPreferredWidth{nullptr};
  mutable std::atomic<TdxCellMargins*> FCellMargins{nullptr};
  mutable std::atomic<TdxTableCellBorders*> FBorders{nullptr};
  std::unique_ptr<TdxTableCellGeneralSettings> FGeneralSettings;
};
