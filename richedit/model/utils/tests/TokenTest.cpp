/*
 * Checks tokens that hold their successor through a shared pointer, the list that collects them
 * and the argument that wraps one. Ownership runs forward along the chain, so the last three tests
 * drop strong references and use weak pointers to see when a token dies. Links are made with
 * SetNext, which must keep the chain free of cycles.
 */
#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "richedit/model/utils/Token.h"

TEST(TdxTokenList, HoldsAChainOfTokens) {
  auto first = std::make_shared<TdxToken>(1, 0, 4, u"PAGE");
  auto second = std::make_shared<TdxToken>(2, 5, 2, u"\\*");
  first->SetNext(second);
  TdxTokenList list;
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  // The tokens are linked by hand beforehand, so the later Next() check does not show whether Add
  // links them too.
  list.Add(first);
  list.Add(second);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.First(), first);
  EXPECT_EQ(list.Last(), second);
  EXPECT_EQ(list.GetItem(1), second);
  EXPECT_EQ(list.First()->Next(), second);
  EXPECT_EQ(second->Next(), nullptr);
  EXPECT_THROW(list.GetItem(2), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(list.GetItem(-1), platform::ArgumentOutOfRangeException);

  second->SetValue(u"\\#");
  second->SetLength(3);
  const TdxArgument argument(second);
  EXPECT_EQ(argument.Value(), u"\\#");
  EXPECT_EQ(argument.StartPosition(), 5);
  EXPECT_EQ(argument.Length(), 3);
  EXPECT_EQ(second->Kind(), 2);
  EXPECT_THROW(TdxArgument(nullptr), platform::ArgumentException);
}

TEST(TdxToken, ALongChainIsFreedWithoutDeepRecursion) {
  auto head = std::make_shared<TdxToken>(1, 0, 1, u"a");
  std::weak_ptr<IdxToken> last;
  {
    // The extra strong reference ends with this block; after it head alone keeps the 200000 tokens
    // alive. Freeing them by nested destructors would need about one stack level per token.
    std::shared_ptr<IdxToken> tail = head;
    for (int32_t i = 1; i < 200000; ++i) {
      auto next = std::make_shared<TdxToken>(1, i, 1, u"a");
      tail->SetNext(next);
      tail = next;
    }
    last = tail;
  }
  EXPECT_FALSE(last.expired());
  head.reset();
  EXPECT_TRUE(last.expired());
}

TEST(TdxToken, ATokenHeldElsewhereOutlivesTheChainItWasIn) {
  auto first = std::make_shared<TdxToken>(1, 0, 1, u"a");
  auto second = std::make_shared<TdxToken>(1, 1, 1, u"b");
  auto third = std::make_shared<TdxToken>(1, 2, 1, u"c");
  first->SetNext(second);
  second->SetNext(third);
  std::weak_ptr<IdxToken> watchThird = third;
  third.reset();
  first.reset();
  // Freeing first must stop at second, which is still held here, and leave its link to third
  // intact.
  ASSERT_EQ(second->Next(), watchThird.lock());
  second.reset();
  EXPECT_TRUE(watchThird.expired());
}

TEST(TdxToken, ALinkThatClosesACycleIsRefusedAndNothingLeaks) {
  std::weak_ptr<IdxToken> watchFirst, watchSecond;
  {
    auto first = std::make_shared<TdxToken>(1, 0, 1, u"a");
    auto second = std::make_shared<TdxToken>(1, 1, 1, u"b");
    watchFirst = first;
    watchSecond = second;
    first->SetNext(second);
    EXPECT_THROW(second->SetNext(first), platform::ArgumentException);
    EXPECT_THROW(first->SetNext(first), platform::ArgumentException);
    // A refused link changes nothing: second still has no successor and first keeps its own.
    EXPECT_EQ(second->Next(), nullptr);
    EXPECT_EQ(first->Next(), second);
  }
  EXPECT_TRUE(watchFirst.expired());
  EXPECT_TRUE(watchSecond.expired());
}
