/*
 * Checks the commands that select table rows, columns and cells, those that switch the autofit
 * mode of a table, and the one that toggles the gridlines. The tests place the selection by the
 * start positions of cells, run a command by its identifier and compare the selected cells written
 * as short text, or the widths stored in the model. The column selection and the calculation of
 * real widths are also called directly, with values no selection supplies. Positions are read from
 * the loaded document, so Load has to come before any helper that looks up a cell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richedit/commands/TableSelectionCommands.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableOptions.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/testing/CommandTestSupport.h"

namespace {

using Id = TdxRichEditCommandId;

// Three rows: "a b c", "d e" (a shorter row: its second cell spans two columns), "g h i".
const char16_t* const ThreeRows =
    u"{\\rtf1 "
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row "
    u"\\trowd\\cellx1000\\cellx3000\\intbl d\\cell e\\cell\\row "
    u"\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl g\\cell h\\cell i\\cell\\row "
    u"\\pard after\\par}";

// The helpers look up the first table on each call and keep no pointers, so they stay usable after
// a test loads another document.
class TdxTableSelectionCommandsTest : public TdxCommandsTest {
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
    // A cell begins where its first paragraph begins. ACell counts the cells of that row, not grid
    // columns, so in the shorter second row of ThreeRows cell 1 is "e".
    return Body().Paragraphs()->GetItem(Cell(ARow, ACell)->StartParagraphIndex())->LogPosition();
  }
  // "row:first-last" for every row of selected cells, in selection order.
  std::string SelectedCells() const {
    // A selection without this kind of collection gives "none", so a comparison fails with
    // readable text instead of a null access.
    const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(Selection().SelectedCells());
    if (cells == nullptr) return "none";
    std::string result;
    for (int32_t i = 0; i < cells->RowsCount(); ++i) {
      const TdxSelectedCellsIntervalInRow& row = *cells->GetItem(i);
      if (!result.empty()) result += " ";
      result += std::to_string(row.Row()->IndexInTable()) + ":" + std::to_string(row.StartCellIndex()) + "-" +
                std::to_string(row.EndCellIndex());
    }
    return result;
  }
};

TEST_F(TdxTableSelectionCommandsTest, SelectRowKeepsTheDirectionOfTheSelection) {
  Load(ThreeRows);
  Select(CellStart(2, 1), CellStart(1, 0));  // from "h" up to "d"
  Run(Id::SelectTableRow);
  // The rows come in the order of the drag, lower row first, and the cells run backwards as well:
  // row 2 has three cells, hence 2-0, and row 1 has two, hence 1-0. Sorting either would lose the
  // direction.
  EXPECT_EQ(SelectedCells(), "2:2-0 1:1-0");
  EXPECT_GT(Selection().First()->Start(), Selection().First()->End())
      << "backwards, from the lower row's end";
  Select(CellStart(0, 1), CellStart(0, 1));
  Selection().SetStartCell(CellStart(0, 1));  // as a caret move leaves it
  Run(Id::SelectTableRow);
  EXPECT_EQ(SelectedCells(), "0:0-2");
}

TEST_F(TdxTableSelectionCommandsTest, SelectColumnRunsFromTheLeftmostStartToTheRightmostEndOfTheRows) {
  Load(ThreeRows);
  // "b" in the first row and "e" (grid columns 1 and 2) in the second: columns 1 to 2.
  Select(CellStart(0, 1), CellStart(1, 1));
  Run(Id::SelectTableColumns);
  // The range of grid columns 1 to 2 becomes cell indexes row by row: "b" and "c" are cells 1-2,
  // the wide "e" alone covers both columns and is 1-1, and "h" and "i" are 1-2 again.
  EXPECT_EQ(SelectedCells(), "0:1-2 1:1-1 2:1-2");
  EXPECT_TRUE(
      dynamic_cast<TdxSelectedCellsCollection*>(Selection().SelectedCells())->IsSelectedEntireTableColumns());
}

// The end column is covered by no cell of the first row: the rows below are searched.
TEST_F(TdxTableSelectionCommandsTest, SelectColumnPastAShortFirstRowSearchesTheRowsBelow) {
  Load(
      u"{\\rtf1 "
      u"\\trowd\\cellx1000\\intbl a\\cell\\row "
      u"\\trowd\\cellx1000\\cellx2000\\intbl b\\cell c\\cell\\row "
      u"\\pard after\\par}");
  TdxSelectTableColumnsSelectionCommand command(&Window);
  // Switches off the selector's own calculation, so that the rows and column range set below are
  // the ones used.
  command.Selector().SetCanCalculateExecutionParameters(false);
  command.Selector().SetRows(Table()->Rows());
  command.Selector().SetStartColumnIndex(1);
  command.Selector().SetEndColumnIndex(1);
  command.Execute();
  // Row 0 has just cell 0 and is missing from the result. Column 1 is found in row 1, as its
  // second cell.
  EXPECT_EQ(SelectedCells(), "1:1-1");
}

TEST_F(TdxTableSelectionCommandsTest, SelectCellTakesTheWholeCellOrNothingForARowOfSeveral) {
  Load(ThreeRows);
  // One position past the start: after the letter "b" and before the cell's end mark, so the
  // command has to extend the selection both ways.
  Select(CellStart(0, 1) + 1, CellStart(0, 1) + 1);
  Run(Id::SelectTableCell);
  EXPECT_EQ(SelectionStart(), CellStart(0, 1));
  EXPECT_EQ(SelectionEnd(), CellStart(0, 2)) << "the cell's end mark is selected too";

  Select(CellStart(0, 0), CellStart(0, 2));  // "a" and "b": two cells of one row
  // The position lies one before the start of "c", so it still belongs to "b" and the selection
  // covers two cells.
  Selection().UpdateTableSelectionEnd(CellStart(0, 2) - 1);
  const int32_t start = SelectionStart(), end = SelectionEnd();
  Run(Id::SelectTableCell);
  EXPECT_EQ(SelectionStart(), start);
  EXPECT_EQ(SelectionEnd(), end);
}

TEST_F(TdxTableSelectionCommandsTest, AutoFitWindowSharesTheHundredPercentByTheFirstRow) {
  // A first row of 9000: cells of 3000, 2000 and 4000.
  Load(
      u"{\\rtf1 \\trowd\\clftsWidth3\\clwWidth3000\\cellx3000\\clftsWidth3\\clwWidth2000\\cellx5000"
      u"\\clftsWidth3\\clwWidth4000\\cellx9000\\intbl a\\cell b\\cell c\\cell\\row \\pard after\\par}");
  Select(CellStart(0, 0), CellStart(0, 0));
  Run(Id::ToggleTableAutoFitWindow);
  // The whole width is 100 percent, 5000 fiftieths, shared by each cell's part of 9000 and rounded
  // up: 3000 gives 1666.7, so 1667; 2000 gives 1111.1, so 1112; 4000 gives 2222.2, so 2223. The
  // sum may thus pass 5000, here 5002.
  const std::vector<int32_t> expected = {1667, 1112, 2223};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Cell(0, i)->PreferredWidth().Type(), TdxWidthUnitType::FiftiethsOfPercent);
    EXPECT_EQ(Cell(0, i)->PreferredWidth().Value(), expected[static_cast<size_t>(i)]);
  }
  EXPECT_EQ(Table()->TableProperties()->PreferredWidth()->Type(), TdxWidthUnitType::FiftiethsOfPercent);
  EXPECT_EQ(Table()->TableProperties()->PreferredWidth()->Value(), 5000);
  EXPECT_EQ(Table()->TableProperties()->TableLayout(), TdxRichEditTableLayoutType::Autofit);
  // The index counts from 0, so 0 means a single step, although three cells and the table were
  // changed.
  EXPECT_EQ(Model().History()->CurrentIndex(), 0) << "one undo step";

  // The next two commands run on the table as the previous one left it, which makes the percent
  // widths to be removed part of the test.
  Run(Id::ToggleTableAutoFitContents);
  EXPECT_EQ(Cell(0, 0)->PreferredWidth().Type(), TdxWidthUnitType::Auto);
  EXPECT_EQ(Table()->TableProperties()->PreferredWidth()->Type(), TdxWidthUnitType::Auto);
  Run(Id::ToggleTableFixedColumnWidth);
  EXPECT_EQ(Table()->TableProperties()->TableLayout(), TdxRichEditTableLayoutType::Fixed);
  EXPECT_EQ(Table()->TableProperties()->PreferredWidth()->Type(), TdxWidthUnitType::Nil);
}

TEST_F(TdxTableSelectionCommandsTest, RealWidthsKeepAStoredWidthWithinTwoLayoutUnits) {
  Load(
      u"{\\rtf1 \\trowd\\clftsWidth3\\clwWidth1000\\cellx1000\\clftsWidth3\\clwWidth1000\\cellx2000"
      u"\\intbl a\\cell b\\cell\\row \\pard after\\par}");
  TdxDocumentModelTwipsToLayoutTwipsConverter converter;
  // The list holds the borders, not the widths: 1002 - 0 = 1002 for the first cell and 2500 - 1002
  // = 1498 for the second. The first differs from its stored 1000 by 2 and is kept, the second by
  // 498 and is replaced.
  TdxFromAutoToRealWidthsTableCalculator::ApplyRealWidthToTable(*Table(), {0, 1002, 2500}, converter);
  EXPECT_EQ(Cell(0, 0)->PreferredWidth().Value(), 1000) << "1002 is within 2 layout units";
  EXPECT_EQ(Cell(0, 1)->PreferredWidth().Value(), 1498);
}

TEST_F(TdxTableSelectionCommandsTest, TheTableCommandsAreOffOutsideATableAndGridlinesToggle) {
  Load(ThreeRows);
  // The caret goes into the paragraph after the table. The gridlines toggle still works from
  // there, as it changes an option of the document.
  Select(Body().DocumentEndLogPosition() - 1, Body().DocumentEndLogPosition() - 1);
  for (const Id id : {Id::ToggleTableAutoFitWindow, Id::ToggleTableAutoFitContents,
                      Id::ToggleTableFixedColumnWidth, Id::ToggleTableAutoFitPlaceholder})
    EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
  // The start matters for the sequence below: the first toggle leads from Auto to Visible, the
  // second from Visible to Hidden.
  ASSERT_EQ(Model().TableOptions()->GridLines(), TdxRichEditTableGridLinesVisibility::Auto);
  Run(Id::ToggleShowTableGridLines);
  EXPECT_EQ(Model().TableOptions()->GridLines(), TdxRichEditTableGridLinesVisibility::Visible);
  auto command = Command(Id::ToggleShowTableGridLines);
  // The state object starts with defaults, and Checked has a meaning after UpdateUIState has
  // filled it in. It is read while the gridlines are Visible.
  const IdxCommandUIStatePtr state = command->CreateDefaultCommandUIState();
  command->UpdateUIState(*state);
  EXPECT_TRUE(state->Checked());
  Run(Id::ToggleShowTableGridLines);
  EXPECT_EQ(Model().TableOptions()->GridLines(), TdxRichEditTableGridLinesVisibility::Hidden);
}

}  // namespace
