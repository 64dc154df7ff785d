/*
 * Exercises the text operations of a simple piece table, namely inserting, deleting, splitting and
 * joining runs, breaking paragraphs, formatting and position lookups, together with their undo and
 * redo. The fixture gives each of its tests a fresh model whose main piece table holds a lone
 * paragraph mark. Results are mostly compared as strings: RunTexts() puts "|" between runs and
 * shows a paragraph mark as a pilcrow in UTF-8, while PlainText() shows that mark as "\r".
 * Consecutive insertions can merge into one run and one undo step, so tests that need separate
 * runs call ResetMerging() in between. Low-level edits such as InsertSeparatorTextRunCore() go
 * between BeginUpdate() and EndUpdate(), which also makes them one undo step.
 */
#include <gtest/gtest.h>

#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/editing/RichEditHistoryItem.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

using A = TdxDocumentModelChangeAction;

// Owns the model by value, so what one test leaves in the document or its history cannot reach the
// next.
class TdxSimplePieceTableTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  // Text typed as separate runs: each insert follows a merge reset.
  void InsertRuns(std::initializer_list<const char16_t*> AParts) {
    // Each part goes right behind the one before it: for "abc" and "def" the positions are 0 and
    // 3.
    int32_t position = 0;
    for (const char16_t* part : AParts) {
      Main().InsertText(position, part);
      position += static_cast<int32_t>(String(part).size());
      // Without this the next part would extend the run just typed. It also runs after the last
      // part, so the first insertion a test makes itself starts a new run too.
      Model.ResetMerging();
    }
  }
  TdxDocumentModel Model;
};

TEST_F(TdxSimplePieceTableTest, InsertingAtARunStartAddsARunWithoutSplitting) {
  InsertRuns({u"abc", u"def"});
  ASSERT_EQ(RunTexts(Main()), "abc|def|\xC2\xB6");
  // Position 3 is the border between the two runs, so there is nothing to split and "X" simply
  // becomes run 1.
  Main().InsertText(3, u"X");
  EXPECT_EQ(RunTexts(Main()), "abc|X|def|\xC2\xB6");
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, InsertingInsideARunSplitsIt) {
  InsertRuns({u"abcdef"});
  // Offset 2 lies inside the only text run, which is cut into "ab" and "cdef" before the new run
  // goes between them.
  Main().InsertText(2, u"XY");
  EXPECT_EQ(RunTexts(Main()), "ab|XY|cdef|\xC2\xB6");
  EXPECT_EQ(PlainText(Main()), "abXYcdef\r");
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "abcdef\r");
  EXPECT_EQ(RunTexts(Main()), "abcdef|\xC2\xB6");  // the split is undone with the insertion
  Model.Redo();
  EXPECT_EQ(RunTexts(Main()), "ab|XY|cdef|\xC2\xB6");
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, TypingMergesIntoTheLastRunAndOneUndoRemovesIt) {
  // The input position moves on with each insertion, so the three calls insert at 0, 1 and 2.
  // Since the place and the formatting both continue the last run, that run grows and so does its
  // single history item.
  TdxInputPosition position(&Main());
  Main().InsertText(position, u"a");
  Main().InsertText(position, u"b");
  Main().InsertText(position, u"c");
  EXPECT_EQ(position.LogPosition(), 3);
  EXPECT_EQ(RunTexts(Main()), "abc|\xC2\xB6");
  EXPECT_EQ(Model.History()->Count(), 1);
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
  EXPECT_FALSE(Model.History()->CanUndo());
  Model.Redo();
  EXPECT_EQ(RunTexts(Main()), "abc|\xC2\xB6");
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, TypingAfterASaveStartsAStepOfItsOwn) {
  TdxInputPosition position(&Main());
  Main().InsertText(position, u"a");
  // Marking the model unmodified stands for a save. The next character must not merge into the
  // history item of "a": undo would then jump past the saved state, and Modified() could not
  // become false again at exactly "a".
  Model.SetModified(false);
  Main().InsertText(position, u"b");
  EXPECT_EQ(Model.History()->Count(), 2);
  EXPECT_TRUE(Model.Modified());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "a\r");
  EXPECT_FALSE(Model.Modified());
}

TEST_F(TdxSimplePieceTableTest, PlainTextAndSeparatorsAtAnInputPositionTakeItsFormattingAndMoveIt) {
  TdxInputPosition position(&Main());
  position.CharacterFormatting().SetFontBold(true);
  // "\r\n" counts as one paragraph break, so the text adds 2 + 1 + 2 = 5 characters and the
  // position ends at 5, in paragraph 1.
  Main().InsertPlainText(position, u"ab\r\ncd");
  EXPECT_EQ(PlainText(Main()), "ab\rcd\r");
  EXPECT_EQ(position.LogPosition(), 5);
  EXPECT_EQ(position.ParagraphIndex(), 1);
  Model.BeginUpdate();
  const int32_t separator = Main().InsertSeparatorTextRunCore(position);
  Model.EndUpdate();
  // The separator's own text is "|", so "|||" reads as delimiter, separator, delimiter. The runs
  // are "ab" 0, mark 1, "cd" 2, separator 3 and the final mark 4.
  EXPECT_EQ(RunTexts(Main()), "ab|\xC2\xB6|cd|||\xC2\xB6");
  EXPECT_EQ(position.LogPosition(), 6);
  for (int32_t run : {0, 1, 2, separator}) {
    SCOPED_TRACE(run);
    EXPECT_TRUE(Main().Runs()->GetItem(run)->FontBold());
  }
  EXPECT_FALSE(Main().Runs()->GetItem(separator + 1)->FontBold());  // the final mark was there before
  ExpectConsistent(Main());
  // The first undo takes back the separator, the second the whole plain text with its paragraph
  // break.
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
}

