// Who hears of structure changes and when, the end-of-update work of the full model, the
// formatting-mark options and the visible-text filters.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/VisibleTextFilter.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocumentModelTestSupport.h"

using A = TdxDocumentModelChangeAction;

namespace {

using TdxLog = std::vector<std::string>;

// A selection that writes down the structure notifications it receives.
class TdxRecordingSelection : public TdxSelection {
 public:
  // The log is only pointed to, not owned. Selection, piece tables and model can therefore append
  // to one list, and the order of its entries shows who was told first.
  TdxRecordingSelection(TdxCustomPieceTable* APieceTable, TdxLog* ALog)
      : TdxSelection(APieceTable), FLog(ALog) {}
  // These overrides write a line and do not call the base class, so this selection does not adjust
  // its own ends when the text changes. Tests that use it check the order of events, not where the
  // caret lands.
  void OnParagraphInserted(TdxCustomPieceTable*, int32_t, int32_t, int32_t, const TdxTableCell*, bool,
                           int32_t, int32_t) override {
    FLog->push_back("selection:ParagraphInserted");
  }
  void OnRunInserted(TdxCustomPieceTable*, int32_t, int32_t, int32_t, int32_t) override {
    FLog->push_back("selection:RunInserted");
  }
  void OnRunSplit(TdxCustomPieceTable*, int32_t, int32_t, int32_t) override {
    FLog->push_back("selection:RunSplit");
    // Runs inside the notification, so a test can read the model's state at the very moment the
    // selection is told. An unset function tests false and is skipped.
    if (SplitSeen) SplitSeen();
  }
  void OnRunMerged(TdxCustomPieceTable*, int32_t, int32_t, int32_t) override {
    FLog->push_back("selection:RunMerged");
  }
  std::function<void()> SplitSeen;

 private:
  TdxLog* FLog;
};

// A piece table that writes down which of its structure hooks run.
class TdxHookRecordingPieceTable : public TdxSimplePieceTable {
 public:
  // Both kinds of hooks go to the same log as the selection's, told apart by the prefixes
  // "intervals:" and "core:". The overrides replace the base versions without calling them.
  TdxHookRecordingPieceTable(TdxCustomDocumentModel* AModel, TdxContentTypeBase* AContentType, TdxLog* ALog)
      : TdxSimplePieceTable(AModel, AContentType), FLog(ALog) {}

 protected:
  void NotifyIntervalsRunInserted(int32_t, int32_t, int32_t, int32_t) override {
    FLog->push_back("intervals:RunInserted");
  }
  void OnRunInsertedCore(int32_t, int32_t, int32_t, int32_t) override { FLog->push_back("core:RunInserted"); }
  void NotifyIntervalsRunMerged(int32_t, int32_t, int32_t) override {
    FLog->push_back("intervals:RunMerged");
  }
  void OnRunMergedCore(int32_t, int32_t, int32_t) override { FLog->push_back("core:RunMerged"); }

 private:
  TdxLog* FLog;
};

// A model whose new piece tables record their hooks, with one paragraph of the main part
// counted as the special empty paragraph after an inner table.
class TdxTestDocumentModel : public TdxDocumentModel {
 public:
  TdxLog Log;
  // Off at first, so piece tables created before a test turns it on are ordinary ones; those
  // created afterwards log their hooks.
  bool RecordPieceTables = false;
  // No paragraph has index -1, so the special case stays off until a test names a paragraph.
  int32_t SpecialParagraphIndex = -1;

  std::unique_ptr<TdxCustomPieceTable> CreatePieceTable(TdxContentTypeBase* AContentType) override {
    if (!RecordPieceTables) return TdxDocumentModel::CreatePieceTable(AContentType);
    return std::make_unique<TdxHookRecordingPieceTable>(this, AContentType, &Log);
  }
  // Puts a recording selection in place of the current one. The reference is taken before the
  // pointer is moved; moving a unique_ptr hands over ownership but leaves the object where it is,
  // so the reference stays good while the model keeps this selection.
  TdxRecordingSelection& UseRecordingSelection() {
    auto selection = std::make_unique<TdxRecordingSelection>(MainPieceTable(), &Log);
    TdxRecordingSelection& result = *selection;
    static_cast<TdxSimpleDocumentModel*>(this)->SwitchToSelectionCore(std::move(selection));
    return result;
  }

