#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCommands.h"
#include "richedit/model/tables/TableGridNormalization.h"
#include "richedit/model/tables/TableHistoryItems.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxTableCommandsTest : public ::testing::Test {
 protected:
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  // A document "p0" ... "p<ACount-1>" with a table over ARows x ACells paragraphs from paragraph 1.
  TdxTable* MakeTable(int32_t ARows, int32_t ACells, int32_t AParagraphs = 0) {
    FillParagraphs(Model(), AParagraphs > 0 ? AParagraphs : ARows * ACells + 2);
    TdxTable* table = Pieces().ConvertParagraphsToTable(1, ARows, ACells);
    Model().History()->Clear();
    return table;
  }
  static TdxTableCell* Cell(TdxTable* ATable, int32_t ARow, int32_t ACell) {
    return ATable->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // The paragraph texts of a cell, joined by "/".
  std::string CellText(const TdxTableCell* ACell) {
    std::string result;
    for (int32_t p = ACell->StartParagraphIndex(); p <= ACell->EndParagraphIndex(); ++p) {
      const TdxParagraph* paragraph = Pieces().Paragraphs()->GetItem(p);
      if (p > ACell->StartParagraphIndex()) result += "/";
      result += platform::ToUtf8(Pieces().GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1));
    }
    return result;
  }
  // Each table's rows, each cell as "text:span:merging" (N, C, R).
  std::string Shape() {
    std::string result;
    Pieces().Tables()->ForEach([&](TdxTable* ATable) {
      result += "[";
      for (const TdxTableRow* row : *ATable->Rows()) {
        if (result.back() != '[') result += " | ";
        bool first = true;
        for (const TdxTableCell* cell : *row->Cells()) {
          if (!first) result += " ";
          first = false;
          result += CellText(cell) + ":" + std::to_string(cell->ColumnSpan()) +
                    "NCR"[static_cast<int>(cell->VerticalMerging())];
        }
      }
      result += "]";
    });
    return result;
  }
  std::string Paragraphs() {
    std::string result;
    for (int32_t i = 0; i < Pieces().Paragraphs()->Count(); ++i) {
      const TdxParagraph* paragraph = Pieces().Paragraphs()->GetItem(i);
      if (i > 0) result += "|";
      result += platform::ToUtf8(Pieces().GetPlainText(paragraph->LogPosition(), paragraph->Length() - 1));
    }
    return result;
  }
  // Runs the edit as the only undo step and checks that undo and redo give the states back.
  template <typename TEdit>
  void ExpectOneUndoStep(TEdit&& AEdit) {
    const std::string before = Shape() + Paragraphs();
    const int32_t steps = Model().History()->Count();
    AEdit();
    ExpectTablesConsistent(Pieces());
    ASSERT_EQ(Model().History()->Count(), steps + 1);
    const std::string after = Shape() + Paragraphs();
    Model().History()->Undo();
    ExpectTablesConsistent(Pieces());
    EXPECT_EQ(Shape() + Paragraphs(), before);
    Model().History()->Redo();
    ExpectTablesConsistent(Pieces());
    EXPECT_EQ(Shape() + Paragraphs(), after);
  }
  static void SetWidth(TdxTableCell* ACell, TdxWidthUnitType AType, int32_t AValue) {
    ACell->Properties()->PreferredWidth()->SetType(AType);
    ACell->Properties()->PreferredWidth()->SetValue(AValue);
  }

  TdxDocumentModel& Model() { return *FModel; }
  void Reset() { FModel = std::make_unique<TdxDocumentModel>(); }

  std::unique_ptr<TdxDocumentModel> FModel = std::make_unique<TdxDocumentModel>();
};

}  // namespace

TEST_F(TdxTableCommandsTest, HistoryItemsRefuseNegativeParagraphIndices) {
  TdxTable* table = MakeTable(1, 1);
  TdxTableRow* row = table->FirstRow();
  EXPECT_THROW_MESSAGE(TdxInsertEmptyTableCellHistoryItem(&Pieces(), row, 0, -1, 0), EdxRichEditException,
                       u"'-1' is not a valid value for 'start'");
  EXPECT_THROW_MESSAGE(TdxInsertEmptyTableCellHistoryItem(&Pieces(), row, 0, 0, -2), EdxRichEditException,
                       u"'-2' is not a valid value for 'end'");
}

