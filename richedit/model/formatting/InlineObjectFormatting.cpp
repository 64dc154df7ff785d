/*
 * Implements copying, equality, hashing, default items and setters for inline picture and custom
 * object formatting. The info classes supply the value operations that caches of unique items
 * build on, and both caches get a default item at 100 percent scale. A picture setter hands its
 * value and a Core function to SetPropertyValue; the Core function writes the value into an info
 * and returns the change actions it calls for. Infos that are equal must hash alike, so Equals and
 * GetHashCode have to be changed together.
 */
#include "richedit/model/formatting/InlineObjectFormatting.h"

#include "platform/core/Math.h"
#include "richedit/model/document/DocumentCache.h"

bool TdxInlineObjectInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxInlineObjectInfo*>(&AObj);
  // The comparison is exact: 100 and 100.5 are different scales even though ScaleHash rounds both
  // to 100.
  return other != nullptr && FScaleX == other->FScaleX && FScaleY == other->FScaleY;
}

void TdxInlinePictureInfo::CopyFrom(const TdxCloneable& ASource) {
  // The reference cast throws std::bad_cast when the source is of another class, before any field
  // has changed.
  const auto& source = dynamic_cast<const TdxInlinePictureInfo&>(ASource);
  CopyScalesFrom(source);
  FSizing = source.FSizing;
  FResizingShadowDisplayMode = source.FResizingShadowDisplayMode;
  FLockAspectRatio = source.FLockAspectRatio;
  FPseudoInline = source.FPseudoInline;
  FFillColor = source.FFillColor;
}

bool TdxInlinePictureInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxInlinePictureInfo*>(&AObj);
  // The base comparison covers the scales and accepts any TdxInlineObjectInfo, so the picture type
  // has to be checked here first.
  return other != nullptr && TdxInlineObjectInfo::Equals(AObj) && FFillColor == other->FFillColor &&
         FLockAspectRatio == other->FLockAspectRatio && FPseudoInline == other->FPseudoInline &&
         FResizingShadowDisplayMode == other->FResizingShadowDisplayMode && FSizing == other->FSizing;
}

namespace {

// A scale as a hash contribution; scales far outside any sensible range (or NaN) count as 0, so
// that the conversion stays defined.
uint32_t ScaleHash(float AValue) {
  // Written as a negated range test because every comparison with NaN is false, which sends NaN to
  // 0 as well.
  if (!(AValue > -1e9f && AValue < 1e9f)) return 0;
  return static_cast<uint32_t>(platform::RoundHalfEven(AValue));
}

}  // namespace

int32_t TdxInlinePictureInfo::GetHashCode() const {
  // Both scales at 100 contribute 100 | (100 << 12) = 409700, and a locked aspect ratio sets bit
  // 29. Large scales can run into the bits of other fields, and the colour gives just its lowest
  // bit; this merely makes more hashes coincide, as equal infos still hash alike.
  const uint32_t hash = ScaleHash(ScaleX()) | (ScaleHash(ScaleY()) << 12) |
                        (static_cast<uint32_t>(FSizing) << 24) |
                        (static_cast<uint32_t>(FResizingShadowDisplayMode) << 28) |
                        (static_cast<uint32_t>(FLockAspectRatio) << 29) |
                        (static_cast<uint32_t>(FPseudoInline) << 30) | (FFillColor << 31);
  return static_cast<int32_t>(hash);
}

void TdxInlineCustomObjectInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxInlineCustomObjectInfo&>(ASource);
  CopyScalesFrom(source);
  FState = source.FState;
}

bool TdxInlineCustomObjectInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxInlineCustomObjectInfo*>(&AObj);
  if (other == nullptr || !TdxInlineObjectInfo::Equals(AObj)) return false;
  // Sharing the same bytes, or both having none, settles it without a comparison.
  if (FState == other->FState) return true;
  const bool empty = !FState || FState->empty();
  const bool otherEmpty = !other->FState || other->FState->empty();
  // A null state and an empty vector count as equal; past this line both pointers are set and can
  // be dereferenced.
  if (empty || otherEmpty) return empty && otherEmpty;
  return *FState == *other->FState;
}

// The state is left out, so objects with equal scales and different states share a hash and Equals
// has to tell them apart.
int32_t TdxInlineCustomObjectInfo::GetHashCode() const {
  return static_cast<int32_t>(ScaleHash(ScaleX()) | (ScaleHash(ScaleY()) << 12));
}