 protected:
  // Decides by index alone and ignores the cell, so the caret test needs no nested table and no
  // layout.
  bool IsSpecialEmptyParagraphAfterInnerTable(const TdxParagraph& AParagraph,
                                              const TdxTableCell*) const override {
    return AParagraph.Index() == SpecialParagraphIndex;
  }
  // Logs instead of calling the base, which puts the end-of-update call in the same sequence as
  // the notifications before it.
  void NotifyContentChanged() override { Log.push_back("NotifyContentChanged"); }
};

// What the EndDocumentUpdate of the last bracket carried.
struct TdxEndRecord {
  // Count goes up with every finished update, while the other two fields hold only the latest
  // one's values. A test that looks at Actions must therefore make its changes in a single
  // bracket.
  int Count = 0;
  TdxDocumentModelChangeActions Actions;
  int32_t StartRunIndex = -1;
};

// The handler holds a reference to the record, so the record has to outlive the last update that
// ends on this model. Actions and run index are copied out during the event, which lets tests read
// them after the bracket has closed.
void RecordEnds(TdxDocumentModel& AModel, TdxEndRecord& ARecord) {
  AModel.EndDocumentUpdate.Subscribe([&ARecord](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
    ++ARecord.Count;
    ARecord.Actions = AArgs.DeferredChanges->ChangeActions();
    ARecord.StartRunIndex = AArgs.DeferredChanges->ChangeStart().RunIndex();
  });
}

}  // namespace

TEST(TdxDocumentModelStructureNotifications, TheSelectionHearsEachChangeAfterTheDeferredChanges) {
  TdxTestDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  main.InsertText(0, u"abcd");
  TdxRecordingSelection& selection = model.UseRecordingSelection();
  model.ResetMerging();
  // Drops whatever the set-up logged, so the comparison below sees only the two edits.
  model.Log.clear();
  // One outer bracket joins both edits: the deferred changes can be read between them, and
  // NotifyContentChanged comes once, at the end.
  model.BeginUpdate();
  // The whole paragraph, as the insertion command reports it before its edit.
  model.ApplyChanges(&main, TdxDocumentModelChangeType::InsertText, 0, 1);
  const int32_t endRunBefore = model.DeferredChanges()->ChangeEnd().RunIndex();
  // Stays -1 if the split is not reported, so the last check cannot pass by accident.
  int32_t endRunSeenBySelection = -1;
  selection.SplitSeen = [&] { endRunSeenBySelection = model.DeferredChanges()->ChangeEnd().RunIndex(); };
  // Inserting in the middle splits the run, then puts the new run between the halves.
  main.InsertText(2, u"X");
  // Position 0 is the start of a run, so nothing is split here: the paragraph adds one RunInserted
  // for its mark and then ParagraphInserted. The insertion at 2 gave the other two entries,
  // RunSplit and RunInserted.
  main.InsertParagraph(0);
  model.EndUpdate();
  EXPECT_EQ(model.Log, (TdxLog{"selection:RunSplit", "selection:RunInserted", "selection:RunInserted",
                               "selection:ParagraphInserted", "NotifyContentChanged"}));
  // The changed range followed the split before the selection heard of it.
  EXPECT_EQ(endRunSeenBySelection, endRunBefore + 1);
}

