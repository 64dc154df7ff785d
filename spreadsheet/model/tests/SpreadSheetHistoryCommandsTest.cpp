/*
 * Checks undo and redo of a spreadsheet workbook from outside: a test changes cells, selections,
 * sheets, styles, rows, columns or groups, moves back and forth through the history, and compares
 * what the workbook then shows. Changes made through the model normally record themselves as
 * steps, while BeginAction and EndAction gather several into one. Where a test adds a command for
 * a change itself, it does so before making the change, while the old state can still be read.
 * Step counts matter throughout, because an extra or missing step would shift what the next Undo
 * reaches.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

namespace {

// Googletest builds a new fixture for each test, so a test starts with its own workbook, an empty
// history that is switched on, and a notification count of zero.
class TdxSpreadSheetHistoryCellsTest : public ::testing::Test {
 protected:
  TdxSpreadSheetHistoryCellsTest() {
    // History goes on before the subscription, so nothing this switch might announce gets into
    // HistoryChanges.
    SpreadSheet.OptionsBehavior().SetHistory(true);
    SpreadSheet.OnHistoryChanged.Subscribe([this](TdxCustomSpreadSheet&) { ++HistoryChanges; });
  }
  // Looks up the active sheet on every call, so the result follows sheet switches and sheets
  // removed by undo. Tests that need one particular sheet keep their own pointer.
  TdxSpreadSheetTableView& Sheet() { return *SpreadSheet.ActiveSheetAsTable(); }
  String Text(int32_t ARow, int32_t AColumn, TdxSpreadSheetTableView* AView = nullptr) {
    TdxSpreadSheetCell* cell = (AView != nullptr ? AView : &Sheet())->GetCell(ARow, AColumn);
    return cell != nullptr ? cell->AsString() : u"<none>";
  }

  // Must stay declared before History, which binds a reference to an object obtained from it.
  TdxSpreadSheet SpreadSheet;
  TdxSpreadSheetHistory& History = SpreadSheet.History();
  int HistoryChanges = 0;
};

// Its undo fails: breaks an undo half-way.
class ThrowingCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  void Undo() override { throw std::runtime_error("undo failed"); }
};

}  // namespace

TEST_F(TdxSpreadSheetHistoryCellsTest, CellChangesUndoAndRedoInSteps) {
  Sheet().CreateCell(0, 0)->SetAsString(u"first");
  Sheet().GetCell(0, 0)->SetAsString(u"second");  // same cell, no bracket: the same step
  Sheet().CreateCell(3, 2)->SetAsFloat(2.5);      // another cell: a step of its own
  ASSERT_EQ(History.UndoActionCount(), 2);
  // Index 0 is the oldest step; the step that Undo takes next has the highest index.
  EXPECT_EQ(History.GetUndoAction(0)->GetDescription(), u"Cell Editing");

  History.Undo();
  EXPECT_EQ(Text(3, 2), u"<none>");
  EXPECT_EQ(Sheet().Rows().GetItem(3), nullptr);  // the row and column made for the cell go too
  EXPECT_EQ(Sheet().Columns().GetItem(2), nullptr);
  EXPECT_EQ(Text(0, 0), u"second");
  History.Undo();
  EXPECT_EQ(Text(0, 0), u"<none>");
  EXPECT_EQ(History.RedoActionCount(), 2);

  // Redo goes the other way round: the step undone last, here the one for cell (0, 0), is the
  // first to come back, with its final text and not the intermediate "first".
  History.Redo();
  EXPECT_EQ(Text(0, 0), u"second");
  History.Redo();
  ASSERT_NE(Sheet().GetCell(3, 2), nullptr);
  EXPECT_DOUBLE_EQ(Sheet().GetCell(3, 2)->AsFloat(), 2.5);
  EXPECT_EQ(History.UndoActionCount(), 2);
  EXPECT_EQ(History.RedoActionCount(), 0);
  EXPECT_FALSE(History.InProcess());
  EXPECT_TRUE(History.CanAddCommand());
}

// Cell (0, 0) is written both before and inside the bracket. The bracket must not join the earlier
// step of that cell, or a single undo would remove the cell instead of restoring "before".
TEST_F(TdxSpreadSheetHistoryCellsTest, ABracketUndoesAllItsCellsAtOnce) {
  Sheet().CreateCell(0, 0)->SetAsString(u"before");
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryFillCellsAction>);
  // Gives the rows 10, 11 and 12, so row 0 overwrites "before" and rows 1 and 2 get new cells.
  for (int32_t row = 0; row < 3; ++row) Sheet().CreateCell(row, 0)->SetAsInteger(row + 10);
  History.EndAction();
  ASSERT_EQ(History.UndoActionCount(), 2);
  EXPECT_EQ(History.GetUndoAction(1)->GetDescription(), u"Fill Cells");

  History.Undo();
  EXPECT_EQ(Text(0, 0), u"before");
  EXPECT_EQ(Text(1, 0), u"<none>");
  EXPECT_EQ(Text(2, 0), u"<none>");
  History.Redo();
  EXPECT_EQ(Sheet().GetCell(2, 0)->AsInteger(), 12);
  EXPECT_EQ(Sheet().GetCell(0, 0)->AsInteger(), 10);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, ModifiedFollowsUndoBackToTheSavedState) {
  ASSERT_FALSE(SpreadSheet.Modified());
  Sheet().CreateCell(0, 0)->SetAsString(u"a");
  Sheet().CreateCell(1, 1)->SetAsString(u"b");
  EXPECT_TRUE(SpreadSheet.Modified());

  History.Undo();
  EXPECT_TRUE(SpreadSheet.Modified());  // one change is still there
  History.Undo();
  EXPECT_FALSE(SpreadSheet.Modified());
  History.Redo();
  EXPECT_TRUE(SpreadSheet.Modified());

  // A state saved in between: undoing back to it clears the flag again.
  SpreadSheet.SetModified(false);
  // One step is applied and one waits for redo at this point. The new cell drops the waiting one,
  // so a single undo leads back to the saved position.
  Sheet().CreateCell(2, 2)->SetAsString(u"c");
  EXPECT_TRUE(SpreadSheet.Modified());
  History.Undo();
  EXPECT_FALSE(SpreadSheet.Modified());
}

TEST_F(TdxSpreadSheetHistoryCellsTest, LimitAndRedoListWithCells) {
  SpreadSheet.OptionsBehavior().SetHistoryMaxActionCount(2);
  // Records the values 0, 1 and 2 as three steps. With room for two, the third pushes out the step
  // of column 0, whose cell then stays whatever is undone.
  for (int32_t column = 0; column < 3; ++column) Sheet().CreateCell(0, column)->SetAsInteger(column);
  EXPECT_EQ(History.UndoActionCount(), 2);
  // The count is an upper bound: five are asked for, two are held, so two are undone and the call
  // ends normally.
  History.Undo(5);
  EXPECT_EQ(Text(0, 0), u"0");  // the oldest step was dropped and cannot be undone
  EXPECT_EQ(Text(0, 1), u"<none>");
  EXPECT_EQ(History.RedoActionCount(), 2);
  History.Undo(1);  // nothing left to undo
  History.Undo(0);
  EXPECT_EQ(History.RedoActionCount(), 2);

  Sheet().CreateCell(5, 5)->SetAsString(u"new");  // a new step forgets what could be redone
  EXPECT_EQ(History.RedoActionCount(), 0);
  EXPECT_EQ(History.UndoActionCount(), 1);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, NothingIsRecordedWithHistoryOff) {
  SpreadSheet.OptionsBehavior().SetHistory(false);
  // The cell is still created; what must not happen is a step or a notification.
  Sheet().CreateCell(0, 0)->SetAsString(u"a");
  EXPECT_EQ(History.UndoActionCount(), 0);
  EXPECT_EQ(HistoryChanges, 0);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, UndoShowsTheActionsSheetAndSelection) {
  TdxSpreadSheetTableView* first = &Sheet();
  auto* second = static_cast<TdxSpreadSheetTableView*>(SpreadSheet.AddSheet(u"Other"));
  // The rectangle gives columns first (left 1, top 1, right 2, bottom 3), whereas the two focus
  // arguments are row, then column: 3 is row 4 and 2 is column C.
  first->Selection().Add(TRect{1, 1, 2, 3}, false, 2, 3);  // B2:C4, focus on C4
  first->CreateCell(3, 2)->SetAsString(u"edit");

  // The user moves on to another sheet and selects elsewhere.
  second->SetActive(true);
  first->Selection().SetFocused(10, 10);
  ASSERT_EQ(SpreadSheet.ActiveSheet(), second);

  // Adding the second sheet was a step too, but it lies below the edit, so this undo reverts the
  // edit alone and has to bring the first sheet to the front.
  History.Undo();
  EXPECT_EQ(SpreadSheet.ActiveSheet(), first);
  ASSERT_EQ(first->Selection().Count(), 1);
  EXPECT_EQ(first->Selection().Items(0), (TRect{1, 1, 2, 3}));
  EXPECT_EQ(first->Selection().FocusedRow(), 3);
  EXPECT_EQ(first->Selection().FocusedColumn(), 2);

  History.Redo();  // the selection of the moment before the undo
  EXPECT_EQ(first->Selection().FocusedRow(), 10);
  EXPECT_EQ(first->Selection().FocusedColumn(), 10);
  EXPECT_EQ(Text(3, 2, first), u"edit");
}

// Covers the stored form of a selection: a written record loads, a saved one survives the round
// trip, and an incomplete one leaves the current selection alone.
TEST_F(TdxSpreadSheetHistoryCellsTest, ASelectionRecordKeepsItsFocusAndRefusesDamage) {
  TdxSpreadSheetTableView& sheet = Sheet();
  // Two areas with the focus in the first one and no floating object focused.
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  // The record is focused row, focused column, container, number of areas, then four integers per
  // area: 3 + 1 + 2 * 4 = 12 values here.
  for (int32_t value : {/*focused row*/ 1, /*focused column*/ 0, /*container*/ -1, 2, 0, 0, 1, 1, 4, 4, 6, 6})
    writer.WriteInteger(value);
  dxSpreadSheetLoadSelection(&sheet, stream.Data());
  ASSERT_EQ(sheet.Selection().Count(), 2);
  EXPECT_EQ(sheet.Selection().FocusedRow(), 1);
  EXPECT_EQ(sheet.Selection().FocusedColumn(), 0);
  // Saving and loading again gives the same selection.
  std::vector<uint8_t> data = dxSpreadSheetSaveSelection(&sheet);
  // Moves the focus away first, so that the comparison below can succeed only if loading really
  // restores the areas and the focus.
  sheet.Selection().SetFocused(20, 20);
  dxSpreadSheetLoadSelection(&sheet, data);
  EXPECT_EQ(dxSpreadSheetSaveSelection(&sheet), data);

  // These inputs are 6, 4 and 8 bytes long and all end before a whole record does. Loading must
  // neither throw nor apply the part that it could read.
  for (std::vector<uint8_t> damaged :
       {std::vector<uint8_t>(data.begin(), data.begin() + 6), std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F},
        std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}}) {
    // Sets a known selection of one area before each load, so a half-applied record would show up
    // as another focus or another count.
    sheet.Selection().SetFocused(7, 7);
    dxSpreadSheetLoadSelection(&sheet, damaged);
    EXPECT_EQ(sheet.Selection().Count(), 1);
    EXPECT_EQ(sheet.Selection().FocusedRow(), 7);
  }
}

