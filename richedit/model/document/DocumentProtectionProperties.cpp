/*
 * Implements two kinds of cached settings: the protection of a whole document, and the user and
 * group allowed to edit a range. The info classes supply copying, equality and hashing, and each
 * cache starts with one default item. The property classes read through the current info and write
 * through a function that changes one field and returns the actions the change calls for. Document
 * protection takes its cache from the document model it belongs to, and range permissions are
 * built on a piece table but use a cache of the same document cache object.
 */
#include "richedit/model/document/DocumentProtectionProperties.h"

#include <algorithm>
#include <functional>

#include "richedit/model/document/DocumentCache.h"

using A = TdxDocumentModelChangeAction;

namespace {

// Protection changes ask for a redraw and announce a protection change; the permission set below
// does neither. Both reset the secondary layout and raise the content and modified notifications.
TdxDocumentModelChangeActions ProtectionChangeActions() {
  return {A::Redraw, A::ResetSecondaryLayout, A::RaiseContentChanged, A::RaiseModifiedChanged,
          A::RaiseDocumentProtectionChanged};
}
TdxDocumentModelChangeActions PermissionChangeActions() {
  return {A::ResetSecondaryLayout, A::RaiseContentChanged, A::RaiseModifiedChanged};
}
uint32_t BytesHash(const TdxProtectionBytes& ABytes) {
  // Starting from the length keeps leading zero bytes significant: an empty array gives 0 and a
  // single zero byte gives 31, where a start of 0 would give 0 for both. The bytes 1, 2 give 2,
  // 63, 1955.
  uint32_t hash = static_cast<uint32_t>(ABytes.size());
  for (uint8_t b : ABytes) hash = hash * 31u + b;
  return hash;
}

}  // namespace

void TdxDocumentProtectionInfo::CopyFrom(const TdxCloneable& ASource) {
  // A source of another type makes this reference cast throw std::bad_cast, before any field has
  // been changed.
  const auto& source = dynamic_cast<const TdxDocumentProtectionInfo&>(ASource);
  FEnforceProtection = source.FEnforceProtection;
  FProtectionType = source.FProtectionType;
  FHashAlgorithmType = source.FHashAlgorithmType;
  FHashIterationCount = source.FHashIterationCount;
  FPasswordHash = source.FPasswordHash;
  FPasswordPrefix = source.FPasswordPrefix;
  FWord2003PasswordHash = source.FWord2003PasswordHash;
  FOpenOfficePasswordHash = source.FOpenOfficePasswordHash;
}

bool TdxDocumentProtectionInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxDocumentProtectionInfo*>(&AObj);
  return other != nullptr && FEnforceProtection == other->FEnforceProtection &&
         FProtectionType == other->FProtectionType && FHashAlgorithmType == other->FHashAlgorithmType &&
         FHashIterationCount == other->FHashIterationCount && FPasswordHash == other->FPasswordHash &&
         FPasswordPrefix == other->FPasswordPrefix && FWord2003PasswordHash == other->FWord2003PasswordHash &&
         FOpenOfficePasswordHash == other->FOpenOfficePasswordHash;
}

int32_t TdxDocumentProtectionInfo::GetHashCode() const {
  // The terms are added and can coincide: protection type Comments adds 4, as does a hash
  // algorithm with ordinal 1. Equal hashes therefore do not prove equal settings; Equals decides.
  uint32_t hash = (FEnforceProtection ? 1u : 0u) + static_cast<uint32_t>(FProtectionType) * 2u +
                  static_cast<uint32_t>(FHashAlgorithmType) * 4u +
                  static_cast<uint32_t>(FHashIterationCount) * 64u;
  // The different shifts keep the fields apart. Without them, the same bytes stored in two fields
  // would cancel out under XOR, and swapping two fields would leave the hash unchanged.
  hash ^= BytesHash(FPasswordHash) ^ (BytesHash(FPasswordPrefix) << 1) ^
          (BytesHash(FWord2003PasswordHash) << 2) ^ (BytesHash(FOpenOfficePasswordHash) << 3);
  return static_cast<int32_t>(hash);
}

int32_t TdxDocumentProtectionInfo::VerificationSpinCount() const {
  // A stored count of -5 gives 0, 50000 stays as it is, and 2000000000 gives 10000000.
  return std::clamp(FHashIterationCount, 0, MaxVerificationSpinCount);
}

TdxDocumentProtectionInfoCache::TdxDocumentProtectionInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxDocumentProtectionInfo> TdxDocumentProtectionInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  // The default is unenforced protection of type None with a zero count and no hash bytes. None of
  // it is a measurement, so the unit converter goes unused.
  return std::make_unique<TdxDocumentProtectionInfo>();
}

