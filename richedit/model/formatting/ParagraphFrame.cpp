/*
 * Keeps the frame settings of paragraphs and paragraph styles and works out which settings finally
 * apply. Each property has a bit number, and that number is the common key for reading, writing,
 * comparing and merging, next to a use bit that tells whether the property was set.
 * TdxFrameProperties changes a value taken from the document's cache and records an index change
 * for undo, while TdxMergedFrameProperties is a working copy that collects settings from several
 * levels. Merging runs from the nearest level outwards, paragraph, style, then parent styles, and
 * the first level that sets a property wins.
 */
#include "richedit/model/formatting/ParagraphFrame.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

using TdxFrameMask = TdxParagraphFrameFormattingOptions::TMask;

// Info

TdxParagraphFrameFormattingInfo::TdxParagraphFrameFormattingInfo() {
  // IsParagraphFrame counts both of these position types as no frame, so a new info is not taken
  // for a frame because of them.
  SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType::Column);
  SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Margin);
}

std::unique_ptr<TdxParagraphFrameFormattingInfo> TdxParagraphFrameFormattingInfo::CreateDefault() {
  auto info = std::make_unique<TdxParagraphFrameFormattingInfo>();
  // Together with the position types from the constructor, these four values are ones that
  // IsParagraphFrame reads as no frame, as long as width, X and Y are zero.
  info->SetTextWrapType(TdxParagraphFrameTextWrapType::Auto);
  info->SetHorizontalRule(TdxParagraphFrameHorizontalRule::Auto);
  info->SetHorizontalPositionAlignment(TdxParagraphFrameHorizontalPositionAlignment::Left);
  info->SetVerticalPositionAlignment(TdxParagraphFrameVerticalPositionAlignment::Inline);
  return info;
}

void TdxParagraphFrameFormattingInfo::CopyFrom(const TdxCloneable& ASource) {
  // The cast to a reference throws std::bad_cast for any other type, before a field has changed.
  const auto& source = dynamic_cast<const TdxParagraphFrameFormattingInfo&>(ASource);
  // This one word carries the enumerations, the drop cap and the anchor lock, so they need no
  // lines of their own.
  FPackedValues = source.FPackedValues;
  FVerticalPosition = source.FVerticalPosition;
  FHorizontalPosition = source.FHorizontalPosition;
  FHorizontalPadding = source.FHorizontalPadding;
  FVerticalPadding = source.FVerticalPadding;
  FHeight = source.FHeight;
  FWidth = source.FWidth;
  FX = source.FX;
  FY = source.FY;
  FDropCapVerticalHeightInLines = source.FDropCapVerticalHeightInLines;
}

bool TdxParagraphFrameFormattingInfo::Equals(const TdxCloneable& AObj) const {
  if (this == &AObj) return true;
  // Another type makes the pointer cast give null and the answer false, where CopyFrom would
  // throw. The fields compared are the same ten that CopyFrom copies; a new field belongs in both.
  const auto* other = dynamic_cast<const TdxParagraphFrameFormattingInfo*>(&AObj);
  return other != nullptr && FPackedValues == other->FPackedValues &&
         FVerticalPosition == other->FVerticalPosition && FHorizontalPosition == other->FHorizontalPosition &&
         FHorizontalPadding == other->FHorizontalPadding && FVerticalPadding == other->FVerticalPadding &&
         FHeight == other->FHeight && FWidth == other->FWidth && FX == other->FX && FY == other->FY &&
         FDropCapVerticalHeightInLines == other->FDropCapVerticalHeightInLines;
}

int32_t TdxParagraphFrameFormattingInfo::GetHashCode() const {
  // Equal numbers in two fields cancel out in the exclusive or: a width and height of 100 each add
  // nothing. Different infos may thus share a hash, and Equals has to decide.
  return static_cast<int32_t>(FPackedValues) ^ FVerticalPosition ^ FHorizontalPosition ^ FHorizontalPadding ^
         FVerticalPadding ^ FHeight ^ FWidth ^ FX ^ FY ^ FDropCapVerticalHeightInLines;
}

