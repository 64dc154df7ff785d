/*
 * Implements the stored formatting of tables, together with the copy, equality and hash code of
 * the value records for tables, cells and rows. The objects hold an index into a per-document
 * cache of unique records. A setter builds a changed record, moves the object to the index of that
 * record and reports which layouts must be rebuilt. TdxTableProperties owns the member objects and
 * passes itself to them as owner, and its own record is a mask of use flags telling which values
 * are set explicitly. Copying and merging run inside an update of the owner, so values and flags
 * settle together.
 */
#include "richedit/model/tables/TableProperties.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/utils/RichEditExceptions.h"

using A = TdxDocumentModelChangeAction;

// Table widths ask for exactly what a margin change asks for, so an edit to MarginChangeActions
// also changes what indents, spacings and widths of tables invalidate.
TdxDocumentModelChangeActions TableWidthUnitChangeActions() { return MarginChangeActions(); }

// Unlike the general settings below, a position change also resets the selection layout, besides
// the ruler and both page layouts.
TdxDocumentModelChangeActions TableFloatingPositionChangeActions() {
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};
}

// --- Infos --------------------------------------------------------------------------------------

void TdxTableGeneralSettingsInfo::CopyFrom(const TdxCloneable& ASource) {
  // The cast to a reference throws std::bad_cast for a source of another type, while Equals below
  // uses the pointer form and answers false. A field added to this record belongs here and in
  // Equals; if Equals skipped it, two different records would count as one in the cache.
  const auto& source = dynamic_cast<const TdxTableGeneralSettingsInfo&>(ASource);
  FTableStyleColumnBandSize = source.FTableStyleColumnBandSize;
  FTableStyleRowBandSize = source.FTableStyleRowBandSize;
  FIsTableOverlap = source.FIsTableOverlap;
  FAvoidDoubleBorders = source.FAvoidDoubleBorders;
  FTableLayout = source.FTableLayout;
  FTableLook = source.FTableLook;
  FBackgroundColor = source.FBackgroundColor;
  FTableAlignment = source.FTableAlignment;
}

bool TdxTableGeneralSettingsInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxTableGeneralSettingsInfo*>(&AObj);
  // The null test must stay first: it covers an object of another type, and the && chain then
  // never reads through a null pointer.
  return other != nullptr && FTableStyleColumnBandSize == other->FTableStyleColumnBandSize &&
         FTableStyleRowBandSize == other->FTableStyleRowBandSize &&
         FIsTableOverlap == other->FIsTableOverlap && FAvoidDoubleBorders == other->FAvoidDoubleBorders &&
         FTableLayout == other->FTableLayout && FTableLook == other->FTableLook &&
         FBackgroundColor == other->FBackgroundColor && FTableAlignment == other->FTableAlignment;
}

namespace {

// Folds the set into an integer for hashing, one bit for each ordinal. A set holding ordinals 0
// and 2 gives 1 | 4 = 5.
int32_t LookBits(const TdxRichEditTableLookTypes& ALook) {
  int32_t bits = 0;
  // The bound is inclusive, so the last named look gets its bit too. An enumerator added after it
  // would stay out of the hash until the bound moves; Equals would still tell such sets apart, at
  // the price of more collisions.
  for (int32_t i = 0; i <= static_cast<int32_t>(TdxRichEditTableLookType::DoNotApplyColumnBanding); ++i)
    if (ALook.Contains(static_cast<TdxRichEditTableLookType>(i))) bits |= 1 << i;
  return bits;
}

}  // namespace

int32_t TdxTableGeneralSettingsInfo::GetHashCode() const {
  // Mixes the fields with XOR in unsigned arithmetic, where multiplication wraps instead of
  // overflowing. The different factors keep the two band sizes from cancelling out when they are
  // equal: sizes 1 and 1 give 31 ^ 131 = 156, not 0. Bit ranges may overlap, since a collision is
  // settled by Equals. Only fields that Equals compares may enter here, or equal records could get
  // different hashes.
  const uint32_t hash = static_cast<uint32_t>(FTableStyleColumnBandSize) * 31u ^
                        static_cast<uint32_t>(FTableStyleRowBandSize) * 131u ^ FBackgroundColor ^
                        (static_cast<uint32_t>(LookBits(FTableLook)) << 8) ^
                        (static_cast<uint32_t>(FTableLayout) << 16) ^
                        (static_cast<uint32_t>(FTableAlignment) << 18) ^ (FIsTableOverlap ? 1u << 22 : 0u) ^
                        (FAvoidDoubleBorders ? 1u << 23 : 0u);
  return static_cast<int32_t>(hash);
}

