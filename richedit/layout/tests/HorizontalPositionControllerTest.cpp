#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/layout/HorizontalPositionController.h"

namespace {

std::vector<TdxTextArea> Areas(const TdxTextAreaCollectionEx& ACollection) {
  TdxTextAreaCollectionEx copy = ACollection;
  copy.Sort();
  return copy.InnerList();
}

TEST(TdxTextAreaCollectionEx, AddedAreasFuseWithEveryAreaTheyReach) {
  struct TCase {
    std::vector<TdxTextArea> Added;
    std::vector<TdxTextArea> Expected;
  };
  const TCase cases[] = {
      {{{10, 20}, {20, 30}}, {{10, 30}}},            // touching areas fuse
      {{{10, 20}, {20, 30}, {12, 18}}, {{10, 30}}},  // a contained area changes nothing
      {{{30, 40}, {10, 20}, {15, 35}}, {{10, 40}}},  // one area bridges two
      {{{10, 20}, {25, 30}}, {{10, 20}, {25, 30}}},  // apart stays apart
      {{{10, 10}}, {}},                              // an empty area is not held
  };
  for (const TCase& c : cases) {
    TdxTextAreaCollectionEx collection;
    for (const TdxTextArea& area : c.Added) collection.Add(area);
    EXPECT_EQ(Areas(collection), c.Expected) << c.Added.size();
  }
}

TEST(TdxTextAreaCollectionEx, RemovedAreasCutTheAreasTheyOverlap) {
  TdxTextAreaCollectionEx collection;
  collection.Add({10, 30});
  EXPECT_TRUE(collection.Remove({15, 25}));
  EXPECT_EQ(Areas(collection), (std::vector<TdxTextArea>{{10, 15}, {25, 30}}));
  TdxTextAreaCollectionEx touching;
  touching.Add({10, 30});
  EXPECT_TRUE(touching.Remove({30, 40}));
  EXPECT_EQ(Areas(touching), (std::vector<TdxTextArea>{{10, 30}}));
  EXPECT_TRUE(touching.Remove({10, 30}));  // an equal item goes as a whole
  EXPECT_EQ(touching.Count(), 0);
  EXPECT_THROW(touching.GetItem(0), platform::ArgumentOutOfRangeException);
}

TEST(TdxTextArea, SubtractLeavesTheUncoveredParts) {
  struct TCase {
    TdxTextArea From, Cut;
    std::vector<TdxTextArea> Expected;
  };
  const TCase cases[] = {
      {{0, 10}, {5, 5}, {{0, 10}}},  // the two pieces touch and fuse
      {{0, 10}, {2, 4}, {{0, 2}, {4, 10}}}, {{0, 10}, {-5, 20}, {}},        {{0, 10}, {5, 20}, {{0, 5}}},
      {{0, 10}, {-5, 5}, {{5, 10}}},        {{0, 10}, {10, 20}, {{0, 10}}},  // touching only
      {{0, 10}, {0, 4}, {{4, 10}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.From.Subtract(c.Cut), c.Expected) << c.Cut.ToString().size();
}

TEST(TdxTextArea, TextAndComparers) {
  EXPECT_EQ(TdxTextArea(3, 7).ToString(), u"[3 - 7]");
  EXPECT_EQ(TdxTextAreaAndXComparable(20).CompareTo({10, 20}), 0);
  EXPECT_EQ(TdxTextAreaAndXComparable(20).CompareTo({21, 30}), 1);
  EXPECT_EQ(TdxTextAreaAndXComparable(20).CompareTo({0, 19}), -1);
  EXPECT_TRUE(TdxTextArea(0, 10).IntersectsWith({10, 20}));
  EXPECT_FALSE(TdxTextArea(0, 10).IntersectsWithExcludingBounds({10, 20}));
  EXPECT_EQ(TdxBreakPairComparer().Compare({3, 100}, {5, 0}), -2);
  EXPECT_EQ(TdxBreakComparer(3).CompareTo({5, 0}), 2);
}

}  // namespace

namespace {

// Random adds and removes against a bitmap of covered unit intervals [x, x + 1): after each step
// the collection covers exactly the bitmap, and its areas are non-empty and neither overlap nor
// touch.
TEST(TdxTextAreaCollectionEx, RandomEditsKeepAreasApartAndCoverWhatWasAdded) {
  constexpr int32_t Width = 120;
  for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<bool> covered(Width, false);
    TdxTextAreaCollectionEx collection;
    for (int step = 0; step < 400; ++step) {
      const int32_t start = static_cast<int32_t>(random() % Width);
      const int32_t end = std::min(Width, start + static_cast<int32_t>(random() % 30));
      const bool add = random() % 3 != 0;
      if (add)
        collection.Add({start, end});
      else
        collection.Remove({start, end});
      for (int32_t x = start; x < end; ++x) covered[x] = add;
      std::vector<TdxTextArea> areas = collection.InnerList();
      std::sort(areas.begin(), areas.end(),
                [](const TdxTextArea& A, const TdxTextArea& B) { return A.Start < B.Start; });
      std::vector<bool> actual(Width, false);
      for (size_t i = 0; i < areas.size(); ++i) {
        ASSERT_GT(areas[i].GetWidth(), 0) << step;
        if (i > 0) {
          ASSERT_GT(areas[i].Start, areas[i - 1].End) << step;
        }
        for (int32_t x = areas[i].Start; x < areas[i].End; ++x) actual[x] = true;
      }
      ASSERT_EQ(actual, covered) << "step " << step << (add ? " add " : " remove ") << start << "-" << end;
    }
  }
}

}  // namespace
