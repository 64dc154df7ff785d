#include <gtest/gtest.h>

#include <cstdint>

#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// A reader's view of the helper: it makes the cells of a row itself.
class TdxReaderTablesImportHelper : public TdxTablesImportHelper {
 public:
  using TdxTablesImportHelper::CreateCellInRow;
  using TdxTablesImportHelper::TdxTablesImportHelper;
};

// Six paragraphs "p0" ... "p5"; tables are read over the first ones.
class TdxTablesImportHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 6); }
  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // A cell read over the paragraphs; the info's column moves past its span.
  TdxTableCell* ReadCell(int32_t AStart, int32_t AEnd, int32_t ARowSpan = 1) {
    TdxTableCell* cell = Helper.CreateCellInRow(Helper.Table()->LastRow());
    Helper.AddCellToSpanCollection(ARowSpan, 1);
    Helper.TableInfo()->SetColumnIndex(Helper.TableInfo()->ColumnIndex() + 1);
    Helper.InitializeTableCell(cell, AStart, AEnd);
    if (AEnd == -1) cell->SetStartParagraphIndex(AStart);
    return cell;
  }

  TdxDocumentModel Model;
  TdxReaderTablesImportHelper Helper{&Main()};
};

}  // namespace

TEST_F(TdxTablesImportHelperTest, ARowBelowAVerticalMergeGetsItsCoveredCell) {
  TdxTable* table = Helper.CreateTable(nullptr);
  EXPECT_TRUE(Helper.IsInTable());
  Helper.CreateNewRow();
  TdxTableCell* merged = ReadCell(0, 0, 2);
  merged->SetVerticalMerging(TdxMergingState::Restart);
  merged->SetBackgroundColor(0xFF112233u);
  ReadCell(1, 1);

  TdxTableRow* second = Helper.CreateNewRow();
  ASSERT_EQ(second->Cells()->Count(), 1);
  TdxTableCell* covered = second->FirstCell();
  EXPECT_EQ(covered->VerticalMerging(), TdxMergingState::Continue);
  EXPECT_EQ(covered->Properties()->BackgroundColor(), 0xFF112233u);  // taken from the cell above
  EXPECT_EQ(Helper.TableInfo()->ColumnIndex(), 1);
  Helper.InitializeTableCell(covered, 2, 2);
  TdxTableCell* next = Helper.CreateCellInRow(second);
  EXPECT_EQ(Helper.FindStartParagraphIndexForCell(5), 3);  // right after the covered cell
  EXPECT_EQ(Helper.FindStartParagraphIndexForCell(2), 2);
  Helper.InitializeTableCell(next, 3, 3);

  Helper.FinalizeTableCreation();
  EXPECT_FALSE(Helper.IsInTable());
  ASSERT_EQ(Main().Tables()->Count(), 1);
  EXPECT_EQ(Main().Tables()->First(), table);
  EXPECT_EQ(TablesText(Main()), "T0@0[0-0 1-1|2-2 3-3]");
  ExpectTablesConsistent(Main());
}

TEST_F(TdxTablesImportHelperTest, FinishingATableDropsWhatWasNeverBoundAndWidensShortRows) {
  Helper.CreateTable(nullptr);
  Helper.CreateNewRow();
  ReadCell(0, 0);
  ReadCell(1, 1);
  ReadCell(2, 2);
  ReadCell(-1, -1);  // a cell whose text never came
  Helper.CreateNewRow();
  ReadCell(3, 3);
  ReadCell(4, -1);        // the last cell still open: it ends before the document's last paragraph
  Helper.CreateNewRow();  // an empty row at the end

  Helper.FinalizeTableCreation();
  EXPECT_EQ(TablesText(Main()), "T0@0[0-0 1-1 2-2|3-3 4-4]");
  const TdxTable* table = Main().Tables()->First();
  EXPECT_EQ(table->Rows()->Items(1)->GridAfter(), 1);  // the short row reaches the table's width
  EXPECT_EQ(table->FindTotalColumnsCountInTable(), 3);
  ExpectTablesConsistent(Main());

  // Nothing open: finishing does nothing, a row has no table to go to.
  Helper.FinalizeTableCreation();
  EXPECT_THROW(Helper.CreateNewRow(), EdxRichEditException);
}

