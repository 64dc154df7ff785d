#include <gtest/gtest.h>

#include "platform/core/String.h"
#include "platform/testing/LocaleScope.h"
#include "richedit/spelling/AutoCorrectEngine.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerTextController.h"

namespace {

// An edit control as auto-correct sees it: the key press is reported before the control inserts
// the character, and a correction is carried out after it, as the real editors do.
class TypingEdit : public IdxSpellCheckerAutoCorrectAdapter {
 public:
  String Text;
  int32_t Caret = 0;
  bool RichEdit = false;

  std::shared_ptr<IdxSpellCheckTextController> CreateController() override {
    return std::make_shared<TdxSpellCheckerTextController>(Text);
  }
  bool IsReadOnly() const override { return false; }
  void GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override {
    AStart = TdxSpellCheckerIntegerPosition::Create(0);
    AFinish = TdxSpellCheckerIntegerPosition::Create(static_cast<int32_t>(Text.size()));
  }
  void UpdateController(IdxSpellCheckTextController& AController) override {
    static_cast<TdxSpellCheckerTextController&>(AController).SetText(Text);
  }
  void GetCaretPosition(TdxSpellCheckerPositionPtr& APosition) override {
    APosition = TdxSpellCheckerIntegerPosition::Create(Caret);
  }
  bool IgnoreCaretReturn() override { return RichEdit; }
  void ApplyAutoCorrect(const TdxSpellCheckerAutoCorrectWordInfo& AWordInfo) override {
    FPending = AWordInfo.ToWordRange();
    FHasPending = true;
  }

  void Type(TdxSpellCheckerAutoCorrectManager& AManager, const String& AKeys) {
    for (const Char key : AKeys) {
      if (RichEdit && key == u'\r') Insert(key);  // a rich edit has the break in place already
      AManager.KeyPress(key);
      if (key == 26) continue;
      if (!(RichEdit && key == u'\r')) Insert(key);
      if (!FHasPending) continue;
      FHasPending = false;
      Text.replace(static_cast<size_t>(FPending.SelStart), static_cast<size_t>(FPending.SelLength),
                   FPending.Replacement);
      Caret = FPending.NewSelStart;
    }
  }

 private:
  void Insert(Char AKey) {
    const String typed = AKey == u'\r' && !RichEdit ? String(u"\r\n") : String(1, AKey);
    Text.insert(static_cast<size_t>(Caret), typed);
    Caret += static_cast<int32_t>(typed.size());
  }
  TdxSpellCheckerAutoCorrectWordRange FPending;
  bool FHasPending = false;
};

class CapsLockDouble : public IdxSpellCheckerCapsLockState {
 public:
  bool On = false;
  int32_t Toggles = 0;
  bool IsCapsLockToggled() const override { return On; }
  void ToggleCapsLock() override {
    On = !On;
    ++Toggles;
  }
};

struct AutoCorrectSetup {
  AutoCorrectSetup() : Options(nullptr), Manager(Options) {
    Options.SetActive(true);
    Options.Replacements().Add(u"teh", u"the");
    Options.Replacements().Add(u"e.g.", u"for example");
    Manager.SetAdapter(Edit);
    SpellCheckerCapsLock::SetState(CapsLock);
  }
  ~AutoCorrectSetup() { SpellCheckerCapsLock::SetState(nullptr); }
  TdxSpellCheckerAutoCorrectOptions Options;
  TdxSpellCheckerAutoCorrectManager Manager;
  std::shared_ptr<TypingEdit> Edit = std::make_shared<TypingEdit>();
  std::shared_ptr<CapsLockDouble> CapsLock = std::make_shared<CapsLockDouble>();
};

}  // namespace

TEST(TdxSpellCheckerAutoCorrectManager, CorrectsWhatIsTyped) {
  struct Case {
    const char16_t* Typed;
    bool CapsLock;
    const char16_t* Exception;
    const char16_t* Expected;
    int32_t Caret;
  };
  const Case cases[] = {
      // The replacement, then the sentence capital on the replaced word; the caret stays after the
      // blank, moved once for both rules.
      {u"teh ", false, nullptr, u"The ", 4},
      {u"so teh ", false, nullptr, u"So the ", 7},
      {u"THe ", false, nullptr, u"The ", 4},
      {u"THE ", false, nullptr, u"THE ", 4},
      {u"ABc ", false, u"ABc", u"ABc ", 4},  // an exception keeps its capitals
      // A digit ends the word for the capital rules, not for the replacement.
      {u"teh1", false, nullptr, u"Teh1", 4},
      {u"hELLO ", true, nullptr, u"Hello ", 6},
      {u"hELLO ", false, nullptr, u"hELLO ", 6},  // Caps Lock off: no rule applies
      {u"hello. world ", false, nullptr, u"Hello. World ", 13},
      {u"Mr. smith ", false, u"Mr.", u"Mr. smith ", 10},
      // An entry ending in the punctuation just typed covers the key (the first "e." already
      // started the sentence with a capital).
      {u"e.g.", false, nullptr, u"For example", 11},
      {u"so e.g.", false, nullptr, u"So for example", 14},
      // Enter in a memo inserts CR LF: the caret is moved over both.
      {u"one\rtwo ", false, nullptr, u"One\r\nTwo ", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Typed, c.Typed + std::char_traits<char16_t>::length(c.Typed)));
    AutoCorrectSetup setup;
    setup.CapsLock->On = c.CapsLock;
    if (c.Exception != nullptr) {
      setup.Options.FirstLetterExceptions().Add(c.Exception);
      setup.Options.InitialCapsExceptions().Add(c.Exception);
    }
    setup.Edit->Type(setup.Manager, c.Typed);
    EXPECT_EQ(setup.Edit->Text, c.Expected);
    EXPECT_EQ(setup.Edit->Caret, c.Caret);
  }
}

