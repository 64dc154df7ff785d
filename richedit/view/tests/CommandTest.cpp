/*
 * Tests how a command works out whether it is enabled and visible, and that it runs only when it
 * is both. A probe command takes its update rule from the test as a lambda; StateOf applies that
 * rule to a fresh default state and hands the state back for checking. The control doubles supply
 * the read-only and enabled flags, while the model supplies the selection, the document protection
 * and the permitted ranges. The protection tests check both the widened range and the resulting
 * state, because a selection is first extended to whole paragraphs, sections or tables. The last
 * tests cover the values a command takes from the class registry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/core/Exceptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/view/Command.h"

namespace {

// Its flags are public, so a test can change them between two updates of the same command.
class TInnerControlDouble : public IdxInnerControl {
 public:
  explicit TInnerControlDouble(TdxDocumentModel* AModel) : Model(AModel) {}
  TdxDocumentModel* DocumentModel() const override { return Model; }
  bool ReadOnly() const override { return IsReadOnly; }
  // Enabled counts only here: switching it off makes the control not editable while ReadOnly still
  // answers false.
  bool IsEditable() const override { return !IsReadOnly && Enabled; }
  TdxRichEditViewType ActiveViewType() const override { return TdxRichEditViewType::Draft; }

  TdxDocumentModel* Model;
  bool IsReadOnly = false;
  bool Enabled = true;
};

// Keeps no flag of its own: read-only is read from and written to the inner control. With Inner
// null it reports read-only, has no model and ignores SetReadOnly.
class TControlDouble : public IdxRichEditControl {
 public:
  explicit TControlDouble(TInnerControlDouble* AInner) : Inner(AInner) {}
  IdxInnerControl* GetInnerControl() const override { return Inner; }
  TdxDocumentModel* DocumentModel() const override { return Inner ? Inner->Model : nullptr; }
  bool ReadOnly() const override { return Inner == nullptr || Inner->IsReadOnly; }
  void SetReadOnly(bool AValue) override {
    if (Inner) Inner->IsReadOnly = AValue;
  }
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  bool IsDestroying() const override { return false; }

  // Not owned; a test sets it to null to act as a control without an inner one.
  TInnerControlDouble* Inner;
};

// A command whose state and action the test decides.
class TProbeCommand : public TdxRichEditCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  // Runs in UpdateUIStateCore; while it is empty the state is left as it came.
  std::function<void(TProbeCommand&, IdxCommandUIState&)> Update;
  int32_t Executed = 0;
  // Weak on purpose: it shows whether the state is gone after a call without keeping it alive
  // itself.
  std::weak_ptr<IdxCommandUIState> LastState;

  IdxCommandUIStatePtr CreateDefaultCommandUIState() override {
    IdxCommandUIStatePtr state = TdxRichEditCommand::CreateDefaultCommandUIState();
    LastState = state;
    return state;
  }
  // Counts the runs, which lets a test tell asking from executing.
  void ForceExecute(IdxCommandUIState&) override { ++Executed; }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override {
    if (Update) Update(*this, AState);
  }
};

class TdxCommandTest : public ::testing::Test {
 protected:
  TdxCommandTest() : Inner(&Model), Control(&Inner), Command(&Control) {}
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  // Sets start and end separately on the existing selection, so one test can move it from case to
  // case.
  void Select(int32_t AStart, int32_t AEnd) {
    Selection().SetStart(AStart);
    Selection().SetEnd(AEnd);
  }
  // Turns enforcement on for the whole model. Ranges opened with Permit stay editable, whether
  // they were opened before or after this call.
  void Protect() { Model.EnforceDocumentProtection(u""); }
  // The range is half open: with "one\rtwo\rthree", Permit(0, 4) opens the first paragraph with
  // its mark and nothing of the second.
  void Permit(int32_t AStart, int32_t AEnd) {
    TdxRangePermissionInfo info;
    info.SetGroup(u"Everyone");
    Main().ApplyDocumentPermission(AStart, AEnd, info);
  }
  // The state after UpdateUIState, the probe's rule applied to a fresh default state.
  IdxCommandUIStatePtr StateOf(const std::function<void(TProbeCommand&, IdxCommandUIState&)>& ARule) {
    // The rule stays set after the return, so a later CanExecute or Execute runs it again.
    // Whatever it captures by reference must still be alive then.
    Command.Update = ARule;
    IdxCommandUIStatePtr state = Command.CreateDefaultCommandUIState();
    Command.UpdateUIState(*state);
    return state;
  }

  // The order matters: each of the next three members is built with the address of the one before
  // it, and members are constructed in the order of declaration.
  TdxDocumentModel Model;
  TInnerControlDouble Inner;
  TControlDouble Control;
  TProbeCommand Command;
};

TEST_F(TdxCommandTest, CapabilityGivesEnabledAndVisible) {
  using C = TdxDocumentCapability;
  struct Case {
    C Capability;
    bool ReadOnly;
    bool Enabled;
    bool Visible;
  };
  // Read-only lowers Enabled but leaves Visible alone; only Hidden clears Visible, and it clears
  // Enabled with it. Default and Enabled give the same result here.
  const Case cases[] = {
      {C::Default, false, true, true},  {C::Enabled, false, true, true}, {C::Disabled, false, false, true},
      {C::Hidden, false, false, false}, {C::Default, true, false, true}, {C::Enabled, true, false, true},
      {C::Disabled, true, false, true}, {C::Hidden, true, false, false},
  };
  for (const Case& c : cases) {
    // The last digit of the trace is the read-only flag, the digits before it are the capability.
    SCOPED_TRACE(static_cast<int>(c.Capability) * 10 + c.ReadOnly);
    Inner.IsReadOnly = c.ReadOnly;
    const IdxCommandUIStatePtr state = StateOf([&](TProbeCommand& ACommand, IdxCommandUIState& AState) {
      ACommand.ApplyCommandRestrictionOnEditableControl(AState, c.Capability);
    });
    EXPECT_EQ(state->Enabled(), c.Enabled);
    EXPECT_EQ(state->Visible(), c.Visible);
    // CanExecute makes a state of its own and runs the same rule on it, so its answer has to match
    // the state checked above.
    EXPECT_EQ(Command.CanExecute(), c.Enabled && c.Visible);
  }
}

TEST_F(TdxCommandTest, DisabledInnerControlDisablesEveryCapability) {
  // IsReadOnly stays false, so IsEditable is the only answer of the double that changes.
  Inner.Enabled = false;
  for (TdxDocumentCapability capability : {TdxDocumentCapability::Default, TdxDocumentCapability::Enabled}) {
    const IdxCommandUIStatePtr state = StateOf([&](TProbeCommand& ACommand, IdxCommandUIState& AState) {
      ACommand.ApplyCommandRestrictionOnEditableControl(AState, capability);
    });
    EXPECT_FALSE(state->Enabled());
    EXPECT_TRUE(state->Visible());
  }
}

TEST_F(TdxCommandTest, ConditionAndReadOnlyRestrictionOnlyLowerEnabled) {
  IdxCommandUIStatePtr state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
    // The capability and the control would both allow the command; the false condition alone turns
    // it off.
    ACommand.ApplyCommandRestrictionAndCondition(AState, TdxDocumentCapability::Enabled, false);
  });
  EXPECT_FALSE(state->Enabled());
  state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
    ACommand.ApplyCommandRestrictionOnReadOnlyControl(AState);
  });
  EXPECT_TRUE(state->Enabled());
  Control.SetReadOnly(true);
  state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
    ACommand.ApplyCommandRestrictionOnReadOnlyControl(AState);
  });
  EXPECT_FALSE(state->Enabled());
  // Without an inner control the control counts as read-only.
  Control.Inner = nullptr;
  state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
    ACommand.ApplyCommandRestrictionOnReadOnlyControl(AState);
  });
  EXPECT_FALSE(state->Enabled());
  EXPECT_FALSE(Command.IsContentEditable());
}

// The rule in this test sets only Enabled. That Visible changes as well shows that the hiding is
// applied after UpdateUIStateCore has run.
TEST_F(TdxCommandTest, HideDisabledHidesOnlyADisabledState) {
  struct Case {
    bool HideDisabled;
    bool Enabled;
    bool Visible;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    SCOPED_TRACE(c.HideDisabled * 10 + c.Enabled);
    Command.SetHideDisabled(c.HideDisabled);
    const IdxCommandUIStatePtr state =
        StateOf([&](TProbeCommand&, IdxCommandUIState& AState) { AState.SetEnabled(c.Enabled); });
    EXPECT_EQ(state->Visible(), c.Visible);
  }
}

TEST_F(TdxCommandTest, ExecuteRunsOnlyAVisibleEnabledState) {
  struct Case {
    bool Enabled;
    bool Visible;
  };
  for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(c.Enabled * 10 + c.Visible);
    // The command is shared by all the cases, so the count starts again for each one.
    Command.Executed = 0;
    Command.Update = [&](TProbeCommand&, IdxCommandUIState& AState) {
      AState.SetEnabled(c.Enabled);
      AState.SetVisible(c.Visible);
    };
    EXPECT_EQ(Command.CanExecute(), c.Enabled && c.Visible);
    EXPECT_EQ(Command.Executed, 0);  // asking runs nothing
    Command.Execute();
    EXPECT_EQ(Command.Executed, c.Enabled && c.Visible ? 1 : 0);
    EXPECT_TRUE(Command.LastState.expired());  // the state went with the call
  }
}

// The exception passes through Execute and CanExecute unchanged. Unwinding drops the last
// reference to the state, and ForceExecute is never reached.
TEST_F(TdxCommandTest, FailingUpdateReachesTheCallerAndReleasesTheState) {
  Command.Update = [](TProbeCommand&, IdxCommandUIState&) { throw std::runtime_error("update failed"); };
  EXPECT_THROW(Command.Execute(), std::runtime_error);
  EXPECT_TRUE(Command.LastState.expired());
  EXPECT_THROW(Command.CanExecute(), std::runtime_error);
  EXPECT_EQ(Command.Executed, 0);
}

TEST_F(TdxCommandTest, ProtectionChecksWithoutProtectionLeaveEnabled) {
  Main().InsertPlainText(0, u"one\rtwo");
  Select(1, 5);
  // All three checks work on one state, so a single one that lowered Enabled would show. The
  // selection spans both paragraphs.
  const IdxCommandUIStatePtr state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
    ACommand.ApplyDocumentProtectionToSelectedCharacters(AState);
    ACommand.ApplyDocumentProtectionToSelectedParagraphs(AState);
    ACommand.ApplyDocumentProtectionToSelectedSections(AState);
  });
  EXPECT_TRUE(state->Enabled());
}

TEST_F(TdxCommandTest, ParagraphWideningFollowsTheParagraphBounds) {
  // Paragraphs: "one\r" [0,4), "two\r" [4,8), "three" + final mark [8,14).
  Main().InsertPlainText(0, u"one\rtwo\rthree");
  struct Case {
    int32_t Start, End;
    int32_t WideStart, WideEnd;
  };
  // Traced for {5, 10}: 5 lies in [4,8), which gives the start 4; 10 lies in [8,14), whose end
  // without the final mark is 13.
  const Case cases[] = {
      {1, 2, 0, 4},    // inside the first paragraph
      {1, 4, 0, 4},    // ends at the start of the second: the second stays out
      {1, 5, 0, 8},    // reaches into the second
      {5, 10, 4, 13},  // reaches the last paragraph: its final mark stays out
      {4, 4, 4, 8},    // an empty selection at a paragraph's start
  };
  for (const Case& c : cases) {
    // Start and end in one number: 105 is the selection from 1 to 5.
    SCOPED_TRACE(c.Start * 100 + c.End);
    Select(c.Start, c.End);
    // One item comes back for the one selected range.
    const std::vector<std::unique_ptr<TdxSelectionItem>> items = Command.ExtendSelectionToParagraphs();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->NormalizedStart(), c.WideStart);
    EXPECT_EQ(items[0]->NormalizedEnd(), c.WideEnd);
  }
}

TEST_F(TdxCommandTest, ProtectedParagraphCheckCoversWholeParagraphs) {
  Main().InsertPlainText(0, u"one\rtwo\rthree");
  Permit(0, 4);  // the first paragraph is open
  Protect();
  struct Case {
    int32_t Start, End;
    bool Characters;
    bool Paragraphs;
  };
  // The paragraph check uses the widened range. {1, 4} widens to [0,4), which is just what is
  // open; {1, 5} widens to [0,8) and runs past it.
  const Case cases[] = {
      {1, 2, true, true},    // inside the open paragraph
      {1, 4, true, true},    // ends at the next paragraph's start: checked to the end of the open one
      {1, 5, false, false},  // reaches the closed paragraph
      {5, 6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Start * 100 + c.End);
    Select(c.Start, c.End);
    // Each check gets its own fresh state; on a shared one, a first check that failed would hide
    // the result of the second.
    IdxCommandUIStatePtr state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
      ACommand.ApplyDocumentProtectionToSelectedCharacters(AState);
    });
    EXPECT_EQ(state->Enabled(), c.Characters);
    state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
      ACommand.ApplyDocumentProtectionToSelectedParagraphs(AState);
    });
    EXPECT_EQ(state->Enabled(), c.Paragraphs);
  }
}

TEST_F(TdxCommandTest, ProtectedSectionCheckCoversWholeSections) {
  Main().InsertPlainText(0, u"one\rtwo");
  // The break itself takes position 4, so the first section is [0,5) and "two" starts at 5.
  Model.InsertSection(4);  // sections: "one\r" + break, then "two"
  // Read after the break went in, since the break moves the end by one.
  const int32_t end = Main().DocumentEndLogPosition();
  Permit(0, 5);
  Protect();
  Select(1, 2);
  std::unique_ptr<TdxSelectionItem> sections = Command.ExtendSelectionToSections();
  ASSERT_NE(sections, nullptr);
  EXPECT_EQ(sections->NormalizedStart(), 0);
  EXPECT_EQ(sections->NormalizedEnd(), 5);
  IdxCommandUIStatePtr state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
    ACommand.ApplyDocumentProtectionToSelectedSections(AState);
  });
  EXPECT_TRUE(state->Enabled());
  Select(1, end);  // both sections: the second is not open
  sections = Command.ExtendSelectionToSections();
  ASSERT_NE(sections, nullptr);
  // Widening to sections goes one past the document's end position, whereas widening to paragraphs
  // leaves the last paragraph's final mark out.
  EXPECT_EQ(sections->NormalizedEnd(), end + 1);
  state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
    ACommand.ApplyDocumentProtectionToSelectedSections(AState);
  });
  EXPECT_FALSE(state->Enabled());
}

// A header's and a text box's positions are their own story's: the sections a command in them
// reaches are the section the header is edited in and the one holding the box's anchor, whatever
// main text positions their own happen to equal.
TEST_F(TdxCommandTest, ASectionCheckInAHeaderOrATextBoxTakesTheSectionThatShowsIt) {
  Main().InsertPlainText(0, u"one\rtwo and more");
  Model.InsertSection(4);  // sections: "one\r" + break, then "two and more"
  // Taken before the two boxes are added. Each anchor takes one position in the main text, so the
  // document's end moves to end + 2, and the end of the last section, one past it, is the end + 3
  // used below.
  const int32_t end = Main().DocumentEndLogPosition();
  // With its anchor at 1, the first section grows from [0,5) to [0,6). Position 8 of the second
  // box therefore falls in the second section.
  TdxTextBoxFloatingObjectContent* firstBox = floatingextras::AddTextBox(Model, 1, u"first box", {0, 0});
  TdxTextBoxFloatingObjectContent* secondBox = floatingextras::AddTextBox(Model, 8, u"second box", {0, 0});
  TdxSection& second = *Model.GetSection(1);
  // The header has to be added before its piece table can be fetched and filled.
  second.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto* header = static_cast<TdxPieceTable*>(
      second.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header->InsertPlainText(0, u"heading of the second section");
  Permit(0, 6);  // the first section (with its box's anchor) is open, the second not
  Protect();
  const int32_t secondStart = Model.GetSection(1)->FirstParagraphIndex();
  // Read from the paragraph after all the insertions, so the anchor in the first section is
  // already counted.
  const int32_t secondFrom = Main().Paragraphs()->GetItem(secondStart)->LogPosition();
  struct Case {
    const char* Name;
    TdxPieceTable* Story;
    // Null for the boxes: their section has to be found through the anchor. The header is opened
    // with its section.
    TdxSection* Section;  // the section the story is opened in
    int32_t From;         // the sections reached
    int32_t To;
    bool Enabled;
  };
  const Case cases[] = {
      {"the first box", static_cast<TdxPieceTable*>(firstBox->TextBox()->PieceTable()), nullptr, 0,
       secondFrom, true},
      {"the second box", static_cast<TdxPieceTable*>(secondBox->TextBox()->PieceTable()), nullptr, secondFrom,
       end + 3, false},
      {"the second section's header", header, &second, secondFrom, end + 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Switching the story comes before Select, so the positions 1 to 3 are meant in that story and
    // not in the main text.
    Model.SetActivePieceTable(c.Story, c.Section);
    Select(1, 3);  // positions of the first section, were they the main text's
    const std::unique_ptr<TdxSelectionItem> sections = Command.ExtendSelectionToSections();
    ASSERT_NE(sections, nullptr);
    // The selection is in another story, but the sections, and so the permissions checked, are the
    // main text's.
    EXPECT_EQ(sections->PieceTable(), Model.MainPieceTable());
    EXPECT_EQ(sections->NormalizedStart(), c.From);
    EXPECT_EQ(sections->NormalizedEnd(), c.To);
    const IdxCommandUIStatePtr state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
      ACommand.ApplyDocumentProtectionToSelectedSections(AState);
    });
    EXPECT_EQ(state->Enabled(), c.Enabled);
  }
}

TEST_F(TdxCommandTest, TableCheckCoversTheWholeTable) {
  Main().InsertPlainText(0, u"after");
  TdxTable* table = Main().InsertTable(0, 2, 2);
  ASSERT_NE(table, nullptr);
  const auto* paragraphs = Main().Paragraphs();
  // The table's range runs from the start of its first paragraph to the end of its last one, so it
  // covers all four cells.
  const int32_t start = paragraphs->GetItem(table->StartParagraphIndex())->LogPosition();
  const int32_t end = paragraphs->GetItem(table->EndParagraphIndex())->EndLogPosition();
  // Makes a new state on each call, so it shows the permissions as they are at that moment.
  const auto tableState = [&] {
    return StateOf([table](TProbeCommand& ACommand, IdxCommandUIState& AState) {
      ACommand.ApplyDocumentProtectionToTable(AState, *table);
    });
  };
  EXPECT_TRUE(tableState()->Enabled());  // no protection
  Permit(start, end - 1);                // all but the last cell's mark
  Protect();
  EXPECT_FALSE(Command.CanEditTable(*table));
  EXPECT_FALSE(tableState()->Enabled());
  // Added on top of the narrower permission; this one covers the table to its end, and both the
  // direct question and the state turn to yes.
  Permit(start, end + 1);
  EXPECT_TRUE(Command.CanEditTable(*table));
  EXPECT_TRUE(tableState()->Enabled());
}

TEST_F(TdxCommandTest, ProtectionNeverReenablesADisabledState) {
  Main().InsertPlainText(0, u"open");
  Select(0, 2);
  // The unprotected pass has to come first, because Protect stays in force for the rest of the
  // test.
  for (bool protect : {false, true}) {
    if (protect) Protect();
    const IdxCommandUIStatePtr state = StateOf([](TProbeCommand& ACommand, IdxCommandUIState& AState) {
      // Switched off before the checks, which may lower Enabled but not raise it, with or without
      // protection.
      AState.SetEnabled(false);
      ACommand.ApplyDocumentProtectionToSelectedCharacters(AState);
      ACommand.ApplyDocumentProtectionToSelectedParagraphs(AState);
      ACommand.ApplyDocumentProtectionToSelectedSections(AState);
    });
    EXPECT_FALSE(state->Enabled());
  }
}

TEST_F(TdxCommandTest, ProtectionOfAnyEnforcedTypeKeepsClosedRangesClosed) {
  Main().InsertPlainText(0, u"one\rtwo");
  Permit(0, 3);
  TdxDocumentProtectionProperties& protection = *Model.ProtectionProperties();
  using T = TdxDocumentProtectionType;
  struct Case {
    bool Enforce;
    T Type;
    bool Protected;
  };
  // Both parts are needed: enforcement with the type None does not protect, and neither does the
  // type Comments without enforcement.
  for (const Case& c :
       {Case{true, T::ReadOnly, true}, Case{true, T::Comments, true}, Case{true, T::Forms, true},
        Case{true, T::TrackedChanges, true}, Case{true, T::None, false}, Case{false, T::Comments, false}}) {
    SCOPED_TRACE(static_cast<int>(c.Type) * 10 + c.Enforce);
    protection.SetEnforceProtection(c.Enforce);
    protection.SetProtectionType(c.Type);
    EXPECT_EQ(Model.IsDocumentProtectionEnabled(), c.Protected);
    // Inside "two", outside the open range [0,3); this selection is editable only while nothing is
    // protected.
    Select(5, 6);
    EXPECT_EQ(Command.CanEditSelection(), !c.Protected);
    Select(0, 2);
    EXPECT_TRUE(Command.CanEditSelection());  // the open range stays editable
  }
}

// A class registered with its values, asked without an instance.
class TRegisteredCommand : public TdxRichEditCommand {
 public:
  static constexpr TdxRichEditCommandId ClassId = static_cast<TdxRichEditCommandId>(4711);
  using TdxRichEditCommand::TdxRichEditCommand;
  // Looks the class up on each call and dereferences the result, so it may be called only while
  // the class is registered: Find returns null otherwise.
  const TdxCommandClass& CommandClass() const override { return *TdxCommandClassRegistry::Find(ClassId); }
  void ForceExecute(IdxCommandUIState&) override {}

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}
};

TEST_F(TdxCommandTest, ClassValuesComeFromTheRegistry) {
  // The registry is reached through static calls and not through the fixture, so the entry is
  // removed again within the test.
  TdxCommandClass commandClass;
  commandClass.Id = TRegisteredCommand::ClassId;
  commandClass.GetMenuCaption = [] { return String(u"Caption"); };
  commandClass.GetDescription = [] { return String(u"Description"); };
  commandClass.ImageName = u"Format\\Bold.png";
  // The factory that CreateCommand uses; the control passed to CreateCommand ends up as the
  // command's own, as checked below.
  commandClass.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TRegisteredCommand>(AControl);
  };
  TdxCommandClassRegistry::Register(commandClass);
  std::unique_ptr<TdxControlCommand> command =
      TdxCommandClassRegistry::CreateCommand(TRegisteredCommand::ClassId, &Control);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->RichEditControl(), &Control);
  EXPECT_EQ(command->Id(), TRegisteredCommand::ClassId);
  EXPECT_EQ(command->GetObjectMenuCaption(), u"Caption");
  EXPECT_EQ(command->GetObjectDescription(), u"Description");
  EXPECT_EQ(command->GetImageName(), u"Format\\Bold.png");
  // The command made above still exists, but its class values can no longer be asked for from here
  // on.
  TdxCommandClassRegistry::Unregister(TRegisteredCommand::ClassId);
  EXPECT_EQ(TdxCommandClassRegistry::Find(TRegisteredCommand::ClassId), nullptr);
  // An unknown id gives null and not an exception, while registering a class with nothing filled
  // in throws.
  EXPECT_EQ(TdxCommandClassRegistry::CreateCommand(TRegisteredCommand::ClassId, &Control), nullptr);
  EXPECT_THROW(TdxCommandClassRegistry::Register(TdxCommandClass{}), platform::ArgumentException);
}

// The probe command names no class of its own. Its id is then the none value and its image name is
// empty, but asking for a caption or description throws.
TEST_F(TdxCommandTest, ClassWithoutTextsRaisesTheAbstractError) {
  EXPECT_EQ(Command.Id(), TdxRichEditCommandIdNone);
  EXPECT_TRUE(Command.GetImageName().empty());
  EXPECT_THROW(Command.GetMenuCaption(), platform::AbstractException);
  EXPECT_THROW(Command.GetObjectDescription(), platform::AbstractException);
}

}  // namespace
