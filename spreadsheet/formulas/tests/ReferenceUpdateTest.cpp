#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "spreadsheet/formulas/FormulaReferenceTokens.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"

using Mode = TdxSpreadSheetFormulaUpdateReferencesMode;

namespace {

constexpr int32_t kAllColumns = dxSpreadSheetMaxColumnIndex;

// Rows AFirst..ALast (0-based) inserted: the rows from AFirst on move down.
void InsertRows(TFormulaTestBook& ABook, TdxSpreadSheetTableView* ASheet, int32_t AFirst, int32_t ALast) {
  ABook.Book.FormulaController().UpdateReferences(ASheet, TRect{0, AFirst, kAllColumns, ALast},
                                                  TPoint{0, ALast + 1}, Mode::urmInsert);
}

void DeleteRows(TFormulaTestBook& ABook, TdxSpreadSheetTableView* ASheet, int32_t AFirst, int32_t ALast) {
  ABook.Book.FormulaController().UpdateReferences(ASheet, TRect{0, AFirst, kAllColumns, ALast}, TPoint{0, -1},
                                                  Mode::urmDelete);
}

}  // namespace

TEST(TdxSpreadSheetFormulaReferenceUpdate, RowsInsertedAndDeleted) {
  TFormulaTestBook book;
  struct Case {
    const char16_t* Formula;
    bool Insert;
    int32_t First, Last;
    const char16_t* Expected;
  };
  const Case cases[] = {
      // Two rows inserted at row 3 move references at or below it; an area grows.
      {u"=A3+A2+$A$3", true, 2, 3, u"=A5+A2+$A$5"},
      {u"=SUM(A1:A5)", true, 2, 3, u"=SUM(A1:A7)"},
      {u"=SUM(A1:A2)", true, 2, 3, u"=SUM(A1:A2)"},
      {u"=SUM(A3:A4)", true, 2, 3, u"=SUM(A5:A6)"},
      {u"=SUM(A:A)", true, 2, 3, u"=SUM(A:A)"},
      {u"=SUM( A3 ,\nA2 )", true, 2, 3, u"=SUM( A5 ,\nA2 )"},  // the blanks typed stay
      // Rows 3 to 5 deleted.
      {u"=A3", false, 2, 4, u"=#REF!"},
      {u"=A7+A2", false, 2, 4, u"=A4+A2"},
      {u"=SUM(A1:A4)", false, 2, 4, u"=SUM(A1:A2)"},
      {u"=SUM(A2:A8)", false, 2, 4, u"=SUM(A2:A5)"},
      {u"=SUM(A3:A5)", false, 2, 4, u"=SUM(#REF!:#REF!)"},  // a range lost whole stays a range
      {u"=SUM(4:6)", false, 2, 4, u"=SUM(3:3)"},
      {u"=A7 + A3", false, 2, 4, u"=A4 + #REF!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.Formula));
    book.Set(u"B1", c.Formula);
    if (c.Insert)
      InsertRows(book, book.Sheet, c.First, c.Last);
    else
      DeleteRows(book, book.Sheet, c.First, c.Last);
    EXPECT_EQ(Utf8(book.Text(u"B1")), Utf8(c.Expected));
  }
}

TEST(TdxSpreadSheetFormulaReferenceUpdate, PartialInsertFollowsTheReferencedCell) {
  TFormulaTestBook book;
  book.Set(u"A1", u"=D5+A5");
  // C3:E4 inserted, the cells below it moving down.
  book.Book.FormulaController().UpdateReferences(book.Sheet, TRect{2, 2, 4, 3}, TPoint{2, 4},
                                                 Mode::urmInsert);
  EXPECT_EQ(book.Text(u"A1"), u"=D7+A5");
  // Deleting C3:E4 brings D7 back and leaves A5 alone.
  book.Book.FormulaController().UpdateReferences(book.Sheet, TRect{2, 2, 4, 3}, TPoint{2, -1},
                                                 Mode::urmDelete);
  EXPECT_EQ(book.Text(u"A1"), u"=D5+A5");
}

TEST(TdxSpreadSheetFormulaReferenceUpdate, MovedBlockTakesItsReferencesAlong) {
  TFormulaTestBook book;
  book.Set(u"A1", u"=B2+SUM(B2:C3)+B5+SUM(B2:B9)");
  // B2:C3 moved to E5.
  book.Book.FormulaController().UpdateReferences(book.Sheet, TRect{1, 1, 2, 2}, TPoint{4, 4}, Mode::urmMove);
  EXPECT_EQ(book.Text(u"A1"), u"=E5+SUM(E5:F6)+B5+SUM(B2:B9)");
}

TEST(TdxSpreadSheetFormulaReferenceUpdate, OtherSheetsMoveOnlyTheirReferences) {
  TFormulaTestBook book;
  auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
  book.Set(u"A1", u"=A5+Other!A5");
  InsertRows(book, other, 1, 1);
  EXPECT_EQ(book.Text(u"A1"), u"=A5+Other!A6");
}

TEST(TdxSpreadSheetFormulaReferenceUpdate, OffsetMovesRelativePartsOnly) {
  TFormulaTestBook book;
  book.Set(u"C5", u"=A1+$A$1+A:A");
  book.Cell(u"C5")->AsFormula()->OffsetReferences(2, 1);
  EXPECT_EQ(book.Text(u"C5"), u"=B3+$A$1+B:B");
}

TEST(TdxSpreadSheetFormulaReferenceUpdate, DeletionsRecordTheOldTextForUndo) {
  TFormulaTestBook book;
  book.Set(u"B1", u"=A5");
  book.Set(u"B2", u"=A1");
  book.Book.OptionsBehavior().SetHistory(true);
  book.Book.History().BeginAction(dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteCellsAction>);
  DeleteRows(book, book.Sheet, 2, 2);
  book.Book.History().EndAction(false);
  EXPECT_EQ(book.Text(u"B1"), u"=A4");
  EXPECT_EQ(book.Text(u"B2"), u"=A1");
  // One command: only the formula whose text changed.
  ASSERT_EQ(book.Book.History().UndoActionCount(), 1);
  book.Book.History().Undo(1);
  EXPECT_EQ(book.Text(u"B1"), u"=A5");
  EXPECT_EQ(book.Text(u"B2"), u"=A1");
}

// Random inserts and deletes of rows on one sheet, with formulas on another sheet pointing at it;
// a plain list of the referenced rows, updated by hand, says what every formula must read.
TEST(TdxSpreadSheetFormulaReferenceUpdate, RandomRowEditsMatchASimpleModel) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TFormulaTestBook book;
    auto* data = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Data"));
    struct Ref {
      int32_t Top, Bottom;  // Bottom == Top: a cell reference; -1: deleted
    };
    std::vector<Ref> model;
    for (int32_t i = 0; i < 12; ++i) {
      const int32_t top = static_cast<int32_t>(random() % 30);
      const bool area = i % 2 == 1;
      const int32_t bottom = area ? top + static_cast<int32_t>(random() % 6) + 1 : top;
      model.push_back(Ref{top, bottom});
      const String text =
          area ? u"=SUM(Data!A" + platform::IntToStr(top + 1) + u":A" + platform::IntToStr(bottom + 1) + u")"
               : u"=Data!B" + platform::IntToStr(top + 1);
      book.Sheet->CreateCell(i, 0)->SetText(text, true);
    }
    auto expected = [&](size_t AIndex) -> String {
      const Ref& ref = model[AIndex];
      if (AIndex % 2 == 1) {
        if (ref.Top < 0) return u"=SUM(Data!#REF!:#REF!)";
        return u"=SUM(Data!A" + platform::IntToStr(ref.Top + 1) + u":A" + platform::IntToStr(ref.Bottom + 1) +
               u")";
      }
      if (ref.Top < 0) return u"=Data!#REF!";
      return u"=Data!B" + platform::IntToStr(ref.Top + 1);
    };
    for (int32_t step = 0; step < 60; ++step) {
      const int32_t first = static_cast<int32_t>(random() % 35);
      const int32_t count = static_cast<int32_t>(random() % 3) + 1;
      const int32_t last = first + count - 1;
      const bool insert = random() % 2 == 0;
      if (insert)
        InsertRows(book, data, first, last);
      else
        DeleteRows(book, data, first, last);
      for (size_t i = 0; i < model.size(); ++i) {
        Ref& ref = model[i];
        if (ref.Top < 0) continue;
        const bool area = i % 2 == 1;
        if (insert) {
          if (ref.Top >= first) ref.Top += count;
          if (ref.Bottom >= first) ref.Bottom += count;
        } else if (!area) {
          if (ref.Top >= first && ref.Top <= last)
            ref.Top = ref.Bottom = -1;
          else if (ref.Top > last)
            ref.Top = ref.Bottom -= count;
        } else {
          if (ref.Top >= first && ref.Bottom <= last) {
            ref.Top = ref.Bottom = -1;
            continue;
          }
          if (ref.Top > last)
            ref.Top -= count;
          else if (ref.Top >= first)
            ref.Top = first;
          if (ref.Bottom >= last)
            ref.Bottom -= count;
          else if (ref.Bottom >= first)
            ref.Bottom = first - 1;
        }
        if (ref.Top > dxSpreadSheetMaxRowIndex || ref.Bottom > dxSpreadSheetMaxRowIndex)
          ref.Top = ref.Bottom = -1;
      }
      for (size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(step * 100 + static_cast<int32_t>(i));
        ASSERT_EQ(Utf8(book.Sheet->GetCell(static_cast<int32_t>(i), 0)->AsFormula()->AsText()),
                  Utf8(expected(i)));
      }
    }
  }
}

