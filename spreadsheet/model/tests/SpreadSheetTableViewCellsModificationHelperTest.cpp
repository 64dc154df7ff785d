/*
 * Checks what else has to change when cells of a sheet are inserted, deleted or moved: formulas,
 * merged areas, defined names, outline groups, print settings, conditional formatting and styles.
 * The usual course is to fill a book, make one edit, compare the result as text, then undo and
 * redo and compare again. Edits take zero-based indexes while the expected texts use A1
 * references, so index 2 is row 3 or column C. An edit counts as one undo step whatever it
 * touches, and a refused edit leaves neither changes nor a step. The confirmation handler is
 * global, so the helper that installs it also removes it.
 */
#include <gtest/gtest.h>

#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/model/tests/SheetEditBook.h"

using CM = TdxSpreadSheetCellsModification;

namespace {

// Confirmations answered by the test; the handler is taken away again at the end.
class TConfirmations {
 public:
  // The handler keeps a pointer to this object, so the object must stay where it is until its
  // destructor has removed the handler. It records each question, which lets a test check both the
  // wording and how often it was asked.
  explicit TConfirmations(bool AAnswer) {
    dxSpreadSheetSetConfirmationHandler([this, AAnswer](const String& AMessage) {
      Messages.push_back(platform::ToUtf8(AMessage));
      return AAnswer;
    });
  }
  ~TConfirmations() { dxSpreadSheetSetConfirmationHandler(nullptr); }
  std::vector<std::string> Messages;
};

}  // namespace

// Two rows go in above row 3, so everything from row 3 down moves by two: the formula goes from
// A10 to A12, its A5 becomes A7, and the end of its range goes from A8 to A10 while A1 stays.
TEST(TdxSpreadSheetTableViewInsertCellsHelper, RowsTakeFormulasAndMergedAreasAlong) {
  TSheetEditBook book;
  book.Set(u"A5", u"3");
  book.Set(u"A10", u"=A5+SUM(A1:A8)");
  book.Sheet->MergedCells().Add(String(u"C5:D6"));
  book.Sheet->MergedCells().Add(String(u"F1:F4"));  // across the inserted rows: grows
  // Counted after the setup, because filling cells and merging may add steps of their own.
  const int32_t steps = book.Book.History().UndoActionCount();
  dxSpreadSheetInsertRows(book.Sheet, 2, 2);
  EXPECT_EQ(book.Book.History().UndoActionCount(), steps + 1);
  // Kept as a lambda so that the state after redo is held to the very same checks as the state
  // after the edit.
  auto inserted = [&] {
    EXPECT_EQ(book.Text(u"A12"), "=A7+SUM(A1:A10)");
    EXPECT_EQ(book.Text(u"A7"), "3");
    EXPECT_EQ(book.Text(u"A5"), "");
    EXPECT_EQ(book.Merged(), "F1:F6 C7:D8");
  };
  inserted();
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Text(u"A10"), "=A5+SUM(A1:A8)");
  EXPECT_EQ(book.Text(u"A5"), "3");
  EXPECT_EQ(book.Merged(), "F1:F4 C5:D6");
  book.Book.History().Redo(1);
  inserted();
}

// Rows 4 and 5 go. A reference to a deleted cell (A4) turns into #REF!, one below moves up (A8 to
// A6), and a range that is only partly deleted shrinks (A3:A6 to A3:A4).
TEST(TdxSpreadSheetTableViewDeleteCellsHelper, DeletedRowsLeaveReferenceErrorsThatUndoTakesBack) {
  TSheetEditBook book;
  book.Set(u"A8", u"5");
  book.Set(u"A10", u"=A4+A8+SUM(A3:A6)");
  book.Set(u"B4", u"=A1");                          // in the deleted rows
  book.Set(u"B20", u"=$A$1");                       // its place moves, its text stays
  book.Sheet->MergedCells().Add(String(u"C4:D5"));  // wholly deleted
  book.Sheet->MergedCells().Add(String(u"E2:E9"));  // shrinks
  dxSpreadSheetDeleteRows(book.Sheet, 3, 2);
  auto deleted = [&] {
    EXPECT_EQ(book.Text(u"A8"), "=#REF!+A6+SUM(A3:A4)");
    EXPECT_EQ(book.Text(u"A6"), "5");
    EXPECT_EQ(book.Text(u"B18"), "=$A$1");
    // Row 6 has moved up into this place and was empty in column B.
    EXPECT_EQ(book.Text(u"B4"), "");
    EXPECT_EQ(book.Merged(), "E2:E7");
  };
  deleted();
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Text(u"A10"), "=A4+A8+SUM(A3:A6)");
  // The formula itself was deleted here, so undo has to bring back the cell and not just correct
  // references.
  EXPECT_EQ(book.Text(u"B4"), "=A1");
  EXPECT_EQ(book.Text(u"B20"), "=$A$1");
  EXPECT_EQ(book.Merged(), "E2:E9 C4:D5");
  book.Book.History().Redo(1);
  deleted();
}

