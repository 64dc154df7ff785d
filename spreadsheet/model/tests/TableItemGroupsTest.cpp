#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/tests/TestSheet.h"

namespace {
using TRanges = std::vector<std::pair<int32_t, int32_t>>;
struct TGroupFixture : ::testing::Test {
  TTestSheet Sheet;
  TdxSpreadSheetTableItemGroups& Groups = Sheet.Rows.Groups();

  std::vector<std::pair<int32_t, int32_t>> Ranges(const TdxSpreadSheetTableItemGroup& AGroup) {
    std::vector<std::pair<int32_t, int32_t>> result;
    for (int32_t i = 0; i < AGroup.Count(); ++i)
      result.emplace_back(AGroup.GetItem(i)->StartIndex(), AGroup.GetItem(i)->FinishIndex());
    return result;
  }
};
}  // namespace

using TdxSpreadSheetTableItemGroupsTest = TGroupFixture;

TEST_F(TdxSpreadSheetTableItemGroupsTest, TouchingTopLevelGroupsMergeIntoOne) {
  Groups.Add(3, 4);
  Groups.Add(5, 6);
  EXPECT_EQ(Ranges(Groups.Root()), (TRanges{{3, 6}}));
  Groups.Add(9, 9);
  EXPECT_EQ(Ranges(Groups.Root()), (TRanges{{3, 6}, {9, 9}}));
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, AGroupOverAnExistingOneNestsIt) {
  Groups.Add(5, 6);
  Groups.Add(3, 10);
  ASSERT_EQ(Ranges(Groups.Root()), (TRanges{{3, 10}}));
  TdxSpreadSheetTableItemGroup* outer = Groups.Items(0);
  EXPECT_EQ(Ranges(*outer), (TRanges{{5, 6}}));
  EXPECT_EQ(outer->GetItem(0)->Level(), 1);
  EXPECT_EQ(Groups.Find(5, true), outer->GetItem(0));
  EXPECT_EQ(Groups.Find(4, true), outer);
  EXPECT_EQ(Groups.Find(11, true), nullptr);
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, DeletingAnInnerIndexSplitsTheGroup) {
  Groups.Add(5, 9);
  Groups.Delete(7, 7);
  EXPECT_EQ(Ranges(Groups.Root()), (TRanges{{5, 6}, {8, 9}}));
  Groups.Delete(5, 5);
  Groups.Delete(9, 9);
  EXPECT_EQ(Ranges(Groups.Root()), (TRanges{{6, 6}, {8, 8}}));
  Groups.Delete(0, 100);
  EXPECT_EQ(Groups.Count(), 0);
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, OutlineDepthIsLimitedToEightLevels) {
  TdxSpreadSheetTableItemGroup* innermost = nullptr;
  for (int32_t level = 0; level < 7; ++level) innermost = Groups.Add(10);
  EXPECT_EQ(innermost->Level(), 6);
  EXPECT_THROW_MESSAGE(Groups.Add(10), EdxSpreadSheetError,
                       u"The number of outline levels for both rows and columns cannot be more than 8.");
  EXPECT_EQ(innermost->Count(), 0);

  TdxSpreadSheetTableItemGroup* other = Groups.Add(40);
  Groups.Add(40);
  Groups.Add(40);
  TdxSpreadSheetTableItemGroup* parent = innermost->Parent()->Parent();
  EXPECT_THROW(other->SetParent(parent), EdxSpreadSheetError) << "its three levels do not fit there";
  EXPECT_EQ(other->Parent(), &Groups.Root());
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, CollapsingHidesTheRangeAndExpandingShowsIt) {
  Groups.Add(2, 5);
  TdxSpreadSheetTableItemGroup* group = Groups.Items(0);
  EXPECT_TRUE(group->Expanded());
  group->SetExpanded(false);
  for (int32_t i = 2; i <= 5; ++i) EXPECT_FALSE(Sheet.Rows.IsItemVisible(i)) << i;
  EXPECT_EQ(Sheet.Rows.GetItem(6), nullptr);
  EXPECT_FALSE(group->Expanded());
  group->ToggleExpanded();
  EXPECT_TRUE(Sheet.Rows.IsItemVisible(3));
  EXPECT_EQ(Sheet.ResizeBrackets, 0);
  EXPECT_EQ(Sheet.LockCount, 0);
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, ChildrenCollapsedByTheUserStayHiddenWhenTheParentExpands) {
  Groups.Add(2, 8);
  Groups.Add(4, 5);
  TdxSpreadSheetTableItemGroup* outer = Groups.Items(0);
  TdxSpreadSheetTableItemGroup* inner = outer->GetItem(0);
  inner->SetExpanded(false);
  outer->SetExpanded(false);
  inner->SetExpanded(true);  // refused: an ancestor is collapsed by the user
  EXPECT_FALSE(Sheet.Rows.IsItemVisible(4));
  inner->SetExpanded(false);
  outer->SetExpanded(true);
  EXPECT_TRUE(Sheet.Rows.IsItemVisible(2));
  EXPECT_FALSE(Sheet.Rows.IsItemVisible(4));
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, ExpandToLevelMinusOneCollapsesEveryTopLevelGroup) {
  Groups.Add(1, 2);
  Groups.Add(5, 9);
  Groups.Add(6, 7);
  Groups.ExpandToLevel(-1);
  for (int32_t i = 0; i < Groups.Count(); ++i) EXPECT_FALSE(Groups.Items(i)->Expanded()) << i;
  Groups.ExpandToLevel(0);
  EXPECT_TRUE(Sheet.Rows.IsItemVisible(5));
  EXPECT_FALSE(Sheet.Rows.IsItemVisible(6)) << "level 1 stays collapsed";
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, ChildIndexOutOfRangeIsAnArgumentError) {
  Groups.Add(1, 2);
  EXPECT_THROW(Groups.Items(1), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(Groups.Root().GetItem(-1), platform::ArgumentOutOfRangeException);
}

namespace {
// Children sorted, apart from each other (no touching or overlapping siblings) and inside their
// parent; returns the depth of the subtree.
int32_t CheckTree(const TdxSpreadSheetTableItemGroup& AGroup, bool AIsRoot) {
  int32_t depth = 0;
  for (int32_t i = 0; i < AGroup.Count(); ++i) {
    const TdxSpreadSheetTableItemGroup* child = AGroup.GetItem(i);
    EXPECT_EQ(child->Parent(), &AGroup);
    EXPECT_LE(child->StartIndex(), child->FinishIndex());
    if (!AIsRoot) {
      EXPECT_GE(child->StartIndex(), AGroup.StartIndex());
      EXPECT_LE(child->FinishIndex(), AGroup.FinishIndex());
    }
    if (i > 0) {
      EXPECT_GT(child->StartIndex(), AGroup.GetItem(i - 1)->FinishIndex() + 1);
    }
    depth = std::max(depth, CheckTree(*child, false));
  }
  return depth + 1;
}
}  // namespace

TEST_F(TdxSpreadSheetTableItemGroupsTest, RandomAddsAndDeletesKeepTheTreeConsistent) {
  uint32_t seed = 12345;
  auto next = [&](uint32_t ALimit) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 8) % ALimit);
  };
  for (int32_t step = 0; step < 400; ++step) {
    const int32_t a = next(60), b = a + next(12);
    SCOPED_TRACE(step);
    try {
      if (next(3) == 0)
        Groups.Delete(a, b);
      else
        Groups.Add(a, b);
    } catch (const EdxSpreadSheetError&) {
      // the outline-level limit; the tree must still be sound
    }
    const int32_t depth = CheckTree(Groups.Root(), true);
    ASSERT_LE(depth - 1, 7) << "at most seven group levels under the sheet";
    if (HasFailure()) break;
  }
  EXPECT_EQ(Sheet.LockCount, 0);
}

TEST_F(TdxSpreadSheetTableItemGroupsTest, AGroupAddedBeforeAnotherStaysApart) {
  Groups.Add(10, 12);
  Groups.Add(2, 4);
  EXPECT_EQ(Ranges(Groups.Root()), (TRanges{{2, 4}, {10, 12}}));
}
