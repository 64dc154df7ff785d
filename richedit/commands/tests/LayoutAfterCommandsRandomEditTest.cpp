#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/TryFinally.h"
#include "platform/testing/RandomEditRun.h"
#include "platform/ui/Clipboard.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutDumpComparison.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

using Id = TdxRichEditCommandId;
using D = TdxLayoutDumpDetail;

// A real inner control over a document of fixed-width characters (pages 200 twips wide: a row
// holds 20 characters), laid out by its background formatter for a print layout view, edited
// through its commands as the keyboard, the clipboard, the symbol dialog and the list buttons do.
class TdxLayoutAfterCommandsTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(200, 300);
    InitializeDocumentFormats();
    InitializeRtfFormat();
    RegisterRtfPasteImporter();
    RegisterRtfClipboardExporter();
    TdxDataObjectFormats::SetClipboard(&Clipboard);
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    AddDocumentFormatServices(Model);
    View.SetBounds(TRect{0, 0, 400, 300});
  }
  void TearDown() override {
    StopFixedWidthControl(Control, Window);
    TdxDataObjectFormats::SetClipboard(nullptr);
  }

  // The text set anew, outside lists, and painted.
  void Show(const String& AText) {
    Main().DeleteContent(0, Main().DocumentEndLogPosition(), false);
    if (Paragraph(0)->IsInList()) Main().RemoveNumberingFromParagraph(*Paragraph(0));
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Model.History()->Clear();
    if (!Shown) Control->SetActiveView(&View);
    Shown = true;
    Paint();
  }
  // A paint, as the window does after every key: the visible rows laid out and finally formatted.
  void Paint() {
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  String Text() { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }
  void Run(Id AId) {
    if (auto command = Control->CreateCommand(AId)) command->Execute();
  }
  // As the symbol dialog runs it: the symbol and its font in the command's state.
  void InsertSymbol(Char AChar, const String& AFontName) {
    TdxInsertSymbolCommand command(&Window);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    auto* symbol = dynamic_cast<TdxInsertSymbolCommandUIState*>(state.get());
    ASSERT_NE(symbol, nullptr);
    symbol->SetValue(TdxSymbolProperties(AChar, AFontName));
    command.UpdateUIState(*state);
    if (state->Enabled()) command.ForceExecute(*state);
  }
  void InsertText(const String& AText) {
    auto command = Control->CreateCommand(Id::InsertText);
    ASSERT_NE(command, nullptr);
    auto* text = dynamic_cast<IdxTextCommand*>(command.get());
    ASSERT_NE(text, nullptr);
    text->SetText(AText);
    command->Execute();
  }

  // The rows of the control's pages, laid out to the end, against a layout made from scratch of
  // the same text (by default their boxes and where they stand). The worker is held while both
  // are read.
  ::testing::AssertionResult LayoutOfAFreshOne(const TdxLayoutDumpDetails& ADetails = {D::Boxes, D::RowBounds,
                                                                                       D::BoxBounds},
                                               std::initializer_list<std::string_view> AKinds = {"page",
                                                                                                 "row"}) {
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    TdxBackgroundFormatter& formatter = *Control->BackgroundFormatter();
    formatter.WaitForPrimaryLayoutComplete();
    formatter.BeginDocumentUpdate();
    platform::TryFinally(
        [&] {
          const std::string live =
              LayoutDumpExcerpt(DumpLayout(*Control->DocumentLayout(), ADetails), AKinds);
          const std::string fresh = LayoutDumpExcerpt(DumpLayout(FormatFresh()->Layout, ADetails), AKinds);
          result = SameLayoutDumps(live, fresh);
        },
        [&] { formatter.EndDocumentUpdate(); });
    return result;
  }

  enum TEdit {
    Letter,
    Space,
    Word,
    Symbol,
    SymbolOfTheCaretsFont,
    Delete,
    BackSpace,
    Enter,
    Bullets,
    Numbers,
    Cut,
    Copy,
    Paste,
    Undo,
    Redo
  };
  struct TEditCase {
    const char* Name;
    const char16_t* Inserted;  // by an insertion at a caret
  };
  static constexpr TEditCase Edits[] = {{"a letter", u"x"},
                                        {"a space", u" "},
                                        {"a word longer than a row", u"abcdefghijklmnopqrstuvwxy"},
                                        {"a symbol", u"\u03A9"},
                                        {"a symbol in the caret's font", u"\u00A7"},
                                        {"Delete", u""},
                                        {"Backspace", u""},
                                        {"Enter", u""},
                                        {"bullets", u""},
                                        {"numbering", u""},
                                        {"cut", u""},
                                        {"copy", u""},
                                        {"paste", u""},
                                        {"undo", u""},
                                        {"redo", u""}};
  void Apply(TEdit AEdit) {
    switch (AEdit) {
      case Letter:
      case Space:
      case Word:
        InsertText(Edits[AEdit].Inserted);
        break;
      case Symbol:
        InsertSymbol(u'\u03A9', u"Liberation Serif");
        break;
      case SymbolOfTheCaretsFont:
        InsertSymbol(u'\u00A7', String());
        break;
      case Delete:
        Run(Id::Delete);
        break;
      case BackSpace:
        Run(Id::BackSpaceKey);
        break;
      case Enter:
        Run(Id::EnterKey);
        break;
      case Bullets:
        Run(Id::ToggleBulletedListItem);
        break;
      case Numbers:
        Run(Id::ToggleNumberingListItem);
        break;
      case Cut:
        Run(Id::CutSelection);
        break;
      case Copy:
        Run(Id::CopySelection);
        break;
      case Paste:
        Run(Id::PasteSelection);
        break;
      case Undo:
        Run(Id::Undo);
        break;
      case Redo:
        Run(Id::Redo);
        break;
    }
  }

  platform::MemoryClipboard Clipboard;
  bool Shown = false;
  TdxRichEditControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxPrintLayoutViewDouble View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

}  // namespace

