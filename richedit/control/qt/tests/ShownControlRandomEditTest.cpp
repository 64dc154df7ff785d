// The control on screen, edited as a user does: a caret put anywhere, then a key, a symbol, a list
// button, undo or a copy and paste, the event loop running between commands as it does between
// keys. After every command nothing threw, the text is what the command says, and the layout the
// control keeps, laid out to its end, is the layout of a fresh one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/TryFinally.h"
#include "platform/testing/RandomEditRun.h"
#include "platform/ui/Clipboard.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelDeferredChanges.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutDumpComparison.h"
#include "richedit/view/BackgroundFormatter.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxShownControlEditTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureTestApplication();
    InitializeControlTestFormats();
  }
  void SetUp() override {
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    TdxDataObjectFormats::SetClipboard(&Clipboard);
    Control = std::make_unique<TdxRichEditControl>();
    Control->resize(600, 500);
    Control->show();
    QApplication::setActiveWindow(Control.get());
    Control->setFocus();
    Settle();
  }
  void TearDown() override {
    Control.reset();
    TdxDataObjectFormats::SetClipboard(nullptr);
    TdxControlCommandRegistry::Clear();
  }

  static void Settle() { QApplication::processEvents(); }
  // The event loop for at least AMilliseconds: the typed text's timer fires.
  static void Settle(int AMilliseconds) {
    QElapsedTimer timer;
    timer.start();
    do {
      QApplication::processEvents();
      QThread::msleep(5);
    } while (timer.elapsed() < AMilliseconds);
  }
  // A key as the window system delivers it to the focused control.
  void Key(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString()) {
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QApplication::sendEvent(Control.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QApplication::sendEvent(Control.get(), &release);
  }
  void Type(const QString& AText) {
    for (const QChar ch : AText)
      Key(ch == u' ' ? static_cast<int>(Qt::Key_Space) : static_cast<int>(ch.toUpper().unicode()),
          Qt::NoModifier, QString(ch));
    Settle(150);
  }
  int32_t CaretPosition() { return Model().Selection()->End(); }
  TdxDocumentModel& Model() { return *Control->DocumentModel(); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  TdxInnerRichEditControl& Inner() { return *Control->InnerControl(); }
  String Text() { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }
  void Select(int32_t AStart, int32_t AEnd) {
    Model().BeginUpdate();
    Model().Selection()->SetStart(AStart);
    Model().Selection()->SetEnd(AEnd);
    Model().EndUpdate();
  }
  void Run(Id AId) {
    std::unique_ptr<TdxControlCommand> command = Inner().CreateCommand(AId);
    ASSERT_NE(command, nullptr);
    command->Execute();
  }
  void InsertText(const String& AText) {
    std::unique_ptr<TdxControlCommand> command = Inner().CreateCommand(Id::InsertText);
    auto* text = dynamic_cast<IdxTextCommand*>(command.get());
    ASSERT_NE(text, nullptr);
    text->SetText(AText);
    command->Execute();
  }
  // As the symbol dialog runs it: the symbol and its font in the command's state.
  void InsertSymbol(Char AChar, const String& AFontName) {
    TdxInsertSymbolCommand command(Control.get());
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    auto* symbol = dynamic_cast<TdxInsertSymbolCommandUIState*>(state.get());
    ASSERT_NE(symbol, nullptr);
    symbol->SetValue(TdxSymbolProperties(AChar, AFontName));
    command.UpdateUIState(*state);
    if (state->Enabled()) command.ForceExecute(*state);
  }

  // The pages of the control, laid out to the end, against a layout made from scratch of the same
  // document by the same measurer. The worker is held while both are read. With FinalFormatBoth,
  // both are finally formatted first, as painted pages are: a row's last break mark then reaches
  // the row's right edge in both, where a row the control kept from a painted page has it so.
  bool FinalFormatBoth = false;
  ::testing::AssertionResult LayoutOfAFreshOne() {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    TdxBackgroundFormatter& formatter = *Inner().BackgroundFormatter();
    formatter.WaitForPrimaryLayoutComplete();
    formatter.BeginDocumentUpdate();
    platform::TryFinally(
        [&] {
          using D = TdxLayoutDumpDetail;
          const TdxLayoutDumpDetails details{D::Boxes, D::RowBounds, D::BoxBounds};
          TdxDocumentLayout& layout = *Inner().DocumentLayout();
          const std::unique_ptr<TdxFormattingRun> run = FormatFresh(Model(), Main(), layout.Measurer());
          if (FinalFormatBoth) {
            for (TdxDocumentLayout* both : {&layout, &run->Layout}) {
              TdxParagraphFinalFormatter final(both);
              final.FormatPages(both->Pages());
            }
          }
          const std::string live = LayoutDumpExcerpt(DumpLayout(layout, details), {"page", "row"});
          const std::string fresh = LayoutDumpExcerpt(DumpLayout(run->Layout, details), {"page", "row"});
          result = SameLayoutDumps(live, fresh);
        },
        [&] { formatter.EndDocumentUpdate(); });
    return result;
  }

  // The two texts equal, or where they part, with some text on either side.
  static ::testing::AssertionResult SameText(const String& AActual, const String& AExpected) {
    if (AActual == AExpected) return ::testing::AssertionSuccess();
    size_t differ = 0;
    while (differ < AActual.size() && differ < AExpected.size() && AActual[differ] == AExpected[differ])
      ++differ;
    const size_t shown = differ > 60 ? differ - 60 : 0;
    const auto excerpt = [shown](String AText) {
      AText = AText.substr(shown, 120);
      std::replace(AText.begin(), AText.end(), u'\r', u'|');
      return platform::ToUtf8(AText);
    };
    return ::testing::AssertionFailure()
           << "the texts part at " << differ << " (lengths " << AActual.size() << " and " << AExpected.size()
           << "):\n  actual   " << excerpt(AActual) << "\n  expected " << excerpt(AExpected);
  }

  // AText without the spaces and tabs that start its paragraphs.
  static String WithoutLeadingWhiteSpace(const String& AText) {
    String result;
    bool atStart = true;
    for (const Char c : AText) {
      if (atStart && (c == u' ' || c == u'\t')) continue;
      atStart = c == u'\r';
      result += c;
    }
    return result;
  }

  // AParagraphs paragraphs of a few words each, every fifth one 400 words long, so that it crosses
  // pages.
  static String MixedParagraphs(int32_t AParagraphs) {
    String text;
    for (int32_t p = 0; p < AParagraphs; ++p) {
      if (p > 0) text += u"\r\n";
      const int32_t words = p % 5 == 4 ? 400 : 6 + p % 7;
      for (int32_t w = 0; w < words; ++w) text += w % 9 == 8 ? u"sentence. " : u"word ";
    }
    return text;
  }

  enum TEdit { Letter, Word, Symbol, BackSpace, Delete, Enter, Bullets, Numbers, Undo, CopyAndPaste };
  static constexpr const char* EditNames[] = {
      "a letter", "a word",  "a symbol",  "Backspace", "Delete",
      "Enter",    "bullets", "numbering", "undo",      "copy and paste over the copied selection"};

  // The paragraphs 4 to 19 a section of two columns between two of one, each section after the
  // first continuous, with notes referred to from the columns: the columns are balanced above the
  // third section.
  void MakeColumnsWithNotes() {
    Model().BeginUpdate();
    Model().InsertSection(Main().Paragraphs()->GetItem(19)->EndLogPosition());
    Model().InsertSection(Main().Paragraphs()->GetItem(3)->EndLogPosition());
    for (int32_t s = 1; s < Model().Sections()->Count(); ++s)
      Model().GetSection(s)->GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
    Model().GetSection(1)->Columns()->SetColumnCount(2);
    for (const int32_t paragraph : {6, 12, 17}) {
      auto note = std::make_unique<TdxFootNote>(&Model());
      TdxPieceTable& text = *note->PieceTable();
      Model().UnsafeEditor()->InsertFirstParagraph(&text);
      text.InsertText(0, u" a note of the clause");
      text.InsertFootNoteRun(0, 0, -1);
      const int32_t index = Model().FootNotes()->Add(std::move(note));
      Main().InsertFootNoteRun(paragraph, Main().Paragraphs()->GetItem(paragraph)->LogPosition() + 3, index);
    }
    Model().EndUpdate();
  }

  // ASteps random commands over 30 paragraphs (shaped by ASetUp when given), each checked as said
  // above.
  void RunRandomCommands(uint32_t ASeed, int32_t ASteps, const std::function<void()>& ASetUp = nullptr) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, std::max(ALow, AHigh))(random);
    };
    Inner().SetText(MixedParagraphs(30));
    if (ASetUp) ASetUp();
    Model().History()->Clear();
    Settle();
    ASSERT_TRUE(LayoutOfAFreshOne());
    std::vector<String> states{Text()};
    // Every update that changes the text tells the layout so; one that does not leaves rows whose
    // boxes point at text that is no longer there.
    String lastText = Text();
    std::vector<std::string> unreported;
    const auto token =
        Model().EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
          const String now = Text();
          if (now != lastText && !AArgs.DeferredChanges->ChangeActions().Contains(
                                     TdxDocumentModelChangeAction::ResetPrimaryLayout))
            unreported.push_back("an update that changed the text to " + std::to_string(now.size()) +
                                 " characters without a layout reset");
          lastText = now;
        });
    const platform::ScopeExit unsubscribe([&] { Model().EndDocumentUpdate.Unsubscribe(token); });
    RunRandomSteps(ASteps, [&](int32_t) {
      unreported.clear();
      const int32_t end = Main().DocumentEndLogPosition();
      const TEdit edit = static_cast<TEdit>(pick(0, static_cast<int32_t>(std::size(EditNames)) - 1));
      const int32_t at = pick(0, end);
      // Copy and paste wants something selected; the other commands mostly meet a caret.
      int32_t selectionEnd = edit == CopyAndPaste || pick(0, 4) == 0 ? std::min(end, at + pick(1, 600)) : at;
      SCOPED_TRACE(std::string(EditNames[edit]) + " at " + std::to_string(at) + "-" +
                   std::to_string(selectionEnd));
      Select(at, selectionEnd);
      Settle();
      const String before = Text();
      const int32_t historyBefore = Model().History()->CurrentIndex();
      const auto beforeAt = [&](int32_t APosition) {
        return before.substr(0, static_cast<size_t>(APosition));
      };
      const auto afterAt = [&](int32_t APosition) { return before.substr(static_cast<size_t>(APosition)); };
      const TdxParagraph* paragraph = Main().FindParagraph(at);
      const bool atParagraphStart = paragraph && paragraph->LogPosition() == at;
      const bool listParagraph = paragraph && paragraph->IsInList();
      // Typing over a selection that ends with a paragraph mark keeps the mark.
      const int32_t replacedEnd = selectionEnd > at && before[static_cast<size_t>(selectionEnd - 1)] == u'\r'
                                      ? selectionEnd - 1
                                      : selectionEnd;
      String expected = before;
      bool checkText = true;
      bool listText = false;
      switch (edit) {
        case Letter:
          InsertText(u"x");
          expected = beforeAt(at) + u"x" + afterAt(replacedEnd);
          break;
        case Word:
          InsertText(u"typed ");
          expected = beforeAt(at) + u"typed " + afterAt(replacedEnd);
          break;
        case Symbol:
          InsertSymbol(u'\u03A9', u"Liberation Serif");
          expected = beforeAt(at) + u"\u03A9" + afterAt(replacedEnd);
          break;
        case BackSpace:
          Run(Id::BackSpaceKey);
          if (at != selectionEnd)
            expected = beforeAt(at) + afterAt(selectionEnd);
          else if (at > 0 && !(atParagraphStart && listParagraph))
            expected = beforeAt(at - 1) + afterAt(at);
          // At the start of a paragraph, Backspace may take back an indent instead.
          checkText = !atParagraphStart || at == 0 || at != selectionEnd;
          break;
        case Delete:
          Run(Id::Delete);
          if (at != selectionEnd)
            expected = beforeAt(at) + afterAt(selectionEnd);
          else if (at < end)
            expected = beforeAt(at) + afterAt(at + 1);
          break;
        case Enter:
          Run(Id::EnterKey);
          // Enter in an empty list item ends the list instead.
          if (!(listParagraph && paragraph->Length() == 1 && at == selectionEnd))
            expected = beforeAt(at) + u"\r" + afterAt(replacedEnd);
          break;
        case Bullets:
          Run(Id::ToggleBulletedListItem);
          listText = true;
          break;
        case Numbers:
          Run(Id::ToggleNumberingListItem);
          listText = true;
          break;
        case Undo:
          Run(Id::Undo);
          checkText = false;
          break;
        case CopyAndPaste:
          if (at == selectionEnd) break;  // nothing left to copy
          Run(Id::CopySelection);
          Settle();
          Run(Id::PasteSelection);
          break;
      }
      Settle();
      EXPECT_EQ(unreported, std::vector<std::string>{});
      if (edit == Undo) {
        // The text of the step the history went back to.
        const size_t index = static_cast<size_t>(Model().History()->CurrentIndex() + 1);
        ASSERT_LT(index, states.size());
        ASSERT_TRUE(SameText(Text(), states[index]));
      } else {
        RecordUndoStepState(Model(), states, historyBefore, Text());
        if (listText) {
          // A paragraph put into a list loses the spaces and tabs it started with, nothing else.
          ASSERT_TRUE(SameText(WithoutLeadingWhiteSpace(Text()), WithoutLeadingWhiteSpace(before)));
        } else if (checkText) {
          ASSERT_TRUE(SameText(Text(), expected));
        }
      }
      ASSERT_TRUE(LayoutOfAFreshOne());
    });
  }

  platform::MemoryClipboard Clipboard;
  std::unique_ptr<TdxRichEditControl> Control;
};

}  // namespace

