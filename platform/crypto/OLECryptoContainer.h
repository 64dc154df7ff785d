#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/CryptoKey.h"

// The encrypted OOXML package: a compound file holding "EncryptionInfo" (how the package was
// encrypted and how a password is checked), "EncryptedPackage" and the data-space streams.

// Every failure of an encrypted package, with one of the texts of CryptoTexts.h.
class EdxOLECryptoContainerError : public platform::Exception {
  using Exception::Exception;
};

// The user cancelled the password entry: the operation ends without a message.
class EdxOLECryptoContainerAbort : public platform::AbortException {};

// One encryption scheme, chosen by the version at the start of "EncryptionInfo".
class TdxOLECryptoContainerEncryptor {
 public:
  virtual ~TdxOLECryptoContainerEncryptor() = default;

  // The rest of the source, from its position, into the target.
  virtual void DecryptData(platform::Stream& ASource, platform::Stream& ATarget) = 0;
  virtual void EncryptData(platform::Stream& ASource, platform::Stream& ATarget) = 0;
  // True when the password opens the package; the data key is then ready.
  virtual bool CheckPassword(const String& APassword) = 0;
  // The "EncryptedPackage" stream (its 8-byte plain size, then the data) into the target.
  virtual void DecryptPackage(platform::Stream& ASource, platform::Stream& ATarget);
  virtual void LoadEncryptionInfo(platform::Stream& AStream) = 0;
  virtual void EncryptPackage(platform::Stream& ASource, platform::Stream& ATarget);
  virtual void PrepareEncryption(const String& APassword) = 0;
  virtual void SaveEncryptionInfo(platform::Stream& AStream) = 0;
  // The "EncryptionInfo" version handled, as one little-endian 32-bit value.
  virtual uint32_t ID() const = 0;
};

// A class reference: creates an encryptor of one scheme.
using TdxOLECryptoContainerEncryptorClass = std::unique_ptr<TdxOLECryptoContainerEncryptor> (*)();

// The parameters that both schemes share.
class TdxOLECryptoContainerEncryptorCryptoAPI : public TdxOLECryptoContainerEncryptor {
 protected:
  static platform::crypto::Bytes HashBytes(platform::crypto::HashAlgorithm AAlgorithm,
                                           const platform::crypto::Bytes& AData);

  TdxCipherChainingMode FChainingMode = TdxCipherChainingMode::CBC;
  platform::crypto::HashAlgorithm FHashAlgorithm = platform::crypto::HashAlgorithm::SHA1;
  uint32_t FCipherAlgorithm = TdxCryptoAlgorithms::CALG_AES_128;
  uint32_t FProviderType = TdxCryptoAlgorithms::PROV_RSA_AES;
  int32_t FKeySize = 128;
  int32_t FBlockSize = 16;
  platform::crypto::Bytes FSalt;
};

// Standard encryption (version 4.2): AES-ECB under a key derived from 50,000 rounds of SHA-1;
// read and written.
class TdxOLECryptoContainerEncryptorStandard : public TdxOLECryptoContainerEncryptorCryptoAPI {
 public:
  static constexpr uint32_t kID = 0x00020004;
  static std::unique_ptr<TdxOLECryptoContainerEncryptor> Create();

  TdxOLECryptoContainerEncryptorStandard();
  ~TdxOLECryptoContainerEncryptorStandard() override;

  void DecryptData(platform::Stream& ASource, platform::Stream& ATarget) override;
  void EncryptData(platform::Stream& ASource, platform::Stream& ATarget) override;
  bool CheckPassword(const String& APassword) override;
  void LoadEncryptionInfo(platform::Stream& AStream) override;
  void PrepareEncryption(const String& APassword) override;
  void SaveEncryptionInfo(platform::Stream& AStream) override;
  uint32_t ID() const override { return kID; }

 protected:
  virtual void GenerateKey(const String& APassword);

 private:
  uint32_t FFlags = 0x24;  // AES (0x20) under the standard key derivation (0x04)
  String FProviderName = u"Microsoft Enhanced RSA and AES Cryptographic Provider (Prototype)";
  platform::crypto::Bytes FEncryptedVerifier;
  uint32_t FVerifierHashSize = 20;
  platform::crypto::Bytes FEncryptedVerifierHash;
  std::unique_ptr<TdxCryptoKey> FCipherKey;
};

// Agile encryption (version 4.4), read and written (new packages: AES-256, SHA-512, 100,000
// rounds): parameters in an XML descriptor, a key encrypted under the password's iterated hash,
// the package in 4096-byte segments with their own IVs, and a keyed hash over the encrypted
// package that proves it is unaltered. Its descriptor holds that hash, so EncryptPackage comes
// before SaveEncryptionInfo.
class TdxOLECryptoContainerEncryptorAgile : public TdxOLECryptoContainerEncryptorCryptoAPI {
 public:
  static constexpr uint32_t kID = 0x00040004;
  static std::unique_ptr<TdxOLECryptoContainerEncryptor> Create();

  ~TdxOLECryptoContainerEncryptorAgile() override;