TdxTableGeneralSettingsInfoCache::TdxTableGeneralSettingsInfoCache(
    TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // The default record goes in during construction, before any user of the cache can add a record
  // of its own.
  AddDefaultItem(AUnitConverter);
}

void TdxTableFloatingPositionInfo::CopyFrom(const TdxCloneable& ASource) {
  // As with the general settings, a source of another type throws std::bad_cast before any field
  // is written.
  const auto& source = dynamic_cast<const TdxTableFloatingPositionInfo&>(ASource);
  FBottomFromText = source.FBottomFromText;
  FLeftFromText = source.FLeftFromText;
  FTopFromText = source.FTopFromText;
  FRightFromText = source.FRightFromText;
  FTableHorizontalPosition = source.FTableHorizontalPosition;
  FTableVerticalPosition = source.FTableVerticalPosition;
  FHorizAlign = source.FHorizAlign;
  FVertAlign = source.FVertAlign;
  FHorizAnchor = source.FHorizAnchor;
  FVertAnchor = source.FVertAnchor;
  FTextWrapping = source.FTextWrapping;
}

bool TdxTableFloatingPositionInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxTableFloatingPositionInfo*>(&AObj);
  return other != nullptr && FBottomFromText == other->FBottomFromText &&
         FLeftFromText == other->FLeftFromText && FTopFromText == other->FTopFromText &&
         FRightFromText == other->FRightFromText &&
         FTableHorizontalPosition == other->FTableHorizontalPosition &&
         FTableVerticalPosition == other->FTableVerticalPosition && FHorizAlign == other->FHorizAlign &&
         FVertAlign == other->FVertAlign && FHorizAnchor == other->FHorizAnchor &&
         FVertAnchor == other->FVertAnchor && FTextWrapping == other->FTextWrapping;
}

// A value hash: the cache finds equal positions through its hash index, so an identity hash
// would add an item on every change.
int32_t TdxTableFloatingPositionInfo::GetHashCode() const {
  // The four text distances enter as a sum, so left 10 with right 20 hashes like left 20 with
  // right 10; Equals keeps them apart. Positions may be negative: the cast to unsigned makes -1 *
  // 31 wrap to 4294967265, which is well defined.
  const uint32_t hash =
      static_cast<uint32_t>(FTableHorizontalPosition) * 31u ^
      static_cast<uint32_t>(FTableVerticalPosition) * 131u ^
      static_cast<uint32_t>(FLeftFromText + FRightFromText + FTopFromText + FBottomFromText) ^
      (static_cast<uint32_t>(FHorizAlign) << 20) ^ (static_cast<uint32_t>(FVertAlign) << 23) ^
      (static_cast<uint32_t>(FHorizAnchor) << 26) ^ (static_cast<uint32_t>(FVertAnchor) << 28) ^
      (static_cast<uint32_t>(FTextWrapping) << 30);
  return static_cast<int32_t>(hash);
}

