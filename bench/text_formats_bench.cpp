// Writing and reading a sheet of 100,000 and 1,000,000 cells (rows of 10 columns: numbers, texts
// with separators and quotes, and a style every seventh cell) in the text exchange formats: CSV
// and the XML Spreadsheet vocabulary are written and read back, TXT, HTML and the XML document
// are written. It prints the seconds of one run and the time per cell, the bytes written, the heap
// a loaded workbook keeps, the heap a write leaves behind in the workbook (a writer that keeps a
// display value in each cell it shows grows the open workbook by its size) and the process's peak
// memory; all should grow linearly with the cells. A write goes to a stream that only counts
// bytes, so that the figures are the writer's and not those of a growing buffer. A dot-decimal
// CSV of 100,000 rows is read under Russian and English settings (time per row, and how many of
// its amounts became numbers).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/PeakResidentSize.h"
#include "bench/SizeOnlyStream.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Stream.h"
#include "spreadsheet/formats/CsvFormat.h"
#include "spreadsheet/formats/TextFormatHtml.h"
#include "spreadsheet/formats/TextFormatTxt.h"
#include "spreadsheet/formats/TextFormatXml.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

constexpr int32_t kColumns = 10;

void Fill(TdxSpreadSheet& ABook, int64_t ACells) {
  dxSpreadSheetUpdate(ABook, [&] {
    TdxSpreadSheetTableView* view = ABook.ActiveSheetAsTable();
    const auto rows = static_cast<int32_t>(ACells / kColumns);
    for (int32_t row = 0; row < rows; ++row)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = view->CreateCell(row, column);
        if (column % 2 == 0)
          cell->SetAsFloat(row * 0.25 + column);
        else
          cell->SetAsString(u"text, \"" + platform::IntToStr((row * kColumns + column) % 5000) + u"\"");
        if ((row * kColumns + column) % 7 == 0) cell->Style().Font().SetSize(8 + (row + column) % 6);
      }
  });
}

TdxSpreadSheet& Book(int64_t ACells) {
  static std::map<int64_t, std::unique_ptr<TdxSpreadSheet>> books;
  std::unique_ptr<TdxSpreadSheet>& book = books[ACells];
  if (!book) {
    book = std::make_unique<TdxSpreadSheet>();
    Fill(*book, ACells);
  }
  return *book;
}

size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

const std::vector<uint8_t>& Saved(const TdxSpreadSheetCustomFormat* AFormat, int64_t ACells) {
  static std::map<std::pair<const TdxSpreadSheetCustomFormat*, int64_t>, std::vector<uint8_t>> files;
  auto it = files.find({AFormat, ACells});
  if (it != files.end()) return it->second;
  platform::MemoryStream stream;
  Book(ACells).SaveToStream(stream, AFormat);
  return files.emplace(std::make_pair(AFormat, ACells), stream.Data()).first->second;
}

