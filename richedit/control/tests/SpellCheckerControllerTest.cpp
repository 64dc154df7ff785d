#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/SpellCheckerController.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/control/SpellCheckerRichEditControlAdapter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProtectionProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/AutoCorrectProvider.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerCheckMode.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/RichEditView.h"

namespace {

bool HunspellDictionariesInstalled() {
  return std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") &&
         std::filesystem::exists("/usr/share/hunspell/en_US.dic");
}

class TdxCheckedViewDouble : public TdxPageBasedRichEditView {
 public:
  explicit TdxCheckedViewDouble(IdxRichEditControl* AControl) : TdxPageBasedRichEditView(AControl) {}
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// The editor control as the spell checker's adapter registry knows it.
class TdxAdaptableControlDouble : public TdxRichEditControlDouble, public IdxSpellCheckerAdaptable {
 public:
  const TdxSpellCheckerControlClass& SpellCheckerClass() const override {
    return RichEditControlSpellCheckerClass();
  }
};

// The spelling dialog: notes the word it is shown and changes it to Replacement.
class TdxSpellingDialogDouble : public IdxSpellCheckerDialogs {
 public:
  int32_t ShowSpellingDialog(TdxSpellCheckerDialogCheckMode& ACheckMode) override {
    Shown.push_back(platform::ToUtf8(ACheckMode.MisspelledWord()));
    ACheckMode.Change(Replacement);
    return 1;
  }
  void ShowMessage(const String& AText) override { Messages.push_back(platform::ToUtf8(AText)); }
  bool AskYesNo(const String&) override { return false; }

  String Replacement = u"brown";
  std::vector<std::string> Shown;
  std::vector<std::string> Messages;
};

// A control laid out by the fixed-width measurer, with the process's spell checker on the
// Russian and English dictionaries and checking as the user types.
class TdxSpellCheckerControllerTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    if (!HunspellDictionariesInstalled()) GTEST_SKIP() << "hunspell-ru and hunspell-en-us are not installed";
    TdxTwipLayoutFixture::SetUp();
    SetPage(3000, 3000);
    Checker = std::make_unique<TdxCustomSpellChecker>(&Dialogs, &Queue);
    Checker->AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
    Checker->LoadDictionaries(false);
    Checker->CheckAsYouTypeOptionsObject().SetActive(true);
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = &Model;
    View.SetBounds(TRect{0, 0, 400, 300});
  }
  void TearDown() override {
    Window.Inner = nullptr;
    Control.reset();
    Checker.reset();
  }

  void Show(const String& AText) {
    if (!AText.empty()) Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Control->SetActiveView(&View);
    LeaveTypedWord();
    Settle();
  }
  // The word being typed is checked once the caret leaves it.
  void LeaveTypedWord() {
    Model.Selection()->SetStart(0);
    Model.Selection()->SetEnd(0);
  }
  // Lays out the visible pages and lets the check of them finish.
  void Settle() {
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  // The misspelled words of a text (the main one by default), in order; the worker is held while
  // they are read.
  std::vector<std::string> Misspelled(TdxPieceTable* ATable = nullptr) {
    TdxPieceTable& table = ATable != nullptr ? *ATable : Main();
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.BeginDocumentUpdate();
    std::vector<std::string> words;
    const TdxMisspelledIntervalCollection& intervals = table.SpellCheckerManager()->MisspelledIntervals();
    for (int32_t i = 0; i < intervals.Count(); ++i)
      words.push_back(platform::ToUtf8(
          table.GetPlainText(intervals[i]->Start(), intervals[i]->End() - intervals[i]->Start())));
    formatter.EndDocumentUpdate();
    return words;
  }
  // Error boxes of each row of the first page.
  std::vector<int32_t> ErrorsPerRow() {
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.BeginDocumentUpdate();
    std::vector<int32_t> counts;
    TdxPage* page = Control->DocumentLayout()->Pages()[0];
    TdxRowCollection& rows = page->Areas()[0]->Columns()[0]->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) counts.push_back(rows[r]->Errors().Count());
    formatter.EndDocumentUpdate();
    return counts;
  }

  platform::UiThreadQueue Queue;
  TdxSpellingDialogDouble Dialogs;
  std::unique_ptr<TdxCustomSpellChecker> Checker;
  TdxAdaptableControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxCheckedViewDouble View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

}  // namespace

