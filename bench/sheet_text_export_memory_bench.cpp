// The memory a text export of a sheet takes, at 100,000 and 1,000,000 cells (rows of 10 columns:
// numbers in the general alignment, texts, a date and a style every seventh cell): the live heap's
// peak above the open workbook while it writes, and what the write leaves behind in the workbook
// (a writer that keeps a display value in each cell it shows grows the open workbook by its
// size). Both per cell should stay flat from the small sheet to the large one. The writers go to
// a stream that keeps only its size, so that the figures are the writer's own and not those of
// the written bytes.
//
// BM_FarRightCell: a sheet of 1,000 and 10,000 rows, each with a cell in the last column (and A1
// filled), written to the same stream: a row's blanks cost its cells, so the time and the bytes
// should grow with the rows alone (HTML spans the blanks, also when every column has a width of
// its own; CSV and TXT write every separator).
// With SHEET_TEXT_EXPORT_FILE=path, BM_File saves that workbook as HTML, TXT, CSV, the XML
// document and XLSX through SaveToFile into the temporary folder, as the program saves, bound and
// all (`refused` is 1 when the text writer refused the save as too large).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "bench/LiveHeap.h"
#include "bench/SizeOnlyStream.h"
#include "platform/core/Stream.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace {

constexpr int32_t kColumns = 10;

TdxSpreadSheet& Book(int64_t ACells) {
  static std::map<int64_t, std::unique_ptr<TdxSpreadSheet>> books;
  std::unique_ptr<TdxSpreadSheet>& book = books[ACells];
  if (book) return *book;
  book = std::make_unique<TdxSpreadSheet>();
  dxSpreadSheetUpdate(*book, [&] {
    TdxSpreadSheetTableView* view = book->ActiveSheetAsTable();
    const auto rows = static_cast<int32_t>(ACells / kColumns);
    for (int32_t row = 0; row < rows; ++row)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = view->CreateCell(row, column);
        if (column == kColumns - 1)
          cell->SetAsDateTime(40000 + row % 1000);
        else if (column % 2 == 0)
          cell->SetAsFloat(row * 0.25 + column);
        else
          cell->SetAsString(u"text " + platform::IntToStr((row * kColumns + column) % 5000));
        if ((row * kColumns + column) % 7 == 0) cell->Style().Font().SetSize(8 + (row + column) % 6);
      }
  });
  return *book;
}

// Every write starts from cells that hold no display value, as in a workbook just filled, so
// that no writer finds the texts an earlier one left behind.
void ReleaseDisplayValues(TdxSpreadSheet& ABook) {
  TdxSpreadSheetTableView* view = ABook.ActiveSheetAsTable();
  view->Rows().ForEachCell(view->Dimensions(),
                           [](TdxSpreadSheetCell* ACell) { ACell->ReleaseDisplayValue(); });
}

