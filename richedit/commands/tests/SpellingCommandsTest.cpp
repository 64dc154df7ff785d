/*
 * Tests the spelling commands against a recording spell checker and misspelling marks placed by
 * hand. A test sets the text, installs the checker together with a fresh manager, marks a range,
 * puts the caret in it and runs a command. It then looks at the text, the caret, the history or
 * the lists the checker filled. The order matters: marks belong to the manager, so they must be
 * made after it is installed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "richedit/commands/SpellingCommands.h"
#include "richedit/model/editing/AutoCorrectLists.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/view/CommandUIState.h"

namespace {

using Id = TdxRichEditCommandId;

// Gives the checker a concrete options object with no owner, whose reaction to being switched on
// or off is empty.
class TAutoCorrectOptions : public TdxSpellCheckerCustomAutoCorrectOptions {
 public:
  TAutoCorrectOptions() : TdxSpellCheckerCustomAutoCorrectOptions(nullptr) {}

 protected:
  void ActiveChanged() override {}
};

// A spell checker that knows one suggestion per word and records what the commands tell it.
class TSpellCheckerDouble : public IdxSpellChecker, public IdxSpellChecker3 {
 public:
  std::vector<String> GetSuggestions(const String& AWord) override {
    // The order counts: the auto-correct test expects the first entry, "the", while the replace
    // test passes "ten" to show that a given suggestion is used. Other words, such as "zork", get
    // no suggestions.
    if (AWord == u"teh") return {u"the", u"ten"};
    return {};
  }
  // Hands out the member itself, so a test can find a remembered pair in Options afterwards.
  const TdxSpellCheckerCustomAutoCorrectOptions* AutoCorrectOptions() const override { return &Options; }
  bool HasEnabledUserDictionary() const override { return true; }
  void AddWordToUserDictionary(const String& AWord) override { Dictionary.push_back(AWord); }
  void AddWordToIgnoreList(const String& AWord) override { IgnoredAll.push_back(AWord); }
  void AddToIgnoreOnceList(void*, const String& AWord, const TdxSpellCheckerPositionPtr& AStart,
                           const TdxSpellCheckerPositionPtr& AFinish) override {
    IgnoredOnce.push_back(AWord);
    // Positions are kept as plain integers so that tests can compare them after the call.
    IgnoredOnceStart = AStart->ToInteger();
    IgnoredOnceFinish = AFinish->ToInteger();
  }
  void Check(void* AControl) override { CheckedControl = AControl; }

  TAutoCorrectOptions Options;
  std::vector<String> Dictionary;
  std::vector<String> IgnoredAll;
  std::vector<String> IgnoredOnce;
  // Starts at -1 because 0 is a valid position, the start of the document.
  int32_t IgnoredOnceStart = -1;
  int32_t IgnoredOnceFinish = -1;
  void* CheckedControl = nullptr;
};

const Id AllSpellingCommands[] = {
    Id::ReplaceMisspelling,  Id::AutoCorrectMisspelling, Id::IgnoreMisspelling, Id::IgnoreAllMisspellings,
    Id::AddWordToDictionary, Id::DeleteRepeatedWord,     Id::CheckSpelling};

class TdxSpellingCommandsTest : public TdxCommandsTest {
 protected:
  void TearDown() override {
    // The instance is shared by the whole process, so it is cleared here to keep one test's
    // checker from being seen by the next.
    TdxSpellCheckerInstance::SetInstance(nullptr);
    TdxCommandsTest::TearDown();
  }

  // Call it before Mark, since replacing the manager leaves earlier marks behind with the old one.
  void InstallChecker() {
    Checker = std::make_shared<TSpellCheckerDouble>();
    TdxSpellCheckerInstance::SetInstance(Checker);
    // A manager without unchecked text: the marks are only those the test makes.
    Body().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Body()));
  }
  // AEnd is the position after the last marked character: 0 and 3 mark "teh" at the start of the
  // text. The body must already have a manager.
  void Mark(int32_t AStart, int32_t AEnd, TdxSpellingError AError) {
    Body().SpellCheckerManager()->CreateMisspelledInterval(
        TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), AStart),
        TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), AEnd), AError);
  }

  // Null until InstallChecker runs. The fixture shares ownership, so tests can read the records
  // directly.
  std::shared_ptr<TSpellCheckerDouble> Checker;
};

TEST_F(TdxSpellingCommandsTest, WithoutASpellCheckerEverySpellingCommandIsDisabled) {
  Control->SetText(u"teh teh");
  // The manager is set up without a checker, and the caret is placed in a real mark, so the
  // missing checker is what disables the commands.
  Body().SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&Body()));
  Mark(0, 3, TdxSpellingError::seMisspelling);
  Select(1, 1);
  for (Id id : AllSpellingCommands) EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
}

TEST_F(TdxSpellingCommandsTest, WithACheckerTheCommandsFollowTheMarkUnderTheCaret) {
  Control->SetText(u"teh day");
  InstallChecker();
  Mark(0, 3, TdxSpellingError::seMisspelling);
  Select(1, 1);
  EXPECT_TRUE(Enabled(Id::ReplaceMisspelling));
  EXPECT_TRUE(Enabled(Id::IgnoreMisspelling));
  EXPECT_TRUE(Enabled(Id::IgnoreAllMisspellings));
  EXPECT_TRUE(Enabled(Id::AddWordToDictionary));
  // The mark is a misspelling, not a repetition, so this command stays off although the caret is
  // in a mark.
  EXPECT_FALSE(Enabled(Id::DeleteRepeatedWord));
  EXPECT_TRUE(Enabled(Id::CheckSpelling));
  // Position 5 is inside "day". Checking the whole text needs no mark, so it alone is expected to
  // stay enabled here.
  Select(5, 5);  // no mark here
  EXPECT_FALSE(Enabled(Id::ReplaceMisspelling));
  EXPECT_FALSE(Enabled(Id::IgnoreMisspelling));
  EXPECT_TRUE(Enabled(Id::CheckSpelling));
}

TEST_F(TdxSpellingCommandsTest, AutoCorrectReplacesTheWordAndRemembersThePair) {
  Control->SetText(u"teh day");
  InstallChecker();
  Mark(0, 3, TdxSpellingError::seMisspelling);
  Select(1, 1);
  Run(Id::AutoCorrectMisspelling);
  EXPECT_EQ(Text(), u"the day");
  // The caret moves from 1 to the end of the new word, position 3.
  EXPECT_EQ(SelectionStart(), 3);
  const TdxSpellCheckerReplacement* pair = Checker->Options.Replacements().FindReplacement(u"teh");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->Replacement(), u"the");
  EXPECT_EQ(Checker->Options.Replacements().Count(), 1);
}

TEST_F(TdxSpellingCommandsTest, ReplaceTakesTheGivenSuggestion) {
  Control->SetText(u"a teh");
  InstallChecker();
  Mark(2, 5, TdxSpellingError::seMisspelling);
  Select(3, 3);
  // Built directly rather than through its id, because the suggestion is a constructor argument.
  // The mark covers 2 to 5, so "ten" ends at 5, where the caret is expected.
  TdxReplaceMisspellingCommand command(&Window, u"ten");
  command.Execute();
  EXPECT_EQ(Text(), u"a ten");
  EXPECT_EQ(SelectionStart(), 5);
  EXPECT_EQ(command.GetObjectMenuCaption(), u"ten");
}

TEST_F(TdxSpellingCommandsTest, IgnoreAndAddToDictionaryReachTheChecker) {
  Control->SetText(u"teh zork");
  InstallChecker();
  Mark(0, 3, TdxSpellingError::seMisspelling);
  Mark(4, 8, TdxSpellingError::seMisspelling);
  Select(1, 1);
  Run(Id::IgnoreMisspelling);
  ASSERT_EQ(Checker->IgnoredOnce.size(), 1u);
  EXPECT_EQ(Checker->IgnoredOnce[0], u"teh");
  EXPECT_EQ(Checker->IgnoredOnceStart, 0);
  EXPECT_EQ(Checker->IgnoredOnceFinish, 3);
  // Moves into "zork", which covers 4 to 8, so the following commands act on the second mark.
  Select(5, 5);
  Run(Id::AddWordToDictionary);
  ASSERT_EQ(Checker->Dictionary.size(), 1u);
  EXPECT_EQ(Checker->Dictionary[0], u"zork");
  // The caret has not moved, so recording "zork" again also shows that adding it to the dictionary
  // left its mark in place.
  Run(Id::IgnoreAllMisspellings);
  ASSERT_EQ(Checker->IgnoredAll.size(), 1u);
  EXPECT_EQ(Checker->IgnoredAll[0], u"zork");
  EXPECT_FALSE(Enabled(Id::IgnoreMisspelling)) << "the mark goes with Ignore All";
  Run(Id::CheckSpelling);
  EXPECT_EQ(Checker->CheckedControl, static_cast<void*>(&Window));
}

TEST_F(TdxSpellingCommandsTest, DeleteRepeatedWordTakesTheBlankBeforeItInOneUndoStep) {
  Control->SetText(u"it is is fine");
  InstallChecker();
  // Cleared after the text is set, so that index 0 below stands for the deletion alone.
  Model().History()->Clear();
  const std::string before = CanonicalDocumentDump(*Control);
  // The second "is" covers 6 to 8 and the blank before it is at 5. Removing 5 to 8 leaves "it is"
  // followed by " fine", with a single blank between the words.
  Mark(6, 8, TdxSpellingError::seRepeating);
  Select(7, 7);
  EXPECT_TRUE(Enabled(Id::DeleteRepeatedWord));
  EXPECT_FALSE(Enabled(Id::ReplaceMisspelling));
  Run(Id::DeleteRepeatedWord);
  EXPECT_EQ(Text(), u"it is fine");
  TdxDocumentHistory& history = *Model().History();
  EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
  history.Undo();
  // Comparing dumps after a single undo shows that the word and its blank come back together.
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
}

}  // namespace
