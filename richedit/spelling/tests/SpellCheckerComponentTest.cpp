#include <gtest/gtest.h>

#include "platform/testing/LocaleScope.h"
#include "richedit/spelling/AffixDictionary.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/HunspellDictionary.h"
#include "richedit/spelling/SpellCheckerCheckMode.h"
#include "richedit/spelling/SpellCheckerTextAdapter.h"
#include "richedit/spelling/SpellCheckerTextController.h"

namespace {

const TdxSpellCheckerControlClass kComponentEditClass{"ComponentTestEdit", nullptr};
const TdxSpellCheckerControlClass kComponentInnerClass{"ComponentTestInner", &kComponentEditClass};
const TdxSpellCheckerControlClass kComponentButtonClass{"ComponentTestButton", nullptr};

struct ComponentControl : IdxSpellCheckerAdaptable {
  ComponentControl(const TdxSpellCheckerControlClass& AClass, String AText,
                   IdxSpellCheckerAdaptable* AContainer = nullptr)
      : Class(AClass),
        Adapter(std::make_shared<TdxSpellCheckerTextAdapter>(std::move(AText))),
        Outer(AContainer) {}
  const TdxSpellCheckerControlClass& SpellCheckerClass() const override { return Class; }
  IdxSpellCheckerAdaptable* Container() const override { return Outer; }
  const TdxSpellCheckerControlClass& Class;
  std::shared_ptr<TdxSpellCheckerTextAdapter> Adapter;
  IdxSpellCheckerAdaptable* Outer;
};

class CountingDialogs : public IdxSpellCheckerDialogs {
 public:
  std::vector<String> Checked;
  std::vector<String> Messages;
  int32_t Result = 1;
  TdxCustomSpellChecker* Checker = nullptr;
  int32_t ManualDuringDialog = -1;
  int32_t ShowSpellingDialog(TdxSpellCheckerDialogCheckMode& AMode) override {
    Checked.push_back(AMode.MisspelledWord());
    if (Checker != nullptr) ManualDuringDialog = Checker->ManualCheckCount().load();
    return Result;
  }
  void ShowMessage(const String& AText) override { Messages.push_back(AText); }
  bool AskYesNo(const String&) override { return false; }
};

class RecordingEditors : public IdxSpellCheckerEditorsManager {
 public:
  std::vector<std::string> Calls;
  void CheckFinish() override { Calls.push_back("finish"); }
  void CheckStart(void*) override { Calls.push_back("start"); }
  void DrawMisspellings(void*) override { Calls.push_back("draw"); }
  void KeyPress(Char) override { Calls.push_back("press"); }
  void KeyDown(void*, uint16_t, uint32_t) override { Calls.push_back("down"); }
  void KeyUp(void*, uint16_t, uint32_t) override { Calls.push_back("up"); }
  void LayoutChanged(void*) override { Calls.push_back("layout"); }
  bool QueryPopup(void*, const TPoint&) override {
    Calls.push_back("popup");
    return true;
  }
  void SelectionChanged(void*) override { Calls.push_back("selection"); }
  void TextChanged(void*) override { Calls.push_back("text"); }
  void UndoLastRule() override { Calls.push_back("undo"); }
  void ManualCheckChanged() override { Calls.push_back("manual"); }
  void Refresh(TdxChangeType AChangeType) override {
    Calls.push_back(AChangeType == TdxChangeType::ctHard ? "refresh-hard" : "refresh");
  }
};

struct ComponentSetup {
  ComponentSetup() : Checker(&Dialogs) {
    Dialogs.Checker = &Checker;
    auto& words = Checker.AddDictionary<TdxUserSpellCheckerDictionary>();
    words.SetOptions({});
    words.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
    for (const char16_t* word : {u"the", u"cat", u"sat"}) words.AddWord(word);
    TdxSpellCheckerAdapters::Register(kComponentEditClass, [](IdxSpellCheckerAdaptable& AObject) {
      return std::static_pointer_cast<IdxSpellCheckerAdapter>(
          static_cast<ComponentControl&>(AObject).Adapter);
    });
  }
  ~ComponentSetup() { TdxSpellCheckerAdapters::Unregister(kComponentEditClass); }
  CountingDialogs Dialogs;
  TdxCustomSpellChecker Checker;
};

}  // namespace

