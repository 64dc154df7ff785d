#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "richedit/commands/BookmarkCommands.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/commands/DeleteCommands.h"
#include "richedit/commands/HyperlinkCommands.h"
#include "richedit/commands/IndentCommands.h"
#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/ListCommands.h"
#include "richedit/commands/ParagraphFormattingCommands.h"
#include "richedit/commands/TableEditingCommands.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/commands/TableResizeCommands.h"
#include "richedit/commands/tests/CommandTestSupport.h"
#include "richedit/commands/tests/DocumentDump.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DocumentHistory.h"

namespace {

using Id = TdxRichEditCommandId;

// Two sections with a header, a list, a table, a field, a hyperlink, a bookmark, a picture and a
// text box.
const char16_t* const PreparedDocument =
    u"{\\rtf1{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    u"{\\levelnumbers\\'01;}}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
    u"{\\header head\\par}"
    u"Intro {\\b bold} text{\\*\\bkmkstart mark}marked{\\*\\bkmkend mark} end\\par"
    u"\\pard\\ls1 first item\\par\\pard\\ls1 second item\\par\\pard "
    u"\\trowd\\cellx2000\\cellx4000\\intbl one\\cell two\\cell\\row "
    u"\\pard {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} and "
    u"{\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt link}}\\par"
    u"{\\pict\\pngblip\\picw1\\pich1 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}"
    u" picture{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt boxed\\par}}}\\par"
    u"\\sect second section\\par}";

platform::ClipboardBytes OfferedBytes(const std::string& AText) { return {AText.begin(), AText.end()}; }

struct TdxSelectionCase {
  const char* Name;
  int32_t Start;
  int32_t End;
};

// Caret and selection placements: document start, inside a word, inside the bookmark, across
// paragraphs, in a table cell, on the picture, at the end, the whole document.
std::vector<TdxSelectionCase> SelectionCases(int32_t ADocumentEnd, int32_t ACellStart, int32_t APicture) {
  return {{"start", 0, 0},
          {"in a word", 2, 2},
          {"a word", 0, 5},
          {"across paragraphs", 3, 30},
          {"in a cell", ACellStart + 1, ACellStart + 1},
          {"the picture", APicture, APicture + 1},
          {"end", ADocumentEnd, ADocumentEnd},
          {"everything", 0, ADocumentEnd}};
}

class TdxUndoRedoOfEveryCommandTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    TdxDataObjectFormats::SetClipboard(&Clipboard);
  }
  void TearDown() override {
    TdxDataObjectFormats::SetClipboard(nullptr);
    TdxCommandsTest::TearDown();
  }

  void Prepare(const TdxSelectionCase& ACase) {
    Control->SetRtfText(PreparedDocument);
    Model().History()->Clear();
    Select(ACase.Start, ACase.End);
    Clipboard.Open();
    Clipboard.SetText(u"pasted");
    Clipboard.SetData("text/rtf", OfferedBytes("{\\rtf1 rtf\\par}"));
    Clipboard.SetData("text/html", OfferedBytes("<p>html <b>bold</b></p>"));
    Clipboard.Close();
  }