TEST_F(TdxSpreadSheetHistoryCellsTest, AFailingUndoKeepsTheListsAndUnlocks) {
  Sheet().CreateCell(0, 0)->SetAsString(u"a");
  // An explicit bracket puts the failing command in an action of its own, on top of the cell's
  // step.
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryAction>);
  History.AddCommand(std::make_unique<ThrowingCommand>());
  History.EndAction();
  ASSERT_EQ(History.UndoActionCount(), 2);
  SpreadSheet.SetModified(true);

  // Undo starts with the newest action, which throws at once. The older cell step is therefore
  // never reached, and its text must still be there afterwards.
  EXPECT_THROW(History.Undo(2), std::runtime_error);
  EXPECT_EQ(History.UndoActionCount(), 2);  // the failing action stays where it was
  EXPECT_EQ(History.RedoActionCount(), 0);
  EXPECT_FALSE(History.InProcess());
  EXPECT_TRUE(History.CanAddCommand());
  // The exception leaves through the undo, so locks taken for its duration have to be given back
  // on that way out as well.
  EXPECT_EQ(SpreadSheet.LockCount(), 0);
  EXPECT_TRUE(SpreadSheet.Modified());
  EXPECT_EQ(Text(0, 0), u"a");
}

// A step is announced when it is really recorded or freed: an empty bracket and a cancelled one
// both leave the lists and the notification count as they were.
TEST_F(TdxSpreadSheetHistoryCellsTest, EmptyAndCancelledActionsReportNothing) {
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  History.EndAction();
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  Sheet().CreateCell(0, 0)->SetAsString(u"a");
  // Passing true cancels the bracket, so the command recorded for the cell is dropped instead of
  // becoming a step.
  History.EndAction(true);
  EXPECT_EQ(History.UndoActionCount(), 0);
  EXPECT_EQ(HistoryChanges, 0);

  Sheet().CreateCell(1, 0)->SetAsString(u"b");
  Sheet().CreateCell(2, 0)->SetAsString(u"c");
  EXPECT_EQ(HistoryChanges, 2);
  // Raising the limit from none to one frees the oldest and reports it.
  History.SetMaxActionCount(1);
  EXPECT_EQ(History.UndoActionCount(), 1);
  EXPECT_EQ(HistoryChanges, 3);
  // Setting the same limit again frees nothing, so there is nothing to report and the count stays
  // at 3.
  History.SetMaxActionCount(1);
  EXPECT_EQ(HistoryChanges, 3);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, ClearingInsideABracketDropsItsEarlierCommands) {
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
  Sheet().CreateCell(0, 0)->SetAsString(u"before clear");
  // Clear empties the open bracket without closing it: the cell written next is still collected,
  // and EndAction records a step with that cell alone.
  History.Clear();
  Sheet().CreateCell(1, 0)->SetAsString(u"after clear");
  History.EndAction();
  ASSERT_EQ(History.UndoActionCount(), 1);
  History.Undo();
  EXPECT_EQ(Text(1, 0), u"<none>");
  EXPECT_EQ(Text(0, 0), u"before clear");  // not undoable any more
}

