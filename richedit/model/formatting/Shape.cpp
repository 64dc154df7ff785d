/*
 * Implements the value semantics, the caches and the undoable setters of a floating object's
 * shape. A TdxShape setter compares the new value with the current formatting and hands
 * SetPropertyValue a writer that returns the change actions for redrawing and layout. Reset,
 * ResetUse and CopyFrom go through ChangeWholeValue instead and replace the whole formatting in
 * one step. Formattings live in a document-wide cache and a shape refers to its own by index, so
 * two shapes of one document are compared by index alone. After an index change the owner is told
 * through OnShapeChanged.
 */
#include "richedit/model/formatting/Shape.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"

// The reference cast throws std::bad_cast for a source of another type. A field added to the
// record has to be added here and in Equals, or copies lose it and differing records count as
// equal.
void TdxShapeInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxShapeInfo&>(ASource);
  FFillColor = source.FFillColor;
  FOutlineColor = source.FOutlineColor;
  FOutlineWidth = source.FOutlineWidth;
  FRotation = source.FRotation;
  FGeometry = source.FGeometry;
  FStartArrowhead = source.FStartArrowhead;
  FEndArrowhead = source.FEndArrowhead;
  FFlipHorizontal = source.FFlipHorizontal;
  FFlipVertical = source.FFlipVertical;
}

bool TdxShapeInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxShapeInfo*>(&AObj);
  return other != nullptr && FFillColor == other->FFillColor && FOutlineColor == other->FOutlineColor &&
         FOutlineWidth == other->FOutlineWidth && FRotation == other->FRotation &&
         FGeometry == other->FGeometry && FStartArrowhead == other->FStartArrowhead &&
         FEndArrowhead == other->FEndArrowhead && FFlipHorizontal == other->FFlipHorizontal &&
         FFlipVertical == other->FFlipVertical;
}

// Overlapping bits only cost collisions, since Equals compares the fields themselves. A record
// that differs from the default by outline width 2 and geometry Ellipse (2) hashes to (2 << 7) ^
// (2 << 24) = 256 ^ 33554432 = 33554688.
int32_t TdxShapeInfo::GetHashCode() const {
  return static_cast<int32_t>(
      FFillColor ^ (FOutlineColor * 31u) ^ (static_cast<uint32_t>(FOutlineWidth) << 7) ^
      (static_cast<uint32_t>(FRotation) * 0x9E3779B1u) ^ (static_cast<uint32_t>(FGeometry) << 24) ^
      (static_cast<uint32_t>(FStartArrowhead) << 27) ^ (static_cast<uint32_t>(FEndArrowhead) << 20) ^
      (static_cast<uint32_t>(FFlipHorizontal) << 30) ^ (static_cast<uint32_t>(FFlipVertical) << 31));
}

TdxDocumentModelChangeActions CalculateShapeFormattingChangeActions(TdxShapeChangeType AKind) {
  using A = TdxDocumentModelChangeAction;
  if (AKind == TdxShapeChangeType::None) return {};
  // FlipVertical has the highest ordinal, 10, so 11 and above are rejected. A kind added after it
  // needs this bound moved as well.
  if (static_cast<uint8_t>(AKind) > static_cast<uint8_t>(TdxShapeChangeType::FlipVertical))
    TdxRichEditExceptions::RaiseInternalError();
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};
}

TdxShapeInfoCache::TdxShapeInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // Called from this constructor's body because a virtual call made here reaches this class's
  // CreateDefaultItem; from the base constructor it would not.
  AddDefaultItem(AUnitConverter);
}

TdxShapeFormattingCache::TdxShapeFormattingCache(TdxCustomDocumentModel* ADocumentModel,
                                                 TdxDocumentModelUnitConverter* AUnitConverter,
                                                 TdxCustomPieceTable* AMainPieceTable)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel),
      FDefaultShapeInfo(std::make_unique<TdxShapeInfo>()) {
  // Item 0 is the default formatting, with no use flag set and the default info. TdxShape::Reset
  // reads it by that index, so it has to be appended before anything else.
  AppendItem(std::make_unique<TdxShapeFormatting>(AMainPieceTable, TdxShapeOptions::Empty(),
                                                  FDefaultShapeInfo.get(), ADocumentModel));
}

// Without an owner the shape is built on a null piece table, and the overrides below skip the
// owner or fall back to the base class.
TdxShape::TdxShape(IdxShapeContainer* AOwner)
    : TdxRichEditIndexBasedObject(AOwner != nullptr ? AOwner->GetPieceTable() : nullptr), FOwner(AOwner) {}

// Shared path of the single-attribute setters. An equal value is skipped only when its use flag is
// already on, because setting the default explicitly still has to record the flag. Example: after
// SetStartArrowhead(Oval) the shared UseArrowheads flag is on, so SetEndArrowhead(None) on an end
// that is already None returns early.
template <typename TValue>
void TdxShape::SetValue(TdxShapeChangeType AKind, TOption AOption, const TValue& ACurrent,
                        const TValue& AValue, void (TdxShapeFormatting::*ASet)(TValue)) {
  if (ACurrent == AValue && UseVal(AOption)) return;
  SetPropertyValue(
      [AKind, ASet](TdxShapeFormatting& AFormatting, const TValue& ANewValue) {
        (AFormatting.*ASet)(ANewValue);
        return CalculateShapeFormattingChangeActions(AKind);
      },
      AValue);
}

