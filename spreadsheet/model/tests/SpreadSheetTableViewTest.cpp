/*
 * Exercises one worksheet through its public calls: typed text, clearing and packing, protection,
 * array formulas, frozen panes, paste checks and style fallback. Nearly all tests share a fixture
 * that owns a new workbook and acts on its active sheet; the rest build a workbook of their own to
 * work with several sheets. Areas are TRect values in the order left, top, right, bottom with both
 * ends included, while cell calls take the row first and then the column. Several undo tests fill
 * their cells before they switch the history on, so that the undo count covers just the operation
 * being checked.
 */
#include <gtest/gtest.h>

#include "platform/core/Localizer.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"

namespace {

// GoogleTest builds a new fixture object for each test, so options, selection, protection and
// history set by one test do not carry over to the next.
class TdxWorksheetFixture : public ::testing::Test {
 protected:
  TdxSpreadSheet SpreadSheet;
  // Bound once, from the workbook declared above it. Members are initialised in declaration order,
  // so SpreadSheet has to stay first. The reference does not follow a later change of the active
  // sheet.
  TdxSpreadSheetTableView& Sheet = *SpreadSheet.ActiveSheetAsTable();
};

}  // namespace

TEST_F(TdxWorksheetFixture, FrozenPanesAreClampedAndSignalOnlyRealChanges) {
  struct Case {
    int32_t Given;
    int32_t Row;
    int32_t Column;
  };
  // 2000000 lies past both ends and comes back as the last index, 1048575 for rows and 16383 for
  // columns. -5 becomes -1, the value that means nothing is frozen. 7 is in range and is kept as
  // it is.
  for (Case c : {Case{2000000, 1048575, 16383}, Case{-5, -1, -1}, Case{7, 7, 7}}) {
    SCOPED_TRACE(c.Given);
    Sheet.SetFrozenRow(c.Given);
    Sheet.SetFrozenColumn(c.Given);
    EXPECT_EQ(Sheet.FrozenRow(), c.Row);
    EXPECT_EQ(Sheet.FrozenColumn(), c.Column);
  }
  // The loop ended with both panes at 7, so setting row 7 again is no change and must leave the
  // flag that was just cleared alone. Freezing at 3 and 2 is a real change and raises it.
  SpreadSheet.SetModified(false);
  Sheet.SetFrozenRow(7);
  EXPECT_FALSE(SpreadSheet.Modified());
  Sheet.FreezePanes(3, 2);
  EXPECT_TRUE(SpreadSheet.Modified());
  Sheet.UnfreezePanes();
  EXPECT_EQ(Sheet.FrozenRow(), -1);
  EXPECT_EQ(Sheet.FrozenColumn(), -1);
}

TEST_F(TdxWorksheetFixture, CellValueOutsideTheGridIsAReferenceError) {
  // Starts out filled, so that the IsEmpty check below proves the failed call emptied it.
  platform::Variant value(int32_t{5});
  TdxSpreadSheetFormulaErrorCode code = TdxSpreadSheetFormulaErrorCode::ecNone;
  Sheet.GetCellValue(1048576, 0, value, code);
  EXPECT_EQ(code, TdxSpreadSheetFormulaErrorCode::ecRefErr);
  EXPECT_TRUE(value.IsEmpty());
  // Column -1 breaks the lower bound, as row 1048576, one past the last row, broke the upper one.
  Sheet.GetCellValue(0, -1, value, code);
  EXPECT_EQ(code, TdxSpreadSheetFormulaErrorCode::ecRefErr);

  Sheet.CreateCell(2, 3)->SetAsFloat(2.5);
  // code still holds the reference error of the call before, so ecNone here shows that a
  // successful read resets it.
  Sheet.GetCellValue(2, 3, value, code);
  EXPECT_EQ(code, TdxSpreadSheetFormulaErrorCode::ecNone);
  EXPECT_EQ(value, platform::Variant(2.5));
  // Off the grid a lookup returns null while a creation throws, so callers may probe with GetCell
  // but must expect an exception from CreateCell.
  EXPECT_EQ(Sheet.GetCell(1048576, 0), nullptr);
  EXPECT_THROW(Sheet.CreateCell(1048576, 0), EdxSpreadSheetError);
}

TEST_F(TdxWorksheetFixture, CreateCellReturnsTheExistingCell) {
  TdxSpreadSheetCell* cell = Sheet.CreateCell(4, 5);
  // Creating a cell that exists must hand back the same object, since pointers taken earlier would
  // otherwise go stale. The text form names the same place: column F is index 5 and row 5 is index
  // 4.
  EXPECT_EQ(Sheet.CreateCell(4, 5), cell);
  EXPECT_EQ(Sheet.GetCell(4, 5), cell);
  EXPECT_EQ(Sheet.CreateCell(u"F5"), cell);
  EXPECT_THROW(Sheet.CreateCell(u"not a cell"), EdxSpreadSheetError);
}