int32_t TdxParagraphFrameFormattingInfo::GetByBit(int32_t ABit) const {
  // Gives every property as an integer, enumerations as their ordinals, so that merging and
  // diffing can loop over bit numbers without knowing the types.
  switch (static_cast<TdxFrameMask>(ABit)) {
    case TdxFrameMask::UseHorizontalPosition:
      return FHorizontalPosition;
    case TdxFrameMask::UseVerticalPosition:
      return FVerticalPosition;
    case TdxFrameMask::UseHorizontalPadding:
      return FHorizontalPadding;
    case TdxFrameMask::UseVerticalPadding:
      return FVerticalPadding;
    case TdxFrameMask::UseHorizontalRule:
      return static_cast<int32_t>(HorizontalRule());
    case TdxFrameMask::UseTextWrapType:
      return static_cast<int32_t>(TextWrapType());
    case TdxFrameMask::UseX:
      return FX;
    case TdxFrameMask::UseY:
      return FY;
    case TdxFrameMask::UseWidth:
      return FWidth;
    case TdxFrameMask::UseHeight:
      return FHeight;
    case TdxFrameMask::UseHorizontalPositionAlignment:
      return static_cast<int32_t>(HorizontalPositionAlignment());
    case TdxFrameMask::UseVerticalPositionAlignment:
      return static_cast<int32_t>(VerticalPositionAlignment());
    case TdxFrameMask::UseHorizontalPositionType:
      return static_cast<int32_t>(HorizontalPositionType());
    case TdxFrameMask::UseVerticalPositionType:
      return static_cast<int32_t>(VerticalPositionType());
    case TdxFrameMask::UseDropCap:
      return static_cast<int32_t>(DropCap());
    case TdxFrameMask::UseDropCapVerticalHeightInLines:
      return FDropCapVerticalHeightInLines;
    case TdxFrameMask::UseLockFrameAnchorToParagraph:
      return LockFrameAnchorToParagraph() ? 1 : 0;
  }
  // Reached for a number that names no property; raising keeps a wrong bit from passing as a value
  // of 0.
  TdxRichEditExceptions::RaiseInternalError();
}

void TdxParagraphFrameFormattingInfo::SetByBit(int32_t ABit, int32_t AValue) {
  // Enumerations keep the bits of their field only.
  const auto bits = static_cast<uint32_t>(AValue);
  // Must stay the mirror of GetByBit: a property handled in just one of them would raise or be
  // lost when MergeCore copies it.
  switch (static_cast<TdxFrameMask>(ABit)) {
    case TdxFrameMask::UseHorizontalPosition:
      FHorizontalPosition = AValue;
      return;
    case TdxFrameMask::UseVerticalPosition:
      FVerticalPosition = AValue;
      return;
    case TdxFrameMask::UseHorizontalPadding:
      FHorizontalPadding = AValue;
      return;
    case TdxFrameMask::UseVerticalPadding:
      FVerticalPadding = AValue;
      return;
    case TdxFrameMask::UseHorizontalRule:
      // The arguments are the first bit and the width in bits. The fields lie end to end: rule
      // 0-1, wrap type 2-4, horizontal type 5-6, vertical type 7-8, horizontal alignment 9-11,
      // vertical alignment 12-15, drop cap 16-17, anchor lock 18. A 5 written to a two-bit field
      // is kept as 1.
      SetBits(0, 2, bits);
      return;
    case TdxFrameMask::UseTextWrapType:
      SetBits(2, 3, bits);
      return;
    case TdxFrameMask::UseX:
      FX = AValue;
      return;
    case TdxFrameMask::UseY:
      FY = AValue;
      return;
    case TdxFrameMask::UseWidth:
      FWidth = AValue;
      return;
    case TdxFrameMask::UseHeight:
      FHeight = AValue;
      return;
    case TdxFrameMask::UseHorizontalPositionAlignment:
      SetBits(9, 3, bits);
      return;
    case TdxFrameMask::UseVerticalPositionAlignment:
      SetBits(12, 4, bits);
      return;
    case TdxFrameMask::UseHorizontalPositionType:
      SetBits(5, 2, bits);
      return;
    case TdxFrameMask::UseVerticalPositionType:
      SetBits(7, 2, bits);
      return;
    case TdxFrameMask::UseDropCap:
      SetBits(16, 2, bits);
      return;
    case TdxFrameMask::UseDropCapVerticalHeightInLines:
      FDropCapVerticalHeightInLines = AValue;
      return;
    case TdxFrameMask::UseLockFrameAnchorToParagraph:
      // Any value but zero means locked. Storing the low bit alone would turn a 2 into unlocked.
      SetBits(18, 1, AValue != 0 ? 1u : 0u);
      return;
  }
  TdxRichEditExceptions::RaiseInternalError();
}