TEST_F(TdxSimplePieceTableTest, ChangedFormattingOrAMergeResetStartsANewRun) {
  TdxInputPosition position(&Main());
  Main().InsertText(position, u"a");
  // The text would continue the last run, but one run carries one formatting, so the bold "b"
  // needs a run of its own.
  position.CharacterFormatting().SetFontBold(true);
  Main().InsertText(position, u"b");
  EXPECT_EQ(RunTexts(Main()), "a|b|\xC2\xB6");
  EXPECT_FALSE(Main().Runs()->GetItem(0)->FontBold());
  EXPECT_TRUE(Main().Runs()->GetItem(1)->FontBold());
  // From here the formatting stays the same, which leaves the reset as the only reason for "c" not
  // to join "b".
  Model.ResetMerging();
  Main().InsertText(position, u"c");
  EXPECT_EQ(RunTexts(Main()), "a|b|c|\xC2\xB6");
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, EmptyTextAndPositionsOutsideThePieceTableAreRefused) {
  EXPECT_THROW_MESSAGE(Main().InsertText(0, u""), EdxRichEditException,
                       u"'' is not a valid value for 'text'");
  // The document holds just its final mark at position 0, so -1 lies before it and 2 beyond it.
  for (int32_t bad : {-1, 2}) {
    SCOPED_TRACE(bad);
    const String message = platform::Format(u"'%d' is not a valid value for 'logPosition'", {bad});
    EXPECT_THROW_MESSAGE(Main().InsertText(bad, u"x"), EdxRichEditException, message);
    EXPECT_THROW_MESSAGE(Main().InsertParagraph(bad), EdxRichEditException, message);
  }
  // A refused call must leave no update bracket open and nothing in the history. A lock left
  // behind would hold back the end of later updates.
  EXPECT_FALSE(Model.IsUpdateLocked());
  EXPECT_EQ(PlainText(Main()), "\r");
  EXPECT_FALSE(Model.History()->CanUndo());
}

TEST_F(TdxSimplePieceTableTest, ParagraphsSplitAndUndoRestoresTheSameParagraph) {
  InsertRuns({u"hello", u"world"});
  TdxSimpleParagraph* original = Main().Paragraphs()->GetItem(0);
  // The new mark lands at position 7, after "hello" and "wo". The new paragraph object takes the
  // front part, 7 characters and the mark, and is put before the old one, which moves to index 1
  // and starts at 8.
  TdxSimpleParagraph* first = Main().InsertParagraph(7);
  ASSERT_EQ(Main().Paragraphs()->Count(), 2);
  EXPECT_EQ(PlainText(Main()), "hellowo\rrld\r");
  EXPECT_EQ(first, Main().Paragraphs()->GetItem(0));
  EXPECT_EQ(first->Length(), 8);
  EXPECT_EQ(original->Index(), 1);  // the old paragraph keeps the rest
  EXPECT_EQ(original->LogPosition(), 8);
  ExpectConsistent(Main());
  Model.Undo();
  ASSERT_EQ(Main().Paragraphs()->Count(), 1);
  // Pointers are compared, not contents: undo has to bring the old paragraph back to index 0 as
  // the same object, with 10 characters and its mark, because other code may hold on to it.
  EXPECT_EQ(Main().Paragraphs()->GetItem(0), original);
  EXPECT_EQ(original->Length(), 11);
  EXPECT_EQ(RunTexts(Main()), "hello|world|\xC2\xB6");
  Model.Redo();
  EXPECT_EQ(Main().Paragraphs()->GetItem(0), first);  // the same object comes back
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, PlainTextBreaksIntoParagraphs) {
  // Both "\r\n" and a lone "\n" break the paragraph. With the final mark, which closes "three",
  // that makes three paragraphs, all undone in one step.
  Main().InsertPlainText(0, u"one\r\ntwo\nthree");
  EXPECT_EQ(PlainText(Main()), "one\rtwo\rthree\r");
  EXPECT_EQ(Main().Paragraphs()->Count(), 3);
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
}

