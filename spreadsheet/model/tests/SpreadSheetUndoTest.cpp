// Undo through the workbook's own operations: nothing here builds a command by hand, so a model
// that records nothing fails.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/OutlineText.h"

namespace {

// Gives each test a new workbook with history on and fixed number settings, so that typed amounts
// parse alike on every machine. The helpers look a cell up anew on each call, because undo and
// redo may remove a cell and make another, which leaves older pointers stale.
class TdxUndoFixture : public ::testing::Test {
 protected:
  TdxUndoFixture() {
    TdxSpreadSheetControlFormatSettings& settings = SpreadSheet.FormatSettings();
    settings.Data.DecimalSeparator = u'.';
    settings.Data.ThousandSeparator = u',';
    settings.Data.CurrencyString = u"$";
    settings.CurrencyFormat = u"$";
    SpreadSheet.OptionsBehavior().SetHistory(true);
  }
  TdxSpreadSheetCell* Cell(int32_t ARow, int32_t AColumn) { return Sheet.GetCell(ARow, AColumn); }
  TColor Fill(int32_t ARow, int32_t AColumn) {
    // A missing cell counts as unfilled, so tests can ask for the fill without knowing whether
    // undo left an empty cell or none.
    TdxSpreadSheetCell* cell = Cell(ARow, AColumn);
    return cell != nullptr ? cell->StyleHandle()->Brush()->BackgroundColor : clDefault;
  }
  String FormatCode(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Cell(ARow, AColumn);
    // No cell reads as the general format, for the same reason as in Fill.
    return cell != nullptr ? cell->StyleHandle()->DataFormat()->FormatCode() : u"GENERAL";
  }

  // Must stay ahead of the two references below: members are initialised in the order of
  // declaration, and both are taken from the workbook.
  TdxSpreadSheet SpreadSheet;
  TdxSpreadSheetTableView& Sheet = *SpreadSheet.ActiveSheetAsTable();
  TdxSpreadSheetHistory& History = SpreadSheet.History();
};

}  // namespace