// Formatting base

bool TdxParagraphFrameFormattingBase::IsChangeAllowed() const {
  const TdxCustomDocumentModel* documentModel = DocumentModel();
  // A value without a document, or a document without capability options, has nothing to forbid
  // the change, so it is allowed.
  if (documentModel == nullptr || documentModel->DocumentCapabilities() == nullptr) return true;
  return documentModel->DocumentCapabilities()->ParagraphFormattingAllowed();
}

void TdxParagraphFrameFormattingBase::SetByBit(int32_t ABit, int32_t AValue) {
  // An equal value is still written when its use bit is clear, because setting the bit turns a
  // value that merely happens to match into one that overrides the style. An unknown bit raises in
  // GetByBit here, before anything changes.
  if (Info()->GetByBit(ABit) == AValue && Options().GetValue(ABit)) return;
  // A refused change returns quietly; a caller that needs to know must check for itself.
  if (!IsChangeAllowed()) return;
  MutableInfo()->SetByBit(ABit, AValue);
  MutableOptions().SetValue(ABit, true);
}

// Caches

TdxParagraphFrameFormattingInfoCache::TdxParagraphFrameFormattingInfoCache(
    TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // The order of these two calls fixes the indexes of the items, so neither may move.
  AddDefaultItem(AUnitConverter);
  AppendItem(TdxParagraphFrameFormattingInfo::CreateDefault());
}

TdxParagraphFrameFormattingCache::TdxParagraphFrameFormattingCache(
    TdxCustomDocumentModel* ADocumentModel, TdxDocumentModelUnitConverter* AUnitConverter,
    TdxCustomPieceTable* AMainPieceTable)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel),
      FEmptyParagraphFrameFormattingInfo(std::make_unique<TdxParagraphFrameFormattingInfo>()),
      FDefaultParagraphFrameFormattingInfo(TdxParagraphFrameFormattingInfo::CreateDefault()) {
  // The member initializers have already run, so the pointer is valid. All three items below start
  // from this one info.
  const TdxParagraphFrameFormattingInfo* info = FDefaultParagraphFrameFormattingInfo.get();
  // The first item has no use bits and so overrides nothing. The order of the three calls fixes
  // their indexes, on which EmptyFrameIndex and DefaultFrameIndex depend.
  AppendItem(std::make_unique<TdxParagraphFrameFormattingBase>(
      AMainPieceTable, TdxParagraphFrameFormattingOptions::EmptyOptions(), info, ADocumentModel));
  AppendItem(std::make_unique<TdxParagraphFrameFormattingBase>(
      AMainPieceTable, TdxParagraphFrameFormattingOptions::AllOptions(), info, ADocumentModel));
  // Equal in content to the item before it, so the two differ by index alone. They have to be
  // appended, as a search by value would find the earlier one.
  AppendItem(std::make_unique<TdxParagraphFrameFormattingBase>(
      AMainPieceTable, TdxParagraphFrameFormattingOptions::AllOptions(), info, ADocumentModel));
}

// Property object

TdxFrameProperties::TdxFrameProperties(IdxParagraphPropertiesContainer* AOwner)
    : TdxRichEditIndexBasedObject(AOwner != nullptr ? AOwner->PieceTable() : nullptr), FOwner(AOwner) {}

void TdxFrameProperties::SetByBit(int32_t ABit, int32_t AValue) {
  // Leaves before SetPropertyValue when nothing would change. As in the formatting base, a
  // matching value with a clear use bit goes on, so that the property becomes one set here.
  if (FrameInfo().GetByBit(ABit) == AValue && FrameOptions().GetValue(ABit)) return;
  SetPropertyValue(
      [ABit](TdxParagraphFrameFormattingBase& AFormatting, int32_t ANewValue) {
        AFormatting.SetByBit(ABit, ANewValue);
        // Every frame change kind (the bit plus one) lays the paragraph out again.
        using A = TdxDocumentModelChangeAction;
        return TdxDocumentModelChangeActions{A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout,
                                             A::ResetSelectionLayout, A::ResetRuler};
      },
      AValue);
}