TEST_F(TdxWorksheetFixture, TypedTextBecomesAValueByTheFixedOrder) {
  TdxSpreadSheetCell* cell = Sheet.CreateCell(0, 0);
  // Error texts match in lower case too. The same cell is reused for every text here, so each step
  // also checks that the previous type is fully replaced.
  cell->SetText(u"#n/a");
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtError);
  EXPECT_EQ(cell->AsError(), TdxSpreadSheetFormulaErrorCode::ecNA);
  cell->SetText(u"12");
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
  EXPECT_EQ(cell->AsFloat(), 12.0);
  // A percent text is stored as a number, 50 / 100 = 0.5, and not as a string.
  cell->SetText(u"50%");
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
  EXPECT_EQ(cell->AsFloat(), 0.5);
  // Passing true lets a text become a formula, but the equals sign has to lead. In a=b it stands
  // in the middle, so the text stays a string.
  cell->SetText(u"a=b", true);
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtString);
  // Empty text makes the cell blank, which is a type apart from a string without characters.
  cell->SetText(u"");
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtBlank);
}

TEST_F(TdxWorksheetFixture, TypedFormulaKeepsItsText) {
  TdxSpreadSheetCell* cell = Sheet.CreateCell(0, 0);
  cell->SetText(u"=A2+1", true);
  ASSERT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFormula);
  EXPECT_EQ(cell->AsFormula()->AsText(), u"=A2+1");
  // The controller keeps count of live formulas. Overwriting the cell with 3 must also take its
  // formula out, or the count would stay at 1.
  EXPECT_EQ(SpreadSheet.FormulaController().Count(), 1);
  cell->SetText(u"3");
  EXPECT_EQ(SpreadSheet.FormulaController().Count(), 0);
}

TEST_F(TdxWorksheetFixture, TooLongFormulaLeavesTheCellAndTheHistoryAsTheyWere) {
  SpreadSheet.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetCell* cell = Sheet.CreateCell(0, 0);
  cell->SetAsFloat(5);
  // Taken after the write of 5, which may have recorded a step of its own; the comparison below
  // then concerns the refused text alone.
  const int32_t undoCount = SpreadSheet.History().UndoActionCount();
  // The leading equals sign counts towards the limit: one sign plus the maximum number of digits
  // is one character too many. The text further down has one digit less, meets the limit exactly
  // and is accepted.
  const String tooLong = u"=" + String(dxSpreadSheetMaxFormulaLength, u'1');
  EXPECT_THROW(cell->SetText(tooLong, true), EdxSpreadSheetFormulaIsTooLongError);
  // The refusal has to leave no half-made change, so the type, the value, the undo count and the
  // formula count are each checked after the throw.
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFloat);
  EXPECT_EQ(cell->AsFloat(), 5.0);
  EXPECT_EQ(SpreadSheet.History().UndoActionCount(), undoCount);
  EXPECT_EQ(SpreadSheet.FormulaController().Count(), 0);

  const String longest = u"=" + String(dxSpreadSheetMaxFormulaLength - 1, u'1');
  cell->SetText(longest, true);
  EXPECT_EQ(cell->DataType(), TdxSpreadSheetCellDataType::cdtFormula);
}

TEST_F(TdxWorksheetFixture, DimensionsFollowTheUsedCells) {
  // A sheet without used cells reports an all-zero rectangle, not an inverted or negative one.
  EXPECT_EQ(Sheet.Dimensions(), (TRect{0, 0, 0, 0}));
  Sheet.CreateCell(5, 2)->SetAsFloat(1);
  Sheet.CreateCell(3, 9)->SetAsFloat(1);
  // The two far edges come from different cells: right 9 from the cell at row 3, bottom 5 from the
  // cell at row 5. Left and top stay at 0 although no used cell touches them.
  EXPECT_EQ(Sheet.Dimensions(), (TRect{0, 0, 9, 5}));
  // Covers the whole grid. With the default options the emptied cells of default style are also
  // removed, which is what lets the used area fall back to zero.
  Sheet.ClearCells(TRect{0, 0, 16383, 1048575});
  EXPECT_EQ(Sheet.GetCell(5, 2), nullptr);  // packed away
  EXPECT_EQ(Sheet.Dimensions(), (TRect{0, 0, 0, 0}));
}

// Cells made one at a time outside any bracket widen the used area as they come; a removal in
// between shrinks it again, and the cells made after that widen what is left.
TEST_F(TdxWorksheetFixture, DimensionsFollowCellsMadeAndRemovedOneByOne) {
  // Each step builds on the cells left by the steps before it, so their order matters. Removing
  // (9, 0) brings the bottom from 9 back to 4, held by (4, 1), and removing (2, 7) brings the
  // right from 7 back to 1. Then (0, 3) widens the right to 3 and (12, 2) the bottom to 12.
  const struct {
    int32_t Row, Column;
    bool Remove;
    TRect Expected;
  } steps[] = {{4, 1, false, {0, 0, 1, 4}},  {2, 7, false, {0, 0, 7, 4}}, {9, 0, false, {0, 0, 7, 9}},
               {9, 0, true, {0, 0, 7, 4}},   {2, 7, true, {0, 0, 1, 4}},  {0, 3, false, {0, 0, 3, 4}},
               {12, 2, false, {0, 0, 3, 12}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << step.Row << ", " << step.Column << (step.Remove ? " removed" : ""));
    // Both branches address the same cell, but the rectangle wants the column first, so the pair
    // is swapped for the removal.
    if (step.Remove)
      Sheet.ClearCells(TRect{step.Column, step.Row, step.Column, step.Row});
    else
      Sheet.CreateCell(step.Row, step.Column)->SetAsFloat(1);
    EXPECT_EQ(Sheet.Dimensions(), step.Expected);
  }
}