// AReadsBack: the writer reads back what it wrote (HTML and the XML document put their style
// sheet in front of the page once the page is written), so it writes to memory instead of the
// counting stream.
void Write(benchmark::State& AState, const TdxSpreadSheetCustomFormat* AFormat, bool AReadsBack = false) {
  dxSpreadSheetRegisterTextFormats();
  const int64_t cells = AState.range(0);
  TdxSpreadSheet& book = Book(cells);
  int64_t bytes = 0;
  double kept = 0;
  for (auto _ : AState) {
    const size_t before = HeapInUse();
    if (AReadsBack) {
      platform::MemoryStream stream;
      book.SaveToStream(stream, AFormat);
      bytes = static_cast<int64_t>(stream.Data().size());
    } else {
      TSizeOnlyStream stream;
      book.SaveToStream(stream, AFormat);
      bytes = stream.Size();
    }
    AState.PauseTiming();
    kept = std::max(kept, static_cast<double>(HeapInUse()) - static_cast<double>(before));
    AState.ResumeTiming();
  }
  AState.counters["bytes"] = static_cast<double>(bytes);
  AState.counters["cells"] = static_cast<double>(cells);
  AState.counters["time_per_cell"] =
      benchmark::Counter(static_cast<double>(cells),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  AState.counters["heap_kept_MB"] = kept / (1 << 20);
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
}

void Read(benchmark::State& AState, const TdxSpreadSheetCustomFormat* AFormat) {
  dxSpreadSheetRegisterTextFormats();
  const int64_t cells = AState.range(0);
  const std::vector<uint8_t>& file = Saved(AFormat, cells);
  size_t kept = 0;
  for (auto _ : AState) {
    const size_t before = HeapInUse();
    TdxSpreadSheet book;
    platform::MemoryStream stream(file);
    book.LoadFromStream(stream, AFormat);
    kept = std::max(kept, HeapInUse() - before);
  }
  AState.counters["bytes"] = static_cast<double>(file.size());
  AState.counters["cells"] = static_cast<double>(cells);
  AState.counters["heap_after_load_MB"] = static_cast<double>(kept) / (1 << 20);
  AState.counters["process_peak_rss_MB"] = PeakRssMB();
}

// A CSV as other programs export it: 100,000 rows of a name, an amount with a dot decimal, a full
// date and an amount of cents that would read as a day and a month ("18.07"), opened under the
// settings of the locale id the second argument gives (1049 with its decimal comma, or 1033).
void BM_ReadDotDecimalCsv(benchmark::State& AState) {
  dxSpreadSheetRegisterTextFormats();
  const auto rows = static_cast<int32_t>(AState.range(0));
  std::string text;
  for (int32_t row = 0; row < rows; ++row) {
    char line[96];
    std::snprintf(line, sizeof line, "item %d,%d.%02d,%02d.%02d.2026,%d.%02d\r\n", row, row * 7 % 100000,
                  row % 100, row % 28 + 1, row % 12 + 1, row % 28 + 1, row % 12 + 1);
    text += line;
  }
  const std::vector<uint8_t> file(text.begin(), text.end());
  const platform::FormatSettings saved = platform::FormatSettings::Default();
  platform::FormatSettings::SetDefault(
      platform::FormatSettings::ForLocale(static_cast<uint32_t>(AState.range(1))));
  int64_t numbers = 0;
  for (auto _ : AState) {
    TdxSpreadSheet book;
    platform::MemoryStream stream(file);
    book.LoadFromStream(stream, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>());
    AState.PauseTiming();
    numbers = 0;
    TdxSpreadSheetTableView* view = book.ActiveSheetAsTable();
    for (int32_t row = 0; row < rows; ++row)
      numbers += view->GetCell(row, 1)->DataType() == TdxSpreadSheetCellDataType::cdtFloat ? 1 : 0;
    AState.ResumeTiming();
  }
  platform::FormatSettings::SetDefault(saved);
  AState.counters["rows"] = rows;
  AState.counters["amounts_read_as_numbers"] = static_cast<double>(numbers);
  AState.counters["time_per_row"] =
      benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WriteCsv(benchmark::State& AState) { Write(AState, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>()); }
void BM_ReadCsv(benchmark::State& AState) { Read(AState, dxSpreadSheetFormat<TdxSpreadSheetCSVFormat>()); }
void BM_WriteXmlSpreadsheet(benchmark::State& AState) {
  Write(AState, dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>());
}
void BM_ReadXmlSpreadsheet(benchmark::State& AState) {
  Read(AState, dxSpreadSheetFormat<TdxSpreadSheetXMLSSFormat>());
}
void BM_WriteTxt(benchmark::State& AState) { Write(AState, dxSpreadSheetFormat<TdxSpreadSheetTXTFormat>()); }
void BM_WriteHtml(benchmark::State& AState) {
  Write(AState, dxSpreadSheetFormat<TdxSpreadSheetHTMLFormat>(), true);
}
void BM_WriteXmlDocument(benchmark::State& AState) {
  Write(AState, dxSpreadSheetFormat<TdxSpreadSheetXMLFormat>(), true);
}

}  // namespace

#define TEXT_FORMAT_BENCH(NAME) \
  BENCHMARK(NAME)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1)

BENCHMARK(BM_ReadDotDecimalCsv)
    ->ArgsProduct({{100000}, {1049, 1033}})
    ->ArgNames({"rows", "locale"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
TEXT_FORMAT_BENCH(BM_WriteCsv);
TEXT_FORMAT_BENCH(BM_ReadCsv);
TEXT_FORMAT_BENCH(BM_WriteXmlSpreadsheet);
TEXT_FORMAT_BENCH(BM_ReadXmlSpreadsheet);
TEXT_FORMAT_BENCH(BM_WriteTxt);
TEXT_FORMAT_BENCH(BM_WriteHtml);
TEXT_FORMAT_BENCH(BM_WriteXmlDocument);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
