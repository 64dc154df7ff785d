/*
 * Drives the controllers behind the spelling dialogs, the option forms and the popup menu without
 * opening a window. The checking tests build a checker and a text adapter over a short string,
 * initialize a check mode, then a form controller on that mode, and compare captions, enabled
 * states and the adapter's text after each action. A small user dictionary decides which words are
 * correct, so the strings are written around its five words. Scripted dialogs answer the questions
 * and record them. Tests that compare Russian captions hold a locale scope while they run.
 */
#include <gtest/gtest.h>

#include "platform/testing/LocaleScope.h"
#include "richedit/spelling/CheckAsYouType.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerTextAdapter.h"
#include "richedit/spelling/SpellingDialogControllers.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

// Stands in for the user: it answers each question with Answer and keeps the texts it was given.
// The lists only grow, so a test that triggers a second question has to count from the first.
class AnsweringDialogs : public IdxSpellCheckerDialogs {
 public:
  // No is the default, so a change that needs a confirmation is refused unless the test sets this.
  // It may be switched between two calls on the same form.
  bool Answer = false;
  std::vector<String> Questions;
  std::vector<String> Messages;
  int32_t ShowSpellingDialog(TdxSpellCheckerDialogCheckMode&) override { return 2; }
  void ShowMessage(const String& AText) override { Messages.push_back(AText); }
  bool AskYesNo(const String& AText) override {
    Questions.push_back(AText);
    return Answer;
  }
};

// The member order matters: Checker is given a pointer to Dialogs, so Dialogs has to be built
// before it and destroyed after it. Words points to the dictionary created through Checker and
// must not be used once the setup is gone.
struct DialogSetup {
  explicit DialogSetup(const String& AText) : Checker(&Dialogs), Adapter(AText) {
    Words = &Checker.AddDictionary<TdxUserSpellCheckerDictionary>();
    Words->SetOptions({});
    Words->Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
    // Any other word in a test string is an error, including ordinary ones such as "and". Adding a
    // word here can change which errors the tests below meet.
    for (const char16_t* word : {u"the", u"cat", u"sat", u"hat", u"world"}) Words->AddWord(word);
    // The tests on "the the cat" rely on the second "the" being reported although the dictionary
    // knows it.
    Checker.SpellingOptions().SetIgnoreRepeatedWords(false);
  }
  AnsweringDialogs Dialogs;
  TdxCustomSpellChecker Checker;
  TdxUserSpellCheckerDictionary* Words = nullptr;
  TdxSpellCheckerTextAdapter Adapter;
};

// Separators are dropped, so an index into the result matches the menu itself only up to the first
// separator.
std::vector<String> Captions(const std::vector<TdxSpellCheckerMenuEntry>& AMenu) {
  std::vector<String> captions;
  for (const auto& entry : AMenu)
    if (!entry.Separator) captions.push_back(entry.Caption);
  return captions;
}

}  // namespace

// The words of the text are all in the dictionary, which leaves the repeated "the" at 4-7 as the
// only error. Deleting it finishes the check.
TEST(TdxSpellCheckerWordFormController, RepeatedWordOffersDeleteOnly) {
  // Captions are looked up in the current locale, so the scope comes first and lasts until the
  // test ends.
  const TdxLocaleScope russian(1049);
  DialogSetup setup(u"the the cat");
  TdxSpellCheckerWordCheckMode mode(setup.Checker, setup.Adapter);
  mode.Initialize();
  TdxSpellCheckerWordFormController form(mode, &setup.Dialogs);
  // True means that an error was found and is shown; the expectations below describe that error,
  // so the test stops here without one.
  ASSERT_TRUE(form.Initialize());
  EXPECT_EQ(form.MisspelledLabel(), u"Повторяющееся слово:");
  EXPECT_EQ(form.ChangeCaption(), u"Удалить");
  EXPECT_EQ(form.ChangeAllCaption(), u"Удалить все");
  EXPECT_TRUE(form.ChangeEnabled());
  EXPECT_FALSE(form.ChangeAllEnabled());
  EXPECT_FALSE(form.IgnoreAllEnabled());
  EXPECT_FALSE(form.AddEnabled());  // although a user dictionary is enabled
  EXPECT_TRUE(form.Change(false));
  // One blank goes with the word. Removing only the three letters would leave two blanks between
  // "the" and "cat".
  EXPECT_EQ(setup.Adapter.Text(), u"the cat");
  EXPECT_TRUE(form.Finished());
}