// A change of a sheet-wide option that the shown texts depend on reaches every cell's text,
// although no cell was written.
TEST_F(TdxWorksheetFixture, ShownTextsFollowTheZeroValuesOption) {
  TdxSpreadSheetCell* zero = Sheet.CreateCell(0, 0);
  zero->SetAsFloat(0);
  TdxSpreadSheetCell* other = Sheet.CreateCell(1, 0);
  other->SetAsFloat(2);
  // Reading the text before the option changes is part of the check: a text remembered from this
  // read would show up below as a stale 0.
  EXPECT_EQ(zero->DisplayText(), u"0");
  Sheet.Options().SetZeroValues(TdxDefaultBoolean::bFalse);
  EXPECT_EQ(zero->DisplayText(), u"");
  // The option concerns zeros alone, so the 2 must still be shown.
  EXPECT_EQ(other->DisplayText(), u"2");
  Sheet.Options().SetZeroValues(TdxDefaultBoolean::bTrue);
  EXPECT_EQ(zero->DisplayText(), u"0");
}

TEST_F(TdxWorksheetFixture, ClearCellsWithoutOptionsDoesNothing) {
  Sheet.CreateCell(1, 1)->SetAsFloat(3);
  Sheet.CreateCell(1, 2);  // blank, default style: packable
  // With an empty option set the call must not even pack: this cell has to survive, although a
  // clear with the default options would drop a blank cell like it.
  Sheet.ClearCells(TRect{0, 0, 5, 5}, TdxSpreadSheetTableViewClearCellsOptions{});
  ASSERT_NE(Sheet.GetCell(1, 1), nullptr);
  EXPECT_EQ(Sheet.GetCell(1, 1)->AsFloat(), 3.0);
  EXPECT_NE(Sheet.GetCell(1, 2), nullptr);
}

TEST_F(TdxWorksheetFixture, PackKeepsStyledBlankCells) {
  TdxSpreadSheetCell* styled = Sheet.CreateCell(0, 0);
  // Unlocking gives the blank cell a setting that differs from the default style. Packing it away
  // would lose that setting, so Pack may drop just the plain blank cell beside it.
  styled->Style().SetLocked(false);
  Sheet.CreateCell(0, 1);
  Sheet.Pack();
  EXPECT_EQ(Sheet.GetCell(0, 0), styled);
  EXPECT_EQ(Sheet.GetCell(0, 1), nullptr);
}

TEST_F(TdxWorksheetFixture, ProtectedSheetClearsOnlyUnlockedCells) {
  TdxSpreadSheetCell* unlocked = Sheet.CreateCell(0, 0);
  unlocked->SetAsFloat(1);
  // Cells start out locked, so this one alone becomes editable once the sheet is protected; its
  // neighbour keeps the default.
  unlocked->Style().SetLocked(false);
  Sheet.CreateCell(0, 1)->SetAsFloat(2);
  Sheet.OptionsProtection().SetProtected(true);
  // The area covers columns 0 and 1 of row 0, one unlocked and one locked cell, and a mixture is
  // reported as grayed.
  EXPECT_EQ(Sheet.GetLockedStateOfCellsInArea(TRect{0, 0, 1, 0}), TcxCheckBoxState::cbsGrayed);
  // Over a mixed area the clear skips locked cells instead of failing. The unlocked cell loses its
  // value but is not packed away, because its style still differs from the default.
  Sheet.ClearCells(TRect{0, 0, 1, 0});
  ASSERT_NE(Sheet.GetCell(0, 0), nullptr);
  EXPECT_TRUE(Sheet.GetCell(0, 0)->IsEmpty());
  EXPECT_FALSE(Sheet.GetCell(0, 0)->Style().Locked());
  EXPECT_EQ(Sheet.GetCell(0, 1)->AsFloat(), 2.0);

  // Here the area holds nothing but the locked cell. The same rule is met in two forms: the Can
  // calls answer false, the Check call throws.
  EXPECT_FALSE(Sheet.CanClearCells(TRect{1, 0, 1, 0}));
  EXPECT_THROW(Sheet.CheckCanModifyArea(TdxSpreadSheetCellsModificationMode::cmmReplace, TRect{1, 0, 1, 0}),
               EdxSpreadSheetProtectionError);
  EXPECT_FALSE(Sheet.CanModifyDataInArea(TRect{1, 0, 1, 0}, TdxSpreadSheetCellsModificationMode::cmmReplace));
  EXPECT_TRUE(Sheet.CanModifyDataInArea(TRect{0, 0, 0, 0}, TdxSpreadSheetCellsModificationMode::cmmReplace));
}

