#include "platform/crypto/PasswordHashCodeCalculator.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

using platform::crypto::Bytes;
using platform::crypto::HashAlgorithm;

namespace {

// The legacy document-protection tables: the start of the high word by password length, and
// the words that each set bit of each byte folds in.
constexpr uint16_t kInitialCodeArray[15] = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                            0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};

constexpr uint16_t kEncryptionMatrix[15][7] = {{0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09},
                                               {0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF},
                                               {0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0},
                                               {0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40},
                                               {0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5},
                                               {0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A},
                                               {0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9},
                                               {0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0},
                                               {0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC},
                                               {0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10},
                                               {0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168},
                                               {0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C},
                                               {0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD},
                                               {0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC},
                                               {0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4}};

[[noreturn]] void ThrowUnsupported(TdxHashAlgorithmType AType) {
  throw platform::ArgumentException(
      platform::Format(u"Unsupported hash algorithm (Code: %d).", {static_cast<int32_t>(AType)}));
}

}  // namespace

Bytes TdxPasswordHashCodeCalculator::CalculatePasswordBytes(const String& APassword) {
  return platform::crypto::LegacyPasswordBytes(APassword);
}

uint16_t TdxPasswordHashCodeCalculator::CalculateKeyHighWord(const Bytes& APasswordBytes) {
  const size_t count = std::min<size_t>(APasswordBytes.size(), 15);
  if (count == 0) return 0;
  uint16_t result = kInitialCodeArray[count - 1];
  for (size_t i = 0; i < count; ++i)
    for (int bit = 0; bit < 7; ++bit)
      if (APasswordBytes[i] & (1 << bit)) result ^= kEncryptionMatrix[15 - count + i][bit];
  return result;
}

uint16_t TdxPasswordHashCodeCalculator::CalculateKeyLowWord(const Bytes& APasswordBytes) {
  return platform::crypto::LegacyPasswordKey(APasswordBytes);
}

uint32_t TdxPasswordHashCodeCalculator::CalculateLegacyKey(const String& APassword) {
  const Bytes bytes = CalculatePasswordBytes(APassword);
  if (bytes.empty()) return 0;
  return (static_cast<uint32_t>(CalculateKeyHighWord(bytes)) << 16) | CalculateKeyLowWord(bytes);
}

Bytes TdxPasswordHashCodeCalculator::CalculateLegacyPasswordHash(const String& APassword) {
  if (APassword.empty()) return {};
  const uint32_t key = CalculateLegacyKey(APassword);
  return {static_cast<uint8_t>(key >> 24), static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8),
          static_cast<uint8_t>(key)};
}

Bytes TdxPasswordHashCodeCalculator::CalculateOpenOfficePasswordHash(const String& APassword) {
  return platform::crypto::Hash::Compute(HashAlgorithm::SHA1, platform::crypto::Utf16LEBytes(APassword));
}

Bytes TdxPasswordHashCodeCalculator::CalculatePasswordHash(const String& APassword, const Bytes& ASalt,
                                                           TdxHashAlgorithmType AHashAlgorithmType,
                                                           uint32_t ASpinCount) {
  const std::optional<HashAlgorithm> algorithm = GetHashAlgorithm(AHashAlgorithmType);
  if (!algorithm) ThrowUnsupported(AHashAlgorithmType);
  platform::crypto::Hash hash(*algorithm);
  return CalculatePasswordHash(APassword, ASalt, false, hash, ASpinCount);
}

Bytes TdxPasswordHashCodeCalculator::CalculatePasswordHash(const String& APassword, const Bytes& ASalt,
                                                           bool AIterationNumberFirst,
                                                           platform::crypto::Hash& AHash,
                                                           uint32_t ASpinCount) {
  Bytes input = platform::crypto::Utf16LEBytes(APassword);
  Bytes result = CalculatePasswordHash(input, ASalt, AIterationNumberFirst, AHash, ASpinCount);
  std::fill(input.begin(), input.end(), 0);
  return result;
}

