// Copying, pasting and deleting whole documents: a document of N paragraphs with a table every
// 100 paragraphs and a bookmark every 100 paragraphs (1,000 at 100,000 paragraphs) is copied into
// a new document, that copy is pasted into the middle of the original, and the pasted range is
// deleted again. Each figure is the time per paragraph of the copied document, the best of
// kRounds rounds (the machine's other work only ever adds time); equal figures for the two sizes
// mean each operation grows linearly with the document.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/PasteCommands.h"

namespace {

constexpr int32_t kParagraphsPerTable = 100;
constexpr int32_t kRounds = 3;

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

    double copySeconds = 0;
    double pasteSeconds = 0;
    double deleteSeconds = 0;
    std::unique_ptr<TdxDocumentModel> copy;
    const int32_t middle = sourceMain.Paragraphs()->GetItem(paragraphs / 2 + 5)->LogPosition();
    for (int32_t round = 0; round < kRounds; ++round) {
      AState.PauseTiming();
      copy.reset();
      AState.ResumeTiming();
      auto start = std::chrono::steady_clock::now();
      copy = source->CreateNew();
      auto& copyMain = *static_cast<TdxPieceTable*>(copy->MainPieceTable());
      TdxPieceTableInsertContentConvertedToDocumentModelCommand(&copyMain, source.get(), 0, false).Execute();
      const double copied = Seconds(start);

      const int32_t before = sourceMain.DocumentEndLogPosition();
      start = std::chrono::steady_clock::now();
      TdxPieceTableInsertContentConvertedToDocumentModelCommand(&sourceMain, copy.get(), middle, false)
          .Execute();
      const double pasted = Seconds(start);

      const int32_t length = sourceMain.DocumentEndLogPosition() - before;
      start = std::chrono::steady_clock::now();
      sourceMain.DeleteContent(middle, length, false);
      const double deleted = Seconds(start);
      copySeconds = round == 0 ? copied : std::min(copySeconds, copied);
      pasteSeconds = round == 0 ? pasted : std::min(pasteSeconds, pasted);
      deleteSeconds = round == 0 ? deleted : std::min(deleteSeconds, deleted);
    }

    AState.PauseTiming();
    auto& copyMain = *static_cast<TdxPieceTable*>(copy->MainPieceTable());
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
