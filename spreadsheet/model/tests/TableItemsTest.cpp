#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/TestSheet.h"

using TdxSpreadSheetTableItemsTest = ::testing::Test;

TEST(TdxSpreadSheetTableItems, PositionsCountMissingItemsWithTheDefaultSize) {
  TTestSheet sheet;
  EXPECT_EQ(sheet.Rows.GetPosition(0), 0);
  EXPECT_EQ(sheet.Rows.GetPosition(3), 60);
  EXPECT_EQ(sheet.Rows.GetPosition(-4), 0);
  sheet.Rows.CreateItem(1)->SetSize(50);
  EXPECT_EQ(sheet.Rows.GetPosition(3), 90);
  EXPECT_EQ(sheet.Rows.GetPosition(2), 70) << "a request before the cached one starts again";
  EXPECT_EQ(sheet.Rows.GetPosition(5), 130) << "and one after it continues";
  sheet.FrozenRow = 1;
  sheet.SeparatorWidth = 4;
  EXPECT_EQ(sheet.Rows.GetPosition(1), 20);
  EXPECT_EQ(sheet.Rows.GetPosition(3), 93);
  EXPECT_EQ(sheet.Rows.Count(), 1) << "asking creates no items";
}

TEST(TdxSpreadSheetTableItems, DistanceIsInclusiveAndLimitedToTheGrid) {
  TTestSheet sheet;
  EXPECT_EQ(sheet.Columns.GetDistance(0, 2), 3 * 64);
  EXPECT_EQ(sheet.Columns.GetDistance(5, 4), 0);
  sheet.Columns.CreateItem(3)->SetVisible(false);
  EXPECT_EQ(sheet.Columns.GetDistance(2, 4), 2 * 64);
  EXPECT_EQ(sheet.Columns.GetDistance(16383, 20000), 2 * 64) << "the finish is limited to the last index + 1";
}

TEST(TdxSpreadSheetTableItems, HidingKeepsTheSizeAndShowingAZeroSizeRestoresTheDefault) {
  TTestSheet sheet;
  TdxSpreadSheetTableRow* row = sheet.Rows.CreateItem(4);
  row->SetSize(33);
  row->SetVisible(false);
  EXPECT_EQ(row->Size(), 0);
  row->SetVisible(true);
  EXPECT_EQ(row->Size(), 33);
  row->SetSize(0);
  row->SetVisible(false);
  row->SetVisible(true);
  EXPECT_TRUE(row->DefaultSize());
  EXPECT_EQ(row->Size(), 20);
  row->SetVisible(false);
  row->SetSize(25);
  EXPECT_TRUE(row->Visible()) << "setting a size shows a hidden row";
  EXPECT_EQ(sheet.ResizeBrackets, 0) << "every resize bracket is closed";
}

TEST(TdxSpreadSheetTableItems, NextVisibleIndexSkipsHiddenItemsAndStaysAtTheEdge) {
  TTestSheet sheet;
  EXPECT_EQ(sheet.Rows.GetNextVisibleItemIndex(dxSpreadSheetMaxRowIndex, true), dxSpreadSheetMaxRowIndex);
  EXPECT_EQ(sheet.Rows.GetNextVisibleItemIndex(0, false), 0);
  sheet.Rows.CreateItem(3)->SetVisible(false);
  sheet.Rows.CreateItem(4)->SetSize(0);
  EXPECT_EQ(sheet.Rows.GetNextVisibleItemIndex(2, true), 5);
  EXPECT_EQ(sheet.Rows.GetNextVisibleItemIndex(5, false), 2);
}

TEST(TdxSpreadSheetTableItems, IndexFromDistanceWalksSizesInBothDirections) {
  TTestSheet sheet;
  EXPECT_EQ(sheet.Rows.GetItemIndexFromDistance(10, 0), 10);
  EXPECT_EQ(sheet.Rows.GetItemIndexFromDistance(0, 45), 3);
  EXPECT_EQ(sheet.Rows.GetItemIndexFromDistance(10, -41), 7);
  EXPECT_EQ(sheet.Rows.GetItemIndexFromDistance(2, -1000), 0);
}

