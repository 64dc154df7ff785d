#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/SortedItemList.h"

namespace {

struct Item;
struct ItemKey {
  int32_t operator()(const Item* AItem) const;
};
using List = platform::SortedItemList<Item, ItemKey>;

// Counts live instances; on destruction checks that it is no longer listed and records its key.
struct Item {
  static inline int Live = 0;
  static inline const List* Owner = nullptr;
  static inline std::vector<int32_t>* Destroyed = nullptr;
  Item(int32_t AKey, int32_t AValue) : Key(AKey), Value(AValue) { ++Live; }
  ~Item() {
    --Live;
    if (Owner != nullptr) {
      EXPECT_NE(Owner->Find(Key), this) << "destroyed while listed";
    }
    if (Destroyed != nullptr) Destroyed->push_back(Key);
  }
  int32_t Key;
  int32_t Value;
};

int32_t ItemKey::operator()(const Item* AItem) const { return AItem->Key; }

std::vector<int32_t> Keys(const List& AList) {
  std::vector<int32_t> keys;
  for (const Item* item : AList) keys.push_back(item->Key);
  return keys;
}

// Every way of reading the list agrees with the model: order both ways, positions, lookups.
void ExpectSame(const List& AList, const std::map<int32_t, int32_t>& AModel, std::mt19937& ARandom) {
  ASSERT_EQ(AList.Count(), static_cast<int32_t>(AModel.size()));
  ASSERT_EQ(AList.Empty(), AModel.empty());
  auto it = AList.begin();
  int32_t position = 0;
  for (const auto& [key, value] : AModel) {
    ASSERT_NE(it, AList.end());
    ASSERT_EQ((*it)->Key, key);
    ASSERT_EQ((*it)->Value, value);
    ASSERT_EQ(AList.PositionOf(it), position);
    ++it;
    ++position;
  }
  ASSERT_EQ(it, AList.end());
  auto back = AList.end();
  for (auto model = AModel.rbegin(); model != AModel.rend(); ++model) {
    ASSERT_NE(back, AList.begin());
    --back;
    ASSERT_EQ((*back)->Key, model->first);
  }
  ASSERT_EQ(back, AList.begin());
  if (AModel.empty()) {
    EXPECT_EQ(AList.First(), nullptr);
    EXPECT_EQ(AList.Last(), nullptr);
    return;
  }
  EXPECT_EQ(AList.First()->Key, AModel.begin()->first);
  EXPECT_EQ(AList.Last()->Key, AModel.rbegin()->first);
  // Positions in an order of their own, so that the remembered block is often wrong.
  std::vector<int32_t> keys;
  for (const auto& entry : AModel) keys.push_back(entry.first);
  std::uniform_int_distribution<int32_t> anyPosition(0, AList.Count() - 1);
  for (int i = 0; i < 50; ++i) {
    const int32_t p = anyPosition(ARandom);
    ASSERT_EQ(AList.ItemAt(p)->Key, keys[static_cast<size_t>(p)]) << p;
  }
}

// Lookups of one key: Find, Seek/LowerBound, FindNearest both ways, Next and Prev.
void ExpectLookups(const List& AList, const std::map<int32_t, int32_t>& AModel, int32_t AKey) {
  const auto found = AModel.find(AKey);
  const Item* item = AList.Find(AKey);
  ASSERT_EQ(item != nullptr, found != AModel.end()) << AKey;
  const auto lower = AModel.lower_bound(AKey);
  ASSERT_EQ(AList.LowerBound(AKey), static_cast<int32_t>(std::distance(AModel.begin(), lower)));
  const Item* forward = AList.FindNearest(AKey, true);
  ASSERT_EQ(forward != nullptr ? forward->Key : -1, lower != AModel.end() ? lower->first : -1);
  const auto upper = AModel.upper_bound(AKey);
  const Item* backward = AList.FindNearest(AKey, false);
  ASSERT_EQ(backward != nullptr ? backward->Key : -1, upper != AModel.begin() ? std::prev(upper)->first : -1);
  const Item probe(AKey, 0);
  const Item* next = AList.Next(&probe);
  const auto modelNext = lower != AModel.end() ? std::next(lower) : AModel.end();
  ASSERT_EQ(next != nullptr ? next->Key : -1, modelNext != AModel.end() ? modelNext->first : -1);
  const Item* prev = AList.Prev(&probe);
  ASSERT_EQ(prev != nullptr ? prev->Key : -1, lower != AModel.begin() ? std::prev(lower)->first : -1);
}

}  // namespace

