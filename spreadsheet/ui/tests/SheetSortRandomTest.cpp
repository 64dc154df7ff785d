// Random tables sorted from one cell, between random edits, undo and redo. Each table has a row of
// names (texts, or years or dates over the numbers), rows of values (a name, a number, sometimes a second
// number and a formula of the row's own cells beside it), perhaps a row computed from the one above it, and a
// few summary rows under them (SUM, COUNT, MAX or the rows added one by one over the values, an average of
// two summaries, each named or not). After every sort the name row and the summary rows stand where they were
// with the same texts, and the other rows are the rows that were there, ordered as a stable sort of their key
// values orders them; after every step each formula shows what a workbook rebuilt from the cells' texts
// calculates afresh, and every undo step shows the state it had.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Variant.h"
#include "platform/testing/RandomEditRun.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/SpreadSheetTableViewSortingHelper.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"

namespace {

constexpr int32_t kColumns = 4;  // A names, B numbers, C numbers or blanks, D a formula or a blank

// The history as the random-edit frame walks it.
class TSortHistoryView {
 public:
  explicit TSortHistoryView(TdxSpreadSheetHistory& AHistory) : FHistory(AHistory) {}
  bool CanUndo() const { return FHistory.UndoActionCount() > 0; }
  bool CanRedo() const { return FHistory.RedoActionCount() > 0; }
  int32_t CurrentIndex() const { return FHistory.UndoActionCount() - 1; }
  int32_t Count() const { return FHistory.UndoActionCount() + FHistory.RedoActionCount(); }