TEST_F(TdxTableCommandsTest, InsertedRowsTakeTheirPlaceAndTheMergeOfThePattern) {
  struct TCase {
    const char* Name;
    bool Below;
    int32_t PatternRow;
    const char* Shape;
  };
  // A 3 x 2 table whose first column is one merge over all rows.
  const TCase cases[] = {
      {"below the merge start", true, 0, "[p1:1R p2:1N | :1C :1N | p3:1C p4:1N | p5:1C p6:1N]"},
      {"above the merge start", false, 0, "[:1N :1N | p1:1R p2:1N | p3:1C p4:1N | p5:1C p6:1N]"},
      {"below the merge end", true, 2, "[p1:1R p2:1N | p3:1C p4:1N | p5:1C p6:1N | :1N :1N]"},
      // The new cell copies the group's first cell: the new row starts a group with the cells below.
      {"inside the merge", true, 1, "[p1:1R p2:1N | p3:1C p4:1N | :1R :1N | p5:1C p6:1N]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Model().History()->Clear();
    Reset();
    TdxTable* table = MakeTable(3, 2);
    Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
    Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
    Cell(table, 2, 0)->SetVerticalMerging(TdxMergingState::Continue);
    Model().History()->Clear();
    TdxTableRow* pattern = table->Rows()->Items(c.PatternRow);
    ExpectOneUndoStep([&] {
      if (c.Below)
        Pieces().InsertTableRowBelow(pattern);
      else
        Pieces().InsertTableRowAbove(pattern);
    });
    EXPECT_EQ(Shape(), c.Shape);
  }
}

// A cell whose content ends in a nested table: the paragraphs of a column inserted after it, or of
// a row inserted below it, leave the nested table's cells as well, so that the nested table stays
// inside its cell.
TEST_F(TdxTableCommandsTest, InsertionsAfterACellEndingInANestedTableKeepItInside) {
  for (const bool column : {true, false}) {
    SCOPED_TRACE(column ? "column to the right" : "row below");
    Reset();
    Pieces().InsertPlainText(0, u"p0\rp1p2p3\rp4");
    TdxTable* outer = Pieces().ConvertParagraphsToTable(1, 1, 1);
    const int32_t cellStart = Pieces().Paragraphs()->GetItem(1)->LogPosition();
    for (const int32_t split : {4, 2}) Pieces().InsertParagraph(cellStart + split);
    Pieces().ConvertParagraphsToTable(2, 2, 1);
    Model().History()->Clear();
    ASSERT_EQ(Shape(), "[p1/p2/p3:1N][p2:1N | p3:1N]");
    ExpectOneUndoStep([&] {
      if (column)
        Pieces().InsertColumnToTheRight(Cell(outer, 0, 0));
      else
        Pieces().InsertTableRowBelow(outer->FirstRow());
    });
    EXPECT_EQ(Shape(), column ? "[p1/p2/p3:1N :1N][p2:1N | p3:1N]" : "[p1/p2/p3:1N | :1N][p2:1N | p3:1N]");
  }
}

TEST_F(TdxTableCommandsTest, InsertedColumnScalesPercentWidthsBackToTheWhole) {
  TdxTable* table = MakeTable(2, 3);
  for (TdxTableRow* row : *table->Rows())
    for (TdxTableCell* cell : *row->Cells()) SetWidth(cell, TdxWidthUnitType::FiftiethsOfPercent, 1500);
  Model().History()->Clear();
  ExpectOneUndoStep([&] { Pieces().InsertColumnToTheRight(Cell(table, 0, 2)); });
  EXPECT_EQ(Shape(), "[p1:1N p2:1N p3:1N :1N | p4:1N p5:1N p6:1N :1N]");
  for (TdxTableRow* row : *table->Rows())
    for (TdxTableCell* cell : *row->Cells()) EXPECT_EQ(cell->Properties()->PreferredWidth()->Value(), 1250);
  // To the left of the first column: every row starts with the new cell.
  ExpectOneUndoStep([&] { Pieces().InsertColumnToTheLeft(Cell(table, 1, 0)); });
  EXPECT_EQ(Shape(), "[:1N p1:1N p2:1N p3:1N :1N | :1N p4:1N p5:1N p6:1N :1N]");
}

TEST_F(TdxTableCommandsTest, SplittingACellIntoColumnsDividesItsWidth) {
  TdxTable* table = MakeTable(2, 1);
  for (TdxTableRow* row : *table->Rows()) SetWidth(row->FirstCell(), TdxWidthUnitType::ModelUnits, 100);
  Model().History()->Clear();
  ExpectOneUndoStep([&] { Pieces().SplitTableCellsHorizontally(Cell(table, 0, 0), 3, nullptr); });
  ASSERT_EQ(table->FirstRow()->Cells()->Count(), 3);
  std::vector<int32_t> widths;
  for (TdxTableCell* cell : *table->FirstRow()->Cells())
    widths.push_back(cell->Properties()->PreferredWidth()->Value());
  EXPECT_EQ(widths, (std::vector<int32_t>{34, 33, 33}));
  EXPECT_EQ(Shape(), "[p1:1N :1N :1N | p2:3N]");
  EXPECT_THROW_MESSAGE(Pieces().SplitTableCellsHorizontally(Cell(table, 0, 0), 0, nullptr),
                       EdxRichEditException, u"'0' is not a valid value for 'APartsCount'");
}

TEST_F(TdxTableCommandsTest, SplittingAMergedCellIntoRowsDividesTheMerge) {
  struct TCase {
    int32_t Rows;
    int32_t Parts;
    const char* Merging;  // the first column, top to bottom
  };
  const TCase cases[] = {
      {4, 2, "RCRC"}, {4, 4, "NNNN"}, {5, 2, "RCRCC"}, {3, 2, "NRC"}, {4, 1, "RCCC"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rows) + " rows into " + std::to_string(c.Parts));
    Reset();
    TdxTable* table = MakeTable(c.Rows, 2);
    Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
    for (int32_t r = 1; r < c.Rows; ++r) Cell(table, r, 0)->SetVerticalMerging(TdxMergingState::Continue);
    Model().History()->Clear();
    Pieces().SplitTableCellsVertically(Cell(table, 0, 0), c.Parts, 1);
    ExpectTablesConsistent(Pieces());
    std::string merging;
    for (TdxTableRow* row : *table->Rows())
      merging += "NCR"[static_cast<int>(row->FirstCell()->VerticalMerging())];
    EXPECT_EQ(merging, c.Merging);
    EXPECT_LE(Model().History()->Count(), 1);
  }
}

TEST_F(TdxTableCommandsTest, SplittingAMergeIntoMoreRowsThanItSpansIsRefused) {
  TdxTable* table = MakeTable(2, 1);
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  Model().History()->Clear();
  const std::string before = Shape();
  EXPECT_THROW_MESSAGE(Pieces().SplitTableCellsVertically(Cell(table, 0, 0), 3, 1), EdxRichEditException,
                       u"'3' is not a valid value for 'APartsCount'");
  EXPECT_EQ(Shape(), before);
  // A failed command leaves at most an empty step; undoing it changes nothing.
  while (Model().History()->CanUndo()) Model().History()->Undo();
  EXPECT_EQ(Shape(), before);
}

