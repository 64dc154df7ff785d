// Reading and laying out HTML tables whose shape makes one part of the table code work per item:
// the per-item cost must stay flat as the table grows (headless: run with
// QT_QPA_PLATFORM=offscreen).
//
// BM_BorderedTable: N cells with borders and no cell spacing in ten rows: every crossing of
// borders gets a corner, and each row lines up as many of them as it has cells. BM_WideRow: one
// row of N cells. BM_UnclosedNestedTables: N tables, each opened in the first cell of the one
// before and none closed (the reader nests the first 64; the others add rows to the deepest).
// BM_TableWithoutGrid: N cells in rows of 10 and no widths anywhere, so every column is sized
// from its content. Each prints the microseconds per item of the load and of the layout from
// scratch (the two sizes of each show the ratio), the tables and cells read and the pages.
// BM_EditInATableWithoutGrid: the layout after one character typed into such a table (Release:
// 20 us per cell at 10k cells, 25 at 100k, against 31 and 37 for the first layout: an edit sums
// every cell's kept widths again, and measures only its own paragraph).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchmarkMain.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/tables/Table.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// Counts the cells of every table of the main piece table.
int64_t CountCells(TdxPieceTable& ATable) {
  int64_t cells = 0;
  for (int32_t t = 0; t < ATable.Tables()->Count(); ++t)
    ATable.Tables()->GetTable(t)->ForEachCell([&cells](TdxTableCell*) { ++cells; });
  return cells;
}