// An edited sentence is compared with the shown one to see whether just the misspelled word
// differs, and that decides what Change and Change All may do. Each block builds a new setup
// because a change alters the adapter's text.
TEST(TdxSpellCheckerWordFormController, MisspelledWordTakesSuggestionsOrAnEditedSentence) {
  const TdxLocaleScope russian(1049);
  {
    DialogSetup setup(u"the cot sat. cot");
    TdxSpellCheckerWordCheckMode mode(setup.Checker, setup.Adapter);
    mode.Initialize();
    TdxSpellCheckerWordFormController form(mode, &setup.Dialogs);
    ASSERT_TRUE(form.Initialize());
    EXPECT_EQ(form.MisspelledLabel(), u"Нет в словаре:");
    EXPECT_EQ(form.ChangeCaption(), u"&Заменить");
    EXPECT_TRUE(form.HasSuggestions());
    EXPECT_TRUE(form.AddEnabled());
    // The word position counts from the start of the sentence text, so it can index SentenceText
    // directly.
    EXPECT_EQ(form.SentenceText().substr(static_cast<size_t>(form.WordPositionInText()), 3), u"cot");
    // Only the word edited: Change All takes the new word everywhere.
    form.SentenceEdited(u"the cat sat.");
    EXPECT_TRUE(form.Editing());
    EXPECT_FALSE(form.SuggestionsEnabled());
    EXPECT_TRUE(form.Change(true));
    // The second "cot" lies outside the edited sentence and changes too, because the edit was
    // reduced to the pair "cot" and "cat".
    EXPECT_EQ(setup.Adapter.Text(), u"the cat sat. cat");
  }
  {
    DialogSetup setup(u"the cot sat. cot");
    TdxSpellCheckerWordCheckMode mode(setup.Checker, setup.Adapter);
    mode.Initialize();
    TdxSpellCheckerWordFormController form(mode, &setup.Dialogs);
    ASSERT_TRUE(form.Initialize());
    // More than the word edited: Change All is refused, Change replaces the sentence.
    form.SentenceEdited(u"a cat sat.");
    // "the" became "a" as well, so there is no single word to apply elsewhere. The refusal shows
    // one message and leaves the text and the edit as they were, which is why Change can still use
    // the edit below.
    EXPECT_FALSE(form.Change(true));
    ASSERT_EQ(setup.Dialogs.Messages.size(), 1u);
    EXPECT_EQ(setup.Adapter.Text(), u"the cot sat. cot");
    EXPECT_TRUE(form.Change(false));
    // Ten characters are the length of the edited sentence; what follows it is not compared.
    EXPECT_EQ(setup.Adapter.Text().substr(0, 10), u"a cat sat.");
  }
  {
    DialogSetup setup(u"the cot");
    TdxSpellCheckerWordCheckMode mode(setup.Checker, setup.Adapter);
    mode.Initialize();
    TdxSpellCheckerWordFormController form(mode, &setup.Dialogs);
    ASSERT_TRUE(form.Initialize());
    // A word no dictionary knows asks first; No keeps the text and the word.
    form.SentenceEdited(u"the cxt");
    EXPECT_FALSE(form.Change(false));
    ASSERT_EQ(setup.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(setup.Dialogs.Questions[0],
              u"Вы выбрали слово, которое не найдено в основном или пользовательском словаре. Вы хотите "
              u"использовать "
              u"это слово и продолжить проверку орфографии?");
    EXPECT_EQ(setup.Adapter.Text(), u"the cot");
    // The edit survives the refusal: the same Change goes through once the answer is Yes, without
    // entering the sentence again.
    setup.Dialogs.Answer = true;
    EXPECT_TRUE(form.Change(false));
    EXPECT_EQ(setup.Adapter.Text(), u"the cxt");
  }
}

// A candidate is in one of three states: already listed, so it can only be deleted; new and
// acceptable, so it can only be added; or not acceptable, so neither. The Connect functions give
// each frame the rules of its list.
TEST(TdxSpellCheckerExceptionsFrameController, CandidatesFollowTheirListsRules) {
  TdxSpellCheckerAutoCorrectOptions options(nullptr);
  options.FirstLetterExceptions().Add(u"etc.");
  TdxSpellCheckerExceptionsFrameController firstLetter(options.FirstLetterExceptions(), 0);
  ConnectFirstLetterExceptionsFrame(firstLetter, options.FirstLetterExceptions());
  TdxSpellCheckerExceptionsFrameController initialCaps(options.InitialCapsExceptions(), 1);
  ConnectInitialCapsExceptionsFrame(initialCaps);
  struct Case {
    TdxSpellCheckerExceptionsFrameController* Frame;
    const char16_t* Candidate;
    bool Add;
    bool Delete;
  };
  // "ETC." matches "etc." because case is ignored. A digit rules out "e1" and "CD1", although
  // "CD1" has three characters like an acceptable abbreviation might.
  const Case cases[] = {
      {&firstLetter, u"etc", false, true},  // found with its full stop
      {&firstLetter, u"ETC.", false, true}, {&firstLetter, u"approx", true, false},
      {&firstLetter, u"e1", false, false},  {&initialCaps, u"CD", false, false},  // two letters are too few
      {&initialCaps, u"CD1", false, false}, {&initialCaps, u"CDrom", true, false},
  };
  for (const Case& c : cases) {
    c.Frame->SetCandidate(c.Candidate);
    // The candidate is a char16_t string, which a test message does not print as text, so its
    // first code unit is shown: 97 for "approx". "etc" and "e1" both show 101.
    EXPECT_EQ(c.Frame->AddEnabled(), c.Add) << static_cast<int>(c.Candidate[0]);
    EXPECT_EQ(c.Frame->DeleteEnabled(), c.Delete) << static_cast<int>(c.Candidate[0]);
  }
  // Enter adds a new candidate and deletes an existing one; "etc" takes the entry with its stop.
  firstLetter.SetCandidate(u"etc");
  firstLetter.Enter();
  // Find gives a negative value when the entry is absent and its index otherwise.
  EXPECT_LT(options.FirstLetterExceptions().Find(u"etc."), 0);
  initialCaps.SetCandidate(u"CDrom");
  initialCaps.Enter();
  EXPECT_GE(options.InitialCapsExceptions().Find(u"CDrom"), 0);
  EXPECT_EQ(initialCaps.Rows(), std::vector<String>{u"CDrom"});
  // The candidate stays in the edit after Enter and now counts as listed, so the frame switches
  // from adding to deleting.
  EXPECT_TRUE(initialCaps.DeleteEnabled());
  // AutoInclude reaches the list only with OK.
  const bool before = options.InitialCapsExceptions().AutoInclude();
  initialCaps.SetAutoInclude(!before);
  EXPECT_EQ(options.InitialCapsExceptions().AutoInclude(), before);
  initialCaps.ApplyChanges();
  EXPECT_EQ(options.InitialCapsExceptions().AutoInclude(), !before);
}

// The form works on two kinds of data. Replacements are written to the options as soon as
// Operation or Delete runs, while Switches is a copy that reaches them through ApplyChanges.
// Dropping the form therefore undoes the switches but not the list.
TEST(TdxSpellCheckerAutoCorrectOptionsFormController, ListChangesAtOnceSwitchesWithOk) {
  TdxSpellCheckerAutoCorrectOptions options(nullptr);
  options.Replacements().Add(u"teh", u"the");
  {
    TdxSpellCheckerAutoCorrectOptionsFormController form(options);
    // Typing a known text in another case finds its entry, selects the row and turns the operation
    // from adding into replacing.
    form.SetReplaceText(u"TEH");
    EXPECT_EQ(form.OperationCaption(), u"Repl&ace");
    EXPECT_TRUE(form.DeleteEnabled());
    EXPECT_EQ(form.SelectedRow(), 0);
    form.SetWithText(u"the");
    // "the" is already the stored replacement for "teh", so there is nothing to replace.
    EXPECT_FALSE(form.OperationEnabled());
    form.SetReplaceText(u"adn");
    form.SetWithText(u"and");
    EXPECT_EQ(form.OperationCaption(), u"&Add");
    EXPECT_TRUE(form.OperationEnabled());
    form.Operation();
    form.Switches.CorrectCapsLock = !options.CorrectCapsLock();
    // Cancel: no ApplyChanges.
  }
  // The entry outlives the first form, although that form was dropped without ApplyChanges.
  EXPECT_NE(options.Replacements().FindReplacement(u"adn"), nullptr);
  const bool capsLock = options.CorrectCapsLock();
  {
    TdxSpellCheckerAutoCorrectOptionsFormController form(options);
    ASSERT_EQ(form.Rows().size(), 2u);
    // The rows are sorted by the replaced text and not by the time of adding: "adn" comes before
    // the older "teh", which makes "teh" row 1.
    EXPECT_EQ(form.Rows()[0].first, u"adn");
    form.ClickRow(1);
    EXPECT_EQ(form.WithText(), u"the");
    // Deletes the entry the click has just loaded, "teh", and leaves "adn" alone.
    form.Delete();
    EXPECT_EQ(options.Replacements().FindReplacement(u"teh"), nullptr);
    form.Switches.CorrectCapsLock = !capsLock;
    form.ApplyChanges();
  }
  EXPECT_EQ(options.CorrectCapsLock(), !capsLock);
}

// No check runs here, so the errors are built by hand with their offsets in "the the wrld": 4-7
// for the repeated word and 8-12 for the misspelled one.
TEST(SpellCheckerPopupMenu, ItemsFollowTheKindOfError) {
  const TdxLocaleScope russian(1049);
  DialogSetup setup(u"the the wrld");
  TdxSpellCheckerAutoCorrectOptions autoCorrect(&setup.Checker);
  autoCorrect.SetActive(true);
  TdxSpellCheckerMisspelledWord repeated(u"the", 4, 7);
  // The code selects the menu: a repeated word gets just the delete and spelling items. The second
  // word keeps the code it was constructed with and is treated as misspelled.
  repeated.SetSpellingCode(TdxSpellCheckerSpellingCode::scRepeatedWords);
  EXPECT_EQ(Captions(PopulateSpellCheckerPopupMenu(setup.Checker, repeated, AllSpellCheckerPopupMenuItems(),
                                                   5, &autoCorrect)),
            (std::vector<String>{u"Удалить", u"Проверка орфографии"}));
  TdxSpellCheckerMisspelledWord misspelled(u"wrld", 8, 12);
  const auto menu = PopulateSpellCheckerPopupMenu(setup.Checker, misspelled, AllSpellCheckerPopupMenuItems(),
                                                  5, &autoCorrect);
  const std::vector<String> captions = Captions(menu);
  // Stops the test before captions[0] and menu[0] are read from a list that is too short.
  ASSERT_GE(captions.size(), 5u);
  EXPECT_EQ(captions[0], u"world");
  EXPECT_EQ(menu[0].Tag, 7);
  EXPECT_NE(std::find(captions.begin(), captions.end(), u"Пропустить все"), captions.end());
  EXPECT_NE(std::find(captions.begin(), captions.end(), u"Автокорректировка"), captions.end());
}

// The chosen item does two things: it puts the suggestion into the text and stores it as the
// AutoCorrect entry for the misspelled word. Both answers are run, since they affect only the
// second part.
TEST(SpellCheckerPopupMenu, AutoCorrectSuggestionAsksBeforeRedefining) {
  const TdxLocaleScope russian(1049);
  for (const bool answer : {false, true}) {
    DialogSetup setup(u"the wrld");
    setup.Dialogs.Answer = answer;
    TdxSpellCheckerAutoCorrectOptions autoCorrect(&setup.Checker);
    // This earlier entry is what makes the menu item ask. It also ensures that FindReplacement
    // below has something to return for "wrld".
    autoCorrect.Replacements().Add(u"wrld", u"word");
    TdxSpellCheckerMisspelledWord word(u"wrld", 4, 8);
    // The context holds plain pointers, so the objects it names have to live until the item has
    // run.
    TdxSpellCheckerMenuContext context;
    context.SpellChecker = &setup.Checker;
    context.Adapter = &setup.Adapter;
    context.AutoCorrect = &autoCorrect;
    context.Dialogs = &setup.Dialogs;
    EXPECT_TRUE(ExecuteSpellCheckerMenuItem(context, word, -2));
    ASSERT_EQ(setup.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(setup.Dialogs.Questions[0], u"Автокорректировка для wrld уже существует. Переопределить ее?");
    // The word is changed whatever the answer; the entry only with Yes.
    EXPECT_EQ(setup.Adapter.Text(), u"the world");
    EXPECT_EQ(autoCorrect.Replacements().FindReplacement(u"wrld")->Replacement(),
              answer ? u"world" : u"word");
  }
}

TEST(SpellCheckerPopupMenu, DeleteTakesTheBlankBefore) {
  DialogSetup setup(u"the the cat");
  TdxSpellCheckerMisspelledWord repeated(u"the", 4, 7);
  repeated.SetSpellingCode(TdxSpellCheckerSpellingCode::scRepeatedWords);
  // Deleting works with only the checker and the adapter filled in; no AutoCorrect options or
  // dialogs are given.
  TdxSpellCheckerMenuContext context;
  context.SpellChecker = &setup.Checker;
  context.Adapter = &setup.Adapter;
  EXPECT_TRUE(ExecuteSpellCheckerMenuItem(context, repeated, 2));
  // Cutting 4-7 alone would leave two blanks in a row, so the one at 3 is taken as well.
  EXPECT_EQ(setup.Adapter.Text(), u"the cat");
}

namespace {

// The form reads the checker in Initialize, keeps edits to itself and writes them back in Apply.
// The four dictionaries cover the cases of the language list: two that share a row, one that is
// disabled, and a user dictionary that gets no row.
TEST(TdxSpellCheckerSpellingOptionsFormController, LoadsAndWritesOptionsAndLanguages) {
  TdxCustomSpellChecker checker;
  auto& english = checker.AddDictionary<TdxSpellCheckerDictionary>();
  english.SetLanguage(1033);
  auto& unset = checker.AddDictionary<TdxSpellCheckerDictionary>();  // language 0: the default one
  // Counts as 1033 in the list, so it shares the row of the English dictionary and is switched
  // together with it.
  unset.SetLanguage(0);
  auto& russian = checker.AddDictionary<TdxSpellCheckerDictionary>();
  russian.SetLanguage(1049);
  russian.SetEnabled(false);
  auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  user.SetOptions({});
  // Set away from its initial value, so the table below can tell options read from the checker
  // from a form that merely shows defaults.
  checker.SpellingOptions().SetIgnoreEmails(false);

  using TOption = TdxSpellCheckerSpellingOptionsFormController::TOption;
  TdxSpellCheckerSpellingOptionsFormController form(checker);
  form.Initialize();
  // One row per language of the main dictionaries; checked when an enabled one has it.
  ASSERT_EQ(form.Languages().size(), 2u);
  EXPECT_EQ(form.Languages()[0].Language, 1033u);
  EXPECT_TRUE(form.Languages()[0].Checked);
  EXPECT_EQ(form.Languages()[1].Language, 1049u);
  EXPECT_FALSE(form.Languages()[1].Checked);
  const struct {
    TOption Option;
    bool Expected;
  } loaded[] = {
      {TOption::IgnoreUpperCaseWords, true},   {TOption::IgnoreMixedCaseWords, true},
      {TOption::IgnoreWordsWithNumbers, true}, {TOption::IgnoreRepeatedWords, false},
      {TOption::IgnoreEmails, false},          {TOption::IgnoreUrls, true},
  };
  for (const auto& c : loaded) EXPECT_EQ(form.Option(c.Option), c.Expected) << static_cast<int>(c.Option);
  EXPECT_FALSE(form.Modified());
  EXPECT_FALSE(form.ApplyEnabled());
  EXPECT_TRUE(form.EditEnabled());
  // The form hands out the checker's own dictionary and not a copy, so editing it changes what the
  // checker uses.
  EXPECT_EQ(form.CustomDictionary(), &user);

  form.SetOption(TOption::IgnoreRepeatedWords, true);
  EXPECT_TRUE(form.ApplyEnabled());
  // The index is the row in Languages(), not a dictionary index. Row 1 is Russian, although that
  // dictionary was added third.
  form.SetLanguageChecked(0, false);
  form.SetLanguageChecked(1, true);
  form.Apply();
  // Apply makes the edited state the new base while the form stays open.
  EXPECT_FALSE(form.ApplyEnabled());
  EXPECT_TRUE(checker.SpellingOptions().IgnoreRepeatedWords());
  EXPECT_FALSE(checker.SpellingOptions().IgnoreEmails());
  // Both dictionaries of the default language follow its row; the user dictionary is left alone.
  EXPECT_FALSE(english.Enabled());
  EXPECT_FALSE(unset.Enabled());
  EXPECT_TRUE(russian.Enabled());
  EXPECT_TRUE(user.Enabled());

  // Without an enabled user dictionary there is nothing to edit.
  user.SetEnabled(false);
  // The state is taken from the dictionary on each call: disabling it shows at once, without
  // another Initialize.
  EXPECT_FALSE(form.EditEnabled());
}

// The form shows the dictionary as one word per line, and ApplyChanges replaces the whole list
// with the lines of the text.
TEST(TdxCustomDictionaryFormController, ShowsTheWordsAndStoresTheEditedLines) {
  TdxCustomSpellChecker checker;
  auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  user.SetOptions({});
  user.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  user.AddWord(u"alpha");
  {
    TdxCustomDictionaryFormController form(user);
    EXPECT_EQ(form.Text(), u"alpha");
    EXPECT_FALSE(form.OkEnabled());
    // Mixed line breaks, an empty line and a trailing break are put in on purpose. They must not
    // produce words of their own, so the count at the end is 2.
    form.SetText(u"beta\r\n\ngamma\n");
    EXPECT_TRUE(form.OkEnabled());
    // Cancel: nothing is stored.
  }
  EXPECT_TRUE(user.HasWord(u"alpha"));
  EXPECT_FALSE(user.HasWord(u"beta"));
  TdxCustomDictionaryFormController form(user);
  form.SetText(u"beta\r\n\ngamma\n");
  form.ApplyChanges();
  // The old word is gone because the edited text is the complete list; a word missing from it is
  // removed, not kept.
  EXPECT_FALSE(user.HasWord(u"alpha"));
  EXPECT_TRUE(user.HasWord(u"beta"));
  EXPECT_TRUE(user.HasWord(u"gamma"));
  EXPECT_EQ(user.WordCount(), 2);
}

// The captions are fetched without creating a form, so they depend only on the locale in force at
// the call.
TEST(TdxSpellCheckerSpellingOptionsFormController, SpeaksRussian) {
  const TdxLocaleScope russian(1049);
  using TOption = TdxSpellCheckerSpellingOptionsFormController::TOption;
  EXPECT_EQ(TdxSpellCheckerSpellingOptionsFormController::OptionCaption(TOption::IgnoreMixedCaseWords),
            u"Пропускать слова с буквами в РаЗнЫХ РегИсТрАх");
  EXPECT_EQ(SpellingText(sdxSpellCheckerSpellingOptionsFormCaption), u"Параметры проверки орфографии");
  EXPECT_EQ(SpellingText(sdxSpellCheckerCustomDictionaryFormCaption), u"Пользовательский словарь");
  EXPECT_EQ(SpellingText(sdxSpellCheckerApplylButton), u"&Применить");
}

}  // namespace

namespace {

// Unlike the Word form, this one has a "Change to" field. For a repeated word the field is empty,
// and Change removes the word together with one blank.
TEST(TdxSpellCheckerOutlookFormController, RepeatedWordEmptiesChangeToAndDeletes) {
  const TdxLocaleScope russian(1049);
  DialogSetup setup(u"the the cat");
  TdxSpellCheckerOutlookCheckMode mode(setup.Checker, setup.Adapter);
  mode.Initialize();
  TdxSpellCheckerOutlookFormController form(mode, &setup.Dialogs);
  ASSERT_TRUE(form.Initialize());
  EXPECT_EQ(form.MisspelledLabel(), u"Повторяющееся слово:");
  EXPECT_EQ(form.Word(), u"the");
  EXPECT_EQ(form.ChangeTo(), u"");
  EXPECT_EQ(form.ChangeCaption(), u"Удалить");
  EXPECT_EQ(form.ChangeAllCaption(), u"Удалить все");
  EXPECT_FALSE(form.IgnoreAllEnabled());
  EXPECT_FALSE(form.AddEnabled());
  EXPECT_TRUE(form.Change(false));
  EXPECT_EQ(setup.Adapter.Text(), u"the cat");
  EXPECT_TRUE(form.Finished());
}

// "Change to" is filled from the first suggestion, from the word itself when there is none, or by
// typing. Where its text came from decides whether Suggest is available.
TEST(TdxSpellCheckerOutlookFormController, ChangeToTakesTheFirstSuggestionOrWhatIsTyped) {
  const TdxLocaleScope russian(1049);
  {
    DialogSetup setup(u"the cot sat. cot");
    TdxSpellCheckerOutlookCheckMode mode(setup.Checker, setup.Adapter);
    mode.Initialize();
    TdxSpellCheckerOutlookFormController form(mode, &setup.Dialogs);
    ASSERT_TRUE(form.Initialize());
    EXPECT_EQ(form.MisspelledLabel(), u"Нет в словаре:");
    ASSERT_TRUE(form.HasSuggestions());
    EXPECT_EQ(form.ChangeTo(), form.Suggestions()[0]);
    EXPECT_EQ(form.ChangeCaption(), u"&Заменить");
    // Nothing has been typed yet, so there is no new text to look up.
    EXPECT_FALSE(form.SuggestEnabled());
    EXPECT_TRUE(form.AddEnabled());
    EXPECT_TRUE(form.Change(true));
    EXPECT_EQ(setup.Adapter.Text(), u"the cat sat. cat");
    EXPECT_TRUE(form.Finished());
    // "cat" is in the dictionary, so it replaces both occurrences without a question.
    EXPECT_TRUE(setup.Dialogs.Questions.empty());
  }
  {
    // No suggestions: "Change to" holds the word itself, and changing to it asks first.
    DialogSetup setup(u"the qqqq cat");
    TdxSpellCheckerOutlookCheckMode mode(setup.Checker, setup.Adapter);
    mode.Initialize();
    TdxSpellCheckerOutlookFormController form(mode, &setup.Dialogs);
    ASSERT_TRUE(form.Initialize());
    EXPECT_FALSE(form.HasSuggestions());
    EXPECT_FALSE(form.SuggestionsEnabled());
    // With no suggestions the list still holds one line, a notice. Its size therefore says
    // nothing; HasSuggestions has to be asked before a row is used as a word.
    EXPECT_EQ(form.Suggestions(), std::vector<String>{u"(Нет вариантов)"});
    EXPECT_EQ(form.ChangeTo(), u"qqqq");
    // The default answer is No, so the form stays on the word and the text is untouched.
    EXPECT_FALSE(form.Change(false));
    EXPECT_EQ(setup.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(setup.Adapter.Text(), u"the qqqq cat");
    // Typed by the user: Suggest looks the text up and fills the list.
    form.EditChangeTo(u"wrld");
    EXPECT_TRUE(form.SuggestEnabled());
    EXPECT_EQ(form.ChangeCaption(), u"&Заменить");
    form.Suggest();
    ASSERT_TRUE(form.HasSuggestions());
    EXPECT_EQ(form.ChangeTo(), u"world");
    // The field now holds a suggestion and no longer typed text, so Suggest is off again until the
    // next edit.
    EXPECT_FALSE(form.SuggestEnabled());
    // Typed again: taken without a question.
    form.EditChangeTo(u"hat");
    EXPECT_TRUE(form.Change(false));
    // The one question is still the refused one from above; "hat" has added none.
    EXPECT_EQ(setup.Dialogs.Questions.size(), 1u);
    EXPECT_EQ(setup.Adapter.Text(), u"the hat cat");
  }
}

// "and" and "dgo" are not in the dictionary either, so the form has another error to show after
// "cot" is changed. Undo then puts the text back but does not return to the first word.
TEST(TdxSpellCheckerOutlookFormController, UndoLastStaysOnTheWord) {
  DialogSetup setup(u"cot and dgo");
  TdxSpellCheckerOutlookCheckMode mode(setup.Checker, setup.Adapter);
  mode.Initialize();
  TdxSpellCheckerOutlookFormController form(mode, &setup.Dialogs);
  ASSERT_TRUE(form.Initialize());
  EXPECT_EQ(form.Word(), u"cot");
  EXPECT_FALSE(form.UndoLastEnabled());
  form.EditChangeTo(u"cat");
  ASSERT_TRUE(form.Change(false));
  EXPECT_EQ(setup.Adapter.Text(), u"cat and dgo");
  // Kept so that the word shown before and after the undo can be compared.
  const String shown = form.Word();
  EXPECT_NE(shown, u"cot");
  EXPECT_TRUE(form.UndoLastEnabled());
  form.UndoLast();
  EXPECT_EQ(setup.Adapter.Text(), u"cot and dgo");
  EXPECT_EQ(form.Word(), shown);
  // One change was made and one was undone, so nothing is left to undo.
  EXPECT_FALSE(form.UndoLastEnabled());
  EXPECT_FALSE(form.Finished());
}

}  // namespace

namespace {

// Options can change while a form is open. OptionsChanged then searches again from the current
// word, not from the next one, so a word that is still wrong stays on show. Both kinds of form
// have to behave alike, hence the loop.
TEST(TdxSpellCheckerWordFormController, ChangedOptionsLookAgainFromTheCurrentWord) {
  for (const bool outlook : {false, true}) {
    SCOPED_TRACE(outlook);
    DialogSetup setup(u"THEE cot");
    // Words in capitals are ignored by default, and "THEE" would not be reported at all.
    setup.Checker.SpellingOptions().SetIgnoreUpperCaseWords(false);
    TdxSpellCheckerWordCheckMode wordMode(setup.Checker, setup.Adapter);
    TdxSpellCheckerOutlookCheckMode outlookMode(setup.Checker, setup.Adapter);
    // Both modes exist on the same checker and adapter, but only the chosen one is initialized.
    // Casting one branch is enough to give the conditional the base type, so the reference binds
    // to the real object and not to a copy.
    TdxSpellCheckerDialogCheckMode& mode =
        outlook ? static_cast<TdxSpellCheckerDialogCheckMode&>(outlookMode) : wordMode;
    mode.Initialize();
    TdxSpellCheckerWordFormController wordForm(wordMode, &setup.Dialogs);
    TdxSpellCheckerOutlookFormController outlookForm(outlookMode, &setup.Dialogs);
    const auto initialize = [&] { return outlook ? outlookForm.Initialize() : wordForm.Initialize(); };
    const auto optionsChanged = [&] { outlook ? outlookForm.OptionsChanged() : wordForm.OptionsChanged(); };
    const auto word = [&] { return outlook ? outlookForm.Word() : wordForm.Word(); };
    ASSERT_TRUE(initialize());
    EXPECT_EQ(word(), u"THEE");
    // An option that does not touch the word: it is shown again.
    setup.Checker.SpellingOptions().SetIgnoreUrls(false);
    // The options are set directly on the checker, so the form has to be told; this call is what
    // makes it search again.
    optionsChanged();
    EXPECT_EQ(word(), u"THEE");
    // Capitals are now ignored: the next reported word.
    setup.Checker.SpellingOptions().SetIgnoreUpperCaseWords(true);
    optionsChanged();
    EXPECT_EQ(word(), u"cot");
  }
}

}  // namespace
