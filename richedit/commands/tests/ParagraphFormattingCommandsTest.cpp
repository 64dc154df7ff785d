/*
 * Drives the paragraph formatting commands against a real document model and reads the results
 * back from the paragraphs and the undo history. Most tests load a three-paragraph RTF text, leave
 * the caret inside the middle paragraph, run a command by id, by role or as a directly built
 * object, then compare alignment, indents, spacing, tab stops or style. Loading comes first,
 * because it replaces the text and the selection that the later steps depend on. Expected numbers
 * are the RTF's own values, with default tab stops 720 apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "richedit/commands/ParagraphFormattingCommands.h"
#include "richedit/control/RulerCommands.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;
using Alignment = TdxRichEditParagraphAlignment;
using FirstLine = TdxRichEditParagraphFirstLineIndent;

class TdxParagraphFormattingCommandsTest : public TdxCommandsTest {
 protected:
  // Runs the command the main table gives a character key with modifiers.
  void PressCharacter(Char AChar, TShiftState AShift) {
    // Rows are compared on the exact shift set, so Ctrl+E does not match a row for Ctrl+Shift+E.
    // The first matching row runs; if none matches, the test is marked as failed instead of
    // passing silently.
    for (const TdxKeyboardTableRow& row :
         TdxControlCommandRegistry::KeyboardTable(TdxKeyboardTableKind::Main))
      if (row.ByChar && row.Character == AChar && row.Shift == AShift) {
        Run(row.Class.Id);
        return;
      }
    ADD_FAILURE() << "no shortcut for character " << static_cast<int>(AChar);
  }
  const TdxParagraphFormattingInfo& Paragraph(int32_t AIndex) {
    return Body().Paragraphs()->GetItem(AIndex)->MergedParagraphFormatting();
  }
  int32_t ParagraphStart(int32_t AIndex) { return Body().Paragraphs()->GetItem(AIndex)->LogPosition(); }
  // Asks a new command to fill a new default state, so the answer reflects the selection at the
  // time of the call and not an earlier one.
  bool Checked(TdxRichEditCommandId AId) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state->Checked();
  }
  // Builds the command straight from its class, without the registry, and calls ForceExecute with
  // a default state. No UpdateUIState or CanExecute call comes first, so these tests say nothing
  // about whether the command is enabled.
  template <typename TCommand, typename... TArgs>
  void Force(TArgs... AArgs) {
    TCommand command(&Window, AArgs...);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.ForceExecute(*state);
  }
  // Three paragraphs "aaa", "bbb", "ccc", the middle one formatted by AMiddle.
  void ThreeParagraphs(const String& AMiddle, const String& AFirst = String()) {
    // The arguments are pasted right after \pard, so they must be complete control words such as
    // \li720; the space that follows ends the last one and is not text. Each \pard resets the
    // formatting, which keeps one paragraph's settings from leaking into the next.
    Control->SetRtfText(u"{\\rtf1\\deftab720 \\pard" + AFirst + u" aaa\\par\\pard" + AMiddle +
                        u" bbb\\par\\pard ccc\\par}");
    // With the load out of the history, the first command a test runs is item 0, which is what the
    // CurrentIndex checks rely on.
    Model().History()->Clear();
    // The middle paragraph starts at 4, after "aaa" and its mark, so the caret lands at 5. It is
    // deliberately not at the paragraph start, where Tab and BackSpace act differently; tests of
    // those keys move it themselves.
    Select(ParagraphStart(1) + 1, ParagraphStart(1) + 1);
  }
};

// Pressing the button of the alignment already in force falls back to Left. Left has nothing to
// fall back to, so pressing it on left-aligned text gives Justify.
TEST_F(TdxParagraphFormattingCommandsTest, AlignmentTogglesTurnAnAlignmentOffAgain) {
  struct Case {
    Id Command;
    const char16_t* Rtf;
    Alignment Expected;
  };
  const Case cases[] = {
      {Id::ToggleParagraphAlignmentLeft, u"\\ql", Alignment::Justify},
      {Id::ToggleParagraphAlignmentLeft, u"\\qc", Alignment::Left},
      {Id::ToggleParagraphAlignmentCenter, u"\\qc", Alignment::Left},
      {Id::ToggleParagraphAlignmentCenter, u"\\ql", Alignment::Center},
      {Id::ToggleParagraphAlignmentRight, u"\\qr", Alignment::Left},
      {Id::ToggleParagraphAlignmentRight, u"\\qj", Alignment::Right},
      {Id::ToggleParagraphAlignmentJustify, u"\\qj", Alignment::Left},
      {Id::ToggleParagraphAlignmentJustify, u"\\qc", Alignment::Justify},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Command)) + " on " + platform::ToUtf8(c.Rtf));
    ThreeParagraphs(c.Rtf);
    Run(c.Command);
    EXPECT_EQ(Paragraph(1).Alignment(), c.Expected);
    EXPECT_EQ(Paragraph(0).Alignment(), Alignment::Left) << "the neighbours stay";
    // Index 0 after the Clear in ThreeParagraphs means the toggle recorded a single undo step.
    EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  }
}

TEST_F(TdxParagraphFormattingCommandsTest, MixedAlignmentsAreNotCheckedAndPressingAlignsAll) {
  ThreeParagraphs(u"\\qc");
  // Runs from 1 to 6, so it touches the left-aligned first paragraph and the centred second one
  // without covering either whole.
  Select(1, ParagraphStart(1) + 2);
  EXPECT_FALSE(Checked(Id::ToggleParagraphAlignmentCenter));
  // A mixed selection counts as not centred, so this press switches centring on for both
  // paragraphs. Had it counted as centred, the toggle would have sent both to Left.
  Run(Id::ToggleParagraphAlignmentCenter);
  EXPECT_EQ(Paragraph(0).Alignment(), Alignment::Center);
  EXPECT_EQ(Paragraph(1).Alignment(), Alignment::Center);
  EXPECT_EQ(Paragraph(2).Alignment(), Alignment::Left);
  EXPECT_TRUE(Checked(Id::ToggleParagraphAlignmentCenter));
}

TEST_F(TdxParagraphFormattingCommandsTest, SpacingButtonsSetTheirType) {
  // A negative \sl value means exact spacing in RTF. Starting from Exactly makes the change to
  // Single visible, since a plain paragraph could already be single spaced.
  ThreeParagraphs(u"\\sl-240\\slmult0");
  ASSERT_EQ(Paragraph(1).LineSpacingType(), TdxRichEditParagraphLineSpacing::Exactly);
  EXPECT_FALSE(Checked(Id::SetSingleParagraphSpacing));
  Run(Id::SetSingleParagraphSpacing);
  EXPECT_EQ(Paragraph(1).LineSpacingType(), TdxRichEditParagraphLineSpacing::Single);
  EXPECT_TRUE(Checked(Id::SetSingleParagraphSpacing));
  Run(Id::SetDoubleParagraphSpacing);
  EXPECT_EQ(Paragraph(1).LineSpacingType(), TdxRichEditParagraphLineSpacing::Double);
  Run(Id::SetSesquialteralParagraphSpacing);
  EXPECT_EQ(Paragraph(1).LineSpacingType(), TdxRichEditParagraphLineSpacing::Sesquialteral);
}

// Indents move to stops and not by a fixed amount: 1000 goes down to 720, and 500 goes down to 0.
TEST_F(TdxParagraphFormattingCommandsTest, LeftIndentStepsToTheNextStop) {
  struct Case {
    const char16_t* Middle;
    const char16_t* First;
    bool Increase;
    int32_t Expected;
  };
  // Stops come from more than the default width. A first paragraph indented by 360 gives the
  // middle one a stop at 360, so 0 goes up to 360 and the next press reaches 720. The paragraph's
  // own tab at 1000 likewise comes before the default stop at 1440.
  const Case cases[] = {
      {u"", u"", true, 720},
      {u"\\li720", u"", true, 1440},
      {u"\\li1440", u"", false, 720},
      {u"\\li1000", u"", false, 720},
      {u"\\li500", u"", false, 0},
      {u"", u"\\li360", true, 360},
      {u"\\li360", u"\\li360", true, 720},
      {u"\\tx1000\\li720", u"", true, 1000},
      // A hanging paragraph never gets a left indent below its hanging amount.
      {u"\\li720\\fi-360", u"", false, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(String(c.First) + u" / " + c.Middle) + (c.Increase ? " up" : " down"));
    // The middle paragraph's formatting is the first argument here, though the trace above prints
    // the first paragraph's formatting first.
    ThreeParagraphs(c.Middle, c.First);
    if (c.Increase)
      Force<TdxIncrementParagraphLeftIndentCommand>();
    else
      Force<TdxDecrementParagraphLeftIndentCommand>();
    EXPECT_EQ(Paragraph(1).LeftIndent(), c.Expected);
  }
}

TEST_F(TdxParagraphFormattingCommandsTest, TheStopHelpersFollowTheDefaultTabWidth) {
  ThreeParagraphs(u"");
  // This command is never executed; it is only asked for its stop arithmetic on the loaded
  // document's tab width of 720.
  TdxIncrementParagraphLeftIndentCommand command(&Window);
  struct Case {
    int32_t Position;
    int32_t Next;
    int32_t Previous;
  };
  // Both searches are strict, so a position on a stop moves off it: 720 gives 1440 and 0. Between
  // stops the neighbours are returned, 1000 giving 1440 and 720. The previous stop does not go
  // below 0, even from -100.
  for (const Case& c : {Case{0, 720, 0}, Case{500, 720, 0}, Case{720, 1440, 0}, Case{1000, 1440, 720},
                        Case{1440, 2160, 720}, Case{-100, 720, 0}}) {
    SCOPED_TRACE(c.Position);
    EXPECT_EQ(command.GetNextDefaultTabPosition(c.Position), c.Next);
    EXPECT_EQ(command.GetPreviousDefaultTabPosition(c.Position), c.Previous);
  }
}

TEST_F(TdxParagraphFormattingCommandsTest, TabAtAParagraphStartIndentsTheFirstLineThenTheLeftIndent) {
  ThreeParagraphs(u"");
  // The caret must stand exactly at the paragraph start for this behaviour, so the one set by
  // ThreeParagraphs is replaced.
  Select(ParagraphStart(1), ParagraphStart(1));
  Force<TdxIncrementParagraphIndentCommand>();
  EXPECT_EQ(Paragraph(1).FirstLineIndentType(), FirstLine::Indented);
  EXPECT_EQ(Paragraph(1).FirstLineIndent(), 720);
  EXPECT_EQ(Paragraph(1).LeftIndent(), 0);
  // The first line is already indented, so the second press moves the left indent from 0 to 720
  // and leaves the first line's 720 as it was.
  Force<TdxIncrementParagraphIndentCommand>();
  EXPECT_EQ(Paragraph(1).FirstLineIndent(), 720);
  EXPECT_EQ(Paragraph(1).LeftIndent(), 720);
}

TEST_F(TdxParagraphFormattingCommandsTest, DecreaseIndentTakesAFirstLineIndentBackInOneStep) {
  ThreeParagraphs(u"\\fi720");
  Force<TdxDecrementParagraphIndentCommand>();
  // A first-line indent that has been taken back reads as Hanging with amount 0, not as a separate
  // "none" type. Code that tests the type alone would take this paragraph for a hanging one.
  EXPECT_EQ(Paragraph(1).FirstLineIndentType(), FirstLine::Hanging);
  EXPECT_EQ(Paragraph(1).FirstLineIndent(), 0);
  EXPECT_EQ(Paragraph(1).LeftIndent(), 0);
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
}

// Ruler values are stored as given, so 1234 stays 1234 and is not moved to a tab stop.
TEST_F(TdxParagraphFormattingCommandsTest, RulerIndentsAreExact) {
  ThreeParagraphs(u"\\li720\\fi360");
  Force<TdxChangeParagraphFirstLineIndentCommand>(0);
  EXPECT_EQ(Paragraph(1).FirstLineIndentType(), FirstLine::Hanging);
  EXPECT_EQ(Paragraph(1).FirstLineIndent(), 0);
  // The sign selects the type and the amount is kept positive: -200 becomes Hanging with 200. A
  // value of 0 falls on the Hanging side too.
  Force<TdxChangeParagraphFirstLineIndentCommand>(-200);
  EXPECT_EQ(Paragraph(1).FirstLineIndent(), 200);
  Force<TdxChangeParagraphLeftIndentCommand>(1234);
  EXPECT_EQ(Paragraph(1).LeftIndent(), 1234);
  Force<TdxChangeParagraphRightIndentCommand>(567);
  EXPECT_EQ(Paragraph(1).RightIndent(), 567);
  EXPECT_EQ(Paragraph(0).LeftIndent(), 0);
}

// The commands the ruler makes by role when a marker's drag ends.
class TdxRulerParagraphCommandsTest : public TdxParagraphFormattingCommandsTest {
 protected:
  std::unique_ptr<TdxControlCommand> Role(TdxControlCommandRole ARole) {
    auto command = TdxControlCommandRegistry::CreateRoleCommand(ARole, &Window);
    // An ASSERT needs a function that returns void, so a missing command is reported with EXPECT
    // and the pointer is still returned.
    EXPECT_NE(command, nullptr) << static_cast<int>(ARole);
    return command;
  }
  // The tab has to be set before Execute, as the command takes no arguments of its own. A failed
  // ASSERT here leaves this helper only; the calling test carries on.
  void RunTab(TdxControlCommandRole ARole, const TdxTabInfo& ATab) {
    auto command = Role(ARole);
    auto* tab = dynamic_cast<IdxRulerTabCommand*>(command.get());
    ASSERT_NE(tab, nullptr);
    tab->SetTabInfo(ATab);
    command->Execute();
  }
  // Gives the positions as plain numbers, with a deleted stop shown as negative: a deleted stop at
  // 720 reads as -720. With AEffective false the paragraph's own stops are listed without those of
  // its style.
  std::vector<int32_t> Stops(int32_t AParagraph, bool AEffective = true) {
    TdxParagraph* paragraph = Body().Paragraphs()->GetItem(AParagraph);
    std::unique_ptr<TdxTabFormattingInfo> tabs = AEffective ? paragraph->GetTabs() : paragraph->GetOwnTabs();
    std::vector<int32_t> result;
    for (const TdxTabInfo& tab : tabs->List())
      result.push_back(tab.Deleted() ? -tab.Position() : tab.Position());
    return result;
  }
};

TEST_F(TdxRulerParagraphCommandsTest, IndentMarkersSetTheIndentsOfTheSelectedParagraphs) {
  ThreeParagraphs(u"\\li720");
  // The three roles share one interface, so a single loop serves them. The first-line value -180
  // ends up as a hanging indent of 180.
  for (const auto& [role, value] : std::vector<std::pair<TdxControlCommandRole, int32_t>>{
           {TdxControlCommandRole::ChangeParagraphLeftIndent, 1440},
           {TdxControlCommandRole::ChangeParagraphRightIndent, 360},
           {TdxControlCommandRole::ChangeParagraphFirstLineIndent, -180}}) {
    auto command = Role(role);
    auto* ruler = dynamic_cast<IdxRulerValueCommand*>(command.get());
    ASSERT_NE(ruler, nullptr);
    ruler->SetValue(value);
    command->Execute();
  }
  EXPECT_EQ(Paragraph(1).LeftIndent(), 1440);
  EXPECT_EQ(Paragraph(1).RightIndent(), 360);
  EXPECT_EQ(Paragraph(1).FirstLineIndentType(), FirstLine::Hanging);
  EXPECT_EQ(Paragraph(1).FirstLineIndent(), 180);
  EXPECT_EQ(Paragraph(0).LeftIndent(), 0) << "only the selected paragraph";
}

TEST_F(TdxRulerParagraphCommandsTest, ATabStopGoesToEverySelectedParagraphAndComesOffAgain) {
  ThreeParagraphs(String());
  // Spans 1 to 5, touching two paragraphs without covering either; a partly selected paragraph
  // still gets the stop.
  Select(ParagraphStart(0) + 1, ParagraphStart(1) + 1);
  RunTab(TdxControlCommandRole::InsertTabToParagraph, TdxTabInfo(1440));
  EXPECT_EQ(Stops(0), std::vector<int32_t>{1440});
  EXPECT_EQ(Stops(1), std::vector<int32_t>{1440});
  EXPECT_TRUE(Stops(2).empty()) << "the paragraph outside the selection";
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
  // A move: the old stop off, the new one on.
  RunTab(TdxControlCommandRole::DeleteTabAtParagraph, TdxTabInfo(1440));
  RunTab(TdxControlCommandRole::InsertTabToParagraph, TdxTabInfo(2000, TdxRichEditTabAlignmentType::Right));
  EXPECT_EQ(Stops(0), std::vector<int32_t>{2000});
  EXPECT_EQ(Stops(1), std::vector<int32_t>{2000});
  // The move was two commands and so two undo steps: the first Undo takes away 2000, the second
  // brings 1440 back.
  Model().History()->Undo();
  Model().History()->Undo();
  EXPECT_EQ(Stops(0), std::vector<int32_t>{1440});
}

TEST_F(TdxRulerParagraphCommandsTest, AStyleStopIsHiddenByADeletedStopOfTheParagraph) {
  ThreeParagraphs(String());
  TdxParagraph* middle = Body().Paragraphs()->GetItem(1);
  TdxTabFormattingInfo styleTabs;
  styleTabs.Add(TdxTabInfo(720));
  // The stop is put on the style, so the paragraph shows 720 while having no stop of its own.
  middle->ParagraphStyle()->Tabs()->SetTabs(styleTabs);
  ASSERT_EQ(Stops(1), std::vector<int32_t>{720});
  // There is no own stop to remove, so the command records a deleted one at 720 in the paragraph.
  // The style keeps its stop.
  RunTab(TdxControlCommandRole::DeleteTabAtParagraph, TdxTabInfo(720));
  EXPECT_TRUE(Stops(1).empty());
  EXPECT_EQ(Stops(1, false), std::vector<int32_t>{-720}) << "a deleted stop of its own hides the style's";
  RunTab(TdxControlCommandRole::DeleteTabAtParagraph, TdxTabInfo(999));
  EXPECT_EQ(Stops(1, false), std::vector<int32_t>{-720}) << "a stop the paragraph lacks changes nothing";
}

// Each obstacle is lifted before the next is set, so each refusal has one cause, and the final
// check shows that nothing else was blocking the command.
TEST_F(TdxRulerParagraphCommandsTest, TabStopsNeedAnEditableControlAndTheCapability) {
  ThreeParagraphs(String());
  for (const TdxControlCommandRole role :
       {TdxControlCommandRole::InsertTabToParagraph, TdxControlCommandRole::DeleteTabAtParagraph}) {
    Control->SetReadOnly(true);
    EXPECT_FALSE(Role(role)->CanExecute());
    Control->SetReadOnly(false);
    Model().DocumentCapabilities()->SetParagraphTabs(TdxDocumentCapability::Disabled);
    EXPECT_FALSE(Role(role)->CanExecute());
    Model().DocumentCapabilities()->SetParagraphTabs(TdxDocumentCapability::Default);
    EXPECT_TRUE(Role(role)->CanExecute());
  }
}

TEST_F(TdxParagraphFormattingCommandsTest, BackSpaceAtAnIndentedParagraphStartReducesTheIndentOnly) {
  ThreeParagraphs(u"\\li1440");
  const String text = Text();
  // The indent is reduced only from the paragraph start. Three presses then go 1440 to 720, 720 to
  // 0, and finally join the paragraph to the one before.
  Select(ParagraphStart(1), ParagraphStart(1));
  Run(Id::BackSpaceKey);
  EXPECT_EQ(Text(), text) << "nothing deleted";
  EXPECT_EQ(Paragraph(1).LeftIndent(), 720);
  Run(Id::BackSpaceKey);
  EXPECT_EQ(Paragraph(1).LeftIndent(), 0);
  Run(Id::BackSpaceKey);
  EXPECT_NE(Text(), text) << "an unindented paragraph joins the one before";
  EXPECT_EQ(Body().Paragraphs()->Count(), 2);
}

// A paragraph style command over a fixed style.
class TdxFixedParagraphStyleCommand : public TdxChangeParagraphStyleCommandBase {
 public:
  TdxFixedParagraphStyleCommand(IdxRichEditControl* AControl, int32_t AStyleIndex)
      : TdxChangeParagraphStyleCommandBase(AControl), FStyleIndex(AStyleIndex) {}
  // Borrows the gallery command's class record, so this test class needs no command id of its own.
  const TdxCommandClass& CommandClass() const override { return TdxQuickStylesGalleryCommand::ClassInfo(); }

 protected:
  // Ignores the paragraph it is given: the base class asks for an index and gets the same one for
  // each paragraph.
  int32_t GetParagraphStyleIndex(TdxParagraph&) override { return FStyleIndex; }

 private:
  int32_t FStyleIndex;
};

TEST_F(TdxParagraphFormattingCommandsTest, ParagraphStylesGoToWholeParagraphsAndDropDirectFormatting) {
  Control->SetRtfText(
      u"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1 Heading;}}\\pard\\qc aaa\\par\\pard\\li720 bbb\\par"
      u"\\pard ccc\\par}");
  // Style index 1 is used below, so the test stops here if the stylesheet did not load.
  ASSERT_GE(Model().ParagraphStyles()->Count(), 2);
  // Ending exactly at the start of the third paragraph leaves it alone.
  Select(1, ParagraphStart(2));
  Force<TdxFixedParagraphStyleCommand>(1);
  EXPECT_EQ(Body().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), 1);
  EXPECT_EQ(Body().Paragraphs()->GetItem(1)->ParagraphStyleIndex(), 1);
  EXPECT_EQ(Body().Paragraphs()->GetItem(2)->ParagraphStyleIndex(), 0);
  // The \li720 of the second paragraph was direct formatting and would have overridden the new
  // style's indent had it stayed.
  EXPECT_FALSE(Body().Paragraphs()->GetItem(1)->ParagraphProperties()->UseLeftIndent());
  // The history is not cleared by this test, so the check also depends on SetRtfText leaving no
  // undo step behind.
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  Select(ParagraphStart(2) + 1, ParagraphStart(2) + 1);
  Force<TdxFixedParagraphStyleCommand>(1);
  EXPECT_EQ(Body().Paragraphs()->GetItem(2)->ParagraphStyleIndex(), 1) << "the caret's paragraph";
}

TEST_F(TdxParagraphFormattingCommandsTest, ShortcutsAndCapabilities) {
  ThreeParagraphs(u"");
  PressCharacter(u'E', TShiftState{TShiftStateItem::ssCtrl});
  EXPECT_EQ(Paragraph(1).Alignment(), Alignment::Center);
  // Hidden takes the button away as well as disabling it, so both flags are checked.
  Model().DocumentCapabilities()->SetParagraphFormatting(TdxDocumentCapability::Hidden);
  auto command = Command(Id::ToggleParagraphAlignmentCenter);
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->UpdateUIState(*state);
  EXPECT_FALSE(state->Enabled());
  EXPECT_FALSE(state->Visible());
}

}  // namespace
