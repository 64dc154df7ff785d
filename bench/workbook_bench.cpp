// Filling and reading a workbook of 1,000,000 cells: time per cell set, per cell read, and the heap
// each cell costs. Half of the cells hold numbers, half short texts drawn from 1,000 distinct
// strings, and the cells share a few hundred distinct styles, so that the figures show whether
// strings and styles are interned rather than copied per cell. Then numbers alone in squares of
// 90,000 and 1,000,000 cells, with undo recording off and on (the fill is one update bracket and
// so one undo step), and one long column of 200,000 and 1,000,000 rows: filled top-down and
// bottom-up (inserting in front of every existing row must cost no more than appending), its heap
// per cell with undo recording off and on, and the undo of clearing it, which puts the rows back
// last to first. The heap counts what the allocator holds in its arenas and in mapped blocks.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

constexpr int32_t kRows = 1000;
constexpr int32_t kColumns = 1000;  // kRows x kColumns = 1,000,000 cells
constexpr int32_t kDistinctStrings = 1000;
constexpr int32_t kDistinctStyles = 300;

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // large blocks are mapped apart from the arenas
}

std::vector<String> MakeTexts() {
  std::vector<String> texts;
  texts.reserve(kDistinctStrings);
  for (int32_t i = 0; i < kDistinctStrings; ++i) texts.push_back(u"item " + platform::IntToStr(i));
  return texts;
}

// Distinct styles built once from the workbook's caches; every cell takes one of them by handle.
std::vector<TdxSpreadSheetCellStyleHandle*> MakeStyles(TdxCustomSpreadSheet& ASpreadSheet) {
  TdxSpreadSheetCellStyles& styles = ASpreadSheet.CellStyles();
  std::vector<TdxSpreadSheetCellStyleHandle*> result;
  result.reserve(kDistinctStyles);
  for (int32_t i = 0; i < kDistinctStyles; ++i) {
    TdxSpreadSheetBrushHandle* brush = styles.Brushes().CreateBrush();
    brush->BackgroundColor = 0x010101 * (i % 200);
    brush->ForegroundColor = i;
    brush->CalculateHash();
    brush = styles.Brushes().AddBrush(brush);
    TdxSpreadSheetCellStyleHandle* style = styles.CreateStyle(nullptr, nullptr, nullptr, brush);
    style->SetAlignHorzIndent(i % 7);
    style->CalculateHash();
    style = styles.AddStyle(style);
    style->AddRef();  // held by the benchmark until the workbook goes
    result.push_back(style);
  }
  return result;
}

void ReleaseStyles(std::vector<TdxSpreadSheetCellStyleHandle*>& AStyles) {
  for (TdxSpreadSheetCellStyleHandle* style : AStyles) style->Release();
  AStyles.clear();
}

void Fill(TdxCustomSpreadSheet& ASpreadSheet, const std::vector<String>& ATexts,
          const std::vector<TdxSpreadSheetCellStyleHandle*>& AStyles, bool ANumbersOnly,
          int32_t ASide = kRows) {
  TdxSpreadSheetTableView& sheet = *ASpreadSheet.ActiveSheetAsTable();
  ASpreadSheet.BeginUpdate();
  int64_t n = 0;
  int64_t textCount = 0;
  for (int32_t row = 0; row < ASide; ++row)
    for (int32_t column = 0; column < ASide; ++column, ++n) {
      TdxSpreadSheetCell* cell = sheet.CreateCell(row, column);
      if (ANumbersOnly || column % 2 == 0)
        cell->SetAsFloat(static_cast<double>(n) * 0.5);
      else
        cell->SetAsString(ATexts[static_cast<size_t>(textCount++ % kDistinctStrings)]);
      if (!AStyles.empty()) cell->SetStyleHandle(AStyles[static_cast<size_t>(n % kDistinctStyles)]);
    }
  ASpreadSheet.EndUpdate();
}

