/*
 * Holds the formatting of one table row as a mask of used properties plus five sub-objects with
 * the values. The sub-objects keep a plain pointer to the row and report to it through its
 * container interface, which marks the matching use bit and groups the work into one undo step. A
 * value getter answers whether or not its bit is set, so callers that resolve formatting across
 * levels have to ask the matching Use method first.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TablePropertiesBase.h"
#include "richedit/model/tables/TablePropertiesOptions.h"

// Selects the layout actions in GetChangeActions. The names of settings made by the setter macro
// must match those in TdxProperties.
enum class TdxTableRowChangeType : uint8_t {
  None = 0,
  CantSplit = 1,
  Header = 2,
  HideCellMark = 3,
  GridBefore = 4,
  TableRowAlignment = 5,
  Unused = 6,
  GridAfter = 7,
  BatchUpdate = 8,
};

// Keeps the six plain row settings as one interned value. The use bits are not here but in the
// owner's mask, which the setters update through the container interface.
class TdxTableRowGeneralSettings : public TdxRichEditIndexBasedObject<TdxTableRowGeneralSettingsInfo> {
 public:
  // Throws ArgumentException when AOwner is null. The owner must outlive this object.
  TdxTableRowGeneralSettings(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner);

#define DX_ROW_SETTING(Type, Name)            \
  Type Name() const { return Info().Name(); } \
  void Set##Name(Type AValue);
  DX_ROW_SETTING(bool, Header)
  DX_ROW_SETTING(bool, HideCellMark)
  DX_ROW_SETTING(bool, CantSplit)
  DX_ROW_SETTING(TdxRichEditTableRowAlignment, TableRowAlignment)
  // Below 0 raises the invalid-value error; nothing changes.
  DX_ROW_SETTING(int32_t, GridAfter)
  DX_ROW_SETTING(int32_t, GridBefore)
#undef DX_ROW_SETTING

  void CopyFrom(const TdxTableRowGeneralSettings& ASource);
  using TdxRichEditIndexBasedObject::CopyFrom;

  static TdxDocumentModelChangeActions GetChangeActions(TdxTableRowChangeType AChange);

 protected:
  // Goes through the owner, so that inside its properties update the actions are added to the
  // deferred set and applied once at the end.
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    FOwner->ApplyChanges(AChangeActions);
  }
  // The owner works out the affected range, so a settings change covers the same range as a change
  // of the row's mask.
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    FOwner->RaiseObtainAffectedRange(AArgs);
  }
  TdxUniqueItemsCache<TdxTableRowGeneralSettingsInfo>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  // One set stands for the whole batch, whichever settings changed in it.
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return GetChangeActions(TdxTableRowChangeType::BatchUpdate);
  }

 private:
  template <typename TValue>
  void Assign(TdxProperties AProperty, TdxTableRowChangeType AChange, const TValue& AValue,
              TValue (TdxTableRowGeneralSettingsInfo::*AGet)() const,
              void (TdxTableRowGeneralSettingsInfo::*ASet)(TValue));

  IdxPropertiesContainer* FOwner;  // not owned
};

// A height unit that marks the row's height bit when its value changes.
class TdxRowHeight : public TdxHeightUnit {
 public:
  using TdxHeightUnit::TdxHeightUnit;

 protected:
  // BeginPropertyChange sets the bit and, outside a properties update, opens a transaction that a
  // matching EndPropertyChange closes.
  void OnIndexChanging() override {
    TdxHeightUnit::OnIndexChanging();
    Owner()->BeginPropertyChange(static_cast<int32_t>(TdxProperties::RowHeight));
  }
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return TableWidthUnitChangeActions();
  }
};

// The widths before the first and after the last cell keep the width unit's empty batch actions.
template <TdxProperties AProperty>
class TdxRowWidthMember : public TdxWidthUnit {
 public:
  using TdxWidthUnit::TdxWidthUnit;

 protected:
  // The template argument decides the bit: WidthBefore marks 0x20 in the row mask, WidthAfter
  // 0x40.
  void OnIndexChanging() override {
    TdxWidthUnit::OnIndexChanging();
    Owner()->BeginPropertyChange(static_cast<int32_t>(AProperty));
  }
  // The table's layout actions are added to those of the base, not put in their place, because a
  // single change does not use the batch actions.
  TdxDocumentModelChangeActions SetTypeCore(TdxWidthUnitInfo& AInfo, TdxWidthUnitType AType) override {
    return TdxWidthUnit::SetTypeCore(AInfo, AType) + TableWidthUnitChangeActions();
  }
  TdxDocumentModelChangeActions SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue) override {
    return TdxWidthUnit::SetValueCore(AInfo, AValue) + TableWidthUnitChangeActions();
  }
};

class TdxWidthBefore : public TdxRowWidthMember<TdxProperties::WidthBefore> {
 public:
  using TdxRowWidthMember::TdxRowWidthMember;
};
class TdxWidthAfter : public TdxRowWidthMember<TdxProperties::WidthAfter> {
 public:
  using TdxRowWidthMember::TdxRowWidthMember;
};

// The interned value of this object is the mask alone. Changing a property through a sub-object or
// a setter here has the same effect, since the setters only forward.
class TdxTableRowProperties : public TdxPropertiesBase<TdxTableRowPropertiesOptions> {
 public:
  explicit TdxTableRowProperties(TdxCustomPieceTable* APieceTable);
  ~TdxTableRowProperties() override;

  // The sub-objects are created in the constructor and kept until destruction, so these pointers
  // stay valid as long as the row and must not be deleted by the caller.
  TdxHeightUnit* Height() const { return FHeight.get(); }
  TdxWidthUnit* WidthBefore() const { return FWidthBefore.get(); }
  TdxWidthUnit* WidthAfter() const { return FWidthAfter.get(); }
  TdxWidthUnit* CellSpacing() const { return FCellSpacing.get(); }
  TdxTableRowGeneralSettings* GeneralSettings() const { return FGeneralSettings.get(); }

#define DX_ROW_PROPERTY(Type, Name)                      \
  Type Name() const { return FGeneralSettings->Name(); } \
  void Set##Name(Type AValue) { FGeneralSettings->Set##Name(AValue); }
  DX_ROW_PROPERTY(bool, CantSplit)
  DX_ROW_PROPERTY(bool, Header)
  DX_ROW_PROPERTY(bool, HideCellMark)
  DX_ROW_PROPERTY(int32_t, GridBefore)
  DX_ROW_PROPERTY(int32_t, GridAfter)
  DX_ROW_PROPERTY(TdxRichEditTableRowAlignment, TableRowAlignment)
#undef DX_ROW_PROPERTY

  bool UseCantSplit() const { return Info().UseCantSplit(); }
  bool UseCellSpacing() const { return Info().UseCellSpacing(); }
  bool UseGridAfter() const { return Info().UseGridAfter(); }
  bool UseGridBefore() const { return Info().UseGridBefore(); }
  bool UseHeader() const { return Info().UseHeader(); }
  bool UseHeight() const { return Info().UseHeight(); }
  bool UseHideCellMark() const { return Info().UseHideCellMark(); }
  bool UseTableRowAlignment() const { return Info().UseTableRowAlignment(); }
  bool UseWidthAfter() const { return Info().UseWidthAfter(); }
  bool UseWidthBefore() const { return Info().UseWidthBefore(); }

  // With several bits in AMask one match is enough: 0x60 gives true when only the width before is
  // used.
  bool GetUse(int32_t AMask) const { return Info().GetVal(AMask); }
  // Clears every bit of AMask in one step; the stored values remain readable.
  void ResetUse(int32_t AMask);
  void ResetAllUse();

  virtual void CopyFrom(const TdxTableRowProperties& AProperties);
  virtual void Merge(const TdxTableRowProperties& AProperties);

 protected:
  TdxUniqueItemsCache<TdxTableRowPropertiesOptions>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  // The mask adds no actions of its own to a batch; those come from the sub-objects whose values
  // change.
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
  void GetAccessor(TdxProperties AProperty,
                   TdxBoolPropertyAccessor<TdxTableRowPropertiesOptions>& AAccessor) const override;

 private:
  // Overwrites all bits at once, with no effect on the values.
  void SetMask(int32_t AValue);

  std::unique_ptr<TdxHeightUnit> FHeight;
  std::unique_ptr<TdxWidthUnit> FWidthBefore;
  std::unique_ptr<TdxWidthUnit> FWidthAfter;
  std::unique_ptr<TdxWidthUnit> FCellSpacing;
  std::unique_ptr<TdxTableRowGeneralSettings> FGeneralSettings;
};