TEST_F(TdxSimplePieceTableTest, DeleteInsideARunAndAcrossParagraphsIsUndoable) {
  Main().InsertPlainText(0, u"first line\rsecond line\rthird");
  ASSERT_EQ(Main().Paragraphs()->Count(), 3);
  // Removes "rst", which lies within one run and leaves the paragraphs alone.
  Main().DeleteContent(2, 3);
  EXPECT_EQ(PlainText(Main()), "fi line\rsecond line\rthird\r");
  ExpectConsistent(Main());
  Main().DeleteContent(4, 10);  // "ine\rsecond" : joins the first two paragraphs
  EXPECT_EQ(PlainText(Main()), "fi l line\rthird\r");
  EXPECT_EQ(Main().Paragraphs()->Count(), 2);
  // The section stores the index of its last paragraph, so joining two paragraphs has to lower it
  // from 2 to 1, and undo has to raise it again.
  EXPECT_EQ(Model.GetSection(0)->LastParagraphIndex(), 1);
  ExpectConsistent(Main());
  Main().DeleteContent(0, 1000);  // the final paragraph mark stays
  EXPECT_EQ(PlainText(Main()), "\r");
  ExpectConsistent(Main());
  // The two undos take back the last two deletions only; the first one, of "rst", stays in force.
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "fi line\rsecond line\rthird\r");
  EXPECT_EQ(Model.GetSection(0)->LastParagraphIndex(), 2);
  ExpectConsistent(Main());
  Model.Redo();
  EXPECT_EQ(PlainText(Main()), "fi l line\rthird\r");
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, DeleteContentChecksItsArguments) {
  EXPECT_THROW_MESSAGE(Main().DeleteContent(-1, 1), EdxRichEditException,
                       u"'-1' is not a valid value for 'logPosition'");
  EXPECT_THROW_MESSAGE(Main().DeleteContent(0, -2), EdxRichEditException,
                       u"'-2' is not a valid value for 'length'");
}

TEST_F(TdxSimplePieceTableTest, SplitAndJoinRunsAreUndoable) {
  InsertRuns({u"abcdef"});
  // The formatting is set before the split so that both halves can be checked for it. Equal
  // formatting is also what lets them join again below.
  Main().Runs()->GetItem(0)->SetFontItalic(true);
  Main().SplitTextRun(0, 0, 2);
  EXPECT_EQ(RunTexts(Main()), "ab|cdef|\xC2\xB6");
  EXPECT_TRUE(Main().Runs()->GetItem(1)->FontItalic());  // the tail inherits the formatting
  EXPECT_TRUE(Main().Runs()->GetItem(0)->CanJoinWith(Main().Runs()->GetItem(1)));
  // Joins run 0 of paragraph 0 with the run after it.
  Main().JoinTextRuns(0, 0);
  EXPECT_EQ(RunTexts(Main()), "abcdef|\xC2\xB6");
  // Split and join are separate history steps, so one undo reverses the join and shows the two
  // halves again.
  Model.Undo();
  EXPECT_EQ(RunTexts(Main()), "ab|cdef|\xC2\xB6");
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, SplitAndJoinRefuseWhatWouldBreakTheRuns) {
  InsertRuns({u"abcdef"});
  Model.BeginUpdate();
  Main().InsertSeparatorTextRunCore(0, 6);  // "abcdef" "|" mark
  Model.EndUpdate();
  // Taken before the refused calls and compared afterwards, since a call that raises must not
  // leave a history item behind.
  const int32_t undoSteps = Model.History()->Count();
  struct {
    int32_t Paragraph, Run, Offset;
    // A split offset must lie strictly inside the run: 0 and 6 would each leave an empty half of
    // "abcdef". The last case has a valid offset but names paragraph 1 where only paragraph 0
    // exists.
    const char16_t* Message;
  } const splits[] = {
      {0, 0, 0, u"'0' is not a valid value for 'offset'"},
      {0, 0, 6, u"'6' is not a valid value for 'offset'"},
      {0, 0, -1, u"'-1' is not a valid value for 'offset'"},
      {1, 0, 2, u"'1' is not a valid value for 'paragraphIndex'"},
  };
  for (const auto& c : splits) {
    SCOPED_TRACE(c.Offset);
    EXPECT_THROW_MESSAGE(Main().SplitTextRun(c.Paragraph, c.Run, c.Offset), EdxRichEditException, c.Message);
  }
  // A separator is no plain text: joined, its undo would bring it back as text.
  EXPECT_THROW(Main().JoinTextRuns(0, 0), std::bad_cast);
  EXPECT_EQ(RunTexts(Main()), "abcdef|||\xC2\xB6");
  EXPECT_EQ(Model.History()->Count(), undoSteps);
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, ARunForcedVisibleDropsTheInheritedHiddenStateWithItsFlags) {
  InsertRuns({u"ab"});
  TdxTextRunBase& hidden = *Main().Runs()->GetItem(0);
  hidden.SetHidden(true);
  ASSERT_TRUE(hidden.Hidden());
  ASSERT_TRUE(hidden.RowProcessingFlags().Contains(TdxRowProcessingFlag::ProcessHiddenText));
  for (bool forceVisible : {false, true}) {
    SCOPED_TRACE(forceVisible);
    // A run of its own that is not in the run list, so inheriting from the hidden run changes
    // nothing in the document.
    TdxTextRun run(Main().Paragraphs()->GetItem(0), hidden.StartIndex(), 1);
    run.InheritStyleAndFormattingFromCore(&hidden, forceVisible);
    EXPECT_EQ(run.RowProcessingFlags().Contains(TdxRowProcessingFlag::ProcessHiddenText), !forceVisible);
    EXPECT_EQ(run.Hidden(), !forceVisible);
    // The flags are read on both sides of Hidden(), so the answer may not depend on which of the
    // two is asked first.
    EXPECT_EQ(run.RowProcessingFlags().Contains(TdxRowProcessingFlag::ProcessHiddenText), !forceVisible);
  }
}

