#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/testing/TestSupport.h"
#include "platform/testing/TextTableChecks.h"
#include "richedit/commands/FindReplaceCommands.h"
#include "richedit/commands/SearchMatchers.h"
#include "richedit/commands/SearchProvider.h"
#include "richedit/model/document/AuthenticationOptions.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

// An inner control whose search-complete notification is recorded and answered by the test.
class TdxSearchRecordingControl : public TdxInnerRichEditControl {
 public:
  using TdxInnerRichEditControl::TdxInnerRichEditControl;
  void RaiseSearchComplete(TdxSearchCompleteEventArgs& AArgs) override {
    Notifications.push_back(
        {AArgs.SearchScope(), AArgs.EntireDocument(), AArgs.MatchCount(), AArgs.ReplaceCount(),
         AArgs.Action() == TdxSearchAction::ReplaceAll ? CreateReplaceAllCompleteMessage(AArgs)
                                                       : CreateFindCompleteMessage(AArgs)});
    if (Answer) AArgs.SetContinue(Answer(AArgs));
  }
  struct TNotification {
    TdxSearchScope Scope;
    bool EntireDocument;
    int32_t MatchCount;
    int32_t ReplaceCount;
    String CompleteMessage;
  };
  std::vector<TNotification> Notifications;
  std::function<bool(const TdxSearchCompleteEventArgs&)> Answer;
};

// A tiny picture for the object-mark cases.
const char16_t* const PictureRtf =
    u"{\\pict\\pngblip\\picw1\\pich1 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}";

class TdxFindReplaceTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    Window.Inner = nullptr;
    Window.Model = nullptr;
    Control.reset();
    auto control = std::make_unique<TdxSearchRecordingControl>(&Owner);
    Recorder = control.get();
    Control = std::move(control);
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = Control->DocumentModel();
    AddDocumentFormatServices(*Control->DocumentModel());
  }

  TdxSearchParameters& Parameters() { return *Model().SearchParameters(); }
  void Look(const String& AText, bool ARegex = false, TdxSearchOptions AOptions = {}) {
    Parameters().SetSearchString(AText);
    Parameters().SetUseRegularExpression(ARegex);
    Parameters().SetCaseSensitive(AOptions.Contains(TdxRichEditSearchOption::CaseSensitive));
    Parameters().SetFindWholeWord(AOptions.Contains(TdxRichEditSearchOption::WholeWord));
  }

  // Every match one scope sequence reports, each step through a new provider as the commands do,
  // starting from the current selection; the log position of each match start.
  std::vector<std::pair<int32_t, int32_t>> Steps(TdxRichEditSearchDirection ADirection,
                                                 TdxSearchAction AAction = TdxSearchAction::Find) {
    TdxSearchContext& context = *Model().SearchContext();
    context.Clear();
    context.BeginSearch(AAction, ADirection);
    std::vector<std::pair<int32_t, int32_t>> result;
    for (int32_t guard = 0; guard < 1000 && !context.EndOfSearch(); ++guard) {
      std::unique_ptr<TdxTextSearchProvider> provider;
      if (ADirection == TdxRichEditSearchDirection::Forward)
        provider = std::make_unique<TdxTextSearchForwardProvider>(&Body(), &context, &Parameters());
      else
        provider = std::make_unique<TdxTextSearchBackwardProvider>(&Body(), &context, &Parameters());
      if (std::unique_ptr<TdxRunInfo> found = provider->FindNextPosition())
        result.emplace_back(found->Start().LogPosition(), found->End().LogPosition());
    }
    EXPECT_TRUE(context.EndOfSearch()) << "the sequence did not end";
    context.EndSearch();
    return result;
  }
  std::vector<int32_t> Starts(TdxRichEditSearchDirection ADirection) {
    std::vector<int32_t> result;
    for (const auto& [start, end] : Steps(ADirection)) result.push_back(start);
    return result;
  }

  TdxSearchRecordingControl* Recorder = nullptr;
};

constexpr auto Forward = TdxRichEditSearchDirection::Forward;
constexpr auto Backward = TdxRichEditSearchDirection::Backward;