TEST_F(TdxUndoFixture, TypedCurrencyOverANumberUndoesToTheNumberInItsOldFormat) {
  TdxSpreadSheetCell* cell = Sheet.CreateCell(0, 0);
  cell->SetAsFloat(10);
  cell->Style().DataFormat().SetFormatCode(u"0.00");
  cell->ReleaseStyleObject();
  // Drops the steps of the preparation, so the count below belongs to the typed text alone.
  History.Clear();

  // Typing replaces the value, turns its type into currency and gives the cell another number
  // format, all of which one undo has to take back.
  cell->SetText(u"$1,234.50");
  ASSERT_EQ(Cell(0, 0)->DataType(), TdxSpreadSheetCellDataType::cdtCurrency);
  EXPECT_EQ(Cell(0, 0)->StyleHandle()->DataFormat()->FormatCodeID(), 7);
  ASSERT_EQ(History.UndoActionCount(), 1) << "the value and its format are one step";

  History.Undo();
  // The cell is fetched again here, as the pointer from before the undo need not be the cell that
  // is there now.
  ASSERT_NE(Cell(0, 0), nullptr);
  EXPECT_EQ(Cell(0, 0)->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
  EXPECT_EQ(Cell(0, 0)->AsFloat(), 10);
  EXPECT_EQ(FormatCode(0, 0), u"0.00");

  History.Redo();
  EXPECT_EQ(Cell(0, 0)->DataType(), TdxSpreadSheetCellDataType::cdtCurrency);
  EXPECT_EQ(Cell(0, 0)->AsCurrency(), 1234.5);
  EXPECT_EQ(Cell(0, 0)->StyleHandle()->DataFormat()->FormatCodeID(), 7);
}

TEST_F(TdxUndoFixture, UndoOfClearingCellsWithTheirFormatsBringsTheFillBack) {
  const TColor fills[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int32_t column = 0; column < 3; ++column) {
    TdxSpreadSheetCell* cell = Sheet.CreateCell(1, column);
    cell->SetAsFloat(column + 1);
    cell->Style().Brush().SetBackgroundColor(fills[column]);
  }
  History.Clear();

  // Columns 0 to 2 of row 1, that is A2:C2, cleared with both flags set.
  Sheet.ClearCells(TRect{0, 1, 2, 1}, true, true);
  for (int32_t column = 0; column < 3; ++column) EXPECT_EQ(Fill(1, column), clDefault);
  ASSERT_EQ(History.UndoActionCount(), 1);

  // Values and fills differ by column, so a restore that mixed up the cells would show.
  History.Undo();
  for (int32_t column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    ASSERT_NE(Cell(1, column), nullptr);
    EXPECT_EQ(Cell(1, column)->AsFloat(), column + 1);
    EXPECT_EQ(Fill(1, column), fills[column]);
  }
  History.Redo();
  for (int32_t column = 0; column < 3; ++column) {
    // Redo may leave an empty cell or none; both are right as long as the fill is gone.
    EXPECT_TRUE(Cell(1, column) == nullptr || Cell(1, column)->IsEmpty());
    EXPECT_EQ(Fill(1, column), clDefault);
  }
}

TEST_F(TdxUndoFixture, UndoOfAColumnShiftAtTheLastColumnRestoresExactlyWhatWasThere) {
  constexpr int32_t kLast = dxSpreadSheetMaxColumnIndex;
  // An unrelated step ahead of the shift, to show that a single undo does not reach past it.
  Sheet.CreateCell(0, 0)->SetAsFloat(1);  // the step before the shift
  TdxSpreadSheetCell* edge = Sheet.CreateCell(0, kLast);
  edge->SetAsString(u"edge");
  edge->Style().Brush().SetBackgroundColor(0x00FFFF);
  Sheet.CreateCell(0, kLast - 1)->SetAsString(u"moves");
  // Gives the last column an item with a size of its own, so the shift has to push off and restore
  // a column item as well as a cell.
  Sheet.Columns().CreateItem(kLast)->SetSize(80);
  const int32_t steps = History.UndoActionCount();

  // Everything from the last column but one moves right by one: "moves" takes the last place and
  // "edge" has nowhere to go.
  Sheet.Columns().ShiftIndexes(kLast - 1, 1);
  EXPECT_EQ(Cell(0, kLast)->AsString(), u"moves");
  EXPECT_EQ(Cell(0, kLast - 1), nullptr);
  ASSERT_EQ(History.UndoActionCount(), steps + 1) << "what the shift pushed off belongs to the shift";

  History.Undo();
  ASSERT_NE(Cell(0, kLast), nullptr);
  EXPECT_EQ(Cell(0, kLast)->AsString(), u"edge");
  EXPECT_EQ(Fill(0, kLast), static_cast<TColor>(0x00FFFF));
  EXPECT_EQ(Cell(0, kLast - 1)->AsString(), u"moves");
  EXPECT_EQ(Sheet.Columns().GetItemSize(kLast), 80);
  EXPECT_EQ(Cell(0, 0)->AsFloat(), 1) << "the step before stays as it was";

  History.Redo();
  EXPECT_EQ(Cell(0, kLast)->AsString(), u"moves");
  EXPECT_EQ(Fill(0, kLast), clDefault);
  EXPECT_EQ(Cell(0, kLast - 1), nullptr);
  // The item pushed off again had the size 80; nothing with a size moved into its place, so the
  // default applies.
  EXPECT_EQ(Sheet.Columns().GetItemSize(kLast), Sheet.Columns().DefaultSize());
}

TEST_F(TdxUndoFixture, RowAndColumnSizesVisibilityAndStylesUndo) {
  TdxSpreadSheetTableRows& rows = Sheet.Rows();
  const int32_t height = rows.DefaultSize();
  rows.CreateItem(4)->SetSize(50);
  rows.CreateItem(5)->SetVisible(false);
  TdxSpreadSheetTableItem* column = Sheet.Columns().CreateItem(1);
  Sheet.CreateCell(2, 1)->SetAsFloat(3);
  column->Style().Brush().SetBackgroundColor(0x123456);  // reaches the column's cell too
  EXPECT_EQ(Fill(2, 1), static_cast<TColor>(0x123456));
  // Creating the row and column items adds no steps of its own; only the changes made to them
  // count.
  ASSERT_EQ(History.UndoActionCount(), 4) << "size, visibility, value, column style";

  // Takes back the column style and then the value. The cell came with the value, so it may be
  // gone altogether.
  History.Undo(2);
  EXPECT_EQ(Sheet.Columns().GetItem(1)->StyleHandle()->Brush()->BackgroundColor, clDefault);
  EXPECT_TRUE(Cell(2, 1) == nullptr || Fill(2, 1) == clDefault);
  History.Undo(2);
  EXPECT_EQ(rows.GetItemSize(4), height);
  EXPECT_TRUE(rows.IsItemVisible(5));
  History.Redo(4);
  EXPECT_EQ(rows.GetItemSize(4), 50);
  EXPECT_FALSE(rows.IsItemVisible(5));
  EXPECT_EQ(Fill(2, 1), static_cast<TColor>(0x123456));
}

TEST_F(TdxUndoFixture, OutlineGroupChangesUndoAsOneStepEach) {
  TdxSpreadSheetTableItemGroups& groups = Sheet.Rows().Groups();
  groups.Add(3, 4);
  // 3-4 and 5-6 have no gap between them and join to 3-6.
  groups.Add(5, 6);  // touches the first: the two become one group
  // Wraps the existing group, which becomes a child: 2-10 around 3-6.
  groups.Add(2, 10);
  // Cuts 7 out of 2-10, leaving 2-6 and 8-10; the inner 3-6 ends before the cut and stays whole
  // under 2-6.
  groups.Delete(7, 7);
  EXPECT_EQ(GroupsText(groups.Root()), u"(2-6(3-6))(8-10)");
  ASSERT_EQ(History.UndoActionCount(), 4);
  History.Undo();
  EXPECT_EQ(GroupsText(groups.Root()), u"(2-10(3-6))");
  History.Undo();
  EXPECT_EQ(GroupsText(groups.Root()), u"(3-6)");
  History.Undo(2);
  EXPECT_EQ(GroupsText(groups.Root()), u"");
  History.Redo(4);
  EXPECT_EQ(GroupsText(groups.Root()), u"(2-6(3-6))(8-10)");
}

TEST_F(TdxUndoFixture, ARefusedOutlineAddLeavesTheGroupsAsTheyWere) {
  TdxSpreadSheetTableItemGroups& groups = Sheet.Columns().Groups();
  // Builds 0-20, 1-19 and so on down to 6-14, each inside the one before.
  for (int32_t level = 0; level < 7; ++level) groups.Add(level, 20 - level);  // seven nested levels
  const String before = GroupsText(groups.Root());
  const int32_t steps = History.UndoActionCount();
  // The first pieces fit under the outer levels; the one inside the seventh would be an eighth.
  EXPECT_THROW_MESSAGE(groups.Add(0, 30), EdxSpreadSheetError,
                       platform::GetResourceString(sdxErrorMaxOutlineLevel));
  // Part of the range can be added before the limit is met, so the refusal has to take those
  // pieces back too.
  EXPECT_EQ(GroupsText(groups.Root()), before);
  EXPECT_EQ(History.UndoActionCount(), steps) << "a refused change leaves no step";
  // 8-9 lies inside the innermost group 6-14, so here the whole range would be the eighth level.
  EXPECT_THROW(groups.Add(8, 9), EdxSpreadSheetError);
  EXPECT_EQ(GroupsText(groups.Root()), before);
}

TEST_F(TdxUndoFixture, ADefaultSizeChangeMovesEveryLaterPosition) {
  TdxSpreadSheetTableRows& rows = Sheet.Rows();
  const int32_t height = rows.DefaultSize();
  EXPECT_EQ(rows.GetPosition(10), 10 * height);  // fills the position cache
  // A cached position would now be out of date. With a height of 20, row 10 stood at 200 and must
  // move to 250; the undo has to renew the cache in the same way.
  rows.SetDefaultSize(height + 5);
  EXPECT_EQ(rows.GetPosition(10), 10 * (height + 5));
  History.Undo();
  EXPECT_EQ(rows.DefaultSize(), height);
  EXPECT_EQ(rows.GetPosition(10), 10 * height);
}

TEST_F(TdxUndoFixture, TypingNeverRaisesOverAValue) {
  TdxSpreadSheetCell* cell = Sheet.CreateCell(0, 0);
  struct Case {
    const char16_t* Text;
    TdxSpreadSheetCellDataType Type;
  };
  // The same cell takes each text in turn, so every one but the first replaces a value. The first
  // two amounts end as floats despite the currency sign; 12.5 stays a currency.
  for (Case c : {Case{u"$1e16", TdxSpreadSheetCellDataType::cdtFloat},
                 Case{u"$-1e300", TdxSpreadSheetCellDataType::cdtFloat},
                 Case{u"$12.5", TdxSpreadSheetCellDataType::cdtCurrency}}) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    EXPECT_NO_THROW(cell->SetText(c.Text));
    EXPECT_EQ(cell->DataType(), c.Type);
  }
  EXPECT_EQ(cell->AsFloat(), 12.5);
  // 1e999 is beyond the range of a double. Text or a float will both do here, as long as typing it
  // raises nothing.
  EXPECT_NO_THROW(cell->SetText(u"1e999"));
  EXPECT_TRUE(cell->DataType() == TdxSpreadSheetCellDataType::cdtString ||
              cell->DataType() == TdxSpreadSheetCellDataType::cdtFloat);
}