template <typename TChange>
void TdxFrameProperties::ChangeWholeValue(TChange AChange) {
  // Declared out here so that a value created for the change lives until ReplaceInfo has finished;
  // the pointer below may refer to it.
  std::unique_ptr<TdxParagraphFrameFormattingBase> owned;
  TdxParagraphFrameFormattingBase* value = GetInfoForModification(owned);
  // AChange may edit many properties, yet they end in a single replacement with the full set of
  // change actions.
  AChange(*value);
  ReplaceInfo(*value, BatchUpdateChangeActions());
}

void TdxFrameProperties::Reset() {
  // The reference into the cache is read inside the change function, before ReplaceInfo runs, and
  // not used after it.
  const TdxParagraphFrameFormattingBase& empty =
      GetCache(DocumentModel()).GetItem(TdxParagraphFrameFormattingCache::EmptyFrameIndex);
  ChangeWholeValue(
      [&empty](TdxParagraphFrameFormattingBase& AValue) { AValue.CopyFrom(*empty.Info(), empty.Options()); });
}

void TdxFrameProperties::ResetUse(TdxParagraphFrameFormattingOptions::TMasks AMasks) {
  // Clears use bits and leaves the stored numbers alone. With use bits 1011 and a mask of 0010,
  // 1001 remains.
  ChangeWholeValue(
      [AMasks](TdxParagraphFrameFormattingBase& AValue) { AValue.SetUseValue(AValue.UseValue() & ~AMasks); });
}

void TdxFrameProperties::ResetAllUse() {
  // Unlike Reset, this keeps the values in the info and just stops them from overriding anything.
  ChangeWholeValue([](TdxParagraphFrameFormattingBase& AValue) { AValue.SetUseValue(0); });
}

void TdxFrameProperties::MakeDefault() {
  // Moves straight to the shared default item without editing a value. That index has a meaning of
  // its own: a paragraph that holds it reports no frame, even when its style has one.
  ChangeIndexCore(TdxParagraphFrameFormattingCache::DefaultFrameIndex, BatchUpdateChangeActions());
}

void TdxFrameProperties::CopyFrom(const TdxMergedFrameProperties& AProperties) {
  // Replaces values and use bits alike, so a property missing from AProperties is no longer in use
  // afterwards.
  ChangeWholeValue([&AProperties](TdxParagraphFrameFormattingBase& AValue) {
    AValue.CopyFrom(AProperties.Info(), AProperties.Options());
  });
}

void TdxFrameProperties::Merge(const TdxFrameProperties& AProperties) {
  // Works on a copy and writes it back as one change. Properties already set here win: with width
  // 100 here, and width 200 and X 50 in AProperties, the result is width 100 and X 50.
  TdxMergedFrameProperties merged(*this);
  merged.Merge(&AProperties);
  CopyFrom(merged);
}

bool TdxFrameProperties::CanMerge(const TdxFrameProperties& AProperties) const {
  return CanMergeFrames(FrameInfo(), FrameOptions(), AProperties.FrameInfo(), AProperties.FrameOptions());
}

bool TdxFrameProperties::Equals(const TdxFrameProperties* AOther) const {
  if (AOther == nullptr) return false;
  // An index has meaning just within the cache of its own document, so frames from two documents
  // are compared by content instead.
  if (DocumentModel() == AOther->DocumentModel()) return Index() == AOther->Index();
  return Info().Equals(AOther->Info());
}

