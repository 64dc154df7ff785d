// Recalculation after an undone change of structure: a sheet of N independent formulas
// (B(n) = A(n)*2+1) gets three rows inserted in its middle, and the insert is undone. Timed are
// the undo itself (which moves half the cells back and recalculates what the move touched) and,
// after it, one changed input followed by the recalculation, which must revisit the one formula
// that reads it, not all N. Both figures are printed at 10,000 and 100,000 formulas; a cost that stays flat
// per edit between the two sizes is the incremental path, one that grows tenfold a full pass.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"

namespace {

std::unique_ptr<TdxSpreadSheet> BuildSheet(int32_t ACount) {
  dxSpreadSheetFormulaEngineInitialize();
  auto book = std::make_unique<TdxSpreadSheet>();
  book->OptionsBehavior().AutomaticCalculation = false;
  TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
  book->BeginUpdate();
  for (int32_t row = 0; row < ACount; ++row) {
    sheet.CreateCell(row, 0)->SetAsInteger(row);
    sheet.CreateCell(row, 1)->SetText(u"=A" + platform::IntToStr(row + 1) + u"*2+1", true);
  }
  book->EndUpdate();
  book->OptionsBehavior().AutomaticCalculation = true;
  book->FormulaController().CalculateAll();
  book->OptionsBehavior().SetHistory(true);
  return book;
}

TdxSpreadSheet& Sheet(int32_t ACount) {
  // The engine first, so that it outlives the workbooks kept below.
  dxSpreadSheetFormulaEngineInitialize();
  static std::map<int32_t, std::unique_ptr<TdxSpreadSheet>> books;
  auto& book = books[ACount];
  if (!book) book = BuildSheet(ACount);
  return *book;
}

void BM_UndoOfRowInsert(benchmark::State& AState) {
  const int32_t count = static_cast<int32_t>(AState.range(0));
  TdxSpreadSheet& book = Sheet(count);
  for (auto _ : AState) {
    AState.PauseTiming();
    dxSpreadSheetInsertRows(book.ActiveSheetAsTable(), count / 2, 3);
    AState.ResumeTiming();
    book.History().Undo(1);
  }
  AState.counters["formulas"] = count;
}

// Undoes an insert of three rows in the middle, changes the input of a formula that the insert
// had moved, and times the recalculation: the engine's own (AEngineOnly) or the call the workbook
// makes, which adds its report of the change to the views.
void ChangeAfterUndo(benchmark::State& AState, bool AEngineOnly) {
  const int32_t count = static_cast<int32_t>(AState.range(0));
  TdxSpreadSheet& book = Sheet(count);
  TdxSpreadSheetTableView* sheet = book.ActiveSheetAsTable();
  int32_t value = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    dxSpreadSheetInsertRows(sheet, count / 2, 3);
    book.History().Undo(1);
    book.OptionsBehavior().AutomaticCalculation = false;
    sheet->CreateCell(count / 2 + 10, 0)->SetAsInteger(++value);
    book.OptionsBehavior().AutomaticCalculation = true;
    AState.ResumeTiming();
    if (AEngineOnly)
      book.FormulaController().TdxSpreadSheetCustomFormulaController::Calculate();
    else
      book.FormulaController().Calculate();
  }
  const double actual = sheet->GetCell(count / 2 + 10, 1)->AsFormula()->Value().ToDouble();
  if (actual != value * 2 + 1) AState.SkipWithError("the moved formula did not follow its input");
  AState.counters["formulas"] = count;
}

void BM_EngineRecalculationAfterUndoOfRowInsert(benchmark::State& AState) { ChangeAfterUndo(AState, true); }
void BM_WorkbookRecalculationAfterUndoOfRowInsert(benchmark::State& AState) {
  ChangeAfterUndo(AState, false);
}

}  // namespace

// Fixed iterations: each one inserts and undoes rows untimed, which costs far more than the timed
// recalculation, so a count chosen by the timed part alone runs for hours.
BENCHMARK(BM_UndoOfRowInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EngineRecalculationAfterUndoOfRowInsert)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);
BENCHMARK(BM_WorkbookRecalculationAfterUndoOfRowInsert)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

BENCHMARK_MAIN();
