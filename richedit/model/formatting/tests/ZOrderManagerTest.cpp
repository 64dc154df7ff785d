/*
 * Checks the operations that restack objects by their z-order numbers and behind-text flags. The
 * arrange operations move one object, given by its list index, and change other objects' numbers
 * only where they need to. Normalize renumbers the objects in front of the text and those behind
 * it as separate groups. Each case builds a fixture, runs one operation and reads the numbers back
 * from the objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/model/formatting/ZOrderManager.h"

namespace {

class TdxTestZOrdered : public IdxZOrderedObject {
 public:
  TdxTestZOrdered(int32_t AZOrder, bool ABehindDoc) : FZOrder(AZOrder), FBehindDoc(ABehindDoc) {}
  bool IsBehindDoc() const override { return FBehindDoc; }
  void SetIsBehindDoc(bool AValue) override { FBehindDoc = AValue; }
  int32_t ZOrder() const override { return FZOrder; }
  void SetZOrder(int32_t AValue) override { FZOrder = AValue; }

 private:
  int32_t FZOrder;
  bool FBehindDoc;
};

// Owns the objects, while the list given to the manager holds plain pointers to them, so the
// fixture must outlive any use of the list.
struct TdxZOrderFixture {
  std::vector<std::unique_ptr<TdxTestZOrdered>> Objects;
  TdxZOrderedObjectList List;

  // ABehind may be shorter than AZOrders; objects without an entry are in front of the text.
  explicit TdxZOrderFixture(const std::vector<int32_t>& AZOrders, const std::vector<bool>& ABehind = {}) {
    for (size_t i = 0; i < AZOrders.size(); ++i) {
      Objects.push_back(std::make_unique<TdxTestZOrdered>(AZOrders[i], i < ABehind.size() && ABehind[i]));
      List.push_back(Objects.back().get());
    }
  }
  // Reads from Objects and not from List, so results stay in the order of construction even if an
  // operation reorders the list.
  std::vector<int32_t> ZOrders() const {
    std::vector<int32_t> result;
    for (const auto& o : Objects) result.push_back(o->ZOrder());
    return result;
  }
};

enum class TdxArrange { Front, Forward, Backward, Back };

}  // namespace

TEST(TdxZOrderManager, ArrangeOperationsRestackAsSpecified) {
  struct Case {
    TdxArrange Operation;
    std::vector<int32_t> Before;
    int32_t Index;
    std::vector<int32_t> After;
  };
  // Front gives the highest number plus one: 1 in {1, 2, 3} becomes 4. Forward swaps with the next
  // object when the number above that one is taken, but in {1, 2, 5} 3 is free, so 1 becomes 3.
  // Back uses the lowest number minus one, except that nothing goes below 0: in {0, 1, 2} the last
  // object takes 0 and the others move up. An index outside the list changes nothing.
  const Case cases[] = {
      {TdxArrange::Front, {1, 2, 3}, 0, {4, 2, 3}},    {TdxArrange::Front, {1, 2, 3}, 2, {1, 2, 3}},
      {TdxArrange::Front, {1, 2, 3}, -1, {1, 2, 3}},   {TdxArrange::Forward, {1, 2, 3}, 0, {2, 1, 3}},
      {TdxArrange::Forward, {1, 2, 5}, 0, {3, 2, 5}},  {TdxArrange::Forward, {1, 2, 3}, 2, {1, 2, 3}},
      {TdxArrange::Backward, {1, 2, 3}, 2, {1, 3, 2}}, {TdxArrange::Backward, {1, 2, 3}, 0, {1, 2, 3}},
      {TdxArrange::Back, {3, 4, 5}, 2, {3, 4, 2}},     {TdxArrange::Back, {0, 1, 2}, 2, {1, 2, 0}},
      {TdxArrange::Back, {0, 0, 0}, 0, {0, 1, 0}},     {TdxArrange::Back, {1, 2}, 5, {1, 2}},
  };
  TdxZOrderManager manager;
  for (const Case& c : cases) {
    // The trace is the operation times 100 plus the index, so 302 means Back at index 2. Cases
    // that share both print the same number.
    SCOPED_TRACE(static_cast<int>(c.Operation) * 100 + c.Index);
    TdxZOrderFixture f(c.Before);
    switch (c.Operation) {
      case TdxArrange::Front:
        manager.BringToFront(f.List, c.Index);
        break;
      case TdxArrange::Forward:
        manager.BringForward(f.List, c.Index);
        break;
      case TdxArrange::Backward:
        manager.SendBackward(f.List, c.Index);
        break;
      case TdxArrange::Back:
        manager.SendToBack(f.List, c.Index);
        break;
    }
    EXPECT_EQ(f.ZOrders(), c.After);
  }
}

TEST(TdxZOrderManager, SendToBackOfAnEmptyListRaisesTheListError) {
  TdxZOrderFixture f({});
  // An index past the end of a filled list is ignored by SendToBack, but an empty list raises even
  // at index 0.
  EXPECT_THROW(TdxZOrderManager().SendToBack(f.List, 0), platform::OutOfRangeException);
  EXPECT_THROW(TdxZOrderManager().Swap(f.List, 0, 1), platform::OutOfRangeException);
}

TEST(TdxZOrderManager, NormalizeKeepsDifferentStackingPositionsApart) {
  struct Case {
    std::vector<int32_t> Before;
    std::vector<bool> Behind;
    std::vector<int32_t> After;
    std::vector<bool> BehindAfter;
  };
  // Equal numbers stay equal and gaps close: {8, 3, 3} becomes {2, 1, 1}. Numbering starts at 1,
  // but objects in front whose lowest number is 0 keep that 0, as {0, 1, 1, 2} shows.
  const Case cases[] = {
      // In front 5, 5, 9; behind 7; in front -2 goes behind, after the behind-text ones.
      {{5, 5, 9, 7, -2},
       {false, false, false, true, false},
       {1, 1, 2, 1, 2},
       {false, false, false, true, true}},
      // Two behind-text objects at different heights stay at different heights.
      {{0, 1}, {true, true}, {1, 2}, {true, true}},
      {{0, 1, 1, 2}, {}, {0, 1, 1, 2}, {false, false, false, false}},
      {{2, 2, 5}, {}, {1, 1, 2}, {false, false, false}},
      {{8, 3, 3}, {}, {2, 1, 1}, {false, false, false}},
  };
  for (const Case& c : cases) {
    TdxZOrderFixture f(c.Before, c.Behind);
    TdxZOrderManager().Normalize(f.List);
    EXPECT_EQ(f.ZOrders(), c.After);
    // BehindAfter needs one entry for each object, as a shorter list would leave the remaining
    // flags unchecked.
    for (size_t i = 0; i < c.BehindAfter.size(); ++i)
      EXPECT_EQ(f.Objects[i]->IsBehindDoc(), c.BehindAfter[i]) << i;
  }
}
