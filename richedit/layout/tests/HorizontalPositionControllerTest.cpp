/*
 * Checks the arithmetic of text areas, which are ranges along one axis: how a collection fuses
 * what is added and cuts what is removed, how one area is subtracted from another, and how the
 * comparers rank areas and breaks. Bounds that merely touch get particular attention, because
 * fusing, cutting and intersecting each treat them differently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/layout/HorizontalPositionController.h"

namespace {

// Sorts a copy, since the collection arrives const, so that a comparison does not depend on the
// order in which Add and Remove leave the items.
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
  // True does not mean that something was cut: the two areas share only the bound 30, and [10 -
  // 30] stays whole.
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
  // The sign tells where the area lies from x = 20: 1 when it starts beyond, -1 when it ends
  // before, and 0 even when only a bound touches it.
  EXPECT_EQ(TdxTextAreaAndXComparable(20).CompareTo({21, 30}), 1);
  EXPECT_EQ(TdxTextAreaAndXComparable(20).CompareTo({0, 19}), -1);
  EXPECT_TRUE(TdxTextArea(0, 10).IntersectsWith({10, 20}));
  EXPECT_FALSE(TdxTextArea(0, 10).IntersectsWithExcludingBounds({10, 20}));
  // Both break comparers return a difference, not just a sign: 3 - 5 = -2 here, whatever the
  // second numbers are, and 5 - 3 = 2 below.
  EXPECT_EQ(TdxBreakPairComparer().Compare({3, 100}, {5, 0}), -2);
  EXPECT_EQ(TdxBreakComparer(3).CompareTo({5, 0}), 2);
}

}  // namespace