TEST(TdxSpreadSheetTableViewInsertCellsHelper, DataPushedOffTheSheetIsRefused) {
  const std::string message =
      "To prevent possible loss of data, shifting non-blank cells off the worksheet has been canceled. "
      "Select "
      "another location in which to insert new cells, or delete data from the end of your worksheet.";
  TSheetEditBook book;
  // A value in the last column has nowhere to go when a column is inserted before it.
  book.Sheet->CreateCell(0, dxSpreadSheetMaxColumnIndex)->SetAsFloat(1);
  book.Set(u"A1", u"2");
  const int32_t steps = book.Book.History().UndoActionCount();
  EXPECT_THROW_MESSAGE(dxSpreadSheetInsertColumns(book.Sheet, 0, 1), EdxSpreadSheetError,
                       platform::FromUtf8(message));
  // The check has to come before the first change, or A1 would already stand in B1 when the error
  // is raised.
  EXPECT_EQ(book.Text(u"A1"), "2");  // nothing moved
  EXPECT_EQ(book.Book.History().UndoActionCount(), steps);
  // A custom width alone is no data: the insert proceeds and the column leaves the grid.
  TSheetEditBook sized;
  sized.Sheet->Columns().CreateItem(dxSpreadSheetMaxColumnIndex)->SetSize(120);
  sized.Set(u"A1", u"2");
  dxSpreadSheetInsertColumns(sized.Sheet, 0, 1);
  EXPECT_EQ(sized.Text(u"B1"), "2");
  // The sized column was pushed past the edge, and its left neighbour had no item that could take
  // its place.
  EXPECT_EQ(sized.Sheet->Columns().GetItem(dxSpreadSheetMaxColumnIndex), nullptr);
  // The same for rows and a vertical shift of a few columns.
  TSheetEditBook rows;
  // The value stands in the last row of column C, so only a downward shift that includes column C
  // can push it off.
  rows.Sheet->CreateCell(dxSpreadSheetMaxRowIndex, 2)->SetAsFloat(1);
  EXPECT_THROW(dxSpreadSheetInsertCells(rows.Sheet, SheetArea(u"B1:C1"), CM::cmShiftCellsVertically),
               EdxSpreadSheetError);
  dxSpreadSheetInsertCells(rows.Sheet, SheetArea(u"A1:B1"),
                           CM::cmShiftCellsVertically);  // column C not in the way
}