TEST(TdxSpreadSheetTableItems, DraggingABoundaryShrinksBackwardsAndShowsHiddenRuns) {
  TTestSheet sheet;
  sheet.Rows.ChangeItemSize(3, -30);
  EXPECT_EQ(sheet.Rows.GetItemSize(3), 0);
  EXPECT_EQ(sheet.Rows.GetItemSize(2), 10);
  sheet.Rows.CreateItem(6)->SetVisible(false);
  sheet.Rows.CreateItem(7)->SetVisible(false);
  sheet.Rows.ChangeItemSize(5, 12);
  EXPECT_EQ(sheet.Rows.GetItemSize(7), 12);
  EXPECT_FALSE(sheet.Rows.ItemState(6).Visible);
  sheet.Rows.ChangeItemSize(8, 5);
  EXPECT_EQ(sheet.Rows.GetItemSize(8), 25);
}

TEST(TdxSpreadSheetTableItems, RowsKeepCellsSparseAndSorted) {
  TTestSheet sheet;
  TdxSpreadSheetTableRow* row = sheet.Rows.CreateItem(2);
  for (int32_t column : {9, 1, 5}) row->CreateCell(column);
  EXPECT_EQ(row->CreateCell(5), row->GetCell(5));
  EXPECT_EQ(row->CellCount(), 10);
  std::vector<int32_t> seen;
  row->EnumCells([&](TdxSpreadSheetCell* ACell) { seen.push_back(ACell->ColumnIndex()); });
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 5, 9}));
  EXPECT_NE(sheet.Columns.GetItem(9), nullptr) << "a cell's column item exists";
  EXPECT_EQ(sheet.Columns.GetItem(9)->GetCell(2), row->GetCell(9));
  EXPECT_THROW(row->CreateCell(16384), platform::ArgumentOutOfRangeException);
  EXPECT_THROW(sheet.Rows.CreateItem(-1), platform::ArgumentOutOfRangeException);
}

TEST(TdxSpreadSheetTableItems, NewCellsTakeTheMergedRowAndColumnStyle) {
  TTestSheet sheet;
  sheet.Columns.CreateItem(2)->Style().Brush().SetBackgroundColor(0x00FF00);
  TdxSpreadSheetCell* inColumn = sheet.Cell(0, 2);
  EXPECT_EQ(inColumn->StyleHandle(), sheet.Columns.GetItem(2)->StyleHandle());
  TdxSpreadSheetTableRow* row = sheet.Rows.CreateItem(5);
  row->Style().SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahCenter);
  ASSERT_NE(row->GetCell(2), nullptr) << "styling the row gave the styled column's crossing a cell";
  EXPECT_EQ(row->GetCell(2)->StyleHandle()->Brush()->BackgroundColor, 0x00FF00);
  row->RowCells().Delete(2);
  TdxSpreadSheetCell* crossing = row->CreateCell(2);
  EXPECT_EQ(crossing->StyleHandle()->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahCenter);
  EXPECT_EQ(crossing->StyleHandle()->Brush()->BackgroundColor, clDefault) << "the row's style is the base";
  EXPECT_EQ(sheet.Cell(7, 7)->StyleHandle(), sheet.Styles.DefaultStyle());
}

// A row's style facade sits in its list while the row has one: a row freed lets it go, and a
// row made later at the freed row's address starts with the default style.
TEST(TdxSpreadSheetTableItems, StyledItemsKeepTheirFacadesInTheirList) {
  TTestSheet sheet;
  EXPECT_LE(sizeof(TdxSpreadSheetTableRow), 32u) << "a row without a style carries no facade";
  TdxSpreadSheetTableRow* row = sheet.Rows.CreateItem(4);
  EXPECT_EQ(row->StyleHandle(), sheet.Styles.DefaultStyle());
  EXPECT_TRUE(sheet.Rows.ItemStyles().empty());
  row->Style().SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahRight);
  EXPECT_EQ(&row->Style(), &row->Style());
  EXPECT_EQ(row->StyleHandle()->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahRight);
  EXPECT_EQ(sheet.Rows.ItemStyles().size(), 1u);
  sheet.Rows.ShiftIndexes(0, 3);
  ASSERT_EQ(sheet.Rows.GetItem(7), row) << "the row moved with its facade";
  EXPECT_EQ(row->StyleHandle()->AlignHorz(), TdxSpreadSheetDataAlignHorz::ssahRight);
  sheet.Rows.Delete(7);
  EXPECT_TRUE(sheet.Rows.ItemStyles().empty());
  EXPECT_EQ(sheet.Rows.CreateItem(7)->StyleHandle(), sheet.Styles.DefaultStyle());
  sheet.Columns.CreateItem(1)->Style().SetWordWrap(true);
  EXPECT_EQ(sheet.Columns.ItemStyles().size(), 1u);
  EXPECT_TRUE(sheet.Rows.ItemStyles().empty());
}