TEST(TdxCustomSpellChecker, ChecksEditControlsThroughTheRegistry) {
  ComponentSetup setup;
  ComponentControl edit(kComponentEditClass, u"the cxt");
  ComponentControl inner(kComponentInnerClass, u"inner cot", &edit);
  ComponentControl button(kComponentButtonClass, u"caption wrd");
  setup.Checker.Check(edit);
  setup.Checker.Check(inner);   // its container is checked
  setup.Checker.Check(button);  // no adapter: skipped
  EXPECT_EQ(setup.Dialogs.Checked, (std::vector<String>{u"cxt", u"cxt"}));
  EXPECT_EQ(setup.Dialogs.ManualDuringDialog, 1);
  EXPECT_EQ(setup.Checker.ManualCheckCount().load(), 0);
}

TEST(TdxCustomSpellChecker, ContainerCheckStopsAtACancelAndReportsOnce) {
  for (const int32_t result : {1, 2}) {
    ComponentSetup setup;
    setup.Dialogs.Result = result;
    ComponentControl first(kComponentEditClass, u"the cxt");
    ComponentControl button(kComponentButtonClass, u"wrd");
    ComponentControl second(kComponentEditClass, u"cot sat");
    setup.Checker.CheckContainer({&first, &button, &second});
    if (result == 1) {
      EXPECT_EQ(setup.Dialogs.Checked, (std::vector<String>{u"cxt", u"cot"}));
      // One completion notice for the container, not one per control.
      EXPECT_EQ(setup.Dialogs.Messages.size(), 1u);
    } else {
      EXPECT_EQ(setup.Dialogs.Checked, std::vector<String>{u"cxt"});
      EXPECT_TRUE(setup.Dialogs.Messages.empty());
    }
  }
}

TEST(TdxCustomSpellChecker, LanguagesOfTheDictionariesOnce) {
  const TdxLocaleScope russian(1049);
  {
    TdxCustomSpellChecker checker;
    checker.AddDictionary<TdxHunspellDictionary>().SetLanguage(1049);
    checker.AddDictionary<TdxHunspellDictionary>().SetLanguage(1033);
    checker.AddDictionary<TdxOpenOfficeDictionary>().SetLanguage(1033);
    checker.AddDictionary<TdxUserSpellCheckerDictionary>().SetLanguage(1031);
    std::vector<std::pair<String, uint32_t>> languages;
    checker.PopulateLanguages(languages);
    EXPECT_EQ(languages,
              (std::vector<std::pair<String, uint32_t>>{{u"Русский", 1049}, {u"Английский (США)", 1033}}));
  }
}

TEST(TdxSpellCheckerDictionaryClasses, KindsAreFoundByName) {
  TdxCustomSpellChecker checker;
  EXPECT_NE(dynamic_cast<TdxOpenOfficeDictionary*>(checker.AddDictionary(u"OpenOffice")), nullptr);
  EXPECT_NE(dynamic_cast<TdxISpellDictionary*>(checker.AddDictionary(u"ISpell")), nullptr);
  EXPECT_NE(dynamic_cast<TdxHunspellDictionary*>(checker.AddDictionary(u"Hunspell")), nullptr);
  EXPECT_EQ(checker.AddDictionary(u"Nonexistent"), nullptr);
  EXPECT_EQ(checker.DictionaryCount(), 3);
  TdxSpellCheckerDictionaryClasses::Register(u"Words", [](TdxCustomSpellChecker* AChecker) {
    return std::make_unique<TdxSpellCheckerDictionary>(AChecker);
  });
  EXPECT_NE(checker.AddDictionary(u"Words"), nullptr);
  TdxSpellCheckerDictionaryClasses::Unregister(u"Words");
  EXPECT_EQ(checker.AddDictionary(u"Words"), nullptr);
}

