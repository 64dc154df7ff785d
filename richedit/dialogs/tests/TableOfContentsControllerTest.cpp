/*
 * Checks the table of contents dialog: how its settings are read from a TOC field's switches, how
 * they are written back into the field code, and when its command is offered. LoadToc builds a
 * document with a heading and one TOC field and puts the caret in the field code. Open makes a
 * controller on that field, a test changes the controller's public settings, and ApplyChanges
 * rewrites the code and regenerates the entries. LoadToc has to come first, since the other
 * helpers take the first TOC field of the document.
 */
#include <gtest/gtest.h>

#include <memory>

#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/TableOfContentsFormController.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

class TdxTableOfContentsControllerTest : public TdxDialogControllerTest {
 protected:
  // The handler is reached through a function rather than the fixture, and one test stores a
  // lambda that captures its locals by reference. Clearing it here keeps a later test from calling
  // into a finished one.
  void TearDown() override {
    TableOfContentsFormHandler() = nullptr;
    TdxDialogControllerTest::TearDown();
  }
  // A heading, then a TOC field of the code given.
  void LoadToc(const char* ACode) {
    // The code is pasted into RTF, where a backslash is itself escaped. A switch is therefore
    // written with four backslashes in a C++ literal, reaches the RTF as two, and ends as one in
    // the field code.
    const std::string rtf =
        std::string(
            "{\\rtf1{\\stylesheet{\\s1\\outlinelevel0 heading 1;}}\\pard\\s1\\outlinelevel0 "
            "Intro\\par\\pard{\\field{\\*\\fldinst {") +
        ACode + "}}{\\fldrslt {old}}}\\par}";
    Control->SetRtfText(platform::FromUtf8(rtf));
    Main().Paragraphs()->GetItem(0)->ParagraphProperties()->SetOutlineLevel(1);
    // Loading and the outline level edit are dropped from the history, so undo in a test cannot
    // reach back into the set-up.
    Model().History()->Clear();
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    // The position found is that of the run opening the field; one further is the first character
    // of the code, so the caret ends up inside the field.
    const int32_t start = Main().GetRunLogPosition(Main().GetTocFields().front()->Code().Start());
    selection->SetStart(start + 1);
    selection->SetEnd(start + 1);
  }
  TdxField* Toc() const { return Main().GetTocFields().front(); }
  // The run that opens the field is skipped by the + 1, and the end position is left out, so the
  // text returned is the code without its field marks.
  String Code() const {
    TdxField& field = *Toc();
    const int32_t start = Main().GetRunLogPosition(field.Code().Start()) + 1;
    const int32_t end = Main().GetRunLogPosition(field.Code().End());
    return Main().GetPlainText(start, end - start);
  }
  std::unique_ptr<TdxTableOfContentsFormController> Open() {
    return std::make_unique<TdxTableOfContentsFormController>(TdxTOCFormControllerParameters{&Window, Toc()});
  }
};