TEST_F(TdxTableCommandsTest, SplittingAnUnmergedCellIntoRowsAddsRowsTheOthersSpan) {
  TdxTable* table = MakeTable(1, 3);
  table->FirstRow()->Properties()->Height()->SetType(TdxHeightUnitType::Exact);
  table->FirstRow()->Properties()->Height()->SetValue(900);
  Model().History()->Clear();
  ExpectOneUndoStep([&] { Pieces().SplitTableCellsVertically(Cell(table, 0, 1), 3, 1); });
  EXPECT_EQ(Shape(), "[p1:1R p2:1N p3:1R | :1C :1N :1C | :1C :1N :1C]");
  EXPECT_EQ(table->FirstRow()->Properties()->Height()->Value(), 300);
}

TEST_F(TdxTableCommandsTest, SplittingATableMovesTheLowerRowsAfterAnEmptyParagraph) {
  TdxTable* table = MakeTable(4, 1);
  ExpectOneUndoStep([&] { Pieces().SplitTable(table->Index(), 2); });
  EXPECT_EQ(Shape(), "[p1:1N | p2:1N][p3:1N | p4:1N]");
  EXPECT_EQ(Paragraphs(), "p0|p1|p2||p3|p4|p5");
  EXPECT_EQ(TablesText(Pieces()), "T0@0[1-1|2-2]T1@0[4-4|5-5]");
  // At row 0 the table stays whole behind an empty paragraph of the default style.
  Pieces().Paragraphs()->GetItem(1)->SetParagraphStyleIndex(0);
  ExpectOneUndoStep([&] { EXPECT_EQ(Pieces().SplitTable(0, 0), nullptr); });
  EXPECT_EQ(Paragraphs(), "p0||p1|p2||p3|p4|p5");
  EXPECT_EQ(TablesText(Pieces()), "T0@0[2-2|3-3]T1@0[5-5|6-6]");
  EXPECT_EQ(Pieces().Paragraphs()->GetItem(1)->ParagraphStyleIndex(), 0);
  EXPECT_THROW(Pieces().SplitTable(0, 2), EdxRichEditException);
  EXPECT_THROW(Pieces().SplitTable(5, 0), EdxRichEditException);
}