TEST_F(TdxSpreadSheetHistoryCellsTest, DeletingASheetIsAStepAndClearingTheWorkbookClearsTheHistory) {
  Sheet().CreateCell(0, 0)->SetAsString(u"a");
  TdxSpreadSheetCustomView* added = SpreadSheet.AddSheet(u"New");
  // One step for the cell and one for the added sheet.
  ASSERT_EQ(History.UndoActionCount(), 2);
  SpreadSheet.DeleteSheet(added);
  ASSERT_EQ(History.UndoActionCount(), 3) << "the steps before the deletion are kept";
  EXPECT_EQ(History.GetUndoAction(2)->GetDescription(), u"Delete Sheet");
  Sheet().CreateCell(0, 1)->SetAsString(u"b");
  SpreadSheet.ClearAll();
  EXPECT_EQ(History.UndoActionCount(), 0);
  // The workbook has no sheet after ClearAll. If this were recorded, an undo could leave the
  // workbook without a sheet.
  SpreadSheet.AddSheet();
  EXPECT_EQ(History.UndoActionCount(), 0) << "the first sheet of a workbook is no step";
}

TEST_F(TdxSpreadSheetHistoryCellsTest, WithHistoryOffADeletedSheetIsFreedAtOnce) {
  SpreadSheet.OptionsBehavior().SetHistory(false);
  // With no step to hold the sheet, the deletion is final. Switching history on again afterwards
  // gives Undo nothing to bring back.
  SpreadSheet.DeleteSheet(SpreadSheet.AddSheet(u"Gone"));
  SpreadSheet.OptionsBehavior().SetHistory(true);
  EXPECT_EQ(SpreadSheet.SheetCount(), 1);
  EXPECT_EQ(History.UndoActionCount(), 0);
  History.Undo();
  EXPECT_EQ(SpreadSheet.SheetCount(), 1);
}