TEST_F(TdxSimplePieceTableTest, ObtainAffectedRunInfoInsideOneRunGivesOneWholeRun) {
  InsertRuns({u"abcdefgh"});
  Model.BeginUpdate();
  // The range covers positions 2 to 4, "cde". The run is split at both ends so that a later change
  // to the range touches whole runs only; start and end then name the same run, 1. Because this
  // edits the run list, it needs the update bracket.
  std::unique_ptr<TdxRunInfo> info = Main().ObtainAffectedRunInfo(2, 3);
  Model.EndUpdate();
  EXPECT_EQ(RunTexts(Main()), "ab|cde|fgh|\xC2\xB6");
  EXPECT_EQ(info->Start().RunIndex(), 1);
  EXPECT_EQ(info->End().RunIndex(), 1);
  EXPECT_EQ(info->Start().RunStartLogPosition(), 2);
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, LogPositionSearches) {
  InsertRuns({u"ab", u"cd"});
  Main().InsertParagraph(4);  // "abcd\r" "\r"
  // Paragraph 0 covers positions 0 to 4, with its mark at 4, and paragraph 1 is the lone mark at
  // 5. A position beyond the text is taken to the last paragraph, while a negative one raises.
  EXPECT_EQ(Main().FindParagraphIndex(0), 0);
  EXPECT_EQ(Main().FindParagraphIndex(4), 0);
  EXPECT_EQ(Main().FindParagraphIndex(5), 1);
  EXPECT_EQ(Main().FindParagraphIndex(6), 1);  // one past the end: the last paragraph
  EXPECT_EQ(Main().FindParagraphIndex(60), 1);
  EXPECT_THROW_MESSAGE(Main().FindParagraphIndex(-1), EdxRichEditException,
                       u"'-1' is not a valid value for 'logPosition'");

  // An output argument: the search returns the start position of the run it finds and stores the
  // run's index here. Position 3 is the "d" of run 1, which starts at 2.
  int32_t runIndex = -1;
  EXPECT_EQ(Main().FindRunStartLogPosition(Main().Paragraphs()->GetItem(0), 4, runIndex), 4);
  EXPECT_EQ(runIndex, 2);  // the paragraph mark
  EXPECT_EQ(Main().FindRunStartLogPosition(Main().Paragraphs()->GetItem(0), 3, runIndex), 2);
  EXPECT_EQ(runIndex, 1);
  EXPECT_EQ(Main().GetRunLogPosition(1), 2);

  TdxRunInfo info(&Main());
  // The paragraph and run are clipped to the last ones, here 1 and 3, but the log position keeps
  // the value asked for. Callers cannot take it for a position inside the document.
  Main().CalculateRunInfoStart(100, info);
  EXPECT_EQ(info.Start().LogPosition(), 100);  // kept unclipped
  EXPECT_EQ(info.Start().ParagraphIndex(), 1);
  EXPECT_EQ(info.Start().RunIndex(), Main().Runs()->Count() - 1);
}

TEST_F(TdxSimplePieceTableTest, ARunQueryPastTheEndEndsAtTheDocumentEnd) {
  InsertRuns({u"abc"});
  ASSERT_EQ(Main().DocumentEndLogPosition(), 3);
  // The end is inclusive: from 1, a length of 3 reaches the final mark at position 3, and longer
  // ones are clipped there. With INT32_MAX the sum of start and length no longer fits in int32_t,
  // and the result must still be the document end.
  for (const int32_t length : {3, 4, 100, INT32_MAX}) {
    SCOPED_TRACE(length);
    const std::unique_ptr<TdxRunInfo> info = Main().FindRunInfo(1, length);
    EXPECT_EQ(info->Start().LogPosition(), 1);
    EXPECT_EQ(info->End().LogPosition(), 3);
    EXPECT_EQ(info->End().RunIndex(), Main().Runs()->Count() - 1);
  }
  EXPECT_EQ(Main().FindRunInfo(1, 2)->End().LogPosition(), 2);  // inside the text, as asked
}

TEST_F(TdxSimplePieceTableTest, RunListAndRunIndexErrors) {
  EXPECT_THROW_MESSAGE(Main().Runs()->GetItem(5), platform::Exception, u"List index out of bounds (5)");
  // Refers to a real paragraph but was not added to the run list, so looking for its index finds
  // nothing and raises.
  TdxTextRun orphan(Main().Paragraphs()->GetItem(0), 0, 1);
  EXPECT_THROW_MESSAGE(orphan.GetRunIndex(), platform::Exception, u"An internal error occurred");
}