// Seeds 4 and 5 paste text inside a paragraph whose caret row was laid out again just before (the
// paste's ensure-visible step read that row's boxes past the end of the text buffer).
TEST_F(TdxShownControlEditTest, RandomCommandsKeepTheTextAndTheLayoutOfAFreshOne) {
  // The long run (OFFICE_RANDOM_SEEDS) takes more steps per seed.
  const int32_t steps = LongRandomRun() ? 300 : 60;
  ForEachRandomSeed(RandomSeedRange(1, 5), [&](uint32_t ASeed) { RunRandomCommands(ASeed, steps); });
}

// The same commands in a section of balanced columns with notes between two sections of one
// column: after each command and each undo the control's layout is a fresh one's.
TEST_F(TdxShownControlEditTest, RandomCommandsInBalancedColumnsKeepTheLayoutOfAFreshOne) {
  const int32_t steps = LongRandomRun() ? 300 : 40;
  FinalFormatBoth = true;
  ForEachRandomSeed(RandomSeedRange(1, 3), [&](uint32_t ASeed) {
    RunRandomCommands(ASeed, steps, [this] { MakeColumnsWithNotes(); });
  });
}

// A copy from inside a paragraph pasted over itself: the update that brings the pasted text tells
// the layout so, and the paragraph is laid out again.
TEST_F(TdxShownControlEditTest, APasteInsideAParagraphLaysItOutAgain) {
  for (const int32_t length : {4, 60, 260}) {
    for (const int32_t from : {30, 600, 1800}) {
      SCOPED_TRACE(std::to_string(length) + " characters from " + std::to_string(from));
      Inner().SetText(MixedParagraphs(5));
      Settle();
      const String before = Text();
      const int32_t start = Main().Paragraphs()->GetItem(4)->LogPosition() + from;
      Select(start, start + length);
      Settle();
      Run(Id::CopySelection);
      Settle();
      String last = Text();
      bool unreported = false;
      const auto token =
          Model().EndDocumentUpdate.Subscribe([&](const TdxDocumentUpdateCompleteEventArgs& AArgs) {
            const String now = Text();
            if (now != last && !AArgs.DeferredChanges->ChangeActions().Contains(
                                   TdxDocumentModelChangeAction::ResetPrimaryLayout))
              unreported = true;
            last = now;
          });
      platform::TryFinally([&] { Run(Id::PasteSelection); },
                           [&] { Model().EndDocumentUpdate.Unsubscribe(token); });
      Settle();
      EXPECT_FALSE(unreported) << "the layout was not told of the pasted text";
      EXPECT_TRUE(SameText(Text(), before));
      EXPECT_TRUE(LayoutOfAFreshOne());
    }
  }
}

