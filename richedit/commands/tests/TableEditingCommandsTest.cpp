/*
 * Runs the commands that delete, split, merge and shade table cells on small RTF documents, then
 * checks the table's shape, the cells' text, the selection and the undo history. The fixture loads
 * a 3 x 3 table and empties the history before a test starts. A test then selects cells or sets a
 * caret, dumps the document, runs a command and often hands the dump to ExpectOneUndoStep. The
 * dump has to be taken before the command runs, and the history has to be empty by then, as the
 * helper expects index 0. The last test loads a document with two tables and compares it as one
 * string built by TablesShape.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "richedit/commands/TableEditingCommands.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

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
  // Every test of this fixture starts from the same table and an empty history. The clearing comes
  // after the load, so that index 0 in ExpectOneUndoStep can only be the command's own step.
  void SetUp() override {
    TdxCommandsTest::SetUp();
    Control->SetRtfText(ThreeByThree);
    Model().History()->Clear();
  }
  int32_t TableCount() const { return Body().Tables()->Count(); }
  TdxTable* Table(int32_t AIndex = 0) const { return Body().Tables()->GetTable(AIndex); }
  // Rows and cells count from 0 and refer to the first table, because Table() defaults to index 0.
  // After a command that leaves two tables, the second one is reached only through Table(1).
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) const {
    return Table()->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // Looks the position up in the current document, so a value needed after an edit must be stored
  // before it. "before" and its mark take positions 0 to 6, and a one-letter cell takes two more
  // for its letter and mark: "a" starts at 7, "b" at 9, "d" at 13.
  int32_t CellStart(int32_t ARow, int32_t ACell) const {
    return Body().Paragraphs()->GetItem(Cell(ARow, ACell)->StartParagraphIndex())->LogPosition();
  }
  // Selects the cells from one to the other as a drag over them does.
  void SelectCells(int32_t AFromRow, int32_t AFromCell, int32_t AToRow, int32_t AToCell) {
    // The two cells are opposite corners and may come in either direction; one test goes from row
    // 1, cell 2 to row 2, cell 1.
    Selection().ManuallySetTableSelectionStructureAndChangeSelection(Cell(AFromRow, AFromCell),
                                                                     Cell(AToRow, AToCell));
  }
  // An empty selection plus the cell it starts in: Select sets the bounds, and SetStartCell is
  // then given the same position.
  void Caret(int32_t APosition) {
    Select(APosition, APosition);
    Selection().SetStartCell(APosition);
  }
  // Returns the text without the cell's closing paragraph mark, hence the - 1. For "e" at 15 the
  // last paragraph has length 2, so 15 + 2 - 1 - 15 = 1 character is read; an empty cell has only
  // its mark and gives "".
  std::string CellText(int32_t ARow, int32_t ACell) const {
    const TdxTableCell* cell = Cell(ARow, ACell);
    const int32_t start = CellStart(ARow, ACell);
    const TdxParagraph* last = Body().Paragraphs()->GetItem(cell->EndParagraphIndex());
    return platform::ToUtf8(Body().GetPlainText(start, last->LogPosition() + last->Length() - 1 - start));
  }
  // Needs a history that was empty before the command and a dump taken before it. Index 0 means
  // the first and only step is the current one. The undo must bring back the old dump and the redo
  // the new one, so a test can go on with the changed document afterwards.
  void ExpectOneUndoStep(const std::string& ABefore) {
    const std::string after = CanonicalDocumentDump(*Control);
    // Stops here if the command changed nothing, since an undo would then have no step to take
    // back. The assertion leaves only this helper, not the calling test.
    ASSERT_NE(after, ABefore);
    TdxDocumentHistory& history = *Model().History();
    EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
    history.Undo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), ABefore);
    history.Redo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), after);
  }
};

// The three selections cover all rows, two whole rows, and two rows in only two of their three
// columns. The last one tells the two commands apart: DeleteTableRows accepts a row that is partly
// selected, the menu item does not.
TEST_F(TdxTableEditingCommandsTest, DeleteRowsIsOffForEveryRowAndTheMenuItemOnlyForWholeRows) {
  SelectCells(0, 0, 2, 2);
  EXPECT_FALSE(Enabled(Id::DeleteTableRows)) << "every row: the table is to be deleted instead";
  SelectCells(0, 0, 1, 2);
  EXPECT_TRUE(Enabled(Id::DeleteTableRows));
  EXPECT_TRUE(Enabled(Id::DeleteTableRowsMenuItem));
  SelectCells(0, 0, 1, 1);
  EXPECT_TRUE(Enabled(Id::DeleteTableRows));
  EXPECT_FALSE(Enabled(Id::DeleteTableRowsMenuItem)) << "not whole rows";

  // The last selection above left out column 2, so whole rows are selected again. Deleting rows 0
  // and 1 leaves the old third row, whose first cell is "g".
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
  // ForceExecute is called directly because the command counts as disabled for this selection, as
  // the test above shows; Run would not get as far as the deletion.
  command.ForceExecute(state);
  EXPECT_EQ(TableCount(), 0);
  EXPECT_EQ(Text(), u"before\r\nafter");
}

TEST_F(TdxTableEditingCommandsTest, DeleteColumnsPutsTheCaretWhereTheLeftmostStartColumnBegan) {
  // Selected from "f" back to "e": the row's selection started in column 2, the other row's
  // ("h" to "i") in column 1: the caret goes where "b" (row 0, column 1) began.
  SelectCells(1, 2, 2, 1);
  // Stored as a number, because the cell itself is about to be deleted. Here it is 9; once columns
  // 1 and 2 are gone, "d" starts at that position.
  const int32_t expected = CellStart(0, 1);
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::DeleteTableColumns);
  // Row 0 was not part of the selection and still loses cells 1 and 2: the columns go from the
  // whole table.
  EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), 1);
  EXPECT_EQ(SelectionStart(), expected);
  ExpectOneUndoStep(before);
}

TEST_F(TdxTableEditingCommandsTest, DeleteCellsShiftLeftRemovesCellsRowsOrTheTable) {
  // Rows and FirstRowCells are read only when Tables is above 0, so the zeros in the last case are
  // not compared with anything.
  struct TCase {
    const char* Name;
    int32_t FromRow, FromCell, ToRow, ToCell;
    int32_t Tables, Rows, FirstRowCells;
  };
  for (const TCase& c : std::vector<TCase>{{"one cell", 0, 0, 0, 0, 1, 3, 2},
                                           {"a whole row", 1, 0, 1, 2, 1, 2, 3},
                                           {"the whole table", 0, 0, 2, 2, 0, 0, 0}}) {
    SCOPED_TRACE(c.Name);
    // The fixture's document serves only one case, so it is loaded again and the history emptied
    // for each of them.
    Control->SetRtfText(ThreeByThree);
    Model().History()->Clear();
    SelectCells(c.FromRow, c.FromCell, c.ToRow, c.ToCell);
    const std::string before = CanonicalDocumentDump(*Control);
    TdxDeleteTableCellsDispatcherCommand dispatcher(&Window);
    TdxDefaultValueBasedCommandUIState<TdxTableCellsParameters> state;
    // One operation gives three results, depending on what is selected. Cell 0 alone shortens row
    // 0 from 3 cells to 2, cells 0 to 2 of row 1 take the row away (3 rows to 2), and all nine
    // cells take the table.
    state.SetValue(TdxTableCellsParameters(TdxTableCellOperation::ShiftToTheHorizontally));
    dispatcher.ForceExecute(state);
    ASSERT_EQ(TableCount(), c.Tables);
    // With no table left there are no rows to ask for.
    if (c.Tables > 0) {
      EXPECT_EQ(Table()->Rows()->Count(), c.Rows);
      EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), c.FirstRowCells);
    }
    ExpectOneUndoStep(before);
  }
}

// Only column 1 moves: "e" replaces "b", "h" replaces "e", and the cell in the last row stays
// behind empty, so the count of rows is still 3.
TEST_F(TdxTableEditingCommandsTest, DeleteCellsShiftUpKeepsTheTableSizeAndEmptiesTheLastRow) {
  SelectCells(0, 1, 0, 1);
  TdxDeleteTableCellsWithShiftToTheVerticallyCommand(&Window).Execute();
  EXPECT_EQ(Table()->Rows()->Count(), 3);
  EXPECT_EQ(CellText(0, 1), "e");
  EXPECT_EQ(CellText(1, 1), "h");
  EXPECT_EQ(CellText(2, 1), "");
}

TEST_F(TdxTableEditingCommandsTest, SplitTablePutsTheCaretWhereTheRowsFirstCellBegan) {
  // One past the start of "e", so the caret stands in the middle column. The test thereby shows
  // that the caret goes to the first cell's old start, not to that of the cell it was in.
  Caret(CellStart(1, 1) + 1);
  const int32_t rowStart = CellStart(1, 0);
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::SplitTable);
  ASSERT_EQ(TableCount(), 2);
  // The row with the caret opens the second table: row 0 stays alone in the first, rows 1 and 2
  // move to the second.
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
  // Cells 0 and 1 become one in both rows, so the first row goes from 3 cells to 2. Downwards the
  // cells stay separate objects joined by a vertical merge, which is why cell (0, 0) must be
  // marked as its start.
  EXPECT_EQ(Table()->FirstRow()->Cells()->Count(), 2);
  EXPECT_EQ(Cell(0, 0)->VerticalMerging(), TdxMergingState::Restart);
  EXPECT_EQ(SelectionStart(), CellStart(0, 0)) << "the merged cell is selected";
  const TdxParagraph* last = Body().Paragraphs()->GetItem(Cell(0, 0)->EndParagraphIndex());
  // The selection reaches one position past the last paragraph mark of the cell, so the mark is
  // included.
  EXPECT_EQ(SelectionEnd(), last->LogPosition() + last->Length());
  ExpectOneUndoStep(before);
}

// The first number in the parameters is the count of columns, the second that of rows. Splitting
// one cell into 3 x 1 turns a first row of 3 cells into 5 and leaves 3 rows; splitting one into 1
// x 2 makes 4 rows.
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
  // Run on a disabled command must leave the table alone; the same call deletes it once the
  // control can be edited again.
  Run(Id::DeleteTable);
  EXPECT_EQ(TableCount(), 1);
  Control->SetReadOnly(false);
  Run(Id::DeleteTable);
  EXPECT_EQ(TableCount(), 0);
  EXPECT_EQ(Text(), u"before\r\nafter");
}

}  // namespace

namespace {

// The 3 x 3 table, a paragraph, a 2 x 2 table "p q / r s" and a last paragraph.
const char16_t* const TwoTables =
    u"{\\rtf1 before\\par"
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row "
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl d\\cell e\\cell f\\cell\\row "
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl g\\cell h\\cell i\\cell\\row "
    u"\\pard middle\\par"
    u"\\trowd\\cellx1000\\cellx2000\\intbl p\\cell q\\cell\\row "
    u"\\trowd\\cellx1000\\cellx2000\\intbl r\\cell s\\cell\\row "
    u"\\pard after\\par}";

// Every table's cells as text, row by row, with each shaded cell's text in brackets:
// "a b c/d e f/g h i|p q/r s".
std::string TablesShape(TdxPieceTable& ABody) {
  std::string result;
  for (int32_t t = 0; t < ABody.Tables()->Count(); ++t) {
    if (t > 0) result += "|";
    const TdxTable& table = *ABody.Tables()->GetTable(t);
    for (int32_t r = 0; r < table.Rows()->Count(); ++r) {
      if (r > 0) result += "/";
      const TdxTableCellCollection& cells = *table.Rows()->Items(r)->Cells();
      for (int32_t c = 0; c < cells.Count(); ++c) {
        const TdxTableCell& cell = *cells.Items(c);
        const int32_t start = ABody.Paragraphs()->GetItem(cell.StartParagraphIndex())->LogPosition();
        const TdxParagraph* last = ABody.Paragraphs()->GetItem(cell.EndParagraphIndex());
        // Leaves out the cell's last paragraph mark but keeps the marks inside the cell, which the
        // next step turns into dots. A cell merged from "g" and "h" therefore reads "g.h".
        std::string text =
            platform::ToUtf8(ABody.GetPlainText(start, last->LogPosition() + last->Length() - 1 - start));
        for (char& ch : text)
          if (ch == '\r' || ch == '\n') ch = '.';
        // Colour 0 counts as no shading. The brackets go on after the marks are replaced and so
        // enclose the finished text.
        if (cell.GetActualBackgroundColor() != 0) text = "[" + text + "]";
        result += (c > 0 ? " " : "") + text;
      }
    }
  }
  return result;
}

}  // namespace

// Bounds set from outside a selection command (as find, go-to, bookmarks and the document API
// set them) bring the cells they lie in: a command on cells then works on those, never on the
// cells a selection command had selected before.
TEST_F(TdxTableEditingCommandsTest, BoundsSetFromOutsideBringTheirOwnCellsToTheCellCommands) {
  constexpr TdxAlphaColor Green = 0xFF00B050u;
  const auto cellOf = [this](int32_t ATable, int32_t ARow, int32_t ACell) {
    return Body().Tables()->GetTable(ATable)->Rows()->Items(ARow)->Cells()->Items(ACell);
  };
  const auto startOf = [this, cellOf](int32_t ATable, int32_t ARow, int32_t ACell) {
    return Body().Paragraphs()->GetItem(cellOf(ATable, ARow, ACell)->StartParagraphIndex())->LogPosition();
  };
  // Just past the cell's last paragraph mark.
  const auto endOf = [this, cellOf](int32_t ATable, int32_t ARow, int32_t ACell) {
    const TdxParagraph* last = Body().Paragraphs()->GetItem(cellOf(ATable, ARow, ACell)->EndParagraphIndex());
    return last->LogPosition() + last->Length();
  };
  // Three ways to set the same bounds; each case below runs with all of them, since none may leave
  // the cells of the earlier selection in place.
  enum class TSetter { Selection, SelectionInAnUpdate, ActiveItem };
  enum class TRun { Merge, DeleteRows, ShadeGreen };
  struct TCase {
    const char* Name;
    // A function rather than a pair of numbers, because the cases are built while the fixture's
    // document with one table is still loaded. The positions in the second table exist only after
    // the loop has loaded TwoTables.
    std::function<std::pair<int32_t, int32_t>()> Bounds;
    TRun Command;
    bool Enabled;
    const char* Shape;  // after the command
  };
  const std::vector<TCase> cases{
      {"plain text, merge",
       [] {
         return std::pair{1, 4};
       },
       TRun::Merge, false, "a b c/d e f/g h i|p q/r s"},
      {"plain text, delete rows",
       [] {
         return std::pair{2, 2};
       },
       TRun::DeleteRows, false, "a b c/d e f/g h i|p q/r s"},
      {"the other table, merge",
       [&] {
         return std::pair{startOf(1, 0, 0), endOf(1, 1, 1)};
       },
       TRun::Merge, true, "a b c/d e f/g h i|p.q.r.s"},
      {"one cell of the other table, shading",
       [&] {
         return std::pair{startOf(1, 1, 1), startOf(1, 1, 1)};
       },
       TRun::ShadeGreen, true, "a b c/d e f/g h i|p q/r [s]"},
      {"one cell, delete rows",
       [&] {
         // The range covers "e" without its mark, and the row "d e f" still goes as a whole.
         return std::pair{startOf(0, 1, 1), startOf(0, 1, 1) + 1};
       },
       TRun::DeleteRows, true, "a b c/g h i|p q/r s"},
      {"two cells of one row, merge",
       [&] {
         return std::pair{startOf(0, 2, 0), endOf(0, 2, 1)};
       },
       TRun::Merge, true, "a b c/d e f/g.h i|p q/r s"},
      {"two rows of two cells, shading",
       [&] {
         // As plain text this range runs from "a" past "c" to the end of "e". The command is
         // expected to shade the rectangle between the two corner cells, so "c" stays unshaded.
         return std::pair{startOf(0, 0, 0), endOf(0, 1, 1)};
       },
       TRun::ShadeGreen, true, "[a] [b] c/[d] [e] f/g h i|p q/r s"},
  };
  for (const TCase& c : cases) {
    for (const TSetter setter : {TSetter::Selection, TSetter::SelectionInAnUpdate, TSetter::ActiveItem}) {
      SCOPED_TRACE(std::string(c.Name) + ", setter " + std::to_string(static_cast<int>(setter)));
      Control->SetRtfText(TwoTables);
      Model().History()->Clear();
      // The first table, selected as a drag over it selects it: one range per row, its cells
      // recorded.
      SelectCells(0, 0, 2, 2);
      // Makes sure the old selection really recorded cells in three rows; without it there would
      // be nothing left over for the new bounds to replace.
      ASSERT_EQ(Selection().GetSelectedTableRows().size(), 3u);
      ASSERT_EQ(Selection().ItemCount(), 3);

      const auto [start, end] = c.Bounds();
      switch (setter) {
        case TSetter::Selection:
          Select(start, end);
          break;
        case TSetter::SelectionInAnUpdate:
          Model().BeginUpdate();
          // The end is set before the start, so for a moment the new end stands beside the old
          // start. The update encloses both calls.
          Selection().SetEnd(end);
          Selection().SetStart(start);
          Model().EndUpdate();
          break;
        case TSetter::ActiveItem:
          // The drag left three ranges. They are cleared first, and the bounds then go straight to
          // the active range instead of through the selection.
          Selection().ClearMultiSelection();
          Selection().ActiveSelection()->SetStart(start);
          Selection().ActiveSelection()->SetEnd(end);
          break;
      }
      const TdxTableCell* first = Selection().SelectedCells()->FirstSelectedCell();
      const TdxParagraph* atStart = Body().Paragraphs()->GetItem(Body().FindParagraphIndex(start));
      // Both sides must agree on whether there is a cell: bounds in plain text must leave no
      // selected cell, bounds in a table must have one. The check does not stop the test, so the
      // next condition tests both pointers again.
      EXPECT_EQ(first != nullptr, atStart->GetCell() != nullptr) << "the cell at the start, or none";
      if (first != nullptr && atStart->GetCell() != nullptr) {
        EXPECT_EQ(first->Table(), atStart->GetCell()->Table());
      }

      switch (c.Command) {
        case TRun::Merge:
          EXPECT_EQ(Enabled(Id::MergeTableCells), c.Enabled);
          // Runs in the disabled cases too, where the shape compared at the end must be that of
          // the untouched document.
          Run(Id::MergeTableCells);
          break;
        case TRun::DeleteRows:
          EXPECT_EQ(Enabled(Id::DeleteTableRows), c.Enabled);
          Run(Id::DeleteTableRows);
          break;
        case TRun::ShadeGreen: {
          EXPECT_EQ(Enabled(Id::ChangeTableCellsShading), c.Enabled);
          auto command = Command(Id::ChangeTableCellsShading);
          // The colour travels in the state, so Run cannot be used. The state is made by the
          // command, updated, and only then given its value; the cast to a reference throws if the
          // state does not hold a colour.
          const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
          command->UpdateUIState(*state);
          dynamic_cast<IdxValueBasedCommandUIState<TdxAlphaColor>&>(*state).SetValue(Green);
          // ForceExecute is called here without Run, so the test has to look at the enabled flag
          // itself.
          if (state->Enabled()) command->ForceExecute(*state);
          break;
        }
      }
      EXPECT_EQ(TablesShape(Body()), c.Shape);
    }
  }
}
