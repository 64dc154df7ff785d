#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Paragraphs p0 ... p9; a table of 3 rows x 2 cells over p1 ... p6.
class TdxSelectionTableCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillParagraphs(Model, 10);
    Table = Pieces().ConvertParagraphsToTable(1, 3, 2);
  }
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  int32_t Start(int32_t AParagraph) { return Pieces().Paragraphs()->GetItem(AParagraph)->LogPosition(); }
  int32_t End(int32_t AParagraph) { return Pieces().Paragraphs()->GetItem(AParagraph)->EndLogPosition(); }
  TdxTableCell* Cell(int32_t ARow, int32_t ACell) {
    return Table->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // A drag: the start set where the mouse went down, then the end moved to each position.
  void Drag(int32_t AFrom, const std::vector<int32_t>& ATo) {
    Selection().SetStart(AFrom);
    Selection().SetEnd(AFrom);
    Selection().SetStartCell(AFrom);
    for (int32_t to : ATo) {
      Selection().SetEnd(to);
      Selection().UpdateTableSelectionEnd(to);
    }
  }
  // The items as "start-end" in list order.
  std::string Items() {
    std::string result;
    for (int32_t i = 0; i < Selection().ItemCount(); ++i) {
      if (i > 0) result += " ";
      result +=
          std::to_string(Selection().Items(i)->Start()) + "-" + std::to_string(Selection().Items(i)->End());
    }
    return result;
  }

  TdxDocumentModel Model;
  TdxTable* Table = nullptr;
};

}  // namespace

TEST_F(TdxSelectionTableCellsTest, StartCellIsTheCellOfThePosition) {
  Selection().SetStartCell(Start(3) + 1);
  ASSERT_NE(Selection().SelectedCells()->FirstSelectedCell(), nullptr);
  EXPECT_EQ(Selection().SelectedCells()->FirstSelectedCell(), Cell(1, 0));
  EXPECT_EQ(Selection().SelectedCells()->OriginalStartLogPosition(), Start(3) + 1);
  Selection().SetStartCell(Start(8));
  EXPECT_FALSE(Selection().SelectedCells()->IsNotEmpty());
  EXPECT_FALSE(Selection().IsWholeSelectionInOneTable());
}

TEST_F(TdxSelectionTableCellsTest, DraggingDownTwoRowsMakesOneItemPerRow) {
  Drag(Start(1) + 1, {Start(5) + 1});
  EXPECT_TRUE(Selection().IsWholeSelectionInOneTable());
  EXPECT_EQ(Selection().GetSelectedTableRows().size(), 3u);
  const std::string expected = std::to_string(Start(1)) + "-" + std::to_string(End(1) + 1) + " " +
                               std::to_string(Start(3)) + "-" + std::to_string(End(3) + 1) + " " +
                               std::to_string(Start(5)) + "-" + std::to_string(End(5) + 1);
  EXPECT_EQ(Items(), expected);
  for (int32_t i = 0; i < Selection().ItemCount(); ++i)
    EXPECT_TRUE(Selection().Items(i)->IsSelectionInTable());
}

TEST_F(TdxSelectionTableCellsTest, DraggingAcrossARowSelectsTheCellsBetween) {
  Drag(Start(3) + 1, {Start(4) + 1});
  EXPECT_EQ(Items(), std::to_string(Start(3)) + "-" + std::to_string(End(4) + 1));
  const auto& cells = *static_cast<const TdxSelectedCellsCollection*>(Selection().SelectedCells());
  ASSERT_EQ(cells.RowsCount(), 1);
  EXPECT_EQ(cells.First()->NormalizedLength(), 1);
}

TEST_F(TdxSelectionTableCellsTest, DraggingBackIntoTheStartCellIsATextSelectionAgain) {
  const int32_t from = Start(1) + 1;
  Drag(from, {Start(5) + 1, from + 1});
  EXPECT_EQ(Selection().ItemCount(), 1);
  EXPECT_EQ(Selection().Start(), from);
  EXPECT_EQ(Selection().End(), from + 1);
  EXPECT_TRUE(Selection().SelectedCells()->SelectedOnlyOneCell());
  EXPECT_EQ(Selection().SelectedCells()->FirstSelectedCell(), Cell(0, 0));
}

TEST_F(TdxSelectionTableCellsTest, DraggingOutOfTheTableKeepsTheStartCellOnly) {
  Drag(Start(3) + 1, {Start(8) + 1});
  EXPECT_EQ(dynamic_cast<const TdxSelectedCellsCollection*>(Selection().SelectedCells()), nullptr);
  EXPECT_EQ(Selection().SelectedCells()->FirstSelectedCell(), Cell(1, 0));
}

TEST_F(TdxSelectionTableCellsTest, DraggingIntoATableFromOutsideTakesWholeRows) {
  // From the text before the table into the second row's first cell: the end goes to the end of
  // that row.
  Drag(Start(0) + 1, {Start(3) + 1});
  EXPECT_EQ(Selection().End(), End(4) + 1);
}

TEST_F(TdxSelectionTableCellsTest, StartLeavingTheTableMovesToTheRowBoundary) {
  Drag(Start(3) + 1, {Start(4) + 1});
  // The start is moved out of the table, before it: the selection starts with the start row.
  Selection().SetStart(Start(0));
  Selection().UpdateTableSelectionStart(Start(0));
  EXPECT_EQ(Selection().Start(), Start(3));
}

