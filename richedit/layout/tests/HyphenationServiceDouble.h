#pragma once

#include <functional>
#include <map>
#include <vector>

#include "richedit/layout/HyphenationService.h"

// Answers fixed break lists for known words and nothing for the others; counts its calls and
// tells OnHyphenate, when set, each word it is asked for: the formatter asks as a word begins.
class TdxHyphenationServiceDouble : public IdxHyphenationService {
 public:
  std::map<String, std::vector<int32_t>> Breaks;
  int32_t Calls = 0;
  std::function<void(const String&)> OnHyphenate;

  std::vector<int32_t> Hyphenate(const String& AWord) override {
    ++Calls;
    if (OnHyphenate) OnHyphenate(AWord);
    auto it = Breaks.find(AWord);
    return it == Breaks.end() ? std::vector<int32_t>{} : it->second;
  }
};
