// The sheet view of a 1920 x 1080 client area over a 20-column sheet of 100,000 and of 1,000,000
// rows, scrolled down screen by screen from the top, the middle and the end of the data.
//
// Every row has numbers in columns A..P, short texts in Q and R, and every seventh row a long
// text in S that overflows into T; every tenth row has one of 200 fills, every 25th a bold font,
// every 50th a thin bottom border, column D a "0.00" format; every 500th row merges Q:R; columns
// B, C and D carry a data bar, a three-colour scale and an icon set over the whole data.
//
// Printed per screen: layout_ms, the time the scroll and the new layout take (visible range,
// headers, cells and their styles, borders, overflow, merged areas), and paint_ms, the time the
// laid-out screen takes to paint into a 96-dpi image, both in processor time of the thread. Both
// must stay under 16 ms and be the same at both sizes and at every position. The first paint of
// each size, where the rules take their statistics of the whole data, is printed on its own with
// the peak resident size after building the sheet and after that paint. BM_EditAndRepaint types a
// number into a shown cell of the data-bar column and repaints: edit_repaint_ms, which holds the
// rules' statistics of the whole data taken again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "PeakResidentSize.h"
#include "platform/core/Format.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewInfo.h"

namespace {

constexpr int32_t kColumns = 20;
constexpr int32_t kClientWidth = 1920;
constexpr int32_t kClientHeight = 1080;
// Screens scrolled from each starting position before it starts again.
constexpr int32_t kScreensPerRun = 20;

enum class TStart : int64_t { Top = 0, Middle = 1, End = 2 };

struct TViewedBook {
  int32_t Rows = 0;
  std::unique_ptr<TdxSpreadSheet> Book;
  std::unique_ptr<TdxSpreadSheetControl> Control;
  std::unique_ptr<platform::ImageCanvas> Canvas;
  double BuildSeconds = 0;
};

// The processor time of this thread: the figures stay those of the view on a loaded machine.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TViewedBook& CurrentBook() {
  static TViewedBook book;
  return book;
}

void FillBook(TdxSpreadSheet& ABook, int32_t ARows) {
  TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
  ABook.BeginUpdate();
  // The merged areas first: a merge clears the area's other cells, which packs the whole sheet.
  for (int32_t row = 0; row < ARows; row += 500) sheet.MergedCells().Add(TRect{16, row, 17, row});
  for (int32_t row = 0; row < ARows; ++row) {
    for (int32_t column = 0; column < 16; ++column)
      sheet.CreateCell(row, column)
          ->SetAsFloat(column == 0 ? row + 1 : (row * 31 + column * 17) % 1000 / 8.0);
    sheet.CreateCell(row, 16)->SetAsString(u"Item");
    if (row % 500 != 0) sheet.CreateCell(row, 17)->SetAsString(row % 2 == 0 ? u"even" : u"odd");
    if (row % 7 == 0)
      sheet.CreateCell(row, 18)->SetAsString(u"A longer remark that runs on into the next column");
    if (row % 10 == 0) {
      const TColor fill = static_cast<TColor>(0xC0C0C0 + (row / 10 % 200) * 0x010101 % 0x3F3F3F);
      for (int32_t column = 0; column < 16; ++column)
        sheet.GetCell(row, column)->Style().Brush().SetBackgroundColor(fill);
    }
    if (row % 25 == 0) sheet.GetCell(row, 0)->Style().Font().SetStyle({TFontStyle::fsBold});
    if (row % 50 == 0)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = sheet.CreateCell(row, column);
        cell->Style().GetBorder(TcxBorder::bBottom).SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
      }
    sheet.GetCell(row, 3)->Style().DataFormat().SetFormatCode(u"0.00");
  }
  TdxSpreadSheetConditionalFormatting& rules = sheet.ConditionalFormatting();
  rules.Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{1, 0, 1, ARows - 1});
  rules.Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(TRect{2, 0, 2, ARows - 1});
  rules.Add<TdxSpreadSheetConditionalFormattingRuleIconSet>(TRect{3, 0, 3, ARows - 1});
  ABook.EndUpdate();
}

