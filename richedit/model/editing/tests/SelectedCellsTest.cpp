/*
 * Checks how the cells between a start and an end cell of a table become one interval per row, and
 * what the resulting collection reports about itself. A fixture builds a 3 x 3 grid, and the tests
 * ask a calculator for selections in it, comparing the intervals as text where rows and direction
 * matter. Spans, grid offsets and merging are changed on the live grid between calls, so a result
 * holds for the grid as it was at its call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxSelectedCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillParagraphs(Model, 20);
    // Paragraphs 0 to 8 fill the cells row by row, so paragraph 4 is cell (1, 1); those from 9 on
    // stay outside the grid.
    Grid = Pieces().ConvertParagraphsToTable(0, 3, 3);
  }
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) { return Grid->Rows()->Items(ARow)->Cells()->Items(ACell); }
  // Every interval as "row:start-end", in list order.
  static std::string Intervals(const TdxSelectedCellsCollection& ACells) {
    std::string result;
    for (int32_t i = 0; i < ACells.RowsCount(); ++i) {
      const TdxSelectedCellsIntervalInRow& item = *ACells.GetItem(i);
      // The indices are printed as stored, not normalized, so a backward selection reads "2:2-0".
      result += (result.empty() ? "" : " ") + std::to_string(item.Row()->IndexInTable()) + ":" +
                std::to_string(item.StartCellIndex()) + "-" + std::to_string(item.EndCellIndex());
    }
    return result;
  }

  TdxDocumentModel Model;
  TdxTable* Grid = nullptr;
};

}  // namespace

TEST_F(TdxSelectedCellsTest, SelectionsBetweenTwoCellsRowByRow) {
  TdxTableStructureBySelectionCalculator calculator(&Pieces());
  const auto single = calculator.Calculate(Cell(1, 1), Cell(1, 1));
  EXPECT_EQ(Intervals(*single), "1:1-1");
  EXPECT_TRUE(single->SelectedOnlyOneCell());

  // Rows are listed from the start cell's row, here upwards from 2 to 0, while the top left cell
  // is the same as for a forward selection.
  const auto backward = calculator.Calculate(Cell(2, 2), Cell(0, 0));
  EXPECT_EQ(Intervals(*backward), "2:2-0 1:2-0 0:2-0");
  EXPECT_EQ(backward->TopLeftCell(), Cell(0, 0));
  EXPECT_TRUE(backward->IsSelectedEntireTable());
  EXPECT_TRUE(backward->IsSelectedEntireTableRows());
  EXPECT_TRUE(backward->IsSquare());

  // With true as third argument, one cell stands for its whole column: (0, 1) gives cell 1 in all
  // three rows, where the call without it above gave a single interval.
  const auto columns = calculator.Calculate(Cell(0, 1), Cell(0, 1), true);
  EXPECT_EQ(Intervals(*columns), "0:1-1 1:1-1 2:1-1");
  EXPECT_TRUE(columns->IsSelectedEntireTableColumns());
  EXPECT_FALSE(columns->IsSelectedEntireTableRows());

  TdxTable* other = Pieces().ConvertParagraphsToTable(12, 1, 2);
  EXPECT_THROW(calculator.Calculate(Cell(0, 0), other->FirstRow()->FirstCell()), EdxRichEditException);
}

TEST_F(TdxSelectedCellsTest, ShortAndShiftedRowsBoundTheIntervals) {
  TdxTableStructureBySelectionCalculator calculator(&Pieces());
  // The last cell spans three columns: the other rows are short of the right column and their
  // intervals run to their last cells.
  Cell(2, 2)->SetColumnSpan(3);
  EXPECT_EQ(Intervals(*calculator.Calculate(Cell(0, 0), Cell(2, 2))), "0:0-2 1:0-2 2:0-2");
  // A row whose cells all end before the left column stops the walk.
  Cell(2, 2)->SetColumnSpan(1);
  Grid->Rows()->Items(0)->SetGridBefore(3);
  Grid->Rows()->Items(2)->SetGridBefore(3);
  // The outer rows now cover grid columns 3 to 5 and the middle row still 0 to 2. The walk stops
  // at row 1, so row 2 is missing although it holds the end cell.
  EXPECT_EQ(Intervals(*calculator.Calculate(Cell(0, 0), Cell(2, 0))), "0:0-0");
}

TEST_F(TdxSelectedCellsTest, MergedCellsCountTheirRowsOnce) {
  Cell(0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  TdxTableStructureBySelectionCalculator calculator(&Pieces());
  const auto rows = calculator.Calculate(Cell(0, 0), Cell(1, 2));
  // A merged cell is counted where it restarts: 2 there and 0 where it continues, so the spans add
  // up to 2 rows, not 3.
  EXPECT_EQ(rows->GetCellRowSpan(Cell(0, 0)), 2);
  EXPECT_EQ(rows->GetCellRowSpan(Cell(1, 0)), 0);
  EXPECT_EQ(rows->GetSelectedRowsCount(0), 2);
  EXPECT_EQ(rows->GetSelectedRowsCount(1), 2);
  EXPECT_TRUE(rows->IsSquare());
  EXPECT_EQ(rows->GetSelectedTableRows().size(), 2u);

  const auto start = calculator.SetStartCell(Pieces().Paragraphs()->GetItem(4)->LogPosition());
  EXPECT_EQ(start->FirstSelectedCell(), Cell(1, 1));
  EXPECT_TRUE(start->SelectedOnlyOneCell());
  // A position outside every table still gives an object, with no rows in it.
  const auto outside = calculator.SetStartCell(Pieces().Paragraphs()->GetItem(15)->LogPosition());
  EXPECT_FALSE(outside->IsNotEmpty());
  EXPECT_EQ(outside->RowsCount(), 0);
}
