// A sheet of 10 columns exported to PDF as its print options page it, at 10,000 and at 100,000
// rows: the sheet's print link builds the grid report and its pages, then the pages are drawn
// into a PDF.
//
// Every row has a number in A, a short text in B and C, numbers in D..J (D with a "0.00" format);
// every tenth row a fill and every 50th a thin bottom border; row 1 repeats on every page and the
// grid lines print.
//
// Printed per size: pages, build_ms_per_page (the report build, the link's cells and paging, per
// page) and render_ms_per_page (drawing every page into the PDF, per page), which should stay
// flat from one size to the other, and the memory, which should grow in step with the rows:
// report_heap_mb (the live heap the built report holds above the loaded workbook), pdf_mb (the
// PDF's bytes) and peak_rss_mb (the process's peak, the two sizes run in one process in order).
// The heap is read before and after, not sampled while it runs: a sampling thread asking the
// allocator for its totals takes the allocator's lock and slowed the rendering it measured.
//
// With SHEET_PDF_FILE=path, BM_ExportFileToPdf prints that workbook (XLSX, ODS or CSV) the same
// way, with the same figures, or says that the print link refused it and why.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/LiveHeap.h"
#include "bench/PeakResidentSize.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Font.h"
#include "platform/printing/qt/ReportPdf.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetReportLink.h"

namespace {

constexpr int32_t kColumns = 10;

double Ms(std::chrono::steady_clock::time_point AFrom, std::chrono::steady_clock::time_point ATo) {
  return std::chrono::duration<double, std::milli>(ATo - AFrom).count();
}

void FillBook(TdxSpreadSheet& ABook, int32_t ARows) {
  TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
  ABook.BeginUpdate();
  for (int32_t row = 0; row < ARows; ++row) {
    sheet.CreateCell(row, 0)->SetAsFloat(row + 1);
    sheet.CreateCell(row, 1)->SetAsString(u"Item");
    sheet.CreateCell(row, 2)->SetAsString(row % 3 == 0 ? u"North" : u"South");
    for (int32_t column = 3; column < kColumns; ++column)
      sheet.CreateCell(row, column)->SetAsFloat((row * 31 + column * 17) % 1000 / 8.0);
    TdxSpreadSheetCellStyle& style = sheet.CreateCell(row, 3)->Style();
    style.DataFormat().SetFormatCode(u"0.00");
    if (row % 10 == 0) sheet.CreateCell(row, 1)->Style().Brush().SetBackgroundColor(0xCCEEFF);
    if (row % 50 == 0)
      sheet.CreateCell(row, 0)
          ->Style()
          .GetBorder(TcxBorder::bBottom)
          .SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
  }
  ABook.EndUpdate();
  auto& options = sheet.OptionsPrint();
  options.Source().RowsToRepeat().SetRect({0, 0, 16383, 0});
  options.Source().SetGridLines(TdxDefaultBoolean::bTrue);
}

void ExportToPdf(benchmark::State& AState, TdxSpreadSheet& book, int32_t rows) {
  double build = 0, render = 0;
  int64_t reportHeap = 0;
  size_t pages = 0, bytes = 0;
  for (auto _ : AState) {
    const int64_t heapBefore = gLiveBytes.load();
    const auto t0 = std::chrono::steady_clock::now();
    TdxSpreadSheetDocumentBasedReportLink link(&book);
    std::vector<TdxPrinterPage> sheets;
    std::unique_ptr<TdxPrintingReport> report;
    try {
      report = link.CreateReport(sheets);
    } catch (const platform::Exception& e) {
      // Refused by the print link, saying why: the figures are those of the refusal.
      AState.counters["refused"] = 1;
      AState.SetLabel(platform::ToUtf8(e.Message()));
      std::printf("rows=%d refused in %.1f ms: %s\n", rows, Ms(t0, std::chrono::steady_clock::now()),
                  platform::ToUtf8(e.Message()).c_str());
      continue;
    }
    const auto t1 = std::chrono::steady_clock::now();
    reportHeap = gLiveBytes.load() - heapBefore;
    const std::vector<uint8_t> pdf = ReportToPdf(*report, sheets, TAbstractdxGridReportLink::ReportDpi);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(pdf.data());
    build += Ms(t0, t1);
    render += Ms(t1, t2);
    pages = sheets.size();
    bytes = pdf.size();
  }
  const double runs = static_cast<double>(AState.iterations());
  const double perPage = pages == 0 ? 0 : 1.0 / static_cast<double>(pages);
  const double mb = 1024.0 * 1024.0;
  AState.counters["pages"] = static_cast<double>(pages);
  AState.counters["build_ms_per_page"] = build / runs * perPage;
  AState.counters["render_ms_per_page"] = render / runs * perPage;
  AState.counters["report_heap_mb"] = static_cast<double>(reportHeap) / mb;
  std::printf(
      "rows=%d pages=%zu build_ms_per_page=%.3f render_ms_per_page=%.3f report_heap_mb=%.1f pdf_mb=%.1f "
      "peak_rss_mb=%.1f\n",
      rows, pages, build / runs * perPage, render / runs * perPage, static_cast<double>(reportHeap) / mb,
      static_cast<double>(bytes) / mb, PeakRssMB());
}

void BM_ExportSheetToPdf(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  const auto rows = static_cast<int32_t>(AState.range(0));
  TdxSpreadSheet book;
  FillBook(book, rows);
  ExportToPdf(AState, book, rows);
}

void BM_ExportFileToPdf(benchmark::State& AState) {
  platform::EnsureGuiApplication();
  dxSpreadSheetRegisterXLSXFormats();
  dxSpreadSheetRegisterODSFormats();
  dxSpreadSheetRegisterTextFormats();
  TdxSpreadSheet book;
  book.LoadFromFile(platform::FromUtf8(std::getenv("SHEET_PDF_FILE")));
  ExportToPdf(AState, book, book.ActiveSheetAsTable()->Dimensions().Bottom + 1);
}

}  // namespace

BENCHMARK(BM_ExportSheetToPdf)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (std::getenv("SHEET_PDF_FILE") != nullptr)
    benchmark::RegisterBenchmark("BM_ExportFileToPdf", BM_ExportFileToPdf)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