void SetCounters(benchmark::State& AState, double ABytes,
                 double ACells = static_cast<double>(kRows) * kColumns) {
  const double cells = ACells;
  AState.counters["cells"] = cells;
  AState.counters["time_per_cell_set"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  AState.counters["bytes_per_cell"] = ABytes / cells;
}

// Only numbers, default style: the floor of what one cell costs. Args: the side of the square,
// and undo recording off (0) or on (1).
void BM_FillNumbers(benchmark::State& AState) {
  const auto side = static_cast<int32_t>(AState.range(0));
  const bool history = AState.range(1) != 0;
  double bytes = 0;
  double steps = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    const size_t before = HeapInUse();
    auto spreadSheet = std::make_unique<TdxSpreadSheet>();
    spreadSheet->OptionsBehavior().SetHistory(history);
    AState.ResumeTiming();
    Fill(*spreadSheet, {}, {}, true, side);
    AState.PauseTiming();
    bytes = static_cast<double>(HeapInUse() - before);
    steps = spreadSheet->History().UndoActionCount();
    spreadSheet.reset();
    AState.ResumeTiming();
  }
  SetCounters(AState, bytes, static_cast<double>(side) * side);
  AState.counters["undo_steps"] = steps;
}

// Half numbers, half texts of 1,000 distinct strings, 300 distinct styles.
void BM_FillMixed(benchmark::State& AState) {
  const std::vector<String> texts = MakeTexts();
  double bytes = 0;
  double strings = 0;
  double styleCount = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    const size_t before = HeapInUse();
    auto spreadSheet = std::make_unique<TdxSpreadSheet>();
    std::vector<TdxSpreadSheetCellStyleHandle*> styles = MakeStyles(*spreadSheet);
    AState.ResumeTiming();
    Fill(*spreadSheet, texts, styles, false);
    AState.PauseTiming();
    bytes = static_cast<double>(HeapInUse() - before);
    strings = spreadSheet->StringTable().UniqueCount();
    styleCount = spreadSheet->CellStyles().ItemCount();
    ReleaseStyles(styles);
    spreadSheet.reset();
    AState.ResumeTiming();
  }
  SetCounters(AState, bytes);
  AState.counters["distinct_strings"] = strings;
  AState.counters["distinct_styles"] = styleCount;
}

// For comparison: the same layout, but every text cell holds a text of its own, as it would be
// without sharing; the difference in bytes per cell is what the shared-string table saves.
void BM_FillDistinctTexts(benchmark::State& AState) {
  std::vector<String> texts;
  texts.reserve(static_cast<size_t>(kRows) * kColumns / 2);
  for (int32_t i = 0; i < kRows * kColumns / 2; ++i) texts.push_back(u"item " + platform::IntToStr(i));
  double bytes = 0;
  double strings = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    const size_t before = HeapInUse();
    auto spreadSheet = std::make_unique<TdxSpreadSheet>();
    AState.ResumeTiming();
    TdxSpreadSheetTableView& sheet = *spreadSheet->ActiveSheetAsTable();
    spreadSheet->BeginUpdate();
    size_t next = 0;
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = sheet.CreateCell(row, column);
        if (column % 2 == 0)
          cell->SetAsFloat(row + column * 0.5);
        else
          cell->SetAsString(texts[next++]);
      }
    spreadSheet->EndUpdate();
    AState.PauseTiming();
    bytes = static_cast<double>(HeapInUse() - before);
    strings = spreadSheet->StringTable().UniqueCount();
    spreadSheet.reset();
    AState.ResumeTiming();
  }
  SetCounters(AState, bytes);
  AState.counters["distinct_strings"] = strings;
}

// One column of AState.range(0) rows, one number per row.
void FillColumn(TdxCustomSpreadSheet& ASpreadSheet, int32_t ARows, bool ABottomUp) {
  TdxSpreadSheetTableView& sheet = *ASpreadSheet.ActiveSheetAsTable();
  ASpreadSheet.BeginUpdate();
  for (int32_t i = 0; i < ARows; ++i) {
    const int32_t row = ABottomUp ? ARows - 1 - i : i;
    sheet.CreateCell(row, 0)->SetAsFloat(row * 0.5);
  }
  ASpreadSheet.EndUpdate();
}

