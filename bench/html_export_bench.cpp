// Writing HTML pages of 1 MB and 10 MB from documents of varied runs and tables: MB/s of page
// written and the peak heap per page megabyte, which should stay flat as the page grows.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/html/HtmlExporter.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/tables/Table.h"

namespace {

// Paragraphs of three runs in cycling formatting; every 40 paragraphs the last eight become a
// 4 x 2 table.
std::unique_ptr<TdxDocumentModel> MakeDocument(int32_t AParagraphs) {
  auto model = std::make_unique<TdxDocumentModel>();
  AddDocumentFormatServices(*model);
  auto& table = static_cast<TdxPieceTable&>(*model->MainPieceTable());
  TdxInputPosition position(&table);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  auto insert = [&](const String& AText, int32_t AKind) {
    TdxCharacterFormattingInfo info;
    info.CopyFrom(*TdxCharacterFormattingInfo::CreateDefaultItem());
    info.SetFontBold(AKind == 1);
    info.SetFontItalic(AKind == 2);
    info.SetForeColor(AKind == 2 ? 0xFFC00000u : 0);
    info.SetDoubleFontSize(AKind == 1 ? 28 : 22);
    position.CharacterFormatting().CopyFrom(info, TdxCharacterFormattingOptions::AllOptions());
    position.MergedCharacterFormatting().CopyFrom(info);
    table.InsertText(position, AText);
  };
  for (int32_t p = 0; p < AParagraphs; ++p) {
    insert(u"Paragraph " + platform::IntToStr(p) + u" with ", p % 3);
    insert(u"bold & <special> text", (p + 1) % 3);
    insert(u" and  two  blanks.", (p + 2) % 3);
    if (p + 1 == AParagraphs) break;
    table.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
  }
  for (int32_t first = 30; first + 8 < AParagraphs; first += 40) table.ConvertParagraphsToTable(first, 4, 2);
  return model;
}

size_t PageSize(TdxDocumentModel& AModel) {
  TdxHtmlDocumentExporterOptions options;
  platform::MemoryStream stream;
  TdxHtmlExporter(&AModel, &options).Export(stream);
  return static_cast<size_t>(stream.Size());
}

void BM_HtmlExport(benchmark::State& AState) {
  InitializeDocumentFormats();
  InitializeHtmlFormat();
  const size_t target = static_cast<size_t>(AState.range(0)) * 1024 * 1024;
  std::unique_ptr<TdxDocumentModel> sample = MakeDocument(400);
  const double perParagraph = static_cast<double>(PageSize(*sample)) / 400;
  sample.reset();
  std::unique_ptr<TdxDocumentModel> model = MakeDocument(static_cast<int32_t>(target / perParagraph) + 1);
  int64_t peak = 0;
  size_t written = 0;
  for (auto _ : AState) {
    TdxHtmlDocumentExporterOptions options;
    platform::MemoryStream stream;
    LiveHeapPeakSampler sampler;
    TdxHtmlExporter(model.get(), &options).Export(stream);
    peak = std::max(peak, sampler.Stop());
    written = static_cast<size_t>(stream.Size());
    benchmark::DoNotOptimize(stream.Data().data());
  }
  AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations()) * static_cast<int64_t>(written));
  AState.counters["page_mb"] = static_cast<double>(written) / (1024 * 1024);
  AState.counters["peak_heap_bytes_per_page_mb"] =
      static_cast<double>(peak) / (static_cast<double>(written) / (1024 * 1024));
  FinalizeHtmlFormat();
  FinalizeDocumentFormats();
}

}  // namespace

BENCHMARK(BM_HtmlExport)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
