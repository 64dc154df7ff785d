/*
 * Declares the objects through which the formatting of a table is read and changed: general
 * settings, floating position, width members and the TdxTableProperties that owns them. Getters
 * read the shared record behind the current index, and setters switch to another record. A member
 * tells its owner which property is changing, and the owner keeps a use flag for it, so a reader
 * can tell a set value from a default one. The owner must outlive its members, as they point back
 * to it without owning it.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/AlphaColor.h"
#include "platform/core/Set.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/tables/TablePropertiesBase.h"
#include "richedit/model/tables/TablePropertiesOptions.h"

// The width-unit action set that indents, spacings, widths and margins of tables report.
TdxDocumentModelChangeActions TableWidthUnitChangeActions();

// --- General settings ---------------------------------------------------------------------------

enum class TdxTableGeneralSettingsChangeType : uint8_t {
  // Stands for no change at all and yields an empty action set.
  None = 0,
  TableLayout = 1,
  TableLook = 2,
  TableStyleColumnBandSize = 3,
  TableStyleRowBandSize = 4,
  IsTableOverlap = 5,
  BackgroundColor = 6,
  TableAlignment = 7,
  AvoidDoubleBorders = 8,
  // Not a setting but the end of an update in which several settings may have changed.
  BatchUpdate = 9,
};

// Eight settings that share one record and hence one cache index, so changing one of them moves
// the object to another record. Change actions and affected ranges are passed on to the owner,
// which is required.
class TdxTableGeneralSettings : public TdxRichEditIndexBasedObject<TdxTableGeneralSettingsInfo> {
 public:
  TdxTableGeneralSettings(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner);

  TdxRichEditTableLayoutType TableLayout() const { return Info().TableLayout(); }
  void SetTableLayout(TdxRichEditTableLayoutType AValue);
  TdxRichEditTableLookTypes TableLook() const { return Info().TableLook(); }
  void SetTableLook(TdxRichEditTableLookTypes AValue);
  // The record uses the shorter name ColBandSize for the same value.
  int32_t TableStyleColumnBandSize() const { return Info().TableStyleColBandSize(); }
  // A negative size raises the invalid-value error; nothing changes.
  void SetTableStyleColumnBandSize(int32_t AValue);
  int32_t TableStyleRowBandSize() const { return Info().TableStyleRowBandSize(); }
  void SetTableStyleRowBandSize(int32_t AValue);
  bool IsTableOverlap() const { return Info().IsTableOverlap(); }
  void SetIsTableOverlap(bool AValue);
  TdxAlphaColor BackgroundColor() const { return Info().BackgroundColor(); }
  void SetBackgroundColor(TdxAlphaColor AValue);
  TdxRichEditTableRowAlignment TableAlignment() const { return Info().TableAlignment(); }
  void SetTableAlignment(TdxRichEditTableRowAlignment AValue);
  bool AvoidDoubleBorders() const { return Info().AvoidDoubleBorders(); }
  void SetAvoidDoubleBorders(bool AValue);

  // Assigns all eight through the setters, so every use flag ends up set in the owner.
  void CopyFrom(const TdxTableGeneralSettings& ASource);

  static TdxDocumentModelChangeActions GetChangeActions(TdxTableGeneralSettingsChangeType AChange);

 protected:
  // This object cannot apply layout resets itself; the owner does it, as it does for the affected
  // range below.
  void ApplyChanges(const TdxDocumentModelChangeActions& AChangeActions) override {
    FOwner->ApplyChanges(AChangeActions);
  }
  void RaiseObtainAffectedRange(TdxObtainAffectedRangeEventArgs& AArgs) override {
    FOwner->RaiseObtainAffectedRange(AArgs);
  }
  TdxUniqueItemsCache<TdxTableGeneralSettingsInfo>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  // Used when several setters ran in one update, where the single kind of change is no longer
  // known.
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return GetChangeActions(TdxTableGeneralSettingsChangeType::BatchUpdate);
  }

 private:
  // The member pointers select the field, so one body serves all the setters. It is defined in the
  // source file, where all its uses are.
  template <typename TValue>
  void Assign(TdxProperties AProperty, TdxTableGeneralSettingsChangeType AChange, const TValue& AValue,
              TValue (TdxTableGeneralSettingsInfo::*AGet)() const,
              void (TdxTableGeneralSettingsInfo::*ASet)(TValue));

  IdxPropertiesContainer* FOwner;  // not owned
};

// --- Floating position --------------------------------------------------------------------------

// The floating action set: what every floating-position change reports.
TdxDocumentModelChangeActions TableFloatingPositionChangeActions();

// Where a floating table stands and how far text keeps from it, held in one record. All fields
// share a single use flag in the owner, and the object also works without an owner.
class TdxTableFloatingPosition : public TdxRichEditIndexBasedObject<TdxTableFloatingPositionInfo> {
 public:
  // AOwner may be none.
  TdxTableFloatingPosition(TdxCustomPieceTable* APieceTable, IdxPropertiesContainer* AOwner);

// Declares a getter and setter pair; the setter bodies come from a matching macro in the source
// file, so a field has to be listed in both places.
#define DX_FLOATING_PROPERTY(Type, Name)      \
  Type Name() const { return Info().Name(); } \
  void Set##Name(Type AValue);
  DX_FLOATING_PROPERTY(int32_t, BottomFromText)
  DX_FLOATING_PROPERTY(int32_t, LeftFromText)
  DX_FLOATING_PROPERTY(int32_t, TopFromText)
  DX_FLOATING_PROPERTY(int32_t, RightFromText)
  DX_FLOATING_PROPERTY(int32_t, TableHorizontalPosition)
  DX_FLOATING_PROPERTY(int32_t, TableVerticalPosition)
  DX_FLOATING_PROPERTY(TdxHorizontalAlignMode, HorizontalAlign)
  DX_FLOATING_PROPERTY(TdxVerticalAlignMode, VerticalAlign)
  DX_FLOATING_PROPERTY(TdxHorizontalAnchorTypes, HorizontalAnchor)
  DX_FLOATING_PROPERTY(TdxVerticalAnchorTypes, VerticalAnchor)
  DX_FLOATING_PROPERTY(TdxTextWrapping, TextWrapping)
#undef DX_FLOATING_PROPERTY
  bool IsHorizontalRelativePositionUse() const { return HorizontalAlign() != TdxHorizontalAlignMode::None; }
  // An alignment other than None means the table is placed by alignment; the numeric position is
  // not looked at here.
  bool IsVerticalRelativePositionUse() const { return VerticalAlign() != TdxVerticalAlignMode::None; }

  // Whether two rows' positions place them in one floating table; the right distance and the
  // wrapping take no part.
  bool CompareTo(const TdxTableFloatingPosition* AObj) const;

 protected:
  TdxUniqueItemsCache<TdxTableFloatingPositionInfo>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  // Opens the property change at the owner, and OnIndexChanged closes it. An override that skips
  // one of the two would leave the owner's calls unpaired.
  void OnIndexChanging() override;
  void OnIndexChanged() override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return TableFloatingPositionChangeActions();
  }

 private:
  IdxPropertiesContainer* FOwner;  // not owned; may be none
};

// --- Width members ------------------------------------------------------------------------------

// A width member of a table or row that names itself to its owner by APropertyId.
template <TdxProperties AProperty>
class TdxTableWidthMember : public TdxWidthUnit {
 public:
  using TdxWidthUnit::TdxWidthUnit;

 protected:
  // Owner() is used without a null test, so a width member needs an owner, unlike the floating
  // position. The property id is a template argument, which gives each member type its own use
  // flag without a stored field.
  void OnIndexChanging() override {
    TdxWidthUnit::OnIndexChanging();
    Owner()->BeginPropertyChange(static_cast<int32_t>(AProperty));
  }
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override {
    return TableWidthUnitChangeActions();
  }
  // The sum of the two sets is their union: the resets for table widths are added to what the base
  // class reports, never put in place of it.
  TdxDocumentModelChangeActions SetTypeCore(TdxWidthUnitInfo& AInfo, TdxWidthUnitType AType) override {
    return TdxWidthUnit::SetTypeCore(AInfo, AType) + TableWidthUnitChangeActions();
  }
  TdxDocumentModelChangeActions SetValueCore(TdxWidthUnitInfo& AInfo, int32_t AValue) override {
    return TdxWidthUnit::SetValueCore(AInfo, AValue) + TableWidthUnitChangeActions();
  }
};

// A type of its own only so that it reports as TableIndent; the behaviour is that of the template.
class TdxTableIndent : public TdxTableWidthMember<TdxProperties::TableIndent> {
 public:
  using TdxTableWidthMember::TdxTableWidthMember;
};
class TdxCellSpacing : public TdxTableWidthMember<TdxProperties::CellSpacing> {
 public:
  using TdxTableWidthMember::TdxTableWidthMember;
};

// --- Table properties ---------------------------------------------------------------------------

class IdxTablePropertiesContainer : public IdxPropertiesContainerWithMask {};

// Joins the members with the mask that tells which of their values are set. It is itself a cached
// object, whose record is the mask, and at the same time the container its members report to. A
// value can be read at any time, but it counts as explicitly set only while its flag is on.
class TdxTableProperties : public TdxPropertiesBase<TdxTablePropertiesOptions, IdxCellMarginsContainer>,
                           public IdxTablePropertiesContainer {
 public:
  explicit TdxTableProperties(TdxCustomPieceTable* APieceTable);
  ~TdxTableProperties() override;

  // The member objects stay the property of this object and live as long as it does. The accessors
  // are const yet return mutable members, so a const table still allows its formatting to be
  // changed.
  TdxCellMargins* CellMargins() const { return FCellMargins.get(); }
  TdxCellSpacing* CellSpacing() const { return FCellSpacing.get(); }
  TdxTableIndent* TableIndent() const { return FIndent.get(); }
  TdxPreferredWidth* PreferredWidth() const { return FPreferredWidth.get(); }
  TdxTableGeneralSettings* GeneralSettings() const { return FGeneralSettings.get(); }
  TdxTableBorders* Borders() const { return FBorders.get(); }
  TdxTableFloatingPosition* FloatingPosition() const { return FFloatingPosition.get(); }

  // From here on the calls forward to the general settings, so setting a value this way also marks
  // its use flag.
  TdxRichEditTableLayoutType TableLayout() const { return FGeneralSettings->TableLayout(); }
  void SetTableLayout(TdxRichEditTableLayoutType AValue) { FGeneralSettings->SetTableLayout(AValue); }
  TdxRichEditTableLookTypes TableLook() const { return FGeneralSettings->TableLook(); }
  void SetTableLook(TdxRichEditTableLookTypes AValue) { FGeneralSettings->SetTableLook(AValue); }
  int32_t TableStyleColBandSize() const { return FGeneralSettings->TableStyleColumnBandSize(); }
  void SetTableStyleColBandSize(int32_t AValue) { FGeneralSettings->SetTableStyleColumnBandSize(AValue); }
  int32_t TableStyleRowBandSize() const { return FGeneralSettings->TableStyleRowBandSize(); }
  void SetTableStyleRowBandSize(int32_t AValue) { FGeneralSettings->SetTableStyleRowBandSize(AValue); }
  bool IsTableOverlap() const { return FGeneralSettings->IsTableOverlap(); }
  void SetIsTableOverlap(bool AValue) { FGeneralSettings->SetIsTableOverlap(AValue); }
  TdxAlphaColor BackgroundColor() const { return FGeneralSettings->BackgroundColor(); }
  void SetBackgroundColor(TdxAlphaColor AValue) { FGeneralSettings->SetBackgroundColor(AValue); }
  TdxRichEditTableRowAlignment TableAlignment() const { return FGeneralSettings->TableAlignment(); }
  void SetTableAlignment(TdxRichEditTableRowAlignment AValue) { FGeneralSettings->SetTableAlignment(AValue); }
  bool AvoidDoubleBorders() const { return FGeneralSettings->AvoidDoubleBorders(); }
  void SetAvoidDoubleBorders(bool AValue) { FGeneralSettings->SetAvoidDoubleBorders(AValue); }

  // The use flags, read from the current options.
  bool UseLeftMargin() const override { return Info().UseLeftMargin(); }
  // The margin flags are overrides, so code that knows only the container interface can ask for
  // them; the table-specific flags need this type.
  bool UseRightMargin() const override { return Info().UseRightMargin(); }
  bool UseTopMargin() const override { return Info().UseTopMargin(); }
  bool UseBottomMargin() const override { return Info().UseBottomMargin(); }
  bool UseCellSpacing() const { return Info().UseCellSpacing(); }
  bool UseTableIndent() const { return Info().UseTableIndent(); }
  bool UseTableLayout() const { return Info().UseTableLayout(); }
  bool UseTableLook() const { return Info().UseTableLook(); }
  bool UsePreferredWidth() const { return Info().UsePreferredWidth(); }
  bool UseTableStyleColBandSize() const { return Info().UseTableStyleColBandSize(); }
  bool UseTableStyleRowBandSize() const { return Info().UseTableStyleRowBandSize(); }
  bool UseIsTableOverlap() const { return Info().UseIsTableOverlap(); }
  bool UseFloatingPosition() const { return Info().UseFloatingPosition(); }
  bool UseLeftBorder() const { return Info().UseLeftBorder(); }
  bool UseRightBorder() const { return Info().UseRightBorder(); }
  bool UseTopBorder() const { return Info().UseTopBorder(); }
  bool UseBottomBorder() const { return Info().UseBottomBorder(); }
  bool UseInsideHorizontalBorder() const { return Info().UseInsideHorizontalBorder(); }
  bool UseInsideVerticalBorder() const { return Info().UseInsideVerticalBorder(); }
  bool UseBackgroundColor() const { return Info().UseBackgroundColor(); }
  bool UseTableAlignment() const { return Info().UseTableAlignment(); }
  bool UseAvoidDoubleBorders() const { return Info().UseAvoidDoubleBorders(); }

  // The whole mask as one number, which CopyFrom uses to carry over all flags at once.
  int32_t UseValue() const { return Info().Value(); }
  void SetUseValue(int32_t AValue);
  bool GetUse(int32_t AMask) const override { return Info().GetVal(AMask); }
  IdxPropertiesContainer* PropertiesContainer() override { return this; }
  // Clears the flags in AMask and keeps the rest: a mask of 11 with AMask 2 becomes 9. The stored
  // values are not reset.
  void ResetUse(int32_t AMask) { SetUseValue(UseValue() & ~AMask); }
  void ResetAllUse();

  // Same options and the same cache indexes of every member; meaningful within one document.
  bool AreSame(const TdxTableProperties& AOther) const;
  // Copies every member and then exactly the source's use mask.
  virtual void CopyFrom(const TdxTableProperties& AProperties);
  // Takes what this side does not set and the source does.
  virtual void Merge(const TdxTableProperties& AProperties);

 protected:
  TdxUniqueItemsCache<TdxTablePropertiesOptions>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  // The mask asks for no layout resets for a batch; the general settings, the position and the
  // width members name their own.
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override { return {}; }
  // Has to know each property id that a member reports, since this is where the id is matched to a
  // flag.
  void GetAccessor(TdxProperties AProperty,
                   TdxBoolPropertyAccessor<TdxTablePropertiesOptions>& AAccessor) const override;

 private:
  // Created in this order by the constructor and released in the opposite order by the destructor;
  // keep the three in step when adding a member.
  std::unique_ptr<TdxCellMargins> FCellMargins;
  std::unique_ptr<TdxCellSpacing> FCellSpacing;
  std::unique_ptr<TdxTableIndent> FIndent;
  std::unique_ptr<TdxPreferredWidth> FPreferredWidth;
  std::unique_ptr<TdxTableGeneralSettings> FGeneralSettings;
  std::unique_ptr<TdxTableBorders> FBorders;
  std::unique_ptr<TdxTableFloatingPosition> FFloatingPosition;
};
