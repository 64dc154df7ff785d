// Costs of a worksheet that must grow with what the user does, not with the sheet, each at two
// sizes (10 times apart) so that the ratio of the figures shows how they grow.
//
// - BM_ScrollThroughSheet: N rows of 10 cells (eight numbers, two texts) shown in a 1920 x 1080
//   view and scrolled through screen by screen from the first row to the last (layout only).
//   held_bytes: the heap the sheet holds after the scroll beyond what it held after the first
//   screen; display_values: the cells that keep a display value then. Both must be the same at
//   both sizes (one screen's worth). layout_ms: the layout of one screen.
// - BM_MergeAreas: N areas of two cells (both with a value) merged one after the other, each its
//   own merge as a user makes it, history on. us_per_merge must be the same at both sizes.
// - BM_HideRows: rows 0..N-1 of a sheet of 1000 values hidden at once, as the row header's
//   popup menu does (N = 100000 and every row of the grid, 1048576). row_items: the row objects
//   the sheet holds after it; row_runs: the runs of hidden rows; held_bytes their heap (as the
//   allocator counts it); hide_ms the hide, undo_ms its undo; xlsx_ms, xls_ms the saves (to
//   memory) and xlsx_bytes, xls_bytes what they wrote. All but the XLSX figures must be the same
//   at both sizes (XLSX has a row element for every hidden row; XLS ends at row 65536).
// - BM_HideRowsOneByOne: the same rows hidden through an item each, as every hide did before
//   ranges became runs: the figures to compare row_items and held_bytes with.
//
// SHEET_GROWTH_BENCH_SMALL=1 runs the small size of each alone (a quick look at a slow build);
// SHEET_GROWTH_BENCH_MERGES=n merges n areas instead (where merging grows faster than the count,
// the large size takes too long to wait for).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LiveHeap.h"
#include "bench/BenchmarkMain.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

constexpr int32_t kClientWidth = 1920;
constexpr int32_t kClientHeight = 1080;

// The heap in use as the allocator counts it: rows come from pools of their own, which the
// counting operator new does not see.
int64_t AllocatedBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_ScrollThroughSheet(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  platform::EnsureGuiApplication();
  for (auto _ : AState) {
    TdxSpreadSheet book;
    book.OptionsBehavior().SetHistory(false);
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    book.BeginUpdate();
    for (int32_t row = 0; row < rows; ++row) {
      for (int32_t column = 0; column < 8; ++column)
        sheet.CreateCell(row, column)->SetAsFloat((row * 31 + column * 17) % 1000 / 8.0);
      sheet.CreateCell(row, 8)->SetAsString(row % 2 == 0 ? u"even" : u"odd");
      sheet.CreateCell(row, 9)->SetAsString(u"A remark");
    }
    book.EndUpdate();
    TdxSpreadSheetControl control(book);
    const int32_t bar = control.ScrollBarSize();
    control.SetBounds({0, 0, kClientWidth + bar, kClientHeight + bar});
    TdxSpreadSheetTableViewInfo& layout = *control.ActiveViewInfo();
    layout.Validate();
    const int32_t screenRows = layout.VisibleCells().Height() + 1;
    const int64_t before = gLiveBytes.load();
    const double start = ThreadSeconds();
    int64_t screens = 0;
    for (int32_t top = screenRows; top < rows; top += screenRows, ++screens) {
      layout.SetFirstScrollableRow(top);
      layout.Validate();
    }
    const double seconds = ThreadSeconds() - start;
    AState.counters["held_bytes"] = static_cast<double>(gLiveBytes.load() - before);
    AState.counters["display_values"] = static_cast<double>(sheet.Rows().CellDisplayValues().Count());
    AState.counters["layout_ms"] = seconds * 1e3 / static_cast<double>(std::max<int64_t>(screens, 1));
    AState.counters["screens"] = static_cast<double>(screens);
  }
}

void BM_MergeAreas(benchmark::State& AState) {
  const int32_t areas = static_cast<int32_t>(AState.range(0));
  for (auto _ : AState) {
    TdxSpreadSheet book;
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    book.BeginUpdate();
    for (int32_t row = 0; row < areas; ++row) {
      sheet.CreateCell(row, 0)->SetAsFloat(row);
      sheet.CreateCell(row, 1)->SetAsFloat(row + 0.5);
    }
    book.EndUpdate();
    const double start = ThreadSeconds();
    for (int32_t row = 0; row < areas; ++row) sheet.MergedCells().Add(TRect{0, row, 1, row});
    const double seconds = ThreadSeconds() - start;
    AState.counters["merge_s"] = seconds;
    AState.counters["us_per_merge"] = seconds * 1e6 / areas;
    AState.counters["merged"] = sheet.MergedCells().Count();
  }
}