 private:
  TdxSpreadSheetHistory& FHistory;
};

String A1(int32_t ARow, int32_t AColumn) {
  return String(1, static_cast<Char>(u'A' + AColumn)) + platform::IntToStr(ARow + 1);
}

class TSheetSortRandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    Book.OptionsBehavior().SetHistory(true);
  }

 public:
  TSortHistoryView* History() { return &FHistoryView; }
  void Undo() { Book.History().Undo(1); }
  void Redo() { Book.History().Redo(1); }

 protected:
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }

  String CellText(int32_t ARow, int32_t AColumn) {
    TdxSpreadSheetCell* cell = Sheet().GetCell(ARow, AColumn);
    if (cell == nullptr || cell->IsEmpty()) return String();
    return cell->IsFormula() ? cell->AsFormula()->AsText() : cell->AsString();
  }
  std::vector<String> RowTexts(int32_t ARow) {
    std::vector<String> texts;
    for (int32_t column = 0; column < kColumns; ++column) texts.push_back(CellText(ARow, column));
    return texts;
  }

  // A new table at the top of the sheet: FValues rows of values under the names, FSummaries
  // under them.
  std::string MakeTable() {
    Sheet().ClearCells(TRect{0, 0, kColumns + 2, 40});
    const char16_t* names[kColumns] = {u"Имя", u"Сумма", u"Цена", u"Итог строки"};
    for (int32_t column = 0; column < kColumns; ++column)
      Sheet().CreateCell(0, column)->SetAsString(names[column]);
    // The numbers' columns named by texts, by a run of years or by dates.
    const int32_t head = Pick(0, 2);
    for (int32_t column = 1; column <= 2 && head > 0; ++column) {
      TdxSpreadSheetCell* cell = Sheet().CreateCell(0, column);
      if (head == 1) {
        cell->SetAsFloat(2024 + column);
      } else {
        cell->SetAsDateTime(46388 + column);
        cell->Style().DataFormat().SetFormatCodeID(14);
      }
    }
    FValues = Pick(2, 8);
    const bool computed = Pick(0, 2) == 0;  // the last row of values computed from the one above
    for (int32_t i = 0; i < FValues; ++i) {
      const int32_t row = 1 + i;
      Sheet().CreateCell(row, 0)->SetAsString(u"r" + platform::IntToStr(i));
      if (computed && i == FValues - 1 && i > 0) {
        // Read from one row alone: a row of values like the others, though it holds no value.
        Sheet().CreateCell(row, 1)->SetText(u"=SUM(" + A1(row - 1, 1) + u")*2", true);
        continue;
      }
      Sheet().CreateCell(row, 1)->SetAsFloat(Pick(0, 5));
      // The row's formula beside its price: a cell apart from the table would be a table of its own.
      if (Pick(0, 1) == 0) continue;
      Sheet().CreateCell(row, 2)->SetAsFloat(Pick(1, 4));
      if (Pick(0, 1) == 0) Sheet().CreateCell(row, 3)->SetText(u"=" + A1(row, 1) + u"*" + A1(row, 2), true);
    }
    const String values = A1(1, 1) + u":" + A1(FValues, 1);
    FSummaries = Pick(0, 3);
    std::string made = std::to_string(FValues) + " rows of values" +
                       (computed ? " (the last computed)" : "") +
                       (head == 1   ? ", years over the numbers"
                        : head == 2 ? ", dates over the numbers"
                                    : "");
    for (int32_t i = 0; i < FSummaries; ++i) {
      const int32_t row = 1 + FValues + i;
      String formula;
      switch (i >= 2 ? Pick(0, 4) : Pick(0, 3)) {
        case 0:
          formula = u"=SUM(" + values + u")";
          break;
        case 1:
          formula = u"=COUNT(" + values + u")";
          break;
        case 2:
          formula = u"=MAX(" + values + u")";
          break;
        case 3:
          formula = u"=" + A1(1, 1);
          for (int32_t r = 2; r <= FValues; ++r) formula += u"+" + A1(r, 1);
          break;
        default:
          formula = u"=" + A1(row - 2, 1) + u"/MAX(1," + A1(row - 1, 1) + u")";
          break;
      }
      if (Pick(0, 2) != 0) Sheet().CreateCell(row, 0)->SetAsString(u"Итог " + platform::IntToStr(i));
      Sheet().CreateCell(row, 1)->SetText(formula, true);
      if (Pick(0, 2) == 0)
        Sheet().CreateCell(row, 2)->SetText(u"=SUM(" + A1(1, 2) + u":" + A1(FValues, 2) + u")", true);
      made += ", " + platform::ToUtf8(formula);
    }
    return made;
  }

  // One sort from a random cell of the table, checked against a stable sort of the rows of
  // values by their keys.
  std::string SortFromOneCell() {
    const int32_t last = FValues + FSummaries;
    const int32_t row = Pick(0, last), column = Pick(0, kColumns - 1);
    const bool ascending = Pick(0, 1) == 0;
    std::vector<std::vector<String>> before;
    for (int32_t r = 0; r <= last; ++r) before.push_back(RowTexts(r));
    // The rows of values by their names, with the key each had.
    struct TEntry {
      String Name;
      platform::Variant Key;
    };
    std::vector<TEntry> entries;
    for (int32_t r = 1; r <= FValues; ++r) {
      TdxSpreadSheetCell* key = Sheet().GetCell(r, column);
      entries.push_back(
          {CellText(r, 0), key == nullptr || key->IsEmpty() ? platform::Variant() : key->AsVariant()});
    }
    std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& A, const TEntry& B) {
      const int32_t order = TdxSpreadSheetTableViewSortingHelper::CompareValues(A.Key, B.Key);
      return ascending ? order < 0 : order > 0;
    });
    Sheet().Selection().Clear();
    Sheet().Selection().Add(TRect{column, row, column, row}, {}, column, row);
    TdxSpreadSheetActionTarget target(Book);
    TdxSpreadSheetSortAscending up;
    TdxSpreadSheetSortDescending down;
    const std::string what =
        std::string(ascending ? "ascending" : "descending") + " from " + platform::ToUtf8(A1(row, column));
    try {
      EXPECT_TRUE(ascending ? up.Execute(&target) : down.Execute(&target)) << what;
    } catch (const EdxSpreadSheetError& AError) {
      // A cell with no value beside it stands for no table: nothing moves.
      for (int32_t r = std::max(row - 1, 0); r <= row + 1; ++r) {
        for (int32_t c = std::max(column - 1, 0); c <= column + 1; ++c) {
          if (r == row && c == column) continue;
          EXPECT_EQ(CellText(r, c), String()) << what << ": " << platform::ToUtf8(AError.Message());
        }
      }
      for (int32_t r = 0; r <= last; ++r) EXPECT_EQ(RowTexts(r), before[static_cast<size_t>(r)]) << what;
      return what + " (nothing to sort)";
    }
    EXPECT_EQ(Sheet().Selection().Area(), (TRect{0, 1, kColumns - 1, FValues})) << what;
    EXPECT_EQ(RowTexts(0), before[0]) << what << ": the names";
    for (int32_t r = FValues + 1; r <= last; ++r)
      EXPECT_EQ(RowTexts(r), before[static_cast<size_t>(r)]) << what << ": summary row " << r + 1;
    for (int32_t r = 1; r <= FValues; ++r)
      EXPECT_EQ(CellText(r, 0), entries[static_cast<size_t>(r - 1)].Name) << what << ": row " << r + 1;
    return what;
  }

  // Every cell of the table: a formula's text and what it shows, else its text.
  std::string State() {
    std::string result;
    for (int32_t r = 0; r <= FValues + FSummaries; ++r)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = Sheet().GetCell(r, column);
        if (cell == nullptr || cell->IsEmpty()) continue;
        result +=
            platform::ToUtf8(A1(r, column) + u" " + CellText(r, column) + u" = " + cell->DisplayText()) +
            "\n";
      }
    return result;
  }

  // Every formula shows what a workbook made from the cells' texts alone calculates.
  void ExpectFreshRecalculation() {
    TdxSpreadSheet fresh;
    TdxSpreadSheetTableView& copy = *fresh.ActiveSheetAsTable();
    dxSpreadSheetUpdate(fresh, [&] {
      Sheet().ForEachCell([&](TdxSpreadSheetCell* ACell) {
        if (ACell->IsEmpty()) return;
        TdxSpreadSheetCell* cell = copy.CreateCell(ACell->RowIndex(), ACell->ColumnIndex());
        if (ACell->IsFormula())
          cell->SetText(ACell->AsFormula()->AsText(), true);
        else
          cell->SetAsVariant(ACell->AsVariant());
      });
    });
    Sheet().ForEachCell([&](TdxSpreadSheetCell* ACell) {
      if (!ACell->IsFormula()) return;
      TdxSpreadSheetCell* cell = copy.GetCell(ACell->RowIndex(), ACell->ColumnIndex());
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(platform::ToUtf8(cell->DisplayText()), platform::ToUtf8(ACell->DisplayText()))
          << platform::ToUtf8(A1(ACell->RowIndex(), ACell->ColumnIndex()) + u" " +
                              ACell->AsFormula()->AsText());
    });
  }

  TdxSpreadSheet Book;
  std::mt19937 FRandom;
  int32_t FValues = 0;
  int32_t FSummaries = 0;
  TSortHistoryView FHistoryView{Book.History()};
};

