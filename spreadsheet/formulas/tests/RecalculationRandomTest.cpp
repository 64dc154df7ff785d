#include <gtest/gtest.h>

#include <map>
#include <random>

#include "spreadsheet/formulas/tests/FormulaTestBook.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"

namespace {

constexpr int32_t kRows = 6;
constexpr int32_t kColumns = 5;

// One cell of the model kept beside the workbook: a number, a formula (terms added with signs
// and factors), or nothing.
struct TTerm {
  bool IsReference;
  int32_t Cell;                // row * kColumns + column, only below the formula's own cell (no cycles)
  int32_t Number;              // constant, or the factor of the reference
  Char Sign;                   // '+' or '-'
  TRect Area{-1, -1, -1, -1};  // a SUM over rows above the formula's row instead, when set
};
struct TModelCell {
  enum { Empty, Number, Formula } Kind = Empty;
  int32_t Value = 0;
  std::vector<TTerm> Terms;
};

String CellName(int32_t ACell) {
  return String(1, static_cast<Char>(u'A' + ACell % kColumns)) + platform::IntToStr(ACell / kColumns + 1);
}

double Evaluate(const std::vector<TModelCell>& AModel, int32_t ACell) {
  const TModelCell& cell = AModel[static_cast<size_t>(ACell)];
  if (cell.Kind == TModelCell::Empty) return 0;
  if (cell.Kind == TModelCell::Number) return cell.Value;
  double result = 0;
  for (const TTerm& term : cell.Terms) {
    double value = term.IsReference ? Evaluate(AModel, term.Cell) * term.Number : term.Number;
    if (term.Area.Left >= 0) {
      value = 0;
      for (int32_t row = term.Area.Top; row <= term.Area.Bottom; ++row)
        for (int32_t column = term.Area.Left; column <= term.Area.Right; ++column)
          value += Evaluate(AModel, row * kColumns + column);
    }
    result += term.Sign == u'+' ? value : -value;
  }
  return result;
}

}  // namespace

// Random edits of values and formulas; after every step each formula's value equals the direct
// evaluation of the model, whichever formulas the incremental recalculation chose to revisit.
TEST(TdxSpreadSheetFormulaController, RandomEditsKeepEveryValueRight) {
  for (uint32_t seed : {7u, 11u, 23u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TFormulaTestBook book;
    std::vector<TModelCell> model(kRows * kColumns);
    for (int32_t step = 0; step < 250; ++step) {
      const int32_t cell = static_cast<int32_t>(random() % model.size());
      const uint32_t action = random() % 10;
      TModelCell& target = model[static_cast<size_t>(cell)];
      if (action < 4) {
        target = TModelCell{TModelCell::Number, static_cast<int32_t>(random() % 100) - 50, {}};
        book.Set(CellName(cell), platform::IntToStr(target.Value));
      } else if (action < 8 && cell > 0) {
        target = TModelCell{TModelCell::Formula, 0, {}};
        String text = u"=";
        const int32_t terms = static_cast<int32_t>(random() % 3) + 1;
        for (int32_t i = 0; i < terms; ++i) {
          TTerm term{random() % 4 != 0, static_cast<int32_t>(random() % static_cast<uint32_t>(cell)),
                     static_cast<int32_t>(random() % 5) + 1, random() % 3 == 0 ? u'-' : u'+'};
          const int32_t row = cell / kColumns;
          if (row > 0 && random() % 4 == 0) {
            const int32_t top = static_cast<int32_t>(random() % static_cast<uint32_t>(row));
            const int32_t bottom = top + static_cast<int32_t>(random() % static_cast<uint32_t>(row - top));
            const int32_t left = static_cast<int32_t>(random() % kColumns);
            const int32_t right =
                left + static_cast<int32_t>(random() % static_cast<uint32_t>(kColumns - left));
            term.Area = TRect{left, top, right, bottom};
          }
          if (i > 0 || term.Sign == u'-') text += term.Sign;
          if (term.Area.Left >= 0)
            text += u"SUM(" + CellName(term.Area.Top * kColumns + term.Area.Left) + u":" +
                    CellName(term.Area.Bottom * kColumns + term.Area.Right) + u")";
          else
            text += term.IsReference ? CellName(term.Cell) + u"*" + platform::IntToStr(term.Number)
                                     : platform::IntToStr(term.Number);
          target.Terms.push_back(term);
        }
        book.Set(CellName(cell), text);
      } else {
        target = TModelCell{};
        book.Cell(CellName(cell))->Clear();
      }
      for (int32_t i = 0; i < static_cast<int32_t>(model.size()); ++i) {
        if (model[static_cast<size_t>(i)].Kind != TModelCell::Formula) continue;
        SCOPED_TRACE(step * 100 + i);
        ASSERT_EQ(book.Error(CellName(i)), TdxSpreadSheetFormulaErrorCode::ecNone)
            << Utf8(book.Text(CellName(i)));
        ASSERT_DOUBLE_EQ(book.Number(CellName(i)), Evaluate(model, i)) << Utf8(book.Text(CellName(i)));
      }
    }
    // A full recalculation agrees with what the incremental ones left.
    book.Recalculate();
    for (int32_t i = 0; i < static_cast<int32_t>(model.size()); ++i)
      if (model[static_cast<size_t>(i)].Kind == TModelCell::Formula) {
        ASSERT_DOUBLE_EQ(book.Number(CellName(i)), Evaluate(model, i));
      }
  }
}

// The same random edits as undoable actions: undoing all of them gives the empty sheet back,
// redoing all of them the final cells with their values.
TEST(TdxSpreadSheetFormulaController, RandomEditsUndoAndRedoWithTheirValues) {
  std::mt19937 random(5);
  TFormulaTestBook book;
  book.Book.OptionsBehavior().SetHistory(true);
  auto snapshot = [&]() {
    std::map<int32_t, std::pair<String, double>> result;
    for (int32_t i = 0; i < kRows * kColumns; ++i) {
      TdxSpreadSheetCell* cell = book.Sheet->GetCell(i / kColumns, i % kColumns);
      if (cell == nullptr || cell->IsEmpty()) continue;
      const String text = cell->IsFormula() ? cell->AsFormula()->AsText() : cell->AsString();
      result[i] = {text, book.Number(CellName(i))};
    }
    return result;
  };
  int32_t actions = 0;
  for (int32_t step = 0; step < 80; ++step) {
    const int32_t cell = static_cast<int32_t>(random() % (kRows * kColumns));
    String text;
    if (random() % 2 == 0 || cell == 0)
      text = platform::IntToStr(static_cast<int32_t>(random() % 100));
    else
      text = u"=" + CellName(static_cast<int32_t>(random() % static_cast<uint32_t>(cell))) + u"+1";
    book.Book.History().BeginAction(dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
    book.Set(CellName(cell), text);
    book.Book.History().EndAction(false);
    ++actions;
  }
  const auto final = snapshot();
  // Edits that changed nothing (the same text again) leave no action.
  actions = book.Book.History().UndoActionCount();
  ASSERT_GT(actions, 60);
  book.Book.History().Undo(actions);
  book.Recalculate();
  EXPECT_TRUE(snapshot().empty());
  book.Book.History().Redo(actions);
  book.Recalculate();
  EXPECT_EQ(snapshot(), final);
}
