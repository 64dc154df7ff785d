/*
 * Checks how the increase and decrease indent commands choose between three effects: stepping
 * paragraph indents, moving a list item one level, and shifting the levels of a whole list. Each
 * test loads a small RTF document, sets a selection, runs commands and reads back indents, list
 * levels or the undo position. The selection decides the effect, so the tests differ mainly in
 * where it starts and ends. Where undo steps are counted, the history is cleared after loading so
 * that only the key presses count.
 */
#include <gtest/gtest.h>

#include "richedit/commands/IndentCommands.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxIndentCommandsTest : public TdxCommandsTest {
 protected:
  TdxParagraph& Paragraph(int32_t AIndex) { return *Body().Paragraphs()->GetItem(AIndex); }
  int32_t ParagraphStart(int32_t AIndex) { return Paragraph(AIndex).LogPosition(); }
  int32_t LeftIndent(int32_t AIndex) { return Paragraph(AIndex).MergedParagraphFormatting().LeftIndent(); }
  // Three numbered paragraphs of one list, then a plain one.
  void NumberedList() {
    // Each level's number stands at its left indent plus its negative first-line indent: 720 - 360
    // = 360 for level 0 and 1440 - 360 = 1080 for level 1. The last \pard carries no \ls1, which
    // keeps "plain" out of the list.
    Control->SetRtfText(
        u"{\\rtf1\\deftab720{\\*\\listtable{\\list\\listid1{\\listlevel\\levelnfc0\\levelstartat1"
        u"\\fi-360\\li720{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc0"
        u"\\levelstartat1\\fi-360\\li1440{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}}}}"
        u"{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
        u"\\pard\\ls1\\fi-360\\li720 one\\par\\pard\\ls1\\fi-360\\li720 two\\par"
        u"\\pard\\ls1\\fi-360\\li720 three\\par\\pard plain\\par}");
    // Loading must leave no undo steps behind, because tests compare CurrentIndex with the number
    // of commands they ran.
    Model().History()->Clear();
  }
  // The paragraph must be in a list, since its numbering list index is the way in. Items of one
  // list reach the same abstract list, so any of them can be used to read the shared levels.
  TdxAbstractNumberingList& AbstractListOf(int32_t AParagraph) {
    return *Model()
                .NumberingLists()
                ->GetItem(Paragraph(AParagraph).GetNumberingListIndex())
                ->AbstractNumberingList();
  }
  int32_t LevelLeftIndent(int32_t AParagraph, int32_t ALevel) {
    return dynamic_cast<TdxListLevel*>(AbstractListOf(AParagraph).Levels().GetItem(ALevel))->LeftIndent();
  }
};

TEST_F(TdxIndentCommandsTest, PlainParagraphsStepTheirLeftIndentByTheDefaultTabs) {
  Control->SetRtfText(u"{\\rtf1\\deftab720\\pard one\\par\\pard two\\par}");
  Model().History()->Clear();
  // "one" and its mark take positions 0 to 3, so this selects 1 to 5: part of each paragraph,
  // which is enough to indent both.
  Select(1, ParagraphStart(1) + 1);
  for (const int32_t expected : {720, 1440}) {
    Run(Id::IncreaseIndent);
    EXPECT_EQ(LeftIndent(0), expected);
    EXPECT_EQ(LeftIndent(1), expected);
  }
  Run(Id::DecreaseIndent);
  EXPECT_EQ(LeftIndent(0), 720);
  // CurrentIndex is the zero-based index of the last step, so three presses give 2.
  EXPECT_EQ(Model().History()->CurrentIndex(), 2) << "one undo step a press";
  // Undoing the decrease takes both paragraphs from 720 back to 1440 in one step.
  Model().History()->Undo();
  EXPECT_EQ(LeftIndent(1), 1440);
}

