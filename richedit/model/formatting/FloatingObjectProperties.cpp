/*
 * Stores the layout settings of a floating object as shared, cached formattings, each a set of
 * values plus flags that tell which of them are in use. A setter of the properties object compares
 * the new value with the current one and, if there is something to change, has a formatting
 * modified and reports which parts of the layout that invalidates. The object itself refers to its
 * formatting by an index into the document's cache. Its container, when there is one, supplies the
 * history item for an index change and is notified after the index is set.
 */
#include "richedit/model/formatting/FloatingObjectProperties.h"

#include <array>

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Computed in unsigned arithmetic so that overflow wraps instead of being undefined.
int32_t Mix(int32_t AHash, int32_t AValue) {
  return static_cast<int32_t>(static_cast<uint32_t>(AHash) * 31u + static_cast<uint32_t>(AValue));
}

}  // namespace

// Info

void TdxFloatingObjectInfo::CopyFrom(const TdxCloneable& ASource) {
  // A source of another type makes the reference cast throw std::bad_cast, whereas Equals answers
  // false for it.
  FValues = dynamic_cast<const TdxFloatingObjectInfo&>(ASource).FValues;
}

bool TdxFloatingObjectInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxFloatingObjectInfo*>(&AObj);
  return other != nullptr && FValues == other->FValues;
}

// Must stay in step with Equals: infos that compare equal have to give the same hash, so only the
// compared values go in.
int32_t TdxFloatingObjectInfo::GetHashCode() const {
  const TValues& v = FValues;
  // The booleans take bits 0 to 6, so AllowOverlap with Locked gives 1 + 8 = 9. The enumerations
  // follow from bit 8 at intervals of three bits.
  int32_t flags = (v.AllowOverlap ? 1 : 0) | (v.Hidden ? 2 : 0) | (v.LayoutInTableCell ? 4 : 0) |
                  (v.Locked ? 8 : 0) | (v.LockAspectRatio ? 16 : 0) | (v.IsBehindDoc ? 32 : 0) |
                  (v.PseudoInline ? 64 : 0);
  flags |= (static_cast<int32_t>(v.TextWrapType) << 8) | (static_cast<int32_t>(v.TextWrapSide) << 11) |
           (static_cast<int32_t>(v.HorizontalPositionType) << 14) |
           (static_cast<int32_t>(v.HorizontalPositionAlignment) << 17) |
           (static_cast<int32_t>(v.VerticalPositionType) << 20) |
           (static_cast<int32_t>(v.VerticalPositionAlignment) << 23);
  int32_t hash = flags;
  // Order counts in the mix: distances 1 and 2 add 1 * 31 + 2 = 33 to the scaled hash, while 2 and
  // 1 add 63.
  for (int32_t value :
       {v.LeftDistance, v.RightDistance, v.TopDistance, v.BottomDistance, v.ZOrder, v.ActualSize.cx,
        v.ActualSize.cy, v.RelativeWidth.FWidth, static_cast<int32_t>(v.RelativeWidth.FFrom),
        v.RelativeHeight.FHeight, static_cast<int32_t>(v.RelativeHeight.FFrom), v.Offset.X, v.Offset.Y,
        v.PercentOffset.X, v.PercentOffset.Y})
    hash = Mix(hash, value);
  return hash;
}

TdxDocumentModelChangeActions CalculateFloatingObjectFormattingChangeActions(
    TdxFloatingObjectChangeType AKind) {
  using A = TdxDocumentModelChangeAction;
  const TdxDocumentModelChangeActions layout{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                             A::ResetSelectionLayout, A::ResetRuler};
  switch (AKind) {
    case TdxFloatingObjectChangeType::None:
      return {};
    // The two locks leave the layout as it is, so only the content change is raised.
    case TdxFloatingObjectChangeType::Locked:
    case TdxFloatingObjectChangeType::LockAspectRatio:
      return {A::RaiseContentChanged};
    default:
      // The bound is the ordinal of RelativeHeight; a kind declared after it raises the error
      // until the bound is moved.
      if (static_cast<uint8_t>(AKind) > static_cast<uint8_t>(TdxFloatingObjectChangeType::RelativeHeight))
        TdxRichEditExceptions::RaiseInternalError();
      return layout;
  }
}

TdxFloatingObjectInfoCache::TdxFloatingObjectInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

// Formatting

void TdxFloatingObjectFormatting::SetActualSize(TSize AValue) {
  // An equal size is still written when its flag is off, because that marks the size as explicitly
  // set.
  if (Info()->ActualSize() == AValue && Options().GetValue(TOption::UseActualSize)) return;
  SetValueCore(TOption::UseActualSize, AValue, &TdxFloatingObjectInfo::ActualSize,
               &TdxFloatingObjectInfo::SetActualSize);
  // An absolute size takes over from a relative one: the relative flags go off, while the relative
  // values are not touched here.
  MutableOptions().SetValue(TOption::UseRelativeWidth, false);
  MutableOptions().SetValue(TOption::UseRelativeHeight, false);
}

