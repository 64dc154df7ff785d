#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/SelectTableCommands.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableHistoryItems.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Paragraphs p0 ... p11; a table of 3 rows x 3 cells over p1 ... p9.
class TdxSelectTableHistoryItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillParagraphs(Model, 12);
    Table = Pieces().ConvertParagraphsToTable(1, 3, 3);
    Model.History()->Clear();
  }
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  int32_t Start(int32_t AParagraph) { return Pieces().Paragraphs()->GetItem(AParagraph)->LogPosition(); }
  int32_t End(int32_t AParagraph) { return Pieces().Paragraphs()->GetItem(AParagraph)->EndLogPosition(); }
  void Caret(int32_t APosition) {
    Selection().ClearMultiSelection();
    Selection().SetStart(APosition);
    Selection().SetEnd(APosition);
    Selection().SetStartCell(APosition);
  }
  // The selection items as "start-end" in list order.
  std::string Items() {
    std::string result;
    for (int32_t i = 0; i < Selection().ItemCount(); ++i) {
      if (i > 0) result += " ";
      result +=
          std::to_string(Selection().Items(i)->Start()) + "-" + std::to_string(Selection().Items(i)->End());
    }
    return result;
  }
  // The selected cells as "row:start-end" per row interval.
  std::string SelectedCells() {
    auto* cells = dynamic_cast<TdxSelectedCellsCollection*>(Selection().SelectedCells());
    if (cells == nullptr) return "none";
    std::string result;
    for (int32_t i = 0; i < cells->RowsCount(); ++i) {
      const TdxSelectedCellsIntervalInRow& row = *cells->GetItem(i);
      if (i > 0) result += " ";
      result += std::to_string(row.Row()->IndexInTable()) + ":" +
                std::to_string(row.NormalizedStartCellIndex()) + "-" +
                std::to_string(row.NormalizedEndCellIndex());
    }
    return result;
  }
  TdxSelectedCellsCollection& SelectedCollection() {
    return dynamic_cast<TdxSelectedCellsCollection&>(*Selection().SelectedCells());
  }
  std::string Range(int32_t AFirst, int32_t ALast) {
    return std::to_string(Start(AFirst)) + "-" + std::to_string(End(ALast) + 1);
  }

  TdxDocumentModel Model;
  TdxTable* Table = nullptr;
};

}  // namespace

TEST_F(TdxSelectTableHistoryItemsTest, ColumnsItemSelectsOnRedoOnlyAndLeavesTheSelectionOnUndo) {
  Caret(Start(0));
  TdxSelectTableColumnsHistoryItem item(&Pieces(), 0, 1, 2);
  item.Execute();
  EXPECT_EQ(SelectedCells(), "0:1-2 1:1-2 2:1-2");
  EXPECT_EQ(Items(), Range(2, 3) + " " + Range(5, 6) + " " + Range(8, 9));
  EXPECT_TRUE(SelectedCollection().IsSelectedEntireTableColumns());
  Caret(Start(10));
  item.Undo();
  EXPECT_EQ(Items(), std::to_string(Start(10)) + "-" + std::to_string(Start(10)));
  item.Redo();
  EXPECT_EQ(SelectedCells(), "0:1-2 1:1-2 2:1-2");
  EXPECT_FALSE(item.ChangeModified());
}

TEST_F(TdxSelectTableHistoryItemsTest, RowItemSelectsWholeRowsOnRedo) {
  Caret(Start(0));
  TdxSelectTableRowHistoryItem item(&Pieces(), 0, 1, 2);
  item.Execute();
  EXPECT_EQ(SelectedCells(), "1:0-2 2:0-2");
  EXPECT_EQ(Items(), Range(4, 6) + " " + Range(7, 9));
  EXPECT_TRUE(SelectedCollection().IsSelectedEntireTableRows());
  Caret(Start(11));
  item.Undo();
  EXPECT_EQ(Items(), std::to_string(Start(11)) + "-" + std::to_string(Start(11)));
  item.Redo();
  EXPECT_EQ(SelectedCells(), "1:0-2 2:0-2");
}

// The items find their table by index at each redo: a table that took another's place is the
// one selected.
TEST_F(TdxSelectTableHistoryItemsTest, ItemsFindTheirTableByIndexAtEachRedo) {
  TdxSelectTableRowHistoryItem item(&Pieces(), 0, 0, 0);
  Pieces().DeleteTableCore(Table);
  TdxTable* other = Pieces().ConvertParagraphsToTable(3, 1, 2);
  item.Redo();
  EXPECT_EQ(Items(), Range(3, 4));
  EXPECT_EQ(Selection().SelectedCells()->FirstSelectedCell()->Table(), other);
}

TEST_F(TdxSelectTableHistoryItemsTest, BadIndicesRaiseTheRangeErrorAndKeepTheSelection) {
  Caret(Start(0));
  for (auto [table, first, last] : {std::tuple{1, 0, 0}, {0, 3, 3}, {0, 0, 3}, {0, -1, 0}}) {
    SCOPED_TRACE(std::to_string(table) + " " + std::to_string(first) + " " + std::to_string(last));
    TdxSelectTableRowHistoryItem item(&Pieces(), table, first, last);
    EXPECT_ANY_THROW(item.Redo());
    EXPECT_EQ(Items(), "0-0");
  }
}