TEST(TdxCustomSpellChecker, EditorNoticesReachTheManagers) {
  ComponentSetup setup;
  RecordingEditors editors;
  setup.Checker.SetEditorsManager(&editors);
  int control = 0;
  const auto spellChecker = TdxSpellCheckerInstance::CurrentSpellChecker();
  const auto spellChecker2 = TdxSpellCheckerInstance::CurrentSpellChecker2();
  ASSERT_NE(spellChecker, nullptr);
  spellChecker->CheckStart(&control);
  spellChecker->TextChanged(&control);
  spellChecker->SelectionChanged(&control);
  spellChecker->LayoutChanged(&control);
  spellChecker->DrawMisspellings(&control);
  spellChecker->KeyPress(u'a');
  EXPECT_TRUE(spellChecker->QueryPopup(&control, TPoint{-1, -1}));
  spellChecker->UndoLastRule();
  spellChecker2->KeyDown(&control, 65, 0);
  spellChecker2->KeyUp(&control, 65, 0);
  spellChecker->CheckFinish();
  EXPECT_EQ(editors.Calls, (std::vector<std::string>{"start", "text", "selection", "layout", "draw", "press",
                                                     "popup", "undo", "down", "up", "finish"}));
  editors.Calls.clear();
  ComponentControl edit(kComponentEditClass, u"the cxt");
  setup.Checker.CheckAsYouTypeOptionsObject().SetActive(true);
  editors.Calls.clear();
  setup.Checker.Check(edit);
  // The dialog check pauses check as you type and resumes it.
  EXPECT_EQ(std::count(editors.Calls.begin(), editors.Calls.end(), "manual"), 2);
  EXPECT_FALSE(spellChecker->IsCheckingManually());
  setup.Checker.SetEditorsManager(nullptr);
}

TEST(TdxCustomSpellChecker, AutoCorrectsForTheEditingControl) {
  TdxCustomSpellChecker checker;
  checker.AutoCorrectOptionsObject().SetActive(true);
  checker.AutoCorrectOptionsObject().Replacements().Add(u"teh", u"the");
  const auto spellChecker3 = TdxSpellCheckerInstance::CurrentSpellChecker3();
  ASSERT_NE(spellChecker3->AutoCorrectOptions(), nullptr);
  struct Case {
    const char16_t* Text;
    int32_t Start;
    bool Applies;
    const char16_t* Word;
  };
  for (const Case& c : {Case{u"x teh", 2, true, u"the"}, Case{u"x (teh", 3, false, u"teh"}}) {
    TdxSpellCheckerTextController controller(c.Text);
    TdxSpellCheckerAutoCorrectWordInfo info;
    info.SpellingAreaStart = controller.MakePosition(0);
    info.SpellingAreaFinish = controller.MakePosition(static_cast<int32_t>(controller.Text().size()));
    info.WordPositionStart = controller.MakePosition(c.Start);
    info.WordPositionFinish = info.SpellingAreaFinish;
    info.Word = controller.Text().substr(static_cast<size_t>(c.Start));
    EXPECT_EQ(spellChecker3->AutoCorrect(nullptr, controller, info), c.Applies);
    EXPECT_EQ(info.Word, c.Word);
  }
}

TEST(TdxSpellCheckerTextAdapter, BoundsEndOneBeforeTheLengthAndTheLastWordIsStillChecked) {
  TdxSpellCheckerTextAdapter adapter(u"0123456789");
  TdxSpellCheckerPositionPtr start, finish;
  adapter.GetSpellingBounds(start, finish);
  EXPECT_EQ(start->ToInteger(), 0);
  EXPECT_EQ(finish->ToInteger(), 9);
  adapter.GetSelection(start, finish);
  EXPECT_EQ(start->ToInteger(), 0);
  EXPECT_EQ(finish->ToInteger(), 0);
  for (const char16_t* text : {u"the cat z", u"the cat zq", u"z"}) {
    ComponentSetup setup;
    String checked = text;
    setup.Checker.Check(checked);
    ASSERT_EQ(setup.Dialogs.Checked.size(), 1u) << static_cast<int>(text[0]);
    EXPECT_EQ(setup.Dialogs.Checked[0], String(text).substr(String(text).rfind(u' ') + 1));
  }
}
