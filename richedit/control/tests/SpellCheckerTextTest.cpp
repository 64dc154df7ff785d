/*
 * Tests how the spell checker sees a rich edit document: sentence bounds, position arithmetic, the
 * word walk, edits of wrong words, ignored occurrences and the adapter that renumbers the checked
 * bounds. The tests run on a real document model held by a small control double, so text and log
 * positions come from the engine itself. A test fills the double with text, turns log positions
 * into position objects, hands these to the class under test and reads back numbers or plain text.
 * The second control double wraps the first, so both share one model and one read-only flag.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/control/DocumentPosition.h"
#include "richedit/control/RichEditTextController.h"
#include "richedit/control/SentencePositionCalculator.h"
#include "richedit/control/SpellCheckerRichEditControlAdapter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// The control as the text controller sees it: a document and whether it may be edited.
class TdxTextControlDouble : public IdxInnerControl {
 public:
  // FModel is mutable so that this const getter can hand out a pointer through which the document
  // is edited.
  TdxDocumentModel* DocumentModel() const override { return &FModel; }
  bool ReadOnly() const override { return FReadOnly; }
  bool IsEditable() const override { return !FReadOnly; }
  TdxRichEditViewType ActiveViewType() const override { return TdxRichEditViewType::PrintLayout; }

  TdxPieceTable& Main() const { return *static_cast<TdxPieceTable*>(FModel.MainPieceTable()); }
  // Inserts in front of what is there and clears nothing, so the document holds exactly AText only
  // when the double is fresh.
  void SetText(const String& AText) { Main().InsertText(0, AText); }
  String Text() const { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }
  // Log positions count from 0: in "abc def" At(4) stands before the d. The result belongs to the
  // main piece table of this double.
  TdxSpellCheckerPositionPtr At(int32_t ALogPosition) const {
    return TdxDocumentPosition::Create(
        TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), ALogPosition));
  }

  mutable TdxDocumentModel FModel;
  // Read anew by each call of ReadOnly and IsEditable, so a test can flip it while a controller is
  // in use.
  bool FReadOnly = false;
};

// The base controller with an iterator of its own, as every usable controller has.
class TdxIteratingTextController : public TdxRichEditTextController {
 public:
  using TdxRichEditTextController::TdxRichEditTextController;
  // Keeps one iterator, for the table asked for last. A call with another table destroys it and
  // makes a new one, so a returned pointer holds until then; the caller doesn't own it.
  TdxSpellCheckerWordIterator* GetWordIterator(TdxSimplePieceTable* APieceTable) override {
    if (!FIterator || FIterator->PieceTable() != APieceTable)
      FIterator = std::make_unique<TdxSpellCheckerWordIterator>(APieceTable);
    return FIterator.get();
  }

 private:
  std::unique_ptr<TdxSpellCheckerWordIterator> FIterator;
};

// Gives a plain number, so that a failed comparison prints log positions instead of pointers.
int32_t LogOf(const TdxSpellCheckerPositionPtr& APos) {
  return DocumentPositionOf(APos.get()).GetLogPosition();
}

}  // namespace

TEST(TdxSentencePositionCalculator, FindsSentenceEndsAndStarts) {
  struct Case {
    const char16_t* Text;
    int32_t From;
    int32_t End;    // -1: the document end
    int32_t Start;  // the start of the sentence holding From
  };
  // An end lies right after the closing mark and the next start after the space. In "He left. She
  // came." the dot is at 7, so the first sentence ends at 8 and the second starts at 9.
  const Case cases[] = {
      {u"He left. She came.", 0, 8, 0},    // the space after "left."
      {u"He left. She came.", 10, -1, 9},  // the second sentence starts at S
      {u"J. Smith came home.", 0, -1, 0},  // a single letter and a dot is no end
      {u"J. Smith came home.", 5, -1, 0},
      {u"e.g. the rest.", 0, -1, 0},
      {u"Wait... what now.", 0, -1, 0},  // lower case after the dots: the sentence goes on
      {u"Wait... What now.", 0, 7, 0},   // the space after the dots
      {u"Wait... What now.", 9, -1, 8},
      {u"One\u00A0two. Three", 0, 8, 0},       // a no-break space is a space
      {u"Stop.\tNext", 0, -1, 0},              // a tab is not
      {u"Line one\u000Bline two", 10, -1, 9},  // a line break ends a sentence
  };
  for (const Case& c : cases) {
    // Several rows share a text and differ in From, so a failure needs both traces to name its
    // row.
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    SCOPED_TRACE(c.From);
    TdxTextControlDouble control;
    control.SetText(c.Text);
    TdxPieceTable& main = control.Main();
    TdxSpellCheckerWordIterator iterator(&main);
    const auto from = TdxDocumentModelPosition::LogPositionToModelPosition(&main, c.From);
    // No log position is negative, so -1 is free to mean the document end and a row needn't count
    // the length of its text.
    const int32_t expectedEnd = c.End < 0 ? main.DocumentEndLogPosition() : c.End;
    // Each question gets a fresh calculator, so the answer for the start can't lean on what the
    // search for the end left in it. The iterator serves both.
    EXPECT_EQ(TdxSentencePositionCalculator(&iterator).GetSentenceEndPosition(from).LogPosition(),
              expectedEnd);
    EXPECT_EQ(TdxSentencePositionCalculator(&iterator).GetSentenceStartPosition(from).LogPosition(), c.Start);
  }
}

// At the extremes there is nothing to search: the start asked for from 0 is 0, and the end asked
// for from the document end is that same position.
TEST(TdxSentencePositionCalculator, DocumentEndsAnswerThemselves) {
  TdxTextControlDouble control;
  control.SetText(u"Some words here");
  TdxPieceTable& main = control.Main();
  TdxSpellCheckerWordIterator iterator(&main);
  const auto start = TdxDocumentModelPosition::LogPositionToModelPosition(&main, 0);
  const auto end = TdxDocumentModelPosition::FromDocumentEnd(&main);
  TdxSentencePositionCalculator calculator(&iterator);
  EXPECT_EQ(calculator.GetSentenceStartPosition(start).LogPosition(), 0);
  EXPECT_EQ(calculator.GetSentenceEndPosition(end).LogPosition(), end.LogPosition());
}

// A position plus an offset is a position, and a position minus a position is an offset: 5 - 2
// gives the distance 3, while 5 minus an offset of 5 gives the position 0.
TEST(TdxDocumentPosition, ArithmeticChecksKindsAndBounds) {
  TdxTextControlDouble control;
  control.SetText(u"abc def");
  const auto p2 = control.At(2);
  const auto p5 = control.At(5);
  EXPECT_LT(p2->CompareWith(*p5), 0);
  // The empty position sorts before one in the document, and the result is expected to be 1
  // itself, not just a positive number.
  EXPECT_EQ(p5->CompareWith(*TdxEmptyDocumentPosition::Instance()), 1);
  EXPECT_EQ(LogOf(p2->Add(*TdxPositionOffset::Create(3))), 5);
  EXPECT_EQ(p5->Subtract(*p2)->ToInteger(), 3);
  // ToInteger alone wouldn't tell a distance from a position, so the type is checked as well.
  EXPECT_NE(dynamic_cast<const TdxPositionOffset*>(p5->Subtract(*p2).get()), nullptr);
  EXPECT_EQ(LogOf(p5->Subtract(*TdxPositionOffset::Create(5))), 0);
  // The zero of a document position is the shared empty instance, not a position at 0.
  EXPECT_TRUE(DocumentPositionOf(p2.get()).GetZero() == TdxEmptyDocumentPosition::Instance());

  // 2 + 100 lies past the 7 characters and 2 - 3 before the first. The message names the offset
  // passed in, not the position it would lead to.
  EXPECT_THROW_MESSAGE(p2->Add(*TdxPositionOffset::Create(100)), platform::Exception,
                       u"'100' is not a valid value for 'position'");
  EXPECT_THROW_MESSAGE(p2->Subtract(*TdxPositionOffset::Create(3)), platform::Exception,
                       u"'3' is not a valid value for 'position'");
  EXPECT_THROW(p2->Add(*p5), platform::Exception);  // a position is no distance
  // The empty position fails with an internal error instead of the message about bounds.
  EXPECT_THROW_MESSAGE(TdxEmptyDocumentPosition::Instance()->Add(*TdxPositionOffset::Create(1)),
                       platform::Exception, u"An internal error occurred");
}

// Inserting "xy" makes the text "xyabc". The position taken at 3, behind the c, still answers 3,
// now before the b: it keeps its number and doesn't move with the text.
TEST(TdxDocumentPosition, InvalidatedPositionFollowsItsLogPosition) {
  TdxTextControlDouble control;
  control.SetText(u"abc");
  const auto position = control.At(3);
  control.Main().InsertText(0, u"xy");
  const auto& document = DocumentPositionOf(position.get());
  document.Invalidate();
  EXPECT_EQ(document.GetActualPosition().LogPosition(), 3);
  EXPECT_TRUE(document.IsValid());
  // Four of the five characters go, so log position 3 no longer exists.
  control.Main().DeleteContent(0, 4);
  document.Invalidate();
  // The result is dropped on purpose: this call makes the invalidated position look itself up
  // again, and IsValid then tells how that went.
  document.GetActualPosition();
  EXPECT_FALSE(document.IsValid());  // the document now ends before it
}

// The base class throws instead of returning null, so a controller that walks words has to
// override GetWordIterator, as TdxIteratingTextController does.
TEST(TdxRichEditTextController, BaseControllerHasNoWordIterator) {
  TdxTextControlDouble control;
  TdxRichEditTextController controller(&control);
  EXPECT_THROW_MESSAGE(controller.GetWordIterator(&control.Main()), EdxRichEditArgumentException,
                       u"WordIterator is unavailable for base class");
}

// The area from 4 to 13 covers "two three", so neither "one" nor "four" may come up.
TEST(TdxRichEditTextController, WalksWordsInsideTheSpellingArea) {
  TdxTextControlDouble control;
  control.SetText(u"one two three four");
  TdxIteratingTextController controller(&control);
  std::vector<String> words;
  // Both are null at first, and the first call then finds the first word of the area.
  TdxSpellCheckerPositionPtr start, finish;
  controller.SetSpellingArea(control.At(4), control.At(13));
  while (controller.GetNextWord(start, finish)) {
    words.push_back(controller.GetWord(start, finish));
    // The next search goes on from the end of the word just found; without this step the loop
    // would ask about the same place again.
    start = finish;
    finish = nullptr;
  }
  EXPECT_EQ(words, (std::vector<String>{u"two", u"three"}));
}

// Text gives a token, not the document's content. SetText changes it even when the current token
// is passed back, so a caller can tell that the text has changed.
TEST(TdxRichEditTextController, TextTokenAndLengths) {
  TdxTextControlDouble control;
  control.SetText(u"abc");
  TdxIteratingTextController controller(&control);
  // The token is empty until SetText is first called.
  EXPECT_TRUE(controller.Text().empty());
  controller.SetText(u"whatever");
  const String first = controller.Text();
  controller.SetText(first);
  EXPECT_FALSE(first.empty());
  EXPECT_NE(controller.Text(), first);
  // The token stands for the document, so its length is the position where "abc" ends. Another
  // string is measured by itself: 5 for "hello".
  EXPECT_EQ(LogOf(controller.GetTextLength(controller.Text())), 3);  // the final paragraph mark
  EXPECT_EQ(controller.GetTextLength(u"hello")->ToInteger(), 5);
}

// Taking out the word alone would leave a stray space, so one goes with it. For 4 to 7 of "the the
// end" the range 3 to 7 is removed, which joins "the" and " end".
TEST(TdxRichEditTextController, DeleteWordTakesOneNeighbouringSpace) {
  struct Case {
    const char16_t* Text;
    int32_t Start, Finish;
    const char16_t* Expected;
  };
  const Case cases[] = {
      {u"the the end", 4, 7, u"the end"},  // the space before goes
      {u"the the end", 0, 3, u"the end"},  // at the start, the space after goes
      {u"the", 0, 3, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    TdxTextControlDouble control;
    control.SetText(c.Text);
    TdxIteratingTextController controller(&control);
    EXPECT_TRUE(controller.DeleteWord(control.At(c.Start), control.At(c.Finish)));
    EXPECT_EQ(platform::ToUtf8(control.Text()), platform::ToUtf8(c.Expected));
  }
}

// ReplaceWord answers false when the new text equals the old and when the control can't be edited.
// A refusal leaves the text alone.
TEST(TdxRichEditTextController, ReplaceWordRefusesSameTextAndReadOnlyControls) {
  TdxTextControlDouble control;
  control.SetText(u"teh cat");
  TdxIteratingTextController controller(&control);
  EXPECT_FALSE(controller.ReplaceWord(control.At(0), control.At(3), u"teh"));
  control.FReadOnly = true;
  // Kept for both attempts: the refused one must leave this position valid, and the one that
  // succeeds must invalidate it.
  const auto start = control.At(0);
  EXPECT_FALSE(controller.ReplaceWord(start, control.At(3), u"the"));
  EXPECT_TRUE(DocumentPositionOf(start.get()).IsValid());
  EXPECT_FALSE(controller.DeleteWord(control.At(0), control.At(3)));
  EXPECT_EQ(platform::ToUtf8(control.Text()), "teh cat");
  control.FReadOnly = false;
  EXPECT_TRUE(controller.ReplaceWord(start, control.At(3), u"the"));
  EXPECT_EQ(platform::ToUtf8(control.Text()), "the cat");
  EXPECT_FALSE(DocumentPositionOf(start.get()).IsValid());
}

// Ignoring one occurrence moves its interval from the misspelled list to the ignored one, and
// Remove moves it back. The same word elsewhere in the text is not touched.
TEST(TdxIgnoreListManager, IgnoringAnOccurrenceMovesExactlyThatInterval) {
  TdxTextControlDouble control;
  control.SetText(u"xyzzy and xyzzy");
  TdxPieceTable& main = control.Main();
  // The piece table takes over the manager, so the reference taken next holds while the table
  // keeps it.
  main.SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&main));
  TdxRichEditSpellCheckerManager& manager = *main.SpellCheckerManager();
  auto model = [&](int32_t APos) {
    return TdxDocumentModelPosition::LogPositionToModelPosition(&main, APos);
  };
  // No checker runs here: the intervals are made by hand over the two words, at 0 to 5 and at 10
  // to 15.
  manager.CreateMisspelledInterval(model(0), model(5), TdxSpellingError::seMisspelling);
  manager.CreateMisspelledInterval(model(10), model(15), TdxSpellingError::seMisspelling);

  TdxIgnoreListManager ignore(&control.FModel);
  ignore.Add(u"xyzzy", control.At(10), control.At(15));
  // An assertion that stops the test, since the next line reads item 0 of the list.
  ASSERT_EQ(manager.MisspelledIntervals().Count(), 1);
  EXPECT_EQ(manager.MisspelledIntervals()[0]->Start(), 0);
  ASSERT_EQ(manager.IgnoredList().Count(), 1);
  EXPECT_EQ(manager.IgnoredList()[0]->Start(), 10);
  EXPECT_TRUE(ignore.Contains(u"xyzzy", control.At(10), control.At(15)));
  EXPECT_FALSE(ignore.Contains(u"xyzzy", control.At(0), control.At(5)));

  ignore.Remove(u"xyzzy", control.At(10), control.At(15));
  EXPECT_EQ(manager.MisspelledIntervals().Count(), 2);
  EXPECT_EQ(manager.IgnoredList().Count(), 0);
  // The editing commands name the occurrence by plain log positions: the same occurrence.
  ignore.Add(u"xyzzy", TdxSpellCheckerIntegerPosition::Create(0), TdxSpellCheckerIntegerPosition::Create(5));
  // Remove had made both words misspelled again, so ignoring 0 to 5 leaves one interval in each
  // list.
  ASSERT_EQ(manager.IgnoredList().Count(), 1);
  EXPECT_EQ(manager.IgnoredList()[0]->Start(), 0);
  EXPECT_TRUE(ignore.Contains(u"xyzzy", TdxSpellCheckerIntegerPosition::Create(0),
                              TdxSpellCheckerIntegerPosition::Create(5)));
  // A reversed range or one past the text is no occurrence.
  ignore.Add(u"xyzzy", TdxSpellCheckerIntegerPosition::Create(15),
             TdxSpellCheckerIntegerPosition::Create(10));
  ignore.Add(u"xyzzy", TdxSpellCheckerIntegerPosition::Create(10),
             TdxSpellCheckerIntegerPosition::Create(99));
  // The two bad ranges neither throw nor change a list: the counts are those left by the
  // occurrence at 0.
  EXPECT_EQ(manager.IgnoredList().Count(), 1);
  EXPECT_EQ(manager.MisspelledIntervals().Count(), 1);
}

// Ignoring a word everywhere sends the whole text back to be checked. Adding a listed word again
// changes nothing, so it must not cost another check.
TEST(TdxIgnoreListManager, IgnoringAWordAgainDoesNotRecheck) {
  TdxTextControlDouble control;
  control.SetText(u"xyzzy");
  TdxPieceTable& main = control.Main();
  main.SetSpellCheckerManager(std::make_unique<TdxRichEditSpellCheckerManager>(&main));
  TdxRichEditSpellCheckerManager& manager = *main.SpellCheckerManager();
  // Emptied first, so that an interval seen later comes from the call under test.
  manager.UncheckedIntervals().Clear();
  TdxIgnoreListManager ignore(&control.FModel);
  ignore.Add(u"xyzzy");
  // Words are matched without regard to case.
  EXPECT_TRUE(ignore.Contains(u"XYZZY"));
  EXPECT_EQ(manager.UncheckedIntervals().Count(), 1);  // the whole text is checked again
  manager.UncheckedIntervals().Clear();
  ignore.Add(u"xyzzy");
  EXPECT_EQ(manager.UncheckedIntervals().Count(), 0);
  EXPECT_TRUE(ignore.Remove(u"xyzzy"));
  // Once removed, the word can be an error again, so the text has to be checked anew.
  EXPECT_EQ(manager.UncheckedIntervals().Count(), 1);
}

namespace {

// The outer control the adapter is built on. It passes the model and the read-only flag through to
// FInner, so changes by the test and by the adapter meet in one place.
class TdxAdapterControlDouble : public IdxRichEditControl {
 public:
  // Stores a reference, so AInner has to outlive this object; the tests declare it first.
  explicit TdxAdapterControlDouble(TdxTextControlDouble& AInner) : FInner(AInner) {}
  IdxInnerControl* GetInnerControl() const override { return &FInner; }
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  bool IsDestroying() const override { return false; }
  bool ReadOnly() const override { return FInner.FReadOnly; }
  void SetReadOnly(bool AValue) override { FInner.FReadOnly = AValue; }
  TdxDocumentModel* DocumentModel() const override { return FInner.DocumentModel(); }
  // Counts calls instead of scrolling, which lets a test see that the caret was to be shown.
  void EnsureCaretVisible(bool) override { ++CaretShown; }
  int32_t CaretShown = 0;

 private:
  TdxTextControlDouble& FInner;
};

}  // namespace

// The bounds move by the difference in length. "abcde" for "abc" adds 2, so 8 to 12 becomes 10 to
// 14; "a" takes 2 away, so 17 becomes 15.
TEST(TdxSpellCheckerRichEditControlAdapter, ReplacingAWordMovesTheCheckedBounds) {
  struct Case {
    const char16_t* Replacement;
    int32_t CheckedStart, CheckedFinish;  // before
    int32_t ExpectedStart, ExpectedFinish, ExpectedWordFinish;
  };
  // "abc" at 4..7 of "one abc two three".
  const Case cases[] = {
      {u"xyz", 0, 17, 0, 17, 7},    // same length: nothing moves
      {u"abcde", 4, 17, 4, 19, 9},  // a bound at the word's start stays, one after it moves 2
      {u"abcde", 8, 12, 10, 14, 9},
      {u"a", 0, 17, 0, 15, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Replacement));
    TdxTextControlDouble inner;
    inner.SetText(u"one abc two three");
    TdxAdapterControlDouble edit(inner);
    TdxSpellCheckerRichEditControlAdapter adapter(&edit);
    TdxSpellCheckerPositionPtr start = inner.At(4), finish = inner.At(7);
    // Taken before the edit, so these carry the old numbering that Replace has to bring up to
    // date.
    TdxSpellCheckerPositionPtr checkedStart = inner.At(c.CheckedStart),
                               checkedFinish = inner.At(c.CheckedFinish);
    adapter.Replace(start, finish, c.Replacement, checkedStart, checkedFinish);
    // The word's start stays at 4 and its finish is 4 plus the length of the replacement, so 9 for
    // "abcde".
    EXPECT_EQ(LogOf(start), 4);
    EXPECT_EQ(LogOf(finish), c.ExpectedWordFinish);
    EXPECT_EQ(LogOf(checkedStart), c.ExpectedStart);
    EXPECT_EQ(LogOf(checkedFinish), c.ExpectedFinish);
  }
}

TEST(TdxSpellCheckerRichEditControlAdapter, RefusedReplacementMovesNothingAndSelectionIsClamped) {
  TdxTextControlDouble inner;
  inner.SetText(u"one abc two");
  TdxAdapterControlDouble edit(inner);
  TdxSpellCheckerRichEditControlAdapter adapter(&edit);
  inner.FReadOnly = true;
  TdxSpellCheckerPositionPtr start = inner.At(4), finish = inner.At(7), a = inner.At(8), b = inner.At(11);
  // Copies of the pointers: the comparison below is by identity, so a refused Replace may not even
  // put equal new positions in their place.
  const auto before = std::vector<TdxSpellCheckerPositionPtr>{start, finish, a, b};
  adapter.Replace(start, finish, u"abcde", a, b);
  EXPECT_EQ((std::vector<TdxSpellCheckerPositionPtr>{start, finish, a, b}), before);
  EXPECT_TRUE(adapter.IsReadOnly());
  EXPECT_EQ(platform::ToUtf8(inner.Text()), "one abc two");

  inner.FModel.Selection()->SetStart(4);
  // 500 lies past the 11 characters, so the adapter has to answer with the document end instead.
  inner.FModel.Selection()->SetEnd(500);
  TdxSpellCheckerPositionPtr selectionStart, selectionEnd;
  adapter.GetSelection(selectionStart, selectionEnd);
  EXPECT_EQ(LogOf(selectionStart), 4);
  EXPECT_EQ(LogOf(selectionEnd), inner.Main().DocumentEndLogPosition());

  adapter.SetSelection(inner.At(8), inner.At(11));
  EXPECT_EQ(inner.FModel.Selection()->Start(), 8);
  EXPECT_EQ(inner.FModel.Selection()->End(), 11);
  // The count covers the whole test, so the refused Replace and GetSelection must not have shown
  // the caret.
  EXPECT_EQ(edit.CaretShown, 1);
}