TEST(TdxSpreadSheetTableViewDeleteCellsHelper, MergedAreasCutByACellShiftNeedConsent) {
  // Deleting B2:C3 pulls the cells right of it two columns left, in rows 2 and 3 only. D2:E2 lies
  // wholly in those rows and becomes B2:C2. C3:D4 reaches into row 4, which stands still, so it
  // cannot move as a whole and would have to be unmerged.
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    TSheetEditBook book;
    book.Set(u"F2", u"x");
    book.Sheet->MergedCells().Add(String(u"D2:E2"));  // inside the moving region: moves along
    book.Sheet->MergedCells().Add(String(u"C3:D4"));  // cut by the region's lower edge
    const int32_t steps = book.Book.History().UndoActionCount();
    // Declared inside the loop so that the handler is gone before the next pass installs its own,
    // also when the pass ends by continue.
    TConfirmations confirmations(answer);
    dxSpreadSheetDeleteCells(book.Sheet, SheetArea(u"B2:C3"), CM::cmShiftCellsHorizontally);
    // One question is expected for the whole edit. The test stops here if there is none, since the
    // next line reads the first message.
    ASSERT_EQ(confirmations.Messages.size(), 1u);
    EXPECT_EQ(confirmations.Messages[0],
              "This operation will cause some merged cells to unmerge. Do you wish to continue?");
    // A refusal is no error: the call returns quietly, with cells, merged areas and history as
    // they were.
    if (!answer) {
      EXPECT_EQ(book.Merged(), "D2:E2 C3:D4");
      EXPECT_EQ(book.Text(u"F2"), "x");
      EXPECT_EQ(book.Book.History().UndoActionCount(), steps);
      continue;
    }
    EXPECT_EQ(book.Merged(), "B2:C2");
    EXPECT_EQ(book.Text(u"D2"), "x");
    // A single undo restores both the area that moved and the one that was dissolved.
    book.Book.History().Undo(1);
    EXPECT_EQ(book.Merged(), "D2:E2 C3:D4");
    EXPECT_EQ(book.Text(u"F2"), "x");
  }
  // The programmatic forms raise instead of asking.
  TSheetEditBook book;
  // Only column B moves up here, while the area also covers column A, so the shift would cut it
  // along its side.
  book.Sheet->MergedCells().Add(String(u"A2:B3"));
  EXPECT_THROW_MESSAGE(
      dxSpreadSheetDeleteCells(book.Sheet, SheetArea(u"B1:B2"), CM::cmShiftCellsVertically,
                               TdxSpreadSheetTableViewMergedCellsConflictResolution::mccrRaiseException),
      EdxSpreadSheetError, u"This operation will cause some merged cells to unmerge.");
  EXPECT_EQ(book.Merged(), "A2:B3");
}

TEST(TdxSpreadSheetTableViewInsertCellsHelper, CellShiftsMoveOnlyTheirBand) {
  TSheetEditBook book;
  book.Set(u"B2", u"1");
  book.Set(u"C2", u"2");
  book.Set(u"B5", u"3");
  book.Set(u"E1", u"=B2+C2+B5");
  // Column B moves down by two from row 2 on, so B2 becomes B4 and B5 becomes B7. C2 is outside
  // the band and keeps its place in the formula.
  dxSpreadSheetInsertCells(book.Sheet, SheetArea(u"B2:B3"), CM::cmShiftCellsVertically);
  EXPECT_EQ(book.Text(u"B4"), "1");
  EXPECT_EQ(book.Text(u"B7"), "3");
  EXPECT_EQ(book.Text(u"C2"), "2");
  EXPECT_EQ(book.Text(u"E1"), "=B4+C2+B7");
  // Row 2 moves right by two columns, taking C2 to E2. B4 and B7 lie in other rows and are not
  // touched.
  dxSpreadSheetInsertCells(book.Sheet, SheetArea(u"A2:B2"), CM::cmShiftCellsHorizontally);
  EXPECT_EQ(book.Text(u"E2"), "2");
  EXPECT_EQ(book.Text(u"E1"), "=B4+E2+B7");  // row 1 stays
  // The deletions mirror the insertions in reverse order, so that each takes out exactly the blank
  // cells its partner put in.
  dxSpreadSheetDeleteCells(book.Sheet, SheetArea(u"A2:B2"), CM::cmShiftCellsHorizontally);
  dxSpreadSheetDeleteCells(book.Sheet, SheetArea(u"B2:B3"), CM::cmShiftCellsVertically);
  EXPECT_EQ(book.Text(u"E1"), "=B2+C2+B5");
  // Four edits make four steps. The formula reads the same before and after, so the cells are
  // checked as well.
  book.Book.History().Undo(4);
  EXPECT_EQ(book.Text(u"E1"), "=B2+C2+B5");
  EXPECT_EQ(book.Text(u"B2"), "1");
  EXPECT_EQ(book.Text(u"B5"), "3");
}