void TdxRangePermissionInfo::CopyFrom(const TdxCloneable& ASource) {
  const auto& source = dynamic_cast<const TdxRangePermissionInfo&>(ASource);
  FUserName = source.FUserName;
  FGroup = source.FGroup;
}

bool TdxRangePermissionInfo::Equals(const TdxCloneable& AObj) const {
  const auto* other = dynamic_cast<const TdxRangePermissionInfo*>(&AObj);
  return other != nullptr && FUserName == other->FUserName && FGroup == other->FGroup;
}

int32_t TdxRangePermissionInfo::GetHashCode() const {
  // The shift makes user "a" with group "b" hash differently from the reverse pair. The cast keeps
  // only the low 32 bits where size_t is wider.
  return static_cast<int32_t>(std::hash<String>()(FUserName) ^ (std::hash<String>()(FGroup) << 1));
}

TdxRangePermissionInfoCache::TdxRangePermissionInfoCache(TdxDocumentModelUnitConverter* AUnitConverter)
    : TdxUniqueItemsCache(AUnitConverter, nullptr) {
  AddDefaultItem(AUnitConverter);
}

std::unique_ptr<TdxRangePermissionInfo> TdxRangePermissionInfoCache::CreateDefaultItem(
    TdxDocumentModelUnitConverter*) {
  return std::make_unique<TdxRangePermissionInfo>();
}

// Protection properties

TdxDocumentProtectionProperties::TdxDocumentProtectionProperties(TdxCustomDocumentModel* ADocumentModel)
    : TdxSectionPropertyObject(ADocumentModel) {}

// Unlike the info's own setters, which only store, these go through SetValue and report change
// actions. The byte-array setters take const references, so ANewValue is a reference as well and
// the info's setter makes the copy.
#define DX_PROTECTION_SETTER(Name, Type)                                            \
  void TdxDocumentProtectionProperties::Set##Name(Type AValue) {                    \
    SetValue(Name(), AValue, [](TdxDocumentProtectionInfo& AInfo, Type ANewValue) { \
      AInfo.Set##Name(ANewValue);                                                   \
      return ProtectionChangeActions();                                             \
    });                                                                             \
  }

DX_PROTECTION_SETTER(EnforceProtection, bool)
DX_PROTECTION_SETTER(ProtectionType, TdxDocumentProtectionType)
DX_PROTECTION_SETTER(HashAlgorithmType, TdxHashAlgorithmType)
DX_PROTECTION_SETTER(HashIterationCount, int32_t)
DX_PROTECTION_SETTER(PasswordHash, const TdxProtectionBytes&)
DX_PROTECTION_SETTER(PasswordPrefix, const TdxProtectionBytes&)
DX_PROTECTION_SETTER(Word2003PasswordHash, const TdxProtectionBytes&)
DX_PROTECTION_SETTER(OpenOfficePasswordHash, const TdxProtectionBytes&)
#undef DX_PROTECTION_SETTER

TdxUniqueItemsCache<TdxDocumentProtectionInfo>& TdxDocumentProtectionProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  // The cache pointer is dereferenced without a check, so the document's cache must already hold
  // it.
  return *TdxDocumentCache::Of(ADocumentModel).DocumentProtectionInfoCache();
}

TdxDocumentModelChangeActions TdxDocumentProtectionProperties::GetBatchUpdateChangeActions() const {
  return ProtectionChangeActions();
}

// Range permission properties

TdxRangePermissionProperties::TdxRangePermissionProperties(TdxCustomPieceTable* APieceTable)
    : TdxRichEditIndexBasedObject(APieceTable) {}

void TdxRangePermissionProperties::SetUserName(const String& AValue) {
  // Writing the current name returns here, so no change actions are requested. SetGroup does the
  // same.
  if (UserName() == AValue) return;
  SetPropertyValue(
      [](TdxRangePermissionInfo& AInfo, const String& ANewValue) {
        AInfo.SetUserName(ANewValue);
        return PermissionChangeActions();
      },
      AValue);
}

void TdxRangePermissionProperties::SetGroup(const String& AValue) {
  if (Group() == AValue) return;
  SetPropertyValue(
      [](TdxRangePermissionInfo& AInfo, const String& ANewValue) {
        AInfo.SetGroup(ANewValue);
        return PermissionChangeActions();
      },
      AValue);
}

TdxUniqueItemsCache<TdxRangePermissionInfo>& TdxRangePermissionProperties::GetCache(
    TdxCustomDocumentModel* ADocumentModel) const {
  return *TdxDocumentCache::Of(ADocumentModel).RangePermissionInfoCache();
}

// Returns the same set as the two setters, so a batch asks for nothing beyond what a single change
// does.
TdxDocumentModelChangeActions TdxRangePermissionProperties::GetBatchUpdateChangeActions() const {
  return PermissionChangeActions();
}
