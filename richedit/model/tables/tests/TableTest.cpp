/*
 * Checks the table model: turning paragraphs into tables, nesting, finding rows and cells,
 * numbering tables, freeing them, and undoing changes. The fixture fills a document with
 * paragraphs; a test then either converts some of them through the piece table, which records
 * history, or builds a TdxTable directly and sets its cells up by hand. TablesText turns the whole
 * structure into one string, so a single comparison covers rows, cell ranges and nesting.
 * ExpectTablesConsistent adds a general check after structural changes, and it belongs after
 * complete changes, not between their steps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/TestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// SetUp runs before each test and leaves paragraphs 0 to 11. Paragraph 11 is the final one, which
// a table may not take. The filling does not count in the history, so tests can compare history
// counts with the number of their own changes.
class TdxTableModelTest : public ::testing::Test {
 protected:
  void SetUp() override { FillParagraphs(Model, 12); }
  // The cast is not checked at run time, so it relies on the main piece table really being a
  // TdxPieceTable.
  TdxPieceTable& Table() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }

  TdxDocumentModel Model;
};

}  // namespace

TEST_F(TdxTableModelTest, ConvertParagraphsBuildsRowsOfSingleParagraphCellsAndUndoes) {
  // The arguments are first paragraph, rows and cells per row: 2 rows of 3 cells take the 6
  // paragraphs 2 to 7, one for each cell.
  TdxTable* table = Table().ConvertParagraphsToTable(2, 2, 3);
  ASSERT_NE(table, nullptr);
  // In this text T is followed by the table index and @ by the nesting level. Each cell is shown
  // as first-last paragraph, with spaces between cells and a bar between rows.
  EXPECT_EQ(TablesText(Table()), "T0@0[2-2 3-3 4-4|5-5 6-6 7-7]");
  EXPECT_EQ(table->StartParagraphIndex(), 2);
  EXPECT_EQ(table->EndParagraphIndex(), 7);
  EXPECT_EQ(table->StyleIndex(), 0);
  EXPECT_EQ(table->GetCellCore(1, 2), table->Rows()->Items(1)->LastCell());
  // GetCellCore answers an index out of range with null, whereas GetCell with a row index out of
  // range raises an exception.
  EXPECT_EQ(table->GetCellCore(-1, 0), nullptr);
  EXPECT_EQ(table->GetCellCore(0, 3), nullptr);
  TdxTableCell* middle = table->Rows()->Items(0)->Cells()->Items(1);
  // Next and Previous run through the table in reading order: they cross from one row to the next
  // and give null only past the end of the table.
  EXPECT_EQ(middle->Next(), table->Rows()->Items(0)->LastCell());
  EXPECT_EQ(table->Rows()->Items(0)->LastCell()->Next(), table->Rows()->Items(1)->FirstCell());
  EXPECT_EQ(table->Rows()->Items(1)->FirstCell()->Previous(), table->Rows()->Items(0)->LastCell());
  EXPECT_EQ(table->Rows()->Items(1)->LastCell()->Next(), nullptr);
  EXPECT_TRUE(table->Rows()->Items(1)->LastCell()->IsLastCellInTable());
  // The manager finds a cell by paragraph index. Paragraph 3 is the second one of the table, so it
  // belongs to the middle cell of the first row.
  EXPECT_EQ(Table().TableCellsManager()->GetCell(3), middle);
  ExpectTablesConsistent(Table());

  // An undone table is taken out of the document but not freed; the history keeps it for Redo.
  // That is why the table and middle pointers can still be compared afterwards.
  Model.Undo();
  EXPECT_EQ(Table().Tables()->Count(), 0);
  EXPECT_EQ(Table().TableCellsManager()->GetCell(3), nullptr);
  Model.Redo();
  ASSERT_EQ(Table().Tables()->Count(), 1);
  EXPECT_EQ(Table().Tables()->First(), table);  // the same objects come back
  EXPECT_EQ(Table().TableCellsManager()->GetCell(3), middle);
}

TEST_F(TdxTableModelTest, NestedTableLivesInItsParentCell) {
  TdxTable* outer = Table().ConvertParagraphsToTable(0, 1, 2);
  // Give the first cell three paragraphs, then make a table of two of them.
  Table().InsertParagraph(Table().Paragraphs()->GetItem(0)->LogPosition() + 1);
  // Each insertion splits paragraph 0 inside the first cell. The cell's range grows from 0-0 to
  // 0-2, and the second cell moves from 1-1 to 3-3.
  Table().InsertParagraph(Table().Paragraphs()->GetItem(0)->LogPosition() + 1);
  EXPECT_EQ(TablesText(Table()), "T0@0[0-2 3-3]");
  // Paragraphs 1 and 2 both lie inside the first cell, 0-2, so the new table becomes its child.
  // Paragraph 0 stays in the outer cell, in front of the nested table.
  TdxTable* inner = Table().ConvertParagraphsToTable(1, 2, 1);
  EXPECT_EQ(inner->ParentCell(), outer->FirstRow()->FirstCell());
  EXPECT_EQ(inner->NestedLevel(), 1);
  EXPECT_TRUE(outer->ContainsTable(inner));
  EXPECT_FALSE(inner->ContainsTable(outer));
  // A table does not count as containing itself.
  EXPECT_FALSE(outer->ContainsTable(outer));
  ExpectTablesConsistent(Table());
  // Typing a paragraph into the nested cell grows both cells that hold it.
  Table().InsertParagraph(Table().Paragraphs()->GetItem(1)->LogPosition());
  // The new paragraph goes in at the start of paragraph 1. The inner cell grows from 1-1 to 1-2
  // and its neighbour moves to 3-3, while the outer cell grows from 0-2 to 0-3 and its neighbour
  // moves to 4-4.
  EXPECT_EQ(TablesText(Table()), "T0@0[0-3 4-4]T1@1[1-2|3-3]");
  ExpectTablesConsistent(Table());
  Model.Undo();
  EXPECT_EQ(TablesText(Table()), "T0@0[0-2 3-3]T1@1[1-1|2-2]");
}

TEST_F(TdxTableModelTest, ArgumentChecksRaiseTheirMessages) {
  struct Case {
    int32_t First, Rows, Cells;
    const char16_t* Message;
  };
  // Counts are reported under their own names, and a range that does not fit under the first
  // paragraph. Starting at 10 with two cells would need paragraph 11, the final one. 46341 times
  // 46341 is 2147488281, just above the 32-bit maximum of 2147483647; wrapped around it would be
  // negative and could slip past a simple upper bound.
  const Case cases[] = {
      {0, 0, 1, u"'0' is not a valid value for 'ARowCount'"},
      {0, 1, -2, u"'-2' is not a valid value for 'ACellCount'"},
      {-1, 1, 1, u"'-1' is not a valid value for 'AFirstParagraphIndex'"},
      {10, 1, 2, u"'10' is not a valid value for 'AFirstParagraphIndex'"},        // takes the final paragraph
      {0, 46341, 46341, u"'0' is not a valid value for 'AFirstParagraphIndex'"},  // product past 32 bits
  };
  for (const Case& c : cases) {
    EXPECT_THROW_MESSAGE(Table().ConvertParagraphsToTable(c.First, c.Rows, c.Cells), EdxRichEditException,
                         c.Message);
  }
  // Paragraphs that straddle the edge of an existing cell are refused too.
  Table().ConvertParagraphsToTable(3, 1, 1);
  // The cell now covers paragraphs 3-4. A table over 2 and 3 would start outside this cell and end
  // in the middle of it.
  Table().InsertParagraph(Table().Paragraphs()->GetItem(3)->LogPosition() + 1);
  EXPECT_THROW_MESSAGE(Table().ConvertParagraphsToTable(2, 1, 2), EdxRichEditException,
                       u"'2' is not a valid value for 'AFirstParagraphIndex'");
  EXPECT_EQ(Table().Tables()->Count(), 1);
  // The two entries are the conversion and the paragraph insertion. The refused calls must not
  // leave a table or an undo step behind.
  EXPECT_EQ(Model.History()->Count(), 2);

  TdxTable* table = Table().Tables()->First();
  EXPECT_THROW_MESSAGE(table->SetIndex(-1), EdxRichEditException, u"'-1' is not a valid value for 'Index'");
  EXPECT_THROW_MESSAGE(table->SetStyleIndex(-3), EdxRichEditException,
                       u"'-3' is not a valid value for 'TableStyleIndex'");
  EXPECT_THROW_MESSAGE(table->FirstRow()->FirstCell()->SetStyleIndex(-1), EdxRichEditException,
                       u"'-1' is not a valid value for 'TableStyleIndex'");
  EXPECT_THROW_MESSAGE(table->GetCell(1, 0), EdxRichEditException, u"An internal error occurred");
  // The constructor makes the check itself, so building a temporary object is enough to raise the
  // error.
  EXPECT_THROW_MESSAGE(TdxTableCellPropertiesChangedHistoryItem(&Table(), -1, 0), EdxRichEditException,
                       u"'-1' is not a valid value for 'firstCellParagraphIndex'");
  TdxTableRowList rows;
  rows.push_back(table->FirstRow());
  EXPECT_TRUE(rows.Contains(table->FirstRow()));
  // List access reports a bad index with the platform's own exception type, not with
  // EdxRichEditException, so a handler for the one does not catch the other.
  EXPECT_THROW_MESSAGE(rows.GetItem(1), platform::OutOfRangeException, u"List index out of bounds (1)");
  EXPECT_THROW_MESSAGE(Table().Tables()->GetTable(4), platform::OutOfRangeException,
                       u"List index out of bounds (4)");
  EXPECT_EQ(Model.History()->Count(), 2);
}

TEST_F(TdxTableModelTest, StyleIndexChangesAreOneUndoStepAndEqualValuesAddNothing) {
  TdxTable* table = Table().ConvertParagraphsToTable(0, 2, 2);
  const int32_t before = Model.History()->Count();
  // Plants a known value in the row's cached type, so that the reset to Unknown caused by the
  // style change can be seen.
  table->FirstRow()->SetConditionalType(TdxConditionalRowType::FirstRow);
  table->SetStyleIndex(3);
  table->SetStyleIndex(3);
  // The second call with the same index adds no history entry, so two calls make one undo step.
  EXPECT_EQ(Model.History()->Count(), before + 1);
  EXPECT_EQ(table->FirstRow()->ConditionalType(), TdxConditionalRowType::Unknown);
  TdxTableCell* cell = table->Rows()->Items(1)->LastCell();
  cell->SetStyleIndex(2);
  EXPECT_EQ(Model.History()->Count(), before + 2);
  // Steps come back in reverse order: first the cell's style index, then the table's.
  Model.Undo();
  EXPECT_EQ(cell->StyleIndex(), 0);
  Model.Undo();
  EXPECT_EQ(table->StyleIndex(), 0);
  Model.Redo();
  Model.Redo();
  EXPECT_EQ(table->StyleIndex(), 3);
  EXPECT_EQ(cell->StyleIndex(), 2);
}

// Changes a cell, a row and the table itself, each as one undo step. The cell and row pointers
// stay valid, because the conversion is never undone here.
TEST_F(TdxTableModelTest, OwnFormattingUndoesThroughTheCellsPosition) {
  TdxTable* table = Table().ConvertParagraphsToTable(0, 1, 2);
  TdxTableCell* cell = table->FirstRow()->LastCell();
  // A stand-alone cached value, set so that the check after SetHeader can show that changing the
  // row's properties clears it.
  table->FirstRow()->SetConditionalType(TdxConditionalRowType::OddRowBand);
  cell->SetBackgroundColor(0xFF112233);
  EXPECT_TRUE(cell->Properties()->UseBackgroundColor());
  EXPECT_EQ(cell->Properties()->BackgroundColor(), 0xFF112233u);
  table->FirstRow()->SetHeader(true);
  EXPECT_EQ(table->FirstRow()->ConditionalType(), TdxConditionalRowType::Unknown);  // row change resets
  table->SetTableStyleRowBandSize(2);
  EXPECT_TRUE(table->TableProperties()->UseTableStyleRowBandSize());
  // Undoes the band size, then the header, then the background, and leaves the table in place. The
  // use flags are what is checked, since they tell whether a value is set at all.
  for (int32_t i = 0; i < 3; ++i) Model.Undo();
  EXPECT_FALSE(cell->Properties()->UseBackgroundColor());
  EXPECT_FALSE(table->FirstRow()->Properties()->UseHeader());
  EXPECT_FALSE(table->TableProperties()->UseTableStyleRowBandSize());
  for (int32_t i = 0; i < 3; ++i) Model.Redo();
  EXPECT_EQ(cell->Properties()->BackgroundColor(), 0xFF112233u);
  EXPECT_TRUE(table->FirstRow()->Properties()->Header());
  EXPECT_EQ(table->TableProperties()->TableStyleRowBandSize(), 2);
}

// While a table's row resets are deferred (a copy setting every row's properties), what the rows
// cached stays until the last bracket ends; then every row from the earliest one a change asked
// for is reset, and the rows before it keep theirs.
TEST_F(TdxTableModelTest, DeferredRowResetsHappenOnceFromTheEarliestRow) {
  TdxTable* table = Table().ConvertParagraphsToTable(0, 6, 1);
  // Writes one character per row: c while the row still has a cached type and a dash once it was
  // reset.
  const auto cached = [&] {
    std::string result;
    for (const TdxTableRow* row : *table->Rows())
      result += row->ConditionalType() == TdxConditionalRowType::Unknown ? '-' : 'c';
    return result;
  };
  // Any type other than Unknown would do, as the helper above only tells those two states apart.
  const auto cacheAll = [&] {
    for (TdxTableRow* row : *table->Rows()) row->SetConditionalType(TdxConditionalRowType::OddRowBand);
  };
  cacheAll();
  table->BeginDeferredRowResets();
  // Brackets nest. Two were opened, so the first End must not reset anything, and only the second
  // one does.
  table->BeginDeferredRowResets();
  // The later row is changed first on purpose. The earliest row has to be kept as the smaller of 4
  // and 2, so rows 2 to 5 are reset and rows 0 and 1 keep their types.
  table->Rows()->Items(4)->SetHeader(true);
  table->Rows()->Items(2)->SetHeader(true);
  table->EndDeferredRowResets();
  EXPECT_EQ(cached(), "cccccc");
  table->EndDeferredRowResets();
  EXPECT_EQ(cached(), "cc----");
  // Without a bracket each change resets at once, and an ended bracket leaves nothing behind.
  cacheAll();
  table->Rows()->Items(3)->SetHeader(true);
  EXPECT_EQ(cached(), "ccc---");
  cacheAll();
  // An empty bracket resets nothing. If the earliest row of the last bracket were still
  // remembered, rows from 2 on would lose their types here.
  table->BeginDeferredRowResets();
  table->EndDeferredRowResets();
  EXPECT_EQ(cached(), "cccccc");
}

TEST_F(TdxTableModelTest, RowIndexSearchAroundThirtyTwoRows) {
  // The search works differently from 32 rows on, so the sizes lie just below the limit, on it and
  // above it.
  for (int32_t rows : {31, 32, 40}) {
    SCOPED_TRACE(rows);
    // A table built this way is not in the document's table list, so its cells can be given any
    // paragraph indices. Doubling the row number makes them rise with gaps.
    TdxTable table(&Table(), nullptr, rows, 1);
    for (int32_t i = 0; i < rows; ++i) table.Rows()->Items(i)->FirstCell()->SetStartParagraphIndex(i * 2);
    for (int32_t i = 0; i < rows; ++i) EXPECT_EQ(table.Rows()->Items(i)->IndexInTable(), i);
  }
  // From 32 rows on the search trusts the rising first paragraphs; below it always finds.
  TdxTable broken(&Table(), nullptr, 32, 1);
  for (int32_t i = 0; i < 32; ++i) broken.Rows()->Items(i)->FirstCell()->SetStartParagraphIndex(i);
  // Row 5 now starts at 100 while the rows after it start at 6 to 31, so the starts no longer
  // rise. A search for 100 is led past row 5 and ends with -1. Whoever changes paragraph indices
  // in a large table has to restore the rising order before asking for row indices.
  broken.Rows()->Items(5)->FirstCell()->SetStartParagraphIndex(100);
  EXPECT_EQ(broken.Rows()->Items(5)->IndexInTable(), -1);
  TdxTable empty(&Table(), nullptr, 33, 0);
  EXPECT_EQ(empty.Rows()->Items(20)->IndexInTable(), 20);  // a row without cells is searched linearly
}

TEST_F(TdxTableModelTest, CellIndexFollowsInsertsDeletesAndMovesBetweenRows) {
  TdxTable table(&Table(), nullptr, 2, 5);
  TdxTableCellCollection& first = *table.Rows()->Items(0)->Cells();
  TdxTableCellCollection& second = *table.Rows()->Items(1)->Cells();
  // Asks every cell for its index. Run before and after each change, this also catches a position
  // that was remembered from an earlier call and is now out of date.
  const auto expectPositions = [](const TdxTableCellCollection& ACells) {
    for (int32_t i = 0; i < ACells.Count(); ++i) EXPECT_EQ(ACells.Items(i)->IndexInRow(), i);
  };
  expectPositions(first);
  // Every cell was found once; an insert at the front moves all of them.
  first.AddCellCore(0, std::make_unique<TdxTableCell>(table.Rows()->Items(0)));
  expectPositions(first);
  // Asked directly after the deletion, before the helper has looked at any cell, so the shift from
  // 2 to 1 has to be right on the first request.
  TdxTableCell* third = first.Items(2);
  first.DeleteInternal(first.Items(1));
  EXPECT_EQ(third->IndexInRow(), 1);
  expectPositions(first);
  // A cell taken out is in no row; moved to the other row it is found there only.
  std::unique_ptr<TdxTableCell> moved = first.ExtractInternal(first.Items(0));
  // ExtractInternal hands over ownership; the plain pointer is kept because the next AddCellCore
  // moves the owner away.
  TdxTableCell* raw = moved.get();
  EXPECT_EQ(first.IndexOf(raw), -1);
  second.AddCellCore(3, std::move(moved));
  EXPECT_EQ(raw->IndexInRow(), 3);
  EXPECT_EQ(first.IndexOf(raw), -1);
  // Null is answered with -1 like any cell that is not in the row, and does not raise.
  EXPECT_EQ(first.IndexOf(nullptr), -1);
  expectPositions(first);
  expectPositions(second);
  // The first row had 5 cells, gained 1, lost 1 to the deletion and 1 to the move, which leaves 4.
  // The second row has 5 plus the moved one.
  EXPECT_EQ(first.Count(), 4);
  EXPECT_EQ(second.Count(), 6);
}

TEST_F(TdxTableModelTest, CellsByGridColumn) {
  // Row 0: three cells; row 1: one cell of span 2 after one grid column.
  TdxTable standalone(&Table(), nullptr, 2, 3);
  TdxTable* table = &standalone;
  TdxTableRow* row0 = table->Rows()->Items(0);
  TdxTableRow* row1 = table->Rows()->Items(1);
  row1->SetGridBefore(1);
  row1->Cells()->Items(0)->SetColumnSpan(2);
  // Deleted from the back, so that the index of the next cell to delete does not shift.
  row1->Cells()->DeleteInternal(row1->Cells()->Items(2));
  row1->Cells()->DeleteInternal(row1->Cells()->Items(1));
  // The only cell of this row covers grid columns 1 and 2. Column 0 lies before it and still gives
  // index 0, while column 3 gives 1, which is the cell count and not a valid cell index, so the
  // result needs a check before it is used.
  EXPECT_EQ(table->GetAbsoluteCellIndexInRow(row1, 0, false), 0);  // inside grid-before
  EXPECT_EQ(table->GetAbsoluteCellIndexInRow(row1, 2, false), 0);
  EXPECT_EQ(table->GetAbsoluteCellIndexInRow(row1, 3, false), 1);  // past the last cell
  EXPECT_EQ(table->GetCell(row1, 2), row1->FirstCell());
  EXPECT_EQ(table->GetCell(row1, 3), nullptr);
  EXPECT_EQ(table->GetCell(1, 2), row1->FirstCell());
  // A row shorter than the one above finds the cell above it.
  row0->SetGridBefore(0);
  row1->SetGridBefore(0);
  // Without the leading gap the cell covers columns 0 and 1, and column 2 has no cell in this row.
  // The lookup then goes up to the first row, where the third cell is at column 2.
  EXPECT_EQ(table->GetCell(row1, 2), row0->Cells()->Items(2));
  EXPECT_EQ(row1->FirstCell()->GetStartColumnIndexConsiderRowGrid(), 0);
  // The end column is inclusive: start 0 plus span 2 minus 1 gives 1.
  EXPECT_EQ(row1->FirstCell()->GetEndColumnIndexConsiderRowGrid(), 1);
  row1->SetGridAfter(2);
  // No columns before, a cell of span 2 and 2 columns after make 4. The other row has 3, so the
  // widest row gives the table's total of 4 as well.
  EXPECT_EQ(table->GetTotalCellsInRowConsiderGrid(row1), 4);
  EXPECT_EQ(table->FindTotalColumnsCountInTable(), 4);
  // The cells of the first row have their edges at 0, 1, 2 and 3, and the second row's cell has
  // its at 0 and 2. Each position appears once, in rising order, and the outer edge of the
  // trailing gap, 4, is not among them.
  EXPECT_EQ(table->GetExistingValidColumnsPositions(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(table->GetLastCellColumnIndexConsiderRowGrid(row0, false), 3);
  EXPECT_FALSE(table->AllCellsHasVerticalMerge(row1));
  row1->FirstCell()->SetVerticalMerging(TdxMergingState::Continue);
  EXPECT_TRUE(table->AllCellsHasVerticalMerge(row1));
  // A row without cells has no cell index to give, so the call raises instead of returning 0.
  TdxTableRow empty(table, 0);
  EXPECT_THROW(table->GetAbsoluteCellIndexInRow(&empty, 0, false), EdxRichEditException);
}

TEST_F(TdxTableModelTest, CollectionNumbersTablesByPosition) {
  TdxTableCollection tables;
  std::vector<TdxTable*> made;
  for (int32_t i = 0; i < 3; ++i) {
    // Add takes over ownership, and Remove and RemoveLast give it up again. The vector only keeps
    // plain pointers for the checks.
    made.push_back(new TdxTable(&Table(), nullptr, 1, 1));
    tables.Add(made.back());
  }
  int32_t changes = 0;
  // Registered after the first three additions, so those are not counted. The returned number is
  // the only means shown here to unregister the handler.
  const int32_t handler = tables.AddCollectionChangedHandler([&] { ++changes; });
  // Takes out the middle table without freeing it, and the last table moves from index 2 to 1.
  tables.Remove(1);
  EXPECT_EQ(made[2]->Index(), 1);
  EXPECT_EQ(tables.IndexOf(made[1]), -1);
  made[1]->SetIndex(0);  // goes back in front, the others move up
  // Add places a table by the index stored in it, here 0, so the order becomes made[1], made[0],
  // made[2].
  tables.Add(made[1]);
  EXPECT_EQ(tables.GetTable(0), made[1]);
  EXPECT_EQ(made[0]->Index(), 1);
  EXPECT_EQ(made[2]->Index(), 2);
  tables.RemoveLast();
  EXPECT_EQ(tables.Count(), 2);
  // One notification each for Remove, Add and RemoveLast; setting the index of a table outside the
  // collection is not reported.
  EXPECT_EQ(changes, 3);
  tables.RemoveCollectionChangedHandler(handler);
  tables.RemoveLast();
  EXPECT_EQ(changes, 3);
  // These two were taken out by RemoveLast and so belong to the test.
  delete made[0];
  delete made[2];
  // made[1] is freed by the collection.
}

TEST_F(TdxTableModelTest, DestroyingATableKeepsRowsMovedToAnother) {
  auto source = std::make_unique<TdxTable>(&Table(), nullptr, 2, 1);
  TdxTable target(&Table(), nullptr, 1, 1);
  TdxTableRow* moved = source->Rows()->Items(1);
  // Only the row's table link changes; the row is still in the source's list when the source is
  // destroyed. The destructor therefore has to free just those rows that still name it as their
  // table.
  moved->SetTable(&target);
  source.reset();
  // The row is still alive and usable by its new table.
  target.Rows()->AddInternal(std::unique_ptr<TdxTableRow>(moved));
  EXPECT_EQ(target.Rows()->Count(), 2);
  EXPECT_EQ(moved->IndexInTable(), 1);
}

TEST_F(TdxTableModelTest, DeletingATableKeepsItsParagraphsAndLiftsNestedTables) {
  TdxTable* outer = Table().ConvertParagraphsToTable(0, 1, 1);
  // Both insertions at the start of the document grow the cell from 0-0 to 0-2, which leaves room
  // for a nested table over paragraphs 1 and 2.
  for (int32_t i = 0; i < 2; ++i) Table().InsertParagraph(0);
  TdxTable* inner = Table().ConvertParagraphsToTable(1, 1, 2);
  const std::string before = TablesText(Table());
  EXPECT_EQ(before, "T0@0[0-2]T1@1[1-1 2-2]");
  const int32_t paragraphs = Table().Paragraphs()->Count();
  // Removes the table structure only. The nested table moves up to the top level, so its index and
  // nesting level both change from 1 to 0 and its parent cell becomes null.
  Table().DeleteTableCore(outer);
  EXPECT_EQ(TablesText(Table()), "T0@0[1-1 2-2]");
  EXPECT_EQ(inner->ParentCell(), nullptr);
  EXPECT_EQ(Table().Paragraphs()->Count(), paragraphs);
  ExpectTablesConsistent(Table());
  Model.Undo();
  EXPECT_EQ(TablesText(Table()), before);
  EXPECT_EQ(inner->ParentCell(), outer->FirstRow()->FirstCell());
  ExpectTablesConsistent(Table());
  Model.Redo();
  EXPECT_EQ(TablesText(Table()), "T0@0[1-1 2-2]");
  // Built on the same piece table but never added to its list, so there is nothing to delete and
  // the call is refused.
  TdxTable stranger(&Table(), nullptr, 1, 1);
  EXPECT_THROW_MESSAGE(Table().DeleteTableCore(&stranger), EdxRichEditException,
                       u"'TdxTable' is not a valid value for 'ADeletedTable'");
}

TEST_F(TdxTableModelTest, ParagraphsIntoARowAndBackTakeOnlyTheNewCells) {
  TdxTable* table = Table().ConvertParagraphsToTable(2, 1, 1);
  // Paragraphs 3 and 4 directly follow the row's last cell, and each becomes a new cell at its
  // end.
  Table().ConvertParagraphsIntoTableRow(table->FirstRow(), 3, 2);
  EXPECT_EQ(TablesText(Table()), "T0@0[2-2 3-3 4-4]");
  ExpectTablesConsistent(Table());
  Model.Undo();
  EXPECT_EQ(TablesText(Table()), "T0@0[2-2]");  // the row keeps the cell it had
  ExpectTablesConsistent(Table());
  Model.Redo();
  EXPECT_EQ(TablesText(Table()), "T0@0[2-2 3-3 4-4]");
  EXPECT_THROW_MESSAGE(Table().ConvertParagraphsIntoTableRow(table->FirstRow(), 5, 0), EdxRichEditException,
                       u"'0' is not a valid value for 'AParagraphCount'");
  // Two paragraphs from 10 on would include paragraph 11, the final one of the document.
  EXPECT_THROW_MESSAGE(Table().ConvertParagraphsIntoTableRow(table->FirstRow(), 10, 2), EdxRichEditException,
                       u"'10' is not a valid value for 'AIndex'");
}

TEST(TdxTableModel, DocumentsClosedWithUndoneOrDeletedTablesFreeThem) {
  // Each ends with a table held only by the history; AddressSanitizer sees a leak or a use of
  // freed memory if the history and the piece table part in the wrong order.
  for (int32_t variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    // The model lives inside the loop, so it is destroyed at the end of each variant, and that is
    // the moment under test.
    TdxDocumentModel model;
    FillParagraphs(model, 6);
    auto& pieceTable = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable* outer = pieceTable.ConvertParagraphsToTable(0, 1, 1);
    pieceTable.InsertParagraph(0);
    pieceTable.ConvertParagraphsToTable(1, 1, 1);
    // Variant 0 undoes the inner table, variant 1 deletes the outer one and lifts the inner one,
    // and variant 2 deletes the outer table, brings it back and then undoes the inner one. One
    // table is left in the list each time: outer, inner and outer again.
    if (variant == 0) model.Undo();
    if (variant == 1) pieceTable.DeleteTableCore(outer);
    if (variant == 2) {
      pieceTable.DeleteTableCore(outer);
      model.Undo();
      model.Undo();
    }
    EXPECT_EQ(pieceTable.Tables()->Count(), 1);
  }
}

TEST_F(TdxTableModelTest, RunInfoOfACellCoversItsParagraphs) {
  TdxTable* table = Table().ConvertParagraphsToTable(1, 1, 2);
  std::unique_ptr<TdxRunInfo> info = Table().GetRunInfoByTableCell(*table->FirstRow()->LastCell());
  // "p0\r" "p1\r" "p2\r": the second cell is "p2" with its mark.
  EXPECT_EQ(info->NormalizedStart().LogPosition(), 6);
  EXPECT_EQ(info->NormalizedEnd().LogPosition(), 8);
}

TEST_F(TdxTableModelTest, CellRangeEndsMoveWithUndo) {
  TdxTable* table = Table().ConvertParagraphsToTable(2, 1, 2);
  TdxTableCell* first = table->FirstRow()->FirstCell();
  TdxTableCell* last = table->FirstRow()->LastCell();
  // A command that hands paragraph 3 from the second cell to the first.
  Table().ChangeCellEndParagraphIndex(first, 3);
  // Between these calls the ranges do not fit together: after the first, both cells hold paragraph
  // 3, and after this one the second cell runs from 4 to 3. The calls therefore cannot insist on a
  // consistent table, and the caller has to finish the whole sequence.
  Table().ChangeCellStartParagraphIndex(last, 4);
  Table().ChangeCellEndParagraphIndex(last, 4);
  EXPECT_EQ(TablesText(Table()), "T0@0[2-3 4-4]");
  // Each of the three range changes is its own undo step, so a partial undo would stop in one of
  // the mismatched states.
  for (int32_t i = 0; i < 3; ++i) Model.Undo();
  EXPECT_EQ(TablesText(Table()), "T0@0[2-2 3-3]");
  for (int32_t i = 0; i < 3; ++i) Model.Redo();
  EXPECT_EQ(TablesText(Table()), "T0@0[2-3 4-4]");
  // The document has 12 paragraphs, so 11 is the highest index and 12 is just past it.
  EXPECT_THROW_MESSAGE(Table().ChangeCellEndParagraphIndex(first, 12), EdxRichEditException,
                       u"'12' is not a valid value for 'AIndex'");
  EXPECT_THROW_MESSAGE(Table().ChangeCellStartParagraphIndex(nullptr, 1), EdxRichEditException,
                       u"'nil' is not a valid value for 'ATableCell'");
}