// Three insertions pass through three states: content being set (silent), a fields update inside
// it (heard), and content being set again (silent). The log grows from 0 to 1 entry and stays at
// 1.
TEST(TdxDocumentModelStructureNotifications, NobodyListensWhileContentIsSetExceptDuringTheFieldUpdate) {
  TdxTestDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  model.BeginSetContent();
  model.UseRecordingSelection();
  main.InsertText(0, u"a");
  EXPECT_TRUE(model.Log.empty());

  model.BeginFieldsUpdate();
  EXPECT_TRUE(model.SuppressFieldsChangeNotification());
  // Ends the run being typed, so the next text becomes a run of its own and is reported as an
  // insertion, not as a merge.
  model.ResetMerging();
  main.InsertText(0, u"b");
  EXPECT_EQ(model.Log, (TdxLog{"selection:RunInserted"}));
  model.EndFieldsUpdate();
  EXPECT_FALSE(model.SuppressFieldsChangeNotification());

  model.ResetMerging();
  main.InsertText(0, u"c");
  EXPECT_EQ(model.Log.size(), 1u);
  model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  // Each letter went in at position 0, so the text reads backwards. The silent edits changed the
  // document just as the reported one did.
  EXPECT_EQ(PlainText(main), "cba\r");
}

TEST(TdxDocumentModelStructureNotifications, PieceTableHooksRunBeforeTheModelAndAfterItForMerges) {
  TdxTestDocumentModel model;
  // Has to be set before the extra content is built, because its piece table comes from
  // CreatePieceTable and the flag is read there.
  model.RecordPieceTables = true;
  TdxSimpleMainContentType extra(&model);
  auto& pieceTable = static_cast<TdxSimplePieceTable&>(*extra.PieceTable());
  model.UnsafeEditor()->InsertFirstParagraph(&pieceTable);
  model.UseRecordingSelection();

  // Neither edit is inside an outer bracket, so each ends its own update and logs its own
  // NotifyContentChanged. For the insertion the piece table's hooks come before the selection; for
  // the merge the selection comes first.
  pieceTable.InsertText(0, u"a");
  pieceTable.InsertText(1, u"b");  // lengthens the run just inserted
  EXPECT_EQ(model.Log, (TdxLog{"intervals:RunInserted", "core:RunInserted", "selection:RunInserted",
                               "NotifyContentChanged", "selection:RunMerged", "intervals:RunMerged",
                               "core:RunMerged", "NotifyContentChanged"}));

  // While content is set only the core hooks run, unless the document forces the interval ones.
  struct {
    bool Force;
    TdxLog Expected;
  } const cases[] = {{false, {"core:RunInserted"}}, {true, {"intervals:RunInserted", "core:RunInserted"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Force);
    model.BeginSetContent();
    model.SetForceNotifyStructureChanged(c.Force);
    // Cleared after the bracket is opened, and compared before it is closed, so only the entries
    // of the one insertion count.
    model.Log.clear();
    model.ResetMerging();
    pieceTable.InsertText(0, u"x");
    EXPECT_EQ(model.Log, c.Expected);
    model.SetForceNotifyStructureChanged(false);
    model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false);
  }
  ExpectConsistent(pieceTable);
}

// The failed call must leave no trace: the earlier typing can still be undone, and no update
// bracket is left open.
TEST(TdxDocumentModel, EndSetContentWithoutBeginIsAnInternalErrorAndKeepsTheHistory) {
  TdxDocumentModel model;
  model.MainPieceTable()->InsertText(0, u"a");
  EXPECT_THROW_MESSAGE(model.EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, false),
                       platform::Exception, u"An internal error occurred");
  EXPECT_TRUE(model.History()->CanUndo());
  EXPECT_FALSE(model.IsUpdateLocked());
}

