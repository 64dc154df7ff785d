// Opening and saving a workbook package of 1,000,000 cells (100,000 rows x 10 columns, half
// numbers, half texts drawn from 10,000 shared strings), which the benchmark writes itself first.
// It prints the save and load times, the peak heap of a load, and, as the floor to compare with,
// the time of inflating the same parts and pulling every XML node through the parser without
// building anything (and the same with the reader guarded as the workbook reader guards it). Then
// one column of 200,000 and 1,000,000 numbers, as a package and as CSV: the heap per cell that the
// opened workbook keeps, and what it keeps after it has been saved again (a save must not leave
// the rows it walked heavier than the open made them).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/PeakResidentSize.h"
#include "bench/SizeOnlyStream.h"
#include "platform/core/Stream.h"
#include "platform/xml/XmlReader.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

constexpr int32_t kRows = 100000;
constexpr int32_t kColumns = 10;
constexpr int32_t kDistinctStrings = 10000;

const TdxSpreadSheetCustomFormat* Format() {
  dxSpreadSheetRegisterXLSXFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>();
}

void FillCells(TdxSpreadSheet& ABook);

void Fill(TdxSpreadSheet& ABook) {
  dxSpreadSheetUpdate(ABook, [&] { FillCells(ABook); });  // one change report for the whole fill
}

void FillCells(TdxSpreadSheet& ABook) {
  auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
  std::vector<String> texts;
  for (int32_t i = 0; i < kDistinctStrings; ++i) texts.push_back(u"text " + platform::IntToStr(i));
  for (int32_t row = 0; row < kRows; ++row)
    for (int32_t column = 0; column < kColumns; ++column) {
      TdxSpreadSheetCell* cell = view->CreateCell(row, column);
      if (column % 2 == 0)
        cell->SetAsFloat(row * 0.5 + column);
      else
        cell->SetAsString(texts[static_cast<size_t>((row * kColumns + column) % kDistinctStrings)]);
    }
}

const std::vector<uint8_t>& Package() {
  static const std::vector<uint8_t> package = [] {
    TdxSpreadSheet book;
    Fill(book);
    platform::MemoryStream stream;
    book.SaveToStream(stream, Format());
    return stream.Data();
  }();
  return package;
}

void BM_SaveWorkbook(benchmark::State& AState) {
  TdxSpreadSheet book;
  Fill(book);
  size_t size = 0;
  for (auto _ : AState) {
    platform::MemoryStream stream;
    book.SaveToStream(stream, Format());
    size = stream.Data().size();
  }
  AState.counters["package_bytes"] = static_cast<double>(size);
  AState.counters["cells"] = kRows * kColumns;
}

void BM_LoadWorkbook(benchmark::State& AState) {
  const std::vector<uint8_t>& package = Package();
  size_t peak = 0;
  for (auto _ : AState) {
    const size_t before = mallinfo2().uordblks;
    TdxSpreadSheet book;
    platform::MemoryStream stream(package);
    book.LoadFromStream(stream, Format());
    // The loaded workbook's heap is what the load kept; the parse itself streams.
    peak = std::max(peak, mallinfo2().uordblks - before);
  }
  AState.counters["heap_after_load_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
  AState.counters["cells"] = kRows * kColumns;
}

// The floor: inflate every part and pull every node through the XML parser, building nothing.
// Guarded, the reader is set as the workbook reader sets it for every part (a document type
// refused): what that guard costs is part of every open, and not of the reader's own walk.
void InflateAndParse(benchmark::State& AState, bool AGuarded) {
  const std::vector<uint8_t>& package = Package();
  int64_t nodes = 0;
  for (auto _ : AState) {
    platform::ZipReader zip(package);
    nodes = 0;
    for (int32_t i = 0; i < zip.Count(); ++i) {
      std::unique_ptr<platform::Stream> part = zip.Open(zip.Name(i));
      platform::XmlReader reader(*part);
      reader.ProhibitDocumentType = AGuarded;
      while (reader.Read()) {
        benchmark::DoNotOptimize(reader.ValueUtf8().size());
        ++nodes;
      }
    }
  }
  AState.counters["xml_nodes"] = static_cast<double>(nodes);
}

void BM_InflateAndParseOnly(benchmark::State& AState) { InflateAndParse(AState, false); }
void BM_InflateAndParseGuarded(benchmark::State& AState) { InflateAndParse(AState, true); }

void BM_InflateOnly(benchmark::State& AState) {
  const std::vector<uint8_t>& package = Package();
  for (auto _ : AState) {
    platform::ZipReader zip(package);
    for (int32_t i = 0; i < zip.Count(); ++i) benchmark::DoNotOptimize(zip.Extract(zip.Name(i)).size());
  }
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // large blocks are mapped apart from the arenas
}

const TdxSpreadSheetCustomFormat* CsvFormat() {
  dxSpreadSheetRegisterTextFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>();
}

// A file of ARows rows with one number each in the first column, written by AFormat.
std::vector<uint8_t> ColumnFile(const TdxSpreadSheetCustomFormat* AFormat, int32_t ARows) {
  TdxSpreadSheet book;
  dxSpreadSheetUpdate(book, [&] {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(0));
    for (int32_t row = 0; row < ARows; ++row) view->CreateCell(row, 0)->SetAsFloat(row * 0.25 + 1);
  });
  platform::MemoryStream stream;
  book.SaveToStream(stream, AFormat);
  return stream.Data();
}

// Opens the column file and saves it again in its own format; timed is the open. Args: the rows,
// and the format (0 the package, 1 CSV).
void BM_OpenColumn(benchmark::State& AState) {
  const auto rows = static_cast<int32_t>(AState.range(0));
  const TdxSpreadSheetCustomFormat* format = AState.range(1) == 0 ? Format() : CsvFormat();
  const std::vector<uint8_t> file = ColumnFile(format, rows);
  double loaded = 0, saved = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    platform::MemoryStream stream(file);  // the file's bytes are not the workbook's
    malloc_trim(0);
    const size_t before = HeapInUse();
    auto book = std::make_unique<TdxSpreadSheet>();
    AState.ResumeTiming();
    book->LoadFromStream(stream, format);
    AState.PauseTiming();
    loaded = static_cast<double>(HeapInUse() - before);
    TSizeOnlyStream target;
    book->SaveToStream(target, format);
    saved = static_cast<double>(HeapInUse() - before);
    book.reset();
    AState.ResumeTiming();
  }
  AState.counters["cells"] = rows;
  AState.counters["bytes_per_cell_opened"] = loaded / rows;
  AState.counters["bytes_per_cell_saved"] = saved / rows;
  AState.counters["file_bytes_per_cell"] = static_cast<double>(file.size()) / rows;
}

}  // namespace

// Loading first, so that the peak resident size it reports is the load's (and the package's).
BENCHMARK(BM_LoadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateAndParseOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateAndParseGuarded)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenColumn)
    ->ArgsProduct({{200000, 1000000}, {0, 1}})
    ->ArgNames({"rows", "csv"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  struct mallinfo2 info = mallinfo2();
  std::printf("heap in use at exit: %.1f MB\n", static_cast<double>(info.uordblks) / (1 << 20));
  return 0;
}