TdxSearchOptions Options(std::initializer_list<TdxRichEditSearchOption> AItems) {
  TdxSearchOptions result;
  for (TdxRichEditSearchOption item : AItems) result.Include(item);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Matchers and scopes

TEST_F(TdxFindReplaceTest, OverlappingPlainMatchesForwardAndBackwardAndOneGreedyRegexMatch) {
  Control->SetText(u"aaa");
  Select(0, 0);
  Look(u"aa");
  EXPECT_EQ(Starts(Forward), (std::vector<int32_t>{0, 1}));
  Select(3, 3);
  EXPECT_EQ(Starts(Backward), (std::vector<int32_t>{1, 0}));
  Select(0, 0);
  Look(u"a+", true);
  EXPECT_EQ(Steps(Forward), (std::vector<std::pair<int32_t, int32_t>>{{0, 3}}));
}

TEST_F(TdxFindReplaceTest, WholeWordSkipsCandidatesInsideWordsInBothDirections) {
  Control->SetText(u"cat concatenate cat");
  Look(u"cat", false, Options({TdxRichEditSearchOption::WholeWord}));
  Select(0, 0);
  EXPECT_EQ(Starts(Forward), (std::vector<int32_t>{0, 16}));
  Select(19, 19);
  EXPECT_EQ(Starts(Backward), (std::vector<int32_t>{16, 0}));
  Control->SetText(u"concatenate");
  Select(0, 0);
  EXPECT_TRUE(Starts(Forward).empty());
}

TEST_F(TdxFindReplaceTest, StrategiesRefuseAnEmptyPatternAndReportTheRegexError) {
  Control->SetText(u"text");
  TdxTextSearchByStringForwardStrategy plain(&Body());
  EXPECT_THROW_MESSAGE(plain.Match(u"", {}, 0, 4), platform::ArgumentException, u"pattern");
  TdxTextSearchByRegexBackwardStrategy regex(&Body());
  EXPECT_THROW_MESSAGE(regex.Match(u"", {}, 0, 4), platform::ArgumentException, u"pattern");
  try {
    regex.Match(u"(", {}, 0, 4);
    ADD_FAILURE() << "a broken pattern was compiled";
  } catch (const platform::ArgumentException& e) {
    EXPECT_NE(String(e.Message()).find(u"Error in regular expression at offset"), String::npos);
  }
}

TEST_F(TdxFindReplaceTest, TypedObjectMarksNeverMatchPicturesButCasingAndHiddenTextFollowTheRules) {
  Control->SetRtfText(String(u"{\\rtf1 a") + PictureRtf + u"b W{\\v XX}ord\\par}");
  const int32_t end = Body().DocumentEndLogPosition();
  for (const bool regex : {false, true}) {
    SCOPED_TRACE(regex);
    TdxTextSearchByStringForwardStrategy plain(&Body());
    TdxTextSearchByRegexForwardStrategy pattern(&Body());
    TdxSearchStrategy& strategy = regex ? static_cast<TdxSearchStrategy&>(pattern) : plain;
    EXPECT_FALSE(strategy.Match(u"\uFFFC", {}, 0, end)->Success());
    EXPECT_FALSE(strategy.Match(u"a\uFFFCb", {}, 0, end)->Success());
    // The hidden XX is read as if absent; the match ends after the d.
    const std::unique_ptr<TdxSearchResult> word = strategy.Match(u"wORD", {}, 0, end);
    ASSERT_TRUE(word->Success());
    EXPECT_EQ(word->Value()->Start().LogPosition(), 4);
    EXPECT_EQ(word->Value()->End().LogPosition(), 10);
    EXPECT_FALSE(
        strategy.Match(u"wORD", Options({TdxRichEditSearchOption::CaseSensitive}), 0, end)->Success());
  }
}

TEST_F(TdxFindReplaceTest, TheFinalParagraphMarkIsNeverMatchedAndLfCrSearchesOneParagraphEnd) {
  Control->SetText(u"ab\r\ncd");
  const int32_t end = Body().DocumentEndLogPosition();
  TdxTextSearchByStringForwardStrategy forward(&Body());
  const std::unique_ptr<TdxSearchResult> mark = forward.Match(u"b\n\rc", {}, 0, end);
  ASSERT_TRUE(mark->Success());
  EXPECT_EQ(mark->Value()->Start().LogPosition(), 1);
  EXPECT_EQ(mark->Value()->End().LogPosition(), 4);
  EXPECT_FALSE(forward.Match(u"d\r", {}, 0, end + 1)->Success());
  TdxTextSearchByStringBackwardStrategy backward(&Body());
  EXPECT_FALSE(backward.Match(u"d\r", {}, 0, end + 1)->Success());
  TdxTextSearchByRegexForwardStrategy regex(&Body());
  EXPECT_FALSE(regex.Match(u"d\\r", {}, 0, end + 1)->Success());
}

TEST_F(TdxFindReplaceTest, PlainMatchesMustLieWhollyInsideTheInterval) {
  Control->SetText(u"abcabc");
  TdxTextSearchByStringForwardStrategy forward(&Body());
  EXPECT_FALSE(forward.Match(u"abc", {}, 1, 5)->Success());
  EXPECT_EQ(forward.Match(u"abc", {}, 1, 6)->Value()->Start().LogPosition(), 3);
  TdxTextSearchByStringBackwardStrategy backward(&Body());
  EXPECT_FALSE(backward.Match(u"abc", {}, 1, 5)->Success());
  EXPECT_EQ(backward.Match(u"abc", {}, 0, 5)->Value()->Start().LogPosition(), 0);
}

TEST_F(TdxFindReplaceTest, RegexWindowFindsMatchesFarFromTheStartAndAnchorsFollowTheDirection) {
  String text(1000, u'x');
  text += u"needle";
  text += String(700, u'y');
  text += u"neeedle";
  text += String(300, u'z');
  Control->SetText(text);
  const int32_t end = Body().DocumentEndLogPosition();
  TdxTextSearchByRegexForwardStrategy forward(&Body());
  std::unique_ptr<TdxSearchResult> first = forward.Match(u"ne+dle", {}, 0, end);
  ASSERT_TRUE(first->Success());
  EXPECT_EQ(first->Value()->Start().LogPosition(), 1000);
  EXPECT_EQ(first->Value()->End().LogPosition(), 1006);
  TdxTextSearchByRegexBackwardStrategy backward(&Body());
  std::unique_ptr<TdxSearchResult> last = backward.Match(u"ne+dle", {}, 0, end);
  ASSERT_TRUE(last->Success());
  EXPECT_EQ(last->Value()->Start().LogPosition(), 1706);
  EXPECT_EQ(last->Value()->End().LogPosition(), 1713);
  // Moving the end before the match walks back to the previous one.
  EXPECT_EQ(backward.Match(u"ne+dle", {}, 0, 1706)->Value()->Start().LogPosition(), 1000);
  // A match that starts inside the window but reaches past the first slide is still whole.
  Control->SetText(String(200, u'b') + String(100, u'a') + u"c");
  TdxTextSearchByRegexForwardStrategy greedy(&Body());
  std::unique_ptr<TdxSearchResult> run = greedy.Match(u"a+", {}, 0, Body().DocumentEndLogPosition());
  ASSERT_TRUE(run->Success());
  EXPECT_EQ(run->Value()->Start().LogPosition(), 200);
  EXPECT_EQ(run->Value()->End().LogPosition(), 300);

  Control->SetText(u"one\r\ntwo");
  const int32_t docEnd = Body().DocumentEndLogPosition();
  TdxTextSearchByRegexForwardStrategy lineStart(&Body());
  EXPECT_EQ(lineStart.Match(u"^t", {}, 0, docEnd)->Value()->Start().LogPosition(), 4);
  TdxTextSearchByRegexBackwardStrategy noMultiline(&Body());
  EXPECT_FALSE(noMultiline.Match(u"^t", {}, 0, docEnd)->Success());
}

TEST_F(TdxFindReplaceTest, WordClassesKnowCyrillic) {
  Control->SetText(u"один два");
  Select(0, 0);
  Look(u"\\b\\w+\\b", true);
  EXPECT_EQ(Steps(Forward), (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {5, 8}}));
}

