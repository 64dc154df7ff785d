// Reading HTML pages of paragraphs, spans and tables of 1 MB and 10 MB: MB/s and the peak heap per
// input megabyte, which should stay flat as the page grows.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/model/document/DocumentModel.h"

namespace {

std::string MakePage(size_t ABytes) {
  std::string page = "<html><head><title>t</title><style>p { margin: 0 }</style></head><body>";
  int row = 0;
  while (page.size() < ABytes) {
    page += "<p class=a>Paragraph <b>bold</b> and <span style='color:red'>span &amp; text</span> number ";
    page += std::to_string(row) + ".</p>\n";
    if (++row % 20 == 0) {
      page +=
          "<table><tr><td>cell one</td><td><i>cell "
          "two</i></td></tr><tr><td>three</td><td>four</td></tr></table>";
    }
  }
  return page + "</body></html>";
}

void BM_HtmlImport(benchmark::State& AState) {
  InitializeDocumentFormats();
  InitializeHtmlFormat();
  const size_t megabytes = static_cast<size_t>(AState.range(0));
  const std::string page = MakePage(megabytes * 1024 * 1024);
  int64_t peak = 0;
  for (auto _ : AState) {
    TdxDocumentModel model;
    AddDocumentFormatServices(model);
    platform::MemoryStream stream(std::vector<uint8_t>(page.begin(), page.end()));
    LiveHeapPeakSampler sampler;
    LoadDocument(model, stream, TdxRichEditDocumentFormat::Html);
    peak = std::max(peak, sampler.Stop());
    benchmark::DoNotOptimize(model.MainPieceTable());
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(page.size()));
  AState.counters["peak_heap_bytes_per_input_mb"] =
      static_cast<double>(peak) / static_cast<double>(megabytes);
}

}  // namespace

BENCHMARK(BM_HtmlImport)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
