#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/commands/TableEditingCommands.h"
#include "richedit/commands/tests/CommandTestSupport.h"
#include "richedit/commands/tests/DocumentDump.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"

namespace {

using Id = TdxRichEditCommandId;

// A 3 x 3 table "a b c / d e f / g h i" between two paragraphs.
const char16_t* const ThreeByThree =
    u"{\\rtf1 before\\par"
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row "
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl d\\cell e\\cell f\\cell\\row "
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl g\\cell h\\cell i\\cell\\row "
    u"\\pard after\\par}";

class TdxTableEditingCommandsTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    Control->SetRtfText(ThreeByThree);
    Model().History()->Clear();
  }
  int32_t TableCount() const { return Body().Tables()->Count(); }
  TdxTable* Table(int32_t AIndex = 0) const { return Body().Tables()->GetTable(AIndex); }
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) const {
    return Table()->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  int32_t CellStart(int32_t ARow, int32_t ACell) const {
    return Body().Paragraphs()->GetItem(Cell(ARow, ACell)->StartParagraphIndex())->LogPosition();
  }
  // Selects the cells from one to the other as a drag over them does.
  void SelectCells(int32_t AFromRow, int32_t AFromCell, int32_t AToRow, int32_t AToCell) {
    Selection().ManuallySetTableSelectionStructureAndChangeSelection(Cell(AFromRow, AFromCell),
                                                                     Cell(AToRow, AToCell));
  }
  void Caret(int32_t APosition) {
    Select(APosition, APosition);
    Selection().SetStartCell(APosition);
  }
  std::string CellText(int32_t ARow, int32_t ACell) const {
    const TdxTableCell* cell = Cell(ARow, ACell);
    const int32_t start = CellStart(ARow, ACell);
    const TdxParagraph* last = Body().Paragraphs()->GetItem(cell->EndParagraphIndex());
    return platform::ToUtf8(Body().GetPlainText(start, last->LogPosition() + last->Length() - 1 - start));
  }
  void ExpectOneUndoStep(const std::string& ABefore) {
    const std::string after = CanonicalDocumentDump(*Control);
    ASSERT_NE(after, ABefore);
    TdxDocumentHistory& history = *Model().History();
    EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
    history.Undo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), ABefore);
    history.Redo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), after);
  }
};

TEST_F(TdxTableEditingCommandsTest, DeleteRowsIsOffForEveryRowAndTheMenuItemOnlyForWholeRows) {
  SelectCells(0, 0, 2, 2);
  EXPECT_FALSE(Enabled(Id::DeleteTableRows)) << "every row: the table is to be deleted instead";
  SelectCells(0, 0, 1, 2);
  EXPECT_TRUE(Enabled(Id::DeleteTableRows));
  EXPECT_TRUE(Enabled(Id::DeleteTableRowsMenuItem));
  SelectCells(0, 0, 1, 1);
  EXPECT_TRUE(Enabled(Id::DeleteTableRows));
  EXPECT_FALSE(Enabled(Id::DeleteTableRowsMenuItem)) << "not whole rows";

  SelectCells(0, 0, 1, 2);
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::DeleteTableRows);
  ASSERT_EQ(Table()->Rows()->Count(), 1);
  EXPECT_EQ(CellText(0, 0), "g");
  ExpectOneUndoStep(before);
}

// Past the state (the delete-cells dialog's row operation before the mend), rows covering the
// whole table took every row and left a table without rows.
TEST_F(TdxTableEditingCommandsTest, DeletingEveryRowDeletesTheTable) {
  SelectCells(0, 0, 2, 2);
  TdxDeleteTableRowsCommand command(&Window);
  TdxDefaultCommandUIState state;
  command.ForceExecute(state);
  EXPECT_EQ(TableCount(), 0);
  EXPECT_EQ(Text(), u"before\r\nafter");
}

TEST_F(TdxTableEditingCommandsTest, DeleteColumnsPutsTheCaretWhereTheLeftmostStartColumnBegan) {
  // Selected from "f" back to "e": the row's selection started in column 2, the other row's
  // ("h" to "i") in column 1: the caret goes where "b" (row 0, column 1) began.
  SelectCells(1, 2, 2, 1);
  const int32_t expected = CellStart(0, 1);
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::DeleteTableColumns);
  EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), 1);
  EXPECT_EQ(SelectionStart(), expected);
  ExpectOneUndoStep(before);
}