TEST_F(TdxSimplePieceTableTest, RunFormattingIsInternedUndoableAndReported) {
  InsertRuns({u"ab", u"cd"});
  TdxTextRunBase* first = Main().Runs()->GetItem(0);
  TdxTextRunBase* second = Main().Runs()->GetItem(1);
  // -1 means that the merged formatting has not been worked out yet. Reading a property such as
  // FontBold() fills it in, after which the index points into the cache.
  EXPECT_EQ(first->MergedCharacterFormattingCacheIndex(), -1);
  EXPECT_FALSE(first->FontBold());
  EXPECT_GE(first->MergedCharacterFormattingCacheIndex(), 0);

  TdxDocumentModelChangeActions endActions;
  // Starts at a value that is no run index, so a handler that was not called would show up in the
  // check below.
  int32_t startRun = -2;
  Model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    endActions = AArgs.DeferredChanges->ChangeActions();
    startRun = AArgs.DeferredChanges->ChangeStart().RunIndex();
  });
  const int32_t stepsBefore = Model.History()->Count();
  second->SetFontBold(true);
  EXPECT_EQ(Model.History()->Count(), stepsBefore + 1);
  EXPECT_TRUE(second->FontBold());
  EXPECT_TRUE(endActions.Contains(A::Redraw));
  EXPECT_EQ(startRun, 1);  // the run reports itself as the affected range

  first->SetFontBold(true);
  // Both runs now have the same own formatting, which is stored once and shared by index. The
  // merged formatting is shared in the same way, hence the comparison of addresses further down.
  EXPECT_EQ(first->CharacterProperties()->Index(), second->CharacterProperties()->Index());
  EXPECT_EQ(first->MergedCharacterFormattingCacheIndex(), -1);  // stale after the change
  EXPECT_EQ(&first->MergedCharacterFormatting(), &second->MergedCharacterFormatting());

  // One undo for each of the two SetFontBold() calls.
  Model.Undo();
  Model.Undo();
  EXPECT_FALSE(first->FontBold());
  EXPECT_FALSE(second->FontBold());
}

TEST_F(TdxSimplePieceTableTest, ParagraphFormattingIsUndoable) {
  TdxSimpleParagraph* paragraph = Main().Paragraphs()->GetItem(0);
  paragraph->SetLeftIndent(720);
  EXPECT_EQ(paragraph->LeftIndent(), 720);
  Model.Undo();
  EXPECT_EQ(paragraph->LeftIndent(), 0);
}

TEST_F(TdxSimplePieceTableTest, CharacterStyleIndexIsUndoableAndAFakeAssignRecordsNothing) {
  InsertRuns({u"ab"});
  TdxTextRunBase* run = Main().Runs()->GetItem(0);
  const int32_t steps = Model.History()->Count();
  // The run already has style 0, so the assignment changes nothing and may not add an undo step.
  run->SetCharacterStyleIndex(0);
  EXPECT_EQ(Model.History()->Count(), steps);
  TdxRunCharacterStyleModifier modifier(3, false);
  Model.BeginUpdate();
  // The range 0 to 2 covers the run exactly, so it is not split and the pointer taken above stays
  // usable. The modifier is applied inside the same bracket, which keeps it a single undo step.
  std::unique_ptr<TdxRunInfo> info = Main().ObtainAffectedRunInfo(0, 2);
  Main().ApplyRunModifier(*info, modifier);
  Model.EndUpdate();
  EXPECT_EQ(run->CharacterStyleIndex(), 3);
  int32_t value = 0;
  EXPECT_TRUE(modifier.ObtainRunsPropertyValue(&Main(), 0, 2, value));
  EXPECT_EQ(value, 3);
  Model.Undo();
  EXPECT_EQ(run->CharacterStyleIndex(), 0);
}

TEST_F(TdxSimplePieceTableTest, TextBufferOnlyGrows) {
  InsertRuns({u"abc"});
  Main().DeleteContent(0, 3);
  EXPECT_EQ(PlainText(Main()), "\r");
  // The buffer still holds "abc" and the final mark, though only the mark is in a run. Runs refer
  // to the buffer by start index, so undo can bring the run back without storing its text again.
  EXPECT_EQ(Main().TextBuffer().Length(), 4);  // deleted characters stay for undo
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "abc\r");
}

// Input position