TEST_F(TdxUndoFixture, ErrorCodesOfOtherKindsStayInTheEnumeration) {
  TdxSpreadSheetCell* cell = Sheet.CreateCell(0, 0);
  // A fraction, numbers beyond the codes, a negative one and one too large for int32_t: each has
  // to come out as a code no higher than ecNA.
  for (double value : {3.7, 200.0, -1.0, 255.0, 4e9}) {
    SCOPED_TRACE(value);
    cell->SetAsFloat(value);
    EXPECT_LE(static_cast<int32_t>(cell->AsError()),
              static_cast<int32_t>(TdxSpreadSheetFormulaErrorCode::ecNA));
  }
  cell->SetAsFloat(3.7);
  EXPECT_EQ(cell->AsError(), TdxSpreadSheetFormulaErrorCode::ecValue);
}

TEST_F(TdxUndoFixture, MovingAColumnWithItsCellsIsOneStep) {
  Sheet.CreateCell(0, 1)->SetAsFloat(1);
  Sheet.CreateCell(3, 1)->SetAsString(u"b4");
  TdxSpreadSheetTableColumn* column = Sheet.Columns().CreateItem(1);
  column->SetSize(70);
  const int32_t steps = History.UndoActionCount();

  // The argument is a distance: column 1 moves by 3 to column 4, taking its cells in rows 0 and 3
  // and its width along.
  column->ShiftIndex(3);
  EXPECT_EQ(Cell(3, 4)->AsString(), u"b4");
  EXPECT_EQ(Sheet.Columns().GetItemSize(4), 70);
  ASSERT_EQ(History.UndoActionCount(), steps + 1);

  History.Undo();
  EXPECT_EQ(Cell(0, 1)->AsFloat(), 1);
  EXPECT_EQ(Cell(3, 1)->AsString(), u"b4");
  EXPECT_EQ(Cell(3, 4), nullptr);
  EXPECT_EQ(Sheet.Columns().GetItemSize(1), 70);
  // Undo must not leave an empty item behind at the place the column had moved to.
  EXPECT_EQ(Sheet.Columns().GetItem(4), nullptr);
  History.Redo();
  EXPECT_EQ(Cell(0, 4)->AsFloat(), 1);
  EXPECT_EQ(Sheet.Columns().GetItemSize(4), 70);
}

