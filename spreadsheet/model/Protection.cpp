#include "spreadsheet/model/Protection.h"

#include <algorithm>

#include "platform/core/Base64.h"
#include "platform/core/Exceptions.h"
#include "platform/crypto/CryptoTexts.h"
#include "spreadsheet/model/CoreTexts.h"

using platform::crypto::Bytes;

// ---------------------------------------------------------------------------------------------
// Verifiers

TdxSpreadSheetCustomProtectionInfo::~TdxSpreadSheetCustomProtectionInfo() {
  // Leave no copy of the password in freed memory.
  std::fill(FPassword.begin(), FPassword.end(), Char(0));
}

void TdxSpreadSheetCustomProtectionInfo::Initialize(const String& APassword) {
  FPassword = APassword;
  SetPassword(APassword);
}

bool TdxSpreadSheetCustomProtectionInfo::CheckPassword(const String& APassword) {
  if (!Verify(APassword)) return false;
  FPassword = APassword;
  return true;
}

TdxSpreadSheetStandardProtectionInfo::TdxSpreadSheetStandardProtectionInfo(const String& APassword) {
  Initialize(APassword);
}

void TdxSpreadSheetStandardProtectionInfo::SetPassword(const String& APassword) {
  FKeyWord = TdxPasswordHashCodeCalculator::CalculateKeyLowWord(
      TdxPasswordHashCodeCalculator::CalculatePasswordBytes(APassword));
}

bool TdxSpreadSheetStandardProtectionInfo::Verify(const String& APassword) const {
  return TdxPasswordHashCodeCalculator::CalculateKeyLowWord(
             TdxPasswordHashCodeCalculator::CalculatePasswordBytes(APassword)) == FKeyWord;
}

String TdxSpreadSheetStandardProtectionInfo::KeyWordAsString() const {
  return platform::IntToHex(FKeyWord, 4);
}

void TdxSpreadSheetStandardProtectionInfo::SetKeyWordAsString(const String& AValue) {
  String text = AValue;
  if (text.size() < 4) text.insert(0, 4 - text.size(), u'0');
  uint16_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Char c = text[i];
    int32_t digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else
      throw platform::ConvertException(u"'" + AValue + u"' is not a valid hexadecimal value");
    value = static_cast<uint16_t>(value * 16 + digit);
  }
  FKeyWord = value;
}

TdxSpreadSheetStrongProtectionInfo::TdxSpreadSheetStrongProtectionInfo(const String& APassword) {
  Initialize(APassword);
}

void TdxSpreadSheetStrongProtectionInfo::SetPassword(const String& APassword) {
  FSpinCount = 10000;
  FHashAlgorithm = TdxHashAlgorithmType::SHA256;
  FSaltValue = GenerateSaltBytes(64);
  TdxPasswordHashCodeCalculator::CalculatePasswordHash(APassword, FSaltValue, FHashValue, false,
                                                       FHashAlgorithm, static_cast<uint32_t>(FSpinCount));
}

bool TdxSpreadSheetStrongProtectionInfo::Verify(const String& APassword) const {
  // Values read from a file: an unknown algorithm or an absurd spin count cannot confirm a
  // password.
  if (FSpinCount < 0 || FSpinCount > MaxSpinCount || FHashValue.empty()) return false;
  Bytes hash;
  if (!TdxPasswordHashCodeCalculator::CalculatePasswordHash(
          APassword, FSaltValue, hash, false, FHashAlgorithm, static_cast<uint32_t>(FSpinCount)))
    return false;
  return hash == FHashValue;
}

String TdxSpreadSheetStrongProtectionInfo::HashValueAsString() const {
  return FHashValue.empty() ? String() : platform::Base64Encode(FHashValue);
}

void TdxSpreadSheetStrongProtectionInfo::SetHashValueAsString(const String& AValue) {
  // An empty attribute in a file is an empty value, not a reason to abandon the load.
  FHashValue = platform::Trim(AValue).empty() ? Bytes() : platform::Base64Decode(AValue);
}

String TdxSpreadSheetStrongProtectionInfo::SaltValueAsString() const {
  return FSaltValue.empty() ? String() : platform::Base64Encode(FSaltValue);
}

void TdxSpreadSheetStrongProtectionInfo::SetSaltValueAsString(const String& AValue) {
  FSaltValue = platform::Trim(AValue).empty() ? Bytes() : platform::Base64Decode(AValue);
}

// ---------------------------------------------------------------------------------------------
// Options

void TdxSpreadSheetCustomProtectionOptions::Changed() {
  if (FLockCount > 0) {
    FChangedWhileLocked = true;
    return;
  }
  if (FOnChange) FOnChange(*this);
}

void TdxSpreadSheetCustomProtectionOptions::EndUpdate() {
  if (--FLockCount > 0 || !FChangedWhileLocked) return;
  FChangedWhileLocked = false;
  Changed();
}

void TdxSpreadSheetCustomProtectionOptions::SetProtected(bool AValue) {
  if (FProtected == AValue) return;
  FProtected = AValue;
  Changed();
}

void TdxSpreadSheetCustomProtectionOptions::SetProtectionInfo(TdxSpreadSheetProtectionInfoRef AValue) {
  if (FProtectionInfo == AValue) return;
  FProtectionInfo = std::move(AValue);
  Changed();
}