TEST(TdxSpreadSheetFormulaReferenceUpdate, DependentsFollowTheNewReferences) {
  TFormulaTestBook book;
  book.Set(u"B1", u"=A5");
  InsertRows(book, book.Sheet, 2, 3);
  EXPECT_EQ(book.Text(u"B1"), u"=A7");
  book.Set(u"A7", u"10");
  EXPECT_DOUBLE_EQ(book.Number(u"B1"), 10);
  book.Set(u"A5", u"20");  // no longer read
  EXPECT_DOUBLE_EQ(book.Number(u"B1"), 10);
}

TEST(TdxSpreadSheetFormulaReferenceUpdate, ColumnsInsertedAndDeleted) {
  TFormulaTestBook book;
  constexpr int32_t kAllRows = dxSpreadSheetMaxRowIndex;
  book.Set(u"A10", u"=D1+A1+SUM(B1:E1)+SUM(3:3)");
  // Columns B and C inserted: D moves to F, B:E grows to B:G, a whole row stays.
  book.Book.FormulaController().UpdateReferences(book.Sheet, TRect{1, 0, 2, kAllRows}, TPoint{3, 0},
                                                 Mode::urmInsert);
  EXPECT_EQ(book.Text(u"A10"), u"=F1+A1+SUM(D1:G1)+SUM(3:3)");
  // Column F deleted.
  book.Book.FormulaController().UpdateReferences(book.Sheet, TRect{5, 0, 5, kAllRows}, TPoint{-1, 0},
                                                 Mode::urmDelete);
  EXPECT_EQ(book.Text(u"A10"), u"=#REF!+A1+SUM(D1:F1)+SUM(3:3)");
}