namespace {

enum class THistoryStep { hsUndo, hsRedo };

// One undo or redo of a number of steps and what the workbook shows after it: the number of
// sheets and the values of A1 on the first sheet and on the deleted one (while it is back).
struct TDeletedSheetStep {
  THistoryStep Step;
  // Passed to a single Undo or Redo call, so a 3 also checks that several steps run in the right
  // order within one call.
  int32_t Count;
  int32_t Sheets;
  const char16_t* One;
  const char16_t* Two;
};

struct TDeletedSheetCase {
  const char* Name;
  bool EditOfTwoUndoneFirst;  // the deleted sheet's edit is on the redo side when it goes
  // With both edits applied the steps are edit, edit, deletion: 3. With the second edit undone,
  // the deletion discards it from the redo side and 2 remain.
  int32_t UndoStepsAfterDeletion;
  // Run in order on the same workbook, so each entry starts from the state the one before it left.
  std::vector<TDeletedSheetStep> Steps;
};

}  // namespace

// Edit the first sheet, edit the second, delete the second: the steps on the first sheet undo
// and redo in their order around the deletion, which is a step of its own, whatever side of the
// history the deleted sheet's own steps were on.
TEST_F(TdxSpreadSheetHistoryCellsTest, ADeletedSheetKeepsTheOtherSheetsSteps) {
  using enum THistoryStep;
  // In the first case, after the deletion, Undo 1 brings the sheet back with "two"; Redo 1 removes
  // it; Undo 2 passes the deletion and the edit, leaving "one" and no cell. In the second case the
  // edit was dropped for good, so the sheet comes back without an A1 every time.
  const TDeletedSheetCase cases[] = {
      {"its edit on the undo side",
       false,
       3,
       {{hsUndo, 1, 2, u"one", u"two"},
        {hsRedo, 1, 1, u"one", nullptr},
        {hsUndo, 2, 2, u"one", u"<none>"},
        {hsUndo, 1, 2, u"<none>", u"<none>"},
        {hsRedo, 2, 2, u"one", u"two"},
        {hsRedo, 1, 1, u"one", nullptr},
        {hsUndo, 3, 2, u"<none>", u"<none>"},
        {hsRedo, 3, 1, u"one", nullptr}}},
      {"its edit on the redo side",
       true,
       2,
       {{hsUndo, 1, 2, u"one", u"<none>"},
        {hsRedo, 1, 1, u"one", nullptr},
        {hsUndo, 2, 2, u"<none>", u"<none>"},
        {hsRedo, 1, 2, u"one", u"<none>"},
        {hsRedo, 1, 1, u"one", nullptr}}},
  };
  for (const TDeletedSheetCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TdxSpreadSheet book;
    book.OptionsBehavior().SetHistory(true);
    TdxSpreadSheetHistory& history = book.History();
    auto* one = book.ActiveSheetAsTable();
    auto* two = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Two"));
    // Adding the sheet has been recorded as well; clearing here makes the expected counts start
    // with the two edits.
    history.Clear();
    one->CreateCell(0, 0)->SetAsString(u"one");
    two->CreateCell(0, 0)->SetAsString(u"two");
    // The second sheet's edit is the newest step, so this undoes exactly that one and leaves the
    // first sheet's edit applied.
    if (test.EditOfTwoUndoneFirst) history.Undo();
    // Deleting the active sheet forces the workbook to choose another one, which is checked below.
    book.SetActiveSheet(two);
    book.SetModified(false);
    book.DeleteSheet(two);
    ASSERT_EQ(book.SheetCount(), 1);
    EXPECT_EQ(book.ActiveSheet(), one);
    EXPECT_EQ(history.UndoActionCount(), test.UndoStepsAfterDeletion);
    EXPECT_EQ(history.RedoActionCount(), 0) << "the deletion is a new step";
    for (size_t i = 0; i < test.Steps.size(); ++i) {
      const TDeletedSheetStep& step = test.Steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      step.Step == hsUndo ? history.Undo(step.Count) : history.Redo(step.Count);
      ASSERT_EQ(book.SheetCount(), step.Sheets);
      EXPECT_EQ(Text(0, 0, one), step.One);
      if (step.Two == nullptr) {
        EXPECT_EQ(book.GetSheetByName(u"Two"), nullptr);
        continue;
      }
      // The address has to be the same, not just the caption: two is dereferenced below, which is
      // valid only because the history keeps the deleted sheet alive instead of building a new
      // one.
      ASSERT_EQ(book.GetSheetByName(u"Two"), two) << "the very sheet comes back";
      EXPECT_EQ(two->Index(), 1);
      EXPECT_EQ(Text(0, 0, two), step.Two);
    }
  }
}

