// Sheet clipboard and auto fill at growing sizes, to show that both stay linear.
//
// Printed per case, in processor time of the thread, with the process's peak resident size:
// - copy_text / paste_text: N rows of 10 numbers copied as tab-separated text (and HTML) to the
//   in-memory clipboard, then pasted into a fresh workbook;
// - fill: a series of two numbers filled down over N cells.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "PeakResidentSize.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetAutoFill.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_CopyPasteText(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  platform::MemoryClipboard clipboard;
  TdxSpreadSheetTableViewClipboardHelper::SetClipboard(&clipboard);
  for (auto _ : AState) {
    TdxSpreadSheet source;
    TdxSpreadSheetTableView& sheet = *source.ActiveSheetAsTable();
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < 10; ++c) sheet.CreateCell(r, c)->SetAsFloat(r * 10.0 + c);
    sheet.Selection().Add(cxRect(0, 0, 9, rows - 1), false);
    const double t0 = ThreadSeconds();
    TdxSpreadSheetTableViewClipboardHelper::Copy(&sheet);
    const double t1 = ThreadSeconds();
    TdxSpreadSheet target;
    target.ActiveSheetAsTable()->Selection().Add(cxRect(0, 0, 0, 0), false);
    TdxSpreadSheetTableViewClipboardHelper::PasteFromClipboard(target.ActiveSheetAsTable());
    const double t2 = ThreadSeconds();
    std::printf("rows %d x 10: copy_text %.3f s, paste_text %.3f s, peak %.0f MB\n", rows, t1 - t0, t2 - t1,
                PeakRssMB());
  }
  TdxSpreadSheetTableViewClipboardHelper::SetClipboard(nullptr);
}
BENCHMARK(BM_CopyPasteText)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FillDown(benchmark::State& AState) {
  const int32_t cells = static_cast<int32_t>(AState.range(0));
  for (auto _ : AState) {
    TdxSpreadSheet book;
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    sheet.CreateCell(0, 0)->SetAsFloat(1);
    sheet.CreateCell(1, 0)->SetAsFloat(2);
    const double t0 = ThreadSeconds();
    TdxSpreadSheetTableViewAutoFillingHelper::Fill(&sheet, cxRect(0, 0, 0, 1), TcxDirection::dirDown,
                                                   cells - 2);
    const double t1 = ThreadSeconds();
    std::printf("fill %d cells: %.3f s, peak %.0f MB\n", cells, t1 - t0, PeakRssMB());
  }
}
BENCHMARK(BM_FillDown)->Arg(250000)->Arg(500000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
