/*
 * Applies the list commands to short RTF documents and checks the list, level and indent of each
 * paragraph. The usual path is to load the paragraphs, clear the history, select, run a command by
 * its id and read the model back. Because the history starts empty, a current index of 0
 * afterwards means that the whole command went in as a single undo step. Lists in the document are
 * compared with the templates in the control's separate template model, which the commands copy
 * from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/commands/ListCommands.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxListCommandsTest : public TdxCommandsTest {
 protected:
  TdxParagraph& Paragraph(int32_t AIndex) { return *Body().Paragraphs()->GetItem(AIndex); }
  int32_t ParagraphStart(int32_t AIndex) { return Paragraph(AIndex).LogPosition(); }
  // Asks a new command to fill in its own default state, so the result reflects the selection at
  // the time of the call.
  bool Checked(TdxRichEditCommandId AId) {
    auto command = Command(AId);
    const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
    command->UpdateUIState(*state);
    return state->Checked();
  }
  // Goes from the paragraph's list index to the numbering list and on to its abstract list. The
  // index is used unchecked, so the paragraph must be in a list. The result refers to the model's
  // own object, not to a copy.
  TdxAbstractNumberingList& AbstractListOf(int32_t AParagraph) {
    return *Model()
                .NumberingLists()
                ->GetItem(Paragraph(AParagraph).GetNumberingListIndex())
                ->AbstractNumberingList();
  }
  // The cast result is dereferenced without a check, so the level must really be a TdxListLevel.
  TdxListLevel& Level(TdxAbstractNumberingList& AList, int32_t ALevel) {
    return *dynamic_cast<TdxListLevel*>(AList.Levels().GetItem(ALevel));
  }
  // AFirst is raw RTF that applies to the first paragraph only, for example \li1440 for a left
  // indent of 1440 twips. The space before each word ends the control word and is not part of the
  // text.
  void ThreePlainParagraphs(const String& AFirst = String()) {
    Control->SetRtfText(u"{\\rtf1\\deftab720\\pard" + AFirst + u" one\\par\\pard two\\par\\pard three\\par}");
    Model().History()->Clear();
  }
  // Runs a command chosen by its class, through ForceExecute, where Run takes an id.
  template <typename TCommand>
  void Force() {
    TCommand command(&Window);
    const IdxCommandUIStatePtr state = command.CreateDefaultCommandUIState();
    command.ForceExecute(*state);
  }
};

TEST_F(TdxListCommandsTest, BulletsOnPlainParagraphsMakeOneNewListFromTheTemplate) {
  ThreePlainParagraphs();
  // The count before the command is also the index that the appended list will get, which the loop
  // below relies on.
  const int32_t lists = Model().NumberingLists()->Count();
  const int32_t templates = Control->DocumentModelTemplate()->AbstractNumberingLists()->Count();
  // The selection starts inside the first paragraph and ends inside the third; partly selected
  // paragraphs are numbered as a whole.
  Select(1, ParagraphStart(2) + 2);
  EXPECT_FALSE(Checked(Id::ToggleBulletedListItem));
  Run(Id::ToggleBulletedListItem);
  EXPECT_EQ(Model().NumberingLists()->Count(), lists + 1);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Paragraph(i).GetNumberingListIndex(), lists);
    EXPECT_EQ(Paragraph(i).GetListLevelIndex(), 0);
  }
  const TdxAbstractNumberingList& bulletTemplate = *TdxNumberingListHelper::GetAbstractListByType(
      *Control->DocumentModelTemplate()->AbstractNumberingLists(), TdxRichEditNumberingType::Bullet);
  EXPECT_TRUE(AbstractListOf(0).IsEqual(bulletTemplate));
  EXPECT_EQ(Control->DocumentModelTemplate()->AbstractNumberingLists()->Count(), templates)
      << "the templates are copied, not used";
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";
  EXPECT_TRUE(Checked(Id::ToggleBulletedListItem));
  EXPECT_FALSE(Checked(Id::ToggleNumberingListItem));

  // Pressed again: the numbering goes and the text keeps its place.
  const int32_t left = Level(AbstractListOf(1), 0).LeftIndent();
  Run(Id::ToggleBulletedListItem);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(Paragraph(i).IsInList());
    // The level's indent is now the paragraph's own, so removing the list does not move the text.
    EXPECT_EQ(Paragraph(i).MergedParagraphFormatting().LeftIndent(), left);
  }
}

TEST_F(TdxListCommandsTest, ANewListMovesToTheFirstParagraphsIndent) {
  ThreePlainParagraphs(u"\\li1440");
  const TdxAbstractNumberingList& numberTemplate = *TdxNumberingListHelper::GetAbstractListByType(
      *Control->DocumentModelTemplate()->AbstractNumberingLists(), TdxRichEditNumberingType::Simple);
  const int32_t templateLeft = dynamic_cast<TdxListLevel*>(numberTemplate.Levels().GetItem(0))->LeftIndent();
  Select(0, 0);
  Run(Id::ToggleNumberingListItem);
  ASSERT_TRUE(Paragraph(0).IsInList());
  // The paragraph's 1440 is added to the level's indent: a template indent of 720 would give 2160.
  EXPECT_EQ(Level(AbstractListOf(0), 0).LeftIndent(), templateLeft + 1440);
  // The unshifted indent stays recorded beside the shifted one.
  EXPECT_EQ(Level(AbstractListOf(0), 0).ListLevelProperties()->OriginalLeftIndent(), templateLeft);
  // The paragraph's former indent must not count a second time on top of the shifted level.
  EXPECT_EQ(Paragraph(0).MergedParagraphFormatting().LeftIndent(), templateLeft + 1440);
}

TEST_F(TdxListCommandsTest, NumberingBelowANumberedListContinuesIt) {
  ThreePlainParagraphs();
  Select(0, 0);
  Run(Id::ToggleNumberingListItem);
  ASSERT_TRUE(Paragraph(0).IsInList());
  const int32_t lists = Model().NumberingLists()->Count();
  const int32_t left = Level(AbstractListOf(0), 0).LeftIndent();
  Model().History()->Clear();
  // The caret is directly below the numbered paragraph, which is what makes the command join that
  // list.
  Select(ParagraphStart(1) + 1, ParagraphStart(1) + 1);
  Run(Id::ToggleNumberingListItem);
  EXPECT_EQ(Model().NumberingLists()->Count(), lists) << "no new list";
  EXPECT_EQ(Paragraph(1).GetNumberingListIndex(), Paragraph(0).GetNumberingListIndex());
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 0);
  EXPECT_EQ(Level(AbstractListOf(0), 0).LeftIndent(), left) << "a continued list is not shifted";
  EXPECT_FALSE(Paragraph(2).IsInList());
  // A list of another kind is not continued.
  Select(ParagraphStart(2) + 1, ParagraphStart(2) + 1);
  Run(Id::ToggleBulletedListItem);
  EXPECT_EQ(Model().NumberingLists()->Count(), lists + 1);
  EXPECT_NE(Paragraph(2).GetNumberingListIndex(), Paragraph(1).GetNumberingListIndex());
}

// The list dialog's command always makes a new list from the dialog's list, never continuing the
// one the paragraphs are in, and keeps or sets their levels as asked.
TEST_F(TdxListCommandsTest, TheListDialogsCommandMakesANewListAndKeepsOrSetsTheLevels) {
  ThreePlainParagraphs();
  Select(0, ParagraphStart(2) + 1);
  Run(Id::ToggleNumberingListItem);
  Select(ParagraphStart(1) + 1, ParagraphStart(1) + 1);
  // Only the middle paragraph goes to level 1, so that keeping the levels can be told apart from
  // resetting them all to 0.
  Run(Id::IncrementNumerationFromParagraph);
  ASSERT_EQ(Paragraph(1).GetListLevelIndex(), 1);
  const int32_t oldList = Paragraph(0).GetNumberingListIndex();
  const int32_t lists = Model().NumberingLists()->Count();
  // A reference into the document's own lists. It is passed to both commands below, the second
  // time when the paragraphs have already left that list.
  TdxAbstractNumberingList& chosen = AbstractListOf(0);

  Model().History()->Clear();
  Select(0, ParagraphStart(2) + 1);
  TdxInsertListFormCommand(&Window, TdxInsertListMode::KeepLevelIndex, 0, &chosen).Execute();
  EXPECT_EQ(Model().NumberingLists()->Count(), lists + 1) << "a new list, not the one continued";
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NE(Paragraph(i).GetNumberingListIndex(), oldList) << i;
    EXPECT_EQ(Paragraph(i).GetNumberingListIndex(), Paragraph(0).GetNumberingListIndex()) << i;
  }
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 0);
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 1) << "kept";
  EXPECT_EQ(Paragraph(2).GetListLevelIndex(), 0);
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";

  // The selection still covers all three paragraphs, so the levels 0, 1, 0 all become 3.
  TdxInsertListFormCommand(&Window, TdxInsertListMode::ChangeLevelIndex, 3, &chosen).Execute();
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Paragraph(i).GetListLevelIndex(), 3) << i;
  // One undo takes back the second command only, so the middle paragraph returns to 1 and not to a
  // state without a list.
  Model().History()->Undo();
  EXPECT_EQ(Paragraph(1).GetListLevelIndex(), 1);
}

TEST_F(TdxListCommandsTest, MultiLevelChoosesLevelsByWhereTheTextStartsAndIsNeverChecked) {
  // With default tabs every 720 twips, the three texts start at 0, 720 and 1440.
  Control->SetRtfText(u"{\\rtf1\\deftab720\\pard zero\\par\\pard\\tab one\\par\\pard\\tab\\tab two\\par}");
  Model().History()->Clear();
  // The two leading tabs count as characters, so offset 4 is still inside the third paragraph.
  Select(0, ParagraphStart(2) + 4);
  EXPECT_FALSE(Checked(Id::ToggleMultilevelListItem));
  Run(Id::ToggleMultilevelListItem);
  EXPECT_EQ(Body().GetPlainText(0, Body().DocumentEndLogPosition()), u"zero\rone\rtwo") << "the tabs go";
  ASSERT_TRUE(Paragraph(0).IsInList());
  EXPECT_EQ(Paragraph(1).GetNumberingListIndex(), Paragraph(0).GetNumberingListIndex());
  // Only the order is checked: text that starts further right gets a deeper level.
  EXPECT_LT(Paragraph(0).GetListLevelIndex(), Paragraph(1).GetListLevelIndex());
  EXPECT_LT(Paragraph(1).GetListLevelIndex(), Paragraph(2).GetListLevelIndex());
  EXPECT_FALSE(Checked(Id::ToggleMultilevelListItem)) << "the multi-level toggle always inserts";
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
}

TEST_F(TdxListCommandsTest, AnEmptyParagraphInsideASelectionStaysOutOfTheList) {
  // The second paragraph has no text at all, just its paragraph mark.
  Control->SetRtfText(u"{\\rtf1\\pard one\\par\\pard\\par\\pard three\\par}");
  Select(0, ParagraphStart(2) + 3);
  Run(Id::ToggleMultilevelListItem);
  EXPECT_TRUE(Paragraph(0).IsInList());
  EXPECT_FALSE(Paragraph(1).IsInList());
  EXPECT_TRUE(Paragraph(2).IsInList());
}

TEST_F(TdxListCommandsTest, LevelsChangeByOneAndStopAtTheEnds) {
  ThreePlainParagraphs();
  Select(1, 1);
  Run(Id::ToggleNumberingListItem);
  Run(Id::IncrementNumerationFromParagraph);
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 1);
  Run(Id::DecrementNumerationFromParagraph);
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 0);
  // Cleared so that CanUndo speaks for the next command alone; a step that changes nothing must
  // leave no entry.
  Model().History()->Clear();
  Run(Id::DecrementNumerationFromParagraph);
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 0);
  EXPECT_FALSE(Model().History()->CanUndo()) << "level 0 stays unchanged";
  // Ten steps from level 0 are two more than the eight needed to reach the last level, so the
  // final two must do nothing.
  for (int32_t i = 0; i < 10; ++i) Run(Id::IncrementNumerationFromParagraph);
  EXPECT_EQ(Paragraph(0).GetListLevelIndex(), 8) << "a level-8 item stays at 8";
  EXPECT_FALSE(Paragraph(1).IsInList());
}

TEST_F(TdxListCommandsTest, IncreaseIndentOnTheFirstItemMovesEveryLevelToTheNextStop) {
  ThreePlainParagraphs();
  Select(0, 0);
  Run(Id::ToggleNumberingListItem);
  TdxAbstractNumberingList& list = AbstractListOf(0);
  std::vector<int32_t> before;
  // Taken before the command runs, since the references below show the changed values afterwards.
  for (int32_t i = 0; i < list.Levels().Count(); ++i) before.push_back(Level(list, i).LeftIndent());
  TdxListLevel& first = Level(list, 0);
  // With a hanging indent the number starts to the left of the text by the first-line indent. For
  // any other indent type this subtraction would be wrong, hence the assertion that follows.
  const int32_t number = first.LeftIndent() - first.FirstLineIndent();
  ASSERT_EQ(first.FirstLineIndentType(), TdxRichEditParagraphFirstLineIndent::Hanging);
  // The next stop is strictly to the right: 360 gives 720, and 720 itself would give 1440.
  const int32_t expected = (number / 720 + 1) * 720;
  Model().History()->Clear();
  Force<TdxIncrementNumerationParagraphIndentCommand>();
  EXPECT_EQ(first.LeftIndent() - first.FirstLineIndent(), expected);
  // Each level moves by the same distance, so their offsets from one another are kept. If the
  // number goes from 360 to 720, a level at 1440 ends at 1800.
  for (int32_t i = 0; i < list.Levels().Count(); ++i)
    EXPECT_EQ(Level(list, i).LeftIndent(), before[i] + expected - number) << i;
  EXPECT_EQ(Model().History()->CurrentIndex(), 0);
  // Back to the previous default stop, which is the margin.
  Force<TdxDecrementNumerationParagraphIndentCommand>();
  EXPECT_EQ(first.LeftIndent() - first.FirstLineIndent(), 0);
  // Measured from the original positions, the two moves add up to a shift left by the number's
  // starting position.
  for (int32_t i = 0; i < list.Levels().Count(); ++i)
    EXPECT_EQ(Level(list, i).LeftIndent(), before[i] - number) << i;
}

TEST_F(TdxListCommandsTest, CapabilitiesAndReadOnlyDisableTheButtons) {
  ThreePlainParagraphs();
  EXPECT_TRUE(Enabled(Id::ToggleBulletedListItem));
  // The capability is set per kind of list, so switching off bullets leaves simple numbering
  // enabled.
  Model().DocumentCapabilities()->Numbering()->SetBulleted(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::ToggleBulletedListItem));
  EXPECT_TRUE(Enabled(Id::ToggleNumberingListItem));
  Control->SetReadOnly(true);
  // This button was still enabled just above, so read-only mode alone accounts for the change.
  EXPECT_FALSE(Enabled(Id::ToggleNumberingListItem));
  EXPECT_FALSE(Enabled(Id::IncrementNumerationFromParagraph));
}

}  // namespace
