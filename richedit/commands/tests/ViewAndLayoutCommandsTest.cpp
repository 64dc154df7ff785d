/*
 * Drives the view and layout commands of the rich edit control through two fixtures and checks
 * what they leave behind in the document, the view and the undo history. TdxLayoutCommandsTest,
 * with the floating object fixture built on it, changes the document and measures undo by
 * comparing dumps of the whole control. TdxViewCommandsTest makes a control with its own views and
 * lays text out, because zoom, rulers and headers depend on pages and on the active view. Both
 * fixtures share two process-wide things with the rest of the tests, the command registry or the
 * UI thread queue, so what a test leaves there must be removed before the next one starts. A new
 * text box moves the caret through that queue, so a test must either drain it or drop the step
 * before relying on where the caret is.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/UiThreadQueue.h"
#include "platform/testing/TestSupport.h"
#include "richedit/commands/FloatingObjectCommands.h"
#include "richedit/commands/FollowHyperlinkCommand.h"
#include "richedit/commands/HeaderFooterCommands.h"
#include "richedit/commands/SectionCommands.h"
#include "richedit/commands/ViewCommands.h"
#include "richedit/control/RichEditViewRepository.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/CaretPosition.h"

namespace {

using Id = TdxRichEditCommandId;

// Runs a command with a value-based state carrying AValue, as the ribbon's boxes do.
template <typename T>
void RunWithValue(TdxCommand& ACommand, T AValue) {
  // The command picks the type of its own state, so T must match that choice exactly: asking for
  // int32_t where the command holds a float makes the cast null. The assertion then leaves this
  // helper only, and the calling test goes on with the value not applied.
  const IdxCommandUIStatePtr state = ACommand.CreateDefaultCommandUIState();
  auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<T>*>(state.get());
  ASSERT_NE(valueState, nullptr);
  // The state first reports the current value; the ribbon then puts the chosen one in.
  ACommand.UpdateUIState(*state);
  // A command that reports itself disabled stops here, before the value is set, because
  // ForceExecute below is called without a further look at the enabled flag.
  ASSERT_TRUE(state->Enabled());
  valueState->SetValue(AValue);
  ACommand.ForceExecute(*state);
}

// Reads the value a command reports for the current document or view. It returns a value, so a
// fatal assertion cannot be used in it: a state of another type is recorded as a failure and T{}
// is returned to keep the test running.
template <typename T>
T ValueOf(TdxCommand& ACommand) {
  const IdxCommandUIStatePtr state = ACommand.CreateDefaultCommandUIState();
  ACommand.UpdateUIState(*state);
  auto* valueState = dynamic_cast<IdxValueBasedCommandUIState<T>*>(state.get());
  EXPECT_NE(valueState, nullptr);
  return valueState ? valueState->Value() : T{};
}

// The window-less control: the commands that change the document.
class TdxLayoutCommandsTest : public TdxCommandsTest {
 protected:
  // The queue outlives the test, so steps still waiting for this model are dropped while Model()
  // can still be reached, which means before the base class takes the control down. A step left
  // behind would also add to the counts that other tests compare with DrainUiQueue().
  void TearDown() override {
    platform::UiThreadQueue::Default().RemoveOwner(&Model());
    TdxCommandsTest::TearDown();
  }

  // Makes a new command and a new state on each call, so the answer comes from the document and
  // selection as they are now and not from an earlier query.
  bool Checked(Id AId) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state->Checked();
  }
  TdxSection& SectionAt(int32_t AIndex) { return *Model().GetSection(AIndex); }
  TdxDocumentHistory& History() { return *Model().History(); }
  // Runs the command and checks it made exactly one undo step that undoes and redoes it whole.
  void RunAsOneStep(const std::function<void()>& ARun) {
    // The history is emptied first so that the index checked below counts only what ARun records:
    // the first step has index 0, and a second one would make it 1. Steps made by the test's own
    // preparation are lost here, so a test cannot undo them afterwards.
    History().Clear();
    const std::string before = CanonicalDocumentDump(*Control);
    ARun();
    // Both dumps are taken around the action alone. A change that bypasses the history would show
    // up as a difference from the first dump after Undo, and one that Redo fails to restore as a
    // difference from the second.
    const std::string after = CanonicalDocumentDump(*Control);
    // An action that recorded nothing ends the helper here, so Undo is not called on an empty
    // history. On success the helper finishes with Redo, and the caller therefore sees the
    // document with the action applied.
    ASSERT_TRUE(History().CanUndo());
    EXPECT_EQ(History().CurrentIndex(), 0) << "more than one undo step";
    History().Undo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), before);
    History().Redo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), after);
  }
  // Finds the run that covers the position and returns it only if it is a floating object's
  // anchor. For ordinary text the cast gives null, so callers check the result before using it.
  TdxFloatingObjectAnchorRun* AnchorAt(int32_t ALogPosition) {
    const TdxDocumentModelPosition position =
        TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), ALogPosition);
    return dynamic_cast<TdxFloatingObjectAnchorRun*>(Body().Runs()->GetItem(position.RunIndex()));
  }
  // Runs the waiting steps at once and returns how many there were, which lets a test tell a step
  // that ran without effect from one that was never queued.
  size_t DrainUiQueue() { return platform::UiThreadQueue::Default().Drain(); }
};

// Page colour

TEST_F(TdxLayoutCommandsTest, PageColourSetsAndShowsTheBackgroundInOneUndoStep) {
  Control->SetText(u"text");
  TdxDocumentProperties& properties = *Model().DocumentProperties();
  // The command is created inside the action so that everything it does, from its state to its
  // execution, falls between the two dumps.
  RunAsOneStep([&] {
    auto command = Command(Id::ChangePageColor);
    RunWithValue<TdxAlphaColor>(*command, 0xFF336699u);
  });
  // These values are read after the helper has undone and redone the step, so they also show that
  // Redo restores the colour and the display flag together.
  EXPECT_EQ(properties.PageBackColor(), 0xFF336699u);
  EXPECT_TRUE(properties.DisplayBackgroundShape());
  // The state shows the page's colour, as a gallery shows it.
  auto shown = Command(Id::ChangePageColor);
  const IdxCommandUIStatePtr state = shown->CreateDefaultCommandUIState();
  shown->UpdateUIState(*state);
  EXPECT_EQ(dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>&>(*state).Value(), 0xFF336699u);
  // A single Undo has to take back both properties. If the flag were recorded as a step of its
  // own, one of the two checks below would still see the new value.
  History().Undo();
  EXPECT_EQ(properties.PageBackColor(), 0u);
  EXPECT_FALSE(properties.DisplayBackgroundShape());
}

// A state without a colour is ignored by this command and records nothing. The floating object's
// fill colour command treats the same plain state differently and throws, so the two cannot share
// one way of handling it.
TEST_F(TdxLayoutCommandsTest, PageColourWithoutAColourStateDoesNothing) {
  Control->SetText(u"text");
  History().Clear();
  auto command = Command(Id::ChangePageColor);
  TdxDefaultCommandUIState plain;
  command->ForceExecute(plain);
  EXPECT_FALSE(History().CanUndo());
  EXPECT_FALSE(Model().DocumentProperties()->DisplayBackgroundShape());
}

// Show whitespace

TEST_F(TdxLayoutCommandsTest, HidingHiddenTextAgainMovesTheCaretOutOfIt) {
  Control->SetRtfText(u"{\\rtf1 ab{\\v hidden}cd\\par}");
  Run(Id::ToggleShowWhitespace);
  ASSERT_TRUE(Model().FormattingMarkVisibilityOptions()->ShowHiddenText());
  EXPECT_TRUE(Checked(Id::ToggleShowWhitespace));
  Select(4, 4);  // inside "hidden"
  Run(Id::ToggleShowWhitespace);
  EXPECT_FALSE(Model().FormattingMarkVisibilityOptions()->ShowHiddenText());
  // The text "ab" takes positions 0 and 1 and "hidden" takes 2 to 7, so 2 and 8 are the two edges
  // of the hidden run. Either edge is accepted; 3 to 7 would leave the caret inside text that is
  // no longer shown.
  EXPECT_TRUE(SelectionStart() <= 2 || SelectionStart() >= 8) << SelectionStart();
  EXPECT_EQ(SelectionStart(), SelectionEnd());
}

// Section layout

TEST_F(TdxLayoutCommandsTest, RestartEachPageOnASectionCountingByFiveCountsByOne) {
  Control->SetText(u"numbered");
  // The step is set to 5 so that the preset has something to change. With a step of 1 from the
  // start, the check for 1 further down would pass even if the preset touched the restart type
  // alone.
  SectionAt(0).LineNumbering()->SetStep(5);
  SectionAt(0).LineNumbering()->SetNumberingRestartType(TdxRichEditLineNumberingRestart::Continuous);
  // Continuous reads checked although the step is 5, so a preset's check depends on the restart
  // type of a section that counts lines, not on the step being 1.
  EXPECT_TRUE(Checked(Id::SetSectionLineNumberingContinuous));
  RunAsOneStep([&] { Run(Id::SetSectionLineNumberingRestartNewPage); });
  EXPECT_EQ(SectionAt(0).LineNumbering()->NumberingRestartType(), TdxRichEditLineNumberingRestart::NewPage);
  EXPECT_EQ(SectionAt(0).LineNumbering()->Step(), 1);
  EXPECT_TRUE(Checked(Id::SetSectionLineNumberingRestartNewPage));
  EXPECT_FALSE(Checked(Id::SetSectionLineNumberingContinuous));
  EXPECT_FALSE(Checked(Id::SetSectionLineNumberingNone));
}

TEST_F(TdxLayoutCommandsTest, NoneClearsTheStepAndReadsCheckedWhateverTheRestartType) {
  Control->SetText(u"numbered");
  SectionAt(0).LineNumbering()->SetStep(2);
  Run(Id::SetSectionLineNumberingNone);
  EXPECT_EQ(SectionAt(0).LineNumbering()->Step(), 0);
  EXPECT_TRUE(Checked(Id::SetSectionLineNumberingNone));
  // With a step of 0 there is no numbering, whatever the restart type says. The loop writes the
  // type straight into the section, leaving the step at 0, to show that None is judged by the step
  // alone.
  for (const auto restart :
       {TdxRichEditLineNumberingRestart::NewPage, TdxRichEditLineNumberingRestart::NewSection,
        TdxRichEditLineNumberingRestart::Continuous}) {
    SectionAt(0).LineNumbering()->SetNumberingRestartType(restart);
    EXPECT_TRUE(Checked(Id::SetSectionLineNumberingNone)) << static_cast<int>(restart);
  }
}

TEST_F(TdxLayoutCommandsTest, ASelectionOverTwoDifferentSectionsChecksNoPresetAndAPresetSetsBoth) {
  Control->SetRtfText(u"{\\rtf1 first\\par\\sect second\\par}");
  ASSERT_EQ(Model().Sections()->Count(), 2);
  // Both sections get the same step and differ only in the restart type, so it is that difference
  // alone that keeps every preset below from reading checked.
  SectionAt(0).LineNumbering()->SetStep(1);
  SectionAt(0).LineNumbering()->SetNumberingRestartType(TdxRichEditLineNumberingRestart::NewPage);
  SectionAt(1).LineNumbering()->SetStep(1);
  SectionAt(1).LineNumbering()->SetNumberingRestartType(TdxRichEditLineNumberingRestart::Continuous);
  // The range begins inside the first section and ends inside the second, covering neither
  // completely. A section that is merely touched must therefore count, both for the checks and for
  // the change.
  Select(1, Body().DocumentEndLogPosition() - 1);
  for (Id preset : {Id::SetSectionLineNumberingNone, Id::SetSectionLineNumberingContinuous,
                    Id::SetSectionLineNumberingRestartNewPage, Id::SetSectionLineNumberingRestartNewSection})
    EXPECT_FALSE(Checked(preset)) << static_cast<int>(preset);
  // Two sections are changed but the history may grow by one step only, so the command has to
  // group its changes to the sections into one transaction.
  RunAsOneStep([&] { Run(Id::SetSectionLineNumberingRestartNewSection); });
  for (int32_t i = 0; i < 2; ++i)
    EXPECT_EQ(SectionAt(i).LineNumbering()->NumberingRestartType(),
              TdxRichEditLineNumberingRestart::NewSection);
  EXPECT_TRUE(Checked(Id::SetSectionLineNumberingRestartNewSection));
}

TEST_F(TdxLayoutCommandsTest, OrientationTurnsTheSectionsOfTheSelectionAndIsCheckedWhereAllHaveIt) {
  Control->SetRtfText(u"{\\rtf1 first\\par\\sect second\\par\\sect third\\par}");
  ASSERT_EQ(Model().Sections()->Count(), 3);
  const int32_t width = SectionAt(0).Page()->Width();
  const int32_t height = SectionAt(0).Page()->Height();
  // The size is taken before anything is turned and serves as the portrait reference for all three
  // sections. Were the page square, swapping width and height could not be seen, so the test stops
  // unless the width is the smaller.
  ASSERT_LT(width, height);
  // Checks that the size agrees with the flag and returns the flag. A section marked landscape
  // must have the reference height as its width and the reference width as its height, so a
  // command that sets the flag without swapping the sides fails here.
  const auto landscape = [&](int32_t AIndex) {
    const TdxSectionPage& page = *SectionAt(AIndex).Page();
    EXPECT_EQ(page.Width(), page.Landscape() ? height : width) << "section " << AIndex;
    EXPECT_EQ(page.Height(), page.Landscape() ? width : height) << "section " << AIndex;
    return page.Landscape();
  };
  // The caret in the second section turns that section alone.
  Select(8, 8);
  EXPECT_TRUE(Checked(Id::SetPortraitPageOrientation));
  EXPECT_FALSE(Checked(Id::SetLandscapePageOrientation));
  RunAsOneStep([&] { Run(Id::SetLandscapePageOrientation); });
  EXPECT_FALSE(landscape(0));
  EXPECT_TRUE(landscape(1));
  EXPECT_FALSE(landscape(2));
  EXPECT_TRUE(Checked(Id::SetLandscapePageOrientation));
  EXPECT_FALSE(Checked(Id::SetPortraitPageOrientation));
  // Over the first two, mixed: neither reads checked; Landscape again leaves the turned one as it is.
  Select(1, 8);
  EXPECT_FALSE(Checked(Id::SetLandscapePageOrientation));
  EXPECT_FALSE(Checked(Id::SetPortraitPageOrientation));
  // The command sets an orientation and does not toggle it: the first section turns, while the
  // second, already landscape, must not have its sides swapped back.
  Run(Id::SetLandscapePageOrientation);
  EXPECT_TRUE(landscape(0));
  EXPECT_TRUE(landscape(1));
  EXPECT_FALSE(landscape(2));
  Select(0, Body().DocumentEndLogPosition());
  Run(Id::SetPortraitPageOrientation);
  for (int32_t i = 0; i < 3; ++i) EXPECT_FALSE(landscape(i));
  EXPECT_TRUE(Checked(Id::SetPortraitPageOrientation));
  // Each item has a caption and a description of its own.
  for (const Id id : {Id::SetPortraitPageOrientation, Id::SetLandscapePageOrientation}) {
    const auto command = Command(id);
    EXPECT_FALSE(command->GetMenuCaption().empty());
    EXPECT_FALSE(command->GetDescription().empty());
    // The two captions are compared with each other because a caption copied from the other item
    // would still pass the check for being non-empty.
    EXPECT_NE(command->GetMenuCaption(),
              Command(id == Id::SetPortraitPageOrientation ? Id::SetLandscapePageOrientation
                                                           : Id::SetPortraitPageOrientation)
                  ->GetMenuCaption());
  }
}

// With the caret in a header or a text box, the page layout presets change the section the
// header shows in or the box is anchored in, here the third: never the section the story's own
// positions fall in were they the main text's (the first).
TEST_F(TdxLayoutCommandsTest, PresetsInAHeaderOrATextBoxChangeTheSectionThatShowsIt) {
  for (const bool header : {true, false}) {
    SCOPED_TRACE(header ? "in the header" : "in the text box");
    Control->SetRtfText(
        u"{\\rtf1 first\\par\\sect second\\par\\sect{\\header\\pard head\\par}third "
        u"{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt\\pard boxed\\par}}}"
        u"\\par}");
    ASSERT_EQ(Model().Sections()->Count(), 3);
    // The section is looked up again on each pass because the text is loaded anew each time, and a
    // pointer kept from the previous pass would belong to the old contents.
    TdxSection* third = &SectionAt(2);
    TdxPieceTable* story = nullptr;
    // The two stories are reached by different ways: a plain header is stored as the section's odd
    // header, while a text box hangs on an anchor run in the body and has to be found by walking
    // the anchors.
    if (header) {
      if (TdxSectionHeader* part = third->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd))
        story = static_cast<TdxPieceTable*>(part->PieceTable());
    } else {
      for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(Body()))
        if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
          story = static_cast<TdxPieceTable*>(box->TextBox()->PieceTable());
    }
    ASSERT_NE(story, nullptr);
    // A header is activated together with the section it is shown in. A text box gets none, so for
    // it the commands have to work out the section from the place of its anchor.
    Model().SetActivePieceTable(story, header ? third : nullptr);
    Select(1, 1);
    RunAsOneStep([&] { Run(Id::SetLandscapePageOrientation); });
    RunAsOneStep([&] { Run(Id::SetSectionTwoColumns); });
    RunAsOneStep([&] { Run(Id::SetSectionLineNumberingContinuous); });
    // Index 2 is the only section that may differ after the three presets: landscape, two columns
    // and a line number step above 0. The other two must keep portrait, one column and no
    // numbering.
    for (int32_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(SectionAt(i).Page()->Landscape(), i == 2);
      EXPECT_EQ(SectionAt(i).Columns()->ColumnCount(), i == 2 ? 2 : 1);
      EXPECT_EQ(SectionAt(i).LineNumbering()->Step() > 0, i == 2);
    }
    EXPECT_EQ(Model().ActivePieceTable(), story) << "the caret left its story";
  }
}

TEST_F(TdxLayoutCommandsTest, ThreeColumnsOnAOneColumnSectionGiveThreeEqualColumns) {
  Control->SetText(u"columns");
  ASSERT_EQ(SectionAt(0).Columns()->ColumnCount(), 1);
  // One Column has to read checked only if the section's columns are of equal width; for a section
  // set to unequal widths either answer passes, since the check also depends on that setting.
  EXPECT_TRUE(Checked(Id::SetSectionOneColumn) || !SectionAt(0).Columns()->EqualWidthColumns());
  RunAsOneStep([&] { Run(Id::SetSectionThreeColumns); });
  EXPECT_EQ(SectionAt(0).Columns()->ColumnCount(), 3);
  EXPECT_TRUE(SectionAt(0).Columns()->EqualWidthColumns());
  EXPECT_TRUE(Checked(Id::SetSectionThreeColumns));
  EXPECT_FALSE(Checked(Id::SetSectionTwoColumns));
}

TEST_F(TdxLayoutCommandsTest, TwoColumnsOnTwoUnequalColumnsChangeNothingAndAreNotChecked) {
  Control->SetText(u"columns");
  SectionAt(0).Columns()->SetColumnCount(2);
  SectionAt(0).Columns()->SetEqualWidthColumns(false);
  // The two changes above prepare the section and may have left steps of their own. Clearing them
  // makes CanUndo() below speak for the commands alone.
  History().Clear();
  EXPECT_FALSE(Checked(Id::SetSectionTwoColumns));
  // The section already has the two columns the command asks for, so their unequal widths are kept
  // and nothing is recorded, even though the preset does not read checked.
  Run(Id::SetSectionTwoColumns);
  EXPECT_FALSE(History().CanUndo());
  EXPECT_FALSE(SectionAt(0).Columns()->EqualWidthColumns());
  Run(Id::SetSectionColumnsPlaceholder);
  EXPECT_FALSE(History().CanUndo());
}

TEST_F(TdxLayoutCommandsTest, SectionCommandsFollowTheSectionsCapability) {
  Control->SetText(u"columns");
  EXPECT_TRUE(Enabled(Id::SetSectionThreeColumns));
  EXPECT_TRUE(Enabled(Id::SetSectionLineNumberingNone));
  // The commands are known to be enabled just before this line, so switching the capability is the
  // only thing that can turn them off in the loop.
  Control->Options()->DocumentCapabilities()->SetSections(TdxDocumentCapability::Disabled);
  for (Id id : {Id::SetSectionThreeColumns, Id::SetSectionLineNumberingNone, Id::ChangeSectionLineNumbering})
    EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
}

// Text boxes

TEST_F(TdxLayoutCommandsTest, InsertTextBoxKeepsTheWordAndAnchorsADefaultBoxAtTheParagraphStart) {
  Control->SetText(u"one two");
  Select(4, 7);
  RunAsOneStep([&] { Run(Id::InsertTextBox); });
  // The word at 4 to 7 was selected, yet the anchor is looked for at 0, the start of the
  // paragraph. The anchor run takes up one position, which moves the seven characters of "one two"
  // from 0 to 1 and leaves the selected word in the text.
  TdxFloatingObjectAnchorRun* anchor = AnchorAt(0);
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(Body().GetPlainText(1, 7), u"one two");
  EXPECT_EQ(anchor->ActualSize().cx, 2880);
  EXPECT_EQ(anchor->ActualSize().cy, 1440);
  EXPECT_EQ(anchor->Shape()->FillColor(), 0xFFFFFFFFu);
  EXPECT_EQ(anchor->Shape()->OutlineColor(), 0xFF000000u);
  EXPECT_EQ(anchor->Shape()->OutlineWidth(), 10);
  const TdxFloatingObjectProperties& properties = *anchor->FloatingObjectProperties();
  EXPECT_EQ(properties.ZOrder(), 251658240);
  EXPECT_EQ(properties.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Column);
  EXPECT_EQ(properties.HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::Center);
  EXPECT_EQ(properties.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Paragraph);
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content());
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->TextBoxProperties()->ResizeShapeToFitText());
}

TEST_F(TdxLayoutCommandsTest, TheNextFloatingObjectComes1024Higher) {
  Control->SetText(u"one\ntwo");
  Run(Id::InsertTextBox);
  DrainUiQueue();  // the caret moves into the first box
  // Text boxes cannot be inserted from within a text box, so the body has to be made active again
  // before the second insertion. The selection is set afterwards because it refers to positions in
  // the active story.
  Control->DocumentModel()->SetActivePieceTable(&Body());
  Select(Body().DocumentEndLogPosition(), Body().DocumentEndLogPosition());
  Run(Id::InsertTextBox);
  const std::vector<TdxFloatingObjectAnchorRun*> anchors = GetFloatingObjectAnchorRuns(Body());
  ASSERT_EQ(anchors.size(), 2u);
  EXPECT_EQ(anchors[0]->FloatingObjectProperties()->ZOrder(), 251658240);
  // The second box goes in at the start of the second paragraph, so here the order of the anchors
  // is also the order of insertion: 251658240 for the first and 251659264 for the second.
  EXPECT_EQ(anchors[1]->FloatingObjectProperties()->ZOrder(), 251658240 + 1024);
}

TEST_F(TdxLayoutCommandsTest, TheCaretGoesIntoTheNewTextBoxOnceTheInsertionHasEnded) {
  Control->SetText(u"one two");
  Run(Id::InsertTextBox);
  // Not while the insertion runs: the step waits in the queue.
  EXPECT_EQ(Model().ActivePieceTable(), &Body());
  // Exactly one step was waiting, and running it is what moves the caret. Code that needs the new
  // box to be active therefore has to let the queue run first.
  EXPECT_EQ(DrainUiQueue(), 1u);
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(AnchorAt(0)->Content());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(Model().ActivePieceTable(), content->TextBox()->PieceTable());
  EXPECT_FALSE(Enabled(Id::InsertTextBox)) << "no text box inside a text box";
}

TEST_F(TdxLayoutCommandsTest, TheDeferredCaretMoveDoesNothingAfterUndoOrANewDocument) {
  Control->SetText(u"one two");
  Run(Id::InsertTextBox);
  // Undo takes the box away but not the queued step, which is still counted by the drain below.
  // The step has to find out for itself that its box no longer exists and leave the body active.
  History().Undo();
  EXPECT_EQ(DrainUiQueue(), 1u);
  EXPECT_EQ(Model().ActivePieceTable(), &Body());

  Run(Id::InsertTextBox);
  // The same model now holds other contents, so the waiting step again runs without its box. It
  // must neither activate a story of the replaced text nor alter the new one.
  Control->SetText(u"another document");
  EXPECT_EQ(DrainUiQueue(), 1u);
  EXPECT_EQ(Model().ActivePieceTable(), &Body());
  EXPECT_EQ(Control->Text(), u"another document");
}

TEST_F(TdxLayoutCommandsTest, APendingCaretMoveDiesWithItsDocument) {
  Control->SetText(u"one two");
  Run(Id::InsertTextBox);
  ASSERT_EQ(platform::UiThreadQueue::Default().PendingCount(), 1u);
  // The window double holds plain pointers to the control and its model, so they are cleared
  // before the control is destroyed and cannot be followed afterwards.
  Window.Inner = nullptr;
  Window.Model = nullptr;
  Control.reset();
  // Here the step is gone without a drain: destroying the control has to withdraw what its model
  // queued, or the step would later run against a destroyed document.
  EXPECT_EQ(platform::UiThreadQueue::Default().PendingCount(), 0u);
  // Builds a new control for the end of the test, since TearDown() asks for Model() and there
  // would be none to ask.
  SetUp();
}

TEST_F(TdxLayoutCommandsTest, SelectUpperLevelObjectClimbsFromATextBoxToItsShapeAndCollapsesAShape) {
  Control->SetText(u"one two");
  Run(Id::InsertTextBox);
  DrainUiQueue();
  ASSERT_NE(Model().ActivePieceTable(), &Body());
  EXPECT_TRUE(Enabled(Id::SelectUpperLevelObject));
  // From inside the box the command returns to the body and selects the box's anchor, the range 0
  // to 1. The second run below starts from that selection and collapses it to its start, after
  // which there is no higher level and the command is disabled.
  Run(Id::SelectUpperLevelObject);
  EXPECT_EQ(Model().ActivePieceTable(), &Body());
  EXPECT_EQ(SelectionStart(), 0);
  EXPECT_EQ(SelectionEnd(), 1);
  ASSERT_TRUE(Selection().IsFloatingObjectSelected());
  Run(Id::SelectUpperLevelObject);
  EXPECT_EQ(SelectionStart(), 0);
  EXPECT_EQ(SelectionEnd(), 0);
  EXPECT_FALSE(Enabled(Id::SelectUpperLevelObject)) << "nothing above the body's text";
}

// Changing a floating object

class TdxFloatingObjectCommandsTest : public TdxLayoutCommandsTest {
 protected:
  // Gives each test one text box, selected in the body, with an empty history. The order matters:
  // the box must exist before its anchor can be found, and the body must be the active story when
  // the anchor is selected.
  void SetUp() override {
    TdxLayoutCommandsTest::SetUp();
    Control->SetText(u"one two");
    Run(Id::InsertTextBox);
    // Drops the waiting caret move instead of running it, so the caret does not enter the box and
    // the selection below applies to the body.
    platform::UiThreadQueue::Default().RemoveOwner(&Model());
    Anchor = AnchorAt(0);
    // A fatal failure in SetUp() keeps the test body from running, so the tests can use Anchor
    // without checking it again.
    ASSERT_NE(Anchor, nullptr);
    Select(0, 1);
    // Forgetting the insertion also protects Anchor: the undo steps in the tests cannot go back
    // far enough to remove the box it points to.
    History().Clear();
  }
  TdxFloatingObjectProperties& Properties() { return *Anchor->FloatingObjectProperties(); }
  // Not owned: the run belongs to the document's body, so the pointer holds only while the test
  // keeps the text loaded by SetUp().
  TdxFloatingObjectAnchorRun* Anchor = nullptr;
};

TEST_F(TdxFloatingObjectCommandsTest, WrapTypesSetTheirTypeAndLeaveBehindTextAlone) {
  const struct {
    Id Command;
    TdxFloatingObjectTextWrapType Type;
  } cases[] = {{Id::SetFloatingObjectSquareTextWrapType, TdxFloatingObjectTextWrapType::Square},
               {Id::SetFloatingObjectThroughTextWrapType, TdxFloatingObjectTextWrapType::Through},
               {Id::SetFloatingObjectTightTextWrapType, TdxFloatingObjectTextWrapType::Tight},
               {Id::SetFloatingObjectTopAndBottomTextWrapType, TdxFloatingObjectTextWrapType::TopAndBottom}};
  // The object is put behind the text first so that each wrap type has a flag it could wrongly
  // clear. Wrapping and being behind the text are separate properties, and the four commands may
  // change only the first.
  Run(Id::SetFloatingObjectBehindTextWrapType);
  ASSERT_TRUE(Properties().IsBehindDoc());
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Command));
    RunAsOneStep([&] { Run(c.Command); });
    EXPECT_EQ(Properties().TextWrapType(), c.Type);
    EXPECT_TRUE(Properties().IsBehindDoc());
    EXPECT_TRUE(Checked(c.Command));
  }
}

TEST_F(TdxFloatingObjectCommandsTest, BehindTextIsCheckedOnlyBehindTheTextWithoutWrapping) {
  Run(Id::SetFloatingObjectBehindTextWrapType);
  EXPECT_TRUE(Checked(Id::SetFloatingObjectBehindTextWrapType));
  EXPECT_FALSE(Checked(Id::SetFloatingObjectInFrontOfTextWrapType));
  // The object is still behind the text after this, but its wrap type is now Square. Behind Text
  // reads checked only when both conditions hold, so it must now read unchecked.
  Run(Id::SetFloatingObjectSquareTextWrapType);
  EXPECT_FALSE(Checked(Id::SetFloatingObjectBehindTextWrapType));
  // Bringing the object in front changes both properties: it clears the flag and also resets the
  // wrap type left by Square to None, which the In Front check needs.
  Run(Id::FloatingObjectBringInFrontOfText);
  EXPECT_FALSE(Properties().IsBehindDoc());
  EXPECT_EQ(Properties().TextWrapType(), TdxFloatingObjectTextWrapType::None);
  EXPECT_TRUE(Checked(Id::SetFloatingObjectInFrontOfTextWrapType));
}

TEST_F(TdxFloatingObjectCommandsTest, PropertyCommandsNeedExactlyTheAnchorSelected) {
  // The anchor covers 0 to 1. The three ranges are a caret in front of it, the anchor together
  // with two characters of text, and one character of text alone; none is exactly the anchor, so
  // the commands stay off.
  for (const auto& range : {std::pair{0, 0}, std::pair{0, 3}, std::pair{1, 2}}) {
    Select(range.first, range.second);
    EXPECT_FALSE(Enabled(Id::SetFloatingObjectSquareTextWrapType)) << range.first << "-" << range.second;
    EXPECT_FALSE(Enabled(Id::ChangeFloatingObjectTextWrapType));
  }
}

TEST_F(TdxFloatingObjectCommandsTest, APositionPresetSetsBothAlignmentsRelativeToTheMargins) {
  // A new box is placed relative to the column and the paragraph, so the preset has to replace
  // both reference types as well as the alignments, all in one undo step.
  RunAsOneStep([&] { Run(Id::SetFloatingObjectBottomRightAlignment); });
  EXPECT_EQ(Properties().HorizontalPositionAlignment(), TdxRichEditShapeHorizontalAlignment::Right);
  EXPECT_EQ(Properties().VerticalPositionAlignment(), TdxRichEditShapeVerticalAlignment::Bottom);
  EXPECT_EQ(Properties().HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Margin);
  EXPECT_EQ(Properties().VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Margin);
}

TEST_F(TdxFloatingObjectCommandsTest, OutlineWeightMakesAnInvisibleOutlineOpaqueBlack) {
  auto colour = Command(Id::ChangeFloatingObjectOutlineColor);
  // A colour of 0 has no opacity, so the outline starts out invisible. Setting only a width would
  // then show nothing, which is why the weight command is expected to change the colour too.
  RunWithValue<TdxAlphaColor>(*colour, 0u);
  ASSERT_EQ(Anchor->Shape()->OutlineColor(), 0u);
  RunAsOneStep([&] {
    auto weight = Command(Id::ChangeFloatingObjectOutlineWeight);
    RunWithValue<int32_t>(*weight, 30);
  });
  // Width and colour come from the same step, so the helper has already shown that undoing the
  // weight also brings back the invisible colour.
  EXPECT_EQ(Anchor->Shape()->OutlineWidth(), 30);
  EXPECT_EQ(Anchor->Shape()->OutlineColor(), 0xFF000000u);
  auto weight = Command(Id::ChangeFloatingObjectOutlineWeight);
  EXPECT_EQ(ValueOf<int32_t>(*weight), 30);
}

TEST_F(TdxFloatingObjectCommandsTest, FillColourTakesTheStatesValueAndAPlainStateIsAnInternalError) {
  auto fill = Command(Id::ChangeFloatingObjectFillColor);
  RunWithValue<TdxAlphaColor>(*fill, 0xFF00FF00u);
  EXPECT_EQ(Anchor->Shape()->FillColor(), 0xFF00FF00u);
  EXPECT_EQ(ValueOf<TdxAlphaColor>(*Command(Id::ChangeFloatingObjectFillColor)), 0xFF00FF00u);
  TdxDefaultCommandUIState plain;
  // Unlike a page colour without a value, this is treated as a programming error and throws. The
  // check after it makes sure that the colour set earlier survives the failed call.
  EXPECT_THROW_MESSAGE(Command(Id::ChangeFloatingObjectFillColor)->ForceExecute(plain), EdxRichEditException,
                       u"An internal error occurred");
  EXPECT_EQ(Anchor->Shape()->FillColor(), 0xFF00FF00u);
}

TEST_F(TdxFloatingObjectCommandsTest, ZOrderCommandsMoveTheObjectAmongTheOthers) {
  Select(Body().DocumentEndLogPosition(), Body().DocumentEndLogPosition());
  Run(Id::InsertTextBox);
  // The second insertion has queued a caret move of its own. Without dropping it, a later run of
  // the queue would take the caret into the new box, away from the anchors selected in the body.
  platform::UiThreadQueue::Default().RemoveOwner(&Model());
  const std::vector<TdxFloatingObjectAnchorRun*> anchors = GetFloatingObjectAnchorRuns(Body());
  ASSERT_EQ(anchors.size(), 2u);
  // Both are anchored at the paragraph's start, the newer one (on top) first.
  TdxFloatingObjectProperties& first = *anchors[1]->FloatingObjectProperties();
  // The anchors come in document order and not in order of insertion: both boxes stand at the
  // start of the same paragraph, and the newer one went in before the older.
  TdxFloatingObjectProperties& second = *anchors[0]->FloatingObjectProperties();
  ASSERT_LT(first.ZOrder(), second.ZOrder());
  // The newer anchor now takes position 0 and has pushed the older one to 1, so this range selects
  // the older box, the lower of the two.
  Select(1, 2);
  RunAsOneStep([&] { Run(Id::FloatingObjectBringToFront); });
  EXPECT_GT(first.ZOrder(), second.ZOrder());
  // With two objects, moving by one place and moving all the way give the same order. Each command
  // therefore reverses the one before it, so none can pass by doing nothing.
  Run(Id::FloatingObjectSendToBack);
  EXPECT_LT(first.ZOrder(), second.ZOrder());
  Run(Id::FloatingObjectBringForward);
  EXPECT_GT(first.ZOrder(), second.ZOrder());
  Run(Id::FloatingObjectSendBackward);
  EXPECT_LT(first.ZOrder(), second.ZOrder());
}

// Zoom, views, rulers and headers: a control with the three real views over fixed-width text.
class TdxViewCommandsTest : public TdxTwipLayoutFixture {
 protected:
  // The model takes the formats registered when it is made, before SetUp: the first test of a
  // process would otherwise load its RTF into a model that cannot read it.
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(3000, 3000);
    // The registry is shared by the whole process. It is emptied before the commands are
    // registered, so that leftovers of another fixture do not mix with them, and again in
    // TearDown().
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    // The factory is put in place before the control is made from this owner, so that real views
    // are available whenever the control asks for them during its initialization.
    Owner.MakeViews = [this] { return std::make_unique<TdxRichEditViewRepository>(&Window); };
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    // Commands are given the window and not the control, so the window double must point to the
    // control and the model before the first command is created.
    Window.Inner = Control.get();
    Window.Model = &Model;
    AddDocumentFormatServices(Model);
    // The view needs a size before pages can be in or out of sight; the tests that scroll rely on
    // it. It is set last because the active view comes with the initialized control.
    Control->ActiveView()->SetBounds(TRect{0, 0, 800, 600});
  }
  void TearDown() override {
    platform::UiThreadQueue::Default().RemoveOwner(&Model);
    Window.Inner = nullptr;
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }

  // An empty rendering pass. Tests call it after changing the text, the view or the caret so that
  // the pages a command looks at match the document again.
  void Show() {
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  std::unique_ptr<TdxControlCommand> Command(Id AId) {
    std::unique_ptr<TdxControlCommand> command = Control->CreateCommand(AId);
    EXPECT_NE(command, nullptr);
    return command;
  }
  // Uses Execute(), while RunWithValue() goes through ForceExecute() with a state of its own. A
  // command that could not be created is reported by Command() and skipped here.
  void Run(Id AId) {
    if (auto command = Command(AId)) command->Execute();
  }
  IdxCommandUIStatePtr State(Id AId) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state;
  }
  float Zoom() const { return Control->ActiveView()->ZoomFactor(); }
  void SetZoom(float AValue) { Control->ActiveView()->SetZoomFactor(AValue); }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }

  // The order of these members matters: the owner is given the address of the window and the
  // control that of the owner. Members are destroyed in reverse order, so the control goes before
  // the two objects it points to.
  TdxControlWindowDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxViewCommandsTest, ZoomStepsByATenthWithinTheBehaviourLimits) {
  // Each case steps by 0.1 and holds the result to the limits. From 0.15 the step would give 0.05,
  // which is raised to 0.1; from 4.95 it would give 5.05, cut to 5; from 1.95 with a maximum of 2
  // it would give 2.05, cut to 2.
  const struct {
    Id Command;
    float Before;
    float MaxZoom;
    float After;
  } cases[] = {
      {Id::ZoomOut, 0.15f, 5.0f, 0.1f},
      {Id::ZoomOut, 0.1f, 5.0f, 0.1f},
      {Id::ZoomIn, 1.0f, 5.0f, 1.1f},
      // Always held to the maximum, the default one too.
      {Id::ZoomIn, 4.95f, 5.0f, 5.0f},
      {Id::ZoomIn, 5.0f, 5.0f, 5.0f},
      {Id::ZoomIn, 1.95f, 2.0f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Before) + " max " + std::to_string(c.MaxZoom));
    // The limit is set before the starting zoom, so that the starting value is judged by this
    // case's maximum and not by the one left from the case before.
    Control->Options()->Behavior()->SetMaxZoomFactor(c.MaxZoom);
    SetZoom(c.Before);
    Run(c.Command);
    EXPECT_FLOAT_EQ(Zoom(), c.After);
  }
}

TEST_F(TdxViewCommandsTest, ADeltaChangesTheStep) {
  SetZoom(1.0f);
  // These commands are made directly because SetDelta() belongs to the concrete classes and
  // Command() returns the base type.
  TdxZoomInCommand zoomIn(&Window);
  zoomIn.SetDelta(0.25f);
  zoomIn.Execute();
  EXPECT_FLOAT_EQ(Zoom(), 1.25f);
  TdxZoomOutCommand zoomOut(&Window);
  zoomOut.SetDelta(0.25f);
  zoomOut.Execute();
  // The same object is run twice and must start from the current zoom each time: 1.25 becomes 1.0
  // and then 0.75. A zoom remembered from its creation would end at 1.0.
  zoomOut.Execute();
  EXPECT_FLOAT_EQ(Zoom(), 0.75f);
}

TEST_F(TdxViewCommandsTest, ZoomPercentAndZoomTakeAndReportTheirValues) {
  auto percent = Command(Id::ZoomPercent);
  // One command counts in percent and the other in factors, so 150 and 1.5 are the same zoom. Each
  // has to report in the unit it accepts, or a box would show a different number from the one
  // typed.
  RunWithValue<float>(*percent, 150.0f);
  EXPECT_FLOAT_EQ(Zoom(), 1.5f);
  EXPECT_FLOAT_EQ(ValueOf<float>(*Command(Id::ZoomPercent)), 150.0f);
  auto zoom = Command(Id::Zoom);
  RunWithValue<float>(*zoom, 0.5f);
  EXPECT_FLOAT_EQ(Zoom(), 0.5f);
  EXPECT_FLOAT_EQ(ValueOf<float>(*Command(Id::Zoom)), 0.5f);
}

TEST_F(TdxViewCommandsTest, ZoomFollowsItsCapabilityAlsoOnAReadOnlyControl) {
  Control->SetReadOnly(true);
  // Zooming changes the view and not the document, so read-only does not disable it; only its own
  // capability does, and Hidden removes the command from sight as well.
  EXPECT_TRUE(State(Id::ZoomIn)->Enabled());
  Control->Options()->Behavior()->SetZooming(TdxDocumentCapability::Hidden);
  const IdxCommandUIStatePtr state = State(Id::ZoomIn);
  EXPECT_FALSE(state->Enabled());
  EXPECT_FALSE(state->Visible());
}

TEST_F(TdxViewCommandsTest, SwitchingTheViewChecksItsCommand) {
  const struct {
    Id Command;
    TdxRichEditViewType Type;
  } cases[] = {{Id::SwitchToDraftView, TdxRichEditViewType::Draft},
               {Id::SwitchToSimpleView, TdxRichEditViewType::Simple},
               {Id::SwitchToPrintLayoutView, TdxRichEditViewType::PrintLayout}};
  for (const auto& c : cases) {
    Run(c.Command);
    EXPECT_EQ(Control->ActiveViewType(), c.Type);
    // All three commands are asked after each switch, so a command that stays checked when its
    // view is left fails as surely as one that is not checked on arrival.
    for (const auto& other : cases) EXPECT_EQ(State(other.Command)->Checked(), other.Type == c.Type);
  }
}

TEST_F(TdxViewCommandsTest, TheHorizontalRulerTogglesBetweenHiddenAndAutoInPrintLayout) {
  TdxRulerOptions& ruler = *Control->Options()->HorizontalRuler();
  ASSERT_EQ(ruler.Visibility(), TdxRichEditRulerVisibility::Auto);
  EXPECT_TRUE(State(Id::ToggleShowHorizontalRuler)->Checked());
  Run(Id::ToggleShowHorizontalRuler);
  EXPECT_EQ(ruler.Visibility(), TdxRichEditRulerVisibility::Hidden);
  EXPECT_FALSE(State(Id::ToggleShowHorizontalRuler)->Checked());
  Run(Id::ToggleShowHorizontalRuler);
  // Switching on goes back to Auto and not to a fixed visible setting, so the view keeps its say
  // in whether the ruler is shown. In print layout Auto counts as shown, which is why the command
  // reads checked.
  EXPECT_EQ(ruler.Visibility(), TdxRichEditRulerVisibility::Auto);
  EXPECT_TRUE(State(Id::ToggleShowHorizontalRuler)->Checked());
}

TEST_F(TdxViewCommandsTest, RulersAreEnabledOnlyWhereTheViewShowsThem) {
  const struct {
    TdxRichEditViewType View;
    bool Horizontal;
    bool Vertical;
  } cases[] = {{TdxRichEditViewType::PrintLayout, true, true},
               {TdxRichEditViewType::Draft, true, false},
               {TdxRichEditViewType::Simple, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.View));
    Control->SetActiveViewType(c.View);
    EXPECT_EQ(State(Id::ToggleShowHorizontalRuler)->Enabled(), c.Horizontal);
    EXPECT_EQ(State(Id::ToggleShowVerticalRuler)->Enabled(), c.Vertical);
    // The vertical ruler's option is not touched in this test, so the check mark follows the view
    // alone: outside print layout the command is both disabled and unchecked.
    EXPECT_EQ(State(Id::ToggleShowVerticalRuler)->Checked(), c.Vertical);
  }
}

// Headers and footers

const Id HeaderFooterCommands[] = {Id::EditPageHeader,           Id::EditPageFooter,
                                   Id::ClosePageHeaderFooter,    Id::GoToPageHeader,
                                   Id::GoToPageFooter,           Id::ToggleHeaderFooterLinkToPrevious,
                                   Id::ToggleDifferentFirstPage, Id::ToggleDifferentOddAndEvenPages,
                                   Id::GoToPreviousHeaderFooter, Id::GoToNextHeaderFooter};

TEST_F(TdxViewCommandsTest, EditHeaderOnAFirstPageWithoutItsHeaderCreatesAFirstHeaderAndActivatesIt) {
  Control->SetRtfText(u"{\\rtf1\\titlepg body text\\par}");
  Show();
  TdxSection& section = *Model.GetSection(0);
  ASSERT_TRUE(section.GeneralSettings()->DifferentFirstPage());
  ASSERT_EQ(section.Headers()->GetObject(TdxRichEditHeaderFooterType::First), nullptr);
  // Loading the text may leave steps in the history, so it is emptied here for the index check
  // below to count the creation of the header alone.
  Model.History()->Clear();
  Run(Id::EditPageHeader);
  TdxSectionHeader* header = section.Headers()->GetObject(TdxRichEditHeaderFooterType::First);
  ASSERT_NE(header, nullptr);
  // Only the header for the page in view may be created. An odd header made along the way would
  // appear on the later pages without being asked for.
  EXPECT_EQ(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd), nullptr);
  EXPECT_EQ(Model.ActivePieceTable(), header->PieceTable());
  EXPECT_EQ(Model.History()->CurrentIndex(), 0) << "one undo step";
  // A second time in the header does nothing (it needs the body); Close leaves it.
  EXPECT_FALSE(State(Id::EditPageHeader)->Enabled());
  EXPECT_TRUE(State(Id::ClosePageHeaderFooter)->Enabled());
  Run(Id::ClosePageHeaderFooter);
  EXPECT_EQ(Model.ActivePieceTable(), Model.MainPieceTable());
  // With the header present, Edit Header activates it without creating another.
  Model.History()->Clear();
  Run(Id::EditPageHeader);
  EXPECT_EQ(Model.ActivePieceTable(), header->PieceTable());
  EXPECT_FALSE(Model.History()->CanUndo());
}

TEST_F(TdxViewCommandsTest, GoToFooterFromAHeaderCreatesTheFooterOfItsType) {
  Control->SetRtfText(u"{\\rtf1 body text\\par}");
  Show();
  Run(Id::EditPageHeader);
  TdxSection& section = *Model.GetSection(0);
  ASSERT_NE(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd), nullptr);
  EXPECT_FALSE(State(Id::GoToPageHeader)->Enabled());
  ASSERT_TRUE(State(Id::GoToPageFooter)->Enabled());
  // The section has no separate first page, so the header being edited is the odd one, and the
  // missing footer has to be created with that same type.
  Run(Id::GoToPageFooter);
  TdxSectionFooter* footer = section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(Model.ActivePieceTable(), footer->PieceTable());
}

TEST_F(TdxViewCommandsTest, LinkToPreviousIsDisabledInTheFirstSectionAndSharesThePreviousHeaderLater) {
  Control->SetRtfText(
      u"{\\rtf1{\\header first head\\par}first\\par\\sect{\\header second head\\par}second\\par}");
  ASSERT_EQ(Model.Sections()->Count(), 2);
  Show();
  TdxSection& second = *Model.GetSection(1);
  TdxSectionHeader* firstHeader = Model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(firstHeader, nullptr);
  ASSERT_FALSE(second.Headers()->IsLinkedToPrevious(TdxRichEditHeaderFooterType::Odd));
  Run(Id::EditPageHeader);
  ASSERT_EQ(Model.ActivePieceTable(), firstHeader->PieceTable());
  EXPECT_FALSE(State(Id::ToggleHeaderFooterLinkToPrevious)->Enabled());
  Run(Id::ClosePageHeaderFooter);

  // The selection is set in the body, which closing the header has just made active again; its
  // positions would mean something else while a header was being edited.
  Selection().SetStart(Main().DocumentEndLogPosition());
  Selection().SetEnd(Main().DocumentEndLogPosition());
  // The view follows the caret to the second section's page, as the program's does.
  Show();
  Control->BeginDocumentRendering();
  Control->ActiveView()->ScrollToPage(1);
  Control->EndDocumentRendering();
  Run(Id::EditPageHeader);
  ASSERT_EQ(Model.ActivePieceTable(),
            second.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  const IdxCommandUIStatePtr state = State(Id::ToggleHeaderFooterLinkToPrevious);
  EXPECT_TRUE(state->Enabled());
  EXPECT_FALSE(state->Checked());
  Model.History()->Clear();
  Run(Id::ToggleHeaderFooterLinkToPrevious);
  // The pointers themselves are compared: linking makes the second section use the first one's
  // header object and not a copy, so an edit in either section shows in both. The caret must move
  // to the shared header, because the one it stood in is no longer used.
  EXPECT_EQ(second.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd), firstHeader);
  EXPECT_EQ(Model.ActivePieceTable(), firstHeader->PieceTable());
  EXPECT_EQ(Model.History()->CurrentIndex(), 0) << "one undo step";
}

TEST_F(TdxViewCommandsTest, ShowNextFromTheFirstPageHeaderMakesTheOddHeaderOfTheNextPage) {
  // Pages of one section with a first-page header, which Edit Header makes.
  String text;
  // The lines are there to fill more than one page of the small size set in SetUp(); with a single
  // page there would be no next header to go to.
  for (int32_t i = 0; i < 200; ++i) text += u"line\n";
  Main().InsertPlainText(0, text);
  PlainParagraphs();
  Model.GetSection(0)->GeneralSettings()->SetDifferentFirstPage(true);
  Show();
  // Layout goes on in the background after the view is shown, so the page count is reliable only
  // once it has finished.
  Control->Formatter()->WaitForPrimaryLayoutComplete();
  ASSERT_GT(Control->ActiveView()->DocumentLayout()->Pages().Count(), 1);
  TdxSection& section = *Model.GetSection(0);
  Selection().SetStart(0);
  Selection().SetEnd(0);
  ASSERT_TRUE(State(Id::EditPageHeader)->Enabled());
  Run(Id::EditPageHeader);
  TdxSectionHeader* first = section.Headers()->GetObject(TdxRichEditHeaderFooterType::First);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd), nullptr);
  ASSERT_EQ(Model.ActivePieceTable(), first->PieceTable());
  Show();

  // Nothing before the first section's first page.
  Model.History()->Clear();
  Run(Id::GoToPreviousHeaderFooter);
  EXPECT_EQ(Model.ActivePieceTable(), first->PieceTable());
  EXPECT_FALSE(Model.History()->CanUndo());

  // The next page of the section is not its first one, so it shows an odd header. None exists yet,
  // and moving there has to create it within one undo step.
  Run(Id::GoToNextHeaderFooter);
  TdxSectionHeader* odd = section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(Model.ActivePieceTable(), odd->PieceTable());
  EXPECT_EQ(Model.History()->CurrentIndex(), 0) << "one undo step";

  // The last header of the last section has nothing after it.
  Model.History()->Clear();
  Show();
  // The remaining pages of the section show this same odd header, so going through them leads to
  // no other part and nothing is created.
  Run(Id::GoToNextHeaderFooter);
  EXPECT_EQ(Model.ActivePieceTable(), odd->PieceTable());
  EXPECT_FALSE(Model.History()->CanUndo());
}

// The caret on the first page, the view scrolled to a later one: Edit Header (or Footer) opens the
// part of the page in view, the odd pages' one rather than the first page's, and the view stays
// on that page instead of jumping back to the caret; with the caret's page in view, it opens there.
TEST_F(TdxViewCommandsTest, EditHeaderOrFooterOpensThePartOfThePageInView) {
  struct TCase {
    const char* Name;
    Id Command;
    bool Header;
    int32_t ScrolledTo;  // -1: not scrolled, the caret's page in view
    TdxRichEditHeaderFooterType Opened;
  };
  using T = TdxRichEditHeaderFooterType;
  const TCase cases[] = {
      {"header of the fourth page", Id::EditPageHeader, true, 3, T::Odd},
      {"footer of the fourth page", Id::EditPageFooter, false, 3, T::Odd},
      {"header of the caret's page", Id::EditPageHeader, true, -1, T::First},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    String rtf = u"{\\rtf1\\titlepg ";
    // Six page breaks make seven pages, numbered 0 to 6, so index 3 in the table is the fourth
    // page and has others on both sides of it.
    for (int32_t page = 0; page < 6; ++page) rtf += u"body\\page ";
    Control->SetRtfText(rtf + u"end\\par}");
    Show();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    Selection().SetStart(0);
    Selection().SetEnd(0);
    Show();
    if (c.ScrolledTo >= 0) {
      Control->BeginDocumentRendering();
      Control->ActiveView()->ScrollToPage(c.ScrolledTo);
      Control->EndDocumentRendering();
    }
    Show();
    // Remembers the first page on screen before the command runs, to be compared with the one
    // shown after it; the caret, still on page 0, would otherwise pull the view back.
    const int32_t shownBefore = Control->ActiveView()->PageViewInfos().First()->Index();
    Run(c.Command);
    TdxSection& section = *Model.GetSection(0);
    // Headers and footers are different types, so one arm of the choice is cast to their common
    // base for the rest of the test to treat both alike.
    TdxSectionHeadersFootersBase& parts =
        c.Header ? static_cast<TdxSectionHeadersFootersBase&>(*section.Headers()) : *section.Footers();
    ASSERT_NE(parts.GetObjectCore(c.Opened), nullptr);
    EXPECT_EQ(Model.ActivePieceTable(), parts.GetObjectCore(c.Opened)->PieceTable());
    // The part of the other type must remain missing. Opening the first page's header for a later
    // page, or the reverse, would leave a part that the user did not ask for.
    const T other = c.Opened == T::First ? T::Odd : T::First;
    EXPECT_EQ(parts.GetObjectCore(other), nullptr) << "a part of another page was made";
    Show();
    Control->BeginDocumentRendering();
    // The caret's layout position is brought up to date within a rendering pass, down to the
    // character. Without a visible page for it the page becomes -1, which fails the comparison
    // below.
    TdxCaretPosition* caret = Control->ActiveView()->CaretPosition();
    caret->Update(TdxLayoutDetailsLevel::Character);
    const TdxPageViewInfo* shown = caret->PageViewInfo();
    const int32_t page = shown && shown->Page() ? shown->Page()->PageIndex() : -1;
    const int32_t shownAfter = Control->ActiveView()->PageViewInfos().First()->Index();
    Control->EndDocumentRendering();
    // For the case that is not scrolled, the larger of -1 and 0 gives 0, the page the caret is on.
    EXPECT_EQ(page, std::max(c.ScrolledTo, 0)) << "the caret is in the part of the page in view";
    EXPECT_EQ(shownAfter, shownBefore) << "the view jumped";
  }
}

TEST_F(TdxViewCommandsTest, EveryHeaderFooterCommandIsDisabledInTheDraftAndSimpleViews) {
  Control->SetRtfText(u"{\\rtf1{\\header head\\par}body\\par}");
  Show();
  // Shows that the document and the print layout view allow the command, so that the refusals in
  // the loop can come only from the change of view.
  EXPECT_TRUE(State(Id::EditPageHeader)->Enabled());
  for (const TdxRichEditViewType view : {TdxRichEditViewType::Draft, TdxRichEditViewType::Simple}) {
    Control->SetActiveViewType(view);
    Show();
    for (const Id id : HeaderFooterCommands)
      EXPECT_FALSE(State(id)->Enabled()) << static_cast<int>(view) << " " << static_cast<int>(id);
  }
}

TEST_F(TdxViewCommandsTest, HeaderFooterCommandsFollowTheirCapability) {
  Control->SetRtfText(u"{\\rtf1 body\\par}");
  Show();
  Control->Options()->DocumentCapabilities()->SetHeadersFooters(TdxDocumentCapability::Hidden);
  const IdxCommandUIStatePtr state = State(Id::EditPageHeader);
  EXPECT_FALSE(state->Enabled());
  EXPECT_FALSE(state->Visible());
}

TEST_F(TdxViewCommandsTest, DifferentFirstPageWhileEditingTheOddHeaderSwitchesToAnEmptyFirstHeader) {
  Control->SetRtfText(u"{\\rtf1{\\header odd head\\par}body\\par}");
  Show();
  Run(Id::EditPageHeader);
  TdxSection& section = *Model.GetSection(0);
  TdxSectionHeader* odd = section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  ASSERT_EQ(Model.ActivePieceTable(), odd->PieceTable());
  EXPECT_FALSE(State(Id::ToggleDifferentFirstPage)->Checked());
  // The page being edited is the section's first, and from now on it shows the first-page header.
  // The caret has to follow to that new, empty header, because the odd one is no longer shown on
  // this page.
  Run(Id::ToggleDifferentFirstPage);
  EXPECT_TRUE(section.GeneralSettings()->DifferentFirstPage());
  TdxSectionHeader* first = section.Headers()->GetObject(TdxRichEditHeaderFooterType::First);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Model.ActivePieceTable(), first->PieceTable());
  EXPECT_TRUE(first->PieceTable()->IsEmpty());
}

TEST_F(TdxViewCommandsTest, MakeNearestActivatesTheHeaderOnTheCaretsPageOrTheNearestPageShowingIt) {
  Control->SetRtfText(
      u"{\\rtf1{\\header first head\\par}first\\par\\sect{\\header second head\\par}second\\par}");
  Show();
  Control->Formatter()->WaitForPrimaryLayoutComplete();
  TdxSectionHeader* first = Model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  TdxSectionHeader* second = Model.GetSection(1)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  struct TdxCase {
    const char* Name;
    bool CaretAtEnd;
    TdxSectionHeader* Target;
    TdxSection* Section;
  };
  const TdxCase cases[] = {{"on the caret's page", false, first, Model.GetSection(0)},
                           {"a page after the caret's", false, second, Model.GetSection(1)},
                           {"a page before the caret's", true, first, Model.GetSection(0)}};
  for (const TdxCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The previous case left a header active, so the body is made active first; the caret
    // positions below are meant for the body.
    Model.SetActivePieceTable(&Main());
    const int32_t caret = c.CaretAtEnd ? Main().DocumentEndLogPosition() : 0;
    Selection().SetStart(caret);
    Selection().SetEnd(caret);
    Show();
    TdxMakeNearestHeaderActiveCommand command(&Window, c.Target);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    ASSERT_TRUE(state->Enabled());
    command.Execute();
    EXPECT_EQ(Model.ActivePieceTable(), c.Target->PieceTable());
    // The section is checked besides the story, since a header can be shared by linked sections
    // and its piece table alone does not tell which section is being edited.
    EXPECT_EQ(Model.GetActiveSection(), c.Section);
  }
}

TEST_F(TdxViewCommandsTest, MakeNearestDoesNothingForAHeaderNoPageShowsAndOutsidePrintLayout) {
  Control->SetRtfText(u"{\\rtf1{\\header head\\par}body\\par}");
  Show();
  TdxSection& section = *Model.GetSection(0);
  // A first-page header of a section that does not show one on its first page.
  TdxSectionHeader* unused = static_cast<TdxSectionHeader*>(
      InsertHeaderFooterInSection(section, true, TdxRichEditHeaderFooterType::First));
  Show();
  TdxMakeNearestHeaderActiveCommand command(&Window, unused);
  // The header exists in the section, but its separate first page is not switched on, so the
  // search finds no page that shows it and the body stays active.
  command.Execute();
  EXPECT_EQ(Model.ActivePieceTable(), &Main());
  Control->SetActiveViewType(TdxRichEditViewType::Draft);
  TdxMakeNearestHeaderActiveCommand draft(&Window,
                                          section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd));
  const IdxCommandUIStatePtr state = draft.CreateDefaultCommandUIState();
  draft.UpdateUIState(*state);
  // This time the header is one that the page does show, so the command can be disabled only
  // because of the draft view.
  EXPECT_FALSE(state->Enabled());
}

TEST_F(TdxViewCommandsTest, ALinkToABookmarkInAHeaderActivatesTheHeaderAndSelectsIt) {
  Control->SetRtfText(
      u"{\\rtf1{\\header head {\\*\\bkmkstart top}mark{\\*\\bkmkend top}\\par}body link\\par}");
  Show();
  TdxSectionHeader* header = Model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  auto* headerTable = static_cast<TdxPieceTable*>(header->PieceTable());
  ASSERT_EQ(headerTable->Bookmarks()->Count(), 1);
  TdxHyperlinkInfo info;
  // The bookmark is named "top" in the text and "TOP" in the link, so names have to be matched
  // without regard to case, and in the headers as well as in the body.
  info.SetAnchor(u"TOP");
  // "body " takes positions 0 to 4, so the link covers the four characters from 5 on.
  Main().CreateHyperlinkField(5, 4, info, false);
  Show();
  TdxFollowHyperlinkCommand command(&Window);
  command.SetField(Main().Fields()[0]);
  command.Execute();
  EXPECT_EQ(Model.ActivePieceTable(), headerTable);
  // The position is read in the header's own text. Position and length together pin the selection
  // to the bookmarked word and not just to some place in the header.
  EXPECT_EQ(headerTable->GetPlainText(Selection().NormalizedStart(), 4), u"mark");
  EXPECT_EQ(Selection().Length(), 4);
}

// The view shows the link on the last of several pages, the caret stands on the first: the
// header's bookmark is selected in the header of the caret's page, which is brought on screen.
TEST_F(TdxViewCommandsTest, ABookmarkInAHeaderIsScrolledIntoView) {
  String rtf = u"{\\rtf1{\\header head {\\*\\bkmkstart top}mark{\\*\\bkmkend top}\\par}";
  for (int32_t page = 0; page < 6; ++page) rtf += u"body\\page ";
  Control->SetRtfText(rtf + u"link\\par}");
  Show();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  ASSERT_EQ(Control->ActiveView()->DocumentLayout()->Pages().Count(), 7);
  // The word "link" is the last text of the document and four characters long, so it begins four
  // positions before the end.
  const int32_t link = Main().DocumentEndLogPosition() - 4;
  TdxHyperlinkInfo info;
  info.SetAnchor(u"top");
  Main().CreateHyperlinkField(link, 4, info, false);
  // Making the field changes the text after the first layout was finished, so the layout has to
  // complete again before the view can be scrolled to the last page.
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  Control->BeginDocumentRendering();
  // Page 6 is the last of the seven. The caret has not been moved from the first page, so the page
  // in view and the caret's page differ when the link is followed.
  Control->ActiveView()->ScrollToPage(6);
  Control->EndDocumentRendering();
  Show();
  TdxFollowHyperlinkCommand command(&Window);
  command.SetField(Main().Fields()[0]);
  command.Execute();
  ASSERT_TRUE(Model.ActivePieceTable()->ContentType()->IsHeaderFooter());
  EXPECT_EQ(Selection().Length(), 4);
  Show();
  Control->BeginDocumentRendering();
  TdxCaretPosition* caret = Control->ActiveView()->CaretPosition();
  caret->Update(TdxLayoutDetailsLevel::Character);
  const TdxPageViewInfo* shown = caret->PageViewInfo();
  // The header repeats on all seven pages, so the page decides which copy was chosen. A caret
  // without a page in view gives -1, and the last page would give 6; only 0 shows that the view
  // was brought back to the caret's page.
  const int32_t page = shown && shown->Page() ? shown->Page()->PageIndex() : -1;
  Control->EndDocumentRendering();
  EXPECT_EQ(page, 0) << "the caret's page is on screen";
}

}  // namespace
