#include <gtest/gtest.h>

#include "richedit/commands/TabKeyCommands.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

constexpr uint16_t KeyTab = 9;

TShiftState ShiftOnly() {
  TShiftState shift;
  shift.Include(TShiftStateItem::ssShift);
  return shift;
}

// "a b / c d", then a paragraph.
const char16_t* const TabTwoByTwo =
    u"{\\rtf1 \\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row "
    u"\\trowd\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row \\pard after\\par}";

class TdxTabKeyCommandsTest : public TdxCommandsTest {
 protected:
  void Load(const char16_t* ARtf) {
    Control->SetRtfText(ARtf);
    Model().History()->Clear();
  }
  TdxTable* Table() const { return Body().Tables()->GetTable(0); }
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) const {
    return Table()->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  int32_t CellStart(int32_t ARow, int32_t ACell) const {
    return Body().Paragraphs()->GetItem(Cell(ARow, ACell)->StartParagraphIndex())->LogPosition();
  }
  int32_t CellEnd(int32_t ARow, int32_t ACell) const {
    const TdxParagraph* last = Body().Paragraphs()->GetItem(Cell(ARow, ACell)->EndParagraphIndex());
    return last->LogPosition() + last->Length();
  }
  void Caret(int32_t APosition) {
    Select(APosition, APosition);
    Selection().SetStartCell(APosition);
  }
};

TEST_F(TdxTabKeyCommandsTest, TabInTheLastCellAppendsARowAndPutsTheCaretAtItsStart) {
  Load(TabTwoByTwo);
  Caret(CellStart(1, 1) + 1);
  Press(KeyTab);
  ASSERT_EQ(Table()->Rows()->Count(), 3);
  EXPECT_EQ(SelectionStart(), CellStart(2, 0));
  EXPECT_EQ(SelectionEnd(), CellStart(2, 0)) << "a caret, not the new row selected";
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
}

TEST_F(TdxTabKeyCommandsTest, TabAndShiftTabSelectTheNextAndPreviousCellsWhole) {
  Load(TabTwoByTwo);
  Caret(CellStart(0, 1));  // the last cell of the first row
  Press(KeyTab);
  EXPECT_EQ(SelectionStart(), CellStart(1, 0));
  EXPECT_EQ(SelectionEnd(), CellEnd(1, 0));
  Press(KeyTab, ShiftOnly());
  EXPECT_EQ(SelectionStart(), CellStart(0, 1));
  EXPECT_EQ(SelectionEnd(), CellEnd(0, 1));
}

TEST_F(TdxTabKeyCommandsTest, ShiftTabInTheFirstCellDoesNothing) {
  Load(TabTwoByTwo);
  Caret(CellStart(0, 0));
  const String before = Text();
  Press(KeyTab, ShiftOnly());
  EXPECT_EQ(Text(), before);
  EXPECT_EQ(SelectionStart(), CellStart(0, 0));
  EXPECT_EQ(SelectionEnd(), CellStart(0, 0));
  EXPECT_FALSE(Model().History()->CanUndo());
}

TEST_F(TdxTabKeyCommandsTest, TabOntoAContinuedMergeSelectsItsFirstCell) {
  Load(
      u"{\\rtf1 \\trowd\\cellx2000\\clvmgf\\cellx4000\\intbl a\\cell m\\cell\\row "
      u"\\trowd\\cellx2000\\clvmrg\\cellx4000\\intbl b\\cell \\cell\\row \\pard after\\par}");
  Caret(CellStart(1, 0));
  Press(KeyTab);
  EXPECT_EQ(SelectionStart(), CellStart(0, 1));
  EXPECT_EQ(SelectionEnd(), CellEnd(0, 1));
}

TEST_F(TdxTabKeyCommandsTest, OutsideTablesTabIndentsOrTypesATab) {
  struct TCase {
    const char* Name;
    const char16_t* Rtf;
    bool TabsAllowed;
    bool TypesTab;
  };
  for (const TCase& c : {TCase{"a paragraph with text", u"{\\rtf1 text\\par}", true, false},
                         TCase{"an empty paragraph", u"{\\rtf1 \\par}", true, true},
                         TCase{"its own tab stops", u"{\\rtf1 \\tx720 text\\par}", true, true},
                         TCase{"paragraph formatting off", u"{\\rtf1 text\\par}", false, true}}) {
    SCOPED_TRACE(c.Name);
    Load(c.Rtf);
    Model().DocumentCapabilities()->SetParagraphFormatting(c.TabsAllowed ? TdxDocumentCapability::Default
                                                                         : TdxDocumentCapability::Disabled);
    Caret(0);
    const String before = Text();
    Press(KeyTab);
    if (c.TypesTab) {
      EXPECT_EQ(Text(), u"\t" + before);
    } else {
      EXPECT_EQ(Text(), before);
      EXPECT_TRUE(Model().History()->CanUndo()) << "the indent changed";
    }
  }
}

TEST_F(TdxTabKeyCommandsTest, ShiftTabInTheMiddleOfARowTypesATab) {
  Load(u"{\\rtf1 text\\par}");
  Caret(2);
  Press(KeyTab, ShiftOnly());
  EXPECT_EQ(Text(), u"te\txt");
}

TEST_F(TdxTabKeyCommandsTest, TheKeysDoNothingOnAReadOnlyControl) {
  Load(TabTwoByTwo);
  Caret(CellStart(1, 1));
  Control->SetReadOnly(true);
  Press(KeyTab);
  EXPECT_EQ(Table()->Rows()->Count(), 2);
}

}  // namespace