TEST(TdxSpreadSheetTableViewMoveCellsModificationHelper, ABlockMovesWithItsReferencesAndMergedAreas) {
  TSheetEditBook book;
  book.Set(u"A1", u"1");
  book.Set(u"B2", u"2");
  book.Set(u"E5", u"old");
  book.Set(u"H1", u"=A1+B2+E5");
  book.Sheet->MergedCells().Add(String(u"A2:B2"));  // inside the block: goes along
  book.Sheet->MergedCells().Add(String(u"E5:F5"));  // meets the target: removed
  book.Set(u"A2", u"2");
  // The point names the new top-left cell, column first. The block goes three columns right and
  // three rows down, so A1 lands on D4 and B2 on E5.
  dxSpreadSheetMoveCells(book.Sheet, SheetArea(u"A1:B2"), TPoint{3, 3});
  auto moved = [&] {
    EXPECT_EQ(book.Text(u"D4"), "1");
    EXPECT_EQ(book.Text(u"D5"), "2");
    EXPECT_EQ(book.Text(u"A1"), "");
    // References to moved cells follow them, B2 becoming E5, while the reference to the
    // overwritten E5 keeps its address and does not turn into an error.
    EXPECT_EQ(book.Text(u"H1"), "=D4+E5+E5");  // what stood at E5 is gone
    // The area E5:F5 goes as a whole, although only E5 lies in the target block.
    EXPECT_EQ(book.Merged(), "D5:E5");
  };
  moved();
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Text(u"A1"), "1");
  EXPECT_EQ(book.Text(u"E5"), "old");
  EXPECT_EQ(book.Text(u"H1"), "=A1+B2+E5");
  EXPECT_EQ(book.Merged(), "A2:B2 E5:F5");
  book.Book.History().Redo(1);
  moved();
}

// A merged block whose only value sits in a covered cell (typed there after the merge) arrives as it
// left: the value is not gathered into the top-left cell, and undo and redo agree with the move.
TEST(TdxSpreadSheetTableViewMoveCellsModificationHelper, AMergedBlockKeepsAValueInACoveredCell) {
  TSheetEditBook book;
  book.Sheet->MergedCells().Add(String(u"B5:C5"));
  // The order matters: the value is entered after the merge, so it stays in the covered cell C5
  // while the top-left cell B5 is empty.
  book.Set(u"C5", u"=H9+1");
  book.Set(u"A5", u"x");
  // Column index 4 and row index 0 are E1, so A5, B5 and C5 go to E1, F1 and G1.
  dxSpreadSheetMoveCells(book.Sheet, SheetArea(u"A5:C5"), TPoint{4, 0});
  auto moved = [&] {
    EXPECT_EQ(book.Text(u"E1"), "x");
    EXPECT_EQ(book.Text(u"F1"), "");
    // The formula keeps H9 although it moved itself, because a move changes only references to
    // cells inside the block.
    EXPECT_EQ(book.Text(u"G1"), "=H9+1");
    EXPECT_EQ(book.Merged(), "F1:G1");
  };
  moved();
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Text(u"C5"), "=H9+1");
  EXPECT_EQ(book.Text(u"B5"), "");
  EXPECT_EQ(book.Text(u"G1"), "");
  EXPECT_EQ(book.Merged(), "B5:C5");
  book.Book.History().Redo(1);
  moved();
}

// Absolute references have to follow too: the dollar signs matter when a formula is copied, not
// when the cells it names are shifted.
TEST(TdxSpreadSheetTableViewInsertCellsHelper, DefinedNamesFollowAndUndoTakesThemBack) {
  TSheetEditBook book;
  TdxSpreadSheetDefinedName* name = book.Book.DefinedNames().Add(u"Rate", u"=Sheet1!$A$5");
  TdxSpreadSheetDefinedName* block = book.Book.DefinedNames().Add(u"Block", u"=Sheet1!$B$2:$B$9");
  // Two rows go in above row 2, so row 5 becomes 7 and the block 2 to 9 becomes 4 to 11.
  dxSpreadSheetInsertRows(book.Sheet, 1, 2);
  EXPECT_EQ(platform::ToUtf8(name->Reference()), "=Sheet1!$A$7");
  EXPECT_EQ(platform::ToUtf8(block->Reference()), "=Sheet1!$B$4:$B$11");  // row 2 is where rows go in
  // Index 6 is row 7, the very row that the first name now points to. For the block it is an inner
  // row, so only its end moves, from 11 to 10.
  dxSpreadSheetDeleteRows(book.Sheet, 6, 1);
  EXPECT_EQ(platform::ToUtf8(name->Reference()), "=Sheet1!#REF!");
  EXPECT_EQ(platform::ToUtf8(block->Reference()), "=Sheet1!$B$4:$B$10");
  book.Book.History().Undo(1);
  // The address cannot be worked out from #REF!, so undo depends on what was kept when the row was
  // deleted.
  EXPECT_EQ(platform::ToUtf8(name->Reference()), "=Sheet1!$A$7");
  book.Book.History().Undo(1);
  EXPECT_EQ(platform::ToUtf8(name->Reference()), "=Sheet1!$A$5");
  EXPECT_EQ(platform::ToUtf8(block->Reference()), "=Sheet1!$B$2:$B$9");
  // Redoing both steps at once has to end in the same error as doing them one by one.
  book.Book.History().Redo(2);
  EXPECT_EQ(platform::ToUtf8(name->Reference()), "=Sheet1!#REF!");
}

