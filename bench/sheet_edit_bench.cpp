// Inserting and deleting rows at the top of a sheet of 100,000 rows whose 100,000 formulas each
// read the row below (B(n) = A(n+1)+1): every insert and delete moves every row and updates every
// formula's references. Printed per operation, with the history on (one undo step each, cleared
// between operations) and off, and with automatic recalculation off so that the structural work
// is timed alone, then on.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"

namespace {

constexpr int32_t kRows = 100000;

std::unique_ptr<TdxSpreadSheet> BuildBook() {
  dxSpreadSheetFormulaEngineInitialize();
  auto book = std::make_unique<TdxSpreadSheet>();
  book->OptionsBehavior().AutomaticCalculation = false;
  TdxSpreadSheetTableView* sheet = book->ActiveSheetAsTable();
  // One bracket: the changes of 200,000 cells are applied once.
  book->BeginUpdate();
  for (int32_t row = 0; row < kRows; ++row) {
    sheet->CreateCell(row, 0)->SetAsFloat(row);
    sheet->CreateCell(row, 1)->SetText(u"=A" + platform::IntToStr(row + 2) + u"+1", true);
  }
  book->EndUpdate();
  return book;
}

// Args: history on (1) or off (0); automatic recalculation on (1) or off (0).
void BM_InsertAndDeleteRowAtTop(benchmark::State& AState) {
  const bool history = AState.range(0) != 0;
  const bool calculate = AState.range(1) != 0;
  std::unique_ptr<TdxSpreadSheet> book = BuildBook();
  TdxSpreadSheetTableView* sheet = book->ActiveSheetAsTable();
  book->OptionsBehavior().SetHistory(history);
  book->OptionsBehavior().AutomaticCalculation = calculate;
  if (calculate) book->FormulaController().CalculateAll();
  double insertSeconds = 0, deleteSeconds = 0;
  int64_t operations = 0;
  for (auto _ : AState) {
    const auto start = std::chrono::steady_clock::now();
    dxSpreadSheetInsertRows(sheet, 0, 1);
    const auto middle = std::chrono::steady_clock::now();
    dxSpreadSheetDeleteRows(sheet, 0, 1);
    const auto end = std::chrono::steady_clock::now();
    insertSeconds += std::chrono::duration<double>(middle - start).count();
    deleteSeconds += std::chrono::duration<double>(end - middle).count();
    ++operations;
    AState.PauseTiming();
    book->History().Clear();
    AState.ResumeTiming();
  }
  AState.counters["insert_ms"] = insertSeconds * 1e3 / static_cast<double>(operations);
  AState.counters["delete_ms"] = deleteSeconds * 1e3 / static_cast<double>(operations);
  AState.counters["formulas"] = book->FormulaController().Count();
}
BENCHMARK(BM_InsertAndDeleteRowAtTop)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
