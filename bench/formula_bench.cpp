// Formulas at scale: a chain of 100,000 formulas (each cell adds 1 to the one above it) and
// 1,000,000 independent formulas of the form =A1*2+1. For each: the time to parse and store the
// formulas, the time of a full recalculation, the time of the recalculation after one input
// cell changed (which revisits only the formulas that depend on it), and the memory per formula.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "bench/LiveHeap.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

constexpr int32_t kChainLength = 100000;
constexpr int32_t kIndependentCount = 1000000;

struct TBuiltBook {
  std::unique_ptr<TdxSpreadSheet> Book;
  double ParseSeconds = 0;
  int64_t Bytes = 0;  // heap held by the formulas (inputs excluded)
  int32_t Formulas = 0;
};

// Chain: A1 holds 1, A(n) holds =A(n-1)+1. Independent: A(n) holds n, B(n) holds =A(n)*2+1.
// Automatic calculation is off while the formulas are typed, so that the parse is timed alone.
TBuiltBook Build(bool AChain) {
  dxSpreadSheetFormulaEngineInitialize();
  TBuiltBook result;
  result.Book = std::make_unique<TdxSpreadSheet>();
  TdxSpreadSheet& book = *result.Book;
  book.OptionsBehavior().AutomaticCalculation = false;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  const int32_t count = AChain ? kChainLength : kIndependentCount;
  book.BeginUpdate();
  if (AChain) {
    sheet.CreateCell(0, 0)->SetAsInteger(1);
  } else {
    for (int32_t row = 0; row < count; ++row) sheet.CreateCell(row, 0)->SetAsInteger(row);
  }
  const int64_t before = gLiveBytes.load();
  const auto start = std::chrono::steady_clock::now();
  for (int32_t row = AChain ? 1 : 0; row < count; ++row) {
    const String text =
        AChain ? u"=A" + platform::IntToStr(row) + u"+1" : u"=A" + platform::IntToStr(row + 1) + u"*2+1";
    sheet.CreateCell(row, AChain ? 0 : 1)->SetText(text, true);
  }
  result.ParseSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Bytes = gLiveBytes.load() - before;
  result.Formulas = AChain ? count - 1 : count;
  book.EndUpdate();
  book.OptionsBehavior().AutomaticCalculation = true;
  return result;
}

TBuiltBook& Chain() {
  static TBuiltBook book = Build(true);
  return book;
}

TBuiltBook& Independent() {
  static TBuiltBook book = Build(false);
  return book;
}

// Changes one input with automatic calculation off (the workbook's own bookkeeping of a data
// change is not timed), then times the recalculation alone.
void ChangeAndRecalculate(benchmark::State& AState, TdxSpreadSheet& ABook, TdxSpreadSheetCell* AInput,
                          int32_t AValue) {
  AState.PauseTiming();
  ABook.OptionsBehavior().AutomaticCalculation = false;
  AInput->SetAsInteger(AValue);
  ABook.OptionsBehavior().AutomaticCalculation = true;
  AState.ResumeTiming();
  // The engine's recalculation; the workbook's data-change report that follows it is not timed.
  ABook.FormulaController().TdxSpreadSheetCustomFormulaController::Calculate();
}

void ReportBuild(benchmark::State& AState, const TBuiltBook& ABook) {
  AState.counters["formulas"] = ABook.Formulas;
  AState.counters["parse_s"] = ABook.ParseSeconds;
  AState.counters["parse_us_per_formula"] = ABook.ParseSeconds * 1e6 / ABook.Formulas;
  AState.counters["bytes_per_formula"] = static_cast<double>(ABook.Bytes) / ABook.Formulas;
}

void BM_ChainParse(benchmark::State& AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(&Chain());
  ReportBuild(AState, Chain());
}

void BM_ChainFullRecalculation(benchmark::State& AState) {
  TdxSpreadSheet& book = *Chain().Book;
  for (auto _ : AState) book.FormulaController().CalculateAll();
  AState.counters["formulas"] = Chain().Formulas;
}

void BM_ChainRecalculationAfterOneChange(benchmark::State& AState) {
  TdxSpreadSheet& book = *Chain().Book;
  TdxSpreadSheetCell* input = book.ActiveSheetAsTable()->GetCell(0, 0);
  int32_t value = 1;
  book.FormulaController().CalculateAll();
  // Every formula of the chain depends on A1.
  for (auto _ : AState) ChangeAndRecalculate(AState, book, input, ++value);
  AState.counters["formulas"] = Chain().Formulas;
}

void BM_IndependentParse(benchmark::State& AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(&Independent());
  ReportBuild(AState, Independent());
}

void BM_IndependentFullRecalculation(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent().Book;
  for (auto _ : AState) book.FormulaController().CalculateAll();
  AState.counters["formulas"] = Independent().Formulas;
}

void BM_IndependentRecalculationAfterOneChange(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent().Book;
  TdxSpreadSheetCell* input = book.ActiveSheetAsTable()->GetCell(kIndependentCount / 2, 0);
  int32_t value = 0;
  book.FormulaController().CalculateAll();
  // One formula depends on the changed cell.
  for (auto _ : AState) ChangeAndRecalculate(AState, book, input, ++value);
  AState.counters["formulas"] = Independent().Formulas;
}

void BM_IndependentRecalculationAfterTypingOneFormula(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent().Book;
  TdxSpreadSheetCell* cell = book.ActiveSheetAsTable()->CreateCell(0, 2);
  book.FormulaController().CalculateAll();
  int32_t row = 0;
  // The new formula joins the index of who reads what; nothing else is revisited.
  for (auto _ : AState) {
    AState.PauseTiming();
    book.OptionsBehavior().AutomaticCalculation = false;
    cell->SetText(u"=A" + platform::IntToStr(++row % 1000 + 1) + u"*3", true);
    book.OptionsBehavior().AutomaticCalculation = true;
    AState.ResumeTiming();
    book.FormulaController().TdxSpreadSheetCustomFormulaController::Calculate();
  }
}

}  // namespace

BENCHMARK(BM_ChainParse)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFullRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainRecalculationAfterOneChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentParse)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentFullRecalculation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentRecalculationAfterOneChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndependentRecalculationAfterTypingOneFormula)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
