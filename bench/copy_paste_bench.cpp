// Copying, pasting and deleting whole documents: a document of N paragraphs with a table every
// 100 paragraphs and a bookmark every 100 paragraphs (1,000 at 100,000 paragraphs) is copied into
// a new document, that copy is pasted into the middle of the original, and the pasted range is
// deleted again. Each figure is the time per paragraph of the copied document; equal figures for
// the two sizes mean each operation grows linearly with the document.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "richedit/model/DocumentModel.h"
#include "richedit/model/PasteCommands.h"
#include "richedit/model/PieceTable.h"

namespace {

constexpr int32_t kParagraphsPerTable = 100;

std::unique_ptr<TdxDocumentModel> MakeDocument(int32_t AParagraphs) {
  auto model = std::make_unique<TdxDocumentModel>();
  auto& main = *static_cast<TdxPieceTable*>(model->MainPieceTable());
  String text;
  for (int32_t i = 0; i < AParagraphs; ++i) {
    if (i > 0) text += u'\r';
    text += u"paragraph " + platform::IntToStr(i);
  }
  main.InsertPlainText(0, text);
  // A 2 x 2 table and a bookmark in every block of 100 paragraphs, back to front so that the
  // paragraph indices of the blocks still to do stay where they are.
  for (int32_t block = AParagraphs / kParagraphsPerTable - 1; block >= 0; --block) {
    const int32_t first = block * kParagraphsPerTable + 10;
    if (first + 4 >= main.Paragraphs()->Count() - 1) continue;
    main.ConvertParagraphsToTable(first, 2, 2);
    const int32_t start = main.Paragraphs()->GetItem(block * kParagraphsPerTable + 50)->LogPosition();
    main.CreateBookmark(start, 5, u"mark" + platform::IntToStr(block));
  }
  model->History()->Clear();
  return model;
}

double Seconds(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - AStart).count();
}

void BM_CopyPasteDelete(benchmark::State& AState) {
  const int32_t paragraphs = static_cast<int32_t>(AState.range(0));
  for (auto _ : AState) {
    AState.PauseTiming();
    std::unique_ptr<TdxDocumentModel> source = MakeDocument(paragraphs);
    auto& sourceMain = *static_cast<TdxPieceTable*>(source->MainPieceTable());
    AState.ResumeTiming();

    auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TdxDocumentModel> copy = source->CreateNew();
    auto& copyMain = *static_cast<TdxPieceTable*>(copy->MainPieceTable());
    TdxPieceTableInsertContentConvertedToDocumentModelCommand(&copyMain, source.get(), 0, false).Execute();
    const double copySeconds = Seconds(start);

    const int32_t middle = sourceMain.Paragraphs()->GetItem(paragraphs / 2 + 5)->LogPosition();
    const int32_t before = sourceMain.DocumentEndLogPosition();
    start = std::chrono::steady_clock::now();
    TdxPieceTableInsertContentConvertedToDocumentModelCommand(&sourceMain, copy.get(), middle, false)
        .Execute();
    const double pasteSeconds = Seconds(start);

    const int32_t pasted = sourceMain.DocumentEndLogPosition() - before;
    start = std::chrono::steady_clock::now();
    sourceMain.DeleteContent(middle, pasted, false);
    const double deleteSeconds = Seconds(start);

    AState.PauseTiming();
    AState.counters["paragraphs"] = paragraphs;
    AState.counters["tables"] = copyMain.Tables()->Count();
    AState.counters["bookmarks"] = copyMain.Bookmarks()->Count();
    AState.counters["copy_us_per_paragraph"] = copySeconds * 1e6 / paragraphs;
    AState.counters["paste_us_per_paragraph"] = pasteSeconds * 1e6 / paragraphs;
    AState.counters["delete_us_per_paragraph"] = deleteSeconds * 1e6 / paragraphs;
    AState.counters["left_paragraphs"] = sourceMain.Paragraphs()->Count();
    copy.reset();
    source.reset();
    AState.ResumeTiming();
  }
}
BENCHMARK(BM_CopyPasteDelete)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