TEST(TdxDocumentModel, TheSpecialEmptyParagraphIsLaidOutAgainWhenTheCaretEntersAndLeaves) {
  TdxTestDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  main.InsertText(0, u"ab");
  main.InsertParagraph(2);  // "ab¶" "¶": runs "ab", mark, mark
  // The caret followed the typing; it starts outside again.
  model.Selection()->SetStart(0);
  model.Selection()->SetEnd(0);
  model.SpecialParagraphIndex = 1;
  TdxEndRecord ends;
  RecordEnds(model, ends);
  // Moves both ends in one bracket. Outside it each setter could end an update of its own, and the
  // record would then show only the second half of the move.
  auto moveCaret = [&](int32_t APosition) {
    model.BeginUpdate();
    model.Selection()->SetStart(APosition);
    model.Selection()->SetEnd(APosition);
    model.EndUpdate();
  };
  struct {
    int32_t Position;
    bool Relayout;
  } const steps[] = {{3, true}, {0, true}, {1, false}};  // enter, leave (once more), elsewhere
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Position);
    moveCaret(step.Position);
    EXPECT_TRUE(ends.Actions.Contains(A::RaiseSelectionChanged));
    EXPECT_EQ(ends.Actions.Contains(A::ResetPrimaryLayout), step.Relayout);
    if (step.Relayout) {
      // The runs are "ab" (0), the first mark (1) and the second mark (2). Paragraph 1 consists of
      // run 2 alone, so layout restarts there on entering and also on leaving, although the caret
      // is then at position 0.
      EXPECT_EQ(ends.StartRunIndex, 2);
    }
  }
}

// The bracket is empty on purpose: even an update without edits goes through all three stages, in
// this order.
TEST(TdxDocumentModel, NotifyContentChangedComesBetweenTheBeforeAndTheEndEvent) {
  TdxTestDocumentModel model;
  model.BeforeEndDocumentUpdate.Subscribe(
      [&](const TdxDocumentUpdateCompleteEventArgs&) { model.Log.push_back("Before"); });
  model.EndDocumentUpdate.Subscribe(
      [&](const TdxDocumentUpdateCompleteEventArgs&) { model.Log.push_back("End"); });
  model.BeginUpdate();
  model.EndUpdate();
  EXPECT_EQ(model.Log, (TdxLog{"Before", "NotifyContentChanged", "End"}));
}

TEST(TdxDocumentModel, ForcedSyntaxHighlightIsNoContentChange) {
  TdxDocumentModel model;
  TdxEndRecord ends;
  RecordEnds(model, ends);
  model.ForceSyntaxHighlight();
  // A single end shows that the call opens and closes its own bracket when none is open.
  EXPECT_EQ(ends.Count, 1);
  EXPECT_TRUE(ends.Actions.Contains(A::ForceSyntaxHighlight));
  EXPECT_TRUE(ends.Actions.Contains(A::SuppressRaiseContentChangedCalculationByCurrentTransactionChanges));
  EXPECT_FALSE(ends.Actions.Contains(A::RaiseContentChanged));

  // A bracket that already reported a content change keeps it.
  model.BeginUpdate();
  // Has to come before the highlight request. With the content change already among the deferred
  // actions, the request does not add the suppressing action, so the change is still reported.
  model.ApplyChangesCore(model.MainPieceTable(), {A::RaiseContentChanged}, -1, -1);
  model.ForceSyntaxHighlight();
  model.EndUpdate();
  EXPECT_TRUE(ends.Actions.Contains(A::RaiseContentChanged));
  EXPECT_FALSE(ends.Actions.Contains(A::SuppressRaiseContentChangedCalculationByCurrentTransactionChanges));
}

TEST(TdxDocumentModel, ResetSpellCheckAsksForUncheckedIntervalsUnlessOnlyFormattingChanged) {
  for (bool formattingOnly : {false, true}) {
    SCOPED_TRACE(formattingOnly);
    // A new model for each case, so no action of the first pass can show up in the second.
    TdxDocumentModel model;
    TdxEndRecord ends;
    RecordEnds(model, ends);
    model.ResetSpellCheck(0, 0, formattingOnly);
    EXPECT_TRUE(ends.Actions.Contains(A::Redraw));
    EXPECT_TRUE(ends.Actions.Contains(A::ResetSecondaryLayout));
    EXPECT_TRUE(ends.Actions.Contains(A::ResetSelectionLayout));
    EXPECT_EQ(ends.Actions.Contains(A::ResetUncheckedIntervals), !formattingOnly);
  }
}