TEST_F(TdxTableEditingCommandsTest, DeleteCellsShiftLeftRemovesCellsRowsOrTheTable) {
  struct TCase {
    const char* Name;
    int32_t FromRow, FromCell, ToRow, ToCell;
    int32_t Tables, Rows, FirstRowCells;
  };
  for (const TCase& c : std::vector<TCase>{{"one cell", 0, 0, 0, 0, 1, 3, 2},
                                           {"a whole row", 1, 0, 1, 2, 1, 2, 3},
                                           {"the whole table", 0, 0, 2, 2, 0, 0, 0}}) {
    SCOPED_TRACE(c.Name);
    Control->SetRtfText(ThreeByThree);
    Model().History()->Clear();
    SelectCells(c.FromRow, c.FromCell, c.ToRow, c.ToCell);
    const std::string before = CanonicalDocumentDump(*Control);
    TdxDeleteTableCellsDispatcherCommand dispatcher(&Window);
    TdxDefaultValueBasedCommandUIState<TdxTableCellsParameters> state;
    state.SetValue(TdxTableCellsParameters(TdxTableCellOperation::ShiftToTheHorizontally));
    dispatcher.ForceExecute(state);
    ASSERT_EQ(TableCount(), c.Tables);
    if (c.Tables > 0) {
      EXPECT_EQ(Table()->Rows()->Count(), c.Rows);
      EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), c.FirstRowCells);
    }
    ExpectOneUndoStep(before);
  }
}

TEST_F(TdxTableEditingCommandsTest, DeleteCellsShiftUpKeepsTheTableSizeAndEmptiesTheLastRow) {
  SelectCells(0, 1, 0, 1);
  TdxDeleteTableCellsWithShiftToTheVerticallyCommand(&Window).Execute();
  EXPECT_EQ(Table()->Rows()->Count(), 3);
  EXPECT_EQ(CellText(0, 1), "e");
  EXPECT_EQ(CellText(1, 1), "h");
  EXPECT_EQ(CellText(2, 1), "");
}

TEST_F(TdxTableEditingCommandsTest, SplitTablePutsTheCaretWhereTheRowsFirstCellBegan) {
  Caret(CellStart(1, 1) + 1);
  const int32_t rowStart = CellStart(1, 0);
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::SplitTable);
  ASSERT_EQ(TableCount(), 2);
  EXPECT_EQ(Table(0)->Rows()->Count(), 1);
  EXPECT_EQ(Table(1)->Rows()->Count(), 2);
  EXPECT_EQ(SelectionStart(), rowStart);
  EXPECT_EQ(SelectionEnd(), rowStart);
  ExpectOneUndoStep(before);
}

TEST_F(TdxTableEditingCommandsTest, MergeNeedsARectangleOfSeveralCellsAndSelectsTheMergedCell) {
  Caret(CellStart(0, 0));
  EXPECT_FALSE(Enabled(Id::MergeTableCells)) << "one cell";
  Selection().ManuallySetTableSelectionStructureAndChangeSelection(Cell(0, 1), Cell(1, 0));
  SelectCells(0, 0, 1, 1);
  EXPECT_TRUE(Enabled(Id::MergeTableCells));
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::MergeTableCells);
  EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), 2);
  EXPECT_EQ(Cell(0, 0)->VerticalMerging(), TdxMergingState::Restart);
  EXPECT_EQ(SelectionStart(), CellStart(0, 0)) << "the merged cell is selected";
  const TdxParagraph* last = Body().Paragraphs()->GetItem(Cell(0, 0)->EndParagraphIndex());
  EXPECT_EQ(SelectionEnd(), last->LogPosition() + last->Length());
  ExpectOneUndoStep(before);
}

TEST_F(TdxTableEditingCommandsTest, SplitCellsWithOneRowSplitsOnlyHorizontally) {
  SelectCells(0, 0, 0, 0);
  TdxSplitTableCellsCommand command(&Window);
  {
    TdxDefaultCommandUIState plain;  // another state changes nothing
    command.ForceExecute(plain);
    EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), 3);
  }
  TdxDefaultValueBasedCommandUIState<TdxSplitTableCellsParameters> state;
  state.SetValue(TdxSplitTableCellsParameters(3, 1, false, 1));
  command.ForceExecute(state);
  EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), 5);
  EXPECT_EQ(Table()->Rows()->Count(), 3);

  SelectCells(1, 0, 1, 0);
  state.SetValue(TdxSplitTableCellsParameters(1, 2, false, 1));
  TdxSplitTableCellsCommand(&Window).ForceExecute(state);
  EXPECT_EQ(Table()->Rows()->Count(), 4) << "two rows out of one";
}

TEST_F(TdxTableEditingCommandsTest, DeleteTableTakesItsTextAndIsOffOnAReadOnlyControl) {
  Caret(CellStart(1, 1));
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::DeleteTable));
  Run(Id::DeleteTable);
  EXPECT_EQ(TableCount(), 1);
  Control->SetReadOnly(false);
  Run(Id::DeleteTable);
  EXPECT_EQ(TableCount(), 0);
  EXPECT_EQ(Text(), u"before\r\nafter");
}

}  // namespace
