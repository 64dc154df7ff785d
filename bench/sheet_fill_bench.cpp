// Filling a column down from its top cells or up from its bottom ones, as the fill handle does,
// over 10,000 and 100,000 cells: the two directions make the same cells (mirrored) and must cost
// the same.
//
// Printed per case, in processor time of the thread, the fill as a user makes it (undo on,
// automatic calculation on, outside any update bracket: the change report, the recalculation and
// the history included):
// - ms and ns_per_cell: the fill;
// - undo_ms: the undo of the fill (not part of ms);
// - up_down and undo_up_down: printed by the up case, its fill's and its undo's time over the
//   down case's of the same size and kind, measured just before it.
// What is filled (kind): 0 a series of two numbers, 1 a formula that reads the cell beside it
// (references shifted row by row), 2 a series of two numbers in bold with a number format (the
// formats copied), 3 a text with a number that counts on ("Item 1", "Item 2").

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/Format.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetAutoFill.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The milliseconds of the last down fill and its undo per (cells, kind), for the up case's ratios.
std::map<std::pair<int64_t, int64_t>, std::pair<double, double>>& DownTimes() {
  static std::map<std::pair<int64_t, int64_t>, std::pair<double, double>> times;
  return times;
}

// Args: the cells filled, the direction (0 down, 1 up) and the kind (see above).
void BM_FillColumnUpAndDown(benchmark::State& AState) {
  const auto cells = static_cast<int32_t>(AState.range(0));
  const bool up = AState.range(1) == 1;
  const int64_t kind = AState.range(2);
  const int32_t sourceRows = kind == 1 ? 1 : 2;
  dxSpreadSheetFormulaEngineInitialize();
  double seconds = 0, undoSeconds = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    auto book = std::make_unique<TdxSpreadSheet>();
    book->OptionsBehavior().SetHistory(true);
    TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
    // The source stands in the middle of the column, the same cells in both directions: the
    // cells filled down lie below it, those filled up above it (a formula's copies are parsed
    // from its text, so a source further down would cost more per copy whatever the direction).
    // The column the formulas read holds numbers over the whole height.
    const int32_t top = cells;
    book->BeginUpdate();
    for (int32_t row = 0; row < 2 * cells + sourceRows; ++row) sheet.CreateCell(row, 0)->SetAsFloat(row % 97);
    for (int32_t i = 0; i < sourceRows; ++i) {
      // Counted from the fill's side, so that up and down fill the same series mirrored.
      const int32_t row = up ? top + sourceRows - 1 - i : top + i;
      TdxSpreadSheetCell* cell = sheet.CreateCell(row, 1);
      switch (kind) {
        case 1:
          cell->SetText(u"=A" + platform::IntToStr(row + 1) + u"*2", true);
          break;
        case 3:
          cell->SetAsString(u"Item " + platform::IntToStr(i + 1));
          break;
        default:
          cell->SetAsFloat(10 + 3 * i);
          break;
      }
      if (kind == 2) {
        cell->Style().Font().SetStyle(TFontStyles{TFontStyle::fsBold});
        cell->Style().DataFormat().SetFormatCode(u"0.00");
      }
    }
    book->EndUpdate();
    const TRect source = cxRect(1, top, 1, top + sourceRows - 1);
    AState.ResumeTiming();
    const double t0 = ThreadSeconds();
    TdxSpreadSheetTableViewAutoFillingHelper::Fill(&sheet, source,
                                                   up ? TcxDirection::dirUp : TcxDirection::dirDown, cells);
    seconds += ThreadSeconds() - t0;
    AState.PauseTiming();
    const double t1 = ThreadSeconds();
    book->History().Undo();
    undoSeconds += ThreadSeconds() - t1;
    book.reset();
    AState.ResumeTiming();
  }
  const double ms = seconds * 1e3 / static_cast<double>(AState.iterations());
  AState.counters["ms"] = ms;
  const double undoMs = undoSeconds * 1e3 / static_cast<double>(AState.iterations());
  AState.counters["ns_per_cell"] = ms * 1e6 / static_cast<double>(cells);
  AState.counters["undo_ms"] = undoMs;
  if (!up) {
    DownTimes()[{cells, kind}] = {ms, undoMs};
  } else if (const auto found = DownTimes().find({cells, kind}); found != DownTimes().end()) {
    if (found->second.first > 0) AState.counters["up_down"] = ms / found->second.first;
    if (found->second.second > 0) AState.counters["undo_up_down"] = undoMs / found->second.second;
  }
}
BENCHMARK(BM_FillColumnUpAndDown)
    ->ArgsProduct({{10000, 100000}, {0, 1}, {0, 1, 2, 3}})
    ->ArgNames({"cells", "up", "kind"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
