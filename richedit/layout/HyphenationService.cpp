#include "richedit/layout/HyphenationService.h"

std::vector<int32_t> HyphenationOffsets(const String& AWord, const std::vector<int32_t>& ANumbers) {
  std::vector<int32_t> result;
  size_t next = 0;
  for (size_t i = 0; i < AWord.size() && next < ANumbers.size(); ++i) {
    const Char c = AWord[i];
    if (c == u' ' || c == u'\t') break;
    const int64_t count = static_cast<int64_t>(i) + 1;
    // A service answer is outside input: skip what can never match instead of trusting its order.
    while (next < ANumbers.size() && ANumbers[next] < count) ++next;
    if (next < ANumbers.size() && ANumbers[next] == count) {
      if (i > 0) result.push_back(static_cast<int32_t>(i));
      ++next;
    }
  }
  return result;
}
