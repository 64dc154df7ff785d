#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"

// A password verifier: tells whether a password is the one protection was set with.
class IdxSpreadSheetProtectionInfo {
 public:
  virtual ~IdxSpreadSheetProtectionInfo() = default;
  virtual bool CheckPassword(const String& APassword) = 0;
};
// Shared by reference: two option objects may hold the same verifier.
using TdxSpreadSheetProtectionInfoRef = std::shared_ptr<IdxSpreadSheetProtectionInfo>;

class TdxSpreadSheetCustomProtectionInfo : public IdxSpreadSheetProtectionInfo {
 public:
  ~TdxSpreadSheetCustomProtectionInfo() override;
  // On success the password becomes the verifier's current one.
  bool CheckPassword(const String& APassword) override;
  // The password the verifier was made with or last accepted, empty for one read from a file. It
  // lives only in memory, for writers that must derive another verifier from it.
  const String& Password() const { return FPassword; }

 protected:
  TdxSpreadSheetCustomProtectionInfo() = default;
  virtual bool Verify(const String& APassword) const = 0;
  // Computes the stored verifier of the password.
  virtual void SetPassword(const String& APassword) = 0;
  void Initialize(const String& APassword);

  String FPassword;
};

// The legacy 16-bit key of workbook and sheet protection.
class TdxSpreadSheetStandardProtectionInfo : public TdxSpreadSheetCustomProtectionInfo {
 public:
  TdxSpreadSheetStandardProtectionInfo() = default;
  explicit TdxSpreadSheetStandardProtectionInfo(const String& APassword);

  uint16_t KeyWord() const { return FKeyWord; }
  void SetKeyWord(uint16_t AValue) { FKeyWord = AValue; }
  // Four upper-case hexadecimal digits; writing pads short texts with "0" on the left and reads
  // the first four digits. A text with other characters raises platform::ConvertException.
  String KeyWordAsString() const;
  void SetKeyWordAsString(const String& AValue);

 protected:
  bool Verify(const String& APassword) const override;
  void SetPassword(const String& APassword) override;

 private:
  uint16_t FKeyWord = 0;
};

// A salted hash iterated SpinCount times.
class TdxSpreadSheetStrongProtectionInfo : public TdxSpreadSheetCustomProtectionInfo {
 public:
  // The largest spin count a verifier read from a file may ask for; more would let a file stall
  // every password check.
  static constexpr int32_t MaxSpinCount = 10000000;

  TdxSpreadSheetStrongProtectionInfo() = default;
  // A new verifier: SHA-256, 10000 iterations, 64 salt bytes from the system's random source.
  explicit TdxSpreadSheetStrongProtectionInfo(const String& APassword);

  TdxHashAlgorithmType HashAlgorithm() const { return FHashAlgorithm; }
  void SetHashAlgorithm(TdxHashAlgorithmType AValue) { FHashAlgorithm = AValue; }
  const platform::crypto::Bytes& HashValue() const { return FHashValue; }
  void SetHashValue(const platform::crypto::Bytes& AValue) { FHashValue = AValue; }
  const platform::crypto::Bytes& SaltValue() const { return FSaltValue; }
  void SetSaltValue(const platform::crypto::Bytes& AValue) { FSaltValue = AValue; }
  int32_t SpinCount() const { return FSpinCount; }
  void SetSpinCount(int32_t AValue) { FSpinCount = AValue; }
  // Base64 texts; an empty text is an empty value. Bad Base64 raises platform::ConvertException.
  String HashValueAsString() const;
  void SetHashValueAsString(const String& AValue);
  String SaltValueAsString() const;
  void SetSaltValueAsString(const String& AValue);

 protected:
  bool Verify(const String& APassword) const override;
  void SetPassword(const String& APassword) override;

 private:
  TdxHashAlgorithmType FHashAlgorithm = TdxHashAlgorithmType::SHA256;
  platform::crypto::Bytes FHashValue;
  platform::crypto::Bytes FSaltValue;
  int32_t FSpinCount = 0;
};

// Protection flag and password verifier of a workbook or a sheet.
class TdxSpreadSheetCustomProtectionOptions {
 public:
  using TChangeHandler = std::function<void(TdxSpreadSheetCustomProtectionOptions&)>;

  TdxSpreadSheetCustomProtectionOptions() = default;
  explicit TdxSpreadSheetCustomProtectionOptions(TChangeHandler AOnChange)
      : FOnChange(std::move(AOnChange)) {}
  virtual ~TdxSpreadSheetCustomProtectionOptions() = default;
  TdxSpreadSheetCustomProtectionOptions(const TdxSpreadSheetCustomProtectionOptions&) = delete;
  TdxSpreadSheetCustomProtectionOptions& operator=(const TdxSpreadSheetCustomProtectionOptions&) = delete;

  // Copies the verifier (by reference) and the flag.
  virtual void Assign(const TdxSpreadSheetCustomProtectionOptions& ASource);
  // The same flag and verifier (and what a kind of options adds) as ASource: assigning one to the
  // other would change nothing.
  virtual bool SameAs(const TdxSpreadSheetCustomProtectionOptions& ASource) const;