TEST_F(TdxSpreadSheetHistoryCellsTest, AnUndoneDeletionShowsTheSheetAtItsPlaceUnmodified) {
  TdxSpreadSheetTableView* first = &Sheet();
  auto* middle = static_cast<TdxSpreadSheetTableView*>(SpreadSheet.AddSheet(u"Middle"));
  SpreadSheet.AddSheet(u"Last");
  middle->CreateCell(2, 3)->SetAsFloat(7);
  middle->Selection().Add(TRect{1, 1, 2, 2}, false, 2, 2);  // B2:C3, focus on C3
  SpreadSheet.SetActiveSheet(middle);
  SpreadSheet.SetModified(false);

  SpreadSheet.DeleteSheet(middle);
  ASSERT_EQ(SpreadSheet.SheetCount(), 2);
  // The active sheet at index 1 is gone, and the one that followed it takes over, not the one
  // before it.
  EXPECT_EQ(SpreadSheet.ActiveSheet()->Caption(), u"Last");
  EXPECT_TRUE(SpreadSheet.Modified());
  // Activates another sheet, so that the undo has to bring the restored sheet to the front by
  // itself.
  SpreadSheet.SetActiveSheet(first);

  History.Undo();
  ASSERT_EQ(SpreadSheet.SheetCount(), 3);
  EXPECT_EQ(SpreadSheet.GetSheet(1), middle);
  EXPECT_EQ(SpreadSheet.ActiveSheet(), middle);
  EXPECT_EQ(middle->Selection().FocusedRow(), 2);
  EXPECT_EQ(middle->Selection().FocusedColumn(), 2);
  EXPECT_FALSE(SpreadSheet.Modified()) << "undo gives back the state before the deletion";
  EXPECT_EQ(Text(2, 3, middle), u"7");

  History.Redo();
  EXPECT_EQ(SpreadSheet.SheetCount(), 2);
  EXPECT_EQ(SpreadSheet.GetSheetByName(u"Middle"), nullptr);
  // Its caption is free while it is away; coming back, it takes another.
  SpreadSheet.ActiveSheet()->SetCaption(u"Middle");
  // Still reaches the deletion, so the caption change has not put a step on top of it. The
  // restored sheet gives way and gets a number, since its caption is now taken.
  History.Undo();
  EXPECT_EQ(middle->Caption(), u"Middle1");
}

// The deletion's step keeps the sheet; when the history lets that step go (the oldest dropped
// for room, or everything cleared), the steps that name the sheet have gone first.
TEST_F(TdxSpreadSheetHistoryCellsTest, ADeletedSheetGoesWithItsStepAfterTheStepsNamingIt) {
  for (const bool byTrim : {true, false}) {
    SCOPED_TRACE(byTrim ? "trimmed" : "cleared");
    TdxSpreadSheet book;
    book.OptionsBehavior().SetHistory(true);
    TdxSpreadSheetHistory& history = book.History();
    auto* one = book.ActiveSheetAsTable();
    auto* two = static_cast<TdxSpreadSheetTableView*>(book.AddSheet(u"Two"));
    two->CreateCell(0, 0)->SetAsString(u"two");
    two->CreateCell(5, 5)->Style().Brush().SetBackgroundColor(0x123456);
    book.DeleteSheet(two);
    // Adding the sheet, the text, the cell with the background colour, and the deletion make four
    // steps.
    ASSERT_EQ(history.UndoActionCount(), 4);
    if (byTrim) {
      // Keeps the coloured cell and the deletion. The next cell, "x", then pushes out the coloured
      // cell's step, and "y" pushes out the deletion, so the step that names the sheet leaves
      // before the one that holds it.
      history.SetMaxActionCount(2);
      one->CreateCell(1, 0)->SetAsString(u"x");
      one->CreateCell(2, 0)->SetAsString(u"y");
      EXPECT_EQ(history.UndoActionCount(), 2) << "the deletion has gone";
    } else {
      history.Clear();
    }
    // Undoes whatever is left, two steps after trimming and none after clearing; neither way may
    // bring the sheet back.
    history.Undo(history.UndoActionCount());
    EXPECT_EQ(book.SheetCount(), 1);
    EXPECT_EQ(book.GetSheetByName(u"Two"), nullptr);
    EXPECT_EQ(history.UndoActionCount(), 0);
  }
}