// Keys, symbols, deletions, lists, cut and paste, undo and redo at random places of paragraphs of a
// few rows and of a paragraph that crosses pages: an insertion at the caret puts in what it says,
// and the layout the control keeps up, laid out to its end, is a fresh layout's.
TEST_F(TdxLayoutAfterCommandsTest, RandomCommandsLeaveTheLayoutOfAFreshOne) {
  ForEachRandomSeed(RandomSeedRange(1, 4), [&](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    Show(RepeatedWordParagraphs(3, 6) + u"\r" + RepeatedWordParagraphs(1, 180) + u"\r" +
         RepeatedWordParagraphs(2, 5));
    ASSERT_EQ(Main().Paragraphs()->Count(), 6);
    ASSERT_TRUE(LayoutOfAFreshOne());
    // Odd seeds paint after every command, as the window does between keys; even seeds leave the
    // worker to it, so that a command may find the layout under way.
    const bool paint = ASeed % 2 == 1;
    RunRandomSteps(60, [&](int32_t) {
      const int32_t end = Main().DocumentEndLogPosition();
      const int32_t at = pick(0, end);
      const int32_t selectionEnd = pick(0, 3) == 0 ? std::min(end, at + pick(1, 30)) : at;
      Selection().SetStart(at);
      Selection().SetEnd(selectionEnd);
      const TEdit edit = static_cast<TEdit>(pick(0, static_cast<int32_t>(std::size(Edits)) - 1));
      SCOPED_TRACE(std::string(Edits[edit].Name) + " at " + std::to_string(at) + "-" +
                   std::to_string(selectionEnd));
      const String before = Text();
      Apply(edit);
      // What an insertion at a caret puts in stands there, the rest of the text kept.
      const String inserted = Edits[edit].Inserted;
      if (!inserted.empty() && at == selectionEnd) {
        ASSERT_EQ(platform::ToUtf8(Text()),
                  platform::ToUtf8(before.substr(0, static_cast<size_t>(at)) + inserted +
                                   before.substr(static_cast<size_t>(at))));
      }
      if (paint || pick(0, 4) == 0) Paint();
      if (paint || pick(0, 4) == 0) {
        ASSERT_TRUE(LayoutOfAFreshOne());
      }
    });
    ASSERT_TRUE(LayoutOfAFreshOne());
  });
}