void TdxFrameProperties::ApplyPropertiesDiff(TdxFrameProperties& ATarget,
                                             const TdxParagraphFrameFormattingInfo& ATargetMergedInfo,
                                             const TdxParagraphFrameFormattingInfo& ASourceMergedInfo) {
  // The order in which the properties are compared and written.
  static constexpr TdxFrameMask Order[] = {TdxFrameMask::UseHorizontalPosition,
                                           TdxFrameMask::UseVerticalPosition,
                                           TdxFrameMask::UseHorizontalPadding,
                                           TdxFrameMask::UseVerticalPadding,
                                           TdxFrameMask::UseHorizontalRule,
                                           TdxFrameMask::UseTextWrapType,
                                           TdxFrameMask::UseX,
                                           TdxFrameMask::UseY,
                                           TdxFrameMask::UseWidth,
                                           TdxFrameMask::UseHeight,
                                           TdxFrameMask::UseHorizontalPositionAlignment,
                                           TdxFrameMask::UseVerticalPositionAlignment,
                                           TdxFrameMask::UseHorizontalPositionType,
                                           TdxFrameMask::UseVerticalPositionType,
                                           TdxFrameMask::UseDropCap,
                                           TdxFrameMask::UseDropCapVerticalHeightInLines,
                                           TdxFrameMask::UseLockFrameAnchorToParagraph};
  // Compares the effective values of both sides and writes only the differences. If the source
  // width is 200 and the target's is 100, the target gets 200 of its own; if X is equal on both
  // sides it is not written, and the target goes on inheriting it. The use bits of the source play
  // no part.
  for (TdxFrameMask mask : Order) {
    const int32_t bit = static_cast<int32_t>(mask);
    const int32_t value = ASourceMergedInfo.GetByBit(bit);
    if (value != ATargetMergedInfo.GetByBit(bit)) ATarget.SetByBit(bit, value);
  }
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxFrameProperties::CreateIndexChangedHistoryItem() {
  // A paragraph object can be replaced between undo steps, so its frame is found by index.
  if (auto* paragraph = dynamic_cast<TdxSimpleParagraph*>(FOwner))
    return std::make_unique<TdxParagraphFramePropertiesChangedHistoryItem>(paragraph->PieceTable(),
                                                                           paragraph->Index());
  // Used for styles and for a null owner, where the cast above gives null. The item is handed this
  // object itself, so the object has to live as long as the change can be undone.
  return std::make_unique<TdxIndexChangedHistoryItem>(DocumentModel()->MainPart(), this);
}

TdxUniqueItemsCache<TdxParagraphFrameFormattingBase>& TdxFrameProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).ParagraphFrameFormattingCache();
}

void TdxFrameProperties::OnAfterSetIndex() {
  // The constructor accepts a null owner, in which case there is nobody to tell.
  if (FOwner != nullptr) FOwner->OnParagraphPropertiesChanged();
}

TdxDocumentModelChangeActions TdxFrameProperties::GetBatchUpdateChangeActions() const {
  using A = TdxDocumentModelChangeAction;
  // The same five actions that SetByBit returns for a single property; a change to one list
  // belongs in the other too.
  return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout, A::ResetRuler};
}

IdxObtainAffectedRangeListener* TdxFrameProperties::GetObtainAffectedRangeListener() const {
  // Null when there is no owner or when the owner does not implement the listener interface.
  return dynamic_cast<IdxObtainAffectedRangeListener*>(FOwner);
}

// Merged

void TdxMergedFrameProperties::Merge(const TdxFrameProperties* AProperties) {
  if (AProperties != nullptr) MergeCore(AProperties->FrameInfo(), AProperties->FrameOptions());
}

void TdxMergedFrameProperties::Merge(const TdxMergedFrameProperties* AProperties) {
  // Null is accepted because GetMergedFrameProperties returns null where there is no frame, and
  // callers pass that result on unchecked.
  if (AProperties != nullptr) MergeCore(AProperties->Info(), AProperties->Options());
}

void TdxMergedFrameProperties::MergeCore(const TdxParagraphFrameFormattingInfo& AInfo,
                                         const TdxParagraphFrameFormattingOptions& AOptions) {
  // Fills gaps and overwrites nothing, so the order of Merge calls sets the priority. If a
  // paragraph sets width 100 and its style width 300 and height 50, the result has width 100 and
  // height 50, and a parent style merged later can change neither.
  for (int32_t bit = 0; bit < TdxParagraphFrameFormattingOptions::BitCount; ++bit) {
    if (Options().GetValue(bit) || !AOptions.GetValue(bit)) continue;
    MutableInfo().SetByBit(bit, AInfo.GetByBit(bit));
    // Setting the bit closes the property to levels merged later.
    MutableOptions().SetValue(bit, true);
  }
}