// Select all, cut, undo and redo through the keys: the text goes to the clipboard and comes back
// whole, each time laid out as a fresh layout is.
TEST_F(TdxShownControlEditTest, SelectAllCutUndoRedoKeepTheText) {
  Inner().SetText(MixedParagraphs(30));
  Model().History()->Clear();
  Settle();
  const String before = Text();
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(SameText(Text(), u""));
  EXPECT_TRUE(LayoutOfAFreshOne());
  Key(Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(SameText(Text(), before));
  EXPECT_TRUE(LayoutOfAFreshOne());
  Key(Qt::Key_Y, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(SameText(Text(), u""));
  EXPECT_TRUE(LayoutOfAFreshOne());
  Key(Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(SameText(Text(), before));
  EXPECT_TRUE(LayoutOfAFreshOne());
  // What was cut is on the clipboard: pasted into the empty text, it is the text again.
  Key(Qt::Key_Y, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(SameText(Text(), before));
  EXPECT_TRUE(LayoutOfAFreshOne());
}

// Ten thousand paragraphs from the clipboard, pasted at the end of a short text: all of them
// arrive and the layout reaches the last one.
TEST_F(TdxShownControlEditTest, APasteOfALargeClipboardKeepsEveryParagraph) {
  String large;
  for (int32_t p = 0; p < 10000; ++p) large += u"line " + platform::FromUtf8(std::to_string(p)) + u"\r\n";
  large += u"the end";
  Inner().SetText(large);
  Settle();
  const String copied = Text();
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  Settle();
  Inner().SetText(u"start ");
  Model().History()->Clear();
  Settle();
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_V, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Main().Paragraphs()->Count(), 10001);
  EXPECT_TRUE(SameText(Text(), u"start " + copied));
  EXPECT_EQ(CaretPosition(), Main().DocumentEndLogPosition());
  TdxBackgroundFormatter& formatter = *Inner().BackgroundFormatter();
  formatter.WaitForPrimaryLayoutComplete();
  formatter.BeginDocumentUpdate();
  platform::TryFinally(
      [&] {
        TdxPageCollection& pages = Inner().DocumentLayout()->Pages();
        ASSERT_FALSE(pages.Empty());
        EXPECT_EQ(pages.Last()->GetLastPosition(&Main()).LogPosition(), Main().DocumentEndLogPosition());
      },
      [&] { formatter.EndDocumentUpdate(); });
  // Undone, the short text is back.
  Key(Qt::Key_Z, Qt::ControlModifier);
  Settle();
  EXPECT_TRUE(SameText(Text(), u"start "));
}

// Everything deleted, then typing: the text is what was typed, at the caret and after Ctrl+End.
TEST_F(TdxShownControlEditTest, TypingAtTheEndAfterDeletingEverything) {
  Inner().SetText(MixedParagraphs(10));
  Settle();
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_Delete);
  Settle();
  EXPECT_TRUE(SameText(Text(), u""));
  Type("typed");
  EXPECT_TRUE(SameText(Text(), u"typed"));
  Key(Qt::Key_End, Qt::ControlModifier);
  Type(" more");
  Key(Qt::Key_Return, Qt::NoModifier, "\r");
  Type("next");
  EXPECT_TRUE(SameText(Text(), u"typed more\rnext"));
  EXPECT_EQ(CaretPosition(), Main().DocumentEndLogPosition());
  EXPECT_TRUE(LayoutOfAFreshOne());
}

// Page Down, Page Up, Ctrl+End and Ctrl+Home while the background layout has not finished a long
// text: nothing is lost, Ctrl+End puts the caret at the text's end, and the layout finishes as a
// fresh one.
TEST_F(TdxShownControlEditTest, PageKeysAndCtrlEndWhileTheLayoutIsUnderWay) {
  const String text = MixedParagraphs(150);
  for (const int32_t pause : {0, 20}) {
    SCOPED_TRACE(pause);
    Inner().SetText(text);
    const String before = Text();
    if (pause > 0) Settle(pause);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageUp);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CaretPosition(), Main().DocumentEndLogPosition());
    Key(Qt::Key_PageUp);
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(CaretPosition(), 0);
    Key(Qt::Key_End, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(CaretPosition(), Main().DocumentEndLogPosition());
    EXPECT_TRUE(SameText(Text(), before));
    EXPECT_TRUE(LayoutOfAFreshOne());
  }
}
