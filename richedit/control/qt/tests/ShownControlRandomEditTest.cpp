// The control on screen, edited as a user does: a caret put anywhere, then a key, a symbol, a list
// button, undo or a copy and paste, the event loop running between commands as it does between
// keys. After every command nothing threw, the text is what the command says, and the layout the
// control keeps, laid out to its end, is the layout of a fresh one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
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
#include "richedit/control/tests/ControlTestDoubles.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DialogParameters.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/testing/FormattingRun.h"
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
  // document by the same measurer. The worker is held while both are read.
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
          const std::string live = LayoutDumpExcerpt(DumpLayout(layout, details), {"page", "row"});
          const std::string fresh = LayoutDumpExcerpt(
              DumpLayout(FormatFresh(Model(), Main(), layout.Measurer())->Layout, details), {"page", "row"});
          if (live == fresh) return;
          size_t differ = 0;
          while (differ < live.size() && differ < fresh.size() && live[differ] == fresh[differ]) ++differ;
          const size_t shown = differ > 200 ? differ - 200 : 0;
          result = ::testing::AssertionFailure()
                   << "the layouts differ at " << differ << ":\n  live  " << live.substr(shown, 400)
                   << "\n  fresh " << fresh.substr(shown, 400);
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

  // ASteps random commands over 30 paragraphs, each checked as said above.
  void RunRandomCommands(uint32_t ASeed, int32_t ASteps) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, std::max(ALow, AHigh))(random);
    };
    Inner().SetText(MixedParagraphs(30));
    Model().History()->Clear();
    Settle();
    ASSERT_TRUE(LayoutOfAFreshOne());
    std::vector<String> states{Text()};
    RunRandomSteps(ASteps, [&](int32_t) {
      const int32_t end = Main().DocumentEndLogPosition();
      const TEdit edit = static_cast<TEdit>(pick(0, static_cast<int32_t>(std::size(EditNames)) - 1));
      const int32_t at = pick(0, end);
      // Copy and paste wants something selected; the other commands mostly meet a caret.
      int32_t selectionEnd = edit == CopyAndPaste || pick(0, 4) == 0 ? std::min(end, at + pick(1, 600)) : at;
      // A copied range that ends with a paragraph mark comes back from the clipboard's RTF without
      // that mark (the reader drops a trailing empty paragraph even for a paste); left out here.
      if (edit == CopyAndPaste && selectionEnd > at + 1 && Main().GetPlainText(selectionEnd - 1, 1) == u"\r")
        --selectionEnd;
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
          break;
        case Numbers:
          Run(Id::ToggleNumberingListItem);
          break;
        case Undo:
          Run(Id::Undo);
          checkText = false;
          break;
        case CopyAndPaste:
          Run(Id::CopySelection);
          Settle();
          Run(Id::PasteSelection);
          break;
      }
      Settle();
      if (edit == Undo) {
        // The text of the step the history went back to.
        const size_t index = static_cast<size_t>(Model().History()->CurrentIndex() + 1);
        ASSERT_LT(index, states.size());
        ASSERT_TRUE(SameText(Text(), states[index]));
      } else {
        RecordUndoStepState(Model(), states, historyBefore, Text());
        if (checkText) {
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

TEST_F(TdxShownControlEditTest, RandomCommandsKeepTheTextAndTheLayoutOfAFreshOne) {
  ForEachRandomSeed(RandomSeedRange(1, 3), [&](uint32_t ASeed) { RunRandomCommands(ASeed, 120); });
}