TEST_F(TdxUndoFixture, SettingsThatChangeNothingLeaveNoStep) {
  TdxSpreadSheetTableItem* row = Sheet.Rows().CreateItem(2);
  row->SetSize(30);
  const int32_t steps = History.UndoActionCount();
  // The row is visible and 30 high already, so these calls have nothing to record.
  row->SetVisible(true);
  row->SetSize(30);
  Sheet.Rows().SetDefaultSize(Sheet.Rows().DefaultSize());
  // The indent is 0 to begin with; the one step comes from creating the cell.
  Sheet.CreateCell(0, 0)->Style().SetAlignHorzIndent(0);
  EXPECT_EQ(History.UndoActionCount(), steps + 1) << "only the cell that was created";
}

TEST_F(TdxUndoFixture, ABorderThatTheNeighbourTakesOverIsOneStep) {
  // The neighbour has to exist beforehand, or there would be no cell to take the border over.
  Sheet.CreateCell(0, 0);
  TdxSpreadSheetCell* cell = Sheet.CreateCell(0, 1);
  const int32_t steps = History.UndoActionCount();
  // The left edge of B1 is also the right edge of A1, so setting one side changes two cells, and
  // both belong to the same step.
  cell->Style().GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  auto rightOfA1 = [&] {
    return Cell(0, 0)->StyleHandle()->Borders()->BorderStyle[static_cast<size_t>(TcxBorder::bRight)];
  };
  EXPECT_EQ(rightOfA1(), TdxSpreadSheetCellBorderStyle::sscbsThick);
  ASSERT_EQ(History.UndoActionCount(), steps + 1);
  History.Undo();
  EXPECT_EQ(rightOfA1(), TdxSpreadSheetCellBorderStyle::sscbsDefault);
  EXPECT_EQ(Cell(0, 1)->StyleHandle()->Borders()->BorderStyle[static_cast<size_t>(TcxBorder::bLeft)],
            TdxSpreadSheetCellBorderStyle::sscbsDefault);
  History.Redo();
  EXPECT_EQ(rightOfA1(), TdxSpreadSheetCellBorderStyle::sscbsThick);
}