bool TdxMergedFrameProperties::CanMerge(const TdxMergedFrameProperties& AProperties) const {
  return CanMergeFrames(Info(), Options(), AProperties.Info(), AProperties.Options());
}

bool TdxMergedFrameProperties::IsParagraphFrame() const {
  const TdxParagraphFrameFormattingInfo& info = Info();
  // The frame counts as absent if every test here holds. A height of 400 under the Auto rule does
  // not make a frame, but under another rule it does, as does any width other than zero. The
  // alignments are tested only if they are in use, since an unused one is just a leftover number.
  const bool noFrame =
      info.Width() == 0 &&
      (info.Height() == 0 || info.HorizontalRule() == TdxParagraphFrameHorizontalRule::Auto) &&
      info.X() == 0 && info.Y() == 0 &&
      info.HorizontalPositionType() == TdxParagraphFrameHorizontalPositionType::Column &&
      info.VerticalPositionType() != TdxParagraphFrameVerticalPositionType::Paragraph &&
      (!Options().GetValue(TdxFrameMask::UseHorizontalPositionAlignment) ||
       info.HorizontalPositionAlignment() == TdxParagraphFrameHorizontalPositionAlignment::Left) &&
      (!Options().GetValue(TdxFrameMask::UseVerticalPositionAlignment) ||
       info.VerticalPositionAlignment() == TdxParagraphFrameVerticalPositionAlignment::Inline) &&
      info.TextWrapType() == TdxParagraphFrameTextWrapType::Auto;
  return !noFrame;
}

bool TdxMergedFrameProperties::Equals(const TdxMergedFrameProperties* AOther) const {
  // Compares values and not use bits, so two results with equal numbers are equal even if
  // different levels set them.
  return AOther != nullptr && Info().Equals(AOther->Info());
}

bool CanMergeFrames(const TdxParagraphFrameFormattingInfo& AInfo1,
                    const TdxParagraphFrameFormattingOptions& AOptions1,
                    const TdxParagraphFrameFormattingInfo& AInfo2,
                    const TdxParagraphFrameFormattingOptions& AOptions2) {
  // These properties have to match whether or not they are in use.
  bool result = AInfo1.TextWrapType() == AInfo2.TextWrapType() &&
                AInfo1.HorizontalPositionType() == AInfo2.HorizontalPositionType() &&
                AInfo1.VerticalPositionType() == AInfo2.VerticalPositionType() &&
                AInfo1.VerticalPosition() == AInfo2.VerticalPosition() &&
                AInfo1.HorizontalPosition() == AInfo2.HorizontalPosition() &&
                AInfo1.HorizontalPadding() == AInfo2.HorizontalPadding() &&
                AInfo1.VerticalPadding() == AInfo2.VerticalPadding() && AInfo1.Width() == AInfo2.Width() &&
                AInfo1.X() == AInfo2.X() && AInfo1.Y() == AInfo2.Y();
  if (AInfo1.HorizontalRule() != AInfo2.HorizontalRule()) return false;
  // Under the Auto rule the height does not count: frames with heights 100 and 300 can still
  // merge. The rules are known to be equal here, so testing the first is enough.
  if (AInfo1.HorizontalRule() != TdxParagraphFrameHorizontalRule::Auto)
    result = result && AInfo1.Height() == AInfo2.Height();
  // Alignment matters only when neither side sets X. If one does, the comparison of X above
  // decides the horizontal position; the next test treats Y in the same way.
  if (!AOptions1.GetValue(TdxFrameMask::UseX) && !AOptions2.GetValue(TdxFrameMask::UseX))
    result = result && AInfo1.HorizontalPositionAlignment() == AInfo2.HorizontalPositionAlignment();
  if (!AOptions1.GetValue(TdxFrameMask::UseY) && !AOptions2.GetValue(TdxFrameMask::UseY))
    result = result && AInfo1.VerticalPositionAlignment() == AInfo2.VerticalPositionAlignment();
  return result;
}

// History

