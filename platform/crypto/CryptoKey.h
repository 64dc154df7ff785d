#pragma once

#include <cstdint>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/crypto/Crypto.h"

// The small cryptographic layer of document encryption: algorithm numbers as encrypted files
// name them, symmetric keys with their chaining mode and IV, and a cipher over bytes and streams.

// The numbering of the platform's cryptography, as files store it.
enum class TdxCipherChainingMode : uint8_t { CBC = 1, ECB = 2, OFB = 3, CFB = 4 };

class TdxCryptoAlgorithms {
 public:
  static constexpr uint32_t PROV_RSA_FULL = 1;
  static constexpr uint32_t PROV_RSA_AES = 24;
  static constexpr uint32_t CALG_RC4 = 0x6801;
  static constexpr uint32_t CALG_AES_128 = 0x660E;
  static constexpr uint32_t CALG_AES_192 = 0x660F;
  static constexpr uint32_t CALG_AES_256 = 0x6610;
  static constexpr uint32_t CALG_SHA1 = 0x8004;
  static constexpr uint32_t CALG_SHA_256 = 0x800C;
  static constexpr uint32_t CALG_SHA_384 = 0x800D;
  static constexpr uint32_t CALG_SHA_512 = 0x800E;

  // The provider type and algorithm of a name ("AES", "SHA512"...) and key or digest size in
  // bits; false for a pair outside the table. Names are compared exactly.
  static bool GetInfo(const String& AName, int32_t AKeySize, uint32_t& AProviderType, uint32_t& AAlgorithm);
  // The digest of a hash algorithm number; false for the other numbers.
  static bool GetHashAlgorithm(uint32_t AAlgorithm, platform::crypto::HashAlgorithm& AResult);
  // The key length in bytes of an AES algorithm number; 0 for the other numbers.
  static int32_t AesKeyLength(uint32_t AAlgorithm);
};

// A symmetric key: AES, imported from raw bytes. The key bytes are wiped when it goes.
class TdxCryptoKey {
 public:
  // Raises platform::ArgumentException unless AAlgorithm is an AES number and AKey as long as it
  // requires.
  TdxCryptoKey(uint32_t AAlgorithm, const platform::crypto::Bytes& AKey);
  ~TdxCryptoKey();
  TdxCryptoKey(const TdxCryptoKey&) = delete;
  TdxCryptoKey& operator=(const TdxCryptoKey&) = delete;

  uint32_t Algorithm() const { return FAlgorithm; }
  int32_t GetBlockSize() const { return 16; }
  TdxCipherChainingMode GetChainingMode() const { return FChainingMode; }
  void SetChainingMode(TdxCipherChainingMode AValue) { FChainingMode = AValue; }
  const platform::crypto::Bytes& GetIV() const { return FIV; }
  void SetIV(const platform::crypto::Bytes& AValue);  // exactly one block

 private:
  friend class TdxCipher;
  uint32_t FAlgorithm;
  platform::crypto::Bytes FKey;
  platform::crypto::Bytes FIV;
  TdxCipherChainingMode FChainingMode = TdxCipherChainingMode::CBC;
};

// Encryption and decryption with a key's chaining mode. In CBC and CFB mode the key's IV
// advances, so that consecutive calls continue one message. Encrypting with AFinal adds the
// standard block padding; without it, and always when decrypting, the data must be whole
// blocks (CFB takes any length). Decryption never removes padding: every caller knows the
// length of the plain text and cuts it there.
class TdxCipher {
 public:
  static platform::crypto::Bytes Encrypt(TdxCryptoKey& AKey, const platform::crypto::Bytes& AData,
                                         bool AFinal);
  static platform::crypto::Bytes Decrypt(TdxCryptoKey& AKey, const platform::crypto::Bytes& AData);
  // Everything from the source's position to its end, into the target at its position; a last
  // piece of the encrypted source that is not a whole block is completed with zeros.
  static void Encrypt(TdxCryptoKey& AKey, platform::Stream& ASource, platform::Stream& ATarget, bool AFinal);
  static void Decrypt(TdxCryptoKey& AKey, platform::Stream& ASource, platform::Stream& ATarget);
};

namespace platform::crypto {

// Reads up to ACount bytes, fewer only at the end of the stream.
int64_t ReadFully(platform::Stream& AStream, uint8_t* ABuffer, int64_t ACount);
// Cuts AData to ASize bytes or extends it with AFill.
Bytes FixSize(Bytes AData, size_t ASize, uint8_t AFill);
// Overwrites secret bytes before their memory is released.
void Wipe(Bytes& AData);

}  // namespace platform::crypto