TEST_F(TdxSimplePieceTableTest, InputPositionChecksItsValues) {
  InsertRuns({u"abc"});
  TdxInputPosition position(&Main());
  position.SetLogPosition(3);  // the final paragraph mark is a valid position
  EXPECT_EQ(position.LogPosition(), 3);
  // A refused value leaves the position as it was, which the check after the two calls confirms.
  // Position 4 would lie behind the final mark.
  EXPECT_THROW_MESSAGE(position.SetLogPosition(4), platform::Exception, u"Bad LogPosition");
  EXPECT_THROW_MESSAGE(position.SetLogPosition(-1), platform::Exception, u"Bad LogPosition");
  EXPECT_EQ(position.LogPosition(), 3);
  position.SetLogPosition(3);  // the current value never raises
  EXPECT_THROW_MESSAGE(position.SetParagraphIndex(1), platform::Exception, u"Bad ParagraphIndex");
  std::unique_ptr<TdxInputPosition> copy = position.Clone();
  EXPECT_EQ(copy->LogPosition(), 3);
}

// Positions

TEST_F(TdxSimplePieceTableTest, PositionsFromParagraphsAndRuns) {
  InsertRuns({u"0123456789", u"ab"});  // paragraph 0 "0123456789ab\r": runs 0, 1, mark 2
  // The paragraph has 12 characters and a mark, so its end is position 13, one past the mark. The
  // run information still belongs to the mark: run 2, starting at 12.
  TdxDocumentModelPosition end = TdxDocumentModelPosition::FromParagraphEnd(&Main(), 0);
  EXPECT_EQ(end.LogPosition(), 13);
  EXPECT_EQ(end.RunIndex(), 2);
  EXPECT_EQ(end.RunStartLogPosition(), 12);

  Main().InsertParagraph(12);  // "0123456789ab\r" "\r"
  // Run 2 is now the new mark and the old final mark has become run 3. Unlike a paragraph end, the
  // end of a run is expressed as the start of the run that follows, even across a paragraph
  // border.
  TdxDocumentModelPosition afterMark = TdxDocumentModelPosition::FromRunEnd(&Main(), 2);
  EXPECT_EQ(afterMark.ParagraphIndex(), 1);
  EXPECT_EQ(afterMark.RunIndex(), 3);

  TdxDocumentModelPosition pos = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 9);
  EXPECT_EQ(pos.RunIndex(), 0);
  // Position 9 is the last character of run 0, so one step forward enters run 1 and one step back
  // returns to run 0. The run index and run start must change along with the log position.
  TdxDocumentModelPosition next = TdxDocumentModelPosition::MoveForward(pos);
  EXPECT_EQ(next.RunIndex(), 1);
  EXPECT_EQ(next.RunStartLogPosition(), 10);
  TdxDocumentModelPosition back = TdxDocumentModelPosition::MoveBackward(next);
  EXPECT_EQ(back.RunIndex(), 0);
  EXPECT_EQ(back.LogPosition(), 9);
  EXPECT_EQ(back.RunStartLogPosition(), 0);
  TdxDocumentModelPosition start = TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 0);
  // At the document start a step back stays where it is.
  EXPECT_EQ(TdxDocumentModelPosition::MoveBackward(start).LogPosition(), 0);
  EXPECT_TRUE(pos == TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 9));
}

TEST(TdxFormatterPosition, EqualityIgnoresTheBox) {
  EXPECT_EQ(TdxFormatterPosition(3, 2, 0), TdxFormatterPosition(3, 2, 5));
  // The run index decides before the offset: 2 is less than 3 although offset 9 is greater than 0.
  EXPECT_LT(TdxFormatterPosition(2, 9, 0), TdxFormatterPosition(3, 0, 0));
  EXPECT_TRUE(SameFormatterPosition(TdxFormatterPosition(1, 1, 1), TdxFormatterPosition(1, 1, 2)));
  // Setting and comparing log positions needs no piece table. The end is deliberately put before
  // the start, and the normalized pair gives them in ascending order without regard to which was
  // set as which.
  TdxRunInfo info(nullptr);
  info.Start().SetLogPosition(8);
  info.End().SetLogPosition(3);
  EXPECT_EQ(info.NormalizedStart().LogPosition(), 3);
  EXPECT_EQ(info.NormalizedEnd().LogPosition(), 8);
}

TEST_F(TdxSimplePieceTableTest, AnchorsSkipANotificationAlreadyApplied) {
  InsertRuns({u"ab", u"cd"});
  TdxDocumentModelPosition pos =
      TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 2);  // start of run 1
  // Keeps the position in step with runs that come and go. The last argument of the notifications
  // is an id, and an insertion whose id was already handled is skipped, as otherwise the position
  // would be shifted twice.
  TdxDocumentModelPositionAnchor anchor(&pos);
  anchor.OnRunRemoved(&Main(), 1, 2, 77);  // its own run goes: the position stays, the id is kept
  EXPECT_FALSE(anchor.PositionChanged());
  anchor.OnRunInserted(&Main(), 1, 2, 77);  // the same run comes back: not moved again
  EXPECT_EQ(pos.RunIndex(), 1);
  // A new id, so it counts: three characters inserted as run 0 move the position from run 1 to 2
  // and from 2 to 5.
  anchor.OnRunInserted(&Main(), 0, 3, 78);
  EXPECT_EQ(pos.RunIndex(), 2);
  EXPECT_EQ(pos.LogPosition(), 5);
  TdxDocumentModel other;
  anchor.OnRunInserted(other.MainPieceTable(), 0, 3, 79);  // another piece table: ignored
  EXPECT_EQ(pos.LogPosition(), 5);
}

