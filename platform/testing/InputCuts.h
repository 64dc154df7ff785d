#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>
#include <unordered_set>
#include <vector>

// Damaged copies of a reader's input, made the same way by every reader's tests: cut at evenly
// spread lengths, at the edges of its structures, or with a few bytes changed from a fixed seed.

// About ACount evenly spread lengths from 0 to ASize, ASize last.
inline std::vector<size_t> TruncatedInputLengths(size_t ASize, size_t ACount) {
  const size_t stride = std::max<size_t>(1, ASize / ACount) | 1;
  std::vector<size_t> result;
  for (size_t length = 0; length < ASize; length += stride) result.push_back(length);
  result.push_back(ASize);
  return result;
}

// Where to cut a markup file so that every structure in it is cut inside and at its edges, without
// cutting at every byte: right before and right after every markup byte of AMarkup (a group, a
// tag, a control word's backslash, a delimiter) and at every change between letters, digits,
// spaces and other bytes in the few bytes after one (inside a keyword, between a keyword and its
// value), each once for the bytes around it (a structure repeated a hundred times is cut the same
// way once), and every ASampleStride-th byte besides (long runs of text or picture data, at both
// parities while the stride is odd). Lengths run from 0 to the whole size, ascending, each once.
inline std::vector<size_t> StructuralCutLengths(std::string_view AInput, std::string_view AMarkup,
                                                size_t ASampleStride = 61) {
  const auto markup = [&](char AChar) { return AMarkup.find(AChar) != std::string_view::npos; };
  const auto kind = [](char AChar) {
    const auto byte = static_cast<unsigned char>(AChar);
    if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') return 0;
    if (byte >= '0' && byte <= '9') return 1;
    if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') return 2;
    return 3;
  };
  constexpr size_t KeywordReach = 12;   // longer than the keywords and values worth cutting inside
  constexpr size_t ContextBefore = 12;  // the bytes before a cut that tell one place from another
  std::vector<size_t> result{0};
  std::unordered_set<std::string_view> contexts;
  size_t sinceMarkup = KeywordReach;
  for (size_t length = 1; length < AInput.size(); ++length) {
    const char before = AInput[length - 1];
    const char after = AInput[length];
    sinceMarkup = markup(before) ? 0 : sinceMarkup + 1;
    const bool structural =
        markup(before) || markup(after) || (sinceMarkup < KeywordReach && kind(before) != kind(after));
    const size_t from = length - std::min(length, ContextBefore);
    if ((structural && contexts.insert(AInput.substr(from, length - from + 1)).second) ||
        length % ASampleStride == 0)
      result.push_back(length);
  }
  if (!AInput.empty()) result.push_back(AInput.size());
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
