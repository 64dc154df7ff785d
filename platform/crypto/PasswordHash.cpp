#include "platform/crypto/PasswordHash.h"

#include <algorithm>

namespace platform::crypto {

Bytes LegacyPasswordBytes(StringView APassword) {
  const size_t count = std::min<size_t>(APassword.size(), 15);
  Bytes result(count);
  for (size_t i = 0; i < count; ++i) {
    const Char c = APassword[i];
    const uint8_t low = static_cast<uint8_t>(c & 0xFF);
    result[i] = low != 0 ? low : static_cast<uint8_t>(c >> 8);
  }
  return result;
}

uint16_t LegacyPasswordKey(const Bytes& APasswordBytes) {
  // Walk the bytes from the last to the first, rotating the 15-bit word left by one before each
  // byte; then fold in the length and the constant.
  uint32_t hash = 0;
  auto rotate = [](uint32_t AValue) { return ((AValue >> 14) & 0x01) | ((AValue << 1) & 0x7FFF); };
  for (auto it = APasswordBytes.rbegin(); it != APasswordBytes.rend(); ++it) hash = rotate(hash) ^ *it;
  hash = rotate(hash);
  hash ^= static_cast<uint32_t>(APasswordBytes.size());
  hash ^= 0xCE4B;
  return static_cast<uint16_t>(hash);
}

Bytes Utf16LEBytes(StringView AText) {
  Bytes result;
  result.reserve(AText.size() * 2);
  for (Char c : AText) {
    result.push_back(static_cast<uint8_t>(c & 0xFF));
    result.push_back(static_cast<uint8_t>(c >> 8));
  }
  return result;
}

Bytes IteratedPasswordHash(const Bytes& AInput, const Bytes& ASalt, Hash& AHash, uint32_t ASpinCount,
                           bool AIteratorFirst) {
  AHash.Update(ASalt);
  AHash.Update(AInput);
  // Each round hashes the counter and the previous digest as one block, in place: no allocation
  // in a loop that may run ten million times.
  const size_t size = AHash.DigestSize();
  uint8_t block[4 + 64];
  uint8_t* const digest = AIteratorFirst ? block + 4 : block;
  uint8_t* const counter = AIteratorFirst ? block : block + size;
  AHash.Final(digest);
  for (uint32_t i = 0; i < ASpinCount; ++i) {
    counter[0] = static_cast<uint8_t>(i);
    counter[1] = static_cast<uint8_t>(i >> 8);
    counter[2] = static_cast<uint8_t>(i >> 16);
    counter[3] = static_cast<uint8_t>(i >> 24);
    AHash.Update(block, size + 4);
    AHash.Final(digest);
  }
  Bytes value(digest, digest + size);
  std::fill(std::begin(block), std::end(block), uint8_t{0});
  return value;
}

Bytes IteratedPasswordHash(StringView APassword, const Bytes& ASalt, HashAlgorithm AAlgorithm,
                           uint32_t ASpinCount, bool AIteratorFirst) {
  Hash hash(AAlgorithm);
  Bytes input = Utf16LEBytes(APassword);
  Bytes result = IteratedPasswordHash(input, ASalt, hash, ASpinCount, AIteratorFirst);
  std::fill(input.begin(), input.end(), 0);
  return result;
}

Bytes GenerateSaltBytes(size_t ACount) {
  Bytes result;
  result.reserve(ACount);
  // Rejecting zero bytes keeps the others uniform over 1..255.
  while (result.size() < ACount) {
    for (uint8_t b : RandomBytes(ACount - result.size() + 8))
      if (b != 0 && result.size() < ACount) result.push_back(b);
  }
  return result;
}

}  // namespace platform::crypto