TEST_F(TdxSpreadSheetHistoryCellsTest, AddingASheetKeepsTheStepsBeforeAndIsOneMore) {
  TdxSpreadSheetTableView* first = &Sheet();
  first->CreateCell(0, 0)->SetAsString(u"a");
  first->CreateCell(1, 0)->SetAsString(u"b");
  ASSERT_EQ(History.UndoActionCount(), 2);

  auto* added = static_cast<TdxSpreadSheetTableView*>(SpreadSheet.InsertSheet(1, u"Added"));
  ASSERT_EQ(History.UndoActionCount(), 3) << "the other sheet's steps are kept";
  EXPECT_EQ(History.GetUndoAction(2)->GetDescription(), u"Insert Sheet");
  added->CreateCell(4, 4)->SetAsString(u"on the new sheet");
  // Goes back to the first sheet after an edit on the new one, so the steps of the two sheets are
  // interleaved and undo must find the right sheet for each.
  first->CreateCell(2, 0)->SetAsString(u"back on the first sheet");
  ASSERT_EQ(History.UndoActionCount(), 5);

  History.Undo(3);  // the first sheet's cell, the new sheet's cell, then the sheet itself
  EXPECT_EQ(SpreadSheet.SheetCount(), 1);
  EXPECT_EQ(SpreadSheet.GetSheetByName(u"Added"), nullptr);
  EXPECT_EQ(SpreadSheet.ActiveSheet(), first);
  EXPECT_EQ(Text(0, 0, first), u"a");
  History.Undo();
  EXPECT_EQ(Text(1, 0, first), u"<none>");

  // Replays cell (1, 0), the insertion, the new sheet's cell and the first sheet's last cell. The
  // insertion has to come before the cell that lives on that sheet.
  History.Redo(4);  // the cell before it, the sheet, and the steps made on it come back
  ASSERT_EQ(SpreadSheet.SheetCount(), 2);
  ASSERT_EQ(SpreadSheet.GetSheetByName(u"Added"), added);
  EXPECT_EQ(added->Index(), 1);
  EXPECT_EQ(Text(4, 4, added), u"on the new sheet");
  EXPECT_EQ(Text(2, 0, first), u"back on the first sheet");
  EXPECT_EQ(History.UndoActionCount(), 5);
  EXPECT_EQ(History.RedoActionCount(), 0);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, AnUndoneSheetThatNeverComesBackIsFreed) {
  // The new sheet becomes active, so Sheet() below means this one and its cell is the second step.
  SpreadSheet.AddSheet(u"Gone")->SetActive(true);
  Sheet().CreateCell(0, 0)->SetAsString(u"x");
  History.Undo(2);
  ASSERT_EQ(SpreadSheet.SheetCount(), 1);
  // Its caption is free again while the step is undone; a redo then takes another one.
  SpreadSheet.ActiveSheet()->SetCaption(u"Gone");
  // The caption change left the redo list intact, so both steps can still be replayed.
  History.Redo(2);
  ASSERT_EQ(SpreadSheet.SheetCount(), 2);
  EXPECT_EQ(SpreadSheet.ActiveSheet()->Caption(), u"Gone1");
  EXPECT_EQ(Text(0, 0), u"x");
  // Puts the sheet back on the redo side, where the redo list is what keeps it.
  History.Undo(2);
  // A new step drops the redo list and with it the sheet it kept.
  Sheet().CreateCell(5, 5)->SetAsString(u"new step");
  EXPECT_EQ(History.RedoActionCount(), 0);
  EXPECT_EQ(SpreadSheet.SheetCount(), 1);
}

// --- styles, rows and columns -----------------------------------------------------------------

namespace {

// Builds a centred style from a copy of the default one. The hash is computed after the alignment
// is set and before the style is added, so it matches the final content. Callers must go on with
// the handle that AddStyle returns, because tests compare styles by address.
TdxSpreadSheetCellStyleHandle* CenteredStyle(TdxSpreadSheetCellStyles& AStyles) {
  TdxSpreadSheetCellStyleHandle* handle = AStyles.DefaultStyle()->Clone();
  handle->SetAlignHorz(TdxSpreadSheetDataAlignHorz::ssahCenter);
  handle->CalculateHash();
  return AStyles.AddStyle(handle);
}

}  // namespace