TEST_F(TdxFindReplaceTest, EmptyRegexMatchesMoveOnSoTheSequenceEnds) {
  Control->SetText(u"ab\r\ncd");
  for (const char16_t* pattern : {u"x*", u"^", u"$"}) {
    SCOPED_TRACE(platform::ToUtf8(pattern));
    Look(pattern, true);
    Select(0, 0);
    const auto forward = Steps(Forward);
    EXPECT_FALSE(forward.empty());
    EXPECT_LE(forward.size(), 6U);
    Select(Body().DocumentEndLogPosition(), Body().DocumentEndLogPosition());
    const auto backward = Steps(Backward);
    EXPECT_LE(backward.size(), 6U);
    for (const TdxSearchAction action : {TdxSearchAction::Replace, TdxSearchAction::ReplaceAll}) {
      Parameters().SetReplaceString(u"");
      Select(0, 0);
      EXPECT_LE(Steps(Forward, action).size(), 6U);
      Parameters().SetReplaceString(u"--");
      Select(0, 0);
      EXPECT_LE(Steps(Forward, action).size(), 6U);
    }
  }
}

TEST_F(TdxFindReplaceTest, AStraddlingMatchIsFoundAfterTheSelectionNotInIt) {
  Control->SetText(u"xxabyy");
  Select(0, 3);  // "xxa"
  Look(u"ab");
  Parameters().SetFindInSelection(true);
  TdxSearchContext& context = *Model().SearchContext();
  context.Clear();
  context.BeginSearch(TdxSearchAction::Find, Forward);
  TdxTextSearchForwardProvider inSelection(&Body(), &context, &Parameters());
  EXPECT_EQ(inSelection.FindNextPosition(), nullptr);
  EXPECT_EQ(context.SearchState(), TdxSearchState::FindAfterSelection);
  EXPECT_EQ(context.SearchScope(), TdxSearchScope::SelectedText);
  TdxTextSearchForwardProvider after(&Body(), &context, &Parameters());
  std::unique_ptr<TdxRunInfo> found = after.FindNextPosition();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Start().LogPosition(), 2);
  EXPECT_EQ(context.SearchScope(), TdxSearchScope::BelowSelectedText);
  context.EndSearch();
  Parameters().SetFindInSelection(false);
}

