#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"
#include "richedit/model/formatting/SectionPropertyObject.h"
#include "richedit/model/formatting/UniqueItemsCache.h"

class TdxDocumentModelUnitConverter;

// What an enforced protection still lets the user do outside the ranges opened to them: nothing
// (ReadOnly), or only comments, tracked changes or form fields. The editor keeps no comment,
// revision or form-only editing mode, so every type but None keeps the rest of the document
// read-only: protection is an editing aid, and a document must never open fully editable because
// its type is one the editor does not model.
enum class TdxDocumentProtectionType : uint8_t {
  None = 0,
  ReadOnly = 1,
  Comments = 2,
  TrackedChanges = 3,
  Forms = 4
};

using TdxProtectionBytes = std::vector<uint8_t>;

// The protection settings of a document and the stored password hashes in the forms that the
// file formats carry. The hashes are stored as read; the hashing is done elsewhere.
class TdxDocumentProtectionInfo : public TdxCloneable {
 public:
  // The largest spin count a verification runs: a file can ask for two billion rounds, which
  // would freeze the program on every password check. The count itself is kept as read.
  static constexpr int32_t MaxVerificationSpinCount = 10000000;

  std::unique_ptr<TdxCloneable> Create() const override {
    return std::make_unique<TdxDocumentProtectionInfo>();
  }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  bool EnforceProtection() const { return FEnforceProtection; }
  void SetEnforceProtection(bool AValue) { FEnforceProtection = AValue; }
  TdxDocumentProtectionType ProtectionType() const { return FProtectionType; }
  void SetProtectionType(TdxDocumentProtectionType AValue) { FProtectionType = AValue; }
  TdxHashAlgorithmType HashAlgorithmType() const { return FHashAlgorithmType; }
  void SetHashAlgorithmType(TdxHashAlgorithmType AValue) { FHashAlgorithmType = AValue; }
  int32_t HashIterationCount() const { return FHashIterationCount; }
  void SetHashIterationCount(int32_t AValue) { FHashIterationCount = AValue; }
  // The spin count a password check may use: the stored count within 0..MaxVerificationSpinCount.
  int32_t VerificationSpinCount() const;
  const TdxProtectionBytes& PasswordHash() const { return FPasswordHash; }
  void SetPasswordHash(const TdxProtectionBytes& AValue) { FPasswordHash = AValue; }
  const TdxProtectionBytes& PasswordPrefix() const { return FPasswordPrefix; }
  void SetPasswordPrefix(const TdxProtectionBytes& AValue) { FPasswordPrefix = AValue; }
  const TdxProtectionBytes& Word2003PasswordHash() const { return FWord2003PasswordHash; }
  void SetWord2003PasswordHash(const TdxProtectionBytes& AValue) { FWord2003PasswordHash = AValue; }
  const TdxProtectionBytes& OpenOfficePasswordHash() const { return FOpenOfficePasswordHash; }
  void SetOpenOfficePasswordHash(const TdxProtectionBytes& AValue) { FOpenOfficePasswordHash = AValue; }

 private:
  bool FEnforceProtection = false;
  TdxDocumentProtectionType FProtectionType = TdxDocumentProtectionType::None;
  TdxHashAlgorithmType FHashAlgorithmType = TdxHashAlgorithmType::None;
  int32_t FHashIterationCount = 0;
  TdxProtectionBytes FPasswordHash;
  TdxProtectionBytes FPasswordPrefix;
  TdxProtectionBytes FWord2003PasswordHash;
  TdxProtectionBytes FOpenOfficePasswordHash;
};

class TdxDocumentProtectionInfoCache : public TdxUniqueItemsCache<TdxDocumentProtectionInfo> {
 public:
  explicit TdxDocumentProtectionInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxDocumentProtectionInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

// Who may edit a range of a protected document: a user name and a group, compared exactly.
// They come from files and are an editing aid, not an access control.
class TdxRangePermissionInfo : public TdxCloneable {
 public:
  std::unique_ptr<TdxCloneable> Create() const override { return std::make_unique<TdxRangePermissionInfo>(); }
  void CopyFrom(const TdxCloneable& ASource) override;
  bool Equals(const TdxCloneable& AObj) const override;
  int32_t GetHashCode() const override;

  const String& UserName() const { return FUserName; }
  void SetUserName(const String& AValue) { FUserName = AValue; }
  const String& Group() const { return FGroup; }
  void SetGroup(const String& AValue) { FGroup = AValue; }

 private:
  String FUserName;
  String FGroup;
};

class TdxRangePermissionInfoCache : public TdxUniqueItemsCache<TdxRangePermissionInfo> {
 public:
  explicit TdxRangePermissionInfoCache(TdxDocumentModelUnitConverter* AUnitConverter);

 protected:
  std::unique_ptr<TdxRangePermissionInfo> CreateDefaultItem(TdxDocumentModelUnitConverter*) override;
};

// An owning list of range permission infos.
using TdxRangePermissionInfoList = std::vector<std::unique_ptr<TdxRangePermissionInfo>>;

class TdxDocumentProtectionProperties : public TdxSectionPropertyObject<TdxDocumentProtectionInfo> {
 public:
  // Raises the argument error naming "ADocumentModel" for none.
  explicit TdxDocumentProtectionProperties(TdxCustomDocumentModel* ADocumentModel);

  bool EnforceProtection() const { return Info().EnforceProtection(); }
  void SetEnforceProtection(bool AValue);
  TdxDocumentProtectionType ProtectionType() const { return Info().ProtectionType(); }
  void SetProtectionType(TdxDocumentProtectionType AValue);
  TdxHashAlgorithmType HashAlgorithmType() const { return Info().HashAlgorithmType(); }
  void SetHashAlgorithmType(TdxHashAlgorithmType AValue);
  int32_t HashIterationCount() const { return Info().HashIterationCount(); }
  void SetHashIterationCount(int32_t AValue);
  const TdxProtectionBytes& PasswordHash() const { return Info().PasswordHash(); }
  void SetPasswordHash(const TdxProtectionBytes& AValue);
  const TdxProtectionBytes& PasswordPrefix() const { return Info().PasswordPrefix(); }
  void SetPasswordPrefix(const TdxProtectionBytes& AValue);
  const TdxProtectionBytes& Word2003PasswordHash() const { return Info().Word2003PasswordHash(); }
  void SetWord2003PasswordHash(const TdxProtectionBytes& AValue);
  const TdxProtectionBytes& OpenOfficePasswordHash() const { return Info().OpenOfficePasswordHash(); }
  void SetOpenOfficePasswordHash(const TdxProtectionBytes& AValue);

 protected:
  TdxUniqueItemsCache<TdxDocumentProtectionInfo>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};

class TdxRangePermissionProperties : public TdxRichEditIndexBasedObject<TdxRangePermissionInfo> {
 public:
  // On the permission's piece table.
  explicit TdxRangePermissionProperties(TdxCustomPieceTable* APieceTable);

  const String& UserName() const { return Info().UserName(); }
  void SetUserName(const String& AValue);
  const String& Group() const { return Info().Group(); }
  void SetGroup(const String& AValue);

 protected:
  TdxUniqueItemsCache<TdxRangePermissionInfo>& GetCache(
      TdxCustomDocumentModel* ADocumentModel) const override;
  TdxDocumentModelChangeActions GetBatchUpdateChangeActions() const override;
};