TEST(TdxSpellCheckerAutoCorrectManager, RichEditBreaksMoveTheCaretOnce) {
  AutoCorrectSetup setup;
  setup.Edit->RichEdit = true;
  setup.Edit->Type(setup.Manager, u"teh\r");
  EXPECT_EQ(setup.Edit->Text, u"The\r");
  EXPECT_EQ(setup.Edit->Caret, 4);
}

TEST(TdxSpellCheckerAutoCorrectManager, DisableCapsLockSwitchesItOff) {
  AutoCorrectSetup setup;
  setup.Options.SetDisableCapsLock(true);
  setup.CapsLock->On = true;
  setup.Edit->Type(setup.Manager, u"hELLO ");
  EXPECT_EQ(setup.Edit->Text, u"Hello ");
  EXPECT_FALSE(setup.CapsLock->On);
  EXPECT_EQ(setup.CapsLock->Toggles, 1);
}

TEST(TdxSpellCheckerAutoCorrectManager, UndoLearnsTheExceptions) {
  {
    AutoCorrectSetup setup;
    setup.Edit->Type(setup.Manager, u"see etc. more ");
    EXPECT_EQ(setup.Edit->Text, u"See etc. More ");
    setup.Edit->Type(setup.Manager, String(1, Char(26)));
    EXPECT_GE(setup.Options.FirstLetterExceptions().Find(u"etc."), 0);
    EXPECT_EQ(setup.Manager.LastApplyRule(), nullptr);
  }
  {
    AutoCorrectSetup setup;
    setup.Edit->Type(setup.Manager, u"CDrom ");
    EXPECT_EQ(setup.Edit->Text, u"Cdrom ");
    setup.Edit->Type(setup.Manager, String(1, Char(26)));
    EXPECT_GE(setup.Options.InitialCapsExceptions().Find(u"CDrom"), 0);
  }
  {
    AutoCorrectSetup setup;
    setup.Options.FirstLetterExceptions().SetAutoInclude(false);
    setup.Edit->Type(setup.Manager, u"see etc. more ");
    setup.Edit->Type(setup.Manager, String(1, Char(26)));
    EXPECT_LT(setup.Options.FirstLetterExceptions().Find(u"etc."), 0);
  }
}

TEST(TdxSpellCheckerAutoCorrectManager, AHandlerMayRefuseOrChangeTheCorrection) {
  AutoCorrectSetup setup;
  setup.Manager.OnAutoCorrect = [](IdxSpellCheckerAutoCorrectRule&, TdxSpellCheckerAutoCorrectWordRange&) {
    return false;
  };
  setup.Edit->Type(setup.Manager, u"teh ");
  EXPECT_EQ(setup.Edit->Text, u"teh ");
  setup.Manager.OnAutoCorrect = [](IdxSpellCheckerAutoCorrectRule&,
                                   TdxSpellCheckerAutoCorrectWordRange& ARange) {
    ARange.Replacement = u"THE";
    return true;
  };
  setup.Edit->Type(setup.Manager, u"teh ");
  EXPECT_EQ(setup.Edit->Text, u"teh THE ");
}

TEST(TdxSpellCheckerAutoCorrectEngine, TheEditingControlsWordNeedsABlankBeforeIt) {
  TdxSpellCheckerAutoCorrectOptions options(nullptr);
  options.Replacements().Add(u"teh", u"the");
  struct Case {
    const char16_t* Text;
    int32_t Start;
    bool Applies;
    const char16_t* Word;
  };
  const Case cases[] = {
      {u"(teh", 1, false, u"teh"},
      {u"\"teh", 1, false, u"teh"},
      {u"x teh", 2, true, u"the"},
      {u"teh", 0, true, u"The"},
  };
  for (const Case& c : cases) {
    TdxSpellCheckerTextController controller(c.Text);
    TdxSpellCheckerAutoCorrectEngine engine(&options, &controller);
    TdxSpellCheckerAutoCorrectWordInfo info;
    info.SpellingAreaStart = controller.MakePosition(0);
    info.SpellingAreaFinish = controller.MakePosition(static_cast<int32_t>(controller.Text().size()));
    info.WordPositionStart = controller.MakePosition(c.Start);
    info.WordPositionFinish = info.SpellingAreaFinish;
    info.Word = controller.Text().substr(static_cast<size_t>(c.Start));
    EXPECT_EQ(engine.Check(info), c.Applies) << static_cast<int>(c.Start);
    EXPECT_EQ(info.Word, c.Word);
    EXPECT_EQ(info.Rule != nullptr, c.Applies);
  }
}