TEST_F(TdxFindReplaceTest, CaretAtTheStartGoesStraightToTheFinish) {
  Control->SetText(u"abc");
  Select(0, 0);
  Look(u"zz");
  TdxSearchContext& context = *Model().SearchContext();
  context.Clear();
  context.BeginSearch(TdxSearchAction::Find, Forward);
  TdxTextSearchForwardProvider provider(&Body(), &context, &Parameters());
  EXPECT_EQ(provider.FindNextPosition(), nullptr);
  EXPECT_EQ(context.SearchState(), TdxSearchState::FindFinish);
  context.EndSearch();
}

// ---------------------------------------------------------------------------------------------
// Commands

TEST_F(TdxFindReplaceTest, ReplaceAllIsOneUndoStepAndReportsItsCount) {
  Control->SetText(u"aaa");
  Model().History()->Clear();
  Select(0, 0);
  Look(u"a");
  Parameters().SetReplaceString(u"b");
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::ReplaceAllForward);
  EXPECT_EQ(Text(), u"bbb");
  ASSERT_EQ(Recorder->Notifications.size(), 1U);
  EXPECT_EQ(Recorder->Notifications[0].CompleteMessage, u"The search is complete. 3 replacements were made.");
  EXPECT_TRUE(Recorder->Notifications[0].EntireDocument);
  const std::string after = CanonicalDocumentDump(*Control);
  TdxDocumentHistory& history = *Model().History();
  EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
  history.Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  history.Redo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), after);
}

TEST_F(TdxFindReplaceTest, ReplaceAllBackwardAndFromTheMiddleReachEveryMatch) {
  Control->SetText(u"a a a a");
  Look(u"a");
  Parameters().SetReplaceString(u"bc");
  Select(7, 7);
  Recorder->Answer = [](const TdxSearchCompleteEventArgs&) { return true; };
  auto command = std::make_unique<TdxReplaceAllBackwardCommand>(&Window);
  command->Execute();
  EXPECT_EQ(Text(), u"bc bc bc bc");
  Control->SetText(u"a a a a");
  Select(3, 3);
  Run(Id::ReplaceAllForward);
  EXPECT_EQ(Text(), u"bc bc bc bc");
}

