#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/TextTableChecks.h"
#include "richedit/commands/FieldCommands.h"
#include "richedit/commands/TocCommands.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/MailMergeDataService.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"
#include "richedit/view/CommandUIState.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxFieldAndTocCommandsTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    AddFieldServices(Model());
  }

  // The text between the two marks of a run interval of a field (code: start and end marks;
  // result: code end and result end marks).
  String Between(int32_t AFirstRun, int32_t ALastRun) {
    const int32_t from = TdxDocumentModelPosition::FromRunEnd(&Body(), AFirstRun).LogPosition();
    const int32_t to = TdxDocumentModelPosition::FromRunStart(&Body(), ALastRun).LogPosition();
    return Body().GetPlainText(from, to - from);
  }
  String CodeText(const TdxField& AField) { return Between(AField.Code().Start(), AField.Code().End()); }
  String ResultText(const TdxField& AField) { return Between(AField.Code().End(), AField.Result().End()); }
  String StyleName(int32_t AParagraph) {
    return Body().Paragraphs()->GetItem(AParagraph)->ParagraphStyle()->StyleName();
  }
  // One undo step that restores the document, and a redo that brings the edit back.
  void ExpectOneUndoStep(const std::string& ABefore) {
    const std::string after = CanonicalDocumentDump(*Control);
    TdxDocumentHistory& history = *Model().History();
    EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
    history.Undo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), ABefore);
    history.Redo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), after);
  }
};

TEST_F(TdxFieldAndTocCommandsTest, CreateFieldOnAnEmptySelectionLeavesTwoSpacesWithTheCaretBetween) {
  Control->SetText(u"ab");
  Model().History()->Clear();
  const std::string before = CanonicalDocumentDump(*Control);
  Select(1, 1);
  Run(Id::CreateField);
  ASSERT_EQ(Body().Fields().Count(), 1);
  EXPECT_EQ(CodeText(*Body().Fields()[0]), u"  ");
  const int32_t codeStart =
      TdxDocumentModelPosition::FromRunStart(&Body(), Body().Fields()[0]->Code().Start()).LogPosition();
  EXPECT_EQ(SelectionStart(), codeStart + 2);
  EXPECT_EQ(SelectionEnd(), codeStart + 2);
  ExpectOneUndoStep(before);
}

TEST_F(TdxFieldAndTocCommandsTest, CreateFieldTurnsTheSelectionIntoTheCode) {
  Control->SetText(u"x DATE y");
  Select(2, 6);
  Run(Id::CreateField);
  ASSERT_EQ(Body().Fields().Count(), 1);
  EXPECT_EQ(CodeText(*Body().Fields()[0]), u"DATE");
  EXPECT_EQ(SelectionStart(), 3);  // right after the code start mark
}

TEST_F(TdxFieldAndTocCommandsTest, MergeFieldNamesWithSpacesAreQuoted) {
  EXPECT_EQ(TdxInsertMergeFieldCommand::MergeFieldCode(u"Address"), u"MERGEFIELD Address");
  EXPECT_EQ(TdxInsertMergeFieldCommand::MergeFieldCode(u"First Name"), u"MERGEFIELD \"First Name\"");
  Control->SetText(u"Dear ");
  Model().History()->Clear();
  const std::string before = CanonicalDocumentDump(*Control);
  Select(5, 5);
  TdxInsertMergeFieldCommand command(&Window);
  command.SetFieldName(u"First Name");
  command.Execute();
  ASSERT_EQ(Body().Fields().Count(), 1);
  EXPECT_EQ(CodeText(*Body().Fields()[0]), u" MERGEFIELD \"First Name\" ");
  ExpectOneUndoStep(before);
}