// The document's auto-correct capitalises the first word of a paragraph but never an address
// typed there, whether addresses become links or not.
TEST_F(TdxSpellCheckerControllerTest, AutoCorrectNeverCapitalisesAnAddress) {
  Show(u"");
  Checker->AutoCorrectOptionsObject().SetActive(true);
  const platform::ScopeExit inactive([this] { Checker->AutoCorrectOptionsObject().SetActive(false); });
  TdxRichEditControlOptionsBase* options = Control->Options();
  ASSERT_NE(options, nullptr);
  struct TCase {
    const char16_t* Typed;
    bool DetectUrls;
    const char* Result;
  };
  for (const TCase& c :
       {TCase{u"https://example.com ", false, "https://example.com "},
        TCase{u"https://example.com ", true, "https://example.com "},
        TCase{u"www.example.com ", false, "www.example.com "},
        TCase{u"example.com/path ", false, "example.com/path "},
        TCase{u"ann@example.org ", false, "ann@example.org "}, TCase{u"пример ", false, "Пример "}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Typed) + (c.DetectUrls ? " (links)" : ""));
    options->AutoCorrect()->SetDetectUrls(c.DetectUrls);
    Main().DeleteContent(0, Main().DocumentEndLogPosition());
    Main().InsertText(0, c.Typed);
    const int32_t caret = Main().DocumentEndLogPosition();
    Model.Selection()->SetStart(caret);
    Model.Selection()->SetEnd(caret);
    Model.PerformAutoCorrect();  // what typing the blank asks for
    platform::UiThreadQueue::Default().Drain();
    // The text shown (a link's code left out): its field's result.
    String shown = Main().GetPlainText(0, Main().DocumentEndLogPosition());
    if (Main().Fields().Count() > 0) {
      const TdxField& link = *Main().Fields()[0];
      const int32_t start = Main().GetRunLogPosition(link.Result().Start());
      shown = Main().GetPlainText(start, Main().GetRunLogPosition(link.Result().End()) - start) + u" ";
    }
    EXPECT_EQ(platform::ToUtf8(shown), c.Result);
  }
}

TEST_F(TdxSpellCheckerControllerTest, VisibleMisspellingsOfBothLanguagesAreMarked) {
  Show(u"The quick browm fox jumps. Превед мир и дружба.");
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"browm", "Превед"}));
  const std::vector<int32_t> errors = ErrorsPerRow();
  int32_t total = 0;
  for (int32_t count : errors) total += count;
  EXPECT_EQ(total, 2);
}

TEST_F(TdxSpellCheckerControllerTest, AMisspellingInATextBoxIsMarkedAndUnderlinedInItsRow) {
  Main().InsertPlainText(0, u"The quick fox.");
  TdxTextBoxFloatingObjectContent* content =
      InsertSquareWrappedTextBox(Model, Main(), 4, TSize{1500, 600}, u"a browm box", 300, 1200);
  auto* text = static_cast<TdxPieceTable*>(content->TextBox()->PieceTable());
  Show(String());
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  formatter.BeginDocumentUpdate();
  std::vector<std::string> words;
  const TdxMisspelledIntervalCollection& intervals = text->SpellCheckerManager()->MisspelledIntervals();
  for (int32_t i = 0; i < intervals.Count(); ++i)
    words.push_back(platform::ToUtf8(
        text->GetPlainText(intervals[i]->Start(), intervals[i]->End() - intervals[i]->Start())));
  // The error boxes of the text box's own rows.
  int32_t errors = 0, boxes = 0;
  TdxPage* page = Control->DocumentLayout()->Pages()[0];
  for (const TdxPageFloatingObjectList* list :
       {&page->BackgroundFloatingObjects(), &page->FloatingObjects(), &page->ForegroundFloatingObjects()})
    for (int32_t i = 0; i < list->Count(); ++i) {
      TdxDocumentLayout* layout = (*list)[i]->DocumentLayout();
      if (!layout || layout->Pages().Empty()) continue;
      ++boxes;
      TdxRowCollection& rows = layout->Pages()[0]->Areas()[0]->Columns()[0]->Rows();
      for (int32_t r = 0; r < rows.Count(); ++r) errors += rows[r]->Errors().Count();
    }
  formatter.EndDocumentUpdate();
  EXPECT_EQ(words, (std::vector<std::string>{"browm"}));
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(Misspelled().empty()) << "the main text is spelled right";
}