// One workbook at a time, the one of the size asked last, built and shown on its first request.
TViewedBook& ViewedBook(int32_t ARows) {
  TViewedBook& book = CurrentBook();
  if (book.Rows == ARows) return book;
  book.Control.reset();
  book.Book.reset();
  platform::EnsureGuiApplication();
  const auto start = std::chrono::steady_clock::now();
  book.Rows = ARows;
  book.Book = std::make_unique<TdxSpreadSheet>();
  book.Book->OptionsBehavior().SetHistory(false);
  FillBook(*book.Book, ARows);
  book.BuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "built %d rows in %.1f s, peak resident %.0f MB\n", ARows, book.BuildSeconds,
               PeakRssMB());
  book.Control = std::make_unique<TdxSpreadSheetControl>(*book.Book);
  const int32_t bar = book.Control->ScrollBarSize();
  book.Control->SetBounds({0, 0, kClientWidth + bar, kClientHeight + bar});
  book.Canvas = platform::ImageCanvas::Create(kClientWidth + bar, kClientHeight + bar, 96);
  // The first paint takes the rules' statistics of the whole data.
  const auto firstPaint = std::chrono::steady_clock::now();
  book.Control->Paint(*book.Canvas);
  std::fprintf(stderr, "first paint in %.2f s, peak resident %.0f MB\n",
               std::chrono::duration<double>(std::chrono::steady_clock::now() - firstPaint).count(),
               PeakRssMB());
  return book;
}

// Args: the rows and the starting position. Each iteration scrolls one screen down and paints.
void BM_ScrollScreenByScreen(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  const auto startAt = static_cast<TStart>(AState.range(1));
  TViewedBook& book = ViewedBook(rows);
  TdxSpreadSheetTableViewInfo& layout = *book.Control->ActiveViewInfo();
  layout.Validate();
  const int32_t screenRows = layout.VisibleCells().Height() + 1;
  int32_t first = 0;
  if (startAt == TStart::Middle) first = rows / 2;
  if (startAt == TStart::End) first = rows - screenRows * (kScreensPerRun + 1);
  double layoutSeconds = 0, paintSeconds = 0;
  int64_t screens = 0, cells = 0;
  for (auto _ : AState) {
    const int32_t top = first + static_cast<int32_t>(screens % kScreensPerRun) * screenRows;
    const double start = ThreadSeconds();
    layout.SetFirstScrollableRow(top);
    layout.Validate();
    const double laidOut = ThreadSeconds();
    book.Control->Paint(*book.Canvas);
    const double painted = ThreadSeconds();
    layoutSeconds += laidOut - start;
    paintSeconds += painted - laidOut;
    cells += layout.Cells().Count();
    ++screens;
  }
  AState.counters["layout_ms"] = layoutSeconds * 1e3 / static_cast<double>(screens);
  AState.counters["paint_ms"] = paintSeconds * 1e3 / static_cast<double>(screens);
  AState.counters["cells_per_screen"] = static_cast<double>(cells) / static_cast<double>(screens);
  AState.counters["build_s"] = book.BuildSeconds;
  AState.counters["peak_rss_MB"] = PeakRssMB();
}

// Args: the rows. Each iteration types a new number into a cell of the data-bar column on the
// screen and repaints: the rules take their statistics of the whole data again.
void BM_EditAndRepaint(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  TViewedBook& book = ViewedBook(rows);
  TdxSpreadSheetTableViewInfo& layout = *book.Control->ActiveViewInfo();
  layout.SetFirstScrollableRow(rows / 2);
  layout.Validate();
  book.Control->Paint(*book.Canvas);
  TdxSpreadSheetTableView& sheet = *book.Book->ActiveSheetAsTable();
  double seconds = 0;
  int64_t edits = 0;
  for (auto _ : AState) {
    const double start = ThreadSeconds();
    sheet.CreateCell(rows / 2 + 3, 1)->SetAsFloat(static_cast<double>(edits % 97));
    layout.Validate();
    book.Control->Paint(*book.Canvas);
    seconds += ThreadSeconds() - start;
    ++edits;
  }
  AState.counters["edit_repaint_ms"] = seconds * 1e3 / static_cast<double>(edits);
  AState.counters["peak_rss_MB"] = PeakRssMB();
}

}  // namespace

int main(int argc, char** argv) {
  // SHEET_VIEW_BENCH_ROWS=n runs one size of n rows instead (a quick look in a debug build).
  std::vector<int64_t> sizes{100000, 1000000};
  if (const char* rows = std::getenv("SHEET_VIEW_BENCH_ROWS"))
    sizes = {std::max<int64_t>(std::atoll(rows), 1000)};
  // Each size's benchmarks run one after the other, on the one workbook built for it.
  for (int64_t rows : sizes) {
    for (TStart start : {TStart::Top, TStart::Middle, TStart::End})
      benchmark::RegisterBenchmark("BM_ScrollScreenByScreen", BM_ScrollScreenByScreen)
          ->Args({rows, static_cast<int64_t>(start)})
          ->Unit(benchmark::kMillisecond)
          ->Iterations(kScreensPerRun * 2);
    benchmark::RegisterBenchmark("BM_EditAndRepaint", BM_EditAndRepaint)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CurrentBook().Control.reset();
  CurrentBook().Book.reset();
  platform::ReleaseGuiApplication();
  return 0;
}
