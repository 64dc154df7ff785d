/*
 * Checks that a table's grid and vertical merges are brought into a regular form, and that column
 * widths come out right when a table is new, inserted or measured. Most tests turn paragraphs into
 * a table and change its spans, merges or widths; the normalising ones then compare a one-line
 * text of its shape. The last test mixes such edits at random and uses the same text to compare
 * states across undo and redo. The tests hold raw table pointers, so the model must outlive them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableColumnWidthCalculator.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxTableNormalizationTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 30); }
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  TdxTableRow* Row(TdxTable* ATable, int32_t AIndex) { return ATable->Rows()->Items(AIndex); }
  TdxTableCell* Cell(TdxTable* ATable, int32_t ARow, int32_t ACell) {
    return Row(ATable, ARow)->Cells()->Items(ACell);
  }

  TdxDocumentModel Model;
};

// Grid-before, spans and grid-after of every row, and the merging of every cell:
// "1:2,1:0 N,R" is grid-before 1, spans 2 and 1, grid-after 0, cells None and Restart.
std::string NormalizationShape(const TdxTable& ATable) {
  std::string result;
  for (const TdxTableRow* row : *ATable.Rows()) {
    if (!result.empty()) result += " | ";
    result += std::to_string(row->GridBefore()) + ":";
    std::string merging;
    for (const TdxTableCell* cell : *row->Cells()) {
      if (result.back() != ':') result += ",";
      result += std::to_string(cell->ColumnSpan());
      merging += merging.empty() ? "" : ",";
      // The letter is picked by the enum's number, so this needs None, Continue and Restart to be
      // 0, 1 and 2; another order would silently swap the letters.
      merging += "NCR"[static_cast<int>(cell->VerticalMerging())];
    }
    result += ":" + std::to_string(row->GridAfter()) + " " + merging;
  }
  return result;
}

}  // namespace

TEST_F(TdxTableNormalizationTest, GridBeforeSpansAndGridEndsAreNormalised) {
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 3, 1);
  const int32_t before[] = {2, 1, 3};
  for (int32_t r = 0; r < 3; ++r) Row(table, r)->SetGridBefore(before[r]);
  Row(table, 1)->Properties()->WidthBefore()->SetType(TdxWidthUnitType::ModelUnits);
  Row(table, 1)->Properties()->WidthBefore()->SetValue(300);
  // The smallest grid-before, 1, is taken off every row: 2, 1 and 3 become 1, 0 and 2.
  table->NormalizeRowsGridBefore(false);
  EXPECT_EQ(NormalizationShape(*table), "1:1:0 N | 0:1:0 N | 2:1:0 N");
  EXPECT_EQ(Row(table, 1)->WidthBefore().Value(), 300);  // kept: may not normalise widths
  for (int32_t r = 0; r < 3; ++r) Row(table, r)->SetGridBefore(before[r]);
  table->NormalizeRowsGridBefore(true);
  // With true, a row whose grid-before fell to 0 loses its width before as well.
  EXPECT_EQ(Row(table, 1)->WidthBefore().Type(), TdxWidthUnitType::Nil);

  // Two rows whose cells all span two grid columns at the same places: spans of 1.
  TdxTable* wide = Pieces().ConvertParagraphsToTable(10, 2, 2);
  wide->ForEachCell([](TdxTableCell* ACell) { ACell->SetColumnSpan(2); });
  wide->NormalizeCellColumnSpans();
  EXPECT_EQ(NormalizationShape(*wide), "0:1,1:0 N,N | 0:1,1:0 N,N");

  // Rows ending at columns 4, 6 and 5 get grid-after 2, 0 and 1.
  TdxTable* ragged = Pieces().ConvertParagraphsToTable(20, 3, 1);
  const int32_t spans[] = {5, 7, 6};
  for (int32_t r = 0; r < 3; ++r) Cell(ragged, r, 0)->SetColumnSpan(spans[r]);
  // Just the row ends change: the widest row spans 7, so the others get 7 - 5 = 2 and 7 - 6 = 1
  // after them, and the spans stay as they were.
  ragged->NormalizeTableGrid();
  EXPECT_EQ(NormalizationShape(*ragged), "0:5:2 N | 0:7:0 N | 0:6:1 N");
}

TEST_F(TdxTableNormalizationTest, VerticalMergesThatMergeNothingAreUndone) {
  using M = TdxMergingState;
  TdxTable* single = Pieces().ConvertParagraphsToTable(0, 1, 3);
  Cell(single, 0, 0)->SetVerticalMerging(M::Continue);
  Cell(single, 0, 1)->SetVerticalMerging(M::Restart);
  single->Normalize();
  EXPECT_EQ(NormalizationShape(*single), "0:1,1,1:0 N,N,N");

  TdxTable* table = Pieces().ConvertParagraphsToTable(10, 3, 2);
  Cell(table, 0, 0)->SetVerticalMerging(M::Continue);  // continues nothing
  Cell(table, 1, 0)->SetVerticalMerging(M::Continue);
  Cell(table, 0, 1)->SetVerticalMerging(M::Restart);  // nothing below continues it
  Cell(table, 2, 1)->SetVerticalMerging(M::Restart);  // in the last row
  // This step alone mends the first and last rows: the Continue at the top becomes Restart, and
  // the Restart at the bottom becomes None. The unused Restart in the second column survives it
  // and is cleared by the full Normalize below.
  table->NormalizeTableCellVerticalMerging();
  EXPECT_EQ(NormalizationShape(*table), "0:1,1:0 R,R | 0:1,1:0 C,N | 0:1,1:0 N,N");
  Cell(table, 2, 1)->SetVerticalMerging(M::Restart);
  table->Normalize();
  EXPECT_EQ(NormalizationShape(*table), "0:1,1:0 R,N | 0:1,1:0 C,N | 0:1,1:0 N,N");
  Cell(table, 2, 0)->SetVerticalMerging(M::Continue);
  // The search climbs from row 2 through the Continue cells to the Restart in row 0; a cell
  // outside a merge is its own first cell.
  EXPECT_EQ(table->GetFirstCellInVerticalMergingGroup(Cell(table, 2, 0)), Cell(table, 0, 0));
  EXPECT_EQ(table->GetFirstCellInVerticalMergingGroup(Cell(table, 1, 1)), Cell(table, 1, 1));
}

TEST_F(TdxTableNormalizationTest, FirstWidthsOfANewTable) {
  // The last column takes the remainder: 10 / 3 gives 3, 3 and 10 - 6 = 4. A share does not drop
  // below 1, so 1 over three columns sums to 3, more than was given.
  EXPECT_EQ(TdxTable::DistributeWidthsToAllColumns(10, 3), (std::vector<int32_t>{3, 3, 4}));
  EXPECT_EQ(TdxTable::DistributeWidthsToAllColumns(1, 3), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_TRUE(TdxTable::DistributeWidthsToAllColumns(10, 0).empty());
  for (int32_t value : {0, INT32_MAX, INT32_MIN}) EXPECT_FALSE(TdxTable::IsCellWidthDefined(value));

  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 2, 3);
  table->InitializeColumnWidths(TdxTable::TdxTableAutoFitBehaviorType::AutoFitToWindow, 0, 0, false);
  EXPECT_EQ(table->TableProperties()->PreferredWidth()->Value(), 5000);
  std::vector<int32_t> widths;
  for (TdxTableCell* cell : *Row(table, 1)->Cells()) widths.push_back(cell->PreferredWidth().Value());
  // 5000 / 3 is 1666, and the last cell takes 5000 - 3332 = 1668. Reading the second row shows
  // that the widths reach beyond the first.
  EXPECT_EQ(widths, (std::vector<int32_t>{1666, 1666, 1668}));

  table->InitializeColumnWidths(TdxTable::TdxTableAutoFitBehaviorType::FixedColumnWidth, 1440, 0, false);
  table->ForEachCell([](TdxTableCell* ACell) {
    EXPECT_EQ(ACell->PreferredWidth().Type(), TdxWidthUnitType::ModelUnits);
    EXPECT_EQ(ACell->PreferredWidth().Value(), 1440);
  });
  // A column width of 0 counts as not given, so the outer width of 9000 is shared out instead.
  table->InitializeColumnWidths(TdxTable::TdxTableAutoFitBehaviorType::FixedColumnWidth, 0, 9000, true);
  widths.clear();
  for (TdxTableCell* cell : *Row(table, 0)->Cells()) widths.push_back(cell->PreferredWidth().Value());
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_NEAR(widths[0] + widths[1] + widths[2], 9000, 3);  // the outer width, through layout units
  table->InitializeColumnWidths(TdxTable::TdxTableAutoFitBehaviorType::AutoFitToContents, 0, 0, false);
  EXPECT_EQ(Cell(table, 0, 0)->PreferredWidth().Type(), TdxWidthUnitType::Auto);
}

// A table inserted with fixed columns but neither their width nor the place's given (as the API's
// and a reader's tables come) shares the width its text has there: the section's text column, or
// the cell around a nested table. Never columns one letter wide, which swelled a report's pages.
TEST_F(TdxTableNormalizationTest, ATableWithoutWidthsSharesTheWidthOfItsText) {
  TdxSection& section = *Model.GetSection(0);
  // Read from the fixture's model while each case builds its table in a fresh one, so the two must
  // begin with the same page and margins.
  const int32_t text = section.Page()->Width() - section.Margins()->Left() - section.Margins()->Right();
  struct TCase {
    const char* Name;
    int32_t Columns;  // the section's equal text columns
    int32_t Outer;    // the width the caller gives for the place
    bool Nested;      // in a cell 3000 wide
    int32_t Expected;
  };
  const TCase cases[] = {
      {"the section's text", 1, TdxPieceTable::UnsetColumnWidth, false, text},
      {"no width for the place either", 1, 0, false, text},
      {"the first of two text columns", 2, TdxPieceTable::UnsetColumnWidth, false, (text - 720) / 2},
      {"a cell with a width of its own", 1, TdxPieceTable::UnsetColumnWidth, true, 3000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    FillParagraphs(model, 12);
    TdxSectionColumns& columns = *model.GetSection(0)->Columns();
    columns.SetColumnCount(c.Columns);
    columns.SetSpace(720);
    auto& pieces = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    int32_t at = pieces.Paragraphs()->GetItem(2)->LogPosition();
    if (c.Nested) {
      TdxTable* outer = pieces.InsertTable(at, 1, 1, 3000);
      ASSERT_NE(outer, nullptr);
      // The position must move into the cell, as the inner table takes its width from the cell
      // that holds it.
      at = pieces.Paragraphs()->GetItem(outer->FirstRow()->FirstCell()->StartParagraphIndex())->LogPosition();
    }
    TdxTable* table = pieces.InsertTable(at, 2, 3, TdxTable::TdxTableAutoFitBehaviorType::FixedColumnWidth, 0,
                                         c.Outer, /*AForceVisible=*/false,
                                         /*AMatchHorizontalTableIndentsToTextEdge=*/false);
    ASSERT_NE(table, nullptr);
    for (TdxTableRow* row : *table->Rows()) {
      int64_t sum = 0;
      for (TdxTableCell* cell : *row->Cells()) {
        EXPECT_EQ(cell->PreferredWidth().Type(), TdxWidthUnitType::ModelUnits);
        // For the 3000 wide cell, a column may be 700 to 1300 and a row 2997 to 3600, so collapsed
        // columns fail here.
        EXPECT_NEAR(cell->PreferredWidth().Value(), c.Expected / 3, 300) << "a column is not a third";
        sum += cell->PreferredWidth().Value();
      }
      // The columns span the text, and the cells' own margins besides.
      EXPECT_GE(sum, c.Expected - 3);
      EXPECT_LE(sum, c.Expected + 600);
    }
  }
}