TEST(TdxSpellCheckerAutoCorrectEngine, RulesGoQuietWhenTheirOptionsAreGone) {
  auto options = std::make_unique<TdxSpellCheckerAutoCorrectOptions>(nullptr);
  options->InitialCapsExceptions().SetAutoInclude(true);
  TdxSpellCheckerCorrectInitialCapsRule rule(options.get());
  EXPECT_TRUE(rule.GetActive());
  options.reset();
  EXPECT_FALSE(rule.GetActive());
  rule.Undo();  // nothing to add to, nothing happens
}

TEST(TdxSpellCheckerAutoCorrectOptions, SuggestionsComeFromTheCacheOnly) {
  TdxCustomSpellChecker checker;
  auto& words = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  words.SetOptions({});
  words.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  for (const char16_t* word : {u"world", u"cat", u"bat"}) words.AddWord(word);
  TdxSpellCheckerAutoCorrectOptions options(&checker);
  String replacement;
  // Nothing searched yet: a key press does not start a search.
  EXPECT_FALSE(options.GetReplacement(u"wrld", replacement));
  ASSERT_EQ(checker.GetSuggestions(u"wrld"), std::vector<String>{u"world"});
  ASSERT_TRUE(options.GetReplacement(u"wrld", replacement));
  EXPECT_EQ(replacement, u"world");
  // Two suggestions: none is taken.
  ASSERT_GE(checker.GetSuggestions(u"zat").size(), 2u);
  EXPECT_FALSE(options.GetReplacement(u"zat", replacement));
  options.SetAutomaticallyUseSuggestions(false);
  EXPECT_FALSE(options.GetReplacement(u"wrld", replacement));
}

// Under the Russian interface the options start with the common Russian abbreviations: the word
// after "см.", "т. е." (or "т.е."), "г." goes on in lower case, as the editing control asks for the
// word before a typed blank, while a sentence after a plain full stop still starts with a capital.
// The English interface starts with no abbreviation of its own.
TEST(TdxSpellCheckerAutoCorrectEngine, TheRussianInterfaceKnowsTheRussianAbbreviations) {
  struct Case {
    const char16_t* Text;  // the word checked is the last one
    uint32_t Locale;
    const char16_t* Word;
  };
  const Case cases[] = {
      {u"Текст, см. раздел", 1049, u"раздел"}, {u"См. раздел", 1049, u"раздел"},
      {u"Это, т. е. раздел", 1049, u"раздел"}, {u"Это, т.е. раздел", 1049, u"раздел"},
      {u"В 2020 г. было", 1049, u"было"},      {u"Глава 3, рис. пять", 1049, u"пять"},
      {u"Конец. раздел", 1049, u"Раздел"},     {u"Конец. Итого: стр. раздел", 1049, u"раздел"},
      {u"Текст, см. раздел", 0, u"Раздел"},    {u"Это, т. е. раздел", 0, u"Раздел"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text) + " under " + std::to_string(c.Locale));
    TdxLocaleScope locale(c.Locale);
    TdxSpellCheckerAutoCorrectOptions options(nullptr);
    TdxSpellCheckerTextController controller(c.Text);
    TdxSpellCheckerAutoCorrectEngine engine(&options, &controller);
    const String& text = controller.Text();
    const auto start = static_cast<int32_t>(text.rfind(u' ') + 1);
    TdxSpellCheckerAutoCorrectWordInfo info;
    info.SpellingAreaStart = controller.MakePosition(0);
    info.SpellingAreaFinish = controller.MakePosition(static_cast<int32_t>(text.size()));
    info.WordPositionStart = controller.MakePosition(start);
    info.WordPositionFinish = info.SpellingAreaFinish;
    info.Word = text.substr(static_cast<size_t>(start));
    engine.Check(info);
    EXPECT_EQ(platform::ToUtf8(info.Word), platform::ToUtf8(c.Word));
  }
}

// Typed into a text field of the Russian interface: the abbreviation itself and the word after it
// stay as typed.
TEST(TdxSpellCheckerAutoCorrectManager, TypedRussianAbbreviationsKeepTheNextWordsCase) {
  TdxLocaleScope russian(1049);
  AutoCorrectSetup setup;
  setup.Edit->Type(setup.Manager, u"итог, см. раздел 2, т. е. план на 2026 г. для всех. новое ");
  EXPECT_EQ(platform::ToUtf8(setup.Edit->Text), "Итог, см. раздел 2, т. е. план на 2026 г. для всех. Новое ");
}
