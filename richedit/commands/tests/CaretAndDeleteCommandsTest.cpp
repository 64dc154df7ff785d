#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "richedit/commands/InsertCommands.h"
#include "richedit/commands/SelectionValidator.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

constexpr uint16_t KeyRight = 39;
constexpr uint16_t KeyDelete = 46;
const TShiftState Shift{TShiftStateItem::ssShift};
const TShiftState Ctrl{TShiftStateItem::ssCtrl};

class TdxCaretAndDeleteCommandsTest : public TdxCommandsTest {};

TEST_F(TdxCaretAndDeleteCommandsTest, ExtendingRightStopsAtTheFinalParagraphMark) {
  Control->SetText(u"abc");
  Select(0, 0);
  for (int i = 0; i < 4; ++i) Press(KeyRight, Shift);
  EXPECT_EQ(SelectionStart(), 0);
  EXPECT_EQ(SelectionEnd(), 4);
  Press(KeyRight, Shift);
  EXPECT_EQ(SelectionStart(), 0);
  EXPECT_EQ(SelectionEnd(), 4);
}

TEST_F(TdxCaretAndDeleteCommandsTest, CtrlDeleteAfterAWordTakesTheNextWordWithItsSpaces) {
  Control->SetText(u"one two  three");
  Select(7, 7);
  Press(KeyDelete, Ctrl);
  EXPECT_EQ(Text(), u"one two");
}

TEST_F(TdxCaretAndDeleteCommandsTest, SelectAllThenDeleteLeavesOneEmptyParagraphInTheNormalStyle) {
  Control->SetText(u"first\r\nsecond\r\nthird");
  Run(Id::SelectAll);
  Run(Id::Delete);
  EXPECT_EQ(Text(), u"");
  ASSERT_EQ(Body().Paragraphs()->Count(), 1);
  EXPECT_EQ(Body().Paragraphs()->GetItem(0)->ParagraphStyleIndex(), 0);
}

TEST_F(TdxCaretAndDeleteCommandsTest, CaretMovesAndDeletionsStepOverWholeCodePoints) {
  const String smile = u"\U0001F600";
  Control->SetText(u"a" + smile + u"b");
  Select(1, 1);
  Run(Id::NextCharacter);
  EXPECT_EQ(SelectionStart(), 3);
  Run(Id::PreviousCharacter);
  EXPECT_EQ(SelectionStart(), 1);
  Run(Id::ExtendNextCharacter);
  EXPECT_EQ(SelectionEnd(), 3);
  Select(1, 1);
  Run(Id::Delete);
  EXPECT_EQ(Text(), u"ab");
  Control->SetText(u"a" + smile + u"b");
  Select(3, 3);
  Run(Id::BackSpaceKey);
  EXPECT_EQ(Text(), u"ab");
  EXPECT_EQ(SelectionStart(), 1);
}

TEST_F(TdxCaretAndDeleteCommandsTest, BackSpaceAtAListItemsStartRemovesItsNumberAndKeepsTheText) {
  Control->SetRtfText(
      u"{\\rtf1{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      u"{\\levelnumbers\\'01;}}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
      u"\\pard\\ls1 item\\par}");
  ASSERT_TRUE(Body().Paragraphs()->GetItem(0)->IsInList());
  Select(0, 0);
  Run(Id::BackSpaceKey);
  EXPECT_FALSE(Body().Paragraphs()->GetItem(0)->IsInList());
  EXPECT_EQ(Text(), u"item");
}

TEST_F(TdxCaretAndDeleteCommandsTest, BackSpaceAtACellsStartChangesNothing) {
  Control->SetRtfText(
      u"{\\rtf1 before\\par\\trowd\\cellx2000\\cellx4000\\intbl one\\cell two\\cell\\row after\\par}");
  const String before = Control->RtfText();
  const String text = Text();
  const int32_t cellStart = Body().Paragraphs()->GetItem(2)->LogPosition();
  Select(cellStart, cellStart);
  Run(Id::BackSpaceKey);
  EXPECT_EQ(Text(), text);
  EXPECT_EQ(Control->RtfText(), before);
}

}  // namespace

