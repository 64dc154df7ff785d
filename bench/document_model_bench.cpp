// Typing a large document into the rich-text model and finding paragraphs by log position.
//
// Each word becomes one run (the merge with the previous run is reset between words), a
// paragraph ends every 100 characters, and the history records every step. The two sizes show
// how the cost per insert, per lookup and the memory per character grow with the document.
//
// Figures (-O2, shared machine): a paragraph found by log position at 1,000 / 10,000 / 100,000
// paragraphs took 20 / 61 / - ns while the search read each node's arrays from the heap and the
// paragraph object for its index; 18-24 / 35-40 / 151 ns with the arrays inside the nodes and the
// index summed on the way down. The tree is 3, 4 and 5 levels deep; what grows beyond the depth
// is where the nodes are: in L1 at 1,000 paragraphs, in L2 at 10,000, past it at 100,000.
// In the checked build (-Og with the sanitizers, loaded machine) random positions took 617 /
// 1,167 ns at 1,000 / 10,000 paragraphs with a virtual call and a halving per level; counting the
// slots of each level without a branch, 265 / 422 / 902 ns at 1,000 / 10,000 / 100,000. Positions
// walked forward, as the layout and the exports ask, find the remembered paragraph: 81 / 120 /
// 128 ns.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "bench/LiveHeap.h"
#include "richedit/model/document/DocumentModel.h"

namespace {

constexpr int32_t kParagraphLength = 100;  // characters per paragraph, its mark included
constexpr int32_t kWordLength = 11;        // "wordNNNNNN " with its space

struct TypedDocument {
  std::unique_ptr<TdxDocumentModel> Model;
  int64_t Inserts = 0;
  double Seconds = 0;
  int64_t Bytes = 0;
};

// Types ACharacters characters at the end of a new document.
TypedDocument TypeDocument(int64_t ACharacters) {
  TypedDocument result;
  const int64_t before = gLiveBytes.load();
  result.Model = std::make_unique<TdxDocumentModel>();
  TdxSimplePieceTable& main = *result.Model->MainPieceTable();
  const auto start = std::chrono::steady_clock::now();
  int32_t logPosition = 0;
  int32_t inParagraph = 0;
  int64_t word = 0;
  String text(kWordLength, u' ');
  while (logPosition + 1 < ACharacters) {
    if (inParagraph + kWordLength >= kParagraphLength || logPosition + kWordLength + 1 > ACharacters) {
      main.InsertParagraph(logPosition);
      ++logPosition;
      inParagraph = 0;
    } else {
      for (int32_t i = 0; i < kWordLength - 1; ++i)
        text[static_cast<size_t>(i)] = static_cast<Char>(u'a' + (word + i) % 26);
      main.InsertText(logPosition, text);
      result.Model->ResetMerging();  // one run per word
      logPosition += kWordLength;
      inParagraph += kWordLength;
      ++word;
    }
    ++result.Inserts;
  }
  result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.Bytes = gLiveBytes.load() - before;
  return result;
}

void BM_TypeDocument(benchmark::State& AState) {
  const int64_t characters = AState.range(0);
  TypedDocument last;
  for (auto _ : AState) {
    last = TypeDocument(characters);
    AState.PauseTiming();
    const int32_t length = last.Model->MainPieceTable()->DocumentEndLogPosition() + 1;
    AState.counters["characters"] = length;
    AState.counters["paragraphs"] = last.Model->MainPieceTable()->Paragraphs()->Count();
    AState.counters["runs"] = last.Model->MainPieceTable()->Runs()->Count();
    AState.counters["undo_steps"] = last.Model->History()->Count();
    AState.counters["ns_per_insert"] = last.Seconds * 1e9 / static_cast<double>(last.Inserts);
    AState.counters["bytes_per_char"] = static_cast<double>(last.Bytes) / length;
    last.Model.reset();
    AState.ResumeTiming();
  }
}
BENCHMARK(BM_TypeDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One typed document per size, built once and kept for the lookups.
TdxDocumentModel& DocumentOfSize(int64_t ACharacters) {
  static std::map<int64_t, std::unique_ptr<TdxDocumentModel>> documents;
  auto& slot = documents[ACharacters];
  if (!slot) slot = TypeDocument(ACharacters).Model;
  return *slot;
}

void BM_FindParagraphByLogPosition(benchmark::State& AState) {
  TdxSimplePieceTable& main = *DocumentOfSize(AState.range(0)).MainPieceTable();
  std::mt19937 random(42);
  std::vector<int32_t> positions(4096);
  const uint32_t length = static_cast<uint32_t>(main.DocumentEndLogPosition() + 1);
  for (int32_t& position : positions) position = static_cast<int32_t>(random() % length);
  size_t next = 0;
  int64_t checksum = 0;
  for (auto _ : AState) {
    checksum += main.FindParagraphIndex(positions[next]);
    next = (next + 1) & (positions.size() - 1);
  }
  benchmark::DoNotOptimize(checksum);
  AState.counters["paragraphs"] = main.Paragraphs()->Count();
}
// 1,000, 10,000 and 100,000 paragraphs.
BENCHMARK(BM_FindParagraphByLogPosition)->Arg(100000)->Arg(1000000)->Arg(10000000);

// Positions walked forward a few characters at a time, as the layout asks for the rows of a page
// and an export or a search for the runs of a range: most fall into the paragraph found last.
void BM_FindParagraphWalkingForward(benchmark::State& AState) {
  TdxSimplePieceTable& main = *DocumentOfSize(AState.range(0)).MainPieceTable();
  const int32_t length = main.DocumentEndLogPosition() + 1;
  int32_t position = 0;
  int64_t checksum = 0;
  for (auto _ : AState) {
    checksum += main.FindParagraphIndex(position);
    position += 23;
    if (position >= length) position -= length;
  }
  benchmark::DoNotOptimize(checksum);
  AState.counters["paragraphs"] = main.Paragraphs()->Count();
}
BENCHMARK(BM_FindParagraphWalkingForward)->Arg(100000)->Arg(1000000)->Arg(10000000);

// Paragraph, run and run start of a log position, as edits and the layout resolve them.
void BM_ModelPositionFromLogPosition(benchmark::State& AState) {
  TdxSimplePieceTable& main = *DocumentOfSize(AState.range(0)).MainPieceTable();
  std::mt19937 random(7);
  std::vector<int32_t> positions(4096);
  const uint32_t length = static_cast<uint32_t>(main.DocumentEndLogPosition() + 1);
  for (int32_t& position : positions) position = static_cast<int32_t>(random() % length);
  size_t next = 0;
  int64_t checksum = 0;
  for (auto _ : AState) {
    checksum += TdxDocumentModelPosition::LogPositionToModelPosition(&main, positions[next]).RunIndex();
    next = (next + 1) & (positions.size() - 1);
  }
  benchmark::DoNotOptimize(checksum);
}
BENCHMARK(BM_ModelPositionFromLogPosition)->Arg(100000)->Arg(1000000)->Arg(10000000);

// Words typed at the start of the large document: paragraph positions shift in O(log n) through
// the tree; the flat run list moves its entries behind the insertion point (a memmove of one
// pointer per run).
void BM_InsertWordAtDocumentStart(benchmark::State& AState) {
  TdxDocumentModel& model = DocumentOfSize(AState.range(0));
  TdxSimplePieceTable& main = *model.MainPieceTable();
  for (auto _ : AState) {
    main.InsertText(0, u"word ");
    model.ResetMerging();
  }
  AState.counters["runs"] = main.Runs()->Count();
}
BENCHMARK(BM_InsertWordAtDocumentStart)->Arg(100000)->Arg(1000000)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