TEST(TdxSpreadSheetTableItems, ColumnStyleChangeReachesItsCellsAndStyledCrossings) {
  TTestSheet sheet;
  TdxSpreadSheetCell* a1 = sheet.Cell(0, 0);
  a1->Style().SetWordWrap(true);
  sheet.Rows.CreateItem(3)->Style().SetAlignVert(TdxSpreadSheetDataAlignVert::ssavTop);
  sheet.Columns.CreateItem(0)->Style().Font().SetStyle({TFontStyle::fsBold});
  EXPECT_TRUE(a1->StyleHandle()->Font()->Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(a1->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csWordWrap))
      << "its own attributes stay";
  TdxSpreadSheetCell* crossing = sheet.Rows.GetItem(3)->GetCell(0);
  ASSERT_NE(crossing, nullptr) << "a styled row's crossing gets a cell";
  EXPECT_TRUE(crossing->StyleHandle()->Font()->Style.Contains(TFontStyle::fsBold));
  EXPECT_EQ(crossing->StyleHandle()->AlignVert(), TdxSpreadSheetDataAlignVert::ssavTop);
}

TEST(TdxSpreadSheetTableItems, BestFitMeasuresCellsAndNeverGoesBelowTheDefault) {
  TTestSheet sheet;
  TdxSpreadSheetTableRow* row = sheet.Rows.CreateItem(0);
  row->CreateCell(0)->SetAsString(u"ab");
  EXPECT_EQ(row->CalculateBestFit(), 20);
  row->CreateCell(1)->SetAsString(u"abcdefg");
  EXPECT_TRUE(row->BestFitIsDirty());
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(row->Size(), 70);
  EXPECT_FALSE(row->CustomSize());
  EXPECT_FALSE(row->BestFitIsDirty());
}

TEST(TdxSpreadSheetTableItems, EveryRowChangedAfterAFitIsFittedByTheNextCheck) {
  TTestSheet sheet;
  TdxSpreadSheetTableRow* first = sheet.Rows.CreateItem(0);
  TdxSpreadSheetTableRow* later = sheet.Rows.CreateItem(5000);
  first->CreateCell(0)->SetAsString(u"abcdefg");
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(first->Size(), 70);
  const int32_t untouched = later->Size();
  sheet.Rows.CheckBestFit();  // nothing waits: nothing changes
  EXPECT_EQ(first->Size(), 70);
  EXPECT_EQ(later->Size(), untouched);
  later->CreateCell(3)->SetAsString(u"abcdefg");
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(later->Size(), 70);
  first->GetCell(0)->SetAsString(u"ab");
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(first->Size(), 20);
}