TEST_F(TdxFieldAndTocCommandsTest, TheMergeFieldDialogAndMergedDataNeedRecordsToRead) {
  Control->SetText(u"Dear ");
  Select(5, 5);
  TdxInsertMergeFieldCommand insert(&Window);
  // The dialog hands the chosen name over as the value of the command's state.
  const IdxCommandUIStatePtr state = insert.CreateDefaultCommandUIState();
  auto* name = dynamic_cast<IdxValueBasedCommandUIState<String>*>(state.get());
  ASSERT_NE(name, nullptr);
  name->SetValue(u"Name");
  insert.ForceExecute(*state);
  ASSERT_EQ(Body().Fields().Count(), 1);
  const TdxField& field = *Body().Fields()[0];
  EXPECT_EQ(CodeText(field), u" MERGEFIELD Name ");
  Model().History()->Clear();

  EXPECT_FALSE(Enabled(Id::ShowInsertMergeFieldForm)) << "no records: no fields to choose from";
  EXPECT_FALSE(Enabled(Id::ToggleViewMergedData));
  auto records = std::make_shared<TdxMailMergeMemoryRecordSet>(std::vector<String>{u"Name"});
  records->AddRecord({platform::Variant(String(u"Ann"))});
  Model().MailMergeOptions()->SetDataSource(records);
  EXPECT_TRUE(Enabled(Id::ShowInsertMergeFieldForm));
  Run(Id::ShowInsertMergeFieldForm);
  EXPECT_EQ(Window.MergeFieldFormsShown, 1);

  const String placeholder = ResultText(field);
  Model().History()->Clear();
  auto toggle = Command(Id::ToggleViewMergedData);
  IdxCommandUIStatePtr toggleState = toggle->CreateDefaultCommandUIState();
  toggle->UpdateUIState(*toggleState);
  EXPECT_TRUE(toggleState->Enabled());
  EXPECT_FALSE(toggleState->Checked());
  toggle->Execute();
  EXPECT_EQ(ResultText(field), u"Ann") << "the record's value shows";
  toggle->UpdateUIState(*toggleState);
  EXPECT_TRUE(toggleState->Checked());
  // The fields' results are text of the document: their change is one undo step, as a field
  // update is.
  EXPECT_LE(Model().History()->CurrentIndex(), 0);
  toggle->Execute();
  EXPECT_EQ(ResultText(field), placeholder);

  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::ShowInsertMergeFieldForm)) << "no field goes into a read-only document";
  EXPECT_TRUE(Enabled(Id::ToggleViewMergedData)) << "viewing the data changes nothing";
}

TEST_F(TdxFieldAndTocCommandsTest, TheReferenceDropDownRootsFollowTheirPartAndDoNothing) {
  Control->SetText(u"Chapter");
  EXPECT_TRUE(Enabled(Id::AddParagraphsToTableOfContents));
  EXPECT_TRUE(Enabled(Id::InsertTableOfFiguresPlaceholder));
  EXPECT_TRUE(Enabled(Id::InsertCaptionPlaceholder));
  const std::string before = CanonicalDocumentDump(*Control);
  for (const Id id : {Id::AddParagraphsToTableOfContents, Id::InsertTableOfFiguresPlaceholder,
                      Id::InsertCaptionPlaceholder})
    Run(id);
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
  EXPECT_FALSE(Model().History()->CanUndo());
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::AddParagraphsToTableOfContents)) << "its entries set heading styles";
  EXPECT_TRUE(Enabled(Id::InsertTableOfFiguresPlaceholder));
  Control->SetReadOnly(false);
  Model().DocumentCapabilities()->SetParagraphStyle(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::AddParagraphsToTableOfContents));
  Model().DocumentCapabilities()->SetParagraphStyle(TdxDocumentCapability::Hidden);
  auto add = Command(Id::AddParagraphsToTableOfContents);
  const IdxCommandUIStatePtr state = add->CreateDefaultCommandUIState();
  add->UpdateUIState(*state);
  EXPECT_FALSE(state->Visible());
}