TEST_F(TdxSpellCheckerControllerTest, AHeaderAddedWhileEditingIsCheckedAsTheMainTextIs) {
  Main().InsertPlainText(0, u"The quick fox.");
  Model.GetSection(0)->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto* header = static_cast<TdxPieceTable*>(
      Model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header->InsertPlainText(0, u"a browm head");
  Show(String());
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  formatter.BeginDocumentUpdate();
  std::vector<std::string> words;
  const TdxMisspelledIntervalCollection& intervals = header->SpellCheckerManager()->MisspelledIntervals();
  for (int32_t i = 0; i < intervals.Count(); ++i)
    words.push_back(platform::ToUtf8(
        header->GetPlainText(intervals[i]->Start(), intervals[i]->End() - intervals[i]->Start())));
  formatter.EndDocumentUpdate();
  EXPECT_EQ(words, (std::vector<std::string>{"browm"}));
}

TEST_F(TdxSpellCheckerControllerTest, AWordInAProtectedRangeIsNotMarked) {
  Main().InsertPlainText(0, u"browm and tset");
  TdxRangePermissionInfo info;
  info.SetUserName(u"ann");
  Main().ApplyDocumentPermission(10, 14, info);
  Model.AuthenticationOptions()->SetUserName(u"ann");
  Model.EnforceDocumentProtection(u"secret");
  Show(String());
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"tset"}));  // only the user's range is theirs to fix
}

TEST_F(TdxSpellCheckerControllerTest, AWordOverTwoRowsHasABoxOnEach) {
  // Wider than a row of the small page, so the line breaker cuts it.
  const String word(70, u'q');
  SetPage(600, 3000);
  Show(u"one " + word + u" two");
  ASSERT_EQ(Misspelled(), (std::vector<std::string>{platform::ToUtf8(word)}));
  int32_t rowsWithErrors = 0;
  for (int32_t count : ErrorsPerRow()) rowsWithErrors += count > 0 ? 1 : 0;
  EXPECT_GE(rowsWithErrors, 2);
}

TEST_F(TdxSpellCheckerControllerTest, AnIgnoredOccurrenceStaysUnmarkedAfterARecheck) {
  Show(u"one browm and browm");
  ASSERT_EQ(Misspelled(), (std::vector<std::string>{"browm", "browm"}));
  TdxSpellCheckerController& controller =
      *dynamic_cast<TdxSpellCheckerController*>(Control->SpellCheckerController());
  const auto at = [&](int32_t ALog) {
    return TdxDocumentPosition::Create(TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), ALog));
  };
  controller.IgnoreListManager().Add(u"browm", at(14), at(19));
  EXPECT_EQ(Misspelled().size(), 1u);
  // Everything unchecked again: the ignored occurrence is not marked again.
  Model.ResetSpellCheck(&Main(), 0, INT32_MAX, false);
  Settle();
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"browm"}));
  EXPECT_EQ(Main().SpellCheckerManager()->MisspelledIntervals()[0]->Start(), 4);
}

// What the menu's Ignore does: the checker hears of the occurrence by the visual control and by
// plain log positions, and that occurrence alone stops being marked.
TEST_F(TdxSpellCheckerControllerTest, IgnoringAnOccurrenceThroughTheCheckerUnmarksExactlyIt) {
  Show(u"one browm and browm");
  ASSERT_EQ(Misspelled(), (std::vector<std::string>{"browm", "browm"}));
  void* const control = static_cast<IdxRichEditControl*>(&Window);
  // Ranges that are no occurrence change nothing.
  for (const auto& [start, finish] : std::vector<std::pair<int32_t, int32_t>>{{19, 14}, {-3, 2}, {14, 900}})
    Checker->AddToIgnoreOnceList(control, u"browm", TdxSpellCheckerIntegerPosition::Create(start),
                                 TdxSpellCheckerIntegerPosition::Create(finish));
  Settle();
  EXPECT_EQ(Misspelled().size(), 2u);
  Checker->AddToIgnoreOnceList(control, u"browm", TdxSpellCheckerIntegerPosition::Create(14),
                               TdxSpellCheckerIntegerPosition::Create(19));
  Settle();
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"browm"}));
  EXPECT_EQ(Main().SpellCheckerManager()->MisspelledIntervals()[0]->Start(), 4);
}