// The check visits only the rows noted as waiting, by index: rows that moved while they waited,
// a cell moved into another row and more rows than the note keeps are all fitted all the same.
TEST(TdxSpreadSheetTableItems, RowsThatWaitForTheirFitAreFittedWhereverTheyWent) {
  TTestSheet sheet;
  sheet.Rows.CreateCell(10, 0)->SetAsString(u"abcdefg");
  sheet.Rows.CreateItem(20)->CreateCell(0)->SetAsString(u"abcdef");
  sheet.Rows.ShiftIndexes(5, 3);
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(sheet.Rows.GetItemSize(13), 70);
  EXPECT_EQ(sheet.Rows.GetItemSize(23), 60);
  EXPECT_EQ(sheet.Rows.GetItemSize(10), 20);

  TdxSpreadSheetCell* moved = sheet.Rows.CreateCell(40, 1);
  moved->SetAsString(u"abcdefgh");
  sheet.Rows.MoveCell(moved, 50, 1);
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(sheet.Rows.GetItemSize(50), 80);

  for (int32_t row = 100; row < 5100; ++row) sheet.Rows.CreateCell(row, 0)->SetAsString(u"abcdefghi");
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(sheet.Rows.GetItemSize(100), 90);
  EXPECT_EQ(sheet.Rows.GetItemSize(5099), 90);
  // A cell of a lone row edited after all that is fitted by the next check, alone.
  sheet.Rows.GetItem(3000)->GetCell(0)->SetAsString(u"ab");
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(sheet.Rows.GetItemSize(3000), 20);
  EXPECT_EQ(sheet.Rows.GetItemSize(3001), 90);
}

TEST(TdxSpreadSheetTableItems, ForEachCellVisitsTheAreaInBothDirections) {
  TTestSheet sheet;
  for (int32_t r : {0, 2, 4})
    for (int32_t c : {0, 3, 6}) sheet.Cell(r, c);
  std::vector<std::pair<int32_t, int32_t>> seen;
  auto collect = [&](TdxSpreadSheetCell* ACell) {
    seen.emplace_back(ACell->RowIndex(), ACell->ColumnIndex());
  };
  sheet.Rows.ForEachCell(TRect{1, 1, 6, 4}, collect);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{2, 3}, {2, 6}, {4, 3}, {4, 6}}));
  seen.clear();
  sheet.Rows.ForEachCell(TRect{0, 0, 0, 4}, collect, false);
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{4, 0}, {2, 0}, {0, 0}}));
}

TEST(TdxSpreadSheetTableItems, ItemTextsAndColumnNames) {
  TTestSheet sheet;
  EXPECT_EQ(sheet.Rows.GetItemText(0), u"1");
  EXPECT_EQ(sheet.Columns.GetItemText(27), u"AB");
  sheet.R1C1 = true;
  EXPECT_EQ(sheet.Columns.GetItemText(27), u"28");
  EXPECT_EQ(sheet.Columns.CreateItem(String(u"xfd"))->Index(), 16383);
  EXPECT_THROW(sheet.Columns.CreateItem(String(u"XFE")), EdxSpreadSheetError);
}

TEST(TdxSpreadSheetTableItems, ShiftingIndexesMovesEverythingInOnePass) {
  TTestSheet sheet;
  for (int32_t r = 0; r < 200000; r += 2) sheet.Rows.CreateItem(r);
  sheet.Cell(10, 3)->SetAsFloat(1);
  sheet.Cell(10, 16383)->SetAsFloat(2);
  sheet.Rows.ShiftIndexes(5, 1);  // a row inserted at 5: quick even on a long list
  EXPECT_EQ(sheet.Rows.GetItem(11)->GetCell(3)->AsFloat(), 1.0);
  EXPECT_EQ(sheet.Rows.GetItem(4)->Index(), 4);
  EXPECT_EQ(sheet.Rows.GetItem(10), nullptr);

  sheet.Columns.ShiftIndexes(3, 2);
  TdxSpreadSheetTableRow* row = sheet.Rows.GetItem(11);
  EXPECT_EQ(row->GetCell(5)->AsFloat(), 1.0);
  EXPECT_EQ(row->GetCell(16383), nullptr) << "a cell pushed off the grid is freed";
  EXPECT_EQ(sheet.Columns.GetItem(5)->GetCell(11), row->GetCell(5));

  sheet.Cell(11, 3);
  EXPECT_THROW(sheet.Columns.ShiftIndexes(5, -2), platform::InvalidOperationException) << "column 3 is taken";
  EXPECT_EQ(row->GetCell(5)->AsFloat(), 1.0) << "a refused shift changes nothing";
  sheet.Columns.ShiftIndexes(5, -1);
  EXPECT_EQ(row->GetCell(4)->AsFloat(), 1.0);
  EXPECT_EQ(sheet.Columns.GetItem(4)->GetCell(11), row->GetCell(4));
}

