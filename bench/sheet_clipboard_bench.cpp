// Sheet clipboard and auto fill at growing sizes, to show that both stay linear.
//
// Printed per case, in processor time of the thread, with the process's peak resident size:
// - native / text: N rows of 10 cells (numbers, a text, a formula) copied in the program's own
//   chunked format, or as tab-separated text, alone to the in-memory clipboard, then pasted into a
//   fresh workbook;
// - copy: N rows of 10 cells copied as Ctrl+C does, every format at once, then the text (made on
//   request) read after an edit;
// - fill: a series of two numbers filled down over N cells;
// - fill column: one column filled over N rows, down from the top cell or up from the bottom one,
//   with a number (copied), a series of two numbers, or a formula, as the program does it (undo
//   on). The two directions make the same cells and must cost the same: a formula filled up over a
//   million rows cost 1.28 times the fill down while the engine merged each batch of new formulas
//   straight into its whole index of who reads what.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "PeakResidentSize.h"
#include "platform/ui/Clipboard.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/view/SpreadSheetAutoFill.h"
#include "spreadsheet/view/SpreadSheetClipboard.h"
#include "spreadsheet/view/SpreadSheetNativeClipboardFormats.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Copies N rows of 10 cells (numbers, texts and formulas) in one format alone to a fresh
// in-memory clipboard and pastes them into a fresh workbook.
void CopyPasteInFormat(benchmark::State& AState, const TdxSpreadSheetCustomClipboardFormat& AFormat,
                       const char* AName) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  dxSpreadSheetFormulaEngineInitialize();
  for (auto _ : AState) {
    platform::MemoryClipboard clipboard;
    TdxSpreadSheetTableViewClipboardHelper::SetClipboard(&clipboard);
    TdxSpreadSheet source;
    TdxSpreadSheetTableView& sheet = *source.ActiveSheetAsTable();
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < 10; ++c) {
        TdxSpreadSheetCell* cell = sheet.CreateCell(r, c);
        if (c == 9)
          cell->SetText(u"=A" + platform::FromUtf8(std::to_string(r + 1)) + u"*2", true);
        else if (c == 8)
          cell->SetAsString(u"item");
        else
          cell->SetAsFloat(r * 10.0 + c);
      }
    const TRect area = cxRect(0, 0, 9, rows - 1);
    sheet.Selection().Add(area, false);
    const double t0 = ThreadSeconds();
    clipboard.Open();
    if (TdxSpreadSheetClipboardDataRef data =
            AFormat.Build(area, nullptr, &sheet, TdxSpreadSheetClipboardCopyMode::ccmCopy))
      AFormat.SaveToClipboard(clipboard, *data);
    clipboard.Close();
    const double t1 = ThreadSeconds();
    TdxSpreadSheet target;
    target.ActiveSheetAsTable()->Selection().Add(cxRect(0, 0, 0, 0), false);
    TdxSpreadSheetTableViewClipboardHelper::PasteFromClipboard(target.ActiveSheetAsTable());
    const double t2 = ThreadSeconds();
    std::printf("%s rows %d x 10: copy %.3f s, paste %.3f s, peak %.0f MB\n", AName, rows, t1 - t0, t2 - t1,
                PeakRssMB());
    TdxSpreadSheetTableViewClipboardHelper::SetClipboard(nullptr);
  }
}

void BM_CopyPasteNative(benchmark::State& AState) {
  CopyPasteInFormat(AState, TdxSpreadSheetBinaryClipboardFormat::Instance(), "native");
}
BENCHMARK(BM_CopyPasteNative)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_CopyPasteText(benchmark::State& AState) {
  CopyPasteInFormat(AState, TdxSpreadSheetTextClipboardFormat::Instance(), "text");
}
BENCHMARK(BM_CopyPasteText)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// Args: the rows of 10 cells (numbers, a text, a formula) copied as a copy does it, every format
// at once, to a fresh in-memory clipboard. Printed: the copy, then the text read after an edit
// (made then, from what the copy took), in processor time of the thread, with the peak resident
// size.
void BM_CopyThenReadTextAfterAnEdit(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  dxSpreadSheetFormulaEngineInitialize();
  for (auto _ : AState) {
    platform::MemoryClipboard clipboard;
    TdxSpreadSheetTableViewClipboardHelper::SetClipboard(&clipboard);
    TdxSpreadSheet source;
    TdxSpreadSheetTableView& sheet = *source.ActiveSheetAsTable();
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t c = 0; c < 10; ++c) {
        TdxSpreadSheetCell* cell = sheet.CreateCell(r, c);
        if (c == 9)
          cell->SetText(u"=A" + platform::FromUtf8(std::to_string(r + 1)) + u"*2", true);
        else if (c == 8)
          cell->SetAsString(u"item");
        else
          cell->SetAsFloat(r * 10.0 + c);
      }
    sheet.Selection().Add(cxRect(0, 0, 9, rows - 1), false);
    const double t0 = ThreadSeconds();
    TdxSpreadSheetTableViewClipboardHelper::Copy(&sheet);
    const double t1 = ThreadSeconds();
    sheet.CreateCell(0, 0)->SetAsFloat(-1);
    const size_t length = clipboard.Text().size();
    const double t2 = ThreadSeconds();
    std::printf("copy rows %d x 10: copy %.3f s, text after an edit %.3f s (%zu characters), peak %.0f MB\n",
                rows, t1 - t0, t2 - t1, length, PeakRssMB());
    TdxSpreadSheetTableViewClipboardHelper::SetClipboard(nullptr);
  }
}
BENCHMARK(BM_CopyThenReadTextAfterAnEdit)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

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

// Args: the rows filled, the direction (0 down, 1 up) and what is filled (0 a number, 1 a series
// of two numbers, 2 a formula that reads the cell beside it). Timed is the fill alone, in
// processor time of the thread.
void BM_FillColumn(benchmark::State& AState) {
  const auto rows = static_cast<int32_t>(AState.range(0));
  const bool up = AState.range(1) == 1;
  const int64_t kind = AState.range(2);
  const int32_t sourceRows = kind == 1 ? 2 : 1;
  dxSpreadSheetFormulaEngineInitialize();
  double seconds = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    auto book = std::make_unique<TdxSpreadSheet>();
    book->OptionsBehavior().SetHistory(true);
    TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
    // The source sits above the rows filled down, below the rows filled up.
    const int32_t top = up ? rows : 0;
    for (int32_t i = 0; i < sourceRows; ++i) {
      TdxSpreadSheetCell* cell = sheet.CreateCell(top + i, 1);
      if (kind == 2)
        cell->SetText(u"=A" + platform::IntToStr(top + i + 1) + u"*2", true);
      else
        cell->SetAsFloat(10 + i);
    }
    const TRect source = cxRect(1, top, 1, top + sourceRows - 1);
    const double t0 = ThreadSeconds();
    AState.ResumeTiming();
    TdxSpreadSheetTableViewAutoFillingHelper::Fill(&sheet, source,
                                                   up ? TcxDirection::dirUp : TcxDirection::dirDown, rows);
    AState.PauseTiming();
    seconds += ThreadSeconds() - t0;
    book.reset();
    AState.ResumeTiming();
  }
  AState.counters["cells"] = rows;
  AState.counters["ns_per_cell"] =
      seconds * 1e9 / static_cast<double>(rows) / static_cast<double>(AState.iterations());
}
BENCHMARK(BM_FillColumn)
    ->ArgsProduct({{200000, 1000000}, {0, 1}, {0, 1, 2}})
    ->ArgNames({"rows", "up", "kind"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
