/*
 * Runs short editing sequences on a model and checks the text, the undo history and the
 * consistency of the piece table after each. The first group types after an undo or a save, where
 * new letters may either lengthen an existing run within an earlier step or begin a step of their
 * own. Others let listeners throw at different points of an update and check that the edit stays,
 * the brackets close and one undo takes it back. The rest pass refused, stale or extreme
 * arguments. Expected texts include the final paragraph mark, written as "\r".
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "platform/core/Exceptions.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

// Sequences of public operations that once corrupted a document, ended the process or broke undo.
class TdxModelEditingRegressionTest : public ::testing::Test {
 protected:
  TdxSimplePieceTable& Main() { return *Model.MainPieceTable(); }
  TdxDocumentModel Model;
};

TEST_F(TdxModelEditingRegressionTest, TypingAfterAnUndoWritesTheTypedText) {
  Main().InsertText(0, u"a");
  Main().InsertPlainText(1, u"b\rc");
  Model.Undo();
  ASSERT_EQ(PlainText(Main()), "a\r");
  // The undo has taken "b\rc" out of the document again, so "d" must bring its own character and
  // not show one left from the undone text. It is also a step of its own: the first undo below
  // removes "d", the second "a".
  Main().InsertText(1, u"d");
  EXPECT_EQ(PlainText(Main()), "ad\r");
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "a\r");
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, TypingAfterAnUndoneReplaceWritesTheTypedText) {
  Main().InsertText(0, u"a");
  // Replacing is one step, so a single undo brings "a" back.
  Main().ReplaceText(0, 1, u"b");
  ASSERT_EQ(PlainText(Main()), "b\r");
  Model.Undo();
  ASSERT_EQ(PlainText(Main()), "a\r");
  Main().InsertText(1, u"d");
  EXPECT_EQ(PlainText(Main()), "ad\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, TypingThatFoldsIntoAnEarlierStepDiscardsTheRedoList) {
  Main().InsertText(0, u"a");
  Main().Runs()->GetItem(0)->SetFontBold(true);  // a step that leaves the typing run as it was
  Model.Undo();
  ASSERT_TRUE(Model.History()->CanRedo());
  Main().InsertText(1, u"b");  // lengthens the run of the first step
  EXPECT_EQ(PlainText(Main()), "ab\r");
  // No step is added when typing folds into an earlier one, so the redo list has to be dropped by
  // the folding itself. Otherwise redo would replay the bold step on a run that has since grown.
  EXPECT_FALSE(Model.History()->CanRedo());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, TypingAfterASaveNeverUndoesTheSavedText) {
  TdxInputPosition position(&Main());
  Main().InsertText(position, u"a");
  // Marks the state with "a" as saved. "b" must then begin a new step although it continues the
  // same typing; folded into the first step, one undo would remove the saved "a" too.
  Model.SetModified(false);
  Main().InsertText(position, u"b");
  Main().InsertText(position, u"c");  // folds into the step that "b" began
  // One step holds "a", the other "b" and "c".
  ASSERT_EQ(Model.History()->Count(), 2);
  EXPECT_TRUE(Model.Modified());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "a\r");
  EXPECT_FALSE(Model.Modified());  // back at the saved state, with the saved text
  Model.Redo();
  EXPECT_EQ(PlainText(Main()), "abc\r");
  EXPECT_TRUE(Model.Modified());
}

TEST_F(TdxModelEditingRegressionTest, AThrowingEndOfUpdateListenerReachesTheCallerAndTheEditStays) {
  using TEvent = platform::MulticastEvent<const TdxDocumentUpdateCompleteEventArgs&>;
  for (TEvent* event :
       {&Model.BeforeEndDocumentUpdate, &Model.EndDocumentUpdate, &Model.AfterEndDocumentUpdate}) {
    SCOPED_TRACE(event == &Model.BeforeEndDocumentUpdate ? "before"
                 : event == &Model.EndDocumentUpdate     ? "end"
                                                         : "after");
    // Starts each round with an empty document and history, which the expected text and step count
    // below depend on.
    Model.ClearDocument();
    const auto token = event->Subscribe(
        [](const TdxDocumentUpdateCompleteEventArgs&) { throw std::runtime_error("listener"); });
    EXPECT_THROW(Main().InsertPlainText(0, u"ab\rc"), std::runtime_error);
    // Taken away before the undo and the next typing, so that these run without the listener.
    event->Unsubscribe(token);
    EXPECT_FALSE(Model.IsUpdateLocked());
    // A level left above zero would mean a transaction still open, into which later edits would be
    // collected.
    EXPECT_EQ(Model.History()->TransactionLevel(), 0);
    EXPECT_EQ(PlainText(Main()), "ab\rc\r");
    ExpectConsistent(Main());
    // The edit was committed as one step and undo still works.
    EXPECT_EQ(Model.History()->Count(), 1);
    Model.Undo();
    EXPECT_EQ(PlainText(Main()), "\r");
    Main().InsertText(0, u"x");
    EXPECT_EQ(PlainText(Main()), "x\r");
    ExpectConsistent(Main());
  }
}

TEST_F(TdxModelEditingRegressionTest, AThrowingBeforeEndListenerStillClosesTheTransaction) {
  Model.BeginUpdate();
  Main().InsertText(0, u"a");
  const auto token = Model.BeforeEndDocumentUpdate.Subscribe(
      [](const TdxDocumentUpdateCompleteEventArgs&) { throw std::runtime_error("listener"); });
  // The listener throws while the update that was opened by hand is ending. The history must be
  // closed all the same, so that "a" can be undone and "b" becomes a step after it.
  EXPECT_THROW(Model.EndUpdate(), std::runtime_error);
  Model.BeforeEndDocumentUpdate.Unsubscribe(token);
  EXPECT_EQ(Model.History()->TransactionLevel(), 0);
  ASSERT_TRUE(Model.History()->CanUndo());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
  Main().InsertText(0, u"b");
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
}

TEST_F(TdxModelEditingRegressionTest, TheFirstErrorWinsOverAThrowingListener) {
  const auto token = Model.EndDocumentUpdate.Subscribe(
      [](const TdxDocumentUpdateCompleteEventArgs&) { throw std::runtime_error("listener"); });
  // The work fails first, and the listener throws while the update is being closed because of
  // that. The caller must get the logic_error; in C++ a second exception that escapes a destructor
  // during unwinding ends the process.
  EXPECT_THROW(Model.RunInUpdate([&] {
    Main().InsertText(0, u"a");
    throw std::logic_error("work");
  }),
               std::logic_error);
  Model.EndDocumentUpdate.Unsubscribe(token);
  EXPECT_FALSE(Model.IsUpdateLocked());
  EXPECT_EQ(Model.History()->TransactionLevel(), 0);
  // An exception from the work closes the update but does not roll back what was already inserted.
  EXPECT_EQ(PlainText(Main()), "a\r");
}

TEST_F(TdxModelEditingRegressionTest,
       AContentListenerThatThrowsWhileTypingMergesLeavesTheDocumentConsistent) {
  TdxInputPosition position(&Main());
  // The second paragraph gives the merge something to shift: "y" stands at 2 at first and at 4
  // once "a" and "b" are in.
  Main().InsertPlainText(0, u"x\ry");
  position.SetLogPosition(0);
  Main().InsertText(position, u"a");
  const auto token = Model.InnerContentChanged.Subscribe([] { throw std::runtime_error("listener"); });
  // "b" lengthens the run of "a", and the listener throws during that. Text and positions must be
  // complete regardless, and the single undo below removes both letters.
  EXPECT_THROW(Main().InsertText(position, u"b"), std::runtime_error);
  Model.InnerContentChanged.Unsubscribe(token);
  EXPECT_EQ(PlainText(Main()), "abx\ry\r");
  ExpectConsistent(Main());
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "x\ry\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, JoiningRunsThatLieApartInTheBufferIsRefused) {
  Main().InsertText(0, u"a");
  Model.ResetMerging();
  Main().InsertText(0, u"b");  // "b" is written after "a" in the buffer but stands before it
  ASSERT_EQ(RunTexts(Main()), "b|a|\xC2\xB6");
  const int32_t steps = Model.History()->Count();
  // A run covers one continuous stretch of the buffer. The buffer holds "a" before "b", so no
  // stretch reads "ba" and the join is refused before it leaves a step in the history.
  EXPECT_THROW(Main().JoinTextRuns(0, 0), EdxRichEditException);
  EXPECT_EQ(Model.History()->Count(), steps);
  std::unique_ptr<TdxRunInfo> info = Main().FindRunInfo(0, 2);
  // JoinEqualRuns passes over such a pair quietly, where the direct call above throws.
  Main().JoinEqualRuns(*info);  // alike, but not joinable
  EXPECT_EQ(RunTexts(Main()), "b|a|\xC2\xB6");
  EXPECT_EQ(PlainText(Main()), "ba\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, UndoWhileAnOpenBracketHoldsChangesIsRefused) {
  Main().InsertText(0, u"x");
  Model.BeginUpdate();
  Main().InsertText(0, u"a");
  // The open bracket already holds the insertion of "a", which is not yet a finished step. The
  // refused call must leave the bracket usable, so EndUpdate still commits it and two undos
  // follow, for "a" and then "x".
  EXPECT_THROW(Model.Undo(), platform::InvalidOperationException);
  Model.EndUpdate();
  EXPECT_EQ(PlainText(Main()), "ax\r");
  ExpectConsistent(Main());
  Model.Undo();
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, AnInputPositionWithAStaleParagraphIndexEditsTheRightParagraph) {
  Main().InsertPlainText(0, u"ab\rcd");
  TdxInputPosition position(&Main());
  // In "ab\rcd" the second paragraph begins at 3, so 5 is the place after "d", in paragraph 1.
  position.SetLogPosition(5);
  position.SetParagraphIndex(1);
  Main().InsertText(position, u"x");
  position.SetParagraphIndex(0);  // disagrees with the log position 6
  Main().InsertText(position, u"y");
  EXPECT_EQ(PlainText(Main()), "ab\rcdxy\r");
  // The log position decides, and the insert puts the paragraph index right as well.
  EXPECT_EQ(position.ParagraphIndex(), 1);
  ExpectConsistent(Main());
  position.SetParagraphIndex(0);
  Main().InsertPlainText(position, u"\rz");
  EXPECT_EQ(PlainText(Main()), "ab\rcdxy\rz\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, LengthsNearTheMaximalIntegerAreClipped) {
  Main().InsertText(0, u"abc");
  // The start plus INT32_MAX would overflow a signed 32-bit integer, so the length has to be
  // clipped to what is left: three characters from position 1.
  EXPECT_EQ(platform::ToUtf8(Main().GetPlainText(1, INT32_MAX)), "bc\r");
  std::unique_ptr<TdxRunInfo> info = Main().FindRunInfo(1, INT32_MAX);
  EXPECT_EQ(info->End().ParagraphIndex(), 0);
  EXPECT_EQ(info->End().RunIndex(), Main().Runs()->Count() - 1);
  // The final paragraph mark survives although the range reaches past it.
  Main().ReplaceText(1, INT32_MAX, u"z");
  EXPECT_EQ(PlainText(Main()), "az\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, AFailedCommitReachesTheCaller) {
  Main().InsertText(0, u"ab");
  const auto token = Model.ContentChanged.Subscribe([] { throw std::runtime_error("listener"); });
  // Outside any bracket the split's own transaction commits and reports the change at once.
  EXPECT_THROW(Main().SplitTextRun(0, 0, 1), std::runtime_error);
  Model.ContentChanged.Unsubscribe(token);
  EXPECT_EQ(Model.History()->TransactionLevel(), 0);
  EXPECT_EQ(RunTexts(Main()), "a|b|\xC2\xB6");
  Model.Undo();
  EXPECT_EQ(RunTexts(Main()), "ab|\xC2\xB6");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, AnItemThatFailsToRunLeavesNoUndoStep) {
  Main().InsertText(0, u"ab");
  // History and modified flag start clean, so any trace of the failed deletion would show in the
  // checks below.
  Model.History()->Clear();
  Model.SetModified(false);
  // The text has two runs, "ab" and the paragraph mark, so a count of five from run 0 goes past
  // the end.
  EXPECT_THROW(Model.UnsafeEditor()->DeleteRuns(&Main(), 0, 5), platform::OutOfRangeException);
  EXPECT_FALSE(Model.History()->CanUndo());
  EXPECT_FALSE(Model.Modified());
  EXPECT_EQ(PlainText(Main()), "ab\r");
  ExpectConsistent(Main());
}

TEST_F(TdxModelEditingRegressionTest, ClearingInsideAnOpenBracketKeepsCollectingIntoOneStep) {
  Main().InsertText(0, u"x");
  Model.BeginUpdate();
  Main().InsertText(0, u"a");
  // Clearing drops the steps made so far but leaves the bracket open, so the insert after it is
  // collected until EndUpdate. The one undo then leads to the empty document and not back to "ax".
  Model.ClearDocument();
  Main().InsertPlainText(0, u"b\rc");
  Model.EndUpdate();
  EXPECT_EQ(PlainText(Main()), "b\rc\r");
  EXPECT_EQ(Model.History()->Count(), 1);
  Model.Undo();
  EXPECT_EQ(PlainText(Main()), "\r");
  EXPECT_FALSE(Model.History()->CanUndo());
  ExpectConsistent(Main());
}