void TdxShape::SetFillColor(TdxAlphaColor AValue) {
  SetValue<TdxAlphaColor>(TdxShapeChangeType::FillColor, TOption::UseFillColor, FillColor(), AValue,
                          &TdxShapeFormatting::SetFillColor);
}

void TdxShape::SetOutlineColor(TdxAlphaColor AValue) {
  SetValue<TdxAlphaColor>(TdxShapeChangeType::OutlineColor, TOption::UseOutlineColor, OutlineColor(), AValue,
                          &TdxShapeFormatting::SetOutlineColor);
}

void TdxShape::SetOutlineWidth(int32_t AValue) {
  SetValue<int32_t>(TdxShapeChangeType::OutlineWidth, TOption::UseOutlineWidth, OutlineWidth(), AValue,
                    &TdxShapeFormatting::SetOutlineWidth);
}

void TdxShape::SetRotation(int32_t AValue) {
  SetValue<int32_t>(TdxShapeChangeType::Rotation, TOption::UseRotation, Rotation(), AValue,
                    &TdxShapeFormatting::SetRotation);
}

void TdxShape::SetGeometry(TdxShapeGeometryType AValue) {
  SetValue<TdxShapeGeometryType>(TdxShapeChangeType::Geometry, TOption::UseGeometry, Geometry(), AValue,
                                 &TdxShapeFormatting::SetGeometry);
}

void TdxShape::SetStartArrowhead(TdxShapeArrowheadType AValue) {
  SetValue<TdxShapeArrowheadType>(TdxShapeChangeType::StartArrowhead, TOption::UseArrowheads,
                                  StartArrowhead(), AValue, &TdxShapeFormatting::SetStartArrowhead);
}

void TdxShape::SetEndArrowhead(TdxShapeArrowheadType AValue) {
  SetValue<TdxShapeArrowheadType>(TdxShapeChangeType::EndArrowhead, TOption::UseArrowheads, EndArrowhead(),
                                  AValue, &TdxShapeFormatting::SetEndArrowhead);
}

void TdxShape::SetFlipHorizontal(bool AValue) {
  SetValue<bool>(TdxShapeChangeType::FlipHorizontal, TOption::UseFlips, FlipHorizontal(), AValue,
                 &TdxShapeFormatting::SetFlipHorizontal);
}

void TdxShape::SetFlipVertical(bool AValue) {
  SetValue<bool>(TdxShapeChangeType::FlipVertical, TOption::UseFlips, FlipVertical(), AValue,
                 &TdxShapeFormatting::SetFlipVertical);
}

// Runs AChange on a modifiable formatting and stores the result as one replacement, so that
// several attributes and flags change together.
template <typename TChange>
void TdxShape::ChangeWholeValue(TChange AChange) {
  // Declared out here because the formatting being edited may belong to it; it must live until
  // ReplaceInfo has taken the value.
  std::unique_ptr<TdxShapeFormatting> owned;
  TdxShapeFormatting* value = GetInfoForModification(owned);
  AChange(*value);
  ReplaceInfo(*value, BatchUpdateChangeActions());
}

void TdxShape::Reset() { CopyFrom(GetCache(DocumentModel()).GetItem(0)); }

void TdxShape::ResetUse(uint8_t AOptions) {
  ChangeWholeValue([AOptions](TdxShapeFormatting& AValue) { AValue.MutableOptions().ResetUse(AOptions); });
}

void TdxShape::CopyFrom(const TdxShapeFormatting& AFormatting) {
  ChangeWholeValue([&AFormatting](TdxShapeFormatting& AValue) {
    AValue.CopyFrom(*AFormatting.Info(), AFormatting.Options());
  });
}

// An index has meaning only within one document's cache, so shapes of different documents are
// compared by content.
bool TdxShape::Equals(const TdxShape& AOther) const {
  if (DocumentModel() == AOther.DocumentModel()) return Index() == AOther.Index();
  return Info().Equals(AOther.Info());
}

// The owner supplies the history item when there is one; an unowned shape uses the base class's.
std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxShape::CreateIndexChangedHistoryItem() {
  if (FOwner == nullptr) return TdxRichEditIndexBasedObject::CreateIndexChangedHistoryItem();
  return FOwner->CreateShapeChangedHistoryItem();
}

TdxUniqueItemsCache<TdxShapeFormatting>& TdxShape::GetCache(TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).ShapeFormattingCache();
}

void TdxShape::OnAfterSetIndex() {
  if (FOwner != nullptr) FOwner->OnShapeChanged();
}

// Any single change requests the same actions, so a batch asks for no more work than one setter.
TdxDocumentModelChangeActions TdxShape::GetBatchUpdateChangeActions() const {
  return CalculateShapeFormattingChangeActions(TdxShapeChangeType::BatchUpdate);
}