  void DecryptData(platform::Stream& ASource, platform::Stream& ATarget) override;
  void EncryptData(platform::Stream& ASource, platform::Stream& ATarget) override;
  bool CheckPassword(const String& APassword) override;
  void DecryptPackage(platform::Stream& ASource, platform::Stream& ATarget) override;
  void LoadEncryptionInfo(platform::Stream& AStream) override;
  void EncryptPackage(platform::Stream& ASource, platform::Stream& ATarget) override;
  void PrepareEncryption(const String& APassword) override;
  void SaveEncryptionInfo(platform::Stream& AStream) override;
  uint32_t ID() const override { return kID; }

  // The most rounds of the password hash a package may ask for (the format's own limit by
  // default): every password tried costs that many rounds, so a package that asks for more is
  // refused as an unsupported encryption before any password is tried. Process-wide.
  static uint32_t& MaxSpinCount();

 private:
  struct TKeyParameters {
    platform::crypto::Bytes Salt;
    platform::crypto::HashAlgorithm HashAlgorithm = platform::crypto::HashAlgorithm::SHA1;
    size_t HashSize = 20;
    TdxCipherChainingMode ChainingMode = TdxCipherChainingMode::CBC;
    uint32_t ProviderType = TdxCryptoAlgorithms::PROV_RSA_AES;
    uint32_t CipherAlgorithm = TdxCryptoAlgorithms::CALG_AES_128;
    int32_t BlockSize = 16;
    int32_t KeyBits = 128;
  };
  void VerifyDataIntegrity(platform::Stream& ASource);
  // The container's cipher settings are those of the key data.
  void TakeKeyDataSettings();
  // The key that encrypts one of the password key's values: the password's hash joined with the
  // value's block key, hashed again and cut to the key size, chained from the salt.
  std::unique_ptr<TdxCryptoKey> PasswordBlockKey(const platform::crypto::Bytes& APasswordHash,
                                                 const platform::crypto::Bytes& ABlockKey) const;

  TKeyParameters FKeyData;
  TKeyParameters FPasswordKey;
  uint32_t FSpinCount = 0;
  platform::crypto::Bytes FEncryptedVerifierHashInput;
  platform::crypto::Bytes FEncryptedVerifierHashValue;
  platform::crypto::Bytes FEncryptedKeyValue;
  platform::crypto::Bytes FEncryptedHmacKey;
  platform::crypto::Bytes FEncryptedHmacValue;
  std::unique_ptr<TdxCryptoKey> FDataKey;
};

// The process-wide list of schemes, keyed by version; holds Agile and Standard from the start.
class TdxOLECryptoContainerEncryptors {
 public:
  static void Register(uint32_t AID, TdxOLECryptoContainerEncryptorClass AClass);
  static void Unregister(uint32_t AID);
  static TdxOLECryptoContainerEncryptorClass FindByID(uint32_t AID);
  // Raises "Unsupported encryptor (Code: %d)." for a version without a scheme.
  static TdxOLECryptoContainerEncryptorClass GetByID(uint32_t AID);
};

// The streams that declare the encryption transform of an encrypted package.
class TdxOLECryptoContainerDataSpaces {
 public:
  static void WriteVersion(platform::Stream& AStream);
  static void WriteDataSpaceMap(platform::Stream& AStream);
  static void WriteDataSpaceDefinition(platform::Stream& AStream);
  static void WriteDataTransformInfo(platform::Stream& AStream);
};

class TdxOLECryptoContainer {
 public:
  // Fills the password variable and returns true, or returns false when the user cancels.
  using TdxPasswordFunction = std::function<bool(String& APassword)>;

  // A compound file whose root holds "EncryptionInfo" and "EncryptedPackage"; the stream's
  // position is restored, and any damage gives false.
  static bool IsOurStream(platform::Stream& AStream);
  // False (target empty) when the source is no encrypted package: the caller reads it as a
  // plain one. Otherwise the decrypted package, at position 0, and true. APassword is tried
  // first (when not empty) and holds the one that worked; AAttemptCount more are asked of
  // APasswordFunction. A password already tried in this call is not derived again (it fails
  // again at once). Raises EdxOLECryptoContainerError ("The password you supplied is not
  // correct." once the attempts are used up), EdxOLECryptoContainerAbort when the user
  // cancels, and the compound file's error for a damaged file.
  static bool Decrypt(platform::Stream& ASource, std::unique_ptr<platform::MemoryStream>& ATarget,
                      int32_t AAttemptCount, const TdxPasswordFunction& APasswordFunction, String& APassword);
  static bool Decrypt(platform::Stream& ASource, std::unique_ptr<platform::MemoryStream>& ATarget,
                      int32_t AAttemptCount, const TdxPasswordFunction& APasswordFunction);
  static bool Decrypt(platform::Stream& ASource, const String& APassword,
                      std::unique_ptr<platform::MemoryStream>& ATarget);
  // The version of the "EncryptionInfo" of an encrypted package (the scheme's ID); 0 for any
  // other stream. The stream's position is restored.
  static uint32_t EncryptorID(platform::Stream& AStream);
  // Writes the whole source package, encrypted with the password, as a compound file.
  static void Encrypt(platform::Stream& ASource, platform::Stream& ATarget,
                      TdxOLECryptoContainerEncryptorClass AEncryptorClass, const String& APassword);
  static void Encrypt(platform::Stream& ASource, platform::Stream& ATarget,
                      TdxOLECryptoContainerEncryptor& AEncryptor);
};
