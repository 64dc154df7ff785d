/*
 * Carries out changes to a table row's formatting so that a value, its use bit and the undo step
 * move together. A setter on the row goes to the general settings, which call back into the row to
 * mark the bit and open the transaction, then change the interned value. Height and the before and
 * after widths reach the row through their own index changes. Whole-row copy and merge wrap many
 * such changes in one properties update, whose outermost end applies the collected change actions.
 * Interned data belongs to one document's cache, so copying between documents passes values.
 */
#include "richedit/model/tables/TableRowProperties.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/utils/RichEditExceptions.h"

using A = TdxDocumentModelChangeAction;

TdxTableRowGeneralSettings::TdxTableRowGeneralSettings(TdxCustomPieceTable* APieceTable,
                                                       IdxPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(APieceTable), FOwner(AOwner) {
  // Checked once here because the setters, CopyFrom and the forwarding overrides use the pointer
  // without a test.
  if (AOwner == nullptr) throw platform::ArgumentException(u"owner");
}

TdxDocumentModelChangeActions TdxTableRowGeneralSettings::GetChangeActions(TdxTableRowChangeType AChange) {
  using T = TdxTableRowChangeType;
  switch (AChange) {
    case T::None:
      return {};
    case T::CantSplit:
    case T::Header:
    case T::HideCellMark:
    case T::Unused:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout};
    // These kinds reset the ruler too. BatchUpdate shares their set because it contains the
    // smaller one above, so a batch that changes Header and GridBefore together loses no action.
    case T::GridBefore:
    case T::TableRowAlignment:
    case T::GridAfter:
    case T::BatchUpdate:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
              A::ResetRuler};
  }
  // Reached only by a value that has no case, such as one made by a cast; it asks for no layout
  // work.
  return {};
}

TdxUniqueItemsCache<TdxTableRowGeneralSettingsInfo>& TdxTableRowGeneralSettings::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  // The cache is taken from the document model passed in, so an index is meaningful only together
  // with that model.
  return *TdxDocumentCache::Of(ADocumentModel).TableRowGeneralSettingsInfoCache();
}

// The template is defined in this file, so a setter that calls it has to be defined here as well.
template <typename TValue>
void TdxTableRowGeneralSettings::Assign(TdxProperties AProperty, TdxTableRowChangeType AChange,
                                        const TValue& AValue,
                                        TValue (TdxTableRowGeneralSettingsInfo::*AGet)() const,
                                        void (TdxTableRowGeneralSettingsInfo::*ASet)(TValue)) {
  AssignGeneralSetting<TdxTableRowGeneralSettingsInfo>(*this, *FOwner, AProperty, GetChangeActions(AChange),
                                                       AValue, AGet, ASet);
}

// One name is pasted into the property id, the change kind and the info's getter and setter, so a
// new setting needs the same spelling in all four places.
#define DX_ROW_SETTER(Type, Name)                                                                    \
  void TdxTableRowGeneralSettings::Set##Name(Type AValue) {                                          \
    Assign<Type>(TdxProperties::Name, TdxTableRowChangeType::Name, AValue,                           \
                 &TdxTableRowGeneralSettingsInfo::Name, &TdxTableRowGeneralSettingsInfo::Set##Name); \
  }
DX_ROW_SETTER(bool, Header)
DX_ROW_SETTER(bool, HideCellMark)
DX_ROW_SETTER(bool, CantSplit)
DX_ROW_SETTER(TdxRichEditTableRowAlignment, TableRowAlignment)
#undef DX_ROW_SETTER

void TdxTableRowGeneralSettings::SetGridAfter(int32_t AValue) {
  // The test has to come before Assign, which marks the use bit before it looks at the value; -1
  // would otherwise leave GridAfter marked as used. Zero is accepted.
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"GridAfter", AValue);
  Assign<int32_t>(TdxProperties::GridAfter, TdxTableRowChangeType::GridAfter, AValue,
                  &TdxTableRowGeneralSettingsInfo::GridAfter, &TdxTableRowGeneralSettingsInfo::SetGridAfter);
}