TdxFloatingObjectFormattingCache::TdxFloatingObjectFormattingCache(
    TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
    TdxCustomPieceTable* AMainPieceTable)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel),
      FDefaultFloatingObjectInfo(std::make_unique<TdxFloatingObjectInfo>()) {
  // The first item has no option in use and stands on the default info that the cache owns. Reset
  // depends on finding it at index 0.
  AppendItem(std::make_unique<TdxFloatingObjectFormatting>(AMainPieceTable, TdxFloatingObjectOptions::Empty(),
                                                           FDefaultFloatingObjectInfo.get(), ADocumentModel));
}

// Properties

TdxFloatingObjectProperties::TdxFloatingObjectProperties(IdxFloatingObjectPropertiesContainer* AContainer)
    : TdxRichEditIndexBasedObject(AContainer != nullptr ? AContainer->GetPieceTable() : nullptr),
      FContainer(AContainer) {}

// The common path of the setters. ACurrent is what the object reports now, and ASet is the
// formatting's setter that writes the value together with its use flag.
template <typename TValue>
void TdxFloatingObjectProperties::SetValue(TdxFloatingObjectChangeType AKind, TOption AOption,
                                           const TValue& ACurrent, const TValue& AValue,
                                           void (TdxFloatingObjectFormatting::*ASet)(TValue)) {
  // For these two kinds an equal value is enough to skip the change. For the others the use flag
  // must be on as well: setting LeftDistance to the value it already reports goes through while
  // UseLeftDistance is off.
  const bool ignoresUse =
      AKind == TdxFloatingObjectChangeType::ZOrder || AKind == TdxFloatingObjectChangeType::IsBehindDoc;
  if (ACurrent == AValue && (ignoresUse || UseVal(AOption))) return;
  SetPropertyValue(
      [AKind, ASet](TdxFloatingObjectFormatting& AFormatting, const TValue& ANewValue) {
        (AFormatting.*ASet)(ANewValue);
        return CalculateFloatingObjectFormattingChangeActions(AKind);
      },
      AValue);
}

// One name selects the change kind, the use option, the info's getter and the formatting's setter,
// so a new property needs all four under the same name.
#define DX_FLOATING_SETTER(Type, Name)                                                           \
  void TdxFloatingObjectProperties::Set##Name(Type AValue) {                                     \
    SetValue<Type>(TdxFloatingObjectChangeType::Name, TOption::Use##Name, Info().Name(), AValue, \
                   &TdxFloatingObjectFormatting::Set##Name);                                     \
  }
DX_FLOATING_SETTER(bool, AllowOverlap)
DX_FLOATING_SETTER(bool, Hidden)
DX_FLOATING_SETTER(bool, LayoutInTableCell)
DX_FLOATING_SETTER(bool, Locked)
DX_FLOATING_SETTER(bool, LockAspectRatio)
DX_FLOATING_SETTER(int32_t, LeftDistance)
DX_FLOATING_SETTER(int32_t, RightDistance)
DX_FLOATING_SETTER(int32_t, TopDistance)
DX_FLOATING_SETTER(int32_t, BottomDistance)
DX_FLOATING_SETTER(int32_t, ZOrder)
DX_FLOATING_SETTER(TSize, ActualSize)
DX_FLOATING_SETTER(TdxFloatingObjectRelativeWidth, RelativeWidth)
DX_FLOATING_SETTER(TdxFloatingObjectRelativeHeight, RelativeHeight)
DX_FLOATING_SETTER(TdxFloatingObjectTextWrapType, TextWrapType)
DX_FLOATING_SETTER(TdxFloatingObjectTextWrapSide, TextWrapSide)
DX_FLOATING_SETTER(TdxRichEditShapeRelativeHorizontalPosition, HorizontalPositionType)
DX_FLOATING_SETTER(TdxRichEditShapeHorizontalAlignment, HorizontalPositionAlignment)
DX_FLOATING_SETTER(TdxRichEditShapeRelativeVerticalPosition, VerticalPositionType)
DX_FLOATING_SETTER(TdxRichEditShapeVerticalAlignment, VerticalPositionAlignment)
DX_FLOATING_SETTER(TPoint, Offset)
DX_FLOATING_SETTER(TPoint, PercentOffset)
DX_FLOATING_SETTER(bool, IsBehindDoc)
DX_FLOATING_SETTER(bool, PseudoInline)
#undef DX_FLOATING_SETTER

void TdxFloatingObjectProperties::SetActualWidth(int32_t AValue) {
  // Width and height share one value and one flag, so the height is carried over: 100 by 50 with a
  // new width of 120 is stored as 120 by 50. The write goes through SetActualSize, which also ends
  // the use of relative sizes.
  if (AValue == ActualWidth() && UseActualSize()) return;
  SetActualSize(TSize{AValue, ActualHeight()});
}