TEST_F(TdxTablesImportHelperTest, ATableWithoutCellsIsTakenOutAndItsNestedTablesMoveUp) {
  Helper.CreateTable(nullptr);
  Helper.FinalizeTableCreation();  // no rows at all
  EXPECT_EQ(Main().Tables()->Count(), 0);

  Helper.CreateTable(nullptr);
  Helper.CreateNewRow();
  TdxTableCell* outerCell = ReadCell(-1, -1);  // its end never arrives
  TdxTable* inner = Helper.CreateTable(outerCell);
  EXPECT_EQ(Helper.TableStackCount(), 2);
  EXPECT_EQ(inner->NestedLevel(), 1);
  Helper.CreateNewRow();
  ReadCell(0, 0);
  Helper.FinalizeTableCreation();
  EXPECT_EQ(Helper.Table(), outerCell->Table());
  Helper.FinalizeTableCreation();

  ASSERT_EQ(Main().Tables()->Count(), 1);
  EXPECT_EQ(Main().Tables()->First(), inner);
  EXPECT_EQ(inner->ParentCell(), nullptr);
  EXPECT_EQ(TablesText(Main()), "T0@0[0-0]");
  ExpectTablesConsistent(Main());
}

// The cells of later rows as the reader reads them, through the span bookkeeping: a cell that
// starts at the last column and spans rows and columns keeps its row span, so the rows below get
// a covered cell under it until the span is used up; a cell running into a merge from above is
// cut to one column.
TEST_F(TdxTablesImportHelperTest, LaterRowsTrackTheirSpansAndGetTheirCoveredCells) {
  Helper.CreateTable(nullptr);
  Helper.CreateNewRow();
  ReadCell(0, 0);
  ReadCell(1, 1);
  EXPECT_EQ(Helper.TableInfo()->CellsRowSpanCollection(), (std::vector<int32_t>{1, 1}));
  // A later row's cell: its spans go through the bookkeeping, which moves the column on.
  auto readLaterCell = [&](int32_t ARowSpan, int32_t AColumnSpan) {
    TdxTableCell* cell = Helper.CreateCellInRow(Helper.Table()->LastRow());
    cell->SetColumnSpan(AColumnSpan);
    if (ARowSpan > 1) cell->SetVerticalMerging(TdxMergingState::Restart);
    Helper.UpdateFirstRowSpanCollection(ARowSpan, AColumnSpan);
    return cell;
  };
  auto merging = [&](int32_t ARow) {
    std::string result;
    for (const TdxTableCell* cell : *Helper.Table()->Rows()->Items(ARow)->Cells())
      result += cell->VerticalMerging() == TdxMergingState::Continue  ? 'C'
                : cell->VerticalMerging() == TdxMergingState::Restart ? 'R'
                                                                      : '-';
    return result;
  };

  Helper.CreateNewRow();
  readLaterCell(1, 1);
  EXPECT_EQ(Helper.TableInfo()->ColumnIndex(), 1);
  TdxTableCell* tall = readLaterCell(3, 2);  // at the last column, three rows by two columns
  tall->SetBackgroundColor(0xFF445566u);
  EXPECT_EQ(Helper.TableInfo()->CellsRowSpanCollection(), (std::vector<int32_t>{1, 3, 0}));
  EXPECT_EQ(Helper.TableInfo()->ColumnIndex(), 3);

  for (int32_t row = 2; row <= 3; ++row) {
    SCOPED_TRACE(row);
    Helper.CreateNewRow();
    // Two columns wide, it would run into the merge: it is cut to one, then the covered cell
    // under the tall cell follows it.
    TdxTableCell* wide = readLaterCell(1, 2);
    EXPECT_EQ(wide->ColumnSpan(), 1);
    EXPECT_EQ(merging(row), "-C");
    EXPECT_EQ(Helper.Table()->Rows()->Items(row)->LastCell()->Properties()->BackgroundColor(), 0xFF445566u);
    EXPECT_EQ(Helper.TableInfo()->ColumnIndex(), 3);
  }
  Helper.CreateNewRow();  // the span is used up
  readLaterCell(1, 1);
  EXPECT_EQ(merging(4), "-");
  EXPECT_EQ(Helper.TableInfo()->ColumnIndex(), 1);

  // Columns far beyond the table are not tracked.
  Helper.TableInfo()->SetColumnIndex(INT32_MAX);
  Helper.UpdateFirstRowSpanCollection(2, INT32_MAX);
  EXPECT_EQ(Helper.TableInfo()->CellsRowSpanCollection().size(), 3u);
  Helper.TableInfo()->SetColumnIndex(5);
  Helper.TableInfo()->ExpandSpanCollection(1, INT32_MAX);
  EXPECT_EQ(static_cast<int32_t>(Helper.TableInfo()->CellsRowSpanCollection().size()),
            TdxImportedTableInfo::MaxGridColumns);
}

