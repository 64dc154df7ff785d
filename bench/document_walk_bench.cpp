// Walking a large document the way every writer does: a document of paragraphs with a bookmark
// on every tenth one, walked through an exporter that only counts what it is handed.
//
// Two shapes of bookmark: over whole paragraphs (their bounds fall on run starts, so the walk
// splits nothing) and starting in the middle of a paragraph (every start splits a run, which
// the walk undoes afterwards). Both are run at a tenth of the full size and at the full size of
// 100,000 paragraphs and 10,000 bookmarks; the counters print the time per run and per
// paragraph, which should stay flat between the two sizes.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/String.h"
#include "richedit/model/Bookmark.h"
#include "richedit/model/DocumentModel.h"
#include "richedit/model/DocumentModelExporter.h"
#include "richedit/model/PieceTable.h"
#include "richedit/model/TextRunBase.h"

namespace {

class TdxCountingExporter : public TdxDocumentModelExporter {
 public:
  using TdxDocumentModelExporter::Export;
  using TdxDocumentModelExporter::TdxDocumentModelExporter;
  void Export(platform::Stream&) override { Export(); }

  int64_t Runs = 0;
  int64_t Boundaries = 0;

  void ExportBookmarkStart(TdxBookmark&) override { ++Boundaries; }
  void ExportBookmarkEnd(TdxBookmark&) override { ++Boundaries; }

 protected:
  void ExportTextRun(TdxTextRun&) override { ++Runs; }
  void ExportParagraphRun(TdxParagraphRun&) override { ++Runs; }
};

// AParagraphs paragraphs of 40 characters; a bookmark on every tenth, over the whole paragraph or
// from its fifth character.
std::unique_ptr<TdxDocumentModel> MakeDocument(int32_t AParagraphs, bool AMidRun) {
  auto model = std::make_unique<TdxDocumentModel>();
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  const String line = u"the quick brown fox jumps over a lazy do";
  String text;
  text.reserve(static_cast<size_t>(AParagraphs) * (line.size() + 1));
  for (int32_t i = 0; i < AParagraphs; ++i) {
    if (i > 0) text += u"\r";
    text += line;
  }
  main.InsertPlainText(0, text);
  const int32_t stride = static_cast<int32_t>(line.size()) + 1;
  for (int32_t i = 0; i < AParagraphs; i += 10) {
    const int32_t start = i * stride + (AMidRun ? 5 : 0);
    main.CreateBookmark(start, AMidRun ? 20 : static_cast<int32_t>(line.size()),
                        u"b" + platform::IntToStr(i));
  }
  model->History()->Clear();
  return model;
}

void BM_DocumentWalk(benchmark::State& AState) {
  const auto paragraphs = static_cast<int32_t>(AState.range(0));
  const bool midRun = AState.range(1) != 0;
  std::unique_ptr<TdxDocumentModel> model = MakeDocument(paragraphs, midRun);
  int64_t runs = 0;
  for (auto _ : AState) {
    TdxCountingExporter exporter(model.get(), nullptr);
    exporter.Export();
    runs = exporter.Runs;
    benchmark::DoNotOptimize(exporter.Boundaries);
  }
  AState.counters["runs"] = static_cast<double>(runs);
  AState.counters["per_run"] = benchmark::Counter(static_cast<double>(runs) * AState.iterations(),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  AState.counters["per_paragraph"] =
      benchmark::Counter(static_cast<double>(paragraphs) * AState.iterations(),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_DocumentWalk)
    ->ArgNames({"paragraphs", "midrun"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
