#include <gtest/gtest.h>

#include "richedit/model/DocumentModel.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/SearchContext.h"

TEST(TdxSearchContext, ADirectionChangeRestartsTheSequence) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"find me, find me again");
  TdxSearchContext context(&table);
  EXPECT_TRUE(context.StartOfSearch());

  // Forward find and replace share one sequence: its state and counts go on.
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);
  context.SetSearchState(TdxSearchState::FindAfterCaret);
  context.SetMatchCount(2);
  context.EndSearch();
  context.BeginSearch(TdxSearchAction::Replace, TdxRichEditSearchDirection::Forward);
  EXPECT_EQ(context.SearchState(), TdxSearchState::FindAfterCaret);
  EXPECT_EQ(context.MatchCount(), 2);
  context.EndSearch();

  // Backward is another sequence: it begins at FindStart with nothing counted.
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Backward);
  EXPECT_EQ(context.SearchState(), TdxSearchState::FindStart);
  EXPECT_EQ(context.MatchCount(), 0);
  EXPECT_EQ(context.LogicalAction(), TdxSearchLogicalAction::FindReplaceBackward);
  context.EndSearch();
}

TEST(TdxSearchContext, AFinishedSequenceIsClearedWhenItEnds) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  TdxSearchContext context(&table);
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);
  context.BeginSearch(TdxSearchAction::Find, TdxRichEditSearchDirection::Forward);  // nested: only counts
  EXPECT_TRUE(context.IsExecuteLocked());
  context.SetMatchCount(3);
  context.StopSearching();
  context.EndSearch();
  EXPECT_TRUE(context.IsExecuteLocked());  // still inside the outer bracket
  context.EndSearch();
  EXPECT_FALSE(context.IsExecuteLocked());
  EXPECT_TRUE(context.StartOfSearch());
  EXPECT_EQ(context.MatchCount(), 0);
}
