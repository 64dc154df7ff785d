/*
 * Checks how table cells are placed in columns: row heights, margins, spacing, merges, table parts
 * split over columns, row separators and the column controller inside a cell. The fixture makes a
 * small document measured in twips and turns its first paragraphs into a table without borders or
 * margins; a test then sets just the properties whose effect it measures, so the expected numbers
 * can be added up by hand. The static layout rules are called with plain coordinates and a
 * converter. The view info manager needs hand-built view infos registered first, and only then can
 * cells be started and finished on them. Two column controllers take the place of a real page: one
 * hands out nothing, the other stacks columns and counts the requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/layout/ColumnController.h"
#include "richedit/layout/TableViewInfoManager.h"
#include "richedit/layout/TablesController.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// A column controller that hands out nothing; the manager only holds it.
class TdxIdleColumnController : public TdxCustomColumnController {
 public:
  TRect GetCurrentPageBounds(TdxPage*, TdxColumn*) const override { return {}; }
  TRect GetCurrentPageClientBounds(TdxPage*, TdxColumn*) const override { return {}; }
  TdxBoxMeasurer* Measurer() const override { return nullptr; }
  TdxPageAreaController* PageAreaController() const override { return nullptr; }
  // No int32_t run index compares greater than this, so a run cannot lie beyond the page's last
  // one.
  int32_t PageLastRunIndex() const override { return INT32_MAX; }
  bool ShouldZeroSpacingBeforeWhenMoveRowToNextColumn() const override { return false; }
  int32_t TopLevelColumnsCount() const override { return 1; }
  void AddInnerTable(TdxTableViewInfo*) override {}
  TdxCompleteFormattingResult CompleteCurrentColumnFormatting(TdxColumn*) override {
    return TdxCompleteFormattingResult::Success;
  }
  TdxRefPtr<TdxRow> CreateRow() override { return nullptr; }
  TdxColumn* GetNextColumn(TdxColumn*, bool) override { return nullptr; }
  TdxColumn* GetPreviousColumn(TdxColumn*) const override { return nullptr; }
  void ResetToFirstColumn() override {}
};

// Page columns one below the other, as many as asked for.
class TdxStackedColumnController : public TdxIdleColumnController {
 public:
  TdxColumnCollection Columns;
  // The two counters let a test tell a column that was reused from one that was requested again,
  // and a completion that was passed on from one that was not.
  int32_t NextColumnCalls = 0;
  int32_t Completed = 0;
  TdxColumn* GetNextColumn(TdxColumn*, bool) override {
    ++NextColumnCalls;
    auto* column = new TdxColumn();
    // The count is read before the column is added, so the first column covers 0 to 14000 and the
    // second 20000 to 34000. The gap of 6000 makes a position show at once which column it belongs
    // to.
    column->SetBounds(TRect{0, 20000 * Columns.Count(), 9000, 20000 * Columns.Count() + 14000});
    Columns.Add(column);
    return column;
  }
  TdxCompleteFormattingResult CompleteCurrentColumnFormatting(TdxColumn*) override {
    ++Completed;
    return TdxCompleteFormattingResult::Success;
  }
};

// Managers and view infos are locals of a test body, so they are gone before TearDown releases the
// column they were given, and Model, a member, outlives both.
class TdxTableLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Twip);  // model lengths are layout lengths here
    String text;
    // Gives twelve paragraphs with eleven breaks between them. Tables are made out of these
    // paragraphs from index 0, so rows times cells must fit into twelve; the largest tables here
    // take six.
    for (int32_t i = 0; i < 12; ++i) text += i == 0 ? u"p" : u"\rp";
    Pieces().InsertPlainText(0, text);
    // Takes the insertion above out of the undo history, so a test starts with an empty one.
    Model.History()->Clear();
    HeldColumn = TdxRefPtr<TdxColumn>::Make();
    Column = HeldColumn.Get();
    Column->SetBounds(TRect{0, 0, 9000, 14000});
  }
  void TearDown() override { HeldColumn.Reset(); }
  // The cast is unchecked and relies on the main piece table really being a TdxPieceTable.
  TdxPieceTable& Pieces() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  const TdxDocumentModelUnitToLayoutUnitConverter& Converter() {
    return *Model.ToDocumentLayoutUnitConverter();
  }

  // Cells of one grid column each, without borders.
  TdxTable* MakeTable(int32_t ARows, int32_t ACells) {
    TdxTable* table = Pieces().ConvertParagraphsToTable(0, ARows, ACells);
    table->ForEachCell([](TdxTableCell* ACell) {
      // The span is set in the layout properties, so a cell's index in a row is also its grid
      // column unless a test shifts the row with cells before it.
      ACell->LayoutProperties()->SetColumnSpan(1);
      TdxTableCellBorders& borders = *ACell->Properties()->Borders();
      // The casts give the braced list a single element type, which the loop needs because the
      // four borders are declared with their own classes.
      for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(borders.LeftBorder()),
                                    static_cast<TdxBorderBase*>(borders.RightBorder()),
                                    static_cast<TdxBorderBase*>(borders.TopBorder()),
                                    static_cast<TdxBorderBase*>(borders.BottomBorder())}) {
        border->SetStyle(TdxBorderLineStyle::None);
        border->SetWidth(0);
      }
      for (TdxMarginUnitBase* margin :
           {ACell->Properties()->CellMargins()->Top(), ACell->Properties()->CellMargins()->Bottom(),
            ACell->Properties()->CellMargins()->Left(), ACell->Properties()->CellMargins()->Right()}) {
        // The type is set along with the zero, so a test can later call SetValue alone, for
        // instance with 108 for a left margin, and have it taken as model units.
        margin->SetType(TdxWidthUnitType::ModelUnits);
        margin->SetValue(0);
      }
    });
    return table;
  }
  TdxTableCell* Cell(TdxTable* ATable, int32_t ARow, int32_t ACell) {
    return ATable->Rows()->Items(ARow)->Cells()->Items(ACell);
  }
  // A view info of ATable starting at ATopRow with AAnchors separators every 500 twips.
  TdxTableViewInfo* AddViewInfo(TdxTableViewInfoManager& AManager, TdxTable* ATable, int32_t ATopRow,
                                int32_t AAnchors) {
    // Two grid columns 1000 wide, whatever the table really has. The same list serves as both sets
    // of border positions.
    std::vector<int32_t> positions{0, 1000, 2000};
    auto* viewInfo = new TdxTableViewInfo(ATable, Column, Column,
                                          std::make_unique<TdxVerticalBorderPositions>(positions, positions),
                                          ATopRow, nullptr, true);
    // A view info with n separators covers n - 1 rows, because a row lies between two of them: 3
    // separators stand at 0, 500 and 1000 and enclose two rows.
    for (int32_t i = 0; i < AAnchors; ++i)
      viewInfo->Anchors().SetItem(i, std::make_unique<TdxTableCellVerticalAnchor>(i * 500, 0, nullptr));
    AManager.AddTableViewInfo(viewInfo);
    return viewInfo;
  }
  static TdxLayoutGridRectangle Grid(int32_t ARow, int32_t AColumn, int32_t ARowSpan, int32_t ALeft,
                                     int32_t ARight) {
    TdxLayoutGridRectangle grid;
    // Top and bottom stay zero because the grid only fixes the horizontal extent; the vertical
    // position comes from the anchor passed alongside.
    grid.Bounds = TRect{ALeft, 0, ARight, 0};
    grid.ColumnIndex = AColumn;
    grid.ColumnSpan = 1;
    grid.RowSpan = ARowSpan;
    grid.RowIndex = ARow;
    return grid;
  }

  TdxDocumentModel Model;
  TdxRefPtr<TdxColumn> HeldColumn;
  TdxColumn* Column = nullptr;  // HeldColumn's
};

}  // namespace

// Every case starts at 1000 with a row height of 500. Minimum takes the larger of content and
// height (200 gives 500, 800 gives 800), Exact takes 500 even when the content needs 800, and Auto
// ignores the height. The exact flag is set for Exact alone, so a caller can tell a fixed bottom
// from one that follows the content.
TEST_F(TdxTableLayoutTest, RowHeightRulesDecideWhereACellEnds) {
  TdxTable* table = MakeTable(1, 1);
  TdxTableCell* cell = Cell(table, 0, 0);
  TdxHeightUnit* height = table->FirstRow()->Properties()->Height();
  struct TCase {
    TdxHeightUnitType Type;
    int32_t Content, Bottom;
    bool Exact;
  };
  for (const TCase& c :
       {TCase{TdxHeightUnitType::Minimum, 200, 500, false},
        TCase{TdxHeightUnitType::Minimum, 800, 800, false}, TCase{TdxHeightUnitType::Exact, 800, 500, true},
        TCase{TdxHeightUnitType::Exact, 200, 500, true}, TCase{TdxHeightUnitType::Auto, 200, 200, false}}) {
    SCOPED_TRACE(c.Content);
    height->SetType(c.Type);
    height->SetValue(500);
    bool exact = false;
    EXPECT_EQ(
        TdxTableCellLayoutRules::CalculateCellBottom(*cell, 1, 1000, 1000 + c.Content, Converter(), exact),
        1000 + c.Bottom);
    EXPECT_EQ(exact, c.Exact);
  }
  // A cell spanning rows does not take its first row's height.
  height->SetType(TdxHeightUnitType::Exact);
  bool exact = false;
  // With a row span of 2 the content bottom, 1800, is returned. Had the exact height of the first
  // row applied, the result would have been 1500.
  EXPECT_EQ(TdxTableCellLayoutRules::CalculateCellBottom(*cell, 2, 1000, 1800, Converter(), exact), 1800);
  // The bottom margin counts as content.
  cell->Properties()->CellMargins()->Bottom()->SetValue(100);
  // Auto keeps the row height of 500 from hiding the margin: 1200 plus 100 gives 1300.
  height->SetType(TdxHeightUnitType::Auto);
  EXPECT_EQ(TdxTableCellLayoutRules::CalculateCellBottom(*cell, 1, 1000, 1200, Converter(), exact), 1300);
}

// The stored spacing is half the gap between two cells. With 20 stored, facing inner edges move in
// by 20 each, which leaves a gap of 40, and the outer edges of the first and last cell move in by
// the whole 40. The first cell thus runs from 40 to 980 and the middle one from 1020 to 1980.
TEST_F(TdxTableLayoutTest, CellSpacingInsetsEdgeCellsByTheWholeAndInnerEdgesByHalf) {
  TdxTable* table = MakeTable(1, 3);
  TdxWidthUnit* spacing = table->FirstRow()->Properties()->CellSpacing();
  spacing->SetType(TdxWidthUnitType::ModelUnits);
  spacing->SetValue(20);
  // A separator at 1000 with a text indent of 30 below it, so cells start at 1030. Top and bottom
  // are equal in the expected rectangles because a cell has no height until its content is laid
  // out.
  const TdxTableCellVerticalAnchor anchor(1000, 30, nullptr);
  const TRect expected[] = {
      {40, 1030, 1000 - 20, 1030}, {1000 + 20, 1030, 2000 - 20, 1030}, {2000 + 20, 1030, 3000 - 40, 1030}};
  for (int32_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const TRect bounds = TdxTableCellLayoutRules::CalculateCellBounds(
        *Cell(table, 0, c), Grid(0, c, 1, c * 1000, (c + 1) * 1000), anchor, Converter());
    EXPECT_EQ(bounds, expected[c]);
  }
  // Without spacing the cell keeps its grid extent and sits below the anchor's text indent.
  spacing->SetValue(0);
  EXPECT_EQ(TdxTableCellLayoutRules::CalculateCellBounds(*Cell(table, 0, 1), Grid(0, 1, 1, 1000, 2000),
                                                         anchor, Converter()),
            (TRect{1000, 1030, 2000, 1030}));
}

// The left and right margins narrow the text: 1000 - 108 - 108 leaves 784. The top margin moves
// the rectangle down without shortening it, so a height of 300 ends at 320. In a cell 100 wide the
// same margins would give -116, and the width is held at 0 instead.
TEST_F(TdxTableLayoutTest, TextBoundsKeepInsideMarginsAndNeverGoNegative) {
  TdxTable* table = MakeTable(1, 1);
  TdxTableCell* cell = Cell(table, 0, 0);
  cell->Properties()->CellMargins()->Left()->SetValue(108);
  cell->Properties()->CellMargins()->Right()->SetValue(108);
  cell->Properties()->CellMargins()->Top()->SetValue(20);
  EXPECT_EQ(TdxTableCellLayoutRules::CalculateTextBounds(*cell, TRect{0, 0, 1000, 300}, Converter()),
            (TRect{108, 20, 108 + 784, 320}));
  EXPECT_EQ(TdxTableCellLayoutRules::CalculateTextBounds(*cell, TRect{0, 0, 100, 300}, Converter()).Width(),
            0);
}

// The table is split so that each view info holds one row, with two separators. Starting the
// merged cell once has to produce one cell view info in each of the three parts, all for the same
// model cell.
TEST_F(TdxTableLayoutTest, ACellSpanningThreeRowsOverThreeColumnsGetsThreeCellViewInfos) {
  TdxTable* table = MakeTable(3, 2);
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  Cell(table, 2, 0)->SetVerticalMerging(TdxMergingState::Continue);
  TdxTableViewInfoManager manager(nullptr, nullptr, nullptr, table);
  TdxTableViewInfo* first = AddViewInfo(manager, table, 0, 2);
  TdxTableViewInfo* middle = AddViewInfo(manager, table, 1, 2);
  TdxTableViewInfo* last = AddViewInfo(manager, table, 2, 2);
  // The right cell of row 0 starts before the merged left one: the row keeps them by left edge.
  manager.StartNextCell(Cell(table, 0, 1), TRect{1000, 0, 2000, 0}, TRect{0, 0, 1000, 0},
                        Grid(0, 1, 1, 1000, 2000));
  // The row span of 3 in the grid rectangle is what carries the cell into the view infos below;
  // the cell before it has a span of 1 and stays in the first.
  manager.StartNextCell(Cell(table, 0, 0), TRect{0, 0, 1000, 0}, TRect{0, 0, 1000, 0},
                        Grid(0, 0, 3, 0, 1000));
  // These counts are asserted, not expected, because the code below takes the first and last
  // elements of the lists.
  ASSERT_EQ(first->Cells().Count(), 2);
  ASSERT_EQ(middle->Cells().Count(), 1);
  ASSERT_EQ(last->Cells().Count(), 1);
  for (TdxTableViewInfo* viewInfo : {first, middle, last}) {
    // Cells() keeps the order in which cells were started, so the merged cell is last even in the
    // first view info, where it came second. The cells of a row are sorted by left edge instead,
    // which puts it first there.
    TdxTableCellViewInfo* merged = viewInfo->Cells().Last();
    EXPECT_EQ(merged->Cell(), Cell(table, 0, 0));
    // Anchor indices count within one view info, so each part runs from 0 to 1, while RowSpan
    // keeps the span of the whole cell, 3.
    EXPECT_EQ(merged->TopAnchorIndex(), 0);
    EXPECT_EQ(merged->BottomAnchorIndex(), 1);
    EXPECT_EQ(merged->RowSpan(), 3);
    ASSERT_EQ(viewInfo->Rows().Count(), 1);
    EXPECT_EQ(viewInfo->Rows().Items(0)->Cells().First(), merged);
  }
  EXPECT_EQ(first->Rows().Items(0)->Cells().Items(1)->Cell(), Cell(table, 0, 1));
  // After a cell has been spread over several parts, the current one is the part where it starts,
  // not the part added last.
  EXPECT_EQ(manager.CurrentTableCellViewInfo(), first->Cells().Last());
  EXPECT_TRUE(middle->Cells().First()->IsStartOnPreviousTableViewInfo());
}

// Separator indices count over the whole table: separator i is above row i and below row i - 1.
// Row 1 is split between the two view infos, so its start is looked up in the first and its end in
// the second. Separator 2 therefore ends row 1 and starts row 2 in the second view info, although
// the first also has an anchor at its cut.
TEST_F(TdxTableLayoutTest, ViewInfosAreFoundByTheSeparatorsTheyStartAndEnd) {
  TdxTable* table = MakeTable(4, 1);
  TdxTableViewInfoManager manager(nullptr, nullptr, nullptr, table);
  AddViewInfo(manager, table, 0, 3);  // rows 0 and 1; row 1 continues below
  AddViewInfo(manager, table, 1, 4);  // the rest of row 1, rows 2 and 3
  EXPECT_EQ(manager.GetTableViewInfoIndexByRowSeparatorStart(0), 0);
  EXPECT_EQ(manager.GetTableViewInfoIndexByRowSeparatorStart(1), 0);  // row 1 begins in the first
  EXPECT_EQ(manager.GetTableViewInfoIndexByRowSeparatorStart(2), 1);
  EXPECT_EQ(manager.GetTableViewInfoIndexByRowSeparatorEnd(2), 1);  // row 1 ends in the second
  EXPECT_EQ(manager.GetTableViewInfoIndexByRowSeparatorEnd(1), 0);
  EXPECT_EQ(manager.GetTableViewInfoIndexByRowSeparatorEnd(4), 1);
  // A separator beyond the current view info's rows is dropped, not stored.
  manager.SetCurrentTableViewInfoIndex(0);
  manager.SetRowSeparatorForCurrentTableViewInfo(
      9, std::make_unique<TdxTableCellVerticalAnchor>(77, 0, nullptr));
  EXPECT_EQ(manager.GetTableViewInfos().Items(0)->Anchors().Count(), 3);
}

// Parts of a table in the simple view, whose page does not end: a part is not cut at its
// column's bottom, and a separator copied into the next part carries no borders.
TEST_F(TdxTableLayoutTest, TheSimpleViewsTablePartsAreNotCutAndCopyNoBorders) {
  // The same steps run on a manager made by the simple view controller and on a plain one, so a
  // difference in the results can only come from the kind of manager.
  TdxTable* table = MakeTable(2, 1);
  TdxSimpleViewTablesController tables(nullptr, nullptr);
  EXPECT_TRUE(tables.SimpleView());
  std::unique_ptr<TdxTableViewInfoManager> simple =
      tables.CreateTableViewInfoManager(nullptr, nullptr, nullptr, table);
  TdxTableViewInfoManager print(nullptr, nullptr, nullptr, table);
  for (TdxTableViewInfoManager* manager : {simple.get(), &print}) {
    SCOPED_TRACE(manager == &print ? "print layout" : "simple view");
    TdxTableViewInfo* viewInfo = AddViewInfo(*manager, table, 0, 3);
    // Replaces the last separator with one at 20000, beyond the column's bottom of 14000. It
    // carries an empty border list instead of null, so a null clone means that copying was
    // refused, not that there was nothing to copy.
    viewInfo->Anchors().SetItem(2, std::make_unique<TdxTableCellVerticalAnchor>(
                                       20000, 0, std::make_unique<TdxHorizontalCellBordersInfoList>()));
    manager->FixColumnOverflow();
    // The anchor is read from the view info again after the call, since correcting the overflow
    // may put another one in its place.
    EXPECT_EQ(viewInfo->Anchors().Last()->VerticalPosition(), manager == &print ? 14000 : 20000);
    EXPECT_EQ(manager->CloneAnchorCellBorders(viewInfo->Anchors().Last()) != nullptr, manager == &print);
  }
}

TEST_F(TdxTableLayoutTest, TheColumnControllerIsSetOnce) {
  TdxTable* table = MakeTable(1, 1);
  TdxTableViewInfoManager manager(nullptr, nullptr, nullptr, table);
  const auto first = TdxRefPtr<TdxIdleColumnController>::Make();
  const auto second = TdxRefPtr<TdxIdleColumnController>::Make();
  manager.SetColumnController(first.Get());
  EXPECT_THROW_MESSAGE(manager.SetColumnController(second.Get()), platform::InvalidOperationException,
                       u"Can't change ColumnController");
  EXPECT_EQ(manager.ColumnController(), first.Get());
  // The single reference is the one held by the local pointer, so the check for an existing
  // controller has to come before the new one is stored.
  EXPECT_EQ(second->ReferenceCount(), 1);  // a refused controller is not held
}

// Follows one separator through two calls. The first cell ends at 900 + 100 = 1000 and the second
// at 400 + 0 = 400, so the position stays at 1000. The indent above the separator is taken from
// the cell finished last and drops from 100 to 0.
TEST_F(TdxTableLayoutTest, TheSecondCellOfARowKeepsTheLowerSeparatorWithItsOwnMargin) {
  TdxTable* table = MakeTable(1, 2);
  Cell(table, 0, 0)->Properties()->CellMargins()->Bottom()->SetValue(100);
  TdxTableViewInfoManager manager(nullptr, nullptr, nullptr, table);
  // Only the separator above row 0 exists at this point; the one with index 1 appears when the
  // first cell is finished.
  AddViewInfo(manager, table, 0, 1);
  manager.SetCurrentTableViewInfoIndex(0);
  manager.StartNextCell(Cell(table, 0, 0), TRect{0, 0, 1000, 0}, TRect{0, 0, 1000, 0},
                        Grid(0, 0, 1, 0, 1000));
  manager.StartNextCell(Cell(table, 0, 1), TRect{1000, 0, 2000, 0}, TRect{0, 0, 1000, 0},
                        Grid(0, 1, 1, 1000, 2000));
  // The factory puts the anchor at the bottom it is given and uses 5 as its lower text indent, a
  // value that shows in the last check that the anchor came from here.
  auto create = [](int32_t, int32_t ABottom) {
    return std::make_unique<TdxTableCellVerticalAnchor>(ABottom, 5, nullptr);
  };
  int32_t bottom = 0;
  TdxTableCellLayoutRules::FinishCell(manager, *Cell(table, 0, 0), 1, 0, 900, Converter(), create, bottom);
  EXPECT_EQ(bottom, 1000);
  TdxTableCellVerticalAnchor* separator = manager.GetTableViewInfos().Items(0)->Anchors().GetItem(1);
  ASSERT_NE(separator, nullptr);
  EXPECT_EQ(separator->VerticalPosition(), 1000);
  EXPECT_EQ(separator->TopTextIndent(), 100);
  TdxTableCellLayoutRules::FinishCell(manager, *Cell(table, 0, 1), 1, 0, 400, Converter(), create, bottom);
  // Fetched again because finishing the second cell may have replaced the anchor, which would
  // leave the old pointer dangling.
  separator = manager.GetTableViewInfos().Items(0)->Anchors().GetItem(1);
  EXPECT_EQ(separator->VerticalPosition(), 1000);
  EXPECT_EQ(separator->TopTextIndent(), 0);
  EXPECT_EQ(separator->BottomTextIndent(), 5);
}

TEST_F(TdxTableLayoutTest, CellsBoundsGiveGridColumnsAndRowSpans) {
  TdxTable* table = MakeTable(3, 2);
  // Shifts row 1 by one grid column, so its cells are at 1 and 2. A merge is matched by grid
  // column and not by cell index: cell 0 of row 1 continues cell 1 of row 0, which gets a span of
  // 2, while the continuing cell gets 0.
  table->Rows()->Items(1)->SetGridBefore(1);
  Cell(table, 0, 1)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);  // at column 1 like (0, 1)
  const TdxTableCellsBounds bounds = TdxTableCellLayoutRules::CalculateCellsBounds(*table);
  EXPECT_EQ(bounds.at(Cell(table, 1, 0)).ColumnIndex, 1);
  EXPECT_EQ(bounds.at(Cell(table, 1, 1)).ColumnIndex, 2);
  EXPECT_EQ(bounds.at(Cell(table, 0, 1)).RowSpan, 2);
  EXPECT_EQ(bounds.at(Cell(table, 1, 0)).RowSpan, 0);
  EXPECT_EQ(bounds.at(Cell(table, 2, 0)).RowSpan, 1);
}

TEST_F(TdxTableLayoutTest, ARollbackRestartsWhereTheMergeReachingTheRowStarts) {
  TdxTable* table = MakeTable(3, 2);
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Restart);
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::Continue);
  Cell(table, 2, 0)->SetVerticalMerging(TdxMergingState::Continue);
  TdxTableCellsBounds bounds = TdxTableCellLayoutRules::CalculateCellsBounds(*table);
  // The cell asked about is not merged itself, but its row is reached by the merge in column 0.
  // Laying out row 2 alone would leave that merged cell half done, so the restart goes up to row
  // 0.
  EXPECT_EQ(TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(*Cell(table, 2, 1), bounds), 0);
  EXPECT_EQ(TdxTableCellLayoutRules::GetRestartCell(*table->Rows()->Items(0)), Cell(table, 0, 0));
  // Without a merge the row itself is the first invalid one.
  Cell(table, 1, 0)->SetVerticalMerging(TdxMergingState::None);
  Cell(table, 2, 0)->SetVerticalMerging(TdxMergingState::None);
  // The bounds are a snapshot of the merges, so they have to be calculated again after the merge
  // states change.
  bounds = TdxTableCellLayoutRules::CalculateCellsBounds(*table);
  EXPECT_EQ(TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(*Cell(table, 2, 1), bounds), 2);
}

TEST_F(TdxTableLayoutTest, ARowOfOnlyContinuingCellsRestartsFromItsFirstCell) {
  // Only a malformed file has a first row that continues merges.
  TdxTable* table = MakeTable(2, 2);
  Cell(table, 0, 0)->SetVerticalMerging(TdxMergingState::Continue);
  Cell(table, 0, 1)->SetVerticalMerging(TdxMergingState::Continue);
  Cell(table, 1, 1)->SetVerticalMerging(TdxMergingState::Continue);
  const TdxTableCellsBounds bounds = TdxTableCellLayoutRules::CalculateCellsBounds(*table);
  // The continuing cell in row 1 leads up to row 0, where the search has to end although the cells
  // there continue as well. Since no cell of that row starts a merge, the restart falls back to
  // its first cell.
  const int32_t row = TdxTableCellLayoutRules::CalculateFirstInvalidRowIndex(*Cell(table, 1, 0), bounds);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(TdxTableCellLayoutRules::GetRestartCell(*table->Rows()->Items(row)), Cell(table, 0, 0));
}

// Centering takes half of the free width in whole units: (9000 - 6001) / 2 gives 1499. A table
// wider than its column gets a negative offset, -500 here, unless the flag holds it at 0. Right
// alignment adds the last argument to the free width, 3000 + 108, and left alignment ignores it.
TEST_F(TdxTableLayoutTest, RowAlignmentOffsets) {
  using A = TdxRichEditTableRowAlignment;
  EXPECT_EQ(TdxTableCellLayoutRules::GetRowAlignmentOffset(A::Center, 9000, 6001, false, 108), 1499);
  EXPECT_EQ(TdxTableCellLayoutRules::GetRowAlignmentOffset(A::Center, 5000, 6000, false, 108), -500);
  EXPECT_EQ(TdxTableCellLayoutRules::GetRowAlignmentOffset(A::Center, 5000, 6000, true, 108), 0);
  EXPECT_EQ(TdxTableCellLayoutRules::GetRowAlignmentOffset(A::Right, 9000, 6000, false, 108), 3108);
  EXPECT_EQ(TdxTableCellLayoutRules::GetRowAlignmentOffset(A::Left, 9000, 6000, false, 108), 0);
}

TEST(TdxTablesController, TableBreaksKeepOnlyEarlierViewInfosWhenOneIsAdded) {
  TdxTablesController controller(nullptr, nullptr);
  // The pointer is compared and never followed, so any distinct address will do.
  const TdxTable* table = reinterpret_cast<const TdxTable*>(&controller);  // only a key here
  controller.AddTableBreak(table, 0, 100);
  controller.AddTableBreak(table, 2, 300);
  controller.AddTableBreak(table, 3, 400);
  controller.AddTableBreak(table, 1, 150);  // drops 2 and 3
  int32_t bottom = -1;
  EXPECT_TRUE(controller.GetTableBreak(table, 1, bottom));
  EXPECT_EQ(bottom, 150);
  EXPECT_FALSE(controller.GetTableBreak(table, 2, bottom));
  // A failed lookup still writes to the output: it becomes 0 and does not keep the 150 from the
  // call before.
  EXPECT_EQ(bottom, 0);
  controller.AddInfinityTableBreak(4, 7);
  int32_t anchor = -1;
  EXPECT_TRUE(controller.IsInfinityHeight(4, anchor));
  EXPECT_EQ(anchor, 7);
  // Clears both kinds of break, the ones kept per table and the infinite heights.
  controller.RemoveAllTableBreaks();
  EXPECT_FALSE(controller.IsInfinityHeight(4, anchor));
  EXPECT_FALSE(controller.GetTableBreak(table, 0, bottom));
}

// Row 0 covers grid columns 0 to 2 and row 1, shifted by two, covers 2 to 4. The separator between
// them falls into five pieces: 0 and 1 have only a cell above, 2 has both, and 3 and 4 have only a
// cell below.
TEST_F(TdxTableLayoutTest, ASeparatorOverARowWithCellsBeforeStartsWithTheAboveCellAlone) {
  TdxTable* table = MakeTable(2, 3);
  table->Rows()->Items(1)->LayoutProperties()->SetGridBefore(2);
  TdxTableCellBorderIterator iterator(table->Rows()->Items(0), table->Rows()->Items(1));
  struct TSegment {
    int32_t Start, End;
    bool Above, Below;
  };
  std::vector<TSegment> segments;
  // The iterator starts before the first piece, so MoveNext comes before any read.
  while (iterator.MoveNext())
    segments.push_back({iterator.CurrentStartColumnIndex(), iterator.CurrentEndColumnIndex(),
                        iterator.CurrentCellAbove() != nullptr, iterator.CurrentCellBelow() != nullptr});
  ASSERT_EQ(segments.size(), 5u);
  EXPECT_TRUE(segments[0].Above && !segments[0].Below);
  EXPECT_EQ(segments[0].Start, 0);
  EXPECT_TRUE(segments[2].Above && segments[2].Below);
  EXPECT_EQ(segments[2].Start, 2);
  EXPECT_TRUE(!segments[4].Above && segments[4].Below);
  // The end index is inclusive: the last piece is the single column 4.
  EXPECT_EQ(segments[4].End, 4);
  const TdxTableCellHorizontalBorderCalculator calculator(table);
  EXPECT_EQ(calculator.GetTopBorders(table->Rows()->Items(1))->size(), 5u);
  // With no row above, the top row gets one border for each of its three cells.
  EXPECT_EQ(calculator.GetTopBorders(table->Rows()->Items(0))->size(), 3u);
  EXPECT_THROW(TdxTableCellBorderIterator(nullptr, nullptr), EdxRichEditException);
}

TEST_F(TdxTableLayoutTest, CellIteratorsRefuseToGoBack) {
  TdxTable* table = MakeTable(1, 3);
  TdxTableCellIterator iterator(table->FirstRow());
  ASSERT_TRUE(iterator.MoveNextCell());
  // Moving ahead may skip cells, here from column 0 straight to 2. Going back to 1 throws, so
  // callers have to ask for columns in ascending order.
  iterator.SetStartColumnIndex(2);
  EXPECT_EQ(iterator.CurrentCell(), Cell(table, 0, 2));
  EXPECT_THROW(iterator.SetStartColumnIndex(1), EdxRichEditException);
  TdxTableCellEmptyIterator empty;
  EXPECT_TRUE(empty.EndOfRow());
  EXPECT_FALSE(empty.MoveNextCell());
  // An iterator with no cells has no position, so a caller must test EndOfRow before reading one.
  EXPECT_THROW(empty.CurrentStartColumnIndex(), EdxRichEditException);
}

TEST_F(TdxTableLayoutTest, ACellColumnControllerFollowsItsParentAcrossColumns) {
  TdxTable* table = MakeTable(2, 2);
  auto parent = TdxRefPtr<TdxStackedColumnController>::Make();
  // This direct request counts as the first call, which is why the later checks expect 2 after a
  // single further column.
  TdxColumn* first = parent->GetNextColumn(nullptr, false);
  auto cells =
      TdxRefPtr<TdxTableCellColumnController>::Make(parent.Get(), Cell(table, 0, 1), 800, 300, 1100, first);
  EXPECT_EQ(parent->ChildCount(), 1);
  TdxColumn* start = cells->GetStartColumn();
  // Left and width are the cell's own, 1100 and 800, and the top is the 300 passed in, but the
  // bottom is that of the parent column. In a following column the cell starts at the column's own
  // top, as the 20000 below shows.
  EXPECT_EQ(start->Bounds(), (TRect{1100, 300, 1900, 14000}));
  EXPECT_EQ(start->TopLevelColumn(), first);
  // The next parent column is asked for once; going back and on again reuses it.
  TdxColumn* next = cells->GetNextColumn(start, false);
  EXPECT_EQ(next->Bounds(), (TRect{1100, 20000, 1900, 34000}));
  EXPECT_EQ(parent->NextColumnCalls, 2);
  // Steps back to the first column while the second is still known, the state in which neither
  // completing nor moving on may reach the parent.
  cells->SetCurrentParentColumn(first);
  EXPECT_EQ(cells->CompleteCurrentColumnFormatting(start), TdxCompleteFormattingResult::Success);
  EXPECT_EQ(parent->Completed, 0);  // a later column exists: nothing to complete
  cells->GetNextColumn(start, false);
  EXPECT_EQ(parent->NextColumnCalls, 2);
  EXPECT_EQ(cells->GeneratedColumns().size(), 2u);
  // The call above made the second column current again. It is the last one generated, so
  // completion is now passed on to the parent.
  cells->CompleteCurrentColumnFormatting(next);
  EXPECT_EQ(parent->Completed, 1);
  // Removing the last generated column moves the current one back.
  cells->RemoveGeneratedColumn(cells->LastGeneratedColumn());
  EXPECT_EQ(cells->GeneratedColumns().size(), 1u);
  EXPECT_EQ(cells->CurrentParentColumn(), first);
  cells->RemoveGeneratedColumn(first);  // the first stays
  EXPECT_EQ(cells->GeneratedColumns().size(), 1u);
  // Rows made inside the cell belong to its cell view info.
  TdxTableCellViewInfo cellViewInfo(nullptr, Cell(table, 0, 1), 0, 0, 0, 0, 0, 0, 1, 0, 1);
  cells->SetCurrentCellViewInfo(&cellViewInfo);
  TdxRefPtr<TdxRow> row = cells->CreateRow();
  EXPECT_EQ(row->GetCellViewInfo(), &cellViewInfo);
  first->Rows().Add(row.Get());
  first->Rows().Add(new TdxRow());
  // Rows are stored in the parent's column: Rows() of the cell's column shows both, while
  // GetOwnRows() picks the one that carries a cell view info.
  EXPECT_EQ(start->GetOwnRows().Count(), 1);
  EXPECT_EQ(start->Rows().Count(), 2);
  first->Rows().Clear();
  // Detaching takes the controller off the parent's count of children, so it is done while the
  // parent is alive.
  cells->Detach();
  EXPECT_EQ(parent->ChildCount(), 0);
  row.Reset();  // before the cell view info it points at
  // cellViewInfo was declared after cells and would be destroyed before it at the end of the
  // scope. Resetting here lets the controller go while the view info it was given still exists.
  cells.Reset();
  parent.Reset();
}

// Position and borders are chosen separately. The lower position, 300, wins in either order, but
// the borders are those of the first argument even when it is the upper anchor. Swapping the
// arguments therefore changes the result: with the borderless anchor first, the list is null.
TEST(TdxTableCellColumnController, MaxAnchorTakesTheLowerPositionAndTheFirstBorders) {
  auto borders = std::make_unique<TdxHorizontalCellBordersInfoList>();
  borders->push_back(TdxHorizontalCellBordersInfo(nullptr, nullptr, nullptr, 0, 1));
  const TdxTableCellVerticalAnchor upper(100, 7, std::move(borders));
  const TdxTableCellVerticalAnchor lower(300, 9, nullptr);
  std::unique_ptr<TdxTableCellVerticalAnchor> max = TdxTableCellColumnController::GetMaxAnchor(upper, lower);
  EXPECT_EQ(max->VerticalPosition(), 300);
  EXPECT_EQ(max->BottomTextIndent(), 9);
  ASSERT_NE(max->CellBorders(), nullptr);
  EXPECT_EQ(max->CellBorders()->size(), 1u);
  max = TdxTableCellColumnController::GetMaxAnchor(lower, upper);
  EXPECT_EQ(max->VerticalPosition(), 300);
  EXPECT_EQ(max->CellBorders(), nullptr);
}
