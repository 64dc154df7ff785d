/*
 * Exercises the commands that open the font, paragraph, tabs and symbol dialogs, without a real
 * window. The fixture builds a control over a window double; a test loads text, sets the selection
 * and an edit function, then runs the command. The command hands its current values to the double,
 * which passes them through a form controller and back by callback, so the document is already
 * written when the run returns. Results are judged by comparing document dumps and the history
 * index around the run. The last tests need no fixture and check the dialogs' helper calculations
 * directly, mostly from tables of cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/FormatSettings.h"
#include "richedit/dialogs/FontFormController.h"
#include "richedit/dialogs/InsertSymbolController.h"
#include "richedit/dialogs/ParagraphFormController.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/TabsFormController.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TabFormattingInfoModifier.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// The control as the show-form commands see it: each dialog is a function that edits the
// controller as a user would; none is Cancel.
class TdxDialogWindowDouble : public TdxControlWindowDouble {
 public:
  void ShowFontForm(const TdxMergedCharacterProperties& AProperties,
                    std::function<void(const TdxMergedCharacterProperties&)> ACallback) override {
    // Counted before the Cancel check, so a cancelled dialog still counts as shown.
    ++Shows;
    ShownFont = std::make_unique<TdxMergedCharacterProperties>(AProperties);
    if (!EditFont) return;
    // The controller works on a copy, as the properties passed in are const. ApplyChanges writes
    // the edits into that copy, so it must run before the callback receives it.
    TdxMergedCharacterProperties result(AProperties);
    TdxFontFormController controller(result);
    EditFont(controller);
    controller.ApplyChanges();
    ACallback(result);
  }
  void ShowParagraphForm(const TdxMergedParagraphProperties& AProperties,
                         std::function<void(const TdxMergedParagraphProperties&)> ACallback) override {
    ++Shows;
    if (!EditParagraph) return;
    TdxMergedParagraphProperties result(AProperties);
    TdxParagraphFormController controller(result, true);
    EditParagraph(controller);
    controller.ApplyChanges();
    ACallback(result);
  }
  void ShowTabsForm(const TdxTabFormattingInfo& ATabs, int32_t ADefaultTabWidth,
                    std::function<void(const TdxTabFormattingInfo&, int32_t)> ACallback) override {
    ++Shows;
    // Recorded on entry, so it holds the stops the command passed in, not those left after the
    // edit.
    ShownTabCount = ATabs.Count();
    if (!EditTabs) return;
    TdxTabFormattingInfo tabs;
    tabs.CopyFrom(ATabs);
    int32_t width = ADefaultTabWidth;
    // Both arguments are locals that the controller writes back to: the stops belong to a
    // paragraph, the default width to the document, and the callback returns the two together.
    TdxTabsFormController controller(tabs, width);
    EditTabs(controller);
    controller.ApplyChanges();
    ACallback(tabs, width);
  }
  void ShowSymbolForm(const TdxSymbolProperties& ASymbol,
                      std::function<void(const TdxSymbolProperties&)> ACallback) override {
    ++Shows;
    ShownSymbol = ASymbol;
    if (!EditSymbol) return;
    // Unlike the other dialogs, the callback goes to the controller itself and ApplyChanges calls
    // it. Calling ACallback here as well would deliver the symbol twice.
    TdxRichEditInsertSymbolController controller(this, ASymbol, ACallback);
    EditSymbol(controller);
    controller.ApplyChanges();
  }

  int32_t Shows = 0;
  std::unique_ptr<TdxMergedCharacterProperties> ShownFont;
  // -1 means no tabs dialog has opened yet, which zero could not say, since a paragraph may have
  // no stops.
  int32_t ShownTabCount = -1;
  TdxSymbolProperties ShownSymbol;
  std::function<void(TdxFontFormController&)> EditFont;
  std::function<void(TdxParagraphFormController&)> EditParagraph;
  std::function<void(TdxTabsFormController&)> EditTabs;
  std::function<void(TdxRichEditInsertSymbolController&)> EditSymbol;
};

class TdxShowFormCommandsTest : public ::testing::Test {
 protected:
  // The command registry is static and outlives a test, so it is emptied before the commands are
  // registered. Window can take its pointers only once the control exists; they are plain
  // pointers, and the fixture keeps ownership of the control.
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    RegisterRichEditDialogCommands();
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner);
    Control->BeginInitialize();
    Control->EndInitialize();
    Window.Inner = Control.get();
    Window.Model = Control->DocumentModel();
    AddDocumentFormatServices(*Control->DocumentModel());
  }
  // Window lets go of its pointers before the control is destroyed, so it never holds dangling
  // ones. Clearing the registry keeps these commands out of whatever test runs next.
  void TearDown() override {
    Window.Inner = nullptr;
    Window.Model = nullptr;
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }
  TdxDocumentModel& Model() const { return *Control->DocumentModel(); }
  // Positions count characters in the active story, so a test that switches story must do so
  // before calling this. Equal values give a caret: Select(3, 3) stands before the fourth
  // character.
  void Select(int32_t AStart, int32_t AEnd) {
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(AStart);
    selection->SetEnd(AEnd);
  }
  // Builds a new command for each run, so nothing carries over between runs except the state of
  // Window and the document.
  template <typename TCommand>
  void Run() {
    TCommand command(&Window);
    command.Execute();
  }
  std::string Dump() const { return CanonicalDocumentDump(*Control); }
  // Runs a command whose dialog writes the document and checks that it was one undo step.
  template <typename TCommand>
  void RunAsOneUndoStep() {
    const std::string before = Dump();
    // The index is compared rather than the text alone: a command that wrote its changes as two
    // separate steps would move it by 2, though the resulting document might look the same.
    const int32_t index = Model().History()->CurrentIndex();
    Run<TCommand>();
    EXPECT_NE(Dump(), before);
    EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
    Model().History()->Undo();
    EXPECT_EQ(Dump(), before);
    // Ends with the edit in place, so callers can go on to check the result. A caller that needs
    // the earlier document back must undo once more.
    Model().History()->Redo();
  }

  TdxDialogWindowDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  // Declared last and so destroyed first, while the Owner it was built with, and the Window that
  // Owner points to, still exist.
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxShowFormCommandsTest, CommandsAreInTheControlTableAndRoles) {
  EXPECT_NE(TdxControlCommandRegistry::RoleCommand(TdxControlCommandRole::ShowTabsForm), nullptr);
  EXPECT_NE(TdxControlCommandRegistry::RoleCommand(TdxControlCommandRole::ShowParagraphForm), nullptr);
  RegisterRichEditDialogCommands();  // a second call adds nothing
  // Adds up comparisons, each 0 or 1, so a class registered twice would give 2.
  int32_t fonts = 0;
  for (const TdxCommandClass& c :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    fonts += c.Id == TdxRichEditCommandId::ShowFontForm;
  EXPECT_EQ(fonts, 1);
  TdxShowFontFormCommand font(&Window);
  EXPECT_TRUE(font.ShowsModalDialog());
}

TEST_F(TdxShowFormCommandsTest, FontDialogAppliesOnlyTheChangedPropertyAsOneUndoStep) {
  Control->SetRtfText(u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ab{\\b cd}\\par}");
  // Covers both "ab" and the bold "cd", which is what makes bold a mixed value.
  Select(0, 4);
  Window.EditFont = [](TdxFontFormController& AController) {
    EXPECT_EQ(AController.FontName, u"Arial");
    // An empty optional stands for a property that differs across the selection. It must not be
    // written back on OK, or one value would overwrite both runs.
    EXPECT_EQ(AController.FontBold, std::nullopt);  // mixed
    AController.Hidden = true;
  };
  RunAsOneUndoStep<TdxShowFontFormCommand>();
  TdxPieceTable& body = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  // Run 0 is "ab". The runs stay separate after both are hidden, because they still differ in
  // bold.
  EXPECT_TRUE(body.Runs()->GetItem(0)->MergedCharacterFormatting().Hidden());
  // Bold stays mixed: "cd" bold, "ab" not.
  EXPECT_FALSE(body.Runs()->GetItem(0)->MergedCharacterFormatting().FontBold());
}

TEST_F(TdxShowFormCommandsTest, CancelAndUnchangedOkLeaveDocumentAndHistory) {
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  Select(0, 3);
  const std::string before = Dump();
  const int32_t count = Model().History()->Count();
  // No edit function is set yet, so the double returns without invoking the callback and the
  // commands have nothing to apply.
  Run<TdxShowFontFormCommand>();  // Cancel
  Run<TdxShowParagraphFormCommand>();
  Run<TdxShowTabsFormCommand>();
  Run<TdxShowSymbolFormCommand>();
  EXPECT_EQ(Window.Shows, 4);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Model().History()->Count(), count);
  // An empty function is not the same as none: the controller applies its values and the callback
  // runs, but with properties equal to those the dialog opened with.
  Window.EditFont = [](TdxFontFormController&) {};
  Run<TdxShowFontFormCommand>();  // OK, nothing touched
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxShowFormCommandsTest, ParagraphDialogHangingIndentAndMultipleSpacing) {
  Control->SetRtfText(u"{\\rtf1\\li2160\\fi-720 abc\\par}");
  // A caret is enough here, since the paragraph command works on the whole paragraph that holds
  // it.
  Select(1, 1);
  Window.EditParagraph = [](TdxParagraphFormController& AController) {
    // The view measures Left to where the hanging first line starts, not to the paragraph's stored
    // left indent: 2160 - 720 = 1440, with the 720 reported as a positive By.
    const TdxParagraphIndentView view = ParagraphIndentView(AController);
    EXPECT_EQ(view.Left, 1440);
    EXPECT_EQ(view.By, 720);
    // Only the hanging amount changes, from 720 to 360. Left is passed back as shown, while the
    // right indent and the indent type are handed over as the controller already holds them.
    ReadParagraphIndents(AController, view.Left, AController.RightIndent, AController.FirstLineIndentType,
                         360);
    ReadParagraphLineSpacing(AController, TdxRichEditParagraphLineSpacing::Multiple, 1.5f);
  };
  RunAsOneUndoStep<TdxShowParagraphFormCommand>();
  const std::unique_ptr<TdxMergedParagraphProperties> merged =
      static_cast<TdxPieceTable*>(Model().MainPieceTable())
          ->Paragraphs()
          ->GetItem(0)
          ->GetMergedParagraphProperties();
  // The stored left indent is the shown one plus the hanging amount: 1440 + 360 = 1800. The first
  // line indent is kept as a positive 360, and a multiple of 1.5 is stored as the named
  // one-and-a-half spacing.
  EXPECT_EQ(merged->Info().LeftIndent(), 1800);
  EXPECT_EQ(merged->Info().FirstLineIndent(), 360);
  EXPECT_EQ(merged->Info().LineSpacingType(), TdxRichEditParagraphLineSpacing::Sesquialteral);
}

TEST_F(TdxShowFormCommandsTest, TabsDialogReplacesTheStopsAsOneUndoStep) {
  Control->SetRtfText(u"{\\rtf1\\tx1440\\tx2880 abc\\par}");
  Select(0, 1);
  Window.EditTabs = [](TdxTabsFormController& AController) {
    EXPECT_EQ(AController.TabFormattingInfo().Count(), 2);
    // The new stop is added to the two already there, so the dialog must hand back the full set of
    // three.
    AController.TabFormattingInfo().Add(TdxTabInfo(2160, TdxRichEditTabAlignmentType::Right));
    AController.SetDefaultTabWidth(1440);
  };
  RunAsOneUndoStep<TdxShowTabsFormCommand>();
  // Built from an empty set purely to read the paragraph's stops; nothing is applied through it.
  TdxTabFormattingInfoModifier reader(TdxTabFormattingInfo(), 0);
  const std::unique_ptr<TdxTabFormattingInfo> tabs = reader.GetParagraphPropertyValue(
      static_cast<TdxPieceTable*>(Model().MainPieceTable())->Paragraphs()->GetItem(0));
  ASSERT_EQ(tabs->Count(), 3);
  // Stops are kept in order of position, not of insertion: 2160 was added last but sits between
  // 1440 and 2880.
  EXPECT_EQ(tabs->GetItem(1).Position(), 2160);
  EXPECT_EQ(Model().DocumentProperties()->DefaultTabWidth(), 1440);
}

TEST_F(TdxShowFormCommandsTest, SymbolStartsWithTheRunFontAndInsertsAsOneUndoStep) {
  Control->SetRtfText(u"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\f0 ab{\\f1 cd}\\par}");
  // Position 3 lies between "c" and "d", inside the second run, so the dialog should open on that
  // run's font rather than on the first one's.
  Select(3, 3);
  Window.EditSymbol = [](TdxRichEditInsertSymbolController& AController) {
    AController.UnicodeChar = u'\u00B1';
  };
  RunAsOneUndoStep<TdxShowSymbolFormCommand>();
  EXPECT_EQ(Window.ShownSymbol.FontName, u"Symbol");
  EXPECT_EQ(Window.ShownSymbol.UnicodeChar, u' ');
  // Five characters take in the symbol and its neighbours and leave out the paragraph end.
  EXPECT_EQ(Control->Text().substr(0, 5), u"abc\u00B1d");
  TdxPieceTable& body = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  // Looks up the run that holds position 3, where the symbol now is, to see that it took the
  // surrounding font.
  const std::unique_ptr<TdxRunInfo> info = body.FindRunInfo(3, 1);
  EXPECT_EQ(body.Runs()->GetItem(info->Start().RunIndex())->FontName(), u"Symbol");
}

// In a header, a footer and a text box as in the main text, the dialog opens on the font of the
// run at the caret, at the story's first place too, and inserts there as one undo step; the other
// stories keep their text.
TEST_F(TdxShowFormCommandsTest, SymbolOpensAndInsertsInEveryStoryAtItsStartToo) {
  // Each story has a font of its own, so a dialog that read its font from the wrong story would
  // show a wrong name.
  Control->SetRtfText(
      u"{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}{\\f2 Symbol;}{\\f3 Times New Roman;}}"
      u"{\\header\\pard\\f1 head\\par}{\\footer\\pard\\f2 foot\\par}\\pard\\f0 body "
      u"{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt\\pard\\f3 "
      u"box\\par}}}\\par}");
  TdxSection* section = Model().Sections()->Items(0);
  TdxPieceTable& body = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  const auto storyOf = [](TdxContentTypeBase* AContent) {
    return static_cast<TdxPieceTable*>(AContent->PieceTable());
  };
  // The text box's story is reached through its anchor run in the main text. The cast skips
  // anchors whose content is something other than a text box.
  TdxPieceTable* box = nullptr;
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(body))
    if (auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
      box = storyOf(content->TextBox());
  ASSERT_NE(box, nullptr);
  struct TCase {
    const char* Name;
    TdxPieceTable* Story;
    int32_t At;
    const char16_t* Font;
    const char16_t* Text;  // the story's text after the insertion
  };
  const TCase cases[] = {
      {"the main text's start", &body, 0, u"Arial", u"\u00B1body \b"},
      {"the header's start", storyOf(section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)), 0,
       u"Courier New", u"\u00B1head"},
      {"inside the header", storyOf(section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)), 2,
       u"Courier New", u"he\u00B1ad"},
      {"the footer's start", storyOf(section->Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)), 0,
       u"Symbol", u"\u00B1foot"},
      {"the text box's start", box, 0, u"Times New Roman", u"\u00B1box"},
  };
  Window.EditSymbol = [](TdxRichEditInsertSymbolController& AController) {
    AController.UnicodeChar = u'\u00B1';
    AController.FontName.clear();  // the font the dialog opened on, kept
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(c.Story, nullptr);
    // A header or footer story is activated together with its section; the main text and the text
    // box go without one. This comes before Select, whose positions then count within that story.
    Model().SetActivePieceTable(c.Story, c.Story == &body || c.Story == box ? nullptr : section);
    Select(c.At, c.At);
    const String before = c.Story->GetPlainText(0, c.Story->DocumentEndLogPosition());
    const std::string document = Dump();
    const int32_t shows = Window.Shows;
    RunAsOneUndoStep<TdxShowSymbolFormCommand>();
    EXPECT_EQ(Window.Shows, shows + 1) << "the dialog did not open";
    EXPECT_EQ(Window.ShownSymbol.FontName, c.Font);
    EXPECT_EQ(c.Story->GetPlainText(0, c.Story->DocumentEndLogPosition()), c.Text);
    // RunAsOneUndoStep leaves the symbol in, so it is undone here for the next case. Two cases
    // share the header: without this, the second would start from the text the first had changed.
    Model().History()->Undo();
    EXPECT_EQ(c.Story->GetPlainText(0, c.Story->DocumentEndLogPosition()), before);
    EXPECT_EQ(Dump(), document);
  }
}

// A document set as plain text, the caret where SetText leaves it (at the start) or at either end:
// the dialog opens on the text's font and the symbol goes in there.
TEST_F(TdxShowFormCommandsTest, SymbolOpensAndInsertsRightAfterTheTextIsSet) {
  Window.EditSymbol = [](TdxRichEditInsertSymbolController& AController) {
    AController.UnicodeChar = u'\u00A7';
  };
  struct TCase {
    const char16_t* Text;
    int32_t At;  // -1: where SetText left the caret
    const char16_t* After;
  };
  // A paragraph break is one position but reads back as two characters. In "two\rparagraphs" the
  // break is at 3, so 4 is the start of the second paragraph, and the expected text shows \r\n
  // before the symbol.
  const TCase cases[] = {{u"", -1, u"\u00A7"},
                         {u"plain text", -1, u"\u00A7plain text"},
                         {u"plain text", 10, u"plain text\u00A7"},
                         {u"two\rparagraphs", 4, u"two\r\n\u00A7paragraphs"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(String(c.Text)) + " at " + std::to_string(c.At));
    // Replaces the whole text, so the cases need no undo between them.
    Control->SetText(c.Text);
    if (c.At >= 0) Select(c.At, c.At);
    const int32_t shows = Window.Shows;
    ASSERT_NO_THROW(Run<TdxShowSymbolFormCommand>());
    EXPECT_EQ(Window.Shows, shows + 1) << "the dialog did not open";
    // Holds for the empty document too, where there is no typed character to take a font from.
    EXPECT_FALSE(Window.ShownSymbol.FontName.empty());
    EXPECT_EQ(Control->Text(), c.After);
  }
}

// A selected text box (its handles shown) takes the symbol at the end of its text, as it takes a
// typed letter; a selected picture or shape has it after its anchor, as every insertion, and the
// object stays. Each is one undo step.
TEST_F(TdxShowFormCommandsTest, SymbolGoesIntoASelectedTextBoxAndBesideAPictureOrShape) {
  Window.EditSymbol = [](TdxRichEditInsertSymbolController& AController) {
    AController.UnicodeChar = u'\u00A7';
  };
  TdxPieceTable& body = *static_cast<TdxPieceTable*>(Model().MainPieceTable());
  for (const int32_t anchor : {0, 1, 2}) {
    SCOPED_TRACE(anchor == 0 ? "the text box" : anchor == 1 ? "the picture" : "the shape");
    // "Before", then a text box, a picture and a rectangle anchored at the start of "After".
    Control->SetText(u"Before\rAfter");
    // "Before" and its paragraph break take positions 0 to 6, so the three anchors land at 7, 8
    // and 9, one position each. They must be inserted in this order for those numbers to hold.
    floatingextras::AddTextBox(Model(), 7, u"boxed", TPoint{1440, 1440});
    TdxFloatingObjectAnchorRun* picture = body.InsertFloatingObjectAnchor(8);
    picture->SetContent(
        std::make_unique<TdxPictureFloatingObjectContent>(picture, *floatingextras::Picture(8, 0xFF2060A0u)));
    picture->FloatingObjectProperties()->SetActualSize(TSize{720, 720});
    TdxFloatingObjectAnchorRun* shape = body.InsertFloatingObjectAnchor(9);
    shape->FloatingObjectProperties()->SetActualSize(TSize{720, 360});
    shape->Shape()->SetGeometry(TdxShapeGeometryType::Rectangle);
    // Drops the steps made while building the document, so that undo in the check below can only
    // reach the command's own step.
    Model().History()->Clear();
    Model().SetActivePieceTable(&body);
    const std::vector<TdxFloatingObjectAnchorRun*> anchors = GetFloatingObjectAnchorRuns(body);
    ASSERT_EQ(anchors.size(), 3u);
    auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchors[0]->Content());
    ASSERT_NE(box, nullptr);
    auto* boxText = static_cast<TdxPieceTable*>(box->TextBox()->PieceTable());
    ASSERT_EQ(dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchors[1]->Content()), nullptr);
    // Selecting exactly the one position of an anchor selects the object: with anchor 1 that is 8
    // to 9, the picture. The assertion below confirms it, as otherwise the case would test an
    // ordinary text selection.
    Select(7 + anchor, 8 + anchor);
    ASSERT_TRUE(static_cast<TdxSelection*>(Model().Selection())->IsFloatingObjectSelected());
    const String bodyText = body.GetPlainText(0, body.DocumentEndLogPosition());
    const int32_t shows = Window.Shows;
    if (anchor == 0) {
      RunAsOneUndoStep<TdxShowSymbolFormCommand>();
      EXPECT_EQ(Window.Shows, shows + 1);
      EXPECT_EQ(boxText->GetPlainText(0, boxText->DocumentEndLogPosition()), u"boxed\u00A7");
      // The command moves editing into the box, so the active story changes while the main text
      // stays as it was.
      EXPECT_EQ(Model().ActivePieceTable(), boxText) << "the box's text is edited from here on";
      EXPECT_EQ(body.GetPlainText(0, body.DocumentEndLogPosition()), bodyText);
    } else {
      // A picture or a shape has the symbol after its anchor, as any insertion.
      RunAsOneUndoStep<TdxShowSymbolFormCommand>();
      EXPECT_EQ(Window.Shows, shows + 1);
      String expected = bodyText;
      // The index just past the selected anchor: the picture is at 8, so its symbol is expected at
      // 9, ahead of the shape's anchor.
      expected.insert(static_cast<size_t>(8 + anchor), u"\u00A7");
      EXPECT_EQ(body.GetPlainText(0, body.DocumentEndLogPosition()), expected);
      EXPECT_EQ(Model().ActivePieceTable(), &body);
    }
    EXPECT_EQ(GetFloatingObjectAnchorRuns(body).size(), 3u) << "an object went";
  }
}

TEST_F(TdxShowFormCommandsTest, SymbolWithCallbackInsertsNothing) {
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  TdxSymbolProperties chosen;
  // The controller is used directly, without a command. ApplyChanges passes the choice to the
  // callback given here, and no document edit follows, although the controller also has the
  // window.
  TdxRichEditInsertSymbolController controller(&Window, TdxSymbolProperties(u'x', u"Arial"),
                                               [&](const TdxSymbolProperties& ASymbol) { chosen = ASymbol; });
  controller.UnicodeChar = u'y';
  const std::string before = Dump();
  controller.ApplyChanges();
  // Only the character was changed, so the font given at construction comes back with it.
  EXPECT_EQ(chosen, TdxSymbolProperties(u'y', u"Arial"));
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxShowFormCommandsTest, SymbolIsNotInsertedIntoAReadOnlyControl) {
  Control->SetRtfText(u"{\\rtf1 abc\\par}");
  Window.IsReadOnly = true;
  const std::string before = Dump();
  // Calls the insertion directly, with no dialog between. The refusal is reported by the return
  // value, and the document stays as it was.
  EXPECT_FALSE(InsertSymbol(Window, TdxSymbolProperties(u'z', u"")));
  EXPECT_EQ(Dump(), before);
}

TEST(TdxSymbolCodeEdit, TakesOnlyDigitsAndBackspace) {
  for (const Char key : {u'0', u'5', u'9', u'\b'}) EXPECT_TRUE(IsCharacterCodeKey(key));
  for (const Char key : {u'a', u'-', u' ', u'.', u'\r'}) EXPECT_FALSE(IsCharacterCodeKey(key));
  EXPECT_EQ(CharacterCodeOfText(u"177"), 177);
  EXPECT_EQ(CharacterCodeOfText(u"1a"), -1);
  // -1 marks text that is no usable code: a stray letter, nothing at all, or, as in the next line,
  // a number past the 32-bit range.
  EXPECT_EQ(CharacterCodeOfText(u""), -1);
  EXPECT_EQ(CharacterCodeOfText(u"99999999999"), -1);
}

TEST(TdxSectionApplyTypes, FollowTheSectionsOfTheSelection) {
  using A = TdxSectionPropertiesApplyType;
  struct Case {
    int32_t Count, Start, End;
    A Type;
    std::vector<A> Available;
  };
  // Start and End are section indexes, both included. Equal indexes offer the current section; 0
  // to 1 spans two and offers the selected sections in its place. A document with a single section
  // offers just the whole document.
  const Case cases[] = {
      {1, 0, 0, A::WholeDocument, {A::WholeDocument}},
      {3, 1, 1, A::CurrentSection, {A::WholeDocument, A::CurrentSection}},
      {3, 0, 1, A::SelectedSections, {A::WholeDocument, A::SelectedSections}},
  };
  for (const Case& c : cases) {
    const TdxSectionApplyTypes types = CalculateSectionApplyTypes(c.Count, c.Start, c.End);
    EXPECT_EQ(types.ApplyType, c.Type);
    TdxSectionPropertiesApplyTypes expected;
    for (const A a : c.Available) expected.Include(a);
    // The sets are compared as a whole, so an extra choice on offer fails as well as a missing
    // one.
    EXPECT_TRUE(types.AvailableApplyTypes == expected);
  }
}

TEST(TdxMarginsGallery, LandscapeMarginsShowAsPortraitAndGoBack) {
  const TdxGalleryMargins page{1, 2, 3, 4};
  // Turning to portrait moves the values round: the fourth comes first, then the third, the first
  // and the second. The way back must be the exact inverse, which the round trip below checks.
  EXPECT_EQ(GalleryMarginsFromPage(page, true), (TdxGalleryMargins{4, 3, 1, 2}));
  EXPECT_EQ(GalleryMarginsFromPage(page, false), page);
  EXPECT_EQ(PageMarginsFromGallery(GalleryMarginsFromPage(page, true), true), page);
  // Page values are rounded for the gallery, so a small conversion remainder such as 0.004 does
  // not show.
  EXPECT_EQ(GalleryMarginsFromPage(TdxGalleryMargins{1.004, 0, 0, 0}, false).Left, 1.0);
}

TEST(TdxSplitCellsPrefill, FollowsTheSelectedCells) {
  struct TCase {
    const char* Label;
    int32_t FromRow, FromCell, ToRow, ToCell;
    int32_t Columns, Rows;
    bool Merge, Square;
    int32_t RowLimit;
  };
  // In a 3 x 4 table; a selection may run leftward or upward.
  const std::vector<TCase> cases = {
      {"2 rows by 3 cells", 0, 0, 1, 2, 6, 2, true, true, 2},
      {"the same, upward and leftward", 1, 2, 0, 0, 6, 2, true, true, 2},
      {"one cell", 1, 1, 1, 1, 2, 1, false, true, 1},
      {"two cells of a row", 2, 1, 2, 2, 4, 1, true, true, 1},
      {"a whole row", 0, 0, 0, 3, 8, 1, true, true, 1},
  };
  for (const TCase& c : cases) {
    TdxDocumentModel model;
    FillParagraphs(model, 14);
    auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    // Twelve paragraphs, starting from index 1, become the 3 rows of 4 cells, so paragraph 0 stays
    // in front of the table.
    TdxTable* table = pieceTable.ConvertParagraphsToTable(1, 3, 4);
    auto cell = [&](int32_t ARow, int32_t ACell) {
      return table->Rows()->Items(ARow)->Cells()->Items(ACell);
    };
    // The corners are passed in the order the case gives them. The reversed case must yield the
    // same parameters as the forward one.
    const std::unique_ptr<TdxSelectedCellsCollection> selected =
        TdxTableStructureBySelectionCalculator(&pieceTable)
            .Calculate(cell(c.FromRow, c.FromCell), cell(c.ToRow, c.ToCell));
    const TdxSplitTableCellsParameters split = SplitTableCellsParametersOfSelection(*selected);
    EXPECT_EQ(split.ColumnsCount(), c.Columns) << c.Label;
    EXPECT_EQ(split.RowsCount(), c.Rows) << c.Label;
    EXPECT_EQ(split.MergeCellsBeforeSplit(), c.Merge) << c.Label;
    EXPECT_EQ(split.IsSelectedCellsSquare(), c.Square) << c.Label;
    EXPECT_EQ(split.RowCountAfterMerge(), c.RowLimit) << c.Label;
  }
  // An empty selection falls back to the same columns, rows and merge setting as a single cell: 2
  // columns, 1 row, no merge.
  const TdxSplitTableCellsParameters none =
      SplitTableCellsParametersOfSelection(TdxSelectedCellsCollection());
  EXPECT_EQ(none.ColumnsCount(), 2);
  EXPECT_EQ(none.RowsCount(), 1);
  EXPECT_FALSE(none.MergeCellsBeforeSplit());
}

}  // namespace
