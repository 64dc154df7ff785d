#pragma once

// Hyphenation pattern dictionaries of the kind Linux distributions install under
// /usr/share/hyphen (hyph_en_US.dic...): the first line names the file's character set ("UTF-8",
// "ISO8859-1", "KOI8-R"), then one Liang pattern a line, with optional settings lines
// (LEFTHYPHENMIN 2, RIGHTHYPHENMIN 3) and NEXTLEVEL lines that start a further level of patterns.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/control/Hyphenator.h"

class TdxPatternDictionaryHyphenator : public TdxHyphenator {
 public:
  // The files are read whole; a real dictionary is a few hundred kilobytes.
  static constexpr int64_t MaxDictionarySize = 8 * 1024 * 1024;
  // A pattern is a handful of letters; a longer line is not a pattern file's.
  static constexpr int32_t MaxLineLength = 256;
  static constexpr int32_t MaxLevelCount = 8;

  // Reads the dictionary from the stream's position to its end. A file that is not such a
  // dictionary (no known character set on the first line, bytes its character set does not
  // define, a pattern with spaces, control characters or two digits in a row, an over-long line,
  // too many levels, a setting out of range, a file over MaxDictionarySize)
  // raises platform::InvalidOperationException "Invalid hyphenation dictionary..." naming the
  // line, and nothing is kept. A pattern repeated on a later line keeps its first values.
  static std::unique_ptr<TdxPatternDictionaryHyphenator> Load(platform::Stream& AStream);
  // A file that cannot be opened raises platform::IOException naming it.
  static std::unique_ptr<TdxPatternDictionaryHyphenator> LoadFromFile(const String& AFileName);

  // This hyphenator's own patterns are the first level; each NEXTLEVEL adds one.
  int32_t LevelCount() const { return 1 + static_cast<int32_t>(FNextLevels.size()); }

  // The points of every level, ascending and each once: a later level (the ordinary syllables of
  // a file whose first level splits compounds) adds to the points of the earlier ones.
  std::vector<int32_t> Hyphenate(const String& AWord) override;

 private:
  std::vector<std::unique_ptr<TdxHyphenator>> FNextLevels;
};