// Inside a transaction the item re-selects on redo of the whole step, and the undo of the step
// brings back the selection from before it.
TEST_F(TdxSelectTableHistoryItemsTest, InsideAnUndoStepTheRedoReselects) {
  Caret(Start(2));
  Model.RunInUpdate([&] {
    Model.AddAndExecuteHistoryItem(std::make_unique<TdxSelectTableColumnsHistoryItem>(&Pieces(), 0, 0, 0));
  });
  EXPECT_EQ(SelectedCells(), "0:0-0 1:0-0 2:0-0");
  Model.Undo();
  EXPECT_EQ(Selection().Start(), Start(2));
  EXPECT_EQ(Selection().ItemCount(), 1);
  Model.Redo();
  EXPECT_EQ(SelectedCells(), "0:0-0 1:0-0 2:0-0");
  EXPECT_EQ(Items(), Range(1, 1) + " " + Range(4, 4) + " " + Range(7, 7));
}

// The selection never keeps a row that left the document. An inserted row that was selected and
// then undone lives on in the redo step only, and the next edit frees it with that step: the
// selection must have let go of it by then, and finds its start cell again from where undo put
// it.
TEST_F(TdxSelectTableHistoryItemsTest, UndoneInsertedRowLeavesTheSelectionAndItsStartCellIsFoundAgain) {
  Caret(Start(5));
  Model.RunInUpdate([&] {
    TdxHistoryTransaction::Run(Model.History(), [&] {
      Pieces().InsertTableRowBelow(Table->Rows()->Items(1));
      Model.AddAndExecuteHistoryItem(std::make_unique<TdxSelectTableRowHistoryItem>(&Pieces(), 0, 2, 2));
    });
  });
  ASSERT_EQ(SelectedCells(), "2:0-2");
  TdxTableRow* inserted = Table->Rows()->Items(2);
  Model.Undo();
  EXPECT_EQ(Selection().Start(), Start(5));
  // The cell the restored caret stands in is the start cell again.
  EXPECT_EQ(SelectedCells(), "1:1-1");
  ASSERT_NE(Selection().SelectedCells()->FirstSelectedCell(), nullptr);
  EXPECT_EQ(Selection().SelectedCells()->FirstSelectedCell(), Table->Rows()->Items(1)->Cells()->Items(1));
  // A new edit cuts the redo step and frees the row; deleting a cell then reads the selection.
  Pieces().InsertParagraph(Start(11));
  Pieces().DeleteTableCellWithContent(Table->Rows()->Items(0)->Cells()->Items(0), nullptr);
  for (int32_t r = 0; r < Table->Rows()->Count(); ++r) EXPECT_NE(Table->Rows()->Items(r), inserted);
  ExpectTablesConsistent(Pieces());
}

// The same for a whole table: a selection of its cells goes when the table leaves the document.
TEST_F(TdxSelectTableHistoryItemsTest, DeletedTableLeavesTheSelection) {
  Caret(Start(0));
  TdxSelectTableRowHistoryItem(&Pieces(), 0, 0, 1).Execute();
  ASSERT_EQ(SelectedCells(), "0:0-2 1:0-2");
  Model.RunInUpdate([&] { Pieces().DeleteTableCore(Table); });
  EXPECT_EQ(SelectedCells(), "none");
  EXPECT_EQ(Selection().SelectedCells()->FirstSelectedCell(), nullptr);  // no table holds the start now
}

// Columns inserted where the first row is too short for them are still selected, from the
// first row that reaches them.
TEST_F(TdxSelectTableHistoryItemsTest, ColumnsPastAShortFirstRowAreSelectedFromTheRowsThatHaveThem) {
  Caret(Start(0));
  Pieces().ConvertParagraphsIntoTableRow(Table->Rows()->Items(2), 10, 1);  // the last row gets a fourth cell
  TdxSelectTableColumnsHistoryItem(&Pieces(), 0, 3, 3).Execute();
  ASSERT_NE(dynamic_cast<TdxSelectedCellsCollection*>(Selection().SelectedCells()), nullptr);
  EXPECT_TRUE(SelectedCollection().IsNotEmpty());
  EXPECT_EQ(SelectedCollection().FirstSelectedCell(), Table->Rows()->Items(2)->Cells()->Items(3));
}

// A first row moved two grid columns right (its cells at columns 2 to 4, the rows below at 0 to
// 2): columns that the first row does not reach start in the rows below, and an end column that
// only the first row reaches still selects from the start cell's row down.
TEST_F(TdxSelectTableHistoryItemsTest, ColumnsOfATableWhoseFirstRowStartsFurtherRightSelectTheirCells) {
  Table->Rows()->Items(0)->SetGridBefore(2);
  struct TCase {
    int32_t First, Last;
    const char* Selected;
  };
  for (const TCase& c : std::vector<TCase>{{1, 1, "1:1-1 2:1-1"},  // left of the first row's cells
                                           {1, 3, "1:1-2 2:1-2"},  // the end only in the first row
                                           {3, 3, "0:1-1"},
                                           {2, 2, "0:0-0 1:2-2 2:2-2"}}) {
    SCOPED_TRACE(std::to_string(c.First) + "-" + std::to_string(c.Last));
    Caret(Start(0));
    TdxSelectTableColumnsHistoryItem(&Pieces(), 0, c.First, c.Last).Execute();
    EXPECT_EQ(SelectedCells(), c.Selected);
  }
}
