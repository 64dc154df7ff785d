/*
 * Checks a document model from outside: what a fresh model holds, how updates are bracketed, how
 * edits reach the undo history, and how content is loaded, cleared and exported. Most tests build
 * their own model, edit its main piece table and then read text, selection, history or the event
 * arguments. The update bracket is the shared thread: edits open one themselves or run in an
 * explicit one, its deferred changes gather actions and a changed range, and the outermost end
 * hands them to the subscribers. The sorted run index list is tested without a model, by sending
 * it the structure notifications directly and comparing it with a plain vector.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/editing/RichEditDocumentHistory.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

using A = TdxDocumentModelChangeAction;

// Even an empty document holds text: the closing paragraph mark is a run of its own and counts in
// the length. That is why an empty paragraph has length 1 and the buffer reads as a single
// carriage return.
TEST(TdxDocumentModel, ANewModelHasOneSectionAndOneEmptyParagraph) {
  TdxDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  ASSERT_EQ(model.Sections()->Count(), 1);
  EXPECT_EQ(model.Sections()->First()->FirstParagraphIndex(), 0);
  EXPECT_EQ(model.Sections()->First()->LastParagraphIndex(), 0);
  ASSERT_EQ(main.Paragraphs()->Count(), 1);
  EXPECT_EQ(main.Paragraphs()->First()->Length(), 1);
  EXPECT_TRUE(main.Paragraphs()->First()->IsEmpty());
  ASSERT_EQ(main.Runs()->Count(), 1);
  EXPECT_NE(dynamic_cast<TdxParagraphRun*>(main.Runs()->First()), nullptr);
  EXPECT_EQ(main.TextBuffer().ToString(), u"\r");
  EXPECT_TRUE(model.IsEmpty());
  EXPECT_FALSE(model.Modified());
  EXPECT_EQ(model.ActivePieceTable(), &main);
  // The main part is active without a section. Passing one together with the main piece table is
  // refused, as a later test checks.
  EXPECT_EQ(model.GetActiveSection(), nullptr);
  EXPECT_FALSE(model.IsUpdateLocked());
  EXPECT_EQ(model.DeferredChanges(), nullptr);
  EXPECT_EQ(model.LayoutUnit(), TdxDocumentLayoutUnit::Document);
  EXPECT_NE(dynamic_cast<TdxRichEditDocumentHistory*>(model.History()), nullptr);
  const std::vector<TdxCustomPieceTable*> pieceTables = model.GetPieceTables(false);
  ASSERT_FALSE(pieceTables.empty());
  EXPECT_EQ(pieceTables.front(), &main);
  EXPECT_EQ(model.ContentTypes().size(), 1u);
}

// Two edits go in first, so there are undo steps that clearing has to drop along with the text.
TEST(TdxDocumentModel, ClearDocumentLeavesOneEmptyParagraphAgain) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"abc");
  model.MainPieceTable()->InsertParagraph(1);
  model.ClearDocument();
  EXPECT_EQ(model.MainPieceTable()->Paragraphs()->Count(), 1);
  EXPECT_EQ(model.MainPieceTable()->Runs()->Count(), 1);
  EXPECT_EQ(model.Sections()->Count(), 1);
  EXPECT_TRUE(model.IsEmpty());
  ExpectConsistent(*model.MainPieceTable());
  EXPECT_FALSE(model.History()->CanUndo());  // the steps pointed at freed content
  // With an empty history an undo has to do nothing at all, so the text stays a single paragraph
  // mark.
  model.Undo();
  EXPECT_EQ(PlainText(*model.MainPieceTable()), "\r");
}

// The insertion opens and closes its own bracket. The handlers read the history count as they run:
// 0 before the bracket's step is committed and 1 after it, so a handler that needs the finished
// undo step must use the later event.
TEST(TdxDocumentModel, TheEndEventsComeBeforeAndAfterTheCommit) {
  TdxDocumentModel model;
  std::vector<std::string> order;
  model.BeforeEndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs&) {
    order.push_back("before:" + std::to_string(model.History()->Count()));
  });
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs&) {
    order.push_back("end:" + std::to_string(model.History()->Count()));
  });
  model.AfterEndDocumentUpdate.Subscribe(
      [&](const TdxDocumentUpdateCompleteEventArgs&) { order.push_back("after"); });
  model.MainPieceTable()->InsertText(0, u"a");
  EXPECT_EQ(order, (std::vector<std::string>{"before:0", "end:1", "after"}));
}

TEST(TdxDocumentModel, LayoutUnitChangesRaiseOnce) {
  TdxDocumentModel model;
  int changes = 0;
  model.LayoutUnitChanged.Subscribe([&] { ++changes; });
  // A new model already uses document units, so setting them again is no change and raises
  // nothing.
  model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  EXPECT_EQ(changes, 0);
  model.SetLayoutUnit(TdxDocumentLayoutUnit::Pixel);
  EXPECT_EQ(changes, 1);
}

TEST(TdxDocumentModel, NestedBracketsRaiseTheirEventsOncePerOutermostBracket) {
  TdxDocumentModel model;
  int begins = 0, beforeEnds = 0, ends = 0, afterEnds = 0;
  model.BeginDocumentUpdate.Subscribe([&] { ++begins; });
  model.BeforeEndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs&) { ++beforeEnds; });
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    ++ends;
    EXPECT_NE(AArgs.DeferredChanges, nullptr);
  });
  model.AfterEndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs&) { ++afterEnds; });
  model.EndUpdate();  // without a bracket: nothing
  EXPECT_EQ(ends, 0);
  model.BeginUpdate();
  model.BeginUpdate();
  // The deferred changes exist while a bracket is open. They are null on a new model and null
  // again after the outermost end, so a pointer to them must not be kept past that.
  EXPECT_NE(model.DeferredChanges(), nullptr);
  model.MainPieceTable()->InsertText(0, u"ab");
  model.MainPieceTable()->InsertText(2, u"cd");
  model.EndUpdate();
  // The inner end only lowers the depth. The events, the commit and the release of the deferred
  // changes wait for the second one.
  EXPECT_EQ(ends, 0);
  model.EndUpdate();
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(beforeEnds, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(afterEnds, 1);
  EXPECT_EQ(model.DeferredChanges(), nullptr);
  EXPECT_EQ(model.History()->Count(), 1);  // one undo step for the whole bracket
  model.Undo();
  EXPECT_EQ(PlainText(*model.MainPieceTable()), "\r");
}

// The begin handler opens a bracket that it never closes, and the end handler opens and closes
// one. If either counted, the model would stay locked or the end event would be raised again from
// within itself; instead there is one end and no lock left.
TEST(TdxDocumentModel, BracketsOpenedFromTheEndHooksHaveNoEffect) {
  TdxDocumentModel model;
  int ends = 0;
  model.BeginDocumentUpdate.Subscribe([&] { model.BeginUpdate(); });
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs&) {
    ++ends;
    model.BeginUpdate();
    model.EndUpdate();
  });
  model.BeginUpdate();
  model.EndUpdate();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(model.IsUpdateLocked());
}

// Cancelling rolls nothing back. The letter goes in at 0 and a paragraph mark at 1, which gives
// the letter and two marks, and both edits stay in the document as one step that a single undo
// removes.
TEST(TdxDocumentModel, CancelUpdateKeepsTheEditsAsOneUndoStep) {
  TdxDocumentModel model;
  model.BeginUpdate();
  model.MainPieceTable()->InsertText(0, u"x");
  model.MainPieceTable()->InsertParagraph(1);
  model.CancelUpdate();
  EXPECT_EQ(PlainText(*model.MainPieceTable()), "x\r\r");
  EXPECT_EQ(model.History()->Count(), 1);
  model.Undo();
  EXPECT_EQ(PlainText(*model.MainPieceTable()), "\r");
}

TEST(TdxDocumentModel, EveryEditIsUndoableAndModifiedFollowsTheHistory) {
  TdxDocumentModel model;
  int modifiedChanges = 0;
  model.ModifiedChanged.Subscribe([&] { ++modifiedChanges; });
  model.MainPieceTable()->InsertText(0, u"hello");
  EXPECT_TRUE(model.Modified());
  EXPECT_EQ(modifiedChanges, 0);  // reported inside the command's bracket as an action instead
  model.Undo();
  EXPECT_FALSE(model.Modified());
  model.Redo();
  EXPECT_TRUE(model.Modified());
  // Set outside a bracket, the flag raises its event directly. The final count of 1 also shows
  // that the undo and the redo above raised none directly.
  model.SetModified(false);
  EXPECT_FALSE(model.Modified());
  EXPECT_EQ(modifiedChanges, 1);
}

// A single insertion already runs in a bracket. The inner event is raised while the edit happens,
// whereas the outer one is held back and appears as an action in the deferred changes when the
// bracket ends.
TEST(TdxDocumentModel, ContentChangedIsCollectedInsideABracket) {
  TdxDocumentModel model;
  int contentChanged = 0, innerContentChanged = 0;
  model.ContentChanged.Subscribe([&] { ++contentChanged; });
  model.InnerContentChanged.Subscribe([&] { ++innerContentChanged; });
  TdxDocumentModelChangeActions endActions;
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    // The set is copied out because the model drops its deferred changes when the bracket closes,
    // before the expectations below run.
    endActions = AArgs.DeferredChanges->ChangeActions();
  });
  model.MainPieceTable()->InsertText(0, u"a");
  EXPECT_EQ(contentChanged, 0);
  EXPECT_GT(innerContentChanged, 0);
  EXPECT_TRUE(endActions.Contains(A::RaiseContentChanged));
  EXPECT_TRUE(endActions.Contains(A::RaiseModifiedChanged));
}

// Beginning the content setting clears the old text, puts a placeholder selection in place and
// keeps the model locked. Ending it brings back a real selection at 0 and leaves no undo step,
// neither for the old text nor for the loaded one.
TEST(TdxDocumentModel, LoadersFillTheDocumentWithoutHistory) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"old");
  int cleared = 0, innerCleared = 0;
  model.DocumentCleared.Subscribe([&] { ++cleared; });
  // This handler is subscribed after the one for the outer event and still has to run first, so
  // the order comes from the model and not from the order of subscription.
  model.InnerDocumentCleared.Subscribe([&] {
    ++innerCleared;
    EXPECT_EQ(cleared, 0);  // the inner event comes first
  });
  TdxDocumentModelChangeActions endActions;
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    endActions = AArgs.DeferredChanges->ChangeActions();
  });

  model.BeginSetContent();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(innerCleared, 1);
  EXPECT_EQ(PlainText(*model.MainPieceTable()), "\r");
  EXPECT_NE(dynamic_cast<TdxEmptySelection*>(model.Selection()), nullptr);
  model.MainPieceTable()->InsertText(0, u"loaded");
  // The six letters fill positions 0 to 5, so the mark goes in at 6, ahead of the one the cleared
  // document kept. That makes two paragraphs, and the section must end at paragraph index 1.
  model.MainPieceTable()->InsertParagraph(6);
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);

  EXPECT_EQ(PlainText(*model.MainPieceTable()), "loaded\r\r");
  EXPECT_FALSE(model.History()->CanUndo());
  EXPECT_FALSE(model.IsUpdateLocked());
  EXPECT_EQ(model.Selection()->Start(), 0);
  EXPECT_EQ(model.Selection()->End(), 0);
  EXPECT_NE(dynamic_cast<TdxSelection*>(model.Selection()), nullptr);
  EXPECT_TRUE(endActions.Contains(A::RaiseDocumentLoaded));
  EXPECT_TRUE(endActions.Contains(A::ScrollToBeginOfDocument));
  EXPECT_TRUE(endActions.Contains(A::ResetAllPrimaryLayout));
  EXPECT_EQ(model.Sections()->First()->LastParagraphIndex(), 1);
  ExpectConsistent(*model.MainPieceTable());
}

// What a reader leaves half done is finished when the content setting ends: a chain of list
// styles that comes back to its start, and the cached formatting of the tables it built.
TEST(TdxDocumentModel, EndingTheContentSettingEndsStyleCyclesAndForgetsTheTablesCaches) {
  TdxDocumentModel model;
  model.BeginSetContent();
  // Two list styles, each standing for a list whose levels are the other style's.
  for (int32_t i = 0; i < 2; ++i) {
    model.AddAbstractNumberingListUsingHistory(std::make_unique<TdxAbstractNumberingList>(&model));
    model.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&model, i));
    model.NumberingListStyles()->AddNewStyle(
        std::make_unique<TdxNumberingListStyle>(&model, i, i == 0 ? u"First" : u"Second"));
  }
  TdxAbstractNumberingList& first = *model.AbstractNumberingLists()->GetItem(0);
  TdxAbstractNumberingList& second = *model.AbstractNumberingLists()->GetItem(1);
  // This closes the circle: list 0 refers to style 1, which stands for list 1, which refers to
  // style 0, which stands for list 0 again. Looking up levels through such a chain would never
  // arrive at a list with levels of its own.
  first.SetNumberingStyleReferenceIndex(1);
  second.SetNumberingStyleReferenceIndex(0);
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  // Four new paragraphs join the one the cleared document already had. The two by two table takes
  // the first four, so one paragraph remains after it.
  main.InsertParagraphs(0, 4);
  TdxTable* table = main.ConvertParagraphsToTable(0, 2, 2);
  // Set by hand so that the cache holds a known value; otherwise finding it unknown at the end
  // would prove nothing.
  table->FirstRow()->SetConditionalType(TdxConditionalRowType::FirstRow);
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);

  // The first list met twice on the way round keeps its own levels, as the definition of the
  // style it referred to; the other reads them through that style.
  EXPECT_EQ(first.StyleLinkIndex(), 1);
  EXPECT_FALSE(first.UseStyleLevels());
  EXPECT_EQ(second.StyleLinkIndex(), -1);
  // The addresses are compared, not the contents: the second list must read the very levels the
  // first one owns, so that a later change to them shows in both.
  EXPECT_EQ(&second.Levels(), &first.OwnLevels());
  EXPECT_EQ(table->FirstRow()->ConditionalType(), TdxConditionalRowType::Unknown);
}

// The refused call must leave the lock depth alone. The first content setting is still open after
// the exception, and one matching end is enough to unlock the model.
TEST(TdxDocumentModel, NestedSetContentIsAnInternalError) {
  TdxDocumentModel model;
  model.BeginSetContent();
  EXPECT_THROW_MESSAGE(model.BeginSetContent(), platform::Exception, u"An internal error occurred");
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_FALSE(model.IsUpdateLocked());
}

TEST(TdxDocumentModel, SwitchingUndoOffAndOnReplacesTheHistory) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"a");
  model.DocumentCapabilities()->SetUndo(TdxDocumentCapability::Disabled);
  EXPECT_NE(dynamic_cast<TdxDisabledHistory*>(model.History()), nullptr);
  model.MainPieceTable()->InsertText(1, u"b");
  EXPECT_FALSE(model.History()->CanUndo());
  model.DocumentCapabilities()->SetUndo(TdxDocumentCapability::Enabled);
  EXPECT_NE(dynamic_cast<TdxRichEditDocumentHistory*>(model.History()), nullptr);
  // Switching undo back on starts an empty history. Neither the step recorded before it was
  // disabled nor the edit made meanwhile can be undone.
  EXPECT_EQ(model.History()->Count(), 0);
}

// A refused call changes nothing: the exception leaves no bracket open, and the active piece table
// stays as it was.
TEST(TdxDocumentModel, ActivePieceTableRejectsASectionForTheMainPart) {
  TdxDocumentModel model;
  EXPECT_THROW_MESSAGE(model.SetActivePieceTable(model.MainPieceTable(), model.GetSection(0)),
                       EdxRichEditException, u"'TdxSection' is not a valid value for 'section'");
  EXPECT_FALSE(model.IsUpdateLocked());
  EXPECT_EQ(model.ActivePieceTable(), model.MainPieceTable());
}

TEST(TdxDocumentModel, SectionsFollowParagraphInsertionAndRemoval) {
  TdxDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  main.InsertText(0, u"abcdef");
  // The mark at 3 splits the text into paragraph 0, positions 0 to 3, and paragraph 1, positions 4
  // to 7. The section's last paragraph index must grow with it from 0 to 1, and shrink again on
  // undo.
  main.InsertParagraph(3);
  EXPECT_EQ(model.GetSection(0)->LastParagraphIndex(), 1);
  EXPECT_EQ(model.FindSectionIndex(2), 0);
  EXPECT_EQ(model.FindSectionIndex(100), 0);  // past the end: the last section
  EXPECT_EQ(model.LookupSectionIndexByParagraphIndex(1), 0);
  model.Undo();
  EXPECT_EQ(model.GetSection(0)->LastParagraphIndex(), 0);
}

TEST(TdxDocumentModelChangeActionsCalculator, TableEntries) {
  using T = TdxDocumentModelChangeType;
  auto actions = TdxDocumentModelChangeActionsCalculator::CalculateChangeActions;
  EXPECT_TRUE(actions(T::None).Empty());
  // The exact count catches an action that is added to or dropped from the entry, which checks for
  // single actions would miss.
  EXPECT_EQ(actions(T::InsertText).Count(), 7u);
  EXPECT_EQ(actions(T::InsertText), actions(T::InsertParagraph));
  // Creating an empty document and loading one each announce themselves with their own event, and
  // neither entry may contain the other's.
  EXPECT_TRUE(actions(T::CreateEmptyDocument).Contains(A::RaiseEmptyDocumentCreated));
  EXPECT_FALSE(actions(T::CreateEmptyDocument).Contains(A::RaiseDocumentLoaded));
  EXPECT_TRUE(actions(T::LoadNewDocument).Contains(A::RaiseDocumentLoaded));
  EXPECT_FALSE(actions(T::LoadNewDocument).Contains(A::RaiseEmptyDocumentCreated));
  EXPECT_EQ(actions(T::Fields), TdxDocumentModelChangeActions{A::Fields});
  EXPECT_EQ(actions(T::ToggleFieldLocked).Count(), 3u);
}

// Deferred changes

class TdxDeferredChangesTest : public ::testing::Test {
 protected:
  // Resetting the merging after each letter keeps the next one from joining the previous run. Run
  // i therefore holds one character at position i for 0 to 6, and run 7 is the paragraph mark at
  // position 7. The tests below rely on run index and text position being equal. A failed
  // assertion here makes the framework skip the test body.
  void SetUp() override {
    // Eight runs in one paragraph: "a b c d e f g" typed with a reset between words.
    TdxSimplePieceTable& main = *Model.MainPieceTable();
    for (int i = 0; i < 7; ++i) {
      main.InsertText(i, String(1, static_cast<Char>(u'a' + i)));
      Model.ResetMerging();
    }
    ASSERT_EQ(main.Runs()->Count(), 8);
  }
  TdxDocumentModel Model;
};

TEST_F(TdxDeferredChangesTest, ReportedRangesOnlyWiden) {
  TdxSimplePieceTable* main = Model.MainPieceTable();
  Model.BeginUpdate();
  TdxDocumentModelDeferredChanges* changes = Model.DeferredChanges();
  // A report without any action must not touch the range. Until something real is reported the
  // start lies beyond the end, which is how an empty range is recognised.
  Model.ApplyChanges(main, TdxDocumentModelChangeType::None, 3, 3);
  EXPECT_GT(changes->ChangeStart().LogPosition(), changes->ChangeEnd().LogPosition());  // still inverted
  // Run 5 sets the range to positions 5 to 6, the end being exclusive. Run 2 then pulls the start
  // back to 2, and its own end at 3 must not pull the end back from 6.
  Model.ApplyChanges(main, TdxDocumentModelChangeType::InsertText, 5, 5);
  Model.ApplyChanges(main, TdxDocumentModelChangeType::InsertText, 2, 2);
  EXPECT_EQ(changes->ChangeStart().RunIndex(), 2);
  EXPECT_EQ(changes->ChangeStart().LogPosition(), 2);
  EXPECT_EQ(changes->ChangeEnd().LogPosition(), 6);  // one past run 5
  EXPECT_EQ(changes->ChangeEnd().RunIndex(), 6);
  // An end index past the last run stands for the rest of the document. It is cut down to run 7,
  // whose end is position 8.
  Model.ApplyChangesCore(main, {A::Redraw, A::ResetPrimaryLayout}, 4, INT32_MAX);
  EXPECT_EQ(changes->ChangeEnd().LogPosition(), 8);  // end of the last run
  Model.EndUpdate();
}

// While layout is suppressed, a reported insertion still asks for a redraw and a ruler reset, but
// its layout resets are left out and run 1 does not enter the changed range.
TEST_F(TdxDeferredChangesTest, SuppressedLayoutKeepsTheRangeAndDropsLayoutResets) {
  Model.BeginSuppressPerformLayout();
  Model.BeginUpdate();
  TdxDocumentModelDeferredChanges* changes = Model.DeferredChanges();
  const int32_t startBefore = changes->ChangeStart().LogPosition();
  Model.ApplyChanges(Model.MainPieceTable(), TdxDocumentModelChangeType::InsertText, 1, 1);
  const TdxDocumentModelChangeActions& actions = changes->ChangeActions();
  EXPECT_TRUE(actions.Contains(A::Redraw));
  EXPECT_TRUE(actions.Contains(A::ResetRuler));
  EXPECT_FALSE(actions.Contains(A::ResetPrimaryLayout));
  EXPECT_FALSE(actions.Contains(A::ResetSecondaryLayout));
  EXPECT_EQ(changes->ChangeStart().LogPosition(), startBefore);
  Model.EndUpdate();
  Model.EndSuppressPerformLayout();
}

TEST_F(TdxDeferredChangesTest, ARunJoinMovesTheRangeEndWithTheText) {
  TdxSimplePieceTable* main = Model.MainPieceTable();
  Model.BeginUpdate();
  TdxDocumentModelDeferredChanges* changes = Model.DeferredChanges();
  // The range now runs from run 4 at position 4 to run 5 at position 5.
  Model.ApplyChanges(main, TdxDocumentModelChangeType::InsertText, 4, 4);
  ASSERT_EQ(changes->ChangeEnd().RunIndex(), 5);
  // Joining moves no text, so the end stays at position 5 while its run index drops from 5 to 4.
  // The start was in run 4, which no longer exists by itself, and has to move to run 3, which now
  // holds both letters.
  main->JoinTextRuns(0, 3);  // runs 3 and 4 become one
  EXPECT_EQ(changes->ChangeEnd().RunIndex(), 4);
  EXPECT_EQ(changes->ChangeEnd().LogPosition(), 5);
  EXPECT_EQ(changes->ChangeStart().RunIndex(), 3);
  Model.EndUpdate();
}

// A bracket without edits still raises its end event, so listeners do get called; what they
// receive must not claim that the content changed.
TEST_F(TdxDeferredChangesTest, AnEmptyBracketEndsWithoutContentChanged) {
  TdxDocumentModelChangeActions endActions;
  Model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    endActions = AArgs.DeferredChanges->ChangeActions();
  });
  Model.BeginUpdate();
  Model.EndUpdate();
  EXPECT_FALSE(endActions.Contains(A::RaiseContentChanged));
}

TEST(TdxSortedRunIndexCollection, FollowsStructureChanges) {
  TdxSortedRunIndexCollection indices(nullptr);
  indices.Add(7);
  indices.Add(3);
  // A run that is already listed is not added twice, and the list is sorted whatever the order of
  // adding.
  indices.Add(3);
  EXPECT_EQ(indices.Indices(), (std::vector<int32_t>{3, 7}));
  // A run inserted at 5 pushes up the entries from 5 on: 7 becomes 8 and 3 stays.
  indices.OnRunInserted(nullptr, 0, 5, 1, 0);
  EXPECT_EQ(indices.Indices(), (std::vector<int32_t>{3, 8}));
  // Both halves of a listed run stay listed: 3 yields 3 and 4, and 8 moves to 9.
  indices.OnRunSplit(nullptr, 0, 3, 1);
  EXPECT_EQ(indices.Indices(), (std::vector<int32_t>{3, 4, 9}));
  // The entry of the removed run goes, and those behind it move down: 4 becomes 3 and 9 becomes 8.
  indices.OnRunRemoved(nullptr, 0, 3, 1, 0);
  EXPECT_EQ(indices.Indices(), (std::vector<int32_t>{3, 8}));
  // Run 3 takes in run 4 and keeps its entry, while 8 moves down to 7.
  indices.OnRunJoined(nullptr, 0, 3, 1, 1);
  EXPECT_EQ(indices.Indices(), (std::vector<int32_t>{3, 7}));
}

// The entries behind an edit take its move only when read; series of edits back to front (a
// deletion), front to back (a paste) and at random places must read as if every entry had moved
// at once, which the plain list below does. Sparse entries, and dense ones (every run of a long
// result waiting for its split, then erased run after run at one place).
TEST(TdxSortedRunIndexCollection, HeldBackMovesReadAsImmediateOnes) {
  // The yardstick: a sorted vector without duplicates in which every edit moves all entries behind
  // it at once. It is slow, but simple enough to be checked by reading.
  struct TPlain {
    std::vector<int32_t> Items;
    size_t LowerBound(int32_t A) const {
      return static_cast<size_t>(std::lower_bound(Items.begin(), Items.end(), A) - Items.begin());
    }
    void Shift(size_t AFrom, int32_t ADelta) {
      for (size_t i = AFrom; i < Items.size(); ++i) Items[i] += ADelta;
    }
  };
  // Each pair is a seed and the number of runs added. They are drawn with repetition from 400
  // runs, so 60 draws leave the list sparse, while 600 are expected to cover a little over three
  // quarters of the runs, about 311.
  const std::pair<uint32_t, int32_t> cases[] = {{1u, 60}, {7u, 60}, {42u, 60}, {5u, 600}, {11u, 600}};
  for (const auto& [seed, entries] : cases) {
    SCOPED_TRACE(seed);
    // The engine's numbers are fixed by the standard but the distribution's are not, so a seed
    // repeats the same edits with one standard library and may give others with another.
    std::mt19937 random(seed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    TdxSortedRunIndexCollection indices(nullptr);
    TPlain plain;
    int32_t runs = 400;
    for (int32_t i = 0; i < entries; ++i) {
      const int32_t run = pick(0, runs - 1);
      indices.Add(run);
      const size_t at = plain.LowerBound(run);
      if (at == plain.Items.size() || plain.Items[at] != run)
        plain.Items.insert(plain.Items.begin() + at, run);
    }
    int32_t cursor = runs / 2;
    for (int32_t step = 0; step < 1500; ++step) {
      // The pattern changes every 100 steps and the cursor carries over, so the 1500 steps give
      // each pattern five turns, each starting where the one before it left off.
      const int32_t pattern = (step / 100) % 3;  // back to front, front to back, anywhere
      if (pattern == 0) cursor = std::max(0, cursor - pick(0, 2));
      if (pattern == 1) cursor = std::min(runs - 1, cursor + pick(0, 2));
      if (pattern == 2) cursor = pick(0, runs - 1);
      // 0 inserts, 1 removes, 2 splits, 3 joins and 4 adds an entry. 5 changes nothing, so the
      // same list is simply read again.
      const int32_t what = pick(0, 5);
      // Below 50 runs every step inserts, whatever was drawn, so the run count never falls under
      // 49 and the cursor keeps room to move.
      if (what == 0 || runs < 50) {
        indices.OnRunInserted(nullptr, 0, cursor, 1, 0);
        // An entry equal to the cursor moves as well, because the new run takes over its index.
        plain.Shift(plain.LowerBound(cursor), 1);
        ++runs;
      } else if (what == 1) {
        indices.OnRunRemoved(nullptr, 0, cursor, 1, 0);
        const size_t at = plain.LowerBound(cursor);
        if (at < plain.Items.size() && plain.Items[at] == cursor) plain.Items.erase(plain.Items.begin() + at);
        // After the erasure this place holds the following entry, so the same start is right
        // whether or not the removed run was listed.
        plain.Shift(at, -1);
        --runs;
      } else if (what == 2) {
        indices.OnRunSplit(nullptr, 0, cursor, 1);
        const size_t at = plain.LowerBound(cursor);
        if (at < plain.Items.size() && plain.Items[at] == cursor) {
          plain.Items.insert(plain.Items.begin() + at + 1, cursor + 1);
          // The shift starts behind both halves, as the new entry already has its final value.
          // Splitting run 4 in a list of 4 and 6 gives 4, 5 and 7.
          plain.Shift(at + 2, 1);
        } else {
          plain.Shift(at, 1);
        }
        ++runs;
      } else if (what == 3 && cursor + 1 < runs) {
        indices.OnRunJoined(nullptr, 0, cursor, 1, 1);
        const size_t at = plain.LowerBound(cursor);
        if (at < plain.Items.size() && plain.Items[at] == cursor) {
          if (at + 1 < plain.Items.size() && plain.Items[at + 1] == cursor + 1)
            plain.Items.erase(plain.Items.begin() + at + 1);
          plain.Shift(at + 1, -1);
        } else {
          // When only the second of the two runs was listed, its entry moves down onto the joined
          // run: with 5 alone in the list, joining 4 and 5 leaves 4.
          plain.Shift(at, -1);
        }
        --runs;
      } else if (what == 4) {
        indices.Add(cursor);
        const size_t at = plain.LowerBound(cursor);
        if (at == plain.Items.size() || plain.Items[at] != cursor)
          plain.Items.insert(plain.Items.begin() + at, cursor);
      }
      // The counts are compared first, since the loop below uses the collection's count to index
      // the plain list.
      ASSERT_EQ(indices.Count(), static_cast<int32_t>(plain.Items.size())) << "step " << step;
      // The two ways of reading take turns: the whole list at steps 0, 7, 14 and so on, single
      // entries at the six steps in between. Moves still held back must come out right through
      // both.
      if (step % 7 == 0) {
        ASSERT_EQ(indices.Indices(), plain.Items) << "step " << step;
      } else {
        for (int32_t i = 0; i < indices.Count(); ++i)
          ASSERT_EQ(indices.GetItem(i), plain.Items[static_cast<size_t>(i)])
              << "step " << step << " entry " << i;
      }
    }
  }
}

TEST(TdxRichEditCompositeHistoryItem, UndoRestoresTheSelectionOfBeforeTheEdit) {
  TdxDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  main.InsertText(0, u"abcdef");
  model.Selection()->SetStart(2);
  model.Selection()->SetEnd(2);
  main.InsertParagraph(2);  // a structural step keeps its transaction and with it the selection
  // Moved away after the edit, so that the 2 expected after the undo can only come from what the
  // step itself stored.
  model.Selection()->SetStart(5);
  model.Selection()->SetEnd(6);
  model.Undo();
  EXPECT_EQ(model.Selection()->Start(), 2);
  EXPECT_EQ(model.Selection()->End(), 2);
  model.Selection()->SetStart(0);
  // Restores the opening selection, which follows the new paragraph mark to 3, and captures it.
  model.Redo();
  EXPECT_EQ(model.Selection()->Start(), 3);
  model.Selection()->SetStart(1);
  model.Undo();
  model.Redo();  // later redos restore what the first one captured
  EXPECT_EQ(model.Selection()->Start(), 3);
}

// Formatting alone is stored without the composite wrapper that carries a selection. The selection
// starts at 1 before the edit and is set to 0 after it; a wrapped step would bring back the 1 on
// undo.
TEST(TdxRichEditCompositeHistoryItem, AFormattingOnlyStepIsRecordedBare) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"ab");
  model.Selection()->SetStart(1);
  model.MainPieceTable()->Runs()->GetItem(0)->SetFontBold(true);
  EXPECT_EQ(dynamic_cast<TdxCompositeHistoryItem*>(model.History()->GetItem(model.History()->CurrentIndex())),
            nullptr);
  model.Selection()->SetStart(0);
  model.Undo();
  EXPECT_EQ(model.Selection()->Start(), 0);  // undoing it does not move the selection
}

// A report needs deferred changes to collect into. Without an open bracket the model opens one
// around the call, so the end event comes before the call returns, and the handler overwrites the
// collected actions each time.
TEST(TdxDocumentModel, AReportOutsideABracketGetsABracketOfItsOwn) {
  TdxDocumentModel model;
  TdxDocumentModelChangeActions endActions;
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    endActions = AArgs.DeferredChanges->ChangeActions();
  });
  model.InvalidateDocumentLayout();
  EXPECT_TRUE(endActions.Contains(A::ResetAllPrimaryLayout));
  model.ApplyChangesCore(model.MainPieceTable(), {A::ForceResize}, -1, -1);
  EXPECT_TRUE(endActions.Contains(A::ForceResize));
}

// The model's list of content parts holds exactly the parts alive, whatever order they are freed
// in (a freed part's place is taken by another, which must then be found at its new place).
TEST(TdxDocumentModel, ContentPartsLeaveTheListInAnyOrderTheyAreFreed) {
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
  for (const std::vector<int>& order : orders) {
    TdxDocumentModel model;
    TdxContentTypeBase* const main = model.ContentTypes().front();
    std::vector<std::unique_ptr<TdxSimpleMainContentType>> parts;
    // Constructing a part with the model enters it in the model's list, and destroying it takes it
    // out again.
    for (int i = 0; i < 4; ++i) parts.push_back(std::make_unique<TdxSimpleMainContentType>(&model));
    std::vector<TdxContentTypeBase*> alive = {main};
    for (const auto& part : parts) alive.push_back(part.get());
    for (int index : order) {
      // The pointer has to leave the expected list before the reset below, after which the owner
      // would return null.
      alive.erase(std::find(alive.begin(), alive.end(), parts[static_cast<size_t>(index)].get()));
      parts[static_cast<size_t>(index)].reset();
      std::vector<TdxContentTypeBase*> listed = model.ContentTypes();
      // Both lists are sorted because freeing may reorder the model's list; only its membership is
      // checked.
      std::sort(listed.begin(), listed.end());
      std::vector<TdxContentTypeBase*> expected = alive;
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(listed, expected) << "freeing part " << index;
    }
  }
}

TEST(TdxDocumentModel, ChangesOfAnotherPieceTableAreListedOnce) {
  TdxDocumentModel model;
  TdxSimpleMainContentType extra(&model);  // a second content part with its own piece table
  EXPECT_EQ(model.ContentTypes().size(), 2u);
  std::vector<TdxCustomPieceTable*> listed;
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    listed = AArgs.DeferredChanges->AdditionalChangedPieceTables();
  });
  model.BeginUpdate();
  // Reported twice to show that a table is listed once. The main piece table also reports a change
  // but must not appear, because the list is for the additional tables.
  model.ApplyChanges(extra.PieceTable(), TdxDocumentModelChangeType::InsertText, 0, 0);
  model.ApplyChanges(extra.PieceTable(), TdxDocumentModelChangeType::InsertText, 0, 0);
  model.ApplyChanges(model.MainPieceTable(), TdxDocumentModelChangeType::InsertText, 0, 0);
  model.EndUpdate();
  EXPECT_EQ(listed, (std::vector<TdxCustomPieceTable*>{extra.PieceTable()}));
}

// All expectations measure one inch: 1440 model units are 120 pixels at this resolution, 300
// document units or 1440 twips. The resolution given to the constructor must reach both the unit
// converter and the layout converters.
TEST(TdxDocumentModel, TheLayoutConvertersFollowTheLayoutUnitAndTheModelsDpi) {
  TdxDocumentModel model(120, 120);
  EXPECT_EQ(model.ScreenDpiX(), 120);
  EXPECT_EQ(model.UnitConverter()->ScreenDpi(), 120);
  EXPECT_EQ(model.UnitConverter()->PixelsToModelUnits(120), 1440);
  // Document units are 1/300 inch.
  EXPECT_EQ(model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(1440), 300);
  EXPECT_NE(dynamic_cast<TdxDocumentLayoutUnitDocumentConverter*>(model.LayoutUnitConverter()), nullptr);
  int changed = 0;
  model.LayoutUnitChanged.Subscribe([&] { ++changed; });
  // Setting the unit already in use must keep the converter itself, not just its kind, so a
  // pointer to it stays valid.
  const TdxDocumentLayoutUnitConverter* before = model.LayoutUnitConverter();
  model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(model.LayoutUnitConverter(), before);
  model.SetLayoutUnit(TdxDocumentLayoutUnit::Pixel);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(1440), 120);
  ASSERT_NE(dynamic_cast<TdxDocumentLayoutUnitPixelsConverter*>(model.LayoutUnitConverter()), nullptr);
  EXPECT_EQ(model.LayoutUnitConverter()->Dpi(), 120);
  model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(1440), 1440);
}

namespace {
// Records the field updates that the end of a content setting asks for.
class TdxFieldRecordingModel : public TdxDocumentModel {
 public:
  // The model's state at the moment of the call. The flags have to be stored then, because the
  // suppression is lifted again by the time the content setting returns.
  struct TCall {
    TdxUpdateFieldOperationType Type;
    const TdxFieldUpdateOnLoadOptions* Options;
    bool Suppressed;
    bool SetContentMode;
  };
  std::vector<TCall> Calls;
  bool Throw = false;

 protected:
  void UpdateFields(TdxUpdateFieldOperationType AUpdateType,
                    const TdxFieldUpdateOnLoadOptions* AOptions) override {
    Calls.push_back(
        {AUpdateType, AOptions, SuppressFieldsChangeNotification(), DeferredChanges()->IsSetContentMode()});
    // Thrown after the call is recorded, at a point where the bracket is still open and the
    // notifications are suppressed, so the caller has to unwind both.
    if (Throw) throw std::runtime_error("field update");
  }
};
}  // namespace

TEST(TdxDocumentModel, EndSetContentUpdatesFieldsOnlyWhenAskedAndRunsTheAfterAction) {
  TdxFieldRecordingModel model;
  model.BeginSetContent();
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_TRUE(model.Calls.empty());

  const TdxFieldUpdateOnLoadOptions options(true, false);
  int afterActions = 0;
  for (bool pasteFromIe : {false, true}) {
    SCOPED_TRACE(pasteFromIe);
    // Emptied for each pass, because the after action expects no call yet and the checks below
    // look at the first entry.
    model.Calls.clear();
    model.BeginSetContent();
    model.MainPieceTable()->InsertText(0, u"x");
    // The order at the end of a content setting is checked from inside: the after action runs
    // while the content mode is still on, then the mode is switched off, and then the fields are
    // updated with their notifications suppressed. The caller's options object is passed on by
    // address.
    model.EndSetContent(
        TdxDocumentModelChangeType::LoadNewDocument, true,
        [&] {
          ++afterActions;
          EXPECT_TRUE(model.DeferredChanges()->IsSetContentMode());
          EXPECT_TRUE(model.Calls.empty());  // before the fields are updated
        },
        &options, pasteFromIe);
    ASSERT_EQ(model.Calls.size(), 1u);
    EXPECT_EQ(model.Calls[0].Type,
              pasteFromIe ? TdxUpdateFieldOperationType::PasteFromIE : TdxUpdateFieldOperationType::Load);
    EXPECT_EQ(model.Calls[0].Options, &options);
    EXPECT_TRUE(model.Calls[0].Suppressed);
    EXPECT_FALSE(model.Calls[0].SetContentMode);  // structure notifications reach the listeners again
    EXPECT_FALSE(model.SuppressFieldsChangeNotification());
    // The second pass gives one letter again and not two, since beginning the content setting
    // cleared the text of the first.
    EXPECT_EQ(PlainText(*model.MainPieceTable()), "x\r");
  }
  EXPECT_EQ(afterActions, 2);
}

// The exception reaches the caller, but the bracket and the suppression must be undone on the way
// out. Were the content setting left open, the next one would be refused as nested with an
// internal error.
TEST(TdxDocumentModel, AFailedFieldUpdateStillClosesTheContentSetting) {
  TdxFieldRecordingModel model;
  model.Throw = true;
  model.BeginSetContent();
  EXPECT_THROW(model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, true), std::runtime_error);
  EXPECT_FALSE(model.IsUpdateLocked());
  EXPECT_FALSE(model.SuppressFieldsChangeNotification());
  model.Throw = false;
  model.BeginSetContent();  // not taken for a nested one
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_FALSE(model.IsUpdateLocked());
}

// The export pair acts like the ordinary content setting, with the end reporting a loaded document
// and leaving nothing to undo, and in addition marks the model as one built for export.
TEST(TdxDocumentModel, ContentSetForExportMarksTheModelAndLeavesNoUndo) {
  TdxDocumentModel model;
  TdxDocumentModelChangeActions endActions;
  model.EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    endActions = AArgs.DeferredChanges->ChangeActions();
  });
  model.BeginSetContentForExport();
  EXPECT_TRUE(model.ModelForExport());
  model.MainPieceTable()->InsertText(0, u"copy");
  model.EndSetContentForExport(TdxDocumentModelChangeType::LoadNewDocument, false);
  EXPECT_EQ(PlainText(*model.MainPieceTable()), "copy\r");
  EXPECT_FALSE(model.History()->CanUndo());
  EXPECT_FALSE(model.IsUpdateLocked());
  EXPECT_TRUE(endActions.Contains(A::RaiseDocumentLoaded));
}

TEST(TdxSimplePieceTable, TheSimpleLayerHasNoDeleteContentOperation) {
  TdxDocumentModel model;
  // The document's own parts are full piece tables, which have one.
  EXPECT_TRUE(model.MainPieceTable()->CreateDeleteContentOperation());
  // Built directly as the simple class, so its own version of the operation runs. The call above
  // goes through the same type but reaches the override of the full piece table behind it.
  TdxSimplePieceTable simple(&model, model.MainPieceTable()->ContentType());
  EXPECT_THROW_MESSAGE(simple.CreateDeleteContentOperation(), platform::NotImplementedException,
                       u"Not implemented");
}
