/*
 * Drives tables through the public API and checks the result both there and in the model. Tests
 * add a table through the fixture, edit it by way of table, row, cell and border objects, and
 * compare the history index before and after, since a public edit is meant to be one undo step.
 * These objects are handles onto the document: after a deletion they throw or answer as invalid.
 * Handles for the same table are compared with Equals, not by pointer. The last test mixes such
 * edits at random and checks the undo states and the consistency of the tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "platform/testing/TestSupport.h"
#include "richedit/api/NativeTableStyles.h"
#include "richedit/api/NativeTables.h"
#include "richedit/api/tests/ApiTestSupport.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

class TdxNativeTablesTest : public apitest::TdxApiTest {
 protected:
  // The first word takes positions 0 to 5 and its paragraph mark 6, so the second paragraph starts
  // at 7.
  void SetUp() override {
    apitest::TdxApiTest::SetUp();
    SetText(u"before\r\nafter");
  }
  // Position 7 is the start of the second paragraph while the text before it is unchanged, so the
  // table lands between the two words.
  std::shared_ptr<TdxNativeTable> AddTable(int32_t ARows, int32_t AColumns) {
    return Document->Tables()->Add(*Document->CreatePosition(7), ARows, AColumns);
  }
};

TEST_F(TdxNativeTablesTest, ATableIsAddedInOneStepWithItsRowsAndCells) {
  // The history index is the measure used throughout: a difference of 1 means a single Undo takes
  // the whole edit back.
  const int32_t steps = History().CurrentIndex();
  const auto table = AddTable(2, 3);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  const auto tables = Document->Tables();
  ASSERT_EQ(tables->Count(), 1);
  EXPECT_TRUE(tables->Items(0)->Equals(table.get()));
  EXPECT_EQ(table->RowCount(), 2);
  EXPECT_EQ(table->Rows(0)->CellCount(), 3);
  EXPECT_EQ(table->NestingLevel(), 0);
  const auto cell = table->Cell(1, 2);
  EXPECT_EQ(cell->Range()->Length(), 1);  // an empty cell: its paragraph mark
  EXPECT_EQ(cell->ContentRange()->Length(), 0);
  // Looks the cell up again from a position inside it; row 1 and column 2 must come back. A
  // position in plain text gives null.
  const auto found = tables->GetTableCell(*cell->Range()->Start());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Index(), 2);
  EXPECT_EQ(found->Row()->Index(), 1);
  EXPECT_EQ(tables->GetTableCell(*Document->CreatePosition(0)), nullptr);
  EXPECT_EQ(tables->Get(*Document->Range()).size(), 1u);
  // Positions 0 to 3 lie within the first word and touch no table, so the result is empty.
  EXPECT_EQ(tables->Get(*Document->CreateRange(0, 3)).size(), 0u);
  // Two rows have the indexes 0 and 1. Reading past them throws, while some edits below ignore
  // such an index.
  EXPECT_THROW_MESSAGE(table->Rows(2), platform::OutOfRangeException, u"Argument out of range");
  History().Undo();
  EXPECT_EQ(tables->Count(), 0);
  // The object outlives its table, but every use of it now has to be refused.
  EXPECT_THROW_MESSAGE(table->RowCount(), platform::InvalidOperationException, u"Error: using deleted table");
}

TEST_F(TdxNativeTablesTest, ANewTableTakesTableSimpleOneWhenTheDocumentHasIt) {
  // Added while the named style does not exist yet, so adding a table must also work without it.
  const auto plain = AddTable(1, 1);
  const auto styles = Document->TableStyles();
  const auto simple = styles->CreateNew();
  simple->SetName(u"Table Simple 1");
  styles->Add(simple);
  Document->Tables()->Delete(0);
  const auto styled = AddTable(1, 1);
  // The style is found by its name at the moment the table is added; nothing here assigns it.
  ASSERT_NE(styled->Style(), nullptr);
  EXPECT_EQ(platform::ToUtf8(styled->Style()->Name()), "Table Simple 1");
  // None refused, the style kept.
  EXPECT_THROW_MESSAGE(styled->SetStyle(nullptr), EdxRichEditException,
                       u"'-1' is not a valid value for 'TableStyleIndex'");
  EXPECT_EQ(platform::ToUtf8(styled->Style()->Name()), "Table Simple 1");
}

TEST_F(TdxNativeTablesTest, DeletingTheOnlyRowDeletesTheTableAndRowObjectsFollowTheCount) {
  const auto table = AddTable(3, 2);
  const auto third = table->Rows(2);
  table->DeleteRow(0);
  EXPECT_EQ(table->RowCount(), 2);
  // Row 0 was deleted, yet the object taken for row 2 is the one refused: with two rows left its
  // index is no longer below the count.
  EXPECT_THROW_MESSAGE(third->Range(), platform::InvalidOperationException,
                       u"Error: using deleted table row");
  table->DeleteRow(7);  // ignored
  EXPECT_EQ(table->RowCount(), 2);
  const auto cell = table->Cell(0, 1);
  cell->Delete();
  EXPECT_EQ(table->Rows(0)->CellCount(), 1);
  // The same holds for the cell at index 1 once its row has a single cell.
  EXPECT_THROW_MESSAGE(cell->Range(), platform::InvalidOperationException,
                       u"Error: using deleted table cell");
  // Goes from the last row to the first, so that index 0 still names a row at the second call.
  // That call removes the only row left, and the table goes with it.
  table->Rows(1)->Delete();
  table->Rows(0)->Delete();
  EXPECT_EQ(Document->Tables()->Count(), 0);
  // Deleting the table must not take any of the text around it.
  EXPECT_EQ(Text().find("before"), 0u);
  EXPECT_NE(Text().find("after"), std::string::npos);
  const auto appended = AddTable(1, 2)->AppendRow();
  ASSERT_NE(appended, nullptr);
  EXPECT_EQ(appended->Index(), 1);
  EXPECT_TRUE(appended->IsLast());
}

TEST_F(TdxNativeTablesTest, ATableObjectServesItsOwnTableOnlyWhileTheDocumentHoldsIt) {
  const auto first = AddTable(1, 1);
  Document->Tables()->Delete(0);
  EXPECT_THROW_MESSAGE(first->RowCount(), platform::InvalidOperationException, u"Error: using deleted table");
  // Undoing the deletion makes the old object usable again; no new lookup is needed.
  History().Undo();  // the very table comes back
  EXPECT_EQ(first->RowCount(), 1);
  EXPECT_TRUE(first->Equals(Document->Tables()->Items(0).get()));
  History().Undo();  // the insertion undone: the table waits in the history
  // IsValid answers false without throwing, unlike RowCount on the same object.
  EXPECT_FALSE(first->IsValid());
  // A new edit lets the history free the table; whatever table is made next, at whatever
  // address, is another one.
  Document->InsertText(*Document->CreatePosition(0), u"x");
  const auto second = AddTable(2, 2);
  EXPECT_FALSE(first->IsValid());
  // Equality must not rest on a remembered address alone, since a new table could be given the
  // address of a freed one.
  EXPECT_FALSE(first->Equals(second.get()));
  EXPECT_THROW_MESSAGE(first->RowCount(), platform::InvalidOperationException, u"Error: using deleted table");
  EXPECT_EQ(second->RowCount(), 2);
}

TEST_F(TdxNativeTablesTest, ATableBackgroundPaintsEveryCellInOneStep) {
  const auto table = AddTable(2, 2);
  const int32_t steps = History().CurrentIndex();
  table->SetTableBackgroundColor(0xFF336699);
  // Four cells change, but the history grows by one.
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  EXPECT_EQ(table->TableBackgroundColor(), 0xFF336699u);
  for (int32_t row = 0; row < 2; ++row)
    for (int32_t column = 0; column < 2; ++column)
      EXPECT_EQ(table->Cell(row, column)->BackgroundColor(), 0xFF336699u) << row << "," << column;
  // A colour on one cell overrides the table's there, and the neighbour in the same row keeps the
  // old one.
  table->Cell(1, 1)->SetBackgroundColor(0xFFFF0000);
  EXPECT_EQ(table->Cell(1, 1)->BackgroundColor(), 0xFFFF0000u);
  EXPECT_EQ(table->Cell(1, 0)->BackgroundColor(), 0xFF336699u);
  // The first Undo takes back the single cell, the second the paint of the whole table.
  History().Undo();
  History().Undo();
  EXPECT_NE(table->Cell(0, 0)->BackgroundColor(), 0xFF336699u);
}

TEST_F(TdxNativeTablesTest, PaddingsAndPreferredWidthsInTheDocumentsUnit) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto table = AddTable(1, 2);
  using S = TdxNativePaddingSide;
  using W = TdxRichEditWidthType;
  for (S side : {S::Left, S::Top, S::Right, S::Bottom}) {
    SCOPED_TRACE(static_cast<int>(side));
    const int32_t steps = History().CurrentIndex();
    table->SetPadding(side, 6);
    // Each side is a step of its own, so steps is read anew for every side.
    EXPECT_EQ(History().CurrentIndex(), steps + 1);
    EXPECT_FLOAT_EQ(table->Padding(side), 6);
    // The cell's own padding of 3 wins over the table's 6 for that cell.
    table->Cell(0, 1)->SetPadding(side, 3);
    EXPECT_FLOAT_EQ(table->Cell(0, 1)->Padding(side), 3);
  }
  // 3 points at 20 units each.
  EXPECT_EQ(table->Cell(0, 1)->ModelCell().Properties()->CellMargins()->Left()->Value(), 60);
  table->SetPreferredWidth(W::FiftiethsOfPercent, 80);
  EXPECT_EQ(table->PreferredWidthType(), W::FiftiethsOfPercent);
  EXPECT_FLOAT_EQ(table->PreferredWidth(), 80);
  // The API takes percent and the model stores fiftieths of a percent: 80 * 50 = 4000. The
  // document's unit plays no part here.
  EXPECT_EQ(table->ModelTable().PreferredWidth().Value(), 4000);
  table->Cell(0, 0)->SetPreferredWidth(W::Fixed, 72);
  // A fixed width does follow the unit: 72 points * 20 = 1440.
  EXPECT_EQ(table->Cell(0, 0)->ModelCell().PreferredWidth().Value(), 1440);
  EXPECT_FLOAT_EQ(table->Cell(0, 0)->PreferredWidth(), 72);
  table->SetPreferredWidth(W::Auto, 5);
  // An automatic width has no amount, so the 5 passed along is dropped and 0 is read.
  EXPECT_FLOAT_EQ(table->PreferredWidth(), 0);
}

TEST_F(TdxNativeTablesTest, WritingOneAttributeOfABorderKeepsTheOthersInForce) {
  const auto table = AddTable(2, 2);
  const auto left = table->Border(TdxNativeBorderSide::Left);
  // Whatever a new table shows here is recorded before the first write; the test does not depend
  // on particular defaults.
  const TdxRichEditTableBorderLineStyle style = left->LineStyle();
  const float thickness = left->LineThickness();
  const int32_t steps = History().CurrentIndex();
  left->SetLineColor(0xFF00FF00);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  // A reference into the table's own properties. It sees every later write and undo, so it need
  // not be fetched again.
  const TdxBorderBase& own = *table->ModelTable().TableProperties()->Borders()->LeftBorder();
  EXPECT_EQ(own.Color(), 0xFF00FF00u);
  EXPECT_EQ(left->LineColor(), 0xFF00FF00u);
  // The table now has a border of its own. It must carry over the style and thickness in force
  // before, or writing a colour would change how the line is drawn.
  EXPECT_EQ(left->LineStyle(), style);
  EXPECT_FLOAT_EQ(left->LineThickness(), thickness);
  left->SetLineStyle(TdxRichEditTableBorderLineStyle::Double);
  left->SetLineThickness(3);
  EXPECT_EQ(own.Style(), TdxBorderLineStyle::Double);
  // A thickness of 3 is stored as 60, at 20 model units a point.
  EXPECT_EQ(own.Width(), 60);
  EXPECT_EQ(left->LineColor(), 0xFF00FF00u);
  // Style and thickness were two writes and so two steps: one Undo takes back the thickness and
  // leaves the double line.
  History().Undo();
  EXPECT_EQ(own.Style(), TdxBorderLineStyle::Double);
  EXPECT_NE(own.Width(), 60);
  // A cell's own border; a cell has no inside borders.
  const auto cell = table->Cell(1, 1)->Border(TdxNativeBorderSide::Bottom);
  cell->SetLineThickness(1.5f);
  EXPECT_FLOAT_EQ(cell->LineThickness(), 1.5f);
  EXPECT_THROW_MESSAGE(table->Cell(0, 0)->Border(TdxNativeBorderSide::InsideVertical),
                       platform::OutOfRangeException, u"Argument out of range");
}

TEST_F(TdxNativeTablesTest, SpacingIndentAlignmentLayoutAndLookInOneStepEach) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto table = AddTable(2, 2);
  EXPECT_FLOAT_EQ(table->TableCellSpacing(), 0);
  // Each case pairs a write with its check, so that one loop can demand a single undo step from
  // every setter. The lambdas capture the table by reference and run while it is in scope.
  struct TCase {
    const char* Name;
    std::function<void()> Write;
    std::function<bool()> Check;
  };
  // The first two checks also look at the stored units: 3 * 20 = 60 for the spacing and -9 * 20 =
  // -180 for the indent, which unlike a row height may be negative.
  const std::vector<TCase> cases{
      {"cell spacing", [&] { table->SetTableCellSpacing(3); },
       [&] { return table->TableCellSpacing() == 3 && table->ModelTable().CellSpacing().Value() == 60; }},
      {"indent left of the margin", [&] { table->SetIndent(-9); },
       [&] { return table->Indent() == -9 && table->ModelTable().TableIndent().Value() == -180; }},
      {"alignment", [&] { table->SetTableAlignment(TdxRichEditTableRowAlignment::Center); },
       [&] { return table->TableAlignment() == TdxRichEditTableRowAlignment::Center; }},
      {"layout", [&] { table->SetTableLayout(TdxRichEditTableLayoutType::Fixed); },
       [&] { return table->TableLayout() == TdxRichEditTableLayoutType::Fixed; }},
      {"look",
       [&] { table->SetTableLook(TdxRichEditTableLookTypes{TdxRichEditTableLookType::ApplyFirstRow}); },
       [&] {
         return table->TableLook() == TdxRichEditTableLookTypes{TdxRichEditTableLookType::ApplyFirstRow};
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t steps = History().CurrentIndex();
    c.Write();
    EXPECT_EQ(History().CurrentIndex(), steps + 1);
    EXPECT_TRUE(c.Check());
  }
  // The own formatting goes in one step; a reset of options the table does not use changes nothing.
  const int32_t steps = History().CurrentIndex();
  table->Reset(TableOptionMask(TdxRichEditUsedTableFormattingOption::UseCellSpacing));
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  EXPECT_FLOAT_EQ(table->TableCellSpacing(), 0);
  table->Reset(TableOptionMask(TdxRichEditUsedTableFormattingOption::UseCellSpacing));
  // The index has not moved since the first reset, so the second one left no empty undo step.
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  // Resetting the spacing option must not touch the indent set earlier.
  EXPECT_FLOAT_EQ(table->Indent(), -9);
  // Without options all own formatting goes, and the getters fall back to the values in force
  // beneath it: no indent and left alignment.
  table->Reset();
  EXPECT_FLOAT_EQ(table->Indent(), 0);
  EXPECT_EQ(table->TableAlignment(), TdxRichEditTableRowAlignment::Left);
}

TEST_F(TdxNativeTablesTest, RowsAndCellsReadAndWriteTheirFormatting) {
  Document->SetUnit(TdxRichEditDocumentUnit::Point);
  const auto table = AddTable(2, 2);
  const auto row = table->Rows(1);
  row->SetHeight(36);
  row->SetHeightType(TdxRichEditHeightType::Exact);
  EXPECT_FLOAT_EQ(row->Height(), 36);
  // 36 points at 20 units each.
  EXPECT_EQ(row->ModelRow().Properties()->Height()->Value(), 720);
  const auto cell = table->Cell(1, 0);
  // A cell has no height of its own: it reads its row's, and writing the type through the cell
  // changes the row, as seen just below.
  EXPECT_FLOAT_EQ(cell->Height(), 36);
  EXPECT_EQ(cell->HeightType(), TdxRichEditHeightType::Exact);
  cell->SetHeightType(TdxRichEditHeightType::AtLeast);
  EXPECT_EQ(row->HeightType(), TdxRichEditHeightType::AtLeast);
  row->SetTableRowAlignment(TdxRichEditTableRowAlignment::Right);
  EXPECT_EQ(row->TableRowAlignment(), TdxRichEditTableRowAlignment::Right);
  EXPECT_EQ(row->GridBefore(), 0);
  // The model's Both reads as Top.
  cell->ModelCell().SetVerticalAlignment(TdxVerticalAlignment::Both);
  EXPECT_EQ(cell->VerticalAlignment(), TdxRichEditTableCellVerticalAlignment::Top);
  cell->SetVerticalAlignment(TdxRichEditTableCellVerticalAlignment::Bottom);
  EXPECT_EQ(cell->ModelCell().VerticalAlignment(), TdxVerticalAlignment::Bottom);
  // The API's WordWrap is the inverse of the model's NoWrap, so false here must come out as true
  // there.
  EXPECT_TRUE(cell->WordWrap());
  cell->SetWordWrap(false);
  EXPECT_TRUE(cell->ModelCell().NoWrap());
  // Previous and Next stay within the row: they give null at its ends and do not move on to
  // another row.
  EXPECT_EQ(cell->Previous(), nullptr);
  ASSERT_NE(cell->Next(), nullptr);
  EXPECT_EQ(cell->Next()->Index(), 1);
  EXPECT_EQ(cell->Next()->Next(), nullptr);
  // A negative height is refused and the height stays.
  EXPECT_THROW(row->SetHeight(-1), EdxRichEditException);
  EXPECT_FLOAT_EQ(row->Height(), 36);
}

TEST_F(TdxNativeTablesTest, RowsAndColumnsAreInsertedBesideTheirPattern) {
  const auto table = AddTable(2, 2);
  // The text marks the original row 1, so that it can be told from the new empty row after the
  // insertion.
  Document->InsertText(*table->Cell(1, 0)->Range()->Start(), u"x");
  // The new row takes index 1 and pushes the marked one to 2.
  const auto above = table->InsertRowBefore(1);
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(above->Index(), 1);
  EXPECT_EQ(table->RowCount(), 3);
  EXPECT_EQ(platform::ToUtf8(Document->GetText(*table->Cell(2, 0)->ContentRange())), "x");
  EXPECT_EQ(table->InsertRowAfter(2)->Index(), 3);
  // The table has four rows at this point, so 4 is one past the last. Inserting beside a row that
  // does not exist returns null and changes nothing.
  EXPECT_EQ(table->InsertRowBefore(4), nullptr);
  EXPECT_EQ(table->InsertRowAfter(-1), nullptr);
  EXPECT_EQ(table->RowCount(), 4);
  const auto row = table->Rows(0);
  // The row had two cells: the appended one gets index 2, the one put before the first gets 0, and
  // four cells result.
  EXPECT_EQ(row->AppendCell()->Index(), 2);
  EXPECT_EQ(row->InsertCellBefore(0)->Index(), 0);
  EXPECT_EQ(row->InsertCellAfter(5), nullptr);
  // A column goes into every row.
  for (int32_t i = 0; i < table->RowCount(); ++i) EXPECT_EQ(table->Rows(i)->CellCount(), 4) << i;
  row->DeleteCell(9);  // ignored
  // Unlike inserting, deleting is done for this row, which goes from 4 cells to 3.
  row->DeleteCell(0);
  EXPECT_EQ(row->CellCount(), 3);
}

TEST_F(TdxNativeTablesTest, MergedCellsHoldTheirTextInOneCellInOneStep) {
  const auto table = AddTable(2, 3);
  const char16_t* texts[2][3] = {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}};
  // Filled from the last cell back to the first, so an insertion does not shift any cell still to
  // be filled.
  for (int32_t row = 1; row >= 0; --row)
    for (int32_t column = 2; column >= 0; --column)
      Document->InsertText(*table->Cell(row, column)->Range()->Start(), texts[row][column]);
  const int32_t steps = History().CurrentIndex();
  // The two arguments are opposite corners of a block of two rows and two columns.
  table->MergeCells(*table->Cell(0, 0), *table->Cell(1, 1));
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  // Across, two cells become one, so both rows drop from 3 to 2.
  EXPECT_EQ(table->Rows(0)->CellCount(), 2);
  EXPECT_EQ(table->Rows(1)->CellCount(), 2);
  // Downwards the lower cell is not removed but stays in its row, marked as a continuation of the
  // one above.
  EXPECT_EQ(table->Cell(1, 0)->ModelCell().VerticalMerging(), TdxMergingState::Continue);
  const std::string merged = platform::ToUtf8(Document->GetText(*table->Cell(0, 0)->ContentRange()));
  // Only the presence of each text is checked, as its order and the marks between are not the
  // point here.
  for (const char* text : {"a", "b", "d", "e"}) EXPECT_NE(merged.find(text), std::string::npos) << text;
  // The untouched third column has moved to index 1.
  EXPECT_EQ(platform::ToUtf8(Document->GetText(*table->Cell(0, 1)->ContentRange())), "c");
  History().Undo();
  EXPECT_EQ(table->Rows(0)->CellCount(), 3);
  EXPECT_EQ(platform::ToUtf8(Document->GetText(*table->Cell(1, 1)->ContentRange())), "e");
  // Cells of another table are none of this one's.
  const auto other = Document->Tables()->Add(*Document->CreatePosition(0), 1, 2);
  // Both cells have indexes that exist in this table too, so the refusal must go by the table they
  // belong to.
  EXPECT_THROW_MESSAGE(table->MergeCells(*other->Cell(0, 0), *other->Cell(0, 1)), EdxRichEditException,
                       u"An internal error occurred");
  EXPECT_EQ(other->Rows(0)->CellCount(), 2);
}

TEST_F(TdxNativeTablesTest, ACellSplitsIntoRowsAndColumnsInOneStep) {
  const auto table = AddTable(1, 2);
  Document->InsertText(*table->Cell(0, 0)->Range()->Start(), u"text");
  const int32_t steps = History().CurrentIndex();
  // The cell becomes two rows of three columns.
  table->Cell(0, 0)->Split(2, 3);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  EXPECT_EQ(table->RowCount(), 2);
  // Three new cells plus the neighbour that was not split make 4.
  EXPECT_EQ(table->Rows(0)->CellCount(), 4);
  // The text stays whole in the first of the new cells.
  EXPECT_EQ(platform::ToUtf8(Document->GetText(*table->Cell(0, 0)->ContentRange())), "text");
  History().Undo();
  EXPECT_EQ(table->RowCount(), 1);
  EXPECT_EQ(table->Rows(0)->CellCount(), 2);
  // A count below one is refused before anything changes.
  for (const auto& counts : std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 0}, {-1, 1}}) {
    EXPECT_THROW(table->Cell(0, 1)->Split(counts.first, counts.second), EdxRichEditException);
    EXPECT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->Rows(0)->CellCount(), 2);
  }
  // The split was undone and the refused ones recorded nothing, so the index is back where it
  // started.
  EXPECT_EQ(History().CurrentIndex(), steps);
}

TEST_F(TdxNativeTablesTest, ForEachVisitsRowsAndCellsInOrder) {
  const auto table = AddTable(2, 3);
  // Makes the rows uneven, 3 cells and 2, so a walk that used the first row's count for every row
  // would go wrong.
  table->Rows(1)->DeleteCell(2);
  std::vector<int32_t> rows;
  table->ForEachRow([&](const std::shared_ptr<TdxNativeTableRow>& ARow, int32_t AIndex) {
    EXPECT_EQ(ARow->Index(), AIndex);
    rows.push_back(AIndex);
  });
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 1}));
  std::vector<std::pair<int32_t, int32_t>> cells;
  table->ForEachCell([&](const std::shared_ptr<TdxNativeTableCell>& ACell, int32_t ARow, int32_t AColumn) {
    EXPECT_EQ(ACell->Row()->Index(), ARow);
    EXPECT_EQ(ACell->Index(), AColumn);
    // Editing a cell's formatting from inside the callback is allowed and must not disturb the
    // walk.
    ACell->SetBackgroundColor(0xFF102030);
    cells.emplace_back(ARow, AColumn);
  });
  // Row by row and left to right, with no {1, 2}, since that cell was deleted.
  EXPECT_EQ(cells, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
  EXPECT_EQ(table->Cell(1, 1)->BackgroundColor(), 0xFF102030u);
}

TEST_F(TdxNativeTablesTest, ABatchUpdateIsOneStepAndReportsATableThatWent) {
  const auto table = AddTable(2, 2);
  const int32_t steps = History().CurrentIndex();
  // Edits up to the matching EndUpdate are gathered into one undo step.
  table->BeginUpdate();
  EXPECT_TRUE(table->IsUpdateLocked());
  table->BeginUpdate();  // nested: nothing more
  table->SetTableCellSpacing(10);
  table->EndUpdate();
  // The inner EndUpdate closes just its own level. The lock and the open step last until the outer
  // one.
  EXPECT_TRUE(table->IsUpdateLocked());
  table->SetIndent(20);
  table->Cell(0, 0)->SetBackgroundColor(0xFF00FF00);
  table->EndUpdate();
  EXPECT_FALSE(table->IsUpdateLocked());
  // Spacing, indent and cell colour together count as one step, and the single Undo below reverts
  // them.
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  EXPECT_FALSE(Model->IsUpdateLocked());
  History().Undo();
  EXPECT_FLOAT_EQ(table->TableCellSpacing(), 0);
  EXPECT_FLOAT_EQ(table->Indent(), 0);
  table->EndUpdate();  // unbalanced: ignored
  // The update closes also for a table deleted inside it; the end says so.
  table->BeginUpdate();
  Document->Tables()->Delete(0);
  // The exception comes after the update is closed. If the check came first, the model would stay
  // locked, and the next line guards against that.
  EXPECT_THROW_MESSAGE(table->CancelUpdate(), platform::InvalidOperationException,
                       u"Error: using deleted table");
  EXPECT_FALSE(Model->IsUpdateLocked());
}

TEST_F(TdxNativeTablesTest, ANestedTableKnowsItsParentCell) {
  const auto outer = AddTable(2, 2);
  // A position inside a cell puts the new table into that cell, one level deeper than the outer
  // one.
  const auto inner = Document->Tables()->Add(*outer->Cell(1, 1)->Range()->Start(), 1, 1);
  EXPECT_EQ(inner->NestingLevel(), 1);
  EXPECT_EQ(inner->Cell(0, 0)->NestingLevel(), 1);
  const auto parent = inner->ParentCell();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->Row()->Index(), 1);
  EXPECT_EQ(parent->Index(), 1);
  // Walking up from the parent cell through its row reaches the outer table, through a different
  // object, hence Equals.
  EXPECT_TRUE(parent->Row()->Table()->Equals(outer.get()));
  // A table at the top level has no parent cell and answers null.
  EXPECT_EQ(outer->ParentCell(), nullptr);
}

TEST_F(TdxNativeTablesTest, ACellTakesOnlyTheDocumentsCellStyles) {
  const auto table = AddTable(1, 2);
  const auto styles = Document->TableCellStyles();
  const auto style = styles->CreateNew();
  style->SetName(u"Highlighted");
  styles->Add(style);
  const auto cell = table->Cell(0, 1);
  const int32_t steps = History().CurrentIndex();
  cell->SetStyle(style);
  EXPECT_EQ(History().CurrentIndex(), steps + 1);
  ASSERT_NE(cell->Style(), nullptr);
  EXPECT_TRUE(cell->Style()->Equals(style.get()));
  EXPECT_EQ(platform::ToUtf8(cell->Style()->Name()), "Highlighted");
  // A style made but never added, and none, are refused; the style stays.
  for (const auto& refused : {styles->CreateNew(), std::shared_ptr<TdxNativeTableCellStyle>()}) {
    // Neither has an index in the document's cell styles, so both end as -1. The message names
    // TableStyleIndex for cells as well.
    EXPECT_THROW_MESSAGE(cell->SetStyle(refused), EdxRichEditException,
                         u"'-1' is not a valid value for 'TableStyleIndex'");
    EXPECT_EQ(platform::ToUtf8(cell->Style()->Name()), "Highlighted");
  }
  // The refused calls left no step behind, so one Undo reaches the first SetStyle.
  History().Undo();
  // The style before may have been none or some other one; either will do as long as it is not
  // this one.
  EXPECT_FALSE(cell->Style() != nullptr && cell->Style()->Equals(style.get()));
}

TEST_F(TdxNativeTablesTest, TheCollectionsFirstLastAndIndexOf) {
  const auto tables = Document->Tables();
  // An empty collection makes First and Last throw; they do not return null.
  EXPECT_THROW_MESSAGE(tables->First(), platform::OutOfRangeException, u"Argument out of range");
  EXPECT_THROW_MESSAGE(tables->Last(), platform::OutOfRangeException, u"Argument out of range");
  AddTable(1, 1);
  // Added second but at position 0, so it comes first: the collection is ordered by place in the
  // document and not by time of creation.
  Document->Tables()->Add(*Document->CreatePosition(0), 1, 1);
  ASSERT_EQ(tables->Count(), 2);
  EXPECT_TRUE(tables->First()->Equals(tables->Items(0).get()));
  EXPECT_TRUE(tables->Last()->Equals(tables->Items(1).get()));
  const auto first = tables->Items(0);
  const auto second = tables->Items(1);
  EXPECT_EQ(tables->IndexOf(*first), 0);
  EXPECT_EQ(tables->IndexOf(*second), 1);
  tables->Remove(first);
  // IndexOf accepts an object whose table is gone and answers -1, and the table behind it moves up
  // to index 0.
  EXPECT_EQ(tables->IndexOf(*first), -1);
  EXPECT_EQ(tables->IndexOf(*second), 0);
  // A table of another part is none of these.
  const auto header = Header();
  // This table also has index 0, but in the header's collection, so its index alone must not make
  // it match.
  const auto other = header->Tables()->Add(*header->CreatePosition(0), 1, 1);
  EXPECT_EQ(tables->IndexOf(*other), -1);
}

// Structure edits of the API on tables, each one undo step or, when refused, none; the tables
// stay consistent after every step, and undo and redo walk back and forth through the states.
TEST_F(TdxNativeTablesTest, RandomStructureEditsUndoAndRedoStepByStep) {
  // Fixed seeds make each run repeatable. Every seed starts from new text and a new 3 by 3 table.
  ForEachRandomSeed({94, 95, 96}, [&](uint32_t ASeed) {
    SetText(u"before\r\nafter");
    const auto start = AddTable(3, 3);
    for (int32_t row = 2; row >= 0; --row)
      for (int32_t column = 2; column >= 0; --column)
        Document->InsertText(*start->Cell(row, column)->Range()->Start(),
                             u"c" + platform::IntToStr(row) + platform::IntToStr(column));
    // Drops the steps of the setup, so the first snapshot belongs to the start of an empty history
    // and undo cannot go behind it.
    History().Clear();
    std::mt19937 random(ASeed);
    // Gives an index from 0 to ACount - 1. The count must be at least 1, which is why the edit
    // below handles a document without tables first.
    auto pick = [&](int32_t ACount) { return std::uniform_int_distribution<int32_t>(0, ACount - 1)(random); };
    // Holds the text and the table structure together, so an undo that restores only one of them
    // is noticed.
    auto snapshot = [&] { return Text() + "/" + TablesText(Main()); };
    std::vector<std::string> snapshots{snapshot()};
    RunRandomEdits(
        *Model, snapshots, 40,
        [&] {
          // Index and state are taken before the edit: they show afterwards whether a step was
          // made and whether a refused edit changed anything.
          const int32_t before = History().CurrentIndex();
          const std::string state = snapshot();
          const auto tables = Document->Tables();
          // Deleting the last row removes the table, so an earlier edit may have left none. A new
          // one is added then, and that edit is recorded like the others.
          if (tables->Count() == 0) {
            AddTable(2, 2);
            RecordUndoStepState(*Model, snapshots, before, snapshot());
            return;
          }
          // Table, row and cell are looked up afresh for every edit, as objects from an earlier
          // one may have gone with a deletion.
          const auto table = tables->Items(pick(tables->Count()));
          const auto row = table->Rows(pick(table->RowCount()));
          const auto cell = row->Cells(pick(row->CellCount()));
          try {
            // Nine outcomes, 0 to 8; the last falls to default and types text into the chosen
            // cell.
            switch (pick(9)) {
              case 0:
                table->InsertRowBefore(row->Index());
                break;
              case 1:
                table->InsertRowAfter(row->Index());
                break;
              case 2:
                table->DeleteRow(row->Index());
                break;
              case 3:
                row->AppendCell();
                break;
              case 4:
                row->DeleteCell(cell->Index());
                break;
              case 5: {
                // The second corner can be any cell of the table, including the first one again,
                // so merges that must be refused also occur.
                const auto other = table->Rows(pick(table->RowCount()));
                table->MergeCells(*cell, *other->Cells(pick(other->CellCount())));
                break;
              }
              case 6:
                // Rows come out as 1 or 2 and columns as 1 to 3, so the counts are never below
                // one; a 1 by 1 split is possible too.
                cell->Split(1 + pick(2), 1 + pick(3));
                break;
              case 7:
                table->SetTableCellSpacing(static_cast<float>(pick(30)));
                break;
              default:
                Document->InsertText(*cell->Range()->Start(), u"x");
                break;
            }
          } catch (const platform::Exception&) {
            // A refusal changes nothing.
            ASSERT_EQ(History().CurrentIndex(), before);
            ASSERT_EQ(snapshot(), state);
          }
          // Runs after a refusal as well; there the index still equals before, which tells it
          // apart from an edit that made a step.
          RecordUndoStepState(*Model, snapshots, before, snapshot());
        },
        [&] { ExpectTablesConsistent(Main()); }, snapshot);
  });
}

}  // namespace