TEST(TdxSelectionTableCellsParents, ParentAndCommonTableOfNestedCells) {
  TdxDocumentModel model;
  auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  // A 1 x 2 table whose first cell holds a 2 x 1 table.
  pieceTable.InsertPlainText(0, u"p0\rp1p2p3\rp4\rp5");
  TdxTable* outer = pieceTable.ConvertParagraphsToTable(1, 1, 2);
  const int32_t cellStart = pieceTable.Paragraphs()->GetItem(1)->LogPosition();
  for (int32_t split : {4, 2}) pieceTable.InsertParagraph(cellStart + split);
  TdxTable* inner = pieceTable.ConvertParagraphsToTable(1, 2, 1);
  ExpectTablesConsistent(pieceTable);
  TdxTableCell* outerFirst = outer->FirstRow()->FirstCell();
  TdxTableCell* outerSecond = outer->FirstRow()->LastCell();
  TdxTableCell* innerCell = inner->LastRow()->FirstCell();
  ASSERT_EQ(inner->ParentCell(), outerFirst);
  EXPECT_TRUE(TdxSelection::FirstCellIsParentCellForSecondCellsTable(outerFirst, innerCell));
  EXPECT_FALSE(TdxSelection::FirstCellIsParentCellForSecondCellsTable(innerCell, outerFirst));
  EXPECT_FALSE(TdxSelection::FirstCellIsParentCellForSecondCellsTable(outerSecond, innerCell));
  // The inner cell lifted to the outer level is the outer first cell: a common table with the
  // outer second cell, none with its own parent.
  EXPECT_TRUE(TdxSelection::FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(innerCell,
                                                                                                outerSecond));
  EXPECT_FALSE(TdxSelection::FirstAndSecondCellHaveCommonTableButSecondCellNotParentForFirstCell(innerCell,
                                                                                                 outerFirst));
}

TEST_F(TdxSelectionTableCellsTest, DeletedCellLeavesTheSelectedCells) {
  Drag(Start(3) + 1, {Start(4) + 1});
  Pieces().DeleteTableCellWithContent(Cell(1, 1), nullptr);
  const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(Selection().SelectedCells());
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->RowsCount(), 1);
  EXPECT_TRUE(cells->First()->IsContainsOnlyOneCell());
  EXPECT_EQ(cells->First()->StartCell(), Cell(1, 0));
  // The only selected cell goes (with its row): the start cell is taken afresh where it stood.
  Pieces().DeleteTableCellWithContent(Cell(1, 0), nullptr);
  EXPECT_TRUE(Selection().SelectedCells()->SelectedOnlyOneCell());
}

// Bounds set through the selection's setters or its items', inside an update or outside one, take
// the cells they lie in; the rows of cells selected before go with the old cells.
TEST_F(TdxSelectionTableCellsTest, BoundsSetFromOutsideTakeTheCellsTheyLieIn) {
  enum class TWay { Setters, SettersInAnUpdate, ActiveItem };
  struct TCase {
    const char* Name;
    int32_t Start, End;
    int32_t FirstRow, FirstCell;  // the first selected cell, -1 for none
    int32_t Rows;                 // rows of selected cells, 0 when the cells are not a collection
  };
  const std::vector<TCase> cases{
      {"plain text after the table", Start(8), Start(8) + 1, -1, -1, 0},
      {"a caret in a cell", Start(3) + 1, Start(3) + 1, 1, 0, 1},
      {"text in one cell", Start(4), Start(4) + 1, 1, 1, 1},
      {"two cells of a row", Start(5), End(6) + 1, 2, 0, 1},
      {"from a cell out of the table", Start(5) + 1, Start(8), 2, 0, 0},
  };
  for (const TCase& c : cases)
    for (const TWay way : {TWay::Setters, TWay::SettersInAnUpdate, TWay::ActiveItem}) {
      SCOPED_TRACE(std::string(c.Name) + ", way " + std::to_string(static_cast<int>(way)));
      Drag(Start(1) + 1, {Start(5) + 1});
      ASSERT_EQ(Selection().ItemCount(), 3);
      switch (way) {
        case TWay::Setters:
          Selection().SetStart(c.Start);
          Selection().SetEnd(c.End);
          break;
        case TWay::SettersInAnUpdate:
          Model.BeginUpdate();
          Selection().SetEnd(c.End);
          Selection().SetStart(c.Start);
          Model.EndUpdate();
          break;
        case TWay::ActiveItem:
          Selection().ActiveSelection()->SetStart(c.Start);
          Selection().ActiveSelection()->SetEnd(c.End);
          break;
      }
      const TdxSelectedTableStructureBase& cells = *Selection().SelectedCells();
      EXPECT_EQ(Selection().ItemCount(), 1) << "the rows of the old cells went";
      EXPECT_EQ(Selection().Start(), c.Start);
      EXPECT_EQ(Selection().End(), c.End);
      EXPECT_EQ(cells.FirstSelectedCell(), c.FirstRow < 0 ? nullptr : Cell(c.FirstRow, c.FirstCell));
      const auto* collection = dynamic_cast<const TdxSelectedCellsCollection*>(&cells);
      EXPECT_EQ(collection != nullptr ? collection->RowsCount() : 0, c.Rows);
      EXPECT_EQ(Selection().IsWholeSelectionInOneTable(), c.Rows > 0);
    }
}