void BM_HideRows(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterXLSFormats();
  for (auto _ : AState) {
    TdxSpreadSheet book;
    book.OptionsBehavior().SetHistory(true);
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    book.BeginUpdate();
    for (int32_t row = 0; row < 1000; ++row) sheet.CreateCell(row * 7, 0)->SetAsFloat(row);
    book.EndUpdate();
    const int64_t before = AllocatedBytes();
    const int32_t itemsBefore = sheet.Rows().ItemObjectCount();
    double start = ThreadSeconds();
    sheet.Rows().SetItemsVisible(0, rows - 1, false);
    AState.counters["hide_ms"] = (ThreadSeconds() - start) * 1e3;
    AState.counters["row_items"] = sheet.Rows().ItemObjectCount() - itemsBefore;
    AState.counters["row_runs"] = sheet.Rows().Runs().Count();
    AState.counters["held_bytes"] = static_cast<double>(AllocatedBytes() - before);
    for (auto [name, format] : {std::pair{"xlsx", dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>()},
                                std::pair{"xls", dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>()}}) {
      platform::MemoryStream stream;
      start = ThreadSeconds();
      book.SaveToStream(stream, format);
      AState.counters[std::string(name) + "_ms"] = (ThreadSeconds() - start) * 1e3;
      AState.counters[std::string(name) + "_bytes"] = static_cast<double>(stream.Data().size());
    }
    start = ThreadSeconds();
    book.History().Undo();
    AState.counters["undo_ms"] = (ThreadSeconds() - start) * 1e3;
    AState.counters["shown_after_undo"] = sheet.Rows().IsItemVisible(rows - 1);
  }
}

// The same rows hidden one by one through their items, as a program that walks the rows does:
// what every hide cost before ranges were kept as runs.
void BM_HideRowsOneByOne(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  for (auto _ : AState) {
    TdxSpreadSheet book;
    TdxSpreadSheetTableView& sheet = *book.ActiveSheetAsTable();
    const int64_t before = AllocatedBytes();
    const double start = ThreadSeconds();
    sheet.BeginUpdate();
    for (int32_t index = 0; index < rows; ++index) sheet.Rows().CreateItem(index)->SetVisible(false);
    sheet.EndUpdate();
    AState.counters["hide_ms"] = (ThreadSeconds() - start) * 1e3;
    AState.counters["row_items"] = sheet.Rows().ItemObjectCount();
    AState.counters["held_bytes"] = static_cast<double>(AllocatedBytes() - before);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool small = std::getenv("SHEET_GROWTH_BENCH_SMALL") != nullptr;
  auto sizes = [small](int64_t ASmall) {
    return small ? std::vector<int64_t>{ASmall} : std::vector<int64_t>{ASmall, ASmall * 10};
  };
  for (int64_t rows : sizes(100000))
    benchmark::RegisterBenchmark("BM_ScrollThroughSheet", BM_ScrollThroughSheet)
        ->Arg(rows)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  std::vector<int64_t> merges = sizes(10000);
  if (const char* count = std::getenv("SHEET_GROWTH_BENCH_MERGES"))
    merges = {std::max<int64_t>(std::atoll(count), 1)};
  for (int64_t areas : merges)
    benchmark::RegisterBenchmark("BM_MergeAreas", BM_MergeAreas)
        ->Arg(areas)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  const std::vector<int64_t> hidden =
      small ? std::vector<int64_t>{100000} : std::vector<int64_t>{100000, dxSpreadSheetMaxRowCount};
  for (int64_t rows : hidden)
    benchmark::RegisterBenchmark("BM_HideRows", BM_HideRows)
        ->Arg(rows)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  for (int64_t rows : hidden)
    benchmark::RegisterBenchmark("BM_HideRowsOneByOne", BM_HideRowsOneByOne)
        ->Arg(rows)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  return RunBenchmarksThenReleaseGui(argc, argv);
}
