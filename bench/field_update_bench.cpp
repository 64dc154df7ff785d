// Updating every field of a document of SEQ fields in five sequences, half of them with a
// number format switch. The time per field should not grow with the number of fields: the
// sequence counters go on from the last counted field instead of counting from the start for
// each one.
//
// Each pass restarts the first sequence at another number, so a fifth of the results change and
// are replaced; the rest are calculated and found unchanged.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/core/String.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/editing/DocumentHistory.h"

namespace {

TdxDocumentModel& DocumentWithSequences(int64_t AFields) {
  static std::map<int64_t, std::unique_ptr<TdxDocumentModel>> documents;
  auto& slot = documents[AFields];
  if (slot) return *slot;
  slot = std::make_unique<TdxDocumentModel>();
  slot->History()->DisableHistory();  // the passes would otherwise pile up undo steps
  TdxSimplePieceTable& main = *slot->MainPieceTable();
  for (int64_t i = 0; i < AFields; ++i) {
    String code = u"SEQ S" + platform::IntToStr(i % 5);
    if (i % 4 == 1) code += u" \\* ROMAN";
    if (i % 4 == 3) code += u" \\# \"#,##0\"";
    const int32_t start = main.DocumentEndLogPosition();
    main.InsertText(start, u"Figure " + code + u"0");
    main.CreateFieldWithResult(start + 7, start + 7 + static_cast<int32_t>(code.size()), 1);
    main.InsertParagraph(main.DocumentEndLogPosition());
    slot->ResetMerging();
  }
  TdxFieldUpdater(main).UpdateFields();
  return *slot;
}

void BM_UpdateAllSequenceFields(benchmark::State& AState) {
  TdxDocumentModel& model = DocumentWithSequences(AState.range(0));
  TdxSimplePieceTable& main = *model.MainPieceTable();
  int64_t pass = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    main.ReplaceFieldCodeText(main.Fields()[0], u"SEQ S0 \\r " + platform::IntToStr(++pass % 7 + 1));
    AState.ResumeTiming();
    benchmark::DoNotOptimize(TdxFieldUpdater(main).UpdateFields());
  }
  AState.counters["per_field"] =
      benchmark::Counter(static_cast<double>(AState.range(0)),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateAllSequenceFields)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