// A program that fills cells inside one update bracket of the workbook makes one step of it:
// the values, the styles and the cells and rows that were made come back and go away together,
// and redo puts every one of them back.
TEST_F(TdxUndoFixture, CellsSetInsideOneUpdateBracketAreOneStep) {
  Sheet.CreateCell(0, 0)->SetAsFloat(1);
  const int32_t steps = History.UndoActionCount();
  SpreadSheet.BeginUpdate();
  // Row 0 exists already; the other rows and all the cells of column 1 are made inside the
  // bracket.
  for (int32_t row = 0; row < 40; ++row) Sheet.CreateCell(row, 1)->SetAsFloat(row + 0.5);
  Sheet.CreateCell(3, 2)->SetAsString(u"text");
  Sheet.GetCell(3, 2)->Style().Brush().SetBackgroundColor(0x00FF00);
  Sheet.GetCell(0, 0)->SetAsFloat(2);
  SpreadSheet.EndUpdate();
  ASSERT_EQ(History.UndoActionCount(), steps + 1);

  History.Undo();
  EXPECT_EQ(Sheet.GetCell(0, 0)->AsFloat(), 1);
  // Starts at 1 because row 0 still holds the cell set before the bracket.
  for (int32_t row = 1; row < 40; ++row) EXPECT_EQ(Sheet.Rows().GetItem(row), nullptr) << row;
  EXPECT_EQ(Sheet.GetCell(0, 1), nullptr);
  EXPECT_EQ(Sheet.GetCell(3, 2), nullptr);

  History.Redo();
  for (int32_t row = 0; row < 40; ++row) {
    ASSERT_NE(Sheet.GetCell(row, 1), nullptr) << row;
    EXPECT_EQ(Sheet.GetCell(row, 1)->AsFloat(), row + 0.5);
  }
  EXPECT_EQ(Sheet.GetCell(3, 2)->AsString(), u"text");
  EXPECT_EQ(Fill(3, 2), static_cast<TColor>(0x00FF00));
  EXPECT_EQ(Sheet.GetCell(0, 0)->AsFloat(), 2);

  // Outside the bracket each edit is a step of its own again.
  Sheet.GetCell(5, 1)->SetAsFloat(7);
  Sheet.GetCell(6, 1)->SetAsFloat(8);
  // The redone bracket counts as one step and the two edits add one each, which makes three.
  EXPECT_EQ(History.UndoActionCount(), steps + 3);
}

// A column of one number a row keeps its rows without items through the update bracket, a clear
// and the undo and redo of both.
TEST_F(TdxUndoFixture, AColumnOfLoneCellsUndoesWithoutMakingRowItems) {
  // With AFilled false an empty cell passes as well as none. With true, the value must be there
  // and the row must still have no item, even after the cell was read.
  auto expectColumn = [&](bool AFilled) {
    for (int32_t row = 0; row < 100; ++row) {
      SCOPED_TRACE(row);
      TdxSpreadSheetCell* cell = Cell(row, 2);
      if (!AFilled) {
        EXPECT_TRUE(cell == nullptr || cell->IsEmpty());
        continue;
      }
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->AsFloat(), row * 0.5);
      EXPECT_FALSE(Sheet.Rows().HasRowItem(row));
    }
  };
  SpreadSheet.BeginUpdate();
  // Halves are exact in binary, so the values can be compared for equality later.
  for (int32_t row = 0; row < 100; ++row) Sheet.CreateCell(row, 2)->SetAsFloat(row * 0.5);
  SpreadSheet.EndUpdate();
  ASSERT_EQ(History.UndoActionCount(), 1);
  expectColumn(true);
  // The used area is found although no row has an item: rows 0 to 99, column 2.
  EXPECT_EQ(Sheet.Dimensions().Bottom, 99);
  EXPECT_EQ(Sheet.Dimensions().Right, 2);

  Sheet.ClearCells(TRect{2, 0, 2, 99}, true, true);
  EXPECT_EQ(Sheet.Rows().Count(), 0) << "each lone cell's row goes with it";
  // The first undo takes back the clear, the second the filling.
  History.Undo();
  expectColumn(true);
  History.Undo();
  expectColumn(false);
  // One redo replays the filling only; the clear stays in the redo list.
  History.Redo();
  expectColumn(true);
}