TEST_F(TdxTableNormalizationTest, KnownWidthsRebuildTheGrid) {
  TdxTable* table = Pieces().ConvertParagraphsToTable(0, 2, 2);
  TdxTableWidthsContainer container{std::make_unique<TdxCellWidths>(),
                                    std::make_unique<TdxGridBeforeWidths>()};
  (*container.FGridBeforeWidths)[Row(table, 0)] = 0;
  (*container.FCellWidths)[Cell(table, 0, 0)] = 1000;
  (*container.FCellWidths)[Cell(table, 0, 1)] = 2000;
  (*container.FGridBeforeWidths)[Row(table, 1)] = 500;
  (*container.FCellWidths)[Cell(table, 1, 0)] = 2500;
  (*container.FCellWidths)[Cell(table, 1, 1)] = 0;
  // Row 0 has edges at 0, 1000 and 3000; row 1 at 500, 3000 and, through its zero-width cell, 3000
  // again. The edges are joined in order without duplicates, and the gaps between neighbours are
  // the column widths: 500, 500 and 2000.
  TdxTableColumnKnownWidthCalculator calculator(table, container);
  EXPECT_EQ(calculator.CalculateWidths(), (std::vector<int32_t>{0, 500, 1000, 3000}));
  std::vector<int32_t> widths;
  for (const TdxTableGridColumn& column : calculator.GetTableGridColumns()) widths.push_back(column.Width());
  EXPECT_EQ(widths, (std::vector<int32_t>{500, 500, 2000}));
  container.FCellWidths->erase(Cell(table, 1, 1));
  // A missing entry is an error and not a width of 0, although 0 was what this cell had. The
  // calculator reads the caller's map at each call, so the erase takes effect without a new
  // calculator.
  EXPECT_THROW(calculator.CalculateWidths(), platform::InvalidOperationException);  // never recorded
  EXPECT_EQ(TdxTableColumnWidthCalculator::GetColumnsWidth({TdxTableGridColumn(7, false)}, 0, -1), 0);

  // Measured widths: every cell covers the width of its columns at the section's text width.
  TdxTableColumnWidthCalculator measured(table, nullptr);
  // Measuring returns the same kind of container that the known-width calculator reads, with an
  // entry for each of the 4 cells.
  const TdxTableWidthsContainer recorded = measured.CalculateWidths();
  EXPECT_EQ(recorded.FCellWidths->size(), 4u);
  EXPECT_EQ(recorded.FGridBeforeWidths->at(Row(table, 0)), 0);
  EXPECT_GT(recorded.FCellWidths->at(Cell(table, 0, 0)), 0);
}

