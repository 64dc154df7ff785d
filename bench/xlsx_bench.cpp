// Opening and saving a workbook package of 1,000,000 cells (100,000 rows x 10 columns, half
// numbers, half texts drawn from 10,000 shared strings), which the benchmark writes itself first.
// It prints the save and load times, the peak heap of a load, and, as the floor to compare with,
// the time of inflating the same parts and pulling every XML node through the parser without
// building anything.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/PeakResidentSize.h"
#include "platform/core/Stream.h"
#include "platform/xml/XmlReader.h"
#include "platform/zip/Zip.h"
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
void BM_InflateAndParseOnly(benchmark::State& AState) {
  const std::vector<uint8_t>& package = Package();
  int64_t nodes = 0;
  for (auto _ : AState) {
    platform::ZipReader zip(package);
    nodes = 0;
    for (int32_t i = 0; i < zip.Count(); ++i) {
      std::unique_ptr<platform::Stream> part = zip.Open(zip.Name(i));
      platform::XmlReader reader(*part);
      while (reader.Read()) {
        benchmark::DoNotOptimize(reader.ValueUtf8().size());
        ++nodes;
      }
    }
  }
  AState.counters["xml_nodes"] = static_cast<double>(nodes);
}

void BM_InflateOnly(benchmark::State& AState) {
  const std::vector<uint8_t>& package = Package();
  for (auto _ : AState) {
    platform::ZipReader zip(package);
    for (int32_t i = 0; i < zip.Count(); ++i) benchmark::DoNotOptimize(zip.Extract(zip.Name(i)).size());
  }
}

}  // namespace

// Loading first, so that the peak resident size it reports is the load's (and the package's).
BENCHMARK(BM_LoadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateAndParseOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InflateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  struct mallinfo2 info = mallinfo2();
  std::printf("heap in use at exit: %.1f MB\n", static_cast<double>(info.uordblks) / (1 << 20));
  return 0;
}
