/*
 * Checks that TdxBorderTypes masks bit by bit: 3 & 1 gives 1, 1 & 2 gives 0.
 */
#include <gtest/gtest.h>

#include "richedit/model/boxes/TableBorderViewInfos.h"

TEST(TdxBorderTypes, CombinesAsAByteFlagSet) {
  const TdxBorderTypes left = 1, top = 2, both = 3;
  EXPECT_EQ(both & left, left);
  EXPECT_EQ(left & top, TdxBorderTypes(0));
  EXPECT_FALSE(left == top);
}