void FillColumn(benchmark::State& AState, bool ABottomUp, bool AHistory = false) {
  const auto rows = static_cast<int32_t>(AState.range(0));
  double bytes = 0;
  double steps = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    const size_t before = HeapInUse();
    auto spreadSheet = std::make_unique<TdxSpreadSheet>();
    spreadSheet->OptionsBehavior().SetHistory(AHistory);
    AState.ResumeTiming();
    FillColumn(*spreadSheet, rows, ABottomUp);
    AState.PauseTiming();
    bytes = static_cast<double>(HeapInUse() - before);
    steps = spreadSheet->History().UndoActionCount();
    spreadSheet.reset();
    AState.ResumeTiming();
  }
  if (AHistory) AState.counters["undo_steps"] = steps;
  AState.counters["cells"] = rows;
  AState.counters["time_per_cell_set"] =
      benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  AState.counters["bytes_per_cell"] = bytes / rows;
}

void BM_FillColumnTopDown(benchmark::State& AState) { FillColumn(AState, false); }
void BM_FillColumnBottomUp(benchmark::State& AState) { FillColumn(AState, true); }
void BM_FillColumnWithHistory(benchmark::State& AState) { FillColumn(AState, false, true); }

// Clearing the column (values and formats, so that the emptied rows go too) in one undo step,
// then undoing it: timed is the undo alone.
void BM_UndoClearColumn(benchmark::State& AState) {
  const auto rows = static_cast<int32_t>(AState.range(0));
  double clearSeconds = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    auto spreadSheet = std::make_unique<TdxSpreadSheet>();
    FillColumn(*spreadSheet, rows, false);
    spreadSheet->OptionsBehavior().SetHistory(true);
    TdxSpreadSheetTableView& sheet = *spreadSheet->ActiveSheetAsTable();
    const auto start = std::chrono::steady_clock::now();
    dxSpreadSheetHistoryActionBracket(&spreadSheet->History(),
                                      &dxHistoryActionFactory<TdxSpreadSheetHistoryClearCellsAction>, [&] {
                                        sheet.ClearCells(TRect{0, 0, 0, rows - 1}, true, true);
                                      });
    clearSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (sheet.Rows().Count() != 0) AState.SkipWithError("the clear left rows behind");
    AState.ResumeTiming();
    spreadSheet->History().Undo();
    AState.PauseTiming();
    if (sheet.Rows().Count() != rows) AState.SkipWithError("the undo did not bring every row back");
    spreadSheet.reset();
    AState.ResumeTiming();
  }
  AState.counters["cells"] = rows;
  AState.counters["clear_seconds"] = clearSeconds;
}

// Reading every cell of the mixed workbook back: numbers as floats, texts as strings.
void BM_ReadMixed(benchmark::State& AState) {
  const std::vector<String> texts = MakeTexts();
  auto spreadSheet = std::make_unique<TdxSpreadSheet>();
  std::vector<TdxSpreadSheetCellStyleHandle*> styles = MakeStyles(*spreadSheet);
  Fill(*spreadSheet, texts, styles, false);
  TdxSpreadSheetTableView& sheet = *spreadSheet->ActiveSheetAsTable();
  for (auto _ : AState) {
    double sum = 0;
    size_t length = 0;
    for (int32_t row = 0; row < kRows; ++row)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = sheet.GetCell(row, column);
        if (column % 2 == 0)
          sum += cell->AsFloat();
        else
          length += cell->AsSharedString()->Value().size();
      }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(length);
  }
  constexpr double cells = static_cast<double>(kRows) * kColumns;
  AState.counters["time_per_cell_read"] =
      benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ReleaseStyles(styles);
}

}  // namespace

BENCHMARK(BM_FillNumbers)
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({300, 1})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_FillMixed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FillDistinctTexts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadMixed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillColumnTopDown)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(200000)->Arg(1000000);
BENCHMARK(BM_FillColumnBottomUp)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(200000)->Arg(1000000);
BENCHMARK(BM_FillColumnWithHistory)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(200000)->Arg(1000000);
BENCHMARK(BM_UndoClearColumn)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(100000)->Arg(1000000);

BENCHMARK_MAIN();
