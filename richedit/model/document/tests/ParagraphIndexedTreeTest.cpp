#include <gtest/gtest.h>

#include <random>

#include "richedit/model/document/ParagraphIndexedTree.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

// A tree filled with paragraphs of known lengths; each paragraph has ARunsPerParagraph runs.
class TdxTreeFixture {
 public:
  explicit TdxTreeFixture(int32_t ACount, int32_t ALength = 10, int32_t ARunsPerParagraph = 2,
                          int32_t AMaxChildrenCount = 16)
      : FTree(AMaxChildrenCount) {
    for (int32_t i = 0; i < ACount; ++i) Append(ALength, ARunsPerParagraph);
  }

  TdxCustomParagraph* Append(int32_t ALength, int32_t ARuns) {
    return InsertAt(FTree.Count(), ALength, ARuns);
  }

  // Inserts a new paragraph before index AIndex and shifts the following ones, as the piece table does.
  TdxCustomParagraph* InsertAt(int32_t AIndex, int32_t ALength, int32_t ARuns) {
    int32_t log = 0, run = 0;
    if (AIndex > 0) {
      const TdxCustomParagraph* previous = FTree.GetItem(AIndex - 1);
      log = previous->LogPosition() + previous->Length();
      run = previous->LastRunIndex() + 1;
    }
    auto paragraph = std::make_unique<TdxCustomParagraph>(nullptr);
    TdxCustomParagraph* raw = paragraph.get();
    raw->SetLength(ALength);
    FTree.Insert(AIndex, std::move(paragraph));
    FTree.RecalcParagraphsPositionsCore(AIndex + 1, FTree.Count() - 1, ALength, ARuns);
    raw->SetRelativeFirstRunIndex(run);
    raw->SetRelativeLastRunIndex(run + ARuns - 1);
    raw->SetRelativeLogPosition(log);
    return raw;
  }

  void Check() const {
    int32_t log = 0, run = 0;
    for (int32_t i = 0; i < FTree.Count(); ++i) {
      const TdxCustomParagraph* paragraph = FTree.GetItem(i);
      ASSERT_EQ(paragraph->Index(), i);
      ASSERT_EQ(paragraph->LogPosition(), log) << i;
      ASSERT_EQ(paragraph->FirstRunIndex(), run) << i;
      ASSERT_GE(paragraph->LastRunIndex(), run) << i;
      ASSERT_EQ(FTree.SearchByLogPosition(log), i);
      ASSERT_EQ(FTree.SearchByLogPosition(paragraph->EndLogPosition()), i);
      log += paragraph->Length();
      run = paragraph->LastRunIndex() + 1;
    }
  }

  TdxParagraphIndexedTree FTree;
};

}  // namespace

TEST(TdxParagraphIndexedTree, TheSeventeenthParagraphSplitsTheLeaf) {
  TdxTreeFixture fixture(16);
  EXPECT_NE(dynamic_cast<TdxIndexedTreeNodeLeafLevel*>(fixture.FTree.Root()), nullptr);
  TdxCustomParagraph* last = fixture.Append(10, 2);
  auto* root = dynamic_cast<TdxIndexedTreeNodeMiddleLevel*>(fixture.FTree.Root());
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->ChildrenCount(), 2);
  EXPECT_EQ(root->Children()[0]->ChildrenCount(), 8);
  EXPECT_EQ(root->Children()[1]->ChildrenCount(), 9);
  EXPECT_EQ(root->Children()[1]->FFirstRelativeIndex, 8);
  EXPECT_EQ(last->Index(), 16);
  EXPECT_EQ(last->LogPosition(), 160);
  EXPECT_EQ(last->FirstRunIndex(), 32);
  fixture.Check();
}

TEST(TdxParagraphIndexedTree, InsertingAtTheMiddleOfAFullLeafKeepsItLeft) {
  TdxTreeFixture fixture(16);
  TdxCustomParagraph* inserted = fixture.InsertAt(8, 5, 1);
  auto* root = dynamic_cast<TdxIndexedTreeNodeMiddleLevel*>(fixture.FTree.Root());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(inserted->Parent(), root->Children()[0].get());
  EXPECT_EQ(root->Children()[1]->FFirstRelativeIndex, 9);
  EXPECT_EQ(inserted->Index(), 8);
  fixture.Check();
}

