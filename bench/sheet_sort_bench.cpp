// Sorting a table of 100,000 rows by one of its columns through the ribbon's sort action, as a
// user does it: a header row of names, five columns (a text and four numbers), and under the
// values a row "Итого" with =SUM(E2:E100001) and one with =COUNT(E2:E100001).
//
// The same sort asked for in two ways, which must cost the same:
// - 0: the rows of values selected (A2:E100001), sorted by their first column, A;
// - 1: one cell, A5, active: the action finds the table around it, leaves the header and the two
//   summary rows where they are and sorts the rest by column A;
// - 2: one cell, E5: the same by the numbers of column E.
//
// Printed per case, in processor time of the thread, undo on, automatic calculation on:
// - ms: the sort (finding the table, the sort, the recalculation of the two summaries);
// - undo_ms: its undo;
// - kept: 1 when the summary rows still read all the values afterwards (SUM and COUNT right);
// - one_cell_over_range: printed by the one-cell cases, their ms over the range case's, measured
//   just before them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>

#include "platform/core/Format.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double& RangeMilliseconds() {
  static double milliseconds = 0;
  return milliseconds;
}

constexpr int32_t kRows = 100000;

// The table: names in A1:E1, the values in rows 2 to kRows + 1, the two summary rows under them.
// A and E hold every name and number once, in scattered orders, so that a sort moves nearly
// every row.
void FillTable(TdxSpreadSheet& ABook) {
  TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
  ABook.BeginUpdate();
  const char16_t* names[] = {u"Статья", u"План", u"Факт", u"Разница", u"Сумма"};
  for (int32_t column = 0; column < 5; ++column) sheet.CreateCell(0, column)->SetAsString(names[column]);
  for (int32_t i = 0; i < kRows; ++i) {
    const int32_t row = 1 + i;
    sheet.CreateCell(row, 0)->SetAsString(u"Статья " + platform::IntToStr((int64_t{i} * 104729) % kRows));
    for (int32_t column = 1; column < 4; ++column)
      sheet.CreateCell(row, column)->SetAsFloat((i * column) % 1000);
    sheet.CreateCell(row, 4)->SetAsFloat(static_cast<double>((int64_t{i} * 7919) % kRows));
  }
  const String last = platform::IntToStr(kRows + 1);
  sheet.CreateCell(kRows + 1, 0)->SetAsString(u"Итого");
  sheet.CreateCell(kRows + 1, 4)->SetText(u"=SUM(E2:E" + last + u")", true);
  sheet.CreateCell(kRows + 2, 4)->SetText(u"=COUNT(E2:E" + last + u")", true);
  ABook.EndUpdate();
  ABook.History().Clear();
}

// Args: the case (see above).
void BM_SortTableWithTwoSummaryRows(benchmark::State& AState) {
  const int64_t way = AState.range(0);
  const bool oneCell = way != 0;
  dxSpreadSheetFormulaEngineInitialize();
  double seconds = 0, undoSeconds = 0;
  bool kept = true;
  for (auto _ : AState) {
    AState.PauseTiming();
    auto book = std::make_unique<TdxSpreadSheet>();
    book->OptionsBehavior().SetHistory(true);
    FillTable(*book);
    TdxSpreadSheetTableView& sheet = *book->ActiveSheetAsTable();
    sheet.Selection().Clear();
    const int32_t column = way == 2 ? 4 : 0;
    if (oneCell)
      sheet.Selection().Add(TRect{column, 4, column, 4}, {}, column, 4);
    else
      sheet.Selection().Add(TRect{0, 1, 4, kRows}, {}, 0, 1);
    TdxSpreadSheetActionTarget target(*book);
    TdxSpreadSheetSortDescending sort;
    AState.ResumeTiming();
    const double start = ThreadSeconds();
    sort.Execute(&target);
    seconds += ThreadSeconds() - start;
    const double total = static_cast<double>(kRows) * (kRows - 1) / 2;
    kept = kept && sheet.GetCell(kRows + 1, 4)->AsVariant().ToDouble() == total &&
           sheet.GetCell(kRows + 2, 4)->AsVariant().ToDouble() == kRows;
    const double undoStart = ThreadSeconds();
    book->History().Undo();
    undoSeconds += ThreadSeconds() - undoStart;
    AState.PauseTiming();
    book.reset();
    AState.ResumeTiming();
  }
  const double runs = static_cast<double>(AState.iterations());
  const double ms = seconds * 1000 / runs;
  AState.counters["ms"] = ms;
  AState.counters["undo_ms"] = undoSeconds * 1000 / runs;
  AState.counters["kept"] = kept ? 1 : 0;
  if (!oneCell)
    RangeMilliseconds() = ms;
  else if (RangeMilliseconds() > 0)
    AState.counters["one_cell_over_range"] = ms / RangeMilliseconds();
}
BENCHMARK(BM_SortTableWithTwoSummaryRows)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
