// Editing a document full of fields: every run inserted or removed moves the run intervals of
// the fields after it, and a new field is checked against the fields it could cut.
//
// The document holds one field per paragraph of ten words; the sizes show how the cost of a
// word typed at the start (every field behind it moves), a word typed inside the last field
// (nothing after it moves) and a new field grow with the number of fields. The second argument
// of the typing figures (mode) is 1 when the collection notes the shifts of the fields behind an
// edit (each field takes them when read), 0 when every field moves at once, as it did before, and
// 2 for the same text without fields: what is left of mode 1 above mode 2 is the fields' part,
// which should stay flat from 1,000 to 100,000 fields (mode 2 grows by itself: the run list moves
// its entries behind the new run).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"

namespace {

TdxDocumentModel& DocumentWithFields(int64_t AFields, int64_t AMode = 1) {
  static std::map<std::pair<int64_t, int64_t>, std::unique_ptr<TdxDocumentModel>> documents;
  auto& slot = documents[{AFields, AMode}];
  if (slot) return *slot;
  slot = std::make_unique<TdxDocumentModel>();
  TdxSimplePieceTable& main = *slot->MainPieceTable();
  const String words = u"one two three four five six seven eight nine ten";
  for (int64_t i = 0; i < AFields; ++i) {
    const int32_t start = main.DocumentEndLogPosition();
    main.InsertText(start, words);
    if (AMode != 2) main.CreateField(start + 4, 3);  // "two" becomes the code
    main.InsertParagraph(main.DocumentEndLogPosition());
    slot->ResetMerging();
  }
  main.Fields().SetRunShiftsDeferrable(AMode != 0);
  slot->History()->Clear();
  // The set-up freed many small blocks; the allocator gathers them at its next large request and
  // sorts them at the next small ones, pauses of milliseconds that would land in a timed loop and
  // belong to no edit. Gathered here, and sorted by a few untimed edits in each benchmark.
  malloc_trim(0);
  return *slot;
}

void BM_WordBeforeAllFields(benchmark::State& AState) {
  TdxDocumentModel& model = DocumentWithFields(AState.range(0), AState.range(1));
  TdxSimplePieceTable& main = *model.MainPieceTable();
  for (auto _ : AState) {
    main.InsertText(0, u"word ");
    model.ResetMerging();
  }
  AState.counters["fields"] = main.Fields().Count();
}
BENCHMARK(BM_WordBeforeAllFields)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->ArgNames({"paragraphs", "mode"})
    ->Iterations(1000);

void BM_WordInTheLastField(benchmark::State& AState) {
  TdxDocumentModel& model = DocumentWithFields(AState.range(0), AState.range(1));
  TdxSimplePieceTable& main = *model.MainPieceTable();
  const TdxField& last = *main.Fields().Last();
  for (auto _ : AState) {
    main.InsertText(main.GetRunLogPosition(last.Code().End()), u"x");
    model.ResetMerging();
  }
}
BENCHMARK(BM_WordInTheLastField)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"fields", "mode"})
    ->Iterations(1000);

void BM_FieldAtTheStart(benchmark::State& AState) {
  TdxDocumentModel& model = DocumentWithFields(AState.range(0), AState.range(1));
  TdxSimplePieceTable& main = *model.MainPieceTable();
  for (int32_t i = 0; i < 100; ++i) main.CreateField(0, 0);  // untimed, see DocumentWithFields
  for (auto _ : AState) main.CreateField(0, 0);
  AState.counters["fields"] = main.Fields().Count();
}
BENCHMARK(BM_FieldAtTheStart)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 2}})
    ->ArgNames({"paragraphs", "mode"})
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
