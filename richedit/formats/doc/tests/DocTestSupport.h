#pragma once

// Building property modifier groups byte by byte, for the DOC tests.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "richedit/formats/doc/FormattedDiskPages.h"

namespace doctest {

using Bytes = std::vector<uint8_t>;

inline Bytes Sprm(uint16_t AOpcode, Bytes AOperand) { return TdxFormattedDiskPageHelper::BuildSprm(AOpcode, AOperand); }
inline Bytes Short(int32_t AValue) { return {static_cast<uint8_t>(AValue), static_cast<uint8_t>(AValue >> 8)}; }
inline Bytes Join(std::initializer_list<Bytes> AParts) {
  Bytes result;
  for (const Bytes& part : AParts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

}  // namespace doctest