TEST(TdxSpreadSheetTableView, NextVisibleViewSkipsHiddenSheets) {
  TdxSpreadSheet spreadSheet;
  // A new workbook already has one sheet, so three more make four, with indexes 0 to 3.
  for (int i = 0; i < 3; ++i) spreadSheet.AddSheet();
  spreadSheet.GetSheet(1)->SetVisible(false);
  spreadSheet.GetSheet(2)->SetVisible(false);
  auto* first = dynamic_cast<TdxSpreadSheetTableView*>(spreadSheet.GetSheet(0));
  auto* fourth = dynamic_cast<TdxSpreadSheetTableView*>(spreadSheet.GetSheet(3));
  // From sheet 0 the search passes the hidden 1 and 2 and lands on 3. From 3, true lets it wrap
  // round to 0, while false ends it there and gives back the starting sheet.
  EXPECT_EQ(first->GetNextVisibleView(true), fourth);
  EXPECT_EQ(fourth->GetNextVisibleView(true), first);
  EXPECT_EQ(fourth->GetNextVisibleView(false), fourth);
  spreadSheet.GetSheet(3)->SetVisible(false);
  // With every other sheet hidden the search comes back to where it began, so the caller gets the
  // sheet itself and not null.
  EXPECT_EQ(first->GetNextVisibleView(true), first);
}

TEST(TdxSpreadSheetTableView, SheetsHaveDistinctGUIDs) {
  TdxSpreadSheet spreadSheet;
  auto* second = dynamic_cast<TdxSpreadSheetTableView*>(spreadSheet.AddSheet());
  EXPECT_NE(spreadSheet.ActiveSheetAsTable()->GUID(), second->GUID());
  EXPECT_EQ(spreadSheet.GetSheetByGUID(second->GUID()), second);
  // An unknown identifier is an ordinary miss and yields null rather than an exception.
  EXPECT_EQ(spreadSheet.GetSheetByGUID(u"{nope}"), nullptr);
}

namespace {

// Registers an array formula over AArea anchored at its top-left cell.
void AddArrayFormula(TdxSpreadSheetTableView& ASheet, const TRect& AArea) {
  TdxSpreadSheetCell* anchor = ASheet.CreateCell(AArea.Top, AArea.Left);
  // The text goes in first, because the cell has a formula object to configure only once the text
  // has been taken as a formula.
  anchor->SetText(u"=1", true);
  TdxSpreadSheetFormula* formula = anchor->AsFormula();
  // A failed assertion returns from this helper alone, and the calling test goes on. ASSERT macros
  // also require the function to return void.
  ASSERT_NE(formula, nullptr);
  formula->SetIsArrayFormula(true);
  // Both ends of the area are included, hence the + 1: columns A to C are 0 to 2, giving a width
  // of 3, and a single row gives a height of 1.
  formula->SetArrayFormulaSize(TSize{AArea.Right - AArea.Left + 1, AArea.Bottom - AArea.Top + 1});
  ASheet.SpreadSheet()->FormulaController().AddArrayFormula(formula);
}

// Zero-based column indexes under their sheet letters, so that areas in the tests below read like
// cell addresses.
constexpr int32_t A = 0, B = 1, C = 2, D = 3;

// Spans all rows, 0 to 1048575, which is how the model is told that entire columns are meant.
TRect Columns(int32_t AFirst, int32_t ALast) { return TRect{AFirst, 0, ALast, 1048575}; }

}  // namespace

TEST_F(TdxWorksheetFixture, DeletingColumnsThroughAnArrayFormulaIsRefused) {
  AddArrayFormula(Sheet, TRect{A, 0, C, 0});
  // The array covers A1:C1. Deleting B to C would cut off two of its three columns, whereas A to D
  // takes it away whole.
  EXPECT_FALSE(
      Sheet.CanModifyDataInArrayFormulaArea(Columns(B, C), TdxSpreadSheetCellsModificationMode::cmmDelete));
  EXPECT_TRUE(
      Sheet.CanModifyDataInArrayFormulaArea(Columns(A, D), TdxSpreadSheetCellsModificationMode::cmmDelete));
  // Unlike locked cells, which a clear skips, a part of an array makes the whole call fail.
  EXPECT_THROW(Sheet.ClearCells(TRect{B, 0, B, 0}), EdxSpreadSheetCannotChangePartOfArrayError);
  // One cell replaced in place always passes; the typed text itself is refused by the cell.
  EXPECT_TRUE(Sheet.CanModifyDataInArrayFormulaArea(TRect{B, 0, B, 0},
                                                    TdxSpreadSheetCellsModificationMode::cmmReplace));
}