TEST(SortedItemList, EmptyListAnswersNone) {
  const List list;
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  EXPECT_EQ(list.Find(0), nullptr);
  EXPECT_EQ(list.FindNearest(5, true), nullptr);
  EXPECT_EQ(list.FindNearest(5, false), nullptr);
  EXPECT_EQ(list.LowerBound(5), 0);
  EXPECT_EQ(list.begin(), list.end());
  EXPECT_THROW(list.ItemAt(0), platform::OutOfRangeException);
}

// Fills in the orders that matter (appending, prepending, into the middle), past the size of one
// block, checked through every kind of access.
TEST(SortedItemList, FillOrdersKeepTheOrder) {
  constexpr int32_t n = 3 * List::BlockCapacity + 17;
  std::vector<std::vector<int32_t>> orders(4);
  for (int32_t i = 0; i < n; ++i) orders[0].push_back(i);                                       // top-down
  for (int32_t i = n - 1; i >= 0; --i) orders[1].push_back(i);                                  // bottom-up
  for (int32_t i = 0; i < n; ++i) orders[2].push_back(i % 2 == 0 ? i / 2 : n - 1 - i / 2);      // both ends
  for (int32_t i = 0; i < n; ++i) orders[3].push_back(static_cast<int32_t>((i * 7919LL) % n));  // scattered
  std::mt19937 random(7);
  for (size_t o = 0; o < orders.size(); ++o) {
    SCOPED_TRACE(o);
    Item::Live = 0;
    {
      List list;
      std::map<int32_t, int32_t> model;
      for (int32_t key : orders[o]) {
        list.Insert(std::make_unique<Item>(key * 3, key));
        model[key * 3] = key;
      }
      ExpectSame(list, model, random);
      for (int32_t key = -1; key <= 3 * n; key += 5) ExpectLookups(list, model, key);
      for (int32_t p = 0; p < n; ++p) ASSERT_EQ(list.ItemAt(p)->Key, 3 * p);
      for (int32_t p = n - 1; p >= 0; --p) ASSERT_EQ(list.ItemAt(p)->Key, 3 * p);
    }
    EXPECT_EQ(Item::Live, 0);
  }
}

TEST(SortedItemList, TakenKeyIsRefusedAndTheListStaysAsItWas) {
  Item::Live = 0;
  List list;
  for (int32_t count : {1, 2, List::BlockCapacity + 1}) {
    SCOPED_TRACE(count);
    list.Clear();
    for (int32_t i = 0; i < count; ++i) list.Insert(std::make_unique<Item>(i, i));
    const std::vector<int32_t> before = Keys(list);
    EXPECT_THROW(list.Insert(std::make_unique<Item>(count - 1, 99)), platform::InvalidOperationException);
    EXPECT_EQ(Keys(list), before);
    EXPECT_EQ(list.Find(count - 1)->Value, count - 1);
    EXPECT_EQ(Item::Live, count);  // the refused item was freed
    const Item stranger(0, 0);
    EXPECT_THROW(list.Extract(&stranger), platform::InvalidOperationException);
    EXPECT_EQ(Keys(list), before);
  }
}

TEST(SortedItemList, ItemsLeaveTheListBeforeTheyAreDestroyed) {
  Item::Live = 0;
  std::vector<int32_t> destroyed;
  Item::Destroyed = &destroyed;
  {
    List list;
    Item::Owner = &list;
    for (int32_t i = 0; i < 2 * List::BlockCapacity; ++i) list.Insert(std::make_unique<Item>(i, 0));
    EXPECT_TRUE(list.Delete(5));
    EXPECT_FALSE(list.Delete(5));
    std::unique_ptr<Item> taken = list.Extract(list.Find(6));
    EXPECT_EQ(taken->Key, 6);
    EXPECT_EQ(list.Find(6), nullptr);
    taken.reset();
    destroyed.clear();
    list.Clear();
    EXPECT_TRUE(list.Empty());
    Item::Owner = nullptr;
  }
  Item::Destroyed = nullptr;
  ASSERT_EQ(destroyed.size(), static_cast<size_t>(2 * List::BlockCapacity - 2));
  EXPECT_TRUE(std::is_sorted(destroyed.rbegin(), destroyed.rend()));  // last first
  EXPECT_EQ(Item::Live, 0);
}

TEST(SortedItemList, MovedListTakesTheItems) {
  Item::Live = 0;
  {
    List source;
    for (int32_t i = 0; i < 600; ++i) source.Insert(std::make_unique<Item>(i, i));
    List target(std::move(source));
    EXPECT_TRUE(source.Empty());  // NOLINT(bugprone-use-after-move): a moved list is empty
    EXPECT_EQ(target.Count(), 600);
    List other;
    other.Insert(std::make_unique<Item>(1, 1));
    other = std::move(target);
    EXPECT_EQ(other.Count(), 600);
    EXPECT_EQ(Item::Live, 600);
  }
  EXPECT_EQ(Item::Live, 0);
}

