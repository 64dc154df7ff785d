/*
 * Drives the character formatting commands through a test control and reads back run formatting,
 * button states, undo history and saved markup. The first fixture loads RTF, selects a range and
 * runs commands by identifier. The second puts a laid-out view behind a caret and builds its
 * commands directly on a window double, because formatting set at a bare caret must be remembered
 * until text is typed. Positions count from zero, with a paragraph mark taking one, so the checks
 * depend on the exact text loaded. In many tests a check made before the command proves that the
 * starting state is really there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Stream.h"
#include "platform/zip/Zip.h"
#include "richedit/commands/CharacterFormattingCommands.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/formats/PlainText.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableConditionalStyle.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/CaretPosition.h"

namespace {

using Id = TdxRichEditCommandId;

// Each helper here that needs a command builds a fresh one, so a shown state or value belongs to
// the selection at the moment of the call. The tests therefore select first and ask afterwards.
class TdxCharacterFormattingCommandsTest : public TdxCommandsTest {
 protected:
  // Runs the command the main table gives a character key with modifiers.
  void PressCharacter(Char AChar, TShiftState AShift) {
    // The modifiers must match exactly and the first matching row wins. With no such row nothing
    // runs and the test is marked as failed, so a lost shortcut can't pass unnoticed.
    for (const TdxKeyboardTableRow& row :
         TdxControlCommandRegistry::KeyboardTable(TdxKeyboardTableKind::Main))
      if (row.ByChar && row.Character == AChar && row.Shift == AShift) {
        Run(row.Class.Id);
        return;
      }
    ADD_FAILURE() << "no shortcut for character " << static_cast<int>(AChar);
  }
  // Finds the run that covers one position and returns its merged formatting, in which styles and
  // direct formatting are already combined. The result is a reference, so callers read it at once
  // and call again after the next command.
  const TdxCharacterFormattingInfo& At(int32_t ALogPosition) {
    const std::unique_ptr<TdxRunInfo> info = Body().FindRunInfo(ALogPosition, 1);
    return Body().Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting();
  }
  // Sizes are held in half points, so a stored 23 reads as 11.5.
  double PointsAt(int32_t ALogPosition) { return At(ALogPosition).DoubleFontSize() / 2.0; }
  // Only updates the state and never executes, so asking whether a button is down leaves the
  // document as it is.
  bool Checked(TdxRichEditCommandId AId) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state->Checked();
  }
  // The value a value command shows for the selection.
  template <typename T>
  T ShownValue(TdxRichEditCommandId AId) {
    // The cast is to a reference, so a state that holds another value type throws std::bad_cast
    // and fails the test instead of yielding a wrong value.
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return dynamic_cast<IdxValueBasedCommandUIState<T>&>(*state).Value();
  }
  // Executes a command as if a value had been picked in the user interface. The value is set after
  // UpdateUIState because that call fills in the selection's current value, which would otherwise
  // replace the one to apply.
  template <typename T>
  void RunWithValue(TdxRichEditCommandId AId, const T& AValue) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    dynamic_cast<IdxValueBasedCommandUIState<T>&>(*state).SetValue(AValue);
    command->ForceExecute(*state);
  }
};

// In the loaded text "plain styled rich tail", "styled" covers 6 to 11, "rich" 13 to 16 and "tail"
// starts at 18. The selection 6 to 17 therefore takes both formatted words and stops before the
// blank that precedes "tail".
TEST_F(TdxCharacterFormattingCommandsTest, ClearFormattingAndCtrlSpaceLeaveTheParagraphsStyleAlone) {
  // A heading whose words carry a character style and direct formatting; "tail" keeps its own.
  const String rtf =
      u"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32 heading 1;}{\\*\\cs2\\i\\ul Emph;}}"
      u"\\pard\\s1\\qc plain {\\cs2\\i\\ul styled} {\\i\\strike\\fs40 rich} {\\fs16 tail}\\par}";
  // The inner lambda is called on the spot to build the shift state, and key code 32 then goes
  // through the keyboard path instead of the command identifier.
  const auto press = [this] {
    Press(32, [] {
      TShiftState ctrl;
      ctrl.Include(TShiftStateItem::ssCtrl);
      return ctrl;
    }());
  };
  // Both ways of clearing start from a newly loaded document and face the same checks, so the
  // shortcut can't drift away from the command.
  for (const auto& run :
       {std::function<void()>([this] { Run(Id::ClearFormatting); }), std::function<void()>(press)}) {
    Control->SetRtfText(rtf);
    // Loading must not count as an undo step here: with an empty history, index 0 below means
    // exactly one step was added.
    Model().History()->Clear();
    // Proves that the words were italic at the start. If the RTF lost its formatting on loading,
    // the checks for cleared italics would pass without testing anything.
    ASSERT_TRUE(At(6).FontItalic());
    Select(6, 17);
    EXPECT_TRUE(Enabled(Id::ClearFormatting)) << "off with a selection";
    const std::string before = CanonicalDocumentDump(*Control);
    run();
    // These are the first and last letters of "styled" and of "rich", so a clearing that stops
    // short at either end of a run is noticed.
    for (const int32_t at : {6, 11, 13, 16}) {
      SCOPED_TRACE(at);
      // What the paragraph's style gives: bold at 16 pt, nothing of the words' own.
      EXPECT_TRUE(At(at).FontBold());
      EXPECT_EQ(At(at).DoubleFontSize(), 32);
      EXPECT_FALSE(At(at).FontItalic());
      EXPECT_EQ(At(at).FontUnderlineType(), TdxRichEditUnderlineType::None);
      EXPECT_EQ(At(at).FontStrikeoutType(), TdxRichEditStrikeoutType::None);
      const std::unique_ptr<TdxRunInfo> info = Body().FindRunInfo(at, 1);
      // Plain looks alone are not enough: the run must also have left the Emph style, or a later
      // change to that style would show on these words again.
      EXPECT_EQ(Body().Runs()->GetItem(info->Start().RunIndex())->CharacterStyleIndex(), 0);
    }
    EXPECT_EQ(At(18).DoubleFontSize(), 16) << "past the selection";
    // Clearing characters must not touch the paragraph, so both its style and the centring set
    // directly by \qc have to survive.
    EXPECT_EQ(Body().Paragraphs()->GetItem(0)->ParagraphStyle()->StyleName(), u"heading 1");
    EXPECT_EQ(Body().Paragraphs()->GetItem(0)->Alignment(), TdxRichEditParagraphAlignment::Center);
    EXPECT_EQ(Model().History()->CurrentIndex(), 0);
    Model().History()->Undo();
    // Comparing whole dumps shows that the single undo brings back the character style and the
    // direct formatting together.
    EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  }
}

// Covers two kinds of step: Increase and Decrease move along a list of predefined sizes, while
// Increment and Decrement move by half a point.
TEST_F(TdxCharacterFormattingCommandsTest, SizeStepsFollowThePredefinedSizesAndClamp) {
  // The starting size is in half points, as \fs takes it, while the expected size is in points.
  struct Case {
    Id Command;
    int32_t HalfPoints;
    double Expected;
  };
  // A size between two list entries goes to the neighbour in the direction asked: 26 half points
  // is 13 pt, which grows to 14 and shrinks to 12. Above 72 pt the steps go by tens, so 72 grows
  // to 80 and 95 shrinks to 90, while 75 falls back to 72. Below 8 pt they go by one, so 5 grows
  // to 6. The ends hold: 1 pt does not shrink and 1638 pt does not grow.
  const Case cases[] = {
      {Id::IncreaseFontSize, 16, 9},       {Id::IncreaseFontSize, 24, 14},    {Id::IncreaseFontSize, 26, 14},
      {Id::IncreaseFontSize, 56, 36},      {Id::IncreaseFontSize, 144, 80},   {Id::IncreaseFontSize, 160, 90},
      {Id::IncreaseFontSize, 10, 6},       {Id::IncreaseFontSize, 17, 9},     {Id::DecreaseFontSize, 18, 8},
      {Id::DecreaseFontSize, 16, 7},       {Id::DecreaseFontSize, 28, 12},    {Id::DecreaseFontSize, 26, 12},
      {Id::DecreaseFontSize, 150, 72},     {Id::DecreaseFontSize, 160, 72},   {Id::DecreaseFontSize, 180, 80},
      {Id::DecreaseFontSize, 190, 90},     {Id::DecreaseFontSize, 2, 1},      {Id::IncrementFontSize, 23, 12},
      {Id::IncrementFontSize, 3276, 1638}, {Id::DecrementFontSize, 24, 11.5}, {Id::DecrementFontSize, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Command)) + " from " + std::to_string(c.HalfPoints));
    Control->SetRtfText(u"{\\rtf1\\fs" + platform::IntToStr(c.HalfPoints) + u" abc\\par}");
    Select(0, 3);
    Run(c.Command);
    // Exact comparison of doubles works because halves have an exact binary form. The first and
    // the last letter are both read, so the whole selection must have changed.
    EXPECT_EQ(PointsAt(0), c.Expected);
    EXPECT_EQ(PointsAt(2), c.Expected);
  }
}

TEST_F(TdxCharacterFormattingCommandsTest, FontSizeValueIsValidatedAndTheMixedMarkGivesOnePoint) {
  Control->SetRtfText(u"{\\rtf1\\fs24 ab{\\fs40 cd}\\par}");
  Select(0, 4);
  // Here -1 is not a size but the mark for a selection with several sizes.
  EXPECT_EQ(ShownValue<float>(Id::ChangeFontSize), -1.0f) << "mixed sizes show blank";
  Select(0, 2);
  EXPECT_EQ(ShownValue<float>(Id::ChangeFontSize), 12.0f);
  Select(0, 4);
  // The mark handed back as a value is treated like any number below the range and raised to the
  // smallest size, 1 pt, on both runs.
  RunWithValue<float>(Id::ChangeFontSize, -1.0f);
  EXPECT_EQ(PointsAt(0), 1);
  EXPECT_EQ(PointsAt(3), 1);
  // 10.3 pt is 20.6 half points, which rounds to 21 and so reads as 10.5 pt.
  RunWithValue<float>(Id::ChangeFontSize, 10.3f);
  EXPECT_EQ(PointsAt(0), 10.5) << "rounded to half points";
  // A value above the range is cut to 1638 pt, the same upper end at which the size steps stop.
  RunWithValue<float>(Id::ChangeFontSize, 5000.0f);
  EXPECT_EQ(PointsAt(0), 1638);
}

TEST_F(TdxCharacterFormattingCommandsTest,
       AValueCommandWithAPlainStateRaisesTheInternalErrorAndChangesNothing) {
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  Select(0, 3);
  // These four commands take what they apply from the state, so a state without a value gives them
  // nothing to work with.
  for (const Id id :
       {Id::ChangeFontSize, Id::ChangeFontName, Id::ChangeFontForeColor, Id::ChangeFontBackColor}) {
    SCOPED_TRACE(static_cast<int>(id));
    auto command = Command(id);
    TdxDefaultCommandUIState plain;
    EXPECT_THROW(command->ForceExecute(plain), EdxRichEditException);
    // The exception has to come before any change is recorded. The history isn't cleared in this
    // test, so the check also relies on loading the RTF leaving nothing to undo.
    EXPECT_FALSE(Model().History()->CanUndo());
  }
}

TEST_F(TdxCharacterFormattingCommandsTest, BoldWithTheCaretInsideAWordBoldsTheWholeWord) {
  Control->SetRtfText(u"{\\rtf1 one two three\\par}");
  // Equal start and end make a bare caret. Position 5 is inside "two", which covers 4 to 6, and
  // the blank at 7 is formatted with it.
  Select(5, 5);
  Run(Id::ToggleFontBold);
  // The word as the word iterator takes it: with the space that ends it.
  for (int32_t i = 0; i < 13; ++i) EXPECT_EQ(At(i).FontBold(), i >= 4 && i < 8) << i;
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
  // At a word's start nothing is widened: without a caret formatting, nothing changes.
  Model().History()->Clear();
  // Position 8 is the "t" of "three", the edge of a word and not its inside.
  Select(8, 8);
  Run(Id::ToggleFontBold);
  EXPECT_FALSE(At(8).FontBold());
}

TEST_F(TdxCharacterFormattingCommandsTest, TogglesAreCheckedOnlyWhenEveryRunHasTheValue) {
  Control->SetRtfText(u"{\\rtf1 ab{\\b cd}\\par}");
  Select(0, 4);
  EXPECT_FALSE(Checked(Id::ToggleFontBold));
  // A partly bold selection counts as not bold, so the first run makes all four letters bold
  // instead of swapping each run. Only the second run takes bold away.
  Run(Id::ToggleFontBold);
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(At(i).FontBold()) << i;
  EXPECT_TRUE(Checked(Id::ToggleFontBold));
  Run(Id::ToggleFontBold);
  for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(At(i).FontBold()) << i;

  // Pairs each toggle with the RTF control word that switches its formatting on, so the button can
  // be checked against loaded text before the command has run at all.
  struct Case {
    Id Command;
    const char16_t* Rtf;
  };
  const Case cases[] = {{Id::ToggleFontItalic, u"\\i"},
                        {Id::ToggleFontUnderline, u"\\ul"},
                        {Id::ToggleFontDoubleUnderline, u"\\uldb"},
                        {Id::ToggleFontStrikeout, u"\\strike"},
                        {Id::ToggleFontDoubleStrikeout, u"\\striked1"},
                        {Id::ToggleFontSuperscript, u"\\super"},
                        {Id::ToggleFontSubscript, u"\\sub"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Command));
    // The blank before "ab" ends the control word and is not text, so the selection 0 to 2 holds
    // exactly the two letters.
    Control->SetRtfText(String(u"{\\rtf1{") + c.Rtf + u" ab}\\par}");
    Select(0, 2);
    EXPECT_TRUE(Checked(c.Command));
    const std::string before = CanonicalDocumentDump(*Control);
    Run(c.Command);
    EXPECT_FALSE(Checked(c.Command));
    // The button state alone could flip without effect, so the document's dump must differ as
    // well.
    EXPECT_NE(CanonicalDocumentDump(*Control), before);
    Run(c.Command);
    EXPECT_TRUE(Checked(c.Command));
  }
}

// The text is "ab cd ef" with bold at 0 to 1 and 6 to 7. The regular "cd" lies between the
// selected items and must neither affect the button nor be changed.
TEST_F(TdxCharacterFormattingCommandsTest, MultiSelectionIsCheckedOnlyWhenEveryItemAgrees) {
  Control->SetRtfText(u"{\\rtf1{\\b ab} cd {\\b ef}\\par}");
  Select(0, 2);
  auto item = std::make_unique<TdxSelectionItem>(&Body());
  item->SetStart(6);
  item->SetEnd(8);
  // The item gets both its ends before it is handed over, because the move leaves the local
  // pointer empty.
  Selection().BeginMultiSelection(std::move(item));
  ASSERT_EQ(Selection().ItemCount(), 2);
  EXPECT_TRUE(Checked(Id::ToggleFontBold));
  Run(Id::ToggleFontBold);
  EXPECT_FALSE(At(0).FontBold());
  EXPECT_FALSE(At(7).FontBold());
  EXPECT_FALSE(At(3).FontBold()) << "between the items nothing changes";
}

TEST_F(TdxCharacterFormattingCommandsTest, FontNameAndColoursShowTheirValues) {
  Control->SetRtfText(
      u"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier "
      u"New;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      u"{\\f0\\highlight1 ab}{\\f1\\highlight2 cd}\\par}");
  Select(0, 2);
  EXPECT_EQ(ShownValue<String>(Id::ChangeFontName), u"Arial");
  Select(0, 4);
  // A name and a colour treat a mixed selection differently: the name goes blank, while the colour
  // below is taken from the first run.
  EXPECT_EQ(ShownValue<String>(Id::ChangeFontName), String()) << "mixed names show empty";
  EXPECT_EQ(ShownValue<TdxAlphaColor>(Id::ChangeFontBackColor), At(0).BackColor())
      << "the first run's colour";
  // This font is not in the document's font table, which lists only Arial and Courier New, so a
  // name from outside it must be accepted too.
  RunWithValue<String>(Id::ChangeFontName, u"Liberation Serif");
  EXPECT_EQ(At(0).FontName(), u"Liberation Serif");
  EXPECT_EQ(At(3).FontName(), u"Liberation Serif");
  RunWithValue<TdxAlphaColor>(Id::ChangeFontForeColor, 0xFF00FF00u);
  // Positions 1 and 2 lie on either side of the border between the two runs, so both runs must
  // have taken the colour.
  EXPECT_EQ(At(1).ForeColor(), 0xFF00FF00u);
  EXPECT_EQ(At(2).ForeColor(), 0xFF00FF00u);
}

TEST_F(TdxCharacterFormattingCommandsTest, CaseCommandsRewriteTextAndDropAllCaps) {
  Control->SetRtfText(u"{\\rtf1 Hello {\\caps wOrld}\\par}");
  Select(0, 11);
  Run(Id::MakeTextUpperCase);
  EXPECT_EQ(Text(), u"HELLO WORLD");
  // The all-caps attribute has to go when the letters themselves are rewritten. If it stayed, the
  // lower-case text made next would still be displayed in capitals.
  EXPECT_FALSE(At(8).AllCaps());
  Run(Id::MakeTextLowerCase);
  EXPECT_EQ(Text(), u"hello world");
  // Only "hello" is selected now, so "world" has to keep its lower case.
  Select(0, 5);
  Run(Id::ToggleTextCase);
  EXPECT_EQ(Text(), u"HELLO world");
  // The caret alone between words: nothing to change.
  Select(5, 5);
  // Clears the steps of the earlier commands, so that CanUndo speaks only for the one that
  // follows.
  Model().History()->Clear();
  Run(Id::MakeTextLowerCase);
  EXPECT_EQ(Text(), u"HELLO world");
  EXPECT_FALSE(Model().History()->CanUndo());
}

TEST_F(TdxCharacterFormattingCommandsTest, ThePlaceholderIsEnabledLikeTheOthersAndDoesNothing) {
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  Select(0, 3);
  EXPECT_TRUE(Enabled(Id::ChangeTextCasePlaceholder));
  // The command runs without error but leaves no undo step, which shows that the document was not
  // edited.
  Run(Id::ChangeTextCasePlaceholder);
  EXPECT_FALSE(Model().History()->CanUndo());
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::ChangeTextCasePlaceholder));
  EXPECT_FALSE(Enabled(Id::ToggleFontBold));
  // Read-only mode is lifted before the capability is switched off, so the last check can fail
  // only because of the capability.
  Control->SetReadOnly(false);
  Model().DocumentCapabilities()->SetCharacterFormatting(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::ToggleFontBold));
}

// The presses build on each other: 12 pt goes to 14 by the predefined list, then to 13.5 by half a
// point. The two results tell the list step and the half-point step apart.
TEST_F(TdxCharacterFormattingCommandsTest, ShortcutsReachTheCommands) {
  Control->SetRtfText(u"{\\rtf1\\fs24 abc\\par}");
  Select(0, 3);
  const TShiftState ctrl{TShiftStateItem::ssCtrl};
  const TShiftState ctrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
  PressCharacter(u'B', ctrl);
  EXPECT_TRUE(At(0).FontBold());
  Press(190, ctrlShift);
  EXPECT_EQ(PointsAt(0), 14);
  Press(219, ctrl);
  EXPECT_EQ(PointsAt(0), 13.5);
}

TEST(TdxChangeFontBackColorByMouseCommand, ShowsTheHighlightStateAndChangesNothing) {
  EXPECT_FALSE(TdxChangeFontBackColorByMouseCommand::IsChangeByMouse());
  // The control is null, so creating the state and executing must both manage without one.
  TdxChangeFontBackColorByMouseCommand command(nullptr);
  const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  // The pointer form of the cast gives null for another value type, which the check reports
  // instead of an exception.
  EXPECT_NE(dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>*>(state.get()), nullptr);
  command.ForceExecute(*state);
}

// Supplies the view type and takes everything else, constructors included, from the page-based
// view.
class TdxCaretFormattingView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// A control with a view, so that the caret has an input position to format.
class TdxCaretFormattingTest : public TdxTwipLayoutFixture {
 protected:
  // The base goes first because the lines after it use its model and fonts. The view gets its
  // bounds last, once the control has been started.
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(1000, 1000);
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 400, 300});
  }
  void TearDown() override { StopFixedWidthControl(Control, Window); }
  // Puts the text straight into the model, not through the caret, then lays it out and only then
  // places the caret. Inserting this way keeps the caret's input formatting out of the
  // preparation.
  void Show(const String& AText, int32_t ACaret) {
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    TdxSelection& selection = *static_cast<TdxSelection*>(Model.Selection());
    selection.SetStart(ACaret);
    selection.SetEnd(ACaret);
  }
  // Reads the merged formatting, so bold that comes only from a table style counts as bold here
  // too.
  bool BoldAt(int32_t ALogPosition) {
    const std::unique_ptr<TdxRunInfo> info = Main().FindRunInfo(ALogPosition, 1);
    return Main().Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting().FontBold();
  }
  // Uses a new command each time. A checked button after Bold thus shows that the caret's
  // formatting is kept outside the command that set it.
  bool BoldChecked() {
    TdxToggleFontBoldCommand command(&Window);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return state->Checked();
  }
  void Bold() { TdxToggleFontBoldCommand(&Window).Execute(); }
  // Inserts at the selection as typing does, so the text takes on the caret's input formatting,
  // unlike the direct insertion in Show.
  void Type(const String& AText) {
    TdxInsertTextCommand command(&Window);
    command.SetText(AText);
    command.Execute();
  }

  // Members are destroyed in reverse order, so Control goes first, then View and Owner, which
  // point at Window, and Window last. Keep this order when adding members.
  TdxRichEditControlDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxCaretFormattingView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxCaretFormattingTest, BoldAtAParagraphsEndFormatsTheMarkAndWhatIsTypedNext) {
  // The text fills 0 to 4, so the caret at 5 stands right before the paragraph mark.
  Show(u"ab cd", 5);
  EXPECT_FALSE(BoldChecked());
  Bold();
  EXPECT_TRUE(BoldAt(5)) << "the paragraph mark";
  EXPECT_FALSE(BoldAt(4));
  EXPECT_TRUE(BoldChecked()) << "the caret's input formatting survived the update";
  Type(u"x");
  EXPECT_EQ(Main().GetPlainText(0, 6), u"ab cdx");
  // Position 5 held the mark before, but now holds the typed "x", with the mark pushed to 6. The
  // same number therefore checks a different character than above.
  EXPECT_TRUE(BoldAt(5));
}

// Text typed into a table of a read document sets no boldness of its own: the table style's
// bold header row shows on it on the screen and in the saved DOCX. Bold turned off by hand there
// stays off.
TEST_F(TdxCaretFormattingTest, TypedTextInABoldHeaderRowOfATableStyleReadsBold) {
  InitializeOpenXmlFormat();
  const std::string rtf = "{\\rtf1 x\\par}";
  platform::MemoryStream in(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  // Loading goes through the RTF reader because the rule under test concerns documents that were
  // read, not ones built in memory.
  LoadDocumentRtfContent(Model, in);
  TdxTable& table = *Main().InsertTable(0, 2, 1, 3000);
  const int32_t index = Model.TableStyles()->Add(std::make_unique<TdxTableStyle>(&Model, u"Header"));
  Model.TableStyles()
      ->GetItem(index)
      ->ConditionalStyleProperties()
      ->GetStyleSafe(TdxRichEditConditionalTableStyleFormattingType::FirstRow)
      ->CharacterProperties()
      ->SetFontBold(true);
  table.SetStyleIndex(index);
  // The style's first-row part takes effect only while the table's look asks for it.
  table.SetTableLook({TdxRichEditTableLookType::ApplyFirstRow});
  Control->SetActiveView(&View);
  Control->BeginDocumentRendering();
  Control->EndDocumentRendering();
  // Looks the position up anew on each call, because typing in one row shifts the rows after it:
  // "Head" in row 0 moves the start of row 1 by four.
  auto cellStart = [&](int32_t ARow) {
    return Main()
        .Paragraphs()
        ->GetItem(table.Rows()->Items(ARow)->Cells()->Items(0)->StartParagraphIndex())
        ->LogPosition();
  };
  auto typeAt = [&](int32_t ARow, const String& AText) {
    TdxSelection& selection = *static_cast<TdxSelection*>(Model.Selection());
    selection.SetStart(cellStart(ARow));
    selection.SetEnd(cellStart(ARow));
    Type(AText);
  };
  typeAt(1, u"Body");
  typeAt(0, u"Head");
  EXPECT_TRUE(BoldAt(cellStart(0)));
  EXPECT_FALSE(BoldAt(cellStart(1)));
  // Bold turned off at the caret: what is typed next is not bold, explicitly.
  TdxSelection& selection = *static_cast<TdxSelection*>(Model.Selection());
  // Four past the cell's start is right behind "Head", where the caret takes on the header row's
  // bold.
  selection.SetStart(cellStart(0) + 4);
  selection.SetEnd(cellStart(0) + 4);
  EXPECT_TRUE(BoldChecked());
  Bold();
  Type(u"Off");
  // Offset 3 is the "d" of "Head" and offset 4 the "O" of "Off", so the change must fall exactly
  // at the caret.
  EXPECT_TRUE(BoldAt(cellStart(0) + 3));
  EXPECT_FALSE(BoldAt(cellStart(0) + 4));
  platform::MemoryStream out;
  SaveDocumentOpenXmlContent(Model, out);
  // Writing leaves the stream at its end, so it is rewound before the archive is read. The body
  // text of a DOCX is in word/document.xml.
  out.Seek(0, platform::SeekOrigin::Begin);
  const std::vector<uint8_t> bytes = platform::ZipReader(out).Extract(u"word/document.xml");
  const std::string xml(bytes.begin(), bytes.end());
  // The markup of the run whose text starts with AText, from the end of what comes before it.
  auto runOf = [&](const std::string& AText) {
    const size_t text = xml.find(">" + AText + "<");
    if (text == std::string::npos) return "(no run with " + AText + ")";
    size_t start = 0;
    // Takes the nearest of the three marks before the text: the end of the previous run, the end
    // of the paragraph properties or the paragraph's start. A mark that isn't found must be
    // skipped, because npos is the largest size_t and would win the maximum.
    for (const char* before : {"</w:r>", "</w:pPr>", "<w:p>"})
      if (const size_t at = xml.rfind(before, text); at != std::string::npos) start = std::max(start, at);
    return xml.substr(start, text - start);
  };
  // "Head" must carry no bold markup because its boldness belongs to the table style. "Off" needs
  // an explicit zero, or the header row's bold would show on it again.
  EXPECT_EQ(runOf("Head").find("<w:b"), std::string::npos) << runOf("Head");
  EXPECT_NE(runOf("Off").find("<w:b w:val=\"0\""), std::string::npos) << runOf("Off");
}

TEST_F(TdxCaretFormattingTest, BoldBetweenTwoSpacesChangesOnlyTheInputFormatting) {
  Show(u"ab  cd", 3);
  Bold();
  for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(BoldAt(i)) << i;
  // The caret at 3 stands between the two blanks, with no word to widen to. The "x" lands at 3 in
  // bold and pushes the second blank to 4, which stays regular.
  Type(u"x");
  EXPECT_TRUE(BoldAt(3));
  EXPECT_FALSE(BoldAt(4));
}

// The caret's input formatting moves on with what is typed: when the caret comes back to where
// that formatting was set, the next letter goes there, not where the typing ended.
TEST_F(TdxCaretFormattingTest, TextTypedAfterTheCaretReturnsGoesAtTheCaret) {
  Show(u"ab  cd efgh", 3);
  Bold();
  Type(u"typed ");
  EXPECT_EQ(Main().GetPlainText(0, 17), u"ab typed  cd efgh");
  // Sets the caret back to 3, the place where Bold was pressed, while the typing itself ended at
  // 9.
  TdxSelection& selection = *static_cast<TdxSelection*>(Model.Selection());
  selection.SetStart(3);
  selection.SetEnd(3);
  Type(u"x");
  EXPECT_EQ(Main().GetPlainText(0, 18), u"ab xtyped  cd efgh");
  // The caret must follow the new letter from 3 to 4.
  EXPECT_EQ(selection.End(), 4);
}

TEST_F(TdxCaretFormattingTest, InsideAWordTheButtonShowsTheCaretsFormattingAndExecutingBoldsTheWord) {
  Show(u"ab cdef gh", 5);
  EXPECT_FALSE(BoldChecked());
  Bold();
  // The caret at 5 is inside "cdef", which covers 3 to 6. The blank at 7 gets bold with it, and
  // "gh" from 8 stays regular.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(BoldAt(i), i >= 3 && i < 8) << i;
}

// The caret stood in a blue underlined link at the start of the document, and the Underline
// button asked for its formatting: a new document then starts in its default style, and so does
// one that is opened.
TEST_F(TdxCaretFormattingTest, ANewOrLoadedDocumentTypesInItsOwnFormattingNotTheCaretsBefore) {
  const std::string rtf =
      "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}{\\field{\\*\\fldinst HYPERLINK \"http://example.com\"}"
      "{\\fldrslt {\\ul\\cf1 Link}}} after\\par}";
  auto underlinedAt = [&](int32_t ALogPosition) {
    const std::unique_ptr<TdxRunInfo> info = Main().FindRunInfo(ALogPosition, 1);
    return Main()
               .Runs()
               ->GetItem(info->Start().RunIndex())
               ->MergedCharacterFormatting()
               .FontUnderlineType() != TdxRichEditUnderlineType::None;
  };
  auto underlineChecked = [&] {
    TdxToggleFontUnderlineCommand command(&Window);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.UpdateUIState(*state);
    return state->Checked();
  };
  // Works like Show without inserting text, for content that has just been loaded.
  auto showAtStart = [&] {
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    TdxSelection& selection = *static_cast<TdxSelection*>(Model.Selection());
    selection.SetStart(0);
    selection.SetEnd(0);
  };
  // Builds a new stream on each call, because reading uses a stream up and the link document is
  // loaded twice.
  auto loadLink = [&] {
    platform::MemoryStream in(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(Model, in);
  };
  loadLink();
  showAtStart();
  // Asking for the state makes the caret take on the link's formatting, which is what could leak
  // into the next document. Without it the later checks would prove nothing.
  ASSERT_TRUE(underlineChecked()) << "the caret takes the link's formatting";

  // What the control's new document does: the content replaced by one empty paragraph.
  Model.BeginSetContent();
  InsertPlainTextLines(*Model.MainPieceTable(), {String()});
  Model.EndSetContent(TdxDocumentModelChangeType::CreateEmptyDocument, false);
  // The view is not shown again and the caret is not reset in between, so replacing the content
  // must itself drop the old input formatting.
  EXPECT_FALSE(underlineChecked());
  Type(u"x");
  EXPECT_EQ(Main().GetPlainText(0, 1), u"x");
  EXPECT_FALSE(underlinedAt(0));
  // The typed run must also be free of a character style, not just of a visible underline.
  EXPECT_EQ(Main().Runs()->GetItem(0)->CharacterStyleIndex(), 0);

  // Nor does the link's formatting survive an open of another document.
  loadLink();
  showAtStart();
  ASSERT_TRUE(underlineChecked());
  const std::string plain = "{\\rtf1 Plain\\par}";
  platform::MemoryStream in(std::vector<uint8_t>(plain.begin(), plain.end()));
  LoadDocumentRtfContent(Model, in);
  showAtStart();
  EXPECT_FALSE(underlineChecked());
  Type(u"y");
  // "Plain" has no "y", so the search finds the typed letter wherever the caret put it. The
  // assertion guards the cast, since npos is not a position.
  const size_t typed = Main().GetPlainText(0, 6).find(u'y');
  ASSERT_NE(typed, String::npos);
  EXPECT_FALSE(underlinedAt(static_cast<int32_t>(typed)));
}

}  // namespace