  bool Protected() const { return FProtected; }
  void SetProtected(bool AValue);
  // nullptr: protected without a password.
  const TdxSpreadSheetProtectionInfoRef& ProtectionInfo() const { return FProtectionInfo; }
  void SetProtectionInfo(TdxSpreadSheetProtectionInfoRef AValue);
  // Changes inside the bracket are reported once, when it closes.
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();

 protected:
  virtual void Changed();

 private:
  TChangeHandler FOnChange;
  TdxSpreadSheetProtectionInfoRef FProtectionInfo;
  bool FProtected = false;
  int32_t FLockCount = 0;
  bool FChangedWhileLocked = false;
};

enum class TdxSpreadSheetSheetPermission : uint8_t {
  AllowDeleteColumns = 0,
  AllowDeleteRows = 1,
  AllowEditContainers = 2,
  AllowEditHyperlinks = 3,
  AllowFormatCells = 4,
  AllowInsertColumns = 5,
  AllowInsertRows = 6,
  AllowResizeColumns = 7,
  AllowResizeRows = 8,
  AllowSelectLockedCells = 9,
  AllowSelectUnlockedCells = 10,
  AllowSort = 11
};

class TdxSpreadSheetSheetProtectionOptions : public TdxSpreadSheetCustomProtectionOptions {
 public:
  static constexpr int32_t PermissionCount = 12;

  TdxSpreadSheetSheetProtectionOptions() = default;
  explicit TdxSpreadSheetSheetProtectionOptions(TChangeHandler AOnChange)
      : TdxSpreadSheetCustomProtectionOptions(std::move(AOnChange)) {}

  void Assign(const TdxSpreadSheetCustomProtectionOptions& ASource) override;
  bool SameAs(const TdxSpreadSheetCustomProtectionOptions& ASource) const override;

  bool Permission(TdxSpreadSheetSheetPermission APermission) const {
    return FPermissions[static_cast<size_t>(APermission)];
  }
  void SetPermission(TdxSpreadSheetSheetPermission APermission, bool AValue);
  // True when the sheet is not protected or the permission is granted.
  bool ActualPermission(TdxSpreadSheetSheetPermission APermission) const {
    return !Protected() || Permission(APermission);
  }

#define DX_SHEET_PERMISSION(AName)                                                              \
  bool AName() const { return Permission(TdxSpreadSheetSheetPermission::AName); }               \
  void Set##AName(bool AValue) { SetPermission(TdxSpreadSheetSheetPermission::AName, AValue); } \
  bool Actual##AName() const { return ActualPermission(TdxSpreadSheetSheetPermission::AName); }
  DX_SHEET_PERMISSION(AllowDeleteColumns)
  DX_SHEET_PERMISSION(AllowDeleteRows)
  DX_SHEET_PERMISSION(AllowEditContainers)
  DX_SHEET_PERMISSION(AllowEditHyperlinks)
  DX_SHEET_PERMISSION(AllowFormatCells)
  DX_SHEET_PERMISSION(AllowInsertColumns)
  DX_SHEET_PERMISSION(AllowInsertRows)
  DX_SHEET_PERMISSION(AllowResizeColumns)
  DX_SHEET_PERMISSION(AllowResizeRows)
  DX_SHEET_PERMISSION(AllowSelectLockedCells)
  DX_SHEET_PERMISSION(AllowSelectUnlockedCells)
  DX_SHEET_PERMISSION(AllowSort)
#undef DX_SHEET_PERMISSION

 private:
  std::array<bool, PermissionCount> FPermissions = {false, false, true,  false, false, false,
                                                    false, false, false, true,  true,  false};
};

class TdxSpreadSheetWorkbookProtectionOptions : public TdxSpreadSheetCustomProtectionOptions {
 public:
  TdxSpreadSheetWorkbookProtectionOptions() = default;
  explicit TdxSpreadSheetWorkbookProtectionOptions(TChangeHandler AOnChange)
      : TdxSpreadSheetCustomProtectionOptions(std::move(AOnChange)) {}

  void Assign(const TdxSpreadSheetCustomProtectionOptions& ASource) override;
  bool SameAs(const TdxSpreadSheetCustomProtectionOptions& ASource) const override;

  bool AllowChangeStructure() const { return FAllowChangeStructure; }
  void SetAllowChangeStructure(bool AValue);
  bool ActualAllowChangeStructure() const { return !Protected() || FAllowChangeStructure; }

 private:
  bool FAllowChangeStructure = true;
};

// Asks the user for the password of protected options; false when the user cancels. The user
// interface supplies it (the password dialog); without one, nothing can be unprotected that has
// a password.
using TdxSpreadSheetPasswordPrompt = std::function<bool(String& APassword)>;

// Unprotects workbook or sheet options: with a verifier the password is asked for and checked
// (a wrong one raises EdxSpreadSheetInvalidPasswordError, "The password you supplied is not
// correct.", and changes nothing); a cancelled prompt changes nothing.
void dxSpreadSheetUnprotectOptions(TdxSpreadSheetCustomProtectionOptions& AOptions,
                                   const TdxSpreadSheetPasswordPrompt& APrompt);
// The same with a password given by the caller (automation, tests).
void dxSpreadSheetUnprotectOptions(TdxSpreadSheetCustomProtectionOptions& AOptions, const String& APassword);
