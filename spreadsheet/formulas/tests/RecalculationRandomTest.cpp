#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

#include "platform/testing/RandomEditRun.h"
#include "spreadsheet/formulas/tests/FormulaTestBook.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"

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
  ForEachRandomSeed({7u, 11u, 23u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    TFormulaTestBook book;
    std::vector<TModelCell> model(kRows * kColumns);
    const bool done = RunRandomSteps(250, [&](int32_t AStep) {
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
        SCOPED_TRACE(AStep * 100 + i);
        ASSERT_EQ(book.Error(CellName(i)), TdxSpreadSheetFormulaErrorCode::ecNone)
            << Utf8(book.Text(CellName(i)));
        ASSERT_DOUBLE_EQ(book.Number(CellName(i)), Evaluate(model, i)) << Utf8(book.Text(CellName(i)));
      }
    });
    if (!done) return;
    // A full recalculation agrees with what the incremental ones left.
    book.Recalculate();
    for (int32_t i = 0; i < static_cast<int32_t>(model.size()); ++i)
      if (model[static_cast<size_t>(i)].Kind == TModelCell::Formula) {
        ASSERT_DOUBLE_EQ(book.Number(CellName(i)), Evaluate(model, i));
      }
  });
}

// The same random edits as undoable actions: undoing all of them gives the empty sheet back,
// redoing all of them the final cells with their values.
TEST(TdxSpreadSheetFormulaController, RandomEditsUndoAndRedoWithTheirValues) {
  ForEachRandomSeed({5u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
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
    RunRandomSteps(80, [&] {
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
    });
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
  });
}

namespace {

// A defined name of the model: a constant, a cell of A1:D6, the SUM of a block of it, or another
// name of a higher index (so names never form a cycle).
struct TModelName {
  bool Exists = false;
  String Caption;
  int32_t Version = 0;
  enum { Constant, Cell, Sum, Name } Kind = Constant;
  int32_t Value = 0;  // the constant, the cell (row * 4 + column) or the other name's index
  TRect Area{0, 0, 0, 0};
};

constexpr int32_t kNameColumns = 4;
constexpr int32_t kNameRows = 6;
constexpr int32_t kNames = 5;
constexpr int32_t kNameFormulas = 6;

String NameCell(int32_t ACell, bool AAbsolute) {
  const String column(1, static_cast<Char>(u'A' + ACell % kNameColumns));
  const String row = platform::IntToStr(ACell / kNameColumns + 1);
  return AAbsolute ? u"$" + column + u"$" + row : column + row;
}

}  // namespace

