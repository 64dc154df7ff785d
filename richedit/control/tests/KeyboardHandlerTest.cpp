/*
 * Feeds made-up key events to the keyboard controller of an inner rich edit control and compares
 * the commands that ran with the ones expected. The fixture fills the command table with recording
 * doubles, so a shortcut or typed text shows up in ExecutedCommands() as an identifier with its
 * text. Typed characters wait in the control until a flush, a command or a late enough character
 * sends them on, so a test has to cause one of these before it looks for text in the log. Time
 * comes from the fixture's own counter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/ViewTestSupport.h"

namespace {

const TShiftState NoShift;
const TShiftState Ctrl{TShiftStateItem::ssCtrl};
const TShiftState CtrlShift{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};

// The published control's inner control, as far as its keyboard goes.
class TdxControlKeyboardInnerControl : public TdxInnerRichEditControl {
 public:
  using TdxInnerRichEditControl::TdxInnerRichEditControl;

 protected:
  std::unique_ptr<TdxCustomKeyboardController> CreateKeyboardController() override {
    return std::make_unique<TdxRichEditControlKeyboardController>(this);
  }
};

class TdxKeyboardHandlerTest : public ::testing::Test {
 protected:
  // The command doubles and the clock go in before the control is initialized. Window and control
  // need each other: the control reaches the window through Owner, and Window.Inner can be set
  // only once the control exists.
  void SetUp() override {
    RegisterControlCommandDoubles();
    // The provider captures the fixture, so TearDown has to take it out again before the fixture
    // is gone.
    SetKeyboardTickCountProvider([this] { return Now; });
    Window.Model = &Model;
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
  }
  void TearDown() override {
    // The control goes first, while the clock, the command table and the model it was built on are
    // still there.
    Control.reset();
    SetKeyboardTickCountProvider(nullptr);
    TdxControlCommandRegistry::Clear();
  }

  // A key as the window delivers it: down, the character it makes, up.
  void Type(Char AChar, TShiftState AShift = NoShift) {
    // A character without a key of its own is sent as key 0, so the down and up events still
    // surround its key press.
    uint16_t key = CharToKey(AChar).value_or(0);
    Keyboard().KeyDown(key, AShift);
    Char ch = AChar;
    Keyboard().KeyPress(ch, AShift);
    Keyboard().KeyUp(key, AShift);
  }
  bool KeyDown(uint16_t AKey, TShiftState AShift) {
    Keyboard().KeyDown(AKey, AShift);
    // Read between down and up, so that the answer belongs to this key. No character is sent here,
    // unlike in Type.
    const bool handled = Keyboard().SuppressKeyPressHandling();
    Keyboard().KeyUp(AKey, AShift);
    return handled;
  }
  TdxCustomKeyboardController& Keyboard() { return *Control->KeyboardController(); }
  static std::vector<TdxExecutedCommand>& Log() { return ExecutedCommands(); }

  // Time stands still unless a test adds to it, which makes the typing interval exact.
  uint32_t Now = 1000;
  TdxDocumentModel Model;
  TdxControlWindowDouble Window;
  // Takes the address of Window, so it has to stay declared below it.
  TdxInnerControlOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxKeyboardHandlerTest, ShortcutsRunTheCommandsOfTheirIdentifiers) {
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    int32_t Id;
  };
  for (const TCase& c : {TCase{'B', Ctrl, 48}, TCase{'3', Ctrl, 66}, TCase{13, Ctrl, 39},
                         TCase{13, CtrlShift, 40}, TCase{37, NoShift, 2}}) {
    SCOPED_TRACE(c.Id);
    Log().clear();
    EXPECT_TRUE(KeyDown(c.Key, c.Shift));
    EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{c.Id, String()}}));
  }
  // Keys of no table, and the published control's own table in a plain control, stay unhandled.
  Log().clear();
  EXPECT_FALSE(KeyDown('Q', Ctrl));
  EXPECT_FALSE(KeyDown('S', Ctrl));
  EXPECT_TRUE(Log().empty());
}

TEST_F(TdxKeyboardHandlerTest, AShortcutHandlerCanTakeOverOrForbidTheShortcut) {
  bool handled = false;
  bool allow = true;
  TdxRichEditCommandId seen = TdxRichEditCommandIdNone;
  // The lambda reads both flags by reference, so one subscription serves the three presses below.
  Control->OnShortCut.Subscribe([&](TdxRichEditShortCutEventArgs& AArgs) {
    seen = AArgs.Command();
    AArgs.SetHandled(handled);
    AArgs.SetAllow(allow);
  });
  handled = true;
  EXPECT_TRUE(KeyDown('B', Ctrl));
  EXPECT_EQ(seen, static_cast<TdxRichEditCommandId>(48));
  handled = false;
  allow = false;
  EXPECT_FALSE(KeyDown('B', Ctrl));
  // Covers both presses so far: a shortcut the handler took counts as handled and a forbidden one
  // does not, but neither runs the command.
  EXPECT_TRUE(Log().empty());
  allow = true;
  EXPECT_TRUE(KeyDown('B', Ctrl));
  EXPECT_EQ(Log().size(), 1u);
}

TEST_F(TdxKeyboardHandlerTest, TextTypedWithinTheIntervalGoesInWordByWord) {
  for (Char ch : String(u"ab cd")) {
    Type(ch);
    // Five characters at 10 ticks each take the clock from 1000 to 1050, which is still within the
    // interval, so nothing has gone in yet. The flush then splits the text after the space, into
    // "ab " and "cd".
    Now += 10;
  }
  EXPECT_TRUE(Log().empty());
  Control->FlushPendingTextInput();
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{324, u"ab "}, {324, u"cd"}}));
  EXPECT_EQ(DocumentText(Model), u"ab cd");

  // A character more than the interval after the last flush goes in with what waited.
  Log().clear();
  Type(u'e');
  // The last flush was at tick 1050, and so is the "e", which waits. The "f" comes at 1151 and
  // sends both without an explicit flush.
  Now += 101;
  Type(u'f');
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{324, u"ef"}}));
}

// Ctrl with a character key no table takes types nothing, in either layout; with Alt as well
// (AltGr on some keyboards) and with Shift alone the character goes in.
TEST_F(TdxKeyboardHandlerTest, ACharacterKeyWithCtrlTypesNothing) {
  const TShiftState CtrlAlt{TShiftStateItem::ssCtrl, TShiftStateItem::ssAlt};
  const TShiftState Shift{TShiftStateItem::ssShift};
  struct TCase {
    Char Character;
    TShiftState Shift;
    const char16_t* Typed;
  };
  for (const TCase& c : {TCase{u'-', Ctrl, u""}, TCase{u'_', CtrlShift, u""}, TCase{u'=', Ctrl, u""},
                         TCase{u'\u0436', Ctrl, u""}, TCase{u'-', NoShift, u"-"}, TCase{u'_', Shift, u"_"},
                         TCase{u'\u20AC', CtrlAlt, u"\u20AC"}}) {
    SCOPED_TRACE(static_cast<int>(c.Character));
    Log().clear();
    Type(c.Character, c.Shift);
    // Without the flush a single character would still be waiting, and an empty log would prove
    // nothing.
    Control->FlushPendingTextInput();
    const String typed(c.Typed);
    std::vector<TdxExecutedCommand> expected;
    // Where nothing is typed, the log must hold no command at all, not one with an empty text.
    if (!typed.empty()) expected.push_back({324, typed});
    EXPECT_EQ(Log(), expected);
  }
}

TEST_F(TdxKeyboardHandlerTest, PendingTextGoesInBeforeAnyCommand) {
  Type(u'x');
  Type(u'y');
  EXPECT_TRUE(KeyDown(37, NoShift));
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{324, u"xy"}, {2, String()}}));
  // A command run from elsewhere (a ribbon button, the program) takes it first too.
  Log().clear();
  Type(u'z');
  Control->CreateCommand(static_cast<TdxRichEditCommandId>(48))->Execute();
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{324, u"z"}, {48, String()}}));
}

TEST_F(TdxKeyboardHandlerTest, OvertypeModeTypesThroughTheOvertypeCommand) {
  Control->SetOvertype(true);
  Type(u'q');
  Control->FlushPendingTextInput();
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{325, u"q"}}));
}

TEST_F(TdxKeyboardHandlerTest, OnlyEditingShortcutsCanModifyTheDocument) {
  EXPECT_TRUE(Keyboard().CanKeyDownModifyEdit('B', Ctrl));
  EXPECT_TRUE(Keyboard().CanKeyDownModifyEdit(13, Ctrl));
  // Both answers are false for different reasons: key 37 has a command (2, as above) that does not
  // edit, while Ctrl+Q has none.
  EXPECT_FALSE(Keyboard().CanKeyDownModifyEdit(37, NoShift));
  EXPECT_FALSE(Keyboard().CanKeyDownModifyEdit('Q', Ctrl));
}

TEST_F(TdxKeyboardHandlerTest, ThePublishedControlsHandlerAddsItsOwnTableAndSavesWhatWasTyped) {
  TdxControlKeyboardInnerControl control(&Owner, &Model);
  control.BeginInitialize();
  control.EndInitialize();
  // The window must lead to the control under test while its commands run.
  Window.Inner = &control;
  TdxCustomKeyboardController& keyboard = *control.KeyboardController();
  Char ch = u'k';
  keyboard.KeyPress(ch);
  uint16_t key = 'S';
  keyboard.KeyDown(key, Ctrl);
  EXPECT_TRUE(keyboard.SuppressKeyPressHandling());
  // Ctrl+S runs command 84 here, though the plain control leaves it unhandled. The waiting "k"
  // goes in ahead of it, so a save includes it.
  EXPECT_EQ(Log(), (std::vector<TdxExecutedCommand>{{324, u"k"}, {84, String()}}));
  // The local control dies at the end of this test, before TearDown, so the window must not keep
  // pointing to it.
  Window.Inner = Control.get();
}

TEST(TdxRichEditKeyboardDefaultHandler, SplitsAfterWhiteSpaceAndPunctuation) {
  // Besides the plain marks these are the no-break space (160), the soft hyphen (173) and the line
  // separator (0x2028).
  for (Char ch : {u' ', u'\t', u'.', u',', u'!', Char(160), Char(173), Char(0x2028)})
    EXPECT_TRUE(TdxRichEditKeyboardDefaultHandler::IsTextSplitCharacter(ch)) << int(ch);
  for (Char ch : {u'a', u'Z', u'5', Char(0x0436)})
    EXPECT_FALSE(TdxRichEditKeyboardDefaultHandler::IsTextSplitCharacter(ch)) << int(ch);
}

}  // namespace
