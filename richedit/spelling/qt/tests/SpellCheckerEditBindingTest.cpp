/*
 * Runs the check-as-you-type binding, auto-correct, the editors manager and the spelling forms
 * against real Qt widgets, and checks what they draw, type and store. The fixture builds a checker
 * over a dictionary of eight words, so "wrold" serves throughout as the misspelled one. Time is
 * the fixture's own counter and the worker's answers come through its queue, so a test steps the
 * clock, ticks the mode, waits for the worker and drains the queue before it looks at the result.
 * Underlines are checked twice, as rectangles and as red pixels in a grabbed image. The form tests
 * click buttons directly and never run a form modally.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <random>

#include "platform/testing/LocaleScope.h"
#include "platform/testing/qt/GuiTestSupport.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/spelling/SpellCheckerTextAdapter.h"
#include "richedit/spelling/SpellCheckerTextController.h"
#include "richedit/spelling/qt/SpellCheckerEditBinding.h"
#include "richedit/spelling/qt/SpellCheckerEditorsManager.h"
#include "richedit/spelling/qt/SpellingForms.h"

namespace {

// Shared state of the tests. The bindings get pointers to the members below, so a test changes the
// clock, the options or the dialog counter after a binding is made and the binding works with the
// new value.
class SpellingWidgetsTest : public ::testing::Test {
 protected:
  // An application that already exists is used as it is: Application then stays null, and the
  // tear-down has nothing to delete.
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) Application = new office_testing::TdxTestApplication("spelling");
  }
  static void TearDownTestSuite() {
    delete Application;
    Application = nullptr;
  }

  // The user dictionary is added first and so has index 0, on which the tests that call
  // GetDictionary(0) rely. A ninth word here would change the line count that the custom
  // dictionary test expects, and adding "wrold" or "teh" would upset many others.
  void SetUp() override {
    Checker = std::make_unique<TdxCustomSpellChecker>(nullptr, &Queue);
    auto& words = Checker->AddDictionary<TdxUserSpellCheckerDictionary>();
    words.SetOptions({});
    words.Load(TdxSpellCheckerDictionaryLoadMode::dlmDirectLoad);
    for (const char16_t* word : {u"hello", u"world", u"the", u"cat", u"sat", u"one", u"two", u"three"})
      words.AddWord(word);
    CheckOptions.SetActive(true);
  }
  // The checker goes first and the queue is drained after it, so whatever was queued up to the end
  // of the checker is run here and not left over.
  void TearDown() override {
    Checker.reset();
    Queue.Drain();
  }

  // The settings point into the fixture and the clock captures it, so a binding must not outlive
  // the test. Tests of auto-correct alone set CheckAsYouType back to null in their copy.
  TdxSpellCheckerEditBinding::TSettings Settings() {
    TdxSpellCheckerEditBinding::TSettings settings;
    settings.CheckAsYouType = &CheckOptions;
    settings.ManualCheckCount = &ManualChecks;
    settings.Queue = &Queue;
    settings.Clock = [this] { return Now; };
    return settings;
  }
  // Lets the delay run out and the worker answer.
  void Settle(TdxSpellCheckerEditBinding& ABinding) {
    // 250 is more than the 200 ms that must pass before a delayed pass starts, so one tick is
    // enough whatever part of the delay had already gone by.
    Now += 250;
    ABinding.Mode()->TimerTick();
    // A timeout ends just this helper, as ASSERT returns from the function it stands in; the
    // calling test goes on with its own checks.
    ASSERT_TRUE(ABinding.Mode()->WaitUntilIdle(10000));
    // Drained after the wait, so that what the worker queued before it went idle is run now, on
    // the test's own thread.
    Queue.Drain();
  }

  static QApplication* Application;
  // Declared before the checker, which is given its address: members are destroyed in reverse
  // order, so the queue is the last of the two to go.
  platform::UiThreadQueue Queue;
  std::unique_ptr<TdxCustomSpellChecker> Checker;
  TdxSpellCheckerCheckAsYouTypeOptions CheckOptions{nullptr};
  std::atomic<int32_t> ManualChecks{0};
  // Milliseconds, moved on by the tests alone, so the delays come out the same on a slow machine
  // as on a fast one.
  int64_t Now = 1000;
};

QApplication* SpellingWidgetsTest::Application = nullptr;

// Key presses as the window system delivers them, through the application's event filters.
void SendKey(QWidget* AWidget, int AKey, const QString& AText,
             Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
  // sendEvent delivers at once and does not take ownership, so the events can live on the stack
  // and the effect of a press is there before its release is sent.
  QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &press);
  QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
  QApplication::sendEvent(AWidget, &release);
}

void TypeText(QWidget* AWidget, const QString& AText) {
  for (const QChar c : AText) {
    // 'c' gives Key_A + 2, which is Key_C, for either case. For a sign such as ':' the sum is 65 +
    // 58 - 97 = 26, no letter key, but the sign itself still travels as the text of the event.
    const int key =
        c == QLatin1Char(' ') ? int(Qt::Key_Space) : int(Qt::Key_A) + (c.toLower().unicode() - 'a');
    SendKey(AWidget, key, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
  }
}

// Limits instead of one exact colour let a slightly blended red through. White fails on its green
// and blue, black on its red.
bool IsRed(QRgb APixel) { return qRed(APixel) > 200 && qGreen(APixel) < 80 && qBlue(APixel) < 80; }

// ARight is exclusive, like the Right of a band. The columns are clipped to the image, so a band
// that reaches past it can be passed as it is; AY is not clipped and must be a row of the image.
int32_t RedPixelsInRow(const QImage& AImage, int32_t AY, int32_t ALeft, int32_t ARight) {
  int32_t count = 0;
  for (int32_t x = std::max(ALeft, 0); x < std::min(ARight, AImage.width()); ++x)
    if (IsRed(AImage.pixel(x, AY))) ++count;
  return count;
}

}  // namespace

TEST_F(SpellingWidgetsTest, AdaptersReplaceAndKeepTheCheckedRange) {
  QPlainTextEdit memo;
  memo.setPlainText(QStringLiteral("the cat sat"));
  const auto adapter = CreateSpellCheckerEditAdapter(&memo);
  ASSERT_NE(adapter, nullptr);
  struct Case {
    int32_t SpellingStart;
    int32_t SpellingFinish;
    int32_t ExpectedStart;
    int32_t ExpectedFinish;
  };
  // "cat" (4..7) becomes "tiger": a range around it grows at its end, a range after it moves.
  for (const Case& c : {Case{0, 11, 0, 13}, Case{8, 11, 10, 13}}) {
    // Setting the text also clears the undo history, so after the loop there is one replacement,
    // that of the last round, for undo to take back.
    memo.setPlainText(QStringLiteral("the cat sat"));
    TdxSpellCheckerPositionPtr start = TdxSpellCheckerIntegerPosition::Create(4);
    TdxSpellCheckerPositionPtr finish = TdxSpellCheckerIntegerPosition::Create(7);
    TdxSpellCheckerPositionPtr spellingStart = TdxSpellCheckerIntegerPosition::Create(c.SpellingStart);
    TdxSpellCheckerPositionPtr spellingFinish = TdxSpellCheckerIntegerPosition::Create(c.SpellingFinish);
    // Replace moves the positions it is handed. "tiger" is two characters longer than "cat", so
    // the finish goes from 7 to 9, a spelling finish of 11 goes to 13, and a spelling start of 8,
    // behind the word, goes to 10.
    adapter->Replace(start, finish, u"tiger", spellingStart, spellingFinish);
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("the tiger sat"));
    EXPECT_EQ(finish->ToInteger(), 9);
    EXPECT_EQ(spellingStart->ToInteger(), c.ExpectedStart);
    EXPECT_EQ(spellingFinish->ToInteger(), c.ExpectedFinish);
  }
  // One undo step takes the replacement back.
  memo.undo();
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("the cat sat"));
}

TEST_F(SpellingWidgetsTest, RichEditOffsetsAgreeWithItsCursor) {
  QTextEdit rich;
  rich.setPlainText(QStringLiteral("one\ntwo\nthree"));
  const auto adapter =
      std::dynamic_pointer_cast<TdxSpellCheckerCxRichEditAdapter>(CreateSpellCheckerEditAdapter(&rich));
  ASSERT_NE(adapter, nullptr);
  // A paragraph break reads as a single '\r', so the text has 3 + 1 + 3 + 1 + 5 = 13 characters,
  // and the words start at 0, 4 and 8, just where the cursor of the editor counts them.
  EXPECT_EQ(adapter->Text(), u"one\rtwo\rthree");
  const auto controller = adapter->CreateController();
  TdxSpellCheckerPositionPtr start = controller->MakePosition(4);
  TdxSpellCheckerPositionPtr finish = controller->MakePosition(13);
  controller->SetSpellingArea(controller->MakePosition(0), controller->MakePosition(13));
  std::vector<std::pair<String, int32_t>> words;
  TdxSpellCheckerPositionPtr at = controller->MakePosition(0);
  for (int32_t i = 0; i < 3; ++i) {
    // GetNextWord takes the range to search and leaves the bounds of the word in the same two
    // positions. The far limit therefore has to be made anew for each round: for "two" the range
    // goes in as 3..13 and comes back as 4..7.
    TdxSpellCheckerPositionPtr end = controller->MakePosition(13);
    ASSERT_TRUE(controller->GetNextWord(at, end));
    words.emplace_back(controller->GetWord(at, end), at->ToInteger());
    // Selecting by the adapter's positions and reading back through the editor's own cursor shows
    // an offset error that the adapter alone would hide.
    adapter->SetSelection(at, end);
    EXPECT_EQ(
        rich.textCursor().selectedText(),
        QString::fromUtf16(words.back().first.data(), static_cast<qsizetype>(words.back().first.size())));
    at = end;
  }
  EXPECT_EQ(words, (std::vector<std::pair<String, int32_t>>{{u"one", 0}, {u"two", 4}, {u"three", 8}}));
  (void)start;
  (void)finish;
  // The rich editor and the others: no break is in the text yet when Enter is reported.
  EXPECT_FALSE(adapter->IgnoreCaretReturn());
}

TEST_F(SpellingWidgetsTest, RegistryPicksTheAdapterOfTheNearestClass) {
  QLineEdit line;
  QPlainTextEdit memo;
  QTextEdit rich;
  QWidget plain;
  EXPECT_NE(std::dynamic_pointer_cast<TdxSpellCheckerCxTextEditAdapter>(CreateSpellCheckerEditAdapter(&line)),
            nullptr);
  // QPlainTextEdit does not derive from QTextEdit, so the memo must not end up with the rich
  // adapter, which reads breaks as '\r' where the memo's text has '\n'.
  EXPECT_EQ(std::dynamic_pointer_cast<TdxSpellCheckerCxRichEditAdapter>(CreateSpellCheckerEditAdapter(&memo)),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TdxSpellCheckerCxRichEditAdapter>(CreateSpellCheckerEditAdapter(&rich)),
            nullptr);
  // A widget that is no text editor gets a null adapter, so callers have to test for it.
  EXPECT_EQ(CreateSpellCheckerEditAdapter(&plain), nullptr);
}

TEST_F(SpellingWidgetsTest, MemoGetsAWavyBandUnderAMisspelledWord) {
  QPlainTextEdit memo;
  memo.resize(300, 120);
  memo.setPlainText(QStringLiteral("hello wrold"));
  memo.show();
  // Declared after the editor it watches and so destroyed before it; the other tests that bind a
  // local editor keep the same order.
  TdxSpellCheckerEditBinding binding(*Checker, &memo, Settings());
  ASSERT_TRUE(binding.Active());
  Settle(binding);
  const auto& words = binding.Mode()->MisspelledWords();
  ASSERT_EQ(words.size(), 1u);
  EXPECT_EQ(words[0]->Word(), u"wrold");
  ASSERT_EQ(words[0]->UnderlineRectCount(), 1);
  EXPECT_FALSE(binding.Adapter()->IsLineDrawStyleNeeded());
  const TRect box = words[0]->Bounds()[0];
  const TRect band = words[0]->GetUnderlineRect(0);
  // With a box that ends at 20 the band is 18 to 21. The bottom is exclusive, so the wave has rows
  // 18, 19 and 20, the last of them outside the box.
  EXPECT_EQ(band.Top, box.Bottom - 2);
  EXPECT_EQ(band.Bottom, box.Bottom + 1);
  // A point for every two pixels of width and two more: a band 30 wide gives 17 points.
  EXPECT_EQ(TdxSpellCheckerPainter::WavyLinePoints(band).size(), static_cast<size_t>(band.Width() / 2 + 2));
  // The rectangles count from the corner of the viewport, so the viewport is grabbed and not the
  // memo with its frame; otherwise rows and columns would be off by the frame's width.
  const QImage image = memo.viewport()->grab().toImage();
  // The wave touches the band's top and its bottom row, and nothing red lies above the band.
  EXPECT_GT(RedPixelsInRow(image, band.Top, band.Left, band.Right), 0);
  EXPECT_GT(RedPixelsInRow(image, band.Bottom - 1, band.Left, band.Right), 0);
  for (int32_t y = box.Top; y < band.Top; ++y) EXPECT_EQ(RedPixelsInRow(image, y, 0, image.width()), 0) << y;
  // "hello" is not underlined.
  EXPECT_EQ(RedPixelsInRow(image, band.Top, 0, band.Left - 8), 0);
}

TEST_F(SpellingWidgetsTest, OneLineEditGetsAStraightLine) {
  QLineEdit line;
  line.resize(200, line.sizeHint().height());
  line.setText(QStringLiteral("wrold"));
  line.show();
  TdxSpellCheckerEditBinding binding(*Checker, &line, Settings());
  Settle(binding);
  ASSERT_EQ(binding.Mode()->MisspelledWords().size(), 1u);
  EXPECT_TRUE(binding.Adapter()->IsLineDrawStyleNeeded());
  const TRect band = binding.Mode()->MisspelledWords()[0]->GetUnderlineRect(0);
  // The middle row of the band, whose bottom is exclusive: for 10 to 13 it is (10 + 13 - 1) / 2 =
  // 11.
  const int32_t y = (band.Top + band.Bottom - 1) / 2;
  const QImage image = line.grab().toImage();
  // As many red pixels as the band is wide means a line without gaps; the loop below then makes
  // sure that no other row of the band has any.
  EXPECT_EQ(RedPixelsInRow(image, y, band.Left, band.Right), band.Width());
  for (int32_t row = band.Top; row < band.Bottom; ++row)
    if (row != y) {
      EXPECT_EQ(RedPixelsInRow(image, row, 0, image.width()), 0) << row;
    }
}

TEST_F(SpellingWidgetsTest, OneLineEditUnderlinesWhereItHasScrolledItsText) {
  // Text wider than the field, the caret at its end: the field shows the end of the text.
  const struct {
    const char* Text;
    bool Shown;  // whether the misspelled word is in view
  } cases[] = {
      {"hello world the cat sat one two three hello world wrold one", true},
      {"wrold hello world the cat sat one two three hello world", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    QLineEdit line;
    line.resize(120, line.sizeHint().height());
    line.setText(QString::fromLatin1(c.Text));
    line.show();
    line.setCursorPosition(static_cast<int>(line.text().size()));
    // A line edit works out how far its text is scrolled when it paints, so the painting has to
    // happen before the binding measures where the word stands.
    QApplication::processEvents();
    TdxSpellCheckerEditBinding binding(*Checker, &line, Settings());
    Settle(binding);
    ASSERT_EQ(binding.Mode()->MisspelledWords().size(), 1u);
    const auto& word = binding.Mode()->MisspelledWords()[0];
    const QImage image = line.grab().toImage();
    if (!c.Shown) {
      // A word out of view is still found and listed; it merely has no rectangle. The number of
      // misspelled words therefore says nothing about what is drawn.
      EXPECT_EQ(word->UnderlineRectCount(), 0);
      for (int32_t row = 0; row < image.height(); ++row)
        EXPECT_EQ(RedPixelsInRow(image, row, 0, image.width()), 0);
      continue;
    }
    ASSERT_EQ(word->UnderlineRectCount(), 1);
    const TRect band = word->GetUnderlineRect(0);
    EXPECT_GE(band.Left, 0);
    EXPECT_LE(band.Right, line.width());
    // The word ends where " one" before the caret begins.
    const int32_t caretX = line.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() + 5;
    // The caret is taken to stand 5 pixels inside the rectangle that Qt reports. Going back from
    // it by the width of " one" gives the end of the misspelled word, with 2 pixels of slack.
    EXPECT_NEAR(band.Right, caretX - QFontMetrics(line.font()).horizontalAdvance(QStringLiteral(" one")), 2);
    const int32_t y = (band.Top + band.Bottom - 1) / 2;
    EXPECT_EQ(RedPixelsInRow(image, y, band.Left, band.Right), band.Width());
    // The caret to the start scrolls the word out of view: its underline goes after a new pass.
    line.setCursorPosition(0);
    // Painted at once, so that the field has scrolled to its start before the new pass takes its
    // measurements.
    line.repaint();
    Settle(binding);
    ASSERT_EQ(binding.Mode()->MisspelledWords().size(), 1u);
    EXPECT_EQ(binding.Mode()->MisspelledWords()[0]->UnderlineRectCount(), 0);
  }
}

TEST_F(SpellingWidgetsTest, AWordBeingTypedIsUnderlinedOnceTheCursorLeavesIt) {
  QPlainTextEdit memo;
  memo.resize(300, 120);
  memo.show();
  memo.setFocus();
  TdxSpellCheckerEditBinding binding(*Checker, &memo, Settings());
  Settle(binding);
  TypeText(&memo, QStringLiteral("hello wrold"));
  // The clock stands still here: a typed word is checked and listed without waiting for the delay,
  // and is only kept from being shown while the cursor is still at it.
  ASSERT_TRUE(binding.Mode()->WaitUntilIdle(10000));
  Queue.Drain();
  ASSERT_EQ(binding.Mode()->MisspelledWords().size(), 1u);
  EXPECT_FALSE(binding.Mode()->MisspelledWords()[0]->ShowSquiggle());
  SendKey(&memo, Qt::Key_Home, QString());
  ASSERT_TRUE(binding.Mode()->WaitUntilIdle(10000));
  Queue.Drain();
  EXPECT_FALSE(binding.Mode()->MisspelledWords()[0]->ShowSquiggle());  // not before 200 ms
  // 150 of the 200 ms: the tick must leave the pass pending. Settle then adds 250, which makes 400
  // since the cursor left the word, and the underline may appear.
  Now += 150;
  binding.Mode()->TimerTick();
  EXPECT_TRUE(binding.Mode()->DelayedStartPending());
  Settle(binding);
  ASSERT_EQ(binding.Mode()->MisspelledWords().size(), 1u);
  EXPECT_TRUE(binding.Mode()->MisspelledWords()[0]->ShowSquiggle());
}

TEST_F(SpellingWidgetsTest, NothingIsUnderlinedDuringADialogCheckOrWithoutDictionaries) {
  QPlainTextEdit memo;
  memo.resize(300, 120);
  memo.setPlainText(QStringLiteral("wrold"));
  memo.show();
  TdxSpellCheckerEditBinding binding(*Checker, &memo, Settings());
  Settle(binding);
  ASSERT_EQ(binding.Mode()->MisspelledWords().size(), 1u);
  // Stands for a dialog check in progress. The mode is restarted by hand after each change of the
  // counter, since the test alters the number directly and tells nobody.
  ManualChecks = 1;
  binding.Mode()->Restart(true);
  Settle(binding);
  EXPECT_TRUE(binding.Mode()->MisspelledWords().empty());
  const QImage image = memo.viewport()->grab().toImage();
  for (int32_t y = 0; y < image.height(); ++y) ASSERT_EQ(RedPixelsInRow(image, y, 0, image.width()), 0);
  ManualChecks = 0;
  binding.Mode()->Restart(true);
  Settle(binding);
  EXPECT_EQ(binding.Mode()->MisspelledWords().size(), 1u);
  // This is the fixture's sole dictionary, so with it disabled there is nothing to check against.
  // No word may then count as misspelled, rather than all of them.
  Checker->GetDictionary(0).SetEnabled(false);
  binding.Mode()->Refresh(TdxChangeType::ctHard);
  Settle(binding);
  EXPECT_TRUE(binding.Mode()->MisspelledWords().empty());
}

TEST_F(SpellingWidgetsTest, TypingIsAutoCorrectedInTheEditor) {
  TdxSpellCheckerAutoCorrectOptions options(Checker.get());
  options.SetActive(true);
  options.Replacements().Add(u"teh", u"the");
  // One state object serves both the process-wide setting and the bindings, so the test sees the
  // same Caps Lock that the binding works out from the typed keys.
  auto capsLock = std::make_shared<TdxSpellCheckerTypedCapsLockState>();
  SpellCheckerCapsLock::SetState(capsLock);
  for (const bool memoEditor : {false, true}) {
    SCOPED_TRACE(memoEditor);
    std::unique_ptr<QWidget> edit;
    if (memoEditor)
      edit = std::make_unique<QPlainTextEdit>();
    else
      edit = std::make_unique<QLineEdit>();
    edit->show();
    edit->setFocus();
    TdxSpellCheckerEditBinding::TSettings settings = Settings();
    // Without check as you type the binding does auto-correct alone, and no worker has to be
    // waited for.
    settings.CheckAsYouType = nullptr;
    settings.AutoCorrect = &options;
    settings.CapsLock = capsLock;
    TdxSpellCheckerEditBinding binding(*Checker, edit.get(), settings);
    TypeText(edit.get(), QStringLiteral("teh "));
    // Events posted while the keys were handled are run before the text is read.
    QApplication::processEvents();
    const auto* line = qobject_cast<QLineEdit*>(edit.get());
    const auto* memo = qobject_cast<QPlainTextEdit*>(edit.get());
    const auto text = [&] { return line != nullptr ? line->text() : memo->toPlainText(); };
    // Two corrections meet in one word: the replacement turns "teh" into "the", and the start of a
    // sentence makes it "The". The caret must end behind the space, at 4, and not where the
    // replacement stopped.
    EXPECT_EQ(text(), QStringLiteral("The "));
    const int32_t caret = line != nullptr ? line->cursorPosition() : memo->textCursor().position();
    EXPECT_EQ(caret, 4);
    // Caps Lock on: a small letter typed with Shift, then capitals without it.
    SendKey(edit.get(), Qt::Key_H, QStringLiteral("h"), Qt::ShiftModifier);
    for (const char* letter : {"E", "L", "L", "O"})
      SendKey(edit.get(), Qt::Key_A + (letter[0] - 'A'), QString::fromLatin1(letter));
    EXPECT_TRUE(capsLock->IsCapsLockToggled());
    // The space ends the word and sets off its correction: typed as "hELLO", it becomes "Hello".
    SendKey(edit.get(), Qt::Key_Space, QStringLiteral(" "));
    QApplication::processEvents();
    EXPECT_EQ(text(), QStringLiteral("The Hello "));
  }
  // The setting belongs to the process, so it is put back for the tests that follow.
  SpellCheckerCapsLock::SetState(nullptr);
}

// A field for addresses keeps what is typed: no capital at its start, no replacement.
TEST_F(SpellingWidgetsTest, AnAddressFieldIsNotAutoCorrected) {
  TdxSpellCheckerAutoCorrectOptions options(Checker.get());
  options.SetActive(true);
  options.Replacements().Add(u"teh", u"the");
  for (const Qt::InputMethodHints hints :
       {Qt::InputMethodHints(Qt::ImhUrlCharactersOnly), Qt::InputMethodHints(Qt::ImhEmailCharactersOnly),
        Qt::InputMethodHints(Qt::ImhNoAutoUppercase)}) {
    SCOPED_TRACE(static_cast<int>(hints));
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    TdxSpellCheckerEditBinding::TSettings settings = Settings();
    settings.CheckAsYouType = nullptr;
    settings.AutoCorrect = &options;
    TdxSpellCheckerEditBinding binding(*Checker, &edit, settings);
    // Because they are set this late, the hints have to be consulted as the text is typed; a
    // binding that remembered them from its construction would correct this field.
    edit.setInputMethodHints(hints);  // after the binding was made
    TypeText(&edit, QStringLiteral("https://teh.example/ teh "));
    QApplication::processEvents();
    EXPECT_EQ(edit.text(), QStringLiteral("https://teh.example/ teh "));
  }
  // The same field without the hints is corrected.
  QLineEdit edit;
  edit.show();
  edit.setFocus();
  TdxSpellCheckerEditBinding::TSettings settings = Settings();
  settings.CheckAsYouType = nullptr;
  settings.AutoCorrect = &options;
  TdxSpellCheckerEditBinding binding(*Checker, &edit, settings);
  TypeText(&edit, QStringLiteral("https://x teh "));
  QApplication::processEvents();
  // The contrast to the loop: the first letter becomes a capital even in an address, and "teh" is
  // replaced, so it was the hints that held both back.
  EXPECT_EQ(edit.text(), QStringLiteral("Https://x the "));
}

TEST_F(SpellingWidgetsTest, CapsLockIsTheX11KeyboardsOnX11) {
  // Runs when the toolkit runs on X11 (for example under a virtual X server).
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "not on X11";
  platform::XkbKeyboard keyboard;
  ASSERT_TRUE(keyboard.Connected());
  TdxSpellCheckerTypedCapsLockState state;
  for (const bool on : {true, false}) {
    ASSERT_TRUE(keyboard.SetCapsLock(on));
    // What is typed does not outweigh the keyboard.
    state.SetCapsLockOn(!on);
    EXPECT_EQ(state.IsCapsLockToggled(), on);
  }
  // The loop ended with the lock off, so the first toggle turns it on and the second off again,
  // which also leaves no lock on behind the test.
  state.ToggleCapsLock();
  EXPECT_EQ(keyboard.CapsLockOn(), true);
  state.ToggleCapsLock();
  EXPECT_EQ(keyboard.CapsLockOn(), false);
}

TEST_F(SpellingWidgetsTest, WordFormShowsARepeatedWordInRussian) {
  // 1049 is the Windows locale identifier of Russian. It is set before a form is made, as the
  // captions are expected in that language from the start.
  const TdxLocaleScope russianTexts(1049);
  TdxSpellCheckerTextAdapter adapter(u"the the cat");
  TdxSpellCheckerWordCheckMode mode(*Checker, adapter);
  mode.Initialize();
  {
    TfmSpellCheckerWordForm form(mode, nullptr);
    ASSERT_TRUE(form.Initialize());
    EXPECT_TRUE(TfmSpellCheckerBaseForm::IsSpellCheckingDisabled(form.MisspelledText()));
    EXPECT_EQ(form.MisspelledLabel()->text(), QStringLiteral("Повторяющееся слово:"));
    // A repeated word is not replaced but taken out, so the Change button is captioned as a
    // deletion. The word itself is spelled correctly, so Ignore All and Add have nothing to offer
    // and are disabled.
    EXPECT_EQ(form.ChangeButton()->text(), QStringLiteral("Удалить"));
    EXPECT_FALSE(form.IgnoreAllButton()->isEnabled());
    EXPECT_FALSE(form.AddButton()->isEnabled());
    // No other word needs attention, so this one click both edits the text and closes the form as
    // accepted.
    form.ChangeButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(adapter.Text(), u"the cat");
  TdxSpellCheckerAutoCorrectOptions options(nullptr);
  options.FirstLetterExceptions().Add(u"etc.");
  {
    TfmSpellCheckerAutoCorrectExceptionsForm form(options);
    TfrmSpellCheckerExceptions* firstLetter = form.FirstLetterExceptionsFrame();
    firstLetter->Candidate()->setText(QStringLiteral("etc"));
    // Qt sends textEdited for the user's typing and not for setText, so the signal is sent by
    // hand; without it the buttons would keep their earlier state.
    Q_EMIT firstLetter->Candidate()->textEdited(QStringLiteral("etc"));
    // "etc" is recognised as the stored "etc." although the point is missing, so it can be deleted
    // but not added a second time.
    EXPECT_TRUE(firstLetter->DeleteButton()->isEnabled());
    EXPECT_FALSE(firstLetter->AddButton()->isEnabled());
    TfrmSpellCheckerExceptions* initialCaps = form.InitialCapsExceptionsFrame();
    initialCaps->Candidate()->setText(QStringLiteral("CD"));
    Q_EMIT initialCaps->Candidate()->textEdited(QStringLiteral("CD"));
    EXPECT_FALSE(initialCaps->AddButton()->isEnabled());
  }
  {
    TfmSpellCheckerAutoCorrectOptionsForm form(options);
    EXPECT_EQ(form.ExceptionsButton()->text(), QStringLiteral("Исключения"));
  }
}

TEST_F(SpellingWidgetsTest, EditorsManagerFollowsTheFocusButNotIntoSpellingFormsOrPasswords) {
  // Both features are on, so the manager has a reason to bind. At the end of the test both are
  // switched off, and the binding must be gone at once, without the queue being drained.
  Checker->CheckAsYouTypeOptionsObject().SetActive(true);
  Checker->AutoCorrectOptionsObject().SetActive(true);
  TdxSpellCheckerQtEditorsManager manager(*Checker, &Queue);
  QWidget window;
  auto* memo = new QPlainTextEdit(&window);
  auto* line = new QLineEdit(&window);
  window.show();
  manager.CheckStart(memo);
  EXPECT_EQ(manager.Edit(), memo);
  ASSERT_NE(manager.Binding(), nullptr);
  EXPECT_NE(manager.Binding()->Mode(), nullptr);
  manager.CheckStart(line);
  EXPECT_EQ(manager.Edit(), line);
  // A password box is left alone however its text is hidden.
  for (const QLineEdit::EchoMode hidden :
       {QLineEdit::Password, QLineEdit::NoEcho, QLineEdit::PasswordEchoOnEdit}) {
    SCOPED_TRACE(static_cast<int>(hidden));
    auto* password = new QLineEdit(&window);
    password->setEchoMode(hidden);
    manager.CheckStart(password);
    // The earlier editor must be let go too: moving to a password box may not leave the previous
    // line bound. Binding the line again afterwards gives the next echo mode the same starting
    // point.
    EXPECT_EQ(manager.Binding(), nullptr);
    EXPECT_EQ(manager.Edit(), nullptr);
    manager.CheckStart(line);
    EXPECT_EQ(manager.Edit(), line);
  }
  // An editable combo box has the focus for its line edit, which is checked; a fixed one has none.
  auto* box = new QComboBox(&window);
  box->setEditable(true);
  manager.CheckStart(box);
  EXPECT_EQ(manager.Edit(), box->lineEdit());
  // A combo box that is no longer editable has no line edit, so there is nothing left to bind to.
  box->setEditable(false);
  manager.CheckStart(box);
  EXPECT_EQ(manager.Edit(), nullptr);
  // A popup menu taking the focus from the bound editor (as the spelling menu does on X11) leaves
  // it bound; another editor taking it binds that one.
  manager.CheckStart(line);
  {
    QMenu popup;
    // The signal is sent by hand, so the test does not depend on the window system really moving
    // the focus to a popup.
    emit qApp->focusChanged(line, &popup);
    EXPECT_EQ(manager.Edit(), line);
    emit qApp->focusChanged(&popup, memo);
    EXPECT_EQ(manager.Edit(), memo);
    manager.CheckStart(line);
  }
  TfmSpellCheckerBaseForm form;
  // The line edit is of the same class as the one bound above; it is the window it sits in that
  // keeps it from being checked.
  auto* inForm = new QLineEdit(&form);
  manager.CheckStart(inForm);
  EXPECT_EQ(manager.Binding(), nullptr);
  manager.CheckStart(memo);
  ASSERT_NE(manager.Binding(), nullptr);
  // A dialog check unbinds; its end binds the editor again.
  Checker->BeginManualCheck();
  manager.CheckStart(memo);
  Checker->EndManualCheck();
  // Binding again after a dialog check goes through the queue, so the editor is looked at after
  // the drain.
  Queue.Drain();
  EXPECT_EQ(manager.Edit(), memo);
  Checker->CheckAsYouTypeOptionsObject().SetActive(false);
  Checker->AutoCorrectOptionsObject().SetActive(false);
  EXPECT_EQ(manager.Binding(), nullptr);
}

TEST_F(SpellingWidgetsTest, MemoTextFollowsEveryKindOfEdit) {
  // The adapter keeps the text in step with the document change by change; after each edit it
  // must read as a fresh reading of the document would.
  for (const bool rich : {false, true}) {
    SCOPED_TRACE(rich);
    std::unique_ptr<QWidget> edit;
    if (rich)
      edit = std::make_unique<QTextEdit>();
    else
      edit = std::make_unique<QPlainTextEdit>();
    // The two editor classes have no common base that offers document(), hence the two casts.
    QTextDocument* document = rich ? static_cast<QTextEdit*>(edit.get())->document()
                                   : static_cast<QPlainTextEdit*>(edit.get())->document();
    const auto adapter = std::dynamic_pointer_cast<TdxSpellCheckerCxTextEditAdapter>(
        CreateSpellCheckerEditAdapter(edit.get()));
    ASSERT_NE(adapter, nullptr);
    // The reference reading. toRawText keeps the paragraph separator U+2029 and the line separator
    // U+2028 as they are, and both become the one break character that this kind of editor uses:
    // '\r' for the rich one, '\n' for the memo.
    const auto fresh = [&] {
      QString raw = document->toRawText();
      raw.replace(QChar(0x2029), rich ? QChar(u'\r') : QChar(u'\n'));
      raw.replace(QChar(0x2028), rich ? QChar(u'\r') : QChar(u'\n'));
      return String(reinterpret_cast<const Char*>(raw.utf16()), raw.size());
    };
    document->setPlainText(QStringLiteral("one two\nthree"));
    EXPECT_EQ(adapter->Text(), fresh());
    // A fixed seed makes every run perform the same edits, so a step number in a failure can be
    // reproduced. A change in the order of the random() calls gives a different sequence.
    std::mt19937 random(7);
    for (int step = 0; step < 200; ++step) {
      QTextCursor cursor(document);
      // characterCount includes the final paragraph separator, behind which no cursor can stand.
      // "one two\nthree" counts 14, so the length is 13 and the position below is drawn from 0 to
      // 13, the end included.
      const int length = document->characterCount() - 1;
      const int at = length > 0 ? static_cast<int>(random() % static_cast<unsigned>(length + 1)) : 0;
      cursor.setPosition(at);
      switch (random() % 5) {
        case 0:
          cursor.insertText(QStringLiteral("ab"));
          break;
        case 1:
          cursor.insertBlock();
          break;
        case 2:
          // Selects up to three characters, cut off at the end of the text. The selection may span
          // a break, which joins two paragraphs, or be empty, and then nothing is removed.
          cursor.setPosition(std::min(length, at + static_cast<int>(random() % 4)), QTextCursor::KeepAnchor);
          cursor.removeSelectedText();
          break;
        case 3:
          // A line separator breaks the line inside a paragraph, so the text gains a break while
          // the number of blocks stays the same.
          cursor.insertText(QString(QChar(0x2028)));
          break;
        default:
          if (document->isUndoAvailable()) document->undo();
          break;
      }
      // Compared after each edit, as a slip in following one change could be covered up by a later
      // one.
      ASSERT_EQ(adapter->Text(), fresh()) << step;
    }
  }
}

namespace {

TEST_F(SpellingWidgetsTest, SpellingOptionsFormWritesWithApplyAndSpeaksRussian) {
  const TdxLocaleScope russianTexts(1049);
  auto& russian = Checker->AddDictionary<TdxSpellCheckerDictionary>();
  russian.SetLanguage(1049);
  using TOption = TdxSpellCheckerSpellingOptionsFormController::TOption;
  {
    TfmSpellCheckerSpellingOptionsForm form(*Checker);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Параметры проверки орфографии"));
    EXPECT_EQ(form.OptionBox(TOption::IgnoreUrls)->text(),
              QStringLiteral("Пропускать адреса Интернет-страниц"));
    EXPECT_EQ(form.ApplyButton()->text(), QStringLiteral("&Применить"));
    EXPECT_EQ(form.EditButton()->text(), QStringLiteral("Изменить..."));
    // The checker has two dictionaries, but the user dictionary is not among the languages, so
    // just the Russian one is listed.
    ASSERT_EQ(form.Languages()->count(), 1);
    EXPECT_EQ(form.Languages()->item(0)->text(), QStringLiteral("Русский"));
    EXPECT_EQ(form.Languages()->item(0)->checkState(), Qt::Checked);
    EXPECT_FALSE(form.ApplyButton()->isEnabled());
    EXPECT_TRUE(form.EditButton()->isEnabled());  // the fixture's user dictionary
    // A changed switch is enough to enable Apply; the option itself is not written until the click
    // below, which also stores the unchecked language as a disabled dictionary.
    form.OptionBox(TOption::IgnoreRepeatedWords)->setChecked(true);
    EXPECT_TRUE(form.ApplyButton()->isEnabled());
    form.Languages()->item(0)->setCheckState(Qt::Unchecked);
    form.ApplyButton()->click();
    EXPECT_FALSE(form.ApplyButton()->isEnabled());
    EXPECT_TRUE(Checker->SpellingOptions().IgnoreRepeatedWords());
    EXPECT_FALSE(russian.Enabled());
    // Cancel after Apply keeps what was applied; a change after it is dropped.
    form.OptionBox(TOption::IgnoreEmails)->setChecked(false);
    form.reject();
    EXPECT_TRUE(Checker->SpellingOptions().IgnoreEmails());
  }
}

TEST_F(SpellingWidgetsTest, CustomDictionaryFormStoresTheMemoWithOk) {
  // The cast holds because SetUp adds the user dictionary before any other.
  auto& words = static_cast<TdxUserSpellCheckerDictionary&>(Checker->GetDictionary(0));
  TfmCustomDictionaryForm form(words);
  EXPECT_EQ(form.Memo()->toPlainText().split(QLatin1Char('\n')).size(), 8);
  EXPECT_FALSE(form.OkButton()->isEnabled());
  // Unlike the line edits above, the memo needs no signal sent by hand: setPlainText reports the
  // change itself, and that enables OK.
  form.Memo()->setPlainText(QStringLiteral("hello\nplanet"));
  EXPECT_TRUE(form.OkButton()->isEnabled());
  form.OkButton()->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_TRUE(words.HasWord(u"planet"));
  EXPECT_FALSE(words.HasWord(u"world"));
  // The memo replaces the whole list and is not merged into it: of the eight words "hello" stays,
  // the other seven go and "planet" is new.
  EXPECT_EQ(words.WordCount(), 2);
}

}  // namespace

namespace {

TEST_F(SpellingWidgetsTest, OutlookFormChangesToWhatIsTypedInRussian) {
  const TdxLocaleScope russianTexts(1049);
  {
    TdxSpellCheckerTextAdapter adapter(u"the the cat wrold");
    TdxSpellCheckerOutlookCheckMode mode(*Checker, adapter);
    mode.Initialize();
    TfmSpellCheckerOutlookForm form(mode, nullptr);
    ASSERT_TRUE(form.Initialize());
    EXPECT_EQ(form.MisspelledLabel()->text(), QStringLiteral("Повторяющееся слово:"));
    // For a repeated word the field starts empty and the button deletes; a misspelled word,
    // further down, fills it with a suggestion and the button replaces.
    EXPECT_EQ(form.ChangeTo()->text(), QString());
    EXPECT_EQ(form.ChangeButton()->text(), QStringLiteral("Удалить"));
    EXPECT_EQ(form.SuggestButton()->text(), QStringLiteral("Вариант"));
    EXPECT_EQ(form.UndoLastButton()->text(), QStringLiteral("Откат последнего изменения"));
    EXPECT_FALSE(form.IgnoreAllButton()->isEnabled());
    form.ChangeButton()->click();
    EXPECT_EQ(adapter.Text(), u"the cat wrold");
    // The next word, its first suggestion in "Change to".
    EXPECT_EQ(form.MisspelledWord()->text(), QStringLiteral("wrold"));
    EXPECT_EQ(form.ChangeTo()->text(), QStringLiteral("world"));
    EXPECT_EQ(form.ChangeButton()->text(), QStringLiteral("&Заменить"));
    EXPECT_FALSE(form.SuggestButton()->isEnabled());
    // Typing enables Suggest; a change to the typed text ends the session.
    form.ChangeTo()->setText(QStringLiteral("cat"));
    Q_EMIT form.ChangeTo()->textEdited(QStringLiteral("cat"));
    EXPECT_TRUE(form.SuggestButton()->isEnabled());
    // The outcome repeats "cat", yet the check does not go back over it: "wrold" was the last word
    // to ask about, so the form closes as accepted.
    form.ChangeButton()->click();
    EXPECT_EQ(adapter.Text(), u"the cat cat");
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

}  // namespace

namespace {

TEST_F(SpellingWidgetsTest, OptionsButtonLooksAgainFromTheCurrentWord) {
  for (const bool outlook : {false, true}) {
    SCOPED_TRACE(outlook);
    TdxSpellCheckerTextAdapter adapter(u"THEE wrold");
    // Words in capitals have to be checked for "THEE" to come up at all. It is set inside the loop
    // because the first round ends with the option turned on.
    Checker->SpellingOptions().SetIgnoreUpperCaseWords(false);
    TdxSpellCheckerWordCheckMode wordMode(*Checker, adapter);
    TdxSpellCheckerOutlookCheckMode outlookMode(*Checker, adapter);
    // Declared after the two modes, so the form is destroyed before the mode that it was built on.
    std::unique_ptr<QDialog> form;
    QPushButton* options = nullptr;
    if (outlook) {
      outlookMode.Initialize();
      auto outlookForm = std::make_unique<TfmSpellCheckerOutlookForm>(outlookMode, nullptr);
      ASSERT_TRUE(outlookForm->Initialize());
      EXPECT_EQ(outlookForm->MisspelledWord()->text(), QStringLiteral("THEE"));
      // Takes the place of the modal options form, which would hold up the test, and changes the
      // one option that matters here.
      outlookForm->ShowSpellingOptions = [this] { Checker->SpellingOptions().SetIgnoreUpperCaseWords(true); };
      options = outlookForm->OptionsButton();
      form = std::move(outlookForm);
    } else {
      wordMode.Initialize();
      auto wordForm = std::make_unique<TfmSpellCheckerWordForm>(wordMode, nullptr);
      ASSERT_TRUE(wordForm->Initialize());
      EXPECT_EQ(wordForm->Controller().Word(), u"THEE");
      wordForm->ShowSpellingOptions = [this] { Checker->SpellingOptions().SetIgnoreUpperCaseWords(true); };
      options = wordForm->OptionsButton();
      form = std::move(wordForm);
    }
    // The form looks at the text again from the current word under the new options: "THEE" is now
    // passed over, and the next word to ask about is "wrold". The button stays valid after the
    // moves above, as the form it belongs to has only changed its owner.
    options->click();
    if (outlook)
      EXPECT_EQ(static_cast<TfmSpellCheckerOutlookForm*>(form.get())->Controller().Word(), u"wrold");
    else
      EXPECT_EQ(static_cast<TfmSpellCheckerWordForm*>(form.get())->Controller().Word(), u"wrold");
  }
}

}  // namespace