// Random edits of cells and of defined names (redefined, renamed, deleted, defined again) under
// formulas that use the names: after every step each formula's text names the current captions
// and its value is the direct evaluation of the model, or "#NAME?" while a name it uses is gone.
TEST(TdxSpreadSheetFormulaController, RandomEditsOfDefinedNamesKeepEveryValueRight) {
  ForEachRandomSeed({3u, 17u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    TFormulaTestBook book;
    std::vector<int32_t> cells(kNameRows * kNameColumns, 0);
    std::vector<TModelName> names(kNames);
    std::vector<std::pair<int32_t, int32_t>> formulas(kNameFormulas, {-1, -1});
    for (int32_t i = 0; i < kNames; ++i)
      names[static_cast<size_t>(i)].Caption = u"Rate" + platform::IntToStr(i);
    auto reference = [&](const TModelName& AName) -> String {
      switch (AName.Kind) {
        case TModelName::Constant:
          return u"=" + platform::IntToStr(AName.Value);
        case TModelName::Cell:
          return u"=Sheet1!" + NameCell(AName.Value, true);
        case TModelName::Sum:
          return u"=SUM(Sheet1!" + NameCell(AName.Area.Top * kNameColumns + AName.Area.Left, true) + u":" +
                 NameCell(AName.Area.Bottom * kNameColumns + AName.Area.Right, true) + u")";
        default:
          return u"=" + names[static_cast<size_t>(AName.Value)].Caption + u"*3";
      }
    };
    // The value of a name; false while it, or a name it uses, does not exist.
    std::function<bool(int32_t, double&)> value = [&](int32_t AIndex, double& AValue) {
      const TModelName& name = names[static_cast<size_t>(AIndex)];
      if (!name.Exists) return false;
      switch (name.Kind) {
        case TModelName::Constant:
          AValue = name.Value;
          return true;
        case TModelName::Cell:
          AValue = cells[static_cast<size_t>(name.Value)];
          return true;
        case TModelName::Sum:
          AValue = 0;
          for (int32_t row = name.Area.Top; row <= name.Area.Bottom; ++row)
            for (int32_t column = name.Area.Left; column <= name.Area.Right; ++column)
              AValue += cells[static_cast<size_t>(row * kNameColumns + column)];
          return true;
        default:
          if (!value(name.Value, AValue)) return false;
          AValue *= 3;
          return true;
      }
    };
    auto randomDefinition = [&](int32_t AIndex, TModelName& AName) {
      const uint32_t kind = random() % (AIndex + 1 < kNames ? 4 : 3);
      AName.Kind = static_cast<decltype(AName.Kind)>(kind);
      if (kind == TModelName::Constant) AName.Value = static_cast<int32_t>(random() % 20);
      if (kind == TModelName::Cell) AName.Value = static_cast<int32_t>(random() % cells.size());
      if (kind == TModelName::Sum) {
        const int32_t top = static_cast<int32_t>(random() % kNameRows);
        const int32_t left = static_cast<int32_t>(random() % kNameColumns);
        AName.Area = TRect{left, top, left + static_cast<int32_t>(random() % (kNameColumns - left)),
                           top + static_cast<int32_t>(random() % (kNameRows - top))};
      }
      if (kind == TModelName::Name)
        AName.Value =
            AIndex + 1 + static_cast<int32_t>(random() % static_cast<uint32_t>(kNames - AIndex - 1));
    };
    RunRandomSteps(200, [&](int32_t AStep) {
      const uint32_t action = random() % 10;
      const int32_t index = static_cast<int32_t>(random() % kNames);
      TModelName& name = names[static_cast<size_t>(index)];
      TdxSpreadSheetDefinedName* defined = book.Book.DefinedNames().GetItemByName(name.Caption);
      ASSERT_EQ(defined != nullptr, name.Exists);
      if (action < 3) {
        const int32_t cell = static_cast<int32_t>(random() % cells.size());
        cells[static_cast<size_t>(cell)] = static_cast<int32_t>(random() % 50) - 10;
        book.Set(NameCell(cell, false), platform::IntToStr(cells[static_cast<size_t>(cell)]));
      } else if (action < 5) {
        randomDefinition(index, name);
        if (name.Exists)
          defined->SetReference(reference(name));
        else
          book.Book.DefinedNames().Add(name.Caption, reference(name));
        name.Exists = true;
      } else if (action < 6 && name.Exists) {
        name.Caption = u"Rate" + platform::IntToStr(index) + u"_" + platform::IntToStr(++name.Version);
        defined->SetCaption(name.Caption);
      } else if (action < 7 && name.Exists) {
        delete defined;
        name.Exists = false;
      } else {
        const int32_t formula = static_cast<int32_t>(random() % kNameFormulas);
        formulas[static_cast<size_t>(formula)] = {static_cast<int32_t>(random() % kNames),
                                                  static_cast<int32_t>(random() % kNames)};
        const auto [a, b] = formulas[static_cast<size_t>(formula)];
        book.Set(u"F" + platform::IntToStr(formula + 1), u"=" + names[static_cast<size_t>(a)].Caption + u"+" +
                                                             names[static_cast<size_t>(b)].Caption + u"*2");
      }
      for (int32_t i = 0; i < kNameFormulas; ++i) {
        const auto [a, b] = formulas[static_cast<size_t>(i)];
        if (a < 0) continue;
        SCOPED_TRACE(AStep * 100 + i);
        const String cell = u"F" + platform::IntToStr(i + 1);
        ASSERT_EQ(Utf8(book.Text(cell)), Utf8(u"=" + names[static_cast<size_t>(a)].Caption + u"+" +
                                              names[static_cast<size_t>(b)].Caption + u"*2"));
        double valueA = 0, valueB = 0;
        if (!value(a, valueA) || !value(b, valueB)) {
          ASSERT_EQ(book.Error(cell), TdxSpreadSheetFormulaErrorCode::ecName);
          continue;
        }
        ASSERT_EQ(book.Error(cell), TdxSpreadSheetFormulaErrorCode::ecNone);
        ASSERT_DOUBLE_EQ(book.Number(cell), valueA + valueB * 2);
      }
    });
  });
}

