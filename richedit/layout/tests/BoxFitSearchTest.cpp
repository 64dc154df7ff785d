#include <gtest/gtest.h>

#include <vector>

#include "richedit/layout/BoxFitSearch.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

class BoxFitSearchTest : public TdxLayoutFixture {
 protected:
  // A box over offsets AStart to AEnd of the first run, fitting while at most AFitting characters
  // wide; answers the box info after the search and whether nothing fitted.
  std::pair<TdxBoxInfo, bool> Search(int32_t AStart, int32_t AEnd, int32_t AFitting) {
    TdxBoxInfo info;
    info.StartPos = TdxFormatterPosition(0, AStart, 0);
    info.EndPos = TdxFormatterPosition(0, AEnd, 0);
    const int32_t room = AFitting * Fonts->Fixed().CharWidth;
    TdxBoxFitSearch search(
        *Measurer, [room](TdxBoxInfo& AInfo) { return AInfo.Size.cx <= room; }, room);
    const bool nothing = search.AdjustEndPositionToFit(info);
    return {info, nothing};
  }
};

}  // namespace

TEST_F(BoxFitSearchTest, CutsABoxToTheLongestPrefixThatFits) {
  InsertRuns({String(4000, u'w')});
  struct Case {
    int32_t Start;
    int32_t End;
    int32_t Fitting;
    int32_t ExpectedEnd;
    bool Nothing;
  };
  const std::vector<Case> cases = {
      {5, 14, 4, 8, false},       // ten characters of which the first four fit
      {5, 14, 9, 13, false},      // all but the last
      {5, 14, 1, 5, false},       // one character
      {5, 14, 0, 5, true},        // none: the end is the start
      {7, 7, 0, 7, true},         // a one-character box cannot be cut
      {0, 999, 650, 649, false},  // a long box whose cut lies beyond the first 300 characters
      {0, 999, 120, 119, false},  // and one inside them
      {0, 3999, 3000, 2999, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End << " fitting " << c.Fitting);
    auto [info, nothing] = Search(c.Start, c.End, c.Fitting);
    EXPECT_EQ(nothing, c.Nothing);
    EXPECT_EQ(info.StartPos.Offset, c.Start);
    EXPECT_EQ(info.EndPos.Offset, c.ExpectedEnd);
    EXPECT_EQ(info.Box, nullptr);
    if (!c.Nothing) {
      EXPECT_EQ(info.Size.cx, (c.ExpectedEnd - c.Start + 1) * Fonts->Fixed().CharWidth);
    }
  }
}

TEST_F(BoxFitSearchTest, ALongBoxIsFirstSearchedInItsFirstCharacters) {
  InsertRuns({String(4000, u'w')});
  Measurer->MeasuredTexts = 0;
  Search(0, 3999, 100);
  const int32_t shortSearch = Measurer->MeasuredTexts;
  Measurer->MeasuredTexts = 0;
  Search(0, 3999, 3500);
  // Halving 301 offsets takes at most 9 probes and one final measure; a cut beyond them adds a
  // search over the whole box.
  EXPECT_LE(shortSearch, 10);
  EXPECT_GT(Measurer->MeasuredTexts, shortSearch);
}
