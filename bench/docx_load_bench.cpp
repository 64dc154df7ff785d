// The DOCX main text read into a new document, without the layout: the cost of the reader alone
// (inflating, parsing, the destinations and the piece table's inserts), for a profile of the load.
// Times are the best of the repetitions (--benchmark_repetitions), the peak heap is sampled on a
// load of its own.
//
// Figures (Release, -O2, a shared machine under load) are in bench/README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/DocxBenchFiles.h"
#include "bench/LiveHeap.h"
#include "platform/core/Stream.h"
#include "richedit/fields/FieldCalculatorService.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/docx/DocxImporter.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/testing/DocxTestSupport.h"

namespace {

using benchdocx::DocxPackage;
using benchdocx::Word;

// Paragraphs of one run of two words, as the load cost benchmark has them.
std::vector<uint8_t> PlainParagraphs(int64_t ACount) {
  std::string body;
  for (int64_t i = 0; i < ACount; ++i)
    body += "<w:p><w:r><w:t>" + Word(i) + " " + Word(i + ACount) + "</w:t></w:r></w:p>";
  return DocxPackage(body);
}

// Paragraphs of three runs, the middle one bold and the paragraph centred: run and paragraph
// properties read for every paragraph, most of them equal to the previous paragraph's.
std::vector<uint8_t> FormattedParagraphs(int64_t ACount) {
  std::string body;
  for (int64_t i = 0; i < ACount; ++i)
    body += "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t xml:space=\"preserve\">" + Word(i) +
            " </w:t></w:r><w:r><w:rPr><w:b/><w:sz w:val=\"24\"/></w:rPr><w:t>" + Word(i + ACount) +
            "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> end</w:t></w:r></w:p>";
  return DocxPackage(body);
}

void Load(TdxDocumentModel& AModel, const std::vector<uint8_t>& AFile) {
  AddFieldServices(AModel);
  SetDiscardedOnFailedLoad(AModel, true);
  platform::MemoryStream stream(AFile);
  LoadDocumentOpenXmlContent(AModel, stream);
}

void Measure(benchmark::State& AState, const std::function<std::vector<uint8_t>(int64_t)>& ABuild) {
  InitializeOpenXmlFormat();
  const int64_t items = AState.range(0);
  const std::vector<uint8_t> file = ABuild(items);
  double loadSeconds = 0;
  int64_t paragraphs = 0, runs = 0;
  for (auto _ : AState) {
    TdxDocumentModel model;
    const auto start = std::chrono::steady_clock::now();
    try {
      Load(model, file);
    } catch (const std::exception& E) {
      AState.SkipWithError(E.what());
      return;
    }
    loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    paragraphs = model.MainPieceTable()->Paragraphs()->Count();
    runs = model.MainPieceTable()->Runs()->Count();
    AState.SetIterationTime(loadSeconds);
  }
  int64_t peak = 0;
  {
    TdxDocumentModel model;
    LiveHeapPeakSampler sampler;
    Load(model, file);
    peak = sampler.Stop();
  }
  AState.counters["load_s"] = loadSeconds;
  AState.counters["load_us_per_item"] = loadSeconds * 1e6 / static_cast<double>(items);
  AState.counters["heap_B_per_item"] = static_cast<double>(peak) / static_cast<double>(items);
  AState.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
  AState.counters["paragraphs"] = static_cast<double>(paragraphs);
  AState.counters["runs"] = static_cast<double>(runs);
  AState.counters["file_MB"] = static_cast<double>(file.size()) / (1 << 20);
}

void BM_DocxLoadParagraphs(benchmark::State& AState) { Measure(AState, PlainParagraphs); }
void BM_DocxLoadFormattedParagraphs(benchmark::State& AState) { Measure(AState, FormattedParagraphs); }

}  // namespace

BENCHMARK(BM_DocxLoadParagraphs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(300000);
BENCHMARK(BM_DocxLoadFormattedParagraphs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Arg(10000)
    ->Arg(100000);

BENCHMARK_MAIN();
