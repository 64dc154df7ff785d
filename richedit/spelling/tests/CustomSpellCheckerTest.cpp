/*
 * Runs the spell checker component against small in-memory word lists and compares what it
 * reports, suggests and changes with fixed expectations. Range checks go through CheckRange, which
 * turns the checker's error callbacks into a plain list that can be compared. Dialog sessions run
 * through TDialogsDouble: the checker opens the dialog, the double hands each shown word to a
 * scripted decision, and the test then looks at the resulting text and the recorded words,
 * messages and questions. A second checker cannot be created while one lives, so a checker has to
 * go out of scope before another is made. Two tests add threads that judge words while the main
 * thread keeps using the same checker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/testing/TextTableChecks.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/HunspellDictionary.h"
#include "richedit/spelling/SpellCheckerCheckMode.h"
#include "richedit/spelling/SpellCheckerTextAdapter.h"
#include "richedit/spelling/SpellCheckerTextController.h"
#include "richedit/spelling/SpellingTexts.h"

namespace {

TdxSpellCheckerPositionPtr Offset(int32_t AOffset) { return TdxSpellCheckerIntegerPosition::Create(AOffset); }

// A spell checker over one in-memory word list.
struct TWordListChecker {
  // The dictionary is added and loaded first and filled afterwards, so AWords lands in a list that
  // is already in use. Without ADialogs the checker gets a null dialog interface, which suits the
  // tests that never open a session.
  explicit TWordListChecker(std::initializer_list<const Char*> AWords,
                            IdxSpellCheckerDialogs* ADialogs = nullptr)
      : Checker(ADialogs, &Queue) {
    Words = &Checker.AddDictionary<TdxUserSpellCheckerDictionary>();
    Words->SetOptions({});
    Checker.LoadDictionaries();
    for (const Char* word : AWords) Words->AddWord(word);
  }
  // Declared before Checker, which keeps its address: members are built in this order and
  // destroyed in reverse, so the queue outlives the checker.
  platform::UiThreadQueue Queue;
  TdxCustomSpellChecker Checker;
  // Borrowed from Checker, which hands it out by reference; nothing here deletes it.
  TdxUserSpellCheckerDictionary* Words;
};

// One reported error in comparable form. Start and Finish are character offsets with Finish one
// past the last letter: in "the cta sat" the word cta is 4 to 7.
struct TError {
  std::string Word;
  TdxSpellingError Kind;
  int32_t Start;
  int32_t Finish;
  bool operator==(const TError&) const = default;
};

// Checks the text from offset 0 to its length and returns the errors in the order they were
// reported. The callback keeps asking for more, so the check must report that it ran to the end; a
// false result fails the calling test but still returns the errors.
std::vector<TError> CheckRange(TdxCustomSpellChecker& AChecker, const String& AText) {
  TdxSpellCheckerTextController controller(AText);
  std::vector<TError> errors;
  const bool whole =
      AChecker.CheckRange(&controller, controller, Offset(0), Offset(static_cast<int32_t>(AText.size())), u"",
                          [&](const IdxSpellingErrorInfo& AError) {
                            errors.push_back({platform::ToUtf8(AError.GetWord()), AError.GetError(),
                                              AError.GetWordStartPosition()->ToInteger(),
                                              AError.GetWordEndPosition()->ToInteger()});
                            return true;
                          });
  EXPECT_TRUE(whole);
  return errors;
}

// The dialogs of a session, scripted: each shown word gets the answer of Decide.
struct TDialogsDouble : IdxSpellCheckerDialogs {
  // Must be set before a session meets an error, because calling an empty std::function throws. A
  // test that expects no shown word can leave it empty.
  std::function<void(TdxSpellCheckerDialogCheckMode&)> Decide;
  std::vector<std::string> Shown;
  std::vector<std::string> Messages;
  std::vector<std::string> Questions;
  // The reply to each yes/no question, such as whether to go on after the selection.
  bool Answer = true;

  // The mode already stands on the first error when the dialog opens, so the word is recorded and
  // decided before the mode is asked for the next one. The result 1 is what LastDialogResult later
  // returns.
  int32_t ShowSpellingDialog(TdxSpellCheckerDialogCheckMode& AMode) override {
    do {
      Shown.push_back(platform::ToUtf8(AMode.MisspelledWord()));
      // Ends a session that would never finish, for instance when a decision leaves the check on
      // the same word. The 101st word is recorded but not decided, and the different result shows
      // that the loop was cut short.
      if (Shown.size() > 100) return 2;
      Decide(AMode);
    } while (AMode.GetNextMisspelledWord());
    return 1;
  }
  void ShowMessage(const String& AText) override { Messages.push_back(platform::ToUtf8(AText)); }
  bool AskYesNo(const String& AText) override {
    Questions.push_back(platform::ToUtf8(AText));
    return Answer;
  }
};

using E = TdxSpellingError;

}  // namespace

TEST(TdxCustomSpellChecker, RangeChecksReportKindsAndPlaces) {
  TWordListChecker words({u"the", u"cat", u"sat"});
  // A repeat is reported at the second of the two words, and a comma or a line break between them
  // prevents it. In "cat cta cat cat" the cat at 8 follows a misspelling and passes, while the one
  // at 12 follows a cat and is reported. The row with capitals, a web address, a digit mix and an
  // inner capital expects no errors under the default options.
  const struct {
    const Char* Text;
    std::vector<TError> Expected;
  } cases[] = {
      {u"the the cat", {{"the", E::seRepeating, 4, 7}}},
      {u"the, the cat", {}},
      {u"the\nthe cat", {}},
      {u"the cta sat", {{"cta", E::seMisspelling, 4, 7}}},
      {u"(cta) sat", {{"cta", E::seMisspelling, 1, 4}}},
      // A misspelled word stands between its neighbours: nothing after it repeats the word before.
      {u"the cta the cat", {{"cta", E::seMisspelling, 4, 7}}},
      {u"cat cta cat cat", {{"cta", E::seMisspelling, 4, 7}, {"cat", E::seRepeating, 12, 15}}},
      {u"THE CTA www.x.org a1b2 McCat", {}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_EQ(CheckRange(words.Checker, c.Text), c.Expected);
  }
  // The option is changed on the checker already in use and applies to the next check without a
  // reload.
  words.Checker.SpellingOptions().SetIgnoreRepeatedWords(true);
  EXPECT_TRUE(CheckRange(words.Checker, u"the the cat").empty());
}

TEST(TdxCustomSpellChecker, ACallbackCanStopARangeCheck) {
  TWordListChecker words({u"ok"});
  TdxSpellCheckerTextController controller(u"aa bb cc");
  int calls = 0;
  // All three words are unknown, so a check that ignored the callback's answer would call it three
  // times. False from the callback becomes false from CheckRange, which is how a caller tells a
  // stopped check from a completed one.
  EXPECT_FALSE(words.Checker.CheckRange(nullptr, controller, Offset(0), Offset(8), u"",
                                        [&](const IdxSpellingErrorInfo&) {
                                          ++calls;
                                          return false;
                                        }));
  EXPECT_EQ(calls, 1);
}

TEST(TdxCustomSpellChecker, OnlyOneComponentLives) {
  TdxCustomSpellChecker first;
  EXPECT_EQ(TdxSpellCheckerInstance::CurrentSpellChecker3().get(), static_cast<IdxSpellChecker3*>(&first));
  // A constructor that throws leaves no object behind, so the comparison after this block shows
  // that the failed attempt neither replaced nor cleared the registered instance.
  try {
    TdxCustomSpellChecker second;
    FAIL() << "a second component was created";
  } catch (const EdxSpellCheckerException& AError) {
    EXPECT_EQ(platform::ToUtf8(AError.Message()),
              "An application should contain only a single TdxSpellChecker");
  }
  EXPECT_EQ(TdxSpellCheckerInstance::CurrentSpellChecker3().get(), static_cast<IdxSpellChecker3*>(&first));
}

TEST(TdxCustomSpellChecker, DistancesAndMetaphoneLimits) {
  TdxStringSimilarityCalculator similarity;
  // In this measure a replaced letter costs 3, so bat is 3 away from cat and bar, with two
  // replaced letters, is 6. An empty word gives 0, the same as equal words, so 0 alone does not
  // prove a match.
  EXPECT_EQ(similarity.GetDistance(u"cat", u"cat"), 0);
  EXPECT_EQ(similarity.GetDistance(u"cat", u"bat"), 3);
  EXPECT_EQ(similarity.GetDistance(u"cat", u"bar"), 6);
  EXPECT_EQ(similarity.GetDistance(u"", u"cat"), 0);
  EXPECT_EQ(TdxStringSimilarityCalculator::GetLongestCommonSubsequenceLength(u"abcde", u"ace"), 3);
  TdxCustomSpellChecker checker;
  // This distance ignores case and counts the one differing letter as 1, unlike the calculator
  // above, which gives 3 for the same pair.
  EXPECT_EQ(checker.GetTwoWordsDistance(u"cat", u"BAT"), 1);
  // Values are clamped to 1 through 5: 0 becomes 1, 9 becomes 5, and 2 and 3 stay as they are.
  for (const auto& [value, expected] : {std::pair{0, 1}, {9, 5}, {3, 3}, {2, 2}}) {
    checker.SetMetaphoneDistance(value);
    EXPECT_EQ(checker.MetaphoneDistance(), expected);
  }
}

TEST(TdxCustomSpellChecker, CheckWordHandlerDecides) {
  TWordListChecker words({u"cat"});
  EXPECT_TRUE(words.Checker.IsValidWord(u"cat"));
  // The handler's verdict counts when it sets AHandled. The word cat is in the list and was
  // accepted a moment ago, so its refusal can come only from here; dgo is left unhandled and is
  // refused because the list lacks it.
  words.Checker.OnCheckWord = [](TdxCustomSpellChecker&, const String& AWord, bool& AValid, bool& AHandled) {
    AHandled = AWord == u"cat";
    AValid = false;
  };
  EXPECT_FALSE(words.Checker.IsValidWord(u"cat"));
  EXPECT_FALSE(words.Checker.IsValidWord(u"dgo"));
}

// A thread stays inside the check of one word until the UI thread has judged another: the UI
// thread must not wait for it. Were the checks to exclude each other, the UI thread's word would
// wait out the other thread's bound and the order below would come out the other way.
TEST(TdxCustomSpellChecker, TheUiThreadJudgesAWordWhileAnotherThreadIsInACheck) {
  TWordListChecker words({u"cat", u"dog"});
  std::mutex lock;
  std::condition_variable changed;
  bool inside = false, judged = false, releasedByUi = false;
  words.Checker.OnCheckWord = [&](TdxCustomSpellChecker&, const String& AWord, bool&, bool&) {
    // The UI thread's own words pass through this handler too. They return before touching the
    // lock, so only the other thread is held up.
    if (AWord != u"dog") return;
    std::unique_lock guard(lock);
    inside = true;
    changed.notify_all();
    // The wait gives up the lock while it sleeps, which lets the main thread set judged. It
    // returns the value of the condition, so running into the 20 second bound gives false and a
    // failed test instead of a hang.
    releasedByUi = changed.wait_for(guard, std::chrono::seconds(20), [&] { return judged; });
  };
  std::thread other([&] {
    // The thread makes its own parser for its check and does not share one with the main thread.
    TdxSpellCheckerSingleWordParser helper(words.Checker);
    EXPECT_TRUE(words.Checker.ValidateWord(u"dog", &helper));
  });
  {
    std::unique_lock guard(lock);
    // Without this wait the main thread could finish its words before the other thread entered the
    // check, and the test would prove nothing.
    changed.wait(guard, [&] { return inside; });
  }
  EXPECT_TRUE(words.Checker.IsValidWord(u"cat"));
  EXPECT_FALSE(words.Checker.IsValidWord(u"cta"));
  {
    const std::lock_guard guard(lock);
    judged = true;
  }
  changed.notify_all();
  // Joining comes before the read of releasedByUi, because the other thread writes it when its
  // wait ends.
  other.join();
  EXPECT_TRUE(releasedByUi);
}

TEST(TdxCustomSpellChecker, SuggestionsAreRankedCachedAndCased) {
  TWordListChecker words({u"the", u"cat", u"spell", u"spelling"});
  int told = 0;
  words.Checker.OnGetSuggestions = [&](TdxCustomSpellChecker&, const String&,
                                       TdxSpellCheckerSuggestionList&) { ++told; };
  // A correct word gets no suggestions, and the handler is not even called for it.
  EXPECT_TRUE(words.Checker.GetSuggestions(u"cat").empty());
  EXPECT_EQ(told, 0);
  // Suggestions take the case pattern of the misspelled word: teh gives the, Teh gives The and TEH
  // gives THE. Two list words run together are split, as in "the cat", and spel gives spell but
  // not the more distant spelling.
  const struct {
    const Char* Word;
    std::vector<String> Expected;
  } cases[] = {
      {u"teh", {u"the"}},    {u"Teh", {u"The"}},  {u"TEH", {u"THE"}}, {u"thecat", {u"the cat"}},
      {u"spel", {u"spell"}}, {u"ccat", {u"cat"}}, {u"zzzzzz", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    EXPECT_EQ(words.Checker.GetSuggestions(c.Word), c.Expected);
  }
  // Very long input must end in a plain answer: no suggestions at 300 letters, and an invalid word
  // at a million.
  EXPECT_TRUE(words.Checker.GetSuggestions(String(300, u't')).empty());
  EXPECT_FALSE(words.Checker.IsValidWord(String(1000000, u'q')));
  told = 0;
  words.Checker.GetSuggestions(u"teh");  // from the cache, and still told
  EXPECT_EQ(told, 1);
  words.Words->AddWord(u"teh");  // a dictionary change empties the cache
  // Now that teh is a known word the answer is empty; a stale cache entry would still offer "the".
  EXPECT_TRUE(words.Checker.GetSuggestions(u"teh").empty());
}

TEST(TdxSpellCheckerSuggestionCache, TheLeastUsedEntryGoes) {
  TdxSpellCheckerSuggestionCache cache(2);
  TdxSpellCheckerSuggestionList list;
  list.Add(u"x", nullptr, 2);
  cache.Add(u"a", list);
  cache.Add(u"b", list);
  TdxSpellCheckerSuggestionList read;
  // This read is what keeps a in the cache. It is the older entry, so a cache that dropped entries
  // by age alone would lose a and keep b when c arrives.
  ASSERT_TRUE(cache.GetSuggestions(u"a", read));
  EXPECT_EQ(read.Words(), std::vector<String>{u"x"});
  cache.Add(u"c", list);  // replaces b, which was never read
  EXPECT_TRUE(cache.GetSuggestions(u"a", read));
  EXPECT_FALSE(cache.GetSuggestions(u"b", read));
  EXPECT_TRUE(cache.GetSuggestions(u"c", read));
  EXPECT_EQ(cache.Count(), 2);
}

TEST(TdxSpellCheckerIgnoreList, RemoveDeletesTheWord) {
  TdxSpellCheckerIgnoreList list;
  // The list matches by word and not by place: Word added at 0 to 4 is found as word at 9 to 13,
  // and removing it works in any case as well.
  list.Add(u"Word", Offset(0), Offset(4));
  EXPECT_TRUE(list.Contains(u"word", Offset(9), Offset(13)));
  list.Remove(u"WORD", Offset(0), Offset(4));
  EXPECT_FALSE(list.Contains(u"word"));
}

// --- dialog sessions ----------------------------------------------------------------------------

TEST(TdxCustomSpellChecker, NoActiveDictionaryStopsTheDialogCheck) {
  TDialogsDouble dialogs;
  TdxCustomSpellChecker checker(&dialogs);
  std::vector<std::string> events;
  checker.OnBeforeCheck = [&](TdxCustomSpellChecker&) { events.push_back("before"); };
  checker.OnAfterCheck = [&](TdxCustomSpellChecker&) { events.push_back("after"); };
  String text = u"some text";
  try {
    checker.Check(text);
    FAIL() << "the check ran";
  } catch (const EdxSpellCheckerException& AError) {
    EXPECT_EQ(platform::ToUtf8(AError.Message()), "Dictionaries are not available");
  }
  // The after event fires although the check threw, so handlers that pair the two events stay
  // balanced. The list is compared here because the handlers stay installed for the next check.
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(dialogs.Shown.empty());
  // Switches the message texts to Russian until the end of the test, so the same failure is
  // expected in another language.
  TdxLocaleScope russian(1049);
  try {
    checker.Check(text);
  } catch (const EdxSpellCheckerException& AError) {
    EXPECT_EQ(platform::ToUtf8(AError.Message()), "Словари не доступны");
  }
}

TEST(TdxCustomSpellChecker, ADialogSessionAppliesTheUsersDecisions) {
  TDialogsDouble dialogs;
  TWordListChecker words({u"the", u"cat", u"sat", u"on", u"mat"}, &dialogs);
  words.Checker.SetSpellingFormType(TdxSpellCheckerSpellingFormType::sftWord);
  // The script changes cta everywhere, deletes a repeated word and ignores the rest. A repeat is
  // told from a misspelling by LastCode, since the word "the" itself is correct.
  dialogs.Decide = [](TdxSpellCheckerDialogCheckMode& AMode) {
    if (AMode.MisspelledWord() == u"cta")
      AMode.ChangeAll(u"cat");
    else if (AMode.LastCode() == TdxSpellCheckerSpellingCode::scRepeatedWords)
      AMode.Delete();
    else
      AMode.Ignore();
  };
  int modeChanges = 0;
  words.Checker.AddDialogCheckModeChangeListener([&](void*) { ++modeChanges; });
  String text = u"the cta sat on the the mat. Cta sat, (cta) zz";
  words.Checker.Check(text);
  EXPECT_EQ(text, u"the cat sat on the mat. Cat sat, (cat) zz");
  // Change All is asked once; the later ones are changed silently, in their own case.
  EXPECT_EQ(dialogs.Shown, (std::vector<std::string>{"cta", "the", "zz"}));
  EXPECT_EQ(dialogs.Messages, std::vector<std::string>{"The spelling check is complete."});
  EXPECT_EQ(words.Checker.LastDialogResult(), 1);
  // One change on entering the dialog mode and one on leaving it.
  EXPECT_EQ(modeChanges, 2);
  EXPECT_FALSE(words.Checker.IsDialogCheckMode());
}

TEST(TdxCustomSpellChecker, ATextWithoutErrorsShowsOnlyTheCompletion) {
  TDialogsDouble dialogs;
  TWordListChecker words({u"fine"}, &dialogs);
  bool handled = false;
  // The handler reads the local variable at each call, so setting it to true later makes the same
  // handler suppress the completion message on the second check.
  words.Checker.OnSpellingComplete = [&](TdxCustomSpellChecker&, bool& AHandled) { AHandled = handled; };
  String text = u"fine fine";
  // Needed because "fine fine" would otherwise be reported as a repeat and open the dialog, for
  // which no decision is set.
  words.Checker.SpellingOptions().SetIgnoreRepeatedWords(true);
  words.Checker.Check(text);
  EXPECT_TRUE(dialogs.Shown.empty());
  EXPECT_EQ(dialogs.Messages.size(), 1u);
  handled = true;
  words.Checker.Check(text);
  EXPECT_EQ(dialogs.Messages.size(), 1u);
}

TEST(TdxCustomSpellChecker, SelectionFirstAsksOnceThenWraps) {
  TDialogsDouble dialogs;
  TWordListChecker words({u"ok"}, &dialogs);
  dialogs.Decide = [](TdxSpellCheckerDialogCheckMode& AMode) { AMode.Ignore(); };
  TdxSpellCheckerTextAdapter adapter(u"aa ok bb ok cc ok dd");
  adapter.SetSelection(Offset(6), Offset(8));  // bb
  TdxLocaleScope russian(1049);
  // The selection covers bb alone. After bb the question is asked once, a yes continues with cc
  // and dd to the end, and the check then wraps to aa at the start.
  words.Checker.CheckWithDialog(adapter);
  EXPECT_EQ(dialogs.Shown, (std::vector<std::string>{"bb", "cc", "dd", "aa"}));
  EXPECT_EQ(dialogs.Questions,
            std::vector<std::string>{"Проверка выделенной части завершена. Произвести проверку "
                                     "оставшейся части документа?"});
  EXPECT_EQ(adapter.SelStart(), 6);  // the selection comes back after the session
  EXPECT_EQ(adapter.SelFinish(), 8);
  dialogs.Shown.clear();
  // With a no, the session ends after the selected part.
  dialogs.Answer = false;
  TdxSpellCheckerTextAdapter another(u"aa ok bb ok cc ok dd");  // the first one ignores bb now
  another.SetSelection(Offset(6), Offset(8));
  words.Checker.CheckWithDialog(another);
  EXPECT_EQ(dialogs.Shown, std::vector<std::string>{"bb"});
}

TEST(TdxCustomSpellChecker, FromTheCursorTheCheckWrapsToTheStart) {
  TDialogsDouble dialogs;
  TWordListChecker words({u"ok"}, &dialogs);
  words.Checker.SpellingOptions().SetCheckFromCursorPos(true);
  dialogs.Decide = [](TdxSpellCheckerDialogCheckMode& AMode) { AMode.IgnoreAll(); };
  TdxSpellCheckerTextAdapter adapter(u"aa ok bb ok cc");
  // The cursor stands inside bb, which spans 6 to 8. The check starts with that whole word, goes
  // on to the end and wraps to aa; with nothing selected, no question is asked.
  adapter.SetSelection(Offset(7), Offset(7));
  words.Checker.CheckWithDialog(adapter);
  EXPECT_EQ(dialogs.Shown, (std::vector<std::string>{"bb", "cc", "aa"}));
  EXPECT_TRUE(dialogs.Questions.empty());
}

TEST(TdxCustomSpellChecker, UndoRestoresTheLastChangeFirst) {
  TDialogsDouble dialogs;
  TWordListChecker words({u"one", u"two", u"three"}, &dialogs);
  TdxSpellCheckerTextAdapter adapter(u"onne twwo thrre");
  bool undone = false;
  dialogs.Decide = [&](TdxSpellCheckerDialogCheckMode& AMode) {
    if (AMode.MisspelledWord() == u"onne") AMode.Change(u"one");
    if (AMode.MisspelledWord() == u"twwo") AMode.Change(u"two");
    // By now onne and twwo have been changed, so undoing takes back twwo first and leaves one
    // step, the change of onne. The flag limits the script to a single undo, even if thrre is
    // shown again.
    if (AMode.MisspelledWord() == u"thrre" && !undone) {
      EXPECT_TRUE(AMode.CanUndo());
      AMode.UndoLast();
      undone = true;
      EXPECT_EQ(AMode.UndoCount(), 1);
      AMode.Ignore();
    }
  };
  words.Checker.CheckWithDialog(adapter);
  EXPECT_EQ(adapter.Text(), u"one twwo thrre");
}

TEST(TdxCustomSpellChecker, AnErrorInsideTheSessionStillEndsIt) {
  TDialogsDouble dialogs;
  TWordListChecker words({u"ok"}, &dialogs);
  dialogs.Decide = [](TdxSpellCheckerDialogCheckMode&) { throw std::runtime_error("dialog failed"); };
  int after = 0;
  words.Checker.OnAfterCheck = [&](TdxCustomSpellChecker&) { ++after; };
  TdxSpellCheckerTextAdapter adapter(u"xx ok");
  // The cursor is put at the end, away from the misspelled xx, so the last expectation can tell a
  // restored cursor from one left at the error.
  adapter.SetSelection(Offset(5), Offset(5));
  // The exception must reach the caller, but only after the session has been closed: the after
  // event has fired, the dialog mode is off and the cursor is back.
  EXPECT_THROW(words.Checker.CheckWithDialog(adapter), std::runtime_error);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(words.Checker.IsDialogCheckMode());
  EXPECT_EQ(adapter.SelStart(), 5);
}

// --- threads ------------------------------------------------------------------------------------

TEST(TdxCustomSpellChecker, FourThreadsJudgeWhileTheUiThreadChangesDictionaries) {
  if (!std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") ||
      !std::filesystem::exists("/usr/share/hunspell/en_US.dic"))
    GTEST_SKIP() << "hunspell-ru and hunspell-en-us are not installed";
  platform::UiThreadQueue queue;
  TdxCustomSpellChecker checker(nullptr, &queue);
  checker.AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
  auto& user = checker.AddDictionary<TdxUserSpellCheckerDictionary>();
  user.SetOptions({});
  checker.LoadDictionaries(false);
  // Words whose verdict no step of the UI thread changes: the Russian dictionary stays loaded.
  const std::vector<std::pair<String, bool>> words = {{u"привет", true}, {u"превет", false},
                                                      {u"дом", true},    {u"домм", false},
                                                      {u"книга", true},  {u"кнега", false}};
  // Filled before the threads start and not changed afterwards, so they can read it without a
  // lock.
  std::vector<bool> expected;
  for (const auto& [word, valid] : words) expected.push_back(checker.IsValidWord(word));
  // The verdicts are confirmed here because a failed ASSERT leaves the test at once, and leaving
  // while threads are still joinable would terminate the program.
  for (size_t i = 0; i < words.size(); ++i) ASSERT_EQ(expected[i], words[i].second);
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // Each thread has its own parser and shares only the checker, the expected values and the
      // atomics.
      TdxSpellCheckerSingleWordParser helper(checker);
      for (int round = 0; round < 200 && !stop; ++round)
        for (size_t i = 0; i < words.size(); ++i)
          if (checker.ValidateWord(words[i].first, &helper) != expected[i]) ++mismatches;
    });
  }
  // Only this dictionary is unloaded and loaded again below.
  auto& english = checker.GetDictionary(1);
  for (int step = 0; step < 3; ++step) {
    // Each step adds a different word by appending step + 1 letters; step 0 gives the word that
    // the last expectation looks up.
    checker.AddWordToUserDictionary(u"абвгдеж" + String(static_cast<size_t>(step + 1), u'ж'));
    english.Unload();
    english.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
    EXPECT_FALSE(checker.GetSuggestions(u"превет").empty());
    // Runs the work queued for the UI thread, which nothing else in this test does.
    queue.Drain();
  }
  stop = true;
  // The threads use locals of this test by reference, so they must end before those locals go, and
  // before the mismatches are read.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(checker.IsValidWord(u"Hello"));
  EXPECT_TRUE(checker.IsValidWord(u"абвгдежж"));
}

// Deleting a word also takes a space in front of it: "cat zz" becomes "cat". A space after the
// word, a comma and a tab stay, so "zz cat" becomes " cat" and the tab before zz survives.
TEST(TdxCustomSpellChecker, DeleteTakesOnlyABlankBeforeTheWord) {
  const struct {
    const Char* Text;
    const Char* Expected;
  } cases[] = {
      {u"zz cat", u" cat"},
      {u"cat,zz", u"cat,"},
      {u"cat zz", u"cat"},
      {u"cat\tzz.", u"cat\t."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    TDialogsDouble dialogs;
    // Created inside the loop so that one case's checker is destroyed before the next is made.
    TWordListChecker words({u"cat"}, &dialogs);
    dialogs.Decide = [](TdxSpellCheckerDialogCheckMode& AMode) { AMode.Delete(); };
    String text = c.Text;
    words.Checker.Check(text);
    EXPECT_EQ(text, c.Expected);
  }
}

TEST(TdxCustomSpellChecker, TheWordDialogSeesAndChangesTheSentence) {
  TDialogsDouble dialogs;
  TWordListChecker words({u"one", u"two", u"fine"}, &dialogs);
  words.Checker.SetSpellingFormType(TdxSpellCheckerSpellingFormType::sftWord);
  TdxSpellCheckerSentence seen;
  dialogs.Decide = [&](TdxSpellCheckerDialogCheckMode& AMode) {
    // The sentence functions belong to the word form's mode, which the form type set above
    // selects; the cast fails the test if another mode was used.
    auto* word = dynamic_cast<TdxSpellCheckerWordCheckMode*>(&AMode);
    ASSERT_NE(word, nullptr);
    if (AMode.MisspelledWord() == u"twwo") {
      seen = word->MisspelledSentence();
      // Replaces the whole sentence including its full stop, so the text becomes "one. Fine two
      // two". That creates a repeated two, which is why the dialog shows two next and the script
      // ignores it.
      word->ChangeSentence(u"Fine two");
    } else {
      AMode.Ignore();
    }
  };
  String text = u"one. one twwo. two";
  words.Checker.Check(text);
  EXPECT_EQ(seen.Text, u"one twwo.");
  // The position is counted within the sentence: twwo is at 9 in the text and its sentence starts
  // at 5, which gives 4.
  EXPECT_EQ(seen.MisspelledWordPositionInText, 4);
  EXPECT_EQ(seen.TextPositionStart->ToInteger(), 5);
  EXPECT_EQ(text, u"one. Fine two two");
  EXPECT_EQ(dialogs.Shown, (std::vector<std::string>{"twwo", "two"}));
}
