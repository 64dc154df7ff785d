#pragma once

#include <cstdint>

#include "platform/core/String.h"
#include "platform/crypto/Crypto.h"

namespace platform::crypto {

// The password verifiers of workbook and sheet protection and of document encryption.

// The password reduced to one byte per character for the legacy 16-bit key: at most the first
// 15 characters, each its low byte, or its high byte when the low byte is 0.
Bytes LegacyPasswordBytes(StringView APassword);
// The published 16-bit legacy protection key of those bytes.
uint16_t LegacyPasswordKey(const Bytes& APasswordBytes);

// The salted, iterated password hash: H(salt + password as UTF-16LE), then ASpinCount times
// H(previous + iteration) or, with AIteratorFirst, H(iteration + previous); the iteration is a
// 32-bit little-endian counter starting at 0.
Bytes IteratedPasswordHash(StringView APassword, const Bytes& ASalt, HashAlgorithm AAlgorithm,
                           uint32_t ASpinCount, bool AIteratorFirst = false);
// The same over input bytes, in a caller's hash object (reused across the iterations).
Bytes IteratedPasswordHash(const Bytes& AInput, const Bytes& ASalt, Hash& AHash, uint32_t ASpinCount,
                           bool AIteratorFirst);
// A text as UTF-16LE bytes, the form every password hash takes its password in.
Bytes Utf16LEBytes(StringView AText);

// Salt bytes from the system's random source, each in 1..255 (a zero byte would end the salt
// for readers that treat it as a C string).
Bytes GenerateSaltBytes(size_t ACount);

}  // namespace platform::crypto