  // Runs one command made by AMake under every selection and compares the documents.
  void Check(const std::string& AName, const std::function<std::unique_ptr<TdxCommand>()>& AMake) {
    Control->SetRtfText(PreparedDocument);
    const int32_t end = Body().DocumentEndLogPosition();
    int32_t cell = 0, picture = 0;
    for (int32_t i = 0; i < Body().Paragraphs()->Count(); ++i) {
      const String text = Body().GetPlainText(Body().Paragraphs()->GetItem(i)->LogPosition(), 3);
      if (text == u"one") cell = Body().Paragraphs()->GetItem(i)->LogPosition();
    }
    const String all = Body().GetPlainText(0, end);
    picture = static_cast<int32_t>(all.find(u" picture")) - 1;
    ASSERT_GT(cell, 0) << "the prepared document has its table";
    ASSERT_GE(picture, 0) << "the prepared document has its picture";
    for (const TdxSelectionCase& selection : SelectionCases(end, cell, picture)) {
      SCOPED_TRACE(AName + " with " + selection.Name);
      Prepare(selection);
      const std::string before = CanonicalDocumentDump(*Control);
      std::unique_ptr<TdxCommand> command = AMake();
      ASSERT_NE(command, nullptr);
      if (auto* text = dynamic_cast<IdxTextCommand*>(command.get())) text->SetText(u"typed");
      if (!command->CanExecute()) continue;
      try {
        command->Execute();
      } catch (const std::exception&) {
        // A refusal (a command that cannot apply here) must leave the document as it was.
        EXPECT_EQ(CanonicalDocumentDump(*Control), before);
        continue;
      }
      const std::string after = CanonicalDocumentDump(*Control);
      TdxDocumentHistory& history = *Model().History();
      if (!history.CanUndo()) {
        EXPECT_EQ(after, before) << "an edit without an undo step";
        continue;
      }
      EXPECT_NE(after, before) << "an undo step for an edit of nothing";
      EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
      history.Undo();
      EXPECT_EQ(CanonicalDocumentDump(*Control), before);
      history.Redo();
      EXPECT_EQ(CanonicalDocumentDump(*Control), after);
    }
  }

  platform::MemoryClipboard Clipboard;
};

bool Exempt(TdxRichEditCommandId AId) {
  switch (AId) {
    case Id::FileNew:
    case Id::FileOpen:
    case Id::FileSave:
    case Id::FileSaveAs:
    case Id::Undo:
    case Id::Redo:
    case Id::ClearUndo:
    // They switch how fields show (code or result), which the document dump does not hold; their
    // undo and redo are checked on the field itself (FieldAndTocCommandsTest).
    case Id::ToggleFieldCodes:
    case Id::ShowAllFieldCodes:
    case Id::ShowAllFieldResults:
      return true;
    default:
      return false;
  }
}

TEST_F(TdxUndoRedoOfEveryCommandTest, EveryCommandOfTheTableUndoesToTheDocumentBeforeAndRedoesToTheOneAfter) {
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Base)) {
    if (Exempt(commandClass.Id) || !commandClass.Create) continue;
    Check(platform::ToUtf8(commandClass.GetMenuCaption ? commandClass.GetMenuCaption() : String()) + " #" +
              std::to_string(static_cast<int>(commandClass.Id)),
          [&] { return Control->CreateCommand(commandClass.Id); });
  }
}

template <typename TCommand>
std::unique_ptr<TdxCommand> FromClipboard(std::unique_ptr<TCommand> ACommand) {
  ACommand->SetPasteSource(std::make_shared<TdxClipboardPasteSource>());
  return ACommand;
}

