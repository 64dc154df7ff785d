#include <gtest/gtest.h>

#include <vector>

#include "richedit/layout/tests/HyphenationServiceDouble.h"

TEST(HyphenationOffsets, TurnTheServicesNumbersIntoBreakOffsets) {
  struct Case {
    const char* Name;
    String Word;
    std::vector<int32_t> Numbers;
    std::vector<int32_t> Offsets;
  };
  const std::vector<Case> cases = {
      {"syllables", u"formatting", {4, 7}, {3, 6}},
      {"none", u"word", {}, {}},
      {"first character is no break", u"word", {1, 3}, {2}},
      {"past the end", u"word", {3, 9}, {2}},
      {"out of order", u"formatting", {7, 4}, {6}},
      {"repeated", u"formatting", {4, 4, 7}, {3, 6}},
      {"negative and zero", u"formatting", {-2, 0, 4}, {3}},
      {"stops at a space", u"form atting", {3, 7}, {2}},
      {"stops at a tab", u"form\tatting", {3, 7}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(HyphenationOffsets(c.Word, c.Numbers), c.Offsets);
  }
}

TEST(TdxHyphenationServiceDouble, AnswersKnownWordsOnly) {
  TdxHyphenationServiceDouble service;
  service.Breaks[u"layout"] = {4};
  IdxHyphenationService& hyphenator = service;
  EXPECT_EQ(hyphenator.Hyphenate(u"layout"), (std::vector<int32_t>{4}));
  EXPECT_TRUE(hyphenator.Hyphenate(u"other").empty());
  EXPECT_EQ(service.Calls, 2);
}