namespace {

constexpr int32_t kMixedRows = 8;
constexpr int32_t kMixedColumns = 6;

// The texts of the cells of the first sheet and of "Other" typed into a fresh workbook, which
// calculates every formula from scratch.
void CopyTexts(TFormulaTestBook& ASource, TFormulaTestBook& ATarget, TdxSpreadSheetTableView* ASourceOther,
               TdxSpreadSheetTableView* ATargetOther) {
  auto copy = [](TdxSpreadSheetTableView* AFrom, TdxSpreadSheetTableView* ATo) {
    AFrom->ForEachCell(TRect{0, 0, kMixedColumns * 2, kMixedRows * 2}, [&](TdxSpreadSheetCell* ACell) {
      if (ACell->IsEmpty()) return;
      const String text = ACell->IsFormula() ? ACell->AsFormula()->AsText() : ACell->AsString();
      ATo->CreateCell(ACell->RowIndex(), ACell->ColumnIndex())->SetText(text, true);
    });
  };
  copy(ASourceOther, ATargetOther);
  copy(ASource.Sheet, ATarget.Sheet);
  ATarget.Recalculate();
}

}  // namespace

// Random edits of values and formulas mixed with inserted and deleted rows and columns and with
// undo and redo of any of them: after every step each formula's value, as the incremental
// recalculation left it, equals the value a fresh workbook made from the formula texts gives.
TEST(TdxSpreadSheetFormulaController, RandomStructuralEditsUndoAndRedoMatchAFreshCopy) {
  ForEachRandomSeed({2u, 19u, 31u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    TFormulaTestBook book;
    auto* other = static_cast<TdxSpreadSheetTableView*>(book.Book.AddSheet(u"Other"));
    book.Book.OptionsBehavior().SetHistory(true);
    auto pick = [&](int32_t ALimit) {
      return static_cast<int32_t>(random() % static_cast<uint32_t>(ALimit));
    };
    auto name = [](int32_t ARow, int32_t AColumn) {
      return String(1, static_cast<Char>(u'A' + AColumn)) + platform::IntToStr(ARow + 1);
    };
    RunRandomSteps(80, [&] {
      const uint32_t action = random() % 12;
      if (action < 5) {
        // A value on either sheet, or a formula that reads rows above its own and "Other".
        const int32_t row = pick(kMixedRows), column = pick(kMixedColumns);
        String text;
        TdxSpreadSheetTableView* sheet = book.Sheet;
        if (action == 0) {
          sheet = other;
          text = platform::IntToStr(pick(100));
        } else if (action < 3 || row == 0) {
          text = platform::IntToStr(pick(100) - 50);
        } else {
          const int32_t top = pick(row), bottom = top + pick(row - top);
          const int32_t left = pick(kMixedColumns), right = left + pick(kMixedColumns - left);
          const String area = name(top, left) + u":" + name(bottom, right);
          switch (pick(11)) {
            case 0:
              text = u"=" + name(top, left) + u"*2+Other!" + name(pick(kMixedRows), pick(kMixedColumns));
              break;
            case 1:
              text = u"=SUM(" + name(top, left) + u":" + name(bottom, right) + u")";
              break;
            case 2:
              text = u"=COUNT(" + name(top, left) + u":" + name(bottom, right) + u")+" + name(bottom, left);
              break;
            case 3:  // a function of one value over an area, cell by cell
              text = u"=SUM(" + name(top, left) + u":" + name(bottom, right) + u")+SUMPRODUCT(ABS(" +
                     name(top, left) + u":" + name(bottom, right) + u"))";
              break;
            case 4:  // criteria over cells that may hold errors
              text = u"=COUNTIF(" + name(top, left) + u":" + name(bottom, right) + u",\">0\")";
              break;
            case 5:  // a cell looked up that may be empty
              text = u"=IFERROR(MATCH(" + name(bottom, right) + u"," + name(top, left) + u":" +
                     name(bottom, left) + u",0),-1)+IFERROR(VLOOKUP(" + name(top, right) + u"," + area +
                     u",1,FALSE),-2)";
              break;
            case 6:  // IF and ROW where an array is due
              text =
                  u"=SUMPRODUCT(IF(" + area + u">0,1,0))+SUMPRODUCT(MOD(ROW(" + area + u"),2)*" + area + u")";
              break;
            case 7:  // criteria arrays: the distinct count (#DIV/0! over a blank)
              text = u"=SUMPRODUCT(1/COUNTIF(" + area + u"," + area + u"))";
              break;
            case 8:  // whole columns, their used cells and the blanks past them
              text = u"=SUMPRODUCT((Other!A:A>0)*(Other!B:B))+SUMPRODUCT((Other!C:C=0)*1)+" + name(top, left);
              break;
            case 9:  // texts read as typing reads them
              text = u"=\"1 1/2\"*" + name(top, left) + u"+VALUE(\"50%\")+\"1,234.5\"";
              break;
            default:
              text = u"=SUM(Other!" + name(top, left) + u":" + name(bottom, right) + u")-" + name(top, right);
              break;
          }
        }
        // Half the edits are undoable actions, half are typed outside any.
        const bool undoable = random() % 2 == 0;
        if (undoable)
          book.Book.History().BeginAction(dxHistoryActionFactory<TdxSpreadSheetHistoryEditCellAction>);
        book.Set(name(row, column), text, sheet);
        if (undoable) book.Book.History().EndAction(false);
      } else if (action < 9) {
        const int32_t count = pick(2) + 1;
        switch (action) {
          case 5:
            dxSpreadSheetInsertRows(book.Sheet, pick(kMixedRows), count);
            break;
          case 6:
            dxSpreadSheetDeleteRows(book.Sheet, pick(kMixedRows), count);
            break;
          case 7:
            dxSpreadSheetInsertColumns(book.Sheet, pick(kMixedColumns), count);
            break;
          default:
            dxSpreadSheetDeleteColumns(book.Sheet, pick(kMixedColumns), count);
            break;
        }
      } else if (action < 11) {
        if (book.Book.History().UndoActionCount() > 0) book.Book.History().Undo(1);
      } else if (book.Book.History().RedoActionCount() > 0) {
        book.Book.History().Redo(1);
      }
      TFormulaTestBook fresh;
      auto* freshOther = static_cast<TdxSpreadSheetTableView*>(fresh.Book.AddSheet(u"Other"));
      CopyTexts(book, fresh, other, freshOther);
      book.Sheet->ForEachCell(TRect{0, 0, kMixedColumns * 2, kMixedRows * 2}, [&](TdxSpreadSheetCell* ACell) {
        if (!ACell->IsFormula()) return;
        const String at = name(ACell->RowIndex(), ACell->ColumnIndex());
        SCOPED_TRACE(Utf8(at + u" " + ACell->AsFormula()->AsText()));
        ASSERT_EQ(book.Error(at), fresh.Error(at));
        ASSERT_EQ(book.Value(at), fresh.Value(at));
      });
    });
  });
}