TEST_F(TdxSimplePieceTableTest, SeparatorsAreOneCharacterRunsThatNeverJoin) {
  InsertRuns({u"ab"});
  Model.BeginUpdate();
  // Position 1 lies inside "ab", so the text run is split and the separator becomes run 1 between
  // the halves.
  const int32_t runIndex = Main().InsertSeparatorTextRunCore(0, 1);
  Model.EndUpdate();
  EXPECT_EQ(RunTexts(Main()), "a|||b|\xC2\xB6");
  EXPECT_NE(dynamic_cast<TdxSeparatorTextRun*>(Main().Runs()->GetItem(runIndex)), nullptr);
  EXPECT_EQ(Main().LastInsertedSeparatorRunInfo().RunIndex(), runIndex);
  EXPECT_FALSE(Main().Runs()->GetItem(0)->CanJoinWith(Main().Runs()->GetItem(1)));
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "ab\r");
}

TEST_F(TdxSimplePieceTableTest, AParagraphMarkBecomesASectionMarkAndBack) {
  TdxUnsafeDocumentModelEditor& editor = *Model.UnsafeEditor();
  // In the empty document the final mark is the only run, so this is 0.
  const int32_t mark = Main().Runs()->Count() - 1;
  editor.ReplaceParagraphRunWithSectionRun(
      &Main(), std::make_unique<TdxSectionRun>(Main().Paragraphs()->GetItem(0), 0), mark);
  EXPECT_NE(dynamic_cast<TdxSectionRun*>(Main().Runs()->GetItem(mark)), nullptr);
  // The character in the buffer has to change together with the run object, or the text and the
  // run list would disagree about the kind of mark.
  EXPECT_EQ(Main().TextBuffer().GetChar(Main().Runs()->GetItem(mark)->StartIndex()),
            TdxSimplePieceTable::SectionMark);
  editor.ReplaceSectionRunWithParagraphRun(&Main(), mark);
  // Comparing typeid demands exactly this class; a dynamic_cast would accept a derived one as
  // well.
  EXPECT_EQ(typeid(*Main().Runs()->GetItem(mark)), typeid(TdxParagraphRun));
  EXPECT_EQ(Main().TextBuffer().GetChar(Main().Runs()->GetItem(mark)->StartIndex()),
            TdxSimplePieceTable::ParagraphMark);
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, TypingInAnotherPieceTableStartsANewRun) {
  TdxInputPosition position(&Main());
  Main().InsertText(position, u"a");
  TdxDocumentModel other;
  other.MainPieceTable()->InsertText(0, u"z");  // binds the other model's info, not this one's
  // A run index means something only within its own piece table. Asking on behalf of another table
  // therefore clears the remembered run, and "b" below cannot be merged into "a" although it
  // follows directly.
  TdxLastInsertedRunInfo& info = Model.LastInsertedTextRunInfoFor(other.MainPieceTable());
  EXPECT_EQ(info.RunIndex(), -1);  // asking for another piece table resets the info
  Main().InsertText(position, u"b");
  EXPECT_EQ(RunTexts(Main()), "a|b|\xC2\xB6");
}

TEST_F(TdxSimplePieceTableTest, ReplaceTextIsOneUndoStep) {
  InsertRuns({u"hello world"});
  const int32_t steps = Model.History()->Count();
  Main().ReplaceText(6, 5, u"there");
  EXPECT_EQ(PlainText(Main()), "hello there\r");
  EXPECT_EQ(Model.History()->Count(), steps + 1);
  Main().ReplaceText(0, 0, u">");  // length 0 only inserts
  EXPECT_EQ(PlainText(Main()), ">hello there\r");
  // The text may be empty here, unlike in InsertText(), which makes the call a plain deletion of
  // what follows ">".
  Main().ReplaceText(1, 100, u"");  // past the end: the final mark stays
  EXPECT_EQ(PlainText(Main()), ">\r");
  ExpectConsistent(Main());
  // One undo for each of the three replacements, the last of which had only a deletion to record.
  Model.Undo();
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "hello world\r");
  EXPECT_THROW_MESSAGE(Main().ReplaceText(-3, 1, u"x"), platform::Exception, u"position -3");
}