namespace {

// Pages 420 wide and 600 high: a section of one column with a footnote, then a section of two
// columns 200 wide that starts on the same page, with notes of its own and enough text for two
// pages.
class TdxLayoutAfterEditsInColumnsTest : public TdxLayoutAfterCommandsTest {
 protected:
  void FootNote(int32_t ALogPosition, const String& AText) {
    auto note = std::make_unique<TdxFootNote>(&Model);
    TdxPieceTable& text = *note->PieceTable();
    Model.UnsafeEditor()->InsertFirstParagraph(&text);
    const int32_t index = Model.FootNotes()->Add(std::move(note));
    text.InsertText(0, AText);
    text.InsertFootNoteRun(0, 0, -1);
    PlainParagraphs(text);
    Main().InsertFootNoteRun(Main().FindParagraphIndex(ALogPosition), ALogPosition, index);
  }
  // The pages, their areas (the notes' among them), columns and rows: where each stands and the
  // text each row shows, against a fresh layout's.
  ::testing::AssertionResult SameColumns() {
    return LayoutOfAFreshOne({D::AreaBounds, D::ColumnBounds, D::RowBounds, D::RowText},
                             {"page", "area", "column", "row"});
  }
  // Each seed starts from an empty document: the sections and notes of the seed before go too.
  void ShowColumnsAndNotes() {
    Model.ClearDocument();
    SetPage(420, 600);
    Main().InsertPlainText(0, RepeatedWordParagraphs(2, 8) + u"\r" + RepeatedWordParagraphs(24, 5));
    PlainParagraphs();
    const int32_t columnsStart = Paragraph(2)->LogPosition();
    Model.InsertSection(columnsStart);
    TdxSection& columns = *Model.GetSection(1);
    columns.GeneralSettings()->SetStartType(TdxRichEditSectionStartType::Continuous);
    columns.Columns()->SetColumnCount(2);
    columns.Columns()->SetSpace(20);
    FootNote(3, u" a note of the first section");
    FootNote(Paragraph(6)->LogPosition() + 2, u" a note of the columns, long enough for two rows");
    FootNote(Paragraph(20)->LogPosition() + 1, u" another note");
    PlainParagraphs();
    Model.History()->Clear();
    Control->SetActiveView(&View);
    Shown = true;
    Paint();
  }
};

}  // namespace

// Letters typed at the ends of rows, Enter, deletions, undo and redo in a section of two columns
// below a note on the page: the layout the control keeps up is a fresh layout's, the second
// column drawn beside the first and above the notes.
TEST_F(TdxLayoutAfterEditsInColumnsTest, EditsInColumnsWithNotesLeaveTheLayoutOfAFreshOne) {
  ForEachRandomSeed(RandomSeedRange(1, 4), [&](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    const auto pick = [&](int32_t ALow, int32_t AHigh) {
      return std::uniform_int_distribution<int32_t>(ALow, AHigh)(random);
    };
    ShowColumnsAndNotes();
    ASSERT_TRUE(SameColumns());
    const TEdit menu[] = {Letter, Letter, Word, Delete, BackSpace, Enter, Undo, Undo, Redo};
    RunRandomSteps(40, [&](int32_t) {
      const int32_t paragraph = pick(0, Main().Paragraphs()->Count() - 1);
      // Mostly at a paragraph's end, where a typed letter may push a row on.
      const int32_t at =
          pick(0, 2) > 0 ? Paragraph(paragraph)->EndLogPosition()
                         : pick(Paragraph(paragraph)->LogPosition(), Paragraph(paragraph)->EndLogPosition());
      Selection().SetStart(at);
      Selection().SetEnd(at);
      const TEdit edit = menu[pick(0, static_cast<int32_t>(std::size(menu)) - 1)];
      SCOPED_TRACE(std::string(Edits[edit].Name) + " at " + std::to_string(at));
      Apply(edit);
      Paint();
      ASSERT_TRUE(SameColumns());
    });
  });
}