void TdxSpreadSheetCustomProtectionOptions::Assign(const TdxSpreadSheetCustomProtectionOptions& ASource) {
  if (&ASource == this) return;
  BeginUpdate();
  SetProtectionInfo(ASource.FProtectionInfo);
  SetProtected(ASource.FProtected);
  EndUpdate();
}

bool TdxSpreadSheetCustomProtectionOptions::SameAs(
    const TdxSpreadSheetCustomProtectionOptions& ASource) const {
  return ASource.FProtected == FProtected && ASource.FProtectionInfo == FProtectionInfo;
}

void TdxSpreadSheetSheetProtectionOptions::SetPermission(TdxSpreadSheetSheetPermission APermission,
                                                         bool AValue) {
  using P = TdxSpreadSheetSheetPermission;
  // Locked cells can only be selected where unlocked ones can.
  if (APermission == P::AllowSelectLockedCells && AValue) SetPermission(P::AllowSelectUnlockedCells, true);
  if (APermission == P::AllowSelectUnlockedCells && !AValue) SetPermission(P::AllowSelectLockedCells, false);
  bool& permission = FPermissions[static_cast<size_t>(APermission)];
  if (permission == AValue) return;
  permission = AValue;
  Changed();
}

bool TdxSpreadSheetSheetProtectionOptions::SameAs(
    const TdxSpreadSheetCustomProtectionOptions& ASource) const {
  const auto* sheet = dynamic_cast<const TdxSpreadSheetSheetProtectionOptions*>(&ASource);
  return TdxSpreadSheetCustomProtectionOptions::SameAs(ASource) && sheet != nullptr &&
         sheet->FPermissions == FPermissions;
}

void TdxSpreadSheetSheetProtectionOptions::Assign(const TdxSpreadSheetCustomProtectionOptions& ASource) {
  if (&ASource == this) return;
  BeginUpdate();
  TdxSpreadSheetCustomProtectionOptions::Assign(ASource);
  if (auto* sheet = dynamic_cast<const TdxSpreadSheetSheetProtectionOptions*>(&ASource)) {
    if (FPermissions != sheet->FPermissions) {
      FPermissions = sheet->FPermissions;
      Changed();
    }
  }
  EndUpdate();
}

void TdxSpreadSheetWorkbookProtectionOptions::SetAllowChangeStructure(bool AValue) {
  if (FAllowChangeStructure == AValue) return;
  FAllowChangeStructure = AValue;
  Changed();
}

bool TdxSpreadSheetWorkbookProtectionOptions::SameAs(
    const TdxSpreadSheetCustomProtectionOptions& ASource) const {
  const auto* workbook = dynamic_cast<const TdxSpreadSheetWorkbookProtectionOptions*>(&ASource);
  return TdxSpreadSheetCustomProtectionOptions::SameAs(ASource) && workbook != nullptr &&
         workbook->FAllowChangeStructure == FAllowChangeStructure;
}

void TdxSpreadSheetWorkbookProtectionOptions::Assign(const TdxSpreadSheetCustomProtectionOptions& ASource) {
  if (&ASource == this) return;
  BeginUpdate();
  TdxSpreadSheetCustomProtectionOptions::Assign(ASource);
  if (auto* workbook = dynamic_cast<const TdxSpreadSheetWorkbookProtectionOptions*>(&ASource))
    SetAllowChangeStructure(workbook->FAllowChangeStructure);
  EndUpdate();
}

// ---------------------------------------------------------------------------------------------
// Unprotecting

namespace {

void UnprotectWith(TdxSpreadSheetCustomProtectionOptions& AOptions,
                   const TdxSpreadSheetPasswordPrompt* APrompt, const String* APassword) {
  if (const TdxSpreadSheetProtectionInfoRef info = AOptions.ProtectionInfo()) {
    String password;
    if (APassword) {
      password = *APassword;
    } else if (!APrompt || !*APrompt || !(*APrompt)(password)) {
      return;  // cancelled: the options stay protected, silently
    }
    const bool accepted = info->CheckPassword(password);
    std::fill(password.begin(), password.end(), Char(0));
    if (!accepted) {
      RegisterCryptoTexts();
      throw EdxSpreadSheetInvalidPasswordError(
          platform::GetResourceString(sdxOleCryptoContainerInvalidPassword));
    }
    // One report for both steps: the owner must not see the options still protected but
    // without a verifier (the workbook would clear its undo history on that report).
    AOptions.BeginUpdate();
    AOptions.SetProtectionInfo(nullptr);
    AOptions.SetProtected(false);
    AOptions.EndUpdate();
    return;
  }
  AOptions.SetProtected(false);
}

}  // namespace

void dxSpreadSheetUnprotectOptions(TdxSpreadSheetCustomProtectionOptions& AOptions,
                                   const TdxSpreadSheetPasswordPrompt& APrompt) {
  UnprotectWith(AOptions, &APrompt, nullptr);
}

void dxSpreadSheetUnprotectOptions(TdxSpreadSheetCustomProtectionOptions& AOptions, const String& APassword) {
  UnprotectWith(AOptions, nullptr, &APassword);
}
