#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/crypto/Crypto.h"

// The name under which a workbook keeps that its file used RC4 through CryptoAPI with SHA-1
// and 128-bit keys; other hashes and key sizes add themselves to the name ("RC4 CryptoAPI MD5
// 40"), so that a save keeps them too.
const String& dxXLSStrongEncryptionScheme();
String dxXLSStrongEncryptionScheme(platform::crypto::HashAlgorithm AHashAlgorithm, int32_t AKeySize);

// The RC4 schemes of binary workbooks. After the FILEPASS record every record body is encrypted
// at its offset in the "Workbook" stream, with a key that changes every 1024 bytes of the stream;
// record headers and the bodies that must stay readable are skipped over by position.
class TdxXLSAbstractEncryptor {
 public:
  virtual ~TdxXLSAbstractEncryptor() = default;
  virtual bool CheckPassword(const String& APassword) = 0;
  // Decrypts (or encrypts: RC4 is its own inverse) ACount bytes that lie at APosition of the
  // stream, in place. Positions only move forward between calls.
  virtual void Decrypt(uint8_t* AData, int64_t APosition, int64_t ACount) = 0;
  void Encrypt(uint8_t* AData, int64_t APosition, int64_t ACount) { Decrypt(AData, APosition, ACount); }
  // The FILEPASS body after the encryption type and the major version.
  virtual void Save(std::vector<uint8_t>& ABody) const = 0;
  // The major version that FILEPASS gives for this scheme.
  virtual uint16_t MajorVersion() const = 0;
  // What the workbook keeps of the scheme between a load and a save; empty for the standard one.
  virtual String SchemeName() const { return String(); }
};

class TdxXLSCustomEncryptor : public TdxXLSAbstractEncryptor {
 public:
  void Decrypt(uint8_t* AData, int64_t APosition, int64_t ACount) override;

 protected:
  // A fresh key stream for the 1024-byte block ABlock, made from the current password hash.
  virtual std::unique_ptr<platform::crypto::Rc4> CreateBlockKey(uint32_t ABlock) const = 0;
  // Checks a password against the stored verifier; the hash of the right one stays.
  bool CheckVerifier(platform::crypto::HashAlgorithm AAlgorithm);
  void SkipTo(int64_t APosition);

  platform::crypto::Bytes FSalt, FEncryptedVerifier, FEncryptedVerifierHash, FPasswordHash;
  std::unique_ptr<platform::crypto::Rc4> FKey;
  int64_t FBlockNumber = -1;
  int64_t FPosition = 0;
};

// The RC4 scheme of binary documents: MD5 of the password and the salt.
class TdxXLSStandardEncryptor : public TdxXLSCustomEncryptor {
 public:
  // Reads the parameters from a FILEPASS body that starts at the minor version.
  TdxXLSStandardEncryptor(const uint8_t* AData, size_t ASize);
  // A new salt and verifier for the password, for writing.
  explicit TdxXLSStandardEncryptor(const String& APassword);
  bool CheckPassword(const String& APassword) override;
  void Save(std::vector<uint8_t>& ABody) const override;
  uint16_t MajorVersion() const override { return 1; }

 protected:
  std::unique_ptr<platform::crypto::Rc4> CreateBlockKey(uint32_t ABlock) const override;

 private:
  void DeriveHash(const String& APassword);
};

// RC4 through the CryptoAPI parameters: a header names the hash and the key size.
class TdxXLSStrongEncryptor : public TdxXLSCustomEncryptor {
 public:
  TdxXLSStrongEncryptor(const uint8_t* AData, size_t ASize);
  // A new salt and verifier for the password, for writing, with MD5 or SHA-1 and keys of 40 to
  // 128 bits in steps of 8 (anything else: SHA-1 and 128 bits).
  explicit TdxXLSStrongEncryptor(
      const String& APassword,
      platform::crypto::HashAlgorithm AHashAlgorithm = platform::crypto::HashAlgorithm::SHA1,
      int32_t AKeySize = 128);
  bool CheckPassword(const String& APassword) override;
  void Save(std::vector<uint8_t>& ABody) const override;
  uint16_t MajorVersion() const override { return 4; }
  String SchemeName() const override { return dxXLSStrongEncryptionScheme(FHashAlgorithm, FKeySize); }

 protected:
  std::unique_ptr<platform::crypto::Rc4> CreateBlockKey(uint32_t ABlock) const override;

 private:
  void DeriveHash(const String& APassword);

  platform::crypto::HashAlgorithm FHashAlgorithm = platform::crypto::HashAlgorithm::SHA1;
  int32_t FKeySize = 128;
};

// The encryptor that writes a workbook kept under AScheme (see SchemeName) with APassword.
std::unique_ptr<TdxXLSAbstractEncryptor> dxXLSCreateEncryptorForSave(const String& AScheme,
                                                                     const String& APassword);

// The encryptor that a FILEPASS body (after its encryption type) names; raises
// EdxSpreadSheetReaderError "Unsupported Encryption Algorithm" for another scheme.
std::unique_ptr<TdxXLSAbstractEncryptor> dxXLSCreateEncryptor(const uint8_t* AData, size_t ASize);

// The password of files encrypted without one from the user (the format's standard default);
// a process-wide setting, read at each load and save.
String& dxXLSDefaultEncryptionPassword();