TEST(TdxParagraphIndexedTree, RemovingKeepsPositionsAndFreesEmptyLeaves) {
  TdxTreeFixture fixture(17);  // leaves of 8 and 9
  fixture.InsertAt(17, 10, 2);
  auto* root = dynamic_cast<TdxIndexedTreeNodeMiddleLevel*>(fixture.FTree.Root());
  ASSERT_NE(root, nullptr);
  // Empty the second leaf from its end; the paragraphs come back to the caller.
  for (int32_t i = fixture.FTree.Count() - 1; i >= 8; --i) {
    std::unique_ptr<TdxCustomParagraph> removed = fixture.FTree.RemoveAt(i);
    ASSERT_NE(removed, nullptr);
    EXPECT_FALSE(removed->InTree());
  }
  EXPECT_EQ(root->ChildrenCount(), 1);
  fixture.Check();
  while (fixture.FTree.Count() > 0) fixture.FTree.RemoveAt(0);
  EXPECT_EQ(fixture.FTree.First(), nullptr);
  EXPECT_EQ(fixture.FTree.Last(), nullptr);
  for (int32_t position : {-1, 0, 5}) EXPECT_EQ(fixture.FTree.SearchByLogPosition(position), -1);
}

TEST(TdxParagraphIndexedTree, SearchPastTheEndGivesTheComplementOfTheCount) {
  TdxTreeFixture fixture(40, 3, 1);
  EXPECT_EQ(fixture.FTree.SearchByLogPosition(119), 39);
  EXPECT_EQ(fixture.FTree.SearchByLogPosition(120), ~40);
  EXPECT_EQ(fixture.FTree.SearchByLogPosition(-5), -1);
}

TEST(TdxParagraphIndexedTree, IndexOutsideTheTreeIsRefused) {
  TdxTreeFixture fixture(3);
  for (int32_t bad : {-1, 3}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(fixture.FTree.GetItem(bad), EdxRichEditException,
                         platform::Format(u"'%d' is not a valid value for 'Index'", {bad}));
  }
}

TEST(TdxParagraphIndexedTree, ParagraphSettersCheckTheirValues) {
  TdxTreeFixture fixture(2);
  TdxCustomParagraph outside(nullptr);
  EXPECT_THROW_MESSAGE(outside.SetRelativeLogPosition(0), platform::Exception, u"An internal error occurred");
  EXPECT_THROW_MESSAGE(fixture.FTree.GetItem(1)->SetRelativeLogPosition(-1), EdxRichEditException,
                       u"'-1' is not a valid value for 'logPosition'");
  EXPECT_THROW_MESSAGE(fixture.FTree.GetItem(1)->SetRelativeLastRunIndex(-1), EdxRichEditException,
                       u"'-1' is not a valid value for 'runIndex'");
  EXPECT_EQ(outside.LogPosition(), -1);
}

TEST(TdxParagraphIndexedTree, RangeShiftOfAWholeLeafMovesOnlyTheLeaf) {
  TdxTreeFixture fixture(20);
  auto* root = dynamic_cast<TdxIndexedTreeNodeMiddleLevel*>(fixture.FTree.Root());
  ASSERT_NE(root, nullptr);
  const TdxCustomParagraph* inSecondLeaf = fixture.FTree.GetItem(12);
  const int32_t relativeBefore = inSecondLeaf->RelativeLogPositionValue();
  fixture.FTree.RecalcParagraphsPositionsCore(8, 19, 7, 0);
  EXPECT_EQ(inSecondLeaf->RelativeLogPositionValue(), relativeBefore);
  EXPECT_EQ(inSecondLeaf->LogPosition(), 127);
  fixture.FTree.RecalcParagraphsPositionsCore(3, 19, -7, 0);  // a partial range moves the paragraphs
  EXPECT_EQ(fixture.FTree.GetItem(3)->LogPosition(), 23);
  EXPECT_EQ(fixture.FTree.GetItem(2)->LogPosition(), 20);
}