TEST_F(TdxTableOfContentsControllerTest, SettingsReadFromTheSwitches) {
  // Levels is a count and not the upper bound: "2-4" is expected to give 3, and a code without the
  // \o switch gives 9. The \n switch turns page numbers off, and \p "-" turns right alignment off.
  struct {
    const char* Code;
    bool ShowPageNumbers;
    bool RightAlign;
    bool Hyperlinks;
    int32_t Levels;
  } const cases[] = {
      {"TOC", true, true, false, 9},
      {"TOC \\\\o \"2-4\" \\\\h", true, true, true, 3},
      {"TOC \\\\n \\\\p \"-\"", false, false, false, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    LoadToc(c.Code);
    std::unique_ptr<TdxTableOfContentsFormController> controller = Open();
    EXPECT_EQ(controller->ShowPageNumbers, c.ShowPageNumbers);
    EXPECT_EQ(controller->RightAlignPageNumbers, c.RightAlign);
    EXPECT_EQ(controller->UseHyperlinks, c.Hyperlinks);
    EXPECT_EQ(controller->ShowLevels, c.Levels);
  }
}

TEST_F(TdxTableOfContentsControllerTest, OnlyChangedSettingsRewriteTheCode) {
  // A setting may be stored by adding or by removing a switch. Five levels append \o 1-5, while
  // nine levels remove \o since nine is what its absence means; turning right alignment off
  // appends \p with a quoted space, and turning it on removes that switch. Untouched switches keep
  // their order.
  struct {
    const char* Code;
    std::function<void(TdxTableOfContentsFormController&)> Edit;
    const char16_t* Expected;
  } const cases[] = {
      {"TOC \\\\o \"1-3\" \\\\h", [](TdxTableOfContentsFormController& C) { C.ShowPageNumbers = false; },
       u"TOC \\o \"1-3\" \\h \\n"},
      {"TOC \\\\o \"1-3\" \\\\h \\\\n", [](TdxTableOfContentsFormController& C) { C.ShowPageNumbers = true; },
       u"TOC \\o \"1-3\" \\h"},
      {"TOC", [](TdxTableOfContentsFormController& C) { C.ShowLevels = 5; }, u"TOC \\o 1-5"},
      {"TOC \\\\o \"1-3\" \\\\h", [](TdxTableOfContentsFormController& C) { C.ShowLevels = 9; }, u"TOC \\h"},
      {"TOC \\\\h", [](TdxTableOfContentsFormController& C) { C.RightAlignPageNumbers = false; },
       u"TOC \\h \\p \" \""},
      {"TOC \\\\h \\\\p \" \"", [](TdxTableOfContentsFormController& C) { C.RightAlignPageNumbers = true; },
       u"TOC \\h"},
      {"TOC \\\\h \\\\o \"1-2\"", [](TdxTableOfContentsFormController& C) { C.UseHyperlinks = false; },
       u"TOC \\o \"1-2\""},
      // An unchanged OK keeps the code, a page-number separator among it.
      {"TOC \\\\p \"-\" \\\\o \"1-3\"", [](TdxTableOfContentsFormController&) {},
       u"TOC \\p \"-\" \\o \"1-3\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    LoadToc(c.Code);
    const std::string before = CanonicalDocumentDump(*Control);
    const int32_t index = Model().History()->CurrentIndex();
    std::unique_ptr<TdxTableOfContentsFormController> controller = Open();
    c.Edit(*controller);
    controller->ApplyChanges();
    EXPECT_EQ(Code(), String(c.Expected));
    if (Code() == platform::FromUtf8(c.Code).substr(0, 0) + String(c.Expected) &&
        CanonicalDocumentDump(*Control) != before) {
      // However many edits ApplyChanges makes, they must form one history entry, so that a single
      // undo brings back the code and the old entries together.
      EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
      Model().History()->Undo();
      EXPECT_EQ(CanonicalDocumentDump(*Control), before);
    }
  }
}

TEST_F(TdxTableOfContentsControllerTest, OkRegeneratesTheEntriesAndThePreviewFollowsTheSettings) {
  LoadToc("TOC \\\\o \"1-3\"");
  std::unique_ptr<TdxTableOfContentsFormController> controller = Open();
  controller->UseHyperlinks = true;
  controller->ApplyChanges();
  // The heading's entry follows the code; the old result is gone.
  const String text = Main().GetPlainText(0, Main().DocumentEndLogPosition());
  // The search for the entry starts at the \h switch, because the heading itself also reads
  // "Intro" and would satisfy a search from the beginning.
  EXPECT_NE(text.find(u"Intro", text.find(u"\\h")), String::npos) << platform::ToUtf8(text);
  EXPECT_EQ(text.find(u"old"), String::npos) << platform::ToUtf8(text);
  // The preview reads the controller's present settings, so no ApplyChanges is needed. Its entries
  // carry sample texts such as "Heading1", not the document's own heading.
  controller->ShowLevels = 2;
  const std::vector<TdxTocPreviewEntry> entries = controller->PreviewEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Text, u"Heading1");
  EXPECT_EQ(entries[1].Text, u"Heading2");
  EXPECT_EQ(entries[1].PageNumber, 3);
  EXPECT_TRUE(entries[0].RightAligned);
  controller->ShowPageNumbers = false;
  EXPECT_EQ(controller->PreviewEntries()[0].PageNumber, std::nullopt);
}

TEST_F(TdxTableOfContentsControllerTest, TheCommandIsThereOnlyInATableOfContents) {
  LoadToc("TOC");
  int shown = 0;
  TableOfContentsFormHandler() = [&](TdxTOCFormControllerParameters& AParameters) {
    ++shown;
    EXPECT_EQ(AParameters.TocField, Toc());
  };
  TdxShowTOCFormCommand command(&Window);
  IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
  command.UpdateUIState(*state);
  EXPECT_TRUE(state->Visible());
  EXPECT_TRUE(state->Enabled());
  command.Execute();
  EXPECT_EQ(shown, 1);
  auto* selection = static_cast<TdxSelection*>(Model().Selection());
  // Position 1 is inside the heading before the field. The same command is asked again, so its
  // state must follow the caret and not what it found earlier.
  selection->SetStart(1);
  selection->SetEnd(1);
  command.UpdateUIState(*state);
  EXPECT_FALSE(state->Visible());
}

TEST(TdxTableOfContentsEscapingTest, ArgumentsAreQuotedWhenTheyMustBe) {
  EXPECT_EQ(TdxTableOfContentsFormController::GetEscapedArgument(u"1-3"), u"1-3");
  EXPECT_EQ(TdxTableOfContentsFormController::GetEscapedArgument(u" ", false), u"\" \"");
  // A quote and a backslash inside the argument each gain a backslash, and the whole is put in
  // quotes; plain 1-3 above needs neither, which is why the rewritten codes show \o 1-5 unquoted.
  EXPECT_EQ(TdxTableOfContentsFormController::GetEscapedArgument(u"a\"b\\c"), u"\"a\\\"b\\\\c\"");
  EXPECT_EQ(TdxTableOfContentsFormController::GetEscapedArgument(u""), u"");
}

}  // namespace
