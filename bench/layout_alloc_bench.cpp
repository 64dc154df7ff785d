// The whole-document layout of a long DOCX document of two-word paragraphs (the paragraphs of
// load_cost_bench's BM_DocxParagraphs), loaded anew and laid out on every iteration with the
// system's fonts (headless: run with QT_QPA_PLATFORM=offscreen). Each phase is timed apart, the
// least of the iterations: the formatting to the last page (format_s, and format_cpu_s the
// formatting thread's processor time, which the machine's other load disturbs less;
// first_format_s of the first iteration) and the freeing of the pages, rows and boxes when the
// layout goes (free_s), so that a profile of this binary is the layout's alone.
//
// LAYOUT_ALLOC_MEASURE_AHEAD=N lays out with N workers measuring words ahead (0: none); unset, the
// measurer's default.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/BenchmarkMain.h"
#include "bench/DocxBenchFiles.h"
#include "bench/ScreenLayout.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/layout/DocumentFormatter.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/layout/ScreenFontCache.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/view/PrintLayoutViewControllers.h"

namespace {

// The processor time of the calling thread: the layout's own work, without the time the machine
// gave to other programs.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

int32_t MeasureAheadThreads() {
  const char* value = std::getenv("LAYOUT_ALLOC_MEASURE_AHEAD");
  return value != nullptr && *value != 0 ? std::atoi(value) : -1;
}

void BM_DocxParagraphsLayout(benchmark::State& AState) {
  InitializeOpenXmlFormat();
  platform::EnsureGuiApplication();
  // The first layout of the run starts the fonts and their caches: not a cost of the first case.
  static const bool warm = [] {
    TdxDocumentModel model;
    platform::MemoryStream stream(benchdocx::DocxPackage("<w:p><w:r><w:t>warm</w:t></w:r></w:p>"));
    LoadDocumentOpenXmlContent(model, stream);
    return LayOutWithScreenFonts(model) > 0;
  }();
  benchmark::DoNotOptimize(warm);
  const int64_t items = AState.range(0);
  std::string body;
  for (int64_t i = 0; i < items; ++i)
    body += "<w:p><w:r><w:t>" + benchdocx::Word(i) + " " + benchdocx::Word(i + items) + "</w:t></w:r></w:p>";
  const std::vector<uint8_t> file = benchdocx::DocxPackage(body);
  double formatSeconds = 1e9, formatCpuSeconds = 1e9, freeSeconds = 1e9, setupSeconds = 0,
         graphicsSeconds = 0, firstFormatSeconds = -1;
  int32_t pages = 0;
  for (auto _ : AState) {
    // A new document each time: a paragraph keeps the boxes it was measured into, and a second
    // layout of the same document would measure nothing.
    AState.PauseTiming();
    auto model = std::make_unique<TdxDocumentModel>();
    {
      platform::MemoryStream stream(file);
      LoadDocumentOpenXmlContent(*model, stream);
    }
    AState.ResumeTiming();
    const double dpi = LayoutUnitDpi(*model);
    auto setup = std::chrono::steady_clock::now();
    model->SetFontCache(std::make_shared<TdxScreenFontCache>(dpi));
    auto graphics =
        std::make_unique<TdxMeasuringGraphics>(std::make_unique<TdxScreenTextMeasuringDevice>(dpi));
    auto measurer = std::make_unique<TdxScreenBoxMeasurer>(model.get(), graphics.get());
    measurer->SetPieceTable(model->MainPieceTable());
    if (MeasureAheadThreads() >= 0) measurer->SetMeasureAheadThreads(MeasureAheadThreads());
    auto layout = std::make_unique<TdxDocumentLayout>(
        model.get(), std::make_shared<TdxSingleBoxMeasurerProvider>(measurer.get()));
    auto controller = std::make_unique<TdxPrintLayoutViewDocumentFormattingController>(
        layout.get(), static_cast<TdxPieceTable*>(model->MainPieceTable()));
    auto formatter = std::make_unique<TdxDocumentFormatter>(controller.get());
    setupSeconds = Seconds(setup);
    const double cpuStart = ThreadSeconds();
    auto start = std::chrono::steady_clock::now();
    formatter->FormatToEnd();
    const double seconds = Seconds(start);
    formatCpuSeconds = std::min(formatCpuSeconds, ThreadSeconds() - cpuStart);
    if (firstFormatSeconds < 0) firstFormatSeconds = seconds;
    formatSeconds = std::min(formatSeconds, seconds);
    pages = layout->Pages().Count();
    start = std::chrono::steady_clock::now();
    formatter.reset();
    controller.reset();
    layout.reset();
    measurer.reset();
    freeSeconds = std::min(freeSeconds, Seconds(start));
    start = std::chrono::steady_clock::now();
    graphics.reset();
    graphicsSeconds = Seconds(start);
    AState.PauseTiming();
    model.reset();
    AState.ResumeTiming();
  }
  AState.counters["format_s"] = formatSeconds;
  AState.counters["format_cpu_s"] = formatCpuSeconds;
  AState.counters["free_s"] = freeSeconds;
  AState.counters["first_format_s"] = firstFormatSeconds;
  AState.counters["setup_s"] = setupSeconds;
  AState.counters["graphics_s"] = graphicsSeconds;
  AState.counters["pages"] = pages;
}

}  // namespace

BENCHMARK(BM_DocxParagraphsLayout)->Unit(benchmark::kMillisecond)->Arg(100000)->Arg(300000)->Iterations(3);

int main(int argc, char** argv) { return RunBenchmarksThenReleaseGui(argc, argv); }