// Random edits against a plain list: index, run indices and log positions must always agree.
// Narrow nodes make deep trees: every level's search and split is walked. Before every edit a
// position is looked up (the tree remembers the answer), and after it the same position must give
// what a search that remembers nothing gives; a second tree searched in between must not take the
// first one's answer.
class TdxParagraphIndexedTreeRandom : public ::testing::TestWithParam<int32_t> {};

TEST_P(TdxParagraphIndexedTreeRandom, InsertsRemovesAndShiftsMatchAPlainList) {
  TdxTreeFixture fixture(0, 10, 2, GetParam());
  TdxTreeFixture other(40, 3, 1, GetParam());
  std::mt19937 random(12345);
  for (int step = 0; step < 3000; ++step) {
    const int32_t count = fixture.FTree.Count();
    const int32_t end = count == 0 ? 0 : fixture.FTree.Last()->EndLogPosition();
    const auto probe = static_cast<int32_t>(random() % static_cast<uint32_t>(end + 2));
    fixture.FTree.SearchByLogPosition(probe);
    if (step % 7 == 0) {
      ASSERT_EQ(other.FTree.SearchByLogPosition(probe), other.FTree.SearchByLogPositionInTree(probe));
    }
    const int choice = static_cast<int>(random() % 10);
    if (count == 0 || choice < 6) {
      fixture.InsertAt(static_cast<int32_t>(random() % static_cast<uint32_t>(count + 1)),
                       1 + static_cast<int32_t>(random() % 20), 1 + static_cast<int32_t>(random() % 3));
    } else if (choice < 8) {
      // Grow or shrink one paragraph by a run, as run insertion and removal do.
      const int32_t index = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
      TdxCustomParagraph* paragraph = fixture.FTree.GetItem(index);
      const int32_t delta = paragraph->LastRunIndex() > paragraph->FirstRunIndex() && random() % 2 ? -1 : 1;
      const int32_t deltaLength = delta > 0 ? 3 : -std::min(1, paragraph->Length() - 1);
      paragraph->SetLength(paragraph->Length() + deltaLength);
      paragraph->SetRelativeLastRunIndexWithoutCheck(paragraph->LastRunIndex() + delta);
      fixture.FTree.RecalcParagraphsPositionsCore(index + 1, count - 1, deltaLength, delta);
    } else {
      const int32_t index = static_cast<int32_t>(random() % static_cast<uint32_t>(count));
      const TdxCustomParagraph* paragraph = fixture.FTree.GetItem(index);
      const int32_t length = paragraph->Length();
      const int32_t runs = paragraph->LastRunIndex() - paragraph->FirstRunIndex() + 1;
      fixture.FTree.RemoveAt(index);
      fixture.FTree.RecalcParagraphsPositionsCore(index, fixture.FTree.Count() - 1, -length, -runs);
    }
    ASSERT_EQ(fixture.FTree.SearchByLogPosition(probe), fixture.FTree.SearchByLogPositionInTree(probe))
        << "step " << step << ", position " << probe;
    if (step % 50 == 0) {
      SCOPED_TRACE(step);
      fixture.Check();
      if (HasFatalFailure()) return;
    }
  }
  fixture.Check();
}

INSTANTIATE_TEST_SUITE_P(NodeSizes, TdxParagraphIndexedTreeRandom, ::testing::Values(2, 3, 16));

// A node holds its children inside itself: a tree whose nodes could not split, or could not hold
// what they are built for, is refused when it is made.
TEST(TdxParagraphIndexedTree, NodeSizesItsNodesCannotHoldAreRefused) {
  for (int32_t bad : {-1, 0, 1, dxIndexedTreeMaxChildrenCount + 1}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW_MESSAGE(TdxParagraphIndexedTree tree(bad), EdxRichEditException,
                         platform::Format(u"'%d' is not a valid value for 'MaxChildrenCount'", {bad}));
  }
  TdxParagraphIndexedTree smallest(2);
  EXPECT_EQ(smallest.Count(), 0);
}