// Formulas that a structural edit moved are read again after its undo and its redo: they follow
// later edits of the cells they read, on their own sheet and on another.
TEST(TdxSpreadSheetFormulaReferenceUpdate, MovedFormulasRecalculateAfterUndoAndRedo) {
  struct Case {
    const char* Name;
    std::function<void(TdxSpreadSheetTableView*)> Edit;
    const char16_t* Moved[3];  // where D12:D14 stand after the edit
  };
  const Case cases[] = {
      {"insert rows",
       [](TdxSpreadSheetTableView* ASheet) { dxSpreadSheetInsertRows(ASheet, 7, 3); },
       {u"D15", u"D16", u"D17"}},
      {"delete rows",
       [](TdxSpreadSheetTableView* ASheet) { dxSpreadSheetDeleteRows(ASheet, 7, 2); },
       {u"D10", u"D11", u"D12"}},
      {"insert columns",
       [](TdxSpreadSheetTableView* ASheet) { dxSpreadSheetInsertColumns(ASheet, 1, 3); },
       {u"G12", u"G13", u"G14"}},
      {"delete columns",
       [](TdxSpreadSheetTableView* ASheet) { dxSpreadSheetDeleteColumns(ASheet, 1, 2); },
       {u"B12", u"B13", u"B14"}},
  };
  const char16_t* const original[3] = {u"D12", u"D13", u"D14"};
  for (const Case& c : cases)
    for (const bool redo : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (redo ? ", undone and redone" : ", undone"));
      TFormulaTestBook book;
      auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
      book.Book.OptionsBehavior().SetHistory(true);
      book.Set(u"A1", u"1", other);
      book.Set(u"A1", u"5");
      book.Set(u"D12", u"=Other!A1+1");
      book.Set(u"D13", u"=SUM(A1:A5)");
      book.Set(u"D14", u"=A1*2");
      c.Edit(book.Sheet);
      book.Book.History().Undo(1);
      if (redo) book.Book.History().Redo(1);
      const char16_t* const* at = redo ? c.Moved : original;
      ASSERT_EQ(Utf8(book.Text(at[0])), "=Other!A1+1");
      ASSERT_EQ(Utf8(book.Text(at[1])), "=SUM(A1:A5)");
      ASSERT_EQ(Utf8(book.Text(at[2])), "=A1*2");
      book.Set(u"A1", u"10", other);
      book.Set(u"A1", u"7");
      book.Set(u"A2", u"100");
      EXPECT_DOUBLE_EQ(book.Number(at[0]), 11);
      EXPECT_DOUBLE_EQ(book.Number(at[1]), 107);
      EXPECT_DOUBLE_EQ(book.Number(at[2]), 14);
    }
}