namespace {

class TdxInsertSymbolCommandsTest : public TdxCommandsTest {
 protected:
  // Runs the symbol command as the symbol dialog does: the symbol in the command's state.
  void InsertSymbol(Char AChar, const String& AFontName) {
    TdxInsertSymbolCommand command(&Window);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    auto* symbol = dynamic_cast<TdxInsertSymbolCommandUIState*>(state.get());
    ASSERT_NE(symbol, nullptr);
    symbol->SetValue(TdxSymbolProperties(AChar, AFontName));
    command.UpdateUIState(*state);
    if (state->Enabled()) command.ForceExecute(*state);
  }
  String FontAt(int32_t ALogPosition) {
    return Body()
        .Runs()
        ->GetItem(TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), ALogPosition).RunIndex())
        ->FontName();
  }
};

TEST_F(TdxInsertSymbolCommandsTest, TheSymbolTakesItsFontAloneAndTheCaretStaysAfterIt) {
  Control->SetText(u"ab");
  Model().History()->Clear();
  const String font = FontAt(0);
  Select(1, 1);
  const std::string before = CanonicalDocumentDump(*Control);
  InsertSymbol(u'\u03A9', u"Liberation Serif");
  EXPECT_EQ(Text(), u"a\u03A9b");
  EXPECT_EQ(FontAt(1), u"Liberation Serif");
  EXPECT_EQ(FontAt(0), font);
  EXPECT_EQ(FontAt(2), font);
  EXPECT_EQ(SelectionStart(), 2);
  EXPECT_EQ(SelectionEnd(), 2);
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "the character and its font: one undo step";
  Model().History()->Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
}

TEST_F(TdxInsertSymbolCommandsTest, WithoutAFontTheCaretsFontStaysAndASelectionIsReplaced) {
  Control->SetText(u"abc");
  const String font = FontAt(0);
  Select(0, 2);
  InsertSymbol(u'\u00A7', String());
  EXPECT_EQ(Text(), u"\u00A7c");
  EXPECT_EQ(FontAt(0), font);
}

TEST_F(TdxInsertSymbolCommandsTest, NoCharacterOrHalfASurrogatePairInsertsNothing) {
  Control->SetText(u"abc");
  Model().History()->Clear();
  Select(1, 1);
  for (const Char bad : {Char(0), Char(0xD83D), Char(0xDE00)}) {
    SCOPED_TRACE(static_cast<int>(bad));
    InsertSymbol(bad, u"Liberation Serif");
    EXPECT_EQ(Text(), u"abc");
  }
  // A state that carries no symbol runs nothing either.
  TdxInsertSymbolCommand command(&Window);
  TdxDefaultCommandUIState plain;
  command.ForceExecute(plain);
  EXPECT_EQ(Text(), u"abc");
  EXPECT_FALSE(Model().History()->CanUndo());
}

}  // namespace

namespace {

class TdxEnterBeforeTableTest : public TdxCommandsTest {
 protected:
  // A numbered list item in the first cell of a table.
  static constexpr const char16_t* ListInCell =
      u"{\\rtf1{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
      u"{\\levelnumbers\\'01;}}}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
  TdxTableCell* FirstCell() const { return Body().Tables()->First()->Rows()->First()->FirstCell(); }
};

TEST_F(TdxEnterBeforeTableTest, EnterAtTheStartOfATableThatBeginsTheTextMakesAParagraphBeforeIt) {
  Control->SetRtfText(
      String(ListInCell) +
      u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\ls1 one\\cell two\\cell\\row\\pard after\\par}");
  Model().History()->Clear();
  ASSERT_EQ(FirstCell()->StartParagraphIndex(), 0);
  Select(0, 0);
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::InsertParagraph);
  const TdxParagraph* first = Body().Paragraphs()->GetItem(0);
  EXPECT_EQ(first->GetCell(), nullptr) << "the new paragraph stands before the table";
  EXPECT_EQ(first->Length(), 1);
  EXPECT_FALSE(first->IsInList()) << "it keeps no number of the item it was split from";
  EXPECT_EQ(FirstCell()->StartParagraphIndex(), 1);
  EXPECT_EQ(Body().GetPlainText(Body().Paragraphs()->GetItem(1)->LogPosition(), 3), u"one");
  EXPECT_TRUE(Body().Paragraphs()->GetItem(1)->IsInList()) << "the item itself stays numbered";
  EXPECT_EQ(SelectionStart(), 0) << "the caret in the new paragraph";
  EXPECT_EQ(SelectionEnd(), 0);
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  Model().History()->Undo();
  EXPECT_EQ(CanonicalDocumentDump(*Control), before);
}