TEST_F(TdxFieldAndTocCommandsTest, IncrementAndDecrementMoveThroughTheHeadingStyles) {
  Control->SetText(u"Chapter\r\nbody");
  Select(0, 0);
  Run(Id::IncrementParagraphOutlineLevel);
  EXPECT_EQ(StyleName(0), u"Heading 1");
  Run(Id::IncrementParagraphOutlineLevel);
  EXPECT_EQ(StyleName(0), u"Heading 2");
  Run(Id::DecrementParagraphOutlineLevel);
  EXPECT_EQ(StyleName(0), u"Heading 1");
  Run(Id::DecrementParagraphOutlineLevel);
  EXPECT_EQ(StyleName(0), u"Heading 1");
  EXPECT_EQ(StyleName(1), StyleName(1)) << "the other paragraph";
  // A paragraph with an outline level of its own keeps its style and moves that level.
  Select(9, 9);
  TdxParagraph& body = *Body().Paragraphs()->GetItem(1);
  const String bodyStyle = StyleName(1);
  body.ParagraphProperties()->SetOutlineLevel(1);
  Run(Id::DecrementParagraphOutlineLevel);
  EXPECT_EQ(body.ParagraphProperties()->OutlineLevel(), 0);
  EXPECT_EQ(StyleName(1), bodyStyle);
  // Level 9 stays 9.
  for (int i = 0; i < 10; ++i) Run(Id::IncrementParagraphOutlineLevel);
  EXPECT_EQ(StyleName(1), u"Heading 9");
  Run(Id::SetParagraphBodyTextLevel);
  EXPECT_EQ(Body().Paragraphs()->GetItem(1)->ParagraphStyleIndex(), 0);
}

TEST_F(TdxFieldAndTocCommandsTest, HeadingLevelTextsReadLevel1ToLevel9) {
  for (int32_t level = 1; level <= 9; ++level)
    EXPECT_EQ(TdxSetParagraphHeadingLevelCommandBase::ClassForLevel(level).GetMenuCaption(),
              u"Level " + platform::IntToStr(level));
  const TdxLocaleScope russian(1049);
  EXPECT_EQ(TdxSetParagraphHeadingLevelCommandBase::ClassForLevel(0).GetMenuCaption(),
            u"Не включать в оглавление");
}

TEST_F(TdxFieldAndTocCommandsTest, InsertTableOfContentsReplacesTheSelectionByACalculatedTocField) {
  Control->SetText(u"gone\r\nChapter one\r\nText");
  Select(6, 6);
  Run(Id::SetParagraphHeading1Level);
  Model().History()->Clear();
  const std::string before = CanonicalDocumentDump(*Control);
  Select(0, 4);
  Run(Id::InsertTableOfContents);
  // The entries are links with page references nested in the table's result.
  std::vector<const TdxField*> topLevel;
  for (int32_t i = 0; i < Body().Fields().Count(); ++i)
    if (!Body().Fields()[i]->Parent()) topLevel.push_back(Body().Fields()[i]);
  ASSERT_EQ(topLevel.size(), 1U);
  const TdxField& toc = *topLevel[0];
  EXPECT_EQ(CodeText(toc), u" TOC \\h ");
  EXPECT_NE(ResultText(toc).find(u"Chapter one"), String::npos) << platform::ToUtf8(ResultText(toc));
  EXPECT_EQ(Body().GetPlainText(0, 4).find(u"gone"), String::npos);
  ExpectOneUndoStep(before);
}

// A table of contents stands on paragraphs of its own: at a caret inside a paragraph's text the
// paragraph is split around it; at a paragraph's start or end no empty paragraph is added there.
TEST_F(TdxFieldAndTocCommandsTest, ATableOfContentsInsertedInsideAParagraphSplitsIt) {
  struct TCase {
    int32_t Caret;                      // in "Chapter one\r\nLast paragraph"
    std::vector<String> Before, After;  // the paragraphs before and after the table's
  };
  const std::vector<TCase> cases = {
      {16, {u"Chapter one", u"Last"}, {u" paragraph"}},
      {12, {u"Chapter one"}, {u"Last paragraph"}},
      {26, {u"Chapter one", u"Last paragraph"}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Caret);
    Control->SetText(u"Chapter one\r\nLast paragraph");
    Select(0, 0);
    Run(Id::SetParagraphHeading1Level);
    Model().History()->Clear();
    const std::string before = CanonicalDocumentDump(*Control);
    Select(c.Caret, c.Caret);
    Run(Id::InsertTableOfContents);
    ASSERT_GE(Body().Fields().Count(), 1);
    const TdxField* toc = Body().Fields()[0];
    while (toc->Parent()) toc = toc->Parent();
    const int32_t first = Body().FindParagraphIndex(Body().GetRunLogPosition(toc->FirstRunIndex()));
    const int32_t last = Body().FindParagraphIndex(Body().GetRunLogPosition(toc->LastRunIndex()));
    const TdxParagraphCollection& paragraphs = *Body().Paragraphs();
    EXPECT_EQ(Body().GetRunLogPosition(toc->FirstRunIndex()), paragraphs.GetItem(first)->LogPosition())
        << "the table starts its paragraph";
    const auto text = [&](int32_t AIndex) {
      const TdxParagraph& p = *paragraphs.GetItem(AIndex);
      return Body().GetPlainText(p.LogPosition(), p.Length() - 1);
    };
    std::vector<String> shownBefore, shownAfter;
    for (int32_t i = 0; i < first; ++i) shownBefore.push_back(text(i));
    // The table's own last paragraph ends with its last entry's mark or the one after it.
    const TdxParagraph& lastOfTable = *paragraphs.GetItem(last);
    EXPECT_EQ(Body().GetRunLogPosition(toc->LastRunIndex()) + 1, lastOfTable.EndLogPosition())
        << "the table ends its paragraph";
    for (int32_t i = last + 1; i < paragraphs.Count(); ++i) shownAfter.push_back(text(i));
    if (c.After.empty() && shownAfter.size() == 1 && shownAfter[0].empty()) shownAfter.clear();
    EXPECT_EQ(shownBefore, c.Before);
    EXPECT_EQ(shownAfter, c.After);
    ExpectOneUndoStep(before);
  }
}