// The Tab forms send a plain paragraph to the paragraph-level commands (first-line indent at its
// start) and keep the list rules.
TEST_F(TdxIndentCommandsTest, TheTabFormsIndentTheFirstLineAtAParagraphsStartAndKeepTheListRules) {
  Control->SetRtfText(u"{\\rtf1\\deftab720\\pard one\\par\\pard two\\par}");
  Model().History()->Clear();
  Select(0, 0);
  TdxIncrementIndentByTheTabCommand(&Window).Execute();
  EXPECT_EQ(Paragraph(0).MergedParagraphFormatting().FirstLineIndent(), 720);
  EXPECT_EQ(LeftIndent(0), 0);
  TdxDecrementIndentByTheTabCommand(&Window).Execute();
  EXPECT_EQ(Paragraph(0).MergedParagraphFormatting().FirstLineIndent(), 0);
  EXPECT_EQ(Model().History()->CurrentIndex(), 1) << "one undo step a press";
  // The ribbon's form moves the left indent instead.
  Run(Id::IncreaseIndent);
  EXPECT_EQ(LeftIndent(0), 720);
  EXPECT_EQ(Paragraph(0).MergedParagraphFormatting().FirstLineIndent(), 0);

  NumberedList();
  // The caret is at the paragraph's start, where a plain paragraph would get a first-line indent;
  // being in a list takes precedence.
  Select(ParagraphStart(1), ParagraphStart(1));
  TdxIncrementIndentByTheTabCommand(&Window).Execute();
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 1) << "a later item moves one list level";
}

TEST_F(TdxIndentCommandsTest, ASelectionEndingAtAParagraphStartLeavesThatParagraph) {
  Control->SetRtfText(u"{\\rtf1\\deftab720\\pard one\\par\\pard two\\par}");
  // The selection runs from 0 to 4: it holds "one" and its mark but no character of "two".
  Select(0, ParagraphStart(1));
  Run(Id::IncreaseIndent);
  EXPECT_EQ(LeftIndent(0), 720);
  EXPECT_EQ(LeftIndent(1), 0);
}

TEST_F(TdxIndentCommandsTest, TheListsFirstItemSelectedIndentsTheWholeList) {
  NumberedList();
  const int32_t level0 = LevelLeftIndent(0, 0), level1 = LevelLeftIndent(0, 1);
  Select(1, ParagraphStart(1) + 1);
  Run(Id::IncreaseIndent);
  // Level 0's number stood at 360: it goes to the next default stop, 720; every level follows.
  EXPECT_EQ(LevelLeftIndent(0, 0), level0 + 360);
  EXPECT_EQ(LevelLeftIndent(0, 1), level1 + 360);
  // The shift is made in the list's levels, so the items keep their level index.
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 0);
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 0);
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  Run(Id::DecreaseIndent);
  // Level 0 returns from 1080 to 720, which puts its number back at 360 although that is not a
  // default tab stop.
  EXPECT_EQ(LevelLeftIndent(0, 0), level0);
}

TEST_F(TdxIndentCommandsTest, ALaterItemMovesOneListLevel) {
  NumberedList();
  Select(ParagraphStart(1) + 1, ParagraphStart(1) + 1);
  Run(Id::IncreaseIndent);
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 1);
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 0);
  EXPECT_EQ(Paragraph(2).GetListLevelIndex(), 0);
  Run(Id::DecreaseIndent);
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 0);
  EXPECT_EQ(Model().History()->CurrentIndex(), 1);
}

TEST_F(TdxIndentCommandsTest, ASelectionReachingOutOfTheListIndentsParagraphs) {
  NumberedList();
  const int32_t level0 = LevelLeftIndent(0, 0);
  // Starts inside the last item and ends inside the plain paragraph, so the selection is not
  // wholly within the list.
  Select(ParagraphStart(2) + 1, ParagraphStart(3) + 2);
  Run(Id::IncreaseIndent);
  EXPECT_EQ(LevelLeftIndent(0, 0), level0) << "the list is left as it is";
  EXPECT_EQ(Paragraph(2).GetListLevelIndex(), 0);
  EXPECT_EQ(LeftIndent(3), 720);
}

TEST_F(TdxIndentCommandsTest, ReadOnlyOrParagraphFormattingOffDisablesBoth) {
  NumberedList();
  EXPECT_TRUE(Enabled(Id::IncreaseIndent));
  Model().DocumentCapabilities()->SetParagraphFormatting(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::IncreaseIndent));
  EXPECT_FALSE(Enabled(Id::DecreaseIndent));
  // Restored first, so that read-only alone accounts for the disabled command below.
  Model().DocumentCapabilities()->SetParagraphFormatting(TdxDocumentCapability::Default);
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::DecreaseIndent));
}

}  // namespace