TEST_F(TdxTablesImportHelperTest, VerticalMergesAreCountedWithTheBorderThatClosesThem) {
  Helper.CreateTable(nullptr);
  for (int32_t row = 0; row < 3; ++row) {
    Helper.CreateNewRow();
    ReadCell(2 * row, 2 * row);
    ReadCell(2 * row + 1, 2 * row + 1);
  }
  Helper.FinalizeTableCreation();
  TdxTable& table = *Main().Tables()->First();
  TdxTableCell* top = table.Rows()->Items(0)->FirstCell();
  TdxTableCell* middle = table.Rows()->Items(1)->FirstCell();
  top->SetVerticalMerging(TdxMergingState::Restart);
  middle->SetVerticalMerging(TdxMergingState::Continue);
  middle->Properties()->Borders()->BottomBorder()->SetWidth(37);
  middle->Properties()->Borders()->BottomBorder()->SetStyle(TdxBorderLineStyle::Double);
  const TdxVerticalMergeCellsCollection merges(table);
  EXPECT_EQ(merges.GetRowSpan(top), 2);
  EXPECT_EQ(merges.GetRowSpan(middle), 0);
  EXPECT_EQ(merges.GetRowSpan(table.Rows()->Items(2)->FirstCell()), 1);
  EXPECT_EQ(merges.GetRowSpan(top->Row()->LastCell()), 1);
  const TdxVerticalMergeCellProperties closing = merges.GetMergedCellProperties(top);
  ASSERT_NE(closing.ActualBottomBorder, nullptr);
  EXPECT_EQ(closing.ActualBottomBorder->Width(), 37);  // the last cell's, not the top one's
  EXPECT_EQ(closing.ActualBottomBorder->Style(), TdxBorderLineStyle::Double);
  EXPECT_EQ(merges.GetMergedCellProperties(middle).ActualBottomBorder, nullptr);
  EXPECT_EQ(merges.GetMergedCellProperties(nullptr).RowSpan, 1);
}

TEST_F(TdxTablesImportHelperTest, TheInfoOfANestedTableKnowsItsTableLevelAndRoot) {
  TdxTable* outer = Helper.CreateTable(nullptr);
  Helper.CreateNewRow();
  TdxTableCell* parent = ReadCell(0, 1);
  TdxTable* inner = Helper.CreateTable(parent);
  ASSERT_EQ(Helper.TableStackCount(), 2);
  EXPECT_EQ(Helper.TableInfo()->Table(), inner);
  EXPECT_EQ(Helper.TableInfo()->NestedLevel(), 1);
  EXPECT_EQ(Helper.TableInfo()->GetRootTable(), outer);
  EXPECT_EQ(Helper.TableInfo()->DocumentModel(), &Model);
  EXPECT_EQ(Helper.TopLevelTableInfo()->Table(), outer);
  EXPECT_EQ(Helper.TopLevelTableInfo()->NestedLevel(), 0);
}