// A reference that a deletion turned into #REF! calculates as the same text typed would.
TEST(TdxSpreadSheetFormulaReferenceUpdate, DeletedReferencesCalculateAsTheirText) {
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"=COUNT(E1:E7)", "=COUNT(#REF!:#REF!)"},
      {u"=COUNTA(E1:E7)", "=COUNTA(#REF!:#REF!)"},
      {u"=COUNT(E1:E7,1)", "=COUNT(#REF!:#REF!,1)"},
      {u"=SUM(E1:E7)", "=SUM(#REF!:#REF!)"},
      {u"=COUNT(E1)", "=COUNT(#REF!)"},
  };
  for (const auto& [typed, deleted] : cases) {
    SCOPED_TRACE(Utf8(typed));
    TFormulaTestBook book;
    book.Set(u"E1", u"4");
    book.Set(u"A1", typed);
    dxSpreadSheetDeleteColumns(book.Sheet, 4, 1);
    book.Recalculate();
    ASSERT_EQ(Utf8(book.Text(u"A1")), deleted);
    book.Set(u"A2", book.Text(u"A1"));
    EXPECT_EQ(book.Error(u"A1"), book.Error(u"A2"));
    EXPECT_EQ(book.Value(u"A1"), book.Value(u"A2"));
  }
}

// A range that a deletion shrank over a moved value grows back on undo and reads the value at
// its old place again (the sheet's used area follows the cells the undo shifts back).
TEST(TdxSpreadSheetFormulaReferenceUpdate, UndoneDeletionRecalculatesTheRangeItShrank) {
  struct Case {
    const char* Name;
    std::function<void(TdxSpreadSheetTableView*)> Delete;
    const char16_t* Shrunk;
  };
  const Case cases[] = {
      {"columns", [](TdxSpreadSheetTableView* ASheet) { dxSpreadSheetDeleteColumns(ASheet, 2, 2); },
       u"=SUM(A4:D7)"},
      {"rows", [](TdxSpreadSheetTableView* ASheet) { dxSpreadSheetDeleteRows(ASheet, 4, 2); },
       u"=SUM(A4:F5)"},
  };
  for (const Case& c : cases)
    for (const bool valueUndoable : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) +
                   (valueUndoable ? ", value typed as an action" : ", value typed alone"));
      TFormulaTestBook book;
      book.Book.OptionsBehavior().SetHistory(true);
      book.Set(u"A1", u"=SUM(A4:F7)");
      if (valueUndoable)
        book.Book.History().BeginAction(dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
      book.Set(u"E7", u"-20");
      if (valueUndoable) book.Book.History().EndAction(false);
      EXPECT_DOUBLE_EQ(book.Number(u"A1"), -20);
      c.Delete(book.Sheet);
      ASSERT_EQ(Utf8(book.Text(u"A1")), Utf8(c.Shrunk));
      EXPECT_DOUBLE_EQ(book.Number(u"A1"), -20);
      book.Book.History().Undo(1);
      ASSERT_EQ(Utf8(book.Text(u"A1")), "=SUM(A4:F7)");
      EXPECT_DOUBLE_EQ(book.Number(u"A1"), -20);
      EXPECT_DOUBLE_EQ(book.Number(u"E7"), -20);
    }
}