TEST_F(TdxWorksheetFixture, DeletingColumnsThatHoldAWholeArrayFormulaIsAllowed) {
  // The array fills the deleted columns exactly, the edge case of being wholly contained: equal
  // borders still count as whole.
  AddArrayFormula(Sheet, TRect{B, 0, C, 0});
  EXPECT_TRUE(
      Sheet.CanModifyDataInArrayFormulaArea(Columns(B, C), TdxSpreadSheetCellsModificationMode::cmmDelete));
}

TEST_F(TdxWorksheetFixture, InsertingAColumnInsideAnArrayFormulaIsRefused) {
  AddArrayFormula(Sheet, TRect{B, 0, D, 0});
  // A column inserted at C would split the array in B to D. Inserted at B, its first column, it
  // pushes the array aside in one piece. Row 5 lies below the array, so inserting there does not
  // touch it.
  EXPECT_FALSE(Sheet.CanInsertCells(Columns(C, C), TdxSpreadSheetCellsModification::cmShiftColumns));
  EXPECT_TRUE(Sheet.CanInsertCells(Columns(B, B), TdxSpreadSheetCellsModification::cmShiftColumns));
  EXPECT_TRUE(Sheet.CanInsertCells(TRect{0, 5, 16383, 5}, TdxSpreadSheetCellsModification::cmShiftRows));
}

TEST_F(TdxWorksheetFixture, ProtectedSheetAllowsOnlyThePermittedShifts) {
  Sheet.OptionsProtection().SetAllowDeleteRows(true);
  Sheet.OptionsProtection().SetProtected(true);
  EXPECT_TRUE(Sheet.CanDelete(TdxSpreadSheetCellsModification::cmShiftRows));
  EXPECT_FALSE(Sheet.CanDelete(TdxSpreadSheetCellsModification::cmShiftColumns));
  // Permission to delete rows does not extend to shifting single cells, nor to inserting rows,
  // which is checked next.
  EXPECT_FALSE(Sheet.CanDelete(TdxSpreadSheetCellsModification::cmShiftCellsVertically));
  EXPECT_FALSE(Sheet.CanInsert(TdxSpreadSheetCellsModification::cmShiftRows));
  EXPECT_FALSE(Sheet.CanSort());
  Sheet.OptionsProtection().SetProtected(false);
  EXPECT_TRUE(Sheet.CanSort());  // the permission counts only on a protected sheet
  EXPECT_TRUE(Sheet.CanDelete(TdxSpreadSheetCellsModification::cmShiftCellsVertically));
  // This switch applies to the workbook and works apart from protection: the sheet is unprotected
  // by now, yet deleting rows is refused.
  SpreadSheet.OptionsBehavior().Deleting = false;
  EXPECT_FALSE(Sheet.CanDelete(TdxSpreadSheetCellsModification::cmShiftRows));
}

TEST_F(TdxWorksheetFixture, ClearCellsExceptAreaKeepsOnlyTheKeptPart) {
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t column = 0; column < 4; ++column)
      Sheet.CreateCell(row, column)->SetAsFloat(row * 10 + column);
  // Switched on after the sixteen writes, so that they leave no undo steps and the count below can
  // be exactly 1.
  SpreadSheet.OptionsBehavior().SetHistory(true);
  // Keeps rows and columns 1 to 2 of a 4 x 4 block: four cells stay and the twelve around them are
  // cleared. Each value is row * 10 + column, so a misplaced cell would show itself.
  Sheet.ClearCellsExceptArea(
      TRect{0, 0, 3, 3}, TRect{1, 1, 2, 2},
      TdxSpreadSheetTableViewClearCellsOptions{TdxSpreadSheetTableViewClearCellsOption::ccoValues});
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t column = 0; column < 4; ++column) {
      SCOPED_TRACE(row * 10 + column);
      const bool kept = row >= 1 && row <= 2 && column >= 1 && column <= 2;
      TdxSpreadSheetCell* cell = Sheet.GetCell(row, column);
      if (kept) {
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->AsFloat(), row * 10 + column);
      } else {
        // A cleared cell may be gone or merely blank, and both outcomes are accepted.
        EXPECT_TRUE(cell == nullptr || cell->IsEmpty());
      }
    }
  ASSERT_EQ(SpreadSheet.History().UndoActionCount(), 1) << "the eight pieces are one step";
  // A single undo has to restore the whole ring. If each piece were its own step, most of the
  // twelve cells would still be missing here.
  SpreadSheet.History().Undo();
  for (int32_t row = 0; row < 4; ++row)
    for (int32_t column = 0; column < 4; ++column)
      EXPECT_EQ(Sheet.GetCell(row, column)->AsFloat(), row * 10 + column);
}