namespace {

// Lists the groups with one-based rows, a parent before its children, so the two groups of the
// next test read "3..5 4..4". Nesting itself does not show in the text.
std::string Groups(TdxSpreadSheetTableItemGroups& AGroups) {
  std::string result;
  // A named std::function is needed because the lambda calls itself, which it could not do through
  // an auto variable still being initialized.
  std::function<void(const TdxSpreadSheetTableItemGroupState&)> walk = [&](const auto& AState) {
    for (const auto& child : AState.Children) {
      if (!result.empty()) result += " ";
      result += std::to_string(child.StartIndex + 1) + ".." + std::to_string(child.FinishIndex + 1);
      walk(child);
    }
  };
  walk(AGroups.SaveState());
  return result;
}

}  // namespace

// The rule for inserted rows is not symmetric: rows put in right below a group's last row join it,
// while rows put in at its first row push it down.
TEST(TdxSpreadSheetTableViewCellsModificationHelper, OutlineGroupsGrowShrinkAndGoWithTheirRows) {
  struct TCase {
    bool Insert;
    int32_t Row, Count;  // 1-based first row
    // Outer group first, then the inner one if it is still there; empty when both are gone.
    const char* Expected;
  } cases[] = {
      {true, 6, 1, "3..6 4..4"},   // right below the group: it grows
      {true, 3, 1, "4..6 5..5"},   // at its start: it moves
      {true, 5, 2, "3..7 4..6"},   // inside the outer, right below the inner: both grow
      {false, 4, 2, "3..3"},       // part of it: it shrinks, the inner group goes
      {false, 3, 4, ""},           // all of it: it goes
      {false, 1, 1, "2..4 3..3"},  // above: it moves up
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Row) + (c.Insert ? " insert" : " delete"));
    TSheetEditBook book;
    TdxSpreadSheetTableItemGroups& groups = book.Sheet->Rows().Groups();
    groups.Add(2, 4);  // rows 3..5
    groups.Add(3, 3);  // row 4, inside
    // Undo is compared with the text taken before the edit, so a group that vanished has to come
    // back at its old level and with its old rows.
    const std::string before = Groups(groups);
    if (c.Insert)
      dxSpreadSheetInsertRows(book.Sheet, c.Row - 1, c.Count);
    else
      dxSpreadSheetDeleteRows(book.Sheet, c.Row - 1, c.Count);
    EXPECT_EQ(Groups(groups), c.Expected);
    book.Book.History().Undo(1);
    EXPECT_EQ(Groups(groups), before);
    book.Book.History().Redo(1);
    EXPECT_EQ(Groups(groups), c.Expected);
  }
}