// What the Check Spelling command asks: the dialog runs over the editor control through the
// adapter registered for its class, and the word it changes changes in the document.
TEST_F(TdxSpellCheckerControllerTest, TheSpellingDialogRunsOverTheEditorControlThroughItsAdapter) {
  RegisterRichEditControlSpellCheckerAdapter();
  RegisterRichEditControlSpellCheckerAdapter();  // once per process, however often asked
  Show(u"The quick browm fox.");
  IdxSpellChecker3& checker = *Checker;
  checker.Check(static_cast<IdxSpellCheckerAdaptable&>(Window));
  EXPECT_EQ(Dialogs.Shown, (std::vector<std::string>{"browm"}));
  EXPECT_EQ(platform::ToUtf8(Main().GetPlainText(0, Main().DocumentEndLogPosition())),
            "The quick brown fox.");
  // An object of the editor's class that is no editor control has no adapter.
  class TdxNotAControl : public IdxSpellCheckerAdaptable {
   public:
    const TdxSpellCheckerControlClass& SpellCheckerClass() const override {
      return RichEditControlSpellCheckerClass();
    }
  } other;
  std::shared_ptr<IdxSpellCheckerAdapter> adapter;
  EXPECT_THROW(TdxSpellCheckerAdapters::CreateAdapter(other, adapter), platform::Exception);
}

TEST_F(TdxSpellCheckerControllerTest, NothingNewIsMarkedPastAThousandMisspellings) {
  std::u16string text;
  for (int32_t i = 0; i < 1001; ++i) text += u"browm ";
  Show(u"ok " + text);
  // The whole text is checked only page by page; mark the rest by hand so the count is known.
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  formatter.BeginDocumentUpdate();
  TdxRichEditSpellCheckerManager& manager = *Main().SpellCheckerManager();
  manager.MisspelledIntervals().Clear();
  for (int32_t i = 0; i < 1001; ++i)
    manager.CreateMisspelledInterval(TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 3 + i * 6),
                                     TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), 8 + i * 6),
                                     TdxSpellingError::seMisspelling);
  formatter.EndDocumentUpdate();
  Main().InsertText(0, u"qwzx ");
  LeaveTypedWord();
  Settle();
  std::vector<std::string> words = Misspelled();
  EXPECT_EQ(words.size(), 1001u);
  EXPECT_EQ(std::count(words.begin(), words.end(), "qwzx"), 0);
  // Below the limit the same word is marked.
  Main().DeleteContent(20, 6 * 300);
  Main().InsertText(0, u"qwzy ");
  LeaveTypedWord();
  Settle();
  words = Misspelled();
  EXPECT_EQ(std::count(words.begin(), words.end(), "qwzy"), 1);
}

TEST_F(TdxSpellCheckerControllerTest, RandomEditsWhileTheWorkerChecksKeepTheIntervalsSound) {
  std::u16string text;
  const char16_t* words[] = {u"alpha", u"browm", u"дом", u"Превед", u"house", u"tset", u"мир"};
  for (int32_t i = 0; i < 400; ++i) text += String(words[i % 7]) + u" ";
  Show(text);
  std::mt19937 random(97);
  for (int32_t step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    const int32_t end = Main().DocumentEndLogPosition();
    const int32_t at = static_cast<int32_t>(random() % static_cast<uint32_t>(end));
    if (random() % 3 == 0 && end > 10) {
      Main().DeleteContent(at, std::min(3, end - at - 1));
    } else {
      Main().InsertText(at, String(words[random() % 7]) + u" ");
    }
    if (step % 10 == 9) Settle();
  }
  LeaveTypedWord();
  Settle();
  // Whatever the worker marked lies in the text, in order and without overlap.
  Model.ResetSpellCheck(&Main(), 0, INT32_MAX, false);
  Settle();
  TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
  formatter.BeginDocumentUpdate();
  const TdxMisspelledIntervalCollection& intervals = Main().SpellCheckerManager()->MisspelledIntervals();
  EXPECT_GT(intervals.Count(), 0);
  for (int32_t i = 0; i < intervals.Count(); ++i) {
    const String word =
        Main().GetPlainText(intervals[i]->Start(), intervals[i]->End() - intervals[i]->Start());
    // Each mark is a word the checker rejects, or a repetition.
    if (intervals[i]->ErrorType() == TdxSpellingError::seMisspelling) {
      EXPECT_FALSE(Checker->IsValidWord(word)) << platform::ToUtf8(word);
    }
    if (i > 0) {
      EXPECT_LE(intervals[i - 1]->End(), intervals[i]->Start());
    }
  }
  if (intervals.Count() > 0) {
    EXPECT_LE(intervals[intervals.Count() - 1]->End(), Main().DocumentEndLogPosition());
  }
  formatter.EndDocumentUpdate();
}