TEST_F(TdxFindReplaceTest, ReplaceAllLeavesMatchesOutsideTheUsersRangesOfAProtectedDocument) {
  Control->SetText(u"a a a a");
  // The user may edit only the last two words.
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  Body().ApplyDocumentPermission(4, 7, info);
  Model().AuthenticationOptions()->SetUserName(u"ann");
  Model().EnforceDocumentProtection(u"secret");
  Model().History()->Clear();
  Select(4, 4);
  Look(u"a");
  Parameters().SetReplaceString(u"bc");
  Recorder->Answer = [](const TdxSearchCompleteEventArgs&) { return true; };
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::ReplaceAllForward);
  EXPECT_EQ(Text(), u"a a bc bc");
  ASSERT_FALSE(Recorder->Notifications.empty());
  const auto& last = Recorder->Notifications.back();
  EXPECT_EQ(last.ReplaceCount, 2);
  EXPECT_EQ(last.MatchCount, 4) << "the protected matches are counted";
  EXPECT_EQ(last.CompleteMessage, u"The search is complete. 2 replacements were made.");
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  Model().History()->Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
}

// With case not matched the replacement takes the found text's case: a capital first letter
// gives a capital first letter, capitals throughout give capitals, anything else the
// replacement as typed.
TEST(TdxReplacementCase, TheReplacementTakesTheCaseOfTheTextItReplaces) {
  struct TCase {
    const char16_t* Found;
    const char16_t* Replacement;
    const char16_t* Expected;
  };
  const TCase cases[] = {
      {u"отчёт", u"доклад", u"доклад"},
      {u"Отчёт", u"доклад", u"Доклад"},
      {u"ОТЧЁТ", u"доклад", u"ДОКЛАД"},
      {u"оТЧЁТ", u"доклад", u"доклад"},
      {u"ОТчёт", u"доклад", u"Доклад"},
      {u"отчёт", u"Доклад", u"Доклад"},
      {u"Отчёт", u"«доклад»", u"«Доклад»"},
      {u"ОТЧЁТ", u"доклад и план", u"ДОКЛАД И ПЛАН"},
      {u"Я", u"мы", u"Мы"},
      {u"Report", u"paper", u"Paper"},
      {u"2024", u"год", u"год"},
      {u"«Отчёт»", u"доклад", u"Доклад"},
      {u"Отчёт", u"", u""},
      {u"Отчёт", u"42", u"42"},
      {u"Straße", u"weg", u"Weg"},
      {u"\U0001D400b", u"x", u"X"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(String(c.Found)) + " -> " + platform::ToUtf8(String(c.Replacement)));
    EXPECT_EQ(platform::ToUtf8(ReplacementInCaseOf(c.Found, c.Replacement)),
              platform::ToUtf8(String(c.Expected)));
  }
}

TEST_F(TdxFindReplaceTest, ReplaceAllWithCaseNotMatchedKeepsEachFindsCaseAndWithCaseMatchedTypesIt) {
  for (const bool matchCase : {false, true}) {
    SCOPED_TRACE(matchCase ? "case matched" : "case not matched");
    Control->SetText(u"Отчёт готов. Второй отчёт. ОТЧЁТ ЗА ГОД. отчётов нет");
    Select(0, 0);
    Look(u"отчёт", false,
         matchCase ? TdxSearchOptions{TdxRichEditSearchOption::CaseSensitive} : TdxSearchOptions{});
    Parameters().SetReplaceString(u"доклад");
    Run(Id::ReplaceAllForward);
    EXPECT_EQ(platform::ToUtf8(Text()), matchCase
                                            ? "Отчёт готов. Второй доклад. ОТЧЁТ ЗА ГОД. докладов нет"
                                            : "Доклад готов. Второй доклад. ДОКЛАД ЗА ГОД. докладов нет");
  }
}

