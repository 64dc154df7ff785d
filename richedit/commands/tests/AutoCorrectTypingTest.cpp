#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/text/Case.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/RichEditAutoCorrectService.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/AutoCorrectProvider.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/CaretPosition.h"
#include "richedit/view/RichEditView.h"

namespace {

const TShiftState NoKeys;
const TShiftState ShiftKey{TShiftStateItem::ssShift};
const TShiftState CtrlKey{TShiftStateItem::ssCtrl};
const TShiftState CtrlShiftKey{TShiftStateItem::ssCtrl, TShiftStateItem::ssShift};
constexpr uint16_t ReturnKey = 13;
constexpr uint16_t LeftKey = 37;
constexpr uint16_t EndKey = 35;
constexpr uint16_t HomeKey = 36;

// The published control's inner control with its keyboard: keys reach the commands as typing does.
class TdxAutoCorrectTypingControl : public TdxInnerRichEditControl {
 public:
  using TdxInnerRichEditControl::TdxInnerRichEditControl;

 protected:
  std::unique_ptr<TdxCustomKeyboardController> CreateKeyboardController() override {
    return std::make_unique<TdxRichEditControlKeyboardController>(this);
  }
};

// Capitalises a lower-case word at a sentence's start (a paragraph's, or after a full stop) once a
// trigger ends it, as the sentence-capitals rule does.
class TdxCapitalisingProvider : public TdxConditionalWordReplaceAutoCorrectProvider {
 public:
  using TdxConditionalWordReplaceAutoCorrectProvider::TdxConditionalWordReplaceAutoCorrectProvider;

 protected:
  TReplacement CalculateReplacement(const TdxAutoCorrectInfo& AInfo) override {
    if (AInfo.Text.empty() || platform::text::ToUpper(AInfo.Text[0]) == AInfo.Text[0]) return {};
    const TdxSimplePieceTable& text = *DocumentModel()->MainPieceTable();
    int32_t before = AInfo.Start.LogPosition();
    while (before > 0 && text.GetPlainText(before - 1, 1) == u" ") --before;
    if (before > 0 && text.GetPlainText(before - 1, 1) != u"\r" && text.GetPlainText(before - 1, 1) != u".")
      return {};
    String result = AInfo.Text;
    result[0] = platform::text::ToUpper(result[0]);
    return result;
  }
};

// An editor in print layout whose keys go through the keyboard's tables, with the queued
// auto-correct replacements run after every key as the program's event loop runs them.
class TdxTypingEditor {
 public:
  explicit TdxTypingEditor(bool AAutoCorrect) {
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);
    Model.SetFontCache(Fonts);
    Control = std::make_unique<TdxAutoCorrectTypingControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = &Model;
    View.SetBounds(TRect{0, 0, 400, 300});
    Control->SetActiveView(&View);
    if (AAutoCorrect)
      Control->AutoCorrectService()->RegisterProvider(std::make_shared<TdxCapitalisingProvider>(&Model));
  }
  ~TdxTypingEditor() {
    platform::UiThreadQueue::Default().Drain();
    Window.Inner = nullptr;
    Control.reset();
  }

  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  void Key(uint16_t AKey, TShiftState AShift = NoKeys) {
    uint16_t key = AKey;
    Keyboard().KeyDown(key, AShift);
    Keyboard().KeyUp(key, AShift);
    AfterKey();
  }
  void Type(const String& AText) {
    for (const Char c : AText) {
      uint16_t key = CharToKey(c).value_or(0);
      Keyboard().KeyDown(key, NoKeys);
      Char typed = c;
      Keyboard().KeyPress(typed, NoKeys);
      Keyboard().KeyUp(key, NoKeys);
      AfterKey();
    }
  }
  void Run(TdxRichEditCommandId AId) {
    Control->CreateCommand(AId)->Execute();
    AfterKey();
  }
  // Every character of the body with the formatting it shows: "ж" then its bold, italic,
  // strike-out and underline, size and font, one line per character.
  std::string Characters() {
    std::string out;
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) {
      TdxTextRunBase* run = Main().Runs()->GetItem(i);
      const TdxCharacterFormattingInfo& f = run->MergedCharacterFormatting();
      const std::string look = std::string(f.FontBold() ? " bold" : "") + (f.FontItalic() ? " italic" : "") +
                               " strike=" + std::to_string(static_cast<int>(f.FontStrikeoutType())) +
                               " underline=" + std::to_string(static_cast<int>(f.FontUnderlineType())) +
                               " size=" + std::to_string(f.DoubleFontSize()) + " " +
                               platform::ToUtf8(f.FontName());
      for (const Char c : Main().GetRunPlainText(i))
        out += (c == u'\r' ? std::string("¶") : platform::ToUtf8(String(1, c))) + look + "\n";
    }
    return out;
  }

  TdxDocumentModel Model;
  std::shared_ptr<TdxFixedFontCache> Fonts = std::make_shared<TdxFixedFontCache>();
  TdxRichEditControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxPrintLayoutViewDouble View{&Window};
  std::unique_ptr<TdxAutoCorrectTypingControl> Control;

 private:
  TdxCustomKeyboardController& Keyboard() { return *Control->KeyboardController(); }
  // What the program's event loop does between keys: the control's timer puts the typed text in,
  // the queued replacements run, and the ribbon asks the font boxes what they show, which reads
  // the formatting at the caret.
  void AfterKey() {
    Control->FlushPendingTextInput();
    platform::UiThreadQueue::Default().Drain();
    for (const TdxRichEditCommandId id :
         {TdxRichEditCommandId::ChangeFontName, TdxRichEditCommandId::ChangeFontSize}) {
      const std::unique_ptr<TdxControlCommand> command = Control->CreateCommand(id);
      const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
      command->UpdateUIState(*state);
    }
  }
};

class TdxAutoCorrectTypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
  }
  void TearDown() override { TdxControlCommandRegistry::Clear(); }
};

// A word formatted by selecting it from its end, then Return: the capital at the sentence's start
// keeps the word's formatting, and the rest of the document (the text before, the paragraph
// marks, what is typed in the next paragraphs) looks exactly as it does without auto-correct.
TEST_F(TdxAutoCorrectTypingTest, TheCapitalOfAFormattedWordChangesNoFormatting) {
  struct TCase {
    const char* Name;
    const char16_t* Before;  // typed before the word
    uint16_t SelectKey;      // with Shift (and Ctrl after a sentence), from the word's end
    TdxRichEditCommandId Format;
  };
  const TdxRichEditCommandId bold = TdxRichEditCommandId::ToggleFontBold;
  const TdxRichEditCommandId struck = TdxRichEditCommandId::ToggleFontDoubleStrikeout;
  for (const TCase& c :
       {TCase{"bold, the paragraph's start", u"", HomeKey, bold},
        TCase{"struck, the paragraph's start", u"", HomeKey, struck},
        TCase{"italic, the paragraph's start", u"", HomeKey, TdxRichEditCommandId::ToggleFontItalic},
        TCase{"bold, after a sentence", u"Да. ", LeftKey, bold},
        TCase{"struck, after a sentence", u"Да. ", LeftKey, struck}}) {
    SCOPED_TRACE(c.Name);
    const auto edit = [&c](TdxTypingEditor& AEditor) {
      AEditor.Type(c.Before);
      AEditor.Type(u"жирное");
      AEditor.Key(c.SelectKey, c.SelectKey == HomeKey ? ShiftKey : CtrlShiftKey);
      AEditor.Run(c.Format);
      AEditor.Key(EndKey);
      AEditor.Key(ReturnKey);
      AEditor.Type(u"Второй абзац");
      AEditor.Key(ReturnKey);
      AEditor.Type(u"Третий");
      AEditor.Key(ReturnKey);
    };
    TdxTypingEditor corrected(true);
    edit(corrected);
    TdxTypingEditor plain(false);
    edit(plain);
    const int32_t word = static_cast<int32_t>(String(c.Before).size());
    ASSERT_EQ(platform::ToUtf8(corrected.Main().GetPlainText(word, 6)), "Жирное");
    ASSERT_EQ(platform::ToUtf8(plain.Main().GetPlainText(word, 6)), "жирное");
    std::string expected = plain.Characters();
    // The lines of the characters before the word, then the word's first letter.
    size_t at = 0;
    for (int32_t i = 0; i < word; ++i) at = expected.find('\n', at) + 1;
    ASSERT_EQ(expected.compare(at, std::string("ж").size(), "ж"), 0) << expected;
    expected.replace(at, std::string("ж").size(), "Ж");
    EXPECT_EQ(corrected.Characters(), expected);
  }
}