TEST(TdxSpreadSheetTableItems, ARowOfOneCellHasNoItemUntilSomebodyAsksForIt) {
  TTestSheet sheet;
  TdxSpreadSheetCell* lone = sheet.Rows.CreateCell(7, 2);
  lone->SetAsFloat(1);
  EXPECT_EQ(sheet.Rows.Count(), 1);
  EXPECT_TRUE(sheet.Rows.HasItem(7));
  EXPECT_FALSE(sheet.Rows.HasRowItem(7));
  EXPECT_EQ(sheet.Rows.CreateCell(7, 2), lone);
  EXPECT_EQ(sheet.Rows.FindCell(7, 2), lone);
  EXPECT_EQ(sheet.Rows.FindCell(7, 3), nullptr);
  EXPECT_EQ(sheet.Rows.LastCellAt(0), lone);
  EXPECT_EQ(sheet.Rows.GetItemSize(7), 20);
  EXPECT_EQ(sheet.Rows.GetDistance(0, 9), 200);
  EXPECT_EQ(sheet.Columns.GetItem(2)->GetCell(7), lone);

  // Shifts of rows, and of columns after the cell's, move it without an item.
  sheet.Rows.ShiftIndexes(3, 2);
  sheet.Columns.ShiftIndexes(5, 1);
  EXPECT_EQ(lone->RowIndex(), 9);
  EXPECT_EQ(sheet.Rows.FindCell(9, 2), lone);
  EXPECT_EQ(sheet.Rows.FindCell(7, 2), nullptr);
  EXPECT_FALSE(sheet.Rows.HasRowItem(9));
  // A column shift that moves the cell moves it alone: its row stays without an item.
  sheet.Columns.ShiftIndexes(0, 1);
  EXPECT_EQ(lone->ColumnIndex(), 3);
  EXPECT_EQ(sheet.Rows.FindCell(9, 3), lone);
  EXPECT_FALSE(sheet.Rows.HasRowItem(9));

  // Asked for, the row's item holds the cell and stays.
  TdxSpreadSheetTableRow* row = sheet.Rows.GetItem(9);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(sheet.Rows.HasRowItem(9));
  EXPECT_EQ(row->GetCell(3), lone);
  EXPECT_EQ(lone->Row(), row);
  EXPECT_EQ(lone->AsFloat(), 1.0);
  sheet.Rows.ShiftIndexes(0, 1);
  EXPECT_EQ(row->Index(), 10);
  EXPECT_EQ(lone->RowIndex(), 10) << "an item's cells take its new index";

  // A second cell in a row makes its item; the walks over a lone row's cell make none.
  TdxSpreadSheetCell* first = sheet.Rows.CreateCell(20, 0);
  EXPECT_FALSE(sheet.Rows.HasRowItem(20));
  sheet.Rows.CreateCell(20, 5);
  EXPECT_TRUE(sheet.Rows.HasRowItem(20));
  EXPECT_EQ(sheet.Rows.GetItem(20)->GetCell(0), first);
  TdxSpreadSheetCell* other = sheet.Rows.CreateCell(30, 1);
  int32_t visited = 0;
  sheet.Rows.ForEachCell(TRect{0, 25, 5, 35}, [&](TdxSpreadSheetCell* ACell) {
    EXPECT_EQ(ACell, other);
    ++visited;
  });
  EXPECT_EQ(visited, 1);
  EXPECT_FALSE(sheet.Rows.HasRowItem(30));

  // A tall text gives the lone row an item of the fitted height; a short one leaves it without.
  other->SetAsString(u"ab");
  sheet.Rows.CheckBestFit();
  EXPECT_FALSE(sheet.Rows.HasRowItem(30));
  other->SetAsString(u"abcdefg");
  sheet.Rows.CheckBestFit();
  EXPECT_EQ(sheet.Rows.GetItemSize(30), 70);

  // The lone cell's row goes with it.
  TdxSpreadSheetCell* last = sheet.Rows.CreateCell(40, 4);
  sheet.Rows.DeleteCell(last);
  EXPECT_FALSE(sheet.Rows.HasItem(40));
  EXPECT_EQ(sheet.Rows.FindCell(40, 4), nullptr);
}
