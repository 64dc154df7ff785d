#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/String.h"
#include "platform/crypto/PasswordHash.h"

// The hash algorithms as workbook and document files number them.
enum class TdxHashAlgorithmType : uint8_t {
  None = 0,
  MD2 = 1,
  MD4 = 2,
  MD5 = 3,
  SHA1 = 4,
  MAC = 5,
  Ripemd = 6,
  Ripemd160 = 7,
  Reserved1 = 8,
  HMAC = 9,
  Reserved2 = 10,
  Reserved3 = 11,
  SHA256 = 12,
  SHA384 = 13,
  SHA512 = 14
};

// The password hashes of document and sheet protection and of document encryption: the
// legacy 32-bit key, the plain SHA-1 form, and the salted, iterated forms.
class TdxPasswordHashCodeCalculator {
 public:
  // At most the first 15 characters, each its low byte, or its high byte when the low byte is 0.
  static platform::crypto::Bytes CalculatePasswordBytes(const String& APassword);
  // The two halves of the legacy key. The low word of no bytes is 0xCE4B, the verifier that
  // workbook protection keeps for an empty password; the key of an empty password is 0.
  static uint16_t CalculateKeyHighWord(const platform::crypto::Bytes& APasswordBytes);
  static uint16_t CalculateKeyLowWord(const platform::crypto::Bytes& APasswordBytes);
  static uint32_t CalculateLegacyKey(const String& APassword);
  // The legacy key's four bytes, most significant first; empty for an empty password.
  static platform::crypto::Bytes CalculateLegacyPasswordHash(const String& APassword);
  // SHA-1 of the password as UTF-16LE.
  static platform::crypto::Bytes CalculateOpenOfficePasswordHash(const String& APassword);

  // H(salt + password), then ASpinCount rounds of H(previous + round); raises "Unsupported hash
  // algorithm (Code: %d)." for a type without a digest, including None.
  static platform::crypto::Bytes CalculatePasswordHash(const String& APassword,
                                                       const platform::crypto::Bytes& ASalt,
                                                       TdxHashAlgorithmType AHashAlgorithmType,
                                                       uint32_t ASpinCount);
  // The same in a caller's hash object, with the round number before (AIterationNumberFirst) or
  // after the previous hash.
  static platform::crypto::Bytes CalculatePasswordHash(const String& APassword,
                                                       const platform::crypto::Bytes& ASalt,
                                                       bool AIterationNumberFirst,
                                                       platform::crypto::Hash& AHash, uint32_t ASpinCount);
  static platform::crypto::Bytes CalculatePasswordHash(const platform::crypto::Bytes& APasswordBytes,
                                                       const platform::crypto::Bytes& ASalt,
                                                       bool AIterationNumberFirst,
                                                       platform::crypto::Hash& AHash, uint32_t ASpinCount);
  // False (and AHash empty) for an algorithm this system cannot compute; never raises.
  static bool CalculatePasswordHash(const String& APassword, const platform::crypto::Bytes& ASalt,
                                    platform::crypto::Bytes& AHash, bool AIteratorFirst,
                                    TdxHashAlgorithmType AAlgorithm, uint32_t ASpinCount);

  // Document protection: the legacy hash for None, otherwise the iterated hash of the legacy
  // key's eight hexadecimal digits, least significant byte first.
  static platform::crypto::Bytes CalculateRichEditPasswordHash(const String& APassword,
                                                               const platform::crypto::Bytes& ASalt,
                                                               TdxHashAlgorithmType AHashAlgorithmType,
                                                               uint32_t ASpinCount);
  static platform::crypto::Bytes CalculateRichEditPasswordHash(
      const String& APassword, const platform::crypto::Bytes& ASalt,
      std::optional<platform::crypto::HashAlgorithm> AHashAlgorithm, uint32_t ASpinCount);

  // Nothing for None; the digest for MD2, MD4, MD5, SHA-1 and the SHA-2 types; every other type
  // raises "Unsupported hash algorithm (Code: %d).".
  static std::optional<platform::crypto::HashAlgorithm> GetHashAlgorithm(
      TdxHashAlgorithmType AHashAlgorithmType);
  // The digest behind an algorithm number; false for None and the ones not supported.
  static bool TryGetAlgorithm(TdxHashAlgorithmType AAlgorithm, platform::crypto::HashAlgorithm& AResult);
};

// Random salt bytes, each in 1..255.
platform::crypto::Bytes GenerateSaltBytes(size_t ACount);
