/*
 * Copies, compares and hashes the values of a border, and sets up the cache's default item.
 * Copying, equality and hashing must agree on the fields, so a new field belongs in CopyFrom and
 * Equals at least.
 */
#include "richedit/model/formatting/BorderInfo.h"

#include "platform/core/FastCast.h"

void TdxBorderInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = platform::FastCastRef<const TdxBorderInfo>(ASource);
  FStyle = source.FStyle;
  FColor = source.FColor;
  FWidth = source.FWidth;
  FOffset = source.FOffset;
  FFrame = source.FFrame;
  FShadow = source.FShadow;
}

// An object of another type compares as unequal.
bool TdxBorderInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = platform::FastCast<const TdxBorderInfo>(&AObj);
  return other != nullptr && FStyle == other->FStyle && FColor == other->FColor && FWidth == other->FWidth &&
         FOffset == other->FOffset && FFrame == other->FFrame && FShadow == other->FShadow;
}

int32_t TdxBorderInfo::GetHashCode() const {
  // Fields may overlap: width 32 shifted by 15 sets the same bit as style value 1 shifted by 20.
  // Equal infos still hash alike, and Equals tells the others apart.
  const uint32_t bits = (static_cast<uint32_t>(FStyle) << 20) | (static_cast<uint32_t>(FWidth) << 15) |
                        (static_cast<uint32_t>(FOffset) << 10) | (FFrame ? 1u << 5 : 0u) |
                        (FShadow ? 1u << 4 : 0u);
  return static_cast<int32_t>(bits ^ FColor);
}

bool TdxBorderInfo::AreBordersEqual(const TdxBorderInfo* A, const TdxBorderInfo* B) {
  // Also makes two null pointers equal; a null and a border are not.
  if (A == B) return true;
  if (A == nullptr || B == nullptr) return false;
  return A->Equals(*B);
}

const TdxBorderInfo& TdxBorderInfo::Empty() {
  static const TdxBorderInfo empty;
  return empty;
}

TdxBorderInfoCache::TdxBorderInfoCache(TdxDocumentModelUnitConverter* AUnitConverter,
                                       TdxCustomDocumentModel* ADocumentModel)
    : TdxUniqueItemsCache(AUnitConverter, ADocumentModel) {
  AddDefaultItem(AUnitConverter);
}

// The converter goes unused because no width or offset is set here; both keep their initial
// values.
std::unique_ptr<TdxBorderInfo> TdxBorderInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter* AUnitConverter) {
  (void)AUnitConverter;
  auto result = std::make_unique<TdxBorderInfo>();
  result->SetStyle(TdxBorderLineStyle::Nil);
  result->SetColor(0xFF000000);
  return result;
}