TEST_F(TdxTableCommandsTest, MergingCellsSideBySideJoinsTheirContents) {
  struct TCase {
    const char* Name;
    bool EmptyFirst;
    bool EmptySecond;
    const char* Shape;
  };
  // The spans add up to 2; a one-row table then needs one grid column only.
  const TCase cases[] = {
      {"both with text", false, false, "[p1/p2:1N p3:1N]"},
      {"empty receiver", true, false, "[p2:1N p3:1N]"},
      {"empty other", false, true, "[p1:1N p3:1N]"},
      {"both empty", true, true, "[:1N p3:1N]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    TdxTable* table = MakeTable(1, 3);
    for (int32_t i = 0; i < 3; ++i) SetWidth(Cell(table, 0, i), TdxWidthUnitType::ModelUnits, 100);
    if (c.EmptySecond) Pieces().DeleteContent(Pieces().Paragraphs()->GetItem(2)->LogPosition(), 2, false);
    if (c.EmptyFirst) Pieces().DeleteContent(Pieces().Paragraphs()->GetItem(1)->LogPosition(), 2, false);
    Model().History()->Clear();
    ExpectOneUndoStep([&] { Pieces().MergeTableCellsHorizontally(Cell(table, 0, 0), 2); });
    EXPECT_EQ(Shape(), c.Shape);
    EXPECT_EQ(Cell(table, 0, 0)->Properties()->PreferredWidth()->Value(), 200);
  }
}

TEST_F(TdxTableCommandsTest, DeletedCellsTakeTheirContentAndRowsWithThem) {
  TdxTable* table = MakeTable(2, 3);
  ExpectOneUndoStep([&] { Pieces().DeleteTableCellWithContent(Cell(table, 0, 1), nullptr); });
  EXPECT_EQ(Paragraphs(), "p0|p1|p3|p4|p5|p6|p7");
  EXPECT_EQ(table->FirstRow()->Cells()->Count(), 2);
  // The last cell of a row takes the row; of a one-row table, the table.
  ExpectOneUndoStep([&] { Pieces().DeleteTableRowWithContent(table->Rows()->Items(1)); });
  EXPECT_EQ(Paragraphs(), "p0|p1|p3|p7");
  ExpectOneUndoStep([&] { Pieces().DeleteTableRowWithContent(table->Rows()->Items(0)); });
  EXPECT_EQ(Paragraphs(), "p0|p7");
  EXPECT_EQ(Pieces().Tables()->Count(), 0);
}

TEST_F(TdxTableCommandsTest, InsertedCellKeepsTheOtherRowsWhereTheyWere) {
  TdxTable* table = MakeTable(2, 2);
  ExpectOneUndoStep([&] { Pieces().InsertTableCellToTheRight(Cell(table, 0, 0), false, nullptr); });
  ASSERT_EQ(table->FirstRow()->Cells()->Count(), 3);
  EXPECT_EQ(CellText(Cell(table, 0, 1)), "");
  // The rows end at one grid column.
  const auto end = [&](int32_t ARow) {
    TdxTableRow* row = table->Rows()->Items(ARow);
    return row->LastCell()->GetEndColumnIndexConsiderRowGrid() + row->GridAfter();
  };
  EXPECT_EQ(end(0), end(1));
}

// With the tolerance an edge 1 to 4 units right of a grid edge is that edge; without it the grid
// column is split there.
TEST_F(TdxTableCommandsTest, GridToleranceKeepsNearEdgesTogether) {
  for (int32_t offset : {1, 2, 4, 5}) {
    for (bool useDelta : {true, false}) {
      SCOPED_TRACE(std::to_string(offset) + (useDelta ? " with" : " without") + " the tolerance");
      Reset();
      // Row 0: A over column 0, B over columns 1 and 2; row 1: three cells.
      FillParagraphs(Model(), 8);
      TdxTable* table = Pieces().ConvertParagraphsToTable(1, 2, 3);
      Pieces().MergeTableCellsHorizontally(Cell(table, 0, 1), 2);
      std::vector<TdxTableGridColumn> columns{{1000, false}, {1000 - offset, false}, {1000, false}};
      TdxTableCell* a = Cell(table, 0, 0);
      TdxNormalizeTableGridAfterInsertCellHelper helper(table, {a}, columns, useDelta);
      TdxTableCell* inserted = TdxPieceTablePieceTableInsertColumnBase::InsertCellAfter(Pieces(), a, false);
      inserted->Properties()->CopyFrom(*a->Properties());
      helper.NormalizeGrid();
      const bool split = !useDelta || offset > 4;
      EXPECT_EQ(helper.GridColumns().size(), split ? 4u : 3u);
      EXPECT_EQ(Cell(table, 1, 2)->ColumnSpan(), split ? 2 : 1);
      ExpectTablesConsistent(Pieces());
    }
  }
}

TEST_F(TdxTableCommandsTest, RowsOfContinuedCellsGoWithTheirHeight) {
  TdxTable* table = MakeTable(4, 2);
  for (int32_t r = 0; r < 4; ++r) {
    table->Rows()->Items(r)->Properties()->Height()->SetType(TdxHeightUnitType::Minimum);
    table->Rows()->Items(r)->Properties()->Height()->SetValue(100 * (r + 1));
  }
  for (int32_t c = 0; c < 2; ++c) {
    Cell(table, 1, c)->SetVerticalMerging(TdxMergingState::Restart);
    Cell(table, 2, c)->SetVerticalMerging(TdxMergingState::Continue);
  }
  Model().History()->Clear();
  ExpectOneUndoStep([&] { table->NormalizeRows(); });
  EXPECT_EQ(Shape(), "[p1:1N p2:1N | p3:1N p4:1N | p7:1N p8:1N]");
  EXPECT_EQ(table->Rows()->Items(1)->Properties()->Height()->Value(), 500);
}

TEST_F(TdxTableCommandsTest, FirstRowOfContinuedCellsStaysAndStartsTheMerge) {
  TdxTable* table = MakeTable(2, 2);
  for (int32_t c = 0; c < 2; ++c) Cell(table, 0, c)->SetVerticalMerging(TdxMergingState::Continue);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  Model().History()->Clear();
  table->NormalizeRows();
  EXPECT_EQ(Shape(), "[p1:1R p2:1N | p3:1C p4:1N]");
  // The only row of a table is never deleted either.
  Reset();
  TdxTable* single = MakeTable(1, 1);
  Cell(single, 0, 0)->SetVerticalMerging(TdxMergingState::Continue);
  single->NormalizeRows();
  EXPECT_EQ(Shape(), "[p1:1N]");
}

TEST_F(TdxTableCommandsTest, MergingCellsVerticallyGivesTheTopCellAllContents) {
  struct TCase {
    const char* Name;
    int32_t EmptyParagraph;  // a cell paragraph emptied first, 0 for none
    int32_t Count;
    const char* Shape;
  };
  // A 3 x 2 table over p1 ... p6; the first column is merged.
  const TCase cases[] = {
      {"three cells", 0, 3, "[p1/p3/p5:1R p2:1N | :1C p4:1N | :1C p6:1N]"},
      {"two cells", 0, 2, "[p1/p3:1R p2:1N | :1C p4:1N | p5:1N p6:1N]"},
      {"an empty middle cell", 3, 3, "[p1/p5:1R p2:1N | :1C p4:1N | :1C p6:1N]"},
      {"an empty top cell", 1, 3, "[p3/p5:1R p2:1N | :1C p4:1N | :1C p6:1N]"},
      {"more rows than the table has", 0, 7, "[p1/p3/p5:1R p2:1N | :1C p4:1N | :1C p6:1N]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    TdxTable* table = MakeTable(3, 2);
    if (c.EmptyParagraph > 0)
      Pieces().DeleteContent(Pieces().Paragraphs()->GetItem(c.EmptyParagraph)->LogPosition(), 2, false);
    Model().History()->Clear();
    ExpectOneUndoStep([&] { Pieces().MergeTableCellsVertically(Cell(table, 0, 0), c.Count); });
    EXPECT_EQ(Shape(), c.Shape);
  }
}

// The merged content keeps its formatting and nested tables: it travels as a document.
TEST_F(TdxTableCommandsTest, MergingCellsVerticallyCarriesNestedTables) {
  // p0, a 2 x 1 table over p1 and p2..p4, p5; the second cell holds a 1 x 2 table over p3 and p4.
  FillParagraphs(Model(), 7);
  TdxTable* table = Pieces().ConvertParagraphsToTable(1, 2, 1);
  Pieces().ChangeCellEndParagraphIndex(Cell(table, 1, 0), 4);
  Pieces().ConvertParagraphsToTable(3, 1, 2);
  Model().History()->Clear();
  ASSERT_EQ(TablesText(Pieces()), "T0@0[1-1|2-4]T1@1[3-3 4-4]");
  ExpectOneUndoStep([&] { Pieces().MergeTableCellsVertically(Cell(table, 0, 0), 2); });
  // The second row, now only a continued cell, goes: the table is one cell holding everything.
  EXPECT_EQ(Paragraphs(), "p0|p1|p2|p3|p4|p5|p6");
  EXPECT_EQ(TablesText(Pieces()), "T0@0[1-4]T1@1[3-3 4-4]");
}

// One undo of a vertical merge gives every nested table its cells back exactly, wherever the
// nested tables stand in the merged column.
TEST_F(TdxTableCommandsTest, UndoingAVerticalMergeGivesNestedTablesTheirCellsBack) {
  struct TOp {
    char Kind;  // 'T': a table (first paragraph, rows, cells); 'S': split paragraph A before its mark
    int32_t A, B, C;
  };
  struct TCase {
    const char* Name;
    int32_t Paragraphs;
    std::vector<TOp> Build;
    int32_t Merged;  // which of the tables made is merged, from its top-left cell
    int32_t Count;
    const char* Tables;  // the tables before the merge
  };
  const TCase cases[] = {
      {"in the upper cell",
       6,
       {{'T', 1, 2, 1}, {'S', 1, 0, 0}, {'S', 1, 0, 0}, {'T', 2, 1, 2}},
       0,
       2,
       "T0@0[1-3|4-4]T1@1[2-2 3-3]"},
      {"in the lower cell",
       7,
       {{'T', 1, 2, 1}, {'S', 2, 0, 0}, {'S', 2, 0, 0}, {'T', 3, 1, 2}},
       0,
       2,
       "T0@0[1-1|2-4]T1@1[3-3 4-4]"},
      {"in both cells",
       9,
       {{'T', 1, 2, 1},
        {'S', 1, 0, 0},
        {'S', 1, 0, 0},
        {'S', 4, 0, 0},
        {'S', 4, 0, 0},
        {'T', 2, 1, 2},
        {'T', 5, 2, 1}},
       0,
       2,
       "T0@0[1-3|4-6]T1@1[2-2 3-3]T2@1[5-5|6-6]"},
      {"two deep in the middle of three",
       9,
       {{'T', 1, 3, 1}, {'S', 2, 0, 0}, {'S', 2, 0, 0}, {'S', 2, 0, 0}, {'T', 3, 2, 1}, {'T', 3, 1, 1}},
       0,
       3,
       "T0@0[1-1|2-5|6-6]T1@1[3-3|4-4]T2@2[3-3]"},
      {"a nested table merged, with a table nested in it",
       8,
       {{'T', 1, 1, 1},
        {'S', 1, 0, 0},
        {'S', 1, 0, 0},
        {'S', 1, 0, 0},
        {'S', 1, 0, 0},
        {'T', 2, 2, 1},
        {'S', 3, 0, 0},
        {'S', 3, 0, 0},
        {'T', 4, 1, 2}},
       1,
       2,
       "T0@0[1-7]T1@1[2-2|3-5]T2@2[4-4 5-5]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    FillParagraphs(Model(), c.Paragraphs);
    std::vector<TdxTable*> made;
    for (const TOp& op : c.Build) {
      SCOPED_TRACE(TablesText(Pieces()));
      if (op.Kind == 'T') {
        TdxTable* table = nullptr;
        ASSERT_NO_THROW(table = Pieces().ConvertParagraphsToTable(op.A, op.B, op.C));
        made.push_back(table);
      } else {
        const TdxParagraph* paragraph = Pieces().Paragraphs()->GetItem(op.A);
        Pieces().InsertParagraph(paragraph->LogPosition() + paragraph->Length() - 1);
      }
    }
    Model().History()->Clear();
    ASSERT_EQ(TablesText(Pieces()), c.Tables);
    const std::string before = TablesText(Pieces()) + Shape() + Paragraphs();
    Pieces().MergeTableCellsVertically(Cell(made[static_cast<size_t>(c.Merged)], 0, 0), c.Count);
    ExpectTablesConsistent(Pieces());
    const std::string after = TablesText(Pieces()) + Shape() + Paragraphs();
    Model().History()->Undo();
    ExpectTablesConsistent(Pieces());
    EXPECT_EQ(TablesText(Pieces()) + Shape() + Paragraphs(), before);
    Model().History()->Redo();
    ExpectTablesConsistent(Pieces());
    EXPECT_EQ(TablesText(Pieces()) + Shape() + Paragraphs(), after);
  }
}

TEST_F(TdxTableCommandsTest, DeletingACellWithShiftUpMovesTheColumnUp) {
  TdxTable* table = MakeTable(3, 2);
  ExpectOneUndoStep([&] { Pieces().DeleteTableCellWithShiftToTheUp(Cell(table, 0, 0)); });
  EXPECT_EQ(Shape(), "[p3:1N p2:1N | p5:1N p4:1N | :1N p6:1N]");
  // A selection of two cells in one row: both columns move up.
  TdxSelectedCellsCollection selected;
  selected.AddSelectedCells(table->Rows()->Items(1), 0, 1);
  ExpectOneUndoStep([&] { Pieces().DeleteTableCellsWithShiftToTheUp(&selected); });
  EXPECT_EQ(Shape(), "[p3:1N p2:1N | :1N p6:1N | :1N :1N]");
  // Cells holding several paragraphs move whole.
  Reset();
  table = MakeTable(2, 1, 6);
  Pieces().ChangeCellEndParagraphIndex(Cell(table, 1, 0), 3);
  Model().History()->Clear();
  ExpectOneUndoStep([&] { Pieces().DeleteTableCellWithShiftToTheUp(Cell(table, 0, 0)); });
  EXPECT_EQ(Shape(), "[p2/p3:1N | :1N]");
  EXPECT_EQ(Paragraphs(), "p0|p2|p3||p4|p5");
}

TEST_F(TdxTableCommandsTest, InsertingACellWithShiftDownMovesTheColumnDown) {
  TdxTable* table = MakeTable(3, 2);
  SetWidth(Cell(table, 0, 0), TdxWidthUnitType::ModelUnits, 700);
  Cell(table, 0, 0)->Properties()->SetBackgroundColor(0xFF112233);
  Model().History()->Clear();
  ExpectOneUndoStep([&] { Pieces().InsertTableCellWithShiftToTheDown(Cell(table, 0, 0), false, nullptr); });
  // The last row's content in the column has no cell below it to go to: the table grows by a row
  // for it, so that no text is lost.
  EXPECT_EQ(Shape(), "[:1N p2:1N | p1:1N p4:1N | p3:1N p6:1N | p5:1N :1N]");
  EXPECT_EQ(Cell(table, 1, 0)->Properties()->BackgroundColor(), 0xFF112233u);
  // A shorter row below first gets cells as wide as the last cell of the row above.
  Reset();
  table = MakeTable(2, 2);
  SetWidth(Cell(table, 0, 1), TdxWidthUnitType::ModelUnits, 900);
  Pieces().DeleteTableCellWithContent(Cell(table, 1, 1), nullptr);
  Model().History()->Clear();
  ASSERT_EQ(table->Rows()->Items(1)->Cells()->Count(), 1);
  ExpectOneUndoStep([&] { Pieces().InsertTableCellWithShiftToTheDown(Cell(table, 0, 1), false, nullptr); });
  ASSERT_EQ(table->Rows()->Items(1)->Cells()->Count(), 2);
  EXPECT_EQ(CellText(Cell(table, 0, 1)), "");
  EXPECT_EQ(CellText(Cell(table, 1, 1)), "p2");
  EXPECT_EQ(CellText(Cell(table, 1, 0)), "p3");
  EXPECT_EQ(Cell(table, 1, 1)->Properties()->PreferredWidth()->Value(), 900);
  // A cell of the last row shifted down keeps its text in a new last row; an empty last cell is
  // overwritten without one.
  Reset();
  table = MakeTable(2, 2);
  Model().History()->Clear();
  ExpectOneUndoStep([&] { Pieces().InsertTableCellWithShiftToTheDown(Cell(table, 1, 0), false, nullptr); });
  ASSERT_EQ(table->Rows()->Count(), 3);
  EXPECT_EQ(CellText(Cell(table, 1, 0)), "");
  EXPECT_EQ(CellText(Cell(table, 2, 0)), "p3");
  EXPECT_EQ(CellText(Cell(table, 1, 1)), "p4");
  ExpectOneUndoStep([&] { Pieces().InsertTableCellWithShiftToTheDown(Cell(table, 0, 1), false, nullptr); });
  EXPECT_EQ(table->Rows()->Count(), 3) << "the last cell of the column was empty";
  EXPECT_EQ(CellText(Cell(table, 2, 1)), "p4");
}

TEST_F(TdxTableCommandsTest, DeletingColumnsTakesOnlyTheColumnsSelectedInEveryRow) {
  struct TCase {
    const char* Name;
    int32_t FirstStart, FirstEnd, SecondStart, SecondEnd;  // selected cells of rows 0 and 1
    const char* Shape;
  };
  const TCase cases[] = {
      {"one column", 1, 1, 1, 1, "[p1:1N p3:1N | p4:1N p6:1N]"},
      {"different ranges", 0, 1, 1, 2, "[p1:1N p3:1N | p4:1N p6:1N]"},
      {"two columns", 1, 2, 1, 2, "[p1:1N | p4:1N]"},
      {"no column in common", 0, 0, 2, 2, "[p1:1N p2:1N p3:1N | p4:1N p5:1N p6:1N]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Reset();
    TdxTable* table = MakeTable(2, 3);
    for (TdxTableRow* row : *table->Rows())
      for (TdxTableCell* cell : *row->Cells()) SetWidth(cell, TdxWidthUnitType::ModelUnits, 1000);
    Model().History()->Clear();
    TdxSelectedCellsCollection selected;
    selected.AddSelectedCells(table->Rows()->Items(0), c.FirstStart, c.FirstEnd);
    selected.AddSelectedCells(table->Rows()->Items(1), c.SecondStart, c.SecondEnd);
    const int32_t steps = Model().History()->Count();
    Pieces().DeleteTableColumns(&selected, nullptr);
    ExpectTablesConsistent(Pieces());
    EXPECT_EQ(Shape(), c.Shape);
    EXPECT_LE(Model().History()->Count(), steps + 1);
    while (Model().History()->CanUndo()) Model().History()->Undo();
    EXPECT_EQ(Shape(), "[p1:1N p2:1N p3:1N | p4:1N p5:1N p6:1N]");
  }
}

TEST_F(TdxTableCommandsTest, DeletingAllColumnsOfRowsTakesTheRowsOrTheTable) {
  // Row 1 is one cell over both columns: deleting column 0 takes that row whole.
  TdxTable* table = MakeTable(3, 2);
  Pieces().MergeTableCellsHorizontally(Cell(table, 1, 0), 2);
  Model().History()->Clear();
  ASSERT_EQ(Shape(), "[p1:1N p2:1N | p3/p4:2N | p5:1N p6:1N]");
  TdxSelectedCellsCollection column;
  column.AddSelectedCells(table->Rows()->Items(0), 0, 0);
  ExpectOneUndoStep([&] { Pieces().DeleteTableColumns(&column, nullptr); });
  EXPECT_EQ(Shape(), "[p2:1N | p6:1N]");
  EXPECT_EQ(Paragraphs(), "p0|p2|p6|p7");
  // Every column of the table: the table goes.
  TdxSelectedCellsCollection all;
  all.AddSelectedCells(table->Rows()->Items(0), 0, 0);
  all.AddSelectedCells(table->Rows()->Items(1), 0, 0);
  ExpectOneUndoStep([&] { Pieces().DeleteTableColumns(&all, nullptr); });
  EXPECT_EQ(Pieces().Tables()->Count(), 0);
  EXPECT_EQ(Paragraphs(), "p0|p7");
}

// After columns go, a merge that lost its start or its continuation is repaired.
TEST_F(TdxTableCommandsTest, DeletingColumnsRepairsTheVerticalMerges) {
  struct TCase {
    const char* Before;  // the merging of column 1, top to bottom
    const char* After;
  };
  // A continued cell without a merge above or a continuation below, and a start in the last row,
  // are no merges.
  const TCase cases[] = {{"NCR", "NNN"}, {"RCR", "RCN"}, {"CCN", "RCN"}, {"RRC", "NRC"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Before);
    Reset();
    TdxTable* table = MakeTable(3, 3);
    for (int32_t r = 0; r < 3; ++r) {
      const auto state = static_cast<TdxMergingState>(std::string("NCR").find(c.Before[r]));
      if (state != TdxMergingState::None) Cell(table, r, 1)->SetVerticalMerging(state);
    }
    Model().History()->Clear();
    TdxSelectedCellsCollection selected;
    selected.AddSelectedCells(table->Rows()->Items(0), 0, 0);
    ExpectOneUndoStep([&] { Pieces().DeleteTableColumns(&selected, nullptr); });
    std::string merging;
    for (TdxTableRow* row : *table->Rows()) {
      ASSERT_EQ(row->Cells()->Count(), 2);
      merging += "NCR"[static_cast<int>(row->FirstCell()->VerticalMerging())];
    }
    EXPECT_EQ(merging, c.After);
  }
}

// Edges of two tables closer than 5 units become one grid edge; further apart, two.
TEST_F(TdxTableCommandsTest, MergedGridsJoinNearEdges) {
  struct TCase {
    int32_t SecondEdge;
    int32_t Columns;
    const char* Spans;  // the spans of the two rows' cells
  };
  const TCase cases[] = {
      {1003, 2, "1 1 / 1 1"}, {997, 2, "1 1 / 1 1"}, {1010, 3, "1 2 / 2 1"}, {990, 3, "2 1 / 1 2"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.SecondEdge);
    Reset();
    // Two one-row tables of two cells, p1 p2 and p3 p4, their rows in the first.
    FillParagraphs(Model(), 7);
    TdxTable* first = Pieces().ConvertParagraphsToTable(1, 1, 2);
    TdxTable* second = Pieces().ConvertParagraphsToTable(3, 1, 2);
    // The rows of the second table move to the first as a join moves them.
    Pieces().MoveTableRowToOtherTable(first, second->FirstRow());
    Pieces().DeleteTableFromTableCollection(second);
    TdxTableGrid a;
    a.Columns().Add(std::make_unique<TdxTableGridColumn>(1000, false));
    a.Columns().Add(std::make_unique<TdxTableGridColumn>(1000, false));
    TdxTableGrid b;
    b.Columns().Add(std::make_unique<TdxTableGridColumn>(c.SecondEdge, false));
    b.Columns().Add(std::make_unique<TdxTableGridColumn>(2000 - c.SecondEdge, false));
    TdxTableGridMerger({first, second}).MergeGrids({&a, &b}, {1, 1});
    std::string spans;
    for (TdxTableRow* row : *first->Rows()) {
      if (!spans.empty()) spans += " / ";
      spans += std::to_string(row->Cells()->Items(0)->ColumnSpan()) + " " +
               std::to_string(row->Cells()->Items(1)->ColumnSpan());
    }
    EXPECT_EQ(spans, c.Spans);
    ExpectTablesConsistent(Pieces());
  }
  // A grid that does not fit the rows is a broken invariant.
  Reset();
  FillParagraphs(Model(), 4);
  TdxTable* table = Pieces().ConvertParagraphsToTable(1, 1, 2);
  TdxTableGrid grid;
  EXPECT_THROW_MESSAGE(TdxTableGridMerger({table}).MergeGrids({&grid}, {2}), TdxInternalException,
                       u"Internal error!");
}

// Joined tables keep their column edges: the grid takes the edges of both.
TEST_F(TdxTableCommandsTest, JoinedTablesKeepTheirColumnEdges) {
  FillParagraphs(Model(), 7);
  TdxTable* first = Pieces().ConvertParagraphsToTable(1, 1, 2);
  TdxTable* second = Pieces().ConvertParagraphsToTable(3, 1, 2);
  for (TdxTableCell* cell : *first->FirstRow()->Cells()) SetWidth(cell, TdxWidthUnitType::ModelUnits, 2000);
  SetWidth(Cell(second, 0, 0), TdxWidthUnitType::ModelUnits, 1000);
  SetWidth(Cell(second, 0, 1), TdxWidthUnitType::ModelUnits, 3000);
  Model().History()->Clear();
  ExpectOneUndoStep([&] { Pieces().JoinTables(first, second); });
  // Edges at 0, 1000, 2000 and 4000: the first row's cells span 2 and 1, the second's 1 and 2.
  EXPECT_EQ(Shape(), "[p1:2N p2:1N | p3:1N p4:2N]");
}

// Random structure edits on a table: after every step the tables are consistent; undoing
// everything gives the first state back and redoing everything the last.
TEST_F(TdxTableCommandsTest, RandomStructureEditsKeepTheTablesAndUndoCleanly) {
  for (uint32_t seed : {11u, 29u, 47u, 83u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Reset();
    MakeTable(3, 3);
    std::mt19937 random(seed);
    const auto pick = [&](int32_t ACount) {
      return static_cast<int32_t>(std::uniform_int_distribution<int32_t>(0, ACount - 1)(random));
    };
    const auto state = [&] { return Shape() + "#" + Paragraphs(); };
    std::vector<std::string> snapshots{state()};
    RunRandomEdits(
        Model(), snapshots, 40,
        [&] {
          TdxTableCollection& tables = *Pieces().Tables();
          if (tables.Count() == 0) return;
          TdxTable* table = tables.GetTable(pick(tables.Count()));
          TdxTableRow* row = table->Rows()->Items(pick(table->Rows()->Count()));
          TdxTableCell* cell = row->Cells()->Items(pick(row->Cells()->Count()));
          const int32_t before = Model().History()->CurrentIndex();
          switch (pick(15)) {
            case 0:
              Pieces().InsertTableRowAbove(row);
              break;
            case 1:
              Pieces().InsertTableRowBelow(row);
              break;
            case 2:
              Pieces().InsertColumnToTheLeft(cell);
              break;
            case 3:
              Pieces().InsertColumnToTheRight(cell);
              break;
            case 4:
              Pieces().InsertTableCellToTheLeft(cell, false, nullptr);
              break;
            case 5:
              Pieces().InsertTableCellToTheRight(cell, false, nullptr);
              break;
            case 6:
              Pieces().DeleteTableCellWithContent(cell, nullptr);
              break;
            case 7:
              Pieces().MergeTableCellsHorizontally(cell, 2);
              break;
            case 8:
              Pieces().SplitTableCellsHorizontally(cell, 2 + pick(2), nullptr);
              break;
            case 9:
              if (cell->VerticalMerging() == TdxMergingState::None)
                Pieces().SplitTableCellsVertically(cell, 2, 1);
              break;
            case 10:
              Pieces().MergeTableCellsVertically(cell, 2 + pick(2));
              break;
            case 11:
              Pieces().DeleteTableCellWithShiftToTheUp(cell);
              break;
            case 12:
              Pieces().InsertTableCellWithShiftToTheDown(cell, false, nullptr);
              break;
            case 13: {
              TdxSelectedCellsCollection selected;
              selected.AddSelectedCells(row, cell->IndexInRow(), pick(row->Cells()->Count()));
              Pieces().DeleteTableColumns(&selected, nullptr);
              break;
            }
            default:
              if (table->Rows()->Count() > 1)
                Pieces().SplitTable(table->Index(), 1 + pick(table->Rows()->Count() - 1));
              break;
          }
          RecordUndoStepState(Model(), snapshots, before, state());
        },
        [&] { ExpectTablesConsistent(Pieces()); }, state);
  }
}

// An edit inside a nested table that a vertical merge moved, then undo and redo of both steps:
// the later step's record of the cell it edited must still name the cell that redo brings back.
TEST_F(TdxTableCommandsTest, EditsInsideAMergedNestedTableUndoAndRedoWithTheMerge) {
  FillParagraphs(Model(), 7);
  TdxTable* table = Pieces().ConvertParagraphsToTable(1, 2, 1);
  Pieces().InsertParagraph(Pieces().Paragraphs()->GetItem(2)->LogPosition() + 1);
  Pieces().InsertParagraph(Pieces().Paragraphs()->GetItem(2)->LogPosition() + 1);
  Pieces().ConvertParagraphsToTable(3, 1, 2);
  Model().History()->Clear();
  ASSERT_EQ(TablesText(Pieces()), "T0@0[1-1|2-4]T1@1[3-3 4-4]");
  const auto state = [&] { return TablesText(Pieces()) + Shape() + Paragraphs(); };
  std::vector<std::string> states{state()};
  Pieces().MergeTableCellsVertically(Cell(table, 0, 0), 2);
  states.push_back(state());
  for (int32_t round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    // Split the first paragraph of the nested table's first cell, wherever the table is now.
    TdxTable* nested = Pieces().Tables()->GetTable(Pieces().Tables()->Count() - 1);
    ASSERT_NE(nested->ParentCell(), nullptr);
    const int32_t paragraph = nested->FirstRow()->FirstCell()->StartParagraphIndex();
    Pieces().InsertParagraph(Pieces().Paragraphs()->GetItem(paragraph)->LogPosition() + 1);
    ExpectTablesConsistent(Pieces());
    states.push_back(state());
    for (size_t undo = states.size() - 1; undo > 0; --undo) {
      Model().History()->Undo();
      ExpectTablesConsistent(Pieces());
      EXPECT_EQ(state(), states[undo - 1]);
    }
    for (size_t redo = 1; redo < states.size(); ++redo) {
      Model().History()->Redo();
      ExpectTablesConsistent(Pieces());
      EXPECT_EQ(state(), states[redo]);
    }
  }
}

// A selection whose top-left cell only continues a merge from above it does not hold that merged
// cell whole: merging it would give the row's content to a cell that shows none. Nothing changes.
TEST_F(TdxTableCommandsTest, MergingCellsFromACellThatContinuesAMergeChangesNothing) {
  TdxTable* table = MakeTable(2, 2);
  Pieces().MergeTableCellsVertically(Cell(table, 0, 0), 2);
  Model().History()->Clear();
  const std::string before = Shape() + "#" + Paragraphs();
  ASSERT_EQ(before, "[p1/p3:1R p2:1N | :1C p4:1N]#p0|p1|p3|p2||p4|p5");
  for (int32_t from : {0, 1}) {
    SCOPED_TRACE(from);
    const std::unique_ptr<TdxSelectedCellsCollection> selected =
        TdxTableStructureBySelectionCalculator(&Pieces()).Calculate(Cell(table, 1, from),
                                                                    Cell(table, 1, 1 - from));
    Pieces().MergeCells(selected.get());
    EXPECT_EQ(Shape() + "#" + Paragraphs(), before);
    EXPECT_FALSE(Model().History()->CanUndo());
  }
}

// A table nested at the end of an outer cell, its second row merged into its first: the row goes
// with the paragraph that ended the outer cell. Undo puts that paragraph back at the outer cell's
// end, behind the nested table (not into it, and not into the next outer cell), then the row;
// the table must stay one level below the outer one, never its own parent.
TEST_F(TdxTableCommandsTest, UndoingAMergeInANestedTableKeepsItsNesting) {
  FillParagraphs(Model(), 10);
  Pieces().ConvertParagraphsToTable(0, 1, 2);
  Pieces().InsertParagraph(Pieces().Paragraphs()->GetItem(0)->LogPosition() + 1);
  TdxTable* nested = Pieces().ConvertParagraphsToTable(0, 2, 1);
  Pieces().InsertParagraph(Pieces().Paragraphs()->GetItem(0)->LogPosition() + 1);
  Model().History()->Clear();
  ASSERT_EQ(TablesText(Pieces()), "T0@0[0-2 3-3]T1@1[0-1|2-2]");
  const auto state = [&] { return TablesText(Pieces()) + Shape() + Paragraphs(); };
  const std::string before = state();
  const std::unique_ptr<TdxSelectedCellsCollection> selected =
      TdxTableStructureBySelectionCalculator(&Pieces()).Calculate(Cell(nested, 1, 0), Cell(nested, 0, 0));
  Pieces().MergeCells(selected.get());
  ExpectTablesConsistent(Pieces());
  const std::string merged = state();
  for (int32_t round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Model().History()->Undo();
    ExpectTablesConsistent(Pieces());
    EXPECT_EQ(state(), before);
    Model().History()->Redo();
    ExpectTablesConsistent(Pieces());
    EXPECT_EQ(state(), merged);
  }
}