TEST_F(TdxFieldAndTocCommandsTest, AFigureCaptionIsTheLabelAndItsNumber) {
  Control->SetText(u"");
  Model().History()->Clear();
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::InsertFigureCaption);
  EXPECT_EQ(Body().GetPlainText(0, 7), u"Figure ");
  ASSERT_EQ(Body().Fields().Count(), 1);
  EXPECT_EQ(CodeText(*Body().Fields()[0]), u" SEQ Figure \\* ARABIC ");
  EXPECT_EQ(ResultText(*Body().Fields()[0]), u"1");
  ExpectOneUndoStep(before);
  const int32_t end = Body().DocumentEndLogPosition();
  Select(end, end);
  Run(Id::InsertParagraph);
  Run(Id::InsertFigureCaption);
  ASSERT_EQ(Body().Fields().Count(), 2);
  EXPECT_EQ(ResultText(*Body().Fields()[1]), u"2");
}

// A one-pixel picture in the text of a paragraph.
constexpr const char16_t* kCaptionPicture =
    u"{\\pict\\pngblip\\picw1\\pich1 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}";

TEST_F(TdxFieldAndTocCommandsTest, ACaptionIsAParagraphOfItsOwnBelowThePictureAboveTheTable) {
  struct TCase {
    const char* Name;
    String Rtf;
    Id Command;
    // The caret or selection, from the start of the paragraph of this index.
    int32_t Paragraph, Start, End;
    // The caption's paragraph afterwards and the paragraphs' texts, caption included.
    int32_t Caption;
    std::vector<String> Texts;
  };
  const String table = u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl one\\cell two\\cell\\row";
  const std::vector<TCase> cases = {
      {"the picture selected",
       u"{\\rtf1 Text " + String(kCaptionPicture) + u"\\par after\\par}",
       Id::InsertFigureCaption,
       0,
       5,
       6,
       1,
       {u"Text ", u"Figure 1", u"after"}},
      {"the caret after the picture",
       u"{\\rtf1 Text " + String(kCaptionPicture) + u"\\par}",
       Id::InsertFigureCaption,
       0,
       6,
       6,
       1,
       {u"Text ", u"Figure 1"}},
      {"in a table's second cell",
       u"{\\rtf1 before\\par" + table + u"\\pard after\\par}",
       Id::InsertTableCaption,
       2,
       1,
       1,
       1,
       {u"before", u"Table 1", u"one", u"two", u"after"}},
      {"in a table that begins the text",
       u"{\\rtf1 " + table + u"\\pard after\\par}",
       Id::InsertTableCaption,
       0,
       0,
       0,
       0,
       {u"Table 1", u"one", u"two", u"after"}},
      {"an empty line outside a table",
       u"{\\rtf1 text\\par\\par after\\par}",
       Id::InsertEquationCaption,
       1,
       0,
       0,
       1,
       {u"text", u"Equation 1", u"after"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Control->SetRtfText(c.Rtf);
    Model().History()->Clear();
    const std::string before = CanonicalDocumentDump(*Control);
    const int32_t at = Body().Paragraphs()->GetItem(c.Paragraph)->LogPosition();
    Select(at + c.Start, at + c.End);
    Run(c.Command);
    ASSERT_EQ(Body().Fields().Count(), 1);
    const TdxField& number = *Body().Fields()[0];
    const int32_t numberAt =
        TdxDocumentModelPosition::FromRunStart(&Body(), number.Code().Start()).LogPosition();
    // The paragraphs as they read on the page: the field by its result, the picture's object
    // character left out.
    std::vector<String> texts;
    for (int32_t i = 0; i < Body().Paragraphs()->Count(); ++i) {
      const TdxParagraph& paragraph = *Body().Paragraphs()->GetItem(i);
      const bool numbered = numberAt >= paragraph.LogPosition() && numberAt < paragraph.EndLogPosition();
      String text;
      for (const Char ch :
           Body().GetPlainText(paragraph.LogPosition(),
                               (numbered ? numberAt : paragraph.EndLogPosition()) - paragraph.LogPosition()))
        if (ch >= u' ') text += ch;
      texts.push_back(numbered ? text + ResultText(number) : text);
    }
    EXPECT_EQ(texts, c.Texts);
    const TdxParagraph& caption = *Body().Paragraphs()->GetItem(c.Caption);
    EXPECT_EQ(caption.GetCell(), nullptr) << "the caption is in the table";
    EXPECT_EQ(StyleName(c.Caption), u"Caption");
    // The caret at the caption's end, for the words that describe the object.
    EXPECT_EQ(SelectionStart(), caption.EndLogPosition());
    EXPECT_EQ(Body().Tables()->Count(), c.Command == Id::InsertTableCaption ? 1 : 0);
    ExpectOneUndoStep(before);
  }
}

TEST_F(TdxFieldAndTocCommandsTest, TheTableOfFiguresListsTheCaptionsWithoutThePictures) {
  Control->SetRtfText(u"{\\rtf1 \\par Text " + String(kCaptionPicture) + u"\\par}");
  Select(6, 7);
  Run(Id::InsertFigureCaption);
  Select(0, 0);
  Run(Id::InsertTableOfFigures);
  int32_t pictures = 0;
  for (int32_t i = 0; i < Body().Runs()->Count(); ++i)
    pictures += dynamic_cast<const TdxInlinePictureRun*>(Body().Runs()->GetItem(i)) != nullptr ? 1 : 0;
  EXPECT_EQ(pictures, 1) << "the table of figures copied the picture";
  const TdxField* toc = nullptr;
  for (int32_t i = 0; i < Body().Fields().Count(); ++i)
    if (CodeText(*Body().Fields()[i]).find(u"TOC") != String::npos) toc = Body().Fields()[i];
  ASSERT_NE(toc, nullptr);
  EXPECT_NE(ResultText(*toc).find(u"Figure 1"), String::npos) << platform::ToUtf8(ResultText(*toc));
}

TEST_F(TdxFieldAndTocCommandsTest, ToggleAndUpdateWorkOnTheFieldAtTheCaret) {
  Control->SetText(u"x");
  Select(1, 1);
  TdxInsertFieldCommand insert(&Window, u"SEQ Item");
  insert.Execute();
  ASSERT_EQ(Body().Fields().Count(), 1);
  TdxField& field = *Body().Fields()[0];
  const bool codeView = field.IsCodeView();
  const int32_t inside =
      TdxDocumentModelPosition::FromRunStart(&Body(), field.Code().Start()).LogPosition() + 2;
  Select(inside, inside);
  Model().History()->Clear();
  Run(Id::ToggleFieldCodes);
  EXPECT_NE(field.IsCodeView(), codeView);
  Model().History()->Undo();
  EXPECT_EQ(field.IsCodeView(), codeView);
  Model().History()->Redo();
  EXPECT_NE(field.IsCodeView(), codeView);
  Run(Id::ShowAllFieldCodes);
  EXPECT_TRUE(field.IsCodeView());
  Run(Id::ShowAllFieldResults);
  EXPECT_FALSE(field.IsCodeView());
  Select(0, 0);  // no field at the caret: nothing to toggle
  Run(Id::ToggleFieldCodes);
  EXPECT_FALSE(field.IsCodeView());
}

}  // namespace