// Random spans, grid-before and merges, normalised inside one transaction each, undone and
// redone: every step leaves a consistent table and undo gives the exact earlier shape back.
TEST_F(TdxTableNormalizationTest, RandomNormalisationsUndoExactly) {
  using M = TdxMergingState;
  ForEachRandomSeed({3u, 17u, 2024u}, [](uint32_t ASeed) {
    TdxDocumentModel model;
    FillParagraphs(model, 24);
    auto& pieces = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable* table = pieces.ConvertParagraphsToTable(0, 4, 3);
    // Without this, undo could go back past the conversion and take away the table that the
    // lambdas below still point to. The first snapshot has to stand for the oldest state that undo
    // can reach.
    model.History()->Clear();
    std::mt19937 random(ASeed);
    auto pick = [&](int32_t ALimit) {
      // Gives 0 to ALimit - 1, so ALimit must be above 0. A seed yields the same draws on every
      // platform, which std::uniform_int_distribution does not promise.
      return static_cast<int32_t>(random() % static_cast<uint32_t>(ALimit));
    };
    auto snapshot = [&] { return NormalizationShape(*table); };
    std::vector<std::string> snapshots{snapshot()};
    auto step = [&] {
      const int32_t before = model.History()->CurrentIndex();
      TdxHistoryTransaction::Run(model.History(), [&] {
        // The limits match the 4 by 3 table and rely on no step removing a row or a cell.
        TdxTableCell* cell = table->Rows()->Items(pick(4))->Cells()->Items(pick(3));
        switch (pick(6)) {
          case 0:
            cell->SetColumnSpan(1 + pick(3));
            break;
          case 1:
            cell->Row()->SetGridBefore(pick(3));
            break;
          case 2:
            // Any state may land on any cell, so the normalising steps also meet a Continue with
            // nothing above it.
            cell->SetVerticalMerging(static_cast<M>(pick(3)));
            break;
          case 3:
            table->NormalizeCellColumnSpans();
            break;
          case 4:
            table->NormalizeTableGrid();
            break;
          default:
            table->Normalize(pick(2) == 1);
            break;
        }
      });
      RecordUndoStepState(model, snapshots, before, snapshot());
    };
    auto check = [&] {
      // This has to hold after the raw edits too, which is why spans are drawn from 1 to 3 and
      // grid-before from 0 to 2.
      ExpectTablesConsistent(pieces);
      for (const TdxTableRow* row : *table->Rows()) {
        EXPECT_GE(row->GridBefore(), 0);
        for (const TdxTableCell* cell : *row->Cells()) EXPECT_GE(cell->ColumnSpan(), 1);
      }
    };
    RunRandomEdits(model, snapshots, 120, step, check, snapshot);
  });
}
