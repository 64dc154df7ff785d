#include <gtest/gtest.h>

#include "richedit/commands/tests/CommandTestSupport.h"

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