TEST_F(TdxWorksheetFixture, UndoOfCreateCellRemovesTheCellAndItsNewRow) {
  SpreadSheet.OptionsBehavior().SetHistory(true);
  Sheet.CreateCell(3, 4);
  Sheet.CreateCell(3, 4);  // exists already: nothing recorded
  ASSERT_EQ(SpreadSheet.History().UndoActionCount(), 1);
  // The step holds one command, so the row item made along with the cell is not recorded
  // separately.
  EXPECT_EQ(SpreadSheet.History().GetUndoAction(0)->Count(), 1);
  SpreadSheet.History().Undo();
  EXPECT_EQ(Sheet.GetCell(3, 4), nullptr);
  // Row 3 had no item before the cell was created, so undoing must take the row item away as well
  // as the cell.
  EXPECT_EQ(Sheet.Rows().GetItem(3), nullptr);
  SpreadSheet.History().Redo();
  EXPECT_NE(Sheet.GetCell(3, 4), nullptr);
}

TEST_F(TdxWorksheetFixture, UndoOfClearCellsBringsTheValuesBack) {
  Sheet.CreateCell(0, 0)->SetAsFloat(1.5);
  Sheet.CreateCell(0, 1)->SetAsString(u"text");
  // A number, a string and a formula are cleared together, since undo has to restore each kind as
  // what it was. The formula must come back as a formula object with its text, not as a plain
  // string.
  Sheet.CreateCell(0, 2)->SetText(u"=B1", true);
  SpreadSheet.OptionsBehavior().SetHistory(true);
  Sheet.ClearCells(TRect{0, 0, 2, 0});
  EXPECT_EQ(Sheet.GetCell(0, 0), nullptr);
  ASSERT_EQ(SpreadSheet.History().UndoActionCount(), 1);
  SpreadSheet.History().Undo();
  ASSERT_NE(Sheet.GetCell(0, 0), nullptr);
  EXPECT_EQ(Sheet.GetCell(0, 0)->AsFloat(), 1.5);
  EXPECT_EQ(Sheet.GetCell(0, 1)->AsString(), u"text");
  ASSERT_NE(Sheet.GetCell(0, 2)->AsFormula(), nullptr);
  EXPECT_EQ(Sheet.GetCell(0, 2)->AsFormula()->AsText(), u"=B1");
  SpreadSheet.History().Redo();
  EXPECT_TRUE(Sheet.GetCell(0, 0) == nullptr || Sheet.GetCell(0, 0)->IsEmpty());
}

TEST_F(TdxWorksheetFixture, UnprotectAsksForThePasswordAndChecksIt) {
  Sheet.OptionsProtection().SetProtectionInfo(
      std::make_shared<TdxSpreadSheetStandardProtectionInfo>(u"secret"));
  Sheet.OptionsProtection().SetProtected(true);
  int asked = 0;
  String answer;
  bool cancel = false;
  // The handler captures by reference, so the test steers it between calls through answer and
  // cancel. Returning false means that the user gave up.
  SpreadSheet.OnGetPassword = [&](TdxCustomSpreadSheet&, String& APassword) {
    ++asked;
    APassword = answer;
    return !cancel;
  };
  cancel = true;
  // Cancelling is no error: the call returns quietly and the protection stays. A wrong password
  // throws instead, and the protection stays as well.
  EXPECT_NO_THROW(Sheet.Unprotect());
  EXPECT_TRUE(Sheet.OptionsProtection().Protected());
  cancel = false;
  answer = u"wrong";
  EXPECT_THROW(Sheet.Unprotect(), EdxSpreadSheetInvalidPasswordError);
  EXPECT_TRUE(Sheet.OptionsProtection().Protected());
  answer = u"secret";
  Sheet.Unprotect();
  EXPECT_FALSE(Sheet.OptionsProtection().Protected());
  // Three calls, three questions: a wrong answer is not followed by another prompt within the same
  // call.
  EXPECT_EQ(asked, 3);

  // Without a verifier nobody is asked.
  SpreadSheet.OptionsProtection().SetProtected(true);
  SpreadSheet.Unprotect();
  EXPECT_FALSE(SpreadSheet.OptionsProtection().Protected());
  EXPECT_EQ(asked, 3);
}

TEST_F(TdxWorksheetFixture, AnArrayFormulaOverMoreCellsThanTheLimitIsRefusedAndMakesNoCell) {
  // The limit is reached through a returned reference and outlives the test. The destructor puts
  // the old value back even when an assertion leaves early; otherwise later tests in the process
  // would run with a limit of 6.
  struct TLimit {
    int64_t Saved = dxSpreadSheetMaxArrayFormulaCellCount();
    ~TLimit() { dxSpreadSheetMaxArrayFormulaCellCount() = Saved; }
  } restore;
  // The whole grid, by default.
  EXPECT_THROW_MESSAGE(Sheet.AddArrayFormula(u"=1", TRect{0, 0, 16383, 1048575}), EdxSpreadSheetError,
                       u"The \"A1:XFD1048576\" area of an array formula holds more than 1000000 cells");
  dxSpreadSheetMaxArrayFormulaCellCount() = 6;
  // A1:B3 has 2 x 3 = 6 cells, exactly the limit, and passes. C1:D4 below has 2 x 4 = 8 and is
  // refused.
  Sheet.AddArrayFormula(u"=1", TRect{A, 0, B, 2});
  EXPECT_TRUE(Sheet.GetCell(0, A)->IsFormula());
  // A text that is no formula would fill every cell of the area: refused the same way.
  for (const char16_t* text : {u"=1", u"plain"}) {
    SCOPED_TRACE(platform::ToUtf8(text));
    EXPECT_THROW_MESSAGE(Sheet.AddArrayFormula(text, TRect{C, 0, D, 3}), EdxSpreadSheetError,
                         u"The \"C1:D4\" area of an array formula holds more than 6 cells");
    // Not even the anchor cell may exist, so the size has to be checked before any cell is
    // created.
    EXPECT_EQ(Sheet.GetCell(0, C), nullptr);
  }
}