TdxInlinePictureInfoCache::TdxInlinePictureInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  // Added here and not left to the base constructor, because a virtual call made during base
  // construction would not reach this class's CreateDefaultItem.
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxInlinePictureInfo> TdxInlinePictureInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  // A new info has scales of 0, so the full size has to be set explicitly.
  auto item = std::make_unique<TdxInlinePictureInfo>();
  item->SetScaleX(100);
  item->SetScaleY(100);
  return item;
}

TdxInlineCustomObjectInfoCache::TdxInlineCustomObjectInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxInlineCustomObjectInfo> TdxInlineCustomObjectInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  // The state stays null, which Equals treats like an empty one.
  auto item = std::make_unique<TdxInlineCustomObjectInfo>();
  item->SetScaleX(100);
  item->SetScaleY(100);
  return item;
}

TdxDocumentModelChangeActions InlineObjectLayoutChangeActions() {
  using A = TdxDocumentModelChangeAction;
  return {A::Redraw,
          A::ResetPrimaryLayout,
          A::ResetSecondaryLayout,
          A::ResetSelectionLayout,
          A::ResetCaretInputPositionFormatting,
          A::ResetRuler};
}

// Picture properties

TdxUniqueItemsCache<TdxInlinePictureInfo>& TdxInlinePictureProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).InlinePictureInfoCache();
}

void TdxInlinePictureProperties::SetFillColor(TdxAlphaColor AValue) {
  // The lambda calls the virtual Core function, so an override in a derived class takes effect for
  // the public setter too.
  SetPropertyValue(
      [this](TdxInlinePictureInfo& AInfo, TdxAlphaColor AV) { return SetFillColorCore(AInfo, AV); }, AValue);
}
void TdxInlinePictureProperties::SetLockAspectRatio(bool AValue) {
  SetPropertyValue([this](TdxInlinePictureInfo& AInfo, bool AV) { return SetLockAspectRatioCore(AInfo, AV); },
                   AValue);
}
void TdxInlinePictureProperties::SetPseudoInline(bool AValue) {
  SetPropertyValue([this](TdxInlinePictureInfo& AInfo, bool AV) { return SetPseudoInlineCore(AInfo, AV); },
                   AValue);
}
void TdxInlinePictureProperties::SetResizingShadowDisplayMode(TdxResizingShadowDisplayMode AValue) {
  SetPropertyValue(
      [this](TdxInlinePictureInfo& AInfo, TdxResizingShadowDisplayMode AV) {
        return SetResizingShadowDisplayModeCore(AInfo, AV);
      },
      AValue);
}
void TdxInlinePictureProperties::SetSizing(TdxImageSizeMode AValue) {
  SetPropertyValue(
      [this](TdxInlinePictureInfo& AInfo, TdxImageSizeMode AV) { return SetSizingCore(AInfo, AV); }, AValue);
}

TdxDocumentModelChangeActions TdxInlinePictureProperties::SetFillColorCore(TdxInlinePictureInfo& AInfo,
                                                                           TdxAlphaColor AValue) {
  AInfo.SetFillColor(AValue);
  return InlineObjectLayoutChangeActions();
}
TdxDocumentModelChangeActions TdxInlinePictureProperties::SetSizingCore(TdxInlinePictureInfo& AInfo,
                                                                        TdxImageSizeMode AValue) {
  AInfo.SetSizing(AValue);
  return InlineObjectLayoutChangeActions();
}
TdxDocumentModelChangeActions TdxInlinePictureProperties::SetResizingShadowDisplayModeCore(
    TdxInlinePictureInfo& AInfo, TdxResizingShadowDisplayMode AValue) {
  // The empty set returned below asks for no redraw or layout reset, unlike the fill colour and
  // the sizing.
  AInfo.SetResizingShadowDisplayMode(AValue);
  return {};
}
TdxDocumentModelChangeActions TdxInlinePictureProperties::SetLockAspectRatioCore(TdxInlinePictureInfo& AInfo,
                                                                                 bool AValue) {
  AInfo.SetLockAspectRatio(AValue);
  return {};
}
TdxDocumentModelChangeActions TdxInlinePictureProperties::SetPseudoInlineCore(TdxInlinePictureInfo& AInfo,
                                                                              bool AValue) {
  AInfo.SetPseudoInline(AValue);
  return {};
}

TdxUniqueItemsCache<TdxInlineCustomObjectInfo>& TdxInlineCustomObjectProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *SimpleDocumentCacheOf(ADocumentModel).InlineCustomObjectInfoCache();
}