// The texts a move of Sheet1!B2:C3 to Sheet2!E5 gives (the tokens themselves stay as they are):
// what reads the block reads it on Sheet2, a moved formula keeps what it reads outside the block
// on Sheet1, areas only partly in the block, whole columns and ranges of sheets stay.
TEST(TdxSpreadSheetFormulaReferenceUpdate, MovedToAnotherSheetReadsTheCellsThere) {
  TFormulaTestBook book;
  TdxSpreadSheetTableView* first = book.Sheet;
  first->SetCaption(u"Sheet1");
  auto* second = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Sheet2"));
  auto* third = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Sheet3"));
  const TRect block{1, 1, 2, 2};  // B2:C3
  const TPoint origin{4, 4};      // E5
  struct TCase {
    TdxSpreadSheetTableView* Sheet;
    const char16_t* Cell;
    const char16_t* Formula;
    bool R1C1;
    const char16_t* Expected;  // empty: the move changes nothing it reads
  };
  const TCase cases[] = {
      {first, u"A1", u"=B2+C3*2", false, u"=Sheet2!E5+Sheet2!F6*2"},
      {first, u"A1", u"=$B$2+B$3+SUM(B2:C3)", false, u"=Sheet2!$E$5+Sheet2!E$6+SUM(Sheet2!E5:F6)"},
      {first, u"A1", u"=SUM(B2:D4)+SUM(B:B)+A1", false, u""},
      {second, u"A1", u"=Sheet1!B2+SUM(Sheet1!B2:C3)", false, u"=E5+SUM(E5:F6)"},
      {third, u"A1", u"=Sheet1!C2+SUM(Sheet1:Sheet2!B2)", false, u"=Sheet2!F5+SUM(Sheet1:Sheet2!B2)"},
      {third, u"A1", u"=Sheet2!B2", false, u""},
      {first, u"A1", u"=R[1]C[1]", true, u"=Sheet2!R[4]C[4]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Utf8(c.Formula));
    book.Book.FormatSettings().R1C1Reference = c.R1C1;
    book.Set(c.Cell, c.Formula, c.Sheet);
    TdxSpreadSheetFormula* formula = c.Sheet->CreateCell(c.Cell)->AsFormula();
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(Utf8(dxSpreadSheetMovedFormulaText(*formula, first, block, second, origin, false)),
              Utf8(c.Expected));
    EXPECT_EQ(Utf8(formula->AsText()), Utf8(c.Formula)) << "the formula itself stays";
  }
  book.Book.FormatSettings().R1C1Reference = false;

  // Formulas of the block go along: to Sheet2 at E5 from B2, C3 and, in R1C1, the same place.
  const struct {
    const char16_t* Cell;
    const char16_t* Formula;
    bool R1C1;
    const char16_t* Expected;
  } moving[] = {
      {u"B2", u"=C2+A1+$A$1+Sheet3!B2", false, u"=F5+Sheet1!A1+Sheet1!$A$1+Sheet3!B2"},
      {u"C3", u"=SUM(B2:C2)+Sheet2!A1+SUM(A1:B2)", false, u"=SUM(E5:F5)+A1+SUM(Sheet1!A1:B2)"},
      {u"B2", u"=R[1]C+R1C1", true, u"=R[1]C+Sheet1!R1C1"},
      // An area that lost a corner keeps its other one where it was.
      {u"C3", u"=SUM(#REF!:A1)", false, u"=SUM(Sheet1!#REF!:A1)"},
  };
  for (const auto& c : moving) {
    SCOPED_TRACE(Utf8(c.Formula));
    book.Book.FormatSettings().R1C1Reference = c.R1C1;
    book.Set(c.Cell, c.Formula, first);
    TdxSpreadSheetFormula* formula = first->CreateCell(c.Cell)->AsFormula();
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(Utf8(dxSpreadSheetMovedFormulaText(*formula, first, block, second, origin, true)),
              Utf8(c.Expected));
  }
  book.Book.FormatSettings().R1C1Reference = false;
}

// An area that lost a corner, held either as an error part (the text typed) or as a relative part
// off the grid (a copy pasted too far left, read back from its R1C1 text): the corner that still
// names a cell follows it through inserts, deletes and moves as a cell reference does, the lost
// one stays lost, and undo and redo give the very texts the edit gave.
TEST(TdxSpreadSheetFormulaReferenceUpdate, AreasWithALostCornerFollowTheirOtherCornerThroughUndoAndRedo) {
  using CM = TdxSpreadSheetCellsModification;
  struct THeld {
    const char* Name;
    const char16_t* Typed;  // at H2
    bool R1C1;
    const char16_t* Text;  // what H2 shows before the edits
  };
  const THeld held[] = {
      {"an error part", u"=SUM(#REF!:B2)", false, u"=SUM(#REF!:B2)"},
      {"a part off the grid", u"=SUM(R[0]C[-10]:R[0]C[-6])", true, u"=SUM(#REF!:B2)"},
      {"an error end", u"=SUM(B2:#REF!)", false, u"=SUM(B2:#REF!)"},
  };
  struct TEdit {
    const char* Name;
    std::function<void(TdxSpreadSheetTableView*)> Run;
    const char16_t* Cell;    // where the formula stands after the edit
    const char16_t* Corner;  // what B2 reads as after it
  };
  const TEdit edits[] = {
      {"two columns inserted at D", [](TdxSpreadSheetTableView* S) { dxSpreadSheetInsertColumns(S, 3, 2); },
       u"J2", u"B2"},
      {"a column inserted at A", [](TdxSpreadSheetTableView* S) { dxSpreadSheetInsertColumns(S, 0, 1); },
       u"I2", u"C2"},
      {"column A deleted", [](TdxSpreadSheetTableView* S) { dxSpreadSheetDeleteColumns(S, 0, 1); }, u"G2",
       u"A2"},
      {"columns C:D deleted", [](TdxSpreadSheetTableView* S) { dxSpreadSheetDeleteColumns(S, 2, 2); }, u"F2",
       u"B2"},
      {"column B deleted", [](TdxSpreadSheetTableView* S) { dxSpreadSheetDeleteColumns(S, 1, 1); }, u"G2",
       u"#REF!"},
      {"two rows inserted at 1", [](TdxSpreadSheetTableView* S) { dxSpreadSheetInsertRows(S, 0, 2); }, u"H4",
       u"B4"},
      {"row 1 deleted", [](TdxSpreadSheetTableView* S) { dxSpreadSheetDeleteRows(S, 0, 1); }, u"H1", u"B1"},
      {"rows 5:6 inserted", [](TdxSpreadSheetTableView* S) { dxSpreadSheetInsertRows(S, 4, 2); }, u"H2",
       u"B2"},
      {"cells B1:C1 inserted, shifting down",
       [](TdxSpreadSheetTableView* S) {
         dxSpreadSheetInsertCells(S, TRect{1, 0, 2, 0}, CM::cmShiftCellsVertically);
       },
       u"H2", u"B3"},
      {"cells B1:C1 deleted, shifting up",
       [](TdxSpreadSheetTableView* S) {
         dxSpreadSheetDeleteCells(S, TRect{1, 0, 2, 0}, CM::cmShiftCellsVertically);
       },
       u"H2", u"B1"},
      {"cell A2 deleted, shifting left",
       [](TdxSpreadSheetTableView* S) {
         dxSpreadSheetDeleteCells(S, TRect{0, 1, 0, 1}, CM::cmShiftCellsHorizontally);
       },
       u"G2", u"A2"},
      {"the formula moved to K6",
       [](TdxSpreadSheetTableView* S) {
         dxSpreadSheetMoveCells(S, TRect{7, 1, 7, 1}, TPoint{10, 5});
       },
       u"K6", u"B2"},
  };
  for (const THeld& h : held)
    for (const TEdit& e : edits) {
      SCOPED_TRACE(std::string(h.Name) + ", " + e.Name);
      TFormulaTestBook book;
      book.Book.OptionsBehavior().SetHistory(true);
      book.Book.FormatSettings().R1C1Reference = h.R1C1;
      book.Set(u"H2", h.Typed);
      book.Book.FormatSettings().R1C1Reference = false;
      ASSERT_EQ(Utf8(book.Text(u"H2")), Utf8(h.Text));
      String expected = h.Text;
      const size_t at = expected.find(u"B2");
      expected.replace(at, 2, e.Corner);
      e.Run(book.Sheet);
      EXPECT_EQ(Utf8(book.Text(e.Cell)), Utf8(expected)) << "after the edit";
      book.Book.History().Undo(1);
      EXPECT_EQ(Utf8(book.Text(u"H2")), Utf8(h.Text)) << "after its undo";
      book.Book.History().Redo(1);
      EXPECT_EQ(Utf8(book.Text(e.Cell)), Utf8(expected)) << "after its redo";
      book.Book.History().Undo(1);
      EXPECT_EQ(Utf8(book.Text(u"H2")), Utf8(h.Text)) << "after the second undo";
    }
}