// The new column goes between B and the old C. It copies B's fill and width, but its borders come
// from the edges it now touches: B's right border on its left and the old C's left border on its
// right.
TEST(TdxSpreadSheetTableViewInsertCellsHelper, InsertedColumnTakesItsNeighboursStyleAndFacingBorders) {
  TSheetEditBook book;
  TdxSpreadSheetTableColumns& columns = book.Sheet->Columns();
  TdxSpreadSheetCellStyle& b = columns.CreateItem(1)->Style();
  b.Brush().SetBackgroundColor(0x00FF00);
  b.GetBorder(TcxBorder::bRight).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThick);
  // This dotted line is the trap: had B's style been copied as it is, it would turn up as the new
  // column's left border.
  b.GetBorder(TcxBorder::bLeft).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDotted);
  columns.CreateItem(2)
      ->Style()
      .GetBorder(TcxBorder::bLeft)
      .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsDouble);
  columns.GetItem(1)->SetSize(120);
  book.Set(u"B3", u"x");
  // The cell B3 has a look of its own that differs from its column's, so its new neighbour has to
  // follow the cell, thin, and not the column, thick.
  book.Cell(u"B3")->Style().GetBorder(TcxBorder::bRight).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  dxSpreadSheetInsertColumns(book.Sheet, 2, 1);
  TdxSpreadSheetTableItem* inserted = columns.GetItem(2);
  ASSERT_NE(inserted, nullptr);
  const TdxSpreadSheetCellStyleHandle* style = inserted->StyleHandle();
  EXPECT_EQ(style->Brush()->BackgroundColor, static_cast<TColor>(0x00FF00));
  const auto& borders = *style->Borders();
  EXPECT_EQ(borders.BorderStyle[0], TdxSpreadSheetCellBorderStyle::sscbsThick);   // B's right as its left
  EXPECT_EQ(borders.BorderStyle[2], TdxSpreadSheetCellBorderStyle::sscbsDouble);  // the old C's left
  EXPECT_EQ(inserted->OwnSize(), 120);
  // The cell beside B3 takes the cell's look: B3 draws a right border, the column after none
  // at row 3 but its left border, so the pair keeps both.
  TdxSpreadSheetCell* beside = book.Sheet->GetCell(2, 2);
  ASSERT_NE(beside, nullptr);
  EXPECT_EQ(beside->StyleHandle()->Borders()->BorderStyle[0], TdxSpreadSheetCellBorderStyle::sscbsThin);
  // Only the look is carried over, never the value.
  EXPECT_EQ(book.Text(u"C3"), "");
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Sheet->GetCell(2, 2), nullptr);
  // Index 2 is the old column C again, with its double line back on the left.
  EXPECT_EQ(columns.GetItem(2)->StyleHandle()->Borders()->BorderStyle[0],
            TdxSpreadSheetCellBorderStyle::sscbsDouble);
  book.Book.History().Redo(1);
  // Both cell and column are fetched anew, as undo and redo may have replaced the objects.
  ASSERT_NE(book.Sheet->GetCell(2, 2), nullptr);
  EXPECT_EQ(book.Sheet->GetCell(2, 2)->StyleHandle()->Borders()->BorderStyle[0],
            TdxSpreadSheetCellBorderStyle::sscbsThin);
  EXPECT_EQ(columns.GetItem(2)->StyleHandle()->Brush()->BackgroundColor, static_cast<TColor>(0x00FF00));
}

// Three rows go in above row 5. The print area around that place grows from 40 to 43 rows, the
// title rows 2 and 3 lie above it and stay, and the break at 19 moves to 22.
TEST(TdxSpreadSheetTableViewCellsModificationHelper, PrintAreaTitlesAndPageBreaksFollowRows) {
  TSheetEditBook book;
  TdxSpreadSheetTableViewOptionsPrint& print = book.Sheet->OptionsPrint();
  print.Source().Area().SetRect(SheetArea(u"A1:H40"));
  print.Source().RowsToRepeat().SetRect(SheetArea(u"A2:XFD3"));
  print.Pagination().SetRowPageBreaks({19, 50});  // the second lies outside the print area
  dxSpreadSheetInsertRows(book.Sheet, 4, 3);
  EXPECT_EQ(print.Source().Area().Rect(), SheetArea(u"A1:H43"));
  EXPECT_EQ(print.Source().RowsToRepeat().Rect(), SheetArea(u"A2:XFD3"));
  EXPECT_EQ(print.Pagination().RowPageBreaks(), (std::vector<uint32_t>{22}));
  // Rows 1 to 3 hold all the title rows, so that setting becomes unassigned rather than an empty
  // range, and the break goes back from 22 to 19.
  dxSpreadSheetDeleteRows(book.Sheet, 0, 3);  // takes the titles with it
  EXPECT_EQ(print.Source().Area().Rect(), SheetArea(u"A1:H40"));
  EXPECT_FALSE(print.Source().RowsToRepeat().Assigned());
  EXPECT_EQ(print.Pagination().RowPageBreaks(), (std::vector<uint32_t>{19}));
  book.Book.History().Undo(2);
  EXPECT_EQ(print.Source().Area().Rect(), SheetArea(u"A1:H40"));
  EXPECT_EQ(print.Source().RowsToRepeat().Rect(), SheetArea(u"A2:XFD3"));
  // The break at 50 was dropped by the insert, so shifting the remaining one back would not do:
  // undo has to restore the list as it was.
  EXPECT_EQ(print.Pagination().RowPageBreaks(), (std::vector<uint32_t>{19, 50}));
}