TEST_F(TdxSpreadSheetHistoryCellsTest, StyleChangesOfACellAndItsValueFormOneStep) {
  TdxSpreadSheetCellStyles& styles = SpreadSheet.CellStyles();
  TdxSpreadSheetCell* cell = Sheet().CreateCell(1, 1);
  cell->SetAsString(u"text");
  TdxSpreadSheetCellStyleHandle* original = cell->StyleHandle();
  TdxSpreadSheetCellStyleHandle* centered = CenteredStyle(styles);
  ASSERT_NE(original, centered);

  // The command is built from the cell while it still has its old style; after the next line that
  // style could no longer be read from it.
  History.AddCommand(std::make_unique<TdxSpreadSheetHistoryChangeCellStyleCommand>(cell));
  cell->SetStyleHandle(centered);
  EXPECT_EQ(History.UndoActionCount(), 1);  // joins the value change of the same cell
  TdxSpreadSheetCell* other = Sheet().CreateCell(1, 2);
  History.AddCommand(std::make_unique<TdxSpreadSheetHistoryChangeCellStyleCommand>(other));
  other->SetStyleHandle(centered);
  EXPECT_EQ(History.UndoActionCount(), 2);

  History.Undo();
  EXPECT_EQ(Sheet().GetCell(1, 1)->StyleHandle(), centered);
  // Creation, value and style of the cell are one step, so the cell itself disappears rather than
  // falling back to its original style.
  History.Undo();
  EXPECT_EQ(Sheet().GetCell(1, 1), nullptr);
  History.Redo();
  ASSERT_NE(Sheet().GetCell(1, 1), nullptr);
  EXPECT_EQ(Sheet().GetCell(1, 1)->StyleHandle(), centered);
  EXPECT_EQ(Text(1, 1), u"text");
}

TEST_F(TdxSpreadSheetHistoryCellsTest, ADeletedCellComesBackWithValueAndStyle) {
  TdxSpreadSheetCellStyleHandle* centered = CenteredStyle(SpreadSheet.CellStyles());
  TdxSpreadSheetCell* cell = Sheet().CreateCell(4, 4);
  cell->SetAsFloat(7.25);
  cell->SetStyleHandle(centered);
  // Drops the steps that made and filled the cell, so the deletion is the only one left to move
  // through.
  History.Clear();

  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteCellsAction>);
  // Has to come before the deletion, as it reads the cell through its pointer. From then on the
  // test fetches the cell by position and no longer uses that pointer.
  History.AddCommand(std::make_unique<TdxSpreadSheetHistoryDeleteCellCommand>(cell));
  Sheet().Rows().GetItem(4)->RowCells().Delete(4);
  History.EndAction();
  ASSERT_EQ(Sheet().GetCell(4, 4), nullptr);

  History.Undo();
  ASSERT_NE(Sheet().GetCell(4, 4), nullptr);
  EXPECT_EQ(Sheet().GetCell(4, 4)->StyleHandle(), centered);
  History.Redo();
  EXPECT_EQ(Sheet().GetCell(4, 4), nullptr);
  // A second round shows that redoing the deletion leaves the command able to restore the cell
  // once more.
  History.Undo();
  EXPECT_EQ(Sheet().GetCell(4, 4)->StyleHandle(), centered);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, InsertCellsActionDiscardsRealStyleCommands) {
  TdxSpreadSheetCell* cell = Sheet().CreateCell(0, 0);
  History.Clear();
  History.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryInsertCellsAction>);
  History.AddCommand(std::make_unique<TdxSpreadSheetHistoryChangeCellStyleCommand>(cell));
  // The cell is neither restyled nor deleted here: the test is about which commands this kind of
  // action takes in.
  History.AddCommand(std::make_unique<TdxSpreadSheetHistoryDeleteCellCommand>(cell));
  History.EndAction();
  EXPECT_EQ(History.UndoActionCount(), 0);  // nothing accepted, so nothing recorded
}