TEST(TdxSimpleFormattingMarkVisibilityOptions, ShowingHiddenTextSwapsTheFiltersAndRelaysTheDocument) {
  TdxDocumentModel model;
  TdxSimplePieceTable& main = *model.MainPieceTable();
  main.InsertText(0, u"ab");
  // Hidden before the ends are recorded, so the counts below come from the option alone.
  main.Runs()->GetItem(0)->SetHidden(true);
  TdxEndRecord ends;
  RecordEnds(model, ends);

  EXPECT_FALSE(main.VisibleTextFilter()->IsRunVisible(0));
  EXPECT_TRUE(main.VisibleTextFilter()->IsRunVisible(1));
  model.FormattingMarkVisibilityOptions()->SetShowHiddenText(true);
  EXPECT_EQ(ends.Count, 1);
  EXPECT_TRUE(ends.Actions.Contains(A::ResetAllPrimaryLayout));
  EXPECT_TRUE(ends.Actions.Contains(A::ForceResetVerticalRuler));
  // The filter is asked for anew at each check, because changing the option replaces the object; a
  // pointer kept from before the change must not be used.
  EXPECT_TRUE(main.VisibleTextFilter()->IsRunVisible(0));
  EXPECT_NE(dynamic_cast<TdxEmptyTextFilter*>(main.VisibleTextFilter()), nullptr);

  model.FormattingMarkVisibilityOptions()->SetShowHiddenText(true);  // the current value: no refresh
  EXPECT_EQ(ends.Count, 1);
  model.FormattingMarkVisibilityOptions()->SetShowHiddenText(false);
  EXPECT_EQ(ends.Count, 2);
  EXPECT_FALSE(main.VisibleTextFilter()->IsRunVisible(0));
  // The document has two runs, 0 and 1, so index 2 is the first one out of range and throws.
  EXPECT_THROW(main.VisibleTextFilter()->IsRunVisible(2), platform::Exception);
}

TEST(TdxSimpleDocumentModel, EmptyFormattingsStartAtTheDefaultsAndResetGoesBackThere) {
  TdxDocumentModel model;
  std::unique_ptr<TdxCharacterFormattingBase> character = model.CreateEmptyCharacterFormatting();
  EXPECT_TRUE(character->Options() == TdxCharacterFormattingOptions::EmptyOptions());
  character->SetFontBold(true);
  // Makes sure the value really changed; without it the check after the reset would prove nothing.
  ASSERT_TRUE(character->FontBold());
  model.ResetCharacterFormatting(*character);
  EXPECT_FALSE(character->FontBold());
  EXPECT_TRUE(character->Options() == TdxCharacterFormattingOptions::EmptyOptions());

  std::unique_ptr<TdxParagraphFormattingBase> paragraph = model.CreateEmptyParagraphFormatting();
  // The default is read, not assumed to be zero. Adding 720 to it gives a value that is sure to
  // differ, so the reset has something to undo.
  const int32_t defaultIndent = paragraph->LeftIndent();
  EXPECT_TRUE(paragraph->Options() == TdxParagraphFormattingOptions::EmptyOptions());
  paragraph->SetLeftIndent(defaultIndent + 720);
  ASSERT_EQ(paragraph->LeftIndent(), defaultIndent + 720);
  model.ResetParagraphFormatting(*paragraph);
  EXPECT_EQ(paragraph->LeftIndent(), defaultIndent);
  EXPECT_TRUE(paragraph->Options() == TdxParagraphFormattingOptions::EmptyOptions());
}

TEST(TdxSimpleDocumentModel, TheActivePieceTableIsValidOnlyWhileTheDocumentListsIt) {
  TdxDocumentModel model;
  EXPECT_TRUE(model.ValidateActivePieceTable());
  TdxSimpleMainContentType extra(&model);  // not one of the parts the document lists
  model.SetActivePieceTable(static_cast<TdxSimplePieceTable*>(extra.PieceTable()));
  EXPECT_FALSE(model.ValidateActivePieceTable());
  // Also needed for the end of the test: extra is declared after the model and is destroyed first,
  // so the model must not be left pointing at its piece table.
  model.SetActivePieceTable(model.MainPieceTable());
  EXPECT_FALSE(model.IsDocumentProtectionEnabled());
}