void TdxFloatingObjectProperties::SetActualHeight(int32_t AValue) {
  if (AValue == ActualHeight() && UseActualSize()) return;
  SetActualSize(TSize{ActualWidth(), AValue});
}

void TdxFloatingObjectProperties::SetOffsetX(int32_t AValue) {
  // Here too the other coordinate is kept, and the flag covers both. Setting X and then Y makes
  // two changes, while SetOffset makes one.
  if (AValue == OffsetX() && UseOffset()) return;
  SetOffset(TPoint{AValue, OffsetY()});
}

void TdxFloatingObjectProperties::SetOffsetY(int32_t AValue) {
  if (AValue == OffsetY() && UseOffset()) return;
  SetOffset(TPoint{OffsetX(), AValue});
}

void TdxFloatingObjectProperties::SetPercentOffsetX(int32_t AValue) {
  if (AValue == PercentOffsetX() && UsePercentOffset()) return;
  SetPercentOffset(TPoint{AValue, PercentOffsetY()});
}

void TdxFloatingObjectProperties::SetPercentOffsetY(int32_t AValue) {
  if (AValue == PercentOffsetY() && UsePercentOffset()) return;
  SetPercentOffset(TPoint{PercentOffsetX(), AValue});
}

namespace {

// With the other wrap types, None among them, no text stands at either side, whatever the wrap
// side says.
bool WrapsBeside(TdxFloatingObjectTextWrapType AType) {
  return AType == TdxFloatingObjectTextWrapType::Square || AType == TdxFloatingObjectTextWrapType::Through ||
         AType == TdxFloatingObjectTextWrapType::Tight;
}

}  // namespace

// With the side Largest both this and CanPutTextAtRight are true, and PutTextAtLargestSide tells
// that just one of the two is meant; with Left, only this one is true.
bool TdxFloatingObjectProperties::CanPutTextAtLeft() const {
  return WrapsBeside(TextWrapType()) && TextWrapSide() != TdxFloatingObjectTextWrapSide::Right;
}

bool TdxFloatingObjectProperties::CanPutTextAtRight() const {
  return WrapsBeside(TextWrapType()) && TextWrapSide() != TdxFloatingObjectTextWrapSide::Left;
}

bool TdxFloatingObjectProperties::PutTextAtLargestSide() const {
  return WrapsBeside(TextWrapType()) && TextWrapSide() == TdxFloatingObjectTextWrapSide::Largest;
}

void TdxFloatingObjectProperties::Reset() {
  // Item 0 has empty options, so the reset clears the use flags along with the values.
  const TdxFloatingObjectFormatting& empty = GetCache(DocumentModel()).GetItem(0);
  CopyFrom(empty);
}

void TdxFloatingObjectProperties::CopyFrom(const TdxFloatingObjectFormatting& AFormatting) {
  // The pointer returned below may refer to the object held here, so this must live until
  // ReplaceInfo is done.
  std::unique_ptr<TdxFloatingObjectFormatting> owned;
  TdxFloatingObjectFormatting* value = GetInfoForModification(owned);
  value->CopyFrom(*AFormatting.Info(), AFormatting.Options());
  ReplaceInfo(*value, BatchUpdateChangeActions());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxFloatingObjectProperties::CreateIndexChangedHistoryItem() {
  // The container knows where the properties belong in the document, so its item is preferred; the
  // base's item serves properties without a container.
  if (FContainer == nullptr) return TdxRichEditIndexBasedObject::CreateIndexChangedHistoryItem();
  return FContainer->CreateFloatingObjectPropertiesChangedHistoryItem();
}

TdxUniqueItemsCache<TdxFloatingObjectFormatting>& TdxFloatingObjectProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).FloatingObjectFormattingCache();
}

void TdxFloatingObjectProperties::OnAfterSetIndex() {
  if (FContainer != nullptr) FContainer->OnFloatingObjectPropertiesChanged();
}

TdxDocumentModelChangeActions TdxFloatingObjectProperties::GetBatchUpdateChangeActions() const {
  // BatchUpdate gets the full layout actions, so even a batch that changed only Locked lays the
  // object out again.
  return CalculateFloatingObjectFormattingChangeActions(TdxFloatingObjectChangeType::BatchUpdate);
}

void TdxFloatingObjectProperties::ChangeIndexCore(int32_t ANewIndex,
                                                  const TdxDocumentModelChangeActions& AChangeActions) {
  // With history disabled the index is set directly: the base's recording is bypassed and
  // AChangeActions is not applied.
  if (FDisableHistory) {
    SetIndexInitial(ANewIndex);
    return;
  }
  TdxRichEditIndexBasedObject::ChangeIndexCore(ANewIndex, AChangeActions);
}