// Same order as in SetGridAfter: a negative value is refused before a transaction or a use bit is
// touched.
void TdxTableRowGeneralSettings::SetGridBefore(int32_t AValue) {
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"GridBefore", AValue);
  Assign<int32_t>(TdxProperties::GridBefore, TdxTableRowChangeType::GridBefore, AValue,
                  &TdxTableRowGeneralSettingsInfo::GridBefore,
                  &TdxTableRowGeneralSettingsInfo::SetGridBefore);
}

// Copies through the setters, so all six use bits of the owner end up set, even for values that
// were already equal. A caller that needs the source's mask must assign it afterwards, as the
// row's CopyFrom does.
void TdxTableRowGeneralSettings::CopyFrom(const TdxTableRowGeneralSettings& ASource) {
  // The owner's update is the outer one, so whatever EndUpdate reports through ApplyChanges is
  // still collected by the owner. The calls are counted: when the row's own CopyFrom is the
  // caller, its later end applies the changes.
  FOwner->BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        BeginUpdate();
        platform::TryFinally(
            [&] {
              SetCantSplit(ASource.CantSplit());
              SetHideCellMark(ASource.HideCellMark());
              SetHeader(ASource.Header());
              SetGridBefore(ASource.GridBefore());
              SetGridAfter(ASource.GridAfter());
              SetTableRowAlignment(ASource.TableRowAlignment());
            },
            [this] { EndUpdate(); });
      },
      [this] { FOwner->EndPropertiesUpdate(); });
}

// --- Row properties -----------------------------------------------------------------------------

TdxTableRowProperties::TdxTableRowProperties(TdxCustomPieceTable* APieceTable)
    : TdxPropertiesBase(APieceTable) {
  // Each sub-object gets this row as its container and reports its changes to it, so none may
  // outlive the row.
  FHeight = std::make_unique<TdxRowHeight>(APieceTable, this);
  FWidthBefore = std::make_unique<TdxWidthBefore>(APieceTable, this);
  FWidthAfter = std::make_unique<TdxWidthAfter>(APieceTable, this);
  FCellSpacing = std::make_unique<TdxCellSpacing>(APieceTable, this);
  FGeneralSettings = std::make_unique<TdxTableRowGeneralSettings>(APieceTable, this);
}

// Releases the sub-objects in reverse order of creation, while the container they point to is
// still alive. Implicit destruction of the members would follow the same order.
TdxTableRowProperties::~TdxTableRowProperties() {
  FGeneralSettings.reset();
  FCellSpacing.reset();
  FWidthAfter.reset();
  FWidthBefore.reset();
  FHeight.reset();
}

TdxUniqueItemsCache<TdxTableRowPropertiesOptions>& TdxTableRowProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).TableRowPropertiesOptionsCache();
}

