#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"

// The characters a font can show, one bit per UTF-16 code from 0 up to the set's size.
class TdxFontCharacterSet {
 public:
  TdxFontCharacterSet() = default;
  explicit TdxFontCharacterSet(std::vector<bool> ABits) : FBits(std::move(ABits)) {}

  int32_t Size() const { return static_cast<int32_t>(FBits.size()); }
  // A code at or past the set's size is not covered.
  bool ContainsChar(Char ACharacter) const { return ACharacter < FBits.size() && FBits[ACharacter]; }
  void Include(Char ACharacter) {
    if (ACharacter >= FBits.size()) FBits.resize(static_cast<size_t>(ACharacter) + 1, false);
    FBits[ACharacter] = true;
  }

 private:
  std::vector<bool> FBits;
};

// What splitting runs by character set asks of the font cache of the layout: the character set
// of a font and a font that shows a character the first one lacks.
class IdxFontCharacterSetProvider {
 public:
  virtual ~IdxFontCharacterSetProvider() = default;
  // None when the font is unknown; the set stays owned by the provider.
  virtual const TdxFontCharacterSet* GetFontCharacterSet(const String& AFontName) = 0;
  // The font to show ACharacter in place of AFontName (AFontName itself when there is none). It
  // may replace ATestCharacterSet by the set that the following characters are tested against.
  virtual String FindSubstituteFont(const String& AFontName, Char ACharacter,
                                    const TdxFontCharacterSet*& ATestCharacterSet) = 0;
};
