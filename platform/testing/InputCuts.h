#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// Damaged copies of a reader's input, made the same way by every reader's tests: cut at evenly
// spread lengths, or with a few bytes changed from a fixed seed.

// About ACount evenly spread lengths from 0 to ASize, ASize last.
inline std::vector<size_t> TruncatedInputLengths(size_t ASize, size_t ACount) {
  const size_t stride = std::max<size_t>(1, ASize / ACount) | 1;
  std::vector<size_t> result;
  for (size_t length = 0; length < ASize; length += stride) result.push_back(length);
  result.push_back(ASize);
  return result;
}

// AData with 1 to 8 bytes set to random values; one copy in ten is also cut at a random length.
inline std::vector<uint8_t> MutatedInput(const std::vector<uint8_t>& AData, std::mt19937& ARandom) {
  std::vector<uint8_t> result = AData;
  if (result.empty()) return result;
  const uint32_t changes = 1 + ARandom() % 8;
  for (uint32_t i = 0; i < changes; ++i) result[ARandom() % result.size()] = static_cast<uint8_t>(ARandom());
  if (ARandom() % 10 == 0) result.resize(ARandom() % result.size());
  return result;
}