TEST(TdxSpreadSheetTableViewCellsModificationHelper, EveryRangeOfAPrintAreaFollowsItsRows) {
  TSheetEditBook book;
  TdxSpreadSheetTableViewOptionsPrintRect& area = book.Sheet->OptionsPrint().Source().Area();
  area.SetRects({SheetArea(u"A1:B2"), SheetArea(u"D5:E6"), SheetArea(u"G10:G10")});
  // The rows go in above row 4, so the first range stays and the other two move down by two.
  dxSpreadSheetInsertRows(book.Sheet, 3, 2);
  EXPECT_EQ(area.Rects(),
            (std::vector<TRect>{SheetArea(u"A1:B2"), SheetArea(u"D7:E8"), SheetArea(u"G12:G12")}));
  // Rect gives the one rectangle around all the ranges, from the first one's A1 to the last one's
  // G12.
  EXPECT_EQ(area.Rect(), SheetArea(u"A1:G12"));
  // Index 11 is row 12, the only row of the third range, which therefore leaves the list while the
  // others stay.
  dxSpreadSheetDeleteRows(book.Sheet, 11, 1);  // the last range goes
  EXPECT_EQ(area.Rects(), (std::vector<TRect>{SheetArea(u"A1:B2"), SheetArea(u"D7:E8")}));
  book.Book.History().Undo(2);
  EXPECT_EQ(area.Rects(),
            (std::vector<TRect>{SheetArea(u"A1:B2"), SheetArea(u"D5:E6"), SheetArea(u"G10:G10")}));
}

namespace {

// A space follows each area and a bar stands between rules, so the texts end in a space and have
// two before a bar. The areas keep their stored order, which makes the order of the pieces after a
// cut part of what is checked.
std::string RuleAreas(TdxSpreadSheetCustomConditionalFormatting& ARules) {
  std::string result;
  for (int32_t i = 0; i < ARules.Count(); ++i) {
    if (i > 0) result += " | ";
    for (const TRect& area : ARules.Rules(i)->Areas())
      result += platform::ToUtf8(dxSpreadSheetAreaToA1(area)) + " ";
  }
  return result;
}

}  // namespace

TEST(TdxSpreadSheetTableViewCellsModificationHelper, ConditionalFormattingAreasFollowAndAreCutByCellShifts) {
  TSheetEditBook book;
  TdxSpreadSheetCustomConditionalFormatting& rules = book.Sheet->ConditionalFormatting();
  rules.Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(SheetArea(u"D1:F10"));
  rules.Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(SheetArea(u"B1:C10"));
  // Columns B and C go, so D1:F10 moves left to B1:D10 and the second rule has nothing left to
  // cover.
  dxSpreadSheetDeleteColumns(book.Sheet, 1, 2);
  EXPECT_EQ(RuleAreas(rules), "B1:D10 ");  // the second rule lost its only area and went
  book.Book.History().Undo(1);
  // The rule that went is back in second place, with the order of the rules unchanged.
  EXPECT_EQ(RuleAreas(rules), "D1:F10  | B1:C10 ");
  book.Book.History().Redo(1);
  EXPECT_EQ(RuleAreas(rules), "B1:D10 ");
  book.Book.History().Undo(1);

  // Cells pushed down in column B cut both rules' areas along the column; the cells inserted
  // inside an area join it, as rows inserted inside it do.
  rules.Rules(0)->SetAreas({SheetArea(u"A1:C5")});
  dxSpreadSheetInsertCells(book.Sheet, SheetArea(u"B2:B3"), CM::cmShiftCellsVertically);
  // The column B piece of A1:C5 grows by the two inserted cells to B1:B7, and A and C are left as
  // pieces of five rows. B1:C10 splits the same way, into B1:B12 and C1:C10.
  EXPECT_EQ(RuleAreas(rules), "B1:B7 A1:A5 C1:C5  | B1:B12 C1:C10 ");
  book.Book.History().Undo(1);
  EXPECT_EQ(RuleAreas(rules), "A1:C5  | B1:C10 ");
  // At an area's first row they push it down, and beside it they join nothing.
  dxSpreadSheetInsertCells(book.Sheet, SheetArea(u"A1:C1"), CM::cmShiftCellsVertically);
  EXPECT_EQ(RuleAreas(rules), "A2:C6  | B2:C11 ");
  book.Book.History().Undo(1);
  dxSpreadSheetInsertCells(book.Sheet, SheetArea(u"C3:D4"), CM::cmShiftCellsHorizontally);
  // Rows 3 and 4 are pushed right from column C, which lies inside both areas, so those rows reach
  // to E. What lies above and below keeps its width as separate pieces.
  EXPECT_EQ(RuleAreas(rules), "A3:E4 A1:C2 A5:C5  | B3:E4 B1:C2 B5:C10 ");
  book.Book.History().Undo(1);
  EXPECT_EQ(RuleAreas(rules), "A1:C5  | B1:C10 ");
}

