/*
 * Checks the order in which boundary iterators yield the starts and ends of bookmarks and range
 * permissions. Each test places intervals in a text of twenty characters and compares the whole
 * walk, written as one string, with the expected sequence. The last test also sorts the iterator's
 * own boundary list directly, to check its range checks and that no boundary is lost.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/BoundaryIterator.h"

namespace {

// The boundaries an iterator yields, as "name:S@pos" or "name:E@pos".
std::string Walk(TdxVisitableDocumentIntervalBoundaryIterator& AIterator) {
  std::string result;
  for (AIterator.Reset(); !AIterator.IsDone(); AIterator.MoveNext()) {
    const TdxVisitableDocumentIntervalBoundary& boundary = *AIterator.Current();
    std::string name = "p";
    // Anything but a bookmark keeps the name p, so permissions are told apart by their positions
    // alone.
    if (auto* bookmark = dynamic_cast<TdxBookmark*>(boundary.VisitableInterval()))
      name = platform::ToUtf8(bookmark->Name());
    if (!result.empty()) result += " ";
    result += name + (boundary.Order() == TdxBookmarkBoundaryOrder::Start ? ":S@" : ":E@") +
              std::to_string(boundary.Position().LogPosition());
  }
  return result;
}

class TdxBoundaryIteratorTest : public ::testing::Test {
 protected:
  void SetUp() override { Table().InsertText(0, u"0123456789abcdefghij"); }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxDocumentModel Model;
};

TEST_F(TdxBoundaryIteratorTest, AtOnePositionEarlierIntervalsComeFirstAndStartsBeforeEnds) {
  Table().CreateBookmark(5, 5, u"A");   // [5,10], index 0
  Table().CreateBookmark(10, 5, u"B");  // [10,15], index 1
  Table().CreateBookmark(12, 0, u"C");  // [12,12]
  Table().CreateBookmark(2, 1, u"_hidden");
  TdxVisitableDocumentIntervalBoundaryIterator visible(&Table(), false);
  // At 10, A's end comes before B's start because A is the earlier interval, although starts go
  // first within one interval, as the empty C shows at 12. With false the walk leaves out _hidden;
  // with true it comes first, since it starts at 2.
  EXPECT_EQ(Walk(visible), "A:S@5 A:E@10 B:S@10 C:S@12 C:E@12 B:E@15");
  TdxVisitableDocumentIntervalBoundaryIterator all(&Table(), true);
  EXPECT_EQ(Walk(all), "_hidden:S@2 _hidden:E@3 A:S@5 A:E@10 B:S@10 C:S@12 C:E@12 B:E@15");
}

TEST_F(TdxBoundaryIteratorTest, PermissionsFollowBookmarksAndObeyProtection) {
  Table().CreateBookmark(0, 2, u"A");
  TdxRangePermissionInfo ann;
  ann.SetUserName(u"ann");
  TdxRangePermissionInfo bob;
  bob.SetUserName(u"bob");
  Table().ApplyDocumentPermission(4, 6, ann);
  Table().ApplyDocumentPermission(8, 9, bob);
  TdxVisitableDocumentIntervalBasedObjectBoundaryIterator both(&Table(), true);
  EXPECT_EQ(Walk(both), "A:S@0 A:E@2 p:S@4 p:E@6 p:S@8 p:E@9");

  TdxRangePermissionBoundaryIterator open(&Table(), true);
  EXPECT_EQ(Walk(open), "p:S@4 p:E@6 p:S@8 p:E@9");
  Model.AuthenticationOptions()->SetUserName(u"bob");
  Model.EnforceDocumentProtection(u"");
  TdxRangePermissionBoundaryIterator protectedOnly(&Table(), true);
  // The same permissions gave four boundaries before protection; now only the pair for bob, the
  // current user, is left.
  EXPECT_EQ(Walk(protectedOnly), "p:S@8 p:E@9");
}

TEST_F(TdxBoundaryIteratorTest, BoundariesShowTheLivePositions) {
  Table().CreateBookmark(5, 5, u"A");
  TdxVisitableDocumentIntervalBoundaryIterator iterator(&Table(), false);
  // Inserted after the iterator was built: the two characters in front must move its boundaries
  // from 5 and 10 to 7 and 12.
  Table().InsertText(0, u"xy");
  EXPECT_EQ(Walk(iterator), "A:S@7 A:E@12");
}

TEST_F(TdxBoundaryIteratorTest, SortingABadSubRangeIsRefused) {
  Table().CreateBookmark(5, 5, u"A");
  TdxVisitableDocumentIntervalBoundaryIterator iterator(&Table(), false);
  auto& boundaries = const_cast<TdxVisitableDocumentIntervalBoundaryCollection&>(iterator.Boundaries());
  const auto compare = &TdxVisitableDocumentIntervalBoundaryIterator::Compare;
  // The pairs are start index and count, and one bookmark gives two boundaries. So the cases are a
  // negative start, a count of 3 where 2 exist, one element from index 2 (2 + 1 > 2), and a
  // negative count.
  for (const auto& range : {std::pair{-1, 1}, std::pair{0, 3}, std::pair{2, 1}, std::pair{1, -1}}) {
    SCOPED_TRACE(std::to_string(range.first) + "," + std::to_string(range.second));
    EXPECT_THROW_MESSAGE(boundaries.Sort(range.first, range.second, compare),
                         platform::ArgumentOutOfRangeException, u"Argument out of range");
  }
  boundaries.Sort(2, 0, compare);  // an empty range past the end is fine
  // Sorting in reverse and back keeps every boundary (the list still owns each once).
  boundaries.Sort(0, 2, [&](const auto& A, const auto& B) { return -compare(A, B); });
  // The negated comparison puts A's end at 10 ahead of its start at 5, which proves that the sort
  // really moved the entries.
  EXPECT_EQ(boundaries.Get(0)->Order(), TdxBookmarkBoundaryOrder::End);
  boundaries.Sort(0, 2, compare);
  EXPECT_EQ(Walk(iterator), "A:S@5 A:E@10");
}

}  // namespace