// Random edits against an ordered map: inserts (also of taken keys), deletes, extracts of the
// last item and of items by iterator, and uniform shifts of a tail's keys, in clustered and
// scattered key ranges, so that the list passes through all its forms and back.
TEST(SortedItemList, RandomEditsMatchAnOrderedMap) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    Item::Live = 0;
    {
      List list;
      std::map<int32_t, int32_t> model;
      const int32_t keyRange = seed % 2 == 0 ? 3000 : 1000000;
      std::uniform_int_distribution<int32_t> anyKey(0, keyRange);
      std::uniform_int_distribution<int32_t> anyOperation(0, 99);
      int32_t next = 0;
      size_t peak = 0;
      for (int step = 0; step < 8000; ++step) {
        // The first half grows the list, the second half thins it out again.
        const int32_t operation = anyOperation(random);
        const bool growing = step < 4500;
        if (operation < (growing ? 60 : 25)) {
          // Runs of neighbouring keys as well as single ones, both directions.
          int32_t key = anyKey(random);
          const int32_t run = operation % 3 == 0 ? 24 : 1;
          const int32_t direction = operation % 8 == 0 ? -1 : 1;
          for (int32_t r = 0; r < run; ++r, key += direction) {
            if (key < 0) break;
            const int32_t value = next++;
            if (model.count(key) != 0) {
              ASSERT_THROW(list.Insert(std::make_unique<Item>(key, value)),
                           platform::InvalidOperationException);
            } else {
              ASSERT_EQ(list.Insert(std::make_unique<Item>(key, value))->Key, key);
              model[key] = value;
            }
          }
        } else if (operation < (growing ? 75 : 65)) {
          const int32_t key = anyKey(random);
          ASSERT_EQ(list.Delete(key), model.erase(key) == 1);
        } else if (operation < (growing ? 80 : 75)) {
          if (model.empty()) continue;
          ASSERT_EQ(list.ExtractLast()->Key, model.rbegin()->first);
          model.erase(std::prev(model.end()));
        } else if (operation < 97) {
          // Several neighbours taken out at one place, by iterator.
          const int32_t key = anyKey(random);
          for (int32_t r = 0; r < 1 + operation % 30; ++r) {
            auto it = list.Seek(key);
            const auto model_it = model.lower_bound(key);
            if (model_it == model.end()) {
              ASSERT_EQ(it, list.end());
              break;
            }
            ASSERT_EQ(list.Extract(it)->Key, model_it->first);
            model.erase(model_it);
          }
        } else {
          // A tail shifted by a delta that keeps the order (insert or delete of rows).
          const int32_t start = anyKey(random);
          const auto from = model.lower_bound(start);
          const int32_t before = from == model.begin() ? -1 : std::prev(from)->first;
          int32_t delta = static_cast<int32_t>(random() % 50) - 20;
          if (start + delta <= before) delta = before + 1 - start;
          std::map<int32_t, int32_t> tail;
          tail.insert(from, model.end());
          model.erase(from, model.end());
          for (const auto& [key, value] : tail) model.emplace_hint(model.end(), key + delta, value);
          for (auto it = list.Seek(start); it != list.end(); ++it) (*it)->Key += delta;
        }
        if (step % 61 == 0) {
          ExpectSame(list, model, random);
          for (int i = 0; i < 20; ++i) ExpectLookups(list, model, anyKey(random));
        }
        peak = std::max(peak, model.size());
        ASSERT_EQ(list.Count(), static_cast<int32_t>(model.size()));
        ASSERT_EQ(Item::Live, static_cast<int>(model.size()));
      }
      ExpectSame(list, model, random);
      EXPECT_GT(peak, static_cast<size_t>(2 * List::BlockCapacity));  // the indexed form was reached
    }
    EXPECT_EQ(Item::Live, 0);
  }
}

// One item, one block and an indexed list: the replacement takes the place, and an iterator at
// it reads the new item; a replacement under a key whose item is another one is refused.
TEST(SortedItemList, ReplaceTakesTheItemsPlaceInEveryForm) {
  for (const int32_t count : {1, 20, 3 * List::BlockCapacity}) {
    List list;
    for (int32_t key = 0; key < count; ++key) list.Insert(std::make_unique<Item>(key * 2, key));
    const int32_t key = (count / 2) * 2;
    Item* old = list.Find(key);
    const List::const_iterator at = list.Seek(key);
    auto replacement = std::make_unique<Item>(key, -1);
    list.Replace(old, replacement.get());
    Item* placed = replacement.release();
    EXPECT_EQ(*at, placed) << count;
    EXPECT_EQ(list.Find(key), placed);
    EXPECT_EQ(list.Count(), count);
    delete old;
    Item stranger(key, 0);
    EXPECT_THROW(list.Replace(&stranger, &stranger), platform::InvalidOperationException) << count;
    Item missing(key + 1, 0);
    EXPECT_THROW(list.Replace(placed, &missing), platform::InvalidOperationException) << count;
  }
}