TdxTableFloatingPositionInfoCache::TdxTableFloatingPositionInfoCache(
    TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

// --- General settings ---------------------------------------------------------------------------

TdxTableGeneralSettings::TdxTableGeneralSettings(TdxCustomPieceTable* APieceTable,
                                                 IdxPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(APieceTable), FOwner(AOwner) {
  // An owner is mandatory here because the overrides and Assign dereference FOwner without a test.
  // The floating position accepts a null owner and tests for it instead.
  if (AOwner == nullptr) throw platform::ArgumentException(u"owner");
}

// Maps a kind of change to the smallest set of resets it needs. Layout, look and alignment also
// reset the ruler, the band sizes, overlap and double-border settings do not, and the background
// leaves the primary layout in place.
TdxDocumentModelChangeActions TdxTableGeneralSettings::GetChangeActions(
    TdxTableGeneralSettingsChangeType AChange) {
  using T = TdxTableGeneralSettingsChangeType;
  switch (AChange) {
    case T::None:
      return {};
    case T::TableLayout:
    case T::TableLook:
    case T::TableAlignment:
    // A batch can mix several kinds of change, so it reports the widest set. This set contains the
    // actions of each other case; if a case gains a new action, it has to be added here too.
    case T::BatchUpdate:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetRuler};
    case T::TableStyleColumnBandSize:
    case T::TableStyleRowBandSize:
    case T::IsTableOverlap:
    case T::AvoidDoubleBorders:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
    case T::BackgroundColor:
      return {A::Redraw, A::ResetSecondaryLayout};
  }
  // Reached only for a value outside the enumeration. The switch has no default label, which lets
  // a compiler warn when a new enumerator gets no case.
  return {};
}

TdxUniqueItemsCache<TdxTableGeneralSettingsInfo>& TdxTableGeneralSettings::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).TableGeneralSettingsInfoCache();
}

// The use flag is marked in the same history transaction as the value, also for an equal value.
template <typename TValue>
void TdxTableGeneralSettings::Assign(TdxProperties AProperty, TdxTableGeneralSettingsChangeType AChange,
                                     const TValue& AValue,
                                     TValue (TdxTableGeneralSettingsInfo::*AGet)() const,
                                     void (TdxTableGeneralSettingsInfo::*ASet)(TValue)) {
  // The change actions are worked out here, while the owner is passed along so that the use flag
  // named by AProperty can be marked with the value.
  AssignGeneralSetting<TdxTableGeneralSettingsInfo>(*this, *FOwner, AProperty, GetChangeActions(AChange),
                                                    AValue, AGet, ASet);
}

// Generates a setter from one name that must exist in both TdxProperties and
// TdxTableGeneralSettingsChangeType. Assign is given its type explicitly, because the parameter
// must match the getter and setter signatures of the record exactly. The band sizes are written
// out by hand since they need a range check.
#define DX_GENERAL_SETTER(Name, InfoName, Type)                                                        \
  void TdxTableGeneralSettings::Set##Name(Type AValue) {                                               \
    Assign<Type>(TdxProperties::Name, TdxTableGeneralSettingsChangeType::Name, AValue,                 \
                 &TdxTableGeneralSettingsInfo::InfoName, &TdxTableGeneralSettingsInfo::Set##InfoName); \
  }
DX_GENERAL_SETTER(TableLayout, TableLayout, TdxRichEditTableLayoutType)
DX_GENERAL_SETTER(TableLook, TableLook, TdxRichEditTableLookTypes)
DX_GENERAL_SETTER(IsTableOverlap, IsTableOverlap, bool)
DX_GENERAL_SETTER(BackgroundColor, BackgroundColor, TdxAlphaColor)
DX_GENERAL_SETTER(TableAlignment, TableAlignment, TdxRichEditTableRowAlignment)
DX_GENERAL_SETTER(AvoidDoubleBorders, AvoidDoubleBorders, bool)
#undef DX_GENERAL_SETTER

void TdxTableGeneralSettings::SetTableStyleColumnBandSize(int32_t AValue) {
  // The check precedes Assign, so a rejected size touches neither the stored value nor the use
  // flag. Zero is accepted; -1 is the first value refused.
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"TableStyleColumnBandSize", AValue);
  Assign<int32_t>(TdxProperties::TableStyleColumnBandSize,
                  TdxTableGeneralSettingsChangeType::TableStyleColumnBandSize, AValue,
                  &TdxTableGeneralSettingsInfo::TableStyleColBandSize,
                  &TdxTableGeneralSettingsInfo::SetTableStyleColBandSize);
}