// Loads the page into a fresh document measured with the system's fonts and lays it out from
// scratch, each iteration; reports both per item.
void LoadAndLayOut(benchmark::State& AState, const std::string& APage, int64_t AItems) {
  platform::EnsureGuiApplication();
  InitializeDocumentFormats();
  InitializeHtmlFormat();
  TdxRichEditControlCompatibility::SetDefaultFontSize(12);
  double loadSeconds = 0;
  double layoutSeconds = 0;
  int64_t tables = 0;
  int64_t cells = 0;
  int32_t pages = 0;
  for (auto _ : AState) {
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    const double dpi = LayoutUnitDpi(model);
    model.SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
    TdxMeasuringGraphics graphics(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    platform::MemoryStream stream(std::vector<uint8_t>(APage.begin(), APage.end()));
    const auto start = std::chrono::steady_clock::now();
    if (!LoadDocument(model, stream, TdxRichEditDocumentFormat::Html)) {
      AState.SkipWithError("the page did not load");
      break;
    }
    const auto loaded = std::chrono::steady_clock::now();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxScreenBoxMeasurer measurer(&model, &graphics);
    measurer.SetPieceTable(&main);
    {
      TdxDocumentLayout layout(&model, std::make_shared<TdxSingleBoxMeasurerProvider>(&measurer));
      TdxPrintLayoutViewDocumentFormattingController controller(&layout, &main);
      TdxDocumentFormatter formatter(&controller);
      formatter.FormatToEnd();
      pages = layout.Pages().Count();
    }
    const auto laidOut = std::chrono::steady_clock::now();
    loadSeconds += std::chrono::duration<double>(loaded - start).count();
    layoutSeconds += std::chrono::duration<double>(laidOut - loaded).count();
    tables = main.Tables()->Count();
    cells = CountCells(main);
    benchmark::DoNotOptimize(pages);
  }
  const double perItem = 1e6 / static_cast<double>(AState.iterations()) / static_cast<double>(AItems);
  AState.counters["load_us_per_item"] = loadSeconds * perItem;
  AState.counters["layout_us_per_item"] = layoutSeconds * perItem;
  AState.counters["tables"] = static_cast<double>(tables);
  AState.counters["cells"] = static_cast<double>(cells);
  AState.counters["pages"] = pages;
  FinalizeHtmlFormat();
  FinalizeDocumentFormats();
}

// A table of ACells cells in rows of AColumns, each cell holding its number.
std::string TablePage(int64_t ACells, int64_t AColumns, const std::string& ATableAttributes) {
  std::string page = "<html><body><table" + ATableAttributes + ">";
  for (int64_t i = 0; i < ACells; ++i) {
    if (i % AColumns == 0) page += i == 0 ? "<tr>" : "</tr><tr>";
    page += "<td>" + std::to_string(i) + "</td>";
  }
  return page + "</tr></table></body></html>";
}

void BM_BorderedTable(benchmark::State& AState) {
  const int64_t cells = AState.range(0);
  LoadAndLayOut(AState, TablePage(cells, cells / 10, " border=1 cellspacing=0"), cells);
}
BENCHMARK(BM_BorderedTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WideRow(benchmark::State& AState) {
  const int64_t cells = AState.range(0);
  LoadAndLayOut(AState, TablePage(cells, cells, ""), cells);
}
BENCHMARK(BM_WideRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UnclosedNestedTables(benchmark::State& AState) {
  const int64_t tables = AState.range(0);
  std::string page = "<html><body>";
  for (int64_t i = 0; i < tables; ++i) page += "<table><tr><td>x";
  LoadAndLayOut(AState, page, tables);
}
BENCHMARK(BM_UnclosedNestedTables)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_TableWithoutGrid(benchmark::State& AState) {
  const int64_t cells = AState.range(0);
  LoadAndLayOut(AState, TablePage(cells, AState.range(1), ""), cells);
}
BENCHMARK(BM_TableWithoutGrid)->Args({10000, 10})->Args({100000, 10})->Unit(benchmark::kMillisecond);

// One character typed into a middle cell of a table of N cells without widths, then the table
// laid out again, each iteration: the edit drops the table's grid, so every cell's content widths
// are summed again from its kept boxes (only the edited paragraph is measured anew). Prints the
// microseconds of the layout after the edit per cell.
void BM_EditInATableWithoutGrid(benchmark::State& AState) {
  const int64_t cells = AState.range(0);
  platform::EnsureGuiApplication();
  InitializeDocumentFormats();
  InitializeHtmlFormat();
  TdxRichEditControlCompatibility::SetDefaultFontSize(12);
  TdxDocumentModel model;
  AddDocumentFormatServices(model);
  const double dpi = LayoutUnitDpi(model);
  model.SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
  TdxMeasuringGraphics graphics(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
  const std::string page = TablePage(cells, 10, "");
  platform::MemoryStream stream(std::vector<uint8_t>(page.begin(), page.end()));
  if (!LoadDocument(model, stream, TdxRichEditDocumentFormat::Html)) {
    AState.SkipWithError("the page did not load");
    return;
  }
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  TdxScreenBoxMeasurer measurer(&model, &graphics);
  measurer.SetPieceTable(&main);
  const auto layOut = [&] {
    TdxDocumentLayout layout(&model, std::make_shared<TdxSingleBoxMeasurerProvider>(&measurer));
    TdxPrintLayoutViewDocumentFormattingController controller(&layout, &main);
    TdxDocumentFormatter formatter(&controller);
    formatter.FormatToEnd();
    return layout.Pages().Count();
  };
  layOut();  // every paragraph's boxes measured and kept
  const int32_t edited = main.Paragraphs()->Count() / 2;
  double seconds = 0;
  int32_t pages = 0;
  for (auto _ : AState) {
    main.InsertText(main.Paragraphs()->GetItem(edited)->LogPosition(), u"1");
    main.ResetParagraphs(edited, edited);
    main.Paragraphs()->GetItem(edited)->BoxCollection().InvalidateBoxes();
    const auto start = std::chrono::steady_clock::now();
    pages = layOut();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  AState.counters["layout_us_per_item"] =
      seconds * 1e6 / static_cast<double>(AState.iterations()) / static_cast<double>(cells);
  AState.counters["pages"] = pages;
  FinalizeHtmlFormat();
  FinalizeDocumentFormats();
}
BENCHMARK(BM_EditInATableWithoutGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
