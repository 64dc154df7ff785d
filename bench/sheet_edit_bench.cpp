// Inserting and deleting rows at the top of a sheet of 100,000 rows whose 100,000 formulas each
// read the row below (B(n) = A(n+1)+1): every insert and delete moves every row and updates every
// formula's references. Printed per operation, with the history on (one undo step each, cleared
// between operations) and off, and with automatic recalculation off so that the structural work
// is timed alone, then on.
//
// Then one cell edit as a user makes it, outside any update bracket and with automatic
// calculation on: the whole round of the workbook's change handling is timed (the data change
// report, the recalculation, the display values made stale). With numbers only, in sheets of
// 10,000, 100,000 and 1,000,000 cells, and with one input read by one formula among 20,000 and
// 200,000 formulas. An edit touches one cell and what depends on it, so the time per edit must
// not grow with the sheet.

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

// A sheet of ACells numbers in rows of 10 columns, every cell shown once so that each holds a
// formatted display value, as the cells on screen and in an export do.
std::unique_ptr<TdxSpreadSheet> BuildNumbers(int32_t ACells) {
  auto book = std::make_unique<TdxSpreadSheet>();
  TdxSpreadSheetTableView* sheet = book->ActiveSheetAsTable();
  book->BeginUpdate();
  for (int32_t i = 0; i < ACells; ++i) sheet->CreateCell(i / 10, i % 10)->SetAsFloat(i * 0.5);
  book->EndUpdate();
  for (int32_t i = 0; i < ACells; ++i)
    benchmark::DoNotOptimize(sheet->GetCell(i / 10, i % 10)->DisplayText());
  return book;
}

// Arg: the cells of the sheet. The edited cell sits in the middle of the sheet.
void BM_SetOneCellOutsideBracket(benchmark::State& AState) {
  const auto cells = static_cast<int32_t>(AState.range(0));
  std::unique_ptr<TdxSpreadSheet> book = BuildNumbers(cells);
  TdxSpreadSheetCell* cell = book->ActiveSheetAsTable()->GetCell(cells / 20, 5);
  double value = 0;
  for (auto _ : AState) cell->SetAsFloat(++value);
  if (cell->DisplayText() != platform::FloatToStr(value)) AState.SkipWithError("the edit is not shown");
  AState.counters["cells"] = cells;
}
BENCHMARK(BM_SetOneCellOutsideBracket)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Arg: the formulas. A(n) holds n, B(n) holds =A(n)*2+1; one input in the middle changes, and the
// one formula that reads it is recalculated.
void BM_ChangeOneInputAmongFormulas(benchmark::State& AState) {
  dxSpreadSheetFormulaEngineInitialize();
  const auto formulas = static_cast<int32_t>(AState.range(0));
  auto book = std::make_unique<TdxSpreadSheet>();
  TdxSpreadSheetTableView* sheet = book->ActiveSheetAsTable();
  book->OptionsBehavior().AutomaticCalculation = false;
  book->BeginUpdate();
  for (int32_t row = 0; row < formulas; ++row) {
    sheet->CreateCell(row, 0)->SetAsInteger(row);
    sheet->CreateCell(row, 1)->SetText(u"=A" + platform::IntToStr(row + 1) + u"*2+1", true);
  }
  book->EndUpdate();
  book->OptionsBehavior().AutomaticCalculation = true;
  book->FormulaController().CalculateAll();
  for (int32_t row = 0; row < formulas; ++row)
    benchmark::DoNotOptimize(sheet->GetCell(row, 1)->DisplayText());
  TdxSpreadSheetCell* input = sheet->GetCell(formulas / 2, 0);
  TdxSpreadSheetCell* formula = sheet->GetCell(formulas / 2, 1);
  int32_t value = 0;
  for (auto _ : AState) input->SetAsInteger(++value);
  if (formula->DisplayText() != platform::IntToStr(value * 2 + 1))
    AState.SkipWithError("the formula is stale");
  AState.counters["formulas"] = formulas;
}
BENCHMARK(BM_ChangeOneInputAmongFormulas)->Arg(20000)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
