/*
 * Runs a long list of editing commands over one rich document under many selections and checks
 * that each edit is exactly one undo step that can be undone and redone. Cases come from three
 * lists: the registered command table, commands without an identifier, and table and ruler
 * commands with their arguments. A case holds a function that makes its command late, for the
 * fixture of the running test. Check then reloads the document for each selection, runs the
 * command and compares text dumps taken before, after, after undo and after redo. The command
 * registry and the clipboard are shared state, so the order of setting up and clearing them
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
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
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

// Two sections with a header, a list, a table, a field, a hyperlink, a bookmark, a picture, and
// three floating objects with words between them: a text box, a picture and a drawn rectangle.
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
    u" picture{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600"
    u"{\\sp{\\sn fillColor}{\\sv 16777215}}{\\shptxt boxed\\par}}}"
    u" between words{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright600\\shpbottom600"
    u"{\\sp{\\sn fillColor}{\\sv 16777215}}{\\sp{\\sn pib}{\\sv "
    u"{\\pict\\pngblip\\picw1\\pich1 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}}}}}"
    u" more words{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright600\\shpbottom400"
    u"{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}}} last words\\par"
    u"\\sect second section\\par}";

// Copies the characters as bytes, without a terminating zero.
platform::ClipboardBytes OfferedBytes(const std::string& AText) { return {AText.begin(), AText.end()}; }

// A selection by log positions; equal Start and End mean a caret.
struct TdxSelectionCase {
  const char* Name;
  int32_t Start;
  int32_t End;
  bool FloatingObject = false;  // the selection is a floating object, its handles shown
};

// Caret and selection placements: document start, inside a word, inside the bookmark, across
// paragraphs, in a table cell, on the picture, on each floating object, at the end, the whole
// document.
std::vector<TdxSelectionCase> SelectionCases(int32_t ADocumentEnd, int32_t ACellStart, int32_t APicture,
                                             const std::vector<int32_t>& AFloatingObjects) {
  // The fixed positions follow the opening words. "Intro" is 0 to 5, and the first paragraph is 25
  // characters and its mark, so 3 to 30 runs from inside "Intro" over the bookmark into "first
  // item". Changing the start of PreparedDocument means checking these numbers. An embedded
  // picture takes one position, hence APicture + 1.
  std::vector<TdxSelectionCase> result = {{"start", 0, 0},
                                          {"in a word", 2, 2},
                                          {"a word", 0, 5},
                                          {"across paragraphs", 3, 30},
                                          {"in a cell", ACellStart + 1, ACellStart + 1},
                                          {"the picture", APicture, APicture + 1},
                                          {"end", ADocumentEnd, ADocumentEnd},
                                          {"everything", 0, ADocumentEnd}};
  const char* const names[] = {"the floating text box", "the floating picture", "the floating rectangle"};
  // Names are matched to positions by order alone, so they have to follow the order of the shapes
  // in PreparedDocument. The loop ends with the shorter of the two lists.
  for (size_t i = 0; i < AFloatingObjects.size() && i < std::size(names); ++i)
    result.push_back({names[i], AFloatingObjects[i], AFloatingObjects[i] + 1, true});
  return result;
}

// The floating objects of the main text in order: what each is, a text box with its text.
std::vector<std::string> FloatingObjects(TdxDocumentModel& AModel) {
  std::vector<std::string> result;
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(*AModel.MainPieceTable())) {
    // The content type tells the objects apart, and what is neither a text box nor a picture
    // counts as a shape. The text of a box is added so that a box which survives with its text
    // lost is noticed as well.
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
      auto* text = static_cast<TdxSimplePieceTable*>(box->TextBox()->PieceTable());
      result.push_back("box " + platform::ToUtf8(text->GetPlainText(0, text->DocumentEndLogPosition())));
    } else if (dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()) != nullptr) {
      result.push_back("picture");
    } else {
      result.push_back("shape");
    }
  }
  return result;
}

// Whether every object of ABefore is still in AAfter, in its order (an insertion may add one).
bool KeepsEvery(const std::vector<std::string>& ABefore, const std::vector<std::string>& AAfter) {
  // Walks through AAfter once and looks for the objects in turn. With box, picture, shape before,
  // a result of box, picture, picture, shape passes, since the extra picture is skipped; picture,
  // box, shape fails, because no picture follows the box.
  auto next = AAfter.begin();
  for (const std::string& object : ABefore) {
    next = std::find(next, AAfter.end(), object);
    if (next == AAfter.end()) return false;
    // A matched object is used up, so two equal objects before need two afterwards.
    ++next;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& AObjects) {
  std::string result;
  for (const std::string& object : AObjects) result += "[" + object + "]";
  return result;
}

// The commands whose work is to remove what is selected, a selected floating object too.
bool Deletes(const std::string& AName) {
  // Two kinds of names are mixed here: identifiers from the command table and the descriptions
  // given in CommandsWithoutAnIdentifier. They are compared as exact text, so renaming such a case
  // has to be repeated here, or its removal of a floating object is reported as a failure.
  static const char* const deleting[] = {"Delete",
                                         "BackSpaceKey",
                                         "DeleteWord",
                                         "DeleteWordBack",
                                         "CutSelection",
                                         "delete core",
                                         "delete back core",
                                         "delete word core",
                                         "delete word back core",
                                         "delete back",
                                         "delete non-empty selection",
                                         "delete keeping the last paragraph"};
  return std::find(std::begin(deleting), std::end(deleting), AName) != std::end(deleting);
}

// A ruler's working copy of the first section, which the section commands change and write back;
// one column at least, so that the column commands have one to change.
TdxRulerSectionProperties RulerCopyOfFirstSection(TdxDocumentModel& AModel) {
  TdxRulerSectionProperties result = RulerCopyOfSection(*AModel.Sections()->First());
  result.ColumnCount = std::max(1, result.ColumnCount);
  return result;
}

// Holds what a command needs to run and the check itself. Some members are public because the
// functions that make the commands are not members of the fixture and receive it by reference.
class TdxUndoRedoOfEveryCommandTest : public TdxCommandsTest {
 public:
  IdxRichEditControl* Target() { return &Window; }
  TdxDocumentModel& Document() const { return Model(); }
  TdxInnerRichEditControl& Inner() const { return *Control; }
  // A ruler's working copy of the first section, kept until the test ends (the command refers to
  // it).
  TdxRulerSectionProperties* KeepRulerCopy() {
    // Each copy is allocated on its own, so the pointers already handed to commands stay valid
    // when the vector grows.
    RulerCopies.push_back(std::make_unique<TdxRulerSectionProperties>(RulerCopyOfFirstSection(Model())));
    return RulerCopies.back().get();
  }

 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    // The formats keep a plain pointer to a member of this fixture. It is set after the base
    // set-up and taken back in TearDown, before the member is destroyed.
    TdxDataObjectFormats::SetClipboard(&Clipboard);
  }
  void TearDown() override {
    // Without this the pointer would outlive the fixture and the next user of the clipboard would
    // reach a destroyed object.
    TdxDataObjectFormats::SetClipboard(nullptr);
    TdxCommandsTest::TearDown();
  }

  void Prepare(const TdxSelectionCase& ACase) {
    // Insert > Table's dialog answers as a user who confirms a 2 x 2 table.
    Window.InsertTableAnswer = TdxCreateTableParameters(2, 2);
    // The order counts: loading replaces the document, clearing drops whatever the load recorded,
    // and the selection is set last, on the new document. Starting afresh keeps one selection's
    // edit from changing the positions of the next.
    Control->SetRtfText(PreparedDocument);
    Model().History()->Clear();
    Select(ACase.Start, ACase.End);
    // Offered again for each selection, because a cut or copy command may have replaced the
    // contents. Three formats are offered so that the paste commands for plain text, RTF and HTML
    // each find their own.
    Clipboard.Open();
    Clipboard.SetText(u"pasted");
    Clipboard.SetData("text/rtf", OfferedBytes("{\\rtf1 rtf\\par}"));
    Clipboard.SetData("text/html", OfferedBytes("<p>html <b>bold</b></p>"));
    Clipboard.Close();
  }

  // Runs one command made by AMake under every selection and compares the documents.
  void Check(const std::string& AName, const std::function<std::unique_ptr<TdxCommand>()>& AMake) {
    // This load serves to find the positions. Prepare loads the same text again, so they hold for
    // every selection below.
    Control->SetRtfText(PreparedDocument);
    const int32_t end = Body().DocumentEndLogPosition();
    int32_t cell = 0, picture = 0;
    for (int32_t i = 0; i < Body().Paragraphs()->Count(); ++i) {
      // Three characters from the start of each paragraph are enough to recognise the first table
      // cell, whose text is "one". If it is not found, cell stays 0 and the check below stops the
      // test.
      const String text = Body().GetPlainText(Body().Paragraphs()->GetItem(i)->LogPosition(), 3);
      if (text == u"one") cell = Body().Paragraphs()->GetItem(i)->LogPosition();
    }
    const String all = Body().GetPlainText(0, end);
    // The picture stands directly before the words " picture", so its position is one less than
    // theirs. A failed search is meant to end below 0 and to be caught by the check that follows.
    picture = static_cast<int32_t>(all.find(u" picture")) - 1;
    ASSERT_GT(cell, 0) << "the prepared document has its table";
    ASSERT_GE(picture, 0) << "the prepared document has its picture";
    // Floating objects are anchored in runs of the main text; the start of such a run is the
    // position that selects the object.
    std::vector<int32_t> floating;
    for (int32_t i = 0; i < Body().Runs()->Count(); ++i)
      if (dynamic_cast<TdxFloatingObjectAnchorRun*>(Body().Runs()->GetItem(i)) != nullptr)
        floating.push_back(TdxDocumentModelPosition::FromRunStart(&Body(), i).LogPosition());
    // Taken once from the untouched document, as the list that insertions are compared with later.
    const std::vector<std::string> objects = FloatingObjects(Model());
    ASSERT_EQ(Joined(objects), "[box boxed][picture][shape]")
        << "the prepared document has its floating objects";
    for (const TdxSelectionCase& selection : SelectionCases(end, cell, picture, floating)) {
      SCOPED_TRACE(AName + " with " + selection.Name);
      Prepare(selection);
      if (selection.FloatingObject) {
        // If the selection had not become a floating one, the case would quietly test an ordinary
        // one-character selection instead.
        ASSERT_TRUE(Selection().IsFloatingObjectSelected());
      }
      const std::string before = CanonicalDocumentDump(*Control);
      // Made anew for each selection and after Prepare, so the command and its arguments belong to
      // the document just loaded.
      std::unique_ptr<TdxCommand> command = AMake();
      ASSERT_NE(command, nullptr);
      // Commands that take text get some here. This comes after the maker, so for a command with
      // this interface it replaces a text the maker has set.
      if (auto* text = dynamic_cast<IdxTextCommand*>(command.get())) text->SetText(u"typed");
      // Being disabled for a selection is a valid answer, not a failure, so the next selection is
      // tried. A command disabled everywhere passes without having run.
      if (!command->CanExecute()) continue;
      try {
        command->Execute();
      } catch (const std::exception&) {
        // A refusal (a command that cannot apply here) must leave the document as it was.
        EXPECT_EQ(CanonicalDocumentDump(*Control), before);
        // Nothing was done, so there is no undo to check.
        continue;
      }
      const std::string after = CanonicalDocumentDump(*Control);
      // Only a command that deletes what is selected takes a selected floating object away; any
      // other (an insertion above all) leaves it where it was.
      if (selection.FloatingObject && !Deletes(AName)) {
        EXPECT_TRUE(KeepsEvery(objects, FloatingObjects(Model()))) << Joined(FloatingObjects(Model()));
      }
      TdxDocumentHistory& history = *Model().History();
      // No undo step is fine as long as the document is the same. Together with the check after it
      // this ties the two facts to each other: a change exactly when there is a step.
      if (!history.CanUndo()) {
        EXPECT_EQ(after, before) << "an edit without an undo step";
        continue;
      }
      EXPECT_NE(after, before) << "an undo step for an edit of nothing";
      // The index counts from 0, so a second step would show as 1.
      EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
      // A single Undo and a single Redo have to lead to the two dumps exactly; comparing whole
      // dumps also catches side effects away from the selection.
      history.Undo();
      EXPECT_EQ(CanonicalDocumentDump(*Control), before);
      history.Redo();
      EXPECT_EQ(CanonicalDocumentDump(*Control), after);
    }
  }

  // A clipboard in memory, so the tests neither read nor overwrite the one of the desktop.
  platform::MemoryClipboard Clipboard;
  // Released with the fixture, after the commands made in Check are gone.
  std::vector<std::unique_ptr<TdxRulerSectionProperties>> RulerCopies;
};

// Names the table commands the check does not fit. Undo, Redo and ClearUndo, for instance, act on
// the very history that Check examines. An identifier listed here is left out both of the
// instances and of the comparison at the end of the file.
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
    case Id::ShowAllFieldCodes:
    case Id::ShowAllFieldResults:
    case Id::ToggleFieldCodes:
      return true;
    default:
      return false;
  }
}

// One command of the check: a name for the test's name and how to make the command over the
// fixture's control.
struct TdxUndoRedoCase {
  std::string Name;
  std::function<std::unique_ptr<TdxCommand>(TdxUndoRedoOfEveryCommandTest&)> Make;
};

// Found by GoogleTest through the namespace of the type. Without it a failure would show the raw
// bytes of the case.
void PrintTo(const TdxUndoRedoCase& ACase, std::ostream* AStream) { *AStream << ACase.Name; }

// Test names may hold letters and digits but no spaces or hyphens. Names have to stay distinct
// after this conversion within one instantiated list, since GoogleTest refuses duplicates.
std::string CaseName(const ::testing::TestParamInfo<TdxUndoRedoCase>& AInfo) {
  // "delete word core" is named DeleteWordCore.
  std::string result;
  bool wordStart = true;
  for (const char c : AInfo.param.Name) {
    // std::isalnum and std::toupper are undefined for negative values, which a plain char can
    // have.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    // Just the first letter of a word is raised and the rest stays as written: "paste RTF" becomes
    // PasteRTF and "delete non-empty selection" becomes DeleteNonEmptySelection.
    result += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return result;
}

// Turns the list of identifiers into their names. The entries are used by index as if entry n were
// the name of identifier n, so the list has to run from 0 upwards in order and without gaps; the
// values themselves are not looked at.
const char* const CommandIdNames[] = {
#define OFFICE_COMMAND_ID(AName, AValue) #AName,
#include "richedit/model/document/RichEditCommandIds.def"
#undef OFFICE_COMMAND_ID
};

// The identifiers of the command table a registration gives, one instance each, so that the test
// shards share them out.
std::vector<TdxRichEditCommandId> TableCommandIds() {
  // Works without a fixture: it empties the shared registry, registers the commands, reads the
  // table and empties the registry again. Anyone calling it while a control is in use has to
  // register the commands again afterwards.
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();
  std::vector<TdxRichEditCommandId> result;
  // Entries without a Create function have nothing to run, and an identifier registered twice is
  // taken once, as two cases with the same name would be refused.
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Base))
    if (!Exempt(commandClass.Id) && commandClass.Create &&
        std::find(result.begin(), result.end(), commandClass.Id) == result.end())
      result.push_back(commandClass.Id);
  TdxControlCommandRegistry::Clear();
  return result;
}

std::vector<TdxUndoRedoCase> TableCommands() {
  std::vector<TdxUndoRedoCase> result;
  for (const TdxRichEditCommandId id : TableCommandIds())
    result.push_back({CommandIdNames[static_cast<size_t>(id)],
                      [id](TdxUndoRedoOfEveryCommandTest& ATest) -> std::unique_ptr<TdxCommand> {
                        // The identifier is captured by value, because the loop is long over when
                        // the command is made.
                        return ATest.Inner().CreateCommand(id);
                      }});
  return result;
}

template <typename TCommand>
std::unique_ptr<TdxCommand> FromClipboard(std::unique_ptr<TCommand> ACommand) {
  // Gives a paste command the clipboard as its source before it is used. The parameter is owned
  // here and moves into the returned pointer to the base type.
  ACommand->SetPasteSource(std::make_shared<TdxClipboardPasteSource>());
  return ACommand;
}

template <typename TCommand>
TdxUndoRedoCase Plain(const std::string& AName) {
  // For commands that need nothing but the control. Others get a function of their own in the
  // lists below, which sets their arguments first.
  return {AName, [](TdxUndoRedoOfEveryCommandTest& ATest) -> std::unique_ptr<TdxCommand> {
            return std::make_unique<TCommand>(ATest.Target());
          }};
}

std::vector<TdxUndoRedoCase> CommandsWithoutAnIdentifier() {
  using T = TdxUndoRedoOfEveryCommandTest;
  // These commands are built directly, as no identifier leads to them. The descriptions become
  // test names, and Deletes compares some of them as text.
  return {
      Plain<TdxDeleteCoreCommand>("delete core"),
      Plain<TdxDeleteBackCoreCommand>("delete back core"),
      Plain<TdxDeleteWordCoreCommand>("delete word core"),
      Plain<TdxDeleteWordBackCoreCommand>("delete word back core"),
      Plain<TdxDeleteBackCommand>("delete back"),
      Plain<TdxDeleteNonEmptySelectionCommand>("delete non-empty selection"),
      Plain<TdxDeleteSelectionKeepLastParagraphCommand>("delete keeping the last paragraph"),
      {"paste RTF",
       [](T& ATest) { return FromClipboard(std::make_unique<TdxPasteRtfTextCommand>(ATest.Target())); }},
      {"paste plain text",
       [](T& ATest) { return FromClipboard(std::make_unique<TdxPastePlainTextCommand>(ATest.Target())); }},
      {"paste HTML",
       [](T& ATest) { return FromClipboard(std::make_unique<TdxPasteHtmlTextCommand>(ATest.Target())); }},
      Plain<TdxOpenHyperlinkAtCaretPositionCommand>("open hyperlink at the caret"),
      Plain<TdxInsertSymbolCommand>("insert symbol"),
      Plain<TdxIncrementParagraphLeftIndentCommand>("left indent up"),
      Plain<TdxDecrementParagraphLeftIndentCommand>("left indent down"),
      Plain<TdxIncrementParagraphFirstLineIndentCommand>("first line up"),
      Plain<TdxDecrementParagraphFirstLineIndentCommand>("first line down"),
      Plain<TdxIncrementParagraphIndentCommand>("paragraph indent up"),
      Plain<TdxDecrementParagraphIndentCommand>("paragraph indent down"),
      {"exact left indent",
       [](T& ATest) { return std::make_unique<TdxChangeParagraphLeftIndentCommand>(ATest.Target(), 360); }},
      {"exact right indent",
       [](T& ATest) { return std::make_unique<TdxChangeParagraphRightIndentCommand>(ATest.Target(), 360); }},
      {"exact first line",
       [](T& ATest) {
         // A negative first line indent is tried here, where the two exact indents above use a
         // positive value.
         return std::make_unique<TdxChangeParagraphFirstLineIndentCommand>(ATest.Target(), -360);
       }},
      Plain<TdxInsertBulletListCommand>("insert bullets"),
      Plain<TdxInsertSimpleListCommand>("insert numbering"),
      Plain<TdxInsertMultiLevelListCommand>("insert multilevel"),
      Plain<TdxDeleteNumerationFromParagraphCommand>("delete numeration"),
      Plain<TdxIncrementNumerationParagraphIndentCommand>("list indent up"),
      Plain<TdxDecrementNumerationParagraphIndentCommand>("list indent down"),
      {"create hyperlink",
       [](T& ATest) {
         TdxHyperlinkInfo info;
         info.SetNavigateUri(u"https://example.org/made");
         return std::make_unique<TdxCreateHyperlinkCommand>(ATest.Target(), 4, 1, info);
       }},
      {"insert hyperlink",
       [](T& ATest) {
         auto command = std::make_unique<TdxInsertHyperlinkCommand>(ATest.Target());
         TdxHyperlinkInfo info;
         // "mark" is the bookmark in PreparedDocument, so the link has a target inside the
         // document.
         info.SetAnchor(u"mark");
         command->SetHyperlinkInfo(info);
         command->SetText(u"shown");
         return command;
       }},
      {"create bookmark",
       [](T& ATest) { return std::make_unique<TdxCreateBookmarkCommand>(ATest.Target(), u"added"); }},
      {"ruler tab stop added",
       [](T& ATest) {
         return std::make_unique<TdxInsertTabToParagraphCommand>(ATest.Target(), TdxTabInfo(1440));
       }},
      {"ruler tab stop removed",
       [](T& ATest) {
         // PreparedDocument sets no tab stops, so this asks for the removal of one that is not
         // there. Check accepts that if nothing changes and no undo step is left.
         return std::make_unique<TdxDeleteTabAtParagraphCommand>(ATest.Target(), TdxTabInfo(1440));
       }},
      Plain<TdxIncrementIndentByTheTabCommand>("indent by the tab up"),
      Plain<TdxDecrementIndentByTheTabCommand>("indent by the tab down"),
      {"list dialog",
       [](T& ATest) {
         // The dialog's choice: the prepared document's own list.
         TdxNumberingListCollection* lists = ATest.Document().NumberingLists();
         // Looked up when the command is made, after Prepare has loaded the document, so the list
         // belongs to the current document. With no lists a null pointer is passed instead of
         // reading item 0.
         TdxAbstractNumberingList* list =
             lists->Count() > 0 ? lists->GetItem(0)->AbstractNumberingList() : nullptr;
         return std::make_unique<TdxInsertListFormCommand>(ATest.Target(), TdxInsertListMode::KeepLevelIndex,
                                                           0, list);
       }},
  };
}

// A drag in the ruler by AOffset on column 0, which the height commands are given too.
TdxUndoRedoCase SectionDrag(const std::string& AName, TdxControlCommandRole ARole, int32_t AOffset) {
  return {AName, [ARole, AOffset](TdxUndoRedoOfEveryCommandTest& ATest) -> std::unique_ptr<TdxCommand> {
            // A new copy per command, since a command may change the one it was given and the
            // document is reloaded for each selection.
            TdxRulerSectionProperties* copy = ATest.KeepRulerCopy();
            auto command = TdxControlCommandRegistry::CreateRoleCommand(ARole, ATest.Target());
            // The cast gives null both for a missing command and for one without the interface. A
            // missing one is then returned as null and reported by Check.
            if (auto* ruler = dynamic_cast<IdxRulerSectionCommand*>(command.get()))
              ruler->SetArguments(AOffset, 0, copy);
            return command;
          }};
}

TdxUndoRedoCase TableDrag(const std::string& AName, TdxControlCommandRole ARole, int32_t AIndex,
                          int32_t AValue) {
  // Like SectionDrag, but the command finds its table through the selection and needs no working
  // copy. For the row height AIndex is a row and AValue its height.
  return {AName,
          [ARole, AIndex, AValue](TdxUndoRedoOfEveryCommandTest& ATest) -> std::unique_ptr<TdxCommand> {
            auto command = TdxControlCommandRegistry::CreateRoleCommand(ARole, ATest.Target());
            if (auto* ruler = dynamic_cast<IdxRulerTableCommand*>(command.get()))
              ruler->SetTableArguments(AIndex, AValue);
            return command;
          }};
}

std::vector<TdxUndoRedoCase> TableAndRulerCommands() {
  using T = TdxUndoRedoOfEveryCommandTest;
  using Role = TdxControlCommandRole;
  return {
      {"insert table core",
       [](T& ATest) {
         // Rows and columns have to be set before the command runs; no dialog supplies them here.
         auto command = std::make_unique<TdxInsertTableCoreCommand>(ATest.Target());
         command->SetRowCount(2);
         command->SetColumnCount(2);
         return command;
       }},
      Plain<TdxInsertTableCellsWithShiftToTheHorizontallyCommand>("insert cells shifting right"),
      Plain<TdxInsertTableCellsWithShiftToTheVerticallyCommand>("insert cells shifting down"),
      Plain<TdxDeleteTableCellsWithShiftToTheHorizontallyCommand>("delete cells shifting left"),
      Plain<TdxDeleteTableCellsWithShiftToTheVerticallyCommand>("delete cells shifting up"),
      Plain<TdxDeleteTableCoreCommand>("delete table core"),
      {"split cells",
       [](T& ATest) {
         auto command = std::make_unique<TdxSplitTableCellsCommand>(ATest.Target());
         command->SetCellsParameters(TdxSplitTableCellsParameters(2, 1, false, 1));
         return command;
       }},
      TableDrag("row height", Role::ChangeTableRowHeight, 0, 600),
      TableDrag("table indent", Role::ChangeTableIndent, 0, 360),
      // Without a layout to read the border from it changes nothing (the drag tests move borders).
      TableDrag("column border", Role::ChangeTableVirtualColumnRight, 1, 500),
      SectionDrag("column width", Role::ChangeColumnWidth, 100),
      SectionDrag("column left edge", Role::ChangeColumnSizeByLeft, 100),
      SectionDrag("top margin", Role::ChangeSectionHeightByTop, 100),
      SectionDrag("bottom margin", Role::ChangeSectionHeightByBottom, 100),
      SectionDrag("equal columns by left", Role::ChangeWidthEqualWidthColumnsByLeft, 100),
      SectionDrag("equal columns by right", Role::ChangeWidthEqualWidthColumnsByRight, 100),
  };
}

// Each command is an instance of its own, so that the shards of the test binary share them out.
class TdxUndoRedoOfEachCommandTest : public TdxUndoRedoOfEveryCommandTest,
                                     public ::testing::WithParamInterface<TdxUndoRedoCase> {};

// The lambda calls the maker with this fixture, so commands are made for the control and document
// that Check has just prepared.
TEST_P(TdxUndoRedoOfEachCommandTest, UndoesToTheDocumentBeforeAndRedoesToTheOneAfter) {
  Check(GetParam().Name, [this] { return GetParam().Make(*this); });
}

// The three lists are separate instantiations with a prefix of their own, so they can be filtered
// apart and a name has to be unique only within its list.
INSTANTIATE_TEST_SUITE_P(TheCommandTable, TdxUndoRedoOfEachCommandTest, ::testing::ValuesIn(TableCommands()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(WithoutAnIdentifier, TdxUndoRedoOfEachCommandTest,
                         ::testing::ValuesIn(CommandsWithoutAnIdentifier()), CaseName);
INSTANTIATE_TEST_SUITE_P(TablesAndRulers, TdxUndoRedoOfEachCommandTest,
                         ::testing::ValuesIn(TableAndRulerCommands()), CaseName);

// The instances are made before any fixture registers the commands: they must still name every
// command of the table a control has.
TEST_F(TdxUndoRedoOfEveryCommandTest, TheInstancesNameEveryCommandOfTheControlsTable) {
  std::vector<TdxRichEditCommandId> expected;
  for (int32_t value = 0; value < static_cast<int32_t>(std::size(CommandIdNames)); ++value) {
    const auto id = static_cast<TdxRichEditCommandId>(value);
    // CreateCommand gives null for an identifier without a command in the table. This has to run
    // before TableCommandIds, which empties the registry that the control draws on.
    if (!Exempt(id) && Control->CreateCommand(id)) expected.push_back(id);
  }
  std::vector<TdxRichEditCommandId> instances = TableCommandIds();
  RegisterRichEditCommands();  // TableCommandIds leaves the registry empty
  // The instances come in the order of registration, while expected was filled with rising values;
  // sorting makes the two comparable.
  std::sort(instances.begin(), instances.end());
  EXPECT_EQ(instances, expected);
}

}  // namespace
