// Random edits where fields, bookmarks, section breaks and pastes meet tables, each step followed
// by the structure checks, every undo step coming back to the state it had.
#include <gtest/gtest.h>

#include "platform/testing/RandomEditRun.h"
#include "richedit/testing/StructureRandomEdits.h"

TEST(TdxStructureRandomEdits, FieldsBookmarksPastesAndBreaksKeepTablesWhole) {
  structurerandom::TReach reach;
  ForEachRandomSeed({3u, 41u, 97u, 2024u, 5u, 77u}, [&](uint32_t ASeed) {
    structurerandom::TStructureRandomEditRun run(ASeed);
    run.Run(120);
    reach.FieldsOverTables += run.Reach.FieldsOverTables;
    reach.BookmarksOverTables += run.Reach.BookmarksOverTables;
    reach.SelfPastes += run.Reach.SelfPastes;
    reach.BreaksTypedInCells += run.Reach.BreaksTypedInCells;
    reach.ResultsEndingInParagraphs += run.Reach.ResultsEndingInParagraphs;
    reach.RefusedBookmarks += run.Reach.RefusedBookmarks;
  });
  if (::testing::Test::HasFatalFailure() || !RandomRunSeedsAreFixed()) return;
  // The runs must have reached each kind of meeting, or they proved little.
  EXPECT_GT(reach.FieldsOverTables, 5);
  EXPECT_GT(reach.BookmarksOverTables, 5);
  EXPECT_GT(reach.SelfPastes, 10);
  EXPECT_GT(reach.BreaksTypedInCells, 2);
  EXPECT_GT(reach.ResultsEndingInParagraphs, 5);
  EXPECT_GT(reach.RefusedBookmarks, 0);
}
