// Saving and opening binary workbooks of 100,000 and 1,000,000 cells (5,000 and 50,000 rows of 20
// columns): numbers and texts from 1,000 shared strings, 100 cell styles, every tenth cell a
// formula. Prints the time of each direction and how much each raises the peak resident size;
// both should grow linearly with the cell count.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/Stream.h"
#include "spreadsheet/formats/xls/XLSFormat.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

namespace {

constexpr int32_t kColumns = 20;
constexpr int32_t kStyles = 100;
constexpr int32_t kDistinctStrings = 1000;

const TdxSpreadSheetCustomFormat* Format() {
  static const bool ready = [] {
    dxSpreadSheetFormulaEngineInitialize();
    dxSpreadSheetRegisterXLSFormats();
    return true;
  }();
  (void)ready;
  return dxSpreadSheetFormat<TdxSpreadSheetXLSFormat>();
}

void Fill(TdxSpreadSheet& ABook, int32_t ARows) {
  dxSpreadSheetUpdate(ABook, [&] {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheet(0));
    std::vector<String> texts;
    for (int32_t i = 0; i < kDistinctStrings; ++i) texts.push_back(u"text " + platform::IntToStr(i));
    // The styles: one cell per style first, then shared by handle.
    std::vector<TdxSpreadSheetCellStyleHandle*> styles;
    for (int32_t i = 0; i < kStyles; ++i) {
      TdxSpreadSheetCell* cell = view->CreateCell(i / kColumns, i % kColumns);
      cell->Style().Font().SetSize(8 + i % 10);
      cell->Style().Brush().SetBackgroundColor(static_cast<TColor>(i * 0x020305));
      styles.push_back(cell->StyleHandle());
      styles.back()->AddRef();  // the cell takes another style below
    }
    for (int32_t row = 0; row < ARows; ++row)
      for (int32_t column = 0; column < kColumns; ++column) {
        TdxSpreadSheetCell* cell = view->CreateCell(row, column);
        const int32_t n = row * kColumns + column;
        cell->SetStyleHandle(styles[static_cast<size_t>(n % kStyles)]);
        if (n % 10 == 9 && row > 0)
          cell->SetText(u"=A" + platform::IntToStr(row) + u"*2+1", true);
        else if (column % 2 == 0)
          cell->SetAsFloat(row * 0.5 + column);
        else
          cell->SetAsString(texts[static_cast<size_t>(n % kDistinctStrings)]);
      }
    for (TdxSpreadSheetCellStyleHandle* style : styles) style->Release();
  });
}

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:").
long StatusKB(const char* AField) {
  long result = -1;
  if (FILE* file = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t length = std::strlen(AField);
    while (std::fgets(line, sizeof line, file))
      if (std::strncmp(line, AField, length) == 0) result = std::atol(line + length);
    std::fclose(file);
  }
  return result;
}

// What running AProc adds to the peak resident size, in megabytes: free pages of earlier runs go
// back to the system and the kernel's high-water mark is reset first, so each direction and
// size is measured alone.
template <typename TProc>
double PeakGrowthMB(TProc AProc) {
  malloc_trim(0);
  if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", file);
    std::fclose(file);
  }
  const long start = StatusKB("VmRSS:");
  AProc();
  const long peak = StatusKB("VmHWM:");
  return start < 0 || peak < 0 ? -1 : static_cast<double>(peak - start) / 1024;
}

std::map<int32_t, std::vector<uint8_t>>& Files() {
  static std::map<int32_t, std::vector<uint8_t>> files;
  return files;
}

const std::vector<uint8_t>& File(int32_t ARows) {
  auto& files = Files();
  auto it = files.find(ARows);
  if (it != files.end()) return it->second;
  TdxSpreadSheet book;
  Fill(book, ARows);
  platform::MemoryStream stream;
  book.SaveToStream(stream, Format());
  return files[ARows] = stream.Data();
}

void BM_SaveXLS(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  TdxSpreadSheet book;
  Format();
  Fill(book, rows);
  size_t size = 0;
  for (auto _ : AState) {
    platform::MemoryStream stream;
    book.SaveToStream(stream, Format());
    size = stream.Data().size();
  }
  AState.counters["file_bytes"] = static_cast<double>(size);
  // The workbook itself is in the parent already; the child's peak adds the save's own memory.
  AState.counters["peak_growth_MB"] = PeakGrowthMB([&] {
    platform::MemoryStream stream;
    book.SaveToStream(stream, Format());
  });
  AState.counters["cells"] = static_cast<double>(rows) * kColumns;
}

void BM_LoadXLS(benchmark::State& AState) {
  const int32_t rows = static_cast<int32_t>(AState.range(0));
  const std::vector<uint8_t>& file = File(rows);
  for (auto _ : AState) {
    TdxSpreadSheet book;
    platform::MemoryStream stream(file);
    book.LoadFromStream(stream, Format());
  }
  AState.counters["peak_growth_MB"] = PeakGrowthMB([&] {
    TdxSpreadSheet book;
    platform::MemoryStream stream(file);
    book.LoadFromStream(stream, Format());
  });
  AState.counters["cells"] = static_cast<double>(rows) * kColumns;
}

}  // namespace

BENCHMARK(BM_SaveXLS)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadXLS)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
