// The native workbook stream written and read for 100,000 and 1,000,000 cells (half numbers, half
// texts), and a workbook package of 1,000 and 10,000 conditional-formatting rules written and
// read. Each case prints its seconds per run and the heap the loaded (or saved) workbook holds,
// with the process's peak resident size beside it; each figure should grow in step with the size.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/PeakResidentSize.h"
#include "platform/core/Stream.h"
#include "spreadsheet/formats/BinaryFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

// Two generic drivers, one timing saves and one timing loads, are each paired with a format and a
// fill function by four thin benchmark functions. A save case fills one workbook and writes it
// again on every iteration. A load case first produces its bytes through the same Save helper,
// then reads them into a new workbook each time. Each format is registered just before it is
// looked up, so no case relies on another having run.
constexpr int32_t kColumns = 10;

const TdxSpreadSheetCustomFormat* Native() {
  dxSpreadSheetRegisterBinaryFormat();
  return dxSpreadSheetFormat<TdxSpreadSheetBinaryFormat>();
}

const TdxSpreadSheetCustomFormat* Package() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
}

// Callers dereference the result at once, so sheet 0 must exist and be a table view; the cast
// gives null for any other kind of sheet.
TdxSpreadSheetTableView* FirstSheet(TdxSpreadSheet& ABook) {
  return dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
}

void FillCells(TdxSpreadSheet& ABook, int64_t ACells) {
  dxSpreadSheetUpdate(ABook, [&] {
    TdxSpreadSheetTableView* view = FirstSheet(ABook);
    // Integer division drops a remainder: 100,000 cells give 10,000 full rows, but 25 would give
    // only 2.
    const int32_t rows = static_cast<int32_t>(ACells / kColumns);
    for (int32_t row = 0; row < rows; ++row)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = view->CreateCell(row, column);
        // Only odd columns get texts, so the modulus yields 500 distinct strings, not 1,000; row
        // 100, column 1 repeats "text 1" from row 0.
        if (column % 2 == 0)
          cell->SetAsFloat(row * 0.5 + column);
        else
          cell->SetAsString(u"text " + platform::IntToStr((row * kColumns + column) % 1000));
      }
  });
}

// Cell-value rules, each over its own cell of column A, with a fill of its own.
void FillRules(TdxSpreadSheet& ABook, int64_t ARules) {
  // Runs for every workbook filled with rules, so an engine that already exists is kept.
  if (dxSpreadSheetFormulaEngine() == nullptr) dxSpreadSheetFormulaEngineInitialize();
  TdxSpreadSheetTableView* view = FirstSheet(ABook);
  TdxSpreadSheetConditionalFormatting& rules = view->ConditionalFormatting();
  rules.BeginUpdate();
  for (int32_t i = 0; i < ARules; ++i) {
    view->CreateCell(i, 0)->SetAsFloat(i);
    // The rectangle names columns before rows: {0, 7, 0, 7} is the one cell at row 7, column 0.
    auto* rule = rules.Add<TdxSpreadSheetConditionalFormattingRuleCellIs>(TRect{0, i, 0, i});
    rule->SetComparisonOperator(
        TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator::cicoGreaterThan);
    // Cell i holds i, so rules 0 to 99 compare equal numbers and don't match, while from 100 on
    // they do (250 > 50). Threshold and colour together repeat every 400 rules.
    rule->SetExpression(u"=" + platform::IntToStr(i % 100));
    rule->Style().Brush().SetBackgroundColor(static_cast<TColor>(0x000010 * (i % 16)));
  }
  rules.EndUpdate();
}

std::vector<uint8_t> Save(TdxSpreadSheet& ABook, const TdxSpreadSheetCustomFormat* AFormat) {
  platform::MemoryStream stream;
  ABook.SaveToStream(stream, AFormat);
  return stream.Data();
}

template <typename TFill>
void BM_Save(benchmark::State& AState, const TdxSpreadSheetCustomFormat* AFormat, TFill AFill) {
  // Sampled before the workbook is constructed, so the figure includes an empty workbook's own
  // cost.
  const size_t before = mallinfo2().uordblks;
  TdxSpreadSheet book;
  AFill(book, AState.range(0));
  const double workbookMB = static_cast<double>(mallinfo2().uordblks - before) / (1 << 20);
  size_t size = 0;
  for (auto _ : AState) size = Save(book, AFormat).size();
  AState.counters["bytes"] = static_cast<double>(size);
  AState.counters["workbook_heap_MB"] = workbookMB;
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
}

template <typename TFill>
void BM_Load(benchmark::State& AState, const TdxSpreadSheetCustomFormat* AFormat, TFill AFill) {
  std::vector<uint8_t> data;
  {
    // The inner scope destroys the source workbook before the loop, leaving only its bytes.
    TdxSpreadSheet book;
    AFill(book, AState.range(0));
    data = Save(book, AFormat);
  }
  size_t heap = 0;
  for (auto _ : AState) {
    const size_t before = mallinfo2().uordblks;
    TdxSpreadSheet book;
    platform::MemoryStream stream(data);
    book.LoadFromStream(stream, AFormat);
    // The workbook is still alive here; it is destroyed at the end of each iteration, inside the
    // timed body.
    heap = std::max(heap, mallinfo2().uordblks - before);
  }
  AState.counters["loaded_heap_MB"] = static_cast<double>(heap) / (1 << 20);
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
}

// The format argument is evaluated before the driver starts, which keeps registration out of the
// timing and the heap baseline.
void BM_NativeSaveCells(benchmark::State& AState) { BM_Save(AState, Native(), FillCells); }
void BM_NativeLoadCells(benchmark::State& AState) { BM_Load(AState, Native(), FillCells); }
void BM_PackageSaveRules(benchmark::State& AState) { BM_Save(AState, Package(), FillRules); }
void BM_PackageLoadRules(benchmark::State& AState) { BM_Load(AState, Package(), FillRules); }

}  // namespace

// Loads are registered ahead of saves; a process-wide peak never falls, so later cases also carry
// the peaks of earlier ones.
BENCHMARK(BM_NativeLoadCells)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_NativeSaveCells)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_PackageLoadRules)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(BM_PackageSaveRules)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Each benchmark's workbooks are locals and gone by now, so this shows what outlives them.
  struct mallinfo2 info = mallinfo2();
  std::printf("heap in use at exit: %.1f MB\n", static_cast<double>(info.uordblks) / (1 << 20));
  return 0;
}