void TdxTableGeneralSettings::SetTableStyleRowBandSize(int32_t AValue) {
  // Same limit as for the column bands, with the error naming the row property.
  if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(u"TableStyleRowBandSize", AValue);
  Assign<int32_t>(TdxProperties::TableStyleRowBandSize,
                  TdxTableGeneralSettingsChangeType::TableStyleRowBandSize, AValue,
                  &TdxTableGeneralSettingsInfo::TableStyleRowBandSize,
                  &TdxTableGeneralSettingsInfo::SetTableStyleRowBandSize);
}

// Opens two nested updates, the owner's outside and this object's inside. They close in reverse
// order, so the change of this object's index is finished while the owner can still collect the
// flag changes in its own update.
void TdxTableGeneralSettings::CopyFrom(const TdxTableGeneralSettings& ASource) {
  FOwner->BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        BeginUpdate();
        platform::TryFinally(
            [&] {
              SetTableLayout(ASource.TableLayout());
              SetTableLook(ASource.TableLook());
              SetIsTableOverlap(ASource.IsTableOverlap());
              // This setter and the next repeat the range check, although a source filled through
              // the same setters cannot hold a negative size.
              SetTableStyleColumnBandSize(ASource.TableStyleColumnBandSize());
              SetTableStyleRowBandSize(ASource.TableStyleRowBandSize());
              SetBackgroundColor(ASource.BackgroundColor());
              SetTableAlignment(ASource.TableAlignment());
              SetAvoidDoubleBorders(ASource.AvoidDoubleBorders());
            },
            [this] { EndUpdate(); });
      },
      [this] { FOwner->EndPropertiesUpdate(); });
}

// --- Floating position --------------------------------------------------------------------------

TdxTableFloatingPosition::TdxTableFloatingPosition(TdxCustomPieceTable* APieceTable,
                                                   IdxPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(APieceTable), FOwner(AOwner) {}

// Generates a setter that stops at NotifyFakeAssign when the value is already stored, so no new
// record is looked up. The lambda captures nothing and therefore receives the new value as its
// second argument. Whichever field changes, the reported actions are the same.
#define DX_FLOATING_SETTER(Type, Name)                       \
  void TdxTableFloatingPosition::Set##Name(Type AValue) {    \
    if (Info().Name() == AValue) return NotifyFakeAssign();  \
    SetPropertyValue(                                        \
        [](TdxTableFloatingPositionInfo& AInfo, Type ANew) { \
          AInfo.Set##Name(ANew);                             \
          return TableFloatingPositionChangeActions();       \
        },                                                   \
        AValue);                                             \
  }
DX_FLOATING_SETTER(int32_t, BottomFromText)
DX_FLOATING_SETTER(int32_t, LeftFromText)
DX_FLOATING_SETTER(int32_t, TopFromText)
DX_FLOATING_SETTER(int32_t, RightFromText)
DX_FLOATING_SETTER(int32_t, TableHorizontalPosition)
DX_FLOATING_SETTER(int32_t, TableVerticalPosition)
DX_FLOATING_SETTER(TdxHorizontalAlignMode, HorizontalAlign)
DX_FLOATING_SETTER(TdxVerticalAlignMode, VerticalAlign)
DX_FLOATING_SETTER(TdxHorizontalAnchorTypes, HorizontalAnchor)
DX_FLOATING_SETTER(TdxVerticalAnchorTypes, VerticalAnchor)
DX_FLOATING_SETTER(TdxTextWrapping, TextWrapping)
#undef DX_FLOATING_SETTER

bool TdxTableFloatingPosition::CompareTo(const TdxTableFloatingPosition* AObj) const {
  // A missing position matches nothing, not even a position that still holds the default values.
  if (AObj == nullptr) return false;
  return BottomFromText() == AObj->BottomFromText() && HorizontalAlign() == AObj->HorizontalAlign() &&
         HorizontalAnchor() == AObj->HorizontalAnchor() && LeftFromText() == AObj->LeftFromText() &&
         TableHorizontalPosition() == AObj->TableHorizontalPosition() &&
         TableVerticalPosition() == AObj->TableVerticalPosition() && TopFromText() == AObj->TopFromText() &&
         VerticalAlign() == AObj->VerticalAlign() && VerticalAnchor() == AObj->VerticalAnchor();
}