// A whole-document replace covers every story: the headers and footers, the text boxes (of the
// main text and of a header) and the notes, counted in the one message, undone as one step. A
// replace within a selection stays there.
TEST_F(TdxFindReplaceTest, ReplaceAllOverTheWholeDocumentCoversHeadersFootersTextBoxesAndNotes) {
  const String rtf =
      u"{\\rtf1{\\header\\pard Сводка отчётов{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900"
      u"\\shpbottom600{\\shptxt Отчёт в колонтитуле\\par}}}\\par}"
      u"{\\footer\\pard Отчёт, стр.\\par}"
      u"\\pard Отчёт первый{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} См. отчёт\\par}}"
      u" и {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt ОТЧЁТ в надписи"
      u"\\par}}} второй отчёт\\par}";
  const auto stories = [this] {
    std::vector<std::string> result;
    for (TdxCustomPieceTable* story : Model().GetPieceTables(false)) {
      auto* table = static_cast<TdxSimplePieceTable*>(story);
      String text = table->GetPlainText(0, table->DocumentEndLogPosition());
      while (!text.empty() && text.back() == u'\r') text.pop_back();
      result.push_back(platform::ToUtf8(text));
    }
    std::sort(result.begin(), result.end());
    return result;
  };
  Control->SetRtfText(rtf);
  Model().History()->Clear();
  const std::vector<std::string> before = stories();
  ASSERT_EQ(before.size(), 6U) << "main text, two text boxes, header, footer, footnote";
  const std::string dumpBefore = CanonicalDocumentDump(*Control);
  Select(0, 0);
  Look(u"отчёт");
  Parameters().SetReplaceString(u"доклад");
  Run(Id::ReplaceAllForward);
  std::string all;
  for (const std::string& text : stories()) all += text + " | ";
  for (const char* replaced : {"Сводка докладов", "Доклад в колонтитуле", "Доклад, стр.", "Доклад первый",
                               "второй доклад", "ДОКЛАД в надписи", "См. доклад"})
    EXPECT_NE(all.find(replaced), std::string::npos) << replaced << " in " << all;
  for (const char* left : {"отчёт", "Отчёт", "ОТЧЁТ"}) EXPECT_EQ(all.find(left), std::string::npos) << all;
  ASSERT_FALSE(Recorder->Notifications.empty());
  EXPECT_EQ(Recorder->Notifications.back().ReplaceCount, 7);
  EXPECT_EQ(Recorder->Notifications.back().CompleteMessage,
            u"The search is complete. 7 replacements were made.");
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
  Model().History()->Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), dumpBefore);
  EXPECT_EQ(stories(), before);

  // In a selection only: the other stories stay as they are.
  Control->SetRtfText(rtf);
  Recorder->Notifications.clear();
  Recorder->Answer = [](const TdxSearchCompleteEventArgs&) { return false; };
  Select(0, 12);
  Parameters().SetFindInSelection(true);
  Run(Id::ReplaceAllForward);
  Parameters().SetFindInSelection(false);
  std::vector<std::string> inSelection = before;
  for (std::string& text : inSelection)
    if (text.rfind("Отчёт первый", 0) == 0) text.replace(0, std::string("Отчёт").size(), "Доклад");
  std::sort(inSelection.begin(), inSelection.end());
  EXPECT_EQ(stories(), inSelection);
}

TEST_F(TdxFindReplaceTest, RegexReplaceExpandsGroups) {
  Control->SetText(u"один два");
  Select(0, 0);
  Look(u"(\\w+)", true);
  Parameters().SetReplaceString(u"[$1]");
  Run(Id::ReplaceAllForward);
  EXPECT_EQ(Text(), u"[один] [два]");
  Look(u"x*", true);
  Parameters().SetReplaceString(u"-");
  Select(0, 0);
  Run(Id::ReplaceAllForward);  // empty matches are skipped, and the run ends
  EXPECT_EQ(Text(), u"[один] [два]");
}

TEST_F(TdxFindReplaceTest, FindWithoutMatchNotifiesOnceAndRestoresTheSelection) {
  Control->SetText(u"abc def");
  Select(0, 0);
  Look(u"zz");
  Run(Id::FindForward);
  ASSERT_EQ(Recorder->Notifications.size(), 1U);
  EXPECT_EQ(Recorder->Notifications[0].Scope, TdxSearchScope::BelowSelectedText);
  EXPECT_TRUE(Recorder->Notifications[0].EntireDocument);
  EXPECT_EQ(Recorder->Notifications[0].CompleteMessage,
            u"The search is complete. The search item was not found.");
  EXPECT_EQ(SelectionStart(), 0);
  EXPECT_EQ(SelectionEnd(), 0);
  EXPECT_EQ(Model().SearchContext()->SearchState(), TdxSearchState::FindStart)
      << "a finished search starts anew";
}