Bytes TdxPasswordHashCodeCalculator::CalculatePasswordHash(const Bytes& APasswordBytes, const Bytes& ASalt,
                                                           bool AIterationNumberFirst,
                                                           platform::crypto::Hash& AHash,
                                                           uint32_t ASpinCount) {
  return platform::crypto::IteratedPasswordHash(APasswordBytes, ASalt, AHash, ASpinCount,
                                                AIterationNumberFirst);
}

bool TdxPasswordHashCodeCalculator::CalculatePasswordHash(const String& APassword, const Bytes& ASalt,
                                                          Bytes& AHash, bool AIteratorFirst,
                                                          TdxHashAlgorithmType AAlgorithm,
                                                          uint32_t ASpinCount) {
  AHash.clear();
  HashAlgorithm algorithm;
  if (!TryGetAlgorithm(AAlgorithm, algorithm)) return false;
  platform::crypto::Hash hash(algorithm);
  AHash = CalculatePasswordHash(APassword, ASalt, AIteratorFirst, hash, ASpinCount);
  return true;
}

Bytes TdxPasswordHashCodeCalculator::CalculateRichEditPasswordHash(const String& APassword,
                                                                   const Bytes& ASalt,
                                                                   TdxHashAlgorithmType AHashAlgorithmType,
                                                                   uint32_t ASpinCount) {
  return CalculateRichEditPasswordHash(APassword, ASalt, GetHashAlgorithm(AHashAlgorithmType), ASpinCount);
}

Bytes TdxPasswordHashCodeCalculator::CalculateRichEditPasswordHash(
    const String& APassword, const Bytes& ASalt, std::optional<HashAlgorithm> AHashAlgorithm,
    uint32_t ASpinCount) {
  if (!AHashAlgorithm) return CalculateLegacyPasswordHash(APassword);
  const uint32_t key = CalculateLegacyKey(APassword);
  String digits;
  for (int byte = 0; byte < 4; ++byte) digits += platform::IntToHex((key >> (8 * byte)) & 0xFF, 2);
  platform::crypto::Hash hash(*AHashAlgorithm);
  return CalculatePasswordHash(digits, ASalt, false, hash, ASpinCount);
}

std::optional<HashAlgorithm> TdxPasswordHashCodeCalculator::GetHashAlgorithm(
    TdxHashAlgorithmType AHashAlgorithmType) {
  if (AHashAlgorithmType == TdxHashAlgorithmType::None) return std::nullopt;
  HashAlgorithm result;
  if (!TryGetAlgorithm(AHashAlgorithmType, result)) ThrowUnsupported(AHashAlgorithmType);
  return result;
}

bool TdxPasswordHashCodeCalculator::TryGetAlgorithm(TdxHashAlgorithmType AAlgorithm, HashAlgorithm& AResult) {
  switch (AAlgorithm) {
    case TdxHashAlgorithmType::MD2:
      AResult = HashAlgorithm::MD2;
      return true;
    case TdxHashAlgorithmType::MD4:
      AResult = HashAlgorithm::MD4;
      return true;
    case TdxHashAlgorithmType::MD5:
      AResult = HashAlgorithm::MD5;
      return true;
    case TdxHashAlgorithmType::SHA1:
      AResult = HashAlgorithm::SHA1;
      return true;
    case TdxHashAlgorithmType::SHA256:
      AResult = HashAlgorithm::SHA256;
      return true;
    case TdxHashAlgorithmType::SHA384:
      AResult = HashAlgorithm::SHA384;
      return true;
    case TdxHashAlgorithmType::SHA512:
      AResult = HashAlgorithm::SHA512;
      return true;
    default:
      return false;
  }
}

Bytes GenerateSaltBytes(size_t ACount) { return platform::crypto::GenerateSaltBytes(ACount); }
