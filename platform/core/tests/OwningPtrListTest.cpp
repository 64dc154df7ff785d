/*
 * Tracks ownership by counting live Counted objects and reading back their ids: an item is freed
 * when it is deleted, replaced or still listed as the list ends, an extracted one passes to the
 * caller, and a bad index throws and leaves the contents as they were. The static members are
 * shared between tests, so a test that asserts on Live zeroes it first, and the one that points
 * Destroyed at a local vector sets it back to null before that vector goes away.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/OwningPtrList.h"

namespace {

// Counts live instances, and records the order of destruction.
struct Counted {
  static inline int Live = 0;
  static inline std::vector<int>* Destroyed = nullptr;
  explicit Counted(int AId) : Id(AId) { ++Live; }
  ~Counted() {
    --Live;
    if (Destroyed) Destroyed->push_back(Id);
  }
  int Id;
};

std::vector<int> Ids(const platform::OwningPtrList<Counted>& AList) {
  std::vector<int> ids;
  for (const Counted* item : AList) ids.push_back(item->Id);
  return ids;
}

}  // namespace

TEST(OwningPtrList, OwnsEveryItemUntilExtracted) {
  Counted::Live = 0;
  {
    platform::OwningPtrList<Counted> list;
    for (int i = 0; i < 5; ++i) list.Add(std::make_unique<Counted>(i));
    list.Insert(0, std::make_unique<Counted>(10));
    list.Insert(list.Count(), std::make_unique<Counted>(11));
    EXPECT_EQ(Ids(list), (std::vector<int>{10, 0, 1, 2, 3, 4, 11}));
    // Removes id 0. Set then puts 12 in place of 10, and extracting the last takes 11, which
    // leaves 12, 1, 2, 3, 4; DeleteRange(1, 2) drops ids 1 and 2.
    list.Delete(1);
    list.Set(0, std::make_unique<Counted>(12));
    list.Set(0, std::unique_ptr<Counted>(list.Get(0)));  // the same item: nothing is freed
    std::unique_ptr<Counted> extracted = list.Extract(list.IndexOf(list.Last()));
    EXPECT_EQ(extracted->Id, 11);
    list.DeleteRange(1, 2);
    EXPECT_EQ(Ids(list), (std::vector<int>{12, 3, 4}));
    EXPECT_EQ(Counted::Live, 4);  // three listed, one extracted
    platform::OwningPtrList<Counted> moved(std::move(list));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(moved.Count(), 3);
  }
  EXPECT_EQ(Counted::Live, 0);
}

TEST(OwningPtrList, BadIndicesChangeNothing) {
  Counted::Live = 0;
  platform::OwningPtrList<Counted> list;
  list.Add(std::make_unique<Counted>(1));
  for (int bad : {-1, 1, 5}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(list.Get(bad), platform::OutOfRangeException);
    EXPECT_THROW(list.Delete(bad), platform::OutOfRangeException);
    EXPECT_THROW(list.Set(bad, std::make_unique<Counted>(2)), platform::OutOfRangeException);
  }
  // Insert accepts an index equal to the count as an append, so with one item the first refused
  // index is 2, while Get, Delete and Set refuse 1 already.
  EXPECT_THROW(list.Insert(2, std::make_unique<Counted>(3)), platform::OutOfRangeException);
  EXPECT_THROW(list.DeleteRange(0, 2), platform::OutOfRangeException);
  EXPECT_EQ(Ids(list), (std::vector<int>{1}));
  EXPECT_EQ(Counted::Live, 1);  // refused items were freed by their unique_ptr, never leaked
}

TEST(OwningPtrList, ClearEmptiesTheListBeforeDestroyingItems) {
  std::vector<int> destroyed;
  Counted::Destroyed = &destroyed;
  {
    platform::OwningPtrList<Counted> list;
    for (int i = 0; i < 3; ++i) list.Add(std::make_unique<Counted>(i));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2}));
    // The list can be used again after Clear; this item is freed by the list's destructor, so 7
    // comes last in the record.
    list.Add(std::make_unique<Counted>(7));
  }
  EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2, 7}));
  Counted::Destroyed = nullptr;
}