// The caret leaves a word, the word is formatted, the caret comes back: text typed there takes the
// word's new formatting, as does the paragraph mark Return puts there.
TEST_F(TdxAutoCorrectTypingTest, TheCaretTypesInTheFormattingOfTheTextBeforeItAsItIsNow) {
  TdxTypingEditor editor(false);
  editor.Type(u"жирное");
  editor.Key(HomeKey, ShiftKey);
  editor.Key('B', CtrlKey);
  editor.Key(EndKey);
  editor.Type(u"хх");
  editor.Key(ReturnKey);
  // The two typed letters and the mark after them, as the word before them now looks.
  const std::string characters = editor.Characters();
  const std::string bold = " bold strike=0 underline=0 size=22 Calibri\n";
  EXPECT_NE(characters.find("е" + bold + "х" + bold + "х" + bold + "¶" + bold), std::string::npos)
      << characters;
}

// The link dialog's answer: a link with a text to display.
class TdxLinkFormDouble : public IdxHyperlinkForm {
 public:
  bool ShowHyperlinkForm(const String&, const TdxHyperlinkInfo&, const String&, int32_t, int32_t,
                         TdxHyperlinkFormAnswer& AAnswer) override {
    AAnswer.Info.SetNavigateUri(u"https://example.com/");
    AAnswer.HasText = true;
    AAnswer.Text = u"site";
    return true;
  }
};

// Text typed right after a link the dialog put in (the caret past the field's end, where the
// dialog leaves it) continues the text before the link, not the link's style.
TEST_F(TdxAutoCorrectTypingTest, TextTypedAfterALinkTakesNoLinkStyle) {
  TdxLinkFormDouble form;
  SetHyperlinkForm(&form);
  const platform::ScopeExit noForm([] { SetHyperlinkForm(nullptr); });
  for (const bool bold : {false, true}) {
    SCOPED_TRACE(bold ? "after bold text" : "after plain text");
    TdxTypingEditor editor(false);
    if (bold) editor.Key('B', CtrlKey);
    editor.Type(u"see ");
    editor.Run(TdxRichEditCommandId::ShowHyperlinkForm);
    ASSERT_EQ(editor.Main().Fields().Count(), 1);
    const TdxField& field = *editor.Main().Fields()[0];
    ASSERT_NE(editor.Main().Runs()->GetItem(field.Result().Start())->CharacterStyleIndex(), 0)
        << "the link's text has the link's style";
    editor.Type(u"x more");
    const int32_t resultStart = editor.Main().GetRunLogPosition(field.Result().Start());
    EXPECT_EQ(editor.Main().GetPlainText(resultStart,
                                         editor.Main().GetRunLogPosition(field.Result().End()) - resultStart),
              u"site")
        << "the typed text went into the link";
    const std::string characters = editor.Characters();
    const std::string look = std::string(bold ? " bold" : "") + " strike=0 underline=0 size=22 Calibri\n";
    EXPECT_NE(characters.find("x" + look + " " + look + "m" + look), std::string::npos) << characters;
    for (int32_t i = field.LastRunIndex() + 1; i < editor.Main().Runs()->Count(); ++i)
      EXPECT_EQ(editor.Main().Runs()->GetItem(i)->CharacterStyleIndex(), 0) << "run " << i;
  }
}

}  // namespace