// A new row property needs a case here before its sub-object can report a change. Names may differ
// between the two sides: RowHeight maps to UseHeight.
void TdxTableRowProperties::GetAccessor(
    TdxProperties AProperty, TdxBoolPropertyAccessor<TdxTableRowPropertiesOptions>& AAccessor) const {
  using O = TdxTableRowPropertiesOptions;
  using P = TdxProperties;
#define DX_ACCESSOR(Value, Flag)                           \
  case P::Value:                                           \
    AAccessor = AAccessor.Create(&O::Flag, &O::Set##Flag); \
    return;
  switch (AProperty) {
    DX_ACCESSOR(CellSpacing, UseCellSpacing)
    DX_ACCESSOR(HideCellMark, UseHideCellMark)
    DX_ACCESSOR(RowHeight, UseHeight)
    DX_ACCESSOR(WidthBefore, UseWidthBefore)
    DX_ACCESSOR(WidthAfter, UseWidthAfter)
    DX_ACCESSOR(Header, UseHeader)
    DX_ACCESSOR(TableRowAlignment, UseTableRowAlignment)
    DX_ACCESSOR(GridAfter, UseGridAfter)
    DX_ACCESSOR(GridBefore, UseGridBefore)
    DX_ACCESSOR(CantSplit, UseCantSplit)
    default:
      // The base version throws, so a property without a row bit, such as TopMargin, stops here
      // instead of leaving the accessor's member pointers null for ChangeUse to call.
      TdxPropertiesBase::GetAccessor(AProperty, AAccessor);
  }
#undef DX_ACCESSOR
}

void TdxTableRowProperties::SetMask(int32_t AValue) {
  // During an update the mask is written into the pending copy, replacing the bits marked so far;
  // outside one it is swapped in at once.
  if (IsUpdateLocked()) {
    GetDeferredInfo()->CopyFrom(TdxTableRowPropertiesOptions(AValue));
    return;
  }
  ReplaceInfo(TdxTableRowPropertiesOptions(AValue), BatchUpdateChangeActions());
}

// Drops bits and leaves the values in the sub-objects alone: mask 0x403 with AMask 0x2 becomes
// 0x401.
void TdxTableRowProperties::ResetUse(int32_t AMask) { SetMask(Info().Value() & ~AMask); }
void TdxTableRowProperties::ResetAllUse() { SetMask(0); }

namespace {

// Within one document the object itself is the source; across documents its info is passed, since
// the two sides intern in different caches.
template <typename T>
void CopyRowMember(TdxUndoableIndexBasedObject<T>& ATarget, const TdxUndoableIndexBasedObject<T>& ASource) {
  if (ATarget.DocumentModel() == ASource.DocumentModel())
    ATarget.CopyFrom(ASource);
  else
    ATarget.CopyFrom(ASource.Info());
}

}  // namespace

// Makes this row match the source in values and in mask, so a property the source leaves unused
// becomes unused here too.
void TdxTableRowProperties::CopyFrom(const TdxTableRowProperties& AProperties) {
  BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        CopyRowMember<TdxHeightUnitInfo>(*FHeight, *AProperties.Height());
        CopyRowMember<TdxWidthUnitInfo>(*FWidthBefore, *AProperties.WidthBefore());
        CopyRowMember<TdxWidthUnitInfo>(*FWidthAfter, *AProperties.WidthAfter());
        CopyRowMember<TdxWidthUnitInfo>(*FCellSpacing, *AProperties.CellSpacing());
        if (DocumentModel() == AProperties.DocumentModel())
          FGeneralSettings->CopyFrom(*AProperties.GeneralSettings());
        else
          FGeneralSettings->CopyFrom(AProperties.GeneralSettings()->Info());
        // Must stay last, because the copies above mark bits as they go. The general settings'
        // setters alone mark 0x51E; a source that uses only its height has to end with 0x1.
        SetMask(AProperties.Info().Value());
      },
      [this] { EndPropertiesUpdate(); });
}

// Fills gaps only: a property is taken when the source uses it and this row does not, so when
// several sources are merged in turn the earlier one wins. With 0x1 here and 0x401 in the source,
// the height stays, the header is copied and the mask becomes 0x401.
void TdxTableRowProperties::Merge(const TdxTableRowProperties& AProperties) {
  BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        // General settings travel as plain values through the setters, which also mark the bit, so
        // they need no check for a shared document.
        if (!UseCantSplit() && AProperties.UseCantSplit()) SetCantSplit(AProperties.CantSplit());
        if (!UseCellSpacing() && AProperties.UseCellSpacing())
          CopyRowMember<TdxWidthUnitInfo>(*FCellSpacing, *AProperties.CellSpacing());
        if (!UseGridAfter() && AProperties.UseGridAfter()) SetGridAfter(AProperties.GridAfter());
        if (!UseGridBefore() && AProperties.UseGridBefore()) SetGridBefore(AProperties.GridBefore());
        if (!UseHeader() && AProperties.UseHeader()) SetHeader(AProperties.Header());
        if (!UseHeight() && AProperties.UseHeight())
          CopyRowMember<TdxHeightUnitInfo>(*FHeight, *AProperties.Height());
        if (!UseHideCellMark() && AProperties.UseHideCellMark()) SetHideCellMark(AProperties.HideCellMark());
        if (!UseTableRowAlignment() && AProperties.UseTableRowAlignment())
          SetTableRowAlignment(AProperties.TableRowAlignment());
        if (!UseWidthBefore() && AProperties.UseWidthBefore())
          CopyRowMember<TdxWidthUnitInfo>(*FWidthBefore, *AProperties.WidthBefore());
        if (!UseWidthAfter() && AProperties.UseWidthAfter())
          CopyRowMember<TdxWidthUnitInfo>(*FWidthAfter, *AProperties.WidthAfter());
      },
      [this] { EndPropertiesUpdate(); });
}