TEST(TdxSpreadSheetTableViewInsertCellsHelper, CellsShiftedOutOfAStyledColumnKeepTheirLook) {
  TSheetEditBook book;
  TdxSpreadSheetTableColumns& columns = book.Sheet->Columns();
  columns.CreateItem(1)->Style().Brush().SetBackgroundColor(0x00FF00);  // column B is green
  columns.CreateItem(3);
  book.Set(u"A2", u"x");
  // B2 has no cell of its own, and its green comes from the column alone, so a shift that moved
  // only existing cells would lose the colour.
  dxSpreadSheetInsertCells(book.Sheet, SheetArea(u"B2"), CM::cmShiftCellsHorizontally);
  // The empty green position B2 moved to C2, whose column has no style: it becomes a cell.
  TdxSpreadSheetCell* moved = book.Sheet->GetCell(1, 2);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->StyleHandle()->Brush()->BackgroundColor, static_cast<TColor>(0x00FF00));
  book.Book.History().Undo(1);
  // The cell was made by the shift, so undo has to remove it and not merely clear its colour.
  EXPECT_EQ(book.Sheet->GetCell(1, 2), nullptr);
  book.Book.History().Redo(1);
  ASSERT_NE(book.Sheet->GetCell(1, 2), nullptr);
  EXPECT_EQ(book.Sheet->GetCell(1, 2)->StyleHandle()->Brush()->BackgroundColor,
            static_cast<TColor>(0x00FF00));
}

// A sort moves a formula so that its relative reference to another sheet points above the first
// row: it shows #REF! but keeps its offset. Whether the next edit moves the formula or deletes
// it, undoing that edit and then the sort gives the formula its cell back.
TEST(TdxSpreadSheetTableViewCellsModificationHelper, AReferenceSortedOffTheSheetComesBackThroughUndo) {
  const struct {
    const char* Name;
    // The lambdas capture nothing, which lets them be stored as plain function pointers.
    void (*Edit)(TSheetEditBook&);
  } edits[] = {
      {"insert a row above", [](TSheetEditBook& ABook) { dxSpreadSheetInsertRows(ABook.Sheet, 0, 1); }},
      {"delete a row above", [](TSheetEditBook& ABook) { dxSpreadSheetDeleteRows(ABook.Sheet, 0, 1); }},
      {"delete its row", [](TSheetEditBook& ABook) { dxSpreadSheetDeleteRows(ABook.Sheet, 2, 1); }},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.Name);
    TSheetEditBook book;
    book.Sheet->SetCaption(u"Data");
    auto* refs = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Refs"));
    refs->CreateCell(0, 2)->SetAsFloat(7);
    book.Set(u"A3", u"100");
    book.Set(u"A7", u"=Refs!C1+1");
    // Clearing the history leaves just the sort and the edit on it, so the two undo calls below
    // meet exactly those.
    book.Book.History().Clear();
    // The formula's value is 7 + 1 = 8, less than 100, so it moves from A7 up to A3. Its reference
    // goes up by the same four rows, from row 1 to row -3, which does not exist.
    dxSpreadSheetSortByColumnValues(book.Sheet, SheetArea(u"A3:A7"), {TdxSortOrder::soAscending}, {0});
    ASSERT_EQ(book.Text(u"A3"), "=Refs!#REF!+1");
    edit.Edit(book);
    book.Book.History().Undo(1);
    // Undoing the edit must return the broken reference with its offset intact, although the text
    // shows nothing of it; the next undo counts on that offset.
    EXPECT_EQ(book.Text(u"A3"), "=Refs!#REF!+1");
    book.Book.History().Undo(1);
    EXPECT_EQ(book.Text(u"A7"), "=Refs!C1+1");
    EXPECT_EQ(book.Text(u"A3"), "100");
    // The value shows that the reference really reads C1 again and does not merely look right as
    // text.
    EXPECT_EQ(book.Cell(u"A7")->AsFormula()->Value().ToDouble(), 8);
  }
}
