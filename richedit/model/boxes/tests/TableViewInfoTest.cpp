/*
 * Tests the layout view of tables: border and corner resolution, lookup by position, removal of
 * empty rows, nesting, cell spacing, merged cells and tables split in parts. The fixture builds a
 * model table from plain paragraphs with MakeTable, then Lay places it by hand on a round grid, so
 * expected coordinates can be worked out on paper. Most tests then adjust the cells, call
 * Complete, and read the view infos or the calls a recording exporter collected. Changes to model
 * borders or merging come before Lay, because Lay reads the borders while it builds the anchors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableBorderCalculator.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/LayoutTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

namespace {

// Records table borders with their rectangles and corners with their points.
class TdxTableRecordingExporter : public TdxRecordingExporter {
 public:
  // Only the rectangle is recorded, not the kind of border, so vertical and horizontal lines are
  // told apart by which pair of coordinates is equal.
  void ExportTableBorder(TdxTableBorderViewInfoBase*, const TRect& ABounds) override {
    Calls.push_back("B:" + std::to_string(ABounds.Left) + "," + std::to_string(ABounds.Top) + "," +
                    std::to_string(ABounds.Right) + "," + std::to_string(ABounds.Bottom));
  }
  void ExportTableBorderCorner(TdxCornerViewInfoBase*, int32_t X, int32_t Y) override {
    Calls.push_back("C:" + std::to_string(X) + "," + std::to_string(Y));
  }
};

constexpr TdxAlphaColor kViewBlack = 0xFF000000, kViewRed = 0xFFFF0000;

// Owns one document and one layout column whose left edge is 100. That offset differs from zero on
// purpose in the checks: a grid position of 1000 must come out as 1100, so a result that forgot
// the column shows up.
class TdxTableViewInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Eight paragraphs are enough for the tables built here, which take one paragraph per cell;
    // the highest one used is paragraph 5.
    FillParagraphs(Model, 8);
    HeldColumn = TdxRefPtr<TdxColumn>::Make();
    Column = HeldColumn.Get();
    Column->Bounds().Left = 100;
  }
  // Drops the fixture's hold on the column before the members are destroyed. Left to member order,
  // Nested would go first and HeldColumn after it, while the outer tables could still refer to
  // nested columns.
  void TearDown() override { HeldColumn.Reset(); }
  // The column of a nested table's cell, held by the outer column's children once added.
  TdxColumn* NestedColumn() {
    auto* column = new TdxColumn();
    column->Bounds().Left = 100;
    Nested.Add(column);
    return column;
  }
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }

  // A table of single-column cells, every border Single 15 black.
  TdxTable* MakeTable(int32_t AFirstParagraph, int32_t ARows, int32_t ACells) {
    TdxTable* table = Pieces().ConvertParagraphsToTable(AFirstParagraph, ARows, ACells);
    table->ForEachCell([](TdxTableCell* ACell) {
      // Lay describes its horizontal segments with the same start and end column, c to c, which
      // matches a cell that spans one grid column.
      ACell->LayoutProperties()->SetColumnSpan(1);
      TdxTableCellBorders& borders = *ACell->Properties()->Borders();
      // The casts give the list one element type; the four accessors need not return the same
      // class, and a braced list in a range loop cannot mix pointer types.
      for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(borders.LeftBorder()),
                                    static_cast<TdxBorderBase*>(borders.RightBorder()),
                                    static_cast<TdxBorderBase*>(borders.TopBorder()),
                                    static_cast<TdxBorderBase*>(borders.BottomBorder())}) {
        border->SetStyle(TdxBorderLineStyle::Single);
        border->SetWidth(15);
        border->SetColor(kViewBlack);
      }
    });
    return table;
  }

  // Lays the table out in Column: grid lines at 0, 1000, 2000 ... from the column's left, anchors
  // every 500 with a text indent of 20, one cell view info per model cell. The column holds it.
  TdxTableViewInfo* Lay(TdxTable* ATable, int32_t ACellSpacing = 0, TdxTableCellViewInfo* AParent = nullptr,
                        bool AFirstContentInParentCell = false, TdxColumn* AColumn = nullptr) {
    TdxColumn* column = AColumn ? AColumn : Column;
    const int32_t rows = ATable->Rows()->Count(), columns = ATable->FirstRow()->Cells()->Count();
    std::vector<int32_t> positions;
    // A table of n columns has n + 1 grid lines: two columns give 0, 1000 and 2000.
    for (int32_t c = 0; c <= columns; ++c) positions.push_back(c * 1000);
    auto* viewInfo = new TdxTableViewInfo(ATable, column, column,
                                          std::make_unique<TdxVerticalBorderPositions>(positions, positions),
                                          0, AParent, AFirstContentInParentCell);
    column->Tables().Add(viewInfo);
    // One anchor more than there are rows, since row r lies between anchors r and r + 1. Two rows
    // give anchors at 0, 500 and 1000.
    for (int32_t i = 0; i <= rows; ++i) {
      std::unique_ptr<TdxHorizontalCellBordersInfoList> segments;
      // With cell spacing the anchors get a null segment list, because neighbouring cells then
      // share no border line. The spacing test relies on this when it expects no corners on the
      // anchors.
      if (ACellSpacing == 0) {
        segments = std::make_unique<TdxHorizontalCellBordersInfoList>();
        for (int32_t c = 0; c < columns; ++c) {
          // The first anchor has no cell above and the last has none below. The line takes the top
          // border of the cell below, and falls back to the bottom border of the cell above at the
          // last anchor, where below is null.
          TdxTableCell* above = i > 0 ? ATable->Rows()->Items(i - 1)->Cells()->Items(c) : nullptr;
          TdxTableCell* below = i < rows ? ATable->Rows()->Items(i)->Cells()->Items(c) : nullptr;
          TdxBorderBase* border =
              below ? static_cast<TdxBorderBase*>(below->Properties()->Borders()->TopBorder())
                    : above->Properties()->Borders()->BottomBorder();
          segments->emplace_back(above, below, border, c, c);
        }
      }
      viewInfo->Anchors().SetItem(
          i, std::make_unique<TdxTableCellVerticalAnchor>(i * 500, 20, std::move(segments)));
    }
    for (int32_t r = 0; r < rows; ++r) {
      // The row class decides how borders are drawn: shared lines without spacing, a separate
      // frame per cell with it.
      TdxTableRowViewInfoBase* row =
          ACellSpacing == 0
              ? static_cast<TdxTableRowViewInfoBase*>(new TdxTableRowViewInfoNoCellSpacing(viewInfo, r))
              : new TdxTableRowViewInfoWithCellSpacing(viewInfo, r, ACellSpacing);
      viewInfo->Rows().Add(row);
      for (int32_t c = 0; c < columns; ++c) {
        // The cell hangs between anchors r and r + 1, starts in row r and spans one row. Cells run
        // row by row, so in a 2 by 2 table index 2 is the first cell of the second row. The same
        // object goes into the table's list and the row's list.
        auto* cell =
            new TdxTableCellViewInfo(viewInfo, ATable->Rows()->Items(r)->Cells()->Items(c),
                                     Column->Bounds().Left + c * 1000, 1000, 0, 1000, 0, r, r + 1, r, 1);
        viewInfo->Cells().Add(cell);
        row->Cells().Add(cell);
      }
    }
    return viewInfo;
  }

  TdxDocumentModel Model;
  TdxRefPtr<TdxColumn> HeldColumn;
  TdxColumn* Column = nullptr;  // HeldColumn's
  TdxBoxList Nested;
};

}  // namespace

TEST_F(TdxTableViewInfoTest, CompletedTableExportsItsResolvedBordersAndCorners) {
  TdxTable* table = MakeTable(0, 2, 2);
  // Of two Single borders on one line the darker is drawn.
  table->Rows()->Items(0)->Cells()->Items(0)->Properties()->Borders()->RightBorder()->SetColor(kViewRed);
  TdxTableViewInfo* viewInfo = Lay(table);
  // A reference, kept across Complete below: the corner checks expect Complete to attach corners
  // to these same border objects. Two cells give three borders, as the inner line is shared by the
  // cell on either side.
  const auto& row0Borders = viewInfo->Rows().Items(0)->VerticalBorders();
  ASSERT_EQ(row0Borders.size(), 3u);
  EXPECT_EQ(row0Borders[1]->Border()->Color(), kViewBlack);
  EXPECT_EQ(row0Borders[1]->LayoutBorderIndex(), 1);

  viewInfo->Complete(0, 0);
  for (int32_t i = 0; i < viewInfo->Anchors().Count(); ++i)
    EXPECT_EQ(viewInfo->Anchors().Items(i)->Corners().size(), 3u) << "anchor " << i;
  // The middle crossing is the corner below row 0's middle border and above row 1's.
  TdxCornerViewInfoBase* middle = viewInfo->Anchors().Items(1)->Corners()[1].get();
  // Both borders must point to the very corner the anchor holds, not to equal copies.
  EXPECT_EQ(row0Borders[1]->CornerAtBottom(), middle);
  EXPECT_EQ(viewInfo->Rows().Items(1)->VerticalBorders()[1]->CornerAtTop(), middle);
  EXPECT_NE(dynamic_cast<TdxSingleLineCornerViewInfo*>(middle), nullptr);

  TdxTableRecordingExporter exporter;
  // The order is part of the check: vertical borders row by row, then horizontal borders anchor by
  // anchor, then corners. That makes 6 + 6 + 9 calls. The rectangles follow the grid lines and
  // have no thickness, so row 0's middle border is "B:1100,0,1100,500".
  viewInfo->ExportTo(exporter);
  std::vector<std::string> expected;
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t x : {100, 1100, 2100})
      expected.push_back("B:" + std::to_string(x) + "," + std::to_string(r * 500) + "," + std::to_string(x) +
                         "," + std::to_string(r * 500 + 500));
  for (int32_t y : {0, 500, 1000})
    for (int32_t x : {100, 1100})
      expected.push_back("B:" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x + 1000) +
                         "," + std::to_string(y));
  for (int32_t y : {0, 500, 1000})
    for (int32_t x : {100, 1100, 2100})
      expected.push_back("C:" + std::to_string(x) + "," + std::to_string(y));
  EXPECT_EQ(exporter.Calls, expected);

  // Row backgrounds must come before cell backgrounds, or a row would paint over its cells.
  TdxRecordingExporter background;
  viewInfo->ExportBackground(background);
  EXPECT_EQ(background.Calls, (std::vector<std::string>{"TableRow", "TableRow", "TableCell", "TableCell",
                                                        "TableCell", "TableCell"}));
}

TEST_F(TdxTableViewInfoTest, AnchorsRowsAndCellsAreFoundByPosition) {
  TdxTableViewInfo* viewInfo = Lay(MakeTable(0, 2, 2));
  const TdxTableCellVerticalAnchorCollection& anchors = viewInfo->Anchors();
  // The result is the last anchor at or above Y. Above the first anchor it is -1; below the last
  // it stays at the last, so 5000 gives 2.
  struct {
    int32_t Y, Index;
  } points[] = {{-1, -1}, {0, 0}, {499, 0}, {500, 1}, {1000, 2}, {5000, 2}};
  for (const auto& p : points) EXPECT_EQ(anchors.GetAnchorIndex(p.Y), p.Index) << p.Y;

  // The comparables return -1 when the item lies before the searched position, 1 when it lies
  // after and 0 when it holds it. The last row is passed in because its lower limit alone is
  // extended by the text indent: 1000 + 20 = 1020.
  TdxTableRow* lastRow = viewInfo->Table()->LastRow();
  const TdxTableRowViewInfoBase& row0 = *viewInfo->Rows().Items(0);
  const TdxTableRowViewInfoBase& row1 = *viewInfo->Rows().Items(1);
  EXPECT_EQ(TdxTableRowAnchorComparable(500, lastRow).CompareTo(row0), 0);  // the bottom line is inside
  EXPECT_EQ(TdxTableRowAnchorComparable(501, lastRow).CompareTo(row0), -1);
  EXPECT_EQ(TdxTableRowAnchorComparable(-1, lastRow).CompareTo(row0), 1);
  EXPECT_EQ(TdxTableRowAnchorComparable(1020, lastRow).CompareTo(row1), 0);  // with the text indent
  EXPECT_EQ(TdxTableRowAnchorComparable(1021, lastRow).CompareTo(row1), -1);
  const TdxTableCellViewInfo& cell = *viewInfo->Cells().Items(0);
  // Both edges count as inside, so 1100 matches this cell even though the next one starts there.
  EXPECT_EQ(TdxTableCellAnchorComparable(1100).CompareTo(cell), 0);
  EXPECT_EQ(TdxTableCellAnchorComparable(1101).CompareTo(cell), -1);
  EXPECT_EQ(TdxTableCellAnchorComparable(99).CompareTo(cell), 1);

  EXPECT_EQ(row1.GetBounds(), (TRect{100, 500, 2100, 1020}));
  // Unlike the row above it, the cell ends at its bottom anchor, 1000, without the text indent of
  // 20.
  const TRect bounds = viewInfo->Cells().Items(2)->GetBounds();
  EXPECT_EQ(bounds.Left, 100);
  EXPECT_EQ(bounds.Right, 1100);
  EXPECT_EQ(bounds.Bottom, 1000);
  EXPECT_LE(bounds.Top, 520);
  // Anchors 7 and 8 do not exist in a table with anchors 0 to 2, and the bounds then come back
  // empty.
  TdxTableCellViewInfo loose(viewInfo, cell.Cell(), 0, 10, 0, 10, 0, 7, 8, 0, 1);
  EXPECT_EQ(loose.GetBounds(), TRect());
  EXPECT_EQ(viewInfo->GetTableTop(), 0);
  EXPECT_EQ(viewInfo->GetTableBottom(), 1020);
  EXPECT_EQ(viewInfo->RowCount(), 2);
  EXPECT_EQ(viewInfo->BottomRowIndex(), 1);
}

TEST_F(TdxTableViewInfoTest, EmptyCellsDropTheirRowsAndCellsWithContentStay) {
  TdxTable* table = MakeTable(0, 2, 2);
  TdxTableViewInfo* viewInfo = Lay(table);
  TdxTableCellViewInfo* topLeft = viewInfo->Cells().Items(0);
  TdxTableCellViewInfo* bottomRight = viewInfo->Cells().Items(3);
  // These stand for laid-out text rows, one in the first cell and one in the last. The frames
  // below belong to paragraphs 0 and 3, the paragraphs of the same two cells.
  Column->Rows().Add(new TdxTableCellRow(topLeft));
  Column->Rows().Add(new TdxTableCellRow(bottomRight));
  Column->ParagraphFrames().Add(std::make_unique<TdxParagraphFrameBox>(&Pieces(), 0));
  Column->ParagraphFrames().Add(std::make_unique<TdxParagraphFrameBox>(&Pieces(), 3));
  // The layout reports content in the first row's cell: it is not empty.
  topLeft->SetEmptyCell(true);
  topLeft->SetHasContent(true);
  EXPECT_FALSE(topLeft->EmptyCell());
  bottomRight->SetEmptyCell(true);

  // The cut starts at the row of the first empty cell. Row 1 goes as a whole, including its first
  // cell, which was not marked empty, and one anchor goes with it: three become two.
  viewInfo->Complete(0, 0);
  EXPECT_EQ(viewInfo->Rows().Count(), 1);
  EXPECT_EQ(viewInfo->Cells().Count(), 2);
  EXPECT_EQ(viewInfo->Anchors().Count(), 2);
  ASSERT_EQ(Column->Rows().Count(), 1);
  EXPECT_EQ(Column->Rows().Items(0)->GetCellViewInfo(), topLeft);
  ASSERT_EQ(Column->ParagraphFrames().Count(), 1);  // the dropped cell's frame went with it
  EXPECT_EQ(Column->ParagraphFrames().Get(0)->ParagraphIndex(), 0);

  // Removing from row 0 leaves no anchor behind either, although a single row still had two.
  viewInfo->RemoveRowsFromIndex(0);
  EXPECT_EQ(viewInfo->Rows().Count(), 0);
  EXPECT_EQ(viewInfo->Cells().Count(), 0);
  EXPECT_EQ(viewInfo->Anchors().Count(), 0);
  EXPECT_EQ(Column->Rows().Count(), 0);
}

// Parts that hold nothing but empty cells leave the column; the column's first part stays, and a
// part whose empty cell is in a later row keeps the rows above it.
TEST_F(TdxTableViewInfoTest, EmptyTablePartsLeaveTheColumnButNeverItsFirst) {
  // The tables start at paragraphs 0, 2 and 4, which leaves a paragraph between neighbours.
  TdxTableViewInfo* first = Lay(MakeTable(0, 1, 1));
  TdxTableViewInfo* empty = Lay(MakeTable(2, 1, 1));
  TdxTableViewInfo* trimmed = Lay(MakeTable(4, 2, 1));
  first->Cells().Items(0)->SetEmptyCell(true);
  empty->Cells().Items(0)->SetEmptyCell(true);
  trimmed->Cells().Items(1)->SetEmptyCell(true);
  ASSERT_EQ(Column->Tables().Count(), 3);

  Column->RemoveEmptyTableViewInfos();
  // The pointer named empty is not used from here on, since its table has left the column.
  ASSERT_EQ(Column->Tables().Count(), 2);
  EXPECT_EQ(Column->Tables().Items(0), first);
  EXPECT_EQ(first->Cells().Count(), 1);  // never examined
  EXPECT_EQ(Column->Tables().Items(1), trimmed);
  EXPECT_EQ(trimmed->Rows().Count(), 1);
  EXPECT_EQ(trimmed->Cells().Count(), 1);
}

TEST_F(TdxTableViewInfoTest, NestedTableWithOnlyAnEmptyCellLeavesItsParentCellEmpty) {
  TdxTableViewInfo* outer = Lay(MakeTable(0, 1, 2));
  TdxTableCellViewInfo* parent = outer->Cells().Items(0);
  // The nested table is passed as the parent cell's first content and gets a column of its own, so
  // removing it from the cell does not take it out of that column.
  TdxTableViewInfo* inner = Lay(MakeTable(4, 1, 1), 0, parent, true, NestedColumn());
  parent->AddInnerTable(inner);
  inner->Cells().Items(0)->SetEmptyCell(true);

  // Completing the inner table also changes its parent: the cell loses the inner table and is
  // marked empty itself. Reading inner afterwards relies on its column still holding it.
  inner->Complete(0, 0);
  EXPECT_EQ(inner->Rows().Count(), 0);
  EXPECT_TRUE(parent->EmptyCell());
  EXPECT_EQ(parent->InnerTables().Count(), 0);
  EXPECT_TRUE(inner->Column()->Tables().Contains(inner));  // still held by its column
}

TEST_F(TdxTableViewInfoTest, RecursiveMoveReachesOneLevelOfNesting) {
  TdxTableViewInfo* outer = Lay(MakeTable(0, 1, 2));
  TdxTableViewInfo* inner = Lay(MakeTable(3, 1, 1), 0, outer->Cells().Items(0), false, NestedColumn());
  TdxTableViewInfo* deepest = Lay(MakeTable(5, 1, 1), 0, inner->Cells().Items(0), false, NestedColumn());
  outer->Cells().Items(0)->AddInnerTable(inner);
  inner->Cells().Items(0)->AddInnerTable(deepest);
  // The offset is added to outer and to the table directly inside its cell. The table two levels
  // down keeps its position of 0.
  outer->MoveVerticallyRecursive(30);
  EXPECT_EQ(outer->GetTableTop(), 30);
  EXPECT_EQ(inner->GetTableTop(), 30);
  EXPECT_EQ(deepest->GetTableTop(), 0);
}

TEST_F(TdxTableViewInfoTest, RowsWithCellSpacingDrawEveryCellsOwnFrame) {
  TdxTable* table = MakeTable(0, 1, 2);
  TdxTableViewInfo* viewInfo = Lay(table, 40);
  viewInfo->Complete(0, 0);
  EXPECT_TRUE(viewInfo->Anchors().Items(0)->Corners().empty());
  TdxRecordingExporter exporter;
  viewInfo->ExportTo(exporter);
  int32_t borders = 0, corners = 0;
  for (const std::string& call : exporter.Calls) {
    // A comparison adds 1 when true and 0 when false, so these lines count the matching calls.
    borders += call == "TableBorder";
    corners += call == "Corner";
  }
  // Outer frame and the frame of each of the two cells: four lines and four corners each. The
  // table itself has no borders of its own, so only the outer corners at cell edges show.
  EXPECT_EQ(borders, 4 + 2 * 4);
  EXPECT_EQ(corners, 2 * 4);
  const TRect row = viewInfo->Rows().Items(0)->GetBounds();
  const int32_t s = Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(40);
  // The spacing widens the row to the left, to the right and at the bottom; the top stays on the
  // anchor at 0.
  EXPECT_EQ(row, (TRect{100 - s, 0, 2100 + s, 500 + s}));
}

TEST(TdxTableCellVerticalAnchorCollection, SlotsGrowShiftAndAreRemovedFromTheEnd) {
  TdxTableCellVerticalAnchorCollection anchors;
  auto positions = [&] {
    std::string result;
    for (int32_t i = 0; i < anchors.Count(); ++i)
      result += anchors.Items(i) ? std::to_string(anchors.Items(i)->VerticalPosition()) + " " : "- ";
    return result;
  };
  // Setting slot 2 of an empty collection creates null slots 0 and 1 before it, so callers must
  // expect null entries.
  anchors.SetItem(2, std::make_unique<TdxTableCellVerticalAnchor>(20, 0, nullptr));
  EXPECT_EQ(positions(), "- - 20 ");
  anchors.SetItem(0, std::make_unique<TdxTableCellVerticalAnchor>(0, 0, nullptr));
  // Opens two null slots at index 1. The null that was there moves to 3 and the anchor at 20 moves
  // from slot 2 to slot 4.
  anchors.ShiftForward(1, 2);
  EXPECT_EQ(positions(), "0 - - - 20 ");
  EXPECT_EQ(anchors.GetItem(9), nullptr);
  anchors.RemoveAnchors(3, 10);  // indices past the end are skipped
  EXPECT_EQ(positions(), "0 - - ");
  auto copy = anchors.First()->CloneWithNewVerticalPosition(70);
  EXPECT_EQ(copy->VerticalPosition(), 70);
  EXPECT_TRUE(copy->Corners().empty());
}

TEST_F(TdxTableViewInfoTest, SplitPartsKnowWhereTheirCellsStartAndEnd) {
  TdxTable* table = MakeTable(0, 2, 2);
  TdxTableViewInfo* first = Lay(table);
  // Both parts are laid out from the same table with both rows; setting the top row index makes
  // the second one begin at row 1. The links must be set in both directions, as one check looks
  // forward and the other back.
  TdxTableViewInfo* second = Lay(table);
  second->SetTopRowIndex(1);
  first->SetNextTableViewInfo(second);
  second->SetPrevTableViewInfo(first);
  // The first part shows rows 0 and 1 (its anchors), the second part starts at row 1.
  const TdxTableCellViewInfo& lastOfFirst = *first->Cells().Items(2);  // row 1, bottom on the last anchor
  EXPECT_TRUE(lastOfFirst.IsEndOnNextTableViewInfo());
  EXPECT_FALSE(first->Cells().Items(0)->IsEndOnNextTableViewInfo());
  EXPECT_FALSE(first->Cells().Items(0)->IsStartOnPreviousTableViewInfo());
  // Starts in row 0 and spans two rows, while its part begins at row 1, so its start lies in the
  // previous part.
  TdxTableCellViewInfo continued(second, table->Rows()->Items(1)->Cells()->Items(0), 100, 1000, 0, 1000, 0, 0,
                                 1, 0, 2);
  EXPECT_TRUE(continued.IsStartOnPreviousTableViewInfo());
  EXPECT_FALSE(continued.SingleColumn());
  EXPECT_FALSE(first->SingleColumn());
}

TEST_F(TdxTableViewInfoTest, MergedCellsCloseWithTheBottomCellOfTheirMerge) {
  TdxTable* table = MakeTable(0, 2, 2);
  TdxTableCell* top = table->Rows()->Items(0)->Cells()->Items(1);
  TdxTableCell* below = table->Rows()->Items(1)->Cells()->Items(1);
  // Restart opens the merge and Continue extends it downwards. Lay still creates one view info per
  // model cell, so the merged one is built by hand from anchor 0 to anchor 2.
  top->SetVerticalMerging(TdxMergingState::Restart);
  below->SetVerticalMerging(TdxMergingState::Continue);
  below->Properties()->Borders()->BottomBorder()->SetColor(kViewRed);
  TdxTableViewInfo* viewInfo = Lay(table);
  TdxTableCellViewInfo merged(viewInfo, top, 1100, 1000, 0, 1000, 0, 0, 2, 0, 2);
  EXPECT_EQ(merged.GetBottomCell(), below);
  // The red was set on the lower cell alone, so reading it here shows that the border comes from
  // the bottom cell of the merge, not from the cell that opens it.
  EXPECT_EQ(merged.BottomBorder().Color(), kViewRed);
  EXPECT_EQ(viewInfo->Cells().Items(0)->GetBottomCell(), viewInfo->Cells().Items(0)->Cell());
  // A vertical border is as wide as its drawn line, centred on the grid line.
  const int32_t w = Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(15);
  const TRect border = viewInfo->Rows().Items(0)->GetVerticalBorderBounds(1);
  // The half is an integer division, so an odd width puts the extra unit on the right: a w of 15
  // would run from 1093 to 1108.
  EXPECT_EQ(border.Left, 1100 - w / 2);
  EXPECT_EQ(border.Right - border.Left, w);
}

TEST(TdxTableBorderCalculator, LineEdgesPairTheDrawingArrayByLineCount) {
  TdxTableBorderCalculator calculator;
  TdxBorderInfo emboss;
  emboss.SetStyle(TdxBorderLineStyle::ThreeDEmboss);
  EXPECT_EQ(calculator.GetDrawingCompoundArray(&emboss).size(), 5u);
  // Edges come as a start and an end per line, so their number is even: four edges for two lines,
  // one fewer than the array's five entries.
  EXPECT_EQ(calculator.GetDrawingLineEdges(&emboss).size(), 4u);
  // A default border and a null pointer both give an empty list of edges.
  TdxBorderInfo none;
  EXPECT_TRUE(calculator.GetDrawingLineEdges(&none).empty());
  EXPECT_TRUE(calculator.GetDrawingLineEdges(nullptr).empty());
}
