#include <gtest/gtest.h>

#include <memory>

#include "platform/text/Regex.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SearchContext.h"
#include "richedit/model/editing/Selection.h"

namespace {

class TdxSearchContextTest : public ::testing::Test {
 protected:
  TdxSearchContextTest() { Table().InsertText(0, u"find me, find me again"); }
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSearchContext& Context() { return *Model.SearchContext(); }
  void Select(int32_t AStart, int32_t AEnd) {
    Model.BeginUpdate();
    Model.Selection()->SetStart(AStart);
    Model.Selection()->SetEnd(AEnd);
    Model.EndUpdate();
  }

  TdxDocumentModel Model;
};

TEST_F(TdxSearchContextTest, FindAndReplaceShareASequenceAndAnotherDirectionStartsAgain) {
  Select(5, 7);
  TdxSearchContext& context = Context();
  EXPECT_TRUE(context.StartOfSearch());
  EXPECT_TRUE(context.StartOfIntervalSearch());
  EXPECT_EQ(context.LogicalAction(), TdxSearchLogicalAction::None);

  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);
  ASSERT_NE(context.StartSelectionAnchor(), nullptr);
  EXPECT_EQ(context.StartSelection(), 5);
  EXPECT_EQ(context.EndSelection(), 7);
  TdxDocumentModelPositionAnchor* anchor = context.StartSelectionAnchor();
  context.SetSearchState(TdxSearchState::FindAfterCaret);
  context.SetMatchCount(2);
  context.EndSearch();
  EXPECT_TRUE(context.IsListeningToSelection());

  // A replace forward goes on with the find's state, counts and anchors.
  context.BeginSearch(TdxSearchAction::Replace, TdxRichEditSearchDirection::Forward);
  EXPECT_FALSE(context.IsListeningToSelection());
  EXPECT_EQ(context.SearchState(), TdxSearchState::FindAfterCaret);
  EXPECT_EQ(context.MatchCount(), 2);
  EXPECT_EQ(context.StartSelectionAnchor(), anchor);
  EXPECT_EQ(context.Action(), TdxSearchAction::Replace);
  context.EndSearch();

  // Backward is another sequence: it starts at FindStart with nothing counted and new anchors
  // where the selection is now. The selection moves inside the running bracket, so the waiting
  // sequence is not cleared by it.
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Backward);
  EXPECT_EQ(context.SearchState(), TdxSearchState::FindStart);
  EXPECT_EQ(context.MatchCount(), 0);
  EXPECT_EQ(context.LogicalAction(), TdxSearchLogicalAction::FindReplaceBackward);
  EXPECT_EQ(context.StartSelection(), 5);
  context.EndSearch();

  // Replace-all is a sequence of its own too.
  context.BeginSearch(TdxSearchAction::ReplaceAll, TdxRichEditSearchDirection::Backward);
  EXPECT_EQ(context.LogicalAction(), TdxSearchLogicalAction::ReplaceAllBackward);
  context.EndSearch();
}

TEST_F(TdxSearchContextTest, AFinishedSequenceEndsIdleAndANestedBeginOnlyCounts) {
  TdxSearchContext& context = Context();
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);
  context.BeginSearch(TdxSearchAction::ReplaceAll, TdxRichEditSearchDirection::Backward);  // nested
  EXPECT_TRUE(context.IsExecuteLocked());
  EXPECT_EQ(context.Action(), TdxSearchAction::Find);
  EXPECT_EQ(context.Direction(), TdxRichEditSearchDirection::Forward);
  EXPECT_EQ(context.LogicalAction(), TdxSearchLogicalAction::FindReplaceForward);
  context.SetMatchCount(3);
  context.StopSearching();
  EXPECT_TRUE(context.EndOfSearch());
  const std::unique_ptr<TdxSearchCompleteEventArgs> args = context.CreateEventArgs(u"me", u"you");
  EXPECT_TRUE(args->EntireDocument());
  EXPECT_EQ(args->MatchCount(), 3);
  EXPECT_EQ(args->SearchString(), u"me");
  EXPECT_EQ(args->ReplaceString(), u"you");
  EXPECT_EQ(args->Action(), TdxSearchAction::Find);
  context.EndSearch();
  EXPECT_TRUE(context.IsExecuteLocked());  // still inside the outer bracket
  context.EndSearch();
  EXPECT_FALSE(context.IsExecuteLocked());
  // Idle: nothing kept, and the same request starts afresh.
  EXPECT_EQ(context.LogicalAction(), TdxSearchLogicalAction::None);
  EXPECT_EQ(context.StartSelectionAnchor(), nullptr);
  EXPECT_FALSE(context.IsListeningToSelection());
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);
  EXPECT_TRUE(context.StartOfSearch());
  EXPECT_EQ(context.MatchCount(), 0);
  context.EndSearch();
}

TEST_F(TdxSearchContextTest, TheSequenceFollowsEditsAndEndsWhenTheSelectionMoves) {
  Select(9, 13);
  TdxSearchContext& context = Context();
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);
  auto regex = std::make_shared<const platform::text::Regex>(u"f.nd");
  const std::optional<platform::text::RegexMatch> match = regex->Match(u"find me", 0);
  ASSERT_TRUE(match.has_value());
  context.SetMatchInfo(std::make_unique<TdxBufferedRegexSearchResult>(
      regex, *match, TdxDocumentModelPosition::LogPositionToModelPosition(&Table(), 0)));
  EXPECT_EQ(context.MatchInfo()->AbsolutePosition(), -1);
  EXPECT_EQ(context.MatchInfo()->Match().Length(), 4);
  context.SetMatchCount(1);
  // The search shows what it found while it runs; that is no move of the user's.
  Select(0, 0);
  context.EndSearch();
  EXPECT_TRUE(context.IsListeningToSelection());

  // Text inserted between two commands before where the sequence started (after the caret, which
  // stays) moves the sequence's start with it.
  Table().InsertText(5, u"abc ");
  EXPECT_EQ(context.StartSelection(), 13);
  EXPECT_EQ(context.EndSelection(), 17);
  EXPECT_EQ(context.MatchCount(), 1);

  // Any move of the selection while the sequence waits ends it.
  Select(2, 2);
  EXPECT_EQ(context.LogicalAction(), TdxSearchLogicalAction::None);
  EXPECT_EQ(context.MatchCount(), 0);
  EXPECT_EQ(context.MatchInfo(), nullptr);
  EXPECT_FALSE(context.IsListeningToSelection());
}

TEST(TdxSearchParameters, OptionsAreTwoMembersOfOneSet) {
  TdxSearchParameters parameters;
  EXPECT_FALSE(parameters.CaseSensitive());
  EXPECT_FALSE(parameters.FindWholeWord());
  parameters.SetFindWholeWord(true);
  EXPECT_TRUE(parameters.SearchOptions() == TdxSearchOptions{TdxRichEditSearchOption::WholeWord});
  parameters.SetCaseSensitive(true);
  parameters.SetFindWholeWord(false);
  EXPECT_TRUE(parameters.CaseSensitive());
  EXPECT_TRUE(parameters.SearchOptions() == TdxSearchOptions{TdxRichEditSearchOption::CaseSensitive});
  const TdxSearchContextInfo info;
  EXPECT_TRUE(info.StartOfIntervalSearch);
  EXPECT_EQ(info.SearchState, TdxSearchState::FindStart);
  EXPECT_EQ(info.SearchScope, TdxSearchScope::None);
}

}  // namespace
