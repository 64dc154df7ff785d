/*
 * Checks how the spreadsheet fills cells from a source area: number, text and date series,
 * direction, merged areas, formats, comments, formulas and undo. Most tests build a small sheet,
 * run one static helper on it and read the cells back, while one makes random fills and pastes and
 * compares the sheet before and after undo and redo. Coordinates are zero-based and come in two
 * orders: cxRect takes left, top, right, bottom, so the column first, but GetCell, CreateCell and
 * the Find calls take the row first. Where undo actions are counted, the history is cleared after
 * the source cells are written, so that only the fills count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetAutoFill.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

namespace {

using AutoFill = TdxSpreadSheetTableViewAutoFillingHelper;

// GoogleTest builds a new fixture object for every TEST_F, so each of these tests starts with its
// own empty Book. Cases looped over inside one test share that book and have to clear the sheet
// themselves.
class SheetAutoFillTest : public ::testing::Test {
 protected:
  // History is switched on before a test writes any cell, as the undo test counts and takes back
  // actions.
  void SetUp() override { Book.OptionsBehavior().SetHistory(true); }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetCell* Cell(int32_t ARow, int32_t AColumn) { return Sheet().GetCell(ARow, AColumn); }
  // The day count goes straight into SetAsDateTime and is compared with AsDateTime, so it has to
  // count from the same day zero as the sheet's dates. With another day zero the month-end case
  // would start from days that end no month.
  static double Date(int32_t AYear, int32_t AMonth, int32_t ADay) {
    return static_cast<double>(platform::DaysFromCivil(AYear, AMonth, ADay));
  }
  TdxSpreadSheet Book;
};

TEST_F(SheetAutoFillTest, NumbersAndTextsContinueTheirSeries) {
  struct TCase {
    const char* Name;
    std::vector<const char16_t*> Source;  // typed into column A from row 0
    int32_t Count;
    std::vector<const char16_t*> Expected;  // shown texts below the source
  };
  // A quarter wraps only while its number is 1 to 4: "Qtr 3" goes on to 4, 1, 2, but "Qtr 7"
  // counts plainly to 8. In the case 1, a, 2 the source repeats with a period of three rows and
  // each number moves on by one per period, which gives 2, a, 3 and not a line drawn through 1 and
  // 2.
  const std::vector<TCase> cases = {
      {"linear", {u"1", u"2"}, 3, {u"3", u"4", u"5"}},
      {"a lone number copies", {u"5"}, 2, {u"5", u"5"}},
      {"numbers around a text count on one by one", {u"1", u"a", u"2"}, 3, {u"2", u"a", u"3"}},
      {"number at a text's end", {u"Item 9"}, 2, {u"Item 10", u"Item 11"}},
      {"quarters wrap", {u"Qtr 3"}, 3, {u"Qtr 4", u"Qtr 1", u"Qtr 2"}},
      {"not a quarter beyond 4", {u"Qtr 7"}, 1, {u"Qtr 8"}},
      {"the short quarter word wraps too", {u"Q4"}, 2, {u"Q1", u"Q2"}},
      {"and after the number", {u"3 Quarter"}, 2, {u"4 Quarter", u"1 Quarter"}},
      {"number at a text's start", {u"5 apples", u"6 apples"}, 1, {u"7 apples"}},
      {"digits glued to a word copy", {u"5apples"}, 2, {u"5apples", u"5apples"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // All cases write to column A, so cells left from a longer case would otherwise join the next
    // series or break the check for an empty cell below the fill.
    Sheet().DeleteAllCells();
    for (size_t i = 0; i < c.Source.size(); ++i)
      Sheet().CreateCell(static_cast<int32_t>(i), 0)->SetText(c.Source[i]);
    // Row of the last source cell. For the source 1, 2 it is 1, so the three copies land in rows 2
    // to 4.
    const int32_t last = static_cast<int32_t>(c.Source.size()) - 1;
    AutoFill::Fill(&Sheet(), cxRect(0, 0, 0, last), TcxDirection::dirDown, c.Count);
    for (size_t i = 0; i < c.Expected.size(); ++i) {
      TdxSpreadSheetCell* cell = Cell(last + 1 + static_cast<int32_t>(i), 0);
      // ASSERT leaves the test here, since the next line would dereference the missing cell.
      ASSERT_NE(cell, nullptr) << i;
      EXPECT_EQ(cell->DisplayText(), String(c.Expected[i])) << i;
    }
    // The fill stops after Count cells: in the linear case row 5 must not even hold an empty cell.
    EXPECT_EQ(Cell(last + 1 + c.Count, 0), nullptr);
  }
}

// Three uneven numbers continue along their regression line, not with the last difference. For the
// points (0,1), (1,2), (2,4) the slope is 3/2 and the value at 0 is 5/6, so row 3 gets 5/6 + 9/2 =
// 16/3, and each further row adds 3/2. The line need not pass through the source: it gives 23/6 at
// row 2, where the cell holds 4.
TEST_F(SheetAutoFillTest, LeastSquaresLineOfUnevenNumbers) {
  for (int32_t i = 0; i < 3; ++i) Sheet().CreateCell(i, 0)->SetAsFloat(std::vector<double>{1, 2, 4}[i]);
  AutoFill::Fill(&Sheet(), cxRect(0, 0, 0, 2), TcxDirection::dirDown, 3);
  EXPECT_NEAR(Cell(3, 0)->AsFloat(), 16.0 / 3, 1e-9);
  EXPECT_NEAR(Cell(4, 0)->AsFloat(), 41.0 / 6, 1e-9);
  EXPECT_NEAR(Cell(5, 0)->AsFloat(), 50.0 / 6, 1e-9);
}

// Dates a month apart step by calendar month, not by days. January 31 and February 29 are 29 days
// apart, and adding 29 days again would give March 29, but the fill gives March 31 because both
// sources end their month. Dates within one month, or a single date, step by days.
TEST_F(SheetAutoFillTest, DatesKeepTheirStep) {
  struct TCase {
    const char* Name;
    std::vector<double> Source;
    TcxDirection Direction;
    std::vector<double> Expected;  // in fill order, moving away from the source
  };
  const std::vector<TCase> cases = {
      {"month ends",
       {Date(2020, 1, 31), Date(2020, 2, 29)},
       TcxDirection::dirDown,
       {Date(2020, 3, 31), Date(2020, 4, 30)}},
      {"same day of month",
       {Date(2020, 1, 15), Date(2020, 2, 15)},
       TcxDirection::dirDown,
       {Date(2020, 3, 15)}},
      {"three monthly dates continue monthly",
       {Date(2020, 1, 15), Date(2020, 2, 15), Date(2020, 3, 15)},
       TcxDirection::dirDown,
       {Date(2020, 4, 15), Date(2020, 5, 15)}},
      {"a lone date counts days",
       {Date(2021, 6, 1)},
       TcxDirection::dirDown,
       {Date(2021, 6, 2), Date(2021, 6, 3)}},
      {"filled up, ascending dates count backwards",
       {Date(2020, 5, 10), Date(2020, 5, 12)},
       TcxDirection::dirUp,
       {Date(2020, 5, 8), Date(2020, 5, 6)}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Sheet().DeleteAllCells();
    // The source starts at row 10 to leave free rows above it for the upward case, which writes
    // rows 9 and 8.
    const int32_t top = 10;
    for (size_t i = 0; i < c.Source.size(); ++i)
      Sheet().CreateCell(top + static_cast<int32_t>(i), 0)->SetAsDateTime(c.Source[i]);
    const int32_t bottom = top + static_cast<int32_t>(c.Source.size()) - 1;
    AutoFill::Fill(&Sheet(), cxRect(0, top, 0, bottom), c.Direction, static_cast<int32_t>(c.Expected.size()));
    for (size_t i = 0; i < c.Expected.size(); ++i) {
      // Expected values are listed from the source outwards, so the index runs down from the
      // bottom row or up from the top row. For the upward case, May 8 is expected in row 9 and May
      // 6 in row 8.
      const int32_t row = c.Direction == TcxDirection::dirDown ? bottom + 1 + static_cast<int32_t>(i)
                                                               : top - 1 - static_cast<int32_t>(i);
      TdxSpreadSheetCell* cell = Cell(row, 0);
      ASSERT_NE(cell, nullptr) << i;
      EXPECT_DOUBLE_EQ(cell->AsDateTime(), c.Expected[i]) << i;
    }
  }
}

TEST_F(SheetAutoFillTest, RightAndLeftFillsAndOneUndoStep) {
  Sheet().CreateCell(0, 5)->SetAsFloat(10);
  Sheet().CreateCell(0, 6)->SetAsFloat(20);
  // Drops the two cell entries above from the history, so the count of 2 below is made up of the
  // two fills alone.
  Book.History().Clear();
  // FillData takes the whole dragged area with the source still in it, unlike Fill, which takes a
  // direction and a count. Columns 5 to 8 less the source's 5 and 6 leave 7 and 8 to fill.
  AutoFill::FillData(&Sheet(), cxRect(5, 0, 6, 0), cxRect(5, 0, 8, 0));  // right to I1
  EXPECT_DOUBLE_EQ(Cell(0, 7)->AsFloat(), 30);
  EXPECT_DOUBLE_EQ(Cell(0, 8)->AsFloat(), 40);
  // Leftwards the same series runs backwards: 10 and 20 have the step 10, so column 4 gets 0 and
  // column 3 gets -10. The cells filled on the right stay out of it, as they are not in the source
  // area.
  AutoFill::FillData(&Sheet(), cxRect(5, 0, 6, 0), cxRect(3, 0, 6, 0));  // left to D1
  EXPECT_DOUBLE_EQ(Cell(0, 4)->AsFloat(), 0);
  EXPECT_DOUBLE_EQ(Cell(0, 3)->AsFloat(), -10);
  ASSERT_EQ(Book.History().UndoActionCount(), 2);
  Book.History().Undo();
  Book.History().Undo();
  // Undo removes the cells the fills created instead of leaving them empty, hence the check for
  // null.
  EXPECT_EQ(Cell(0, 8), nullptr);
  EXPECT_EQ(Cell(0, 3), nullptr);
  EXPECT_DOUBLE_EQ(Cell(0, 6)->AsFloat(), 20);
}

TEST_F(SheetAutoFillTest, DirectionFromTwoAreas) {
  struct TCase {
    TRect Source;
    TRect Target;
    TcxDirection Expected;
  };
  // A direction comes out when the target keeps three edges of the source and moves the fourth one
  // outwards: right edge 3 to 6 means dirRight, top edge 2 to 0 means dirUp. A target that lies
  // within the source, or one apart from it, gives dirNone.
  const std::vector<TCase> cases = {
      {cxRect(0, 0, 0, 1), cxRect(0, 0, 0, 4), TcxDirection::dirDown},
      {cxRect(2, 2, 3, 3), cxRect(2, 2, 6, 3), TcxDirection::dirRight},
      {cxRect(2, 2, 3, 3), cxRect(0, 2, 3, 3), TcxDirection::dirLeft},
      {cxRect(2, 2, 3, 3), cxRect(2, 0, 3, 3), TcxDirection::dirUp},
      {cxRect(2, 2, 3, 3), cxRect(2, 2, 2, 2), TcxDirection::dirNone},
      {cxRect(2, 2, 3, 3), cxRect(5, 5, 6, 6), TcxDirection::dirNone},
  };
  for (const TCase& c : cases) EXPECT_EQ(AutoFill::CalculateDirection(c.Source, c.Target), c.Expected);
}

// Dragging the handle back over the source shrinks it: with the source A1:A3 and the target A1, A2
// and A3 lose their content and A1 keeps its 1. A cleared cell may be gone or merely empty, so the
// check accepts both.
TEST_F(SheetAutoFillTest, FillHandleDraggedIntoTheSourceClearsTheRest) {
  for (int32_t i = 0; i < 3; ++i) Sheet().CreateCell(i, 0)->SetAsFloat(i + 1);
  AutoFill::FillData(&Sheet(), cxRect(0, 0, 0, 2), cxRect(0, 0, 0, 0));
  EXPECT_DOUBLE_EQ(Cell(0, 0)->AsFloat(), 1);
  for (int32_t i = 1; i < 3; ++i) EXPECT_TRUE(Cell(i, 0) == nullptr || Cell(i, 0)->IsEmpty()) << i;
}

// Each call has one argument that rules a fill out: a count of zero, no room above row 0, a
// negative column, or no direction. The sheet's dimensions stay at the single source cell, which
// shows that nothing was created anywhere, not just in A2.
TEST_F(SheetAutoFillTest, BadCountsAndAreasDoNothing) {
  Sheet().CreateCell(0, 0)->SetAsFloat(1);
  AutoFill::Fill(&Sheet(), cxRect(0, 0, 0, 0), TcxDirection::dirDown, 0);
  AutoFill::Fill(&Sheet(), cxRect(0, 0, 0, 0), TcxDirection::dirUp, 5);  // above row 0
  AutoFill::Fill(&Sheet(), cxRect(-1, 0, 0, 0), TcxDirection::dirDown, 5);
  AutoFill::Fill(&Sheet(), cxRect(0, 0, 0, 0), TcxDirection::dirNone, 5);
  EXPECT_EQ(Cell(1, 0), nullptr);
  EXPECT_EQ(Sheet().Dimensions(), cxRect(0, 0, 0, 0));
}

}  // namespace

namespace {

// The sheet's content as texts by cell, to compare states before and after undo and redo.
std::map<std::pair<int32_t, int32_t>, String> Snapshot(TdxSpreadSheetTableView& ASheet) {
  std::map<std::pair<int32_t, int32_t>, String> result;
  ASheet.ForEachCell([&](TdxSpreadSheetCell* ACell) {
    // Empty cells are left out, so a cell that undo leaves behind empty counts the same as one
    // that is gone. Only shown texts are compared: a change of style, or of a formula with the
    // same result, does not show up here.
    if (!ACell->IsEmpty()) result[{ACell->RowIndex(), ACell->ColumnIndex()}] = ACell->DisplayText();
  });
  return result;
}

// Random fills and text pastes: each is one undo step that brings the sheet back exactly, and
// redo gives the same result as the first run.
TEST(SheetAutoFillRandomTest, EveryFillAndPasteUndoesAndRedoesExactly) {
  TdxSpreadSheet book;
  book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  platform::MemoryClipboard clipboard;
  // The clipboard is set through a static call and not per sheet, so the in-memory object serves
  // every copy and paste below and the system clipboard stays out of the test.
  TdxSpreadSheetTableViewClipboardHelper::SetClipboard(&clipboard);
  // The fixed seed repeats the same run each time, so a step number reported by the trace can be
  // reached again.
  std::mt19937 random(70);
  const std::vector<String> seeds = {u"1", u"2.5", u"Item 3", u"Qtr 2", u"x", u"=1+1", u"7 days"};
  for (int32_t r = 0; r < 12; ++r)
    for (int32_t c = 0; c < 12; ++c)
      if (random() % 3 == 0) sheet.CreateCell(r, c)->SetText(seeds[random() % seeds.size()], true);
  sheet.CreateCell(3, 3)->SetAsDateTime(43861);  // 2020-01-31
  sheet.CreateCell(4, 3)->SetAsDateTime(43890);  // 2020-02-29
  // Without this, the history would still hold the writing of the seed cells next to the steps
  // under test.
  book.History().Clear();
  for (int32_t step = 0; step < 60; ++step) {
    SCOPED_TRACE(step);
    const auto before = Snapshot(sheet);
    const int32_t left = static_cast<int32_t>(random() % 12);
    const int32_t top = static_cast<int32_t>(random() % 12);
    const TRect source = cxRect(left, top, left + static_cast<int32_t>(random() % 3),
                                top + static_cast<int32_t>(random() % 3));
    // Every fourth step, from step 3 on, copies the source and pastes it; the other steps fill.
    if (step % 4 == 3) {
      sheet.Selection().Clear();
      sheet.Selection().Add(source, false);
      TdxSpreadSheetTableViewClipboardHelper::Copy(&sheet);
      sheet.Selection().Clear();
      // Left and top are 0 to 13, right and bottom 14 to 27, so the area is never inverted and
      // spans from 2 to 28 cells each way. It is often larger than the copied source of at most 3
      // by 3 cells.
      sheet.Selection().Add(
          cxRect(static_cast<int32_t>(random() % 14), static_cast<int32_t>(random() % 14),
                 static_cast<int32_t>(random() % 14) + 14, static_cast<int32_t>(random() % 14) + 14),
          false);
      TdxSpreadSheetTableViewClipboardHelper::PasteFromClipboard(&sheet);
    } else {
      // Draws 1 to 4 and casts it, so this line depends on the numeric values of the enumerators
      // and has to change with them.
      const TcxDirection direction = static_cast<TcxDirection>(1 + random() % 4);
      TdxSpreadSheetTableViewAutoFillingHelper::Fill(&sheet, source, direction,
                                                     1 + static_cast<int32_t>(random() % 5));
    }
    const auto after = Snapshot(sheet);
    // Undo at this point would take back an earlier step and the comparison with before would
    // fail.
    if (after == before) continue;  // nothing changed: nothing recorded either
    book.History().Undo();
    ASSERT_EQ(Snapshot(sheet), before);
    // Redo also leaves the sheet in its filled state, so the steps build on each other and later
    // ones start from content that earlier ones made.
    book.History().Redo();
    ASSERT_EQ(Snapshot(sheet), after);
  }
  TdxSpreadSheetTableViewClipboardHelper::SetClipboard(nullptr);
}

}  // namespace

namespace {

// A copied formula keeps its references relative to its cell, as a fill moves it.
TEST(SheetAutoFillFormulaTest, FormulasMoveWithTheirCells) {
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  sheet.CreateCell(0, 0)->SetAsFloat(1);
  sheet.CreateCell(1, 0)->SetAsFloat(2);
  // The second argument has the text read as a formula. The reference points one cell to the left,
  // so the copy in row 1 must read A2 and the one in row 2 must read A3.
  sheet.CreateCell(0, 1)->SetText(u"=A1*10", true);
  TdxSpreadSheetTableViewAutoFillingHelper::Fill(&sheet, cxRect(1, 0, 1, 0), TcxDirection::dirDown, 2);
  ASSERT_NE(sheet.GetCell(1, 1), nullptr);
  ASSERT_NE(sheet.GetCell(1, 1)->AsFormula(), nullptr);
  EXPECT_EQ(sheet.GetCell(1, 1)->AsFormula()->AsText(), u"=A2*10");
  EXPECT_EQ(sheet.GetCell(2, 1)->AsFormula()->AsText(), u"=A3*10");
}

// A formula filled down from the top cell or up from the bottom one: every copy reads its own
// row, and an edit of any row it reads recalculates it, whichever part of the engine's index of
// who reads what it went into (the fill adds many more formulas than one batch of that index).
TEST(SheetAutoFillFormulaTest, FormulasFilledDownOrUpReadTheirOwnRows) {
  dxSpreadSheetFormulaEngineInitialize();
  // The source cell comes on top of this count, so either direction ends with 19001 formulas.
  constexpr int32_t kRows = 19000;
  for (const TcxDirection direction : {TcxDirection::dirDown, TcxDirection::dirUp}) {
    SCOPED_TRACE(direction == TcxDirection::dirDown ? "down" : "up");
    TdxSpreadSheet book;
    book.OptionsBehavior().SetHistory(true);
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    const bool down = direction == TcxDirection::dirDown;
    // Filling down starts at row 0 and filling up at row kRows, so both cover rows 0 to kRows and
    // the same row checks serve both.
    const int32_t source = down ? 0 : kRows;
    sheet.CreateCell(source, 1)->SetText(u"=A" + platform::IntToStr(source + 1) + u"*2", true);
    TdxSpreadSheetTableViewAutoFillingHelper::Fill(&sheet, cxRect(1, source, 1, source), direction, kRows);
    for (const int32_t row : {0, 1, 1024, 1025, 16384, 17500, 18500, kRows - 1, kRows}) {
      SCOPED_TRACE(row);
      TdxSpreadSheetCell* cell = sheet.GetCell(row, 1);
      ASSERT_NE(cell, nullptr);
      ASSERT_NE(cell->AsFormula(), nullptr);
      EXPECT_EQ(cell->AsFormula()->AsText(), u"=A" + platform::IntToStr(row + 1) + u"*2");
      // Column A is empty until now, so the right result can only come from a recalculation after
      // this edit. For row 1024 the formula is =A1025*2, A1025 gets 1024.5 and column B must show
      // 2049.
      sheet.CreateCell(row, 0)->SetAsFloat(row + 0.5);
      EXPECT_DOUBLE_EQ(sheet.GetCell(row, 1)->AsFloat(), (row + 0.5) * 2);
    }
    EXPECT_EQ(sheet.GetCell(kRows + 1, 1), nullptr);  // rows 0 to kRows: the source and the fill
  }
}

}  // namespace

namespace {

// FillCells works on the selection: true copies its first row down, false copies its first column
// to the right. The parts below run on one sheet and build on each other, so the 99 brought back
// by Undo later decides how far the whole-column fill reaches.
TEST(SheetFillCellsTest, FillDownAndRightCopyTheFirstRowOrColumn) {
  dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheet book;
  book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  sheet.CreateCell(0, 0)->SetAsFloat(1);
  sheet.CreateCell(0, 1)->SetText(u"=A1+1", true);
  sheet.CreateCell(2, 0)->SetAsFloat(99);  // replaced by the fill
  // Selects A1:B4, so row 0 is the source and rows 1 to 3 are filled.
  sheet.Selection().Add(cxRect(0, 0, 1, 3), false);
  book.History().Clear();
  TdxSpreadSheetTableViewFillCellsHelper::FillCells(&sheet, true);
  for (int32_t r = 1; r <= 3; ++r) {
    ASSERT_NE(sheet.GetCell(r, 0), nullptr) << r;
    EXPECT_DOUBLE_EQ(sheet.GetCell(r, 0)->AsFloat(), 1) << r;
    EXPECT_EQ(sheet.GetCell(r, 1)->AsFormula()->AsText(),
              u"=A" + platform::FromUtf8(std::to_string(r + 1)) + u"+1");
  }
  // The fill leaves the selection as the user made it.
  EXPECT_EQ(sheet.Selection().Items(0), cxRect(0, 0, 1, 3));
  EXPECT_EQ(book.History().UndoActionCount(), 1);
  book.History().Undo();
  EXPECT_DOUBLE_EQ(sheet.GetCell(2, 0)->AsFloat(), 99);
  EXPECT_TRUE(sheet.GetCell(1, 0) == nullptr || sheet.GetCell(1, 0)->IsEmpty());

  // A one-column area takes the column left of it; on column A nothing happens.
  sheet.Selection().Clear();
  sheet.Selection().Add(cxRect(1, 0, 1, 0), false);
  // Replaces the formula in B1, the cell just left of the area C1 selected below, so the 5
  // expected there can only come from B1.
  sheet.CreateCell(0, 1)->SetAsFloat(5);
  sheet.Selection().Clear();
  sheet.Selection().Add(cxRect(2, 0, 2, 0), false);
  TdxSpreadSheetTableViewFillCellsHelper::FillCells(&sheet, false);
  EXPECT_DOUBLE_EQ(sheet.GetCell(0, 2)->AsFloat(), 5);
  sheet.Selection().Clear();
  // A6 has no column to its left, so the call must not create a cell there.
  sheet.Selection().Add(cxRect(0, 5, 0, 5), false);
  TdxSpreadSheetTableViewFillCellsHelper::FillCells(&sheet, false);
  EXPECT_EQ(sheet.GetCell(5, 0), nullptr);

  // A whole column is filled down as far as the sheet's content reaches.
  sheet.CreateCell(0, 4)->SetAsFloat(7);
  sheet.Selection().Clear();
  sheet.Selection().Add(cxRect(4, 0, 4, dxSpreadSheetMaxRowIndex), false);
  TdxSpreadSheetTableViewFillCellsHelper::FillCells(&sheet, true);
  // Measured after the fill, so it also shows that filling a whole column did not extend the used
  // area of the sheet.
  const int32_t bottom = sheet.Dimensions().Bottom;
  EXPECT_EQ(bottom, 2);  // the 99 in A3
  for (int32_t r = 1; r <= bottom; ++r) EXPECT_DOUBLE_EQ(sheet.GetCell(r, 4)->AsFloat(), 7) << r;
  EXPECT_EQ(sheet.GetCell(bottom + 1, 4), nullptr);
}

// The source row is A1:E1 and the fill covers rows 1 to 3. Each row gets a merged area and a
// comment of its own, not one area stretched over all of them, while a merged area already in the
// target is removed. Undo has to reverse both changes.
TEST(SheetFillCellsTest, FillDownRepeatsMergedAreasAndCommentsOfTheSourceRow) {
  TdxSpreadSheet book;
  book.OptionsBehavior().SetHistory(true);
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  sheet.CreateCell(0, 0)->SetAsString(u"head");
  sheet.MergedCells().Add(cxRect(0, 0, 1, 0));  // A1:B1
  sheet.Containers().AddCommentContainer(sheet.CreateCell(0, 2))->SetText(u"see");
  sheet.MergedCells().Add(cxRect(3, 1, 4, 2));  // D2:E3 lies in the target and goes
  sheet.Selection().Add(cxRect(0, 0, 4, 3), false);
  book.History().Clear();
  TdxSpreadSheetTableViewFillCellsHelper::FillCells(&sheet, true);
  for (int32_t r = 1; r <= 3; ++r) {
    TdxSpreadSheetMergedCell* merged = sheet.MergedCells().FindCell(r, 0);
    ASSERT_NE(merged, nullptr) << r;
    EXPECT_EQ(merged->Area(), cxRect(0, r, 1, r));
    TdxSpreadSheetCommentContainer* comment = sheet.Containers().FindCommentContainer(r, 2);
    ASSERT_NE(comment, nullptr) << r;
    EXPECT_EQ(comment->Text(), u"see");
  }
  // Row 2, column 4 is E3, the far corner of the old merged area D2:E3, so a null here means the
  // whole area is gone.
  EXPECT_EQ(sheet.MergedCells().FindCell(2, 4), nullptr);
  book.History().Undo();
  EXPECT_EQ(sheet.MergedCells().FindCell(2, 0), nullptr);
  EXPECT_EQ(sheet.Containers().FindCommentContainer(2, 2), nullptr);
  ASSERT_NE(sheet.MergedCells().FindCell(2, 4), nullptr);
  EXPECT_EQ(sheet.MergedCells().FindCell(2, 4)->Area(), cxRect(3, 1, 4, 2));
}

// A merged area gives one value to the series however many rows it spans. A1:A2 and A3:A4 read as
// 1, 2, so the four target rows A5:A8 become two areas that hold 3 and 4 in their top cells. The
// lower cell of each copy stays without content.
TEST(SheetFillCellsTest, AutoFillCountsAMergedAreaOnceAndMergesItsCopies) {
  TdxSpreadSheet book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  // A1:A2 holds 1 and A3:A4 holds 2, each merged; B1:B4 is the loose neighbour, merged there.
  sheet.CreateCell(0, 0)->SetAsFloat(1);
  sheet.CreateCell(2, 0)->SetAsFloat(2);
  sheet.MergedCells().Add(cxRect(0, 0, 0, 1));
  sheet.MergedCells().Add(cxRect(0, 2, 0, 3));
  sheet.MergedCells().Add(cxRect(1, 5, 1, 6));  // B6:B7 lies in the target and goes
  TdxSpreadSheetTableViewAutoFillingHelper::Fill(&sheet, cxRect(0, 0, 0, 3), TcxDirection::dirDown, 4);
  ASSERT_NE(sheet.GetCell(4, 0), nullptr);
  EXPECT_DOUBLE_EQ(sheet.GetCell(4, 0)->AsFloat(), 3);
  ASSERT_NE(sheet.GetCell(6, 0), nullptr);
  EXPECT_DOUBLE_EQ(sheet.GetCell(6, 0)->AsFloat(), 4);
  EXPECT_TRUE(sheet.GetCell(5, 0) == nullptr || sheet.GetCell(5, 0)->IsEmpty());
  for (int32_t top : {4, 6}) {
    TdxSpreadSheetMergedCell* merged = sheet.MergedCells().FindCell(top, 0);
    ASSERT_NE(merged, nullptr) << top;
    EXPECT_EQ(merged->Area(), cxRect(0, top, 0, top + 1));
  }
  EXPECT_NE(sheet.MergedCells().FindCell(5, 1), nullptr);  // outside the target: kept
}

}  // namespace

namespace {

// What a filled cell holds, as the user sees and saves it.
struct TFilledCell {
  String Formula;  // the formula's text, else empty
  String Display;
  bool Bold = false;
  String FormatCode;
  bool operator==(const TFilledCell&) const = default;
};

TFilledCell FilledCell(TdxSpreadSheetTableView& ASheet, int32_t ARow, int32_t AColumn) {
  TFilledCell result;
  TdxSpreadSheetCell* cell = ASheet.GetCell(ARow, AColumn);
  // A missing cell gives the default record, so two fills that both leave a cell out compare as
  // equal. The literal checks near the end of the test below rule that out for the cells they
  // name.
  if (cell == nullptr) return result;
  // AsFormula gives null for a cell that holds a plain value, and Formula then stays empty.
  if (TdxSpreadSheetFormula* formula = cell->AsFormula()) result.Formula = formula->AsText();
  result.Display = cell->DisplayText();
  result.Bold = cell->Style().Font().Style().Contains(TFontStyle::fsBold);
  result.FormatCode = cell->Style().DataFormat().FormatCode();
  return result;
}

}  // namespace

// A column block filled up from its bottom rows gives the cells a fill down from its top rows
// gives, mirrored: series counted on the same way, formulas whose references follow their own
// row, the source's formats on every copy; and its undo leaves the sheet as it was.
TEST(SheetAutoFillFormulaTest, FillingUpGivesTheCellsFillingDownGivesMirrored) {
  dxSpreadSheetFormulaEngineInitialize();
  constexpr int32_t kFilled = 40;
  constexpr int32_t kSource = 50;  // the row of the source's cell next to the filled ones
  // Per column, the two source cells counted from the filled side: the nearer one first.
  const struct {
    int32_t Column;
    const char* What;
    String Near, Far;  // formulas refer to column A of their own row ("%r")
    bool Bold;
    String Format;
  } columns[] = {
      {1, "a series of numbers", u"10", u"13", false, u""},
      {2, "a formula", u"=A%r*2", u"=A%r*2+1", false, u""},
      {3, "formatted numbers", u"1.5", u"1.25", true, u"0.00"},
      {4, "a text that counts", u"Item 2", u"Item 1", false, u""},
      {5, "a text copied", u"same", u"same", true, u""},
      {6, "a formula with an absolute reference", u"=$A$1+A%r", u"=$A$1+A%r", false, u"0.0"},
  };
  struct TResult {
    // Holds the book beyond the lambda that fills it, because its history is needed for the undo
    // at the end.
    std::unique_ptr<TdxSpreadSheet> Book;
    std::vector<std::vector<TFilledCell>> Cells;  // [column][distance from the source - 1]
  };
  // Builds a new book, writes the two source rows, fills 40 rows up or down and collects the
  // results by distance from the source. That makes row 49 of the upward fill and row 51 of the
  // downward one share index 0.
  const auto fill = [&](bool AUp) {
    TResult result;
    result.Book = std::make_unique<TdxSpreadSheet>();
    result.Book->OptionsBehavior().SetHistory(true);
    TdxSpreadSheetTableView& sheet = *result.Book->ActiveSheetAsTable();
    // Column A mirrored about the source: the formulas of both fills read the same values.
    for (int32_t row = 0; row <= 2 * kSource + 1; ++row)
      sheet.CreateCell(row, 0)->SetAsFloat(std::abs(row - kSource) * 3 + 1);
    // Down: the source is rows kSource-1 (far) and kSource (near); up: kSource (near) and
    // kSource+1 (far).
    const int32_t nearRow = kSource;
    // The far cell lies on the side away from the fill, so both directions meet the same two cells
    // in the same order when read from the filled side.
    const int32_t farRow = AUp ? kSource + 1 : kSource - 1;
    for (const auto& c : columns) {
      for (const auto& [row, text] : {std::pair{nearRow, c.Near}, std::pair{farRow, c.Far}}) {
        // Puts the one-based row number in place of "%r": in row 50, "=A%r*2" becomes "=A51*2".
        // Only the first "%r" is replaced, so a formula in the table can hold just one.
        String value = text;
        if (const size_t at = value.find(u"%r"); at != String::npos)
          value.replace(at, 2, platform::IntToStr(row + 1));
        TdxSpreadSheetCell* cell = sheet.CreateCell(row, c.Column);
        cell->SetText(value, !value.empty() && value[0] == u'=');
        if (c.Bold) cell->Style().Font().SetStyle(TFontStyles{TFontStyle::fsBold});
        if (!c.Format.empty()) cell->Style().DataFormat().SetFormatCode(c.Format);
      }
    }
    // Columns 1 to 6 are those of the table above. A column added there needs a wider rectangle
    // here, or its cells stay unfilled in both directions and the comparison would still pass.
    const TRect source = cxRect(1, std::min(nearRow, farRow), 6, std::max(nearRow, farRow));
    TdxSpreadSheetTableViewAutoFillingHelper::Fill(
        &sheet, source, AUp ? TcxDirection::dirUp : TcxDirection::dirDown, kFilled);
    for (const auto& c : columns) {
      std::vector<TFilledCell> cells;
      for (int32_t distance = 1; distance <= kFilled; ++distance) {
        const int32_t row = AUp ? kSource - distance : kSource + distance;
        // The formula keeps its literal row number if it reads any other row, and then differs
        // from its mirrored counterpart. In "=$A$1+A52" the search for "A52" passes over the
        // absolute part, which has a "$" after its A.
        TFilledCell cell = FilledCell(sheet, row, c.Column);
        // A formula reads its own row in either direction: compared as "%r".
        if (const size_t at = cell.Formula.find(u"A" + platform::IntToStr(row + 1)); at != String::npos)
          cell.Formula.replace(at + 1, platform::IntToStr(row + 1).size(), u"%r");
        cells.push_back(cell);
      }
      result.Cells.push_back(cells);
    }
    return result;
  };
  TResult down = fill(false);
  TResult up = fill(true);
  // The index is the position in the table and not the sheet column: Cells[5] holds sheet column
  // 6.
  for (size_t i = 0; i < std::size(columns); ++i) {
    SCOPED_TRACE(columns[i].What);
    for (int32_t distance = 1; distance <= kFilled; ++distance) {
      SCOPED_TRACE(distance);
      const TFilledCell& d = down.Cells[i][distance - 1];
      const TFilledCell& u = up.Cells[i][distance - 1];
      // Fields are compared one at a time, so a failure names the one that differs.
      EXPECT_EQ(u.Formula, d.Formula);
      EXPECT_EQ(u.Display, d.Display);
      EXPECT_EQ(u.Bold, d.Bold);
      EXPECT_EQ(u.FormatCode, d.FormatCode);
    }
  }
  // The copies are what the source makes them, not merely alike: spot checks of the down fill.
  EXPECT_EQ(down.Cells[0][0].Display, u"7");         // 13, 10 read downwards go on with 7
  EXPECT_EQ(down.Cells[1][2].Formula, u"=A%r*2+1");  // the pattern repeats with the source's period
  EXPECT_EQ(down.Cells[2][0].FormatCode, u"0.00");
  EXPECT_TRUE(down.Cells[2][0].Bold);
  EXPECT_EQ(down.Cells[3][0].Display, u"Item 3");
  EXPECT_EQ(down.Cells[5][3].Formula, u"=$A$1+A%r");
  // One undo takes either fill away whole.
  for (TResult* result : {&down, &up}) {
    // The fill was the last change made to each book, so a single Undo reaches it and leaves the
    // source rows written before it alone. Column 2, the formula column, stands for the whole
    // block in the check.
    result->Book->History().Undo();
    TdxSpreadSheetTableView& sheet = *result->Book->ActiveSheetAsTable();
    const bool isUp = result == &up;
    for (int32_t distance = 1; distance <= kFilled; ++distance)
      EXPECT_EQ(sheet.GetCell(isUp ? kSource - distance : kSource + distance, 2), nullptr);
  }
}