TEST_F(TdxFindReplaceTest, FindContinuesFromCommandToCommandAndWrapsWhenTheHandlerAgrees) {
  Control->SetText(u"ab ab ab");
  Select(4, 4);
  Look(u"ab");
  Run(Id::FindForward);
  EXPECT_EQ(SelectionStart(), 6);
  EXPECT_EQ(SelectionEnd(), 8);
  Recorder->Answer = [](const TdxSearchCompleteEventArgs&) { return true; };
  Run(Id::FindForward);
  ASSERT_EQ(Recorder->Notifications.size(), 1U);
  EXPECT_EQ(Recorder->Notifications[0].Scope, TdxSearchScope::BelowSelectedText);
  EXPECT_FALSE(Recorder->Notifications[0].EntireDocument);
  EXPECT_EQ(SelectionStart(), 0);
  Run(Id::FindForward);
  EXPECT_EQ(SelectionStart(), 3);
  Run(Id::FindForward);  // the part before the caret is done: the search ends where it began
  EXPECT_EQ(SelectionStart(), 4);
  EXPECT_EQ(SelectionEnd(), 4);
}

TEST_F(TdxFindReplaceTest, FindInSelectionAsksBeforeGoingOnAfterIt) {
  Control->SetText(u"ab xab ab");
  Select(3, 6);
  Look(u"ab");
  Parameters().SetFindInSelection(true);
  Run(Id::FindForward);
  EXPECT_EQ(SelectionStart(), 4);
  Recorder->Answer = [](const TdxSearchCompleteEventArgs& AArgs) {
    return AArgs.SearchScope() == TdxSearchScope::SelectedText;
  };
  Run(Id::FindForward);
  ASSERT_FALSE(Recorder->Notifications.empty());
  EXPECT_EQ(Recorder->Notifications[0].Scope, TdxSearchScope::SelectedText);
  EXPECT_EQ(SelectionStart(), 7);
  Parameters().SetFindInSelection(false);
}

TEST_F(TdxFindReplaceTest, ReplaceAtTheStartTakesASelectionEqualInAnotherCaseThenSelectsTheNext) {
  Control->SetText(u"Cat cat dog");
  Select(0, 3);
  Look(u"cAT");
  Parameters().SetReplaceString(u"fox");
  EXPECT_TRUE(Enabled(Id::ReplaceForward));
  Run(Id::ReplaceForward);
  EXPECT_EQ(Text(), u"Fox cat dog") << "the replacement takes the capital of what it replaces";
  EXPECT_EQ(SelectionStart(), 4);
  EXPECT_EQ(SelectionEnd(), 7);
  Run(Id::ReplaceForward);
  EXPECT_EQ(Text(), u"Fox fox dog");
  // At the start of a search a selection that is not the search string is not replaced.
  Model().SearchContext()->Clear();
  Select(8, 11);
  auto replace = std::make_unique<TdxReplaceCoreCommand>(&Window);
  EXPECT_FALSE(replace->CanReplace());
}

TEST_F(TdxFindReplaceTest, CommandTextsReadAsTheUserSeesThem) {
  const TdxLocaleScope russian(1049);
  EXPECT_EQ(TdxReplaceAllForwardCommand::ClassInfo().GetMenuCaption(), u"Заменить все далее");
  EXPECT_EQ(TdxReplaceAllBackwardCommand::ClassInfo().GetMenuCaption(), u"Заменить все к началу");
  EXPECT_EQ(TdxFindAndSelectForwardCommand::ClassInfo().GetMenuCaption(), u"Найти и выделить вперед");
  EXPECT_EQ(TdxReplaceCoreCommand::ClassInfo().GetMenuCaption(), u"Внутренняя ошибка");
  EXPECT_EQ(TdxReplaceAllForwardCoreCommand::ClassInfo().Id, Id::ReplaceAllForward);
  TdxSearchCompleteEventArgs args(TdxSearchAction::Find, Forward, TdxSearchScope::BelowSelectedText);
  EXPECT_EQ(
      CreateFindQuestion(args),
      u"Достигнут конец документа. Искомый элемент не найден. Вы хотите начать поиск с начала документа?");
}

TEST_F(TdxFindReplaceTest, FindCommandsAreDisabledWithoutASearchString) {
  Control->SetText(u"abc");
  Look(u"");
  EXPECT_FALSE(Enabled(Id::FindForward));
  EXPECT_FALSE(Enabled(Id::ReplaceForward));
  Look(u"b");
  EXPECT_TRUE(Enabled(Id::FindForward));
}

}  // namespace
