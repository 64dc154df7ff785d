/*
 * Runs the commands that insert tables, rows, columns and cells, and checks the resulting size,
 * column widths, style, selection and undo history. The fixture loads nothing by itself: a test
 * calls Load, which also empties the history, then selects a position and runs a command. For the
 * insert dialog, the test window supplies the answer and records the parameters the form was shown
 * with. Positions are looked up in the current document through CellStart, so they have to be read
 * again after an edit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableStyle.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

// "before" then a 2 x 2 table "a b / c d", then "after".
const char16_t* const TwoByTwo =
    u"{\\rtf1 before\\par"
    u"\\trowd\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row "
    u"\\trowd\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row "
    u"\\pard after\\par}";

class TdxTableInsertionCommandsTest : public TdxCommandsTest {
 protected:
  // Emptying the history after the load lets ExpectOneUndoStep expect index 0 for the command's
  // step. A test that changes the model after loading has to empty it once more.
  void Load(const char16_t* ARtf) {
    Control->SetRtfText(ARtf);
    Model().History()->Clear();
  }
  TdxTable* TableAt(int32_t AIndex) const { return Body().Tables()->GetTable(AIndex); }
  // In TwoByTwo "a" starts at 7, after the six letters of "before" and their mark, and each
  // further cell starts two positions later: "b" at 9, "c" at 11, "d" at 13.
  int32_t CellStart(int32_t ATable, int32_t ARow, int32_t ACell) const {
    const TdxTableCell* cell = TableAt(ATable)->Rows()->Items(ARow)->Cells()->Items(ACell);
    return Body().Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition();
  }
  // The preferred widths from left to right, as stored in the cells and not as laid out on a page.
  std::vector<int32_t> RowWidths(const TdxTableRow& ARow) const {
    std::vector<int32_t> result;
    for (int32_t i = 0; i < ARow.Cells()->Count(); ++i)
      result.push_back(ARow.Cells()->Items(i)->PreferredWidth().Value());
    return result;
  }
  // Expects an empty history before the command and a dump taken before it. An empty history
  // afterwards stops the helper ahead of the undo; otherwise one undo must restore the old dump
  // and one redo the new one.
  void ExpectOneUndoStep(const std::string& ABefore) {
    const std::string after = CanonicalDocumentDump(*Control);
    EXPECT_NE(after, ABefore);
    TdxDocumentHistory& history = *Model().History();
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.CurrentIndex(), 0) << "more than one undo step";
    history.Undo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), ABefore);
    history.Redo();
    EXPECT_EQ(CanonicalDocumentDump(*Control), after);
  }
};

TEST_F(TdxTableInsertionCommandsTest, InsertTableOpensOnTwoByFiveEveryTimeAndInsertsTheChosenSizeAsOneStep) {
  Load(u"{\\rtf1 text\\par}");
  // The answer the test window gives in place of a user: 3 rows and 2 columns, unlike the 2 x 5
  // the form opens with, so the two cannot be mixed up below.
  Window.InsertTableAnswer = TdxCreateTableParameters(3, 2);
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::InsertTable);
  ASSERT_EQ(Body().Tables()->Count(), 1);
  EXPECT_EQ(TableAt(0)->Rows()->Count(), 3);
  EXPECT_EQ(TableAt(0)->FirstRow()->Cells()->Count(), 2);
  EXPECT_EQ(Selection().Start(), CellStart(0, 0, 0)) << "the caret goes into the first cell";
  ExpectOneUndoStep(before);

  Window.InsertTableAnswer.reset();  // the second time the user cancels: nothing changes
  const std::string afterFirst = CanonicalDocumentDump(*Control);
  Run(Id::InsertTable);
  EXPECT_EQ(CanonicalDocumentDump(*Control), afterFirst);
  ASSERT_EQ(Window.InsertTableFormShownWith.size(), 2U);
  // Both times the form must open on 2 rows and 5 columns; the 3 x 2 chosen the first time is not
  // remembered.
  for (const TdxCreateTableParameters& shown : Window.InsertTableFormShownWith) {
    EXPECT_EQ(shown.RowCount, 2);
    EXPECT_EQ(shown.ColumnCount, 5);
  }
}

TEST_F(TdxTableInsertionCommandsTest, InsertTableIsRefusedOnAReadOnlyControlOrWithTablesDisabled) {
  Load(u"{\\rtf1 text\\par}");
  EXPECT_TRUE(Enabled(Id::InsertTable));
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::InsertTable));
  Control->SetReadOnly(false);
  Model().DocumentCapabilities()->SetTables(TdxDocumentCapability::Disabled);
  EXPECT_FALSE(Enabled(Id::InsertTable));
  // With an answer ready, a dialog shown by mistake would end in a table. The count of 0 and the
  // empty list of shown forms therefore both prove the refusal.
  Window.InsertTableAnswer = TdxCreateTableParameters(2, 2);
  Run(Id::InsertTable);
  EXPECT_EQ(Body().Tables()->Count(), 0);
  EXPECT_TRUE(Window.InsertTableFormShownWith.empty()) << "a disabled command shows no dialog";
}

// The outer width and the cell margins the table's style gives its outer cells (108 each side
// here) make the available width, which is shared from the left.
TEST_F(TdxTableInsertionCommandsTest, TheWidthIsSharedFromLeftToRightWithTheRemainderOnTheRight) {
  // OuterWidth is what the command is given, Expected the width of each column after the margins
  // are added. The inner command is used because it takes the width directly.
  struct TCase {
    int32_t Columns;
    int32_t OuterWidth;
    std::vector<int32_t> Expected;
  };
  // Each column takes the remaining width divided by the remaining columns, rounded down. For 787
  // + 216 = 1003 and five columns: 1003 / 5 = 200, 803 / 4 = 200, 603 / 3 = 201, then 201 twice.
  // In the last case the outer width is negative, yet 7 is available and gives 1, 2, 2, 2.
  for (const TCase& c : std::vector<TCase>{{5, 1003 - 216, {200, 200, 201, 201, 201}},
                                           {3, 225 - 216, {75, 75, 75}},
                                           {4, 7 - 216, {1, 2, 2, 2}}}) {
    SCOPED_TRACE(c.OuterWidth);
    Load(u"{\\rtf1 text\\par}");
    TdxInsertTableInnerCommand inner(&Window);
    inner.SetStartPosition(0);
    inner.SetRowCount(1);
    inner.SetColumnCount(c.Columns);
    inner.SetColumnWidth(c.OuterWidth);
    inner.Execute();
    ASSERT_EQ(Body().Tables()->Count(), 1);
    EXPECT_EQ(RowWidths(*TableAt(0)->FirstRow()), c.Expected);
  }
}

// Without a view a new table is as wide as its section's text: in a header or a text box that is
// the section the header shows in or the box is anchored in, here the wide landscape second one,
// not the section that the story's own positions would fall in were they the main text's.
TEST_F(TdxTableInsertionCommandsTest, ATableInAHeaderOrATextBoxIsAsWideAsItsSectionsText) {
  // The first section's text is 12240 - 1800 - 1800 = 8640 twips wide. The second is on a page
  // 15840 wide and holds both the header and the anchor of the text box.
  const char16_t* const twoSections =
      u"{\\rtf1\\paperw12240\\paperh15840\\margl1800\\margr1800 one\\par\\sect"
      u"\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240{\\header\\pard head\\par}two "
      u"{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt\\pard box\\par}}}\\par}";
  const auto tableWidth = [&](TdxPieceTable& AStory) {
    EXPECT_EQ(AStory.Tables()->Count(), 1);
    // Returns early so that a missing table is not read. An ASSERT cannot be used here, since the
    // lambda returns a value.
    if (AStory.Tables()->Count() != 1) return 0;
    int32_t sum = 0;
    for (const int32_t width : RowWidths(*AStory.Tables()->GetTable(0)->FirstRow())) sum += width;
    return sum;
  };
  // The widths a table of each section's body takes.
  int32_t bodyWidths[2] = {0, 0};
  // Measures the widths to compare with, using the same command in the main text: at position 0
  // for the first section and at the document's end for the second. The reload keeps it at one
  // table for each measurement.
  for (int32_t section : {0, 1}) {
    Load(twoSections);
    const int32_t at = section == 0 ? 0 : Body().DocumentEndLogPosition();
    Select(at, at);
    TdxInsertTableCommand(&Window).InsertTableWithSize(1, 2);
    bodyWidths[section] = tableWidth(Body());
  }
  // If both sections gave the same width, the comparison below could not tell which one had been
  // used.
  ASSERT_GT(bodyWidths[1], bodyWidths[0]) << "the landscape section is no wider";
  for (const bool header : {true, false}) {
    SCOPED_TRACE(header ? "in the header" : "in the text box");
    Load(twoSections);
    ASSERT_EQ(Model().Sections()->Count(), 2);
    TdxSection* second = Model().GetSection(1);
    TdxPieceTable* story = nullptr;
    if (header) {
      story = static_cast<TdxPieceTable*>(
          second->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable());
    } else {
      // A run may anchor something other than a text box, so its content is cast and skipped when
      // the cast gives null. Should no box be found, story stays null and the assertion after the
      // branches stops the test.
      for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(Body()))
        if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
          story = static_cast<TdxPieceTable*>(box->TextBox()->PieceTable());
    }
    ASSERT_NE(story, nullptr);
    // The section is passed along only for the header. For the text box it is null, and the
    // command has to find the section through the anchor.
    Model().SetActivePieceTable(story, header ? second : nullptr);
    // Position 0 of the story itself. In the main text the same number lies in the first, narrower
    // section, so a mix-up of the two would show in the width.
    Select(0, 0);
    TdxInsertTableCommand(&Window).InsertTableWithSize(1, 2);
    EXPECT_EQ(tableWidth(*story), bodyWidths[1]);
  }
}

TEST_F(TdxTableInsertionCommandsTest, TheSimpleTableStyleIsAppliedOnlyWhenItIsAlive) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted);
    Load(u"{\\rtf1 text\\par}");
    TdxTableStyleCollection& styles = *Model().TableStyles();
    // The index is looked up before the style is marked as deleted. The mark does not remove it
    // from the collection, so the same index can be compared in both passes.
    const int32_t index = styles.GetStyleIndexByName(TdxTableStyleCollection::TableSimpleStyleName);
    ASSERT_GE(index, 0) << "every document has the style";
    if (deleted) styles.GetItem(index)->SetDeletedCore(true);
    TdxInsertTableCommand(&Window).InsertTableWithSize(1, 2);
    ASSERT_EQ(Body().Tables()->Count(), 1);
    if (deleted)
      EXPECT_NE(TableAt(0)->StyleIndex(), index);
    else
      EXPECT_EQ(TableAt(0)->StyleIndex(), index);
  }
}

// "d" and its mark take two positions, so CellStart(0, 1, 1) + 2 is the start of "after". The row
// inserted there is added to the two existing ones, giving 3 rows in one table instead of a second
// table.
TEST_F(TdxTableInsertionCommandsTest, ATableInsertedRightAfterAnotherJoinsIt) {
  Load(TwoByTwo);
  // The paragraph right after the table: the new table ends up directly behind the old one.
  Select(CellStart(0, 1, 1) + 2, CellStart(0, 1, 1) + 2);
  TdxInsertTableCommand(&Window).InsertTableWithSize(1, 2);
  ASSERT_EQ(Body().Tables()->Count(), 1);
  EXPECT_EQ(TableAt(0)->Rows()->Count(), 3);
}

// "before" keeps positions 0 to 5, the new paragraph mark takes 6, and the table begins at 7.
TEST_F(TdxTableInsertionCommandsTest, ATableInTheMiddleOfAParagraphSplitsItFirst) {
  Load(u"{\\rtf1 beforeafter\\par}");
  Select(6, 6);
  TdxInsertTableCommand(&Window).InsertTableWithSize(1, 1);
  ASSERT_EQ(Body().Tables()->Count(), 1);
  EXPECT_EQ(Body().GetPlainText(0, 6), u"before");
  EXPECT_EQ(CellStart(0, 0, 0), 7) << "the table starts at the new paragraph";
}

TEST_F(TdxTableInsertionCommandsTest, InsertRowUsesTheSelectionEndParagraphAndSelectsTheNewRow) {
  Load(TwoByTwo);
  // A selection from "a" to the start of "c": the range ends at row 2's start, so the row
  // below row 1 is inserted.
  Select(CellStart(0, 0, 0), CellStart(0, 1, 0));
  const std::string before = CanonicalDocumentDump(*Control);
  Run(Id::InsertTableRowBelow);
  ASSERT_EQ(TableAt(0)->Rows()->Count(), 3);
  // "c" has moved from row 1 to row 2, so the new row lies between the two old ones.
  EXPECT_EQ(Body().GetPlainText(CellStart(0, 2, 0), 1), u"c");
  // The cast gives null when the selection holds no collection of selected rows; the assertion
  // ends the test before it is used.
  const auto* cells = dynamic_cast<TdxSelectedCellsCollection*>(Selection().SelectedCells());
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->RowsCount(), 1);
  EXPECT_EQ(cells->First()->Row(), TableAt(0)->Rows()->Items(1)) << "the new row is selected";
  ExpectOneUndoStep(before);
}

TEST_F(TdxTableInsertionCommandsTest, InsertColumnsAndRowsOnEitherSide) {
  // The size alone does not show on which side something was inserted, so "a" serves as a marker.
  // A row above moves it to row 1 and a column to the left to cell 1; the other two commands leave
  // it at (0, 0).
  struct TCase {
    Id Command;
    int32_t Rows;
    int32_t Cells;
    int32_t TextRow;  // where "a" ends up
    int32_t TextCell;
  };
  for (const TCase& c : std::vector<TCase>{{Id::InsertTableRowAbove, 3, 2, 1, 0},
                                           {Id::InsertTableRowBelow, 3, 2, 0, 0},
                                           {Id::InsertTableColumnToTheLeft, 2, 3, 0, 1},
                                           {Id::InsertTableColumnToTheRight, 2, 3, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.Command));
    Load(TwoByTwo);
    Select(CellStart(0, 0, 0), CellStart(0, 0, 0));
    const std::string before = CanonicalDocumentDump(*Control);
    Run(c.Command);
    EXPECT_EQ(TableAt(0)->Rows()->Count(), c.Rows);
    EXPECT_EQ(TableAt(0)->FirstRow()->Cells()->Count(), c.Cells);
    EXPECT_EQ(Body().GetPlainText(CellStart(0, c.TextRow, c.TextCell), 1), u"a");
    ExpectOneUndoStep(before);
  }
}

// Rows of different reach: the first row starts two grid columns right of the rows below (its
// cells at columns 2 to 4, theirs at 0 to 2). A column inserted in the rows below is selected
// there, as in a regular table: its new cells and nothing else, and the redo selects them again.
TEST_F(TdxTableInsertionCommandsTest, ColumnInsertedBesideACellThatAShortFirstRowDoesNotReachIsSelected) {
  for (const Id command : {Id::InsertTableColumnToTheLeft, Id::InsertTableColumnToTheRight}) {
    SCOPED_TRACE(static_cast<int>(command));
    Load(
        u"{\\rtf1 before\\par"
        u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row "
        u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl d\\cell e\\cell f\\cell\\row "
        u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl g\\cell h\\cell i\\cell\\row "
        u"\\pard after\\par}");
    // Shifts the first row after the load, so the history is emptied again. Otherwise this change
    // would be among the steps that can be undone.
    TableAt(0)->FirstRow()->SetGridBefore(2);
    Model().History()->Clear();
    // "h" for a column to its left, "g" for one to its right: either way the new cells stand at
    // grid column 1 of the two lower rows, which the first row does not reach.
    const int32_t pattern = command == Id::InsertTableColumnToTheLeft ? 1 : 0;
    Select(CellStart(0, 2, pattern), CellStart(0, 2, pattern));
    Run(command);
    // Writes the selected cells as "row:first-last " for each row. "1:1-1 2:1-1 " means cell 1
    // alone in rows 1 and 2; row 0 must not appear. Without a cell collection the result is empty.
    const auto selected = [&] {
      const auto* cells = dynamic_cast<TdxSelectedCellsCollection*>(Selection().SelectedCells());
      std::string result;
      for (int32_t i = 0; cells != nullptr && i < cells->RowsCount(); ++i) {
        const TdxSelectedCellsIntervalInRow& row = *cells->GetItem(i);
        result += std::to_string(row.Row()->IndexInTable()) + ":" +
                  std::to_string(row.NormalizedStartCellIndex()) + "-" +
                  std::to_string(row.NormalizedEndCellIndex()) + " ";
      }
      return result;
    };
    EXPECT_EQ(selected(), "1:1-1 2:1-1 ");
    for (const int32_t row : {1, 2}) {
      EXPECT_EQ(TableAt(0)->Rows()->Items(row)->Cells()->Items(1)->GetStartColumnIndexConsiderRowGrid(), 1);
      EXPECT_EQ(Body().GetPlainText(CellStart(0, row, 1), 1), u"\r") << "a new, empty cell";
    }
    // The insertion is the only step in the history, so one undo takes the column out, and the
    // redo has to restore the selection as well as the cells.
    Model().History()->Undo();
    Model().History()->Redo();
    EXPECT_EQ(selected(), "1:1-1 2:1-1 ");
  }
}

// Position 1 lies inside "before", where there is no row to insert beside. The same command is
// enabled as soon as the caret is in "a", so the refusals that follow come from the control or the
// capability and not from the position.
TEST_F(TdxTableInsertionCommandsTest, TheElementCommandsNeedATableAnEditableControlAndTables) {
  Load(TwoByTwo);
  Select(1, 1);  // outside the table
  EXPECT_FALSE(Enabled(Id::InsertTableRowBelow));
  Select(CellStart(0, 0, 0), CellStart(0, 0, 0));
  EXPECT_TRUE(Enabled(Id::InsertTableRowBelow));
  Control->SetReadOnly(true);
  EXPECT_FALSE(Enabled(Id::InsertTableColumnToTheLeft));
  Control->SetReadOnly(false);
  // Hidden does more than Disabled in that the command must also be invisible. The state is
  // fetched by hand here because both flags are read from it.
  Model().DocumentCapabilities()->SetTables(TdxDocumentCapability::Hidden);
  auto command = Command(Id::InsertTableRowAbove);
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->UpdateUIState(*state);
  EXPECT_FALSE(state->Enabled());
  EXPECT_FALSE(state->Visible());
}

// Column 0 is one cell merged over three rows, started by \clvmgf and continued by \clvmrg.
// Pushing it down takes as many new rows as it spans, so the table grows from 3 to 6.
TEST_F(TdxTableInsertionCommandsTest, ShiftDownBesideAVerticalMergeOfThreeAppendsThreeRows) {
  Load(
      u"{\\rtf1 "
      u"\\trowd\\clvmgf\\cellx2000\\cellx4000\\intbl m\\cell x\\cell\\row "
      u"\\trowd\\clvmrg\\cellx2000\\cellx4000\\intbl \\cell y\\cell\\row "
      u"\\trowd\\clvmrg\\cellx2000\\cellx4000\\intbl \\cell z\\cell\\row "
      u"\\pard after\\par}");
  Select(CellStart(0, 0, 0), CellStart(0, 0, 0));
  TdxInsertTableCellsWithShiftToTheVerticallyCommand command(&Window);
  command.Execute();
  EXPECT_EQ(TableAt(0)->Rows()->Count(), 6);
}

TEST_F(TdxTableInsertionCommandsTest, TheCellsDispatcherRunsItsOperationThroughTheOperationsState) {
  Load(TwoByTwo);
  Select(CellStart(0, 0, 0), CellStart(0, 0, 0));
  {
    TdxInsertTableCellsDispatcherCommand dispatcher(&Window);
    TdxDefaultCommandUIState plain;
    dispatcher.ForceExecute(plain);  // not a cells state: nothing
    EXPECT_EQ(TableAt(0)->Rows()->Count(), 2);
  }
  // Builds a new dispatcher and a new state for each call, so nothing carries over from an
  // operation that was refused. The chosen operation reaches the dispatcher only through the
  // state's value.
  auto run = [this](TdxTableCellOperation AOperation) {
    TdxInsertTableCellsDispatcherCommand dispatcher(&Window);
    TdxDefaultValueBasedCommandUIState<TdxTableCellsParameters> state;
    state.SetValue(TdxTableCellsParameters(AOperation));
    dispatcher.ForceExecute(state);
  };
  // A read-only control, disabled tables and protection refuse the operation the dialog chose.
  Control->SetReadOnly(true);
  run(TdxTableCellOperation::RowOperation);
  EXPECT_EQ(TableAt(0)->Rows()->Count(), 2);
  Control->SetReadOnly(false);
  Model().DocumentCapabilities()->SetTables(TdxDocumentCapability::Disabled);
  run(TdxTableCellOperation::ShiftToTheHorizontally);
  EXPECT_EQ(TableAt(0)->FirstRow()->Cells()->Count(), 2);
  // Tables are allowed again, and the row operation refused above now adds a row. This shows that
  // the earlier refusals came from the settings.
  Model().DocumentCapabilities()->SetTables(TdxDocumentCapability::Default);
  run(TdxTableCellOperation::RowOperation);
  EXPECT_EQ(TableAt(0)->Rows()->Count(), 3);
  // The row operation may have moved the selection, so the caret is put back into the first cell
  // before the column is inserted.
  Select(CellStart(0, 0, 0), CellStart(0, 0, 0));
  run(TdxTableCellOperation::ColumnOperation);
  EXPECT_EQ(TableAt(0)->FirstRow()->Cells()->Count(), 3);
}

}  // namespace