// Append in every form (none, one item, one block, an indexed list with its last block full or
// not): a key past the last one goes to the end; any other key goes to its sorted place, and a
// key already held is refused as by Insert, with the list as it was.
TEST(SortedItemList, AppendPastTheEndOrFallsBackToTheSortedPlace) {
  std::mt19937 random(11);
  for (const int32_t count :
       {0, 1, 2, 20, List::BlockCapacity, List::BlockCapacity + 1, 3 * List::BlockCapacity}) {
    SCOPED_TRACE(count);
    Item::Live = 0;
    {
      List list;
      std::map<int32_t, int32_t> model;
      for (int32_t key = 0; key < count; ++key) {
        EXPECT_EQ(list.Append(std::make_unique<Item>(key * 4, key))->Key, key * 4);
        model[key * 4] = key;
      }
      ExpectSame(list, model, random);
      const int32_t past = count * 4 + 10;
      list.Append(std::make_unique<Item>(past, -1));
      model[past] = -1;
      ExpectSame(list, model, random);
      // Not past the end: in front, into the middle, just before the last.
      for (const int32_t key : {-3, count * 2 + 1, past - 1}) {
        list.Append(std::make_unique<Item>(key, -2));
        model[key] = -2;
        ExpectSame(list, model, random);
      }
      for (const int32_t taken : {past, -3, 0}) {
        if (model.count(taken) == 0) continue;
        EXPECT_THROW(list.Append(std::make_unique<Item>(taken, 0)), platform::InvalidOperationException);
        ExpectSame(list, model, random);
      }
      for (int32_t key = -3; key <= past; ++key) ExpectLookups(list, model, key);
      EXPECT_EQ(Item::Live, static_cast<int>(model.size()));
    }
    EXPECT_EQ(Item::Live, 0);
  }
}

// Reserve gives one block room for the count asked (at most a block's worth) and keeps the items;
// the reserved list then fills, shrinks back to nothing and refills as any list does.
TEST(SortedItemList, ReserveMakesRoomAndKeepsTheItems) {
  std::mt19937 random(5);
  struct Case {
    int32_t Items;
    int32_t Reserve;
    int32_t Capacity;  // after the reserve
  };
  const Case cases[] = {
      {0, 16, 1},                                                // an empty list stays one null word
      {1, 1, 1},                                                 // nothing to reserve
      {1, 16, 16},                                               // one item moves into a block
      {3, 10, 10},                                               // a block grows
      {20, 10, 32},                                              // never shrinks
      {2, 10 * List::BlockCapacity, List::BlockCapacity},        // at most one block
      {List::BlockCapacity + 1, 4000, 2 * List::BlockCapacity},  // an indexed list is left as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Items << " reserve " << c.Reserve);
    Item::Live = 0;
    {
      List list;
      std::map<int32_t, int32_t> model;
      for (int32_t key = 0; key < c.Items; ++key) {
        list.Insert(std::make_unique<Item>(key * 2, key));
        model[key * 2] = key;
      }
      list.Reserve(c.Reserve);
      EXPECT_EQ(list.Capacity(), c.Capacity);
      ExpectSame(list, model, random);
      // Emptied from a reserved block of one: no empty block is left behind.
      std::vector<int32_t> keys;
      for (const auto& entry : model) keys.push_back(entry.first);
      std::shuffle(keys.begin(), keys.end(), random);
      for (const int32_t key : keys) {
        EXPECT_TRUE(list.Delete(key));
        model.erase(key);
        ExpectSame(list, model, random);
      }
      EXPECT_TRUE(list.Empty());
      for (int32_t key = 0; key < 40; ++key) {
        list.Append(std::make_unique<Item>(key, key));
        model[key] = key;
      }
      ExpectSame(list, model, random);
    }
    EXPECT_EQ(Item::Live, 0);
  }
  // A reserved block of one item that is extracted (not deleted) leaves the list empty too.
  List list;
  list.Insert(std::make_unique<Item>(7, 0));
  list.Reserve(8);
  EXPECT_EQ(list.Capacity(), 8);
  List::Owned only = list.ExtractLast();
  EXPECT_EQ(only->Key, 7);
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Last(), nullptr);
}