TEST_F(TdxSpreadSheetHistoryCellsTest, RowAndColumnChangesUndoAndRedo) {
  TdxSpreadSheetTableRows& rows = Sheet().Rows();
  const int32_t defaultHeight = rows.DefaultSize();
  // The model records each change itself, one undo step apiece.
  rows.CreateItem(3)->SetSize(40);
  Sheet().Columns().CreateItem(2)->SetVisible(false);
  rows.SetDefaultSize(defaultHeight + 7);
  ASSERT_EQ(History.UndoActionCount(), 3);

  // Undone in reverse: the default height, the column's visibility, then the height of row 3. That
  // row follows the default again, and the default is back at its old value.
  History.Undo(3);
  EXPECT_EQ(rows.DefaultSize(), defaultHeight);
  EXPECT_TRUE(Sheet().Columns().ItemState(2).Visible);
  EXPECT_TRUE(rows.ItemState(3).DefaultSize);
  EXPECT_FALSE(rows.ItemState(3).CustomSize);
  EXPECT_EQ(rows.GetItemSize(3), defaultHeight);

  History.Redo(3);
  // Stays 40 although the default is now 7 higher, because a size of its own takes precedence over
  // the default.
  EXPECT_EQ(rows.GetItemSize(3), 40);
  EXPECT_TRUE(rows.ItemState(3).CustomSize);
  EXPECT_FALSE(Sheet().Columns().ItemState(2).Visible);
  EXPECT_EQ(rows.DefaultSize(), defaultHeight + 7);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, ADeletedRowComesBackWithSizeAndStyle) {
  TdxSpreadSheetCellStyleHandle* centered = CenteredStyle(SpreadSheet.CellStyles());
  TdxSpreadSheetTableRows& rows = Sheet().Rows();
  TdxSpreadSheetTableItem* row = rows.CreateItem(2);
  row->SetSize(33);
  row->Style().SetHandle(centered);
  History.Clear();
  // Added without a bracket, so it becomes a step by itself. It must precede the deletion, since
  // it reads size and style from the row.
  History.AddCommand(std::make_unique<TdxSpreadSheetHistoryDeleteItemCommand>(row));
  rows.Delete(2);
  ASSERT_EQ(rows.GetItem(2), nullptr);

  History.Undo();
  ASSERT_NE(rows.GetItem(2), nullptr);
  EXPECT_EQ(rows.GetItemSize(2), 33);
  EXPECT_EQ(rows.GetItem(2)->StyleHandle(), centered);
  History.Redo();
  EXPECT_EQ(rows.GetItem(2), nullptr);
  History.Undo();
  EXPECT_EQ(rows.GetItemSize(2), 33);
}

TEST_F(TdxSpreadSheetHistoryCellsTest, AFormulaChangedFromOutsideGetsItsTextBack) {
  // The command is tried alone, on the stack and outside the history lists, so the text changes
  // below should not record steps either.
  SpreadSheet.OptionsBehavior().SetHistory(false);
  TdxSpreadSheetCell* cell = Sheet().CreateCell(2, 1);
  cell->SetText(u"=A1+1", true);
  ASSERT_TRUE(cell->IsFormula());
  // Takes the old text while the formula still has it. The following SetText changes the formula,
  // and only the command then knows "=A1+1".
  TdxSpreadSheetHistoryFormulaChangedCommand command(*cell->AsFormula(), cell->AsFormula()->AsText());
  cell->SetText(u"=#REF!+1", true);
  ASSERT_NE(cell->AsFormula()->AsText(), u"=A1+1");

  command.Undo();
  ASSERT_TRUE(Sheet().GetCell(2, 1)->IsFormula());
  EXPECT_EQ(Sheet().GetCell(2, 1)->AsFormula()->AsText(), u"=A1+1");
  // The anchor cell is made again when it went meanwhile.
  Sheet().Rows().GetItem(2)->RowCells().Delete(1);
  // The same command runs a second time, now without its cell, so it must find its target by
  // sheet, row and column and not through a kept cell pointer.
  command.Undo();
  ASSERT_NE(Sheet().GetCell(2, 1), nullptr);
  EXPECT_EQ(Sheet().GetCell(2, 1)->AsFormula()->AsText(), u"=A1+1");
}

TEST_F(TdxSpreadSheetHistoryCellsTest, AGroupsRangeChangeUndoesAndRedoes) {
  TdxSpreadSheetTableItemGroups& groups = Sheet().Columns().Groups();
  groups.Add(2, 4);
  ASSERT_EQ(groups.Count(), 1);
  TdxSpreadSheetTableItemGroup* group = groups.Items(0);
  // The start moves to 6 while the finish is still 4, so the range is complete only after the
  // second call; the update bracket spans both. It does not merge history steps: the two changes
  // are recorded separately.
  group->BeginUpdate();
  group->SetStartIndex(6);
  group->SetFinishIndex(9);
  group->EndUpdate();
  ASSERT_EQ(groups.Items(0)->StartIndex(), 6);
  ASSERT_EQ(History.UndoActionCount(), 3);  // the add and the two range changes

  // Takes back the finish, then the start, giving 2 to 4 again, and stops short of the step that
  // added the group.
  History.Undo(2);
  ASSERT_EQ(groups.Count(), 1);
  EXPECT_EQ(groups.Items(0)->StartIndex(), 2);
  EXPECT_EQ(groups.Items(0)->FinishIndex(), 4);
  History.Redo(2);
  EXPECT_EQ(groups.Items(0)->StartIndex(), 6);
  EXPECT_EQ(groups.Items(0)->FinishIndex(), 9);
  groups.DeleteAll();
  EXPECT_EQ(groups.Count(), 0);
  // Removing the groups was one step, so one undo returns the group with its last range, 6 to 9.
  // The three steps before it are then still there to undo.
  History.Undo();
  ASSERT_EQ(groups.Count(), 1);
  EXPECT_EQ(groups.Items(0)->FinishIndex(), 9);
  History.Undo(3);
  EXPECT_EQ(groups.Count(), 0);
}