TEST_F(TdxUndoRedoOfEveryCommandTest, TheCommandsWithoutAnIdentifierToo) {
  IdxRichEditControl* window = &Window;
  const std::vector<std::pair<std::string, std::function<std::unique_ptr<TdxCommand>()>>> classes = {
      {"delete core", [=] { return std::make_unique<TdxDeleteCoreCommand>(window); }},
      {"delete back core", [=] { return std::make_unique<TdxDeleteBackCoreCommand>(window); }},
      {"delete word core", [=] { return std::make_unique<TdxDeleteWordCoreCommand>(window); }},
      {"delete word back core", [=] { return std::make_unique<TdxDeleteWordBackCoreCommand>(window); }},
      {"delete back", [=] { return std::make_unique<TdxDeleteBackCommand>(window); }},
      {"delete non-empty selection",
       [=] { return std::make_unique<TdxDeleteNonEmptySelectionCommand>(window); }},
      {"delete keeping the last paragraph",
       [=] { return std::make_unique<TdxDeleteSelectionKeepLastParagraphCommand>(window); }},
      {"paste RTF", [=] { return FromClipboard(std::make_unique<TdxPasteRtfTextCommand>(window)); }},
      {"paste plain text", [=] { return FromClipboard(std::make_unique<TdxPastePlainTextCommand>(window)); }},
      {"paste HTML", [=] { return FromClipboard(std::make_unique<TdxPasteHtmlTextCommand>(window)); }},
      {"open hyperlink at the caret",
       [=] { return std::make_unique<TdxOpenHyperlinkAtCaretPositionCommand>(window); }},
      {"left indent up", [=] { return std::make_unique<TdxIncrementParagraphLeftIndentCommand>(window); }},
      {"left indent down", [=] { return std::make_unique<TdxDecrementParagraphLeftIndentCommand>(window); }},
      {"first line up",
       [=] { return std::make_unique<TdxIncrementParagraphFirstLineIndentCommand>(window); }},
      {"first line down",
       [=] { return std::make_unique<TdxDecrementParagraphFirstLineIndentCommand>(window); }},
      {"paragraph indent up", [=] { return std::make_unique<TdxIncrementParagraphIndentCommand>(window); }},
      {"paragraph indent down", [=] { return std::make_unique<TdxDecrementParagraphIndentCommand>(window); }},
      {"exact left indent",
       [=] { return std::make_unique<TdxChangeParagraphLeftIndentCommand>(window, 360); }},
      {"exact right indent",
       [=] { return std::make_unique<TdxChangeParagraphRightIndentCommand>(window, 360); }},
      {"exact first line",
       [=] { return std::make_unique<TdxChangeParagraphFirstLineIndentCommand>(window, -360); }},
      {"insert bullets", [=] { return std::make_unique<TdxInsertBulletListCommand>(window); }},
      {"insert numbering", [=] { return std::make_unique<TdxInsertSimpleListCommand>(window); }},
      {"insert multilevel", [=] { return std::make_unique<TdxInsertMultiLevelListCommand>(window); }},
      {"delete numeration",
       [=] { return std::make_unique<TdxDeleteNumerationFromParagraphCommand>(window); }},
      {"list indent up",
       [=] { return std::make_unique<TdxIncrementNumerationParagraphIndentCommand>(window); }},
      {"list indent down",
       [=] { return std::make_unique<TdxDecrementNumerationParagraphIndentCommand>(window); }},
      {"create hyperlink",
       [=] {
         TdxHyperlinkInfo info;
         info.SetNavigateUri(u"https://example.org/made");
         return std::make_unique<TdxCreateHyperlinkCommand>(window, 4, 1, info);
       }},
      {"insert hyperlink",
       [=] {
         auto command = std::make_unique<TdxInsertHyperlinkCommand>(window);
         TdxHyperlinkInfo info;
         info.SetAnchor(u"mark");
         command->SetHyperlinkInfo(info);
         command->SetText(u"shown");
         return command;
       }},
      {"create bookmark", [=] { return std::make_unique<TdxCreateBookmarkCommand>(window, u"added"); }},
      {"indent by the tab up", [=] { return std::make_unique<TdxIncrementIndentByTheTabCommand>(window); }},
      {"indent by the tab down", [=] { return std::make_unique<TdxDecrementIndentByTheTabCommand>(window); }},
      {"list dialog",
       [=, this] {
         // The dialog's choice: the prepared document's own list.
         TdxNumberingListCollection* lists = Control->DocumentModel()->NumberingLists();
         TdxAbstractNumberingList* list =
             lists->Count() > 0 ? lists->GetItem(0)->AbstractNumberingList() : nullptr;
         return std::make_unique<TdxInsertListFormCommand>(window, TdxInsertListMode::KeepLevelIndex, 0,
                                                           list);
       }},
  };
  for (const auto& [name, make] : classes) Check(name, make);
}