TEST_F(TdxEnterBeforeTableTest, EnterAtACellStartWithRoomBeforeTheTableSplitsInsideTheCell) {
  Control->SetRtfText(
      u"{\\rtf1 before\\par\\trowd\\cellx2000\\cellx4000\\intbl one\\cell two\\cell\\row\\pard after\\par}");
  const int32_t cell = Body().Paragraphs()->GetItem(1)->LogPosition();
  for (const int32_t at : {cell, cell + 4}) {  // the first cell, then the second one
    SCOPED_TRACE(at);
    Select(at, at);
    Run(Id::InsertParagraph);
    EXPECT_NE(Body().Paragraphs()->GetItem(Body().FindParagraphIndex(at))->GetCell(), nullptr);
  }
  EXPECT_EQ(FirstCell()->StartParagraphIndex(), 1);
}

}  // namespace

namespace {

// "ab " then a formula field shown as its result "12", then " cd" (a formula keeps its result when
// the load updates the fields).
class TdxSelectionValidatorTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    Control->SetRtfText(u"{\\rtf1 ab {\\field{\\*\\fldinst = 12}{\\fldrslt 12}} cd\\par}");
    ASSERT_EQ(Body().Fields().Count(), 1);
    const TdxField& field = *Body().Fields()[0];
    FieldStart = TdxDocumentModelPosition::FromRunStart(&Body(), field.FirstRunIndex()).LogPosition();
    FieldEnd = TdxDocumentModelPosition::FromRunEnd(&Body(), field.LastRunIndex()).LogPosition();
    ResultStart = TdxDocumentModelPosition::FromRunEnd(&Body(), field.Code().End()).LogPosition();
  }
  std::pair<int32_t, int32_t> Validated(int32_t AStart, int32_t AEnd, bool AGrew) {
    Selection().SetStart(AStart);
    Selection().SetEnd(AEnd);
    if (AGrew)
      TdxFieldIsSelectValidator(&Body()).ValidateSelection(Selection());
    else
      TdxFieldIsUnselectValidator(&Body()).ValidateSelection(Selection());
    return {Selection().Start(), Selection().End()};
  }
  int32_t FieldStart = 0, FieldEnd = 0, ResultStart = 0;
};

TEST_F(TdxSelectionValidatorTest, ASelectionThatCutsAFieldTakesItWholeOrStopsShortOfIt) {
  ASSERT_EQ(Body().GetPlainText(ResultStart, 2), u"12");
  const int32_t inResult = ResultStart + 1;
  struct TdxCase {
    const char* Name;
    int32_t Start, End;
    bool Grew;
    std::pair<int32_t, int32_t> Expected;
  };
  const std::vector<TdxCase> cases = {
      {"growing into the result", 1, inResult, true, {1, FieldEnd}},
      {"growing backwards into it", FieldEnd + 2, inResult, true, {FieldEnd + 2, FieldStart}},
      {"growing out of it", inResult, FieldEnd + 2, true, {FieldStart, FieldEnd + 2}},
      {"shrinking into the result", 1, inResult, false, {1, FieldStart}},
      {"shrinking backwards into it", FieldEnd + 2, inResult, false, {FieldEnd + 2, FieldEnd}},
      {"inside the result", ResultStart, inResult, true, {ResultStart, inResult}},
      {"over the whole field", 1, FieldEnd + 1, true, {1, FieldEnd + 1}},
      {"beside it", 0, 2, true, {0, 2}},
  };
  for (const TdxCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Validated(c.Start, c.End, c.Grew), c.Expected);
  }
}

TEST_F(TdxSelectionValidatorTest, ShiftArrowsSelectTheFieldWhole) {
  Select(2, 2);
  Press(39, Shift);  // over the space
  Press(39, Shift);  // into the field
  EXPECT_EQ(SelectionStart(), 2);
  EXPECT_GE(SelectionEnd(), FieldEnd) << "the field is selected whole, never in part";
}

}  // namespace