void Write(benchmark::State& AState, const TdxSpreadSheetCustomFormat* AFormat) {
  dxSpreadSheetRegisterTextFormats();
  const int64_t cells = AState.range(0);
  TdxSpreadSheet& book = Book(cells);
  int64_t bytes = 0;
  int64_t peak = 0;
  int64_t kept = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    ReleaseDisplayValues(book);
    AState.ResumeTiming();
    const int64_t before = LiveHeapPeakSampler::InUse();
    LiveHeapPeakSampler sampler;
    TSizeOnlyStream stream;
    book.SaveToStream(stream, AFormat);
    bytes = stream.Size();
    AState.PauseTiming();
    peak = std::max(peak, sampler.Stop());
    kept = std::max(kept, LiveHeapPeakSampler::InUse() - before);
    AState.ResumeTiming();
  }
  constexpr double kMB = 1 << 20;
  AState.counters["cells"] = static_cast<double>(cells);
  AState.counters["bytes"] = static_cast<double>(bytes);
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / kMB;
  AState.counters["peak_heap_per_cell_B"] = static_cast<double>(peak) / static_cast<double>(cells);
  AState.counters["heap_kept_MB"] = static_cast<double>(std::max<int64_t>(kept, 0)) / kMB;
  AState.counters["time_per_cell"] =
      benchmark::Counter(static_cast<double>(cells),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_XmlDocument(benchmark::State& AState) {
  Write(AState, dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>());
}
void BM_Html(benchmark::State& AState) { Write(AState, dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>()); }
void BM_Txt(benchmark::State& AState) { Write(AState, dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>()); }
void BM_Csv(benchmark::State& AState) { Write(AState, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>()); }
void BM_XmlSpreadsheet(benchmark::State& AState) {
  Write(AState, dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>());
}

TdxSpreadSheet& FarRightBook(int32_t ARows, bool AColumnWidths) {
  static std::map<std::pair<int32_t, bool>, std::unique_ptr<TdxSpreadSheet>> books;
  std::unique_ptr<TdxSpreadSheet>& book = books[{ARows, AColumnWidths}];
  if (book) return *book;
  book = std::make_unique<TdxSpreadSheet>();
  dxSpreadSheetUpdate(*book, [&] {
    TdxSpreadSheetTableView* view = book->ActiveSheetAsTable();
    if (AColumnWidths)
      for (int32_t column = 0; column <= dxSpreadSheetMaxColumnIndex; ++column)
        view->Columns().CreateItem(column)->SetSize(70);
    view->CreateCell(0, 0)->SetAsFloat(1);
    for (int32_t row = 0; row < ARows; ++row)
      view->CreateCell(row, dxSpreadSheetMaxColumnIndex)->SetAsFloat(row + 1);
  });
  return *book;
}

void FarRightCell(benchmark::State& AState, const TdxSpreadSheetCustomFormat* AFormat,
                  bool AColumnWidths = false) {
  dxSpreadSheetRegisterTextFormats();
  const auto rows = static_cast<int32_t>(AState.range(0));
  TdxSpreadSheet& book = FarRightBook(rows, AColumnWidths);
  int64_t bytes = 0;
  int64_t peak = 0;
  for (auto _ : AState) {
    LiveHeapPeakSampler sampler;
    TSizeOnlyStream stream;
    book.SaveToStream(stream, AFormat);
    bytes = stream.Size();
    AState.PauseTiming();
    peak = std::max(peak, sampler.Stop());
    AState.ResumeTiming();
  }
  AState.counters["rows"] = rows;
  AState.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["time_per_row"] =
      benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FarRightCellHtml(benchmark::State& AState) {
  FarRightCell(AState, dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>());
}
// Every column given a width: 16,384 column items of one style.
void BM_FarRightCellHtmlColumnWidths(benchmark::State& AState) {
  FarRightCell(AState, dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), true);
}
void BM_FarRightCellTxt(benchmark::State& AState) {
  FarRightCell(AState, dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>());
}
void BM_FarRightCellCsv(benchmark::State& AState) {
  FarRightCell(AState, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>());
}

void BM_File(benchmark::State& AState, const char* AExtension) {
  dxSpreadSheetRegisterTextFormats();
  dxSpreadSheetRegisterXLSXFormats();
  static std::unique_ptr<TdxSpreadSheet> book;
  if (!book) {
    book = std::make_unique<TdxSpreadSheet>();
    book->LoadFromFile(platform::FromUtf8(std::getenv("SHEET_TEXT_EXPORT_FILE")));
  }
  const std::filesystem::path target =
      std::filesystem::temp_directory_path() / (std::string("sheet_text_export_bench.") + AExtension);
  int64_t peak = 0;
  bool refused = false;
  for (auto _ : AState) {
    std::filesystem::remove(target);
    LiveHeapPeakSampler sampler;
    try {
      book->SaveToFile(platform::FromUtf8(target.string()));
    } catch (const platform::Exception& e) {
      refused = true;
      AState.SetLabel(platform::ToUtf8(e.Message()));
    }
    AState.PauseTiming();
    peak = std::max(peak, sampler.Stop());
    AState.ResumeTiming();
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(target, error);
  AState.counters["MB"] = error ? 0.0 : static_cast<double>(size) / (1 << 20);
  AState.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["refused"] = refused ? 1 : 0;
  std::filesystem::remove(target, error);
}

}  // namespace

#define EXPORT_MEMORY_BENCH(NAME) \
  BENCHMARK(NAME)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1)

EXPORT_MEMORY_BENCH(BM_XmlDocument);
EXPORT_MEMORY_BENCH(BM_Html);
EXPORT_MEMORY_BENCH(BM_Txt);
EXPORT_MEMORY_BENCH(BM_Csv);
EXPORT_MEMORY_BENCH(BM_XmlSpreadsheet);

#define FAR_RIGHT_BENCH(NAME) \
  BENCHMARK(NAME)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)

FAR_RIGHT_BENCH(BM_FarRightCellHtml);
FAR_RIGHT_BENCH(BM_FarRightCellHtmlColumnWidths);
FAR_RIGHT_BENCH(BM_FarRightCellTxt);
FAR_RIGHT_BENCH(BM_FarRightCellCsv);

int main(int argc, char** argv) {
  if (std::getenv("SHEET_TEXT_EXPORT_FILE") != nullptr)
    for (const char* extension : {"html", "txt", "csv", "xml", "xlsx"})
      benchmark::RegisterBenchmark((std::string("BM_File/") + extension).c_str(), BM_File, extension)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