TEST_F(TdxWorksheetFixture, ArrayFormulaCoversItsAreaAndGuardsItsCells) {
  Sheet.AddArrayFormula(u"=A1*2", TRect{B, 0, C, 1});
  TdxSpreadSheetFormula* formula = Sheet.GetCell(0, B)->AsFormula();
  ASSERT_NE(formula, nullptr);
  EXPECT_TRUE(formula->IsArrayFormula());
  EXPECT_EQ(formula->ArrayFormulaArea(), (TRect{B, 0, C, 1}));
  // The answer is 2 for a cell inside the array and 1 for its anchor; where no array lies it is 0,
  // as the next test shows.
  EXPECT_EQ(Sheet.GetArrayFormulaAtCell(1, C), 2);
  EXPECT_EQ(Sheet.GetArrayFormulaAtCell(0, B), 1);
  EXPECT_THROW(Sheet.CreateCell(1, C)->SetText(u"5"), EdxSpreadSheetCannotChangePartOfArrayError);
  // A1:B1 would overlap just the anchor of B1:C2. A new array may not take part of an old one.
  EXPECT_THROW(Sheet.AddArrayFormula(u"=1", TRect{A, 0, B, 0}), EdxSpreadSheetCannotChangePartOfArrayError);

  // The same area exactly is a replacement, not a partial change: the old formula must leave the
  // controller, or the count would be 2.
  Sheet.AddArrayFormula(u"=A1*3", TRect{B, 0, C, 1});  // re-entered over the same area
  EXPECT_EQ(SpreadSheet.FormulaController().Count(), 1);
  EXPECT_EQ(Sheet.GetCell(0, B)->AsFormula()->AsText(), u"=A1*3");
}

TEST_F(TdxWorksheetFixture, ArrayTextThatIsNoFormulaFillsTheArea) {
  Sheet.AddArrayFormula(u"abc", TRect{D, 2, D + 1, 2});
  EXPECT_EQ(Sheet.GetCell(2, D)->AsString(), u"abc");
  EXPECT_EQ(Sheet.GetCell(2, D + 1)->AsString(), u"abc");
  // The cells hold plain strings, so no array guards them and each can be edited alone.
  EXPECT_EQ(Sheet.GetArrayFormulaAtCell(2, D), 0);
  // Column 16384 is one past the last, 16383.
  EXPECT_THROW(Sheet.AddArrayFormula(u"=1", TRect{0, 0, 16384, 0}), EdxSpreadSheetError);
}

TEST_F(TdxWorksheetFixture, DeletePermissionOfTheSelectionFollowsWholeRows) {
  Sheet.OptionsProtection().SetAllowDeleteRows(true);
  Sheet.OptionsProtection().SetProtected(true);
  Sheet.Selection().Add(TRect{0, 3, 16383, 5});  // whole rows
  EXPECT_TRUE(Sheet.CanDelete());
  // Columns 1 to 4 are not whole rows, so the permission to delete rows no longer covers the
  // selection.
  Sheet.Selection().Add(TRect{1, 3, 4, 5});
  EXPECT_FALSE(Sheet.CanDelete());
  EXPECT_FALSE(Sheet.CanInsert());
}

TEST_F(TdxWorksheetFixture, ClearCellValuesClearsEverySelectedAreaInOneUndoStep) {
  for (int32_t row = 0; row < 3; ++row) Sheet.CreateCell(row, 0)->SetAsFloat(row + 1);
  SpreadSheet.OptionsBehavior().SetHistory(true);
  Sheet.Selection().Add(TRect{0, 0, 0, 0});
  // Passing true adds to the selection instead of replacing it. Rows 0 and 2 are now selected, and
  // the 2 in row 1 between them must survive.
  Sheet.Selection().Add(TRect{0, 2, 0, 2}, true);
  Sheet.ClearCellValues();
  EXPECT_EQ(Sheet.GetCell(0, 0), nullptr);
  EXPECT_EQ(Sheet.GetCell(1, 0)->AsFloat(), 2.0);
  EXPECT_EQ(Sheet.GetCell(2, 0), nullptr);
  ASSERT_EQ(SpreadSheet.History().UndoActionCount(), 1);
  EXPECT_EQ(SpreadSheet.History().GetUndoAction(0)->GetDescription(), u"Clear Cell(s)");
  SpreadSheet.History().Undo();
  EXPECT_EQ(Sheet.GetCell(0, 0)->AsFloat(), 1.0);
  EXPECT_EQ(Sheet.GetCell(2, 0)->AsFloat(), 3.0);
}

