// Formulas at scale: chains of 10,000 and 100,000 formulas (each cell adds 1 to the one above it)
// and 100,000 and 1,000,000 independent formulas of the form =A1*2+1. For each: the time to parse
// and store the formulas, the time of a full recalculation, the time of one input cell changed
// (which revisits only the formulas that depend on it), and the memory per formula.
//
// The change is timed as the program makes it: the cell is written with automatic calculation
// on, and the workbook's whole handling of the change runs inside the timing (its report of the
// data change, its recalculation, the shown texts made stale), not the engine's recalculation
// alone.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

#include "bench/LiveHeap.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

struct TBuiltBook {
  std::unique_ptr<TdxSpreadSheet> Book;
  double ParseSeconds = 0;
  int64_t Bytes = 0;  // heap held by the formulas (inputs excluded)
  int32_t Formulas = 0;
};

// Chain: A1 holds 1, A(n) holds =A(n-1)+1. Independent: A(n) holds n, B(n) holds =A(n)*2+1.
// Automatic calculation is off while the formulas are typed, so that the parse is timed alone.
TBuiltBook Build(bool AChain, int32_t ACount) {
  dxSpreadSheetFormulaEngineInitialize();
  TBuiltBook result;
  result.Book = std::make_unique<TdxSpreadSheet>();
  TdxSpreadSheet& book = *result.Book;
  book.OptionsBehavior().AutomaticCalculation = false;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  const int32_t count = ACount;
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

// One book per kind and size, built when first asked for.
TBuiltBook& Book(bool AChain, int32_t ACount) {
  static std::map<std::pair<bool, int32_t>, TBuiltBook> books;
  auto it = books.find({AChain, ACount});
  if (it == books.end()) it = books.emplace(std::make_pair(AChain, ACount), Build(AChain, ACount)).first;
  return it->second;
}

TBuiltBook& Chain(const benchmark::State& AState) {
  return Book(true, static_cast<int32_t>(AState.range(0)));
}
TBuiltBook& Independent(const benchmark::State& AState) {
  return Book(false, static_cast<int32_t>(AState.range(0)));
}

void ReportBuild(benchmark::State& AState, const TBuiltBook& ABook) {
  AState.counters["formulas"] = ABook.Formulas;
  AState.counters["parse_s"] = ABook.ParseSeconds;
  AState.counters["parse_us_per_formula"] = ABook.ParseSeconds * 1e6 / ABook.Formulas;
  AState.counters["bytes_per_formula"] = static_cast<double>(ABook.Bytes) / ABook.Formulas;
}

void BM_ChainParse(benchmark::State& AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(&Chain(AState));
  ReportBuild(AState, Chain(AState));
}

void BM_ChainFullRecalculation(benchmark::State& AState) {
  TdxSpreadSheet& book = *Chain(AState).Book;
  for (auto _ : AState) book.FormulaController().CalculateAll();
  AState.counters["formulas"] = Chain(AState).Formulas;
}

// Every formula of the chain depends on A1: the whole chain is recalculated.
void BM_ChainChangeOfItsInput(benchmark::State& AState) {
  TdxSpreadSheet& book = *Chain(AState).Book;
  TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
  TdxSpreadSheetCell* input = sheet.GetCell(0, 0);
  int32_t value = 1;
  book.FormulaController().CalculateAll();
  for (auto _ : AState) input->SetAsInteger(++value);
  const int32_t last = Chain(AState).Formulas;
  if (sheet.GetCell(last, 0)->AsFloat() != value + last)
    AState.SkipWithError("the chain was not recalculated");
  AState.counters["formulas"] = Chain(AState).Formulas;
  AState.counters["time_per_formula"] = benchmark::Counter(
      Chain(AState).Formulas, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_IndependentParse(benchmark::State& AState) {
  for (auto _ : AState) benchmark::DoNotOptimize(&Independent(AState));
  ReportBuild(AState, Independent(AState));
}

void BM_IndependentFullRecalculation(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent(AState).Book;
  for (auto _ : AState) book.FormulaController().CalculateAll();
  AState.counters["formulas"] = Independent(AState).Formulas;
}

// One formula depends on the changed cell: the time must not grow with the formulas.
void BM_IndependentChangeOfOneInput(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent(AState).Book;
  const int32_t row = Independent(AState).Formulas / 2;
  TdxSpreadSheetCell* input = book.ActiveSheetAsTable()->GetCell(row, 0);
  TdxSpreadSheetCell* formula = book.ActiveSheetAsTable()->GetCell(row, 1);
  int32_t value = 0;
  book.FormulaController().CalculateAll();
  for (auto _ : AState) input->SetAsInteger(++value);
  if (formula->AsFloat() != value * 2 + 1) AState.SkipWithError("the formula was not recalculated");
  AState.counters["formulas"] = Independent(AState).Formulas;
}

// The new formula joins the index of who reads what; nothing else is revisited.
void BM_IndependentTypingOneFormula(benchmark::State& AState) {
  TdxSpreadSheet& book = *Independent(AState).Book;
  TdxSpreadSheetCell* cell = book.ActiveSheetAsTable()->CreateCell(0, 2);
  book.FormulaController().CalculateAll();
  int32_t row = 0;
  for (auto _ : AState) cell->SetText(u"=A" + platform::IntToStr(++row % 1000 + 1) + u"*3", true);
  if (cell->AsFloat() != (row % 1000) * 3) AState.SkipWithError("the typed formula was not calculated");
  AState.counters["formulas"] = Independent(AState).Formulas;
}

}  // namespace

// The small sizes first, so that each book is built once and the large ones last.
BENCHMARK(BM_ChainParse)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFullRecalculation)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainChangeOfItsInput)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentParse)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentFullRecalculation)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndependentChangeOfOneInput)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndependentTypingOneFormula)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
