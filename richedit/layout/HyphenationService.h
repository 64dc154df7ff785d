#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"

// Where a word may be broken with a hyphen. The editing control registers an implementation with
// the document's services; the box formatter asks it only when the document hyphenates.
class IdxHyphenationService {
 public:
  virtual ~IdxHyphenationService() = default;
  // Each number n marks a possible break in front of the n-th character of AWord, counted from 1,
  // in increasing order; an empty list means the word is not broken.
  virtual std::vector<int32_t> Hyphenate(const String& AWord) = 0;
};

// The offsets inside AWord (0-based) in front of which a hyphen may go, from the service's
// numbers: numbers out of order, outside the word or at its first character are ignored, and the
// walk stops at the first space or tab, which a word never spans.
std::vector<int32_t> HyphenationOffsets(const String& AWord, const std::vector<int32_t>& ANumbers);