TEST_F(TSheetSortRandomTest, OneCellSortsKeepTheNamesAndSummariesThroughEditsAndUndo) {
  ForEachRandomSeed(RandomSeedRange(1, 12), [&](uint32_t ASeed) {
    FRandom.seed(ASeed);
    SCOPED_TRACE(MakeTable());
    Book.History().Clear();
    std::vector<std::string> states{State()};
    const bool done = RunRandomSteps(30, [&] {
      const int32_t before = Book.History().UndoActionCount() - 1;
      std::string what;
      switch (Pick(0, 5)) {
        case 0:
        case 1: {
          // A number typed over a value of the table (B keeps a number on every row of values, so
          // that the row of names stays the only row of texts alone).
          const int32_t row = Pick(1, FValues), column = Pick(1, 2);
          TdxSpreadSheetCell* cell = Sheet().GetCell(row, column);
          if (cell != nullptr && cell->IsFormula()) return;
          Sheet().CreateCell(row, column)->SetAsFloat(Pick(0, 9));
          what = "typed at " + platform::ToUtf8(A1(row, column));
          break;
        }
        case 4:
          if (!History()->CanUndo()) return;
          Undo();
          CheckUndoStepState(*this, states, State());
          ExpectFreshRecalculation();
          return;
        case 5:
          if (!History()->CanRedo()) return;
          Redo();
          CheckUndoStepState(*this, states, State());
          ExpectFreshRecalculation();
          return;
        default:
          what = SortFromOneCell();
          break;
      }
      SCOPED_TRACE(what);
      ExpectFreshRecalculation();
      RecordUndoStepState(*this, states, before, State());
    });
    if (!done) return;
    UndoStepByStep(*this, [&](int32_t) {
      CheckUndoStepState(*this, states, State());
      ExpectFreshRecalculation();
    });
    RedoStepByStep(*this, [&](int32_t) { CheckUndoStepState(*this, states, State()); });
  });
}

}  // namespace