// A ruler's working copy of the first section, which the section commands change and write back.
TdxRulerSectionProperties RulerCopyOfFirstSection(TdxDocumentModel& AModel) {
  const TdxSectionProperties properties(AModel.Sections()->First());
  TdxRulerSectionProperties result;
  result.PageWidth = properties.PageWidth;
  result.PageHeight = properties.PageHeight;
  result.LeftMargin = properties.LeftMargin;
  result.RightMargin = properties.RightMargin;
  result.TopMargin = properties.TopMargin;
  result.BottomMargin = properties.BottomMargin;
  result.EqualWidthColumns = properties.EqualWidthColumns;
  result.ColumnCount = std::max(1, properties.ColumnCount);
  result.Space = properties.Space;
  return result;
}

TEST_F(TdxUndoRedoOfEveryCommandTest, TheTableAndRulerCommandsWithoutAnIdentifierToo) {
  IdxRichEditControl* window = &Window;
  std::vector<std::unique_ptr<TdxRulerSectionProperties>> copies;  // outlive the commands
  auto section = [&, window](TdxControlCommandRole ARole, int32_t AOffset) {
    return [&, window, ARole, AOffset]() -> std::unique_ptr<TdxCommand> {
      copies.push_back(std::make_unique<TdxRulerSectionProperties>(RulerCopyOfFirstSection(Model())));
      auto command = TdxControlCommandRegistry::CreateRoleCommand(ARole, window);
      if (auto* ruler = dynamic_cast<IdxRulerSectionCommand*>(command.get()))
        ruler->SetArguments(AOffset, 0, copies.back().get());
      return command;
    };
  };
  auto table = [window](TdxControlCommandRole ARole, int32_t AIndex, int32_t AValue) {
    return [window, ARole, AIndex, AValue]() -> std::unique_ptr<TdxCommand> {
      auto command = TdxControlCommandRegistry::CreateRoleCommand(ARole, window);
      if (auto* ruler = dynamic_cast<IdxRulerTableCommand*>(command.get()))
        ruler->SetTableArguments(AIndex, AValue);
      return command;
    };
  };
  const std::vector<std::pair<std::string, std::function<std::unique_ptr<TdxCommand>()>>> classes = {
      {"insert table core",
       [=] {
         auto command = std::make_unique<TdxInsertTableCoreCommand>(window);
         command->SetRowCount(2);
         command->SetColumnCount(2);
         return command;
       }},
      {"insert cells shifting right",
       [=] { return std::make_unique<TdxInsertTableCellsWithShiftToTheHorizontallyCommand>(window); }},
      {"insert cells shifting down",
       [=] { return std::make_unique<TdxInsertTableCellsWithShiftToTheVerticallyCommand>(window); }},
      {"delete cells shifting left",
       [=] { return std::make_unique<TdxDeleteTableCellsWithShiftToTheHorizontallyCommand>(window); }},
      {"delete cells shifting up",
       [=] { return std::make_unique<TdxDeleteTableCellsWithShiftToTheVerticallyCommand>(window); }},
      {"delete table core", [=] { return std::make_unique<TdxDeleteTableCoreCommand>(window); }},
      {"split cells",
       [=] {
         auto command = std::make_unique<TdxSplitTableCellsCommand>(window);
         command->SetCellsParameters(TdxSplitTableCellsParameters(2, 1, false, 1));
         return command;
       }},
      {"row height", table(TdxControlCommandRole::ChangeTableRowHeight, 0, 600)},
      {"table indent", table(TdxControlCommandRole::ChangeTableIndent, 0, 360)},
      {"column width", section(TdxControlCommandRole::ChangeColumnWidth, 100)},
      {"column left edge", section(TdxControlCommandRole::ChangeColumnSizeByLeft, 100)},
      {"top margin", section(TdxControlCommandRole::ChangeSectionHeightByTop, 100)},
      {"bottom margin", section(TdxControlCommandRole::ChangeSectionHeightByBottom, 100)},
      {"equal columns by left", section(TdxControlCommandRole::ChangeWidthEqualWidthColumnsByLeft, 100)},
      {"equal columns by right", section(TdxControlCommandRole::ChangeWidthEqualWidthColumnsByRight, 100)},
  };
  for (const auto& [name, make] : classes) Check(name, make);
}

}  // namespace