TEST_F(TdxWorksheetFixture, DeleteAllCellsKeepsRowsAndColumns) {
  Sheet.CreateCell(1, 1)->SetAsFloat(1);
  Sheet.Rows().CreateItem(1)->SetSize(40);
  Sheet.Columns().CreateItem(1)->SetSize(120);
  // Groups go together with the cells, whereas the row height of 40 and the column width of 120
  // have to stay.
  Sheet.Rows().Groups().Add(0, 2);
  SpreadSheet.OptionsBehavior().SetHistory(true);
  Sheet.DeleteAllCells();
  EXPECT_EQ(Sheet.GetCell(1, 1), nullptr);
  ASSERT_NE(Sheet.Rows().GetItem(1), nullptr);
  EXPECT_EQ(Sheet.Rows().GetItemSize(1), 40);
  EXPECT_EQ(Sheet.Columns().GetItemSize(1), 120);
  EXPECT_EQ(Sheet.Rows().Groups().Count(), 0);
  SpreadSheet.History().Undo();
  ASSERT_NE(Sheet.GetCell(1, 1), nullptr);
  EXPECT_EQ(Sheet.GetCell(1, 1)->AsFloat(), 1.0);
}

TEST_F(TdxWorksheetFixture, PasteAreaMustMatchTheCopiedSize) {
  const TRect copied{0, 0, 1, 1};  // 2 x 2
  using Mode = TdxSpreadSheetClipboardCopyMode;
  Sheet.Selection().Clear();
  EXPECT_THROW(Sheet.CheckPasteArea(copied, Mode::ccmCopy), EdxSpreadSheetError);  // nothing selected
  Sheet.Selection().Add(TRect{0, 0, 3, 3});
  Sheet.Selection().Add(TRect{5, 0, 5, 0}, true);
  // Each selected area is judged by itself: 4 x 4 holds whole copies of 2 x 2, and a single cell
  // is accepted as a target too.
  EXPECT_NO_THROW(Sheet.CheckPasteArea(copied, Mode::ccmCopy));
  EXPECT_THROW(Sheet.CheckPasteArea(copied, Mode::ccmCut), EdxSpreadSheetError);  // cut needs one area
  Sheet.Selection().Add(TRect{0, 0, 2, 2});
  Sheet.Selection().Add(TRect{5, 0, 5, 0}, true);
  // 3 x 3 is no whole multiple of 2 x 2, so the copy is refused although the second area alone
  // would do.
  EXPECT_THROW(Sheet.CheckPasteArea(copied, Mode::ccmCopy), EdxSpreadSheetError);
  // The copy is two rows high. From row 1048575 it would reach 1048576, past the end; from 1048574
  // it just fits.
  Sheet.Selection().SetFocused(1048575, 0);
  EXPECT_THROW(Sheet.CheckPasteArea(copied, Mode::ccmCut), EdxSpreadSheetError);  // off the grid
  Sheet.Selection().SetFocused(1048574, 0);
  EXPECT_NO_THROW(Sheet.CheckPasteArea(copied, Mode::ccmCut));
}

TEST_F(TdxWorksheetFixture, ToggleShowFormulasResolvesTheDefaultFirst) {
  // The sheet's own option is still at its default and takes its meaning, true, from the workbook.
  // The first toggle therefore has to give false; toggling without resolving the default would
  // seem to do nothing.
  SpreadSheet.OptionsView().SetShowFormulas(true);
  Sheet.ToggleShowFormulas();
  EXPECT_EQ(Sheet.Options().ShowFormulas(), TdxDefaultBoolean::bFalse);
  Sheet.ToggleShowFormulas();
  EXPECT_EQ(Sheet.Options().ShowFormulas(), TdxDefaultBoolean::bTrue);
}

TEST_F(TdxWorksheetFixture, FocusedCellStyleFallsBackToRowColumnAndDefault) {
  Sheet.Selection().SetFocused(4, 4);
  // Addresses are compared, not contents, so the call must return the very style object in force:
  // here the workbook default, then the column's, and at last that of the cell itself.
  EXPECT_EQ(&Sheet.GetFocusedCellStyle(), &SpreadSheet.DefaultCellStyle());
  Sheet.Columns().CreateItem(4)->Style().SetLocked(false);
  EXPECT_EQ(&Sheet.GetFocusedCellStyle(), &Sheet.Columns().GetItem(4)->Style());
  Sheet.CreateCell(4, 4);
  EXPECT_EQ(&Sheet.GetFocusedCellStyle(), &Sheet.GetCell(4, 4)->Style());
}
