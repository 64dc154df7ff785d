/*
 * Checks the search and replace form's controller and the text helpers it relies on. The first
 * tests call the helpers alone: the translation of a typed pattern, the white space check and the
 * history list. The rest drive a controller whose helper records messages and answers questions,
 * so no window opens. They load a text, place the selection, set the search fields and call Find
 * or ReplaceAll, then look at the new selection, the text and the recorded messages. A search
 * continues from call to call, so tests that change its terms midway stop it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/SearchFormController.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SearchContext.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

TEST(TdxSearchFormControllerTest, RegexSearchStrings) {
  // The regex text for a typed caret: the very start of the text, or a place directly after a
  // carriage return or line feed. The lookbehind consumes nothing, so the paragraph mark before
  // the match stays out of it.
  const String start = u"(?:^|(?<=[\\r\\n]))";
  struct {
    String Typed;
    String Searched;
  } const cases[] = {
      {u"a$", u"a[\\r\\n]"},  {u"^a", start + u"a"}, {u"x[^a]", u"x[^a]"},  // a negated set keeps its caret
      {u"^$", start + u"\r"}, {u"a.b", u"a.b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Typed));
    // A typed dollar turns into a set that consumes the paragraph mark, so a match for a$ is two
    // characters long. For ^$ the expected tail is a real carriage return character, not the
    // escaped form used in the other rows.
    EXPECT_EQ(GetRegexSearchString(c.Typed), c.Searched);
  }
}

TEST(TdxSearchFormControllerTest, WhiteSpace) {
  // Beyond space and tab this covers the no-break space, the paragraph separator, the next line
  // control and the ideographic space.
  for (const String& text : {String(u"a b"), String(u"a\tb"), String(u"a\u00A0b"), String(u"a\u2029b"),
                             String(u"a\u0085b"), String(u"a\u3000b")})
    EXPECT_TRUE(ContainsWhiteSpace(text)) << platform::ToUtf8(text);
  for (const String& text : {String(u"ab"), String(u"a-b"), String(u"\u00E9t\u00E9")})
    EXPECT_FALSE(ContainsWhiteSpace(text)) << platform::ToUtf8(text);
}

TEST(TdxSearchFormControllerTest, HistoryTakesATextOnceInAnyCase) {
  std::vector<String> history;
  EXPECT_TRUE(TdxSearchHistory::Add(history, u"Word"));
  // A repeat is refused whatever its case, and the spelling entered first stays in the list.
  EXPECT_FALSE(TdxSearchHistory::Add(history, u"WORD"));
  EXPECT_TRUE(TdxSearchHistory::Add(history, u"other"));
  EXPECT_EQ(history, (std::vector<String>{u"Word", u"other"}));
}

// The helper with its messages recorded; questions answer Answer.
class TdxRecordingSearchHelper : public TdxSearchHelperBase {
 public:
  using TdxSearchHelperBase::TdxSearchHelperBase;
  void ShowInformation(const String& AText) override { Informations.push_back(AText); }
  bool ShowQuestion(const String& AText) override {
    Questions.push_back(AText);
    return Answer;
  }
  void ShowError(const String& AText) override { Errors.push_back(AText); }

  std::vector<String> Informations, Questions, Errors;
  // No is the default answer, so a search that asks whether to go on ends there.
  bool Answer = false;
};

class TdxSearchDialogTest : public TdxDialogControllerTest {
 protected:
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    auto helper = std::make_unique<TdxRecordingSearchHelper>(&Window);
    // The controller owns the helper. This pointer only looks at it and dangles once Controller is
    // reset.
    Helper = helper.get();
    Controller = std::make_unique<TdxSearchFormController>(&Window, std::move(helper));
  }
  void TearDown() override {
    // Destroying the controller also destroys the helper, which then clears its handler on the
    // control, so this comes before the base fixture is taken down.
    Controller.reset();
    TdxDialogControllerTest::TearDown();
  }
  std::pair<int32_t, int32_t> Selected() const {
    const TdxSelection& selection = *static_cast<TdxSelection*>(Model().Selection());
    return {selection.NormalizedStart(), selection.NormalizedEnd()};
  }
  TdxRecordingSearchHelper* Helper = nullptr;
  std::unique_ptr<TdxSearchFormController> Controller;
};

TEST_F(TdxSearchDialogTest, OneSelectedWordIsTheSearchTextSeveralAreSearchedWithin) {
  Control->SetRtfText(u"{\\rtf1 one two three\\par}");
  Select(4, 7);
  EXPECT_EQ(Controller->TryGetSearchStringFromSelection(), String(u"two"));
  Controller->UpdateFindInSelection();
  EXPECT_FALSE(Model().SearchParameters()->FindInSelection());
  // The range 0..7 covers "one two". The space in it rules it out as a search text, so it becomes
  // the area to search in.
  Select(0, 7);
  EXPECT_EQ(Controller->TryGetSearchStringFromSelection(), std::nullopt);
  Controller->UpdateFindInSelection();
  EXPECT_TRUE(Model().SearchParameters()->FindInSelection());
  Select(2, 2);
  EXPECT_EQ(Controller->TryGetSearchStringFromSelection(), std::nullopt);
}

TEST_F(TdxSearchDialogTest, RegexFindsParagraphEndsAndStarts) {
  Control->SetRtfText(u"{\\rtf1 xa\\par ab\\par ax\\par}");
  Select(0, 0);
  Controller->RegularExpression = true;
  Controller->SearchString = u"a$";
  Controller->Find();
  // The text reads xa, ab, ax with one mark after each, so the paragraphs start at 0, 3 and 6.
  // Only the a at 1 stands before a mark, and the match 1..3 takes the mark at 2 along.
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(1, 3)));
  EXPECT_EQ(Model().SearchParameters()->SearchString(), u"a[\\r\\n]");
  // "^" at the document's start, then after a paragraph mark; never inside a paragraph.
  Select(0, 0);
  Controller->SearchString = u"^[ax]";
  Controller->Find();
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(0, 1)));
  Controller->Find();
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(3, 4)));
  Controller->Find();
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(6, 7)));
  EXPECT_TRUE(Helper->Errors.empty());
}

TEST_F(TdxSearchDialogTest, ScopeEndsAskOnlyWhenTheDirectionIsChosen) {
  Control->SetRtfText(u"{\\rtf1 cat dog cat\\par}");
  Select(4, 4);
  Controller->SearchString = u"cat";
  // All: past the end the search goes on at the start without asking.
  Controller->Find();
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(8, 11)));
  Controller->Find();
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(0, 3)));
  EXPECT_TRUE(Helper->Questions.empty());
  // Down: the end of the document asks first; No ends the search with its message.
  Model().SearchContext()->StopSearching();
  // The caret is back between the two cats: the first Find selects 8..11 and the second runs into
  // the end of the document.
  Select(4, 4);
  Controller->SetDirection(TdxTextSearchDirection::Down);
  Controller->Find();
  Controller->Find();
  ASSERT_EQ(Helper->Questions.size(), 1u);
  EXPECT_NE(Helper->Questions[0].find(u"The end of the document has been reached."), String::npos);
  EXPECT_NE(Helper->Questions[0].find(u"Do you want to start the search from the beginning of the document?"),
            String::npos);
  ASSERT_FALSE(Helper->Informations.empty());
  // Position 0 means that the message begins with this sentence; other text may follow it.
  EXPECT_EQ(Helper->Informations.back().find(u"The search is complete."), 0u);
}

TEST_F(TdxSearchDialogTest, ReplaceAllReportsTheReplacementsAsOneUndoStep) {
  Control->SetRtfText(u"{\\rtf1 cat dog cat cat\\par}");
  Select(0, 0);
  const std::string before = CanonicalDocumentDump(*Control);
  Controller->SearchString = u"cat";
  Controller->ReplaceString = u"emu";
  Controller->ReplaceAll();
  // The cut at 15 characters leaves the paragraph mark out of the comparison.
  EXPECT_EQ(Control->Text().substr(0, 15), u"emu dog emu emu");
  ASSERT_FALSE(Helper->Informations.empty());
  EXPECT_NE(Helper->Informations.back().find(u"3 replacements were made."), String::npos)
      << platform::ToUtf8(Helper->Informations.back());
  Model().History()->Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  // Nothing to replace: the not-found text.
  Model().SearchContext()->StopSearching();
  Controller->SearchString = u"yak";
  Controller->ReplaceAll();
  EXPECT_NE(Helper->Informations.back().find(u"The search item was not found."), String::npos);
}

TEST_F(TdxSearchDialogTest, ABadPatternIsReportedAndChangesNothing) {
  Control->SetRtfText(u"{\\rtf1 a(b\\par}");
  Select(0, 0);
  const std::string before = CanonicalDocumentDump(*Control);
  // With another locale in force the expected error is the translated text, which shows that the
  // message is looked up by language.
  const TdxLocaleScope russian(1049);
  Controller->RegularExpression = true;
  Controller->SearchString = u"(";
  Controller->Find();
  EXPECT_EQ(Helper->Errors, std::vector<String>{u"Неверное регулярное выражение."});
  Controller->ReplaceAll();
  EXPECT_EQ(Helper->Errors.size(), 2u);
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  // Without regular expressions the bracket is plain text.
  Model().SearchContext()->StopSearching();
  Controller->RegularExpression = false;
  Controller->Find();
  // The same bracket that was a broken pattern is now found as the character at position 1.
  EXPECT_EQ(Selected(), (std::pair<int32_t, int32_t>(1, 2)));
  EXPECT_EQ(Helper->Errors.size(), 2u);
}

TEST_F(TdxSearchDialogTest, TheHelperHoldsTheSearchCompleteHandlerWhileItLives) {
  EXPECT_TRUE(static_cast<bool>(Control->SearchComplete));
  Controller.reset();
  EXPECT_FALSE(static_cast<bool>(Control->SearchComplete));
}

}  // namespace