TEST_F(TdxSimplePieceTableTest, EmptiedParagraphsAreDeletedAndComeBackOnUndo) {
  Main().InsertPlainText(0, u"ab\rcd\ref");
  ASSERT_EQ(Main().Paragraphs()->Count(), 3);
  TdxSimpleParagraph* middle = Main().Paragraphs()->GetItem(1);
  Model.BeginUpdate();
  // The runs go first, including the paragraph's mark, and then the empty paragraph itself. In
  // between, the paragraph has no runs, so both steps share one update bracket, which also makes
  // them one undo step.
  Model.UnsafeEditor()->DeleteAllRunsInParagraph(&Main(), 1);
  Model.UnsafeEditor()->DeleteParagraphs(&Main(), 1, 1);
  Model.EndUpdate();
  EXPECT_EQ(PlainText(Main()), "ab\ref\r");
  EXPECT_EQ(Main().Paragraphs()->Count(), 2);
  EXPECT_EQ(Model.GetSection(0)->LastParagraphIndex(), 1);
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "ab\rcd\ref\r");
  // Undo puts the same paragraph object back, not an equal new one.
  EXPECT_EQ(Main().Paragraphs()->GetItem(1), middle);
  EXPECT_EQ(Model.GetSection(0)->LastParagraphIndex(), 2);
  ExpectConsistent(Main());
  Model.Redo();
  EXPECT_EQ(PlainText(Main()), "ab\ref\r");
  ExpectConsistent(Main());
}

TEST_F(TdxSimplePieceTableTest, JoinEqualRunsJoinsAdjacentRunsOfEqualFormatting) {
  InsertRuns({u"abcdef"});
  Model.BeginUpdate();
  // Splitting from the back lets both calls use run 0: first "abcd" and "ef", then "ab" and "cd".
  Main().SplitTextRun(0, 0, 4);
  Main().SplitTextRun(0, 0, 2);
  ASSERT_EQ(RunTexts(Main()), "ab|cd|ef|\xC2\xB6");
  Main().Runs()->GetItem(2)->SetFontBold(true);
  TdxRunInfo info(&Main());
  // The range reaches from 0 to the mark at 6, so each neighbouring pair is considered. Only "ab"
  // and "cd" have equal formatting and are both text.
  Main().CalculateRunInfoStart(0, info);
  Main().CalculateRunInfoEnd(6, info);
  Main().JoinEqualRuns(info);
  Model.EndUpdate();
  EXPECT_EQ(RunTexts(Main()), "abcd|ef|\xC2\xB6");  // the bold run and the mark stay apart
  ExpectConsistent(Main());
}

namespace {
// Latin fonts cover ASCII; every other character is shown in "Cyr".
class TdxLatinFontCharacterSets : public IdxFontCharacterSetProvider {
 public:
  TdxLatinFontCharacterSets() {
    for (Char c = 0; c < 128; ++c) FLatin.Include(c);
  }
  // Gives the same set for any font name. The pointer refers to a member, so it is valid as long
  // as the provider lives.
  const TdxFontCharacterSet* GetFontCharacterSet(const String&) override { return &FLatin; }
  String FindSubstituteFont(const String&, Char, const TdxFontCharacterSet*&) override { return u"Cyr"; }

 private:
  TdxFontCharacterSet FLatin;
};

// Switches font substitution on and supplies the provider above, so the result does not depend on
// the fonts installed.
class TdxFontSubstitutingModel : public TdxDocumentModel {
 public:
  bool GetUseFontSubstitution() const override { return true; }
  IdxFontCharacterSetProvider* FontCharacterSetProvider() const override { return &FProvider; }

 private:
  // Mutable because the const getter has to hand out a non-const pointer to it.
  mutable TdxLatinFontCharacterSets FProvider;
};
}  // namespace

TEST(TdxSimplePieceTableCharset, RunsSplitWhereTheirFontLacksCharacters) {
  TdxFontSubstitutingModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  model.DocumentCapabilities()->SetCharacterFormatting(TdxDocumentCapability::Disabled);
  // Read from the final mark before any insertion, as the font that covered text is expected to
  // keep.
  const String ownFont = main.Runs()->GetItem(0)->FontName();
  // The two Cyrillic letters are missing from the Latin set, so the one inserted run of six
  // characters becomes three.
  main.InsertText(0, u"ab\u0433\u0434cd");  // split at the end of the command's bracket
  EXPECT_EQ(RunTexts(main), "ab|\xD0\xB3\xD0\xB4|cd|\xC2\xB6");
  EXPECT_EQ(main.Runs()->GetItem(0)->FontName(), ownFont);
  EXPECT_EQ(main.Runs()->GetItem(1)->FontName(), u"Cyr");
  EXPECT_EQ(main.Runs()->GetItem(2)->FontName(), ownFont);
  // The fonts were set although the user may not format characters, and that stays so.
  EXPECT_EQ(model.DocumentCapabilities()->CharacterFormatting(), TdxDocumentCapability::Disabled);
  ExpectConsistent(main);

  model.ResetMerging();
  main.InsertText(6, u"xyz");  // all covered: nothing changes
  EXPECT_EQ(RunTexts(main), "ab|\xD0\xB3\xD0\xB4|cd|xyz|\xC2\xB6");
  model.ResetMerging();
  // Position 9 is behind "cd" and "xyz". The new run holds nothing but the missing letter, so
  // there is no covered part to split off, and it becomes run 4 of 6.
  main.InsertText(9, u"\u0433");  // missing from the start: the whole run takes the substitute
  EXPECT_EQ(main.Runs()->GetItem(4)->FontName(), u"Cyr");
  EXPECT_EQ(main.Runs()->Count(), 6);
}