TdxUniqueItemsCache<TdxTableFloatingPositionInfo>& TdxTableFloatingPosition::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).TableFloatingPositionInfoCache();
}

// All the fields of the position report under one property id, so changing only the left distance
// marks the position as a whole. Merge relies on this and takes the position over as a unit.
void TdxTableFloatingPosition::OnIndexChanging() {
  TdxRichEditIndexBasedObject::OnIndexChanging();
  if (FOwner) FOwner->BeginPropertyChange(static_cast<int32_t>(TdxProperties::TableFloatingPosition));
}

void TdxTableFloatingPosition::OnIndexChanged() {
  // Mirror image of OnIndexChanging: the owner's change was opened last and is closed first,
  // before the base class finishes. Without an owner, both steps are skipped and no use flag is
  // touched.
  if (FOwner) FOwner->EndPropertyChange();
  TdxRichEditIndexBasedObject::OnIndexChanged();
}

// --- Table properties ---------------------------------------------------------------------------

TdxTableProperties::TdxTableProperties(TdxCustomPieceTable* APieceTable) : TdxPropertiesBase(APieceTable) {
  // The members receive this object as the owner they report to, while it is still being built.
  // The constructors of the general settings and the floating position only store that pointer and
  // call nothing on it.
  FCellMargins = std::make_unique<TdxCellMargins>(APieceTable, this);
  FCellSpacing = std::make_unique<TdxCellSpacing>(APieceTable, this);
  FIndent = std::make_unique<TdxTableIndent>(APieceTable, this);
  FPreferredWidth = std::make_unique<TdxPreferredWidth>(APieceTable, this);
  FGeneralSettings = std::make_unique<TdxTableGeneralSettings>(APieceTable, this);
  FBorders = std::make_unique<TdxTableBorders>(APieceTable, this);
  FFloatingPosition = std::make_unique<TdxTableFloatingPosition>(APieceTable, this);
}

TdxTableProperties::~TdxTableProperties() {
  // Releases the members in reverse order of creation, while the base parts of this object, to
  // which they point back, still exist.
  FFloatingPosition.reset();
  FBorders.reset();
  FGeneralSettings.reset();
  FPreferredWidth.reset();
  FIndent.reset();
  FCellSpacing.reset();
  FCellMargins.reset();
}

TdxUniqueItemsCache<TdxTablePropertiesOptions>& TdxTableProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).TablePropertiesOptionsCache();
}