TEST_F(TdxSpellCheckerControllerTest, ResettingTheCheckingStateChecksTheVisibleWordsAgainWithoutAnEdit) {
  Show(u"The quick browm fox. Превед мир.");
  ASSERT_EQ(Misspelled(), (std::vector<std::string>{"browm", "Превед"}));
  Control->ResetSpellCheckerManagers();
  Settle();
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"browm", "Превед"}));
}

// The worker takes the spelling lock with the formatter's baton in hand; a caret that leaves the
// typed word outside a model update must not hold the lock while the update waits for the baton.
TEST_F(TdxSpellCheckerControllerTest, LeavingATypedWordWaitsForTheWorkerWithoutTheSpellingLock) {
  Show(u"The quick fox.");
  Main().InsertText(4, u"brwn ");
  int32_t updates = 0;
  int32_t updatesUnderTheLock = 0;
  const auto token = Model.BeginDocumentUpdate.Subscribe([&] {
    ++updates;
    // Another thread, as the worker would: the control has held the worker before this handler.
    const bool free = std::async(std::launch::async, [] {
                        if (!SpellCheckerLock().try_lock()) return false;
                        SpellCheckerLock().unlock();
                        return true;
                      }).get();
    if (!free) ++updatesUnderTheLock;
  });
  // The word at the insertion's end ("quick") is the one being typed; a selection of "Th" leaves it.
  Model.Selection()->SetStart(2);
  Model.BeginDocumentUpdate.Unsubscribe(token);
  LeaveTypedWord();
  EXPECT_GT(updates, 0);  // the word left behind is shown again through a model update
  EXPECT_EQ(updatesUnderTheLock, 0);
  Settle();
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"brwn"}));
}

TEST_F(TdxSpellCheckerControllerTest, AWordAfterAMisspellingIsNoRepeatOfTheWordBeforeIt) {
  String text = u"A paragraph ";
  for (int i = 0; i < 6; ++i) text += i % 2 == 0 ? u"quick " : u"qwikk ";
  Show(text + u"of text.");
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"qwikk", "qwikk", "qwikk"}));
}

// A document opened while the Russian dictionary still loads has every Russian word marked at
// first; once it is in, the words are judged again without an edit, the header's as the body's,
// and only the misspelt ones keep their marks and squiggles.
TEST_F(TdxSpellCheckerControllerTest, WordsMarkedBeforeADictionaryLoadedAreJudgedAgainOnceItIs) {
  TdxCustomSpellCheckerDictionary& russian = Checker->GetDictionary(0);
  ASSERT_EQ(russian.Language(), 1049u);
  russian.Unload();
  ASSERT_EQ(Checker->ActiveDictionaryCount(), 1);
  Model.GetSection(0)->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  auto* header = static_cast<TdxPieceTable*>(
      Model.GetSection(0)->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
  header->InsertPlainText(0, u"Страница один из трёх end.");
  Show(u"The quick browm fox. Превед мир и дружба.");
  ASSERT_EQ(Misspelled(), (std::vector<std::string>{"browm", "Превед", "мир", "и", "дружба"}));
  ASSERT_FALSE(Misspelled(header).empty());
  russian.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
  ASSERT_EQ(Checker->ActiveDictionaryCount(), 2);
  Settle();
  EXPECT_EQ(Misspelled(), (std::vector<std::string>{"browm", "Превед"}));
  EXPECT_EQ(Misspelled(header), std::vector<std::string>{});
  int32_t squiggles = 0;
  for (int32_t count : ErrorsPerRow()) squiggles += count;
  EXPECT_EQ(squiggles, 2);
}