TdxIndexBasedObject<>* TdxParagraphFramePropertiesChangedHistoryItem::GetObject() {
  // The cast is unchecked and relies on the item being created with the piece table of a simple
  // paragraph, as CreateIndexChangedHistoryItem does.
  auto* pieceTable = static_cast<TdxSimplePieceTable*>(PieceTable());
  // The stored index is right again at this point because later changes are undone first. The
  // result is null if the paragraph has no frame object, and undo and redo then do nothing.
  return pieceTable->Paragraphs()->GetItem(FParagraphIndex)->FrameProperties();
}

void TdxParagraphFramePropertiesChangedHistoryItem::UndoCore() {
  // Undo stores no values, just an index, so the cache item behind the old index must still be
  // there.
  if (TdxIndexBasedObject<>* object = GetObject()) object->SetIndex(OldIndex(), ChangeActions());
}

void TdxParagraphFramePropertiesChangedHistoryItem::RedoCore() {
  if (TdxIndexBasedObject<>* object = GetObject()) object->SetIndex(NewIndex(), ChangeActions());
}

// Owners

void TdxSimpleParagraph::CreateFrameProperties() {
  // Keeps an existing object and its settings, so it can be called before any access.
  if (!FFrameProperties) FFrameProperties = std::make_unique<TdxFrameProperties>(this);
}

void TdxSimpleParagraph::SetFrameProperties(const TdxFrameProperties* AValue) {
  if (AValue == nullptr) {
    FFrameProperties.reset();
    // Dropping the object changes no index, so OnAfterSetIndex does not run and the paragraph has
    // to be notified by hand.
    OnParagraphPropertiesChanged();
    return;
  }
  CreateFrameProperties();
  // Within one document the properties can be copied directly. An index from another document
  // would point to an unrelated item in this cache, so there the contents are copied.
  if (AValue->DocumentModel() == DocumentModel())
    FFrameProperties->CopyFrom(*AValue);
  else
    FFrameProperties->CopyFrom(AValue->Info());
}

void TdxSimpleParagraph::SetDefaultFrameProperties() {
  CreateFrameProperties();
  // Overrides a frame from the style: GetMergedFrameProperties returns null from now on. Passing
  // null to SetFrameProperties instead lets the style's frame show through.
  FFrameProperties->MakeDefault();
}

std::unique_ptr<TdxMergedFrameProperties> TdxSimpleParagraph::GetMergedFrameProperties() const {
  TdxParagraphStyle* style = ParagraphStyle();
  std::unique_ptr<TdxMergedFrameProperties> fromStyle =
      style != nullptr ? style->GetMergedFrameProperties() : nullptr;
  if (!FFrameProperties) return fromStyle;
  // Tests the index and not the contents, because this item marks a paragraph that opts out of its
  // style's frame.
  if (FFrameProperties->Index() == TdxParagraphFrameFormattingCache::DefaultFrameIndex) return nullptr;
  // The paragraph goes in first and the style second, since the first to set a property keeps it.
  auto result = std::make_unique<TdxMergedFrameProperties>(*FFrameProperties);
  result->Merge(fromStyle.get());
  return result;
}

void TdxParagraphPropertiesBasedStyle::CreateFrameProperties() {
  if (!FFrameProperties) FFrameProperties = std::make_unique<TdxFrameProperties>(this);
}

std::unique_ptr<TdxMergedFrameProperties> TdxParagraphPropertiesBasedStyle::GetMergedFrameProperties() const {
  // Repeated for each ancestor, as the call to the parent runs this same method.
  CheckNotDeleted();
  // A style without a frame of its own still shows the frame it inherits, as every other
  // property of the style does.
  if (!FFrameProperties) return Parent() != nullptr ? Parent()->GetMergedFrameProperties() : nullptr;
  // A style at the default index gets no special case, unlike a paragraph. That item has all use
  // bits set, so the merge below takes nothing from the parent.
  auto result = std::make_unique<TdxMergedFrameProperties>(*FFrameProperties);
  if (TdxParagraphPropertiesBasedStyle* parent = Parent()) {
    // The parent has already merged its own ancestors, so one merge covers the whole chain. The
    // recursion stops at a style without a parent and therefore needs a chain free of cycles.
    std::unique_ptr<TdxMergedFrameProperties> fromParent = parent->GetMergedFrameProperties();
    result->Merge(fromParent.get());
  }
  return result;
}