void TdxTableProperties::GetAccessor(TdxProperties AProperty,
                                     TdxBoolPropertyAccessor<TdxTablePropertiesOptions>& AAccessor) const {
  using O = TdxTablePropertiesOptions;
  using P = TdxProperties;
// Each use binds a property id to the getter and setter of its use flag, so generic code can read
// or write the flag knowing only the id. The names do not always match: TableFloatingPosition maps
// to UseFloatingPosition and TableStyleColumnBandSize to UseTableStyleColBandSize.
#define DX_ACCESSOR(Value, Flag)                           \
  case P::Value:                                           \
    AAccessor = AAccessor.Create(&O::Flag, &O::Set##Flag); \
    return;
  switch (AProperty) {
    DX_ACCESSOR(TopMargin, UseTopMargin)
    DX_ACCESSOR(LeftMargin, UseLeftMargin)
    DX_ACCESSOR(RightMargin, UseRightMargin)
    DX_ACCESSOR(BottomMargin, UseBottomMargin)
    DX_ACCESSOR(CellSpacing, UseCellSpacing)
    DX_ACCESSOR(PreferredWidth, UsePreferredWidth)
    DX_ACCESSOR(TableIndent, UseTableIndent)
    DX_ACCESSOR(TableLayout, UseTableLayout)
    DX_ACCESSOR(TableLook, UseTableLook)
    DX_ACCESSOR(TableStyleColumnBandSize, UseTableStyleColBandSize)
    DX_ACCESSOR(TableStyleRowBandSize, UseTableStyleRowBandSize)
    DX_ACCESSOR(IsTableOverlap, UseIsTableOverlap)
    DX_ACCESSOR(AvoidDoubleBorders, UseAvoidDoubleBorders)
    DX_ACCESSOR(LeftBorder, UseLeftBorder)
    DX_ACCESSOR(RightBorder, UseRightBorder)
    DX_ACCESSOR(TopBorder, UseTopBorder)
    DX_ACCESSOR(BottomBorder, UseBottomBorder)
    DX_ACCESSOR(InsideHorizontalBorder, UseInsideHorizontalBorder)
    DX_ACCESSOR(InsideVerticalBorder, UseInsideVerticalBorder)
    DX_ACCESSOR(TableFloatingPosition, UseFloatingPosition)
    DX_ACCESSOR(BackgroundColor, UseBackgroundColor)
    DX_ACCESSOR(TableAlignment, UseTableAlignment)
    default:
      // An id that has no flag in the table options is left to the base class.
      TdxPropertiesBase::GetAccessor(AProperty, AAccessor);
  }
#undef DX_ACCESSOR
}

// Replaces the whole mask and leaves the member values alone. During an update the mask goes into
// the deferred record, to be applied with the rest of the batch; otherwise a new options record
// takes effect at once.
void TdxTableProperties::SetUseValue(int32_t AValue) {
  if (IsUpdateLocked()) {
    GetDeferredInfo()->SetValue(AValue);
    return;
  }
  TdxTablePropertiesOptions options(AValue);
  ReplaceInfo(options, BatchUpdateChangeActions());
}

void TdxTableProperties::ResetAllUse() {
  if (IsUpdateLocked()) {
    GetDeferredInfo()->SetValue(0);
    return;
  }
  // The empty mask has a fixed place in the options cache, so no record has to be built or
  // searched for. The values remain stored, but none counts as set any more.
  SetIndexIfChanged(TdxTablePropertiesOptionsCache::EmptyOptionsIndex, BatchUpdateChangeActions());
}

bool TdxTableProperties::AreSame(const TdxTableProperties& AOther) const {
  // Equal records share one cache item, so comparing indexes stands for comparing values. The
  // first test covers the use mask: two tables with identical values but different flags are not
  // the same. Margins and borders are groups of several objects and bring their own comparison.
  return Index() == AOther.Index() && FCellMargins->AreSame(*AOther.FCellMargins) &&
         FCellSpacing->Index() == AOther.FCellSpacing->Index() &&
         FIndent->Index() == AOther.FIndent->Index() &&
         FPreferredWidth->Index() == AOther.FPreferredWidth->Index() &&
         FGeneralSettings->Index() == AOther.FGeneralSettings->Index() &&
         FFloatingPosition->Index() == AOther.FFloatingPosition->Index() &&
         FBorders->AreSame(*AOther.FBorders);
}

namespace {

// By index within one document, by value across documents.
template <typename T>
void CopyMember(TdxUndoableIndexBasedObject<T>& ATarget, const TdxUndoableIndexBasedObject<T>& ASource) {
  // An index has a meaning only in the cache of the document that issued it. Item 5 in one
  // document may be a different width in another, so the record itself is handed over there.
  if (ATarget.DocumentModel() == ASource.DocumentModel())
    ATarget.CopyFrom(ASource);
  else
    ATarget.CopyFrom(ASource.Info());
}

}  // namespace

void TdxTableProperties::CopyFrom(const TdxTableProperties& AProperties) {
  // The document-wide update encloses the update of the properties, so the layout resets asked for
  // by the members are gathered until the copying is done.
  DocumentModel()->RunInUpdate([&] {
    BeginPropertiesUpdate();
    platform::TryFinally(
        [&] {
          // These three groups decide by themselves how to copy. The single width members and the
          // position go through CopyMember, which picks index or value.
          FBorders->CopyFrom(*AProperties.Borders());
          FGeneralSettings->CopyFrom(*AProperties.GeneralSettings());
          FCellMargins->CopyFrom(*AProperties.CellMargins());
          CopyMember<TdxWidthUnitInfo>(*FCellSpacing, *AProperties.CellSpacing());
          CopyMember<TdxWidthUnitInfo>(*FIndent, *AProperties.TableIndent());
          CopyMember<TdxWidthUnitInfo>(*FPreferredWidth, *AProperties.PreferredWidth());
          CopyMember<TdxTableFloatingPositionInfo>(*FFloatingPosition, *AProperties.FloatingPosition());
          // Last, so the flags the member copies set on the way become exactly the source's.
          GetDeferredInfo()->SetValue(AProperties.UseValue());
        },
        [this] { EndPropertiesUpdate(); });
  });
}

// Fills gaps only: a value is taken when its flag is clear here and set in the source. If this
// side sets the layout and the source sets layout and indent, the layout stays and the indent is
// taken. The flags are not copied as a mask at the end, because each assignment marks its own.
void TdxTableProperties::Merge(const TdxTableProperties& AProperties) {
  BeginPropertiesUpdate();
  platform::TryFinally(
      [&] {
        FBorders->Merge(*AProperties.Borders());
        FCellMargins->Merge(*AProperties.CellMargins());
        // The flag is tested, not the value, so an explicitly set spacing of 0 on this side is
        // kept.
        if (!UseCellSpacing() && AProperties.UseCellSpacing())
          CopyMember<TdxWidthUnitInfo>(*FCellSpacing, *AProperties.CellSpacing());
        if (!UseIsTableOverlap() && AProperties.UseIsTableOverlap())
          SetIsTableOverlap(AProperties.IsTableOverlap());
        if (!UsePreferredWidth() && AProperties.UsePreferredWidth())
          CopyMember<TdxWidthUnitInfo>(*FPreferredWidth, *AProperties.PreferredWidth());
        if (!UseTableIndent() && AProperties.UseTableIndent())
          CopyMember<TdxWidthUnitInfo>(*FIndent, *AProperties.TableIndent());
        if (!UseTableLayout() && AProperties.UseTableLayout()) SetTableLayout(AProperties.TableLayout());
        if (!UseTableLook() && AProperties.UseTableLook()) SetTableLook(AProperties.TableLook());
        if (!UseTableStyleColBandSize() && AProperties.UseTableStyleColBandSize())
          SetTableStyleColBandSize(AProperties.TableStyleColBandSize());
        if (!UseTableStyleRowBandSize() && AProperties.UseTableStyleRowBandSize())
          SetTableStyleRowBandSize(AProperties.TableStyleRowBandSize());
        // The position moves as a whole under its single flag; distances and anchors from two
        // sources are never mixed.
        if (!UseFloatingPosition() && AProperties.UseFloatingPosition())
          CopyMember<TdxTableFloatingPositionInfo>(*FFloatingPosition, *AProperties.FloatingPosition());
        if (!UseBackgroundColor() && AProperties.UseBackgroundColor())
          SetBackgroundColor(AProperties.BackgroundColor());
        if (!UseTableAlignment() && AProperties.UseTableAlignment())
          SetTableAlignment(AProperties.TableAlignment());
      },
      [this] { EndPropertiesUpdate(); });
}

// --- Cell and row infos -------------------------------------------------------------------------

namespace {

// The counterpart of LookBits for conditional formatting: ordinals 1 and 3 give 2 | 8 = 10. The
// bound includes WholeTable.
int32_t ConditionalBits(const TdxRichEditConditionalTableStyleFormattingTypes& ATypes) {
  int32_t bits = 0;
  for (int32_t i = 0; i <= static_cast<int32_t>(TdxRichEditConditionalTableStyleFormattingType::WholeTable);
       ++i)
    if (ATypes.Contains(static_cast<TdxRichEditConditionalTableStyleFormattingType>(i))) bits |= 1 << i;
  return bits;
}

}  // namespace

void TdxTableCellGeneralSettingsInfo::CopyFrom(const TdxCloneable& ASource) {
  // Throws std::bad_cast for a record of another type, the row record included, before this record
  // changes.
  const auto& source = dynamic_cast<const TdxTableCellGeneralSettingsInfo&>(ASource);
  FHideCellMark = source.FHideCellMark;
  FNoWrap = source.FNoWrap;
  FFitText = source.FFitText;
  FTextDirection = source.FTextDirection;
  FVerticalAlignment = source.FVerticalAlignment;
  FColumnSpan = source.FColumnSpan;
  FHorizontalMerging = source.FHorizontalMerging;
  FVerticalMerging = source.FVerticalMerging;
  FCellConditionalFormatting = source.FCellConditionalFormatting;
  FBackgroundColor = source.FBackgroundColor;
  FForegroundColor = source.FForegroundColor;
  FShading = source.FShading;
}

bool TdxTableCellGeneralSettingsInfo::Equals(const TdxCloneable& AObj) const {
  const auto* o = dynamic_cast<const TdxTableCellGeneralSettingsInfo*>(&AObj);
  return o != nullptr && FHideCellMark == o->FHideCellMark && FNoWrap == o->FNoWrap &&
         FFitText == o->FFitText && FTextDirection == o->FTextDirection &&
         FVerticalAlignment == o->FVerticalAlignment && FColumnSpan == o->FColumnSpan &&
         FHorizontalMerging == o->FHorizontalMerging && FVerticalMerging == o->FVerticalMerging &&
         FCellConditionalFormatting == o->FCellConditionalFormatting &&
         FBackgroundColor == o->FBackgroundColor && FForegroundColor == o->FForegroundColor &&
         FShading == o->FShading;
}

int32_t TdxTableCellGeneralSettingsInfo::GetHashCode() const {
  // The conditional bits are shifted by 3 to stay clear of the three yes/no flags at 1, 2 and 4.
  // With a span of 1, only FNoWrap set and the other fields zero, the result is 31 ^ 2 = 29.
  const uint32_t hash =
      static_cast<uint32_t>(FColumnSpan) * 31u ^ FBackgroundColor ^ (FForegroundColor * 7u) ^
      (static_cast<uint32_t>(ConditionalBits(FCellConditionalFormatting)) << 3) ^
      (static_cast<uint32_t>(FShading) << 17) ^ (static_cast<uint32_t>(FTextDirection) << 23) ^
      (static_cast<uint32_t>(FVerticalAlignment) << 26) ^ (static_cast<uint32_t>(FHorizontalMerging) << 28) ^
      (static_cast<uint32_t>(FVerticalMerging) << 30) ^ (FHideCellMark ? 1u : 0u) ^ (FNoWrap ? 2u : 0u) ^
      (FFitText ? 4u : 0u);
  return static_cast<int32_t>(hash);
}

void TdxTableRowGeneralSettingsInfo::CopyFrom(const TdxCloneable& ASource) {
  // The same contract as for cells: the types must match, and a new field has to be added here and
  // in Equals together.
  const auto& source = dynamic_cast<const TdxTableRowGeneralSettingsInfo&>(ASource);
  FCantSplit = source.FCantSplit;
  FHideCellMark = source.FHideCellMark;
  FHeader = source.FHeader;
  FGridBefore = source.FGridBefore;
  FGridAfter = source.FGridAfter;
  FTableRowAlignment = source.FTableRowAlignment;
}

bool TdxTableRowGeneralSettingsInfo::Equals(const TdxCloneable& AObj) const {
  const auto* o = dynamic_cast<const TdxTableRowGeneralSettingsInfo*>(&AObj);
  return o != nullptr && FCantSplit == o->FCantSplit && FHideCellMark == o->FHideCellMark &&
         FHeader == o->FHeader && FGridBefore == o->FGridBefore && FGridAfter == o->FGridAfter &&
         FTableRowAlignment == o->FTableRowAlignment;
}

int32_t TdxTableRowGeneralSettingsInfo::GetHashCode() const {
  // The factors differ so that swapped grid counts hash apart: 1 before and 2 after gives 31 ^ 262
  // = 281, while 2 before and 1 after gives 62 ^ 131 = 189.
  const uint32_t hash = static_cast<uint32_t>(FGridBefore) * 31u ^ static_cast<uint32_t>(FGridAfter) * 131u ^
                        (static_cast<uint32_t>(FTableRowAlignment) << 24) ^ (FCantSplit ? 1u << 28 : 0u) ^
                        (FHideCellMark ? 1u << 29 : 0u) ^ (FHeader ? 1u << 30 : 0u);
  return static_cast<int32_t>(hash);
}
